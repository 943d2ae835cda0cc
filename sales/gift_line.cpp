/*
 * Handles goods given away with a sale: picking them, editing them in the line dialog and telling
 * a stored gift line from a paid one. The picker variant appends a row of one unit straight to the
 * scratch lines, while GiftRules takes a draft through opening, checking and writing. Both routes
 * charge nothing but keep the real cost, and both set the mark that isGiftLine looks for. In the
 * dialog route openLine has to run before lineValues, because the money is cleared there.
 */
#include "sales/gift_line.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/batch_stock.h"
#include "posting/moving_average.h"
#include "sales/texts.h"

namespace sales {

using namespace common::documents;

namespace {

// Writers and isGiftLine share this text; changing it would leave the gift lines already stored
// unrecognised.
QString giftMark()
{
    return QString::fromUtf16(kGiftMark);
}

double costAtDocumentDate(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d)
{
    // Read for the document's warehouse and day, so a sale entered with an earlier date carries
    // that day's cost.
    return posting::getCostPriceAt(dm, state, d.goods.code, d.doc.warehouseCode, d.doc.date.left(10));
}

// A gift is free whatever the line held: no price, tax or amount, no discount.
void withoutMoney(LineForm& form)
{
    // The discount is a multiplier, which is why none is 1 and not 0.
    form.price = 0;
    form.taxRate = 0;
    form.taxPrice = 0;
    form.discount = 1;
    form.total = 0;
}

}  // namespace

// ---- the picker -----------------------------------------------------------------------------

std::vector<FilterBox> GiftPickerVariant::filterBoxes(const common::RunState&) const
{
    return {};
}

GoodsQuery GiftPickerVariant::goodsQuery(const common::RunState& s, const DocContext& doc, const PickerFilter& f) const
{
    GoodsQuery q = customerGoodsQuery(doc, f, true, !s.allowNegativeStock, false);
    // Appended as text, so the select must end inside its where clause, with no order by after it.
    // The coalesce makes a NULL g_iszp count as 0 and keeps such goods out of the list.
    q.select += QStringLiteral(" and coalesce(a.g_iszp,0)<>0");
    return q;
}

GoodsList::Columns GiftPickerVariant::listColumns() const
{
    // The typed text is compared as typed, not upper-cased.
    return PickerVariant::listColumns();
}

bool GiftPickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& s, const PickContext& c,
                                 const PickedGoods& goods, PickerQuestions& ask) const
{
    // A gift's expired batch is only asked about, whatever forbidExpiredSale says.
    const std::optional<posting::Batch> taken = quickAddBatch(dm, s, c, goods, ask, kGiftStockBelowRefused, false);
    // No batch taken, be it by refusal or by a declined question, means no row is appended.
    if (!taken)
        return false;
    QuickRow quick = quickRow(dm, s, c, goods.code, *taken);
    // A reference into quick: the columns below join those quickRow has already put there.
    ColumnValues& row = quick.values;
    // With one unit, unit cost and total cost start from the same figure and only the total is
    // rounded: 3.456 with roundTotals and two decimals goes in as 3.456 and as 3.46.
    const double cost = quick.cost;
    for (const char* zero : {"ts_dj", "ts_zje", "ts_je", "ts_tax", "ts_taxdj", "ts_taxje", "ts_lsj"})
        row.push_back({QString::fromLatin1(zero), 0});
    for (const char* one : {"ts_dzl", "ts_sl", "ts_zsl", "ts_zhdj"})
        row.push_back({QString::fromLatin1(one), 1});
    row.insert(row.end(), {
                              {QStringLiteral("ts_cbj"), storedFigure(cost)},
                              {QStringLiteral("ts_cbj2"), storedFigure(cost)},
                              // The cost of the unit, rounded as the totals are (the gift dialog does the same).
                              {QStringLiteral("ts_zcb"), storedFigure(s.roundTotals ? db::roundTo(cost, s.totalDecimals) : cost)},
                              {QStringLiteral("t_zp"), giftMark()},
                              {QStringLiteral("ts_note"), QString()},
                          });
    appendScratchRow(dm, row);
    return true;
}

const GiftPickerVariant& giftPickerVariant()
{
    static const GiftPickerVariant variant;
    return variant;
}

// ---- the line dialog ------------------------------------------------------------------------

void GiftRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    openGoodsLine(dm, state, d);
    d.priceNote.clear();
    // A stored line goes back to the first unit too, since lineValues writes a factor of 1 and
    // multiplies the quantity by the cost without converting it.
    if (!d.units.isEmpty())
        d.unit = d.units.front();
    // Placed after openGoodsLine, so no price which that call may put into the form survives.
    withoutMoney(d.form);
    if (d.isNew()) {
        d.form.qty = 1;
        d.remark.clear();
        // The newest batch row holding stock, not the one expiring first.
        db::Dataset rows(QStringLiteral("giftBatches"), dm.ADOConn);
        // The first row of lineBatches is taken, so the order of that query decides which batch a
        // new gift starts with.
        const Query batches = lineBatches(state, d);
        rows.setSql(batches.first, batches.second);
        rows.open();
        // With no stock the line starts with an empty batch and a stock of 0.
        if (rows.isEmpty())
            sale_line::showBatch(d, {}, 0);
        else
            sale_line::showBatch(d,
                                 {rows.fieldByName(u"t_ph").asString(), rows.fieldByName(u"t_yxq").asString(),
                                  rows.fieldByName(u"t_scrq").asString(), rows.fieldByName(u"t_mjph").asString()},
                                 rows.fieldByName(u"t_sl").asFloat());
    } else {
        // Stock is read afresh, and a batch with no row is shown as 0; checkLine still tells the
        // two apart.
        sale_line::showBatch(d, d.batch,
                             posting::batchStockOf(dm, d.goods.code, d.doc.warehouseCode, d.batch).value_or(0));
    }
}

