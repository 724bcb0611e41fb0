// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "support/RecordingWavePlayers.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"
#include "support/XServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The two location choices and their boxes, found by name.
struct Locations {
    // Looks up each widget by object name through child. The fields are declared in the same order
    // as the structured bindings the tests unpack, so reordering them would silently change which
    // widget each binding names.
    explicit Locations(frmLogin& w)
        : sLocalDB(child<QLineEdit>(w, "sLocalDB")), cLANSel(child<QComboBox>(w, "cLANSel")),
          fLocal(child<QGroupBox>(w, "fLocal")), fLAN(child<QGroupBox>(w, "fLAN")),
          cLocal(child<QCheckBox>(w, "cLocal")), cLAN(child<QCheckBox>(w, "cLAN")) {}
    QLineEdit* sLocalDB;
    QComboBox* cLANSel;
    QGroupBox* fLocal;
    QGroupBox* fLAN;
    QCheckBox* cLocal;
    QCheckBox* cLAN;
};

} // namespace

// The window's widgets and the location boxes; no configuration file, so no remembered login.
class TestLoginWindow : public QObject {
    Q_OBJECT
private slots:
    void widgetsCarryTheirTexts();
    void passwordIsMasked();
    void frameAndButtons();
    void tabOrder();
    void loadTicksTheLocalDatabase();
    void loggedOnUserName_data();
    void loggedOnUserName();
    void tickingOneLocationUnticksTheOther();
    void eachDriveLetterSaysItsFolder();
    void settingTheSameTickRunsNothing();
    void untickingLeavesNeither();
    void escapeCancels();
    void centredOnTheScreen();
    void notInTheTaskBar();
};

// The window is checked without Load, so this covers only what construction sets up. TestSeams is
// declared first in every test, so it is destroyed after the window.
void TestLoginWindow::widgetsCarryTheirTexts() {
    TestSeams seams;
    frmLogin w;
    const auto [sLocalDB, cLANSel, fLocal, fLAN, cLocal, cLAN] = Locations(w);
    auto* Label5 = child<QLabel>(w, "Label5");
    auto* cUser = child<QCheckBox>(w, "cUser");
    QCOMPARE(w.windowTitle(), u"Συμπληρώστε τον κωδικό"_s);
    // Two labels share the object name lblLabels and are told apart by the index passed to child;
    // the size check first makes sure both indexes 0 and 1 exist.
    const auto labels = w.findChildren<QLabel*>(u"lblLabels"_s);
    QCOMPARE(labels.size(), 2);
    QCOMPARE(child<QLabel>(w, "lblLabels", 0)->text(), u"&User Name:"_s);
    QCOMPARE(child<QLabel>(w, "lblLabels", 0)->buddy(), child<QLineEdit>(w, "txtUserName"));
    QCOMPARE(child<QLabel>(w, "lblLabels", 1)->text(), u"&Password:"_s);
    QCOMPARE(child<QLabel>(w, "lblLabels", 1)->buddy(), child<QLineEdit>(w, "txtPassword"));
    QCOMPARE(child<QLabel>(w, "Label1")->text(), u"User Name = ZOLT"_s);
    QCOMPARE(child<QLabel>(w, "Label2")->text(), u"Password =    MOXA"_s);
    // The trailing blank in both check box captions is part of the expected text, so a trimmed
    // caption fails.
    QCOMPARE(cLAN->text(), u"Χρήση Τοπικού δικτύου "_s);
    QCOMPARE(cLocal->text(), u"Χρήση Τοπικής βάσης "_s);
    QCOMPARE(cUser->text(), u"Να μην ξανα-εμφανιστεί το μήνυμα"_s);
    // The frame captions begin with the Latin letters T and o.
    QCOMPARE(fLAN->title(), u"To\u03c0\u03b9\u03ba\u03cc \u03b4\u03af\u03ba\u03c4\u03c5\u03bf"_s);
    QCOMPARE(fLocal->title(), u"Toπική Βάση δεδομένων"_s);
    QCOMPARE(fLAN->title().left(2), u"To"_s);
    QCOMPARE(Label5->text(), u"Μονάδα"_s);
    QCOMPARE(child<QLabel>(w, "Label6")->text(), u"Βάση δεδομένων"_s);
    // The drive label, drive list and network database field all sit inside fLAN, and sLocalDB
    // sits inside fLocal, so hiding a frame also hides its fields.
    QCOMPARE(Label5->parentWidget(), fLAN);
    QCOMPARE(cLANSel->parentWidget(), fLAN);
    QCOMPARE(child<QLineEdit>(w, "sLANDB")->parentWidget(), fLAN);
    QCOMPARE(sLocalDB->parentWidget(), fLocal);
    QCOMPARE(sLocalDB->toolTip(),
             u"Συμπληρώστε το όνομα του αρχείου mdb που βρίσκεται κάτω από τον κατάλογο της εφαρμογής"_s);
    // The drive list is editable, so a letter can be typed as well as picked from the list.
    QVERIFY(cLANSel->isEditable());
    // Nothing is ticked before the window loads.
    QVERIFY(!cLAN->isChecked());
    QVERIFY(!cLocal->isChecked());
    QVERIFY(!cUser->isChecked());
}

