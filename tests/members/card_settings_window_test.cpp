#include "members/windows/card_settings_window.h"
#include "tests/members/member_fixture.h"

#include "ui/data_grid.h"
#include "ui/messages.h"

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

    auto* save = w.findChild<QPushButton*>(QStringLiteral("btnSave1"));
    w.comHyr->setCurrentIndex(1);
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
    int round = 0;
    w.runDialog = [&](QDialog& d) {
        if (auto* m = qobject_cast<members::TF_Hyyh_Add*>(&d)) {
            m->tname->setText(round == 0 ? QStringLiteral("充值送") : QStringLiteral("再送"));
            m->comZl->setCurrentIndex(2);
            if (round++ == 1) {
                EXPECT_FALSE(m->btnSave->isEnabled()) << "saving is off, the button and F5 alike";
                QTest::keyClick(m, Qt::Key_F5);
                EXPECT_EQ(f.count(QStringLiteral("jxc_hyyh")), 2);
            }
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
