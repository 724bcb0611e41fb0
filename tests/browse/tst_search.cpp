// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "db/JokeIndex.h"
#include "db/SqliteConnection.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/grid/SoundSpot.h"
#include "forms/search/frmSearch.h"
#include "support/ErrorWindow.h"
#include "support/FileUse.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each joke is built from an id, a title, a category, a text and a recording name, the same order
// as the columns of tblMain. Joke 5 has a null text and joke 6 an empty one, so a search must list
// both by their titles alone. Joke 3 holds a quoted word, punctuation and the digits "12" for the
// wildcard and quote rows. Joke 4 holds "αβγ" and "αxγ" for the "?" and list rows.
std::vector<Joke> collection() {
    return {{1, u"Η γάτα"_s, u"Ζώα"_s, u"Η γάτα του γείτονα νιαούριζε."_s, u"j1"_s},
            {2, u"Στο δέντρο"_s, u"Ζώα"_s, u"ΜΙΑ ΓΑΤΑ ΣΤΟ ΔΕΝΤΡΟ"_s, u"j2"_s},
            {3, u"Ο δάσκαλος"_s, u"Σχολικά"_s, u"Ο δάσκαλος ρώτησε: \"γιατί;\" 12 φορές."_s, u"j3"_s},
            {4, u"Γράμματα"_s, u"Γιατροί"_s, u"αβγ και αxγ"_s, u"j4"_s},
            {5, u"Χωρίς κείμενο"_s, u"Γιατροί"_s, QString(), u"j5"_s},
            {6, u"Άδειο κείμενο"_s, u"Άλλα"_s, u""_s, u"j6"_s}};
}

// One key event per character, with the character as its text, as a keyboard sends Greek.
void typeWord(frmSearch& w, const QString& word) {
    // Each QChar is sent as its own click with Key_unknown, so the line edit inserts the event's
    // text rather than a key code. The Greek letters used here are single UTF-16 units, so one key
    // is sent per letter and the search runs once per key.
    for (const QChar c : word)
        QTest::sendKeyEvent(QTest::KeyAction::Click, child<QLineEdit>(w, "tWord"), Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
}

// Column 1 of the grid holds the titles. Sorting them makes the comparison independent of the
// grid's category order. Rows() is always one more than the number of titles compared, so
// gridColumn leaves out the header row.
QStringList sortedTitles(const frmSearch& w) {
    QStringList titles = gridColumn(*child<forms::FlexGridView>(w, "m_grid"), 1);
    titles.sort();
    return titles;
}

} // namespace

// Each slot builds its own BrowseFixture and window, and calls Load() before show().
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void opensWithEveryJoke();
    void listsAtEveryKeystroke();
    void clearingListsEveryJoke();
    void words_data();
    void words();
    void wordMatchingNothing();
    void titleWordIsPrintedAsListed();
    void listBeingTypedListsNothingWithoutError();
    void backUnloads();
    void textsReadyBeforeTheFirstKey();
    void unreadableJokeNamedOnce();
};

