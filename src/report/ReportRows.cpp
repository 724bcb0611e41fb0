#include "report/ReportRows.h"

#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

namespace report {

std::vector<JokeRow> ReadJokeRows(db::Recordset& rs, qint16 count) {
    std::vector<JokeRow> rows;
    if (count <= 0)
        return rows;
    rows.reserve(count);
    rs.MoveFirst();
    // int, not qint16: a counter that must reach 32767 and stop.
    for (int i = 1; i <= count && !rs.Eof(); ++i) {
        rows.push_back({db::AsText(rs.Field(u"titlos"_s)), db::AsText(rs.Field(u"category"_s)),
                        db::AsText(rs.Field(u"perigrafi"_s))});
        rs.MoveNext();
    }
    return rows;
}

} // namespace report
