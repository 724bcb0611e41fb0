// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/ReportRows.h"

#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

namespace report {

// A negative count is clamped to 0. A positive count moves to the first row and reads it at once,
// so missing fields raise db::EngineError here. An empty recordset sets the count to 0.
RecordsetJokes::RecordsetJokes(db::Recordset& rs, qint16 count) : m_rs(rs), m_count(std::max<int>(count, 0)) {
    if (m_count == 0)
        return;
    m_rs.MoveFirst();
    if (m_rs.Eof())
        m_count = 0;
    else
        read();
}

db::JokeRow RecordsetJokes::read() const {
    db::JokeRow row;
    row.titlos = db::AsText(m_rs.Field(u"titlos"_s));
    row.category = db::AsText(m_rs.Field(u"category"_s));
    row.perigrafi = db::AsText(m_rs.Field(u"perigrafi"_s));
    return row;
}

std::optional<db::JokeRow> RecordsetJokes::row(int index) {
    if (index < 0 || index >= m_count || m_failed)
        return std::nullopt;
    try {
        // The cursor only moves forward, so an earlier index restarts from the first row.
        if (index < m_at) {
            m_rs.MoveFirst();
            m_at = 0;
        }
        for (; m_at < index && !m_rs.Eof(); ++m_at)
            m_rs.MoveNext();
        // For example, with a count of 10 but 7 rows, asking for index 8 reaches Eof at m_at 7, so
        // the count becomes 7.
        if (m_rs.Eof()) {
            // Fewer rows than counted: the report ends with the last one.
            m_count = m_at;
            return std::nullopt;
        }
        return read();
    } catch (const db::EngineError& e) {
        m_failed = true;
        m_failureNumber = e.number();
        m_failureDescription = e.description();
        return std::nullopt;
    }
}

} // namespace report
