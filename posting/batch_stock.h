#pragma once
// Stock per product, warehouse and batch (jxc_tkc), moved by every posting and cancellation,
// and the check before an approval that the batches a document takes out hold enough.

#include "common/documents/line_calc.h"

#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}
namespace common::documents {
class Questions;
}

namespace posting {

// A batch: batch number, expiry date, production date and sterilisation batch number.
using Batch = common::documents::LineBatch;

// Moves the batch of the product in the warehouse by the quantity (base unit, may be
// negative), creating its row dated today on first use. Stock may fall below zero; a zero
// quantity changes nothing. Joins the caller's transaction.
void addBatchStock(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double quantity,
                   const Batch& batch);
void subBatchStock(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double quantity,
                   const Batch& batch);

// The batch of the product in the warehouse that still holds stock and expires first (the
// smallest expiry text, then the newest row); nullopt when no batch holds anything.
std::optional<Batch> earliestBatchInStock(db::TF_DataModule& dm, const QString& product, const QString& warehouse);
// What the batch row of the product in the warehouse holds; nullopt when there is no such row.
std::optional<double> batchStockOf(db::TF_DataModule& dm, const QString& product, const QString& warehouse,
                                   const Batch& batch);

// Empty when every batch the document takes out of the warehouse holds at least what the
// document takes; otherwise the message naming the first product (by code) that falls short,
// worded as a question when negative stock is allowed and as a refusal when it is not.
// `kind` is the document prefix: "CJ", "CT", "XS", "XT", "DB" or "JH"; any other gives "".
// Batches without a stock row, or holding nothing, are not reported, unless `approving`:
// inside the transaction of an approval that may not take stock below zero, a batch holding
// nothing is short too, since another PC has just sold what it held.
QString checkBatchStock(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo,
                        const QString& warehouse, const QString& kind, bool approving = false);

// The batch check as the operator meets it before a save or an approval: true when nothing is
// short; a shortage is asked about where negative stock is allowed, else shown, and false.
bool batchesPass(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo, const QString& warehouse,
                 const QString& kind, common::documents::Questions& ask);

}  // namespace posting
