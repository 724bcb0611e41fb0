// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace db {
class FieldTable;
}

namespace forms {

// The cells of the flexible grid: Rows x Cols texts, row 0 the fixed header row and column 0 the
// fixed column. The model shows data rows 1.. and columns 1.. as items; the fixed row and column
// are its header data. Writes between beginBulk and endBulk reach the view as one reset. A block of
// rows can come from a table of fields (fillRows); its cells are read when they are shown.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    void setRows(int rows);
    void setCols(int cols);

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // Rows first.. show their row number in column 0 and the table's fields after it; the grid then
    // has first + rowCount rows (unchanged when the table is empty).
    void fillRows(int first, std::shared_ptr<const db::FieldTable> rows);

    // Alignment codes of the grid control: 0..8 = left/centre/right x top/centre/bottom, 9 general.
    int alignment(int col) const;
    void setAlignment(int col, int code);
    static Qt::Alignment toQtAlignment(int code);

    void beginBulk();
    void endBulk();
    bool inBulk() const { return m_bulk > 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The text of the top-left cell, where the fixed row and column meet.
    void cornerTextChanged();

private:
    bool valid(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    bool fromTable(int row, int col) const {
        return row >= m_tableFirst && row < m_tableFirst + m_tableRows && col < m_tableCols;
    }
    static qint64 key(int row, int col) { return (qint64(row) << 32) | quint32(col); }
    static int rowOf(qint64 key) { return int(key >> 32); }
    static int colOf(qint64 key) { return int(quint32(key)); }
    // The table is let go; its cells that the next one (rows [first, end), columns below cols) will
    // not cover become ordinary cells.
    void keepTableCellsOutside(int first, int end, int cols);

    int m_rows = 2;
    int m_cols = 2;
    QHash<qint64, QString> m_cells; // the cells written, by key(row, col)
    std::vector<int> m_alignments;  // one per column
    int m_bulk = 0;

    std::shared_ptr<const db::FieldTable> m_table;
    int m_tableFirst = 0, m_tableRows = 0, m_tableCols = 0; // columns: the row number + the fields
};

} // namespace forms
