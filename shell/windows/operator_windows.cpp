/*
 * Shows the operators in a grid and lets the user search, add, modify, delete, copy and paste
 * them. The list window and the modify dialog share one dataset, Q_Admin, whose current record is
 * the operator worked on, so grid selection and record position are kept in step. Each editing
 * dialog fills its fields when shown, gathers them into an OperatorForm on OK and saves through
 * its own override of save. After an accepted dialog, a deletion or a paste the list is opened
 * again. Closing the list window closes the dataset, and the next show reopens it.
 */
#include "shell/windows/operator_windows.h"

#include "common/number_format.h"
#include "common/text.h"
#include "db/data_module.h"
#include "shell/texts.h"
#include "shell/windows/typed_characters.h"
#include "ui/combo_fill.h"
#include "ui/dataset_model.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace shell {

namespace {

constexpr int kTypedLength = 16;

// The list's amounts in the till's money format and its flags as check marks.
class OperatorListModel : public QIdentityProxyModel {
public:
    explicit OperatorListModel(QObject* parent) : QIdentityProxyModel(parent) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int column = index.column();
        if (column == kAmount && role == Qt::DisplayRole)
            return common::formatNumber(QIdentityProxyModel::data(index, Qt::EditRole).toString().toDouble(),
                                        QStringLiteral("￥,0.00;￥-,0.00"));
        if (column == kAmount && role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // Only the exact text "True" gives a check mark; other text, empty included, shows an
        // unticked box.
        if (column >= kPos) {
            const bool on = QIdentityProxyModel::data(index, Qt::EditRole).toString() == QStringLiteral("True");
            if (role == Qt::CheckStateRole)
                return on ? Qt::Checked : Qt::Unchecked;
            // Without this the words True and False would stand beside the check marks.
            if (role == Qt::DisplayRole)
                return {};
        }
        return QIdentityProxyModel::data(index, role);
    }

    // Positions in the column list that the TF_Admin constructor gives its DatasetModel: a_sn 0,
    // a_name 1, r_name 2, a_zreoje 3, a_pos 4, a_jy 5. Reordering that list means changing these
    // too, and a column added after a_jy would be drawn as a check mark.
    static constexpr int kAmount = 3;
    static constexpr int kPos = 4;   // a_pos, then a_jy
};

}  // namespace

// ---- the add and modify dialogs ---------------------------------------------------------

OperatorDialog::OperatorDialog(db::TF_DataModule& dm, const QString& caption, bool withDisabledFlag, QWidget* parent)
    : QDialog(parent),
      tname(new QLineEdit(this)),
      tpwd(new QLineEdit(this)),
      tpwd1(new QLineEdit(this)),
      tzreoje(new QLineEdit(this)),
      comRole(new QComboBox(this)),
      chkPos(new QCheckBox(QStringLiteral("POS柜长"), this)),
      chkJy(new QCheckBox(QStringLiteral("停用"), this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("取消(Esc)"), this)),
      dm_(dm)
{
    setWindowTitle(caption);
    tname->setMaxLength(kTypedLength);
    for (QLineEdit* pwd : {tpwd, tpwd1}) {
        ui::makePasswordField(pwd);
        pwd->setMaxLength(kTypedLength);
    }
    // Six characters with the point counted: 999999 and 999.99 fit, 1000.50 does not.
    tzreoje->setMaxLength(6);
    auto* amount = new QDoubleValidator(0, 999999, 2, tzreoje);
    // Standard notation keeps out entries such as 1e5.
    amount->setNotation(QDoubleValidator::StandardNotation);
    amount->setLocale(QLocale::c());
    tzreoje->setValidator(amount);
    // When hidden, the box keeps its initial unticked state, so the add dialog sends disabled as
    // false.
    chkJy->setVisible(withDisabledFlag);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户名称"), tname);
    fields->addRow(QStringLiteral("用户密码"), tpwd);
    fields->addRow(QStringLiteral("再次输入密码"), tpwd1);
    fields->addRow(QStringLiteral("抹零金额"), tzreoje);
    fields->addRow(QStringLiteral("所属角色"), comRole);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkPos);
    flags->addWidget(chkJy);
    flags->addStretch();
    fields->addRow(QString(), flags);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));

    connect(btnOK, &QPushButton::clicked, this, &OperatorDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// The fields are filled here and not in the constructor because FormActivate is pure virtual:
// while the base is being constructed, the subclass's version cannot be reached.
void OperatorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::catchErrors([this] { FormActivate(); });
    tname->setFocus();
}

