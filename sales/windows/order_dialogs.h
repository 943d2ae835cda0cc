#pragma once
// The sales order's own dialogs: its line dialog "商品信息(销售订单)" (the sale's, with nothing
// reserved) and its goods picker "增加商品(销售订单)" (every pick through the line dialog).

#include "sales/windows/sale_line_dialog.h"
#include "ui/documents/goods_picker.h"

namespace sales {

class TF_Spdd_Sele : public TF_Spxs_Sele {
    Q_OBJECT
public:
    TF_Spdd_Sele(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                 common::documents::LineTarget target, QString goods, std::int64_t lineId, QWidget* parent = nullptr);
};

class TF_Spdd_Add : public ui::GoodsPicker {
    Q_OBJECT
public:
    TF_Spdd_Add(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, QWidget* parent = nullptr);

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
};

// The 10 latest order lines of the goods, of any status, of one customer when
// showCustomerHistory is on; binds the goods and, then, the customer.
QString orderHistorySql(const common::RunState& state);

ui::PickerLayout orderPickerLayout();

}  // namespace sales