// Typing goes through QTest into the shown field: the stored text is the four letters typed, while
// the display shows one asterisk for each of them.
void TestLoginWindow::passwordIsMasked() {
    TestSeams seams;
    frmLogin w;
    auto* txtPassword = child<QLineEdit>(w, "txtPassword");
    w.Load();
    w.show();
    QTest::keyClicks(txtPassword, u"MOXA"_s);
    QCOMPARE(txtPassword->text(), u"MOXA"_s);
    QCOMPARE(txtPassword->displayText(), u"****"_s);
}

void TestLoginWindow::frameAndButtons() {
    TestSeams seams;
    frmLogin w;
    auto* cmdCancel = child<QPushButton>(w, "cmdCancel");
    auto* cmdOK = child<QPushButton>(w, "cmdOK");
    // The flags are read before Load, so the missing minimize and maximize hints and the
    // fixed-size hint must already hold from construction.
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);
    w.Load();
    w.show();
    // Equal minimum and maximum sizes fix the shown window at one size.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(cmdOK->isDefault());
    QVERIFY(!cmdOK->icon().isNull());
    QVERIFY(!cmdCancel->icon().isNull());
    QCOMPARE(cmdOK->accessibleName(), u"OK"_s);
    QCOMPARE(cmdCancel->accessibleName(), u"Cancel"_s);
    // Hiding and showing a location frame does not move or resize the window.
    const QSize before = w.size();
    // Ticking cLAN swaps which location frame is visible; processEvents lets the resulting layout
    // and resize events run before the size is compared again.
    child<QCheckBox>(w, "cLAN")->setChecked(true);
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), before);
}

// Load runs but the window is never shown; the focus chain is still set up and can be walked.
void TestLoginWindow::tabOrder() {
    TestSeams seams;
    frmLogin w;
    w.Load();
    const QStringList expected{u"txtUserName"_s, u"txtPassword"_s, u"cLocal"_s,  u"cUser"_s,  u"cLAN"_s,
                               u"cmdOK"_s,       u"cmdCancel"_s,   u"cLANSel"_s, u"sLANDB"_s, u"sLocalDB"_s};
    QStringList order;
    QWidget* widget = child<QLineEdit>(w, "txtUserName");
    // Follows nextInFocusChain from txtUserName and records each expected name the first time it
    // is met, skipping any other widget. The cap of 200 steps ends the walk if the circular chain
    // never reaches all ten names.
    for (int i = 0; i < 200 && order.size() < expected.size(); ++i) {
        const QString name = widget->objectName();
        if (expected.contains(name) && !order.contains(name))
            order << name;
        widget = widget->nextInFocusChain();
    }
    // Only first sightings are kept, so this checks the order in which the ten widgets are first
    // reached, not that they sit next to each other in the chain.
    QCOMPARE(order, expected);
}

