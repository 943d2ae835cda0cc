#pragma once
// The two price dialogs of a product: the price adjustment "调价管理", which changes the sale
// price, discount, use and special prices of one product and keeps a readable log of each change
// in jxc_sptjb, and the sale prices a sales line picks its price from ("商品售价选择").

#include "common/lookups.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}

namespace masterdata {

// What the price adjustment shows and saves of a product.
struct PriceRecord {
    QString code;
    QString name;
    double purchasePrice = 0;   // g_jj, shown only
    double salePrice = 0;       // g_sj
    double discount = 1;        // g_dzll: 0.9 is ten per cent off, 1 none
    bool disabled = false;      // g_jy
    bool special = false;       // g_tjsp
    double specialPrice = 0;    // g_tj
    double memberPrice = 0;     // g_hyj
    bool period = false;        // g_tjqx
    QDateTime from;             // g_ks and g_js, to the minute
    QDateTime to;
};

// The product of that code as stored; nullopt when there is none.
std::optional<PriceRecord> readPriceRecord(db::TF_DataModule& dm, const QString& code);

// kDiscountNotPositive, kSpecialPriceNotPositive or "" when the entry may be saved.
QString priceAdjustmentRefusal(const PriceRecord& entered);

// The log text of what the entry changes against the stored record ("" for nothing logged):
// the sale price, the discount, the use, the special flag with its prices, the period.
QString priceChangeText(const PriceRecord& stored, const PriceRecord& entered);

// Writes the entry to its product and, when something changed, the log row of today and the
// operator, in one transaction. The purchase price stays; the last purchase price and the
// average cost take it only while no ledger row names the product.
void savePriceAdjustment(db::TF_DataModule& dm, const common::RunState& state, const PriceRecord& entered);

using common::SalePrices;
using common::salePricesOf;

}  // namespace masterdata
