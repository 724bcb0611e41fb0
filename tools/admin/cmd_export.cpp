// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Command.h"
#include "Tsv.h"
#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

static int runExport(const QStringList& options) {
    // --timeout is taken out first, so "--timeout 5 db" leaves exactly one path.
    const QStringList args = takeTimeoutOption(options);
    if (args.size() != 1)
        throw UsageError(u"expects one database path"_s);
    // Undoes a stopped writer's half-made change before reading, so the export shows the
    // collection as it was before that change.
    recoverQuietly(args.at(0));
    auto database = db::Database::Open(args.at(0));
    // The columns are selected in kHeader's order, so Field(i) matches header field i. Ordering by
    // id makes repeated exports identical.
    auto rs = database->OpenRecordset(
        u"SELECT id, titlos, category, perigrafi, soundFile FROM tblMain ORDER BY id"_s);
    // The whole text is built in memory and written only at the end, so a failure while reading
    // prints nothing.
    QString out = tsv::kHeader.join(u'\t') + u'\n';
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList fields;
        for (int i = 0; i < tsv::kHeader.size(); ++i)
            fields << tsv::escape(rs->Field(i));
        out += fields.join(u'\t') + u'\n';
    }
    rs->Close();
    database->Close();
    writeOut(out);
    return 0;
}

const Command cmdExport{u"export"_s,
                        u"DB [--timeout SECONDS]"_s,
                        u"Prints the jokes of DB as TSV that import reads back (ordered by id)."_s,
                        {timeoutOption()},
                        runExport};
