// The workbook imports of purchase receipt and order lines: the mark and note each sheet row
// ends with (the checks of receipts and orders in their order), the lines written, a number
// another operator holds, the sheet read by position and the shipped templates.

#include "purchasing/purchase_import.h"
#include "tests/purchasing/fixture.h"
#include "tests/support/import_checks.h"
#include "tests/support/sheet_cells.h"
#include "tests/support/test_workbooks.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using common::documents::DocContext;
using common::documents::ImportRow;
using testing_support::rowsOf;
using testing_support::TestDatabase;

namespace {

// The names the two goods are stored under, as the rows using them end with mark 0. Any other text
// in the name column, even an empty one, earns the warning mark 1 instead.
const QString kSyringeName = QStringLiteral("一次性使用无菌注射器");
const QString kMaskName = QStringLiteral("医用外科口罩");

// Goods receipt is off, so a line counts as received in full when it is written; a test that wants
// the other way sets the flag itself. Rounding of totals is off as well, so that only the test
// about rounding depends on it.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    // Refers into t, so t has to stay declared above it: members are built in the order of their
    // declaration.
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    Fixture()
    {
        addGoods(dm);
        state = adminState(dm);
        state.goodsReceiptEnabled = false;
        state.roundTotals = false;
    }
    // The operator's scratch rows, "mark/note" each, in sheet order.
    QStringList staged()
    {
        // In these scratch rows ghs_sn holds the mark and ts_note the note. rowsOf joins fields
        // with '/' and rows with '|', so the split gives one entry for each row. The order by id
        // keeps the entries in step with the sheet rows, which the comparison by index relies on.
        return rowsOf(dm, QStringLiteral("select ghs_sn, ts_note from jxc_tempspxf2 where a_name=? order by id"),
                      {state.curOperatorName})
            .split(u'|');
    }
    // The document the staged lines are to go into. The number is only the one asked for: the
    // import may answer with another when somebody else has lines under it, so tests read the
    // number from the result.
    DocContext entry(const QString& number)
    {
        DocContext c;
        c.number = number;
        c.date = QStringLiteral("2022-08-28");
        c.warehouseCode = QStringLiteral("100001");
        c.operatorName = state.curOperatorName;
        return c;
    }
};

struct RowCase {
    const char* what;
    // Filled by position: code, name, price, quantity, production date, then the remark. This is
    // not the column order of the sheets, where the date of a receipt stands before the price.
    ImportRow row;
    QString verdict;   // "mark/note"
};

// Builds the text a scratch row is compared with: mark 2 with the note for an empty quantity
// becomes "2/" followed by that note. Mark 0 may go, 1 goes with a warning, 2 fails.
QString verdict(int mark, const char16_t* note)
{
    return QString::number(mark) + u'/' + QString::fromUtf16(note);
}

