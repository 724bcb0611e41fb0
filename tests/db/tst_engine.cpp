// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Engine.h"
#include "support/Collection.h"
#include "support/Files.h"
#include "support/PlatformSeams.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void badDatabases_data();
    void aBadFileIsNamedAsTheSystemNamesIt_data();
    void aBadFileIsNamedAsTheSystemNamesIt();
    void badDatabases();
    void recordsetWalk();
    void emptyResultIsEofAtOnce();
    void fieldsByNameAndIndex();
    void yesNoAndNumbers();
    void opensReadOnlyFiles();
    void driveLetterPaths();
    void asText();
};

// Builds a real SQLite file that holds only a table named other, so the format is accepted but
// tblMain is missing and TableNotFound is expected.
static QByteArray sqliteWithoutTables(const QString& path) {
    execSql(path, u"CREATE TABLE other (x); INSERT INTO other VALUES (1);"_s);
    return readBytes(path);
}

// The expected errors fall into groups: no readable file gives FileNotFound, bytes that are not a
// database give UnrecognizedFormat, and a damaged collection gives CannotOpen.
void TestEngine::badDatabases_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("number");
    QTest::newRow("missing") << u"missing"_s << db::errc::FileNotFound;
    QTest::newRow("folder") << u"folder"_s << db::errc::FileNotFound;
    // Opening a FIFO for reading blocks until a writer appears, so this row expects FileNotFound
    // instead of a hang.
    QTest::newRow("fifo, never waited on") << u"fifo"_s << db::errc::FileNotFound;
    QTest::newRow("zero bytes") << u"empty"_s << db::errc::UnrecognizedFormat;
    QTest::newRow("random bytes") << u"random"_s << db::errc::UnrecognizedFormat;
    QTest::newRow("text file") << u"text"_s << db::errc::UnrecognizedFormat;
    QTest::newRow("truncated header") << u"truncated20"_s << db::errc::CannotOpen;
    QTest::newRow("truncated pages") << u"truncated5000"_s << db::errc::CannotOpen;
    QTest::newRow("garbled pages") << u"garbled"_s << db::errc::CannotOpen;
    QTest::newRow("no tables") << u"notables"_s << db::errc::TableNotFound;
}

// Two hundred rows of 500-character text make the good file large enough to have bytes well past
// the 20 and 5000 byte cuts and past the garbling start at 4096.
void TestEngine::badDatabases() {
    QFETCH(QString, kind);
    QFETCH(int, number);
    PlatformSeams seams;
    std::vector<Joke> rows;
    for (int i = 1; i <= 200; ++i)
        rows.push_back(Joke{i, u"τίτλος %1"_s.arg(i), u"κατηγορία"_s, QString(500, u'α')});
    Collection f(rows);
    QFile good(f.path());
    good.open(QIODevice::ReadOnly);
    const QByteArray bytes = good.readAll();
    // The "missing" case writes nothing, so bad.xcm does not exist.
    QString path = f.dir() + u"/bad.xcm"_s;
    if (kind == u"folder")
        path = f.dir();
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"empty")
        f.writeFile(u"bad.xcm"_s, {});
    else if (kind == u"random") {
        QByteArray noise(8192, 0);
        // A fixed seed gives the same noise on every run.
        QRandomGenerator gen(42);
        for (auto& b : noise)
            b = char(gen.bounded(256));
        f.writeFile(u"bad.xcm"_s, noise);
    } else if (kind == u"text")
        f.writeFile(u"bad.xcm"_s, "id\ttitlos\n1\tx\n");
    else if (kind == u"truncated20")
        f.writeFile(u"bad.xcm"_s, bytes.left(20));
    else if (kind == u"truncated5000")
        f.writeFile(u"bad.xcm"_s, bytes.left(5000));
    else if (kind == u"garbled") {
        QByteArray g = bytes;
        // Every seventh byte from offset 4096 on is overwritten; the first 4096 bytes stay as
        // written.
        for (qsizetype i = 4096; i < g.size(); i += 7)
            g[i] = char(0xA5);
        f.writeFile(u"bad.xcm"_s, g);
    } else if (kind == u"notables")
        sqliteWithoutTables(path);
    // The whole walk sits inside the try, because some damage may only show when later rows are
    // read rather than at open time.
    try {
        auto database = db::Database::Open(path);
        auto rs = database->OpenRecordset(u"SELECT * FROM tblMain ORDER BY category"_s);
        for (; !rs->Eof(); rs->MoveNext())
            db::AsText(rs->Field(u"perigrafi"_s));
        QFAIL("a bad database must raise an error");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), number);
        QVERIFY(!e.description().isEmpty());
    }
}

