#pragma once
// Approving purchase receipts, and the pending receipts the approval starts from.
//
// A receipt is approved as it was saved (at once on save, or every listed one from the pending
// page), or through the approval dialog, where the approver may still change the settlement,
// the paid amount, the account and the remark. Either way the header values, the settling of a
// paid amount that differs from the due amount, the status change and the posting are one
// transaction, and only the approval that changes the status from pending posts.

#include <QString>
#include <utility>

#include "db/value.h"

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace purchasing {

// Approves a saved receipt as it was saved (the receipt kind's approval): with settlement by
// payment the difference between due and paid becomes the discount j_yhje. "" when it was
// approved, when another operator approved it first and when it has no lines (nothing
// happens then); otherwise the reason, and the receipt stays pending.
QString checkDj(db::TF_DataModule& dm, common::RunState& state, const QString& number);

// What the approval dialog lets the approver change.
struct ReceiptCheckValues {
    int settleMode = 0;     // 0 "按实付款结算", 1 "余款记入应付帐"
    double paid = 0;        // as typed
    QString note;           // as typed
    QString account;        // the account's name, "" for none
};

struct ReceiptCheckOutcome {
    enum class Result {
        NoLines,            // nothing happened
        Refused,            // `refusal` says why; the receipt stays pending
        AlreadyApproved,    // another operator approved it first; nothing was posted again
        Approved,
    };
    Result result = Result::NoLines;
    QString refusal;
};

// The approval dialog's approval of the receipt dated `date`. The remark is cut to 200
// characters, the paid amount rounded when totals are; with settlement by payment the
// difference to the stored due amount becomes the discount and is settled on the lines
// (settleDiffMode "1": a line of the pseudo product; "0": spread, the receipt then being worth
// what was paid).
ReceiptCheckOutcome saveCheckedValueTab2(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                                         const QString& date, const ReceiptCheckValues& values);

// ---- the pending receipts ------------------------------------------------------------------

// The pending receipts with their supplier, warehouse and handler names and the amount still
// owed wfje; of the operator's warehouses when operators are bound to them (but for the
// administrator role). `supplier` and `key` are parts of the supplier's name, short code or
// code and of the number, warehouse name or code or remark ("" for any).
std::pair<QString, db::Params> pendingReceiptsQuery(const common::RunState& state, const QString& supplier,
                                                     const QString& key, bool descending);
// Every line of a receipt, whoever entered it, with its goods; binds the number.
QString pendingReceiptLinesSql();

// Due and paid of a pending receipt after its lines changed: due the lines but the pseudo
// product's, paid all of them; with the rest booked to the supplier's account and paid
// amounts starting at 0 (purchasePaidDefault), the paid amount stays as it is.
void updateCheckShdjYfje(db::TF_DataModule& dm, const common::RunState& state, const QString& number);

}  // namespace purchasing
