#pragma once
// A purchase receipt or a sale settled by payment whose paid amount differs from the amount
// due is brought into line with the payment before it is approved, so that its lines add up
// to what was paid. The setting settleDiffMode chooses how: 1 books the whole difference on a
// line of the pseudo product "00000000" ("优惠商品"); 0 spreads it over the lines (a sale's
// gift lines never take a share). Differences below 0.000001 change nothing.

#include <QString>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}
namespace common::documents {
struct DocStorage;
}

namespace posting {

// Spreading lowers the lines in even steps and re-derives their prices from the new amounts;
// what the steps cannot place (a step that rounds to nothing, an overshoot of the last step)
// goes onto the largest line that can take it, so the spread always ends with the lines adding
// up to the paid amount. The header's due and paid amounts then become the lines' total; when
// more was paid than due the lines stay and the paid amount becomes the due amount.
// Each runs as one unit and joins the caller's transaction.
void settlePurchaseDifference(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                              double paid, double due);
void settleSalesDifference(db::TF_DataModule& dm, const common::RunState& state, const QString& number, double paid,
                           double due);

// What the approval dialog of a receipt or a sale lets the approver change: settlement (0 by
// the payment, 1 the rest to the party's account), the paid amount, remark and account.
struct ApproverValues {
    int settleMode = 0;
    double paid = 0;
    QString note;       // as stored
    QString account;
};

// Writes the approver's values into the approved header of the number (inside the approval):
// settled by the payment, what the paid amount leaves of the stored due amount is the
// discount, or, with the difference spread over the lines, the document is then worth what was
// paid; a difference is settled as above. Receipts (CJ) and sales (XS) only.
void writeApproverValues(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocStorage& kind,
                         const QString& number, const ApproverValues& values);

}  // namespace posting
