// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Engine.h"
#include "db/Scramble.h"
#include "support/Collection.h"
#include "support/Files.h"
#include "support/MemoryBound.h"
#include "support/PlatformSeams.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// velmora-admin run as a real process on real files.
class TestAdmin : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. If the tool has not been built, the whole class is skipped. The
    // address-space bound is set in this process, so each QProcess started by admin() carries the
    // same limit.
    void initTestCase();
    void roundTrip();
    void badLineChangesNothing_data();
    void badLineChangesNothing();
    void createRefusesToOverwrite();
    void usersClearAndScrambled();
    void queryPrintsTsv();
    void queryPastItsDeadline();
    void fifosAreNeverWaitedOn();
    void recoversWhatAStoppedWriterLeft();
    void computedColumnIsRefused();
    void helpAndErrors_data();
    void helpAndErrors();
    void sampleCollection();

private:
    // One run of the tool: its exit code, and its standard output and error, each decoded as
    // UTF-8.
    struct Result {
        int code;
        QString out, err;
    };
    Result admin(const QStringList& args);
    QString write(const QString& name, const QByteArray& bytes);
    // Holds every file the tests create and is shared by all of them, so each test uses names of
    // its own. badLineChangesNothing adds the data tag to its file name for the same reason.
    QTemporaryDir m_dir;
};

static const QByteArray kHeader = "id\ttitlos\tcategory\tperigrafi\tsoundFile\n";

void TestAdmin::initTestCase() {
    if (!QFile::exists(QStringLiteral(VELMORA_BIN_DIR "/velmora-admin")))
        QSKIP("velmora-admin is not built");
    // Every run of the tool inherits the bound: one that asks for far more memory fails its test.
    memoryBound::limitAddressSpace();
}

// Starts the built tool with these arguments and waits at most 60 seconds. A run still going after
// that is killed. Whatever the tool had printed is returned together with its exit code.
TestAdmin::Result TestAdmin::admin(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VELMORA_BIN_DIR "/velmora-admin"), args);
    if (!p.waitForFinished(60000))
        p.kill();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Puts the bytes in a file in the shared temporary folder and returns its path, so the tool always
// reads a real file.
QString TestAdmin::write(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(name);
    writeBytes(path, bytes);
    return path;
}

void TestAdmin::roundTrip() {
    const QByteArray tsv =
        kHeader + u"1\tΤίτλος\tΟ \"Τοτός\"\tγραμμή\\nδεύτερη\\tμε tab και \\\\ κάθετο\tj001\n"
                  u"7\t  κενά  \t\t  μόνο κείμενο  \t\n"
                  u"3\t'μονά'\tΖώα\t-- ; [x] \"\"\tj003\r\n"_s.toUtf8();
    const QString a = m_dir.filePath(u"a.xcm"_s), b = m_dir.filePath(u"b.xcm"_s);
    QCOMPARE(admin({u"create"_s, a}).code, 0);
    const Result imported = admin({u"import"_s, a, write(u"in.tsv"_s, tsv)});
    QCOMPARE(imported.code, 0);
    const Result first = admin({u"export"_s, a});
    QCOMPARE(first.code, 0);
    // The header plus three rows gives four line ends.
    QCOMPARE(first.out.count(u'\n'), 4);
    QVERIFY(first.out.startsWith(u"id\ttitlos"_s));
    // The spaces around κενά and μόνο κείμενο survive, and the empty category and sound fields
    // export as nothing between the tabs.
    QVERIFY(first.out.contains(u"7\t  κενά  \t\t  μόνο κείμενο  \t\n"_s));
    QCOMPARE(admin({u"create"_s, b}).code, 0);
    QCOMPARE(admin({u"import"_s, b, write(u"out.tsv"_s, first.out.toUtf8())}).code, 0);
    // Importing an export and exporting again gives identical text, so export writes back exactly
    // the escapes that import decodes.
    QCOMPARE(admin({u"export"_s, b}).out, first.out);
    // The values themselves, read by the reader's engine.
    PlatformSeams seams;
    auto database = db::Database::Open(b);
    auto rs = database->OpenRecordset(u"SELECT * FROM tblMain WHERE id=1"_s);
    // In the stored value each escape has become the real newline, tab and single backslash.
    QCOMPARE(db::AsText(rs->Field(u"perigrafi"_s)), u"γραμμή\nδεύτερη\tμε tab και \\ κάθετο"_s);
    rs = database->OpenRecordset(u"SELECT * FROM tblMain WHERE id=7"_s);
    // An empty field is stored as Null, not as empty text.
    QVERIFY(rs->Field(u"category"_s).isNull());
    QVERIFY(rs->Field(u"soundFile"_s).isNull());
}

