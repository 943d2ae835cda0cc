/*
 * Builds the SQL behind the sales query screens and carries out the actions on the documents they
 * list: cancelling approvals, copying a sale into a return and exporting a day's documents. The
 * document list reads the sale and return headers, while summary, details and the period chart
 * read the ledger jxc_goodslist. Small helpers each append a piece of SQL together with its values
 * to one shared parameter list. The placeholders are positional, so pieces must be appended in the
 * order in which they stand in the final text.
 */
#include "sales/sales_query.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/sheet_writer.h"
#include "db/data_module.h"
#include "db/search.h"
#include "sales/texts.h"

#include <cmath>

namespace sales {

namespace {

QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Stored dates are compared as text and may carry a time. A plain day sorts before the same day
// with a time, so without this ending the last day of a range would lose its documents.
QString endText(const QDate& d)
{
    return dayText(d) + QStringLiteral(" 23:59:59");
}

// Adds two placeholders and their values, first day first. The column name goes into the text as
// it is, since a name cannot be bound.
QString dateRange(const QString& column, const SalesQuerySearch& s, db::Params& params)
{
    params.emplace_back(dayText(s.from));
    params.emplace_back(endText(s.to));
    return QStringLiteral(" and ") + column + QStringLiteral(">=? and ") + column + QStringLiteral("<=?");
}

QString keyCondition(const QStringList& fields, const QString& key, db::Params& params)
{
    // A key that is empty after searchKey adds neither a condition nor a value, so the list is not
    // narrowed.
    const QString k = db::searchKey(key);
    if (k.isEmpty())
        return {};
    return QStringLiteral(" and ") + db::anyFieldContains(fields, k, params);
}

// The advanced search's warehouse and operator.
QString advancedConditions(const QString& warehouse, const QString& operatorName, const SalesQuerySearch& s,
                           db::Params& params)
{
    // Each placeholder is added in the same step as its value, so leaving out either filter keeps
    // text and values in line.
    QString sql;
    if (!s.warehouse.isEmpty()) {
        sql += QStringLiteral(" and ") + warehouse + QStringLiteral("=?");
        params.emplace_back(s.warehouse);
    }
    if (!s.operatorName.isEmpty()) {
        sql += QStringLiteral(" and ") + operatorName + QStringLiteral("=?");
        params.emplace_back(s.operatorName);
    }
    return sql;
}

// Still owed on a sale: due less paid, discount and later collections. With 100 due, 60 paid, 5
// discount and 20 collected, 15 remain. The text needs the header table under the alias a.
constexpr char16_t kSaleArrears[] =
    u"coalesce(a.ls_yfje,0)-coalesce(a.ls_sfje,0)-coalesce(a.ls_yhje,0)-coalesce(a.ls_hkje,0)";
// A return has no discount column, so only the paid and collected amounts are taken off.
constexpr char16_t kReturnArrears[] = u"coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0)-coalesce(a.th_hkje,0)";

// One kind's part of the document list: its own select list, the common conditions on its
// own columns.
QString documentPart(const common::RunState& state, const SalesQuerySearch& s, bool sale, db::Params& params)
{
    // Both select lists must keep the same columns in the same order, because documentListQuery
    // joins them with union all. What a return lacks is filled with 0 or an empty text. Rounding
    // to 8 places removes the tiny remainders of floating-point sums, and dsort puts sales before
    // returns of the same date.
    QString sql = sale ? QStringLiteral(R"(
        select a.id,a.gl_djh,a.kh_sn,a.ck_sn,a.u_sn,a.a_name,a.ls_xsrq as rq,a.ls_yfje as yfje,a.ls_sfje as sfje,
          round()") + QString::fromUtf16(kSaleArrears) + QStringLiteral(R"(,8) as wfje,
          coalesce(a.ls_yhje,0) as yhje,coalesce(a.ls_hkje,0) as hkje,'商品销售' as gtype,a.ls_note as dnote,
          a.gl_djh2,cast(a.ls_th as varchar(8)) as ls_th,a.ht_sn,a.ls_checker as checker,a.ls_chkrq as chkrq,
          a.ls_yf,a.ls_bzf,a.ls_yffs,'1' as dsort,k.kh_name,k.kh_jm,k.kh_tele,u.u_name,c.ck_name
        from jxc_lsxsd a)")
                       : QStringLiteral(R"(
        select a.id,a.gl_djh,a.kh_sn,a.ck_sn,a.u_sn,a.a_name,a.th_xsrq as rq,a.th_yfje as yfje,a.th_sfje as sfje,
          round()") + QString::fromUtf16(kReturnArrears) + QStringLiteral(R"(,8) as wfje,
          0 as yhje,coalesce(a.th_hkje,0) as hkje,'顾客退货' as gtype,a.th_note as dnote,
          '' as gl_djh2,'' as ls_th,'' as ht_sn,a.th_checker as checker,a.th_chkrq as chkrq,
          0 as ls_yf,0 as ls_bzf,'' as ls_yffs,'2' as dsort,k.kh_name,k.kh_jm,k.kh_tele,u.u_name,c.ck_name
        from jxc_xsthd a)");
    // Each join picks the lowest id of a code, so a code entered twice does not repeat the
    // document. The left joins keep a document whose customer, user or warehouse has no row.
    sql += QStringLiteral(R"(
        left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=a.kh_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=a.u_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        where )");
    const QString p = sale ? QStringLiteral("a.ls_") : QStringLiteral("a.th_");
    // The status comes first and without an "and"; the conditions that follow bring their own.
    // Only approved documents are listed.
    sql += p + QStringLiteral("status=1");
    sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
    sql += dateRange(s.byApprovalDate ? p + QStringLiteral("chkrq") : p + QStringLiteral("xsrq"), s, params);
    sql += keyCondition({QStringLiteral("coalesce(a.kh_sn,'')"), QStringLiteral("coalesce(k.kh_name,'')"),
                         QStringLiteral("coalesce(k.kh_jm,'')"), QStringLiteral("coalesce(k.kh_tele,'')"),
                         QStringLiteral("coalesce(a.gl_djh,'')"), QStringLiteral("coalesce(") + p + QStringLiteral("note,'')")},
                        s.key, params);
    // The rounded amount is tested, as a settled document could otherwise show up for a remainder
    // such as 0.000000000001.
    if (s.kind == QueryKind::Arrears)
        sql += QStringLiteral(" and round(") + QString::fromUtf16(sale ? kSaleArrears : kReturnArrears)
               + QStringLiteral(",8)>0");
    sql += advancedConditions(QStringLiteral("a.ck_sn"), QStringLiteral("a.a_name"), s, params);
    return sql;
}

// The ledger rows the summary, the details and the goods rows look at.
QString ledgerConditions(const common::RunState& state, const SalesQuerySearch& s, db::Params& params)
{
    // The result starts without "and", so it must stand directly behind "where". The caller's
    // query has to name the ledger g and include kCustomerOfRow, since the key is also searched in
    // k. The arrears subquery binds nothing, so the first values are those of the date range.
    QString sql;
    switch (s.kind) {
    case QueryKind::Sales: sql = QStringLiteral(" g.gl_flag='xs'"); break;
    case QueryKind::Returns: sql = QStringLiteral(" g.gl_flag='xt'"); break;
    case QueryKind::All: sql = QStringLiteral(" g.gl_flag in ('xs','xt')"); break;
    case QueryKind::Arrears:
        // The rows of the documents the document list shows under this filter.
        sql = QStringLiteral(" g.gl_flag in ('xs','xt') and g.gl_djh in (select a.gl_djh from jxc_lsxsd a where "
                             "a.ls_status=1 and round(")
              + QString::fromUtf16(kSaleArrears)
              + QStringLiteral(",8)>0 union select a.gl_djh from jxc_xsthd a where a.th_status=1 and round(")
              + QString::fromUtf16(kReturnArrears) + QStringLiteral(",8)>0)");
        break;
    }
    sql += dateRange(s.byApprovalDate ? QStringLiteral("g.gl_chkrq") : QStringLiteral("g.gl_kdrq"), s, params);
    sql += common::operatorWarehouseFilter(state, QStringLiteral("g.ck_sn"), params);
    sql += keyCondition({QStringLiteral("coalesce(g.gl_djh,'')"), QStringLiteral("coalesce(g.ghs_name,'')"),
                         QStringLiteral("coalesce(k.kh_jm,'')"), QStringLiteral("coalesce(k.kh_tele,'')"),
                         QStringLiteral("coalesce(g.ghs_sn,'')"), QStringLiteral("coalesce(g.gl_note,'')")},
                        s.key, params);
    sql += advancedConditions(QStringLiteral("g.ck_sn"), QStringLiteral("g.a_name"), s, params);
    return sql;
}

QString classCondition(const QString& column, const SalesQuerySearch& s, db::Params& params)
{
    if (s.classPrefix.isEmpty())
        return {};
    // The start of the class code is compared, so the prefix 01 also takes in a class 0102.
    return QStringLiteral(" and ") + db::fieldStartsWith(column, s.classPrefix, params);
}

// Supplies the alias k that the key conditions on the ledger search.
constexpr char16_t kCustomerOfRow[] =
    u" left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=g.ghs_sn)";

// The daily mail's sheet: the document list's columns over its rows.
class DocumentSheet : public common::SheetSource {
public:
    // Looks up the position of each column once, so fields_ runs parallel to kDocumentColumns and
    // a cell needs no search by name.
    explicit DocumentSheet(const db::Dataset& rows) : rows_(rows)
    {
        for (const QueryColumn& c : kDocumentColumns)
            fields_ << rows.fieldIndex(QString::fromLatin1(c.field));
    }
    QList<common::SheetColumn> columns() const override
    {
        QList<common::SheetColumn> out;
        for (const QueryColumn& c : kDocumentColumns)
            out.push_back({QString::fromUtf16(c.caption), c.money ? QStringLiteral("0.00") : QString(), c.money ? 12.0 : 16.0});
        return out;
    }
    int rowCount() const override { return rows_.recordCount(); }
    common::SheetCell cell(int row, int column) const override
    {
        const int f = fields_[column];
        // A field the rows do not contain leaves its cells empty instead of reading at a negative
        // position.
        if (f < 0)
            return {};
        const db::Value& v = rows_.value(row, f);
        if (v.isNull())
            return {};
        // Money goes out as a number, not as text, so that the spreadsheet can calculate with it.
        if (kDocumentColumns[column].money)
            return common::SheetCell::ofNumber(rows_.text(row, f).toDouble());
        const QString text = rows_.text(row, f);
        const QString field = QString::fromLatin1(kDocumentColumns[column].field);
        if (field == u"rq" || field == u"chkrq")
            return common::SheetCell::ofDateText(text);
        return common::SheetCell::ofText(text);
    }

private:
    // Held by reference: the dataset must stay open and outlive the sheet.
    const db::Dataset& rows_;
    QList<int> fields_;
};

}  // namespace

// The order here is the order of the sheet's columns, and each field must be a column documentPart
// selects. A new entry needs the size raised here and in the declaration.
const QueryColumn kDocumentColumns[20] = {
    {"gl_djh", u"单据号", false},     {"rq", u"开单日期", false},       {"kh_name", u"客户名称", false},
    {"ck_name", u"仓库名称", false},  {"yfje", u"应收金额", true},      {"sfje", u"实收金额", true},
    {"wfje", u"欠款金额", true},      {"hkje", u"回款金额", true},      {"yhje", u"优惠金额", true},
    {"ls_yf", u"运费", true},         {"ls_bzf", u"包装费", true},      {"ls_yffs", u"付费方式", false},
    {"ht_sn", u"合同编号", false},    {"gtype", u"单据类型", false},    {"checker", u"审核人", false},
    {"chkrq", u"审核日期", false},    {"u_name", u"经办人", false},     {"a_name", u"操作员", false},
    {"gl_djh2", u"原始单号", false},  {"dnote", u"备注", false},
};

Query documentListQuery(const common::RunState& state, const SalesQuerySearch& s)
{
    db::Params params;
    QStringList parts;
    // All and Arrears take both parts. The sales part fills its parameters first because it also
    // stands first in the union.
    if (s.kind != QueryKind::Returns)
        parts << documentPart(state, s, true, params);
    if (s.kind != QueryKind::Sales)
        parts << documentPart(state, s, false, params);
    QString sql = QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) + QStringLiteral(") q");
    // dsort stays ascending in both directions, so on an equal date sales precede returns even
    // when the newest come first. The document number then fixes the order.
    sql += s.descending ? QStringLiteral(" order by q.rq desc,q.dsort,q.gl_djh desc")
                        : QStringLiteral(" order by q.rq,q.dsort,q.gl_djh");
    return {sql, params};
}

