#pragma once
// What a kind of document does differently, as one object without widgets: the header it
// saves and the steps after it, its barcode rule, its cell rules and the step after a cell
// edit, its approval, and its pending documents with their totals. Every method but the
// header has a default that fits most kinds; the document window, the pending page and the
// approval dialog only call these.
//
// A rule that needs the operator asks through Questions, which the window answers with its
// message boxes and a test from a script.

#include "common/documents/doc_kind.h"
#include "common/documents/line_calc.h"
#include "common/documents/line_draft.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "db/fwd.h"

namespace common::documents {

class Questions {
public:
    virtual ~Questions() = default;
    virtual bool confirm(const QString& text) = 0;   // "信息提醒", Yes and No
    virtual void notice(const QString& text) = 0;    // "系统提示"
};

// What the trade panel of the trading kinds (purchases, sales, their returns and orders) holds.
struct TradeHeader {
    QString handler;
    QString originalNo;        // 原始单号
    QString invoiceNo;
    QString accountName;       // text of the account combo
    QString contract;          // a contract chosen for this document, "" for none
    double due = 0;
    double paid = 0;
    double invoiceAmount = 0;
    double freight = 0;
    double packing = 0;
    bool wePayFreight = false;        // "我方付费"
    int settleMode = 0;               // index: 0 settled by the payment, 1 the rest to the party's account
    bool directMoveShown = false;     // "本单商品直接入库" / "本单商品直接出库"
    bool directMoveTicked = false;
};

// The header of a document as the entry page holds it.
struct DocHeader {
    QString number;            // the number the lines were entered under
    QString date;              // "yyyy-MM-dd", with the time of day for kinds dated to the second
    QString warehouse;
    // The warehouse the goods go into, for kinds with a second one (transfers); "" otherwise.
    QString inWarehouse;
    QString party;
    QString note;
    QString operatorName;
    int lineCount = 0;
    TradeHeader trade;         // zeros for kinds without a trade panel
    // The document a whole return was made of ("" for none): saving the return marks it.
    QString sourceNo;
};

// How a kind keeps the note of its header: trimmed (the trading kinds); as names are kept,
// without the characters the database keeps out but with signs, at most 200 characters (the
// stock kinds and the checks); or without any of those characters (counts).
enum class HeaderNote { Trimmed, AsName, Cleaned };

// How a kind writes the header columns that every kind has.
struct HeaderStyle {
    // The date as entered, with the time of day where the kind keeps one; else its day.
    bool timeOfDay = false;
    HeaderNote note = HeaderNote::AsName;
    // Due and paid of kinds whose record has them: negated (returns keep their amounts so);
    // else due as settled (settledDue).
    bool negated = false;
};

// The header columns every kind writes, from its record: the date, the warehouse (both of a
// transfer), the party, the handler, the note, the operator, pending with no checker and no
// check date; due and paid where the record has them. A kind's headerValues adds its own.
ColumnValues commonHeaderValues(const RunState& state, const DocStorage& record, const DocHeader& header,
                                HeaderStyle style = {});
// What a trading document is worth: what was paid where it is settled by the payment with the
// difference spread over the lines, else the due amount.
double settledDue(const RunState& state, const TradeHeader& trade);

// A saved document: its number and, where the operator chose one of several headers under
// the number, that header's id (0 for the earliest pending one).
struct DocRef {
    QString number;
    QString date;
    std::int64_t headerId = 0;
};

struct ScanRequest {
    QString number;            // the entry document's number
    QString date;
    QString barcode;           // trimmed, not empty
    QString operatorName;
    bool noRepeat = false;     // "同一条码不能重复添加商品(&Y)"
    QString warehouse;
    QString party;
    QString handlerName = {};  // the handler as the entry page shows him, for kinds that record who checked
};

// What a barcode did: a line added to or created, or a refusal to show (nothing written).
struct ScanOutcome {
    QString refusal;
    bool clearBox = false;     // with a refusal: the box is emptied
    QString number;            // the document's number afterwards (it may have moved)
    std::int64_t lineId = 0;   // 0 when nothing was added
};

// What the approval dialog lets the approver change.
struct ApprovalValues {
    int settleMode = 0;     // 0 settled by the payment, 1 the rest to the party's account
    double paid = 0;        // as typed
    QString note;           // as typed
    QString account;        // the account's name, "" for none
};

struct ApprovalOutcome {
    enum class Result {
        NoLines,            // nothing happened
        Refused,            // `refusal` says why; the document stays pending
        AlreadyApproved,    // another operator approved it first; nothing was posted again
        Approved,
    };
    Result result = Result::NoLines;
    QString refusal;
    // This approval changed the document from pending (and posted it).
    bool approved() const { return result == Result::Approved; }
};

// Approves a return with what its approval dialog changed: the paid amount (stored negated, as
// a return keeps its amounts), the note and the account go into its header inside the
// approval's own transaction, through the step `approve` hands to its posting.
using ReturnApproval = std::function<bool(const std::function<void(const QString& number)>& beforePosting)>;
ApprovalOutcome approveReturnWith(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& storage,
                                  const DocRef& doc, const ApprovalValues& values, const ReturnApproval& approve);

// The search of a pending page as the operator set it.
struct PendingSearch {
    QString party;          // a part of the party's name, short code or code; "" for all
    QString key;            // a part of the number, warehouse or remark
    bool descending = false;
};
using Query = std::pair<QString, db::Params>;

class DocumentRules {
public:
    virtual ~DocumentRules() = default;

