/*
 * Drives the cashier's main window from the keyboard, from start-up through selling, holding and
 * topping up to leaving. Keys go into the window, which changes the sale's lines in the database
 * and its own labels, and the tests read both back. Modal dialogs do not block: the window's
 * runModal hook shows the dialog, lets a scripted callback operate it and returns its result.
 * Message boxes take their replies from a scripted list, so answers, passwords and the callback
 * have to be in place before the key that needs them.
 */
#include "apps/tillora/till_windows.h"
#include "members/windows/top_up_windows.h"
#include "pos/texts.h"
#include "pos/windows/held_sales_window.h"
#include "pos/windows/key_dialog.h"
#include "pos/windows/member_dialog.h"
#include "ui/list_page.h"
#include "pos/windows/supervisor_dialog.h"
#include "pos/windows/till_member_panel.h"
#include "pos/windows/till_price_panel.h"
#include "shell/passwords.h"
#include "tests/pos/fixture.h"
#include "ui/data_grid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace pos_tests;
using ui::Button;

namespace {

// A started till on top of the fixture's data. messages is declared before the window, so it
// exists while the window is built and is destroyed after it. payments and ended merely record
// that the window asked to pay or to close the program.
struct TillWindow : TillFixture {
    ui::ScriptedMessages messages;
    pos::TF_PosMainForm w{dm, state, tillora::tillWindows()};
    int payments = 0;
    bool ended = false;
    QStringList supervisorPasswords;   // typed into the supervisor dialog, one per try
    QStringList captions;
    std::function<void(QDialog&)> drive;   // any other dialog the window opens

    TillWindow()
    {
        // A second staff member who can authorise price changes. The password goes in as a hash,
        // while the tests type it in clear.
        dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos) values ('100002','王柜长','100003',?,1)"),
                   {shell::hashPassword(QStringLiteral("8888"))});
        dm.execSql(QStringLiteral("update jxc_admin set a_pos=0 where a_name='admin'"));
        // The start-up reads the settings from the database.
        dm.execSql(QStringLiteral("update jxc_xtcs set cs_fzdw=1, cs_kc=0, cs_posdj=0"));
        // The hooks are in place before startUp; with them, paying and leaving are recorded and
        // not carried out.
        w.posFk = [this] { ++payments; };
        w.endProgram = [this] { ended = true; };
        // Plays a modal dialog without an event loop of its own. The supervisor dialog gets the
        // listed passwords one by one until one is accepted. The list is not used up, so it serves
        // later dialogs until a test clears it; with an empty list the dialog ends as rejected.
        w.runModal = [this](QDialog& d) {
            captions << d.windowTitle();
            auto* login = qobject_cast<pos::TF_Posxs_Login*>(&d);
            if (!login) {
                if (!drive)
                    return int(QDialog::Rejected);
                d.show();
                drive(d);
                d.hide();
                return d.result();
            }
            login->show();
            for (const QString& typed : supervisorPasswords) {
                login->tpwd->setText(typed);
                login->btnOKClick();
                if (login->result() == QDialog::Accepted)
                    break;
            }
            login->hide();
            return login->result();
        };
        w.startUp();
    }

    // Types into the search field as a barcode scanner does, ending with Enter, whatever widget
    // has the focus.
    void scan(const QString& key)
    {
        QTest::keyClicks(w.tbh, key);
        QTest::keyClick(w.tbh, Qt::Key_Return);
    }
    // Sends the key to the focused widget, so that an open panel can take a function key before
    // the window does. With no focus it goes to the search field.
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.tbh, k); }
};

}  // namespace

