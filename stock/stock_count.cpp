/*
 * Takes a stock count from its lines to its approval. A line pairs a counted quantity with the
 * book quantity of its product or batch, and the difference at cost price is the line's value.
 * Lines arrive through the line form, the batch picker or a workbook import; the last two first
 * park rows under the operator's name in a scratch table. Approval turns the differences into
 * ledger rows, moves stock, batch, month and average cost figures by them, and books the total
 * value difference. Saving and approving are both refused once a counted product has later ledger
 * rows in that warehouse. The rest builds the query page and cancels the documents dated after the
 * last approved count.
 */
#include "stock/stock_count.h"

#include "common/documents/movement_kind.h"
#include "common/documents/picker_lists.h"
#include "common/doc_numbers.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/line_repository.h"
#include "common/documents/sheet_rows.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/sheet_writer.h"
#include "common/number_format.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/batch_stock.h"
#include "posting/decimals.h"
#include "posting/moving_average.h"
#include "posting/stock_totals.h"
#include "posting/uncheck.h"
#include "posting/unpost_steps.h"
#include "stock/texts.h"

namespace stock {

using namespace common::documents;
using posting::detail::stored;

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

DocKind makeCountKind()
{
    DocKind k = movementKind(kPD);
    k.caption = text(texts::kCountCaption);
    k.pendingCaption = QStringLiteral("待审核盘点单");
    // Only the lines this operator entered, in entry order. The goods row is picked by its
    // smallest id, so a code that stands twice in jxc_goods does not double the line; the same
    // join returns in the other queries here.
    k.entryLinesSql = QStringLiteral(R"(
        select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, b.g_sccs, a.pd_sl-a.kc_sl as cysl
        from jxc_kcpdsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        where a.gl_djh=? and a.a_name=? order by a.id)");
    // The whole document whoever entered the lines, newest line first, hence a single parameter
    // where the entry query takes two.
    k.documentLinesSql = QStringLiteral(R"(
        select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, a.pd_sl-a.kc_sl as cysl
        from jxc_kcpdsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        where a.gl_djh=? order by a.id desc)");
    k.staffFlag = QStringLiteral("u_kc");
    k.entryRight = {QStringLiteral("kcgl"), 2};
    k.saveQuestionApprove = QString::fromUtf16(texts::kCountSaveApproveQuestion);
    k.saveQuestionPending = QString::fromUtf16(texts::kCountSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加库存盘点单");
    k.deletedLogText = QStringLiteral("删除库存盘点单：");
    return k;
}

// The first ledger row after the count day of a product counted on the document, in its
// warehouse; a row of the count day itself without a time of day compares lower.
QString laterBusiness(db::TF_DataModule& dm, const QString& number, const QString& date, const QString& warehouse)
{
    // The comparison is on text: for a count on 2024-03-05 a row of "2024-03-05 14:00:00" is not
    // later than "2024-03-05 23:59:59", while "2024-03-06" is. Rows without a document number are
    // passed over, because the number is the answer and an empty answer means no later business. A
    // document without lines finds nothing.
    return dm.getSqlValue(QStringLiteral(R"(
        select gl_djh from jxc_goodslist
        where ck_sn=? and gl_kdrq>? and ifnull(gl_djh,'')<>''
          and g_sn in (select g_sn from jxc_kcpdsp where gl_djh=?)
        order by id limit 1)"),
                          {warehouse, date.left(10) + QStringLiteral(" 23:59:59"), number});
}

// What approval needs of a header still waiting: the row's id to claim it, and the date and
// warehouse for the check on later business.
struct PendingHeader {
    std::int64_t id = 0;
    QString date;
    QString warehouse;
};

// Answers nothing both for an unknown number and for one already approved. Where several pending
// rows share the number, the one with the smallest id is taken.
std::optional<PendingHeader> pendingHeader(db::TF_DataModule& dm, const QString& number)
{
    db::Statement st(dm.ADOConn, QStringLiteral(
        "select id, pd_rq, ck_sn from jxc_kcpd where gl_djh=? and pd_status=0 order by id limit 1"));
    st.bind({number});
    if (!st.step())
        return std::nullopt;
    return PendingHeader{st.value(0).toInteger(), st.value(1).toText(), st.value(2).toText()};
}

// Books the value the count gained or lost as one row in jxc_yyfy. The amount keeps its sign: a
// sum of -30 becomes an expense row with -30 and flag 1, a sum of 30 an income row with 30 and
// flag 2. It opens no transaction itself, so it belongs inside the approval's.
void bookValueDifference(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                         const QString& date, const QString& staff, double sum)
{
    if (sum == 0)
        return;
    const bool expense = sum < 0;
    const QString kind = expense ? QStringLiteral("费用") : QStringLiteral("收入");
    dm.execSql(QStringLiteral(R"(
        insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, fy_flag, de_sn, fy_kmmc, fy_chk)
        values (?, ?, ?, ?, ?, ?, ?, ?, ?, '100001', '现金', '1'))"),
               {number, date, kind, sum, staff, QStringLiteral("商品盘点单") + number + QStringLiteral("成本差额"),
                state.curOperatorName, kind, expense ? QStringLiteral("1") : QStringLiteral("2")});
}

}  // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
const DocKind& countKind()
{
    static const DocKind kind = makeCountKind();
    return kind;
}

