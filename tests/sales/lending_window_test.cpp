// The lending window driven offscreen: goods picked, the lending saved with its approval, found
// on the query page and given back whole.

#include "sales/windows/lending_pages.h"
#include "sales/texts.h"
#include "sales/windows/lending_window.h"
#include "tests/sales/fixture.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// Goods with 40 in stock and the administrator with the settings of a new database.
struct Lending {
    // Declared before dm because dm is a reference into it: members are built in declaration order
    // and destroyed in reverse, so the database outlives the reference.
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    ui::ScriptedMessages messages;
    common::RunState state;

    // The rows go in first and state is taken last, after u_xs has been set. That update has no
    // where clause, so it reaches every user row.
    Lending()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        state = adminState(dm);
        state.formFontSize = 9;
    }
};

}  // namespace

// The stock figure runs through the whole test: 40 at the start, 38 once two lines of one piece
// are lent and approved, 40 again after the give-back. Each stage works on the rows the previous
// one left, so the blocks can't be reordered.
TEST(LendingWindow, GoodsAreLentApprovedOnSaveAndGivenBack)
{
    Lending f;
    db::TF_DataModule& dm = f.dm;
    ui::ScriptedMessages& messages = f.messages;
    common::RunState& state = f.state;
    // The goods row carries its own quantity, g_kc, set here to match the 40 of the stock row. The
    // checks further down read kc_sl from jxc_kcsp, not this column.
    dm.execSql(QStringLiteral("update jxc_goods set g_kc=40 where g_sn=?"), {kSyringe});
    // With this set, the save asks the approving question and the document has jh_status 1
    // straight away, with no separate approval step.
    state.approveOnSave = true;
    state.dblClickAutoSelect = true;

    TF_Khjhgl w(dm, state);
    w.show();
    {
        ui::GoodsPicker picker(dm, state, w, common::documents::DocTarget::Entry, lendingPickerVariant(),
                               lendingPickerLayout(), &w, w.layout().dialogs.lineDialog);
        picker.show();
        ASSERT_EQ(picker.allGoods().count(), 1);   // only the goods with a stock row here
        // The same goods picked twice stay two lines of one piece each and are not merged, which
        // is why the later checks expect two lines and a stock lowered by 2.
        picker.AutoSelect();
        picker.AutoSelect();
        ASSERT_EQ(picker.scratchCount(), 2);
        picker.btnOKClick();
        ASSERT_TRUE(picker.outcome());
        // The picker hands back only the document number; the entry page shows the picked lines
        // after it reloads them by that number.
        w.reloadEntryLines(picker.outcome()->number);
    }
    ASSERT_EQ(w.lineCount(), 2);
    EXPECT_EQ(w.lines().fieldByName(u"jh_kmmc").asString(), QStringLiteral("现金"));

    // Answers are scripted before the call because the question is asked, and answered, inside
    // btnOKClick.
    messages.answers = {Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    EXPECT_EQ(messages.shown.front().text, lendingKind().saveQuestionApprove);
    // The condition on jh_status makes this a check of the approval too: an unapproved document
    // would give an empty number.
    const QString number = dm.getSqlValue(QStringLiteral("select gl_djh from jxc_khjh where jh_status=1"));
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=?"), {kSyringe}), QStringLiteral("38"));
    EXPECT_EQ(w.lineCount(), 0);

    // Switching to the page is enough to fill its list; no search is called here.
    w.pages()->setCurrentWidget(w.query);
    ASSERT_EQ(w.query->rows().recordCount(), 1);
    EXPECT_EQ(w.query->rows().fieldByName(u"gl_djh").asString(), number);
    EXPECT_EQ(w.query->lendingLines->model->dataset().recordCount(), 2);
    // The page's own customer panel: another customer lists nothing, "查询全部客户" everything.
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kh_forbid) select '100002', '华康医院', 'HKYY', kt_sn, 0 from jxc_khxx where kh_sn='100001'"));
    // The letters typed are the kh_jm of the customer just inserted. Taking the suggestion puts
    // the full name in the field and filters the list at once, and the lending belongs to someone
    // else, so no rows remain.
    QTest::keyClicks(w.query->tKhName1, QStringLiteral("HKYY"));
    ASSERT_TRUE(w.query->customers->isVisible());
    w.query->customers->take();
    EXPECT_EQ(w.query->tKhName1->text(), QStringLiteral("华康医院"));
    EXPECT_EQ(w.query->rows().recordCount(), 0);
    // Typing brings the panel up again, so that Escape has something to hide. A Qt dialog rejects
    // itself on Escape by default, hence the check that the window is still visible.
    QTest::keyClicks(w.query->tKhName1, QStringLiteral("x"));
    QTest::keyClick(w.query->tKhName1, Qt::Key_Escape);   // hides the panel, leaves the window open
    EXPECT_FALSE(w.query->customers->isVisible());
    EXPECT_TRUE(w.isVisible());
    // Leaves stray text in the field, so the click on the check box has to restore both the
    // caption and the unfiltered list.
    QTest::keyClicks(w.query->tKhName1, QStringLiteral("x"));
    w.query->chkKhAll->click();
    EXPECT_EQ(w.query->tKhName1->text(), QStringLiteral("全部客户"));
    EXPECT_EQ(w.query->rows().recordCount(), 1);
    // Converting is done line by line, cancelling document by document.
    messages.shown.clear();
    w.query->conversionClick();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(kConversionOnlyLines));

    {
        // A line id of 0 opens the whole document, here both lines; the next test passes a real id
        // and gets that one line.
        TF_Khjhgl_Hh giveBack(dm, state, number, 0, &w);
        giveBack.show();
        ASSERT_EQ(giveBack.grid->model->dataset().recordCount(), 2);
        messages.answers = {Button::Yes};
        ASSERT_TRUE(giveBack.btnOKClick());
    }
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=?"), {kSyringe}), QStringLiteral("40"));
    // The give-back was saved by another dialog, so the list is searched afresh. Switching to rMxb
    // then lists lines instead of documents: one lending becomes two rows.
    w.query->search();
    w.query->rMxb->setChecked(true);
    ASSERT_EQ(w.query->rows().recordCount(), 2);
    // Cleared so that lastText can only come from the call below. Nothing is left open on the
    // line, so it is answered with a message.
    messages.shown.clear();
    w.query->giveBackClick();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(kGiveBackFinished));
    // Index 1 lists the give-back documents, whose numbers start with HH. Both lines went back in
    // one document, so rDjb shows a single row.
    w.query->comDjlx->setCurrentIndex(1);
    w.query->rDjb->setChecked(true);
    w.query->search();
    EXPECT_EQ(w.query->rows().recordCount(), 1);
    EXPECT_TRUE(w.query->rows().fieldByName(u"gl_djh").asString().startsWith(u"HH"));
    w.reject();
}

