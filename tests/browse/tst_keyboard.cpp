// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"
#include "app/AppState.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "support/Widgets.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the interface Qt builds for the widget; the helpers below use it without a null check,
// so every widget they are given must have one.
QAccessibleInterface* accessible(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w);
}

// The name a screen reader announces, read through the accessibility interface rather than from
// the widget's own properties, so a name supplied by a custom interface is what gets compared.
QString spokenName(QWidget* w) {
    return accessible(w)->text(QAccessible::Name);
}

// The accessible description, which several checks below compare with a tooltip or a hint label
// instead of a fixed text.
QString spokenDescription(QWidget* w) {
    return accessible(w)->text(QAccessible::Description);
}

// Key clicks and focus checks need an active window, so the window is shown, activated and waited
// for; QVERIFY inside this void helper records the failure and returns only from the helper.
void focusWindow(QWidget& w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Gives an empty string when nothing has the focus, so a chain built from these names shows where
// the focus left the window.
QString focused() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Presses Tab from the widget that has the focus and lists where the focus goes.
QStringList tabChain(QWidget& window, int presses) {
    QStringList chain;
    for (int i = 0; i < presses; ++i) {
        // Each Tab goes to the focused widget, so that widget's own key handling and Qt's focus
        // chain choose the next stop; the window takes the key when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        chain << focused();
    }
    return chain;
}

// Three jokes in one category, numbered 1 to 3. The tests use these numbers as 1-based rows, so
// row 2 is the joke titled "Ο σκύλος" and index row - 1 in this list gives its fields.
std::vector<Joke> threeJokes() {
    return {{1, u"Ο γάτος"_s, u"Ζώα"_s, u"Ένας γάτος και μια γάτα."_s, u"j1"_s},
            {2, u"Ο σκύλος"_s, u"Ζώα"_s, u"Ένας σκύλος γαβγίζει."_s, u"j2"_s},
            {3, u"Η θάλασσα"_s, u"Ζώα"_s, u"Κύματα."_s, u"j3"_s}};
}

} // namespace

// Each slot builds its own seams or fixture and its own windows. Names and descriptions are read
// through the accessibility interfaces, and keys are sent with QTest to the focused widget.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void namesOfTheLoginWindow();
    void namesOfTheMainWindow();
    void namesOfTheGridWindows();
    void namesOfTheViewer();
    void soundImageSaysWhatAClickDoes();
    void picturesAreButtonsWithAPressAction();
    void picturesAnswerSpaceAndEnter();
    void focusFrameShowsOnlyWithTheFocus();
    void tabOrderContinuesThroughThePictures();
    void enterOnTheGridOpensTheViewer();
    void enterWithNoRowChosenWarnsAsADoubleClick();
    // Supplies the rows for viewerStepKeys: a widget to focus, a key, its modifiers and the row
    // the viewer must reach.
    void viewerStepKeys_data();
    void viewerStepKeys();
    void pageKeysScrollTheTextWhenItHasTheFocus();
    void jokeTextIsAReadOnlyDocumentWithACaret();
    void f10OpensTheMenu();
    void textSizeKeptForTheRun();
};

// The spoken names need not match the captions: the LAN check box caption ends in a space, and the
// user-name label carries an & mnemonic marker, while the spoken names have neither.
void TestKeyboard::namesOfTheLoginWindow() {
    TestSeams seams;
    frmLogin w;
    auto* sLocalDB = child<QLineEdit>(w, "sLocalDB");
    auto* cLAN = child<QCheckBox>(w, "cLAN");
    auto* txtUserName = child<QLineEdit>(w, "txtUserName");
    QCOMPARE(spokenName(txtUserName), u"User Name"_s);
    QCOMPARE(spokenDescription(txtUserName), u"User Name = ZOLT"_s);
    QCOMPARE(spokenName(child<QLineEdit>(w, "txtPassword")), u"Password"_s);
    QCOMPARE(spokenName(child<QPushButton>(w, "cmdOK")), u"OK"_s);
    QCOMPARE(spokenName(child<QPushButton>(w, "cmdCancel")), u"Cancel"_s);
    QCOMPARE(spokenName(cLAN), u"Χρήση Τοπικού δικτύου"_s);
    QCOMPARE(spokenName(child<QComboBox>(w, "cLANSel")), u"Μονάδα"_s);
    QCOMPARE(spokenName(child<QLineEdit>(w, "sLANDB")), u"Βάση δεδομένων"_s);
    QCOMPARE(spokenName(child<QCheckBox>(w, "cLocal")), u"Χρήση Τοπικής βάσης"_s);
    QCOMPARE(spokenName(sLocalDB), u"Toπική Βάση δεδομένων"_s);
    // The local database field's description is checked against its tooltip, whatever that tooltip
    // says.
    QCOMPARE(spokenDescription(sLocalDB), sLocalDB->toolTip());
    QCOMPARE(spokenName(child<QCheckBox>(w, "cUser")), u"Να μην ξανα-εμφανιστεί το μήνυμα"_s);
    // The captions themselves are as they were.
    QCOMPARE(cLAN->text(), u"Χρήση Τοπικού δικτύου "_s);
    QCOMPARE(child<QLabel>(w, "lblLabels", 0)->text(), u"&User Name:"_s);
}

