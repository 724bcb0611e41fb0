// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/JokeIndex.h"

#include "db/Engine.h"
#include "db/GreekFold.h"
#include "db/JetDialect.h"
#include "db/JetLike.h"
#include "db/SqliteConnection.h"
#include "db/SqliteGuard.h"
#include "db/SqliteValue.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <functional>
#include <limits>
#include <mutex>
#include <numeric>
#include <string_view>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

// Results kept for the words typed last: Backspace and retyping find them again.
constexpr size_t kRecentResults = 8;

// The most the index, and apart from it the folded texts, may hold. The largest collection the
// 16-bit counters allow (32,766 jokes of about 600 Greek characters) takes about 10 MB of index and
// 40 MB of folded text; a collection that needs many times that is refused rather than allowed to
// exhaust the machine's memory.
constexpr size_t kMemoryBudget = size_t(256) << 20;

// How the index's reading of the table is named in its errors.
const QString kScanText = u"SELECT * FROM tblMain"_s;

[[noreturn]] void overBudget(const QByteArray& path) {
    throw EngineError(errc::ResourceExceeded,
                      u"System resource exceeded. (The jokes of '%1' need more than %2 MB of memory.)"_s
                          .arg(QFile::decodeName(path))
                          .arg(kMemoryBudget >> 20));
}

