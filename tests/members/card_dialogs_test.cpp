/*
 * Drives the card windows without a user: a window's runDialog hook is replaced by a lambda that
 * receives the dialog about to run, fills in its widgets, presses its keys and returns its result.
 * Dialogs nest, so the hook set on the add dialog handles the payment dialog that saving opens.
 * What was entered is then checked in the widgets and in the tables written. ScriptedMessages
 * keeps the message texts, so a refusal can be compared while the dialog is still open.
 */
#include "members/sms.h"
#include "members/windows/card_dialogs.h"
#include "members/windows/member_window.h"
#include "members/windows/top_up_windows.h"
#include "report/engine/output.h"
#include "tests/members/gateways.h"
#include "tests/members/member_fixture.h"

#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using members_test::MemberFixture;
using members_test::NoGateway;

namespace {

struct Fixture : MemberFixture {
    Fixture()
    {
        // The second choice in the method list, picked below with index 1; its factor 1.1 turns a
        // payment of 100 into a balance of 110.
        dm().execSql(QStringLiteral("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1) values ('100002','存款系数',0,1.1)"));
        state.curOperatorName = QStringLiteral("admin");
    }
};

}  // namespace

TEST(CardDialogs, NewCardWithAnOpeningTopUpThroughBothDialogs)
{
    Fixture f;
    ui::ScriptedMessages messages;
    members::TF_Hygl w(f.dm(), f.state);
    int payments = 0;
    w.runDialog = [&](QDialog& d) {
        auto& add = dynamic_cast<members::TF_Hygl_Add&>(d);
        EXPECT_EQ(add.windowTitle(), QStringLiteral("增加会员信息"));
        add.gateway = std::make_unique<NoGateway>();
        add.hy_bh->setText(QStringLiteral("K1"));
        add.hy_name->setText(QStringLiteral("张三"));
        add.comHyyh->setCurrentIndex(1);
        add.hy_zhje->setValue(100);
        add.runDialog = [&](QDialog& p) {
            auto& pay = dynamic_cast<members::TF_Hygl_Sf&>(p);
            EXPECT_EQ(pay.yfje->text(), QStringLiteral("100"));
            if (payments++ == 0)
                return int(QDialog::Rejected);   // cancelled: nothing written, the dialog keeps its input
            // 40 against 100 due is refused with the dialog still open, so the same dialog can be
            // corrected below.
            pay.tfkje->setValue(40);
            QTest::keyClick(&pay, Qt::Key_F5);
            EXPECT_EQ(messages.lastText(), QStringLiteral("付款金额不足，不能保存！"));
            // 60 and 50 make 110 against the 100 due, hence 10.00 change. The payment row later
            // keeps the full 60 and the change apart, not a net amount.
            pay.tfkje->setValue(60);
            pay.tyhk->setValue(50);
            EXPECT_EQ(pay.zlje->text(), QStringLiteral("10.00"));
            QTest::keyClick(&pay, Qt::Key_F5);
            return pay.result();
        };
        add.btnSaveClick();
        EXPECT_FALSE(add.saved());
        EXPECT_EQ(f.count(QStringLiteral("jxc_hyxx")), 1) << "only the built-in card";
        EXPECT_EQ(add.hy_name->text(), QStringLiteral("张三"));
        // The second attempt uses the input left from the cancelled one and goes through F5
        // instead of the button's method.
        QTest::keyClick(&add, Qt::Key_F5);
        EXPECT_TRUE(add.saved());
        return add.result();
    };
    w.btnAddClick();
    EXPECT_EQ(payments, 2);
    EXPECT_EQ(w.members->grid()->dataset()->recordCount(), 1) << "the list is read again";
    EXPECT_EQ(f.value(QStringLiteral("select hy_zhje from jxc_hyxx where hy_bh='K1'")), QStringLiteral("110"));
    EXPECT_EQ(f.value(QStringLiteral("select xf_xj from jxc_hyxf")), QStringLiteral("60"));
    EXPECT_EQ(f.value(QStringLiteral("select xf_zlje from jxc_hyxf")), QStringLiteral("10"));

    // A top-up of the new member; the built-in card is refused.
    w.runDialog = [&](QDialog& d) {
        // No hook is set on the top-up dialog, so this one answers for the payment dialog too. It
        // must be recognised first: the reference cast below throws for any other type.
        if (auto* pay = qobject_cast<members::TF_Hygl_Sf*>(&d)) {
            EXPECT_TRUE(pay->chkXp->isHidden()) << "the top-up prints from its own box";
            pay->btnOKClick();
            return pay->result();
        }
        auto& top = dynamic_cast<members::TF_Hyxf&>(d);
        top.gateway = std::make_unique<NoGateway>();
        EXPECT_EQ(top.hy_ye->text(), QStringLiteral("110"));
        QTest::keyClick(&top, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QStringLiteral("储值金额不能为零！"));
        top.tje->setValue(100);
        EXPECT_DOUBLE_EQ(top.tsjje->value(), 110);
        // The proposed credit of 100 * 1.1 = 110 can be overwritten. The balance grows by the 95
        // entered, not by 110: 110 + 95 = 205.
        top.tsjje->setValue(95);
        top.btnSaveClick();
        return top.result();
    };
    w.btnTopUpClick();
    EXPECT_EQ(f.value(QStringLiteral("select hy_zhje from jxc_hyxx where hy_bh='K1'")), QStringLiteral("205"));
    EXPECT_EQ(w.members->grid()->dataset()->fieldByName(u"hy_zhje").asString(), QStringLiteral("205"));
}

TEST(CardDialogs, TheReceiptCopiesTypedAfterF4ReplaceTheNumberShown)
{
    Fixture f;
    ui::ScriptedMessages messages;
    members::TF_Hygl_Add add(f.dm(), f.state, QString());
    add.gateway = std::make_unique<NoGateway>();
    int printed = 0;
    // Takes the place of the printer: it notes the number of copies asked for and sends the
    // receipt to a PDF in the fixture's folder.
    add.receiptOutput = [&](int copies) {
        printed = copies;
        return std::make_unique<report::PdfOutput>(f.t.folder() + QStringLiteral("receipt.pdf"));
    };
    add.hy_bh->setText(QStringLiteral("K1"));
    add.hy_name->setText(QStringLiteral("张三"));
    add.hy_zhje->setValue(100);
    add.runDialog = [&](QDialog& d) {
        auto& pay = dynamic_cast<members::TF_Hygl_Sf&>(d);
        pay.show();
        QTest::keyClick(pay.tfkje, Qt::Key_F4);
        EXPECT_TRUE(pay.chkXp->isChecked());
        // Typed without clearing the box first, so exactly 2 means the digit took the place of the
        // old number instead of being added to it.
        QTest::keyClicks(pay.txp, QStringLiteral("2"));
        EXPECT_EQ(pay.copies(), 2);
        QTest::keyClick(pay.txp, Qt::Key_F5);
        pay.hide();
        return pay.result();
    };
    add.btnSaveClick();
    EXPECT_TRUE(add.saved());
    EXPECT_EQ(printed, 2);
}
