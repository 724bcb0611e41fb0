// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Command.h"
#include "db/CollectionWriter.h"
#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

// Only db::EngineError is caught. Any other exception from recover still reaches the caller, and a
// successful recovery reports nothing.
void recoverQuietly(const QString& path) {
    try {
        db::CollectionWriter::recover(path);
    } catch (const db::EngineError&) {
        // Not a collection, or not writable here: the reading that follows says what is wrong.
    }
}

static int runRecover(const QStringList& args) {
    if (args.size() != 1)
        throw UsageError(u"expects one database path"_s);
    // recover returns true when it undid a half-made change and false when there was none. An
    // EngineError here is not caught, so main prints its number and exits with status 1.
    if (db::CollectionWriter::recover(args.at(0)))
        writeOut(u"%1: the changes a stopped writer left half-made were undone.\n"_s.arg(args.at(0)));
    else
        writeOut(u"%1: nothing was left half-made; the collection is unchanged.\n"_s.arg(args.at(0)));
    return 0;
}

const Command cmdRecover{
    u"recover"_s,
    u"DB"_s,
    u"Undoes what a writer that was stopped half-way (a killed import, a machine switched off) left\n"
    u"in the collection DB, by opening it for writing: DB becomes as it was before that change.\n"
    u"The reader never writes and refuses such a collection until then; query and export recover\n"
    u"it themselves."_s,
    {},
    runRecover};
