// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The reader's windows, shown together on a real display so that an accessibility client can read
// them: the login window (once for each database location), the main window, the category browser, the word
// search with a word typed and a row chosen, and the viewer opened from that search. Prints "ready" once all
// are shown and quits when its standard input closes.
#include "BrowseFixture.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/FlexGridView.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"velmora-a11y"_s);

    BrowseFixture f({{1, u"Ο γάτος"_s, u"Ζώα"_s, u"Ένας γάτος και μια γάτα."_s, u"j1"_s},
                     {2, u"Ο σκύλος"_s, u"Ζώα"_s, u"Ένας σκύλος κυνηγά τον γάτο."_s, u"j2"_s},
                     {3, u"Η θάλασσα"_s, u"Νερά"_s, u"Κύματα και ένας γάτος."_s, u"j3"_s}});

    // The login window twice: the database beside the program, and on a network drive.
    frmLogin login;
    login.Load();
    login.show();
    frmLogin network;
    network.Load();
    child<QCheckBox>(network, "cLAN")->setChecked(true);
    network.show();

    frmMain main;
    main.show();

    frmLexis lexis;
    lexis.Load();
    lexis.show();

    frmSearch search;
    auto* tWord = child<QLineEdit>(search, "tWord");
    search.Load();
    search.show();
    tWord->setText(u"γάτ"_s);
    child<forms::FlexGridView>(search, "m_grid")->setRow(1);
    search.m_grid_Click();

    // The viewer at the first joke of the search's listing, as the grid opens it.
    app::AppState& s = app::appState();
    s.gCurrentRow = 1;
    s.gCurrentId = s.gIdList[1];
    genSQL::SqlLoadRecord(u"tblMain"_s, QString());
    frmResults viewer(tWord->text());
    viewer.Load();
    viewer.show();
    // The keys the client types go to the viewer.
    viewer.raise();
    viewer.activateWindow();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    // Never outlives a client that forgot it.
    QTimer::singleShot(300 * 1000, &app, &QApplication::quit);
    QTimer::singleShot(0, &app, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return app.exec();
}
