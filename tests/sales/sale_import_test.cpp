// The workbook imports of sales and sales order lines: the mark and note of each sheet row in
// each kind's order of checks, a line as it is stored with the cost at the document's date
// (an order's with its discount and remark), the shipped templates, and "销售单数据导入" and
// "销售订单数据导入" through their windows (menu, F2, P, N, F5).

#include "sales/sale_import.h"
#include "sales/windows/order_window.h"
#include "sales/windows/sale_window.h"
#include "tests/sales/fixture.h"
#include "tests/support/import_checks.h"
#include "tests/support/modal_steps.h"
#include "tests/support/sheet_cells.h"
#include "tests/support/test_workbooks.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_import_wizard.h"
#include "ui/messages.h"

#include <QAction>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

using namespace sales;
using namespace sales_tests;
using common::documents::ImportRow;
using testing_support::rowsOf;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// Gives a test its database, settings, scripted messages and a directory for workbooks, which
// QTemporaryDir deletes together with the fixture. Only the syringe gets a stock row; the mask is
// goods without one, which a sale's import accepts and an order's does not.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;
    QTemporaryDir dir;

    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        // The syringe cost 5 before the sale's day and 7 after it; its stock row says 6.
        for (const auto& [day, cost] : {std::pair{"2022-08-01", 5.0}, std::pair{"2022-08-30", 7.0}})
            dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_pjjj) "
                                      "values ('cj','CJ1',?,?,?,1,?)"),
                       {QString::fromLatin1(day), kSyringe, kWarehouse, cost});
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        state = adminState(dm);
        state.formFontSize = 9;
    }

    // Reads the operator's staged rows in sheet order as mark/note texts. The staging table holds
    // the mark in ghs_sn: 0 is importable, 1 importable with a warning, 2 failed. The rows come
    // joined by |, so a note containing that sign would be split in two.
    QStringList staged()
    {
        return rowsOf(dm, QStringLiteral("select ghs_sn, ts_note from jxc_tempspxf2 where a_name=? order by id"),
                      {state.curOperatorName})
            .split(u'|');
    }
};

// Writes a workbook in the layout of the sale's template and returns its path. The rows are taken
// by value because the heading row is put in front of them. Each row has to follow the heading
// order, with the price sixth, the discount seventh and the quantity eighth.
QString book(Fixture& f, const char* name, std::vector<testing_support::BookRow> rows)
{
    rows.insert(rows.begin(), {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                               QStringLiteral("规格型号"), QStringLiteral("生产厂商"), QStringLiteral("单价"),
                               QStringLiteral("折扣"), QStringLiteral("数量")});
    const QString path = f.dir.filePath(QString::fromUtf8(name));
    testing_support::writeBook(path, rows);
    return path;
}

// The order's layout has no unit, specification or maker and ends with a remark, so a row laid out
// for book would put its values under the wrong headings here.
QString orderBook(Fixture& f, const char* name, std::vector<testing_support::BookRow> rows)
{
    rows.insert(rows.begin(), {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"),
                               QStringLiteral("折扣"), QStringLiteral("数量"), QStringLiteral("备注")});
    const QString path = f.dir.filePath(QString::fromUtf8(name));
    testing_support::writeBook(path, rows);
    return path;
}

// Describes the document that staged rows are imported into. Its number goes into each line and
// its date picks the cost; the operator name is the one under which the rows were staged.
common::documents::DocContext entry(Fixture& f, const QString& number)
{
    common::documents::DocContext doc;
    doc.number = number;
    doc.date = kToday;
    doc.warehouseCode = kWarehouse;
    doc.operatorName = f.state.curOperatorName;
    return doc;
}

const QString kOrder = QStringLiteral("XD22082810001");

