// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Command.h"
#include "db/CollectionWriter.h"

using namespace Qt::Literals::StringLiterals;

// Exactly one argument: no options are taken here, and --help is answered before run is called.
static int runCreate(const QStringList& args) {
    if (args.size() != 1)
        throw UsageError(u"expects one database path"_s);
    // Any failure leaves through the exception create raises, so returning 0 means the file was
    // made.
    db::CollectionWriter::create(args.at(0));
    return 0;
}

const Command cmdCreate{u"create"_s,
                        u"DB"_s,
                        u"Makes an empty collection DB with the tables tblMain and tblAuthority.\n"
                        u"Refuses to write over a file that exists."_s,
                        {},
                        runCreate};