void TestAdmin::badLineChangesNothing_data() {
    QTest::addColumn<QByteArray>("tsv");
    QTest::addColumn<QString>("message");
    const QByteArray good = "10\tα\tβ\tγ\tj010\n11\tα\tβ\tγ\tj011\n";
    QTest::newRow("too few fields") << kHeader + good + "12\tα\tβ\n" << u"line 4"_s;
    QTest::newRow("bad id") << kHeader + good + "x\tα\tβ\tγ\t\n" << u"line 4"_s;
    QTest::newRow("id too big") << kHeader + good + "32768\tα\tβ\tγ\t\n" << u"line 4"_s;
    QTest::newRow("repeated id") << kHeader + good + "10\tα\tβ\tγ\t\n" << u"line 4"_s;
    QTest::newRow("id already stored") << kHeader + good + "1\tα\tβ\tγ\t\n" << u"line 4"_s;
    QTest::newRow("unknown escape") << kHeader + "12\tα\\q\tβ\tγ\t\n" << u"line 2"_s;
    // Longer than any value a collection holds: refused whole, never stored as Null.
    QTest::newRow("text too long to store")
        << kHeader + good + "12\tα\tβ\t" + QByteArray(9 * 1024 * 1024, 'x') + "\t\n"
        << u"line 4"_s;
    QTest::newRow("bad header") << QByteArray("id\ttitle\n") + good << u"line 1"_s;
    // Bytes that are not valid UTF-8 are reported by the encoding, not by a line.
    QTest::newRow("not UTF-8") << kHeader + "12\t\xe1\xe2\tβ\tγ\t\n" << u"UTF-8"_s;
}

// Each case gets a fresh database holding one joke with id 1, and its export is taken first. The
// bad import must exit with code 1, write only to standard error, and leave the export unchanged.
// So even the good rows before the bad line are not kept.
void TestAdmin::badLineChangesNothing() {
    QFETCH(QByteArray, tsv);
    QFETCH(QString, message);
    // Spaces in the data tag become underscores in the file name.
    const QString db =
        m_dir.filePath(u"bad-%1.xcm"_s.arg(QString::fromUtf8(QTest::currentDataTag())).replace(u' ', u'_'));
    QCOMPARE(admin({u"create"_s, db}).code, 0);
    QCOMPARE(admin({u"import"_s, db, write(u"one.tsv"_s, kHeader + "1\tένα\tκ\tκείμενο\t\n")}).code, 0);
    const QString before = admin({u"export"_s, db}).out;
    const Result r = admin({u"import"_s, db, write(u"bad.tsv"_s, tsv)});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(admin({u"export"_s, db}).out, before);
}

