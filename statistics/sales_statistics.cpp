/*
 * Builds the descriptors and SQL statements of the sales statistics over the ledger table
 * jxc_goodslist. Each statistic is a pair: a Statistic built once, which lists its columns by
 * field name, and a function that assembles the matching statement in a SqlBuilder from a
 * SalesFilter, so a listed field has to be selected under that very name. Small text helpers
 * supply the sums, the ledger join and the shared conditions. Conditions are added in the order of
 * their text, because the bound values are matched to the question marks by position. The largest
 * totals sum the ledger in a subquery and join customers, warehouses or classes to the groups
 * afterwards.
 */
#include "statistics/sales_statistics.h"

#include "common/rights.h"
#include "common/run_state.h"

namespace statistics {

namespace {

// The makers from here to margin() fix a column's kind. The field is read as Latin-1 and has to
// equal the SQL name or alias it shows, while the caption is a UTF-16 literal read up to its null
// character. Text and quantity columns are Shown::Always; for amounts, prices and percentages the
// caller has to choose.
Column text(const char* field, const char16_t* caption, bool hidden = false)
{
    return {QLatin1String(field), QString::fromUtf16(caption), ColumnKind::Text, Shown::Always, hidden};
}
Column qty(const char* field, const char16_t* caption)
{
    return {QLatin1String(field), QString::fromUtf16(caption), ColumnKind::Quantity, Shown::Always};
}
Column amount(const char* field, const char16_t* caption, Shown shown)
{
    return {QLatin1String(field), QString::fromUtf16(caption), ColumnKind::Amount, shown};
}
Column price(const char* field, const char16_t* caption, Shown shown)
{
    return {QLatin1String(field), QString::fromUtf16(caption), ColumnKind::Price, shown};
}
Column percent(const char* field, const char16_t* caption, Shown shown)
{
    return {QLatin1String(field), QString::fromUtf16(caption), ColumnKind::Percent, shown};
}
// A margin beside its amount gives the profit away: 20% on 100 is 20, and the cost follows from
// that. So it carries CostAndSale, like the profit columns. The default field lrl is the alias
// under which the statements here select the margin.
Column margin(const char* field = "lrl")
{
    return percent(field, u"毛利率(%)", Shown::CostAndSale);
}

// countField has to name one of the columns passed in. The drill-down lists, such as
// supplierDetail(), leave out the two print names, which then become empty texts.
Statistic make(const char* dataset, QList<Column> columns, const char* countField, const char16_t* countLabel,
               const char* templateName = "", const char* printDataset = "")
{
    return {QLatin1String(dataset), std::move(columns), QLatin1String(countField), QString::fromUtf16(countLabel),
            QLatin1String(templateName), QLatin1String(printDataset)};
}

// The ledger columns of a detail list (supplier and customer tabs), in their grid's order.
QList<Column> ledgerLineColumns()
{
    // supplierDetail() and customerDetail() share this list, and both their statements select
    // kLedgerLine, so a column added here has to be added there too. The order is the grid's
    // alone: kLedgerLine has the same fields in another order, and they are matched by name.
    return {text("gl_djh", u"单据号"),
            text("gl_kdrq", u"销售日期"),
            text("g_sn", u"商品编号"),
            text("g_name", u"商品名称"),
            price("gl_cbj", u"成本价", Shown::Cost),
            price("gl_dj", u"单价", Shown::Sale),
            qty("gl_sl", u"数量"),
            amount("gl_zcb", u"总成本", Shown::Cost),
            amount("gl_je", u"金额", Shown::SaleTax),
            percent("gl_tax", u"税率", Shown::SaleTax),
            price("gl_taxdj", u"含税单价", Shown::SaleTax),
            amount("gl_taxje", u"税额", Shown::SaleTax),
            amount("gl_zje", u"总金额", Shown::Sale),
            amount("gl_lr", u"毛利", Shown::CostAndSale),
            margin(),
            text("dw_name", u"单位"),
            text("gg_name", u"规格型号"),
            text("color_name", u"注册证号"),
            text("ck_name", u"仓库"),
            text("u_name", u"经办人"),
            text("ghs_name", u"客户名称"),
            text("gl_flag", u"gl_flag", true)};
}

// The sums of a group of ledger rows, under the names the summary grids show.
QString groupSums(const char* qtyName, const char* totalName, const char* profitName)
{
    // For statements that group the ledger in a single step. The margin divides the summed profit
    // by the summed amount instead of averaging the rows: profits of 10 on 50 and 10 on 200 make
    // 20 on 250, which is 8%, where the average of 20% and 5% would be 12.5%. The percent
    // expression is appended after arg() has run, so nothing in it can be taken for a placeholder.
    return QStringLiteral("sum(a.gl_sl) as %1, sum(a.gl_zcb) as zcb, sum(a.gl_zje) as %2, sum(a.gl_lr) as %3, "
                          "sum(a.gl_je) as je, sum(a.gl_taxje) as taxje, ")
               .arg(QLatin1String(qtyName), QLatin1String(totalName), QLatin1String(profitName)) +
           percentSql(QStringLiteral("sum(a.gl_lr)"), QStringLiteral("sum(a.gl_je)")) + QStringLiteral(" as lrl");
}

// The same sums in two steps: first of the ledger rows per smaller group (without the
// margin), then of those groups (t) with the margin, under the same names.
QString rowSums(const char* qtyName, const char* totalName, const char* profitName)
{
    // The names passed here become the subquery's columns, so the sumsOfGroups() around it must be
    // given the same three, as goodsQuery() does with sl, zje and lr. The text ends without a
    // comma because the from clause follows it.
    return QStringLiteral("sum(a.gl_sl) as %1, sum(a.gl_zcb) as zcb, sum(a.gl_zje) as %2, sum(a.gl_lr) as %3, "
                          "sum(a.gl_je) as je, sum(a.gl_taxje) as taxje")
        .arg(QLatin1String(qtyName), QLatin1String(totalName), QLatin1String(profitName));
}
QString sumsOfGroups(const char* qtyName, const char* totalName, const char* profitName)
{
    // The profit sum is needed twice, as a column and inside the margin. A select item cannot
    // refer to the alias of another item of the same select, so the expression is repeated instead
    // of its name.
    const QString profit = QStringLiteral("sum(t.%1)").arg(QLatin1String(profitName));
    return QStringLiteral("sum(t.%1) as %1, sum(t.zcb) as zcb, sum(t.%2) as %2, %4 as %3, sum(t.je) as je, "
                          "sum(t.taxje) as taxje, ")
               .arg(QLatin1String(qtyName), QLatin1String(totalName), QLatin1String(profitName), profit) +
           percentSql(profit, QStringLiteral("sum(t.je)")) + QStringLiteral(" as lrl");
}

// A large statistic sums the ledger rows per group of a code compared as the texts compare
// (letter case aside), lower(code): no index delivers that order, so the ledger is read in one
// pass and its rows sorted, where grouping by the code itself walks an index and looks every
// row up on its own, at several times the cost. The table the code belongs to (customers,
// warehouses, classes) is joined to the groups afterwards, not to each row.
QString caseless(const QString& field)
{
    // A select that groups by this can no longer name the bare code, so the statements take
    // max(code) and get one spelling per group: rows under A01 and a01 are summed together and
    // listed under one of the two. The outer select has to group by the same expression again.
    return QStringLiteral("lower(") + field + u')';
}

// Ends in a comma because the margin expression is appended directly. All fields carry the prefix
// a, so the ledger must have that alias in the from clause.
const QString kLedgerLine = QStringLiteral(
    "a.id, a.gl_flag, a.gl_djh, a.gl_kdrq, a.g_sn, a.g_name, a.g_jm, a.dw_name, a.gl_dj, a.gl_sl, a.gl_zje, a.gl_tax, "
    "a.gl_taxdj, a.gl_je, a.gl_taxje, a.gl_lr, a.gg_name, a.color_name, a.ghs_sn, a.ghs_name, a.u_name, a.ck_name, "
    "a.gl_cbj, a.gl_zcb, a.gl_bz, ");

// The goods tab's detail selects what its grid, template and window read, no more: at
// 800,000 rows each column costs as much as reading the rows does.
const QString kGoodsDetailLine = QStringLiteral(
    "a.gl_djh, a.gl_kdrq, a.ghs_name, a.g_sn, a.g_name, a.dw_name, a.gl_cbj, a.gl_dj, a.gl_sl, a.gl_zcb, a.gl_je, "
    "a.gl_tax, a.gl_taxdj, a.gl_taxje, a.gl_zje, a.gl_lr, ");

// The brackets are needed because "and" binds tighter than "or": without them the conditions added
// afterwards would hold for the xt rows alone, and xs rows of any date or class would pass.
// supplierTotalsQuery() also uses the text as the condition of a case expression.
const QString kSalesFlags = QStringLiteral("(a.gl_flag='xs' or a.gl_flag='xt')");

// The ledger with its goods. Every statistic here reads most of the ledger, so the ledger
// comes first and is read in one pass (the cross join keeps that order on the file engine),
// each row finding its goods by number: the other way round, each goods would look up its
// ledger rows one by one. The join condition goes into the where clause as `kLedgerGoods`.
const QString kLedgerWithGoods = QStringLiteral(" from jxc_goodslist a cross join jxc_goods b");
// The cross join has no condition of its own, so a statement built on kLedgerWithGoods must put
// this into its where clause. Without it each ledger row would be paired with every goods: 1,000
// rows and 500 goods would give 500,000 rows.
const QString kLedgerGoods = QStringLiteral("a.g_sn=b.g_sn");

// Class and dates of the supplier and customer tabs.
void partyLedgerConditions(SqlBuilder& b, const SalesFilter& f)
{
    // Kept apart from the warehouse restriction because the two-step statements need these
    // conditions in their inner select, where the ledger a and the goods b are present but the
    // warehouse k is not yet joined. The class is compared by its beginning, so 01 also takes in a
    // sub-class 0102.
    b.startsWith(QStringLiteral("b.gc_sn"), f.classCode);
    addSalesPeriod(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
}

// The warehouse restriction of the supplier and customer tabs (which join jxc_ckxx as k).
void boundWarehouses(SqlBuilder& b, const SalesFilter& f)
{
    // An empty code adds no condition and leaves all warehouses in. Otherwise k must already be
    // joined and a where clause open, so the two-step statements call this after their outer join.
    if (!f.boundOperator.isEmpty())
        b.where(common::warehouseHasOperatorSql(u"k."), {f.boundOperator});
}

void partyTabConditions(SqlBuilder& b, const SalesFilter& f)
{
    // For the statements that have a, b and k on one level. Those that group first call the two
    // parts separately, each at its own level.
    partyLedgerConditions(b, f);
    boundWarehouses(b, f);
}

// The goods tab's conditions in their order: flag, class, dates, key, warehouse, customer,
// the filter dialog's warehouse, handler and kind.
void goodsTabConditions(SqlBuilder& b, const SalesFilter& f)
{
    // Opens the where clause that all the following conditions extend, so this has to come first
    // and directly after the from clause.
    b.add(QStringLiteral(" where ") + kLedgerGoods + QStringLiteral(" and ") + kSalesFlags);
    b.startsWith(QStringLiteral("b.gc_sn"), f.classCode);
    addSalesPeriod(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
    b.anyContains({QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name"), QStringLiteral("a.gg_name")},
                  f.key);
    b.equals(QStringLiteral("a.ck_name"), f.warehouseName);
    b.equals(QStringLiteral("a.ghs_sn"), f.customerNo);
    // Tests the same column as the combo's warehouse above. When both are set they have to agree;
    // two different names leave no rows.
    b.equals(QStringLiteral("a.ck_name"), f.filterWarehouseName);
    b.equals(QStringLiteral("a.u_name"), f.filterHandlerName);
    // The flags are already limited to xs and xt, so this narrows them to one. Any other text, the
    // empty one included, keeps both.
    if (f.filterDocKind == u"销售单")
        b.where(QStringLiteral("a.gl_flag='xs'"));
    else if (f.filterDocKind == u"退货单")
        b.where(QStringLiteral("a.gl_flag='xt'"));
}

// The customer tab's conditions after its joins (b goods, c customer, k warehouse).
void customerTabConditions(SqlBuilder& b, const SalesFilter& f)
{
    // Relies on the aliases of kCustomerJoins. The customer number is tested on the ledger row
    // itself, since a sale row carries its customer in ghs_sn; zone and type exist only in the
    // customer's own record c.
    b.add(QStringLiteral(" where ") + kLedgerGoods + QStringLiteral(" and ") + kSalesFlags);
    partyTabConditions(b, f);
    b.equals(QStringLiteral("a.ghs_sn"), f.customerNo);
    b.equals(QStringLiteral("c.z_name"), f.zoneName);
    b.equals(QStringLiteral("c.kt_sn"), f.partyType);
}

// Put together at program start from kLedgerWithGoods. Constants of one source file are
// initialised in the order of their definitions, so this one has to stay below it. The joins are
// inner ones: a ledger row whose customer or warehouse is not on record drops out.
const QString kCustomerJoins =
    kLedgerWithGoods + QStringLiteral(" join jxc_khxx c on a.ghs_sn=c.kh_sn join jxc_ckxx k on a.ck_sn=k.ck_sn");

}  // namespace

QString boundOperatorOf(const common::RunState& state)
{
    // The result goes into SalesFilter::boundOperator, where an empty text means no restriction.
    // The operator's code is returned only when binding is switched on and his role is not the
    // exempt one.
    return state.operatorWarehouseBinding && state.curRoleCode != u"100001" ? state.curOperatorCode : QString();
}

const Statistic& goodsStatistic(GoodsPage page)
{
    // The descriptors are built at the first call and live until the program ends, so callers may
    // keep the reference.
    static const Statistic kDetail = make(
        "Q_Sptj1",
        {text("gl_djh", u"单据号"), text("gl_kdrq", u"销售日期"), text("ghs_name", u"客户名称"), text("g_sn", u"商品编号"),
         text("g_name", u"商品名称"), text("dw_name", u"单位"), price("gl_cbj", u"成本价", Shown::Cost),
         price("gl_dj", u"销售单价", Shown::Sale), qty("gl_sl", u"销售数量"), amount("gl_zcb", u"总成本", Shown::Cost),
         amount("gl_je", u"金额", Shown::SaleTax), percent("gl_tax", u"税率", Shown::SaleTax),
         price("gl_taxdj", u"含税单价", Shown::SaleTax), amount("gl_taxje", u"税额", Shown::SaleTax),
         amount("gl_zje", u"总金额", Shown::Sale), amount("gl_lr", u"毛利", Shown::CostAndSale), margin(),
         text("u_name", u"经办人"), text("ck_name", u"仓库名称"), text("gg_name", u"规格型号"),
         text("color_name", u"注册证号"), text("g_sccs", u"生产厂商"), text("gl_bz", u"备注"),
         text("g_jm", u"g_jm", true)},
        "gl_djh", u"合计：", "spxstjmxb.fr3", "spxstjmxb");
    static const Statistic kPerGoods = make(
        "Q_Sptj2",
        {text("g_sn", u"商品编号"), text("gname", u"商品名称"), text("ghsname", u"最近供货商名称"), qty("sl", u"销售数量"),
         amount("je", u"金额", Shown::SaleTax), amount("taxje", u"税额", Shown::SaleTax),
         amount("zcb", u"总成本", Shown::Cost), amount("zje", u"总销售额", Shown::Sale),
         amount("lr", u"毛利", Shown::CostAndSale), margin()},
        "g_sn", u"品种合计：", "spxstjhzb.fr3", "spxstjhzb");
    static const Statistic kPerClass = make(
        "Q_Sptj3",
        {text("gc_sn", u"类别编号", true), text("gcname", u"类别名称"), qty("sl", u"销售数量"),
         amount("je", u"金额", Shown::SaleTax), amount("taxje", u"税额", Shown::SaleTax),
         amount("zcb", u"总成本", Shown::Cost), amount("zje", u"总销售额", Shown::Sale),
         amount("lr", u"毛利", Shown::CostAndSale), margin()},
        "gcname", u"品种合计：", "spxstjflb.fr3", "spxstjflb");
    switch (page) {
    case GoodsPage::Detail: return kDetail;
    case GoodsPage::PerGoods: return kPerGoods;
    case GoodsPage::PerClass: return kPerClass;
    }
    // Reached only with a value outside the enum, so that each path returns a reference.
    // goodsQuery() has no such fallback and would return an empty statement.
    return kDetail;
}

Query goodsQuery(GoodsPage page, const SalesFilter& f)
{
    SqlBuilder b;
    switch (page) {
    case GoodsPage::Detail:
        b.add(QStringLiteral("select ") + kGoodsDetailLine + percentSql(QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_je")) +
              QStringLiteral(" as lrl, a.u_name, a.ck_name, a.gg_name, a.color_name, b.g_sccs, a.gl_bz, a.g_jm") +
              kLedgerWithGoods);
        goodsTabConditions(b, f);
        // Newest first; the row id settles the order of rows with the same date, so the list comes
        // out the same each time.
        b.add(QStringLiteral(" order by a.gl_kdrq desc, a.id desc"));
        break;
    case GoodsPage::PerGoods:
        // The ledger keeps its own copy of the goods name in each row, and the copies under one
        // number may differ. max() picks a single one, as a name that is not grouped by has to be
        // aggregated.
        b.add(QStringLiteral("select a.g_sn, max(a.g_name) as gname, max(a.ghs_name) as ghsname, ") +
              groupSums("sl", "zje", "lr") + kLedgerWithGoods);
        goodsTabConditions(b, f);
        b.add(QStringLiteral(" group by a.g_sn order by a.g_sn"));
        break;
    case GoodsPage::PerClass:
        // The inner select reduces the ledger to one row per class code, and the outer one looks
        // up the class names. With 800,000 rows in 40 classes the class table is joined to 40
        // rows. The filter belongs in the inner select, where a and b are known. A code without a
        // row in jxc_goodsclass is dropped by the join.
        b.add(QStringLiteral("select max(t.gc_sn) as gc_sn, max(c.gc_name) as gcname, ") + sumsOfGroups("sl", "zje", "lr") +
              QStringLiteral(" from (select max(b.gc_sn) as gc_sn, ") + rowSums("sl", "zje", "lr") + kLedgerWithGoods);
        goodsTabConditions(b, f);
        b.add(QStringLiteral(" group by ") + caseless(QStringLiteral("b.gc_sn")) +
              QStringLiteral(") t join jxc_goodsclass c on t.gc_sn=c.gc_sn group by ") + caseless(QStringLiteral("t.gc_sn")) +
              QStringLiteral(" order by ") + caseless(QStringLiteral("t.gc_sn")));
        break;
    }
    return b.query();
}

const Statistic& supplierTotals()
{
    static const Statistic s = make(
        "Q_Sptj5",
        {text("ghs_sn", u"编号", true), text("ghs_name", u"供货商名称"), qty("jhsl", u"进货数量"),
         amount("jhje", u"进货金额", Shown::Cost), qty("xssl", u"销售数量"), amount("xsje", u"销售金额", Shown::Sale),
         percent("xswcl", u"销售完成率(%)", Shown::Always), amount("xslr", u"销售毛利", Shown::CostAndSale), margin()},
        "ghs_name", u"供货商数：", "spxstjghs.fr3", "spxstjghs");
    return s;
}

Query supplierTotalsQuery(const SalesFilter& f)
{
    // Purchases count for the supplier they were bought from, sales for the goods' supplier
    // (the one of the latest purchase); every supplier is a row, movements or not. Both are
    // summed in one pass over the ledger, each row under the supplier it counts for, per
    // supplier and warehouse (u), whose warehouses are then joined.
    const QString purchase = QStringLiteral("(a.gl_flag='cj' or a.gl_flag='ct')");
    // On a purchase row a.ghs_sn is the supplier, but on a sale row it is the customer, so a sale
    // has to find its supplier through the goods. The same expression is selected and grouped by,
    // and both places must stay identical.
    const QString supplier = QStringLiteral("case when ") + purchase + QStringLiteral(" then a.ghs_sn else b.ghs_sn end");
    const auto sumOf = [&](const QString& kind, const char* column, const char* name) {
        // There is no else branch, so rows of the other kind give null, which sum() skips. A group
        // without a single row of the kind gives null, not 0; the outer coalesce turns that into
        // 0.
        return QStringLiteral("sum(case when %1 then a.%2 end) as %3").arg(kind, QLatin1String(column), QLatin1String(name));
    };
    SqlBuilder b;
    // coalesce covers two cases: a supplier with no movements, for whom the left join finds
    // nothing, and one with purchases but no sales or the reverse. Completion is sold quantity
    // over purchased quantity: 30 sold of 40 bought is 75%. The margin here divides by xsje, the
    // sum of gl_zje, where the other statistics divide by gl_je.
    b.add(QStringLiteral("select s.ghs_sn, s.ghs_name, coalesce(t.jhsl, 0) as jhsl, coalesce(t.jhje, 0) as jhje, "
                         "coalesce(t.xssl, 0) as xssl, coalesce(t.xsje, 0) as xsje, coalesce(t.xslr, 0) as xslr, ") +
          percentSql(QStringLiteral("coalesce(t.xssl, 0)"), QStringLiteral("coalesce(t.jhsl, 0)")) +
          QStringLiteral(" as xswcl, ") +
          percentSql(QStringLiteral("coalesce(t.xslr, 0)"), QStringLiteral("coalesce(t.xsje, 0)")) +
          QStringLiteral(" as lrl from jxc_ghsxx s left join (select u.sn, sum(u.jhsl) as jhsl, sum(u.jhje) as jhje, "
                         "sum(u.xssl) as xssl, sum(u.xsje) as xsje, sum(u.xslr) as xslr from (select ") +
          supplier + QStringLiteral(" as sn, max(a.ck_sn) as ck_sn, ") + sumOf(purchase, "gl_sl", "jhsl") +
          QStringLiteral(", ") + sumOf(purchase, "gl_zje", "jhje") + QStringLiteral(", ") + sumOf(kSalesFlags, "gl_sl", "xssl") +
          QStringLiteral(", ") + sumOf(kSalesFlags, "gl_zje", "xsje") + QStringLiteral(", ") +
          sumOf(kSalesFlags, "gl_lr", "xslr") + kLedgerWithGoods + QStringLiteral(" where ") + kLedgerGoods +
          QStringLiteral(" and (") + purchase + QStringLiteral(" or ") + kSalesFlags + u')');
    // Class and dates must stay inside the subquery. Tested outside, after the left join, they
    // would remove the suppliers without movements in the period.
    partyLedgerConditions(b, f);
    b.add(QStringLiteral(" group by ") + supplier + QStringLiteral(", ") + caseless(QStringLiteral("a.ck_sn")) +
          QStringLiteral(") u join jxc_ckxx k on u.ck_sn=k.ck_sn where 1=1"));
    // Still inside the derived table t, for the same reason: a bound operator sees all suppliers,
    // but with the figures of his own warehouses.
    boundWarehouses(b, f);
    b.add(QStringLiteral(" group by u.sn) t on t.sn=s.ghs_sn where 1=1"));
    // These test the supplier's own record, so they decide which suppliers are listed and leave
    // the figures as they are.
    b.equals(QStringLiteral("s.ghs_sn"), f.supplierNo);
    b.equals(QStringLiteral("s.z_name"), f.zoneName);
    b.equals(QStringLiteral("s.gt_name"), f.partyType);
    b.add(QStringLiteral(" order by s.ghs_sn"));
    return b.query();
}

const Statistic& supplierDetail()
{
    static const Statistic s = make("Q_Sptj6", ledgerLineColumns(), "gl_djh", u"记录数：");
    return s;
}

Query supplierDetailQuery(const QString& supplierNo, const SalesFilter& f)
{
    SqlBuilder b;
    // Rows are chosen by the goods' supplier, for purchases as well. A purchase of these goods
    // from another supplier is therefore listed here, while supplierTotalsQuery() counts it for
    // the one it was bought from. The supplier number is bound first because its question mark
    // precedes those of the conditions.
    b.add(QStringLiteral("select ") + kLedgerLine + percentSql(QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_je")) +
              QStringLiteral(" as lrl from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn "
                             "join jxc_ckxx k on a.ck_sn=k.ck_sn where (a.gl_flag='xs' or a.gl_flag='xt' or "
                             "a.gl_flag='cj' or a.gl_flag='ct') and b.ghs_sn=?"),
          {supplierNo});
    partyTabConditions(b, f);
    b.add(QStringLiteral(" order by a.gl_kdrq desc, a.id desc"));
    return b.query();
}

const Statistic& customerTotals()
{
    static const Statistic s = make(
        "Q_Sptj4",
        {text("ghs_sn", u"编号", true), text("khname", u"客户名称"), qty("xssl", u"销售数量"),
         amount("je", u"金额", Shown::SaleTax), amount("taxje", u"税额", Shown::SaleTax),
         amount("zcb", u"总成本", Shown::Cost), amount("xsje", u"销售总额", Shown::Sale),
         amount("xslr", u"销售毛利", Shown::CostAndSale), margin()},
        "khname", u"客户数：", "spxstjkh.fr3", "spxstjkh");
    return s;
}

Query customerTotalsQuery(const SalesFilter& f)
{
    SqlBuilder b;
    // The inner groups are per customer and warehouse, not per customer alone, because the
    // warehouse restriction is applied only after the grouping and needs a warehouse code on each
    // group. The outer select then adds up a customer's warehouses: 30 sold from one and 12 from
    // another become 42.
    b.add(QStringLiteral("select max(t.ghs_sn) as ghs_sn, max(t.khname) as khname, ") +
          sumsOfGroups("xssl", "xsje", "xslr") +
          QStringLiteral(" from (select max(a.ghs_sn) as ghs_sn, max(a.ck_sn) as ck_sn, max(a.ghs_name) as khname, ") +
          rowSums("xssl", "xsje", "xslr") + kLedgerWithGoods + QStringLiteral(" where ") + kLedgerGoods +
          QStringLiteral(" and ") + kSalesFlags);
    partyLedgerConditions(b, f);
    // The customer number stands in the ledger row, so it can cut down the rows before they are
    // summed. Zone and type have to wait for the join to c outside.
    b.equals(QStringLiteral("a.ghs_sn"), f.customerNo);
    b.add(QStringLiteral(" group by ") + caseless(QStringLiteral("a.ghs_sn")) + QStringLiteral(", ") +
          caseless(QStringLiteral("a.ck_sn")) +
          QStringLiteral(") t join jxc_khxx c on t.ghs_sn=c.kh_sn join jxc_ckxx k on t.ck_sn=k.ck_sn where 1=1"));
    boundWarehouses(b, f);
    b.equals(QStringLiteral("c.z_name"), f.zoneName);
    b.equals(QStringLiteral("c.kt_sn"), f.partyType);
    b.add(QStringLiteral(" group by ") + caseless(QStringLiteral("t.ghs_sn")) + QStringLiteral(" order by ") +
          caseless(QStringLiteral("t.ghs_sn")));
    return b.query();
}

const Statistic& customerPerClass()
{
    static const Statistic s = make(
        "Q_GoodsPrice",
        {text("khname", u"客户名称"), text("gcname", u"商品类别"), qty("xssl", u"销售数量"),
         amount("je", u"金额", Shown::SaleTax), amount("taxje", u"税额", Shown::SaleTax),
         amount("zcb", u"总成本", Shown::Cost), amount("xsje", u"销售总额", Shown::Sale),
         amount("xslr", u"销售毛利", Shown::CostAndSale), margin()},
        "khname", u"记录数：", "spxstjsplb.fr3", "spxstjsplb");
    return s;
}

Query customerPerClassQuery(const SalesFilter& f)
{
    SqlBuilder b;
    // Groups in one step with all tables joined to the ledger rows. Customer number and class code
    // are selected besides the names because they are the group's key: two customers of the same
    // name stay two rows.
    b.add(QStringLiteral("select a.ghs_sn, b.gc_sn, max(a.ghs_name) as khname, max(g.gc_name) as gcname, ") +
          groupSums("xssl", "xsje", "xslr") + kCustomerJoins +
          QStringLiteral(" join jxc_goodsclass g on b.gc_sn=g.gc_sn"));
    customerTabConditions(b, f);
    b.add(QStringLiteral(" group by a.ghs_sn, b.gc_sn order by a.ghs_sn, b.gc_sn"));
    return b.query();
}

const Statistic& customerDetail()
{
    static const Statistic s = make("Q_Sptj7", ledgerLineColumns(), "gl_djh", u"记录数：");
    return s;
}

Query customerDetailQuery(const QString& customerNo, const SalesFilter& f)
{
    SqlBuilder b;
    // The customer comes from the parameter; of the filter, class, dates and bound operator are
    // used here, and its customer, zone and type are not. The goods are joined for the class
    // condition and the warehouse for the restriction.
    b.add(QStringLiteral("select ") + kLedgerLine + percentSql(QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_je")) +
              QStringLiteral(" as lrl from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn "
                             "join jxc_ckxx k on a.ck_sn=k.ck_sn where ") +
              kSalesFlags + QStringLiteral(" and a.ghs_sn=?"),
          {customerNo});
    partyTabConditions(b, f);
    b.add(QStringLiteral(" order by a.gl_kdrq desc, a.id desc"));
    return b.query();
}

const Statistic& customerPerGoods()
{
    static const Statistic s = make(
        "Q_Sptj8",
        {text("g_sn", u"商品编号"), text("gname", u"商品名称"), text("ghsname", u"供货商名称"), qty("xssl", u"销售数量"),
         amount("je", u"金额", Shown::SaleTax), amount("taxje", u"税额", Shown::SaleTax),
         amount("xsje", u"销售总额", Shown::Sale), amount("xslr", u"销售毛利", Shown::CostAndSale), margin()},
        "g_sn", u"品种合计：");
    return s;
}

Query customerPerGoodsQuery(const QString& customerNo, const SalesFilter& f)
{
    SqlBuilder b;
    // The supplier is joined with a left join, so goods whose supplier is not on record keep their
    // row and their figures, with an empty supplier name. The name is that of the goods' supplier
    // in jxc_goods, not one from the ledger row.
    b.add(QStringLiteral("select a.g_sn, max(a.g_name) as gname, max(s.ghs_name) as ghsname, ") +
              groupSums("xssl", "xsje", "xslr") +
              QStringLiteral(" from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn "
                             "join jxc_ckxx k on a.ck_sn=k.ck_sn left join jxc_ghsxx s on b.ghs_sn=s.ghs_sn where ") +
              kSalesFlags + QStringLiteral(" and a.ghs_sn=?"),
          {customerNo});
    partyTabConditions(b, f);
    b.add(QStringLiteral(" group by a.g_sn order by a.g_sn"));
    return b.query();
}

}  // namespace statistics
