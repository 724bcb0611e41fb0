// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/genRoutines.h"
#include "app/genSQL.h"
#include "app/genSounds.h"
#include "db/Engine.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "platform/DriveTable.h"
#include "platform/MountedVolumes.h"
#include "support/ChildRerun.h"
#include "support/Collection.h"
#include "support/ErrorWindow.h"
#include "support/Files.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Shares that misbehave, mounted as FUSE file systems under /media in a private mount namespace (the
// machine's own mounts are left alone): one whose every look-up hangs, one whose reads fail past
// 16 KiB, one that answers each request after 300 ms. Each test function runs again inside the
// namespace with its share mounted; that run and the script around it unmount the share (lazily, as
// a hung one needs) and kill its process, and the share's process ends by itself after a minute
// whatever happens, so a hung share never outlives the test.
class TestHostileShares : public QObject {
    Q_OBJECT
private slots:
    void hungShareLeavesThePinnedDiscAndTheMainWindow();
    void failingShareIsToldAsAMediumFailure();
    void failingShareUnderTheRememberedLoginSaysWhy();
    void slowShareStillServesTheDisc();
};

namespace {

const char* const kShareVariable = "VELMORA_TEST_SHARE";
const QString kShare = u"/media/reader/SHARE"_s;

// The share's files: a marker, and a collection far larger than the 16 KiB a failing share serves.
void writeShareFiles(const QString& folder) {
    QVERIFY(QDir().mkpath(folder));
    writeBytes(folder + u"/xZOLTx.xyz"_s, "xZOLTx\r\n");
    std::vector<Joke> jokes = numberedJokes(400);
    for (Joke& joke : jokes)
        joke.perigrafi += QString(400, u'λ');
    writeCollection(folder + u'/' + kCollectionName, jokes, {{u"eleni"_s, u"pass"_s}});
    QVERIFY(QFileInfo(folder + u'/' + kCollectionName).size() > 64 * 1024);
}

// Runs `function` again inside a mount namespace with the share mounted in `mode`; the running test
// fails or is skipped as that run was.
void runOnShare(const char* mode, const char* function) {
    const QString python = u"/usr/bin/python3"_s;
    for (const QString& tool : {python, u"unshare"_s, u"fusermount"_s, u"timeout"_s})
        if (QStandardPaths::findExecutable(tool).isEmpty() && !QFileInfo(tool).isExecutable()) {
            QTest::qSkip(qPrintable(u"cannot mount a share here: "_s + tool + u" is missing"_s), __FILE__,
                         __LINE__);
            return;
        }
    if (::geteuid() != 0 || !QFileInfo(u"/dev/fuse"_s).exists()) {
        QTest::qSkip("cannot mount a share here: a private mount namespace and /dev/fuse need root", __FILE__,
                     __LINE__);
        return;
    }
    QTemporaryDir work;
    const QString source = work.path() + u"/share"_s;
    writeShareFiles(source);
    if (QTest::currentTestFailed())
        return;
    const QString script = uR"(set -e
mount -t tmpfs tmpfs /media
mkdir -p "$VELMORA_TEST_SHARE"
"$3" "$4" "$5" "$6" "$VELMORA_TEST_SHARE" 60 &
share=$!
export VELMORA_TEST_SHARE_PID=$share
trap 'fusermount -u -z "$VELMORA_TEST_SHARE" 2>/dev/null; kill -9 $share 2>/dev/null' EXIT
for i in $(seq 100); do
    grep -q " $VELMORA_TEST_SHARE fuse" /proc/self/mounts && break
    kill -0 $share 2>/dev/null || break
    sleep 0.1
done
if ! grep -q " $VELMORA_TEST_SHARE fuse" /proc/self/mounts; then
    echo "SKIP   : cannot mount a FUSE file system here"; exit 0
fi
set +e
timeout -k 5 50 "$2" "$1"
)"_s;
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kShareVariable), kShare);
    child.setProcessEnvironment(environment);
    child.start(u"unshare"_s,
                {u"--mount"_s, u"--propagation"_s, u"private"_s, u"--"_s, u"sh"_s, u"-c"_s, script, u"sh"_s,
                 QString::fromLatin1(function), QCoreApplication::applicationFilePath(), python,
                 QStringLiteral(VELMORA_SOURCE_DIR) + u"/tests/support/hostile_share.py"_s,
                 QString::fromLatin1(mode), source});
    const childRerun::Rerun rerun = childRerun::awaitChild(child, u"the run with the share mounted"_s);
    if (rerun.outcome == childRerun::Rerun::Skipped ||
        (rerun.outcome == childRerun::Rerun::Failed && rerun.output.startsWith(u"unshare:"_s))) {
        QTest::qSkip(qPrintable(u"cannot mount a share here: "_s + rerun.output), __FILE__, __LINE__);
        return;
    }
    if (rerun.outcome != childRerun::Rerun::Passed)
        QTest::qFail(qPrintable(rerun.output), __FILE__, __LINE__);
}

bool insideNamespace() {
    return !qEnvironmentVariableIsEmpty(kShareVariable);
}

// Inside the namespace, ends the share when the test function ends, however it ends: a thread of
// the reader still waiting on a hung share (a look-up the share has taken and never answers) keeps
// the process from ending until the share's process is gone, which then fails every request.
class ShareRelease {
public:
    ~ShareRelease() {
        QProcess::execute(u"fusermount"_s, {u"-u"_s, u"-z"_s, kShare});
        const qint64 pid = qEnvironmentVariableIntValue("VELMORA_TEST_SHARE_PID");
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    }
};

