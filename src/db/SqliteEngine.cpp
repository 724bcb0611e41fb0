// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/CollectionFile.h"
#include "db/Engine.h"
#include "db/JetDialect.h"
#include "db/JokeIndex.h"
#include "db/Listing.h"
#include "db/SqliteConnection.h"
#include "db/SqliteValue.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <vector>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

// Builds the error without throwing it; both recordsets throw it for a field index out of range or
// a field name that matches no column.
EngineError itemNotFound(const QString& what) {
    return EngineError(errc::ItemNotFound, u"Item not found in this collection. ('%1')"_s.arg(what));
}

// Fields of listed rows read straight from the index, nothing copied.
class IndexedFields : public FieldTable {
public:
    // Shares the index and the row list with the recordset that made it, so the table stays valid
    // after that recordset moves on or closes. Row r of this table is position rows[first + r]:
    // with first 10, row 2 reads rows[12].
    IndexedFields(std::shared_ptr<const JokeIndex> index, std::shared_ptr<const std::vector<int>> rows,
                  int first, int count, std::vector<int> columns)
        : m_index(std::move(index)), m_rows(std::move(rows)), m_first(first), m_count(count),
          m_columns(std::move(columns)) {}
    int rowCount() const override { return m_count; }
    int fieldCount() const override { return int(m_columns.size()); }
    QVariant value(int row, int field) const override {
        // Neither row nor field is checked here: row must lie in [0, count) and field in [0,
        // columns.size()).
        return m_index->value((*m_rows)[size_t(m_first) + size_t(row)], m_columns[size_t(field)]);
    }
    // Bounds over the whole table, so over these rows too.
    std::optional<IntegerRange> integerRange(int field) const override {
        return m_index->integerRange(m_columns[size_t(field)]);
    }

private:
    std::shared_ptr<const JokeIndex> m_index;
    std::shared_ptr<const std::vector<int>> m_rows;
    int m_first, m_count;
    std::vector<int> m_columns;
};

// A recordset over one prepared statement translated from Jet SQL, where stepping the statement
// moves the cursor. The constructor steps once, so the first row is already current, or Eof is
// true for an empty result.
class SqliteRecordset : public Recordset {
public:
    SqliteRecordset(const std::shared_ptr<SqliteConnection>& connection, const QString& statement)
        : m_connection(connection), m_jetText(statement), m_translated(translateJetSql(statement)) {
        m_stmt.emplace(connection, m_translated.sql, statement);
        // Parameters are bound as text, before the first step.
        bindAll(*m_stmt);
        sqlite3_stmt* h = m_stmt->handle();
        const int n = sqlite3_column_count(h);
        for (int i = 0; i < n; ++i) {
            m_names << QString::fromUtf8(sqlite3_column_name(h, i));
            // One flag per column from its declared type, passed to sqliteValue so that column's
            // values can be read as yes/no.
            m_yesNo.push_back(isYesNoType(sqlite3_column_decltype(h, i)));
        }
        m_eof = !m_stmt->step();
    }

    bool Eof() const override { return m_eof; }

    // At the end this throws NoCurrentRecord. After Close, m_eof is true, so that error comes
    // before open() can report the closed object.
    void MoveNext() override {
        if (m_eof)
            throw EngineError(errc::NoCurrentRecord, u"No current record."_s);
        m_eof = !open().step();
    }

    void MoveFirst() override {
        // Rewinds the statement, then steps to land on the first row again, or on the end when
        // there are no rows.
        open().reset();
        m_eof = !m_stmt->step();
    }

    int RecordCount() const override {
        // The count comes from a second statement on the same connection, wrapping the translated
        // SQL as a subquery with the same parameters. It is kept after the first call, so later
        // calls give the same number. It does not use m_stmt, so it still works after Close.
        if (!m_count) {
            // The full count, without moving this recordset.
            SqliteStatement count(m_connection, "SELECT count(*) FROM ( " + m_translated.sql + " )",
                                  m_jetText);
            bindAll(count);
            // The step's result is not checked: count(*) gives a row even for an empty result,
            // with value 0.
            count.step();
            m_count = int(sqlite3_column_int64(count.handle(), 0));
        }
        return *m_count;
    }

    int FieldCount() const override { return int(m_names.size()); }

    QString FieldName(int index) const override {
        if (index < 0 || index >= m_names.size())
            throw itemNotFound(QString::number(index));
        return m_names.at(index);
    }

    // Names match without regard to case, and with duplicate names the first column wins.
    QVariant Field(const QString& name) const override {
        for (int i = 0; i < m_names.size(); ++i)
            if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return Field(i);
        throw itemNotFound(name);
    }

    QVariant Field(int index) const override {
        if (index < 0 || index >= m_names.size())
            throw itemNotFound(QString::number(index));
        if (m_eof || !m_stmt)
            throw EngineError(errc::NoCurrentRecord, u"No current record."_s);
        return sqliteValue(m_stmt->handle(), index, m_yesNo[size_t(index)]);
    }

