// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/CollectionWriter.h"
#include "db/Engine.h"
#include "support/Collection.h"
#include "support/MemoryBound.h"
#include "support/NormalUser.h"
#include "support/PlatformSeams.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Collections and statements made to hurt: each ends in a numbered engine error within seconds, and
// the connection stays usable afterwards.
class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hostileStatements_data();
    void hostileStatements();
    void collectionTablesMustBePlain_data();
    void collectionTablesMustBePlain();
    void endlessStatementMeetsItsDeadline();
    void timeBetweenRowsDoesNotCount();
    void halfWrittenCollection();
    void damagedCollection_data();
    void damagedCollection();
    void computedColumnsAreRefused_data();
    void computedColumnsAreRefused();
    void reservationsFollowWhatWasRead_data();
    void reservationsFollowWhatWasRead();
    void indexAndFoldingMeetTheDeadline();
    void unreadableJokeIsLeftOut();
    void indexUsingLikeIsValid();
    void walCollectionOnReadOnlyFolder();
    void halfWrittenCollectionOnReadOnlyFolder();
    void lockedCollectionIsSaidInGreek();
};

namespace {

std::vector<Joke> someJokes(int count) {
    std::vector<Joke> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(
            Joke{i, u"τίτλος %1"_s.arg(i), u"Κατηγορία"_s, u"κείμενο %1 "_s.arg(i) + QString(200, u'α')});
    return rows;
}

int errorOf(db::Database& database, const QString& statement) {
    try {
        auto rs = database.OpenRecordset(statement);
        for (; !rs->Eof(); rs->MoveNext())
            ;
    } catch (const db::EngineError& e) {
        return e.number();
    }
    return 0;
}

// A writer killed in the middle of a change: its journal stays beside the collection, and part of the
// change is already in the file.
void leaveHalfWritten(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* h = nullptr;
        sqlite3_open(file.constData(), &h);
        // A tiny page cache makes the change spill into the file before any commit.
        sqlite3_exec(h, "PRAGMA cache_size = 2; BEGIN; UPDATE tblMain SET perigrafi = hex(randomblob(3000));",
                     nullptr, nullptr, nullptr);
        ::_exit(0); // killed before COMMIT
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(QFileInfo(path + u"-journal"_s).size() > 0);
}

QStringList texts(const QString& path) {
    auto database = db::Database::Open(path);
    auto rs = database->OpenRecordset(u"SELECT perigrafi FROM tblMain ORDER BY id"_s);
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext())
        out << db::AsText(rs->Field(0));
    return out;
}

constexpr char kEndlessView[] =
    "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT x AS id, 'a' AS titlos, "
    "'b' AS category, 'c' AS perigrafi, NULL AS soundFile FROM r ORDER BY x DESC";

} // namespace

void TestHostile::initTestCase() {
    memoryBound::limitAddressSpace();
}

void TestHostile::hostileStatements_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("number");
    QTest::newRow("bracketed tokenizer call")
        << u"SELECT [fts3_tokenizer](\"simple\") FROM tblMain"_s << db::errc::SyntaxError;
    QTest::newRow("bracketed huge blob")
        << u"SELECT [zeroblob](999000000) FROM tblMain"_s << db::errc::SyntaxError;
    QTest::newRow("bracketed call in where")
        << u"SELECT * FROM tblMain WHERE [sqlite_version]() = \"x\""_s << db::errc::SyntaxError;
    QTest::newRow("pragma as a table")
        << u"SELECT * FROM [pragma_database_list]"_s << db::errc::NoReadPermission;
    QTest::newRow("pragma counted") << u"SELECT count(*) FROM pragma_database_list"_s
                                    << db::errc::NoReadPermission;
    QTest::newRow("schema table") << u"SELECT * FROM sqlite_master"_s << db::errc::NoReadPermission;
    QTest::newRow("view calling a function") << u"SELECT * FROM leak"_s << db::errc::UndefinedFunction;
    QTest::newRow("endless view") << u"SELECT * FROM endless"_s << db::errc::NoReadPermission;
    QTest::newRow("table-valued function") << u"SELECT * FROM json_each"_s << db::errc::NoReadPermission;
}