Query documentLedgerQuery(const QString& number)
{
    return {QStringLiteral("select g.*,g.gl_dj*g.gl_dzl as sj from jxc_goodslist g where g.gl_djh=? order by g.id"),
            {number}};
}

Query goodsSummaryQuery(const common::RunState& state, const SalesQuerySearch& s)
{
    db::Params params;
    // The ledger is summed per product before goods and classes are joined, so those joins cannot
    // multiply the sums. The inner join to jxc_goods drops a code that has no goods row.
    QString sql = QStringLiteral(R"(
        select b.id,s.g_sn,b.g_name,c.gc_name,b.dw_name,s.gl_sl,s.gl_je,s.gl_taxje,s.gl_zje,b.g_kc,b.gg_name,
          b.color_name,b.g_sccs,b.g_bz
        from (select g.g_sn,round(sum(g.gl_sl),8) as gl_sl,round(sum(g.gl_je),8) as gl_je,
                round(sum(g.gl_taxje),8) as gl_taxje,round(sum(g.gl_zje),8) as gl_zje
              from jxc_goodslist g)") + QString::fromUtf16(kCustomerOfRow) + QStringLiteral(" where");
    sql += ledgerConditions(state, s, params);
    sql += QStringLiteral(R"( group by g.g_sn) s
        join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=s.g_sn)
        left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=b.gc_sn)
        where 1=1)");
    // The class belongs to the goods row, so it is tested outside the sums; its value therefore
    // follows those of the ledger conditions. The "where 1=1" above gives its "and" something to
    // follow.
    sql += classCondition(QStringLiteral("b.gc_sn"), s, params);
    sql += QStringLiteral(" order by b.id");
    return {sql, params};
}

