/*
 * Maps a purchasing document's storage to a constant record of header-change settings, whose
 * callbacks let code that knows only the record run the return's batch check and the receipt's
 * photo move.
 */
#include "purchasing/header_change.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/batch_stock.h"
#include "purchasing/photos.h"

namespace purchasing {

using namespace common::documents;

namespace {

QString returnBatchShortage(db::TF_DataModule& dm, const common::RunState& s, const QString& number,
                            const QString& warehouse)
{
    return posting::checkBatchStock(dm, s, number, warehouse, name(kCT.prefix));
}

void receiptPhotosMoved(db::TF_DataModule& dm, const common::RunState& s, const QString& from, const QString& to)
{
    // With purchase photos switched off, a number change leaves the program folder untouched.
    if (s.purchasePhotoEnabled)
        movePhotos(dm.programFolder(), from, to);
}

constexpr HeaderChangeKind kReceiptChange{
    .storage = &kCJ, .invoice = true, .freight = true, .numberMoved = receiptPhotosMoved};
constexpr HeaderChangeKind kReturnChange{.storage = &kCT, .stockRows = StockRowsNeeded::EveryGoods,
                                         .batchShortage = returnBatchShortage, .invoice = true};
constexpr HeaderChangeKind kOrderChange{.storage = &kCD};

}  // namespace

const HeaderChangeKind& purchaseHeaderChange(const DocStorage& kind)
{
    // Compares addresses, not contents, so a copy of kCT would fall through to the receipt's
    // record.
    if (&kind == &kCT)
        return kReturnChange;
    if (&kind == &kCD)
        return kOrderChange;
    // Anything but kCT and kCD lands here, not just kCJ.
    return kReceiptChange;
}

}  // namespace purchasing
