// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/PasswordVerifier.h"
#include "app/genRoutines.h"
#include "support/Files.h"
#include "support/MemoryBound.h"
#include "support/TestSeams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// The four variables before a read, so that a test sees which ones the file replaced.
void presetVariables() {
    auto& s = app::appState();
    s.gDBPath = u"old-db"_s;
    s.gIniUser = u"old-user"_s;
    s.gIniPassword = u"old-pass"_s;
    s.gDBType = u"old-type"_s;
}
} // namespace

// These tests cover genRoutines' four-line configuration file: database path, user, password or
// its verifier, and type. They check how lines are split, trimmed and capped, and how the file is
// replaced. Each test writes its files in the folder of a fresh TestSeams.
class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void readIniFile_data();
    void readIniFile();
    void readIniFileWithoutFile();
    void countIniLines_data();
    void countIniLines();
    void iniFilePresent_data();
    void iniFilePresent();
    void oversizedFilesRead();
    void writeIniFileWritesFourLinesWithVerifier();
    void writeIniFileReplacesAtomically();
    void writeIniFileFailsInUnwritableFolder();
    void writeIniFileNeverWritesThroughALink_data();
    void writeIniFileNeverWritesThroughALink();
    void writeDefaultIniFile();
    void trimBlanksOnlySpaces();
};

// In each row, a CR, an LF or a CR LF ends a line. Only spaces are trimmed from the variables,
// while the returned value is the last line read exactly as it stands. A variable whose line is
// missing keeps its old value.
void TestConfig::readIniFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("db");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("result");

    const QString oldDb = u"old-db"_s, oldUser = u"old-user"_s, oldPass = u"old-pass"_s,
                  oldType = u"old-type"_s;
    QTest::newRow("complete, CR LF") << QByteArray("C:\\q.xcm\r\nZOLT\r\nMOXA\r\nMDB\r\n") << u"C:\\q.xcm"_s
                                     << u"ZOLT"_s << u"MOXA"_s << u"MDB"_s << u"MDB"_s;
    QTest::newRow("lone CR") << QByteArray("a\rb\rc\rd\r") << u"a"_s << u"b"_s << u"c"_s << u"d"_s << u"d"_s;
    QTest::newRow("lone LF") << QByteArray("a\nb\nc\nd\n") << u"a"_s << u"b"_s << u"c"_s << u"d"_s << u"d"_s;
    QTest::newRow("mixed ends, no last terminator")
        << QByteArray("a\r\nb\rc\nd") << u"a"_s << u"b"_s << u"c"_s << u"d"_s << u"d"_s;
    QTest::newRow("CR then CR LF is an empty line")
        << QByteArray("a\r\r\nc\r\nd\r\n") << u"a"_s << u""_s << u"c"_s << u"d"_s << u"d"_s;
    QTest::newRow("blanks trimmed, tabs kept, result untrimmed")
        << QByteArray("  p  \r\n u \r\n\tx\t\r\n MDB \r\n") << u"p"_s << u"u"_s << u"\tx\t"_s << u"MDB"_s
        << u" MDB "_s;
    QTest::newRow("empty fourth line")
        << QByteArray("p\r\nu\r\nx\r\n\r\n") << u"p"_s << u"u"_s << u"x"_s << u""_s << u""_s;
    QTest::newRow("lines past the fourth not read, the fourth returned")
        << QByteArray("p\r\nu\r\nx\r\nMDB\r\nfive\r\n six \r\n") << u"p"_s << u"u"_s << u"x"_s << u"MDB"_s
        << u"MDB"_s;
    QTest::newRow("two lines set two variables")
        << QByteArray("p\r\n u\r\n") << u"p"_s << u"u"_s << oldPass << oldType << u" u"_s;
    QTest::newRow("empty file") << QByteArray() << oldDb << oldUser << oldPass << oldType << u""_s;
    // An empty first line still sets gDBPath to empty text, while the variables of the missing
    // lines stay as they were.
    QTest::newRow("one empty line") << QByteArray("\r\n") << u""_s << oldUser << oldPass << oldType << u""_s;
    QTest::newRow("UTF-8 Greek") << QByteArray("Ε:\\Ανέκδοτα.xcm\r\nΖολτ\r\nπ\r\nMDB\r\n")
                                 << u"Ε:\\Ανέκδοτα.xcm"_s << u"Ζολτ"_s << u"π"_s << u"MDB"_s << u"MDB"_s;
    // Written on the original platform: Greek in Windows-1253, one line at a time.
    QTest::newRow("Windows-1253 lines")
        << QByteArray("C:\\\xC1\xED\xDD\xEA\xE4\xEF\xF4\xE1.xcm\r\n\xC6\xEF\xEB\xF4\r\nMOXA\r\nMDB\r\n")
        << u"C:\\Ανέκδοτα.xcm"_s << u"Ζολτ"_s << u"MOXA"_s << u"MDB"_s << u"MDB"_s;
    QTest::newRow("UTF-8 and Windows-1253 mixed by line")
        << QByteArray("Ζ\r\n\xC6\r\n") << u"Ζ"_s << u"Ζ"_s << oldPass << oldType << u"Ζ"_s;
}

