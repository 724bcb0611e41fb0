// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/jet/JetReader.h"

#include "db/jet/JetErrors.h"
#include "db/jet/JetHeader.h"
#include "db/jet/SqliteTarget.h"

#include <QDate>
#include <QSet>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include <iconv.h>

// libmdb's header needs glib's declarations first when read as C++.
#include <glib.h>
#include <mdbtools.h>

namespace db::jet {

namespace {

constexpr int kOffsetMask = 0x1fff;
constexpr quint32 kSystemObjectFlags = 0x80000002; // system or hidden catalog entries
constexpr int kCatalogPage = 2;                    // where MSysObjects is defined
constexpr quint32 kLongValueInline = 0x80000000;
constexpr quint32 kLongValueLengthMask = 0x00ffffff;
constexpr quint32 kLongValueSinglePage = 0x40000000;
constexpr quint32 kLongValueFlags = 0xff000000;

struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

class Reader {
public:
    Reader(const QString& source, int fallbackCodePage);
    QList<TableCount> copyTo(SqliteTarget& target);

private:
    struct UserTable {
        QString name;
        quint32 page = 0;
    };
    using RowSink = std::function<void(const QList<Cell>&)>;

    QList<UserTable> userTables();
    // Reads one table row by row; only the columns named in `wanted` when it is not empty.
    qint64 readTable(const QString& name, quint32 page, const QSet<QString>& wanted,
                     const std::function<void(const QList<TargetColumn>&)>& onColumns, const RowSink& onRow);
    Cell decode(MdbColumn* column, const MdbField& field, const QByteArray& bound, const QString& tableName);
    qint64 storedLongValueBytes(const uchar* field, int fieldSize, quint32 declared);
    void useCodePage(int fallbackCodePage);
    [[noreturn]] void damaged(const QString& why) const { throw corrupt(m_source, why); }

    QString m_source;
    JetHeader m_header;
    std::unique_ptr<MdbHandle, MdbCloser> m_mdb;
};

QString declaredType(int jetType) {
    switch (jetType) {
    case MDB_BOOL:
        return u"BOOLEAN"_s; // -1 for yes and 0 for no, as Jet gives them
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return u"INTEGER"_s;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return u"REAL"_s;
    case MDB_DATETIME:
        return u"DATETIME"_s; // ISO text
    case MDB_NUMERIC:
        return u"NUMERIC"_s;
    case MDB_BINARY:
    case MDB_OLE:
        return u"BLOB"_s;
    default:
        return u"TEXT"_s;
    }
}

// Types read from the bound text (converted by libmdb); the rest are read from the row's raw bytes.
bool readsBoundText(int jetType) {
    switch (jetType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_BINARY:
        return false;
    default:
        return true;
    }
}

int fixedSize(int jetType) {
    switch (jetType) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    default:
        return -1;
    }
}

Cell textCell(QByteArray bytes) {
    Cell cell;
    cell.kind = Cell::Text;
    cell.bytes = bytes.isNull() ? QByteArray("") : std::move(bytes);
    return cell;
}

Cell realCell(double value) {
    Cell cell;
    cell.kind = Cell::Real;
    cell.real = value;
    return cell;
}

Cell integerCell(qint64 value) {
    Cell cell;
    cell.kind = Cell::Integer;
    cell.integer = value;
    return cell;
}

// A Jet date: days since 1899-12-30 in the whole part (negative before it), the time of day in the
// fraction, counted forward from midnight on either side. Midnight alone gives the date alone.
Cell dateCell(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 3'000'000)
        return realCell(value);
    const double whole = std::trunc(value);
    qint64 seconds = std::llround(std::fabs(value - whole) * 86400.0);
    QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    if (seconds >= 86400) {
        date = date.addDays(1);
        seconds -= 86400;
    }
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return realCell(value);
    QString text = date.toString(u"yyyy-MM-dd"_s);
    if (seconds != 0)
        text += u" %1:%2:%3"_s.arg(seconds / 3600, 2, 10, QChar(u'0'))
                    .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                    .arg(seconds % 60, 2, 10, QChar(u'0'));
    return textCell(text.toUtf8());
}

// A single-precision value as the decimal it was typed as (3.14, not 3.1400001049...).
double singleAsDouble(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = value;
    std::from_chars(buffer, result.ptr, out);
    return out;
}

