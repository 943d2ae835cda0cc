/*
 * Runs the cash and bank journal as two pages: pending movements to enter, change and approve, and
 * approved ones to view in detail or summed, unapprove and recompute. TwoPageListWindow drives the
 * searching and calls back into the overrides here for queries, filters and printing. The handlers
 * take the document number or id from the current row, let a finance function or dialog do the
 * work and then search the page they belong to again. The first two letters of the document number
 * decide what may be done with a row.
 */
#include "finance/windows/cash_journal_window.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/windows/accounts_window.h"
#include "finance/windows/cash_movement_dialog.h"
#include "finance/windows/list_parts.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace finance {

namespace {

using namespace list_parts;

// Goes back to the first entry on each fill. Searches later use the text shown in the box, not a
// code or its position.
void fillAccounts(QComboBox* combo, db::TF_DataModule& dm)
{
    ui::fillCodeCombo(combo, dm, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                      QStringLiteral("id"), t(texts::kAllAccounts));
    combo->setCurrentIndex(0);
}

// The values are positional and have to follow the member order of TwoPageShape. The field names
// must also match the datasets: xj_je is a column of both the pending and the detail grid, sfje
// and ljje belong to the summary grid set up in buildStats().
const TwoPageShape kShape{"TF_Xjyh",
                          u"现金银行",
                          u"现金银行",
                          u"现金银行统计",
                          u"Q_Xjyh2",
                          u"Q_Dhxssp",
                          u"Q_Xjyh1",
                          14,
                          ui::kXlsFilter,
                          "xj_rq",
                          {QStringLiteral("xj_je")},
                          "xj_rq",
                          {QStringLiteral("xj_je")},
                          "xj_kmmc",
                          {QStringLiteral("sfje"), QStringLiteral("ljje")},
                          u"xjyh",
                          u"xjyhtj"};

// The account and the key of a page.
void addAccountAndKey(ui::ListPage* p, QComboBox* account, const char* key)
{
    // Positions 0 and 1 put the account in front of whatever the search row already holds.
    p->searchRow()->insertWidget(0, new QLabel(QStringLiteral("账户名称："), p));
    p->searchRow()->insertWidget(1, account);
    p->searchLabel()->setText(QStringLiteral("查询内容："));
    p->searchEdit()->setObjectName(QLatin1String(key));
    p->searchEdit()->setPlaceholderText(QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
}

// The one place where a page's inputs become search conditions, in the member order of CashSearch:
// from, to, account, key. Both pages use it, so they read their filters alike.
CashSearch searchOf(ui::ListPage* page, QComboBox* account)
{
    return {page->dateRange()->from(), page->dateRange()->to(), account->currentText(), page->searchEdit()->text()};
}

}  // namespace

// The three button pointers stay null until the builders create the buttons, so setApproval() has
// to come after both of them.
TF_Xjyh::TF_Xjyh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : TwoPageListWindow(dm, state, kShape, parent),
      comYhzh(new QComboBox(this)),
      comYhzh2(new QComboBox(this)),
      btnCheck(nullptr),
      btnUnCheck(nullptr),
      btnAccounts(nullptr)
{
    // The account set-up lives for one call.
    openAccounts = [this](QWidget* p) {
        TF_Yhzh accounts(dm_, state_, p);
        // Passes this window's way of running dialogs on, so the dialogs opened inside the account
        // set-up go through the same function.
        accounts.runDialog = runDialog;
        runDialog(accounts);
    };
    buildEntry();
    buildStats();
    setApproval(btnCheck, btnUnCheck, [this] { btnCheckClick(); }, [this] { btnUnCheckClick(); });
}

void TF_Xjyh::buildEntry()
{
    ui::ListPage* p = entryPage;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    add("btnCk", u"出款", [this] { addMovement(CashKind::PayOut); });
    add("btnJk", u"进款", [this] { addMovement(CashKind::PayIn); });
    add("btnZz", u"银行转账", [this] { addMovement(CashKind::Transfer); });
    add("btnModi", u"修改", [this] { btnModiClick(); });
    add("btnDel", u"删除", [this] { btnDelClick(); });
    btnCheck = add("btnCheck", u"审核", [this] { btnCheckClick(); });
    add("btnView", u"查看单据", [this] { btnViewClick(); });
    add("btnPrint", u"打印", [this] { printPending(); });
    add("btnExport", u"导出", [this] { exportPending(); });
    btnAccounts = add("btnQcjz", u"期初建账", [this] {
        if (openAccounts)
            openAccounts(this);
        // The account set-up may have altered names or amounts, so the pending list is read again
        // once it closes.
        searchPending();
    });
    add("btnExit", u"退出", [this] { reject(); });

    setUpPage(p, "tdate11", "tdate12");
    addAccountAndKey(p, comYhzh, "tKey1");
    // id and gl_djh must stay in this dataset: currentPending() reads both, and editing, deleting,
    // approving and viewing depend on them.
    p->grid()->setDataset(pending_, {col("xj_rq", u"日期"), col("gl_djh", u"单据号"), col("xj_dlx", u"单据类型"),
                                     col("xj_je", u"发生金额", true), col("xj_kmmc", u"账户名称"),
                                     col("ghs_name", u"往来单位"), col("u_name", u"经办人"), col("a_name", u"操作员"),
                                     col("xj_note", u"备注"), col("id", u"id", false, true),
                                     col("xj_ljje", u"期末余额", true, true), col("ck_name", u"ck_name", false, true)});
    connect(p->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

// The page carries two grids: its own grid shows detail_, and summaryGrid shows summary_. The
// radio buttons choose between them, and unapproving works on the detail rows alone.
void TF_Xjyh::buildStats()
{
    ui::ListPage* p = statsPage;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    btnUnCheck = add("btnUnCheck", u"取消审核", [this] { btnUnCheckClick(); });
    add("btnRecalc", u"重新计算", [this] { btnRecalcClick(); });
    add("btnPrint2", u"打印", [this] { printStats(); });
    add("btnExport2", u"导出", [this] { exportStats(); });
    add("btnExit2", u"退出", [this] { reject(); });

    setUpPage(p, "tdate21", "tdate22");
    addAccountAndKey(p, comYhzh2, "tKey2");
    p->searchRow()->addWidget(rbDetail);
    p->searchRow()->addWidget(rbSummary);
    p->grid()->setDataset(detail_, {col("xj_rq", u"日期"), col("gl_djh", u"单据号"), col("xj_dlx", u"单据类型"),
                                    col("xj_je", u"发生金额", true), col("xj_ljje", u"累计余额", true),
                                    col("xj_kmmc", u"账户名称"), col("ghs_name", u"往来单位"), col("u_name", u"经办人"),
                                    col("a_name", u"操作员"), col("xj_note", u"备注"), col("id", u"id", false, true),
                                    col("ghs_sn", u"ghs_sn", false, true), col("ck_name", u"ck_name", false, true),
                                    col("xj_chk", u"xj_chk", false, true)});
    summaryGrid->setDataset(summary_, {col("xj_kmmc", u"账户名称"), col("sfje", u"发生金额", true),
                                       col("ljje", u"累计余额", true)});
}

// Each page has an account box of its own, so narrowing one page to an account leaves the other as
// it was.
void TF_Xjyh::fillFilters()
{
    fillAccounts(comYhzh, dm_);
    fillAccounts(comYhzh2, dm_);
}

// The hook is public and can be replaced or emptied after construction, so the button's visibility
// is settled on activation and not when the button is built.
void TF_Xjyh::activated()
{
    btnAccounts->setVisible(bool(openAccounts));
}

common::documents::Query TF_Xjyh::pendingQuery() const
{
    return pendingCashQuery(searchOf(entryPage, comYhzh));
}

// Both forms share the same conditions, so switching between detail and summary changes the
// grouping and not the selection asked for.
common::documents::Query TF_Xjyh::statsQuery(bool summed) const
{
    const CashSearch s = searchOf(statsPage, comYhzh2);
    return summed ? cashSummaryQuery(s) : approvedCashQuery(s);
}

common::PrintResult TF_Xjyh::printRows(ListPrint list, db::Dataset& rows, const QDate& from, const QDate& to,
                                       report::ReportOutput& output)
{
    // Translates the base window's list kind into the one printCashList() takes; whatever is
    // neither Pending nor Detail is printed as the summary.
    const CashList kind = list == ListPrint::Pending  ? CashList::Pending
                          : list == ListPrint::Detail ? CashList::Detail
                                                      : CashList::Summary;
    return printCashList(dm_, kind, rows, from, to, output);
}

// The 0 stands where btnModiClick() passes a row's id, so the dialog starts a new movement. The
// list is searched again even after a cancel, as the result of the dialog is not looked at.
void TF_Xjyh::addMovement(CashKind kind)
{
    CashMovementDialog dialog(dm_, state_, kind, 0, this);
    dialog.printOutput = printOutput;
    runDialog(dialog);
    searchPending();
}

// Leaves both outputs untouched when it returns false. The number serves deleting and approving,
// the id serves changing and viewing.
bool TF_Xjyh::currentPending(QString& number, std::int64_t& id) const
{
    if (pending_.isEmpty() || pending_.recNo() < 0)
        return false;
    number = pending_.text(pending_.recNo(), pending_.fieldIndex(u"gl_djh"));
    id = pending_.value(pending_.recNo(), pending_.fieldIndex(u"id")).toInteger();
    return true;
}

void TF_Xjyh::btnModiClick()
{
    QString number;
    std::int64_t id = 0;
    if (!currentPending(number, id))
        return;
    // The kind is read off the number: one starting with XC opens as a payment out, one starting
    // with XJ as a payment in. Any other, such as one starting with XZ, gets a notice and no
    // dialog.
    const bool payOut = number.startsWith(u"XC");
    if (!payOut && !number.startsWith(u"XJ")) {
        ui::notice(t(texts::kModifyOnlyInOut), this);
        return;
    }
    CashMovementDialog dialog(dm_, state_, payOut ? CashKind::PayOut : CashKind::PayIn, id, this);
    dialog.printOutput = printOutput;
    runDialog(dialog);
    searchPending();
}

void TF_Xjyh::btnDelClick()
{
    QString number;
    std::int64_t id = 0;
    // The row is tested first, so no question appears over an empty list.
    if (!currentPending(number, id) || !ui::confirm(QString::fromUtf16(texts::kDeleteEntryQuestion), this))
        return;
    try {
        deleteCash(dm_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchPending();
}

// Callers ask the user first; this step does not. The search runs after a failure too, so the list
// shows what the database holds.
void TF_Xjyh::approve(const QString& number)
{
    try {
        approveCash(dm_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchPending();
}

void TF_Xjyh::btnCheckClick()
{
    QString number;
    std::int64_t id = 0;
    // The enabled state is tested here because the handler is also given to setApproval(), and a
    // call made that way would not be stopped by a disabled button.
    if (!btnCheck->isEnabled() || !currentPending(number, id))
        return;
    if (ui::confirm(QString::fromUtf16(texts::kApproveEntryQuestion), this))
        approve(number);
}

void TF_Xjyh::btnUnCheckClick()
{
    // Summary rows stand for an account and carry no document number, so the detail view has to be
    // the one chosen.
    if (!btnUnCheck->isEnabled() || !rbDetail->isChecked() || detail_.isEmpty() || detail_.recNo() < 0)
        return;
    const QString number = detail_.text(detail_.recNo(), detail_.fieldIndex(u"gl_djh"));
    // Of the numbers listed, those starting with XC, XJ or XZ can be unapproved here. The refusal
    // comes before the question, so nobody confirms something that will not happen.
    if (!number.startsWith(u"XC") && !number.startsWith(u"XJ") && !number.startsWith(u"XZ")) {
        ui::notice(t(texts::kUncheckOnlyCash), this);
        return;
    }
    if (!ui::confirm(QString::fromUtf16(texts::kUnapproveEntryQuestion), this))
        return;
    try {
        unapproveCash(dm_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchStats();
}

void TF_Xjyh::btnRecalcClick()
{
    // The account box and start date of the statistics page set the scope, and the question names
    // the same two values that are then passed on. The end date plays no part.
    const QString from = db::dateText(statsPage->dateRange()->from());
    if (!ui::confirm(recomputeQuestion(comYhzh2->currentText(), from), this))
        return;
    try {
        recomputeAccounts(dm_, comYhzh2->currentText(), from);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        // Leaving here keeps the completion notice from appearing after a failure; the statistics
        // then stay as they were listed.
        return;
    }
    ui::notice(t(texts::kRecomputeDone), this);
    searchStats();
}

// Takes the row's id, not its number. The output lives until the voucher has been printed to it,
// and the result goes to report().
void TF_Xjyh::setPrinPara(std::int64_t rowId)
{
    const auto output = printOutput(this);
    report(printCashVoucher(dm_, cashVoucherVariables(dm_, state_, rowId), *output));
}

// Does nothing without a current pending row. The number is fetched just because currentPending()
// delivers both values.
void TF_Xjyh::btnViewClick()
{
    QString number;
    std::int64_t id = 0;
    if (currentPending(number, id))
        setPrinPara(id);
}

}  // namespace finance
