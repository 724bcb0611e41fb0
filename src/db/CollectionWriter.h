// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/JokeRow.h"

#include <QString>

#include <memory>

namespace db {

class SqliteConnection;

// The only way collections are written (velmora-admin and tests): the reader itself never writes.
// Paths are file system paths. Every failure raises EngineError.
class CollectionWriter {
public:
    // Makes a new, empty collection with tblMain and tblAuthority; refuses a path that exists.
    static void create(const QString& path);

    // Undoes what a writer stopped half-way left in the collection (its journal), by opening the file
    // for writing as SQLite rolls such a journal back. True when there was one to undo. Raises
    // EngineError for a file that is missing, not a collection, or cannot be opened for writing.
    static bool recover(const QString& path);

    // Opens an existing collection for writing.
    explicit CollectionWriter(const QString& path);
    // Rolls back a transaction left open.
    ~CollectionWriter();

    void begin();
    void commit();
    void rollback();

    bool hasJoke(int id);
    void addJoke(const JokeRow& joke);
    void addUser(const QString& userid, const QString& pass, bool scrambled, qint16 usertype);

private:
    std::shared_ptr<SqliteConnection> m_connection;
    bool m_inTransaction = false;
};

} // namespace db
