// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "forms/grid/ClickLabel.h"
#include "forms/help/HelpWindow.h"
#include "forms/main/frmMain.h"
#include "support/Files.h"
#include "support/RecordingWavePlayers.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {
// The notice must match byte for byte, its \r\n line breaks included, since
// loadWithoutDiscShowsNoticeAndSoundMenuToggles compares it with QCOMPARE.
const QString NoticeText =
    u"Δεν βρέθηκαν οι ήχοι! \r\n\r\nΒάλτε το CD του ZOLT στη μονάδα CD-ROM και ξεκινήστε πάλι το πρόγραμμα."_s;

// A sound disc folder pinned as drive E: the marker file and the introduction.
QString makeDisc(const QString& root) {
    // The marker's content is gMarkerText from startState plus a CRLF.
    writeBytes(root + u"/xZOLTx.xyz"_s, "xZOLTx\r\n");
    // Four bytes are enough here, because these tests compare only the path that the players
    // report, never the sound.
    writeBytes(root + u"/wav/intro.wav"_s, "RIFF");
    return root;
}

// Fills the shared app state that frmMain works from, before the window is built: program and help
// file under the seams' temporary folder, a marker name and text that makeDisc writes, and sound
// on. Tests that never call it still build the window, on whatever the state already holds.
void startState(TestSeams& seams) {
    auto& s = app::appState();
    s.gProgramDir = seams.dir();
    s.gHelpFile = seams.dir() + u"\\velmora.chm"_s;
    s.gMarkerFile = u"xZOLTx.xyz"_s;
    s.gMarkerText = u"xZOLTx"_s;
    s.gSoundOn = True16;
}

// Flattens a menu into "text|objectName" lines. A separator becomes "-" so its object name still
// shows, for example "-|hgh".
QStringList texts(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions)
        out << (a->isSeparator() ? u"-"_s : a->text()) + u'|' + a->objectName();
    return out;
}
} // namespace

// Each test declares TestSeams and RecordingWavePlayers before frmMain. Locals are destroyed in
// reverse order, so the window goes before the seams and players it was built with.
class TestMain : public QObject {
    Q_OBJECT
private slots:
    void captionMenusAndToolbar();
    void statusBarAndPicture();
    void loadWithoutDiscShowsNoticeAndSoundMenuToggles();
    void loadWithDiscPlaysIntroduction();
    void screenReaderKeepsTheIntroductionSilent();
    void toolbarNamesForAScreenReader();
    void toolbarDispatch_data();
    void toolbarDispatch();
    void childWindowHidesMainWindow();
    void pictureClickArea();
    void f1OpensHelpWithoutStoppingSound();
    void closingEndsTheProgramHelpIncluded();
};

// Needs no startState: the sound item is expected to be checked straight after construction.
void TestMain::captionMenusAndToolbar() {
    TestSeams seams;
    RecordingWavePlayers players;
    frmMain w;
    auto* Toolbar1 = child<QToolBar>(w, "Toolbar1");
    auto* mnuSound = child<QAction>(w, "mnuSound");
    QCOMPARE(w.objectName(), u"frmMain"_s);
    QCOMPARE(w.windowTitle(), u"Λεξικό ανεκδότων Morvek - Τεύχος 1"_s);

    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text() + u'|' + a->menu()->objectName();
    QCOMPARE(menus, (QStringList{u"Αρχείο|h1"_s, u"Περί|h3"_s}));
    QCOMPARE(
        texts(child<QMenu>(w, "h1")->actions()),
        (QStringList{u"Κατηγορίες ανεκδότων|mnuLexis"_s, u"Σύνθετη αναζήτηση με λέξεις κλειδιά|mnuSearch"_s,
                     u"-|hgh"_s, u"Ήχος|mnuSound"_s, u"-|gw"_s, u"Έξοδος|mnuExit"_s}));
    QCOMPARE(texts(child<QMenu>(w, "h3")->actions()),
             (QStringList{u"Βοήθεια|mnuHelp"_s, u"Συντελεστές|mnuPeri"_s}));
    QVERIFY(mnuSound->isCheckable());
    QVERIFY(mnuSound->isChecked());

    QStringList buttons;
    // For each button, data() holds its key and the icon must draw at 32×32. The widget made for
    // the action carries the key as its object name, which is how child<QWidget>(w, "cmdLexis")
    // finds it later.
    for (QAction* a : Toolbar1->actions()) {
        buttons << a->data().toString() + u'|' + a->toolTip();
        QVERIFY2(!a->icon().pixmap(32, 32).isNull(), qPrintable(a->data().toString()));
        QCOMPARE(Toolbar1->widgetForAction(a)->objectName(), a->data().toString());
    }
    QCOMPARE(buttons, (QStringList{u"cmdLexis|Αναζήτηση με λέξεις"_s, u"cmdSearch|Σύνθετη αναζήτηση"_s,
                                   u"cmdPeri|Συντελεστές εφαρμογής"_s, u"cmdHelp|Βοήθεια"_s,
                                   u"cmdExit|Έξοδος από την εφαρμογή"_s}));
}

