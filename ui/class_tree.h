#pragma once
// The product class tree as the product windows show it: the tree over a class dataset and
// its popup menu to create, rename and delete classes (and, in the list, to move one).

#include <QWidget>
#include <functional>

class QAction;
class QMenu;

namespace common {
struct RunState;
}
namespace db {
class Dataset;
class TF_DataModule;
}
namespace ui {
class DatasetTree;
}

namespace masterdata {

class GoodsClassTree : public QWidget {
    Q_OBJECT
public:
    // The list window's menu carries "(&W)" to "(&Z)" and the move; the dialogs' "(&X)" to "(&Z)";
    // a pick of a class has no menu.
    enum class Variant { List, Dialog, Pick };
    GoodsClassTree(db::TF_DataModule& dm, db::Dataset& classes, Variant variant, QWidget* parent = nullptr);

    ui::DatasetTree* tree() const { return tree_; }
    QMenu* popup() const { return popup_; }
    QAction* addAction() const { return add_; }
    QAction* renameAction() const { return rename_; }
    QAction* deleteAction() const { return delete_; }
    QAction* moveAction() const { return move_; }   // nullptr in the dialogs

    // Opens the class dataset ("select * from jxc_goodsclass order by gc_key") and the tree.
    void open();
    void reload();

    // The current class: its key (-1 for none), code, class id, name; the root has no parent.
    qint64 currentKey() const;
    QString currentCode() const;
    QString currentClassId() const;
    QString currentName() const;
    bool rootIsCurrent() const;
    bool selectClassCode(const QString& code);
    void selectRoot();

    // Enables the items for the current class (`setTreeButton`) and shows the menu.
    void setTreeButton();
    void showPopup(const QPoint& globalPos);
    void btnAddClick();
    void btnRenameClick();
    void btnDelClick();

    std::function<void()> onMove;   // "类别移动(&Z)" with a class selected

Q_SIGNALS:
    void classClicked();       // a click on a node
    void classActivated();     // a double click on a node
    void classRenamed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DBTreeViewEdited(qint64 key, const QString& text);
    QString field(const char16_t* name) const;

    db::TF_DataModule& dm_;
    db::Dataset& classes_;
    Variant variant_;
    ui::DatasetTree* tree_;
    QMenu* popup_;
    QAction* add_;
    QAction* rename_;
    QAction* delete_;
    QAction* move_ = nullptr;
};

}  // namespace masterdata
