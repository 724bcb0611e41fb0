// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The login's decisions without its window: where the collection is, the tries, the password, the
// remembering. The window's own tests (tests/login) press its buttons.
#include "app/AppState.h"
#include "app/Login.h"
#include "app/PasswordVerifier.h"
#include "db/Scramble.h"
#include "support/Collection.h"
#include "support/Files.h"
#include "support/PlatformSeams.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Declaring these as metatypes lets them be QFETCH columns.
Q_DECLARE_METATYPE(UserRow)
Q_DECLARE_METATYPE(app::LoginLocation)
Q_DECLARE_METATYPE(app::LoginVerdict)

namespace {

// As start-up leaves it before the login: the collection beside the program, the first try.
void startState(const PlatformSeams& seams) {
    auto& s = app::appState();
    s.gProgramDir = seams.dir();
    s.gIniPath = seams.dir() + u"\\velmora.ini"_s;
    // The path uses a backslash and is built from the program folder, which is the form the
    // verdict test expects after a login.
    s.gDBPath = seams.dir() + u"\\qvvvbts.xcm"_s;
    s.gLoginState = u"FALSE"_s;
    s.gLoginTries = 1;
}

// The location is Local with an empty drive and remember off. Tests that need remembering set it
// themselves.
app::LoginEntry entry(const QString& user, const QString& password) {
    return {user, password, app::LoginLocation::Local, {}, u"qvvvbts.xcm"_s, false};
}

} // namespace

// init resets the whole app state before each slot.
class TestLoginOutcome : public QObject {
    Q_OBJECT
private slots:
    void init() { app::resetAppState(); }
    void databasePath_data();
    void databasePath();
    void verdict_data();
    void verdict();
    void unreadableCollectionIsNoTry();
    void rememberedWhenAsked();
    void unwritableConfigurationStillLogsIn();
    void rememberedLogin();
    void longLoginNameLeavesTheRoomBlank_data();
    void longLoginNameLeavesTheRoomBlank();
};

void TestLoginOutcome::databasePath_data() {
    QTest::addColumn<app::LoginLocation>("location");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("path"); // "-": the path stays
    // A local path joins the program folder and the file name with a backslash, even after a
    // folder written with slashes.
    QTest::newRow("local") << app::LoginLocation::Local << QString() << u"/opt/velmora\\jokes.xcm"_s;
    QTest::newRow("network") << app::LoginLocation::Network << u"H"_s << u"H:\\jokes.xcm"_s;
    // The drive letter is kept as typed, lower case included.
    QTest::newRow("typed drive") << app::LoginLocation::Network << u"q"_s << u"q:\\jokes.xcm"_s;
    // Unchanged gives nullopt, which value_or turns into "-".
    QTest::newRow("neither") << app::LoginLocation::Unchanged << u"H"_s << u"-"_s;
}

void TestLoginOutcome::databasePath() {
    QFETCH(app::LoginLocation, location);
    QFETCH(QString, drive);
    QFETCH(QString, path);
    const app::LoginEntry e{u"ZOLT"_s, u"MOXA"_s, location, drive, u"jokes.xcm"_s, false};
    QCOMPARE(app::loginDatabasePath(u"/opt/velmora"_s, e).value_or(u"-"_s), path);
}

