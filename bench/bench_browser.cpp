// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The category browser at the largest collection: the real frmLexis, offscreen, opened with every
// joke listed (Form_Load: the categories, the count and the ordered fill) and painted, then one
// category clicked. Side by side: the sqlite3 shell's count + ordered select of the same rows in
// the same run, and the reader's resident memory with the browser open beside the collection's
// text. Ends with "browser <case> velmora_ms=.. raw_ms=.. ratio=.." lines.
//
// Then the first opening as a reader makes it, each time in a new process: the main window shown,
// a second's pause, the browser opened with every joke and painted ("first browser_ms=.."); the
// same process opens the word search and types a key, reports its resident memory with every
// window open, then closes the browser and opens it again, five times. Offscreen and, where xvfb-run
// is installed, on a private X server: "first-vs-later <platform> first_ms=.. later_ms=.. ratio=..".
// And start-up to the main window's first paint, with the collection made ready
// behind it and without ("startup prepared_ms=.. unprepared_ms=.. ratio=..").
#include "BenchWindows.h"
#include "GreekJokes.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/main/frmMain.h"
#include "forms/search/frmSearch.h"
#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "platform/ErrorWindow.h"
#include "platform/MessageBoxes.h"
#include "sound/WavePlayer.h"
#include "startup/DesktopSeams.h"
#include "support/Widgets.h"
#include "support/XvfbRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 7;
constexpr int kFirstRuns = 3;
constexpr int kLaterOpenings = 5;
constexpr int kStartupRuns = 7;

using benchwindows::median;
using benchwindows::msSince;

// A child process's part: the reader's state at the main window, over the collection at path.
void startAt(const QString& path, const QString& home) {
    startup::installDesktopSeams(home, home);
    app::AppState& s = app::appState();
    s.gProgramDir = home;
    s.gDBPath = path;
    s.gIdListMax = 200;
    s.gMarkerFile = u"xZOLTx.xyz"_s;
    s.gMarkerText = u"xZOLTx"_s;
    s.gSoundOn = True16;
}

// Shows the main window and returns once it has painted for the first time.
frmMain* showMainWindow() {
    struct FirstPaint : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override {
            painted = painted || e->type() == QEvent::Paint;
            return false;
        }
    } watch;
    auto* main = new frmMain;
    main->installEventFilter(&watch);
    main->Show();
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    main->removeEventFilter(&watch);
    return main;
}

void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The browser opened with every joke and painted, as a reader opens it; returns it and the time taken.
std::pair<std::unique_ptr<frmLexis>, double> openBrowser() {
    QElapsedTimer t;
    t.start();
    auto browser = std::make_unique<frmLexis>();
    browser->resize(800, 700);
    browser->Load();
    browser->show();
    browser->repaint();
    QApplication::processEvents();
    const double ms = msSince(t);
    return {std::move(browser), ms};
}

// Child: the main window, a second's pause, then the browser as the first window; prints its time
// and the resident memory once the word search is open too and a key typed; then the times of the
// later openings in the same process.
int firstOpening(const QString& path) {
    QTemporaryDir home;
    startAt(path, home.path());
    benchwindows::QuietSeams seams;
    frmMain* main = showMainWindow();
    pause(1000);
    const bool ready = !genSQL::SqlPreparing();
    auto [browser, ms] = openBrowser();
    const int rows = child<forms::FlexGridView>(*browser, "m_grid")->Rows() - 1;
    {
        frmSearch search;
        search.Load();
        search.resize(800, 600);
        search.show();
        pause(200);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"γ"_s);
        QApplication::sendEvent(child<QLineEdit>(search, "tWord"), &press);
        search.repaint();
        QApplication::processEvents();
        const double resident = benchwindows::statusMb("VmRSS:");
        std::printf("first-open ms=%.3f rows=%d ready=%d resident_mb=%.1f\n", ms, rows, int(ready), resident);
        search.Unload();
    }
    std::vector<double> later;
    for (int run = 0; run < kLaterOpenings; ++run) {
        browser->Unload();
        browser.reset();
        pause(200);
        auto opened = openBrowser();
        browser = std::move(opened.first);
        later.push_back(opened.second);
    }
    std::printf("later-open later_ms=%.3f\n", median(later));
    std::fflush(stdout);
    delete main;
    return 0;
}

