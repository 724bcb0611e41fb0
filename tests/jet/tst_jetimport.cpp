// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JetFixtures.h"
#include "db/Engine.h"
#include "db/JetOpen.h"
#include "support/Collection.h"
#include "support/PlatformSeams.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Real Jet files of both generations opened through the engine, as the reader opens them.
class TestJetImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void table1_data();
    void table1();
    void greekRowsWithNulls_data();
    void greekRowsWithNulls();
    void unmarkedJet3ReadsAsGreek();
    void memos();
    void originalDisc_data();
    void originalDisc();
    void valueTypes();
    void emptyDatabase();
    void copyReusedUntilTheFileChanges();
};

namespace {

// Each value is turned into the engine's text form, in column order, so rows compare as string
// lists.
QStringList asTexts(const QVariantList& row) {
    QStringList texts;
    for (const QVariant& value : row)
        texts << db::AsText(value);
    return texts;
}

// Sorting makes the comparison independent of the order in which the engine returns rows.
// QStringList sorts lexicographically, column by column.
QList<QStringList> sortedTexts(const QList<QVariantList>& rows) {
    QList<QStringList> out;
    for (const QVariantList& row : rows)
        out << asTexts(row);
    std::sort(out.begin(), out.end());
    return out;
}

// One field of a fixture TSV: "\n", "\t", "\r" and "\\" escapes; empty is Null.
QVariant tsvValue(const QString& field) {
    // An empty field is Null, so empty text cannot be written in a TSV fixture.
    if (field.isEmpty())
        return QVariant();
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash followed by any other character yields that character, so "\\" gives one
        // backslash. A lone backslash at the end of the field is kept as it is.
        if (field[i] == u'\\' && i + 1 < field.size()) {
            const QChar next = field[++i];
            out += next == u'n' ? u'\n' : next == u't' ? u'\t' : next == u'r' ? u'\r' : next;
        } else {
            out += field[i];
        }
    }
    return out;
}

// A file that cannot be opened gives an empty list. Blank lines, including the piece after a final
// newline, are skipped, and fields are split on tabs but not unescaped here.
QList<QStringList> tsvLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(line).split(u'\t');
    return lines;
}

} // namespace

// All later opens of Jet files go through the importer, so it is set before the first test runs.
void TestJetImport::initTestCase() {
    jetfixtures::useBuiltImporter();
}