void TestEngine::aBadFileIsNamedAsTheSystemNamesIt_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("number");
    QTest::newRow("missing") << u"nothere.xcm"_s << QByteArray() << db::errc::FileNotFound;
    QTest::newRow("not a collection")
        << u"notes.xcm"_s << QByteArray("id\ttitlos\n") << db::errc::UnrecognizedFormat;
}

// The program's own notation puts a backslash before the file's name; the reader is shown the path
// as the system writes it.
void TestEngine::aBadFileIsNamedAsTheSystemNamesIt() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, number);
    PlatformSeams seams;
    Collection f({Joke{1, u"α"_s, u"Α"_s, u"x"_s}});
    // The missing row has empty bytes, so no file is written for it.
    if (!bytes.isEmpty())
        f.writeFile(name, bytes);
    try {
        const auto database = db::Database::Open(f.dir() + u'\\' + name);
        QFAIL("a bad database must raise an error");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), number);
        QVERIFY2(e.description().contains(u"'%1/%2'"_s.arg(f.dir(), name)), qPrintable(e.description()));
        QVERIFY2(!e.description().contains(u'\\'), qPrintable(e.description()));
    }
}

void TestEngine::recordsetWalk() {
    PlatformSeams seams;
    // Rows are stored in the order 3, 1, 2, so only ORDER BY id can produce α, β, γ.
    Collection f(
        {Joke{3, u"γ"_s, u"Β"_s, u"x"_s}, Joke{1, u"α"_s, u"Α"_s, u"x"_s}, Joke{2, u"β"_s, u"Α"_s, u"x"_s}});
    auto database = db::Database::Open(f.path());
    auto rs = database->OpenRecordset(u"SELECT * FROM tblMain ORDER BY id"_s);
    QCOMPARE(rs->RecordCount(), 3); // the full count, right after opening
    QStringList seen;
    for (; !rs->Eof(); rs->MoveNext())
        seen << db::AsText(rs->Field(u"titlos"_s));
    QCOMPARE(seen, (QStringList{u"α"_s, u"β"_s, u"γ"_s}));
    // Past the end, both MoveNext and Field throw instead of repeating the last row.
    QVERIFY_THROWS_EXCEPTION(db::EngineError, rs->MoveNext());
    QVERIFY_THROWS_EXCEPTION(db::EngineError, rs->Field(0));
    // MoveFirst rewinds to the first row, and the record count stays 3.
    rs->MoveFirst();
    QVERIFY(!rs->Eof());
    QCOMPARE(db::AsText(rs->Field(u"titlos"_s)), u"α"_s);
    QCOMPARE(rs->RecordCount(), 3);
    // Closing the database leaves the recordset readable; only its own Close ends it, after which
    // Eof is true.
    database->Close();
    rs->MoveNext(); // a recordset left open keeps reading
    QCOMPARE(db::AsText(rs->Field(u"titlos"_s)), u"β"_s);
    rs->Close();
    QVERIFY(rs->Eof());
}

void TestEngine::emptyResultIsEofAtOnce() {
    PlatformSeams seams;
    Collection f({Joke{1, u"α"_s, u"Α"_s, u"x"_s}});
    auto database = db::Database::Open(f.path());
    auto rs = database->OpenRecordset(u"SELECT * FROM tblMain WHERE id=99"_s);
    QVERIFY(rs->Eof());
    QCOMPARE(rs->RecordCount(), 0);
}

