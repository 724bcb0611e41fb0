// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <vector>

// The one way tests build a collection: jokes and users written by the program's own collection
// writer, or a Jet file of tests/data/jet in its place. Windowless, for the tests of every layer
// from db up.

// One row of tblMain; a null text is stored as Null, an empty one as an empty text. A joke given
// without its recording has none (Null).
struct Joke {
    int id;
    QString titlos;
    QString category;
    QString perigrafi;
    QString soundFile = {};
};

// One row of tblAuthority; a scrambled row holds the scrambled password.
struct UserRow {
    QString userid;
    QString pass;
    bool scrambled = false;
    qint16 usertype = 1;
};

// The name the reader looks for on the disc and in its folder.
inline const QString kCollectionName = QStringLiteral("qvvvbts.xcm");

// n jokes; the one listed in row k has id firstId + k - 1, title "Τίτλος k", category
// "Κατηγορία 0000k", text "κείμενο k" and recording "jokek". Stored last first, so that only the
// category puts them in order.
std::vector<Joke> numberedJokes(int n, int firstId = 1);

// Five jokes in four categories; their stored order and the byte order of the categories both
// differ from Greek order, and two share a category.
std::vector<Joke> mixedCategoryJokes();

// Writes a new collection at path, in place of any file there, with the rows in the given order
// (the order a plain SELECT then returns them in). A failure fails the running test.
void writeCollection(const QString& path, const std::vector<Joke>& jokes,
                     const std::vector<UserRow>& users = {});

// Adds rows to an existing collection through the writer, as velmora-admin does later.
void addToCollection(const QString& path, const std::vector<Joke>& jokes,
                     const std::vector<UserRow>& users = {});

// Runs statements on a collection's SQLite file directly: rows the writer refuses, changes made
// behind the reader's back. A failure fails the running test with SQLite's message.
void execSql(const QString& path, const QString& sql);

// The ids of the rows a statement gives, in its order, run through the program's own engine: what a
// report or a listing built on the statement holds.
QList<int> idsOf(const QString& path, const QString& statement);

// A file of the Jet fixtures (tests/data/jet), and their folder.
QString jetFixture(const QString& name);
QString jetFixtureDir();

// A collection file in a temporary folder of its own, gone with the object.
class Collection {
public:
    explicit Collection(const std::vector<Joke>& jokes = {}, const std::vector<UserRow>& users = {},
                        const QString& name = kCollectionName);
    // A copy of a Jet fixture named name, as an original's database is found on the disc.
    static Collection jet(const QString& fixture, const QString& name = kCollectionName);

    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    // Another file in the same folder with the given bytes; its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

    void add(const std::vector<Joke>& jokes, const std::vector<UserRow>& users = {}) const;
    void exec(const QString& sql) const { execSql(m_path, sql); }

private:
    struct FromJet {};
    Collection(FromJet, const QString& fixture, const QString& name);

    QTemporaryDir m_dir;
    QString m_path;
};