// Pairs a sheet row with the mark and note it should end with. The row's values are given in the
// order goods number, name, price, quantity, a field left empty here, remark and discount. They
// are texts, so that a case can pass something that is no number.
struct RowCase {
    const char* what;
    common::documents::ImportRow row;
    int mark;
    const char16_t* note;
};
// The cases' rows staged under the shape: each with its case's mark and note, the failed
// count that of the rows marked 2.
void expectMarks(Fixture& f, const common::documents::LineImportShape& shape, std::span<const RowCase> cases)
{
    std::vector<common::documents::ImportRow> rows;
    for (const RowCase& c : cases)
        rows.push_back(c.row);
    const auto staged = stageImportRows(f.dm, f.state, shape, kWarehouse, rows);
    EXPECT_EQ(staged.total, int(cases.size()));
    // A row marked 1 is still imported, so it does not count as failed.
    EXPECT_EQ(staged.failed, std::count_if(cases.begin(), cases.end(), [](const RowCase& c) { return c.mark == 2; }));
    const QStringList got = f.staged();
    ASSERT_EQ(got.size(), qsizetype(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(got[qsizetype(i)], QString::number(cases[i].mark) + u'/' + QString::fromUtf16(cases[i].note)) << cases[i].what;
}

}  // namespace

// A later failing check overwrites the note of an earlier one; the order is name, goods, quantity,
// price. A price of -1 with quantity 0 ends with the price's note, and unknown goods without a
// quantity end with the quantity's. For a sale an empty price passes, and so does the mask, though
// it has no stock row.
TEST(SaleImport, RowsEndWithTheirLastFailingCheck)
{
    using namespace common::documents;
    Fixture f;
    const QString name = QStringLiteral("注射器");
    const RowCase cases[] = {
        {"a row that may go", {kSyringe, name, QStringLiteral("9.5"), QStringLiteral("4")}, 0, kRowImportable},
        {"another name goes with a warning", {kSyringe, QStringLiteral("针筒"), QStringLiteral("9.5"), QStringLiteral("4")}, 1,
         kRowNameDiffers},
        {"no such goods, whatever the name", {QStringLiteral("X9"), name, QStringLiteral("9.5"), QStringLiteral("4")}, 2, kRowNoGoods},
        {"no such goods and no quantity", {QStringLiteral("X9"), QStringLiteral("无"), QStringLiteral("9.5"), {}}, 2, kRowQtyEmpty},
        {"quantity 0", {kSyringe, name, QStringLiteral("9.5"), QStringLiteral("0")}, 2, kRowQtyNotPositive},
        {"a quantity that is no number", {kSyringe, name, QStringLiteral("9.5"), QStringLiteral("四")}, 2, kRowQtyNotNumber},
        {"a price below 0", {kSyringe, name, QStringLiteral("-1"), QStringLiteral("4")}, 2, kRowPriceNegative},
        {"the price after the quantity", {kSyringe, name, QStringLiteral("-1"), QStringLiteral("0")}, 2, kRowPriceNegative},
        {"a price that is no number", {kSyringe, QStringLiteral("针筒"), QStringLiteral("九元"), QStringLiteral("4")}, 2,
         kRowPriceNotNumber},
        {"an empty price", {kMask, QStringLiteral("口罩"), {}, QStringLiteral("10")}, 0, kRowImportable},
    };
    expectMarks(f, saleLineImport(), cases);
}

TEST(SaleImport, ALineInTheBaseUnitCostedAtTheSalesDate)
{
    Fixture f;
    stageImportRows(f.dm, f.state, saleLineImport(), kWarehouse,
                    {{kSyringe, QStringLiteral("注射器"), QStringLiteral("9.5"), QStringLiteral("4")}});
    const auto out = importStagedLines(f.dm, f.state, saleLineImport(), entry(f, kFirst));
    EXPECT_EQ(out.lines, 1);
    // 4 at 9.5 make 38 in all three totals, as there is no discount or tax. The cost is 5, from
    // the posting of 2022-08-01: the one of 2022-08-30 lies after the document's date, and the
    // stock row's 6 is not used. The total cost is therefore 4 x 5 = 20.
    EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_je, ls_zje, ls_zhje, ls_tax, ls_taxdj, "
                                          "ls_taxje, ls_zsl, g_zhxs, dw_name, g_sptm, ls_lsj, ls_cbj, ls_cbj2, ls_zcb, ls_cksl, "
                                          "t_zp, g_tmbz, a_name from jxc_lsxssp")),
              QStringLiteral("%1/%2/9.5/4/1/38/38/38/0/9.5/0/4/1/支/%3/12/5/5/20/4///admin").arg(kFirst, kSyringe, kSyringeBarcode));
}

