/*
 * Puts together the SQL for the stock pages and hands it back with its bound values for the caller
 * to run; deleteEmptyStockRows is the one function here that writes. Each builder starts from a
 * fixed select and appends conditions and their values in step, because the plain question marks
 * take the values in the order they stand in the text. A new condition with a value therefore has
 * to go into both at the same point. Where a join goes through the smallest id of a code, a code
 * held twice does not double the stock row.
 */
#include "stock/stock_query.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/decimals.h"
#include "stock/stock_repair.h"

namespace stock {

using common::documents::Query;

namespace {

// Decides whether the sums over all warehouses are cut down to the operator's own: binding must be
// switched on, and the administrator role is exempt from it.
bool boundOperator(const common::RunState& state)
{
    return state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole);
}

// An empty class or key adds nothing. The class is matched from the start of the code, which is
// how subclasses come in with their parent: 01 also finds 0102. Text and values grow together, so
// the call has to stand where its conditions belong among the others.
void addClassAndKey(QString& sql, db::Params& params, const QString& classColumn, const QString& classCode,
                    const QStringList& keyColumns, const QString& key)
{
    if (!classCode.isEmpty())
        sql += QStringLiteral(" and ") + db::fieldStartsWith(classColumn, classCode, params);
    const QString k = db::searchKey(key);
    if (!k.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains(keyColumns, k, params);
}

}  // namespace

// Doubles as the gate of stockListQuery, which writes the chosen comparison into the statement
// only when it is found here.
const QStringList& stockOperators()
{
    static const QStringList ops = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="),
                                    QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral("<")};
    return ops;
}

Query stockListQuery(const common::RunState& state, const StockListFilter& f)
{
    const int amount = posting::detail::amountDecimals(state);
    const int value = posting::detail::stockValueDecimals(state);
    const int qty = posting::detail::quantityDecimals(state);
    db::Params params;
    QString inner;
    if (!f.warehouse.isEmpty()) {
        // The goods in code order, each finding its stock row (the cross join keeps that order
        // on the file engine), so the first rows come without a sort of the whole list.
        inner = QStringLiteral(R"(
            select a.*, c.gc_name, b.kc_sl as kcsl, b.kc_zsl as kczsl, b.kc_xssl as xssl,
                   round(ifnull(b.kc_cbj,0), %1) as cbjj
            from jxc_goods a cross join jxc_kcsp b
            left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=a.gc_sn)
            where b.g_sn=a.g_sn and b.ck_sn=? and a.g_sn<>'00000000')")
                    .arg(amount);
        params.emplace_back(f.warehouse);
    } else {
        // Stays empty for an operator who is not bound. Otherwise its value must be the first one
        // bound, since the inner select stands ahead of every outer condition.
        QString houses;
        if (boundOperator(state)) {
            houses = QStringLiteral(" where ") + common::warehouseHasOperatorSql();
            params.emplace_back(state.curOperatorCode);
        }
        // The average over the warehouses weighs each by its book stock; without book stock
        // the product's own average stands.
        inner = QStringLiteral(R"(
            select a.*, c.gc_name, b.kcsl, b.kczsl, b.xssl,
                   case when abs(b.kczsl)>0.000000005 then abs(round(b.zcb/b.kczsl, %1)) else a.g_pjjj end as cbjj
            from jxc_goods a
            join (select k.g_sn, round(total(k.kc_sl),8) as kcsl, round(total(k.kc_zsl),8) as kczsl,
                         round(total(k.kc_xssl),8) as xssl, total(k.kc_zsl*k.kc_cbj) as zcb
                  from jxc_kcsp k join jxc_ckxx w on w.ck_sn=k.ck_sn%2
                  group by k.g_sn) b on b.g_sn=a.g_sn
            left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=a.gc_sn)
            where a.g_sn<>'00000000')")
                    .arg(amount)
                    .arg(houses);
    }
    // The inner text goes in with the last arg call, so nothing in it can be taken for a place
    // marker. With 1=1 in place each later condition can begin with "and". A g_zhxs of 0 or null
    // gives a null fzkc instead of a division by zero.
    QString sql = QStringLiteral(R"(
        select s.*, round(ifnull(s.cbjj,0)*ifnull(s.kcsl,0), %1) as kczje, ifnull(s.g_sj,0)*ifnull(s.kcsl,0) as xszje,
               case when ifnull(s.g_zhxs,0)=0 then null else round(ifnull(s.kcsl,0)/s.g_zhxs, %2) end as fzkc
        from (%3) s where 1=1)")
                      .arg(value)
                      .arg(qty)
                      .arg(inner);
    addClassAndKey(sql, params, QStringLiteral("s.gc_sn"), f.classCode,
                   {QStringLiteral("s.g_sn"), QStringLiteral("s.g_jm"), QStringLiteral("s.g_name"),
                    QStringLiteral("s.g_sccs"), QStringLiteral("s.gg_name"), QStringLiteral("s.g_sptm"),
                    QStringLiteral("s.color_name")},
                   f.key);
    // Tested on the absolute figure, so a product with negative stock stays in the list.
    if (f.hideZero)
        sql += QStringLiteral(" and abs(ifnull(s.kcsl,0))>0.000000005");
    if (!f.showDisabled)
        sql += QStringLiteral(" and ifnull(s.g_jy,0)=0");
    // An optional that holds an empty code still filters, on products whose ghs_sn is empty; only
    // an unset one lifts the condition.
    if (f.supplier) {
        sql += QStringLiteral(" and s.ghs_sn=?");
        params.emplace_back(*f.supplier);
    }
    // A comparison cannot be bound as a value, so it is written into the text, and the membership
    // test keeps anything else out. An empty operator is not in the list and adds no condition.
    if (stockOperators().contains(f.stockOperator)) {
        sql += QStringLiteral(" and ifnull(s.kcsl,0)") + f.stockOperator + QStringLiteral("?");
        params.emplace_back(f.stockValue);
    }
    sql += QStringLiteral(" order by s.g_sn");
    return {sql, params};
}

