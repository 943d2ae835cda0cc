/*
 * Drives the sale window as a user would, by typing, key presses and clicks, and checks the result
 * in the widgets and in the database. Fixture supplies the stocked database, the run state and
 * scripted replies to message boxes. Line, approval and price dialogs block the call that opens
 * them, so a test queues its steps on a zero timer first and then triggers the dialog. Those steps
 * run inside the dialog's event loop, and a flag or a later check proves that they ran. The sales
 * go from scan through edit and save to approval, and the last test checks that a customer search
 * does not outlive its window.
 */
#include "masterdata/windows/price_dialogs.h"
#include "sales/sale.h"
#include "sales/texts.h"
#include "ui/documents/line_dialog.h"
#include "sales/windows/sale_window.h"
#include "statistics/windows/filter_dialogs.h"
#include "ui/statistics/statistics_view.h"
#include "tests/purchasing/typing.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"
#include "ui/documents/approval_dialog.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/pending_page.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace sales;
using namespace sales_tests;
using purchasing_tests::child;
using purchasing_tests::typeInto;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// The Return key is what submits the barcode. Nothing is returned, so a caller looks at the lines
// or at the last message to see how the scan ended.
void scanBarcode(TF_Spxs& w, const QString& barcode)
{
    typeInto(w.barcodePanel()->tSptm, barcode);
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Return);
}

// Runs `drive` on the line dialog once the window has opened it; a dialog the steps left
// open is closed, so that a failing test cannot hang.
void whenLineDialogOpens(TF_Spxs& w, std::function<void(ui::LineDialog&)> drive, bool* ran)
{
    // This must be queued before the dialog is opened, since the opening call does not return
    // until it closes. The steps are moved into the lambda because this function has returned by
    // the time they run. With the window as context, the timer is dropped if the window goes
    // first.
    QTimer::singleShot(0, &w, [&w, drive = std::move(drive), ran] {
        auto* d = w.findChild<ui::LineDialog*>();
        // A failed ASSERT leaves the lambda but not the test, so callers check the ran flag after
        // the dialog has closed.
        ASSERT_NE(d, nullptr);
        *ran = true;
        drive(*d);
        if (d->isVisible())
            d->reject();
    });
}

// Returns a single value as text. Statements are converted from UTF-8 because some contain Chinese
// literals.
QString sql(db::TF_DataModule& dm, const char* statement, const db::Params& params = {})
{
    return dm.getSqlValue(QString::fromUtf8(statement), params);
}

// Members are built in the order declared: dm refers into t, so t has to stay first. Tests adjust
// the state before they construct the window, unless a later change is the very thing under test.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;

    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        // There is no where clause, so the value is set for every user before the admin state is
        // made.
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        state = adminState(dm);
        state.taxEnabled = true;
        state.discountEnabled = true;
        state.formFontSize = 9;
        state.minDiscount = 0.8;
    }
};

}  // namespace