// All four files hold the same Table1 rows, across both generations and with or without Greek.
void TestJetImport::table1_data() {
    QTest::addColumn<QString>("file");
    for (const char* name :
         {"jet3-sample.mdb", "jet4-sample.mdb", "greek-jet3-cp1253-header.mdb", "greek-jet4.mdb"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestJetImport::table1() {
    PlatformSeams seams;
    QFETCH(QString, file);
    const auto all = sortedTexts(
        jetfixtures::rows(jetFixture(file), u"SELECT * FROM Table1 WHERE A IN (\"a\", \"abcdefg\")"_s));
    // Booleans read as False/True, and a date at midnight reads as a bare yyyy-mm-dd.
    const QList<QStringList> expected{
        {u"a"_s, u"b"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"1981-12-12"_s, u"0"_s, u"False"_s},
        {u"abcdefg"_s, u"hijklmnop"_s, u"2"_s, u"222"_s, u"333333333"_s, u"444.555"_s, u"1974-09-21"_s,
         u"3.5"_s, u"True"_s},
    };
    QCOMPARE(all, expected);
}

void TestJetImport::greekRowsWithNulls_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("Jet 3, header 1253") << u"greek-jet3-cp1253-header.mdb"_s;
    QTest::newRow("Jet 4") << u"greek-jet4.mdb"_s;
}

void TestJetImport::greekRowsWithNulls() {
    PlatformSeams seams;
    QFETCH(QString, file);
    const QString path = jetFixture(file);

    const auto greek = jetfixtures::rows(path, u"SELECT * FROM Table1 WHERE C = 7"_s);
    QCOMPARE(greek.size(), 1);
    // A non-zero time of day adds hh:mm:ss to the date text.
    QCOMPARE(asTexts(greek[0]),
             (QStringList{u"Ελληνικά"_s, u"καλημέρα κόσμε — ΑΒΓ"_s, u"7"_s, u"-3"_s, u"123456"_s,
                          u"3.14159"_s, u"1997-06-15 13:45:00"_s, u"12.5"_s, u"True"_s}));

    const auto nulls = jetfixtures::rows(path, u"SELECT A, B FROM Table1 WHERE A IS NULL"_s);
    QCOMPARE(nulls.size(), 1);
    QVERIFY(nulls[0][0].isNull());
    // The file's null mask marks this B present and empty: "" stays "", apart from Null.
    QVERIFY(!nulls[0][1].isNull());
    QCOMPARE(nulls[0][1].toString(), QString());

    const auto early = jetfixtures::rows(path, u"SELECT * FROM Table1 WHERE A = \"x\""_s);
    QCOMPARE(early.size(), 1);
    QVERIFY(early[0][1].isNull());
    const QStringList texts = asTexts(early[0]);
    // mid(2, 4) is columns C to F, all holding 1.
    QCOMPARE(texts.mid(2, 4), (QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s}));
    // The ISO text sorts like the date, so a string comparison shows that the date lies before
    // 1899-12-30. The length check keeps an empty text from passing.
    QVERIFY2(texts[6] < u"1899-12-30"_s && texts[6].size() >= 10, qPrintable(texts[6]));
    QCOMPARE(texts.mid(7), (QStringList{u"-1.25"_s, u"True"_s}));
}

// The unmarked file has no code-page mark, yet its text must still decode as Greek.
void TestJetImport::unmarkedJet3ReadsAsGreek() {
    PlatformSeams seams;
    const auto rows = jetfixtures::rows(jetFixture(u"greek-jet3-cp1253-unmarked.mdb"_s),
                                        u"SELECT A, B FROM Table1 WHERE C = 2"_s);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(asTexts(rows[0]), (QStringList{u"Ελλάδα."_s, u"καλημέρα!"_s}));
}

void TestJetImport::memos() {
    PlatformSeams seams;
    QFile expectedFile(jetFixture(u"memo-jet3.expected"_s));
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> expected = expectedFile.readAll().split('\n');
    QVERIFY(expected.size() >= 2);

    const QString path = jetFixture(u"memo-jet3.mdb"_s);
    // The lambda returns a "<n rows>" text instead of a value when a row is missing or duplicated,
    // so a failed comparison shows the count.
    auto memo = [&](const QString& row) {
        const auto rows = jetfixtures::rows(path, u"SELECT B FROM Table1 WHERE A = \"%1\""_s.arg(row));
        return rows.size() == 1 ? rows[0][0] : QVariant(u"<%1 rows>"_s.arg(rows.size()));
    };
    QCOMPARE(memo(u"single"_s).toString(), QString::fromUtf8(expected[0]));
    QCOMPARE(memo(u"multi"_s).toString(), QString::fromUtf8(expected[1]));
    // Over 16 KiB of UTF-8 ensures that the memo really spans a chain of pages.
    QVERIFY(memo(u"multi"_s).toString().toUtf8().size() > 16 * 1024);
    QVERIFY(memo(u"null"_s).isNull());
    // A present but empty memo must stay distinct from a Null one.
    const QVariant empty = memo(u"empty"_s);
    QVERIFY(!empty.isNull());
    QCOMPARE(empty.toString(), QString());
    QVERIFY(!memo(u"inline"_s).toString().isEmpty());
}

void TestJetImport::originalDisc_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("tsv");
    // Both code-page variants must match the same TSV, so the code page in the header must not
    // change the decoded text.
    for (const QString& codePage : {u"1253"_s, u"1252"_s}) {
        const QString mdb = u"original-disc-%1.mdb"_s.arg(codePage);
        QTest::addRow("jokes, header %s", qPrintable(codePage))
            << mdb << u"tblMain"_s << u"original-disc-jokes.tsv"_s;
        QTest::addRow("users, header %s", qPrintable(codePage))
            << mdb << u"tblAuthority"_s << u"original-disc-users.tsv"_s;
    }
}

