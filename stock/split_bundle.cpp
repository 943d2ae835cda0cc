/*
 * Turns one product into several others (a split) or several into one (a bundle), each kept as a
 * document with one header product and its lines. The wizard part lists the products to choose
 * from, proposes quantities, refuses bad ones and fills a preview; ConversionLineRules and the two
 * picker variants produce the lines, and saveConversion hands the header to the shared document
 * code. Approval runs in one transaction: it marks the pending header, writes the header's ledger
 * row and then the lines' rows, posts them to stock in that order and books the value left over.
 * Header and lines carry opposite signs in the ledger, and one table per direction holds that
 * choice and the texts.
 */
#include "stock/split_bundle.h"

#include "common/doc_numbers.h"
#include "common/documents/line_repository.h"
#include "common/combo_sql.h"
#include "common/documents/movement_kind.h"
#include "common/documents/picker_lists.h"
#include "common/documents/query_filters.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/settings.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/decimals.h"
#include "posting/moving_average.h"
#include "posting/stock_totals.h"
#include "posting/unpost_steps.h"
#include "posting/stock_rows.h"
#include "stock/texts.h"

#include <optional>

namespace stock {

using namespace common::documents;

namespace {

// Reads up to the terminating zero, so it takes only terminated UTF-16 text such as the u""
// literals and the constants of texts.
QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// What the two kinds say and post differently; everything else is the storage record.
struct Conversion {
    // Points at kCF or kKB itself, not at a copy, because conversionOf and isBundle recognise a
    // bundle by the record's address.
    const DocStorage* storage;
    const char16_t* caption;
    // Stored as data in every ledger row that approval writes, so a changed wording makes new rows
    // differ from those already stored.
    const char16_t* headerLedgerName;   // ghs_name of the header's ledger row
    const char16_t* lineLedgerName;
    // Decides the signs in insertLedgerRows: true gives the header's row a minus and the lines'
    // rows none, false the reverse. Posting takes the direction of each movement from these rows.
    bool headerLeaves;                  // the header's product leaves stock (a split)
    const char16_t* pendingLog;
    const char16_t* approvedLog;
    const char16_t* deletedLog;
    const char16_t* expenseNote;        // + number + "成本差额"
    const char16_t* pendingQuestion;
    const char16_t* approveQuestion;
};

const Conversion kSplit{&kCF,
                        u"商品拆分",
                        u"被拆分出库",
                        u"拆分入库",
                        true,
                        u"增加未审核拆分单",
                        u"增加已审核商品拆分单",
                        u"删除商品拆分单：",
                        u"拆分单",
                        texts::kSplitSavePendingQuestion,
                        texts::kSplitSaveApproveQuestion};
const Conversion kBundle{&kKB,
                         u"商品捆绑",
                         u"捆绑入库",
                         u"被捆绑出库",
                         false,
                         u"增加未审核捆绑单",
                         u"增加已审核商品捆绑单",
                         u"删除商品捆绑单：",
                         u"捆绑单",
                         texts::kBundleSavePendingQuestion,
                         texts::kBundleSaveApproveQuestion};

// Compares addresses, not contents: only the object kKB gives the bundle, and any other record, a
// copy of kKB included, is treated as a split.
const Conversion& conversionOf(const DocStorage& s)
{
    return &s == &kKB ? kBundle : kSplit;
}

QString col(const DocStorage& s, const char* suffix)
{
    return headerColumn(s, suffix);
}

// Starts from the shared movement kind and overrides what differs for conversions. The query
// renames the prefixed columns (cf_sl or kb_sl becomes sl), so the shared code can read both kinds
// by the same names.
DocKind makeKind(const Conversion& c)
{
    const DocStorage& s = *c.storage;
    const QString p = name(s.columnPrefix);
    // Each join picks the lowest id for a code, so a code stored twice in jxc_goods or jxc_ckxx
    // does not double the line. They are left joins, so a line whose product or warehouse row is
    // gone is still listed, with empty names.
    const QString select = QStringLiteral(R"(
        select a.*, a.%2dj as dj, a.%2sl as sl, a.%2zje as zje, b.g_name, b.g_jm, b.dw_name, b.gg_name,
               b.color_name, b.g_sccs, c.ck_name
        from %1 a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn))")
                               .arg(name(s.lineTable), p);
    DocKind k = movementKind(s, select);
    k.caption = text(c.caption);
    k.numberDay = NumberDay::Today;
    k.staffFlag = QStringLiteral("u_kc");
    k.entryRight = {QStringLiteral("kcgl"), 5};
    k.saveQuestionApprove = text(c.approveQuestion);
    k.saveQuestionPending = text(c.pendingQuestion);
    k.pendingLogText = text(c.pendingLog);
    k.deletedLogText = text(c.deletedLog);
    // Removing the last line removes the document too, so it is logged with the same text as
    // deleting the document; this must follow the assignment of deletedLogText.
    k.lastLineDeletedLogText = k.deletedLogText;
    return k;
}

// The header's columns beyond the number, as the wizard saves them.
class WizardRules : public DocumentRules {
public:
    // Keeps references only, so the storage record and the wizard's product must outlive the
    // object; saveConversion builds it for a single call.
    WizardRules(const DocStorage& s, const WizardProduct& product) : s_(s), product_(product) {}
    // Appends the conversion's own columns to the common ones. The two batch numbers are trimmed
    // and passed through safeText here, while the production and expiry dates are written exactly
    // as the wizard holds them.
    ColumnValues headerValues(const common::RunState& state, const DocHeader& h) const override
    {
        const posting::Batch& b = product_.batch;
        ColumnValues v = commonHeaderValues(state, s_, h);
        v.insert(v.end(), {
            {QStringLiteral("g_sn"), product_.code},
            {col(s_, "cbj"), posting::detail::stored(product_.cost)},
            {col(s_, "sl"), posting::detail::stored(product_.quantity)},
            {QStringLiteral("t_ph"), common::safeText(b.ph.trimmed())},
            {QStringLiteral("t_mjph"), common::safeText(b.mjph.trimmed())},
            {QStringLiteral("t_scrq"), b.scrq},
            {QStringLiteral("t_yxq"), b.yxq},
        });
        return v;
    }
    // Passes on the refusal text alone. That text is also empty when no pending header was found,
    // a case only the posted flag of ConversionPosting tells apart.
    QString approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const override
    {
        return approveConversion(dm, state, doc.number).refusal;
    }

private:
    const DocStorage& s_;
    const WizardProduct& product_;
};

QString quoted(const QString& t)
{
    return QStringLiteral("“") + t + QStringLiteral("”");
}

// The goods or warehouse row a document names but the database lacks, as the refusal says it.
QString missingRow(db::TF_DataModule& dm, const DocStorage& s, const QString& number)
{
    // Gathers the codes of the header and the lines and returns one that has no row in the table.
    // A null code counts as an empty one and can itself be the missing code, which is why the
    // result is optional: an empty text is a finding, nullopt means that nothing is missing.
    const auto firstMissing = [&](const char* table, const char* column) -> std::optional<QString> {
        db::Statement st(dm.ADOConn, QStringLiteral(R"(
            select x.k from (select ifnull(%2,'') as k from %3 where gl_djh=? union all
                             select ifnull(%2,'') from %4 where gl_djh=?) x
            where not exists (select 1 from %1 where %2=x.k) limit 1)")
                                         .arg(QString::fromLatin1(table), QString::fromLatin1(column),
                                              name(s.headerTable), name(s.lineTable)));
        st.bind({number, number});
        if (!st.step())
            return std::nullopt;
        return st.value(0).toText();
    };
    if (const auto goods = firstMissing("jxc_goods", "g_sn"))
        return text(texts::kConversionNoGoods).arg(quoted(*goods));
    if (const auto warehouse = firstMissing("jxc_ckxx", "ck_sn"))
        return text(texts::kConversionNoWarehouse).arg(quoted(*warehouse));
    return {};
}

// The ledger columns both rows write; the values differ by row.
const char* const kLedgerColumns = R"(gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name,
            gl_dj, gl_taxdj, gl_sl, gl_zje, gl_je, gl_sysl, gl_lr, gl_tax, gl_taxje, gl_dqkc, gl_kc, gl_kczje,
            gl_sqsl, gl_sqje, gl_lsj, gl_dzl, gl_pjjj, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_fdmc,
            t_ph, t_yxq, t_scrq, t_mjph, gl_checker, gl_chkrq, gl_note)";

