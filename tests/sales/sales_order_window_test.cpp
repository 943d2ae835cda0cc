/*
 * Drives the order window and the sale window through their widgets and checks the outcome in the
 * database. The first test takes an order through the entry, query and pending pages of TF_Spdd;
 * the second imports an approved order into TF_Spxs and posts the sale. Questions are answered by
 * ScriptedMessages, so the answers have to be set before the click that asks. Fixture supplies the
 * database, goods, 40 syringes in stock and the operator's state.
 */
#include "common/documents/save_pipeline.h"
#include "sales/sale.h"
#include "sales/sales_order.h"
#include "sales/texts.h"
#include "sales/windows/order_takeover_dialog.h"
#include "sales/windows/order_window.h"
#include "sales/windows/sale_window.h"
#include "tests/purchasing/typing.h"
#include "tests/sales/fixture.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/pending_page.h"
#include "ui/documents/line_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace common::documents;
using namespace sales;
using namespace sales_tests;
using purchasing_tests::child;
using purchasing_tests::typeInto;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// The number a new order window shows on the empty database; the second test uses it for an order
// inserted by hand.
const QString kOrder = QStringLiteral("XD22082810001");

struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    // Tests create their windows after the fixture, so this outlives them and is there for every
    // question they ask.
    ui::ScriptedMessages messages;

    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        state = adminState(dm);
        state.formFontSize = 9;
        state.salesOrderEnabled = true;
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
};

}  // namespace

// One order goes round fully: scanned, approved while saving, cancelled on the query page and
// approved again on the pending page.
TEST(SalesOrderWindow, AnOrderIsScannedSavedApprovedFollowedAndCancelledOnItsPages)
{
    Fixture f;
    f.state.approveOnSave = true;
    f.state.mergeSameBarcode = true;
    TF_Spdd w(f.dm, f.state);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("销售订单"));
    EXPECT_EQ(w.pages()->tabText(1), QStringLiteral("待审核销售订单"));
    EXPECT_EQ(w.pages()->tabText(2), QStringLiteral("销售订单查询"));
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), kOrder);
    // Two boxes, more than the warehouse holds, on two lines.
    for (int i = 0; i < 4; ++i) {
        // Each scan adds one box. Four boxes of 12 are 48 pieces against 40 in stock, yet every
        // scan gets its own line, even with mergeSameBarcode on.
        typeInto(w.barcodePanel()->tSptm, kBoxBarcode);
        QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Return);
    }
    EXPECT_EQ(f.value("select group_concat(ls_sl,';') from jxc_xssp where gl_djh=?", {kOrder}),
              QStringLiteral("1.0;1.0;1.0;1.0"));
    // No message at all: going beyond the stock is neither refused nor asked about.
    EXPECT_TRUE(f.messages.shown.empty()) << f.messages.lastText().toStdString();

    // One answer is enough, because a single question covers both saving and approving.
    f.messages.answers = {Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(kOrderSaveApproveQuestion));
    // Four boxes at 110 make the 440.0.
    EXPECT_EQ(f.value("select ls_status||'|'||ls_checker||'|'||ls_yfje from jxc_xsd where gl_djh=?", {kOrder}),
              QStringLiteral("1|admin|440.0"));
    EXPECT_EQ(f.value("select (select count(*) from jxc_goodslist)+(select count(*) from jxc_ysyfk)"), QStringLiteral("0"));

    // The query page lists it with what is outstanding; a cancellation only in the documents view.
    w.pages()->setCurrentWidget(w.queryPage());
    OrderQueryPage& q = *w.queryPage();
    ASSERT_EQ(q.cxGrid31->model->rowCount(), 1);
    EXPECT_EQ(q.LMsg->text(), QStringLiteral("普通客户"));
    ASSERT_EQ(q.cxGrid32->model->rowCount(), 4);
    // Each line orders one box and nothing has been delivered, so 1 is outstanding.
    EXPECT_EQ(q.cxGrid32->model->dataset().fieldByName(u"dsl").asString(), QStringLiteral("1"));
    // Switches to the view by lines. Cancelling from there is turned down with a message, so no
    // answer is prepared for it.
    q.rMxb->setChecked(true);
    EXPECT_EQ(q.cxGrid33->model->rowCount(), 4);
    q.btnUnCheck->click();
    EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(kCancelInDocumentsOnly));
    q.rDjb->setChecked(true);
    f.messages.answers = {Button::Yes};
    q.btnUnCheck->click();
    EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(kOrderCancelQuestion));
    EXPECT_EQ(f.value("select ls_status from jxc_xsd where gl_djh=?", {kOrder}), QStringLiteral("0"));
    // The query lists approved orders only, so the cancelled one leaves it at once and turns up on
    // the pending page.
    EXPECT_EQ(q.cxGrid31->model->rowCount(), 0);

    // Pending again: approved there after the question.
    w.pages()->setCurrentWidget(w.pendingPage());
    ASSERT_EQ(w.pendingPage()->gridList->model->rowCount(), 1);
    f.messages.answers = {Button::Yes};
    w.pendingPage()->checkOneClick();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("您确定审核选中的单据吗？"));
    EXPECT_EQ(f.value("select ls_status from jxc_xsd where gl_djh=?", {kOrder}), QStringLiteral("1"));
    w.reject();
}

