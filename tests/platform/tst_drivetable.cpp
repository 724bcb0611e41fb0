#include "platform/DriveTable.h"
#include "support/TestSeams.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestDriveTable : public QObject {
    Q_OBJECT
private slots:
    void pinnedFolderServesLetter();
    void namesMatchWithoutCase();
    void unknownDriveGivesEmptyPath();
};

static void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void TestDriveTable::pinnedFolderServesLetter() {
    QTemporaryDir program;
    QTemporaryDir disc;
    QVERIFY(QDir().mkpath(program.path() + u"/drives"_s));
    QVERIFY(QFile::link(disc.path(), program.path() + u"/drives/e"_s));
    platform::SystemDriveTable table(program.path());
    QCOMPARE(QFileInfo(table.driveRoot(u'E')).canonicalFilePath(), QFileInfo(disc.path()).canonicalFilePath());
    QCOMPARE(QFileInfo(table.driveRoot(u'e')).canonicalFilePath(), QFileInfo(disc.path()).canonicalFilePath());
    QVERIFY(table.driveRoot(u'D').isEmpty());
}

void TestDriveTable::namesMatchWithoutCase() {
    TestSeams seams;
    QTemporaryDir disc;
    touch(disc.path() + u"/WAV/INTRO.WAV"_s);
    touch(seams.dir() + u"/qvvvbts.xcm"_s);
    seams.drives.roots[u'E'] = disc.path();
    QCOMPARE(platform::localPath(u"E:\\wav\\intro.wav"_s), disc.path() + u"/WAV/INTRO.WAV"_s);
    QCOMPARE(platform::localPath(seams.dir() + u"\\Qvvvbts.xcm"_s), seams.dir() + u"/qvvvbts.xcm"_s);
    // A name that exists nowhere keeps its spelling.
    QCOMPARE(platform::localPath(u"e:\\wav\\none.wav"_s), disc.path() + u"/WAV/none.wav"_s);
}

void TestDriveTable::unknownDriveGivesEmptyPath() {
    TestSeams seams;
    QVERIFY(platform::localPath(u"Q:\\xZOLTx.xyz"_s).isEmpty());
}

QTEST_MAIN(TestDriveTable)
#include "tst_drivetable.moc"