// gIniPath is written with a backslash, while the file is made at the slash path. The routines
// must find the file from the backslash form.
void TestConfig::readIniFile() {
    QFETCH(QByteArray, bytes);
    TestSeams seams;
    auto& s = app::appState();
    s.gIniPath = seams.dir() + u"\\velmora.ini"_s;
    writeBytes(seams.dir() + u"/velmora.ini"_s, bytes);
    presetVariables();
    const QString result = genRoutines::ReadIniFile();
    QTEST(s.gDBPath, "db");
    QTEST(s.gIniUser, "user");
    QTEST(s.gIniPassword, "password");
    QTEST(s.gDBType, "type");
    QTEST(result, "result");
    // A regular file that exists counts as True16, whatever its content.
    QCOMPARE(genRoutines::CountIniLines(s.gIniPath), True16);
    // Reading never rewrites the file.
    QCOMPARE(readBytes(seams.dir() + u"/velmora.ini"_s), bytes);
}

// With no file, ReadIniFile returns empty text and changes none of the variables.
void TestConfig::readIniFileWithoutFile() {
    TestSeams seams;
    app::appState().gIniPath = seams.dir() + u"\\velmora.ini"_s;
    presetVariables();
    QCOMPARE(genRoutines::ReadIniFile(), QString());
    QCOMPARE(app::appState().gDBPath, u"old-db"_s);
    QCOMPARE(app::appState().gDBType, u"old-type"_s);
}

// 40,000 lines is more than 32,767, the most a signed 16-bit counter holds, and such a file still
// counts as True16. A name in other letter case is found. A folder or a pipe under that name is
// not a configuration file.
void TestConfig::countIniLines_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint16>("expected");
    QTest::newRow("missing") << u"missing"_s << False16;
    QTest::newRow("empty") << u"empty"_s << True16;
    QTest::newRow("folder of that name") << u"folder"_s << False16;
    QTest::newRow("name in other case") << u"othercase"_s << True16;
    QTest::newRow("more lines than a 16-bit counter") << u"long"_s << True16;
    QTest::newRow("fifo of that name, never waited on") << u"fifo"_s << False16;
    QTest::newRow("link to a file") << u"link"_s << True16;
}

// Each kind puts something in place under the name (or nothing, for missing), then the file is
// asked for by its backslash path.
void TestConfig::countIniLines() {
    QFETCH(QString, kind);
    TestSeams seams;
    const QString file = seams.dir() + u"/velmora.ini"_s;
    if (kind == u"empty"_s)
        writeBytes(file, {});
    else if (kind == u"folder"_s)
        QVERIFY(QDir(seams.dir()).mkdir(u"velmora.ini"_s));
    else if (kind == u"othercase"_s)
        writeBytes(seams.dir() + u"/VELMORA.INI"_s, "x\r\n");
    else if (kind == u"long"_s)
        writeBytes(file, QByteArray("line\r\n").repeated(40000));
    else if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else if (kind == u"link"_s) {
        writeBytes(seams.dir() + u"/real.ini"_s, "x\r\n");
        QVERIFY(QFile::link(seams.dir() + u"/real.ini"_s, file));
    }
    QTEST(genRoutines::CountIniLines(seams.dir() + u"\\velmora.ini"_s), "expected");
}

