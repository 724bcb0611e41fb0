// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteGuard;

// Whether a Greek collator could be opened, and so whether the connections have the Greek collation.
bool hasGreekOrder();
// The Greek order of two UTF-8 texts as that collation gives it (negative, 0, positive): a total
// order, equal only for the same bytes. Only when hasGreekOrder().
int compareGreekOrder(std::string_view a, std::string_view b);

// Whether a collection and its folder can be written (on a disc or a read-only share they cannot).
bool writableWhereItLies(const QString& path);
// Raises the engine's error for a collection that a stopped writer left half changed where it
// cannot be put back: it is to be copied, with its journal, to a folder that can be written.
[[noreturn]] void raiseHalfWrittenOnReadOnlyMedia(const QString& path);

// Raises the engine's error for a statement stopped at its deadline (errc::QueryTimeout).
[[noreturn]] void raiseQueryTimeout(const QString& statement);

// One SQLite connection with the dialect's functions installed: LIKE with Jet wildcards and folding,
// the folded comparison and the Greek order. Closed when the last holder lets go.
class SqliteConnection {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };
    // path is a file system path. Raises EngineError.
    SqliteConnection(const QString& path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }
    SqliteGuard& guard() const { return *m_guard; }

    // The error of the last failed call, with the statement (Jet text) it ran, as EngineError.
    [[noreturn]] void raise(int rc, const QString& statement) const;
    // Runs SQLite SQL without results (the writer's schema and transactions).
    void exec(const char* sql);

    // Set by a function that failed inside a statement, so the failure keeps its own number.
    int pendingErrorNumber = 0;
    QString pendingErrorText;

private:
    sqlite3* m_db = nullptr;
    QString m_path;
    std::unique_ptr<SqliteGuard> m_guard;
};

// A prepared statement, finalized on scope exit.
class SqliteStatement {
public:
    SqliteStatement(std::shared_ptr<SqliteConnection> connection, const QByteArray& sql,
                    const QString& jetText);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Each raises EngineError when the value cannot be bound exactly (too long, no such parameter).
    void bindText(int index, const QString& value);
    void bindNull(int index);
    void bindInt(int index, qint64 value);
    // Advances one row: true while a row is current. Raises EngineError, also when the statement has
    // spent more than statementTimeout() in the engine since it started.
    bool step();
    void reset();
    sqlite3_stmt* handle() const { return m_stmt; }
    SqliteConnection& connection() const { return *m_connection; }

private:
    void checkBind(int rc);

    std::shared_ptr<SqliteConnection> m_connection;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_jetText;
    std::chrono::nanoseconds m_spent{0}; // time in the engine since the statement last started
};

} // namespace db
