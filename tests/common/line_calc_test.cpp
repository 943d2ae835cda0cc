/*
 * Checks the arithmetic of a document line: price, tax, discount, quantity and the totals that
 * follow from them. Cell edits, barcode scans and the line form each produce a LineMoney, which is
 * compared with values worked out by hand. The form keeps its state between calls, so the order of
 * the calls in its tests is part of what is checked. The last test covers expiry dates worked out
 * from a production date, read from stored text and written back as text.
 */
#include "common/documents/line_calc.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace common::documents;

namespace {

// Price 10 with 13 % tax, three units, no discount: the line every case starts from.
LineMoney tenWithTax()
{
    // The fields agree with each other: 10 × 1.13 = 11.3 tax price, 10 × 3 = 30 amount, 11.3 × 3 =
    // 33.9 total, and 33.9 - 30 = 3.9 tax. The discount is a factor, so 1 means none.
    LineMoney l;
    l.price = 10;
    l.qty = 3;
    l.baseQty = 3;
    l.taxRate = 13;
    l.taxPrice = 11.3;
    l.discount = 1;
    l.amount = 30;
    l.total = 33.9;
    l.taxAmount = 3.9;
    l.movedQty = 3;
    return l;
}

// Compares all the fields that tenWithTax sets, so an edit that disturbs a field it should leave
// alone fails too. The small tolerance is needed because values such as 11.3 have no exact binary
// form.
void expectMoney(const LineMoney& got, const LineMoney& want, const std::string& name)
{
    const auto near = [&](double a, double b, const char* what) {
        EXPECT_NEAR(a, b, 1e-9) << name << ": " << what;
    };
    near(got.price, want.price, "price");
    near(got.qty, want.qty, "qty");
    near(got.baseQty, want.baseQty, "base qty");
    near(got.taxRate, want.taxRate, "tax rate");
    near(got.taxPrice, want.taxPrice, "tax price");
    near(got.discount, want.discount, "discount");
    near(got.amount, want.amount, "amount");
    near(got.total, want.total, "total");
    near(got.taxAmount, want.taxAmount, "tax amount");
    near(got.movedQty, want.movedQty, "moved qty");
}

// Works on a copy, so the base line stays intact for the next case. Fields not listed keep their
// base value and are thereby expected not to change.
LineMoney with(LineMoney l, std::initializer_list<std::pair<double LineMoney::*, double>> changes)
{
    for (const auto& [member, value] : changes)
        l.*member = value;
    return l;
}

}  // namespace

