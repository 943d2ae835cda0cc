#pragma once
// Saving checks and approval of sales.
//
// A sale is approved as it was saved (at once on save, or every listed one from the pending
// page), or through the approval dialog, where the approver may still change the settlement,
// the received amount, the account and the remark. The questions come first, before anything
// opens: a batch short of stock, a prepayment that does not cover the sale. Then the header
// values, the settling of a received amount that differs from the due amount, the status
// change and the posting are one transaction, and only the approval that changes the status
// from pending posts.

#include "common/documents/document_rules.h"

#include <cstdint>
#include <optional>

namespace sales {

// The save's checks after the missing values: a line whose goods has no stock row in the
// warehouse, a batch the document takes more from than it holds, the customer's prepayment
// short of the rest of a sale booked to the account. Refusals are shown and questions asked
// through `ask`; false stops the save.
bool confirmSaleSave(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocHeader& header,
                     common::documents::Questions& ask);

// The customer's prepayment (the negated latest balance) when a sale of settlement mode 1
// owing `owed` is not covered by it; nullopt when it is covered or nothing is owed.
std::optional<double> prepaymentShortOf(db::TF_DataModule& dm, const QString& customer, double owed);

// Before an approval of the saved sale: its batches and, for settlement mode 1 with
// warnLowPrepayment, the prepayment against the stored due less the received amount (the
// dialog's when `values` are given).
bool askBeforeSaleApproval(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocRef& doc,
                           const common::documents::ApprovalValues* values, common::documents::Questions& ask);

// Approves a saved sale as it was saved: settled by the payment, what was not received is the
// discount ls_yhje. NoLines when it has no lines, AlreadyApproved when it was approved before
// (nothing is posted again), Refused with the reason (the sale stays pending), else Approved.
common::documents::ApprovalOutcome approveSale(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                                               std::int64_t headerId = 0);

// The approval dialog's approval: remark cut to 200 characters, received amount (rounded when
// totals are), settlement and account stored; settled by the payment, the difference to the
// stored due amount is the discount (settleDiffMode "0": the sale is then worth what was
// received) and is settled on the lines.
common::documents::ApprovalOutcome saveCheckedValueTab2(db::TF_DataModule& dm, common::RunState& state,
                                                        const common::documents::DocRef& doc,
                                                        const common::documents::ApprovalValues& values);

}  // namespace sales