TEST(SaleWindow, ScanEditChangeALineAndCloseWithoutSaving)
{
    Fixture f;
    TF_Spxs w(f.dm, f.state);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("商品销售"));
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), kFirst);
    EXPECT_EQ(child<QLineEdit>(w, "tghs")->text(), QStringLiteral("普通客户"));
    EXPECT_EQ(w.partyCode(), kCustomer);
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), QStringLiteral("主仓库"));
    EXPECT_TRUE(child<QComboBox>(w, "comCk")->isEnabled());

    scanBarcode(w, kMaskBarcode);
    EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(kBarcodeNotInWarehouse));
    scanBarcode(w, kSyringeBarcode);
    scanBarcode(w, kBoxBarcode);
    // The mask was refused, so there are two lines: the syringe at 10 and the box at 110, which
    // make the 120 due.
    ASSERT_EQ(w.lines().recordCount(), 2);
    EXPECT_FALSE(child<QComboBox>(w, "comCk")->isEnabled()) << "the warehouse stays while lines exist";
    EXPECT_EQ(w.lines().fieldByName(u"dw_name").asString(), QStringLiteral("盒"));
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 120);
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tsfje")->value(), 120) << "received follows due";

    // A discount under the floor in the grid: the message, and no discount.
    w.lines().first();
    // Edits name their line by id, so they do not depend on which row is current.
    const std::int64_t first = w.lines().fieldByName(u"id").asInteger();
    w.setChange(QStringLiteral("0.5"), common::documents::CellField::Discount, first);
    EXPECT_EQ(f.messages.lastText(), minDiscountText(0.8, true));
    w.setChange(QStringLiteral("3"), common::documents::CellField::Qty, first);
    // A discount of 1.0 shows that the 0.5 was not kept, and 3 at 10 give 30. With the box at 110
    // the amount due becomes 140.
    EXPECT_EQ(sql(f.dm, "select ls_sl||'/'||ls_zje||'/'||ls_dzl from jxc_lsxssp where id=?", {db::Value(qint64(first))}),
              QStringLiteral("3.0/30.0/1.0"));
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 140);

    // The box line changed in the dialog: 2 boxes of 12 from 40, 100 each.
    w.lines().last();
    // Filled by reference from the queued steps, so it has to live until btnModiClick has
    // returned.
    bool ran = false;
    whenLineDialogOpens(
        w,
        [&](ui::LineDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("商品信息(商品销售)"));
            EXPECT_EQ(d.comDw->currentText(), QStringLiteral("盒"));
            EXPECT_EQ(d.tph->text(), QStringLiteral("B1"));
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("gkc1"))->text(), QStringLiteral("40"));
            typeInto(d.tsl, QStringLiteral("4"));
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(kStockBelowRefused)) << "48 of 40";
            // The refused quantity must leave the dialog open, because the following steps correct
            // it in place: 2 boxes take 24 of the 40 in stock.
            ASSERT_TRUE(d.isVisible());
            typeInto(d.tsl, QStringLiteral("2"));
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_FALSE(d.isVisible());
        },
        &ran);
    w.btnModiClick();
    EXPECT_TRUE(ran);
    // Two boxes are 24 base units. The total is 2 times 110 and the cost 2 times 72, while ls_cbj
    // stays the cost of one box.
    EXPECT_EQ(sql(f.dm, "select ls_sl||'/'||ls_zsl||'/'||ls_zje||'/'||ls_cbj||'/'||ls_zcb from jxc_lsxssp where dw_name='盒'"),
              QStringLiteral("2.0/24.0/220.0/72.0/144.0"));
    // The 220 of the box line and the 30 of the syringe line.
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 250);

    // Closing asks; Cancel keeps window and lines, No deletes only this operator's lines.
    f.messages.answers = {Button::Cancel};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Escape);
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("当前单据还未保存，是否保存？"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(sql(f.dm, "select count(*) from jxc_lsxssp"), QStringLiteral("2"));
    // A line of another operator under the same number. It must survive the No below, which is why
    // deleting by number alone would not do.
    f.dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,a_name,g_sn,ls_zje) values (?,'小王',?,1)"), {kFirst, kSyringe});
    f.messages.answers = {Button::No};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(sql(f.dm, "select group_concat(a_name) from jxc_lsxssp"), QStringLiteral("小王"));
}

TEST(SaleWindow, ReceivedStaysAsTypedAndTheWarehouseFreesAfterTheLastLine)
{
    Fixture f;
    // With this setting the received amount does not follow the due amount: it stays at 0 while
    // due rises to 10.
    f.state.salePaidDefault = 1;
    TF_Spxs w(f.dm, f.state);
    w.show();
    scanBarcode(w, kSyringeBarcode);
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 10);
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tsfje")->value(), 0);
    EXPECT_FALSE(child<QComboBox>(w, "comCk")->isEnabled());
    // Deleting asks first, so the reply has to be ready before the click.
    f.messages.answers = {Button::Yes};
    w.btnDelClick();
    EXPECT_EQ(w.lines().recordCount(), 0);
    EXPECT_TRUE(child<QComboBox>(w, "comCk")->isEnabled());
}

