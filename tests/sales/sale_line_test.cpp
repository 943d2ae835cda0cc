/*
 * Runs the checks on a sale or order line and the arithmetic of the line form, and compares the
 * messages and amounts with expected ones. The checking tests start from a line that passes, break
 * one or more things in it and hand it to checkSaleLine with a fixed date and scripted answers.
 * The script records refusals and questions in one list, so its first entry tells which rule spoke
 * first. Booked quantities come from rows written to a test database, while the line form is
 * driven by a call for each typed value.
 */
#include "common/documents/line_calc.h"
#include "sales/sale.h"
#include "sales/sale_line.h"
#include "sales/texts.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;

namespace {

// Passed to the checks as the current date: expiry 2022-07 lies before it and 2024-05 after it, so
// the expiry cases do not depend on the clock.
const QDate kAugust(2022, 8, 28);

// A line that passes every check: quantity 1 of 20 in stock on an existing batch, price 10
// above purchase price and cost.
SaleLineInput goodLine()
{
    SaleLineInput l;
    l.goods = kSyringe;
    l.discount = 1;
    l.qty = 1;
    l.price = 10;
    l.stock = 20;
    l.batchExists = true;
    l.batchNo = QStringLiteral("B1");
    l.expiry = QStringLiteral("2024-05");
    l.presetPurchasePrice = 6;
    l.baseCost = 6;
    return l;
}

}  // namespace

TEST(SaleLineCheck, TheFirstMessageInOrder)
{
    common::RunState s;
    s.amountDecimals = 2;
    // The floor of 0.8 lets the good line's discount of 1 through and stops 0.5.
    s.minDiscount = 0.8;
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so a case can change
        // just the line and the state handed to it.
        void (*change)(SaleLineInput&, common::RunState&);
        QString first;   // "" when the line passes without a word
    };
    const QString shortRefusal = batchShortText(kSyringe, false);
    // Some cases break two rules to pin the order: discount 0 with quantity 0 names the discount,
    // quantity 0 with discount 0.5 names the quantity, and discount 0.5 with quantity 100 names
    // the floor, not the stock. Stock is compared in base units, 2 * 12 = 24 against 20. The batch
    // check adds what is booked: 15 + 6 = 21 is over 20, while 15 + 5 = 20 just fits. The purchase
    // price is held against the discounted price, 10 * 0.9 = 9 against 9.5.
    const Case cases[] = {
        {"passes", [](SaleLineInput&, common::RunState&) {}, {}},
        {"discount 0", [](SaleLineInput& l, common::RunState&) { l.discount = 0; l.qty = 0; },
         QString::fromUtf16(kDiscountWrong)},
        {"quantity 0", [](SaleLineInput& l, common::RunState&) { l.qty = 0; l.discount = 0.5; },
         QString::fromUtf16(common::documents::kQtyRefusal)},
        {"under the floor", [](SaleLineInput& l, common::RunState&) { l.discount = 0.5; l.qty = 100; },
         minDiscountText(0.8, false)},
        {"2 boxes of 12 from a batch of 20", [](SaleLineInput& l, common::RunState&) { l.qty = 2; l.unitFactor = 12; },
         QString::fromUtf16(kStockBelowRefused)},
        {"the same with negative stock asks",
         [](SaleLineInput& l, common::RunState& st) { l.qty = 2; l.unitFactor = 12; st.allowNegativeStock = true; },
         QString::fromUtf16(kStockBelowQuestion)},
        {"no goods batch stock at all", [](SaleLineInput& l, common::RunState&) { l.stock = 0; l.batchExists = false; },
         QString::fromUtf16(kStockBelowRefused)},
        {"unknown batch", [](SaleLineInput& l, common::RunState&) { l.batchExists = false; },
         QString::fromUtf16(kBatchUnknownQuestion)},
        {"6 more on a batch holding 20 with 15 taken", [](SaleLineInput& l, common::RunState&) { l.qty = 6; l.booked = 15; },
         shortRefusal},
        {"5 more passes", [](SaleLineInput& l, common::RunState&) { l.qty = 5; l.booked = 15; }, {}},
        {"6 more with negative stock asks",
         [](SaleLineInput& l, common::RunState& st) { l.qty = 6; l.booked = 15; st.allowNegativeStock = true; },
         batchShortText(kSyringe, true)},
        {"expired", [](SaleLineInput& l, common::RunState&) { l.expiry = QStringLiteral("2022-07"); },
         QString::fromUtf16(kExpiredQuestion)},
        {"expired and forbidden",
         [](SaleLineInput& l, common::RunState& st) { l.expiry = QStringLiteral("2022-07"); st.forbidExpiredSale = true; },
         QString::fromUtf16(kExpiredRefused)},
        {"price 10 at 0.9 under purchase price 9.5",
         [](SaleLineInput& l, common::RunState& st) { l.discount = 0.9; l.presetPurchasePrice = 9.5; st.minDiscount = 0; },
         QString::fromUtf16(kBelowPurchasePrice)},
        {"under the cost", [](SaleLineInput& l, common::RunState&) { l.baseCost = 10.5; }, QString::fromUtf16(kBelowCost)},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so that a switch such as allowNegativeStock set by one case does
        // not reach the next.
        common::RunState st = s;
        SaleLineInput l = goodLine();
        c.change(l, st);
        ScriptedQuestions ask;
        // No to the first question ends the check with false, the same result a refusal gives;
        // only the text tells the two apart.
        ask.answers = {false};
        const bool passes = checkSaleLine(st, l, kAugust, ask);
        // value(0) yields an empty string when nothing was shown, which equals the empty text of
        // the passing cases.
        EXPECT_EQ(ask.shown.value(0), c.first) << c.name;
        EXPECT_EQ(passes, c.first.isEmpty()) << c.name;
    }
}