// The give-back's line dialog refuses more than is open; the conversion charges the rent once
// "免收租金" is unticked and sells the rest at the price typed.
TEST(LendingWindow, TheDialogsHoldTheOpenQuantityAndTheRent)
{
    Lending f;
    db::TF_DataModule& dm = f.dm;
    ui::ScriptedMessages& messages = f.messages;
    common::RunState& state = f.state;
    // The lending is written straight to the tables, already approved, so both dialogs can be
    // opened without the entry window.
    dm.execSql(QStringLiteral("insert into jxc_khjh (gl_djh, kh_sn, ck_sn, jh_rq, u_sn, jh_status, jh_flag, a_name) "
                              "values ('JH22082510001', ?, ?, '2022-08-25', '100001', 1, 'jh', 'admin')"),
               {kCustomer, kWarehouse});
    // Of 5 pieces lent, 2 are back and none sold, which leaves 3 open. The price is 6 (5 x 6 = 30)
    // and the rent rate jh_zj is 2; the figures expected below follow from these.
    dm.execSql(QStringLiteral("insert into jxc_khjhsp (gl_djh, g_sn, jh_sl, jh_hhsl, jh_xssl, jh_dj, jh_zje, jh_zj, jh_yj, "
                              "jh_yj2, jh_kmmc, jh_flag, a_name, t_ph, t_yxq, t_scrq, t_mjph) values ('JH22082510001', ?, 5, "
                              "2, 0, 6, 30, 2, 10, 0, '现金', '借货', 'admin', 'B1', '2024-05', '2022-01-01', 'M1')"),
               {kSyringe});
    const qint64 line = dm.getSqlValue(QStringLiteral("select id from jxc_khjhsp")).toLongLong();
    dm.execSql(QStringLiteral("update jxc_khjhsp set id2=id"));

    {
        TF_Khjhgl_Hh giveBack(dm, state, QStringLiteral("JH22082510001"), line, nullptr);
        ASSERT_EQ(giveBack.grid->model->dataset().recordCount(), 1);
        TF_Khjhgl_Hh_Sele row(dm, state, giveBack.grid->model->dataset().fieldByName(u"id").asInteger(), &giveBack);
        EXPECT_EQ(row.tsl->value(), 3);
        EXPECT_EQ(row.tts->value(), 4);
        // The amounts follow the typed quantity even when it is too large: 4 pieces x 4 (tts) x 2
        // = 32. The limit is checked only on OK, and the refusal leaves the 3 open pieces for the
        // sale below.
        row.tsl->clear();
        QTest::keyClicks(row.tsl, QStringLiteral("4"));
        EXPECT_EQ(row.tzzj->value(), 32);
        EXPECT_EQ(row.tthyj->value(), 0);
        row.btnOKClick();
        EXPECT_EQ(messages.lastText(), QStringLiteral("还货数量不能超过：3"));
    }

    TF_Khjhgl_Xs sell(dm, state, line, nullptr);
    EXPECT_EQ(sell.tyj->value(), 0);
    // The dialog starts with the rent waived, so tyj is 0; unticking the box charges 3 x 4 x 2 =
    // 24.
    sell.chkZj->click();
    EXPECT_EQ(sell.tyj->value(), 24);
    // 3 open pieces x 100 = 300. The rent of 24 is not part of this amount; it ends up in jh_yj2
    // of the lending line.
    sell.tdj->clear();
    QTest::keyClicks(sell.tdj, QStringLiteral("100"));
    EXPECT_EQ(sell.tyfje->value(), 300);
    // Less than the amount due, so the sale must keep 300 and 280 apart in ls_yfje and ls_sfje.
    sell.tsfje->clear();
    QTest::keyClicks(sell.tsfje, QStringLiteral("280"));
    sell.tsfje->clearFocus();
    sell.comJsfs->setCurrentIndex(1);
    messages.answers = {Button::Yes};
    ASSERT_TRUE(sell.btnOKClick());
    const QString sale = sell.outcome().saleNo;
    const auto value = [&dm](const char* sql, const db::Value& key) {
        return dm.getSqlValue(QString::fromLatin1(sql), {key});
    };
    EXPECT_EQ(value("select ls_yfje from jxc_lsxsd where gl_djh=?", sale), QStringLiteral("300"));
    EXPECT_EQ(value("select ls_sfje from jxc_lsxsd where gl_djh=?", sale), QStringLiteral("280"));
    EXPECT_EQ(value("select ls_jsfs from jxc_lsxsd where gl_djh=?", sale), QStringLiteral("1"));
    // The sale takes all that was open: 2 given back and 3 sold account for the 5 lent.
    EXPECT_EQ(value("select jh_xssl from jxc_khjhsp where id=?", line), QStringLiteral("3"));
    EXPECT_EQ(value("select jh_yj2 from jxc_khjhsp where id=?", line), QStringLiteral("24"));
}

