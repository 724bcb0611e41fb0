// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/PasswordVerifier.h"
#include "forms/main/frmMain.h"
#include "forms/shared/Form.h"
#include "sound/WavePlayer.h"
#include "startup/QtCatalogue.h"
#include "startup/genDecls.h"
#include "support/Files.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// This player does nothing and reports every play as successful, so start-up runs the same without
// a sound device or any sound files.
class SilentPlayer : public sound::WavePlayer {
public:
    void open(const QString&) override {}
    bool play() override { return true; }
    void close() override {}
};

// Stands in for the login window and sets gLoginState and gLoginTries the way it does: a press of
// OK finds the tries counter above 3 and cancels, or counts the try and logs in with the right
// password; Cancel cancels; closing from the frame changes nothing.
class StandInLogin : public forms::Form {
public:
    explicit StandInLogin(QString script) : m_script(std::move(script)) { setObjectName(u"frmLogin"_s); }

    // Runs the comma-separated steps in order and stops once the window is unloaded. With the one
    // try the Cancel row ends on, "wrong,wrong,right" counts 2, 3 and then 4 and logs in.
    // "wrong,wrong,wrong,right" counts 2, 3 and 4, and its last press then finds 4 > 3 and
    // cancels.
    void act() {
        for (const QString& step : m_script.split(u',')) {
            auto& s = app::appState();
            if (step == u"frame"_s) {
                // Closing does not set gLoginState, so Main sees no decision from this window.
                close();
            } else if (step == u"cancel"_s) {
                s.gLoginState = u"CANCEL"_s;
                Unload();
            } else if (s.gLoginTries > 3) { // "wrong" or "right"
                s.gLoginState = u"CANCEL"_s;
                Unload();
            } else {
                ++s.gLoginTries;
                if (step == u"right"_s) {
                    s.gLoginState = u"OK"_s;
                    Unload();
                }
            }
            if (isUnloaded())
                return;
        }
    }

protected:
    void Form_Load() override {
        // A remembered login that holds: the window ends while loading and is never shown.
        if (m_script == u"load-ok"_s) {
            app::appState().gLoginState = u"OK"_s;
            Unload();
        }
    }

private:
    QString m_script;
};

// Returns the first visible frmMain among the top-level widgets, or nullptr when start-up showed
// none.
frmMain* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<frmMain*>(w); main && main->isVisible())
            return main;
    }
    return nullptr;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void qtDialogsSpeakGreek();
    void noConfigurationFile();
    void unwritableProgramFolder();
    void settingsInAFolderOfTheirOwn();
    void presentFileIsNeverOverwritten_data();
    void presentFileIsNeverOverwritten();
    void loginLoop_data();
    void loginLoop();
    void screenCheck_data();
    void screenCheck();
    void loginWindowThatCannotBeMadeEndsWithAFailure_data();
    void loginWindowThatCannotBeMadeEndsWithAFailure();

private:
    // Counts the login windows Main builds; each runs the next script, in order.
    void armLogins(TestSeams& seams, const QStringList& scripts);
    int m_made = 0;
};

void TestStartup::initTestCase() {
    // The factory is static because install is given its address, and that address must stay valid
    // for every test.
    static sound::WavePlayerFactory silentPlayers = [] { return std::make_unique<SilentPlayer>(); };
    sound::wavePlayers.install(&silentPlayers);
    // Every test starts from the program's own login factory, and cleanup puts it back after
    // armLogins has swapped it.
    genDecls::loginWindows.install(&genDecls::programLoginWindows());
}

void TestStartup::cleanup() {
    // Its menus are top-level widgets too and go with it: collect first, then delete.
    QList<QPointer<frmMain>> mains;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<frmMain*>(w))
            mains << main;
    }
    for (const auto& main : mains)
        delete main.data();
    genDecls::loginWindows.install(&genDecls::programLoginWindows());
}