TEST(SaleLineCheck, YesGoesOnToTheNextQuestion)
{
    common::RunState s;
    s.allowNegativeStock = true;
    // Four rules are broken at once: 30 is over the stock of 20, the batch is unknown, the expiry
    // has passed and the cost of 11 is above the price of 10. The preset purchase price stays at
    // 6, so its message does not join the list.
    SaleLineInput l = goodLine();
    l.qty = 30;
    l.batchExists = false;
    l.expiry = QStringLiteral("2022-07");
    l.baseCost = 11;
    // No answers are scripted, yet the check runs to its end and returns true: an unscripted
    // question counts as Yes.
    ScriptedQuestions ask;
    EXPECT_TRUE(checkSaleLine(s, l, kAugust, ask));
    // The batch total is not asked again after the stock question.
    EXPECT_EQ(ask.shown, (QStringList{QString::fromUtf16(kStockBelowQuestion), QString::fromUtf16(kBatchUnknownQuestion),
                                      QString::fromUtf16(kExpiredQuestion), QString::fromUtf16(kBelowCost)}));
}

TEST(SaleLineCheck, BookedOnABatchLeavesOutTheLineChangedAndOtherBatches)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    // The rows share number, operator, goods and expiry and differ only in batch and quantity, so
    // the batch alone decides which of them are summed.
    const auto line = [&](const char* batch, double zsl) {
        dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_zsl,t_ph,t_yxq,t_mjph,t_scrq) "
                                  "values (?,?,'admin',?,?,'2024-05','M1','2022-01-01')"),
                   {kFirst, kSyringe, zsl, QString::fromUtf8(batch)});
        // Read straight after the insert, as the next insert replaces the value.
        return dm.ADOConn.lastInsertId();
    };
    const std::int64_t first = line("B1", 10);
    line("B1", 5);
    line("B2", 7);
    // The fields are positional and end with production date, then M1, the reverse of the last two
    // columns in the insert above. Swapping them would describe a batch no row has.
    const posting::Batch b1{QStringLiteral("B1"), QStringLiteral("2024-05"), QStringLiteral("2022-01-01"), QStringLiteral("M1")};
    const auto& lines = common::documents::kXS;
    // Id 0 belongs to no row, so both B1 lines count, 10 + 5 = 15, and the 7 on B2 stays out.
    EXPECT_EQ(bookedOnBatch(dm, lines, kFirst, QStringLiteral("admin"), kSyringe, b1, 0), 15);
    // Naming the line being changed takes its stored 10 out of the sum. Otherwise a changed line
    // would count twice, with its old and its new quantity.
    EXPECT_EQ(bookedOnBatch(dm, lines, kFirst, QStringLiteral("admin"), kSyringe, b1, first), 5);
}

