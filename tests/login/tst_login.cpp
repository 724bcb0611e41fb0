// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LoginFixture.h"
#include "app/AppState.h"
#include "app/PasswordVerifier.h"
#include "app/genRoutines.h"
#include "db/Scramble.h"
#include "forms/login/frmLogin.h"
#include "support/ErrorWindow.h"
#include "support/Files.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Registers the row list with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<UserRow>)

// The login window against real collections on disk.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void checksThePassword_data();
    void checksThePassword();
    void wrongPasswordSelectsTheBox();
    void lineBreaksAreInvalidEntries_data();
    void lineBreaksAreInvalidEntries();
    void enterPressesOK();
    void fourthPressCancels();
    void userNameIsOnlyAValue_data();
    void userNameIsOnlyAValue();
    void errorPath_data();
    void errorPath();
    void wrongLocationThenCorrected();
    void networkDrive_data();
    void networkDrive();
    void neitherTickedUsesTheConfiguredPath();
    void cancelEnds();
    void rememberingWritesTheConfiguration();
    void unwritableConfigurationStillLogsIn();
    void rememberedLogin_data();
    void rememberedLogin();
    void rememberingAScrambledRowLogsInLater();
};

namespace {
// The message the error window must carry in every errorPath case and in the failing networkDrive
// cases.
const QString kGreekPath = u"Η διαδρομή της Βάσης Δεδομένων ΔΕΝ είναι σωστή"_s;

// One user whose row holds the clear password MOXA. With the third and fourth fields left out, the
// row is compared as clear text and gives user type 1, as checksThePassword's rows show.
std::vector<UserRow> zolt() {
    return {{u"ZOLT"_s, u"MOXA"_s}};
}
} // namespace

// Each row gives the rows written to the collection, the name set in the box, the password typed,
// whether the press logs in, and the user type the state must hold afterwards. That type is 0 when
// no row has the name.
void TestLogin::checksThePassword_data() {
    QTest::addColumn<std::vector<UserRow>>("users");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("logsIn");
    QTest::addColumn<int>("userType");

    QTest::newRow("right") << zolt() << u"ZOLT"_s << u"MOXA"_s << true << 1;
    QTest::newRow("case matters") << zolt() << u"ZOLT"_s << u"moxa"_s << false << 1;
    QTest::newRow("wrong") << zolt() << u"ZOLT"_s << u"MOX"_s << false << 1;
    // Blanks around the stored password are dropped before comparing, but typed blanks are kept,
    // so " MOXA" fails against MOXA.
    QTest::newRow("stored blanks trimmed")
        << std::vector<UserRow>{{u"ZOLT"_s, u"  MOXA  "_s}} << u"ZOLT"_s << u"MOXA"_s << true << 1;
    QTest::newRow("typed blanks kept") << zolt() << u"ZOLT"_s << u" MOXA"_s << false << 1;
    // Rows are matched without regard to case, as the engine compares text.
    QTest::newRow("name any case") << zolt() << u"zolt"_s << u"MOXA"_s << true << 1;
    QTest::newRow("unknown user, placeholder") << zolt() << u"NOBODY"_s << u"dextur"_s << false << 0;
    QTest::newRow("unknown user, empty") << zolt() << u"NOBODY"_s << QString() << false << 0;
    // When rows share a name, only the last is checked and its type is kept either way. MOXA logs
    // in with type 7, and AAAA fails while the state still takes 7 from that last row.
    QTest::newRow("last row wins") << std::vector<UserRow>{{u"ZOLT"_s, u"AAAA"_s, false, 2},
                                                           {u"ZOLT"_s, u"MOXA"_s, false, 7}}
                                   << u"ZOLT"_s << u"MOXA"_s << true << 7;
    QTest::newRow("earlier row does not count")
        << std::vector<UserRow>{{u"ZOLT"_s, u"AAAA"_s, false, 2}, {u"ZOLT"_s, u"MOXA"_s, false, 7}}
        << u"ZOLT"_s << u"AAAA"_s << false << 7;
    // A scrambled row matches the clear password it was made from, not its stored text. The Greek
    // row shows that decoding holds outside ASCII.
    QTest::newRow("scrambled decoded") << std::vector<UserRow>{{u"ZOLT"_s, db::scramble(u"MOXA"_s), true, 3}}
                                       << u"ZOLT"_s << u"MOXA"_s << true << 3;
    QTest::newRow("scrambled text typed as stored")
        << std::vector<UserRow>{{u"ZOLT"_s, db::scramble(u"MOXA"_s), true, 3}} << u"ZOLT"_s
        << db::scramble(u"MOXA"_s) << false << 3;
    QTest::newRow("scrambled Greek") << std::vector<UserRow>{{u"ΖΟΛΤ"_s, db::scramble(u"Μάξα"_s), true, 3}}
                                     << u"ΖΟΛΤ"_s << u"Μάξα"_s << true << 3;
    // Scrambled and clear rows can share a name, and the last, clear row decides.
    QTest::newRow("clear last row after scrambled")
        << std::vector<UserRow>{{u"ZOLT"_s, db::scramble(u"KRYO"_s), true, 1},
                                {u"ZOLT"_s, u"MOXA"_s, false, 4}}
        << u"ZOLT"_s << u"MOXA"_s << true << 4;
}

