/*
 * Reports stock movements from the ledger jxc_goodslist in three views: a line by line detail, the
 * opening entries, and a summary per goods. The first two are returned as queries and share one
 * column layout, and the detail sorts ledger rows into in and out columns by the table of flow
 * kinds. The summary is built in the database instead: several inserts each add partial rows to
 * jxc_jxchz under the operator's name, the opening and closing balances are added through the
 * scratch table jxc_tempspxf, and a final select sums the parts. All of them narrow their rows
 * with the same filter helper.
 */
#include "statistics/stock_flow.h"

#include "common/rights.h"
#include "db/data_module.h"

namespace statistics {

namespace {

// The defaults describe a visible text column, so the lists below spell out only what differs.
Column c(const char* field, const char16_t* caption, ColumnKind kind = ColumnKind::Text, Shown shown = Shown::Always,
         bool hidden = false)
{
    return {QLatin1String(field), QString::fromUtf16(caption), kind, shown, hidden};
}

Band band(const char16_t* caption, std::initializer_list<const char*> fields)
{
    Band b{QString::fromUtf16(caption), {}};
    for (const char* f : fields)
        b.fields << QLatin1String(f);
    return b;
}

// Rows of one flag, or of one flag with the sign of the quantity.
#define FLAG(f) "a.gl_flag='" f "'"
// The outer brackets let the pair stand as one term in an or. SIGNED("db", ">") gives
// (a.gl_flag='db' and a.gl_sl>0); the arguments must be string literals, because the parts are
// joined at compile time.
#define SIGNED(f, s) "(a.gl_flag='" f "' and a.gl_sl" s "0)"

// The key, class, warehouse and binding filters; `keyOn` is the alias the key looks in.
void flowFilters(SqlBuilder& b, const StockFlowFilter& f, const QString& keyOn, bool classToo)
{
    // With keyOn "g" the query must have joined jxc_goods as g; with "a" the ledger's own copies
    // of these columns are searched. The ledger must be present as a whenever a warehouse or
    // binding is set, and jxc_goods as g whenever classToo is true.
    const QStringList fields = {keyOn + QStringLiteral(".g_sn"), keyOn + QStringLiteral(".g_jm"),
                                keyOn + QStringLiteral(".g_name"), keyOn + QStringLiteral(".gg_name")};
    // An exact key must equal one of the four columns, so it is bound four times. The brackets
    // keep the or from escaping the other conditions. A blank key takes the other branch even when
    // an exact match is asked for.
    if (f.exactKey && !f.key.trimmed().isEmpty()) {
        const QString key = f.key.trimmed();
        b.where(QStringLiteral("(") + fields.join(QStringLiteral("=? or ")) + QStringLiteral("=?)"), {key, key, key, key});
    } else {
        b.anyContains(fields, f.key);
    }
    if (classToo)
        b.startsWith(QStringLiteral("g.gc_sn"), f.classCode);
    b.equals(QStringLiteral("a.ck_sn"), f.warehouseCode);
    // The binding narrows the case where no warehouse is chosen; a chosen warehouse is the
    // narrower limit and takes its place.
    if (f.warehouseCode.isEmpty() && !f.boundOperator.isEmpty())
        b.where(QStringLiteral("a.ck_sn in (select ck_sn from jxc_ckxx where ") + common::warehouseHasOperatorSql() + u')',
                {f.boundOperator});
}

QString text(const char* s)
{
    return QLatin1String(s);
}

}  // namespace

// Each entry pairs a condition on a ledger row with its label, its direction and the expressions
// for price, quantity and amount; the last three, where given, replace them in the cost view. The
// ledger's signs differ by flag: ct and bs are negated to show a positive quantity, while ly, jh
// and dh are taken as they stand. A sale line with a negative quantity counts as a customer
// return, and pd keeps its sign, so a count that lowered stock shows as a negative receipt.
const std::vector<FlowKind>& flowKinds()
{
    static const std::vector<FlowKind> kinds = {
        {"(" FLAG("qc") " and a.gl_sl<>0)", u"期初数", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {FLAG("cj"), u"采购入库单", true, "a.gl_dj", "a.gl_sl", "a.gl_je"},
        {FLAG("ct"), u"采购退货单", false, "a.gl_dj", "-a.gl_sl", "-a.gl_je"},
        {"(" FLAG("xs") " and a.gl_sl>=0)", u"商品销售单", false, "a.gl_dj", "a.gl_sl", "a.gl_je", "a.gl_cbj", "a.gl_sl",
         "a.gl_zcb"},
        {"(" FLAG("xt") " or " SIGNED("xs", "<") ")", u"顾客退货单", true, "a.gl_dj", "-a.gl_sl", "-a.gl_je", "a.gl_cbj",
         "-a.gl_sl", "abs(a.gl_zcb)"},
        {FLAG("pd"), u"库存盘点单", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {SIGNED("db", ">"), u"库存调拨入库", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {SIGNED("db", "<"), u"库存调拨出库", false, "a.gl_dj", "-a.gl_sl", "-a.gl_zje"},
        {FLAG("bs"), u"商品报损", false, "a.gl_dj", "-a.gl_sl", "-a.gl_zje"},
        {FLAG("by"), u"商品报溢", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {SIGNED("cf", "<"), u"被拆分出库", false, "a.gl_dj", "-a.gl_sl", "-a.gl_zje"},
        {SIGNED("cf", ">"), u"拆分入库", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {SIGNED("kb", "<"), u"被捆绑出库", false, "a.gl_dj", "-a.gl_sl", "-a.gl_zje"},
        {SIGNED("kb", ">"), u"捆绑入库", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {FLAG("dh"), u"积分换赠品", false, "a.gl_dj", "a.gl_sl", "a.gl_je"},
        {FLAG("sc"), u"生产入库单", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {FLAG("st"), u"次品返工单", false, "a.gl_dj", "-a.gl_sl", "-a.gl_zje"},
        {FLAG("ly"), u"部门领用单", false, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {FLAG("lt"), u"部门退回单", true, "a.gl_dj", "-a.gl_sl", "-a.gl_zje"},
        {FLAG("jg"), u"加工入库", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {FLAG("pl"), u"配料出库", false, "a.gl_dj", "-a.gl_sl", "-a.gl_zje"},
        {FLAG("ws"), u"外发加工收货", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {FLAG("wp"), u"外发配料消耗", false, "a.gl_dj", "-a.gl_sl", "-a.gl_zje"},
        {FLAG("wt"), u"外发配料调整", false, "a.gl_dj", "-a.gl_sl", "-a.gl_zje"},
        {FLAG("jh"), u"客户借货", false, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
        {FLAG("hh"), u"客户还货", true, "a.gl_dj", "a.gl_sl", "a.gl_zje"},
    };
    return kinds;
}

// The layout fits both the detail query and the opening stock query, which return the same column
// names. Several columns share a caption such as 数量, so the bands are what tells previous, in, out
// and remaining stock apart; a new column needs its field in a band too.
const Statistic& stockFlowDetail()
{
    static const Statistic s{
        QStringLiteral("Q_Jxcmx"),
        {c("gl_djh", u"单据号"), c("gl_kdrq", u"开单日期"), c("ghs_name", u"相关单位"), c("g_sn", u"商品编号"),
         c("g_name", u"商品名称"), c("gc_name", u"商品类别"), c("dw_name", u"单位"), c("gg_name", u"规格型号"),
         c("color_name", u"注册证号", ColumnKind::Text, Shown::Always, true), c("dnote", u"单据类型"), c("ck_name", u"仓库"),
         c("id", u"id", ColumnKind::Text, Shown::Always, true), c("gl_flag", u"gl_flag", ColumnKind::Text, Shown::Always, true),
         c("gl_sqsl", u"数量", ColumnKind::Balance), c("gl_sqje", u"金额", ColumnKind::Price, Shown::Cost),
         c("rksl", u"数量", ColumnKind::Quantity), c("rkdj", u"单价", ColumnKind::Price, Shown::Cost),
         c("rkje", u"金额", ColumnKind::Amount, Shown::Cost), c("cksl", u"数量", ColumnKind::Quantity),
         c("ckdj", u"单价", ColumnKind::Price, Shown::Sale), c("ckje", u"金额", ColumnKind::Amount, Shown::Sale),
         c("gl_kc", u"数量", ColumnKind::Balance), c("gl_pjjj", u"单价", ColumnKind::Price, Shown::Cost),
         c("gl_kczje", u"金额", ColumnKind::Price, Shown::Cost), c("gl_chkrq", u"审核日期"), c("a_name", u"操作员"),
         c("gl_checker", u"审核人"), c("gl_note", u"备注")},
        QStringLiteral("gl_djh"),
        QStringLiteral("记录数："),
        QString(),
        QString(),
        {band(u"商品信息", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name", "color_name",
                            "dnote", "ck_name", "id", "gl_flag"}),
         band(u"上期", {"gl_sqsl", "gl_sqje"}), band(u"入库", {"rksl", "rkdj", "rkje"}),
         band(u"出库", {"cksl", "ckdj", "ckje"}), band(u"结存", {"gl_kc", "gl_pjjj", "gl_kczje"}),
         band(u"其他信息", {"gl_chkrq", "a_name", "gl_checker", "gl_note"})}};
    return s;
}

namespace {

// Ends in a comma so that the caller can go on with the computed columns.
const QString kDetailColumns = QStringLiteral(
    "select g.g_name, g.dw_name, g.gg_name, g.color_name, a.id, a.gl_flag, a.gl_djh, a.gl_kdrq, a.g_sn, c.gc_name, "
    "a.gl_kc, a.gl_pjjj, a.gl_kczje, a.gl_checker, a.gl_chkrq, a.gl_sqsl, a.gl_sqje, a.a_name, a.ghs_name, "
    "k.ck_name, a.gl_note, ");
// Ends in where, so a condition must follow at once. The joins are inner ones: a ledger row
// appears only if its goods, class and warehouse are all found.
const QString kDetailJoins = QStringLiteral(
    " from jxc_goodslist a join jxc_goods g on a.g_sn=g.g_sn join jxc_goodsclass c on g.gc_sn=c.gc_sn "
    "join jxc_ckxx k on a.ck_sn=k.ck_sn where ");

}  // namespace

Query stockFlowDetailQuery(const StockFlowFilter& f)
{
    // One pass over the ledger: each kind of the table is a branch of the same CASE, so the
    // period and filters are bound once and the rows come in one statement.
    QStringList label, rkdj, rksl, rkje, ckdj, cksl, ckje, which;
    // Each kind adds a branch to the lists of its own direction only, so a row shows 0 in the
    // columns of the other one. A return stored as gl_sl -2 and gl_je -20 gives rksl 2 and rkje
    // 20, with cksl and ckje 0.
    for (const FlowKind& k : flowKinds()) {
        const QString when = QStringLiteral(" when ") + text(k.condition) + QStringLiteral(" then ");
        // Only sales and returns have cost expressions. Other kinds keep their normal ones in the
        // cost view, so a null costPrice is never turned into text.
        const bool cost = f.byCost && k.costPrice;
        const QString price = text(cost ? k.costPrice : k.price);
        const QString qty = text(cost ? k.costQuantity : k.quantity);
        const QString amount = text(cost ? k.costAmount : k.amount);
        label << when + QStringLiteral("'") + QString::fromUtf16(k.label) + u'\'';
        (k.in ? rkdj : ckdj) << when + price;
        (k.in ? rksl : cksl) << when + qty;
        (k.in ? rkje : ckje) << when + amount;
        // The same conditions, joined by or, also select the rows. Every selected row therefore
        // has a label, and the label needs no else branch.
        which << text(k.condition);
    }
    const auto cased = [](const QStringList& branches, const char* name) {
        return QStringLiteral("case") + branches.join(QString()) + QStringLiteral(" else 0 end as ") + QLatin1String(name);
    };
    SqlBuilder b;
    b.add(kDetailColumns + QStringLiteral("case") + label.join(QString()) + QStringLiteral(" end as dnote, ") +
          cased(rkdj, "rkdj") + u',' + cased(rksl, "rksl") + u',' + cased(rkje, "rkje") + u',' + cased(ckdj, "ckdj") +
          u',' + cased(cksl, "cksl") + u',' + cased(ckje, "ckje") + kDetailJoins + u'(' +
          which.join(QStringLiteral(" or ")) + u')');
    addSalesDates(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
    flowFilters(b, f, QStringLiteral("g"), true);
    // Within a warehouse and goods the rows follow date and then id, the same order by which the
    // summary picks its balances, so the remaining stock reads as a running figure.
    b.add(QStringLiteral(" order by k.ck_name, a.g_sn, a.gl_kdrq, a.id"));
    return b.query();
}

// Lists opening entries without regard to the period of the filter. They are receipts, so the out
// columns are constant 0, there to match the shared layout.
Query openingStockQuery(const StockFlowFilter& f)
{
    SqlBuilder b;
    b.add(QStringLiteral("select a.g_name, a.dw_name, a.gg_name, a.color_name, a.id, a.gl_flag, a.gl_djh, a.gl_kdrq, a.g_sn, "
                         "c.gc_name, a.gl_kc, a.gl_pjjj, a.gl_kczje, a.gl_checker, a.gl_chkrq, a.gl_sqsl, a.gl_sqje, a.a_name, "
                         "a.ghs_name, k.ck_name, a.gl_note, '期初数' as dnote, a.gl_dj as rkdj, a.gl_sl as rksl, "
                         "a.gl_zje as rkje, 0 as ckdj, 0 as cksl, 0 as ckje") +
          kDetailJoins + QStringLiteral("a.gl_flag='qc'"));
    // Entries with a quantity of 0 are listed unless hidden here, whereas the detail query leaves
    // them out through its qc condition.
    if (f.hideZero)
        b.where(QStringLiteral("a.gl_sl<>0"));
    flowFilters(b, f, QStringLiteral("a"), true);
    b.add(QStringLiteral(" order by a.g_sn, a.gl_kdrq, a.id"));
    return b.query();
}

// Mind the near-identical names: gl_kc and gl_kczje hold the opening balance here, though the
// detail uses them for the remaining stock, and glkc and glkczje hold the closing one. The hidden
// columns cesl and ceje are filled only in the cost view.
const Statistic& stockFlowSummary()
{
    static const Statistic s{
        QStringLiteral("Q_Jxchz"),
        {c("g_sn", u"商品编号"), c("g_name", u"商品名称"), c("dw_name", u"单位"), c("gg_name", u"规格型号"),
         c("color_name", u"注册证号"), c("gc_name", u"类别名称"), c("gl_kc", u"数量", ColumnKind::Quantity),
         c("gl_kczje", u"金额", ColumnKind::Amount, Shown::Cost), c("rksl", u"数量", ColumnKind::Quantity),
         c("rkzje", u"金额", ColumnKind::Amount, Shown::Cost), c("cksl", u"数量", ColumnKind::Quantity),
         c("ckzje", u"金额", ColumnKind::Amount, Shown::Sale), c("glkc", u"数量", ColumnKind::Quantity),
         c("glkczje", u"金额", ColumnKind::Amount, Shown::Cost),
         c("cesl", u"数量", ColumnKind::Quantity, Shown::Always, true),
         c("ceje", u"金额", ColumnKind::Amount, Shown::Always, true)},
        QStringLiteral("g_sn"),
        QStringLiteral("记录数："),
        QString(),
        QString(),
        {band(u"商品信息", {"g_sn", "g_name", "dw_name", "gg_name", "color_name", "gc_name"}),
         band(u"上期结存", {"gl_kc", "gl_kczje"}), band(u"本期入库", {"rksl", "rkzje"}),
         band(u"本期出库", {"cksl", "ckzje"}), band(u"期末存量", {"glkc", "glkczje"}), band(u"差额", {"cesl", "ceje"})}};
    return s;
}

namespace {

// Every select put behind this must give ten values in this order: the goods, the opening pair,
// the in pair, the out pair, the closing pair and the operator. Each pair is a quantity and then
// an amount.
const QString kSummaryInsert = QStringLiteral(
    "insert into jxc_jxchz (g_sn, hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje, hz_glkc, hz_glkczje, a_name) ");

// One contribution per goods: the six figures are SQL over the ledger row a (sums).
void contribute(db::TF_DataModule& dm, const StockFlowFilter& f, const QString& figures, const QString& rows)
{
    // `figures` fills the four middle places, in quantity, in amount, out quantity and out amount;
    // the balances stay 0. `rows` must be closed in brackets wherever it holds an or, since the
    // dates and filters are added to it with and. The class is not filtered here, because
    // jxc_goods is not joined.
    SqlBuilder b;
    b.add(kSummaryInsert + QStringLiteral("select a.g_sn, 0, 0, ") + figures +
              QStringLiteral(", 0, 0, ? from jxc_goodslist a where ") + rows,
          {f.operatorName});
    addSalesDates(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
    flowFilters(b, f, QStringLiteral("a"), false);
    b.add(QStringLiteral(" group by a.g_sn"));
    const Query q = b.query();
    dm.execSql(q.sql, q.params);
}

// The opening or closing ledger row of every goods and warehouse: the latest date, and on
// that date the greatest id, among the rows that pass the filters up to the limit.
void boundaryRows(db::TF_DataModule& dm, const StockFlowFilter& f, bool closing)
{
    // The rows of the previous call must go, or the join below would take its ledger ids for
    // balances of this call.
    dm.execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {f.operatorName});
    SqlBuilder where;
    where.add(QStringLiteral("a.g_sn<>'00000000'"));
    // The closing row may lie on the last day at any time, hence the bound of 23:59:59; the
    // opening row must lie before the first day. With periodOnly the closing balance counts only
    // if the goods moved in the period.
    if (closing) {
        where.where(QStringLiteral("a.gl_kdrq<=?"), {f.to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")});
        if (f.periodOnly)
            where.where(QStringLiteral("a.gl_kdrq>=?"), {f.from.toString(QStringLiteral("yyyy-MM-dd"))});
    } else {
        where.where(QStringLiteral("a.gl_kdrq<?"), {f.from.toString(QStringLiteral("yyyy-MM-dd"))});
        // Depends on what is already in jxc_jxchz: only goods with a contribution or a closing
        // balance get an opening one. The contributions and the closing call must therefore run
        // first.
        if (f.periodOnly)
            where.where(QStringLiteral("a.g_sn in (select g_sn from jxc_jxchz where a_name=?)"), {f.operatorName});
    }
    flowFilters(where, f, QStringLiteral("a"), false);
    const Query w = where.query();
    // Rows repeated with the two levels of the choice: the last date, then the last id on it.
    SqlBuilder b;
    // Date goes before id because a later id can carry an earlier date: with id 7 dated 03-02 and
    // id 9 dated 03-01, row 7 is chosen. If ids 11 and 12 share the last date, 12 wins. The
    // filters are repeated outside, so that a row they exclude cannot win on that date.
    b.add(QStringLiteral("insert into jxc_tempspxf (rid, a_name) select max(a.id), ? from jxc_goodslist a "
                         "join (select a.g_sn, a.ck_sn, max(a.gl_kdrq) as last from jxc_goodslist a where ") +
              w.sql + QStringLiteral(" group by a.g_sn, a.ck_sn) m on a.g_sn=m.g_sn and a.ck_sn=m.ck_sn and a.gl_kdrq=m.last "
                                     "where ") +
              w.sql + QStringLiteral(" group by a.g_sn, a.ck_sn"),
          {f.operatorName});
    // The operator's placeholder comes first in the text, so its value leads and the two sets of
    // filter values follow.
    db::Params params = b.query().params;
    // The filters' values once for the inner choice and once for the outer one.
    params.insert(params.end(), w.params.begin(), w.params.end());
    params.insert(params.end(), w.params.begin(), w.params.end());
    dm.execSql(b.query().sql, params);
    // Closing balances go to the last pair of figures and opening ones to the first. One row per
    // warehouse is added, and the final select sums them per goods.
    const QString figures = closing ? QStringLiteral("0, 0, 0, 0, 0, 0, a.gl_kc, a.gl_kczje")
                                    : QStringLiteral("a.gl_kc, a.gl_kczje, 0, 0, 0, 0, 0, 0");
    dm.execSql(kSummaryInsert + QStringLiteral("select a.g_sn, ") + figures +
                   QStringLiteral(", ? from jxc_goodslist a join jxc_tempspxf t on t.rid=a.id where t.a_name=?"),
               {f.operatorName, f.operatorName});
}

}  // namespace

// The steps depend on each other: clear the operator's rows, add the movements, then the closing
// and the opening balances, and read the sums last. The rows stay in jxc_jxchz until the
// operator's next build.
void buildStockFlowSummary(db::TF_DataModule& dm, const StockFlowFilter& f)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_jxchz where a_name=?"), {f.operatorName});
    const QString notPseudo = QStringLiteral("a.g_sn<>'00000000' and ");
    // The goods number 00000000 carries amounts without stock: its cj and xs rows add to the in or
    // out amount and leave the quantity at 0. The other contributions and the balances exclude it.
    contribute(dm, f, QStringLiteral("0, sum(a.gl_je), 0, 0"), QStringLiteral("a.g_sn='00000000' and a.gl_flag='cj'"));
    contribute(dm, f, QStringLiteral("0, 0, 0, sum(a.gl_je)"), QStringLiteral("a.g_sn='00000000' and a.gl_flag='xs'"));
    // The outer bracket of inKinds and outKinds is left open on purpose: each use closes it,
    // either at once or after adding returns or sales with or. The two other conditions are
    // complete in themselves.
    const QString inKinds = QStringLiteral(
        "(a.gl_flag in ('cj', 'lt', 'sc', 'jg', 'ws', 'by', 'hh') or (a.gl_flag in ('db', 'cf', 'kb') and a.gl_sl>0)");
    const QString returns = QStringLiteral("(a.gl_flag='xt' or (a.gl_flag='xs' and a.gl_sl<0))");
    const QString outKinds = QStringLiteral(
        "(a.gl_flag in ('ct', 'ly', 'st', 'pl', 'wp', 'bs', 'wt', 'dh', 'bf', 'jh') or "
        "(a.gl_flag in ('db', 'cf', 'kb') and a.gl_sl<0)");
    const QString sales = QStringLiteral("(a.gl_flag='xs' and a.gl_sl>0)");
    // The sign is dropped because the flag and the condition already settle the direction. A
    // transfer of 5 stored as -5 on the sending side adds 5 to the out quantity.
    const QString absIn = QStringLiteral("sum(abs(a.gl_sl)), sum(abs(a.gl_je)), 0, 0");
    const QString absOut = QStringLiteral("0, 0, sum(abs(a.gl_sl)), sum(abs(a.gl_je))");
    // In the cost view returns and sales take their amount from gl_zcb instead of gl_je, so they
    // need inserts of their own. Quantities are the same in both views.
    if (f.byCost) {
        contribute(dm, f, absIn, notPseudo + inKinds + u')');
        contribute(dm, f, QStringLiteral("sum(abs(a.gl_sl)), sum(abs(a.gl_zcb)), 0, 0"), notPseudo + returns);
        contribute(dm, f, absOut, notPseudo + outKinds + u')');
        contribute(dm, f, QStringLiteral("0, 0, sum(abs(a.gl_sl)), sum(abs(a.gl_zcb))"), notPseudo + sales);
    } else {
        contribute(dm, f, absIn, notPseudo + inKinds + QStringLiteral(" or ") + returns + u')');
        contribute(dm, f, absOut, notPseudo + outKinds + QStringLiteral(" or ") + sales + u')');
    }
    // A count or an opening entry is a signed change: one that lowered stock lowers the in figures.
    contribute(dm, f, QStringLiteral("sum(a.gl_sl), sum(a.gl_je), 0, 0"),
               notPseudo + QStringLiteral("(a.gl_flag='pd' or a.gl_flag='qc')"));
    boundaryRows(dm, f, true);
    boundaryRows(dm, f, false);

    SqlBuilder b;
    // Checks that opening plus in minus out equals closing: 10 + 5 - 3 against 12 gives 0.
    // Anything else means that the movements and the balances disagree.
    const QString difference =
        f.byCost ? QStringLiteral(", sum(h.hz_kc)+sum(h.hz_rksl)-sum(h.hz_cksl)-sum(h.hz_glkc) as cesl, "
                                  "sum(h.hz_kczje)+sum(h.hz_rkzje)-sum(h.hz_ckzje)-sum(h.hz_glkczje) as ceje")
                 : QString();
    // A goods has several partial rows, one per contribution and one per warehouse balance, hence
    // the sums. The names are equal in all of them, and max only satisfies the grouping.
    b.add(QStringLiteral("select h.g_sn, sum(h.hz_kc) as gl_kc, sum(h.hz_kczje) as gl_kczje, sum(h.hz_rksl) as rksl, "
                         "sum(h.hz_rkzje) as rkzje, sum(h.hz_cksl) as cksl, sum(h.hz_ckzje) as ckzje, "
                         "sum(h.hz_glkc) as glkc, sum(h.hz_glkczje) as glkczje") +
              difference +
              QStringLiteral(", max(c.gc_name) as gc_name, max(g.g_name) as g_name, max(g.dw_name) as dw_name, "
                             "max(g.gg_name) as gg_name, max(g.color_name) as color_name from jxc_jxchz h "
                             "join jxc_goods g on h.g_sn=g.g_sn join jxc_goodsclass c on g.gc_sn=c.gc_sn where h.a_name=?"),
          {f.operatorName});
    // The summary rows carry no warehouse and this select has no alias a, so the two warehouse
    // filters are cleared; they were already applied when the rows were written. The class filter
    // takes effect only here.
    StockFlowFilter goodsOnly = f;
    goodsOnly.warehouseCode.clear();
    goodsOnly.boundOperator.clear();
    flowFilters(b, goodsOnly, QStringLiteral("g"), true);
    b.add(QStringLiteral(" group by h.g_sn order by h.g_sn"));
    const Query q = b.query();
    // Opened before the commit, so the rows read are those of this build.
    dm.openQuery(dm.query(stockFlowSummary().dataset), q.sql, q.params);
    tx.commit();
}

}  // namespace statistics