void TestLoginWindow::loadTicksTheLocalDatabase() {
    TestSeams seams;
    frmLogin w;
    w.Load();
    QVERIFY(!w.isUnloaded());
    QVERIFY(child<QCheckBox>(w, "cLocal")->isChecked());
    QVERIFY(!child<QCheckBox>(w, "cLAN")->isChecked());
    // The window is never shown, so isVisible would be false for both frames; isHidden reads each
    // frame's own hidden flag instead.
    QVERIFY(!child<QGroupBox>(w, "fLocal")->isHidden());
    QVERIFY(child<QGroupBox>(w, "fLAN")->isHidden());
    QCOMPARE(child<QLineEdit>(w, "sLocalDB")->text(), u"Qvvvbts.xcm"_s);
    // The drive list stays empty until the network location is ticked.
    QCOMPARE(child<QComboBox>(w, "cLANSel")->count(), 0);
    QCOMPARE(child<QLineEdit>(w, "txtPassword")->text(), QString());
}

// The rows probe the length limit: an 18-character name comes through as it is, while a
// 19-character name is shown as 19 blanks. An empty system name stays empty.
void TestLoginWindow::loggedOnUserName_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << u"reader"_s << u"reader"_s;
    QTest::newRow("greek") << u"αναγνώστης"_s << u"αναγνώστης"_s;
    QTest::newRow("18 fits") << u"abcdefghijklmnopqr"_s << u"abcdefghijklmnopqr"_s;
    QTest::newRow("19 is too long") << u"abcdefghijklmnopqrs"_s << QString(19, u' ');
    QTest::newRow("none") << QString() << QString();
}

void TestLoginWindow::loggedOnUserName() {
    QFETCH(QString, system);
    QFETCH(QString, shown);
    TestSeams seams;
    // The seams report this name as the logged-on user. It is set before the window is built, so
    // Load sees it.
    seams.user.name = system;
    frmLogin w;
    w.Load();
    QCOMPARE(child<QLineEdit>(w, "txtUserName")->text(), shown);
}

void TestLoginWindow::tickingOneLocationUnticksTheOther() {
    TestSeams seams;
    frmLogin w;
    const auto [sLocalDB, cLANSel, fLocal, fLAN, cLocal, cLAN] = Locations(w);
    w.Load();
    w.show();
    // Clicks 5 pixels from the left edge at half the box's height, on the check indicator in a
    // left-to-right layout, so the box toggles the way a user's click would.
    QTest::mouseClick(cLAN, Qt::LeftButton, {}, QPoint(5, cLAN->height() / 2));
    QVERIFY(cLAN->isChecked());
    QVERIFY(!cLocal->isChecked());
    QVERIFY(fLAN->isVisible());
    QVERIFY(!fLocal->isVisible());
    QStringList letters;
    for (int i = 0; i < cLANSel->count(); ++i)
        letters << cLANSel->itemText(i);
    QCOMPARE(letters, (QStringList{u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"I"_s, u"H"_s, u"W"_s, u"Z"_s}));
    // The first letter is selected, and the network database field gets the same default file name
    // as the local field.
    QCOMPARE(cLANSel->currentIndex(), 0);
    QCOMPARE(cLANSel->currentText(), u"C"_s);
    QCOMPARE(child<QLineEdit>(w, "sLANDB")->text(), u"Qvvvbts.xcm"_s);

    // Back to the local database: the list is not refilled twice, the local name is set again.
    sLocalDB->setText(u"other.xcm"_s);
    cLocal->setChecked(true);
    QVERIFY(!cLAN->isChecked());
    QVERIFY(fLocal->isVisible());
    QVERIFY(!fLAN->isVisible());
    QCOMPARE(sLocalDB->text(), u"Qvvvbts.xcm"_s);

    // Ticking the network again empties the list before filling it.
    cLAN->setChecked(true);
    QCOMPARE(cLANSel->count(), 8);
}

