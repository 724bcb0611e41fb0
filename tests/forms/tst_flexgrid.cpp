// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The result grid and its list of ids when a listing comes as a table of rows: the cells read from
// the table look exactly as if each had been written, and later writes and resizes behave as they
// do on written cells.
#include "app/ListedIds.h"
#include "db/Engine.h"
#include "forms/grid/FlexGridModel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Rows of fields held in memory, counting how often a value is read.
class RowsTable : public db::FieldTable {
public:
    explicit RowsTable(std::vector<std::vector<QVariant>> rows) : m_rows(std::move(rows)) {}
    int rowCount() const override { return int(m_rows.size()); }
    int fieldCount() const override { return m_rows.empty() ? 0 : int(m_rows.front().size()); }
    QVariant value(int row, int field) const override {
        ++reads;
        return m_rows[size_t(row)][size_t(field)];
    }
    mutable int reads = 0;

private:
    std::vector<std::vector<QVariant>> m_rows;
};

std::shared_ptr<RowsTable> titlesAndCategories(int n, const QString& tag) {
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({tag + QString::number(i), i % 2 ? QVariant() : QVariant(u"Κατηγορία"_s)});
    return std::make_shared<RowsTable>(std::move(rows));
}

QStringList column(const forms::FlexGridView& grid, int col) {
    QStringList texts;
    for (int row = 0; row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}

} // namespace

class TestFlexGrid : public QObject {
    Q_OBJECT
private slots:
    void rowsComeFromTheTable();
    void onlyShownCellsAreRead();
    void writesAndResizesActOnTableCells();
    void aLaterBlockKeepsTheRowsItDoesNotCover();
    void viewHearsOfTheBlock();
    void idsFromATable();
    void idValues_data();
    void idValues();
};