// Writes the header's row first and the lines' rows after it in id order; approve relies on the
// first row being the header's. The header is addressed by id, since the number alone need not
// identify one header.
void insertLedgerRows(db::TF_DataModule& dm, const common::RunState& state, const Conversion& c, const QString& number,
                      std::int64_t headerId)
{
    const DocStorage& s = *c.storage;
    const QString p = name(s.columnPrefix);
    const QString header = name(s.headerTable);
    const QString today = dm.clock().todayText();
    // The sign is put as text in front of the SQL expressions, so exactly one of the two is a
    // minus and the other is empty.
    const QString headerSign = c.headerLeaves ? QStringLiteral("-") : QString();
    const QString lineSign = c.headerLeaves ? QString() : QStringLiteral("-");
    // The %1 here is the table alias, h or b, filled in separately for each statement. The joins
    // are appended only after the main text has had its own arg call, because that call would put
    // the column list in place of this %1. The user comes from the header in both statements.
    const QString joins = QStringLiteral(R"(
        left join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=%1.g_sn)
        left join jxc_user e on e.id=(select min(id) from jxc_user where u_sn=h.u_sn)
        left join jxc_ckxx f on f.id=(select min(id) from jxc_ckxx where ck_sn=%1.ck_sn))");
    // The amount is computed from the stored cost and quantity, and gl_sysl takes the quantity
    // without the sign. A split of 2 pieces at 30 gives gl_sl -2, gl_zje -60 and gl_sysl 2. The
    // select list must keep the order of kLedgerColumns, since values are matched to columns by
    // position alone.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_goodslist (%1)
        select ?1, ?2, h.%3, h.g_sn, d.g_name, d.g_jm, d.dw_name, d.gg_name, d.color_name,
            ifnull(h.%2cbj,0), ifnull(h.%2cbj,0), %4ifnull(h.%2sl,0), %4round(ifnull(h.%2sl,0)*ifnull(h.%2cbj,0), 8),
            %4round(ifnull(h.%2sl,0)*ifnull(h.%2cbj,0), 8), ifnull(h.%2sl,0), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
            ifnull(d.g_pjjj,0), e.u_name, h.a_name, h.ck_sn, f.ck_name, '', ?3, '',
            h.t_ph, h.t_yxq, h.t_scrq, h.t_mjph, ?4, ?5, h.%2note
        from %5 h)")
                   .arg(QString::fromLatin1(kLedgerColumns), p, name(s.date), headerSign, header)
                   + joins.arg(QStringLiteral("h")) + QStringLiteral(" where h.id=?6"),
               {name(s.ledgerFlag), number, text(c.headerLedgerName), state.curOperatorName, today, qint64(headerId)});
    // The lines use their stored amount instead of multiplying again, so a total rounded when the
    // line was saved reaches the ledger unchanged. Date, note and user come from the header joined
    // by id; the order by b.id fixes the order in which the rows are posted.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_goodslist (%1)
        select ?1, ?2, h.%3, b.g_sn, d.g_name, d.g_jm, d.dw_name, d.gg_name, d.color_name,
            ifnull(b.%2dj,0), ifnull(b.%2dj,0), %4ifnull(b.%2sl,0), %4ifnull(b.%2zje,0), %4ifnull(b.%2zje,0),
            ifnull(b.%2sl,0), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
            ifnull(d.g_pjjj,0), e.u_name, b.a_name, b.ck_sn, f.ck_name, '', ?3, '',
            b.t_ph, b.t_yxq, b.t_scrq, b.t_mjph, ?4, ?5, h.%2note
        from %5 b join %6 h on h.id=?6)")
                   .arg(QString::fromLatin1(kLedgerColumns), p, name(s.date), lineSign, name(s.lineTable), header)
                   + joins.arg(QStringLiteral("b")) + QStringLiteral(" where b.gl_djh=?2 order by b.id"),
               {name(s.ledgerFlag), number, text(c.lineLedgerName), state.curOperatorName, today, qint64(headerId)});
}