    // ---- the header ----------------------------------------------------------------------
    // The header columns written at save (all but the number).
    virtual ColumnValues headerValues(const RunState& state, const DocHeader& header) const = 0;
    // The kind's checks and questions of a save, after the missing header values and before
    // the confirmation; false stops the save. Nothing is open while they ask.
    virtual bool confirmSave(db::TF_DataModule&, const RunState&, const DocHeader&, Questions&) const { return true; }
    // After the header, inside the save's transaction.
    virtual void afterHeader(db::TF_DataModule&, const RunState&, const QString& /*number*/, const DocHeader&) const {}
    // After the save committed under another number than the one the lines were entered under
    // (another operator took it meanwhile): what lives outside the database follows the number.
    virtual void afterRenumber(db::TF_DataModule&, const RunState&, const QString& /*from*/, const QString& /*to*/) const {}
    // A refusal of the save that needs the database (a later document, later business), asked
    // after the fields are checked and before the save question; "" to go on.
    virtual QString refuseSave(db::TF_DataModule&, const RunState&, const DocHeader&) const { return {}; }
    // Whether the document is dated to the second ("yyyy-MM-dd HH:mm:ss").
    virtual bool datedToTheSecond(const RunState&) const { return false; }
    // Whether the warehouse stays as it is while the document has lines.
    virtual bool warehouseFixedByLines() const { return false; }
    // Whether the paid amount follows the due amount while lines change.
    virtual bool paidFollowsDue(const RunState&) const { return true; }
    // Whether a line's moved quantity follows its quantity (goods move at approval), or stays
    // 0 for a later acceptance or issue document.
    virtual bool movedQtyFollowsQty(const RunState&) const { return true; }
    virtual bool printsOnSave(const RunState&) const { return false; }

    // ---- lines ---------------------------------------------------------------------------
    // A barcode typed into the barcode box; by default no kind adds anything.
    virtual ScanOutcome scan(db::TF_DataModule&, const RunState&, const ScanRequest& request, Questions&) const;
    // Deletes the chosen line of a document; by default that line alone.
    virtual void removeLine(db::TF_DataModule& dm, const DocKind& kind, const QString& number, std::int64_t lineId) const;
    // Grid cells the operator may edit; all money cells by default.
    virtual bool cellEditable(const RunState&, CellField) const { return true; }
    // Whether that cell of one line may be edited, `stored` reading the line's columns; by
    // default as cellEditable.
    virtual bool lineCellEditable(const RunState& state, CellField field,
                                  const std::function<QString(const QString& column)>& /*stored*/) const
    {
        return cellEditable(state, field);
    }
    // The rules of an edited cell (decimals, a discount floor).
    virtual CellEditRules cellRules(const RunState& state) const;
    // What else a cell edit changes on the line, in the same transaction.
    virtual void afterCellEdit(db::TF_DataModule&, const RunState&, std::int64_t /*lineId*/, CellField) const {}
    // Shown when a typed discount fell below the floor and became 1.
    virtual QString belowMinDiscountText(const RunState&) const { return {}; }

    // ---- the line dialog -----------------------------------------------------------------
    // The line dialog works on a LineDraft (common/documents/line_draft.h): these fill it,
    // follow the operator's picks, check it and say what it writes. The defaults fit a line of
    // a quantity in the base unit, its batch typed or taken from the warehouse's batches.
    // A new line of the request's goods, or the line or scratch row changed as stored, with the
    // goods' card and units.
    virtual void openLine(db::TF_DataModule& dm, const RunState& state, LineDraft& draft) const;
    // The rows of the dialog's batch tab (jxc_tkc with g_name), or none.
    virtual Query lineBatches(const RunState& state, const LineDraft& draft) const;
    // A row of the batch tab taken (`row` on it): its batch and stock, a quantity of 1.
    virtual void takeBatch(db::TF_DataModule& dm, const RunState& state, LineDraft& draft, db::Dataset& row) const;
    // Another unit chosen: draft.unit is set; the kind's price of it.
    virtual void takeUnit(db::TF_DataModule&, const RunState&, LineDraft&) const {}
    // An item of the kind's own list input of that name chosen: draft.extras[name] is set. True
    // when the batches follow the choice: the dialog lists them again and, for a new line,
    // takes the first.
    virtual bool takeChoice(db::TF_DataModule&, const RunState&, LineDraft&, const QString&) const { return false; }
    // The history and quote tabs: their rows (none by default), and one of them taken.
    virtual Query lineHistory(const RunState&, const LineDraft&) const { return {}; }
    virtual Query lineQuotes(const RunState&, const LineDraft&) const { return {}; }
    virtual void takeHistory(db::TF_DataModule&, const RunState&, LineDraft&, db::Dataset&) const {}
    virtual void takeQuote(db::TF_DataModule&, const RunState&, LineDraft&, db::Dataset&) const {}
    // OK: the refusals and questions before the line is written; by default a quantity of 0 or
    // less is refused.
    virtual LineCheck checkLine(db::TF_DataModule& dm, const RunState& state, const LineDraft& draft,
                                Questions& ask) const;
    // What OK writes: by default goods, unit, batch, remark and the quantity.
    virtual LineValues lineValues(db::TF_DataModule& dm, const RunState& state, const LineDraft& draft) const;

