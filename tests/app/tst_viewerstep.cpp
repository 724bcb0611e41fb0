// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The viewer's step to the previous or next joke, without the viewer: what it reads, and that what
// is on screen stays when the joke there cannot be read.
#include "app/AppState.h"
#include "app/ViewerStep.h"
#include "support/Collection.h"
#include "support/Files.h"
#include "support/PlatformSeams.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(app::StepResult)

namespace {

// The state of the viewer showing the first of three listed jokes, ids 11, 12 and 13.
void showFirst(const QString& path) {
    auto& s = app::appState();
    s.gDBPath = path;
    s.gIdList[1] = 11;
    s.gIdList[2] = 12;
    s.gIdList[3] = 13;
    s.gIdListMax = 3;
    s.gIdCount = 4;
    s.gCurrentRow = 1;
    s.gCurrentId = 11;
    s.gRecTitle = u"Τίτλος 1"_s;
    s.gRecText = u"κείμενο 1"_s;
    s.gRecCategory = u"Κατηγορία 00001"_s;
    s.gRecSoundFile = u"joke1"_s;
    s.gReportSQL = app::viewerReportSql(11);
}

// Everything that names the joke on screen, as one comparable text.
QString shown() {
    const auto& s = app::appState();
    return QStringList{QString::number(s.gCurrentRow),
                       QString::number(s.gCurrentId),
                       s.gRecTitle,
                       s.gRecText,
                       s.gRecCategory,
                       s.gRecSoundFile,
                       s.gReportSQL}
        .join(u'|');
}

} // namespace

class TestViewerStep : public QObject {
    Q_OBJECT
private slots:
    void init() { app::resetAppState(); }
    void reportStatement();
    void steps_data();
    void steps();
    void jokeThatCannotBeReadChangesNothing_data();
    void jokeThatCannotBeReadChangesNothing();
    void engineErrorIsReturned();
};

void TestViewerStep::reportStatement() {
    QCOMPARE(app::viewerReportSql(42), u" SELECT * FROM tblMain WHERE id=42 "_s);
    QCOMPARE(app::viewerReportSql(-3), u" SELECT * FROM tblMain WHERE id=-3 "_s);
}

void TestViewerStep::steps_data() {
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("listMax");
    QTest::addColumn<int>("delta");
    QTest::addColumn<app::StepResult>("result");
    QTest::addColumn<int>("row"); // where the viewer is afterwards; its joke is numbered as the row
    using R = app::StepResult;
    QTest::newRow("next") << 1 << 3 << 1 << R::Loaded << 2;
    QTest::newRow("previous") << 3 << 3 << -1 << R::Loaded << 2;
    QTest::newRow("to the last listed") << 2 << 3 << 1 << R::Loaded << 3;
    QTest::newRow("before the first") << 1 << 3 << -1 << R::Nowhere << 1;
    QTest::newRow("past the list") << 3 << 3 << 1 << R::Nowhere << 3;
    // The grid lists more rows than gIdList has slots for: from those there is nowhere to go.
    QTest::newRow("past the slots") << 200 << 300 << 1 << R::Nowhere << 200;
}

void TestViewerStep::steps() {
    QFETCH(int, fromRow);
    QFETCH(int, listMax);
    QFETCH(int, delta);
    QFETCH(app::StepResult, result);
    QFETCH(int, row);
    PlatformSeams seams;
    const Collection collection(numberedJokes(3, 11));
    showFirst(collection.path());
    auto& s = app::appState();
    s.gIdListMax = qint16(listMax);
    s.gCurrentRow = qint16(fromRow);
    const QString before = shown();

    const app::JokeStep step = app::stepJoke(delta);
    QCOMPARE(step.result, result);
    QVERIFY(!step.error);
    QVERIFY(seams.messages.shown.empty());
    if (result == app::StepResult::Nowhere) {
        QCOMPARE(shown(), before);
        return;
    }
    QCOMPARE(s.gCurrentRow, qint16(row));
    QCOMPARE(s.gCurrentId, qint16(10 + row));
    QCOMPARE(s.gRecTitle, u"Τίτλος %1"_s.arg(row));
    QCOMPARE(s.gRecText, u"κείμενο %1"_s.arg(row));
    QCOMPARE(s.gRecCategory, u"Κατηγορία %1"_s.arg(row, 5, 10, QChar(u'0')));
    QCOMPARE(s.gRecSoundFile, u"joke%1"_s.arg(row));
    QCOMPARE(s.gReportSQL, app::viewerReportSql(qint16(10 + row)));
}

void TestViewerStep::jokeThatCannotBeReadChangesNothing_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("told");
    QTest::newRow("gone") << u"DELETE FROM tblMain WHERE id = 12"_s << u"ΔΕΝ βρέθηκε η εγγραφή"_s;
    QTest::newRow("twice") << u"INSERT INTO tblMain (id, titlos) VALUES (12, 'Άλλο')"_s
                           << u"Βρέθηκαν περισσότερες εγγραφές"_s;
}

void TestViewerStep::jokeThatCannotBeReadChangesNothing() {
    QFETCH(QString, change);
    QFETCH(QString, told);
    PlatformSeams seams;
    const Collection collection(numberedJokes(3, 11));
    collection.exec(change);
    showFirst(collection.path());
    const QString before = shown();

    const app::JokeStep step = app::stepJoke(+1);
    QCOMPARE(step.result, app::StepResult::NotLoaded);
    QVERIFY(!step.error);
    QCOMPARE(shown(), before);
    // Told once, by the reading of the record.
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QCOMPARE(seams.messages.shown[0].text, told);
}

void TestViewerStep::engineErrorIsReturned() {
    PlatformSeams seams;
    const Collection collection(numberedJokes(3, 11));
    showFirst(collection.path());
    writeBytes(collection.path(), "not a collection any more");
    const QString before = shown();

    const app::JokeStep step = app::stepJoke(+1);
    QCOMPARE(step.result, app::StepResult::NotLoaded);
    QVERIFY(step.error);
    QVERIFY(!step.error->description().isEmpty());
    QCOMPARE(shown(), before);
    QVERIFY(seams.messages.shown.empty());
}

QTEST_GUILESS_MAIN(TestViewerStep)
#include "tst_viewerstep.moc"