// Writes the collection, types into a freshly loaded window and presses OK once, then checks the
// state whichever way the press went.
void TestLogin::checksThePassword() {
    QFETCH(std::vector<UserRow>, users);
    QFETCH(QString, user);
    QFETCH(QString, typed);
    QFETCH(bool, logsIn);
    QFETCH(int, userType);
    TestSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, users);

    frmLogin w;
    auto* txtPassword = child<QLineEdit>(w, "txtPassword");
    w.Load();
    w.show();
    child<QLineEdit>(w, "txtUserName")->setText(user);
    // Typing goes through key events, and the comparison right after proves the box holds exactly
    // the row's text, Greek and leading blanks included.
    typeText(txtPassword, typed);
    QCOMPARE(txtPassword->text(), typed);
    QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);

    const auto& s = app::appState();
    // A press that reaches the password check counts as a try whether it succeeds or not, so the
    // counter goes from 1 to 2.
    QCOMPARE(s.gLoginTries, qint16(2));
    QCOMPARE(s.gUserType, qint16(userType));
    // The path startState left is replaced by the window's local path, whose file name starts with
    // a capital Q. The file on disk is lower case, so the name is found without regard to case.
    QCOMPARE(s.gDBPath, seams.dir() + u"\\Qvvvbts.xcm"_s);
    QCOMPARE(s.gDBType, u"MDB"_s);
    // No error window on any row, because an unknown name is only a wrong password.
    QVERIFY(seams.modal.shown.isEmpty());
    if (logsIn) {
        QCOMPARE(s.gLoginState, u"OK"_s);
        QVERIFY(w.isUnloaded());
        QVERIFY(seams.messages.shown.empty());
        // Not ticked: nothing is written.
        QVERIFY(!QFile::exists(seams.dir() + u"/velmora.ini"_s));
    } else {
        QCOMPARE(s.gLoginState, u"FALSE"_s);
        QVERIFY(!w.isUnloaded());
        QCOMPARE(seams.messages.shown.size(), size_t(1));
        QCOMPARE(seams.messages.shown[0].text, u"Invalid Password, try again!"_s);
        QCOMPARE(seams.messages.shown[0].title, u"Login"_s);
    }
}

// After a wrong password the box keeps its text, takes the focus and selects all of it, so the
// next typing overwrites it.
void TestLogin::wrongPasswordSelectsTheBox() {
    TestSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, zolt());
    frmLogin w;
    auto* txtPassword = child<QLineEdit>(w, "txtPassword");
    w.Load();
    w.show();
    typeAndPressOK(w, u"ZOLT"_s, u"wrong one"_s);
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QCOMPARE(w.focusWidget(), txtPassword);
    QCOMPARE(txtPassword->selectionStart(), 0);
    QCOMPARE(txtPassword->selectedText(), u"wrong one"_s);
    // Typing replaces the selected password.
    QTest::keyClicks(txtPassword, u"MOXA"_s);
    QCOMPARE(txtPassword->text(), u"MOXA"_s);
}

// Nine rows: each of the three fields with a carriage return (13), a line feed (10) or NUL (0),
// named for example "user with 13".
void TestLogin::lineBreaksAreInvalidEntries_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("character");
    for (const QString& field : {u"user"_s, u"password"_s, u"database"_s})
        for (const int c : {int('\r'), int('\n'), 0})
            QTest::newRow(qPrintable(u"%1 with %2"_s.arg(field).arg(c))) << field << c;
}

