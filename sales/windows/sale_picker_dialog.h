#pragma once
// "增加商品(商品销售)": the goods picker of the sales window, for the sale being entered or for a
// pending one. Goods come onto the scratch list through the sale's line dialog or by quick add
// and go onto the sale with "确定(F5)".

#include "ui/documents/goods_picker.h"

namespace sales {

class TF_Spxs_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Spxs_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

// Captions and columns of the sale's picker.
ui::PickerLayout salePickerLayout();

}  // namespace sales
