/*
 * Drives the gift exchange window as a clerk would, by keys, drop-down and button handlers, and
 * compares what it shows with what it stores. Questions and notices go through scripted messages,
 * so a test sets its answers before the step that asks. The path is the same in most tests: a
 * warehouse and a customer are set, gifts are picked into lines, and F5, the OK button or Escape
 * ends the entry. The fixture's figures decide which confirmations go through.
 */
#include "members/windows/gift_exchange_window.h"
#include "members/windows/member_window.h"
#include "tests/members/member_fixture.h"

#include "common/run_state.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using members_test::MemberFixture;

namespace {

struct Fixture : MemberFixture {
    Fixture()
    {
        state.curOperatorName = QStringLiteral("admin");
        dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name) values ('C1','礼品仓')"));
        // Z1 costs 50 points and Z0 none, each with 9 in stock. Member K2 has 100 points, so two
        // of Z1 can be paid for and a third cannot.
        for (const auto& [code, points] : {std::pair{"Z1", 50.0}, std::pair{"Z0", 0.0}}) {
            addGoods(QString::fromLatin1(code), QStringLiteral("赠品"), {{"g_iszp", 1}, {"g_sy", 1}, {"g_zpjf", points}, {"g_kc", 9.0}});
            dm().execSql(QStringLiteral("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_zsl,kc_cbj) values ('C1',?,9,9,1)"),
                         {QString::fromLatin1(code)});
        }
        addMember(QStringLiteral("100002"), QStringLiteral("K2"), QStringLiteral("甲"), {{"hy_jf", 100.0}, {"hy_mobile", QStringLiteral("139")}});
    }
    void pick(members::TF_Dhzp& w, const char* code)
    {
        // The warehouse can be chosen only while there are no lines, so later picks leave the
        // drop-down alone.
        if (w.comCk->isEnabled())
            w.comCk->setCurrentIndex(w.comCk->findText(QStringLiteral("礼品仓")));
        w.showPicker();
        // A failed assertion leaves only this helper, not the test that called it, so the test
        // goes on without the line.
        ASSERT_TRUE(w.pickerGrid->dataset()->locate(u"g_sn", QString::fromLatin1(code)));
        w.pickGift();
    }
};

}  // namespace

