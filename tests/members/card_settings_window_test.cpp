/*
 * Works the card settings window through its widgets and checks lists, messages, tables and the
 * run-time state. Dialogs opened by the window are answered in its runDialog hook, where a round
 * counter gives each opening its own script. The special points tests share a small set of classes
 * and goods; their order matters, since marking a product changes which list it appears in. The
 * last test opens the window three times on one database to show that neither the goods key nor
 * the chosen class outlives it.
 */
#include "members/windows/card_settings_window.h"
#include "tests/members/member_fixture.h"

#include "masterdata/windows/class_tree.h"
#include "ui/data_grid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using members_test::MemberFixture;

TEST(CardSettingsWindow, ShowsAndSavesThePointsRules)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    members::TF_Hyksz w(f.dm(), f.state);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("会员卡设置"));
    EXPECT_EQ(w.comJfgz->currentText(), QStringLiteral("消费时积分"));
    EXPECT_EQ(w.tmfje->text(), QStringLiteral("0"));
    EXPECT_EQ(w.tdbjf->value(), 0);
    EXPECT_EQ(w.comSR->currentText(), QStringLiteral("当天"));
    EXPECT_FALSE(w.tqhts->isEnabled());
    EXPECT_EQ(w.comHyr->currentText(), QStringLiteral("无会员日"));
    EXPECT_EQ(w.tzk->text(), QStringLiteral("0.0000"));
    EXPECT_EQ(w.comZpdh->currentText(), QStringLiteral("无限制"));
    EXPECT_EQ(w.tdate1->date(), QDate(2022, 8, 28)) << "an empty date shows today";

    // Found by object name; if the button is renamed in the window, this gives null and the clicks
    // below have no target.
    auto* save = w.findChild<QPushButton*>(QStringLiteral("btnSave1"));
    w.comHyr->setCurrentIndex(1);
    // 10 to 05 runs backwards and is refused; the rate typed in the same step must still be in its
    // box afterwards. Both day boxes are then set to 20 and 21 to pass the check.
    w.comMy1->setCurrentText(QStringLiteral("10"));
    w.comMy2->setCurrentText(QStringLiteral("05"));
    w.tzk->setText(QStringLiteral("0.9"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("每月的会员日截止日期不能小于起始日期！"));
    EXPECT_EQ(w.tzk->text(), QStringLiteral("0.9")) << "nothing typed is lost";

    w.comMy1->setCurrentText(QStringLiteral("20"));
    w.comMy2->setCurrentText(QStringLiteral("21"));
    w.tmfje->setText(QStringLiteral("12.5"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("保存成功！"));
    EXPECT_EQ(f.value(QStringLiteral("select jf_hyr||'/'||jf_hyrmy1||'/'||jf_hyrmy2 from jxc_jfsz")), QStringLiteral("1/20/21"));
    EXPECT_EQ(w.tmfje->text(), QStringLiteral("12.5")) << "the amount per point is shown as stored";
    EXPECT_EQ(f.state.amountPerPoint, 12.5);
}

TEST(CardSettingsWindow, TopUpGiftMethodOnlyOnce)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    members::TF_Hyksz w(f.dm(), f.state);
    int giftLists = 0;
    // Counts the method dialogs only; the gift list that opens in between does not move it on.
    int round = 0;
    w.runDialog = [&](QDialog& d) {
        if (auto* m = qobject_cast<members::TF_Hyyh_Add*>(&d)) {
            m->tname->setText(round == 0 ? QStringLiteral("充值送") : QStringLiteral("再送"));
            m->comZl->setCurrentIndex(2);
            // The count rises whether or not the test holds: the first dialog sees 0 and skips the
            // checks, the second sees 1 and must find saving switched off.
            if (round++ == 1) {
                EXPECT_FALSE(m->btnSave->isEnabled()) << "saving is off, the button and F5 alike";
                QTest::keyClick(m, Qt::Key_F5);
                // The seeded method and the one from the first round; F5 must not have added a
                // third.
                EXPECT_EQ(f.count(QStringLiteral("jxc_hyyh")), 2);
            }
            // Pressed in both rounds. In the first it is the only button used, so the method found
            // in the table afterwards was stored by this click; in the second it must open the
            // gift list without storing.
            m->btnCzzs->click();
        } else if (qobject_cast<members::TF_Hyzs*>(&d)) {
            ++giftLists;
        }
        return d.result();
    };
    w.addMethod();
    EXPECT_EQ(f.value(QStringLiteral("select hh_note from jxc_hyyh where hh_zl=2")), QStringLiteral("充值赠送金额"));
    w.addMethod();
    EXPECT_EQ(messages.lastText(), QStringLiteral("充值赠送只能增加一次！"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_hyyh")), 2);
    EXPECT_EQ(giftLists, 2) << "both times the gift list opens next";
    EXPECT_EQ(w.methods->dataset()->recordCount(), 2);
}

namespace {

// The classes 器械 (1000) and 耗材 (2000) under the root, and three goods listed: 血压计 and
// 体温计, and 棉签 in 耗材; with `disabled`, 停用的 between them, which no list shows.
void addClassesAndGoods(MemberFixture& f, bool disabled)
{
    // G1 to G3 are added without a class and share the fixture's default one. Only G4 is given
    // class 2000, so a change to the class of G1 must leave it alone.
    const qint64 root = f.addClass(QStringLiteral("所有类别"), QString(), 0);
    f.addClass(QStringLiteral("器械"), QStringLiteral("1000"), root);
    f.addClass(QStringLiteral("耗材"), QStringLiteral("2000"), root);
    f.addGoods(QStringLiteral("G1"), QStringLiteral("血压计"));
    f.addGoods(QStringLiteral("G2"), QStringLiteral("体温计"));
    if (disabled)
        f.addGoods(QStringLiteral("G3"), QStringLiteral("停用的"), {{"g_jy", 1}});
    f.addGoods(QStringLiteral("G4"), QStringLiteral("棉签"), {{"gc_sn", QStringLiteral("2000")}});
}

}  // namespace

TEST(CardSettingsWindow, SpecialPointsGoodsByProductAndByClass)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    addClassesAndGoods(f, true);
    members::TF_Hyksz w(f.dm(), f.state);
    w.pages->setCurrentIndex(1);
    EXPECT_EQ(w.goods->dataset()->recordCount(), 3) << "disabled goods are not listed";
    EXPECT_EQ(w.goods->footerText(u"g_sn"), QStringLiteral("记录数：3"));

    w.tKey->setText(QStringLiteral("温"));
    EXPECT_EQ(w.goods->dataset()->recordCount(), 1) << "the key filters the list in memory";
    w.tKey->clear();
    // Selecting the node is only half of it: chooseClass takes the selection over, fills in the
    // class name and narrows the goods to G4. The empty key beforehand keeps the two filters from
    // mixing.
    ASSERT_TRUE(w.classTree->selectClassCode(QStringLiteral("2000")));
    w.chooseClass();
    EXPECT_EQ(w.tname->text(), QStringLiteral("耗材"));
    EXPECT_EQ(w.goods->dataset()->recordCount(), 1);

    // A negative number is refused and the dialog stays; then G4 alone gets 3 points.
    int round = 0;
    // Round 0 is the add dialog for G4, the later one the modify dialog for G1. The refusal of -1
    // leaves the first dialog open, so its second F5 saves the corrected 3.
    w.runDialog = [&](QDialog& d) {
        auto& a = dynamic_cast<members::TF_Hyksz_Add&>(d);
        EXPECT_EQ(a.windowTitle(), QStringLiteral("特殊商品积分"));
        if (round++ == 0) {
            EXPECT_TRUE(a.chkClass->isEnabled()) << "a class is chosen";
            a.tjf->setValue(-1);
            QTest::keyClick(&a, Qt::Key_F5);
            EXPECT_EQ(messages.lastText(), QStringLiteral("积分不能为负数！"));
            a.tjf->setValue(3);
            QTest::keyClick(&a, Qt::Key_F5);
        } else {
            EXPECT_EQ(a.tjf->value(), 3) << "the modify dialog shows the points";
            // Ticking the box brings up the warning at once, before anything is saved.
            a.chkClass->setChecked(true);
            EXPECT_EQ(messages.lastText(), QStringLiteral("此设置将作用于该类别的所有商品，请慎重选择?"));
            a.tjf->setValue(0);
            a.btnOKClick();
        }
        return a.result();
    };
    w.addSpecial();
    EXPECT_EQ(w.special->dataset()->recordCount(), 1);
    // G4 was the only product of class 2000 and has moved to the special list, so the class filter
    // now leaves nothing.
    EXPECT_EQ(w.goods->dataset()->recordCount(), 0) << "the class filter stays after the lists are read again";

    // Over the whole class of G1: the disabled G3 is marked too, G4's class is not touched.
    f.dm().execSql(QStringLiteral("update jxc_goods set g_tssp=1,g_tsjf=3 where g_sn='G1'"));
    w.loadSpecialGoods();
    // Modify and delete work on the current row of the special list, so the row has to be located
    // before each call.
    w.special->dataset()->locate(u"g_sn", QStringLiteral("G1"));
    w.modifySpecial();
    EXPECT_EQ(f.listed(QStringLiteral("select g_sn||':'||cast(g_tsjf as integer) as p from jxc_goods where g_tssp<>0 order by g_sn"), {},
                       QStringLiteral("p")),
              QStringLiteral("G1:0|G2:0|G3:0|G4:3"));

    // The reply to the confirmation; it has to be in place before deleteSpecial asks.
    messages.answers = {ui::Button::Yes};
    w.special->dataset()->locate(u"g_sn", QStringLiteral("G4"));
    w.deleteSpecial();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除该特殊商品信息吗！"));
    EXPECT_EQ(f.value(QStringLiteral("select g_tssp||'/'||cast(g_tsjf as integer) from jxc_goods where g_sn='G4'")), QStringLiteral("0/0"));
    // Three products are still marked, but G3 is disabled and does not show, so the footer counts
    // G1 and G2.
    EXPECT_EQ(w.special->footerText(u"g_sn"), QStringLiteral("记录数：2"));
}

namespace {
// Finds the button by its caption and gives nullptr if none matches, so callers check the result
// before clicking.
QPushButton* saveButton(QDialog& d)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("保存(F5)"))
            return b;
    return nullptr;
}
}  // namespace

