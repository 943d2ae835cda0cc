#pragma once
// Opening stock: what a product held in a warehouse before the business was kept here, entered
// batch by batch without a document. An entry writes the batch row, the product's stock row,
// one opening row of the stock ledger (flag 'qc', no number, dated the first of January five
// years back) and the product's stock and prices; it can be changed until the product has
// business in the warehouse. Every entry and every bulk run is one transaction.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/fwd.h"
#include "db/fwd.h"

namespace stock {

struct OpeningBatch {
    QString product;
    QString warehouse;
    double quantity = 0;
    double price = 0;
    QString production;   // t_scrq as typed
    QString batch;        // t_ph, made safe
    QString sterile;      // t_mjph, made safe
    QString expiry;       // t_yxq: "yyyy-MM" ("yyyy-MM-dd" with expiryToDay), "" for none
};

// The refusal of a new batch (a ledger row of another kind than 'qc' in the warehouse) and of
// a change (a ledger row with a document number); "" when allowed.
QString openingAddRefusal(db::TF_DataModule& dm, const QString& product, const QString& warehouse);
QString openingChangeRefusal(db::TF_DataModule& dm, const QString& product, const QString& warehouse);

// A new batch; "" when saved, else the refusal (the same batch exists), and nothing is written.
QString addOpeningBatch(db::TF_DataModule& dm, const common::RunState& state, const OpeningBatch& entry);
// The batch row `rowId` changed; another batch row of the product that then has the same
// batch fields merges into it.
void changeOpeningBatch(db::TF_DataModule& dm, const common::RunState& state, std::int64_t rowId,
                        const OpeningBatch& entry);

// The expiry proposed for a production date typed as "", "yyyy-MM" or "yyyy-MM-dd": that day
// (today for an empty text) plus the shelf life, a day earlier with expiryToDay; nullopt for a
// text of another form.
std::optional<QDate> proposedExpiry(const QString& production, int shelfLifeMonths, const QDate& today,
                                    bool expiryToDay);
// An expiry as stored: "yyyy-MM", or "yyyy-MM-dd" with expiryToDay.
QString expiryText(const QDate& date, bool expiryToDay);

// Opens every product other than the pseudo product that has no stock row in the warehouse
// (of `classCode` only, unless it is empty) with the same quantity and batch, at its preset
// purchase price. Returns how many were opened.
struct BulkOpening {
    QString warehouse;
    QString classCode;    // "" for all classes
    double quantity = 1;
    QString production;
    QString batch;
    QString sterile;
    QString expiry;
};
int bulkOpen(db::TF_DataModule& dm, const common::RunState& state, const BulkOpening& run);

// Deletes the opening stock of the chosen products in the warehouse, each once; a product
// with business there (a receipt or sale line, pending ones too, or a ledger row of another
// kind than 'qc') is reported and kept.
struct ChosenProduct {
    QString code;
    QString name;
};
struct BulkDeleteResult {
    QStringList notes;    // one per product kept
    int deleted = 0;
    QString summary() const;   // common::kGoodsDeleted, the count, common::kGoodsCountEnd
};
BulkDeleteResult bulkDeleteOpening(db::TF_DataModule& dm, const common::RunState& state, const QString& warehouse,
                                   const std::vector<ChosenProduct>& chosen);

// The date of the opening rows: the first of January five years back.
QString openingLedgerDate(const QDate& today);

}  // namespace stock
