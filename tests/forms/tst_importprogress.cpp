// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Engine.h"
#include "db/jet/JetSettings.h"
#include "forms/progress/ImportProgress.h"
#include "support/Collection.h"
#include "support/PlatformSeams.h"
#include "support/Widgets.h"

#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The small window shown while an original Jet file is imported.
class TestImportProgress : public QObject {
    Q_OBJECT
private slots:
    void showsOnlyWhenTheImportTakesLong();
    void slowImportShowsTheWindow();
};

void TestImportProgress::showsOnlyWhenTheImportTakesLong() {
    forms::ImportProgress w;
    w.waiting(u"a.mdb"_s, 100);
    QVERIFY(!w.isVisible());
    w.waiting(u"a.mdb"_s, forms::ImportProgress::kShowAfterMs);
    QVERIFY(w.isVisible());
    QCOMPARE(child<QLabel>(w, "lblWait")->text(), u"Διαβάζεται η βάση δεδομένων. Παρακαλώ περιμένετε…"_s);
    w.ended();
    QVERIFY(!w.isVisible());
}

namespace {

// The window as the import drives it, with what it showed.
class Watched : public db::jet::ImportWaiting {
public:
    void waiting(const QString& source, int elapsedMs) override {
        window.waiting(source, elapsedMs);
        shown = shown || window.isVisible();
    }
    void ended() override {
        window.ended();
        hiddenAtEnd = !window.isVisible();
    }
    forms::ImportProgress window;
    bool shown = false, hiddenAtEnd = false;
};

} // namespace

// A real import by the built tool, held back a second before it starts: the window is shown while it
// runs and gone when it has ended.
void TestImportProgress::slowImportShowsTheWindow() {
    PlatformSeams seams;
    QTemporaryDir dir;
    const QString program = dir.filePath(u"slow-importer"_s);
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nsleep 1\nexec '" VELMORA_BIN_DIR "/velmora-admin' \"$@\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString source = dir.filePath(u"sample.mdb"_s);
    QVERIFY(QFile::copy(jetFixture(u"jet3-sample.mdb"_s), source));

    Watched watched;
    db::jet::setImporterProgram(program);
    db::jet::importWaiting.install(&watched);
    auto restore = qScopeGuard([] {
        db::jet::importWaiting.install(nullptr);
        db::jet::setImporterProgram(QString());
    });
    auto database = db::Database::Open(source);
    QCOMPARE(database->OpenRecordset(u"SELECT count(*) FROM Table1"_s)->Field(0).toInt(), 2);
    QVERIFY(watched.shown);
    QVERIFY(watched.hiddenAtEnd);
}

QTEST_MAIN(TestImportProgress)
#include "tst_importprogress.moc"
