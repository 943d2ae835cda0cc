/*
 * Moves stock from one warehouse to another: lines are entered by barcode, picker, line form or
 * workbook, and approval turns them into ledger rows. The entry paths resolve a unit and a price
 * first and then build the line through one shared helper, so the amount follows the same price
 * mode. Saving and approving are checked in steps: refusals, then questions to the user, then
 * approveTransfer, which repeats the checks that data can decide and writes status, ledger, totals
 * and log in one transaction. The import is staged per operator before lines are written. The
 * queries at the end read approved documents only.
 */
#include "stock/transfer.h"

#include "common/documents/movement_kind.h"
#include "common/documents/picker_lists.h"
#include "common/documents/query_filters.h"
#include "common/approval_hooks.h"
#include "common/doc_numbers.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/sheet_rows.h"
#include "common/documents/storage.h"
#include "common/lookups.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/sheet_writer.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/decimals.h"
#include "posting/moving_average.h"
#include "posting/stock_totals.h"
#include "posting/unpost_steps.h"
#include "stock/losses.h"
#include "stock/texts.h"

#include <algorithm>

namespace stock {

using namespace common::documents;

namespace {

// The array must end in a zero character, as string literals do; the result is a string of its
// own.
QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Sets the texts, rights and log wording that tell a transfer apart from the other movement kinds.
DocKind makeKind()
{
    // The goods row is taken by its lowest id, so a goods code stored twice does not double a
    // document line. The left join keeps a line whose goods have been deleted.
    const QString select = QStringLiteral(R"(
        select a.*, b.g_name, b.g_jm, b.gg_name, b.color_name, b.g_pjjj, b.g_sccs, b.g_bz
        from jxc_dbsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn))");
    DocKind k = movementKind(kDB, select);
    k.caption = text(texts::kTransferCaption);
    k.pendingCaption = QStringLiteral("待审核调拨单");
    k.numberDay = NumberDay::Today;
    k.noLinesText = text(texts::kTransferNoLines);
    k.warehouseMissingText = text(texts::kTransferNoOut);
    k.staffFlag = QStringLiteral("u_kc");
    k.entryRight = {QStringLiteral("kcgl"), 1};
    k.saveQuestionApprove = text(texts::kTransferSaveApproveQuestion);
    k.saveQuestionPending = text(texts::kTransferSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核库存调拨单");
    k.deletedLogText = QStringLiteral("删除库存调拨单：");
    // Copied from the field set just before it, so both deletion entries read alike; keep this
    // order.
    k.lastLineDeletedLogText = k.deletedLogText;
    return k;
}

// A transfer line's values but its batch: quantity and base quantity, price and sale price as
// given, the amount by the mode.
LineValues transferValues(const common::RunState& state, const QString& goods, const QString& unit,
                          const QString& barcode, double qty, double baseQty, double price, double sale)
{
    LineValues v;
    // The amount is worked out from the quantity as passed in, before storedFigure is applied to
    // it. Price, sale price and base quantity go in untouched, so callers round them first. The
    // batch is left to the caller, since imported lines have none.
    v.set(&LineColumns::goods, goods)
        .set(&LineColumns::qty, storedFigure(qty))
        .set(&LineColumns::price, price)
        .set(&LineColumns::total, transferAmount(state, price, sale, qty))
        .setExtra("salePrice", sale)
        .set(&LineColumns::baseQty, baseQty)
        .set(&LineColumns::unit, unit)
        .set(&LineColumns::barcode, barcode);
    return v;
}

// " and (the out or the in warehouse is one of the operator's)" where he is bound to warehouses.
QString eitherWarehouseBound(const common::RunState& state, const QString& alias, db::Params& params)
{
    // Administrators, and installations without warehouse binding, get no condition and no
    // parameter.
    if (!state.operatorWarehouseBinding || state.curRoleCode == QStringView(common::kAdminRole))
        return {};
    // The operator condition stands twice in the text, once for the out and once for the in
    // warehouse, so the code is pushed twice. The caller must append the returned text before it
    // adds any later condition with a parameter, or the values shift.
    params.emplace_back(state.curOperatorCode);
    params.emplace_back(state.curOperatorCode);
    return QStringLiteral(" and (%1.ck_out in (select ck_sn from jxc_ckxx where %2) or %1.ck_in in (select ck_sn from "
                          "jxc_ckxx where %2))")
        .arg(alias, common::warehouseHasOperatorSql());
}

// The out warehouse of the pending header under the number.
QString outWarehouseOf(db::TF_DataModule& dm, const QString& number)
{
    return dm.getSqlValue(QStringLiteral("select ck_out from jxc_kcdbd where gl_djh=? order by id limit 1"), {number});
}

// What stops an approval that the data decides: a line without its goods or base quantity, a
// warehouse gone. "" when nothing does.
QString approvalBlocker(db::TF_DataModule& dm, const QString& number, const QString& out, const QString& in)
{
    // Needed because the ledger insert joins the goods table: a line without goods would drop out
    // of the posting unnoticed. The first such line by id is reported.
    const QString missingGoods = dm.getSqlValue(QStringLiteral(R"(
        select b.g_sn from jxc_dbsp b where b.gl_djh=? and not exists (select 1 from jxc_goods g where g.g_sn=b.g_sn)
        order by b.id limit 1)"),
                                                {number});
    if (!missingGoods.isEmpty())
        return text(texts::kGoodsGoneRefusal).arg(missingGoods);
    // The posting divides by db_zsl to get the price per base unit, so a zero or missing base
    // quantity must stop the approval here.
    const QString noBase = dm.getSqlValue(
        QStringLiteral("select g_sn from jxc_dbsp where gl_djh=? and (db_zsl is null or db_zsl=0 or db_sl is null or db_sl=0) "
                       "order by id limit 1"),
        {number});
    if (!noBase.isEmpty())
        return text(texts::kTransferNoBaseQuantity).arg(noBase);
    // The ledger insert joins the warehouse as well; if one were gone, that side would write no
    // rows and stock would move in one direction only.
    for (const QString& w : {out, in})
        if (dm.getSqlValue(QStringLiteral("select 1 from jxc_ckxx where ck_sn=? limit 1"), {w}).isEmpty())
            return text(texts::kWarehouseGoneRefusal).arg(w);
    return {};
}

}  // namespace

// Built on the first call and shared from then on, so callers may keep the reference.
const DocKind& transferKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

// The rules object holds no document: whatever a step needs comes in as an argument, which is why
// one shared instance is enough.
const TransferRules& transferRules()
{
    static const TransferRules rules;
    return rules;
}

// ---- units and prices ------------------------------------------------------------------------

TransferUnit transferUnit(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                          const QString& unit)
{
    // Starts from the base unit and replaces it only when another unit is asked for and found.
    TransferUnit u;
    {
        db::Statement g(dm.ADOConn,
                        QStringLiteral("select dw_name, ifnull(g_sj,0), ifnull(g_jj,0) from jxc_goods where g_sn=? "
                                       "order by id limit 1"));
        g.bind({product});
        if (g.step()) {
            u.name = g.value(0).toText();
            u.salePrice = g.value(1).toDouble();
            u.purchasePrice = g.value(2).toDouble();
        }
    }
    // With multiple units switched off, a unit name that was passed in is ignored and the base
    // unit is returned.
    if (!state.multiUnitEnabled || unit.isEmpty() || unit == u.name)
        return u;
    db::Statement d(dm.ADOConn,
                    QStringLiteral("select dw_name, ifnull(g_zhxs,1), ifnull(g_sj,0), ifnull(g_jj,0) from jxc_goodsdw "
                                   "where g_sn=? and dw_name=? order by id limit 1"));
    d.bind({product, unit});
    // A unit the goods do not have leaves name, factor and prices of the base unit in place.
    // Callers therefore store the returned name and not the one they asked for.
    if (d.step()) {
        u.name = d.value(0).toText();
        u.factor = d.value(1).toDouble();
        u.salePrice = d.value(2).toDouble();
        u.purchasePrice = d.value(3).toDouble();
    }
    return u;
}

double transferUnitPrice(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                         const QString& warehouse, const QString& date, const TransferUnit& unit)
{
    // The unit's purchase price is already per that unit, so it is not multiplied by the factor.
    if (state.transferPriceMode == 2)
        return unit.purchasePrice;
    // The cost price is per base unit and is scaled up: at a cost of 2.5 and a carton of 12
    // pieces, the carton is priced at 30. Only the day part of the date is passed on.
    return posting::getCostPriceAt(dm, state, product, warehouse, date.left(10)) * unit.factor;
}

double transferAmount(const common::RunState& state, double price, double salePrice, double quantity)
{
    // Mode 1 values the transfer at sale price although the line keeps its own price: price 8,
    // sale price 10 and quantity 3 give 30, and 24 in the other modes.
    const double amount = (state.transferPriceMode == 1 ? salePrice : price) * quantity;
    // The small addition lifts amounts that binary fractions hold just under a half: 1.005 is
    // stored slightly lower and would otherwise become 1.00 instead of 1.01 at two decimals.
    return state.roundTotals ? db::roundTo(amount + 0.000000001, posting::detail::totalDecimals(state)) : storedFigure(amount);
}

// ---- the rules -------------------------------------------------------------------------------

ColumnValues TransferRules::headerValues(const common::RunState& s, const DocHeader& h) const
{
    return commonHeaderValues(s, kDB, h);
}

// Returns the first reason against saving, or an empty text. The in warehouse is tested for
// emptiness before it is compared, so a missing one gets its own message.
QString TransferRules::refuseSave(db::TF_DataModule& dm, const common::RunState&, const DocHeader& h) const
{
    if (h.trade.handler.isEmpty())
        return text(texts::kTransferNoHandler);
    if (h.inWarehouse.isEmpty())
        return text(texts::kTransferNoIn);
    if (h.inWarehouse == h.warehouse)
        return text(texts::kTransferSameWarehouse);
    // Looks only at the lines this operator entered under the number and names the first one
    // without quantity or base quantity.
    const QString noBase = dm.getSqlValue(
        QStringLiteral("select g_sn from jxc_dbsp where gl_djh=? and a_name=? and (db_zsl is null or db_sl is null "
                       "or db_zsl=0 or db_sl=0) order by id limit 1"),
        {h.number, h.operatorName});
    if (!noBase.isEmpty())
        return text(texts::kTransferNoBaseQuantity).arg(noBase);
    return {};
}

// Puts the same batch questions as before approval, but with the out warehouse from the header
// being saved, which need not be stored yet.
bool TransferRules::confirmSave(db::TF_DataModule& dm, const common::RunState& state, const DocHeader& h,
                                Questions& ask) const
{
    return posting::batchesPass(dm, state, h.number, h.warehouse, QStringLiteral("DB"), ask);
}

// The out warehouse is read from the stored header because the document reference carries only
// number, id and date here. approveTransfer asks nothing itself, so the questions have to come
// first.
bool TransferRules::askBeforeApproval(db::TF_DataModule& dm, const common::RunState& state, const DocRef& doc,
                                      const ApprovalValues*, Questions& ask) const
{
    return posting::batchesPass(dm, state, doc.number, outWarehouseOf(dm, doc.number), QStringLiteral("DB"), ask);
}

// An empty text means no refusal. A document that was already approved also comes back empty, so
// callers that must tell the two apart need approveWith.
QString TransferRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    return approveTransfer(dm, state, doc.number, doc.headerId).refusal;
}