// The letter the system's drive table gives the share, when nothing is pinned.
QChar shareLetter(const QString& programDir) {
    const platform::SystemDriveTable table({programDir});
    for (char16_t c = u'D'; c <= u'Z'; ++c)
        if (table.driveRoot(QChar(c)) == kShare)
            return QChar(c);
    return {};
}

// A sound disc of its own in a local folder, pinned in drives/ to the letter after the share's.
QChar pinDiscAfter(const QString& programDir, QChar shareLetter) {
    const QString disc = programDir + u"/localdisc"_s;
    if (!QDir().mkpath(disc + u"/wav"_s))
        return {};
    writeBytes(disc + u"/xZOLTx.xyz"_s, "xZOLTx\r\n");
    const QChar pinned(char16_t(shareLetter.unicode() + 1));
    QDir().mkpath(programDir + u"/drives"_s);
    if (!QFile::link(disc, programDir + u"/drives/"_s + pinned.toLower()))
        return {};
    return pinned;
}

void useCollectionOnShare() {
    app::appState().gDBPath = kShare + u'/' + kCollectionName;
}

} // namespace

// The share answers no look-up: the disc pinned after it is still found, once the share's time is
// up, with the share named on standard error, and the main window appears.
void TestHostileShares::hungShareLeavesThePinnedDiscAndTheMainWindow() {
    if (!insideNamespace()) {
        runOnShare("hang", "hungShareLeavesThePinnedDiscAndTheMainWindow");
        return;
    }
    const ShareRelease release;
    TestSeams seams;
    const QChar share = shareLetter(seams.dir());
    QVERIFY2(!share.isNull(), qPrintable(platform::mountedVolumes().join(u", "_s)));
    const QChar pinned = pinDiscAfter(seams.dir(), share);
    QVERIFY(!pinned.isNull());
    platform::SystemDriveTable table({seams.dir()});
    platform::drives.install(&table);
    app::appState().gMarkerFile = u"xZOLTx.xyz"_s;
    app::appState().gMarkerText = u"xZOLTx"_s;
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(u"^velmora: drive %1: \\(%2\\) did not answer within \\d+ ms"_s.arg(
                          QString(share), QRegularExpression::escape(kShare))));

    auto* main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->Show();
    QVERIFY(main->isVisible());
    QCOMPARE(app::appState().gSoundDrive, QString(pinned) + u':');
    QCOMPARE(app::appState().gSoundOn, True16);
    QVERIFY(seams.messages.shown.empty()); // no sounds-not-found notice
    main->close();
    platform::drives.install(&seams.drives);
}

// A collection on a share whose reads fail: the error names the file and the medium or network, not
// damage.
void TestHostileShares::failingShareIsToldAsAMediumFailure() {
    if (!insideNamespace()) {
        runOnShare("fail", "failingShareIsToldAsAMediumFailure");
        return;
    }
    const ShareRelease release;
    TestSeams seams;
    useCollectionOnShare();
    ShownError shown;
    seams.modal.onNext([&](forms::Form& f) {
        shown = shownError(f);
        f.close();
    });
    QCOMPARE(genSQL::SqlGetField(u"tblMain"_s, u" WHERE id=1"_s, QString(), u"titlos"_s), QString());
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(shown.code, QString::number(db::errc::DiskOrNetwork));
    QVERIFY2(shown.description.contains(kShare + u'/' + kCollectionName), qPrintable(shown.description));
    QVERIFY2(shown.description.contains(u"ο δίσκος ή το δίκτυο όπου βρίσκεται δεν απάντησε σωστά"_s),
             qPrintable(shown.description));
    QVERIFY2(!shown.description.contains(u"corrupt"_s), qPrintable(shown.description));
}

// Line 1 of velmora.ini on the failing share: the login window comes back and says why.
void TestHostileShares::failingShareUnderTheRememberedLoginSaysWhy() {
    if (!insideNamespace()) {
        runOnShare("fail", "failingShareUnderTheRememberedLoginSaysWhy");
        return;
    }
    const ShareRelease release;
    TestSeams seams;
    auto& s = app::appState();
    s.gIniPath = seams.dir() + u"/velmora.ini"_s;
    s.gLoginState = u"FALSE"_s;
    genRoutines::WriteIniFile(kShare + u'/' + kCollectionName, u"eleni"_s, u"pass"_s, u"Local"_s);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^velmora: checking the remembered login: "_s));
    frmLogin login;
    login.Load();
    QVERIFY(!login.isUnloaded());
    QCOMPARE(s.gLoginState, u"FALSE"_s);
    const QLabel* why = child<QLabel>(login, "lblWhy");
    QVERIFY(why->isVisibleTo(&login));
    QVERIFY2(why->text().contains(kShare + u'/' + kCollectionName), qPrintable(why->text()));
    QVERIFY2(why->text().contains(u"δίκτυο"_s), qPrintable(why->text()));
}

// Every request of the share takes 300 ms: the disc on it is still found, and nothing is said.
void TestHostileShares::slowShareStillServesTheDisc() {
    if (!insideNamespace()) {
        runOnShare("slow", "slowShareStillServesTheDisc");
        return;
    }
    const ShareRelease release;
    TestSeams seams;
    const QChar share = shareLetter(seams.dir());
    QVERIFY(!share.isNull());
    platform::SystemDriveTable table({seams.dir()});
    platform::drives.install(&table);
    app::appState().gMarkerFile = u"xZOLTx.xyz"_s;
    app::appState().gMarkerText = u"xZOLTx"_s;
    genSounds::FindSoundDisc();
    QCOMPARE(app::appState().gSoundDrive, QString(share) + u':');
    platform::drives.install(&seams.drives);
}

QTEST_MAIN(TestHostileShares)
#include "tst_hostileshares.moc"
