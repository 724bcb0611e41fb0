// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/genSQL.h"
#include "db/Engine.h"

#include <QListView>
#include <QStringList>

#include <optional>

namespace forms {

class ListBoxModel;

// A list box: items as texts in order, single or multiple selection. Click is raised whenever the
// selection changes, whether the reader or the program changed it.
class ListBoxView : public QListView, public genSQL::ListBox {
    Q_OBJECT
public:
    explicit ListBoxView(QWidget* parent = nullptr);

    void AddItem(const QString& item) override;
    void AddItems(std::shared_ptr<const db::FieldTable> rows) override;
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    // The item as it was added: a row's field value as the table holds it, or the text added.
    QVariant ItemValue(int index) const;
    // Bounds of every item's value when the table they came from vouches that each is a whole
    // number; nullopt otherwise.
    std::optional<db::FieldTable::IntegerRange> ItemRange() const;
    // Every item as text (the rows of a table are made texts for good).
    const QStringList& items() const;

    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int ListIndex() const;
    void setListIndex(int index); // -1: no current entry

    // Holds the view's notifications while many items are added: it hears of them once.
    class Batch {
    public:
        explicit Batch(ListBoxView& list);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ListBoxView& m_list;
    };

signals:
    void Click();

private:
    ListBoxModel* m_model;
};

} // namespace forms
