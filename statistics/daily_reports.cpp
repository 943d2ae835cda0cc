/*
 * Builds the grid descriptors, print layouts and SQL for ledger sums per party, goods and day or
 * month, and for the ledger rows behind one such sum. Both sides run through the same functions,
 * which read their differences from a constant table by position. Descriptors are made once, on
 * the first request, and handed out by reference; a query is assembled anew from its arguments on
 * each call. Query and descriptor meet only by name, so an alias in a select has to match the
 * field named in the columns and the layout. The day or month, party code and goods code of a sum
 * line are what the rows query needs to find its ledger rows.
 */
#include "statistics/daily_reports.h"

#include "common/rights.h"
#include "statistics/descriptor_parts.h"

#include <array>

namespace statistics {

namespace {

using parts::col;
using parts::kAmountFormat;
using parts::kQuantityFormat;
using parts::listColumn;
using parts::qty;
using parts::sumCell;

// One side as data.
struct Side {
    // The parentheses are part of the value: further conditions are joined on with and, and
    // without them the or would let rows of the first kind past those conditions.
    const char* kinds;            // the ledger condition of its two kinds
    const char16_t* party;        // the party column's caption
    const char* partyTable;       // where a typed party is looked for
    const char* partyCode;
    const char* partyName;
    const char* partyShort;
    Shown amount;                 // the amounts' right
    Shown amountTax;              // and with the tax setting
    bool costs;                   // cost of sales and profit
    const char* datasets[4];      // daily sums, daily rows, monthly sums, monthly rows
    const char16_t* titles[2];    // the daily and the monthly layout
};

// Receipts stand first and issues second. sideOf, reportSums and reportRows address the entries by
// position, so the two must not be swapped.
const Side kSides[] = {
    {"(a.gl_flag='cj' or a.gl_flag='ct')", u"供货商名称", "jxc_ghsxx", "ghs_sn", "ghs_name", "ghs_jm", Shown::Cost,
     Shown::CostTax, false, {"Q_GhsDJ", "Q_GhsDjFk", "Q_GHsGh", "Q_GhsQk"}, {u"入库商品日报表", u"入库商品月报表"}},
    {"(a.gl_flag='xs' or a.gl_flag='xt')", u"客户名称", "jxc_khxx", "kh_sn", "kh_name", "kh_jm", Shown::Sale,
     Shown::SaleTax, true, {"Q_KhDj", "Q_KhDjFk", "Q_GXsHZ3", "Q_KhQk"}, {u"出库商品日报表", u"出库商品月报表"}},
};

const Side& sideOf(ReportSide side)
{
    return kSides[side == ReportSide::Receipts ? 0 : 1];
}

// Position in Side::datasets: the period picks the pair, rows the second of the pair. Monthly rows
// give 2 + 1 = 3, which on the issue side is Q_KhQk.
int index(ReportPeriod period, bool rows)
{
    return (period == ReportPeriod::Daily ? 0 : 2) + (rows ? 1 : 0);
}

// The day or the month of a ledger row.
QString whenOf(ReportPeriod period)
{
    // The date is cut as text that starts with yyyy-MM-dd: 2024-03-15 gives itself for the day and
    // 2024-03 for the month. The sums use this expression in both select and group by, and the
    // rows query compares with it, so a row falls into the same period in both.
    return period == ReportPeriod::Daily ? QStringLiteral("substr(a.gl_kdrq, 1, 10)") : QStringLiteral("substr(a.gl_kdrq, 1, 7)");
}

// The alias under which the sums deliver the period. The columns and the print layout name the
// same two fields, so a change here has to be made there too.
QString whenField(ReportPeriod period)
{
    return period == ReportPeriod::Daily ? QStringLiteral("gl_kdrq") : QStringLiteral("tjrq");
}

// Nine columns are common to both sides; cost and profit follow at the end, so the positions of
// the common ones do not depend on the side.
std::shared_ptr<const report::ListLayout> sumsLayout(const Side& s, ReportPeriod period)
{
    const char* dataset = s.datasets[index(period, false)];
    const bool daily = period == ReportPeriod::Daily;
    // The widths fill the page's 190 mm, narrower where the cost and profit come in.
    const std::array<double, 11> w = s.costs ? std::array<double, 11>{8, 18, 28, 8, 14, 20, 18, 28, 18, 16, 14}
                                             : std::array<double, 11>{8, 20, 36, 10, 16, 22, 20, 36, 22, 0, 0};
    // Widths are taken by position. The two zeros that end the receipts' widths are not read,
    // because columns 9 and 10 are added only with costs.
    std::vector<report::ListColumn> columns = {
        listColumn(u"序号", "", w[0]),
        listColumn(u"商品编号", "g_sn", w[1]),
        listColumn(u"商品名称", "g_name", w[2]),
        listColumn(u"单位", "dw_name", w[3]),
        listColumn(u"数量", "sl", w[4], kQuantityFormat),
        listColumn(u"总金额", "zje", w[5], kAmountFormat),
        daily ? listColumn(u"日期", "gl_kdrq", w[6]) : listColumn(u"月份", "tjrq", w[6]),
        listColumn(s.party, "ghs_name", w[7]),
        listColumn(u"规格型号", "gg_name", w[8])};
    // A closing cell starts with its column index and the number of columns it spans: the label
    // covers 0 to 3, then the quantity sits at 4 and the amount at 5. A column inserted before
    // these shifts the indices.
    std::vector<report::ListCell> closing = {{0, 4, QStringLiteral("合计")}, sumCell(4, dataset, "sl", kQuantityFormat),
                                             sumCell(5, dataset, "zje", kAmountFormat)};
    if (s.costs) {
        columns.push_back(listColumn(u"销售成本", "zcb", w[9], kAmountFormat));
        columns.push_back(listColumn(u"毛利", "lr", w[10], kAmountFormat));
        closing.push_back(sumCell(9, dataset, "zcb", kAmountFormat));
        closing.push_back(sumCell(10, dataset, "lr", kAmountFormat));
    }
    const QString title = QString::fromUtf16(s.titles[daily ? 0 : 1]);
    return parts::listLayout(title, dataset, {parts::periodLine(u"查询日期：")}, std::move(columns), std::move(closing));
}

// Columns are appended in display order, which is why costs is tested twice: cost of sales goes
// before the total, profit after it. Net amount and tax take the right with the tax setting, the
// total the plain one, so the total can show without its split.
Statistic sumsStatistic(const Side& s, ReportPeriod period)
{
    const bool daily = period == ReportPeriod::Daily;
    QList<Column> columns = {col("ghs_name", s.party),
                             daily ? col("gl_kdrq", u"日期") : col("tjrq", u"月份"),
                             col("g_sn", u"商品编号"),
                             col("g_name", u"商品名称"),
                             col("dw_name", u"单位"),
                             col("gg_name", u"规格型号"),
                             col("color_name", u"注册证号"),
                             qty("sl", u"数量"),
                             col("je", u"金额", ColumnKind::Amount, s.amountTax),
                             col("taxje", u"税额", ColumnKind::Amount, s.amountTax)};
    if (s.costs)
        columns << col("zcb", u"销售成本", ColumnKind::Amount, Shown::Cost);
    columns << col("zje", daily ? u"合计金额" : u"总金额", ColumnKind::Amount, s.amount);
    if (s.costs)
        columns << col("lr", u"毛利", ColumnKind::Amount, Shown::Cost);
    columns << col("g_bz", u"备注");
    // The layout is built for the same side and period, so its closing sums refer to the dataset
    // named here.
    return parts::statistic(s.datasets[index(period, false)], columns, {"ghs_name", u"记录数："}, "", sumsLayout(s, period));
}

// The fields are the ledger's own column names, since the rows query selects a.*. A column added
// here has to exist in jxc_goodslist.
Statistic rowsStatistic(const Side& s, ReportPeriod period)
{
    QList<Column> columns = {col("gl_djh", u"单据号"), col("gl_kdrq", u"开单日期"), col("g_sn", u"商品编号"),
                             col("g_name", u"商品名称"), col("gg_name", u"规格型号"), col("dw_name", u"单位")};
    if (s.costs)
        columns << col("gl_cbj", u"成本价", ColumnKind::Price, Shown::Cost);
    columns << col("gl_dj", u"单价", ColumnKind::Price, s.amount) << col("gl_dzl", u"折扣", ColumnKind::Percent, Shown::Discount)
            << qty("gl_sl", u"数量");
    if (s.costs)
        columns << col("gl_zcb", u"总成本", ColumnKind::Amount, Shown::Cost);
    columns << col("gl_je", u"金额", ColumnKind::Amount, s.amountTax) << col("gl_tax", u"税率", ColumnKind::Percent, Shown::Tax)
            << col("gl_taxdj", u"含税单价", ColumnKind::Price, s.amountTax)
            << col("gl_taxje", period == ReportPeriod::Daily ? u"税金" : u"税额", ColumnKind::Amount, s.amountTax)
            << col("gl_zje", u"总金额", ColumnKind::Amount, s.amount);
    if (s.costs)
        columns << col("gl_lr", u"毛利", ColumnKind::Amount, Shown::Cost);
    columns << col("ck_name", u"仓库名称");
    return parts::statistic(s.datasets[index(period, true)], columns, {"gl_djh", u"记录数："});
}

// The operator's warehouses, through the warehouse joined as k.
void bound(SqlBuilder& b, const QString& boundOperator)
{
    // The condition names alias k, so the statement must come from from() with the same operator.
    // An empty operator means no restriction.
    if (!boundOperator.isEmpty())
        b.where(common::warehouseHasOperatorSql(u"k."), {boundOperator});
}

QString from(const QString& boundOperator)
{
    return boundOperator.isEmpty() ? QStringLiteral(" from jxc_goodslist a")
                                   : QStringLiteral(" from jxc_goodslist a join jxc_ckxx k on a.ck_sn=k.ck_sn");
}

}  // namespace

const ReportSideInfo& reportSide(ReportSide side)
{
    static const ReportSideInfo receipts{QStringLiteral("供货商名称："), QStringLiteral("当前供货商业务明细："),
                                         QStringLiteral("Q_Ghsxx"), QStringLiteral("供货商名称")};
    static const ReportSideInfo issues{QStringLiteral("客户名称："), QStringLiteral("当前客户业务明细："),
                                       QStringLiteral("Q_Khxx"), QStringLiteral("客户名称")};
    return side == ReportSide::Receipts ? receipts : issues;
}

// The four descriptors are built together on the first call and live until the program ends, so
// the reference may be kept. Their order is side first, then period: issues by month are 2 + 1 =
// 3. This is not the order of index().
const Statistic& reportSums(ReportSide side, ReportPeriod period)
{
    static const Statistic all[] = {sumsStatistic(kSides[0], ReportPeriod::Daily), sumsStatistic(kSides[0], ReportPeriod::Monthly),
                                    sumsStatistic(kSides[1], ReportPeriod::Daily), sumsStatistic(kSides[1], ReportPeriod::Monthly)};
    return all[(side == ReportSide::Receipts ? 0 : 2) + (period == ReportPeriod::Daily ? 0 : 1)];
}

const Statistic& reportRows(ReportSide side, ReportPeriod period)
{
    static const Statistic all[] = {rowsStatistic(kSides[0], ReportPeriod::Daily), rowsStatistic(kSides[0], ReportPeriod::Monthly),
                                    rowsStatistic(kSides[1], ReportPeriod::Daily), rowsStatistic(kSides[1], ReportPeriod::Monthly)};
    return all[(side == ReportSide::Receipts ? 0 : 2) + (period == ReportPeriod::Daily ? 0 : 1)];
}

// The inner select groups by lower(code), so ab1 and AB1 make one sum, and max(a.g_sn) picks one
// spelling to join the goods by. The join is an inner one: a sum whose code finds no goods row is
// left out.
Query reportSumsQuery(ReportSide side, ReportPeriod period, const DailyReportFilter& f)
{
    const Side& s = sideOf(side);
    const QString when = whenOf(period);
    const QString costs = s.costs ? QStringLiteral(", sum(a.gl_zcb) as zcb, sum(a.gl_lr) as lr") : QString();
    SqlBuilder b;
    // The sums per group first (the goods by lower(code), one pass over the ledger as the sales
    // statistics say why), then the goods joined to the groups.
    b.add(QStringLiteral("select t.ghs_name, t.ghs_sn, t.g_sn, t.") + whenField(period) +
          QStringLiteral(", g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm, g.g_sccs, g.g_bz, t.sl, t.zje, t.je, "
                         "t.taxje") +
          (s.costs ? QStringLiteral(", t.zcb, t.lr") : QString()) +
          QStringLiteral(" from (select a.ghs_name, a.ghs_sn, max(a.g_sn) as g_sn, ") + when + QStringLiteral(" as ") +
          whenField(period) +
          QStringLiteral(", sum(a.gl_sl) as sl, sum(a.gl_zje) as zje, sum(a.gl_je) as je, sum(a.gl_taxje) as taxje") + costs +
          from(f.boundOperator) + QStringLiteral(" where ") + QLatin1String(s.kinds));
    if (period == ReportPeriod::Daily) {
        addSalesPeriod(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
    } else {
        // Months compare correctly as text because they are zero-padded: 2024-09 sorts before
        // 2024-10. Both ends are included, and both conditions are added without a test, so the
        // monthly page has to fill both months.
        b.where(when + QStringLiteral(">=?"), {f.firstMonth});
        b.where(when + QStringLiteral("<=?"), {f.lastMonth});
    }
    bound(b, f.boundOperator);
    // A picked code wins and the typed text is then ignored. Blank text adds no subquery, so
    // ledger rows whose party is not in the party table still count.
    if (!f.partyCode.isEmpty()) {
        b.equals(QStringLiteral("a.ghs_sn"), f.partyCode);
    } else if (!f.partyText.trimmed().isEmpty()) {
        // A typed party without a pick: the parties whose name, short code or code contain it.
        const QString table = QLatin1String(s.partyTable);
        const QString p = QStringLiteral("p.");
        // The ledger holds the customer in ghs_sn as well, so on the issue side that column is
        // compared with kh_sn. The 1=1 gives the search something to attach to, and the
        // parenthesis opened here is closed after it.
        b.add(QStringLiteral(" and a.ghs_sn in (select p.") + QLatin1String(s.partyCode) + QStringLiteral(" from ") + table +
              QStringLiteral(" p where 1=1"));
        b.anyContains({p + QLatin1String(s.partyName), p + QLatin1String(s.partyShort), p + QLatin1String(s.partyCode)},
                      f.partyText);
        b.add(QStringLiteral(")"));
    }
    // The key is looked for in the ledger's own code, short code and name, while the name shown
    // comes from jxc_goods.
    b.anyContains({QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name")}, f.key);
    // The party's name is part of the group, so a party that appears in the ledger under two names
    // gets two lines.
    b.add(QStringLiteral(" group by a.ghs_name, a.ghs_sn, lower(a.g_sn), ") + when +
          QStringLiteral(") t join jxc_goods g on g.g_sn=t.g_sn order by t.") + whenField(period) +
          QStringLiteral(" desc, lower(t.g_sn), t.ghs_name, t.ghs_sn"));
    return b.query();
}

Query reportRowsQuery(ReportSide side, ReportPeriod period, const ReportLine& line, const QString& boundOperator)
{
    const Side& s = sideOf(side);
    SqlBuilder b;
    b.add(QStringLiteral("select a.*") + from(boundOperator) + QStringLiteral(" where ") + QLatin1String(s.kinds));
    // line.when must have the form of the period: a full day passed with Monthly is compared with
    // seven characters and finds nothing.
    b.where(whenOf(period) + QStringLiteral("=?"), {line.when});
    b.where(QStringLiteral("a.ghs_sn=?"), {line.partyCode});
    // The sum merged spellings that differ in case and shows just one of them, so both sides are
    // lowered to find the rows of the others.
    b.where(QStringLiteral("lower(a.g_sn)=lower(?)"), {line.goodsCode});
    // Pass the operator used for the sums; otherwise the rows cover other warehouses than the sum
    // does.
    bound(b, boundOperator);
    b.add(QStringLiteral(" order by a.gl_kdrq desc, a.g_sn, a.ghs_name, a.id"));
    return b.query();
}

}  // namespace statistics
