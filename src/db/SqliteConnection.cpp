// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/SqliteConnection.h"

#include "db/Engine.h"
#include "db/GreekFold.h"
#include "db/JetDialect.h"
#include "db/JetLike.h"
#include "db/MediumFailure.h"
#include "db/SqliteGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cstring>
#include <memory>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

// Lock waits end after this long with an error instead of hanging the window.
constexpr int kBusyTimeoutMs = 2000;

// One Greek collator for the program's life: every query opens a connection, and opening a
// collator each time would add to every keystroke of the word search. Collation only reads it.
UCollator* greekCollator() {
    // Opened on the first call and closed at program exit. If the open reports failure but still
    // returns an object, that object is closed, so the pointer is non-null only for a usable
    // collator.
    static const std::unique_ptr<UCollator, void (*)(UCollator*)> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("el", &status);
        if (U_FAILURE(status) && opened) {
            ucol_close(opened);
            opened = nullptr;
        }
        return std::unique_ptr<UCollator, void (*)(UCollator*)>(opened, ucol_close);
    }();
    return collator.get();
}

// The SQLite collation callback. ICU compares the UTF-8 bytes first. When the collator calls two
// texts equal, or the comparison fails, bytewise order and then length decide, so two different
// texts never compare equal. For example, two texts with equal first 3 bytes and lengths 3 and 5
// give 3 - 5 = -2.
int greekOrder(void* collator, int lengthA, const void* a, int lengthB, const void* b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(static_cast<UCollator*>(collator), static_cast<const char*>(a), lengthA,
                         static_cast<const char*>(b), lengthB, &status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    // Same for the collator: still a stable, total order.
    const int common = std::min(lengthA, lengthB);
    const int c = common > 0 ? std::memcmp(a, b, size_t(common)) : 0; // an empty text may come as null
    return c != 0 ? c : lengthA - lengthB;
}

} // namespace

// False when the collator could not be opened. Connections then register no Greek collation.
bool hasGreekOrder() {
    return greekCollator() != nullptr;
}

// The same comparison as the collation, for ordering texts outside SQLite. Lengths are cast to
// int.
int compareGreekOrder(std::string_view a, std::string_view b) {
    return greekOrder(greekCollator(), int(a.size()), a.data(), int(b.size()), b.data());
}

namespace {

// A collation over folded texts. The collator argument is unused.
int foldedOrder(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return fold::compareFolded(static_cast<const unsigned char*>(a), lengthA,
                               static_cast<const unsigned char*>(b), lengthB);
}

// x LIKE pattern arrives as like(pattern, x[, escape]). The compiled pattern is kept as the
// argument's auxiliary data, so it is built once per statement, and each row's text is folded into
// one reused buffer.
void jetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A null in any argument gives a null result, as LIKE does in SQL.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    // One buffer per thread, cleared and reused for every row, so folding a row's text does not
    // allocate anew each time.
    thread_local std::u32string text;
    // SQLite keeps auxiliary data only while argument 0 stays the same constant within the
    // statement. When it was dropped or never set, the pattern is compiled again.
    const auto* cached = static_cast<const JetPattern*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<JetPattern> compiled;
    if (!cached) {
        try {
            std::u32string pattern;
            fold::appendFolded(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), pattern);
            char32_t escape = 0;
            if (argc == 3) {
                std::u32string e;
                fold::appendFolded(sqlite3_value_text(argv[2]), sqlite3_value_bytes(argv[2]), e);
                // The escape must fold to exactly one character.
                if (e.size() != 1) {
                    sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
                    return;
                }
                escape = e[0];
            }
            compiled = std::make_unique<JetPattern>(pattern, escape);
        } catch (const EngineError& e) {
            auto* connection = static_cast<SqliteConnection*>(sqlite3_user_data(ctx));
            connection->pendingErrorNumber = e.number();
            connection->pendingErrorText = e.description();
            sqlite3_result_error(ctx, e.what(), -1);
            return;
        }
        cached = compiled.get();
    }
    text.clear();
    fold::appendFolded(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), text);
    sqlite3_result_int(ctx, cached->matches(text) ? 1 : 0);
    // Handed to SQLite only after the match is computed. From here the lambda owns the pattern,
    // and SQLite may call it at once if it does not keep the data, so cached is not touched
    // afterwards.
    if (compiled)
        sqlite3_set_auxdata(ctx, 0, compiled.release(), [](void* p) { delete static_cast<JetPattern*>(p); });
}

