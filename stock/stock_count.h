#pragma once
// Stock counts (PD): what was found on the shelves of one warehouse, batch by batch, stored as
// common::documents::kPD. The count is a kind of the one document pattern: its descriptor and
// rules (the save refusals, the header, the approval), its batch picker, its line dialog's
// rules, the workbook import, and the repair that cancels every document after the last count.

#include "common/documents/batch_selection.h"
#include "common/documents/document_rules.h"
#include "common/documents/picker_lists.h"

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace posting {
class OperatorPrompts;
}

namespace stock {

using common::documents::DocHeader;
using common::documents::PickedBatch;
using common::documents::DocKind;

const DocKind& countKind();

class CountRules : public common::documents::DocumentRules {
public:
    common::documents::ColumnValues headerValues(const common::RunState& state, const DocHeader& header) const override;
    void afterHeader(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                     const DocHeader& header) const override;
    QString refuseSave(db::TF_DataModule& dm, const common::RunState& state, const DocHeader& header) const override;
    bool warehouseFixedByLines() const override { return true; }
    void removeLine(db::TF_DataModule& dm, const DocKind& kind, const QString& number, std::int64_t lineId) const override;
    bool cellEditable(const common::RunState&, common::documents::CellField) const override { return false; }
    // The later-business message when a counted product moved after the count day, else the
    // approval; "" when approved (or approved already by another operator).
    QString approve(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocRef& doc) const override;
    common::documents::Query pendingQuery(const common::RunState& state, const DocKind& kind,
                                          const common::documents::PendingSearch& search) const override;
    void recomputePendingTotals(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                                const QString& number) const override;
    // The line dialog: one batch (a new scratch row's is the picked batch row), its stock the
    // counted quantity of a new row; the batch and sterilisation numbers typed, its dates kept.
    // A negative count is refused; OK writes the count, the product's price in the warehouse and
    // the value difference against the stock the line was counted against.
    void openLine(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state,
                                           const common::documents::LineDraft& draft,
                                           common::documents::Questions& ask) const override;
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const common::documents::LineDraft& draft) const override;
};
const CountRules& countRules();

// The refusals of a save: a count of the warehouse dated after this one, or a ledger row of a
// counted product in the warehouse after the count day. "" to go on.
QString countSaveRefusal(db::TF_DataModule& dm, const QString& number, const QString& date, const QString& warehouse);
// The message of a pending count whose counted products moved after its day; "" when none did.
QString getPdMsg(db::TF_DataModule& dm, const QString& number, const QString& date, const QString& warehouse);

// Approves and posts the count: status 0 to 1 only where it is still 0 (AlreadyApproved when it
// was no longer pending, and nothing is posted), one 'pd' ledger row per line whose counted and
// book quantities differ, stock, product stock, batch stock, month totals and the moving
// average moved by the differences, and the summed value difference booked as one expense or
// income.
common::documents::ApprovalOutcome approveCount(db::TF_DataModule& dm, const common::RunState& state,
                                                const QString& number);

// Value difference of a line: price × (counted − book), rounded to the totals' decimals when
// totals are rounded.
double countValueDifference(const common::RunState& state, double price, double counted, double book);

// ---- lines -----------------------------------------------------------------------------------

// The header's counted and book totals from its lines.
void updatePdsl(db::TF_DataModule& dm, const QString& number);

// ---- the batch picker ------------------------------------------------------------------------