// The ledger columns the details' grids, print and document view read: each further column
// is carried through the sort of the period's rows.
Query detailQuery(const common::RunState& state, const SalesQuerySearch& s, const QString& goods)
{
    db::Params params;
    // lrl is the profit as a percentage of gl_je: a profit of 25 on 200 gives 12.5. A zero or null
    // amount gives 0 instead of a division by zero.
    QString sql = QStringLiteral(R"(
        select g.id,g.gl_flag,g.gl_djh,g.gl_kdrq,g.g_sn,g.g_name,g.dw_name,g.gg_name,g.color_name,g.gl_dj,g.gl_lsj,
          g.gl_cbj,g.gl_zcb,g.gl_sl,g.gl_je,g.gl_tax,g.gl_taxdj,g.gl_taxje,g.gl_zje,g.gl_lr,g.ghs_sn,g.ghs_name,
          g.ck_name,g.u_name,g.gl_checker,g.gl_chkrq,g.gl_djh2,g.gl_bz,g.gl_note,g.t_ph,g.t_scrq,g.t_yxq,g.t_mjph,
          c.gc_name,k.kh_address,k.kh_lxr,k.kh_tele,g.gl_lr as lr,
          case when coalesce(g.gl_je,0)<>0 then round(g.gl_lr*100.00/g.gl_je,8) else 0 end as lrl
        from jxc_goodslist g
        left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=g.g_sn)
        left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=b.gc_sn))")
                  + QString::fromUtf16(kCustomerOfRow) + QStringLiteral(" where");
    sql += ledgerConditions(state, s, params);
    sql += classCondition(QStringLiteral("b.gc_sn"), s, params);
    // An empty code means the details of all goods.
    if (!goods.isEmpty()) {
        sql += QStringLiteral(" and g.g_sn=?");
        params.emplace_back(goods);
    }
    // Sorting uses the same date that ledgerConditions filters by, so the rows run through the
    // period in order.
    const QString date = s.byApprovalDate ? QStringLiteral("g.gl_chkrq") : QStringLiteral("g.gl_kdrq");
    sql += s.descending ? QStringLiteral(" order by ") + date + QStringLiteral(" desc,g.gl_flag,g.gl_djh desc,g.id desc")
                        : QStringLiteral(" order by ") + date + QStringLiteral(",g.gl_flag,g.gl_djh,g.id");
    return {sql, params};
}

