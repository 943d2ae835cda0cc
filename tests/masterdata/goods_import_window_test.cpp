/*
 * Drives the import dialogs of the product list window end to end: a test writes a small workbook,
 * opens a dialog through the list window, clicks through its steps and then reads the tables back.
 * The dialogs are modal, so the steps sit in a whenModal callback, which has to be registered
 * before the click or trigger that opens the dialog. Files and notices go through the fixture's
 * scripted messages: the path is put in before the dialog asks for it, and the last notice is read
 * afterwards. The imported data is checked once the modal call has returned.
 */
#include "masterdata/windows/goods_dialog_set.h"
#include "masterdata/windows/goods_import_dialogs.h"
#include "masterdata/windows/goods_list_window.h"
#include "tests/masterdata/goods_fixture.h"
#include "tests/masterdata/window_helpers.h"
#include "tests/support/test_workbooks.h"
#include "ui/data_grid.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <gtest/gtest.h>

using masterdata::TF_Spxxgl;
using masterdata_test::child;
using masterdata_test::clickNode;
using masterdata_test::whenModal;
using testing_support::writeBook;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Common ground of the window tests: a class with a child class, one product that the unit, price
// and shelf imports can refer to, and the settings that decide what the dialogs offer.
struct Windows : masterdata_test::GoodsFixture {
    Windows()
    {
        // The returned id is the parent of the next class. Having a class below it is what keeps
        // 敷料 from being chosen as an import target.
        const qint64 dressings = addClass(s("敷料"), s("1001"), 1);
        addClass(s("纱布类"), s("1001100"), dressings);
        // Later results are worked out from these prices: 3.5 is multiplied by the unit factor 12
        // to give 42, and the price import has to turn 2.0 into 2.75 while 3.5 stays.
        addGoods(s("20000001"), s("纱布"), {{"dw_name", s("盒")}, {"g_sj", 3.5}, {"g_jj", 2.0}});
        state.multiUnitEnabled = true;
        state.shelfLocationEnabled = true;
        // With these two settings off the price dialog is left with two columns to choose from,
        // which PriceAndShelfImports counts.
        state.gradeWholesalePrices = false;
        state.retailPriceEnabled = false;
    }
    // The first row holds the captions, the later ones a record each. The returned path is what
    // the tests put into messages.files.
    QString book(const char* name, const std::vector<testing_support::BookRow>& rows)
    {
        const QString path = t.folder() + s(name);
        writeBook(path, rows);
        return path;
    }
    // The column name is pasted into the SQL because a placeholder cannot stand for an identifier;
    // the code is bound as a value.
    QString goods(const char* column, const QString& code)
    {
        return value(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(s(column)), {code});
    }
    // Answers the file dialogs from files, where an empty path plays a cancelled choice, and keeps
    // the notices in shown for the checks.
    ui::ScriptedMessages messages;
};