// Unlike CountIniLines, iniFilePresent is true for anything at that name: a folder, a link to
// nowhere, or a file that cannot be read. It is false only when nothing is there or the folder
// above does not exist as a folder.
void TestConfig::iniFilePresent_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << u"missing"_s << false;
    QTest::newRow("program folder missing") << u"nofolder"_s << false;
    QTest::newRow("program folder is a file") << u"filefolder"_s << false;
    QTest::newRow("empty file") << u"empty"_s << true;
    QTest::newRow("folder of that name") << u"folder"_s << true;
    QTest::newRow("link to nowhere") << u"dangling"_s << true;
    QTest::newRow("no permissions") << u"mode000"_s << true;
}

void TestConfig::iniFilePresent() {
    QFETCH(QString, kind);
    TestSeams seams;
    QString path = seams.dir() + u"\\velmora.ini"_s;
    const QString file = seams.dir() + u"/velmora.ini"_s;
    if (kind == u"nofolder"_s)
        path = seams.dir() + u"\\gone\\velmora.ini"_s;
    if (kind == u"filefolder"_s) {
        writeBytes(seams.dir() + u"/prog"_s, "a file");
        // The path goes through a plain file as if it were a folder.
        path = seams.dir() + u"/prog\\velmora.ini"_s;
    }
    if (kind == u"empty"_s || kind == u"mode000"_s)
        writeBytes(file, {});
    if (kind == u"mode000"_s)
        QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkdir(file));
    if (kind == u"dangling"_s)
        QVERIFY(QFile::link(seams.dir() + u"/nowhere"_s, file));
    QTEST(genRoutines::iniFilePresent(path), "present");
}

// Reading keeps at most 16 KiB of each line and looks at no more than the first 64 KiB of the
// file. The file is never rewritten.
void TestConfig::oversizedFilesRead() {
    TestSeams seams;
    auto& s = app::appState();
    s.gIniPath = seams.dir() + u"\\velmora.ini"_s;
    const QString file = seams.dir() + u"/velmora.ini"_s;

    // One line of 1 MB: line 1 keeps its first 16 KiB, and the file stays as it was.
    const QByteArray megaLine(1024 * 1024, 'x');
    writeBytes(file, megaLine);
    QCOMPARE(genRoutines::CountIniLines(s.gIniPath), True16);
    QCOMPARE(genRoutines::ReadIniFile().size(), 16384);
    QCOMPARE(s.gDBPath, QString(16384, u'x'));
    QCOMPARE(readBytes(file), megaLine);

    // Long lines: each keeps its first 16 KiB, and nothing past the first 64 KiB of the file is read.
    writeBytes(file, QByteArray(40000, 'a') + "\r\n" + QByteArray(40000, 'b') + "\r\nc\r\nd\r\ne\r\n");
    presetVariables();
    QCOMPARE(genRoutines::ReadIniFile(), QString(16384, u'b'));
    QCOMPARE(s.gDBPath, QString(16384, u'a'));
    QCOMPARE(s.gIniUser, QString(16384, u'b'));
    QCOMPARE(s.gIniPassword, u"old-pass"_s); // past the bytes read
    QCOMPARE(s.gDBType, u"old-type"_s);

    // 1 GB without a line end (sparse), read with the address space bounded far below it.
    {
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Resizing makes a sparse file of 1 GiB with no line end. Reading it whole would pass the
        // address-space bound set below.
        QVERIFY(huge.resize(qint64(1) << 30));
    }
    presetVariables();
    memoryBound::limitAddressSpace();
    QCOMPARE(genRoutines::CountIniLines(s.gIniPath), True16);
    QCOMPARE(genRoutines::ReadIniFile().size(), 16384);
    QCOMPARE(s.gIniUser, u"old-user"_s);
    QCOMPARE(QFileInfo(file).size(), qint64(1) << 30);

    // Binary bytes, NULs and stray terminators included.
    QByteArray binary;
    // 7919 is odd, so each run of 256 bytes holds every byte value once, NUL, CR and LF among
    // them.
    for (int i = 0; i < 64 * 1024; ++i)
        binary.append(char((i * 7919) % 256));
    writeBytes(file, binary);
    presetVariables();
    QCOMPARE(genRoutines::CountIniLines(s.gIniPath), True16);
    genRoutines::ReadIniFile();
    QVERIFY(s.gDBPath != u"old-db"_s);
    QCOMPARE(readBytes(file), binary);
}