TEST(SaleWindow, SaveWithF5AndApproveInTheDialog)
{
    Fixture f;
    f.state.settleDiffMode = 1;
    TF_Spxs w(f.dm, f.state);
    w.show();
    // Scanning the same barcode twice gives two lines of 10 here, which is why the pending page
    // later shows two lines and the header stores 20 due.
    scanBarcode(w, kSyringeBarcode);
    scanBarcode(w, kSyringeBarcode);
    child<QComboBox>(w, "comJsfs")->setCurrentIndex(1);
    f.messages.answers = {Button::Yes};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    EXPECT_EQ(f.messages.lastText(), saleKind().saveQuestionPending);
    // Status 0 marks the saved sale as waiting. The settlement choice at index 1 is stored as 1,
    // and the approver changes it later.
    EXPECT_EQ(sql(f.dm, "select ls_status||'|'||kh_sn||'|'||ck_sn||'|'||ls_yfje||'|'||ls_jsfs||'|'||ls_crk from jxc_lsxsd "
                        "where gl_djh=?",
                  {kFirst}),
              QStringLiteral("0|100001|100001|20.0|1|1"));
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("XS22082810002")) << "a new sale follows";

    // The pending page lists it; the approver takes 15 and settles by the payment.
    w.pages()->setCurrentWidget(w.pendingPage());
    ui::PendingPage& page = *w.pendingPage();
    ASSERT_EQ(page.list().recordCount(), 1);
    EXPECT_EQ(page.lines().recordCount(), 2);
    QString viewed;
    // Replaces the window's view step with one that records the number, so the action can be
    // checked without opening another dialog.
    w.dialogs.view = [&viewed](const QString& number) { viewed = number; };
    page.setShspList();
    page.actView->trigger();
    EXPECT_EQ(viewed, kFirst);
    bool ran = false;
    // Queued before the approve action for the same reason as with the line dialog: the action
    // returns after the dialog has closed.
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<ui::ApprovalDialog*>();
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(d->lSn->text(), kFirst);
        EXPECT_EQ(d->lGhs->text(), QStringLiteral("普通客户"));
        typeInto(d->tsfje, QStringLiteral("15"));
        d->comJsfs->setCurrentIndex(0);
        QTest::keyClick(d->tnote, Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
    });
    page.actCheck->trigger();
    ASSERT_TRUE(ran);
    // Of the 20 due 15 were received, and the missing 5 is booked in ls_yhje. Status 1 and the
    // checker show that the approval was stored.
    EXPECT_EQ(sql(f.dm, "select ls_status||'|'||ls_sfje||'|'||ls_yhje||'|'||ls_checker from jxc_lsxsd where gl_djh=?",
                  {kFirst}),
              QStringLiteral("1|15.0|5.0|admin"));
    // The two single syringes have come off the opening stock of 40.
    EXPECT_EQ(sql(f.dm, "select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("38"));
    EXPECT_EQ(page.list().recordCount(), 0);
}

namespace {

// Once the price picker is open: a double click on the price of that caption, or Esc.
void whenPricePickerOpens(const QString& caption)
{
    // The caption is captured by value, since the caller's string may be gone when the timer
    // fires.
    QTimer::singleShot(0, [caption] {
        // The picker opens on top of the line dialog, so it is found as the active modal widget
        // and not through the sale window.
        auto* picker = qobject_cast<masterdata::TF_Price*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        if (caption.isEmpty()) {
            QTest::keyClick(picker, Qt::Key_Escape);
            return;
        }
        // The price field is reached through its label: the buddy of the label with this caption
        // gets the double click that takes the price.
        for (QLabel* l : picker->findChildren<QLabel*>())
            if (l->text() == caption && l->buddy())
                QTest::mouseDClick(l->buddy(), Qt::LeftButton);
        // Still open means that no label matched. It is closed here so that the test fails instead
        // of waiting in the picker's event loop.
        if (picker->isVisible()) {
            ADD_FAILURE() << "no price under " << caption.toStdString();
            picker->reject();
        }
    });
}

}  // namespace

TEST(SaleWindow, ThePriceButtonTakesALevelPriceAsIfTyped)
{
    Fixture f;
    // Five different level prices, so the value that arrives shows which level was taken.
    f.dm.execSql(QStringLiteral("update jxc_goods set g_sj1=10.5,g_sj2=11,g_sj3=11.5,g_sj4=12,g_sj5=12.5 where g_sn=?"),
                 {kSyringe});
    f.state.allowEditSalePrice = true;
    TF_Spxs w(f.dm, f.state);
    w.show();
    scanBarcode(w, kSyringeBarcode);
    w.lines().first();
    bool ran = false;
    whenLineDialogOpens(
        w,
        [&](ui::LineDialog& d) {
            ASSERT_NE(d.btnSpsj, nullptr);
            EXPECT_TRUE(d.btnSpsj->isEnabled());
            // The quantity is typed before the price is picked, so the total can be checked: 2 at
            // 11.5 make 23.
            typeInto(d.tsl, QStringLiteral("2"));
            whenPricePickerOpens(QStringLiteral("3.三级批发价："));
            d.btnSpsj->click();
            EXPECT_DOUBLE_EQ(d.tdj->value(), 11.5);
            EXPECT_DOUBLE_EQ(d.tzje->value(), 23) << "the total follows the price";
            // An empty caption makes the helper press Esc, and the price picked before must
            // remain.
            whenPricePickerOpens({});
            d.btnSpsj->click();
            EXPECT_DOUBLE_EQ(d.tdj->value(), 11.5) << "Esc writes nothing";
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    w.btnModiClick();
    EXPECT_TRUE(ran);
    EXPECT_EQ(sql(f.dm, "select ls_dj||'/'||ls_zje from jxc_lsxssp"), QStringLiteral("11.5/23.0"));

    // Without the right to change sale prices the button is off with the price.
    f.state.allowEditSalePrice = false;
    // Still true from the first dialog, so without the reset the check at the end would prove
    // nothing.
    ran = false;
    // These steps only look and leave the dialog open; whenLineDialogOpens then rejects it. The
    // window was built while the right was on, so the dialog must follow the state as it is now.
    whenLineDialogOpens(
        w,
        [&](ui::LineDialog& d) {
            ASSERT_NE(d.btnSpsj, nullptr);
            EXPECT_FALSE(d.tdj->isEnabled());
            EXPECT_FALSE(d.btnSpsj->isEnabled());
        },
        &ran);
    w.btnModiClick();
    EXPECT_TRUE(ran);
}

TEST(SaleWindow, CustomerSearchEndsWithTheWindow)
{
    Fixture f;
    // Copies kt_sn from the existing customer, so the new row differs in its number, its name and
    // the short key that the search types.
    f.dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kt_sn,kh_forbid) "
                                "select '100002','华康医院','HKYY',kt_sn,0 from jxc_khxx where kh_sn=?"),
                 {kCustomer});
    {
        TF_Spxs w(f.dm, f.state);
        w.show();
        auto* tghs = child<QLineEdit>(w, "tghs");
        tghs->clear();
        QTest::keyClicks(tghs, QStringLiteral("HK"));
        ASSERT_TRUE(w.partyPanel()->isVisible());
        EXPECT_EQ(w.partyPanel()->dataset().recordCount(), 1);
        // The first Esc goes to the customer field and the second, sent to the barcode field,
        // closes the window. No line was scanned, so no reply is scripted.
        QTest::keyClick(tghs, Qt::Key_Escape);
        QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Escape);
        ASSERT_FALSE(w.isVisible());
    }
    // The salesman statistics' filter: its button lists the customers without a key.
    statistics::TF_DocFilter filter(f.dm, f.state, statistics::salesmanSalesDocFilter());
    filter.show();
    EXPECT_TRUE(filter.tParty->text().isEmpty());
    filter.btnParty->click();
    ASSERT_TRUE(filter.picker->isVisible());
    // The query is read from the data module, which outlives the window. Both customers must be
    // listed; a search key left over from HK would give 1.
    EXPECT_EQ(f.dm.query(u"Q_Khxx").recordCount(), 2);
}
