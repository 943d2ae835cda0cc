/*
 * Drives the purchase receipt window with key presses, clicks and typed text, then compares what
 * its controls show with what reached the database. Each test builds a Fixture holding the
 * database, the settings and the scripted replies, and opens a TF_Cgjh on it. Replies must be set
 * before the key or date change that raises the question. Steps for a modal dialog must be
 * scheduled with a timer before the call that opens it, because that call returns only when the
 * dialog has closed. Callbacks in w.dialogs take the place of product entry, supplier entry and
 * printing.
 */
#include "ui/documents/line_dialog.h"
#include "purchasing/windows/receipt_window.h"
#include "tests/purchasing/fixture.h"
#include "tests/purchasing/typing.h"
#include "tests/support/qt_printers.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/contract_dialog.h"
#include "ui/documents/inputs.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// Submits the code with Return and checks nothing itself; callers look at the lines or the last
// message to learn how the scan ended.
void scanBarcode(TF_Cgjh& w, const QString& barcode)
{
    typeInto(w.barcodePanel()->tSptm, barcode);
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Return);
}

// Runs `drive` on the line dialog once the window has opened it; the dialog is closed
// afterwards if the steps left it open, so that a failing test cannot hang.
void whenLineDialogOpens(TF_Cgjh& w, std::function<void(ui::LineDialog&)> drive, bool* ran)
{
    // A zero timer cannot fire until an event loop runs, and the next one to run is the dialog's
    // own. The steps therefore act on the open dialog while the opening call is still waiting, and
    // ran must outlive that call.
    QTimer::singleShot(0, &w, [&w, drive = std::move(drive), ran] {
        auto* d = w.findChild<ui::LineDialog*>();
        // ASSERT leaves only this lambda and not the test. The flag then stays false, so the
        // caller has to check it after the opening call.
        ASSERT_NE(d, nullptr);
        *ran = true;
        // An ASSERT that fails inside the steps returns to this point, so the check below still
        // closes the dialog and releases the caller.
        drive(*d);
        if (d->isVisible())
            d->reject();
    });
}

QString sql(db::TF_DataModule& dm, const char* statement, const db::Params& params = {})
{
    return dm.getSqlValue(QString::fromUtf8(statement), params);
}

// Members are built in this order and destroyed in reverse. dm refers into t, so t has to come
// first. The tests declare their windows after the fixture, so a window is gone before its
// database.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;

    Fixture()
    {
        addGoods(dm);
        // A second supplier that is not the default, so that searching and switching have
        // something to find.
        dm.execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_tele,ghs_forbid,ghs_default,ck_sn,gt_name) "
                                  "values ('100002','华康医疗器械有限公司','HKYLQXYXGS','0571-88886666',0,0,'-1','经营企业')"));
        state = adminState(dm);
        // With acceptance off, saved lines count as received at once. With expiryToDay off, expiry
        // is stored to the month, such as 2023-03. Printing on save stays off until a test turns
        // it on.
        state.goodsReceiptEnabled = false;
        state.taxEnabled = true;
        state.discountEnabled = true;
        state.expiryToDay = false;
        state.formFontSize = 9;
        state.printPurchaseOnSave = false;
    }
};

}  // namespace

