/*
 * Builds the windows that list, search, add, modify and classify customers, and passes their input
 * to functions such as saveCustomer and renameCustomerType, which answer with a refusal text when
 * they will not act. CustomerDialog serves both adding and modifying: without an id it starts a
 * new customer, with one it loads that row when it is shown. The type picker and the list window
 * use datasets of the data module that other code can reach by name, so the current row is shared
 * state. Results are read from a dialog after it has run, through chosen(), savedCode() or
 * values().
 */
#include "masterdata/windows/customer_windows.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/customers.h"
#include "masterdata/parties.h"
#include "masterdata/party_print.h"
#include "masterdata/party_texts.h"
#include "masterdata/windows/named_list_dialog.h"
#include "masterdata/windows/party_import_dialogs.h"
#include "masterdata/windows/supplier_dialogs.h"
#include "ui/check_tree.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// The object name equals the database column, for example kh_lxr, so a widget can be found by that
// name. setMaxLength makes the edit cut off longer text, whether typed, pasted or set by code. The
// parent owns the widget.
QLineEdit* field(const char* name, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

}  // namespace

// ---- customer types -------------------------------------------------------------------------

TF_Khgl_Type_Sele::TF_Khgl_Type_Sele(db::TF_DataModule& dm, qint64 id, const QString& name, QWidget* parent)
    : QDialog(parent), dm_(dm), id_(id)
{
    setWindowTitle(QStringLiteral("客户类型修改"));
    tname = namedEdit(QStringLiteral("tname"), this, 32);
    tname->setText(name);
    btnSave = dialogButton(QStringLiteral("btnSave"), QStringLiteral("保存(F5)"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("级别名称："), tname);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnSave, btnExit}));
    connect(btnSave, &QPushButton::clicked, this, &TF_Khgl_Type_Sele::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    mainKeys(this, btnSave);
}

void TF_Khgl_Type_Sele::btnSaveClick()
{
    // An empty string from renameCustomerType means the new name was taken. Otherwise the text is
    // shown and the dialog stays open, so the user can correct the name; accept() is reached only
    // after success, which tells the picker to reload.
    guarded(this, [this] {
        const QString refusal = renameCustomerType(dm_, id_, tname->text());
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        accept();
    });
}