Query GiftRules::lineBatches(const common::RunState&, const LineDraft& d) const
{
    return {stockBatchesSql(true), {d.goods.code, d.doc.warehouseCode}};
}

void GiftRules::takeBatch(db::TF_DataModule&, const common::RunState&, LineDraft& d, db::Dataset& row) const
{
    sale_line::showBatch(d,
                         {row.fieldByName(u"t_ph").asString(), row.fieldByName(u"t_yxq").asString(),
                          row.fieldByName(u"t_scrq").asString(), row.fieldByName(u"t_mjph").asString()},
                         row.fieldByName(u"t_sl").asFloat());
    // Picking another batch puts the quantity back to 1, whatever was typed before.
    d.form.qtyChanged(1);
}

Query GiftRules::lineHistory(const common::RunState& state, const LineDraft& d) const
{
    // The goods' newest sale lines, of any state; with showCustomerHistory those to the customer.
    QString sql = QStringLiteral("select b.ls_xsrq,a.gl_djh,a.ls_dj,a.ls_sl,a.ls_zje from jxc_lsxssp a "
                                 "left join jxc_lsxsd b on b.gl_djh=a.gl_djh where a.g_sn=?");
    // This placeholder needs the party code from saleHistoryParams, which therefore has to follow
    // the same setting.
    if (state.showCustomerHistory)
        sql += QStringLiteral(" and b.kh_sn=?");
    return {sql + QStringLiteral(" order by a.id desc limit 10"), saleHistoryParams(state, d.goods.code, d.doc.partyCode)};
}

Query GiftRules::lineQuotes(const common::RunState&, const LineDraft& d) const
{
    return {customerQuotesSql(true), {d.goods.code, d.doc.partyCode}};
}

void GiftRules::takeHistory(db::TF_DataModule&, const common::RunState&, LineDraft& d, db::Dataset& row) const
{
    // Only the quantity is taken over; with the old price the gift would be charged for.
    d.form.qtyChanged(row.fieldByName(u"ls_sl").asFloat());
}

// Goes through quantity, stock, batch and expiry in that order and stops at the first refusal or
// declined question, so a later check can rely on the earlier ones.
LineCheck GiftRules::checkLine(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d,
                               Questions& ask) const
{
    const auto refuse = [&ask](const char16_t* text) {
        ask.notice(QString::fromUtf16(text));
        return LineCheck::Stay;
    };
    if (d.form.qty <= 0)
        return refuse(kQtyRefusal);
    // Rounding to 8 decimals removes binary noise: 0.1 + 0.2 comes out slightly above 0.3 and
    // would otherwise exceed a stock of 0.3.
    if (db::roundTo(d.form.qty, 8) > d.batchStock) {
        if (!state.allowNegativeStock)
            return refuse(kGiftStockBelowRefused);
        if (!ask.confirm(QString::fromUtf16(kStockBelowQuestion)))
            return LineCheck::Stay;
    }
    // Tests whether the batch has a row, not how much it holds: a batch at zero passes, while an
    // unknown one is refused even where negative stock is allowed.
    if (!posting::batchStockOf(dm, d.goods.code, d.doc.warehouseCode, d.batch))
        return refuse(kGiftBatchUnknown);
    if (batchExpired(d.batch.ph, d.batch.yxq, dm.clock().today()) && !ask.confirm(QString::fromUtf16(kExpiredQuestion)))
        return LineCheck::Stay;
    return LineCheck::Write;
}

LineValues GiftRules::lineValues(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d) const
{
    // The form holds no money since the line opened (openLine), so none is written.
    LineValues v = tradeValues(dm, state, d, saleGoodsMoveAtApproval(state));
    const double cost = costAtDocumentDate(dm, state, d);
    // The total is rounded and the unit cost is not: 3 at 1.234 makes 3.702, stored as 3.70 with
    // two decimals.
    double totalCost = d.form.qty * cost;
    if (state.roundTotals)
        totalCost = db::roundTo(totalCost, state.totalDecimals);
    v.setExtra("retail", 0);
    v.setExtra("cost", storedFigure(cost));
    // Both costs are equal because a gift is kept in the first unit, with a factor of 1.
    v.setExtra("unitCost", storedFigure(cost));
    v.setExtra("totalCost", storedFigure(totalCost));
    v.setExtra("factor", 1);
    v.setExtra("gift", giftMark());
    return v;
}

const GiftRules& giftRules()
{
    static const GiftRules rules;
    return rules;
}

bool isGiftLine(db::TF_DataModule& dm, const DocStorage& kind, const LineRequest& request)
{
    // A line still to be written has no stored mark, so the answer is no without a query.
    if (writesNewLine(request.target) || request.lineId == 0)
        return false;
    const DocStorage& table = linesOf(kind, request.target);
    // The table depends on the request's target and goes in by arg, since SQL cannot bind a table
    // name; the id is bound.
    return dm.getSqlValue(QStringLiteral("select t_zp from %1 where id=?").arg(name(table.lineTable)),
                          {db::Value(qint64(request.lineId))})
           == giftMark();
}

}  // namespace sales
