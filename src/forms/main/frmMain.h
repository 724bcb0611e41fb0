// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>

#include <memory>

namespace forms {
class ClickLabel;
} // namespace forms
class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
namespace sound {
class WavePlayer;
} // namespace sound

// The home window: menu, toolbar, cover picture and status bar. Every child window is opened the same
// way: the introduction stops, this window hides, the child is shown modally, this window comes back.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Runs Form_Load, centres the window on the screen and shows it (not modally).
    void Show();

    void Form_Load();
    void Label1_Click();
    void mnuLexis_Click();
    void mnuSearch_Click();
    void mnuSound_Click();
    void mnuExit_Click();
    void mnuHelp_Click();
    void mnuPeri_Click();
    void Toolbar1_ButtonClick(QAction* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QMenu* h1;
    QAction* mnuLexis;
    QAction* mnuSearch;
    QAction* hgh;
    QAction* mnuSound;
    QAction* gw;
    QAction* mnuExit;
    QMenu* h3;
    QAction* mnuHelp;
    QAction* mnuPeri;
    QToolBar* Toolbar1;
    QLabel* Image1;
    forms::ClickLabel* Label1;
    QStatusBar* StatusBar1;
    QLabel* Panel1;
    QLabel* Panel2;
    QLabel* Panel3;
    std::unique_ptr<sound::WavePlayer> MMSound;

    void buildMenus();
    void buildToolbar();
    void buildPicture();
    void buildStatusBar();
    void describeControls();
    void placeClickArea();
    void showDate();
    // Stops the introduction, hides this window, shows a fresh T modally, shows this window again.
    template <class T> void openChild();

    QTimer* m_dateTimer;
    bool m_painted = false;
};