// The property records of a catalog entry: a signature, then blocks that each begin with their own
// length and type; a block of names (0x80) holds length-prefixed names, a block of values (0x00,
// 0x01) a header and records that again begin with their length. A length that does not fit, or a
// record of length zero, is what sends the library's catalog reader round for ever: a file holding
// one is damaged whatever else it holds.
bool soundPropertyBlock(const char* data, qsizetype size, quint16 type) {
    auto u16 = [&](qsizetype at) { return qsizetype(qFromLittleEndian<quint16>(data + at)); };
    if (type == 0x80) {
        for (qsizetype at = 0; at < size;) {
            if (size - at < 2 || u16(at) > size - at - 2)
                return false;
            at += 2 + u16(at);
        }
        return true;
    }
    if (type > 0x01)
        return true; // kinds the library skips
    // The values' own header: its length (4 bytes), then the length and text of a name.
    if (size < 6)
        return false;
    const quint32 header = qFromLittleEndian<quint32>(data);
    if (header < 6 || header > quint32(size))
        return false;
    constexpr qsizetype kValueHeader = 8; // length, flag, type, name index, value length
    for (qsizetype at = header; at < size;) {
        if (size - at < kValueHeader)
            return false;
        const qsizetype length = u16(at);
        if (length < kValueHeader || length > size - at || kValueHeader + u16(at + 6) > length)
            return false;
        at += length;
    }
    return true;
}

bool soundProperties(const Cell& properties) {
    if (properties.kind == Cell::Null || properties.bytes.isEmpty())
        return true;
    const QByteArray& bytes = properties.bytes;
    if (!bytes.startsWith(QByteArray("KKD\0", 4)) && !bytes.startsWith(QByteArray("MR2\0", 4)))
        return false;
    constexpr qsizetype kBlockHeader = 6; // length (4 bytes) and type (2 bytes)
    for (qsizetype at = 4; at < bytes.size();) {
        if (bytes.size() - at < kBlockHeader)
            return false;
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at);
        if (length < kBlockHeader || length > quint32(bytes.size() - at))
            return false;
        const quint16 type = qFromLittleEndian<quint16>(bytes.constData() + at + 4);
        if (!soundPropertyBlock(bytes.constData() + at + kBlockHeader, length - kBlockHeader, type))
            return false;
        at += length;
    }
    return true;
}

Reader::Reader(const QString& source, int fallbackCodePage) : m_source(source) {
    m_header = checkJetFile(source);
    // The library reads these from the environment; this program decides them itself.
    unsetenv("MDBICONV");
    unsetenv("MDB_JET3_CHARSET");
    unsetenv("MDBOPTS");
    m_mdb.reset(mdb_open(source.toLocal8Bit().constData(), MDB_NOFLAGS));
    if (!m_mdb)
        damaged(u"the Jet library cannot open it"_s);
    if (m_mdb->fmt->pg_size != m_header.pageSize)
        damaged(u"its page size does not match its version"_s);
    mdb_set_bind_size(m_mdb.get(), kBindSize);
    if (IS_JET3(m_mdb.get()))
        useCodePage(fallbackCodePage);
}

void Reader::useCodePage(int fallbackCodePage) {
    // 1252 is what Access wrote on most machines whatever the text's language, so it says nothing.
    int codePage = m_mdb->f->code_page;
    if (codePage == 0 || codePage == 1252)
        codePage = fallbackCodePage;
    const QByteArray name = "CP" + QByteArray::number(codePage);
    iconv_t probe = iconv_open("UTF-8", name.constData());
    if (probe == iconv_t(-1)) // NOLINT(performance-no-int-to-ptr): iconv_open's own failure value
        codePage = fallbackCodePage;
    else
        iconv_close(probe);
    m_mdb->f->code_page = guint16(codePage);
    mdb_iconv_close(m_mdb.get());
    mdb_iconv_init(m_mdb.get());
}

QList<Reader::UserTable> Reader::userTables() {
    // The catalog is read here rather than by mdb_read_catalog, which loops without end on damaged
    // property records; only the four columns that name the tables are decoded.
    QList<UserTable> tables;
    const QSet<QString> wanted{u"Id"_s, u"Name"_s, u"Type"_s, u"Flags"_s, u"LvProp"_s};
    QList<int> at; // positions of the wanted columns
    readTable(
        u"MSysObjects"_s, kCatalogPage, wanted,
        [&](const QList<TargetColumn>& columns) {
            for (const QString& name : {u"Id"_s, u"Name"_s, u"Type"_s, u"Flags"_s, u"LvProp"_s}) {
                const auto found = std::find_if(columns.begin(), columns.end(),
                                                [&](const TargetColumn& c) { return c.name == name; });
                if (found == columns.end())
                    damaged(u"its catalog has no column %1"_s.arg(name));
                at << int(found - columns.begin());
            }
        },
        [&](const QList<Cell>& row) {
            const Cell& id = row[at[0]];
            const Cell& name = row[at[1]];
            const Cell& type = row[at[2]];
            const Cell& flags = row[at[3]];
            if (!soundProperties(row[at[4]]))
                damaged(u"its catalog holds damaged property records"_s);
            if (type.kind != Cell::Integer || (type.integer & 0x7f) != MDB_TABLE)
                return;
            if (flags.kind == Cell::Integer && (quint32(flags.integer) & kSystemObjectFlags))
                return;
            if (id.kind != Cell::Integer || name.kind != Cell::Text || name.bytes.isEmpty())
                damaged(u"its catalog holds a table without a name or place"_s);
            const quint32 page = quint32(id.integer) & 0x00ffffff;
            if (page < 1 || page >= m_header.pageCount())
                damaged(u"its catalog places table %1 outside the file"_s.arg(QString::fromUtf8(name.bytes)));
            tables << UserTable{QString::fromUtf8(name.bytes), page};
        });
    return tables;
}

