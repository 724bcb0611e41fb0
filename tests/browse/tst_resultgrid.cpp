// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"
#include "app/AppState.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridModel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/grid/SoundSpot.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "support/ErrorWindow.h"
#include "support/Widgets.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Types into the search box one character at a time, as the reader does.
void typeWord(frmSearch& w, const QString& word) {
    for (const QChar c : word)
        QTest::sendKeyEvent(QTest::KeyAction::Click, child<QLineEdit>(w, "tWord"), Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
}

} // namespace

class TestResultGrid : public QObject {
    Q_OBJECT
private slots:
    // Rows and Cols count the header row and the fixed column, so setRows(4) and setCols(3) give a
    // model of 3 rows by 2 columns. The tester checks the model's consistency through every change
    // below.
    void gridOperations();
    void readerClickSetsTheCurrentRow();
    void listsEveryJokeInCategoryOrder_data();
    void listsEveryJokeInCategoryOrder();
    void idListHolds199Ids_data();
    void idListHolds199Ids();
    void doubleClickOnRow250OpensJoke250();
    void emptyListing();
    void clickStopsAndPlaysWithSound_data();
    void clickStopsAndPlaysWithSound();
    void rebuildLeavesNoRowSelected();
    void viewerHidesTheWindowUntilItCloses();
    void missingRecordKeepsTheRowAndOpensNothing();
    void overflowIsReported_data();
    void overflowIsReported();
    void nullIdIsNoOverflow();
};

void TestResultGrid::gridOperations() {
    forms::FlexGridView grid;
    QAbstractItemModelTester tester(grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setRows(4);
    grid.setCols(3);
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(grid.model()->columnCount(), 2);
    // Each cell holds its own grid coordinates "r,c", so the checks below show the mapping: model
    // (0, 0) is grid (1, 1), horizontal header 1 is grid (0, 2), vertical header 2 is grid (3, 0).
    for (int r = 0; r < 4; ++r) {
        grid.setRow(r);
        for (int c = 0; c < 3; ++c) {
            grid.setCol(c);
            grid.setText(u"%1,%2"_s.arg(r).arg(c));
        }
    }
    grid.setRow(2);
    grid.setCol(1);
    QCOMPARE(grid.Text(), u"2,1"_s);
    // Row 0 is the header row, column 0 the fixed column; the corner cell belongs to neither.
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), u"0,2"_s);
    QCOMPARE(grid.model()->headerData(2, Qt::Vertical).toString(), u"3,0"_s);
    QCOMPARE(grid.model()->index(0, 0).data().toString(), u"1,1"_s);
    // TextMatrix still returns the corner cell, which the model does not show.
    QCOMPARE(grid.TextMatrix(0, 0), u"0,0"_s);

    // A selection over rows 2..3 and all columns, collapsed again by setting the row or the column.
    grid.setCol(0);
    // Row is still 2 from above, so RowSel 3 selects grid rows 2..3, which are two model rows;
    // setRow(1) then collapses the selection to model row 0 and sets ColSel to Col.
    grid.setColSel(2);
    grid.setRowSel(3);
    QCOMPARE(grid.RowSel(), 3);
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 2);
    grid.setRow(1);
    QCOMPARE(grid.RowSel(), 1);
    QCOMPARE(grid.ColSel(), grid.Col());
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid.selectionModel()->selectedRows().first().row(), 0);
    grid.setRowSel(3);
    // Setting the column collapses the selection too: RowSel 3 goes back to Row 1.
    grid.setCol(2);
    QCOMPARE(grid.RowSel(), 1);
    // The header row cannot be selected, so Row 0 leaves no selection at all.
    grid.setRow(0);
    QVERIFY(!grid.selectionModel()->hasSelection());

    // Widths in twips, 15 to a pixel; alignment codes of the grid control.
    grid.setColWidth(0, 450);
    // 450 / 15 = 30 pixels becomes the vertical header's width, since column 0 is the fixed
    // column; 5000 / 15 = 333 and 2300 / 15 = 153.33, truncated to 153, for model columns 0 and 1.
    // ColWidth returns the twips as set.
    grid.setColWidth(1, 5000);
    grid.setColWidth(2, 2300);
    QCOMPARE(grid.verticalHeader()->width(), 30);
    QCOMPARE(grid.columnWidth(0), 333);
    QCOMPARE(grid.columnWidth(1), 153);
    QCOMPARE(grid.ColWidth(1), 5000);
    // Column 0's code reaches the vertical header and column 1's reaches model column 0: code 3
    // gives HCenter|Top and code 1 gives Left|VCenter.
    grid.setColAlignment(0, 3);
    grid.setColAlignment(1, 1);
    QCOMPARE(grid.ColAlignment(0), 3);
    QCOMPARE(Qt::Alignment(grid.model()->headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt()),
             Qt::AlignHCenter | Qt::AlignTop);
    QCOMPARE(Qt::Alignment(grid.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt()),
             Qt::AlignLeft | Qt::AlignVCenter);

    // A fill in one batch keeps the widths and reaches the view once.
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(grid.model(), &QAbstractItemModel::rowsInserted);
    {
        // While the batch lives, the 500 setRows calls reach the view as one model reset when it
        // ends, with no row insertions and the widths unchanged.
        forms::FlexGridView::Batch batch(grid);
        for (int r = 1; r <= 500; ++r) {
            grid.setRows(r + 1);
            grid.setRow(r);
            grid.setCol(0);
            grid.setText(QString::number(r));
        }
    }
    QCOMPARE(resets.size(), 1);
    QCOMPARE(inserts.size(), 0);
    QCOMPARE(grid.model()->rowCount(), 500);
    QCOMPARE(grid.columnWidth(0), 333);
    QCOMPARE(grid.verticalHeader()->width(), 30);
    // Vertical header section 499 is grid row 500, whose fixed-column text is "500".
    QCOMPARE(grid.model()->headerData(499, Qt::Vertical).toString(), u"500"_s);
    // Shrinking to the header row keeps the header texts.
    grid.setRows(1);
    QCOMPARE(grid.model()->rowCount(), 0);
    QCOMPARE(grid.TextMatrix(0, 1), u"0,1"_s);
}