ApprovalOutcome TransferRules::approveWith(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc,
                                           const ApprovalValues&) const
{
    // The function answers with the word ok or with the reason against it, and that reason is
    // passed to the user as it is.
    const QString allowed = common::canCheckDj(doc.number, doc.date);
    if (allowed != u"ok")
        return {ApprovalOutcome::Result::Refused, allowed};
    const TransferApproval a = approveTransfer(dm, state, doc.number, doc.headerId);
    switch (a.result) {
    case TransferApproval::Result::Approved: return {ApprovalOutcome::Result::Approved, {}};
    case TransferApproval::Result::AlreadyApproved: return {ApprovalOutcome::Result::AlreadyApproved, {}};
    // Leaves the switch for the return below it, which carries the refusal text.
    case TransferApproval::Result::Refused: break;
    }
    return {ApprovalOutcome::Result::Refused, a.refusal};
}

Query TransferRules::pendingQuery(const common::RunState& state, const DocKind&, const PendingSearch& search) const
{
    // Parameters are collected in the order their conditions are appended: the operator's
    // warehouses first, the search text after them.
    db::Params params;
    // These are inner joins: a pending document is listed only while both warehouses and its staff
    // member exist. The aliases ck_sn and dnote give the out warehouse and the note the names this
    // list uses for them.
    QString sql = QStringLiteral(R"(
        select a.*, a.ck_out as ck_sn, a.db_note as dnote, ci.ck_name as drck, co.ck_name as dcck, u.u_name
        from jxc_kcdbd a
        join jxc_ckxx ci on ci.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_in)
        join jxc_ckxx co on co.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_out)
        join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=a.u_sn)
        where a.db_status=0)");
    sql += eitherWarehouseBound(state, QStringLiteral("a"), params);
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("ifnull(a.gl_djh,'')"), QStringLiteral("ifnull(a.db_note,'')"),
                                   QStringLiteral("ifnull(a.ck_out,'')"), QStringLiteral("ifnull(a.ck_in,'')"),
                                   QStringLiteral("ifnull(ci.ck_jm,'')"), QStringLiteral("ifnull(ci.ck_name,'')"),
                                   QStringLiteral("ifnull(co.ck_jm,'')"), QStringLiteral("ifnull(co.ck_name,'')")},
                                  search.key.trimmed(), params);
    sql += QStringLiteral(" order by a.gl_djh") + (search.descending ? QStringLiteral(" desc") : QString());
    return {sql, params};
}