// The file exists but is not a collection. create must exit with code 1, report on standard error
// and leave the bytes untouched.
void TestAdmin::createRefusesToOverwrite() {
    const QString path = write(u"existing.xcm"_s, "keep me");
    const Result r = admin({u"create"_s, path});
    QCOMPARE(r.code, 1);
    QVERIFY(!r.err.isEmpty());
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

// A plain add-user stores the password as typed, with encryption False. --scrambled stores the
// scrambled text with encryption True. --type sets usertype.
void TestAdmin::usersClearAndScrambled() {
    const QString db = m_dir.filePath(u"users.xcm"_s);
    QCOMPARE(admin({u"create"_s, db}).code, 0);
    QCOMPARE(admin({u"add-user"_s, db, u"ZOLT"_s, u"MOXA"_s}).code, 0);
    QCOMPARE(admin({u"add-user"_s, db, u"GELIO"_s, u"γέλιο"_s, u"--scrambled"_s, u"--type"_s, u"2"_s}).code,
             0);
    // A type of 40000 is refused as a usage error (code 2), unlike the failure with code 1 just
    // below.
    QCOMPARE(admin({u"add-user"_s, db, u"X"_s, u"y"_s, u"--type"_s, u"40000"_s}).code, 2);
    QCOMPARE(admin({u"add-user"_s, db, u"X"_s, u"ώ"_s, u"--scrambled"_s}).code, 1); // no code above ώ
    const Result r =
        admin({u"query"_s, db, u"SELECT userid, pass, encryption, usertype FROM tblAuthority"_s});
    // query prints a header line and then one tab-separated line per row, with booleans written as
    // True and False.
    QCOMPARE(r.out, u"userid\tpass\tencryption\tusertype\nZOLT\tMOXA\tFalse\t0\nGELIO\tζΰξμς\tTrue\t2\n"_s);
    // Unscrambling the stored text gives back the password that was typed.
    QCOMPARE(db::unscramble(u"ζΰξμς"_s), u"γέλιο"_s);
}

// In query, the LIKE wildcard * is used and the output is TSV. Only reading statements are run.
void TestAdmin::queryPrintsTsv() {
    const QString db = m_dir.filePath(u"q.xcm"_s);
    QCOMPARE(admin({u"create"_s, db}).code, 0);
    QCOMPARE(admin({u"import"_s, db,
                    write(u"q.tsv"_s,
                          kHeader + u"1\tΆλογο\tΖώα\tα\\nβ\t\n2\tαβγό\tΖώα\tΚΑΛΗΜΕΡΑ\tj2\n"_s.toUtf8())})
                 .code,
             0);
    // The pattern is lower case and written with a tonos, the stored text is capitals without one,
    // and the expected output shows that the row matches.
    Result r = admin(
        {u"query"_s, db, u"select titlos, soundFile from tblMain where perigrafi like \"*καλημέρα*\""_s});
    QCOMPARE(r.out, u"titlos\tsoundFile\nαβγό\tj2\n"_s);
    r = admin({u"query"_s, db, u"SELECT titlos, perigrafi, soundFile FROM tblMain ORDER BY titlos DESC"_s});
    // A newline stored in a value is printed back as the two characters \n, and an empty value as
    // nothing. Άλογο sorts after αβγό, so it comes first in descending order.
    QCOMPARE(r.out, u"titlos\tperigrafi\tsoundFile\nΆλογο\tα\\nβ\t\nαβγό\tΚΑΛΗΜΕΡΑ\tj2\n"_s);
    // DELETE is refused with error 3075 and exit code 1.
    r = admin({u"query"_s, db, u"DELETE FROM tblMain"_s});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(u"3075"_s));
    // A list that is never closed is an error of the engine, wherever the statement comes from.
    r = admin({u"query"_s, db, u"SELECT titlos FROM tblMain WHERE perigrafi LIKE \"*[κα*\""_s});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"Invalid pattern string"_s), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

// With 100 rows, a join of six copies of the table has 100^6 = 10^12 rows to count. With --timeout
// 1 the count is stopped with the QueryTimeout error.
void TestAdmin::queryPastItsDeadline() {
    const QString db = m_dir.filePath(u"deadline.xcm"_s);
    QCOMPARE(admin({u"create"_s, db}).code, 0);
    QByteArray tsv = kHeader;
    for (int i = 1; i <= 100; ++i)
        tsv += QByteArray::number(i) + "\tτ\tκ\tκείμενο\t\n";
    QCOMPARE(admin({u"import"_s, db, write(u"deadline.tsv"_s, tsv)}).code, 0);
    // 10^12 rows to count.
    const QString endless = u"SELECT count(*) FROM tblMain AS a, tblMain AS b, tblMain AS c, tblMain AS d, "
                            u"tblMain AS e, tblMain AS g"_s;
    // --timeout is given before the database here and after it in other tests, so both places are
    // accepted.
    const Result r = admin({u"query"_s, u"--timeout"_s, u"1"_s, db, endless});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"error %1"_s.arg(db::errc::QueryTimeout)), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // The stopped query left the database readable: header plus 100 rows gives 101 line ends.
    const Result e = admin({u"export"_s, db, u"--timeout"_s, u"30"_s});
    QCOMPARE(e.code, 0);
    QCOMPARE(e.out.count(u'\n'), 101);
}

