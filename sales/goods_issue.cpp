/*
 * Turns approved sales into goods issues: issue lines are gathered as a pending document, and
 * approval takes the goods out of stock and counts them against the sale. An issue line points to
 * its sales line through id2, and what is still open there is ls_sl less ls_cksl (issued) less
 * ls_qxsl (cancelled). Lines come from the picker, a barcode scan, the line dialog or a copy of
 * the whole sale; a pending line does not change those figures, so approveGoodsIssue tests the
 * quantities once more before moveIssued changes them. unCheckGoodsIssue runs the same moves with
 * the opposite sign. cancelUnissuedRest closes a sale without issuing the rest and writes a return
 * document for its value. The last part builds the queries of the search views; their parameters
 * bind by position.
 */
#include "sales/goods_issue.h"

#include "common/approval_hooks.h"
#include "common/doc_numbers.h"
#include "common/documents/doc_numbering.h"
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
#include "db/errors.h"
#include "db/search.h"
#include "posting/balances.h"
#include "posting/documents.h"
#include "posting/stock_totals.h"
#include "sales/texts.h"

#include <algorithm>

namespace sales {

using namespace common::documents;

namespace {

// A sales line is open while something of it is neither issued nor cancelled.
constexpr char kOpen[] = "ifnull(b.ls_sl,0)>ifnull(b.ls_cksl,0)+ifnull(b.ls_qxsl,0)";

// Gives kOpen with another table name in place of b. An UPDATE of jxc_lsxssp has no alias b, so
// cancelUnissuedRest passes the table name itself. With 10 sold, 6 issued and 4 cancelled the test
// is 10>10 and the line is closed; with 3 cancelled it is 10>9 and 1 is still open.
QString openCondition(const char* alias = "b")
{
    return QString::fromLatin1(kOpen).replace(QStringLiteral("b."), QString::fromLatin1(alias) + u'.');
}

DocKind makeIssueKind()
{
    // The goods are joined through min(id), so that a g_sn standing twice in jxc_goods still gives
    // one row for an issue line instead of doubling it. The other name lookups in these queries
    // use the same form.
    const QString select = QStringLiteral(R"(
        select a.*, b.g_name, b.g_jm, b.gg_name, b.color_name, b.g_yjlx, b.g_sccs
        from jxc_cksp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn))");
    DocKind k = movementKind(kCK, select);
    k.caption = QStringLiteral("复核出库");
    k.pendingCaption = QStringLiteral("待审核出库单");
    k.partyMissingText = QString::fromUtf16(kCustomerMissing);
    k.staffFlag = QStringLiteral("u_xs");
    k.handlersAreCustomerSalesmen = true;
    k.priceScope = PriceScope::Sale;
    k.entryRight = {QStringLiteral("xsgl"), 6};
    k.saveQuestionApprove = QString::fromUtf16(kIssueSaveApproveQuestion);
    k.saveQuestionPending = QString::fromUtf16(kIssueSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核出库单");
    return k;
}

// Adds up ck_sl, the quantities in the units of the lines, not the base quantities: 2 boxes of 12
// and 5 pieces give 7, not 29. total() yields 0 for a document without lines where sum() would
// yield null.
double linesTotal(db::TF_DataModule& dm, const QString& number)
{
    return dm.getSqlValue(QStringLiteral("select total(ck_sl) from jxc_cksp where gl_djh=? and g_sn<>'00000000'"), {number})
        .toDouble();
}

// The columns of an issue line taken from its sales line, in the order of issueLineValues.
constexpr char kLineColumns[] =
    "gl_djh, g_sn, ck_sl, ck_zsl, a_name, gl_djh2, id2, dw_name, g_sptm, t_ph, t_mjph, t_scrq, t_yxq, "
    "t_jhrq, t_zlzk, t_ccbg, t_ysjl, t_ysrq, t_ysr, t_bz";

}  // namespace

const DocKind& goodsIssueKind()
{
    // Built on the first call and kept for the rest of the run, so callers may hold the reference.
    static const DocKind kind = makeIssueKind();
    return kind;
}

const GoodsIssueRules& goodsIssueRules()
{
    static const GoodsIssueRules rules;
    return rules;
}

// ---- the rules ---------------------------------------------------------------------------------

ColumnValues GoodsIssueRules::headerValues(const common::RunState& s, const DocHeader& h) const
{
    return commonHeaderValues(s, kCK, h);
}

void GoodsIssueRules::afterHeader(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                                  const DocHeader&) const
{
    // The header is written before its quantity is known, so the total is taken from the stored
    // lines right after it.
    recomputePendingTotals(dm, state, goodsIssueKind(), number);
}

void GoodsIssueRules::recomputePendingTotals(db::TF_DataModule& dm, const common::RunState&, const DocKind&,
                                             const QString& number) const
{
    // The condition on ck_status leaves an approved header of the same number with the total it
    // was approved with. Note that ck_zsl of the header is the plain sum of ck_sl, while ck_zsl of
    // a line is its quantity in base units.
    dm.execSql(QStringLiteral("update jxc_ckd set ck_zsl=? where gl_djh=? and ck_status=0"),
               {storedFigure(linesTotal(dm, number)), number});
}

QString GoodsIssueRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    // An empty text tells the caller that nothing was refused. That covers a document approved now
    // and one for which no pending header was left to approve.
    const ApprovalOutcome out = approveGoodsIssue(dm, state, doc.number);
    return out.result == ApprovalOutcome::Result::Refused ? out.refusal : QString();
}

Query GoodsIssueRules::pendingQuery(const common::RunState& state, const DocKind&, const PendingSearch& search) const
{
    // The parameters bind by position, so each condition must be appended to the text in the same
    // order in which it adds its values here: first the warehouse filter, then the search key.
    db::Params params;
    QString sql = QStringLiteral(R"(
        select a.*, a.ck_rq as rq, c.ck_name, d.u_name, k.kh_name
        from jxc_ckd a
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        left join jxc_user d on d.id=(select min(id) from jxc_user where u_sn=a.u_sn)
        left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=a.kh_sn)
        where a.ck_status=0)");
    sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("ifnull(a.gl_djh,'')"), QStringLiteral("ifnull(c.ck_name,'')"),
                                   QStringLiteral("ifnull(a.ck_sn,'')"), QStringLiteral("ifnull(a.ck_note,'')")},
                                  common::safeText(search.key.trimmed()), params);
    sql += search.descending ? QStringLiteral(" order by a.id desc") : QStringLiteral(" order by a.id desc");
    return {sql, params};
}

