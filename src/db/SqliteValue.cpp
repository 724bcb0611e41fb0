#include "db/SqliteValue.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <climits>

namespace db {

bool isYesNoType(const char* declaredType) {
    const QByteArray type = declaredType ? QByteArray(declaredType).toUpper() : QByteArray();
    return type == "BOOLEAN" || type == "YESNO" || type == "BIT";
}

QVariant sqliteValue(sqlite3_stmt* h, int index, bool yesNo) {
    switch (sqlite3_column_type(h, index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(h, index);
        if (yesNo)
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

} // namespace db