// ---- the barcode box -------------------------------------------------------------------------

ScanOutcome TransferRules::scan(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& r,
                                Questions& ask) const
{
    // The number is set at once, so an early return still hands back the caller's document number.
    ScanOutcome out;
    out.number = r.number;
    QString barcode = r.barcode.trimmed();
    // Whatever follows a full-width comma is cut off: 690123，5 is looked up as 690123.
    const qsizetype comma = barcode.indexOf(u'，');
    if (comma >= 0)
        barcode = barcode.left(comma).trimmed();
    if (barcode.isEmpty())
        return out;

    // Each branch of the union has a placeholder of its own, so the barcode is pushed once per
    // branch and the warehouse comes after them.
    QString candidates = QStringLiteral("select g_sn from jxc_goods where g_sptm=?");
    db::Params params{barcode};
    if (state.multiUnitEnabled) {
        candidates += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=? union select g_sn from "
                                     "jxc_goodstm where g_sptm=?");
        params.emplace_back(barcode);
        params.emplace_back(barcode);
    }
    params.emplace_back(r.warehouse);
    // When several goods share the barcode, the lowest code that has a stock row in the out
    // warehouse wins. Unless negative stock is allowed, that row must also hold more than zero.
    const QString goods = dm.getSqlValue(
        QStringLiteral("select min(c.g_sn) from (%1) c where exists (select 1 from jxc_kcsp k where k.g_sn=c.g_sn and "
                       "k.ck_sn=?%2)")
            .arg(candidates, state.allowNegativeStock ? QString() : QStringLiteral(" and k.kc_sl>0")),
        params);
    if (goods.isEmpty()) {
        out.refusal = text(texts::kBarcodeNotInWarehouse);
        return out;
    }
    // In this mode goods may stand in the document once, whichever barcode or unit brought them
    // in; the box is cleared for the next scan.
    if (r.noRepeat
        && !dm.getSqlValue(QStringLiteral("select 1 from jxc_dbsp where gl_djh=? and g_sn=? limit 1"), {r.number, goods})
                .isEmpty()) {
        out.refusal = text(texts::kAlreadyAdded);
        out.clearBox = true;
        return out;
    }

    // Begins with the base unit and switches only if the barcode belongs to one of the goods'
    // other units. A barcode found in jxc_goodstm alone stays with the base unit.
    TransferUnit unit = transferUnit(dm, state, goods);
    if (state.multiUnitEnabled) {
        const QString unitName = dm.getSqlValue(
            QStringLiteral("select dw_name from jxc_goodsdw where g_sn=? and g_sptm=? order by id limit 1"), {goods, barcode});
        if (!unitName.isEmpty())
            unit = transferUnit(dm, state, goods, unitName);
    }
    // A scan adds one whole unit, so the stock must cover its factor: the barcode of a carton of
    // 12 is short when 10 pieces are left.
    if (common::getStockQty(dm, r.warehouse, goods).toDouble() < unit.factor) {
        if (!state.allowNegativeStock) {
            out.refusal = text(texts::kTransferScanShort);
            return out;
        }
        if (!ask.confirm(text(texts::kTransferScanShortAsk)))
            return out;
    }
    const double price = transferUnitPrice(dm, state, goods, r.warehouse, r.date, unit);
    // With no batch in stock the line is written with an empty batch.
    const posting::Batch batch = posting::earliestBatchInStock(dm, goods, r.warehouse).value_or(posting::Batch{});

    db::Transaction tx(dm.ADOConn);
    // The questions are finished before the transaction opens. The document number may change
    // here, so everything after it uses out.number, which also goes back to the caller.
    out.number = ensureFreeBeforeAdd(dm, kDB, r.number, r.date.left(10), r.operatorName);
    db::Statement same(dm.ADOConn, QStringLiteral("select id, ifnull(db_sl,0), ifnull(db_dj,0), ifnull(db_sj,0) from "
                                                  "jxc_dbsp where gl_djh=? and g_sn=? and g_sptm=? and a_name=? "
                                                  "order by id limit 1"));
    same.bind({out.number, goods, barcode, r.operatorName});
    // The lookup runs only when merging is switched on. It needs the same goods, barcode and
    // operator, so the same goods scanned in another unit get a line of their own.
    if (state.mergeSameBarcode && same.step()) {
        out.lineId = same.value(0).toInteger();
        // One more of the line's unit and one factor more in base units: 2 cartons and 24 pieces
        // become 3 and 36. The amount is recomputed from the prices stored in the line, not from
        // today's.
        const double qty = same.value(1).toDouble() + 1;
        dm.execSql(QStringLiteral("update jxc_dbsp set db_sl=?, db_zsl=ifnull(db_zsl,0)+?, db_zje=? where id=?"),
                   {storedFigure(qty), unit.factor,
                    transferAmount(state, same.value(2).toDouble(), same.value(3).toDouble(), qty), qint64(out.lineId)});
    } else {
        DocContext doc;
        doc.number = out.number;
        doc.date = r.date.left(10);
        doc.operatorName = r.operatorName;
        // Quantity 1 in the scanned unit, with the unit's factor as its base quantity.
        out.lineId = writeLine(dm, kDB, LineTarget::EntryNew, doc, 0,
                               transferValues(state, goods, unit.name, barcode, 1, unit.factor, storedFigure(price),
                                              storedFigure(unit.salePrice))
                                   .setBatch(batch))
                         .id;
    }
    tx.commit();
    return out;
}

