#pragma once
// Expenses and incomes (jxc_yyfy) and their types (jxc_fylx). Rows entered here are
// numbered "FY" / "SR" and written pending; approval flips every row of the number with a
// conditional update and posts each row with an account to the cash journal. Rows booked by
// other documents under their own numbers follow the same cycle once cancelled here.

#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"
#include "finance/cash_journal.h"
#include "finance/vouchers.h"

#include <QDate>

namespace finance {

enum class ExpenseKind { Expense, Income };

// One row per expense or income; no line table.
inline constexpr common::documents::DocStorage kExpenseStorage{
    .prefix = "FY", .headerTable = "jxc_yyfy", .number = "gl_djh", .columnPrefix = "fy_", .date = "fy_rq",
    .status = "fy_chk", .line = {}, .numberTable = "jxc_yyfy"};
inline constexpr common::documents::DocStorage kIncomeStorage{
    .prefix = "SR", .headerTable = "jxc_yyfy", .number = "gl_djh", .columnPrefix = "fy_", .date = "fy_rq",
    .status = "fy_chk", .line = {}, .numberTable = "jxc_yyfy"};

struct ExpenseInput {
    QString type;         // fy_lx
    QString handler;      // u_sn; "" when none
    QString department;   // de_sn; "" when none
    QString account;      // yh_name or "不记入账户"
    double amount = 0;    // as entered: an expense is stored negative
    QString date;
    QString note;
};

QString expenseRefusal(ExpenseKind kind, const ExpenseInput& input);

struct ExpenseOutcome {
    QString refusal;
    QString number;
    std::int64_t id = 0;
    bool approved = false;
};
// A pending row; with approveOnSave on approved at once, whatever the operator's rights.
ExpenseOutcome addExpense(db::TF_DataModule& dm, const common::RunState& state, ExpenseKind kind,
                          const ExpenseInput& input);
QString modifyExpense(db::TF_DataModule& dm, std::int64_t id, const ExpenseInput& input);
double shownExpenseAmount(const QString& flag, double stored);

// Approves every pending row of the number: each row with an account gets its own journal row
// with its own amount. Cost differences of stock documents never moved cash and get none.
common::documents::ApprovalOutcome approveExpense(db::TF_DataModule& dm, const common::RunState& state,
                                                  const QString& number);
// Back to pending; the journal rows of the approval go. False when nothing was approved.
bool unapproveExpense(db::TF_DataModule& dm, const QString& number);
// Deletes the pending rows of the number.
void deleteExpense(db::TF_DataModule& dm, const QString& number);
ApproveAllResult approveAllExpenses(db::TF_DataModule& dm, const common::RunState& state, const QStringList& numbers);

struct ExpenseSearch {
    QDate from;
    QDate to;
    QString type;         // "" or "全部项目" for all
    QString department;   // "" or "-1" for all
    QString key;
};
common::documents::Query pendingExpenseQuery(const ExpenseSearch& search);
common::documents::Query approvedExpenseQuery(const ExpenseSearch& search);
common::documents::Query expenseSummaryQuery(const ExpenseSearch& search);

std::vector<std::pair<QString, QString>> expenseVoucherVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                                 std::int64_t rowId);

// The voucher "fyd.fr3" and, over the rows shown, "fyjsrdsh.fr3" (pending), "fyjsrmxb.fr3"
// (approved detail) and "fyjsrhzb.fr3" (summary).
common::PrintResult printExpenseVoucher(db::TF_DataModule& dm, const std::vector<std::pair<QString, QString>>& variables,
                                        report::ReportOutput& output);
enum class ExpenseList { Pending, Detail, Summary };
common::PrintResult printExpenseList(db::TF_DataModule& dm, ExpenseList list, const db::Dataset& rows, const QDate& from,
                                     const QDate& to, report::ReportOutput& output);

// Types. An empty name changes nothing and answers "".
QString addExpenseType(db::TF_DataModule& dm, const QString& name, const QString& note, bool income);
QString modifyExpenseType(db::TF_DataModule& dm, std::int64_t id, const QString& name, const QString& note);
// Why the type cannot be deleted ("" when it can); asked before the question.
QString expenseTypeDeleteRefusal(db::TF_DataModule& dm, std::int64_t id);
QString deleteExpenseType(db::TF_DataModule& dm, std::int64_t id);

}  // namespace finance