// A null handle gives an empty message.
QString sqliteMessage(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

// A collection in write-ahead-log mode (file format numbers 2 in its header).
bool inWalMode(const QString& path) {
    QFile file(path);
    // Header bytes 18 and 19 are SQLite's write and read format versions, and 2 in both means WAL.
    // A file that cannot be opened or is too short reads as not in WAL mode.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(18))
        return false;
    const QByteArray versions = file.read(2);
    return versions == QByteArray("\x02\x02", 2);
}

// How SQLite is asked to open a collection for reading. A collection in WAL mode needs its -shm
// file beside it, which a folder that cannot be written (a disc, a read-only share) cannot get: with
// no -wal file there either, nothing is pending and the file is read as it stands (SQLite's
// immutable open); with a -wal but no -shm, the collection cannot be read there.
QByteArray readOnlyTarget(const QString& path, int& flags) {
    // Not in WAL mode, or the folder is writable: a plain open, where SQLite can create the -shm
    // file itself.
    if (!inWalMode(path) ||
        ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0)
        return path.toUtf8();
    const QString wal = path + u"-wal"_s, shm = path + u"-shm"_s;
    if (QFileInfo::exists(wal)) {
        if (QFileInfo::exists(shm))
            return path.toUtf8();
        throw EngineError(errc::CannotOpen,
                          u"Λείπει το αρχείο '%1' δίπλα στη συλλογή '%2', και ο φάκελός της δεν γράφεται "
                          u"για να δημιουργηθεί. Αντιγράψτε τη συλλογή μαζί με το αρχείο '%3' σε έναν "
                          u"φάκελο που γράφεται και ανοίξτε την από εκεί."_s.arg(shm, path, wal));
    }
    // The URI flag is needed for the immutable parameter. The path is percent-encoded except for
    // slashes, so characters such as ? or # stay part of the path.
    flags |= SQLITE_OPEN_URI;
    return QByteArray("file:") + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
}

} // namespace

