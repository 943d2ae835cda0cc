/*
 * Drives the acceptance window through its real widgets against a fresh database per test, then
 * checks labels and grids on screen as well as the rows and stock left in the tables. A message
 * script stands in for the operator: answers are loaded just before the step that asks, and the
 * last text shown is compared afterwards. The steps of a test build on each other, since each one
 * works on the lines, documents or list rows the previous one left.
 */
#include "purchasing/windows/acceptance_pages.h"
#include "purchasing/windows/acceptance_window.h"
#include "purchasing/receipt.h"
#include "tests/purchasing/acceptance_books.h"
#include "tests/purchasing/typing.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/line_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace purchasing;
using namespace purchasing_tests;
using ui::Button;

namespace {

// Return in the barcode field submits the typed code, as a scanner that ends its input with Return
// does.
void scan(TF_Cgrk& w, const QString& barcode)
{
    typeInto(w.barcodePanel()->tSptm, barcode);
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Return);
}

}  // namespace

// A box is scanned, changed to 2 boxes in the line dialog, saved and approved at once; the
// query then lists it and its cancellation takes the stock back.
TEST(AcceptanceWindow, ScanChangeSaveApproveAndCancel)
{
    AcceptanceBooks b;
    // 3 boxes hold 30 base units, so one box is 10; the line changed to 2 boxes must therefore be
    // written as 2/20.
    b.receive(kReceipt, {{kSyringe, u"箱", 3, 30, 5, kBoxBarcode, "P2"}});
    b.state.approveOnSave = true;
    b.state.formFontSize = 9;
    ui::ScriptedMessages messages;
    TF_Cgrk w(b.dm, b.state);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("验收入库"));
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("RK22082810001"));

    scan(w, QStringLiteral("0000"));
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(kAcceptanceBarcodeNotFound));
    scan(w, kBoxBarcode);
    ASSERT_EQ(w.lines().recordCount(), 1);
    scan(w, kBoxBarcode);
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(kAlreadyAdded));
    EXPECT_FALSE(child<QComboBox>(w, "comCk")->isEnabled()) << "the lines keep their warehouse";
    EXPECT_FALSE(child<QLineEdit>(w, "tghs")->isEnabled()) << "and their supplier";

    // The line dialog: 4 boxes are more than arrived, 2 are written with their base quantity.
    bool ran = false;
    // The timer is queued before btnModiClick, which does not return until the dialog closes, so
    // the checks run while it is open. A failed ASSERT in the lambda leaves just the lambda; ran
    // carries that failure out to the test.
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<ui::LineDialog*>();
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("jhsl"))->text(), QStringLiteral("3.00"));
        d->tsl->setValue(4);
        EXPECT_FALSE(d->btnOKClick());
        EXPECT_EQ(messages.lastText(), QString::fromUtf16(kAcceptanceTooMuch));
        d->tsl->setValue(2);
        EXPECT_TRUE(d->btnOKClick());
    });
    w.btnModiClick();
    ASSERT_TRUE(ran);
    EXPECT_EQ(b.v("select rk_sl||'/'||rk_zsl from jxc_rksp"), "2/20");

    // One Yes covers saving and approving together because approveOnSave is set, so the header is
    // read back with status 1.
    messages.answers = {Button::Yes};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    EXPECT_EQ(b.v("select rk_status||'|'||rk_zsl||'|'||ghs_sn||'|'||ck_sn from jxc_rkd"), "1|2|100001|100001");
    EXPECT_EQ(b.stock(), "20 30 20");
    EXPECT_EQ(child<QLabel>(w, "jsn")->text(), QStringLiteral("RK22082810002"));

    w.pages()->setCurrentWidget(w.query);
    ASSERT_EQ(w.query->rows().recordCount(), 1);
    EXPECT_FALSE(w.query->btnRecord->isVisible()) << "the record prints from the detail view";
    w.query->rMxb->setChecked(true);
    EXPECT_TRUE(w.query->btnRecord->isVisible());
    // No answer is scripted here: in the line view the cancellation is refused with a message
    // before any question is asked.
    messages.answers = {};
    w.query->cancelApproval();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(kCancelOnlyInDocuments));
    w.query->rDjb->setChecked(true);
    messages.answers = {Button::Yes};
    w.query->cancelApproval();
    // Compared with 20 30 20 after approval, the two figures of 20 fall to 0 while the middle one
    // stays at 30.
    EXPECT_EQ(b.stock(), "0 30 0");
    EXPECT_EQ(w.query->rows().recordCount(), 0);
}

// "待入库单据查询" takes a whole receipt into the entry page with its supplier and warehouse,
// and writes off the rest of another.
TEST(AcceptanceWindow, WholeReceiptAndWriteOffFromTheAwaitingPage)
{
    AcceptanceBooks b;
    b.receive(kReceipt, {{kSyringe, u"支", 10, 10, 0.6, kSyringeBarcode, "P1"}, {kMask, u"只", 5, 5, 0.8, kMaskBarcode, "M1"}});
    b.receive(kReceipt2, {{kMask, u"只", 4, 4, 0.8, kMaskBarcode, "M2"}});
    b.dm.execSql(QStringLiteral("update jxc_jhd set j_note='加急' where j_sn=?"), {kReceipt});
    ui::ScriptedMessages messages;
    TF_Cgrk w(b.dm, b.state);
    w.show();
    w.pages()->setCurrentWidget(w.awaiting);
    ASSERT_EQ(w.awaiting->documentsGrid->view->model()->rowCount(), 2);
    w.awaiting->dateRange()->setRange(QDate(2022, 8, 1), QDate(2022, 8, 28));
    w.awaiting->search();
    // The newest first: the second receipt is written off.
    messages.answers = {Button::Yes};
    w.awaiting->cancelRest();
    EXPECT_EQ(b.receiptLines(kReceipt2), "0/4");
    // The written-off receipt leaves the list, so takeWhole acts on the one that remains without a
    // new selection.
    ASSERT_EQ(w.awaiting->documentsGrid->view->model()->rowCount(), 1);
    w.awaiting->takeWhole();
    EXPECT_EQ(w.pages()->currentIndex(), 0);
    EXPECT_EQ(w.lines().recordCount(), 2);
    EXPECT_EQ(child<QLineEdit>(w, "tnote")->text(), QStringLiteral("加急"));
    // The inner select sorts by id so that the joined text follows the order in which the lines
    // were written.
    EXPECT_EQ(b.v("select group_concat(g_sn||':'||rk_sl) from (select g_sn, rk_sl from jxc_rksp order by id) s"),
              kSyringe + QStringLiteral(":10,") + kMask + QStringLiteral(":5"));
}