// The TSV header supplies the column list, and rows are compared by position against the TSV lines
// that follow the header.
void TestJetImport::originalDisc() {
    PlatformSeams seams;
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, tsv);
    const QList<QStringList> lines = tsvLines(jetFixture(tsv));
    QVERIFY(lines.size() > 1);
    const QStringList header = lines[0];
    const auto rows =
        jetfixtures::rows(jetFixture(file), u"SELECT %1 FROM %2"_s.arg(header.join(u", "_s), table));
    QCOMPARE(rows.size(), lines.size() - 1);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& line = lines[r + 1];
        QCOMPARE(line.size(), header.size());
        for (int c = 0; c < header.size(); ++c) {
            const QVariant expected = tsvValue(line[c]);
            const QVariant got = rows[r][c];
            const QString where = u"row %1, %2"_s.arg(r + 1).arg(header[c]);
            // The encryption column must be a real Boolean, which is true when the TSV says
            // "true".
            if (header[c] == u"encryption"_s) {
                QVERIFY2(got.typeId() == QMetaType::Bool, qPrintable(where));
                QCOMPARE(got.toBool(), expected.toString() == u"true"_s);
                continue;
            }
            // Null-ness is checked on its own before the text, so a Null and a value with the same
            // text are told apart.
            QVERIFY2(got.isNull() == expected.isNull(), qPrintable(where));
            QVERIFY2(db::AsText(got) == expected.toString(),
                     qPrintable(where + u": "_s + db::AsText(got).left(80) + u" | "_s +
                                expected.toString().left(80)));
        }
    }
}

void TestJetImport::valueTypes() {
    PlatformSeams seams;
    // Whole numbers stay whole numbers, yes/no reads as a Boolean, text as text.
    const auto rows = jetfixtures::rows(
        jetFixture(u"original-disc-1253.mdb"_s),
        u"SELECT userid, encryption, usertype FROM tblAuthority WHERE userid = 'GIANNIS'"_s);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].typeId(), QMetaType::QString);
    QCOMPARE(rows[0][1].typeId(), QMetaType::Bool);
    QCOMPARE(rows[0][1].toBool(), true);
    QCOMPARE(db::AsText(rows[0][1]), u"True"_s);
    // Either integer width is accepted; the value just must not arrive as text or a floating-point
    // number.
    QVERIFY(rows[0][2].typeId() == QMetaType::Int || rows[0][2].typeId() == QMetaType::LongLong);
    QCOMPARE(rows[0][2].toInt(), 1);

    const auto ids = jetfixtures::rows(jetFixture(u"original-disc-1253.mdb"_s),
                                       u"SELECT id FROM tblMain WHERE id = 306"_s);
    QCOMPARE(ids.size(), 1);
    QVERIFY(ids[0][0].typeId() == QMetaType::Int || ids[0][0].typeId() == QMetaType::LongLong);
}

void TestJetImport::emptyDatabase() {
    PlatformSeams seams;
    // Opening the empty database succeeds; only querying a table it lacks throws.
    auto database = db::Database::Open(jetFixture(u"jet4-empty.mdb"_s));
    QVERIFY_THROWS_EXCEPTION(db::EngineError, database->OpenRecordset(u"SELECT * FROM Table1"_s));
}

void TestJetImport::copyReusedUntilTheFileChanges() {
    PlatformSeams seams;
    // Named like the original's database: the header decides, not the name.
    const Collection jet = Collection::jet(u"jet3-sample.mdb"_s, u"qvvvbts.xcm"_s);
    const QString path = jet.path();

    // value(0).value(0) gives an invalid QVariant when there are no rows, instead of indexing out
    // of range.
    const auto count = [&] {
        return db::AsText(jetfixtures::rows(path, u"SELECT count(*) FROM Table1"_s).value(0).value(0));
    };
    QCOMPARE(count(), u"2"_s);
    const QString copy = db::importedCopyOf(path);
    const QDateTime imported = QFileInfo(copy).lastModified();
    // The 20 ms pause lets a re-import show up as a later modification time on the copy.
    QTest::qWait(20);
    QCOMPARE(count(), u"2"_s);
    // The same copy path and the same timestamp show that the second open reused the import.
    QCOMPARE(db::importedCopyOf(path), copy);
    QCOMPARE(QFileInfo(copy).lastModified(), imported);

    // Another Jet file in its place: same name, other size.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::copy(jetFixture(u"memo-jet3.mdb"_s), path));
    // memo-jet3.mdb's Table1 has 7 rows, so a count of 7 proves the changed file was imported
    // again.
    QCOMPARE(count(), u"7"_s);
}

QTEST_GUILESS_MAIN(TestJetImport)
#include "tst_jetimport.moc"
