// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"

#include "app/AppState.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/grid/SoundSpot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

std::vector<Joke> collection() {
    return {{7, u"Ο γιατρός"_s, u"Γιατροί"_s, u"κείμενο γιατρού"_s, u"g7"_s},
            {3, u"Ο βάτραχος"_s, u"βάτραχοι"_s, u"κείμενο βατράχου"_s, u"b3"_s},
            {12, u"Η δασκάλα"_s, u"Σχολικά"_s, u"κείμενο σχολείου"_s, u"s12"_s},
            {5, u"Δεύτερος γιατρός"_s, u"Γιατροί"_s, u"κι άλλο κείμενο"_s, u"g5"_s},
            {9, u"Ο Άρης"_s, u"Άλογα"_s, u"κείμενο αλόγου"_s, u"a9"_s}};
}

void clickCategory(frmLexis& w, const QString& name) {
    const int index = int(w.mCat->items().indexOf(name));
    QVERIFY2(index >= 0, qPrintable(name));
    const QModelIndex entry = w.mCat->model()->index(index, 0);
    w.mCat->scrollTo(entry);
    QTest::mouseClick(w.mCat->viewport(), Qt::LeftButton, {}, w.mCat->visualRect(entry).center());
}

int selectedCount(const frmLexis& w) {
    int n = 0;
    for (int i = 0; i < w.mCat->ListCount(); ++i)
        n += w.mCat->Selected(i) ? 1 : 0;
    return n;
}

} // namespace

class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    void opensWithEveryJoke();
    void oneCategoryThenTwo();
    void unreadableJokeNamedOnce();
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