// The letters are the original's; each item tells, as its tooltip and to a screen reader, which folder
// it stands for on this computer, or that it stands for none.
void TestLoginWindow::eachDriveLetterSaysItsFolder() {
    TestSeams seams;
    // Only D and E are given folders; every other listed letter must say that it stands for no
    // folder.
    seams.drives.roots[u'D'] = u"/media/eleni/ZOLT"_s;
    seams.drives.roots[u'E'] = u"/home/eleni/.config/velmora/drives/e"_s;
    frmLogin w;
    auto* cLANSel = child<QComboBox>(w, "cLANSel");
    w.Load();
    child<QCheckBox>(w, "cLAN")->setChecked(true);
    // In the list C, D, E, F, I, H, W, Z, D is index 1 and E is index 2.
    QCOMPARE(cLANSel->itemText(1), u"D"_s);
    QCOMPARE(cLANSel->itemData(1, Qt::ToolTipRole).toString(),
             u"Η μονάδα D: είναι ο φάκελος /media/eleni/ZOLT"_s);
    QCOMPARE(cLANSel->itemData(2, Qt::AccessibleDescriptionRole).toString(),
             u"Η μονάδα E: είναι ο φάκελος /home/eleni/.config/velmora/drives/e"_s);
    // Indexes 0 and 3 to 7 are C, F, I, H, W and Z. Each gets the same sentence with its own
    // letter filled in by arg.
    for (int i : {0, 3, 4, 5, 6, 7}) {
        const QString letter = cLANSel->itemText(i);
        QCOMPARE(cLANSel->itemData(i, Qt::ToolTipRole).toString(),
                 u"Η μονάδα %1: δεν αντιστοιχεί σε φάκελο: δεν ορίζεται στον φάκελο drives και δεν υπάρχει "
                 "συνδεδεμένος δίσκος γι' αυτήν."_s.arg(letter));
        // The accessible description must equal the tooltip, compared as the stored QVariant
        // values.
        QCOMPARE(cLANSel->itemData(i, Qt::AccessibleDescriptionRole), cLANSel->itemData(i, Qt::ToolTipRole));
    }
}

// Setting a box to the state it already has must not rerun its handler, so values the reader
// entered stay as they were.
void TestLoginWindow::settingTheSameTickRunsNothing() {
    TestSeams seams;
    frmLogin w;
    auto* sLANDB = child<QLineEdit>(w, "sLANDB");
    auto* cLANSel = child<QComboBox>(w, "cLANSel");
    auto* cLAN = child<QCheckBox>(w, "cLAN");
    auto* sLocalDB = child<QLineEdit>(w, "sLocalDB");
    w.Load();
    sLocalDB->setText(u"mine.xcm"_s);
    // Load has already ticked cLocal, so this call changes nothing and the hand-typed name
    // survives.
    child<QCheckBox>(w, "cLocal")->setChecked(true);
    QCOMPARE(sLocalDB->text(), u"mine.xcm"_s);
    cLAN->setChecked(true);
    // Index 7 is the last letter, Z.
    cLANSel->setCurrentIndex(7);
    sLANDB->setText(u"share.xcm"_s);
    // cLAN is already ticked, so no refill runs; a refill would select C again and reset the file
    // name.
    cLAN->setChecked(true);
    QCOMPARE(cLANSel->currentText(), u"Z"_s);
    QCOMPARE(sLANDB->text(), u"share.xcm"_s);
}