// Stages all cases as one sheet and compares every row's ending with its case. The cases share one
// staging run, so a row that influenced its neighbours would show up here too.
void expectVerdicts(Fixture& f, const common::documents::LineImportShape& shape, const std::vector<RowCase>& cases)
{
    std::vector<ImportRow> rows;
    int failing = 0;
    for (const RowCase& c : cases) {
        rows.push_back(c.row);
        // Adds 1 for a verdict with mark 2 and 0 otherwise. Warnings are left out on purpose,
        // since a row with mark 1 is still imported and must not be counted as failed.
        failing += c.verdict.startsWith(u'2');
    }
    const auto staged = stageImportRows(f.dm, f.state, shape, {}, rows);
    EXPECT_EQ(staged.total, int(cases.size()));
    EXPECT_EQ(staged.failed, failing);
    const QStringList got = f.staged();
    // Must stop here on a mismatch, because the loop below indexes both lists with the same i. It
    // leaves only this helper; the calling test goes on with its own checks.
    ASSERT_EQ(got.size(), qsizetype(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(got[qsizetype(i)], cases[i].verdict) << cases[i].what;
}

}  // namespace

// Each check that fails overwrites the mark and note of the one before, so a row reports its last
// problem. Unknown goods without a quantity end with the quantity note, and quantity 0 without a
// date ends with the date note. A warning is replaced in the same way, but a check that passes
// leaves an earlier mark alone.
TEST(PurchaseImport, ReceiptRowsEndWithTheirLastFailingCheck)
{
    using namespace common::documents;
    Fixture f;
    const QString day = QStringLiteral("2022-08-01");
    expectVerdicts(
        f, receiptLineImport(),
        {
            {"a row that may go", {kSyringe, kSyringeName, QStringLiteral("2.5"), QStringLiteral("10"), day}, verdict(0, kRowImportable)},
            {"another name goes with a warning", {kSyringe, QStringLiteral("注射器"), QStringLiteral("2.5"), QStringLiteral("10"), day},
             verdict(1, kRowNameDiffers)},
            {"the warning gives way to a later failure", {kSyringe, QStringLiteral("注射器"), QStringLiteral("2.5"), {}, day},
             verdict(2, kRowQtyEmpty)},
            {"no such goods", {QStringLiteral("X1"), QStringLiteral("无"), QStringLiteral("1"), QStringLiteral("1"), day},
             verdict(2, kRowNoGoods)},
            {"no such goods and no quantity", {QStringLiteral("X1"), QStringLiteral("无"), QStringLiteral("1"), {}, day},
             verdict(2, kRowQtyEmpty)},
            {"quantity 0", {kMask, kMaskName, QStringLiteral("1"), QStringLiteral("0"), day}, verdict(2, kRowQtyNotPositive)},
            {"quantity below 0", {kMask, kMaskName, QStringLiteral("1"), QStringLiteral("-2"), day}, verdict(2, kRowQtyNotPositive)},
            {"a quantity that is no number", {kMask, kMaskName, QStringLiteral("1"), QStringLiteral("十"), day},
             verdict(2, kRowQtyNotNumber)},
            {"a price that is no number", {kMask, kMaskName, QStringLiteral("一元"), QStringLiteral("1"), day},
             verdict(2, kRowPriceNotNumber)},
            {"an empty price", {kMask, kMaskName, {}, QStringLiteral("1"), day}, verdict(0, kRowImportable)},
            {"no production date", {kMask, kMaskName, QStringLiteral("1"), QStringLiteral("1"), {}}, verdict(2, kRowDateEmpty)},
            {"the date after the quantity", {kMask, kMaskName, QStringLiteral("1"), QStringLiteral("0"), {}},
             verdict(2, kRowDateEmpty)},
            {"a date with slashes", {kMask, kMaskName, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2022/08/01")},
             verdict(0, kRowImportable)},
            {"no such day", {kMask, kMaskName, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2022-02-30")},
             verdict(2, kRowDateInvalid)},
            {"no date at all", {kMask, kMaskName, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("下月")},
             verdict(2, kRowDateInvalid)},
        });
    // Offset 12 is the thirteenth case above, "a date with slashes". Cases added before it shift
    // the offset here, and the same holds for offset 9 below.
    EXPECT_EQ(f.dm.getSqlValue(QStringLiteral("select t_scrq from jxc_tempspxf2 order by id limit 1 offset 12")),
              QStringLiteral("2022-08-01"))
        << "slashes are staged as hyphens";
    // The tenth case has quantity 1 and no price. The empty price is staged as 0, giving the total
    // 1 * 0 = 0, where a price that is text but no number fails the row.
    EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select ts_dj, ts_zje from jxc_tempspxf2 order by id limit 1 offset 9")),
              QStringLiteral("0/0"))
        << "an empty price is 0";
}

// Runs the order shape over rows without a production date, which the receipt shape would fail
// with mark 2. The other checks keep their sequence: unknown goods with quantity 0 end with the
// quantity note. An empty name counts as a differing one and only warns.
TEST(PurchaseImport, OrderRowsAreNotAskedForADate)
{
    using namespace common::documents;
    Fixture f;
    expectVerdicts(
        f, orderLineImport(),
        {
            {"no date needed", {kSyringe, kSyringeName, QStringLiteral("2.5"), QStringLiteral("10")}, verdict(0, kRowImportable)},
            {"another name", {kSyringe, {}, QStringLiteral("2.5"), QStringLiteral("10")}, verdict(1, kRowNameDiffers)},
            {"no such goods", {QStringLiteral("X1"), QStringLiteral("无"), QStringLiteral("1"), QStringLiteral("1")},
             verdict(2, kRowNoGoods)},
            {"no such goods and quantity 0", {QStringLiteral("X1"), QStringLiteral("无"), QStringLiteral("1"), QStringLiteral("0")},
             verdict(2, kRowQtyNotPositive)},
            {"a price that is no number", {kMask, kMaskName, QStringLiteral("x"), QStringLiteral("1")},
             verdict(2, kRowPriceNotNumber)},
        });
}

TEST(PurchaseImport, ReceiptLinesAsTheyAreStored)
{
    // The two passes differ in jh_rksl alone. Without acceptance it equals the quantity at once;
    // with acceptance it starts at 0, to be filled when the goods are accepted.
    for (const bool acceptance : {false, true}) {
        SCOPED_TRACE(acceptance ? "received by an acceptance" : "received at approval");
        // A new database for each pass, so the lines of the first pass can't be counted in the
        // second.
        Fixture f;
        f.state.goodsReceiptEnabled = acceptance;
        // With two decimals the syringe total 3 * 0.333 = 0.999 is stored as 1. The unit price is
        // not rounded and stays 0.333.
        f.state.roundTotals = true;
        f.state.totalDecimals = 2;
        const QString day = QStringLiteral("2022-08-01");
        // One row of each mark: the syringe may go, X1 fails as unknown goods, and the mask goes
        // with a warning for its name. That leaves two lines to write, the mask at price 0.
        stageImportRows(f.dm, f.state, receiptLineImport(), {},
                        {{kSyringe, kSyringeName, QStringLiteral("0.333"), QStringLiteral("3"), QStringLiteral("2022/07/01")},
                         {QStringLiteral("X1"), QStringLiteral("无"), QStringLiteral("1"), QStringLiteral("1"), day},
                         {kMask, QStringLiteral("口罩"), {}, QStringLiteral("5"), day}});
        const auto out = importStagedLines(f.dm, f.state, receiptLineImport(), f.entry(QStringLiteral("CJ22082810001")));
        EXPECT_EQ(out.number, QStringLiteral("CJ22082810001"));
        EXPECT_EQ(out.lines, 2);
        // The received quantity expected for the syringe line; the mask line has its own, 0 or 5,
        // among the arguments below.
        const QString moved = acceptance ? QStringLiteral("0") : QStringLiteral("3");
        // All six arguments go into a single arg call, which fills the places in one pass. %2 and
        // %5 are the received quantities, %3 and %6 the barcodes. The slashed date of the first
        // row is expected with hyphens.
        EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, jh_tax, jh_taxje, jh_taxdj, "
                                              "jh_dzl, jh_zsl, jh_rksl, dw_name, g_sptm, t_scrq, a_name from jxc_jhsp order by id")),
                  QStringLiteral("CJ22082810001/%1/0.333/3/1/1/0/0/0.333/1/3/%2/支/%3/2022-07-01/admin|"
                                 "CJ22082810001/%4/0/5/0/0/0/0/0/1/5/%5/只/%6/2022-08-01/admin")
                      .arg(kSyringe, moved, kSyringeBarcode, kMask, acceptance ? QStringLiteral("0") : QStringLiteral("5"),
                           kMaskBarcode));
        // The failed row X1 has to go too, although it was never written as a line; left behind it
        // would turn up in the operator's next import.
        EXPECT_EQ(f.dm.getSqlValue(QStringLiteral("select count(*) from jxc_tempspxf2")), QStringLiteral("0"))
            << "the scratch rows go with the import";
    }
}

