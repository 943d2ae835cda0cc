/*
 * Builds the SQL and bound values of the purchase views (documents, ledger rows, sums per product)
 * and holds the checks around whole returns, payments and cancelling many approvals. Helpers that
 * bind a value append it to the shared params, and values meet their question marks by position,
 * so pieces of SQL must be joined in the order they were built. The browse functions run nothing
 * themselves. Only wholeReturnRefusal, which reads, and cancelAllApprovals, which works through
 * posting, take the database.
 */
#include "purchasing/purchase_query.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/uncheck.h"
#include "purchasing/texts.h"


namespace purchasing {

namespace {

QString day(const QDate& d)
{
    return d.toString(u"yyyy-MM-dd");
}

QString ifnull(const QString& column)
{
    return QStringLiteral("ifnull(%1,'')").arg(column);
}

// The warehouse and the operator chosen in the filter, over rows of `qualifier`.
QString warehouseAndOperator(const BrowseFilter& f, const QString& qualifier, db::Params& params)
{
    // The qualifier is "a." over ledger rows and empty over the union of browseDocuments. An empty
    // choice adds neither a condition nor a value.
    QString sql;
    if (!f.warehouse.isEmpty()) {
        sql += QStringLiteral(" and %1ck_sn=?").arg(qualifier);
        params.emplace_back(f.warehouse);
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and %1a_name=?").arg(qualifier);
        params.emplace_back(f.operatorName);
    }
    return sql;
}

// The ledger rows the views read: of receipts and returns, or of one kind; under "欠款单据查询"
// those of documents still owed.
QString ledgerKind(const BrowseFilter& f, const QString& alias)
{
    switch (f.kind) {
    case BrowseFilter::Kind::Receipts: return QStringLiteral(" and %1.gl_flag='cj'").arg(alias);
    case BrowseFilter::Kind::Returns: return QStringLiteral(" and %1.gl_flag='ct'").arg(alias);
    case BrowseFilter::Kind::Owed:
        // A receipt's debt is due less paid, discount and repaid: 100 - 60 - 10 - 20 leaves 10, so
        // its rows are listed. Nulls count as 0, since a single null would make the result null
        // and drop the document. A return has no discount in its sum.
        return QStringLiteral(
                   " and (%1.gl_djh in (select j_sn from jxc_jhd where j_status=1 and "
                   "coalesce(j_yfje,0)-coalesce(j_sfje,0)-coalesce(j_yhje,0)-coalesce(j_hkje,0)>0) or %1.gl_djh in "
                   "(select gl_djh from jxc_thd where th_status=1 and coalesce(th_yfje,0)-coalesce(th_sfje,0)-coalesce(th_hkje,0)>0))"
                   " and %1.gl_flag in ('cj','ct')")
            .arg(alias);
    case BrowseFilter::Kind::All: break;
    }
    return QStringLiteral(" and %1.gl_flag in ('cj','ct')").arg(alias);
}

// The class of the advanced filters over goods `g`: the class and its sub-classes.
QString classCondition(const BrowseFilter& f, db::Params& params)
{
    // Class 01 takes goods of 01 and of 0102. The condition names g, so it fits only where
    // jxc_goods is joined under that alias.
    return f.classCode.isEmpty() ? QString()
                                 : QStringLiteral(" and ") + db::fieldStartsWith(QStringLiteral("g.gc_sn"), f.classCode, params);
}

// The period, the key and the advanced filters over ledger rows `a`, without the class.
QString ledgerRowConditions(const common::RunState& s, const BrowseFilter& f, db::Params& params)
{
    const QString date = f.byApprovalDate ? QStringLiteral("a.gl_chkrq") : QStringLiteral("a.gl_kdrq");
    QString sql = ledgerKind(f, QStringLiteral("a"));
    sql += common::operatorWarehouseFilter(s, QStringLiteral("a.ck_sn"), params);
    // Cutting to ten characters drops a time of day: 2024-05-31 18:20 still falls in a period
    // ending 2024-05-31.
    sql += QStringLiteral(" and substr(%1,1,10)>=? and substr(%1,1,10)<=?").arg(date);
    params.emplace_back(day(f.from));
    params.emplace_back(day(f.to));
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({ifnull(QStringLiteral("a.gl_djh")), ifnull(QStringLiteral("a.ghs_name")),
                                   ifnull(QStringLiteral("a.ghs_sn")), ifnull(QStringLiteral("a.gl_note"))},
                                  f.key, params);
    sql += warehouseAndOperator(f, QStringLiteral("a."), params);
    return sql;
}

// The same with the class, over ledger rows `a` with their goods `g`.
QString ledgerConditions(const common::RunState& s, const BrowseFilter& f, db::Params& params)
{
    // Finished before classCondition runs, so the class value is appended last, just as its
    // question mark comes last.
    QString sql = ledgerRowConditions(s, f, params);
    return sql + classCondition(f, params);
}

QString ledgerOrder(const BrowseFilter& f)
{
    const QString date = f.byApprovalDate ? QStringLiteral("a.gl_chkrq") : QStringLiteral("a.gl_kdrq");
    const QString desc = f.descending ? QStringLiteral(" desc") : QString();
    // The direction leaves gl_flag out, so under one date value cj rows precede ct rows either
    // way. The id settles the order within a document.
    return QStringLiteral(" order by %1%2, a.gl_flag, a.gl_djh%2, a.id%2").arg(date, desc);
}

// Ends in a where clause, so the conditions added can start with "and". The smallest id keeps a
// doubled goods or class code from doubling ledger rows.
constexpr char16_t kLedgerRows[] =
    u"select a.*, c.gc_name from jxc_goodslist a "
    u"left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
    u"left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=g.gc_sn) "
    u"where ifnull(a.gl_djh,'')<>''";

}  // namespace

BrowseQuery browseDocuments(const common::RunState& s, const BrowseFilter& f)
{
    db::Params params;
    // Both selects share these joins, so each must call its document table a. The header condition
    // ends the text because the warehouse filter is added right after it.
    const auto names = [](const char* header) {
        return QStringLiteral(
                   "left join jxc_ghsxx b on b.id=(select min(id) from jxc_ghsxx where ghs_sn=a.ghs_sn) "
                   "left join jxc_user c on c.id=(select min(id) from jxc_user where u_sn=a.u_sn) "
                   "left join jxc_ckxx d on d.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn) ")
               + QString::fromLatin1(header);
    };
    const QString receipts = QStringLiteral(
        "select a.j_sn as djh, a.ghs_sn, a.ck_sn, a.j_jhrq as rq, a.j_yfje as yfje, a.j_sfje as sfje, "
        "coalesce(a.j_yfje,0)-coalesce(a.j_sfje,0)-coalesce(a.j_yhje,0)-coalesce(a.j_hkje,0) as wfje, "
        "coalesce(a.j_yhje,0) as yhje, '采购进货' as gtype, a.u_sn, a.j_note as dnote, a.a_name, a.j_sn2, "
        "coalesce(a.j_th,0) as j_th, b.ghs_name, b.ghs_jm, c.u_name, d.ck_name, '1' as dsort, a.ht_sn, "
        "a.j_checker as checker, a.j_chkrq as chkrq, coalesce(a.j_hkje,0) as hkje, a.j_yf, a.j_bzf, a.j_yffs "
        "from jxc_jhd a ") + names("where a.j_status=1");
    // A union pairs columns by position, so this list must keep the order of the receipts' list;
    // what a return lacks is filled with 0 or empty text. The names repeat too, as returns can be
    // read alone.
    const QString returns = QStringLiteral(
        "select a.gl_djh as djh, a.ghs_sn, a.ck_sn, a.th_thrq as rq, a.th_yfje as yfje, a.th_sfje as sfje, "
        "coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0)-coalesce(a.th_hkje,0) as wfje, 0 as yhje, '采购退货' as gtype, "
        "a.u_sn, a.th_note as dnote, a.a_name, '' as j_sn2, 0 as j_th, b.ghs_name, b.ghs_jm, c.u_name, d.ck_name, "
        "'2' as dsort, '' as ht_sn, a.th_checker as checker, a.th_chkrq as chkrq, coalesce(a.th_hkje,0) as hkje, "
        "0 as j_yf, 0 as j_bzf, '' as j_yffs from jxc_thd a ") + names("where a.th_status=1");
    QString inner;
    // All and Owed take both halves. The filter is called once per half, because each needs its
    // own values for its own question marks.
    if (f.kind != BrowseFilter::Kind::Returns)
        inner = receipts + common::operatorWarehouseFilter(s, QStringLiteral("a.ck_sn"), params);
    if (f.kind != BrowseFilter::Kind::Receipts) {
        if (!inner.isEmpty())
            inner += QStringLiteral(" union all ");
        inner += returns + common::operatorWarehouseFilter(s, QStringLiteral("a.ck_sn"), params);
    }
    const QString date = f.byApprovalDate ? QStringLiteral("chkrq") : QStringLiteral("rq");
    // Wrapped as t so that the conditions below can use result names such as rq, wfje and ghs_name
    // for both halves at once.
    QString sql = QStringLiteral("select * from (%1) t where substr(%2,1,10)>=? and substr(%2,1,10)<=?").arg(inner, date);
    params.emplace_back(day(f.from));
    params.emplace_back(day(f.to));
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({ifnull(QStringLiteral("ghs_sn")), ifnull(QStringLiteral("ghs_name")),
                                   ifnull(QStringLiteral("ghs_jm")), ifnull(QStringLiteral("djh")),
                                   ifnull(QStringLiteral("j_sn2")), ifnull(QStringLiteral("dnote"))},
                                  f.key, params);
    // Rounding keeps a remainder such as 0.000000001 from listing a settled document.
    if (f.kind == BrowseFilter::Kind::Owed)
        sql += QStringLiteral(" and round(wfje,8)>0");
    sql += warehouseAndOperator(f, {}, params);
    sql += f.descending ? QStringLiteral(" order by %1 desc, dsort, djh desc").arg(date)
                        : QStringLiteral(" order by %1, dsort, djh").arg(date);
    return {sql, params};
}

BrowseQuery documentLedgerRows(const QString& number)
{
    return {QStringLiteral("select * from jxc_goodslist where gl_djh=? order by id"), {number}};
}

BrowseQuery browseSummary(const common::RunState& s, const BrowseFilter& f)
{
    db::Params params;
    // The ledger rows are summed per product first, so each product is looked up once; the
    // sums keep the ledger's signs: returns count against receipts.
    const QString rows = ledgerRowConditions(s, f, params);
    // rows is built in a statement of its own because C++ does not fix the order in which
    // arguments are evaluated: inside arg the class value could be appended first and bind to the
    // wrong place. total gives 0 where sum would give null. The plain join to jxc_goods drops
    // products that have no row there, and 1=1 lets the class condition start with "and".
    const QString sql = QStringLiteral(
        "select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
        "b.sl, b.zje, b.je, b.taxje, c.gc_name from "
        "(select a.g_sn, round(total(a.gl_sl),8) as sl, round(total(a.gl_zje),8) as zje, round(total(a.gl_je),8) as je, "
        "round(total(a.gl_taxje),8) as taxje from jxc_goodslist a where ifnull(a.gl_djh,'')<>''%1 group by a.g_sn) b "
        "join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn) "
        "left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=g.gc_sn) "
        "where 1=1%2 order by g.id")
                            .arg(rows, classCondition(f, params));
    return {sql, params};
}

BrowseQuery goodsLedgerRows(const common::RunState& s, const BrowseFilter& f, const QString& goods)
{
    db::Params params;
    QString sql = QString::fromUtf16(kLedgerRows) + ledgerConditions(s, f, params) + QStringLiteral(" and a.g_sn=?");
    // Appended after the filter's values, as its question mark stands behind theirs.
    params.emplace_back(goods);
    return {sql + ledgerOrder(f), params};
}

BrowseQuery browseDetail(const common::RunState& s, const BrowseFilter& f)
{
    db::Params params;
    const QString sql = QString::fromUtf16(kLedgerRows) + ledgerConditions(s, f, params) + ledgerOrder(f);
    return {sql, params};
}

// An empty text lets the return go on. The prefix is tested first, so the query runs only for CJ
// numbers.
QString wholeReturnRefusal(db::TF_DataModule& dm, const QString& number)
{
    if (!number.startsWith(u"CJ"))
        return QString::fromUtf16(kReturnOnlyReceipts).arg(number);
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_jhd where j_sn=? and coalesce(j_th,0)=1 limit 1"), {number})
             .isEmpty())
        return QString::fromUtf16(kReturnedBefore);
    return {};
}

