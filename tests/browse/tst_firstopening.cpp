// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The collection made ready while the reader looks at the main window: begun only once that window
// is shown, never reporting anything itself (a damaged file is still reported by the first listing,
// in the error window), and never keeping the program from ending.
#include "BrowseFixture.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "db/Engine.h"
#include "db/JokeIndex.h"
#include "db/SqliteConnection.h"
#include "forms/browser/frmLexis.h"
#include "forms/main/frmMain.h"
#include "support/ErrorWindow.h"
#include "support/FileUse.h"
#include "support/SlowReads.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

const char* const kQuitChild = "--quit-while-preparing";

// About a thousand pages of jokes: read with slowed reads, far more than a second.
std::vector<Joke> longJokes() {
    std::vector<Joke> jokes = numberedJokes(3000);
    for (Joke& joke : jokes)
        joke.perigrafi += u' ' + QString(600, u'λ');
    return jokes;
}

} // namespace

class TestFirstOpening : public QObject {
    Q_OBJECT
private slots:
    void preparedOnceTheMainWindowIsShown();
    void damagedFileIsReportedByTheFirstListing_data();
    void damagedFileIsReportedByTheFirstListing();
    void quittingWhilePreparingEndsTheProgram();
};

void TestFirstOpening::preparedOnceTheMainWindowIsShown() {
    BrowseFixture f(numberedJokes(200));
    {
        frmMain main;
        QTest::qWait(100);
        QVERIFY(!genSQL::SqlPreparing()); // not before the window is shown
        db::SqliteConnection connection(app::appState().gDBPath, db::SqliteConnection::Mode::ReadOnly);
        const std::shared_ptr<db::JokeIndex> index = db::JokeIndex::of(connection);
        QVERIFY(index);
        FileUse preparing(app::appState().gDBPath);
        QVERIFY(preparing.watching());
        main.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_VERIFY_WITH_TIMEOUT(preparing.events().contains(u"open"_s), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!genSQL::SqlPreparing(), 30000);
        // Folded with no window asking for it, into the index the listings use: a word searched
        // then neither opens nor reads the collection.
        FileUse use(app::appState().gDBPath);
        const auto found =
            db::Database::OpenListing(app::appState().gDBPath, db::Listing::textLike(u"*κείμενο 1??*"_s));
        QCOMPARE(found->RecordCount(), 100);
        QCOMPARE(use.events(), QStringList());
        QVERIFY(f.seams.modal.shown.isEmpty());
    }
}

void TestFirstOpening::damagedFileIsReportedByTheFirstListing_data() {
    QTest::addColumn<bool>("prepared");
    QTest::newRow("made ready first") << true;
    QTest::newRow("not made ready") << false;
}

// The same windows, with the same error, whether the worker met the damage first or not.
void TestFirstOpening::damagedFileIsReportedByTheFirstListing() {
    QFETCH(bool, prepared);
    BrowseFixture f(numberedJokes(400));
    QFile file(f.dbPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.chop(qFromBigEndian<quint16>(bytes.constData() + 16)); // the last page cut off
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    if (prepared) {
        genSQL::SqlPrepareCollection();
        QTRY_VERIFY_WITH_TIMEOUT(!genSQL::SqlPreparing(), 30000);
        QVERIFY(f.seams.modal.shown.isEmpty()); // nothing from the worker
    }
    ShownError error;
    f.seams.modal.onNext([&](forms::Form& window) { error = shownError(window); });
    frmLexis w;
    w.Load();
    // The list of categories and the grid both fail on it; the reader is told once.
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(error.code, u"3049"_s);
    QVERIFY2(error.description.contains(u"malformed"_s), qPrintable(error.description));
}

// The child below shows the main window over a collection on a slow disc and closes it while the
// collection is being read; it must end at once, as any program does when its window closes.
void TestFirstOpening::quittingWhilePreparingEndsTheProgram() {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kQuitChild)});
    QVERIFY(child.waitForStarted());
    // Writing the collection and showing the window take a while; the reading would take minutes.
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += child.readAll()).contains("closing"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 5000);
    output += child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
}

namespace {

// The program's own ending: the main window closed, the event loop left, the application object gone.
int quitWhilePreparing(int argc, char** argv) {
    QApplication app(argc, argv);
    slowReads::install();
    BrowseFixture f(longJokes());
    slowReads::setDelay(std::chrono::milliseconds(20));
    auto* main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->Show();
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, main, [main, poll] {
        if (!genSQL::SqlPreparing())
            return;
        poll->stop();
        std::printf("closing\n");
        std::fflush(stdout);
        main->close();
    });
    poll->start(10);
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kQuitChild) == 0)
        return quitWhilePreparing(1, argv);
    QApplication app(argc, argv);
    TestFirstOpening test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firstopening.moc"
