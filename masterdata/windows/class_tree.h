#pragma once
// The product class tree as the product windows show it: the tree over a class dataset
// (ui::ClassTree) and its popup menu to create, rename and delete classes (and, in the list,
// to move one).

#include "ui/class_tree.h"

#include <functional>

#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class GoodsClassTree : public ui::ClassTree {
    Q_OBJECT
public:
    // The list window's menu carries "(&W)" to "(&Z)" and the move; the dialogs' "(&X)" to "(&Z)";
    // a pick of a class has no menu.
    enum class Variant { List, Dialog, Pick };
    GoodsClassTree(db::TF_DataModule& dm, db::Dataset& classes, Variant variant, QWidget* parent = nullptr);

    QMenu* popup() const { return popup_; }
    QAction* addAction() const { return add_; }
    QAction* renameAction() const { return rename_; }
    QAction* deleteAction() const { return delete_; }
    QAction* moveAction() const { return move_; }   // nullptr in the dialogs

    // Enables the items for the current class (`setTreeButton`) and shows the menu.
    void setTreeButton();
    void showPopup(const QPoint& globalPos);
    void btnAddClick();
    void btnRenameClick();
    void btnDelClick();

    std::function<void()> onMove;   // "类别移动(&Z)" with a class selected

Q_SIGNALS:
    void classRenamed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DBTreeViewEdited(qint64 key, const QString& text);

    Variant variant_;
    QMenu* popup_;
    QAction* add_;
    QAction* rename_;
    QAction* delete_;
    QAction* move_ = nullptr;
};

}  // namespace masterdata
