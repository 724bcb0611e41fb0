#include "JetFixtures.h"

#include "db/Engine.h"
#include "db/jet/JetSettings.h"
#include "support/PlatformSeams.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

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

private:
    QTemporaryDir m_dir;
};

namespace {

QByteArray fixtureBytes(const QString& name) {
    QFile file(jetfixtures::file(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestJetHostile::initTestCase() {
    jetfixtures::useBuiltImporter();
}

void TestJetHostile::damagedFileIsAnError_data() {
    QTest::addColumn<QString>("fixture"); // a file under the fixtures, or "" for bytes made here
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("number");

    if (!jetfixtures::present()) {
        QTest::newRow("no fixtures") << QString() << QByteArray() << 0;
        return;
    }
    for (const QString& name : QDir(jetfixtures::dir() + u"/hostile"_s).entryList({u"*.mdb"_s}, QDir::Files))
        QTest::addRow("hostile %s", qPrintable(name))
            << u"hostile/"_s + name << QByteArray() << db::errc::CannotOpen;

    // Cut short anywhere, on a page boundary or not.
    const QByteArray jet3 = fixtureBytes(u"original-disc-1253.mdb"_s);
    const QByteArray jet4 = fixtureBytes(u"jet4-sample.mdb"_s);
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
    REQUIRE_JET_FIXTURES();
    PlatformSeams seams;
    QFETCH(QString, fixture);
    QFETCH(QByteArray, bytes);
    QFETCH(int, number);

    QString path = jetfixtures::file(fixture);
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
    REQUIRE_JET_FIXTURES();
    PlatformSeams seams;
    db::jet::setImporterProgram(m_dir.filePath(u"no-such-program"_s));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"fresh.mdb"_s);
    QVERIFY(QFile::copy(jetfixtures::file(u"jet3-sample.mdb"_s), path));
    QVERIFY_THROWS_EXCEPTION(db::EngineError, db::Database::Open(path));
    jetfixtures::useBuiltImporter();
}

void TestJetHostile::misbehavingChildIsAnError_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("hangs") << QByteArray("exec sleep 600\n");
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n");
    QTest::newRow("says nothing") << QByteArray("exit 0\n");
    QTest::newRow("claims rows it did not write") << QByteArray("printf 'table\\t5\\tTable1\\ndone\\n'\n");
    QTest::newRow("grows past the memory limit")
        << QByteArray("exec /usr/bin/python3 -c 'x = bytearray(3 * 1024 ** 3); print(\"done\")'\n");
}

void TestJetHostile::misbehavingChildIsAnError() {
    REQUIRE_JET_FIXTURES();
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
    QVERIFY(QFile::copy(jetfixtures::file(u"jet3-sample.mdb"_s), path));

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

QTEST_GUILESS_MAIN(TestJetHostile)
#include "tst_jethostile.moc"
