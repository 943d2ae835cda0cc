#include "masterdata/windows/class_tree.h"

#include "db/data_module.h"
#include "masterdata/goods_classes.h"
#include "ui/dataset_tree.h"
#include "ui/messages.h"

#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace masterdata {

namespace {
const char16_t kClassSql[] = u"select * from jxc_goodsclass order by gc_key";
}

GoodsClassTree::GoodsClassTree(db::TF_DataModule& dm, db::Dataset& classes, Variant variant, QWidget* parent)
    : QWidget(parent), dm_(dm), classes_(classes), variant_(variant), tree_(new ui::DatasetTree(this)),
      popup_(new QMenu(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    tree_->setObjectName(QStringLiteral("DBTreeView"));
    tree_->bind(classes_, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    tree_->viewport()->installEventFilter(this);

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
                ui::notice(QStringLiteral("请选择类别！"), this);
                return;
            }
            if (currentCode().isEmpty())
                return;   // the root
            if (onMove)
                onMove();
        });
    }

    connect(tree_, &ui::DatasetTree::edited, this, &GoodsClassTree::DBTreeViewEdited);
    connect(tree_, &QTreeWidget::itemClicked, this, [this] { Q_EMIT classClicked(); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { Q_EMIT classActivated(); });
}

void GoodsClassTree::open()
{
    dm_.openQuery(classes_, QString::fromUtf16(kClassSql));
    tree_->reload();
}

void GoodsClassTree::reload()
{
    tree_->reload();
}

QString GoodsClassTree::field(const char16_t* name) const
{
    if (!classes_.active() || classes_.recNo() < 0 || currentKey() < 0)
        return {};
    return classes_.fieldByName(name).asString();
}

qint64 GoodsClassTree::currentKey() const { return tree_->currentKey(); }
QString GoodsClassTree::currentCode() const { return field(u"gc_sn"); }
QString GoodsClassTree::currentClassId() const { return field(u"gc_cid"); }
QString GoodsClassTree::currentName() const { return field(u"gc_name"); }
bool GoodsClassTree::rootIsCurrent() const { return currentKey() >= 0 && field(u"gc_pid") == u"0"; }

bool GoodsClassTree::selectClassCode(const QString& code)
{
    for (int r = 0; r < classes_.recordCount(); ++r)
        if (classes_.text(r, classes_.fieldIndex(u"gc_sn")) == code)
            return tree_->selectKey(classes_.value(r, classes_.fieldIndex(u"gc_key")).toInteger());
    return false;
}

void GoodsClassTree::selectRoot()
{
    if (QTreeWidgetItem* root = tree_->topLevelItemCount() ? tree_->topLevelItem(0) : nullptr) {
        root->setExpanded(true);
        tree_->selectKey(tree_->keyOf(root));
    }
}

void GoodsClassTree::setTreeButton()
{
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
            if (QTreeWidgetItem* item = tree_->itemAt(e->position().toPoint()))
                tree_->setCurrentItem(item);
            showPopup(e->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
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
    if (!ui::confirm(QStringLiteral("您确定要删除当前类别吗?"), this))
        return;
    const qint64 parentKey = classes_.fieldByName(u"gc_pid").asInteger();
    deleteClassTree(dm_, key);
    classes_.requery();
    tree_->reload();
    tree_->selectKey(parentKey);
}

}  // namespace masterdata
