#pragma once
// Gift lines of a sale: goods flagged as gifts (g_iszp) handed over free with it. A gift line
// has no price, tax, discount or amount; it carries the goods' base unit, a batch of the
// warehouse's stock, its cost at the sale's date and the mark "(赠品)" in t_zp, so that the
// approval issues it and books its cost while the due stays that of the sold lines.
//
// The gift picker is the sale's with other lists and quick add and no question about goods
// picked twice; the gift line dialog takes a batch and a quantity only.

#include "sales/sale.h"
#include "sales/sale_picker.h"

namespace sales {

class GiftPickerVariant : public SalePickerVariant {
public:
    std::vector<common::documents::FilterBox> filterBoxes(const common::RunState& state) const override;
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    common::documents::GoodsList::Columns listColumns() const override;
    common::documents::EnterRule enterRule() const override { return common::documents::EnterRule::FilterOnly; }
    bool searchesAsTyped() const override { return true; }
    bool alreadyAdded(db::TF_DataModule&, const common::documents::PickContext&, const QString&) const override
    {
        return false;
    }
    QString lineDialogRefusal(const common::RunState&, const common::documents::PickedGoods&) const override
    {
        return {};
    }
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    bool cellEditable(const common::RunState&, common::documents::CellField) const override { return false; }
};

const GiftPickerVariant& giftPickerVariant();

// The sale's rules with the gift line dialog: the newest batch of the warehouse preselected,
// the quantity back to 1 on another batch, no money, and the checks of quantity, stock, batch
// and expiry in that order.
class GiftRules : public SaleRules {
public:
    void openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const override;
    common::documents::Query lineBatches(const common::RunState& state, const LineDraft& d) const override;
    void takeBatch(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d, db::Dataset& row) const override;
    void takeUnit(db::TF_DataModule&, const common::RunState&, LineDraft&) const override {}
    common::documents::Query lineHistory(const common::RunState& state, const LineDraft& d) const override;
    common::documents::Query lineQuotes(const common::RunState& state, const LineDraft& d) const override;
    void takeHistory(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d, db::Dataset& row) const override;
    void takeQuote(db::TF_DataModule&, const common::RunState&, LineDraft&, db::Dataset&) const override {}
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d,
                                           common::documents::Questions& ask) const override;
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const LineDraft& d) const override;
};

const GiftRules& giftRules();

// Whether the line or scratch row `request` changes is a gift line; false for a new one.
bool isGiftLine(db::TF_DataModule& dm, const common::documents::DocStorage& kind,
                const common::documents::LineRequest& request);

}  // namespace sales