// The line dialog of a lending has its batch tab only, and changes a line from the entry page's
// "修改" and from the pending page's "修改商品".
TEST(LendingWindow, TheLineDialogChangesALineFromTheEntryAndThePendingPage)
{
    Lending f;
    db::TF_DataModule& dm = f.dm;
    ui::ScriptedMessages& messages = f.messages;
    common::RunState& state = f.state;
    state.dblClickAutoSelect = true;
    TF_Khjhgl w(dm, state);
    w.show();
    {
        ui::GoodsPicker picker(dm, state, w, common::documents::DocTarget::Entry, lendingPickerVariant(),
                               lendingPickerLayout(), &w, w.layout().dialogs.lineDialog);
        picker.show();
        picker.AutoSelect();
        picker.btnOKClick();
        w.reloadEntryLines(picker.outcome()->number);
    }
    ASSERT_EQ(w.lineCount(), 1);
    // The line dialog is modal, so open() does not return until it closes. The timer is therefore
    // queued first and fires inside the dialog's own event loop, where it makes the change.
    const auto changeTo = [&](const char* qty, const std::function<void()>& open) {
        bool ran = false;
        QTimer::singleShot(0, &w, [&] {
            auto* d = qobject_cast<ui::LineDialog*>(QApplication::activeModalWidget());
            // A failed assertion here leaves only the lambda, not the test; ran then stays false
            // and is reported after open().
            ASSERT_NE(d, nullptr);
            ran = true;
            EXPECT_EQ(d->tabs->count(), 1);
            EXPECT_EQ(d->tabs->tabText(0), QStringLiteral("该商品批次记录"));
            // The batch taken from the list.
            const QModelIndex first = d->gridBatches->model()->index(0, 0);
            QTest::mouseClick(d->gridBatches->viewport(), Qt::LeftButton, {}, d->gridBatches->visualRect(first).center());
            d->tsl->clear();
            QTest::keyClicks(d->tsl, QString::fromLatin1(qty));
            QTest::keyClick(d->tsl, Qt::Key_F5);
            // F5 normally closes the dialog. If it was refused, the dialog must be closed here, or
            // open() would never return and the test would hang.
            if (d->isVisible())
                d->reject();
        });
        open();
        EXPECT_TRUE(ran);
    };
    changeTo("3", [&] { w.findChild<QPushButton*>(QStringLiteral("btnModi"))->click(); });
    // Joining the columns turns the quantity into text inside the database, hence 3.0; the same
    // column read alone further down gives a plain 2.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select jh_sl||'|'||jh_kmmc||'|'||t_ph from jxc_khjhsp")),
              QStringLiteral("3.0|现金|B1"));

    // approveOnSave is not switched on in this test, so the saved lending turns up on the pending
    // page, where its line can still be changed.
    messages.answers = {Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    w.pages()->setCurrentWidget(w.pendingPage());
    ASSERT_EQ(w.pendingPage()->lines().recordCount(), 1);
    changeTo("2", [&] { w.pendingPage()->btnModiGoods->click(); });
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select jh_sl from jxc_khjhsp")), QStringLiteral("2"));
    // The list is never cleared in this test, so the count also shows that neither change of the
    // line raised a message.
    EXPECT_TRUE(messages.shown.size() == 1) << "only the save question";
    w.reject();
}