void TestStartup::armLogins(TestSeams& seams, const QStringList& scripts) {
    m_made = 0;
    // This is static because install keeps its address. Each call to armLogins replaces the
    // lambda, and the new one captures this test's scripts.
    static genDecls::LoginWindowFactory standIns;
    standIns = [this, scripts]() -> std::unique_ptr<forms::Form> {
        if (m_made >= scripts.size()) {
            ++m_made; // more windows than the test expects: stop the loop, the count shows it
            return nullptr;
        }
        return std::make_unique<StandInLogin>(scripts[m_made++]);
    };
    genDecls::loginWindows.install(&standIns);
    // Each window that will be shown gets one queued modal handler, and the handlers are used in
    // order. "load-ok" windows unload during loading and are never shown, so they get no handler.
    for (const QString& script : scripts) {
        if (script != u"load-ok"_s)
            seams.modal.onNext([](forms::Form& f) { static_cast<StandInLogin&>(f).act(); });
    }
}

void TestStartup::noConfigurationFile() {
    TestSeams seams;
    auto& s = app::appState();
    s.gProgramDir = seams.dir();
    // Filling with 7 lets the check below prove that Main sets every entry back to 0.
    s.gIdList.fill(7);
    armLogins(seams, {u"cancel"_s});

    QVERIFY(genDecls::Main());

    QCOMPARE(m_made, 0); // no login window on a first run
    QCOMPARE(s.gLoginState, u"OK"_s);
    // With no configuration file present, Main joins each default file name to the program folder
    // with a backslash.
    QCOMPARE(s.gIniPath, seams.dir() + u"\\velmora.ini"_s);
    QCOMPARE(s.gDBPath, seams.dir() + u"\\qvvvbts.xcm"_s);
    QCOMPARE(s.gHelpFile, seams.dir() + u"\\velmora.chm"_s);
    QCOMPARE(s.gMarkerFile, u"xZOLTx.xyz"_s);
    QCOMPARE(s.gMarkerText, u"xZOLTx"_s);
    QCOMPARE(s.gIdListMax, qint16(200));
    QVERIFY(std::all_of(s.gIdList.begin(), s.gIdList.end(), [](qint16 id) { return id == 0; }));

    // The file written has four lines, each ending in CR LF. They are the collection path, the
    // user name, a password that PasswordVerifier accepts for the default, and a fixed fourth
    // line. Splitting on LF leaves an empty fifth piece.
    const QList<QByteArray> lines = readBytes(seams.dir() + u"/velmora.ini"_s).split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(QString::fromUtf8(lines[0]), seams.dir() + u"\\qvvvbts.xcm\r"_s);
    QCOMPARE(lines[1], QByteArray("ZOLT\r"));
    // chopped(1) removes the CR, so only the stored password is checked.
    QVERIFY(PasswordVerifier::matches(QString::fromUtf8(lines[2].chopped(1)), u"MOXA"_s));
    QCOMPARE(lines[3], QByteArray("MDB\r"));
    QVERIFY(lines[4].isEmpty());

    frmMain* main = shownMainWindow();
    QVERIFY(main);
    // Its load ran before it showed: no sound disc here, so the notice came first.
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QCOMPARE(seams.messages.shown[0].title, u"Ειδοποίηση"_s);
}

void TestStartup::unwritableProgramFolder() {
    TestSeams seams;
    // A program "folder" that cannot hold files, whoever runs the test.
    writeBytes(seams.dir() + u"/prog"_s, "a file");
    app::appState().gProgramDir = seams.dir() + u"/prog"_s;
    armLogins(seams, {u"cancel"_s});
    QVERIFY(genDecls::Main());
    QCOMPARE(m_made, 0);
    QVERIFY(shownMainWindow());
    // The collection path is still built from the folder, the same way as when the folder exists.
    QCOMPARE(app::appState().gDBPath, seams.dir() + u"/prog\\qvvvbts.xcm"_s);
    QCOMPARE(readBytes(seams.dir() + u"/prog"_s), QByteArray("a file"));
}

