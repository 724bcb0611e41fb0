// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace db::jet {

// One value on its way into SQLite, kept in the storage class it will have there.
struct Cell {
    enum Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // UTF-8 text or binary data
};

struct TargetColumn {
    QString name;
    QString type; // the declared SQLite type
};

// A new SQLite database written in one transaction: tables created, rows inserted.
// Raises EngineError.
class SqliteTarget {
public:
    explicit SqliteTarget(const QString& path);
    ~SqliteTarget();
    SqliteTarget(const SqliteTarget&) = delete;
    SqliteTarget& operator=(const SqliteTarget&) = delete;

    void createTable(const QString& name, const QList<TargetColumn>& columns);
    void insert(const QList<Cell>& row); // into the table created last
    void commit();

private:
    void exec(const char* sql);
    [[noreturn]] void fail(const QString& what);

    QString m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

// A name as an SQLite identifier: double quotes around it, each double quote inside doubled.
QString quotedIdentifier(const QString& name);

} // namespace db::jet
