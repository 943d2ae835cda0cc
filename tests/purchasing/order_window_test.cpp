/*
 * Follows purchase orders through the windows that handle them: scanning and saving, approval from
 * the pending page, the query with its cancellation, import into a receipt, and the line dialog.
 * Orders come either from scans in the window or from rows written directly and then approved by
 * the program's own routine. Results are read from the tables after each step, because a status or
 * link written by one window is what the next one works from. Questions are answered from a script
 * that has to be loaded before the step that asks.
 */
#include "common/documents/orders.h"
#include "purchasing/purchase_order.h"
#include "purchasing/windows/order_lists.h"
#include "purchasing/windows/order_window.h"
#include "purchasing/windows/receipt_window.h"
#include "ui/documents/line_dialog.h"
#include "tests/purchasing/fixture.h"
#include "tests/purchasing/typing.h"
#include "ui/date_parts.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/pending_page.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;
using ui::Button;

namespace {

QString sql(db::TF_DataModule& dm, const char* statement, const db::Params& params = {})
{
    return dm.getSqlValue(QString::fromUtf8(statement), params);
}

// The database comes first because dm refers into it and the state is loaded through it. The
// script for messages is part of the fixture, so it is in place before a test creates its window
// and outlives it.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;

    Fixture()
    {
        addGoods(dm);
        state = adminState(dm);
        // This switch goes with the import button that the receipt window is expected to show
        // further down.
        state.purchaseOrderEnabled = true;
        state.goodsReceiptEnabled = false;
        // Both print switches are off so that saving does not go on to print.
        state.printSalesOnSave = false;
        state.printPurchaseOnSave = false;
        state.formFontSize = 9;
    }
};

// Takes the common base class, so the helper does not depend on the order window itself.
void scanBarcode(ui::DocumentWindow& w, const QString& barcode)
{
    typeInto(w.barcodePanel()->tSptm, barcode);
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Return);
}

}  // namespace

TEST(OrderWindow, ScannedLinesAreSavedPendingApprovedAndFollowedInTheQuery)
{
    Fixture f;
    TF_Cgd w(f.dm, f.state);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("采购订单"));
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CD22082810001"));
    scanBarcode(w, kSyringeBarcode);
    scanBarcode(w, kSyringeBarcode);
    // adminState turns mergeSameBarcode on, so two lines here show that the setting has no effect
    // on orders.
    ASSERT_EQ(w.lines().recordCount(), 2) << "an order never merges two scans";

    f.messages.answers = {Button::Yes};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    EXPECT_EQ(f.messages.lastText(),
              QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购订单，可以在“待审核\r\n\r\n"
                             "采购订单”面板中，进行修改及审核操作！"));
    EXPECT_EQ(sql(f.dm, "select j_status||'|'||ghs_sn||'|'||ck_sn||'|'||u_sn from jxc_cgd where gl_djh='CD22082810001'"),
              QStringLiteral("0|100001|100001|100001"));
    // The newest log entry is read. It says 2 kinds of goods although the same syringe was scanned
    // twice, so the figure counts lines and not distinct products.
    EXPECT_EQ(sql(f.dm, "select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加未审核采购订单CD22082810001，共2种商品"));
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CD22082810002"));

    w.pages()->setCurrentWidget(w.pendingPage());
    f.messages.answers = {Button::Yes};
    // Approval is asked for first; the Yes turns the order's status from 0 into 1.
    w.pendingPage()->checkOneClick();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("您确认审核当前单据吗？"));
    EXPECT_EQ(sql(f.dm, "select j_status from jxc_cgd where gl_djh='CD22082810001'"), QStringLiteral("1"));

    w.pages()->setCurrentWidget(w.query);
    ASSERT_EQ(w.query->lists->ordersGrid->model->rowCount(), 1);
    EXPECT_EQ(w.query->lists->orderLinesGrid->model->rowCount(), 2);
    // "已导入" is a box, not the word the database keeps.
    const ui::LineGridModel& orders = *w.query->lists->ordersGrid->model;
    // The column is looked up by field name, so the check survives a change in the column order.
    const QModelIndex taken = orders.index(0, orders.columnOf(QStringLiteral("j_qk")));
    EXPECT_EQ(orders.data(taken, Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_FALSE(orders.data(taken, Qt::DisplayRole).isValid());
    // The cancel button acts on a whole order, so with the line view chosen it is refused and the
    // status stays as it is.
    w.query->lists->rMxb->setChecked(true);
    EXPECT_EQ(w.query->lists->linesGrid->model->rowCount(), 2);
    w.query->btnUnChk->click();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("取消审核操作只能在“单据表”进行。"));
    w.query->lists->rDjb->setChecked(true);
    f.messages.answers = {Button::Yes};
    w.query->btnUnChk->click();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("您的操作将取消审核当前的单据，确认吗？"));
    EXPECT_EQ(sql(f.dm, "select j_status from jxc_cgd where gl_djh='CD22082810001'"), QStringLiteral("0"));
    // Back at status 0 the order drops out of the query, whose list goes from 1 row to none.
    EXPECT_EQ(w.query->lists->ordersGrid->model->rowCount(), 0);
    w.reject();
}