// An installed program: the collection and help are read where they are installed, the
// configuration file is written in the user's folder and nothing beside the collection.
void TestStartup::settingsInAFolderOfTheirOwn() {
    TestSeams seams;
    auto& s = app::appState();
    const QString data = seams.dir() + u"/share/velmora"_s;
    const QString config = seams.dir() + u"/config/velmora"_s;
    QVERIFY(QDir().mkpath(data));
    QVERIFY(QDir().mkpath(config));
    s.gProgramDir = data;
    s.gSettingsDir = config;
    // Only Cancel is armed; since no configuration file exists, no login window should be made at
    // all.
    armLogins(seams, {u"cancel"_s});

    QVERIFY(genDecls::Main());

    QCOMPARE(m_made, 0);
    QCOMPARE(s.gIniPath, config + u"\\velmora.ini"_s);
    QCOMPARE(s.gDBPath, data + u"\\qvvvbts.xcm"_s);
    QCOMPARE(s.gHelpFile, data + u"\\velmora.chm"_s);
    const QList<QByteArray> lines = readBytes(config + u"/velmora.ini"_s).split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(QString::fromUtf8(lines[0]), data + u"\\qvvvbts.xcm\r"_s);
    QCOMPARE(lines[3], QByteArray("MDB\r"));
    // The data folder stays empty: the configuration file went to the settings folder and nothing
    // else was written beside the collection.
    QVERIFY(QDir(data).isEmpty());
    QVERIFY(shownMainWindow());
}

void TestStartup::presentFileIsNeverOverwritten_data() {
    QTest::addColumn<QByteArray>("bytes");
    // 131 is odd, so (i * 131) % 256 visits each byte value exactly once in every 256 steps, and
    // the 4096 bytes cover all values 16 times.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 131) % 256));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("Windows-1253") << QByteArray("C:\\\xC1.xcm\r\n\xC6\xEF\xEB\xF4\r\nMOXA\r\nMDB\r\n");
    QTest::newRow("one line of 1 MB") << QByteArray(1024 * 1024, 'q');
    QTest::newRow("binary bytes") << binary;
    // 40000 lines is past the signed 16-bit maximum of 32767.
    QTest::newRow("more lines than a 16-bit counter") << QByteArray("x\r\n").repeated(40000);
}

void TestStartup::presentFileIsNeverOverwritten() {
    QFETCH(QByteArray, bytes);
    TestSeams seams;
    app::appState().gProgramDir = seams.dir();
    writeBytes(seams.dir() + u"/velmora.ini"_s, bytes);
    // "load-ok" ends the login window while it loads, so no modal handler is needed whatever the
    // file holds.
    armLogins(seams, {u"load-ok"_s});
    QVERIFY(genDecls::Main());
    QCOMPARE(m_made, 1); // a present file, however odd, means the login runs
    QVERIFY(shownMainWindow());
    QCOMPARE(readBytes(seams.dir() + u"/velmora.ini"_s), bytes);
}

void TestStartup::loginLoop_data() {
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("tries");
    QTest::newRow("remembered login at load") << QStringList{u"load-ok"_s} << 0 << u"OK"_s << 1;
    QTest::newRow("OK after wrong presses") << QStringList{u"wrong,wrong,right"_s} << 1 << u"OK"_s << 4;
    QTest::newRow("Cancel") << QStringList{u"cancel"_s} << 1 << u"CANCEL"_s << 1;
    QTest::newRow("closed from the frame counts no try")
        << QStringList{u"frame"_s, u"frame"_s, u"right"_s} << 3 << u"OK"_s << 2;
    QTest::newRow("closed, then remembered") << QStringList{u"frame"_s, u"load-ok"_s} << 1 << u"OK"_s << 1;
    QTest::newRow("three wrong, then closed: ends")
        << QStringList{u"wrong,wrong,wrong,frame"_s} << 1 << u"FALSE"_s << 4;
    QTest::newRow("fourth press cancels a right password")
        << QStringList{u"wrong,wrong,wrong,right"_s} << 1 << u"CANCEL"_s << 4;
    QTest::newRow("one wrong per window")
        << QStringList{u"wrong,frame"_s, u"wrong,frame"_s, u"wrong,frame"_s} << 3 << u"FALSE"_s << 4;
}

