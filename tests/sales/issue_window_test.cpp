// The goods issue window driven offscreen: a whole sale from the open-sales page onto the entry
// page, saved with its approval, then found among the approved issues.

#include "posting/documents.h"
#include "sales/windows/issue_pages.h"
#include "sales/windows/issue_window.h"
#include "tests/sales/fixture.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// An approved sale of 10 syringes with 40 in stock, nothing issued yet.
struct OpenSale {
    // Members are built in the order declared: `dm` binds to the module owned by `t`, so `t` has
    // to stay above it, and `state` is filled in the constructor body once the tables hold their
    // rows.
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    ui::ScriptedMessages messages;
    common::RunState state;

    OpenSale()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        state = adminState(dm);
        state.formFontSize = 9;
        state.canSeeSalePrice = true;
        // Both switches are set before a window is built on this state; with `approveOnSave` on,
        // the save puts the approving question that the first test compares with
        // `saveQuestionApprove`.
        state.goodsIssueEnabled = true;
        state.approveOnSave = true;
        // The sale goes in with `ls_status` 0 and 120 owed with nothing paid, because the approval
        // below has to find it still pending.
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_status,ls_jsfs,ls_kmmc,"
                                  "a_name) values (?,?,?,'100001',?,120,0,0,1,'现金','admin')"),
                   {kFirst, kCustomer, kWarehouse, kToday});
        // The figures agree with each other: 10 at 12 make 120, 10 at a cost of 6 make 60, and
        // `ls_cksl` 0 leaves the whole 10 to be issued.
        dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_dzl,"
                                  "ls_tax,g_zhxs,ls_cbj,ls_zcb,ls_cksl,t_ph,t_yxq,t_scrq,t_mjph,dw_name,g_sptm) values "
                                  "(?,?,'admin',12,10,10,120,12,120,1,0,1,6,60,0,'B1','2024-05','2022-01-01','M1','支',?)"),
                   {kFirst, kSyringe, kSyringeBarcode});
        // The approval runs through the real posting rather than a status update. It is an EXPECT
        // because the fatal ASSERT macros cannot be used in a constructor, so a failure here is
        // reported and the test body still runs.
        EXPECT_TRUE(posting::approveSale(dm, state, kFirst));
    }
};

}  // namespace

// Follows one sale through the three pages: picked on the open-sales page, saved and approved from
// the entry page, then listed in the query. The last step goes back to the open-sales page to see
// that the sale has left it.
TEST(IssueWindow, AWholeSaleIsIssuedFromTheOpenSalesPageSavedApprovedAndFound)
{
    OpenSale o;
    db::TF_DataModule& dm = o.dm;
    common::RunState& state = o.state;
    ui::ScriptedMessages& messages = o.messages;
    TF_Spck w(dm, state);
    w.show();
    w.pages()->setCurrentWidget(w.openSales);
    ASSERT_EQ(w.openSales->selectedNumber(), kFirst);
    w.openSales->takeWhole();
    EXPECT_EQ(w.pages()->currentIndex(), 0);
    ASSERT_EQ(w.lineCount(), 1);
    EXPECT_EQ(w.partyCode(), kCustomer);

    // The answer is queued before the click because the save asks its question inside
    // `btnOKClick`.
    messages.answers = {Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    EXPECT_EQ(messages.shown.front().text, goodsIssueKind().saveQuestionApprove);
    // 40 in stock less the 10 issued leave 30, so sale approval and goods issue together take the
    // goods out just once.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=?"), {kSyringe}),
              QStringLiteral("30"));
    // The issue also marks the sale it came from, and the flag is read back as the text True.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select ls_crk from jxc_lsxsd where gl_djh=?"), {kFirst}), QStringLiteral("True"));

    w.pages()->setCurrentWidget(w.query);
    ASSERT_EQ(w.query->rows().recordCount(), 1);
    EXPECT_EQ(w.query->rows().fieldByName(u"kh_name").asString(),
              dm.getSqlValue(QStringLiteral("select kh_name from jxc_khxx where kh_sn=?"), {kCustomer}));
    // Nothing of the sale is left to issue, so the page has no row to select and gives an empty
    // number.
    w.pages()->setCurrentWidget(w.openSales);
    EXPECT_EQ(w.openSales->selectedNumber(), QString());
}