// The join to goods is an inner one, so a batch whose code has no goods row is left out, while a
// missing class, warehouse or stock row only leaves nulls. zje values the batch at its pair's
// kc_cbj: 12 units at 2.5 make 30, and a missing cost counts as 0.
Query batchListQuery(const common::RunState&, const BatchListFilter& f)
{
    db::Params params;
    QString sql = QStringLiteral(R"(
        select a.*, b.g_name, b.g_jm, c.gc_name, b.dw_name, b.gg_name, b.color_name, b.g_sccs, b.g_bz, b.g_bzq,
               d.ck_name, b.hj_name, e.kc_cbj, round(ifnull(a.t_sl,0)*ifnull(e.kc_cbj,0),8) as zje
        from jxc_tkc a
        join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=b.gc_sn)
        left join jxc_ckxx d on d.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        left join jxc_kcsp e on e.id=(select min(id) from jxc_kcsp where g_sn=a.g_sn and ck_sn=a.ck_sn)
        where ifnull(b.g_jy,0)=0)");
    addClassAndKey(sql, params, QStringLiteral("b.gc_sn"), f.classCode,
                   {QStringLiteral("a.g_sn"), QStringLiteral("b.g_jm"), QStringLiteral("b.g_name")}, f.key);
    if (!f.warehouse.isEmpty()) {
        sql += QStringLiteral(" and a.ck_sn=?");
        params.emplace_back(f.warehouse);
    }
    sql += QStringLiteral(" order by a.g_sn, a.id");
    return {sql, params};
}

Query stockAtDateQuery(const StockAtDateFilter& f)
{
    // Each pair of the warehouse (its first stock row) with its last ledger row of the day:
    // the latest date not after the day's end, then the greatest id, found along the ledger's
    // index by goods, warehouse, date and id.
    db::Params params{f.date + QStringLiteral(" 23:59:59"), f.warehouse};
    // The date stands in the join and the warehouse in the where clause, hence the order of the
    // two bound values. A row stamped 14:20 on the day is smaller than 23:59:59 as text and
    // counts. A pair without a ledger row up to then drops out. kc_sl and kc_zsl are the present
    // figures, the gl_ columns those of the day.
    QString sql = QStringLiteral(R"(
        select a.g_sn, a.g_name, a.dw_name, a.g_pjjj, b.kc_sl, b.kc_zsl, b.ck_sn, d.ck_name, a.gg_name, a.color_name,
               c.gc_name, d.gl_kc, d.gl_pjjj, d.gl_kczje
        from jxc_kcsp b
        join jxc_goodslist d on d.id=(select l.id from jxc_goodslist l where l.g_sn=b.g_sn and l.ck_sn=b.ck_sn
                                      and l.gl_kdrq<=? order by l.gl_kdrq desc, l.id desc limit 1)
        join jxc_goods a on a.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=a.gc_sn)
        where b.ck_sn=? and b.id=(select min(id) from jxc_kcsp where g_sn=b.g_sn and ck_sn=b.ck_sn)
          and ifnull(a.g_jy,0)=0 and a.g_sn<>'00000000')");
    addClassAndKey(sql, params, QStringLiteral("a.gc_sn"), f.classCode,
                   {QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                    QStringLiteral("a.gg_name"), QStringLiteral("a.color_name"), QStringLiteral("d.ck_name")},
                   f.key);
    sql += QStringLiteral(" order by a.g_sn");
    return {sql, params};
}

// An empty list deletes nothing. A row whose t_sl is null is kept, since null does not equal 0 in
// SQL.
void deleteEmptyStockRows(db::TF_DataModule& dm, const QStringList& warehouses)
{
    db::Transaction tx(dm.ADOConn);
    // One "-1" outweighs the other codes in the list, which are then not looked at.
    if (warehouses.contains(QStringLiteral("-1"))) {
        dm.execSql(QStringLiteral("delete from jxc_tkc where t_sl=0"));
    } else {
        for (const QString& code : warehouses)
            dm.execSql(QStringLiteral("delete from jxc_tkc where t_sl=0 and ck_sn=?"), {code});
    }
    tx.commit();
}

// The left join keeps a batch in the result even when its code has no goods row; g_name is then
// null. Newest means the greatest id, not the latest expiry.
Query productBatchesQuery(const QString& product, const QString& warehouse)
{
    QString sql = QStringLiteral(R"(
        select a.*, b.g_name from jxc_tkc a
        left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        where a.g_sn=?)");
    db::Params params{product};
    if (!warehouse.isEmpty() && warehouse != u"-1") {
        sql += QStringLiteral(" and a.ck_sn=?");
        params.emplace_back(warehouse);
    }
    sql += QStringLiteral(" order by a.id desc");
    return {sql, params};
}

}  // namespace stock