// The index reads and folds under the same deadline as one statement: the engine's part is stopped
// by the guard, the part between rows by the clock.
class Deadline {
public:
    explicit Deadline(SqliteGuard& guard)
        : m_guard(guard), m_end(std::chrono::steady_clock::now() + statementTimeout()) {
        m_guard.arm(statementTimeout());
    }
    ~Deadline() { m_guard.disarm(); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
    void check() const {
        if (std::chrono::steady_clock::now() >= m_end)
            raiseQueryTimeout(kScanText);
    }

private:
    SqliteGuard& m_guard;
    std::chrono::steady_clock::time_point m_end;
};

constexpr qint64 kFirstRowid = std::numeric_limits<qint64>::min();

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

Statement prepare(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    return Statement(stmt, sqlite3_finalize);
}

QByteArray quoted(const QByteArray& name) {
    QByteArray q = name;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// SQLite's affinity rule: a declared type naming CHAR, CLOB or TEXT (and not INT) compares as text.
bool textAffinity(const char* declared) {
    const QByteArray type = declared ? QByteArray(declared).toUpper() : QByteArray();
    return !type.contains("INT") && (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"));
}

qint64 nanoseconds(const struct timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Whether the column's values are compared byte by byte (its declared collation is BINARY), which
// is how DISTINCT tells them apart.
bool comparesBytes(sqlite3* db, const QByteArray& column) {
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(db, "main", "tblMain", column.constData(), nullptr, &collation, nullptr,
                                      nullptr, nullptr) != SQLITE_OK)
        return false;
    return collation && qstricmp(collation, "BINARY") == 0;
}

std::u32string foldedUtf8(const QByteArray& utf8) {
    std::u32string out;
    fold::appendFolded(reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), out);
    return out;
}

} // namespace

std::optional<FileIdentity> identityOf(const QString& file) {
    FileIdentity id;
    id.path = QFile::encodeName(file);
    struct stat st = {};
    if (::stat(id.path.constData(), &st) != 0)
        return std::nullopt;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modifiedNs = nanoseconds(st.st_mtim);
    id.changedNs = nanoseconds(st.st_ctim);
    const QByteArray wal = id.path + "-wal";
    if (::stat(wal.constData(), &st) == 0) {
        id.walSize = qint64(st.st_size);
        id.walModifiedNs = nanoseconds(st.st_mtim);
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = f.read(32);
    if (head.size() < 32)
        return std::nullopt;
    id.walMode = head.at(18) == 2 || head.at(19) == 2; // the file format's read and write versions
    id.header = head.mid(24, 8);
    return id;
}

bool stillIs(const FileIdentity& identity) {
    struct stat st = {};
    if (::stat(identity.path.constData(), &st) != 0 || quint64(st.st_dev) != identity.device ||
        quint64(st.st_ino) != identity.inode || qint64(st.st_size) != identity.size ||
        nanoseconds(st.st_mtim) != identity.modifiedNs || nanoseconds(st.st_ctim) != identity.changedNs)
        return false;
    if (!identity.walMode)
        return true; // a -wal file is written only once the header says WAL mode
    const QByteArray wal = identity.path + "-wal";
    if (::stat(wal.constData(), &st) != 0)
        return identity.walSize < 0;
    return qint64(st.st_size) == identity.walSize && nanoseconds(st.st_mtim) == identity.walModifiedNs;
}

namespace {
// The one index kept, for the file state last read. The index is read outside the lock: the entry
// holds its future, which a listing asked for meanwhile waits on (it never reads the file twice).
struct Kept {
    FileIdentity identity;
    std::shared_future<std::shared_ptr<JokeIndex>> index; // nullptr: this file state needs the plain scan
    quint64 reading = 0;                                  // tells one reading from another
};
std::optional<Kept> keptIndex; // guarded by keptLock
quint64 readings = 0;          // guarded by keptLock
std::mutex keptLock;

std::optional<Kept> keptFor(const QByteArray& path) {
    const std::lock_guard<std::mutex> hold(keptLock);
    if (!keptIndex || keptIndex->identity.path != path)
        return std::nullopt;
    return keptIndex;
}
} // namespace

std::shared_ptr<JokeIndex> JokeIndex::kept(const QString& file, bool wait) {
    const std::optional<Kept> entry = keptFor(QFile::encodeName(file));
    if (!entry || !stillIs(entry->identity))
        return nullptr;
    if (!wait && entry->index.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return entry->index.get();
}

std::shared_ptr<JokeIndex> JokeIndex::of(SqliteConnection& connection) {
    const std::optional<FileIdentity> identity = identityOf(connection.path());
    if (!identity)
        return nullptr;
    std::promise<std::shared_ptr<JokeIndex>> reading;
    quint64 mine = 0;
    for (;;) {
        Kept other;
        {
            const std::lock_guard<std::mutex> hold(keptLock);
            if (!keptIndex || keptIndex->identity != *identity) {
                // The index of another file state goes before this one is read.
                mine = ++readings;
                keptIndex = Kept{*identity, reading.get_future().share(), mine};
                break;
            }
            other = *keptIndex;
        }
        std::shared_ptr<JokeIndex> index = other.index.get();
        // Read, or refused for good for this state; a reading stopped or overtaken is done again here.
        const std::lock_guard<std::mutex> hold(keptLock);
        if (index || (keptIndex && keptIndex->reading == other.reading))
            return index;
    }
    return readKept(connection, *identity, reading, mine);
}

std::shared_ptr<JokeIndex> JokeIndex::readKept(SqliteConnection& connection, const FileIdentity& identity,
                                               std::promise<std::shared_ptr<JokeIndex>>& reading,
                                               quint64 mine) {
    const auto forget = [mine] {
        const std::lock_guard<std::mutex> hold(keptLock);
        if (keptIndex && keptIndex->reading == mine)
            keptIndex.reset();
    };
    std::shared_ptr<JokeIndex> index(new JokeIndex);
    index->m_file = identity.path;
    try {
        if (!index->build(connection, identity))
            index.reset();
    } catch (const EngineError&) {
        // Reported once, here; this file state is then read by the plain scan, under its own deadline.
        reading.set_value(nullptr);
        throw;
    } catch (...) {
        forget();
        reading.set_value(nullptr);
        throw;
    }
    // A file changed while it was read is read again by the next statement, and so is one whose
    // reading was stopped.
    if (identityOf(connection.path()) != identity || SqliteGuard::threadStopped()) {
        forget();
        reading.set_value(nullptr);
        return nullptr;
    }
    reading.set_value(index);
    return index;
}

bool JokeIndex::build(SqliteConnection& connection, const FileIdentity& identity) {
    sqlite3* db = connection.handle();
    // Read in the table's order, from a row on: a row that cannot be read is stepped over.
    const Statement scan = prepare(db, "SELECT _rowid_, * FROM \"tblMain\" WHERE _rowid_ >= ?1");
    if (!scan)
        return false;
    Reading reading;
    if (!readColumns(scan.get(), reading))
        return false;
    connection.pendingErrorNumber = 0;
    const Deadline deadline(connection.guard());
    reserveRows(connection, identity);
    if (!readRows(connection, scan.get(), identity, reading, [&deadline] { deadline.check(); }))
        return false;
    m_texts = std::async(std::launch::deferred, foldTexts, identity, m_columns[size_t(m_textColumn)],
                         m_rowids, reading.textBytes)
                  .share();
    if (m_titleColumn >= 0)
        m_titles = std::async(std::launch::deferred, [this] { return foldTitles(); }).share();
    auto all = std::make_shared<std::vector<int>>(size_t(m_rows));
    std::iota(all->begin(), all->end(), 0);
    m_all = std::move(all);
    // The Greek order of the categories, as the engine sorts them. The column compares bytes, so the
    // distinct values are the different byte strings, and the Greek collation orders every two of
    // them (it is a total order).
    if (reading.categoriesText && comparesBytes(db, m_columns[size_t(m_categoryColumn)]) && hasGreekOrder())
        rankCategories();
    return true;
}

bool JokeIndex::readColumns(sqlite3_stmt* scan, Reading& reading) {
    const int columns = sqlite3_column_count(scan) - 1;
    for (int j = 0; j < columns; ++j) {
        const QByteArray name = sqlite3_column_name(scan, j + 1);
        const QByteArray lower = name.toLower();
        if (lower == "rowid" || lower == "_rowid_" || lower == "oid")
            return false; // the row's key would be hidden behind the column
        if (lower == "perigrafi")
            m_textColumn = j;
        if (lower == "titlos")
            m_titleColumn = j;
        if (lower == "id")
            reading.idColumn = j;
        if (lower == "category") {
            m_categoryColumn = j;
            reading.categoriesText = textAffinity(sqlite3_column_decltype(scan, j + 1));
        }
        m_yesNo.push_back(isYesNoType(sqlite3_column_decltype(scan, j + 1)));
        m_columns.push_back(name);
    }
    m_whole.assign(size_t(columns), Whole{});
    return m_textColumn >= 0;
}

size_t JokeIndex::bytesPerRow() const {
    return sizeof(qint64) + m_columns.size() * sizeof(Cell) + 1;
}

void JokeIndex::reserveRows(SqliteConnection& connection, const FileIdentity& identity) {
    // Room for every row at once, from the count of rows the table holds (growing tables of thousands
    // of rows step by step would copy them and touch fresh memory at each step).
    const Statement count = prepare(connection.handle(), "SELECT count(*) FROM \"tblMain\"");
    if (!count)
        return;
    const int rc = sqlite3_step(count.get());
    if (rc != SQLITE_ROW)
        connection.raise(rc, kScanText);
    const auto rows = size_t(std::max<qint64>(sqlite3_column_int64(count.get(), 0), 0));
    if (rows > kMemoryBudget / bytesPerRow())
        overBudget(identity.path);
    m_rowids.reserve(rows);
    m_cells.reserve(rows * m_columns.size());
    m_textNull.reserve(rows);
}

bool JokeIndex::readRows(SqliteConnection& connection, sqlite3_stmt* scan, const FileIdentity& identity,
                         Reading& reading, const std::function<void()>& checkDeadline) {
    sqlite3_bind_int64(scan, 1, kFirstRowid);
    int rc;
    while ((rc = sqlite3_step(scan)) == SQLITE_ROW || rc == SQLITE_TOOBIG) {
        if (rc == SQLITE_TOOBIG) {
            // The row after the last one read holds a value over the engine's limit: it is left out
            // and named, and the reading goes on after it.
            if (!m_rowids.empty() && m_rowids.back() == std::numeric_limits<qint64>::max())
                return false;
            const qint64 from = m_rowids.empty() ? kFirstRowid : m_rowids.back() + 1;
            const std::optional<qint64> skipped = leaveOut(connection.handle(), from, reading.idColumn);
            if (!skipped)
                return false;
            if (*skipped == std::numeric_limits<qint64>::max())
                return true;
            sqlite3_reset(scan);
            sqlite3_bind_int64(scan, 1, *skipped + 1);
            continue;
        }
        checkDeadline();
        if (size_t(m_rows) >= kMemoryBudget / bytesPerRow())
            overBudget(identity.path);
        readRow(scan, identity, reading);
    }
    if (rc == SQLITE_INTERRUPT && connection.guard().expired())
        connection.raise(rc, kScanText);
    return rc == SQLITE_DONE;
}

void JokeIndex::readRow(sqlite3_stmt* scan, const FileIdentity& identity, Reading& reading) {
    m_rows++;
    m_rowids.push_back(sqlite3_column_int64(scan, 0));
    for (int j = 0; j < int(m_columns.size()); ++j) {
        Cell cell{SQLITE_NULL, 0, {0}};
        if (j != m_textColumn) {
            cell = readCell(scan, j, identity);
            if (j == m_categoryColumn && cell.type != SQLITE_NULL && cell.type != SQLITE_TEXT)
                reading.categoriesText = false;
        }
        if (cell.type != SQLITE_INTEGER)
            m_whole[size_t(j)].all = false;
        m_cells.push_back(cell);
    }
    const bool isNull = sqlite3_column_type(scan, m_textColumn + 1) == SQLITE_NULL;
    m_textNull.push_back(isNull);
    if (!isNull) {
        ++m_nonNullTexts;
        reading.textBytes += size_t(sqlite3_column_bytes(scan, m_textColumn + 1));
    }
}

JokeIndex::Cell JokeIndex::readCell(sqlite3_stmt* scan, int column, const FileIdentity& identity) {
    Cell cell{quint8(sqlite3_column_type(scan, column + 1)), 0, {0}};
    switch (cell.type) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER: {
        cell.integer = sqlite3_column_int64(scan, column + 1);
        FieldTable::IntegerRange& range = m_whole[size_t(column)].range;
        range.low = std::min(range.low, cell.integer);
        range.high = std::max(range.high, cell.integer);
        break;
    }
    case SQLITE_FLOAT:
        cell.real = sqlite3_column_double(scan, column + 1);
        break;
    default: {
        const auto* bytes = cell.type == SQLITE_TEXT
                                ? reinterpret_cast<const char*>(sqlite3_column_text(scan, column + 1))
                                : static_cast<const char*>(sqlite3_column_blob(scan, column + 1));
        cell.size = quint32(sqlite3_column_bytes(scan, column + 1));
        cell.at = m_bytes.size();
        if (m_rowids.capacity() * bytesPerRow() + m_bytes.size() + cell.size > kMemoryBudget)
            overBudget(identity.path);
        m_bytes.append(bytes ? bytes : "", cell.size);
    }
    }
    return cell;
}

std::optional<std::string_view> JokeIndex::categoryBytes(int position) const {
    const Cell& cell = m_cells[size_t(position) * m_columns.size() + size_t(m_categoryColumn)];
    if (cell.type == SQLITE_NULL)
        return std::nullopt;
    return std::string_view(m_bytes.data() + cell.at, cell.size);
}

void JokeIndex::rankCategories() {
    // Each distinct value by the first row that holds it; Null comes first. Rows of one category
    // keep their table order.
    std::unordered_map<std::string_view, int> firstRow;
    std::vector<std::string_view> distinct;
    int nullRow = -1;
    for (int p = 0; p < m_rows; ++p) {
        const std::optional<std::string_view> name = categoryBytes(p);
        if (!name) {
            if (nullRow < 0)
                nullRow = p;
        } else if (firstRow.emplace(*name, p).second) {
            distinct.push_back(*name);
        }
    }
    std::sort(distinct.begin(), distinct.end(),
              [](std::string_view a, std::string_view b) { return compareGreekOrder(a, b) < 0; });
    std::unordered_map<std::string_view, int> rankOf;
    if (nullRow >= 0) {
        m_distinct.push_back(value(nullRow, m_categoryColumn));
        m_distinctNull.push_back(true);
        m_distinctFolded.emplace_back();
    }
    for (std::string_view name : distinct) {
        rankOf.emplace(name, int(m_distinct.size()));
        m_distinct.push_back(value(firstRow.at(name), m_categoryColumn));
        m_distinctNull.push_back(false);
        m_distinctFolded.push_back(foldedUtf8(QByteArray::fromRawData(name.data(), qsizetype(name.size()))));
    }
    m_rank.resize(size_t(m_rows));
    for (int p = 0; p < m_rows; ++p) {
        const std::optional<std::string_view> name = categoryBytes(p);
        m_rank[size_t(p)] = name ? rankOf.at(*name) : 0; // Null ranks first
    }
    auto ordered = std::make_shared<std::vector<int>>(*m_all);
    std::stable_sort(ordered->begin(), ordered->end(),
                     [this](int a, int b) { return m_rank[size_t(a)] < m_rank[size_t(b)]; });
    m_allOrdered = std::move(ordered);
    m_categoriesRanked = true;
}

QVariant JokeIndex::value(int position, int column) const {
    const Cell& cell = m_cells[size_t(position) * m_columns.size() + size_t(column)];
    const bool numeric = cell.type == SQLITE_INTEGER || cell.type == SQLITE_FLOAT;
    return sqliteValue(cell.type, cell.type == SQLITE_INTEGER ? cell.integer : 0,
                       cell.type == SQLITE_FLOAT ? cell.real : 0,
                       numeric ? nullptr : m_bytes.data() + cell.at, cell.size, m_yesNo[size_t(column)]);
}

std::optional<FieldTable::IntegerRange> JokeIndex::integerRange(int column) const {
    if (column < 0 || size_t(column) >= m_whole.size() || !keeps(column) || m_yesNo[size_t(column)])
        return std::nullopt;
    const Whole& whole = m_whole[size_t(column)];
    if (!whole.all)
        return std::nullopt;
    return m_rows > 0 ? whole.range : FieldTable::IntegerRange{};
}

std::optional<qint64> JokeIndex::leaveOut(sqlite3* db, qint64 from, int idColumn) {
    const Statement next =
        prepare(db, "SELECT _rowid_ FROM \"tblMain\" WHERE _rowid_ >= ?1 ORDER BY _rowid_ LIMIT 1");
    if (!next)
        return std::nullopt;
    sqlite3_bind_int64(next.get(), 1, from);
    if (sqlite3_step(next.get()) != SQLITE_ROW)
        return std::nullopt;
    const qint64 rowid = sqlite3_column_int64(next.get(), 0);
    // Named by its id when that much of it reads, else by its place in the table.
    QString name = u"#%1"_s.arg(rowid);
    if (idColumn >= 0) {
        const Statement id = prepare(db, "SELECT " + quoted(m_columns[size_t(idColumn)]) +
                                             " FROM \"tblMain\" WHERE _rowid_ = ?1");
        if (id) {
            sqlite3_bind_int64(id.get(), 1, rowid);
            if (sqlite3_step(id.get()) == SQLITE_ROW && sqlite3_column_type(id.get(), 0) != SQLITE_NULL)
                name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(id.get(), 0)))
                           .trimmed();
        }
    }
    m_leftOut << name;
    m_leftOutLimit = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1);
    return rowid;
}