// Must run before a subclass chooses the current role, since one selects by index and the other by
// the r_name text.
void OperatorDialog::fillRoles()
{
    ui::fillCodeCombo(comRole, dm_, QStringLiteral("jxc_role"), QStringLiteral("r_name"), QStringLiteral("r_sn"),
                      QStringLiteral("id"), QString());
}

bool OperatorDialog::FormKeyDown(QKeyEvent& key)
{
    // Enter is taken first because QDialog would otherwise use it to press its default button;
    // here it walks through the fields.
    if (ui::isEnterKey(key)) {
        focusNextChild();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
}

// Collects the controls without judging them: both password entries are passed on as typed, and
// the answer to whether they will do comes from save.
void OperatorDialog::btnOKClick()
{
    OperatorForm form;
    form.name = tname->text();
    form.password = tpwd->text();
    form.password2 = tpwd1->text();
    // With no role selected the index is -1 and the role code goes out empty.
    form.roleCode = comRole->currentIndex() >= 0 ? ui::getComboCode(comRole, comRole->currentIndex()) : QString();
    // An empty amount box counts as 0.
    form.maxRoundOff = tzreoje->text().toDouble();
    form.posSupervisor = chkPos->isChecked();
    form.disabled = chkJy->isChecked();
    // The lambda holds form by reference, so it may run only while this method does.
    ui::acceptWhenSaved(*this, [this, &form] { return save(form); });
}

TF_Admin_Add::TF_Admin_Add(db::TF_DataModule& dm, QWidget* parent)
    : OperatorDialog(dm, QStringLiteral("增加操作员"), false, parent)
{
}

void TF_Admin_Add::FormActivate()
{
    tname->clear();
    tpwd->clear();
    tpwd1->clear();
    tzreoje->setText(QStringLiteral("0"));
    chkPos->setChecked(false);
    fillRoles();
    // With no roles in the table the selection is -1, which btnOKClick turns into an empty role
    // code.
    comRole->setCurrentIndex(comRole->count() > 0 ? 0 : -1);
}

QString TF_Admin_Add::save(const OperatorForm& form)
{
    return addOperator(dm_, form);
}

TF_Admin_Modi::TF_Admin_Modi(db::TF_DataModule& dm, db::Dataset& list, QWidget* parent)
    : OperatorDialog(dm, QStringLiteral("修改操作员"), true, parent), list_(list)
{
}

// Copies the list's current record into the fields. The id is kept apart in id_, so save writes to
// the operator the fields came from and does not depend on where the list stands by then.
void TF_Admin_Modi::FormActivate()
{
    id_ = list_.fieldByName(u"id").asInteger();
    tname->setText(list_.fieldByName(u"a_name").asString());
    tzreoje->setText(db::realText(list_.fieldByName(u"a_zreoje").asFloat()));
    chkPos->setChecked(list_.fieldByName(u"a_pos").asBoolean());
    chkJy->setChecked(list_.fieldByName(u"a_jy").asBoolean());
    // The password boxes start empty and the stored password is not put in them; if left so, two
    // empty strings go to modifyOperator.
    tpwd->clear();
    tpwd1->clear();
    fillRoles();
    // The role is found by its displayed name. If that name is not in the combo, findText gives -1
    // and no role is selected.
    comRole->setCurrentIndex(comRole->findText(list_.fieldByName(u"r_name").asString()));
    // The built-in administrator keeps his role and cannot be disabled.
    const bool builtin = list_.fieldByName(u"a_sn").asString() == QString::fromUtf16(kBuiltinOperatorCode);
    // Disabling only blocks input: btnOKClick still reads both controls, so the role and flag
    // loaded above are sent along unchanged.
    comRole->setEnabled(!builtin);
    chkJy->setEnabled(!builtin);
}

QString TF_Admin_Modi::save(const OperatorForm& form)
{
    return modifyOperator(dm_, id_, form);
}

// ---- the list ---------------------------------------------------------------------------

TF_Admin::TF_Admin(db::TF_DataModule& dm, QWidget* parent)
    : QDialog(parent),
      tkey(new QLineEdit(this)),
      btnSearch(new QPushButton(QStringLiteral("查询(F2)"), this)),
      btnAdd(new QPushButton(QStringLiteral("增加"), this)),
      btnModi(new QPushButton(QStringLiteral("修改"), this)),
      btnDel(new QPushButton(QStringLiteral("删除"), this)),
      btnExit(new QPushButton(QStringLiteral("退出"), this)),
      cxGrid1(new QTableView(this)),
      lCount(new QLabel(this)),
      PopupMenu1(new QMenu(this)),
      dm_(dm),
      list_(dm.query(u"Q_Admin"))
{
    setWindowTitle(QStringLiteral("操作员设置"));
    refuseSearchCharacters(tkey);
    // Buttons in a QDialog are auto-default, so Enter in the search box would press one of them,
    // such as 增加.
    for (QPushButton* b : {btnSearch, btnAdd, btnModi, btnDel, btnExit})
        b->setAutoDefault(false);

    auto* source = new ui::DatasetModel(list_,
                                        {{QStringLiteral("a_sn"), QStringLiteral("编号")},
                                         {QStringLiteral("a_name"), QStringLiteral("用户名称")},
                                         {QStringLiteral("r_name"), QStringLiteral("所属角色")},
                                         {QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额")},
                                         {QStringLiteral("a_pos"), QStringLiteral("POS柜长")},
                                         {QStringLiteral("a_jy"), QStringLiteral("停用")}},
                                        this);
    // An identity proxy keeps the source's rows and columns, so a grid row number can be compared
    // directly with the list's recNo.
    auto* shown = new OperatorListModel(this);
    shown->setSourceModel(source);
    // setModel gives the view a new selection model. It has to come before the currentRowChanged
    // connection below, and setting another model later would leave that connection on the old
    // one.
    cxGrid1->setModel(shown);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    actAdd = PopupMenu1->addAction(QStringLiteral("增加(&V)"), this, &TF_Admin::btnAddClick);
    actModi = PopupMenu1->addAction(QStringLiteral("修改(&W)"), this, &TF_Admin::btnModiClick);
    actDel = PopupMenu1->addAction(QStringLiteral("删除(&X)"), this, &TF_Admin::btnDelClick);
    actCopy = PopupMenu1->addAction(QStringLiteral("复制操作员(&Y)"), this, &TF_Admin::actCopyClick);
    actPaste = PopupMenu1->addAction(QStringLiteral("粘贴操作员(&Z)"), this, &TF_Admin::actPasteClick);

    auto* top = new QHBoxLayout;
    top->addWidget(btnAdd);
    top->addWidget(btnModi);
    top->addWidget(btnDel);
    top->addWidget(btnExit);
    top->addStretch();
    top->addWidget(tkey);
    top->addWidget(btnSearch);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(lCount);
    resize(720, 460);

    connect(btnAdd, &QPushButton::clicked, this, &TF_Admin::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Admin::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Admin::btnDelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Admin::btnSearchClick);
    connect(cxGrid1, &QTableView::doubleClicked, this, &TF_Admin::btnModiClick);
    // For a scroll area the signal's position is relative to the viewport, so the viewport does
    // the mapping to the screen.
    connect(cxGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(cxGrid1->viewport()->mapToGlobal(at)); });
    // The grid's current row is the list's current record, both ways.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Comparing first ends the echo: moving the record raises currentChanged, which
                // selects the row, which arrives here again with nothing left to do.
                if (current.isValid() && current.row() != list_.recNo())
                    list_.moveTo(current.row());
            });
    connect(&list_, &db::Dataset::currentChanged, this, [this](int row) {
        // A negative row means there is no record to select; the second test is the other half of
        // the echo guard.
        if (row >= 0 && cxGrid1->currentIndex().row() != row)
            cxGrid1->selectRow(row);
    });
    connect(&list_, &db::Dataset::reset, this, &TF_Admin::updateCount);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TF_Admin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Gives each showing a fresh start. The dataset comes from the data module and outlives this
