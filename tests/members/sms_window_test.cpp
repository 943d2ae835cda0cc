/*
 * Works through the message windows as an operator would: the account settings, picking members,
 * sending a batch and deleting what was sent. The settings dialog stores the account and refreshes
 * the shared run state, which the sending window is then given. Messages go over HTTP to a script
 * on the local machine, and the results are read from the database, the recorded requests and the
 * scripted message boxes. A second test opens two windows one after the other on the same
 * database.
 */
#include "members/sms.h"
#include "members/windows/sms_windows.h"
#include "tests/members/fake_peer.h"
#include "tests/members/member_fixture.h"

#include "common/run_state.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using members_test::MemberFixture;

TEST(SmsWindow, ManualBatchSentToTheFakeGateway)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    f.state.curOperatorName = QStringLiteral("admin");
    f.state.smsEnabled = true;
    f.addMember(QStringLiteral("100002"), QStringLiteral("K2"), QStringLiteral("甲"), {{"hy_mobile", QStringLiteral("13900000002")}, {"hy_zhje", 20.5}});
    f.addMember(QStringLiteral("100003"), QStringLiteral("K3"), QStringLiteral("乙"), {{"hy_mobile", QStringLiteral("13900000003")}});
    f.addMember(QStringLiteral("100004"), QStringLiteral("K4"), QStringLiteral("丙"));   // no mobile: not offered
    members_test::FakePeer peer(QStringLiteral(CORVANE_MEMBERS_TEST_DIR "/fake_gateway.py"), {QStringLiteral("ok")});
    ASSERT_GT(peer.port(), 0);

    // The settings insist on an account and a password; the password field is masked.
    members::TF_Sms_Cs cs(f.dm(), f.state);
    EXPECT_EQ(cs.tpwd->echoMode(), QLineEdit::Password);
    // The fields are checked one at a time, account before password. A refusal keeps the dialog
    // usable, so the next attempt needs only the missing field.
    cs.btnOkClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("用户名必须填写！"));
    cs.tuser->setText(QStringLiteral("shop"));
    cs.btnOkClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("密码必须填写！"));
    cs.tpwd->setText(QStringLiteral("secret"));
    cs.tsign->setText(QStringLiteral("店"));
    cs.btnOkClick();
    EXPECT_EQ(f.state.smsUser, QStringLiteral("shop")) << "the settings are read again";
    EXPECT_EQ(f.state.smsPassword, QStringLiteral("secret"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_smscs")), 1);

    members::TF_Sms w(f.dm(), f.state);
    // Has to be in place before the batch is sent: it directs the messages to the local script,
    // whose port is known only once it runs.
    w.gateway = std::make_unique<members::CurlSmsGateway>(members::SmsGatewaySettings{
        QStringLiteral("http://127.0.0.1:%1").arg(peer.port()), 1000, 3000});
    // The digits after SM begin with the test's day, 220828, and the end counts up: the next batch
    // below gets 10002.
    EXPECT_EQ(w.jsn->text(), QStringLiteral("SM22082810001"));
    EXPECT_EQ(w.pickerGrid->dataset()->recordCount(), 2);

    // Three refusals in turn: a batch without members, a picker without a selection, and a text
    // that was not changed.
    w.btnOKClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("单据中会员信息，不能保存！"));
    // Makes sure no row is selected, whatever the grid starts with.
    w.pickerGrid->view()->clearSelection();
    w.pickerOkClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("请选择会员！"));
    w.pickerGrid->view()->selectAll();
    w.pickerOkClick();
    EXPECT_EQ(w.batch->dataset()->recordCount(), 2);
    w.btnOKClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("请输入短信内容！")) << "the starting text alone is no message";

    // Mixes a name in capitals, a balance and {czje}. No top-up belongs to a message written by
    // hand, so {czje} has no value and stays as typed.
    w.tnote->setPlainText(QStringLiteral("{HYNAME}您好，余额{czkje}元{czje}"));
    w.btnOKClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("短信发送成功，共2个会员"));
    EXPECT_EQ(f.value(QStringLiteral("select sms_note from jxc_smshy where hy_sn='100002'")),
              QStringLiteral("甲您好，余额20.5元{czje}【店】"));
    // The batch keeps the text with its placeholders, while each member's row holds the filled and
    // signed text, for 甲 with the balance 20.5.
    EXPECT_EQ(f.value(QStringLiteral("select sms_note from jxc_sms")), QStringLiteral("{HYNAME}您好，余额{czkje}元{czje}"));
    EXPECT_EQ(peer.requests().size(), 2u);
    EXPECT_EQ(w.jsn->text(), QStringLiteral("SM22082810002")) << "a new, empty batch";
    EXPECT_EQ(w.batch->dataset()->recordCount(), 0);

    w.pages->setCurrentIndex(1);
    ASSERT_EQ(w.sent->grid()->dataset()->recordCount(), 2);
    // One answer for each of the two deletions. The first removes one of two messages and the
    // batch record stays, the second removes the last.
    messages.answers = {ui::Button::Yes, ui::Button::Yes};
    w.deleteSent();
    EXPECT_EQ(f.count(QStringLiteral("jxc_sms")), 1);
    w.deleteSent();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除选中的信息吗！"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_sms")), 0) << "the batch goes with its last message";
}

// What is typed in the member picker narrows that window's list only: the next window's picker,
// its search box empty, offers every member again.
TEST(SmsWindow, PickerSearchEndsWithTheWindow)
{
    MemberFixture f;
    ui::ScriptedMessages messages;
    f.addMember(QStringLiteral("100002"), QStringLiteral("K2"), QStringLiteral("甲"), {{"hy_mobile", QStringLiteral("13900000002")}});
    f.addMember(QStringLiteral("100003"), QStringLiteral("K3"), QStringLiteral("乙"), {{"hy_mobile", QStringLiteral("13900000003")}});
    // Stores the account directly in the table, without going through the settings dialog.
    f.dm().execSql(QStringLiteral("insert into jxc_smscs (sms_user, sms_pwd) values ('shop', 'secret')"));
    {
        // The inner block destroys the first window before the second is built on the same
        // database and run state, so a filter left behind in either would still show.
        members::TF_Sms w(f.dm(), f.state);
        w.show();
        QTest::keyClick(&w, Qt::Key_F2);
        ASSERT_TRUE(w.picker->isVisible());
        QTest::keyClicks(w.pickerKey, QStringLiteral("13900000003"));
        EXPECT_EQ(w.pickerGrid->dataset()->recordCount(), 1);
        // The first Escape closes only the picker, the second the window.
        QTest::keyClick(w.pickerKey, Qt::Key_Escape);
        EXPECT_FALSE(w.picker->isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    members::TF_Sms again(f.dm(), f.state);
    EXPECT_TRUE(again.pickerKey->text().isEmpty());
    EXPECT_EQ(again.pickerGrid->dataset()->recordCount(), 2);
}
