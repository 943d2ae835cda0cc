#pragma once
// "增加商品(销售退货)": the goods picker of the customer return window, for the return being
// entered or for a pending one. Goods come onto the scratch list through the return's line
// dialog or by quick add and go onto the return with "确定(F5)".

#include "ui/documents/goods_picker.h"

namespace sales {

class TF_Xsth_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Xsth_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

ui::PickerLayout returnPickerLayout();

}  // namespace sales