// Checks the toolbar buttons in order against the five expected names and focus policies, then
// checks that the cover picture Label1 presents itself as a pressable button.
void TestKeyboard::namesOfTheMainWindow() {
    TestSeams seams;
    RecordingWavePlayers players;
    frmMain w;
    auto* Label1 = child<QLabel>(w, "Label1");
    auto* Toolbar1 = child<QToolBar>(w, "Toolbar1");
    const QStringList tips{u"Αναζήτηση με λέξεις"_s, u"Σύνθετη αναζήτηση"_s, u"Συντελεστές εφαρμογής"_s,
                           u"Βοήθεια"_s, u"Έξοδος από την εφαρμογή"_s};
    const QList<QAction*> actions = Toolbar1->actions();
    // Comparing the counts first makes a missing or extra toolbar action fail here, before the
    // loop reads tips by index.
    QCOMPARE(actions.size(), tips.size());
    for (int i = 0; i < actions.size(); ++i) {
        QWidget* button = Toolbar1->widgetForAction(actions.at(i));
        QCOMPARE(spokenName(button), tips.at(i));
        // With Qt::TabFocus a button is reached by Tab, but clicking it does not move the focus to
        // it.
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    }
    QCOMPARE(spokenName(Label1), u"Κατηγορίες ανεκδότων"_s);
    // Image1 only needs some name; its text is not fixed here.
    QVERIFY(!spokenName(child<QLabel>(w, "Image1")).isEmpty());
    // The book on the cover is a command: a button with a press action, reached by Tab.
    QAccessibleInterface* book = QAccessible::queryAccessibleInterface(Label1);
    QCOMPARE(book->role(), QAccessible::Button);
    QVERIFY(book->actionInterface());
    QVERIFY(book->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(Label1->focusPolicy(), Qt::TabFocus);
}

// Each window lives in its own block, so it is destroyed before the next one is built; both read
// the same three-joke fixture.
void TestKeyboard::namesOfTheGridWindows() {
    BrowseFixture f(threeJokes());
    {
        frmLexis w;
        auto* grid = child<forms::FlexGridView>(w, "m_grid");
        auto* cmdNext = child<QPushButton>(w, "cmdNext");
        // Load fills the grid from the fixture, which gives the three rows and the two columns
        // (title and category) checked below.
        w.Load();
        QCOMPARE(spokenName(child<forms::ListBoxView>(w, "mCat")),
                 u"Επιλέξτε μια ή περισσότερες κατηγορίες"_s);
        QCOMPARE(spokenName(child<QCheckBox>(w, "Check1")), u"Όλες οι κατηγορίες"_s);
        QCOMPARE(spokenName(grid), u"Λίστα ανεκδότων"_s);
        QCOMPARE(spokenDescription(grid), u"Με διπλό κλικ βλέπετε όλο το κείμενο"_s);
        QCOMPARE(spokenName(child<forms::ClickLabel>(w, "imgPrint")), u"Εκτύπωση"_s);
        QCOMPARE(spokenName(child<forms::ClickLabel>(w, "imgSound")), u"Ακρόαση ανεκδότου"_s);
        QCOMPARE(spokenName(cmdNext), u">"_s);
        QVERIFY(!spokenDescription(cmdNext).isEmpty());
        QCOMPARE(spokenName(child<QPushButton>(w, "cmdOK")), u"Επιστροφή"_s);
        // The grid reports its header texts and the cells of its rows.
        QAccessibleTableInterface* table = accessible(grid)->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->rowCount(), 3);
        // A row's first cell brings the row's number along.
        QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), u"2. Ο σκύλος"_s);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Τίτλος"_s);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"Κατηγορία"_s);
        QCOMPARE(table->cellAt(1, 1)->text(QAccessible::Name), u"Ζώα"_s);
        // The category cell of the first row must report exactly one column header, the category
        // heading, so a reader can announce the column along with the cell.
        const QList<QAccessibleInterface*> headers =
            table->cellAt(0, 1)->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->text(QAccessible::Name), u"Κατηγορία"_s);
    }
    {
        frmSearch w;
        auto* tWord = child<QLineEdit>(w, "tWord");
        w.Load();
        QCOMPARE(spokenName(tWord), u"Πληκτρολογείστε τη λέξη που θέλετε"_s);
        // The word field's description is whatever Label2 currently shows.
        QCOMPARE(spokenDescription(tWord), child<QLabel>(w, "Label2")->text());
        QCOMPARE(spokenDescription(child<forms::FlexGridView>(w, "m_grid")),
                 u"Με διπλό κλικ στη λέξη βλέπετε τις λεπτομέρειες"_s);
    }
}