void TestHostile::hostileStatements() {
    QFETCH(QString, statement);
    QFETCH(int, number);
    PlatformSeams seams;
    Collection f(someJokes(3));
    f.exec(QString::fromUtf8(QByteArray("CREATE VIEW endless AS ") + kEndlessView +
                             ";"
                             "CREATE VIEW leak AS SELECT zeroblob(999000000) AS b, sqlite_version() AS v;"));
    auto database = db::Database::Open(f.path());
    QCOMPARE(errorOf(*database, statement), number);
    // The same connection still reads the jokes.
    QCOMPARE(database->OpenRecordset(u"SELECT * FROM tblMain"_s)->RecordCount(), 3);
}

void TestHostile::collectionTablesMustBePlain_data() {
    QTest::addColumn<QByteArray>("sql");
    QTest::newRow("jokes as an endless view")
        << QByteArray("DROP TABLE tblMain; CREATE VIEW tblMain AS ") + kEndlessView + ";";
    QTest::newRow("users as a view") << QByteArray(
        "DROP TABLE tblAuthority; CREATE VIEW TBLAUTHORITY AS SELECT 'u' AS userid, 'p' AS "
        "pass, 0 AS encryption, 0 AS usertype;");
}

void TestHostile::collectionTablesMustBePlain() {
    QFETCH(QByteArray, sql);
    PlatformSeams seams;
    Collection f(someJokes(3));
    f.exec(QString::fromUtf8(sql));
    try {
        auto database = db::Database::Open(f.path());
        auto rs = database->OpenRecordset(u"SELECT * FROM tblMain"_s);
        QFAIL("a collection whose tables are views must be refused");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::CannotOpen);
        QVERIFY2(e.description().contains(u"not a table"_s), qPrintable(e.description()));
    }
}

void TestHostile::endlessStatementMeetsItsDeadline() {
    PlatformSeams seams;
    db::setStatementTimeout(std::chrono::seconds(1));
    auto restore =
        qScopeGuard([] { db::setStatementTimeout(std::chrono::seconds(db::kStatementTimeoutSeconds)); });
    Collection f(someJokes(100));
    auto database = db::Database::Open(f.path());
    // A hundred rows joined six times over: 10^12 rows to count.
    const QString selfJoin = u"SELECT count(*) FROM tblMain AS a, tblMain AS b, tblMain AS c, tblMain AS d, "
                             u"tblMain AS e, tblMain AS g"_s;
    try {
        database->OpenRecordset(selfJoin);
        QFAIL("the statement must be stopped");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::QueryTimeout);
        QVERIFY(e.description().contains(u"tblMain AS g"_s));
    }
    QCOMPARE(database->OpenRecordset(u"SELECT count(*) FROM tblMain"_s)->Field(0).toInt(), 100);
}

void TestHostile::timeBetweenRowsDoesNotCount() {
    PlatformSeams seams;
    db::setStatementTimeout(std::chrono::milliseconds(200));
    auto restore =
        qScopeGuard([] { db::setStatementTimeout(std::chrono::seconds(db::kStatementTimeoutSeconds)); });
    Collection f(someJokes(3));
    auto database = db::Database::Open(f.path());
    auto rs = database->OpenRecordset(u"SELECT * FROM tblMain ORDER BY id"_s);
    int rows = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        QThread::msleep(150); // a print preview waits on its reader, not on the engine
        ++rows;
    }
    QCOMPARE(rows, 3);
}

void TestHostile::halfWrittenCollection() {
    PlatformSeams seams;
    Collection f(someJokes(200));
    const QStringList before = texts(f.path());
    leaveHalfWritten(f.path());
    try {
        texts(f.path());
        QFAIL("a half-written collection was read");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::CannotOpen);
        // Plain words: what happened and the command that mends it.
        QVERIFY2(e.description().contains(u"μισοαλλαγμένη"_s), qPrintable(e.description()));
        QVERIFY(e.description().contains(u"velmora-admin recover"_s));
    }
    QVERIFY(QFileInfo::exists(f.path() + u"-journal"_s)); // the reader changed nothing
    QVERIFY(db::CollectionWriter::recover(f.path()));
    QCOMPARE(texts(f.path()), before);
    QVERIFY(!db::CollectionWriter::recover(f.path()));
}

void TestHostile::damagedCollection_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("last page cut off") << u"cut-last"_s;
    QTest::newRow("cut in the middle of a page") << u"cut-odd"_s;
    QTest::newRow("a leaf page zeroed") << u"zero-page"_s;
    QTest::newRow("a cell pointer moved") << u"cell-pointer"_s;
    QTest::newRow("a leaf's cell count raised") << u"cell-count"_s;
}

