/*
 * Fills and updates the draft behind the purchase line dialog. open loads the goods, the stock and
 * the last price and gives a new line its defaults; takeHistory, takeQuote and takeUnit then
 * change the same draft, and check decides whether it may be written. The state lives in the
 * LineDraft passed in: prices and quantities go through its form, while unit and batch are set
 * here directly.
 */
#include "purchasing/purchase_lines.h"

#include "common/documents/line_draft.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "purchasing/purchase_order.h"
#include "purchasing/receipt.h"

#include <optional>

namespace purchasing::purchase_line {

using namespace common::documents;

namespace {

// The base unit stands first in the list; goods without a list count as being in the base unit.
bool isBaseUnit(const LineDraft& d)
{
    return d.units.isEmpty() || d.unit == d.units.front();
}

// The expiry that the production date and the shelf life give, to the day as the dialog shows
// it; OK writes it as the settings keep expiries.
std::optional<QString> proposedExpiry(const QDate& today, const LineDraft& d)
{
    const std::optional<QDate> expiry = expiryFromProduction(d.batch.scrq, d.goods.shelfLifeMonths, today);
    if (!expiry)
        return std::nullopt;
    return db::dateText(*expiry);
}

}  // namespace

void open(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d, const PurchaseLineKind& kind)
{
    openGoodsLine(dm, state, d);
    const ReceiptGoods g = loadReceiptGoods(dm, d.goods.code);
    d.stock = common::getStockQty(dm, d.doc.warehouseCode, d.goods.code);
    // As every amount shows: the currency symbol and the decimals of the settings.
    d.priceNote = QStringLiteral("上次进价：")
                  + common::formatNumber(g.lastPrice.toDouble(),
                                         common::amountEditFormat(state.amountDecimals, state.currencySymbol));
    const QDate today = dm.clock().today();
    if (d.isNew()) {
        // Asks for the price of the base unit whatever d.unit holds, hence the fixed true where
        // takeUnit works it out with isBaseUnit.
        d.form.setPrice(purchasePrice(dm, state, d.goods.code, g.unit, true));
        d.form.discount = 1;
        d.form.taxRate = state.defaultTaxRate;
        d.remark.clear();
        // Produced today, expiring after the shelf life.
        d.batch = {};
        // Has to be set before the next line, since proposedExpiry reads the production date from
        // the draft. When no expiry can be worked out, the field is left empty.
        d.batch.scrq = dm.clock().todayText();
        d.batch.yxq = proposedExpiry(today, d).value_or(QString());
    } else if (kind.order && d.batch.yxq == u"0000-00") {
        d.batch.yxq = db::dateText(today);
    }
    d.form.settle();
}

Query history(const common::RunState& state, const LineDraft& d, const PurchaseLineKind& kind)
{
    return {kind.historySql(state), receiptHistoryParams(state, d.goods.code, d.doc.partyCode)};
}

Query quotes(const LineDraft& d)
{
    return {supplierQuotesSql(), {d.goods.code, d.doc.partyCode}};
}

void takeHistory(db::TF_DataModule& dm, LineDraft& d, db::Dataset& row)
{
    // A unit the goods do not list is not taken; the draft keeps the one it has.
    if (const QString unit = row.fieldByName(u"dw_name").asString(); d.units.contains(unit))
        d.unit = unit;
    d.batch = {row.fieldByName(u"t_ph").asString(), row.fieldByName(u"t_yxq").asString(),
               row.fieldByName(u"t_scrq").asString(), row.fieldByName(u"t_mjph").asString()};
    // The production date taken proposes the expiry again, unless the line had none.
    if (!showStoredExpiry(d.batch.yxq, dm.clock().today()).empty)
        if (const std::optional<QString> expiry = proposedExpiry(dm.clock().today(), d))
            d.batch.yxq = *expiry;
    d.form.takeHistory(row.fieldByName(u"jh_dj").asFloat(), row.fieldByName(u"jh_sl").asFloat());
}

void takeQuote(LineDraft& d, db::Dataset& row)
{
    // Left on a larger unit, the line would carry the price of one base unit for it.
    if (!d.units.isEmpty())
        d.unit = d.units.front();
    d.form.takeQuote(row.fieldByName(u"gb_bj").asFloat());
}

void takeUnit(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d)
{
    d.form.unitPicked(purchasePrice(dm, state, d.goods.code, d.unit, isBaseUnit(d)));
}

LineCheck check(db::TF_DataModule& dm, const LineDraft& d, Questions& ask, const PurchaseLineKind& kind)
{
    if (!kind.order)
        return LineCheck::Write;
    const QString question =
        batchExpiryQuestion(dm, d.goods.code, d.goods.name, common::safeText(d.batch.ph.trimmed()), d.batch.yxq);
    // An empty question means there is nothing to ask, and the || then skips the dialog. A refusal
    // gives Stay, so the line is not written.
    return question.isEmpty() || ask.confirm(question) ? LineCheck::Write : LineCheck::Stay;
}

}  // namespace purchasing::purchase_line