void TestSearch::opensWithEveryJoke() {
    BrowseFixture f(collection());
    frmSearch w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    auto* tWord = child<QLineEdit>(w, "tWord");
    auto* Label2 = child<QLabel>(w, "Label2");
    w.Load();
    w.show();
    QCOMPARE(w.windowTitle(), u"Σύνθετη αναζήτηση"_s);
    QCOMPARE(child<QLabel>(w, "Label3")->text(), u"Πληκτρολογείστε τη λέξη που θέλετε"_s);
    QCOMPARE(child<QLabel>(w, "Label8")->text(), u"Με διπλό κλικ στη λέξη βλέπετε τις λεπτομέρειες"_s);
    // The first two letters are the Latin T and o, as the original has them.
    QCOMPARE(Label2->text(),
             u"To πρόγραμμα ψάχνει σε ολόκληρη τη βάση, στα λήματα αλλά και στα ίδια τα ανέκδοτα "
             u"για τη συγκεκριμένη λέξη. Τα αποτελέσματα εμφανίζονται στην πιο πάνω λίστα"_s);
    QCOMPARE(child<QPushButton>(w, "cmdNext")->text(), u">"_s);
    QCOMPARE(child<QPushButton>(w, "cmdOK")->text(), u"Επιστροφή"_s);
    QVERIFY(tWord->text().isEmpty());
    QCOMPARE(w.focusWidget(), tWord);
    // Seven rows are the header plus all six jokes, including jokes 5 and 6, which have no text.
    QCOMPARE(grid->Rows(), 7);
    // Column 0 is a running number whose header reads "A/A", not the joke id. It reads 1 to 6
    // while column 2 shows the rows sorted by category: Άλλα (joke 6) comes first, though joke 1
    // is a Ζώα joke.
    QCOMPARE(gridColumn(*grid, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
    QCOMPARE(gridColumn(*grid, 2),
             (QStringList{u"Άλλα"_s, u"Γιατροί"_s, u"Γιατροί"_s, u"Ζώα"_s, u"Ζώα"_s, u"Σχολικά"_s}));
    QVERIFY(child<forms::ClickLabel>(w, "imgPrint")->isVisible());
    // The sound image stays hidden in the search window even though every joke here names a
    // recording.
    QVERIFY(!child<forms::ClickLabel>(w, "imgSound")->isVisible());
    QVERIFY(child<forms::LineWidget>(w, "lineSound", 0)->isHidden());
    QVERIFY(child<forms::LineWidget>(w, "lineSound", 1)->isHidden());
    QVERIFY(child<forms::ListBoxView>(w, "mList")->isHidden());
    // Printing before a key is typed prints every joke, in the collection's order.
    QCOMPARE(printedIds(f, w), (QList<int>{1, 2, 3, 4, 5, 6}));
}

void TestSearch::listsAtEveryKeystroke() {
    BrowseFixture f(collection());
    frmSearch w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    // Case and accents do not matter: each prefix lists at once the jokes whose text holds it
    // anywhere, in category order.
    const QString word = u"γΆΤα"_s;
    // "γ" alone is found in jokes 1 and 2 (γάτα, ΓΑΤΑ), joke 3 (γιατί) and joke 4 (αβγ). From "γα"
    // on, only jokes 1 and 2 remain: Γράμματα starts "γρ" and γιατί starts "γι".
    const QStringList holdGamma{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    const QStringList holdGata{u"1"_s, u"2"_s};
    const QList<QStringList> ids{holdGamma, holdGata, holdGata, holdGata};
    // These are the categories in grid order: joke 4 (Γιατροί), then jokes 1 and 2 (Ζώα), then
    // joke 3 (Σχολικά).
    const QStringList gammaCategories{u"Γιατροί"_s, u"Ζώα"_s, u"Ζώα"_s, u"Σχολικά"_s};
    const QStringList gataCategories{u"Ζώα"_s, u"Ζώα"_s};
    const QList<QStringList> categories{gammaCategories, gataCategories, gataCategories, gataCategories};
    for (int i = 0; i < word.size(); ++i) {
        typeWord(w, word.mid(i, 1));
        QCOMPARE(child<QLineEdit>(w, "tWord")->text(), word.left(i + 1));
        // The row count is the matches plus one header row. After the first key that is 4 + 1 = 5.
        QCOMPARE(grid->Rows(), ids[i].size() + 1);
        // Column 0 holds running numbers, so it is sorted before the comparison. For these matches
        // it reads 1 to N.
        QStringList listed = gridColumn(*grid, 0);
        listed.sort();
        QCOMPARE(listed, ids[i]);
        QCOMPARE(gridColumn(*grid, 2), categories[i]);
    }
    QCOMPARE(sortedTitles(w), (QStringList{u"Η γάτα"_s, u"Στο δέντρο"_s}));
    // Once a word has been typed, print selects only the listed jokes, not the whole collection.
    QCOMPARE(printedIds(f, w), (QList<int>{1, 2}));
}

void TestSearch::clearingListsEveryJoke() {
    BrowseFixture f(collection());
    frmSearch w;
    auto* tWord = child<QLineEdit>(w, "tWord");
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    // "δάσκαλος" is found only in joke 3, in both its title and its text, so the grid shows one
    // row under the header.
    typeWord(w, u"δάσκαλος"_s);
    QCOMPARE(grid->Rows(), 2);
    // Backspace is clicked until the box is empty. Each deletion reruns the search, and the empty
    // word lists every joke again.
    while (!tWord->text().isEmpty())
        QTest::keyClick(tWord, Qt::Key_Backspace);
    QCOMPARE(grid->Rows(), 7);
    QCOMPARE(printedIds(f, w), (QList<int>{1, 2, 3, 4, 5, 6}));
}

void TestSearch::words_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("titles");
    const QStringList cats{u"Η γάτα"_s, u"Στο δέντρο"_s};
    // Three spaces list all six jokes. This includes joke 5 with a null text and joke 6 with an
    // empty one.
    QTest::newRow("spaces only: every joke with a title or text")
        << u"   "_s << QStringList{u"Άδειο κείμενο"_s, u"Γράμματα"_s,   u"Η γάτα"_s,
                                   u"Ο δάσκαλος"_s,    u"Στο δέντρο"_s, u"Χωρίς κείμενο"_s};
    // With the outer spaces ignored, "γατα" matches both γάτα and ΓΑΤΑ in spite of case and
    // accent.
    QTest::newRow("outer spaces ignored") << u"  γατα  "_s << cats;
    // The inner space is kept: only joke 1 has "γάτα του". Joke 2 has "ΓΑΤΑ ΣΤΟ".
    QTest::newRow("inner space kept") << u"γάτα του"_s << QStringList{u"Η γάτα"_s};
    // "?" takes any single character, a space included. Joke 4 matches through "αβγ", and joke 2
    // matches through the "Α Γ" across the space in "ΜΙΑ ΓΑΤΑ".
    QTest::newRow("? is one character") << u"α?γ"_s << QStringList{u"Γράμματα"_s, u"Στο δέντρο"_s};
    // "#" takes one digit, so "1#" matches the "12" in joke 3's text and nothing else.
    QTest::newRow("# is one digit") << u"1#"_s << QStringList{u"Ο δάσκαλος"_s};
    // "*" takes any run of characters. In "Γράμματα" it spans "ράμμα", and in γάτα and ΓΑΤΑ it
    // spans "ά" and "Α".
    QTest::newRow("* is any run") << u"γ*τα"_s << QStringList{u"Γράμματα"_s, u"Η γάτα"_s, u"Στο δέντρο"_s};
    // The title is searched as well as the text.
    QTest::newRow("a word of a title only") << u"ΓΡΑΜΜΑΤΑ"_s << QStringList{u"Γράμματα"_s};
    // The unaccented "κειμενο" finds the accented titles of jokes 5 and 6, which have no text to
    // search.
    QTest::newRow("titles of jokes without text")
        << u"κειμενο"_s << QStringList{u"Άδειο κείμενο"_s, u"Χωρίς κείμενο"_s};
    // The quotes are matched as plain characters, so the word has to appear with them, as it does
    // in joke 3's text.
    QTest::newRow("a quote is a character") << u"\"γιατί;\""_s << QStringList{u"Ο δάσκαλος"_s};
    // No joke holds these characters. The row expects nothing listed, so the quotes and the OR
    // clauses add no rows.
    QTest::newRow("a quote cannot end the text") << u"\" OR 1=1 OR \""_s << QStringList{};
    // "[βx]" takes one character from the list, so "βγ" or "xγ" is needed. Only joke 4's text "αβγ
    // και αxγ" has either.
    QTest::newRow("a list") << u"[βx]γ"_s << QStringList{u"Γράμματα"_s};
    // A "[" with no closing "]" lists nothing. The test also checks that no window opens for it.
    QTest::newRow("a list never closed") << u"γ[ατ"_s << QStringList{};
    QTest::newRow("a list never closed after one that is") << u"[βx]γ[α"_s << QStringList{};
}

// Every row of words_data runs through this slot with its own fresh fixture and window.
void TestSearch::words() {
    QFETCH(QString, word);
    QFETCH(QStringList, titles);
    BrowseFixture f(collection());
    frmSearch w;
    w.Load();
    w.show();
    typeWord(w, word);
    QCOMPARE(sortedTitles(w), titles);
    QCOMPARE(child<forms::FlexGridView>(w, "m_grid")->Rows(), titles.size() + 1);
    // An empty modal record means no window, such as an error form, opened while the word was
    // typed.
    QVERIFY(f.seams.modal.shown.isEmpty());
}

// A joke found by its title alone is listed, counted and printed as one found by its text.
void TestSearch::titleWordIsPrintedAsListed() {
    BrowseFixture f(collection());
    frmSearch w;
    w.Load();
    w.show();
    typeWord(w, u"κείμενο"_s);
    // Jokes 5 and 6 match only by title: three rows are the header plus two jokes. mList counts
    // the same two entries even though it is hidden.
    QCOMPARE(child<forms::FlexGridView>(w, "m_grid")->Rows(), 3);
    QCOMPARE(child<forms::ListBoxView>(w, "mList")->ListCount(), 2);
    QCOMPARE(printedIds(f, w), (QList<int>{5, 6}));
}

void TestSearch::wordMatchingNothing() {
    BrowseFixture f(collection());
    frmSearch w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    typeWord(w, u"ψψψ"_s);
    // With no match, only the header row is left, and its first cell still reads "A/A".
    QCOMPARE(grid->Rows(), 1);
    QCOMPARE(grid->TextMatrix(0, 0), u"A/A"_s);
    // The print image hides when nothing is listed.
    QVERIFY(!child<forms::ClickLabel>(w, "imgPrint")->isVisible());
    QCOMPARE(child<forms::ListBoxView>(w, "mList")->ListCount(), 0);
    QVERIFY(f.seams.modal.shown.isEmpty());
}

void TestSearch::listBeingTypedListsNothingWithoutError() {
    BrowseFixture f(collection());
    frmSearch w;
    auto* imgPrint = child<forms::ClickLabel>(w, "imgPrint");
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    // "γ" matches jokes 1 to 4, so five rows including the header.
    typeWord(w, u"γ"_s);
    QCOMPARE(grid->Rows(), 5);
    // From "[" to "]" every key leaves the listing empty, and no window opens.
    for (const QString& key : {u"["_s, u"α"_s, u"τ"_s}) {
        typeWord(w, key);
        QCOMPARE(grid->Rows(), 1);
        QCOMPARE(child<forms::ListBoxView>(w, "mList")->ListCount(), 0);
        QVERIFY(!imgPrint->isVisible());
    }
    // The "]" closes the list, giving "γ[ατ]": a "γ" followed by "α" or "τ". That matches γάτα and
    // ΓΑΤΑ but not γιατί (γι) or Γράμματα (γρ).
    typeWord(w, u"]"_s);
    QCOMPARE(child<QLineEdit>(w, "tWord")->text(), u"γ[ατ]"_s);
    QCOMPARE(sortedTitles(w), (QStringList{u"Η γάτα"_s, u"Στο δέντρο"_s}));
    QVERIFY(imgPrint->isVisible());
    QVERIFY(f.seams.modal.shown.isEmpty());
    // Neither a modal window nor a message box appeared while the list was still open.
    QVERIFY(f.seams.messages.shown.empty());
    // The list closed, the print statement selects what is listed.
    QCOMPARE(printedIds(f, w), (QList<int>{1, 2}));
}

void TestSearch::backUnloads() {
    BrowseFixture f(collection());
    frmSearch w;
    w.Load();
    w.show();
    // Escape on the window unloads it.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isUnloaded());
}

// Once the window is open the collection's texts are folded without a key typed, so the first key
// does not wait for it.
void TestSearch::textsReadyBeforeTheFirstKey() {
    BrowseFixture f(collection());
    // A separate read-only connection checks that JokeIndex::of returns an index for the fixture
    // database.
    db::SqliteConnection connection(app::appState().gDBPath, db::SqliteConnection::Mode::ReadOnly);
    const std::shared_ptr<db::JokeIndex> index = db::JokeIndex::of(connection);
    QVERIFY(index);
    // SqlCount over tblMain with an empty condition must equal the six jokes. It is compared as
    // qint16 because QCOMPARE needs both sides to have the same type.
    QCOMPARE(genSQL::SqlCount(u" tblMain "_s, QString()), qint16(collection().size()));
    frmSearch w;
    w.Load();
    w.show();
    // QTRY_VERIFY runs the event loop and polls until SqlPreparing() turns false, so the work
    // started by Load() or show() has finished before any key is sent.
    QTRY_VERIFY(!genSQL::SqlPreparing());
    QVERIFY(child<QLineEdit>(w, "tWord")->text().isEmpty());
    // The texts are in memory: the words typed neither open nor read the collection.
    FileUse use(app::appState().gDBPath);
    QVERIFY(use.watching());
    typeWord(w, u"γάτα"_s);
    QCOMPARE(sortedTitles(w), (QStringList{u"Η γάτα"_s, u"Στο δέντρο"_s}));
    QCOMPARE(use.events(), QStringList());
}

// A joke over the engine's value limit: the window names it once, in Greek with the engine's number,
// and every other joke is listed and found while the reader types.
void TestSearch::unreadableJokeNamedOnce() {
    BrowseFixture f(collection());
    // SQLite's printf with "%.*c" repeats 'x' 9,000,000 times. That places one over-long text in
    // joke 3 only.
    execSql(f.dbPath, u"UPDATE tblMain SET perigrafi = printf('%.*c', 9000000, 'x') WHERE id = 3"_s);
    QStringList errors;
    // The next modal window is captured as its error code followed by its description, so the test
    // can check what the error form showed.
    f.seams.modal.onNext([&](forms::Form& window) {
        const ShownError shown = shownError(window);
        errors << shown.code + u' ' + shown.description;
    });
    frmSearch w;
    w.Load();
    w.show();
    // Exactly one error form opens while the window loads and shows.
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(u"3000 "_s) && errors[0].contains(u"Το ανέκδοτο με κωδικό 3 "_s),
             qPrintable(errors[0]));
    // Six rows are the header plus the five readable jokes. Joke 3 is left out.
    QCOMPARE(child<forms::FlexGridView>(w, "m_grid")->Rows(), 6);
    for (const QString& key : {u"γ"_s, u"α"_s, u"τ"_s})
        typeWord(w, key);
    QCOMPARE(sortedTitles(w), (QStringList{u"Η γάτα"_s, u"Στο δέντρο"_s}));
    // Typing reruns the search without opening a second error form for joke 3.
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
