// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"
#include "app/AppState.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/grid/SoundSpot.h"
#include "forms/print/frmEktiposiX.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "report/ReportRows.h"
#include "support/ReportText.h"
#include "support/Widgets.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// Each slot opens a results viewer over a fixture through withViewerAt and checks it inside the
// callback.
class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void showsTheJoke();
    void stepButtons_data();
    void stepButtons();
    void steppingReloadsFromTheDatabase();
    void stepsPastIdsBelowOne();
    void failedStepStaysOnTheJokeShown_data();
    void failedStepStaysOnTheJokeShown();
    void soundImage_data();
    void soundImage();
    void soundsNoticeAtEachOpening();
};

void TestViewer::showsTheJoke() {
    // Title and category are padded with spaces, and the text has a CRLF and trailing spaces. The
    // viewer shows them trimmed, with the line break as a single "\n".
    BrowseFixture f({{41, u"  Ο τίτλος  "_s, u" Ζώα "_s, u"Πρώτη γραμμή\r\nδεύτερη γραμμή  "_s, u"j41"_s}});
    withViewerAt(f, 1, [&](frmResults& v) {
        auto* cmdOK = child<QPushButton>(v, "cmdOK");
        QCOMPARE(v.windowTitle(), u"Αποτελέσματα αναζήτησης - Ανέκδοτο"_s);
        QCOMPARE(child<QLabel>(v, "Label2")->text(), u"Κατηγορία"_s);
        QCOMPARE(child<QLabel>(v, "Label1")->text(), u"Τίτλος"_s);
        QCOMPARE(child<QGroupBox>(v, "fDetails")->title(), u"Ανέκδοτο"_s);
        QCOMPARE(child<QPushButton>(v, "cmdPrevious")->text(), u"<"_s);
        QCOMPARE(child<QPushButton>(v, "cmdNext")->text(), u">"_s);
        QCOMPARE(cmdOK->text(), u"Επιστροφή"_s);
        QCOMPARE(child<QLineEdit>(v, "tLexi")->text(), u"Ζώα"_s);
        QCOMPARE(child<QLineEdit>(v, "tTitlos")->text(), u"Ο τίτλος"_s);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->toPlainText(), u"Πρώτη γραμμή\nδεύτερη γραμμή"_s);
        // gReportSQL selects only id 41, the joke on screen.
        QCOMPARE(idsOf(f.dbPath, app::appState().gReportSQL), QList<int>{41}); // what print prints
        QVERIFY(child<forms::ClickLabel>(v, "imgPrint")->isVisible());
        QVERIFY(child<forms::ClickLabel>(v, "imgEmail")->isVisible());
        QVERIFY(child<forms::LineWidget>(v, "lineSound", 0)->isHidden());
        QVERIFY(child<forms::LineWidget>(v, "lineSound", 1)->isHidden());
        // Clicking "Επιστροφή" unloads the viewer.
        QTest::mouseClick(cmdOK, Qt::LeftButton);
        QVERIFY(v.isUnloaded());
    });
}

void TestViewer::stepButtons_data() {
    QTest::addColumn<int>("jokes");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    // In the short listings, "<" is hidden on the first row and ">" on the last. With one joke,
    // both are hidden.
    QTest::newRow("first row") << 5 << 1 << false << true;
    QTest::newRow("one joke") << 1 << 1 << false << false;
    QTest::newRow("middle") << 5 << 3 << true << true;
    QTest::newRow("last row") << 5 << 5 << true << false;
    // In a 250-joke listing, rows 199 and 200 already show no ">", even though the listing goes
    // on.
    QTest::newRow("row 199 of 250") << 250 << 199 << true << false;
    QTest::newRow("row 200 of 250") << 250 << 200 << true << false;
    // Past the rows gIdList holds there is no id to step to.
    QTest::newRow("row 250 of 250") << 250 << 250 << false << false;
}

void TestViewer::stepButtons() {
    QFETCH(int, jokes);
    QFETCH(int, row);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    // Ids start at 101, and row N's title reads "Τίτλος N".
    BrowseFixture f(numberedJokes(jokes, 101));
    withViewerAt(f, row, [&](frmResults& v) {
        auto* cmdNext = child<QPushButton>(v, "cmdNext");
        auto* cmdPrevious = child<QPushButton>(v, "cmdPrevious");
        QCOMPARE(child<QLineEdit>(v, "tTitlos")->text(), u"Τίτλος %1"_s.arg(row));
        QCOMPARE(app::appState().gCurrentRow, row);
        QCOMPARE(cmdPrevious->isVisible(), previous);
        QCOMPARE(cmdNext->isVisible(), next);
        // The step buttons are hidden, never disabled, when there is nowhere to step.
        QVERIFY(cmdPrevious->isEnabled());
        QVERIFY(cmdNext->isEnabled());
    });
}