// The picker's "整单出库" is offered while the entry page and the picked list are empty, and no
// longer once the entry page holds lines.
TEST(IssueWindow, ThePickerOffersTheWholeSaleOnlyToAnEmptyEntryPage)
{
    OpenSale o;
    TF_Spck w(o.dm, o.state);
    w.show();
    {
        // The picker lives in its own block so that it is gone before the entry page is filled;
        // the second one is built afresh against the changed page.
        ui::GoodsPicker picker(o.dm, o.state, w, common::documents::DocTarget::Entry, issuePickerVariant(), issuePickerLayout(), &w,
                           w.layout().dialogs.lineDialog);
        picker.show();
        EXPECT_TRUE(picker.btnWhole->isVisible());
        picker.reject();
    }
    w.pages()->setCurrentWidget(w.openSales);
    w.openSales->takeWhole();
    ASSERT_EQ(w.lineCount(), 1);
    ui::GoodsPicker picker(o.dm, o.state, w, common::documents::DocTarget::Entry, issuePickerVariant(), issuePickerLayout(), &w,
                           w.layout().dialogs.lineDialog);
    // A widget that was not shown reports itself invisible anyway, so the picker must be shown
    // before the check for a hidden button means something.
    picker.show();
    EXPECT_FALSE(picker.btnWhole->isVisible());
    picker.reject();
}

// The line dialog of a picked sales line shows what was sold and the outbound check's defaults;
// F5 writes the picked row with the quantity typed.
TEST(IssueWindow, TheLineDialogShowsTheSalesLineAndF5WritesThePickedRow)
{
    OpenSale o;
    TF_Spck w(o.dm, o.state);
    w.show();
    // Only the warehouse is handed to the entry page, by its name and not its code, so the picker
    // works on the sale's warehouse while the page still has no lines.
    ui::DocumentWindow::TakenOver warehouse;
    warehouse.warehouseName = o.dm.getSqlValue(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {kWarehouse});
    w.takeOver(warehouse);
    ui::GoodsPicker picker(o.dm, o.state, w, common::documents::DocTarget::Entry, issuePickerVariant(), issuePickerLayout(), &w,
                           w.layout().dialogs.lineDialog);
    picker.show();
    // The sale has a single line, so its number is enough to find the `id2` that the dialog takes
    // as its source row.
    const qint64 link = o.dm.getSqlValue(QStringLiteral("select id2 from jxc_lsxssp where gl_djh=?"), {kFirst}).toLongLong();
    ui::LineDialog d(o.dm, o.state, picker, goodsIssueRules(), issueLineLayout(),
                     {.target = common::documents::LineTarget::ScratchNew, .sourceRow = link}, &picker);
    d.show();
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("tgldjh"))->text(), kFirst);
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("tjhsl"))->text(), QStringLiteral("10"));
    EXPECT_EQ(d.tsl->value(), 10);
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("tysjl"))->text(), QStringLiteral("验收合格"));
    // 4 is below the 10 sold, so a row holding 4 must come from what was typed and not from the
    // proposed quantity.
    d.tsl->setValue(4);
    QTest::keyClick(d.tsl, Qt::Key_F5);
    EXPECT_TRUE(o.messages.shown.empty());
    // This has to be fatal, since the next statement dereferences the written row's id.
    ASSERT_TRUE(d.written().has_value());
    EXPECT_EQ(o.dm.getSqlValue(QStringLiteral("select ts_sl from jxc_tempspxf2 where id=?"), {qint64(d.written()->id)}),
              QStringLiteral("4"));
}