void TestKeyboard::namesOfTheViewer() {
    BrowseFixture f(threeJokes());
    // withViewerAt opens the viewer on 1-based row 2, the second joke, and runs the lambda while
    // the viewer is open, so every name below is read with that joke loaded.
    withViewerAt(f, 2, [&](frmResults& v) {
        auto* cmdNext = child<QPushButton>(v, "cmdNext");
        auto* cmdPrevious = child<QPushButton>(v, "cmdPrevious");
        auto* imgEmail = child<forms::ClickLabel>(v, "imgEmail");
        QCOMPARE(spokenName(child<QLineEdit>(v, "tLexi")), u"Κατηγορία"_s);
        QCOMPARE(spokenName(child<QLineEdit>(v, "tTitlos")), u"Τίτλος"_s);
        // The joke just opened follows the text's name while the reader is in it.
        QVERIFY(spokenName(child<QPlainTextEdit>(v, "rText")).startsWith(u"Ανέκδοτο: "_s));
        QCOMPARE(spokenName(child<forms::ClickLabel>(v, "imgPrint")), u"Εκτύπωση"_s);
        QCOMPARE(spokenName(imgEmail), u"Αποστολή με email"_s);
        QCOMPARE(spokenName(cmdPrevious), u"Προηγούμενο ανέκδοτο"_s);
        QCOMPARE(spokenName(cmdNext), u"Επόμενο ανέκδοτο"_s);
        // These descriptions only need to exist; their texts are not pinned.
        QVERIFY(!spokenDescription(cmdPrevious).isEmpty());
        QVERIFY(!spokenDescription(cmdNext).isEmpty());
        QCOMPARE(spokenName(child<QPushButton>(v, "cmdOK")), u"Επιστροφή"_s);
        // A mouse user sees the same tooltips as before; the sound image's says what a click does.
        QCOMPARE(imgEmail->toolTip(), u"Αποστολή με e-mail"_s);
        // The tooltip reads as the stop command because the viewer is already playing when it
        // opens.
        QCOMPARE(child<forms::ClickLabel>(v, "imgSound")->toolTip(), u"Διακοπή ακρόασης"_s);
    });
}

// With joke 1 open and playing, Space stops playback and Return starts it again. After each key,
// the spoken name switches between the stop and listen captions in step with soundImageStops.
void TestKeyboard::soundImageSaysWhatAClickDoes() {
    BrowseFixture f(threeJokes());
    withViewerAt(f, 1, [&](frmResults& v) {
        auto* imgSound = child<forms::ClickLabel>(v, "imgSound");
        // The viewer started the joke's recording as it opened.
        QVERIFY(soundImageStops(v));
        QCOMPARE(spokenName(imgSound), u"Διακοπή ακρόασης"_s);
        // Key clicks are delivered to the focused widget, so the image must hold the focus first.
        imgSound->setFocus();
        QTest::keyClick(imgSound, Qt::Key_Space);
        QVERIFY(!soundImageStops(v));
        QCOMPARE(spokenName(imgSound), u"Ακρόαση ανεκδότου"_s);
        QTest::keyClick(imgSound, Qt::Key_Return);
        QVERIFY(soundImageStops(v));
        QCOMPARE(spokenName(imgSound), u"Διακοπή ακρόασης"_s);
    });
}

