/*
 * Builds the queries behind the consumption, customer group, lost customer and supplier pages, all
 * reading the goods ledger jxc_goodslist. Nearly every query goes through ledgerRows, which
 * supplies the from clause, flag, date range and warehouse restriction; the caller then appends
 * its own conditions, grouping and order. Placeholders are positional, so values are pushed in the
 * order their question marks appear in the final text. The lost customer list is the exception to
 * pure query building: findChurnedCustomers first writes working rows under the operator's name,
 * and churnedCustomersQuery then reads them.
 */
#include "finance/dealings_pages.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"
#include "db/search.h"

namespace finance {

using common::documents::Query;

namespace {

// Every typed search goes through this, and most callers skip their condition when the result is
// empty.
QString keyOf(const QString& typed)
{
    return db::searchKey(common::safeText(common::trimBlanks(typed)));
}

// The ledger rows of two flags within the bounds, on alias g with the warehouse c, kept to
// the operator's warehouses.
QString ledgerRows(const common::RunState& state, const char* flags, const QDate* from, const QDate* to,
                   const QString& joins, db::Params& params)
{
    // The flags arrive already quoted, such as "'xs', 'xt'", and are spliced in unbound, so
    // callers may pass only literals. The caller's joins may use alias g but not c, which is
    // joined after them.
    QString sql = QStringLiteral(" from jxc_goodslist g") + joins
                  + QStringLiteral(" join jxc_ckxx c on c.ck_sn=g.ck_sn where g.gl_flag in (") + QLatin1String(flags)
                  + QStringLiteral(")");
    // A null start date means the whole ledger. The end date is read whenever the start is given,
    // so callers pass both or neither.
    if (from) {
        sql += QStringLiteral(" and g.gl_kdrq>=? and g.gl_kdrq<=?");
        params.push_back(db::dateText(*from));
        // The ledger date is compared as text and can carry a time; without this suffix, rows
        // entered during the last day would sort after the bare date and be missed.
        params.push_back(db::dateText(*to) + QStringLiteral(" 23:59:59"));
    }
    // Role code 100001 sees every warehouse even with binding switched on.
    if (state.operatorWarehouseBinding && state.curRoleCode != u"100001") {
        sql += QStringLiteral(" and ") + common::warehouseHasOperatorSql();
        params.push_back(state.curOperatorCode);
    }
    // The text ends inside the where clause, so callers can add " and ..." directly but must do so
    // before any group by or order by.
    return sql;
}

void productFilter(QString& sql, const PageSearch& s, db::Params& params)
{
    if (const QString key = keyOf(s.product); !key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")}, key,
                                      params);
}

// The ledger keeps the other party's code in ghs_sn for sales as well as purchases, so one
// condition serves customers and suppliers.
void partyFilter(QString& sql, const PageSearch& s, db::Params& params)
{
    if (s.party) {
        sql += QStringLiteral(" and g.ghs_sn=?");
        params.push_back(*s.party);
    }
}

// Matches the customer code against ghs_sn, the ledger's party column. Being an inner join, it
// also drops rows whose customer record is gone.
const QString kCustomerJoin = QStringLiteral(" join jxc_khxx k on k.kh_sn=g.ghs_sn");
const QString kSupplierJoin = QStringLiteral(" join jxc_ghsxx s on s.ghs_sn=g.ghs_sn");
// Sales of the products whose default supplier is s.
const QString kDefaultSupplierJoin =
    QStringLiteral(" join jxc_goods p on p.g_sn=g.g_sn join jxc_ghsxx s on s.ghs_sn=p.ghs_sn");

// Gives the profit as a percentage of the amount with two decimals: 25 on 80 becomes 31.25. The
// case guards against dividing by zero and returns 0 for a zero amount.
QString margin(const QString& profit, const QString& amount)
{
    return QStringLiteral("case when %2<>0 then round(%1*100/%2, 2) else 0 end").arg(profit, amount);
}

// The id stays ascending in both directions, so the lines within one document keep their order
// when the dates are reversed.
QString order(const PageSearch& s)
{
    return s.descending ? QStringLiteral(" order by g.gl_kdrq desc, g.gl_djh desc, g.id")
                        : QStringLiteral(" order by g.gl_kdrq, g.gl_djh, g.id");
}

// The sums of a set of ledger rows.
const QString kSums = QStringLiteral("sum(g.gl_sl) as xssl, sum(g.gl_zje) as xsje, sum(g.gl_lr) as xslr, "
                                     "sum(g.gl_je) as je, sum(g.gl_taxje) as taxje");

// An empty region becomes "无地区", but a null one stays null, because comparing null with '' is not
// true and the else branch returns the column itself.
QString groupName(CustomerGroup group)
{
    return group == CustomerGroup::Type
               ? QStringLiteral("t.kt_name")
               : QStringLiteral("case when k.z_name='' then '无地区' else k.z_name end");
}

// The type grouping needs the extra table for kt_name; customers without a matching type row fall
// out of that analysis.
QString groupJoin(CustomerGroup group)
{
    return group == CustomerGroup::Type ? kCustomerJoin + QStringLiteral(" join jxc_khtype t on t.kt_sn=k.kt_sn")
                                        : kCustomerJoin;
}

}  // namespace

// The ledger is summed per product first and the product card joined afterwards, so the card's
// columns need no grouping. All placeholders lie in the inner query.
Query consumptionSummaryQuery(const common::RunState& state, const PageSearch& s)
{
    db::Params params;
    QString inner = QStringLiteral("select g.g_sn, sum(g.gl_sl) as sl, sum(g.gl_zje) as zje, sum(g.gl_je) as je, "
                                   "sum(g.gl_taxje) as taxje")
                    + ledgerRows(state, "'xs', 'xt'", &s.from, &s.to, kCustomerJoin, params);
    partyFilter(inner, s, params);
    productFilter(inner, s, params);
    inner += QStringLiteral(" group by g.g_sn");
    return {QStringLiteral("select p.g_sn, p.g_name, p.dw_name, x.sl, x.je, x.taxje, x.zje, p.g_kc, p.gg_name, "
                           "p.color_name, p.g_sccs, p.g_bz, p.g_jm from (")
                + inner + QStringLiteral(") x join jxc_goods p on p.g_sn=x.g_sn order by p.id"),
            params};
}

// Narrows by the text in partyText, which may match a document number as well as a customer; the
// party code in the search is not used.
Query consumptionLinesQuery(const common::RunState& state, const PageSearch& s, const QString& product)
{
    db::Params params;
    QString sql = QStringLiteral("select g.*, k.kh_name") + ledgerRows(state, "'xs', 'xt'", &s.from, &s.to, kCustomerJoin, params)
                  + QStringLiteral(" and g.g_sn=?");
    params.push_back(product);
    if (const QString key = keyOf(s.partyText); !key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("g.gl_djh"), QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")}, key,
                                      params);
    productFilter(sql, s, params);
    sql += QStringLiteral(" order by g.id");
    return {sql, params};
}

// The profit is returned a second time as lr, next to the percentage lrl, which is based on gl_je
// rather than the total gl_zje.
Query consumptionFlowQuery(const common::RunState& state, const PageSearch& s)
{
    db::Params params;
    QString sql = QStringLiteral("select g.*, k.kh_name, g.gl_lr as lr, ") + margin(QStringLiteral("g.gl_lr"), QStringLiteral("g.gl_je"))
                  + QStringLiteral(" as lrl") + ledgerRows(state, "'xs', 'xt'", &s.from, &s.to, kCustomerJoin, params);
    partyFilter(sql, s, params);
    productFilter(sql, s, params);
    return {sql + order(s), params};
}

Query consumptionMonthsQuery(const common::RunState& state, const PageSearch& s)
{
    db::Params params;
    // The first seven characters of the date form the month, "2024-03-15" giving "2024-03", so
    // descending text order is also newest month first. Only 'xs' rows count here; 'xt' rows are
    // left out.
    QString sql = QStringLiteral("select substr(g.gl_kdrq,1,7) as yf, sum(g.gl_sl) as xssl, sum(g.gl_zje) as xsje, "
                                 "sum(g.gl_lr) as xslr")
                  + ledgerRows(state, "'xs'", &s.from, &s.to, kCustomerJoin, params);
    if (const QString key = keyOf(s.partyText); !key.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("g.ghs_name"), QStringLiteral("k.kh_jm")}, key, params);
    sql += QStringLiteral(" group by substr(g.gl_kdrq,1,7) order by yf desc");
    return {sql, params};
}

