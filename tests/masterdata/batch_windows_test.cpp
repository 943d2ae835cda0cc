/*
 * Drives the batch dialogs, the class move dialog and the price picker as a user would, through
 * the product list window, its menu actions and key presses, and then compares the tables. A modal
 * dialog blocks the call that opens it, so a test hands whenModal the steps to take inside the
 * dialog before it triggers the action. Answers to questions are likewise queued before the click
 * that asks them. The messages recorded by the fixture show what was asked and reported, in order.
 */
#include "masterdata/windows/goods_batch_dialogs.h"
#include "masterdata/windows/goods_dialog_set.h"
#include "masterdata/windows/goods_list_window.h"
#include "masterdata/windows/price_dialogs.h"
#include "tests/masterdata/goods_fixture.h"
#include "tests/masterdata/window_helpers.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/documents/inputs.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using masterdata::TF_Spxxgl;
using masterdata_test::child;
using masterdata_test::clickNode;
using masterdata_test::whenModal;

namespace {

// Three products to work on: two in the default class and one in 1001, whose key is 3 because two
// classes exist before it. The third product is named by a document row, so a deletion has to
// refuse it.
struct Window : masterdata_test::GoodsFixture {
    Window()
    {
        addClass(QStringLiteral("器械"), QStringLiteral("1001"), 1);
        addGoods(QStringLiteral("20000001"), QStringLiteral("纱布"), {{"g_sj", 11.11}});
        addGoods(QStringLiteral("20000002"), QStringLiteral("针头"), {{"g_sj", 20.0}, {"gc_sn", QStringLiteral("1001")}});
        addGoods(QStringLiteral("20000003"), QStringLiteral("棉签"), {{"g_sj", 5.0}});
        dm().execSql(QStringLiteral("insert into jxc_xsthsp (g_sn,gl_djh) values ('20000003','XT22082810001')"));
    }
    // Reads one column of the test's products in code order, joined with bars. The filter on a
    // leading 2 leaves out the built-in product.
    QString goods(const char* field)
    {
        return column(QStringLiteral("select %1 from jxc_goods where g_sn like '2%' order by g_sn").arg(QString::fromLatin1(field)));
    }
    ui::ScriptedMessages messages;
};

}  // namespace

TEST(BatchWindows, ThePopupDeletesTheSelectionAndListsWhatStays)
{
    Window f;
    TF_Spxxgl w(f.dm(), f.state, masterdata::withGoodsDialogs(f.dm(), f.state));
    w.show();
    // Selected before the popup is prepared, since the item is expected to be enabled for a
    // selection.
    w.grid()->view()->selectAll();
    w.preparePopup();
    QAction* item = w.action(QStringLiteral("miBatchDele"));
    ASSERT_TRUE(item->isEnabled());
    QString refused;
    whenModal<masterdata::TF_Spxxgl_Dele>([&](masterdata::TF_Spxxgl_Dele& d) {
        EXPECT_EQ(d.lNum->text(), QStringLiteral("3"));
        d.btnDele->click();
        // Copied at once, because the dialog is used again below and is gone by the time the text
        // is compared.
        refused = d.tnote->toPlainText();
        EXPECT_TRUE(d.progress->isVisible());
        EXPECT_EQ(d.progress->value(), 3) << "the bar full";
        EXPECT_EQ(d.lNum->text(), QStringLiteral("1")) << "what was deleted is no longer selected";
        f.messages.answers = {ui::Button::Yes};
        QTest::keyClick(&d, Qt::Key_F5);   // again: only the refused one is left, nothing more goes
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("成功删除：0  个商品信息。"));
    });
    // This runs before the steps above, which wait for the dialog: it is the Yes for the first
    // deletion. The one set inside the dialog is for the second.
    f.messages.answers = {ui::Button::Yes};
    item->trigger();
    ASSERT_GE(f.messages.shown.size(), 2u);
    // The first two messages belong to the first run. The repeated run adds its own after them,
    // which is why the check above asks for at least two.
    EXPECT_EQ(f.messages.shown[0].text, QStringLiteral("您确定要删除选中商品信息吗！"));
    EXPECT_EQ(f.messages.shown[1].text, QStringLiteral("成功删除：2  个商品信息。"));
    EXPECT_EQ(refused, QStringLiteral("商品编号：20000003 商品名称：棉签  已发生过业务，单据号：XT22082810001 不能删除！"));
    EXPECT_EQ(f.goods("g_sn"), QStringLiteral("20000003"));
    EXPECT_EQ(w.grid()->footerText(u"g_name"), QStringLiteral("1")) << "the list is read again";
}

