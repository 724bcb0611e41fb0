// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DriveTable.h"
#include "platform/MountedVolumes.h"
#include "support/Files.h"
#include "support/PlatformSeams.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Checks how a drive letter becomes a local folder: letters pinned by links in a program folder's
// drives/ subfolder, the letters left over handed to mounted volumes, names under a root matched
// without regard to case, and how the mounts table is read.
class TestDriveTable : public QObject {
    Q_OBJECT
private slots:
    void pinnedFolderServesLetter();
    void namesMatchWithoutCase();
    void unknownDriveGivesEmptyPath();
    void mountedVolumesOrder();
    void mountedVolumesMissingTable();
    void kernelMountsTableIsRead();
    void unpinnedLettersGoToVolumes_data();
    void unpinnedLettersGoToVolumes();
    void danglingPinKeepsItsLetter();
    void firstFolderThatPinsALetterWins();
};

// The link named with a lower-case "e" serves both 'E' and 'e'. Roots are compared by canonical
// path, so the test holds whether driveRoot returns the link or the folder it points at.
void TestDriveTable::pinnedFolderServesLetter() {
    QTemporaryDir program;
    QTemporaryDir disc;
    QVERIFY(QDir().mkpath(program.path() + u"/drives"_s));
    QVERIFY(QFile::link(disc.path(), program.path() + u"/drives/e"_s));
    platform::SystemDriveTable table({program.path()});
    QCOMPARE(QFileInfo(table.driveRoot(u'E')).canonicalFilePath(),
             QFileInfo(disc.path()).canonicalFilePath());
    QCOMPARE(QFileInfo(table.driveRoot(u'e')).canonicalFilePath(),
             QFileInfo(disc.path()).canonicalFilePath());
    // D has no pin and the table was given no volumes, so it has no root.
    QVERIFY(table.driveRoot(u'D').isEmpty());
}

// PlatformSeams supplies the drive roots that localPath consults, here E mapped to a temporary
// folder.
void TestDriveTable::namesMatchWithoutCase() {
    PlatformSeams seams;
    QTemporaryDir disc;
    touch(disc.path() + u"/WAV/INTRO.WAV"_s);
    touch(seams.dir() + u"/qvvvbts.xcm"_s);
    seams.drives.roots[u'E'] = disc.path();
    // Backslashes become slashes and each component takes the spelling found on disk:
    // "wav\intro.wav" turns into "WAV/INTRO.WAV".
    QCOMPARE(platform::localPath(u"E:\\wav\\intro.wav"_s), disc.path() + u"/WAV/INTRO.WAV"_s);
    // A path without a drive letter is matched the same way, component by component.
    QCOMPARE(platform::localPath(seams.dir() + u"\\Qvvvbts.xcm"_s), seams.dir() + u"/qvvvbts.xcm"_s);
    // A name that exists nowhere keeps its spelling.
    QCOMPARE(platform::localPath(u"e:\\wav\\none.wav"_s), disc.path() + u"/WAV/none.wav"_s);
}

void TestDriveTable::unknownDriveGivesEmptyPath() {
    PlatformSeams seams;
    // A letter with no root gives an empty path, not a path relative to the current folder.
    QVERIFY(platform::localPath(u"Q:\\xZOLTx.xyz"_s).isEmpty());
}

