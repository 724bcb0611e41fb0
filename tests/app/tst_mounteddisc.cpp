// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/genSQL.h"
#include "app/genSounds.h"
#include "platform/DriveTable.h"
#include "platform/MountedVolumes.h"
#include "support/ChildRerun.h"
#include "support/TestSeams.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// A disc mounted where the desktop mounts discs, found with no pin in drives/: a CD image of the sample
// collection and sound disc, mounted through FUSE under /media/<user>/<LABEL> in a private mount
// namespace, so the machine's own mounts are left alone and the kernel's own table is what is read.
class TestMountedDisc : public QObject {
    Q_OBJECT
private slots:
    void discUnderMediaServesSoundAndCollection();
};

static const char* const kMountVariable = "VELMORA_TEST_DISC_MOUNT";

static bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    const QDir dir(from);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName().toUpper();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

void TestMountedDisc::discUnderMediaServesSoundAndCollection() {
    const QString mountPoint = qEnvironmentVariable(kMountVariable);
    if (mountPoint.isEmpty()) {
        // The CD as the magazine wrote it: names in capitals, the marker file as it is spelled.
        for (const char* tool : {"genisoimage", "fuseiso", "fusermount", "unshare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(u"cannot mount a disc here: "_s + QString::fromLatin1(tool) +
                                 u" is missing"_s));
        if (::geteuid() != 0)
            QSKIP("cannot mount a disc here: a private mount namespace needs root");
        QTemporaryDir work;
        const QString tree = work.path() + u"/tree"_s;
        QVERIFY(copyTree(QStringLiteral(VELMORA_BIN_DIR) + u"/sounddisc"_s, tree));
        QVERIFY(QFile::rename(tree + u"/XZOLTX.XYZ"_s, tree + u"/xZOLTx.xyz"_s));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_BIN_DIR) + u"/qvvvbts.xcm"_s, tree + u"/QVVVBTS.XCM"_s));
        const QString image = work.path() + u"/zolt.iso"_s;
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(u"genisoimage"_s, {u"-quiet"_s, u"-V"_s, u"ZOLT"_s, u"-J"_s, u"-o"_s, image, tree});
        QVERIFY(make.waitForFinished(60000));
        QVERIFY2(make.exitCode() == 0, make.readAll().constData());

        // Run this function again inside the namespace, with the image mounted, and unmount it after.
        const QString script = uR"(set -e
mount -t tmpfs tmpfs /media
mkdir -p "$VELMORA_TEST_DISC_MOUNT"
if ! fuseiso -p "$1" "$VELMORA_TEST_DISC_MOUNT"; then
    echo "SKIP   : cannot mount a disc here: fuseiso failed"; exit 0
fi
set +e
"$2" discUnderMediaServesSoundAndCollection
status=$?
fusermount -u "$VELMORA_TEST_DISC_MOUNT"
exit $status)"_s;
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kMountVariable), u"/media/reader/ZOLT"_s);
        child.setProcessEnvironment(environment);
        child.start(u"unshare"_s, {u"--mount"_s, u"--propagation"_s, u"private"_s, u"--"_s, u"sh"_s, u"-c"_s,
                                   script, u"sh"_s, image, QCoreApplication::applicationFilePath()});
        const childRerun::Rerun rerun = childRerun::awaitChild(child, u"the run with the disc mounted"_s);
        if (rerun.outcome == childRerun::Rerun::Skipped ||
            (rerun.outcome == childRerun::Rerun::Failed && rerun.output.startsWith(u"unshare:"_s)))
            QSKIP(qPrintable(u"cannot mount a disc here: "_s + rerun.output));
        QVERIFY2(rerun.outcome == childRerun::Rerun::Passed, qPrintable(rerun.output));
        return;
    }

    // Inside the namespace: the real drive table of a program folder that pins nothing.
    TestSeams seams;
    platform::SystemDriveTable table({seams.dir()});
    platform::drives.install(&table);
    const QStringList volumes = platform::mountedVolumes();
    QVERIFY2(volumes.contains(mountPoint), qPrintable(volumes.join(u", "_s)));
    // The letters from D on go to the volumes in order: D when no other disc is in a drive.
    const QString drive = QChar(char16_t(u'D' + volumes.indexOf(mountPoint))) + u":"_s;
    QCOMPARE(QFileInfo(table.driveRoot(drive.at(0))).canonicalFilePath(), mountPoint);

    app::appState().gMarkerFile = u"xZOLTx.xyz"_s;
    app::appState().gMarkerText = u"xZOLTx"_s;
    genSounds::FindSoundDisc();
    QCOMPARE(app::appState().gSoundDrive, drive);
    QCOMPARE(platform::localPath(genSounds::IntroWavePath()), mountPoint + u"/WAV/INTRO.WAV"_s);
    QVERIFY(QFile(platform::localPath(genSounds::IntroWavePath())).size() > 44);

    // The login window's "Χρήση Τοπικού δικτύου" with drive D and the file's name in small letters.
    app::appState().gDBPath = drive + u"\\qvvvbts.xcm"_s;
    QVERIFY(genSQL::SqlCount(u"tblMain"_s, QString()) > 0);
}

QTEST_MAIN(TestMountedDisc)
#include "tst_mounteddisc.moc"
