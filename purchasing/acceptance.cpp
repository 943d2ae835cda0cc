/*
 * Takes goods of approved purchase receipts into stock through acceptance documents, whose lines
 * point at receipt lines by id2. Everything turns on what is still open of a receipt line:
 * scanning, picking and approval read it, while approval, cancelling and the write-off change it.
 * A pending document leaves stock and receipts alone; approveAcceptance moves both in one
 * transaction and cancelAcceptance moves them back. acceptanceCancelRefusal has to be asked before
 * cancelAcceptance, which does not repeat its checks. cancelReceiptRest turns a remainder into a
 * posted purchase return, and the last functions build the list queries.
 */
#include "purchasing/acceptance.h"

#include "common/doc_numbers.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/line_repository.h"
#include "common/documents/movement_kind.h"
#include "common/documents/picker_lists.h"
#include "common/documents/query_filters.h"
#include "common/documents/storage.h"
#include "common/combo_sql.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/documents.h"
#include "posting/stock_totals.h"
#include "posting/unpost_steps.h"
#include "purchasing/receipt.h"

namespace purchasing {

using namespace common::documents;

namespace {

// What is still to accept of a receipt line b.
constexpr char kOpenRest[] = "round(ifnull(b.jh_sl,0)-ifnull(b.jh_rksl,0)-ifnull(b.jh_qxsl,0),8)";

// The expression names its columns through b, so a query using it must give jxc_jhsp that alias.
// With 10 received, 6 accepted and 1 cancelled it yields 3. Rounding to 8 places keeps a tiny
// binary remainder from passing the >0 tests as an open quantity.
QString openRest()
{
    return QString::fromLatin1(kOpenRest);
}

// Trimming and cleaning come before the cut, so the length limit applies to the text that is
// really stored.
QString cut(const QString& text, int length)
{
    return common::leftChars(common::safeTextKeepSigns(text.trimmed()), length);
}

// Starts from the common settings of a movement document and replaces what differs for
// acceptances. The goods record is joined through the lowest id of its code, so a product code
// that occurs twice in jxc_goods does not double the document's lines.
DocKind makeKind()
{
    const QString select = QStringLiteral(R"(
        select a.*, b.g_name, b.g_jm, b.gg_name, b.color_name, b.g_yjlx, b.g_sccs, b.g_bz
        from jxc_rksp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn))");
    DocKind k = movementKind(kRK, select);
    k.caption = QStringLiteral("验收入库");
    k.pendingCaption = QStringLiteral("待审核入库单");
    k.numberDay = NumberDay::Today;
    k.staffFlag = QStringLiteral("u_cg");
    k.entryRight = {QStringLiteral("cggl"), 8};
    k.saveQuestionApprove = QString::fromUtf16(kSaveApproveQuestion).arg(QStringLiteral("入库查询"));
    k.saveQuestionPending = QString::fromUtf16(kAcceptanceSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核入库单");
    return k;
}

// Reads by position, in the column order of receiptLineSql, so the two have to change together.
// The key is id2, the value acceptance lines link to, and not the row's own id.
ReceiptLine readReceiptLine(db::Statement& st)
{
    ReceiptLine l;
    l.key = st.value(0).toInteger();
    l.receipt = st.value(1).toText();
    l.goods = st.value(2).toText();
    l.unit = st.value(3).toText();
    l.barcode = st.value(4).toText();
    l.batch = {st.value(5).toText(), st.value(6).toText(), st.value(7).toText(), st.value(8).toText()};
    l.received = st.value(9).toDouble();
    l.accepted = st.value(10).toDouble();
    l.cancelled = st.value(11).toDouble();
    l.baseQty = st.value(12).toDouble();
    l.name = st.value(13).toText();
    l.model = st.value(14).toText();
    l.registration = st.value(15).toText();
    l.maker = st.value(16).toText();
    l.remark = st.value(17).toText();
    return l;
}

// Open or not, lines of approved receipts of goods that are neither disabled nor the pseudo
// product; `where` continues the condition.
QString receiptLineSql(const QString& where)
{
    // The caller's text lands directly behind the last condition, so it has to begin with " and".
    // The goods table is joined strictly: a receipt line whose product has no record drops out, as
    // does one whose product is disabled.
    return QStringLiteral(R"(
        select b.id2, b.j_sn, b.g_sn, b.dw_name, b.g_sptm, b.t_ph, b.t_yxq, b.t_scrq, b.t_mjph, ifnull(b.jh_sl,0),
               ifnull(b.jh_rksl,0), ifnull(b.jh_qxsl,0), ifnull(b.jh_zsl,0), d.g_name, d.gg_name, d.color_name,
               d.g_sccs, d.g_bz
        from jxc_jhsp b join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        where ifnull(d.g_jy,0)=0 and b.g_sn<>'00000000'
          and exists (select 1 from jxc_jhd h where h.j_sn=b.j_sn and h.j_status=1) )")
           + where;
}

SourceLine sourceOf(const ReceiptLine& l)
{
    return {l.goods, l.unit, l.barcode, l.batch, l.receipt, l.key};
}

// The same sum as openRest, for a line already read: 10 received, 6 accepted and 1 cancelled leave
// 3. It is not held at 0, so callers test for <= 0.
double openQty(const ReceiptLine& l)
{
    return db::roundTo(l.received - l.accepted - l.cancelled, 8);
}

// The receipt numbers an acceptance's lines refer to, ascending.
QStringList receiptsOf(db::TF_DataModule& dm, const QString& number)
{
    // Lines without a receipt number are left out, and each receipt comes once however many lines
    // refer to it.
    db::Statement st(dm.ADOConn, QStringLiteral("select distinct j_sn from jxc_rksp where gl_djh=? and "
                                                "ifnull(j_sn,'')<>'' order by j_sn"));
    st.bind({number});
    QStringList receipts;
    while (st.step())
        receipts << st.value(0).toText();
    return receipts;
}

// Two quantities travel together: `qty` is in the line's own unit and moves the receipt line,
// `baseQty` is in base units and moves stock and batches. Mixing them up would go unnoticed for
// products whose unit factor is 1.
struct AcceptedLine {
    QString goods;
    double qty = 0;        // rk_sl
    double baseQty = 0;    // rk_zsl
    std::int64_t key = 0;
    posting::Batch batch;
};

// The lines of the document that move stock, in line order, with a receipt line to move.
std::vector<AcceptedLine> movingLines(db::TF_DataModule& dm, const QString& number)
{
    // Both id2 and the product have to match a receipt line, otherwise the line moves nothing. The
    // test is an exists and not a join, so a link that matched two receipt rows would still move
    // stock once. Approval and cancelling share this list, which keeps the reversal on the same
    // lines.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select r.g_sn, ifnull(r.rk_sl,0), ifnull(r.rk_zsl,0), ifnull(r.id2,0), r.t_ph, r.t_yxq, r.t_scrq, r.t_mjph
        from jxc_rksp r
        where r.gl_djh=? and r.g_sn<>'00000000'
          and exists (select 1 from jxc_jhsp b where b.id2=r.id2 and b.g_sn=r.g_sn)
        order by r.id)"));
    st.bind({number});
    std::vector<AcceptedLine> lines;
    while (st.step()) {
        lines.push_back({st.value(0).toText(), st.value(1).toDouble(), st.value(2).toDouble(), st.value(3).toInteger(),
                         {st.value(4).toText(), st.value(5).toText(), st.value(6).toText(), st.value(7).toText()}});
    }
    return lines;
}

// Month totals are keyed by the first seven characters of the date, so a document of 2024-05-17
// refreshes 2024-05. Both refreshes follow the stock moves, as they would otherwise work on the
// earlier figures.
void refreshMonth(db::TF_DataModule& dm, const QString& warehouse, const QString& date)
{
    const QString month = date.left(7);
    posting::refreshMonthStockTotals(dm, month);
    posting::refreshWarehouseMonthTotal(dm, warehouse, month);
}

}  // namespace

