// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JetFixtures.h"
#include "db/Engine.h"
#include "db/jet/JetSettings.h"
#include "support/Collection.h"
#include "support/Files.h"
#include "support/PlatformSeams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

// Damaged, cut-short and foreign files: each is an engine error, and the test process keeps running.
class TestJetHostile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void damagedFileIsAnError_data();
    void damagedFileIsAnError();
    void missingImporterIsAnError();
    void misbehavingChildIsAnError_data();
    void misbehavingChildIsAnError();
    void damagedMemoChainIsAnError_data();
    void damagedMemoChainIsAnError();
    void killedImportLeavesNoWorkerAndNoFile();

private:
    QTemporaryDir m_dir;
};

void TestJetHostile::initTestCase() {
    jetfixtures::useBuiltImporter();
}

void TestJetHostile::damagedFileIsAnError_data() {
    QTest::addColumn<QString>("fixture"); // a file under the fixtures, or "" for bytes made here
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("number");

    for (const QString& name : QDir(jetFixtureDir() + u"/hostile"_s).entryList({u"*.mdb"_s}, QDir::Files))
        QTest::addRow("hostile %s", qPrintable(name))
            << u"hostile/"_s + name << QByteArray() << db::errc::CannotOpen;

    // Cut short anywhere, on a page boundary or not.
    const QByteArray jet3 = readBytes(jetFixture(u"original-disc-1253.mdb"_s));
    const QByteArray jet4 = readBytes(jetFixture(u"jet4-sample.mdb"_s));
    for (qsizetype size : {qsizetype(10), qsizetype(2048), qsizetype(3 * 2048), qsizetype(100'000),
                           qsizetype(50 * 2048), qsizetype(120 * 2048), jet3.size() - 2048, jet3.size() - 1})
        QTest::addRow("Jet 3 cut at %lld", qlonglong(size)) << QString() << jet3.left(size) << -1;
    for (qsizetype size :
         {qsizetype(4096), qsizetype(10 * 4096), qsizetype(400 * 4096), qsizetype(600 * 4096)})
        QTest::addRow("Jet 4 cut at %lld", qlonglong(size)) << QString() << jet4.left(size) << -1;

    QTest::newRow("zero bytes") << QString() << QByteArray() << -1;
    QRandomGenerator random(20240611);
    QByteArray noise(64 * 2048, '\0');
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QTest::newRow("random bytes") << QString() << noise << -1;
    // Random pages behind a genuine first page: the library itself has to cope.
    QTest::newRow("Jet header, random pages") << QString() << jet3.left(2048) + noise << -1;
    QByteArray version = jet3;
    version[0x14] = 5;
    QTest::newRow("later version") << QString() << version << db::errc::UnrecognizedFormat;
}

void TestJetHostile::damagedFileIsAnError() {
    PlatformSeams seams;
    QFETCH(QString, fixture);
    QFETCH(QByteArray, bytes);
    QFETCH(int, number);

    QString path = jetFixture(fixture);
    if (fixture.isEmpty()) {
        path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u".mdb"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    try {
        auto database = db::Database::Open(path);
        auto rs = database->OpenRecordset(u"SELECT count(*) FROM tblMain"_s);
        QFAIL(qPrintable(u"opened as a database with %1 jokes"_s.arg(db::AsText(rs->Field(0)))));
    } catch (const db::EngineError& error) {
        QVERIFY2(!error.description().isEmpty(), "an error without a description");
        if (number != -1)
            QCOMPARE(error.number(), number);
        else // the file itself refused, not a statement on a file that was let through
            QVERIFY2(error.number() == db::errc::CannotOpen || error.number() == db::errc::UnrecognizedFormat,
                     qPrintable(error.description()));
        qInfo("%d %s", error.number(), qPrintable(error.description()));
    }
}

void TestJetHostile::missingImporterIsAnError() {
    PlatformSeams seams;
    db::jet::setImporterProgram(m_dir.filePath(u"no-such-program"_s));
    const Collection jet = Collection::jet(u"jet3-sample.mdb"_s, u"fresh.mdb"_s);
    QVERIFY_THROWS_EXCEPTION(db::EngineError, db::Database::Open(jet.path()));
    jetfixtures::useBuiltImporter();
}

void TestJetHostile::misbehavingChildIsAnError_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("hangs") << QByteArray("exec sleep 600\n");
    QTest::newRow("spins") << QByteArray("while :; do :; done\n");
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n");
    QTest::newRow("says nothing") << QByteArray("exit 0\n");
    QTest::newRow("claims rows it did not write") << QByteArray("printf 'table\\t5\\tTable1\\ndone\\n'\n");
    QTest::newRow("grows past the memory limit")
        << QByteArray("exec /usr/bin/python3 -c 'x = bytearray(3 * 1024 ** 3); print(\"done\")'\n");
}

void TestJetHostile::misbehavingChildIsAnError() {
    QFETCH(QByteArray, script);
    if (QByteArray(QTest::currentDataTag()).contains("memory") && db::jet::kSanitizedBuild)
        QSKIP(
            "A sanitizer build limits the child's memory through its own allocator, not the address space.");
    PlatformSeams seams;
    QTemporaryDir dir;
    const QString program = dir.filePath(u"importer"_s);
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script);
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString path = dir.filePath(u"good.mdb"_s);
    QVERIFY(QFile::copy(jetFixture(u"jet3-sample.mdb"_s), path));

    db::jet::setImporterProgram(program);
    auto restore = qScopeGuard([] { jetfixtures::useBuiltImporter(); });
    try {
        db::Database::Open(path);
        QFAIL("a file no child imported was opened");
    } catch (const db::EngineError& error) {
        QCOMPARE(error.number(), db::errc::CannotOpen);
        qInfo("%s", qPrintable(error.description()));
    }
    // Nothing half-made is left for the next opening to take.
    QVERIFY(QDir(db::jet::cacheDir()).entryList({u"*.import-*"_s}, QDir::Files).isEmpty());
}

