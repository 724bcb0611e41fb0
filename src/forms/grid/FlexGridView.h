// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/genSQL.h"

#include <QTableView>

#include <memory>
#include <vector>

namespace forms {

class FlexGridModel;

// The flexible grid: a table view over FlexGridModel with the grid control's operations. Row 0 is
// the fixed header row (the horizontal header), column 0 the fixed column (the vertical header,
// which stays in place while the other columns scroll). Whole rows are selected. Row and Col are
// the current cell, RowSel and ColSel where the selection ends; setting Row or Col collapses the
// selection to the current cell. Widths are in twips.
class FlexGridView : public QTableView, public genSQL::FlexGrid {
    Q_OBJECT
public:
    explicit FlexGridView(QWidget* parent = nullptr);

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    QString Text() const;
    void setText(const QString& text);
    QString TextMatrix(int row, int col) const;
    // Leaves the current cell on the last one written, row first + rowCount - 1 and the last field.
    void FillRows(int first, std::shared_ptr<const db::FieldTable> rows) override;
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);

    FlexGridModel* gridModel() const { return m_model; }

    // Holds the view's notifications while a whole listing is written: the view hears of it once,
    // as one reset, when the outermost batch ends.
    class Batch {
    public:
        explicit Batch(FlexGridView& grid);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        FlexGridView& m_grid;
    };

signals:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelection();
    void applyColumnWidths();
    void takeCurrentFromView(const QModelIndex& current);
    int clampRow(int row) const;
    int clampCol(int col) const;

    FlexGridModel* m_model;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    std::vector<int> m_widths; // twips per column; -1 where never set
    bool m_showing = false;    // the view's current index is being set from Row/Col
    bool m_pressedInside = false;
};

} // namespace forms
