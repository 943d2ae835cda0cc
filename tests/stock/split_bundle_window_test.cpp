// The split and bundle window offscreen: the split wizard from its refusals through the source
// panel, the target picker, the quantity rule and "下一步(&N)" to "确定(F5)"; the saved split
// approved from its pending list and cancelled from its query.

#include "stock/opening_stock.h"
#include "stock/windows/split_bundle_dialogs.h"
#include "stock/windows/split_bundle_lists.h"
#include "stock/windows/split_bundle_window.h"
#include "tests/stock/fixture.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kMain;
using ui::Button;

TEST(SplitBundleWindow, SplitWizardFromSourceToSaveThenApproveAndCancel)
{
    stock_tests::Fixture f;
    f.dm.execSql(QStringLiteral("update jxc_goods set g_clxs=4 where g_sn='G1'"));
    for (const auto& [goods, qty, price, batch] : {std::tuple{"G1", 10.0, 10.0, "A"}, std::tuple{"G2", 4.0, 0.5, "C"}}) {
        OpeningBatch e;
        e.product = QString::fromUtf8(goods);
        e.warehouse = kMain;
        e.quantity = qty;
        e.price = price;
        e.batch = QString::fromUtf8(batch);
        ASSERT_EQ(addOpeningBatch(f.dm, f.state, e), QString());
    }
    f.dm.execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_jy, u_kc) values ('100002', '库管员', 0, 1)"));
    ui::ScriptedMessages messages;
    TF_Cfkb w(f.dm, f.state);
    w.show();
    ConversionWizard& s = *w.splitWizard;
    EXPECT_EQ(s.number(), QStringLiteral("CF24031510001"));

    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("请选择被拆分商品！"));
    s.btnNextClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("被拆分商品不存在，请选择被拆分商品！"));

    // Only G1 has a coefficient: its one batch is the list.
    s.btnGoodsClick();
    ASSERT_TRUE(s.goodsPanel->isVisible());
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_FALSE(s.goodsPanel->isVisible());
    EXPECT_EQ(s.tGoods->text(), QStringLiteral("G1"));
    EXPECT_EQ(s.lKc->text(), QStringLiteral("10"));
    EXPECT_EQ(s.lCbj->text(), QStringLiteral("10"));
    EXPECT_EQ(s.tPh->text(), QStringLiteral("A"));

    bool picked = false;
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ConversionPicker*>(QStringLiteral("TF_Cfkb_Add"));
        ASSERT_NE(picker, nullptr);
        picked = true;
        for (int row = 0; row < picker->allGoods().count(); ++row) {
            EXPECT_NE(picker->allGoods().text(row, u"g_sn"), QStringLiteral("G1")) << "the source is no target";
            if (picker->allGoods().text(row, u"g_sn") == u"G2")
                picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(row, 0));
        }
        picker->AutoSelect();
        picker->btnOKClick();
    });
    QTest::keyClick(&w, Qt::Key_F2);
    ASSERT_TRUE(picked);
    ASSERT_EQ(s.lineRows().recordCount(), 1);
    EXPECT_EQ(f.value("select cf_sl from jxc_cfsp"), QStringLiteral("4"));

    // Three sources make twelve targets at their cost.
    s.tsl->setValue(3);
    s.quantityChanged();
    EXPECT_EQ(f.value("select cf_sl from jxc_cfsp"), QStringLiteral("12"));
    EXPECT_EQ(f.value("select cf_zje from jxc_cfsp"), QStringLiteral("6"));
    EXPECT_EQ(s.lZje->text(), QStringLiteral("30"));

    s.tsl->setValue(11);
    s.btnNextClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("拆分数量不允许大于库存数量！"));
    EXPECT_FALSE(s.reviewing());
    s.tsl->setValue(10);
    s.quantityChanged();
    s.btnNextClick();
    ASSERT_TRUE(s.reviewing());
    EXPECT_EQ(f.value("select tmp_cksl from jxc_cfsptmp order by id limit 1"), QStringLiteral("10"));
    EXPECT_EQ(f.value("select tmp_kc from jxc_cfsptmp order by id limit 1"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select g_sn from jxc_cfsptmp order by id desc limit 1"), QStringLiteral("G2"));
    s.btnBackClick();
    EXPECT_FALSE(s.reviewing());
    s.tsl->setValue(2);
    s.quantityChanged();
    s.btnNextClick();
    ASSERT_TRUE(s.reviewing());

    messages.answers = {Button::Yes};
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(f.value("select g_sn || '/' || t_ph from jxc_cfd"), QStringLiteral("G1/A"));
    EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select cf_sl from jxc_cfd"), QStringLiteral("2"));
    EXPECT_EQ(f.value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加未审核拆分单CF24031510001，共1种商品"));
    EXPECT_FALSE(s.reviewing());
    EXPECT_EQ(s.number(), QStringLiteral("CF24031510002")) << "the tab starts afresh";

    w.cxPage->setCurrentIndex(2);
    ASSERT_EQ(w.splitPending->currentNumber(), QStringLiteral("CF24031510001"));
    messages.answers = {Button::Yes};
    w.splitPending->checkAllClick();
    EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("1"));
    EXPECT_EQ(w.splitPending->currentNumber(), QString());

    w.cxPage->setCurrentIndex(4);
    ASSERT_EQ(w.splitQuery->currentNumber(), QStringLiteral("CF24031510001"));
    messages.answers = {Button::Yes};
    w.splitQuery->unCheckClick();
    EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("0"));
    EXPECT_EQ(w.splitQuery->currentNumber(), QString());
}