ScanOutcome GoodsIssueRules::scan(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& r,
                                  Questions&) const
{
    ScanOutcome out;
    out.number = r.number;
    QString code = r.barcode.trimmed();
    // A full-width comma ends the barcode, and what follows it is dropped: "12345，2" is looked up
    // as "12345".
    if (const qsizetype comma = code.indexOf(u'，'); comma >= 0)
        code = code.left(comma);
    // Nothing scanned, or nothing before the comma: the outcome carries the number alone, with
    // neither a refusal nor a line.
    if (code.isEmpty())
        return out;
    // Of the open lines with the barcode the lowest id, of an approved sale of the warehouse.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select ifnull(b.id2,0) from jxc_lsxssp b join jxc_lsxsd h on h.gl_djh=b.gl_djh and h.ls_status=1
        where b.g_sptm=? and h.ck_sn=? and b.g_sn<>'00000000' and )")
                                     + openCondition() + QStringLiteral(" order by b.id limit 1"));
    // The order follows the question marks: barcode, then the warehouse of the sale.
    st.bind({code, r.warehouse});
    if (!st.step()) {
        out.refusal = QString::fromUtf16(kIssueBarcodeNotFound);
        return out;
    }
    // From here on the sales line is known by its id2, the link the issue line will store, not by
    // the row id that ordered the search.
    const std::int64_t link = st.value(0).toInteger();
    // The query gives one candidate. If that line is on the document already the scan is refused;
    // it does not go on to the next open line with the same barcode.
    if (sourceLineOnDocument(dm, kCK, r.number, link)) {
        out.refusal = QString::fromUtf16(kAlreadyAdded);
        return out;
    }
    // Reads the line again with its unit factor and stock. This can still find nothing, because
    // openSaleLine also asks for a goods row with g_jy at 0, which the search above does not.
    const std::optional<OpenSaleLine> line = openSaleLine(dm, r.warehouse, link);
    if (!line) {
        out.refusal = QString::fromUtf16(kIssueBarcodeNotFound);
        return out;
    }
    // Compares one unit of the sales line, in base units, with the stock: a box of 12 with 10
    // pieces in stock is refused. allowNegativeStock is not consulted here, unlike in
    // checkIssueQuantity.
    if (line->factor > line->stock) {
        out.refusal = QString::fromUtf16(kIssueScanAboveStock);
        return out;
    }
    // The line carries the barcode scanned.
    return addScannedLine(dm, state, *this, goodsIssueKind(), r, line->product, link, code);
}

// ---- approval ----------------------------------------------------------------------------------

namespace {

// The first line that would take its sales line beyond what was sold: its sale and product.
std::optional<std::pair<QString, QString>> overIssued(db::TF_DataModule& dm, const QString& number)
{
    // Takes the quantity of the issue line off what is open on its sales line and looks for a
    // result below 0: 10 sold, 6 issued, 1 cancelled and 4 on this issue give -1, so the line is
    // reported. Rounding to 8 places keeps binary remainders of fractional quantities from
    // counting as an excess.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select b.gl_djh, a.g_sn from jxc_cksp a join jxc_lsxssp b on b.id2=a.id2 and b.g_sn=a.g_sn
        join jxc_lsxsd h on h.gl_djh=b.gl_djh
        where a.gl_djh=? and a.g_sn<>'00000000'
          and round(ifnull(b.ls_sl,0)-ifnull(b.ls_cksl,0)-ifnull(b.ls_qxsl,0)-ifnull(a.ck_sl,0),8)<0
        order by a.id limit 1)"));
    st.bind({number});
    if (!st.step())
        return std::nullopt;
    return std::pair{st.value(0).toText(), st.value(1).toText()};
}

// One line of an issue as moveIssued needs it. The quantity is in the unit of the sales line and
// counts against the sale; the base quantity is what leaves or enters the stock.
struct IssueLine {
    QString product;
    double quantity = 0;   // ck_sl
    double base = 0;       // ck_zsl
    // The id2 shared with the sales line. It is matched together with g_sn wherever quantities are
    // written back.
    std::int64_t link = 0;
    posting::Batch batch;
};

std::vector<IssueLine> issueLines(db::TF_DataModule& dm, const QString& number)
{
    // The last four columns fill posting::Batch by position: t_ph, t_yxq, t_scrq, t_mjph.
    // openSaleLine fills it in the same order, which is not the order of kLineColumns, so a column
    // moved here would put a date into the wrong field.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select g_sn, ifnull(ck_sl,0), ifnull(ck_zsl,0), ifnull(id2,0), t_ph, t_yxq, t_scrq, t_mjph
        from jxc_cksp where gl_djh=? and g_sn<>'00000000' order by id)"));
    st.bind({number});
    std::vector<IssueLine> lines;
    // All lines are read into memory before the caller starts to update, so no read is still
    // running over the tables while stock and sales are written.
    while (st.step())
        lines.push_back({st.value(0).toText(), st.value(1).toDouble(), st.value(2).toDouble(), st.value(3).toInteger(),
                         {st.value(4).toText(), st.value(5).toText(), st.value(6).toText(), st.value(7).toText()}});
    return lines;
}

QStringList salesOf(db::TF_DataModule& dm, const QString& number)
{
    // The sales an issue draws on, each once although many lines may name it. gl_djh2 holds the
    // number of the sale; lines without one are passed over.
    QStringList sales;
    db::Statement st(dm.ADOConn, QStringLiteral(
        "select distinct gl_djh2 from jxc_cksp where gl_djh=? and ifnull(gl_djh2,'')<>'' order by gl_djh2"));
    st.bind({number});
    while (st.step())
        sales << st.value(0).toText();
    return sales;
}

// sign -1 takes the goods out and counts them issued; +1 gives them back.
void moveIssued(db::TF_DataModule& dm, const QString& warehouse, const IssueLine& l, int sign)
{
    // Stock moves by the base quantity and the sale by the line's own quantity, in opposite
    // directions. Approving 2 boxes of 12 gives -24 here, so a stock of 100 falls to 76 while
    // ls_cksl rises by 2; cancelling the approval adds the 24 and takes the 2 back.
    const double base = sign * l.base;
    dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+?,8) where ck_sn=? and g_sn=?"),
               {base, warehouse, l.product});
    // g_kc is the stock of the product over all warehouses, so it moves by the same amount as the
    // warehouse row above; changing one without the other would let the two drift apart.
    dm.execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+?,8) where g_sn=?"), {base, l.product});
    // Issued quantities of a line cancelled meanwhile never go below 0.
    dm.execSql(QStringLiteral("update jxc_lsxssp set ls_cksl=max(round(ifnull(ls_cksl,0)+?,8),0) where id2=? and g_sn=?"),
               {-sign * l.quantity, qint64(l.link), l.product});
    // The batch functions take the unsigned quantity, as their names already give the direction.
    // Passing the signed one would reverse the move.
    if (sign < 0)
        posting::subBatchStock(dm, l.product, warehouse, l.base, l.batch);
    else
        posting::addBatchStock(dm, l.product, warehouse, l.base, l.batch);
}