// Every picture must be a focusable button with a press action. The press action is then run
// directly, as a screen reader would run it, with no key or focus event involved.
void TestKeyboard::picturesAreButtonsWithAPressAction() {
    BrowseFixture f(threeJokes());
    withViewerAt(f, 1, [&](frmResults& v) {
        auto* imgPrint = child<forms::ClickLabel>(v, "imgPrint");
        auto* imgSound = child<forms::ClickLabel>(v, "imgSound");
        for (forms::ClickLabel* picture : {imgSound, imgPrint, child<forms::ClickLabel>(v, "imgEmail")}) {
            QAccessibleInterface* iface = accessible(picture);
            QCOMPARE(iface->role(), QAccessible::Button);
            QVERIFY(iface->actionInterface());
            QVERIFY(
                iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            QVERIFY(iface->state().focusable);
        }
        QAccessibleActionInterface* sound = accessible(imgSound)->actionInterface();
        sound->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!soundImageStops(v));
        // An empty handler is queued for the next modal form; the print form is then recognised by
        // the name recorded last in shown.
        f.seams.modal.onNext([](forms::Form&) {});
        accessible(imgPrint)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.seams.modal.shown.last(), u"frmEktiposiX"_s);
    });
}

void TestKeyboard::picturesAnswerSpaceAndEnter() {
    BrowseFixture f(threeJokes());
    frmSearch w;
    auto* imgPrint = child<forms::ClickLabel>(w, "imgPrint");
    auto* tWord = child<QLineEdit>(w, "tWord");
    w.Load();
    focusWindow(w);
    // Typing a letter and erasing it leaves tWord empty again; imgPrint must be visible after this
    // before any key is sent to it.
    QTest::keyClicks(tWord, u"x"_s);
    QTest::keyClick(tWord, Qt::Key_Backspace);
    QVERIFY(imgPrint->isVisible());
    // Each of Space, Return and keypad Enter must open exactly one more modal form, the print
    // form. Qt reports keypad Enter with KeypadModifier, so that key is sent with it.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const qsizetype before = f.seams.modal.shown.size();
        // The focus is set again before each key, so every key starts with the image focused,
        // wherever the previous print form left the focus.
        imgPrint->setFocus(Qt::TabFocusReason);
        QTest::keyClick(imgPrint, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(f.seams.modal.shown.size(), before + 1);
        QCOMPARE(f.seams.modal.shown.last(), u"frmEktiposiX"_s);
    }
}

// Grabs the print image three times: unfocused, focused, and unfocused again. The focused grab
// must differ, and the last must equal the first, so the frame appears only with the focus and
// leaves no trace.
void TestKeyboard::focusFrameShowsOnlyWithTheFocus() {
    BrowseFixture f(threeJokes());
    withViewerAt(f, 1, [&](frmResults& v) {
        auto* imgPrint = child<forms::ClickLabel>(v, "imgPrint");
        auto* cmdOK = child<QPushButton>(v, "cmdOK");
        focusWindow(v);
        // cmdOK takes the focus first, so the baseline grab of imgPrint is made without it.
        cmdOK->setFocus();
        const QImage plain = imgPrint->grab().toImage();
        imgPrint->setFocus(Qt::TabFocusReason);
        QVERIFY(imgPrint->hasFocus());
        const QImage framed = imgPrint->grab().toImage();
        QVERIFY(plain != framed);
        cmdOK->setFocus();
        QCOMPARE(imgPrint->grab().toImage(), plain);
    });
}

void TestKeyboard::tabOrderContinuesThroughThePictures() {
    BrowseFixture f(threeJokes());
    withViewerAt(f, 2, [&](frmResults& v) {
        focusWindow(v);
        child<QLineEdit>(v, "tTitlos")->setFocus(Qt::TabFocusReason);
        // Starting from tTitlos, seven presses must visit the text, the three pictures and the
        // three buttons in this order.
        QCOMPARE(tabChain(v, 7), (QStringList{u"rText"_s, u"imgSound"_s, u"imgPrint"_s, u"imgEmail"_s,
                                              u"cmdPrevious"_s, u"cmdNext"_s, u"cmdOK"_s}));
    });
    frmSearch w;
    auto* tWord = child<QLineEdit>(w, "tWord");
    w.Load();
    focusWindow(w);
    tWord->setFocus(Qt::TabFocusReason);
    // A listing shows the print image; the sound image shows once a row is clicked.
    clickRow(*child<forms::FlexGridView>(w, "m_grid"), 1);
    // The focus returns to tWord after the click, so the chain starts from the same place.
    tWord->setFocus(Qt::TabFocusReason);
    QCOMPARE(tabChain(w, 5),
             (QStringList{u"m_grid"_s, u"imgSound"_s, u"imgPrint"_s, u"cmdNext"_s, u"cmdOK"_s}));
}