// Both the file and its folder must be writable for the journal beside the file to be handled
// there.
bool writableWhereItLies(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

void raiseHalfWrittenOnReadOnlyMedia(const QString& path) {
    throw EngineError(
        errc::CannotOpen,
        u"Η συλλογή '%1' έμεινε μισοαλλαγμένη: ένα πρόγραμμα που την άλλαζε σταμάτησε πριν τελειώσει. "
        u"Ο φάκελός της δεν γράφεται, οπότε δεν μπορεί να επανέλθει εκεί. Αντιγράψτε τη συλλογή μαζί με "
        u"το αρχείο '%1-journal' σε έναν φάκελο που γράφεται και δώστε εκεί την εντολή: "
        u"velmora-admin recover \"<αντίγραφο>\""_s.arg(path));
}

// SQLITE_OPEN_NOMUTEX makes SQLite do no locking of its own around this connection, so it must not
// be used from two threads at once.
SqliteConnection::SqliteConnection(const QString& path, Mode mode) : m_path(path) {
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create)
        flags |= SQLITE_OPEN_CREATE;
    // Only read-only opens get the WAL handling. readOnlyTarget may add SQLITE_OPEN_URI to flags,
    // or throw.
    const QByteArray target = mode == Mode::ReadOnly ? readOnlyTarget(path, flags) : path.toUtf8();
    const int rc = sqlite3_open_v2(target.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString detail = sqliteMessage(m_db);
        // The system errno is read from the handle before closing it. sqlite3_open_v2 can return a
        // handle even on failure, and that handle must still be closed.
        const int systemError = m_db ? sqlite3_system_errno(m_db) : 0;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        // rc & 0xFF strips the extended part, so any extended I/O error code still compares equal
        // to SQLITE_IOERR.
        if ((rc & 0xFF) == SQLITE_IOERR || isMediumFailure(systemError))
            throw mediumFailure(path, detail);
        throw EngineError(errc::CannotOpen,
                          u"Cannot open database '%1'. It may not be a database that your "
                          u"application recognizes, or the file may be corrupt. (%2)"_s.arg(path, detail));
    }
    // A file refused here is closed at once: no handle is left holding it.
    try {
        // Extended codes are needed by raise(), which tells SQLITE_READONLY_ROLLBACK apart from
        // plain SQLITE_READONLY.
        sqlite3_extended_result_codes(m_db, 1);
        m_guard = std::make_unique<SqliteGuard>(*this);
        m_guard->harden();
        // A quoted name is always a name: an unknown field must fail, never read as text.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        UCollator* const collator = greekCollator();
        // Harmless and deterministic: a file's schema (an index's WHERE) may use LIKE while the
        // schema is not trusted.
        const int textFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
        // Registering like for two and three arguments replaces SQLite's built-in LIKE, with and
        // without ESCAPE, so LIKE matches folded text through JetPattern. this is passed as user
        // data so jetLike can leave its errors here.
        sqlite3_create_function_v2(m_db, "like", 2, textFlags, this, jetLike, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(m_db, "like", 3, textFlags, this, jetLike, nullptr, nullptr, nullptr);
        if (collator)
            sqlite3_create_collation_v2(m_db, kGreekOrderCollation, SQLITE_UTF8, collator, greekOrder,
                                        nullptr);
        sqlite3_create_collation_v2(m_db, kFoldedCollation, SQLITE_UTF8, nullptr, foldedOrder, nullptr);
        // query_only makes SQLite refuse any statement that would change the file, on top of the
        // read-only open.
        if (mode == Mode::ReadOnly)
            exec("PRAGMA query_only = ON");
        // Reading the schema proves the file is a readable database before any statement runs.
        exec("SELECT count(*) FROM sqlite_schema");
        // Only read-only connections get the one-time integrity check and are then restricted to
        // reading. The check comes first, in that order.
        if (mode == Mode::ReadOnly) {
            m_guard->checkIntegrityOnce();
            m_guard->allowReadingOnly();
        }
    } catch (...) {
        // The guard is reset before the handle is closed, as in the destructor, so it is gone
        // before the connection it watches.
        m_guard.reset();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    m_guard.reset();
    sqlite3_close_v2(m_db);
}

// SQLite's message is freed unread, because raise() takes its detail from sqlite3_errmsg instead.
void SqliteConnection::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        raise(rc, QString::fromUtf8(sql));
}

// statementTimeout in milliseconds is shown in seconds; for example, 2500 ms appears as 2.5.
void raiseQueryTimeout(const QString& statement) {
    throw EngineError(errc::QueryTimeout,
                      u"Query timeout expired: the statement ran longer than %1 seconds and was "
                      u"stopped. ('%2')"_s.arg(double(statementTimeout().count()) / 1000.0)
                          .arg(statement.trimmed()));
}

// Always throws. The checks run in order: an error left by jetLike, a timeout, a half-written
// collection, a lock, a medium failure, damage, an unknown table or field, a syntax error,
// read-only. Anything else reports SQLite's message together with the statement.
void SqliteConnection::raise(int rc, const QString& statement) const {
    if (pendingErrorNumber != 0)
        throw EngineError(pendingErrorNumber, pendingErrorText);
    const QString detail = sqliteMessage(m_db);
    const int primary = rc & 0xFF;
    // An interrupt counts as a timeout only when the guard's deadline has passed. Any other
    // interrupt goes on to the later checks.
    if (primary == SQLITE_INTERRUPT && m_guard && m_guard->expired())
        raiseQueryTimeout(statement);
    // A hot journal that this reader cannot roll back. When the file or its folder is not
    // writable, the message says to copy it elsewhere; otherwise, to open it once for writing.
    if (rc == SQLITE_READONLY_ROLLBACK && !writableWhereItLies(m_path))
        raiseHalfWrittenOnReadOnlyMedia(m_path);
    if (rc == SQLITE_READONLY_ROLLBACK)
        throw EngineError(
            errc::CannotOpen,
            u"Η συλλογή '%1' έμεινε μισοαλλαγμένη: ένα πρόγραμμα που την άλλαζε σταμάτησε πριν "
            u"τελειώσει. Το πρόγραμμα ανάγνωσης δεν την αγγίζει. Για να γίνει όπως ήταν πριν την "
            u"αλλαγή, ανοίξτε τη μία φορά για εγγραφή με την εντολή: velmora-admin recover \"%1\""_s.arg(
                m_path));
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw EngineError(errc::FileInUse,
                          u"Η συλλογή '%1' είναι κλειδωμένη: ένα άλλο πρόγραμμα την αλλάζει αυτή τη στιγμή. "
                          u"Δοκιμάστε ξανά σε λίγο."_s.arg(m_path));
    // The medium or the network failed under a sound file: said as such, never as damage.
    if (primary == SQLITE_IOERR ||
        (primary == SQLITE_CANTOPEN && isMediumFailure(sqlite3_system_errno(m_db))))
        throw mediumFailure(m_path, detail);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN)
        throw EngineError(errc::CannotOpen,
                          u"Cannot open database '%1'. It may not be a database that your "
                          u"application recognizes, or the file may be corrupt. (%2)"_s.arg(m_path, detail));
    // The missing name is taken from SQLite's own message text.
    static const QRegularExpression noTable(u"^no such table: (.*)$"_s);
    static const QRegularExpression noColumn(u"^no such column: (.*)$"_s);
    if (const auto m = noTable.match(detail); m.hasMatch())
        throw EngineError(errc::TableNotFound,
                          u"The database engine cannot find the input table or query '%1'. Make sure it "
                          u"exists and that its name is spelled correctly."_s.arg(m.captured(1)));
    // Double quotes around the field name in SQLite's message are removed before it is shown.
    if (const auto m = noColumn.match(detail); m.hasMatch())
        throw EngineError(errc::TooFewParameters,
                          u"Too few parameters. Expected 1. (Unknown name '%1' in '%2'.)"_s.arg(
                              m.captured(1).remove(u'"'), statement.trimmed()));
    if (primary == SQLITE_ERROR && detail.contains(u"syntax error"_s))
        throw EngineError(errc::SyntaxError,
                          u"Syntax error in query expression '%1'. (%2)"_s.arg(statement.trimmed(), detail));
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM)
        throw EngineError(errc::WriteFailed,
                          u"Cannot update. Database or object is read-only. (%1)"_s.arg(detail));
    throw EngineError(errc::EngineFailure, u"%1 (in '%2')"_s.arg(detail, statement.trimmed()));
}