void TestConfig::writeIniFileWritesFourLinesWithVerifier() {
    TestSeams seams;
    app::appState().gIniPath = seams.dir() + u"\\velmora.ini"_s;
    genRoutines::WriteIniFile(u"Ε:\\Ανέκδοτα.xcm"_s, u"Ζολτ"_s, u"μυστικό"_s, u"MDB"_s);
    const QByteArray bytes = readBytes(seams.dir() + u"/velmora.ini"_s);
    const QList<QByteArray> lines = bytes.split('\n');
    // Splitting four CR LF lines at LF leaves five parts, the last one empty.
    QCOMPARE(lines.size(), 5); // four lines and nothing after the last CR LF
    QVERIFY(lines.last().isEmpty());
    for (int i = 0; i < 4; ++i)
        QVERIFY2(lines[i].endsWith('\r'), "every line ends in CR LF");
    QCOMPARE(lines[0], QByteArray("Ε:\\Ανέκδοτα.xcm\r"));
    QCOMPARE(lines[1], QByteArray("Ζολτ\r"));
    QCOMPARE(lines[3], QByteArray("MDB\r"));
    const QString line3 = QString::fromUtf8(lines[2].chopped(1));
    QVERIFY(!bytes.contains("μυστικό"));
    QVERIFY(PasswordVerifier::isVerifier(line3));
    QVERIFY(PasswordVerifier::matches(line3, u"μυστικό"_s));

    // And it reads back: the verifier is what the remembered login checks.
    QCOMPARE(genRoutines::ReadIniFile(), u"MDB"_s);
    QCOMPARE(app::appState().gIniUser, u"Ζολτ"_s);
    QVERIFY(PasswordVerifier::matches(app::appState().gIniPassword, u"μυστικό"_s));
    // A password that differs only in the case of one letter does not match.
    QVERIFY(!PasswordVerifier::matches(app::appState().gIniPassword, u"Μυστικό"_s));
}

// The file of 100 lines becomes exactly four. The hidden-files listing shows that no temporary or
// backup file is left beside it.
void TestConfig::writeIniFileReplacesAtomically() {
    TestSeams seams;
    app::appState().gIniPath = seams.dir() + u"\\velmora.ini"_s;
    writeBytes(seams.dir() + u"/velmora.ini"_s, QByteArray("old\r\n").repeated(100));
    genRoutines::WriteIniFile(u"p"_s, u"u"_s, u"x"_s, u"MDB"_s);
    QCOMPARE(readBytes(seams.dir() + u"/velmora.ini"_s).count('\n'), 4);
    // Only the file itself: no temporary file is left beside it.
    QCOMPARE(QDir(seams.dir()).entryList(QDir::Files | QDir::Hidden), QStringList{u"velmora.ini"_s});
}