// Sends a real mouse click to the centre of the cell, so the view's own handling of ticks and
// focus runs, which setting the model's data would bypass.
void clickCell(ui::DataGrid* grid, int row, int column)
{
    QTableView* view = grid->view();
    const QModelIndex index = view->model()->index(row, column);
    // visualRect is in viewport coordinates, so the event has to go to the viewport; sent to the
    // view itself it would land beside the cell.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

QString cellText(ui::DataGrid* grid, int row, int column)
{
    return grid->view()->model()->index(row, column).data().toString();
}

// The tick is the check state of column 0, not a displayed text. A missing state converts to 0,
// which is Qt::Unchecked, so it counts as not ticked.
bool ticked(ui::DataGrid* grid, int row)
{
    return grid->view()->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

}  // namespace

// "导入" of the product list: instructions, the class, the column map with a column unticked
// and one mapped anew, the staging list with "全选" and a row unticked, the import.
TEST(GoodsImportWindows, ProductWizard)
{
    // Declared before the window and so destroyed after it, as the window works on the fixture's
    // database and state.
    Windows f;
    // 名称 needs mapping by hand, 备注 is mapped by itself and then unticked, and the last column
    // carries a date. The later rows are shorter than the caption row, so missing cells are
    // covered too.
    const QString path = f.book("goods.xlsx", {{s("名称"), s("单位"), s("预设售价"), s("备注"), s("注册证号有效期")},
                                               {s("口罩"), s("盒"), 2, s("不导入的备注"), QDate(2027, 3, 31)},
                                               {s("手套"), s("双"), 1.5, QVariant()},
                                               {s("帽子"), s("个"), 1, QVariant()}});
    TF_Spxxgl w(f.dm(), f.state, masterdata::withGoodsDialogs(f.dm(), f.state));
    w.show();
    // Shows that the callback ran. If the dialog never opened, the checks inside would be skipped
    // without any failure.
    bool driven = false;
    whenModal<masterdata::TF_Spxxgl_Import>([&](masterdata::TF_Spxxgl_Import& d) {
        driven = true;
        EXPECT_EQ(d.windowTitle(), s("导入商品信息"));
        // The frame includes the title bar and borders, so the limit of 700 holds for the whole
        // window.
        EXPECT_LE(d.frameGeometry().height(), 700);
        d.btnStart->click();
        EXPECT_EQ(d.labelClass->text(), s("默认类别")) << "the first class without classes below it";
        clickNode(d.DBTreeView, s("敷料"));
        EXPECT_FALSE(d.btnNext2->isEnabled()) << "a class with classes below it";
        clickNode(d.DBTreeView, s("所有类别"));
        EXPECT_TRUE(d.btnNext2->isEnabled()) << "each row's own class";
        clickNode(d.DBTreeView, s("纱布类"));
        // A failed ASSERT leaves only the callback, not the test; the code after the modal call
        // still runs.
        ASSERT_TRUE(d.btnNext2->isEnabled());
        d.btnNext2->click();
        EXPECT_EQ(d.columnPage->title(), s("第二步：请选择要导入的字段"));
        EXPECT_FALSE(d.btnNext3->isEnabled());

        f.messages.files = {path};
        d.btnOpen->click();
        EXPECT_EQ(d.columnPage->title(), s("请选择要导入的字段（共5个字段）"));
        ASSERT_TRUE(d.btnNext3->isEnabled());
        // Each row of this grid is a workbook column, in workbook order: row 0 is 名称, row 3 is 备注.
        // Cell 0 holds the tick and cell 2 the field it is mapped to.
        EXPECT_FALSE(ticked(d.columnGrid, 0)) << "名称 is no caption of the catalogue";
        EXPECT_EQ(cellText(d.columnGrid, 3, 2), s("备注"));
        clickCell(d.columnGrid, 3, 0);
        EXPECT_FALSE(ticked(d.columnGrid, 3));
        EXPECT_EQ(cellText(d.columnGrid, 3, 2), QString()) << "unticked, unmapped";
        clickCell(d.columnGrid, 0, 0);
        ASSERT_TRUE(ticked(d.columnGrid, 0));
        QTableView* view = d.columnGrid->view();
        EXPECT_EQ(view->currentIndex().column(), 2) << "the focus goes to the field";
        // Opens the editor on the cell that the tick has just made current. The combo box belongs
        // to that editor, so it is looked up after this call.
        view->edit(view->currentIndex());
        auto* fields = view->findChild<QComboBox*>(QStringLiteral("fieldList"));
        ASSERT_TRUE(fields);
        // findText gives -1 for a field that is not offered; that would clear the choice and fail
        // the cell check below.
        fields->setCurrentIndex(fields->findText(s("商品名称")));
        QTest::keyClick(fields, Qt::Key_Return);
        // Back in the loop the view commits the choice, then the map is read again.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(cellText(d.columnGrid, 0, 2), s("商品名称"));

        d.btnNext3->click();
        // The caption row is not a record, so four workbook rows make three.
        EXPECT_EQ(d.stagingPage->title(), s("选择要导入的 商品资料（共3条记录）"));
        EXPECT_TRUE(cellText(d.stagingGrid, 0, 2).endsWith(s("]口罩")));
        // The first click clears the rows and the second ticks them again. With nothing ticked
        // there is nothing to import, so the button follows.
        d.chkAll->click();
        EXPECT_FALSE(d.btnImport->isEnabled());
        EXPECT_FALSE(ticked(d.stagingGrid, 0));
        d.chkAll->click();
        EXPECT_TRUE(d.btnImport->isEnabled());
        // Row 1 is 手套. It becomes the one cancelled record in the notice: 3 records = 2 imported +
        // 0 failed + 1 cancelled.
        clickCell(d.stagingGrid, 1, 0);
        EXPECT_FALSE(ticked(d.stagingGrid, 1));
        d.btnImport->click();
        EXPECT_EQ(f.messages.lastText(),
                  s("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败0条\r\n\r\n取消导入1条"));
        EXPECT_EQ(cellText(d.stagingGrid, 0, 3), s("导入成功"));
        EXPECT_EQ(cellText(d.stagingGrid, 1, 3), QString());
        EXPECT_TRUE(d.isVisible()) << "the statuses stay";
    });
    // click() returns after the modal dialog has ended, so the callback is done by the next line.
    child<QPushButton>(w, "btnImport2")->click();
    ASSERT_TRUE(driven);
    // column() joins the values with |, so one comparison covers the rows, their order and the
    // absence of 手套.
    EXPECT_EQ(f.column(QStringLiteral("select g_name from jxc_goods where gc_sn='1001100' order by id")), s("口罩|帽子"));
    EXPECT_EQ(f.value(QStringLiteral("select g_bz from jxc_goods where g_name='口罩'")), QString());
    EXPECT_EQ(f.value(QStringLiteral("select g_sj from jxc_goods where g_name='口罩'")), s("2"));
    EXPECT_EQ(f.value(QStringLiteral("select g_zczhyxq from jxc_goods where g_name='口罩'")), s("2027-03-31"));
    // Two units are asked for and one is expected, since 双 occurs only in the row unticked above.
    EXPECT_EQ(f.count(QStringLiteral("jxc_dw"), QStringLiteral("where dw_name in ('个','双')")), 1)
        << "the unticked row's unit stays out";
}

// "上一步" from the column map shows the class chosen, and the products go into it.
TEST(GoodsImportWindows, BackFromTheColumnMapKeepsTheChosenClass)
{
    Windows f;
    // Both captions are recognised, so the column map can be passed without mapping by hand.
    const QString path = f.book("back.xlsx", {{s("商品名称"), s("单位")}, {s("棉签"), s("包")}});
    TF_Spxxgl w(f.dm(), f.state, masterdata::withGoodsDialogs(f.dm(), f.state));
    w.show();
    whenModal<masterdata::TF_Spxxgl_Import>([&](masterdata::TF_Spxxgl_Import& d) {
        d.btnStart->click();
        clickNode(d.DBTreeView, s("纱布类"));
        d.btnNext2->click();
        child<QPushButton>(d, "btnPrev3")->click();
        // A page that started afresh would show 默认类别 again, as it does on the first visit.
        EXPECT_EQ(d.labelClass->text(), s("纱布类"));
        ASSERT_TRUE(d.btnNext2->isEnabled());
        d.btnNext2->click();
        f.messages.files = {path};
        d.btnOpen->click();
        d.btnNext3->click();
        d.btnImport->click();
    });
    child<QPushButton>(w, "btnImport2")->click();
    EXPECT_EQ(f.value(QStringLiteral("select gc_sn from jxc_goods where g_name=?"), {s("棉签")}), s("1001100"));
}

// "导入辅助单位(&X)": open, look at the checked rows, import; the dialog closes.
TEST(GoodsImportWindows, AuxiliaryUnitImport)
{
    Windows f;
    // One row names the fixture's product and one a code that does not exist, so a success and a
    // failure are both counted.
    const QString path = f.book("units.xlsx", {{s("商品编号"), s("商品名称"), s("单位"), s("转换系数"), s("条码")},
                                               {s("20000001"), s("纱布"), s("箱"), 12, QVariant()},
                                               {s("NOPE"), s("无"), s("箱"), 12, QVariant()}});
    TF_Spxxgl w(f.dm(), f.state, masterdata::withGoodsDialogs(f.dm(), f.state));
    w.show();
    bool driven = false;
    whenModal<masterdata::TF_Spxxgl_ImportFzdw>([&](masterdata::TF_Spxxgl_ImportFzdw& d) {
        driven = true;
        EXPECT_EQ(d.windowTitle(), s("商品辅助单位数据导入"));
        EXPECT_FALSE(d.btnNext3->isEnabled());
        d.btnImport->click();
        f.messages.files = {path};
        d.btnOpen->click();
        d.btnNext3->click();
        ASSERT_EQ(d.steps->currentIndex(), 1);
        // Both rows are staged, the failing one too. The dialog and the test reach the same
        // dataset through its name.
        ASSERT_EQ(f.dm().query(u"Q_JhImport").recordCount(), 2);
        d.btnImport->click();
        EXPECT_EQ(f.messages.lastText(), s("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条"));
        EXPECT_FALSE(d.isVisible());
    });
    w.findChild<QAction*>(QStringLiteral("importFzdw"))->trigger();
    ASSERT_TRUE(driven);
    // The workbook has no price column, so the price of the larger unit comes from the product:
    // 3.5 × 12 = 42.
    EXPECT_EQ(f.value(QStringLiteral("select g_sj from jxc_goodsdw where g_sn='20000001' and dw_name='箱'")), s("42"));
    EXPECT_EQ(f.goods("dw_name2", s("20000001")), s("箱"));
    // Both workbook rows name 箱, yet the unit list has it once.
    EXPECT_EQ(f.count(QStringLiteral("jxc_dw"), QStringLiteral("where dw_name='箱'")), 1);
}

// "导入商品单价(&Y)": the column chosen, a cancelled file dialog shows nothing, the import
// leaves the dialog open with the results; "导入商品库位(&Z)" closes after its notice.
TEST(GoodsImportWindows, PriceAndShelfImports)
{
    Windows f;
    // The unknown code comes first, so the import has to carry on after a failed row to reach the
    // real product.
    const QString prices = f.book("prices.xlsx", {{s("商品编号"), s("商品名称"), s("单价")},
                                                  {s("NOPE"), s("无"), 1},
                                                  {s("20000001"), s("纱布"), 2.75}});
    TF_Spxxgl w(f.dm(), f.state, masterdata::withGoodsDialogs(f.dm(), f.state));
    w.show();
    bool driven = false;
    whenModal<masterdata::TF_Spxxgl_ImportDj>([&](masterdata::TF_Spxxgl_ImportDj& d) {
        driven = true;
        EXPECT_EQ(d.comDj->count(), 2) << "no level prices, no retail price";
        d.comDj->setCurrentIndex(d.comDj->findText(s("预设进价")));
        ASSERT_TRUE(d.btnNext3->isEnabled());
        d.btnNext3->click();
        EXPECT_EQ(d.btnImport->text(), s("打开并导入(F5)"));
        // Taken before the cancelled attempt, so the comparison shows whether that attempt added a
        // notice.
        const size_t shown = f.messages.shown.size();
        f.messages.files = {QString()};
        // The key goes to the dialog and not to the button, which checks the shortcut named in the
        // button's caption.
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.shown.size(), shown) << "cancelled: nothing";
        f.messages.files = {prices};
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), s("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条"));
        EXPECT_TRUE(d.isVisible());
        db::Dataset& results = f.dm().query(u"Q_JhImport");
        ASSERT_EQ(results.recordCount(), 2);
        // t_zp holds the outcome of a row, and the rows keep the order of the workbook, so the
        // unknown code is row 0.
        EXPECT_EQ(results.text(0, results.fieldIndex(u"t_zp")), s("商品不存在"));
        EXPECT_EQ(results.text(1, results.fieldIndex(u"t_zp")), s("可顺利导入"));
        d.reject();
    });
    w.findChild<QAction*>(QStringLiteral("importDj"))->trigger();
    ASSERT_TRUE(driven);
    // Only the price chosen in the combo box may change: g_jj goes from 2 to 2.75, g_sj keeps 3.5.
    EXPECT_EQ(f.goods("g_jj", s("20000001")), s("2.75"));
    EXPECT_EQ(f.goods("g_sj", s("20000001")), s("3.5"));

    // The name cell is left empty, so the product has to be found by its code alone.
    const QString shelves = f.book("shelves.xlsx", {{s("商品编号"), s("商品名称"), s("库位")}, {s("20000001"), QVariant(), s("二号架")}});
    // Without this reset the true left by the price dialog would hide a shelf dialog that never
    // opened.
    driven = false;
    whenModal<masterdata::TF_Spxxgl_ImportKw>([&](masterdata::TF_Spxxgl_ImportKw& d) {
        driven = true;
        d.btnNext3->click();
        f.messages.files = {shelves};
        d.btnImport->click();
        EXPECT_EQ(f.messages.lastText(), s("导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条"));
        EXPECT_FALSE(d.isVisible());
    });
    w.findChild<QAction*>(QStringLiteral("importKw"))->trigger();
    ASSERT_TRUE(driven);
    EXPECT_EQ(f.goods("hj_name", s("20000001")), s("二号架"));
}
