/*
 * Lets the user pick a goods class from a tree that drops down under an edit. A click on the edit
 * only emits clicked(); showFor() then remembers that edit and places the panel, and confirm()
 * passes the dataset's current record to it through choose(), which emits chosen(). The tree has
 * no dataset until reopen() has run, and confirm() then just closes the panel.
 */
#include "ui/class_panel.h"

#include "db/data_module.h"
#include "ui/dataset_tree.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

ClassEdit::ClassEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    reset();
}

void ClassEdit::choose(const QString& name, const QString& code)
{
    setText(name);
    code_ = code;
    Q_EMIT chosen();
}

void ClassEdit::reset()
{
    // Unlike choose(), this emits nothing, so whoever resets the edit must refresh dependent
    // lists.
    setText(QStringLiteral("所有类别"));
    code_.clear();
}

void ClassEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    Q_EMIT clicked();
}

ClassPanel::ClassPanel(db::TF_DataModule& dm, QWidget* window)
    : QFrame(window), dm_(dm), tree_(new DatasetTree(this))
{
    setObjectName(QStringLiteral("classPanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    ok->setObjectName(QStringLiteral("btnClassOk"));
    quit->setObjectName(QStringLiteral("btnClassExit"));
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(quit);
    layout->addLayout(row);
    resize(260, 320);
    // Without this the panel, a child widget, would appear together with its window.
    hide();
    connect(ok, &QPushButton::clicked, this, &ClassPanel::confirm);
    connect(quit, &QPushButton::clicked, this, &QWidget::hide);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { confirm(); });
}

void reopenClassTree(db::TF_DataModule& dm, DatasetTree& tree)
{
    db::Dataset& classes = dm.query(u"Q_GClass5");
    dm.openQuery(classes, QStringLiteral("select * from jxc_goodsclass order by gc_key"));
    // The binding is made once; later calls only run the query again and reload the nodes.
    if (!tree.dataset())
        tree.bind(classes, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    tree.reload();
    if (tree.topLevelItemCount() > 0)
        tree.selectKey(tree.keyOf(tree.topLevelItem(0)));
}

void ClassPanel::reopen()
{
    reopenClassTree(dm_, *tree_);
}

void ClassPanel::showFor(ClassEdit* edit)
{
    edit_ = edit;
    // mapTo() needs the panel's parent to be an ancestor of the edit. An edit at (40, 10) with
    // height 24 puts the panel at (40, 34).
    const QPoint at = edit->mapTo(parentWidget(), QPoint(0, edit->height()));
    move(at);
    show();
    raise();
    tree_->setFocus();
}

void ClassPanel::confirm()
{
    db::Dataset* classes = tree_->dataset();
    if (!edit_ || !classes || classes->isEmpty()) {
        hide();
        return;
    }
    const QString name = classes->fieldByName(u"gc_name").asString();
    const QString code = classes->fieldByName(u"gc_sn").asString();
    // Hidden before choose(), so slots of chosen() run with the panel already closed.
    hide();
    edit_->choose(name, code);
}

}  // namespace ui