std::optional<EngineError> JokeIndex::leftOut() const {
    if (m_leftOut.isEmpty())
        return std::nullopt;
    const QString megabytes = QString::number(double(m_leftOutLimit) / (1024 * 1024), 'g', 3);
    if (m_leftOut.size() == 1)
        return EngineError(errc::EngineFailure,
                           u"Το ανέκδοτο με κωδικό %1 δεν μπορεί να διαβαστεί: ένα πεδίο του ξεπερνά "
                           u"το όριο των %2 MB. Λείπει από τη λίστα."_s.arg(m_leftOut.first(), megabytes));
    return EngineError(
        errc::EngineFailure,
        u"Τα ανέκδοτα με κωδικούς %1 δεν μπορούν να διαβαστούν: ένα πεδίο του καθενός "
        u"ξεπερνά το όριο των %2 MB. Λείπουν από τη λίστα."_s.arg(m_leftOut.join(u", "_s), megabytes));
}

std::shared_ptr<const JokeIndex::FoldedTexts> JokeIndex::foldTexts(const FileIdentity& identity,
                                                                   const QByteArray& textColumn,
                                                                   const std::vector<qint64>& rowids,
                                                                   size_t textBytes) {
    auto texts = std::make_shared<FoldedTexts>();
    // A connection of its own, read-only and guarded like every other.
    std::unique_ptr<SqliteConnection> connection;
    try {
        connection = std::make_unique<SqliteConnection>(QFile::decodeName(identity.path),
                                                        SqliteConnection::Mode::ReadOnly);
    } catch (const EngineError&) {
        return texts;
    }
    const Statement scan = prepare(connection->handle(), "SELECT _rowid_, " + quoted(textColumn) +
                                                             " FROM \"tblMain\" WHERE _rowid_ >= ?1");
    if (!scan)
        return texts;
    // Room for the texts at once: a character folds to one unit here and takes at least one byte
    // in the file, so the bytes the index read bound the units. A large buffer is mapped memory, of
    // which only the pages written become resident: the room left over costs address space only.
    // Growing or trimming a buffer of tens of megabytes instead would copy it, holding both at once.
    texts->units.reserve(std::min(textBytes, kMemoryBudget));
    texts->start.reserve(rowids.size() + 1);
    const Deadline deadline(connection->guard());
    if (!texts->readAll(*connection, scan.get(), rowids, identity, [&deadline] { deadline.check(); }))
        return texts;
    texts->end();
    std::u32string().swap(texts->scratch);
    // Read from the same state of the file as the rest of the index.
    texts->complete = identityOf(QFile::decodeName(identity.path)) == identity;
    return texts;
}

