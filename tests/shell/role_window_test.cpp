/*
 * Operates the role list and its add and modify dialog with simulated clicks and keys on a test
 * database, then checks the windows, the messages and the stored jxc_role rows. The click that
 * opens the dialog does not return until it is closed, so a test queues its dialog steps with
 * whenDialogOpens beforehand and checks the ran flag afterwards. Message boxes go to
 * ScriptedMessages, which records them and supplies the prepared answers.
 */
#include "common/run_state.h"
#include "shell/windows/role_window.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_db.h"
#include "ui/dataset_model.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using shell::TF_Role;
using shell::TF_Role_Add;
using testing_support::TestDatabase;

namespace {

common::RunState adminState()
{
    common::RunState s;
    s.curOperatorCode = QStringLiteral("100001");
    s.curOperatorName = QStringLiteral("admin");
    s.curRoleCode = QStringLiteral("100001");
    // The add test expects the dialog to take its font size from here.
    s.formFontSize = 9;
    return s;
}

// Runs `drive` on the role dialog once the list has opened it; the dialog is closed afterwards
// if the steps left it open, so that a failing test cannot hang.
void whenDialogOpens(TF_Role& list, std::function<void(TF_Role_Add&)> drive, bool* ran)
{
    // A zero timer waits for the next run of an event loop, which is the one the dialog starts, so
    // this must be called before the click. With the list as context, a timer still pending is
    // dropped when the list is destroyed.
    QTimer::singleShot(0, &list, [&list, drive = std::move(drive), ran] {
        auto* dialog = list.findChild<TF_Role_Add*>();
        // A failed ASSERT leaves just this lambda, not the test. ran then stays false, and the
        // caller's ASSERT_TRUE stops the test.
        ASSERT_NE(dialog, nullptr);
        *ran = true;
        // An ASSERT failing inside drive returns to this point, so the dialog is still closed
        // below.
        drive(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

QString column(db::TF_DataModule& dm, const char* col, const char* role)
{
    // A column name cannot be a bound parameter, so it is spliced in, while the role code is
    // bound.
    return dm.getSqlValue(QStringLiteral("select %1 from jxc_role where r_sn=?").arg(QString::fromLatin1(col)),
                          {QString::fromLatin1(role)});
}

void clickRow(TF_Role& list, int row)
{
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // table itself. It selects the row that the buttons then act on.
    QTableView* grid = list.cxGrid1;
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QTreeWidgetItem* right(TF_Role_Add& d, int group, int position)
{
    // Groups count from 0, but positions count from 1, like the characters of the stored rights:
    // right(d, 0, 6) is the sixth character of cggl.
    return d.chkTree->topLevelItem(group)->child(position - 1);
}

// Types text as key presses; the test library's own typing knows only ASCII.
void typeText(QWidget* w, const QString& text)
{
    // Goes through key events because setText would bypass the handling of single key presses, and
    // with it the refusal of characters.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

int checkedLeaves(TF_Role_Add& d)
{
    // Counts the rights below the groups; the check marks of the groups themselves are left out.
    int n = 0;
    for (int g = 0; g < d.chkTree->topLevelItemCount(); ++g)
        for (int r = 0; r < d.chkTree->topLevelItem(g)->childCount(); ++r)
            n += d.chkTree->topLevelItem(g)->child(r)->checkState(0) == Qt::Checked;
    return n;
}

}  // namespace

TEST(RoleWindow, AddARoleWithOneRight)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    common::RunState state = adminState();
    ui::ScriptedMessages messages;
    TF_Role list(dm, state);
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("角色管理"));
    EXPECT_EQ(list.lCount->text(), QStringLiteral("记录数：1"));
    EXPECT_EQ(list.cxGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("角色编号"));
    EXPECT_EQ(list.cxGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("角色名称"));

    bool ran = false;
    whenDialogOpens(list, [&](TF_Role_Add& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("增加角色"));
        EXPECT_EQ(d.mode(), shell::RoleMode::Add);
        EXPECT_EQ(d.font().pointSize(), 9);
        ASSERT_EQ(d.chkTree->topLevelItemCount(), 8);
        EXPECT_EQ(d.chkTree->topLevelItem(0)->text(0), QStringLiteral("采购管理"));
        EXPECT_EQ(d.chkTree->topLevelItem(7)->text(0), QStringLiteral("其它操作"));
        EXPECT_TRUE(d.chkSele->isChecked());
        // 132 is the sum of the eight column lengths checked further down: 18 + 20 + 18 + 15 + 20
        // + 15 + 5 + 21.
        EXPECT_EQ(checkedLeaves(d), 132) << "a new role starts with every right";

        QTest::mouseClick(d.chkSele, Qt::LeftButton);
        EXPECT_EQ(checkedLeaves(d), 0);
        // Confirms that position 6 is the intended right before ticking it, as the stored text
        // depends on the position alone.
        EXPECT_EQ(right(d, 0, 6)->text(0), QStringLiteral("采购进货审核"));
        right(d, 0, 6)->setCheckState(0, Qt::Checked);

        // F5 saves like the OK button, even when a child control receives the key. With no name
        // the dialog must stay open.
        QTest::keyClick(d.btnOK, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QStringLiteral("角色名称必须填写！"));
        EXPECT_TRUE(d.isVisible());

        // The quote, comma and exclamation mark are refused while typing. The spaces stay in the
        // box and are trimmed on saving, as the stored name below shows.
        typeText(d.tname, QStringLiteral("  店'员,!  "));
        EXPECT_EQ(d.tname->text(), QStringLiteral("  店员  ")) << "refused characters are not typed";
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_FALSE(d.isVisible());
    }, &ran);
    QTest::mouseClick(list.btnAdd, Qt::LeftButton);
    ASSERT_TRUE(ran);

    EXPECT_EQ(column(dm, "r_name", "100002"), QStringLiteral("店员"));
    // Only the sixth of 18 places is 1. The other groups are stored as zeros in their full length,
    // not as empty texts.
    EXPECT_EQ(column(dm, "cggl", "100002"), QStringLiteral("000001000000000000"));
    const std::pair<const char*, int> zeros[] = {{"xsgl", 20}, {"kcgl", 18}, {"wlzk", 15}, {"tjgl", 20},
                                                 {"rcgl", 15}, {"whgl", 5},  {"qtcz", 21}};
    for (const auto& [col, length] : zeros)
        EXPECT_EQ(column(dm, col, "100002"), QString(length, u'0')) << col;
    EXPECT_EQ(list.lCount->text(), QStringLiteral("记录数：2")) << "the list reads the roles again";
}

TEST(RoleWindow, ModifyKeepsTheNameOfItsOwnAndRefusesAnother)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // The rights are shorter than the full length or empty, and missing places must count as not
    // granted. That leaves three: the second of cggl, the first of xsgl and the ninth of qtcz.
    dm.execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,whgl,qtcz) values "
                              "('100002','店员','01','1','','','','','','000000001')"));
    common::RunState state = adminState();
    ui::ScriptedMessages messages;
    TF_Role list(dm, state);
    list.show();

    // Row 0 is the system administrator, for whom the button gives a message instead of the
    // dialog.
    clickRow(list, 0);
    QTest::mouseClick(list.btnModi, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("系统管理员不能修改！"));

    bool ran = false;
    whenDialogOpens(list, [&](TF_Role_Add& d) {
        EXPECT_EQ(d.tname->text(), QStringLiteral("店员"));
        EXPECT_FALSE(d.chkSele->isChecked());
        EXPECT_EQ(checkedLeaves(d), 3);
        EXPECT_EQ(right(d, 0, 2)->checkState(0), Qt::Checked);
        EXPECT_EQ(right(d, 1, 1)->checkState(0), Qt::Checked);
        EXPECT_EQ(right(d, 7, 9)->checkState(0), Qt::Checked);
        EXPECT_EQ(right(d, 7, 10)->checkState(0), Qt::Unchecked) << "beyond the stored text";

        d.tname->setText(QStringLiteral("系统管理员"));
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        EXPECT_EQ(messages.lastText(), QStringLiteral("角色名称已经存在，请重新输入！"));
        ASSERT_TRUE(d.isVisible()) << "the dialog stays open";

        // Its own name is accepted again, so the check for duplicates must leave out the role
        // being edited.
        d.tname->setText(QStringLiteral("店员"));
        right(d, 7, 10)->setCheckState(0, Qt::Checked);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }, &ran);
    clickRow(list, 1);
    // A double click on a row opens the same dialog as the modify button.
    QTest::mouseDClick(list.cxGrid1->viewport(), Qt::LeftButton, {},
                       list.cxGrid1->visualRect(list.cxGrid1->model()->index(1, 0)).center());
    ASSERT_TRUE(ran);
    // Places 9 and 10 are set, and the nine stored characters have grown to the full 21.
    EXPECT_EQ(column(dm, "qtcz", "100002"), QStringLiteral("000000001100000000000"));
    EXPECT_EQ(column(dm, "cggl", "100002"), QStringLiteral("010000000000000000")) << "saved to the full length";
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_role")), QStringLiteral("2"));

    // Adding under a taken name is refused too; Esc leaves without saving.
    ran = false;
    whenDialogOpens(list, [&](TF_Role_Add& d) {
        d.tname->setText(QStringLiteral("店员"));
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QStringLiteral("角色名称已经存在，请重新输入！"));
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }, &ran);
    QTest::mouseClick(list.btnAdd, Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_role")), QStringLiteral("2"));
}