TEST(PurchaseImport, OrderLinesCarryTheirRemark)
{
    Fixture f;
    // The date is left empty, which an order line allows, so that the remark can be given as the
    // sixth value. The total is 0.8 * 100 = 80.
    stageImportRows(f.dm, f.state, orderLineImport(), {},
                    {{kMask, kMaskName, QStringLiteral("0.8"), QStringLiteral("100"), {}, QStringLiteral("加急")}});
    const auto out = importStagedLines(f.dm, f.state, orderLineImport(), f.entry(QStringLiteral("CD22082810001")));
    EXPECT_EQ(out.lines, 1);
    // The coalesce lets the batch be stored either as null or as empty text; both read as nothing
    // after the last '/'.
    EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select gl_djh, jh_dj, jh_sl, jh_zje, jh_dzl, jh_zsl, jh_bz, coalesce(t_ph,'') "
                                          "from jxc_cgsp")),
              QStringLiteral("CD22082810001/0.8/100/80/1/100/加急/"));
}

TEST(PurchaseImport, ANumberAnotherOperatorHoldsMovesOnWithTheOperatorsLines)
{
    Fixture f;
    const QString held = QStringLiteral("CJ22082810001");
    // Puts a line of the other operator and one of admin under the same number. The first makes
    // the number unusable for the import, the second shows what becomes of lines entered before
    // it.
    for (const char* who : {"other", "admin"})
        f.dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn, g_sn, jh_sl, a_name) values (?, ?, 1, ?)"),
                     {held, kSyringe, QString::fromLatin1(who)});
    stageImportRows(f.dm, f.state, receiptLineImport(), {},
                    {{kMask, kMaskName, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2022-08-01")}});
    const auto out = importStagedLines(f.dm, f.state, receiptLineImport(), f.entry(held));
    // The number goes up by one, from ...0001 to ...0002. Callers have to carry on with this
    // number, not with the one they passed in.
    EXPECT_EQ(out.number, QStringLiteral("CJ22082810002"));
    // The other operator's line keeps the held number. Admin's earlier line is renumbered along
    // with the imported one, so that his document stays in one piece.
    EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select j_sn, g_sn, a_name from jxc_jhsp order by id")),
              QStringLiteral("%1/%2/other|%3/%2/admin|%3/%4/admin").arg(held, kSyringe, out.number, kMask));
}

TEST(PurchaseImport, TheSheetIsReadByPosition)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("进货.xlsx"));
    // The first row holds captions and is not read as goods. The next has blanks around the code
    // and a real date cell, the empty one stands for a gap in the sheet, and the last has a date
    // typed as text and no price or quantity.
    testing_support::writeBook(path, {{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                       QStringLiteral("产品规格"), QStringLiteral("生产日期"), QStringLiteral("单价"),
                                       QStringLiteral("数量")},
                                      {QStringLiteral(" 10000001 "), QStringLiteral("注射器"), QStringLiteral("支"),
                                       QStringLiteral("5ml"), QDate(2022, 7, 1), 2.5, 10},
                                      {},
                                      {QStringLiteral("10000002"), {}, {}, {}, QStringLiteral("2022/7/1")}});
    const auto rows = common::documents::readImportRows(path, receiptLineImport().positions);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2U) << "an empty row is none";
    const ImportRow& a = rows->front();
    // The blanks around the code are gone, and the date cell and numbers have become plain text.
    // Unit and specification have no place in the comparison, as the positions pick only the
    // columns the import uses.
    EXPECT_EQ(QStringList({a.code, a.name, a.productionDate, a.price, a.qty}).join(u'/'),
              QStringLiteral("10000001/注射器/2022-07-01/2.5/10"));
    const ImportRow& b = rows->back();
    // Missing cells come back empty and the typed date is returned unchanged. Reading judges
    // nothing: the checks and the change from slashes to hyphens belong to the staging step.
    EXPECT_EQ(QStringList({b.code, b.name, b.productionDate, b.price, b.qty}).join(u'/'),
              QStringLiteral("10000002//2022/7/1//"));
    // A workbook that can't be opened gives no result at all, which differs from a readable one
    // without rows.
    EXPECT_FALSE(common::documents::readImportRows(dir.filePath(QStringLiteral("无.xlsx")), receiptLineImport().positions));
}