bool JokeIndex::FoldedTexts::readAll(SqliteConnection& connection, sqlite3_stmt* scan,
                                     const std::vector<qint64>& rowids, const FileIdentity& identity,
                                     const std::function<void()>& checkDeadline) {
    size_t position = 0;
    size_t resumedAt = std::numeric_limits<size_t>::max();
    sqlite3_bind_int64(scan, 1, kFirstRowid);
    int rc;
    while ((rc = sqlite3_step(scan)) == SQLITE_ROW || rc == SQLITE_TOOBIG) {
        if (rc == SQLITE_TOOBIG) {
            if (position == rowids.size())
                return true; // only rows the index left out remain
            if (resumedAt == position)
                return false;
            // A row the index left out: the reading goes on at the next row the index holds.
            resumedAt = position;
            sqlite3_reset(scan);
            sqlite3_bind_int64(scan, 1, rowids[position]);
            continue;
        }
        checkDeadline();
        // The rows must be the ones the index read, in the same order.
        if (position >= rowids.size() || sqlite3_column_int64(scan, 0) != rowids[position])
            return false;
        append(scan, int(position), identity);
        ++position;
    }
    if (rc == SQLITE_INTERRUPT && connection.guard().expired())
        connection.raise(rc, kScanText);
    return rc == SQLITE_DONE && position == rowids.size();
}

