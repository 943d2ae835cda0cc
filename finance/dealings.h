#pragma once
// Customer and supplier dealings: every approved sale and customer return of a customer (or
// receipt and purchase return of a supplier) with what was due, paid, discounted, settled
// later and is still open, the lines of each document, the fee summary and the statement.
// One side descriptor serves both windows.

#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"
#include "db/dataset.h"

#include <QDate>
#include <optional>

namespace common {
struct RunState;
}

namespace finance {

struct DealingsSide {
    bool customer = true;
    QString ledgerKind;        // "kh" / "ghs"
    QString partyField;        // kh_sn / ghs_sn in the rows
    QString partyNameField;    // kh_name / ghs_name
    QString partyTable;        // jxc_khxx / jxc_ghsxx
    QString noteField;         // kh_note / ghs_note, the party's free note
    QString contactTable;      // jxc_khlx / jxc_ghslx, the log of contacts with the party
    QString kindField;         // fktype / zflx
    QString outPrefix, backPrefix;   // XS, XT / CJ, CT
    QString statementTemplate, statementDataset, statementTitle;   // "客户对账单" / "供货商对账单"
    QString feeTitle;          // the kept fee layout's title
    QString settleInFeeMode;   // "收款只能在单据表进行！"
};
const DealingsSide& customerDealings();
const DealingsSide& supplierDealings();

struct DealingsSearch {
    QDate from;
    QDate to;
    std::optional<QString> party;   // none: every party
    QString number;                 // contained in the number (fee summary: in the party's code, initials or name)
    bool descending = false;        // "倒序"
    // The account card's list: every date (from and to unread), sales or receipts before the
    // returns, and documents whose handler or warehouse row is gone kept.
    bool wholeHistory = false;
};

// The document rows: djh, party, ck_sn, rq, yfje, sfje, wfje, yhje, kind label, u_sn, a_name,
// dnote, names, dsort, checker, chkrq, hkje and the fees; only approved documents.
common::documents::Query dealingsDocumentQuery(const DealingsSide& side, const common::RunState& state,
                                               const DealingsSearch& search);
// The goods-ledger lines of one document (a customer return's quantity and total negated).
common::documents::Query dealingsLinesQuery(const DealingsSide& side, const QString& number);
// The kind a document of the side prints as ("spxs", "xsth", "cgjh", "cgth"); "" for a number
// of neither prefix.
QString dealingsPrintKind(const DealingsSide& side, const QString& number);
// Per party and fee payer, the documents that charged freight or packing.
common::documents::Query dealingsFeeQuery(const DealingsSide& side, const common::RunState& state,
                                          const DealingsSearch& search);

// The in-grid filters over the loaded rows.
enum class DealingsFilter { All, Out, Back, Open, Discounted };
db::Dataset::Filter dealingsFilter(const DealingsSide& side, DealingsFilter filter);

// The statement's variables: the title (the party's name, or "所有" for all parties), the
// newest running balance up to the end date (summed over every party for all), the dates.
std::vector<std::pair<QString, QString>> statementVariables(db::TF_DataModule& dm, const DealingsSide& side,
                                                            const QString& partyName,
                                                            const std::optional<QString>& party, const QDate& from,
                                                            const QDate& to);

// The statement over the rows the grid shows, and the fee summary in the window's own layout.
common::PrintResult printStatement(db::TF_DataModule& dm, const DealingsSide& side, const db::Dataset& rows,
                                   const std::vector<std::pair<QString, QString>>& variables,
                                   report::ReportOutput& output);
common::PrintResult printDealingsFees(db::TF_DataModule& dm, const DealingsSide& side, const db::Dataset& rows,
                                      const QDate& from, const QDate& to, report::ReportOutput& output);

}  // namespace finance