// The multi-page memo of memo-jet3.mdb with its chain of pages ended after the third of six (the
// library reads the half it can reach and says nothing), or with the third pointing at itself (the
// library reads it again and again up to the declared length).
static QByteArray memoChainDamaged(bool loop) {
    QByteArray bytes = readBytes(jetFixture(u"memo-jet3.mdb"_s));
    QFile expected(jetFixture(u"memo-jet3.expected"_s));
    if (!expected.open(QIODevice::ReadOnly))
        return {};
    const QString multi = QString::fromUtf8(expected.readAll()).section(u'\n', 1, 1);
    constexpr qsizetype kPage = 2048;
    // The row's long-value field: the declared length (no flags: a chain of pages), then where the
    // first page's row is.
    char length[4];
    qToLittleEndian(quint32(multi.size()), length); // one byte a character in Windows-1253
    const qsizetype field = bytes.indexOf(QByteArrayView(length, 4));
    if (field < 0)
        return {};
    quint32 pageRow = qFromLittleEndian<quint32>(bytes.constData() + field + 4);
    for (int page = 1; page <= 3 && pageRow != 0; ++page) {
        const qsizetype base = qsizetype(pageRow >> 8) * kPage;
        const qsizetype offsetAt = base + 10 + 2 * qsizetype(pageRow & 0xff);
        const qsizetype row = base + (qFromLittleEndian<quint16>(bytes.constData() + offsetAt) & 0x1fff);
        if (page == 3) {
            qToLittleEndian(loop ? pageRow : quint32(0), bytes.data() + row); // itself, or no next page
            return bytes;
        }
        pageRow = qFromLittleEndian<quint32>(bytes.constData() + row);
    }
    return {};
}

void TestJetHostile::damagedMemoChainIsAnError_data() {
    QTest::addColumn<bool>("loop");
    QTest::newRow("cut short after the third page") << false;
    QTest::newRow("third page points at itself") << true;
}

void TestJetHostile::damagedMemoChainIsAnError() {
    QFETCH(bool, loop);
    PlatformSeams seams;
    const QByteArray bytes = memoChainDamaged(loop);
    QVERIFY2(!bytes.isEmpty(), "the fixture's memo chain was not found");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"cut-memo.mdb"_s);
    writeBytes(path, bytes);
    try {
        db::Database::Open(path);
        QFAIL("a memo cut short was imported");
    } catch (const db::EngineError& error) {
        QCOMPARE(error.number(), db::errc::CannotOpen);
        QVERIFY2(error.description().contains(u"memo"_s), qPrintable(error.description()));
    }
    // velmora-admin fails the whole import and leaves no collection behind.
    QProcess admin;
    const QString target = dir.filePath(u"out.xcm"_s);
    admin.start(QStringLiteral(VELMORA_BIN_DIR "/velmora-admin"), {u"import-jet"_s, path, target});
    QVERIFY(admin.waitForFinished(60000));
    QCOMPARE(admin.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"cut-memo.mdb"_s});
}

namespace {

// True once the process is gone (or only a zombie waiting for a parent that does not reap).
bool ended(qint64 pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

} // namespace

void TestJetHostile::killedImportLeavesNoWorkerAndNoFile() {
    // The tool runs its worker from the folder it lives in: a copy of it beside a stand-in worker
    // that says who it is and what processor time it may use, then waits.
    QTemporaryDir dir;
    const QString tool = dir.filePath(u"admin-copy"_s);
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_BIN_DIR "/velmora-admin"), tool));
    const QString worker = dir.filePath(u"velmora-admin"_s);
    const QString said = dir.filePath(u"worker.txt"_s);
    auto writeWorker = [&](const QByteArray& body) {
        QFile file(worker);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + body);
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    };
    writeWorker("echo \"$$ $(ulimit -t)\" > '" + QFile::encodeName(said) + "'\nexec sleep 600\n");
    const QString source = dir.filePath(u"source.mdb"_s);
    QVERIFY(QFile::copy(jetFixture(u"jet3-sample.mdb"_s), source));
    const QString target = dir.filePath(u"out.xcm"_s);

    QProcess admin;
    admin.start(tool, {u"import-jet"_s, source, target});
    QVERIFY(admin.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(said).size() > 0, 30000);
    QFile report(said);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QList<QByteArray> words = report.readAll().trimmed().split(' ');
    QCOMPARE(words.size(), 2);
    const qint64 workerPid = words[0].toLongLong();
    QVERIFY(words[1] != "unlimited"); // a processor-time limit besides the memory limit

    admin.kill(); // SIGKILL: the tool gets no chance to clean up
    QVERIFY(admin.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(ended(workerPid), 10000);
    QCOMPARE(QDir(dir.path()).entryList({u"out.xcm.import-*"_s}, QDir::Files | QDir::Hidden).size(), 1);

    // The next import of that target, whatever its outcome, takes the leftover away.
    writeWorker("exit 3\n");
    admin.start(tool, {u"import-jet"_s, source, target});
    QVERIFY(admin.waitForFinished(60000));
    QCOMPARE(admin.exitCode(), 1);
    QVERIFY(QDir(dir.path()).entryList({u"out.xcm*"_s}, QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(TestJetHostile)
#include "tst_jethostile.moc"
