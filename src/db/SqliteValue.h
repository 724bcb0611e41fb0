// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QVariant>

struct sqlite3_stmt;

namespace db {

// Whether a declared column type holds yes/no values.
bool isYesNoType(const char* declaredType);

// The value of a result column as the recordsets give it: Null, yes/no, a whole number, a real
// number, text, or bytes.
QVariant sqliteValue(sqlite3_stmt* stmt, int index, bool yesNo);

// The same for a value kept apart from its statement: its SQLite type (SQLITE_NULL ...), the number
// for an INTEGER or FLOAT, the bytes for TEXT (UTF-8) or a BLOB.
QVariant sqliteValue(int type, qint64 integer, double real, const char* bytes, qsizetype size, bool yesNo);

} // namespace db