TEST(OrderWindow, AnOrderTakenIntoTheReceiptIsSavedWithItsLinks)
{
    Fixture f;
    const QString order = QStringLiteral("CD22082810001");
    f.dm.execSql(QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,u_sn,a_name,j_status,j_note,j_jsfs,j_kmmc,"
                                "j_yfje,j_sfje) values (?,'100001','100001','2022-08-20','100001','admin',0,'六月补货',0,'现金',8,8)"),
                 {order});
    // 10 masks at 0.8 make 8, the same amount the header above carries as due and paid.
    f.dm.execSql(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn,a_name,dw_name,jh_dj,jh_sl,jh_zsl,jh_dzl,jh_tax,jh_taxdj,"
                                "jh_je,jh_taxje,jh_zje) values (?,?,'admin','只',0.8,10,10,1,0,0.8,8,0,8)"),
                 {order, kMask});
    // Approved by the real routine instead of writing status 1 into the row; a refusal ends the
    // test here.
    ASSERT_TRUE(approvePurchaseOrder(f.dm, f.state, order).approved());

    TF_Cgjh w(f.dm, f.state);
    w.show();
    auto* import = w.findChild<QPushButton*>(QStringLiteral("btnImportOrder"));
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isVisible());
    bool ran = false;
    // The click on the import button does not return while the dialog is open, so the work inside
    // it is queued beforehand and ran tells whether it took place.
    QTimer::singleShot(0, &w, [&w, &ran] {
        auto* d = w.findChild<TF_Cgjh_ImportDD*>();
        ASSERT_NE(d, nullptr);
        ran = true;
        // The order is dated eight days before the 28th; the range for all time makes sure it is
        // listed.
        d->lists->dates->choose(ui::QuickRange::AllTime, QDate(2022, 8, 28));
        EXPECT_EQ(d->lists->ordersGrid->model->rowCount(), 1);
        EXPECT_EQ(d->lists->orderLinesGrid->model->rowCount(), 1);
        d->btnOK->click();
        // If OK left the dialog open, the click below would never return and the test would hang,
        // so it is closed by force.
        if (d->isVisible())
            d->reject();
    });
    import->click();
    ASSERT_TRUE(ran);
    ASSERT_EQ(w.lines().recordCount(), 1);
    EXPECT_EQ(child<QLineEdit>(w, "tnote")->text(), QStringLiteral("六月补货"));
    EXPECT_EQ(child<QLineEdit>(w, "tsn2")->text(), order);

    f.messages.answers = {Button::Yes};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    // The receipt keeps the order's number and remark, and the order is marked as imported in
    // turn.
    EXPECT_EQ(sql(f.dm, "select j_sn2||'|'||j_note from jxc_jhd"), order + QStringLiteral("|六月补货"));
    EXPECT_EQ(sql(f.dm, "select j_qk from jxc_cgd where gl_djh=?", {order}), QStringLiteral("True"));
    // The comparison yields 1 when the receipt line's id3 equals the order line's id2. The
    // subquery has no condition, which works because the database holds a single order line.
    EXPECT_EQ(sql(f.dm, "select gl_djh2||'|'||jh_sl||'|'||(id3=(select id2 from jxc_cgsp)) from jxc_jhsp"),
              order + QStringLiteral("|10.0|1"));
    w.reject();
}

TEST(OrderWindow, TheLineDialogOpensAScannedLineAtTodayAndAsksAboutABatchOfAnotherExpiry)
{
    Fixture f;
    f.state.expiryToDay = true;
    // Batch B1 is in stock with the expiry 2025-06. The dialog later enters 2025-06-30 for the
    // same batch, which counts as a different expiry and triggers the question.
    f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_sl) values (?,'100001','B1','2025-06',3)"),
                 {kSyringe});
    TF_Cgd w(f.dm, f.state);
    w.show();
    scanBarcode(w, kSyringeBarcode);
    ASSERT_EQ(w.lines().recordCount(), 1);
    bool ran = false;
    QTimer::singleShot(0, &w, [&w, &f, &ran] {
        auto* d = w.findChild<ui::LineDialog*>();
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("商品信息(采购订单)"));
        EXPECT_FALSE(d->chkYxq->isChecked()) << "the placeholder expiry opens at today";
        EXPECT_EQ(d->dateYxq->date(), QDate(2022, 8, 28));
        d->tph->setText(QStringLiteral("B1"));
        // The operator clicks into a part of the date and types its digits.
        ui::pickDatePartsOnClick(*qApp);
        // In 2022-08-28 the cursor positions 2, 6 and 9 fall inside the year, month and day.
        // Typing in this order passes through 2025-08-28 and 2025-06-28 to 2025-06-30, and each of
        // these is a valid date.
        for (const auto& [position, digits] : {std::pair{2, "2025"}, {6, "06"}, {9, "30"}}) {
            clickAtCursorPosition(d->dateYxq->findChild<QLineEdit*>(), position);
            QTest::keyClicks(d->dateYxq, QString::fromLatin1(digits));
        }
        EXPECT_EQ(d->dateYxq->date(), QDate(2025, 6, 30));
        f.messages.answers = {Button::No};
        d->btnOKClick();
        EXPECT_TRUE(f.messages.lastText().startsWith(QStringLiteral("该批号商品的有效期不同于以往批次，请检查！")));
        EXPECT_TRUE(d->isVisible()) << "No keeps the dialog open";
        // After No the table still holds the placeholder from the scan, so nothing is written
        // before the question is confirmed.
        EXPECT_EQ(sql(f.dm, "select t_yxq from jxc_cgsp"), QStringLiteral("0000-00"));
        f.messages.answers = {Button::Yes};
        d->btnOKClick();
        EXPECT_FALSE(d->isVisible());
        // Closes a dialog that refused to close, since btnModiClick would otherwise keep waiting
        // for it.
        if (d->isVisible())
            d->reject();
    });
    w.btnModiClick();
    ASSERT_TRUE(ran);
    // The expiry is kept to the day, as expiryToDay asks.
    EXPECT_EQ(sql(f.dm, "select t_ph||'|'||t_yxq from jxc_cgsp"), QStringLiteral("B1|2025-06-30"));
    w.reject();
}