TEST(TillWindow, StartsANewSaleWithTheStoreTheLegendAndTheCashier)
{
    TillWindow t;
    EXPECT_EQ(t.w.gldjh->text(), kFirstSale);
    EXPECT_EQ(t.w.hjje->text(), QStringLiteral("0"));
    EXPECT_EQ(t.w.pos_Status->text(), QString::fromUtf16(pos::kStatusIdle));
    EXPECT_EQ(t.w.pos_Name->text(), QStringLiteral("admin"));
    EXPECT_EQ(t.w.RzPanel_Bottom->legend[size_t(pos::TillFunction::Pay)]->text(), QStringLiteral("="));
    EXPECT_EQ(t.w.RzPanel_Bottom->legend[size_t(pos::TillFunction::DeleteAll)]->text(), QStringLiteral("Page Down"));
    EXPECT_EQ(t.w.comCk->currentText(), t.value(QStringLiteral("select ck_name from jxc_ckxx where ck_pos<>0")));
    // The store can be chosen while the sale is empty; ringing up a line locks it.
    EXPECT_TRUE(t.w.comCk->isEnabled());
    EXPECT_FALSE(t.w.cxGrid->isColumnVisible(u"ls_dzl"));
    EXPECT_LE(t.w.width(), 1024);
    EXPECT_LE(t.w.height(), 768);
    EXPECT_TRUE(t.messages.shown.empty());
}

