/*
 * Drives the member window and its dialogs with simulated keys and clicks, then checks the
 * messages, the database rows and the list on screen. A menu item or button opens its dialog
 * through the window's runDialog, which the tests replace with a function that fills in the dialog
 * and returns its result, so nothing waits for a user. ScriptedMessages stands in for message and
 * file boxes: it keeps the last text and supplies prepared answers. Both must be set up before the
 * action that needs them. The last test shows its dialog directly.
 */
#include "members/cards.h"
#include "members/sms.h"
#include "members/windows/card_tool_dialogs.h"
#include "members/windows/member_query_dialogs.h"
#include "members/windows/member_window.h"
#include "members/windows/top_up_windows.h"
#include "tests/members/gateways.h"
#include "tests/members/member_fixture.h"

#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using members_test::MemberFixture;
using members_test::NoGateway;

namespace {

// The tests compute with these figures: balances 80, 10 and 0, points 150, 100 and 101. More than
// 100 points takes in G and S and leaves R out by one point.
struct Window : MemberFixture {
    Window()
    {
        addMember(u"100002"_qs, u"G"_qs, u"甲"_qs,
                  {{"hy_zhje", 80.0}, {"hy_jf", 150.0}, {"hy_zjf", 150.0}, {"hy_mm", members::memberPasswordHash(u"abc"_qs)},
                   {"hy_mobile", u"13900000001"_qs}});
        addMember(u"100003"_qs, u"R"_qs, u"乙"_qs, {{"hy_zhje", 10.0}, {"hy_jf", 100.0}, {"hy_zjf", 100.0}});
        addMember(u"100004"_qs, u"S"_qs, u"丙"_qs, {{"hy_zhje", 0.0}, {"hy_jf", 101.0}, {"hy_zjf", 101.0}});
    }
    QString listed(members::TF_Hygl& w)
    {
        db::Dataset& ds = *w.members->grid()->dataset();
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(u"hy_bh"));
        return out.join(u'|');
    }
    // Makes the member's row the current one, which the items for a single member act on. A failed
    // ASSERT leaves only this helper; the test itself goes on.
    void select(members::TF_Hygl& w, const QString& cardNo)
    {
        ASSERT_TRUE(w.members->grid()->dataset()->locate(u"hy_bh", cardNo));
    }
    QString balance(const char* cardNo)
    {
        return value(u"select hy_zhje from jxc_hyxx where hy_bh=?"_qs, {QString::fromLatin1(cardNo)});
    }
};

// The item of the grid's menu, in a sub-menu too, as the operator picks it.
void pick(QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            for (QAction* sub : a->menu()->actions())
                if (sub->text() == caption) {
                    sub->trigger();
                    return;
                }
        } else if (a->text() == caption) {
            // A disabled item is reported here, because triggering it would do nothing and the
            // test would fail later with a less clear message.
            ASSERT_TRUE(a->isEnabled()) << caption.toStdString();
            a->trigger();
            return;
        }
    }
    FAIL() << "no item " << caption.toStdString();
}

void type(QWidget* edit, const QString& text)
{
    // Only a line edit is emptied first. For spin boxes the tests call selectAll and send the keys
    // themselves, so that the digits replace the old value.
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->clear();
    // Key events instead of setText, so that what a dialog ties to typing, such as the picker's
    // filter, takes place.
    QTest::keyClicks(edit, text);
}

}  // namespace

