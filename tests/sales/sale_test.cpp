/*
 * Exercises the sale rules below the window: batch expiry, turning a scanned barcode into a draft
 * line, and editing the cells of such a line. The scan tests put goods and stock into a test
 * database, set switches on a RunState and call scanSaleBarcode through Scanner, whose scripted
 * questions stand in for the user. Results are read both from the returned ScanOutcome and from
 * the rows in jxc_lsxssp, because a refused or declined scan must leave no row. Switches and
 * answers have to be set before the scan they are meant for.
 */
#include "common/documents/line_calc.h"
#include "common/documents/line_repository.h"
#include "common/documents/line_writer.h"
#include "sales/sale.h"
#include "sales/texts.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace sales;
using namespace sales_tests;
using common::documents::CellField;
using testing_support::TestDatabase;

namespace {

// Holds the data module and the run state by reference, so a switch changed on the state after
// construction applies to the next scan. The scripted questions belong to the Scanner and keep
// what was shown across its scans.
struct Scanner {
    db::TF_DataModule& dm;
    common::RunState& s;
    ScriptedQuestions ask;
    ScanOutcome scan(const QString& barcode, const QString& number = kFirst, bool noRepeat = false)
    {
        return scanSaleBarcode(dm, s, {number, kToday, barcode, s.curOperatorName, noRepeat, kWarehouse, kCustomer}, ask);
    }
};

// Counts the whole draft table, whatever the document number or operator, so a stray line under
// another number shows up too.
int lineCount(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral("select count(*) from jxc_lsxssp")).toInt();
}

}  // namespace

TEST(SaleExpiry, ExpiredFromTheMonthAfter)
{
    // The comparison is by month: on 10 June, 2023-05-31 has expired but 2023-06-01 has not,
    // although that day is past. An empty or 0000-00 expiry does not count as expired, nor does a
    // line with an empty or blank batch, however old its date.
    const QDate june(2023, 6, 10);
    struct Case {
        const char* batch;
        const char* expiry;
        bool expired;
    } const cases[] = {
        {"B1", "2023-05", true},     {"B1", "2023-05-31", true}, {"B1", "2023-06", false},
        {"B1", "2023-06-15", false}, {"B1", "2023-06-01", false}, {"B1", "0000-00", false},
        {"B1", "", false},           {"", "2020-01", false},     {" ", "2020-01", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::documents::batchExpired(QString::fromUtf8(c.batch), QString::fromUtf8(c.expiry), june),
                  c.expired)
            << c.batch << " " << c.expiry;
}

TEST(SaleScan, FindsOnlyGoodsTheWarehouseHolds)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    addStock(dm, kSyringe, 30, QStringLiteral("LATE"), QStringLiteral("2025-01"));
    // This batch has the earliest expiry but nothing left, so choosing by date alone would pick it
    // instead of EARLY.
    addStock(dm, kSyringe, 0, QStringLiteral("EMPTY"), QStringLiteral("2022-10"));
    addStock(dm, kSyringe, 5, QStringLiteral("EARLY"), QStringLiteral("2024-03"));
    common::RunState s = adminState(dm);
    Scanner sc{dm, s, {}};

    struct Case {
        const char* name;
        QString barcode;
        const char* line;   // ls_sl|ls_zsl|g_zhxs|dw_name|ls_dj|ls_lsj|g_tmbz|t_ph|ls_cbj|ls_cbj2
    } const cases[] = {
        {"own barcode, earliest batch with stock", kSyringeBarcode, "1|1|1|支|10|12||EARLY|6|6"},
        {"unit barcode: the box and its price", kBoxBarcode, "1|12|12|盒|110|130||EARLY|72|6"},
        {"extra barcode: the label", kGiftBarcode, "1|1|1|支|10|12| (促销装)|EARLY|6|6"},
    };
    for (const Case& c : cases) {
        const ScanOutcome out = sc.scan(c.barcode);
        ASSERT_TRUE(out.refusal.isEmpty()) << c.name << ": " << out.refusal.toStdString();
        ASSERT_NE(out.lineId, 0) << c.name;
        EXPECT_EQ(saleLine(dm, "ls_sl,ls_zsl,g_zhxs,dw_name,ls_dj,ls_lsj,g_tmbz,t_ph,ls_cbj,ls_cbj2", out.lineId),
                  QString::fromUtf8(c.line))
            << c.name;
    }
    // EARLY holds 5 and a box takes 12, yet no question may appear. The stock check therefore
    // cannot rest on the chosen batch alone; LATE adds another 30.
    EXPECT_TRUE(sc.ask.shown.isEmpty());

    // Goods without a stock row in the warehouse are not found, with or without negative stock.
    for (bool negative : {false, true}) {
        s.allowNegativeStock = negative;
        const ScanOutcome out = sc.scan(kMaskBarcode);
        EXPECT_EQ(out.refusal, QString::fromUtf16(kBarcodeNotInWarehouse));
        EXPECT_EQ(out.lineId, 0);
    }
}