// Does the whole approval for both kinds. The steps depend on each other: the header is claimed
// before anything is written, the ledger rows exist before stock is posted from them, and the
// value difference is known only after the last row.
ConversionPosting approve(db::TF_DataModule& dm, const common::RunState& state, const Conversion& c,
                          const QString& number)
{
    const DocStorage& s = *c.storage;
    const QString header = name(s.headerTable);
    const QString p = name(s.columnPrefix);
    // Starts as not posted and without a refusal. Returned unchanged, it means that there was no
    // pending header to approve; a filled refusal means that a product or warehouse is missing.
    ConversionPosting out;
    db::Transaction tx(dm.ADOConn);
    // Headers another operator saved under the number move to numbers of their own first.
    common::fixDuplicateDocNo(dm, s, number);
    db::Statement head(dm.ADOConn, QStringLiteral("select id, %1, u_sn from %2 where gl_djh=? and %3status=0 "
                                                  "order by id limit 1")
                                       .arg(name(s.date), header, p));
    head.bind({number});
    if (!head.step())
        return out;
    const qint64 id = head.value(0).toInteger();
    const QString date = head.value(1).toText().left(10);
    const QString staff = head.value(2).toText();
    head.reset();
    out.refusal = missingRow(dm, s, number);
    if (!out.refusal.isEmpty())
        return out;
    // The condition on the status is repeated in the update, so a header that is no longer pending
    // changes no row and the check below ends the approval. Without it the same document could be
    // posted twice.
    dm.execSql(QStringLiteral("update %1 set %2status=1, %2checker=?, %2chkrq=? where id=? and %2status=0").arg(header, p),
               {state.curOperatorName, dm.clock().todayText(), id});
    if (dm.ADOConn.changes() == 0)
        return out;

    // Remembers the highest ledger id before the insert. Reading back only higher ids under the
    // number keeps out older ledger rows that bear the same number, which would otherwise be
    // posted to stock again.
    const qint64 before = dm.getSqlValue(QStringLiteral("select ifnull(max(id),0) from jxc_goodslist")).toLongLong();
    insertLedgerRows(dm, state, c, number, id);
    // The month is the first seven characters of the document's date, so 2024-03-15 refreshes
    // 2024-03, whatever the day of approval.
    posting::refreshMonthStockTotals(dm, date.left(7));
    const std::vector<posting::detail::PostedRow> rows = posting::detail::readLedgerRows(
        dm,
        QStringLiteral("select %1 from jxc_goodslist where gl_djh=? and id>%2 order by id")
            .arg(posting::detail::ledgerRowColumns())
            .arg(before),
        number);
    // Sums the signed amounts of all rows, which is zero when the value that leaves equals the
    // value that enters. One piece at 100 split into 3 at 33 gives -100 + 99 = -1, and that -1 is
    // passed to bookValueDifference below.
    double value = 0;
    // True only for the header's row, which the reading order by id puts first.
    bool first = true;
    for (const posting::detail::PostedRow& r : rows) {
        posting::postStockRow(dm, state, r);
        // The lines' products take their average over every warehouse, at the costs the moving
        // average has just written; the header's product keeps its own.
        if (!first)
            posting::detail::refreshProductAverage(dm, state, r.product, r.price);
        value += r.amount;
        first = false;
    }
    common::writeLog(dm, state,
                     text(c.approvedLog) + number + QStringLiteral("，共") + QString::number(rows.size())
                         + QStringLiteral("种商品"));
    // A real remainder, such as a bundle's division, is booked like any other difference.
    posting::bookValueDifference(dm, state, number, date, staff, value, false,
                        text(c.expenseNote) + number + QStringLiteral("成本差额"));
    // Every early return above leaves before this line, so a refused or already approved document
    // does not commit this transaction.
    tx.commit();
    out.posted = true;
    return out;
}

}  // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// The same goes for bundleKind.
const DocKind& splitKind()
{
    static const DocKind kind = makeKind(kSplit);
    return kind;
}

const DocKind& bundleKind()
{
    static const DocKind kind = makeKind(kBundle);
    return kind;
}

// Decides by the number's prefix alone, in either case: "KB12" and "kb12" are bundles, while any
// other text, an empty one included, counts as a split.
const DocKind& conversionKind(const QString& number)
{
    return number.startsWith(u"KB", Qt::CaseInsensitive) ? bundleKind() : splitKind();
}

bool isBundle(const DocStorage& s)
{
    return &s == &kKB;
}