Query chartQuery(const common::RunState& state, const SalesQuerySearch& s)
{
    db::Params params;
    QString sql = QStringLiteral(R"(
        select substr(g.gl_kdrq,1,10) as rq,round(sum(g.gl_sl),8) as xssl,round(sum(g.gl_zje),8) as xsje,
          round(sum(g.gl_lr),8) as xslr
        from jxc_goodslist g)") + QString::fromUtf16(kCustomerOfRow)
                  + QStringLiteral(" where g.gl_flag in ('xs','xt')");
    // Only the dates and the key of the search count here: the chart takes sales and returns
    // together by gl_kdrq, whatever kind, warehouse, operator or class the search holds.
    SalesQuerySearch plain;
    plain.from = s.from;
    plain.to = s.to;
    sql += dateRange(QStringLiteral("g.gl_kdrq"), plain, params);
    sql += common::operatorWarehouseFilter(state, QStringLiteral("g.ck_sn"), params);
    sql += keyCondition({QStringLiteral("coalesce(g.gl_djh,'')"), QStringLiteral("coalesce(g.ghs_sn,'')"),
                         QStringLiteral("coalesce(k.kh_jm,'')"), QStringLiteral("coalesce(g.ghs_name,'')"),
                         QStringLiteral("coalesce(k.kh_tele,'')")},
                        s.key, params);
    // The first ten characters are the day, so documents with different times fall into one point
    // of the chart.
    sql += QStringLiteral(" group by substr(g.gl_kdrq,1,10) order by substr(g.gl_kdrq,1,10)");
    return {sql, params};
}

