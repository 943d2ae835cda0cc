/*
 * Chooses the SQL that reads a document's lines for printing and writes the operator-log row of
 * the print. A prefix finds its row in kQueries; settings then decide between the plain select, a
 * merged sale, and a select joined to scratch rows that fill up whole pages. The caller gets text
 * and bound values and runs them itself, so the scratch rows must stay in place until it has done
 * so.
 */
#include "common/printing/print_lines.h"

#include "common/operator_log.h"
#include "common/run_state.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"

#include <algorithm>

namespace common {
namespace {

// Setting follows the operator's line-order setting; the other two are fixed by the kind of
// document.
enum class Order { Setting, ById, ByIdDescending };

// The product columns most line queries add, of the goods row b and its class g.
#define GOODS_DETAIL " b.g_name, b.gg_name, b.color_name, b.gg_jm, b.color_jm, b.g_bzq, b.g_sccs, b.g_yjlx, b.g_bz," \
                     " b.g_zczh1, b.g_zczh2, b.g_zczh3, b.g_zczh4, g.gc_name"
// Relies on the line table having the alias a; CLASS_JOIN in turn needs the b introduced here, so
// it has to come after this one.
#define GOODS_JOIN " left join jxc_goods b on b.g_sn = a.g_sn"
#define CLASS_JOIN " left join jxc_goodsclass g on g.gc_sn = b.gc_sn"

// Every join is a left join: a line prints even when its product, the product's supplier or
// class, or its warehouse has been deleted since.
struct LineQuery {
    // Compared exactly, case included: "khjh" is lower case while the two-letter prefixes are
    // upper case.
    const char16_t* prefix;
    const char16_t* lineTable;    // for the page filling
    const char16_t* numberColumn;
    // The text is also used as a subquery when pages are filled, which is why the order clause is
    // kept apart. A second placeholder would break the parameter lists in getPrintLinesSql. A
    // query ordered by the setting needs the aliases a and b, and one that can be page-filled must
    // also return the line's id.
    const char16_t* select;       // one bound value: the document number; no order clause
    Order order;
};

// A new kind of document needs a row here to print lines and one in kLogTexts to have a log text.
// Page filling reads the line table and number column given here, so they must match the table and
// the condition in the select.
const LineQuery kQueries[] = {
    {u"XS", u"jxc_lsxssp", u"gl_djh",
     u"select a.*, coalesce(b.g_name, '') || coalesce(a.g_tmbz, '') || coalesce(a.t_zp, '') as g_name,"
     " b.gg_name, b.color_name, a.ls_taxdj * a.ls_dzl as sj, b.g_bzq, b.g_sccs, b.g_yjlx, b.g_bz, b.gg_jm,"
     " b.color_jm, c.ghs_xkzh, c.ghs_zczh, b.g_zczh1, b.g_zczh2, b.g_zczh3, b.g_zczh4, g.gc_name"
     " from jxc_lsxssp a" GOODS_JOIN " left join jxc_ghsxx c on c.ghs_sn = b.ghs_sn" CLASS_JOIN
     " where a.gl_djh = ? and a.ls_dzl > 0",
     Order::Setting},
    {u"XT", u"jxc_xsthsp", u"gl_djh",
     u"select a.*," GOODS_DETAIL " from jxc_xsthsp a" GOODS_JOIN CLASS_JOIN " where a.gl_djh = ?", Order::ById},
    {u"CJ", u"jxc_jhsp", u"j_sn",
     u"select a.*," GOODS_DETAIL " from jxc_jhsp a" GOODS_JOIN CLASS_JOIN
     " where a.j_sn = ? and coalesce(a.g_sn, '') <> ''",
     Order::Setting},
    {u"CT", u"jxc_thsp", u"gl_djh",
     u"select a.*," GOODS_DETAIL " from jxc_thsp a" GOODS_JOIN CLASS_JOIN " where a.gl_djh = ?", Order::ById},
    {u"CD", u"jxc_cgsp", u"gl_djh",
     u"select a.*, b.g_name, b.gg_name, b.color_name, b.g_bz, b.g_sccs from jxc_cgsp a" GOODS_JOIN
     " where a.gl_djh = ? and coalesce(a.g_sn, '') <> ''",
     Order::Setting},
    {u"XD", u"jxc_xssp", u"gl_djh",
     u"select a.*, b.g_name, b.gg_name, b.color_name, a.ls_taxdj * a.ls_dzl as sj, b.g_bz, b.g_sccs, b.g_bzq,"
     " b.g_yjlx, b.gg_jm, b.color_jm, b.g_zczh1, b.g_zczh2, b.g_zczh3, b.g_zczh4"
     " from jxc_xssp a" GOODS_JOIN " where a.gl_djh = ? and a.ls_dzl > 0",
     Order::Setting},
    {u"DB", u"jxc_dbsp", u"gl_djh",
     u"select a.*, b.g_name, b.gg_name, b.color_name, b.gg_jm, b.color_jm, b.g_bzq, b.g_sccs,"
     " b.g_zczh1, b.g_zczh2, b.g_zczh3, b.g_zczh4 from jxc_dbsp a" GOODS_JOIN " where a.gl_djh = ?",
     Order::ById},
    {u"BS", u"jxc_bssp", u"gl_djh",
     u"select a.bs_sl as sl, a.bs_dj as dj, a.bs_zje as zje, a.bs_note as dnote, a.gl_djh, a.g_sn, a.t_ph,"
     " a.t_yxq, b.g_name, b.dw_name, b.gg_name, b.color_name, b.gg_jm, b.color_jm, b.g_bzq, b.g_sccs"
     " from jxc_bssp a" GOODS_JOIN " where a.gl_djh = ?",
     Order::ById},
    {u"BY", u"jxc_bysp", u"gl_djh",
     u"select a.by_sl as sl, a.by_dj as dj, a.by_zje as zje, a.by_note as dnote, a.gl_djh, a.g_sn, a.t_ph,"
     " a.t_yxq, b.g_name, b.dw_name, b.gg_name, b.color_name, b.gg_jm, b.color_jm, b.g_bzq, b.g_sccs"
     " from jxc_bysp a" GOODS_JOIN " where a.gl_djh = ?",
     Order::ById},
    {u"CF", u"jxc_cfsp", u"gl_djh",
     u"select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, b.gg_jm, b.color_jm, c.ck_name, b.g_bzq,"
     " b.g_sccs from jxc_cfsp a" GOODS_JOIN " left join jxc_ckxx c on c.ck_sn = a.ck_sn where a.gl_djh = ?",
     Order::ById},
    {u"KB", u"jxc_kbsp", u"gl_djh",
     u"select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, b.gg_jm, b.color_jm, c.ck_name, b.g_bzq,"
     " b.g_sccs from jxc_kbsp a" GOODS_JOIN " left join jxc_ckxx c on c.ck_sn = a.ck_sn where a.gl_djh = ?",
     Order::ById},
    {u"PD", u"jxc_kcpdsp", u"gl_djh",
     u"select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, b.gg_jm, b.color_jm,"
     " a.pd_sl - a.kc_sl as cysl, b.g_sptm from jxc_kcpdsp a" GOODS_JOIN " where a.gl_djh = ?",
     Order::ByIdDescending},
    {u"CK", u"jxc_cksp", u"gl_djh",
     u"select a.*, b.g_name, b.gg_name, b.color_name, b.g_bz, b.g_sccs, b.g_yjlx, b.gg_jm, b.color_jm,"
     " b.g_zczh1, b.g_zczh2, b.g_zczh3, b.g_zczh4 from jxc_cksp a" GOODS_JOIN
     " where a.gl_djh = ? and coalesce(a.g_sn, '') <> ''",
     Order::ById},
    {u"khjh", u"jxc_khjhsp", u"gl_djh",
     u"select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name from jxc_khjhsp a" GOODS_JOIN
     " where a.gl_djh = ?",
     Order::ById},
};

// A sale with its batches merged: one line per product with the quantities and amounts summed.
constexpr char16_t kMergedSale[] =
    u"select distinct a.g_sn, b.g_name, a.dw_name, b.gg_name, b.color_name, a.ls_taxdj * a.ls_dzl as sj,"
    " b.g_sptm, b.g_bzq, b.g_sccs, b.g_bz, b.g_yjlx, a.ls_sl, a.ls_je, a.ls_zje, a.ls_taxje, a.ls_dzl, a.ls_dj,"
    " a.ls_taxdj, a.ls_tax, a.a_name, a.gl_djh, b.g_zczh1, b.g_zczh2, b.g_zczh3, b.g_zczh4, g.gc_name"
    " from (select g_sn, sum(ls_sl) as ls_sl, sum(ls_je) as ls_je, sum(ls_zje) as ls_zje,"
    " sum(ls_taxje) as ls_taxje, max(ls_dzl) as ls_dzl, max(ls_dj) as ls_dj, max(ls_taxdj) as ls_taxdj,"
    " max(ls_tax) as ls_tax, max(a_name) as a_name, max(gl_djh) as gl_djh, max(dw_name) as dw_name"
    " from jxc_lsxssp where gl_djh = ? and ls_dzl > 0 group by g_sn) a" GOODS_JOIN CLASS_JOIN
    " order by a.g_sn";

struct LogText {
    const char16_t* prefix;
    const char16_t* text;
};
// This table is wider than kQueries: "XH" or "JG", for example, has a log text but no line query,
// so its print is logged while the SQL stays empty.
const LogText kLogTexts[] = {
    {u"CJ", u"打印采购进货单"}, {u"CT", u"打印采购退货单"}, {u"XS", u"打印商品销售单"},
    {u"XT", u"打印顾客退货单"}, {u"XH", u"打印商品换货单"}, {u"CD", u"打印采购订单"},
    {u"XD", u"打印销售订单"},   {u"DB", u"打印库存调拨单"}, {u"PD", u"打印库存盘点单"},
    {u"CF", u"打印商品拆分单"}, {u"KB", u"打印商品捆绑单"}, {u"BS", u"打印商品报损单"},
    {u"BY", u"打印商品报溢单"}, {u"khjh", u"打印客户借货单"}, {u"JG", u"打印产品加工单"},
    {u"SC", u"打印生产入库单"}, {u"ST", u"打印生产退回单"}, {u"LY", u"打印部门领用单"},
    {u"LT", u"打印部门退回单"}, {u"WF", u"打印外发加工单"}, {u"WS", u"打印外发收货单"},
    {u"WT", u"打印外发调整单"}, {u"CK", u"打印商品出库单"},
};

// The result points into the static table, so nobody has to free it; nullptr means the prefix has
// no line query.
const LineQuery* findQuery(const QString& prefix)
{
    for (const LineQuery& q : kQueries)
        if (prefix == QStringView(q.prefix))
            return &q;
    return nullptr;
}

// The order clause of the line-order setting, by the tables that hold the entry order, the
// product code and the product name; "" for a value outside 0 to 2.
QString settingOrder(int setting, const char* entry, const char* code, const char* name)
{
    // The table aliases are parameters because the plain select sorts by a and b, while the
    // page-filled one sorts by the scratch rows x and the subquery y. Each clause begins with a
    // space, so it can be appended directly.
    switch (setting) {
    case 0: return QStringLiteral(" order by %1.id").arg(QLatin1String(entry));
    case 1: return QStringLiteral(" order by %1.g_sn").arg(QLatin1String(code));
    case 2: return QStringLiteral(" order by %1.g_name").arg(QLatin1String(name));
    default: return {};
    }
}

QString fixedOrder(Order order)
{
    switch (order) {
    case Order::ById: return QStringLiteral(" order by a.id");
    case Order::ByIdDescending: return QStringLiteral(" order by a.id desc");
    // Setting has no fixed order; getPrintLinesSql sends it to settingOrder instead.
    case Order::Setting: break;
    }
    return {};
}

// The operator's scratch rows: one per stored line, then blank ones up to a whole page.
void fillPages(db::TF_DataModule& dm, const RunState& state, const LineQuery& q, const QString& docNo, int rows)
{
    // Clearing, copying and filling up form one transaction, so the operator's rows are replaced
    // as a whole. Rows are told apart by operator name, which keeps two operators who print at the
    // same time from mixing their lines. The number of rows must be above 0, since it divides the
    // count below.
    db::Transaction tx(dm.ADOConn);
    db::schema::clearOperatorTempRows(dm, state.curOperatorName);
    // Table and column names cannot be bound as values, so they go into the text through
    // db::identifier; both come from kQueries. The rid keeps the id of the stored line for the
    // later join, and the copy runs in entry order.
    dm.execSql(QStringLiteral("insert into jxc_tempspxf (rid, a_name) select id, ? from %1 where %2 = ? order by id")
                   .arg(db::identifier(QString::fromUtf16(q.lineTable)), db::identifier(QString::fromUtf16(q.numberColumn))),
               {state.curOperatorName, docNo});
    const int count = dm.getSqlValue(QStringLiteral("select count(*) from jxc_tempspxf where a_name = ?"),
                                     {state.curOperatorName}).toInt();
    // With 8 rows a page, 10 lines leave 10 % 8 = 2 on the last page and need 6 blanks, making 16.
    // With 16 lines the remainder is 0 and the result is 8, a whole page, so nothing is added. A
    // document without lines also gets no blanks.
    const int blanks = rows - count % rows;
    if (blanks != rows)
        for (int i = 0; i < blanks; ++i)
            dm.execSql(QStringLiteral("insert into jxc_tempspxf (rid, a_name) values (0, ?)"), {state.curOperatorName});
    tx.commit();
}

}  // namespace

QString printLogText(const QString& prefix)
{
    for (const LogText& t : kLogTexts)
        if (prefix == QStringView(t.prefix))
            return QString::fromUtf16(t.text);
    return {};
}

// Only sales and purchases have this setting; 0 means pages are not filled, and a negative setting
// counts as 0. getPrintLinesSql and printLoaded both ask here, so the blanks and the rows per page
// agree.
int fixedPrintRows(const RunState& state, const QString& prefix)
{
    if (prefix == u"XS")
        return std::max(0, state.saleFixedPrintRows);
    if (prefix == u"CJ")
        return std::max(0, state.purchaseFixedPrintRows);
    return 0;
}

PrintLinesQuery getPrintLinesSql(db::TF_DataModule& dm, const RunState& state, const QString& docNo,
                                 const QString& prefix)
{
    PrintLinesQuery out;
    if (const LineQuery* q = findQuery(prefix)) {
        const QString select = QString::fromUtf16(q->select);
        const int rows = fixedPrintRows(state, prefix);
        // Filling comes before merging: a sale with fixed rows prints its batches line by line
        // even when merging is switched on.
        if (rows > 0) {
            fillPages(dm, state, *q, docNo, rows);
            // The scratch rows are on the left of the join, so a blank row with rid 0 still comes
            // out, with empty columns. Sorting by x.id under setting 0 keeps the order in which
            // fillPages added the rows.
            out.sql = QStringLiteral("select y.* from jxc_tempspxf x left join (") + select +
                      QStringLiteral(") y on x.rid = y.id where x.a_name = ?") +
                      settingOrder(state.printLineOrder, "x", "y", "y");
            // The order follows the placeholders in the text: the one for the number is inside the
            // subquery, ahead of the operator's.
            out.params = {docNo, state.curOperatorName};
        } else if (prefix == u"XS" && state.mergeBatchesOnPrint) {
            // Two batches of one product with quantities 3 and 2 become one line of 5; price, tax
            // rate and unit ratio are taken as the highest of the group. The text brings its own
            // order by product code, so the line-order setting has no effect.
            out.sql = QString::fromUtf16(kMergedSale);
            out.params = {docNo};
        } else {
            out.sql = select + (q->order == Order::Setting
                                    ? settingOrder(state.printLineOrder, "a", "a", "b")
                                    : fixedOrder(q->order));
            out.params = {docNo};
        }
    }
    // Runs for every prefix, also when no query was found; a prefix missing from kLogTexts is
    // logged with an empty note.
    writeLog(dm, state, printLogText(prefix));
    return out;
}

}  // namespace common