void JokeIndex::FoldedTexts::append(sqlite3_stmt* scan, int position, const FileIdentity& identity) {
    // The text as the LIKE function receives it, into a buffer reused from row to row.
    std::u32string& folded = scratch;
    folded.clear();
    if (sqlite3_column_type(scan, 1) != SQLITE_NULL)
        fold::appendFolded(sqlite3_column_text(scan, 1), sqlite3_column_bytes(scan, 1), folded);
    if (bytes() + folded.size() * (1 + sizeof(char32_t)) > kMemoryBudget)
        overBudget(identity.path);
    add(position, folded);
}

void JokeIndex::FoldedColumn::add(int position, std::u32string_view folded) {
    start.push_back(quint32(units.size()));
    if (code.appendCoded(folded, units))
        return;
    units.resize(start.back());
    wideUnits += folded.size();
    wide.emplace(position, folded);
}

const std::u32string* JokeIndex::FoldedColumn::wideAt(int position) const {
    if (wide.empty())
        return nullptr;
    const auto it = wide.find(position);
    return it == wide.end() ? nullptr : &it->second;
}

bool JokeIndex::FoldedColumn::matches(const JetPattern& pattern, int position) const {
    if (const std::u32string* value = wideAt(position))
        return pattern.matches(std::u32string_view(*value));
    return pattern.matches(codedAt(position));
}