// ---- the approval ----------------------------------------------------------------------------

TransferApproval approveTransfer(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                                 std::int64_t headerId)
{
    // The approval date comes from the data module's clock; the ledger rows keep the document's
    // own date.
    const QString today = dm.clock().todayText();
    db::Transaction tx(dm.ADOConn);
    // Read inside the transaction, so the answer belongs to the same state as the writes that
    // follow.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_kcdbd where gl_djh=? and db_status=1 limit 1"), {number})
             .isEmpty())
        return {TransferApproval::Result::AlreadyApproved, {}};
    // A header id of 0 accepts any pending header with the number, lowest id first; another value
    // must match exactly.
    db::Statement head(dm.ADOConn,
                       QStringLiteral("select id, db_dbrq, ck_out, ck_in, u_sn, db_note from jxc_kcdbd where gl_djh=? "
                                      "and db_status=0 and (id=? or ?=0) order by id limit 1"));
    head.bind({number, qint64(headerId), qint64(headerId)});
    // Nothing pending under the number is reported as already approved and not as an error.
    if (!head.step())
        return {TransferApproval::Result::AlreadyApproved, {}};
    const qint64 id = head.value(0).toInteger();
    const QString date = head.value(1).toText().left(10);
    const QString out = head.value(2).toText();
    const QString in = head.value(3).toText();
    const QString staff = head.value(4).toText();
    const QString note = head.value(5).toText();

    if (const QString blocker = approvalBlocker(dm, number, out, in); !blocker.isEmpty())
        return {TransferApproval::Result::Refused, blocker};
    // Asked before; another operator may have taken stock out meanwhile.
    if (!state.allowNegativeStock)
        if (const QString shortage = posting::checkBatchStock(dm, state, number, out, QStringLiteral("DB"));
            !shortage.isEmpty())
            return {TransferApproval::Result::Refused, shortage};

    // The status condition is repeated so that a header approved in between is not approved twice.
    dm.execSql(QStringLiteral("update jxc_kcdbd set db_status=1, db_checker=?, db_chkrq=? where id=? and db_status=0"),
               {state.curOperatorName, today, id});
    // Must stay directly after the update, since it reports the rows of the latest change. Zero
    // means the header was no longer pending, and nothing may be posted then.
    if (dm.ADOConn.changes() == 0)
        return {TransferApproval::Result::AlreadyApproved, {}};
    common::fixDuplicateDocNo(dm, kDB, number, id);

    // Marks the end of the ledger before posting; the later step tells the new rows from the old
    // by this id.
    const qint64 before = dm.getSqlValue(QStringLiteral("select ifnull(max(id),0) from jxc_goodslist")).toLongLong();
    // The in rows of every line first, then the out rows; both at db_dj per base unit.
    for (const auto& [sign, warehouse, side] : {std::tuple{QString(), in, QStringLiteral("调拨入库")},
                                                std::tuple{QStringLiteral("-"), out, QStringLiteral("调拨出库")}}) {
        // The sign is written into the text as a prefix, so one statement serves both directions.
        // Take 2 cartons of 12 at 30 each: the base price is 30*2/24 = 2.5, the quantity 24 or
        // -24, the amount 60 or -60. Equal quantities skip the division. The amount comes from
        // db_dj and not from the line's stored total, so valuing at sale price does not reach the
        // ledger. The values are bound in the order of the question marks, with warehouse, staff
        // and number last.
        dm.execSql(QStringLiteral(R"(
            insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name,
                gl_dj, gl_taxdj, gl_sl, gl_zje, gl_je, gl_sysl, gl_lr, gl_tax, gl_taxje, gl_dqkc, gl_kc, gl_kczje,
                gl_sqsl, gl_sqje, gl_lsj, gl_dzl, gl_pjjj, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_fdmc,
                t_ph, t_yxq, t_scrq, t_mjph, gl_checker, gl_chkrq, gl_note)
            select ?, ?, ?, b.g_sn, d.g_name, d.g_jm, d.dw_name, d.gg_name, d.color_name,
                round(case when b.db_sl=b.db_zsl then ifnull(b.db_dj,0) else ifnull(b.db_dj,0)*b.db_sl/b.db_zsl end, 8),
                ifnull(b.db_dj,0), %1b.db_zsl, %1round(ifnull(b.db_dj,0)*b.db_sl, 8), %1round(ifnull(b.db_dj,0)*b.db_sl, 8),
                b.db_sl, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, ifnull(d.g_pjjj,0),
                e.u_name, b.a_name, f.ck_sn, f.ck_name, '', ?, '',
                b.t_ph, b.t_yxq, b.t_scrq, b.t_mjph, ?, ?, ?
            from jxc_dbsp b
            join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
            join jxc_ckxx f on f.id=(select min(id) from jxc_ckxx where ck_sn=?)
            left join jxc_user e on e.id=(select min(id) from jxc_user where u_sn=?)
            where b.gl_djh=? order by b.id)")
                       .arg(sign),
                   {QStringLiteral("db"), number, date, side, state.curOperatorName, today, note, warehouse, staff,
                    number});
    }

    // Takes the month from the document's date, so a transfer approved later still counts in the
    // month it was made.
    posting::refreshMonthStockTotals(dm, date.left(7));
    const std::vector<posting::detail::PostedRow> rows = postNewLedgerRows(dm, state, number, before);
    // A line gives one in row and one out row, hence the half: 3 lines post 6 rows and are logged
    // as 3. Goods standing in two lines count twice.
    common::writeLog(dm, state,
                     text(texts::kTransferApproveLog) + number + QStringLiteral("，共")
                         + QString::number(rows.size() / 2) + QStringLiteral("种商品"));
    tx.commit();
    return {TransferApproval::Result::Approved, {}};
}