// The fields are single-line, as the original's were: a line break or NUL (pasted) is refused as a
// wrong entry, even for a user whose row holds it, and nothing is remembered.
void TestLogin::lineBreaksAreInvalidEntries() {
    QFETCH(QString, field);
    QFETCH(int, character);
    TestSeams seams;
    startState(seams);
    const QString path = seams.dir() + u"/qvvvbts.xcm"_s;
    writeCollection(path, {}, zolt());
    // The extra rows hold the same character in the name or the password, so a matching row would
    // exist if the character were let through.
    execSql(path, u"INSERT INTO tblAuthority (userid, pass, encryption, usertype) VALUES "
                  "('ZO' || char(%1) || 'LT', 'MOXA', 0, 1), ('GELIO', 'MO' || char(%1) || 'XA', 0, 1)"_s.arg(
                      character));
    // The int column is turned back into a one-character string to put into the chosen box.
    const QString c = QString(QChar(char16_t(character)));
    frmLogin w;
    auto* txtPassword = child<QLineEdit>(w, "txtPassword");
    w.Load();
    w.show();
    // Ticking cUser asks for the login to be remembered. The final check that no configuration
    // file exists shows the refused press writes nothing.
    child<QCheckBox>(w, "cUser")->setChecked(true);
    // In the database case the character trails the file name while user and password are right,
    // so only the path can cause the refusal.
    if (field == u"database"_s)
        child<QLineEdit>(w, "sLocalDB")->setText(u"qvvvbts.xcm"_s + c);
    child<QLineEdit>(w, "txtUserName")
        ->setText(field == u"user"_s       ? u"ZO"_s + c + u"LT"_s
                  : field == u"password"_s ? u"GELIO"_s
                                           : u"ZOLT"_s);
    txtPassword->setText(field == u"password"_s ? u"MO"_s + c + u"XA"_s : u"MOXA"_s);
    QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);

    // The refusal counts as a try, unlike a failure to open the collection. It shows the
    // wrong-password message and no error window.
    QCOMPARE(app::appState().gLoginState, u"FALSE"_s);
    QCOMPARE(app::appState().gLoginTries, qint16(2));
    QVERIFY(!w.isUnloaded());
    QVERIFY(seams.modal.shown.isEmpty());
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QCOMPARE(seams.messages.shown[0].text, u"Invalid Password, try again!"_s);
    QCOMPARE(w.focusWidget(), txtPassword);
    QCOMPARE(txtPassword->selectedText(), txtPassword->text());
    QVERIFY(!QFile::exists(seams.dir() + u"/velmora.ini"_s));
}

// Return in the password box acts as the OK button.
void TestLogin::enterPressesOK() {
    TestSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, zolt());
    frmLogin w;
    auto* txtPassword = child<QLineEdit>(w, "txtPassword");
    w.Load();
    w.show();
    child<QLineEdit>(w, "txtUserName")->setText(u"ZOLT"_s);
    QTest::keyClicks(txtPassword, u"MOXA"_s);
    QTest::keyClick(txtPassword, Qt::Key_Return);
    QVERIFY(w.isUnloaded());
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
}

// Tries start at 1, so three wrong presses take the counter to 4. The fourth press then cancels
// even with the right password, closes the window and shows no fourth message.
void TestLogin::fourthPressCancels() {
    TestSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, zolt());
    frmLogin w;
    w.Load();
    w.show();
    for (int press = 1; press <= 3; ++press) {
        typeAndPressOK(w, u"ZOLT"_s, u"nope"_s);
        QCOMPARE(app::appState().gLoginTries, qint16(press + 1));
        QVERIFY(!w.isUnloaded());
    }
    QCOMPARE(seams.messages.shown.size(), size_t(3));
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);
    QCOMPARE(app::appState().gLoginState, u"CANCEL"_s);
    QVERIFY(w.isUnloaded());
    QCOMPARE(seams.messages.shown.size(), size_t(3));
}

