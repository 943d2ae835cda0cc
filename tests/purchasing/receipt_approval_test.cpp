/*
 * Approves purchase receipts at once on saving, with the values of the approval dialog, and from
 * the pending page, then checks header, lines and posted rows. Two settings shape the results: the
 * settle mode says whether an unpaid rest is given up (0) or stays payable (1), and settleDiffMode
 * whether a rest given up becomes a balancing line (1) or is spread over the goods lines (0).
 * Further tests cover two receipts under one number, two users approving together, and printing.
 * Books prepares the receipts; the window test works modal dialogs from timers queued before the
 * click that opens them.
 */
#include "common/printing/document_list.h"
#include "common/documents/save_pipeline.h"
#include "purchasing/receipt.h"
#include "purchasing/receipt_approval.h"
#include "ui/documents/pending_page.h"
#include "ui/documents/goods_picker.h"
#include "purchasing/windows/receipt_window.h"
#include "tests/purchasing/books.h"
#include "tests/purchasing/typing.h"
#include "tests/report/pdf_text.h"
#include "ui/documents/inputs.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace purchasing;
using namespace purchasing_tests;
using Result = ReceiptCheckOutcome::Result;
using ui::Button;


// The header string joins due, paid, discount, settle mode, status, checker and date. With 90 paid
// of 100, the other 10 takes one of three routes. A pseudo line of -10 brings the lines to 90
// while the due stays 100; spread over the lines, both due and lines drop to 90 and no discount is
// left; with settle mode 1 both stay at 100 and the 10 is still owed.
TEST(ReceiptApproval, AtOnceOnSaveTheUnpaidRestIsTheDiscount)
{
    struct Case {
        const char* name;
        int settleMode;
        int settleDiffMode;
        const char* header;
        const char* pseudo;
        const char* linesTotal;
    };
    const Case cases[] = {
        {"paid 90 of 100, a balancing line", 0, 1, "100.0|90.0|10.0|0|1|admin|2022-08-28", "-10.0", "90"},
        {"paid 90 of 100, spread over the lines", 0, 0, "90.0|90.0|0.0|0|1|admin|2022-08-28", "", "90"},
        {"the rest to the supplier's account", 1, 1, "100.0|90.0|0.0|1|1|admin|2022-08-28", "", "100"},
    };
    for (const Case& c : cases) {
        Books b;
        // With this set, the save carries straight on into the approval, and its outcome reports
        // how that went.
        b.state.approveOnSave = true;
        b.state.settleDiffMode = c.settleDiffMode;
        b.lines(kNumber);
        DocHeader h;
        h.number = kNumber;
        h.party = QStringLiteral("100001");
        h.warehouse = QStringLiteral("100001");
        h.trade.handler = QStringLiteral("100001");
        h.date = kToday;
        h.operatorName = QStringLiteral("admin");
        h.lineCount = 2;
        h.trade.due = 100;
        h.trade.paid = 90;
        h.trade.settleMode = c.settleMode;
        const auto out = common::documents::saveDocument(b.dm, b.state, receiptKind(), receiptRules(), h);
        EXPECT_EQ(out.approval, common::documents::SaveOutcome::Approval::Approved) << c.name;
        EXPECT_EQ(b.header(), QString::fromLatin1(c.header)) << c.name;
        EXPECT_EQ(b.pseudoLine(), QString::fromLatin1(c.pseudo)) << c.name;
        EXPECT_EQ(b.value("select total(jh_zje) from jxc_jhsp where j_sn=?"), QString::fromLatin1(c.linesTotal)) << c.name;
        // Status 1 in the header does not prove a posting, so the posted rows are looked at as
        // well.
        EXPECT_NE(b.postedRows(), QStringLiteral("0")) << c.name;
    }
}

