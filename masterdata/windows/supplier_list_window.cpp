#include "masterdata/windows/supplier_list_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/parties.h"
#include "masterdata/party_print.h"
#include "masterdata/party_texts.h"
#include "masterdata/suppliers.h"
#include "masterdata/windows/named_list_dialog.h"
#include "masterdata/windows/supplier_dialogs.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QPushButton* dialogButton(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* namedEdit(const QString& objectName, QWidget* parent, int maxLength = 32767)
{
    auto* e = new ui::SearchEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    return e;
}

// F5 does what the main button does, Esc leaves: the keys of the small dialogs.
void mainKeys(QDialog* dialog, QPushButton* main)
{
    new ui::KeyPreview(dialog, [dialog, main](QKeyEvent& key) {
        return ui::mainKeyOrEscape(*dialog, key, [main] { main->click(); });
    });
}

const QStringList& quickFields()
{
    static const QStringList fields{QStringLiteral("ghs_sn"),  QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
                                    QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    return fields;
}

}  // namespace

// ---- short code -------------------------------------------------------------------------------

TF_Ghsgl_Jm::TF_Ghsgl_Jm(const QString& name, const QString& shortCode, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修改简码"));
    lName = new QLabel(name, this);
    lName->setObjectName(QStringLiteral("lName"));
    tjm = namedEdit(QStringLiteral("tjm"), this, 20);
    tjm->setText(shortCode);
    btnSave = dialogButton(QStringLiteral("btnSave"), QStringLiteral("保存(F5)"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(lName);
    form->addRow(QStringLiteral("简        码："), tjm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnSave, btnExit}));
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    mainKeys(this, btnSave);
}

// ---- advanced search --------------------------------------------------------------------------

TF_Ghsgl_Search::TF_Ghsgl_Search(db::TF_DataModule& dm, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("供货商查找"));
    tname = namedEdit(QStringLiteral("tname"), this);
    tlxr = namedEdit(QStringLiteral("tlxr"), this);
    ttele = namedEdit(QStringLiteral("ttele"), this);
    taddress = namedEdit(QStringLiteral("taddress"), this);
    comType = new QComboBox(this);
    comType->setObjectName(QStringLiteral("comType"));
    comZone = new QComboBox(this);
    comZone->setObjectName(QStringLiteral("comZone"));
    guarded(this, [&] {
        ui::fillComboFromTable(comType, dm, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("id"),
                               QStringLiteral("1"), QString());
        ui::fillComboFromTable(comZone, dm, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id"),
                               QStringLiteral("1"), QString());
    });
    btnOK = dialogButton(QStringLiteral("btnOK"), QStringLiteral("确定(F5)"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("供货商名称："), tname);
    form->addRow(QStringLiteral("联系人："), tlxr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    form->addRow(QStringLiteral("供货商类型："), comType);
    form->addRow(QStringLiteral("所属地区："), comZone);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    mainKeys(this, btnOK);
}

std::vector<std::pair<QString, QString>> TF_Ghsgl_Search::values() const
{
    return {{QStringLiteral("ghs_name"), tname->text()},    {QStringLiteral("ghs_lxr"), tlxr->text()},
            {QStringLiteral("ghs_tele"), ttele->text()},    {QStringLiteral("ghs_address"), taddress->text()},
            {QStringLiteral("gt_name"), comType->currentText()}, {QStringLiteral("z_name"), comZone->currentText()}};
}

// ---- copy of a customer -----------------------------------------------------------------------

TF_Ghsgl_Copy::TF_Ghsgl_Copy(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), customers_(dm.query(u"Q_Khxx"))
{
    setWindowTitle(QStringLiteral("复制客户资料到供货商信息"));
    tkey = namedEdit(QStringLiteral("tkey"), this);
    grid = new ui::DataGrid(this);
    grid->setDataset(customers_, {{QStringLiteral("kh_name"), QStringLiteral("客户名称")},
                                  {QStringLiteral("kh_lxr"), QStringLiteral("联系人")},
                                  {QStringLiteral("kh_tele"), QStringLiteral("联系电话")},
                                  {QStringLiteral("kh_address"), QStringLiteral("联系地址")},
                                  {QStringLiteral("kt_name"), QStringLiteral("客户类型")},
                                  {QStringLiteral("z_name"), QStringLiteral("所属地区")}});
    btnOK = dialogButton(QStringLiteral("btnOK"), QStringLiteral("确定(F5)"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), this);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入客户信息查找："), this));
    keyRow->addWidget(tkey, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keyRow);
    layout->addWidget(grid, 1);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnExit}));
    resize(760, 460);
    connect(btnOK, &QPushButton::clicked, this, &TF_Ghsgl_Copy::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &ui::DataGrid::rowDoubleClicked, this, &TF_Ghsgl_Copy::saveValue);
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString& key) {
        customers_.setFilter(partyQuickFilter(customers_,
                                              {QStringLiteral("kh_jm"), QStringLiteral("kh_name"),
                                               QStringLiteral("kh_lxr"), QStringLiteral("kh_tele")},
                                              key));
    });
    mainKeys(this, btnOK);
}