// Damage a reading might not stumble on: the engine finds it before serving a single row.
void TestHostile::damagedCollection() {
    QFETCH(QString, damage);
    PlatformSeams seams;
    Collection f(someJokes(306));
    QFile file(f.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype page = qFromBigEndian<quint16>(bytes.constData() + 16);
    QVERIFY(bytes.size() > 8 * page);
    if (damage == u"cut-last")
        bytes.chop(page);
    else if (damage == u"cut-odd")
        bytes.chop(page + page / 3);
    else if (damage == u"zero-page")
        bytes.replace(4 * page, page, QByteArray(page, '\0'));
    else if (damage == u"cell-pointer") {
        // The first cell pointer of the fifth page, on a leaf of the jokes' table.
        char* at = bytes.data() + 4 * page + 8;
        qToBigEndian(quint16(qFromBigEndian<quint16>(at) + 7), at);
    } else if (damage == u"cell-count") {
        // The tenth leaf page of a table claims 133 more rows than it holds: a plain reading lists
        // whatever lies behind its cell pointers, silently.
        int leaves = 0;
        for (qsizetype at = page; at < bytes.size(); at += page) {
            if (bytes.at(at) == 13 && ++leaves == 10) {
                bytes[at + 4] = char(quint8(bytes.at(at + 4)) + 133);
                break;
            }
        }
        QCOMPARE(leaves, 10);
    }
    const QString path = f.writeFile(u"damaged.xcm"_s, bytes);
    if (damage == u"cell-count") {
        // Read plainly, the table now lists rows that were never written.
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* walk = nullptr;
        sqlite3_prepare_v2(h, "SELECT titlos FROM tblMain", -1, &walk, nullptr);
        int rows = 0;
        while (sqlite3_step(walk) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(walk);
        sqlite3_close(h);
        QVERIFY2(rows > 306, qPrintable(QString::number(rows)));
    }
    try {
        const QStringList rows = texts(path);
        QFAIL(qPrintable(u"a damaged collection listed %1 rows"_s.arg(rows.size())));
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::CannotOpen);
    }
}

void TestHostile::computedColumnsAreRefused_data() {
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("column");
    // 3,000 rows of a 7 MB computed value: 21 GB if the values were ever read.
    QTest::newRow("virtual category")
        << QByteArray("CREATE TABLE t2 (id INTEGER, titlos TEXT, category TEXT GENERATED ALWAYS AS "
                      "(printf('%.*c', 7000000, 'x')) VIRTUAL, perigrafi TEXT, soundFile TEXT);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                      "INSERT INTO t2 (id, titlos, perigrafi) SELECT i, 't', 'k' FROM n;"
                      "DROP TABLE tblMain; ALTER TABLE t2 RENAME TO tblMain;")
        << u"category"_s;
    QTest::newRow("stored password") << QByteArray(
                                            "DROP TABLE tblAuthority; CREATE TABLE tblAuthority (userid "
                                            "TEXT, pass TEXT GENERATED ALWAYS AS "
                                            "(hex(userid)) STORED, encryption BOOLEAN, usertype INTEGER);")
                                     << u"pass"_s;
}

// A column the file computes at every read is no stored joke: the collection is refused at once,
// with the column named, and nothing is read.
void TestHostile::computedColumnsAreRefused() {
    QFETCH(QByteArray, sql);
    QFETCH(QString, column);
    PlatformSeams seams;
    Collection f(someJokes(3));
    f.exec(QString::fromUtf8(sql));
    QVERIFY(QFileInfo(f.path()).size() < 1024 * 1024);
    try {
        auto database = db::Database::Open(f.path());
        database->OpenRecordset(u"SELECT count(*) FROM tblMain"_s);
        QFAIL("a collection with a computed column must be refused");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::CannotOpen);
        QVERIFY2(e.description().contains(u"'%1'"_s.arg(column)), qPrintable(e.description()));
    }
}

void TestHostile::reservationsFollowWhatWasRead_data() {
    QTest::addColumn<bool>("hole");
    QTest::addColumn<bool>("largeRowid");
    QTest::newRow("100 GB hole after the collection") << true << false;
    QTest::newRow("a row id of 2^62") << false << true;
    QTest::newRow("both") << true << true;
}

