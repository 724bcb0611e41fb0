#include "BrowseFixture.h"

#include "app/AppState.h"
#include "forms/grid/FlexGridView.h"

#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

void writeCollection(const QString& path, const std::vector<Joke>& jokes) {
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK);
    const char* schema = "CREATE TABLE tblMain(id INTEGER, titlos TEXT, category TEXT, perigrafi TEXT, "
                         "soundFile TEXT);"
                         "CREATE TABLE tblAuthority(userid TEXT, pass TEXT, encryption INTEGER, usertype "
                         "INTEGER);"
                         "BEGIN;";
    QCOMPARE(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "INSERT INTO tblMain VALUES(?1, ?2, ?3, ?4, ?5)", -1, &insert, nullptr),
             SQLITE_OK);
    for (const Joke& joke : jokes) {
        sqlite3_bind_int(insert, 1, joke.id);
        const QString texts[] = {joke.titlos, joke.category, joke.perigrafi, joke.soundFile};
        for (int i = 0; i < 4; ++i) {
            if (texts[i].isNull()) {
                sqlite3_bind_null(insert, i + 2);
                continue;
            }
            const QByteArray utf8 = texts[i].toUtf8();
            sqlite3_bind_text(insert, i + 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        QCOMPARE(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    QCOMPARE(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

std::vector<Joke> numberedJokes(int n, int firstId) {
    std::vector<Joke> jokes;
    jokes.reserve(std::size_t(n));
    // Stored last first, so that only the category puts them in order.
    for (int k = n; k >= 1; --k)
        jokes.push_back({firstId + k - 1, u"Τίτλος %1"_s.arg(k), u"Κατηγορία %1"_s.arg(k, 5, 10, QChar(u'0')),
                         u"κείμενο %1"_s.arg(k), u"joke%1"_s.arg(k)});
    return jokes;
}

void execSql(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

BrowseFixture::BrowseFixture(const std::vector<Joke>& jokes) : dbPath(folder.filePath(u"qvvvbts.xcm"_s)) {
    writeCollection(dbPath, jokes);
    AppState& s = appState();
    s.gDBPath = dbPath;
    s.gIdListMax = 200;
    s.gSoundOn = True16;
    s.gSoundDrive = u"E:"_s;
}

namespace {
QPoint rowPoint(FlexGridView& grid, int row) {
    const QModelIndex index = grid.model()->index(row - 1, 0);
    grid.scrollTo(index);
    return grid.visualRect(index).center();
}
} // namespace

void clickRow(FlexGridView& grid, int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, row));
}

void doubleClickRow(FlexGridView& grid, int row) {
    const QPoint at = rowPoint(grid, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
}

QStringList gridColumn(const FlexGridView& grid, int col) {
    QStringList texts;
    for (int row = 1; row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}
