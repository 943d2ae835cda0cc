/*
 * Turns the flat rows of a dataset into a tree by key and parent key, and moves the dataset to the
 * row of whichever node becomes current. bind() names the dataset and its fields and has to come
 * before reload(), which notes the current and opened nodes, builds everything anew and restores
 * them. While it builds, building_ silences the handlers for current-node and text changes.
 * Choosing a node, by the user or through selectKey(), ends in the same locate on the dataset.
 */
#include "ui/dataset_tree.h"

#include "db/dataset.h"

#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace ui {

namespace {

// The key is kept in the item's data apart from its text, so editing the text leaves the key
// alone.
constexpr int kKeyRole = Qt::UserRole + 1;

// The current node stands out in bold red, every other one in plain black.
class CurrentNodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the model and has to run first, or it would
        // overwrite the font and colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const bool selected = option->state & QStyle::State_Selected;
        option->font.setBold(selected);
        const QColor colour = selected ? QColor(Qt::red) : QColor(Qt::black);
        option->palette.setColor(QPalette::Text, colour);
        option->palette.setColor(QPalette::HighlightedText, colour);
        // The highlight takes the background colour, so the selected node shows no bar and is
        // marked by its font and text colour alone.
        option->palette.setColor(QPalette::Highlight, option->palette.color(QPalette::Base));
    }
};

}  // namespace

DatasetTree::DatasetTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new CurrentNodeDelegate(this));
    // With no triggers a double click or key does not open the editor; editCurrent() does so
    // explicitly.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (building_ || !current)
            return;
        const qint64 key = keyOf(current);
        // The dataset is moved before the signal goes out, so that its receivers can read the
        // node's row.
        if (dataset_ && dataset_->active())
            dataset_->locate(keyField_, db::Value(static_cast<long long>(key)));
        Q_EMIT currentKeyChanged(key);
    });
    connect(this, &QTreeWidget::itemChanged, this, &DatasetTree::itemChangedByUser);
}

void DatasetTree::bind(db::Dataset& dataset, QString keyField, QString parentField, QString textField)
{
    dataset_ = &dataset;
    keyField_ = std::move(keyField);
    parentField_ = std::move(parentField);
    textField_ = std::move(textField);
}

void DatasetTree::reload()
{
    // Both the key and the opened nodes must be read before clear() deletes the items.
    const qint64 keep = currentKey();
    // The nodes the user opened stay open: a reload after a save used to fold the whole tree.
    QSet<qint64> expanded;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert((*it)->data(0, kKeyRole).toLongLong());
    building_ = true;
    clear();
    if (dataset_ && dataset_->active()) {
        const int key = dataset_->fieldIndex(keyField_);
        const int parent = dataset_->fieldIndex(parentField_);
        const int text = dataset_->fieldIndex(textField_);
        QHash<qint64, QTreeWidgetItem*> byKey;
        // Linking waits for a second pass because a child's row may come before its parent's. With
        // rows (key 5, parent 2) and (key 2, parent 0), node 5 finds node 2 only once both exist;
        // no row has key 0, so node 2 goes to the top level.
        std::vector<std::pair<qint64, QTreeWidgetItem*>> pending;   // parent key, node
        for (int r = 0; r < dataset_->recordCount(); ++r) {
            auto* item = new QTreeWidgetItem(QStringList{dataset_->text(r, text)});
            const qint64 k = dataset_->value(r, key).toInteger();
            item->setData(0, kKeyRole, k);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            // Rows that share a key each get a node, but the last one replaces the others here and
            // receives the children.
            byKey.insert(k, item);
            pending.emplace_back(dataset_->value(r, parent).toInteger(), item);
        }
        for (auto& [parentKey, item] : pending) {
            QTreeWidgetItem* p = byKey.value(parentKey);
            // A row whose parent is unknown, or which names itself as parent, becomes a top-level
            // node rather than being lost.
            if (p && p != item)
                p->addChild(item);
            else
                addTopLevelItem(item);
        }
        // Icons depend on the child count, so they wait until the nodes are linked.
        for (int i = 0; i < topLevelItemCount(); ++i)
            updateIcons(topLevelItem(i));
        // setExpanded() has no effect on an item outside a tree, hence only after linking.
        for (QTreeWidgetItem* item : std::as_const(byKey))
            if (expanded.contains(item->data(0, kKeyRole).toLongLong()))
                item->setExpanded(true);
    }
    // Cleared before selectKey(), so that restoring the node also moves the dataset and sends
    // currentKeyChanged.
    building_ = false;
    if (keep >= 0 && itemForKey(keep))
        selectKey(keep);
}

void DatasetTree::updateIcons(QTreeWidgetItem* item)
{
    // A node with children shows the first image, a leaf the second.
    item->setIcon(0, style()->standardIcon(item->childCount() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    for (int i = 0; i < item->childCount(); ++i)
        updateIcons(item->child(i));
}

qint64 DatasetTree::keyOf(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, kKeyRole).toLongLong() : -1;
}

qint64 DatasetTree::currentKey() const
{
    return keyOf(currentItem());
}

QTreeWidgetItem* DatasetTree::itemForKey(qint64 key) const
{
    QTreeWidgetItemIterator it(const_cast<DatasetTree*>(this));
    for (; *it; ++it)
        if (keyOf(*it) == key)
            return *it;
    return nullptr;
}

bool DatasetTree::selectKey(qint64 key)
{
    QTreeWidgetItem* item = itemForKey(key);
    if (!item)
        return false;
    // The ancestors are opened so the node can be seen.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    // Setting the same current item again sends no change signal, so the dataset, which may have
    // moved meanwhile, is located directly. currentKeyChanged is not sent in this case.
    if (currentItem() == item) {
        if (dataset_ && dataset_->active())
            dataset_->locate(keyField_, db::Value(static_cast<long long>(key)));
    } else {
        setCurrentItem(item);
    }
    scrollToItem(item);
    return true;
}

QTreeWidgetItem* DatasetTree::findText(const QString& text) const
{
    QTreeWidgetItemIterator it(const_cast<DatasetTree*>(this));
    for (; *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

void DatasetTree::editCurrent()
{
    if (QTreeWidgetItem* item = currentItem())
        editItem(item, 0);
}

void DatasetTree::itemChangedByUser(QTreeWidgetItem* item, int column)
{
    // itemChanged also fires for changes made by code, such as the icons set during reload();
    // those are not edits.
    if (building_ || column != 0)
        return;
    Q_EMIT edited(keyOf(item), item->text(0));
}

}  // namespace ui
