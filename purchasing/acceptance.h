#pragma once
// Acceptance of received goods (RK, "验收入库"), stored as common::documents::kRK. With goods
// acceptance on, approving a purchase receipt moves only the book quantity; an acceptance
// document takes lines of approved receipts (each tied to its receipt line by id2) with their
// acceptance record, and its approval brings the goods into physical stock, the product total
// and batch stock. What never arrives is written off as an approved purchase return.
//
// Everything here runs without widgets: the window TF_Cgrk, its line dialog and its picker
// only call it.

#include "common/documents/document_rules.h"
#include "common/documents/goods_picker.h"
#include "common/documents/source_lines.h"
#include "posting/batch_stock.h"
#include "purchasing/texts.h"

#include <cstdint>
#include <optional>

namespace purchasing {

using common::documents::DocKind;
using common::documents::Query;

const DocKind& acceptanceKind();

class AcceptanceRules : public common::documents::DocumentRules {
public:
    common::documents::ColumnValues headerValues(const common::RunState& state,
                                                 const common::documents::DocHeader& header) const override;
    // The header's total counts the lines in their own units.
    void afterHeader(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                     const common::documents::DocHeader& header) const override;
    bool warehouseFixedByLines() const override { return true; }
    common::documents::ScanOutcome scan(db::TF_DataModule& dm, const common::RunState& state,
                                        const common::documents::ScanRequest& request,
                                        common::documents::Questions& ask) const override;
    QString approve(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocRef& doc) const override;
    Query pendingQuery(const common::RunState& state, const DocKind& kind,
                       const common::documents::PendingSearch& search) const override;
    void recomputePendingTotals(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                                const QString& number) const override;
    // The line dialog: one receipt line (a new row's is the picked list row), what is still
    // open of it, with a fresh record; the quantity refused as acceptanceQtyRefusal refuses it;
    // OK writes the quantity in the line's unit and in base units, the record and the note,
    // and a new row's receipt line with its unit, barcode and batch.
    void openLine(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state,
                                           const common::documents::LineDraft& draft,
                                           common::documents::Questions& ask) const override;
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const common::documents::LineDraft& draft) const override;
};
const AcceptanceRules& acceptanceRules();

// ---- the acceptance record ---------------------------------------------------------------------

// A line's acceptance record is the check record of lines taken from another document
// (common/documents/source_lines.h); a new one is "良好", "有出厂报告", "验收合格", dated today.

// A receipt line as an acceptance sees it.
struct ReceiptLine {
    std::int64_t key = 0;     // id2
    QString receipt;          // j_sn
    QString goods;
    QString unit;
    QString barcode;
    posting::Batch batch;
    double received = 0;      // jh_sl
    double accepted = 0;      // jh_rksl
    double cancelled = 0;     // jh_qxsl
    double baseQty = 0;       // jh_zsl
    QString name, model, registration, maker, remark;
};
// The line of an approved receipt with that key, of a product neither disabled nor the pseudo
// product; nullopt when there is none.
std::optional<ReceiptLine> loadReceiptLine(db::TF_DataModule& dm, std::int64_t key);

// The refusal of a quantity for the line ("" to go on): more than received after the approved
// acceptances, or 0. Without the receipt line every quantity is too much.
QString acceptanceQtyRefusal(const std::optional<ReceiptLine>& line, double qty);

// Replaces the operator's lines under the number with every open line of the receipt, each
// for what is still to accept; answers the number the lines went under.
QString takeWholeReceipt(db::TF_DataModule& dm, const QString& number, const QString& date,
                         const QString& operatorName, const QString& receipt, const QString& acceptor);

// ---- the picker of open receipt lines ----------------------------------------------------------

// The open lines of approved receipts of the document's supplier into its warehouse; a list
// row's id is its line key, and a line already picked or on the document is refused.
class AcceptancePickerVariant : public common::documents::SourceLinePickerVariant {
public:
    AcceptancePickerVariant()
        : SourceLinePickerVariant(common::documents::kRK,
                                  common::documents::PickLists{
                                      .numbers = {QStringLiteral("jh_sl"), QStringLiteral("jh_rksl"),
                                                  QStringLiteral("kc_sl")},
                                      .searchedToo = {QStringLiteral("g_sptm"), QStringLiteral("g_tym")}})
    {
    }
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    // The rest of the receipt line with a fresh record by the entry page's handler.
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
};
const AcceptancePickerVariant& acceptancePickerVariant();

// ---- approval and its cancellation -------------------------------------------------------------

// The outcome is the pattern's: approved, approved meanwhile by another operator (nothing is
// posted again), or refused with the reason.
using AcceptanceApproval = common::documents::ApprovalOutcome;
// Approves the pending document in one transaction: the status changes only where it is still
// pending, the over-acceptance guard runs inside, then physical stock, product totals,
// accepted quantities, batches, the log, closed receipts and the month's totals.
AcceptanceApproval approveAcceptance(db::TF_DataModule& dm, const common::RunState& state, const QString& number);

// Why the approved document cannot be cancelled by the operator ("" when it can): another
// approver without the right to cancel, or a return written off lines it accepted.
QString acceptanceCancelRefusal(db::TF_DataModule& dm, const common::RunState& state, const QString& number);

// The reverse of the approval, in one transaction; stock may go below zero. False when the
// document was no longer approved.
bool cancelAcceptance(db::TF_DataModule& dm, const common::RunState& state, const QString& number);

// ---- writing off what never arrives ----------------------------------------------------------

// Closes every open line of the receipt and writes the newly closed quantities off as an
// approved purchase return (through the purchase-return posting, without physical stock), in
// one transaction. Answers the return's number, "" when nothing was open.
QString cancelReceiptRest(db::TF_DataModule& dm, const common::RunState& state, const QString& receipt);

// ---- the queries -------------------------------------------------------------------------------

enum class AcceptanceView { Documents, Summary, Details };

struct AcceptanceSearch {
    AcceptanceView view = AcceptanceView::Documents;
    QString from = {};
    QString to = {};          // the last day; " 23:59:59" is added
    QString warehouse = {};   // "-1" or "" for all
    QString key = {};         // number or supplier
    QString goodsKey = {};    // summary and details
};
Query acceptanceQuery(const common::RunState& state, const AcceptanceSearch& search);
// The lines of an approved document; the accepted lines of a product under the search.
Query acceptanceLinesQuery(const QString& number);
Query acceptedGoodsLinesQuery(const common::RunState& state, const AcceptanceSearch& search, const QString& goods);

struct AwaitingSearch {
    QString from = {};
    QString to = {};
    QString key = {};
};
// Approved receipts with open lines, newest first, and the open lines of one.
Query awaitingReceiptsQuery(const common::RunState& state, const AwaitingSearch& search);
Query openReceiptLinesQuery(const QString& receipt);

}  // namespace purchasing
