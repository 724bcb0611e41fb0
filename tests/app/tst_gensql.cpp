// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/genSQL.h"
#include "db/Engine.h"
#include "support/Collection.h"
#include "support/TestSeams.h"

#include <QScopeGuard>
#include <QTest>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// AddItem appends one item, and AddItems appends column 0 of each row as text. Items already in
// the list stay and keep their order.
struct FakeList : genSQL::ListBox {
    QStringList items;
    void AddItem(const QString& item) override { items << item; }
    void AddItems(std::shared_ptr<const db::FieldTable> rows) override {
        for (int r = 0; r < rows->rowCount(); ++r)
            items << db::AsText(rows->value(r, 0));
    }
};

// Keeps the texts the grid would show for each cell written.
struct FakeGrid : genSQL::FlexGrid {
    // rows starts at 1 and is set to first + rowCount only when the table has rows. For example,
    // first = 1 with 4 rows writes grid rows 1 to 4 and sets rows to 5.
    int rows = 1;
    std::map<std::pair<int, int>, QString> cells;
    void FillRows(int first, std::shared_ptr<const db::FieldTable> table) override {
        for (int r = 0; r < table->rowCount(); ++r) {
            // Column 0 holds the grid row number, and each field moves one column right.
            cells[{first + r, 0}] = QString::number(first + r);
            for (int f = 0; f < table->fieldCount(); ++f)
                cells[{first + r, f + 1}] = db::AsText(table->value(r, f));
        }
        if (table->rowCount() > 0)
            rows = first + table->rowCount();
    }
    QString at(int r, int c) const {
        const auto it = cells.find({r, c});
        // "<unset>" tells a cell never written apart from one written as an empty string.
        return it == cells.end() ? u"<unset>"_s : it->second;
    }
};

// This is the leading text of gErrMsg after a failed look-up; some calls append the query after a
// CRLF.
const QString kProblem = u" Πρόβλημα στην ανεύρεση των στοιχείων "_s;

std::vector<Joke> sampleRows() {
    // The rows give a null title (id 2), blanks and CRLF to trim (id 3), a null category (id 4),
    // and id 2 has no sound file. Fields are id, title, category, text and sound file.
    return {Joke{1, u"Ο γιατρός"_s, u"Γιατροί"_s, u"Γιατρέ, πονάω!"_s, u"j001"_s},
            Joke{2, QString(), u"Ανέκδοτα"_s, u"Κείμενο δύο"_s},
            Joke{3, u"  Με κενά  "_s, u" Σχολείο "_s, u"  Ο Τοτός \r\n στο σχολείο.  "_s, u" j003 "_s},
            Joke{4, u"Τέταρτο"_s, QString(), u"καλημέρα"_s, u"j004"_s}};
}

} // namespace

class TestGenSql : public QObject {
    Q_OBJECT
private slots:
    void countAndRows();
    void countOverflowIsAnError();
    void fillGrid();
    void fillGridEmptyChangesNothing();
    void fillGridRowNumberOverflow();
    void getFieldLastRowWins();
    void getFieldErrorWindow();
    void fillList();
    void fillListMissingDatabase();
    void fillListStatementPastItsDeadline();
    void loadRecord();
    void loadRecordMessages_data();
    void loadRecordMessages();
    void errorsPassToTheCaller();
};

void TestGenSql::countAndRows() {
    TestSeams seams;
    Collection f(sampleRows());
    app::appState().gDBPath = f.path();
    QCOMPARE(genSQL::SqlCount(u" tblMain "_s, u""_s), qint16(4));
    // The upper-case pattern with * wildcards matches only id 4's lower-case text, and the padding
    // around the clause is accepted.
    QCOMPARE(genSQL::SqlCount(u"tblMain"_s, u" WHERE  perigrafi LIKE \"*ΚΑΛΗΜΕΡΑ*\" "_s), qint16(1));
    QCOMPARE(genSQL::SqlCount(u" tblMain "_s, u" WHERE id=99"_s), qint16(0));
    QCOMPARE(genSQL::SqlCountRows(u" SELECT * FROM tblMain "_s), qint16(4));
    QCOMPARE(genSQL::SqlCountRows(u" SELECT * FROM tblMain WHERE id=3 "_s), qint16(1));
}