const DocKind& acceptanceKind()
{
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const DocKind kind = makeKind();
    return kind;
}

const AcceptanceRules& acceptanceRules()
{
    static const AcceptanceRules rules;
    return rules;
}

// ---- the rules ---------------------------------------------------------------------------------

ColumnValues AcceptanceRules::headerValues(const common::RunState& s, const DocHeader& h) const
{
    ColumnValues v = commonHeaderValues(s, kRK, h);
    // A new header starts with a total of 0, and afterHeader then fills in the sum of the lines.
    v.emplace_back(QStringLiteral("rk_zsl"), 0);
    return v;
}

void AcceptanceRules::afterHeader(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                                  const DocHeader&) const
{
    recomputePendingTotals(dm, state, acceptanceKind(), number);
}

void AcceptanceRules::recomputePendingTotals(db::TF_DataModule& dm, const common::RunState&, const DocKind&,
                                             const QString& number) const
{
    // The header's rk_zsl adds up the lines' rk_sl, which is in each line's own unit, and not
    // their base quantities. Lines of 3 and 4 give 7, and no lines give 0, since total() does not
    // return null. The test on rk_status leaves the total of an approved document as it is.
    dm.execSql(QStringLiteral("update jxc_rkd set rk_zsl=(select round(total(rk_sl),8) from jxc_rksp where gl_djh=?1 "
                              "and g_sn<>'00000000') where gl_djh=?1 and rk_status=0"),
               {number});
}

ScanOutcome AcceptanceRules::scan(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& r,
                                  Questions&) const
{
    ScanOutcome out;
    out.number = r.number;
    // Only the part before the first full-width comma counts as the barcode: "690123，5" is looked
    // up as 690123. A scan with nothing left returns without a refusal and without adding a line.
    const QString barcode = r.barcode.trimmed().section(QChar(u'，'), 0, 0).trimmed();
    if (barcode.isEmpty())
        return out;
    // Of several matching lines the one with the lowest id is taken, so older receipt rows are
    // used up first. The warehouse of the request has to be that of the receipt, because the
    // approval books into the warehouse of the document.
    db::Statement st(dm.ADOConn, receiptLineSql(QStringLiteral(" and b.g_sptm=? and ") + openRest()
                                                + QStringLiteral(">0 and exists (select 1 from jxc_jhd h where "
                                                                 "h.j_sn=b.j_sn and h.j_status=1 and h.ck_sn=?) "
                                                                 "order by b.id limit 1")));
    st.bind({barcode, r.warehouse});
    if (!st.step()) {
        out.refusal = QString::fromUtf16(kAcceptanceBarcodeNotFound);
        return out;
    }
    const ReceiptLine line = readReceiptLine(st);
    st.reset();
    // A pending line does not lower the open quantity, which changes only on approval. A second
    // scan would therefore find the same receipt line again, and this test keeps it from being
    // added twice.
    if (sourceLineOnDocument(dm, kRK, r.number, line.key)) {
        out.refusal = QString::fromUtf16(kAlreadyAdded);
        return out;
    }
    return addScannedLine(dm, state, *this, acceptanceKind(), r, line.goods, line.key);
}

QString AcceptanceRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    // Only the refusal text is passed on. approveAcceptance sets it just for a Refused result, so
    // a document that was already approved is not reported as a refusal here.
    return approveAcceptance(dm, state, doc.number).refusal;
}