TEST(LineCalc, CellEditsCorrectTypedValuesAndRecomputeTheLine)
{
    using M = LineMoney;
    struct Case {
        const char* name;
        CellField field;
        std::optional<double> value;
        CellEditRules rules;
        LineMoney want;
    };
    const CellEditRules two{{2, 2}};
    CellEditRules factorTen = two;
    // With a factor of 10, a quantity of 2 is 20 in base units, while the money still counts the 2
    // units typed: 2 × 10 = 20.
    factorTen.unitFactor = 10;
    CellEditRules waitsForAcceptance = two;
    // The moved quantity then drops to 0 on a quantity edit, even though the base line starts with
    // 3.
    waitsForAcceptance.movedFollowsQty = false;
    // Prices keep two decimals and totals none: 10.25 × 1.13 = 11.5825 becomes 11.58, the amount
    // 30.75 becomes 31, the total 34.74 becomes 35, and 4 is left as tax.
    CellEditRules wholeTotals{{2, 0}};
    const LineMoney base = tenWithTax();
    // A price of 20 shows the chain: 20 × 1.13 = 22.6 tax price, 20 × 3 = 60 amount, 22.6 × 3 =
    // 67.8 total and 7.8 tax. Typing 22.6 as the tax price runs it backwards and ends on the same
    // line. A discount of 0.8 scales amount and total but leaves both prices: 30 becomes 24 and
    // 33.9 becomes 27.12.
    const Case cases[] = {
        {"negative price becomes 0", CellField::Price, -5, two,
         with(base, {{&M::price, 0}, {&M::taxPrice, 0}, {&M::amount, 0}, {&M::total, 0}, {&M::taxAmount, 0}})},
        {"price carries the tax", CellField::Price, 20, two,
         with(base, {{&M::price, 20}, {&M::taxPrice, 22.6}, {&M::amount, 60}, {&M::total, 67.8}, {&M::taxAmount, 7.8}})},
        {"zero quantity becomes 1", CellField::Qty, 0, two,
         with(base, {{&M::qty, 1}, {&M::baseQty, 1}, {&M::movedQty, 1}, {&M::amount, 10}, {&M::total, 11.3},
                     {&M::taxAmount, 1.3}})},
        {"empty quantity becomes 1", CellField::Qty, std::nullopt, two,
         with(base, {{&M::qty, 1}, {&M::baseQty, 1}, {&M::movedQty, 1}, {&M::amount, 10}, {&M::total, 11.3},
                     {&M::taxAmount, 1.3}})},
        {"quantity in an auxiliary unit", CellField::Qty, 2, factorTen,
         with(base, {{&M::qty, 2}, {&M::baseQty, 20}, {&M::movedQty, 2}, {&M::amount, 20}, {&M::total, 22.6},
                     {&M::taxAmount, 2.6}})},
        {"goods waiting for acceptance are not received", CellField::Qty, 4, waitsForAcceptance,
         with(base, {{&M::qty, 4}, {&M::baseQty, 4}, {&M::movedQty, 0}, {&M::amount, 40}, {&M::total, 45.2},
                     {&M::taxAmount, 5.2}})},
        {"tax price gives the price", CellField::TaxPrice, 22.6, two,
         with(base, {{&M::price, 20}, {&M::taxPrice, 22.6}, {&M::amount, 60}, {&M::total, 67.8}, {&M::taxAmount, 7.8}})},
        {"negative tax price becomes 0", CellField::TaxPrice, -1, two,
         with(base, {{&M::price, 0}, {&M::taxPrice, 0}, {&M::amount, 0}, {&M::total, 0}, {&M::taxAmount, 0}})},
        {"tax rate leaves the amount alone", CellField::TaxRate, 0, two,
         with(base, {{&M::taxRate, 0}, {&M::taxPrice, 10}, {&M::total, 30}, {&M::taxAmount, 0}})},
        {"negative tax rate becomes 0", CellField::TaxRate, -13, two,
         with(base, {{&M::taxRate, 0}, {&M::taxPrice, 10}, {&M::total, 30}, {&M::taxAmount, 0}})},
        {"discount", CellField::Discount, 0.8, two,
         with(base, {{&M::discount, 0.8}, {&M::amount, 24}, {&M::total, 27.12}, {&M::taxAmount, 3.12}})},
        {"zero discount becomes none", CellField::Discount, 0, two, base},
        {"amounts round half away from zero", CellField::Price, 10.25, wholeTotals,
         with(base, {{&M::price, 10.25}, {&M::taxPrice, 11.58}, {&M::amount, 31}, {&M::total, 35}, {&M::taxAmount, 4}})},
    };
    // Each case edits the untouched base, so the cases don't depend on their order.
    for (const Case& c : cases)
        expectMoney(applyCellEdit(base, c.field, c.value, c.rules).line, c.want, c.name);
}

TEST(LineCalc, DiscountFloorAndTypedText)
{
    CellEditRules rules{{2, 2}};
    rules.minDiscount = 0.8;
    // A discount under the floor is flagged and not applied: the line comes back with 1, neither
    // the typed 0.5 nor the floor of 0.8.
    const CellEdit low = applyCellEdit(tenWithTax(), CellField::Discount, 0.5, rules);
    EXPECT_TRUE(low.belowMinDiscount);
    EXPECT_EQ(low.line.discount, 1);
    EXPECT_FALSE(applyCellEdit(tenWithTax(), CellField::Discount, 0.9, rules).belowMinDiscount);

    EXPECT_EQ(parseCellValue(QStringLiteral(" 12.5 ")), 12.5);
    // Empty text is no error but no value, which a quantity edit then turns into 1.
    EXPECT_EQ(parseCellValue(QString()), std::nullopt);
    // Text after the number makes the whole input invalid; it is not read as 1.
    EXPECT_THROW(parseCellValue(QStringLiteral("1x")), std::invalid_argument);
    for (const char* name : {"dj", "sl", "taxdj", "tax", "dzl"})
        EXPECT_EQ(cellFieldName(*cellFieldFromName(QString::fromLatin1(name))), QString::fromLatin1(name));
    // An unknown name gives no field, so a caller has to test the result before using it.
    EXPECT_EQ(cellFieldFromName(QStringLiteral("je")), std::nullopt);
}