// ---- the rules -------------------------------------------------------------------------------

ColumnValues CountRules::headerValues(const common::RunState& s, const DocHeader& h) const
{
    // Both sums start at 0 because a header is written without looking at its lines; updatePdsl
    // puts the real sums in from afterHeader.
    ColumnValues v = commonHeaderValues(s, kPD, h, {.note = HeaderNote::Cleaned});
    v.insert(v.end(), {{QStringLiteral("pd_sl"), 0}, {QStringLiteral("kc_sl"), 0}});
    return v;
}

void CountRules::afterHeader(db::TF_DataModule& dm, const common::RunState&, const QString& number,
                             const DocHeader&) const
{
    updatePdsl(dm, number);
}

QString CountRules::refuseSave(db::TF_DataModule& dm, const common::RunState&, const DocHeader& h) const
{
    return countSaveRefusal(dm, h.number, h.date, h.warehouse);
}

void CountRules::removeLine(db::TF_DataModule& dm, const DocKind&, const QString& number, std::int64_t lineId) const
{
    // A product is counted as a whole: its other batches on the document go with it.
    db::Transaction tx(dm.ADOConn);
    // The product must be read before the first delete, since the line that names it is gone
    // afterwards. The second delete is bound to the document number, so the same product on other
    // counts stays.
    const QString goods = dm.getSqlValue(QStringLiteral("select g_sn from jxc_kcpdsp where id=?"), {qint64(lineId)});
    dm.execSql(QStringLiteral("delete from jxc_kcpdsp where id=?"), {qint64(lineId)});
    dm.execSql(QStringLiteral("delete from jxc_kcpdsp where gl_djh=? and g_sn=?"), {number, goods});
    tx.commit();
}

// Answers the refusal text. It is empty after an approval and also when nothing is pending under
// the number, so a caller can't tell these two apart by it.
QString CountRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    const std::optional<PendingHeader> h = pendingHeader(dm, doc.number);
    if (!h)
        return {};
    // Asked again here although saving asked too: business may have been posted between the save
    // and the approval.
    const QString message = getPdMsg(dm, doc.number, h->date, h->warehouse);
    if (!message.isEmpty())
        return message;
    return approveCount(dm, state, doc.number).refusal;
}

Query CountRules::pendingQuery(const common::RunState& state, const DocKind&, const PendingSearch& search) const
{
    QString sql = QStringLiteral(R"(
        select a.*, c.ck_name, a.pd_sl-a.kc_sl as cysl from jxc_kcpd a
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        where a.pd_status=0)");
    db::Params params;
    // The placeholders are filled by position, so each condition must add its parameters in the
    // order in which its text joins the statement: the warehouse filter first, then the search
    // key.
    sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
    sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("ifnull(a.gl_djh,'')")}, search.key, params);
    sql += search.descending ? QStringLiteral(" order by a.gl_djh desc") : QStringLiteral(" order by a.gl_djh");
    return {sql, params};
}

void CountRules::recomputePendingTotals(db::TF_DataModule& dm, const common::RunState&, const DocKind&,
                                        const QString& number) const
{
    updatePdsl(dm, number);
}

// Prepares a line for the form and fixes the book quantity it is compared with. That quantity
// travels in the draft's "book" extra, where lineValues picks it up.
void CountRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    if (d.request.target == LineTarget::ScratchNew) {
        // A new line picked from the list names a row of jxc_tkc, not a product. The product and
        // batch are resolved before the base class opens the line, so that it finds them in the
        // draft.
        const PickedBatch b = batchOfRow(dm, d.request.sourceRow);
        d.request.goods = b.product;
        d.batch = {b.batch, b.expiry, b.production, b.sterile};
    }
    DocumentRules::openLine(dm, state, d);
    // The batch as the warehouse has it now, found by its number and expiry.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select t_sl, t_ph, t_yxq, t_scrq, t_mjph from jxc_tkc
        where ck_sn=? and g_sn=? and ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? order by id limit 1)"));
    st.bind({d.doc.warehouseCode, d.goods.code, d.batch.ph, d.batch.yxq});
    // A batch the warehouse does not hold counts as 0 in stock, so whatever is counted of it is
    // surplus.
    d.batchStock = st.step() ? stored(st.value(0).toDouble()) : 0;
    d.stock = common::formatNumber(d.batchStock, common::qtyColumnFormat(state.quantityDecimals));
    if (d.isNew()) {
        // The counted quantity is proposed as the book quantity, so a line accepted unchanged has
        // no difference and approval posts nothing for it.
        d.form.qty = d.batchStock;
        d.extras[QStringLiteral("book")] = d.batchStock;
    } else {
        // An existing line keeps the book quantity it was written with. Taking today's stock
        // instead would shift the difference each time the line is opened after a stock movement.
        d.extras[QStringLiteral("book")] =
            LineRepository(dm, d.table()).text(d.lineId(), name(d.table().line.bookQty)).toDouble();
    }
}

