// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/FlexGridModel.h"

#include "app/SpokenCounts.h"
#include "db/Engine.h"

#include <algorithm>

namespace forms {

namespace {
// The "general" alignment code. It is the default for every column and the highest code
// setAlignment accepts, and toQtAlignment turns it, like any code at or above it, into left and
// vertically centred.
constexpr int kAlignGeneral = 9;
}

// m_cols is declared before m_alignments, so it already holds its default of 2 here and each
// column starts as general.
FlexGridModel::FlexGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_alignments(std::size_t(m_cols), kAlignGeneral) {}

void FlexGridModel::setRows(int rows) {
    if (rows < 0 || rows == m_rows)
        return;
    // Row 0 is the header, so the model has rows - 1 items. Going from 5 to 10 rows gives items 4
    // → 9 and inserts items 4..8, shown as 3..8 because the model counts from 0. Going from 1 to 0
    // rows leaves 0 items on both sides, so no notification is sent.
    const int oldItems = std::max(m_rows - 1, 0);
    const int newItems = std::max(rows - 1, 0);
    // Inside a bulk, the view hears of the change through the single reset at endBulk, so it is
    // not told again here.
    const bool notify = !inBulk() && oldItems != newItems;
    if (notify && newItems > oldItems)
        beginInsertRows(QModelIndex(), oldItems, newItems - 1);
    else if (notify)
        beginRemoveRows(QModelIndex(), newItems, oldItems - 1);
    if (rows < m_rows)
        m_cells.removeIf([rows](const auto& cell) { return rowOf(cell.key()) >= rows; });
    m_rows = rows;
    // A table block that now runs past the last row is cut short. With first 1, 10 table rows and
    // 5 grid rows, 4 table rows remain. With first at or past the end, none remain.
    m_tableRows = std::clamp(m_rows - m_tableFirst, 0, m_tableRows);
    if (notify && newItems > oldItems)
        endInsertRows();
    else if (notify)
        endRemoveRows();
}

void FlexGridModel::setCols(int cols) {
    if (cols < 0 || cols == m_cols)
        return;
    const int oldItems = std::max(m_cols - 1, 0);
    const int newItems = std::max(cols - 1, 0);
    const bool notify = !inBulk() && oldItems != newItems;
    if (notify && newItems > oldItems)
        beginInsertColumns(QModelIndex(), oldItems, newItems - 1);
    else if (notify)
        beginRemoveColumns(QModelIndex(), newItems, oldItems - 1);
    if (cols < m_cols)
        m_cells.removeIf([cols](const auto& cell) { return colOf(cell.key()) >= cols; });
    m_cols = cols;
    m_tableCols = std::min(m_tableCols, m_cols);
    // New columns start with general alignment.
    m_alignments.resize(std::size_t(m_cols), kAlignGeneral);
    if (notify && newItems > oldItems)
        endInsertColumns();
    else if (notify)
        endRemoveColumns();
}

// A written cell wins over the table. A table cell shows its grid row number in column 0 and field
// col - 1 of table row row - m_tableFirst: with first 1, row 3 and col 2, that is table row 2,
// field 1.
QString FlexGridModel::text(int row, int col) const {
    if (!valid(row, col))
        return QString();
    if (const auto at = m_cells.constFind(key(row, col)); at != m_cells.cend())
        return *at;
    if (!fromTable(row, col))
        return QString();
    return col == 0 ? QString::number(row) : db::AsText(m_table->value(row - m_tableFirst, col - 1));
}

void FlexGridModel::setText(int row, int col, const QString& text) {
    if (!valid(row, col))
        return;
    m_cells.insert(key(row, col), text);
    if (inBulk())
        return;
    // The corner, the header row, the fixed column and the items each reach the view through a
    // different signal, shifted down by one to the model's numbering.
    if (row == 0 && col == 0)
        emit cornerTextChanged();
    else if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    else if (col == 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else
        emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1), {Qt::DisplayRole});
}

// This must run before the table is reset, since text() still reads from it. Rows in [first, end)
// keep only the columns at or past cols.
void FlexGridModel::keepTableCellsOutside(int first, int end, int cols) {
    if (!m_table)
        return;
    for (int row = m_tableFirst; row < m_tableFirst + m_tableRows; ++row)
        for (int col = (row < first || row >= end) ? 0 : cols; col < m_tableCols; ++col)
            m_cells.insert(key(row, col), text(row, col));
    m_table.reset();
    m_tableRows = m_tableCols = 0;
}

