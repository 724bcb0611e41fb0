// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up with a remembered login: Main from its first step until the main window is shown, on a
// program directory whose configuration remembers ZOLT / MOXA, and the remembered password's check
// on its own. The first start (fonts, collator) is reported apart from the median of the others.
#include "BenchTiming.h"
#include "app/AppState.h"
#include "app/PasswordVerifier.h"
#include "app/genRoutines.h"
#include "db/CollectionWriter.h"
#include "platform/MessageBoxes.h"
#include "startup/DesktopSeams.h"
#include "startup/genDecls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 15;

// No sound disc is mounted here: the main window's notice about it is answered at once.
class NoticesAnswered : public platform::MessageBoxes {
public:
    void show(const QString&, const QString&, platform::MsgIcon) override {}
};

using benchwindows::median;
using benchwindows::msSince;

void closeMainWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString programDir = dir.path();
    db::CollectionWriter::create(programDir + u"/qvvvbts.xcm"_s);
    db::CollectionWriter(programDir + u"/qvvvbts.xcm"_s).addUser(u"ZOLT"_s, u"MOXA"_s, false, 1);
    startup::installDesktopSeams(programDir, programDir); // a portable folder
    NoticesAnswered notices;
    platform::messageBoxes.install(&notices);

    auto& s = app::appState();
    s.gProgramDir = programDir;
    s.gIniPath = programDir + u"\\velmora.ini"_s;
    genRoutines::WriteIniFile(programDir + u"\\qvvvbts.xcm"_s, u"ZOLT"_s, u"MOXA"_s, u"MDB"_s);

    std::vector<double> starts;
    double first = 0;
    for (int run = 0; run <= kRuns; ++run) {
        s.gLoginState = u"FALSE"_s;
        QElapsedTimer t;
        t.start();
        const bool shown = genDecls::Main();
        const double ms = msSince(t);
        if (!shown || s.gLoginState != u"OK"_s) {
            std::fprintf(stderr, "the remembered login did not hold\n");
            return 1;
        }
        closeMainWindows();
        if (run == 0)
            first = ms;
        else
            starts.push_back(ms);
    }

    std::vector<double> checks;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        genRoutines::ReadIniFile();
        const bool holds = PasswordVerifier::matches(s.gIniPassword, u"MOXA"_s);
        checks.push_back(msSince(t));
        if (!holds)
            return 1;
    }

    std::printf("start-up with a remembered login: first %.1f ms, median of %d others %.1f ms\n", first,
                kRuns, median(starts));
    std::printf("reading the configuration and checking line 3: median of %d %.1f ms\n", kRuns,
                median(checks));
    return 0;
}
