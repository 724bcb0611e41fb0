// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ReportJokes.h"

#include "db/Engine.h"
#include "report/ReportRows.h"

using namespace Qt::Literals::StringLiterals;

namespace app {
namespace {

// The rows of the recordset, walked to its end; the report's pages are numbered in 16 bits.
qint16 countRows(db::Recordset& records) {
    // The count is kept in 64 bits and checked before it grows past 32767, so the qint16 cast
    // below is always in range: 32767 rows return 32767, and reaching a 32768th row throws
    // OverflowError instead.
    qint64 count = 0;
    while (!records.Eof()) {
        if (++count > 32767)
            throw db::OverflowError(u"more than 32767 rows"_s);
        records.MoveNext();
    }
    return qint16(count);
}

} // namespace

ReportJokes::ReportJokes() = default;
ReportJokes::ReportJokes(ReportJokes&&) noexcept = default;
ReportJokes& ReportJokes::operator=(ReportJokes&&) noexcept = default;
ReportJokes::~ReportJokes() = default;

// Each pointer is checked before it is closed, so close() works on a half-opened value and a
// second call does nothing. The jokes go first because they read from records, which read from
// database.
void ReportJokes::close() {
    jokes.reset();
    if (records) {
        records->Close();
        records.reset();
    }
    if (database) {
        database->Close();
        database.reset();
    }
}

ReportOpenError::ReportOpenError(int number, QString message, QString description)
    : m_number(number), m_message(std::move(message)), m_description(std::move(description)),
      m_what(m_message.toStdString()) {}

// Each engine failure becomes a ReportOpenError. A failed open adds dbPath to the description, and
// a failed read adds the statement. If a throw leaves opened half built, its members are destroyed
// in reverse order of declaration: jokes, then records, then database.
ReportJokes openReportJokes(const QString& dbPath, const QString& statement) {
    ReportJokes opened;
    try {
        opened.database = db::Database::Open(dbPath);
    } catch (const db::EngineError& e) {
        throw ReportOpenError(e.number(), u"Η βάση δεδομένων των ανεκδότων δεν άνοιξε για την εκτύπωση"_s,
                              e.description() + u"\r\n"_s + dbPath);
    }
    try {
        opened.records = opened.database->OpenRecordset(statement);
        // countRows leaves the recordset at Eof, and the RecordsetJokes is then built on that same
        // recordset with the count.
        const qint16 count = countRows(*opened.records);
        // The jokes start again from the first row: the same run, walked once more.
        opened.jokes = std::make_unique<report::RecordsetJokes>(*opened.records, count);
    } catch (const db::OverflowError& e) {
        // This clause comes before the EngineError one, so a report over 32767 rows gets its own
        // message.
        throw ReportOpenError(e.number(),
                              u"Τα ανέκδοτα είναι περισσότερα από 32767 και δεν χωρούν σε μία εκτύπωση"_s,
                              e.description() + u"\r\n"_s + statement);
    } catch (const db::EngineError& e) {
        throw ReportOpenError(e.number(),
                              u"Τα ανέκδοτα για την εκτύπωση δεν διαβάστηκαν από τη βάση δεδομένων"_s,
                              e.description() + u"\r\n"_s + statement);
    }
    return opened;
}

} // namespace app
