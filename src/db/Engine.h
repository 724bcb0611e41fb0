// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/Listing.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace db {

// A failure of the engine, carrying a number and a description as the callers show them.
class EngineError : public std::exception {
public:
    EngineError(int number, QString description);
    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

// A 16-bit result that does not fit (a count or a row number above 32767).
class OverflowError : public EngineError {
public:
    explicit OverflowError(const QString& what);
};

// Error numbers, as the engine the program was written for numbered them.
namespace errc {
inline constexpr int Overflow = 6;
inline constexpr int InvalidCall = 5;
inline constexpr int InvalidPattern = 93;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int TypeMismatch = 13;
inline constexpr int SyntaxError = 3075;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int FileNotFound = 3024;
inline constexpr int CannotOpen = 3049;
inline constexpr int TooFewParameters = 3061;
inline constexpr int TableNotFound = 3078;
inline constexpr int ItemNotFound = 3265;
inline constexpr int UnrecognizedFormat = 3343;
inline constexpr int JetNotSupported = 3170;
inline constexpr int WriteFailed = 3027;
inline constexpr int EngineFailure = 3000;
inline constexpr int UndefinedFunction = 3085;
inline constexpr int NoReadPermission = 3112;
inline constexpr int QueryTimeout = 3234;
inline constexpr int ResourceExceeded = 3035;
inline constexpr int FileInUse = 3045;
inline constexpr int DiskOrNetwork = 3043;
} // namespace errc

// Some fields of a run of rows, read at once. Values as Recordset::Field gives them; they stay
// valid after the recordset and its database are closed. Cheap to share.
class FieldTable {
public:
    virtual ~FieldTable() = default;
    virtual int rowCount() const = 0;
    virtual int fieldCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;

    // Bounds of a field whose every value is known to be a whole number (never Null, text or a
    // yes/no); nullopt when that is not known, and every value must be looked at.
    struct IntegerRange {
        qint64 low = 0, high = 0;
    };
    virtual std::optional<IntegerRange> integerRange(int field) const {
        Q_UNUSED(field);
        return std::nullopt;
    }
};

// Rows of one statement. Read-only; positioned on the first row after opening.
class Recordset {
public:
    virtual ~Recordset() = default;
    virtual bool Eof() const = 0; // the recordset's EOF (the name EOF is taken by <cstdio>)
    virtual void MoveNext() = 0;
    virtual void MoveFirst() = 0;
    virtual int RecordCount() const = 0; // the full count of rows
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int index) const = 0;
    // The current row's value: text, number, yes/no or Null (an invalid-typed null QVariant).
    // An unknown field name or index raises EngineError.
    virtual QVariant Field(const QString& name) const = 0;
    virtual QVariant Field(int index) const = 0;
    // The named fields of the current row and of the rows after it, at most limit rows (all when
    // limit < 0); the recordset then stands on the row after the last one read. An unknown name
    // raises EngineError, as Field does.
    virtual std::shared_ptr<const FieldTable> ReadRows(const QStringList& names, int limit = -1);
    // The jokes of the collection that cannot be read (a value over the engine's limit) and are
    // left out of this listing, as one error that names them; nullopt when none is.
    virtual std::optional<EngineError> LeftOut() const { return std::nullopt; }
    virtual void Close() = 0;
};

// One connection to a collection, opened by path in the program's notation (resolved through the
// drive table). The reader opens every database read-only.
class Database {
public:
    virtual ~Database() = default;
    static std::unique_ptr<Database> Open(const QString& path);
    // A listing of the jokes of the collection at path, as Open takes it. While the collection's
    // index is kept in memory and the file is in the state it was read from, the listing costs one
    // stat of the file, and nothing is opened or read; otherwise the collection is opened (and
    // indexed) and the listing's statement runs. Raises EngineError.
    static std::unique_ptr<Recordset> OpenListing(const QString& path, const Listing& listing);
    // Whether every listing of the collection at path, the word search's included, is answered
    // from memory as the file is now (one stat of it; never waits for a reading under way).
    static bool ListingsReady(const QString& path);
    // Runs one statement in the Jet SQL dialect. Raises EngineError.
    virtual std::unique_ptr<Recordset> OpenRecordset(const QString& statement) = 0;
    virtual void Close() = 0;
};

// A statement is stopped with errc::QueryTimeout once it has spent this long in the engine, so a
// damaged or hostile collection can never keep the reader busy for ever. Time spent by the caller
// between rows does not count.
inline constexpr int kStatementTimeoutSeconds = 10;
void setStatementTimeout(std::chrono::milliseconds limit);
std::chrono::milliseconds statementTimeout();

// A value as a Jet text literal: double quotes around it, each double quote inside doubled.
// Every value typed by a reader or read from a database enters a statement through this one
// function, so it never changes what the statement does. LIKE wildcards in it stay wildcards.
QString SqlText(const QString& value);

// A field value with "" appended, as the callers read every value: Null reads as "".
QString AsText(const QVariant& value);

} // namespace db