// The dataset is the data module's Q_Khtype and not one of this dialog's own. The constructor only
// binds it to the grid; rows arrive in showEvent.
TF_Khgl_Type::TF_Khgl_Type(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), types_(dm.query(u"Q_Khtype"))
{
    setObjectName(QStringLiteral("F_Khgl_Type"));
    setWindowTitle(QStringLiteral("客户类型"));
    // The default runs a child dialog modally. It is a public member, so a caller can put in
    // another runner and have the child dialogs answered without exec().
    runDialog = [](QDialog& d) { return d.exec(); };
    grid = new ui::DataGrid(this);
    grid->setDataset(types_, {{QStringLiteral("kt_sn"), QStringLiteral("类型编号")},
                              {QStringLiteral("kt_name"), QStringLiteral("类型名称")}});
    btnModi = dialogButton(QStringLiteral("btnModi"), QStringLiteral("修改"), this);
    btnOK = dialogButton(QStringLiteral("btnOK"), QStringLiteral("确定"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ui::dialogButtonRow({btnModi, btnOK, btnExit}));
    layout->addWidget(grid, 1);
    resize(380, 320);
    connect(btnModi, &QPushButton::clicked, this, &TF_Khgl_Type::btnModiClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Khgl_Type::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click picks the type, the same as "确定". Renaming is reached through btnModi alone.
    connect(grid, &ui::DataGrid::rowDoubleClicked, this, &TF_Khgl_Type::btnOKClick);
}

// Only closes the dataset, because the data module owns it. The grid still exists at this point:
// child widgets are deleted later, by the base class destructor.
TF_Khgl_Type::~TF_Khgl_Type()
{
    types_.close();
}

// Reads the types whenever the dialog is shown, so a dialog that is shown again gets fresh rows.
// Until the first show the dataset may be inactive, which is why the button handlers test active()
// first.
void TF_Khgl_Type::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFont(this, state_.formFontSize);
    guarded(this, [this] { dm_.openQuery(types_, QStringLiteral("select * from jxc_khtype order by id")); });
}

void TF_Khgl_Type::btnModiClick()
{
    if (!types_.active() || types_.isEmpty())
        return;
    // The id and name are taken from the current row before the dialog runs, so the rename keeps
    // its target even if the cursor should move meanwhile.
    TF_Khgl_Type_Sele rename(dm_, types_.fieldByName(u"id").asInteger(), types_.fieldByName(u"kt_name").asString(), this);
    // The grid shows rows read earlier, so it needs a requery to display the new name. After a
    // cancel nothing has changed and the query is spared.
    if (runDialog(rename) == QDialog::Accepted)
        guarded(this, [this] { types_.requery(); });
}

// Accepts even when there is no row to pick, leaving chosen_ empty. Callers therefore have to test
// chosen() and not rely on the Accepted result.
void TF_Khgl_Type::btnOKClick()
{
    if (types_.active() && !types_.isEmpty())
        chosen_ = types_.fieldByName(u"kt_sn").asString();
    accept();
}

// ---- add and modify ----------------------------------------------------------------------------

CustomerDialog::CustomerDialog(db::TF_DataModule& dm, common::RunState& state, std::optional<qint64> id,
                               QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), id_(id)
{
    // The presence of an id decides between the two modes here and again in FormActivate,
    // btnTypeClick and the save.
    setObjectName(id ? QStringLiteral("F_Khgl_Modi") : QStringLiteral("F_Khgl_Add"));
    setWindowTitle(id ? QStringLiteral("修改客户") : QStringLiteral("增加客户"));
    runDialog = [](QDialog& d) { return d.exec(); };
    kh_name = field("kh_name", 128, this);
    comType = new QComboBox(this);
    comType->setObjectName(QStringLiteral("comType"));
    btnType = dialogButton(QStringLiteral("btnType"), QStringLiteral("..."), this);
    btnType->setFixedWidth(28);
    zone = new RegionField(dm, state, this);
    zone->tZone->setMaxLength(32);
    kh_lxr = field("kh_lxr", 32, this);
    kh_tele = field("kh_tele", 32, this);
    kh_xkzh = field("kh_xkzh", 32, this);
    kh_zczh = field("kh_zczh", 32, this);
    kh_lwje = new QDoubleSpinBox(this);
    kh_lwje->setObjectName(QStringLiteral("kh_lwje"));
    // The spin box limits any value to this range, also one set by code, and rounds to the two
    // decimals below: 12.346 becomes 12.35. Negative opening amounts are allowed.
    kh_lwje->setRange(-9999999.99, 9999999.99);
    kh_lwje->setDecimals(2);
    kh_lwje->setPrefix(QStringLiteral("￥"));
    kh_lwje->setButtonSymbols(QAbstractSpinBox::NoButtons);
    chkDefault = new QCheckBox(QStringLiteral("默认客户"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkForbid = new QCheckBox(QStringLiteral("禁用"), this);
    chkForbid->setObjectName(QStringLiteral("chkForbid"));
    kh_address = field("kh_address", 128, this);
    kh_note = field("kh_note", 255, this);
    chkTree = new ui::CheckTree(this);
    chkTree->setObjectName(QStringLiteral("chkTree"));
    chkTree->setMinimumHeight(120);
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    btnOK = dialogButton(QStringLiteral("btnOK"), QStringLiteral("确定(F5)"), this);
    btnCancel = dialogButton(QStringLiteral("btnCancel"), QStringLiteral("取消(Esc)"), this);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(comType, 1);
    typeRow->addWidget(btnType);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(kh_lwje, 1);
    amountRow->addWidget(chkDefault);
    amountRow->addWidget(chkForbid);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("客户名称："), kh_name);
    form->addRow(QStringLiteral("客户类型："), typeRow);
    form->addRow(QStringLiteral("所属地区："), zone);
    form->addRow(QStringLiteral("联系人："), kh_lxr);
    form->addRow(QStringLiteral("联系电话："), kh_tele);
    form->addRow(QStringLiteral("经营许可证号："), kh_xkzh);
    form->addRow(QStringLiteral("注册证号："), kh_zczh);
    form->addRow(QStringLiteral("期初应收："), amountRow);
    // The text separates its lines with carriage returns, while a QLabel breaks plain text at line
    // feeds, so they are exchanged.
    auto* hint = new QLabel(QString::fromUtf16(texts::kOpeningReceivableLabel).replace(u'\r', u'\n'), this);
    hint->setWordWrap(true);
    form->addRow(hint);
    form->addRow(QStringLiteral("联系地址："), kh_address);
    form->addRow(QStringLiteral("备        注："), kh_note);
    form->addRow(QStringLiteral("所属业务员："), chkTree);
    auto* ckLabel = new QLabel(QStringLiteral("绑定仓库："), this);
    form->addRow(ckLabel, comCk);
    // Kept as a member because FormActivate hands the label to fillBindingWarehouses together with
    // its combo box.
    ckLabel_ = ckLabel;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    resize(480, 640);

    connect(btnOK, &QPushButton::clicked, this, &CustomerDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnType, &QPushButton::clicked, this, &CustomerDialog::btnTypeClick);
    // Keys go through FormKeyDown before the focused widget handles them; a result of true means
    // the key has been used up.
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// The loading runs on every show, not once, so showing the same dialog again overwrites the fields
// it loads. The focus is set last, after the loading has filled and enabled the widgets.
void CustomerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded(this, [this] { FormActivate(); });
    kh_name->setFocus();
}

// Order matters: the region panel comes first, then Enter, then the keys of the dialog itself.
// With the panel open, F5 confirms the region instead of saving the customer, and Esc leaves the
// panel instead of the dialog. Keys the panel does not use fall through to the later steps.
bool CustomerDialog::FormKeyDown(QKeyEvent& key)
{
    // While the region panel shows, its keys act on it.
    if (zone->cxPanelZone->isVisible()) {
        switch (key.key()) {
        case Qt::Key_F8: zone->btnZAddClick(); return true;
        case Qt::Key_F5: zone->btnZOKClick(); return true;
        case Qt::Key_Escape: zone->btnZExitClick(); return true;
        default: break;
        }
    }
    // Enter moves on to the next field only from a line edit. It has to be caught before the last
    // step, or it could act on a dialog button while the user is still filling in the form.
    if (ui::isEnterKey(key) && qobject_cast<QLineEdit*>(focusWidget())) {
        focusNextChild();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
}

// Refills the combo box and selects the entry whose code equals typeCode_, so typeCode_ must be
// set before the call. With three types and a match at index 2, at ends as 2; without a match it
// stays 0 and the first type is selected; an empty list gives -1, no selection. Should a code
// occur twice, the last one wins.
void CustomerDialog::fillTypes()
{
    ui::fillCodeCombo(comType, dm_, QStringLiteral("jxc_khtype"), QStringLiteral("kt_name"), QStringLiteral("kt_sn"),
                      QStringLiteral("id"), QString());
    int at = 0;
    for (int i = 0; i < comType->count(); ++i)
        if (ui::getComboCode(comType, i) == typeCode_)
            at = i;
    comType->setCurrentIndex(comType->count() > 0 ? at : -1);
}

// Fills the choice lists first and only then the values, since selecting a warehouse or ticking
// salesmen needs the entries to be there.
void CustomerDialog::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    fillBindingWarehouses(comCk, ckLabel_, dm_, state_);
    zone->open();
    zone->cxPanelZone->hide();
    const QStringList staff = salesmanTreeNames(dm_);
    chkTree->setItems(QStringLiteral("选择业务员"), staff);
    // A new customer needs no row: the first type is preselected, because the cleared code
    // normally matches none, and the opening amount is open for entry. The return keeps the code
    // below from using an id that does not exist.
    if (!id_) {
        typeCode_.clear();
        fillTypes();
        openingEditable_ = true;
        kh_lwje->setValue(0);
        kh_lwje->setReadOnly(false);
        return;
    }
    db::Dataset& r =
        dm_.openSelectQuery(QStringLiteral("select * from jxc_khxx where id=?"), {db::Value(static_cast<long long>(*id_))});
    code_ = r.fieldByName(u"kh_sn").asString();
    typeCode_ = r.fieldByName(u"kt_sn").asString();
    kh_name->setText(r.fieldByName(u"kh_name").asString());
    kh_lxr->setText(r.fieldByName(u"kh_lxr").asString());
    kh_tele->setText(r.fieldByName(u"kh_tele").asString());
    kh_address->setText(r.fieldByName(u"kh_address").asString());
    kh_xkzh->setText(r.fieldByName(u"kh_xkzh").asString());
    kh_zczh->setText(r.fieldByName(u"kh_zczh").asString());
    kh_note->setText(r.fieldByName(u"kh_note").asString());
    kh_lwje->setValue(r.fieldByName(u"kh_lwje").asFloat());
    zone->tZone->setText(r.fieldByName(u"z_name").asString());
    chkDefault->setChecked(r.fieldByName(u"kh_default").asBoolean());
    chkForbid->setChecked(r.fieldByName(u"kh_forbid").asBoolean());
    // These two are copied out because they are needed after the record has been closed.
    const QString warehouse = r.fieldByName(u"ck_name").asString();
    const QString salesmen = r.fieldByName(u"kh_uname").asString();
    // Closed before fillTypes and the later calls run queries of their own through the same data
    // module.
    r.close();
    fillTypes();
    // The match is by name. A warehouse that is not in the list gives -1, so nothing is selected
    // and btnOKClick sends no warehouse.
    comCk->setCurrentIndex(comCk->findText(warehouse));
    // The built-in customer keeps its type and warehouse. Disabling the combo boxes only stops the
    // user: their current entries are still read and passed on when saving.
    const bool builtIn = code_ == QStringView(kBuiltInParty);
    comCk->setEnabled(!builtIn);
    comType->setEnabled(!builtIn);
    chkTree->setChecked(salesmenToTick(staff, salesmen));
    // Whether the opening amount may still change depends on the customer's code, so this comes
    // after code_ is loaded. The flag starts as false, and a failed load therefore leaves a
    // customer being modified without an editable amount.
    openingEditable_ = openingBalanceEditable(dm_, customerKind(), code_);
    kh_lwje->setReadOnly(!openingEditable_);
}

void CustomerDialog::btnTypeClick()
{
    TF_Khgl_Type types(dm_, state_, this);
    // The result is ignored, as chosen() alone tells whether a type was picked.
    runDialog(types);
    // A retail customer keeps its type while it is modified.
    if (!types.chosen() || (id_ && typeCode_ == QStringView(texts::kRetailType)))
        return;
    // Stored before the refill, because fillTypes selects by typeCode_.
    typeCode_ = *types.chosen();
    guarded(this, [this] { fillTypes(); });
}

// Copies the widgets into a CustomerSave and lets saveCustomer decide. The dialog closes only
// after a reported save; otherwise the entries stay for another try.
void CustomerDialog::btnOKClick()
{
    CustomerSave save;
    save.id = id_;
    save.name = kh_name->text();
    save.contact = kh_lxr->text();
    save.phone = kh_tele->text();
    save.address = kh_address->text();
    save.licence = kh_xkzh->text();
    save.certificate = kh_zczh->text();
    save.note = kh_note->text();
    // Index -1 means no selection and has no code to fetch, so an empty code is sent.
    save.typeCode = comType->currentIndex() >= 0 ? ui::getComboCode(comType, comType->currentIndex()) : QString();
    save.zone = zone->tZone->text();
    save.isDefault = chkDefault->isChecked();
    save.disabled = chkForbid->isChecked();
    save.salesmen = chkTree->checkedTexts();
    if (comCk->currentIndex() >= 0) {
        save.warehouseCode = ui::getComboCode(comCk, comCk->currentIndex());
        save.warehouseName = comCk->currentText();
    }
    save.opening = kh_lwje->value();
    // The amount is always sent; this flag goes with it, so that saveCustomer knows whether the
    // field was open to the user.
    save.openingEditable = openingEditable_;
    guarded(this, [&] {
        // saveCustomer gets the question box as a callback, so it can ask in the middle of its
        // work without knowing about windows. The question appears over this dialog.
        const PartySaved r = saveCustomer(dm_, state_, save, [this](const QString& q) { return ui::confirm(q, this); });
        if (!r.refusal.isEmpty()) {
            ui::notice(r.refusal, this);
            kh_name->setFocus();
            return;
        }
        // Neither refused nor saved: the dialog simply stays open, without a message.
        if (!r.saved)
            return;
        // Set before accept(), since addCustomerFromPanel reads it as soon as exec() returns.
        savedCode_ = r.code;
        accept();
    });
}

TF_Khgl_Add::TF_Khgl_Add(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : CustomerDialog(dm, state, std::nullopt, parent)
{
}

TF_Khgl_Modi::TF_Khgl_Modi(db::TF_DataModule& dm, common::RunState& state, qint64 id, QWidget* parent)
    : CustomerDialog(dm, state, id, parent)
{
}

// ---- search and list ---------------------------------------------------------------------------

TF_Khgl_Search::TF_Khgl_Search(db::TF_DataModule& dm, QWidget* parent)
    : PartySearchDialog(dm,
                        {QStringLiteral("客户查找"), QStringLiteral("客户名称："), QStringLiteral("客户类型："),
                         {QStringLiteral("kh_name"), QStringLiteral("kh_lxr"), QStringLiteral("kh_tele"),
                          QStringLiteral("kh_address"), QStringLiteral("kt_name"), QStringLiteral("z_name")},
                         "jxc_khtype", "kt_name", QStringLiteral("取消(Esc)")},
                        parent)
{
}

// The base window does the work of the list; this constructor describes the customers to it: their
// kind, titles, columns, the amount column, the columns for filtering and the delete question. The
// column order here is the order in the description.
TF_Khgl::TF_Khgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : PartyListWindow(dm, state,
                      {&customerKind(),
                       QStringLiteral("F_Khgl"),
                       QStringLiteral("客户信息"),
                       QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)"),
                       {
                           {"kh_sn", u"编号"}, {"kh_name", u"客户名称"}, {"kh_lxr", u"联系人"},
                           {"kh_tele", u"联系电话"}, {"ktname", u"客户类型"}, {"z_name", u"所属地区"},
                           {"kh_zczh", u"注册证号"}, {"kh_xkzh", u"经营许可证号"}, {"kh_lwje", u"我方应收金额"},
                           {"kh_address", u"联系地址"}, {"kh_default", u"默认客户"}, {"kh_forbid", u"禁用"},
                           {"kh_jm", u"简码"}, {"kh_note", u"备注"}, {"kh_uname", u"业务员"}, {"ck_name", u"所属仓库"},
                       },
                       QStringLiteral("kh_lwje"),
                       {QStringLiteral("kh_sn"), QStringLiteral("kh_name"), QStringLiteral("kh_jm"),
                        QStringLiteral("kh_lxr"), QStringLiteral("kh_tele"), QStringLiteral("kh_address")},
                       texts::kCustomerDeleteQuestion},
                      parent)
{
    // The dialog gets the widget that opened it as parent, so it lies over that one. The lambda
    // holds this and must not be called after the window is gone.
    importParties = [this](QWidget* opener) {
        TF_Khgl_Import dialog(dm_, state_, opener);
        runDialog(dialog);
    };
}

// True only when the dialog was accepted, which lets the base window tell a save from a cancel.
// The same holds for runModifyDialog.
bool TF_Khgl::runAddDialog()
{
    TF_Khgl_Add dialog(dm_, state_, this);
    return runDialog(dialog) == QDialog::Accepted;
}

bool TF_Khgl::runModifyDialog(qint64 id)
{
    TF_Khgl_Modi dialog(dm_, state_, id, this);
    return runDialog(dialog) == QDialog::Accepted;
}

// No value means the search was cancelled, which differs from an accepted search that returns its
// values, even if these are blank.
std::optional<std::vector<std::pair<QString, QString>>> TF_Khgl::runSearchDialog()
{
    TF_Khgl_Search dialog(dm_, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

common::PrintResult TF_Khgl::print(report::ReportOutput& output)
{
    return printCustomerList(dm_, list(), output);
}

// Runs the dialog with exec() directly, as there is no window here with a replaceable runner. The
// code is read while the dialog still exists and returned as a copy.
QString addCustomerFromPanel(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
{
    TF_Khgl_Add dialog(dm, state, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.savedCode() : QString();
}

// Relies on the caller having opened Q_Khxx and placed it on the wanted row; with no row it does
// nothing. The outcome is not reported and nothing is requeried here, so refreshing is up to the
// caller.
void modifyCustomerFromPanel(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
{
    db::Dataset& customers = dm.query(u"Q_Khxx");
    if (!customers.active() || customers.isEmpty())
        return;
    TF_Khgl_Modi dialog(dm, state, customers.fieldByName(u"id").asInteger(), parent);
    dialog.exec();
}

}  // namespace masterdata
