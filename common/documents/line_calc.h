#pragma once
// The arithmetic of document lines: a cell edited in a line grid, one more unit from a
// repeated barcode, a fresh scanned line, and the inputs of a line dialog as they follow each
// other while the operator types. Pure functions over numbers, shared by every kind.
//
// Rounding is always the system's rule (db::roundTo: add 0.000000001, round half away from
// zero).

#include "common/documents/doc_kind.h"
#include "common/documents/texts.h"

#include <QDate>
#include <QString>
#include <optional>

namespace common::documents {

// The money columns of one line.
struct LineMoney {
    double price = 0;       // without tax, per unit of the line
    double qty = 0;         // in the line's unit
    double baseQty = 0;     // in the base unit
    double taxRate = 0;     // per cent
    double taxPrice = 0;    // with tax
    double discount = 1;    // 1 none, 0.8 is 20 % off
    double amount = 0;      // price x qty x discount
    double taxAmount = 0;   // (tax price - price) x qty x discount
    double total = 0;       // tax price x qty x discount
    double movedQty = 0;    // into or out of stock so far
};

// ---- grid cells ----------------------------------------------------------------------------

enum class CellField { Price, Qty, TaxPrice, TaxRate, Discount };

// "dj", "sl", "taxdj", "tax", "dzl"; nullopt for any other name.
std::optional<CellField> cellFieldFromName(const QString& name);
QString cellFieldName(CellField field);

// A typed cell value: nullopt for an empty text; a text that is no number is an error
// (std::invalid_argument carrying the conversion message), so it changes nothing.
std::optional<double> parseCellValue(const QString& text);

struct CellEditRules {
    LineDecimals decimals;
    double unitFactor = 1;          // base units per unit of the line
    bool movedFollowsQty = true;
    double minDiscount = 0;         // a lower discount falls back to none (sales); 0 for no floor
};

struct CellEdit {
    LineMoney line;
    bool belowMinDiscount = false;  // the typed discount was under the floor and became 1
};

// The line after one edited cell, with the corrections of typed values: an empty or
// negative price, tax price or tax rate is 0; an empty, zero or negative quantity or discount
// is 1.
CellEdit applyCellEdit(LineMoney line, CellField field, std::optional<double> value, const CellEditRules& rules);

// Amount, total and tax amount from price, tax price, quantity and discount.
void recomputeAmounts(LineMoney& line, int amountDecimals);

// ---- barcode lines -------------------------------------------------------------------------

// A repeated barcode adds one unit to its line; the amounts are rounded to `totalDecimals`
// when given, kept unrounded otherwise.
LineMoney addOneUnit(LineMoney line, double unitFactor, std::optional<int> totalDecimals, bool movedFollowsQty);

// A new line of one unit at `price` (already rounded to the price decimals) and a tax rate in
// per cent; amount and total rounded to `totalDecimals` when given.
LineMoney scannedLine(double price, double taxRate, double unitFactor, int priceDecimals,
                      std::optional<int> totalDecimals, bool movedFollowsQty);

// ---- the line dialog -----------------------------------------------------------------------

struct LineFormOptions {
    int amountDecimals = 2;
    bool roundTotals = false;
    int totalDecimals = 2;
    bool discountEnabled = false;
    // A changed tax rate gives the tax price unrounded (sales orders); it is rounded when written.
    bool unroundedTaxPriceOnRate = false;
};

// The inputs of a line dialog and how each change carries over to the others. The dialog
// shows the values; every user change is one call here, and the dialog then shows all values
// again.
class LineForm {
public:
    explicit LineForm(LineFormOptions options) : o_(options) {}
    const LineFormOptions& options() const { return o_; }

    double qty = 0;
    double price = 0;
    double taxRate = 0;
    double taxPrice = 0;
    double discount = 1;
    double total = 0;

    // The operator's changes.
    void qtyChanged(double v);
    void discountChanged(double v);
    void taxRateChanged(double v);
    void priceChanged(double v);
    void taxPriceTyped(double v);
    void totalTyped(double v);

    // The dialog's own changes. A price the dialog puts in (a unit's price) does not run the
    // price rule, so the tax price is derived from it without rounding.
    void setPrice(double v);
    void unitPicked(double unitPrice);
    // A history line taken over: its price and quantity, no tax.
    void takeHistory(double linePrice, double lineQty);
    // A supplier's quote taken over: its price, no tax.
    void takeQuote(double quotePrice);
    // The state after the dialog filled its inputs: tax price and total as after a change of
    // the tax rate.
    void settle();

    // The line OK writes; the text to show when the quantity is not above 0. `scratchNew`
    // writes amounts unrounded (the picker's scratch list rounds when it transfers).
    std::optional<QString> refusal() const;
    LineMoney written(bool scratchNew, double unitFactor, bool movedFollowsQty);

    // The total field's rule: rounded to the total decimals when roundTotals is on.
    double roundedTotal(double v) const;

private:
    void recomputeTaxPrice();
    void recomputeTotal();

    LineFormOptions o_;
    bool guard_ = false;   // set while OK derives the price from a typed total
};

// ---- batches -------------------------------------------------------------------------------

// A batch: batch number, expiry date, production date and sterilisation batch number; an
// absent value is the empty text.
struct LineBatch {
    QString ph = {};     // t_ph
    QString yxq = {};    // t_yxq
    QString scrq = {};   // t_scrq
    QString mjph = {};   // t_mjph
};

// ---- batch dates ---------------------------------------------------------------------------

// The expiry that follows a typed production date: the base date (today for an empty text,
// the first of a "yyyy-MM" month, the "yyyy-MM-dd" date) plus the shelf life in months;
// nullopt when the text is neither.
std::optional<QDate> expiryFromProduction(const QString& text, int shelfLifeMonths, const QDate& today);

// How a stored expiry shows in the dialog: `empty` for "" or "0000-00"; otherwise the date
// ("yyyy-MM" read as its first day), today when it cannot be read.
struct ShownExpiry {
    bool empty = false;
    QDate date;
};
ShownExpiry showStoredExpiry(const QString& stored, const QDate& today);

// The expiry as written: "" when empty, else "yyyy-MM" or, with expiryToDay, "yyyy-MM-dd".
QString expiryText(const QDate& date, bool empty, bool expiryToDay);

// Whether goods of a batch have expired by `today`: only a batch with a number and an expiry
// (not "0000-00") can be; the expiry compares as text with the current month, so goods expiring
// in this month ("2023-06" or "2023-06-15" during June 2023) are still good.
bool batchExpired(const QString& batchNo, const QString& expiry, const QDate& today);

}  // namespace common::documents