TEST(LineCalc, BarcodeLines)
{
    // A new line of one auxiliary unit (factor 10) at 12.5, then the same barcode again.
    const LineMoney first = scannedLine(12.5, 0, 10, 2, std::nullopt, true);
    // The price belongs to the scanned unit, so the amount is 12.5 and not 125, although the line
    // counts 10 base units.
    expectMoney(first, with(LineMoney{}, {{&LineMoney::price, 12.5}, {&LineMoney::qty, 1}, {&LineMoney::baseQty, 10},
                                          {&LineMoney::taxPrice, 12.5}, {&LineMoney::amount, 12.5},
                                          {&LineMoney::total, 12.5}, {&LineMoney::movedQty, 1}}),
                "scanned");
    // One more unit adds the factor to the base quantity, 10 + 10 = 20, and the money follows as 2
    // × 12.5 = 25.
    const LineMoney second = addOneUnit(first, 10, std::nullopt, true);
    EXPECT_EQ(second.qty, 2);
    EXPECT_EQ(second.baseQty, 20);
    EXPECT_EQ(second.amount, 25);
    EXPECT_EQ(second.total, 25);
    EXPECT_EQ(second.movedQty, 2);
    // Whole totals round the amounts; without acceptance nothing is received yet.
    const LineMoney rounded = addOneUnit(first, 10, 0, false);
    EXPECT_EQ(rounded.amount, 25);
    // The amount is worked out again from price and quantity: 2 × 10.25 = 20.5 rounds to 21.
    // Adding to a first amount already rounded to 10 would end at 20.
    EXPECT_EQ(addOneUnit(scannedLine(10.25, 0, 1, 2, 0, false), 1, 0, false).amount, 21);
    // The unit moved by the first scan stays counted; the second one just isn't added.
    EXPECT_EQ(rounded.movedQty, 1);
    // A sale's scanned line carries the default tax rate.
    const LineMoney taxed = scannedLine(10, 13, 1, 2, std::nullopt, true);
    EXPECT_NEAR(taxed.taxPrice, 11.3, 1e-9);
    EXPECT_NEAR(taxed.total, 11.3, 1e-9);
    EXPECT_NEAR(taxed.taxAmount, 1.3, 1e-9);
}

TEST(LineCalc, LineFormFollowsTheOperator)
{
    LineFormOptions two;
    LineForm f(two);
    // Each call recomputes the dependent fields at once, so the totals can be read after the last
    // one without a separate step.
    f.priceChanged(10);
    f.taxRateChanged(13);
    f.qtyChanged(3);
    EXPECT_NEAR(f.taxPrice, 11.3, 1e-9);
    EXPECT_NEAR(f.total, 33.9, 1e-9);
    const LineMoney w = f.written(false, 1, true);
    EXPECT_NEAR(w.amount, 30, 1e-9);
    EXPECT_NEAR(w.taxAmount, 3.9, 1e-9);
    EXPECT_NEAR(w.total, 33.9, 1e-9);
    EXPECT_EQ(w.movedQty, 3);

    // A typed tax price gives the price; the tax price is rounded again from it.
    f.taxPriceTyped(22.6);
    // 22.6 / 1.13 = 20, and with the quantity still at 3 the total is 22.6 × 3 = 67.8.
    EXPECT_NEAR(f.price, 20, 1e-9);
    EXPECT_NEAR(f.total, 67.8, 1e-9);

    // Only a total typed: OK makes the price from it, without tax or discount.
    LineFormOptions withDiscount;
    withDiscount.discountEnabled = true;
    LineForm onlyTotal(withDiscount);
    onlyTotal.qtyChanged(4);
    onlyTotal.totalTyped(100);
    // No price was entered, so there is nothing to measure a discount against even though
    // discounts are on; 100 / 4 gives the price of 25.
    const LineMoney t = onlyTotal.written(false, 1, true);
    EXPECT_EQ(t.price, 25);
    EXPECT_EQ(t.taxRate, 0);
    EXPECT_EQ(t.discount, 1);
    EXPECT_EQ(t.total, 100);

    // With discounts on, a typed total becomes a discount.
    LineForm discount(withDiscount);
    discount.priceChanged(10);
    discount.qtyChanged(4);
    discount.totalTyped(32);
    // The typed 32 is set against the undiscounted 10 × 4 = 40, which gives 0.8.
    EXPECT_NEAR(discount.discount, 0.8, 1e-9);
    EXPECT_NEAR(discount.total, 32, 1e-9);

    // Without, it becomes the price; the tax price stays unrounded.
    LineForm price(two);
    price.taxRateChanged(13);
    price.qtyChanged(3);
    price.totalTyped(100);
    EXPECT_NEAR(price.price, 100.0 / 3 / 1.13, 1e-9);
    EXPECT_NEAR(price.taxPrice, 100.0 / 3, 1e-9);
    // The total does not come back as the typed 100: it is counted from the tax price at two
    // decimals, 33.33 × 3 = 99.99, while the field itself keeps 33.333 and so on.
    EXPECT_NEAR(price.total, 99.99, 1e-9);

    // A unit's price or a quote comes in without the price rule.
    LineForm unit(two);
    unit.taxRateChanged(13);
    unit.qtyChanged(2);
    unit.unitPicked(10.01);
    // 10.01 × 1.13 in full; rounded to two decimals it would be 11.31.
    EXPECT_NEAR(unit.taxPrice, 11.3113, 1e-9);
    unit.takeQuote(8);
    // A quote clears the tax rate set above, so its 8 is also the tax price and the total is 2 × 8
    // = 16.
    EXPECT_EQ(unit.taxRate, 0);
    EXPECT_EQ(unit.taxPrice, 8);
    EXPECT_EQ(unit.total, 16);
    unit.takeHistory(9, 5);
    // The history brings its own quantity: 9 × 5 = 45, where the earlier quantity of 2 would give
    // 18.
    EXPECT_EQ(unit.total, 45);

    // A form with nothing entered is refused for its quantity. No value from refusal() means there
    // is no objection, as for f with its quantity of 3.
    EXPECT_EQ(LineForm(two).refusal(), QString::fromUtf16(kQtyRefusal));
    EXPECT_EQ(f.refusal(), std::nullopt);
}