// Titlos is stored null: Field returns a null QVariant and AsText a null QString. Field names
// match in any case, and index 5 is out of range for five fields (0 to 4).
void TestEngine::fieldsByNameAndIndex() {
    PlatformSeams seams;
    Collection f({Joke{7, QString(), u"Κατ"_s, u"κείμενο"_s}});
    auto database = db::Database::Open(f.path());
    auto rs = database->OpenRecordset(u"SELECT * FROM tblMain"_s);
    QCOMPARE(rs->FieldCount(), 5);
    QCOMPARE(rs->FieldName(0), u"id"_s);
    QCOMPARE(rs->FieldName(4), u"soundFile"_s);
    QCOMPARE(rs->Field(0).toInt(), 7);
    QCOMPARE(rs->Field(u"ID"_s).toInt(), 7);
    QVERIFY(rs->Field(u"titlos"_s).isNull());
    QCOMPARE(db::AsText(rs->Field(u"titlos"_s)), QString());
    QCOMPARE(db::AsText(rs->Field(u"SOUNDFILE"_s)), QString());
    QCOMPARE(db::AsText(rs->Field(3)), u"κείμενο"_s);
    try {
        rs->Field(u"nothing"_s);
        QFAIL("unknown field");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::ItemNotFound);
    }
    QVERIFY_THROWS_EXCEPTION(db::EngineError, rs->Field(5));
}

void TestEngine::yesNoAndNumbers() {
    PlatformSeams seams;
    // The second argument fills tblAuthority; the query for 'zolt' finds the stored ZOLT, so the
    // comparison ignores case.
    Collection f({}, {{u"ZOLT"_s, u"MOXA"_s, false, 1}, {u"GELIO"_s, u"ζΰξμς"_s, true, -2}});
    auto database = db::Database::Open(f.path());
    auto rs = database->OpenRecordset(u"SELECT * FROM tblAuthority WHERE userid ='zolt'  "_s);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Field(u"encryption"_s).toBool(), false);
    QCOMPARE(db::AsText(rs->Field(u"encryption"_s)), u"False"_s);
    QCOMPARE(rs->Field(u"usertype"_s).toInt(), 1);
    // True is accepted as a Jet yes/no literal, and the negative usertype is read back unchanged.
    rs = database->OpenRecordset(u"SELECT * FROM tblAuthority WHERE encryption=True"_s);
    QCOMPARE(db::AsText(rs->Field(u"userid"_s)), u"GELIO"_s);
    QCOMPARE(db::AsText(rs->Field(u"encryption"_s)), u"True"_s);
    QCOMPARE(rs->Field(u"usertype"_s).toInt(), -2);
}

// With only read permission left on the file, opening and counting must still work.
void TestEngine::opensReadOnlyFiles() {
    PlatformSeams seams;
    Collection f({Joke{1, u"α"_s, u"Α"_s, u"x"_s}});
    QFile::setPermissions(f.path(), QFile::ReadOwner | QFile::ReadUser);
    auto database = db::Database::Open(f.path());
    auto rs = database->OpenRecordset(u"SELECT count(*) FROM tblMain"_s);
    QCOMPARE(db::AsText(rs->Field(0)), u"1"_s);
}

void TestEngine::driveLetterPaths() {
    PlatformSeams seams;
    Collection f({Joke{1, u"α"_s, u"Α"_s, u"x"_s}});
    // Drive E is mapped to the fixture's folder and the path is given with a lowercase e; Q has no
    // entry in roots, so opening under Q must throw.
    seams.drives.roots[u'E'] = f.dir();
    auto database = db::Database::Open(u"e:\\Qvvvbts.xcm"_s);
    QCOMPARE(database->OpenRecordset(u"SELECT * FROM tblMain"_s)->RecordCount(), 1);
    QVERIFY_THROWS_EXCEPTION(db::EngineError, db::Database::Open(u"Q:\\qvvvbts.xcm"_s));
}

// A null value gives a null string, and true gives "True". SqlText wraps the text in double quotes
// and doubles each quote inside it.
void TestEngine::asText() {
    QCOMPARE(db::AsText(QVariant()), QString());
    QCOMPARE(db::AsText(QVariant(12)), u"12"_s);
    QCOMPARE(db::AsText(QVariant(true)), u"True"_s);
    QCOMPARE(db::SqlText(u"Ο \"Τοτός\""_s), u"\"Ο \"\"Τοτός\"\"\""_s);
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