Query AcceptanceRules::pendingQuery(const common::RunState& state, const DocKind&, const PendingSearch& search) const
{
    // The helpers append their values to `params` as they add their placeholders. The pieces of
    // the statement must therefore be joined in the order in which the helpers run, or values
    // would bind to the wrong conditions.
    db::Params params;
    QString sql = QStringLiteral(R"(
        select a.*, g.ghs_name, c.ck_name, u.u_name
        from jxc_rkd a
        left join jxc_ghsxx g on g.id=(select min(id) from jxc_ghsxx where ghs_sn=a.ghs_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=a.u_sn)
        where a.rk_status=0)");
    sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("ifnull(a.gl_djh,'')"), QStringLiteral("ifnull(c.ck_name,'')"),
                                   QStringLiteral("ifnull(a.ck_sn,'')"), QStringLiteral("ifnull(a.rk_note,'')")},
                                  db::searchKey(search.key), params);
    sql += QStringLiteral(" order by a.id desc");
    return {sql, params};
}

// ---- lines -------------------------------------------------------------------------------------

std::optional<ReceiptLine> loadReceiptLine(db::TF_DataModule& dm, std::int64_t key)
{
    // Nothing is returned when the line is gone, and also when its receipt is not approved or its
    // product is disabled. Callers treat these cases alike.
    db::Statement st(dm.ADOConn, receiptLineSql(QStringLiteral(" and b.id2=? order by b.id limit 1")));
    st.bind({qint64(key)});
    if (!st.step())
        return std::nullopt;
    return readReceiptLine(st);
}

// A missing line counts as 0 received and 0 accepted, so a positive quantity is refused as too
// much and 0 as zero. With 10 received and 6 accepted, 5 leaves -1 and is refused, while 4 leaves
// 0 and passes. The rounding keeps a binary remainder from refusing an exact fit.
QString acceptanceQtyRefusal(const std::optional<ReceiptLine>& line, double qty)
{
    const double received = line ? line->received : 0;
    const double accepted = line ? line->accepted : 0;
    if (db::roundTo(received - qty - accepted, 8) < 0)
        return QString::fromUtf16(kAcceptanceTooMuch);
    if (db::roundTo(qty, 8) == 0)
        return QString::fromUtf16(kAcceptanceZero);
    return {};
}

void AcceptanceRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    // The shared opening runs first and the steps below replace parts of what it set up. The unit
    // choices are emptied because the unit comes with the receipt line.
    DocumentRules::openLine(dm, state, d);
    d.units.clear();
    const QString today = dm.clock().todayText();
    offerCheckers(d, common::staffItems(dm, state, QStringLiteral("u_cg")), today);
    // A date that is none shows as today.
    for (const QString& date : {QStringLiteral("delivered"), QStringLiteral("checked")})
        if (!QDate::fromString(d.text(date).left(10), QStringLiteral("yyyy-MM-dd")).isValid())
            d.extras[date] = today;
    // Cleared before the receipt line is looked up, so a draft without one shows no stock figure.
    d.stock.clear();
    const std::optional<ReceiptLine> line = loadReceiptLine(dm, sourceLinkOf(d));
    // Without its receipt line a new draft is set to 0, which checkLine refuses. An existing line
    // keeps the quantity it was saved with.
    if (!line) {
        if (d.isNew())
            d.form.qty = 0;
        return;
    }
    // The open quantity goes along with the line's goods, unit and batch, so the draft is measured
    // by what is left and not by the full receipt.
    takeSourceLine(dm, d, sourceOf(*line), openQty(*line));
    const QString qtyFormat = common::qtyColumnFormat(state.quantityDecimals);
    d.stock = common::getStockQty(dm, d.doc.warehouseCode, line->goods);
    d.infoRows = {{QStringLiteral("进货数量："), common::formatNumber(line->received, qtyFormat), QStringLiteral("jhsl")},
                  {QStringLiteral("已入库数："), common::formatNumber(line->accepted, qtyFormat), QStringLiteral("rksl")}};
}

LineCheck AcceptanceRules::checkLine(db::TF_DataModule& dm, const common::RunState&, const LineDraft& d,
                                     Questions& ask) const
{
    // The receipt line is read afresh, so an acceptance approved while the draft was open already
    // counts. This is an early answer for the operator; approveAcceptance tests the quantities
    // again inside its transaction.
    const QString refusal = acceptanceQtyRefusal(loadReceiptLine(dm, sourceLinkOf(d)), d.form.qty);
    if (refusal.isEmpty())
        return LineCheck::Write;
    ask.notice(refusal);
    return LineCheck::Stay;
}

LineValues AcceptanceRules::lineValues(db::TF_DataModule& dm, const common::RunState&, const LineDraft& d) const
{
    LineValues v;
    // Only a new line copies goods, unit, batch and link from the receipt line. An edited one
    // leaves these columns out of the values set here.
    if (d.isNew()) {
        if (const std::optional<ReceiptLine> line = loadReceiptLine(dm, sourceLinkOf(d)))
            setSourceLine(v, d, sourceOf(*line));
    }
    const LineCheckRecord r = lineCheckOf(d);
    // The base quantity is derived from the entered one by the unit's factor: 3 of a unit with
    // factor 12 store 3 and 36. Dates are cut to their first ten characters, which drops a time of
    // day.
    v.set(&LineColumns::qty, db::roundTo(d.form.qty, 8))
        .set(&LineColumns::baseQty, db::roundTo(d.form.qty * common::getUnitFactor(dm, d.goods.code, d.unit), 8))
        .setExtra("delivered", r.deliveryDate.left(10))
        .setExtra("quality", cut(r.quality, 32))
        .setExtra("report", cut(r.report, 32))
        .setExtra("conclusion", cut(r.conclusion, 32))
        .setExtra("checked", r.checkDate.left(10))
        .setExtra("checker", cut(r.checker, 32))
        .set(&LineColumns::remark, cut(r.note, 64));
    return v;
}