TEST(RoleWindow, DeleteRefusalsAndConfirmation)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dm.execSql(QStringLiteral("insert into jxc_role (r_sn,r_name) values ('100002','店员')"));
    // Makes role 100002 used by an operator, so the first attempt to delete it is refused.
    dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_jyt) values ('100002','clerk','100002',0)"));
    common::RunState state = adminState();
    ui::ScriptedMessages messages;
    TF_Role list(dm, state);
    list.show();

    clickRow(list, 0);
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("该角色已在使用，不能删除！")) << "the administrator holds it";
    // Moves all operators to the other role. The administrator's role is then unused, and the
    // second refusal, which holds for that role in any case, becomes visible.
    dm.execSql(QStringLiteral("update jxc_admin set r_sn='100002'"));
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("系统管理员不能删除！"));

    clickRow(list, 1);
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("该角色已在使用，不能删除！"));
    // Frees role 100002 again, so that nothing but the confirmation stands before deleting it.
    dm.execSql(QStringLiteral("update jxc_admin set r_sn='100001'"));

    // The answer is prepared before the click because the question is asked and answered during
    // it. No must leave both roles in place.
    messages.answers = {ui::Button::No};
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    EXPECT_EQ(messages.shown.back().title, QStringLiteral("信息提醒"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除选中的角色吗？"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_role")), QStringLiteral("2"));
    messages.answers = {ui::Button::Yes};
    QTest::mouseClick(list.btnDel, Qt::LeftButton);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_role")), QStringLiteral("1"));
    EXPECT_EQ(list.lCount->text(), QStringLiteral("记录数：1"));
    for (const ui::Message& m : messages.shown) {
        // The question has its own title, checked above, so only plain notices are compared here.
        if (m.kind == ui::MessageKind::Notice) {
            EXPECT_EQ(m.title, QStringLiteral("系统提示"));
        }
    }

    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    // The dataset belongs to the data module, which outlives the window, so the window has to
    // close it itself.
    EXPECT_FALSE(dm.query(u"Q_Role").active()) << "closing closes the shared dataset";
}