// The password dialog comes first and the transfer dialog only once it has passed, so the replaced
// runDialog tells the two apart by type and counts them.
TEST(CardToolsWindow, TransferThroughThePasswordAndTheTransferDialog)
{
    Window f;
    ui::ScriptedMessages messages;
    members::TF_Hygl w(f.dm(), f.state);
    int shown = 0;
    w.runDialog = [&](QDialog& d) {
        ++shown;
        if (auto* zz = dynamic_cast<members::TF_Hygl_Zz*>(&d)) {
            EXPECT_EQ(zz->windowTitle(), u"输入密码"_qs);
            EXPECT_EQ(zz->hy_bh->text(), u"G"_qs);
            // A wrong password brings the message and leaves the dialog open for a second try, in
            // which the leading blank does not count.
            type(zz->tmm, u"abd"_qs);
            QTest::keyClick(zz, Qt::Key_F5);
            EXPECT_EQ(messages.lastText(), u"密码不正确，请重新输入！"_qs);
            EXPECT_FALSE(zz->passed());
            type(zz->tmm, u" abc"_qs);
            QTest::keyClick(zz, Qt::Key_F5);
            return zz->result();
        }
        // The cast to a reference throws if another kind of dialog turns up, so a wrong sequence
        // cannot go unnoticed.
        auto& zz2 = dynamic_cast<members::TF_Hygl_Zz2&>(d);
        zz2.gateway = std::make_unique<NoGateway>();
        EXPECT_EQ(zz2.windowTitle(), u"会员转账"_qs);
        EXPECT_DOUBLE_EQ(zz2.tje->value(), 80);
        EXPECT_FALSE(zz2.tje->isEnabled()) << "the whole balance at first";
        EXPECT_TRUE(zz2.picker->isHidden());
        QTest::keyClick(&zz2, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), u"请选择转入会员！"_qs);

        QTest::mouseClick(zz2.findChild<QPushButton*>(u"btnSearch"_qs), Qt::LeftButton);
        EXPECT_FALSE(zz2.picker->isHidden());
        EXPECT_EQ(zz2.pickerGrid->dataset()->recordCount(), 2) << "neither the giver nor the built-in card";
        // A small r finds R, so the filter ignores case. Return then takes the remaining row,
        // writes its number as stored, fills in the name and hides the picker.
        type(zz2.tbh, u"r"_qs);
        EXPECT_EQ(zz2.pickerGrid->dataset()->recordCount(), 1);
        QTest::keyClick(zz2.tbh, Qt::Key_Return);
        EXPECT_EQ(zz2.tbh->text(), u"R"_qs);
        EXPECT_EQ(zz2.receiver->label(members::MemberInfoBox::Shown::Name)->text(), u"乙"_qs);
        EXPECT_TRUE(zz2.picker->isHidden());

        QTest::mouseClick(zz2.rbPart, Qt::LeftButton);
        EXPECT_TRUE(zz2.tje->isEnabled());
        zz2.tje->selectAll();
        // 90 exceeds the 80 on the card. The refusal keeps the dialog and its receiver, so only
        // the amount has to be typed again.
        QTest::keyClicks(zz2.tje, u"90"_qs);
        QTest::keyClick(&zz2, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), u"转账金额不能大于卡内余额！"_qs);
        zz2.tje->selectAll();
        QTest::keyClicks(zz2.tje, u"50"_qs);
        QTest::mouseClick(zz2.findChild<QPushButton*>(u"btnSave"_qs), Qt::LeftButton);
        EXPECT_EQ(messages.lastText(), u"转账成功"_qs);
        return zz2.result();
    };
    f.select(w, u"G"_qs);
    pick(w.popup, u"会员转账(&T)"_qs);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(f.balance("G"), u"30"_qs);
    EXPECT_EQ(f.balance("R"), u"60"_qs);
    EXPECT_EQ(f.column(u"select xf_je from jxc_hyxf where xf_zt='会员转帐' order by id"_qs), u"-50|50"_qs);
    EXPECT_EQ(f.value(u"select count(distinct gl_djh) from jxc_hyxf"_qs), u"1"_qs);
    // Read from the grid's current row, which shows 30 only if the list was loaded again and G is
    // still the current member.
    EXPECT_EQ(w.members->grid()->dataset()->fieldByName(u"hy_zhje").asString(), u"30"_qs) << "the list read again";

    // S holds 0, so the refusal has to come before the password dialog; the counter is reset to
    // show that.
    f.select(w, u"S"_qs);
    shown = 0;
    pick(w.popup, u"会员转账(&T)"_qs);
    EXPECT_EQ(messages.lastText(), u"卡内金额为0不能转账！"_qs);
    EXPECT_EQ(shown, 0);
}