// One long session: the steps build on the lines left by the ones before, so the expected totals
// depend on their order.
TEST(TillWindow, RingsUpChangesAndRemovesLinesFromTheKeyboard)
{
    TillWindow t;
    t.scan(kSyringeBarcode);
    t.scan(kBoxBarcode);
    EXPECT_EQ(t.lines("g_sn,dw_name,t_ph,ls_zje"), QStringLiteral("10000001|支|B0|12;10000001|盒|B0|110"));
    EXPECT_EQ(t.w.hjje->text(), QStringLiteral("122"));
    // The grid and its footer in the formats of the settings.
    ui::DatasetModel& grid = *t.w.cxGrid->model();
    EXPECT_EQ(grid.data(grid.index(1, grid.columnOf(u"ls_zje"))).toString(), QStringLiteral("￥110.00"));
    EXPECT_EQ(grid.data(grid.index(1, grid.columnOf(u"ls_sl"))).toString(), QStringLiteral("1.00"));
    EXPECT_EQ(t.w.cxGrid->footerText(u"ls_zje"), QStringLiteral("122.00"));
    EXPECT_EQ(t.w.pos_Status->text(), QString::fromUtf16(pos::kStatusSelling));
    EXPECT_FALSE(t.w.comCk->isEnabled());

    // F4, 2, Enter: the current (last) line takes quantity 2.
    t.key(Qt::Key_F4);
    ASSERT_TRUE(t.w.RzPanel_Spsl->isVisible());
    // F4 opens the panel for the quantity; these two fields stay closed until a supervisor has
    // allowed a price change.
    EXPECT_FALSE(t.w.RzPanel_Spsl->dzl->isEnabled());
    EXPECT_FALSE(t.w.RzPanel_Spsl->spyj->isEnabled());
    QTest::keyClicks(t.w.RzPanel_Spsl->xsl, QStringLiteral("2"));
    QTest::keyClick(t.w.RzPanel_Spsl->xsl, Qt::Key_Return);
    EXPECT_FALSE(t.w.RzPanel_Spsl->isVisible());
    // The box line alone changes: 2 x 110 = 220, and with the syringe's 12 the sale comes to 232.
    EXPECT_EQ(t.lines("ls_sl,ls_zje"), QStringLiteral("1|12;2|220"));
    EXPECT_EQ(t.w.hjje->text(), QStringLiteral("232"));

    // F7 asks a supervisor first; a wrong password is refused and the dialog stays.
    t.supervisorPasswords = {QStringLiteral("1"), QStringLiteral("8888")};
    // The box is still the current line, so the cursor is moved to the syringe, which is to get
    // the discount.
    t.w.cxGrid->dataset()->first();
    t.key(Qt::Key_F7);
    EXPECT_EQ(t.captions.back(), QString::fromUtf16(pos::kPriceChangeAuthorisation));
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kWrongPassword));
    ASSERT_TRUE(t.w.RzPanel_Spsl->isVisible());
    EXPECT_TRUE(t.w.RzPanel_Spsl->dzl->hasFocus());
    EXPECT_TRUE(t.w.RzPanel_Spsl->spyj->isEnabled());
    // F7 and F8 now tick the panel's boxes instead of running their functions.
    t.key(Qt::Key_F8);
    EXPECT_TRUE(t.w.RzPanel_Spsl->chkZdzk->isChecked());
    t.key(Qt::Key_F8);
    EXPECT_FALSE(t.w.RzPanel_Spsl->chkZdzk->isChecked());
    // The old value is selected so that typing replaces it. The price follows while typing: 12 x
    // 0.9 = 10.8.
    t.w.RzPanel_Spsl->dzl->selectAll();
    QTest::keyClicks(t.w.RzPanel_Spsl->dzl, QStringLiteral("0.9"));
    EXPECT_EQ(t.w.RzPanel_Spsl->spdj->text(), QStringLiteral("10.8"));
    t.key(Qt::Key_F5);
    EXPECT_EQ(t.lines("ls_dj,ls_dzl,ls_zje"), QStringLiteral("12|0.9|10.8;110|1|220"));

    // A cancelled authorisation opens nothing.
    t.supervisorPasswords.clear();
    t.key(Qt::Key_F7);
    EXPECT_FALSE(t.w.RzPanel_Spsl->isVisible());

    // F12 marks the current line a gift; Delete removes it; Page Down removes the rest.
    t.w.cxGrid->dataset()->last();
    t.key(Qt::Key_F12);
    // A gift costs the customer nothing but keeps its cost: two boxes of 12 pieces at 6 give 144.
    EXPECT_EQ(t.lines("ls_zje,t_zp,ls_zcb"), QStringLiteral("10.8||6;0|(赠品)|144"));
    EXPECT_EQ(t.w.cxGrid->dataset()->fieldByName(u"g_name").asString(), QStringLiteral("注射器(赠品)"));
    t.key(Qt::Key_Delete);
    EXPECT_EQ(t.lines("ls_zje"), QStringLiteral("10.8"));
    t.messages.answers = {Button::Yes};
    t.key(Qt::Key_PageDown);
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kDeleteAllQuestion));
    EXPECT_TRUE(t.lines("g_sn").isEmpty());
    EXPECT_EQ(t.w.pos_Status->text(), QString::fromUtf16(pos::kStatusIdle));

    // "=" pays and never lands in the field; without lines it opens nothing.
    QTest::keyClicks(t.w.tbh, QStringLiteral("="));
    EXPECT_EQ(t.payments, 0);
    t.scan(kSyringeBarcode);
    // Digits typed before the key are cleared from the field when the payment opens.
    QTest::keyClicks(t.w.tbh, QStringLiteral("69="));
    EXPECT_EQ(t.payments, 1);
    EXPECT_TRUE(t.w.tbh->text().isEmpty());
}

TEST(TillWindow, SeveralMatchesOpenThePickerAndNothingFoundSaysSo)
{
    TillWindow t;
    // The text matches more than one row, so no line is added until one of them is picked.
    t.scan(QStringLiteral("zsq"));
    ASSERT_TRUE(t.w.cxGrid1->isVisible());
    EXPECT_TRUE(t.lines("g_sn").isEmpty());
    t.w.cxGrid1->view()->setFocus();
    // The second row holds batch B1, where the scanned barcode took B0, so the result shows that
    // the chosen row counts.
    t.w.cxGrid1->view()->selectRow(1);
    QTest::keyClick(t.w.cxGrid1->view(), Qt::Key_Return);
    EXPECT_EQ(t.lines("t_ph"), QStringLiteral("B1"));
    EXPECT_FALSE(t.w.cxGrid1->isVisible());
    t.scan(QStringLiteral("NOTHING"));
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kNothingFound));
    EXPECT_TRUE(t.w.tbh->text().isEmpty());
}