void FlexGridModel::fillRows(int first, std::shared_ptr<const db::FieldTable> rows) {
    const int n = rows ? rows->rowCount() : 0;
    if (first < 0 || n == 0)
        return;
    // The grid ends up with exactly first + n rows, and this can shrink it.
    setRows(first + n);
    // The row-number column plus the fields, capped at the grid width: 2 fields and 3 grid columns
    // give 3.
    const int cols = std::min(rows->fieldCount() + 1, m_cols);
    keepTableCellsOutside(first, first + n, cols);
    // What was written in the cells the table now covers is written over.
    m_cells.removeIf([first, n, cols](const auto& cell) {
        const int row = rowOf(cell.key());
        return row >= first && row < first + n && colOf(cell.key()) < cols;
    });
    m_table = std::move(rows);
    m_tableFirst = first;
    m_tableRows = n;
    m_tableCols = cols;
    if (inBulk())
        return;
    if (first == 0)
        emit cornerTextChanged();
    // Grid columns 1..cols-1 of row 0 are horizontal sections 0..cols-2.
    if (first == 0 && cols > 1)
        emit headerDataChanged(Qt::Horizontal, 0, cols - 2);
    // With first 1 and n 10, items 0..9 change. With first 0 and n 1, only the header row was
    // filled, bottom is -1, and the method stops here.
    const int top = std::max(first, 1) - 1, bottom = first + n - 2; // item rows
    if (bottom < top)
        return;
    emit headerDataChanged(Qt::Vertical, top, bottom);
    if (cols > 1)
        emit dataChanged(index(top, 0), index(bottom, cols - 2), {Qt::DisplayRole});
}

int FlexGridModel::alignment(int col) const {
    return col >= 0 && col < m_cols ? m_alignments[std::size_t(col)] : kAlignGeneral;
}

void FlexGridModel::setAlignment(int col, int code) {
    if (col < 0 || col >= m_cols || code < 0 || code > kAlignGeneral)
        return;
    m_alignments[std::size_t(col)] = code;
    if (inBulk())
        return;
    // Column 0 is the vertical header. Items run from 0 to m_rows - 2.
    if (col == 0 && m_rows > 1)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 2);
    else if (col > 0 && m_rows > 1)
        emit dataChanged(index(0, col - 1), index(m_rows - 2, col - 1), {Qt::TextAlignmentRole});
}

Qt::Alignment FlexGridModel::toQtAlignment(int code) {
    if (code < 0 || code >= kAlignGeneral)
        return Qt::AlignLeft | Qt::AlignVCenter;
    static constexpr Qt::AlignmentFlag horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::AlignmentFlag vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The code divided by 3 picks the horizontal flag and the remainder picks the vertical one.
    // Code 3 gives centre and top; code 1 gives left and vertical centre.
    return horizontal[code / 3] | vertical[code % 3];
}

void FlexGridModel::beginBulk() {
    // Batches nest, and only the outermost one starts the reset.
    if (m_bulk++ == 0)
        beginResetModel();
}

void FlexGridModel::endBulk() {
    // An extra endBulk at depth 0 does nothing. The corner is not part of the model, so the reset
    // alone does not repaint it.
    if (m_bulk > 0 && --m_bulk == 0) {
        endResetModel();
        emit cornerTextChanged();
    }
}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_rows - 1, 0);
}

int FlexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_cols - 1, 0);
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    // Only top-level indexes that belong to this model are answered.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row() + 1, index.column() + 1);
    if (role == Qt::TextAlignmentRole)
        return int(toQtAlignment(alignment(index.column() + 1)));
    // A screen reader reads a row from its first cell on and never the fixed column: the first cell
    // brings the row's number along.
    if (role == Qt::AccessibleTextRole && index.column() == 0)
        return app::numberedTitle(text(index.row() + 1, 0), text(index.row() + 1, 1));
    return {};
}

// Section s is grid column s + 1 in the horizontal header and grid row s + 1 in the vertical one.
// Horizontal sections give no alignment, so the header's default alignment applies.
QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section < 0)
        return {};
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return text(0, section + 1);
        return {};
    }
    if (role == Qt::DisplayRole)
        return text(section + 1, 0);
    if (role == Qt::TextAlignmentRole)
        return int(toQtAlignment(alignment(0)));
    return {};
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Items can be selected but not edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace forms
