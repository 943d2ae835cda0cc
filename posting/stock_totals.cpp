/*
 * Keeps the monthly warehouse totals and the staff counters in step with posted work. The totals
 * are recomputed from the current stock rows rather than moved by differences, so repeating a
 * refresh on unchanged stock gives the same figures. The counters do add up, so each call counts
 * once more. Every routine wraps its statements in its own transaction and commits at the end.
 */
#include "posting/stock_totals.h"

#include "db/data_module.h"

namespace posting {

namespace {

// Quantity and value of a warehouse's current stock; an empty warehouse sums to 0.
constexpr char kWarehouseTotals[] = R"(
    js_sl=round((select total(kc_sl) from jxc_kcsp k where k.ck_sn=jxc_kcjs.ck_sn), 8),
    js_zje=round((select total(kc_sl*kc_cbj) from jxc_kcsp k where k.ck_sn=jxc_kcjs.ck_sn), 8))";

}  // namespace

// The totals and counters move with the work they are part of: none is undone alone.
void refreshMonthStockTotals(db::TF_DataModule& dm, const QString& month)
{
    db::Transaction tx(dm.ADOConn, db::Transaction::Failure::ShowsWithOuter);
    // The pseudo product's zero row puts every warehouse into the per-warehouse sums.
    dm.ADOConn.execLater(QStringLiteral(R"(
        insert into jxc_kcsp (kc_sl, kc_cbj, kc_xssl, ck_sn, g_sn, kc_zsl)
        select 0, 0, 0, c.ck_sn, '00000000', 0 from jxc_ckxx c
        where not exists (select 1 from jxc_kcsp k where k.g_sn='00000000' and k.ck_sn=c.ck_sn)
        order by c.id)"));
    dm.execSql(QStringLiteral(R"(
        insert into jxc_kcjs (js_rq, js_sl, js_zje, ck_sn, js_xssl, js_xsje, js_cgsl, js_cgje, js_xslr, js_xscb)
        select ?, 0, 0, c.ck_sn, 0, 0, 0, 0, 0, 0 from jxc_ckxx c
        where not exists (select 1 from jxc_kcjs j where j.js_rq=? and j.ck_sn=c.ck_sn)
        order by c.ck_sn)"),
               {month, month});
    // Must directly follow the insert of the totals rows, whose count it reads. One added row is
    // enough to refill the whole month: with three warehouses of which two had rows, all three are
    // recomputed. When nothing was added, the existing totals stay as they are.
    if (dm.ADOConn.changes() > 0) {
        dm.execSql(QStringLiteral("update jxc_kcjs set") + QLatin1String(kWarehouseTotals) + QStringLiteral(R"(
            where js_rq=? and exists (select 1 from jxc_kcsp k where k.ck_sn=jxc_kcjs.ck_sn))"),
                   {month});
    }
    tx.commit();
}

void refreshWarehouseMonthTotal(db::TF_DataModule& dm, const QString& warehouse, const QString& month)
{
    db::Transaction tx(dm.ADOConn, db::Transaction::Failure::ShowsWithOuter);
    dm.ADOConn.execLater(QStringLiteral("update jxc_kcjs set") + QLatin1String(kWarehouseTotals)
                             + QStringLiteral(" where ck_sn=? and js_rq=?"),
               {warehouse, month});
    tx.commit();
}

void incStaffPurchaseCount(db::TF_DataModule& dm, const QString& staff)
{
    db::Transaction tx(dm.ADOConn, db::Transaction::Failure::ShowsWithOuter);
    // A counter that is still null starts from 0 and becomes 1; without ifnull it would stay null.
    // A staff code that matches no row changes nothing.
    dm.ADOConn.execLater(QStringLiteral("update jxc_user set u_cgpl=ifnull(u_cgpl,0)+1 where u_sn=?"), {staff});
    tx.commit();
}

void incStaffSalesCount(db::TF_DataModule& dm, const QString& staff)
{
    db::Transaction tx(dm.ADOConn, db::Transaction::Failure::ShowsWithOuter);
    dm.ADOConn.execLater(QStringLiteral("update jxc_user set u_xspl=ifnull(u_xspl,0)+1 where u_sn=?"), {staff});
    tx.commit();
}

}  // namespace posting
