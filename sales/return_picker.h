#pragma once
// What the goods picker of a customer return does differently from the sale's: it offers
// every active product (or, with returnOnlySoldGoods, only what the customer bought from the
// warehouse and the warehouse stocks), checks no stock, asks nothing about goods picked
// before, quick-adds one unit without tax at the customer's price, and writes return lines.

#include "common/documents/picker_lists.h"

namespace sales {

class ReturnPickerVariant : public common::documents::RepeatPickVariant {
public:
    ReturnPickerVariant() : RepeatPickVariant(common::documents::kXT) {}
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    common::documents::TransferTarget transfer(const common::RunState& state) const override;
};

const ReturnPickerVariant& returnPickerVariant();

}  // namespace sales
