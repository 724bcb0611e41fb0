// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/FieldValues.h"
#include "app/UserRow.h"
#include "db/CollectionWriter.h"
#include "db/Engine.h"
#include "db/Scramble.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One user row as writeUsers passes it to CollectionWriter::addUser. With no usertype given, it is
// 1.
struct User {
    QString userid;
    QString pass;
    bool scrambled = false;
    qint16 usertype = 1;
};

// A collection at path holding the users, then the statement (if any) run on its file directly, to
// make rows the writer refuses.
void writeUsers(const QString& path, const std::vector<User>& users, const QString& statement = {}) {
    db::CollectionWriter::create(path);
    {
        db::CollectionWriter writer(path);
        writer.begin();
        for (const User& user : users)
            writer.addUser(user.userid, user.pass, user.scrambled, user.usertype);
        writer.commit();
    }
    if (statement.isEmpty())
        return;
    sqlite3* handle = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // sqlite3_exec runs each statement separated by semicolons in turn. rc is checked only after
    // close, so the handle is closed either way.
    const int rc = sqlite3_exec(handle, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    QCOMPARE(rc, SQLITE_OK);
}

// The engine's number of what the call raised; 0 when it raised nothing.
template <class F> int raised(F call) {
    try {
        call();
    } catch (const db::EngineError& e) {
        return e.number();
    }
    return 0;
}

// CREATE TABLE AS copies the columns without their constraints, so the UPDATE that follows can
// store NULL in encryption, a value the writer refuses.
const QString kNullEncryption =
    u"CREATE TABLE t AS SELECT * FROM tblAuthority; DROP TABLE tblAuthority; "
    "ALTER TABLE t RENAME TO tblAuthority; UPDATE tblAuthority SET encryption = NULL"_s;

} // namespace

Q_DECLARE_METATYPE(std::vector<User>)
Q_DECLARE_METATYPE(app::NullEncryption)

class TestUserRow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void asInt16_data();
    void asInt16();
    void asBool_data();
    void asBool();
    void readsTheUsersRow_data();
    void readsTheUsersRow();
    void readErrors_data();
    void readErrors();
    void missingCollection();

private:
    QTemporaryDir m_dir;
};

void TestUserRow::init() {
    // Each test starts from a fresh app state whose collection is users.xcm. The old file is
    // deleted so every data row writes its own.
    app::resetAppState();
    app::appState().gDBPath = m_dir.filePath(u"users.xcm"_s);
    QFile::remove(app::appState().gDBPath);
}

void TestUserRow::asInt16_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("error");
    QTest::newRow("whole number") << QVariant(3) << 3 << 0;
    // Halves go to the even neighbour: 2.5 gives 2.
    QTest::newRow("half rounds to even") << QVariant(2.5) << 2 << 0;
    QTest::newRow("text of a number") << QVariant(u" 7 "_s) << 7 << 0;
    QTest::newRow("lowest") << QVariant(-32768) << -32768 << 0;
    QTest::newRow("highest") << QVariant(32767) << 32767 << 0;
    // The accepted range is -32768 to 32767. One step past either end raises Overflow.
    QTest::newRow("above") << QVariant(32768) << 0 << db::errc::Overflow;
    QTest::newRow("below") << QVariant(-32769) << 0 << db::errc::Overflow;
    QTest::newRow("Null") << QVariant() << 0 << db::errc::InvalidUseOfNull;
    QTest::newRow("no number") << QVariant(u"abc"_s) << 0 << db::errc::TypeMismatch;
}

void TestUserRow::asInt16() {
    QFETCH(QVariant, value);
    QFETCH(int, expected);
    QFETCH(int, error);
    qint16 result = 0;
    // When the call raises, result keeps its starting 0, which is why every error row expects 0.
    QCOMPARE(raised([&] { result = app::AsInt16(value, u"usertype"_s); }), error);
    QCOMPARE(int(result), expected);
}

void TestUserRow::asBool_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("error");
    QTest::newRow("true") << QVariant(true) << true << 0;
    QTest::newRow("false") << QVariant(false) << false << 0;
    QTest::newRow("True in any case, blanks around") << QVariant(u" tRUE "_s) << true << 0;
    QTest::newRow("False") << QVariant(u"False"_s) << false << 0;
    QTest::newRow("-1") << QVariant(-1) << true << 0;
    QTest::newRow("0") << QVariant(0) << false << 0;
    QTest::newRow("text of a number") << QVariant(u"0"_s) << false << 0;
    QTest::newRow("Null") << QVariant() << false << db::errc::InvalidUseOfNull;
    QTest::newRow("other text") << QVariant(u"yes"_s) << false << db::errc::TypeMismatch;
}

