/*
 * Keeps the expense and income rows of jxc_yyfy, from entry through approval to lists and
 * printing, and the types they are booked under. Expenses are stored with their sign turned,
 * income as entered, so sums over both are net. A row starts pending with fy_chk '0'; approval
 * marks it and writes cash rows to jxc_xjyh, and taking the approval back removes those rows
 * again. Both steps recalculate the accounts touched. Rows refer to their type by name, not by id,
 * which is why renaming and deleting types has to look at the rows too.
 */
#include "finance/expenses.h"

#include "common/capital_amount.h"
#include "common/documents/header_documents.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "finance/texts.h"
#include "posting/balances.h"


namespace finance {

using common::documents::Query;

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The fy_flag values of the rows. The list queries below spell out '1' and '2' in their SQL, so
// the two places must agree.
const QString kExpenseFlag = QStringLiteral("1");
const QString kIncomeFlag = QStringLiteral("2");
// Written to xj_dlx at approval and used by unapproveExpense to find the same rows again. If these
// texts change, cash rows already stored under the old ones are no longer found.
const QString kExpensePosting = QStringLiteral("费用付款");
const QString kIncomePosting = QStringLiteral("收入收款");

// Stock documents book their cost differences here; no money moved for them.
bool isStockCostDifference(const QString& number)
{
    // Only the start of the number counts: one beginning with "PD" is approved without any cash
    // row.
    for (const char* p : {"PD", "BS", "BY", "CF", "KB"})
        if (number.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// Both joins are inner ones, so a row appears only if its handler and its department exist.
const QString kListColumns = QStringLiteral(
    "select a.*, b.u_name, c.de_name from jxc_yyfy a join jxc_user b on b.u_sn=a.u_sn join jxc_dept c on c.de_sn=a.de_sn");

// Returns conditions that begin with " and ", so the caller's SQL must already have a where
// clause. Values are pushed in the order of their question marks; a caller with placeholders of
// its own before these must push those values first.
QString filters(const ExpenseSearch& s, db::Params& params, const QStringList& keyFields)
{
    QString sql = QStringLiteral(" and a.fy_rq>=? and a.fy_rq<=?");
    params.push_back(db::dateText(s.from));
    // Carries the upper bound to the end of the last day, so rows whose date has a time of day are
    // still included.
    params.push_back(db::dateText(s.to) + QStringLiteral(" 23:59:59"));
    // The choice "全部项目" and an empty type both mean no limit; for the department below, "-1" and
    // empty do the same.
    if (!s.type.isEmpty() && s.type != QStringLiteral("全部项目")) {
        sql += QStringLiteral(" and a.fy_lx=?");
        params.push_back(s.type);
    }
    if (!s.department.isEmpty() && s.department != QStringLiteral("-1")) {
        sql += QStringLiteral(" and a.de_sn=?");
        params.push_back(s.department);
    }
    // The key is used only if the caller names fields to search; the pending list passes none, so
    // its key has no effect.
    const QString key = db::searchKey(s.key);
    if (!keyFields.isEmpty() && !key.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains(keyFields, key, params);
    return sql;
}

// These two types can be neither renamed nor deleted; their note may still be changed.
const QStringList kBuiltinTypes{QStringLiteral("费用"), QStringLiteral("收入")};

QString typeName(db::TF_DataModule& dm, std::int64_t id)
{
    return dm.getSqlValue(QStringLiteral("select fy_lx from jxc_fylx where id=?"), {static_cast<long long>(id)});
}

// The id leaves a type's own row out of the test, so saving it under an unchanged name is no
// clash. A new type has no row yet and passes 0.
bool typeTaken(db::TF_DataModule& dm, const QString& name, std::int64_t id)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from jxc_fylx where fy_lx=? and id<>? limit 1"),
                           {name, static_cast<long long>(id)})
                .isEmpty();
}

}  // namespace

// Returns the first missing item's text, or an empty text if the input is complete. The amount is
// rounded before the test, so 0.000000001 counts as missing, while a negative amount passes. The
// account is not checked.
QString expenseRefusal(ExpenseKind kind, const ExpenseInput& in)
{
    if (db::roundTo(in.amount, 8) == 0)
        return t(texts::kAmountMissing);
    if (in.type.isEmpty())
        return t(kind == ExpenseKind::Expense ? texts::kPickExpenseType : texts::kPickIncomeType);
    if (in.handler.isEmpty())
        return t(texts::kPickHandler);
    if (in.department.isEmpty())
        return t(texts::kPickDepartment);
    return {};
}

ExpenseOutcome addExpense(db::TF_DataModule& dm, const common::RunState& state, ExpenseKind kind,
                          const ExpenseInput& in)
{
    ExpenseOutcome out;
    out.refusal = expenseRefusal(kind, in);
    if (!out.refusal.isEmpty())
        return out;
    // The kind decides sign, number storage, fy_sc and fy_flag together. An expense of 50 is
    // stored as -50 with flag '1', an income of 50 as 50 with flag '2'.
    const bool expense = kind == ExpenseKind::Expense;
    const double amount = db::roundTo(in.amount, 8);
    db::Transaction tx(dm.ADOConn);
    out.number = common::documents::insertHeaderRow(
        dm, expense ? kExpenseStorage : kIncomeStorage, in.date,
        {{QStringLiteral("fy_rq"), in.date},
         {QStringLiteral("fy_lx"), in.type},
         {QStringLiteral("u_sn"), in.handler},
         {QStringLiteral("de_sn"), in.department},
         {QStringLiteral("fy_kmmc"), in.account},
         {QStringLiteral("fy_chk"), QStringLiteral("0")},
         {QStringLiteral("fy_je"), expense ? -amount : amount},
         {QStringLiteral("fy_note"), common::safeText(common::trimBlanks(in.note))},
         {QStringLiteral("a_name"), state.curOperatorName},
         {QStringLiteral("fy_sc"), expense ? QStringLiteral("费用") : QStringLiteral("收入")},
         {QStringLiteral("fy_flag"), expense ? kExpenseFlag : kIncomeFlag}});
    // Must be read before the approval below, whose inserts into the cash table would replace the
    // last inserted id.
    out.id = dm.ADOConn.lastInsertId();
    // Approval runs inside this transaction. If it does not succeed, the new row is still
    // committed as pending and approved stays false.
    if (state.approveOnSave)
        out.approved = approveExpense(dm, state, out.number).approved();
    tx.commit();
    return out;
}

// Returns an empty text on success, otherwise the refusal; both refusals leave before the commit.
// The kind is taken from the stored row, not from the caller, so the amount gets the sign that
// fits its flag. Any flag other than '2' is treated as an expense.
QString modifyExpense(db::TF_DataModule& dm, std::int64_t id, const ExpenseInput& in)
{
    db::Transaction tx(dm.ADOConn);
    const QString flag = dm.getSqlValue(QStringLiteral("select fy_flag from jxc_yyfy where id=?"),
                                        {static_cast<long long>(id)});
    const ExpenseKind kind = flag == kIncomeFlag ? ExpenseKind::Income : ExpenseKind::Expense;
    if (QString refusal = expenseRefusal(kind, in); !refusal.isEmpty())
        return refusal;
    const double amount = db::roundTo(in.amount, 8);
    dm.execSql(QStringLiteral("update jxc_yyfy set fy_rq=?, fy_lx=?, u_sn=?, de_sn=?, fy_kmmc=?, fy_je=?, fy_note=? "
                              "where id=? and fy_chk='0'"),
               {in.date, in.type, in.handler, in.department, in.account,
                kind == ExpenseKind::Expense ? -amount : amount, common::safeText(common::trimBlanks(in.note)),
                static_cast<long long>(id)});
    // The update applies to pending rows only, so no changed row means that the entry has been
    // approved or that the id does not exist.
    if (dm.ADOConn.changes() == 0)
        return t(texts::kApprovedNoModify);
    tx.commit();
    return {};
}

// Undoes the stored sign for display: -50 with flag '1' shows as 50, and 50 with flag '2' stays
// 50.
double shownExpenseAmount(const QString& flag, double stored)
{
    return flag == kIncomeFlag ? stored : -stored;
}

// Approves all pending rows under one number and books each to its account. Expenses and income
// both go through kExpenseStorage here, and the row's flag tells them apart.
common::documents::ApprovalOutcome approveExpense(db::TF_DataModule& dm, const common::RunState& state,
                                                  const QString& number)
{
    db::Transaction tx(dm.ADOConn);
    struct Row {
        QString date, account, handler, department, note, flag;
        double amount = 0;
    };
    // The rows are read before markApproved, because the query takes only rows not yet approved
    // and would find none afterwards. The inner block ends the reading statement before the writes
    // begin.
    std::vector<Row> rows;
    {
        db::Statement q(dm.ADOConn, QStringLiteral(R"(
            select a.fy_rq, a.fy_kmmc, b.u_name, c.de_name, a.fy_note, a.fy_flag, a.fy_je
            from jxc_yyfy a left join jxc_user b on b.u_sn=a.u_sn left join jxc_dept c on c.de_sn=a.de_sn
            where a.gl_djh=? and (a.fy_chk is null or a.fy_chk<>'1') order by a.id)"));
        q.bind({number});
        while (q.step())
            rows.push_back({q.value(0).toText(), q.value(1).toText(), q.value(2).toText(), q.value(3).toText(),
                            q.value(4).toText(), q.value(5).toText(), q.value(6).toDouble()});
    }
    // Leaves without a commit and before any cash row is written, so a second approval does not
    // book the money twice.
    if (!common::documents::markApproved(dm, kExpenseStorage, number, {}, {}))
        return {common::documents::ApprovalOutcome::Result::AlreadyApproved, {}};
    if (!isStockCostDifference(number)) {
        for (const Row& r : rows) {
            // A row entered with the "no account" choice is approved like the others but moves no
            // money, so it gets no cash row.
            if (r.account == t(texts::kNoAccount))
                continue;
            // The amount keeps its stored sign, so an expense of 50 is booked as -50. The
            // department's name goes into ghs_name, while ghs_sn and ck_name stay empty.
            dm.execSql(QStringLiteral(R"(
                insert into jxc_xjyh (gl_djh, xj_rq, xj_chk, xj_dlx, u_name, xj_je, xj_ljje, xj_kmmc, ghs_name, xj_note,
                                      a_name, ghs_sn, ck_name)
                values (?, ?, '1', ?, ?, ?, 0, ?, ?, ?, ?, '', ''))"),
                       {number, r.date, r.flag == kExpenseFlag ? kExpensePosting : kIncomePosting, r.handler,
                        db::roundTo(r.amount, 8), r.account, r.department, r.note, state.curOperatorName});
            // Runs after each insert, from the row's date, so that the balances take in the new
            // row.
            posting::recalcAccountBalances(dm, r.account, r.date);
        }
    }
    tx.commit();
    return {common::documents::ApprovalOutcome::Result::Approved, {}};
}

// Reverses approveExpense: marks the number pending, deletes its cash rows and recalculates the
// accounts. Returns false, with nothing committed, if markPending does not succeed.
bool unapproveExpense(db::TF_DataModule& dm, const QString& number)
{
    db::Transaction tx(dm.ADOConn);
    if (!common::documents::markPending(dm, kExpenseStorage, number))
        return false;
    // Accounts and dates must be collected before the delete, as they can no longer be read from
    // the cash rows afterwards. Each account comes once with its earliest date: rows on the 3rd
    // and the 8th give one recalculation from the 3rd.
    std::vector<std::pair<QString, QString>> accounts;
    {
        db::Statement q(dm.ADOConn, QStringLiteral("select xj_kmmc, min(xj_rq) from jxc_xjyh where gl_djh=? and xj_dlx in "
                                                   "(?, ?) group by xj_kmmc"));
        q.bind({number, kExpensePosting, kIncomePosting});
        while (q.step())
            accounts.emplace_back(q.value(0).toText(), q.value(1).toText());
    }
    // Only the rows of this approval: a receipt's own payment row under the same number stays.
    dm.execSql(QStringLiteral("delete from jxc_xjyh where gl_djh=? and xj_dlx in (?, ?)"),
               {number, kExpensePosting, kIncomePosting});
    // Comes after the delete, so that the removed rows no longer count in the balances.
    for (const auto& [account, date] : accounts)
        posting::recalcAccountBalances(dm, account, date);
    tx.commit();
    return true;
}

// Approved rows are left alone without any message; they have to be taken back with
// unapproveExpense first.
void deleteExpense(db::TF_DataModule& dm, const QString& number)
{
    dm.execSql(QStringLiteral("delete from jxc_yyfy where gl_djh=? and fy_chk='0'"), {number});
}

// Every number is approved by a call of its own with its own transaction. The callback answers
// false for a number that was already approved.
ApproveAllResult approveAllExpenses(db::TF_DataModule& dm, const common::RunState& state, const QStringList& numbers)
{
    return approveEach(numbers, [&](const QString& n) { return approveExpense(dm, state, n).approved(); });
}

Query pendingExpenseQuery(const ExpenseSearch& s)
{
    db::Params params;
    const QString sql = kListColumns + QStringLiteral(" where a.fy_chk='0'") + filters(s, params, {})
                        + QStringLiteral(" order by a.id");
    return {sql, params};
}

// Approved expenses and income, latest id first; rows with another fy_flag are left out. The
// search key is looked for in the number, the account, the note and the handler's name.
Query approvedExpenseQuery(const ExpenseSearch& s)
{
    db::Params params;
    const QString sql = kListColumns + QStringLiteral(" where a.fy_chk='1' and a.fy_flag in ('1','2')")
                        + filters(s, params,
                                  {QStringLiteral("a.gl_djh"), QStringLiteral("a.fy_kmmc"), QStringLiteral("a.fy_note"),
                                   QStringLiteral("b.u_name")})
                        + QStringLiteral(" order by a.id desc");
    return {sql, params};
}

// One row per type and department, in the order of the types' ids. The sums keep the stored sign:
// two expenses of 30 and 20 give -50. The type is joined by name, so rows whose type has no entry
// in jxc_fylx are missing from the sums.
Query expenseSummaryQuery(const ExpenseSearch& s)
{
    db::Params params;
    const QString sql =
        QStringLiteral("select c.de_name, a.fy_lx, sum(a.fy_je) as fyje, t.fy_note from jxc_yyfy a "
                       "join jxc_fylx t on t.fy_lx=a.fy_lx join jxc_dept c on c.de_sn=a.de_sn "
                       "where a.fy_chk='1' and a.fy_flag in ('1','2')")
        + filters(s, params, {QStringLiteral("a.gl_djh"), QStringLiteral("a.fy_kmmc"), QStringLiteral("a.fy_note")})
        + QStringLiteral(" group by t.id, a.fy_lx, c.de_name, t.fy_note, a.de_sn order by t.id, a.de_sn");
    return {sql, params};
}

// Collects one row's values for the printed voucher; an id without a row gives an empty list.
std::vector<std::pair<QString, QString>> expenseVoucherVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                                 std::int64_t rowId)
{
    db::Statement q(dm.ADOConn, QStringLiteral("select a.fy_sc, a.fy_je, a.a_name, b.u_name, a.fy_lx, a.fy_kmmc, "
                                               "a.fy_note, a.fy_rq, a.gl_djh from jxc_yyfy a left join jxc_user b on "
                                               "b.u_sn=a.u_sn where a.id=?"));
    q.bind({static_cast<long long>(rowId)});
    if (!q.step())
        return {};
    CashVoucher v;
    // The direction comes from the text in fy_sc rather than from fy_flag. It also decides the
    // sign, so an expense stored as -50 is printed as 50.
    v.payIn = q.value(0).toText() == u"收入";
    v.amount = v.payIn ? q.value(1).toDouble() : -q.value(1).toDouble();
    v.operatorName = q.value(2).toText();
    v.handler = q.value(3).toText();
    v.kindText = q.value(4).toText();
    v.account = q.value(5).toText();
    v.note = q.value(6).toText();
    v.date = q.value(7).toText();
    v.number = q.value(8).toText();
    return cashVoucherVariables(state, v);
}

common::PrintResult printExpenseVoucher(db::TF_DataModule& dm, const std::vector<std::pair<QString, QString>>& variables,
                                        report::ReportOutput& output)
{
    return printVoucherTemplate(dm, QStringLiteral("fyd.fr3"), variables, output);
}

common::PrintResult printExpenseList(db::TF_DataModule& dm, ExpenseList list, const db::Dataset& rows, const QDate& from,
                                     const QDate& to, report::ReportOutput& output)
{
    // Each list has its own template; anything other than Pending and Detail gets the summary's.
    const QString name = list == ExpenseList::Pending  ? QStringLiteral("fyjsrdsh.fr3")
                         : list == ExpenseList::Detail ? QStringLiteral("fyjsrmxb.fr3")
                                                       : QStringLiteral("fyjsrhzb.fr3");
    return printListTemplate(dm, name, rows, from, to, output);
}

// Returns a refusal text or an empty one. A name that is blank after trimming adds nothing and
// also returns an empty text, so the caller cannot tell it from a saved type.
QString addExpenseType(db::TF_DataModule& dm, const QString& name, const QString& note, bool income)
{
    const QString stored = common::safeText(common::trimBlanks(name));
    if (stored.isEmpty())
        return {};
    db::Transaction tx(dm.ADOConn);
    // The name is tested in its stored form and within the transaction of the insert, so " 运费 "
    // clashes with an existing "运费".
    if (typeTaken(dm, stored, 0))
        return t(texts::kTypeExists);
    // fy_fx holds the direction, 1 for income and 0 for expense; modifyExpenseType leaves it as it
    // is.
    dm.execSql(QStringLiteral("insert into jxc_fylx (fy_lx, fy_fx, fy_note) values (?, ?, ?)"),
               {stored, income ? 1 : 0, common::safeText(common::trimBlanks(note))});
    tx.commit();
    return {};
}

QString modifyExpenseType(db::TF_DataModule& dm, std::int64_t id, const QString& name, const QString& note)
{
    const QString stored = common::safeText(common::trimBlanks(name));
    if (stored.isEmpty())
        return {};
    db::Transaction tx(dm.ADOConn);
    // The old name is needed twice, for the built-in check and to find the rows to rename, so it
    // must be read before the update replaces it.
    const QString old = typeName(dm, id);
    if (kBuiltinTypes.contains(old) && stored != old)
        return t(texts::kBuiltinTypeNoRename);
    if (typeTaken(dm, stored, id))
        return t(texts::kTypeExists);
    dm.execSql(QStringLiteral("update jxc_fylx set fy_lx=?, fy_note=? where id=?"),
               {stored, common::safeText(common::trimBlanks(note)), static_cast<long long>(id)});
    // The rows keep their type under its new name, so they stay in the summary.
    if (stored != old)
        dm.execSql(QStringLiteral("update jxc_yyfy set fy_lx=? where fy_lx=?"), {stored, old});
    tx.commit();
    return {};
}

// Gives the reason why a type cannot be deleted, or an empty text if it can. A single row of that
// type is enough to refuse, pending or approved, since the summary would lose the row without its
// type.
QString expenseTypeDeleteRefusal(db::TF_DataModule& dm, std::int64_t id)
{
    const QString name = typeName(dm, id);
    if (kBuiltinTypes.contains(name))
        return t(texts::kBuiltinTypeNoDelete);
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_yyfy where fy_lx=? limit 1"), {name}).isEmpty())
        return t(texts::kTypeInUse);
    return {};
}

QString deleteExpenseType(db::TF_DataModule& dm, std::int64_t id)
{
    db::Transaction tx(dm.ADOConn);
    // Checks again inside the transaction, so the delete does not depend on an answer the caller
    // got earlier.
    if (QString refusal = expenseTypeDeleteRefusal(dm, id); !refusal.isEmpty())
        return refusal;
    dm.execSql(QStringLiteral("delete from jxc_fylx where id=?"), {static_cast<long long>(id)});
    tx.commit();
    return {};
}

}  // namespace finance