void TestBrowser::opensWithEveryJoke() {
    BrowseFixture f(collection());
    frmLexis w;
    w.Load();
    w.show();
    QCOMPARE(w.windowTitle(), u"Επιλογή κατηγορίας"_s);
    QCOMPARE(w.Label2->text(), u"Επιλέξτε μια ή περισσότερες κατηγορίες"_s);
    QCOMPARE(w.Label1->text(), u"Όλες οι κατηγορίες"_s);
    QCOMPARE(w.Label8->text(), u"Με διπλό κλικ βλέπετε όλο το κείμενο"_s);
    QCOMPARE(w.cmdNext->text(), u">"_s);
    QCOMPARE(w.cmdOK->text(), u"Επιστροφή"_s);
    QVERIFY(w.Check1->text().isEmpty());
    QCOMPARE(w.mCat->items(), (QStringList{u"Άλογα"_s, u"βάτραχοι"_s, u"Γιατροί"_s, u"Σχολικά"_s}));
    QCOMPARE(selectedCount(w), 0);
    QVERIFY(!w.Check1->isChecked());
    QVERIFY(w.p_sWhere.isEmpty());
    QCOMPARE(w.m_grid->Rows(), 6);
    QCOMPARE(gridColumn(*w.m_grid, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QVERIFY(w.lineSound[0]->isHidden());
    QVERIFY(w.lineSound[1]->isHidden());
    QVERIFY(f.seams.messages.shown.empty());
}

void TestBrowser::oneCategoryThenTwo() {
    BrowseFixture f(collection());
    frmLexis w;
    w.Load();
    w.show();
    clickCategory(w, u"Γιατροί"_s);
    QCOMPARE(w.p_sWhere, u" WHERE  category=\"Γιατροί\" "_s);
    QCOMPARE(gridColumn(*w.m_grid, 2), (QStringList{u"Γιατροί"_s, u"Γιατροί"_s}));
    QCOMPARE(gridColumn(*w.m_grid, 0), (QStringList{u"1"_s, u"2"_s}));
    clickCategory(w, u"βάτραχοι"_s);
    QCOMPARE(w.p_sWhere, u" WHERE  category=\"βάτραχοι\"  OR category=\"Γιατροί\" "_s);
    QCOMPARE(gridColumn(*w.m_grid, 2), (QStringList{u"βάτραχοι"_s, u"Γιατροί"_s, u"Γιατροί"_s}));
    QCOMPARE(w.mList->List(0), u"3"_s);
    QCOMPARE(app::appState().gIdList[1], 3);
    QVERIFY(w.imgPrint->isVisible());
    QVERIFY(!w.Check1->isChecked());
}

// A joke over the engine's value limit: named once when the browser opens, in Greek with the
// engine's number; every category still lists its other jokes, with no window at each click.
void TestBrowser::unreadableJokeNamedOnce() {
    BrowseFixture f(collection());
    execSql(f.dbPath, u"UPDATE tblMain SET perigrafi = printf('%.*c', 9000000, 'x') WHERE id = 5"_s);
    QString error;
    f.seams.modal.onNext(
        [&](forms::Form&) { error = app::appState().gErrCode + u' ' + app::appState().gErrDescr; });
    frmLexis w;
    w.Load();
    w.show();
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
    QVERIFY2(error.startsWith(u"3000 "_s) && error.contains(u"Το ανέκδοτο με κωδικό 5 "_s),
             qPrintable(error));
    QCOMPARE(gridColumn(*w.m_grid, 1).size(), 4);
    clickCategory(w, u"Γιατροί"_s);
    QCOMPARE(gridColumn(*w.m_grid, 1), QStringList{u"Ο γιατρός"_s});
    clickCategory(w, u"Σχολικά"_s);
    QCOMPARE(gridColumn(*w.m_grid, 1).size(), 2);
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
}

void TestBrowser::deselectingTheLastKeepsTheRows() {
    BrowseFixture f(collection());
    frmLexis w;
    w.Load();
    w.show();
    clickCategory(w, u"Σχολικά"_s);
    QCOMPARE(gridColumn(*w.m_grid, 1), QStringList{u"Η δασκάλα"_s});
    clickCategory(w, u"Σχολικά"_s);
    QCOMPARE(selectedCount(w), 0);
    // The clause stays the one of the rows shown.
    QCOMPARE(w.p_sWhere, u" WHERE  category=\"Σχολικά\" "_s);
    QCOMPARE(gridColumn(*w.m_grid, 1), QStringList{u"Η δασκάλα"_s});
    QCOMPARE(app::appState().gIdList[1], 12);
}

void TestBrowser::allCategoriesBothWays_data() {
    QTest::addColumn<bool>("byLabel");
    QTest::newRow("box") << false;
    QTest::newRow("label") << true;
}

void TestBrowser::allCategoriesBothWays() {
    QFETCH(bool, byLabel);
    BrowseFixture f(collection());
    frmLexis w;
    w.Load();
    w.show();
    clickCategory(w, u"Σχολικά"_s);
    QWidget* target = byLabel ? static_cast<QWidget*>(w.Label1) : static_cast<QWidget*>(w.Check1);
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(w.Check1->isChecked());
    QCOMPARE(selectedCount(w), 4);
    QVERIFY(w.p_sWhere.isEmpty());
    QCOMPARE(w.m_grid->Rows(), 6);
    QVERIFY(w.imgPrint->isVisible());
    // Not kept in step with the list: a single entry deselected leaves the box ticked.
    clickCategory(w, u"Άλογα"_s);
    QVERIFY(w.Check1->isChecked());
    QCOMPARE(w.m_grid->Rows(), 5);

    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(!w.Check1->isChecked());
    QCOMPARE(selectedCount(w), 0);
    QCOMPARE(w.mCat->ListIndex(), -1);
    QCOMPARE(w.m_grid->Rows(), 1);
    QCOMPARE(w.m_grid->TextMatrix(0, 2), u"Κατηγορία"_s);
    QVERIFY(!w.imgPrint->isVisible());
    QCOMPARE(w.mList->ListCount(), 0);
    QCOMPARE(app::appState().gIdList[1], 0);
    QVERIFY(f.seams.modal.shown.isEmpty());
}

void TestBrowser::allCategoriesWithEmptyList() {
    BrowseFixture f({});
    frmLexis w;
    w.Load();
    w.show();
    QCOMPARE(w.mCat->ListCount(), 0);
    QCOMPARE(w.m_grid->Rows(), 1);
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    QVERIFY(w.Check1->isChecked());
    QVERIFY(!w.p_sWhere.isEmpty());
    QCOMPARE(w.m_grid->Rows(), 1);
    QVERIFY(!w.imgPrint->isVisible());
    QVERIFY(f.seams.modal.shown.isEmpty());
}

void TestBrowser::namesAreValuesNotSql() {
    // A quote in a name is just a character; a category called FFF is not what "none" lists.
    BrowseFixture f({{1, u"Καλό"_s, u"Τα \"καλά\""_s, u"α"_s, QString()},
                     {2, u"Τριπλό"_s, u"FFF"_s, u"β"_s, QString()},
                     {3, u"Άλλο"_s, u"Τα \"καλά\" \" OR 1=1 OR \""_s, u"γ"_s, QString()}});
    frmLexis w;
    w.Load();
    w.show();
    clickCategory(w, u"Τα \"καλά\""_s);
    QCOMPARE(gridColumn(*w.m_grid, 1), QStringList{u"Καλό"_s});
    clickCategory(w, u"Τα \"καλά\""_s);
    clickCategory(w, u"Τα \"καλά\" \" OR 1=1 OR \""_s);
    QCOMPARE(gridColumn(*w.m_grid, 1), QStringList{u"Άλλο"_s});
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    QCOMPARE(w.m_grid->Rows(), 4);
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    QCOMPARE(w.m_grid->Rows(), 1);
    QVERIFY(f.seams.modal.shown.isEmpty());
}

void TestBrowser::nextWithoutRowAsksForOne() {
    BrowseFixture f(collection());
    frmLexis w;
    w.Load();
    w.show();
    w.iSound = True16;
    f.players.clear();
    QTest::mouseClick(w.cmdNext, Qt::LeftButton);
    QCOMPARE(f.seams.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.seams.messages.shown[0].text, u"Επιλέξτε πρώτα μια λέξη!."_s);
    QCOMPARE(f.seams.messages.shown[0].title, u"Ειδοποίηση"_s);
    QVERIFY(f.seams.modal.shown.isEmpty());
    QCOMPARE(w.iSound, False16);
    QVERIFY(f.players.lines().contains(u"1:close"_s));
}

void TestBrowser::soundsNotice_data() {
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<bool>("notice");
    QTest::newRow("no disc") << false << QString() << true;
    QTest::newRow("sound switched off") << false << u"E:"_s << false;
    QTest::newRow("switched on without disc") << true << QString() << false;
}

void TestBrowser::soundsNotice() {
    QFETCH(bool, soundOn);
    QFETCH(QString, drive);
    QFETCH(bool, notice);
    BrowseFixture f(collection());
    app::appState().gSoundOn = soundOn ? True16 : False16;
    app::appState().gSoundDrive = drive;
    frmLexis w;
    w.Load();
    QCOMPARE(f.seams.messages.shown.size(), std::size_t(notice ? 1 : 0));
    if (notice) {
        QCOMPARE(f.seams.messages.shown[0].title, u"Ειδοποίηση"_s);
        QCOMPARE(
            f.seams.messages.shown[0].text,
            u"Δεν βρέθηκαν οι ήχοι! \r\n\r\nΒάλτε το CD του ZOLT στη μονάδα CD-ROM και ξεκινήστε πάλι το "
            "πρόγραμμα."_s);
    }
    QCOMPARE(w.m_grid->Rows(), 6);
}

void TestBrowser::backUnloads() {
    BrowseFixture f(collection());
    frmLexis w;
    w.Load();
    w.show();
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(w.isUnloaded());
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