TEST(LineCalc, LineFormRoundsTotalsExceptForScratchRows)
{
    LineFormOptions whole;
    whole.roundTotals = true;
    whole.totalDecimals = 0;
    LineForm f(whole);
    f.priceChanged(10.4);
    f.qtyChanged(3);
    // 10.4 × 3 = 31.2, rounded to a whole 31.
    EXPECT_EQ(f.total, 31);
    const LineMoney entry = f.written(false, 1, true);
    EXPECT_EQ(entry.amount, 31);
    EXPECT_EQ(entry.total, 31);
    // A scratch row gets the amount unrounded, but its total still matches the form's, which was
    // rounded when the quantity was entered.
    const LineMoney scratch = f.written(true, 1, true);
    EXPECT_NEAR(scratch.amount, 31.2, 1e-9);
    EXPECT_EQ(scratch.total, 31);
}

TEST(LineCalc, BatchDates)
{
    // A fixed day keeps the expected dates independent of when the test runs.
    const QDate today(2022, 8, 28);
    struct Case {
        const char* typed;
        std::optional<QDate> expiry;
    };
    // The shelf life passed below is 24 months. A month without a day counts from its first, so
    // "2021-03" gives 2023-03-01, and empty text counts from today. A wrong separator or a month
    // 13 gives no date.
    const Case cases[] = {
        {"2021-03", QDate(2023, 3, 1)},
        {"2021-03-15", QDate(2023, 3, 15)},
        {"", QDate(2024, 8, 28)},
        {" 2021-03 ", QDate(2023, 3, 1)},
        {"2021/03", std::nullopt},
        {"2021-13", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expiryFromProduction(QString::fromLatin1(c.typed), 24, today), c.expiry) << c.typed;

    EXPECT_TRUE(showStoredExpiry(QString(), today).empty);
    // A stored "0000-00" counts as no expiry, just like empty text.
    EXPECT_TRUE(showStoredExpiry(QStringLiteral("0000-00"), today).empty);
    EXPECT_EQ(showStoredExpiry(QStringLiteral("2023-05"), today).date, QDate(2023, 5, 1));
    EXPECT_EQ(showStoredExpiry(QStringLiteral("2023-05-20"), today).date, QDate(2023, 5, 20));
    const ShownExpiry unreadable = showStoredExpiry(QStringLiteral("soon"), today);
    // Unreadable text is not treated as empty: it shows today's date, so the two cases stay
    // distinguishable by the flag.
    EXPECT_FALSE(unreadable.empty);
    EXPECT_EQ(unreadable.date, today);

    // The last argument chooses between month and full date. A true in the middle gives empty text
    // even though a valid date is passed.
    EXPECT_EQ(expiryText(QDate(2023, 3, 1), false, false), QStringLiteral("2023-03"));
    EXPECT_EQ(expiryText(QDate(2023, 3, 1), false, true), QStringLiteral("2023-03-01"));
    EXPECT_EQ(expiryText(QDate(2023, 3, 1), true, true), QString());
}