// The template is read back twice: cell by cell for the headings and their type, then by the
// import's own reader with the sale's column positions. The second reading has to succeed and yet
// give no rows, which shows that the heading is not taken for data.
TEST(SaleImport, TheShippedTemplateHoldsTheColumnsTheImportReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("商品销售单模板.xlsx"));
    writeSaleImportTemplate(path);
    const testing_support::SheetCells cells = testing_support::readSheetCells(path);
    if (!cells.missing.isEmpty())
        GTEST_SKIP() << cells.missing.toStdString();
    ASSERT_EQ(cells.rows.size(), 1);
    EXPECT_EQ(cells.rows.front().join(u','), QStringLiteral("text:商品编号,text:商品名称,text:单位,text:规格型号,text:生产厂商,"
                                                            "text:单价,text:折扣,text:数量"));
    const auto rows = common::documents::readImportRows(path, saleLineImport().positions);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
}

// An order is stricter than a sale. An empty price or a price of 0 fails, and goods without a
// stock row in the warehouse count as unknown even though they exist. Text that is no number gets
// notes of the order's own. The last failing check decides here too: quantity 0 with price 0 ends
// with the price's note.
TEST(SalesOrderImport, RowsEndWithTheirLastFailingCheck)
{
    using namespace common::documents;
    Fixture f;
    const QString name = QStringLiteral("注射器");
    const QString ten = QStringLiteral("10");
    const QString three = QStringLiteral("3");
    const RowCase cases[] = {
        {"a row that may go", {kSyringe, name, ten, three}, 0, kRowImportable},
        {"another name goes with a warning", {kSyringe, QStringLiteral("针筒"), ten, three}, 1, kRowNameDiffers},
        {"no such goods, whatever the name", {QStringLiteral("X9"), name, ten, three}, 2, kRowNoGoods},
        {"goods without a stock row in the warehouse", {kMask, QStringLiteral("无此名"), ten, three}, 2, kRowNoGoods},
        {"no such goods and no quantity", {QStringLiteral("X9"), name, ten, {}}, 2, kRowQtyEmpty},
        {"quantity 0", {kSyringe, name, ten, QStringLiteral("0")}, 2, kRowQtyNotPositive},
        {"a quantity that is no number", {kSyringe, name, ten, QStringLiteral("三")}, 2, kOrderRowQtyNotNumber},
        {"an empty price", {kSyringe, name, {}, three}, 2, kRowPriceEmpty},
        {"price 0 after quantity 0", {kSyringe, name, QStringLiteral("0"), QStringLiteral("0")}, 2, kRowPriceNotPositive},
        {"a price below 0 under another name", {kSyringe, QStringLiteral("针筒"), QStringLiteral("-2"), three}, 2,
         kRowPriceNotPositive},
        {"a price that is no number", {kSyringe, name, QStringLiteral("十元"), three}, 2, kOrderRowPriceNotNumber},
    };
    expectMarks(f, salesOrderLineImport(), cases);
}

// The first four lines differ only in discount and remark. 0.9 gives 10 x 3 x 0.9 = 27 with the
// price left at 10; a missing discount, 0 and a text that is no number each become 1, so those
// lines total 30. The fifth shows the rounding, which touches the totals but leaves the quantity
// at 0.33.
TEST(SalesOrderImport, LinesTakeTheirDiscountRemarkAndCostAtTheOrdersDate)
{
    Fixture f;
    // Nothing is issued from an order, whether goods issues are kept or not.
    f.state.goodsIssueEnabled = true;
    f.state.roundTotals = true;
    f.state.totalDecimals = 1;
    const QString name = QStringLiteral("注射器");
    stageImportRows(f.dm, f.state, salesOrderLineImport(), kWarehouse,
                    {{kSyringe, name, QStringLiteral("10"), QStringLiteral("3"), {}, QStringLiteral("月底前送到"),
                      QStringLiteral("0.9")},
                     {kSyringe, name, QStringLiteral("10"), QStringLiteral("3")},
                     {kSyringe, name, QStringLiteral("10"), QStringLiteral("3"), {}, {}, QStringLiteral("0")},
                     {kSyringe, name, QStringLiteral("10"), QStringLiteral("3"), {}, {}, QStringLiteral("九折")},
                     {kSyringe, name, QStringLiteral("3.33"), QStringLiteral("0.33"), {}, {}, QStringLiteral("0.95")}});
    // Totals and cost totals rounded as the settings say: 3.33 x 0.33 x 0.95 is 1.0, 0.33 x 5 is 1.7.
    const auto out = importStagedLines(f.dm, f.state, salesOrderLineImport(), entry(f, kOrder));
    EXPECT_EQ(out.lines, 5);
    EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select gl_djh, ls_dj, ls_sl, ls_dzl, ls_je, ls_zje, ls_zhje, ls_tax, ls_taxdj, "
                                          "ls_taxje, ls_zsl, ls_cksl, g_zhxs, dw_name, g_sptm, ls_lsj, ls_cbj, ls_zcb, t_zp, "
                                          "ls_bz, t_ph from jxc_xssp order by id")),
              QStringLiteral("%1/10/3/0.9/27/27/27/0/10/0/3/3/1/支/%2/12/5/15//月底前送到/|"
                             "%1/10/3/1/30/30/30/0/10/0/3/3/1/支/%2/12/5/15///|"
                             "%1/10/3/1/30/30/30/0/10/0/3/3/1/支/%2/12/5/15///|"
                             "%1/10/3/1/30/30/30/0/10/0/3/3/1/支/%2/12/5/15///|"
                             "%1/3.33/0.33/0.95/1/1/1/0/3.33/0/0.33/0.33/1/支/%2/12/5/1.7///")
                  .arg(kOrder, kSyringeBarcode));
}

