// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"

#include "app/AppState.h"
#include "db/CollectionWriter.h"
#include "forms/grid/FlexGridView.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"

#include <QTest>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

void writeCollection(const QString& path, const std::vector<Joke>& jokes) {
    db::CollectionWriter::create(path);
    db::CollectionWriter writer(path);
    writer.begin();
    const auto value = [](const QString& text) { return text.isNull() ? QVariant() : QVariant(text); };
    for (const Joke& joke : jokes)
        writer.addJoke({joke.id, value(joke.titlos), value(joke.category), value(joke.perigrafi),
                        value(joke.soundFile)});
    writer.commit();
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
    app::AppState& s = app::appState();
    s.gDBPath = dbPath;
    s.gIdListMax = 200;
    s.gSoundOn = True16;
    s.gSoundDrive = u"E:"_s;
}

namespace {
QPoint rowPoint(forms::FlexGridView& grid, int row) {
    const QModelIndex index = grid.model()->index(row - 1, 0);
    grid.scrollTo(index);
    return grid.visualRect(index).center();
}
} // namespace

void clickRow(forms::FlexGridView& grid, int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, row));
}

void doubleClickRow(forms::FlexGridView& grid, int row) {
    const QPoint at = rowPoint(grid, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
}

QStringList gridColumn(const forms::FlexGridView& grid, int col) {
    QStringList texts;
    for (int row = 1; row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}

void withViewerAt(BrowseFixture& f, int row, const std::function<void(frmResults&)>& check) {
    frmSearch w;
    w.Load();
    w.show();
    bool opened = false;
    f.seams.modal.onNext([&](forms::Form& form) {
        opened = true;
        auto* viewer = qobject_cast<frmResults*>(&form);
        QVERIFY(viewer);
        check(*viewer);
    });
    doubleClickRow(*w.m_grid, row);
    QVERIFY(opened);
}