size_t JokeIndex::FoldedColumn::innerPlace(const JetPattern& pattern, int position, size_t from) const {
    if (const std::u32string* value = wideAt(position))
        return pattern.innerPlace(std::u32string_view(*value), from);
    return pattern.innerPlace(codedAt(position), from);
}

bool JokeIndex::anyTitle() const {
    if (m_titleColumn < 0)
        return false;
    for (int p = 0; p < m_rows; ++p)
        if (m_cells[size_t(p) * m_columns.size() + size_t(m_titleColumn)].type != SQLITE_NULL)
            return true;
    return false;
}

std::shared_ptr<const JokeIndex::FoldedTitles> JokeIndex::foldTitles() const {
    auto titles = std::make_shared<FoldedTitles>();
    titles->start.reserve(size_t(m_rows) + 1);
    titles->null.reserve(size_t(m_rows));
    std::u32string folded;
    for (int p = 0; p < m_rows; ++p) {
        const Cell& cell = m_cells[size_t(p) * m_columns.size() + size_t(m_titleColumn)];
        titles->null.push_back(cell.type == SQLITE_NULL);
        folded.clear();
        if (cell.type == SQLITE_TEXT)
            fold::appendFolded(reinterpret_cast<const unsigned char*>(m_bytes.data() + cell.at),
                               int(cell.size), folded);
        else if (cell.type != SQLITE_NULL)
            return titles;
        titles->add(p, folded);
        // Titles as long as texts are no titles the index is made for; the scan answers.
        if (titles->bytes() > kMemoryBudget)
            return titles;
    }
    titles->end();
    titles->complete = true;
    return titles;
}

