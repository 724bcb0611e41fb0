// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Command.h"
#include "Tsv.h"
#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

static int runQuery(const QStringList& options) {
    // takeTimeoutOption strips every `--timeout SECONDS` pair and sets the engine's statement
    // timeout as a side effect. So the option may stand anywhere among the arguments, and it
    // applies before the database is opened.
    const QStringList args = takeTimeoutOption(options);
    if (args.size() != 2)
        throw UsageError(u"expects a database path and one statement"_s);
    // A half-made write is undone before opening, since the reader refuses such a collection. If
    // recovery throws an EngineError, it is ignored so that Open reports the actual problem.
    recoverQuietly(args.at(0));
    auto database = db::Database::Open(args.at(0));
    auto rs = database->OpenRecordset(args.at(1));
    QStringList names;
    for (int i = 0; i < rs->FieldCount(); ++i)
        names << tsv::escape(rs->FieldName(i));
    QString out = names.join(u'\t') + u'\n';
    // All output is built in one string and written only after the recordset and database are
    // closed. An engine error part-way through therefore prints no partial table.
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs->FieldCount(); ++i)
            fields << tsv::escape(db::AsText(rs->Field(i)));
        out += fields.join(u'\t') + u'\n';
    }
    rs->Close();
    database->Close();
    writeOut(out);
    return 0;
}

const Command cmdQuery{
    u"query"_s,
    u"DB STATEMENT [--timeout SECONDS]"_s,
    u"Runs one Jet SQL statement through the reader's own engine (read-only) and prints a TSV\n"
    u"header and the rows. Null prints as empty; fields are escaped as for import."_s,
    {timeoutOption()},
    runQuery};