// Two Down presses end on gCurrentRow 2, the second joke, and Return opens frmResults. The handler
// reads tTitlos while the viewer is shown, which proves that joke's title was loaded.
void TestKeyboard::enterOnTheGridOpensTheViewer() {
    BrowseFixture f(threeJokes());
    frmSearch w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    focusWindow(w);
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QString title;
    f.seams.modal.onNext([&](forms::Form& form) { title = child<QLineEdit>(form, "tTitlos")->text(); });
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmResults"_s});
    QCOMPARE(app::appState().gCurrentRow, qint16(2));
    QCOMPARE(title, u"Ο σκύλος"_s);
}

// In frmLexis, Return before any row is chosen acts like a double click with no choice: exactly
// one message box with the warning, and no modal form.
void TestKeyboard::enterWithNoRowChosenWarnsAsADoubleClick() {
    BrowseFixture f(threeJokes());
    frmLexis w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    focusWindow(w);
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(f.seams.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.seams.messages.shown.front().text, u"Επιλέξτε πρώτα μια λέξη!."_s);
    QVERIFY(f.seams.modal.shown.isEmpty());
}

// Every row starts the viewer at row 2 of three. Alt+Right and Page Down step forward to 3, and
// Alt+Left and Page Up step back to 1, with the focus on buttons, the title, a picture or the
// text.
void TestKeyboard::viewerStepKeys_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("row");
    // Keys and modifiers are stored as plain ints; the test turns them back into Qt::Key and
    // Qt::KeyboardModifiers.
    const int alt = int(Qt::AltModifier);
    QTest::newRow("Alt+Right on Back") << u"cmdOK"_s << int(Qt::Key_Right) << alt << 3;
    QTest::newRow("Alt+Left on Back") << u"cmdOK"_s << int(Qt::Key_Left) << alt << 1;
    QTest::newRow("Alt+Right on '<'") << u"cmdPrevious"_s << int(Qt::Key_Right) << alt << 3;
    QTest::newRow("Alt+Left in the text") << u"rText"_s << int(Qt::Key_Left) << alt << 1;
    QTest::newRow("Page Down on Back") << u"cmdOK"_s << int(Qt::Key_PageDown) << 0 << 3;
    QTest::newRow("Page Up on the title") << u"tTitlos"_s << int(Qt::Key_PageUp) << 0 << 1;
    QTest::newRow("Page Down on a picture") << u"imgPrint"_s << int(Qt::Key_PageDown) << 0 << 3;
}

// One press must change both gCurrentRow and the shown title. row - 1 indexes threeJokes, so row 3
// expects index 2, "Η θάλασσα". A second identical press from the first or last row must leave the
// row unchanged.
void TestKeyboard::viewerStepKeys() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, row);
    BrowseFixture f(threeJokes());
    withViewerAt(f, 2, [&](frmResults& v) {
        focusWindow(v);
        auto* target = child<QWidget>(v, focus);
        target->setFocus(Qt::TabFocusReason);
        QVERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(app::appState().gCurrentRow), row);
        QCOMPARE(child<QLineEdit>(v, "tTitlos")->text(), threeJokes()[std::size_t(row - 1)].titlos);
        // From the end of the listing the hidden button is no command.
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(app::appState().gCurrentRow), row);
    });
}

// Joke 2 has 200 lines, so its text is taller than the view. Page Down with rText focused must
// move the caret and keep gCurrentRow at 2, unlike Page Down on the widgets in viewerStepKeys.
void TestKeyboard::pageKeysScrollTheTextWhenItHasTheFocus() {
    QString longText;
    for (int i = 1; i <= 200; ++i)
        longText += u"Γραμμή %1\n"_s.arg(i);
    BrowseFixture f({{1, u"Α"_s, u"Ζώα"_s, u"πρώτο"_s, u"j1"_s},
                     {2, u"Β"_s, u"Ζώα"_s, longText, u"j2"_s},
                     {3, u"Γ"_s, u"Ζώα"_s, u"τρίτο"_s, u"j3"_s}});
    withViewerAt(f, 2, [&](frmResults& v) {
        auto* rText = child<QPlainTextEdit>(v, "rText");
        focusWindow(v);
        rText->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rText, Qt::Key_PageDown);
        QCOMPARE(app::appState().gCurrentRow, qint16(2));
        QVERIFY(rText->textCursor().position() > 0);
    });
}