// window, so a filter from an earlier search is dropped before the list is opened.
void TF_Admin::FormActivate()
{
    copied_ = {};
    actPaste->setEnabled(false);
    tkey->clear();
    list_.setFilter({});
    ui::catchErrors([this] { reload(); });
}

// Opens the list again and selects the row of its current record, so that the grid and the record
// agree before a button is used. An empty list has no row to select.
void TF_Admin::reload()
{
    openOperatorList(dm_);
    if (!list_.isEmpty())
        cxGrid1->selectRow(list_.recNo());
    updateCount();
}

void TF_Admin::updateCount()
{
    // A closed dataset counts as 0 and is not asked for its records.
    lCount->setText(QStringLiteral("数量：") + QString::number(list_.active() ? list_.recordCount() : 0));
}

bool TF_Admin::FormKeyDown(QKeyEvent& key)
{
    return ui::mainKeyOrEscape(*this, key, [this] { btnSearchClick(); }, Qt::Key_F2);
}

void TF_Admin::btnAddClick()
{
    TF_Admin_Add dialog(dm_, this);
    // The dialog has already saved when it returns Accepted; only the list needs refreshing.
    if (dialog.exec() == QDialog::Accepted)
        ui::catchErrors([this] { reload(); });
}

void TF_Admin::btnModiClick()
{
    // The modify dialog reads the current record as soon as it is shown, so there must be one.
    if (!list_.active() || list_.isEmpty())
        return;
    TF_Admin_Modi dialog(dm_, list_, this);
    if (dialog.exec() == QDialog::Accepted)
        ui::catchErrors([this] { reload(); });
}