TEST(ReceiptWindow, ScanTwoBarcodesEditACellSaveAndReopen)
{
    Fixture f;
    // The programs' own font, so that the picture shows what an operator sees.
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    {
        // The enclosing braces end this window's life without closing it, so the line entered last
        // is neither saved nor discarded.
        TF_Cgjh w(f.dm, f.state);
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("采购进货"));
        EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22082810001"));
        EXPECT_EQ(child<QLineEdit>(w, "tghs")->text(), QStringLiteral("普通供货商"));
        EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), QStringLiteral("主仓库"));
        EXPECT_EQ(child<QComboBox>(w, "comUser")->currentText(), QStringLiteral("默认员工"));
        EXPECT_EQ(child<QComboBox>(w, "comJsfs")->currentText(), QStringLiteral("余款记入应付帐"));
        EXPECT_TRUE(w.barcodePanel()->isVisible());
        EXPECT_FALSE(child<QPushButton>(w, "btnModi")->isVisible());

        scanBarcode(w, kSyringeBarcode);
        scanBarcode(w, kSyringeBarcode);
        scanBarcode(w, kMaskBarcode);
        scanBarcode(w, QStringLiteral("123"));
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        EXPECT_EQ(w.barcodePanel()->tSptm->text(), QStringLiteral("123")) << "an unknown barcode stays in the box";
        // The repeated syringe merged into one line and the unknown code added none, so four scans
        // leave two lines.
        ASSERT_EQ(w.lines().recordCount(), 2);
        EXPECT_TRUE(child<QPushButton>(w, "btnModi")->isVisible());
        EXPECT_EQ(w.grid()->model->index(0, w.grid()->model->columnOf(QStringLiteral("jh_sl"))).data().toString(),
                  QStringLiteral("2.00"));

        // Twelve masks typed into the quantity cell of the second line.
        QTableView* view = w.grid()->view;
        const QModelIndex qty = w.grid()->model->index(1, w.grid()->model->columnOf(QStringLiteral("jh_sl")));
        view->setFocus();
        view->setCurrentIndex(qty);
        // The first digit goes to the table, which opens the editor with it. The second has to go
        // to the editor itself to make 12.
        QTest::keyClick(view, Qt::Key_1, Qt::NoModifier);
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "typing opened the cell";
        QTest::keyClick(editor, Qt::Key_2);
        EXPECT_EQ(editor->text(), QStringLiteral("12"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over once the key is done, and the grid writes it after that.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // 12 masks at 0.8 make 9.6. Together with two syringes at 0.46, which make 0.92, the total
        // due is 10.52.
        EXPECT_EQ(sql(f.dm, "select jh_sl||'/'||jh_zje from jxc_jhsp where g_sn=?", {kMask}), QStringLiteral("12.0/9.6"));
        EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 10.52);
        EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tsfje")->value(), 10.52) << "the paid amount follows the due amount";
        EXPECT_EQ(w.lines().fieldByName(u"g_sn").asString(), kMask) << "the grid stays on the edited line";

        // A zero typed into a quantity is taken as 1.
        w.setChange(QStringLiteral("0"), common::documents::CellField::Qty, w.lines().fieldByName(u"id").asInteger());
        EXPECT_EQ(sql(f.dm, "select jh_sl from jxc_jhsp where g_sn=?", {kMask}), QStringLiteral("1"));
        // Puts the 12 back, because the amounts checked after the save are again 10.52.
        w.setChange(QStringLiteral("12"), common::documents::CellField::Qty, w.lines().fieldByName(u"id").asInteger());

        w.resize(1180, 700);
        w.grid()->fitColumns();
        QApplication::processEvents();
        const QString shots = QStringLiteral(CORVANE_SCREENSHOT_DIR);
        QDir().mkpath(shots);
        EXPECT_TRUE(w.grab().save(shots + QStringLiteral("/purchase_receipt.png")));

        // Save with F5.
        f.messages.answers = {Button::Yes};
        QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(),
                  QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n"
                                 "购单”面板中，进行修改及审核操作！"));
        EXPECT_EQ(sql(f.dm, "select j_status||'|'||ghs_sn||'|'||ck_sn||'|'||u_sn||'|'||a_name||'|'||j_jhrq||'|'||j_jsfs "
                            "from jxc_jhd where j_sn='CJ22082810001'"),
                  QStringLiteral("0|100001|100001|100001|admin|2022-08-28|1"));
        EXPECT_EQ(sql(f.dm, "select j_yfje from jxc_jhd"), QStringLiteral("10.52"));
        EXPECT_EQ(sql(f.dm, "select j_sfje from jxc_jhd"), QStringLiteral("10.52"));
        // Counts the lines whose received quantity equals the quantity bought; both do, since
        // acceptance is off.
        EXPECT_EQ(sql(f.dm, "select count(*) from jxc_jhsp where j_sn='CJ22082810001' and jh_rksl=jh_sl"), QStringLiteral("2"));
        EXPECT_EQ(sql(f.dm, "select log_note from jxc_log order by id desc limit 1"),
                  QStringLiteral("增加未审核进货单CJ22082810001，共2种商品"));

        // The next document starts at once, empty.
        EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22082810002"));
        EXPECT_EQ(w.lines().recordCount(), 0);
        EXPECT_TRUE(child<QPushButton>(w, "btnOK")->isEnabled());
        EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 0);

        // A line is entered and the program stops without closing the window.
        scanBarcode(w, kMaskBoxBarcode);
        EXPECT_EQ(w.lines().fieldByName(u"dw_name").asString(), QStringLiteral("盒"));
    }
    // The next time the window starts a document the same number comes back with its line.
    TF_Cgjh w(f.dm, f.state);
    w.show();
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22082810002"));
    EXPECT_EQ(w.lines().recordCount(), 1);
    EXPECT_TRUE(child<QPushButton>(w, "btnModi")->isVisible());
    // The due amount is worked out again from the stored line, one box at 38.5.
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 38.5);

    // Closing asks; Cancel keeps the window, No discards this operator's lines.
    f.messages.answers = {Button::Cancel};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Escape);
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("当前单据还未保存，是否保存？"));
    EXPECT_TRUE(w.isVisible());
    // Another operator's line under the same number, written straight to the table. Discarding has
    // to select by operator as well as by number, or this row would be lost too.
    f.dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,a_name,g_sn,jh_zje) values ('CJ22082810002','小王',?,1)"), {kSyringe});
    f.messages.answers = {Button::No};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(sql(f.dm, "select group_concat(a_name) from jxc_jhsp where j_sn='CJ22082810002'"), QStringLiteral("小王"));

    // The kept window sets itself up again when it is shown the next time.
    w.show();
    // The same number is offered again although the other operator's line still carries it, and
    // that line is not shown here.
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22082810002"));
    EXPECT_EQ(w.lines().recordCount(), 0);
    EXPECT_TRUE(w.lines().active());
    // The font belongs to the whole application, so later tests would inherit it if it were not
    // put back.
    QApplication::setFont(before);
}

