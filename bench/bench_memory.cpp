// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The reader's peak resident memory at the largest collection: a new process shows the main window
// (which makes the collection ready behind it), opens the category browser with every joke listed,
// and from it the print preview of every joke, until every page is counted. The peak (VmHWM) is read
// by the parent from the child's /proc entry before it ends. Median of three processes; ends with
// "memory browser_preview_peak_mb=..". To see where the memory goes: `bench_memory --write FILE`
// makes the collection, and `heaptrack bench_memory --reader FILE` runs the reader's steps on it.
#include "BenchWindows.h"
#include "GreekJokes.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "forms/browser/frmLexis.h"
#include "forms/main/frmMain.h"
#include "forms/print/ReportPreview.h"
#include "forms/print/frmEktiposiX.h"
#include "startup/DesktopSeams.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 3;

void waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 300000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Child: the reader's steps; says "done" and waits to be ended, so that its peak is read from outside.
int reader(const QString& path) {
    QTemporaryDir home;
    startup::installDesktopSeams(home.path(), home.path());
    benchwindows::QuietSeams seams;
    app::AppState& s = app::appState();
    s.gProgramDir = home.path();
    s.gDBPath = path;
    s.gIdListMax = 200;
    s.gMarkerFile = u"xZOLTx.xyz"_s;
    s.gMarkerText = u"xZOLTx"_s;
    s.gSoundOn = True16;
    auto* main = new frmMain;
    main->Show();
    QApplication::processEvents();
    waitFor([] { return !genSQL::SqlPreparing(); });
    frmLexis browser;
    browser.resize(800, 700);
    browser.Load();
    browser.show();
    QApplication::processEvents();
    // What the print image of the browser opens, for every joke listed.
    s.gReportSQL = u" SELECT * FROM tblMain "_s + browser.p_sWhere;
    frmEktiposiX preview;
    preview.Load();
    preview.show();
    const auto* pages = child<forms::ReportPreview>(preview, "pvReport");
    waitFor([pages] { return pages->pageCountKnown(); });
    std::printf("done pages=%d\n", pages->pageCount());
    std::fflush(stdout);
    waitFor([] { return false; });
    delete main;
    return 0;
}

double peakMbOf(qint64 pid) {
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression re(u"VmHWM:\\s*(\\d+) kB"_s);
    return re.match(QString::fromLatin1(status.readAll())).captured(1).toDouble() / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--reader") == 0)
        return reader(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--write") == 0) {
        benchjokes::writeCollection(QString::fromLocal8Bit(argv[2]));
        return 0;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.xcm"_s);
    std::printf("Building %d jokes of %d characters...\n", benchjokes::kJokes, benchjokes::kTextLength);
    benchjokes::writeCollection(path);
    std::vector<double> peaks;
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"--reader"_s, path});
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains("done") && child.state() != QProcess::NotRunning && t.elapsed() < 300000) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        const double peak = out.contains("done") ? peakMbOf(child.processId()) : -1;
        child.kill();
        child.waitForFinished();
        std::printf("  run %d: %s peak %.1f MB\n", run + 1, out.trimmed().constData(), peak);
        peaks.push_back(peak);
    }
    std::sort(peaks.begin(), peaks.end());
    std::printf("memory browser_preview_peak_mb=%.0f (median of %d; lowest %.0f, highest %.0f)\n",
                peaks[peaks.size() / 2], kRuns, peaks.front(), peaks.back());
    return 0;
}
