#pragma once
// Losses (BS, "商品报损") and overflows (BY, "商品报溢"): goods written off or found in
// excess in one warehouse, each line valued at the warehouse cost captured when it was picked,
// stored as common::documents::kBS / kBY. Two kinds of the one document pattern that share
// their rules; the approval posts stock, product stock, batch stock, the month's totals and
// the ledger and books the value as one expense or income row.

#include "common/documents/document_rules.h"
#include "common/documents/picker_lists.h"
#include "posting/batch_stock.h"
#include "posting/unpost_steps.h"

#include <cstdint>
#include <vector>

namespace stock {

using common::documents::DocKind;
using common::documents::DocStorage;

const DocKind& lossKind();
const DocKind& overflowKind();

// The rules of both kinds: one window and one pending list hold losses and overflows, so each
// document's number says which it is.
class LossRules : public common::documents::DocumentRules {
public:
    common::documents::ColumnValues headerValues(const common::RunState& state,
                                                 const common::documents::DocHeader& header) const override;
    bool warehouseFixedByLines() const override { return true; }
    QString approve(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocRef& doc) const override;
    // Pending losses and overflows in one list, by number.
    common::documents::Query pendingQuery(const common::RunState& state, const DocKind& kind,
                                          const common::documents::PendingSearch& search) const override;
    const DocKind& pendingKind(const DocKind& shown, const QString& number) const override;
    // A new line at the warehouse cost of the goods (kc_cbj, 0 without a stock row), without
    // batch numbers and dated today until a batch is taken; a line changed keeps the cost it
    // captured, its amount following the quantity.
    void openLine(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const common::documents::LineDraft& draft) const override;
};
const LossRules& lossRules();

// The kind of a number by its prefix: "BY" an overflow, else a loss.
const DocKind& lossOrOverflowKind(const QString& number);

// Approves and posts the document: status 0 to 1 only where it is still 0 (AlreadyApproved when
// it was no longer pending, and nothing is posted), then in the same transaction one ledger row per
// line (a loss takes the quantity and value out, an overflow puts them in), stock and book
// stock alike, product stock, the month's totals, the batch (created with the signed quantity
// when missing), the moving average, the log and one expense or income row for the value.
// No stock is checked: a loss may take stock below zero.
common::documents::ApprovalOutcome approveLoss(db::TF_DataModule& dm, const common::RunState& state,
                                               const DocStorage& kind, const QString& number);

// The ledger rows of the number written after row `after`, in id order, each moved into its
// warehouse's stock and book stock (a missing stock row made at the row's price), the month's
// totals, the moving average and its batch; answers the rows as posted. The stock documents'
// approvals share it; the month's totals row must exist (refreshMonthStockTotals).
std::vector<posting::detail::PostedRow> postNewLedgerRows(db::TF_DataModule& dm, const common::RunState& state,
                                                          const QString& number, qint64 after);

// A line's amount: price × quantity rounded to the totals' decimals.
double lossLineAmount(const common::RunState& state, double price, double quantity);

// ---- the picker ------------------------------------------------------------------------------

// The goods with a stock row in the document's warehouse (its stock shown, whatever its sign);
// picked rows wait in jxc_tempspxf at the warehouse cost of the moment they were picked and go
// to the document's line table, losses' or overflows'. A goods may be picked twice.
class LossPickerVariant : public common::documents::RepeatPickVariant {
public:
    explicit LossPickerVariant(bool overflow)
        : RepeatPickVariant(overflow ? common::documents::kBY : common::documents::kBS,
                            common::documents::PickLists{
                                .numbers = {QStringLiteral("kc_sl")},
                                .searchedToo = {QStringLiteral("g_sptm"), QStringLiteral("g_tym")},
                                .scratchTable = "jxc_tempspxf", .scratchColumns = "b.g_name, b.dw_name, b.gg_name, b.color_name",
                                .newestFirst = true})
    {
    }
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    // Quantity 1 of the goods' first batch in stock by expiry text, or without batch numbers
    // and dated today when none holds stock.
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    const DocStorage& scratch() const override { return common::documents::kLossScratch; }
};
// The variant of the document: by the number's prefix.
const LossPickerVariant& lossPickerVariant(const QString& number);

// ---- the query page ----------------------------------------------------------------------------

enum class LossView {
    Documents,   // "单据表": one row per approved document
    Summary,     // "汇总表": one row per goods with its summed quantity
    Details,     // "明细表": every line
};

struct LossSearch {
    bool overflow = false;
    LossView view = LossView::Documents;
    QString from;            // "yyyy-MM-dd"
    QString to;              // the end day; " 23:59:59" is added
    QString key;             // the number, or the header note (documents) / line note (summary, details)
    QString warehouse;       // "" every warehouse
    QString staff;           // "" every handler
    bool countLossesOnly = false;   // losses noted exactly "盘点库存报损" only; else they are left out of the summary
};
// Approved documents of the kind in the view's rows, restricted to the operator's warehouses
// where he is bound to some.
common::documents::Query lossQuery(const common::RunState& state, const LossSearch& search);
// The lines of the goods under the summary's filters (without the count-note rule), newest
// document first.
common::documents::Query lossGoodsLinesQuery(const common::RunState& state, const LossSearch& search,
                                             const QString& product);

}  // namespace stock