// Replaces the operator's lines on the document with everything still open of one receipt. The
// document may end up under a different number than the one passed in, so callers have to go on
// with the returned one.
QString takeWholeReceipt(db::TF_DataModule& dm, const QString& number, const QString& date,
                         const QString& operatorName, const QString& receipt, const QString& acceptor)
{
    db::Transaction tx(dm.ADOConn);
    // This settles the number first, because both the removal and the insert below work on the
    // settled one.
    const QString settled = ensureFreeBeforeAdd(dm, kRK, number, date, operatorName);
    LineRepository(dm, kRK).removeOperatorLines(settled, operatorName);
    // One check record serves all the inserted lines, and its delivery date fills t_jhrq as well
    // as t_ysrq. The base quantity follows the receipt line's own ratio: with 10 received as 120
    // base units, an open 3 becomes 3*120/10 = 36. A received quantity of 0 gives 0 instead of a
    // division by zero.
    const LineCheckRecord r = newLineCheck(dm.clock().todayText(), acceptor);
    // What is still open of each line, in its own unit and in base units by the line's factor.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_rksp (gl_djh, a_name, g_sn, j_sn, id2, rk_sl, rk_zsl, dw_name, g_sptm, t_ph, t_yxq, t_scrq,
                              t_mjph, t_jhrq, t_zlzk, t_ccbg, t_ysjl, t_ysrq, t_ysr, t_bz)
        select ?1, ?2, b.g_sn, b.j_sn, b.id2, %1,
               case when ifnull(b.jh_sl,0)=0 then 0 else round(%1*ifnull(b.jh_zsl,0)/b.jh_sl,8) end,
               b.dw_name, b.g_sptm, b.t_ph, b.t_yxq, b.t_scrq, b.t_mjph, ?4, ?5, ?6, ?7, ?4, ?8, ''
        from jxc_jhsp b
        where b.j_sn=?3 and b.g_sn<>'00000000' and %1>0
          and exists (select 1 from jxc_jhd h where h.j_sn=b.j_sn and h.j_status=1)
        order by b.id)")
                   .arg(openRest()),
               {settled, operatorName, receipt, r.deliveryDate, r.quality, r.report, r.conclusion, cut(acceptor, 32)});
    // Removal and insert are committed together, so a failure in between leaves the operator's
    // earlier lines in place.
    tx.commit();
    return settled;
}

// ---- the picker --------------------------------------------------------------------------------

GoodsQuery AcceptancePickerVariant::goodsQuery(const common::RunState&, const DocContext& doc,
                                               const PickerFilter& filter) const
{
    // The picker shows the open quantity where it normally shows stock, and its stock column is
    // set to the same expression. The row id is id2, because quickAdd looks the chosen row up by
    // that key. The two parameters match the supplier and warehouse placeholders in that order.
    return listedGoodsQuery(filter, {.select = QStringLiteral(R"(
        select b.id2 as id, b.g_sn, d.g_name, d.g_jm, b.dw_name, d.gg_name, b.g_sptm, d.color_name, d.g_sccs, d.g_tym,
               b.jh_sl, b.jh_rksl, b.j_sn, %1 as kc_sl
        from jxc_jhsp b join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        where ifnull(d.g_jy,0)=0 and b.g_sn<>'00000000' and %1>0
          and exists (select 1 from jxc_jhd h where h.j_sn=b.j_sn and h.j_status=1 and h.ghs_sn=? and h.ck_sn=?))")
                   .arg(openRest()),
                                   .params = {doc.partyCode, doc.warehouseCode},
                                   .stockColumn = openRest(),
                                   .order = QStringLiteral("b.j_sn, b.g_sn"),
                                   .qualifier = QStringLiteral("d.")});
}

bool AcceptancePickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& state, const PickContext& context,
                                       const PickedGoods& goods, PickerQuestions&) const
{
    // The list may be older than the data, so the line is read again. One that has been used up or
    // withdrawn since is reported as not added.
    const std::optional<ReceiptLine> line = loadReceiptLine(dm, goods.rowId);
    if (!line || openQty(*line) <= 0)
        return false;
    LineDraft d = openDraft(dm, state, acceptanceRules(), context.doc,
                            {.target = LineTarget::ScratchNew, .goods = line->goods, .sourceRow = line->key});
    // Set after the draft is opened, so the whole open quantity is written whatever the opening
    // put there.
    d.form.qty = openQty(*line);
    // The context carries the handler's code, while the check record stores a name. The lowest id
    // decides if a code occurs twice.
    const QString acceptor = dm.getSqlValue(QStringLiteral("select u_name from jxc_user where u_sn=? order by id limit 1"),
                                            {context.entryHandler});
    putLineCheck(d, newLineCheck(dm.clock().todayText(), acceptor));
    return writeDraft(dm, state, acceptanceRules(), d).id > 0;
}

const AcceptancePickerVariant& acceptancePickerVariant()
{
    static const AcceptancePickerVariant variant;
    return variant;
}

// ---- approval ----------------------------------------------------------------------------------