// Zero is a valid count, meaning nothing was found; only a negative quantity keeps the form open.
LineCheck CountRules::checkLine(db::TF_DataModule&, const common::RunState&, const LineDraft& d, Questions& ask) const
{
    if (d.form.qty < 0) {
        ask.notice(text(texts::kNegativeCount));
        return LineCheck::Stay;
    }
    return LineCheck::Write;
}

// Adds the count's own figures to the common draft values. The cost price is read anew at each
// write, so editing a line also brings its price up to date; without a stock row for the product
// in this warehouse the price is 0, and so is the value difference.
LineValues CountRules::lineValues(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d) const
{
    const double price = stored(
        dm.getSqlValue(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
                       {d.goods.code, d.doc.warehouseCode})
            .toDouble());
    const double book = d.number(QStringLiteral("book"));
    LineValues v = draftValues(dm, state, d);
    v.set(&LineColumns::qty, stored(d.form.qty))
        .set(&LineColumns::price, price)
        .set(&LineColumns::total, countValueDifference(state, price, d.form.qty, book));
    // The book quantity is written once, with the new line. Later edits leave the column alone,
    // and openLine reads it back from there.
    if (d.isNew())
        v.set(&LineColumns::bookQty, stored(book)).setExtra("physicalStock", stored(book));
    return v;
}

const CountRules& countRules()
{
    static const CountRules rules;
    return rules;
}

// ---- save and approval -----------------------------------------------------------------------

QString countSaveRefusal(db::TF_DataModule& dm, const QString& number, const QString& date, const QString& warehouse)
{
    const QString day = date.left(10);
    // Counts in a warehouse must go forward in time. The query does not look at pd_status, so a
    // later count that is still pending blocks the save as well.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_kcpd where ck_sn=? and pd_rq>? limit 1"), {warehouse, day})
             .isEmpty())
        return QString::fromUtf16(texts::kLaterCountRefusal).arg(day);
    if (!laterBusiness(dm, number, day, warehouse).isEmpty())
        return QString::fromUtf16(texts::kLaterBusinessRefusal).arg(day);
    return {};
}

// The approval's check on later business; empty means it may go on. The message names the count
// day, the first later document found and the count itself, in that order. Later counts are looked
// at only when saving, in countSaveRefusal.
QString getPdMsg(db::TF_DataModule& dm, const QString& number, const QString& date, const QString& warehouse)
{
    const QString later = laterBusiness(dm, number, date, warehouse);
    if (later.isEmpty())
        return {};
    return QString::fromUtf16(texts::kCountVoided).arg(date.left(10), later, number);
}

