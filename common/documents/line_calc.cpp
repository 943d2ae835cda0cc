/*
 * Calculates the money of document lines and the dates of their batches, without touching the
 * database. Grid edits and barcode scans take a LineMoney by value and answer the changed copy.
 * LineForm instead keeps the dialog's inputs as state: each change updates the dependent fields,
 * and written() turns them into a LineMoney at the end. Prices and sums are rounded to separate
 * numbers of decimals, and some steps keep a value unrounded on purpose, so the order of
 * calculation matters.
 */
#include "common/documents/line_calc.h"

#include "common/text.h"

#include <stdexcept>

namespace common::documents {

using db::roundTo;

// ---- grid cells ----------------------------------------------------------------------------

namespace {

struct CellName {
    const char16_t* name;
    CellField field;
};
// Searched in both directions, so each name and each field should stand here once. A field without
// an entry gets "" from cellFieldName.
constexpr CellName kCellNames[] = {
    {u"dj", CellField::Price},       {u"sl", CellField::Qty},           {u"taxdj", CellField::TaxPrice},
    {u"tax", CellField::TaxRate},    {u"dzl", CellField::Discount},
};

double taxFactor(double ratePercent)
{
    return 1 + ratePercent / 100;
}

}  // namespace

std::optional<CellField> cellFieldFromName(const QString& name)
{
    for (const CellName& c : kCellNames)
        if (name == QStringView(c.name))
            return c.field;
    return std::nullopt;
}

QString cellFieldName(CellField field)
{
    for (const CellName& c : kCellNames)
        if (c.field == field)
            return QString::fromUtf16(c.name);
    return {};
}

std::optional<double> parseCellValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("'" + t.toStdString() + "' is not a valid floating point value");
    return v;
}

// Each sum is rounded on its own, so amount plus tax amount can miss the total by the last digit:
// price 1.004, tax price 1.008 and quantity 1 at two decimals give 1.00, 0.00 and 1.01.
void recomputeAmounts(LineMoney& l, int n)
{
    l.amount = roundTo(l.price * l.qty * l.discount, n);
    l.total = roundTo(l.taxPrice * l.qty * l.discount, n);
    l.taxAmount = roundTo((l.taxPrice - l.price) * l.qty * l.discount, n);
}

// Price and tax price follow each other through the rate, then the sums follow. Price 10 typed at
// 13 % with quantity 2 and no discount gives tax price 11.3, amount 20, total 22.6 and tax amount
// 2.6.
CellEdit applyCellEdit(LineMoney l, CellField field, std::optional<double> value, const CellEditRules& rules)
{
    const int d = rules.decimals.price;
    const int r = rules.decimals.amount;
    // Prices and rates cannot be negative; a quantity or discount must be positive.
    const double atLeastZero = value && *value >= 0 ? *value : 0;
    const double positive = value && *value > 0 ? *value : 1;
    CellEdit out;
    switch (field) {
    case CellField::Price:
        l.price = atLeastZero;
        l.taxPrice = roundTo(l.price * taxFactor(l.taxRate), d);
        recomputeAmounts(l, r);
        break;
    case CellField::Qty:
        l.qty = positive;
        // Quantity 3 of a unit holding 12 base units is 36 in the base unit.
        l.baseQty = positive * rules.unitFactor;
        l.movedQty = rules.movedFollowsQty ? positive : 0;
        recomputeAmounts(l, r);
        break;
    case CellField::TaxPrice:
        l.taxPrice = atLeastZero;
        // The typed tax price stands and the price gives way: 10 at 13 % makes the price 8.85 at
        // two decimals.
        l.price = roundTo(l.taxPrice / taxFactor(l.taxRate), d);
        recomputeAmounts(l, r);
        break;
    case CellField::TaxRate:
        // The amount before tax does not depend on the rate.
        l.taxRate = atLeastZero;
        l.taxPrice = roundTo(l.price * taxFactor(l.taxRate), d);
        l.total = roundTo(l.taxPrice * l.qty * l.discount, r);
        l.taxAmount = roundTo((l.taxPrice - l.price) * l.qty * l.discount, r);
        break;
    case CellField::Discount:
        l.discount = positive;
        // Runs after the correction of empty and negative values. With a floor of 0.8, a typed 0.7
        // becomes 1, not 0.8, and the flag lets the caller say so.
        if (rules.minDiscount > 0 && l.discount < rules.minDiscount) {
            l.discount = 1;
            out.belowMinDiscount = true;
        }
        recomputeAmounts(l, r);
        break;
    }
    out.line = l;
    return out;
}

