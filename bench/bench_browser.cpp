// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The category browser at the largest collection: the real frmLexis, offscreen, opened with every
// joke listed (Form_Load: the categories, the count and the ordered fill) and painted, then one
// category clicked. Side by side: the sqlite3 shell's count + ordered select of the same rows in
// the same run, and the reader's resident memory with the browser open beside the collection's
// text. Ends with "browser <case> velmora_ms=.. raw_ms=.. ratio=.." lines.
#include "BenchWindows.h"
#include "GreekJokes.h"

#include "app/AppState.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "platform/ErrorWindow.h"
#include "platform/MessageBoxes.h"
#include "sound/WavePlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 7;

using benchwindows::median;
using benchwindows::msSince;

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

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
        rows = w->m_grid->Rows() - 1;
        openMb = std::max(openMb, benchwindows::statusMb("VmRSS:"));

        category = w->mCat->List(0);
        t.restart();
        w->mCat->setSelected(0, true);
        w->mCat_Click();
        w->repaint();
        QApplication::processEvents();
        clicks.push_back(msSince(t));
        clickedRows = w->m_grid->Rows() - 1;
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
    return 0;
}
