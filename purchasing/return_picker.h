#pragma once
// What the goods picker of a return to a supplier does differently: its goods lists (the
// warehouse's stock, or every product with negative stock allowed; optionally only what the
// supplier delivered), no boxes and no duplicate question, the quick add of one unit of the
// earliest-expiry batch at the default purchase price, and the lines it writes into jxc_thsp.

#include "common/documents/picker_lists.h"

namespace purchasing {

class ReturnPickerVariant : public common::documents::RepeatPickVariant {
public:
    ReturnPickerVariant() : RepeatPickVariant(common::documents::kCT) {}
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    common::documents::EnterRule enterRule() const override { return common::documents::EnterRule::FilterOnly; }
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    common::documents::TransferTarget transfer(const common::RunState& state) const override;
};

const ReturnPickerVariant& returnPickerVariant();

}  // namespace purchasing
