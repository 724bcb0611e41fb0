// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report/JokeSource.h"

#include <QString>
#include <QtGlobal>

namespace db {
class Recordset;
}

namespace report {

// The jokes of an open recordset (not owned), count rows at most (the count the caller took of its
// rows), read from the recordset only when asked for. Walking back to an earlier row
// starts again from the first one, which the in-memory index makes cheap.
class RecordsetJokes : public JokeSource {
public:
    // Reads the first row at once: raises db::EngineError when the rows lack one of the joke fields.
    // A count of 0 or less leaves the recordset where it is.
    RecordsetJokes(db::Recordset& rs, qint16 count);

    int size() const override { return m_count; }
    // A row that cannot be read ends the report there; failed() then tells why.
    std::optional<db::JokeRow> row(int index) override;

    bool failed() const { return m_failed; }
    int failureNumber() const { return m_failureNumber; }
    QString failureDescription() const { return m_failureDescription; }

private:
    db::JokeRow read() const;

    db::Recordset& m_rs;
    int m_count;
    int m_at = 0; // the recordset's current row
    bool m_failed = false;
    int m_failureNumber = 0;
    QString m_failureDescription;
};

} // namespace report