// Names holding quotes are matched as whole text. The rows with those names log in, and names
// built to add an OR condition match no row and fail like a wrong password.
void TestLogin::userNameIsOnlyAValue_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("state");
    QTest::newRow("single quote") << u"O'Brien"_s << u"pw1"_s << u"OK"_s;
    QTest::newRow("double quotes") << u"say \"hi\""_s << u"pw2"_s << u"OK"_s;
    // Names that would widen the statement if they were pasted in find no row.
    QTest::newRow("widening, double quotes") << u"x\" OR userid <> \""_s << u"MOXA"_s << u"FALSE"_s;
    QTest::newRow("widening, single quotes") << u"x' OR userid <> '"_s << u"MOXA"_s << u"FALSE"_s;
}

void TestLogin::userNameIsOnlyAValue() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, state);
    TestSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {},
                    {{u"O'Brien"_s, u"pw1"_s}, {u"say \"hi\""_s, u"pw2"_s}, {u"ZOLT"_s, u"MOXA"_s}});
    frmLogin w;
    w.Load();
    w.show();
    typeAndPressOK(w, name, password);
    QCOMPARE(app::appState().gLoginState, state);
    // Never the error path: a wrong name is just a wrong password.
    QVERIFY(seams.modal.shown.isEmpty());
    QCOMPARE(seams.messages.shown.size(), size_t(state == u"OK"_s ? 0 : 1));
}

// Each setup spoils the collection in one way, and all of them must end in the error window, never
// in a wrong-password message.
void TestLogin::errorPath_data() {
    QTest::addColumn<QString>("setup");
    QTest::newRow("missing file") << u"missing"_s;
    QTest::newRow("not a collection") << u"garbage"_s;
    QTest::newRow("no users table") << u"notable"_s;
    QTest::newRow("null usertype") << u"nulltype"_s;
    QTest::newRow("usertype too large") << u"bigtype"_s;
    QTest::newRow("code below the shift") << u"belowshift"_s;
}

void TestLogin::errorPath() {
    QFETCH(QString, setup);
    TestSeams seams;
    startState(seams);
    const QString file = seams.dir() + u"/qvvvbts.xcm"_s;
    // "missing" writes nothing and "garbage" writes 4096 bytes that are not a collection. Every
    // other setup starts from a good collection and changes it with SQL below.
    if (setup == u"garbage"_s) {
        writeBytes(file, QByteArray(4096, 'x'));
    } else if (setup != u"missing"_s) {
        writeCollection(file, {}, zolt());
    }
    if (setup == u"notable"_s)
        execSql(file, u"DROP TABLE tblAuthority"_s);
    if (setup == u"nulltype"_s)
        execSql(file, u"UPDATE tblAuthority SET usertype = NULL"_s);
    if (setup == u"bigtype"_s) {
        execSql(file, u"PRAGMA ignore_check_constraints = ON; UPDATE tblAuthority SET usertype = 40000"_s);
    }
    if (setup == u"belowshift"_s)
        execSql(file, u"UPDATE tblAuthority SET pass = char(1) || 'AB', encryption = -1"_s);

    QString code, message, description;
    // The handler runs when the next modal form appears and copies what the error window shows
    // while it is open.
    seams.modal.onNext([&](forms::Form& f) {
        const ShownError shown = shownError(f);
        code = shown.code;
        message = shown.message;
        description = shown.description;
    });
    frmLogin w;
    w.Load();
    w.show();
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);

    // Exactly one modal form appears, the error window. It shows the code FRM LOGIN, the Greek
    // message and a non-empty description that is also left in gErrDescr.
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(code, u"FRM LOGIN"_s);
    QCOMPARE(message, kGreekPath);
    QVERIFY2(!description.trimmed().isEmpty(), "the failure's description");
    QCOMPARE(description, app::appState().gErrDescr);
    QCOMPARE(app::appState().gLoginState, u"FALSE"_s);
    // An error press is not counted, so the counter stays at 1 and the window stays open for
    // another try.
    QCOMPARE(app::appState().gLoginTries, qint16(1));
    QVERIFY(!w.isUnloaded());
    QVERIFY(seams.messages.shown.empty());
}

// Four presses against a missing file give four error windows and no counted try. With the name
// corrected in upper case, the fifth press logs in, and gDBPath keeps the name as typed.
void TestLogin::wrongLocationThenCorrected() {
    TestSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, zolt());
    frmLogin w;
    auto* sLocalDB = child<QLineEdit>(w, "sLocalDB");
    w.Load();
    w.show();
    sLocalDB->setText(u"nothere.xcm"_s);
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);
    QCOMPARE(seams.modal.shown.size(), 4);
    QCOMPARE(app::appState().gLoginTries, qint16(1));
    QVERIFY(!w.isUnloaded());
    // File names match without regard to case.
    sLocalDB->setText(u"QVVVBTS.XCM"_s);
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
    QCOMPARE(app::appState().gDBPath, seams.dir() + u"\\QVVVBTS.XCM"_s);
    QVERIFY(w.isUnloaded());
}