// Runs in one transaction: claim the header, copy the differences to the ledger, move the figures
// row by row, then log and book the value. An early return comes before the commit. The check on
// later business is not made here, so callers ask getPdMsg first, as approve does.
ApprovalOutcome approveCount(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    const QString today = dm.clock().todayText();
    db::Transaction tx(dm.ADOConn);
    // Read again inside the transaction, because the header approve saw may have been approved in
    // the meantime.
    const std::optional<PendingHeader> h = pendingHeader(dm, number);
    if (!h)
        return {ApprovalOutcome::Result::AlreadyApproved, {}};
    // The status in the condition makes this update the claim: of two approvals of one count only
    // the first changes a row. The second sees 0 changes and leaves before it touches stock.
    dm.execSql(QStringLiteral("update jxc_kcpd set pd_status=1, pd_checker=?, pd_chkrq=? where id=? and pd_status=0"),
               {state.curOperatorName, today, qint64(h->id)});
    if (dm.ADOConn.changes() == 0)
        return {ApprovalOutcome::Result::AlreadyApproved, {}};
    // The claimed row now has status 1, so this removes only further pending header rows with the
    // same number.
    dm.execSql(QStringLiteral("delete from jxc_kcpd where gl_djh=? and pd_status=0"), {number});
    // Gives each line a key that the insert copies into the ledger row. The later join on id2
    // finds the line by it, so this has to come before the insert.
    dm.execSql(QStringLiteral("update jxc_kcpdsp set id2=id where gl_djh=?"), {number});

    // Ledger ids above this mark belong to this approval. An empty ledger gives 0, so the mark
    // works for the very first row too.
    const qint64 before = dm.getSqlValue(QStringLiteral("select ifnull(max(id),0) from jxc_goodslist")).toLongLong();
    // Only lines with a difference reach the ledger. With 8 counted, 10 on the books and a price
    // of 5, gl_sl is -2, gl_sysl is 8 and the amount is the line's stored -10. Rounding to 8
    // places keeps floating point residue from passing as a difference. The running figures gl_kc
    // and gl_kczje go in as 0.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name,
            gl_dj, gl_pjjj, gl_taxdj, gl_sl, gl_zje, gl_je, gl_sysl, gl_dzl,
            gl_lr, gl_dqkc, gl_kc, gl_kczje, gl_sqsl, gl_sqje, gl_tax, gl_taxje, gl_lsj,
            u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_fdmc, t_yxq, t_ph, t_scrq, t_mjph,
            gl_checker, gl_chkrq, gl_note, id2)
        select 'pd', ?1, c.pd_rq, b.g_sn, d.g_name, d.g_jm, d.dw_name, d.gg_name, d.color_name,
            ifnull(b.pd_dj,0), ifnull(b.pd_dj,0), ifnull(b.pd_dj,0), round(ifnull(b.pd_sl,0)-ifnull(b.kc_sl,0), 8),
            ifnull(b.pd_zje,0), ifnull(b.pd_zje,0), ifnull(b.pd_sl,0), 1,
            0, 0, 0, 0, 0, 0, 0, 0, 0,
            e.u_name, b.a_name, c.ck_sn, f.ck_name, '', ?2, '', b.t_yxq, b.t_ph, b.t_scrq, b.t_mjph,
            ?3, ?4, c.pd_note, b.id2
        from jxc_kcpdsp b join jxc_kcpd c on c.id=?5
        left join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        left join jxc_user e on e.id=(select min(id) from jxc_user where u_sn=c.u_sn)
        left join jxc_ckxx f on f.id=(select min(id) from jxc_ckxx where ck_sn=c.ck_sn)
        where b.gl_djh=?1 and round(ifnull(b.pd_sl,0)-ifnull(b.kc_sl,0), 8)<>0 order by b.id)"),
               {number, text(texts::kCountSupplierName), state.curOperatorName, today, qint64(h->id)});

    posting::refreshMonthStockTotals(dm, h->date.left(7));
    const std::vector<posting::detail::PostedRow> rows = posting::detail::readLedgerRows(
        dm,
        QStringLiteral("select %1 from jxc_goodslist a join jxc_kcpdsp b on a.gl_djh=b.gl_djh and a.id2=b.id2 "
                       "where a.gl_djh=? and a.id>%2 order by a.id")
            .arg(posting::detail::ledgerRowColumns(QStringLiteral("a.")))
            .arg(before),
        number);
    // The moving average's re-runs read their starting points and walks for every line at once.
    std::vector<posting::LedgerReruns::Row> reruns;
    reruns.reserve(rows.size());
    // One entry per ledger row in the same order, because the loop below addresses a re-run by the
    // row's index.
    for (const posting::detail::PostedRow& r : rows)
        reruns.push_back({r.id, {r.product, r.warehouse, r.date, db::Value(QStringLiteral("pd"))}});
    posting::LedgerReruns movingAverage(dm, state, std::move(reruns), false);
    double sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const posting::detail::PostedRow& r = rows[i];
        // Stock counted where the warehouse had no stock row gets one, so ledger and stock
        // never part. The insert's own condition tells whether the row is there, so it goes
        // without waiting for an answer, as the stock's moves after it do.
        dm.ADOConn.execLater(QStringLiteral(R"(
            insert into jxc_kcsp (kc_sl, kc_zsl, kc_xssl, kc_cbj, g_sn, ck_sn) select 0, 0, 0, ?1, ?2, ?3
            where not exists (select 1 from jxc_kcsp where g_sn=?2 and ck_sn=?3))"),
                             {r.price, r.product, r.warehouse});
        posting::detail::moveStock(dm, r.product, r.warehouse, r.quantity, r.quantity);
        posting::detail::moveProduct(dm, r.product, r.quantity);
        posting::detail::moveMonthTotal(dm, r.date, r.warehouse, r.quantity, r.amount);
        // The index is the row's place in `reruns`, so filtering or sorting one of the two lists
        // alone would re-run the wrong product.
        movingAverage.rerun(i);
        posting::addBatchStock(dm, r.product, r.warehouse, r.quantity, r.batch);
        sum += r.amount;
    }
    // The number logged is that of the posted differences; products counted exactly as booked are
    // not in it.
    common::writeLog(dm, state,
                     QStringLiteral("库存盘点单通过") + number + QStringLiteral("审核，共") + QString::number(rows.size())
                         + QStringLiteral("个商品"));
    const QString staff = dm.getSqlValue(QStringLiteral("select u_sn from jxc_kcpd where id=?"), {qint64(h->id)});
    // Gains and losses are netted over the document: rows of -10 and 4 give a single expense of
    // -6. The booking comes before the commit, so stock and money change together or not at all.
    bookValueDifference(dm, state, number, h->date, staff, stored(sum));
    tx.commit();
    return {ApprovalOutcome::Result::Approved, {}};
}