qint64 Reader::readTable(const QString& name, quint32 page, const QSet<QString>& wanted,
                         const std::function<void(const QList<TargetColumn>&)>& onColumns,
                         const RowSink& onRow) {
    MdbHandle* mdb = m_mdb.get();
    MdbCatalogEntry entry{};
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = page;
    qstrncpy(entry.object_name, name.toUtf8().constData(), sizeof entry.object_name);

    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(&entry));
    if (!table)
        damaged(u"the definition of table %1 cannot be read"_s.arg(name));
    if (!mdb_read_columns(table.get()) || table->columns->len != table->num_cols || table->num_cols == 0)
        damaged(u"the columns of table %1 cannot be read"_s.arg(name));
    // Fetching rows through a missing page map crashes the library.
    if (!table->usage_map || table->map_sz == 0)
        damaged(u"table %1 has no page map"_s.arg(name));

    const int count = int(table->num_cols);
    QList<TargetColumn> columns;
    std::vector<QByteArray> bound(count);
    std::vector<int> boundLength(count, 0);
    std::vector<bool> read(count, true);
    for (int i = 0; i < count; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        const QString columnName = QString::fromUtf8(column->name);
        columns << TargetColumn{columnName, declaredType(column->col_type)};
        read[i] = wanted.isEmpty() || wanted.contains(columnName);
        if (read[i] && readsBoundText(column->col_type)) {
            // Every bound buffer must be as large as the bind size the library writes up to.
            bound[i] = QByteArray(kBindSize, Qt::Uninitialized);
            mdb_bind_column(table.get(), i + 1, bound[i].data(), &boundLength[i]);
        }
    }
    onColumns(columns);

    std::vector<MdbField> fields(count);
    QList<Cell> row(count);
    qint64 rows = 0;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        int start = 0;
        size_t length = 0;
        if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &length) != 0)
            damaged(u"a row of table %1 cannot be found again"_s.arg(name));
        if (mdb_crack_row(table.get(), start & kOffsetMask, length, fields.data()) < 0)
            damaged(u"a row of table %1 cannot be read"_s.arg(name));
        for (int i = 0; i < count; ++i) {
            const MdbField& field = fields[i];
            if (field.colnum < 0 || field.colnum >= count)
                damaged(u"a row of table %1 names a column it does not have"_s.arg(name));
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, field.colnum));
            row[field.colnum] =
                read[field.colnum] ? decode(column, field, bound[field.colnum], name) : Cell{};
        }
        onRow(row);
        ++rows;
    }
    // A file cut short reads "successfully" with rows missing: the definition knows how many there
    // are at least (rows added by tools that do not keep the count make it too low, never too high).
    if (rows < qint64(table->num_rows))
        damaged(
            u"table %1 should hold %2 rows but %3 could be read"_s.arg(name).arg(table->num_rows).arg(rows));
    return rows;
}