AcceptanceApproval approveAcceptance(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    AcceptanceApproval out;
    // All steps up to the commit stand or fall together. Each return that comes without a commit
    // undoes the header's approval along with everything else.
    db::Transaction tx(dm.ADOConn);
    common::fixDuplicateDocNo(dm, kRK, number);
    const QString today = dm.clock().todayText();
    // Status 0 asks for the pending header. When there is none, the document has been approved
    // already and no stock may move a second time.
    const std::optional<HeadRow> head = headRowOf(dm, kRK, number, 0);
    if (!head) {
        dm.execSql(QStringLiteral("delete from jxc_rkd where gl_djh=? and rk_status=0"), {number});
        tx.commit();
        out.result = AcceptanceApproval::Result::AlreadyApproved;
        return out;
    }
    const QString warehouse = head->warehouse;
    const QString date = head->date.left(10);
    // The header is switched before any quantity moves. If the switch fails, the approval stops
    // here, so the same document cannot be booked twice.
    if (!approveHeadRow(dm, kRK, head->id, state.curOperatorName, today)) {
        tx.commit();
        out.result = AcceptanceApproval::Result::AlreadyApproved;
        return out;
    }
    // Inside the transaction, so an acceptance approved meanwhile by another operator counts: a
    // line may not take more than is still open of its receipt line (none when it is gone).
    db::Statement guard(dm.ADOConn, QStringLiteral(R"(
        select r.j_sn, r.g_sn from jxc_rksp r left join jxc_jhsp b on b.id2=r.id2 and b.g_sn=r.g_sn
        where r.gl_djh=? and r.g_sn<>'00000000' and round(%1-ifnull(r.rk_sl,0),8)<0
        order by r.id limit 1)")
                                        .arg(openRest()));
    guard.bind({number});
    // A returned row is the first line that asks for too much. With 10 received, 8 accepted and 3
    // on the line, 2-3 = -1 is below 0, and the refusal names the receipt and the product. A
    // receipt line that is not found counts as 0 open through the left join.
    if (guard.step()) {
        out.result = AcceptanceApproval::Result::Refused;
        out.refusal = QString::fromUtf16(kAcceptedBeforeRefusal).arg(guard.value(0).toText(), guard.value(1).toText());
        return out;   // the transaction rolls back: nothing is written
    }
    guard.reset();
    const std::vector<AcceptedLine> lines = movingLines(dm, number);
    for (const AcceptedLine& l : lines) {
        // moveStock only updates, so a product new to this warehouse needs a row of zeros first or
        // its quantity would be lost.
        if (dm.getSqlValue(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=? limit 1"), {l.goods, warehouse})
                .isEmpty())
            dm.execSql(QStringLiteral("insert into jxc_kcsp (kc_sl, kc_zsl, kc_xssl, kc_cbj, g_sn, ck_sn) values (0, 0, 0, 0, ?, ?)"),
                       {l.goods, warehouse});
        // The book quantity is passed as 0, so kc_sl rises and kc_zsl, the weight in the average
        // cost, stays as it is.
        posting::detail::moveStock(dm, l.goods, warehouse, l.baseQty, 0);
        posting::detail::moveProduct(dm, l.goods, l.baseQty);
        // The receipt line counts in its own unit, hence `qty` and not `baseQty`. This update is
        // what lowers the open quantity for later documents.
        dm.execSql(QStringLiteral("update jxc_jhsp set jh_rksl=round(ifnull(jh_rksl,0)+?,8) where id2=? and g_sn=?"),
                   {l.qty, qint64(l.key), l.goods});
        posting::addBatchStock(dm, l.goods, warehouse, l.baseQty, l.batch);
    }
    common::writeLog(dm, state,
                     QStringLiteral("审核入库单") + number + QStringLiteral("，共") + QString::number(lines.size())
                         + QStringLiteral("种商品"));
    // Runs after the loop because it looks at the accepted quantities just written. A receipt is
    // marked only once none of its lines has anything open; a partly accepted one keeps its flag.
    for (const QString& receipt : receiptsOf(dm, number)) {
        dm.execSql(QStringLiteral("update jxc_jhd set j_crk=1 where j_sn=?1 and not exists (select 1 from jxc_jhsp b "
                                  "where b.j_sn=?1 and ")
                       + openRest() + QStringLiteral(">0)"),
                   {receipt});
    }
    // The month is that of the document's date and not of the approval day, so approving a May
    // document in June refreshes May.
    refreshMonth(dm, warehouse, date);
    dm.execSql(QStringLiteral("delete from jxc_rkd where gl_djh=? and rk_status=0"), {number});
    tx.commit();
    out.result = AcceptanceApproval::Result::Approved;
    return out;
}

// Returns the reason against cancelling, or an empty text when there is none; it changes nothing.
// The administrator role skips the question of who approved, but not the test for returns.
QString acceptanceCancelRefusal(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    if (state.curRoleCode != QStringView(common::kAdminRole)) {
        const QString approver = dm.getSqlValue(
            QStringLiteral("select ifnull(rk_checker,'') from jxc_rkd where gl_djh=? and rk_status=1 order by id limit 1"),
            {number});
        // Operators may cancel what they approved themselves. For another's approval they need the
        // right, which is checked with regard to that approver.
        if (approver != state.curOperatorName && !common::operatorHasRight(dm, u"cggl", 12, approver))
            return QString::fromUtf16(kOtherCheckerRefusal).arg(number, approver);
    }
    // Returns are matched through the receipt line's id2, so any return of the same receipt line
    // blocks the cancellation, even if another acceptance brought the goods in. Returns written by
    // cancelReceiptRest carry id2 as well and block it too.
    const QString returned = dm.getSqlValue(QStringLiteral(R"(
        select t.gl_djh from jxc_thsp t
        where ifnull(t.id2,0)<>0 and t.id2 in (select id2 from jxc_rksp where gl_djh=? and g_sn<>'00000000')
        order by t.id limit 1)"),
                                            {number});
    if (!returned.isEmpty())
        return QString::fromUtf16(kAcceptanceReturnedRefusal).arg(number, returned);
    return {};
}

bool cancelAcceptance(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    db::Transaction tx(dm.ADOConn);
    // A pending copy of the number moves to a number of its own rather than being lost.
    common::fixDuplicateDocNo(dm, kRK, number);
    const std::optional<HeadRow> head = headRowOf(dm, kRK, number, 1);
    // Leaving here without a commit also undoes the renumbering above, so a call for a document
    // that is not approved changes nothing.
    if (!head || !unapproveHeadRow(dm, kRK, head->id))
        return false;
    const QString warehouse = head->warehouse;
    const QString date = head->date.left(10);
    // Takes back, with opposite signs, what the approval moved for the same lines. Book stock is
    // again passed as 0, so the average cost keeps its weight.
    for (const AcceptedLine& l : movingLines(dm, number)) {
        posting::detail::moveProduct(dm, l.goods, -l.baseQty);
        posting::detail::moveStock(dm, l.goods, warehouse, -l.baseQty, 0);
        // The accepted quantity is held at 0: 2 accepted less 3 gives 0 and not -1, which would
        // otherwise show up as additional open quantity.
        dm.execSql(QStringLiteral("update jxc_jhsp set jh_rksl=max(round(ifnull(jh_rksl,0)-?,8), 0) where id2=? and g_sn=?"),
                   {l.qty, qint64(l.key), l.goods});
        posting::subBatchStock(dm, l.goods, warehouse, l.baseQty, l.batch);
    }
    // Unlike the approval, this does not look at the receipts' lines: each receipt the document
    // refers to goes back to not complete.
    for (const QString& receipt : receiptsOf(dm, number))
        dm.execSql(QStringLiteral("update jxc_jhd set j_crk=0 where j_sn=?"), {receipt});
    common::writeLog(dm, state, QStringLiteral("取消审核商品入库单：") + number);
    // The same warehouse and date as at approval, so the totals raised then are the ones worked
    // out again.
    refreshMonth(dm, warehouse, date);
    tx.commit();
    return true;
}

// ---- writing off what never arrives ------------------------------------------------------------

QString cancelReceiptRest(db::TF_DataModule& dm, const common::RunState& state, const QString& receipt)
{
    // Covers both the write-off on the receipt and the purchase return that balances it, so
    // neither can be stored without the other.
    db::Transaction tx(dm.ADOConn);
    db::Statement head(dm.ADOConn, QStringLiteral("select ghs_sn, ck_sn, u_sn, j_kmmc from jxc_jhd where j_sn=? and "
                                                  "j_status=1 order by id limit 1"));
    head.bind({receipt});
    // A receipt that is unknown or not approved gives an empty number and leaves the data
    // untouched.
    if (!head.step())
        return {};
    // Kept by position for the return's header further down: supplier, warehouse, staff and
    // j_kmmc. The values are copied out here because the statement is reset next.
    const db::Params party{head.value(0).toText(), head.value(1).toText(), head.value(2).toText(), head.value(3).toText()};
    head.reset();
    // Only what is open now is written off: quantities cancelled before went back with an
    // earlier return already.
    db::Statement open(dm.ADOConn, QStringLiteral("select b.id, %1 from jxc_jhsp b where b.j_sn=? and %1>0 order by b.id")
                                       .arg(openRest()));
    open.bind({receipt});
    // The remainders have to be read before the update below, which brings the open quantity of
    // these lines to 0.
    std::vector<std::pair<qint64, double>> rests;
    while (open.step())
        rests.emplace_back(open.value(0).toInteger(), open.value(1).toDouble());
    open.reset();
    // The cancelled quantity is set to all that was not accepted, including earlier cancellations.
    // With 10 received, 6 accepted and 1 cancelled it becomes 4, while only the open 3 go on the
    // return. The condition spells out the open quantity because openRest needs the alias b.
    dm.execSql(QStringLiteral("update jxc_jhsp set jh_qxsl=round(ifnull(jh_sl,0)-ifnull(jh_rksl,0),8) where j_sn=? "
                              "and round(ifnull(jh_sl,0)-ifnull(jh_rksl,0)-ifnull(jh_qxsl,0),8)>0"),
               {receipt});
    dm.execSql(QStringLiteral("update jxc_jhsp set jh_qxsl=0 where j_sn=? and jh_qxsl<0"), {receipt});
    dm.execSql(QStringLiteral("update jxc_jhd set j_crk=1 where j_sn=?"), {receipt});
    // With nothing open there is nothing to return. The receipt is still marked complete, so this
    // is committed, and the empty number tells the caller that no return was made.
    if (rests.empty()) {
        tx.commit();
        return {};
    }

    const QString today = dm.clock().todayText();
    const QString number = common::getNextDocNo(dm, QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"), QStringLiteral("CT"));
    const int decimals = state.roundTotals ? state.totalDecimals : 8;
    // The small addition lifts values that binary storage leaves just under a half: 1.005 is held
    // as slightly less and would round to 1.00 at two decimals, but with the addition it rounds to
    // 1.01.
    const auto money = [decimals](double v) { return db::roundTo(v + 0.000000001, decimals); };
    for (const auto& [lineId, qty] : rests) {
        db::Statement line(dm.ADOConn, QStringLiteral(R"(
            select ifnull(jh_dj,0), ifnull(jh_taxdj,0), ifnull(jh_dzl,1), ifnull(jh_tax,0), ifnull(jh_sl,0),
                   ifnull(jh_zsl,0) from jxc_jhsp where id=?)"));
        line.bind({lineId});
        if (!line.step())
            continue;
        const double price = line.value(0).toDouble(), taxPrice = line.value(1).toDouble();
        const double discount = line.value(2).toDouble(), tax = line.value(3).toDouble();
        const double received = line.value(4).toDouble(), base = line.value(5).toDouble();
        line.reset();
        // Goods, batch, prices and link are copied from the receipt line, and only quantities and
        // amounts are worked out for the remainder. At a taxed price of 11.30 and a discount of
        // 0.9, 3 pieces give a th_zje of 30.51. Base units follow the line's ratio, 120/10*3 = 36,
        // and a received quantity of 0 falls back to the plain quantity.
        dm.execSql(QStringLiteral(R"(
            insert into jxc_thsp (gl_djh, g_sn, a_name, dw_name, g_sptm, t_scrq, t_yxq, t_ph, t_mjph, id2, th_dj, th_tax,
                                  th_taxdj, th_dzl, th_sl, th_zje, th_je, th_taxje, th_zsl)
            select ?, g_sn, a_name, dw_name, g_sptm, t_scrq, t_yxq, t_ph, t_mjph, id2, jh_dj, jh_tax, jh_taxdj, jh_dzl,
                   ?, ?, ?, ?, ?
            from jxc_jhsp where id=?)"),
                   {number, qty, money(qty * taxPrice * discount), money(qty * price * discount),
                    money(qty * price * tax / 100), received == 0 ? qty : db::roundTo(base / received * qty, 8), lineId});
    }
    // Added up from the stored lines, which are already rounded, so the header agrees with them to
    // the last decimal.
    const double total = dm.getSqlValue(QStringLiteral("select round(total(th_zje),8) from jxc_thsp where gl_djh=?"),
                                        {number})
                             .toDouble();
    const QString note = QStringLiteral("单据") + receipt + QStringLiteral("取消出库");
    // The header is written as approved at once, with today as both document and check date, so no
    // pending return appears. The amount carries a minus sign: lines of 30.51 give -30.51.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_thd (gl_djh, ghs_sn, ck_sn, u_sn, th_thrq, th_yfje, th_sfje, th_note, a_name, th_checker,
                             th_status, th_chkrq, th_fpno, th_fpje, th_jsfs, th_hkje, th_kmmc, th_qk)
        values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 1, ?, '', 0, 1, 0, ?, 0))"),
               {number, party[0], party[1], party[2], today, db::roundTo(-total, 8), note, state.curOperatorName,
                state.curOperatorName, today, party[3]});
    // The posting is given only the number, so the header and lines have to be in the tables by
    // now. It runs inside the same transaction.
    posting::postPurchaseReturn(dm, state, number);
    tx.commit();
    return number;
}

