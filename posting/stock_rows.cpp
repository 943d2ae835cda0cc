#include "posting/stock_rows.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/moving_average.h"

namespace posting {

void postWarehouseRow(db::TF_DataModule& dm, const common::RunState& state, const detail::PostedRow& r)
{
    if (dm.getSqlValue(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=? limit 1"), {r.product, r.warehouse})
            .isEmpty())
        dm.execSql(QStringLiteral("insert into jxc_kcsp (kc_sl, kc_zsl, kc_xssl, kc_cbj, g_sn, ck_sn) values (?, ?, 0, ?, ?, ?)"),
                   {r.quantity, r.quantity, r.price, r.product, r.warehouse});
    else
        detail::moveStock(dm, r.product, r.warehouse, r.quantity, r.quantity);
    detail::moveMonthTotal(dm, r.date, r.warehouse, r.quantity, r.amount);
    recalcMovingAvgCost(dm, state, r.id);
    addBatchStock(dm, r.product, r.warehouse, r.quantity, r.batch);
}

void postStockRow(db::TF_DataModule& dm, const common::RunState& state, const detail::PostedRow& r)
{
    postWarehouseRow(dm, state, r);
    detail::moveProduct(dm, r.product, r.quantity);
}

void bookValueDifference(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                         const QString& date, const QString& staff, double value, bool income, const QString& note)
{
    value = db::roundTo(value, 8);
    if (value == 0)
        return;
    const QString kind = income ? QStringLiteral("收入") : QStringLiteral("费用");
    dm.execSql(QStringLiteral(R"(
        insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, fy_flag, de_sn, fy_kmmc, fy_chk)
        values (?, ?, ?, ?, ?, ?, ?, ?, ?, '100001', '现金', '1'))"),
               {number, date, kind, value, staff, note, state.curOperatorName, kind,
                income ? QStringLiteral("2") : QStringLiteral("1")});
}

}  // namespace posting
