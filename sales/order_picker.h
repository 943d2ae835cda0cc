#pragma once
// What the goods picker of a sales order does differently from the sale's: an order reserves
// nothing, so goods without stock are listed and can be ordered, every pick goes through the
// order's line dialog, the scratch list is not edited in place, and the lines go into jxc_xssp.

#include "sales/sale_picker.h"

namespace sales {

// The warehouse box starts ticked.
class OrderPickerVariant : public CustomerGoodsVariant {
public:
    OrderPickerVariant() : CustomerGoodsVariant(true) {}
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    common::documents::GoodsList::Columns listColumns() const override;
    common::documents::DoubleClickRule doubleClickRule() const override
    {
        return common::documents::DoubleClickRule::LineDialog;
    }
    // The order being entered counts the operator's own lines; a pending order all of its lines.
    bool alreadyAdded(db::TF_DataModule& dm, const common::documents::PickContext& context,
                      const QString& goods) const override;
    bool quickAdd(db::TF_DataModule&, const common::RunState&, const common::documents::PickContext&,
                  const common::documents::PickedGoods&, common::documents::PickerQuestions&) const override
    {
        return false;
    }
    common::documents::TransferTarget transfer(const common::RunState& state) const override;
};

const OrderPickerVariant& orderPickerVariant();

}  // namespace sales
