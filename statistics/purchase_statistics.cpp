/*
 * Builds the descriptors and SQL for two groups of purchase statistics: the goods pages (detail,
 * per goods, per class, price comparison) and the purchasers' pages (documents, lines of one
 * document, ledger lines, sums per goods). Most statements grow in a SqlBuilder through small
 * helpers, in the order of the SQL itself: select and from, then conditions, then grouping and
 * order. The helpers share table aliases, so a condition on a joined table depends on the from
 * clause having joined it for the same filter. Descriptors are built once and returned by
 * reference, and their field names have to match the aliases of the matching query.
 */
#include "statistics/purchase_statistics.h"

#include "common/rights.h"
#include "statistics/descriptor_parts.h"

namespace statistics {

namespace {

using parts::col;
using parts::Footer;
using parts::kAmountFormat;
using parts::kQuantityFormat;
using parts::listColumn;
using parts::qty;

Column c(const char* field, const char16_t* caption, ColumnKind kind = ColumnKind::Text, Shown shown = Shown::Always,
         bool hidden = false)
{
    return col(field, caption, kind, shown, hidden);
}
// Prices and totals need the cost right, the tax columns the tax setting as well.
Column price(const char* field, const char16_t* caption)
{
    return c(field, caption, ColumnKind::Price, Shown::Cost);
}
Column total(const char* field, const char16_t* caption)
{
    return c(field, caption, ColumnKind::Amount, Shown::Cost);
}
Column taxAmount(const char* field, const char16_t* caption)
{
    return c(field, caption, ColumnKind::Amount, Shown::CostTax);
}

// ---- the kept layouts of the goods purchase statistics -----------------------------------

std::shared_ptr<const report::ListLayout> layout(const char16_t* title, const char16_t* period, const char* dataset,
                                                 std::vector<report::ListColumn> columns,
                                                 std::vector<report::ListCell> closing)
{
    // The header is the one period line: the caption passed in, followed by [date1]至[date2], with
    // the print date beside it.
    return parts::listLayout(QString::fromUtf16(title), dataset, {parts::periodLine(period)}, std::move(columns),
                             std::move(closing));
}

// The bare expression, for closing cells that span several columns and put their own label before
// the sum; parts::sumCell covers a single column only.
QString sum(const char* dataset, const char* field)
{
    return report::sumExpression(QLatin1String(dataset), QLatin1String(field));
}

// The widths add up to 190, like those of the two layouts below. The closing cells span 4, 4 and 5
// columns, which makes the 13 columns of the table; adding or removing a column means adjusting a
// span and the start of the cells after it.
std::shared_ptr<const report::ListLayout> detailLayout()
{
    return layout(u"商品采购统计", u"采购日期：", "Q_GList10",
                  {listColumn(u"单号", "gl_djh", 22), listColumn(u"日期", "gl_kdrq", 16), listColumn(u"供货商", "ghs_name", 20),
                   listColumn(u"商品编号", "g_sn", 14), listColumn(u"商品名称", "g_name", 22), listColumn(u"仓库", "ck_name", 12),
                   listColumn(u"单位", "dw_name", 8), listColumn(u"规格型号", "gg_name", 14),
                   listColumn(u"注册证号", "color_name", 14), listColumn(u"单价", "gl_dj", 12, kAmountFormat),
                   listColumn(u"数量", "gl_sl", 11, kQuantityFormat), listColumn(u"总金额", "gl_zje", 14, kAmountFormat),
                   listColumn(u"经办人", "u_name", 11)},
                  {{0, 4, QStringLiteral("记录数：[LINE#]")},
                   {4, 4, QStringLiteral("数量合计：") + sum("Q_GList10", "gl_sl"), kQuantityFormat},
                   {8, 5, QStringLiteral("金额合计：") + sum("Q_GList10", "gl_zje"), kAmountFormat}});
}

// Eight columns, covered by closing cells of 3, 3 and 2. The supplier comes first here, while the
// grid of the same page has it last.
std::shared_ptr<const report::ListLayout> perGoodsLayout()
{
    return layout(u"商品采购汇总表", u"统计日期：", "Q_GHZ",
                  {listColumn(u"供货商", "ghsname", 30), listColumn(u"商品编号", "g_sn", 20), listColumn(u"商品名称", "gname", 36),
                   listColumn(u"单位", "dwname", 12), listColumn(u"规格型号", "ggname", 26),
                   listColumn(u"注册证号", "colorname", 26), listColumn(u"数量", "sl", 18, kQuantityFormat),
                   listColumn(u"总金额", "zje", 22, kAmountFormat)},
                  {{0, 3, QStringLiteral("共[LINE#]条记录")},
                   {3, 3, QStringLiteral("总数量：") + sum("Q_GHZ", "sl"), kQuantityFormat},
                   {6, 2, QStringLiteral("总金额：") + sum("Q_GHZ", "zje"), kAmountFormat}});
}

// One closing cell per column. The printed row sums the quantity too, although the grid of this
// page does not.
std::shared_ptr<const report::ListLayout> perClassLayout()
{
    return layout(u"商品采购分类汇总表", u"统计日期：", "Q_GHZ2",
                  {listColumn(u"类别名称", "gcname", 90), listColumn(u"采购数量", "sl", 50, kQuantityFormat),
                   listColumn(u"总采购额", "zje", 50, kAmountFormat)},
                  {{0, 1, QStringLiteral("共[LINE#]条记录")},
                   {1, 1, QStringLiteral("总数量：") + sum("Q_GHZ2", "sl"), kQuantityFormat},
                   {2, 1, QStringLiteral("总金额：") + sum("Q_GHZ2", "zje"), kAmountFormat}});
}

// ---- statements --------------------------------------------------------------------------

const QString kPurchaseFlags = QStringLiteral("(a.gl_flag='cj' or a.gl_flag='ct')");

// The ledger, read in one pass, with what a page needs of the goods (b), each row finding its
// goods (as the sales statistics do). A goods with ledger rows cannot be deleted, so the goods
// are joined only for their class or their state: the lookup of every row costs more than
// the pass. The warehouse is joined for a bound operator only, whom it restricts; the supplier
// only for a typed supplier text, whose short code lives there.
enum class Goods { AsNeeded, Joined };
QString ledgerFrom(const PurchaseFilter& f, Goods goods = Goods::AsNeeded)
{
    // A class code forces the join even if the caller did not ask for it, because pageConditions
    // then filters on b.gc_sn.
    const bool withGoods = goods == Goods::Joined || !f.classCode.isEmpty();
    QString from = QStringLiteral(" from jxc_goodslist a");
    if (withGoods)
        from += QStringLiteral(" cross join jxc_goods b");
    if (!f.boundOperator.isEmpty())
        from += QStringLiteral(" join jxc_ckxx k on a.ck_sn=k.ck_sn");
    // The same choice as in keyAndDialog: a supplier number makes the text irrelevant, so s is
    // joined only where the text is searched. Being an inner join, it leaves out ledger rows whose
    // supplier row is missing.
    if (f.supplierNo.isEmpty() && !f.supplierText.trimmed().isEmpty())
        from += QStringLiteral(" join jxc_ghsxx s on a.ghs_sn=s.ghs_sn");
    // The text already ends inside a where clause, so callers add conditions and must not write a
    // where of their own. With the goods joined, the match on the code stands here; without it the
    // cross join would pair each ledger row with each goods.
    return from + (withGoods ? QStringLiteral(" where a.g_sn=b.g_sn") : QStringLiteral(" where 1=1"));
}

// Relies on jxc_ckxx being joined as k under the same test on the operator. ledgerFrom and
// purchaserLedger both do that, as does the union of purchaser documents, which adds this
// condition itself.
void boundWarehouses(SqlBuilder& b, const PurchaseFilter& f)
{
    if (!f.boundOperator.isEmpty())
        b.where(common::warehouseHasOperatorSql(u"k."), {f.boundOperator});
}

// Flags, warehouses, dates and class: what every page of the goods purchase statistics takes.
void pageConditions(SqlBuilder& b, const PurchaseFilter& f, const QString& flags)
{
    // The flags come in as one string, so a caller whose flags contain an or has to put
    // parentheses around them, as kPurchaseFlags does.
    b.where(flags);
    boundWarehouses(b, f);
    addPurchaseDates(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
    // The class is matched by the beginning of its code, so 01 takes in goods of class 0102 as
    // well. Alias b exists for a non-empty class code at the least, through ledgerFrom.
    b.startsWith(QStringLiteral("b.gc_sn"), f.classCode);
}

// Compares with the dialog's own wording. An empty or different text adds no condition, and
// receipts and returns both stay in.
void docKind(SqlBuilder& b, const QString& kind, const QString& receipt, const QString& ret)
{
    if (kind == u"进货单")
        b.where(receipt);
    else if (kind == u"退货单")
        b.where(ret);
}

// The key and the search dialog's choices of the detail, summary and comparison pages.
void keyAndDialog(SqlBuilder& b, const PurchaseFilter& f, bool withKind)
{
    // The key is looked for in the ledger's own columns, so it needs no join to the goods.
    b.anyContains({QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name"), QStringLiteral("a.gg_name")},
                  f.key);
    // The number is matched exactly and makes the typed text irrelevant. The other branch names
    // alias s, which ledgerFrom joins only for text that is not blank, so the statement holds only
    // as long as anyContains adds nothing for blank text.
    if (!f.supplierNo.isEmpty())
        b.equals(QStringLiteral("a.ghs_sn"), f.supplierNo);
    else
        b.anyContains({QStringLiteral("s.ghs_sn"), QStringLiteral("s.ghs_jm"), QStringLiteral("s.ghs_name")}, f.supplierText);
    // The handler is compared by the name stored in the ledger row, not by a code.
    b.equals(QStringLiteral("a.u_name"), f.handlerName);
    // The price comparison passes false: its flags already limit it to receipts, and a choice of
    // returns would contradict them and leave nothing.
    if (withKind)
        docKind(b, f.docKind, QStringLiteral("a.gl_flag='cj'"), QStringLiteral("a.gl_flag='ct'"));
    b.equals(QStringLiteral("a.ck_sn"), f.warehouseCode);
}

// Rows are grouped by code, so the other columns need an aggregate. max is taken for each column
// on its own: if the rows of one goods carry different names or units, the line may combine values
// from different rows. On the per goods page a goods bought from several suppliers shows just one
// of them.
const QString kGroupColumns = QStringLiteral(
    "max(a.g_name) as gname, max(a.dw_name) as dwname, max(a.gg_name) as ggname, max(a.color_name) as colorname, "
    "max(a.ghs_name) as ghsname");
// The per goods, per class and purchaser goods statements share these aliases; the per class one
// sums them a second time in its outer select.
const QString kGroupSums =
    QStringLiteral("sum(a.gl_sl) as sl, sum(a.gl_zje) as zje, sum(a.gl_je) as je, sum(a.gl_taxje) as taxje");

// The purchaser pages' ledger rows: staff, supplier, the dialog's handler, kind and warehouse.
void purchaserLedger(SqlBuilder& b, const PurchaseFilter& f)
{
    // Rows without a document number are left out; coalesce makes a null number count as an empty
    // one. The string ends with a complete condition, so the calls below can go on adding to it.
    b.add(QStringLiteral(" from jxc_goodslist a") +
          (f.boundOperator.isEmpty() ? QString() : QStringLiteral(" join jxc_ckxx k on a.ck_sn=k.ck_sn")) +
          QStringLiteral(" where ") + kPurchaseFlags + QStringLiteral(" and coalesce(a.gl_djh, '')<>''"));
    boundWarehouses(b, f);
    addPurchaseDates(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
    // Staff and handler both test a.u_name, and both apply: with two different names set, no row
    // matches. Of the supplier only the number counts here, and the key, the class and the typed
    // supplier text are not read.
    b.equals(QStringLiteral("a.u_name"), f.staffName);
    b.equals(QStringLiteral("a.ghs_sn"), f.supplierNo);
    b.equals(QStringLiteral("a.u_name"), f.handlerName);
    docKind(b, f.docKind, QStringLiteral("a.gl_flag='cj'"), QStringLiteral("a.gl_flag='ct'"));
    b.equals(QStringLiteral("a.ck_sn"), f.warehouseCode);
}

}  // namespace

// The descriptors are local statics, built on the first call for whichever page, so the reference
// stays valid until the program ends.
const Statistic& purchaseStatistic(PurchasePage page)
{
    // In the footer the label stands under gl_djh and the count under gl_kdrq. The tax rate is
    // tied to the cost right with the tax setting, like the amounts split by tax.
    static const Statistic kDetail = parts::statistic(
        "Q_GList10",
        {c("gl_djh", u"单号"), c("gl_kdrq", u"日期"), c("ghs_name", u"供货商"), c("g_sn", u"商品编号"),
         c("g_name", u"商品名称"), c("ck_name", u"仓库"), c("dw_name", u"单位"), price("gl_dj", u"单价"),
         qty("gl_sl", u"数量"), taxAmount("gl_je", u"金额"), c("gl_tax", u"税率", ColumnKind::Percent, Shown::CostTax),
         c("gl_taxdj", u"含税单价", ColumnKind::Price, Shown::CostTax), taxAmount("gl_taxje", u"税额"),
         total("gl_zje", u"总金额"), c("gg_name", u"规格型号"), c("color_name", u"注册证号"), c("u_name", u"经办人"),
         c("gl_bz", u"备注")},
        {"gl_kdrq", u"合计数：", "gl_djh"}, "", detailLayout());
    static const Statistic kPerGoods = parts::statistic(
        "Q_GHZ",
        {c("g_sn", u"商品编号"), c("gname", u"商品名称"), c("dwname", u"单位"), c("ggname", u"规格型号"),
         c("colorname", u"注册证号"), qty("sl", u"数量"), taxAmount("je", u"金额"), taxAmount("taxje", u"税额"),
         total("zje", u"总金额"), c("ghsname", u"供货商名称")},
        {"gname", u"品种合计：", "g_sn"}, "", perGoodsLayout());
    // The class grid sums amounts and tax only, so its quantity is not summed.
    static const Statistic kPerClass = parts::statistic(
        "Q_GHZ2",
        {c("gc_sn", u"类别编号", ColumnKind::Text, Shown::Always, true), c("gcname", u"类别名称"),
         c("sl", u"采购数量", ColumnKind::Balance), taxAmount("je", u"金额"), taxAmount("taxje", u"税额"),
         total("zje", u"总采购额")},
        {"", u""}, "", perClassLayout());
    // The query also delivers the supplier's code, which has no column here. No layout is passed,
    // so this page's descriptor keeps none.
    static const Statistic kComparison = parts::statistic(
        "Q_Cwbb5",
        {c("g_sn", u"商品编号"), c("gname", u"商品名称"), c("ghsname", u"供货商名称"), c("dwname", u"单位"),
         c("ggname", u"规格型号"), c("colorname", u"注册证号"), price("dj", u"单价")},
        {"g_sn", u"记录数："});
    switch (page) {
    case PurchasePage::Detail: return kDetail;
    case PurchasePage::PerGoods: return kPerGoods;
    case PurchasePage::PerClass: return kPerClass;
    case PurchasePage::PriceComparison: return kComparison;
    }
    // Reached only with a value outside the four cases; the detail then stands in.
    return kDetail;
}

// Each page takes its from clause first, then pageConditions, then keyAndDialog where it applies,
// and the grouping last. The helpers append text, so a call moved out of this order would put a
// condition after the group by.
Query purchaseQuery(PurchasePage page, const PurchaseFilter& f)
{
    SqlBuilder b;
    switch (page) {
    case PurchasePage::Detail:
        b.add(QStringLiteral("select a.id, a.gl_flag, a.gl_djh, a.gl_kdrq, a.ghs_sn, a.ghs_name, a.g_sn, a.g_name, a.ck_name, "
                             "a.dw_name, a.gl_dj, a.gl_sl, a.gl_je, a.gl_tax, a.gl_taxdj, a.gl_taxje, a.gl_zje, a.gg_name, "
                             "a.color_name, a.u_name, a.gl_bz") +
              ledgerFrom(f));
        pageConditions(b, f, kPurchaseFlags);
        keyAndDialog(b, f, true);
        // Newest first; the id settles the order of rows with the same date, so it stays the same
        // from one run to the next.
        b.add(QStringLiteral(" order by a.gl_kdrq desc, a.id desc"));
        break;
    case PurchasePage::PerGoods:
        // Grouped by lower(code), which no index delivers: the ledger is read in one pass and
        // sorted, where grouping by the code walks an index and looks every row up.
        b.add(QStringLiteral("select max(a.g_sn) as g_sn, ") + kGroupColumns + QStringLiteral(", ") + kGroupSums +
              ledgerFrom(f));
        pageConditions(b, f, kPurchaseFlags);
        keyAndDialog(b, f, true);
        // lower(max(code)) equals the group's key whichever spelling max picks, so the lines come
        // in order of the key.
        b.add(QStringLiteral(" group by lower(a.g_sn) order by lower(max(a.g_sn))"));
        break;
    case PurchasePage::PerClass: {
        // Summed per class of the goods first, the classes joined to the sums (as the sales
        // statistics do); neither the key nor the dialog narrows the classes.
        PurchaseFilter classes = f;
        // Cleared in a copy so that ledgerFrom does not join the suppliers, whose inner join would
        // drop rows. The key can stay, as only keyAndDialog reads it and this page does not call
        // it. The class code stays in force.
        classes.supplierNo.clear();
        classes.supplierText.clear();
        // The inner select gives one row per class code, so names are looked up for a few rows
        // instead of for the ledger. The join to jxc_goodsclass is an inner one: sums of a class
        // without a row there are left out.
        b.add(QStringLiteral("select max(t.gc_sn) as gc_sn, max(c.gc_name) as gcname, sum(t.sl) as sl, sum(t.zje) as zje, "
                             "sum(t.je) as je, sum(t.taxje) as taxje from (select max(b.gc_sn) as gc_sn, ") +
              kGroupSums + ledgerFrom(classes, Goods::Joined));
        pageConditions(b, classes, kPurchaseFlags);
        b.add(QStringLiteral(" group by lower(b.gc_sn)) t join jxc_goodsclass c on t.gc_sn=c.gc_sn "
                             "group by lower(t.gc_sn) order by lower(t.gc_sn)"));
        break;
    }
    case PurchasePage::PriceComparison:
        // The lowest price per goods and supplier: receipts at 12, 10.5 and 11 from one supplier
        // give one line with 10.5. The goods are joined explicitly because the flags below test
        // b.g_jy even when no class is chosen.
        b.add(QStringLiteral("select max(a.g_sn) as g_sn, max(a.ghs_sn) as ghs_sn, ") + kGroupColumns +
              QStringLiteral(", min(a.gl_dj) as dj") + ledgerFrom(f, Goods::Joined));
        // A null g_jy counts as 0, so goods without a value stay in the comparison.
        pageConditions(b, f, QStringLiteral("a.gl_flag='cj' and coalesce(b.g_jy, 0)=0 and a.g_sn<>'00000000'"));
        keyAndDialog(b, f, false);
        // Within a goods the suppliers are ordered by that lowest price, the cheapest first.
        b.add(QStringLiteral(" group by lower(a.g_sn), lower(a.ghs_sn) order by lower(max(a.g_sn)), dj, lower(max(a.ghs_sn))"));
        break;
    }
    return b.query();
}

// The count stands under u_name with its label under rq. From the template name parts::statistic
// also derives a second name by cutting the last four characters, so ywycgdjb.fr3 gives ywycgdjb;
// a name passed here needs a four-character ending.
const Statistic& purchaserDocuments()
{
    static const Statistic s = parts::statistic(
        "Q_Ywytj",
        {c("rq", u"开单日期"), c("u_name", u"业务员"), c("zflx", u"业务类型"), c("djh", u"单据号"),
         c("yfje", u"应付金额", ColumnKind::Amount), c("sfje", u"实付金额", ColumnKind::Amount), c("ck_name", u"仓库名称"),
         c("ghs_name", u"供货商"), c("a_name", u"操作员"), c("dnote", u"备注")},
        {"u_name", u"记录数：", "rq"}, "ywycgdjb.fr3");
    return s;
}

// Reads the document headers instead of the ledger: one select for receipts and one for returns,
// joined by union all. The supplier, handler and warehouse are left joined, so a header whose
// counterpart is missing is still listed unless a condition on that table is set.
Query purchaserDocumentsQuery(const PurchaseFilter& f)
{
    struct Side {
        const char* header;
        const char* number;
        const char* date;
        const char* prefix;   // "j" or "th": the header's amount and note columns
        const char16_t* kind;
        // Compared with the filter's docKind, while kind is the text shown in the list. The filter
        // must be empty or hold one of these two texts, because the outer select needs at least
        // one side inside it.
        const char16_t* docKind;
    };
    static const Side sides[] = {
        {"jxc_jhd", "j_sn", "j_jhrq", "j", u"采购进货", u"进货单"},
        {"jxc_thd", "gl_djh", "th_thrq", "th", u"采购退货", u"退货单"},
    };
    SqlBuilder b;
    for (const Side& s : sides) {
        if (!f.docKind.isEmpty() && f.docKind != QString::fromUtf16(s.docKind))
            continue;
        if (!b.query().sql.isEmpty())
            b.add(QStringLiteral(" union all "));
        const QString p = QLatin1String(s.prefix);
        const QString date = QStringLiteral("h.") + QLatin1String(s.date);
        // The prefix fills %3 in several places: a receipt reads h.j_yfje and h.j_status, a return
        // h.th_yfje and h.th_status. The shown kind is a parameter, and its placeholder comes
        // before those of the conditions, so its value must be added first.
        b.add(QStringLiteral("select h.%1 as djh, %2 as rq, h.%3_yfje as yfje, h.%3_sfje as sfje, cast(? as varchar(16)) as zflx, "
                             "h.%3_note as dnote, h.ghs_sn, h.ck_sn, h.u_sn, h.a_name, s.ghs_name, s.ghs_jm, u.u_name, "
                             "k.ck_name from %4 h left join jxc_ghsxx s on h.ghs_sn=s.ghs_sn left join jxc_user u on "
                             "h.u_sn=u.u_sn left join jxc_ckxx k on h.ck_sn=k.ck_sn where h.%3_status=1")
                  .arg(QLatin1String(s.number), date, p, QLatin1String(s.header)),
              {QString::fromUtf16(s.kind)});
        if (!f.boundOperator.isEmpty())
            b.where(common::warehouseHasOperatorSql(u"k."), {f.boundOperator});
        addPurchaseDates(b, date, f.from, f.to);
        // As in purchaserLedger, staff and handler test the same name, here taken from the joined
        // user instead of the ledger.
        b.equals(QStringLiteral("u.u_name"), f.staffName);
        b.equals(QStringLiteral("h.ghs_sn"), f.supplierNo);
        b.equals(QStringLiteral("u.u_name"), f.handlerName);
        b.equals(QStringLiteral("h.ck_sn"), f.warehouseCode);
    }
    // The outer select orders both sides together by their common aliases and adds no placeholder,
    // so the collected values keep their places.
    Query q = b.query();
    q.sql = QStringLiteral("select * from (") + q.sql + QStringLiteral(") t order by rq desc, djh desc");
    return q;
}

// One descriptor for lines of receipts and returns, which works because the query strips the
// table's prefix from the names.
const Statistic& purchaserDocumentLines()
{
    static const Statistic s = parts::statistic(
        "Q_Ywytj1",
        {c("g_sn", u"商品编号"), c("g_name", u"商品名称"), c("dw_name", u"单位"), price("dj", u"单价"), qty("sl", u"数量"),
         taxAmount("je", u"金额"), c("tax", u"税率", ColumnKind::Percent, Shown::CostTax),
         c("taxdj", u"含税单价", ColumnKind::Price, Shown::CostTax), taxAmount("taxje", u"税额"), total("zje", u"总金额"),
         c("gg_name", u"规格型号")},
        {"g_sn", u"记录数："});
    return s;
}

Query purchaserDocumentLinesQuery(const QString& number)
{
    // A receipt's lines are jxc_jhsp's by j_sn, a return's jxc_thsp's by gl_djh.
    const bool ret = number.startsWith(u"CT", Qt::CaseInsensitive);
    // A number that does not start with CT, in either case, is read as a receipt. The prefix goes
    // into the column names: jh gives a.jh_sl from jxc_jhsp, th gives a.th_sl from jxc_thsp, both
    // delivered as sl.
    const QString p = ret ? QStringLiteral("th") : QStringLiteral("jh");
    return {QStringLiteral("select a.g_sn, g.g_name, g.dw_name, g.gg_name, a.%1_sl as sl, a.%1_dj as dj, a.%1_zje as zje, "
                           "a.%1_tax as tax, a.%1_je as je, a.%1_taxdj as taxdj, a.%1_taxje as taxje from %2 a "
                           "join jxc_goods g on a.g_sn=g.g_sn where a.%3=? order by a.id")
                .arg(p, ret ? QStringLiteral("jxc_thsp") : QStringLiteral("jxc_jhsp"),
                     ret ? QStringLiteral("gl_djh") : QStringLiteral("j_sn")),
            {number}};
}

const Statistic& purchaserLines()
{
    static const Statistic s = parts::statistic(
        "Q_Ywytj2",
        {c("gl_djh", u"单号"), c("gl_kdrq", u"开单日期"), c("ghs_name", u"供货商名称"), c("g_sn", u"商品编号"),
         c("g_name", u"商品名称"), c("ck_name", u"仓库名称"), c("dw_name", u"单位"), price("gl_dj", u"单价"),
         qty("gl_sl", u"数量"), taxAmount("gl_je", u"金额"), c("gl_tax", u"税率", ColumnKind::Percent, Shown::CostTax),
         c("gl_taxdj", u"含税单价", ColumnKind::Price, Shown::CostTax), taxAmount("gl_taxje", u"税额"),
         total("gl_zje", u"总金额"), c("gg_name", u"规格型号"), c("color_name", u"注册证号"), c("u_name", u"经办人")},
        {"gl_djh", u"记录数:"}, "ywycgmxb.fr3");
    return s;
}

// Nearly the same columns as the detail page, but with purchaserLedger's conditions and the oldest
// row first.
Query purchaserLinesQuery(const PurchaseFilter& f)
{
    SqlBuilder b;
    b.add(QStringLiteral("select a.id, a.gl_flag, a.gl_djh, a.gl_kdrq, a.g_sn, a.g_name, a.ck_name, a.ck_sn, a.dw_name, "
                         "a.gg_name, a.color_name, a.u_name, a.gl_sl, a.gl_dj, a.gl_zje, a.gl_tax, a.gl_taxdj, a.gl_je, "
                         "a.gl_taxje, a.ghs_name"));
    purchaserLedger(b, f);
    b.add(QStringLiteral(" order by a.gl_kdrq, a.id"));
    return b.query();
}

// Carries the same dataset name as the per goods page but is a descriptor of its own, with the
// purchaser as an extra column and a template instead of a layout.
const Statistic& purchaserGoods()
{
    static const Statistic s = parts::statistic(
        "Q_GHZ",
        {c("g_sn", u"商品编号"), c("gname", u"商品名称"), c("dwname", u"单位"), c("ggname", u"规格型号"),
         c("colorname", u"注册证号"), qty("sl", u"数量"), taxAmount("je", u"金额"), taxAmount("taxje", u"税额"),
         total("zje", u"总金额"), c("u_name", u"业务员"), c("ghsname", u"供货商名称")},
        {"gname", u"品种合计：", "g_sn"}, "ywycghzb.fr3");
    return s;
}

Query purchaserGoodsQuery(const PurchaseFilter& f)
{
    SqlBuilder b;
    // Grouped by goods and purchaser: a goods bought by two people gives two lines, each with its
    // own sums. max(a.u_name) only picks a spelling, since the names in a group differ at most in
    // case.
    b.add(QStringLiteral("select max(a.g_sn) as g_sn, max(a.u_name) as u_name, ") + kGroupColumns + QStringLiteral(", ") +
          kGroupSums);
    purchaserLedger(b, f);
    b.add(QStringLiteral(" group by lower(a.g_sn), lower(a.u_name) order by lower(max(a.g_sn)), lower(max(a.u_name))"));
    return b.query();
}

}  // namespace statistics
