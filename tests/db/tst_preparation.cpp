// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The collection made ready on a worker: listings asked for meanwhile get what they get afterwards,
// a file replaced meanwhile is read again, and a damaged file is still an error of the listing.
// Reads are slowed down (as from a slow disc) so that each listing is asked while the worker runs.
#include "db/Engine.h"
#include "db/Preparation.h"
#include "support/Collection.h"
#include "support/PlatformSeams.h"
#include "support/SlowReads.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

std::vector<Joke> jokes(int count, const QString& title, const QString& word) {
    std::vector<Joke> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(Joke{i, u"%1 %2"_s.arg(title).arg(i), i % 3 ? u"Ζώα"_s : u"Γιατροί"_s,
                            u"Κείμενο %1 με τη λέξη %2 και λίγα ακόμη λόγια για να πιάνει χώρο."_s.arg(i).arg(
                                i % 5 ? word : u"άλλη"_s)});
    return rows;
}

// The listings of the category browser and of a word search, every field, or the error.
QString listings(const QString& path) {
    QString out;
    try {
        auto database = db::Database::Open(path);
        for (const QString& statement :
             {u"SELECT count(*) FROM tblMain"_s, u"SELECT DISTINCT category FROM tblMain ORDER BY category"_s,
              u"SELECT * FROM tblMain ORDER BY category"_s,
              u"SELECT * FROM tblMain WHERE perigrafi LIKE \"*ΓΑΤΑ*\" ORDER BY category"_s}) {
            auto rs = database->OpenRecordset(statement);
            for (; !rs->Eof(); rs->MoveNext()) {
                for (int i = 0; i < rs->FieldCount(); ++i)
                    out += db::AsText(rs->Field(i)) + u'|';
                out += u'\n';
            }
        }
    } catch (const db::EngineError& e) {
        out += u"error %1\n"_s.arg(e.number());
    }
    return out;
}

} // namespace

class TestPreparation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void listingWhilePreparing();
    void replacedFileIsReadAgain();
    void damagedFileIsAnErrorOfTheListing();
};

void TestPreparation::initTestCase() {
    slowReads::install();
}

void TestPreparation::cleanup() {
    slowReads::setDelay(std::chrono::microseconds(0));
}

void TestPreparation::listingWhilePreparing() {
    PlatformSeams seams;
    Collection f(jokes(3000, u"Τίτλος"_s, u"γάτα"_s));
    slowReads::setDelay(std::chrono::microseconds(300));
    QString during;
    {
        db::Preparation preparation(f.path());
        QVERIFY(!preparation.finished());
        during = listings(f.path());
        QTRY_VERIFY_WITH_TIMEOUT(preparation.finished(), 60000);
    }
    slowReads::setDelay(std::chrono::microseconds(0));
    const QString after = listings(f.path());
    QVERIFY(after.contains(u"Τίτλος 2999|"_s));
    QVERIFY(!after.contains(u"error"_s));
    QCOMPARE(during, after);
}

void TestPreparation::replacedFileIsReadAgain() {
    PlatformSeams seams;
    Collection f(jokes(3000, u"Παλιός"_s, u"γάτα"_s));
    Collection replacement(jokes(40, u"Καινούργιος"_s, u"ΓΆΤΑ"_s));
    slowReads::setDelay(std::chrono::microseconds(300));
    db::Preparation preparation(f.path());
    QVERIFY(!preparation.finished());
    // Replaced as a copy tool does it: a new file renamed over the old one.
    QVERIFY(std::rename(QFile::encodeName(replacement.path()).constData(),
                        QFile::encodeName(f.path()).constData()) == 0);
    const QString during = listings(f.path());
    QVERIFY2(during.startsWith(u"40|\n"_s), qPrintable(during.left(200)));
    QVERIFY(during.contains(u"Καινούργιος 39|"_s));
    QVERIFY(!during.contains(u"Παλιός"_s));
    QTRY_VERIFY_WITH_TIMEOUT(preparation.finished(), 60000);
    QCOMPARE(listings(f.path()), during);
}

void TestPreparation::damagedFileIsAnErrorOfTheListing() {
    PlatformSeams seams;
    Collection f(jokes(300, u"Τίτλος"_s, u"γάτα"_s));
    QFile file(f.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.chop(qFromBigEndian<quint16>(bytes.constData() + 16)); // the last page cut off
    const QString path = f.writeFile(u"damaged.xcm"_s, bytes);
    {
        db::Preparation preparation(path);
        QTRY_VERIFY_WITH_TIMEOUT(preparation.finished(), 60000);
    }
    // Found again by the listing, as when nothing was made ready.
    QCOMPARE(listings(path), u"error %1\n"_s.arg(db::errc::CannotOpen));
}

QTEST_MAIN(TestPreparation)
#include "tst_preparation.moc"