// Room is taken for what the table holds, never for what the file's size or its largest row id
// would allow: neither asks for more memory than the process may have.
void TestHostile::reservationsFollowWhatWasRead() {
    QFETCH(bool, hole);
    QFETCH(bool, largeRowid);
    PlatformSeams seams;
    Collection f(someJokes(2));
    if (largeRowid)
        f.exec(u"UPDATE tblMain SET rowid = 4611686018427387904 WHERE id = 2"_s);
    if (hole) {
        QFile file(f.path());
        QVERIFY(file.resize(qint64(100) << 30)); // sparse: a few kilobytes on disk
    }
    auto database = db::Database::Open(f.path());
    auto listing = database->OpenRecordset(u"SELECT * FROM tblMain ORDER BY category"_s);
    QCOMPARE(listing->RecordCount(), 2);
    auto found = database->OpenRecordset(u"SELECT * FROM tblMain WHERE perigrafi LIKE \"*κείμενο 2*\""_s);
    QCOMPARE(found->RecordCount(), 1);
    QCOMPARE(found->Field(u"id"_s).toInt(), 2);
}

// Reading the table into memory and folding its texts count as statements: both stop at the deadline.
void TestHostile::indexAndFoldingMeetTheDeadline() {
    PlatformSeams seams;
    auto restore =
        qScopeGuard([] { db::setStatementTimeout(std::chrono::seconds(db::kStatementTimeoutSeconds)); });
    Collection f(someJokes(50));
    {
        db::setStatementTimeout(std::chrono::milliseconds(0));
        auto database = db::Database::Open(f.path());
        QCOMPARE(errorOf(*database, u"SELECT * FROM tblMain ORDER BY category"_s), db::errc::QueryTimeout);
    }
    Collection g(someJokes(50), {}, u"other.xcm"_s);
    db::setStatementTimeout(std::chrono::seconds(db::kStatementTimeoutSeconds));
    auto database = db::Database::Open(g.path());
    QCOMPARE(database->OpenRecordset(u"SELECT * FROM tblMain ORDER BY category"_s)->RecordCount(), 50);
    db::setStatementTimeout(std::chrono::milliseconds(0));
    QCOMPARE(errorOf(*database, u"SELECT * FROM tblMain WHERE perigrafi LIKE \"*α*\""_s),
             db::errc::QueryTimeout);
}

// A joke over the engine's value limit is left out of every listing and named once; the others
// are listed and searched as before.
void TestHostile::unreadableJokeIsLeftOut() {
    PlatformSeams seams;
    Collection f(someJokes(4));
    f.exec(u"UPDATE tblMain SET perigrafi = printf('%.*c', 9000000, 'x') WHERE id = 2"_s);
    auto database = db::Database::Open(f.path());
    const auto ids = [&](const QString& statement) {
        auto rs = database->OpenRecordset(statement);
        QList<int> out;
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Field(u"id"_s).toInt();
        const std::optional<db::EngineError> leftOut = rs->LeftOut();
        return std::make_pair(out, leftOut ? leftOut->description() : QString());
    };
    const auto listing = ids(u"SELECT * FROM tblMain ORDER BY category"_s);
    QCOMPARE(listing.first, (QList<int>{1, 3, 4}));
    QVERIFY2(listing.second.contains(u"κωδικό 2 "_s), qPrintable(listing.second));
    const auto found = ids(u"SELECT * FROM tblMain WHERE perigrafi LIKE \"*κείμενο*\""_s);
    QCOMPARE(found.first, (QList<int>{1, 3, 4}));
    QCOMPARE(found.second, listing.second);
    QCOMPARE(database->OpenRecordset(u"SELECT count(*) FROM tblMain"_s)->Field(0).toInt(), 3);
    // The joke itself, asked for by its id, is the engine's error as before.
    QCOMPARE(errorOf(*database, u"SELECT * FROM tblMain WHERE id = 2"_s), db::errc::EngineFailure);
}

