/*
 * Fills the two-page list window with expenses and incomes: pending rows on the entry page,
 * approved ones on the statistics page. The base class runs the searches and calls back here for
 * the filters, the queries and the printing, while this code adds the buttons, the columns and the
 * actions on a row. An action reads the current row from its dataset, asks if needed, calls a
 * finance function and then searches its page again. Approving takes rows off the entry page and
 * cancelling an approval works from the detail list of the other, so the row's number and fy_flag
 * are what the steps share.
 */
#include "finance/windows/expenses_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/windows/expense_dialog.h"
#include "finance/windows/list_parts.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace finance {

namespace {

using namespace list_parts;

// The values are matched to TwoPageShape by position, so one that is moved or left out shifts all
// those behind it.
const TwoPageShape kShape{"TF_Fyjsr",
                          u"费用及收入",
                          u"费用及收入",
                          u"费用及收入统计",
                          u"Q_Fysr2",
                          u"Q_Fysr1",
                          u"Q_DhxsHZ",
                          13,
                          ui::kXlsxOrXlsFilter,
                          "gl_djh",
                          {QStringLiteral("fy_je")},
                          "gl_djh",
                          {QStringLiteral("fy_je")},
                          "de_name",
                          {QStringLiteral("fyje")}};

// Fills the two filter lists from the master tables. Setting index 0 afterwards puts both on their
// first entry, so a refill drops whatever was chosen before.
void fillTypeAndDepartment(QComboBox* type, QComboBox* department, db::TF_DataModule& dm)
{
    ui::fillCodeCombo(type, dm, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("id"),
                      QStringLiteral("id"), QStringLiteral("全部项目"));
    ui::fillCodeCombo(department, dm, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                      QStringLiteral("id"), QStringLiteral("所有部门"));
    type->setCurrentIndex(0);
    department->setCurrentIndex(0);
}

// The type and the department before a page's dates.
void addTypeAndDepartment(ui::ListPage* p, QComboBox* type, QComboBox* department)
{
    // Inserting at positions 0 to 3 pushes what the row already holds to the right, so the page
    // must have its own search parts before this runs.
    p->searchRow()->insertWidget(0, new QLabel(QStringLiteral("项目类型："), p));
    p->searchRow()->insertWidget(1, type);
    p->searchRow()->insertWidget(2, new QLabel(QStringLiteral("部门名称："), p));
    p->searchRow()->insertWidget(3, department);
}

}  // namespace