void refreshMonth(db::TF_DataModule& dm, const QString& warehouse, const QString& date)
{
    // Cuts the month off a date written year first: "2024-05-17" gives "2024-05". The date is that
    // of the document, so an issue approved in a later month still refreshes the month it belongs
    // to.
    const QString month = date.left(7);
    posting::refreshMonthStockTotals(dm, month);
    posting::refreshWarehouseMonthTotal(dm, warehouse, month);
}

}  // namespace

ApprovalOutcome approveGoodsIssue(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    // The header, stock, batches, sales lines, month totals and log entry all change under this
    // transaction, so a failure half way cannot leave goods taken out of stock with the document
    // still pending.
    db::Transaction tx(dm.ADOConn);
    // Checked inside the transaction, so that two issues of one open quantity cannot both pass.
    if (const auto over = overIssued(dm, number)) {
        return {ApprovalOutcome::Result::Refused, issueOverIssuedText(over->first, over->second)};
    }
    // The answer unless a pending header is found below and its approval succeeds, as when another
    // operator has approved the number first.
    ApprovalOutcome out{ApprovalOutcome::Result::AlreadyApproved, {}};
    if (const std::optional<HeadRow> head = headRowOf(dm, kCK, number, 0)) {
        const QString warehouse = head->warehouse;
        const QString date = head->date;
        // The goods move just when this call reports that it approved the header. Without the test
        // a document approved by two operators at once would leave the stock twice.
        if (approveHeadRow(dm, kCK, head->id, state.curOperatorName, dm.clock().todayText())) {
            const std::vector<IssueLine> lines = issueLines(dm, number);
            for (const IssueLine& l : lines)
                moveIssued(dm, warehouse, l, -1);
            common::writeLog(dm, state,
                             QStringLiteral("审核出库单") + number + QStringLiteral("，共") + QString::number(lines.size())
                                 + QStringLiteral("种商品"));
            // Must follow the moves, because the open condition reads the ls_cksl they have just
            // raised. A sale of 10 with 6 issued before and 4 now has no open line left and gets
            // ls_crk=1; with 3 now the line stays open and the flag is not touched.
            for (const QString& sale : salesOf(dm, number)) {
                if (dm.getSqlValue(QStringLiteral("select 1 from jxc_lsxssp b where b.gl_djh=? and ") + openCondition()
                                       + QStringLiteral(" limit 1"),
                                   {sale})
                        .isEmpty())
                    dm.execSql(QStringLiteral("update jxc_lsxsd set ls_crk=1 where gl_djh=?"), {sale});
            }
            // Comes after the stock has moved, so that the month's totals are formed from the new
            // figures.
            refreshMonth(dm, warehouse, date);
            out.result = ApprovalOutcome::Result::Approved;
        }
    }
    // A pending copy of the number saved by another operator goes with the approval.
    dm.execSql(QStringLiteral("delete from jxc_ckd where gl_djh=? and ck_status=0"), {number});
    // Reached for an already approved number as well, so that the removal of its pending copy is
    // kept.
    tx.commit();
    return out;
}

// Gives the reason why the approval may not be cancelled, or an empty text. It tests the
// operator's right first, then whose approval it is, then whether anything was returned. It writes
// nothing, so it can be asked before the work and again inside the transaction.
QString goodsIssueCancelRefusal(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    if (!common::hasRight(dm, state, u"xsgl", 13))
        return QString::fromUtf16(kIssueNoCancelRight);
    const QString checker = dm.getSqlValue(
        QStringLiteral("select ck_checker from jxc_ckd where gl_djh=? and ck_status=1 order by id limit 1"), {number});
    // The administrator and the operator who approved the issue pass. For another operator it
    // depends on right 11, which is asked of the checker who approved and not of the one
    // cancelling.
    if (state.curRoleCode != QStringView(common::kAdminRole) && checker != state.curOperatorName
        && !common::operatorHasRight(dm, u"xsgl", 11, checker))
        return QString::fromUtf16(kOtherCheckerRefusal).arg(number, checker);
    // A return on the same sales line blocks the cancelling, since its quantity rests on this
    // issue. cancelUnissuedRest writes into jxc_xsthsp too, so an issue of 6 out of 10 can no
    // longer be cancelled once the other 4 were cancelled that way. Links of 0 are left out,
    // because they would match unrelated lines that have no link either.
    const QString returned = dm.getSqlValue(QStringLiteral(R"(
        select r.gl_djh from jxc_cksp a join jxc_xsthsp r on r.id2=a.id2
        where a.gl_djh=? and a.g_sn<>'00000000' and ifnull(a.id2,0)<>0 order by a.id, r.id limit 1)"),
                                            {number});
    if (!returned.isEmpty())
        return QString::fromUtf16(kIssueReturnedRefusal).arg(number, returned);
    return {};
}

// An empty answer means that nothing was refused; it is also given when there is no approved
// header to work on.
QString unCheckGoodsIssue(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    const QString hook = common::canUnCheckDj(number);
    if (hook != u"ok")
        return hook;
    db::Transaction tx(dm.ADOConn);
    // Asked inside the transaction, so that a return booked since the caller last looked is still
    // seen before the goods go back into stock.
    if (const QString refusal = goodsIssueCancelRefusal(dm, state, number); !refusal.isEmpty())
        return refusal;
    const std::optional<HeadRow> head = headRowOf(dm, kCK, number, 1);
    if (!head)
        return {};
    const QString warehouse = head->warehouse;
    const QString date = head->date;
    // The pending copy has to go before the approval is taken back. Afterwards the document itself
    // is the pending one, and this delete would remove it.
    dm.execSql(QStringLiteral("delete from jxc_ckd where gl_djh=? and ck_status=0"), {number});
    // If the header could not be set back, the goods stay where they are and the function leaves
    // before the commit.
    if (!unapproveHeadRow(dm, kCK, head->id))
        return {};
    for (const IssueLine& l : issueLines(dm, number))
        moveIssued(dm, warehouse, l, +1);
    // The flag is cleared without testing the lines: the quantities just given back have opened
    // them again. It mirrors the ls_crk=1 set on approval.
    for (const QString& sale : salesOf(dm, number))
        dm.execSql(QStringLiteral("update jxc_lsxsd set ls_crk=0 where gl_djh=?"), {sale});
    common::writeLog(dm, state, QStringLiteral("取消审核商品出库单：") + number);
    refreshMonth(dm, warehouse, date);
    tx.commit();
    return {};
}