bool needsPayment(const QString& number, double due, double paid, double discount, double paidByDocument)
{
    if (number.startsWith(u"CT"))
        return db::roundTo(paidByDocument + paid - due, 8) > 0;
    // Due 100 with 60 paid, 10 discount and 20 paid by document gives -10, so payment is needed;
    // with 30 by document it gives 0 and is not. Rounding keeps a tiny remainder from counting as
    // debt.
    return db::roundTo(paid + discount + paidByDocument - due, 8) < 0;
}

QString CancelAllResult::summary() const
{
    return QString::fromUtf16(kCancelAllReport).arg(total).arg(cancelled);
}

CancelAllResult cancelAllApprovals(db::TF_DataModule& dm, common::RunState& state, posting::OperatorPrompts& prompts,
                                   const QStringList& numbers)
{
    CancelAllResult out;
    out.total = int(numbers.size());
    // The routines ask nothing per document while the walk runs.
    posting::BatchCancelPrompts quiet(prompts);
    // A document that is not cancelled does not stop the walk, it is just not counted: 5 numbers
    // with 2 refused report 5 and 3.
    for (const QString& number : numbers)
        if (posting::unCheckDocument(dm, state, quiet, number) == posting::UnpostResult::Ok)
            ++out.cancelled;
    return out;
}

}  // namespace purchasing