TEST(BatchWindows, MinimumStockAndWholesalePricesFromThePopup)
{
    Window f;
    TF_Spxxgl w(f.dm(), f.state, masterdata::withGoodsDialogs(f.dm(), f.state));
    w.show();
    w.grid()->view()->selectAll();
    whenModal<masterdata::TF_Spxxgl_Zdkc>([](masterdata::TF_Spxxgl_Zdkc& d) {
        EXPECT_EQ(d.tsl->value(), 0);
        d.tsl->setValue(8);
        child<QPushButton>(d, "btnDele")->click();
    });
    w.action(QStringLiteral("miZdkc"))->trigger();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("成功修改：3  个商品信息。"));
    EXPECT_EQ(f.goods("g_zdkc"), QStringLiteral("8|8|8"));

    // The focused product's class: 纱布 and 棉签 are in 默认类别, 针头 is not.
    ASSERT_TRUE(f.dm().query(u"Q_Goods").locate(u"g_sn", QStringLiteral("20000001")));
    whenModal<masterdata::TF_Spxxgl_Pfj>([](masterdata::TF_Spxxgl_Pfj& d) {
        EXPECT_EQ(d.lbName->text(), QStringLiteral("默认类别"));
        EXPECT_EQ(d.comJb->currentText(), QStringLiteral("一级批发价"));
        EXPECT_EQ(d.comJs->currentText(), QStringLiteral("预设售价"));
        EXPECT_EQ(d.comFw->currentText(), QStringLiteral("当前类别"));
        d.tjgbl->setValue(0.9);
        QTest::keyClick(&d, Qt::Key_F5);
    });
    w.action(QStringLiteral("miPfj"))->trigger();
    // 11.11 * 0.9 = 9.999 and 5 * 0.9 = 4.5. The product in between is in the other class and its
    // price stays empty.
    EXPECT_EQ(f.goods("g_sj1"), QStringLiteral("9.999||4.5"));
}

TEST(BatchWindows, TheClassTreeMovesAClassUnderAnother)
{
    Window f;
    // A child below the class to be moved, needed for the refusal in the second half.
    f.addClass(QStringLiteral("注射"), QStringLiteral("1001100"), 3);
    TF_Spxxgl w(f.dm(), f.state, masterdata::withGoodsDialogs(f.dm(), f.state));
    w.show();
    clickNode(w.classTree(), QStringLiteral("器械"));
    whenModal<masterdata::TF_Spxxgl_Move>([&f](masterdata::TF_Spxxgl_Move& d) {
        EXPECT_EQ(d.lgcname->text(), QStringLiteral("器械"));
        EXPECT_EQ(d.leibie->text(), QStringLiteral("所有类别"));
        // Nothing is picked in the dialog, so its defaults apply: the root as target and a place
        // below it.
        child<QPushButton>(d, "btnOK")->click();   // 下级类别 of the root: a new top-level code
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("类别移动成功！"));
    });
    w.classTree()->moveAction()->trigger();
    // 1001 becomes 1002, although the class was at the top level before: a move gives a new code
    // above the highest one there, and its own old code counts.
    EXPECT_EQ(f.goods("gc_sn"), QStringLiteral("1000|1002|1000"));

    clickNode(w.classTree(), QStringLiteral("器械"));
    whenModal<masterdata::TF_Spxxgl_Move>([&f](masterdata::TF_Spxxgl_Move& d) {
        // The child is hidden while its parent is collapsed, so the tree is opened before the
        // click.
        d.tree->tree()->expandAll();
        clickNode(d.tree, QStringLiteral("注射"));
        child<QPushButton>(d, "btnOK")->click();
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("不能移动到该类别自己的下级类别中！"));
        EXPECT_TRUE(d.isVisible()) << "a refusal leaves the dialog open";
        // The second attempt uses the same dialog and target tree. This move succeeds and closes
        // it, and the code goes on from 1002 to 1003.
        clickNode(d.tree, QStringLiteral("默认类别"));
        d.comLb->setCurrentIndex(2);   // 同级上一行
        child<QPushButton>(d, "btnOK")->click();
    });
    w.classTree()->moveAction()->trigger();
    EXPECT_EQ(f.column(QStringLiteral("select gc_name from jxc_goodsclass where gc_pid=1 order by gc_key")),
              QStringLiteral("器械|默认类别")) << "now before 默认类别";
    EXPECT_EQ(f.goods("gc_sn"), QStringLiteral("1000|1003|1000"));
}

TEST(BatchWindows, ThePricePickerAnswersTheLevelPickedAndEscNothing)
{
    Window f;
    // The levels get different prices, 10 and 8.5, so that picking the wrong field would give
    // another number.
    f.dm().execSql(QStringLiteral("update jxc_goods set dw_name='盒',g_sj1=10,g_sj3=8.5 where g_sn='20000001'"));
    f.dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sj,g_sj3) values ('20000001','箱',120,99)"));
    masterdata::TF_Price picker(f.dm(), f.state, QStringLiteral("20000001"), QStringLiteral("纱布"), QStringLiteral("盒"));
    picker.show();
    EXPECT_EQ(picker.gname->text(), QStringLiteral("纱布"));
    // Index 0 is the sale price and index 3 the third level. A double click on a price field both
    // chooses it and closes the picker.
    QTest::mouseDClick(picker.prices[3], Qt::LeftButton);
    EXPECT_EQ(picker.chosen(), 8.5);
    EXPECT_FALSE(picker.isVisible());

    masterdata::TF_Price box(f.dm(), f.state, QStringLiteral("20000001"), QStringLiteral("纱布"), QStringLiteral("箱"));
    box.show();
    EXPECT_EQ(box.prices[0]->value(), 120);
    // The button with the same index picks the same level as the field, here 99 from the box's own
    // prices.
    box.buttons[3]->click();
    EXPECT_EQ(box.chosen(), 99);

    // Set up first, because pickSalePrice does not return until its dialog is closed. Leaving with
    // Esc gives no value at all, which a caller can tell apart from a price of 0.
    whenModal<masterdata::TF_Price>([](masterdata::TF_Price& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(masterdata::pickSalePrice(f.dm(), f.state, QStringLiteral("20000001"), QStringLiteral("纱布"), QString(), nullptr),
              std::nullopt);
}