std::optional<std::shared_ptr<const std::vector<int>>> JokeIndex::rows(const Listing& query) {
    if (query.filter == Listing::Filter::NoJoke)
        return std::make_shared<const std::vector<int>>();
    const bool ordered = query.select != Listing::Select::Count && query.orderByCategory;
    if ((ordered || query.filter == Listing::Filter::CategoryIs ||
         query.select == Listing::Select::DistinctCategory) &&
        !m_categoriesRanked)
        return std::nullopt;
    if (query.select == Listing::Select::DistinctCategory) {
        auto places = std::make_shared<std::vector<int>>(m_distinct.size());
        std::iota(places->begin(), places->end(), 0);
        return places;
    }
    if (query.filter == Listing::Filter::TextLike || query.filter == Listing::Filter::TitleOrTextLike)
        return textRows(query.values.value(0), query.filter == Listing::Filter::TitleOrTextLike, ordered);
    const std::shared_ptr<const std::vector<int>> matches =
        query.filter == Listing::Filter::CategoryIs ? categoryIs(query.values) : m_all;
    return ordered ? orderedByCategory(*matches) : matches;
}

std::optional<std::shared_ptr<const std::vector<int>>> JokeIndex::textRows(const QString& pattern,
                                                                           bool titleToo, bool ordered) {
    const std::lock_guard<std::mutex> hold(m_recentLock);
    Result* entry = nullptr;
    const std::shared_ptr<const std::vector<int>> matches = textLike(pattern, titleToo, entry);
    if (!matches)
        return std::nullopt;
    if (!ordered)
        return matches;
    if (!entry)
        return orderedByCategory(*matches);
    if (!entry->ordered)
        entry->ordered = orderedByCategory(*matches);
    return entry->ordered;
}

std::shared_ptr<const std::vector<int>> JokeIndex::textLike(const QString& pattern, bool titleToo,
                                                            Result*& entry) {
    // Folded from the bytes the engine binds, as the LIKE function folds them.
    const std::u32string folded = foldedUtf8(pattern.toUtf8());
    std::optional<JetPattern> compiled;
    try {
        compiled.emplace(folded);
    } catch (const EngineError&) {
        // The scan compiles the pattern at the first title or text it compares.
        if (m_nonNullTexts > 0 || (titleToo && anyTitle()))
            throw;
        return std::make_shared<std::vector<int>>();
    }
    if ((entry = recent(folded, titleToo)))
        return entry->matches;
    const FoldedTexts& texts = *m_texts.get();
    if (!texts.complete)
        return nullptr;
    const FoldedTitles* titles = nullptr;
    if (titleToo) {
        if (!m_titles.valid() || !m_titles.get()->complete)
            return nullptr;
        titles = m_titles.get().get();
    }
    // A pattern that goes on from an earlier one ending in "*" matches only texts the earlier one
    // matched: only those are compared again, and a longer part is found no earlier than the part
    // it goes on from.
    const Result* earlier = narrowestEarlier(folded, titleToo);
    const std::vector<quint32>* resume =
        compiled->isInner() && earlier && earlier->compiled && compiled->extends(*earlier->compiled)
            ? &earlier->places
            : nullptr;
    Result result{folded, titleToo, nullptr, nullptr, std::nullopt, {}};
    result.matches =
        search(texts, titles, earlier ? *earlier->matches : *m_all, *compiled, resume, result.places);
    result.compiled = std::move(compiled);
    m_recent.push_front(std::move(result));
    if (m_recent.size() > kRecentResults)
        m_recent.pop_back();
    entry = &m_recent.front();
    return entry->matches;
}