void TestResultGrid::readerClickSetsTheCurrentRow() {
    forms::FlexGridView grid;
    grid.resize(400, 300);
    grid.setRows(6);
    grid.setCols(3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Model cell (3, 1) is grid row 4, column 2: one real click emits one Click, sets Row, Col and
    // RowSel to it and selects one whole row.
    QSignalSpy clicks(&grid, &forms::FlexGridView::Click);
    QSignalSpy doubleClicks(&grid, &forms::FlexGridView::DblClick);
    const QModelIndex cell = grid.model()->index(3, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(grid.Row(), 4);
    QCOMPARE(grid.Col(), 2);
    QCOMPARE(grid.RowSel(), 4);
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    QCOMPARE(doubleClicks.size(), 1);
    // The double click emits DblClick, and the Click count stays 1.
    QCOMPARE(clicks.size(), 1);
    // Keys move the current row as well.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.Row(), 5);
    QCOMPARE(grid.RowSel(), 5);
}

void TestResultGrid::listsEveryJokeInCategoryOrder_data() {
    QTest::addColumn<GridWindow>("window");
    QTest::addColumn<int>("categoryWidth");
    // The category column's width in twips differs by window: 2900 in the browser and 2300 in the
    // search.
    QTest::newRow("browser") << GridWindow::Browser << 2900;
    QTest::newRow("search") << GridWindow::Search << 2300;
}

void TestResultGrid::listsEveryJokeInCategoryOrder() {
    QFETCH(GridWindow, window);
    QFETCH(int, categoryWidth);
    // Five jokes, which with the header row makes 6 rows. Column 2 is ordered by letter whatever
    // the case or accent: lowercase "βάτραχοι" sits between "Άλογα" and "Γιατροί".
    BrowseFixture f(mixedCategoryJokes());
    auto w = openGridWindow(window);
    auto* mList = child<forms::ListBoxView>(*w, "mList");
    forms::FlexGridView& grid = *child<forms::FlexGridView>(*w, "m_grid");
    QCOMPARE(grid.Rows(), 6);
    QCOMPARE(grid.Cols(), 3);
    QCOMPARE(grid.TextMatrix(0, 0), u"A/A"_s);
    QCOMPARE(grid.TextMatrix(0, 1), u"Τίτλος"_s);
    QCOMPARE(grid.TextMatrix(0, 2), u"Κατηγορία"_s);
    QCOMPARE(gridColumn(grid, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QCOMPARE(gridColumn(grid, 2),
             (QStringList{u"Άλογα"_s, u"βάτραχοι"_s, u"Γιατροί"_s, u"Γιατροί"_s, u"Σχολικά"_s}));
    // Each row's id in mList and gIdList belongs to the joke shown in it.
    const std::map<QString, QString> idOfTitle = {{u"Ο γιατρός"_s, u"7"_s},
                                                  {u"Ο βάτραχος"_s, u"3"_s},
                                                  {u"Η δασκάλα"_s, u"12"_s},
                                                  {u"Δεύτερος γιατρός"_s, u"5"_s},
                                                  {u"Ο Άρης"_s, u"9"_s}};
    // The hidden mList holds grid row r's id at index r - 1; gIdList is indexed from 1 by grid
    // row, and slot 6, just past the last joke, stays 0.
    QCOMPARE(mList->ListCount(), 5);
    for (int row = 1; row <= 5; ++row) {
        QCOMPARE(mList->List(row - 1), idOfTitle.at(grid.TextMatrix(row, 1)));
        QCOMPARE(QString::number(app::appState().gIdList[std::size_t(row)]), mList->List(row - 1));
    }
    QCOMPARE(app::appState().gIdList[6], 0);
    QCOMPARE(grid.ColWidth(0), 450);
    QCOMPARE(grid.ColWidth(1), 5000);
    QCOMPARE(grid.ColWidth(2), categoryWidth);
    // columnWidth(1) is model column 1, grid column 2: 2900 / 15 = 193 or 2300 / 15 = 153.
    QCOMPARE(grid.columnWidth(1), categoryWidth / 15);
    QCOMPARE(grid.ColAlignment(0), 3);
    QCOMPARE(grid.ColAlignment(1), 1);
    QCOMPARE(grid.ColAlignment(2), 1);
    QVERIFY(child<forms::ClickLabel>(*w, "imgPrint")->isVisible());
    QVERIFY(!child<forms::ClickLabel>(*w, "imgSound")->isVisible());
    QVERIFY(mList->isHidden());
    // The opening listing selects no row, which is why the sound image is hidden above.
    QCOMPARE(grid.Row(), 0);
    QVERIFY(!grid.selectionModel()->hasSelection());
}

void TestResultGrid::idListHolds199Ids_data() {
    QTest::addColumn<int>("jokes");
    QTest::newRow("199") << 199;
    QTest::newRow("200") << 200;
    QTest::newRow("250") << 250;
}

void TestResultGrid::idListHolds199Ids() {
    QFETCH(int, jokes);
    // Joke k gets the id 1000 + k. The grid and mList hold every joke, but gIdList fills only
    // slots 1..199; slot 200 stays 0 even with 200 or 250 jokes, and slot 0 is never filled.
    BrowseFixture f(numberedJokes(jokes, 1001));
    frmSearch w;
    auto* mList = child<forms::ListBoxView>(w, "mList");
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    QCOMPARE(grid->Rows(), jokes + 1);
    QCOMPARE(mList->ListCount(), jokes);
    QCOMPARE(grid->TextMatrix(jokes, 0), QString::number(jokes));
    QCOMPARE(mList->List(jokes - 1), QString::number(1000 + jokes));
    const auto& ids = app::appState().gIdList;
    for (int k = 1; k <= 199; ++k)
        QCOMPARE(ids[std::size_t(k)], qint16(1000 + k));
    QCOMPARE(ids[200], 0);
    QCOMPARE(ids[0], 0);
}

void TestResultGrid::doubleClickOnRow250OpensJoke250() {
    // Row 250 lies past the 199 slots of gIdList, yet it opens joke 250 with id 1250; the hook
    // reads the title and app state while the viewer is open.
    BrowseFixture f(numberedJokes(250, 1001));
    frmSearch w;
    w.Load();
    w.show();
    QString title;
    qint16 row = 0, id = 0;
    f.seams.modal.onNext([&](forms::Form& viewer) {
        title = child<QLineEdit>(viewer, "tTitlos")->text();
        row = app::appState().gCurrentRow;
        id = app::appState().gCurrentId;
    });
    doubleClickRow(*child<forms::FlexGridView>(w, "m_grid"), 250);
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmResults"_s});
    QCOMPARE(title, u"Τίτλος 250"_s);
    QCOMPARE(row, 250);
    QCOMPARE(id, 1250);
}

void TestResultGrid::emptyListing() {
    BrowseFixture f(mixedCategoryJokes());
    frmSearch w;
    auto* imgSound = child<forms::ClickLabel>(w, "imgSound");
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    // A selected row first makes the sound image visible, so that its hiding below can be checked.
    clickRow(*grid, 2);
    QVERIFY(imgSound->isVisible());
    // A word that matches nothing leaves only the header row, hides both images, empties mList and
    // zeroes every gIdList slot.
    typeWord(w, u"καμηλοπάρδαλη"_s);
    QCOMPARE(grid->Rows(), 1);
    QCOMPARE(grid->model()->rowCount(), 0);
    QCOMPARE(grid->TextMatrix(0, 1), u"Τίτλος"_s);
    QVERIFY(!child<forms::ClickLabel>(w, "imgPrint")->isVisible());
    QVERIFY(!imgSound->isVisible());
    QCOMPARE(child<forms::ListBoxView>(w, "mList")->ListCount(), 0);
    for (qint16 id : app::appState().gIdList)
        QCOMPARE(id, 0);
    // A double click on the empty grid leaves gCurrentRow at 0 and shows the "choose a word first"
    // message instead of a viewer.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(app::appState().gCurrentRow, 0);
    QCOMPARE(f.seams.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.seams.messages.shown[0].text, u"Επιλέξτε πρώτα μια λέξη!."_s);
    QCOMPARE(f.seams.messages.shown[0].title, u"Ειδοποίηση"_s);
    QVERIFY(f.seams.modal.shown.isEmpty());
}

void TestResultGrid::clickStopsAndPlaysWithSound_data() {
    QTest::addColumn<bool>("soundOn");
    QTest::newRow("sound off") << false;
    QTest::newRow("sound on") << true;
}

void TestResultGrid::clickStopsAndPlaysWithSound() {
    QFETCH(bool, soundOn);
    BrowseFixture f(mixedCategoryJokes());
    app::appState().gSoundOn = soundOn ? True16 : False16;
    frmLexis w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    // iSound is set before the click; the click closes player 1 in both cases ("1:close"), and
    // with sound off no stop image or sound image follows.
    w.iSound = True16;
    f.players.clear();
    clickRow(*grid, 3);
    QCOMPARE(app::appState().gCurrentRow, 3);
    QCOMPARE(grid->Col(), 0);
    // The selection spans the whole row: Col 0 to ColSel 2, one model row (grid row 3).
    QCOMPARE(grid->ColSel(), 2);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid->selectionModel()->selectedRows().first().row(), 2);
    // Cleared by the click; with sound on the clicked row's recording then starts.
    QCOMPARE(soundImageStops(w), soundOn);
    QVERIFY(f.players.lines().contains(u"1:close"_s));
    QCOMPARE(child<forms::ClickLabel>(w, "imgSound")->isVisible(), soundOn);
}

void TestResultGrid::rebuildLeavesNoRowSelected() {
    BrowseFixture f(mixedCategoryJokes());
    frmSearch w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    clickRow(*grid, 2);
    QVERIFY(grid->selectionModel()->hasSelection());
    // Typing "σχολ" rebuilds the listing to one joke (Rows 2) and resets Row and RowSel to 0 with
    // nothing selected.
    typeWord(w, u"σχολ"_s);
    QCOMPARE(grid->Rows(), 2);
    QCOMPARE(grid->Row(), 0);
    QCOMPARE(grid->RowSel(), 0);
    QVERIFY(!grid->selectionModel()->hasSelection());
    // Tabbing into the grid selects nothing either; the next ">" therefore asks for a row first.
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(grid, &tabIn);
    QCOMPARE(grid->Row(), 0);
    trigger(w, "cmdNext");
    QCOMPARE(f.seams.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.seams.messages.shown[0].text, u"Επιλέξτε πρώτα μια λέξη!."_s);
}

void TestResultGrid::viewerHidesTheWindowUntilItCloses() {
    BrowseFixture f(mixedCategoryJokes());
    frmLexis w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    bool hostHidden = false;
    // The hook records whether the host window was hidden while the viewer was open, then closes
    // the viewer with cmdOK.
    f.seams.modal.onNext([&](forms::Form& viewer) {
        hostHidden = w.isHidden();
        trigger(viewer, "cmdOK");
    });
    clickRow(*grid, 4);
    trigger(w, "cmdNext");
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmResults"_s});
    QVERIFY(hostHidden);
    // Once the viewer closes, the host is shown again, not unloaded, and keeps its listing and its
    // selection on grid row 4 (model row 3).
    QVERIFY(w.isVisible());
    QVERIFY(!w.isUnloaded());
    QCOMPARE(grid->Rows(), 6);
    QCOMPARE(grid->RowSel(), 4);
    QCOMPARE(grid->selectionModel()->selectedRows().first().row(), 3);
}

void TestResultGrid::missingRecordKeepsTheRowAndOpensNothing() {
    BrowseFixture f(mixedCategoryJokes());
    frmSearch w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    // mList index 1 is grid row 2; its record is deleted before the double click.
    const QString id = child<forms::ListBoxView>(w, "mList")->List(1);
    execSql(f.dbPath, u"DELETE FROM tblMain WHERE id=%1"_s.arg(id));
    doubleClickRow(*grid, 2);
    QVERIFY(f.seams.modal.shown.isEmpty());
    QCOMPARE(f.seams.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.seams.messages.shown[0].text, u"ΔΕΝ βρέθηκε η εγγραφή"_s);
    // gCurrentId is already set to the missing id, but no viewer opens and the row stays selected.
    QCOMPARE(app::appState().gCurrentId, qint16(id.toInt()));
    QCOMPARE(grid->RowSel(), 2);
    QVERIFY(w.isVisible());
}

void TestResultGrid::overflowIsReported_data() {
    QTest::addColumn<int>("jokes");
    QTest::addColumn<int>("bigId");
    // Two ways to overflow: 32767 jokes, which with the header row make 32768 rows, one past
    // qint16's largest value, or a single id of 40000, past that value as well.
    QTest::newRow("32767 jokes") << 32767 << 0;
    QTest::newRow("id 40000") << 3 << 40000;
}

void TestResultGrid::overflowIsReported() {
    QFETCH(int, jokes);
    QFETCH(int, bigId);
    BrowseFixture f(numberedJokes(jokes));
    if (bigId) {
        // The program's writer refuses such ids; a collection made by other tools may hold them.
        QVERIFY(QFile::remove(f.dbPath));
        execSql(f.dbPath, u"CREATE TABLE tblMain(id INTEGER, titlos TEXT, category TEXT, perigrafi TEXT, "
                          "soundFile TEXT); INSERT INTO tblMain VALUES(1, 'α', 'Α', 'κ', ''), "
                          "(%1, 'β', 'Β', 'κ', ''), (2, 'γ', 'Γ', 'κ', '');"_s.arg(bigId));
    }
    QString code;
    // Both cases show the error window with code "6" and leave the listing empty: only the header
    // row, no ids and no print image.
    f.seams.modal.onNext([&](forms::Form& window) { code = shownError(window).code; });
    frmSearch w;
    w.Load();
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(code, u"6"_s);
    QCOMPARE(child<forms::FlexGridView>(w, "m_grid")->Rows(), 1);
    QCOMPARE(child<forms::ListBoxView>(w, "mList")->ListCount(), 0);
    QCOMPARE(app::appState().gIdList[1], 0);
    QVERIFY(child<forms::ClickLabel>(w, "imgPrint")->isHidden());
}

// A joke without an id is no overflow of an empty id: the listing fails as the original's Integer
// slots fail on Null.
void TestResultGrid::nullIdIsNoOverflow() {
    BrowseFixture f(numberedJokes(3));
    // Joke 2 loses its id; the error window then shows code "94" and mList stays empty.
    execSql(f.dbPath, u"UPDATE tblMain SET id = NULL WHERE id = 2"_s);
    QString code, description;
    f.seams.modal.onNext([&](forms::Form& window) {
        code = shownError(window).code;
        description = shownError(window).description;
    });
    frmSearch w;
    w.Load();
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(code, u"94"_s);
    QVERIFY2(description.startsWith(u"Invalid use of Null"_s), qPrintable(description));
    QCOMPARE(child<forms::ListBoxView>(w, "mList")->ListCount(), 0);
}

QTEST_MAIN(TestResultGrid)
#include "tst_resultgrid.moc"