Query goodsChartQuery(const QString& goods, const QDate& from, const QDate& to)
{
    // Works on the sale lines instead of the ledger, so returns are not deducted. Profit is
    // reckoned with the goods' present g_jj: 3 units sold for 60 at a g_jj of 15 give 60 - 45 =
    // 15. Without a goods row the cost counts as 0.
    return {QStringLiteral(R"(
        select substr(a.ls_xsrq,1,10) as rq,round(sum(s.ls_sl),8) as xssl,round(sum(s.ls_zje),8) as xsje,
          round(sum(s.ls_zje-s.ls_sl*coalesce(b.g_jj,0)),8) as xslr
        from jxc_lsxssp s
        join jxc_lsxsd a on a.gl_djh=s.gl_djh
        left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=s.g_sn)
        where s.g_sn=? and a.ls_xsrq>=? and a.ls_xsrq<=?
        group by substr(a.ls_xsrq,1,10) order by substr(a.ls_xsrq,1,10))"),
            {goods, dayText(from), endText(to)}};
}

Query chartGoodsQuery(const QString& orderField, bool descending)
{
    static const QStringList fields = {QStringLiteral("g_sn"),    QStringLiteral("g_name"),     QStringLiteral("gc_name"),
                                       QStringLiteral("dw_name"), QStringLiteral("gg_name"),    QStringLiteral("color_name"),
                                       QStringLiteral("g_bz")};
    // A column to sort by cannot be bound as a value, so only names from the list above reach the
    // SQL and anything else falls back to the id. gc_name comes from the class table, hence its
    // other alias. The id at the end keeps equal values in a fixed order.
    QString order = QStringLiteral("a.id");
    if (fields.contains(orderField))
        order = (orderField == u"gc_name" ? QStringLiteral("c.") : QStringLiteral("a.")) + orderField
                + (descending ? QStringLiteral(" desc") : QString()) + QStringLiteral(",a.id");
    return {QStringLiteral(R"(
        select a.id,a.g_sn,a.g_name,a.g_jm,c.gc_name,a.dw_name,a.gg_name,a.color_name,a.g_bz from jxc_goods a
        left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=a.gc_sn)
        where coalesce(a.g_jy,0)=0 order by )") + order,
            {}};
}