void TestGenSql::countOverflowIsAnError() {
    TestSeams seams;
    std::vector<Joke> jokes;
    // i % 32767 + 1 gives ids 1 to 32767 and then 1 again, so 32768 rows hold id 1 twice.
    for (int i = 0; i < 32768; ++i)
        jokes.push_back({i % 32767 + 1, u"t"_s, u"c"_s, u"x"_s});
    Collection f(jokes);
    app::appState().gDBPath = f.path();
    try {
        genSQL::SqlCount(u" tblMain "_s, u""_s);
        // 32768 is one past the qint16 maximum of 32767, so counting throws OverflowError with the
        // Overflow code.
        QFAIL("a count of 32768 must not fit");
    } catch (const db::OverflowError& e) {
        QCOMPARE(e.number(), db::errc::Overflow);
    }
    QVERIFY_THROWS_EXCEPTION(db::OverflowError, genSQL::SqlCountRows(u"SELECT * FROM tblMain"_s));
    // id>1 drops both rows with id 1: 32768 - 2 = 32766, which fits.
    QCOMPARE(genSQL::SqlCount(u" tblMain "_s, u" WHERE id>1"_s), qint16(32766));
}

void TestGenSql::fillGrid() {
    TestSeams seams;
    Collection f(sampleRows());
    app::appState().gDBPath = f.path();
    app::appState().gIdCount = 1;
    FakeList ids;
    FakeGrid grid;
    genSQL::SqlFillGrid(ids, grid, u" tblMain "_s, u""_s, u" ORDER BY category "_s);
    // Null category first, then Greek order of the categories, untrimmed.
    QCOMPARE(ids.items, (QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s}));
    QCOMPARE(grid.rows, 5);
    // gIdCount moves past each row filled: it starts at 1, and after 4 rows it is 5, the next free
    // grid row.
    QCOMPARE(app::appState().gIdCount, qint16(5));
    QCOMPARE(grid.at(1, 0), u"1"_s);
    QCOMPARE(grid.at(1, 2), u""_s);
    QCOMPARE(grid.at(2, 1), u"  Με κενά  "_s);
    QCOMPARE(grid.at(2, 2), u" Σχολείο "_s);
    QCOMPARE(grid.at(3, 0), u"3"_s);
    QCOMPARE(grid.at(3, 1), u""_s);
    QCOMPARE(grid.at(4, 1), u"Ο γιατρός"_s);
    QCOMPARE(grid.at(0, 0), u"<unset>"_s);
}

void TestGenSql::fillGridEmptyChangesNothing() {
    TestSeams seams;
    Collection f(sampleRows());
    app::appState().gDBPath = f.path();
    app::appState().gIdCount = 1;
    FakeList ids;
    FakeGrid grid;
    genSQL::SqlFillGrid(ids, grid, u" tblMain "_s, u" WHERE  perigrafi LIKE \"*ζζζ*\" "_s,
                        u" ORDER BY category "_s);
    // When nothing matches, the grid, the id list and gIdCount are all left as they were.
    QCOMPARE(grid.rows, 1);
    QVERIFY(grid.cells.empty());
    QVERIFY(ids.items.isEmpty());
    QCOMPARE(app::appState().gIdCount, qint16(1));
}

void TestGenSql::fillGridRowNumberOverflow() {
    TestSeams seams;
    Collection f(sampleRows());
    app::appState().gDBPath = f.path();
    app::appState().gIdCount = 32765;
    FakeList ids;
    FakeGrid grid;
    QVERIFY_THROWS_EXCEPTION(db::OverflowError,
                             genSQL::SqlFillGrid(ids, grid, u" tblMain "_s, u""_s, u" ORDER BY category "_s));
    // Rows are numbered from gIdCount, which moves past each one. After rows 32765 and 32766 it is
    // 32767, and a third row would need 32768, so OverflowError comes after two ids and two grid
    // rows.
    QCOMPARE(ids.items.size(), 2); // rows 32765 and 32766 fit, the third does not
    QCOMPARE(grid.rows, 32767);
    QCOMPARE(app::appState().gIdCount, qint16(32767));
}