// An index whose WHERE uses LIKE is part of a valid collection, not an unsafe schema.
void TestHostile::indexUsingLikeIsValid() {
    PlatformSeams seams;
    Collection f(someJokes(3));
    f.exec(u"CREATE INDEX titled ON tblMain (id) WHERE titlos LIKE 'τ%'"_s);
    auto database = db::Database::Open(f.path());
    QCOMPARE(database->OpenRecordset(u"SELECT * FROM tblMain ORDER BY category"_s)->RecordCount(), 3);
    QCOMPARE(database->OpenRecordset(u"SELECT id FROM tblMain WHERE titlos LIKE \"*3\""_s)->Field(0).toInt(),
             3);
}

namespace {

// The collection's folder made read-only, as on a disc, until the end of the scope.
auto readOnlyFolder(const QString& dir) {
    ::chmod(QFile::encodeName(dir).constData(), 0555);
    return qScopeGuard([dir] { ::chmod(QFile::encodeName(dir).constData(), 0755); });
}

} // namespace

// A collection in WAL mode on a folder that cannot be written is read as it stands; with a -wal
// file but no -shm beside it, the missing file is named.
void TestHostile::walCollectionOnReadOnlyFolder() {
    VELMORA_RUN_AS_NORMAL_USER();
    PlatformSeams seams;
    Collection f(someJokes(3));
    f.exec(u"PRAGMA journal_mode = WAL"_s);
    QVERIFY(!QFileInfo::exists(f.path() + u"-wal"_s));
    {
        const auto restore = readOnlyFolder(f.dir());
        auto database = db::Database::Open(f.path());
        QCOMPARE(database->OpenRecordset(u"SELECT * FROM tblMain ORDER BY category"_s)->RecordCount(), 3);
        auto found = database->OpenRecordset(u"SELECT * FROM tblMain WHERE perigrafi LIKE \"*κείμενο 2*\""_s);
        QCOMPARE(found->Field(u"id"_s).toInt(), 2);
    }
    QVERIFY(!QFileInfo::exists(f.path() + u"-shm"_s));
    QFile wal(f.path() + u"-wal"_s);
    QVERIFY(wal.open(QIODevice::WriteOnly));
    wal.close();
    const auto restore = readOnlyFolder(f.dir());
    try {
        db::Database::Open(f.path())->OpenRecordset(u"SELECT * FROM tblMain"_s);
        QFAIL("a WAL collection without its -shm file was read");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::CannotOpen);
        QVERIFY2(e.description().contains(u"'%1-shm'"_s.arg(f.path())), qPrintable(e.description()));
    }
}

// A collection left half-written on read-only media cannot be put back there: the reader and the
// recovery both say to copy it with its journal to a folder that can be written.
void TestHostile::halfWrittenCollectionOnReadOnlyFolder() {
    VELMORA_RUN_AS_NORMAL_USER();
    PlatformSeams seams;
    Collection f(someJokes(200));
    leaveHalfWritten(f.path());
    const auto restore = readOnlyFolder(f.dir());
    const auto says = [&](const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::CannotOpen);
        QVERIFY2(e.description().contains(u"Αντιγράψτε τη συλλογή"_s) &&
                     e.description().contains(f.path() + u"-journal"_s) &&
                     e.description().contains(u"velmora-admin recover"_s),
                 qPrintable(e.description()));
    };
    try {
        texts(f.path());
        QFAIL("a half-written collection was read");
    } catch (const db::EngineError& e) {
        says(e);
    }
    try {
        db::CollectionWriter::recover(f.path());
        QFAIL("a collection on a read-only folder was recovered");
    } catch (const db::EngineError& e) {
        says(e);
    }
    QVERIFY(QFileInfo(f.path() + u"-journal"_s).size() > 0);
}

// A writer holding the collection: after the lock wait, one error in the reader's words.
void TestHostile::lockedCollectionIsSaidInGreek() {
    PlatformSeams seams;
    Collection f(someJokes(3));
    sqlite3* writer = nullptr;
    QCOMPARE(sqlite3_open(f.path().toUtf8().constData(), &writer), SQLITE_OK);
    auto close = qScopeGuard([writer] { sqlite3_close(writer); });
    QCOMPARE(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        db::Database::Open(f.path())->OpenRecordset(u"SELECT * FROM tblMain"_s);
        QFAIL("a locked collection was read");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::FileInUse);
        QVERIFY2(e.description().contains(u"κλειδωμένη"_s), qPrintable(e.description()));
    }
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    QCOMPARE(db::Database::Open(f.path())->OpenRecordset(u"SELECT count(*) FROM tblMain"_s)->Field(0).toInt(),
             3);
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
