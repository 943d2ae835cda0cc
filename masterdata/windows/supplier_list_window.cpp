/*
 * Extends a general party list window into the supplier list and adds two commands of its own,
 * copying a customer into a supplier and viewing a supplier's pictures. The base class receives a
 * table of columns, texts and search fields, and the overrides supply the add, modify, search and
 * print steps. Dialogs go through runDialog, and a result other than Accepted leaves the list as
 * it was. The copy dialog borrows the data module's Q_Khxx dataset: it opens the query when shown,
 * filters it while a key is typed and takes the current row as the choice.
 */
#include "masterdata/windows/supplier_list_window.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/parties.h"
#include "masterdata/party_print.h"
#include "masterdata/party_texts.h"
#include "masterdata/suppliers.h"
#include "masterdata/windows/named_list_dialog.h"
#include "masterdata/windows/party_import_dialogs.h"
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

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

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
    // The button and a double click on a row share one path, so both copy the row that is current
    // in the dataset.
    connect(btnOK, &QPushButton::clicked, this, &TF_Ghsgl_Copy::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &ui::DataGrid::rowDoubleClicked, this, &TF_Ghsgl_Copy::saveValue);
    // The key narrows rows that are already loaded, through a predicate on the dataset, so typing
    // sends no query. A customer can be found by short code, name, contact or phone.
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString& key) {
        customers_.setFilter(partyQuickFilter(customers_,
                                              {QStringLiteral("kh_jm"), QStringLiteral("kh_name"),
                                               QStringLiteral("kh_lxr"), QStringLiteral("kh_tele")},
                                              key));
    });
    mainKeys(this, btnOK);
}

// The dataset belongs to the data module and outlives this dialog, so the filter must come off
// before it is handed back. Otherwise the next window using Q_Khxx could start with rows hidden by
// a key it never saw.
TF_Ghsgl_Copy::~TF_Ghsgl_Copy()
{
    customers_.setFilter({});
    customers_.close();
}

// Loads the customers at show time rather than in the constructor, so building the dialog costs no
// query and showing it again reads fresh rows.
void TF_Ghsgl_Copy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFont(this, state_.formFontSize);
    guarded(this, [this] {
        // The customers not disabled, of the operator's warehouses where parties are bound.
        const PartyListStatement s = partyListStatement(customerKind(), state_);
        dm_.openQuery(customers_, s.sql, s.params);
        // The column index is looked up once, after the query is open, and captured by value. The
        // predicate then reads each row by index instead of searching for the field name again.
        customers_.setFilter([forbid = customers_.fieldIndex(u"kh_forbid")](const db::RowRef& row) {
            return !row.value(forbid).toBool();
        });
    });
}

// Copies the current customer. With no open dataset or no row there is nothing to copy, so the
// dialog closes as rejected and btnCopyClick does not reload the list. A text returned by
// copyCustomerToSupplier is a refusal: it is shown and the dialog stays open for another choice.
// An empty text means success and accepts.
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

// ---- search and list -------------------------------------------------------------------------

TF_Ghsgl_Search::TF_Ghsgl_Search(db::TF_DataModule& dm, QWidget* parent)
    : PartySearchDialog(dm,
                        {QStringLiteral("供货商查找"), QStringLiteral("供货商名称："), QStringLiteral("供货商类型："),
                         {QStringLiteral("ghs_name"), QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"),
                          QStringLiteral("ghs_address"), QStringLiteral("gt_name"), QStringLiteral("z_name")},
                         "jxc_ghstype", "gt_name", QStringLiteral("退出(Esc)")},
                        parent)
{
}