// The value of a difference, negative for a shortage: price 5, counted 8, book 10 gives -10. When
// totals are rounded, price 3.333, counted 7 and book 4 give 9.999, which becomes 10 at two
// decimals; otherwise the product is not cut to the totals' decimals.
double countValueDifference(const common::RunState& state, double price, double counted, double book)
{
    const double v = price * (counted - book);
    return stored(state.roundTotals ? db::roundTo(v, posting::detail::totalDecimals(state)) : v);
}

// ---- lines -----------------------------------------------------------------------------------

void updatePdsl(db::TF_DataModule& dm, const QString& number)
{
    // total() answers 0 where sum() would answer null, so a document whose last line was removed
    // shows 0. The status condition leaves the sums of approved counts untouched.
    dm.execSql(QStringLiteral(R"(
        update jxc_kcpd set pd_sl=round((select total(pd_sl) from jxc_kcpdsp where gl_djh=?1), 8),
                            kc_sl=round((select total(kc_sl) from jxc_kcpdsp where gl_djh=?1), 8)
        where gl_djh=?1 and pd_status=0)"),
               {number});
}

// ---- the batch picker ------------------------------------------------------------------------

GoodsQuery CountPickerVariant::goodsQuery(const common::RunState&, const DocContext& doc,
                                          const PickerFilter& filter) const
{
    // The picker lists batches, not products: the row id is that of jxc_tkc, which is what
    // batchOfRow expects back. Batches with negative stock are listed too, as only zero is left
    // out.
    return listedGoodsQuery(filter, {.select = QStringLiteral(R"(
        select t.id, t.t_sl as kc_sl, t.t_ph, t.t_yxq, t.t_scrq, t.t_mjph, a.g_sn, a.g_name, a.g_jm, a.dw_name,
               a.gg_name, a.g_sptm, a.color_name, a.g_sccs, a.g_tym
        from jxc_tkc t join jxc_goods a on a.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        where t.ck_sn=? and ifnull(t.t_sl,0)<>0 and ifnull(a.g_jy,0)=0 and t.g_sn<>'00000000')"),
                                   .params = {doc.warehouseCode},
                                   .stockColumn = QStringLiteral("t.t_sl"),
                                   .order = QStringLiteral("a.g_sn, t.id")});
}

QString CountPickerVariant::pickRefusal(db::TF_DataModule& dm, const PickContext& context,
                                        const PickedGoods& goods) const
{
    return batchPicked(dm, context.doc.operatorName, batchOfRow(dm, goods.rowId)) ? text(texts::kAlreadyPicked)
                                                                                  : QString();
}

// The refusal is shown to the operator here, and the answer only tells whether the batch was
// added.
bool CountPickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState&, const PickContext& context,
                                  const PickedGoods& goods, PickerQuestions& ask) const
{
    const QString refusal =
        quickAddBatch(dm, context.doc.operatorName, context.doc.warehouseCode, batchOfRow(dm, goods.rowId));
    if (!refusal.isEmpty())
        ask.notice(refusal);
    return refusal.isEmpty();
}

// An id without a row gives a batch with all fields empty, not an error.
PickedBatch batchOfRow(db::TF_DataModule& dm, std::int64_t rowId)
{
    PickedBatch b;
    db::Statement st(dm.ADOConn, QStringLiteral("select g_sn, t_ph, t_yxq, t_scrq, t_mjph from jxc_tkc where id=?"));
    st.bind({qint64(rowId)});
    if (st.step())
        b = {st.value(0).toText(), st.value(1).toText(), st.value(2).toText(), st.value(3).toText(),
             st.value(4).toText()};
    return b;
}

TransferTarget CountPickerVariant::transfer(const common::RunState&) const
{
    TransferTarget t = shapedTransfer(kPD);
    t.skipsGoodsOnDocument = true;
    return t;
}

const CountPickerVariant& countPickerVariant()
{
    static const CountPickerVariant variant;
    return variant;
}

// A batch counts as picked only when the product and all four batch fields agree, with null and
// empty treated alike. Two batches that differ in production date alone can thus both be picked.
// The rows of other operators play no part.
bool batchPicked(db::TF_DataModule& dm, const QString& operatorName, const PickedBatch& b)
{
    return !dm.getSqlValue(QStringLiteral(R"(
        select 1 from jxc_tempspxf where a_name=? and g_sn=? and ifnull(t_ph,'')=? and ifnull(t_yxq,'')=?
          and ifnull(t_scrq,'')=? and ifnull(t_mjph,'')=? limit 1)"),
                           {operatorName, b.product, b.batch, b.expiry, b.production, b.sterile})
                .isEmpty();
}

