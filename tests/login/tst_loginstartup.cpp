#include "LoginFixture.h"

#include "app/AppState.h"
#include "app/genRoutines.h"
#include "db/Scramble.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "startup/genDecls.h"
#include "support/RecordingWavePlayers.h"
#include "support/TestSeams.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Start-up with the real login window: remembered logins, the tries, the next start.
class TestLoginStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void rememberedLoginNeverShowsTheWindow();
    void rememberedScrambledRowShowsTheWindow();
    void fourthPressEndsTheProgram();
    void threeWrongThenClosedEndsTheProgram();
    void closedFromTheFrameShowsAFreshWindow();
    void errorPressesDoNotCount();
    void rememberedAtOneStartSkipsTheWindowAtTheNext();
};

namespace {

frmMain* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<frmMain*>(w); main && main->isVisible())
            return main;
    }
    return nullptr;
}

// What Main finds before it starts: the program directory with the collection and a configuration
// file whose fourth line is empty, so nothing is remembered.
void prepare(TestSeams& seams, const std::vector<UserSpec>& users) {
    makeCollection(seams.dir() + u"/qvvvbts.xcm"_s, users);
    writeIniBytes(seams, (seams.dir() + u"\\qvvvbts.xcm\r\n\r\n\r\n\r\n"_s).toUtf8());
    appState().gProgramDir = seams.dir();
}

// A configuration that remembers user and password as the window writes it.
void remember(TestSeams& seams, const QString& user, const QString& password) {
    appState().gIniPath = seams.dir() + u"\\velmora.ini"_s;
    genRoutines::WriteIniFile(seams.dir() + u"\\qvvvbts.xcm"_s, user, password, u"MDB"_s);
}

// The main window may add notices of its own.
int invalidPasswordMessages(const TestSeams& seams) {
    int count = 0;
    for (const ShownMessage& m : seams.messages.shown)
        count += m.text == u"Invalid Password, try again!"_s && m.title == u"Login"_s;
    return count;
}

frmLogin& login(Form& f) {
    return static_cast<frmLogin&>(f);
}

} // namespace

void TestLoginStartup::cleanup() {
    QList<QPointer<frmMain>> mains;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<frmMain*>(w))
            mains << main;
    }
    for (const auto& main : mains)
        delete main.data();
}

void TestLoginStartup::rememberedLoginNeverShowsTheWindow() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    remember(seams, u"ZOLT"_s, u"MOXA"_s);
    QVERIFY(genDecls::Main());
    QVERIFY(seams.modal.shown.isEmpty());
    QCOMPARE(appState().gLoginState, u"OK"_s);
    QVERIFY(shownMainWindow());
}

void TestLoginStartup::rememberedScrambledRowShowsTheWindow() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, db::scramble(u"MOXA"_s), true}});
    remember(seams, u"ZOLT"_s, u"MOXA"_s);
    bool wasVisible = false;
    seams.modal.onNext([&](Form& f) {
        wasVisible = f.isVisible();
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(genDecls::Main());
    QCOMPARE(seams.modal.shown, QStringList{u"frmLogin"_s});
    QVERIFY(wasVisible);
    QVERIFY(shownMainWindow());
}

void TestLoginStartup::fourthPressEndsTheProgram() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    seams.modal.onNext([&](Form& f) {
        for (int press = 0; press < 3; ++press)
            typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(!genDecls::Main());
    QCOMPARE(appState().gLoginState, u"CANCEL"_s);
    QCOMPARE(seams.modal.shown, QStringList{u"frmLogin"_s});
    QCOMPARE(invalidPasswordMessages(seams), 3);
    QVERIFY(!shownMainWindow());
}

void TestLoginStartup::threeWrongThenClosedEndsTheProgram() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    // The handler leaves the window open; the test double then closes it from the frame.
    seams.modal.onNext([&](Form& f) {
        for (int press = 0; press < 3; ++press)
            typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
    });
    QVERIFY(!genDecls::Main());
    QCOMPARE(appState().gLoginState, u"FALSE"_s);
    QCOMPARE(appState().gLoginTries, qint16(4));
    QCOMPARE(seams.modal.shown, QStringList{u"frmLogin"_s});
    QVERIFY(!shownMainWindow());
}

void TestLoginStartup::closedFromTheFrameShowsAFreshWindow() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    QString secondPassword = u"not fresh"_s;
    seams.modal.onNext([&](Form& f) {
        typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
        login(f).cLAN->setChecked(true);
    });
    seams.modal.onNext([&](Form& f) {
        // A new window: loaded afresh, nothing carried over.
        secondPassword = login(f).txtPassword->text();
        QVERIFY(login(f).cLocal->isChecked());
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(genDecls::Main());
    QCOMPARE(seams.modal.shown, (QStringList{u"frmLogin"_s, u"frmLogin"_s}));
    QCOMPARE(secondPassword, QString());
    QCOMPARE(appState().gLoginTries, qint16(3));
    QVERIFY(shownMainWindow());
}

void TestLoginStartup::errorPressesDoNotCount() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"ZOLT"_s, u"MOXA"_s}});
    seams.modal.onNext([&](Form& f) {
        login(f).sLocalDB->setText(u"missing.xcm"_s);
        for (int press = 0; press < 4; ++press)
            typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
        login(f).sLocalDB->setText(u"qvvvbts.xcm"_s);
        typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
        typeAndPressOK(login(f), u"ZOLT"_s, u"wrong"_s);
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(genDecls::Main());
    QCOMPARE(seams.modal.shown,
             (QStringList{u"frmLogin"_s, u"frmError"_s, u"frmError"_s, u"frmError"_s, u"frmError"_s}));
    QCOMPARE(invalidPasswordMessages(seams), 2);
    QCOMPARE(appState().gLoginState, u"OK"_s);
    QCOMPARE(appState().gDBPath, seams.dir() + u"\\qvvvbts.xcm"_s);
    QVERIFY(shownMainWindow());
}

void TestLoginStartup::rememberedAtOneStartSkipsTheWindowAtTheNext() {
    TestSeams seams;
    RecordingWavePlayers players;
    prepare(seams, {{u"GELIO"_s, db::scramble(u"γέλιο"_s), true, 2}, {u"ZOLT"_s, u"MOXA"_s}});
    seams.modal.onNext([&](Form& f) {
        login(f).cUser->setChecked(true);
        typeAndPressOK(login(f), u"ZOLT"_s, u"MOXA"_s);
    });
    QVERIFY(genDecls::Main());
    QCOMPARE(seams.modal.shown, QStringList{u"frmLogin"_s});
    cleanup();

    // The next start of the same installation.
    resetAppState();
    appState().gProgramDir = seams.dir();
    seams.modal.shown.clear();
    QVERIFY(genDecls::Main());
    QVERIFY(seams.modal.shown.isEmpty());
    QCOMPARE(appState().gIniUser, u"ZOLT"_s);
    QVERIFY(shownMainWindow());
}

QTEST_MAIN(TestLoginStartup)
#include "tst_loginstartup.moc"
