// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JetFixtures.h"
#include "support/Collection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// velmora-admin on Jet files: import-jet, and query straight on a Jet file.
class TestJetAdmin : public QObject {
    Q_OBJECT
private slots:
    void queryOnJetEqualsQueryOnItsCopy_data();
    void queryOnJetEqualsQueryOnItsCopy();
    void importSaysWhatItRead();
    void importErrors_data();
    void importErrors();
};

namespace {

// A code of -1 means the run timed out or did not end normally, so a crash never matches an
// expected 0 or 1.
struct Run {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The call waits at most 60 s; on timeout it returns at once with code -1 and empty out and err,
// without reading either stream.
Run admin(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(VELMORA_BIN_DIR) + u"/velmora-admin"_s, args);
    Run run;
    if (!process.waitForFinished(60'000))
        return run;
    // exitCode() is only meaningful after a normal exit, so a crash is mapped to -1 as well.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// A rows value of -1 means the count is not pinned, only that at least one data row comes back.
void TestJetAdmin::queryOnJetEqualsQueryOnItsCopy_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("rows");
    QTest::newRow("LIKE, Jet 3") << u"jet3-sample.mdb"_s << u"SELECT * FROM Table1 WHERE A LIKE \"abc*\""_s
                                 << 1;
    QTest::newRow("LIKE, Jet 4") << u"jet4-sample.mdb"_s << u"SELECT * FROM Table1 WHERE A LIKE \"abc*\""_s
                                 << 1;
    QTest::newRow("ORDER BY, Greek") << u"greek-jet3-cp1253-header.mdb"_s
                                     << u"SELECT A, B, G FROM Table1 ORDER BY B, A"_s << 5;
    QTest::newRow("jokes by category")
        << u"original-disc-1252.mdb"_s
        << u"SELECT id, titlos FROM tblMain WHERE perigrafi LIKE \"*γάιδαρ*\" ORDER BY category, id"_s << -1;
}

// The Jet file is imported into a collection, then the same query runs on both. Their outputs must
// be byte-identical.
void TestJetAdmin::queryOnJetEqualsQueryOnItsCopy() {
    QFETCH(QString, file);
    QFETCH(QString, statement);
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.xcm"_s);
    const Run imported = admin({u"import-jet"_s, jetFixture(file), copy});
    QCOMPARE(imported.code, 0);

    const Run onJet = admin({u"query"_s, jetFixture(file), statement});
    const Run onCopy = admin({u"query"_s, copy, statement});
    QCOMPARE(onJet.code, 0);
    QCOMPARE(onCopy.code, 0);
    QCOMPARE(onJet.err, QByteArray());
    // Each output line ends in '\n': one header line plus one per row. For example, the Greek
    // ORDER BY case expects 5 rows, so 6 newlines.
    const int lines = int(onJet.out.count('\n'));
    if (rows >= 0)
        QCOMPARE(lines, rows + 1); // with the header
    else
        QVERIFY(lines > 1);
    // The byte comparison also covers row order, which matters for the ORDER BY cases.
    QCOMPARE(onJet.out, onCopy.out);
}

// The import summary must give per-table counts and a total, traced as 306 + 6 = 312 rows.
void TestJetAdmin::importSaysWhatItRead() {
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"disc.xcm"_s);
    const Run run = admin({u"import-jet"_s, jetFixture(u"original-disc-1253.mdb"_s), copy});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromUtf8(run.out);
    QVERIFY2(out.contains(u"2 table(s), 312 row(s)"_s), qPrintable(out));
    QVERIFY2(out.contains(u"tblMain: 306 row(s)"_s), qPrintable(out));
    QVERIFY2(out.contains(u"tblAuthority: 6 row(s)"_s), qPrintable(out));

    // The copy is an ordinary collection: the TSV export of the tool reads it.
    const Run users = admin({u"query"_s, copy, u"SELECT userid FROM tblAuthority WHERE encryption"_s});
    QCOMPARE(users.code, 0);
    // The TSV export is a header line, then one value per line, each ending in a newline.
    QCOMPARE(QString::fromUtf8(users.out), u"userid\nGIANNIS\nmaria\n"_s);

    // An existing file is never written over.
    const Run again = admin({u"import-jet"_s, jetFixture(u"jet3-sample.mdb"_s), copy});
    // A second import onto the existing file must fail with code 1, and the copy must still count
    // 306 rows.
    QCOMPARE(again.code, 1);
    QVERIFY(again.err.contains("already exists"));
    // value(1) is the first line after the header; it is empty if the output has fewer lines.
    QCOMPARE(admin({u"query"_s, copy, u"SELECT count(*) FROM tblMain"_s}).out.split('\n').value(1), "306");
}

void TestJetAdmin::importErrors_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("damaged") << u"hostile/null-usage-map-1.mdb"_s;
    QTest::newRow("hangs the library's catalog") << u"hostile/hang-catalog-1.mdb"_s;
    QTest::newRow("not a Jet file") << u"original-disc-jokes.tsv"_s;
    QTest::newRow("missing") << u"no-such-file.mdb"_s;
}

// Every failure must give code 1, an empty stdout and an error prefix on stderr. The directory
// listing, which omits hidden files under QDir::Files, must also be empty.
void TestJetAdmin::importErrors() {
    QFETCH(QString, source);
    QTemporaryDir dir;
    const QString target = dir.filePath(u"out.xcm"_s);
    const Run run = admin({u"import-jet"_s, jetFixture(source), target});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QByteArray()); // nothing of the library's chatter on the data stream
    QVERIFY2(run.err.startsWith("velmora-admin import-jet: error "), run.err.constData());
    QVERIFY(!QFile::exists(target));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestJetAdmin)
#include "tst_jetadmin.moc"
