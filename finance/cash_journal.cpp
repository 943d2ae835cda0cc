/*
 * Enters, changes, approves, lists and prints the cash and bank movements of jxc_xjyh. A movement
 * is saved pending (xj_chk '0') as one row, or as two rows under one number for a transfer;
 * approval works by number, flips the status and then recomputes the running balances of the
 * accounts named. Pay-outs are stored negative, and shownCashAmount and the voucher code turn the
 * sign back for display. The list functions return SQL with bound parameters, and the print
 * functions pair a template with rows or variables.
 */
#include "finance/cash_journal.h"

#include "common/capital_amount.h"
#include "common/documents/header_documents.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "finance/texts.h"
#include "posting/balances.h"

#include <QStringList>


namespace finance {

using common::documents::ApprovalOutcome;
using common::documents::Query;

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Stored in xj_dlx by cashKindText and compared again when a voucher is loaded from its row. If
// the text changed, pay-ins already stored would be taken for pay-outs and printed with the wrong
// sign.
const QString kPayInText = QStringLiteral("现金银行收款");

// The accounts of the number's rows, each with its earliest date.
std::vector<std::pair<QString, QString>> accountsOf(db::TF_DataModule& dm, const QString& number)
{
    // The pairs are collected in full first, so the reading statement is finished before the
    // recompute starts writing to the same table. A transfer yields two accounts; the earliest
    // date is enough because balances before it do not depend on this number.
    std::vector<std::pair<QString, QString>> out;
    db::Statement q(dm.ADOConn, QStringLiteral("select xj_kmmc, min(xj_rq) from jxc_xjyh where gl_djh=? "
                                               "group by xj_kmmc order by xj_kmmc"));
    q.bind({number});
    while (q.step())
        out.emplace_back(q.value(0).toText(), q.value(1).toText());
    return out;
}

void recalcAccountsOf(db::TF_DataModule& dm, const QString& number)
{
    for (const auto& [account, date] : accountsOf(dm, number))
        posting::recalcAccountBalances(dm, account, date);
}

// Tells the movements entered here from the other rows in the journal by number prefix. An
// account's opening row has an empty number and so gives false.
bool handEntered(const QString& number)
{
    for (CashKind k : {CashKind::PayOut, CashKind::PayIn, CashKind::Transfer})
        if (number.startsWith(QLatin1String(cashStorage(k).prefix)))
            return true;
    return false;
}

// The conditions of the lists: dates, account and key.
QString listConditions(const CashSearch& s, const QString& to, db::Params& params, bool withKey = true)
{
    // The caller's SQL must name the journal "a", already have a where clause, and have its own
    // earlier parameters in params, because these are appended in placeholder order. The upper
    // bound is passed in since pending rows are compared with the bare date and approved rows with
    // the end of the day.
    QString sql = QStringLiteral(" and a.xj_rq>=? and a.xj_rq<=?");
    params.push_back(db::dateText(s.from));
    params.push_back(to);
    if (!s.account.isEmpty() && s.account != t(texts::kAllAccounts)) {
        sql += QStringLiteral(" and a.xj_kmmc=?");
        params.push_back(s.account);
    }
    const QString key = db::searchKey(s.key);
    if (withKey && !key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("a.gl_djh"), QStringLiteral("a.xj_dlx"), QStringLiteral("a.ghs_name"),
                                       QStringLiteral("a.xj_note")},
                                      key, params);
    return sql;
}

QString endOfDay(const QDate& d)
{
    // Compared as text, a row stamped 10:20:00 on the last day sorts after the bare date and would
    // drop out of the list; the suffix lets it in.
    return db::dateText(d) + QStringLiteral(" 23:59:59");
}

}  // namespace

const common::documents::DocStorage& cashStorage(CashKind kind)
{
    using namespace common::documents;
    return kind == CashKind::PayOut ? kXC : kind == CashKind::PayIn ? kXJ : kXZ;
}

QString cashKindText(CashKind kind)
{
    return kind == CashKind::PayOut ? QStringLiteral("现金银行付款")
           : kind == CashKind::PayIn ? kPayInText
                                     : QStringLiteral("现金银行转账");
}

