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
    void replacesTheLinkNotItsTarget_data();
    void replacesTheLinkNotItsTarget();
    void keepsPermissionsOfTheFileItReplaces();
};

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
    QFile::link(file, dir.filePath(u"link-file"_s));
    QFile::link(fifo, dir.filePath(u"link-fifo"_s));
    QFile::link(dir.filePath(u"nowhere"_s), dir.filePath(u"dangling"_s));
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    const QString path = kind == u"device"_s ? u"/dev/zero"_s : dir.filePath(kind);

    // A FIFO without a writer would block an ordinary open for ever; this returns at once.
    QFile handle;
    QCOMPARE(platform::openRegularFile(handle, path), opens);
    QCOMPARE(handle.isOpen(), opens);
    QCOMPARE(platform::isRegularFile(path), opens);
    if (opens)
        QCOMPARE(handle.readAll(), QByteArray("text\r\n"));
}

void TestRegularFile::replacesTheLinkNotItsTarget_data() {
    QTest::addColumn<bool>("dangling");
    QTest::newRow("link to a file") << false;
    QTest::newRow("dangling link") << true;
}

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
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QString error;
    QVERIFY(platform::replaceFileAtomically(path, "new\r\n", error));
    QCOMPARE(QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
    // A folder cannot be replaced: an error, and the folder stays.
    QVERIFY(QDir(dir.path()).mkdir(u"taken"_s));
    QVERIFY(!platform::replaceFileAtomically(dir.filePath(u"taken"_s), "x", error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath(u"taken"_s)).isDir());
}

QTEST_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