bool needsCollection(bool isReturn, double due, double paid, double discount, double collected)
{
    // Rounding both sides keeps sums such as 0.1 + 0.2 from counting as more than 0.3.
    const auto r = [](double v) { return db::roundTo(v, 8); };
    if (isReturn)
        return r(collected + paid) > r(due);
    // With 100 due, 60 paid, 5 discount and 20 collected, 100 exceeds 85 and the sale still needs
    // collecting; with 35 collected both sides are 100 and it does not.
    return r(std::abs(due)) > r(std::abs(discount + paid + collected));
}

posting::UnpostResult cancelApproval(db::TF_DataModule& dm, common::RunState& state, posting::OperatorPrompts& prompts,
                                     const QString& number)
{
    // The first two letters of the number alone choose the routine. A number with another prefix
    // changes nothing and is reported as UnknownKind.
    if (number.startsWith(u"XS"))
        return posting::unCheckSale(dm, state, prompts, number);
    if (number.startsWith(u"XT"))
        return posting::unCheckCustomerReturn(dm, state, prompts, number);
    return posting::UnpostResult::UnknownKind;
}

QString CancelAllOutcome::summary() const
{
    return cancelAllSummaryText(listed, cancelled);
}

CancelAllOutcome cancelApprovals(db::TF_DataModule& dm, common::RunState& state, posting::OperatorPrompts& prompts,
                                 const QStringList& numbers)
{
    CancelAllOutcome out;
    out.listed = int(numbers.size());
    // The cancelling routines ask nothing per document.
    posting::BatchCancelPrompts quiet(prompts);
    for (const QString& number : numbers) {
        // A document that cannot be cancelled does not stop the rest; it just goes uncounted. Of 5
        // listed with one failure, cancelled ends at 4, and the summary reports both figures.
        if (cancelApproval(dm, state, quiet, number) == posting::UnpostResult::Ok)
            ++out.cancelled;
    }
    return out;
}

QString wholeReturnRefusal(db::TF_DataModule& dm, const QString& number)
{
    if (!number.startsWith(u"XS"))
        return notReturnableText(number);
    // One header marked ls_th=1 under the number is enough to refuse. The prefix was tested
    // before, so other documents never reach this query.
    if (dm.getSqlValue(QStringLiteral("select 1 from jxc_lsxsd where gl_djh=? and ls_th=1 limit 1"), {number}) == u"1")
        return QString::fromUtf16(kReturnedBefore);
    return {};
}

