#include "purchasing/receipt_approval.h"

#include "common/approval_hooks.h"
#include "common/lookups.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "posting/documents.h"
#include "posting/settlement.h"

namespace purchasing {

namespace {

bool hasLines(db::TF_DataModule& dm, const QString& number)
{
    return !common::getFirstId(dm, QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), number).isEmpty();
}

db::Value stored(double v)
{
    return db::Value(db::roundTo(v, 8));
}

bool differs(double paid, double due)
{
    return db::roundTo(paid - due, 6) != 0;
}

}  // namespace

QString checkDj(db::TF_DataModule& dm, common::RunState& state, const QString& number, std::int64_t headerId)
{
    if (!hasLines(dm, number))
        return {};
    try {
        posting::approvePurchaseReceipt(
            dm, state, number,
            [&dm](const QString& n) {
                // Settled by the payment: what was not paid is the discount.
                dm.execSql(QStringLiteral("update jxc_jhd set j_yhje=round(ifnull(j_yfje,0)-ifnull(j_sfje,0),8) "
                                          "where j_sn=? and j_status=1 and j_jsfs=0"),
                           {n});
            },
            headerId);
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

ReceiptCheckOutcome saveCheckedValueTab2(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                                         const QString& date, const ReceiptCheckValues& values, std::int64_t headerId)
{
    ReceiptCheckOutcome out;
    if (!hasLines(dm, number))
        return out;
    const QString allowed = common::canCheckDj(number, date);
    if (allowed != u"ok") {
        out.result = ReceiptCheckOutcome::Result::Refused;
        out.refusal = allowed;
        return out;
    }
    const QString note = common::leftChars(common::safeTextKeepSigns(values.note.trimmed()), 200);
    const double paid = state.roundTotals ? db::roundTo(values.paid, state.totalDecimals) : values.paid;
    const int mode = values.settleMode;
    const common::RunState& s = state;

    bool approved = false;
    try {
        approved = posting::approvePurchaseReceipt(dm, state, number, [&](const QString& n) {
            const double due =
                dm.getSqlValue(QStringLiteral("select j_yfje from jxc_jhd where j_sn=? and j_status=1 order by id limit 1"),
                               {n})
                    .toDouble();
            double discount = 0;
            double newDue = due;
            if (mode == 0) {
                discount = due - paid;
                // Spread over the lines, the difference leaves nothing to discount: the receipt
                // is worth what was paid.
                if (s.settleDiffMode == 0) {
                    newDue = paid;
                    discount = 0;
                }
            }
            dm.execSql(QStringLiteral("update jxc_jhd set j_yhje=?, j_jsfs=?, j_sfje=?, j_note=?, j_kmmc=?, j_yfje=? "
                                      "where j_sn=? and j_status=1"),
                       {stored(discount), mode, stored(paid), note, values.account, stored(newDue), n});
            if (mode == 0 && differs(paid, due))
                posting::settlePurchaseDifference(dm, s, n, paid, due);
        }, headerId);
    } catch (const db::DbError& e) {
        out.result = ReceiptCheckOutcome::Result::Refused;
        out.refusal = e.message();
        return out;
    }
    out.result = approved ? ReceiptCheckOutcome::Result::Approved : ReceiptCheckOutcome::Result::AlreadyApproved;
    return out;
}

}  // namespace purchasing
