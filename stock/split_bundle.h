#pragma once
// Splits (CF, "商品拆分") and bundles (KB, "商品捆绑"): stock of one product turned into stock of
// others. A split takes a quantity of one batch of the header's product out of the header's
// warehouse and puts the products of its lines into their own warehouses; a bundle takes the
// products of its lines out of their warehouses and puts a quantity of the header's product
// into the header's warehouse. Neither has a party. The approval posts the ledger, stock,
// product stock, month totals, batches and moving average, and books what the value put in
// differs from the value taken out as one expense row; posting::unCheckSplit and
// posting::unCheckBundle take exactly those rows back.
//
// The lines are written under a provisional number by the pickers and line dialogs; the
// header is written at save from the wizard's product.

#include "common/documents/document_rules.h"
#include "common/documents/picker_lists.h"
#include "common/documents/save_pipeline.h"
#include "posting/batch_stock.h"

#include <cstdint>

namespace stock {

using common::documents::DocKind;
using common::documents::DocStorage;

const DocKind& splitKind();
const DocKind& bundleKind();
// By the number's prefix: "KB" a bundle, else a split.
const DocKind& conversionKind(const QString& number);
bool isBundle(const DocStorage& s);

// The product's split coefficient (g_clxs), 0 without one.
double splitCoefficient(db::TF_DataModule& dm, const QString& product);

// A line's amount: quantity × unit cost, rounded to the totals' decimals only when totals are
// rounded.
double conversionAmount(const common::RunState& state, double price, double quantity);

// ---- the wizard ------------------------------------------------------------------------------

// The header's product: the split source or the bundle made.
struct WizardProduct {
    QString code;
    double cost = 0;        // cf_cbj / kb_cbj, as the wizard shows it (unrounded)
    double quantity = 0;    // cf_sl / kb_sl
    posting::Batch batch;   // the source batch, or the bundle's batch as typed
};

// The order of the goods panel: a column the operator clicked, or none for product code order.
// A batch column orders by the batch row, the stock cost by the stock row, the rest by the
// product; a field outside the panel's columns gives the product code order.
struct PanelOrder {
    QString field;
    bool descending = false;
};

// Split sources of the warehouse: batch rows holding stock, of products with a split
// coefficient, not disabled, not the pseudo product, and no target of the wizard's number.
common::documents::Query splitSourcesQuery(const QString& warehouse, const QString& number,
                                           const PanelOrder& order = {});
// Bundle products: every batch row with the product's stock row of that warehouse, of products
// not disabled, not the pseudo product and no component of the bundle's number.
common::documents::Query bundleProductsQuery(const QString& number, const PanelOrder& order = {});

// The split quantity changed: every line of the operator under the number gets the source's
// coefficient × the quantity, its amount at its unit cost.
void resetSplitLineQuantities(db::TF_DataModule& dm, const QString& number, const QString& operatorName,
                              double coefficient, double quantity);

// What "下一步(&N)" is refused with, "" to go on.
struct NextChecks {
    bool hasWarehouses = false;
    bool productChosen = false;
    double quantity = 0;
    double batchStock = 0;   // the split source's batch quantity
    double stock = 0;        // kc_sl of the split source in the warehouse
};
QString splitNextRefusal(const NextChecks& c);
QString bundleNextRefusal(const NextChecks& c);
// What "新增商品(F2)" is refused with, "" to go on.
QString addLinesRefusal(const DocStorage& kind, bool productChosen, double quantity);

// The preview of the operator (jxc_cfsptmp rebuilt): the header's product first, then one row
// per line with the stock of its warehouse now and after.
struct PreviewProduct {
    QString code;
    QString name;
    double quantity = 0;
    double amount = 0;
    double stock = 0;   // the stock shown for the product now
};
void writePreview(db::TF_DataModule& dm, const DocStorage& kind, const QString& number, const QString& operatorName,
                  const PreviewProduct& product);
QString previewSql();   // binds the operator's name

// The bundle's total and unit cost from every line under the number, for the quantity (1 when
// it is not above 0).
struct BundleCost {
    double total = 0;
    double unit = 0;
};
BundleCost bundleCost(db::TF_DataModule& dm, const QString& number, double quantity);
// A pending bundle's kb_cbj after its lines changed.
void recomputePendingBundleCost(db::TF_DataModule& dm, const QString& number);

// ---- saving and approving ------------------------------------------------------------------

// Settles the number, writes the header pending and logs it, in one transaction; then, with
// approveOnSave, approves it.
common::documents::SaveOutcome saveConversion(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                                              const common::documents::DocHeader& header, const WizardProduct& product);

struct ConversionPosting {
    bool posted = false;
    QString refusal;   // a goods or warehouse row that is missing; nothing was posted
};
// Approves and posts the pending document with the number: shared numbers settled, status 0 to
// 1 only where it is still 0, the ledger rows (the header's product first), stock, product
// stock and averages, month totals, batches, moving averages, the log and the expense row of a
// value difference that is not 0 after rounding to 8 places; all in one transaction. No stock
// is checked. An approved document, or one another operator approved meanwhile, stays as it is.
ConversionPosting approveSplit(db::TF_DataModule& dm, const common::RunState& state, const QString& number);
ConversionPosting approveBundle(db::TF_DataModule& dm, const common::RunState& state, const QString& number);
ConversionPosting approveConversion(db::TF_DataModule& dm, const common::RunState& state, const QString& number);

// ---- lines -----------------------------------------------------------------------------------

// The line dialogs' refusals, "" to go on: a target needs a quantity above 0; a component
// besides no more than the stock shown.
QString targetLineRefusal(double quantity);
QString componentLineRefusal(double quantity, double stockShown);

// The line dialog of both kinds: a product at its cost in its warehouse, with a batch of the
// warehouse's. A new split target goes into the default warehouse, which the operator may
// change (the "warehouse" list), at the quantity the caller proposes (the source's coefficient);
// a new component comes out of the document's warehouse, 1 of its newest batch holding stock,
// whose number is only taken from the list. OK refuses what the refusals above refuse and a
// production date that is no date, and writes cost, quantity, amount, warehouse and batch.
class ConversionLineRules : public common::documents::DocumentRules {
public:
    // The rules of the lines only: the header is written by saveConversion from the wizard.
    common::documents::ColumnValues headerValues(const common::RunState&, const common::documents::DocHeader&) const override
    {
        return {};
    }
    void openLine(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::Query lineBatches(const common::RunState& state,
                                         const common::documents::LineDraft& draft) const override;
    // A batch taken keeps the quantity.
    void takeBatch(db::TF_DataModule& dm, const common::RunState& state, common::documents::LineDraft& draft,
                   db::Dataset& row) const override;
    // Another warehouse: its cost and stock; a new line takes its newest batch.
    bool takeChoice(db::TF_DataModule& dm, const common::RunState& state, common::documents::LineDraft& draft,
                    const QString& input) const override;
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state,
                                           const common::documents::LineDraft& draft,
                                           common::documents::Questions& ask) const override;
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const common::documents::LineDraft& draft) const override;
};
const ConversionLineRules& conversionLineRules();