// Cancels a list of issues one by one, each in a transaction of its own, so a refusal in the
// middle does not undo those before it. Refused numbers are skipped without a message; the caller
// sees them as the difference between listed and cancelled.
CancelAllOutcome unCheckGoodsIssues(db::TF_DataModule& dm, const common::RunState& state, const QStringList& numbers)
{
    CancelAllOutcome out;
    out.listed = int(numbers.size());
    for (const QString& number : numbers) {
        if (!goodsIssueCancelRefusal(dm, state, number).isEmpty())
            continue;
        if (unCheckGoodsIssue(dm, state, number).isEmpty())
            ++out.cancelled;
    }
    return out;
}

// ---- lines ---------------------------------------------------------------------------------------

std::optional<OpenSaleLine> openSaleLine(db::TF_DataModule& dm, const QString& warehouse, std::int64_t link)
{
    // Finds the sales line by its link, whether or not anything of it is still open: judging the
    // quantity is left to checkIssueQuantity. The sale must be approved and the product have a
    // goods row with g_jy at 0. The warehouse plays no part in the search; it decides which stock
    // is read below.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select b.gl_djh, b.g_sn, b.dw_name, b.g_sptm, b.t_ph, b.t_yxq, b.t_scrq, b.t_mjph, ifnull(b.ls_sl,0),
               ifnull(b.ls_cksl,0), ifnull(b.ls_qxsl,0)
        from jxc_lsxssp b join jxc_lsxsd h on h.gl_djh=b.gl_djh and h.ls_status=1
        join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        where b.id2=? and b.g_sn<>'00000000' and ifnull(g.g_jy,0)=0 order by b.id limit 1)"));
    st.bind({qint64(link)});
    if (!st.step())
        return std::nullopt;
    OpenSaleLine l;
    l.link = link;
    l.saleNo = st.value(0).toText();
    l.product = st.value(1).toText();
    l.unit = st.value(2).toText();
    l.barcode = st.value(3).toText();
    l.batch = {st.value(4).toText(), st.value(5).toText(), st.value(6).toText(), st.value(7).toText()};
    l.sold = st.value(8).toDouble();
    l.issued = st.value(9).toDouble();
    l.cancelled = st.value(10).toDouble();
    // The row has been copied out, so the statement is released before the lookups that follow run
    // on the same connection.
    st.reset();
    // How many base units one unit of the line holds. Quantities of the sale are multiplied by it
    // before they are compared with the stock, which is in base units.
    l.factor = common::getUnitFactor(dm, l.product, l.unit);
    l.stock = common::getStockQty(dm, warehouse, l.product).toDouble();
    return l;
}

// The common test of a quantity in the unit of the sales line, used by the dialog and the quick
// add. The order decides which message appears when several apply: more than sold, then not
// positive, then more than in stock.
IssueQtyVerdict checkIssueQuantity(const common::RunState& state, const OpenSaleLine& line, double quantity,
                                   double alreadyIssued)
{
    using Kind = IssueQtyVerdict::Kind;
    // With 10 sold and 6 issued, 5 more give -1 and are refused, while 4 give 0 and pass. The
    // rounding keeps a remainder such as -0.0000000001 from refusing an exact fit.
    if (db::roundTo(line.sold - quantity - alreadyIssued, 8) < 0)
        return {Kind::Refused, QString::fromUtf16(kIssueAboveSold)};
    if (quantity <= 0)
        return {Kind::Refused, QString::fromUtf16(kIssueQtyNotPositive)};
    // 2 boxes of 12 against a stock of 20 leave 4 too many. allowNegativeStock turns this one
    // refusal into a question; the two tests above hold whatever the setting.
    if (db::roundTo(quantity * line.factor - line.stock, 8) > 0) {
        if (state.allowNegativeStock)
            return {Kind::Ask, QString::fromUtf16(kIssueAboveStockQuestion)};
        return {Kind::Refused, QString::fromUtf16(kIssueAboveStock)};
    }
    return {};
}

namespace {

SourceLine sourceOf(const OpenSaleLine& l)
{
    // SourceLine is filled by position, so product, unit and barcode, all of them texts, must keep
    // this order.
    return {l.product, l.unit, l.barcode, l.batch, l.saleNo, l.link};
}

}  // namespace

void GoodsIssueRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    // The common dialog is prepared first and then narrowed. The unit list is emptied because an
    // issue is made in the unit of the sales line.
    DocumentRules::openLine(dm, state, d);
    d.units.clear();
    offerCheckers(d,
                  common::codeItems(dm, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                                    QStringLiteral("id"), QStringLiteral("where ifnull(u_xs,0)<>0")),
                  dm.clock().todayText());
    // A checker no longer listed gives way to the first.
    const common::ComboItems& checkers = d.choices[QStringLiteral("checker")];
    // The checker held by the draft may have left the list of users with u_xs set. An empty list
    // leaves the field empty instead of reading a first entry that does not exist.
    const QString checker = d.text(QStringLiteral("checker"));
    if (std::none_of(checkers.begin(), checkers.end(), [&](const common::ComboItem& c) { return c.text == checker; }))
        d.extras[QStringLiteral("checker")] = checkers.empty() ? QString() : checkers.front().text;
    // Cleared before the lookup, so that a draft whose sales line is not found shows no stock
    // figure left from the general preparation.
    d.stock.clear();
    const std::optional<OpenSaleLine> line = openSaleLine(dm, d.doc.warehouseCode, sourceLinkOf(d));
    // Without its sales line there is no unit, batch or limit to work with, so the dialog opens
    // but cannot be saved.
    if (!line) {
        d.writable = false;
        return;
    }
    // Hands over the product, unit, barcode, batch and link of the sale, with what was sold less
    // what was issued as the quantity: 10 sold and 6 issued give 4.
    takeSourceLine(dm, d, sourceOf(*line), line->sold - line->issued);
    d.stock = common::formatNumber(line->stock, {});
    d.infoRows = {{QStringLiteral("销售单号："), line->saleNo, QStringLiteral("tgldjh")},
                  {QStringLiteral("销售数量："), common::formatNumber(line->sold, {}), QStringLiteral("tjhsl")},
                  {QStringLiteral("已出库数量："), common::formatNumber(line->issued, {}), QStringLiteral("trksl")}};
}

