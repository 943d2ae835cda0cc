#pragma once
// Goods issues (CK, "复核出库"): with goods issue on, approving a sale lowers only the book
// stock, and the goods leave the warehouse when an issue naming the sale's lines (by their
// id2) is approved. Stored as common::documents::kCK. A sales line stays open while
// ls_sl > ls_cksl + ls_qxsl; what a customer will never take is cancelled as an approved
// customer return of the rest.
//
// Every action here is one transaction and shows nothing: refusals come back as texts, and
// questions go through common::documents::Questions.

#include "common/documents/document_rules.h"
#include "common/documents/goods_picker.h"
#include "common/documents/source_lines.h"
#include "posting/batch_stock.h"
#include "sales/sales_query.h"
#include "sales/texts.h"

#include <cstdint>
#include <optional>

namespace sales {

using common::documents::DocKind;

const DocKind& goodsIssueKind();

class GoodsIssueRules : public common::documents::DocumentRules {
public:
    common::documents::ColumnValues headerValues(const common::RunState& state,
                                                 const common::documents::DocHeader& header) const override;
    // The header's total of the lines' quantities.
    void afterHeader(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                     const common::documents::DocHeader& header) const override;
    bool warehouseFixedByLines() const override { return true; }
    common::documents::ScanOutcome scan(db::TF_DataModule& dm, const common::RunState& state,
                                        const common::documents::ScanRequest& request,
                                        common::documents::Questions& ask) const override;
    QString approve(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocRef& doc) const override;
    common::documents::Query pendingQuery(const common::RunState& state, const DocKind& kind,
                                          const common::documents::PendingSearch& search) const override;
    QString discountColumn(const DocKind&) const override { return {}; }
    void recomputePendingTotals(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                                const QString& number) const override;
    // The line dialog: one open sales line (a new row's is the picked list row), what is still
    // open of it, with the outbound check's defaults; nothing is written once the sales line is
    // gone. The quantity is checked as checkIssueQuantity checks it: a refusal for want of
    // stock, or a question about it answered No, closes the dialog. OK writes the quantity in
    // the line's unit and in base units, the check and the remark, and a new row's sales line
    // with its unit, barcode and batch.
    void openLine(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state,
                                           const common::documents::LineDraft& draft,
                                           common::documents::Questions& ask) const override;
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const common::documents::LineDraft& draft) const override;
};
const GoodsIssueRules& goodsIssueRules();

// ---- approval and its cancellation -------------------------------------------------------------

// Approves the issue: in one transaction the over-issue guard (no line may take its sales
// line beyond what was sold, what was issued and what was cancelled), the status from 0 to 1
// only where it is still 0, then per line physical stock, the product's stock and the batch
// down by the base quantity and the sales line's issued quantity up; sales with nothing left
// open are marked done; the month's totals; pending copies of the number go. No ledger row
// and no moving average: the sale's approval booked those.
common::documents::ApprovalOutcome approveGoodsIssue(db::TF_DataModule& dm, const common::RunState& state, const QString& number);

// Why the current operator may not cancel the approved issue ("" when he may): his own right
// xsgl 13, the approver's xsgl 11 for another operator's approval, a customer return that
// cancelled the rest of one of its sales lines.
QString goodsIssueCancelRefusal(db::TF_DataModule& dm, const common::RunState& state, const QString& number);
// Cancels the approval in one transaction, checking the refusal again inside: stock, product
// stock, batch and the sales lines' issued quantity (never below 0) come back, the sales are
// open again. Answers the refusal, "" when cancelled; a number no longer approved changes
// nothing and answers "".
QString unCheckGoodsIssue(db::TF_DataModule& dm, const common::RunState& state, const QString& number);
// "全部取消": every listed issue that may be cancelled is; the others are skipped silently.
CancelAllOutcome unCheckGoodsIssues(db::TF_DataModule& dm, const common::RunState& state, const QStringList& numbers);

// ---- lines ---------------------------------------------------------------------------------------

// A line's outbound check is the check record of lines taken from another document
// (common/documents/source_lines.h); a new one is "良好", "有出厂报告", "验收合格", dated today.