// The batch rows of the warehouse (t_sl ≠ 0, active goods, not the pseudo product), with the
// goods' names, in the picker's lists.
class CountPickerVariant : public common::documents::RepeatPickVariant {
public:
    CountPickerVariant()
        : RepeatPickVariant(common::documents::kPD,
                            common::documents::PickLists{
                                .numbers = {QStringLiteral("kc_sl")},
                                .searchedToo = {QStringLiteral("g_sptm"), QStringLiteral("g_tym")},
                                .caseSensitive = true,
                                .scratchTable = "jxc_tempspxf", .scratchColumns = "b.g_name, b.dw_name, b.gg_name, b.color_name",
                                .newestFirst = true})
    {
    }
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    // A batch is refused when it is on the scratch list; there is no question of adding it twice.
    QString pickRefusal(db::TF_DataModule& dm, const common::documents::PickContext& context,
                        const common::documents::PickedGoods& goods) const override;
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods,
                  common::documents::PickerQuestions& ask) const override;
    common::documents::TransferTarget transfer(const common::RunState& state) const override;
    const common::documents::DocStorage& scratch() const override { return common::documents::kCountScratch; }
};
const CountPickerVariant& countPickerVariant();

// The batch of a jxc_tkc row, as the batch lists show it.
PickedBatch batchOfRow(db::TF_DataModule& dm, std::int64_t rowId);
// Whether the operator's scratch list has the batch already.
bool batchPicked(db::TF_DataModule& dm, const QString& operatorName, const PickedBatch& batch);
// The batch at once, at its stock and the product's cost price (0 both when it holds nothing);
// the refusal when it is on the scratch list already, else "".
QString quickAddBatch(db::TF_DataModule& dm, const QString& operatorName, const QString& warehouse,
                      const PickedBatch& batch);
// The scratch rows go onto the count; a product the count has lines of stays behind with all
// its rows, so its further batches come only in the picking of its first one.
common::documents::TransferOutcome transferPickedBatches(db::TF_DataModule& dm, const common::RunState& state,
                                                         const common::documents::DocContext& doc);

// ---- the workbook import ---------------------------------------------------------------------

struct ImportRow {
    QString quantity;   // the first column, trimmed; "" for an empty cell
    QString code;       // the second column, trimmed
};
struct ImportCheck {
    int total = 0;
    int failed = 0;
};
// Checks every row against the goods and the warehouse and keeps it on the operator's scratch
// rows with its note and status ("0" importable, "2" not); one transaction.
ImportCheck checkImportRows(db::TF_DataModule& dm, const QString& operatorName, const QString& warehouse,
                            const std::vector<ImportRow>& rows);
// The rows read from a workbook's first sheet (first column the quantity, second the code),
// header row left out; nullopt when the file cannot be read as a workbook.
std::optional<std::vector<ImportRow>> readImportWorkbook(const QString& path);
// The importable scratch rows become lines of the count (batch fields empty); the number the
// lines went under (moved on when another operator took it).
QString importCountLines(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                         const QString& date);
QString importSummary(const ImportCheck& check);
// The checked rows of the operator (bound value 1) as the import's second step lists them:
// status in ghs_sn, the product's names where the code is one, in the order they were read.
QString importPreviewSql();
// The workbook the import's link opens, below the program folder.
inline constexpr char16_t kCountTemplate[] = u"模板文件/库存盘点模板.xlsx";
// Writes that workbook: the titles of the columns the import reads, the two it needs first.
void writeCountTemplate(const QString& path);

// ---- the query page --------------------------------------------------------------------------

// The approved counts of the range ("yyyy-MM-dd"), whose number contains the key, newest number
// first; or, for the detail view, their lines whose product code, short code or name contains it.
struct CountSearch {
    QString from;
    QString to;
    QString key;
    bool details = false;
};
common::documents::Query countQuery(const common::RunState& state, const CountSearch& search);

// ---- the query page's repair -----------------------------------------------------------------

struct CancelAfterCount {
    QString number;     // the last approved count of all warehouses; "" when there is none
    QString date;
    QString question() const;
};
CancelAfterCount lastApprovedCount(db::TF_DataModule& dm);
struct CancelAllResult {
    int total = 0;
    int cancelled = 0;
    QString summary() const;
};
// Cancels, without their own confirmations, every document with ledger rows (other than
// counts and opening stock) dated after the count date as text, each in its own transaction.
CancelAllResult cancelAfterLastCount(db::TF_DataModule& dm, common::RunState& state, posting::OperatorPrompts& prompts,
                                     const CancelAfterCount& last);

}  // namespace stock