// Criteria from the dialog hold for one listing: the query runs with them, then with F2 without
// them, and at last the dialog is cancelled.
TEST(CardToolsWindow, AdvancedQueryListsOnceWithItsCriteria)
{
    Window f;
    ui::ScriptedMessages messages;
    members::TF_Hygl w(f.dm(), f.state);
    w.runDialog = [&](QDialog& d) {
        auto& q = dynamic_cast<members::TF_Hygl_Gjcx&>(d);
        EXPECT_FALSE(q.points.on->isChecked());
        EXPECT_FALSE(q.points.value->isEnabled());
        // The preset dates follow from the fixture's day, 2022-08-28: birthdays start thirty years
        // earlier and expiry ends three days later.
        EXPECT_EQ(q.birthday.from->date(), QDate(1992, 8, 28));
        EXPECT_EQ(q.expiry.to->date(), QDate(2022, 8, 31));
        // Ticking has to come first, since the value box is disabled until then and would take no
        // typing.
        QTest::mouseClick(q.points.on, Qt::LeftButton);
        q.points.op->setCurrentIndex(q.points.op->findText(u">"_qs));
        q.points.value->selectAll();
        QTest::keyClicks(q.points.value, u"100"_qs);
        QTest::mouseClick(q.findChild<QPushButton*>(u"btnOK"_qs), Qt::LeftButton);
        return q.result();
    };
    QTest::mouseClick(w.members->findChild<QPushButton*>(u"btnQuery"_qs), Qt::LeftButton);
    EXPECT_EQ(f.listed(w), u"S|G"_qs);
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(f.listed(w), u"S|R|G"_qs) << "the next run drops the criteria";

    w.runDialog = [](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(u"btnCancel"_qs), Qt::LeftButton);
        return d.result();
    };
    // The search text is changed but not run: had the cancelled dialog started a query, the list
    // would be narrowed to S.
    w.members->searchEdit()->setText(u"S"_qs);
    QTest::mouseClick(w.members->findChild<QPushButton*>(u"btnQuery"_qs), Qt::LeftButton);
    EXPECT_EQ(f.listed(w), u"S|R|G"_qs) << "cancelled: the list stays";
}

