// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/CollectionFile.h"
#include "db/Engine.h"
#include "db/IndexedQuery.h"
#include "db/JetDialect.h"
#include "db/JokeIndex.h"
#include "db/SqliteConnection.h"
#include "db/SqliteValue.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

// Fields of listed rows read straight from the index, nothing copied.
class IndexedFields : public FieldTable {
public:
    IndexedFields(std::shared_ptr<const JokeIndex> index, std::shared_ptr<const std::vector<int>> rows,
                  int first, int count, std::vector<int> columns)
        : m_index(std::move(index)), m_rows(std::move(rows)), m_first(first), m_count(count),
          m_columns(std::move(columns)) {}
    int rowCount() const override { return m_count; }
    int fieldCount() const override { return int(m_columns.size()); }
    QVariant value(int row, int field) const override {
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

class SqliteRecordset : public Recordset {
public:
    SqliteRecordset(const std::shared_ptr<SqliteConnection>& connection, const QString& statement)
        : m_connection(connection), m_jetText(statement), m_translated(translateJetSql(statement)) {
        m_stmt.emplace(connection, m_translated.sql, statement);
        bindAll(*m_stmt);
        sqlite3_stmt* h = m_stmt->handle();
        const int n = sqlite3_column_count(h);
        for (int i = 0; i < n; ++i) {
            m_names << QString::fromUtf8(sqlite3_column_name(h, i));
            m_yesNo.push_back(isYesNoType(sqlite3_column_decltype(h, i)));
        }
        if (answerFromIndex(statement))
            return;
        m_eof = !m_stmt->step();
    }

    bool Eof() const override { return m_eof; }

    void MoveNext() override {
        if (m_eof)
            throw EngineError(errc::NoCurrentRecord, u"No current record."_s);
        if (m_index) {
            open();
            m_eof = ++m_at >= indexedRows();
            return;
        }
        m_eof = !open().step();
    }

    void MoveFirst() override {
        if (m_index) {
            open();
            m_at = 0;
            m_eof = indexedRows() == 0;
            return;
        }
        open().reset();
        m_eof = !m_stmt->step();
    }

    int RecordCount() const override {
        if (m_index)
            return indexedRows();
        if (!m_count) {
            // The full count, without moving this recordset.
            SqliteStatement count(m_connection, "SELECT count(*) FROM ( " + m_translated.sql + " )",
                                  m_jetText);
            bindAll(count);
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
        if (m_index)
            return indexedField(index);
        return sqliteValue(m_stmt->handle(), index, m_yesNo[size_t(index)]);
    }

    std::shared_ptr<const FieldTable> ReadRows(const QStringList& names, int limit) override {
        if (!m_index || m_select != IndexedQuery::Select::AllFields)
            return Recordset::ReadRows(names, limit);
        std::vector<int> columns;
        for (const QString& name : names) {
            const auto at = std::find_if(m_names.begin(), m_names.end(), [&](const QString& known) {
                return known.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (at == m_names.end())
                throw itemNotFound(name);
            const int column = int(at - m_names.begin());
            if (!m_index->keeps(column))
                return Recordset::ReadRows(names, limit);
            columns.push_back(column);
        }
        open();
        const int left = m_eof ? 0 : indexedRows() - m_at;
        const int count = limit < 0 ? left : std::min(limit, left);
        auto table = std::make_shared<IndexedFields>(m_index, m_rows, m_at, count, std::move(columns));
        m_at += count;
        m_eof = m_at >= indexedRows();
        return table;
    }

    std::optional<EngineError> LeftOut() const override {
        return m_index ? m_index->leftOut() : std::nullopt;
    }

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

    // The listings of the jokes come from the in-memory index of the file when it can give them.
    bool answerFromIndex(const QString& statement) {
        const std::optional<IndexedQuery> query = recognizeIndexedQuery(statement);
        if (!query)
            return false;
        std::shared_ptr<JokeIndex> index = JokeIndex::of(*m_connection);
        if (!index)
            return false;
        if (query->select == IndexedQuery::Select::AllFields && m_names.size() != index->columnCount())
            return false;
        const auto rows = index->rows(*query);
        if (!rows)
            return false;
        m_index = std::move(index);
        m_select = query->select;
        m_rows = *rows;
        m_at = 0;
        m_eof = indexedRows() == 0;
        return true;
    }

    int indexedRows() const { return m_select == IndexedQuery::Select::Count ? 1 : int(m_rows->size()); }

    QVariant indexedField(int index) const {
        switch (m_select) {
        case IndexedQuery::Select::Count:
            return QVariant(int(m_rows->size()));
        case IndexedQuery::Select::DistinctCategory:
            return m_index->distinctCategories()[size_t((*m_rows)[size_t(m_at)])];
        case IndexedQuery::Select::AllFields:
            break;
        }
        const int position = (*m_rows)[size_t(m_at)];
        if (m_index->keeps(index))
            return m_index->value(position, index);
        // The joke text is read from the file, for the rows that ask for it.
        if (!m_byRowid)
            m_byRowid.emplace(m_connection, "SELECT * FROM \"tblMain\" WHERE _rowid_ = ?1", m_jetText);
        if (m_fetched != position) {
            m_byRowid->reset();
            m_byRowid->bindInt(1, m_index->rowid(position));
            if (!m_byRowid->step())
                throw EngineError(errc::NoCurrentRecord, u"No current record."_s);
            m_fetched = position;
        }
        return sqliteValue(m_byRowid->handle(), index, m_yesNo[size_t(index)]);
    }

    void bindAll(SqliteStatement& stmt) const {
        for (int i = 0; i < m_translated.params.size(); ++i)
            stmt.bindText(i + 1, m_translated.params.at(i));
    }

    static EngineError itemNotFound(const QString& what) {
        return EngineError(errc::ItemNotFound, u"Item not found in this collection. ('%1')"_s.arg(what));
    }

    std::shared_ptr<SqliteConnection> m_connection;
    QString m_jetText;
    TranslatedStatement m_translated;
    std::optional<SqliteStatement> m_stmt;
    QStringList m_names;
    std::vector<bool> m_yesNo;
    bool m_eof = true;
    mutable std::optional<int> m_count;
    // Answered from the index: the rows and the current one.
    std::shared_ptr<JokeIndex> m_index;
    IndexedQuery::Select m_select = IndexedQuery::Select::AllFields;
    std::shared_ptr<const std::vector<int>> m_rows;
    int m_at = 0;
    mutable std::optional<SqliteStatement> m_byRowid;
    mutable int m_fetched = -1;
};

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const QString& file)
        : m_connection(std::make_shared<SqliteConnection>(file, SqliteConnection::Mode::ReadOnly)) {}

    std::unique_ptr<Recordset> OpenRecordset(const QString& statement) override {
        return std::make_unique<SqliteRecordset>(open(), statement);
    }

    // Recordsets still open keep their connection until they close.
    void Close() override { m_connection.reset(); }

private:
    const std::shared_ptr<SqliteConnection>& open() const {
        if (!m_connection)
            throw EngineError(errc::EngineFailure, u"Operation is not allowed when the object is closed."_s);
        return m_connection;
    }

    std::shared_ptr<SqliteConnection> m_connection;
};

} // namespace

std::unique_ptr<Database> Database::Open(const QString& path) {
    return std::make_unique<SqliteDatabase>(sqliteFileOf(path));
}

} // namespace db