QString cashRefusal(db::TF_DataModule& dm, CashKind kind, const CashInput& in)
{
    // Rounded to the eight places that are stored, so an amount that would be saved as 0 is
    // refused as missing.
    const double amount = db::roundTo(in.amount, 8);
    // A pay-out or pay-in may be negative and only 0 is refused. A transfer must be positive,
    // because the sign decides which account gives; with a balance of 300 on the source, moving
    // 300 passes and 300.01 is refused.
    if (kind != CashKind::Transfer) {
        if (amount == 0)
            return t(texts::kAmountMissing);
        if (in.handler.isEmpty())
            return t(texts::kPickHandler);
        return {};
    }
    if (in.account == in.target)
        return t(texts::kSameAccount);
    if (amount <= 0)
        return t(texts::kAmountNotPositive);
    if (in.handler.isEmpty())
        return t(texts::kPickHandler);
    // Only approved rows count: pending pay-outs do not lower what may be moved.
    if (amount > db::roundTo(posting::getAccountLatestBalance(dm, in.account), 8))
        return t(texts::kTransferAboveBalance);
    return {};
}

CashOutcome addCashMovement(db::TF_DataModule& dm, const common::RunState& state, CashKind kind, const CashInput& in)
{
    CashOutcome out;
    db::Transaction tx(dm.ADOConn);
    // Checked inside the transaction that writes the rows; a refusal returns before the first
    // insert.
    out.refusal = cashRefusal(dm, kind, in);
    if (!out.refusal.isEmpty())
        return out;
    const double amount = db::roundTo(in.amount, 8);
    // Gives the columns of one journal row. It starts pending with a running balance of 0, which
    // has no meaning until approval recomputes the account.
    const auto row = [&](const QString& account, double signedAmount, const QString& note) {
        return common::documents::ColumnValues{
            {QStringLiteral("xj_rq"), in.date},        {QStringLiteral("xj_chk"), QStringLiteral("0")},
            {QStringLiteral("xj_dlx"), cashKindText(kind)}, {QStringLiteral("u_name"), in.handler},
            {QStringLiteral("xj_je"), signedAmount},   {QStringLiteral("xj_ljje"), 0.0},
            {QStringLiteral("xj_kmmc"), account},      {QStringLiteral("xj_note"), note},
            {QStringLiteral("a_name"), state.curOperatorName}};
    };
    const QString note = common::safeTextKeepSigns(common::trimBlanks(in.note));
    // For 200, a pay-in is stored as 200, while a pay-out and the giving side of a transfer are
    // stored as -200.
    const double first = kind == CashKind::PayIn ? amount : -amount;
    out.number = common::documents::insertHeaderRow(dm, cashStorage(kind), in.date, row(in.account, first, note));
    if (kind == CashKind::Transfer) {
        // The receiving row reuses the number of the first, so approving, unapproving or deleting
        // by number takes both sides together and the two amounts cancel out.
        common::documents::insertHeaderRowAs(dm, cashStorage(kind), out.number, row(in.target, amount, in.note));
    }
    // approveCash opens a transaction of its own inside this one, so db::Transaction has to allow
    // nesting. Saving and approving are then completed by the outer commit.
    if (state.approveOnSave)
        out.approved = approveCash(dm, out.number).approved();
    tx.commit();
    return out;
}

QString modifyCashMovement(db::TF_DataModule& dm, std::int64_t id, const CashInput& in)
{
    db::Transaction tx(dm.ADOConn);
    const QString number = dm.getSqlValue(QStringLiteral("select gl_djh from jxc_xjyh where id=?"),
                                          {static_cast<long long>(id)});
    // Only single-row movements can be changed: a transfer has two rows that must agree, and this
    // update reaches one id. An unknown id gives an empty number, which has neither prefix and is
    // refused as well.
    const bool payOut = number.startsWith(QLatin1String(common::documents::kXC.prefix));
    if (!payOut && !number.startsWith(QLatin1String(common::documents::kXJ.prefix)))
        return t(texts::kModifyOnlyInOut);
    const CashKind kind = payOut ? CashKind::PayOut : CashKind::PayIn;
    if (QString refusal = cashRefusal(dm, kind, in); !refusal.isEmpty())
        return refusal;
    const double amount = db::roundTo(in.amount, 8);
    // The status test is part of the update, so an approved row is simply not matched. changes()
    // must be read directly afterwards, before another statement replaces the count. No recompute
    // follows, as pending rows are not in the balances.
    dm.execSql(QStringLiteral("update jxc_xjyh set xj_rq=?, u_name=?, xj_je=?, xj_kmmc=?, xj_note=? "
                              "where id=? and xj_chk='0'"),
               {in.date, in.handler, payOut ? -amount : amount, in.account,
                common::safeTextKeepSigns(common::trimBlanks(in.note)), static_cast<long long>(id)});
    if (dm.ADOConn.changes() == 0)
        return t(texts::kApprovedNoModify);
    tx.commit();
    return {};
}