TF_Ghsgl::TF_Ghsgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : PartyListWindow(dm, state,
                      {&supplierKind(),
                       QStringLiteral("F_Ghsgl"),
                       QStringLiteral("供货商信息"),
                       QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)"),
                       {
                           {"ghs_sn", u"编号"}, {"ghs_name", u"供货商名称"}, {"ghs_lxr", u"联系人"},
                           {"ghs_tele", u"联系电话"}, {"gt_name", u"供货商类型"}, {"z_name", u"所属地区"},
                           {"ghs_lwje", u"我方应付金额"}, {"ghs_address", u"联系地址"}, {"ghs_default", u"默认供货商"},
                           {"ghs_forbid", u"禁用"}, {"ghs_jm", u"简码"}, {"ghs_note", u"备注"}, {"ck_name", u"所属仓库"},
                           {"ghs_fr", u"法人"}, {"ghs_zczj", u"注册资金"}, {"ghs_http", u"企业网址"},
                           {"ghs_khh", u"开户行"}, {"ghs_yhzh", u"银行账号"}, {"ghs_yyzzh", u"统一社会信用代码"},
                           {"ghs_xkzh", u"许可证号"}, {"ghs_zczh", u"注册证号"}, {"ghs_gsp", u"GSP证号"},
                           {"ghs_gmp", u"GMP证号"}, {"ghs_wtsh", u"委托书号"}, {"ghs_zlbzxy", u"质量保证协议号"},
                           {"ghs_zlrzqk", u"质量认证情况"}, {"ghs_frno", u"法人身份证"},
                           {"ghs_ypjyxkz", u"药品经营许可证"}, {"ghs_spjyxkz", u"食品经营许可证"},
                           {"ghs_ylqxxkz", u"医疗器械许可证"}, {"ghs_elbapz", u"二类备案凭证"},
                           {"ghs_wtr", u"委托人姓名"}, {"ghs_wtrno", u"委托人身份证号"}, {"ghs_shr", u"审核人"},
                           {"ghs_jyfw", u"经营范围"},
                       },
                       QStringLiteral("ghs_lwje"),
                       {QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
                        QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")},
                       texts::kSupplierDeleteQuestion},
                      parent)
{
    // The opener becomes the parent of the import dialog, so it appears over the widget that asked
    // for it, which need not be this window.
    importParties = [this](QWidget* opener) {
        TF_Ghsgl_Import dialog(dm_, state_, opener);
        runDialog(dialog);
    };
    addListButton("btn_Copy", QStringLiteral("复制客户"), [this] { btnCopyClick(); });
    auto* pictures = new QAction(QStringLiteral("查看图片(&P)"), popup());
    pictures->setObjectName(QStringLiteral("btnRPic"));
    connect(pictures, &QAction::triggered, this, &TF_Ghsgl::btnRPicClick);
    // insertAction places the entry in front of the action named btnRJm, so that name has to match
    // an action the base class has already created.
    popup()->insertAction(action(QStringLiteral("btnRJm")), pictures);
    // Decided each time the menu opens, because photos is a public member that is filled after
    // construction and the list may have gained or lost its rows since.
    connect(popup(), &QMenu::aboutToShow, this, [this, pictures] {
        pictures->setVisible(bool(photos.view));
        pictures->setEnabled(list().active() && !list().isEmpty());
    });
}

// Runs the dialog without a row id, which makes it add. The photo step comes last because a new
// supplier has no code until it is saved; savedCode delivers it once the dialog has closed.
// Whatever happens in the photo dialog, the result stays true, since the supplier is already
// stored.
bool TF_Ghsgl::runAddDialog()
{
    TF_Ghsgl_Add dialog(dm_, state_, {}, this);
    dialog.takePhotos = photos.take;
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    if (photos.take && dialog.chkPic->isChecked() && !dialog.savedCode().isEmpty())
        photos.take(this, dialog.savedCode());
    return true;
}

// The same dialog with a row id changes that supplier. No photo step follows here: the supplier
// already has a code, so the dialog's own picture button can use takePhotos while it is open.
bool TF_Ghsgl::runModifyDialog(qint64 id)
{
    TF_Ghsgl_Add dialog(dm_, state_, id, this);
    dialog.takePhotos = photos.take;
    return runDialog(dialog) == QDialog::Accepted;
}

// Repeats the conditions of the menu entry because this is a public method and can be called
// without the menu. An unset photos.view would throw when called.
void TF_Ghsgl::btnRPicClick()
{
    if (!photos.view || !list().active() || list().isEmpty())
        return;
    photos.view(this, list().fieldByName(u"ghs_sn").asString());
}

// A cancelled dialog gives nullopt, which differs from an accepted one whose list of values is
// empty.
std::optional<std::vector<std::pair<QString, QString>>> TF_Ghsgl::runSearchDialog()
{
    TF_Ghsgl_Search dialog(dm_, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

common::PrintResult TF_Ghsgl::print(report::ReportOutput& output)
{
    return printSupplierList(dm_, list(), output);
}

// The copy is written by the dialog behind the list's back, so the list has to be reopened to show
// the new supplier. After a cancel nothing changed and the query is spared.
void TF_Ghsgl::btnCopyClick()
{
    TF_Ghsgl_Copy dialog(dm_, state_, this);
    if (runDialog(dialog) == QDialog::Accepted)
        reopen();
}

}  // namespace masterdata
