#include "posting/balances.h"

#include "db/data_module.h"
#include "db/row_updates.h"
#include "posting/decimals.h"

namespace posting {

namespace {

using detail::stored;

// One running-balance ledger: the key of its rows comes first in every statement, then the
// date; a row moves the balance by plus1 + plus2 - minus.
struct BalanceLedger {
    const char* start;    // the running value of the last counted row before the date
    const char* walk;     // id, plus1, plus2, minus, running value of every counted row from the date, in order
    const char* table;    // where the running value is written
    const char* column;
};

constexpr BalanceLedger kPartyLedger{
    R"(select k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? and k_rq<?
       order by k_rq desc, id desc limit 1)",
    R"(select id, k_qcje, k_yfje, k_sfje, k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? and k_rq>=?
       order by k_rq, id)",
    "jxc_ysyfk", "k_ljje",
};

constexpr BalanceLedger kInvoiceLedger{
    R"(select fp_ljje from jxc_fpdjb where fp_ghskh=? and fp_type=? and fp_check<>0 and fp_rq<?
       order by fp_rq desc, id desc limit 1)",
    R"(select id, fp_qcje, fp_yfje, fp_kpje, fp_ljje from jxc_fpdjb where fp_ghskh=? and fp_type=? and fp_check<>0
       and fp_rq>=? order by fp_rq, id)",
    "jxc_fpdjb", "fp_ljje",
};

constexpr BalanceLedger kCashLedger{
    R"(select xj_ljje from jxc_xjyh where xj_kmmc=? and xj_chk='1' and xj_rq<?
       order by xj_rq desc, id desc limit 1)",
    R"(select id, xj_je, 0, 0, xj_ljje from jxc_xjyh where xj_kmmc=? and xj_chk='1' and xj_rq>=?
       order by xj_rq, id)",
    "jxc_xjyh", "xj_ljje",
};

// Re-runs the balance from the date on; returns the balance after the last row (the
// starting balance when no row was walked).
double rerun(db::Connection& conn, const BalanceLedger& ledger, db::Params key, const QString& fromDate)
{
    key.emplace_back(fromDate);
    double balance = 0;
    {
        db::Statement start(conn, QString::fromUtf8(ledger.start));
        start.bind(key);
        if (start.step())
            balance = stored(start.value(0).toDouble());
    }
    // Only rows whose balance changes are written (an empty one always is), in batches.
    db::RowUpdates writes(conn, QString::fromUtf8(ledger.table), {QString::fromUtf8(ledger.column)});
    db::Statement walk(conn, QString::fromUtf8(ledger.walk));
    walk.bind(key);
    while (walk.step()) {
        balance = stored(balance + walk.value(1).toDouble() + walk.value(2).toDouble() - walk.value(3).toDouble());
        const db::Value held = walk.value(4);
        if (held.isNull() || held.isText() || held.toDouble() != balance)
            writes.add(walk.value(0).toInteger(), {balance});
    }
    writes.flush();
    return balance;
}

// The running value of the last row on or before the date, optionally below an id.
double balanceAt(db::TF_DataModule& dm, const QString& sql, const QString& party, const QString& kind,
                 std::int64_t beforeId, const QString& date)
{
    const long long below = beforeId;
    return dm.getSqlValue(sql, {party, kind, date, below, below}).toDouble();
}

}  // namespace

double getPartyBalanceAt(db::TF_DataModule& dm, const QString& party, const QString& kind, std::int64_t beforeId,
                         const QString& date)
{
    return balanceAt(dm, QStringLiteral(R"(
        select k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? and k_rq<=? and (?=0 or id<?)
        order by k_rq desc, id desc limit 1)"), party, kind, beforeId, date);
}

double getPartyLatestBalance(db::TF_DataModule& dm, const common::RunState& state, const QString& party,
                             const QString& kind)
{
    const QString latest = dm.getSqlValue(QStringLiteral(R"(
        select k_ljje from jxc_ysyfk where k_ghskh=? and k_type=?
        order by k_rq desc, id desc limit 1)"), {party, kind});
    return stored(db::roundTo(latest.toDouble(), detail::totalDecimals(state)));
}

// The re-runs of balances fail with the work they are part of: none is undone alone, and the
// balances they write go without waiting for an answer.
void recalcPartyBalances(db::TF_DataModule& dm, const QString& party, const QString& kind, const QString& fromDate)
{
    db::Transaction tx(dm.ADOConn, db::Transaction::Failure::ShowsWithOuter);
    const double balance = rerun(dm.ADOConn, kPartyLedger, {party, kind}, fromDate);
    if (kind == kCustomerKind)
        dm.ADOConn.execLater(QStringLiteral("update jxc_khxx set kh_lwje=? where kh_sn=?"), {balance, party});
    else if (kind == kSupplierKind)
        dm.ADOConn.execLater(QStringLiteral("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?"), {balance, party});
    tx.commit();
}

double getInvoiceBalanceAt(db::TF_DataModule& dm, const QString& party, const QString& kind, std::int64_t beforeId,
                           const QString& date)
{
    return balanceAt(dm, QStringLiteral(R"(
        select fp_ljje from jxc_fpdjb where fp_ghskh=? and fp_type=? and fp_check<>0 and fp_rq<=?
        and (?=0 or id<?) order by fp_rq desc, id desc limit 1)"), party, kind, beforeId, date);
}

void recalcInvoiceBalances(db::TF_DataModule& dm, const QString& party, const QString& kind,
                           const QString& fromDate)
{
    db::Transaction tx(dm.ADOConn, db::Transaction::Failure::ShowsWithOuter);
    rerun(dm.ADOConn, kInvoiceLedger, {party, kind}, fromDate);
    tx.commit();
}

double getAccountLatestBalance(db::TF_DataModule& dm, const QString& account)
{
    return dm.getSqlValue(QStringLiteral(R"(
        select xj_ljje from jxc_xjyh where xj_kmmc=? and xj_chk='1'
        order by xj_rq desc, id desc limit 1)"), {account}).toDouble();
}

void recalcAccountBalances(db::TF_DataModule& dm, const QString& account, const QString& fromDate)
{
    db::Transaction tx(dm.ADOConn, db::Transaction::Failure::ShowsWithOuter);
    rerun(dm.ADOConn, kCashLedger, {account}, fromDate);
    tx.commit();
}

}  // namespace posting