// The steps build on one another: G becomes G2 and stays the current row, its points are corrected
// there, then the list is narrowed for the clearing.
TEST(CardToolsWindow, NewCardPointsAndClearingFromTheMenu)
{
    Window f;
    ui::ScriptedMessages messages;
    members::TF_Hygl w(f.dm(), f.state);
    w.runDialog = [&](QDialog& d) {
        auto& hk = dynamic_cast<members::TF_Hygl_Hk&>(d);
        EXPECT_EQ(hk.info->label(members::MemberInfoBox::Shown::Balance)->text(), u"80.00"_qs);
        // R belongs to another member, so the dialog stays open. The old password typed here
        // serves the second try too. The edits for a new one stay empty, which leaves G2 without a
        // password.
        type(hk.tbh, u"R"_qs);
        type(hk.toldmm, u"abc"_qs);
        QTest::keyClick(&hk, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), u"会员卡号不能重复！"_qs);
        type(hk.tbh, u"G2"_qs);
        QTest::keyClick(&hk, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), u"换卡成功！"_qs);
        return hk.result();
    };
    f.select(w, u"G"_qs);
    pick(w.popup, u"会员换卡(&S)"_qs);
    EXPECT_EQ(w.members->grid()->dataset()->fieldByName(u"hy_bh").asString(), u"G2"_qs) << "back on the member";
    EXPECT_EQ(f.value(u"select hy_mm from jxc_hyxx where hy_bh='G2'"_qs), QString());

    w.runDialog = [&](QDialog& d) {
        auto& jf = dynamic_cast<members::TF_Hygl_Jf&>(d);
        EXPECT_EQ(jf.windowTitle(), u"修改会员积分"_qs);
        jf.tjf->selectAll();
        QTest::keyClicks(jf.tjf, u"-30"_qs);
        QTest::keyClick(&jf, Qt::Key_F5);
        return jf.result();
    };
    pick(w.popup, u"调整当前会员积分(&Y)"_qs);
    EXPECT_EQ(f.value(u"select hy_jf from jxc_hyxx where hy_bh='G2'"_qs), u"120"_qs);
    EXPECT_EQ(w.members->grid()->dataset()->fieldByName(u"hy_jf").asString(), u"120"_qs);

    // Clearing covers the members listed, not the whole table. The search for S narrows the list
    // to one, the number the question then names.
    w.members->searchEdit()->setText(u"S"_qs);
    QTest::keyClick(&w, Qt::Key_F2);
    // Answered with No, S keeps its 101 points; the same item answered with Yes clears them. The
    // other two keep 120 and 100.
    messages.answers = {ui::Button::No};
    pick(w.popup, u"清除所有会员积分(&Z)"_qs);
    EXPECT_EQ(messages.lastText(), u"您确定要清除当前1会员的积分吗？"_qs);
    EXPECT_EQ(f.value(u"select hy_jf from jxc_hyxx where hy_bh='S'"_qs), u"101"_qs);
    messages.answers = {ui::Button::Yes};
    pick(w.popup, u"清除所有会员积分(&Z)"_qs);
    EXPECT_EQ(f.column(u"select hy_jf from jxc_hyxx where hy_sn<>'100001' order by id"_qs), u"120|100|0"_qs);
}