void TestLoginWindow::untickingLeavesNeither() {
    TestSeams seams;
    frmLogin w;
    auto* cLocal = child<QCheckBox>(w, "cLocal");
    w.Load();
    w.show();
    // Clicking the ticked local box unticks it without ticking the network box, so both frames end
    // up hidden.
    QTest::mouseClick(cLocal, Qt::LeftButton, {}, QPoint(5, cLocal->height() / 2));
    QVERIFY(!cLocal->isChecked());
    QVERIFY(!child<QCheckBox>(w, "cLAN")->isChecked());
    QVERIFY(!child<QGroupBox>(w, "fLocal")->isVisible());
    QVERIFY(!child<QGroupBox>(w, "fLAN")->isVisible());
}

void TestLoginWindow::escapeCancels() {
    TestSeams seams;
    // The login state is set to something other than CANCEL first, so the final check shows that
    // Escape wrote it.
    app::appState().gLoginState = u"FALSE"_s;
    frmLogin w;
    w.Load();
    w.show();
    // Escape goes to the focused password field, yet it must cancel and unload the whole window.
    QTest::keyClick(child<QLineEdit>(w, "txtPassword"), Qt::Key_Escape);
    QVERIFY(w.isUnloaded());
    QCOMPARE(app::appState().gLoginState, u"CANCEL"_s);
}

void TestLoginWindow::centredOnTheScreen() {
    TestSeams seams;
    frmLogin w;
    w.Load();
    w.show();
    // Waits until the window is exposed, so that it has been placed and frameGeometry includes the
    // frame.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint centre = w.screen()->availableGeometry().center();
    const QPoint mine = w.frameGeometry().center();
    // Allows up to 2 pixels of combined x and y offset. For example, a centre at 960,540 against
    // 961,541 passes with a length of 2.
    QVERIFY2((mine - centre).manhattanLength() <= 2,
             qPrintable(u"%1,%2 vs %3,%4"_s.arg(mine.x()).arg(mine.y()).arg(centre.x()).arg(centre.y())));
}

namespace {

// Interns the name with only_if_exists set, so a name no client has created yields XCB_ATOM_NONE
// instead of a new atom; a failed request yields NONE as well. The reply is allocated by xcb and
// freed with free, which accepts null.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The atoms a window's property holds, as the window manager reads them.
QList<xcb_atom_t> atoms(QWidget& window, const char* property) {
    // Uses the Qt application's X11 connection, so this works only when the application runs on
    // the xcb platform.
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, xcb_window_t(window.winId()), atom(c, property), XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    QList<xcb_atom_t> found;
    // Only a 32-bit format holds atoms, and a missing property comes back with format 0 and gives
    // an empty list. The value length is in bytes, so 8 bytes become two atoms.
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        found = QList<xcb_atom_t>(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return found;
}

// Shorthand that uses the application's own X11 connection.
xcb_atom_t atom(const char* name) {
    return atom(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(), name);
}

} // namespace

void TestLoginWindow::notInTheTaskBar() {
    VELMORA_RUN_ON_X_SERVER();
    TestSeams seams;
    RecordingWavePlayers players;
    // Shown twice, as start-up shows a fresh window after one closed from its frame.
    for (int pass = 0; pass < 2; ++pass) {
        frmLogin w;
        w.Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Checked on both passes, so a fresh window created after a closed one still carries the
        // skip-taskbar state.
        QVERIFY(atoms(w, "_NET_WM_STATE").contains(atom("_NET_WM_STATE_SKIP_TASKBAR")));
        // Still the fixed dialog it was.
        QVERIFY(atoms(w, "_NET_WM_WINDOW_TYPE").contains(atom("_NET_WM_WINDOW_TYPE_DIALOG")));
        w.close();
    }
    // The main window keeps its place in the task bar.
    frmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(!atoms(main, "_NET_WM_STATE").contains(atom("_NET_WM_STATE_SKIP_TASKBAR")));
}

QTEST_MAIN(TestLoginWindow)
#include "tst_loginwindow.moc"
