/*
 * Manages the roles and the rights each one holds. The list window reads all roles into the Q_Role
 * query, and the role dialog takes the query of the same name from the data module, so modifying
 * starts from the row on which the list stands. The dialog shows the rights as a tree of groups;
 * on OK its ticks become one text of 1 and 0 per group for saveRole(). When the dialog ends, the
 * list window reads the roles again.
 */
#include "shell/windows/role_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/dataset_model.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

QString text16(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

void applyFontSize(QWidget* w, int size)
{
    if (size <= 0)
        return;
    QFont f = w->font();
    f.setPointSize(size);
    w->setFont(f);
}

}  // namespace

// ---- TF_Role_Add -----------------------------------------------------------------------

TF_Role_Add::TF_Role_Add(db::TF_DataModule& dm, const common::RunState& state, RoleMode mode, QWidget* parent)
    : QDialog(parent),
      tname(new QLineEdit(this)),
      chkTree(new QTreeWidget(this)),
      chkSele(new QCheckBox(QStringLiteral("全选"), this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("取消(Esc)"), this)),
      dm_(dm),
      state_(state),
      mode_(mode),
      Q_Role(dm.query(u"Q_Role"))
{
    setWindowTitle(QStringLiteral("增加角色"));
    tname->setObjectName(QStringLiteral("tname"));
    chkTree->setObjectName(QStringLiteral("chkTree"));
    chkSele->setObjectName(QStringLiteral("chkSele"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    tname->setMaxLength(16);
    // Characters that a name never holds are refused as they are typed.
    tname->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"([^!"%&',=?@\[\]\\^]*)")), tname));
    chkTree->setHeaderHidden(true);
    // Without an auto default button, Enter in the name field does not save a half-filled role; F5
    // or a click does.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("角色名称"), this));
    nameRow->addWidget(tname, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkSele);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(new QLabel(QStringLiteral("操作权限"), this));
    layout->addWidget(chkTree, 1);
    layout->addLayout(buttons);
    resize(420, 560);

    connect(chkSele, &QCheckBox::toggled, this, &TF_Role_Add::chkSeleClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Role_Add::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Role_Add::btnCancelClick);
}

// Fills the dialog on the first show only. Show events also come when a window returns from being
// minimised, and filling again would throw away the entered name and ticks.
void TF_Role_Add::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TF_Role_Add::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        btnOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The name is cleared before setChkTree(), which puts the existing name back when a role is
// modified. A new role starts with all rights ticked.
void TF_Role_Add::FormActivate()
{
    applyFontSize(this, state_.formFontSize);
    tname->clear();
    setChkTree();
    if (mode_ == RoleMode::Add) {
        chkSele->setChecked(true);
        chkSeleClick();
    }
    tname->setFocus();
}

// Builds a node per right group with a leaf for each right. In modify mode the name and the
// granted rights come from the current row of Q_Role, each group from its own column, so the query
// must be open on the wanted role.
void TF_Role_Add::setChkTree()
{
    chkTree->clear();
    const bool modi = mode_ == RoleMode::Modi;
    if (modi)
        tname->setText(Q_Role.fieldByName(u"r_name").asString());
    for (const common::RightGroup& g : common::kRightGroups) {
        auto* node = new QTreeWidgetItem(chkTree, QStringList{text16(g.caption)});
        // With auto tristate Qt derives the group's box from its leaves: a partly granted group
        // shows as partly checked, and ticking the group ticks its leaves.
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        node->setCheckState(0, Qt::Unchecked);
        // Positions count from 1 again under every group node.
        const QString granted = modi ? Q_Role.fieldByName(QStringView(g.column.data(), qsizetype(g.column.size()))).asString()
                                     : QString();
        int position = 0;
        for (const char16_t* right : g.rights) {
            ++position;
            auto* leaf = new QTreeWidgetItem(node, QStringList{QString::fromUtf16(right)});
            leaf->setFlags(leaf->flags() | Qt::ItemIsUserCheckable);
            leaf->setCheckState(0, common::rightGranted(granted, position) ? Qt::Checked : Qt::Unchecked);
        }
    }
    chkTree->expandAll();
}

// Copies the box to the whole tree, leaves included, since rightTexts() reads the ticks from the
// leaves. Nothing leads back: unticking one right later leaves the box as it is.
void TF_Role_Add::chkSeleClick()
{
    const Qt::CheckState state = chkSele->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int g = 0; g < chkTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* node = chkTree->topLevelItem(g);
        node->setCheckState(0, state);
        for (int r = 0; r < node->childCount(); ++r)
            node->child(r)->setCheckState(0, state);
    }
}

// Gives each group a text with one character per right. In a group of four with the first and
// third ticked it is "1010". The characters follow the order in which setChkTree() numbered the
// leaves, so the tree must not be sorted.
RoleTexts TF_Role_Add::rightTexts() const
{
    RoleTexts texts;
    for (int n = 0; n < chkTree->topLevelItemCount(); ++n) {
        const QTreeWidgetItem* node = chkTree->topLevelItem(n);
        // The group of a right is the one named by its parent node.
        size_t g = 0;
        while (g < common::kRightGroups.size() && text16(common::kRightGroups[g].caption) != node->text(0))
            ++g;
        if (g == common::kRightGroups.size())
            continue;
        for (int r = 0; r < node->childCount(); ++r)
            texts[g] += node->child(r)->checkState(0) == Qt::Checked ? u'1' : u'0';
    }
    return texts;
}

void TF_Role_Add::btnOKClick()
{
    const QString name = tname->text().trimmed();
    if (name.isEmpty()) {
        ui::notice(QStringLiteral("角色名称必须填写！"), this);
        return;
    }
    // An empty answer means the role was saved. After a refusal the dialog stays open with its
    // entries, so they can be corrected.
    const QString refusal = saveRole(dm_, Q_Role, mode_, name, rightTexts());
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

void TF_Role_Add::btnCancelClick()
{
    reject();
}

// ---- TF_Role ---------------------------------------------------------------------------

TF_Role::TF_Role(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      cxGrid1(new QTableView(this)),
      lCount(new QLabel(this)),
      btnAdd(new QPushButton(QStringLiteral("增加"), this)),
      btnModi(new QPushButton(QStringLiteral("修改"), this)),
      btnDel(new QPushButton(QStringLiteral("删除"), this)),
      btnExit(new QPushButton(QStringLiteral("退出"), this)),
      dm_(dm),
      state_(state),
      Q_Role(dm.query(u"Q_Role")),
      model_(new ui::DatasetModel(Q_Role,
                                  {{QStringLiteral("r_sn"), QStringLiteral("角色编号")},
                                   {QStringLiteral("r_name"), QStringLiteral("角色名称")}},
                                  this))
{
    setWindowTitle(QStringLiteral("角色管理"));
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnModi->setObjectName(QStringLiteral("btnModi"));
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnExit->setObjectName(QStringLiteral("btnExit"));

    // Setting the model also gives the grid its selection model, so this has to come before the
    // currentRowChanged connection below.
    cxGrid1->setModel(model_);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    for (QPushButton* b : {btnAdd, btnModi, btnDel, btnExit})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnModi);
    buttons->addWidget(btnDel);
    buttons->addStretch(1);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(lCount);
    resize(520, 420);

    connect(btnAdd, &QPushButton::clicked, this, &TF_Role::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Role::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Role::btnDelClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Role::btnExitClick);
    connect(cxGrid1, &QTableView::doubleClicked, this, &TF_Role::cxGrid1DblClick);
    // Selecting a row moves the dataset, since the buttons work on its current record. The
    // comparison with recNo() stops a needless move when followGrid() puts the grid where the
    // dataset already stands.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && current.row() != Q_Role.recNo())
            Q_Role.moveTo(current.row());
    });
    connect(&Q_Role, &db::Dataset::reset, this, &TF_Role::updateFooter);
}

