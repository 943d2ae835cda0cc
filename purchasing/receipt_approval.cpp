/*
 * Runs both ways of approving a purchase receipt through one posting routine,
 * approvePurchaseReceipt. The shared approval helpers get it as a callback and hand it the step
 * that has to run before posting. The dialog's way adds a second callback, which writes the
 * approver's values.
 */
#include "purchasing/receipt_approval.h"

#include "common/documents/trade_approval.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/documents.h"
#include "posting/settlement.h"

namespace purchasing {

ReceiptCheckOutcome approveReceipt(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                                   std::int64_t headerId)
{
    return common::documents::approveAsItStands(
        dm, common::documents::kCJ, number, [&](const posting::ApprovalStep& beforePosting) {
            return posting::approvePurchaseReceipt(dm, state, number, beforePosting, headerId);
        });
}

ReceiptCheckOutcome saveCheckedValueTab2(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                                         const QString& date, const ReceiptCheckValues& values, std::int64_t headerId)
{
    // The remark is trimmed and cleaned before it is cut, so the 200 characters count the cleaned
    // text. With rounding on and two total decimals, a paid 99.996 becomes 100.00.
    const posting::ApproverValues approver{
        values.settleMode, state.roundTotals ? db::roundTo(values.paid, state.totalDecimals) : values.paid,
        common::leftChars(common::safeTextKeepSigns(values.note.trimmed()), 200), values.account};
    return common::documents::approveWithValues(
        dm, common::documents::kCJ, number, date,
        [&](const posting::ApprovalStep& beforePosting) {
            return posting::approvePurchaseReceipt(dm, state, number, beforePosting, headerId);
        },
        [&](const QString& n) { posting::writeApproverValues(dm, state, common::documents::kCJ, n, approver); });
}

}  // namespace purchasing