TEST(TillWindow, ClosingAsksToSaveThenToLeave)
{
    TillWindow t;
    t.w.show();
    t.scan(kSyringeBarcode);
    t.messages.answers = {Button::Cancel};
    t.key(Qt::Key_Escape);
    // Cancel ends the closing at once: one message was shown, so the question about leaving was
    // not asked.
    EXPECT_EQ(t.messages.shown.size(), 1u);
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kSaveQuestion));
    EXPECT_TRUE(t.w.isVisible());
    EXPECT_FALSE(t.ended);
    EXPECT_FALSE(t.lines("g_sn").isEmpty());

    // The first No drops the lines, the second keeps the window open, so the cashier is left with
    // an empty sale.
    t.messages.answers = {Button::No, Button::No};
    t.key(Qt::Key_Escape);
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kExitQuestion));
    EXPECT_TRUE(t.w.isVisible());
    EXPECT_TRUE(t.lines("g_sn").isEmpty());

    t.scan(kSyringeBarcode);
    t.messages.answers = {Button::No, Button::Yes};
    t.key(Qt::Key_Escape);
    EXPECT_TRUE(t.ended);
    EXPECT_FALSE(t.w.isVisible());
    EXPECT_EQ(t.value(QStringLiteral("select count(*) from jxc_lsxssp")), QStringLiteral("0"));
    EXPECT_EQ(t.value(QStringLiteral("select count(*) from jxc_log where log_note=?"), {QString::fromUtf16(pos::kLogExit)}),
              QStringLiteral("1"));
}

TEST(TillWindow, StartUpRefusesWithoutStaffOrStore)
{
    TillFixture f;
    f.dm.execSql(QStringLiteral("update jxc_user set u_xs=0"));
    ui::ScriptedMessages messages;
    pos::TF_PosMainForm w(f.dm, f.state);
    w.startUp();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(pos::kNoStaff));
    f.dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
    // With warehouse binding on, the operator needs a store of his own, and this operator code
    // gets none. setInitValue runs that check again without building a new window.
    f.state.operatorWarehouseBinding = true;
    f.state.curRoleCode = QStringLiteral("100002");
    f.state.curOperatorCode = QStringLiteral("100009");
    w.setInitValue({});
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(pos::kNoWarehouse));
}

// The dialog writes a changed key to the database as it is entered; there is no separate save
// step.
TEST(TillWindow, TheKeyDialogStoresAKeyWhenItIsReleased)
{
    TillFixture f;
    ui::ScriptedMessages messages;
    pos::TF_PosKey d(f.dm, f.state);
    d.show();
    QLineEdit* discount = d.edits[size_t(pos::TillFunction::ChangeDiscount)];
    QLineEdit* hold = d.edits[size_t(pos::TillFunction::Hold)];
    EXPECT_EQ(discount->text(), QStringLiteral("F7"));
    EXPECT_FALSE(discount->isEnabled());
    d.btnStartClick();
    // F8 belongs to holding a sale, so the change is refused with a message naming that function,
    // and the field keeps F7.
    QTest::keyClick(discount, Qt::Key_F8);
    EXPECT_EQ(messages.lastText(), pos::keyTakenText(QStringLiteral("挂单")));
    EXPECT_EQ(discount->text(), QStringLiteral("F7"));
    // Letters and digits are ignored without a message, which is why the count at the end is still
    // one.
    QTest::keyClick(discount, Qt::Key_A);
    QTest::keyClick(discount, Qt::Key_5);
    EXPECT_EQ(discount->text(), QStringLiteral("F7"));
    // Moving hold to F3 frees F8, and the key refused before is now accepted.
    QTest::keyClick(hold, Qt::Key_F3);
    QTest::keyClick(discount, Qt::Key_F8);
    EXPECT_EQ(discount->text(), QStringLiteral("F8"));
    EXPECT_EQ(hold->text(), QStringLiteral("F3"));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(pos::getFunctionKeyLabel(f.dm, QStringLiteral("修改折扣")), QStringLiteral("F8"));
}