void TF_Role::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Role::FormActivate()
{
    applyFontSize(this, state_.formFontSize);
    dm_.openQuery(Q_Role, QStringLiteral("select * from jxc_role order by id"));
    followGrid();
}

void TF_Role::updateFooter()
{
    lCount->setText(QStringLiteral("记录数：") + QString::number(Q_Role.active() ? Q_Role.recordCount() : 0));
}

// The opposite direction to the selection handler: the grid goes to the dataset's row. With a
// negative recNo() there is no row to select and the grid is left alone.
void TF_Role::followGrid()
{
    updateFooter();
    if (Q_Role.recNo() >= 0)
        cxGrid1->setCurrentIndex(model_->index(Q_Role.recNo(), 0));
}

void TF_Role::showRoleDialog(RoleMode mode)
{
    {
        // The inner block destroys the dialog before the query it refers to is opened again. The
        // roles are read again after a cancel too.
        TF_Role_Add dialog(dm_, state_, mode, this);
        dialog.exec();
    }
    // Coming back to the list activates it again, which reads the roles afresh.
    FormActivate();
}

void TF_Role::btnAddClick()
{
    showRoleDialog(RoleMode::Add);
}

void TF_Role::btnModiClick()
{
    if (!Q_Role.active() || Q_Role.isEmpty())
        return;
    const QString refusal = roleModifyRefusal(Q_Role.fieldByName(u"r_sn").asString());
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    showRoleDialog(RoleMode::Modi);
}

// The click has already made its row current, so this modifies the row under the pointer, with the
// same refusals as the button.
void TF_Role::cxGrid1DblClick()
{
    btnModiClick();
}

void TF_Role::btnDelClick()
{
    if (!Q_Role.active() || Q_Role.isEmpty())
        return;
    // The refusal comes before the question, so nobody confirms a deletion that is then denied.
    const QString refusal = roleDeleteRefusal(dm_, Q_Role.fieldByName(u"r_sn").asString());
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    if (ui::confirm(QStringLiteral("您确定要删除选中的角色吗？"), this)) {
        Q_Role.remove();
        // The removal changes the dataset's position and count, and the grid and footer have to
        // follow.
        followGrid();
    }
}

void TF_Role::btnExitClick()
{
    close();
}

void TF_Role::FormClose()
{
    Q_Role.close();
}

// Accepting, rejecting and closing, also by btnExit, all pass through here, so Q_Role is closed
// each time; a later show opens it again in FormActivate().
void TF_Role::done(int result)
{
    FormClose();
    QDialog::done(result);
}

}  // namespace shell