void TF_Admin::btnDelClick()
{
    if (!list_.active() || list_.isEmpty())
        return;
    // Taken before anything is deleted, so the check and the deletion speak of the same operator.
    const QString code = list_.fieldByName(u"a_sn").asString();
    const QString name = list_.fieldByName(u"a_name").asString();
    ui::catchErrors([&] {
        // Asked before the confirmation, so the user is not made to confirm a deletion that would
        // then be refused.
        if (const QString refusal = deleteRefusal(dm_, code, name); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(kDeleteOperatorQuestion), this))
            return;
        deleteOperator(dm_, code);
        reload();
    });
}

// A key of blanks only removes the filter. Any other key is passed on as typed, its blanks
// included: trimming serves only the emptiness test. The filter captures the key by value because
// the dataset keeps it after this method has returned.
void TF_Admin::btnSearchClick()
{
    const QString key = tkey->text();
    if (common::trimBlanks(key).isEmpty())
        list_.setFilter({});
    else
        list_.setFilter([key](const db::RowRef& row) {
            return matchesOperatorSearch(row.text(u"a_name"), row.text(u"a_sn"), key);
        });
    updateCount();
}

void TF_Admin::actCopyClick()
{
    if (!list_.active() || list_.isEmpty())
        return;
    ui::catchErrors([this] {
        // If the copying throws, the assignment does not happen: the earlier copy and the state of
        // the paste action both stay.
        copied_ = copyOperator(dm_, list_.fieldByName(u"id").asInteger());
        actPaste->setEnabled(copied_.copied);
    });
}

void TF_Admin::actPasteClick()
{
    // The method is public and can be called without the menu, so a disabled action alone is not
    // enough. The buffer is not cleared after a paste, which allows another.
    if (!copied_.copied)
        return;
    ui::catchErrors([this] {
        pasteOperator(dm_, copied_);
        reload();
    });
}

void TF_Admin::done(int result)
{
    // The base call hides the dialog first, so the grid is not seen emptying when the dataset
    // closes.
    QDialog::done(result);
    list_.close();
}

}  // namespace shell