TEST(TillWindow, AMemberHeldAndResumedComesBackWithTheSale)
{
    TillWindow t;
    t.dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_mobile,hy_mm,hy_status,hl_sn,hy_zhje,hy_jf) "
                                "values ('000001','0001','张三','13900000001',?,1,'100002',100,7)"),
                 {shell::hashPassword(QStringLiteral("1"))});
    // The member's level gives 10 percent off. It is set before the member goes on the sale,
    // because that is when the line is repriced.
    t.dm.execSql(QStringLiteral("update jxc_hyfl set hl_zk=0.9 where hl_sn='100002'"));
    t.scan(kSyringeBarcode);
    // A wrong password keeps the dialog open; the right one puts the member on and reprices.
    t.drive = [&](QDialog& d) {
        auto& select = dynamic_cast<pos::TF_Posxs_SeleHy&>(d);
        QTest::keyClicks(select.tbh, QStringLiteral("13900000001"));
        select.tpwd->setText(QStringLiteral("2"));
        QTest::keyClick(select.tpwd, Qt::Key_F5);
        EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kMemberNotFound));
        select.tpwd->setText(QStringLiteral("1"));
        QTest::keyClick(select.tpwd, Qt::Key_F5);
    };
    t.key(Qt::Key_F2);
    EXPECT_EQ(t.w.RzPanel_Bottom->hy_name->text(), QStringLiteral("张三"));
    EXPECT_EQ(t.w.RzPanel_Bottom->hy_zhje->text(), QStringLiteral("100"));
    EXPECT_TRUE(t.w.RzPanel_Bottom->RzPanel_Member->isVisible());
    EXPECT_EQ(t.lines("ls_dzl,ls_zje"), QStringLiteral("0.9|10.8"));
    EXPECT_EQ(t.w.hjje->text(), QStringLiteral("10.8"));

    // F8 holds it: a new, higher number without member.
    t.key(Qt::Key_F8);
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kHeld));
    // The held sale keeps its number, so the next sale takes the following one.
    EXPECT_EQ(t.w.gldjh->text(), QStringLiteral("XS22082810002"));
    EXPECT_TRUE(t.w.RzPanel_Bottom->hy_name->text().isEmpty());
    EXPECT_FALSE(t.w.RzPanel_Bottom->RzPanel_Member->isVisible());

    // F9 with lines on the sale is refused; without, the held sale comes back with its member.
    t.scan(kSyringeBarcode);
    // Opening any dialog here fails the test; the refusal has to come first.
    t.drive = [](QDialog&) { ADD_FAILURE() << "no window while selling"; };
    t.key(Qt::Key_F9);
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kResumeWhileSelling));
    t.messages.answers = {Button::Yes};
    t.key(Qt::Key_PageDown);
    t.drive = [&](QDialog& d) {
        auto& resume = dynamic_cast<pos::TF_Posxs_Jg&>(d);
        EXPECT_EQ(resume.cxGrid->dataset()->recordCount(), 1);
        EXPECT_EQ(resume.lDetail->text(), QStringLiteral("单据 XS22082810001 的详细信息"));
        QTest::keyClick(resume.tkey, Qt::Key_F5);
    };
    t.key(Qt::Key_F9);
    EXPECT_EQ(t.w.gldjh->text(), kFirstSale);
    EXPECT_EQ(t.w.RzPanel_Bottom->hy_name->text(), QStringLiteral("张三"));
    EXPECT_EQ(t.w.RzPanel_Bottom->hy_zhje->text(), QStringLiteral("100"));
    EXPECT_EQ(t.lines("a_name,ls_zje"), QStringLiteral("admin|10.8"));
    EXPECT_EQ(t.w.hjje->text(), QStringLiteral("10.8"));
    // Resuming moves the sale back into the working lines, so no held document is left that could
    // be resumed a second time.
    EXPECT_EQ(t.value(QStringLiteral("select count(*) from jxc_posxsd")), QStringLiteral("0"));
}

