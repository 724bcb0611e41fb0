// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JokeCollection.h"

#include <QFile>

#include <sqlite3.h>

namespace printtest {
namespace {

// sqlite3_exec runs each semicolon-separated statement in turn and stops at the first failure. Any
// error message is dropped; only the result code counts.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

bool writeCollection(const QString& path, const std::vector<Joke>& jokes) {
    // Removing the old file first lets CREATE TABLE succeed instead of failing on tables that
    // already exist.
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        // sqlite3_open may hand back a connection even when it fails, and sqlite3_close releases
        // it; closing a null pointer does nothing.
        sqlite3_close(db);
        return false;
    }
    // BEGIN opens one transaction for all the inserts, and COMMIT below ends it. tblAuthority is
    // created but stays empty.
    bool ok =
        exec(db, "CREATE TABLE tblMain(id INTEGER, titlos TEXT, category TEXT, perigrafi TEXT, "
                 "soundFile TEXT);"
                 "CREATE TABLE tblAuthority(userid TEXT, pass TEXT, encryption INTEGER, usertype INTEGER);"
                 "BEGIN");
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO tblMain VALUES(?, ?, ?, ?, ?)", -1, &insert, nullptr) ==
                   SQLITE_OK;
    for (const Joke& joke : jokes) {
        if (!ok)
            break;
        sqlite3_bind_int(insert, 1, joke.id);
        const QString* texts[] = {&joke.titlos, &joke.category, &joke.perigrafi, &joke.soundFile};
        for (int i = 0; i < 4; ++i) {
            const QByteArray utf8 = texts[i]->toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is
            // destroyed at the end of each pass.
            sqlite3_bind_text(insert, i + 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        // Resetting lets the same statement be stepped again; the next joke's values overwrite
        // every binding.
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    // COMMIT runs only if every insert succeeded; otherwise the connection is closed with its
    // transaction open, and the rows are not committed.
    ok = ok && exec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

} // namespace printtest