TEST(CardToolsWindow, MobileExportAsksForTheFile)
{
    Window f;
    ui::ScriptedMessages messages;
    members::TF_Hygl w(f.dm(), f.state);
    QTemporaryDir dir;
    w.runDialog = [&](QDialog& d) {
        auto& m = dynamic_cast<members::TF_Hygl_Mobile&>(d);
        EXPECT_FALSE(m.tjf->isEnabled());
        QTest::mouseClick(m.rbPoints, Qt::LeftButton);
        EXPECT_TRUE(m.tjf->isEnabled());
        m.tjf->selectAll();
        QTest::keyClicks(m.tjf, u"500"_qs);
        messages.files = {dir.filePath(u"none"_qs)};
        QTest::keyClick(&m, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), u"没有符合条件的会员！"_qs);
        QTest::mouseClick(m.rbAll, Qt::LeftButton);
        // Going back to all members also resets the points limit, so the 500 typed before does not
        // linger.
        EXPECT_EQ(m.tjf->value(), 0);
        messages.files = {dir.filePath(u"list"_qs)};
        QTest::keyClick(&m, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), u"导出成功！"_qs);
        return m.result();
    };
    pick(w.popup, u"导出会员手机号(&E)"_qs);
    EXPECT_EQ(messages.requests.back().filter, u"(*.txt)"_qs);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"none.txt"_qs)));
    QFile file(dir.filePath(u"list.txt"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared as raw bytes, so the encoding of the name is checked as well. Only G was given a
    // mobile number, so one line and the closing empty line make up the file.
    EXPECT_EQ(file.readAll(), QByteArray("G \xbc\xd7 13900000001\r\n\r\n"));
}

// "批量续费(&Z)" of the same menu: every member ticked with F2, the amount typed, F5. The
// transfer picker before it shares its list: what was typed there narrows neither list later.
TEST(CardToolsWindow, BatchTopUpFromTheMenu)
{
    Window f;
    ui::ScriptedMessages messages;
    members::TF_Hygl w(f.dm(), f.state);
    const qint64 giver = f.value(u"select id from jxc_hyxx where hy_bh='G'"_qs).toLongLong();
    // The second round is the one that counts: the r typed in the first must not leave its picker
    // with a single row.
    for (int opening = 0; opening < 2; ++opening) {
        members::TF_Hygl_Zz2 zz2(f.dm(), f.state, giver);
        EXPECT_EQ(zz2.pickerGrid->dataset()->recordCount(), 2) << "opening " << opening;
        type(zz2.tbh, u"r"_qs);
        EXPECT_EQ(zz2.pickerGrid->dataset()->recordCount(), 1);
    }
    int shown = 0;
    w.runDialog = [&](QDialog& d) {
        ++shown;
        auto& pl = dynamic_cast<members::TF_Hyxf_pl&>(d);
        pl.gateway = std::make_unique<NoGateway>();
        EXPECT_EQ(pl.grid->dataset()->recordCount(), 3);
        QTest::keyClick(&pl, Qt::Key_F2);
        EXPECT_TRUE(pl.chkAll->isChecked());
        pl.tje->selectAll();
        QTest::keyClicks(pl.tje, u"20"_qs);
        QTest::keyClick(&pl, Qt::Key_F5);
        return pl.result();
    };
    f.select(w, u"G"_qs);
    pick(w.popup, u"批量续费(&Z)"_qs);
    EXPECT_EQ(shown, 1);
    // Each member gains 20, whichever row is current: 80+20, 10+20 and 0+20.
    EXPECT_EQ(f.balance("G"), u"100"_qs);
    EXPECT_EQ(f.balance("R"), u"30"_qs);
    EXPECT_EQ(f.balance("S"), u"20"_qs);
}

// The batch top-up's tick column: a click ticks the member of its row, a second click unticks
// it again, and only the members left ticked are topped up. The footer sums what is listed.
TEST(CardToolsWindow, BatchTopUpTicksTheMembersClicked)
{
    Window f;
    ui::ScriptedMessages messages;
    members::TF_Hyxf_pl pl(f.dm(), f.state);
    pl.gateway = std::make_unique<NoGateway>();
    // Shown because the clicks below need rows that have a place on screen.
    pl.show();
    db::Dataset& list = *pl.grid->dataset();
    ASSERT_EQ(list.recordCount(), 3);
    EXPECT_EQ(pl.grid->footerText(u"hy_bh"), u"记录数：3"_qs);
    EXPECT_EQ(pl.grid->footerText(u"hy_zhje"), u"90.00"_qs);
    EXPECT_EQ(pl.grid->footerText(u"hy_jf"), u"351.00"_qs);
    EXPECT_EQ(pl.grid->footerText(u"hy_zje"), u"0.00"_qs);
    QTableView* view = pl.grid->view();
    // Finds the row by card number, so the test does not depend on the order of the list. The view
    // takes its clicks through the viewport, whose coordinates visualRect uses; column 0 holds the
    // tick.
    const auto clickTick = [&](const QString& cardNo) {
        int row = -1;
        for (int r = 0; r < list.recordCount(); ++r)
            if (list.text(r, list.fieldIndex(u"hy_bh")) == cardNo)
                row = r;
        ASSERT_GE(row, 0) << cardNo.toStdString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    };
    clickTick(u"G"_qs);
    clickTick(u"S"_qs);
    clickTick(u"S"_qs);
    clickTick(u"R"_qs);
    // The ticks are kept in the table column hy_chk, so they can be counted there: G and R remain.
    EXPECT_EQ(f.value(u"select count(*) from jxc_hyxx where hy_chk<>0"_qs), u"2"_qs);
    // Holds for either order of the list: the first row must be ticked unless it is S.
    EXPECT_EQ(view->model()->index(0, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked,
              list.text(0, list.fieldIndex(u"hy_bh")) != u"S"_qs);
    pl.tje->selectAll();
    QTest::keyClicks(pl.tje, u"20"_qs);
    QTest::keyClick(&pl, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), u"共有2个会员卡续费成功！"_qs);
    EXPECT_EQ(f.balance("G"), u"100"_qs);
    EXPECT_EQ(f.balance("R"), u"30"_qs);
    EXPECT_EQ(f.balance("S"), u"0"_qs);
}