    // Finalizes the statement but keeps the connection, the names and any cached count, so
    // FieldName, FieldCount and RecordCount still answer.
    void Close() override {
        m_stmt.reset();
        m_eof = true;
    }

private:
    SqliteStatement& open() {
        if (!m_stmt)
            throw EngineError(errc::EngineFailure, u"Operation is not allowed when the object is closed."_s);
        return *m_stmt;
    }

    void bindAll(SqliteStatement& stmt) const {
        // Parameter i of the translation goes to placeholder i + 1, since SQLite numbers them from
        // 1.
        for (int i = 0; i < m_translated.params.size(); ++i)
            stmt.bindText(i + 1, m_translated.params.at(i));
    }

    std::shared_ptr<SqliteConnection> m_connection;
    QString m_jetText;
    TranslatedStatement m_translated;
    std::optional<SqliteStatement> m_stmt;
    QStringList m_names;
    std::vector<bool> m_yesNo;
    bool m_eof = true;
    // Mutable so that the const RecordCount can cache its answer.
    mutable std::optional<int> m_count;
};

// A listing answered from the in-memory joke index: rows are positions in it. The joke text, which
// the index does not keep, is read from the file for the rows that ask for it, on a connection
// opened then unless one was at hand.
class IndexedRecordset : public Recordset {
public:
    IndexedRecordset(std::shared_ptr<JokeIndex> index, const Listing& listing,
                     std::shared_ptr<const std::vector<int>> rows,
                     std::shared_ptr<SqliteConnection> connection)
        : m_index(std::move(index)), m_select(listing.select), m_rows(std::move(rows)),
          m_connection(std::move(connection)), m_jetText(listing.statement()) {
        // The column names depend on what the listing selects. For Count there is one column and
        // one row.
        switch (m_select) {
        case Listing::Select::Count:
            m_names << u"count(*)"_s;
            break;
        case Listing::Select::DistinctCategory:
            m_names << QString::fromUtf8(m_index->columnName(m_index->categoryColumn()));
            break;
        case Listing::Select::AllFields:
            for (int j = 0; j < m_index->columnCount(); ++j)
                m_names << QString::fromUtf8(m_index->columnName(j));
            break;
        }
        // For Count, count() is 1 even with no rows, so the single row is current and holds 0.
        m_eof = count() == 0;
    }

    bool Eof() const override { return m_eof; }

    void MoveNext() override {
        if (m_eof)
            throw EngineError(errc::NoCurrentRecord, u"No current record."_s);
        open();
        // With 3 rows, moving from m_at 2 makes it 3, which is not below 3, so Eof becomes true.
        m_eof = ++m_at >= count();
    }

    void MoveFirst() override {
        open();
        m_at = 0;
        m_eof = count() == 0;
    }

    int RecordCount() const override { return count(); }
    int FieldCount() const override { return int(m_names.size()); }

    QString FieldName(int index) const override {
        if (index < 0 || index >= m_names.size())
            throw itemNotFound(QString::number(index));
        return m_names.at(index);
    }

    QVariant Field(const QString& name) const override { return Field(column(name)); }

    QVariant Field(int index) const override {
        if (index < 0 || index >= m_names.size())
            throw itemNotFound(QString::number(index));
        if (m_eof || m_closed)
            throw EngineError(errc::NoCurrentRecord, u"No current record."_s);
        switch (m_select) {
        case Listing::Select::Count:
            return QVariant(int(m_rows->size()));
        case Listing::Select::DistinctCategory:
            // Here the row list holds indexes into distinctCategories, not positions of rows.
            return m_index->distinctCategories()[size_t((*m_rows)[size_t(m_at)])];
        case Listing::Select::AllFields:
            break;
        }
        const int position = (*m_rows)[size_t(m_at)];
        // Columns the index keeps are read from memory; the others are read from the file by the
        // row's rowid.
        return m_index->keeps(index) ? m_index->value(position, index) : readFromFile(position, index);
    }

    std::shared_ptr<const FieldTable> ReadRows(const QStringList& names, int limit) override {
        // A block of rows is taken straight from the index only for AllFields listings where every
        // asked column is one the index keeps. Otherwise the base class reads the rows.
        if (m_select != Listing::Select::AllFields)
            return Recordset::ReadRows(names, limit);
        std::vector<int> columns;
        for (const QString& name : names) {
            // An unknown name throws itemNotFound here and does not fall back.
            columns.push_back(column(name));
            if (!m_index->keeps(columns.back()))
                return Recordset::ReadRows(names, limit);
        }
        open();
        // With 10 rows, m_at 4 and limit 3, three rows are taken and m_at becomes 7; with limit -1
        // all six are taken, m_at becomes 10 and Eof is true.
        const int left = m_eof ? 0 : count() - m_at;
        const int taken = limit < 0 ? left : std::min(limit, left);
        auto table = std::make_shared<IndexedFields>(m_index, m_rows, m_at, taken, std::move(columns));
        m_at += taken;
        m_eof = m_at >= count();
        return table;
    }

    std::optional<EngineError> LeftOut() const override { return m_index->leftOut(); }