void TestUserRow::asBool() {
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QFETCH(int, error);
    bool result = false;
    QCOMPARE(raised([&] { result = app::AsBool(value); }), error);
    QCOMPARE(result, expected);
}

void TestUserRow::readsTheUsersRow_data() {
    QTest::addColumn<std::vector<User>>("users");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("name");
    QTest::addColumn<app::NullEncryption>("nullEncryption");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("scrambled");
    QTest::addColumn<int>("userType");
    const std::vector<User> zolt{{u"ZOLT"_s, u"MOXA"_s, false, 1}};
    QTest::newRow("clear row") << zolt << QString() << u"ZOLT"_s << app::NullEncryption::Fails << true
                               << u"MOXA"_s << false << 1;
    // The scrambled password comes back exactly as stored, not unscrambled.
    QTest::newRow("scrambled row, kept as stored")
        << std::vector<User>{{u"GELIO"_s, db::scramble(u"γέλιο"_s), true, 2}} << QString() << u"GELIO"_s
        << app::NullEncryption::Fails << true << db::scramble(u"γέλιο"_s) << true << 2;
    QTest::newRow("unknown user") << zolt << QString() << u"NOBODY"_s << app::NullEncryption::Fails << false
                                  << QString() << false << 0;
    // The name must be matched as a plain value. This text would widen a query that pasted it
    // between double quotes, yet it must find no user.
    QTest::newRow("a quote in the name is a value")
        << zolt << QString() << u"ZOLT\" OR \"\"=\""_s << app::NullEncryption::Fails << false << QString()
        << false << 0;
    // When two rows share a name, the values of the later row are returned.
    QTest::newRow("last row counts") << std::vector<User>{{u"ZOLT"_s, u"MOXA"_s, false, 1},
                                                          {u"ZOLT"_s, u"KRYO"_s, false, 3}}
                                     << QString() << u"ZOLT"_s << app::NullEncryption::Fails << true
                                     << u"KRYO"_s << false << 3;
    // With MeansClear, a NULL in encryption is read as an unscrambled password instead of an
    // error.
    QTest::newRow("Null encryption means clear")
        << zolt << kNullEncryption << u"ZOLT"_s << app::NullEncryption::MeansClear << true << u"MOXA"_s
        << false << 1;
}

void TestUserRow::readsTheUsersRow() {
    QFETCH(std::vector<User>, users);
    QFETCH(QString, statement);
    QFETCH(QString, name);
    QFETCH(app::NullEncryption, nullEncryption);
    writeUsers(app::appState().gDBPath, users, statement);
    const app::UserRow row = app::readUserRow(name, u" "_s, nullEncryption);
    QTEST(row.found, "found");
    QTEST(row.password, "password");
    QTEST(row.scrambled, "scrambled");
    QTEST(int(row.userType), "userType");
}

void TestUserRow::readErrors_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("error");
    QTest::newRow("Null encryption fails") << kNullEncryption << db::errc::InvalidUseOfNull;
    QTest::newRow("Null usertype") << u"UPDATE tblAuthority SET usertype = NULL"_s
                                   << db::errc::InvalidUseOfNull;
    QTest::newRow("usertype too large")
        << u"PRAGMA ignore_check_constraints = ON; UPDATE tblAuthority SET usertype = 40000"_s
        << db::errc::Overflow;
    QTest::newRow("no users table") << u"DROP TABLE tblAuthority"_s << db::errc::TableNotFound;
}

void TestUserRow::readErrors() {
    QFETCH(QString, statement);
    writeUsers(app::appState().gDBPath, {{u"ZOLT"_s, u"MOXA"_s, false, 1}}, statement);
    QTEST(raised([] { app::readUserRow(u"ZOLT"_s, u" "_s, app::NullEncryption::Fails); }), "error");
}

// init deleted the file and nothing wrote it again, so opening finds no file.
void TestUserRow::missingCollection() {
    QCOMPARE(raised([] { app::readUserRow(u"ZOLT"_s, u" "_s, app::NullEncryption::Fails); }),
             db::errc::FileNotFound);
}

QTEST_GUILESS_MAIN(TestUserRow)
#include "tst_userrow.moc"