// Gives 0 for an unknown product as well as for one without a coefficient. splitSourcesQuery lists
// only products whose coefficient is above 0.
double splitCoefficient(db::TF_DataModule& dm, const QString& product)
{
    return dm.getSqlValue(QStringLiteral("select ifnull(g_clxs,0) from jxc_goods where g_sn=? order by id limit 1"),
                          {product})
        .toDouble();
}

// The tiny addition lifts products that binary arithmetic leaves just under a half. 1.005 times 1
// is held as slightly less than 1.005 and would round to 1.00 at two decimals; with the addition
// it becomes 1.01. Without roundTotals the plain product is returned.
double conversionAmount(const common::RunState& state, double price, double quantity)
{
    const double amount = price * quantity;
    return state.roundTotals ? db::roundTo(amount + 0.000000001, posting::detail::totalDecimals(state)) : amount;
}

// ---- the wizard ------------------------------------------------------------------------------

namespace {

// The column behind a panel field, from a fixed list: never the field itself.
QString panelOrderBy(const PanelOrder& order, bool hasStockRow)
{
    static const QStringList batchColumns = {QStringLiteral("t_sl"), QStringLiteral("t_ph"), QStringLiteral("t_scrq"),
                                             QStringLiteral("t_yxq"), QStringLiteral("t_mjph")};
    static const QStringList goodsColumns = {QStringLiteral("g_sn"),    QStringLiteral("g_name"),
                                             QStringLiteral("g_jm"),    QStringLiteral("dw_name"),
                                             QStringLiteral("gg_name"), QStringLiteral("color_name"),
                                             QStringLiteral("g_sccs")};
    // Both queries show t_sl a second time under the name kc_sl, so sorting by either name must
    // lead to the same real column.
    const QString field = order.field.toLower() == u"kc_sl" ? QStringLiteral("t_sl") : order.field.toLower();
    QString column;
    if (batchColumns.contains(field))
        column = QStringLiteral("t.") + field;
    else if (hasStockRow && field == u"kc_cbj")
        column = QStringLiteral("k.kc_cbj");
    else if (goodsColumns.contains(field))
        column = QStringLiteral("g.") + field;
    if (column.isEmpty())
        return QStringLiteral(" order by t.g_sn, t.id");
    // Empty values sort below every other, as the file sorts them, on the server too.
    return QStringLiteral(" order by ") + column
           + (order.descending ? QStringLiteral(" desc nulls last") : QStringLiteral(" nulls first"))
           + QStringLiteral(", t.id");
}

}  // namespace

// Lists the batches that can be split: in the given warehouse, with quantity left and a positive
// coefficient. Products that are already lines of this document are left out, so a product cannot
// be split into itself. The ifnull in the subquery matters: a single null in a NOT IN list would
// make the condition fail for every row and leave the panel empty.
Query splitSourcesQuery(const QString& warehouse, const QString& number, const PanelOrder& order)
{
    return {QStringLiteral(R"(
        select t.id, t.g_sn, t.t_sl, t.t_sl as kc_sl, t.t_ph, t.t_yxq, t.t_scrq, t.t_mjph, t.ck_sn, g.g_name, g.g_jm,
               g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_clxs, g.g_bzq
        from jxc_tkc t join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        where t.ck_sn=? and t.t_sl>0 and t.g_sn<>'00000000' and ifnull(g.g_jy,0)=0 and ifnull(g.g_clxs,0)>0
          and t.g_sn not in (select ifnull(g_sn,'') from jxc_cfsp where gl_djh=?))")
                + panelOrderBy(order, false),
            {warehouse, number}};
}

// Unlike the split sources, this list is not bound to one warehouse and includes batches at zero,
// because the bundled product enters stock and needs none beforehand. The stock row is a left
// join, so a batch without one still appears, with no cost.
Query bundleProductsQuery(const QString& number, const PanelOrder& order)
{
    return {QStringLiteral(R"(
        select t.id, t.g_sn, t.t_sl, t.t_sl as kc_sl, t.t_ph, t.t_yxq, t.t_scrq, t.t_mjph, t.ck_sn, k.kc_cbj, g.g_name,
               g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_clxs, g.g_bzq
        from jxc_tkc t join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        left join jxc_kcsp k on k.id=(select min(id) from jxc_kcsp where g_sn=t.g_sn and ck_sn=t.ck_sn)
        where t.g_sn<>'00000000' and ifnull(g.g_jy,0)=0
          and t.g_sn not in (select ifnull(g_sn,'') from jxc_kbsp where gl_djh=?))")
                + panelOrderBy(order, true),
            {number}};
}

// Gives every line this operator has under the number the same quantity: coefficient 12 and
// quantity 3 set each line to 36. Lines of other operators under the same number are left alone.
void resetSplitLineQuantities(db::TF_DataModule& dm, const QString& number, const QString& operatorName,
                              double coefficient, double quantity)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_cfsp set cf_sl=? where gl_djh=? and a_name=?"),
               {posting::detail::stored(coefficient * quantity), number, operatorName});
    // A separate statement, because within one UPDATE the expression would still see the old
    // cf_sl; here it reads the quantity just written.
    dm.execSql(QStringLiteral("update jxc_cfsp set cf_zje=round(ifnull(cf_sl,0)*ifnull(cf_dj,0), 8) "
                              "where gl_djh=? and a_name=?"),
               {number, operatorName});
    tx.commit();
}

// Reports the first failing check only. The quantity must fit both the chosen batch and the
// product's stock: with 3 in the batch and 10 in stock, 4 is refused.
QString splitNextRefusal(const NextChecks& c)
{
    if (!c.hasWarehouses)
        return text(texts::kNoWarehouseToAdd);
    if (!c.productChosen)
        return text(texts::kNoSplitSource);
    if (c.quantity <= 0)
        return text(texts::kSplitQuantityNotPositive);
    if (c.quantity > c.batchStock || c.quantity > c.stock)
        return text(texts::kSplitBeyondStock);
    return {};
}