// Parks one batch in the operator's scratch rows with its whole stock as the counted quantity. The
// answer is the refusal text, empty when the row was added.
QString quickAddBatch(db::TF_DataModule& dm, const QString& operatorName, const QString& warehouse,
                      const PickedBatch& b)
{
    if (batchPicked(dm, operatorName, b))
        return text(texts::kAlreadyPicked);
    // These zeros stay when the batch has no positive stock or the product has no stock row in the
    // warehouse; the batch is still added.
    double stock = 0, price = 0;
    {
        // The block ends the read before the insert below starts.
        db::Statement st(dm.ADOConn, QStringLiteral(R"(
            select t.t_sl, k.kc_cbj from jxc_tkc t join jxc_kcsp k on k.g_sn=t.g_sn and k.ck_sn=t.ck_sn
            where t.g_sn=? and t.ck_sn=? and ifnull(t.t_ph,'')=? and ifnull(t.t_yxq,'')=? and t.t_sl>0
            order by t.id limit 1)"));
        st.bind({b.product, warehouse, b.batch, b.expiry});
        if (st.step()) {
            stock = stored(st.value(0).toDouble());
            price = stored(st.value(1).toDouble());
        }
    }
    // The scratch columns have their own meaning here: ts_dj, ts_sl and ts_je hold the stock,
    // ts_dzl the cost price and ts_zje the value difference, 0 at the start. The import lays its
    // rows out differently, with the price in ts_dj and the stock in ts_zje, so the two kinds of
    // rows must not be read by the same statement.
    LineRepository(dm, kCountScratch)
        .insert({{QStringLiteral("g_sn"), b.product}, {QStringLiteral("ts_dj"), stock}, {QStringLiteral("ts_sl"), stock},
                 {QStringLiteral("ts_je"), stock}, {QStringLiteral("ts_dzl"), price}, {QStringLiteral("ts_zje"), 0},
                 {QStringLiteral("a_name"), operatorName}, {QStringLiteral("t_ph"), b.batch},
                 {QStringLiteral("t_yxq"), b.expiry}, {QStringLiteral("t_scrq"), b.production},
                 {QStringLiteral("t_mjph"), b.sterile}});
    return {};
}

TransferOutcome transferPickedBatches(db::TF_DataModule& dm, const common::RunState& state, const DocContext& doc)
{
    return transferScratch(dm, state, countPickerVariant().transfer(state), doc);
}

// ---- the workbook import ---------------------------------------------------------------------

ImportCheck checkImportRows(db::TF_DataModule& dm, const QString& operatorName, const QString& warehouse,
                            const std::vector<ImportRow>& rows)
{
    // Checks the workbook's rows and parks all of them, good and bad, so that the preview can show
    // each with its note. Nothing reaches the document before importCountLines. Whatever the
    // operator had in the scratch table is cleared first, picked batches included.
    ImportCheck out;
    out.total = int(rows.size());
    db::Transaction tx(dm.ADOConn);
    common::documents::clearScratch(dm, operatorName);
    LineRepository scratch(dm, kBatchScratch);
    for (const ImportRow& r : rows) {
        QString note = text(texts::kImportOk);
        bool ok = true;
        // Each failure replaces the note of the one before, so the last failing check is what the
        // operator reads: a quantity of -3 with an unknown code shows the unknown code.
        const auto fail = [&](const char16_t* why) {
            note = text(why);
            ok = false;
        };
        bool number = false;
        // The conversion follows the C locale whatever the system's settings, so "2.5" is a number
        // and "2,5" is not.
        const double qty = r.quantity.toDouble(&number);
        if (r.quantity.isEmpty())
            fail(texts::kImportEmptyQty);
        else if (!number)
            fail(texts::kImportQtyNotNumber);
        else if (qty < 0)
            fail(texts::kImportNegativeQty);
        const bool known =
            !dm.getSqlValue(QStringLiteral("select 1 from jxc_goods where g_sn=? limit 1"), {r.code}).isEmpty();
        if (!known)
            fail(texts::kImportUnknownGoods);
        // Looks at the rows this loop has already parked. The first row of a code passes and each
        // repeat fails, even when the first one failed for another reason.
        if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_tempspxf where a_name=? and g_sn=? limit 1"),
                            {operatorName, r.code})
                 .isEmpty())
            fail(texts::kImportRepeated);
        double stock = 0, price = 0, book = 0;
        db::Statement st(dm.ADOConn, QStringLiteral(
            "select kc_sl, kc_cbj, kc_zsl from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1"));
        st.bind({r.code, warehouse});
        if (st.step()) {
            stock = stored(st.value(0).toDouble());
            price = stored(st.value(1).toDouble());
            book = stored(st.value(2).toDouble());
        } else if (known) {
            // An unknown code says all there is to say about the row.
            fail(texts::kImportNotInWarehouse);
        }
        if (!ok)
            ++out.failed;
        // A quantity that is no number is stored as null, not as 0, so it can't be mistaken for a
        // count of nothing. ghs_sn serves as the verdict here: "0" for a row to import, "2" for a
        // failed one.
        scratch.insert({{QStringLiteral("g_sn"), r.code},
                        {QStringLiteral("ts_dj"), price},
                        {QStringLiteral("ts_sl"), number ? db::Value(stored(qty)) : db::Value()},
                        {QStringLiteral("ts_dzl"), 1},
                        {QStringLiteral("ts_zje"), stock},
                        {QStringLiteral("ts_je"), book},
                        {QStringLiteral("ts_note"), note},
                        {QStringLiteral("ghs_sn"), ok ? QStringLiteral("0") : QStringLiteral("2")},
                        {QStringLiteral("a_name"), operatorName}});
    }
    tx.commit();
    return out;
}

