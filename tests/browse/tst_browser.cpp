// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"
#include "app/AppState.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/grid/SoundSpot.h"
#include "support/ErrorWindow.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The entry is found by its exact text and clicked at its centre after scrolling it into view. A
// click toggles that entry, so clicking a selected category deselects it.
void clickCategory(frmLexis& w, const QString& name) {
    auto* mCat = child<forms::ListBoxView>(w, "mCat");
    const int index = int(mCat->items().indexOf(name));
    QVERIFY2(index >= 0, qPrintable(name));
    const QModelIndex entry = mCat->model()->index(index, 0);
    mCat->scrollTo(entry);
    QTest::mouseClick(mCat->viewport(), Qt::LeftButton, {}, mCat->visualRect(entry).center());
}

// Counts selected entries over the whole list, so 4 after the all-categories box means every
// category is selected.
int selectedCount(const frmLexis& w) {
    auto* mCat = child<forms::ListBoxView>(w, "mCat");
    int n = 0;
    for (int i = 0; i < mCat->ListCount(); ++i)
        n += mCat->Selected(i) ? 1 : 0;
    return n;
}

} // namespace

// Each test builds its own BrowseFixture, so the collection on disk and the state the fixture sets
// start afresh every time.
class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    void opensWithEveryJoke();
    void oneCategoryThenTwo();
    void unreadableJokeNamedOnce();
    void lockedCollectionSaidOnce();
    void deselectingTheLastKeepsTheRows();
    void allCategoriesBothWays_data();
    void allCategoriesBothWays();
    void allCategoriesWithEmptyList();
    void namesAreValuesNotSql();
    void nextWithoutRowAsksForOne();
    void soundsNotice_data();
    void soundsNotice();
    void backUnloads();
};