void TestMain::statusBarAndPicture() {
    TestSeams seams;
    RecordingWavePlayers players;
    frmMain w;
    auto* Label1 = child<QLabel>(w, "Label1");
    auto* Image1 = child<QLabel>(w, "Image1");
    auto* Panel3 = child<QLabel>(w, "Panel3");
    auto* Panel2 = child<QLabel>(w, "Panel2");
    auto* Panel1 = child<QLabel>(w, "Panel1");
    QCOMPARE(w.statusBar()->objectName(), u"StatusBar1"_s);
    QCOMPARE(Panel1->text(), u"Καλή διασκέδαση!"_s);
    QCOMPARE(Panel1->toolTip(), Panel1->text());
    QCOMPARE(Panel2->text(), u"Morvek"_s);
    QCOMPARE(Panel2->toolTip(), Panel2->text());
    // The date follows the system locale's short format, so the check holds in any locale.
    QCOMPARE(Panel3->text(), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    // Left to right: the fixed text, the short title, the date.
    w.show();
    // Child geometry is only laid out once the window is exposed, so positions are compared after
    // this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(Panel1->x() < Panel2->x());
    QVERIFY(Panel2->x() < Panel3->x());
    QVERIFY(!Image1->pixmap().isNull());
    QCOMPARE(Label1->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(Label1->text().isEmpty());
    // Label1 is an empty, clickable area lying inside the picture and wider than half of it.
    QVERIFY(Image1->rect().contains(Label1->geometry()));
    QVERIFY(Label1->width() * 2 > Image1->pixmap().deviceIndependentSize().width());
}

void TestMain::loadWithoutDiscShowsNoticeAndSoundMenuToggles() {
    TestSeams seams;
    RecordingWavePlayers players;
    startState(seams);
    frmMain w;
    auto* mnuSound = child<QAction>(w, "mnuSound");
    bool visibleAtNotice = true;
    // Records the window's visibility at the moment the notice box appears.
    seams.messages.onShow = [&](const ShownMessage&) { visibleAtNotice = w.isVisible(); };
    w.Show();
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QCOMPARE(seams.messages.shown[0].text, NoticeText);
    QCOMPARE(seams.messages.shown[0].title, u"Ειδοποίηση"_s);
    QVERIFY(!visibleAtNotice); // the notice comes before the window
    QVERIFY(w.isVisible());
    // With no drive holding the marker, the sound drive stays empty and sound is turned off,
    // although startState turned it on.
    QCOMPARE(app::appState().gSoundDrive, QString());
    QCOMPARE(app::appState().gSoundOn, False16);
    QVERIFY(players.playing(1).isEmpty());
    // The mark shows that sound is off; one click turns it on, the next off again.
    QVERIFY(!mnuSound->isChecked());
    mnuSound->trigger();
    QVERIFY(mnuSound->isChecked());
    QCOMPARE(app::appState().gSoundOn, True16);
    mnuSound->trigger();
    QVERIFY(!mnuSound->isChecked());
    QCOMPARE(app::appState().gSoundOn, False16);
}

void TestMain::loadWithDiscPlaysIntroduction() {
    TestSeams seams;
    RecordingWavePlayers players;
    startState(seams);
    const QString disc = makeDisc(seams.dir() + u"/disc"_s);
    // Maps drive E: to the folder, so the disc search finds the marker there and records "E:".
    seams.drives.roots[u'E'] = disc;
    frmMain w;
    w.Show();
    QVERIFY(seams.messages.shown.empty());
    QCOMPARE(app::appState().gSoundDrive, u"E:"_s);
    QCOMPARE(app::appState().gSoundOn, True16);
    QCOMPARE(players.playing(1), disc + u"/wav/intro.wav"_s);
    // The sound switch lets the introduction play on.
    QVERIFY(child<QAction>(w, "mnuSound")->isChecked());
    // Turning sound off does not stop the introduction already playing, as the next lines check.
    trigger(w, "mnuSound");
    QVERIFY(!child<QAction>(w, "mnuSound")->isChecked());
    QCOMPARE(app::appState().gSoundOn, False16);
    QCOMPARE(players.playing(1), disc + u"/wav/intro.wav"_s);
}

void TestMain::screenReaderKeepsTheIntroductionSilent() {
    TestSeams seams;
    RecordingWavePlayers players;
    startState(seams);
    seams.drives.roots[u'E'] = makeDisc(seams.dir() + u"/disc"_s);
    // Only the screen reader differs from loadWithDiscPlaysIntroduction, so the silence comes from
    // it alone.
    seams.screenReader.on = true;
    frmMain w;
    w.Show();
    // The disc is found and sound is on; only the introduction waits for no one to speak over.
    QCOMPARE(app::appState().gSoundOn, True16);
    QCOMPARE(players.playing(1), QString());
}

void TestMain::toolbarNamesForAScreenReader() {
    TestSeams seams;
    RecordingWavePlayers players;
    frmMain w;
    auto* Toolbar1 = child<QToolBar>(w, "Toolbar1");
    QCOMPARE(QAccessible::queryAccessibleInterface(Toolbar1)->text(QAccessible::Name), u"Γραμμή εργαλείων"_s);
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(child<QWidget>(w, "cmdLexis"));
    // The original's tooltip stays the name; what the button does is its description.
    QCOMPARE(first->text(QAccessible::Name), u"Αναζήτηση με λέξεις"_s);
    QCOMPARE(first->text(QAccessible::Description), u"Ανοίγει τις κατηγορίες ανεκδότων"_s);
    QCOMPARE(child<QWidget>(w, "cmdLexis")->toolTip(), u"Αναζήτηση με λέξεις"_s);
}

// Each row names a key, the modal windows it must open, how many times help opens and how many end
// requests follow. The last row uses a key with no action, to reach the dispatcher's fallback.
void TestMain::toolbarDispatch_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<int>("helpOpened");
    QTest::addColumn<int>("endRequests");
    QTest::newRow("cmdPeri") << u"cmdPeri"_s << QStringList{u"frmPeri"_s} << 0 << 0;
    QTest::newRow("cmdHelp") << u"cmdHelp"_s << QStringList{} << 1 << 0;
    QTest::newRow("cmdExit") << u"cmdExit"_s << QStringList{} << 0 << 1;
    QTest::newRow("unknown key") << u"cmdOther"_s << QStringList{} << 0 << 0;
}

void TestMain::toolbarDispatch() {
    QFETCH(QString, key);
    TestSeams seams;
    RecordingWavePlayers players;
    startState(seams);
    seams.drives.roots[u'E'] = makeDisc(seams.dir() + u"/disc"_s);
    frmMain w;
    w.Show();
    QVERIFY(!players.playing(1).isEmpty());

    // A key with no action of its own is passed straight to the slot on a stray action that
    // carries only the key in data(). That shows dispatch goes by data(), not by which object sent
    // it.
    QAction* button = w.findChild<QAction*>(key);
    QAction stray;
    stray.setData(key);
    if (button) // pressed as the reader does
        QTest::mouseClick(child<QToolBar>(w, "Toolbar1")->widgetForAction(button), Qt::LeftButton);
    else
        w.Toolbar1_ButtonClick(&stray);

    // Holds for every row, the unknown key included.
    QVERIFY2(players.playing(1).isEmpty(), "every button stops the introduction first");
    QTEST(seams.modal.shown, "windows");
    QTEST(int(seams.help.opened.size()), "helpOpened");
    if (!seams.help.opened.isEmpty())
        QCOMPARE(seams.help.opened.first(), app::appState().gHelpFile);
    // The end request only reaches the programEnd seam, which counts it, so the window is still
    // open on the next line.
    QTEST(seams.programEnd.requests, "endRequests");
    QVERIFY(w.isVisible());
}

void TestMain::childWindowHidesMainWindow() {
    TestSeams seams;
    RecordingWavePlayers players;
    startState(seams);
    frmMain w;
    w.Show();
    bool mainVisibleDuringChild = true;
    // onNext runs when the next modal form is shown, while the main window should be hidden.
    seams.modal.onNext([&](forms::Form&) { mainVisibleDuringChild = w.isVisible(); });
    trigger(w, "mnuPeri");
    QCOMPARE(seams.modal.shown, QStringList{u"frmPeri"_s});
    QVERIFY(!mainVisibleDuringChild);
    QVERIFY(w.isVisible());

    // Exit from the menu: stop, then end at once.
    seams.drives.roots[u'E'] = makeDisc(seams.dir() + u"/disc"_s);
    trigger(w, "mnuExit");
    QCOMPARE(seams.programEnd.requests, 1);
    // Exit's last wave command closes player 1, recorded as "1:close".
    QCOMPARE(players.lines().last(), u"1:close"_s);
}

void TestMain::pictureClickArea() {
    TestSeams seams;
    RecordingWavePlayers players;
    startState(seams);
    frmMain w;
    auto* Label1 = child<QLabel>(w, "Label1");
    w.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Drops what Show recorded, so only commands from the clicks below remain.
    players.clear();
    // Outside the area: nothing happens.
    QTest::mouseClick(child<QLabel>(w, "Image1"), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(players.commands().empty());
    // Inside: the category browser's command runs (it stops the introduction first).
    QTest::mouseClick(Label1, Qt::LeftButton, {}, Label1->rect().center());
    // A single close is the stop that the category command issues before anything else.
    QCOMPARE(players.lines(), QStringList{u"1:close"_s});
}

void TestMain::f1OpensHelpWithoutStoppingSound() {
    TestSeams seams;
    RecordingWavePlayers players;
    startState(seams);
    const QString disc = makeDisc(seams.dir() + u"/disc"_s);
    seams.drives.roots[u'E'] = disc;
    frmMain w;
    w.Show();
    // The F1 key goes to the active window, so the test waits for activation first.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    // F1 opens the same help file as the menu command but leaves the introduction playing.
    QCOMPARE(seams.help.opened, QStringList{app::appState().gHelpFile});
    QCOMPARE(players.playing(1), disc + u"/wav/intro.wav"_s);
    // The Help command stops it, and the window stays.
    trigger(w, "mnuHelp");
    QCOMPARE(seams.help.opened.size(), 2);
    QVERIFY(players.playing(1).isEmpty());
    QVERIFY(w.isVisible());
}

// Runs the real event loop, which exits with 0 only once every top-level window has closed, the
// help window included.
void TestMain::closingEndsTheProgramHelpIncluded() {
    TestSeams seams;
    RecordingWavePlayers players;
    startState(seams);
    // The help as the program shows it: a window of its own beside the main window.
    class HelpPages : public platform::HelpOpener {
    public:
        // The top-level window this double opened: no widget of the main window, so held here.
        QPointer<forms::HelpWindow> window;
        void openHelp(const QString&, const QString&) override {
            // QPointer becomes null if the help window is deleted, so the later checks stay valid
            // either way.
            window = forms::HelpWindow::open(QStringLiteral(VELMORA_SOURCE_DIR) + u"/data/help/index.html"_s);
        }
    } pages;
    platform::help.install(&pages);
    // Declared after pages, so it runs first on exit and points the help seam away from pages
    // before pages is destroyed.
    auto restore = qScopeGuard([&] { platform::help.install(&seams.help); });
    frmMain w;
    w.Show();

    // The program's own loop, which ends when its last window closes.
    bool helpWasOpen = false;
    // A zero timer runs once exec has started: it opens help, records that both windows are
    // visible, then closes the main window.
    QTimer::singleShot(0, &w, [&] {
        trigger(w, "mnuHelp");
        helpWasOpen = pages.window && pages.window->isVisible() && w.isVisible();
        w.close();
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // If the loop has not ended after 10 s, it exits with 1, so a hang fails the QCOMPARE below
    // instead of blocking.
    QObject::connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    giveUp.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(helpWasOpen);
    QVERIFY(!w.isVisible());
    QVERIFY(!pages.window || !pages.window->isVisible());
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