// Each row picks a drive letter, chosen from the list or typed, and a file name. Only Z is mapped
// to a folder, so C and the other file name end in the error window.
void TestLogin::networkDrive_data() {
    QTest::addColumn<QString>("drive");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("logsIn");
    QTest::newRow("Z chosen") << u"Z"_s << false << u"Qvvvbts.xcm"_s << true;
    QTest::newRow("z typed") << u"z"_s << true << u"Qvvvbts.xcm"_s << true;
    QTest::newRow("C is not pinned") << u"C"_s << false << u"Qvvvbts.xcm"_s << false;
    QTest::newRow("no such file") << u"Z"_s << false << u"other.xcm"_s << false;
}

void TestLogin::networkDrive() {
    QFETCH(QString, drive);
    QFETCH(bool, typed);
    QFETCH(QString, file);
    QFETCH(bool, logsIn);
    TestSeams seams;
    startState(seams);
    QTemporaryDir share;
    seams.drives.roots[u'Z'] = share.path();
    writeCollection(share.path() + u"/qvvvbts.xcm"_s, {}, zolt());

    frmLogin w;
    auto* sLANDB = child<QLineEdit>(w, "sLANDB");
    auto* cLANSel = child<QComboBox>(w, "cLANSel");
    w.Load();
    w.show();
    child<QCheckBox>(w, "cLAN")->setChecked(true);
    if (typed) {
        cLANSel->lineEdit()->clear();
        QTest::keyClicks(cLANSel->lineEdit(), drive);
    } else {
        cLANSel->setCurrentIndex(cLANSel->findText(drive));
    }
    sLANDB->setText(file);
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);

    // Compared in upper case because a typed drive may stay lower case: "z" gives z:\Qvvvbts.xcm,
    // equal to Z:\QVVVBTS.XCM once both are upper case.
    QCOMPARE(app::appState().gDBPath.toUpper(), (drive + u":\\"_s + file).toUpper());
    QCOMPARE(app::appState().gDBType, u"MDB"_s);
    if (logsIn) {
        QCOMPARE(app::appState().gLoginState, u"OK"_s);
        QVERIFY(seams.modal.shown.isEmpty());
    } else {
        QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
        QCOMPARE(app::appState().gErrCode, u"FRM LOGIN"_s);
        // The error leaves the window open. Pointing the same window at Z and the right file then
        // logs in, so an error press leaves it usable.
        QVERIFY(!w.isUnloaded());
        // The same window, pointed at the share, logs in.
        cLANSel->setCurrentIndex(cLANSel->findText(u"Z"_s));
        sLANDB->setText(u"Qvvvbts.xcm"_s);
        typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);
        QCOMPARE(app::appState().gLoginState, u"OK"_s);
        QCOMPARE(app::appState().gDBPath, u"Z:\\Qvvvbts.xcm"_s);
    }
}

// With cLocal cleared and cLAN never ticked, the press uses the path from the configuration file's
// first line, kept with its forward slash.
void TestLogin::neitherTickedUsesTheConfiguredPath() {
    TestSeams seams;
    startState(seams);
    QTemporaryDir elsewhere;
    writeCollection(elsewhere.path() + u"/jokes.xcm"_s, {}, zolt());
    // An empty fourth line: the path is read, the remembered login is not tried.
    writeIniBytes(seams, (elsewhere.path() + u"/jokes.xcm\r\nZOLT\r\nMOXA\r\n\r\n"_s).toUtf8());
    frmLogin w;
    w.Load();
    // The empty fourth line means Load does not log in, so the window stays loaded.
    QVERIFY(!w.isUnloaded());
    w.show();
    child<QCheckBox>(w, "cLocal")->setChecked(false);
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);
    QCOMPARE(app::appState().gDBPath, elsewhere.path() + u"/jokes.xcm"_s);
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
}

