// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/ListBoxView.h"

#include "db/Engine.h"

#include <QAbstractListModel>

namespace forms {

// Items added one by one, then the rows of a table whose texts are made when they are asked for.
class ListBoxModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Depth of open Batch objects. While it is above zero, appends and clears send no row signals,
    // and the one model reset around the batch covers them.
    int bulk = 0;

    // The plain items plus the rows of a table not yet turned into items.
    int count() const { return int(m_items.size()) + (m_table ? m_table->rowCount() : 0); }

    // Indices below the item count read the items, and the rest read column 0 of the table. With 3
    // items and a 5-row table, index 4 reads table row 1. Callers keep index below count().
    QVariant value(int index) const {
        if (index < m_items.size())
            return m_items.at(index);
        return m_table->value(index - int(m_items.size()), 0);
    }

    // A range comes only when the whole list is one table; any plain item, or no table, gives
    // nullopt.
    std::optional<db::FieldTable::IntegerRange> range() const {
        if (!m_items.isEmpty() || !m_table)
            return std::nullopt;
        return m_table->integerRange(0);
    }

    QString text(int index) const {
        return index < m_items.size() ? m_items.at(index) : db::AsText(value(index));
    }

    // Turns a held table into texts for good, so range() gives nullopt from then on.
    const QStringList& items() const {
        keepTableAsItems();
        return m_items;
    }

    // The table's rows become items first, so the new item follows them in order and count() still
    // gives its insert position.
    void append(const QString& item) {
        keepTableAsItems();
        insert(1, [&] { m_items.append(item); });
    }

    // A null or empty table adds nothing. A table already held becomes items before the new one is
    // kept, since only one table is held at a time.
    void append(std::shared_ptr<const db::FieldTable> table) {
        if (!table || table->rowCount() == 0)
            return;
        keepTableAsItems();
        insert(table->rowCount(), [&] { m_table = std::move(table); });
    }

    // Inside a batch, the reset that endBulk sends already covers the clear.
    void clear() {
        if (bulk == 0)
            beginResetModel();
        m_items.clear();
        m_table.reset();
        if (bulk == 0)
            endResetModel();
    }

    // Only the outermost Batch begins the reset; nested ones just count.
    void beginBulk() {
        if (bulk++ == 0)
            beginResetModel();
    }

    // The last Batch to close ends the reset, and views then re-read every row.
    void endBulk() {
        if (--bulk == 0)
            endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : count();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return role == Qt::DisplayRole ? QVariant(text(index.row())) : QVariant();
    }

private:
    // The row range is taken from count() before change runs. With 3 rows and a 5-row table, rows
    // 3 to 7 are announced.
    template <typename Change> void insert(int n, Change change) {
        if (bulk > 0) {
            change();
            return;
        }
        beginInsertRows(QModelIndex(), count(), count() + n - 1);
        change();
        endInsertRows();
    }

    // The table's rows become ordinary items; the count stays the same.
    void keepTableAsItems() const {
        if (!m_table)
            return;
        for (int r = 0; r < m_table->rowCount(); ++r)
            m_items.append(db::AsText(m_table->value(r, 0)));
        m_table.reset();
    }

    mutable QStringList m_items;
    mutable std::shared_ptr<const db::FieldTable> m_table;
};

ListBoxView::ListBoxView(QWidget* parent) : QListView(parent), m_model(new ListBoxModel(this)) {
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Any selection change raises Click, including those made through setSelected.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBoxView::Click);
}

void ListBoxView::AddItem(const QString& item) {
    m_model->append(item);
}

void ListBoxView::AddItems(std::shared_ptr<const db::FieldTable> rows) {
    m_model->append(std::move(rows));
}

void ListBoxView::Clear() {
    m_model->clear();
}

int ListBoxView::ListCount() const {
    return m_model->count();
}

QString ListBoxView::List(int index) const {
    // An index out of range gives an empty text rather than failing.
    return index >= 0 && index < ListCount() ? m_model->text(index) : QString();
}

QVariant ListBoxView::ItemValue(int index) const {
    return index >= 0 && index < ListCount() ? m_model->value(index) : QVariant();
}

std::optional<db::FieldTable::IntegerRange> ListBoxView::ItemRange() const {
    return m_model->range();
}

const QStringList& ListBoxView::items() const {
    return m_model->items();
}

bool ListBoxView::Selected(int index) const {
    return selectionModel()->isSelected(m_model->index(index));
}

void ListBoxView::setSelected(int index, bool selected) {
    if (index < 0 || index >= ListCount())
        return;
    // In single selection, selecting clears the other rows. Deselecting only removes this row in
    // every mode.
    const auto flags = selectionMode() == QAbstractItemView::SingleSelection && selected
                           ? QItemSelectionModel::ClearAndSelect
                           : (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    selectionModel()->select(m_model->index(index), flags);
}

int ListBoxView::ListIndex() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Moves the current row without changing the selection; an index out of range leaves no current
// row.
void ListBoxView::setListIndex(int index) {
    if (index < 0 || index >= ListCount())
        selectionModel()->clearCurrentIndex();
    else
        selectionModel()->setCurrentIndex(m_model->index(index), QItemSelectionModel::NoUpdate);
}

// The constructor opens a bulk change and the destructor closes it, so the view gets one reset for
// the whole scope.
ListBoxView::Batch::Batch(ListBoxView& list) : m_list(list) {
    m_list.m_model->beginBulk();
}

ListBoxView::Batch::~Batch() {
    m_list.m_model->endBulk();
}

} // namespace forms
