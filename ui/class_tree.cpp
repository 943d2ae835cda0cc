/*
 * Shows goods classes in a DatasetTree and reads the current class's fields from the dataset's
 * current record. open() runs the query before reloading the tree, while reload() rebuilds the
 * tree without querying. The data module and the dataset are held by reference and must outlive
 * the widget.
 */
#include "ui/class_tree.h"

#include "db/data_module.h"
#include "ui/dataset_tree.h"

#include <QVBoxLayout>

namespace ui {

namespace {
const char16_t kClassSql[] = u"select * from jxc_goodsclass order by gc_key";
}

ClassTree::ClassTree(db::TF_DataModule& dm, db::Dataset& classes, QWidget* parent)
    : QWidget(parent), dm_(dm), classes_(classes), tree_(new DatasetTree(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    tree_->setObjectName(QStringLiteral("DBTreeView"));
    // Binding here fills in the column names; the rows come with open().
    tree_->bind(classes_, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    connect(tree_, &QTreeWidget::itemClicked, this, [this] { Q_EMIT classClicked(); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { Q_EMIT classActivated(); });
}

void ClassTree::open()
{
    dm_.openQuery(classes_, QString::fromUtf16(kClassSql));
    tree_->reload();
}

void ClassTree::reload()
{
    tree_->reload();
}

QString ClassTree::field(const char16_t* name) const
{
    // A closed dataset, no current record or no current node gives an empty string, so the
    // accessors below can be called at any time.
    if (!classes_.active() || classes_.recNo() < 0 || currentKey() < 0)
        return {};
    return classes_.fieldByName(name).asString();
}

qint64 ClassTree::currentKey() const { return tree_->currentKey(); }
QString ClassTree::currentCode() const { return field(u"gc_sn"); }
QString ClassTree::currentClassId() const { return field(u"gc_cid"); }
QString ClassTree::currentName() const { return field(u"gc_name"); }
// The root is the class whose gc_pid reads "0".
bool ClassTree::rootIsCurrent() const { return currentKey() >= 0 && field(u"gc_pid") == u"0"; }

bool ClassTree::selectClassCode(const QString& code)
{
    // Takes the first row with this code; the result is false when no row has it or the tree
    // cannot select its key.
    for (int r = 0; r < classes_.recordCount(); ++r)
        if (classes_.text(r, classes_.fieldIndex(u"gc_sn")) == code)
            return tree_->selectKey(classes_.value(r, classes_.fieldIndex(u"gc_key")).toInteger());
    return false;
}

void ClassTree::selectRoot()
{
    if (QTreeWidgetItem* root = tree_->topLevelItemCount() ? tree_->topLevelItem(0) : nullptr) {
        root->setExpanded(true);
        tree_->selectKey(tree_->keyOf(root));
    }
}

}  // namespace ui