// Prepares an approved order with 4 of 10 delivered, imports it into a sale that already has a
// typed line, and posts that sale.
TEST(SalesOrderWindow, AnOrderTakenOverIntoTheSaleFillsItsHeaderAndThePostedSaleDeliversIt)
{
    Fixture f;
    f.dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name) values ('100002','二号客户')"));
    f.dm.execSql(QStringLiteral("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_taxje,"
                                "ls_dzl,ls_tax,g_zhxs,ls_cbj,ls_cbj2,ls_zcb,dw_name,t_ph,t_yxq) "
                                "values (?,?,'admin',10,10,10,100,10,100,0,1,0,1,6,6,60,'支','B1','2024-05')"),
                 {kOrder, kSyringe});
    DocHeader h;
    h.number = kOrder;
    h.date = kToday;
    h.warehouse = kWarehouse;
    h.party = QStringLiteral("100002");
    h.operatorName = f.state.curOperatorName;
    h.lineCount = 1;
    h.note = QStringLiteral("订单备注");
    h.trade.handler = QStringLiteral("100001");
    h.trade.settleMode = 1;
    h.trade.due = 100;
    saveDocument(f.dm, f.state, salesOrderKind(), salesOrderRules(), h);
    approveSalesOrder(f.dm, f.state, kOrder);
    // Set after approval, which resets the delivered quantity. It leaves 6 for the sale.
    f.dm.execSql(QStringLiteral("update jxc_xssp set ls_cksl=4"));

    // From here on saving also approves; the delivered quantity of the order depends on that.
    f.state.approveOnSave = true;
    TF_Spxs w(f.dm, f.state);
    w.show();
    typeInto(w.barcodePanel()->tSptm, kSyringeBarcode);   // a line the whole order replaces
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Return);
    QPushButton* importButton = child<QPushButton>(w, "btnImportOrder");
    ASSERT_TRUE(importButton->isVisible());
    child<QLineEdit>(w, "tsn2")->setText(QStringLiteral("WX-7"));   // typed on the sale, kept
    bool ran = false;
    // Armed before the click, because importButton->click() doesn't return until the dialog
    // closes. The timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, &w, [&w, &ran] {
        auto* d = w.findChild<TF_Spxs_ImportDD*>();
        // A failed ASSERT leaves only the lambda; ran then stays false and the check after the
        // click ends the test.
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(d->gridOrders->model->rowCount(), 1);
        d->btnOK->click();
        // If OK didn't close the dialog, it is closed here, as the click would otherwise never
        // return.
        if (d->isVisible())
            d->reject();
    });
    importButton->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(child<QLineEdit>(w, "tghs")->text(), QStringLiteral("二号客户"));
    EXPECT_EQ(w.partyCode(), QStringLiteral("100002"));
    EXPECT_EQ(child<QLineEdit>(w, "tnote")->text(), QStringLiteral("订单备注"));
    // Index 1 is the settleMode saved with the order.
    EXPECT_EQ(child<QComboBox>(w, "comJsfs")->currentIndex(), 1);
    EXPECT_EQ(child<QLineEdit>(w, "tsn2")->text(), QStringLiteral("WX-7"));
    // The typed line has gone and the order's line has taken its place.
    EXPECT_EQ(w.lineCount(), 1);
    EXPECT_EQ(f.value("select ls_sl||'|'||gl_djh2 from jxc_lsxssp"), QStringLiteral("6.0|XD22082810001"));

    f.messages.answers = {Button::Yes, Button::Yes, Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    EXPECT_EQ(f.value("select ls_status from jxc_lsxsd"), QStringLiteral("1"));
    EXPECT_EQ(f.value("select ls_qk from jxc_xsd"), QStringLiteral("True"));
    // 4 delivered before and 6 by this sale make 10 of 10, so the line counts as finished.
    EXPECT_EQ(f.value("select ls_cksl||'|'||ls_dhbz from jxc_xssp"), QStringLiteral("10.0|1"));
    w.reject();
}