TF_Fyjsr::TF_Fyjsr(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : TwoPageListWindow(dm, state, kShape, parent),
      comFylx(new QComboBox(this)),
      comDept(new QComboBox(this)),
      comFylx2(new QComboBox(this)),
      comDept2(new QComboBox(this)),
      btnCheckAll(nullptr),
      btnUnCheck(nullptr)
{
    buildEntry();
    buildStats();
    // Must follow both builds: the two button pointers are null until buildEntry and buildStats
    // have set them.
    setApproval(btnCheckAll, btnUnCheck, [this] { btnCheckClick(); }, [this] { btnUnCheckClick(); });
}

void TF_Fyjsr::buildEntry()
{
    ui::ListPage* p = entryPage;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    add("btnAddFy", u"增加费用", [this] { addRow(ExpenseKind::Expense); });
    add("btnAddSr", u"增加收入", [this] { addRow(ExpenseKind::Income); });
    add("btnModi", u"修改", [this] { btnModiClick(); });
    add("btnDel", u"删除", [this] { btnDelClick(); });
    btnCheckAll = add("btnCheckAll", u"审核全部", [this] { btnCheckAllClick(); });
    add("btnView", u"查看单据", [this] { btnViewClick(); });
    add("btnPrint", u"打印", [this] { printPending(); });
    add("btnExport", u"导出", [this] { exportPending(); });
    add("btnExit", u"退出", [this] { reject(); });

    setUpPage(p, "tdate11", "tdate12");
    addTypeAndDepartment(p, comFylx, comDept);
    // Hiding the search field does more than tidy the page: searchOf takes an empty key from a
    // hidden field, so the pending list is never filtered by text.
    p->searchLabel()->hide();
    p->searchEdit()->hide();
    p->grid()->setDataset(pending_, {col("gl_djh", u"单据号"), col("fy_rq", u"日期"), col("fy_je", u"金额", true),
                                     col("de_name", u"部门"), col("fy_kmmc", u"账户名称"), col("fy_lx", u"费用类型"),
                                     col("u_name", u"经办人"), col("a_name", u"操作员"), col("fy_note", u"备注"),
                                     col("id", u"id", false, true), col("fy_sc", u"fy_sc", false, true),
                                     col("u_sn", u"u_sn", false, true)});
    connect(p->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Fyjsr::buildStats()
{
    ui::ListPage* p = statsPage;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    btnUnCheck = add("btnUnCheck", u"取消审核", [this] { btnUnCheckClick(); });
    // Only a detail row has an id to print. In the summary the button does nothing, as a sum
    // stands for no single voucher.
    add("btnView2", u"查看单据", [this] {
        if (rbDetail->isChecked() && !detail_.isEmpty() && detail_.recNo() >= 0)
            setPrinPara(detail_.value(detail_.recNo(), detail_.fieldIndex(u"id")).toInteger());
    });
    add("btnPrint2", u"打印", [this] { printStats(); });
    add("btnExport2", u"导出", [this] { exportStats(); });
    add("btnExit2", u"退出", [this] { reject(); });

    setUpPage(p, "tdate21", "tdate22");
    addTypeAndDepartment(p, comFylx2, comDept2);
    p->searchLabel()->setText(QStringLiteral("单据号/账户/备注："));
    p->searchEdit()->setObjectName(QStringLiteral("tkey"));
    // The position is looked up because the type and department have already moved the search
    // field; the hint lands directly behind it.
    p->searchRow()->insertWidget(p->searchRow()->indexOf(p->searchEdit()) + 1,
                                 new QLabel(QStringLiteral("明细表可以查询经办人"), p));
    p->searchRow()->addWidget(rbDetail);
    p->searchRow()->addWidget(rbSummary);
    p->grid()->setDataset(detail_, {col("gl_djh", u"单据号"), col("fy_rq", u"日期"), col("fy_je", u"金额", true),
                                    col("de_name", u"部门名称"), col("fy_kmmc", u"账户名称"), col("fy_lx", u"费用类型"),
                                    col("a_name", u"操作员"), col("u_name", u"经办人"), col("fy_note", u"备注"),
                                    col("id", u"id", false, true), col("u_sn", u"u_sn", false, true),
                                    col("fy_sc", u"fy_sc", false, true), col("fy_flag", u"fy_flag", false, true),
                                    col("fy_chk", u"fy_chk", false, true)});
    // The summary has a grid of its own beside the page's grid, since its columns come from
    // another dataset.
    summaryGrid->setDataset(summary_, {col("de_name", u"部门名称"), col("fy_lx", u"项目名称"),
                                       col("fyje", u"总金额", true), col("fy_note", u"附加说明")});
}

void TF_Fyjsr::fillFilters()
{
    fillTypeAndDepartment(comFylx, comDept, dm_);
    fillTypeAndDepartment(comFylx2, comDept2, dm_);
}

// Collects one page's filters. The type goes in by its shown text, the department by its code, or
// as an empty string when none is selected.
ExpenseSearch TF_Fyjsr::searchOf(ui::ListPage* page, QComboBox* type, QComboBox* department) const
{
    ExpenseSearch s;
    s.from = page->dateRange()->from();
    s.to = page->dateRange()->to();
    s.type = type->currentText();
    s.department = department->currentIndex() >= 0 ? ui::getComboCode(department, department->currentIndex()) : QString();
    // isVisibleTo asks whether the field would show if its page did, so the key still counts while
    // the page itself is not on screen; isVisible would lose it then.
    s.key = page->searchEdit()->isVisibleTo(page) ? page->searchEdit()->text() : QString();
    return s;
}

common::documents::Query TF_Fyjsr::pendingQuery() const
{
    return pendingExpenseQuery(searchOf(entryPage, comFylx, comDept));
}

common::documents::Query TF_Fyjsr::statsQuery(bool summed) const
{
    const ExpenseSearch s = searchOf(statsPage, comFylx2, comDept2);
    return summed ? expenseSummaryQuery(s) : approvedExpenseQuery(s);
}

common::PrintResult TF_Fyjsr::printRows(ListPrint list, db::Dataset& rows, const QDate& from, const QDate& to,
                                        report::ReportOutput& output)
{
    // A list that is neither Pending nor Detail is printed as the summary.
    const ExpenseList kind = list == ListPrint::Pending  ? ExpenseList::Pending
                             : list == ListPrint::Detail ? ExpenseList::Detail
                                                         : ExpenseList::Summary;
    return printExpenseList(dm_, kind, rows, from, to, output);
}

// Common path for adding (row id 0) and changing. The dialog's result is not looked at: the list
// is searched again even after a cancel.
void TF_Fyjsr::runEntryDialog(ExpenseKind kind, std::int64_t rowId)
{
    // The row to print is copied out of the inner block, so the entry dialog is destroyed and the
    // list refreshed before the voucher is printed. 0 means nothing to print.
    std::int64_t printRow = 0;
    {
        ExpenseDialog dialog(dm_, state_, kind, rowId, this);
        // Both functions are handed over at each opening, so a replacement set on this window
        // later also reaches the dialog and the windows it opens.
        dialog.runDialog = runDialog;
        dialog.chooseDepartments = chooseDepartments;
        runDialog(dialog);
        printRow = dialog.printRowId();
    }
    searchPending();
    if (printRow != 0)
        setPrinPara(printRow);
}

void TF_Fyjsr::addRow(ExpenseKind kind)
{
    runEntryDialog(kind, 0);
}

void TF_Fyjsr::btnModiClick()
{
    // Flag 1 opens the expense form and 2 the income form. Any other text is left alone without a
    // message.
    const QString flag = pendingText(u"fy_flag");
    if (flag != u"1" && flag != u"2")
        return;
    runEntryDialog(flag == u"2" ? ExpenseKind::Income : ExpenseKind::Expense,
                   pending_.value(pending_.recNo(), pending_.fieldIndex(u"id")).toInteger());
}

void TF_Fyjsr::btnDelClick()
{
    // An empty flag is taken as no current row, and being tested first it keeps the question from
    // appearing for nothing.
    if (pendingText(u"fy_flag").isEmpty() || !ui::confirm(QString::fromUtf16(texts::kDeleteEntryQuestion), this))
        return;
    try {
        deleteExpense(dm_, pendingText(u"gl_djh"));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchPending();
}

// Approves without asking and without a new search; both are left to the caller. Errors end here,
// so btnCheckClick still refreshes the list after a failure.
void TF_Fyjsr::approve(const QString& number)
{
    try {
        approveExpense(dm_, state_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Fyjsr::btnCheckClick()
{
    // This handler is also given to setApproval and can run without a click on the button, so the
    // button's enabled state is tested here too.
    if (!btnCheckAll->isEnabled() || pending_.isEmpty() || pending_.recNo() < 0)
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kApproveEntryQuestion), this))
        return;
    approve(pendingText(u"gl_djh"));
    searchPending();
}

void TF_Fyjsr::btnCheckAllClick()
{
    if (!btnCheckAll->isEnabled() || pending_.isEmpty())
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kApproveAllListQuestion), this))
        return;
    // Takes the numbers of the rows now listed, so the type, department and date filters decide
    // what is approved. They go to the finance function in one call, not row by row.
    QStringList numbers;
    const int c = pending_.fieldIndex(u"gl_djh");
    for (int r = 0; r < pending_.recordCount(); ++r)
        numbers << pending_.text(r, c);
    try {
        approveAllExpenses(dm_, state_, numbers);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchPending();
}

void TF_Fyjsr::btnUnCheckClick()
{
    // Works in the detail list only, because a summary row has no single number to cancel.
    if (!btnUnCheck->isEnabled() || !rbDetail->isChecked())
        return;
    const QString flag = detailText(u"fy_flag");
    if (flag != u"1" && flag != u"2")
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kUnapproveEntryQuestion), this))
        return;
    try {
        unapproveExpense(dm_, detailText(u"gl_djh"));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchStats();
}

// Prints one voucher by its row id. Viewing, printing after a save and the statistics page all end
// here, and printOutput decides where the pages go.
void TF_Fyjsr::setPrinPara(std::int64_t rowId)
{
    const auto output = printOutput(this);
    report(printExpenseVoucher(dm_, expenseVoucherVariables(dm_, state_, rowId), *output));
}

void TF_Fyjsr::btnViewClick()
{
    // A filled list may still have no current row, which recNo reports as a negative number.
    if (!pending_.isEmpty() && pending_.recNo() >= 0)
        setPrinPara(pending_.value(pending_.recNo(), pending_.fieldIndex(u"id")).toInteger());
}

}  // namespace finance
