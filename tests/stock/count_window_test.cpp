// The count window offscreen: two batches picked onto the entry page, saved with F5, refused
// when a later count exists, approved from the pending page.

#include "stock/opening_stock.h"
#include "stock/stock_count.h"
#include "stock/windows/count_dialogs.h"
#include "stock/windows/count_query_page.h"
#include "stock/windows/count_window.h"
#include "tests/stock/fixture.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kMain;
using ui::Button;

TEST(CountWindow, PickSaveAndApprove)
{
    stock_tests::Fixture f;
    for (const char* batch : {"A", "B"}) {
        OpeningBatch e;
        e.product = QStringLiteral("G1");
        e.warehouse = kMain;
        e.quantity = 5;
        e.price = 2;
        e.batch = QString::fromUtf8(batch);
        ASSERT_EQ(addOpeningBatch(f.dm, f.state, e), QString());
    }
    f.dm.execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_jy, u_kc) values ('100002', '库管员', 0, 1)"));
    ui::ScriptedMessages messages;
    TF_Kcpd w(f.dm, f.state);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("库存盘点"));
    EXPECT_EQ(w.number(), QStringLiteral("PD24031510001"));
    EXPECT_EQ(w.warehouseCode(), kMain);

    // Both batches of G1 picked at once in the batch picker.
    bool picked = false;
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<TF_Kcpd_Add*>(QStringLiteral("TF_Kcpd_Add"));
        ASSERT_NE(picker, nullptr);
        picked = true;
        ASSERT_EQ(picker->allGoods().count(), 2);
        for (int row : {0, 1, 0}) {
            picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(row, 0));
            picker->AutoSelect();
        }
        EXPECT_EQ(messages.lastText(), QStringLiteral("该商品已加入，不能重复加入！"));
        EXPECT_EQ(picker->scratchCount(), 2);
        picker->btnOKClick();
    });
    w.show_Add_Form();
    ASSERT_TRUE(picked);
    ASSERT_EQ(w.lineCount(), 2);

    // The first batch was counted 4, set in the line dialog.
    w.lines().first();
    bool edited = false;
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<TF_Kcpd_Sele*>(QStringLiteral("TF_Kcpd_Sele"));
        ASSERT_NE(d, nullptr);
        edited = true;
        EXPECT_EQ(d->gsn->text(), QStringLiteral("G1"));
        d->tsl->setText(QStringLiteral("-1"));
        d->tsl->setValue(-1);
        EXPECT_FALSE(d->btnOKClick());
        EXPECT_EQ(messages.lastText(), QStringLiteral("数量不能为负数！"));
        d->tsl->setValue(4);
        EXPECT_TRUE(d->btnOKClick());
    });
    w.btnModiClick();
    ASSERT_TRUE(edited);
    EXPECT_FALSE(w.findChild<QComboBox*>(QStringLiteral("comCk"))->isEnabled()) << "the warehouse stays with the lines";

    messages.answers = {Button::Yes};
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(f.value("select gl_djh||'|'||pd_status||'|'||ck_sn from jxc_kcpd"),
              QStringLiteral("PD24031510001|0|100001"));
    EXPECT_EQ(f.value("select pd_sl from jxc_kcpd").toDouble(), 9);
    EXPECT_EQ(w.lineCount(), 0);

    w.pages()->setCurrentWidget(w.pendingPage());
    ASSERT_EQ(w.pendingPage()->list().recordCount(), 1);
    messages.answers = {Button::Yes};
    w.pendingPage()->actCheck->trigger();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要审核当前选中的单据吗！"));
    EXPECT_EQ(f.value("select pd_status from jxc_kcpd"), QStringLiteral("1"));
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 9);
    EXPECT_EQ(w.pendingPage()->list().recordCount(), 0);

    // Found on the query page, and cancelled from there.
    w.pages()->setCurrentWidget(w.queryPage());
    ASSERT_EQ(w.queryPage()->documents().recordCount(), 1);
    EXPECT_EQ(w.queryPage()->documents().fieldByName(u"gl_djh").asString(), QStringLiteral("PD24031510001"));
    w.queryPage()->rMxb3->setChecked(true);
    EXPECT_EQ(w.queryPage()->details().recordCount(), 2);
    w.queryPage()->btn_UnChkClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("取消审核操作只能在“单据表”进行。"));
    w.queryPage()->rDjb3->setChecked(true);
    messages.answers = {Button::Yes};
    w.queryPage()->btn_UnChkClick();
    EXPECT_EQ(f.value("select pd_status from jxc_kcpd"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 10);
    EXPECT_EQ(w.queryPage()->documents().recordCount(), 0);
    w.pages()->setCurrentWidget(w.pendingPage());
    messages.answers = {Button::Yes};
    w.pendingPage()->actCheck->trigger();
    ASSERT_EQ(f.value("select pd_status from jxc_kcpd"), QStringLiteral("1"));

    // A count dated before the approved one is refused at F5.
    w.pages()->setCurrentIndex(0);
    f.dm.execSql(QStringLiteral("update jxc_kcpd set pd_rq='2024-03-16'"));
    ASSERT_EQ(quickAddBatch(f.dm, f.state.curOperatorName, kMain,
                            {QStringLiteral("G1"), QStringLiteral("A"), QString(), QString(), QString()}),
              QString());
    w.reloadEntryLines(transferPickedBatches(f.dm, f.state, w.context(common::documents::DocTarget::Entry)).number);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), QStringLiteral("在【2024-03-15】日期之后已有盘点单，不能再次盘点！"));
    messages.answers = {Button::No};
    w.reject();
    EXPECT_EQ(f.value("select count(*) from jxc_kcpdsp where gl_djh='PD24031510002'"), QStringLiteral("0"));
}
