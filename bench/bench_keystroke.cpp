// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One keystroke of the word search at the largest collection: the real frmSearch, offscreen, runs
// BuildSearchWhere + LoadGrid (count and fill of one listing through the engine into the model-backed grid),
// and then paints. Side by side: the same count and ordered select in the sqlite3 shell, in the same run.
// Ends with one line per case, "keystroke <case> velmora_ms=.. raw_ms=.. ratio=..", the worst ratio, so that
// runs can be compared over time, and "first search_key_ms=.." for the first key typed 0.2 s after the window
// opened (the collection made ready behind a main window a second before), beside the same key typed later.
#include "BenchWindows.h"
#include "GreekJokes.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "db/LargeBuffer.h"
#include "forms/grid/FlexGridView.h"
#include "forms/search/frmSearch.h"
#include "forms/shared/Form.h"
#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "platform/ErrorWindow.h"
#include "platform/MessageBoxes.h"
#include "sound/WavePlayer.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 7;

struct NullList : genSQL::ListBox {
    void AddItem(const QString&) override {}
    void AddItems(std::shared_ptr<const db::FieldTable>) override {}
};
struct NullGrid : genSQL::FlexGrid {
    void FillRows(int, std::shared_ptr<const db::FieldTable>) override {}
};

using benchwindows::median;
using benchwindows::msSince;

void key(QLineEdit* box, Qt::Key code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
}

struct Keystroke {
    const char* name;  // the case as the summary lines name it
    QString before;    // the word in the box before the key
    QString key;       // the character typed; empty: Backspace
    QString rawFilter; // the same search for the sqlite3 shell (its LIKE or GLOB)
};

// Words typed before each measured key, so that no measured key is answered from a result kept for
// the very same word: each run costs what a reader's fresh keystroke costs.
const QStringList kOtherWords = {u"ταβ"_s, u"ξαφ"_s, u"ωρα"_s, u"προ"_s, u"μικ"_s,
                                 u"σκύ"_s, u"ελι"_s, u"ψωμ"_s, u"τυρ"_s, u"νερ"_s};

struct Timing {
    double handler = 0; // BuildSearchWhere + LoadGrid
    double painted = 0; // handler + the window painted
    double engine = 0;  // the same count and fill into a grid that keeps nothing
    int rows = 0;
};

void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One key typed into the empty box, until the window has painted.
double typeAndPaint(frmSearch& w, const QString& text) {
    QLineEdit* tWord = child<QLineEdit>(w, "tWord");
    QElapsedTimer t;
    t.start();
    key(tWord, Qt::Key_unknown, text);
    w.repaint();
    QApplication::processEvents();
    return msSince(t);
}

Timing measure(frmSearch& w, const Keystroke& k) {
    auto* tWord = child<QLineEdit>(w, "tWord");
    std::vector<double> handler, painted, engine;
    Timing result;
    for (int run = 0; run < kRuns; ++run) {
        for (const QString& other : kOtherWords)
            tWord->setText(other);
        tWord->setText(k.before);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        if (k.key.isEmpty())
            key(tWord, Qt::Key_Backspace, QString());
        else
            key(tWord, Qt::Key_unknown, k.key);
        handler.push_back(msSince(t));
        w.repaint();
        QApplication::processEvents();
        painted.push_back(msSince(t));
        result.rows = child<forms::FlexGridView>(w, "m_grid")->Rows() - 1;

        QElapsedTimer e;
        e.start();
        NullList ids;
        NullGrid grid;
        // The window's listing, read back from the clause made from it.
        const auto listing = genSQL::SqlOpenListing(
            *db::recognizeListing(u"SELECT * FROM tblMain "_s + w.p_sWhere + u" ORDER BY category"_s));
        genSQL::SqlCount(*listing);
        app::appState().gIdCount = 1;
        genSQL::SqlFillGrid(ids, grid, *listing);
        engine.push_back(msSince(e));
    }
    result.handler = median(handler);
    result.painted = median(painted);
    result.engine = median(engine);
    return result;
}

