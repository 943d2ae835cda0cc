#pragma once
// A tree over the rows of a dataset, each row a node with its key, its parent's key and its
// text (the class trees). The tree's current node is the dataset's current row. The tree does
// not write rows itself: the window changes the rows and calls reload().

#include <QTreeWidget>

#include "db/fwd.h"

namespace ui {

class DatasetTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DatasetTree(QWidget* parent = nullptr);

    void bind(db::Dataset& dataset, QString keyField, QString parentField, QString textField);
    db::Dataset* dataset() const { return dataset_; }
    // Builds the nodes from the rows again, keeping the current key where it still exists.
    void reload();

    qint64 currentKey() const;            // -1 when no node is current
    bool selectKey(qint64 key);           // makes the node current (and its row)
    QTreeWidgetItem* itemForKey(qint64 key) const;
    qint64 keyOf(const QTreeWidgetItem* item) const;
    // The first node, in tree order, whose text is the given one.
    QTreeWidgetItem* findText(const QString& text) const;
    // Starts editing the current node's text in place; edited() reports the new text.
    void editCurrent();

Q_SIGNALS:
    void currentKeyChanged(qint64 key);
    void edited(qint64 key, const QString& text);

private:
    void itemChangedByUser(QTreeWidgetItem* item, int column);
    void updateIcons(QTreeWidgetItem* item);

    db::Dataset* dataset_ = nullptr;
    QString keyField_, parentField_, textField_;
    bool building_ = false;
};

}  // namespace ui
