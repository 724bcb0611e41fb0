// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QTextBrowser;
class QToolBar;

namespace forms {

// The program's own help, in Greek: HTML pages beside the program, browsed in a window of their own.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the help at its start page (startPage: the index page's file system path). One help window
    // at a time; while a modal window is open the help belongs to it, so that it can be used.
    static HelpWindow* open(const QString& startPage);

    void showStartPage(const QString& startPage);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
    QToolBar* m_tools;
    QString m_startPage;
};

} // namespace forms