Cell Reader::decode(MdbColumn* column, const MdbField& field, const QByteArray& bound,
                    const QString& tableName) {
    MdbHandle* mdb = m_mdb.get();
    const int type = column->col_type;
    if (type == MDB_BOOL)
        return integerCell(field.is_null ? 0 : -1); // the value is the null bit itself; never Null
    if (field.is_null)
        return Cell{};

    const int pageSize = m_header.pageSize;
    if (field.start < 0 || field.siz < 0 || field.start + field.siz > pageSize)
        damaged(u"a value of %1.%2 lies outside its page"_s.arg(tableName, QString::fromUtf8(column->name)));
    const int expected = fixedSize(type);
    if (expected > 0 && field.siz != expected)
        damaged(u"a value of %1.%2 has the wrong size"_s.arg(tableName, QString::fromUtf8(column->name)));
    const uchar* raw = mdb->pg_buf + field.start;

    switch (type) {
    case MDB_BYTE:
        return integerCell(raw[0]);
    case MDB_INT:
        return integerCell(qFromLittleEndian<qint16>(raw));
    case MDB_LONGINT:
        return integerCell(qFromLittleEndian<qint32>(raw));
    case MDB_MONEY:
        return realCell(double(qFromLittleEndian<qint64>(raw)) / 10000.0);
    case MDB_FLOAT:
        return realCell(singleAsDouble(qFromLittleEndian<float>(raw)));
    case MDB_DOUBLE:
        return realCell(qFromLittleEndian<double>(raw));
    case MDB_DATETIME:
        return dateCell(qFromLittleEndian<double>(raw));
    case MDB_BINARY: {
        Cell cell;
        cell.kind = Cell::Blob;
        cell.bytes = QByteArray(reinterpret_cast<const char*>(raw), field.siz);
        return cell;
    }
    default:
        break;
    }

    const QString where = tableName + u'.' + QString::fromUtf8(column->name);
    const bool longValue = type == MDB_MEMO || type == MDB_OLE;
    quint32 declaredLength = 0;
    if (longValue && field.siz < MDB_MEMO_OVERHEAD) {
        // No room for a long-value header: the empty memo (or a remnant of a column whose type was
        // changed in place, which the library reads as empty too).
        Cell cell = textCell(QByteArray(""));
        cell.kind = type == MDB_OLE ? Cell::Blob : Cell::Text;
        return cell;
    }
    if (longValue) {
        const quint32 header = qFromLittleEndian<quint32>(raw);
        declaredLength = header & kLongValueLengthMask;
        if (!(header & kLongValueInline)) {
            const quint32 lvalPage = qFromLittleEndian<quint32>(raw + 4) >> 8;
            if (declaredLength > 0 && (lvalPage == 0 || lvalPage >= m_header.pageCount()))
                damaged(u"a long value of %1 points outside the file"_s.arg(where));
        }
    }

    if (type == MDB_OLE) {
        size_t size = 0;
        void* data = mdb_ole_read_full(mdb, column, &size);
        Cell cell;
        cell.kind = Cell::Blob;
        cell.bytes = QByteArray(static_cast<const char*>(data), qsizetype(size));
        free(data);
        if (size != declaredLength)
            damaged(u"a binary value of %1 could not be read in full"_s.arg(where));
        return cell;
    }

    const qsizetype length = qstrnlen(bound.constData(), bound.size());
    if (length >= kBindSize - 1)
        damaged(u"a text of %1 is longer than the importer reads (%2 bytes)"_s.arg(where).arg(kBindSize));
    // The library answers "" when it cannot follow a memo's pages, and the part it could follow when
    // the chain is cut short: what the pages hold must be what the header declares.
    if (type == MDB_MEMO && declaredLength > 0 &&
        (length == 0 || storedLongValueBytes(raw, field.siz, declaredLength) < qint64(declaredLength)))
        damaged(u"a memo of %1 could not be read in full"_s.arg(where));
    return textCell(QByteArray(bound.constData(), length));
}

// The bytes a long value's pages hold, following its chain no further than its declared length;
// -1 for a chain that comes back to a row it has passed (the library would read that row again and
// again up to the declared length). The current page stays as it is: the library reads long-value
// pages into its other page buffer.
qint64 Reader::storedLongValueBytes(const uchar* field, int fieldSize, quint32 declared) {
    MdbHandle* mdb = m_mdb.get();
    const quint32 header = qFromLittleEndian<quint32>(field);
    quint32 pageRow = qFromLittleEndian<quint32>(field + 4);
    if (header & kLongValueInline)
        return fieldSize - MDB_MEMO_OVERHEAD;
    void* buffer = nullptr;
    int start = 0;
    size_t length = 0;
    if (header & kLongValueSinglePage)
        return mdb_find_pg_row(mdb, int(pageRow), &buffer, &start, &length) == 0 ? qint64(length) : -1;
    if (header & kLongValueFlags)
        return -1;
    qint64 total = 0;
    QSet<quint32> passed;
    while (pageRow != 0 && total < qint64(declared)) {
        if (passed.contains(pageRow))
            return -1;
        passed.insert(pageRow);
        if (mdb_find_pg_row(mdb, int(pageRow), &buffer, &start, &length) != 0 || length < 4 || start < 0 ||
            qint64(start) + 4 > m_header.pageSize)
            break;
        total += qint64(length) - 4;
        pageRow = qFromLittleEndian<quint32>(static_cast<const uchar*>(buffer) + start);
    }
    return total;
}

QList<TableCount> Reader::copyTo(SqliteTarget& target) {
    QList<TableCount> counts;
    for (const UserTable& table : userTables()) {
        const qint64 rows = readTable(
            table.name, table.page, {},
            [&](const QList<TargetColumn>& columns) { target.createTable(table.name, columns); },
            [&](const QList<Cell>& row) { target.insert(row); });
        counts << TableCount{table.name, rows};
    }
    target.commit();
    return counts;
}

} // namespace

QList<TableCount> copyJetToSqlite(const QString& source, const QString& target, int fallbackCodePage) {
    Reader reader(source, fallbackCodePage);
    SqliteTarget sqlite(target);
    return reader.copyTo(sqlite);
}

} // namespace db::jet
