// The count window offscreen: two batches picked onto the entry page, saved with F5, refused
// when a later count exists, approved from the pending page.

#include "stock/opening_stock.h"
#include "stock/stock_count.h"
#include "stock/windows/count_import.h"
#include "stock/windows/count_query_page.h"
#include "stock/windows/count_window.h"
#include "tests/stock/fixture.h"
#include "tests/support/sheet_cells.h"
#include "ui/documents/date_dialog.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kMain;
using ui::Button;

// Runs one count from picking to cancellation through the window's own widgets and reads each
// result back from the database. Lines go from the picker to the entry page, F5 turns them into a
// pending document, and the pending and query pages approve it and take the approval back. Dialogs
// block their caller, so the code that works a dialog is queued on a zero timer before the call
// that opens it. The steps build on each other: stock is 10 after the opening batches, 9 after
// approval and 10 again after the cancellation. The later tests cover the date change of pending
// counts and the import wizard.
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
    // Takes the place of the message boxes. Replies are put into `answers` before the action that
    // asks, and lastText() gives the latest text shown.
    ui::ScriptedMessages messages;
    TF_Kcpd w(f.dm, f.state);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("库存盘点"));
    // The number is the prefix PD, the date as yymmdd and a running number from 10001, so
    // 2024-03-15 gives PD 240315 10001.
    EXPECT_EQ(w.number(), QStringLiteral("PD24031510001"));
    EXPECT_EQ(w.warehouseCode(), kMain);

    // Both batches of G1 picked at once in the batch picker.
    bool picked = false;
    // Queued before show_Add_Form(), this runs inside the picker's event loop. An ASSERT in a
    // lambda leaves the lambda and not the test, so `picked` tells the test body whether the
    // picker was really found.
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ui::GoodsPicker*>(QStringLiteral("TF_Kcpd_Add"));
        ASSERT_NE(picker, nullptr);
        picked = true;
        ASSERT_EQ(picker->allGoods().count(), 2);
        // Row 0 is chosen a second time on purpose. The repeat brings up the message and leaves
        // the scratch list at the two batches already taken.
        for (int row : {0, 1, 0}) {
            picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(row, 0));
            picker->AutoSelect();
        }
        EXPECT_EQ(messages.lastText(), QStringLiteral("该商品已加入，不能重复加入！"));
        EXPECT_EQ(picker->scratchCount(), 2);
        picker->btnOKClick();
    });
    w.show_Add_Form();
    // Without the picker the later steps would work on an empty entry page, so the test stops
    // here.
    ASSERT_TRUE(picked);
    ASSERT_EQ(w.lineCount(), 2);

    // The first batch was counted 4, set in the line dialog.
    w.lines().first();
    bool edited = false;
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<ui::LineDialog*>(QStringLiteral("TF_Kcpd_Sele"));
        ASSERT_NE(d, nullptr);
        edited = true;
        EXPECT_EQ(d->lGsn->text(), QStringLiteral("G1"));
        d->tsl->setText(QStringLiteral("-1"));
        d->tsl->setValue(-1);
        // A refused value leaves the dialog usable: the same dialog takes 4 right after -1 was
        // turned down.
        EXPECT_FALSE(d->btnOKClick());
        EXPECT_EQ(messages.lastText(), QStringLiteral("数量不能为负数！"));
        // The other batch keeps its 5, which is where the total of 4 + 5 = 9 in the saved document
        // comes from.
        d->tsl->setValue(4);
        EXPECT_TRUE(d->btnOKClick());
    });
    w.btnModiClick();
    ASSERT_TRUE(edited);
    EXPECT_FALSE(w.findChild<QComboBox*>(QStringLiteral("comCk"))->isEnabled()) << "the warehouse stays with the lines";

    // The reply has to be in place before the key press, because the save asks while the key is
    // being handled.
    messages.answers = {Button::Yes};
    QTest::keyClick(&w, Qt::Key_F5);
    // Status 0 marks the document as pending, and 100001 is the warehouse the window started with.
    EXPECT_EQ(f.value("select gl_djh||'|'||pd_status||'|'||ck_sn from jxc_kcpd"),
              QStringLiteral("PD24031510001|0|100001"));
    EXPECT_EQ(f.value("select pd_sl from jxc_kcpd").toDouble(), 9);
    // A successful save empties the entry page, leaving it free for the next document.
    EXPECT_EQ(w.lineCount(), 0);

    // Making the page current is enough to fill its list; the test calls no separate refresh.
    w.pages()->setCurrentWidget(w.pendingPage());
    ASSERT_EQ(w.pendingPage()->list().recordCount(), 1);
    messages.answers = {Button::Yes};
    w.pendingPage()->actCheck->trigger();
    // The confirmation is still the last text after the approval, so no refusal was shown behind
    // it.
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要审核当前选中的单据吗！"));
    EXPECT_EQ(f.value("select pd_status from jxc_kcpd"), QStringLiteral("1"));
    // Approval brings the stock of G1 over both batches from 5 + 5 = 10 to the counted 9, and
    // status 1 takes the document off the pending list.
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 9);
    EXPECT_EQ(w.pendingPage()->list().recordCount(), 0);

    // Found on the query page, and cancelled from there.
    w.pages()->setCurrentWidget(w.queryPage());
    ASSERT_EQ(w.queryPage()->rows().recordCount(), 1);
    EXPECT_EQ(w.queryPage()->rows().fieldByName(u"gl_djh").asString(), QStringLiteral("PD24031510001"));
    // This view has a row for each line of the document, so one count with two batches turns from
    // one row into two. Cancelling needs a whole document and is refused here.
    w.queryPage()->rMxb->setChecked(true);
    EXPECT_EQ(w.queryPage()->rows().recordCount(), 2);
    w.queryPage()->cancelApproval();
    EXPECT_EQ(messages.lastText(), QStringLiteral("取消审核操作只能在“单据表”进行。"));
    // Back in the documents view the same call goes through: the status returns to 0, the stock to
    // 10, and the document leaves the query because it is no longer approved.
    w.queryPage()->rDjb->setChecked(true);
    messages.answers = {Button::Yes};
    w.queryPage()->cancelApproval();
    EXPECT_EQ(f.value("select pd_status from jxc_kcpd"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 10);
    EXPECT_EQ(w.queryPage()->rows().recordCount(), 0);
    // Approved a second time, since the refusal tested next needs an approved count to run into.
    w.pages()->setCurrentWidget(w.pendingPage());
    messages.answers = {Button::Yes};
    w.pendingPage()->actCheck->trigger();
    ASSERT_EQ(f.value("select pd_status from jxc_kcpd"), QStringLiteral("1"));

    // A count dated before the approved one is refused at F5.
    w.pages()->setCurrentIndex(0);
    // Moving the approved count to the 16th makes the new document, dated the 15th, the earlier of
    // the two.
    f.dm.execSql(QStringLiteral("update jxc_kcpd set pd_rq='2024-03-16'"));
    // Batch A is put on the pick list directly, without the picker. transferPickedBatches then
    // moves it to the entry document, and the window has to reload because its lines were written
    // outside it.
    ASSERT_EQ(quickAddBatch(f.dm, f.state.curOperatorName, kMain,
                            {QStringLiteral("G1"), QStringLiteral("A"), QString(), QString(), QString()}),
              QString());
    w.reloadEntryLines(transferPickedBatches(f.dm, f.state, w.context(common::documents::DocTarget::Entry)).number);
    QTest::keyClick(&w, Qt::Key_F5);
    // The date in the message is that of the document being saved, the 15th, and not that of the
    // later count.
    EXPECT_EQ(messages.lastText(), QStringLiteral("在【2024-03-15】日期之后已有盘点单，不能再次盘点！"));
    // The refused lines are still on the entry page when the window closes. Answering No drops
    // them, so nothing stays under the next number, PD24031510002.
    messages.answers = {Button::No};
    w.reject();
    EXPECT_EQ(f.value("select count(*) from jxc_kcpdsp where gl_djh='PD24031510002'"), QStringLiteral("0"));
}