// No value means the sheet could not be had; an empty list means it was read but held no rows to
// import.
std::optional<std::vector<ImportRow>> readImportWorkbook(const QString& path)
{
    const std::optional<std::vector<QStringList>> sheet = importSheetRows(path);
    if (!sheet)
        return std::nullopt;
    std::vector<ImportRow> rows;
    for (const QStringList& row : *sheet) {
        ImportRow r;
        // Columns are taken by position, quantity first and then code, as the template lays them
        // out. A row that is too short yields empty texts, and only a row with both empty is
        // skipped.
        r.quantity = row.value(0);
        r.code = row.value(1);
        if (r.quantity.isEmpty() && r.code.isEmpty())
            continue;
        rows.push_back(r);
    }
    return rows;
}

// Moves the rows that passed the check onto the document as lines. With 12 counted, 10 in stock
// and a price of 2.5 the value difference is 5. The insert, the clearing and the choice of the
// number share one transaction, so a failure leaves the parked rows for another try.
QString importCountLines(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                         const QString& date)
{
    db::Transaction tx(dm.ADOConn);
    // The number may differ from the one passed in, so the lines go to this one and callers must
    // carry on with the answer.
    const QString target = ensureFreeBeforeAdd(dm, kPD, number, date, state.curOperatorName);
    // The rows count a product as a whole: their lines carry no batch.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, a_name, pd_dj, pd_zje, kc_zsl, t_ph, t_mjph, t_yxq, t_scrq)
        select ?1, g_sn, ts_sl, ts_zje, ?2, ts_dj, round((ifnull(ts_sl,0)-ifnull(ts_zje,0))*ifnull(ts_dj,0), ?3),
               ts_je, '', '', '', ''
        from jxc_tempspxf where a_name=?2 and ghs_sn='0' order by id)"),
               {target, state.curOperatorName, posting::detail::totalDecimals(state)});
    // Failed rows are dropped here along with the imported ones.
    common::documents::clearScratch(dm, state.curOperatorName);
    tx.commit();
    return target;
}

// Total, passed and failed in this order: 10 rows with 3 failures give 10, 7 and 3.
QString importSummary(const ImportCheck& c)
{
    return QString::fromUtf16(common::kImportSummary).arg(c.total).arg(c.total - c.failed).arg(c.failed);
}

// The left join keeps rows with an unknown code in the preview, with empty product columns beside
// their note.
QString importPreviewSql()
{
    return QStringLiteral(R"(
        select t.id, t.g_sn, t.ts_dj, t.ts_dzl, t.ts_sl, t.ts_note, t.ghs_sn, g.g_name, g.dw_name, g.gg_name,
               g.color_name
        from jxc_tempspxf t left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        where t.a_name=? order by t.id)");
}

namespace {

// A sheet of captions only: there are no rows, so the cells have nothing to give.
class CountTemplateSheet : public common::SheetSource {
public:
    QList<common::SheetColumn> columns() const override
    {
        // The columns the import needs have red captions (the import window's hint says so).
        const common::SheetStyle required{true, 0xFF0000};
        // The first two columns must stay first and in this order, because readImportWorkbook
        // finds them by position. The other two only help whoever fills in the sheet.
        return {{QStringLiteral("盘点数量"), QStringLiteral("0.00"), 12, required},
                {QStringLiteral("商品编号"), {}, 16, required},
                {QStringLiteral("商品名称"), {}, 24},
                {QStringLiteral("规格型号"), {}, 16}};
    }
    int rowCount() const override { return 0; }
    common::SheetCell cell(int, int) const override { return {}; }
};

}  // namespace