// ---- lines -----------------------------------------------------------------------------------

QuantityCheck checkTransferQuantity(const common::RunState& state, double quantity, double factor, double batchStock)
{
    // An empty text in the result means the quantity is accepted; the flag tells a question from a
    // refusal.
    if (quantity <= 0)
        return {text(texts::kLossBadQuantity), false};
    // Compared in base units: 3 cartons of 12 need 36 and exceed a batch of 30. The small
    // allowance keeps rounding noise from counting as a shortage, as when 3 times 0.1 comes out
    // just above 0.3.
    if (quantity * factor > batchStock + 0.000000005) {
        if (state.allowNegativeStock)
            return {text(texts::kTransferQtyAboveStockAsk), true};
        return {text(texts::kTransferQtyAboveStock), false};
    }
    return {};
}

void TransferRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    // The base class goes first, because takeUnit reads the goods and unit of the draft. An
    // existing line is not priced again and keeps the price it was saved with.
    DocumentRules::openLine(dm, state, d);
    if (d.isNew())
        takeUnit(dm, state, d);
}

void TransferRules::takeBatch(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d, db::Dataset& row) const
{
    // A batch taken starts again in the base unit.
    d.unit = d.units.value(0);
    takeUnit(dm, state, d);
    DocumentRules::takeBatch(dm, state, d, row);
}

