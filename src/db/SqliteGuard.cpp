// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/SqliteGuard.h"

#include "db/Engine.h"
#include "db/JetDialect.h"
#include "db/MediumFailure.h"
#include "db/SqliteConnection.h"

#include <QFile>

#include <cstring>
#include <mutex>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

// The engine looks at the clock once per this many of its steps: often enough to stop within a
// fraction of a second, rarely enough to cost nothing measurable on a word search.
constexpr int kProgressSteps = 1000;

struct Limit {
    int id;
    int value;
};

// What the program and its collections need, far below SQLite's own ceilings: a value of several
// megabytes (a long joke is a few kilobytes; a Jet memo is read up to one), statements a person or a
// window builds, no compound selects, attachments or nested triggers (the dialect has none).
constexpr Limit kLimits[] = {
    {SQLITE_LIMIT_LENGTH, 8 * 1024 * 1024},
    {SQLITE_LIMIT_SQL_LENGTH, 1'000'000},
    {SQLITE_LIMIT_COMPOUND_SELECT, 8},
    {SQLITE_LIMIT_FUNCTION_ARG, 8},
    {SQLITE_LIMIT_ATTACHED, 0},
    {SQLITE_LIMIT_VARIABLE_NUMBER, 10'000},
    {SQLITE_LIMIT_TRIGGER_DEPTH, 1},
    {SQLITE_LIMIT_WORKER_THREADS, 0},
};

// Names the collection's tables must have as plain tables, never as views or virtual tables.
const QStringList kCollectionTables{u"tblMain"_s, u"tblAuthority"_s};

thread_local StopSignal* t_stop = nullptr;

} // namespace

void StopSignal::stop() {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_stopped = true;
    // The progress handler stops statements between steps; this also stops one inside a single long
    // step, such as the integrity check.
    for (sqlite3* db : m_open)
        sqlite3_interrupt(db);
}

void StopSignal::watch(sqlite3* db) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_open.push_back(db);
}

void StopSignal::forget(sqlite3* db) {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::erase(m_open, db);
}

SqliteGuard::SqliteGuard(SqliteConnection& connection) : m_connection(connection) {}

SqliteGuard::~SqliteGuard() {
    if (m_signal)
        m_signal->forget(m_connection.handle());
}

void SqliteGuard::harden() {
    sqlite3* db = m_connection.handle();
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    for (const Limit& limit : kLimits)
        sqlite3_limit(db, limit.id, limit.value);
    sqlite3_progress_handler(db, kProgressSteps, &SqliteGuard::progress, this);
    if (t_stop) {
        m_signal = t_stop;
        m_signal->watch(db);
    }
    m_connection.exec("PRAGMA cell_size_check = ON");
    m_connection.exec("PRAGMA mmap_size = 0");
    // The program reads a collection once into its index and then a joke at a time: SQLite's default
    // 2 MB of pages per connection kept nothing read again, yet stayed with the worker that had the
    // connection (3 MB of the reader's peak with the browser and the print preview of every joke).
    m_connection.exec("PRAGMA cache_size = -256");
}

void SqliteGuard::checkIntegrityOnce() {
    static std::mutex lock;
    static QSet<QString> checked;
    // Held through the check: a connection that comes while another thread checks the same file
    // waits for that check instead of reading the file a second time.
    const std::lock_guard<std::mutex> hold(lock);
    struct stat st = {};
    if (::stat(QFile::encodeName(m_connection.path()).constData(), &st) != 0)
        return; // the engine reports a file it cannot reach itself
    const QString identity = u"%1:%2:%3:%4.%5"_s.arg(st.st_dev)
                                 .arg(st.st_ino)
                                 .arg(st.st_size)
                                 .arg(st.st_mtim.tv_sec)
                                 .arg(st.st_mtim.tv_nsec);
    if (checked.contains(identity))
        return;
    // Not begun once stopped: the check is one long step that only an interrupt ends.
    if (threadStopped())
        m_connection.raise(SQLITE_INTERRUPT, u"PRAGMA quick_check"_s);
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(m_connection.handle(), "PRAGMA quick_check(10)", -1, &check, nullptr);
    QStringList problems;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(check)) != SQLITE_ROW)
            break;
        problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE)
        m_connection.raise(rc, u"PRAGMA quick_check"_s);
    // The check reads every page and turns a page it could not read into a problem found: a file
    // that cannot be read to its end lies on a failing medium, whatever its pages hold.
    if (problems != QStringList{u"ok"_s})
        if (const int failure = readFailureOf(m_connection.path()); isMediumFailure(failure))
            throw mediumFailure(m_connection.path(), QString::fromLocal8Bit(std::strerror(failure)));
    if (problems != QStringList{u"ok"_s})
        throw EngineError(errc::CannotOpen, u"Cannot open database '%1'. It may not be a database that your "
                                            u"application recognizes, or the file may be corrupt. (%2)"_s.arg(
                                                m_connection.path(), problems.join(u"; "_s)));
    checked.insert(identity);
}

