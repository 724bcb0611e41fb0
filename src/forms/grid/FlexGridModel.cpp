#include "forms/grid/FlexGridModel.h"

#include <algorithm>

namespace {
constexpr int kAlignGeneral = 9;
}

FlexGridModel::FlexGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_cells(std::size_t(m_rows) * m_cols),
      m_alignments(std::size_t(m_cols), kAlignGeneral) {}

void FlexGridModel::setRows(int rows) {
    if (rows < 0 || rows == m_rows)
        return;
    const int oldItems = std::max(m_rows - 1, 0);
    const int newItems = std::max(rows - 1, 0);
    const bool notify = !inBulk() && oldItems != newItems;
    if (notify && newItems > oldItems)
        beginInsertRows(QModelIndex(), oldItems, newItems - 1);
    else if (notify)
        beginRemoveRows(QModelIndex(), newItems, oldItems - 1);
    m_rows = rows;
    m_cells.resize(std::size_t(m_rows) * m_cols);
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
    std::vector<QString> cells(std::size_t(m_rows) * cols);
    const int kept = std::min(cols, m_cols);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < kept; ++c)
            cells[std::size_t(r) * cols + c] = std::move(m_cells[std::size_t(r) * m_cols + c]);
    m_cells = std::move(cells);
    m_cols = cols;
    m_alignments.resize(std::size_t(m_cols), kAlignGeneral);
    if (notify && newItems > oldItems)
        endInsertColumns();
    else if (notify)
        endRemoveColumns();
}

QString FlexGridModel::text(int row, int col) const {
    return valid(row, col) ? m_cells[std::size_t(row) * m_cols + col] : QString();
}

void FlexGridModel::setText(int row, int col, const QString& text) {
    if (!valid(row, col))
        return;
    m_cells[std::size_t(row) * m_cols + col] = text;
    if (inBulk())
        return;
    if (row == 0 && col == 0)
        emit cornerTextChanged();
    else if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    else if (col == 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else
        emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1), {Qt::DisplayRole});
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
    return horizontal[code / 3] | vertical[code % 3];
}

void FlexGridModel::beginBulk() {
    if (m_bulk++ == 0)
        beginResetModel();
}

void FlexGridModel::endBulk() {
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
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row() + 1, index.column() + 1);
    if (role == Qt::TextAlignmentRole)
        return int(toQtAlignment(alignment(index.column() + 1)));
    return {};
}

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
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