// A pending document's line deleted; its header goes with its last line, and a bundle's cost
// follows the lines left. True when the header went.
bool deletePendingLine(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& kind,
                       const QString& number, std::int64_t lineId);
// A pending document with its lines, logged.
void deletePendingConversion(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& kind,
                             const QString& number);

// ---- the pickers -----------------------------------------------------------------------------

// Split targets: every product not disabled but the pseudo product and the source; picked rows
// wait in jxc_tempspxf with the target warehouse in ghs_sn.
class SplitTargetVariant : public common::documents::RepeatPickVariant {
public:
    SplitTargetVariant(QString excluded, double coefficient)
        : RepeatPickVariant(common::documents::kCF), excluded_(std::move(excluded)), coefficient_(coefficient)
    {
    }
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    common::documents::GoodsList::Columns listColumns() const override;
    // The coefficient's quantity (1 without one) at the cost price in the document's warehouse.
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    const DocStorage& scratch() const override { return common::documents::kBatchScratch; }
    QString scratchListSql() const override;

    double coefficient() const { return coefficient_; }

private:
    QString excluded_;
    double coefficient_;
};

// Bundle components: the products with a stock row in the warehouse the picker's box chose,
// but the pseudo product and the bundle's own.
class BundleComponentVariant : public common::documents::RepeatPickVariant {
public:
    explicit BundleComponentVariant(QString excluded)
        : RepeatPickVariant(common::documents::kKB), excluded_(std::move(excluded))
    {
    }
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    common::documents::GoodsList::Columns listColumns() const override;
    // 1 of the earliest-expiring batch holding stock at the cost price; refused when the
    // warehouse or that batch holds less than 1.
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    const DocStorage& scratch() const override { return common::documents::kBatchScratch; }
    QString scratchListSql() const override;
    bool choosesWarehouse() const override { return true; }

private:
    QString excluded_;
};

// The batches of the product in the warehouse, newest first: every one for a split target,
// those holding stock for a component.
common::documents::Query conversionBatchesQuery(const DocStorage& kind, const QString& product,
                                                const QString& warehouse);

// ---- the lists -------------------------------------------------------------------------------

// Pending headers whose product matches the key, restricted to the operator's warehouses
// where he is bound to some; by number.
common::documents::Query pendingConversionsQuery(const common::RunState& state, const DocStorage& kind,
                                                 const QString& key);
struct ConversionSearch {
    QString from;        // "yyyy-MM-dd"
    QString to;          // the end day; " 23:59:59" is added
    QString key;
    QString warehouse;   // "" every warehouse
    QString handler;     // "" every handler
};
// Approved headers of the range, newest number first.
common::documents::Query approvedConversionsQuery(const common::RunState& state, const DocStorage& kind,
                                                  const ConversionSearch& search);
// Every line of the number with its goods and warehouse, by id.
common::documents::Query conversionLinesQuery(const DocStorage& kind, const QString& number);

}  // namespace stock