// Has no upper limit, since the bundled product comes into stock; the limit applies to the
// components, in componentLineRefusal.
QString bundleNextRefusal(const NextChecks& c)
{
    if (!c.hasWarehouses)
        return text(texts::kNoWarehouseToAdd);
    if (!c.productChosen)
        return text(texts::kNoBundleProduct);
    if (c.quantity <= 0)
        return text(texts::kBundleQuantityNotPositive);
    return {};
}

QString addLinesRefusal(const DocStorage& kind, bool productChosen, double quantity)
{
    const bool bundle = isBundle(kind);
    if (!productChosen)
        return text(bundle ? texts::kChooseBundleProduct : texts::kChooseSplitSource);
    if (quantity <= 0)
        return text(bundle ? texts::kBundleProductQuantity : texts::kSplitSourceQuantity);
    return {};
}

// Replaces the operator's previous preview, so the table holds one preview for each operator name.
// The header's product is inserted first and the lines after it, which is the order previewSql
// reads back by id.
void writePreview(db::TF_DataModule& dm, const DocStorage& s, const QString& number, const QString& operatorName,
                  const PreviewProduct& product)
{
    const bool bundle = isBundle(s);
    const QString p = name(s.columnPrefix);
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_cfsptmp where a_name=?"), {operatorName});
    const QString out = bundle ? QStringLiteral("tmp_rksl, tmp_rkje") : QStringLiteral("tmp_cksl, tmp_ckje");
    // A split lowers the header product's stock and a bundle raises it, and the lines use the
    // opposite sign. Splitting 2 out of a stock of 10 shows 8 afterwards, while a target line of
    // 24 with 5 in stock shows 29.
    const double sign = bundle ? 1 : -1;
    dm.execSql(QStringLiteral("insert into jxc_cfsptmp (g_sn, g_name, %1, tmp_currkc, tmp_kc, a_name) "
                              "values (?, ?, ?, ?, ?, ?, ?)")
                   .arg(out),
               {product.code, product.name, product.quantity, posting::detail::stored(product.amount), product.stock,
                posting::detail::stored(product.stock + sign * product.quantity), operatorName});
    // Each line's stock is that of its own warehouse.
    const QString in = bundle ? QStringLiteral("tmp_cksl, tmp_ckje") : QStringLiteral("tmp_rksl, tmp_rkje");
    const QString lineSign = bundle ? QStringLiteral("-") : QStringLiteral("+");
    // A line without a stock row in its warehouse counts as 0 in stock, so a product that was
    // never held there still gets figures before and after.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_cfsptmp (g_sn, g_name, %1, tmp_currkc, tmp_kc, a_name)
        select b.g_sn, g.g_name, ifnull(b.%2sl,0), ifnull(b.%2zje,0), ifnull(k.kc_sl,0),
               round(ifnull(k.kc_sl,0)%3ifnull(b.%2sl,0), 8), ?
        from %4 b
        left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        left join jxc_kcsp k on k.id=(select min(id) from jxc_kcsp where g_sn=b.g_sn and ck_sn=b.ck_sn)
        where b.gl_djh=? order by b.id)")
                   .arg(in, p, lineSign, name(s.lineTable)),
               {operatorName, number});
    tx.commit();
}

QString previewSql()
{
    return QStringLiteral("select * from jxc_cfsptmp where a_name=? order by id");
}

// The bundle costs what its components cost, spread over the number made: lines totalling 100 and
// a quantity of 4 give 25 each. A quantity of zero or less divides by 1, so the unit cost is then
// the whole total.
BundleCost bundleCost(db::TF_DataModule& dm, const QString& number, double quantity)
{
    BundleCost c;
    c.total = dm.getSqlValue(QStringLiteral("select ifnull(total(kb_zje),0) from jxc_kbsp where gl_djh=?"), {number})
                  .toDouble();
    c.unit = c.total / (quantity > 0 ? quantity : 1);
    return c;
}

// Needed whenever the lines of a saved pending bundle change, because the header keeps its own
// copy of the unit cost. An approved header keeps the cost it was posted with; if no header is
// pending, the update touches no row.
void recomputePendingBundleCost(db::TF_DataModule& dm, const QString& number)
{
    const double quantity =
        dm.getSqlValue(QStringLiteral("select ifnull(kb_sl,0) from jxc_kbd where gl_djh=? and kb_status=0 order by id limit 1"),
                       {number})
            .toDouble();
    dm.execSql(QStringLiteral("update jxc_kbd set kb_cbj=? where gl_djh=? and kb_status=0"),
               {posting::detail::stored(bundleCost(dm, number, quantity).unit), number});
}

// ---- saving and approving ------------------------------------------------------------------

common::documents::SaveOutcome saveConversion(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                                              const DocHeader& header, const WizardProduct& product)
{
    const WizardRules rules(kind.stored(), product);
    return saveDocument(dm, state, kind, rules, header);
}

ConversionPosting approveSplit(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    return approve(dm, state, kSplit, number);
}

ConversionPosting approveBundle(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    return approve(dm, state, kBundle, number);
}

// For callers that know only the number: the kind follows from its prefix, by the rule of
// conversionKind.
ConversionPosting approveConversion(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    return approve(dm, state, conversionOf(conversionKind(number).stored()), number);
}

// ---- lines -----------------------------------------------------------------------------------

QString targetLineRefusal(double quantity)
{
    return quantity <= 0 ? text(texts::kLossBadQuantity) : QString();
}

