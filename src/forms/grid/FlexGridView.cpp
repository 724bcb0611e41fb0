// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/FlexGridView.h"

#include "db/Engine.h"
#include "forms/grid/FlexGridModel.h"
#include "forms/grid/Twips.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace forms {

FlexGridView::FlexGridView(QWidget* parent)
    : QTableView(parent), m_model(new FlexGridModel(this)), m_widths(std::size_t(m_model->cols()), -1) {
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Every row has the same height, so a listing of any length lays out at once.
    QHeaderView* fixedColumn = verticalHeader();
    fixedColumn->setSectionResizeMode(QHeaderView::Fixed);
    fixedColumn->setDefaultSectionSize(std::max(16, fontMetrics().height() + 4));
    fixedColumn->setSectionsClickable(true);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { takeCurrentFromView(current); });
    // After the headers have reset their sections, put the widths back.
    connect(m_model, &QAbstractItemModel::modelReset, this, &FlexGridView::applyColumnWidths);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &FlexGridView::applyColumnWidths);
    connect(fixedColumn, &QHeaderView::sectionClicked, this, &FlexGridView::Click);
    connect(fixedColumn, &QHeaderView::sectionDoubleClicked, this, &FlexGridView::DblClick);

    // The top-left cell, where the fixed row and column meet, shows its text like a header.
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->installEventFilter(this);
        connect(m_model, &FlexGridModel::cornerTextChanged, corner, qOverload<>(&QWidget::update));
    }
}

int FlexGridView::Rows() const {
    return m_model->rows();
}

void FlexGridView::setRows(int rows) {
    m_showing = true;
    m_model->setRows(rows);
    m_showing = false;
    m_row = clampRow(m_row);
    m_rowSel = clampRow(m_rowSel);
    showSelection();
}

int FlexGridView::Cols() const {
    return m_model->cols();
}

void FlexGridView::setCols(int cols) {
    if (cols < 0)
        return;
    m_widths.resize(std::size_t(cols), -1);
    m_showing = true;
    m_model->setCols(cols);
    m_showing = false;
    m_col = clampCol(m_col);
    m_colSel = clampCol(m_colSel);
    showSelection();
}

void FlexGridView::setRow(int row) {
    m_row = m_rowSel = clampRow(row);
    m_colSel = m_col;
    showSelection();
}

void FlexGridView::setCol(int col) {
    m_col = m_colSel = clampCol(col);
    m_rowSel = m_row;
    showSelection();
}

void FlexGridView::setRowSel(int row) {
    m_rowSel = clampRow(row);
    showSelection();
}

void FlexGridView::setColSel(int col) {
    m_colSel = clampCol(col);
    showSelection();
}

QString FlexGridView::Text() const {
    return m_model->text(m_row, m_col);
}

void FlexGridView::setText(const QString& text) {
    m_model->setText(m_row, m_col, text);
}

void FlexGridView::FillRows(int first, std::shared_ptr<const db::FieldTable> rows) {
    const int n = rows ? rows->rowCount() : 0;
    if (first < 0 || n == 0)
        return;
    const int lastField = rows->fieldCount();
    m_showing = true;
    m_model->fillRows(first, std::move(rows));
    m_showing = false;
    m_row = m_rowSel = clampRow(first + n - 1);
    m_col = m_colSel = clampCol(lastField);
    showSelection();
}

QString FlexGridView::TextMatrix(int row, int col) const {
    return m_model->text(row, col);
}

int FlexGridView::ColWidth(int col) const {
    if (col < 0 || col >= Cols())
        return 0;
    if (m_widths[std::size_t(col)] >= 0)
        return m_widths[std::size_t(col)];
    return pixelsToTwips(col == 0 ? verticalHeader()->width() : columnWidth(col - 1));
}

void FlexGridView::setColWidth(int col, int twips) {
    if (col < 0 || col >= Cols() || twips < 0)
        return;
    m_widths[std::size_t(col)] = twips;
    if (!m_model->inBulk())
        applyColumnWidths();
}