Query groupAnalysisQuery(const common::RunState& state, CustomerGroup group, const QDate& from, const QDate& to,
                         const QString& choice)
{
    db::Params params;
    // The same expression is selected, searched and grouped by, so the three cannot drift apart,
    // and a search for the label "无地区" works on the shown text.
    const QString name = groupName(group);
    QString sql = QStringLiteral("select ") + name + QStringLiteral(" as fl, ") + kSums
                  + ledgerRows(state, "'xs', 'xt'", &from, &to, groupJoin(group), params);
    // Removes customers with a null region, who would otherwise form a group without a name.
    if (group == CustomerGroup::Region)
        sql += QStringLiteral(" and k.z_name is not null");
    if (const QString key = keyOf(choice); !key.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains({name}, key, params);
    sql += QStringLiteral(" group by ") + name + QStringLiteral(" order by fl");
    return {sql, params};
}

Query groupCustomersQuery(const common::RunState& state, CustomerGroup group, const QDate& from, const QDate& to,
                          const QString& name)
{
    db::Params params;
    QString sql = QStringLiteral("select k.kh_name, ") + kSums
                  + ledgerRows(state, "'xs', 'xt'", &from, &to, groupJoin(group), params);
    if (group == CustomerGroup::Type) {
        sql += QStringLiteral(" and t.kt_name=?");
        params.push_back(name);
    } else {
        sql += QStringLiteral(" and k.z_name=?");
        // The label shown by groupAnalysisQuery is turned back into the stored empty region, since
        // this condition compares the raw column and not the label.
        params.push_back(name == u"无地区" ? QString() : name);
    }
    sql += QStringLiteral(" group by k.kh_name order by k.kh_name");
    return {sql, params};
}

// Fills the working table with each party's latest sale or return, then removes those that are
// recent enough. A customer who never dealt has no ledger row and so never appears in the result.
void findChurnedCustomers(db::TF_DataModule& dm, const QString& operatorName, int days, const QDate& today)
{
    db::Transaction tx(dm.ADOConn);
    // The later query takes every row under this operator's name, so leftovers from an earlier run
    // must go first.
    db::schema::clearOperatorTempRows(dm, operatorName);
    // The g_sn column of the working table holds the latest ledger date here, not a product code;
    // the delete below relies on that.
    dm.execSql(QStringLiteral("insert into jxc_tempspxf (ghs_sn, a_name, g_sn) select ghs_sn, ?, max(gl_kdrq) from "
                              "jxc_goodslist where gl_flag in ('xs', 'xt') group by ghs_sn"),
               {operatorName});
    // Dealt with at most `days` days ago: still a customer.
    dm.execSql(QStringLiteral("delete from jxc_tempspxf where a_name=? and substr(g_sn,1,10)>=?"),
               {operatorName, db::dateText(today.addDays(-days))});
    // One commit covers clearing, filling and trimming, so the untrimmed list is never committed
    // on its own.
    tx.commit();
}

// Needs findChurnedCustomers to have run for the same operator name. That name is the first value
// because its placeholder precedes the subquery. The left join keeps a customer whose ledger rows
// all lie outside the operator's warehouses, with null sums.
Query churnedCustomersQuery(const common::RunState& state, const QString& operatorName)
{
    db::Params params{operatorName};
    QString sums = QStringLiteral("select g.ghs_sn, sum(g.gl_sl) as xssl, sum(g.gl_zje) as xsje, sum(g.gl_lr) as xslr")
                   + ledgerRows(state, "'xs', 'xt'", nullptr, nullptr, {}, params) + QStringLiteral(" group by g.ghs_sn");
    return {QStringLiteral("select k.*, h.xssl, h.xsje, h.xslr from jxc_khxx k join jxc_tempspxf t on t.ghs_sn=k.kh_sn "
                           "and t.a_name=? left join (")
                + sums + QStringLiteral(") h on h.ghs_sn=k.kh_sn order by k.kh_sn"),
            params};
}

// Sorts by ledger id, not by date, so the rows entered last come first.
Query customerHistoryQuery(const common::RunState& state, const QString& customer)
{
    db::Params params;
    QString sql = QStringLiteral("select g.*") + ledgerRows(state, "'xs', 'xt'", nullptr, nullptr, {}, params)
                  + QStringLiteral(" and g.ghs_sn=? order by g.id desc");
    params.push_back(customer);
    return {sql, params};
}

// The rq column is the latest ledger date within the range, not the latest overall.
Query supplySummaryQuery(const common::RunState& state, const PageSearch& s)
{
    db::Params params;
    QString inner = QStringLiteral("select g.g_sn, max(g.gl_kdrq) as rq, sum(g.gl_sl) as sl, sum(g.gl_zje) as zje, "
                                   "sum(g.gl_je) as je, sum(g.gl_taxje) as taxje")
                    + ledgerRows(state, "'cj', 'ct'", &s.from, &s.to, kSupplierJoin, params);
    partyFilter(inner, s, params);
    inner += QStringLiteral(" group by g.g_sn");
    QString sql = QStringLiteral("select p.g_sn, p.g_name, p.g_jm, p.dw_name, x.rq, x.sl, x.je, x.taxje, x.zje, p.g_kc, "
                                 "p.gg_name, p.color_name, p.g_sccs, p.g_bz from (")
                  + inner
                  + QStringLiteral(") x join jxc_goods p on p.g_sn=x.g_sn where p.g_sn<>'00000000' and p.g_jy=0");
    // The product search runs on the product card outside the subquery, so it finds the current
    // name, not the one kept in the ledger row. Its values follow those of the inner query.
    if (const QString key = keyOf(s.product); !key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("p.g_name"), QStringLiteral("p.g_jm"), QStringLiteral("p.g_sn")}, key,
                                      params);
    return {sql + QStringLiteral(" order by p.g_sn"), params};
}