LineCheck GoodsIssueRules::checkLine(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d,
                                     Questions& ask) const
{
    // The sales line is read anew instead of using what the dialog showed, because another issue
    // may have been approved while it was open.
    const std::optional<OpenSaleLine> line = openSaleLine(dm, d.doc.warehouseCode, sourceLinkOf(d));
    if (!line)
        return LineCheck::Stay;
    // The draft's quantity is tested against approved issues, as ls_cksl does not rise before
    // approval. Lines waiting on other documents are therefore caught later, by overIssued.
    const IssueQtyVerdict verdict = checkIssueQuantity(state, *line, d.form.qty, line->issued);
    switch (verdict.kind) {
    case IssueQtyVerdict::Kind::Refused:
        // The verdict has no separate kind for missing stock, so its text tells the cases apart. A
        // new wording for that refusal has to be changed through kIssueAboveStock, or the dialog
        // would stay open.
        ask.notice(verdict.text);
        // A refusal for want of stock closes the dialog; a wrong quantity can be typed again.
        return verdict.text == QStringView(kIssueAboveStock) ? LineCheck::Close : LineCheck::Stay;
    // Yes writes the line below zero stock; no closes the dialog, as the refusal for want of stock
    // does.
    case IssueQtyVerdict::Kind::Ask: return ask.confirm(verdict.text) ? LineCheck::Write : LineCheck::Close;
    case IssueQtyVerdict::Kind::Ok: break;
    }
    return LineCheck::Write;
}

LineValues GoodsIssueRules::lineValues(db::TF_DataModule& dm, const common::RunState&, const LineDraft& d) const
{
    LineValues v;
    // If the sales line has gone since checkLine, the values come back empty, because the product,
    // batch and factor could not be filled in.
    const std::optional<OpenSaleLine> line = openSaleLine(dm, d.doc.warehouseCode, sourceLinkOf(d));
    if (!line)
        return v;
    setSourceLine(v, d, sourceOf(*line));
    const LineCheckRecord c = lineCheckOf(d);
    // Both quantities are stored: 3 boxes of 12 give qty 3, which counts against the sale, and
    // baseQty 36, which moves the stock. They must be set together, since approval reads them as
    // they stand and does not convert again.
    v.set(&LineColumns::qty, storedFigure(d.form.qty))
        .set(&LineColumns::baseQty, storedFigure(d.form.qty * line->factor))
        .setExtra("delivered", c.deliveryDate)
        .setExtra("quality", c.quality.trimmed())
        .setExtra("report", c.report.trimmed())
        .setExtra("conclusion", c.conclusion.trimmed())
        .setExtra("checked", c.checkDate)
        .setExtra("checker", c.checker)
        .set(&LineColumns::remark, common::safeTextKeepSigns(c.note.trimmed()));
    return v;
}

// ---- the whole sale ------------------------------------------------------------------------------

QString wholeIssueShortText(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo,
                            const QString& warehouse)
{
    // Finds the first line whose open quantity, in base units, exceeds the warehouse's stock: 3
    // boxes of 12 open with 30 in stock give 36-30=6. A factor of 0 or null counts as 1, and
    // max(...,0) keeps an overdrawn line from becoming a negative need.
    const QString product = dm.getSqlValue(QStringLiteral(R"(
        select b.g_sn from jxc_lsxssp b join jxc_kcsp k on k.g_sn=b.g_sn and k.ck_sn=?
        where b.gl_djh=? and b.g_sn<>'00000000'
          and round(max(ifnull(b.ls_sl,0)-ifnull(b.ls_cksl,0)-ifnull(b.ls_qxsl,0),0)*coalesce(nullif(b.g_zhxs,0),1)
                    -ifnull(k.kc_sl,0),8)>0
        order by b.id limit 1)"),
                                           {warehouse, saleNo});
    if (product.isEmpty())
        return {};
    // The text is a question or a refusal depending on allowNegativeStock, and the return value
    // does not say which, so the caller has to go by the same setting.
    return QString::fromUtf16(state.allowNegativeStock ? kWholeIssueShortQuestion : kWholeIssueShortRefusal).arg(product);
}

QString issueWholeSale(db::TF_DataModule& dm, const QString& number, const QString& date, const QString& operatorName,
                       const QString& saleNo, const QString& checker, bool replace)
{
    db::Transaction tx(dm.ADOConn);
    // The number actually used may differ from the one asked for. What follows writes to target,
    // and target is returned so that the caller goes on with the right document.
    const QString target = ensureFreeBeforeAdd(dm, kCK, number, date, operatorName);
    // Replacing removes just the lines this operator put on the document; those of others stay.
    // Without replace the sale's lines are added to what is there.
    if (replace)
        dm.execSql(QStringLiteral("delete from jxc_cksp where gl_djh=? and a_name=?"), {target, operatorName});
    const QString today = dm.clock().todayText();
    // One statement copies the open lines of the sale, so none can change between reading and
    // writing. The select must give its values in the order of kLineColumns and the parameters
    // follow its question marks: document, operator, today twice, checker, sale. With 10 boxes of
    // 12 sold and 4 issued, the line gets 6 as its quantity and 72 as its base quantity.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_cksp (%1)
        select ?, b.g_sn, round(ifnull(b.ls_sl,0)-ifnull(b.ls_cksl,0),8),
               round((ifnull(b.ls_sl,0)-ifnull(b.ls_cksl,0))*coalesce(nullif(b.g_zhxs,0),1),8), ?, b.gl_djh, b.id2,
               b.dw_name, b.g_sptm, b.t_ph, b.t_mjph, b.t_scrq, b.t_yxq, ?, '良好', '有出厂报告', '验收合格', ?, ?, ''
        from jxc_lsxssp b where b.gl_djh=? and b.g_sn<>'00000000' and )")
                   .arg(QLatin1String(kLineColumns))
                   + openCondition() + QStringLiteral(" order by b.id"),
               {target, operatorName, today, today, checker, saleNo});
    tx.commit();
    return target;
}

// ---- the unissued rest ---------------------------------------------------------------------------