TEST(SalesOrderImport, TheShippedTemplateHoldsTheColumnsTheImportReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("销售订单模板.xlsx"));
    writeSalesOrderImportTemplate(path);
    const testing_support::SheetCells cells = testing_support::readSheetCells(path);
    if (!cells.missing.isEmpty())
        GTEST_SKIP() << cells.missing.toStdString();
    ASSERT_EQ(cells.rows.size(), 1);
    EXPECT_EQ(cells.rows.front().join(u','),
              QStringLiteral("text:商品编号,text:商品名称,text:单价,text:折扣,text:数量,text:备注"));
}

// Runs the wizard by its keys from the menu to the finished entry lines. F2 reads the scripted
// workbook, N goes on to the list of staged rows, P goes back and drops what was read, and F5
// imports. Rows marked 0 or 1 become lines of the sale, and rows marked 2 are only counted as
// failed.
TEST(SaleImportWindow, LinesFromTheMenuWithTheirTotals)
{
    Fixture f;
    const QString oneBad = book(f, "一行.xlsx", {{QStringLiteral("X9"), QStringLiteral("无此商品"), {}, {}, {}, 1, 1, 1}});
    // One row for each mark: the syringe is in order, the mask is named differently from its goods
    // record, and X9 has no quantity, whose note replaces the one about unknown goods.
    const QString three = book(f, "三行.xlsx",
                               {{kSyringe, QStringLiteral("注射器"), QStringLiteral("支"), {}, {}, 9.5, 1, 4},
                                {kMask, QStringLiteral("医用口罩"), {}, {}, {}, {}, {}, 10},
                                {QStringLiteral("X9"), QStringLiteral("无此商品"), {}, {}, {}, 1, 1, {}}});
    TF_Spxs w(f.dm, f.state);
    w.show();
    auto* menuButton = w.findChild<QPushButton*>(QStringLiteral("btnImportExport"));
    ASSERT_TRUE(menuButton && menuButton->isVisible());

    bool ran = false;
    // Registered before the menu entry is chosen, because the modal wizard holds control until it
    // closes and these steps have to run inside it. The flag shows afterwards that they did.
    testing_support::whenModal<ui::LineImportWizard>([&](ui::LineImportWizard& d) {
        ran = true;
        EXPECT_EQ(d.objectName(), QStringLiteral("TF_Spxs_Import"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("销售单数据导入"));
        f.messages.files = {oneBad};
        QTest::keyClick(&d, Qt::Key_F2);
        QTest::keyClick(&d, Qt::Key_N);
        ASSERT_EQ(d.steps->currentIndex(), 1);
        EXPECT_EQ(testing_support::listedMarks(f.dm), QStringLiteral("2/商品不存在"));
        QTest::keyClick(&d, Qt::Key_P);
        EXPECT_EQ(d.steps->currentIndex(), 0);
        // After going back the button is disabled and F5 finds no data, so the rows of a dropped
        // workbook cannot slip into the sale.
        EXPECT_FALSE(d.btnNext3->isEnabled());
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("模板中没有数据，不能进行导入操作！")) << "going back forgets the reading";

        f.messages.files = {oneBad};
        QTest::keyClick(&d, Qt::Key_F2);
        QTest::keyClick(&d, Qt::Key_N);
        // F2 is pressed on the list page this time, which reads the new workbook without going
        // back first.
        f.messages.files = {three};
        QTest::keyClick(&d, Qt::Key_F2);
        EXPECT_EQ(testing_support::listedMarks(f.dm), QStringLiteral("0/可顺利导入|1/商品名称和编号不一致|2/数量不能为空"))
            << "a second workbook replaces the rows of the first";
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条"));
    });
    testing_support::chooseMenuItem(menuButton, Qt::Key_E);
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.lineCount(), 2);
    // The mask's empty price is stored as 0, so its ten pieces add nothing and the window's total
    // stays at 4 x 9.5 = 38.
    EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select g_sn, ls_dj, ls_sl, ls_zje, ls_cbj from jxc_lsxssp where gl_djh=? order by id"),
                     {w.number()}),
              QStringLiteral("%1/9.5/4/38/5|%2/0/10/0/0.5").arg(kSyringe, kMask));
    EXPECT_DOUBLE_EQ(w.findChild<ui::NumberEdit*>(QStringLiteral("tyfje"))->value(), 38);

    f.messages.answers = {Button::No};
    w.reject();
}