// The approver's choice replaces settle mode 1 from the save. The 20 not paid then becomes a
// discount with a line of -20, or lowers due and lines to 80, or stays payable. The values are
// written before the posting uses them, so it works with 80 and not with the saved 100.
TEST(ReceiptApproval, TheDialogsValuesAreWrittenWithTheApproval)
{
    struct Case {
        const char* name;
        int settleMode;
        int settleDiffMode;
        const char* header;
        const char* pseudo;
    };
    // Saved as due 100, paid 100, the rest to the account; the approver pays 80.
    const Case cases[] = {
        {"settled by payment, a balancing line", 0, 1, "100.0|80.0|20.0|0|1|admin|2022-08-28", "-20.0"},
        {"settled by payment, spread: worth what was paid", 0, 0, "80.0|80.0|0.0|0|1|admin|2022-08-28", ""},
        {"the rest stays payable", 1, 1, "100.0|80.0|0.0|1|1|admin|2022-08-28", ""},
    };
    for (const Case& c : cases) {
        Books b;
        b.state.settleDiffMode = c.settleDiffMode;
        b.pending(kNumber, 100, 100, 1);
        ReceiptCheckValues v;
        v.settleMode = c.settleMode;
        v.paid = 80;
        v.account = QStringLiteral("银行");
        // Without the two leading blanks the text has 5 + 300 = 305 characters, of which 200 are
        // kept.
        v.note = QStringLiteral("  到货'齐全") + QString(300, u'x');
        const ReceiptCheckOutcome out = saveCheckedValueTab2(b.dm, b.state, kNumber, kToday, v);
        EXPECT_EQ(out.result, Result::Approved) << c.name;
        EXPECT_EQ(b.header(), QString::fromLatin1(c.header)) << c.name;
        EXPECT_EQ(b.pseudoLine(), QString::fromLatin1(c.pseudo)) << c.name;
        EXPECT_EQ(b.value("select j_kmmc from jxc_jhd where j_sn=?"), QStringLiteral("银行"));
        const QString note = b.value("select j_note from jxc_jhd where j_sn=?");
        EXPECT_EQ(note.size(), 200);
        EXPECT_TRUE(note.startsWith(QStringLiteral("到货‘齐全x"))) << "trimmed, the quote made safe";
        // Checked as an upper bound with a small tolerance: after the spread the lines may not be
        // worth more than the 80 paid.
        if (c.settleDiffMode == 0 && c.settleMode == 0) {
            EXPECT_LE(b.value("select total(jh_zje) from jxc_jhsp where j_sn=?").toDouble(), 80.001) << c.name;
        }
        // The payment row carries the amount negated; the saved 100 would show here as -100.
        EXPECT_EQ(b.value("select count(*) from jxc_xjyh where gl_djh=? and xj_je=-80"), QStringLiteral("1"))
            << c.name << ": the posting paid what the dialog said";
    }
}

// Approval first sorts out receipts that share the number and then posts the one kept under it.
// Here admin's receipt keeps the number and its two lines, while the other gets a number built
// from its own date, 2022-08-27.
TEST(ReceiptApproval, DuplicatesFirstThenOnlyAPendingReceiptIsPosted)
{
    Books b;
    // Another operator saved a receipt under the same number.
    b.pending(kNumber, 100, 100, 1);
    b.pending(kNumber, 100, 100, 1, QStringLiteral("小王"), QStringLiteral("2022-08-27"));
    EXPECT_EQ(approveReceipt(b.dm, b.state, kNumber).refusal, QString());
    EXPECT_EQ(b.value("select count(*) from jxc_jhd where j_sn=?"), QStringLiteral("1"));
    EXPECT_EQ(b.value("select a_name||'|'||j_status from jxc_jhd where j_sn=?"), QStringLiteral("admin|1"));
    EXPECT_EQ(b.value("select count(*) from jxc_jhsp where j_sn=?"), QStringLiteral("2"));
    EXPECT_EQ(b.dm.getSqlValue(QStringLiteral("select j_sn||'|'||j_status from jxc_jhd where a_name='小王'")),
              QStringLiteral("CJ22082710001|0"))
        << "his receipt moved to a number of its own date, still pending";
    const QString posted = b.postedRows();
    // Two goods lines and no balancing line, as paid equals due; the other receipt's lines were
    // not posted along with them.
    EXPECT_EQ(posted, QStringLiteral("2"));

    // Approving it again, either way, posts nothing a second time.
    EXPECT_EQ(approveReceipt(b.dm, b.state, kNumber).refusal, QString());
    // The 50 passed here must not reach the header: once a receipt is approved the dialog's values
    // are dropped, and paid still reads 100.0 below.
    EXPECT_EQ(saveCheckedValueTab2(b.dm, b.state, kNumber, kToday, {0, 50, {}, {}}).result, Result::AlreadyApproved);
    EXPECT_EQ(b.postedRows(), posted);
    EXPECT_EQ(b.header(), QStringLiteral("100.0|100.0|0.0|1|1|admin|2022-08-28"));

    // A number without lines: nothing happens.
    b.dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn,j_status) values ('CJ22082810009',0)"));
    // The two functions report this differently: saveCheckedValueTab2 returns NoLines,
    // approveReceipt an empty refusal. An empty refusal is therefore no proof that a receipt was
    // approved; the status has to be read for that.
    EXPECT_EQ(saveCheckedValueTab2(b.dm, b.state, QStringLiteral("CJ22082810009"), kToday, {}).result, Result::NoLines);
    EXPECT_EQ(approveReceipt(b.dm, b.state, QStringLiteral("CJ22082810009")).refusal, QString());
    EXPECT_EQ(b.value("select j_status from jxc_jhd where j_sn=?", QStringLiteral("CJ22082810009")), QStringLiteral("0"));
}