TEST(SaleScan, StockBelowTheUnitAsksOrRefuses)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    addStock(dm, kSyringe, 5);
    common::RunState s = adminState(dm);
    Scanner sc{dm, s, {}};

    // A box of 12 from a stock of 5.
    EXPECT_EQ(sc.scan(kBoxBarcode).refusal, QString::fromUtf16(kStockBelowRefused));
    s.allowNegativeStock = true;
    // The answer is scripted before the scan, because the question is put and answered inside the
    // call.
    sc.ask.answers = {false};
    EXPECT_EQ(sc.scan(kBoxBarcode).lineId, 0);
    // The plain refusal above put no question, so this one is at index 0. If nothing was asked,
    // value(0) yields an empty string and the check fails without reading past the end.
    EXPECT_EQ(sc.ask.shown.value(0), QString::fromUtf16(kStockBelowQuestion));
    EXPECT_EQ(lineCount(dm), 0);
    sc.ask.answers = {true};
    EXPECT_NE(sc.scan(kBoxBarcode).lineId, 0);

    // Stock at 0: found only when negative stock is allowed.
    dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=0"));
    s.allowNegativeStock = false;
    EXPECT_EQ(sc.scan(kSyringeBarcode).refusal, QString::fromUtf16(kBarcodeNotInWarehouse));
    s.allowNegativeStock = true;
    EXPECT_NE(sc.scan(kSyringeBarcode).lineId, 0);
}

TEST(SaleScan, ExpiredBatchAsksOrRefusesAndWritesNothing)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    addStock(dm, kSyringe, 5, QStringLiteral("OLD"), QStringLiteral("2022-07"));
    common::RunState s = adminState(dm);
    Scanner sc{dm, s, {}};

    // Refusal comes with a text and no question. Declining the question further down leaves the
    // refusal empty as well, so a caller has to look at lineId to learn whether a line was
    // written.
    s.forbidExpiredSale = true;
    ScanOutcome out = sc.scan(kSyringeBarcode);
    EXPECT_EQ(out.refusal, QString::fromUtf16(kExpiredRefused));
    EXPECT_TRUE(out.clearBox);
    s.forbidExpiredSale = false;
    sc.ask.answers = {false};
    out = sc.scan(kSyringeBarcode);
    EXPECT_TRUE(out.refusal.isEmpty());
    EXPECT_TRUE(out.clearBox);
    // Comparing the whole list also proves that the refused scan before it asked nothing.
    EXPECT_EQ(sc.ask.shown, QStringList{QString::fromUtf16(kExpiredQuestion)});
    EXPECT_EQ(lineCount(dm), 0);
    sc.ask.answers = {true};
    EXPECT_NE(sc.scan(kSyringeBarcode).lineId, 0);
}

TEST(SaleScan, RepeatedBarcodeMergesOrRefusesOrAddsALine)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    addStock(dm, kSyringe, 50);
    common::RunState s = adminState(dm);
    // Set before the first scan so the line carries the tax: 2 at 10 make 20, 10 percent adds 2
    // for a total of 22, and the cost is 2 times 6.
    s.defaultTaxRate = 10;
    Scanner sc{dm, s, {}};

    s.mergeSameBarcode = true;
    const ScanOutcome first = sc.scan(kSyringeBarcode);
    const ScanOutcome second = sc.scan(kSyringeBarcode);
    EXPECT_EQ(first.lineId, second.lineId);
    EXPECT_EQ(saleLine(dm, "ls_sl,ls_zsl,ls_cksl,ls_je,ls_taxje,ls_zje,ls_zcb,ls_taxdj", first.lineId),
              QStringLiteral("2|2|2|20|2|22|12|11"));

    // The noRepeat argument wins over merging, which is still switched on here.
    EXPECT_EQ(sc.scan(kSyringeBarcode, kFirst, true).refusal, QString::fromUtf16(kAlreadyAdded));
    s.mergeSameBarcode = false;
    EXPECT_NE(sc.scan(kSyringeBarcode).lineId, first.lineId);
    // The merged line and the new one; the refused scan in between added nothing.
    EXPECT_EQ(lineCount(dm), 2);
}

