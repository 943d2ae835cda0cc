#pragma once
// Purchase receipts (CJ): goods bought from a supplier, stored as common::documents::kCJ. What
// a receipt adds to the shared document code: its descriptor, its rules (the header it saves,
// the steps after the header, the barcode box, the approval) and the prices and history of its
// line dialog.

#include "common/documents/document_rules.h"
#include "common/documents/goods_trade.h"
#include "common/documents/line_calc.h"
#include "common/printing/print_variables.h"
#include "purchasing/purchase_lines.h"
#include "purchasing/texts.h"

#include <cstdint>

namespace purchasing {

using common::documents::ColumnValues;
using common::documents::DocHeader;
using common::documents::DocKind;
using common::documents::ScanRequest;

// What the descriptor of every purchase kind says alike: the refusal without a supplier, the
// buyers as handlers, the cost prices and the supplier panel's right. The kind adds the rest.
DocKind supplierKind(const common::documents::DocStorage& storage);

const DocKind& receiptKind();

// Received quantities follow the quantity unless goods wait for an acceptance document.
bool receiptGoodsMoveAtApproval(const common::RunState& state);

// The header columns written at save (all but the number).
ColumnValues receiptHeaderValues(const DocHeader& header, const common::RunState& state);

// After the header, inside the save's transaction: orders taken over are marked, received
// quantities set, the contract bound and a paid amount that differs from the due amount
// settled.
void afterReceiptHeader(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                        const DocHeader& header);

// A receipt as a goods trade: taking over purchase orders, received later by acceptance
// documents, settled against the supplier.
extern const common::documents::GoodsTrade kReceiptTrade;

class ReceiptRules : public common::documents::GoodsTradeRules<PurchaseLineRules<common::documents::DocumentRules>> {
public:
    // Photos taken under the entered number follow the receipt to its saved one.
    void afterRenumber(db::TF_DataModule& dm, const common::RunState& state, const QString& from,
                       const QString& to) const override;
    // A deleted pending receipt takes its photos with it, once the deletion is committed.
    bool deletePending(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                       const QString& number) const override;
    common::documents::ScanOutcome scan(db::TF_DataModule& dm, const common::RunState& state,
                                        const ScanRequest& request, common::documents::Questions& ask) const override;
    QString approve(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocRef& doc) const override;
    common::documents::ApprovalOutcome approveWith(db::TF_DataModule& dm, common::RunState& state,
                                                   const common::documents::DocRef& doc,
                                                   const common::documents::ApprovalValues& values) const override;

protected:
    const PurchaseLineKind& purchaseLine() const override;
    const common::documents::GoodsTrade& trade() const override { return kReceiptTrade; }
};

const ReceiptRules& receiptRules();

// ---- the barcode box -----------------------------------------------------------------------

struct ScanResult {
    enum class Status { Added, NotFound, AlreadyAdded };
    Status status = Status::NotFound;
    QString number;            // the document's number afterwards (it may have moved)
    std::int64_t lineId = 0;   // the line added to or created
};

ScanResult scanReceiptBarcode(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& request);
// The barcode box of the purchase kinds: a line of one unit at the default purchase price under
// the document's number, settled before the line is written. A repeated barcode adds to its
// line only where the kind `merges` and mergeSameBarcode is on.
ScanResult scanPurchaseBarcode(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& request,
                               const common::documents::DocStorage& kind, bool merges, bool movedFollowsQty);
// What the window shows of a scan: the refusal texts of the purchase kinds.
common::documents::ScanOutcome purchaseScanOutcome(const ScanResult& result);

// The product of a barcode: the product's own, then (with auxiliary units on) a unit's, then
// an extra barcode's; "" when none.
QString goodsOfBarcode(db::TF_DataModule& dm, const common::RunState& state, const QString& barcode);

// ---- printing from the entry page ----------------------------------------------------------

// The variables of a receipt printed from the entry page, saved or not: those of every trading
// document with the supplier's name as shown and its contact, licence and registration from
// its record.
std::vector<std::pair<QString, QString>> receiptEntryPrintVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                                    const DocHeader& header,
                                                                    const common::EntryNames& names);

// ---- prices and history of the line dialog -------------------------------------------------

// The price column a purchase starts from: "g_pjjj" average cost, "g_scjj" last purchase
// price (purchasePriceDefault 1), "g_jj" preset purchase price (2).
QString purchasePriceColumn(const common::RunState& state);
// That price of the product in its base unit, or of its auxiliary unit row for another unit.
double purchasePrice(db::TF_DataModule& dm, const common::RunState& state, const QString& goods,
                     const QString& unit, bool baseUnit);

struct ReceiptGoods {
    QString code;
    QString name;
    QString model;           // gg_name
    QString unit;           // dw_name
    QString registration;   // color_name
    QString maker;          // g_sccs
    QString remark;         // g_bz
    QString lastPrice;      // g_scjj
    int shelfLifeMonths = 0;
};
ReceiptGoods loadReceiptGoods(db::TF_DataModule& dm, const QString& goods);

// The ten latest approved lines of the product on the purchase kind's documents, of one supplier
// when showSupplierHistory is on, in the order `newestFirst` gives; binds the product and, then,
// the supplier. The line dialog's history columns: date, number, price, quantity, total, batch
// and unit.
QString purchaseHistorySql(const common::RunState& state, const common::documents::DocStorage& kind,
                           const QString& newestFirst);
// The ten latest approved receipt lines of the product, newest receipt first.
QString receiptHistorySql(const common::RunState& state);
db::Params receiptHistoryParams(const common::RunState& state, const QString& goods, const QString& supplier);
// The first ten quotes of the supplier for the product; binds product and supplier.
QString supplierQuotesSql();

}  // namespace purchasing