// An open sales line as the issue dialogs read it.
struct OpenSaleLine {
    std::int64_t link = 0;   // id2
    QString saleNo;
    QString product;
    QString unit;
    QString barcode;
    posting::Batch batch;
    double sold = 0;         // ls_sl
    double issued = 0;       // ls_cksl
    double cancelled = 0;    // ls_qxsl
    double factor = 1;       // the unit's factor to the base unit
    double stock = 0;        // kc_sl of the warehouse
};
// The sales line with the key, of an approved sale, of a product neither disabled nor the
// pseudo product; with the physical stock of the warehouse.
std::optional<OpenSaleLine> openSaleLine(db::TF_DataModule& dm, const QString& warehouse, std::int64_t link);

// The line dialog's checks of a quantity against the sales line and the stock.
struct IssueQtyVerdict {
    enum class Kind { Ok, Refused, Ask };
    Kind kind = Kind::Ok;
    QString text;
};
IssueQtyVerdict checkIssueQuantity(const common::RunState& state, const OpenSaleLine& line, double quantity,
                                   double alreadyIssued);

// ---- the whole sale ------------------------------------------------------------------------------

// The first product of the sale whose open base quantity exceeds its stock in the warehouse,
// as the refusal or (with negative stock allowed) the question; "" when all is in stock.
QString wholeIssueShortText(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo,
                            const QString& warehouse);
// Writes one line per open sales line of the sale under the number (moved on when another
// operator holds it), the operator's earlier lines under it removed when `replace`; answers
// the number the lines are under. One transaction.
QString issueWholeSale(db::TF_DataModule& dm, const QString& number, const QString& date, const QString& operatorName,
                       const QString& saleNo, const QString& checker, bool replace);

// ---- the unissued rest ---------------------------------------------------------------------------

struct RestCancelOutcome {
    QString refusal;         // "" when done
    QString returnNumber;    // "" when nothing was open
};

// Closes every open line of the approved sale for good, in one transaction: the rest becomes
// the cancelled quantity, and an approved customer return of it is written and posted at the
// sale's prices (cash of 0, the party and invoice rows, ledger rows carrying id2, the book
// stock). Needs xsgl 9.
RestCancelOutcome cancelUnissuedRest(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo);

// ---- the picker of open sales lines ----------------------------------------------------------------

// The open sales lines of the customer's approved sales in the warehouse, of products neither
// disabled nor the pseudo product, by sale and line; the goods list's row key is the line's id2.
// Picked rows wait in jxc_tempspxf2 with the id2 in ghs_sn and the sale's number in t_zp.
class IssuePickerVariant : public common::documents::SourceLinePickerVariant {
public:
    IssuePickerVariant()
        : SourceLinePickerVariant(common::documents::kCK,
                                  common::documents::PickLists{
                                      .numbers = {QStringLiteral("kc_sl"), QStringLiteral("ls_sl"),
                                                  QStringLiteral("ls_cksl"), QStringLiteral("dsl")},
                                      .searchedToo = {QStringLiteral("g_sptm"), QStringLiteral("gl_djh")},
                                      .scratchColumns = "a.t_zp as gl_djh2, b.g_name, b.gg_name, b.color_name",
                                      .newestFirst = true})
    {
    }
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
};
const IssuePickerVariant& issuePickerVariant();

// ---- searches --------------------------------------------------------------------------------------

struct OpenSalesSearch {
    QString from;    // "yyyy-MM-dd"
    QString to;
    QString key;     // number, remark, customer name, short code or code
};
// Approved sales with at least one open line, newest first.
common::documents::Query openSalesQuery(const common::RunState& state, const OpenSalesSearch& search);
// The open lines of one sale with their open quantity dsl.
common::documents::Query openSaleLinesQuery(const QString& saleNo);

enum class IssueView { Documents, Summary, Details };
struct IssueSearch {
    IssueView view = IssueView::Documents;
    QString from;
    QString to;
    QString warehouse;   // "" or "-1": every warehouse
    QString key;         // number, customer (and batch in the summary)
    QString goodsKey;    // summary and details: code, name or short code
};
common::documents::Query issueQuery(const common::RunState& state, const IssueSearch& search);
// The approved lines of one product under the summary's filters.
common::documents::Query issueGoodsLinesQuery(const common::RunState& state, const IssueSearch& search,
                                              const QString& product);
// The lines of one document with their goods.
common::documents::Query issueDocumentLinesQuery(const QString& number);

}  // namespace sales
