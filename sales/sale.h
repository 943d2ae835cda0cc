#pragma once
// Sales (XS): goods sold to a customer out of one warehouse, stored as common::documents::kXS.
// What a sale adds to the shared document code: its descriptor, its rules (the header it saves
// and the steps after it, the barcode box bound to the warehouse's stock, the cell rules with
// the discount floor) and the history, quotes and batches its line dialog shows.

#include "common/documents/document_rules.h"
#include "common/documents/goods_trade.h"
#include "common/printing/print_variables.h"
#include "sales/sale_line.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace sales {

using common::documents::ColumnValues;
using common::documents::DocHeader;
using common::documents::DocKind;
using common::documents::ScanOutcome;
using common::documents::ScanRequest;

// What the descriptor of every sales kind says alike: the refusal without a customer, the
// salesmen (the customer's first) as handlers, the sale prices and the customer panel's right.
// The kind adds the rest.
DocKind customerKind(const common::documents::DocStorage& storage);

const DocKind& saleKind();

// Issued quantities follow the quantity unless goods leave by goods-issue documents.
bool saleGoodsMoveAtApproval(const common::RunState& state);

// The header columns written at save (all but the number).
ColumnValues saleHeaderValues(const DocHeader& header, const common::RunState& state);
// After the header, inside the save's transaction: orders taken over are marked, issued
// quantities set, the contract bound and a received amount that differs from the due amount
// settled.
void afterSaleHeader(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                     const DocHeader& header);

// A sale as a goods trade: taking over sales orders, issued later by goods-issue documents,
// settled against the customer.
extern const common::documents::GoodsTrade kSaleTrade;

class SaleRules : public common::documents::GoodsTradeRules<SaleLineRules<common::documents::DocumentRules>> {
public:
    // The trade's columns and the sale's mark for the pending list.
    ColumnValues headerValues(const common::RunState& state, const DocHeader& header) const override;
    bool datedToTheSecond(const common::RunState& state) const override;
    bool warehouseFixedByLines() const override { return true; }
    ScanOutcome scan(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& request,
                     common::documents::Questions& ask) const override;
    bool cellEditable(const common::RunState& state, common::documents::CellField field) const override;
    // A gift line stays free: only its quantity can be edited.
    bool lineCellEditable(const common::RunState& state, common::documents::CellField field,
                          const std::function<QString(const QString& column)>& stored) const override;
    common::documents::CellEditRules cellRules(const common::RunState& state) const override;
    void afterCellEdit(db::TF_DataModule& dm, const common::RunState& state, std::int64_t lineId,
                       common::documents::CellField field) const override;
    QString belowMinDiscountText(const common::RunState& state) const override;
    bool confirmSave(db::TF_DataModule& dm, const common::RunState& state, const DocHeader& header,
                     common::documents::Questions& ask) const override;
    bool askBeforeApproval(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocRef& doc,
                           const common::documents::ApprovalValues* values,
                           common::documents::Questions& ask) const override;
    QString approve(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocRef& doc) const override;
    common::documents::ApprovalOutcome approveWith(db::TF_DataModule& dm, common::RunState& state,
                                                   const common::documents::DocRef& doc,
                                                   const common::documents::ApprovalValues& values) const override;
    // Sales made at the till are approved there and never wait here.
    QString pendingFilter() const override;

protected:
    const SaleLineKind& saleLine() const override;
    const common::documents::GoodsTrade& trade() const override { return kSaleTrade; }
};

const SaleRules& saleRules();

// ---- the barcode box -----------------------------------------------------------------------

// The goods of a barcode that the warehouse holds: of the goods' own barcodes and, with
// auxiliary units on, the units' and the extra barcodes, those with a stock row in the
// warehouse (and stock above 0 unless negative stock is allowed), the smallest code; "" when none.
QString goodsOfBarcodeInStock(db::TF_DataModule& dm, const common::RunState& state, const QString& barcode,
                              const QString& warehouse);

// What a kind written on sale lines does with a barcode. A sale checks the stock, merges a
// barcode scanned again and refuses expired batches when told to; an order reserves nothing,
// so it does none of that, stores no label and prices a unit by its preset or level price.
struct SaleScanSteps {
    const common::documents::DocStorage* storage = &common::documents::kXS;
    bool checksStock = true;
    bool mergesSameBarcode = true;
    bool expiredMayBeRefused = true;
    bool labels = true;
    // The unit barcode's price: the unit's own (level) price instead of the customer's price.
    bool unitPresetPrice = false;
};

// One scan: the goods found in the warehouse's stock, its earliest batch, the unit of the
// barcode and the customer's price; an expired batch or too little stock asks or refuses. The
// renumbering and the line written (one more unit on the same barcode's line with
// mergeSameBarcode, else a new line) are one transaction.
ScanOutcome scanSaleBarcode(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& request,
                            common::documents::Questions& ask, const SaleScanSteps& steps = {});

// The price of a unit of the goods for the customer's price level: the unit's (or, for the
// goods' own unit "", the goods') preset price g_sj, or its level price where that is not 0.
double levelUnitPrice(db::TF_DataModule& dm, const common::RunState& state, const QString& customer,
                      const QString& goods, const QString& unit);

// ---- the line dialog's tabs ----------------------------------------------------------------

// The 20 latest approved sale lines of the goods, of one customer when showCustomerHistory is
// on; binds the goods and, then, the customer.
QString saleHistorySql(const common::RunState& state);
db::Params saleHistoryParams(const common::RunState& state, const QString& goods, const QString& customer);
// The customer's 10 latest (or oldest) quotes for the goods; binds goods and customer.
QString customerQuotesSql(bool oldestFirst = false);
// The goods' batches holding stock in the warehouse, earliest expiry first (or the newest row
// first); binds goods and warehouse.
QString stockBatchesSql(bool newestFirst = false);

}  // namespace sales

namespace sales {

// ---- printing the sale on screen -----------------------------------------------------------

// What the entry page shows besides the header values: the names of its choices.
using EntryNames = common::EntryNames;

// The header variables of a sale printed from the entry page before it is saved: the values on
// screen, the customer's record, no approver, and the balance with this sale (balance + due −
// received).
std::vector<std::pair<QString, QString>> saleEntryPrintVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                                 const DocHeader& header, const EntryNames& names);

}  // namespace sales