void TestLoginOutcome::verdict_data() {
    QTest::addColumn<UserRow>("user");
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<int>("triesBefore");
    QTest::addColumn<app::LoginVerdict>("verdict");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("triesAfter");
    // The stored password carries blanks on both sides. Typed "MOXA" still matches, so the stored
    // side is trimmed, while blanks the reader types are kept (the next rows).
    const UserRow zolt{u"ZOLT"_s, u" MOXA "_s, false, 3};
    using V = app::LoginVerdict;
    // A successful check counts as a try too, moving 1 to 2.
    QTest::newRow("right") << zolt << u"ZOLT"_s << u"MOXA"_s << 1 << V::LoggedIn << u"OK"_s << 2;
    // The third try is still allowed and logs in, leaving the count at 4.
    QTest::newRow("third try right") << zolt << u"ZOLT"_s << u"MOXA"_s << 3 << V::LoggedIn << u"OK"_s << 4;
    QTest::newRow("wrong") << zolt << u"ZOLT"_s << u"moxa"_s << 1 << V::Refused << u"FALSE"_s << 2;
    QTest::newRow("typed blanks kept")
        << zolt << u"ZOLT"_s << u"MOXA "_s << 1 << V::Refused << u"FALSE"_s << 2;
    QTest::newRow("no such user") << zolt << u"ZOLTX"_s << u"MOXA"_s << 1 << V::Refused << u"FALSE"_s << 2;
    // The collection holds no NOBODY, so this entry is refused like any unknown user.
    QTest::newRow("placeholder is no password")
        << zolt << u"NOBODY"_s << u"dextur"_s << 1 << V::Refused << u"FALSE"_s << 2;
    // With 4 tries already counted, the check cancels even with the right password, and the count
    // stays at 4.
    QTest::newRow("fourth press, right")
        << zolt << u"ZOLT"_s << u"MOXA"_s << 4 << V::Cancelled << u"CANCEL"_s << 4;
    // A line break inside the password is a wrong password, and the try is counted.
    QTest::newRow("line break") << zolt << u"ZOLT"_s << u"MO\nXA"_s << 1 << V::Refused << u"FALSE"_s << 2;
    // At the fourth press the cancel comes first, whatever the entry holds.
    QTest::newRow("line break, fourth press")
        << zolt << u"ZO\rLT"_s << u"MOXA"_s << 4 << V::Cancelled << u"CANCEL"_s << 4;
    // The row stores db::scramble of the password with its flag set, and typed "MOXA" still logs
    // in.
    QTest::newRow("scrambled row") << UserRow{u"ZOLT"_s, db::scramble(u"MOXA"_s), true, 3} << u"ZOLT"_s
                                   << u"MOXA"_s << 1 << V::LoggedIn << u"OK"_s << 2;
}

void TestLoginOutcome::verdict() {
    QFETCH(UserRow, user);
    QFETCH(QString, typedUser);
    QFETCH(QString, typedPassword);
    QFETCH(int, triesBefore);
    QFETCH(app::LoginVerdict, verdict);
    QFETCH(QString, state);
    QFETCH(int, triesAfter);
    PlatformSeams seams;
    startState(seams);
    // The collection lies beside the program under the name that entry() asks for, and holds only
    // this user.
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, {user});
    auto& s = app::appState();
    s.gLoginTries = qint16(triesBefore);
    // gDBPath is set elsewhere so that the check after a login shows checkLogin writing the path
    // itself.
    s.gDBPath = u"elsewhere"_s;

    const app::LoginOutcome outcome = app::checkLogin(entry(typedUser, typedPassword));
    QCOMPARE(outcome.verdict, verdict);
    QCOMPARE(s.gLoginState, state);
    QCOMPARE(s.gLoginTries, qint16(triesAfter));
    // The collection reads fine in every row, so no verdict carries an error description.
    QVERIFY(outcome.errorDescription.isEmpty());
    QVERIFY(!outcome.notRemembered);
    // The window tells the reader; the decision shows nothing itself.
    QVERIFY(seams.messages.shown.empty());
    if (verdict == app::LoginVerdict::LoggedIn) {
        // On a login the user type comes from the row, the path is rebuilt with a backslash, and
        // the type becomes MDB.
        QCOMPARE(s.gUserType, qint16(3));
        QCOMPARE(s.gDBPath, seams.dir() + u"\\qvvvbts.xcm"_s);
        QCOMPARE(s.gDBType, u"MDB"_s);
    }
    // Nothing is remembered unless asked for.
    QVERIFY(!QFileInfo::exists(seams.dir() + u"/velmora.ini"_s));
}

void TestLoginOutcome::unreadableCollectionIsNoTry() {
    PlatformSeams seams;
    startState(seams);
    // A file that cannot be read as a collection gives Failed with a description. The try count
    // stays at 2, and the state falls from OK to FALSE.
    writeBytes(seams.dir() + u"/qvvvbts.xcm"_s, "not a collection");
    app::appState().gLoginTries = 2;
    app::appState().gLoginState = u"OK"_s;
    const app::LoginOutcome outcome = app::checkLogin(entry(u"ZOLT"_s, u"MOXA"_s));
    QCOMPARE(outcome.verdict, app::LoginVerdict::Failed);
    QVERIFY(!outcome.errorDescription.isEmpty());
    QCOMPARE(app::appState().gLoginTries, qint16(2));
    QCOMPARE(app::appState().gLoginState, u"FALSE"_s);
    QVERIFY(seams.messages.shown.empty());
}