void TestGenSql::getFieldLastRowWins() {
    TestSeams seams;
    Collection f({Joke{5, u"a"_s, u"c"_s, u"x"_s, u"first"_s}, Joke{5, u"b"_s, u"c"_s, u"x"_s, u" last "_s}});
    app::appState().gDBPath = f.path();
    // With two rows for id 5, the value from the last row read is returned untrimmed. No matching
    // row gives an empty string with no error shown.
    QCOMPARE(genSQL::SqlGetField(u"tblMain"_s, u" WHERE id=5"_s, u""_s, u"soundFile"_s), u" last "_s);
    QCOMPARE(genSQL::SqlGetField(u"tblMain"_s, u" WHERE id=6"_s, u""_s, u"soundFile"_s), u""_s);
    QVERIFY(seams.modal.shown.isEmpty());
    QVERIFY(seams.messages.shown.empty());
}

void TestGenSql::getFieldErrorWindow() {
    TestSeams seams;
    Collection f(sampleRows());
    app::appState().gDBPath = f.path();
    // An unknown field name gives an empty string, one frmError window, the ItemNotFound code, and
    // kProblem alone with no query appended.
    QCOMPARE(genSQL::SqlGetField(u"tblMain"_s, u" WHERE id=1"_s, u""_s, u"nothing"_s), u""_s);
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(app::appState().gErrCode, QString::number(db::errc::ItemNotFound));
    QCOMPARE(app::appState().gErrMsg, kProblem);
    QVERIFY(app::appState().gErrDescr.endsWith(u" -->  "_s));
    QVERIFY(app::appState().gErrDescr.size() > 5);
}

void TestGenSql::fillList() {
    TestSeams seams;
    auto rows = sampleRows();
    rows.push_back(Joke{9, u"x"_s, u"Γιατροί"_s, u"y"_s});
    Collection f(rows);
    app::appState().gDBPath = f.path();
    FakeList list;
    list.items << u"kept"_s;
    genSQL::SqlFillList(list, u"SELECT Distinct category FROM tblMain "_s, u""_s, u""_s,
                        u" ORDER BY category "_s, u"category"_s);
    // The earlier "kept" stays first. The duplicate category of id 9 is listed once, a null
    // category comes first as an empty string, and the values are not trimmed.
    QCOMPARE(list.items, (QStringList{u"kept"_s, u""_s, u" Σχολείο "_s, u"Ανέκδοτα"_s, u"Γιατροί"_s}));
    QVERIFY(seams.modal.shown.isEmpty());
}

void TestGenSql::fillListMissingDatabase() {
    TestSeams seams;
    app::appState().gDBPath = seams.dir() + u"/none.xcm"_s;
    FakeList list;
    genSQL::SqlFillList(list, u"SELECT Distinct category FROM tblMain "_s, u"p2"_s, u""_s,
                        u" ORDER BY category "_s, u"category"_s);
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(app::appState().gErrCode, QString::number(db::errc::FileNotFound));
    // The message joins kProblem, a CRLF and the first two statement parts, where the first part's
    // trailing space separates "p2". The ORDER BY part is left out.
    QCOMPARE(app::appState().gErrMsg, kProblem + u"\r\nSELECT Distinct category FROM tblMain p2"_s);
    QVERIFY(app::appState().gErrDescr.contains(u"none.xcm"_s));
    QVERIFY(list.items.isEmpty());
}

void TestGenSql::fillListStatementPastItsDeadline() {
    TestSeams seams;
    db::setStatementTimeout(std::chrono::seconds(1));
    // The scope guard restores the default timeout however the test ends, so later tests get the
    // normal deadline.
    auto restore =
        qScopeGuard([] { db::setStatementTimeout(std::chrono::seconds(db::kStatementTimeoutSeconds)); });
    std::vector<Joke> rows;
    for (int i = 1; i <= 100; ++i)
        rows.push_back(Joke{i, u"t"_s, u"c%1"_s.arg(i), u"x"_s});
    Collection f(rows);
    app::appState().gDBPath = f.path();
    FakeList list;
    // 10^12 rows to sort out: the engine stops it and the error window says so.
    genSQL::SqlFillList(list, u"SELECT Distinct a.category FROM tblMain AS a, tblMain AS b, tblMain AS c, "_s,
                        u"tblMain AS d, tblMain AS e, tblMain AS g"_s, u""_s, u" ORDER BY a.category "_s,
                        u"category"_s);
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(app::appState().gErrCode, QString::number(db::errc::QueryTimeout));
    QVERIFY(list.items.isEmpty());
}