JokeIndex::Result* JokeIndex::recent(const std::u32string& folded, bool titleToo) {
    for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
        if (it->pattern == folded && it->titleToo == titleToo) {
            m_recent.splice(m_recent.begin(), m_recent, it);
            return &m_recent.front();
        }
    }
    return nullptr;
}

const JokeIndex::Result* JokeIndex::narrowestEarlier(const std::u32string& folded, bool titleToo) const {
    const Result* earlier = nullptr;
    for (const Result& r : m_recent) {
        const size_t kept = r.pattern.size() - 1;
        if (r.titleToo == titleToo && !r.pattern.empty() && r.pattern.back() == U'*' &&
            folded.size() >= kept && folded.compare(0, kept, r.pattern, 0, kept) == 0 &&
            (!earlier || r.matches->size() < earlier->matches->size()))
            earlier = &r;
    }
    return earlier;
}

std::shared_ptr<std::vector<int>> JokeIndex::search(const FoldedTexts& texts, const FoldedTitles* titles,
                                                    const std::vector<int>& candidates,
                                                    const JetPattern& pattern,
                                                    const std::vector<quint32>* resume,
                                                    std::vector<quint32>& places) const {
    auto matches = std::make_shared<std::vector<int>>();
    const bool inner = pattern.isInner();
    // Where the texts of later candidates will be looked at is asked of memory while this one is
    // compared: most comparisons end early and at an unforeseeable place, which would otherwise
    // leave the processor waiting for each text in turn.
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (const size_t q = k + kAhead; q < candidates.size())
            __builtin_prefetch(texts.place(candidates[q]) + (resume ? (*resume)[q] : 0));
        const int p = candidates[k];
        if (titles && !titles->null[size_t(p)] && titles->matches(pattern, p)) {
            matches->push_back(p);
            if (inner)
                places.push_back(0); // nothing is known of the text: a longer part is looked for in all of it
            continue;
        }
        if (m_textNull[size_t(p)])
            continue;
        if (!inner) {
            if (texts.matches(pattern, p))
                matches->push_back(p);
            continue;
        }
        const size_t at = texts.innerPlace(pattern, p, resume ? (*resume)[k] : 0);
        if (at != std::u32string_view::npos) {
            matches->push_back(p);
            places.push_back(quint32(at));
        }
    }
    return matches;
}

std::shared_ptr<const std::vector<int>> JokeIndex::categoryIs(const QStringList& names) const {
    std::vector<bool> chosen(m_distinct.size(), false);
    for (const QString& name : names) {
        const std::u32string folded = foldedUtf8(name.toUtf8());
        for (size_t rank = 0; rank < m_distinct.size(); ++rank)
            if (!m_distinctNull[rank] && m_distinctFolded[rank] == folded)
                chosen[rank] = true;
    }
    auto matches = std::make_shared<std::vector<int>>();
    for (int p = 0; p < m_rows; ++p)
        if (chosen[size_t(m_rank[size_t(p)])])
            matches->push_back(p);
    return matches;
}

std::shared_ptr<const std::vector<int>> JokeIndex::orderedByCategory(const std::vector<int>& matches) const {
    if (matches.size() == size_t(m_rows))
        return m_allOrdered;
    std::vector<bool> in(size_t(m_rows), false);
    for (const int p : matches)
        in[size_t(p)] = true;
    auto ordered = std::make_shared<std::vector<int>>();
    ordered->reserve(matches.size());
    for (const int p : *m_allOrdered)
        if (in[size_t(p)])
            ordered->push_back(p);
    return ordered;
}

} // namespace db
