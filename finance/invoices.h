#pragma once
// The invoice registers (jxc_fpdjb): per customer or supplier how much of the approved business
// is still to be invoiced. Postings add the document rows; here manual invoices ("XP" / "CP")
// are added, changed and deleted while pending, rows are approved or sent back to pending with
// a conditional update, invoice data is registered on a document row, and the chains are
// recomputed. Every action is one transaction with its chain recompute.

#include "common/documents/document_rules.h"
#include "common/documents/storage.h"

#include <QDate>
#include <optional>

namespace common {
struct RunState;
}

namespace finance {

struct InvoiceSide {
    bool customer = true;
    QString kind;            // fp_type: "kh" / "ghs"
    QString partyTable, partyCode, partyName, partyForbid;
    QString prefix;          // "XP" / "CP"
    common::documents::DocStorage storage;
    QStringList registerPrefixes;   // XS, WX / CJ
    QString pickParty, registerOnlyDocuments, modifyInSummary, deleteInSummary;
    QString addLog, modifyLog, registerLog;
    QString allParties;
    int approveRight = 15;   // wlzk
    QString detailTemplate, summaryTemplate, detailDataset, summaryDataset;
    QString pendingTitle;    // the kept layout of the pending details
};
const InvoiceSide& salesInvoices();
const InvoiceSide& purchaseInvoices();

struct InvoiceSearch {
    QDate from;
    QDate to;
    std::optional<QString> party;
    QString key;
};
// The pending rows (management page) and their sum per party.
common::documents::Query pendingInvoiceQuery(const InvoiceSide& side, const InvoiceSearch& search);
common::documents::Query pendingInvoiceSummaryQuery(const InvoiceSide& side, const InvoiceSearch& search);
// The approved rows with an opening row "期初应开" per party, and the summary per party.
common::documents::Query invoiceStatisticsQuery(const InvoiceSide& side, const InvoiceSearch& search);
common::documents::Query invoiceSummaryQuery(const InvoiceSide& side, const InvoiceSearch& search);

struct InvoiceInput {
    QString party;       // code
    QString partyName;   // for the log
    double amount = 0;
    QString handler;     // u_sn
    QString date;        // invoice date "yyyy-MM-dd"
    QString number;      // fp_no
    QString note;
};
struct InvoiceOutcome {
    QString refusal;
    QString number;
    bool approved = false;
};
// A manual invoice; approved at once with approveOnSave, chained from the earlier of the
// invoice date and today.
InvoiceOutcome addManualInvoice(db::TF_DataModule& dm, const common::RunState& state, const InvoiceSide& side,
                                const InvoiceInput& input);
// Changes a pending manual invoice; "" when changed.
QString modifyManualInvoice(db::TF_DataModule& dm, const common::RunState& state, const InvoiceSide& side,
                            std::int64_t id, const InvoiceInput& input);
// Deletes a manual invoice; false when the row is no manual one of this side.
bool deleteManualInvoice(db::TF_DataModule& dm, const InvoiceSide& side, std::int64_t id);
// The number offered for a manual invoice of that date.
QString nextInvoiceNumber(db::TF_DataModule& dm, const InvoiceSide& side, const QString& date);
// The party's latest balance still to invoice.
double invoiceBalance(db::TF_DataModule& dm, const InvoiceSide& side, const QString& party);

// Pending → approved (AlreadyApproved when another operator was first), and back (false then).
common::documents::ApprovalOutcome approveInvoiceRow(db::TF_DataModule& dm, const common::RunState& state,
                                                     std::int64_t id);
bool excludeInvoiceRow(db::TF_DataModule& dm, std::int64_t id);

// Why invoice data cannot be registered on the row ("" when it can).
QString registerRefusal(const InvoiceSide& side, const QString& number);
// Invoice data on an approved document row: the amount replaces the invoiced amount.
QString registerInvoice(db::TF_DataModule& dm, const common::RunState& state, const InvoiceSide& side,
                        std::int64_t id, const InvoiceInput& input);

// Recomputes one party (or, with none, every party, forbidden ones included) from the date.
void recomputeInvoices(db::TF_DataModule& dm, const InvoiceSide& side, const std::optional<QString>& party,
                       const QString& fromDate);

}  // namespace finance