TEST(OrderLineCheck, AnOrderChecksNoStockOnlyAsksAboutExpiryAndComparesPricesAtTwoDecimals)
{
    common::RunState s;
    // Four decimals here against two in priceCheckDecimals below: a comparison by the state's
    // setting would object to 1.231 against 1.234.
    s.amountDecimals = 4;
    s.forbidExpiredSale = true;
    struct Case {
        const char* name;
        void (*change)(SaleLineInput&);
        QString first;
    };
    // At two decimals 1.231 and 1.234 both become 1.23 and pass, while 1.236 becomes 1.24 and is
    // above the price. The cost is set to 0 there because the good line's 6 would raise the cost
    // message.
    const Case cases[] = {
        {"1,000 units of goods without stock", [](SaleLineInput& l) { l.qty = 1000; l.stock = 0; }, {}},
        {"expired, though forbidden for sales", [](SaleLineInput& l) { l.expiry = QStringLiteral("2022-07"); },
         QString::fromUtf16(kExpiredQuestion)},
        {"price 1.231 against a purchase price of 1.234",
         [](SaleLineInput& l) { l.price = 1.231; l.presetPurchasePrice = 1.234; l.baseCost = 0; }, {}},
        {"price 1.231 against a purchase price of 1.236",
         [](SaleLineInput& l) { l.price = 1.231; l.presetPurchasePrice = 1.236; l.baseCost = 0; },
         QString::fromUtf16(kBelowPurchasePrice)},
    };
    for (const Case& c : cases) {
        SaleLineInput l = goodLine();
        // These three settings turn the sale line into an order line. With expiredMayBeRefused
        // off, forbidExpiredSale leads to the question instead of the refusal.
        l.checksStock = false;
        l.expiredMayBeRefused = false;
        l.priceCheckDecimals = 2;
        c.change(l);
        ScriptedQuestions ask;
        ask.answers = {false};
        EXPECT_EQ(checkSaleLine(s, l, kAugust, ask), c.first.isEmpty()) << c.name;
        EXPECT_EQ(ask.shown.value(0), c.first) << c.name;
    }
}

TEST(OrderLineCheck, ATaxRateGivesTheTaxPriceUnroundedAndATotalAloneGivesThePrice)
{
    common::documents::LineFormOptions o;
    o.amountDecimals = 2;
    o.unroundedTaxPriceOnRate = true;
    common::documents::LineForm form(o);
    form.qtyChanged(100);
    form.priceChanged(10.01);
    form.taxRateChanged(13.5);
    // The tax price is 10.01 * 1.135 = 11.36135, and 100 times that is 1136.135. Rounding the tax
    // price to 11.36 first would give 1136.00.
    EXPECT_NEAR(form.total, 1136.135, 1e-9);
    common::documents::LineMoney written = form.written(false, 1, true);
    // Writing rounds the tax price to two decimals but does not work the total out again from it.
    EXPECT_DOUBLE_EQ(written.taxPrice, 11.36);
    EXPECT_NEAR(written.total, 1136.135, 1e-6);

    common::documents::LineForm byTotal(o);
    byTotal.qtyChanged(2);
    // With no price typed the total is divided by the quantity, 50 / 2 = 25. No rate was given
    // either, so the tax price equals the price and the tax amount is 0.
    byTotal.totalTyped(50);
    written = byTotal.written(false, 1, true);
    EXPECT_EQ((std::vector<double>{written.price, written.taxPrice, written.discount, written.taxRate, written.taxAmount}),
              (std::vector<double>{25, 25, 1, 0, 0}));
}
