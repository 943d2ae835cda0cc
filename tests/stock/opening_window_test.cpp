// The opening stock window offscreen: no warehouse leads to the warehouse list; a batch entered
// through the entry dialog shows in the stock list; a product with business is refused.

#include "stock/opening_stock.h"
#include "stock/windows/opening_window.h"
#include "tests/stock/fixture.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/messages.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kMain;

TEST(OpeningWindow, WithoutAWarehouseItLeadsToTheWarehouseList)
{
    stock_tests::Fixture f;
    // The warehouses are deleted before the window is built. Nothing in the test would close the
    // window, so exec() has to return by itself, after the message and the call of openWarehouses.
    f.dm.execSql(QStringLiteral("delete from jxc_ckxx"));
    ui::ScriptedMessages messages;
    TF_Qcjz w(f.dm, f.state);
    bool listed = false;
    w.openWarehouses = [&] { listed = true; };
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_EQ(messages.lastText(), QStringLiteral("没有仓库信息，需要先添加仓库信息！"));
    EXPECT_TRUE(listed);
}

TEST(OpeningWindow, ABatchEnteredShowsInTheStockList)
{
    stock_tests::Fixture f;
    ui::ScriptedMessages messages;
    TF_Qcjz w(f.dm, f.state);
    bool ran = false;
    // exec() blocks until the window closes, so the steps are queued first and run once its event
    // loop starts. The flag ran proves at the end that they did.
    QTimer::singleShot(0, &w, [&] {
        ran = true;
        EXPECT_EQ(w.warehouse(), kMain);
        w.cxGridGoods1->view->setCurrentIndex(w.cxGridGoods1->view->model()->index(0, 0));
        bool entered = false;
        // The entry dialog blocks in the same way inside btnAddClick(), so its input is queued
        // before the click. A failed ASSERT leaves just this lambda, and entered tells the outer
        // steps about it.
        QTimer::singleShot(0, &w, [&] {
            auto* d = w.findChild<TF_Qcjz_Add*>(QStringLiteral("TF_Qcjz_Add"));
            ASSERT_NE(d, nullptr);
            entered = true;
            EXPECT_EQ(d->tcbj->value(), 2) << "the preset purchase price";
            d->tdate1->setText(QStringLiteral("2018-06"));
            d->tdate1Exit();
            EXPECT_EQ(d->tyxq->text(), QStringLiteral("2020-06"));
            d->tdate1->setText(QStringLiteral("2018/06"));
            d->tdate1Exit();
            EXPECT_EQ(messages.lastText(), QStringLiteral("生产日期必须是 空 或者：2018-06-09 或 2018-06 这样的格式！"));
            d->tsl->setValue(10);
            d->tph->setText(QStringLiteral("A1"));
            QTest::keyClick(d, Qt::Key_F5);
        });
        w.btnAddClick();
        EXPECT_TRUE(entered);
        EXPECT_EQ(w.cxGrid->view->model()->rowCount(), 1);
        // This batch goes in past the window, so the list shows it only after seleGoods() has read
        // the stock again.
        OpeningBatch other;
        other.product = QStringLiteral("G3");
        other.warehouse = kMain;
        other.quantity = 2;
        other.price = 1.25;
        ASSERT_EQ(addOpeningBatch(f.dm, f.state, other), QString());
        w.seleGoods();
        ASSERT_EQ(w.cxGrid->view->model()->rowCount(), 2);
        // showClass() takes the class from the selected row, so a row has to be current before the
        // call.
        w.cxGrid->view->setCurrentIndex(w.cxGrid->view->model()->index(0, 0));
        w.showClass(true);
        EXPECT_EQ(w.cxGrid->view->model()->rowCount(), 1) << "the class of the selected batch";
        w.showClass(false);
        EXPECT_EQ(w.cxGrid->view->model()->rowCount(), 2);

        // Business of the product in the warehouse: no further batch.
        f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, g_sn, ck_sn, gl_kdrq) "
                                    "values ('xs', 'XS1', 'G1', ?, '2024-03-15')"),
                     {kMain});
        // No input is queued this time: the refusal has to come before the dialog opens, or the
        // test would wait in it.
        w.btnAddClick();
        EXPECT_EQ(messages.lastText(), QStringLiteral("该商品已经发生业务，不能重复建账！"));
        w.reject();
    });
    w.exec();
    ASSERT_TRUE(ran);
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 10);
    // The format message changes neither field: the batch is stored with the date text as typed
    // and with the expiry proposed for the earlier 2018-06.
    EXPECT_EQ(f.value("select t_ph||'|'||t_scrq||'|'||t_yxq from jxc_tkc"), QStringLiteral("A1|2018/06|2020-06"));
}