void TestLoginOutcome::rememberedWhenAsked() {
    PlatformSeams seams;
    startState(seams);
    // The stored password has two trailing blanks, which are trimmed before the verifier is
    // written.
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, {{u"ZOLT"_s, u"MOXA  "_s}});
    app::LoginEntry e = entry(u"ZOLT"_s, u"MOXA"_s);
    e.remember = true;
    const app::LoginOutcome outcome = app::checkLogin(e);
    QCOMPARE(outcome.verdict, app::LoginVerdict::LoggedIn);
    QVERIFY(!outcome.notRemembered);
    // The ini lines end in CR LF, so splitting on LF leaves a trailing \r on each line. The user
    // is on the second line.
    const QList<QByteArray> lines = readBytes(seams.dir() + u"/velmora.ini"_s).split('\n');
    QVERIFY(lines.size() >= 4);
    QCOMPARE(lines[1], QByteArray("ZOLT\r"));
    // The stored password trimmed, as a verifier.
    QVERIFY(PasswordVerifier::matches(QString::fromUtf8(lines[2].chopped(1)), u"MOXA"_s));

    // The next start finds it and logs in without the window.
    startState(seams);
    QVERIFY(app::checkRememberedLogin());
    QCOMPARE(app::appState().gIniUser, u"ZOLT"_s);
}

void TestLoginOutcome::unwritableConfigurationStillLogsIn() {
    PlatformSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, {{u"ZOLT"_s, u"MOXA"_s}});
    // A folder that is not there takes no file, whoever runs the test.
    app::appState().gIniPath = seams.dir() + u"\\no such folder\\velmora.ini"_s;
    app::LoginEntry e = entry(u"ZOLT"_s, u"MOXA"_s);
    e.remember = true;
    const app::LoginOutcome outcome = app::checkLogin(e);
    QCOMPARE(outcome.verdict, app::LoginVerdict::LoggedIn);
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
    QVERIFY(outcome.notRemembered);
    // The file is reported with slashes, although gIniPath was given with backslashes.
    QCOMPARE(outcome.notRemembered->file, seams.dir() + u"/no such folder/velmora.ini"_s);
    // The description carries the system's own error text for the missing folder.
    QVERIFY2(outcome.notRemembered->description.contains(u"No such file or directory"_s),
             qPrintable(outcome.notRemembered->description));
}

void TestLoginOutcome::rememberedLogin() {
    PlatformSeams seams;
    startState(seams);
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, {{u"ZOLT"_s, u"MOXA"_s, false, 2}});
    // No configuration file: nothing remembered.
    QVERIFY(!app::checkRememberedLogin());
    const QByteArray path = (seams.dir() + u"\\qvvvbts.xcm"_s).toUtf8();
    // The four lines are path, user, password and type. A wrong password there is no remembered
    // login.
    writeBytes(seams.dir() + u"/velmora.ini"_s, path + "\r\nZOLT\r\nWRONG\r\nMDB\r\n");
    QVERIFY(!app::checkRememberedLogin());
    // A password stored in clear in the ini still matches, and the user type comes from the
    // collection row.
    writeBytes(seams.dir() + u"/velmora.ini"_s, path + "\r\nZOLT\r\nMOXA\r\nMDB\r\n");
    QVERIFY(app::checkRememberedLogin());
    QCOMPARE(app::appState().gUserType, qint16(2));
    // A collection that cannot be read is no remembered login, and says nothing.
    writeBytes(seams.dir() + u"/qvvvbts.xcm"_s, "not a collection");
    QVERIFY(!app::checkRememberedLogin());
    QVERIFY(seams.messages.shown.empty());
}

void TestLoginOutcome::longLoginNameLeavesTheRoomBlank_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << u"zolt"_s << u"zolt"_s;
    // Names of up to 18 characters are shown as they are.
    QTest::newRow("18") << QString(18, u'a') << QString(18, u'a');
    // A 19-character name becomes 19 blanks, the same length.
    QTest::newRow("19") << QString(19, u'a') << QString(19, u' ');
    // An empty name stays empty.
    QTest::newRow("none") << QString() << QString();
}

void TestLoginOutcome::longLoginNameLeavesTheRoomBlank() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(app::loginNameShown(name), shown);
}

QTEST_GUILESS_MAIN(TestLoginOutcome)
#include "tst_loginoutcome.moc"
