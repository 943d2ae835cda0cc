/*
 * Keeps one root item whose children each carry a tick box in column 0. The children's texts are
 * their keys: setItems() rebuilds the tree, and the other methods find children by text. Those
 * methods first test for the root, because a tree without items has none.
 */
#include "ui/check_tree.h"

#include <QHeaderView>

namespace ui {

CheckTree::CheckTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

void CheckTree::setItems(const QString& rootText, const QStringList& children)
{
    clear();
    auto* root = new QTreeWidgetItem(this, {rootText});
    for (const QString& text : children) {
        auto* item = new QTreeWidgetItem(root, {text});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The box is drawn only once the item has a check state, so an unticked child needs its
        // state set too.
        item->setCheckState(0, Qt::Unchecked);
    }
    expandAll();
}

void CheckTree::setChecked(const QStringList& texts)
{
    if (topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* root = topLevelItem(0);
    // Listed texts without a child are ignored; children sharing a text are ticked together.
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setCheckState(0, texts.contains(root->child(i)->text(0)) ? Qt::Checked : Qt::Unchecked);
}

QStringList CheckTree::checkedTexts() const
{
    QStringList texts;
    if (topLevelItemCount() == 0)
        return texts;
    const QTreeWidgetItem* root = topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->checkState(0) == Qt::Checked)
            texts << root->child(i)->text(0);
    return texts;
}

QTreeWidgetItem* CheckTree::child(const QString& text) const
{
    if (topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem* root = topLevelItem(0);
    // With duplicate texts the first child wins.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == text)
            return root->child(i);
    return nullptr;
}

}  // namespace ui