// Cancel needs no collection, and it ends the login without counting a try.
void TestLogin::cancelEnds() {
    TestSeams seams;
    startState(seams);
    frmLogin w;
    w.Load();
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(app::appState().gLoginState, u"CANCEL"_s);
    QVERIFY(w.isUnloaded());
    QCOMPARE(app::appState().gLoginTries, qint16(1));
}

// The stored password has two trailing blanks, which the comparison drops. Typed MOXA therefore
// logs in, and the remembered line is a verifier of MOXA alone.
void TestLogin::rememberingWritesTheConfiguration() {
    TestSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, {{u"ZOLT"_s, u"MOXA  "_s}});
    {
        frmLogin w;
        w.Load();
        w.show();
        child<QCheckBox>(w, "cUser")->setChecked(true);
        typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);
        QCOMPARE(app::appState().gLoginState, u"OK"_s);
    }
    const QByteArray bytes = readIniBytes(seams);
    QVERIFY(bytes.endsWith("\r\n"));
    // The file is four lines, each ending in CRLF. Chopping the last CRLF and splitting on LF
    // gives four parts, the first three still ending in CR.
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    QCOMPARE(lines.size(), 4);
    for (const QByteArray& line : lines.first(3))
        QVERIFY(line.endsWith('\r'));
    // Line one is the path in use, line two the user, line three a verifier that matches MOXA
    // without containing it, line four the type.
    QCOMPARE(QString::fromUtf8(lines[0].chopped(1)), seams.dir() + u"\\Qvvvbts.xcm"_s);
    QCOMPARE(lines[1].chopped(1), QByteArray("ZOLT"));
    const QString line3 = QString::fromUtf8(lines[2].chopped(1));
    QVERIFY(!line3.contains(u"MOXA"_s));
    QVERIFY(PasswordVerifier::isVerifier(line3));
    QVERIFY(PasswordVerifier::matches(line3, u"MOXA"_s));
    QCOMPARE(lines[3], QByteArray("MDB"));

    // The next start logs in while the window loads.
    startState(seams);
    // startState resets outcome and tries but leaves the file, so Load finds the remembered login.
    frmLogin next;
    next.Load();
    QVERIFY(next.isUnloaded());
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
}

// gIniPath points into a folder that is never created, so writing fails. The login still succeeds,
// and one notice names the file and the system's reason.
void TestLogin::unwritableConfigurationStillLogsIn() {
    TestSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, zolt());
    // A folder that is not there takes no file, whoever runs the test.
    app::appState().gIniPath = seams.dir() + u"\\no such folder\\velmora.ini"_s;
    frmLogin w;
    w.Load();
    w.show();
    child<QCheckBox>(w, "cUser")->setChecked(true);
    typeAndPressOK(w, u"ZOLT"_s, u"MOXA"_s);

    QCOMPARE(app::appState().gLoginState, u"OK"_s);
    QVERIFY(w.isUnloaded());
    QVERIFY(seams.modal.shown.isEmpty());
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    const ShownMessage& told = seams.messages.shown[0];
    QCOMPARE(told.title, u"Ειδοποίηση"_s);
    QVERIFY(told.text.startsWith(u"Η σύνδεση δεν ήταν δυνατό να απομνημονευτεί"_s));
    // The notice gives the path with forward slashes, though gIniPath was set with backslashes.
    QVERIFY2(told.text.contains(seams.dir() + u"/no such folder/velmora.ini"_s), qPrintable(told.text));
    QVERIFY2(told.text.contains(u"No such file or directory"_s), qPrintable(told.text));
    // The failed write does not create the missing folder.
    QVERIFY(!QFileInfo::exists(seams.dir() + u"/no such folder"_s));
}

