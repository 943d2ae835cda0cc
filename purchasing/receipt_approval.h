#pragma once
// Approving purchase receipts, and the pending receipts the approval starts from.
//
// A receipt is approved as it was saved (at once on save, or every listed one from the pending
// page), or through the approval dialog, where the approver may still change the settlement,
// the paid amount, the account and the remark. Either way the header values, the settling of a
// paid amount that differs from the due amount, the status change and the posting are one
// transaction, and only the approval that changes the status from pending posts.

#include "common/documents/document_rules.h"

#include <QString>
#include <cstdint>

#include "common/fwd.h"
#include "db/fwd.h"

namespace purchasing {

// Approves a saved receipt as it was saved (the receipt kind's approval): with settlement by
// payment the difference between due and paid becomes the discount j_yhje. NoLines when it has
// no lines (nothing happens then), AlreadyApproved when another operator approved it first,
// Refused with the reason (the receipt stays pending), else Approved.
// `headerId` is the header the operator chose among several under the number (0: the earliest
// pending one); that one is approved.
common::documents::ApprovalOutcome approveReceipt(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                                                  std::int64_t headerId = 0);

// What the approval dialog lets the approver change: settlement (0 "按实付款结算", 1
// "余款记入应付帐"), paid amount, remark and account.
using ReceiptCheckValues = common::documents::ApprovalValues;
using ReceiptCheckOutcome = common::documents::ApprovalOutcome;

// The approval dialog's approval of the receipt dated `date`. The remark is cut to 200
// characters, the paid amount rounded when totals are; with settlement by payment the
// difference to the stored due amount becomes the discount and is settled on the lines
// (settleDiffMode "1": a line of the pseudo product; "0": spread, the receipt then being worth
// what was paid).
ReceiptCheckOutcome saveCheckedValueTab2(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                                         const QString& date, const ReceiptCheckValues& values,
                                         std::int64_t headerId = 0);

}  // namespace purchasing