// Nothing ever opens the write end of this pipe, so any open that blocked would hang the test.
void TestAdmin::fifosAreNeverWaitedOn() {
    const QString fifo = m_dir.filePath(u"pipe"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString db = m_dir.filePath(u"fifo.xcm"_s);
    QCOMPARE(admin({u"create"_s, db}).code, 0);
    // A pipe given as the database is reported as FileNotFound and is never opened for reading.
    Result r = admin({u"query"_s, fifo, u"SELECT * FROM tblMain"_s});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"error %1"_s.arg(db::errc::FileNotFound)), qPrintable(r.err));
    // Import refuses a pipe as its input file, and the database still holds only its header.
    r = admin({u"import"_s, db, fifo});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"not a regular file"_s), qPrintable(r.err));
    QCOMPARE(admin({u"export"_s, db}).out.count(u'\n'), 1);
}

// A writer is stopped in the middle of a change. The next export must read the collection as it
// was before the change and remove the journal that was left. After that, recover finds nothing to
// repair.
void TestAdmin::recoversWhatAStoppedWriterLeft() {
    const QString db = m_dir.filePath(u"stopped.xcm"_s);
    QCOMPARE(admin({u"create"_s, db}).code, 0);
    QByteArray tsv = kHeader;
    for (int i = 1; i <= 200; ++i)
        tsv += QByteArray::number(i) + "\tτ\tκ\tκείμενο " + QByteArray::number(i) + "\t\n";
    QCOMPARE(admin({u"import"_s, db, write(u"stopped.tsv"_s, tsv)}).code, 0);
    const QString before = admin({u"export"_s, db}).out;
    // A writer that stops before its COMMIT, after part of the change reached the file.
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* h = nullptr;
        sqlite3_open(QFile::encodeName(db).constData(), &h);
        // A page cache of only 2 makes SQLite write changed pages into the database file before
        // the commit, so the file itself is left part-changed.
        sqlite3_exec(h, "PRAGMA cache_size = 2; BEGIN; UPDATE tblMain SET perigrafi = hex(randomblob(3000));",
                     nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    QCOMPARE(::waitpid(child, nullptr, 0), child);
    // A journal that is not empty shows there is a change that must be undone.
    QVERIFY(QFile(db + u"-journal"_s).size() > 0);
    const Result exported = admin({u"export"_s, db});
    QCOMPARE(exported.code, 0);
    QCOMPARE(exported.out, before);
    QVERIFY(!QFile::exists(db + u"-journal"_s));
    const Result again = admin({u"recover"_s, db});
    QCOMPARE(again.code, 0);
    QVERIFY(again.out.contains(u"nothing was left half-made"_s));
}

// Each row lists the arguments, the exit code, and text that standard output and standard error
// must contain. An empty string puts no demand on that stream. Code 2 marks a usage error and code
// 1 a failed run.
void TestAdmin::helpAndErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("outText");
    QTest::addColumn<QString>("errText");
    QTest::newRow("no command") << QStringList{} << 2 << u""_s << u"Usage"_s;
    QTest::newRow("unknown command") << QStringList{u"drop"_s} << 2 << u""_s << u"unknown command"_s;
    // Every command answers --help on standard output with exit code 0.
    for (const QString& c : {u"create"_s, u"import"_s, u"add-user"_s, u"query"_s, u"export"_s, u"recover"_s})
        QTest::addRow("%s --help", qPrintable(c))
            << QStringList{c, u"--help"_s} << 0 << u"Usage: velmora-admin "_s + c << u""_s;
    // The version text is checked in full, the licence line included.
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0
                               << u"velmora-admin " VELMORA_VERSION
                                  "\nCopyright (C) 2026 The velmora developers.\n"
                                  "License GPL-3.0-or-later: GNU GPL version 3 or later "
                                  "<https://gnu.org/licenses/gpl.html>.\n"_s
                               << u""_s;
    QTest::newRow("options of add-user")
        << QStringList{u"add-user"_s, u"--help"_s} << 0 << u"\n\nOptions:\n  --scrambled  Stores"_s << u""_s;
    QTest::newRow("options of query") << QStringList{u"query"_s, u"--help"_s} << 0
                                      << u"\n\nOptions:\n  --timeout SECONDS  Stops"_s << u""_s;
    QTest::newRow("missing arguments") << QStringList{u"import"_s, u"x.xcm"_s} << 2 << u""_s << u"Usage"_s;
    QTest::newRow("timeout not a number")
        << QStringList{u"query"_s, u"x.xcm"_s, u"SELECT 1"_s, u"--timeout"_s, u"soon"_s} << 2 << u""_s
        << u"--timeout"_s;
    // A timeout must be a positive number. Zero is a usage error, just as a word is.
    QTest::newRow("timeout zero") << QStringList{u"export"_s, u"--timeout"_s, u"0"_s, u"x.xcm"_s} << 2
                                  << u""_s << u"--timeout"_s;
    // A database path that does not exist gives error 3024 with exit code 1.
    QTest::newRow("missing database")
        << QStringList{u"export"_s, u"/nonexistent/x.xcm"_s} << 1 << u""_s << u"3024"_s;
}