void SqliteGuard::allowReadingOnly() {
    sqlite3* db = m_connection.handle();
    sqlite3_stmt* list = nullptr;
    const char* sql = "SELECT name, type FROM pragma_table_list WHERE schema = 'main'";
    int rc = sqlite3_prepare_v2(db, sql, -1, &list, nullptr);
    QString refused;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(list)) != SQLITE_ROW)
            break;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
        const bool plain = type == u"table"_s;
        if (!plain && kCollectionTables.contains(name, Qt::CaseInsensitive))
            refused = name;
        if ((plain || type == u"view"_s) && !name.startsWith(u"sqlite_"_s, Qt::CaseInsensitive))
            m_readable.insert(name);
    }
    sqlite3_finalize(list);
    if (rc != SQLITE_DONE)
        m_connection.raise(rc, QString::fromUtf8(sql));
    if (!refused.isEmpty())
        throw EngineError(errc::CannotOpen,
                          u"Cannot open database '%1'. It may not be a database that your application "
                          u"recognizes, or the file may be corrupt. (%2 is not a table.)"_s.arg(
                              m_connection.path(), refused));
    refuseComputedColumns();
    sqlite3_set_authorizer(db, &SqliteGuard::authorize, this);
}

void SqliteGuard::refuseComputedColumns() {
    // A generated column runs its expression at every read, outside what any statement asks for;
    // a hidden one is not a column the collection writes. Neither belongs in the collection's tables.
    sqlite3* db = m_connection.handle();
    const char* sql = "SELECT name FROM pragma_table_xinfo(?1) WHERE hidden <> 0";
    for (const QString& table : kCollectionTables) {
        sqlite3_stmt* columns = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &columns, nullptr);
        const QByteArray name = table.toUtf8();
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(columns, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        QString computed;
        if (rc == SQLITE_OK && (rc = sqlite3_step(columns)) == SQLITE_ROW)
            computed = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(columns, 0)));
        sqlite3_finalize(columns);
        if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
            m_connection.raise(rc, QString::fromUtf8(sql));
        if (!computed.isEmpty())
            throw EngineError(errc::CannotOpen,
                              u"Cannot open database '%1'. It may not be a database that your application "
                              u"recognizes, or the file may be corrupt. (Column '%2' of %3 is generated or "
                              u"hidden, not stored.)"_s.arg(m_connection.path(), computed, table));
    }
}

int SqliteGuard::deny(int number, const QString& text) {
    m_connection.pendingErrorNumber = number;
    m_connection.pendingErrorText = text;
    return SQLITE_DENY;
}

int SqliteGuard::authorize(void* self, int action, const char* a, const char* b, const char*,
                           const char* inner) {
    auto* guard = static_cast<SqliteGuard*>(self);
    switch (action) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_READ: {
        const QString table = QString::fromUtf8(a);
        if (guard->m_readable.contains(table))
            return SQLITE_OK;
        return guard->deny(errc::NoReadPermission,
                           u"Record(s) cannot be read; no read permission on '%1'."_s.arg(table));
    }
    case SQLITE_FUNCTION: {
        const QByteArray name = QByteArray(b).toLower();
        if (dialectFunctions().contains(name))
            return SQLITE_OK;
        return guard->deny(errc::UndefinedFunction,
                           u"Undefined function '%1' in expression."_s.arg(QString::fromUtf8(b)));
    }
    default:
        // Recursion, pragmas, writes, attachments: nothing a reading of jokes needs.
        return guard->deny(
            errc::NoReadPermission,
            u"Record(s) cannot be read; no read permission on '%1'."_s.arg(QString::fromUtf8(inner ? inner
                                                                                             : a   ? a
                                                                                                   : "?")));
    }
}

void SqliteGuard::arm(std::chrono::nanoseconds left) {
    m_deadline = std::chrono::steady_clock::now() + left;
    m_armed = true;
    m_expired = false;
}

void SqliteGuard::disarm() {
    m_armed = false;
}

void SqliteGuard::stopThreadWith(StopSignal* signal) {
    t_stop = signal;
}

bool SqliteGuard::threadStopped() {
    return t_stop && t_stop->stopped();
}

int SqliteGuard::progress(void* self) {
    if (threadStopped())
        return 1;
    auto* guard = static_cast<SqliteGuard*>(self);
    if (!guard->m_armed || std::chrono::steady_clock::now() < guard->m_deadline)
        return 0;
    guard->m_expired = true;
    return 1;
}

} // namespace db
