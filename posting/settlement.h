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

}  // namespace posting
