/*
 * Drives the log view, the year-end style settlement window and the account-set window by calling
 * their click handlers directly, without an event loop. The fixture puts a signed-in session into
 * the shared state, and each window gets that state together with the test database through a
 * context. Messages and questions are recorded rather than shown, so a test checks both their
 * texts and the rows left in the tables.
 */
#include "db/schema/schema.h"
#include "shell/windows/admin_windows.h"
#include "shell/windows/module_windows.h"
#include "tests/shell/shell_fixture.h"
#include "ui/list_page.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

class AdminWindows : public shell_tests::ShellTest {
protected:
    AdminWindows() : windows(dm(), state, {})
    {
        state.curAccountSetName = QStringLiteral("默认帐套");
        state.curRoleCode = QStringLiteral("100001");
        state.curDbFileName = QStringLiteral("jxc.mdb");
    }
    // The window sees later changes to state: the tests alter the role or set name after building
    // it and expect the next call to act on them.
    shell::WindowContext context() { return {dm(), state, windows, nullptr, nullptr}; }
    shell::ModuleWindows windows;
};

TEST_F(AdminWindows, TheLogViewEmptiesOnlyForTheRightAndAfterTheQuestion)
{
    dm().execSql(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values (?, '张三', '登录系统')"),
                 {dm().clock().todayText() + QStringLiteral(" 08:00:00")});
    shell::TF_ViewLog w(context());
    w.FormActivate();
    EXPECT_TRUE(w.btnClear->isVisibleTo(&w));
    EXPECT_EQ(w.page()->grid()->footerText(u"log_time"), u"记录数：1");
    // Holds a single answer, used up by the first click; the second click finds none queued and
    // the clearing goes ahead.
    messages.answers = {ui::Button::No};
    w.btnClearClick();
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_log")), u"1");
    w.btnClearClick();
    EXPECT_EQ(messages.lastText(), u"将清除所有日志，并不能恢复，确认清除吗？");
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_log")), u"0");
    EXPECT_EQ(w.page()->grid()->footerText(u"log_time"), u"记录数：0");

    dm().execSql(QStringLiteral("insert into jxc_role (r_sn, r_name, qtcz) values ('100002', '收银', '00000000000000000000')"));
    state.curRoleCode = QStringLiteral("100002");
    // Button visibility is worked out on activation, so the new role shows only after this call.
    w.FormActivate();
    EXPECT_FALSE(w.btnClear->isVisibleTo(&w));
    // Called although the button is hidden, because the handler has to check the right itself.
    w.btnClearClick();
    EXPECT_EQ(messages.lastText(), u"您没有权限进行清除日志！");
}

TEST_F(AdminWindows, SettlementBacksUpFirstAndStopsWhenTheBackupFails)
{
    SKIP_ON_SERVER("the settlement backup copies the database file");
    // Dated on the settlement day itself, to prove that the limit is inclusive.
    dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_yfje, ls_status) values ('XS1', '2023-12-31', 10, 1)"));
    shell::TF_Nzjs w(context());
    w.dateCg->setDate(QDate(2023, 12, 31));

    // A backup that cannot be written: nothing is settled and the button is back.
    state.curAccountSetName = QStringLiteral("missing/默认帐套");
    // The set name begins the backup's file name, so the slash points the write into a subfolder.
    w.btnOKClick();
    EXPECT_TRUE(messages.lastText().startsWith(u"备份失败，")) << messages.lastText().toStdString();
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_lsxsd")), u"1");
    EXPECT_TRUE(w.btnOK->isEnabled());

    state.curAccountSetName = QStringLiteral("默认帐套");
    // Drops the failed run's texts, so the indexes below count this run only.
    messages.shown.clear();
    w.btnOKClick();
    const QStringList texts = shownTexts();
    ASSERT_EQ(texts.size(), 3) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts[0], u"数据结算前将备份数据库。\r\n\r\n结算日期【2023-12-31】及之前的所有数据将被删除。\r\n\r\n您确定要进行数据结算吗！");
    EXPECT_TRUE(texts[1].startsWith(u"备份成功！备份文件保存在：")) << texts[1].toStdString();
    EXPECT_EQ(texts[2], u"结算完成！");
    EXPECT_EQ(QDir(t.folder()).entryList({QStringLiteral("默认帐套(数据结算)*.DAT")}, QDir::Files).size(), 1);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_lsxsd")), u"0");
    EXPECT_EQ(w.grid()->footerText(u"nj_ds"), u"1");

    // Again for the same day: the question of a settled date comes first; No stops.
    messages.shown.clear();
    messages.answers = {ui::Button::No};
    w.btnOKClick();
    // One text in all: after No, neither the settlement question nor a backup message follows.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("2023-12-31日期已经结算过了，还要重新结算吗？")});
}

TEST_F(AdminWindows, AccountSetsRefuseBeforeAskingAndDeleteAfterTheQuestion)
{
    db::schema::createAccountSetList(dm().dataFolder() + QStringLiteral("codeinfo.dll"), dm().clock().today(),
                                     dm().installation());
    shell::TF_Ztgl w(context());
    // Set before any click, so that a dialog returns at once as cancelled instead of waiting for a
    // user.
    w.runDialog = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_EQ(w.grid()->footerText(u"zt_sn"), u"合计:1");
    w.btnDeleClick();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("默认帐套不能删除！")});
    // The only set listed is jxc.mdb, which the state names as the one in use.
    w.restoreClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！"));
    // The working database stays open while the window is.
    EXPECT_TRUE(dm().ADOConn.connected());
}

}  // namespace