TEST(TillWindow, TheHeldSaleMovedToWithTheKeysShowsItsLinesAndIsTheOneResumed)
{
    TillWindow t;
    t.scan(kSyringeBarcode);
    t.key(Qt::Key_F8);
    t.scan(kBoxBarcode);
    t.key(Qt::Key_F8);
    ASSERT_EQ(t.value(QStringLiteral("select count(*) from jxc_posxsd where pos_note='gd'")), QStringLiteral("2"));
    t.drive = [&](QDialog& d) {
        auto& resume = dynamic_cast<pos::TF_Posxs_Jg&>(d);
        ASSERT_EQ(resume.cxGrid->dataset()->recordCount(), 2);
        resume.cxGrid->view()->setFocus();
        // The first held sale is current when the window opens. Down moves to the second, and the
        // label and the lower grid have to follow before F5 takes it.
        QTest::keyClick(resume.cxGrid->view(), Qt::Key_Down);
        EXPECT_EQ(resume.lDetail->text(), QStringLiteral("单据 XS22082810002 的详细信息"));
        EXPECT_EQ(resume.cxGrid2->dataset()->fieldByName(u"pos_sl").asString(), QStringLiteral("1"));
        EXPECT_EQ(resume.cxGrid2->dataset()->fieldByName(u"pos_zje").asString(), QStringLiteral("110"));
        QTest::keyClick(resume.cxGrid->view(), Qt::Key_F5);
    };
    t.key(Qt::Key_F9);
    EXPECT_EQ(t.w.gldjh->text(), QStringLiteral("XS22082810002"));
    EXPECT_EQ(t.lines("ls_zje", QStringLiteral("XS22082810002")), QStringLiteral("110"));
}

TEST(TillWindow, TopUpOfTheMemberOnTheSaleShowsTheNewBalance)
{
    TillWindow t;
    QAction* topUp = nullptr;
    for (QAction* a : t.w.PopupMenu_Set->actions())
        if (a->text() == QStringLiteral("会员充值(&U)"))
            topUp = a;
    ASSERT_NE(topUp, nullptr);
    t.drive = [](QDialog&) { ADD_FAILURE() << "no top-up without a member"; };
    topUp->trigger();
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kTopUpWithoutMember));

    // With an empty stored password the member can be chosen without typing one.
    t.dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_mm,hy_status,hl_sn,hh_sn,hy_zhje,hy_jf) "
                                "values ('000001','0001','张三','',1,'100002','100001',100,7)"));
    t.drive = [&](QDialog& d) {
        auto& select = dynamic_cast<pos::TF_Posxs_SeleHy&>(d);
        QTest::keyClicks(select.tbh, QStringLiteral("0001"));
        QTest::keyClick(select.tpwd, Qt::Key_F5);
    };
    t.key(Qt::Key_F2);
    ASSERT_EQ(t.w.RzPanel_Bottom->hy_zhje->text(), QStringLiteral("100"));
    // The top-up and then its payment window: 50 in cash.
    t.drive = [&](QDialog& d) {
        // Both windows come through the same callback. The pointer cast gives null for the top-up
        // window and lets it fall through; the reference cast after it throws if the dialog is
        // neither of the two.
        if (auto* pay = dynamic_cast<members::TF_Hygl_Sf*>(&d)) {
            pay->tfkje->setValue(50);
            pay->btnOKClick();
            return;
        }
        auto& top = dynamic_cast<members::TF_Hyxf&>(d);
        top.chkXp->setChecked(false);
        top.tje->setValue(50);
        top.btnSaveClick();
    };
    topUp->trigger();
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kTopUpDone));
    EXPECT_EQ(t.w.RzPanel_Bottom->hy_zhje->text(), QStringLiteral("150"));
    // The new balance, 100 + 50, has to reach the session as well as the panel, since both hold
    // it.
    EXPECT_EQ(t.w.session().memberBalance, QStringLiteral("150"));
    EXPECT_EQ(t.value(QStringLiteral("select count(*) from jxc_hyxf where hy_sn='000001'")), QStringLiteral("1"));
}