double shownCashAmount(const QString& number, double stored)
{
    // A pay-out stored as -200 is shown as 200; pay-ins and both sides of a transfer keep their
    // stored sign.
    return number.startsWith(QLatin1String(common::documents::kXC.prefix)) ? -stored : stored;
}

ApprovalOutcome approveCash(db::TF_DataModule& dm, const QString& number)
{
    db::Transaction tx(dm.ADOConn);
    // kXC is passed for each kind, since addCashMovement sends pay-ins and transfers here too; the
    // number selects the rows. When nothing was pending, the function leaves without a recompute
    // or commit.
    if (!common::documents::markApproved(dm, common::documents::kXC, number, {}, {}))
        return {ApprovalOutcome::Result::AlreadyApproved, {}};
    // Must come after the status change, because the balances count approved rows only.
    recalcAccountsOf(dm, number);
    tx.commit();
    return {ApprovalOutcome::Result::Approved, {}};
}

QString unapproveCash(db::TF_DataModule& dm, const QString& number, bool* changed)
{
    // Cleared first so that each early return reports no change. An empty result covers both
    // "unapproved" and "was not approved", and only this flag tells them apart; it is set after
    // the commit.
    if (changed)
        *changed = false;
    if (!handEntered(number))
        return t(texts::kUncheckOnlyCash);
    db::Transaction tx(dm.ADOConn);
    if (!common::documents::markPending(dm, common::documents::kXC, number))
        return {};
    recalcAccountsOf(dm, number);
    tx.commit();
    if (changed)
        *changed = true;
    return {};
}

void deleteCash(db::TF_DataModule& dm, const QString& number)
{
    // Takes both rows of a transfer. The status test leaves approved rows in place, and so no
    // balance has to be recomputed.
    dm.execSql(QStringLiteral("delete from jxc_xjyh where gl_djh=? and xj_chk='0'"), {number});
}

Query pendingCashQuery(const CashSearch& s)
{
    db::Params params;
    QString sql = QStringLiteral("select a.* from jxc_xjyh a where a.xj_chk='0'")
                  + listConditions(s, db::dateText(s.to), params) + QStringLiteral(" order by a.id desc");
    return {sql, params};
}

Query approvedCashQuery(const CashSearch& s)
{
    db::Params params;
    // Sorted by account, date and id so that the running balances of an account read in sequence.
    QString sql = QStringLiteral("select a.* from jxc_xjyh a where a.xj_chk='1'")
                  + listConditions(s, endOfDay(s.to), params) + QStringLiteral(" order by a.xj_kmmc, a.xj_rq, a.id");
    return {sql, params};
}

Query cashSummaryQuery(const CashSearch& s)
{
    // This first parameter belongs to the subquery, whose placeholder stands in the text ahead of
    // those from listConditions.
    db::Params params{endOfDay(s.to)};
    // sfje adds up the rows that meet the conditions, while ljje is the last running balance up to
    // the end date, whatever the start date or key. With 500 received before the period and 200
    // paid out in it, sfje is -200 and ljje is 300.
    QString sql = QStringLiteral(R"(
        select a.xj_kmmc, sum(a.xj_je) as sfje,
               (select b.xj_ljje from jxc_xjyh b where b.xj_kmmc=a.xj_kmmc and b.xj_chk='1' and b.xj_rq<=?
                order by b.xj_rq desc, b.id desc limit 1) as ljje
        from jxc_xjyh a where a.xj_chk='1')");
    sql += listConditions(s, endOfDay(s.to), params) + QStringLiteral(" group by a.xj_kmmc order by a.xj_kmmc");
    return {sql, params};
}

void recomputeAccounts(db::TF_DataModule& dm, const QString& account, const QString& fromDate)
{
    db::Transaction tx(dm.ADOConn);
    // The inner block ends the reading statement before any balance is written. Names come from
    // jxc_yhzh, so an account that is not there is passed over without an error.
    QStringList accounts;
    {
        db::Statement q(dm.ADOConn, QStringLiteral("select yh_name from jxc_yhzh order by id"));
        while (q.step())
            accounts << q.value(0).toText();
    }
    const bool all = account.isEmpty() || account == t(texts::kAllAccounts);
    for (const QString& a : accounts)
        if (all || a == account)
            posting::recalcAccountBalances(dm, a, fromDate);
    tx.commit();
}