    void Close() override {
        // Only the statement and the connection are let go. The index and the row list stay, so
        // tables already given out by ReadRows keep working.
        m_closed = true;
        m_eof = true;
        m_byRowid.reset();
        m_connection.reset();
    }

private:
    int count() const { return m_select == Listing::Select::Count ? 1 : int(m_rows->size()); }

    void open() const {
        if (m_closed)
            throw EngineError(errc::EngineFailure, u"Operation is not allowed when the object is closed."_s);
    }

    int column(const QString& name) const {
        for (int i = 0; i < m_names.size(); ++i)
            if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw itemNotFound(name);
    }

    QVariant readFromFile(int position, int index) const {
        // Opens its own read-only connection on the index's file the first time a column the index
        // does not keep is asked for, unless one came from the caller.
        if (!m_connection)
            m_connection = std::make_shared<SqliteConnection>(QFile::decodeName(m_index->file()),
                                                              SqliteConnection::Mode::ReadOnly);
        if (!m_byRowid)
            m_byRowid.emplace(m_connection, "SELECT * FROM \"tblMain\" WHERE _rowid_ = ?1", m_jetText);
        // The file is queried again only when a different position is asked for, so reading
        // several fields of one row costs one lookup.
        if (m_fetched != position) {
            m_byRowid->reset();
            m_byRowid->bindInt(1, m_index->rowid(position));
            // A rowid with no row in the file gives NoCurrentRecord.
            if (!m_byRowid->step())
                throw EngineError(errc::NoCurrentRecord, u"No current record."_s);
            m_fetched = position;
        }
        // The field index is used as a column number of SELECT *, with the yes/no flag the index
        // gives for it.
        return sqliteValue(m_byRowid->handle(), index, m_index->isYesNo(index));
    }

    std::shared_ptr<JokeIndex> m_index;
    Listing::Select m_select;
    std::shared_ptr<const std::vector<int>> m_rows;
    mutable std::shared_ptr<SqliteConnection> m_connection;
    QString m_jetText;
    QStringList m_names;
    int m_at = 0;
    bool m_eof = true;
    bool m_closed = false;
    mutable std::optional<SqliteStatement> m_byRowid;
    mutable int m_fetched = -1;
};

// The index's answer to a listing, or nullptr when the plain scan must give it.
std::unique_ptr<Recordset> fromIndex(const std::shared_ptr<JokeIndex>& index, const Listing& listing,
                                     std::shared_ptr<SqliteConnection> connection) {
    // Without an index, or when rows() gives no answer for this listing, the caller runs the
    // statement as SQL instead.
    if (!index)
        return nullptr;
    const auto rows = index->rows(listing);
    if (!rows)
        return nullptr;
    // rows holds the shared row list, which the recordset shares with any tables it gives out.
    return std::make_unique<IndexedRecordset>(index, listing, *rows, std::move(connection));
}

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const QString& file)
        : m_connection(std::make_shared<SqliteConnection>(file, SqliteConnection::Mode::ReadOnly)) {}

    // A recognized listing is answered from the index of this connection's file, on this same
    // connection. Any other statement, or a listing the index cannot answer, goes to SQLite.
    std::unique_ptr<Recordset> OpenRecordset(const QString& statement) override {
        // The listings of the jokes come from the in-memory index of the file when it can give them.
        if (const std::optional<Listing> listing = recognizeListing(statement))
            if (auto answer = fromIndex(JokeIndex::of(*open()), *listing, open()))
                return answer;
        return std::make_unique<SqliteRecordset>(open(), statement);
    }

    // Recordsets still open keep their connection until they close.
    void Close() override { m_connection.reset(); }

private:
    // Callers copy the returned pointer, so each recordset holds the connection on its own.
    const std::shared_ptr<SqliteConnection>& open() const {
        if (!m_connection)
            throw EngineError(errc::EngineFailure, u"Operation is not allowed when the object is closed."_s);
        return m_connection;
    }

    std::shared_ptr<SqliteConnection> m_connection;
};

} // namespace

std::unique_ptr<Database> Database::Open(const QString& path) {
    // The path given is mapped to the SQLite file through sqliteFileOf before it is opened
    // read-only.
    return std::make_unique<SqliteDatabase>(sqliteFileOf(path));
}

bool Database::ListingsReady(const QString& path) {
    // False when there is no file for the path, no index kept for it, or the index's texts are not
    // ready.
    const QString file = lastFileOf(path);
    if (file.isEmpty())
        return false;
    const std::shared_ptr<JokeIndex> index = JokeIndex::kept(file, false);
    return index && index->textsReady();
}

std::unique_ptr<Recordset> Database::OpenListing(const QString& path, const Listing& listing) {
    const QString file = lastFileOf(path);
    // A kept index answers without opening any connection here; its recordset opens one itself
    // only if a joke text is read.
    if (!file.isEmpty())
        if (auto answer = fromIndex(JokeIndex::kept(file), listing, nullptr))
            return answer;
    // The file is opened (and indexed once per state), and keeps its connection for the listing.
    return Open(path)->OpenRecordset(listing.statement());
}

} // namespace db