TEST(TillWindow, F1TogglesTheLegendAndAMemberKeepsTheWindowOnTheScreen)
{
    TillWindow t;
    t.key(Qt::Key_F1);
    // isHidden tells the panel's own state; isVisible would also depend on its parents.
    EXPECT_TRUE(t.w.RzPanel_Bottom->isHidden());
    EXPECT_TRUE(t.w.btnHelp2->isVisible());
    t.key(Qt::Key_F1);
    EXPECT_FALSE(t.w.RzPanel_Bottom->isHidden());
    EXPECT_TRUE(t.w.RzPanel_Bottom->RzPanel_Bottom2->isVisible());
    EXPECT_TRUE(t.w.btnHelp1->isVisible());

    // A long name and a large balance make the member panel wide, to see that it does not push the
    // window wider.
    t.dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hh_sn,hy_zhje,hy_jf) "
                                "values ('000001','0001','上官欧阳慕容','1','100001','100001',123456.78,99999)"));
    t.drive = [](QDialog& d) {
        auto& select = dynamic_cast<pos::TF_Posxs_SeleHy&>(d);
        QTest::keyClicks(select.tbh, QStringLiteral("0001"));
        QTest::keyClick(select.tbh, Qt::Key_F5);
    };
    const int width = t.w.width();
    t.key(Qt::Key_F2);
    ASSERT_TRUE(t.w.RzPanel_Bottom->RzPanel_Member->isVisible());
    EXPECT_EQ(t.w.width(), width);
    // The width could stay put while the layout asks for more, so the smallest size the layout
    // suggests is checked too.
    EXPECT_LE(t.w.minimumSizeHint().width(), 1024);
    // F1 leaves the member panel alone.
    t.key(Qt::Key_F1);
    EXPECT_TRUE(t.w.RzPanel_Bottom->RzPanel_Member->isVisible());
}

TEST(TillWindow, ADeviceWhosePortDoesNotOpenIsToldOnceAndTheSaleGoesOn)
{
    // The port settings have to be in place before start-up, so the window is built here by hand.
    TillFixture f;
    f.dm.execSql(QStringLiteral("update jxc_poscs set pos_qxjk=2, pos_kxjk=3"));
    const QString display = f.t.folder() + QStringLiteral("no-display");
    const QString drawer = f.t.folder() + QStringLiteral("no-drawer");
    {
        // The inner block matters: QSettings writes the file at the latest when it is destroyed,
        // which here happens before the window is built.
        QSettings ini(f.t.folder() + QStringLiteral("corvane.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("till/display3"), display);
        ini.setValue(QStringLiteral("till/parallelPort"), drawer);
    }
    ui::ScriptedMessages messages;
    pos::TF_PosMainForm w(f.dm, f.state);
    w.endProgram = [] {};
    w.startUp();
    // The display's failure is reported at start-up; the drawer's waits for the first F6.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.lastText(), pos::devicePortFailedText(display, QStringLiteral("display3"), true));
    QTest::keyClick(w.tbh, Qt::Key_F6);
    // The second F6 adds no message: two in total, one per device.
    QTest::keyClick(w.tbh, Qt::Key_F6);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.lastText(), pos::devicePortFailedText(drawer, QStringLiteral("parallelPort"), false));
    QTest::keyClicks(w.tbh, kSyringeBarcode);
    QTest::keyClick(w.tbh, Qt::Key_Return);
    EXPECT_EQ(w.hjje->text(), QStringLiteral("12"));
}
