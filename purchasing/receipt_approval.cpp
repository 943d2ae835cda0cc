#include "purchasing/receipt_approval.h"

#include "common/approval_hooks.h"
#include "common/documents/storage.h"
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

}  // namespace

ReceiptCheckOutcome approveReceipt(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                                   std::int64_t headerId)
{
    if (!hasLines(dm, number))
        return {};
    bool approved = false;
    try {
        approved = posting::approvePurchaseReceipt(
            dm, state, number,
            [&dm](const QString& n) {
                // Settled by the payment: what was not paid is the discount.
                dm.execSql(QStringLiteral("update jxc_jhd set j_yhje=round(ifnull(j_yfje,0)-ifnull(j_sfje,0),8) "
                                          "where j_sn=? and j_status=1 and j_jsfs=0"),
                           {n});
            },
            headerId);
    } catch (const db::DbError& e) {
        return {ReceiptCheckOutcome::Result::Refused, e.message()};
    }
    return {approved ? ReceiptCheckOutcome::Result::Approved : ReceiptCheckOutcome::Result::AlreadyApproved, {}};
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
    const posting::ApproverValues approver{
        values.settleMode, state.roundTotals ? db::roundTo(values.paid, state.totalDecimals) : values.paid,
        common::leftChars(common::safeTextKeepSigns(values.note.trimmed()), 200), values.account};
    bool approved = false;
    try {
        approved = posting::approvePurchaseReceipt(
            dm, state, number,
            [&](const QString& n) { posting::writeApproverValues(dm, state, common::documents::kCJ, n, approver); },
            headerId);
    } catch (const db::DbError& e) {
        out.result = ReceiptCheckOutcome::Result::Refused;
        out.refusal = e.message();
        return out;
    }
    out.result = approved ? ReceiptCheckOutcome::Result::Approved : ReceiptCheckOutcome::Result::AlreadyApproved;
    return out;
}

}  // namespace purchasing