// Works the date dialog and the approval of the whole pending list on two counts written straight
// into the tables. The ledger row of 10 March decides the outcome: a count dated before it is
// refused, and the one moved behind it to the 12th is approved.
TEST(CountWindow, PendingDateChangeAndRefusalsInOneBox)
{
    stock_tests::Fixture f;
    f.state.canChangeDocDate = true;
    // Two pending counts of G1 with ledger business after their dates.
    for (const char* number : {"PD24030510001", "PD24030610001"}) {
        const QString n = QString::fromLatin1(number);
        // Character 7 of the number is the last digit of its day, so PD24030510001 gives
        // 2024-03-05 and the date agrees with the number.
        const QString date = QStringLiteral("2024-03-0") + n.mid(7, 1);
        f.dm.execSql(QStringLiteral("insert into jxc_kcpd (gl_djh, pd_rq, pd_status, ck_sn, pd_note, a_name) "
                                    "values (?, ?, 0, ?, '旧备注', 'admin')"),
                     {n, date, kMain});
        f.dm.execSql(QStringLiteral("insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, a_name) values (?, 'G1', 1, 2, 'admin')"),
                     {n});
    }
    // This row concerns the same product and warehouse as both counts, and lies after the 5th and
    // the 6th but before the 12th.
    f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn) "
                                "values ('xs', 'XS24031010001', '2024-03-10', 'G1', ?)"),
                 {kMain});
    ui::ScriptedMessages messages;
    TF_Kcpd w(f.dm, f.state);
    w.show();
    ui::PendingPage& page = *w.pendingPage();
    w.pages()->setCurrentWidget(&page);
    ASSERT_EQ(page.list().recordCount(), 2);
    ASSERT_TRUE(page.btnDate->isVisible());
    ASSERT_TRUE(page.btnDate->isEnabled());

    // Esc leaves the document as it was.
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<ui::TF_ModiDate*>(QStringLiteral("TF_ModiDate"));
        ASSERT_NE(d, nullptr);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    page.btnDate->click();
    EXPECT_EQ(f.value("select count(*) from jxc_kcpd where gl_djh='PD24030510001' and pd_rq='2024-03-05'"),
              QStringLiteral("1"));

    // The first count moved to the 12th: its number follows the date, the note is trimmed.
    page.list().first();
    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<ui::TF_ModiDate*>(QStringLiteral("TF_ModiDate"));
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_EQ(d->gldjh->text(), QStringLiteral("PD24030510001"));
        EXPECT_EQ(d->tnote->toPlainText(), QStringLiteral("旧备注"));
        d->dateCg->setDate(QDate(2024, 3, 12));
        // The number in the dialog changes along with the date, before F5 confirms anything.
        EXPECT_EQ(d->gldjh->text(), QStringLiteral("PD24031210001"));
        // Tomorrow is asked about; No puts the opening date back, and its number with it.
        messages.answers = {Button::No};
        d->dateCg->setDate(QDate(2024, 3, 16));
        EXPECT_EQ(d->dateCg->date(), QDate(2024, 3, 5));
        EXPECT_EQ(d->gldjh->text(), QStringLiteral("PD24030510001"));
        d->dateCg->setDate(QDate(2024, 3, 12));
        d->tnote->setPlainText(QStringLiteral("  复盘  "));
        // F5 accepts the dialog. The blanks around the note are gone once it is stored.
        QTest::keyClick(d, Qt::Key_F5);
    });
    page.btnDate->click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(f.value("select pd_rq||'|'||pd_note from jxc_kcpd where gl_djh='PD24031210001'"),
              QStringLiteral("2024-03-12|复盘"));
    // The line rows must take the new number together with the header, or the document would lose
    // its goods.
    EXPECT_EQ(f.value("select count(*) from jxc_kcpdsp where gl_djh='PD24031210001'"), QStringLiteral("1"));
    // The page stays on the renumbered document, while the number open on the entry page is
    // untouched.
    EXPECT_EQ(page.currentNumber(), QStringLiteral("PD24031210001"));
    EXPECT_EQ(w.number(), QStringLiteral("PD24031510001"));

    // "审核全部": the count of the 12th goes through; the one of the 6th is refused, in one box
    // after the list was read again.
    messages.answers = {Button::Yes};
    // Exactly two more boxes may appear: the question before the run and one box with the
    // refusals, however many documents are refused.
    const size_t before = messages.shown.size();
    page.btnCheckAll->click();
    EXPECT_EQ(f.value("select pd_status from jxc_kcpd where gl_djh='PD24031210001'"), QStringLiteral("1"));
    EXPECT_EQ(f.value("select pd_status from jxc_kcpd where gl_djh='PD24030610001'"), QStringLiteral("0"));
    ASSERT_EQ(messages.shown.size(), before + 2);
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("PD24030610001 已作废！")));
    // The refused count of the 6th keeps status 0 and stays on the list.
    EXPECT_EQ(page.list().recordCount(), 1);
}