QString recomputeQuestion(const QString& account, const QString& fromDate)
{
    // The head already names the account and date, so the placeholder in the question itself is
    // filled with nothing.
    return t(texts::kAccountRecomputeHead).arg(account, fromDate) + t(texts::kRecomputeQuestion).arg(QString());
}

std::vector<std::pair<QString, QString>> cashVoucherVariables(const common::RunState& state, const CashVoucher& v)
{
    // Rounded once, so the amount in words and the digit cells come from the same value. The
    // variable names below are what the print template refers to and must match it.
    const double amount = db::roundTo(v.amount, 8);
    std::vector<std::pair<QString, QString>> vars{
        {QStringLiteral("bTitle"), state.companyShortName + (v.payIn ? QStringLiteral("收款单") : QStringLiteral("付款单"))},
        {QStringLiteral("sf"), common::getCapitalAmount(db::realText(amount))},
        {QStringLiteral("aname"), v.operatorName},
        {QStringLiteral("uname"), v.handler},
        {QStringLiteral("fymc"), v.kindText},
        {QStringLiteral("fkfs"), v.account},
        {QStringLiteral("pnote"), v.note},
        {QStringLiteral("rq"), v.date},
        {QStringLiteral("gldjh"), v.number},
    };
    for (auto& cell : common::setAmountDigitCells(amount, state.currencySymbol))
        vars.push_back(std::move(cell));
    return vars;
}

std::vector<std::pair<QString, QString>> cashVoucherVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                              std::int64_t rowId)
{
    db::Statement q(dm.ADOConn, QStringLiteral("select xj_dlx, xj_je, a_name, u_name, xj_kmmc, xj_note, xj_rq, gl_djh "
                                               "from jxc_xjyh where id=?"));
    q.bind({static_cast<long long>(rowId)});
    // An unknown row gives an empty list and not a voucher with blank fields.
    if (!q.step())
        return {};
    CashVoucher v;
    v.kindText = q.value(0).toText();
    // The direction is read from the stored kind text, not from the sign or the number; a pay-out
    // stored as -200 becomes an amount of 200.
    v.payIn = v.kindText == kPayInText;
    v.amount = v.payIn ? q.value(1).toDouble() : -q.value(1).toDouble();
    v.operatorName = q.value(2).toText();
    v.handler = q.value(3).toText();
    v.account = q.value(4).toText();
    v.note = q.value(5).toText();
    v.date = q.value(6).toText();
    v.number = q.value(7).toText();
    return cashVoucherVariables(state, v);
}

common::PrintResult printVoucherTemplate(db::TF_DataModule& dm, const QString& file,
                                         const std::vector<std::pair<QString, QString>>& variables,
                                         report::ReportOutput& output)
{
    // A voucher has no lines, but printTemplateFile takes a dataset for them. Closing this one
    // keeps rows from an earlier use out of the print.
    db::Dataset& none = dm.query(u"Q_GoodsPrin");
    none.close();
    return common::printTemplateFile(dm, file, QString::fromUtf16(common::kLineDataset), none, variables, output);
}

common::PrintResult printListTemplate(db::TF_DataModule& dm, const QString& file, const db::Dataset& rows,
                                      const QDate& from, const QDate& to, report::ReportOutput& output)
{
    // The period is only printed as date1 and date2; it does not filter, so the caller must pass
    // rows already fetched for the same dates.
    return common::printTemplateFile(dm, file, QString::fromUtf16(common::kLineDataset), rows,
                                     {{QStringLiteral("date1"), db::dateText(from)}, {QStringLiteral("date2"), db::dateText(to)}},
                                     output);
}

common::PrintResult printCashVoucher(db::TF_DataModule& dm, const std::vector<std::pair<QString, QString>>& variables,
                                     report::ReportOutput& output)
{
    return printVoucherTemplate(dm, QStringLiteral("xjyhd.fr3"), variables, output);
}

common::PrintResult printCashList(db::TF_DataModule& dm, CashList list, const db::Dataset& rows, const QDate& from,
                                  const QDate& to, report::ReportOutput& output)
{
    // The template must fit the columns of the rows handed in: the summary template takes the
    // grouped result, the other two take journal rows.
    const QString name = list == CashList::Pending  ? QStringLiteral("xjyhdsh.fr3")
                         : list == CashList::Detail ? QStringLiteral("xjyhmxb.fr3")
                                                    : QStringLiteral("xjyhhzb.fr3");
    return printListTemplate(dm, name, rows, from, to, output);
}

}  // namespace finance