    // ---- approval ------------------------------------------------------------------------
    // Whether the kind has its approval yet; a save with approveOnSave on leaves the document
    // pending while it has none.
    virtual bool approves() const { return true; }
    // Approves a saved document as it was saved; "" when approved, else the text to show.
    virtual QString approve(db::TF_DataModule&, RunState&, const DocRef&) const { return {}; }
    // The questions and refusals before an approval (a batch short of stock, a prepayment that
    // does not cover the sale), asked before the approval's transaction opens; `values` are the
    // approval dialog's, null for an approval as saved. False: the document stays pending.
    virtual bool askBeforeApproval(db::TF_DataModule&, const RunState&, const DocRef&, const ApprovalValues* /*values*/,
                                   Questions&) const
    {
        return true;
    }
    // The approval dialog's approval, with the values the approver changed.
    virtual ApprovalOutcome approveWith(db::TF_DataModule& dm, RunState& state, const DocRef& doc,
                                        const ApprovalValues& values) const;

    // ---- pending documents ---------------------------------------------------------------
    // "删除单据": the pending document with its lines and its contract, logged with the kind's
    // text; never an approved one. False when it was no longer pending.
    virtual bool deletePending(db::TF_DataModule& dm, const RunState& state, const DocKind& kind,
                               const QString& number) const;
    // "删除商品": one line of a pending document; its totals follow, and a document left
    // without lines goes with it and is logged. True when the document went.
    virtual bool deletePendingLine(db::TF_DataModule& dm, const RunState& state, const DocKind& kind,
                                   std::int64_t lineId) const;
    // The pending documents of the search with their party, warehouse and handler names and
    // the amount still owed wfje, in the search's order.
    virtual Query pendingQuery(const RunState& state, const DocKind& kind, const PendingSearch& search) const;
    // The kind of a listed pending document: the shown one, unless the list holds several
    // kinds (losses and overflows), when its number says which.
    virtual const DocKind& pendingKind(const DocKind& shown, const QString& /*number*/) const { return shown; }
    // The header's discount column that the amount still owed leaves out; "" for kinds
    // without one.
    virtual QString discountColumn(const DocKind& kind) const;
    // A condition on the header `a` that keeps documents off the pending page (the till's
    // sales); "" for none.
    virtual QString pendingFilter() const { return {}; }
    // Due and paid of a pending document after its lines changed.
    virtual void recomputePendingTotals(db::TF_DataModule& dm, const RunState& state, const DocKind& kind,
                                        const QString& number) const;
};

// What the two returns (to a supplier, from a customer) share, read from the kind's record: the
// invoice and settlement columns of the header, due and paid as the negated total of every line
// (the pseudo goods' too), and the approval, with or without the approval dialog's values,
// through the return's posting.
class ReturnRules : public DocumentRules {
public:
    explicit ReturnRules(const DocStorage& storage) : storage_(storage) {}

    // The common header columns, negated, with the return's own: the invoice, the unpaid rest
    // always to the party's account, the account it is paid through.
    ColumnValues headerValues(const RunState& state, const DocHeader& header) const override;
    QString approve(db::TF_DataModule& dm, RunState& state, const DocRef& doc) const override;
    ApprovalOutcome approveWith(db::TF_DataModule& dm, RunState& state, const DocRef& doc,
                                const ApprovalValues& values) const override;
    QString discountColumn(const DocKind&) const override { return {}; }
    // Returns are always settled to the party's account: with paid amounts that do not follow
    // the due amount, only the due amount changes.
    void recomputePendingTotals(db::TF_DataModule& dm, const RunState& state, const DocKind& kind,
                                const QString& number) const override;

protected:
    // The return's posting of that document, which runs `beforePosting` inside its transaction;
    // false when another operator approved it first. Throws db::DbError for a refusal.
    virtual bool post(db::TF_DataModule& dm, const RunState& state, const DocRef& doc,
                      const std::function<void(const QString& number)>& beforePosting) const = 0;

private:
    const DocStorage& storage_;
};

// The line dialog's work without the dialog (a quick add, a scanned line): the draft of the
// request as the dialog opens it, and its values written where the request says, as OK writes
// them once the checks let it.
LineDraft openDraft(db::TF_DataModule& dm, const RunState& state, const DocumentRules& rules, const DocContext& doc,
                    LineRequest request);
LineWritten writeDraft(db::TF_DataModule& dm, const RunState& state, const DocumentRules& rules, const LineDraft& draft);

}  // namespace common::documents
