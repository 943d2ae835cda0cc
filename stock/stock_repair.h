#pragma once
// Repairs of the stock figures when they disagree with the stock ledger: the reconciliation
// list of pairs (product, warehouse) whose stock differs from the last ledger balance, the
// recompute of the ledger's running figures from a date, the synchronisation of one figure to
// another, and the hand corrections of one batch row and of an average cost.
//
// The recompute is the system's consistency check as well: on a consistent database it
// changes no stored figure and the reconciliation list stays empty.

#include "common/documents/document_rules.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/fwd.h"
#include "db/fwd.h"

namespace stock {

// With goods receipt or issue checks on, the ledger balance is compared with the book stock
// (kc_zsl); otherwise with the current stock (kc_sl).
bool comparesBookStock(const common::RunState& state);

struct ReconcileFilter {
    QString warehouse;   // "" every warehouse
    QString key;         // product code, names, model, registration number or warehouse name
};
// The reconciliation list: product, stock row and last ledger row of every pair whose
// compared stock differs from the ledger balance, by product code.
common::documents::Query reconciliationQuery(const common::RunState& state, const ReconcileFilter& filter);

struct ReconcileRow {
    QString product;
    QString warehouse;
    QString warehouseName;
    double currentStock = 0;   // kc_sl
    double bookStock = 0;      // kc_zsl
    double ledgerStock = 0;    // gl_kc
    double ledgerValue = 0;    // gl_kczje
};
std::vector<ReconcileRow> reconciliationRows(db::TF_DataModule& dm, const common::RunState& state,
                                             const ReconcileFilter& filter);

// Recomputes from `start` ("yyyy-MM-dd") in `warehouse` ("" every warehouse): drops the
// 'qc' rows of earlier carry-overs and synchronisations ("期初结转", "库存同步") and the
// duplicate stock rows of the scope, re-walks every pair of the scope from its first row on
// or after the start, and re-totals g_kc and kc_xssl. One transaction; `progress` hears how
// many of the pairs are done.
using Progress = std::function<void(int done, int total)>;
void recomputeStock(db::TF_DataModule& dm, const common::RunState& state, const QString& start,
                    const QString& warehouse, const Progress& progress = {});

// The synchronisation's directions, as offered for the settings.
QStringList syncModes(const common::RunState& state);
// Applies the direction `mode` of syncModes to every listed pair; one transaction.
void synchroniseStock(db::TF_DataModule& dm, const common::RunState& state, int mode,
                      const std::vector<ReconcileRow>& rows);
// Sets the batches of the pair to total `quantity`: unchanged when they already do, else all
// zero but the one of the latest expiry, which takes the whole quantity.
void foldBatches(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double quantity);

// ---- hand corrections ------------------------------------------------------------------------

struct BatchCorrection {
    std::int64_t rowId = 0;   // the jxc_tkc row
    double quantity = 0;
    QString quantityText;     // as shown, for the log
    QString batch;
    QString expiry;           // "" for none
    QString production;
    QString sterileBatch;
};
// Rewrites the batch row and re-totals the pair's current stock and the product's stock (the
// book stock stays); logs the change. One transaction.
void correctBatch(db::TF_DataModule& dm, const common::RunState& state, const BatchCorrection& c);

// The stock rows of the products in use (not the pseudo product) with their average cost, by
// product code: the key in the code, short code or name, in one warehouse unless "", only
// those at cost 0 when asked ("商品均价修改").
struct AverageCostFilter {
    QString key;
    QString warehouse;
    bool zeroOnly = false;
};
common::documents::Query averageCostQuery(const AverageCostFilter& filter);

// Sets the average cost of the product in `warehouse` ("-1" every warehouse) with the last
// ledger rows; the refusal text, "" when done. One transaction.
QString correctAverageCost(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                           const QString& warehouse, double price);

}  // namespace stock