// A component leaves stock, so it is also held against the quantity shown in the dialog; a split
// target only has to be positive.
QString componentLineRefusal(double quantity, double stockShown)
{
    if (quantity <= 0)
        return text(texts::kLossBadQuantity);
    if (quantity > stockShown)
        return text(texts::kComponentBeyondStock);
    return {};
}

namespace {

// The warehouses a split target may go into: every one, or the operator's where he is bound to
// some.
common::ComboItems targetWarehouses(db::TF_DataModule& dm, const common::RunState& state)
{
    const QString table = QStringLiteral("jxc_ckxx");
    if (!state.operatorWarehouseBinding || state.curRoleCode == QStringView(common::kAdminRole))
        return common::codeItems(dm, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    return common::codeItems(dm, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                             QStringLiteral("where ") + common::warehouseHasOperatorSql(), {state.curOperatorCode});
}

// The draft keeps the line's warehouse code in its extras under this key, and for a split the list
// of selectable warehouses in its choices under the same key.
const QString kWarehouse = QStringLiteral("warehouse");

}  // namespace

// Prepares a line for the dialog. The warehouse has to be settled first, because both the cost
// price and the stock are looked up for it. An existing line gets only its stock refreshed and
// keeps its saved price, quantity and batch.
void ConversionLineRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    DocumentRules::openLine(dm, state, d);
    const bool bundle = isBundle(*d.kind);
    // As every amount shows: the currency symbol and the decimals of the settings.
    d.priceNote = common::formatNumber(
        dm.getSqlValue(QStringLiteral("select ifnull(g_scjj,0) from jxc_goods where g_sn=? order by id limit 1"),
                       {d.goods.code})
            .toDouble(),
        common::amountEditFormat(state.amountDecimals, state.currencySymbol));
    if (!bundle) {
        common::ComboItems warehouses = targetWarehouses(dm, state);
        if (d.isNew()) {
            const QString preferred = common::getDefaultWarehouseName(dm);
            // The default warehouse is used only when it is among those the operator may choose;
            // otherwise the first of the list is taken, and an empty list leaves the code empty.
            QString code = warehouses.empty() ? QString() : warehouses.front().code;
            for (const common::ComboItem& w : warehouses)
                if (w.text == preferred) {
                    code = w.code;
                    break;
                }
            d.extras[kWarehouse] = code;
        }
        d.choices[kWarehouse] = std::move(warehouses);
    } else if (d.isNew()) {
        // Components are taken from the document's own warehouse, so a bundle offers no choice.
        d.extras[kWarehouse] = d.doc.warehouseCode;
    }
    const QString warehouse = d.text(kWarehouse);
    if (!d.isNew()) {
        d.stock = common::getStockQty(dm, warehouse, d.goods.code);
        return;
    }
    // A new line: the batch is the newest of the list, taken when the dialog opens; the expiry
    // is today's until then.
    d.form.setPrice(posting::getCostPriceAt(dm, state, d.goods.code, warehouse, d.doc.date));
    d.form.qtyChanged(bundle ? 1 : d.request.proposedQty);
    d.batch.yxq = expiryText(dm.clock().today(), false, state.expiryToDay);
    // Stays at zero until takeBatch fills in the quantity of a batch. checkLine measures
    // components against this value, so a new component line without a batch is refused whatever
    // its quantity.
    d.stock = QStringLiteral("0");
}

Query ConversionLineRules::lineBatches(const common::RunState&, const LineDraft& d) const
{
    return conversionBatchesQuery(*d.kind, d.goods.code, d.text(kWarehouse));
}

void ConversionLineRules::takeBatch(db::TF_DataModule&, const common::RunState&, LineDraft& d, db::Dataset& r) const
{
    // The values follow the order of LineBatch: batch number, expiry, production date, sterile
    // batch number. All four are texts, so exchanging two of them would still compile; quickAdd
    // fills the same order.
    d.batch = {r.fieldByName(u"t_ph").asString(), r.fieldByName(u"t_yxq").asString(), r.fieldByName(u"t_scrq").asString(),
               r.fieldByName(u"t_mjph").asString()};
    d.batchStock = r.fieldByName(u"t_sl").asFloat();
    d.stock = r.fieldByName(u"t_sl").asString();
}

// Another warehouse means another cost price and another stock. A new line also loses its batch
// numbers and goes back to stock zero, since the batch it had belonged to the warehouse chosen
// before.
bool ConversionLineRules::takeChoice(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d,
                                     const QString&) const
{
    const QString warehouse = d.text(kWarehouse);
    d.form.priceChanged(posting::getCostPriceAt(dm, state, d.goods.code, warehouse, d.doc.date));
    d.stock = common::getStockQty(dm, warehouse, d.goods.code);
    if (d.isNew()) {
        d.batch.ph.clear();
        d.batch.mjph.clear();
        d.stock = QStringLiteral("0");
    }
    return true;
}

// For an existing component the limit is the product's stock in the warehouse, as openLine read
// it; for a new one it is the quantity of the batch taken. A refusal is shown as a notice and
// keeps the dialog open.
LineCheck ConversionLineRules::checkLine(db::TF_DataModule&, const common::RunState&, const LineDraft& d,
                                         Questions& ask) const
{
    const QString refusal =
        isBundle(*d.kind) ? componentLineRefusal(d.form.qty, d.stock.toDouble()) : targetLineRefusal(d.form.qty);
    if (!refusal.isEmpty()) {
        ask.notice(refusal);
        return LineCheck::Stay;
    }
    // A production date that is no date is refused here too: it would be saved as typed.
    if (common::checkDateText(d.batch.scrq) == u"Error") {
        ask.notice(text(texts::kProductionDateMessage));
        return LineCheck::Stay;
    }
    return LineCheck::Write;
}