// ---- the queries -------------------------------------------------------------------------------

namespace {

// The filters every view of approved documents shares, on the header a and the supplier g.
QString approvedFilters(const common::RunState& state, const AcceptanceSearch& s, db::Params& params)
{
    // Begins with " where", so it must follow directly on the joins, and further conditions can be
    // added with " and". The values go into `params` in the order of their placeholders.
    QString sql = QStringLiteral(" where a.rk_status=1");
    sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
    sql += chosenWarehouse(QStringLiteral("a.ck_sn"), s.warehouse, params);
    sql += dayRange(QStringLiteral("a.rk_rq"), s.from, s.to, params);
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("ifnull(a.gl_djh,'')"), QStringLiteral("ifnull(g.ghs_name,'')"),
                                   QStringLiteral("ifnull(g.ghs_jm,'')"), QStringLiteral("ifnull(a.ghs_sn,'')")},
                                  db::searchKey(s.key), params);
    return sql;
}

// Needs the goods table under the alias d, and may only be added behind an existing where.
QString goodsKeyFilter(const AcceptanceSearch& s, db::Params& params)
{
    return QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("ifnull(d.g_sn,'')"), QStringLiteral("ifnull(d.g_name,'')"),
                                   QStringLiteral("ifnull(d.g_jm,'')")},
                                  db::searchKey(s.goodsKey), params);
}