Query supplyFlowQuery(const common::RunState& state, const PageSearch& s)
{
    db::Params params;
    QString sql = QStringLiteral("select g.*") + ledgerRows(state, "'cj', 'ct'", &s.from, &s.to, kSupplierJoin, params);
    partyFilter(sql, s, params);
    productFilter(sql, s, params);
    return {sql + order(s), params};
}

Query supplierSalesSummaryQuery(const common::RunState& state, const PageSearch& s)
{
    db::Params params;
    // Only g_sn is grouped, so max picks a single value for each descriptive column; if the ledger
    // holds two names for a product, the one sorting last is shown.
    QString sql = QStringLiteral("select g.g_sn, max(g.g_name) as gname, max(g.dw_name) as dwname, max(g.gg_name) as ggname, "
                                 "max(g.color_name) as colorname, sum(g.gl_sl) as xssl, sum(g.gl_zje) as xsje, "
                                 "sum(g.gl_lr) as xslr, ")
                  + margin(QStringLiteral("sum(g.gl_lr)"), QStringLiteral("sum(g.gl_je)"))
                  + QStringLiteral(" as lrl, max(s.ghs_name) as ghsname, max(s.ghs_jm) as ghsjm, max(p.g_sccs) as gsccs, "
                                   "max(p.g_bz) as gbz, max(p.g_kc) as gkc, sum(g.gl_je) as je, sum(g.gl_taxje) as taxje")
                  + ledgerRows(state, "'xs', 'xt'", &s.from, &s.to, kDefaultSupplierJoin, params);
    // The supplier is the default one on the product card, not a party of the sale, so it is
    // searched through alias s and the party code in the search is not used.
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("s.ghs_name"), QStringLiteral("s.ghs_jm"), QStringLiteral("s.ghs_sn")},
                                  keyOf(s.partyText), params);
    productFilter(sql, s, params);
    return {sql + QStringLiteral(" group by g.g_sn"), params};
}

Query supplierSalesFlowQuery(const common::RunState& state, const PageSearch& s)
{
    db::Params params;
    QString sql = QStringLiteral("select g.*, s.ghs_jm, ") + margin(QStringLiteral("g.gl_lr"), QStringLiteral("g.gl_je"))
                  + QStringLiteral(" as lrl") + ledgerRows(state, "'xs', 'xt'", &s.from, &s.to, kDefaultSupplierJoin, params);
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("s.ghs_name"), QStringLiteral("s.ghs_jm")}, keyOf(s.partyText), params);
    productFilter(sql, s, params);
    // The order is fixed to newest first; the descending flag is not read here.
    return {sql + QStringLiteral(" order by g.gl_kdrq desc, g.id desc"), params};
}

}  // namespace finance