TEST(ReceiptWindow, LineDialogComputesAndWritesTheLine)
{
    Fixture f;
    // A supplier quote of 0.48, unlike the last purchase price. The dialog's label is still
    // expected to show 0.50, so the quote cannot be mistaken for it.
    f.dm.execSql(QStringLiteral("insert into jxc_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,u_sn,gb_note) "
                                "values (?,0.48,'100001','2022-08-01','100001','含运费')"),
                 {kSyringe});
    TF_Cgjh w(f.dm, f.state);
    // Replaces product entry: F9 receives the code of a product that already exists.
    w.dialogs.newGoods = [] { return kMask; };
    w.show();
    scanBarcode(w, kSyringeBarcode);
    bool ran = false;
    whenLineDialogOpens(
        w,
        [&](ui::LineDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("商品信息(采购进货)"));
            EXPECT_EQ(d.lGname->text(), QStringLiteral("一次性使用无菌注射器"));
            EXPECT_EQ(d.lKc->text(), QStringLiteral("0"));
            EXPECT_EQ(d.lScjj->text(), QStringLiteral("上次进价：￥0.50"));
            EXPECT_TRUE(d.chkYxq->isChecked()) << "a scanned line has no expiry";

            // The dialog refuses a zero and stays open, whereas a zero set through the grid's
            // setChange becomes 1.
            typeInto(d.tsl, QStringLiteral("0"));
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_EQ(f.messages.lastText(), QStringLiteral("数量不能为0或负数，重新输入！"));
            ASSERT_TRUE(d.isVisible());

            // 10 plus 13 percent tax is 11.30 a piece, and 3 pieces come to 33.90. Both figures
            // are read before the dialog is confirmed, so they have to follow the input.
            typeInto(d.tdj, QStringLiteral("10"));
            typeInto(d.ttax, QStringLiteral("13"));
            typeInto(d.tsl, QStringLiteral("3"));
            EXPECT_EQ(d.ttaxdj->text(), QStringLiteral("￥11.30"));
            EXPECT_EQ(d.tzje->text(), QStringLiteral("￥33.90"));

            typeInto(d.tdate1, QStringLiteral("2021/03"));
            QTest::keyClick(d.tdate1, Qt::Key_Return);
            EXPECT_EQ(f.messages.lastText(), QStringLiteral("生产日期必须是 空 或者：2018-06-09 或 2018-06 这样的格式！"));
            // A date given to the month counts from its first day: 2021-03 plus 24 months is 1
            // March 2023.
            typeInto(d.tdate1, QStringLiteral("2021-03"));
            QTest::keyClick(d.tdate1, Qt::Key_Return);
            EXPECT_EQ(d.dateYxq->date(), QDate(2023, 3, 1)) << "24 months of shelf life";
            // A ticked box means no expiry, so it is cleared to have the computed date stored.
            d.chkYxq->setChecked(false);
            typeInto(d.tph, QStringLiteral("P2108"));
            QDir().mkpath(QStringLiteral(CORVANE_SCREENSHOT_DIR));
            d.grab().save(QStringLiteral(CORVANE_SCREENSHOT_DIR "/purchase_line_dialog.png"));
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_FALSE(d.isVisible());
        },
        &ran);
    // Returns only when the dialog has closed, so the scheduled steps are finished by then and the
    // locals they capture by reference are still alive.
    w.btnModiClick();
    ASSERT_TRUE(ran);
    // Net 3 × 10 = 30 and tax 3.9 are stored next to the gross 33.9, and the two must add up to
    // it.
    EXPECT_EQ(sql(f.dm, "select jh_dj||'|'||jh_tax||'|'||jh_taxdj||'|'||jh_sl||'|'||jh_je||'|'||jh_taxje||'|'||jh_zje from jxc_jhsp"),
              QStringLiteral("10.0|13.0|11.3|3.0|30.0|3.9|33.9"));
    // The stored expiry stops at the month, though the dialog held 2023-03-01.
    EXPECT_EQ(sql(f.dm, "select t_scrq||'|'||t_yxq||'|'||t_ph||'|'||a_name from jxc_jhsp"),
              QStringLiteral("2021-03|2023-03|P2108|admin"));
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 33.9);

    // F9: a new product, then its new line, dated today and expiring after its shelf life.
    ASSERT_TRUE(child<QPushButton>(w, "btnNewGoods")->isVisible());
    // Cleared again, or the first dialog's success would hide a second one that never opened.
    ran = false;
    whenLineDialogOpens(
        w,
        [&](ui::LineDialog& d) {
            EXPECT_EQ(d.lGsn->text(), kMask);
            EXPECT_EQ(d.tdate1->text(), QStringLiteral("2022-08-28"));
            EXPECT_EQ(d.dateYxq->date(), QDate(2025, 8, 28)) << "today plus 36 months";
            typeInto(d.tsl, QStringLiteral("5"));
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    // F9 first runs the newGoods callback and then opens the line dialog for the code it returned.
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F9);
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.lines().recordCount(), 2);
    EXPECT_EQ(sql(f.dm, "select jh_sl||'|'||jh_dj||'|'||jh_zje||'|'||t_yxq from jxc_jhsp where g_sn=?", {kMask}),
              QStringLiteral("5.0|0.8|4.0|2025-08"));
    EXPECT_DOUBLE_EQ(child<ui::NumberEdit>(w, "tyfje")->value(), 33.9 + 4);
}