// The order's window opens the same wizard class with its own layout. Two workbooks are read on
// the first page before going on; the second replaces the first, so five records are counted and
// not six.
TEST(SaleImportWindow, TheSalesOrderTakesItsLinesFromAWorkbook)
{
    Fixture f;
    const QString first = orderBook(f, "第一份.xlsx", {{kSyringe, QStringLiteral("注射器"), 10, {}, 1, {}}});
    // In order: a line at discount 0.9, one warned about for its name, one failing for quantity 0,
    // and two more in order. Four lines are therefore expected.
    const QString five = orderBook(f, "五行.xlsx",
                                   {{kSyringe, QStringLiteral("注射器"), 10, 0.9, 3, QStringLiteral("加急")},
                                    {kSyringe, QStringLiteral("针筒"), 10, {}, 2, {}},
                                    {kSyringe, QStringLiteral("注射器"), 10, {}, 0, {}},
                                    {kSyringe, QStringLiteral("注射器"), 8, 1, 1, {}},
                                    {kSyringe, QStringLiteral("注射器"), 5, {}, 4, {}}});
    TF_Spdd w(f.dm, f.state);
    w.show();
    auto* menuButton = w.findChild<QPushButton*>(QStringLiteral("btnImportExport"));
    ASSERT_TRUE(menuButton && menuButton->isVisible());
    QStringList items;
    // Escape closes the menu without choosing anything; the callback lists the entries first and
    // marks a disabled one with a suffix. The expected texts have no suffix, so both entries must
    // be enabled.
    testing_support::chooseMenuItem(menuButton, Qt::Key_Escape, [&items](QMenu& menu) {
        for (QAction* a : menu.actions())
            items << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    });
    EXPECT_EQ(items, QStringList({QStringLiteral("从Excel导入商品销售单(&E)"), QStringLiteral("导出商品销售单到Excel(&X)")}));

    bool ran = false;
    testing_support::whenModal<ui::LineImportWizard>([&](ui::LineImportWizard& d) {
        ran = true;
        EXPECT_EQ(d.objectName(), QStringLiteral("TF_Spdd_Import"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("销售订单数据导入"));
        f.messages.files = {first};
        QTest::keyClick(&d, Qt::Key_F2);
        f.messages.files = {five};
        QTest::keyClick(&d, Qt::Key_F2);
        QTest::keyClick(&d, Qt::Key_N);
        ASSERT_EQ(d.steps->currentIndex(), 1);
        EXPECT_EQ(testing_support::listedMarks(f.dm),
                  QStringLiteral("0/可顺利导入|1/商品名称和编号不一致|2/数量不能为零或负数|0/可顺利导入|0/可顺利导入"));
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入4条\r\n\r\n失败1条"))
            << "the counts of the workbook read last";
    });
    testing_support::chooseMenuItem(menuButton, Qt::Key_E);
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.lineCount(), 4);
    // The empty discounts are stored as 1, and the totals 27 + 20 + 8 + 20 make the 75 the window
    // has to show.
    EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select ls_dj, ls_sl, ls_dzl, ls_zje, ls_bz from jxc_xssp where gl_djh=? order by id"),
                     {w.number()}),
              QStringLiteral("10/3/0.9/27/加急|10/2/1/20/|8/1/1/8/|5/4/1/20/"));
    EXPECT_DOUBLE_EQ(w.findChild<ui::NumberEdit*>(QStringLiteral("tyfje"))->value(), 75);

    f.messages.answers = {Button::No};
    w.reject();
}
