#pragma once
// What the goods picker of a purchase receipt does differently from every other picker: its
// goods lists (all goods or those of the chosen warehouse, of the supplier's approved receipts,
// by purchase count), the quick add at the default purchase price, the four editable scratch
// cells and the lines it writes into jxc_jhsp.

#include "common/documents/goods_picker.h"

namespace purchasing {

class ReceiptPickerVariant : public common::documents::PickerVariant {
public:
    // "只显示所选仓库的商品信息", "只显示当前供货商的商品信息"
    enum Box { Warehouse = 0, Supplier = 1 };

    std::vector<common::documents::FilterBox> filterBoxes(const common::RunState& state) const override;
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    bool cellEditable(const common::RunState& state, common::documents::CellField field) const override;
    common::documents::TransferTarget transfer(const common::RunState& state) const override;
};

const ReceiptPickerVariant& receiptPickerVariant();

// The scratch row of a purchase quick add: one unit of the goods at its default purchase
// price, in its own unit, of that batch.
struct ScratchBatch {
    QString ph, yxq, scrq, mjph;
};
void appendPurchaseScratchRow(db::TF_DataModule& dm, const common::RunState& state, const QString& goods,
                              const ScratchBatch& batch, const QString& operatorName);

}  // namespace purchasing
