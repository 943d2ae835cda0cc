/*
 * Supplies each till report as a pair: a descriptor naming the columns of its dataset, and a
 * function that turns a filter into SQL with its bound values. The two halves meet only through
 * field names, so a column's field must equal a name or alias in the matching select list. Most
 * statements start from shared from-and-where fragments, which rely on fixed table aliases: `d`
 * for the till header, `p` for its lines, `k` for the warehouse and `h` for the member. Conditions
 * are then added to the open where clause, and grouping and ordering have to come last. The
 * descriptors are function-local statics, built on first call and handed out by reference.
 */
#include "pos/till_reports.h"

#include "common/rights.h"

namespace pos {

using statistics::Column;
using statistics::ColumnKind;
using statistics::Query;
using statistics::Shown;
using statistics::SqlBuilder;
using statistics::Statistic;

namespace {

// A plain text column needs only field and caption, since the kind defaults to Text and the
// visibility to Always. The field is read as Latin-1, the caption as UTF-16.
Column c(const char* field, const char16_t* caption, ColumnKind kind = ColumnKind::Text, Shown shown = Shown::Always)
{
    return {QLatin1String(field), QString::fromUtf16(caption), kind, shown, false};
}

Statistic make(const char* dataset, QList<Column> columns, const char* countField, const char* templateName)
{
    const QString name = QLatin1String(templateName);
    // The last value is the template's name without its final four characters: "poslsz.fr3" gives
    // "poslsz". A template name must therefore end in a dot and three letters, or be empty, which
    // leaves both values empty.
    return {QLatin1String(dataset), std::move(columns), QLatin1String(countField), QStringLiteral("记录数："), name,
            name.isEmpty() ? QString() : name.left(name.size() - 4)};
}

// The tenders of a till header, as every document list shows them.
QList<Column> tenderColumns()
{
    // The order matters to tillJournalDocuments, which cuts this list after the fourth entry. A
    // tender inserted among the first four would shift that cut.
    return {c("pos_xj", u"现金", ColumnKind::Amount),       c("pos_czk", u"储值卡", ColumnKind::Amount),
            c("pos_yhk", u"银行卡", ColumnKind::Amount),    c("pos_djq", u"医保卡", ColumnKind::Amount),
            c("pos_wxje", u"微信", ColumnKind::Amount),     c("pos_zfbje", u"支付宝", ColumnKind::Amount)};
}

// The warehouse `k` (only his own when the operator is bound to them), the member `h` and the
// handler `u` of a till header `d`; handler and member are joined loosely, so a sale rung up
// without a handler is still listed.
QString headerJoins(const TillReportFilter& f)
{
    // Without a bound operator, a sale whose ck_sn matches no warehouse stays in the list with an
    // empty warehouse. With one, the inner join drops it, as bound() then tests the columns of
    // `k`. The text begins with a space and expects `d` to be in the from clause already.
    return (f.boundOperator.isEmpty() ? QStringLiteral(" left join") : QStringLiteral(" join")) +
           QStringLiteral(" jxc_ckxx k on k.ck_sn=d.ck_sn left join jxc_hyxx h on h.hy_sn=d.hy_sn "
                          "left join jxc_user u on u.u_sn=d.u_sn");
}

// Held sales are not takings.
const QString kNotHeld = QStringLiteral(" where coalesce(d.pos_note,'')<>'gd'");

QString headerFrom(const TillReportFilter& f)
{
    // Ends inside an open where clause, so callers add conditions, never a second "where". The
    // coalesce in kNotHeld keeps sales without a note: a null compared with 'gd' gives null, and
    // the row would be lost.
    return QStringLiteral(" from jxc_posxsd d") + headerJoins(f) + kNotHeld;
}

QString lineFrom(const TillReportFilter& f)
{
    // Gives one row per line sold, so a header with three lines appears three times and its own
    // totals must not be summed over this join. Header and goods are inner joins: a line whose
    // g_sn has no row in jxc_goods does not appear.
    return QStringLiteral(" from jxc_posxssp p join jxc_posxsd d on d.gl_djh=p.gl_djh join jxc_goods g on g.g_sn=p.g_sn") +
           headerJoins(f) + kNotHeld;
}

void bound(SqlBuilder& b, const TillReportFilter& f)
{
    // Needs the alias `k` in the statement. An empty operator code adds no condition and leaves
    // all warehouses in view.
    if (!f.boundOperator.isEmpty())
        b.where(common::warehouseHasOperatorSql(u"k."), {f.boundOperator});
}

// The takings compare to the second: the window's times as given.
void takingsTimes(SqlBuilder& b, const TillReportFilter& f)
{
    // Both ends are included: with an end of 20:00:00, a sale at 20:00:00 counts and one at
    // 20:00:01 does not. Neither text is tested for being empty here, so the caller has to fill in
    // both.
    b.where(QStringLiteral("d.pos_xsrq>=?"), {f.start});
    b.where(QStringLiteral("d.pos_xsrq<=?"), {f.end});
}

}  // namespace

const Statistic& tillJournalDocuments()
{
    // The lambda allows the column list to be put together in steps while the finished descriptor
    // stays const.
    static const Statistic s = [] {
        QList<Column> columns{c("pos_xsrq", u"销售日期"), c("gl_djh", u"单据号"), c("hy_bh", u"会员卡号"),
                              c("hy_name", u"会员名称"), c("pos_sfje", u"总金额", ColumnKind::Amount)};
        const QList<Column> tenders = tenderColumns();
        // Cash, stored value, bank card and insurance card come first, then the rounding amount,
        // then WeChat and Alipay from the fifth tender on.
        columns << tenders.mid(0, 4) << c("pos_mlje", u"抹零金额", ColumnKind::Amount) << tenders.mid(4)
                << c("pos_yhzkje", u"优惠金额", ColumnKind::Amount) << c("pos_zlje", u"找零金额", ColumnKind::Amount)
                << c("a_name", u"收银员") << c("u_name", u"经办人") << c("pos_note", u"备注");
        return make("Q_Poslsz", columns, "pos_xsrq", "poslsz.fr3");
    }();
    return s;
}

Query tillJournalDocumentsQuery(const TillReportFilter& f)
{
    SqlBuilder b;
    // The select list is wider than the descriptor: pos_yfje and ck_name, for instance, are
    // fetched although no column shows them.
    b.add(QStringLiteral("select d.id, d.pos_xsrq, d.gl_djh, h.hy_bh, h.hy_name, d.pos_yfje, d.pos_sfje, d.pos_xj, d.pos_czk, "
                         "d.pos_yhk, d.pos_djq, d.pos_mlje, d.pos_wxje, d.pos_zfbje, d.pos_yhzkje, d.pos_zlje, d.a_name, "
                         "u.u_name, d.pos_note, k.ck_name") +
          headerFrom(f));
    statistics::addSalesDates(b, QStringLiteral("d.pos_xsrq"), f.from, f.to);
    bound(b, f);
    // Handler and cashier are both taken from the header; an empty one in the filter stands for
    // everybody.
    b.equals(QStringLiteral("d.u_sn"), f.staffCode);
    b.equals(QStringLiteral("d.a_name"), f.cashier);
    // The id settles the order of sales with the same time, so the list does not change between
    // runs.
    b.add(QStringLiteral(" order by d.pos_xsrq desc, d.id desc"));
    return b.query();
}

const Statistic& tillJournalLines()
{
    static const Statistic s = make(
        "Q_Poslsz2",
        {c("pos_xsrq", u"销售时间"), c("gl_djh", u"单据号"), c("hy_bh", u"会员编号"), c("hy_name", u"会员名称"),
         c("g_sn", u"商品编号"), c("g_name", u"商品名称"), c("pos_dj", u"单价", ColumnKind::Price, Shown::Sale),
         c("pos_dzl", u"打折率", ColumnKind::Percent, Shown::Sale), c("pos_sl", u"数量", ColumnKind::Quantity),
         c("pos_zje", u"总金额", ColumnKind::Amount, Shown::Sale), c("dw_name", u"单位"), c("gg_name", u"规格型号")},
        "pos_xsrq", "posmxb.fr3");
    return s;
}

Query tillJournalLinesQuery(const TillReportFilter& f)
{
    SqlBuilder b;
    // The coalesce protects the name: joining a null t_zp to it would make the whole g_name null.
    // The alias keeps the field name that the descriptor expects.
    b.add(QStringLiteral("select p.id, d.pos_xsrq, p.gl_djh, h.hy_bh, h.hy_name, p.g_sn, "
                         "g.g_name || coalesce(p.t_zp,'') as g_name, p.pos_dj, p.pos_dzl, p.pos_sl, p.pos_zje, p.dw_name, "
                         "g.gg_name, g.color_name") +
          lineFrom(f));
    statistics::addSalesDates(b, QStringLiteral("d.pos_xsrq"), f.from, f.to);
    bound(b, f);
    // One match among the five fields is enough. A sale without a member has nulls in the `h`
    // fields and can be found only by its number or its goods. The name is searched as stored in
    // jxc_goods, without the t_zp text added in the select list.
    b.anyContains({QStringLiteral("p.gl_djh"), QStringLiteral("h.hy_bh"), QStringLiteral("h.hy_name"), QStringLiteral("p.g_sn"),
                   QStringLiteral("g.g_name")},
                  f.key);
    b.add(QStringLiteral(" order by d.pos_xsrq desc, p.id"));
    return b.query();
}

const Statistic& tillGoodsSales()
{
    static const Statistic s =
        make("Q_Postj",
             {c("g_sn", u"商品编号"), c("gname", u"商品名称"), c("sl", u"数量", ColumnKind::Quantity),
              c("zje", u"金额", ColumnKind::Amount, Shown::Sale)},
             "g_sn", "postj.fr3");
    return s;
}

Query tillGoodsSalesQuery(const TillReportFilter& f)
{
    SqlBuilder b;
    // Sales and returns are summed together, so lines of 3 and -1 give a quantity of 2. The rows
    // are grouped by goods number alone, which is why the name has to pass through max().
    b.add(QStringLiteral("select p.g_sn, max(g.g_name) as gname, sum(p.pos_sl) as sl, sum(p.pos_zje) as zje") + lineFrom(f));
    statistics::addSalesDates(b, QStringLiteral("d.pos_xsrq"), f.from, f.to);
    bound(b, f);
    b.anyContains({QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("p.g_sn")}, f.key);
    // The grouping follows the conditions because they choose the lines that enter the sums, not
    // the finished totals.
    b.add(QStringLiteral(" group by p.g_sn order by p.g_sn"));
    return b.query();
}

const Statistic& tillGoodsLines()
{
    static const Statistic s = [] {
        Statistic lines = make(
            "Q_Postjmx",
            {c("pos_xsrq", u"开单日期"), c("gl_djh", u"单据号"), c("pos_dj", u"单价", ColumnKind::Price, Shown::Sale),
             c("dw_name", u"单位"), c("pos_dzl", u"打折率", ColumnKind::Percent, Shown::Sale),
             c("pos_sl", u"数量", ColumnKind::Quantity), c("pos_zje", u"总金额", ColumnKind::Amount, Shown::Sale),
             c("a_name", u"收银员"), c("t_ph", u"生产批号"), c("t_scrq", u"生产日期"), c("t_yxq", u"有效期至"),
             c("t_mjph", u"灭菌批号")},
            "pos_xsrq", "");
        // make() sets the same count label for every descriptor; this list replaces it before it
        // becomes const. The empty template name above leaves it without a print template.
        lines.countLabel = QStringLiteral("单据数：");
        return lines;
    }();
    return s;
}

Query tillGoodsLinesQuery(const TillReportFilter& f, const QString& goodsNo)
{
    SqlBuilder b;
    b.add(QStringLiteral("select p.id, d.pos_xsrq, p.gl_djh, p.pos_dj, p.dw_name, p.pos_dzl, p.pos_sl, p.pos_zje, p.a_name, "
                         "p.t_ph, p.t_scrq, p.t_yxq, p.t_mjph") +
          lineFrom(f));
    // The goods number is a required exact match, unlike the optional filters: it picks the one
    // goods whose lines are wanted.
    b.where(QStringLiteral("p.g_sn=?"), {goodsNo});
    statistics::addSalesDates(b, QStringLiteral("d.pos_xsrq"), f.from, f.to);
    bound(b, f);
    // Tests the cashier stored on the line, the same a_name that is selected for display, not the
    // header's.
    b.equals(QStringLiteral("p.a_name"), f.cashier);
    b.add(QStringLiteral(" order by d.pos_xsrq desc, p.id desc"));
    return b.query();
}

const Statistic& takingsLines()
{
    // Cost price, total cost and profit are marked Shown::Cost, the sale price and amount
    // Shown::Sale. A new column that reveals cost needs the same mark, because the default is
    // Always.
    static const Statistic s = make(
        "Q_Nzjs",
        {c("pos_xsrq", u"销售时间"), c("gl_djh", u"单据号"), c("hy_bh", u"会员卡号"), c("hy_name", u"会员姓名"),
         c("g_sn", u"商品编号"), c("g_name", u"商品名称"), c("dw_name", u"单位"), c("gg_name", u"规格型号"),
         c("pos_dj", u"单价", ColumnKind::Price, Shown::Sale), c("pos_cbj", u"成本价", ColumnKind::Price, Shown::Cost),
         c("pos_dzl", u"打折率", ColumnKind::Percent), c("pos_sl", u"数量", ColumnKind::Quantity),
         c("pos_zcb", u"总成本", ColumnKind::Amount, Shown::Cost), c("pos_zje", u"总金额", ColumnKind::Amount, Shown::Sale),
         c("lr", u"毛利", ColumnKind::Amount, Shown::Cost), c("a_name", u"收银员"), c("u_name", u"导购")},
        "pos_xsrq", "possytj2.fr3");
    return s;
}

Query takingsLinesQuery(const TillReportFilter& f)
{
    SqlBuilder b;
    // Profit is worked out per line: an amount of 100 with a cost of 70 gives an lr of 30. If
    // either is null, so is lr.
    b.add(QStringLiteral("select p.id, d.pos_xsrq, p.gl_djh, h.hy_bh, h.hy_name, p.g_sn, g.g_name, p.dw_name, g.gg_name, "
                         "g.g_bz, g.g_sccs, p.pos_dj, p.pos_cbj, p.pos_dzl, p.pos_sl, p.pos_zcb, p.pos_zje, "
                         "p.pos_zje-p.pos_zcb as lr, p.a_name, u.u_name") +
          lineFrom(f));
    takingsTimes(b, f);
    bound(b, f);
    b.equals(QStringLiteral("p.a_name"), f.cashier);
    // Sorted by document number, not by time, which keeps the lines of one document together in
    // the order of their ids.
    b.add(QStringLiteral(" order by p.gl_djh desc, p.id"));
    return b.query();
}

const Statistic& takingsPerCashier()
{
    static const Statistic s =
        make("Q_Possytj",
             {c("sn", u"收银员编号"), c("a_name", u"收银员名称"), c("yfje", u"应收金额", ColumnKind::Amount),
              c("sfje", u"实收金额", ColumnKind::Amount)},
             "sn", "possytj1.fr3");
    return s;
}

Query takingsPerCashierQuery(const TillReportFilter& f)
{
    SqlBuilder b;
    // Sums headers without joining the lines: a document of 50 with three lines would otherwise
    // count as 150. For the same reason a_name has to be unique in jxc_admin, as a second row of
    // that name would double the sums. The left join keeps a cashier who has no row there, with an
    // empty number.
    b.add(QStringLiteral("select max(a.a_sn) as sn, d.a_name, sum(d.pos_yfje) as yfje, sum(d.pos_sfje) as sfje "
                         "from jxc_posxsd d left join jxc_admin a on a.a_name=d.a_name") +
          headerJoins(f) + kNotHeld);
    takingsTimes(b, f);
    bound(b, f);
    b.equals(QStringLiteral("d.a_name"), f.cashier);
    b.add(QStringLiteral(" group by d.a_name order by d.a_name"));
    return b.query();
}

const Statistic& cashierDocuments()
{
    static const Statistic s = [] {
        QList<Column> columns{c("gl_djh", u"单据号"), c("pos_xsrq", u"开单日期"), c("pos_yfje", u"应收金额", ColumnKind::Amount),
                              c("pos_sfje", u"实收金额", ColumnKind::Amount), c("pos_mlje", u"抹零金额", ColumnKind::Amount)};
        // Here the six tenders stay in one block, with the rounding amount before them and the
        // change after.
        columns << tenderColumns() << c("pos_zlje", u"找零金额", ColumnKind::Amount) << c("pos_note", u"备注")
                << c("hy_bh", u"会员卡号") << c("hy_name", u"会员名称");
        return make("Q_Possytj1", columns, "gl_djh", "");
    }();
    return s;
}

Query cashierDocumentsQuery(const TillReportFilter& f, const QString& cashier)
{
    SqlBuilder b;
    b.add(QStringLiteral("select d.id, d.gl_djh, d.pos_xsrq, d.pos_yfje, d.pos_sfje, d.pos_mlje, d.pos_xj, d.pos_czk, d.pos_yhk, "
                         "d.pos_djq, d.pos_wxje, d.pos_zfbje, d.pos_zlje, d.pos_note, h.hy_bh, h.hy_name") +
          headerFrom(f));
    takingsTimes(b, f);
    bound(b, f);
    // The cashier comes from the argument and is always applied; f.cashier is not read. The window
    // and warehouse limits are those of takingsPerCashierQuery, so with the same filter the
    // documents add up to that cashier's totals.
    b.where(QStringLiteral("d.a_name=?"), {cashier});
    b.add(QStringLiteral(" order by d.pos_xsrq desc, d.id desc"));
    return b.query();
}

namespace {

// The member filters both pages share: class, kind and the member's texts (and, on the ledger
// page, the goods').
void memberConditions(SqlBuilder& b, const MemberSalesFilter& f, const QString& number, QStringList keyFields)
{
    // `number` is SQL text placed straight into the statement, so it must be a column expression
    // written in code, never something typed in. Only the kind itself is bound as a value: "XT"
    // keeps the numbers that begin with XT. The statement must provide the alias `h`.
    b.equals(QStringLiteral("h.hl_sn"), f.classCode);
    if (!f.kind.isEmpty())
        b.where(QStringLiteral("substr(") + number + QStringLiteral(",1,2)=?"), {f.kind});
    // The list was passed by value, so adding the four member fields leaves the caller's list
    // alone.
    keyFields << QStringLiteral("h.hy_bh") << QStringLiteral("h.hy_name") << QStringLiteral("h.hy_jm")
              << QStringLiteral("h.hy_mobile");
    b.anyContains(keyFields, f.key);
}

}  // namespace

const Statistic& memberDocuments()
{
    static const Statistic s = [] {
        QList<Column> columns{c("gl_djh", u"单据号"), c("pos_xsrq", u"单据日期"), c("dlx", u"单据类型"), c("hy_bh", u"会员编号"),
                              c("hy_name", u"会员名称"), c("hy_mobile", u"手机"), c("hl_name", u"会员级别"),
                              c("pos_yfje", u"应收金额", ColumnKind::Amount), c("pos_sfje", u"实收金额", ColumnKind::Amount),
                              c("pos_mlje", u"抹零金额", ColumnKind::Amount)};
        columns << tenderColumns() << c("pos_zlje", u"找零金额", ColumnKind::Amount)
                << c("pos_bcjf", u"本次积分", ColumnKind::Quantity) << c("a_name", u"操作员");
        return make("Q_Hyxftj", columns, "gl_djh", "");
    }();
    return s;
}

Query memberDocumentsQuery(const MemberSalesFilter& f)
{
    SqlBuilder b;
    // Writes its own joins because the member is required here: the inner join on jxc_hyxx leaves
    // out sales without one, which headerJoins would keep. Inside the SQL, `f` is the class table
    // jxc_hyfl, not the filter. The two bound texts stand in the order of their question marks,
    // return first, and the casts give these bare parameters a definite type.
    b.add(QStringLiteral("select d.id, d.gl_djh, d.pos_xsrq, case when substr(d.gl_djh,1,2)='XT' then cast(? as varchar(16)) else cast(? as varchar(16)) end as dlx, "
                         "h.hy_bh, h.hy_name, h.hy_zhje, h.hy_mobile, f.hl_name, d.pos_yfje, d.pos_sfje, d.pos_mlje, d.pos_xj, "
                         "d.pos_czk, d.pos_yhk, d.pos_djq, d.pos_wxje, d.pos_zfbje, d.pos_zlje, d.pos_bcjf, d.a_name "
                         "from jxc_posxsd d join jxc_hyxx h on h.hy_sn=d.hy_sn left join jxc_hyfl f on f.hl_sn=h.hl_sn ") +
              (f.boundOperator.isEmpty() ? QStringLiteral("left join") : QStringLiteral("join")) +
              QStringLiteral(" jxc_ckxx k on k.ck_sn=d.ck_sn") + kNotHeld,
          {QStringLiteral("销售退货单"), QStringLiteral("商品销售单")});
    statistics::addSalesDates(b, QStringLiteral("d.pos_xsrq"), f.from, f.to);
    bound(b, f);
    memberConditions(b, f, QStringLiteral("d.gl_djh"), {});
    b.add(QStringLiteral(" order by d.pos_xsrq desc, d.id desc"));
    return b.query();
}

const Statistic& memberDocumentLines()
{
    static const Statistic s = [] {
        Statistic lines = make(
            "Q_Hyxftj1",
            {c("g_sn", u"商品编号"), c("g_name", u"商品名称"), c("gg_name", u"规格型号"), c("dw_name", u"单位"),
             c("pos_dj", u"单价", ColumnKind::Price, Shown::Sale), c("pos_dzl", u"打折率", ColumnKind::Percent, Shown::Sale),
             c("pos_sl", u"数量", ColumnKind::Quantity), c("pos_zje", u"总金额", ColumnKind::Amount, Shown::Sale)},
            "g_sn", "");
        lines.countLabel = QStringLiteral("商品数：");
        return lines;
    }();
    return s;
}

Query memberDocumentLinesQuery(const QString& number)
{
    // With no optional conditions the query is written out directly. The document number alone
    // selects the lines; dates and warehouse were applied when the document was listed.
    return {QStringLiteral("select p.id, p.g_sn, g.g_name || coalesce(p.t_zp,'') as g_name, g.gg_name, p.dw_name, p.pos_dj, "
                           "p.pos_dzl, p.pos_sl, p.pos_zje from jxc_posxssp p join jxc_goods g on g.g_sn=p.g_sn "
                           "where p.gl_djh=? order by p.id"),
            {number}};
}

const Statistic& memberLedgerLines()
{
    // Profit and margin are marked Shown::CostAndSale, since both are drawn from cost and sale
    // amount together.
    static const Statistic s = make(
        "Q_Hyxftj2",
        {c("gl_djh", u"单据号"), c("gl_kdrq", u"开单日期"), c("g_sn", u"商品编号"), c("g_name", u"商品名称"),
         c("gg_name", u"规格型号"), c("dw_name", u"单位"), c("gl_dj", u"销售单价", ColumnKind::Price, Shown::Sale),
         c("gl_sl", u"销售数量", ColumnKind::Quantity), c("gl_zje", u"总金额", ColumnKind::Amount, Shown::Sale),
         c("gl_lr", u"毛利", ColumnKind::Amount, Shown::CostAndSale), c("lrl", u"毛利率(%)", ColumnKind::Percent, Shown::CostAndSale),
         c("hy_bh", u"会员编号"), c("hy_name", u"会员名称"), c("hy_mobile", u"手机"), c("hl_name", u"会员类别"),
         c("u_name", u"经办人"), c("a_name", u"操作员"), c("ck_name", u"仓库名称")},
        "gl_djh", "");
    return s;
}

Query memberLedgerLinesQuery(const MemberSalesFilter& f)
{
    // Reads the ledger jxc_goodslist as `a` and joins the till header only to reach the member.
    // The warehouse is the ledger row's own, so bound() limits by that one. The brackets around
    // the two gl_flag tests are needed: "and" binds tighter than "or", so without them the later
    // conditions would apply to 'xt' rows only. As an example of the margin, a profit of 30 on 120
    // is 25 %.
    SqlBuilder b;
    // The margin is over the total amount here, 0 where the amount is.
    b.add(QStringLiteral("select a.id, a.gl_djh, a.gl_kdrq, a.g_sn, a.g_name, a.gg_name, a.dw_name, a.gl_dj, a.gl_sl, a.gl_zje, "
                         "a.gl_lr, ") +
          statistics::percentSql(QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_zje")) +
          QStringLiteral(" as lrl, h.hy_bh, h.hy_name, h.hy_mobile, f.hl_name, a.u_name, a.a_name, k.ck_name "
                         "from jxc_goodslist a join jxc_posxsd d on d.gl_djh=a.gl_djh join jxc_hyxx h on h.hy_sn=d.hy_sn "
                         "left join jxc_hyfl f on f.hl_sn=h.hl_sn ") +
          (f.boundOperator.isEmpty() ? QStringLiteral("left join") : QStringLiteral("join")) +
          QStringLiteral(" jxc_ckxx k on k.ck_sn=a.ck_sn where (a.gl_flag='xs' or a.gl_flag='xt')"));
    statistics::addSalesDates(b, QStringLiteral("a.gl_kdrq"), f.from, f.to);
    bound(b, f);
    // Goods number and name join the four member fields, so the key is looked for in six places.
    memberConditions(b, f, QStringLiteral("a.gl_djh"), {QStringLiteral("a.g_sn"), QStringLiteral("a.g_name")});
    b.add(QStringLiteral(" order by a.gl_kdrq desc, a.id desc"));
    return b.query();
}

const Statistic& cashEntries()
{
    static const Statistic s =
        make("Q_Poscrk",
             {c("gl_djh", u"单据号"), c("crk_rq", u"开单日期"), c("rkje", u"入款金额", ColumnKind::Amount),
              c("ckje", u"出款金额", ColumnKind::Amount), c("dnote", u"单据类型"), c("a_name", u"收银员"),
              c("a_name2", u"操作员")},
             "gl_djh", "poscrk.fr3");
    return s;
}

Query cashEntriesQuery(const TillReportFilter& f)
{
    SqlBuilder b;
    // Splits the single amount into two columns by flag: an 'r' entry of 200 gives rkje 200 and
    // ckje 0, a 'c' entry the reverse, so each column can be totalled by itself. The label for 'r'
    // must stay first among the bound values. No warehouse is joined, so the operator's warehouse
    // limit plays no part here.
    b.add(QStringLiteral("select id, gl_djh, crk_rq, case when crk_flag='r' then crk_je else 0 end as rkje, "
                         "case when crk_flag='c' then crk_je else 0 end as ckje, "
                         "cast(case when crk_flag='r' then ? else ? end as varchar(16)) as dnote, a_name, a_name2 from jxc_crk "
                         "where (crk_flag='r' or crk_flag='c')"),
          {QStringLiteral("POS 入款"), QStringLiteral("POS 出款")});
    statistics::addSalesDates(b, QStringLiteral("crk_rq"), f.from, f.to);
    b.equals(QStringLiteral("a_name"), f.cashier);
    // Ordered by id because office entries carry a date without a time, which could not place them
    // among the till's entries of the same day.
    b.add(QStringLiteral(" order by id desc"));
    return b.query();
}

}  // namespace pos
