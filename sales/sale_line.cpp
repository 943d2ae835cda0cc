/*
 * Carries a line of a sale or a sales order through its dialog, from opening to the values
 * written. A LineDraft holds the state between the steps: opening fills it, picking a batch, unit,
 * past line or quote changes it, and the check and the final values read it. Retail price, cost
 * and batch figures travel in its extras under string keys, so a key has to be spelled alike
 * wherever it is written and read. Where sales and orders differ, SaleLineKind::order decides.
 */
#include "sales/sale_line.h"

#include "common/documents/line_calc.h"
#include "common/documents/line_cost.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/moving_average.h"
#include "sales/sale.h"
#include "sales/texts.h"

namespace sales {

using namespace common::documents;

// Reads no database: the caller has filled `l`, and `today` is passed in. The discount is a
// factor, so 1 is the full price and 0.8 takes a fifth off.
bool checkSaleLine(const common::RunState& s, const SaleLineInput& l, const QDate& today, Questions& ask)
{
    const auto refuse = [&](const QString& text) {
        ask.notice(text);
        return false;
    };
    if (l.discount <= 0)
        return refuse(QString::fromUtf16(kDiscountWrong));
    if (l.qty <= 0)
        return refuse(QString::fromUtf16(kQtyRefusal));
    // A floor of 0 switches this check off. With a floor of 0.8, 0.75 is refused and 0.8 passes.
    if (s.minDiscount > 0 && l.discount < s.minDiscount)
        return refuse(minDiscountText(s.minDiscount, false));

    // Stock and booked quantities are in base units, so the line is converted first: 3 units of 12
    // are 36.
    const double base = db::roundTo(l.qty * l.unitFactor, 8);
    bool warned = false;
    if (l.checksStock && base > l.stock) {
        if (!s.allowNegativeStock)
            return refuse(QString::fromUtf16(kStockBelowRefused));
        if (!ask.confirm(QString::fromUtf16(kStockBelowQuestion)))
            return false;
        warned = true;
    }
    if (!l.batchExists && !ask.confirm(QString::fromUtf16(kBatchUnknownQuestion)))
        return false;
    // Once the operator accepted a shortfall, the batch total would only ask the same again.
    if (l.checksStock && !warned && db::roundTo(base + l.booked, 8) > l.stock) {
        // Reached when the line fits alone but not with the others: 6 here and 5 booked against a
        // stock of 10.
        if (!s.allowNegativeStock)
            return refuse(batchShortText(l.goods, false));
        if (!ask.confirm(batchShortText(l.goods, true)))
            return false;
    }
    if (batchExpired(l.batchNo, l.expiry, today)) {
        // An order never gets the refusal, since it clears expiredMayBeRefused; it falls through
        // to the question.
        if (s.forbidExpiredSale && l.expiredMayBeRefused)
            return refuse(QString::fromUtf16(kExpiredRefused));
        if (!ask.confirm(QString::fromUtf16(kExpiredQuestion)))
            return false;
    }
    const int a = l.priceCheckDecimals >= 0 ? l.priceCheckDecimals : s.amountDecimals;
    // Both sides of the price checks are for one unit of the line and rounded to the same
    // decimals, so a difference below the last decimal asks nothing. A price of 35 at discount 0.8
    // is 28; a purchase price of 2.5 with factor 12 is 30, so the question comes. Equal figures
    // pass.
    const double net = db::roundTo(l.discount * l.price, a);
    if (db::roundTo(l.presetPurchasePrice * l.unitFactor, a) > net && !ask.confirm(QString::fromUtf16(kBelowPurchasePrice)))
        return false;
    if (db::roundTo(l.baseCost * l.unitFactor, a) > net && !ask.confirm(QString::fromUtf16(kBelowCost)))
        return false;
    return true;
}

double bookedOnBatch(db::TF_DataModule& dm, const DocStorage& table, const QString& number,
                     const QString& operatorName, const QString& goods, const posting::Batch& batch,
                     std::int64_t except)
{
    // An empty number column marks the scratch table, whose rows belong to an operator instead of
    // a document. The pointer itself must not be null.
    const bool scratch = *table.number == 0;
    const QString owner = scratch ? QStringLiteral("a_name") : name(table.number);
    // Table and column names cannot be bound, so they come from DocStorage; the values are bound.
    // total gives 0 where no line matches.
    const QString sql =
        QStringLiteral("select total(%1) from %2 where %3=? and g_sn=? and id<>? and ifnull(t_ph,'')=? "
                       "and ifnull(t_yxq,'')=? and ifnull(t_mjph,'')=? and ifnull(t_scrq,'')=?")
            .arg(name(table.line.baseQty), name(table.lineTable), owner);
    // The binds follow the placeholders, with mjph before scrq. Both are text, so a swap would go
    // unnoticed and simply match no batch.
    return dm.getSqlValue(sql, {scratch ? operatorName : number, goods, db::Value(qint64(except)), batch.ph, batch.yxq,
                                batch.mjph, batch.scrq})
        .toDouble();
}

double goodsLevelPrice(db::TF_DataModule& dm, const common::RunState& state, const QString& goods,
                       const QString& customer)
{
    db::Dataset g(QStringLiteral("goods"), dm.ADOConn);
    g.setSql(QStringLiteral("select * from jxc_goods where g_sn=? order by id limit 1"), {goods});
    g.open();
    double price = g.fieldByName(u"g_sj").asFloat();
    // Level 1000 keeps g_sj, and so does a level whose price is 0, since 0 counts as no price set.
    if (const QString level = common::getCustomerPriceType(dm, state, customer); level != u"1000")
        if (const double levelPrice = g.fieldByName(common::priceLevelColumn(level)).asFloat(); levelPrice != 0)
            price = levelPrice;
    return price;
}

namespace sale_line {

namespace {

// The first entry of `units` is the base unit; goods without a unit list are always in it.
bool isBaseUnit(const LineDraft& d)
{
    return d.units.isEmpty() || d.unit == d.units.front();
}

// `column` goes into the SQL text as it is, so pass only fixed column names.
double goodsFigure(db::TF_DataModule& dm, const QString& goods, const char* column)
{
    return dm.getSqlValue(QStringLiteral("select %1 from jxc_goods where g_sn=? order by id limit 1").arg(name(column)),
                          {goods})
        .toDouble();
}

// Only the first 10 characters of the date are used, which drops a time of day after a yyyy-MM-dd
// date.
double costAtDocumentDate(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d)
{
    return posting::getCostPriceAt(dm, state, d.goods.code, d.doc.warehouseCode, d.doc.date.left(10));
}

}  // namespace

void showBatch(LineDraft& d, const LineBatch& batch, double stock)
{
    d.batch = batch;
    d.batchStock = stock;
    d.stock = db::realText(stock);
    d.extras[QLatin1String(kBatchExpiry)] = batch.yxq;
    d.extras[QLatin1String(kBatchProduced)] = batch.scrq;
    d.extras[QLatin1String(kBatchStock)] = d.stock;
}

bool costShown(const common::RunState& state)
{
    return state.allowEditSaleCost && state.canEditSaleCost;
}

void open(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d, const SaleLineKind& kind)
{
    if (kind.order) {
        // Replaces the whole form, so it has to come before the form's values are set below.
        LineFormOptions o = d.form.options();
        o.unroundedTaxPriceOnRate = true;
        d.form = LineForm(o);
    }
    openGoodsLine(dm, state, d);
    d.priceNote.clear();
    // A new line starts without a batch and with stock 0. A line being changed keeps its batch,
    // whose stock is read afresh, 0 when the batch has no row any more.
    if (d.isNew()) {
        d.form.discount = 1;
        d.form.qty = 1;
        d.form.taxRate = state.defaultTaxRate;
        d.form.setPrice(common::getCustomerPrice(dm, state, d.doc.partyCode, d.goods.code).toDouble());
        d.remark.clear();
        d.extras[QStringLiteral("retail")] = goodsFigure(dm, d.goods.code, "g_lsj");
        d.extras[QStringLiteral("cost")] = costAtDocumentDate(dm, state, d);
        showBatch(d, {}, 0);
    } else {
        showBatch(d, d.batch, posting::batchStockOf(dm, d.goods.code, d.doc.warehouseCode, d.batch).value_or(0));
    }
    // This also replaces the cost a changed line came with, so an operator who cannot see the cost
    // does not carry an old one along.
    if (!costShown(state))   // a hidden cost is always the cost at the document's date
        d.extras[QStringLiteral("cost")] = costAtDocumentDate(dm, state, d);
    d.form.settle();
}

Query history(const common::RunState& state, const LineDraft& d, const SaleLineKind& kind)
{
    // The parameters have to fit the placeholders of whichever history query the kind supplies.
    return {kind.historySql(state), saleHistoryParams(state, d.goods.code, d.doc.partyCode)};
}

Query quotes(const LineDraft& d)
{
    return {customerQuotesSql(), {d.goods.code, d.doc.partyCode}};
}

Query batches(const LineDraft& d)
{
    return {stockBatchesSql(), {d.goods.code, d.doc.warehouseCode}};
}

// A batch restarts the line at quantity 1 in the base unit. takeUnit comes last because it prices
// whatever unit the draft then holds.
void takeBatch(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d, db::Dataset& row,
               const SaleLineKind& kind)
{
    showBatch(d,
              {row.fieldByName(u"t_ph").asString(), row.fieldByName(u"t_yxq").asString(),
               row.fieldByName(u"t_scrq").asString(), row.fieldByName(u"t_mjph").asString()},
              row.fieldByName(u"t_sl").asFloat());
    d.form.qtyChanged(1);
    if (!d.units.isEmpty())
        d.unit = d.units.front();
    takeUnit(dm, state, d, kind);
}

// Expects d.unit to be set already; fetches the retail price and the customer's price for that
// unit and hands the latter to the form.
void takeUnit(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d, const SaleLineKind& kind)
{
    const QString& customer = d.doc.partyCode;
    const QString& goods = d.goods.code;
    double price = 0;
    if (isBaseUnit(d)) {
        d.extras[QStringLiteral("retail")] = goodsFigure(dm, goods, "g_lsj");
        // For an order the empty last argument stands for the base unit; other units pass their
        // name below.
        price = kind.order ? levelUnitPrice(dm, state, customer, goods, {})
                           : common::getCustomerPrice(dm, state, customer, goods).toDouble();
    } else {
        // Another unit has its own retail price in jxc_goodsdw; it is not worked out from the base
        // unit's price and the factor.
        d.extras[QStringLiteral("retail")] =
            dm.getSqlValue(QStringLiteral("select g_lsj from jxc_goodsdw where g_sn=? and dw_name=?"), {goods, d.unit})
                .toDouble();
        price = kind.order ? levelUnitPrice(dm, state, customer, goods, d.unit)
                           : common::getCustomerUnitPrice(dm, state, customer, goods, d.unit).toDouble();
    }
    d.form.unitPicked(price);
}

// A price taken from the history or a quote is for the base unit and stays as taken.
void takeHistory(LineDraft& d, db::Dataset& row)
{
    if (!d.units.isEmpty())
        d.unit = d.units.front();
    // A past line brings its quantity and its own retail price along, not just the price.
    d.form.qty = row.fieldByName(u"ls_sl").asFloat();
    d.form.priceChanged(row.fieldByName(u"ls_dj").asFloat());
    d.extras[QStringLiteral("retail")] = row.fieldByName(u"ls_lsj").asFloat();
}

// Leaves the quantity as entered, unlike takeHistory, and takes the retail price from the goods.
void takeQuote(db::TF_DataModule& dm, LineDraft& d, db::Dataset& row)
{
    if (!d.units.isEmpty())
        d.unit = d.units.front();
    d.form.priceChanged(row.fieldByName(u"kb_bj").asFloat());
    d.extras[QStringLiteral("retail")] = goodsFigure(dm, d.goods.code, "g_lsj");
}

LineCheck check(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d, Questions& ask,
                const SaleLineKind& kind)
{
    SaleLineInput in;
    in.goods = d.goods.code;
    in.discount = d.form.discount;
    in.qty = d.form.qty;
    in.unitFactor = d.unitFactor(dm, state);
    in.price = d.form.price;
    // This is the stock as of the last showBatch, while the batch's existence and the booked
    // quantity are read now.
    in.stock = d.batchStock;
    in.batchExists = posting::batchStockOf(dm, d.goods.code, d.doc.warehouseCode, d.batch).has_value();
    // The line being changed is left out, or raising it from 5 to 6 would count as 11.
    in.booked = bookedOnBatch(dm, d.table(), d.doc.number, d.doc.operatorName, d.goods.code, d.batch,
                              d.isNew() ? 0 : d.lineId());
    // An order skips both stock steps, but the question about an unknown batch still applies to
    // it.
    in.checksStock = !kind.order;
    in.expiredMayBeRefused = !kind.order;
    if (kind.order)
        in.priceCheckDecimals = 2;
    in.batchNo = d.batch.ph;
    in.expiry = d.batch.yxq;
    in.presetPurchasePrice = goodsFigure(dm, d.goods.code, "g_jj");
    // The "cost" extra is per base unit; checkSaleLine multiplies it by the unit factor.
    in.baseCost = d.number(QStringLiteral("cost"));
    return checkSaleLine(state, in, dm.clock().today(), ask) ? LineCheck::Write : LineCheck::Stay;
}

LineValues values(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d)
{
    LineValues v = tradeValues(dm, state, d, saleGoodsMoveAtApproval(state));
    const double factor = d.unitFactor(dm, state);
    const double cost = d.number(QStringLiteral("cost"));
    // The cost is passed per unit of the line: 2.5 per base unit with factor 12 becomes 30. The
    // extra below keeps the base-unit figure.
    setLineCost(v, state, d, cost * factor, factor);
    v.setExtra("cost", storedFigure(cost));
    // Only a new scratch row gets an empty gift value; for other targets none is added here.
    if (d.request.target == LineTarget::ScratchNew)
        v.setExtra("gift", QString());
    return v;
}

}  // namespace sale_line

}  // namespace sales