void TestViewer::steppingReloadsFromTheDatabase() {
    BrowseFixture f(numberedJokes(3, 101));
    withViewerAt(f, 1, [&](frmResults& v) {
        auto* cmdPrevious = child<QPushButton>(v, "cmdPrevious");
        auto* tTitlos = child<QLineEdit>(v, "tTitlos");
        auto* cmdNext = child<QPushButton>(v, "cmdNext");
        // The title of id 102 is changed under the open viewer. Showing "Αλλαγμένος 2" proves that
        // the step re-reads the database rather than a kept copy.
        execSql(f.dbPath, u"UPDATE tblMain SET titlos='Αλλαγμένος 2' WHERE id=102"_s);
        // Clearing the player log leaves only the lines this step writes. The step must then log a
        // close of the player numbered by created().
        f.players.clear();
        QTest::mouseClick(cmdNext, Qt::LeftButton);
        QCOMPARE(tTitlos->text(), u"Αλλαγμένος 2"_s);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->toPlainText(), u"κείμενο 2"_s);
        QCOMPARE(app::appState().gCurrentRow, 2);
        QCOMPARE(app::appState().gCurrentId, 102);
        QCOMPARE(idsOf(f.dbPath, app::appState().gReportSQL), QList<int>{102}); // what print prints
        QVERIFY(cmdPrevious->isVisible());
        QVERIFY(cmdNext->isVisible());
        QVERIFY(f.players.lines().contains(u"%1:close"_s.arg(f.players.created())));
        QVERIFY(soundImageStops(v)); // stopped, then the new joke's recording started

        execSql(f.dbPath, u"UPDATE tblMain SET titlos='Αλλαγμένος 1' WHERE id=101"_s);
        // Stepping back re-reads id 101 as well. On row 1 the "<" button hides again.
        QTest::mouseClick(cmdPrevious, Qt::LeftButton);
        QCOMPARE(tTitlos->text(), u"Αλλαγμένος 1"_s);
        QCOMPARE(app::appState().gCurrentRow, 1);
        QVERIFY(!cmdPrevious->isVisible());

        // Two steps reach row 3. Its title was never changed, and ">" hides on the last row.
        QTest::mouseClick(cmdNext, Qt::LeftButton);
        QTest::mouseClick(cmdNext, Qt::LeftButton);
        QCOMPARE(tTitlos->text(), u"Τίτλος 3"_s);
        QVERIFY(!cmdNext->isVisible());
    });
    // None of these steps showed a message box.
    QVERIFY(f.seams.messages.shown.empty());
}

// Ids of 0 and below (a collection made by other tools) are listed rows like any other: ">" steps
// over them to the end of the listing.
void TestViewer::stepsPastIdsBelowOne() {
    BrowseFixture f(numberedJokes(1));
    // The fixture's file is removed and replaced by a tblMain whose ids are 1, 0, -4 and 2, stored
    // in that order.
    QVERIFY(QFile::remove(f.dbPath));
    execSql(f.dbPath, u"CREATE TABLE tblMain(id INTEGER, titlos TEXT, category TEXT, perigrafi TEXT, "
                      "soundFile TEXT); INSERT INTO tblMain VALUES (1, 'α', 'Ζώα', 'κ', ''), "
                      "(0, 'β', 'Ζώα', 'κ', ''), (-4, 'γ', 'Ζώα', 'κ', ''), (2, 'δ', 'Ζώα', 'κ', '');"_s);
    withViewerAt(f, 1, [&](frmResults& v) {
        auto* cmdNext = child<QPushButton>(v, "cmdNext");
        auto* tTitlos = child<QLineEdit>(v, "tTitlos");
        QStringList titles{tTitlos->text()};
        // The loop relies on ">" hiding at the last row. Titles are collected in step order, so
        // the expected result is the stored order.
        while (cmdNext->isVisible()) {
            QTest::mouseClick(cmdNext, Qt::LeftButton);
            titles << tTitlos->text();
        }
        QCOMPARE(titles, (QStringList{u"α"_s, u"β"_s, u"γ"_s, u"δ"_s}));
        // The walk ends on id 2, the last stored row.
        QCOMPARE(app::appState().gCurrentId, 2);
    });
}

void TestViewer::failedStepStaysOnTheJokeShown_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    // Deleting id 102 makes the step find no record. Renumbering 103 to 102 makes it find two
    // records.
    QTest::newRow("record deleted") << u"DELETE FROM tblMain WHERE id=102"_s << u"ΔΕΝ βρέθηκε η εγγραφή"_s;
    QTest::newRow("id listed twice") << u"UPDATE tblMain SET id=102 WHERE id=103"_s
                                     << u"Βρέθηκαν περισσότερες εγγραφές"_s;
}

