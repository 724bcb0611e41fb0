// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The print images of the browser, the search and the viewer: what they stop, the statement they
// hand to the print preview, and what the preview then holds.
#include "BrowseFixture.h"
#include "SoundDisc.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/print/frmEktiposiX.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "report/ReportRows.h"
#include "support/ReportText.h"
#include "support/Widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the print window holds at the moment it is shown, and what else was true then.
struct PreviewSeen {
    // Set to true only inside the hook armed by armPreview, so a false value means the preview
    // window was never reached.
    bool shown = false;
    // The report statement as app state holds it when the preview is shown, which idsOf later runs
    // against the collection.
    QString statement;
    QString report;
    // The player log at that moment; each test clears the log before arming, so this holds only
    // what the print click did.
    QStringList playerLines;
    // What the player numbered by armPreview's argument is playing while the preview is open;
    // empty means it was stopped.
    QString playing;
};

// Registers a one-shot hook for the next modal form: it checks that the form is a print preview
// with a jokes report, then copies the statement, the report's text and the player state into
// seen. The lambda captures seen and f by reference, so both must outlive the show, and a failing
// QVERIFY inside it returns only from the lambda.
void armPreview(BrowseFixture& f, PreviewSeen& seen, int player) {
    f.seams.modal.onNext([&seen, &f, player](forms::Form& form) {
        auto* w = qobject_cast<frmEktiposiX*>(&form);
        QVERIFY(w);
        QVERIFY(w->report.jokes);
        seen.shown = true;
        seen.statement = app::appState().gReportSQL;
        seen.report = testsupport::reportText(*w->report.jokes);
        seen.playerLines = f.players.lines();
        seen.playing = f.players.playing(player);
    });
}

// The titles of numberedJokes(n) that the report holds, in order of k.
QList<int> titlesIn(const QString& report, int n) {
    // A title counts only when a whole line equals it, so "Τίτλος 1" is not found inside "Τίτλος
    // 10"; lines "Τίτλος 4" and "Τίτλος 2" with n = 4 give {2, 4}, in order of k and not of
    // position.
    const QStringList lines = report.split(u'\n');
    QList<int> found;
    for (int k = 1; k <= n; ++k)
        if (lines.contains(u"Τίτλος %1"_s.arg(k)))
            found << k;
    return found;
}

// Each character is sent as its own key event carrying the text, so an empty word sends nothing
// and the opening listing stays.
void typeWord(frmSearch& w, const QString& word) {
    for (const QChar c : word)
        QTest::sendKeyEvent(QTest::KeyAction::Click, child<QLineEdit>(w, "tWord"), Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
}

// Finds the category by its exact item text and fails the test if it is not listed; a real mouse
// click toggles the entry, so clicking the same name again deselects it.
void clickCategory(frmLexis& w, const QString& name) {
    auto* mCat = child<forms::ListBoxView>(w, "mCat");
    const int index = int(mCat->items().indexOf(name));
    QVERIFY2(index >= 0, qPrintable(name));
    const QModelIndex entry = mCat->model()->index(index, 0);
    QTest::mouseClick(mCat->viewport(), Qt::LeftButton, {}, mCat->visualRect(entry).center());
}

} // namespace

class TestPrintImages : public QObject {
    Q_OBJECT
private slots:
    void gridPrintStopsThenPrintsTheListing_data();
    void gridPrintStopsThenPrintsTheListing();
    void viewerPrintsTheJokeOnScreenAndPlaysOn();
};

void TestPrintImages::gridPrintStopsThenPrintsTheListing_data() {
    QTest::addColumn<bool>("browser");
    // Names are separated by "|" and clicked in turn: "00002|00004|00002" selects two and then
    // deselects 00002, leaving {4}.
    QTest::addColumn<QString>("narrowTo"); // a category or a word; "" keeps the opening listing
    QTest::addColumn<QList<int>>("printed");
    QTest::newRow("browser, every joke") << true << u""_s << QList<int>{1, 2, 3, 4};
    QTest::newRow("browser, two categories")
        << true << u"Κατηγορία 00002|Κατηγορία 00004"_s << QList<int>{2, 4};
    QTest::newRow("browser, one of two deselected")
        << true << u"Κατηγορία 00002|Κατηγορία 00004|Κατηγορία 00002"_s << QList<int>{4};
    QTest::newRow("browser, the last one deselected")
        << true << u"Κατηγορία 00003|Κατηγορία 00003"_s << QList<int>{3};
    QTest::newRow("search, empty word") << false << u""_s << QList<int>{1, 2, 3, 4};
    QTest::newRow("search, a word") << false << u"κείμενο 3"_s << QList<int>{3};
    QTest::newRow("search, a quote in the word") << false << u"\"κείμενο"_s << QList<int>{};
}