TEST(ReceiptWindow, SaveChecksDateChangeAndClosing)
{
    Fixture f;
    TF_Cgjh w(f.dm, f.state);
    w.show();

    // The two refusals are provoked one at a time: first a supplier but no line, then a line but
    // no supplier name. Neither gets as far as the save question, so no reply is scripted.
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("单据中没有业务发生，不能保存！"));
    scanBarcode(w, kSyringeBarcode);
    child<QLineEdit>(w, "tghs")->clear();
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("请选择供货商！"));
    child<QLineEdit>(w, "tghs")->setText(QStringLiteral("普通供货商"));

    // A day after today asks first; No keeps today and the number.
    f.messages.answers = {Button::No};
    // setDate raises the change signal at once, so the question has been asked and answered by the
    // time the call returns.
    child<QDateTimeEdit>(w, "dateCg")->setDate(QDate(2022, 8, 30));
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("您选择的日期：2022-08-30，\r\n\r\n大于计算机的当前日期：2022-08-28，"
                                                    "\r\n\r\n确认继续吗？"));
    EXPECT_EQ(child<QDateTimeEdit>(w, "dateCg")->date(), QDate(2022, 8, 28));
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22082810001"));
    f.messages.answers = {Button::Yes};
    child<QDateTimeEdit>(w, "dateCg")->setDate(QDate(2022, 8, 30));
    // The number carries the date as two-digit year, month and day, here 220830 after CJ. A new
    // day therefore needs a new number, and the stored lines have to move to it, or the document
    // would come up empty.
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22083010001"));
    EXPECT_EQ(w.lines().recordCount(), 1) << "the lines went along";
    child<QDateTimeEdit>(w, "dateCg")->setDate(QDate(2022, 8, 27));
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22082710001"));

    // Closing with Yes and then No at the save question keeps the window and the lines.
    f.messages.answers = {Button::Yes, Button::No};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lines().recordCount(), 1);
    // Yes and Yes saves and closes; the receipt goes to the printer on the way.
    QStringList printed;
    w.dialogs.printSaved = [&](const QString& number) { printed << number; };
    // Changed after the window was built and still expected to take effect, so the window must
    // read the fixture's state and not a copy made at the start.
    f.state.printPurchaseOnSave = true;
    f.messages.answers = {Button::Yes, Button::Yes};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(sql(f.dm, "select j_sn||'|'||j_jhrq from jxc_jhd"), QStringLiteral("CJ22082710001|2022-08-27"));
    EXPECT_EQ(printed, QStringList{QStringLiteral("CJ22082710001")});
    // The saved receipt was dated the 27th. The new document starts on today's date again, where
    // no receipt has been saved yet, so it gets 0001.
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("CJ22082810001")) << "one new document follows the printed save";
}