void TestViewer::failedStepStaysOnTheJokeShown() {
    QFETCH(QString, statement);
    QFETCH(QString, message);
    BrowseFixture f(numberedJokes(3, 101));
    withViewerAt(f, 1, [&](frmResults& v) {
        auto* cmdNext = child<QPushButton>(v, "cmdNext");
        // The database is changed while row 1 is shown, so the next step to id 102 fails.
        execSql(f.dbPath, statement);
        // The player log is kept before the click, to show that the failed step leaves the
        // recording untouched.
        const QStringList playerBefore = f.players.lines();
        QVERIFY(soundImageStops(v));
        QTest::mouseClick(cmdNext, Qt::LeftButton);
        // Exactly one message box is shown, titled "Πρόβλημα" and carrying the row's text.
        QCOMPARE(f.seams.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.seams.messages.shown[0].text, message);
        QCOMPARE(f.seams.messages.shown[0].title, u"Πρόβλημα"_s);
        // Everything stays with the joke on screen: boxes, row, id, record, buttons, recording.
        QCOMPARE(child<QLineEdit>(v, "tTitlos")->text(), u"Τίτλος 1"_s);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->toPlainText(), u"κείμενο 1"_s);
        const app::AppState& s = app::appState();
        QCOMPARE(s.gCurrentRow, 1);
        QCOMPARE(s.gCurrentId, 101);
        QCOMPARE(s.gRecTitle, u"Τίτλος 1"_s);
        QCOMPARE(s.gRecText, u"κείμενο 1"_s);
        QCOMPARE(s.gRecSoundFile, u"joke1"_s);
        QCOMPARE(idsOf(f.dbPath, s.gReportSQL), QList<int>{101}); // what print prints
        QVERIFY(!child<QPushButton>(v, "cmdPrevious")->isVisible());
        QVERIFY(cmdNext->isVisible());
        QCOMPARE(f.players.lines(), playerBefore);
        QVERIFY(soundImageStops(v));

        // Print prints the joke shown.
        QString printed;
        // The print window's report text is captured, so the test can check which joke print
        // selects.
        f.seams.modal.onNext([&](forms::Form& form) {
            printed = testsupport::reportText(*qobject_cast<frmEktiposiX*>(&form)->report.jokes);
        });
        QTest::mouseClick(child<forms::ClickLabel>(v, "imgPrint"), Qt::LeftButton);
        QVERIFY2(printed.contains(u"Τίτλος 1"_s), qPrintable(printed));
        QVERIFY(!printed.contains(u"Τίτλος 2"_s));
    });
}

void TestViewer::soundImage_data() {
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<QString>("soundFile");
    QTest::addColumn<bool>("shown");
    // The sound image shows only when sound is on and the recording name is not blank. A name of
    // three spaces counts as none.
    QTest::newRow("recording, sound on") << true << u"j1"_s << true;
    QTest::newRow("no recording") << true << QString() << false;
    QTest::newRow("blank recording") << true << u"   "_s << false;
    QTest::newRow("sound off") << false << u"j1"_s << false;
}

void TestViewer::soundImage() {
    QFETCH(bool, soundOn);
    QFETCH(QString, soundFile);
    QFETCH(bool, shown);
    BrowseFixture f(
        {{1, u"Ένα"_s, u"Ζώα"_s, u"κείμενο"_s, soundFile}, {2, u"Δύο"_s, u"Ζώα"_s, u"κ"_s, u"j2"_s}});
    // The sound setting is stored as True16 or False16 before the viewer opens.
    app::appState().gSoundOn = soundOn ? True16 : False16;
    withViewerAt(
        f, 1, [&](frmResults& v) { QCOMPARE(child<forms::ClickLabel>(v, "imgSound")->isVisible(), shown); });
}

void TestViewer::soundsNoticeAtEachOpening() {
    BrowseFixture f(numberedJokes(2));
    // With sound off and no sound drive, the search window and the viewer each give the notice
    // when they open.
    app::appState().gSoundOn = False16;
    app::appState().gSoundDrive.clear();
    withViewerAt(f, 1,
                 [&](frmResults& v) { QVERIFY(!child<forms::ClickLabel>(v, "imgSound")->isVisible()); });
    // Once for the search, once for the viewer.
    QCOMPARE(f.seams.messages.shown.size(), std::size_t(2));
    // The second notice, the viewer's, is checked for its text and its "Ειδοποίηση" title.
    QCOMPARE(
        f.seams.messages.shown[1].text,
        u"Δεν βρέθηκαν οι ήχοι! \r\n\r\nΒάλτε το CD του ZOLT στη μονάδα CD-ROM και ξεκινήστε πάλι το πρόγραμμα."_s);
    QCOMPARE(f.seams.messages.shown[1].title, u"Ειδοποίηση"_s);
}

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