void writeCountTemplate(const QString& path)
{
    common::writeXlsx(path, CountTemplateSheet());
}

// ---- the query page --------------------------------------------------------------------------

Query countQuery(const common::RunState& state, const CountSearch& search)
{
    // Approved counts only, either one row per line or one per document. Both forms start with the
    // same two date placeholders and call the header "h", so the date and warehouse conditions fit
    // either. In the detail form the header's operator is renamed h_name, as a.* already brings
    // the line's a_name.
    QString sql = search.details ? QStringLiteral(R"(
        select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, a.pd_sl-a.kc_sl as cysl,
               h.pd_rq, h.pd_checker, h.pd_chkrq, h.a_name as h_name, c.ck_name
        from jxc_kcpdsp a join jxc_kcpd h on h.gl_djh=a.gl_djh and h.pd_status=1
        left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
        where h.pd_rq>=? and h.pd_rq<=?)")
                                 : QStringLiteral(R"(
        select h.*, c.ck_name, h.pd_sl-h.kc_sl as cysl from jxc_kcpd h
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
        where h.pd_status=1 and h.pd_rq>=? and h.pd_rq<=?)");
    // The added time includes the whole last day: a count stored as "2024-03-31 16:20:00" still
    // falls within a range ending 2024-03-31.
    db::Params params{search.from, search.to + QStringLiteral(" 23:59:59")};
    sql += common::operatorWarehouseFilter(state, QStringLiteral("h.ck_sn"), params);
    const QString key = common::safeText(search.key.trimmed());
    if (search.details) {
        // The key searches the product's fields when lines are listed, and the document number
        // when documents are.
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("ifnull(b.g_sn,'')"), QStringLiteral("ifnull(b.g_jm,'')"),
                                       QStringLiteral("ifnull(b.g_name,'')")},
                                      key, params);
        sql += QStringLiteral(" order by a.gl_djh desc, a.id");
    } else {
        sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("ifnull(h.gl_djh,'')")}, key, params);
        sql += QStringLiteral(" order by h.gl_djh desc");
    }
    return {sql, params};
}

// ---- the query page's repair -----------------------------------------------------------------

QString CancelAfterCount::question() const
{
    return QString::fromUtf16(texts::kCancelAfterCountQuestion).arg(number, date);
}

// The newest approved count over all warehouses, the greater id deciding between equal dates.
// Without one the number stays empty, which cancelAfterLastCount takes as nothing to do.
CancelAfterCount lastApprovedCount(db::TF_DataModule& dm)
{
    CancelAfterCount out;
    db::Statement st(dm.ADOConn, QStringLiteral(
        "select gl_djh, pd_rq from jxc_kcpd where pd_status=1 order by pd_rq desc, id desc limit 1"));
    if (st.step()) {
        out.number = st.value(0).toText();
        out.date = st.value(1).toText();
    }
    return out;
}

QString CancelAllResult::summary() const
{
    return QString::fromUtf16(texts::kCancelAfterCountReport).arg(total).arg(cancelled);
}

// Cancels the documents in the ledger dated after the given count, one by one. There is no
// transaction around the whole, so those already cancelled stay so if a later one fails.
CancelAllResult cancelAfterLastCount(db::TF_DataModule& dm, common::RunState& state, posting::OperatorPrompts& prompts,
                                     const CancelAfterCount& last)
{
    CancelAllResult out;
    if (last.number.isEmpty())
        return out;
    // The numbers are gathered in full before the first cancellation, so the query is not still
    // walking the ledger while documents are being cancelled.
    QStringList numbers;
    {
        // A document has a ledger row per product, hence the distinct. The warehouse is not looked
        // at, so documents of every warehouse are taken.
        db::Statement st(dm.ADOConn, QStringLiteral(R"(
            select distinct gl_djh from jxc_goodslist
            where ifnull(gl_flag,'') not in ('pd','qc') and gl_kdrq>? order by gl_djh)"));
        st.bind({last.date});
        while (st.step())
            numbers << st.value(0).toText();
    }
    // Taken before the loop passes over numbers beginning with PD, so those are part of the total
    // but never of the cancelled ones.
    out.total = int(numbers.size());
    // The cancelling routines ask nothing per document.
    posting::BatchCancelPrompts quiet(prompts);
    for (const QString& n : numbers) {
        // Counts stay approved; each other document is cancelled in its own transaction.
        if (n.left(2).toUpper() == u"PD")
            continue;
        // A document that can't be cancelled does not stop the rest; it only shows as a gap
        // between the total and the cancelled count in the summary.
        if (posting::unCheckDocument(dm, state, quiet, n) == posting::UnpostResult::Ok)
            ++out.cancelled;
    }
    return out;
}

}  // namespace stock
