/*
 * Keeps three constant descriptions of a header change and hands out the one matching the storage
 * object passed in; only the sale's carries a batch check, run with the sale's number and the
 * chosen warehouse.
 */
#include "sales/header_change.h"

#include "posting/batch_stock.h"

namespace sales {

using namespace common::documents;

namespace {

QString saleBatchShortage(db::TF_DataModule& dm, const common::RunState& s, const QString& number,
                          const QString& warehouse)
{
    return posting::checkBatchStock(dm, s, number, warehouse, name(kXS.prefix));
}

constexpr HeaderChangeKind kSaleChange{.storage = &kXS, .stockRows = StockRowsNeeded::GoodsButPseudo,
                                       .batchShortage = saleBatchShortage, .invoice = true, .freight = true};
constexpr HeaderChangeKind kReturnChange{.storage = &kXT, .stockRows = StockRowsNeeded::EveryGoods, .invoice = true};
constexpr HeaderChangeKind kOrderChange{.storage = &kXD, .stockRows = StockRowsNeeded::GoodsButPseudo};

}  // namespace

const HeaderChangeKind& salesHeaderChange(const DocStorage& kind)
{
    // Kinds are told apart by address, so pass the shared storage object itself: a copy of kXT
    // would fall through to the sale's description.
    if (&kind == &kXT)
        return kReturnChange;
    if (&kind == &kXD)
        return kOrderChange;
    return kSaleChange;
}

}  // namespace sales
