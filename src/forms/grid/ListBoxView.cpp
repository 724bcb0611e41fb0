#include "forms/grid/ListBoxView.h"

#include <QAbstractListModel>

class ListBoxModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    QStringList items;
    int bulk = 0;

    void append(const QString& item) {
        if (bulk > 0) {
            items.append(item);
            return;
        }
        beginInsertRows(QModelIndex(), int(items.size()), int(items.size()));
        items.append(item);
        endInsertRows();
    }

    void clear() {
        if (bulk > 0) {
            items.clear();
            return;
        }
        beginResetModel();
        items.clear();
        endResetModel();
    }

    void beginBulk() {
        if (bulk++ == 0)
            beginResetModel();
    }

    void endBulk() {
        if (--bulk == 0)
            endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(items.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return role == Qt::DisplayRole ? QVariant(items.at(index.row())) : QVariant();
    }
};

ListBoxView::ListBoxView(QWidget* parent) : QListView(parent), m_model(new ListBoxModel(this)) {
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBoxView::Click);
}

void ListBoxView::AddItem(const QString& item) {
    m_model->append(item);
}

void ListBoxView::Clear() {
    m_model->clear();
}

int ListBoxView::ListCount() const {
    return int(m_model->items.size());
}

QString ListBoxView::List(int index) const {
    return index >= 0 && index < ListCount() ? m_model->items.at(index) : QString();
}

const QStringList& ListBoxView::items() const {
    return m_model->items;
}

bool ListBoxView::Selected(int index) const {
    return selectionModel()->isSelected(m_model->index(index));
}

void ListBoxView::setSelected(int index, bool selected) {
    if (index < 0 || index >= ListCount())
        return;
    const auto flags = selectionMode() == QAbstractItemView::SingleSelection && selected
                           ? QItemSelectionModel::ClearAndSelect
                           : (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    selectionModel()->select(m_model->index(index), flags);
}

int ListBoxView::ListIndex() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ListBoxView::setListIndex(int index) {
    if (index < 0 || index >= ListCount())
        selectionModel()->clearCurrentIndex();
    else
        selectionModel()->setCurrentIndex(m_model->index(index), QItemSelectionModel::NoUpdate);
}

ListBoxView::Batch::Batch(ListBoxView& list) : m_list(list) {
    m_list.m_model->beginBulk();
}

ListBoxView::Batch::~Batch() {
    m_list.m_model->endBulk();
}
