/*
 * Reads purchase, sales, stock and payment figures from the database and hands them out as named
 * texts, or as SQL for a per-day and a per-month table. For the overview, a table of document
 * kinds drives one shared query builder, whose single result row comes back as numbers read by
 * position, then formatted and appended in a fixed order. The day and month tables pair a column
 * description with a query whose aliases must match its field names. Dates are compared as text,
 * so their format has to stay year first.
 */
#include "statistics/business_analysis.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "statistics/descriptor_parts.h"

namespace statistics {

namespace {

using parts::col;
using parts::qty;

// The values given n times over, for a statement that names them again in each of its parts.
db::Params times(const db::Params& values, int n)
{
    db::Params out;
    for (int i = 0; i < n; ++i)
        out.insert(out.end(), values.begin(), values.end());
    return out;
}

// The first row of a statement, its columns as numbers.
std::vector<double> numbers(db::TF_DataModule& dm, const Query& q)
{
    db::Dataset ds(QStringLiteral("yyfx"), dm.ADOConn);
    ds.setSql(q.sql, q.params);
    ds.open();
    std::vector<double> out;
    // Without rows there is still one 0 per column, so callers can index by column without
    // checking the size. A sum over no rows is null and reads as 0 as well.
    for (int c = 0; c < ds.fieldCount(); ++c)
        out.push_back(ds.isEmpty() ? 0 : ds.value(0, c).toDouble());
    return out;
}

// A kind of approved document: its header and lines, how they join, its date and warehouse,
// and the line columns summed.
struct DocumentKind {
    const char* header;
    const char* lines;
    const char* key;         // the document number, in both
    const char* status;
    const char* date;
    const char* warehouse;
    const char* quantity;
    const char* amount;      // "" when only the quantity counts
};

const DocumentKind kReceipts{"jxc_jhd", "jxc_jhsp", "j_sn", "j_status", "j_jhrq", "ck_sn", "jh_sl", "jh_zje"};
const DocumentKind kPurchaseReturns{"jxc_thd", "jxc_thsp", "gl_djh", "th_status", "th_thrq", "ck_sn", "th_sl",
                                    "th_zje"};
const DocumentKind kSales{"jxc_lsxsd", "jxc_lsxssp", "gl_djh", "ls_status", "ls_xsrq", "ck_sn", "ls_sl", "ls_zje"};
const DocumentKind kCustomerReturns{"jxc_xsthd", "jxc_xsthsp", "gl_djh", "th_status", "th_xsrq", "ck_sn", "th_sl",
                                    "th_zje"};
// Filtering on ck_out means a chosen warehouse finds only the transfers it sent. The empty amount
// leaves the result with two entries, so index 2 must not be read for this kind.
const DocumentKind kTransfers{"jxc_kcdbd", "jxc_dbsp", "gl_djh", "db_status", "db_dbrq", "ck_out", "db_sl", ""};
const DocumentKind kLosses{"jxc_bsd", "jxc_bssp", "gl_djh", "bs_status", "bs_bsrq", "ck_sn", "bs_sl", "bs_zje"};
const DocumentKind kOverflows{"jxc_byd", "jxc_bysp", "gl_djh", "by_status", "by_byrq", "ck_sn", "by_sl", "by_zje"};

// The count of the approved documents of the period and the sums over their lines.
std::vector<double> documents(db::TF_DataModule& dm, const DocumentKind& k, const OverviewRequest& r)
{
    const auto l = [](const char* s) { return QLatin1String(s); };
    SqlBuilder conditions;
    const QString date = QStringLiteral("h.") + l(k.date);
    conditions.add(QStringLiteral("h.") + l(k.status) + QStringLiteral("=1"));
    conditions.where(date + QStringLiteral(">=?"), {r.from.toString(QStringLiteral("yyyy-MM-dd"))});
    // As text, "2024-03-31 18:20:00" sorts after "2024-03-31", so without the end-of-day suffix
    // documents stored with a time would drop out on the last day.
    conditions.where(date + QStringLiteral("<=?"), {r.to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")});
    conditions.equals(QStringLiteral("h.") + l(k.warehouse), r.warehouse == u"-1" ? QString() : r.warehouse);
    const Query c = conditions.query();
    const QString from = QStringLiteral(" from ") + l(k.header) + QStringLiteral(" h where ") + c.sql;
    const QString lines = QStringLiteral(" from ") + l(k.lines) + QStringLiteral(" d join ") + l(k.header) +
                          QStringLiteral(" h on d.") + l(k.key) + QStringLiteral("=h.") + l(k.key) +
                          QStringLiteral(" where ") + c.sql;
    // The count runs over headers only: joined to its lines, a document with 3 lines would count
    // as 3. The sums need the join, so each figure is a subselect of its own with the conditions
    // repeated.
    QString sql = QStringLiteral("select (select count(*)") + from + QStringLiteral("), (select sum(d.") + l(k.quantity) +
                  QStringLiteral(")") + lines + QStringLiteral(")");
    if (*k.amount)
        sql += QStringLiteral(", (select sum(d.") + l(k.amount) + QStringLiteral(")") + lines + QStringLiteral(")");
    // The parameters are repeated once per subselect. With just the two dates, a kind with an
    // amount binds 2 x 3 = 6 values and transfers 2 x 2 = 4; another figure would need another
    // repetition.
    return numbers(dm, {sql, times(c.params, *k.amount ? 3 : 2)});
}

QString plain(double v)
{
    return db::realText(v);
}

QString yuan(double v)
{
    return plain(v) + QStringLiteral("元");
}

QString twoDecimals(double v)
{
    return QString::number(db::roundTo(v, 2), 'f', 2);
}

QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

OverviewTexts businessOverview(db::TF_DataModule& dm, const common::RunState& state, const OverviewRequest& r)
{
    OverviewTexts t;
    const auto put = [&t](const char* name, const QString& text) { t.emplace_back(QLatin1String(name), text); };
    put("date1", dayText(r.from));
    put("date2", dayText(r.to));
    put("date3", r.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    put("week", common::getWeekdayName(r.now.date()).trimmed());

    const std::vector<double> cg = documents(dm, kReceipts, r);
    const std::vector<double> cgth = documents(dm, kPurchaseReturns, r);
    put("cgds", plain(cg[0]));
    put("cgsl", plain(cg[1]));
    put("cgje", yuan(cg[2]));
    put("cgthds", plain(cgth[0]));
    put("cgthsl", plain(cgth[1]));
    put("cgthje", yuan(cgth[2]));
    put("cgzsl", plain(cg[1] - cgth[1]));
    put("cgzje", twoDecimals(cg[2] - cgth[2]));

    const std::vector<double> xs = documents(dm, kSales, r);
    const std::vector<double> xsth = documents(dm, kCustomerReturns, r);
    put("xsds", plain(xs[0]));
    put("xssl", plain(xs[1]));
    put("xsje", yuan(xs[2]));
    put("xsthds", plain(xsth[0]));
    put("xsthsl", plain(xsth[1]));
    put("xsthje", yuan(xsth[2]));
    put("xszsl", plain(xs[1] - xsth[1]));
    put("xszje", twoDecimals(xs[2] - xsth[2]));

    // Transfers: what leaves one warehouse arrives in another.
    const std::vector<double> db = documents(dm, kTransfers, r);
    put("djzs", plain(db[0]));
    put("dczl", plain(db[1]));
    put("drzl", plain(db[1]));

    const std::vector<double> bs = documents(dm, kLosses, r);
    const std::vector<double> by = documents(dm, kOverflows, r);
    put("bsds", plain(bs[0]));
    put("bssl", plain(bs[1]));
    put("bsje", yuan(bs[2]));
    put("byds", plain(by[0]));
    put("bysl", plain(by[1]));
    put("byje", yuan(by[2]));

    // The stock now, whatever the period.
    const QString warehouse = r.warehouse == u"-1" ? QString() : r.warehouse;
    SqlBuilder stock;
    // Goods with a nonzero g_jy and the goods number '00000000' stay out of both sums; a null g_jy
    // counts as 0 and stays in. The value is summed per stock row, so 2 at 5 and 3 at 10 give 40.
    stock.add(QStringLiteral("select sum(k.kc_sl), sum(k.kc_sl*k.kc_cbj) from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn "
                             "where coalesce(g.g_jy, 0)=0 and k.g_sn<>'00000000'"));
    stock.equals(QStringLiteral("k.ck_sn"), warehouse);
    const std::vector<double> kc = numbers(dm, stock.query());
    put("kczl", plain(kc[0]));
    put("kczj", yuan(db::roundTo(kc[1], state.totalDecimals)));

    // Payments and collections of parties in use, whatever the warehouse, in one pass over the
    // period's party ledger.
    const db::Params period = {dayText(r.from), dayText(r.to) + QStringLiteral(" 23:59:59")};
    // Both party tables are left-joined on the same code, so a ledger row that matches just one of
    // them survives. The null test makes a row with no matching party add 0, as does a nonzero
    // forbid flag; a null flag means in use.
    const QString supplier = QStringLiteral("(g.ghs_sn is not null and coalesce(g.ghs_forbid, 0)=0)");
    const QString customer = QStringLiteral("(c.kh_sn is not null and coalesce(c.kh_forbid, 0)=0)");
    const QString sql =
        QStringLiteral("select sum(case when k.k_djlx='FK' and %1 then 1 else 0 end), "
                       "sum(case when k.k_djlx='SK' and %2 then 1 else 0 end), "
                       "sum(case when k.k_type='ghs' and %1 then k.k_yfje else 0 end), "
                       "sum(case when k.k_type='ghs' and %1 then k.k_sfje else 0 end), "
                       "sum(case when k.k_type='kh' and %2 then k.k_yfje else 0 end), "
                       "sum(case when k.k_type='kh' and %2 then k.k_sfje else 0 end) "
                       "from jxc_ysyfk k left join jxc_ghsxx g on g.ghs_sn=k.k_ghskh left join jxc_khxx c on c.kh_sn=k.k_ghskh "
                       "where coalesce(k.k_rq, '')>=? and coalesce(k.k_rq, '')<=?")
            .arg(supplier, customer);
    // The positions follow the select list: two row counts chosen by k_djlx, then k_yfje and
    // k_sfje for suppliers, then the same pair for customers. The amounts go by k_type alone, so
    // they can include rows that neither count holds.
    const std::vector<double> money = numbers(dm, {sql, period});
    put("ghsds", plain(money[0]));
    put("khds", plain(money[1]));
    put("yfghs", twoDecimals(money[2]) + QStringLiteral("元"));
    put("sfghs", twoDecimals(money[3]) + QStringLiteral("元"));
    put("yskh", twoDecimals(money[4]) + QStringLiteral("元"));
    put("sskh", twoDecimals(money[5]) + QStringLiteral("元"));

    // The cost and profit of the sales, the margin on the total with tax.
    SqlBuilder sales;
    // The brackets around the two flags matter because the period and warehouse conditions are
    // appended behind them. Without them, "and" would bind to 'xt' alone and 'xs' rows of every
    // date would be summed.
    sales.add(QStringLiteral("select sum(a.gl_zcb), sum(a.gl_lr), sum(a.gl_zje) from jxc_goodslist a "
                             "where (a.gl_flag='xs' or a.gl_flag='xt')"));
    addSalesPeriod(sales, QStringLiteral("a.gl_kdrq"), r.from, r.to);
    sales.equals(QStringLiteral("a.ck_sn"), warehouse);
    const std::vector<double> gl = numbers(dm, sales.query());
    const bool cost = state.canSeeCostPrice;
    // The names are added even when the right is missing, so the list keeps its length and order.
    put("xscb", cost ? yuan(gl[0]) : QString());
    put("xslr", cost ? yuan(gl[1]) : QString());
    put("xsmll", cost ? plain(percentOf(gl[1], gl[2])) + u'%' : QString());
    return t;
}

// Returns the first match in list order. An empty result can also mean a known name whose text was
// withheld, so it doesn't prove the name is missing.
QString overviewText(const OverviewTexts& texts, const QString& name)
{
    for (const auto& [n, text] : texts)
        if (n == name)
            return text;
    return {};
}

// Built on the first call and kept, so the returned reference stays valid. Here xsje is the sum of
// gl_je and xszje that of gl_zje; in the monthly table xsje holds gl_zje instead, and gl_je is
// under xsje3.
const Statistic& dailyAnalysis()
{
    static const Statistic s = parts::statistic(
        "Q_Yyfx1",
        {col("gl_kdrq", u"日期"), qty("cgsl", u"采购数量"), col("cgje", u"采购金额", ColumnKind::Amount, Shown::CostTax),
         col("cgtaxje", u"采购税额", ColumnKind::Amount, Shown::CostTax),
         col("cgzje", u"采购总金额", ColumnKind::Amount, Shown::Cost), qty("xssl", u"销售数量"),
         col("xsje", u"销售金额", ColumnKind::Amount, Shown::Tax),
         col("xstaxje", u"销售税额", ColumnKind::Amount, Shown::CostTax), col("xszje", u"销售总金额", ColumnKind::Amount),
         col("xslr", u"销售毛利", ColumnKind::Amount, Shown::Cost), col("xscb", u"销售成本", ColumnKind::Amount, Shown::Cost),
         col("lrl", u"毛利率(%)", ColumnKind::Percent, Shown::Cost)},
        {"gl_kdrq", u"记录数："}, "yyfxrb.fr3");
    return s;
}

// An inner select sums per day and the outer one derives cost and margin from those sums: xsje 200
// with xslr 50 gives xscb 150. A day with neither purchases nor sales has no row; one with
// purchases alone shows 0 for sales.
Query dailyAnalysisQuery(const QDate& from, const QDate& to)
{
    const QString p = QStringLiteral("(a.gl_flag='cj' or a.gl_flag='ct')");
    const QString s = QStringLiteral("(a.gl_flag='xs' or a.gl_flag='xt')");
    const auto sum = [](const QString& kinds, const char* field, const char* as) {
        return QStringLiteral("sum(case when %1 then a.%2 else 0 end) as %3")
            .arg(kinds, QLatin1String(field), QLatin1String(as));
    };
    SqlBuilder b;
    // One pass over the period's purchase and sales rows, summed per day.
    b.add(QStringLiteral("select t.*, t.xsje-t.xslr as xscb, ") + percentSql(QStringLiteral("t.xslr"), QStringLiteral("t.xsje")) +
          QStringLiteral(" as lrl from (select substr(a.gl_kdrq, 1, 10) as gl_kdrq, ") + sum(p, "gl_sl", "cgsl") + u',' +
          sum(p, "gl_je", "cgje") + u',' + sum(p, "gl_taxje", "cgtaxje") + u',' + sum(p, "gl_zje", "cgzje") + u',' +
          sum(s, "gl_sl", "xssl") + u',' + sum(s, "gl_je", "xsje") + u',' + sum(s, "gl_taxje", "xstaxje") + u',' +
          sum(s, "gl_zje", "xszje") + u',' + sum(s, "gl_lr", "xslr") + QStringLiteral(" from jxc_goodslist a where (") + p +
          QStringLiteral(" or ") + s + u')');
    // The period has to be added here, between the inner where clause and its group by. Grouping
    // cuts the date to 10 characters, so "2024-03-05 09:10:00" and "2024-03-05 17:45:00" fall in
    // one day.
    addSalesPeriod(b, QStringLiteral("a.gl_kdrq"), from, to);
    b.add(QStringLiteral(" group by substr(a.gl_kdrq, 1, 10)) t order by t.gl_kdrq"));
    return b.query();
}

const Statistic& monthlyAnalysis()
{
    static const Statistic s = parts::statistic(
        "Q_Yyfx2",
        {col("js_rq", u"统计月份"), col("sl", u"库存数量", ColumnKind::Balance),
         col("zje", u"库存总金额", ColumnKind::Price, Shown::Cost), qty("cgsl", u"采购数量"),
         col("cgje3", u"采购金额", ColumnKind::Amount, Shown::CostTax),
         col("cgtaxje3", u"采购税额", ColumnKind::Amount, Shown::Tax),
         col("cgje", u"采购总金额", ColumnKind::Amount, Shown::Cost), qty("xssl", u"销售数量"),
         col("xsje3", u"销售金额", ColumnKind::Amount, Shown::Tax),
         col("xstaxje3", u"销售税额", ColumnKind::Amount, Shown::Tax), col("xsje", u"销售总金额", ColumnKind::Amount),
         col("xscb", u"销售成本", ColumnKind::Amount, Shown::Cost), col("xslr", u"销售毛利", ColumnKind::Amount, Shown::Cost),
         col("lrl", u"毛利率(%)", ColumnKind::Percent, Shown::Cost)},
        {"js_rq", u"记录数："}, "yyfxyb.fr3");
    return s;
}

// Both ledger sums are left-joined to the snapshot months, so a month with a snapshot but no trade
// keeps its row, with null figures. The month arguments are text such as "2024-03", matched
// against the first 7 characters of the ledger date and against js_rq as it stands.
Query monthlyAnalysisQuery(const QString& firstMonth, const QString& lastMonth, const QString& boundOperator)
{
    const bool bound = !boundOperator.isEmpty();
    const QString joinWarehouse = bound ? QStringLiteral(" join jxc_ckxx c on c.ck_sn=a.ck_sn") : QString();
    const QString boundCondition = bound ? QStringLiteral(" and ") + common::warehouseHasOperatorSql(u"c.") : QString();
    const auto ledger = [&](const QString& kinds, const QString& sums) {
        return QStringLiteral("(select substr(a.gl_kdrq, 1, 7) as m, ") + sums + QStringLiteral(" from jxc_goodslist a") +
               joinWarehouse + QStringLiteral(" where ") + kinds +
               QStringLiteral(" and substr(a.gl_kdrq, 1, 7)>=? and substr(a.gl_kdrq, 1, 7)<=?") + boundCondition +
               QStringLiteral(" group by substr(a.gl_kdrq, 1, 7))");
    };
    db::Params months = {firstMonth, lastMonth};
    if (bound)
        months.push_back(boundOperator);
    // The snapshot select and the two ledger selects each take first month, last month and, if
    // bound, the operator, in that order. That makes 6 values unbound and 9 with an operator.
    const db::Params params = times(months, 3);
    const QString snapshotJoin = bound ? QStringLiteral(" join jxc_ckxx c on c.ck_sn=a.ck_sn") : QString();
    // The margin is taken on xsje3 and only when that is above 0, which avoids dividing by zero
    // and gives 0 for a month of null or negative sales. With xslr 30 and xsje3 120 it is
    // 30*100/120 = 25.
    const QString sql =
        QStringLiteral("select s.js_rq, s.sl, s.zje, p.cgsl, p.cgje3, p.cgtaxje3, p.cgje, x.xssl, x.xsje3, x.xstaxje3, "
                       "x.xsje, x.xscb, x.xslr, case when x.xsje3>0 then roundeven(x.xslr*100/x.xsje3, 2) else 0 end as lrl "
                       "from (select a.js_rq, sum(a.js_sl) as sl, round(sum(a.js_zje), 2) as zje from jxc_kcjs a") +
        snapshotJoin + QStringLiteral(" where a.js_rq>=? and a.js_rq<=?") + boundCondition +
        QStringLiteral(" group by a.js_rq) s left join ") +
        ledger(QStringLiteral("(a.gl_flag='cj' or a.gl_flag='ct')"),
               QStringLiteral("sum(a.gl_sl) as cgsl, sum(a.gl_je) as cgje3, sum(a.gl_taxje) as cgtaxje3, sum(a.gl_zje) as cgje")) +
        QStringLiteral(" p on p.m=s.js_rq left join ") +
        ledger(QStringLiteral("(a.gl_flag='xs' or a.gl_flag='xt')"),
               QStringLiteral("sum(a.gl_sl) as xssl, sum(a.gl_je) as xsje3, sum(a.gl_taxje) as xstaxje3, sum(a.gl_zje) as xsje, "
                              "sum(a.gl_je-a.gl_lr) as xscb, sum(a.gl_lr) as xslr")) +
        QStringLiteral(" x on x.m=s.js_rq order by s.js_rq desc");
    return {sql, params};
}

}  // namespace statistics