// A mounts table as the kernel writes it, with a block device folder like /sys/class/block beside it.
void TestDriveTable::mountedVolumesOrder() {
    // The expected list puts the removable mounts (sr0 twice, then sdb1) first and the others
    // after, each group in path order. The fixed disk's / and /home, proc, tmpfs, the nested
    // /mnt/deep/inside/folder, /media/old (mounted over by tmpfs on a later line) and the
    // malformed line are all left out. The kernel's octal escape \040 reads back as a space.
    QTemporaryDir sys;
    // sdb is a removable disk with one partition; sda and its partition are fixed; sr0 a removable drive.
    auto device = [&](const QString& disk, const QString& partition, const char* removable) {
        QVERIFY(QDir().mkpath(sys.path() + u"/devices/"_s + disk + u'/' + partition));
        writeBytes(sys.path() + u"/devices/"_s + disk + u"/removable"_s, removable);
        QVERIFY(QFile::link(sys.path() + u"/devices/"_s + disk, sys.path() + u"/block/"_s + disk));
        if (!partition.isEmpty()) {
            touch(sys.path() + u"/devices/"_s + disk + u'/' + partition + u"/partition"_s);
            QVERIFY(QFile::link(sys.path() + u"/devices/"_s + disk + u'/' + partition,
                                sys.path() + u"/block/"_s + partition));
        }
    };
    QVERIFY(QDir().mkpath(sys.path() + u"/block"_s));
    device(u"sda"_s, u"sda1"_s, "0\n");
    device(u"sdb"_s, u"sdb1"_s, "1\n");
    // sr0 has no partition and is mounted whole, so its own "removable" file is the one that
    // applies.
    device(u"sr0"_s, QString(), "1\n");
    const QString mounts = sys.path() + u"/mounts"_s;
    QFile table(mounts);
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("proc /proc proc rw,relatime 0 0\n"
                "/dev/sda1 / ext4 rw,relatime 0 0\n"
                "/dev/sda1 /home ext4 rw,relatime 0 0\n"
                "tmpfs /run tmpfs rw 0 0\n"
                "/dev/sda1 /mnt/backup ext4 rw 0 0\n"
                "/dev/sda1 /mnt/deep/inside/folder ext4 rw 0 0\n"
                "tmpfs /mnt/scratch tmpfs rw 0 0\n"
                "/dev/sdb1 /run/media/ann/STICK vfat rw 0 0\n"
                "/dev/sr0 /media/ann/ZOLT\\040CD iso9660 ro 0 0\n"
                "/dev/sr0 /cdrom iso9660 ro 0 0\n"
                "server:/share /mnt/archive nfs rw 0 0\n"
                "/dev/sda1 /media/old ext4 rw 0 0\n"
                "tmpfs /media/old tmpfs rw 0 0\n"
                "broken line\n");
    table.close();
    QCOMPARE(platform::mountedVolumes(mounts, sys.path() + u"/block"_s),
             (QStringList{u"/cdrom"_s, u"/media/ann/ZOLT CD"_s, u"/run/media/ann/STICK"_s, u"/mnt/archive"_s,
                          u"/mnt/backup"_s}));
}

void TestDriveTable::mountedVolumesMissingTable() {
    QTemporaryDir dir;
    // A table that does not exist gives an empty list, not an error.
    QVERIFY(platform::mountedVolumes(dir.path() + u"/none"_s, dir.path()).isEmpty());
}

// The kernel's table reports a size of 0; it must read as a regular copy of it does.
void TestDriveTable::kernelMountsTableIsRead() {
    // Reading /proc/self/mounts by its reported size would give nothing. The test compares it with
    // a copy made by cat, which is a regular file holding the same bytes.
    const QString real = u"/proc/self/mounts"_s;
    if (!QFile::exists(real))
        QSKIP("no /proc/self/mounts here");
    const QList<platform::MountEntry> entries = platform::mountTable();
    // Any running system has a root mount, so an empty or misread table fails here.
    QVERIFY(std::any_of(entries.begin(), entries.end(),
                        [](const platform::MountEntry& e) { return e.mountPoint == u"/"_s; }));
    QTemporaryDir dir;
    const QString copy = dir.path() + u"/mounts"_s;
    QProcess cat;
    // cat reads until end of file whatever size is reported, so the copy holds the full table.
    cat.setStandardOutputFile(copy);
    cat.start(u"cat"_s, {real});
    QVERIFY(cat.waitForFinished() && cat.exitCode() == 0);
    // The default table must parse to exactly the same entries as its regular-file copy.
    QCOMPARE(platform::mountTable(copy), entries);
    // Volumes from the default table and from the copy must match, using the default block folder
    // in both calls.
    QCOMPARE(platform::mountedVolumes(), platform::mountedVolumes(copy));
}

