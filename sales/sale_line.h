#pragma once
// The checks a sales line dialog makes before it writes a line: discount, quantity, the
// discount floor, the stock of the chosen batch, whether the batch exists, what the document
// (or the picker's list) already takes from it, expiry, and prices below the purchase price
// or the cost. Each refusal is shown and each question asked through Questions, in that order;
// the first refusal or "No" stops, and then nothing is written.

#include "common/documents/document_rules.h"
#include "posting/batch_stock.h"

#include <QDate>
#include <cstdint>

namespace sales {

struct SaleLineInput {
    QString goods;
    double discount = 1;
    double qty = 0;            // in the line's unit
    double unitFactor = 1;     // base units per unit of the line
    double price = 0;          // per unit, before tax and discount
    double stock = 0;          // what the chosen batch holds (0 without batch stock)
    bool batchExists = false;  // a batch row with exactly these four values
    double booked = 0;         // base quantity the other lines already take from the batch
    QString batchNo;
    QString expiry;
    double presetPurchasePrice = 0;   // g_jj, per base unit
    double baseCost = 0;              // per base unit
    // An order reserves nothing: no stock steps, an expired batch only asks, and the price
    // checks compare at 2 decimals.
    bool checksStock = true;
    bool expiredMayBeRefused = true;
    int priceCheckDecimals = -1;      // -1: amountDecimals
};

// True when the line may be written.
bool checkSaleLine(const common::RunState& state, const SaleLineInput& line, const QDate& today,
                   common::documents::Questions& ask);

// The base quantity already taken from the batch by the other lines: the lines of the sale
// `number` (lineTable kXS), or the operator's scratch rows (kScratch); `except` is the line
// being changed (0 for a new one).
double bookedOnBatch(db::TF_DataModule& dm, const common::documents::DocStorage& table, const QString& number,
                     const QString& operatorName, const QString& goods, const posting::Batch& batch,
                     std::int64_t except);

}  // namespace sales