std::optional<SaleForReturn> copyWholeSale(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo,
                                           const QString& returnNo)
{
    // The check, the deletion and the copy share one transaction. The early returns below leave
    // without a commit, and at that point nothing has been changed yet.
    db::Transaction tx(dm.ADOConn);
    if (!wholeReturnRefusal(dm, saleNo).isEmpty())
        return std::nullopt;
    db::Dataset h(QStringLiteral("sale"), dm.ADOConn);
    // Several headers can share a number; sorting by status puts the approved one ahead of a
    // pending one, and the lowest id decides among equals.
    h.setSql(QStringLiteral(R"(
        select a.gl_djh,a.kh_sn,k.kh_name,c.ck_name,a.u_sn,a.ls_note,a.ls_fpno,a.ls_yfje,a.ls_sfje,a.ls_fpje
        from jxc_lsxsd a
        left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=a.kh_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        where a.gl_djh=? order by a.ls_status desc,a.id limit 1)"),
             {saleNo});
    h.open();
    if (h.isEmpty())
        return std::nullopt;
    SaleForReturn sale;
    sale.number = saleNo;
    sale.customerCode = h.fieldByName(u"kh_sn").asString();
    sale.customerName = h.fieldByName(u"kh_name").asString();
    sale.warehouseName = h.fieldByName(u"ck_name").asString();
    sale.handler = h.fieldByName(u"u_sn").asString();
    sale.note = h.fieldByName(u"ls_note").asString();
    sale.invoiceNo = h.fieldByName(u"ls_fpno").asString();
    sale.due = h.fieldByName(u"ls_yfje").asFloat();
    sale.paid = h.fieldByName(u"ls_sfje").asFloat();
    sale.invoiceAmount = h.fieldByName(u"ls_fpje").asFloat();

    // Lines the operator left under the return's number would join the copy of the sale.
    dm.execSql(QStringLiteral("delete from jxc_xsthsp where gl_djh=? and a_name=?"), {returnNo, state.curOperatorName});
    // Columns pair up by position, so both lists must be changed together. The copied lines belong
    // to the current operator, not to the one who made the sale, and id2 keeps the id of the sale
    // line each came from.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_dzl,th_zje,a_name,t_ph,t_scrq,t_yxq,th_je,th_tax,th_taxdj,
          th_taxje,th_zsl,dw_name,g_sptm,t_mjph,th_lsj,th_cbj,th_zcb,g_zhxs,th_bz,id2)
        select ?,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,?,t_ph,t_scrq,t_yxq,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zsl,dw_name,g_sptm,
          t_mjph,ls_lsj,ls_cbj,ls_zcb,g_zhxs,ls_bz,id
        from jxc_lsxssp where gl_djh=? order by id)"),
               {returnNo, state.curOperatorName, saleNo});
    tx.commit();
    // The header values are handed over only after the commit, so the caller gets them only with
    // the lines stored.
    return sale;
}

void exportDayDocuments(db::TF_DataModule& dm, const common::RunState& state, const QDate& day, const QString& path)
{
    // Every approved document of the day, without the operator's warehouses or a key: the mail
    // goes to the owner, not to the operator who happens to be logged in.
    common::RunState all = state;
    // Changed on a copy, so the session's own warehouse binding stays in force.
    all.operatorWarehouseBinding = false;
    SalesQuerySearch s;
    // The same day at both ends covers the whole day, because the upper end is extended to
    // 23:59:59.
    s.from = day;
    s.to = day;
    db::Dataset rows(QStringLiteral("Q_Lsxsd"), dm.ADOConn);
    const auto [sql, params] = documentListQuery(all, s);
    rows.setSql(sql, params);
    rows.open();
    // The sheet reads from rows while it is being written, so rows must stay open until writeXls
    // returns.
    common::writeXls(path, DocumentSheet(rows));
}

}  // namespace sales