// Traced from the rows: volumes take letters from D upwards and skip pinned letters, while A to C
// never go to a volume. With E pinned, D gets v0, E stays pinned, F gets v1 and G gets v2.
void TestDriveTable::unpinnedLettersGoToVolumes_data() {
    QTest::addColumn<QString>("pinned"); // letters pinned in drives/
    QTest::addColumn<QString>(
        "expected"); // for each letter A..H: index of the volume serving it, '.' none, 'p' pinned
    QTest::newRow("nothing pinned") << QString() << u"...012.."_s;
    QTest::newRow("E pinned") << u"e"_s << u"...0p12."_s;
    QTest::newRow("C and D pinned") << u"cd"_s << u"..pp012."_s;
    QTest::newRow("A pinned, upper-case entry") << u"A"_s << u"p..012.."_s;
}

void TestDriveTable::unpinnedLettersGoToVolumes() {
    QFETCH(QString, pinned);
    QFETCH(QString, expected);
    QTemporaryDir program;
    QTemporaryDir volumes;
    QStringList folders;
    for (int i = 0; i < 3; ++i) {
        folders << volumes.path() + u"/v"_s + QString::number(i);
        QVERIFY(QDir().mkpath(folders.last()));
    }
    QVERIFY(QDir().mkpath(program.path() + u"/drives"_s));
    for (const QChar c : pinned)
        QVERIFY(QFile::link(volumes.path(), program.path() + u"/drives/"_s + c));
    // The second argument is the ordered list of volume folders that fill the unpinned letters.
    platform::SystemDriveTable table({program.path()}, folders);
    for (int i = 0; i < expected.size(); ++i) {
        const QChar letter(u'A' + i);
        const QChar want = expected.at(i);
        const QString root = table.driveRoot(letter);
        if (want == u'.')
            QVERIFY2(root.isEmpty(), qPrintable(QString(letter) + u" -> "_s + root));
        else if (want == u'p')
            QCOMPARE(QFileInfo(root).canonicalFilePath(), QFileInfo(volumes.path()).canonicalFilePath());
        else
            QCOMPARE(root, folders.at(want.digitValue()));
    }
}

void TestDriveTable::danglingPinKeepsItsLetter() {
    QTemporaryDir program;
    QTemporaryDir volume;
    QVERIFY(QDir().mkpath(program.path() + u"/drives"_s));
    // The link points to a folder that does not exist.
    QVERIFY(QFile::link(program.path() + u"/missing"_s, program.path() + u"/drives/d"_s));
    platform::SystemDriveTable table({program.path()}, {volume.path()});
    // A dangling pin still reserves its letter: D has no root, and the only volume goes to E
    // instead of D.
    QVERIFY(table.driveRoot(u'D').isEmpty());
    QCOMPARE(table.driveRoot(u'E'), volume.path());
}

// The user's pins come first, an installation's own pins fill the letters left, volumes the rest.
void TestDriveTable::firstFolderThatPinsALetterWins() {
    QTemporaryDir user;
    QTemporaryDir installed;
    QTemporaryDir mine;
    QTemporaryDir shipped;
    QTemporaryDir volume;
    for (const QTemporaryDir* d : {&user, &installed})
        QVERIFY(QDir().mkpath(d->path() + u"/drives"_s));
    QVERIFY(QFile::link(mine.path(), user.path() + u"/drives/e"_s));
    // The upper-case "E" here competes with the user's lower-case "e" for the same letter.
    QVERIFY(QFile::link(shipped.path(), installed.path() + u"/drives/E"_s));
    QVERIFY(QFile::link(shipped.path(), installed.path() + u"/drives/f"_s));
    platform::SystemDriveTable table({user.path(), installed.path()}, {volume.path()});
    QCOMPARE(QFileInfo(table.driveRoot(u'E')).canonicalFilePath(),
             QFileInfo(mine.path()).canonicalFilePath());
    QCOMPARE(QFileInfo(table.driveRoot(u'F')).canonicalFilePath(),
             QFileInfo(shipped.path()).canonicalFilePath());
    // E and F are taken by pins, so the single volume takes D, the first free letter from D on.
    QCOMPARE(table.driveRoot(u'D'), volume.path());
    // With only one volume, G is left without a root.
    QVERIFY(table.driveRoot(u'G').isEmpty());
}

QTEST_MAIN(TestDriveTable)
#include "tst_drivetable.moc"