// The text is read-only but selectable by keyboard, so a caret moves through it. Two Right presses
// put the cursor at position 2, and typing X leaves joke 1's text unchanged.
void TestKeyboard::jokeTextIsAReadOnlyDocumentWithACaret() {
    BrowseFixture f(threeJokes());
    withViewerAt(f, 1, [&](frmResults& v) {
        auto* rText = child<QPlainTextEdit>(v, "rText");
        focusWindow(v);
        QVERIFY(rText->isReadOnly());
        QVERIFY(rText->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        QVERIFY(accessible(rText)->state().readOnly);
        QVERIFY(accessible(rText)->textInterface());
        rText->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rText, Qt::Key_Right);
        QTest::keyClick(rText, Qt::Key_Right);
        QCOMPARE(rText->textCursor().position(), 2);
        QTest::keyClick(rText, Qt::Key_X);
        QCOMPARE(rText->toPlainText(), u"Ένας γάτος και μια γάτα."_s);
    });
}

// F10 must make the h1 menu the active menu bar action. Escape then goes to whatever has the focus
// at that point, to leave the menu before the window is destroyed.
void TestKeyboard::f10OpensTheMenu() {
    TestSeams seams;
    RecordingWavePlayers players;
    frmMain w;
    focusWindow(w);
    QTest::keyClick(&w, Qt::Key_F10);
    QCOMPARE(w.menuBar()->activeAction(), child<QMenu>(w, "h1")->menuAction());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// Ctrl+Plus and Ctrl+Equal each raise only the joke text by one point, to normal + 2; the title
// font and the row stay as they were. The second opening still shows normal + 2, so the size
// carries across viewers within the run.
void TestKeyboard::textSizeKeptForTheRun() {
    BrowseFixture f(threeJokes());
    qreal normal = 0;
    withViewerAt(f, 1, [&](frmResults& v) {
        focusWindow(v);
        normal = child<QPlainTextEdit>(v, "rText")->font().pointSizeF();
        const qreal title = child<QLineEdit>(v, "tTitlos")->font().pointSizeF();
        QTest::keyClick(child<QPushButton>(v, "cmdOK"), Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(child<QPushButton>(v, "cmdOK"), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->font().pointSizeF(), normal + 2);
        QCOMPARE(child<QLineEdit>(v, "tTitlos")->font().pointSizeF(), title);
        QCOMPARE(app::appState().gCurrentRow, qint16(1));
    });
    withViewerAt(f, 2, [&](frmResults& v) {
        focusWindow(v);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->font().pointSizeF(), normal + 2);
        const QPoint at = child<QPlainTextEdit>(v, "rText")->viewport()->rect().center();
        // Sends a synthetic wheel event to the centre of rText's viewport. An angle delta of 120
        // is one notch, so -120 turns one notch toward the user and lowers the size by one step,
        // from normal + 2 to normal + 1.
        const auto turn = [&](int delta, Qt::KeyboardModifiers mods) {
            QWheelEvent wheel(at, child<QPlainTextEdit>(v, "rText")->viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
            QApplication::sendEvent(child<QPlainTextEdit>(v, "rText")->viewport(), &wheel);
        };
        turn(-120, Qt::ControlModifier);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->font().pointSizeF(), normal + 1);
        // Half notches add up.
        turn(60, Qt::ControlModifier);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->font().pointSizeF(), normal + 1);
        // The first 60 was half a notch and changed nothing; this second 60 completes 120 and adds
        // one step, back to normal + 2.
        turn(60, Qt::ControlModifier);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->font().pointSizeF(), normal + 2);
        // Without Ctrl the wheel only scrolls.
        turn(-120, Qt::NoModifier);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->font().pointSizeF(), normal + 2);
        // Ctrl+Minus lowers the size one step, and Ctrl+0 below returns it to the normal size.
        QTest::keyClick(child<QPlainTextEdit>(v, "rText"), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->font().pointSizeF(), normal + 1);
        QTest::keyClick(child<QPlainTextEdit>(v, "rText"), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(child<QPlainTextEdit>(v, "rText")->font().pointSizeF(), normal);
        // Never smaller than a few steps below the normal size.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(child<QPlainTextEdit>(v, "rText"), Qt::Key_Minus, Qt::ControlModifier);
        // Twenty steps down from normal would end at normal - 20; the size must stay at normal - 4
        // or above.
        QVERIFY(child<QPlainTextEdit>(v, "rText")->font().pointSizeF() >= normal - 4);
        // The size must also stay positive, in case normal itself is small.
        QVERIFY(child<QPlainTextEdit>(v, "rText")->font().pointSizeF() > 0);
    });
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
