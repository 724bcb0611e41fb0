#include "db/CollectionFile.h"
#include "db/Engine.h"
#include "db/JetDialect.h"
#include "db/JetOpen.h"
#include "db/SqliteConnection.h"
#include "platform/DriveTable.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

[[noreturn]] void notFound(const QString& path) {
    throw EngineError(errc::FileNotFound, u"Could not find file '%1'."_s.arg(path));
}

class SqliteRecordset : public Recordset {
public:
    SqliteRecordset(std::shared_ptr<SqliteConnection> connection, const QString& statement)
        : m_connection(connection), m_jetText(statement), m_translated(translateJetSql(statement)) {
        m_stmt.emplace(connection, m_translated.sql, statement);
        bindAll(*m_stmt);
        sqlite3_stmt* h = m_stmt->handle();
        const int n = sqlite3_column_count(h);
        for (int i = 0; i < n; ++i) {
            m_names << QString::fromUtf8(sqlite3_column_name(h, i));
            const char* declared = sqlite3_column_decltype(h, i);
            const QByteArray type = declared ? QByteArray(declared).toUpper() : QByteArray();
            m_yesNo.push_back(type == "BOOLEAN" || type == "YESNO" || type == "BIT");
        }
        m_eof = !m_stmt->step();
    }

    bool Eof() const override { return m_eof; }

    void MoveNext() override {
        if (m_eof)
            throw EngineError(errc::NoCurrentRecord, u"No current record."_s);
        m_eof = !open().step();
    }

    void MoveFirst() override {
        open().reset();
        m_eof = !m_stmt->step();
    }

    int RecordCount() const override {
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
        sqlite3_stmt* h = m_stmt->handle();
        switch (sqlite3_column_type(h, index)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(h, index);
            if (m_yesNo[size_t(index)])
                return QVariant(v != 0);
            if (v >= INT_MIN && v <= INT_MAX)
                return QVariant(int(v));
            return QVariant(qlonglong(v));
        }
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(h, index));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, index));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(h, index)));
        }
        default: {
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(h, index));
            return QVariant(QByteArray(blob, sqlite3_column_bytes(h, index)));
        }
        }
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
};

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const QString& file)
        : m_connection(std::make_shared<SqliteConnection>(file, SqliteConnection::Mode::ReadOnly)) {}

    std::unique_ptr<Recordset> OpenRecordset(const QString& statement) override {
        if (!m_connection)
            throw EngineError(errc::EngineFailure, u"Operation is not allowed when the object is closed."_s);
        return std::make_unique<SqliteRecordset>(m_connection, statement);
    }

    // Recordsets still open keep their connection until they close.
    void Close() override { m_connection.reset(); }

private:
    std::shared_ptr<SqliteConnection> m_connection;
};

} // namespace

std::unique_ptr<Database> Database::Open(const QString& path) {
    const QString local = platform::localPath(path);
    if (local.isEmpty())
        notFound(path);
    const QString file = QFileInfo(local).absoluteFilePath();
    switch (fileKind(file)) {
    case FileKind::Missing:
        notFound(path);
    case FileKind::SQLite:
        return std::make_unique<SqliteDatabase>(file);
    case FileKind::Jet: {
        const QString copy = importedCopyOf(file);
        if (fileKind(copy) != FileKind::SQLite)
            throw EngineError(errc::UnrecognizedFormat, u"Unrecognized database format '%1'."_s.arg(path));
        return std::make_unique<SqliteDatabase>(copy);
    }
    case FileKind::Unknown:
        break;
    }
    throw EngineError(errc::UnrecognizedFormat, u"Unrecognized database format '%1'."_s.arg(path));
}

} // namespace db