// Prices the draft for its current unit. The price goes into the form where it can be edited, the
// sale price into the extras, from which lineValues fetches it; run it again whenever the unit
// changes.
void TransferRules::takeUnit(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    const TransferUnit unit = transferUnit(dm, state, d.goods.code, d.unit);
    d.form.unitPicked(transferUnitPrice(dm, state, d.goods.code, d.doc.warehouseCode, d.doc.date, unit));
    d.extras[QStringLiteral("salePrice")] = unit.salePrice;
}

LineCheck TransferRules::checkLine(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d,
                                   Questions& ask) const
{
    const TransferUnit unit = transferUnit(dm, state, d.goods.code, d.unit);
    // The factor is looked up by the resolved unit name, so an unknown unit counts as the base
    // unit. With multiple units off it is 1.
    const double factor = state.multiUnitEnabled ? common::getUnitFactor(dm, d.goods.code, unit.name) : 1;
    // The limit is the stock of the chosen batch, whereas the barcode box compares with the stock
    // of the whole warehouse.
    const QuantityCheck check = checkTransferQuantity(state, d.form.qty, factor, d.batchStock);
    if (check.text.isEmpty())
        return LineCheck::Write;
    // A refusal is only announced and the form stays open for correction; where asking is allowed,
    // the answer decides.
    if (!check.ask) {
        ask.notice(check.text);
        return LineCheck::Stay;
    }
    return ask.confirm(check.text) ? LineCheck::Write : LineCheck::Stay;
}

LineValues TransferRules::lineValues(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d) const
{
    // Both prices are rounded to the installation's decimals before the amount is computed from
    // them, so the stored price and amount agree.
    const int decimals = posting::detail::amountDecimals(state);
    const TransferUnit unit = transferUnit(dm, state, d.goods.code, d.unit);
    const double factor = state.multiUnitEnabled ? common::getUnitFactor(dm, d.goods.code, unit.name) : 1;
    // The barcode is the one of the chosen unit. The base quantity is the typed quantity times the
    // factor, so 2 cartons of 12 are stored as 2 and 24.
    return transferValues(state, d.goods.code, unit.name, common::getUnitBarcode(dm, state, d.goods.code, unit.name),
                          d.form.qty, storedFigure(d.form.qty * factor), db::roundTo(d.form.price + 0.000000001, decimals),
                          db::roundTo(d.number(QStringLiteral("salePrice")) + 0.000000001, decimals))
        .setBatch(d.batch);
}

// ---- the picker ------------------------------------------------------------------------------

GoodsQuery TransferPickerVariant::goodsQuery(const common::RunState&, const DocContext& doc,
                                             const PickerFilter& filter) const
{
    // The join lists only goods that have a stock row in the document's warehouse. Goods flagged
    // in g_jy and the code 00000000 are left out. The class tab shows the highest codes first,
    // other tabs follow the stock rows.
    return listedGoodsQuery(filter, {.select = QStringLiteral(R"(
        select a.id, a.g_sn, a.g_name, a.g_jm, a.dw_name, a.gg_name, a.g_sptm, a.color_name, a.g_sccs, a.g_tym,
               a.g_sj, a.g_jj, b.kc_sl, b.ck_sn, b.kc_cbj
        from jxc_goods a join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=?
        where ifnull(a.g_jy,0)=0 and a.g_sn<>'00000000')"),
                                   .params = {doc.warehouseCode},
                                   .stockColumn = QStringLiteral("b.kc_sl"),
                                   .order = filter.tab == PickerTab::ClassGoods ? QStringLiteral("a.g_sn desc") : QStringLiteral("b.id")});
}

// Adds one base unit without opening the line form, so quantity and base quantity are both 1 and
// the earliest batch in stock is taken.
bool TransferPickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& state, const PickContext& context,
                                     const PickedGoods& goods, PickerQuestions&) const
{
    const TransferUnit unit = transferUnit(dm, state, goods.code);
    const double price = storedFigure(posting::getCostPriceAt(dm, state, goods.code, context.doc.warehouseCode,
                                                        context.doc.date.left(10)));
    const posting::Batch batch =
        posting::earliestBatchInStock(dm, goods.code, context.doc.warehouseCode).value_or(posting::Batch{});
    const QString barcode =
        dm.getSqlValue(QStringLiteral("select g_sptm from jxc_goods where g_sn=? order by id limit 1"), {goods.code});
    // Written as a scratch line, unlike the barcode box and the import, which write entry lines
    // directly.
    writeLine(dm, kDB, LineTarget::ScratchNew, context.doc, 0,
              transferValues(state, goods.code, unit.name, barcode, 1, 1, price, storedFigure(unit.salePrice)).setBatch(batch));
    return true;
}

const TransferPickerVariant& transferPickerVariant()
{
    static const TransferPickerVariant variant;
    return variant;
}

