// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ReportJokes.h"
#include "db/CollectionWriter.h"
#include "db/Engine.h"
#include "report/ReportRows.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// These are the exact messages ReportOpenError should carry in three cases: a collection that does
// not open, a statement whose rows cannot be read, and a result too large for one report.
const QString kCannotOpen = u"Η βάση δεδομένων των ανεκδότων δεν άνοιξε για την εκτύπωση"_s;
const QString kCannotRead = u"Τα ανέκδοτα για την εκτύπωση δεν διαβάστηκαν από τη βάση δεδομένων"_s;
const QString kTooMany = u"Τα ανέκδοτα είναι περισσότερα από 32767 και δεν χωρούν σε μία εκτύπωση"_s;

// A collection at path with count jokes, ids 1.. (repeating after 32767), titles "Τίτλος <id>".
void writeJokes(const QString& path, int count) {
    // create makes the file first, and the writer then adds every row between begin and commit.
    db::CollectionWriter::create(path);
    db::CollectionWriter writer(path);
    writer.begin();
    for (int i = 0; i < count; ++i) {
        // Ids wrap so they stay in the 16-bit range. For example, i = 32767 gives id 1 again, so
        // the 32768-joke collection holds two jokes with id 1.
        const int id = i % 32767 + 1;
        writer.addJoke({id, u"Τίτλος %1"_s.arg(id), u"Κατηγορία"_s, u"Κείμενο %1"_s.arg(id), QVariant()});
    }
    writer.commit();
}

} // namespace

class TestReportJokes : public QObject {
    Q_OBJECT
private slots:
    void readsTheRowsOfOneRun_data();
    void readsTheRowsOfOneRun();
    void failures_data();
    void failures();
    void tooManyRows();

private:
    // The test object keeps one temporary folder for all its tests. Collections written by earlier
    // data rows are reused, which is why the tests check QFile::exists before writing.
    QTemporaryDir m_dir;
};

void TestReportJokes::readsTheRowsOfOneRun_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("every joke") << u"SELECT * FROM tblMain ORDER BY id"_s
                                << QStringList{u"Τίτλος 1"_s, u"Τίτλος 2"_s, u"Τίτλος 3"_s};
    QTest::newRow("one joke") << u"SELECT * FROM tblMain WHERE id=2"_s << QStringList{u"Τίτλος 2"_s};
    QTest::newRow("none") << u"SELECT * FROM tblMain WHERE id=99"_s << QStringList{};
}

void TestReportJokes::readsTheRowsOfOneRun() {
    QFETCH(QString, statement);
    QFETCH(QStringList, titles);
    const QString path = m_dir.filePath(u"three.xcm"_s);
    // Only the first data row writes the three-joke collection; the later rows read the same file.
    if (!QFile::exists(path))
        writeJokes(path, 3);
    app::ReportJokes opened = app::openReportJokes(path, statement);
    QVERIFY(opened.database && opened.records && opened.jokes);
    QCOMPARE(opened.jokes->size(), int(titles.size()));
    QStringList read;
    // row(i) returns an empty value past the last row, which ends the loop. The init-statement
    // keeps i inside the loop.
    for (int i = 0; const auto row = opened.jokes->row(i); ++i)
        read << db::AsText(row->titlos);
    QCOMPARE(read, titles);
    // Reading every row to the end must not leave the result marked as failed.
    QVERIFY(!opened.jokes->failed());
}

void TestReportJokes::failures_data() {
    QTest::addColumn<bool>("collection");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");
    // missing.xcm is never written, so this row fails while opening, before any statement runs.
    QTest::newRow("no collection") << false << u"SELECT * FROM tblMain"_s << db::errc::FileNotFound
                                   << kCannotOpen;
    QTest::newRow("no such table") << true << u"SELECT * FROM tblNone"_s << db::errc::TableNotFound
                                   << kCannotRead;
    QTest::newRow("rows without the joke fields")
        << true << u"SELECT id FROM tblMain"_s << db::errc::ItemNotFound << kCannotRead;
}

// The error window's number and message; the description is the engine's, then the path that did not
// open or the statement that was not read.
void TestReportJokes::failures() {
    QFETCH(bool, collection);
    QFETCH(QString, statement);
    // For a given name, the file is written on first use and reused after that, so only a missing
    // file is ever absent.
    const QString path = m_dir.filePath(collection ? u"one.xcm"_s : u"missing.xcm"_s);
    if (collection && !QFile::exists(path))
        writeJokes(path, 1);
    try {
        app::openReportJokes(path, statement);
        QFAIL("the report opened");
    } catch (const app::ReportOpenError& e) {
        QTEST(e.number(), "number");
        QTEST(e.message(), "message");
        // The tail of the description depends on the case. When the collection opened, it is CR LF
        // and then the statement. When it did not open, it is CR LF and then the path.
        QVERIFY2(e.description().endsWith(u"\r\n"_s + (collection ? statement : path)),
                 qPrintable(e.description()));
        // The engine's own text must come ahead of that tail, so the whole description has to be
        // longer than CR LF plus the statement.
        QVERIFY(e.description().size() > statement.size() + 2);
    }
}

void TestReportJokes::tooManyRows() {
    const QString path = m_dir.filePath(u"many.xcm"_s);
    // 32768 rows is one more than 32767, the largest count kTooMany allows.
    writeJokes(path, 32768);
    const QString statement = u"SELECT * FROM tblMain"_s;
    try {
        app::openReportJokes(path, statement);
        QFAIL("32768 jokes opened as one report");
    } catch (const app::ReportOpenError& e) {
        QCOMPARE(e.number(), db::errc::Overflow);
        QCOMPARE(e.message(), kTooMany);
        QVERIFY(e.description().endsWith(u"\r\n"_s + statement));
    }
    // One fewer fits.
    const app::ReportJokes opened = app::openReportJokes(path, u"SELECT * FROM tblMain WHERE id>1"_s);
    QCOMPARE(opened.jokes->size(), 32766);
}

QTEST_GUILESS_MAIN(TestReportJokes)
#include "tst_reportjokes.moc"
