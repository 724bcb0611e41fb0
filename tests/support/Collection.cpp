// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Collection.h"

#include "Files.h"
#include "db/CollectionWriter.h"
#include "db/Engine.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only a null QString gives an invalid QVariant, so the writer can tell a missing text from an
// empty one.
QVariant value(const QString& text) {
    return text.isNull() ? QVariant() : QVariant(text);
}

// All rows go in between one begin and one commit. An engine error on any of them fails the
// running test, but QFAIL returns only from this helper, so the caller carries on.
void writeRows(const QString& path, const std::vector<Joke>& jokes, const std::vector<UserRow>& users) {
    try {
        db::CollectionWriter writer(path);
        writer.begin();
        for (const Joke& joke : jokes)
            writer.addJoke({joke.id, value(joke.titlos), value(joke.category), value(joke.perigrafi),
                            value(joke.soundFile)});
        for (const UserRow& user : users)
            writer.addUser(user.userid, user.pass, user.scrambled, user.usertype);
        writer.commit();
    } catch (const db::EngineError& e) {
        QFAIL(qPrintable(u"cannot write %1: %2"_s.arg(path, e.description())));
    }
}

} // namespace

std::vector<Joke> numberedJokes(int n, int firstId) {
    std::vector<Joke> jokes;
    jokes.reserve(std::size_t(n));
    // Counts down, so for n = 3 and firstId = 10 the rows are ids 12, 11, 10 with categories
    // "Κατηγορία 00003", "Κατηγορία 00002", "Κατηγορία 00001". Padding to five digits keeps byte
    // order equal to numeric order up to 99999.
    for (int k = n; k >= 1; --k)
        jokes.push_back({firstId + k - 1, u"Τίτλος %1"_s.arg(k), u"Κατηγορία %1"_s.arg(k, 5, 10, QChar(u'0')),
                         u"κείμενο %1"_s.arg(k), u"joke%1"_s.arg(k)});
    return jokes;
}

std::vector<Joke> mixedCategoryJokes() {
    return {{7, u"Ο γιατρός"_s, u"Γιατροί"_s, u"κείμενο γιατρού"_s, u"g7"_s},
            {3, u"Ο βάτραχος"_s, u"βάτραχοι"_s, u"κείμενο βατράχου"_s, u"b3"_s},
            {12, u"Η δασκάλα"_s, u"Σχολικά"_s, u"κείμενο σχολείου"_s, u"s12"_s},
            {5, u"Δεύτερος γιατρός"_s, u"Γιατροί"_s, u"κι άλλο κείμενο"_s, u"g5"_s},
            {9, u"Ο Άρης"_s, u"Άλογα"_s, u"κείμενο αλόγου"_s, u"a9"_s}};
}

// The old file is removed first so that create starts from nothing. A failed create fails the test
// and returns before writeRows, so no rows are written.
void writeCollection(const QString& path, const std::vector<Joke>& jokes, const std::vector<UserRow>& users) {
    QFile::remove(path);
    try {
        db::CollectionWriter::create(path);
    } catch (const db::EngineError& e) {
        QFAIL(qPrintable(u"cannot create %1: %2"_s.arg(path, e.description())));
    }
    writeRows(path, jokes, users);
}

// Neither creates nor removes anything, so the file at path must already be a collection.
void addToCollection(const QString& path, const std::vector<Joke>& jokes, const std::vector<UserRow>& users) {
    writeRows(path, jokes, users);
}

// Goes straight to SQLite, past the program's engine. The handle is closed on every path,
// including a failed open, as SQLite requires.
void execSql(const QString& path, const QString& sql) {
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open(QFile::encodeName(path).constData(), &handle);
    // A reader of the window's worker may hold the file for a moment; wait as another writer would.
    if (opened == SQLITE_OK)
        sqlite3_busy_timeout(handle, 5000);
    char* error = nullptr;
    // When the open fails, the statements are skipped and the open's code becomes rc, so the
    // message comes from sqlite3_errstr for that code.
    const int rc = opened == SQLITE_OK
                       ? sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &error)
                       : opened;
    // Prefers the statement's own error text, and copies it before sqlite3_free releases it.
    const QByteArray message = error ? QByteArray(error) : QByteArray(sqlite3_errstr(rc));
    sqlite3_free(error);
    sqlite3_close(handle);
    QVERIFY2(rc == SQLITE_OK, message.constData());
}

// The statement must give a column named id. qFail records the failure without returning, so after
// an engine error the ids read up to that point are still returned.
QList<int> idsOf(const QString& path, const QString& statement) {
    QList<int> ids;
    try {
        auto database = db::Database::Open(path);
        auto rows = database->OpenRecordset(statement);
        for (; !rows->Eof(); rows->MoveNext())
            ids << rows->Field(u"id"_s).toInt();
        rows->Close();
        database->Close();
    } catch (const db::EngineError& e) {
        QTest::qFail(qPrintable(u"%1: %2"_s.arg(statement, e.description())), __FILE__, __LINE__);
    }
    return ids;
}

QString jetFixtureDir() {
    // VELMORA_SOURCE_DIR must expand to a string literal, since QStringLiteral takes it as one, so
    // fixtures are read from the source tree.
    return QStringLiteral(VELMORA_SOURCE_DIR) + u"/tests/data/jet"_s;
}

QString jetFixture(const QString& name) {
    return jetFixtureDir() + u'/' + name;
}

// m_dir is declared before m_path, so the temporary folder already exists when m_path is built
// from it.
Collection::Collection(const std::vector<Joke>& jokes, const std::vector<UserRow>& users, const QString& name)
    : m_path(m_dir.filePath(name)) {
    writeCollection(m_path, jokes, users);
}

Collection::Collection(FromJet, const QString& fixture, const QString& name) : m_path(m_dir.filePath(name)) {
    // QFile::copy never overwrites, which works here only because the folder is new and empty.
    QVERIFY2(QFile::copy(jetFixture(fixture), m_path), qPrintable(fixture));
    // Writable like a file the reader copied off the disc, whatever the checkout's modes.
    QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner));
}

// The tag keeps this constructor apart from the public one. The object is returned as a prvalue,
// so guaranteed elision builds it in place, since QTemporaryDir cannot be copied.
Collection Collection::jet(const QString& fixture, const QString& name) {
    return Collection(FromJet{}, fixture, name);
}

QString Collection::writeFile(const QString& name, const QByteArray& bytes) const {
    // The file lands beside the collection and is removed along with the folder.
    const QString file = m_dir.filePath(name);
    writeBytes(file, bytes);
    return file;
}

void Collection::add(const std::vector<Joke>& jokes, const std::vector<UserRow>& users) const {
    addToCollection(m_path, jokes, users);
}