// Takes a workbook through the wizard twice, first without rows and then with one good and one bad
// row. The preview must show the verdict on each row before the import, and the bad row must not
// hold back the good one.
TEST(CountWindow, ImportWizardShowsTheCheckedRowsBeforeImporting)
{
    stock_tests::Fixture f;
    OpeningBatch e;
    e.product = QStringLiteral("G1");
    e.warehouse = kMain;
    e.quantity = 5;
    e.price = 2;
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, e), QString());
    QTemporaryDir dir;
    // The shipped template reads as a workbook without rows.
    const QString blank = dir.filePath(QStringLiteral("库存盘点模板.xlsx"));
    writeCountTemplate(blank);
    const auto captions = testing_support::readSheetCells(blank);
    ASSERT_TRUE(captions.error.isEmpty()) << captions.error.toStdString();
    // When the reader reports something missing, the colour check alone is skipped and the import
    // is still tested.
    if (captions.missing.isEmpty()) {
        EXPECT_EQ(captions.captionColours, (QStringList{QStringLiteral("FF0000"), QStringLiteral("FF0000"), QString(), QString()}))
            << "the columns the import needs are red";
    }
    const QString filled = dir.filePath(QStringLiteral("盘点.xlsx"));
    QProcess py;
    // The rows are appended below the captions as quantity, then product code. Saving under a
    // second name keeps the blank template without rows for the first pass.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, openpyxl\n"
                             "wb = openpyxl.load_workbook(sys.argv[1]); ws = wb.active\n"
                             "ws.append([7, 'G1']); ws.append([3, 'NOPE'])\n"
                             "wb.save(sys.argv[2])\n"),
              blank, filled});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();

    ui::ScriptedMessages messages;
    TF_Kcpd w(f.dm, f.state);
    w.show();
    {
        // The wizard gets the number of the open entry document, so the imported lines land there
        // and the window can reload them under its own number.
        TF_Kcpd_Import wizard(f.dm, f.state, w.number(), w.documentDate(), kMain, QStringLiteral("主仓库"), &w);
        EXPECT_EQ(wizard.LabelCK->text(), QStringLiteral("主仓库"));
        messages.files = {blank};
        wizard.btnOpenClick();
        wizard.btnNext3Click();
        // A workbook without rows still reaches the second step; it is the import itself that
        // refuses it.
        ASSERT_EQ(wizard.steps->currentIndex(), 1);
        wizard.btnImportClick();
        EXPECT_EQ(messages.lastText(), QStringLiteral("模板中没有数据，不能进行导入操作！"));

        wizard.btnPrev4Click();
        // Going back locks Next again until a file has been opened anew.
        EXPECT_FALSE(wizard.btnNext3->isEnabled());
        messages.files = {filled};
        wizard.btnOpenClick();
        wizard.btnNext3Click();
        db::Dataset& preview = f.dm.query(u"Q_JhImport");
        ASSERT_EQ(preview.recordCount(), 2);
        // The sheet holds just 7 and G1, so the name shown here was looked up from the product.
        EXPECT_EQ(preview.text(0, preview.fieldIndex(u"g_name")), QStringLiteral("注射器"));
        // In the preview this column carries the result of the check: 0 for the good row, 2 for
        // the row whose product code is unknown.
        EXPECT_EQ(preview.text(0, preview.fieldIndex(u"ghs_sn")), QStringLiteral("0"));
        EXPECT_EQ(preview.text(1, preview.fieldIndex(u"ts_note")), QStringLiteral("商品编号不正确"));
        EXPECT_EQ(preview.text(1, preview.fieldIndex(u"ghs_sn")), QStringLiteral("2"));
        wizard.btnImportClick();
        EXPECT_EQ(messages.lastText(), QStringLiteral("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条"));
        EXPECT_EQ(wizard.importedNumber(), w.number());
    }
    w.reloadEntryLines(w.number());
    ASSERT_EQ(w.lineCount(), 1);
    // 7 is the quantity from the sheet, and 5 is the stock from the opening batch, stored beside
    // it on the line.
    EXPECT_EQ(f.value("select pd_sl from jxc_kcpdsp").toDouble(), 7);
    EXPECT_EQ(f.value("select kc_sl from jxc_kcpdsp").toDouble(), 5);
}