TEST(CardSettingsWindow, ClassRateThatIsNoNumberIsNotStoredAsFreeGoods)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    const QString before = f.value(QStringLiteral("select count(*) from jxc_hyfl"));
    {
        members::TF_Hyfl_Add d(f.dm(), std::nullopt);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("增加会员等级"));
        d.tname->setText(QStringLiteral("金卡"));
        // Text that is no number must end in an exception. Read as 0 it would store a class whose
        // members pay nothing.
        d.tzk->setText(QStringLiteral("八折"));
        QPushButton* save = saveButton(d);
        ASSERT_NE(save, nullptr);
        EXPECT_THROW(save->click(), std::invalid_argument) << "the conversion error";
        EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_hyfl")), before) << "no class at rate 0";
        EXPECT_EQ(d.result(), 0) << "the dialog stays open";
        d.tzk->setText(QStringLiteral("0.8"));
        save->click();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    const qint64 id = f.value(QStringLiteral("select id from jxc_hyfl where hl_name='金卡'")).toLongLong();
    ASSERT_GT(id, 0);
    members::TF_Hyfl_Add d(f.dm(), id);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("修改会员等级"));
    EXPECT_EQ(d.tzk->text(), QStringLiteral("0.80"));
    // A comma is not taken as a decimal point. The text must not be read up to the comma as 0
    // either: the stored 0.80, times 100, has to remain 80.
    d.tzk->setText(QStringLiteral("0,9"));
    ASSERT_NE(saveButton(d), nullptr);
    EXPECT_THROW(saveButton(d)->click(), std::invalid_argument);
    EXPECT_EQ(f.value(QStringLiteral("select hl_zk*100 from jxc_hyfl where id=%1").arg(id)).toDouble(), 80.0)
        << "the stored rate stays";
    // The conversion error reaches the caller as an exception; no message box is involved in
    // either dialog.
    EXPECT_TRUE(messages.shown.empty());
}