// When the run fails, standard output must also be empty.
void TestAdmin::helpAndErrors() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, outText);
    QFETCH(QString, errText);
    const Result r = admin(args);
    QCOMPARE(r.code, code);
    QVERIFY(r.out.contains(outText));
    QVERIFY2(r.err.contains(errText), qPrintable(r.err));
    if (code != 0)
        QVERIFY(r.out.isEmpty());
}

// This runs against the sample collection that is built beside the tool, and checks it only by
// counts and by its users.
void TestAdmin::sampleCollection() {
    const QString sample = QStringLiteral(VELMORA_BIN_DIR "/qvvvbts.xcm");
    if (!QFile::exists(sample))
        QSKIP("the sample collection is not built");
    Result r = admin({u"query"_s, sample, u"SELECT Distinct category FROM tblMain ORDER BY category"_s});
    // The header plus at least six categories means at least seven line ends. The listing contains
    // a double quote.
    QVERIFY(r.out.count(u'\n') >= 7); // header and at least six categories
    QVERIFY(r.out.contains(u'"'));
    r = admin({u"query"_s, sample, u"SELECT count(*) FROM tblMain"_s});
    QVERIFY(r.out.section(u'\n', 1, 1).toInt() >= 60);
    r = admin({u"query"_s, sample, u"SELECT id FROM tblMain WHERE soundFile IS NULL"_s});
    // Three line ends are the header plus two ids, so exactly two jokes have no recording.
    QCOMPARE(r.out.count(u'\n'), 3);
    r = admin({u"query"_s, sample, u"SELECT userid, encryption FROM tblAuthority ORDER BY userid"_s});
    // The sample's users are GELIO, stored scrambled, and ZOLT, stored plain, listed in userid
    // order.
    QCOMPARE(r.out, u"userid\tencryption\nGELIO\tTrue\nZOLT\tFalse\n"_s);
}

// A 100 KB collection whose category is computed at every read (7 MB a row, 3,000 rows): refused with
// the column named, never read into memory.
void TestAdmin::computedColumnIsRefused() {
    // The table with the generated column is built beside tblMain and then renamed to it. Because
    // category is computed, only id, titlos and perigrafi are inserted, for 3,000 rows.
    const QString db = m_dir.filePath(u"computed.xcm"_s);
    QCOMPARE(admin({u"create"_s, db}).code, 0);
    // The SQL runs on the file directly, not through velmora-admin, which has no statement that
    // builds such a table.
    execSql(db, u"CREATE TABLE t2 (id INTEGER, titlos TEXT, category TEXT GENERATED ALWAYS AS "
                "(printf('%.*c', 7000000, 'x')) VIRTUAL, perigrafi TEXT, soundFile TEXT);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO t2 (id, titlos, perigrafi) SELECT i, 't', 'k' FROM n;"
                "DROP TABLE tblMain; ALTER TABLE t2 RENAME TO tblMain;"_s);
    // Even a bare count(*) is refused, and the column it stops on is named in quotes.
    const Result r = admin({u"query"_s, db, u"SELECT count(*) FROM tblMain"_s});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"error 3049"_s) && r.err.contains(u"'category'"_s), qPrintable(r.err));
}

// Creates the application and runs every private slot in the order it is declared.
QTEST_MAIN(TestAdmin)
#include "tst_admin.moc"