void TestStartup::loginLoop() {
    QFETCH(QStringList, scripts);
    QFETCH(QString, state);
    TestSeams seams;
    app::appState().gProgramDir = seams.dir();
    // The file is present but empty, which is enough to make Main run the login loop. The last
    // check shows the loop never rewrites it.
    writeBytes(seams.dir() + u"/velmora.ini"_s, {});
    armLogins(seams, scripts);

    const bool shown = genDecls::Main();

    // An extra window would raise m_made past the number of scripts, so equality means Main built
    // exactly one window per script.
    QCOMPARE(m_made, int(scripts.size()));
    QTEST(int(seams.modal.shown.size()), "shown");
    // No handler is left over, so exactly the windows expected to be shown were shown.
    QCOMPARE(seams.modal.pendingHandlers(), 0);
    QCOMPARE(app::appState().gLoginState, state);
    QTEST(int(app::appState().gLoginTries), "tries");
    // Both Main's result and the presence of a main window follow whether the login state ended as
    // OK.
    QCOMPARE(shown, state == u"OK"_s);
    QCOMPARE(shownMainWindow() != nullptr, state == u"OK"_s);
    QCOMPARE(readBytes(seams.dir() + u"/velmora.ini"_s), QByteArray());
}

void TestStartup::screenCheck_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("goesOn");
    // A screen passes only when it is at least 800 wide and at least 600 high. One short side is
    // enough to warn, even at 4000 x 500.
    QTest::newRow("800 x 600 passes") << QSize(800, 600) << u""_s << false << true;
    QTest::newRow("1920 x 1080 passes") << QSize(1920, 1080) << u""_s << false << true;
    QTest::newRow("799 x 600, OK") << QSize(799, 600) << u"Command1"_s << true << true;
    QTest::newRow("800 x 599, Εξοδος") << QSize(800, 599) << u"cmdExit"_s << true << false;
    QTest::newRow("wider but shorter, Εξοδος") << QSize(4000, 500) << u"cmdExit"_s << true << false;
    QTest::newRow("799 x 600, closed from the frame") << QSize(799, 600) << u"frame"_s << true << true;
}

void TestStartup::screenCheck() {
    QFETCH(QSize, screen);
    QFETCH(QString, answer);
    QFETCH(bool, goesOn);
    TestSeams seams;
    seams.screen.size = screen;
    app::appState().gProgramDir = seams.dir();
    armLogins(seams, {});
    QString text;
    // The single handler reads the warning text and then presses the named button. "frame" presses
    // nothing, and start-up goes on as it does with OK.
    seams.modal.onNext([&](forms::Form& f) {
        text = child<QPlainTextEdit>(f, "rErrorDescr")->toPlainText();
        if (answer != u"frame"_s)
            trigger(f, answer);
    });

    QCOMPARE(genDecls::Main(), goesOn);

    QFETCH(bool, warned);
    // The warning window is the only modal shown, and only when the size is below the limit.
    QCOMPARE(seams.modal.shown, warned ? QStringList{u"frmErrorRes"_s} : QStringList{});
    if (warned) {
        const QString expected =
            u" Η ανάλυση της οθόνης θα πρέπει να είναι τουλάχιστον\n\n\t\t 800 x 600 "
            u"\n\n\t Αλλάξτε την από τις "
            "Ρυθμίσεις οθόνης της επιφάνειας εργασίας.\n\n Κάντε κλικ στο ΟΚ για να συνεχίσετε ή στο "
            "Εξοδος (συστήνεται) για να βγείτε "
            "από την εφαρμογή. "_s;
        QCOMPARE(text, expected); // the text box shows CR LF as one line break
        // The stored text holds CR LF where the box shows a single line break.
        QVERIFY(genDecls::ScreenWarningText().contains(u"\r\n\r\n\t\t 800 x 600 \r\n\r\n\t "_s));
        QVERIFY(
            genDecls::ScreenWarningText().contains(u"στο \u039F\u039A για"_s)); // Greek capitals, not Latin
        // The warning text is also left in gErrDescr.
        QCOMPARE(app::appState().gErrDescr, genDecls::ScreenWarningText());
    }
    // "Εξοδος" ends start-up before the configuration file is looked at.
    QCOMPARE(QFile::exists(seams.dir() + u"/velmora.ini"_s), goesOn);
    QCOMPARE(shownMainWindow() != nullptr, goesOn);
    // No configuration file existed beforehand, so even the rows that go on make no login window.
    QCOMPARE(m_made, 0);
}