// ---- barcode lines -------------------------------------------------------------------------

LineMoney addOneUnit(LineMoney l, double unitFactor, std::optional<int> totalDecimals, bool movedFollowsQty)
{
    const double q = l.qty + 1;
    auto r = [&](double v) { return totalDecimals ? roundTo(v, *totalDecimals) : v; };
    l.qty = q;
    l.baseQty += unitFactor;
    l.amount = r(l.price * l.discount * q);
    // Taken from the price and the rate, as in scannedLine, not from the stored tax price, which
    // may already be rounded.
    l.total = r(l.price * l.discount * taxFactor(l.taxRate) * q);
    l.taxAmount = r((l.taxPrice - l.price) * l.discount * q);
    if (movedFollowsQty)
        l.movedQty += 1;
    return l;
}

LineMoney scannedLine(double price, double taxRate, double unitFactor, int priceDecimals,
                      std::optional<int> totalDecimals, bool movedFollowsQty)
{
    auto r = [&](double v) { return totalDecimals ? roundTo(v, *totalDecimals) : v; };
    LineMoney l;
    l.price = price;
    l.qty = 1;
    l.baseQty = unitFactor;
    l.taxRate = taxRate;
    // Only the tax price is rounded to the price decimals. Price 10 at 13 % gives tax price 11.3,
    // amount 10, total 11.3 and tax amount 1.3.
    l.taxPrice = roundTo(taxFactor(taxRate) * price, priceDecimals);
    l.discount = 1;
    l.amount = r(price);
    l.total = r(taxFactor(taxRate) * price);
    l.taxAmount = r(price * taxRate / 100);
    l.movedQty = movedFollowsQty ? 1 : 0;
    return l;
}

// ---- the line dialog -----------------------------------------------------------------------

double LineForm::roundedTotal(double v) const
{
    return o_.roundTotals ? roundTo(v, o_.totalDecimals) : v;
}

void LineForm::recomputeTaxPrice()
{
    // In this form amountDecimals rounds the prices, while totalDecimals rounds the sums.
    taxPrice = roundTo(taxFactor(taxRate) * price, o_.amountDecimals);
}

void LineForm::recomputeTotal()
{
    total = roundedTotal(discount * taxPrice * qty);
}

void LineForm::qtyChanged(double v)
{
    // Needs no look at guard_, because written() does not change the quantity while the guard is
    // set.
    qty = v;
    recomputeTotal();
}

void LineForm::discountChanged(double v)
{
    discount = v;
    if (!guard_)
        recomputeTotal();
}

void LineForm::taxRateChanged(double v)
{
    taxRate = v;
    if (guard_)
        return;
    // Price 3.33 at 13 % stays 3.7629 with the option and becomes 3.76 at two decimals without it.
    if (o_.unroundedTaxPriceOnRate)
        taxPrice = taxFactor(taxRate) * price;
    else
        recomputeTaxPrice();
    recomputeTotal();
}

void LineForm::priceChanged(double v)
{
    price = v;
    recomputeTaxPrice();
    if (!guard_)
        recomputeTotal();
}

void LineForm::taxPriceTyped(double v)
{
    taxPrice = v;
    // priceChanged derives the tax price again from the new price, so the typed value ends up
    // rounded to amountDecimals, while the price itself stays unrounded.
    priceChanged(taxRate <= 0 ? v : v / taxFactor(taxRate));
}

void LineForm::totalTyped(double v)
{
    total = v;
    if (o_.discountEnabled) {
        // The discount absorbs the typed total: tax price 10, quantity 2 and total 16 give 0.8.
        // With a zero quantity or tax price there is nothing to divide by, and the typed total
        // stays for written() to use.
        if (qty != 0 && taxPrice != 0) {
            discount = v / (taxPrice * qty);
            recomputeTotal();
        }
        return;
    }
    if (qty == 0)
        return;
    // Without discounts the price absorbs it: total 226 for quantity 2 at 13 % gives price 100 and
    // tax price 113.
    priceChanged(v / qty / taxFactor(taxRate));
    taxPrice = taxFactor(taxRate) * price;
}