// Child: start-up to the main window's first paint; prints when it has painted.
int startUp(const QString& path) {
    QTemporaryDir home;
    startAt(path, home.path());
    benchwindows::QuietSeams seams;
    frmMain* main = showMainWindow();
    std::printf("painted\n");
    std::fflush(stdout);
    delete main;
    return 0;
}

// Runs this program as a child with the arguments, offscreen or on a private X server (xvfb-run);
// returns what it printed and, in ms, how long it took from its start to the line that holds `until`.
std::pair<QString, double> runChild(const QStringList& arguments, const QByteArray& until,
                                    bool onXServer = false) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    if (onXServer)
        xvfbRun::start(child, QCoreApplication::applicationFilePath(), arguments, QSize(1280, 1024));
    else
        child.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray out;
    double at = -1;
    for (;;) {
        const bool running = child.state() != QProcess::NotRunning;
        child.waitForReadyRead(20);
        out += child.readAllStandardOutput();
        if (at < 0 && out.contains(until))
            at = msSince(t);
        if (!running || t.elapsed() > 120000)
            break;
    }
    child.kill();
    child.waitForFinished();
    return {QString::fromUtf8(out), at};
}

double field(const QString& text, const QString& name) {
    const QRegularExpression re(u"(?<![a-z_])"_s + name + u"=([0-9.]+)"_s);
    return re.match(text).captured(1).toDouble();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--first-open") == 0)
        return firstOpening(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--start-up") == 0)
        return startUp(QString::fromLocal8Bit(argv[2]));

    benchwindows::QuietSeams seams;

    const benchwindows::LargeCollection collection;
    const QString& path = collection.path;
    const double baseMb = benchwindows::statusMb("VmRSS:");

    std::vector<double> opens, clicks;
    double first = 0;
    int rows = 0, clickedRows = 0;
    QString category;
    double openMb = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        auto w = std::make_unique<frmLexis>();
        w->resize(800, 700);
        w->Load();
        w->show();
        w->repaint();
        QApplication::processEvents();
        opens.push_back(msSince(t));
        if (run == 0)
            first = opens.back();
        auto* mCat = child<forms::ListBoxView>(*w, "mCat");
        auto* grid = child<forms::FlexGridView>(*w, "m_grid");
        rows = grid->Rows() - 1;
        openMb = std::max(openMb, benchwindows::statusMb("VmRSS:"));

        category = mCat->List(0);
        t.restart();
        mCat->setSelected(0, true);
        w->mCat_Click();
        w->repaint();
        QApplication::processEvents();
        clicks.push_back(msSince(t));
        clickedRows = grid->Rows() - 1;
        w->Unload();
        w.reset();
        QApplication::processEvents();
    }
    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    QString quoted = category;
    quoted.replace(u'\'', u"''"_s);
    const double rawOpen = benchwindows::shellScan(shell, path, QString(), kRuns).inside;
    const double rawClick =
        benchwindows::shellScan(shell, path, u" WHERE category = '%1'"_s.arg(quoted), kRuns).inside;
    const double textMb = double(benchjokes::kJokes) * benchjokes::kTextLength * 2 / (1024.0 * 1024.0);

    std::printf("\nCategory browser over %d jokes (median of %d runs, ms; raw: the sqlite3 shell's count +\n"
                "ordered select of the same rows, timed inside the shell)\n",
                benchjokes::kJokes, kRuns);
    std::printf("  open, every joke listed, painted: %.1f ms (the first opening %.1f ms), %d rows\n",
                median(opens), first, rows);
    std::printf("  one category clicked, painted:    %.1f ms, %d rows\n", median(clicks), clickedRows);
    std::printf(
        "  resident memory: %.0f MB before the first opening, %.0f MB at most with the browser open;\n"
        "  the collection's text is %.0f MB (UTF-8), bound 2 x text + 60 = %.0f MB\n\n",
        baseMb, openMb, textMb, 2 * textMb + 60);
    std::printf("browser open velmora_ms=%.1f raw_ms=%.1f ratio=%.3f\n", median(opens), rawOpen,
                rawOpen > 0 ? median(opens) / rawOpen : 0);
    std::printf("browser first-open velmora_ms=%.1f raw_ms=%.1f ratio=%.3f\n", first, rawOpen,
                rawOpen > 0 ? first / rawOpen : 0);
    std::printf("browser category-click velmora_ms=%.1f raw_ms=%.1f ratio=%.3f\n", median(clicks), rawClick,
                rawClick > 0 ? median(clicks) / rawClick : 0);
    std::printf("browser resident_mb=%.0f bound_mb=%.0f\n", openMb, 2 * textMb + 60);

    // The first opening in a new process, as a reader makes it, and the later ones in the same
    // process. Offscreen, a closed window's pixels go back to the heap and the next window takes
    // them as they are; on a display server every window gets new ones, as on a reader's desktop.
    std::vector<double> firsts, laters, residents;
    int ready = 0;
    for (int run = 0; run < kFirstRuns; ++run) {
        const QString out = runChild({u"--first-open"_s, path}, "later-open").first;
        firsts.push_back(field(out, u"ms"_s));
        laters.push_back(field(out, u"later_ms"_s));
        residents.push_back(field(out, u"resident_mb"_s));
        ready += int(field(out, u"ready"_s));
    }
    std::vector<double> xFirsts, xLaters;
    for (int run = 0; run < kFirstRuns && xvfbRun::available(); ++run) {
        const QString out = runChild({u"--first-open"_s, path}, "later-open", true).first;
        xFirsts.push_back(field(out, u"ms"_s));
        xLaters.push_back(field(out, u"later_ms"_s));
    }
    // Start-up with the collection made ready behind the main window, and with no collection to make
    // ready (a file that is not there), taken in turns.
    std::vector<double> prepared, unprepared;
    const QString none = collection.dir.filePath(u"none.xcm"_s);
    for (int run = 0; run < kStartupRuns; ++run) {
        prepared.push_back(runChild({u"--start-up"_s, path}, "painted").second);
        unprepared.push_back(runChild({u"--start-up"_s, none}, "painted").second);
    }
    const double firstMs = median(firsts);
    std::printf("\nFirst opening in a new process, the main window shown for a second first (median of %d): "
                "%.1f ms\n(the collection was ready at the click in %d of them)\nresident memory with every "
                "window open: "
                "%.0f MB (bound %.0f MB)\n",
                kFirstRuns, firstMs, ready, median(residents), 2 * textMb + 60);
    std::printf("first browser_ms=%.1f raw_ms=%.1f ratio=%.3f\n", firstMs, rawOpen,
                rawOpen > 0 ? firstMs / rawOpen : 0);
    const auto firstToLater = [](const char* platform, const std::vector<double>& first,
                                 const std::vector<double>& later) {
        if (first.empty()) {
            std::printf("first-vs-later %s unavailable (xvfb-run or Xvfb missing)\n", platform);
            return;
        }
        const double f = median(first), l = median(later);
        std::printf("first-vs-later %s first_ms=%.1f later_ms=%.1f ratio=%.2f\n", platform, f, l,
                    l > 0 ? f / l : 0);
    };
    std::printf(
        "\nThe first opening against the later ones of the same process (median of %d processes, each\n"
        "the median of %d later openings)\n",
        kFirstRuns, kLaterOpenings);
    firstToLater("offscreen", firsts, laters);
    firstToLater("x11", xFirsts, xLaters);
    std::printf("first resident_mb=%.0f bound_mb=%.0f\n",
                *std::max_element(residents.begin(), residents.end()), 2 * textMb + 60);
    const double p = median(prepared), u = median(unprepared);
    std::printf("startup prepared_ms=%.1f unprepared_ms=%.1f ratio=%.3f\n", p, u, u > 0 ? p / u : 0);
    return 0;
}
