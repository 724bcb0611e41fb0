// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/CollectionWriter.h"

#include "db/CollectionFile.h"
#include "db/Engine.h"
#include "db/SqliteConnection.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

// The two tables with the kinds of their fields: whole number, text, long text, yes/no, 16-bit.
// ids are not unique keys, so a collection with a repeated id (as older files have) still reads.
constexpr const char* kSchema = R"(
CREATE TABLE tblMain (
    id INTEGER CHECK (id IS NULL OR (typeof(id) = 'integer' AND id BETWEEN 1 AND 32767)),
    titlos TEXT,
    category TEXT,
    perigrafi LONGTEXT,
    soundFile TEXT
);
CREATE INDEX tblMain_id ON tblMain (id);
CREATE TABLE tblAuthority (
    userid TEXT,
    pass TEXT,
    encryption BOOLEAN NOT NULL DEFAULT 0 CHECK (encryption IN (0, -1)),
    usertype SMALLINT CHECK (usertype BETWEEN -32768 AND 32767)
);
)";

// A null QVariant goes in as SQL NULL, and Int and LongLong go in as 64-bit integers; every other
// type, a double or a bool among them, goes in as its toString() text.
void bindVariant(SqliteStatement& stmt, int index, const QVariant& value) {
    if (value.isNull())
        stmt.bindNull(index);
    else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        stmt.bindInt(index, value.toLongLong());
    else
        stmt.bindText(index, value.toString());
}

} // namespace

void CollectionWriter::create(const QString& path) {
    // Any existing entry at path is refused before a connection is made, a folder included, so
    // Create mode never meets an existing file.
    if (QFileInfo::exists(path))
        throw EngineError(errc::WriteFailed, u"'%1' already exists; a new collection is never written over "
                                             u"a file."_s.arg(path));
    auto connection = std::make_shared<SqliteConnection>(path, SqliteConnection::Mode::Create);
    // The statements of kSchema run between BEGIN and COMMIT, so a committed file holds both
    // tables and the index together.
    connection->exec("BEGIN");
    connection->exec(kSchema);
    connection->exec("COMMIT");
}

bool CollectionWriter::recover(const QString& path) {
    const QString journal = path + u"-journal"_s;
    // Nothing to undo, and false, when path is not a SQLite file (a missing one included), or when
    // its journal is absent, not a regular file, or empty.
    if (fileKind(path) != FileKind::SQLite || !platform::isRegularFile(journal) ||
        QFileInfo(journal).size() == 0)
        return false;
    // Where nothing can be written, the journal can be neither played back nor removed.
    if (!writableWhereItLies(path))
        raiseHalfWrittenOnReadOnlyMedia(path);
    // The first read on a connection that may write rolls a journal left by a stopped writer back.
    SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite);
    // True only when the open removed the journal or left it empty; a journal that still holds
    // bytes afterwards gives false.
    return !QFileInfo::exists(journal) || QFileInfo(journal).size() == 0;
}

CollectionWriter::CollectionWriter(const QString& path) {
    // A missing path raises FileNotFound; the default takes both Jet and Unknown, so neither is
    // opened and both raise UnrecognizedFormat.
    switch (fileKind(path)) {
    case FileKind::Missing:
        throw EngineError(errc::FileNotFound, u"Could not find file '%1'."_s.arg(path));
    case FileKind::SQLite:
        break;
    default:
        throw EngineError(errc::UnrecognizedFormat, u"Unrecognized database format '%1'."_s.arg(path));
    }
    m_connection = std::make_shared<SqliteConnection>(path, SqliteConnection::Mode::ReadWrite);
    // Table names are unique in sqlite_schema, so a count of 2 means both tables exist; one of
    // them or neither raises TableNotFound.
    SqliteStatement check(m_connection,
                          "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                          "('tblMain', 'tblAuthority')",
                          u"tables"_s);
    check.step();
    if (sqlite3_column_int(check.handle(), 0) != 2)
        throw EngineError(errc::TableNotFound,
                          u"'%1' is not a collection: tblMain or tblAuthority is missing."_s.arg(path));
}

CollectionWriter::~CollectionWriter() {
    if (m_inTransaction) {
        try {
            // A destructor must not throw, so a failed ROLLBACK is swallowed here; rollback() lets
            // its error through instead.
            m_connection->exec("ROLLBACK");
        } catch (const EngineError&) {
        }
    }
}

void CollectionWriter::begin() {
    // IMMEDIATE takes SQLite's write lock at once, so a second writer fails here rather than at
    // its first insert; the flag is set only once the statement has succeeded.
    m_connection->exec("BEGIN IMMEDIATE");
    m_inTransaction = true;
}

void CollectionWriter::commit() {
    // The flag is cleared only after COMMIT succeeds; if COMMIT throws, the destructor still rolls
    // back.
    m_connection->exec("COMMIT");
    m_inTransaction = false;
}

void CollectionWriter::rollback() {
    // Cleared before ROLLBACK runs, so a ROLLBACK that throws is not tried again by the
    // destructor.
    m_inTransaction = false;
    m_connection->exec("ROLLBACK");
}

bool CollectionWriter::hasJoke(int id) {
    // True when at least one row has this id; addJoke never checks this itself, since ids may
    // repeat.
    SqliteStatement stmt(m_connection, "SELECT 1 FROM tblMain WHERE id = ?1", u"id lookup"_s);
    stmt.bindInt(1, id);
    return stmt.step();
}

void CollectionWriter::addJoke(const JokeRow& joke) {
    SqliteStatement stmt(
        m_connection,
        "INSERT INTO tblMain (id, titlos, category, perigrafi, soundFile) VALUES (?1, ?2, ?3, ?4, ?5)",
        u"insert joke"_s);
    // The CHECK on id admits only NULL or an integer from 1 to 32767; anything else fails at
    // step().
    bindVariant(stmt, 1, joke.id);
    bindVariant(stmt, 2, joke.titlos);
    bindVariant(stmt, 3, joke.category);
    bindVariant(stmt, 4, joke.perigrafi);
    bindVariant(stmt, 5, joke.soundFile);
    stmt.step();
}

void CollectionWriter::addUser(const QString& userid, const QString& pass, bool scrambled, qint16 usertype) {
    SqliteStatement stmt(
        m_connection, "INSERT INTO tblAuthority (userid, pass, encryption, usertype) VALUES (?1, ?2, ?3, ?4)",
        u"insert user"_s);
    stmt.bindText(1, userid);
    stmt.bindText(2, pass);
    // Yes is stored as -1 and no as 0, the only two values the CHECK on encryption admits.
    stmt.bindInt(3, scrambled ? -1 : 0);
    stmt.bindInt(4, usertype);
    stmt.step();
}

} // namespace db