void TestStartup::loginWindowThatCannotBeMadeEndsWithAFailure_data() {
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("why");
    QTest::newRow("the window raises") << true << u"no display"_s;
    QTest::newRow("no window is made") << false << u"no window was made"_s;
}

void TestStartup::loginWindowThatCannotBeMadeEndsWithAFailure() {
    QFETCH(bool, throws);
    QFETCH(QString, why);
    TestSeams seams;
    app::appState().gProgramDir = seams.dir();
    writeBytes(seams.dir() + u"/velmora.ini"_s, {});
    int made = 0;
    // Counts how often it is called, then either throws or returns null, depending on the row.
    genDecls::LoginWindowFactory failing = [&]() -> std::unique_ptr<forms::Form> {
        ++made;
        if (throws)
            throw std::runtime_error("no display");
        return nullptr;
    };
    // The failing factory stays installed for the whole test body, and cleanup reinstalls the
    // program's own factory afterwards.
    const platform::Seam<genDecls::LoginWindowFactory>::Scoped installed(genDecls::loginWindows, &failing);

    // Both kinds of failure come out of Main as LoginWindowError.
    QVERIFY_THROWS_EXCEPTION(genDecls::LoginWindowError, genDecls::Main());

    QCOMPARE(made, 1); // the same failure is not tried again
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QCOMPARE(seams.messages.shown[0].icon, platform::MsgIcon::Critical);
    // The critical message must contain either the exception's text or the fixed wording used when
    // no window was made.
    QVERIFY2(seams.messages.shown[0].text.contains(why), qPrintable(seams.messages.shown[0].text));
    QVERIFY(shownMainWindow() == nullptr);
}

// The dialogs Qt itself draws, as the reader opens them from the print preview: the program's own
// catalogue makes them Greek, whatever the desktop's language.
void TestStartup::qtDialogsSpeakGreek() {
    // Loads the program's own translation catalogue for Qt's built-in dialogs and reports whether
    // it loaded.
    QVERIFY(startup::installQtCatalogue());
    QPrinter printer;
    QPrintDialog print(&printer);
    QCOMPARE(print.windowTitle(), u"Εκτύπωση"_s);
    QStringList buttons;
    for (QAbstractButton* b : print.findChildren<QDialogButtonBox*>().value(0)->buttons())
        buttons << b->text();
    QVERIFY2(buttons.contains(u"&Εκτύπωση"_s) && buttons.contains(u"Άκυρο"_s),
             qPrintable(buttons.join(u", "_s)));

    QPageSetupDialog setup(&printer);
    QStringList labels;
    for (const QLabel* l : setup.findChildren<QLabel*>())
        labels << l->text();
    QVERIFY2(labels.contains(u"Μέγεθος σελίδας:"_s), qPrintable(labels.join(u", "_s)));

    QFileDialog file(nullptr, u"Αποθήκευση ως PDF"_s);
    // A non-native dialog is built from Qt widgets, so its labels can be found by object name.
    file.setOption(QFileDialog::DontUseNativeDialog);
    file.setAcceptMode(QFileDialog::AcceptSave);
    QCOMPARE(child<QLabel>(file, "fileNameLabel")->text(), u"Όνομα &αρχείου:"_s);
    QCOMPARE(child<QLabel>(file, "fileTypeLabel")->text(), u"Αρχεία τύπου:"_s);
    QCOMPARE(file.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->text(), u"&Αποθήκευση"_s);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