TEST(CardSettingsWindow, GoodsKeyEndsWithTheWindowAndTheClassesComeBack)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    addClassesAndGoods(f, false);
    {
        members::TF_Hyksz w(f.dm(), f.state);
        w.pages->setCurrentIndex(1);
        ASSERT_EQ(w.goods->dataset()->recordCount(), 3);
        w.tKey->setText(QStringLiteral("温"));
        EXPECT_EQ(w.goods->dataset()->recordCount(), 1);
        // Leaves with the key still typed, so that whatever filter it set has to be undone by the
        // window itself.
        QTest::keyClick(&w, Qt::Key_Escape);
    }
    // The goods list is shared: the opening stock reads its goods into it and sets no key.
    db::Dataset& shared = f.dm().query(u"Q_Goods1");
    f.dm().openQuery(shared, QStringLiteral("select * from jxc_goods where g_sn<>'00000000'"));
    EXPECT_EQ(shared.recordCount(), 3) << "the key typed here filters no other window";
    // Closed again so that the next window has to open the list itself and does not find these
    // rows.
    shared.close();
    {
        members::TF_Hyksz w(f.dm(), f.state);
        w.pages->setCurrentIndex(1);
        EXPECT_TRUE(w.tKey->text().isEmpty());
        EXPECT_EQ(w.goods->dataset()->recordCount(), 3) << "every goods under the empty key";
        EXPECT_EQ(w.goods->footerText(u"g_sn"), QStringLiteral("记录数：3"));
        ASSERT_TRUE(w.classTree->selectClassCode(QStringLiteral("2000"))) << "the classes are offered again";
        // This window ends with class 2000 chosen and no Escape pressed; the third one must still
        // start with an empty class name and all three goods.
        w.chooseClass();
        EXPECT_EQ(w.goods->dataset()->recordCount(), 1);
    }
    members::TF_Hyksz w(f.dm(), f.state);
    w.pages->setCurrentIndex(1);
    EXPECT_TRUE(w.tname->text().isEmpty());
    EXPECT_EQ(w.goods->dataset()->recordCount(), 3) << "no class chosen, every goods";
}
