// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/RegularFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// Files read and written by the program: only regular files are read, and nothing is ever written
// through a link.
class TestRegularFile : public QObject {
    Q_OBJECT
private slots:
    void opensOnlyRegularFiles_data();
    void opensOnlyRegularFiles();
    void readsRegularFilesWithinABound_data();
    void readsRegularFilesWithinABound();
    void replacesTheLinkNotItsTarget_data();
    void replacesTheLinkNotItsTarget();
    void keepsPermissionsOfTheFileItReplaces();
};

// Each kind names an entry built in the test folder; "device" stands for /dev/zero instead, and
// "missing" names nothing.
void TestRegularFile::opensOnlyRegularFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::newRow("regular file") << u"file"_s << true;
    QTest::newRow("link to a regular file") << u"link-file"_s << true;
    QTest::newRow("fifo") << u"fifo"_s << false;
    QTest::newRow("link to a fifo") << u"link-fifo"_s << false;
    QTest::newRow("folder") << u"folder"_s << false;
    QTest::newRow("dangling link") << u"dangling"_s << false;
    QTest::newRow("missing") << u"missing"_s << false;
    QTest::newRow("device") << u"device"_s << false;
}

void TestRegularFile::opensOnlyRegularFiles() {
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"file"_s), fifo = dir.filePath(u"fifo"_s);
    writeBytes(file, "text\r\n");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // These links resolve to what they point at: a link to a regular file opens, and a link to a
    // FIFO does not.
    QFile::link(file, dir.filePath(u"link-file"_s));
    QFile::link(fifo, dir.filePath(u"link-fifo"_s));
    QFile::link(dir.filePath(u"nowhere"_s), dir.filePath(u"dangling"_s));
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    // /dev/zero is a character device that never runs out of bytes.
    const QString path = kind == u"device"_s ? u"/dev/zero"_s : dir.filePath(kind);

    // A FIFO without a writer would block an ordinary open for ever; this returns at once.
    QFile handle;
    // On refusal the handle must be left closed, as the next check confirms.
    QCOMPARE(platform::openRegularFile(handle, path), opens);
    QCOMPARE(handle.isOpen(), opens);
    // isRegularFile must agree with openRegularFile on every kind.
    QCOMPARE(platform::isRegularFile(path), opens);
    if (opens)
        QCOMPARE(handle.readAll(), QByteArray("text\r\n"));
}

// The bound is 100 × 1024 = 102400 bytes. A file of exactly 102400 bytes is read whole with cut
// false, while 102401 bytes give the first 102400 with cut true. An empty file is Read with no
// bytes, and only a missing path gives Missing.
void TestRegularFile::readsRegularFilesWithinABound_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    using platform::FileRead;
    const QByteArray bound(100 * 1024, 'x');
    QTest::newRow("small file") << u"file"_s << int(FileRead::Read) << QByteArray("text\r\n") << false;
    QTest::newRow("empty file") << u"empty"_s << int(FileRead::Read) << QByteArray() << false;
    QTest::newRow("file of the bound") << u"bound"_s << int(FileRead::Read) << bound << false;
    QTest::newRow("file past the bound") << u"longer"_s << int(FileRead::Read) << bound << true;
    // The sparse file is all holes, which read as zero bytes, so the expected result is the bound
    // of NUL bytes with cut true.
    QTest::newRow("sparse 1 GB file")
        << u"sparse"_s << int(FileRead::Read) << QByteArray(bound.size(), '\0') << true;
    QTest::newRow("fifo") << u"fifo"_s << int(FileRead::NotRegular) << QByteArray() << false;
    // A link to /dev/zero is refused as NotRegular rather than read as an endless run of zeros.
    QTest::newRow("link to /dev/zero") << u"zero"_s << int(FileRead::NotRegular) << QByteArray() << false;
    QTest::newRow("folder") << u"folder"_s << int(FileRead::NotRegular) << QByteArray() << false;
    QTest::newRow("missing") << u"missing"_s << int(FileRead::Missing) << QByteArray() << false;
}

// What the program reads where it expects a small file: never more than the bound, never a FIFO or a
// device (the FIFO has no writer: an ordinary open would wait for ever).
void TestRegularFile::readsRegularFilesWithinABound() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    QTemporaryDir dir;
    const qint64 bound = 100 * 1024;
    writeBytes(dir.filePath(u"file"_s), "text\r\n");
    writeBytes(dir.filePath(u"empty"_s), {});
    writeBytes(dir.filePath(u"bound"_s), QByteArray(bound, 'x'));
    writeBytes(dir.filePath(u"longer"_s), QByteArray(bound + 1, 'x'));
    QFile sparse(dir.filePath(u"sparse"_s));
    // resize to 1 << 30 = 1073741824 bytes extends the file without writing any data.
    QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(1) << 30));
    sparse.close();
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"fifo"_s)).constData(), 0600), 0);
    QVERIFY(QFile::link(u"/dev/zero"_s, dir.filePath(u"zero"_s)));
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));

    const platform::RegularFileBytes read = platform::readRegularFile(dir.filePath(kind), bound);
    // status is compared as an int because the data column holds FileRead values converted to int.
    QCOMPARE(int(read.status), status);
    QCOMPARE(read.bytes, bytes);
    QCOMPARE(read.cut, cut);
}

void TestRegularFile::replacesTheLinkNotItsTarget_data() {
    QTest::addColumn<bool>("dangling");
    QTest::newRow("link to a file") << false;
    QTest::newRow("dangling link") << true;
}

// The link itself must become a regular file with the new content, while its target keeps its old
// bytes. A dangling link's target must not be created.
void TestRegularFile::replacesTheLinkNotItsTarget() {
    QFETCH(bool, dangling);
    QTemporaryDir dir;
    const QString target = dir.filePath(u"elsewhere.txt"_s);
    const QString link = dir.filePath(u"velmora.ini"_s);
    if (!dangling)
        writeBytes(target, "someone else's file\n");
    QVERIFY(QFile::link(target, link));

    QString error;
    QVERIFY2(platform::replaceFileAtomically(link, "new\r\n", error), qPrintable(error));
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(link), QByteArray("new\r\n"));
    QCOMPARE(QFileInfo::exists(target), !dangling);
    if (!dangling)
        QCOMPARE(readBytes(target), QByteArray("someone else's file\n"));
    // Nothing else is left in the folder: no temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), dangling ? 1 : 2);
}

void TestRegularFile::keepsPermissionsOfTheFileItReplaces() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"velmora.ini"_s);
    writeBytes(path, "old\r\n");
    // Owner read and write plus group read, that is mode 0640.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QString error;
    QVERIFY(platform::replaceFileAtomically(path, "new\r\n", error));
    // The mask keeps only the read and write bits, so other bits such as execute cannot affect the
    // comparison.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
    // A folder cannot be replaced: an error, and the folder stays.
    QVERIFY(QDir(dir.path()).mkdir(u"taken"_s));
    // Replacing a folder must fail and fill in error.
    QVERIFY(!platform::replaceFileAtomically(dir.filePath(u"taken"_s), "x", error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath(u"taken"_s)).isDir());
}

QTEST_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