// WriteDefaultIniFile and WriteIniFile both throw IniFileError when the file cannot be written. In
// the read-only case the existing file keeps its bytes.
void TestConfig::writeIniFileFailsInUnwritableFolder() {
    TestSeams seams;
    // A program "folder" that is a file cannot take the configuration file, whoever runs the test.
    writeBytes(seams.dir() + u"/prog"_s, "not a folder");
    app::appState().gIniPath = seams.dir() + u"/prog\\velmora.ini"_s;
    QVERIFY_THROWS_EXCEPTION(genRoutines::IniFileError, genRoutines::WriteDefaultIniFile());

    // Root can write into a read-only folder, so the second half of this test runs only for other
    // users.
    if (geteuid() == 0)
        QSKIP("a read-only folder does not stop root; the folder-that-is-a-file case above ran");
    const QString ro = seams.dir() + u"/ro"_s;
    QVERIFY(QDir().mkdir(ro));
    writeBytes(ro + u"/velmora.ini"_s, "kept\r\n");
    QVERIFY(QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner));
    app::appState().gIniPath = ro + u"\\velmora.ini"_s;
    QVERIFY_THROWS_EXCEPTION(genRoutines::IniFileError,
                             genRoutines::WriteIniFile(u"a"_s, u"b"_s, u"c"_s, u"d"_s));
    // Write permission is given back before the kept file is compared.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(readBytes(ro + u"/velmora.ini"_s), QByteArray("kept\r\n"));
}

void TestConfig::writeIniFileNeverWritesThroughALink_data() {
    QTest::addColumn<bool>("dangling");
    QTest::newRow("link to another file") << false;
    QTest::newRow("dangling link") << true;
}

// A symbolic link at the configuration path is replaced by a regular file. The file the link
// pointed at keeps its bytes, and a dangling target is never created.
void TestConfig::writeIniFileNeverWritesThroughALink() {
    QFETCH(bool, dangling);
    TestSeams seams;
    const QString other = seams.dir() + u"/other/notes.txt"_s;
    QVERIFY(QDir().mkpath(seams.dir() + u"/other"_s));
    if (!dangling)
        writeBytes(other, "not the configuration\n");
    const QString ini = seams.dir() + u"/velmora.ini"_s;
    QVERIFY(QFile::link(other, ini));
    app::appState().gIniPath = seams.dir() + u"\\velmora.ini"_s;
    genRoutines::WriteIniFile(u"p"_s, u"u"_s, u"x"_s, u"MDB"_s);
    // The link itself became the configuration; what it pointed at is as it was, or still absent.
    QVERIFY(!QFileInfo(ini).isSymLink());
    QCOMPARE(readBytes(ini).count('\n'), 4);
    QCOMPARE(QFileInfo::exists(other), !dangling);
    if (!dangling)
        QCOMPARE(readBytes(other), QByteArray("not the configuration\n"));
}

void TestConfig::writeDefaultIniFile() {
    TestSeams seams;
    auto& s = app::appState();
    s.gIniPath = seams.dir() + u"\\velmora.ini"_s;
    s.gDBPath = seams.dir() + u"\\qvvvbts.xcm"_s;
    genRoutines::WriteDefaultIniFile();
    const QList<QByteArray> lines = readBytes(seams.dir() + u"/velmora.ini"_s).split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(QString::fromUtf8(lines[0]), s.gDBPath + u"\r"_s);
    QCOMPARE(lines[1], QByteArray("ZOLT\r"));
    QVERIFY(PasswordVerifier::matches(QString::fromUtf8(lines[2].chopped(1)), u"MOXA"_s));
    QVERIFY(lines[2] != QByteArray("MOXA\r"));
    QCOMPARE(lines[3], QByteArray("MDB\r"));
}

// Only spaces are removed. A tab at either end stops the trimming, and text made only of spaces
// becomes empty.
void TestConfig::trimBlanksOnlySpaces() {
    QCOMPARE(genRoutines::TrimBlanks(u"  a b  "_s), u"a b"_s);
    QCOMPARE(genRoutines::TrimBlanks(u"\t a \t"_s), u"\t a \t"_s);
    QCOMPARE(genRoutines::TrimBlanks(u"    "_s), u""_s);
}

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
