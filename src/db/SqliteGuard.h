// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

struct sqlite3;

namespace db {

class SqliteConnection;

// What tells the statements of a worker thread to stop: the statement running when stop() is called
// ends at once (SQLITE_INTERRUPT), even SQLite's integrity check, and so does every later one.
class StopSignal {
public:
    void stop();
    bool stopped() const { return m_stopped.load(); }

private:
    friend class SqliteGuard;
    void watch(sqlite3* db);
    void forget(sqlite3* db);

    std::atomic<bool> m_stopped{false};
    std::mutex m_lock;
    std::vector<sqlite3*> m_open; // the connections of the threads that watch it
};

// What keeps a collection file from anywhere, and the statements run on it, from doing more than
// reading jokes: SQLite's own defenses for untrusted files, a read-only authorizer that lets a
// statement read only the file's own tables and views and call only the dialect's functions, and a
// deadline on each statement.
class SqliteGuard {
public:
    explicit SqliteGuard(SqliteConnection& connection);
    // Before the connection closes.
    ~SqliteGuard();
    SqliteGuard(const SqliteGuard&) = delete;
    SqliteGuard& operator=(const SqliteGuard&) = delete;

    // Defensive mode, an untrusted schema, cell size checks and lower limits; for every connection.
    void harden();

    // Runs SQLite's quick_check once per file (device, inode, size, modification time) in this
    // process: a damaged file is an engine error before any row is served, never a partial listing.
    void checkIntegrityOnce();

    // From now on the connection reads only: tables and views of the file itself, none of SQLite's
    // own, and no function outside the dialect. Refuses a file whose tblMain or tblAuthority is
    // anything but a plain table of stored columns. Raises EngineError.
    void allowReadingOnly();

    // The statement about to run has `left` of its time in the engine still to spend.
    void arm(std::chrono::nanoseconds left);
    void disarm();
    // True when the last armed run was stopped because its time ran out.
    bool expired() const { return m_expired; }

    // The connections this thread opens from now on obey the signal (nullptr: none), so that a
    // worker reading a large file ends within moments.
    static void stopThreadWith(StopSignal* signal);
    // Whether this thread has been told to stop.
    static bool threadStopped();

private:
    static int authorize(void* self, int action, const char* a, const char* b, const char* c, const char* d);
    static int progress(void* self);
    int deny(int number, const QString& text);
    void refuseComputedColumns();

    SqliteConnection& m_connection;
    QSet<QString> m_readable; // folded names of the file's own tables and views
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_expired = false;
    StopSignal* m_signal = nullptr;
};

} // namespace db
