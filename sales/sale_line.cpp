#include "sales/sale_line.h"

#include "common/documents/line_calc.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "sales/texts.h"

namespace sales {

using namespace common::documents;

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
    if (s.minDiscount > 0 && l.discount < s.minDiscount)
        return refuse(minDiscountText(s.minDiscount, false));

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
        if (!s.allowNegativeStock)
            return refuse(batchShortText(l.goods, false));
        if (!ask.confirm(batchShortText(l.goods, true)))
            return false;
    }
    if (batchExpired(l.batchNo, l.expiry, today)) {
        if (s.forbidExpiredSale && l.expiredMayBeRefused)
            return refuse(QString::fromUtf16(kExpiredRefused));
        if (!ask.confirm(QString::fromUtf16(kExpiredQuestion)))
            return false;
    }
    const int a = l.priceCheckDecimals >= 0 ? l.priceCheckDecimals : s.amountDecimals;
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
    const bool scratch = &table == &kScratch;
    const QString owner = scratch ? QStringLiteral("a_name") : name(table.number);
    const QString sql =
        QStringLiteral("select total(%1) from %2 where %3=? and g_sn=? and id<>? and ifnull(t_ph,'')=? "
                       "and ifnull(t_yxq,'')=? and ifnull(t_mjph,'')=? and ifnull(t_scrq,'')=?")
            .arg(name(table.line.baseQty), name(table.lineTable), owner);
    return dm.getSqlValue(sql, {scratch ? operatorName : number, goods, db::Value(qint64(except)), batch.ph, batch.yxq,
                                batch.mjph, batch.scrq})
        .toDouble();
}

}  // namespace sales
