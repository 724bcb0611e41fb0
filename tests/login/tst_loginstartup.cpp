// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LoginFixture.h"
#include "app/AppState.h"
#include "app/genRoutines.h"
#include "db/Scramble.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "startup/genDecls.h"
#include "support/NormalUser.h"
#include "support/RecordingWavePlayers.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Start-up with the real login window: remembered logins, the tries, the next start.
class TestLoginStartup : public QObject {
    Q_OBJECT
private slots:
    // Installs the program's own login windows for Main, so each start shows frmLogin as a modal
    // form that onNext handlers can drive.
    void initTestCase() { genDecls::loginWindows.install(&genDecls::programLoginWindows()); }
    void cleanup();
    void rememberedLoginNeverShowsTheWindow();
    void rememberedScrambledRowNeverShowsTheWindow();
    void fourthPressEndsTheProgram();
    void threeWrongThenClosedEndsTheProgram();
    void closedFromTheFrameShowsAFreshWindow();
    void errorPressesDoNotCount();
    void rememberedAtOneStartSkipsTheWindowAtTheNext();
    void unreadableConfigurationAsksForTheLogin_data();
    void unreadableConfigurationAsksForTheLogin();
    void readOnlyFolderStillLogsIn();
};

namespace {

// Only a visible frmMain counts as the start having gone past the login.
frmMain* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<frmMain*>(w); main && main->isVisible())
            return main;
    }
    return nullptr;
}

// What Main finds before it starts: the program directory with the collection and a configuration
// file whose fourth line is empty, so nothing is remembered.
void prepare(TestSeams& seams, const std::vector<UserRow>& users) {
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, users);
    writeIniBytes(seams, (seams.dir() + u"\\qvvvbts.xcm\r\n\r\n\r\n\r\n"_s).toUtf8());
    // Only the program directory is set here; startState is not called.
    app::appState().gProgramDir = seams.dir();
}

// A configuration that remembers user and password as the window writes it.
void remember(TestSeams& seams, const QString& user, const QString& password) {
    // gIniPath is set before the write so the file lands in the test's program directory, where
    // prepare put the one Main reads.
    app::appState().gIniPath = seams.dir() + u"\\velmora.ini"_s;
    genRoutines::WriteIniFile(seams.dir() + u"\\qvvvbts.xcm"_s, user, password, u"MDB"_s);
}

// The main window may add notices of its own.
int invalidPasswordMessages(const TestSeams& seams) {
    int count = 0;
    for (const ShownMessage& m : seams.messages.shown)
        count += m.text == u"Invalid Password, try again!"_s && m.title == u"Login"_s;
    return count;
}

// Only for forms handed to handlers of the login window, because the cast is not checked.
frmLogin& login(forms::Form& f) {
    return static_cast<frmLogin&>(f);
}

// Messages that say the login could not be remembered.
std::vector<ShownMessage> notRememberedMessages(const TestSeams& seams) {
    std::vector<ShownMessage> found;
    for (const ShownMessage& m : seams.messages.shown) {
        // Found by one word of the Greek notice text, whatever its title or the path it names.
        if (m.text.contains(u"απομνημονευτεί"_s))
            found.push_back(m);
    }
    return found;
}

} // namespace

// Deletes every frmMain the starts left behind. Pointers are gathered first as QPointer, so one
// already gone by its turn is null and its delete does nothing.
void TestLoginStartup::cleanup() {
    QList<QPointer<frmMain>> mains;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<frmMain*>(w))
            mains << main;
    }
    for (const auto& main : mains)
        delete main.data();
}

// With a remembered login, the start opens the main window and no modal form at all.
void TestLoginStartup::rememberedLoginNeverShowsTheWindow() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    remember(seams, u"ZOLT"_s, u"MOXA"_s);
    QVERIFY(genDecls::Main());
    QVERIFY(seams.modal.shown.isEmpty());
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
    QVERIFY(shownMainWindow());
}

// The remembered Greek password matches the scrambled row, and the state takes that row's type 2.
void TestLoginStartup::rememberedScrambledRowNeverShowsTheWindow() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"GELIO"_s, db::scramble(u"γέλιο"_s), true, 2}, {u"ZOLT"_s, u"MOXA"_s}});
    remember(seams, u"GELIO"_s, u"γέλιο"_s);
    QVERIFY(genDecls::Main());
    QVERIFY(seams.modal.shown.isEmpty());
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
    QCOMPARE(app::appState().gUserType, qint16(2));
    QVERIFY(shownMainWindow());
}

