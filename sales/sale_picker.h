#pragma once
// What the goods picker of a sale does differently from every other picker: its goods lists
// (the warehouse's stock, or every product with negative stock allowed; optionally only what
// the customer bought), ordered by how often goods sell; the search on the upper-cased text;
// the refusal of goods without stock before the line dialog; the quick add of one unit of the
// earliest-expiry batch at the customer's price; the editable scratch cells with the discount
// floor; and the lines it writes into jxc_lsxssp.

#include "common/documents/goods_picker.h"
#include "posting/batch_stock.h"

#include <optional>

namespace sales {

// The goods pickers of a sale and of a sales order: the same two boxes above the lists, the
// customer's goods and the warehouse's (the latter shown with negative stock allowed, and
// otherwise hidden and ticked). They differ in whether the warehouse box starts ticked.
class CustomerGoodsVariant : public common::documents::PickerVariant {
public:
    // "只显示当前客户的商品信息", "显示当前仓库的商品"
    enum Box { Customer = 0, Warehouse = 1 };

    explicit CustomerGoodsVariant(bool warehouseTicked) : warehouseTicked_(warehouseTicked) {}
    std::vector<common::documents::FilterBox> filterBoxes(const common::RunState& state) const override;

private:
    bool warehouseTicked_;
};

class SalePickerVariant : public CustomerGoodsVariant {
public:
    SalePickerVariant() : CustomerGoodsVariant(false) {}
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    common::documents::GoodsList::Columns listColumns() const override;
    QString lineDialogRefusal(const common::RunState& state, const common::documents::PickedGoods& goods) const override;
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    bool cellEditable(const common::RunState& state, common::documents::CellField field) const override;
    common::documents::CellEditRules cellRules(const common::RunState& state) const override;
    void afterCellEdit(db::TF_DataModule& dm, const common::RunState& state, std::int64_t scratchId,
                       common::documents::CellField field) const override;
    QString belowMinDiscountText(const common::RunState& state) const override;
    common::documents::TransferTarget transfer(const common::RunState& state) const override;
};

const SalePickerVariant& salePickerVariant();

// The batch a quick add takes, the one expiring first: goods listed with less than one unit
// are refused with `stockRefusal` without negative stock and asked about with it; an expired
// batch is refused with forbidExpiredSale where `expiredMayBeRefused`, else asked about.
// nullopt when a refusal or the operator stopped it.
std::optional<posting::Batch> quickAddBatch(db::TF_DataModule& dm, const common::RunState& state,
                                            const common::documents::PickContext& context,
                                            const common::documents::PickedGoods& goods,
                                            common::documents::PickerQuestions& ask, const char16_t* stockRefusal,
                                            bool expiredMayBeRefused);

// What every quick add of the sales family writes on its scratch row beside the money: the
// goods with its unit and barcode (empty for a code without a goods row), the batch taken and
// the operator; with the goods' retail price and its cost in the document's warehouse at the
// document's date.
struct QuickRow {
    common::documents::ColumnValues values;
    double retail = 0;
    double cost = 0;
};
QuickRow quickRow(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const QString& goods, const posting::Batch& batch);

// The goods lists of the sales family's pickers, by how often goods sell: the goods with a stock
// row in the document's warehouse (`warehouseOnly`; with stock above 0 when `inStockOnly`) or
// every product with its stock there or 0; with the customer box ticked only what the customer
// bought on approved sales, from the warehouse or, with `customerFromAnyWarehouse`, from any.
common::documents::GoodsQuery customerGoodsQuery(const common::documents::DocContext& doc,
                                                 const common::documents::PickerFilter& filter, bool warehouseOnly,
                                                 bool inStockOnly, bool customerFromAnyWarehouse);

}  // namespace sales