TEST(PurchaseImport, TheShippedTemplatesHoldTheColumnsTheImportsRead)
{
    QTemporaryDir dir;
    struct Case {
        void (*write)(const QString&);
        const common::documents::LineImportShape& shape;
        QStringList captions;
        QStringList colours;
    };
    const QString red = QStringLiteral("FF0000");
    // Red captions mark the columns a row can't do without or is warned about: code, name,
    // quantity, and for receipts the date. The price is not red, in line with an empty price being
    // imported as 0.
    const Case cases[] = {
        {writeReceiptImportTemplate, receiptLineImport(),
         {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("产品规格"),
          QStringLiteral("生产日期"), QStringLiteral("单价"), QStringLiteral("数量")},
         {red, red, {}, {}, red, {}, red}},
        {writeOrderImportTemplate, orderLineImport(),
         {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("数量"),
          QStringLiteral("备注")},
         {red, red, {}, red, {}}},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("模板.xlsx"));
        c.write(path);
        const testing_support::SheetCells cells = testing_support::readSheetCells(path);
        // The cells are read by separate means that may not be installed. The skip ends the whole
        // test, so the second template is then not looked at either.
        if (!cells.missing.isEmpty())
            GTEST_SKIP() << cells.missing.toStdString();
        ASSERT_TRUE(cells.error.isEmpty()) << cells.error.toStdString();
        ASSERT_EQ(cells.rows.size(), 1);
        QStringList expected;
        for (const QString& caption : c.captions)
            expected << QStringLiteral("text:") + caption;
        EXPECT_EQ(cells.rows.front(), expected);
        EXPECT_EQ(cells.captionColours, c.colours);
        // Reads the template back with the positions of its own import. The caption row alone must
        // give a valid but empty result, so a template sent in unfilled brings no lines.
        const auto rows = common::documents::readImportRows(path, c.shape.positions);
        ASSERT_TRUE(rows);
        EXPECT_TRUE(rows->empty());
    }
}
