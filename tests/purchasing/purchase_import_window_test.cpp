// "导入、导出" of the purchase receipt window offscreen: the import chosen from the menu, the
// workbook opened with F2 (the file answered by the ui service), its rows listed with N and
// imported with F5 into the receipt on screen; the entry lines exported to .xls and read back
// by another program.

#include "purchasing/purchase_import.h"
#include "purchasing/windows/receipt_window.h"
#include "tests/purchasing/fixture.h"
#include "tests/support/import_checks.h"
#include "tests/support/modal_steps.h"
#include "tests/support/sheet_cells.h"
#include "tests/support/test_workbooks.h"
#include "ui/documents/inputs.h"
#include "ui/messages.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// Takes the place of the operator at the window: messages answers the questions and file requests
// and remembers what was shown. Printing on save is off, so that nothing here needs a printer.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;
    QTemporaryDir dir;

    Fixture()
    {
        addGoods(dm);
        state = adminState(dm);
        state.goodsReceiptEnabled = false;
        state.formFontSize = 9;
        state.printPurchaseOnSave = false;
    }
};

}  // namespace

TEST(PurchaseImportWindow, ReceiptLinesComeFromTheWorkbookAndGoBackToXls)
{
    Fixture f;
    const QString book = f.dir.filePath(QStringLiteral("进货.xlsx"));
    // One row for each ending: the syringe is right, the mask has a differing name and a date in
    // slashes, and X1 is unknown. Two of the three are therefore imported.
    testing_support::writeBook(book, {{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                       QStringLiteral("产品规格"), QStringLiteral("生产日期"), QStringLiteral("单价"),
                                       QStringLiteral("数量")},
                                      {kSyringe, QStringLiteral("一次性使用无菌注射器"), {}, {}, QDate(2022, 8, 1), 2.5, 10},
                                      {kMask, QStringLiteral("口罩"), {}, {}, QStringLiteral("2022/08/02"), 0.8, 5},
                                      {QStringLiteral("X1"), QStringLiteral("无此商品"), {}, {}, QDate(2022, 8, 1), 1, 1}});
    // Declared after the fixture, so the window is destroyed before the database and state it was
    // given.
    TF_Cgjh w(f.dm, f.state);
    w.show();
    auto* menuButton = w.findChild<QPushButton*>(QStringLiteral("btnImportExport"));
    ASSERT_TRUE(menuButton);
    ASSERT_TRUE(menuButton->isVisible());

    bool ran = false;
    // Has to be set up before the menu item is chosen, because the dialog is modal and the call
    // that opens it returns only after it is closed. The steps in here run while it is open.
    testing_support::whenModal<ui::LineImportWizard>([&](ui::LineImportWizard& d) {
        ran = true;
        EXPECT_EQ(d.objectName(), QStringLiteral("TF_Cgjh_Import"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("采购单据导入"));
        // Importing before a workbook is open only gives the message; the dialog stays up for the
        // next keys.
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("模板中没有数据，不能进行导入操作！"));
        // The answer to the file request is laid out before F2 asks for it.
        f.messages.files = {book};
        QTest::keyClick(&d, Qt::Key_F2);
        EXPECT_TRUE(d.btnNext3->isEnabled());
        QTest::keyClick(&d, Qt::Key_N);
        // A failed assertion leaves only this lambda, not the test.
        ASSERT_EQ(d.steps->currentIndex(), 1);
        EXPECT_EQ(testing_support::listedMarks(f.dm), QStringLiteral("0/可顺利导入|1/商品名称和编号不一致|2/商品不存在"));
        QTest::keyClick(&d, Qt::Key_F5);
        // The row with the warning counts as a success: marks 0 and 1 make the two imported, mark
        // 2 the one failed.
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条"));
        EXPECT_FALSE(d.isVisible()) << "the import ends the dialog";
    });
    testing_support::chooseMenuItem(menuButton, Qt::Key_E);
    // Without this the checks inside the lambda could be missed silently if the dialog never
    // opened.
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.lineCount(), 2);
    // Finding both lines by hyphenated dates shows that 2022/08/02 was converted on the way in.
    EXPECT_EQ(f.dm.getSqlValue(QStringLiteral("select count(*) from jxc_jhsp where j_sn=? and t_scrq in ('2022-08-01','2022-08-02')"),
                               {w.number()}),
              QStringLiteral("2"));
    // 25 for the syringes and 4 for the masks, 29 together; the failed row adds nothing.
    EXPECT_DOUBLE_EQ(w.findChild<ui::NumberEdit*>(QStringLiteral("tyfje"))->value(), 2.5 * 10 + 0.8 * 5);

    const QString xls = f.dir.filePath(QStringLiteral("进货单.xls"));
    f.messages.files = {xls};
    testing_support::chooseMenuItem(menuButton, Qt::Key_X);
    ASSERT_EQ(f.messages.requests.back().filter, QStringLiteral("(*.xls)"));
    const testing_support::SheetCells sheet = testing_support::readSheetCells(xls);
    // Reached only after the import has been checked in full, so a machine without the reading
    // program loses just the export part.
    if (!sheet.missing.isEmpty())
        GTEST_SKIP() << sheet.missing.toStdString() << " is not installed";
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    ASSERT_EQ(sheet.rows.size(), 3);
    // Looks columns up by caption, so the checks don't depend on the order in which the window
    // shows them.
    const auto column = [&](const char* caption) { return sheet.rows[0].indexOf(QStringLiteral("text:") + QString::fromUtf8(caption)); };
    ASSERT_GE(column("单价"), 0);
    EXPECT_EQ(sheet.rows[1][column("商品编号")], QStringLiteral("text:") + kSyringe);
    // The type in front matters: amounts have to be exported as numbers, not as text that looks
    // like one.
    EXPECT_EQ(sheet.rows[1][column("单价")], QStringLiteral("number:2.5"));
    EXPECT_EQ(sheet.rows[2][column("数量")], QStringLiteral("number:5.0"));
    // The row total, 5 * 0.8 = 4, is exported with the line.
    EXPECT_EQ(sheet.rows[2][column("总金额")], QStringLiteral("number:4.0"));

    // Laid out before closing, so that a question asked on the way out is answered with No.
    f.messages.answers = {Button::No};
    w.reject();
}