TEST(ReceiptWindow, SupplierPanel)
{
    Fixture f;
    TF_Cgjh w(f.dm, f.state);
    int added = 0;
    // Counts the calls and returns false, meaning no supplier was added. F8 is still expected to
    // switch the list to descending codes.
    w.dialogs.addParty = [&] {
        ++added;
        return false;
    };
    w.show();
    EXPECT_FALSE(w.partyPanel()->isVisible());

    // Typing opens the panel and narrows it to matching names, while the chosen code stays as it
    // was until a supplier is picked.
    typeInto(child<QLineEdit>(w, "tghs"), QStringLiteral("华康"));
    ASSERT_TRUE(w.partyPanel()->isVisible());
    EXPECT_EQ(w.partyPanel()->lCount->text(), QStringLiteral("记录数：1"));
    EXPECT_EQ(w.partyCode(), QStringLiteral("100001")) << "typing chooses nothing";
    QTest::keyClick(child<QLineEdit>(w, "tghs"), Qt::Key_F8);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(w.partyPanel()->comSx->currentText(), QStringLiteral("编号倒序"));
    // While the panel is open, F5 picks the listed supplier instead of saving the receipt.
    QTest::keyClick(child<QLineEdit>(w, "tghs"), Qt::Key_F5);
    EXPECT_FALSE(w.partyPanel()->isVisible());
    EXPECT_EQ(child<QLineEdit>(w, "tghs")->text(), QStringLiteral("华康医疗器械有限公司"));
    EXPECT_EQ(w.partyCode(), QStringLiteral("100002"));

    // The button shows every supplier; Esc hides the panel and leaves the window open.
    QTest::mouseClick(child<QPushButton>(w, "btnSeleGhs"), Qt::LeftButton);
    EXPECT_EQ(w.partyPanel()->lCount->text(), QStringLiteral("记录数：2"));
    // In the barcode box the same key starts closing the window, so the panel has to handle it
    // first.
    QTest::keyClick(w.partyPanel()->tkey, Qt::Key_Escape);
    EXPECT_FALSE(w.partyPanel()->isVisible());
    EXPECT_TRUE(w.isVisible());

    scanBarcode(w, kMaskBarcode);
    f.messages.answers = {Button::Yes};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    EXPECT_EQ(sql(f.dm, "select ghs_sn from jxc_jhd"), QStringLiteral("100002"));
}