void LineForm::setPrice(double v)
{
    // Tax price and total keep their old values until another call, such as unitPicked or settle,
    // derives them again.
    price = v;
}

void LineForm::unitPicked(double unitPrice)
{
    price = unitPrice;
    taxPrice = taxFactor(taxRate) * price;
    recomputeTotal();
}

void LineForm::takeHistory(double linePrice, double lineQty)
{
    price = linePrice;
    qty = lineQty;
    // With the rate at 0 the tax price equals the price. The discount is left as it was and still
    // enters the total.
    taxRate = 0;
    taxPrice = price;
    recomputeTotal();
}

void LineForm::takeQuote(double quotePrice)
{
    price = quotePrice;
    taxRate = 0;
    taxPrice = price;
    recomputeTotal();
}

void LineForm::settle()
{
    recomputeTaxPrice();
    recomputeTotal();
}

std::optional<QString> LineForm::refusal() const
{
    if (qty <= 0)
        return QString::fromUtf16(kQtyRefusal);
    return std::nullopt;
}

LineMoney LineForm::written(bool scratchNew, double unitFactor, bool movedFollowsQty)
{
    if (total > 0 && price == 0 && qty != 0) {
        // Only a total was typed: the price is what it makes per unit, without tax or discount.
        guard_ = true;
        // Without the guard this call would already recompute the total, to 0 while the tax price
        // is 0, and the typed figure would be lost before the division. Total 30 for quantity 4
        // gives price 7.5.
        discountChanged(1);
        taxRateChanged(0);
        priceChanged(total / qty);
        // priceChanged has rounded the tax price; setting it to the price again keeps the two
        // equal.
        taxPrice = price;
        guard_ = false;
    }
    const double p = roundTo(price, o_.amountDecimals);
    const double t = roundTo(taxPrice, o_.amountDecimals);
    LineMoney l;
    l.price = p;
    l.taxPrice = t;
    l.qty = qty;
    l.baseQty = qty * unitFactor;
    l.taxRate = taxRate;
    l.discount = discount;
    // The sums use the rounded prices, but the total goes out as the form holds it. A typed total
    // of 10 for quantity 3 gives price 3.33 and amount 9.99 at two decimals beside total 10.
    l.amount = p * qty * discount;
    l.taxAmount = (t - p) * qty * discount;
    if (o_.roundTotals && !scratchNew) {
        l.amount = roundTo(l.amount, o_.totalDecimals);
        l.taxAmount = roundTo(l.taxAmount, o_.totalDecimals);
    }
    l.total = total;
    l.movedQty = movedFollowsQty ? qty : 0;
    return l;
}

// ---- batch dates ---------------------------------------------------------------------------

std::optional<QDate> expiryFromProduction(const QString& text, int shelfLifeMonths, const QDate& today)
{
    const QString t = text.trimmed();
    if (!checkDateText(t).isEmpty())
        return std::nullopt;
    QDate base = today;
    if (t.size() == 7)
        base = QDate::fromString(t + QStringLiteral("-01"), u"yyyy-MM-dd");
    else if (t.size() == 10)
        base = QDate::fromString(t, u"yyyy-MM-dd");
    // addMonths falls back to the last day of a shorter month: 2023-01-31 plus one month is
    // 2023-02-28.
    return base.addMonths(shelfLifeMonths);
}

ShownExpiry showStoredExpiry(const QString& stored, const QDate& today)
{
    if (stored.isEmpty() || stored == u"0000-00")
        return {true, today};
    // A month gets its first day added; a longer text, such as one with a time, is cut to its date
    // part.
    const QString full = stored.size() < 10 ? stored + QStringLiteral("-01") : stored;
    const QDate d = QDate::fromString(full.left(10), u"yyyy-MM-dd");
    return {false, d.isValid() ? d : today};
}

QString expiryText(const QDate& date, bool empty, bool expiryToDay)
{
    if (empty)
        return {};
    return date.toString(expiryToDay ? u"yyyy-MM-dd" : u"yyyy-MM");
}

bool batchExpired(const QString& batchNo, const QString& expiry, const QDate& today)
{
    if (batchNo.trimmed().isEmpty() || expiry.isEmpty() || expiry == u"0000-00")
        return false;
    // A longer text sorts after its own beginning, so "2023-06-15" is not below "2023-06", while
    // "2023-05-31" is.
    return expiry < today.toString(u"yyyy-MM");
}

}  // namespace common::documents