void TestLogin::rememberedLogin_data() {
    QTest::addColumn<std::vector<UserRow>>("users");
    QTest::addColumn<QByteArray>("userLine");
    QTest::addColumn<QString>("passwordLine"); // "verifier:X" for a verifier of X, else written as is
    QTest::addColumn<QByteArray>("typeLine");
    QTest::addColumn<bool>("logsIn");
    QTest::addColumn<QString>("statement"); // run on the collection once it is made
    // renewed is true only where a clear or PBKDF2 line logs in. Verifier lines are left as they
    // are, and a line that fails is never rewritten.
    QTest::addColumn<bool>("renewed");      // line 3 is written again in the current form

    // Written by the earlier release: PBKDF2-HMAC-SHA256 of "MOXA", 30000 rounds.
    const QString pbkdf2 = u"pbkdf2-sha256$30000$AAECAwQFBgcICQoLDA0ODw==$"
                           u"txodcW9yF1O+V22npsjLvji/M2+pAGwSgasuQUV6iLk="_s;
    QTest::newRow("verifier") << zolt() << QByteArray("ZOLT") << u"verifier:MOXA"_s << QByteArray("MDB")
                              << true << QString() << false;
    QTest::newRow("verifier, wrong") << zolt() << QByteArray("ZOLT") << u"verifier:MOXB"_s
                                     << QByteArray("MDB") << false << QString() << false;
    QTest::newRow("earlier release") << zolt() << QByteArray("ZOLT") << pbkdf2 << QByteArray("MDB") << true
                                     << QString() << true;
    // The PBKDF2 line is of MOXA but the row holds KRYO, so it fails and the file keeps it.
    QTest::newRow("earlier release, other password")
        << std::vector<UserRow>{{u"ZOLT"_s, u"KRYO"_s}} << QByteArray("ZOLT") << pbkdf2 << QByteArray("MDB")
        << false << QString() << false;
    QTest::newRow("clear, from the original")
        << zolt() << QByteArray("ZOLT") << u"MOXA"_s << QByteArray("MDB") << true << QString() << true;
    // Blanks around lines two to four are dropped when read, and the renewed file writes them
    // trimmed.
    QTest::newRow("clear, blanks around")
        << zolt() << QByteArray(" ZOLT ") << u"  MOXA "_s << QByteArray(" MDB ") << true << QString() << true;
    QTest::newRow("clear, case differs")
        << zolt() << QByteArray("ZOLT") << u"moxa"_s << QByteArray("MDB") << false << QString() << false;
    // An empty type line turns the remembered login off, even with a good verifier.
    QTest::newRow("empty fourth line")
        << zolt() << QByteArray("ZOLT") << u"verifier:MOXA"_s << QByteArray() << false << QString() << false;
    QTest::newRow("scrambled row") << std::vector<UserRow>{{u"ZOLT"_s, db::scramble(u"MOXA"_s), true}}
                                   << QByteArray("ZOLT") << u"verifier:MOXA"_s << QByteArray("MDB") << true
                                   << QString() << false;
    QTest::newRow("scrambled Greek row")
        << std::vector<UserRow>{{u"GELIO"_s, db::scramble(u"γέλιο"_s), true, 2}} << QByteArray("GELIO")
        << u"verifier:γέλιο"_s << QByteArray("MDB") << true << QString() << false;
    // The verifier must be of the clear password; a verifier of the scrambled text fails.
    QTest::newRow("scrambled row, the stored text remembered")
        << std::vector<UserRow>{{u"ZOLT"_s, db::scramble(u"MOXA"_s), true}} << QByteArray("ZOLT")
        << u"verifier:"_s + db::scramble(u"MOXA"_s) << QByteArray("MDB") << false << QString() << false;
    // Unlike a typed press, this row raises no error window at Load. The remembered login just
    // fails, and the window is left to be shown.
    QTest::newRow("scrambled row, code below the shift")
        << zolt() << QByteArray("ZOLT") << u"verifier:AB"_s << QByteArray("MDB") << false
        << u"UPDATE tblAuthority SET pass = char(1) || 'AB', encryption = -1"_s << false;
    // CREATE TABLE AS SELECT copies the columns without their constraints, so after the rename the
    // UPDATE can store NULL. A row with no encryption value is then compared as clear text.
    QTest::newRow("null encryption: kept in clear")
        << zolt() << QByteArray("ZOLT") << u"verifier:MOXA"_s << QByteArray("MDB") << true
        << u"CREATE TABLE t AS SELECT * FROM tblAuthority; DROP TABLE tblAuthority; "
           "ALTER TABLE t RENAME TO tblAuthority; UPDATE tblAuthority SET encryption = NULL"_s
        << false;
    QTest::newRow("unknown user, empty password")
        << zolt() << QByteArray("NOBODY") << QString() << QByteArray("MDB") << false << QString() << false;
    // The last row, KRYO, decides, so a verifier of MOXA fails.
    QTest::newRow("last row wins") << std::vector<UserRow>{{u"ZOLT"_s, u"MOXA"_s}, {u"ZOLT"_s, u"KRYO"_s}}
                                   << QByteArray("ZOLT") << u"verifier:MOXA"_s << QByteArray("MDB") << false
                                   << QString() << false;
}

