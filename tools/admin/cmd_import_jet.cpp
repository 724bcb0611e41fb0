// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Command.h"
#include "db/jet/JetImport.h"
#include "db/jet/JetWorker.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// The worker mode (`import-jet --worker SOURCE TARGET`) is the child the reader and this command
// start for each import; it is not meant to be typed.
static int runImportJet(const QStringList& args) {
    // Worker mode is checked first. So `--worker SOURCE TARGET` is three arguments that skip the
    // two-argument check and the existing-target test below, and the worker's return value becomes
    // the exit status.
    if (args.size() == 3 && args.at(0) == u"--worker"_s)
        return db::jet::runImportWorker(args.at(1), args.at(2));
    if (args.size() != 2)
        throw UsageError(u"expects a Jet database file and a new database path"_s);
    const QString& source = args.at(0);
    const QString& target = args.at(1);
    // An existing path, whether a file or a folder, is refused as a CommandError before
    // importIsolated is ever called.
    if (QFileInfo::exists(target))
        throw CommandError(u"%1 already exists; choose a new name or remove it first"_s.arg(target));

    // importIsolated returns one entry per table with its name and row count. The counts are
    // summed into a qint64 for the summary line.
    const auto tables = db::jet::importIsolated(source, target);
    qint64 rows = 0;
    for (const auto& table : tables)
        rows += table.rows;
    QString out =
        u"Read %1 table(s), %2 row(s) from %3 into %4.\n"_s.arg(tables.size()).arg(rows).arg(source, target);
    // For example, tables A with 3 rows and B with 5 print "Read 2 table(s), 8 row(s) from SOURCE
    // into DB." and then one indented line for each table.
    for (const auto& table : tables)
        out += u"  %1: %2 row(s)\n"_s.arg(table.name).arg(table.rows);
    writeOut(out);
    return 0;
}

const Command cmdImportJet{
    u"import-jet"_s,
    u"SOURCE.mdb DB"_s,
    u"Copies every table of a Microsoft Jet database (Access 97 or 2000-2003 .mdb, under any name)\n"
    u"into a new collection DB and says which tables and how many rows it read. Jet 3 text is read\n"
    u"as Windows-1253 (Greek) unless the file names a code page other than 1252. The file is read in\n"
    u"a child process held to a time and memory limit, so a damaged file is an error, never a hang.\n"
    u"`velmora-admin query` also reads a Jet file directly."_s,
    {},
    runImportJet};