TEST(SaleScan, TheSecondOperatorOnANumberMovesOnWithHisLines)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    addStock(dm, kSyringe, 50);
    common::RunState a = adminState(dm);
    // A second data module on the same test database, so that two operators can hold the same
    // document number at once.
    auto other = db.secondUser();
    common::RunState b = adminState(*other);
    b.curOperatorName = QStringLiteral("小王");

    Scanner sa{dm, a, {}};
    Scanner sb{*other, b, {}};
    ASSERT_EQ(sb.scan(kSyringeBarcode).number, kFirst);   // b writes first under the number
    const ScanOutcome moved = sa.scan(kSyringeBarcode);   // a arrives second
    EXPECT_EQ(moved.number, QStringLiteral("XS22082810002"));
    // a's later line and b's next line stay on their own numbers.
    EXPECT_EQ(sa.scan(kSyringeBarcode, moved.number).number, moved.number);
    EXPECT_EQ(sb.scan(kSyringeBarcode).number, kFirst);
    // Both of the first operator's lines must be under the new number, which shows that the line
    // from the clashing scan moved along with him.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and a_name='admin'"),
                             {moved.number}),
              QStringLiteral("2"));
}

TEST(SaleCells, EditsFollowTheSaleRules)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    addStock(dm, kSyringe, 50);
    common::RunState s = adminState(dm);
    s.minDiscount = 0.8;
    s.defaultTaxRate = 10;
    Scanner sc{dm, s, {}};
    const std::int64_t id = sc.scan(kBoxBarcode).lineId;   // price 110 a box of 12, cost 72
    // Edits one cell of the scanned line through the shared line code with the sale's kind and
    // rules. The result is true when a discount was under the floor and has been reset.
    const auto edit = [&](CellField f, const char* text) {
        return common::documents::editLineCell(dm, s, saleKind(), saleRules(), id, f, QString::fromUtf8(text));
    };

    struct Case {
        const char* name;
        CellField field;
        const char* typed;
        bool belowFloor;
        // The cases run in order on the same line, so each starts from what the one before left:
        // the discount of 0.9 works on the quantity 1 restored just above it. There 110 times 0.9
        // is 99, and 10 percent tax makes 108.9, while the cost stays at 72.
        const char* line;   // ls_sl|ls_zsl|ls_dzl|ls_tax|ls_je|ls_zje|ls_zcb
    } const cases[] = {
        {"quantity 2: base units and cost follow", CellField::Qty, "2", false, "2|24|1|10|220|242|144"},
        {"quantity 0 becomes 1", CellField::Qty, "0", false, "1|12|1|10|110|121|72"},
        {"negative quantity becomes 1", CellField::Qty, "-3", false, "1|12|1|10|110|121|72"},
        {"discount 0.9", CellField::Discount, "0.9", false, "1|12|0.9|10|99|108.9|72"},
        {"discount 0 becomes 1 silently", CellField::Discount, "0", false, "1|12|1|10|110|121|72"},
        {"discount under the floor becomes 1", CellField::Discount, "0.5", true, "1|12|1|10|110|121|72"},
        {"a tax rate keeps the amount before tax", CellField::TaxRate, "13", false, "1|12|1|13|110|124.3|72"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit(c.field, c.typed), c.belowFloor) << c.name;
        EXPECT_EQ(saleLine(dm, "ls_sl,ls_zsl,ls_dzl,ls_tax,ls_je,ls_zje,ls_zcb", id), QString::fromUtf8(c.line)) << c.name;
    }
    const QString before = saleLine(dm, "ls_sl,ls_dzl,ls_zje", id);
    // Text that is not a number throws, and the line must read the same before and after.
    EXPECT_THROW(edit(CellField::Qty, "abc"), std::invalid_argument);
    EXPECT_EQ(saleLine(dm, "ls_sl,ls_dzl,ls_zje", id), before);

    EXPECT_EQ(saleRules().belowMinDiscountText(s),
              QStringLiteral("商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！\r\n\r\n已恢复到无折扣状态！"));
    // The switch governs both the price and the price with tax, since either one would change what
    // the customer pays; the quantity stays editable in both passes.
    for (bool allowed : {false, true}) {
        s.allowEditSalePrice = allowed;
        EXPECT_EQ(saleRules().cellEditable(s, CellField::Price), allowed);
        EXPECT_EQ(saleRules().cellEditable(s, CellField::TaxPrice), allowed);
        EXPECT_TRUE(saleRules().cellEditable(s, CellField::Qty));
    }
}
