// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Word search over the largest collection the program allows: SqlCount + SqlFillGrid through the
// engine, side by side with the same scan in the sqlite3 shell with its built-in LIKE.
#include "BenchTiming.h"
#include "GreekJokes.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "db/Engine.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 7;

struct NullList : genSQL::ListBox {
    int items = 0;
    void AddItem(const QString&) override { ++items; }
    void AddItems(std::shared_ptr<const db::FieldTable> rows) override { items += rows->rowCount(); }
};

struct NullGrid : genSQL::FlexGrid {
    int rows = 0;
    qsizetype chars = 0;
    // Reads every cell, as a grid showing every row would.
    void FillRows(int first, std::shared_ptr<const db::FieldTable> table) override {
        for (int r = 0; r < table->rowCount(); ++r)
            for (int f = 0; f < table->fieldCount(); ++f)
                chars += db::AsText(table->value(r, f)).size();
        rows = first + table->rowCount();
    }
};

using benchwindows::median;
using benchwindows::msSince;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.xcm"_s);
    std::printf("Building %d jokes of %d characters...\n", benchjokes::kJokes, benchjokes::kTextLength);
    benchjokes::writeCollection(path);
    app::appState().gDBPath = path;
    const QString word = u"ΚΑΛΗΜΕΡΑ"_s;
    const QString where = u" WHERE  perigrafi LIKE \"*"_s + word + u"*\" "_s;

    std::vector<double> ours;
    int count = 0, rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        count = genSQL::SqlCount(u" tblMain "_s, where);
        NullList ids;
        NullGrid grid;
        app::appState().gIdCount = 1;
        genSQL::SqlFillGrid(ids, grid, u" tblMain "_s, where, u" ORDER BY category "_s);
        ours.push_back(msSince(t));
        rows = ids.items;
    }

    // The shell: the same two statements with its built-in LIKE ('%' wildcard, ASCII-only case folding,
    // so it matches only the spelling typed), timed inside the shell and as a whole process.
    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    const benchwindows::ShellTiming raw =
        benchwindows::shellScan(shell, path, u" WHERE perigrafi LIKE '%καλημέρα%'"_s, kRuns);

    std::printf("\nWord search for \"%s\" over %d jokes (median of %d runs)\n", qPrintable(word),
                benchjokes::kJokes, kRuns);
    std::printf("  %-52s %9.1f ms   (%d found, %d grid rows)\n",
                "velmora SqlCount + SqlFillGrid (Jet LIKE, Greek folding)", median(ours), count, rows);
    if (shell.isEmpty()) {
        std::printf("  sqlite3 shell not found: no comparison\n");
    } else {
        std::printf("  %-52s %9.1f ms   (%d found)\n", "sqlite3 shell, built-in LIKE, count + select",
                    raw.inside, raw.count);
        std::printf("  %-52s %9.1f ms\n", "sqlite3 shell, whole process", raw.process);
    }
    return 0;
}
