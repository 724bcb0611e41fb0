// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <exception>
#include <memory>
#include <string>

namespace db {
class Database;
class Recordset;
} // namespace db

namespace report {
class RecordsetJokes;
}

namespace app {

// The jokes of a report, read from one run of its statement. The jokes read from records, which reads
// from database: release them in that order.
struct ReportJokes {
    ReportJokes();
    ReportJokes(ReportJokes&&) noexcept;
    ReportJokes& operator=(ReportJokes&&) noexcept;
    ~ReportJokes();

    // Releases the jokes, then closes the records and the database: nothing is held afterwards.
    void close();

    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Recordset> records;
    std::unique_ptr<report::RecordsetJokes> jokes;
};

// Why a report could not be opened, as the error window shows it: the engine's number, the message
// and the description (the engine's, then the path or the statement).
class ReportOpenError : public std::exception {
public:
    ReportOpenError(int number, QString message, QString description);
    int number() const { return m_number; }
    const QString& message() const { return m_message; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_message;
    QString m_description;
    std::string m_what;
};

// Opens the collection at dbPath, runs statement once and counts its rows on that same run (at most
// 32767 fit in a report), then reads the first joke. Raises ReportOpenError.
ReportJokes openReportJokes(const QString& dbPath, const QString& statement);

} // namespace app
