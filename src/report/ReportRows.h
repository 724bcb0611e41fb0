#pragma once

#include "report/JokeRow.h"

#include <QtGlobal>

#include <vector>

namespace db {
class Recordset;
}

namespace report {

// Walks an open recordset from its first row, count rows at most (the count comes from a separate
// counting query), and returns the rows as the report prints them. A count of 0 or less leaves the
// recordset where it is. Raises db::EngineError when the rows lack one of the joke fields.
std::vector<JokeRow> ReadJokeRows(db::Recordset& rs, qint16 count);

} // namespace report