// The sqlite3 shell's built-in matching ('%' and '_' for LIKE, which folds ASCII case only and so
// finds only the spelling typed; GLOB for a bracket list), the count and the ordered select.
benchwindows::ShellTiming shellScan(const QString& shell, const QString& path, const QString& filter) {
    // The word search looks in the title and the text.
    const QString where =
        filter.isEmpty() ? QString() : u" WHERE titlos "_s + filter + u" OR perigrafi "_s + filter;
    return benchwindows::shellScan(shell, path, where, kRuns);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    benchwindows::QuietSeams seams;

    const benchwindows::LargeCollection collection;
    const QString& path = collection.path;

    // As after start-up: the main window makes the collection ready behind it, and the reader opens
    // the word search a second later.
    genSQL::SqlPrepareCollection();
    pause(1000);
    frmSearch w;
    auto* tWord = child<QLineEdit>(w, "tWord");
    w.Load();
    w.resize(800, 600);
    w.show();
    QApplication::processEvents();

    const Keystroke keystrokes[] = {
        {"8-letters", u"καλημέρ"_s, u"α"_s, u"LIKE '%καλημέρα%'"_s},
        {"3-letters", u"γά"_s, u"τ"_s, u"LIKE '%γάτ%'"_s},
        {"1-letter", QString(), u"κ"_s, u"LIKE '%κ%'"_s},
        {"backspace-to-empty", u"κ"_s, QString(), QString()},
        {"miss", u"ζαχαροπλαστεί"_s, u"ο"_s, u"LIKE '%ζαχαροπλαστείο%'"_s},
        {"wildcard", u"γατ"_s, u"?"_s, u"LIKE '%γατ_%'"_s},
        {"bracket-list", u"[γκ]α"_s, u"τ"_s, u"GLOB '*[γκ]ατ*'"_s},
    };
    // The first key, typed 0.2 s after the window opened, as a reader would: it should cost what
    // the same key costs later, when nothing is left to make ready.
    pause(200);
    const double firstKey = typeAndPaint(w, u"γ"_s);
    std::vector<double> laterKeys;
    for (int run = 0; run < kRuns; ++run) {
        // Other words first, so that the key is searched afresh, not found among the last results.
        for (const QString& other : kOtherWords)
            tWord->setText(other);
        tWord->clear();
        QApplication::processEvents();
        laterKeys.push_back(typeAndPaint(w, u"γ"_s));
    }
    const double laterKey = median(laterKeys);
    tWord->clear();
    QApplication::processEvents();

    std::printf("\nOne keystroke in the word search over %d jokes (median of %d runs, ms)\n",
                benchjokes::kJokes, kRuns);
    std::printf("  first key, 0.2 s after the window opened: %.1f ms; the same key later: %.1f ms\n",
                firstKey, laterKey);
    std::printf("  %-20s %-16s %8s %10s %10s %8s %10s %8s\n", "case", "word", "handler", "+ painted",
                "engine", "rows", "raw", "raw rows");
    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    if (shell.isEmpty())
        std::printf("  (sqlite3 shell not found: no raw figures)\n");
    std::vector<std::pair<const Keystroke*, std::pair<double, double>>> summary;
    for (const Keystroke& k : keystrokes) {
        const Timing t = measure(w, k);
        const benchwindows::ShellTiming raw = shellScan(shell, path, k.rawFilter);
        const QString word = k.key.isEmpty() ? k.before + u"⌫"_s : k.before + k.key;
        std::printf("  %-20s %s %8.1f %10.1f %10.1f %8d %10.1f %8d\n", k.name,
                    QString(word).leftJustified(16).toUtf8().constData(), t.handler, t.painted, t.engine,
                    t.rows, raw.inside, raw.count);
        summary.push_back({&k, {t.painted, raw.inside}});
    }
    std::printf("  (handler: BuildSearchWhere + LoadGrid on the real window; + painted: until the window\n"
                "   has painted; engine: the same count and fill into a grid that keeps nothing; raw: the\n"
                "   sqlite3 shell's count + ordered select of the same pattern, timed inside the shell)\n\n");
    double worst = 0;
    for (const auto& [k, times] : summary) {
        const double ratio = times.second > 0 ? times.first / times.second : 0;
        worst = std::max(worst, ratio);
        std::printf("keystroke %s velmora_ms=%.1f raw_ms=%.1f ratio=%.3f\n", k->name, times.first,
                    times.second, ratio);
    }
    std::printf("keystroke worst ratio=%.3f large_pages=%s\n", worst,
                db::largePagesRefused().load() ? "refused" : "asked");
    std::printf("first search_key_ms=%.1f later_key_ms=%.1f ratio=%.2f\n", firstKey, laterKey,
                laterKey > 0 ? firstKey / laterKey : 0);
    return 0;
}
