#pragma once
// What the approvals of the documents that post their own ledger rows (losses, overflows, splits,
// bundles, lendings) do alike with the rows they have just written.

#include "posting/unpost_steps.h"

#include <QString>
#include <vector>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace posting {

// One ledger row into its warehouse: the stock row moved by the signed quantity (or made at the
// row's price where the product has none in the warehouse), the month's totals, the moving
// average from the row on, and the batch (made with the quantity where missing). The product's
// own stock stays: a transfer's rows move goods between warehouses only.
void postWarehouseRow(db::TF_DataModule& dm, const common::RunState& state, const detail::PostedRow& row);
// The same for the rows a posting has just written, one after the other in their order, without
// waiting for an answer in between: the moves go with the next statement that needs one, and the
// moving average's re-runs read what they need for every row at once.
void postWarehouseRows(db::TF_DataModule& dm, const common::RunState& state, const std::vector<detail::PostedRow>& rows);
// The same as postWarehouseRow, and the product's stock.
void postStockRow(db::TF_DataModule& dm, const common::RunState& state, const detail::PostedRow& row);

// The document's value difference as one expense ("1", "费用") or income ("2", "收入") row in
// cash, unless it is 0 after rounding to 8 places: floating residue books nothing.
void bookValueDifference(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                         const QString& date, const QString& staff, double value, bool income, const QString& note);

}  // namespace posting