TEST(ReceiptWindow, WithoutTheEntryRightNoLineCanBeAdded)
{
    Fixture f;
    QString cggl(60, u'0');
    // Positions count from zero, so this is the sixth of 60 flags.
    cggl[5] = u'1';   // approval only
    f.dm.execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,whgl,qtcz) "
                                "values ('100002','审核员',?,'','','','','','',?)"),
                 {cggl, QString(60, u'1')});
    // The role has to be current before the window is built and shown, since its panels are
    // checked right after that.
    f.state.curRoleCode = QStringLiteral("100002");
    // The approval flag alone is enough to open the window, while entryAllowed() below stays
    // false: the two rights are separate.
    EXPECT_TRUE(purchaseReceiptAllowed(f.dm, f.state));
    TF_Cgjh w(f.dm, f.state);
    w.show();
    EXPECT_FALSE(w.entryAllowed());
    EXPECT_FALSE(w.barcodePanel()->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "RzGroupBox_Btns")->isEnabled());
    // The panel is hidden, so the text is set and the handler called directly. The refusal must
    // sit in the handling itself and not only in hidden or disabled controls.
    w.barcodePanel()->tSptm->setText(kSyringeBarcode);
    w.tSptmKeyDown();
    QTest::keyClick(child<QLineEdit>(w, "tghs"), Qt::Key_F2);
    EXPECT_EQ(w.lines().recordCount(), 0);
    EXPECT_EQ(sql(f.dm, "select count(*) from jxc_jhsp"), QStringLiteral("0"));

    // Without this flag the window is not allowed either. The changed row has to count at the next
    // call, although the role is not set again.
    cggl[5] = u'0';
    f.dm.execSql(QStringLiteral("update jxc_role set cggl=? where r_sn='100002'"), {cggl});
    EXPECT_FALSE(purchaseReceiptAllowed(f.dm, f.state));
}

// "添加合同" makes a supplier contract for the receipt's supplier; the save binds the two.
TEST(ReceiptWindow, AddContractMakesTheSuppliersContractAndTheSaveBindsIt)
{
    Fixture f;
    f.state.contractEnabled = true;
    TF_Cgjh w(f.dm, f.state);
    w.show();
    bool ran = false;
    // Works like whenLineDialogOpens but for another dialog class. Capturing by reference is
    // possible because the click below returns only after the dialog has closed.
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<ui::TF_Htgl_Sele*>();
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(d->tdw->text(), QStringLiteral("普通供货商"));
        // The supplier is taken from the receipt and locked, so the contract cannot be made for a
        // different one.
        EXPECT_FALSE(d->tdw->isEnabled());
        typeInto(d->tname, QStringLiteral("年度供货合同"));
        QTest::keyClick(d->tname, Qt::Key_F5);
        if (d->isVisible())
            d->reject();
    });
    QTest::mouseClick(child<QPushButton>(*child<QWidget>(w, "RzGroupBox_Btns"), "btnContract"), Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_EQ(child<QLabel>(w, "lHtMsg")->text(), QStringLiteral("合同编号：100001"));
    scanBarcode(w, kSyringeBarcode);
    f.messages.answers = {Button::Yes};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    // The link is stored on both sides: the receipt holds the contract's code and the contract
    // holds the receipt's number.
    EXPECT_EQ(sql(f.dm, "select ht_sn from jxc_jhd where j_sn='CJ22082810001'"), QStringLiteral("100001"));
    EXPECT_EQ(sql(f.dm, "select ht_type||'|'||ghs_sn||'|'||gl_djh from jxc_htgl"), QStringLiteral("ghs|100001|CJ22082810001"));
}