// Inside one modal login, three wrong presses come first, then the right one. The fourth press
// cancels, Main returns false and no main window opens.
void TestLoginStartup::fourthPressEndsTheProgram() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    seams.modal.onNext([&](forms::Form& f) {
        for (int press = 0; press < 3; ++press)
            typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(!genDecls::Main());
    QCOMPARE(app::appState().gLoginState, u"CANCEL"_s);
    QCOMPARE(seams.modal.shown, QStringList{u"frmLogin"_s});
    QCOMPARE(invalidPasswordMessages(seams), 3);
    QVERIFY(!shownMainWindow());
}

// After three wrong presses the counter stands at 4. Closing the window then ends the program with
// FALSE, unlike closedFromTheFrameShowsAFreshWindow, which closes at 2 and gets a new window.
void TestLoginStartup::threeWrongThenClosedEndsTheProgram() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    // The handler leaves the window open; the test double then closes it from the frame.
    seams.modal.onNext([&](forms::Form& f) {
        for (int press = 0; press < 3; ++press)
            typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
    });
    QVERIFY(!genDecls::Main());
    QCOMPARE(app::appState().gLoginState, u"FALSE"_s);
    QCOMPARE(app::appState().gLoginTries, qint16(4));
    QCOMPARE(seams.modal.shown, QStringList{u"frmLogin"_s});
    QVERIFY(!shownMainWindow());
}

// The first window is closed after one wrong press (tries 1 to 2) with cLAN ticked. The second
// starts with an empty password and cLocal ticked, and its right press takes the count to 3, so
// tries carry over between windows.
void TestLoginStartup::closedFromTheFrameShowsAFreshWindow() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    QString secondPassword = u"not fresh"_s;
    seams.modal.onNext([&](forms::Form& f) {
        typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
        child<QCheckBox>(f, "cLAN")->setChecked(true);
    });
    seams.modal.onNext([&](forms::Form& f) {
        // A new window: loaded afresh, nothing carried over.
        secondPassword = child<QLineEdit>(f, "txtPassword")->text();
        QVERIFY(child<QCheckBox>(f, "cLocal")->isChecked());
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(genDecls::Main());
    QCOMPARE(seams.modal.shown, (QStringList{u"frmLogin"_s, u"frmLogin"_s}));
    QCOMPARE(secondPassword, QString());
    QCOMPARE(app::appState().gLoginTries, qint16(3));
    QVERIFY(shownMainWindow());
}

// Four presses against a missing file each show frmError and are not counted. Two wrong presses
// then take tries from 1 to 3, and the right one logs in. Were the error presses counted, the
// count would stand at 5 before the first wrong password.
void TestLoginStartup::errorPressesDoNotCount() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    seams.modal.onNext([&](forms::Form& f) {
        auto* sLocalDB = child<QLineEdit>(f, "sLocalDB");
        sLocalDB->setText(u"missing.xcm"_s);
        for (int press = 0; press < 4; ++press)
            typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
        sLocalDB->setText(u"qvvvbts.xcm"_s);
        typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
        typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(genDecls::Main());
    QCOMPARE(seams.modal.shown,
             (QStringList{u"frmLogin"_s, u"frmError"_s, u"frmError"_s, u"frmError"_s, u"frmError"_s}));
    QCOMPARE(invalidPasswordMessages(seams), 2);
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
    QCOMPARE(app::appState().gDBPath, seams.dir() + u"\\qvvvbts.xcm"_s);
    QVERIFY(shownMainWindow());
}

// Ticking cUser at one start makes the next start in the same directory skip the window, and
// gIniUser then holds the remembered name.
void TestLoginStartup::rememberedAtOneStartSkipsTheWindowAtTheNext() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"GELIO"_s, db::scramble(u"γέλιο"_s), true, 2}, {u"ZOLT"_s, u"MOXA"_s}});
    seams.modal.onNext([&](forms::Form& f) {
        child<QCheckBox>(f, "cUser")->setChecked(true);
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(genDecls::Main());
    QCOMPARE(seams.modal.shown, QStringList{u"frmLogin"_s});
    // Removes the first main window, so shownMainWindow below can only find the one the second
    // start opens.
    cleanup();

    // The next start of the same installation.
    app::resetAppState();
    // The reset state is given the program directory again, as prepare does before a start.
    app::appState().gProgramDir = seams.dir();
    seams.modal.shown.clear();
    QVERIFY(genDecls::Main());
    QVERIFY(seams.modal.shown.isEmpty());
    QCOMPARE(app::appState().gIniUser, u"ZOLT"_s);
    QVERIFY(shownMainWindow());
}

void TestLoginStartup::unreadableConfigurationAsksForTheLogin_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder of that name") << true;
    QTest::newRow("a file without read permission") << false;
}

