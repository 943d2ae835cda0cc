#pragma once
// The goods pickers of the purchase windows. "增加商品(采购进货)": the goods picker of the purchase receipt window, for the receipt being
// entered or for a pending one. Goods come onto the scratch list through the receipt's line
// dialog or by quick add and go onto the receipt with "确定(F5)".

#include "ui/documents/goods_picker.h"

namespace purchasing {

class TF_Cgjh_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Cgjh_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

// Captions and columns of the receipt's picker.
ui::PickerLayout receiptPickerLayout();

// "增加商品(采购退货)": the goods picker of the return window; lines through the return's line
// dialog or the quick add of the earliest-expiry batch.
class TF_Cgth_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Cgth_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

ui::PickerLayout returnPickerLayout();

}  // namespace purchasing