// ---- the workbook import ---------------------------------------------------------------------

std::optional<ImportVerdict> checkTransferImportRow(db::TF_DataModule& dm, const TransferImportRow& row)
{
    // A row without code or name gives no verdict at all: it is passed over and does not count as
    // failed.
    if (row.code.isEmpty() || row.name.isEmpty())
        return std::nullopt;
    ImportVerdict v{0, text(texts::kImportOk)};
    // The status only rises while the note is overwritten, so the last finding is the one shown. A
    // wrong unit (1) followed by an empty quantity (2) ends as status 2 with the quantity's note.
    const auto fail = [&v](int status, const char16_t* note) {
        v.status = std::max(v.status, status);
        v.note = text(note);
    };
    db::Statement g(dm.ADOConn,
                    QStringLiteral("select dw_name, gg_name, g_name from jxc_goods where g_sn=? order by id limit 1"));
    g.bind({row.code});
    if (g.step()) {
        if (row.unit != g.value(0).toText())
            fail(1, texts::kImportUnitDiffers);
        if (row.size != g.value(1).toText())
            fail(1, texts::kImportSpecDiffers);
        if (row.name != g.value(2).toText())
            fail(1, texts::kImportNameDiffers);
    } else {
        fail(2, texts::kImportNoGoods);
    }
    bool number = false;
    // The conversion expects a decimal point whatever the system language is. An empty cell would
    // fail it too, so emptiness is tested first to give the clearer note.
    const double qty = row.quantity.toDouble(&number);
    if (row.quantity.isEmpty())
        fail(2, texts::kImportEmptyQty);
    else if (!number)
        fail(2, texts::kImportQtyNotNumber);
    else if (qty <= 0)
        fail(2, texts::kImportNotPositive);
    return v;
}

int stageTransferImport(db::TF_DataModule& dm, const QString& operatorName, const std::vector<TransferImportRow>& rows)
{
    int failed = 0;
    db::Transaction tx(dm.ADOConn);
    // Staging rows belong to an operator: a new file replaces what he staged before and leaves the
    // rows of others alone.
    dm.execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
    for (const TransferImportRow& row : rows) {
        const std::optional<ImportVerdict> v = checkTransferImportRow(dm, row);
        if (!v)
            continue;
        // Failed rows are counted but still staged, so their notes can be shown; the import later
        // leaves them out by status.
        if (v->status == 2)
            ++failed;
        bool number = false;
        const double qty = row.quantity.toDouble(&number);
        // A quantity that is not a number is staged as null. The verdict's status goes into
        // ts_dzl, the column the import filters on.
        dm.execSql(QStringLiteral("insert into jxc_tempspxf (g_sn, ts_sl, ts_dzl, ts_note, a_name) values (?, ?, ?, ?, ?)"),
                   {row.code, number ? db::Value(qty) : db::Value(), v->status, v->note, operatorName});
    }
    tx.commit();
    return failed;
}

ImportOutcome importTransferRows(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                                 const QString& date, const QString& warehouse, const QString& operatorName)
{
    ImportOutcome out;
    db::Transaction tx(dm.ADOConn);
    out.number = ensureFreeBeforeAdd(dm, kDB, number, date.left(10), operatorName);
    // The staged rows are read to the end and the statement is closed before any line is written.
    std::vector<std::pair<QString, double>> rows;
    {
        // Clean rows (0) and rows with warnings (1) pass; the order by id keeps the sequence of
        // the sheet.
        db::Statement st(dm.ADOConn, QStringLiteral("select g_sn, ts_sl from jxc_tempspxf where a_name=? and ts_dzl in (0, 1) "
                                                    "order by id"));
        st.bind({operatorName});
        while (st.step())
            rows.emplace_back(st.value(0).toText(), st.value(1).toDouble());
    }
    DocContext doc;
    doc.number = out.number;
    doc.date = date.left(10);
    doc.operatorName = operatorName;
    for (const auto& [goods, qty] : rows) {
        // The quantity in the sheet counts base units, which is why it is stored unchanged as the
        // base quantity too. The unit column of the sheet was only compared, never used to
        // convert.
        const TransferUnit unit = transferUnit(dm, state, goods);
        writeLine(dm, kDB, LineTarget::EntryNew, doc, 0,
                  transferValues(state, goods, unit.name, common::getUnitBarcode(dm, state, goods, unit.name), qty,
                                 storedFigure(qty), storedFigure(transferUnitPrice(dm, state, goods, warehouse, date, unit)),
                                 storedFigure(unit.salePrice)));
        ++out.imported;
    }
    // Clears the rejected rows as well. It commits together with the new lines, so a second call
    // finds nothing left to import.
    dm.execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
    tx.commit();
    return out;
}

std::optional<std::vector<TransferImportRow>> readTransferWorkbook(const QString& path)
{
    // No result means the sheet could not be read, which differs from an empty list for a sheet
    // without rows.
    const std::optional<std::vector<QStringList>> sheet = importSheetRows(path);
    if (!sheet)
        return std::nullopt;
    std::vector<TransferImportRow> rows;
    for (const QStringList& row : *sheet)
        rows.push_back({row.value(0), row.value(1), row.value(2), row.value(3), row.value(5)});
    return rows;
}