void TestPrintImages::gridPrintStopsThenPrintsTheListing() {
    QFETCH(bool, browser);
    QFETCH(QString, narrowTo);
    QFETCH(QList<int>, printed);
    BrowseFixture f(numberedJokes(4));
    SoundDisc disc(f.seams, {u"joke1"_s, u"joke2"_s, u"joke3"_s, u"joke4"_s});
    auto w = openGridWindow(browser ? GridWindow::Browser : GridWindow::Search);
    if (browser) {
        // SkipEmptyParts makes "" click nothing.
        for (const QString& category : narrowTo.split(u'|', Qt::SkipEmptyParts))
            clickCategory(static_cast<frmLexis&>(*w), category);
    } else {
        typeWord(static_cast<frmSearch&>(*w), narrowTo);
    }
    auto* imgPrint = child<forms::ClickLabel>(*w, "imgPrint");
    auto* grid = child<forms::FlexGridView>(*w, "m_grid");
    // Rows() counts the header row, so more than 1 means at least one joke is listed; clicking row
    // 1 starts its recording on player 1 and turns the sound image into a stop image.
    if (grid->Rows() > 1) {
        clickRow(*grid, 1);
        QVERIFY(!f.players.playing(1).isEmpty());
        QVERIFY(soundImageStops(*w));
    } else {
        // The image shows only over a listing; the handler is reached directly here.
        QVERIFY(!imgPrint->isVisible());
    }

    // Cleared so that seen.playerLines holds only what the print click did.
    f.players.clear();
    PreviewSeen seen;
    armPreview(f, seen, 1);
    if (imgPrint->isVisible())
        QTest::mouseClick(imgPrint, Qt::LeftButton);
    else
        w->imgPrint_Click();
    // Exactly one modal window, the preview, and no other form before it.
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmEktiposiX"_s});
    QVERIFY(seen.shown);
    // Stopped before the preview was shown, and nothing else done to the player.
    QCOMPARE(seen.playerLines, QStringList{u"1:close"_s});
    QCOMPARE(seen.playing, QString());
    QVERIFY(!soundImageStops(*w));

    // The statement selects what is listed; the ids of numberedJokes(4) are their k.
    QList<int> selected = idsOf(f.dbPath, seen.statement);
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, printed);
    QCOMPARE(titlesIn(seen.report, 4), printed);
    // Exactly the jokes the grid lists.
    QCOMPARE(titlesIn(gridColumn(*grid, 1).join(u'\n'), 4), printed);
    // The row count genSQL gives for the statement must match the number printed, as a qint16.
    QCOMPARE(genSQL::SqlCountRows(seen.statement), qint16(printed.size()));
    QVERIFY(f.seams.messages.shown.empty());
}

// "<" and ">" move what the viewer prints along with what it shows; its recording is not stopped.
void TestPrintImages::viewerPrintsTheJokeOnScreenAndPlaysOn() {
    BrowseFixture f(numberedJokes(3, 101));
    SoundDisc disc(f.seams, {u"joke1"_s, u"joke2"_s, u"joke3"_s});
    frmSearch w;
    w.Load();
    w.show();
    PreviewSeen atLoad, afterSteps;
    // The viewer is shown modally by the double click below, so everything done in it runs inside
    // this hook while it is open.
    f.seams.modal.onNext([&](forms::Form& form) {
        auto& v = static_cast<frmResults&>(form);
        auto* cmdNext = child<QPushButton>(v, "cmdNext");
        auto* imgPrint = child<forms::ClickLabel>(v, "imgPrint");
        // With the log cleared, an empty playerLines at the preview shows that printing from the
        // viewer stops nothing.
        f.players.clear();
        armPreview(f, atLoad, 2);
        QTest::mouseClick(imgPrint, Qt::LeftButton);

        // Next, next, previous: from joke 1 to joke 3 and back to joke 2, which the title check
        // confirms.
        QTest::mouseClick(cmdNext, Qt::LeftButton);
        QTest::mouseClick(cmdNext, Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(v, "cmdPrevious"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(v, "tTitlos")->text(), u"Τίτλος 2"_s);
        f.players.clear();
        armPreview(f, afterSteps, 2);
        QTest::mouseClick(imgPrint, Qt::LeftButton);
        // After the preview closes, the stop image and joke 2's recording on player 2 are still
        // there.
        QVERIFY(soundImageStops(v));
        QCOMPARE(f.players.playing(2), disc.wav(u"joke2"_s));
    });
    doubleClickRow(*child<forms::FlexGridView>(w, "m_grid"), 1);
    QCOMPARE(f.seams.modal.shown, (QStringList{u"frmResults"_s, u"frmEktiposiX"_s, u"frmEktiposiX"_s}));

    // numberedJokes(3, 101) gives joke k the id 100 + k, so the first print selects only id 101
    // and the second only id 102.
    QCOMPARE(idsOf(f.dbPath, atLoad.statement), QList<int>{101});
    QCOMPARE(titlesIn(atLoad.report, 3), QList<int>{1});
    QVERIFY(atLoad.playerLines.isEmpty());
    QCOMPARE(atLoad.playing, disc.wav(u"joke1"_s));

    QCOMPARE(idsOf(f.dbPath, afterSteps.statement), QList<int>{102});
    QCOMPARE(titlesIn(afterSteps.report, 3), QList<int>{2});
    QVERIFY(afterSteps.playerLines.isEmpty());
    QCOMPARE(afterSteps.playing, disc.wav(u"joke2"_s));
}

QTEST_MAIN(TestPrintImages)
#include "tst_printimages.moc"