// Shared by the summary, the details and the lines of one product, so the three cover the same
// rows. Suppliers, warehouses, staff and goods are joined through the lowest id of their code,
// since a repeated code would otherwise multiply lines and totals.
constexpr char kAcceptedLinesFrom[] = R"(
    from jxc_rksp r join jxc_rkd a on a.gl_djh=r.gl_djh
    left join jxc_jhsp b on b.id2=r.id2 and b.g_sn=r.g_sn
    left join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=r.g_sn)
    left join jxc_ghsxx g on g.id=(select min(id) from jxc_ghsxx where ghs_sn=a.ghs_sn)
    left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
    left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=a.u_sn))";

constexpr char kLineColumns[] = R"(
    r.id, r.gl_djh, r.g_sn, r.dw_name, r.rk_sl, r.rk_zsl, r.j_sn, r.id2, r.t_ph, r.t_scrq, r.t_yxq, r.t_mjph, r.t_jhrq,
    r.t_zlzk, r.t_ccbg, r.t_ysjl, r.t_ysr, r.t_ysrq, r.t_bz, r.a_name, ifnull(b.jh_sl,0) as jh_sl, d.g_name, d.gg_name,
    d.color_name, d.g_yjlx, d.g_sccs, a.rk_rq, a.rk_checker, a.rk_chkrq, a.rk_note, a.ck_sn, c.ck_name,
    g.ghs_name, u.u_name)";

}  // namespace