TEST(ReceiptApproval, TheChosenOfTwoReceiptsUnderOneNumberIsApproved)
{
    Books b;
    // 小王 saved first, admin second; admin chooses his own on the pending page.
    b.pending(kNumber, 100, 100, 1, QStringLiteral("小王"));
    b.pending(kNumber, 100, 100, 1);
    // Ids grow with each insert, so the highest one under this number is admin's, saved last.
    const qint64 admins = b.value("select max(id) from jxc_jhd where j_sn=?").toLongLong();
    // The number alone fits two receipts, so the id makes the choice. The chosen receipt keeps the
    // number although the other was saved first, and the other moves to a further number of the
    // same day.
    EXPECT_EQ(approveReceipt(b.dm, b.state, kNumber, admins).refusal, QString());
    EXPECT_EQ(b.dm.getSqlValue(QStringLiteral("select j_sn||'|'||a_name||'|'||j_status||'|'||j_checker from jxc_jhd where id=?"),
                               {admins}),
              kNumber + QStringLiteral("|admin|1|admin"));
    EXPECT_EQ(b.dm.getSqlValue(QStringLiteral("select j_sn||'|'||j_status from jxc_jhd where a_name='小王'")),
              QStringLiteral("CJ22082810002|0"))
        << "the other operator's receipt moved to a number of its own, still pending";
    EXPECT_EQ(b.value("select count(*) from jxc_jhsp where j_sn=? and a_name='admin'"), QStringLiteral("2"));
}

// Two threads approve one receipt, each through its own data module and run state. One has to win
// and the other has to find the work done; an outcome of another kind would leave one of the two
// counts short.
TEST(ReceiptApproval, TwoOperatorsApprovingAtOncePostOnce)
{
    Books b;
    b.state.settleDiffMode = 1;
    b.pending(kNumber, 100, 100, 1);
    auto second = b.t.secondUser();
    common::RunState other = b.state;
    other.curOperatorName = QStringLiteral("小王");
    // Each thread waits here until the other has arrived, so that the two calls overlap as closely
    // as possible. Without it the first could finish before the second starts, and the test would
    // pass without any contest.
    std::latch start(2);
    // Atomic because both threads may write them. The results are asserted after the joins, when
    // the counts are final.
    std::atomic<int> approved = 0;
    std::atomic<int> late = 0;
    const auto approve = [&](db::TF_DataModule* dm, common::RunState* s) {
        start.arrive_and_wait();
        const ReceiptCheckOutcome out = saveCheckedValueTab2(*dm, *s, kNumber, kToday, {0, 80, {}, {}});
        if (out.result == Result::Approved)
            ++approved;
        else if (out.result == Result::AlreadyApproved)
            ++late;
    };
    std::thread first(approve, &b.dm, &b.state);
    std::thread next(approve, second.get(), &other);
    first.join();
    next.join();
    EXPECT_EQ(approved, 1);
    EXPECT_EQ(late, 1);
    // The balancing line is 80 - 100 = -20. Its exact value below matters too, as a rest worked
    // out twice would change it.
    EXPECT_EQ(b.postedRows(), QStringLiteral("3")) << "two goods and the balancing line, once";
    EXPECT_EQ(b.pseudoLine(), QStringLiteral("-20.0"));
    EXPECT_EQ(b.value("select count(*) from jxc_ysyfk where gl_djh=?"), QStringLiteral("1"));
}