// Builds the configuration file by hand and checks whether Load alone logs in. It then checks
// whether the file was left byte for byte or renewed.
void TestLogin::rememberedLogin() {
    QFETCH(std::vector<UserRow>, users);
    QFETCH(QByteArray, userLine);
    QFETCH(QString, passwordLine);
    QFETCH(QByteArray, typeLine);
    QFETCH(bool, logsIn);
    QFETCH(QString, statement);
    QFETCH(bool, renewed);
    TestSeams seams;
    startState(seams);
    QTemporaryDir elsewhere;
    writeCollection(elsewhere.path() + u"/jokes.xcm"_s, {}, users);
    if (!statement.isEmpty())
        execSql(elsewhere.path() + u"/jokes.xcm"_s, statement);
    const QString line3 =
        passwordLine.startsWith(u"verifier:"_s) ? PasswordVerifier::make(passwordLine.mid(9)) : passwordLine;
    // Line one joins the folder and the file name with a backslash, and gDBPath must keep that
    // text as written.
    const QByteArray written = (elsewhere.path() + u"\\jokes.xcm"_s).toUtf8() + "\r\n" + userLine + "\r\n" +
                               line3.toUtf8() + "\r\n" + typeLine + "\r\n";
    writeIniBytes(seams, written);

    frmLogin w;
    w.Load();
    QCOMPARE(w.isUnloaded(), logsIn);
    QCOMPARE(app::appState().gLoginState, logsIn ? u"OK"_s : u"FALSE"_s);
    // Line 1 stays in force either way.
    QCOMPARE(app::appState().gDBPath, elsewhere.path() + u"\\jokes.xcm"_s);
    QVERIFY(seams.modal.shown.isEmpty());
    QVERIFY(seams.messages.shown.empty());

    const QByteArray now = readIniBytes(seams);
    // Not renewed means unchanged byte for byte, also after a failed login.
    if (!renewed) {
        QCOMPARE(now, written);
        return;
    }
    // A renewed file ends in CRLF, so splitting on LF gives four lines and an empty fifth part.
    const QList<QByteArray> lines = now.split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(QString::fromUtf8(lines[0].chopped(1)), elsewhere.path() + u"\\jokes.xcm"_s);
    QCOMPARE(lines[1].chopped(1), userLine.trimmed());
    const QString renewedLine = QString::fromUtf8(lines[2].chopped(1));
    QVERIFY(renewedLine.startsWith(u"$argon2id$"_s));
    QVERIFY(PasswordVerifier::isCurrent(renewedLine));
    QVERIFY(PasswordVerifier::matches(renewedLine, u"MOXA"_s));
    QCOMPARE(lines[3].chopped(1), typeLine.trimmed());

    // The next start logs in with the renewed line.
    startState(seams);
    frmLogin next;
    next.Load();
    QVERIFY(next.isUnloaded());
    // A login with a current verifier does not rewrite the file again.
    QCOMPARE(readIniBytes(seams), now);
}

// A Greek password in a scrambled row is remembered as a verifier of its clear text. A later Load
// logs in with it and takes the row's type 2.
void TestLogin::rememberingAScrambledRowLogsInLater() {
    TestSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, {{u"GELIO"_s, db::scramble(u"γέλιο"_s), true, 2}});
    {
        frmLogin w;
        w.Load();
        w.show();
        child<QCheckBox>(w, "cUser")->setChecked(true);
        typeAndPressOK(w, u"GELIO"_s, u"γέλιο"_s);
        QCOMPARE(app::appState().gLoginState, u"OK"_s);
    }
    // Splitting on CR leaves the third line with a leading LF, which trimmed removes.
    QVERIFY(PasswordVerifier::matches(QString::fromUtf8(readIniBytes(seams).split('\r').value(2).trimmed()),
                                      u"γέλιο"_s));
    // The next start logs in while the window loads, without showing it.
    startState(seams);
    // Zeroed so that type 2 afterwards can only come from the remembered login.
    app::appState().gUserType = 0;
    frmLogin next;
    next.Load();
    QVERIFY(next.isUnloaded());
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
    QCOMPARE(app::appState().gUserType, qint16(2));
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
