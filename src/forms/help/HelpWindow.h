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

    // Shows the help at `page` (a page's file system path; the contents page, index.html, is
    // beside it). One help window at a time; while a modal window is open the help belongs to it, so
    // that it can be used. It opens centred over the active window, on the screen.
    static HelpWindow* open(const QString& page);

    void showPage(const QString& page);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
    QToolBar* m_tools;
    QString m_contents; // the contents page, where "Περιεχόμενα" goes
};

} // namespace forms