// One receipt of three gets a further line and is approved with a changed payment; the other two
// are then approved in one go. settleDiffMode 1 is set so that the unpaid rest shows up as a
// balancing line.
TEST(ReceiptApprovalWindow, PendingPageAddsLinesAndApprovesThroughTheDialog)
{
    Books b;
    b.state.settleDiffMode = 1;
    b.state.cashBankEnabled = true;
    b.state.canSeeCostPrice = true;
    b.state.dblClickAutoSelect = true;
    b.state.defaultTaxRate = 0;
    b.pending(kNumber, 100, 100, 1);
    b.pending(QStringLiteral("CJ22082810002"), 100, 100, 1);
    b.pending(QStringLiteral("CJ22082810003"), 100, 100, 1);
    ui::ScriptedMessages messages;
    TF_Cgjh w(b.dm, b.state);
    w.show();
    w.pages()->setCurrentWidget(w.pendingPage());
    ui::PendingPage& page = *w.pendingPage();
    ASSERT_EQ(page.list().recordCount(), 3);
    EXPECT_EQ(page.currentNumber(), kNumber);
    EXPECT_EQ(page.lines().recordCount(), 2);
    EXPECT_EQ(page.gridList->footer->text().left(5), QStringLiteral("记录数：3"));

    // Lines for the selected receipt through the picker: its due and paid follow.
    bool ran = false;
    // The click below opens a modal picker and returns once that is closed, so these steps are
    // queued first and run in the picker's own event loop. A failed ASSERT inside a lambda leaves
    // the lambda but not the test, which is why ran is checked after the click.
    QTimer::singleShot(0, &w, [&] {
        auto* p = w.findChild<ui::GoodsPicker*>();
        ASSERT_NE(p, nullptr);
        ran = true;
        p->AutoSelect();
        QTest::keyClick(p->tkey, Qt::Key_F5);
    });
    QTest::mouseClick(page.btnAddGoods, Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_EQ(page.lines().recordCount(), 3);
    EXPECT_EQ(page.currentNumber(), kNumber);
    // The price of the added goods is not fixed here, so the sum of the lines is read and the
    // header held against it. Due and paid both stood at 100 and must follow that sum, or the
    // approval would start from old amounts.
    const double due = b.value("select total(jh_zje) from jxc_jhsp where j_sn=?").toDouble();
    EXPECT_GT(due, 100);
    EXPECT_DOUBLE_EQ(b.value("select j_yfje from jxc_jhd where j_sn=?").toDouble(), due);
    EXPECT_DOUBLE_EQ(b.value("select j_sfje from jxc_jhd where j_sn=?").toDouble(), due);

    // The approval dialog shows the receipt; the approver pays 80 and settles by the payment.
    ran = false;
    // ran was cleared first, as the value left by the picker step would hide a dialog that did not
    // open. The receipt was saved with settle mode 1, which the dialog shows as 余款记入应付帐; index 0
    // switches to settling by the payment, and F5 confirms and closes.
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<TF_Cgjh_Check*>();
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("单据审核确认"));
        EXPECT_EQ(d->lSn->text(), kNumber);
        EXPECT_EQ(d->lGhs->text(), QStringLiteral("普通供货商"));
        EXPECT_EQ(d->comJsfs->currentText(), QStringLiteral("余款记入应付帐"));
        EXPECT_TRUE(d->comYhzh->isVisible());
        typeInto(d->tsfje, QStringLiteral("80"));
        d->comJsfs->setCurrentIndex(0);
        QTest::keyClick(d->tnote, Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
    });
    page.actCheck->trigger();
    ASSERT_TRUE(ran);
    EXPECT_DOUBLE_EQ(b.value("select j_yfje from jxc_jhd where j_sn=?").toDouble(), due);
    EXPECT_DOUBLE_EQ(b.value("select j_sfje from jxc_jhd where j_sn=?").toDouble(), 80);
    // Paying 80 leaves due - 80 as the discount, and the balancing line holds the same amount
    // negated, 80 - due. Both come from arithmetic on the due read above, hence the tolerance.
    EXPECT_NEAR(b.value("select j_yhje from jxc_jhd where j_sn=?").toDouble(), due - 80, 1e-9);
    EXPECT_EQ(b.value("select j_jsfs||'|'||j_status||'|'||j_checker from jxc_jhd where j_sn=?"), QStringLiteral("0|1|admin"));
    EXPECT_NEAR(b.pseudoLine().toDouble(), 80 - due, 1e-9);
    EXPECT_EQ(page.list().recordCount(), 2) << "the list was read again";

    // Approving all: both in list order, after the question.
    messages.answers = {Button::Yes};
    QTest::mouseClick(page.btnCheckAll, Qt::LeftButton);
    EXPECT_EQ(messages.shown.back().text,
              QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"));
    EXPECT_EQ(page.list().recordCount(), 0);
    // One approved through the dialog and two by the button.
    EXPECT_EQ(b.dm.getSqlValue(QStringLiteral("select count(*) from jxc_jhd where j_status=1")), QStringLiteral("3"));
    // With the list empty there is no current receipt that lines could be added to.
    EXPECT_FALSE(page.btnAddGoods->isEnabled());
}