// The children are looked up before Load, so the window creates them on construction.
void TestBrowser::opensWithEveryJoke() {
    BrowseFixture f(mixedCategoryJokes());
    frmLexis w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    auto* Check1 = child<QCheckBox>(w, "Check1");
    w.Load();
    w.show();
    QCOMPARE(w.windowTitle(), u"Επιλογή κατηγορίας"_s);
    QCOMPARE(child<QLabel>(w, "Label2")->text(), u"Επιλέξτε μια ή περισσότερες κατηγορίες"_s);
    QCOMPARE(child<QLabel>(w, "Label1")->text(), u"Όλες οι κατηγορίες"_s);
    QCOMPARE(child<QLabel>(w, "Label8")->text(), u"Με διπλό κλικ βλέπετε όλο το κείμενο"_s);
    QCOMPARE(child<QPushButton>(w, "cmdNext")->text(), u">"_s);
    QCOMPARE(child<QPushButton>(w, "cmdOK")->text(), u"Επιστροφή"_s);
    QVERIFY(Check1->text().isEmpty());
    // The lower-case βάτραχοι sits between Άλογα and Γιατροί, so the list is not in code point
    // order, where it would come last.
    QCOMPARE(child<forms::ListBoxView>(w, "mCat")->items(),
             (QStringList{u"Άλογα"_s, u"βάτραχοι"_s, u"Γιατροί"_s, u"Σχολικά"_s}));
    QCOMPARE(selectedCount(w), 0);
    QVERIFY(!Check1->isChecked());
    // Six rows are the header and five jokes; column 0 numbers the rows 1 to 5, while the ids are
    // 7, 3, 12, 5 and 9.
    QCOMPARE(grid->Rows(), 6);
    QCOMPARE(gridColumn(*grid, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QVERIFY(child<forms::LineWidget>(w, "lineSound", 0)->isHidden());
    QVERIFY(child<forms::LineWidget>(w, "lineSound", 1)->isHidden());
    QVERIFY(f.seams.messages.shown.empty());
    // With no category chosen, printing prints every joke, in the collection's order.
    QCOMPARE(printedIds(f, w), (QList<int>{7, 3, 12, 5, 9}));
}

void TestBrowser::oneCategoryThenTwo() {
    BrowseFixture f(mixedCategoryJokes());
    frmLexis w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    clickCategory(w, u"Γιατροί"_s);
    // Γιατροί holds ids 7 and 5, as the print shows.
    QCOMPARE(gridColumn(*grid, 2), (QStringList{u"Γιατροί"_s, u"Γιατροί"_s}));
    QCOMPARE(gridColumn(*grid, 0), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(printedIds(f, w), (QList<int>{7, 5}));
    // The second click adds to the first, since clicks toggle entries.
    clickCategory(w, u"βάτραχοι"_s);
    // The grid goes by category, βάτραχοι first, while the print keeps the collection's order: 7,
    // 3, 5.
    QCOMPARE(gridColumn(*grid, 2), (QStringList{u"βάτραχοι"_s, u"Γιατροί"_s, u"Γιατροί"_s}));
    QCOMPARE(printedIds(f, w), (QList<int>{7, 3, 5}));
    QCOMPARE(child<forms::ListBoxView>(w, "mList")->List(0), u"3"_s);
    // gIdList counts from 1 and mList from 0; both hold the first grid row's id, 3.
    QCOMPARE(app::appState().gIdList[1], 3);
    QVERIFY(child<forms::ClickLabel>(w, "imgPrint")->isVisible());
    QVERIFY(!child<QCheckBox>(w, "Check1")->isChecked());
}

// A joke over the engine's value limit: named once when the browser opens, in Greek with the
// engine's number; every category still lists its other jokes, with no window at each click.
void TestBrowser::unreadableJokeNamedOnce() {
    BrowseFixture f(mixedCategoryJokes());
    // Id 5 is one of the two Γιατροί jokes, so after this only Ο γιατρός is listed under Γιατροί.
    execSql(f.dbPath, u"UPDATE tblMain SET perigrafi = printf('%.*c', 9000000, 'x') WHERE id = 5"_s);
    QString error;
    // Registered before Load because the error window opens modally while the browser loads.
    f.seams.modal.onNext([&](forms::Form& window) {
        const ShownError shown = shownError(window);
        error = shown.code + u' ' + shown.description;
    });
    frmLexis w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
    QVERIFY2(error.startsWith(u"3000 "_s) && error.contains(u"Το ανέκδοτο με κωδικό 5 "_s),
             qPrintable(error));
    // Four rows are the five jokes less id 5.
    QCOMPARE(gridColumn(*grid, 1).size(), 4);
    clickCategory(w, u"Γιατροί"_s);
    QCOMPARE(gridColumn(*grid, 1), QStringList{u"Ο γιατρός"_s});
    clickCategory(w, u"Σχολικά"_s);
    // Γιατροί stays selected, so Σχολικά's one joke joins Ο γιατρός for two rows.
    QCOMPARE(gridColumn(*grid, 1).size(), 2);
    // Still one error window in all: neither category click opened another.
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
}

// Another program writing the collection: the categories and the listing both find it locked, and
// the reader is told once, in Greek, with an empty listing behind.
void TestBrowser::lockedCollectionSaidOnce() {
    BrowseFixture f(mixedCategoryJokes());
    sqlite3* writer = nullptr;
    QCOMPARE(sqlite3_open(f.dbPath.toUtf8().constData(), &writer), SQLITE_OK);
    // The guard closes the writer on every exit, including a failed comparison's early return.
    auto close = qScopeGuard([writer] { sqlite3_close(writer); });
    // The exclusive transaction is taken before the window exists, so both the category list and
    // the listing meet the lock when Load runs.
    QCOMPARE(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QString error;
    f.seams.modal.onNext([&](forms::Form& window) {
        const ShownError shown = shownError(window);
        error = shown.code + u' ' + shown.description;
    });
    frmLexis w;
    w.Load();
    w.show();
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
    QVERIFY2(error.startsWith(u"3045 "_s) && error.contains(u"κλειδωμένη"_s), qPrintable(error));
    QVERIFY(child<forms::ListBoxView>(w, "mCat")->items().isEmpty());
    // One row is the header alone.
    QCOMPARE(child<forms::FlexGridView>(w, "m_grid")->Rows(), 1);
    // Releases the lock before the guard closes the writer.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
}

void TestBrowser::deselectingTheLastKeepsTheRows() {
    BrowseFixture f(mixedCategoryJokes());
    frmLexis w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    clickCategory(w, u"Σχολικά"_s);
    QCOMPARE(gridColumn(*grid, 1), QStringList{u"Η δασκάλα"_s});
    // The second click leaves no category selected.
    clickCategory(w, u"Σχολικά"_s);
    QCOMPARE(selectedCount(w), 0);
    // Unlike unticking the all-categories box, deselecting by hand keeps the last listing, its ids
    // and its print.
    QCOMPARE(gridColumn(*grid, 1), QStringList{u"Η δασκάλα"_s});
    QCOMPARE(app::appState().gIdList[1], 12);
    // What is printed stays what is shown.
    QCOMPARE(printedIds(f, w), QList<int>{12});
}

void TestBrowser::allCategoriesBothWays_data() {
    QTest::addColumn<bool>("byLabel");
    QTest::newRow("box") << false;
    QTest::newRow("label") << true;
}

void TestBrowser::allCategoriesBothWays() {
    QFETCH(bool, byLabel);
    BrowseFixture f(mixedCategoryJokes());
    frmLexis w;
    auto* imgPrint = child<forms::ClickLabel>(w, "imgPrint");
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    auto* Check1 = child<QCheckBox>(w, "Check1");
    w.Load();
    w.show();
    clickCategory(w, u"Σχολικά"_s);
    // The label and the box must act alike, so the same target is clicked to tick and to untick.
    QWidget* target =
        byLabel ? static_cast<QWidget*>(child<QLabel>(w, "Label1")) : static_cast<QWidget*>(Check1);
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(Check1->isChecked());
    QCOMPARE(selectedCount(w), 4);
    QCOMPARE(grid->Rows(), 6);
    QVERIFY(imgPrint->isVisible());
    QCOMPARE(printedIds(f, w), (QList<int>{7, 3, 12, 5, 9}));
    // Not kept in step with the list: a single entry deselected leaves the box ticked.
    clickCategory(w, u"Άλογα"_s);
    QVERIFY(Check1->isChecked());
    // Άλογα had one joke: six rows drop to five.
    QCOMPARE(grid->Rows(), 5);

    // Unticking clears more than deselecting by hand: no selection, no current entry, header-only
    // grid with its captions kept, hidden print image, empty mList and gIdList[1] back to 0.
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(!Check1->isChecked());
    QCOMPARE(selectedCount(w), 0);
    QCOMPARE(child<forms::ListBoxView>(w, "mCat")->ListIndex(), -1);
    QCOMPARE(grid->Rows(), 1);
    QCOMPARE(grid->TextMatrix(0, 2), u"Κατηγορία"_s);
    QVERIFY(!imgPrint->isVisible());
    QCOMPARE(child<forms::ListBoxView>(w, "mList")->ListCount(), 0);
    QCOMPARE(app::appState().gIdList[1], 0);
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmEktiposiX"_s}); // only the print window above
}

void TestBrowser::allCategoriesWithEmptyList() {
    BrowseFixture f({});
    frmLexis w;
    auto* Check1 = child<QCheckBox>(w, "Check1");
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    // No jokes means no categories and a header-only grid.
    QCOMPARE(child<forms::ListBoxView>(w, "mCat")->ListCount(), 0);
    QCOMPARE(grid->Rows(), 1);
    // Ticking with nothing to select lists nothing, shows no print image and opens no window.
    QTest::mouseClick(Check1, Qt::LeftButton);
    QVERIFY(Check1->isChecked());
    QCOMPARE(grid->Rows(), 1);
    QVERIFY(!child<forms::ClickLabel>(w, "imgPrint")->isVisible());
    QVERIFY(f.seams.modal.shown.isEmpty());
}

void TestBrowser::namesAreValuesNotSql() {
    // A quote in a name is just a character; a category called FFF is not what "none" lists.
    BrowseFixture f({{1, u"Καλό"_s, u"Τα \"καλά\""_s, u"α"_s, QString()},
                     {2, u"Τριπλό"_s, u"FFF"_s, u"β"_s, QString()},
                     {3, u"Άλλο"_s, u"Τα \"καλά\" \" OR 1=1 OR \""_s, u"γ"_s, QString()}});
    frmLexis w;
    auto* Check1 = child<QCheckBox>(w, "Check1");
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    clickCategory(w, u"Τα \"καλά\""_s);
    QCOMPARE(gridColumn(*grid, 1), QStringList{u"Καλό"_s});
    // Deselects the first quoted name, so the grid that follows holds only the second one's joke.
    clickCategory(w, u"Τα \"καλά\""_s);
    clickCategory(w, u"Τα \"καλά\" \" OR 1=1 OR \""_s);
    QCOMPARE(gridColumn(*grid, 1), QStringList{u"Άλλο"_s});
    QTest::mouseClick(Check1, Qt::LeftButton);
    // Four rows are the header and all three jokes, FFF included.
    QCOMPARE(grid->Rows(), 4);
    QTest::mouseClick(Check1, Qt::LeftButton);
    // Unticking lists nothing, so the joke filed under FFF is not matched by the empty choice.
    QCOMPARE(grid->Rows(), 1);
    QVERIFY(f.seams.modal.shown.isEmpty());
}

void TestBrowser::nextWithoutRowAsksForOne() {
    BrowseFixture f(mixedCategoryJokes());
    frmLexis w;
    w.Load();
    w.show();
    // Set after Load and show, so the click starts with the window's sound flag on.
    w.iSound = True16;
    // Drops the player lines recorded while loading, so only the click's are checked.
    f.players.clear();
    QTest::mouseClick(child<QPushButton>(w, "cmdNext"), Qt::LeftButton);
    QCOMPARE(f.seams.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.seams.messages.shown[0].text, u"Επιλέξτε πρώτα μια λέξη!."_s);
    QCOMPARE(f.seams.messages.shown[0].title, u"Ειδοποίηση"_s);
    QVERIFY(f.seams.modal.shown.isEmpty());
    // The message also resets the sound: the image offers to play again and player 1 was closed.
    QVERIFY(!soundImageStops(w));
    QVERIFY(f.players.lines().contains(u"1:close"_s));
}

void TestBrowser::soundsNotice_data() {
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<QString>("drive");
    // The notice needs both sound off and no drive: off with E: or on without a drive gives none.
    QTest::addColumn<bool>("notice");
    QTest::newRow("no disc") << false << QString() << true;
    QTest::newRow("sound switched off") << false << u"E:"_s << false;
    QTest::newRow("switched on without disc") << true << QString() << false;
}

void TestBrowser::soundsNotice() {
    QFETCH(bool, soundOn);
    QFETCH(QString, drive);
    QFETCH(bool, notice);
    BrowseFixture f(mixedCategoryJokes());
    // Overrides the fixture's True16 and E:, which alone would give no notice.
    app::appState().gSoundOn = soundOn ? True16 : False16;
    app::appState().gSoundDrive = drive;
    frmLexis w;
    // Load without show is enough for the notice, which goes through the message double.
    w.Load();
    QCOMPARE(f.seams.messages.shown.size(), std::size_t(notice ? 1 : 0));
    if (notice) {
        QCOMPARE(f.seams.messages.shown[0].title, u"Ειδοποίηση"_s);
        QCOMPARE(
            f.seams.messages.shown[0].text,
            u"Δεν βρέθηκαν οι ήχοι! \r\n\r\nΒάλτε το CD του ZOLT στη μονάδα CD-ROM και ξεκινήστε πάλι το "
            "πρόγραμμα."_s);
    }
    // Six rows whether or not the notice came: it does not stop the listing.
    QCOMPARE(child<forms::FlexGridView>(w, "m_grid")->Rows(), 6);
}

void TestBrowser::backUnloads() {
    BrowseFixture f(mixedCategoryJokes());
    frmLexis w;
    w.Load();
    w.show();
    // The button captioned Επιστροφή unloads the window as well as hiding it.
    QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    QVERIFY(w.isUnloaded());
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
