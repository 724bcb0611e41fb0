// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ProgramFolders.h"
#include "support/Files.h"
#include "support/PlatformSeams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks how app::programFolders and app::systemProgramFolders pick the program folder and the
// settings folder, and whether the run counts as portable.
class TestProgramFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void portableOrInstalled_data();
    void portableOrInstalled();
    void installedDataBesideThePrefix();
    void installedDataInTheSystemDataFolders();
};

void TestProgramFolders::initTestCase() {
    // The expected installed folders end in this application name, as in prefix/share/velmora and
    // home-config/velmora.
    QCoreApplication::setApplicationName(u"velmora"_s);
}

// Each row lists files made beside the executable and says whether they make the run portable. The
// collection file counts in any letter case, and so does the configuration file. Another .xcm file
// does not count. A folder that only bears the collection's name does not count either.
void TestProgramFolders::portableOrInstalled_data() {
    QTest::addColumn<QStringList>("besideExecutable");
    QTest::addColumn<bool>("portable");
    QTest::newRow("nothing") << QStringList{} << false;
    QTest::newRow("collection") << QStringList{u"qvvvbts.xcm"_s} << true;
    QTest::newRow("collection named as on a disc") << QStringList{u"QVVVBTS.XCM"_s} << true;
    QTest::newRow("configuration file") << QStringList{u"velmora.ini"_s} << true;
    QTest::newRow("another collection") << QStringList{u"other.xcm"_s} << false;
    QTest::newRow("only a folder of that name") << QStringList{u"qvvvbts.xcm/x"_s} << false;
}

// When the run is portable, both folders are the executable's own folder. Otherwise the data and
// config arguments come back unchanged, and they are compared as given even though no such folders
// exist.
void TestProgramFolders::portableOrInstalled() {
    QFETCH(QStringList, besideExecutable);
    QFETCH(bool, portable);
    PlatformSeams seams;
    const QString bin = seams.dir() + u"/bin"_s;
    QVERIFY(QDir().mkpath(bin));
    for (const QString& name : besideExecutable)
        touch(bin + u'/' + name);
    const app::ProgramFolders folders = app::programFolders(bin, u"/data"_s, u"/config"_s);
    QCOMPARE(folders.portable, portable);
    QCOMPARE(folders.programDir, portable ? bin : u"/data"_s);
    QCOMPARE(folders.settingsDir, portable ? bin : u"/config"_s);
}

// No collection lies beside bin, so the data folder is the one under the prefix's share folder
// where the collection lies. Settings go under XDG_CONFIG_HOME plus the application name.
void TestProgramFolders::installedDataBesideThePrefix() {
    PlatformSeams seams;
    const QString prefix = seams.dir() + u"/prefix"_s;
    QVERIFY(QDir().mkpath(prefix + u"/bin"_s));
    touch(prefix + u"/share/velmora/qvvvbts.xcm"_s);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(seams.dir() + u"/home-config"_s));
    const app::ProgramFolders folders = app::systemProgramFolders(prefix + u"/bin"_s);
    QVERIFY(!folders.portable);
    QCOMPARE(folders.programDir, prefix + u"/share/velmora"_s);
    QCOMPARE(folders.settingsDir, seams.dir() + u"/home-config/velmora"_s);
}

// No collection lies under the prefix, so the collection has to be found through XDG_DATA_DIRS.
// XDG_DATA_HOME points at a folder that was never made, so the user's own data folder cannot match
// first.
void TestProgramFolders::installedDataInTheSystemDataFolders() {
    PlatformSeams seams;
    QVERIFY(QDir().mkpath(seams.dir() + u"/opt/bin"_s));
    touch(seams.dir() + u"/system/velmora/qvvvbts.xcm"_s);
    qputenv("XDG_DATA_HOME", QFile::encodeName(seams.dir() + u"/nowhere"_s));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(seams.dir() + u"/system"_s));
    const app::ProgramFolders folders = app::systemProgramFolders(seams.dir() + u"/opt/bin"_s);
    QVERIFY(!folders.portable);
    QCOMPARE(folders.programDir, seams.dir() + u"/system/velmora"_s);
}

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
