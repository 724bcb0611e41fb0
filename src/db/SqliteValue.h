#pragma once

#include <QVariant>

struct sqlite3_stmt;

namespace db {

// Whether a declared column type holds yes/no values.
bool isYesNoType(const char* declaredType);

// The value of a result column as the recordsets give it: Null, yes/no, a whole number, a real
// number, text, or bytes.
QVariant sqliteValue(sqlite3_stmt* stmt, int index, bool yesNo);

} // namespace db
