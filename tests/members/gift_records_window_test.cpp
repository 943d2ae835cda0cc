/*
 * Drives the two gift windows through their public widgets and methods, with scripted answers for
 * the message boxes and a runDialog hook that plays the user inside each dialog. Rows come from
 * the fixture or are entered through the window, and results are read from the grids as well as
 * from the tables. Hooks and answers have to be in place before the call that opens the dialog or
 * asks the question, because that call returns only when the exchange is over.
 */
#include "members/windows/gift_items_window.h"
#include "members/windows/gift_records_window.h"
#include "tests/members/member_fixture.h"

#include "common/run_state.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using members_test::MemberFixture;

TEST(GiftRecordsWindow, UndoesALineAndKeepsTheGiftProducts)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    f.state.curOperatorName = QStringLiteral("admin");
    // The stock of 4 is entered twice, in the goods row here and in jxc_kcsp below, because the
    // undo has to raise both to 6 and each is checked.
    f.addGoods(QStringLiteral("Z1"), QStringLiteral("赠品"), {{"g_iszp", 1}, {"g_sy", 0}, {"g_kc", 4.0}});
    f.addMember(QStringLiteral("100002"), QStringLiteral("K2"), QStringLiteral("甲"), {{"hy_jf", 0.0}});
    f.dm().execSql(QStringLiteral("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_zsl,kc_cbj) values ('C1','Z1',4,4,0)"));
    f.dm().execSql(QStringLiteral("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_sl,dh_jf,ck_sn) values ('DH1','100002','2022-08-20 10:00:00',2,200,'C1')"));
    f.dm().execSql(QStringLiteral("insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name) values ('DH1','Z1',100,2,200,'admin')"));
    members::TF_Zpgl w(f.dm(), f.state);
    // No query has been called yet: constructing the window already lists the exchange line that
    // undoLine acts on.
    ASSERT_EQ(w.records->grid()->dataset()->recordCount(), 1);
    messages.answers = {ui::Button::Yes};
    w.undoLine();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除该兑换商品信息吗！"));
    EXPECT_EQ(w.records->grid()->dataset()->recordCount(), 0);
    // The line was 2 pieces at 100 points, so the member goes from 0 to 200 points and the stock
    // from 4 to 6.
    EXPECT_EQ(f.value(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn='100002'")), QStringLiteral("200"));
    EXPECT_EQ(f.value(QStringLiteral("select kc_sl from jxc_kcsp where g_sn='Z1'")), QStringLiteral("6"));

    w.loadProducts();
    ASSERT_EQ(w.available->dataset()->recordCount(), 1);
    w.runDialog = [&](QDialog& d) {
        auto& s = dynamic_cast<members::TF_Zpgl_Sele&>(d);
        // Qt clamps setValue to the box's range, so the refusal can only appear while the range
        // admits -1. The refused OK leaves the dialog usable, and the second click with 30 settles
        // the result handed back to the window.
        s.tjf->setValue(-1);
        s.btnOKClick();
        EXPECT_EQ(messages.lastText(), QStringLiteral("积分不能为负数！"));
        s.tjf->setValue(30);
        s.btnOKClick();
        return s.result();
    };
    w.addProduct();
    EXPECT_EQ(w.offered->dataset()->recordCount(), 1);
    EXPECT_EQ(f.value(QStringLiteral("select g_zpjf from jxc_goods where g_sn='Z1'")), QStringLiteral("30"));
    messages.answers = {ui::Button::Yes};
    w.withdrawProduct();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要撤销该赠品信息吗！"));
    EXPECT_EQ(w.offered->dataset()->recordCount(), 0);
    // Withdrawing ends the offer only; 6 is the opening 4 plus the 2 returned by the undone line.
    EXPECT_EQ(f.value(QStringLiteral("select g_kc from jxc_goods where g_sn='Z1'")), QStringLiteral("6")) << "the stock stays";
}

TEST(GiftItemsWindow, AddsReceivesAndRefusesToDeleteAReceivedItem)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    f.state.curOperatorName = QStringLiteral("admin");
    members::TF_Zpgl2 w(f.dm(), f.state);
    int round = 0;
    w.runDialog = [&](QDialog& d) {
        // Both dialogs of the window arrive through this one hook. The pointer cast gives null for
        // the receipt dialog, which then falls through to the reference cast below; that one
        // throws on a dialog of a third kind.
        if (auto* add = qobject_cast<members::TF_Zpgl2_Add*>(&d)) {
            add->tsn->setText(QStringLiteral("A001"));
            add->tname->setText(QStringLiteral("杯子"));
            QTest::keyClick(add, Qt::Key_F5);
            // The counter is 1 only on the second opening, where A001 is entered again and F5 must
            // meet the duplicate refusal.
            if (round++ == 1) {
                EXPECT_EQ(messages.lastText(), QStringLiteral("赠品编号已经存在，请重新输入！"));
            }
            return add->result();
        }
        auto& jh = dynamic_cast<members::TF_Zpgl2_Jh&>(d);
        jh.tjhsl->setValue(0);
        jh.btnOKClick();
        return jh.result();
    };
    w.addItem();
    w.addItem();
    // Two openings leave one row, since the second was refused.
    EXPECT_EQ(w.items->grid()->dataset()->recordCount(), 1);
    w.receive();
    EXPECT_EQ(w.movements->grid()->dataset()->recordCount(), 1) << "a receipt of 0 is a movement";
    w.deleteItem();
    EXPECT_EQ(messages.lastText(), QStringLiteral("该赠品已经发生过业务，不能删除！"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_zpxx")), 1);
}

TEST(GiftItemsWindow, TheItemMovedToWithTheKeysShowsItsMovements)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    f.state.curOperatorName = QStringLiteral("admin");
    members::TF_Zpgl2 w(f.dm(), f.state);
    // The hook reads these by reference, so they must be set before each addItem.
    QString code, name;
    w.runDialog = [&](QDialog& d) {
        if (auto* add = qobject_cast<members::TF_Zpgl2_Add*>(&d)) {
            add->tsn->setText(code);
            add->tname->setText(name);
            QTest::keyClick(add, Qt::Key_F5);
            return add->result();
        }
        auto& jh = dynamic_cast<members::TF_Zpgl2_Jh&>(d);
        jh.tjhsl->setValue(5);
        jh.btnOKClick();
        return jh.result();
    };
    for (const auto& [c, n] : {std::pair{"A001", "杯子"}, std::pair{"A002", "毛巾"}}) {
        code = QString::fromUtf8(c);
        name = QString::fromUtf8(n);
        w.addItem();
    }
    // The item added last is the current row, so the receipt below goes to A002 and A001 stays
    // without movements.
    ASSERT_EQ(w.items->grid()->dataset()->fieldByName(u"zp_sn").asString(), QStringLiteral("A002")) << "newest first";
    w.receive();
    db::Dataset& moves = *w.movements->grid()->dataset();
    ASSERT_EQ(moves.recordCount(), 1);

    w.items->grid()->view()->setFocus();
    // The key goes to the grid's view, so the move takes the keyboard path and the movements must
    // follow it. Down leads from A002 to the older A001.
    QTest::keyClick(w.items->grid()->view(), Qt::Key_Down);
    EXPECT_EQ(w.itemName->text(), QStringLiteral("杯子"));
    EXPECT_TRUE(!moves.active() || moves.isEmpty()) << "the cup has had no receipt";
    // Going back up must fill the movement list again with the receipt of 5.
    QTest::keyClick(w.items->grid()->view(), Qt::Key_Up);
    EXPECT_EQ(w.itemName->text(), QStringLiteral("毛巾"));
    ASSERT_EQ(moves.recordCount(), 1);
    EXPECT_EQ(moves.fieldByName(u"zp_sn").asString(), QStringLiteral("A002"));
    EXPECT_EQ(moves.fieldByName(u"zp_sl").asString(), QStringLiteral("5"));
}

TEST(GiftRecordsWindow, ProductSearchEndsWithTheWindow)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    f.addGoods(QStringLiteral("Z1"), QStringLiteral("血压计"), {{"g_iszp", 1}, {"g_sy", 0}});
    f.addGoods(QStringLiteral("Z2"), QStringLiteral("体温计"), {{"g_iszp", 1}, {"g_sy", 0}});
    {
        members::TF_Zpgl w(f.dm(), f.state);
        w.pages->setCurrentIndex(1);
        ASSERT_EQ(w.available->dataset()->recordCount(), 2);
        // Setting the text is enough to filter, with no button or key: 温 occurs in the name of Z2
        // but not of Z1.
        w.tKey3->setText(QStringLiteral("温"));
        EXPECT_EQ(w.available->dataset()->recordCount(), 1);
        QTest::keyClick(&w, Qt::Key_Escape);
    }
    members::TF_Zpgl w(f.dm(), f.state);
    w.pages->setCurrentIndex(1);
    EXPECT_TRUE(w.tKey3->text().isEmpty());
    EXPECT_EQ(w.available->dataset()->recordCount(), 2) << "every gift product under the empty search box";
}