// "连续打印" prints the three listed receipts one after another in list order, each with its own
// header; "打印" shows the list as "采购审核单据清单" with its sums.
TEST(ReceiptApprovalWindow, PendingReceiptsPrintOneByOneAndAsAList)
{
    Books b;
    const QStringList numbers{kNumber, QStringLiteral("CJ22082810002"), QStringLiteral("CJ22082810003")};
    // The dues 100, 101 and 102 differ so that a printed file can be matched to its receipt. They
    // add up to 303 and the three payments of 50 to 150, the sums looked for in the printed list.
    for (int i = 0; i < numbers.size(); ++i)
        b.pending(numbers[i], 100 + i, 50, 1);
    const QString to = b.dm.programFolder() + QStringLiteral("report/");
    QDir().mkpath(to);
    // The template has to lie in report/ under the program folder before anything is printed.
    // QFile::copy does not overwrite and returns false when the target exists, so this also needs
    // a folder without an earlier copy.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/cgjh.fr3"), to + QStringLiteral("cgjh.fr3")));
    ui::ScriptedMessages messages;
    TF_Cgjh w(b.dm, b.state);
    ASSERT_TRUE(w.dialogs.printEach && w.dialogs.printList) << "the pending page offers both";
    w.pages()->setCurrentWidget(w.pendingPage());
    ui::PendingPage& page = *w.pendingPage();
    ASSERT_EQ(page.list().recordCount(), 3);

    // Each report goes to a PDF of its own, so comparing files[i] with numbers[i] checks the order
    // of printing together with the content.
    testing_support::PdfPerReport each(b.t.folder());
    ASSERT_TRUE(common::printDocuments(b.dm, b.state, numbers, QStringLiteral("cgjh"), each).ok());
    ASSERT_EQ(each.files.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString text = testing_support::pdfPages(each.files[i]).join(u'\n');
        EXPECT_TRUE(text.contains(numbers[i])) << i;
        EXPECT_TRUE(text.contains(QStringLiteral("%1.00").arg(100 + i))) << i;
    }

    const QString list = b.t.folder() + QStringLiteral("list.pdf");
    report::PdfOutput out(list);
    // The rows come from the page's own list, so the printout shows the receipts listed there.
    ASSERT_TRUE(common::printDocumentList(b.dm, pendingReceiptsList(), page.list(), out).ok());
    const QString text = testing_support::pdfPages(list).join(u'\n');
    // numbers[2] is the last receipt listed; finding it shows that the rows run to the end.
    for (const QString& expected : QStringList{QStringLiteral("采购审核单据清单"), QStringLiteral("普通供货商"), numbers[2],
                                               QStringLiteral("303.00"), QStringLiteral("150.00")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}
