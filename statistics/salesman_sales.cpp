/*
 * Builds the descriptors and statements of the sales by salesman: the documents, the lines of one
 * document, totals per goods and salesman, and the ledger rows behind them. Documents come from
 * the sale and return headers, joined by a union; the other lists read the ledger. For the lists
 * filtered by SalesmanFilter, ledgerFrom() and ledgerConditions() work as a pair: the first opens
 * the where clause, the second extends it, and both must get the same filter. Values are bound by
 * position, so conditions have to be added in the order of their question marks.
 */
#include "statistics/salesman_sales.h"

#include "common/rights.h"

namespace statistics {

namespace {

// With field and caption alone this gives a visible text column open to everyone. hidden comes
// last, so hiding a column means spelling out kind and Shown as well.
Column c(const char* field, const char16_t* caption, ColumnKind kind = ColumnKind::Text, Shown shown = Shown::Always,
         bool hidden = false)
{
    return {QLatin1String(field), QString::fromUtf16(caption), kind, shown, hidden};
}

Statistic make(const char* dataset, QList<Column> columns, const char* countField, const char* templateName = "")
{
    const QString name = QLatin1String(templateName);
    // The print dataset is the template's name without its last four characters: ywyxsdjb.fr3
    // gives ywyxsdjb. A template name must therefore end in a dot and three characters. Without a
    // template both names are empty.
    return {QLatin1String(dataset), std::move(columns), QLatin1String(countField), QStringLiteral("记录数："), name,
            name.isEmpty() ? QString() : name.left(name.size() - 4)};
}

// The line columns every ledger-row list shares, in the grids' order.
QList<Column> ledgerColumns()
{
    // salesmanLines() cuts a stretch out of this list by position, so a column inserted, removed
    // or moved here also changes what that cut takes.
    return {c("gl_djh", u"单据号"), c("gl_kdrq", u"开单日期"), c("dw_name", u"单位"),
            c("gl_cbj", u"成本价", ColumnKind::Price, Shown::Cost), c("gl_dj", u"单价", ColumnKind::Price, Shown::Sale),
            c("gl_sl", u"数量", ColumnKind::Quantity), c("gl_zcb", u"总成本", ColumnKind::Amount, Shown::Cost),
            c("gl_je", u"金额", ColumnKind::Amount, Shown::SaleTax), c("gl_tax", u"税率", ColumnKind::Percent, Shown::SaleTax),
            c("gl_taxdj", u"含税单价", ColumnKind::Price, Shown::SaleTax),
            c("gl_taxje", u"税额", ColumnKind::Amount, Shown::SaleTax), c("gl_zje", u"总金额", ColumnKind::Amount, Shown::Sale),
            c("gl_lr", u"毛利", ColumnKind::Amount, Shown::CostAndSale), c("gg_name", u"规格型号"),
            c("color_name", u"注册证号")};
}

// The ledger's sales rows in the period, by the salesman and within the operator's
// warehouses; `a` is the ledger, `k` the warehouse when it is joined.
QString ledgerFrom(const SalesmanFilter& f)
{
    // The warehouse is joined only for a bound operator, on the same test that lets
    // ledgerConditions() refer to k. The text ends inside the where clause, so callers can go on
    // with " and ...".
    return QStringLiteral(" from jxc_goodslist a") +
           (f.boundOperator.isEmpty() ? QString() : QStringLiteral(" join jxc_ckxx k on a.ck_sn=k.ck_sn")) +
           QStringLiteral(" where (a.gl_flag='xs' or a.gl_flag='xt')");
}

void ledgerConditions(SqlBuilder& b, const SalesmanFilter& f)
{
    // Call it after ledgerFrom() with the same filter: if boundOperator were set here and empty
    // there, the condition would refer to a k that is not joined.
    addSalesDates(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
    b.equals(QStringLiteral("a.u_name"), f.salesmanName);
    if (!f.boundOperator.isEmpty())
        b.where(common::warehouseHasOperatorSql(u"k."), {f.boundOperator});
}

}  // namespace

const Statistic& salesmanDocuments()
{
    // The profit and margin columns are hidden, and the statement fills both with the constant 0.
    static const Statistic s = make(
        "Q_Xstj",
        {c("djh", u"单据号"), c("rq", u"开单日期"), c("uname", u"业务员"), c("ckname", u"仓库名称"), c("fktype", u"单据说明"),
         c("yfje", u"应付金额", ColumnKind::Amount, Shown::Sale), c("sfje", u"实付金额", ColumnKind::Amount, Shown::Sale),
         c("lr", u"毛利", ColumnKind::Amount, Shown::Always, true), c("lrl", u"毛利率(%)", ColumnKind::Percent, Shown::Always, true),
         c("aname", u"操作员"), c("khname", u"客户名称"), c("dnote", u"备注")},
        "djh", "ywyxsdjb.fr3");
    return s;
}

Query salesmanDocumentsQuery(const SalesmanFilter& f)
{
    // One header table of the union, with its own column names. The texts go into the SQL as they
    // are, which is why they are constants here, while the values from the filter are bound.
    struct Side {
        const char* header;
        const char* date;
        const char* columns;
        const char16_t* kind;
        const char* sort;
        const char* status;
        const char16_t* docKind;
    };
    // A union matches columns by position, so both column lists need the same number of entries in
    // the same order; what a return header lacks is filled with 0 or an empty text. wfje is what
    // remains open: 100 due, 60 paid, 5 in ls_yhje and 10 in ls_hkje leave 25.
    static const Side sides[] = {
        {"jxc_lsxsd", "ls_xsrq",
         "h.ls_yfje as yfje, h.ls_sfje as sfje, h.ls_yfje-h.ls_sfje-h.ls_yhje-h.ls_hkje as wfje, h.ls_yhje as yhje, "
         "h.ls_note as dnote, h.gl_djh2, h.ls_th, h.ht_sn, h.ls_checker as checker, h.ls_chkrq as chkrq, h.ls_hkje as hkje, "
         "h.ls_yf, h.ls_bzf, h.ls_yffs",
         u"销售付款", "1", "ls_status", u"销售单"},
        {"jxc_xsthd", "th_xsrq",
         "h.th_yfje as yfje, h.th_sfje as sfje, h.th_yfje-h.th_sfje-h.th_hkje as wfje, 0 as yhje, h.th_note as dnote, "
         "'' as gl_djh2, 0 as ls_th, '' as ht_sn, h.th_checker as checker, h.th_chkrq as chkrq, h.th_hkje as hkje, "
         "0 as ls_yf, 0 as ls_bzf, '' as ls_yffs",
         u"退货支出", "2", "th_status", u"退货单"},
    };
    SqlBuilder b;
    for (const Side& s : sides) {
        // An empty docKind takes both sides, otherwise the one whose text matches. The filter has
        // to hold one of these values, since the wrapper below needs at least one side.
        if (!f.docKind.isEmpty() && f.docKind != QString::fromUtf16(s.docKind))
            continue;
        // Tests what has been written so far, not the loop position, so no stray "union all"
        // appears when the first side was skipped.
        if (!b.query().sql.isEmpty())
            b.add(QStringLiteral(" union all "));
        const QString date = QStringLiteral("h.") + QLatin1String(s.date);
        // The document kind is a parameter in the select list, where nothing else tells the
        // database its type; the cast does, and makes the column alike on both sides. Its question
        // mark comes before those of the conditions, so it is bound here. The left joins keep
        // documents whose customer, salesman or warehouse is not on record, as long as no filter
        // tests them.
        b.add(QStringLiteral("select h.gl_djh as djh, h.kh_sn as khsn, h.ck_sn, ") + date + QStringLiteral(" as rq, ") +
                  QLatin1String(s.columns) +
                  QStringLiteral(", cast(? as varchar(16)) as fktype, h.u_sn, h.a_name as aname, c.kh_name as khname, c.kh_jm, "
                                 "c.kh_tele, u.u_name as uname, k.ck_name as ckname, '") +
                  QLatin1String(s.sort) + QStringLiteral("' as dsort, 0 as lr, 0 as lrl from ") + QLatin1String(s.header) +
                  QStringLiteral(" h left join jxc_khxx c on h.kh_sn=c.kh_sn left join jxc_user u on h.u_sn=u.u_sn "
                                 "left join jxc_ckxx k on h.ck_sn=k.ck_sn where h.") +
                  QLatin1String(s.status) + QStringLiteral("=1"),
              {QString::fromUtf16(s.kind)});
        addSalesDates(b, date, f.from, f.to);
        b.equals(QStringLiteral("u.u_name"), f.salesmanName);
        b.equals(QStringLiteral("h.kh_sn"), f.customerNo);
        b.equals(QStringLiteral("k.ck_name"), f.warehouseName);
        if (!f.boundOperator.isEmpty())
            b.where(common::warehouseHasOperatorSql(u"k."), {f.boundOperator});
    }
    Query q = b.query();
    // The wrapper lets one order by sort the rows of both sides under their common aliases. It
    // adds no question mark, so the values bound so far still fit.
    q.sql = QStringLiteral("select * from (") + q.sql + QStringLiteral(") t order by rq desc, djh desc");
    return q;
}

const Statistic& salesmanDocumentLines()
{
    static const Statistic s = make(
        "Q_Xstj1",
        {c("g_sn", u"商品编号"), c("g_name", u"商品名称"), c("dw_name", u"单位"), c("cbj", u"成本价", ColumnKind::Price, Shown::Cost),
         c("dj", u"单价", ColumnKind::Price, Shown::Sale), c("sl", u"数量", ColumnKind::Quantity),
         c("zcb", u"总成本", ColumnKind::Amount, Shown::Cost), c("je", u"金额", ColumnKind::Amount, Shown::SaleTax),
         c("tax", u"税率", ColumnKind::Percent, Shown::SaleTax), c("taxdj", u"含税单价", ColumnKind::Price, Shown::SaleTax),
         c("taxje", u"税额", ColumnKind::Amount, Shown::SaleTax), c("zje", u"总金额", ColumnKind::Amount, Shown::Sale),
         c("gg_name", u"规格型号"), c("color_name", u"注册证号")},
        "g_sn");
    return s;
}

Query salesmanDocumentLinesQuery(const QString& number)
{
    // The document number alone selects the rows; no filter applies. Model and registration number
    // come from the goods record and not from the ledger row, and the left join keeps a line whose
    // goods is no longer on record.
    return {QStringLiteral("select a.g_sn, a.gl_sl as sl, a.gl_dj as dj, a.gl_zje as zje, a.gl_tax as tax, a.gl_je as je, "
                           "a.gl_taxdj as taxdj, a.gl_taxje as taxje, a.g_name, a.dw_name, g.gg_name, g.color_name, "
                           "a.gl_cbj as cbj, a.gl_zcb as zcb from jxc_goodslist a left join jxc_goods g on a.g_sn=g.g_sn "
                           "where a.gl_djh=? order by a.id"),
            {number}};
}

const Statistic& salesmanGoods()
{
    static const Statistic s = make(
        "Q_Xstj2",
        {c("g_sn", u"商品编号", ColumnKind::Text, Shown::Always, true), c("g_name", u"商品名称"), c("u_name", u"业务员"),
         c("dw_name", u"单位"), c("sl", u"销售数量", ColumnKind::Quantity), c("je", u"金额", ColumnKind::Amount, Shown::SaleTax),
         c("taxje", u"税额", ColumnKind::Amount, Shown::SaleTax), c("zje", u"销售总金额", ColumnKind::Amount, Shown::Sale),
         c("lr", u"毛利", ColumnKind::Amount, Shown::CostAndSale), c("g_kc", u"库存数量", ColumnKind::Quantity),
         c("gg_name", u"规格型号"), c("color_name", u"注册证号"), c("g_bz", u"备注")},
        "g_name", "ywyxshzb.fr3");
    return s;
}

Query salesmanGoodsQuery(const SalesmanFilter& f)
{
    SqlBuilder b;
    // The ledger is summed per goods and salesman first and the goods joined afterwards, so stock
    // and the descriptive fields need no aggregate. Stock belongs to the goods, not to the
    // salesman: goods with 50 in stock sold by two salesmen show 50 in both rows, so that column
    // must not be added up.
    b.add(QStringLiteral("select g.g_sn, g.g_name, x.u_name, g.dw_name, x.sl, x.je, x.taxje, x.zje, x.lr, g.g_kc, g.gg_name, "
                         "g.color_name, g.g_sccs, g.g_bz from jxc_goods g join (select a.g_sn, a.u_name, sum(a.gl_sl) as sl, "
                         "sum(a.gl_zje) as zje, sum(a.gl_lr) as lr, sum(a.gl_je) as je, sum(a.gl_taxje) as taxje") +
          ledgerFrom(f));
    ledgerConditions(b, f);
    b.add(QStringLiteral(" group by a.g_sn, a.u_name) x on g.g_sn=x.g_sn order by g.g_sn, x.u_name"));
    return b.query();
}

const Statistic& salesmanGoodsRows()
{
    QList<Column> columns = ledgerColumns();
    columns << c("ghs_name", u"客户名称");
    // The static is filled from columns at the first call. Later calls still build the local list,
    // but it no longer has any effect.
    static const Statistic s = make("Q_Xstj3", columns, "gl_djh");
    return s;
}

Query salesmanGoodsRowsQuery(const QString& goodsNo, const SalesmanFilter& f)
{
    SqlBuilder b;
    // The goods number continues the where clause that ledgerFrom() opened and is bound before the
    // dates. The rows are narrowed to one salesman only through f.salesmanName; left empty, it
    // brings the rows of everyone who sold the goods.
    b.add(QStringLiteral("select a.id, a.gl_djh, a.gl_kdrq, a.dw_name, a.gl_dj, a.gl_sl, a.gl_zje, a.gl_lr, a.gl_tax, a.gl_taxdj, "
                         "a.gl_je, a.gl_taxje, a.gg_name, a.color_name, a.ghs_name, a.gl_cbj, a.gl_zcb") +
          ledgerFrom(f) + QStringLiteral(" and a.g_sn=?"),
          {goodsNo});
    ledgerConditions(b, f);
    b.add(QStringLiteral(" order by a.gl_djh"));
    return b.query();
}

const Statistic& salesmanLines()
{
    QList<Column> columns = {c("gl_djh", u"单据号"), c("gl_kdrq", u"销售日期"), c("g_sn", u"商品编号"), c("g_name", u"商品名称")};
    const QList<Column> line = ledgerColumns();
    // Takes the positions 2 to 12 of ledgerColumns(), counted from 0, leaving out number and date
    // in front and the two descriptive columns at the end. The model is added again by hand
    // because the margin has to come before it.
    columns << line.mid(2, 11);   // 单位 .. 毛利
    columns << c("lrl", u"毛利率(%)", ColumnKind::Percent, Shown::CostAndSale) << c("gg_name", u"规格型号")
            << c("u_name", u"业务员") << c("ghs_name", u"客户名称");
    static const Statistic s = make("Q_Xstj4", columns, "gl_djh", "ywyxsmxb.fr3");
    return s;
}

Query salesmanLinesQuery(const SalesmanFilter& f)
{
    SqlBuilder b;
    // The margin is worked out per ledger row, from the row's own profit and amount. The select
    // ends with it, so ledgerFrom() can follow directly.
    b.add(QStringLiteral("select a.id, a.gl_flag, a.gl_djh, a.gl_kdrq, a.g_sn, a.g_name, a.g_jm, a.dw_name, a.gl_dj, a.gl_sl, "
                         "a.gl_zje, a.gl_je, a.gl_tax, a.gl_taxdj, a.gl_taxje, a.gl_lr, a.gl_cbj, a.gl_zcb, a.gg_name, "
                         "a.color_name, a.u_name, a.ghs_sn, a.ghs_name, a.ck_name, ") +
          percentSql(QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_je")) + QStringLiteral(" as lrl") + ledgerFrom(f));
    ledgerConditions(b, f);
    // Customer and warehouse name are tested on the ledger row's own fields, so these filters work
    // without a join, also when ledgerFrom() has left the warehouse table out.
    b.equals(QStringLiteral("a.ghs_sn"), f.customerNo);
    b.equals(QStringLiteral("a.ck_name"), f.warehouseName);
    // ledgerFrom() already limits the flags to xs and xt, so an empty docKind leaves sales and
    // returns together.
    if (f.docKind == u"销售单")
        b.where(QStringLiteral("a.gl_flag='xs'"));
    else if (f.docKind == u"退货单")
        b.where(QStringLiteral("a.gl_flag='xt'"));
    b.anyContains({QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name")}, f.key);
    b.add(QStringLiteral(" order by a.gl_kdrq desc, a.gl_djh"));
    return b.query();
}

}  // namespace statistics