LineValues ConversionLineRules::lineValues(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d) const
{
    // Starts from the draft's common values and sets price, quantity and total on top, so the
    // total always belongs to the price and quantity written with it and is rounded as the
    // settings ask.
    LineValues v = draftValues(dm, state, d);
    v.set(&LineColumns::price, d.form.price)
        .set(&LineColumns::qty, d.form.qty)
        .set(&LineColumns::total, conversionAmount(state, d.form.price, d.form.qty))
        .setExtra("warehouse", d.text(kWarehouse));
    if (d.isNew())
        v.setExtra("picked", 1);
    return v;
}

const ConversionLineRules& conversionLineRules()
{
    static const ConversionLineRules rules;
    return rules;
}

// Returns whether that was the last line, in which case the pending header is gone too and the
// caller no longer has a document to show.
bool deletePendingLine(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& s,
                       const QString& number, std::int64_t lineId)
{
    db::Transaction tx(dm.ADOConn);
    LineRepository(dm, s).remove(lineId);
    const bool last =
        dm.getSqlValue(QStringLiteral("select 1 from %1 where gl_djh=? limit 1").arg(name(s.lineTable)), {number}).isEmpty();
    if (last) {
        dm.execSql(QStringLiteral("delete from %1 where gl_djh=? and %2=0").arg(name(s.headerTable), name(s.status)),
                   {number});
        common::writeLog(dm, state, text(conversionOf(s).deletedLog) + number);
    } else if (isBundle(s)) {
        recomputePendingBundleCost(dm, number);
    }
    tx.commit();
    return last;
}

void deletePendingConversion(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& s,
                             const QString& number)
{
    db::Transaction tx(dm.ADOConn);
    // An approved document under the number is not this one to delete.
    dm.execSql(QStringLiteral("delete from %1 where gl_djh=? and %2=0").arg(name(s.headerTable), name(s.status)), {number});
    // Lines are tied to a header by the number alone. While an approved header remains under it,
    // they cannot be told apart from that document's lines and are kept.
    if (dm.getSqlValue(QStringLiteral("select 1 from %1 where gl_djh=? limit 1").arg(name(s.headerTable)), {number}).isEmpty())
        dm.execSql(QStringLiteral("delete from %1 where gl_djh=?").arg(name(s.lineTable)), {number});
    common::writeLog(dm, state, text(conversionOf(s).deletedLog) + number);
    tx.commit();
}

// ---- the pickers -----------------------------------------------------------------------------

namespace {

// The warehouse is joined through ghs_sn, so a scratch row of a conversion holds the warehouse
// code in that column.
QString conversionScratchSql()
{
    return scratchGoodsListSql("jxc_tempspxf", "b.g_name, b.dw_name, b.gg_name, b.color_name, c.ck_name", true,
                               " left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ghs_sn)");
}

GoodsList::Columns conversionListColumns(const char* stock)
{
    return listedGoodsColumns({QString::fromLatin1(stock), QStringLiteral("kc_cbj")}, {QStringLiteral("g_tym")});
}

}  // namespace

// Offers every enabled product except the excluded one, whether or not it is in stock, since
// targets come into stock. g_kc is selected a second time as kc_sl because the shared list columns
// look for that name.
GoodsQuery SplitTargetVariant::goodsQuery(const common::RunState&, const DocContext&, const PickerFilter& filter) const
{
    return listedGoodsQuery(filter, {.select = QStringLiteral(R"(
        select a.id, a.g_sn, a.g_name, a.g_jm, a.dw_name, a.gg_name, a.color_name, a.g_sccs, a.g_tym, a.g_jj,
               a.g_kc, a.g_kc as kc_sl
        from jxc_goods a
        where ifnull(a.g_jy,0)=0 and a.g_sn<>'00000000' and a.g_sn<>?)"),
                                   .params = {excluded_},
                                   .stockColumn = QStringLiteral("a.g_kc"),
                                   .order = QStringLiteral("a.g_cgpl desc")});
}

GoodsList::Columns SplitTargetVariant::listColumns() const
{
    GoodsList::Columns c = conversionListColumns("kc_sl");
    c.numberFields << QStringLiteral("g_kc") << QStringLiteral("g_jj");
    return c;
}

// Adds a target without opening the dialog. The proposed quantity is the split coefficient, or 1
// when that is not positive.
bool SplitTargetVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& state, const PickContext& context,
                                  const PickedGoods& goods, PickerQuestions&) const
{
    LineDraft line = openDraft(dm, state, conversionLineRules(), context.doc,
                               {.target = LineTarget::ScratchNew, .goods = goods.code,
                                .proposedQty = coefficient_ > 0 ? coefficient_ : 1});
    // openLine may have picked another warehouse for a new target; here the document's own is
    // used, so the price must be taken again for it on the next line.
    line.extras[kWarehouse] = context.doc.warehouseCode;
    line.form.priceChanged(posting::getCostPriceAt(dm, state, goods.code, context.doc.warehouseCode, context.doc.date));
    line.batch = {QString(), QStringLiteral("0000-00"), dm.clock().todayText(), QString()};
    return writeDraft(dm, state, conversionLineRules(), line).id > 0;
}

QString SplitTargetVariant::scratchListSql() const
{
    return conversionScratchSql();
}

// The inner join leaves out products that have no stock row in the document's warehouse. The
// parameters are positional: the warehouse belongs to the join and must come before the excluded
// product.
GoodsQuery BundleComponentVariant::goodsQuery(const common::RunState&, const DocContext& doc,
                                              const PickerFilter& filter) const
{
    return listedGoodsQuery(filter, {.select = QStringLiteral(R"(
        select a.id, a.g_sn, a.g_name, a.g_jm, a.dw_name, a.gg_name, a.color_name, a.g_sccs, a.g_tym,
               b.kc_cbj, b.kc_sl
        from jxc_goods a join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=?
        where ifnull(a.g_jy,0)=0 and a.g_sn<>'00000000' and a.g_sn<>?)"),
                                   .params = {doc.warehouseCode, excluded_},
                                   .stockColumn = QStringLiteral("b.kc_sl")});
}

