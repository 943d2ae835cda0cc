/*
 * Adds a context menu for creating, renaming, deleting and moving goods classes to the shared
 * class tree. A right click selects the class under the pointer, setTreeButton enables the fitting
 * actions, and the chosen action works on the current class. Adding and deleting change the data
 * first, then reload the tree and select a class by key. Renaming takes two steps: btnRenameClick
 * opens the editor in the tree, and its edited signal brings the text to DBTreeViewEdited.
 */
#include "masterdata/windows/class_tree.h"

#include "db/data_module.h"
#include "masterdata/goods_classes.h"
#include "masterdata/texts.h"
#include "ui/dataset_tree.h"
#include "ui/messages.h"

#include <QMenu>
#include <QMouseEvent>

namespace masterdata {

GoodsClassTree::GoodsClassTree(db::TF_DataModule& dm, db::Dataset& classes, Variant variant, QWidget* parent)
    : ui::ClassTree(dm, classes, parent), variant_(variant), popup_(new QMenu(this))
{
    // The viewport, not the tree widget, receives the mouse events of an item view, so the filter
    // has to sit there.
    tree_->viewport()->installEventFilter(this);

    // The list variant has four actions on the keys W to Z; the others lack the move and use X to
    // Z.
    const bool list = variant == Variant::List;
    add_ = popup_->addAction(list ? QStringLiteral("创建类别(&W)") : QStringLiteral("创建类别(&X)"), this,
                             &GoodsClassTree::btnAddClick);
    rename_ = popup_->addAction(list ? QStringLiteral("重命名(&X)") : QStringLiteral("重命名(&Y)"), this,
                                &GoodsClassTree::btnRenameClick);
    delete_ = popup_->addAction(list ? QStringLiteral("删除类别(&Y)") : QStringLiteral("删除类别(&Z)"), this,
                                &GoodsClassTree::btnDelClick);
    if (list) {
        move_ = popup_->addAction(QStringLiteral("类别移动(&Z)"), this, [this] {
            if (currentKey() < 0) {
                ui::notice(QString::fromUtf16(kPickClass), this);
                return;
            }
            if (currentCode().isEmpty())
                return;   // the root
            if (onMove)
                onMove();
        });
    }

    connect(tree_, &ui::DatasetTree::edited, this, &GoodsClassTree::DBTreeViewEdited);
}

void GoodsClassTree::setTreeButton()
{
    // Everything is enabled first, because the limits set for an earlier class would otherwise
    // remain.
    for (QAction* a : popup_->actions())
        a->setEnabled(true);
    if (move_)
        move_->setEnabled(bool(onMove));
    if (rootIsCurrent()) {
        rename_->setEnabled(false);
        delete_->setEnabled(false);
        if (move_)
            move_->setEnabled(false);
    }
}

void GoodsClassTree::showPopup(const QPoint& globalPos)
{
    setTreeButton();
    popup_->popup(globalPos);
}

bool GoodsClassTree::eventFilter(QObject* watched, QEvent* event)
{
    // The menu comes up when the right button is released over the tree (not in a pick).
    if (variant_ != Variant::Pick && watched == tree_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            // The actions work on the current class, so the clicked one becomes current before the
            // menu opens. A click on empty space keeps the selection.
            if (QTreeWidgetItem* item = tree_->itemAt(e->position().toPoint()))
                tree_->setCurrentItem(item);
            showPopup(e->globalPosition().toPoint());
            return true;
        }
    }
    return ui::ClassTree::eventFilter(watched, event);
}

void GoodsClassTree::btnAddClick()
{
    const qint64 parent = currentKey();
    if (parent < 0)
        return;
    if (const QString refusal = addChildRefusal(currentCode()); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    const qint64 key = addChildClass(dm_, classes_, parent);
    // The new class has no item until the reload, so it can be selected only afterwards.
    tree_->reload();
    tree_->selectKey(key);
}

void GoodsClassTree::btnRenameClick()
{
    if (currentKey() < 0 || rootIsCurrent())
        return;
    tree_->editCurrent();
}

void GoodsClassTree::DBTreeViewEdited(qint64 key, const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty()) {   // a class keeps a name: an emptied edit changes nothing
        // The reload brings the stored name back into the tree.
        tree_->reload();
        return;
    }
    renameGoodsClass(classes_, key, name);
    Q_EMIT classRenamed();
}

void GoodsClassTree::btnDelClick()
{
    const qint64 key = currentKey();
    if (key < 0)
        return;
    if (const QString refusal = deleteClassRefusal(dm_, key); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    if (!ui::confirm(QString::fromUtf16(kDeleteClassQuestion), this))
        return;
    // Read while the class's row still exists; after the deletion its parent could no longer be
    // looked up there.
    const qint64 parentKey = classes_.fieldByName(u"gc_pid").asInteger();
    deleteClassTree(dm_, key);
    // The deletion ran through dm_, not through this dataset, so the rows are fetched again before
    // the tree is rebuilt from them.
    classes_.requery();
    tree_->reload();
    tree_->selectKey(parentKey);
}

}  // namespace masterdata
