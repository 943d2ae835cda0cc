#pragma once
// What the goods picker of a purchase receipt does differently from every other picker: its
// goods lists (all goods or those of the chosen warehouse, of the supplier's approved receipts,
// by purchase count), the quick add at the default purchase price, the four editable scratch
// cells and the lines it writes into jxc_jhsp.

#include "common/documents/goods_picker.h"

namespace purchasing {

class ReceiptPickerVariant : public common::documents::PickerVariant {
public:
    // `supplierDocuments`: the approved documents whose lines make a supplier's goods.
    explicit ReceiptPickerVariant(const common::documents::DocStorage& supplierDocuments = common::documents::kCJ)
        : supplierDocuments_(supplierDocuments)
    {
    }

    // "只显示所选仓库的商品信息", "只显示当前供货商的商品信息"
    enum Box { Warehouse = 0, Supplier = 1 };

    std::vector<common::documents::FilterBox> filterBoxes(const common::RunState& state) const override;
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    bool cellEditable(const common::RunState& state, common::documents::CellField field) const override;
    common::documents::TransferTarget transfer(const common::RunState& state) const override;

private:
    QString suppliersGoods(const QString& supplier, const QString& warehouse) const;

    const common::documents::DocStorage& supplierDocuments_;
};

const ReceiptPickerVariant& receiptPickerVariant();

// The purchase order's picker: the receipt's lists, but a supplier's goods are those of its
// approved orders; every pick opens the line dialog, no scratch cell is edited, and the lines go
// into jxc_cgsp with the quantity as received (the order's approval starts it from nothing).
class OrderPickerVariant : public ReceiptPickerVariant {
public:
    OrderPickerVariant() : ReceiptPickerVariant(common::documents::kCD) {}
    common::documents::DoubleClickRule doubleClickRule() const override
    {
        return common::documents::DoubleClickRule::LineDialog;
    }
    bool cellEditable(const common::RunState&, common::documents::CellField) const override { return false; }
    common::documents::TransferTarget transfer(const common::RunState& state) const override;
};

const OrderPickerVariant& orderPickerVariant();

// The scratch row of a purchase quick add: one unit of the goods at its default purchase
// price, in its own unit, of that batch.
struct ScratchBatch {
    QString ph, yxq, scrq, mjph;
};
void appendPurchaseScratchRow(db::TF_DataModule& dm, const common::RunState& state, const QString& goods,
                              const ScratchBatch& batch, const QString& operatorName);

}  // namespace purchasing