namespace {

class TransferTemplateSheet : public common::SheetSource {
public:
    QList<common::SheetColumn> columns() const override
    {
        // Marks the cells a row cannot do without: without code or name it is passed over, without
        // quantity it fails.
        const common::SheetStyle required{true, 0xFF0000};
        return {{QStringLiteral("商品编号"), {}, 16, required},
                {QStringLiteral("商品名称"), {}, 24, required},
                {QStringLiteral("单位"), {}, 10},
                {QStringLiteral("规格型号"), {}, 16},
                {QStringLiteral("备注"), {}, 16},
                {QStringLiteral("调拨数量"), QStringLiteral("0.00"), 12, required}};
    }
    // The template consists of its headings only, so there is no cell content to supply.
    int rowCount() const override { return 0; }
    common::SheetCell cell(int, int) const override { return {}; }
};

}  // namespace

void writeTransferTemplate(const QString& path)
{
    common::writeXlsx(path, TransferTemplateSheet());
}

QString importSummary(int total, int imported, int failed)
{
    // The order of the arguments fixes the placeholders: total, imported, failed.
    return QString::fromUtf16(common::kImportSummary).arg(total).arg(imported).arg(failed);
}

// ---- the query page ----------------------------------------------------------------------------

namespace {

QString transferJoins()
{
    // Expects the transfer header under the alias h. Left joins keep an approved document visible
    // after its warehouse or staff member has been deleted, and the lowest id keeps duplicates
    // from doubling rows.
    return QStringLiteral(R"(
        left join jxc_ckxx ci on ci.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_in)
        left join jxc_ckxx co on co.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_out)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn))");
}

QString transferFilters(const common::RunState& state, const TransferSearch& f, db::Params& params)
{
    // Only approved documents count. Text and parameters grow in step here, so a new condition
    // must add both at the same place.
    QString sql = QStringLiteral(" where h.db_status=1") + dayRange(QStringLiteral("h.db_dbrq"), f.from, f.to, params);
    sql += eitherWarehouseBound(state, QStringLiteral("h"), params);
    sql += chosenValue(QStringLiteral("h.ck_out"), f.outWarehouse, params);
    sql += chosenValue(QStringLiteral("h.ck_in"), f.inWarehouse, params);
    sql += chosenValue(QStringLiteral("h.u_sn"), f.staff, params);
    return sql;
}

// The header's a_name is renamed to h_name because b.* already brings the line's own. The list
// needs the aliases b, h, ci, co, u and g, so it works only together with the goods join and
// transferJoins.
const QString kLineColumns = QStringLiteral(
    "b.*, h.db_dbrq, h.ck_out, h.ck_in, h.u_sn, h.db_note, h.db_checker, h.db_chkrq, h.a_name as h_name, "
    "ci.ck_name as drck, co.ck_name as dcck, u.u_name, g.g_name, g.gg_name, g.color_name, g.g_sccs");

}  // namespace

Query transferQuery(const common::RunState& state, const TransferSearch& f)
{
    db::Params params;
    QString sql;
    switch (f.view) {
    case TransferView::Documents:
        sql = QStringLiteral("select h.*, ci.ck_name as drck, co.ck_name as dcck, u.u_name from jxc_kcdbd h")
              + transferJoins() + transferFilters(state, f, params) + QStringLiteral(" order by h.gl_djh desc");
        break;
    case TransferView::Summary:
        // Grouped by goods and unit, since quantities in different units cannot be added: 3
        // cartons and 5 pieces of one product give two rows. The warehouse and staff joins are
        // left out because the filters touch only columns of h.
        sql = QStringLiteral(R"(
            select b.g_sn, b.dw_name, sum(b.db_sl) as db_sl, sum(b.db_zje) as db_zje, g.g_name, g.gg_name, g.color_name,
                   g.g_sccs, g.g_bz
            from jxc_dbsp b join jxc_kcdbd h on h.gl_djh=b.gl_djh
            left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn))")
              + transferFilters(state, f, params)
              + QStringLiteral(" group by b.g_sn, b.dw_name, g.g_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz "
                               "order by b.g_sn");
        break;
    case TransferView::Details:
        // One row per document line, with the newest number first and the lines in the order they
        // were entered.
        sql = QStringLiteral("select ") + kLineColumns + QStringLiteral(R"(
            from jxc_dbsp b join jxc_kcdbd h on h.gl_djh=b.gl_djh
            left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn))")
              + transferJoins() + transferFilters(state, f, params) + QStringLiteral(" order by b.gl_djh desc, b.id");
        break;
    }
    return {sql, params};
}

Query transferGoodsLinesQuery(const common::RunState& state, const TransferSearch& f, const QString& product)
{
    db::Params params;
    QString sql = QStringLiteral("select ") + kLineColumns + QStringLiteral(R"(
        from jxc_dbsp b join jxc_kcdbd h on h.gl_djh=b.gl_djh
        left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn))")
                  + transferJoins() + transferFilters(state, f, params);
    // The product condition comes after the shared filters, so its value must be pushed last, as
    // it is below.
    sql += QStringLiteral(" and b.g_sn=? order by h.gl_djh desc, b.id");
    params.emplace_back(product);
    return {sql, params};
}

}  // namespace stock