// The configuration cannot be read, either because a folder has its name or because it has no
// permissions. Main shows the login window, the login succeeds, and the file is neither replaced
// nor reported.
void TestLoginStartup::unreadableConfigurationAsksForTheLogin() {
    QFETCH(bool, folder);
    if (!folder)
        VELMORA_RUN_AS_NORMAL_USER();
    TestSeams seams;
    RecordingWavePlayers players;
    writeCollection(seams.dir() + u"/qvvvbts.xcm"_s, {}, {{u"ZOLT"_s, u"MOXA"_s}});
    app::appState().gProgramDir = seams.dir();
    const QString ini = seams.dir() + u"/velmora.ini"_s;
    const QByteArray bytes = "C:\\elsewhere.xcm\r\nZOLT\r\nMOXA\r\nMDB\r\n";
    if (folder) {
        QVERIFY(QDir().mkdir(ini));
    } else {
        writeIniBytes(seams, bytes);
        QVERIFY(QFile::setPermissions(ini, QFileDevice::Permissions()));
    }
    // The guard gives the owner read and write back if the test stops early. It is dismissed below
    // once the permissions have been checked.
    auto restore = qScopeGuard([&] {
        if (!folder)
            QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });

    bool wasVisible = false;
    seams.modal.onNext([&](forms::Form& f) {
        wasVisible = f.isVisible();
        child<QCheckBox>(f, "cUser")->setChecked(true);
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(genDecls::Main());
    QCOMPARE(seams.modal.shown, QStringList{u"frmLogin"_s});
    QVERIFY(wasVisible);
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
    QVERIFY(shownMainWindow());
    // Never replaced, also when the login was to be remembered, and nothing is said about it.
    QVERIFY(notRememberedMessages(seams).empty());
    if (folder) {
        QVERIFY(QFileInfo(ini).isDir());
    } else {
        // The permissions are still empty, so the login left the file alone. They are restored by
        // hand to read its bytes.
        QCOMPARE(QFile::permissions(ini), QFileDevice::Permissions());
        restore.dismiss();
        QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readIniBytes(seams), bytes);
    }
}

// The program directory is made read-only, so the login cannot be remembered. The right password
// still logs in, exactly one notice gives the file and the system's reason, and the file keeps its
// bytes.
void TestLoginStartup::readOnlyFolderStillLogsIn() {
    VELMORA_RUN_AS_NORMAL_USER();
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    const QByteArray before = readIniBytes(seams);
    QVERIFY(QFile::setPermissions(seams.dir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Declared after seams, so it restores write permission before seams is destroyed.
    auto restore = qScopeGuard([&] {
        QFile::setPermissions(seams.dir(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });

    seams.modal.onNext([&](forms::Form& f) {
        child<QCheckBox>(f, "cUser")->setChecked(true);
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(genDecls::Main());
    // No error window: the right password logs in and the main window opens.
    QCOMPARE(seams.modal.shown, QStringList{u"frmLogin"_s});
    QCOMPARE(app::appState().gLoginState, u"OK"_s);
    QVERIFY(shownMainWindow());
    const std::vector<ShownMessage> told = notRememberedMessages(seams);
    QCOMPARE(told.size(), size_t(1));
    QCOMPARE(told[0].title, u"Ειδοποίηση"_s);
    QVERIFY2(told[0].text.contains(seams.dir() + u"/velmora.ini"_s), qPrintable(told[0].text));
    QVERIFY2(told[0].text.contains(u"Permission denied"_s), qPrintable(told[0].text));
    QCOMPARE(readIniBytes(seams), before);
}

QTEST_MAIN(TestLoginStartup)
#include "tst_loginstartup.moc"