void TestGenSql::loadRecord() {
    TestSeams seams;
    Collection f(sampleRows());
    auto& s = app::appState();
    s.gDBPath = f.path();
    s.gCurrentId = 3;
    // An empty clause selects by gCurrentId. Values are trimmed into the gRec fields, and 0 means
    // success.
    QCOMPARE(genSQL::SqlLoadRecord(u"tblMain"_s, u""_s), qint16(0));
    QCOMPARE(s.gRecTitle, u"Με κενά"_s);
    QCOMPARE(s.gRecCategory, u"Σχολείο"_s);
    QCOMPARE(s.gRecText, u"Ο Τοτός \r\n στο σχολείο."_s);
    QCOMPARE(s.gRecSoundFile, u"j003"_s);
    s.gCurrentId = 2;
    QCOMPARE(genSQL::SqlLoadRecord(u"tblMain"_s, u""_s), qint16(0));
    QCOMPARE(s.gRecTitle, u""_s);
    QCOMPARE(s.gRecSoundFile, u""_s);
    // An explicit clause selects id 1 even though gCurrentId is still 2.
    QCOMPARE(genSQL::SqlLoadRecord(u" tblMain "_s, u" WHERE id=1"_s), qint16(0));
    QCOMPARE(s.gRecSoundFile, u"j001"_s);
    QVERIFY(seams.messages.shown.empty());
}

void TestGenSql::loadRecordMessages_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("message");
    // Id 8 has no row and id 5 has two, which gives the two failure messages.
    QTest::newRow("missing") << 8 << u"ΔΕΝ βρέθηκε η εγγραφή"_s;
    QTest::newRow("duplicate") << 5 << u"Βρέθηκαν περισσότερες εγγραφές"_s;
}

void TestGenSql::loadRecordMessages() {
    QFETCH(int, id);
    QFETCH(QString, message);
    TestSeams seams;
    Collection f({Joke{5, u"a"_s, u"c"_s, u"x"_s}, Joke{5, u"b"_s, u"c"_s, u"y"_s}});
    auto& s = app::appState();
    s.gDBPath = f.path();
    s.gCurrentId = qint16(id);
    s.gRecTitle = u"before"_s;
    s.gRecText = u"text before"_s;
    // On either failure the call returns 1, shows one message, and leaves the earlier gRec values
    // untouched.
    QCOMPARE(genSQL::SqlLoadRecord(u"tblMain"_s, u""_s), qint16(1));
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QCOMPARE(seams.messages.shown[0].text, message);
    QCOMPARE(seams.messages.shown[0].title, u"Πρόβλημα"_s);
    QCOMPARE(s.gRecTitle, u"before"_s);
    QCOMPARE(s.gRecText, u"text before"_s);
}

void TestGenSql::errorsPassToTheCaller() {
    TestSeams seams;
    app::appState().gDBPath = seams.dir() + u"/none.xcm"_s;
    FakeList ids;
    FakeGrid grid;
    QVERIFY_THROWS_EXCEPTION(db::EngineError, genSQL::SqlCount(u" tblMain "_s, u""_s));
    QVERIFY_THROWS_EXCEPTION(db::EngineError, genSQL::SqlCountRows(u"SELECT * FROM tblMain"_s));
    QVERIFY_THROWS_EXCEPTION(db::EngineError, genSQL::SqlFillGrid(ids, grid, u" tblMain "_s, u""_s, u""_s));
    QVERIFY_THROWS_EXCEPTION(db::EngineError, genSQL::SqlLoadRecord(u"tblMain"_s, u""_s));
    // These four calls let EngineError reach the caller without opening frmError, unlike
    // SqlGetField and SqlFillList.
    QVERIFY(seams.modal.shown.isEmpty());
}

QTEST_MAIN(TestGenSql)
#include "tst_gensql.moc"
