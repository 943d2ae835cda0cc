#pragma once
// The operator's selection of batches that become records of their own (maintenance records,
// after-sales service records): the batch of a stock row, the selection itself, the product as
// its quantity dialog shows it, and the picker variant that fills it.

#include "common/documents/goods_picker.h"

#include <QString>
#include <cstdint>
#include <optional>

#include "common/fwd.h"

namespace common::documents {

// A batch of a product as the stock rows (jxc_tkc) hold it.
struct PickedBatch {
    QString product;
    QString batch;        // t_ph
    QString expiry;       // t_yxq
    QString production;   // t_scrq
    QString sterile;      // t_mjph
};

// The operator's selection of batches (jxc_tempspxf, by his name) that the maintenance records
// and the after-sales service records are saved from: each batch once, whatever its
// sterilisation batch, with a quantity of 0 or more that is never compared with the stock.

// Whether the selection holds the batch: the same product, batch number and expiry.
bool batchSelected(db::TF_DataModule& dm, const QString& operatorName, const PickedBatch& batch);
// Puts the batch on the selection with the quantity; "" when done, else the refusal (a batch
// selected already, a negative quantity).
QString selectBatch(db::TF_DataModule& dm, const QString& operatorName, const PickedBatch& batch, double quantity);
// A new quantity for a row of the selection; "" when done, else the refusal.
QString setSelectedQuantity(db::TF_DataModule& dm, std::int64_t selectionId, double quantity);
// A row of the selection: its batch and quantity; nullopt when it is gone.
struct SelectedBatch {
    PickedBatch batch;
    double quantity = 0;
};
std::optional<SelectedBatch> selectedBatch(db::TF_DataModule& dm, std::int64_t selectionId);

// A product as the quantity dialogs of the selection show it.
struct ProductFacts {
    QString code;
    QString name;
    QString model;          // gg_name
    QString unit;
    QString registration;   // color_name
    QString note;
    QString maker;
};
ProductFacts readProductFacts(db::TF_DataModule& dm, const QString& product);

// A picker that collects batches on that selection: a batch selected already is refused, a
// quick add takes quantity 1, the search looks at name, short code, code and size and follows
// every change of its box. A kind gives its lists and the batch of one of their rows.
class BatchSelectionVariant : public PickerVariant {
public:
    virtual PickedBatch batchOf(db::TF_DataModule& dm, std::int64_t rowId) const = 0;

    GoodsList::Columns listColumns() const override;
    bool searchesAsTyped() const override { return true; }
    QString pickRefusal(db::TF_DataModule& dm, const PickContext& context,
                        const PickedGoods& goods) const override;
    bool alreadyAdded(db::TF_DataModule&, const PickContext&, const QString&) const override
    {
        return false;
    }
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const PickContext& context,
                  const PickedGoods& goods,
                  PickerQuestions& ask) const override;
    // The selection goes into records, never onto a document.
    TransferTarget transfer(const common::RunState&) const override { return {}; }
    const DocStorage& scratch() const override { return kBatchScratch; }
    // The selection with the products' names, newest first.
    QString scratchListSql() const override;
};

}  // namespace common::documents