RestCancelOutcome cancelUnissuedRest(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo)
{
    // The right is tested before the transaction opens, and its lack is the one case that returns
    // a refusal text.
    if (!common::hasRight(dm, state, u"xsgl", 9))
        return {QString::fromUtf16(kIssueNoRestRight), {}};
    db::Transaction tx(dm.ADOConn);
    db::Statement head(dm.ADOConn, QStringLiteral(
        "select ck_sn, u_sn, kh_sn, ls_kmmc from jxc_lsxsd where gl_djh=? and ls_status=1 order by id limit 1"));
    head.bind({saleNo});
    // No approved sale with this number: the outcome is empty, with neither a refusal nor a return
    // number.
    if (!head.step())
        return {};
    const QString warehouse = head.value(0).toText();
    const QString staff = head.value(1).toText();
    const QString customer = head.value(2).toText();
    const QString account = head.value(3).toText();
    head.reset();

    // The lines cancelled now, before their cancelled quantity is set.
    std::vector<qint64> cancelled;
    {
        db::Statement st(dm.ADOConn, QStringLiteral("select b.id from jxc_lsxssp b where b.gl_djh=? and ") + openCondition()
                                         + QStringLiteral(" order by b.id"));
        st.bind({saleNo});
        while (st.step())
            cancelled.push_back(st.value(0).toInteger());
    }
    // The cancelled quantity is set to all that was not issued, not added to an earlier one: 10
    // sold and 6 issued give 4. That makes 10>6+4 false and closes the line.
    dm.execSql(QStringLiteral("update jxc_lsxssp set ls_qxsl=round(ifnull(ls_sl,0)-ifnull(ls_cksl,0),8) where gl_djh=? and ")
                   + openCondition("jxc_lsxssp"),
               {saleNo});
    // A line can count as open with more issued than sold if its ls_qxsl was negative: 5 sold, 6
    // issued and -2 cancelled give 5>4, and the update above then sets -1. Such values are raised
    // to 0.
    dm.execSql(QStringLiteral("update jxc_lsxssp set ls_qxsl=0 where gl_djh=? and ifnull(ls_qxsl,0)<0"), {saleNo});
    dm.execSql(QStringLiteral("update jxc_lsxsd set ls_crk=1 where gl_djh=?"), {saleNo});
    // With nothing open there is nothing to return, but the transaction is still committed, so
    // that the sale keeps the ls_crk=1 set just above. The empty number tells the caller that no
    // document was made.
    if (cancelled.empty()) {
        tx.commit();
        return {};
    }

    const QString today = dm.clock().todayText();
    // Drawn inside the transaction that also writes the lines, so the number and its use are
    // settled together. Numbers are counted in the table of return lines, not in that of the
    // headers.
    const QString number = common::getNextDocNo(dm, QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"), QStringLiteral("XT"));
    const bool round = state.roundTotals;
    // The tiny addition lifts values that binary storage holds just under a half. At 2 decimals
    // 1.005 is stored slightly too low and would round to 1.00; with it the result is 1.01. When
    // roundTotals is off the value is not rounded here.
    const auto amount = [&](double v) { return storedFigure(round ? db::roundTo(v + 0.000000001, state.totalDecimals) : v); };
    double total = 0;
    db::Statement line(dm.ADOConn, QStringLiteral(R"(
        select g_sn, dw_name, g_sptm, coalesce(nullif(g_zhxs,0),1), t_scrq, t_yxq, t_ph, t_mjph, id2, a_name,
               ifnull(ls_qxsl,0), ifnull(ls_dj,0), ifnull(ls_taxdj,0), ifnull(ls_dzl,1), ifnull(ls_tax,0),
               ifnull(ls_lsj,0), ifnull(ls_cbj,0)
        from jxc_lsxssp where id=?)"));
    // One prepared statement serves all lines: bind, step, read, then reset. Since it runs after
    // the update, ls_qxsl holds the quantity cancelled now.
    for (const qint64 id : cancelled) {
        line.bind({id});
        // The result is not tested, as the ids were read within the same transaction and no row
        // has been deleted since.
        line.step();
        const double q = line.value(10).toDouble();
        const double factor = line.value(3).toDouble();
        const double dj = line.value(11).toDouble(), taxdj = line.value(12).toDouble(), dzl = line.value(13).toDouble();
        const double tax = line.value(14).toDouble(), cbj = line.value(16).toDouble();
        // The amount at the taxed price with the discount as a multiplier: 4 cancelled at 11.30
        // and 0.9 give 40.68. A missing ls_dzl counts as 1, that is, no discount.
        const db::Value zje = amount(q * taxdj * dzl);
        // Adds the amounts as stored, already rounded, so that the header equals the sum of its
        // lines. Rounding just the grand total could differ by a cent.
        total += zje.toDouble();
        // The values stand in the order of the column list. The link id2 goes along, which is what
        // lets goodsIssueCancelRefusal find this return. The quantity is written in the line's
        // unit and in base units, as on an issue.
        dm.execSql(QStringLiteral(R"(
            insert into jxc_xsthsp (gl_djh, g_sn, dw_name, g_sptm, g_zhxs, t_scrq, t_yxq, t_ph, t_mjph, id2, a_name,
                                    th_sl, th_zsl, th_dj, th_taxdj, th_dzl, th_tax, th_zje, th_zhje, th_je, th_taxje,
                                    th_lsj, th_cbj, th_zcb)
            values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?))"),
                   {number, line.value(0), line.value(1), line.value(2), factor, line.value(4), line.value(5),
                    line.value(6), line.value(7), line.value(8), line.value(9), storedFigure(q), storedFigure(q * factor), dj, taxdj,
                    dzl, tax, zje, zje, amount(q * dj * dzl), amount(q * dj * tax / 100), line.value(15), cbj,
                    amount(q * cbj)});
        // The statement must be reset before it can take the next id, and not earlier, because the
        // insert above still reads its columns.
        line.reset();
    }
    const QString note = QStringLiteral("单据") + saleNo + QStringLiteral("取消出库");
    // The header is written as approved at once, with the current operator as maker and checker,
    // so it never waits among pending returns. The amount due is negative because it lowers what
    // the customer owes, and the paid amount is 0. It is dated today, not with the date of the
    // sale.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, u_sn, th_xsrq, th_yfje, th_sfje, th_note, a_name, th_status,
                               th_checker, th_chkrq, th_fpno, th_fpje, th_jsfs, th_hkje, th_kmmc, th_qk)
        values (?,?,?,?,?,?,0,?,?,1,?,?,'',0,1,0,?,0))"),
               {number, customer, warehouse, staff, today, storedFigure(-total), note, state.curOperatorName,
                state.curOperatorName, today, account});
    // Posting is given just the document number, so the lines and the header must be stored before
    // it runs. It stays inside the transaction, so that the return and its booking are kept or
    // lost together.
    const int products = posting::postCancelledRest(dm, state, number);
    common::writeLog(dm, state,
                     QStringLiteral("销售单") + saleNo + QStringLiteral("通过审核，共") + QString::number(products)
                         + QStringLiteral("种商品"));
    tx.commit();
    return {{}, number};
}

