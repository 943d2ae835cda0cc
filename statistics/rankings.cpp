/*
 * Describes the sales rankings over the stock ledger jxc_goodslist and builds the statements that
 * fill them: by goods, class, customer group, customer, turnover, and the till's own sales.
 * ranking() and tillRanking() give a page's columns, footer and print layout; rankingQuery() and
 * tillRankingQuery() give its SQL. The two halves meet through the field aliases, such as xssl or
 * lrl, so a renamed alias must change in the columns, the layout and the statement together.
 * Statements grow as text in a fixed order: select and joins, a where opened by the ledger kinds,
 * the filters, then group by and order by.
 */
#include "statistics/rankings.h"

#include "common/rights.h"
#include "common/text.h"
#include "db/search.h"
#include "statistics/descriptor_parts.h"

namespace statistics {

namespace {

using parts::col;
using parts::Footer;
using parts::kAmountFormat;
using parts::kQuantityFormat;
using parts::listColumn;
using parts::qty;
using parts::sumCell;

// The money columns go through this helper and the three below, so the Shown value follows from
// the sort of figure and cannot differ between rankings.
Column sale(const char* field, const char16_t* caption)
{
    return col(field, caption, ColumnKind::Amount, Shown::Sale);
}
Column taxed(const char* field, const char16_t* caption)
{
    return col(field, caption, ColumnKind::Amount, Shown::SaleTax);
}
// Profit needs the cost right as well as the sale right: beside a sales amount of 100, a profit of
// 20 tells that the goods cost 80.
Column profit(const char* field, const char16_t* caption)
{
    return col(field, caption, ColumnKind::Amount, Shown::CostAndSale);
}
// The field is fixed to lrl, so a statement whose columns include a margin must select its
// percentage under that alias.
Column margin(const char16_t* caption = u"毛利率(%)")
{
    return col("lrl", caption, ColumnKind::Percent, Shown::CostAndSale);
}

// ---- the layouts the windows keep --------------------------------------------------------

const report::ListHeaderLine kWarehouseLine{QStringLiteral("统计仓库：[ckName]")};

std::shared_ptr<const report::ListLayout> layout(const char16_t* title, const char* dataset,
                                                 std::vector<report::ListHeaderLine> header,
                                                 std::vector<report::ListColumn> columns,
                                                 std::vector<report::ListCell> closing)
{
    return parts::listLayout(QString::fromUtf16(title), dataset, std::move(header), std::move(columns), std::move(closing));
}

// The quantity, amount and profit columns of a ranking's layout and their sums, from `first`.
void figures(std::vector<report::ListColumn>& columns, std::vector<report::ListCell>& closing, const char* dataset,
             const char16_t* amountCaption, const char16_t* marginCaption, double width)
{
    // The columns already present decide where the figures start, so the leading columns must be
    // in before this is called. With two of them first is 2: the caption cell spans columns 0 and
    // 1, and the sums go to 2, 3 and 4. The margin in column 5 gets no sum, as percentages do not
    // add up.
    const int first = int(columns.size());
    columns.push_back(listColumn(u"销售数量", "xssl", width, kQuantityFormat));
    columns.push_back(listColumn(amountCaption, "xsje", width, kAmountFormat));
    columns.push_back(listColumn(u"毛利", "xslr", width, kAmountFormat));
    columns.push_back(listColumn(marginCaption, "lrl", width, QStringLiteral("number:0.00")));
    closing.push_back({0, first, QStringLiteral("合计")});
    closing.push_back(sumCell(first, dataset, "xssl", kQuantityFormat));
    closing.push_back(sumCell(first + 1, dataset, "xsje", kAmountFormat));
    closing.push_back(sumCell(first + 2, dataset, "xslr", kAmountFormat));
}

// The column widths add up to 190, here 30 + 56 + 4 * 26, and the other layouts below keep the
// same total. Widening one column means narrowing another.
std::shared_ptr<const report::ListLayout> goodsLayout()
{
    std::vector<report::ListColumn> columns = {listColumn(u"商品编号", "g_sn", 30), listColumn(u"商品名称", "g_name", 56)};
    std::vector<report::ListCell> closing;
    figures(columns, closing, "Q_Xsph1", u"总销售金额", u"总毛利率(%)", 26);
    return layout(u"商品销售排行统计", "Q_Xsph1", {parts::periodLine(u"统计日期："), kWarehouseLine}, columns, closing);
}

// Four leading columns, so figures() puts its sums in columns 4 to 6. The first one, the running
// number, names no field of the dataset.
std::shared_ptr<const report::ListLayout> classGoodsLayout()
{
    std::vector<report::ListColumn> columns = {listColumn(u"序号", "", 12), listColumn(u"商品编号", "g_sn", 24),
                                               listColumn(u"商品名称", "g_name", 42), listColumn(u"商品分类", "gc_name", 24)};
    std::vector<report::ListCell> closing;
    figures(columns, closing, "Q_Xsph2", u"总销售金额", u"总毛利率(%)", 22);
    return layout(u"商品销售统计排行", "Q_Xsph2", {parts::periodLine(u"统计日期："), kWarehouseLine}, columns, closing);
}

// One goods' rankings carry the goods under the period.
std::vector<report::ListHeaderLine> oneGoodsHeader()
{
    // The goods' number, name, unit and size are report variables. The statements behind these
    // pages do not select them, so they have to be supplied when the list is printed.
    return {parts::periodLine(u"统计日期："),
            {QStringLiteral("商品编号：[gSn]"), QStringLiteral("商品名称：[gName]")},
            {QStringLiteral("单位：[dwName]"), QStringLiteral("规格型号：[ggName]")}};
}

// Serves both customer types and regions. The title and the first caption stay placeholders, and
// the region statement also names its group kt_name, so the dataset is all that differs.
std::shared_ptr<const report::ListLayout> customerGroupLayout(const char* dataset)
{
    return parts::listLayout(QStringLiteral("[title]"), dataset, oneGoodsHeader(),
                             {listColumn(u"[Lanmu]", "kt_name", 90), listColumn(u"消费数量", "xssl", 50, kQuantityFormat),
                              listColumn(u"消费金额", "xsje", 50, kAmountFormat)},
                             {{0, 1, QStringLiteral("合计")}, sumCell(1, dataset, "xssl", kQuantityFormat),
                              sumCell(2, dataset, "xsje", kAmountFormat)});
}

std::shared_ptr<const report::ListLayout> customersLayout()
{
    std::vector<report::ListColumn> columns = {listColumn(u"客户名称", "khname", 70)};
    std::vector<report::ListCell> closing;
    figures(columns, closing, "Q_Xsph5", u"销售金额", u"毛利率(%)", 30);
    return layout(u"按客户名称统计", "Q_Xsph5", oneGoodsHeader(), columns, closing);
}

// The header has no warehouse line, because this page's statement does not filter on a chosen
// warehouse.
std::shared_ptr<const report::ListLayout> goodsCustomersLayout()
{
    std::vector<report::ListColumn> columns = {listColumn(u"商品编号", "gsn", 24), listColumn(u"商品名称", "gname", 40),
                                               listColumn(u"客户名称", "khname", 38)};
    std::vector<report::ListCell> closing;
    figures(columns, closing, "Q_Xsph6", u"销售金额", u"总毛利率(%)", 22);
    return layout(u"商品销售客户排行统计", "Q_Xsph6", {parts::periodLine(u"统计日期：")}, columns, closing);
}

// Does not use figures(), since it shows purchases, sales and stock instead of amounts and profit.
// The turnover ratio in the last column is left out of the closing row, because a sum of ratios
// means nothing.
std::shared_ptr<const report::ListLayout> slowMoversLayout()
{
    return layout(u"商品销售排行统计", "Q_Xsph7", {parts::periodLine(u"统计日期："), kWarehouseLine},
                  {listColumn(u"商品编号", "g_sn", 28), listColumn(u"商品名称", "g_name", 52),
                   listColumn(u"采购数量", "cgsl", 26, kQuantityFormat), listColumn(u"销售数量", "xssl", 26, kQuantityFormat),
                   listColumn(u"当前库存", "g_kc", 30, kQuantityFormat),
                   listColumn(u"周转比率(%)", "zzbl", 28, QStringLiteral("number:0.00"))},
                  {{0, 2, QStringLiteral("合计")}, sumCell(2, "Q_Xsph7", "cgsl", kQuantityFormat),
                   sumCell(3, "Q_Xsph7", "xssl", kQuantityFormat), sumCell(4, "Q_Xsph7", "g_kc", kQuantityFormat)});
}

// One layout for the three till rankings, which differ in title, dataset and the two leading
// columns. The closing row gives column 4, the margin, an empty cell so that the profit sum still
// stands under column 5.
std::shared_ptr<const report::ListLayout> tillLayout(const char16_t* title, const char* dataset, const char16_t* codeCaption,
                                                     const char* codeField, const char16_t* nameCaption,
                                                     const char* nameField)
{
    const QString ds = QLatin1String(dataset);
    return layout(title, dataset, {parts::periodLine(u"查询日期：")},
                  {listColumn(codeCaption, codeField, 28), listColumn(nameCaption, nameField, 52),
                   listColumn(u"销售数量", "sl", 26, kQuantityFormat), listColumn(u"总销售额", "zje", 30, kAmountFormat),
                   listColumn(u"毛利率(%)", "lrl", 26, QStringLiteral("number:0.00")),
                   listColumn(u"毛利", "lr", 28, kAmountFormat)},
                  {{0, 1, QStringLiteral("记录数：[LINE#]")}, {1, 1, QStringLiteral("合计")},
                   sumCell(2, dataset, "sl", kQuantityFormat), sumCell(3, dataset, "zje", kAmountFormat), {4, 1, {}},
                   sumCell(5, dataset, "lr", kAmountFormat)});
}

// ---- statements --------------------------------------------------------------------------

const QString kSales = QStringLiteral("(a.gl_flag='xs' or a.gl_flag='xt')");
// Both kind conditions carry their own parentheses, because callers append further conditions with
// "and". Without them "xs or xt and period" would apply the period to the returns alone. They
// expect the ledger under the alias a.
const QString kPurchases = QStringLiteral("(a.gl_flag='cj' or a.gl_flag='ct')");

// The sums of a group of ledger rows under the rankings' names; the margin on the amount
// without tax.
QString saleSums()
{
    // The margin is worked out from the group's sums, not as a mean of the rows' margins. Profits
    // of 10 on 100 and 90 on 300 give 100 on 400, so 25 percent, where the mean of 10 and 30 would
    // be 20.
    return QStringLiteral("sum(a.gl_sl) as xssl, sum(a.gl_zje) as xsje, sum(a.gl_lr) as xslr, sum(a.gl_je) as je, "
                          "sum(a.gl_taxje) as taxje, ") +
           percentSql(QStringLiteral("sum(a.gl_lr)"), QStringLiteral("sum(a.gl_je)")) + QStringLiteral(" as lrl");
}

void period(SqlBuilder& b, const RankingFilter& f)
{
    // Narrows ledger rows, so it must be called while the where clause over the alias a is still
    // open, before any group by.
    addSalesPeriod(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
}

// The pages without a warehouse combo count the bound operator's warehouses together; `k`
// is the warehouse, joined by `boundJoin`.
QString boundJoin(const RankingFilter& f)
{
    // Returned as text because a join has to stand before the where clause, while its condition
    // comes after it. It is an inner join, so for a bound operator ledger rows without a warehouse
    // record drop out.
    return f.boundOperator.isEmpty() ? QString() : QStringLiteral(" join jxc_ckxx k on a.ck_sn=k.ck_sn");
}
void bound(SqlBuilder& b, const RankingFilter& f)
{
    // Tests the same field as boundJoin(), so k is named only in statements that joined it. Call
    // both for the same statement or neither.
    if (!f.boundOperator.isEmpty())
        b.where(common::warehouseHasOperatorSql(u"k."), {f.boundOperator});
}

// These need the goods table joined as g; the list below searches the texts stored in the ledger
// rows themselves. Choose by which alias is in scope where the condition is added.
const QStringList kGoodsTextFields = {QStringLiteral("g.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name"),
                                      QStringLiteral("g.gg_name")};
const QStringList kLedgerTextFields = {QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name"),
                                       QStringLiteral("a.gg_name")};
// A null g_jy counts as 0, so goods whose flag was never set stay in the lists.
const QString kGoodsInUse = QStringLiteral("coalesce(g.g_jy, 0)=0 and g.g_sn<>'00000000'");

// The ledger summed per goods (lower(code): one pass over the ledger, as the sales
// statistics say why) and the goods joined to the sums, those in use and matching the text.
void perGoods(SqlBuilder& b, const RankingFilter& f, const QString& columns)
{
    // The text in columns goes straight behind t.taxje, so it must be empty or begin with a comma.
    // Stock comes from the goods row, so the warehouse filter narrows the sales but not g_kc.
    b.add(QStringLiteral("select g.g_sn, g.g_name, g.g_kc, t.xssl, t.xsje, t.xslr, t.lrl, t.je, t.taxje") + columns +
          QStringLiteral(" from (select max(a.g_sn) as g_sn, ") + saleSums() +
          QStringLiteral(" from jxc_goodslist a where ") + kSales);
    // The period and the warehouse belong inside the sub-select, before its group by, since they
    // choose the ledger rows to be summed. The goods conditions further down apply to the finished
    // sums.
    period(b, f);
    b.equals(QStringLiteral("a.ck_sn"), f.warehouseCode);
    // Codes that differ only in case, such as A1 and a1, fall into one group, and max() picks one
    // spelling for the join. The outer where stays open so that the caller can add conditions
    // before its order by.
    b.add(QStringLiteral(" group by lower(a.g_sn)) t join jxc_goods g on g.g_sn=t.g_sn where ") + kGoodsInUse);
    b.anyContains(kGoodsTextFields, f.goodsText);
}

// Page 3's goods: the code or the name equals the typed text, or the size (gg_name) holds it.
void oneGoods(SqlBuilder& b, const RankingFilter& f)
{
    const QString text = common::safeTextKeepSigns(f.goodsText.trimmed());
    // The values must stand in the order of the question marks: two for the equalities, then
    // whatever anyFieldContains() adds for the size. So it has to run after this line and before
    // the where.
    db::Params values{text, text};
    const QString contains = db::anyFieldContains({QStringLiteral("g.gg_name")}, db::searchKey(text), values);
    b.where(QStringLiteral("(g.g_sn=? or g.g_name=? or ") + contains + u')', values);
}

void oneGoodsRows(SqlBuilder& b, const RankingFilter& f, const QString& select, const QString& joins)
{
    // The joins passed in follow the ledger and may refer to a. If the typed text matches several
    // goods, for instance by size, their rows are summed together. The caller adds the group by.
    b.add(select + QStringLiteral(" from jxc_goods g join jxc_goodslist a on a.g_sn=g.g_sn") + joins + boundJoin(f) +
          QStringLiteral(" where ") + kSales);
    oneGoods(b, f);
    period(b, f);
    bound(b, f);
}

// The till's rows: sales and returns it marked, in the period and the operator's warehouses.
void tillRows(SqlBuilder& b, const RankingFilter& f, const QString& from)
{
    // The passed text must end within its from clause, with the ledger as a, because the
    // operator's join and the where are appended directly to it. The where stays open for the
    // caller's own filters.
    b.add(from + boundJoin(f) + QStringLiteral(" where ") + kSales + QStringLiteral(" and a.gl_fdmc='99'"));
    period(b, f);
    bound(b, f);
}

QString tillSums()
{
    // Here the margin is taken on the total amount gl_zje, while saleSums() divides by gl_je. A
    // profit of 20 on 100 plus 13 tax is 20 percent there and about 17.7 here, so the two are not
    // comparable.
    return QStringLiteral("sum(a.gl_sl) as sl, sum(a.gl_zje) as zje, sum(a.gl_lr) as lr, ") +
           percentSql(QStringLiteral("sum(a.gl_lr)"), QStringLiteral("sum(a.gl_zje)")) + QStringLiteral(" as lrl");
}

}  // namespace

const Statistic& ranking(Ranking r)
{
    // The first call builds all the descriptors, whichever ranking is asked for. They live until
    // the program ends, so callers may keep the reference.
    static const Statistic kGoods = parts::statistic(
        "Q_Xsph1",
        {col("g_sn", u"商品编号"), col("g_name", u"商品名称"), qty("g_kc", u"当前库存量"), qty("xssl", u"销售数量"),
         taxed("je", u"金额"), taxed("taxje", u"税额"), sale("xsje", u"总销售额"), profit("xslr", u"毛利"), margin()},
        {"g_sn", u"品种合计："}, "", goodsLayout());
    static const Statistic kClassGoods = parts::statistic(
        "Q_Xsph2",
        {col("g_sn", u"商品编号"), col("g_name", u"商品名称"), col("gc_name", u"商品分类"), qty("xssl", u"销售数量"),
         taxed("je", u"金额"), taxed("taxje", u"税额"), sale("xsje", u"总销售额"), qty("g_kc", u"当前库存量"),
         profit("xslr", u"毛利"), margin()},
        {"g_name", u"品种合计：", "g_sn"}, "", classGoodsLayout());
    // Types and regions have no profit or margin columns, and their statement does not select
    // those figures either.
    static const Statistic kTypes = parts::statistic(
        "Q_Xsph3",
        {col("kt_name", u"客户类型"), qty("xssl", u"销售数量"), taxed("je", u"金额"), taxed("taxje", u"税额"),
         sale("xsje", u"销售金额")},
        {"kt_name", u"合计："}, "", customerGroupLayout("Q_Xsph3"));
    static const Statistic kRegions = parts::statistic(
        "Q_Xsph4",
        {col("kt_name", u"地区名称"), qty("xssl", u"销售数量"), taxed("je", u"金额"), taxed("taxje", u"税额"),
         sale("xsje", u"销售金额")},
        {"kt_name", u"合计："}, "", customerGroupLayout("Q_Xsph4"));
    static const Statistic kCustomers = parts::statistic(
        "Q_Xsph5",
        {col("khname", u"客户名称"), qty("xssl", u"销售数量"), taxed("je", u"金额"), taxed("taxje", u"税额"),
         sale("xsje", u"销售金额"), profit("xslr", u"毛利"), margin()},
        {"khname", u"合计："}, "", customersLayout());
    static const Statistic kGoodsCustomers = parts::statistic(
        "Q_Xsph6",
        {col("gsn", u"商品编号"), col("gname", u"商品名称"), col("khname", u"客户名称"), qty("xssl", u"销售数量"),
         taxed("je", u"金额"), taxed("taxje", u"税额"), sale("xsje", u"销售金额"), profit("xslr", u"销售毛利"), margin()},
        {"gname", u"品种合计：", "gsn"}, "", goodsCustomersLayout());
    static const Statistic kSlowMovers = parts::statistic(
        "Q_Xsph7",
        {col("g_sn", u"商品编号"), col("g_name", u"商品名称"), qty("cgsl", u"采购数量"), qty("xssl", u"销售数量"),
         qty("g_kc", u"当前库存量"), col("zzbl", u"周转比率", ColumnKind::Percent)},
        {"g_sn", u"品种合计："}, "", slowMoversLayout());
    switch (r) {
    case Ranking::Goods: return kGoods;
    case Ranking::ClassGoods: return kClassGoods;
    case Ranking::CustomerTypes: return kTypes;
    case Ranking::Regions: return kRegions;
    case Ranking::Customers: return kCustomers;
    case Ranking::GoodsCustomers: return kGoodsCustomers;
    case Ranking::SlowMovers: return kSlowMovers;
    }
    // Reached only when r matches none of the cases; the goods ranking then stands in, so the
    // reference is valid.
    return kGoods;
}

Query rankingQuery(Ranking r, const RankingFilter& f)
{
    SqlBuilder b;
    switch (r) {
    case Ranking::Goods:
        perGoods(b, f, {});
        // The goods number settles ties, so goods with equal quantities keep the same order from
        // one run to the next.
        b.add(QStringLiteral(" order by t.xssl desc, g.g_sn"));
        break;
    case Ranking::ClassGoods:
        // A scalar name, so that a class code twice in the tree cannot double a goods.
        perGoods(b, f, QStringLiteral(", (select max(c.gc_name) from jxc_goodsclass c where c.gc_sn=g.gc_sn) as gc_name"));
        // The class is matched as a prefix, so its sub-classes are included. The condition goes on
        // the outer where, the only place where perGoods() has g in scope.
        b.startsWith(QStringLiteral("g.gc_sn"), f.classCode);
        b.add(QStringLiteral(" order by t.xssl desc, g.g_sn"));
        break;
    case Ranking::CustomerTypes:
    case Ranking::Regions: {
        // The same expression goes into the select and the group by, so they cannot drift apart.
        // Regions are also returned as kt_name, which the shared layout reads.
        const QString group = r == Ranking::CustomerTypes ? QStringLiteral("c.kt_name") : QStringLiteral("c.z_name");
        // The customer is an inner join on its number, so sales to a customer without a record in
        // jxc_khxx are not counted in any type or region.
        oneGoodsRows(b, f,
                     QStringLiteral("select max(") + group +
                         QStringLiteral(") as kt_name, sum(a.gl_sl) as xssl, sum(a.gl_zje) as xsje, sum(a.gl_je) as je, "
                                        "sum(a.gl_taxje) as taxje"),
                     QStringLiteral(" join jxc_khxx c on a.ghs_sn=c.kh_sn"));
        b.add(QStringLiteral(" group by ") + group + QStringLiteral(" order by xssl desc, kt_name"));
        break;
    }
    case Ranking::Customers:
        oneGoodsRows(b, f, QStringLiteral("select max(a.ghs_name) as khname, ") + saleSums(), {});
        // Grouped by the name written in the ledger, without the customer table. Sales without a
        // customer record therefore still count, but two customers of the same name become one
        // row.
        b.add(QStringLiteral(" group by a.ghs_name order by xssl desc, khname"));
        break;
    case Ranking::GoodsCustomers:
        // Reads the ledger alone, so the goods text is matched against the ledger's own columns
        // and goods no longer in use still appear.
        b.add(QStringLiteral("select max(a.g_sn) as gsn, max(a.g_name) as gname, max(a.ghs_name) as khname, ") + saleSums() +
              QStringLiteral(" from jxc_goodslist a") + boundJoin(f) + QStringLiteral(" where ") + kSales);
        period(b, f);
        bound(b, f);
        b.anyContains(kLedgerTextFields, f.goodsText);
        // Grouped by the goods and customer codes, so namesakes stay apart here. If a name was
        // changed over time, max() shows one of its spellings.
        b.add(QStringLiteral(" group by lower(a.g_sn), lower(a.ghs_sn) order by xssl desc, gsn, khname"));
        break;
    case Ranking::SlowMovers: {
        // Sums a value over the rows of one kind, so purchases and sales come out of a single
        // pass. With gl_sl it gives the quantity, with 1 the number of rows.
        const auto both = [](const QString& kind, const char* value) {
            return QStringLiteral("sum(case when %1 then %2 else 0 end)").arg(kind, QLatin1String(value));
        };
        // The ratio is the quantity sold against what was bought plus the present stock. With 30
        // sold, 50 bought and 70 in stock it is 30 of 120, or 25 percent. A null stock counts as
        // 0.
        b.add(QStringLiteral("select g.g_sn, g.g_name, t.cgsl, t.xssl, g.g_kc, ") +
              percentSql(QStringLiteral("t.xssl"), QStringLiteral("t.cgsl+coalesce(g.g_kc, 0)")) +
              QStringLiteral(" as zzbl from (select max(a.g_sn) as g_sn, ") + both(kPurchases, "a.gl_sl") +
              QStringLiteral(" as cgsl, ") + both(kSales, "a.gl_sl") + QStringLiteral(" as xssl, ") + both(kPurchases, "1") +
              QStringLiteral(" as cgn, ") + both(kSales, "1") + QStringLiteral(" as xsn from jxc_goodslist a where (") +
              kPurchases + QStringLiteral(" or ") + kSales + u')');
        period(b, f);
        b.equals(QStringLiteral("a.ck_sn"), f.warehouseCode);
        b.anyContains(kLedgerTextFields, f.goodsText);
        // Only goods both bought and sold in the period.
        b.add(QStringLiteral(" group by lower(a.g_sn)) t join jxc_goods g on g.g_sn=t.g_sn where t.cgn>0 and t.xsn>0 and ") +
              kGoodsInUse + QStringLiteral(" order by zzbl, g.g_sn"));
        break;
    }
    }
    return b.query();
}

Query rankingGoodsListQuery()
{
    // Takes no filter and binds no values. The class name is a scalar sub-select here too, so each
    // goods gives one row, and a goods without a known class stays with a null name.
    return {QStringLiteral("select g.g_sn, g.g_name, g.g_jm, (select max(c.gc_name) from jxc_goodsclass c where "
                           "c.gc_sn=g.gc_sn) as gc_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz "
                           "from jxc_goods g where ") +
                kGoodsInUse + QStringLiteral(" order by g.g_sn"),
            {}};
}

const Statistic& tillRanking(TillRanking r)
{
    // The four columns shared by the till rankings, with the aliases tillSums() gives. Within this
    // function the name hides the layout helper figures() above.
    const auto figures = [] {
        return QList<Column>{qty("sl", u"销售数量"), sale("zje", u"总销售额"), profit("lr", u"毛利"), margin()};
    };
    static const Statistic kGoods = parts::statistic(
        "Q_Posxsph1", QList<Column>{col("g_sn", u"商品编号"), col("gname", u"商品名称")} + figures(), {"g_sn", u"记录数："}, "",
        tillLayout(u"POS商品销售排行统计", "Q_Posxsph1", u"商品编号", "g_sn", u"商品名称", "gname"));
    static const Statistic kCashiers = parts::statistic(
        "Q_Posxsph2", QList<Column>{col("a_sn", u"操作员编号"), col("a_name", u"操作员姓名")} + figures(),
        {"a_sn", u"记录数："}, "",
        tillLayout(u"POS收银员销售排行统计", "Q_Posxsph2", u"收银员编号", "a_sn", u"收银员名称", "a_name"));
    static const Statistic kClasses = parts::statistic(
        "Q_Posxsph3", QList<Column>{col("gc_sn", u"类别编号"), col("gcname", u"类别名称")} + figures(),
        {"gc_sn", u"记录数："}, "",
        tillLayout(u"POS商品类别销售排行统计", "Q_Posxsph3", u"类别编号", "gc_sn", u"类别名称", "gcname"));
    switch (r) {
    case TillRanking::Goods: return kGoods;
    case TillRanking::Cashiers: return kCashiers;
    case TillRanking::Classes: return kClasses;
    }
    return kGoods;
}

Query tillRankingQuery(TillRanking r, const RankingFilter& f)
{
    SqlBuilder b;
    switch (r) {
    case TillRanking::Goods:
        tillRows(b, f, QStringLiteral("select max(a.g_sn) as g_sn, max(a.g_name) as gname, ") + tillSums() +
                           QStringLiteral(" from jxc_goodslist a"));
        // The ledger is the only table besides the warehouse, so the text is matched against its
        // number, name and short code columns.
        b.anyContains({QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm")}, f.goodsText);
        b.add(QStringLiteral(" group by lower(a.g_sn) order by lower(max(a.g_sn))"));
        break;
    case TillRanking::Cashiers:
        // The text opens a sub-select, so the where that tillRows() adds, and the cashier filter
        // after it, fall inside the parentheses and choose ledger rows before the grouping.
        tillRows(b, f, QStringLiteral("select o.a_sn, t.a_name, t.sl, t.zje, t.lr, t.lrl from (select max(a.a_name) as a_name, ") +
                           tillSums() + QStringLiteral(" from jxc_goodslist a"));
        b.equals(QStringLiteral("a.a_name"), f.cashier);
        // The rows are grouped by cashier name, and jxc_admin supplies the number through that
        // name. Sales under a name it does not hold drop out. The highest margin comes first.
        b.add(QStringLiteral(" group by lower(a.a_name)) t join jxc_admin o on o.a_name=t.a_name order by t.lrl desc, "
                             "t.a_name"));
        break;
    case TillRanking::Classes:
        // The inner select reduces the ledger to one row per class before the class table is
        // joined for the name. The margin is worked out again outside from the summed profit and
        // amount, since percentages cannot be added.
        tillRows(b, f, QStringLiteral("select max(t.gc_sn) as gc_sn, max(c.gc_name) as gcname, sum(t.sl) as sl, "
                                      "sum(t.zje) as zje, sum(t.lr) as lr, ") +
                           percentSql(QStringLiteral("sum(t.lr)"), QStringLiteral("sum(t.zje)")) +
                           QStringLiteral(" as lrl from (select max(g.gc_sn) as gc_sn, sum(a.gl_sl) as sl, "
                                          "sum(a.gl_zje) as zje, sum(a.gl_lr) as lr from jxc_goodslist a "
                                          "join jxc_goods g on a.g_sn=g.g_sn"));
        // Added while the inner where is still open, where g is in scope. As a prefix match it
        // takes in the sub-classes, which are still listed as rows of their own.
        b.startsWith(QStringLiteral("g.gc_sn"), f.classCode);
        // An inner join, so goods whose class code is not in jxc_goodsclass are left out of this
        // ranking. Equal margins are ordered by class code.
        b.add(QStringLiteral(" group by lower(g.gc_sn)) t join jxc_goodsclass c on t.gc_sn=c.gc_sn "
                             "group by lower(t.gc_sn) order by lrl desc, lower(max(t.gc_sn))"));
        break;
    }
    return b.query();
}

}  // namespace statistics