void TestFlexGrid::rowsComeFromTheTable() {
    forms::FlexGridView grid;
    QAbstractItemModelTester tester(grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(3);
    grid.setRows(2);
    grid.setRow(0);
    grid.setCol(1);
    grid.setText(u"Τίτλος"_s);
    grid.FillRows(1, titlesAndCategories(3, u"t"_s));
    QCOMPARE(grid.Rows(), 4);
    QCOMPARE(column(grid, 0), (QStringList{QString(), u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(column(grid, 1), (QStringList{u"Τίτλος"_s, u"t0"_s, u"t1"_s, u"t2"_s}));
    QCOMPARE(column(grid, 2), (QStringList{QString(), u"Κατηγορία"_s, u""_s, u"Κατηγορία"_s}));
    // The current cell is the last one written, as after writing the cells one by one.
    QCOMPARE(grid.Row(), 3);
    QCOMPARE(grid.Col(), 2);

    // An empty block changes nothing, not even the row count.
    grid.FillRows(1, titlesAndCategories(0, u"x"_s));
    QCOMPARE(grid.Rows(), 4);
    QCOMPARE(grid.TextMatrix(3, 1), u"t2"_s);
}

void TestFlexGrid::onlyShownCellsAreRead() {
    forms::FlexGridView grid;
    grid.resize(300, 200);
    grid.setCols(3);
    const auto table = titlesAndCategories(30000, u"t"_s);
    {
        forms::FlexGridView::Batch batch(grid);
        grid.setRows(30001);
        grid.FillRows(1, table);
    }
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(table->reads > 0);         // the rows on screen were read
    QVERIFY(table->reads < 30000 / 2); // but not the whole listing
    QCOMPARE(grid.TextMatrix(29999, 1), u"t29998"_s);
}

void TestFlexGrid::writesAndResizesActOnTableCells() {
    forms::FlexGridView grid;
    QAbstractItemModelTester tester(grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(3);
    grid.FillRows(1, titlesAndCategories(4, u"t"_s));
    grid.setRow(2);
    grid.setCol(1);
    grid.setText(u"γραμμένο"_s);
    QCOMPARE(grid.TextMatrix(2, 1), u"γραμμένο"_s);
    QCOMPARE(grid.TextMatrix(3, 1), u"t2"_s);

    // Rows cut off and added again are empty, like any cells that were cut off.
    grid.setRows(3);
    QCOMPARE(grid.TextMatrix(3, 1), QString());
    grid.setRows(5);
    QCOMPARE(column(grid, 1), (QStringList{QString(), u"t0"_s, u"γραμμένο"_s, QString(), QString()}));
    QCOMPARE(grid.TextMatrix(4, 0), QString());

    // So are columns.
    grid.setCols(2);
    grid.setCols(3);
    QCOMPARE(column(grid, 2), (QStringList{QString(), QString(), QString(), QString(), QString()}));
    QCOMPARE(grid.TextMatrix(1, 1), u"t0"_s);
}

void TestFlexGrid::aLaterBlockKeepsTheRowsItDoesNotCover() {
    forms::FlexGridView grid;
    QAbstractItemModelTester tester(grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(4);
    grid.setRows(3);
    grid.setRow(2);
    grid.setCol(3);
    grid.setText(u"τέταρτη στήλη"_s);
    grid.FillRows(1, titlesAndCategories(5, u"a"_s));
    // A second block further down: the rows above it keep the first block's texts, its own rows
    // take the second's, and the column no block covers keeps what was written in it.
    grid.FillRows(4, titlesAndCategories(3, u"b"_s));
    QCOMPARE(grid.Rows(), 7);
    QCOMPARE(column(grid, 1), (QStringList{QString(), u"a0"_s, u"a1"_s, u"a2"_s, u"b0"_s, u"b1"_s, u"b2"_s}));
    QCOMPARE(column(grid, 0), (QStringList{QString(), u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
    QCOMPARE(grid.TextMatrix(2, 3), u"τέταρτη στήλη"_s);
    // A shorter block from the top cuts the grid to its end.
    grid.FillRows(1, titlesAndCategories(1, u"c"_s));
    QCOMPARE(column(grid, 1), (QStringList{QString(), u"c0"_s}));
}

void TestFlexGrid::viewHearsOfTheBlock() {
    forms::FlexGridView grid;
    QAbstractItemModelTester tester(grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(3);
    grid.setRows(3);
    forms::FlexGridModel* model = grid.gridModel();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    grid.FillRows(1, titlesAndCategories(4, u"t"_s));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->data(model->index(3, 0)).toString(), u"t3"_s);
    QCOMPARE(model->headerData(3, Qt::Vertical).toString(), u"4"_s);
}

void TestFlexGrid::idsFromATable() {
    forms::ListBoxView list;
    list.AddItem(u"πρώτο"_s);
    list.AddItems(
        std::make_shared<RowsTable>(std::vector<std::vector<QVariant>>{{7}, {QVariant()}, {u" 9 "_s}}));
    QCOMPARE(list.ListCount(), 4);
    QCOMPARE(list.List(1), u"7"_s);
    QCOMPARE(list.List(2), u""_s);
    QCOMPARE(list.ItemValue(1), QVariant(7));
    QCOMPARE(list.ItemValue(0), QVariant(u"πρώτο"_s));
    // Items added one by one after a table come after its rows.
    list.AddItem(u"τελευταίο"_s);
    QCOMPARE(list.items(), (QStringList{u"πρώτο"_s, u"7"_s, u""_s, u" 9 "_s, u"τελευταίο"_s}));
    list.Clear();
    QCOMPARE(list.ListCount(), 0);
    QCOMPARE(list.List(0), QString());
}

void TestFlexGrid::idValues_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("id");
    QTest::newRow("whole number") << QVariant(1234) << true << 1234;
    QTest::newRow("largest") << QVariant(qlonglong(32767)) << true << 32767;
    QTest::newRow("smallest") << QVariant(-32768) << true << -32768;
    QTest::newRow("too large") << QVariant(32768) << false << 0;
    QTest::newRow("far too large") << QVariant(qlonglong(1) << 40) << false << 0;
    QTest::newRow("text with blanks") << QVariant(u" 12 "_s) << true << 12;
    QTest::newRow("text too large") << QVariant(u"40000"_s) << false << 0;
    QTest::newRow("not a number") << QVariant(u"12α"_s) << false << 0;
    QTest::newRow("null") << QVariant() << false << 0;
    QTest::newRow("yes/no") << QVariant(true) << false << 0;
    QTest::newRow("whole real") << QVariant(5.0) << true << 5;
}

void TestFlexGrid::idValues() {
    QFETCH(QVariant, value);
    QFETCH(bool, fits);
    QFETCH(int, id);
    qint16 got = 0;
    QCOMPARE(app::ToId(value, got), fits);
    QCOMPARE(int(got), id);
    // The value and its text always agree.
    qint16 fromText = 0;
    QCOMPARE(app::ToId(db::AsText(value), fromText), fits);
    QCOMPARE(int(fromText), id);
}

QTEST_MAIN(TestFlexGrid)
#include "tst_flexgrid.moc"