// ---- the picker of open sales lines ----------------------------------------------------------------

GoodsQuery IssuePickerVariant::goodsQuery(const common::RunState&, const DocContext& doc, const PickerFilter&) const
{
    // Lists the open lines of the approved sales of one customer and warehouse. The column id is
    // the link id2, not the row id of the sales line, because quickAdd hands the picked row's id
    // to openSaleLine as the link. dsl is the quantity still open.
    GoodsQuery q;
    q.select = QStringLiteral(R"(
        select b.id2 as id, b.g_sn, g.g_name, g.g_jm, b.dw_name, g.gg_name, b.g_sptm, g.color_name, g.g_sccs, g.g_tym,
               b.gl_djh, b.ls_sl, b.ls_cksl, b.ls_qxsl, b.t_ph, b.t_yxq, b.t_scrq, b.t_mjph, h.ls_xsrq,
               round(ifnull(b.ls_sl,0)-ifnull(b.ls_cksl,0)-ifnull(b.ls_qxsl,0),8) as dsl, k.kc_sl
        from jxc_lsxssp b join jxc_lsxsd h on h.gl_djh=b.gl_djh and h.ls_status=1 and h.kh_sn=? and h.ck_sn=?
        join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        left join jxc_kcsp k on k.id=(select min(id) from jxc_kcsp where g_sn=b.g_sn and ck_sn=h.ck_sn)
        where ifnull(g.g_jy,0)=0 and b.g_sn<>'00000000' and )")
               + openCondition();
    // Customer first, then warehouse, as the question marks stand in the join of the sale's
    // header.
    q.params = {doc.partyCode, doc.warehouseCode};
    q.qualifier = QStringLiteral("b.");
    q.stockColumn = QStringLiteral("k.kc_sl");
    q.defaultOrder = QStringLiteral("b.gl_djh, b.id");
    return q;
}

bool IssuePickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& state, const PickContext& context,
                                  const PickedGoods& goods, PickerQuestions& ask) const
{
    // Read afresh, since the list may have been on screen while another issue was approved.
    const std::optional<OpenSaleLine> line = openSaleLine(dm, context.doc.warehouseCode, goods.rowId);
    if (!line)
        return false;
    const double quantity = line->sold - line->issued;
    // The quantity is the whole rest, so the test against the sold quantity comes out at 0. What
    // can still refuse is a line issued in full since the list was loaded, where 10-10=0 is not
    // positive, or the stock.
    const IssueQtyVerdict verdict = checkIssueQuantity(state, *line, quantity, line->issued);
    if (verdict.kind == IssueQtyVerdict::Kind::Refused) {
        ask.notice(verdict.text);
        return false;
    }
    if (verdict.kind == IssueQtyVerdict::Kind::Ask && !ask.confirm(verdict.text))
        return false;
    LineDraft d = openDraft(dm, state, goodsIssueRules(), context.doc,
                            {.target = LineTarget::ScratchNew, .goods = line->product, .sourceRow = line->link});
    // Set after openDraft, so that the quantity written is the one just tested, whatever the draft
    // was opened with.
    d.form.qty = quantity;
    putLineCheck(d, newLineCheck(dm.clock().todayText(), QString()));
    // No row id above 0 means that nothing was written, and the picker is told that the line was
    // not added.
    return writeDraft(dm, state, goodsIssueRules(), d).id > 0;
}

const IssuePickerVariant& issuePickerVariant()
{
    static const IssuePickerVariant variant;
    return variant;
}

// ---- searches --------------------------------------------------------------------------------------

namespace {

QString customerJoin(const char* header)
{
    // The alias k is fixed: the search conditions name k.kh_name and k.kh_jm, so a query using
    // them has to include this join. Being a left join, it keeps documents whose customer is not
    // found.
    return QStringLiteral(" left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=%1.kh_sn)")
        .arg(QLatin1String(header));
}

QString namesJoin(const char* header)
{
    return QStringLiteral(R"(
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=%1.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=%1.u_sn))")
               .arg(QLatin1String(header))
           + customerJoin(header);
}

QString keyCondition(const QStringList& fields, const QString& key, db::Params& params)
{
    // An empty key gives no condition and adds no parameter. Both must go together, or the later
    // values would bind to the wrong question marks.
    const QString k = common::safeText(key.trimmed());
    return k.isEmpty() ? QString() : QStringLiteral(" and ") + db::anyFieldContains(fields, k, params);
}

}  // namespace

Query openSalesQuery(const common::RunState& state, const OpenSalesSearch& f)
{
    db::Params params;
    // The open lines are tested with exists and not joined, so a sale appears once however many of
    // its lines are open.
    QString sql = QStringLiteral("select h.*, c.ck_name, u.u_name, k.kh_name from jxc_lsxsd h") + namesJoin("h")
                  + QStringLiteral(" where h.ls_status=1 and exists (select 1 from jxc_lsxssp b where b.gl_djh=h.gl_djh "
                                   "and b.g_sn<>'00000000' and ")
                  + openCondition() + u')';
    // Warehouse, key and date range are appended in the order in which they add their parameters;
    // moving one means moving its text and its values together.
    sql += common::operatorWarehouseFilter(state, QStringLiteral("h.ck_sn"), params);
    sql += keyCondition({QStringLiteral("ifnull(h.gl_djh,'')"), QStringLiteral("ifnull(h.ls_note,'')"),
                         QStringLiteral("ifnull(k.kh_name,'')"), QStringLiteral("ifnull(k.kh_jm,'')"),
                         QStringLiteral("ifnull(h.kh_sn,'')")},
                        f.key, params);
    sql += dayRange(QStringLiteral("h.ls_xsrq"), f.from, f.to, params) + QStringLiteral(" order by h.id desc");
    return {sql, params};
}

Query openSaleLinesQuery(const QString& saleNo)
{
    // The open lines of one sale with the rest to issue as dsl: 10 sold, 3 issued and 2 cancelled
    // show 5. No warehouse filter applies, as the sale is named outright.
    return {QStringLiteral(R"(
        select b.*, g.g_name, g.gg_name, g.color_name,
               round(ifnull(b.ls_sl,0)-ifnull(b.ls_cksl,0)-ifnull(b.ls_qxsl,0),8) as dsl
        from jxc_lsxssp b left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        where b.gl_djh=? and b.g_sn<>'00000000' and )")
                + openCondition() + QStringLiteral(" order by b.id"),
            {saleNo}};
}