// Each view has its own statement but shares approvedFilters, so a search covers the same
// documents in all of them. The goods key applies to the summary and the details, not to the list
// of documents.
Query acceptanceQuery(const common::RunState& state, const AcceptanceSearch& s)
{
    db::Params params;
    switch (s.view) {
    case AcceptanceView::Documents: {
        QString sql = QStringLiteral(R"(
            select a.id, a.gl_djh, a.rk_rq, a.rk_zsl, a.rk_checker, a.rk_chkrq, a.a_name, a.rk_note, a.ck_sn, a.ghs_sn,
                   g.ghs_name, c.ck_name, u.u_name
            from jxc_rkd a
            left join jxc_ghsxx g on g.id=(select min(id) from jxc_ghsxx where ghs_sn=a.ghs_sn)
            left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
            left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=a.u_sn))");
        sql += approvedFilters(state, s, params) + QStringLiteral(" order by a.id desc");
        return {sql, params};
    }
    // The inner query groups by receipt line and the outer one by product and unit. With 10
    // received and two acceptances of 4 and 6, max takes the 10 once and the accepted total is 10;
    // a plain sum over the joined rows would show 20 as received.
    case AcceptanceView::Summary: {
        // Each receipt line counts what it received once, however many documents accepted it.
        QString sql = QStringLiteral(R"(
            select s.g_sn, s.dw_name, d.g_name, d.gg_name, d.color_name, d.g_kc, d.g_bz,
                   round(total(s.jh_sl),8) as jh_sl, round(total(s.rk_sl),8) as rk_sl
            from (select r.id2, r.g_sn, r.dw_name, max(ifnull(b.jh_sl,0)) as jh_sl, total(r.rk_sl) as rk_sl)")
                      + QString::fromLatin1(kAcceptedLinesFrom) + approvedFilters(state, s, params)
                      + QStringLiteral(R"( and r.g_sn<>'00000000' group by r.id2, r.g_sn, r.dw_name) s
            left join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=s.g_sn)
            where 1=1)");
        // Added to the outer query, where d is joined again. Its values follow those of the inner
        // filters, just as its placeholders do.
        sql += goodsKeyFilter(s, params);
        sql += QStringLiteral(" group by s.g_sn, s.dw_name, d.g_name, d.gg_name, d.color_name, d.g_kc, d.g_bz order by s.g_sn");
        return {sql, params};
    }
    case AcceptanceView::Details: {
        QString sql = QStringLiteral("select") + QString::fromLatin1(kLineColumns) + QString::fromLatin1(kAcceptedLinesFrom)
                      + approvedFilters(state, s, params);
        sql += QStringLiteral(" and r.g_sn<>'00000000'") + goodsKeyFilter(s, params) + QStringLiteral(" order by r.id");
        return {sql, params};
    }
    }
    // Reached only for a view value outside the cases above, and gives an empty query.
    return {};
}

Query acceptanceLinesQuery(const QString& number)
{
    return {acceptanceKind().documentLinesSql, {number}};
}

Query acceptedGoodsLinesQuery(const common::RunState& state, const AcceptanceSearch& s, const QString& goods)
{
    // Applies the document filters of the search, but the product has to match exactly, so the
    // search's goods key plays no part. The product is the last placeholder and must be the last
    // value added.
    db::Params params;
    QString sql = QStringLiteral("select") + QString::fromLatin1(kLineColumns) + QString::fromLatin1(kAcceptedLinesFrom)
                  + approvedFilters(state, s, params);
    sql += QStringLiteral(" and r.g_sn=? order by r.id");
    params.emplace_back(goods);
    return {sql, params};
}

Query awaitingReceiptsQuery(const common::RunState& state, const AwaitingSearch& s)
{
    // A receipt is listed while at least one of its lines has an open quantity. That is worked out
    // from the lines and not taken from j_crk, so a partly accepted receipt stays on the list
    // until the rest is accepted or written off.
    db::Params params;
    QString sql = QStringLiteral(R"(
        select h.id, h.j_sn, h.j_jhrq, h.j_yfje, h.j_sfje, h.ck_sn, h.u_sn, h.ghs_sn, h.j_kmmc, h.a_name, h.j_checker,
               h.j_chkrq, h.j_note, c.ck_name, g.ghs_name, u.u_name
        from jxc_jhd h
        left join jxc_ghsxx g on g.id=(select min(id) from jxc_ghsxx where ghs_sn=h.ghs_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn)
        where h.j_status=1 and exists (select 1 from jxc_jhsp b where b.j_sn=h.j_sn and )")
                  + openRest() + QStringLiteral(">0)");
    sql += common::operatorWarehouseFilter(state, QStringLiteral("h.ck_sn"), params);
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("ifnull(h.j_sn,'')"), QStringLiteral("ifnull(h.j_note,'')"),
                                   QStringLiteral("ifnull(g.ghs_name,'')"), QStringLiteral("ifnull(g.ghs_jm,'')"),
                                   QStringLiteral("ifnull(h.ghs_sn,'')")},
                                  db::searchKey(s.key), params);
    // The date range comes after the key in the text, and its values have to enter `params` in
    // that same place.
    sql += dayRange(QStringLiteral("h.j_jhrq"), s.from, s.to, params);
    sql += QStringLiteral(" order by h.id desc");
    return {sql, params};
}

Query openReceiptLinesQuery(const QString& receipt)
{
    // The left join keeps a line whose product has no goods record, which receiptLineSql would
    // drop. The open quantity appears as dsl, and lines with nothing open are left out.
    return {QStringLiteral(R"(
        select b.id, b.j_sn, b.g_sn, b.dw_name, b.jh_sl, b.jh_rksl, b.jh_dj, b.jh_zje, %1 as dsl, d.g_name, d.gg_name,
               d.color_name
        from jxc_jhsp b left join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        where b.j_sn=? and %1>0 order by b.id)")
                .arg(openRest()),
            {receipt}};
}

}  // namespace purchasing
