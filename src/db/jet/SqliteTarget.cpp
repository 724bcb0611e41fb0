// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/jet/SqliteTarget.h"

#include "db/jet/JetErrors.h"

#include <sqlite3.h>

namespace db::jet {

QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

SqliteTarget::SqliteTarget(const QString& path) : m_path(path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        fail(u"cannot create it"_s);
    // A failed import leaves a file the parent throws away: no journal is needed.
    exec("PRAGMA journal_mode=OFF");
    exec("PRAGMA synchronous=OFF");
    // Marks the copy as this importer's, and writes the header even when no table follows, so a
    // Jet file without tables still becomes a valid (empty) database.
    exec("PRAGMA user_version=1");
    exec("BEGIN");
}

SqliteTarget::~SqliteTarget() {
    sqlite3_finalize(m_insert);
    sqlite3_close(m_db);
}

void SqliteTarget::exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sql));
}

void SqliteTarget::fail(const QString& what) {
    const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"out of memory"_s;
    throw cannotOpen(m_path, what + u": "_s + reason);
}

void SqliteTarget::createTable(const QString& name, const QList<TargetColumn>& columns) {
    QStringList defs;
    for (const TargetColumn& column : columns)
        defs << quotedIdentifier(column.name) + u' ' + column.type;
    const QString create = u"CREATE TABLE %1 (%2)"_s.arg(quotedIdentifier(name), defs.join(u", "_s));
    exec(create.toUtf8().constData());

    sqlite3_finalize(m_insert);
    m_insert = nullptr;
    QStringList marks(columns.size(), u"?"_s);
    const QByteArray insert =
        u"INSERT INTO %1 VALUES (%2)"_s.arg(quotedIdentifier(name), marks.join(u", "_s)).toUtf8();
    if (sqlite3_prepare_v2(m_db, insert.constData(), int(insert.size()), &m_insert, nullptr) != SQLITE_OK)
        fail(u"cannot prepare the rows of table %1"_s.arg(name));
}

void SqliteTarget::insert(const QList<Cell>& row) {
    // A value that cannot be stored exactly fails the whole import: nothing is ever stored as Null
    // or cut short in its place.
    if (sqlite3_reset(m_insert) != SQLITE_OK)
        fail(u"cannot write a row"_s);
    for (int i = 0; i < row.size(); ++i) {
        const Cell& cell = row[i];
        const int slot = i + 1;
        int rc = SQLITE_OK;
        switch (cell.kind) {
        case Cell::Null:
            rc = sqlite3_bind_null(m_insert, slot);
            break;
        case Cell::Integer:
            rc = sqlite3_bind_int64(m_insert, slot, cell.integer);
            break;
        case Cell::Real:
            rc = sqlite3_bind_double(m_insert, slot, cell.real);
            break;
        case Cell::Text:
            rc = sqlite3_bind_text64(m_insert, slot, cell.bytes.constData(),
                                     sqlite3_uint64(cell.bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case Cell::Blob:
            rc = sqlite3_bind_blob64(m_insert, slot, cell.bytes.constData(),
                                     sqlite3_uint64(cell.bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK)
            fail(u"cannot store a value of column %1"_s.arg(slot));
    }
    if (sqlite3_step(m_insert) != SQLITE_DONE)
        fail(u"cannot write a row"_s);
}

void SqliteTarget::commit() {
    sqlite3_finalize(m_insert);
    m_insert = nullptr;
    exec("COMMIT");
}

} // namespace db::jet