namespace {

// The conditions every view of the approved issues shares, over header h, lines a and customer k.
QString issueFilters(const common::RunState& state, const IssueSearch& f, bool batchKey, db::Params& params)
{
    // Starts the where clause, so it has to follow the joins, and conditions added by callers
    // begin with "and". The customer join must be in the query for the key to work.
    QString sql = QStringLiteral(" where h.ck_status=1");
    sql += common::operatorWarehouseFilter(state, QStringLiteral("h.ck_sn"), params);
    sql += chosenWarehouse(QStringLiteral("h.ck_sn"), f.warehouse, params);
    QStringList fields{QStringLiteral("ifnull(h.gl_djh,'')"), QStringLiteral("ifnull(k.kh_name,'')"),
                       QStringLiteral("ifnull(k.kh_jm,'')"), QStringLiteral("ifnull(h.kh_sn,'')")};
    // The batch condition names alias a, the issue lines. A query over headers alone, such as that
    // of the documents view, must pass false or the statement would not compile.
    if (batchKey)
        fields << QStringLiteral("ifnull(a.t_ph,'')");
    sql += keyCondition(fields, f.key, params);
    sql += dayRange(QStringLiteral("h.ck_rq"), f.from, f.to, params);
    return sql;
}

QString goodsKey(const IssueSearch& f, db::Params& params)
{
    // Names alias g, so it belongs where the goods are joined: in the outer query of the summary,
    // and beside the other filters in the details.
    return keyCondition({QStringLiteral("ifnull(g.g_sn,'')"), QStringLiteral("ifnull(g.g_name,'')"),
                         QStringLiteral("ifnull(g.g_jm,'')")},
                        f.goodsKey, params);
}

constexpr char kGoodsJoin[] = " left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=a.g_sn)";

}  // namespace

Query issueQuery(const common::RunState& state, const IssueSearch& f)
{
    db::Params params;
    QString sql;
    switch (f.view) {
    case IssueView::Documents:
        sql = QStringLiteral("select h.*, h.ck_rq as rq, c.ck_name, u.u_name, k.kh_name from jxc_ckd h") + namesJoin("h")
              + issueFilters(state, f, false, params) + QStringLiteral(" order by h.id desc");
        break;
    case IssueView::Summary: {
        // Summed per sales line first, so that a sales line issued in two goes counts its
        // sold quantity once. The conditions bind in the order they stand, so each is made
        // in a statement of its own.
        const QString filters = issueFilters(state, f, true, params);
        const QString goods = goodsKey(f, params);
        // A sales line of 10 issued as 6 and 4 gives cksl 10 and lssl 10 in the inner query; a
        // plain sum over the issue lines would show 20 sold. The goods are joined outside, so
        // their filter stands there too, and "where 1=1" gives its leading "and" something to
        // follow.
        sql = QStringLiteral(R"(
            select s.g_sn, s.dw_name, g.g_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz,
                   sum(s.cksl) as cksl, sum(s.lssl) as lssl
            from (select a.g_sn, a.dw_name, a.id2, sum(a.ck_sl) as cksl, max(ifnull(b.ls_sl,0)) as lssl
                  from jxc_cksp a join jxc_ckd h on h.gl_djh=a.gl_djh)")
              + customerJoin("h")
              + QStringLiteral(" left join jxc_lsxssp b on b.id=(select min(id) from jxc_lsxssp where id2=a.id2 and g_sn=a.g_sn)")
              + filters + QStringLiteral(R"( and a.g_sn<>'00000000'
                  group by a.g_sn, a.dw_name, a.id2) s
            left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=s.g_sn)
            where 1=1)")
              + goods
              + QStringLiteral(" group by s.g_sn, s.dw_name, g.g_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz "
                               "order by s.g_sn");
        break;
    }
    case IssueView::Details: {
        const QString filters = issueFilters(state, f, false, params);
        const QString goods = goodsKey(f, params);
        // The sales line is a left join through min(id), so an issue line appears once and stays
        // listed if its sales line is not found. The header's a_name is renamed to h_name because
        // a.* already brings a column of that name.
        sql = QStringLiteral(R"(
            select a.*, h.ck_rq, h.ck_checker, h.ck_chkrq, h.ck_note, h.a_name as h_name, c.ck_name, b.ls_sl,
                   g.g_name, g.gg_name, g.color_name, g.g_sccs, k.kh_name
            from jxc_cksp a join jxc_ckd h on h.gl_djh=a.gl_djh)")
              + namesJoin("h") + QString::fromLatin1(kGoodsJoin)
              + QStringLiteral(" left join jxc_lsxssp b on b.id=(select min(id) from jxc_lsxssp where id2=a.id2 and g_sn=a.g_sn)")
              + filters + QStringLiteral(" and a.g_sn<>'00000000'") + goods + QStringLiteral(" order by a.id");
        break;
    }
    }
    return {sql, params};
}

Query issueGoodsLinesQuery(const common::RunState& state, const IssueSearch& f, const QString& product)
{
    db::Params params;
    QString sql = QStringLiteral(R"(
        select a.*, h.ck_rq, g.g_name, g.gg_name, g.color_name, b.ls_sl
        from jxc_cksp a join jxc_ckd h on h.gl_djh=a.gl_djh)")
                  + customerJoin("h") + QString::fromLatin1(kGoodsJoin)
                  + QStringLiteral(" left join jxc_lsxssp b on b.id=(select min(id) from jxc_lsxssp where id2=a.id2 and g_sn=a.g_sn)")
                  + issueFilters(state, f, false, params) + QStringLiteral(" and a.g_sn=? order by a.id");
    // Added last because its question mark is at the end of the text, behind those of the shared
    // filters. The goods key of the search is not applied, as the product is given exactly.
    params.emplace_back(product);
    return {sql, params};
}

Query issueDocumentLinesQuery(const QString& number)
{
    // Tests neither status nor warehouse, so it shows the lines of a pending document as well as
    // those of an approved one.
    return {QStringLiteral(R"(
        select a.*, g.g_name, g.gg_name, g.color_name, g.g_yjlx, g.g_sccs
        from jxc_cksp a left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        where a.gl_djh=? and a.g_sn<>'00000000' order by a.id)"),
            {number}};
}

}  // namespace sales