GoodsList::Columns BundleComponentVariant::listColumns() const
{
    return conversionListColumns("kc_sl");
}

// Adds one piece of a component without the dialog. One batch supplies it, so after the listed
// stock the batch itself must hold at least 1, which is the quantity openLine gives a new
// component.
bool BundleComponentVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& state, const PickContext& context,
                                      const PickedGoods& goods, PickerQuestions& ask) const
{
    const QString warehouse = context.doc.warehouseCode;
    if (goods.listedStock < 1) {
        ask.notice(text(texts::kComponentShort));
        return false;
    }
    // Takes the batch that expires first, as the texts sort by year and month: "2025-03" comes
    // before "2025-11". A batch without an expiry sorts ahead of both, and the lower id wins a
    // tie. Only this one batch is examined; later ones are not tried if it holds less than 1.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select t_sl, t_ph, t_yxq, t_scrq, t_mjph from jxc_tkc where g_sn=? and ck_sn=? and t_sl>0
        order by ifnull(t_yxq,''), id limit 1)"));
    st.bind({goods.code, warehouse});
    double batchStock = 0;
    LineBatch batch;
    if (st.step()) {
        batchStock = st.value(0).toDouble();
        batch = {st.value(1).toText(), st.value(2).toText(), st.value(3).toText(), st.value(4).toText()};
    }
    st.reset();
    if (batchStock < 1) {
        ask.notice(text(texts::kComponentShort));
        return false;
    }
    LineDraft line = openDraft(dm, state, conversionLineRules(), context.doc,
                               {.target = LineTarget::ScratchNew, .goods = goods.code});
    line.batch = batch;
    return writeDraft(dm, state, conversionLineRules(), line).id > 0;
}

QString BundleComponentVariant::scratchListSql() const
{
    return conversionScratchSql();
}

// A component needs a batch with something in it, while a split target may join a batch that is
// empty now. The newest comes first, and the dialog proposes that one.
Query conversionBatchesQuery(const DocStorage& s, const QString& product, const QString& warehouse)
{
    return {QStringLiteral(R"(
        select t.*, g.g_name from jxc_tkc t
        left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        where t.g_sn=? and t.ck_sn=?%1 order by t.id desc)")
                .arg(isBundle(s) ? QStringLiteral(" and t.t_sl>0") : QString()),
            {product, warehouse}};
}

// ---- the lists -------------------------------------------------------------------------------

namespace {

// The status is the first placeholder, so the callers start their parameter list with it: 0 for
// pending, 1 for approved. Product and warehouse are inner joins, so a header whose product or
// warehouse row is gone is not listed; a missing user only leaves the name empty.
QString headerListSql(const DocStorage& s)
{
    const QString p = name(s.columnPrefix);
    return QStringLiteral(R"(
        select h.*, h.%2 as rq, h.%3cbj as cbj, h.%3sl as sl, round(ifnull(h.%3cbj,0)*ifnull(h.%3sl,0), 8) as zje,
               h.%3note as dnote, h.%3checker as checker, h.%3chkrq as chkrq,
               g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, c.ck_name, u.u_name
        from %1 h
        join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=h.g_sn)
        join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn)
        where h.%3status=?)")
        .arg(name(s.headerTable), name(s.date), p);
}

// Each condition adds its values to params as it is built, so the returned text must be appended
// in the order of the calls, or the placeholders get the wrong values.
QString commonFilters(const common::RunState& state, const QString& key, db::Params& params)
{
    QString sql;
    sql += common::operatorWarehouseFilter(state, QStringLiteral("h.ck_sn"), params);
    // Tested for emptiness after cleaning, so a search text with nothing left in it adds no
    // condition and all rows stay in the list.
    const QString k = common::safeText(key.trimmed());
    if (!k.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("ifnull(g.g_name,'')"), QStringLiteral("ifnull(g.g_jm,'')"),
                                       QStringLiteral("ifnull(h.g_sn,'')"), QStringLiteral("ifnull(g.gg_name,'')")},
                                      k, params);
    return sql;
}

}  // namespace

Query pendingConversionsQuery(const common::RunState& state, const DocStorage& s, const QString& key)
{
    db::Params params{0};
    QString sql = headerListSql(s) + commonFilters(state, key, params) + QStringLiteral(" order by h.gl_djh");
    return {sql, params};
}

Query approvedConversionsQuery(const common::RunState& state, const DocStorage& s, const ConversionSearch& f)
{
    db::Params params{1};
    // The day range comes directly after the status here, in both the text and the parameters; the
    // filters below follow in the same order.
    QString sql = headerListSql(s) + dayRange(QStringLiteral("h.") + name(s.date), f.from, f.to, params);
    sql += commonFilters(state, f.key, params);
    sql += chosenValue(QStringLiteral("h.ck_sn"), f.warehouse, params);
    sql += chosenValue(QStringLiteral("h.u_sn"), f.handler, params);
    sql += QStringLiteral(" order by h.gl_djh desc");
    return {sql, params};
}

Query conversionLinesQuery(const DocStorage& s, const QString& number)
{
    // The record's prefix is passed in place of a document number, since conversionKind looks only
    // at how the text begins; the real number is bound as the parameter.
    return {conversionKind(name(s.prefix)).documentLinesSql, {number}};
}

}  // namespace stock