int FlexGridView::ColAlignment(int col) const {
    return m_model->alignment(col);
}

void FlexGridView::setColAlignment(int col, int code) {
    m_model->setAlignment(col, code);
    if (col == 0)
        verticalHeader()->viewport()->update();
}

FlexGridView::Batch::Batch(FlexGridView& grid) : m_grid(grid) {
    m_grid.m_model->beginBulk();
}

FlexGridView::Batch::~Batch() {
    m_grid.m_model->endBulk();
    m_grid.showSelection();
    // The new rows are laid out now, not at the next turn of the event loop: otherwise the grid
    // is painted once with the old scroll range and again right after.
    m_grid.doItemsLayout();
}

void FlexGridView::mousePressEvent(QMouseEvent* event) {
    m_pressedInside = event->button() == Qt::LeftButton;
    QTableView::mousePressEvent(event);
}

void FlexGridView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_pressedInside) {
        m_pressedInside = false;
        emit Click();
    }
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The click of the same gesture has run already; the release that follows is no new click.
    m_pressedInside = false;
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void FlexGridView::focusInEvent(QFocusEvent* event) {
    // The view would make the first cell current when focus arrives; the grid's current row stays
    // where the program left it (row 0 after a listing) until the reader moves it.
    const bool hadCurrent = selectionModel()->currentIndex().isValid();
    m_showing = true;
    QTableView::focusInEvent(event);
    if (!hadCurrent)
        selectionModel()->clearCurrentIndex();
    m_showing = false;
}

void FlexGridView::keyPressEvent(QKeyEvent* event) {
    // Enter opens the current row as a double click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        emit DblClick();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool FlexGridView::eventFilter(QObject* watched, QEvent* event) {
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && event->type() == QEvent::Paint) {
        QPainter painter(corner);
        QStyleOptionHeader option;
        option.initFrom(corner);
        // The corner takes no clicks, but its text reads like the other headers'.
        option.palette = palette();
        option.state |= QStyle::State_Enabled | QStyle::State_Raised;
        option.rect = corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = m_model->text(0, 0);
        option.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void FlexGridView::showSelection() {
    if (m_model->inBulk())
        return;
    QItemSelectionModel* selection = selectionModel();
    m_showing = true;
    if (m_row >= 1 && m_model->rowCount() > 0 && m_model->columnCount() > 0) {
        const int lastColumn = m_model->columnCount() - 1;
        selection->setCurrentIndex(m_model->index(m_row - 1, std::clamp(m_col - 1, 0, lastColumn)),
                                   QItemSelectionModel::NoUpdate);
        const int first = std::max(std::min(m_row, m_rowSel), 1);
        const int last = std::max(m_row, m_rowSel);
        selection->select(QItemSelection(m_model->index(first - 1, 0), m_model->index(last - 1, lastColumn)),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selection->clearSelection();
        selection->clearCurrentIndex();
    }
    m_showing = false;
}

void FlexGridView::applyColumnWidths() {
    for (int col = 0; col < int(m_widths.size()); ++col) {
        const int twips = m_widths[std::size_t(col)];
        if (twips < 0)
            continue;
        if (col == 0)
            verticalHeader()->setFixedWidth(twipsToPixels(twips));
        else if (col - 1 < m_model->columnCount())
            setColumnWidth(col - 1, twipsToPixels(twips));
    }
}

void FlexGridView::takeCurrentFromView(const QModelIndex& current) {
    // The reader moved the current cell (mouse or keys); a move made by Row/Col is already known.
    if (m_showing || m_model->inBulk() || !current.isValid())
        return;
    m_row = m_rowSel = current.row() + 1;
    m_col = m_colSel = current.column() + 1;
}

int FlexGridView::clampRow(int row) const {
    return std::clamp(row, 0, std::max(Rows() - 1, 0));
}

int FlexGridView::clampCol(int col) const {
    return std::clamp(col, 0, std::max(Cols() - 1, 0));
}

} // namespace forms