TEST(GiftExchangeWindow, AMemberFromTheMemberWindowAndAWalkInCustomer)
{
    Fixture f;
    ui::ScriptedMessages messages;
    members::TF_Hygl members(f.dm(), f.state);
    // Stands in for the modal display of the dialog, so the whole exchange is played inside
    // btnGiftClick. The cast to a reference throws if some other dialog is opened.
    members.runDialog = [&](QDialog& d) {
        auto& w = dynamic_cast<members::TF_Dhzp&>(d);
        EXPECT_EQ(w.hy_name->text(), QStringLiteral("甲")) << "the member comes with the window";
        f.pick(w, "Z1");
        f.pick(w, "Z1");
        EXPECT_EQ(w.lines->dataset()->fieldByName(u"dh_sl").asString(), QStringLiteral("2"));
        EXPECT_FALSE(w.comCk->isEnabled()) << "the warehouse is fixed by the first line";
        // Two of Z1 cost 2 × 50 = 100 points, the member's whole balance, which is why 0 is
        // expected afterwards.
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QStringLiteral("赠品兑换成功！"));
        EXPECT_TRUE(w.comCk->isEnabled());
        return int(QDialog::Accepted);
    };
    members.btnGiftClick();
    EXPECT_EQ(f.value(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn='100002'")), QStringLiteral("0"));
    EXPECT_EQ(members.members->grid()->dataset()->fieldByName(u"hy_jf").asString(), QStringLiteral("0")) << "the list is read again";

    // This window is opened without a member, so the customer has to be settled before anything
    // can be picked.
    members::TF_Dhzp w(f.dm(), f.state);
    w.thybh->setText(QStringLiteral("nobody"));
    w.loadMember();
    EXPECT_EQ(messages.lastText(), QStringLiteral("该会员信息不存在，请重新输入！"));
    // Even a gift that costs no points is refused until there is a member or the walk-in box is
    // ticked.
    f.pick(w, "Z0");
    EXPECT_EQ(messages.lastText(), QStringLiteral("请先选择会员！"));
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_TRUE(w.chkGk->isChecked());
    EXPECT_FALSE(w.thybh->isEnabled());
    f.pick(w, "Z1");
    EXPECT_EQ(messages.lastText(), QStringLiteral("普通顾客只能兑换积分为0的商品！"));
    f.pick(w, "Z0");
    messages.answers = {ui::Button::Yes};
    w.deleteLine();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除赠品信息吗！"));
    EXPECT_TRUE(w.comCk->isEnabled()) << "unlocked with the last line gone";
    // The deletion left no lines, so a gift has to be picked again before there is anything to
    // confirm.
    f.pick(w, "Z0");
    w.btnOKClick();
    EXPECT_EQ(f.value(QStringLiteral("select hy_sn from jxc_dhd order by id desc limit 1")), QStringLiteral("100001"));
    // Z0 was picked twice but confirmed once, and 9 becomes 8: stock moves on confirmation, not on
    // picking.
    EXPECT_EQ(f.value(QStringLiteral("select kc_sl from jxc_kcsp where g_sn='Z0'")), QStringLiteral("8"));
}

TEST(GiftExchangeWindow, ClosingWithLinesAsksWhetherToSave)
{
    Fixture f;
    ui::ScriptedMessages messages;
    members::TF_Dhzp w(f.dm(), f.state);
    w.chkGk->setChecked(true);
    f.pick(w, "Z0");
    const QString number = w.docNo->text();
    // This line belongs to the same operator but to another number, so discarding by operator
    // alone would delete it too.
    f.dm().execSql(QStringLiteral("insert into jxc_dhzp (gl_djh,g_sn,dh_sl,a_name) values ('DH1','Z0',1,'admin')"));

    // The three answers are tried in the order Cancel, No, Yes, because the lines have to survive
    // Cancel for No to have something to discard.
    messages.answers = {ui::Button::Cancel};
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(messages.lastText(), QStringLiteral("当前单据还未保存，是否保存？"));
    EXPECT_EQ(w.lines->dataset()->recordCount(), 1) << "Cancel keeps the window and its lines";

    messages.answers = {ui::Button::No};
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(f.count(QStringLiteral("jxc_dhzp"), QStringLiteral("where gl_djh=?"), {number}), 0) << "No discards the lines";
    EXPECT_EQ(f.count(QStringLiteral("jxc_dhzp"), QStringLiteral("where gl_djh='DH1'")), 1) << "lines under another number stay";
    EXPECT_EQ(f.count(QStringLiteral("jxc_dhd")), 0);

    // Yes confirms; a refusal keeps the lines.
    members::TF_Dhzp again(f.dm(), f.state);
    again.thybh->setText(QStringLiteral("K2"));
    again.loadMember();
    f.pick(again, "Z1");
    f.pick(again, "Z1");
    f.pick(again, "Z1");
    // Three of Z1 need 150 points and the member has 100, so answering Yes ends in a refusal and
    // the line stays for correction.
    messages.answers = {ui::Button::Yes};
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(messages.lastText(), QStringLiteral("积分不足，不能兑换！"));
    EXPECT_EQ(again.lines->dataset()->recordCount(), 1);
    messages.answers = {ui::Button::Yes};
    again.deleteLine();
    // One of Z1 costs 50 points, which the member can pay, so this time Yes saves a header. It is
    // the only one, as the earlier attempts stored none.
    f.pick(again, "Z1");
    messages.answers = {ui::Button::Yes};
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(f.count(QStringLiteral("jxc_dhd")), 1);
}

// The gift picker's search narrows its own window only: the next window (the till opens one per
// exchange) lists every gift of the warehouse under its empty search box.
TEST(GiftExchangeWindow, PickerSearchEndsWithTheWindow)
{
    Fixture f;
    ui::ScriptedMessages messages;
    {
        // The inner block destroys the first window before the second is built, so anything that
        // carries over must have outlived the window.
        members::TF_Dhzp w(f.dm(), f.state, QStringLiteral("K2"));
        w.show();
        w.comCk->setCurrentIndex(w.comCk->findText(QStringLiteral("礼品仓")));
        w.showPicker();
        ASSERT_EQ(w.pickerGrid->dataset()->recordCount(), 2);
        // Both gifts are named 赠品, so it is not the name that lets Z1 narrow the list to one.
        QTest::keyClicks(w.tzpmc, QStringLiteral("Z1"));
        EXPECT_EQ(w.pickerGrid->dataset()->recordCount(), 1);
        QTest::keyClick(w.tzpmc, Qt::Key_Escape);   // hides the picker
        QTest::keyClick(&w, Qt::Key_Escape);        // closes the window
        EXPECT_FALSE(w.isVisible());
    }
    members::TF_Dhzp again(f.dm(), f.state, QStringLiteral("K2"));
    again.show();
    again.comCk->setCurrentIndex(again.comCk->findText(QStringLiteral("礼品仓")));
    again.showPicker();
    EXPECT_TRUE(again.tzpmc->text().isEmpty());
    EXPECT_EQ(again.pickerGrid->dataset()->recordCount(), 2);
}

// The gifts leave the warehouse marked as the default one, not whichever warehouse the list holds
// first: a clerk who confirms without touching the drop-down books the default warehouse.
TEST(GiftExchangeWindow, OpensOnTheDefaultWarehouse)
{
    Fixture f;
    ui::ScriptedMessages messages;
    // The mark is cleared on every warehouse first, so C1 is the only default. Both updates come
    // before the window is built, since the choice is checked right after that.
    f.dm().execSql(QStringLiteral("update jxc_ckxx set ck_default=0"));
    f.dm().execSql(QStringLiteral("update jxc_ckxx set ck_default=1 where ck_sn='C1'"));
    members::TF_Dhzp w(f.dm(), f.state, QStringLiteral("K2"));
    EXPECT_EQ(w.comCk->currentText(), QStringLiteral("礼品仓"));
    w.showPicker();
    EXPECT_EQ(w.pickerGrid->dataset()->recordCount(), 2) << "the default warehouse's gifts";
    ASSERT_TRUE(w.pickerGrid->dataset()->locate(u"g_sn", QStringLiteral("Z1")));
    w.pickGift();
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), QStringLiteral("赠品兑换成功！"));
    EXPECT_EQ(f.value(QStringLiteral("select ck_sn from jxc_dhd order by id desc limit 1")), QStringLiteral("C1"));
    EXPECT_EQ(f.value(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn='C1' and g_sn='Z1'")), QStringLiteral("8"));
    EXPECT_EQ(w.comCk->currentText(), QStringLiteral("礼品仓")) << "and again for the next exchange";
}

// F4 shows which line it changes (its gift and quantity) and changes that line, the one moved to.
TEST(GiftExchangeWindow, TheQuantityPanelShowsAndChangesTheCurrentLine)
{
    Fixture f;
    ui::ScriptedMessages messages;
    // The gifts share a name at first, so one is renamed; otherwise the panel's text could not
    // show which line it refers to.
    f.dm().execSql(QStringLiteral("update jxc_goods set g_name='杯子' where g_sn='Z0'"));
    members::TF_Dhzp w(f.dm(), f.state, QStringLiteral("K2"));
    f.pick(w, "Z1");
    f.pick(w, "Z1");
    f.pick(w, "Z0");
    // The cursor goes to the first line and then one down, so F4 meets a line reached by moving,
    // with Z0 and quantity 1.
    w.lines->dataset()->first();
    w.lines->view()->setFocus();
    QTest::keyClick(w.lines->view(), Qt::Key_Down);
    QTest::keyClick(&w, Qt::Key_F4);
    // The window itself is never shown here, so isVisible() would be false in any case;
    // isVisibleTo asks only about the panel within the window.
    ASSERT_TRUE(w.quantityPanel->isVisibleTo(&w));
    EXPECT_EQ(w.quantityName->text(), QStringLiteral("杯子"));
    EXPECT_EQ(w.quantityOld->text(), QStringLiteral("1"));
    w.txsl->setValue(3);
    w.quantityOkClick();
    EXPECT_EQ(f.value(QStringLiteral("select dh_sl from jxc_dhzp where g_sn='Z0'")), QStringLiteral("3"));
    // Z1 keeps the 2 from its two picks, which shows that the change reached the current line
    // alone.
    EXPECT_EQ(f.value(QStringLiteral("select dh_sl from jxc_dhzp where g_sn='Z1'")), QStringLiteral("2"));
    EXPECT_FALSE(w.quantityPanel->isVisibleTo(&w));
}
