// The workbook import of sales lines: the mark and note of each sheet row in the sale's own
// order of checks, a line as it is stored with the cost at the sale's date, the shipped
// template, and "销售单数据导入"
// through the sales window (menu, F2, P, N, F5). The sales order window offers the export of
// its lines and leaves its import disabled.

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

using namespace sales;
using namespace sales_tests;
using common::documents::ImportRow;
using testing_support::rowsOf;
using testing_support::TestDatabase;
using ui::Button;

namespace {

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

    QStringList staged()
    {
        return rowsOf(dm, QStringLiteral("select ghs_sn, ts_note from jxc_tempspxf2 where a_name=? order by id"),
                      {state.curOperatorName})
            .split(u'|');
    }
};

QString book(Fixture& f, const char* name, std::vector<testing_support::BookRow> rows)
{
    rows.insert(rows.begin(), {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                               QStringLiteral("规格型号"), QStringLiteral("生产厂商"), QStringLiteral("单价"),
                               QStringLiteral("折扣"), QStringLiteral("数量")});
    const QString path = f.dir.filePath(QString::fromUtf8(name));
    testing_support::writeBook(path, rows);
    return path;
}

}  // namespace

TEST(SaleImport, RowsEndWithTheirLastFailingCheck)
{
    using namespace common::documents;
    Fixture f;
    const QString name = QStringLiteral("注射器");
    struct Case {
        const char* what;
        ImportRow row;
        int mark;
        const char16_t* note;
    };
    const Case cases[] = {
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
    std::vector<ImportRow> rows;
    for (const Case& c : cases)
        rows.push_back(c.row);
    const auto staged = stageImportRows(f.dm, f.state, saleLineImport(), rows);
    EXPECT_EQ(staged.total, int(std::size(cases)));
    EXPECT_EQ(staged.failed, 7);
    const QStringList got = f.staged();
    ASSERT_EQ(got.size(), qsizetype(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(got[qsizetype(i)], QString::number(cases[i].mark) + u'/' + QString::fromUtf16(cases[i].note)) << cases[i].what;
}

TEST(SaleImport, ALineInTheBaseUnitCostedAtTheSalesDate)
{
    Fixture f;
    stageImportRows(f.dm, f.state, saleLineImport(),
                    {{kSyringe, QStringLiteral("注射器"), QStringLiteral("9.5"), QStringLiteral("4")}});
    common::documents::DocContext doc;
    doc.number = kFirst;
    doc.date = kToday;
    doc.warehouseCode = kWarehouse;
    doc.operatorName = f.state.curOperatorName;
    const auto out = importStagedLines(f.dm, f.state, saleLineImport(), doc);
    EXPECT_EQ(out.lines, 1);
    EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_je, ls_zje, ls_zhje, ls_tax, ls_taxdj, "
                                          "ls_taxje, ls_zsl, g_zhxs, dw_name, g_sptm, ls_lsj, ls_cbj, ls_cbj2, ls_zcb, ls_cksl, "
                                          "t_zp, g_tmbz, a_name from jxc_lsxssp")),
              QStringLiteral("%1/%2/9.5/4/1/38/38/38/0/9.5/0/4/1/支/%3/12/5/5/20/4///admin").arg(kFirst, kSyringe, kSyringeBarcode));
}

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

TEST(SaleImportWindow, LinesFromTheMenuWithTheirTotals)
{
    Fixture f;
    const QString oneBad = book(f, "一行.xlsx", {{QStringLiteral("X9"), QStringLiteral("无此商品"), {}, {}, {}, 1, 1, 1}});
    const QString three = book(f, "三行.xlsx",
                               {{kSyringe, QStringLiteral("注射器"), QStringLiteral("支"), {}, {}, 9.5, 1, 4},
                                {kMask, QStringLiteral("医用口罩"), {}, {}, {}, {}, {}, 10},
                                {QStringLiteral("X9"), QStringLiteral("无此商品"), {}, {}, {}, 1, 1, {}}});
    TF_Spxs w(f.dm, f.state);
    w.show();
    auto* menuButton = w.findChild<QPushButton*>(QStringLiteral("btnImportExport"));
    ASSERT_TRUE(menuButton && menuButton->isVisible());

    bool ran = false;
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
        EXPECT_FALSE(d.btnNext3->isEnabled());
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("模板中没有数据，不能进行导入操作！")) << "going back forgets the reading";

        f.messages.files = {oneBad};
        QTest::keyClick(&d, Qt::Key_F2);
        QTest::keyClick(&d, Qt::Key_N);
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
    EXPECT_EQ(rowsOf(f.dm, QStringLiteral("select g_sn, ls_dj, ls_sl, ls_zje, ls_cbj from jxc_lsxssp where gl_djh=? order by id"),
                     {w.number()}),
              QStringLiteral("%1/9.5/4/38/5|%2/0/10/0/0.5").arg(kSyringe, kMask));
    EXPECT_DOUBLE_EQ(w.findChild<ui::NumberEdit*>(QStringLiteral("tyfje"))->value(), 38);

    f.messages.answers = {Button::No};
    w.reject();
}

TEST(SaleImportWindow, TheSalesOrderExportsItsLinesAndWaitsForItsImport)
{
    Fixture f;
    TF_Spdd w(f.dm, f.state);
    w.show();
    auto* menuButton = w.findChild<QPushButton*>(QStringLiteral("btnImportExport"));
    ASSERT_TRUE(menuButton && menuButton->isVisible());
    QStringList items;
    testing_support::chooseMenuItem(menuButton, Qt::Key_Escape, [&items](QMenu& menu) {
        for (QAction* a : menu.actions())
            items << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    });
    EXPECT_EQ(items, QStringList({QStringLiteral("从Excel导入商品销售单(&E) (disabled)"), QStringLiteral("导出商品销售单到Excel(&X)")}));
    f.messages.answers = {Button::No};
    w.reject();
}