// Clears any pending error first, so one left by an earlier statement is never reported for this
// one.
SqliteStatement::SqliteStatement(std::shared_ptr<SqliteConnection> connection, const QByteArray& sql,
                                 const QString& jetText)
    : m_connection(std::move(connection)), m_jetText(jetText) {
    m_connection->pendingErrorNumber = 0;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v3(m_connection->handle(), sql.constData(), int(sql.size()), 0, &m_stmt, &tail);
    if (rc != SQLITE_OK)
        m_connection->raise(rc, m_jetText);
    // Text with only blanks or comments prepares to a null handle with SQLITE_OK.
    if (!m_stmt)
        throw EngineError(errc::SyntaxError, u"Empty statement: '%1'."_s.arg(jetText));
    // Any text left after the first statement is refused, so a second statement after a semicolon
    // never runs.
    if (tail && *tail)
        throw EngineError(errc::SyntaxError,
                          u"Characters found after end of SQL statement: '%1'."_s.arg(jetText.trimmed()));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::checkBind(int rc) {
    if (rc != SQLITE_OK)
        m_connection->raise(rc, m_jetText);
}

void SqliteStatement::bindText(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed when this method
    // returns.
    checkBind(sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::bindNull(int index) {
    checkBind(sqlite3_bind_null(m_stmt, index));
}

void SqliteStatement::bindInt(int index, qint64 value) {
    checkBind(sqlite3_bind_int64(m_stmt, index, value));
}

// The timeout covers all steps of one run. Each step is armed with what remains of
// statementTimeout after m_spent; for example, a 2 s limit with 1.5 s spent in earlier steps
// leaves 0.5 s for this one.
bool SqliteStatement::step() {
    m_connection->pendingErrorNumber = 0;
    SqliteGuard& guard = m_connection->guard();
    const auto start = std::chrono::steady_clock::now();
    guard.arm(std::chrono::nanoseconds(statementTimeout()) - m_spent);
    const int rc = sqlite3_step(m_stmt);
    // Disarmed right after the step, so the guard cannot interrupt between steps.
    guard.disarm();
    m_spent += std::chrono::steady_clock::now() - start;
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_connection->raise(rc, m_jetText);
}

// Restores the full time budget for the next run of the statement.
void SqliteStatement::reset() {
    m_spent = std::chrono::nanoseconds(0);
    const int rc = sqlite3_reset(m_stmt);
    if (rc != SQLITE_OK)
        m_connection->raise(rc, m_jetText);
}

} // namespace db