TEST(SplitBundleWindow, BundleComponentsComeFromTheWarehousesThePickerChooses)
{
    stock_tests::Fixture f;
    for (const auto& [goods, house, qty, price, batch] :
         {std::tuple{"G1", kMain, 10.0, 10.0, "A"}, std::tuple{"G2", stock_tests::kBranch, 3.0, 1.0, "D"}}) {
        OpeningBatch e;
        e.product = QString::fromUtf8(goods);
        e.warehouse = house;
        e.quantity = qty;
        e.price = price;
        e.batch = QString::fromUtf8(batch);
        ASSERT_EQ(addOpeningBatch(f.dm, f.state, e), QString());
    }
    f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_sl, t_ph) values ('G3', '100002', 0, 'K')"));
    f.dm.execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_jy, u_kc) values ('100002', '库管员', 0, 1)"));
    ui::ScriptedMessages messages;
    TF_Cfkb w(f.dm, f.state);
    w.show();
    w.cxPage->setCurrentIndex(1);
    ConversionWizard& b = *w.bundleWizard;
    EXPECT_EQ(b.number(), QStringLiteral("KB24031510001"));
    b.btnAddClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("请选择捆绑成的商品！"));

    b.btnGoodsClick();
    const int rows = b.goodsPanel->grid->model()->rowCount();
    ASSERT_GT(rows, 0);
    b.goodsPanel->grid->setCurrentIndex(b.goodsPanel->grid->model()->index(rows - 1, 0));
    b.goodsPanel->take();
    ASSERT_EQ(b.tGoods->text(), QStringLiteral("G3"));
    EXPECT_EQ(b.lKc->text(), QStringLiteral("0"));

    bool picked = false;
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ConversionPicker*>(QStringLiteral("TF_Cfkb_Add2"));
        ASSERT_NE(picker, nullptr);
        ASSERT_NE(picker->comCk, nullptr);
        picked = true;
        const auto select = [picker](const char* goods) {
            for (int row = 0; row < picker->allGoods().count(); ++row) {
                EXPECT_NE(picker->allGoods().text(row, u"g_sn"), QStringLiteral("G3")) << "the bundle is no component";
                if (picker->allGoods().text(row, u"g_sn") == QString::fromLatin1(goods))
                    picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(row, 0));
            }
        };
        picker->comCk->setCurrentIndex(1);
        select("G2");
        picker->AutoSelect();
        picker->comCk->setCurrentIndex(0);
        select("G1");
        QTimer::singleShot(0, picker, [&] {
            auto* d = picker->findChild<TF_Cfkb_Sele*>(QStringLiteral("TF_Cfkb_Sele2"));
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->tph->text(), QStringLiteral("A"));
            d->tsl->setValue(11);
            EXPECT_FALSE(d->btnOKClick());
            EXPECT_EQ(messages.lastText(), QStringLiteral("被捆绑商品的数量不能大于库存数量！"));
            d->tsl->setValue(2);
            EXPECT_TRUE(d->btnOKClick());
        });
        picker->btnSeleClick();
        picker->btnOKClick();
    });
    b.btnAddClick();
    ASSERT_TRUE(picked);
    EXPECT_EQ(f.value("select ck_sn from jxc_kbsp where g_sn='G2'"), QStringLiteral("100002"));
    EXPECT_EQ(f.value("select ck_sn from jxc_kbsp where g_sn='G1'"), QStringLiteral("100001"));
    EXPECT_EQ(b.lZje->text(), QStringLiteral("21"));
    b.tsl->setValue(3);
    b.quantityChanged();
    EXPECT_EQ(b.lCbj->text(), QStringLiteral("7"));

    b.btnNextClick();
    ASSERT_TRUE(b.reviewing());
    messages.answers = {Button::Yes};
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(f.value("select kb_cbj from jxc_kbd"), QStringLiteral("7"));
    EXPECT_EQ(f.value("select kb_sl from jxc_kbd"), QStringLiteral("3"));
    EXPECT_EQ(f.value("select ck_sn from jxc_kbd"), kMain);
}
