// The loss and overflow window offscreen: the type switches the kind and its number, goods
// picked at once and through the line dialog, the save, both kinds approved from one pending
// list and found in the query, where an approval is cancelled.

#include "stock/opening_stock.h"
#include "stock/texts.h"
#include "stock/windows/loss_query_page.h"
#include "stock/windows/loss_window.h"
#include "tests/stock/fixture.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kMain;
using ui::Button;

// Takes a loss and an overflow through one window: each is saved from the entry page, both are
// approved in one run, and the loss is cancelled from the query page. The two kinds have separate
// tables and number series but share the pending list, so the test checks again and again that a
// row leads to the tables of its own kind. G1 and G2 start at 5 each, and the expected stock
// follows from the lines entered on the way. Dialogs are worked from zero timers queued before the
// call that opens them.
TEST(LossWindow, TypeSwitchPickSaveAndApproveBothKinds)
{
    stock_tests::Fixture f;
    for (const auto& [goods, batch] : {std::pair{"G1", "A"}, std::pair{"G2", "C"}}) {
        OpeningBatch e;
        e.product = QString::fromUtf8(goods);
        e.warehouse = kMain;
        e.quantity = 5;
        e.price = 2;
        e.batch = QString::fromUtf8(batch);
        ASSERT_EQ(addOpeningBatch(f.dm, f.state, e), QString());
    }
    // A second staff member without documents, chosen later in the advanced filter to get an empty
    // result.
    f.dm.execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_jy, u_kc) values ('100002', '库管员', 0, 1)"));
    ui::ScriptedMessages messages;
    TF_Bsby w(f.dm, f.state);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("商品报损/报溢"));
    ASSERT_NE(w.kindCombo(), nullptr);
    EXPECT_EQ(w.number(), QStringLiteral("BS24031510001"));
    // Index 1 is the overflow and 0 the loss. Each kind counts for itself, so both start at 10001,
    // and switching back gives the first number again.
    w.kindCombo()->setCurrentIndex(1);
    EXPECT_EQ(w.number(), QStringLiteral("BY24031510001"));
    EXPECT_EQ(w.kind().caption, QStringLiteral("商品报溢"));
    w.kindCombo()->setCurrentIndex(0);
    EXPECT_EQ(w.number(), QStringLiteral("BS24031510001"));

    // G1 at once, G2 through the line dialog with a quantity of 0 refused first.
    bool picked = false;
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ui::GoodsPicker*>(QStringLiteral("TF_Bsby_Add"));
        ASSERT_NE(picker, nullptr);
        picked = true;
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("增加商品(商品报损)"));
        // Three products exist, but just the two with an opening batch are offered.
        ASSERT_EQ(picker->allGoods().count(), 2);
        picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(0, 0));
        // Takes G1 without a dialog, at a quantity of 1.
        picker->AutoSelect();
        // A second timer inside the first: btnSeleClick() opens the line dialog on top of the
        // picker and blocks, so this has to be queued before that call.
        QTimer::singleShot(0, picker, [&] {
            auto* d = picker->findChild<ui::LineDialog*>(QStringLiteral("TF_Bsby_Sele"));
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->tph->text(), QStringLiteral("C")) << "the batch in stock is taken";
            d->tsl->setValue(0);
            EXPECT_FALSE(d->btnOKClick());
            EXPECT_EQ(messages.lastText(), QStringLiteral("数量不能为0或负数，重新输入！"));
            d->tsl->setValue(2);
            EXPECT_TRUE(d->btnOKClick());
        });
        picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(1, 0));
        picker->btnSeleClick();
        EXPECT_EQ(picker->scratchCount(), 2);
        picker->btnOKClick();
    });
    w.show_Add_Form();
    ASSERT_TRUE(picked);
    ASSERT_EQ(w.lineCount(), 2);
    EXPECT_FALSE(w.kindCombo()->isEnabled()) << "the type stays with the lines";

    messages.answers = {Button::Yes};
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(f.value("select gl_djh||'|'||bs_status||'|'||ck_sn from jxc_bsd"), QStringLiteral("BS24031510001|0|100001"));
    EXPECT_EQ(f.value("select count(*) from jxc_bssp where gl_djh='BS24031510001'"), QStringLiteral("2"));
    // The save emptied the entry page, so the type may be changed again.
    EXPECT_TRUE(w.kindCombo()->isEnabled());

    // An overflow saved beside it, then both approved from the one pending list.
    w.kindCombo()->setCurrentIndex(1);
    // The overflow line is written without picker or dialog. The draft takes its kind from the
    // window's context, so the combo box must already stand on the overflow.
    common::documents::LineDraft extra =
        common::documents::openDraft(f.dm, f.state, lossRules(), w.context(common::documents::DocTarget::Entry),
                                     {.target = common::documents::LineTarget::EntryNew, .goods = QStringLiteral("G1")});
    extra.form.qty = 3;
    extra.batch = {QStringLiteral("A")};
    ASSERT_GT(common::documents::writeDraft(f.dm, f.state, lossRules(), extra).id, 0);
    // The line was written behind the window's back, and F5 needs it on the entry page.
    w.reloadEntryLines(w.number());
    messages.answers = {Button::Yes};
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(f.value("select count(*) from jxc_byd"), QStringLiteral("1"));

    w.pages()->setCurrentWidget(w.pendingPage());
    ASSERT_EQ(w.pendingPage()->list().recordCount(), 2);
    w.pendingPage()->list().first();
    // The lines below the list belong to its current row, so they are loaded again after each
    // move.
    w.pendingPage()->setShspList();
    EXPECT_EQ(w.pendingPage()->list().fieldByName(u"djlx").asString(), QStringLiteral("商品报损"));
    EXPECT_EQ(w.pendingPage()->lines().recordCount(), 2);
    w.pendingPage()->list().moveTo(1);
    w.pendingPage()->setShspList();
    EXPECT_EQ(w.pendingPage()->lines().recordCount(), 1) << "the overflow's lines from its own table";
    messages.answers = {Button::Yes};
    // One Yes covers the whole run, although the two documents post to different tables.
    w.pendingPage()->checkAllClick();
    EXPECT_EQ(f.value("select bs_status from jxc_bsd"), QStringLiteral("1"));
    EXPECT_EQ(f.value("select by_status from jxc_byd"), QStringLiteral("1"));
    // G1: 5 − 1 + 3; G2: 5 − 2.
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 7);
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G2' and ck_sn=?", {kMain}).toDouble(), 3);
    EXPECT_EQ(w.pendingPage()->list().recordCount(), 0);

    // Each under its type in the query; cancelling is refused outside the documents view and
    // takes the loss back from it.
    w.pages()->setCurrentWidget(w.query);
    // Two documents are approved, but the query starts on the loss type and lists just that one,
    // with its two lines in the grid below.
    ASSERT_EQ(w.query->rows().recordCount(), 1);
    EXPECT_EQ(w.query->rows().fieldByName(u"gl_djh").asString(), QStringLiteral("BS24031510001"));
    EXPECT_EQ(w.query->documentLinesGrid->view->model()->rowCount(), 2);
    // The advanced filter keeps a handler's documents only, until the page is entered again.
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.query->findChild<TF_Bsby_Cx*>(QStringLiteral("TF_Bsby_Cx"));
        ASSERT_NE(d, nullptr);
        d->comUser->setCurrentIndex(d->comUser->findText(QStringLiteral("库管员")));
        // The key goes to the combo box, so F5 must work while a field inside the dialog has the
        // focus.
        QTest::keyClick(d->comUser, Qt::Key_F5);
    });
    w.query->advancedSearch();
    EXPECT_EQ(w.query->rows().recordCount(), 0);
    // Entering the page again drops the filter, and the loss is back.
    w.query->enter();
    ASSERT_EQ(w.query->rows().recordCount(), 1);
    w.query->comType->setCurrentIndex(1);
    EXPECT_EQ(w.query->rows().fieldByName(u"gl_djh").asString(), QStringLiteral("BY24031510001"));
    w.query->comType->setCurrentIndex(0);
    w.query->rHzb->setChecked(true);
    // This view has a row for each product and not for each document, hence two rows from one
    // loss.
    EXPECT_EQ(w.query->rows().recordCount(), 2) << "G1 and G2";
    EXPECT_EQ(w.query->searchLabel()->text(), QStringLiteral("单号或商品备注："));
    w.query->cancelApproval();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(texts::kDetailViewOnly));
    w.query->rDjb->setChecked(true);
    // Both replies are queued before the call, as they cannot be given once it runs.
    messages.answers = {Button::Yes, Button::Yes};
    w.query->cancelApproval();
    EXPECT_EQ(f.value("select bs_status from jxc_bsd"), QStringLiteral("0"));
    EXPECT_EQ(w.query->rows().recordCount(), 0);
    // Closes the window before it is opened again in the other way.
    messages.answers = {Button::No};
    w.reject();

    // Opened by the business analysis, the window starts on its documents awaiting approval.
    w.openOnPending();
    w.show();
    EXPECT_EQ(w.pages()->currentWidget(), w.pendingPage());
    w.hide();
}
