// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/SqliteValue.h"

#include <QByteArray>
#include <QString>

#include <climits>

#include <sqlite3.h>

namespace db {

// The declared type is upper-cased and compared whole, so "bit" and "YesNo" match but "BIT(1)"
// does not; a null declared type (as for an expression column) becomes an empty array and gives
// false.
bool isYesNoType(const char* declaredType) {
    const QByteArray type = declaredType ? QByteArray(declaredType).toUpper() : QByteArray();
    return type == "BOOLEAN" || type == "YESNO" || type == "BIT";
}

QVariant sqliteValue(int type, qint64 integer, double real, const char* bytes, qsizetype size, bool yesNo) {
    switch (type) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        // Any nonzero integer reads as true under yes/no, so -1 and 1 both give true.
        if (yesNo)
            return QVariant(integer != 0);
        // A value that fits in int stays an int (5 gives int 5); one outside that range, such as
        // 3000000000, becomes qlonglong.
        if (integer >= INT_MIN && integer <= INT_MAX)
            return QVariant(int(integer));
        return QVariant(qlonglong(integer));
    case SQLITE_FLOAT:
        return QVariant(real);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(bytes, size));
    default:
        // BLOB and any other type code become a byte copy of size bytes.
        return QVariant(QByteArray(bytes, size));
    }
}

QVariant sqliteValue(sqlite3_stmt* h, int index, bool yesNo) {
    // The type is read before any value accessor, while it still names the stored type rather than
    // a converted one.
    switch (const int type = sqlite3_column_type(h, index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return sqliteValue(type, sqlite3_column_int64(h, index), 0, nullptr, 0, yesNo);
    case SQLITE_FLOAT:
        return sqliteValue(type, 0, sqlite3_column_double(h, index), nullptr, 0, yesNo);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, index));
        // sqlite3_column_bytes is called after sqlite3_column_text, so the size is that of the
        // UTF-8 text just fetched.
        return sqliteValue(type, 0, 0, text, sqlite3_column_bytes(h, index), yesNo);
    }
    default: {
        // A zero-length BLOB can come back as a null pointer with size 0, which gives an empty
        // byte array.
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(h, index));
        return sqliteValue(type, 0, 0, blob, sqlite3_column_bytes(h, index), yesNo);
    }
    }
}

} // namespace db