TF_Ghsgl_Copy::~TF_Ghsgl_Copy()
{
    customers_.setFilter({});
    customers_.close();
}

void TF_Ghsgl_Copy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFont(this, state_.formFontSize);
    guarded(this, [this] {
        // The customers not disabled, of the operator's warehouses where parties are bound.
        const PartyListStatement s = partyListStatement(customerKind(), state_);
        dm_.openQuery(customers_, s.sql, s.params);
        customers_.setFilter([forbid = customers_.fieldIndex(u"kh_forbid")](const db::RowRef& row) {
            return !row.value(forbid).toBool();
        });
    });
}

void TF_Ghsgl_Copy::saveValue()
{
    if (!customers_.active() || customers_.isEmpty()) {
        reject();
        return;
    }
    guarded(this, [this] {
        const QString refusal = copyCustomerToSupplier(dm_, customers_.fieldByName(u"kh_sn").asString());
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        accept();
    });
}

// ---- the list ---------------------------------------------------------------------------------

TF_Ghsgl::TF_Ghsgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), list_(dm.query(u"Q_Ghsxx")), page_(new ui::ListPage(this))
{
    setObjectName(QStringLiteral("F_Ghsgl"));
    setWindowTitle(QStringLiteral("供货商信息"));
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };

    const auto add = [this](const char* name, const QString& caption, void (TF_Ghsgl::*handler)()) {
        QPushButton* b = page_->addButton(QString::fromLatin1(name), caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    add("btn_Add", QStringLiteral("增加"), &TF_Ghsgl::btn_AddClick);
    add("btn_Modi", QStringLiteral("修改"), &TF_Ghsgl::btn_ModiClick);
    add("btn_Dele", QStringLiteral("删除"), &TF_Ghsgl::btn_DeleClick);
    QPushButton* exit = page_->addButton(QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    add("btn_Prin", QStringLiteral("打印"), &TF_Ghsgl::btnPrinClick);
    btnImport_ = page_->addButton(QStringLiteral("btn_Import"), QStringLiteral("导入"));
    btnImport_->setAutoDefault(false);
    connect(btnImport_, &QPushButton::clicked, this, [this] {
        if (importSuppliers) {
            importSuppliers(this);
            reopen();
        }
    });
    add("btn_Copy", QStringLiteral("复制客户"), &TF_Ghsgl::btnCopyClick);
    add("btn_Search", QStringLiteral("查找"), &TF_Ghsgl::btn_SearchClick);
    add("btn_Export", QStringLiteral("导出"), &TF_Ghsgl::btnExportClick);

    page_->searchLabel()->setText(QStringLiteral("请输入供货商的相关信息进行查询："));
    page_->searchButton()->setText(QStringLiteral("查询(F2)"));
    page_->searchButton()->setAutoDefault(false);
    page_->searchEdit()->setObjectName(QStringLiteral("tkey"));
    page_->searchRow()->addWidget(new QLabel(QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)"), page_));

    QList<ui::GridColumn> columns;
    const std::pair<const char*, const char16_t*> shown[] = {
        {"ghs_sn", u"编号"}, {"ghs_name", u"供货商名称"}, {"ghs_lxr", u"联系人"}, {"ghs_tele", u"联系电话"},
        {"gt_name", u"供货商类型"}, {"z_name", u"所属地区"}, {"ghs_lwje", u"我方应付金额"},
        {"ghs_address", u"联系地址"}, {"ghs_default", u"默认供货商"}, {"ghs_forbid", u"禁用"}, {"ghs_jm", u"简码"},
        {"ghs_note", u"备注"}, {"ck_name", u"所属仓库"}, {"ghs_fr", u"法人"}, {"ghs_zczj", u"注册资金"},
        {"ghs_http", u"企业网址"}, {"ghs_khh", u"开户行"}, {"ghs_yhzh", u"银行账号"},
        {"ghs_yyzzh", u"统一社会信用代码"}, {"ghs_xkzh", u"许可证号"}, {"ghs_zczh", u"注册证号"},
        {"ghs_gsp", u"GSP证号"}, {"ghs_gmp", u"GMP证号"}, {"ghs_wtsh", u"委托书号"},
        {"ghs_zlbzxy", u"质量保证协议号"}, {"ghs_zlrzqk", u"质量认证情况"}, {"ghs_frno", u"法人身份证"},
        {"ghs_ypjyxkz", u"药品经营许可证"}, {"ghs_spjyxkz", u"食品经营许可证"}, {"ghs_ylqxxkz", u"医疗器械许可证"},
        {"ghs_elbapz", u"二类备案凭证"}, {"ghs_wtr", u"委托人姓名"}, {"ghs_wtrno", u"委托人身份证号"},
        {"ghs_shr", u"审核人"}, {"ghs_jyfw", u"经营范围"},
    };
    for (const auto& [field, caption] : shown) {
        ui::GridColumn c{QString::fromLatin1(field), QString::fromUtf16(caption)};
        if (c.field == u"ghs_lwje") {
            c.format = QStringLiteral("0.00");
            c.decimals = 2;
        }
        c.check = c.field == u"ghs_default" || c.field == u"ghs_forbid";
        columns.append(c);
    }
    page_->grid()->setDataset(list_, columns);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    resize(1100, 600);

    popup_ = new QMenu(this);
    const auto item = [this](const char* name, const QString& caption, void (TF_Ghsgl::*handler)()) {
        QAction* a = popup_->addAction(caption, this, handler);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    item("btnRAdd", QStringLiteral("增加(&S)"), &TF_Ghsgl::btn_AddClick);
    item("btnRModi", QStringLiteral("修改(&T)"), &TF_Ghsgl::btn_ModiClick);
    item("btnRDel", QStringLiteral("删除(&U)"), &TF_Ghsgl::btn_DeleClick);
    item("btnRForbid", QStringLiteral("禁用(&V)"), &TF_Ghsgl::btnRForbidClick)->setCheckable(true);
    popup_->addSeparator();
    item("btnRJm", QStringLiteral("修改简码(&W)"), &TF_Ghsgl::btnRJmClick);
    popup_->addSeparator();
    item("btnRSearch", QStringLiteral("查找(&X)"), &TF_Ghsgl::btn_SearchClick);
    item("btnRAll", QStringLiteral("全部(&Y)"), &TF_Ghsgl::btnRAllClick);
    item("btnRPrin", QStringLiteral("打印(&Z)"), &TF_Ghsgl::btnPrinClick);

    connect(page_->searchButton(), &QPushButton::clicked, this, &TF_Ghsgl::searchKeys);
    connect(page_->grid(), &ui::DataGrid::rowDoubleClicked, this, [this] { btn_ModiClick(); });
    connect(page_->grid(), &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& pos) {
        preparePopup();
        popup_->popup(pos);
    });
    connect(&list_, &db::Dataset::reset, this, &TF_Ghsgl::updateFooter);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F2) {
            searchKeys();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

QAction* TF_Ghsgl::action(const QString& objectName) const
{
    for (QAction* a : popup_->actions())
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

void TF_Ghsgl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Ghsgl::done(int r)
{
    list_.setFilter({});
    list_.close();
    state_.args.picKey.clear();
    QDialog::done(r);
}

void TF_Ghsgl::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    state_.args.picKey.clear();
    btnImport_->setVisible(bool(importSuppliers));
    page_->grid()->setColumnVisible(u"ck_name", state_.partyWarehouseBinding);
    guarded(this, [this] {
        const PartyListStatement s = partyListStatement(supplierKind(), state_);
        dm_.openQuery(list_, s.sql, s.params);
        searchKeys();
    });
}

bool TF_Ghsgl::hasRows() const
{
    return list_.active() && !list_.isEmpty();
}

void TF_Ghsgl::reopen()
{
    guarded(this, [this] {
        auto filter = page_->searchEdit()->text();
        list_.requery();
        list_.setFilter(partyQuickFilter(list_, quickFields(), filter));
    });
}

void TF_Ghsgl::updateFooter()
{
    page_->grid()->setFooterText(u"ghs_sn", QStringLiteral("记录数"));
    page_->grid()->setFooterText(u"ghs_name", QString::number(list_.active() ? list_.recordCount() : 0));
}

void TF_Ghsgl::searchKeys()
{
    if (list_.active())
        list_.setFilter(partyQuickFilter(list_, quickFields(), page_->searchEdit()->text()));
}

void TF_Ghsgl::btnRAllClick()
{
    page_->searchEdit()->clear();
    searchKeys();
}

void TF_Ghsgl::btn_AddClick()
{
    TF_Ghsgl_Add dialog(dm_, state_, {}, this);
    if (runDialog(dialog) == QDialog::Accepted)
        reopen();
}

void TF_Ghsgl::btn_ModiClick()
{
    if (!hasRows())
        return;
    TF_Ghsgl_Add dialog(dm_, state_, list_.fieldByName(u"id").asInteger(), this);
    if (runDialog(dialog) == QDialog::Accepted)
        reopen();
}

void TF_Ghsgl::btn_DeleClick()
{
    if (!hasRows())
        return;
    const QString code = list_.fieldByName(u"ghs_sn").asString();
    guarded(this, [&] {
        const QString refusal = partyDeleteRefusal(dm_, supplierKind(), code);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(texts::kSupplierDeleteQuestion), this))
            return;
        deleteParty(dm_, supplierKind(), code);
        reopen();
    });
}

void TF_Ghsgl::preparePopup()
{
    if (hasRows())
        action(QStringLiteral("btnRForbid"))->setChecked(list_.fieldByName(u"ghs_forbid").asBoolean());
}

void TF_Ghsgl::btnRForbidClick()
{
    if (!hasRows())
        return;
    const bool disabled = action(QStringLiteral("btnRForbid"))->isChecked();
    guarded(this, [&] {
        setPartyDisabled(dm_, supplierKind(), list_.fieldByName(u"id").asInteger(), disabled);
        reopen();
    });
}

void TF_Ghsgl::btnRJmClick()
{
    if (!hasRows())
        return;
    TF_Ghsgl_Jm dialog(list_.fieldByName(u"ghs_name").asString(), list_.fieldByName(u"ghs_jm").asString(), this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    guarded(this, [&] {
        setPartyShortCode(dm_, supplierKind(), list_.fieldByName(u"id").asInteger(), dialog.tjm->text());
        reopen();
    });
}

void TF_Ghsgl::btn_SearchClick()
{
    TF_Ghsgl_Search dialog(dm_, this);
    if (runDialog(dialog) != QDialog::Accepted || !list_.active())
        return;
    const db::Dataset::Filter filter = partyFieldsFilter(list_, dialog.values());
    if (!filter) {
        btnRAllClick();
        return;
    }
    list_.setFilter(filter);
}

void TF_Ghsgl::btnPrinClick()
{
    if (!hasRows())
        return;
    const auto output = printOutput(this);
    if (const common::PrintResult r = printSupplierList(dm_, list_, *output); !r.ok())
        ui::notice(r.message, this);
}

void TF_Ghsgl::btnExportClick()
{
    if (hasRows())
        page_->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
}

void TF_Ghsgl::btnCopyClick()
{
    TF_Ghsgl_Copy dialog(dm_, state_, this);
    if (runDialog(dialog) == QDialog::Accepted)
        reopen();
}

}  // namespace masterdata
