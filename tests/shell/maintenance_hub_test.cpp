/*
 * Clicks the buttons of the maintenance window as a clerk with a limited role and checks that each
 * one either opens its window or shows its refusal. grant() writes the role's rights, a modal
 * runner records opened windows by class name, and scripted messages keep the refusals. The
 * clerk's role code in the run state must match the role that grant() writes, since the rights are
 * looked up there.
 */
#include "apps/corvane/module_windows.h"
#include "common/run_state.h"
#include "db/schema/schema.h"
#include "shell/windows/maintenance_hub.h"
#include "tests/support/test_db.h"
#include "ui/messages.h"

#include <QPushButton>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

class MaintenanceHubTest : public ::testing::Test {
protected:
    MaintenanceHubTest() : t(TestDatabase::Tables::All), windows(t.dm(), state, corvane::windowClasses())
    {
        windows.setModalRunner([this](QDialog& w) {
            opened.push_back(w.metaObject()->className());
            return int(QDialog::Accepted);
        });
        state.curOperatorCode = QStringLiteral("100002");
        state.curOperatorName = QStringLiteral("clerk");
        state.curRoleCode = QStringLiteral("100002");
        t.dm().execSql(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn) values ('100002', 'clerk', '100002')"));
        // The account-set list an installation ships with, which "帐套管理" lists.
        db::schema::createAccountSetList(t.dm().dataFolder() + QStringLiteral("codeinfo.dll"), t.dm().clock().today(),
                                         t.dm().installation());
    }

    // A role whose rights of one group ("qtcz" unless named) hold only the given positions.
    void grant(std::initializer_list<int> positions, const char* group = "qtcz")
    {
        QString rights(60, u'0');
        for (int p : positions)
            rights[p - 1] = u'1';
        t.dm().execSql(QStringLiteral("delete from jxc_role where r_sn='100002'"));
        t.dm().execSql(QStringLiteral("insert into jxc_role (r_sn, r_name, %1) values ('100002', '库管', ?)")
                           .arg(QString::fromLatin1(group)),
                       {rights});
    }

    TestDatabase t;
    common::RunState state;
    shell::ModuleWindows windows;
    std::vector<QString> opened;
    ui::ScriptedMessages messages;
};

}  // namespace

TEST_F(MaintenanceHubTest, EachButtonChecksItsRightOrRole)
{
    grant({20});   // 帐套管理 only
    shell::TF_Xtwh hub({t.dm(), state, windows});

    const struct {
        const char* button;
        const char* refusal;   // nullptr: opens
    } cases[] = {
        {"帐套管理", nullptr},
        {"备份/恢复数据", "您没有权限进行备份/恢复数据库！"},
        {"查看日志", "您没有权限进行查看日志！"},
        {"条码打印", "您没有权限进行条码打印！"},
        {"修改密码", nullptr},
        {"更换皮肤", nullptr},
        {"赠品管理", "您没有权限进行赠品管理！"},
        {"角色管理", "只有系统管理员才能使用此功能！"},
        {"数据结算", "只有系统管理员才能使用此功能！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton* b = hub.button(QString::fromUtf8(c.button));
        ASSERT_NE(b, nullptr);
        // Windows and messages pile up over the loop, so each button is judged by what it adds to
        // the counts.
        const size_t before = opened.size();
        const size_t shownBefore = messages.shown.size();
        b->click();
        if (c.refusal) {
            EXPECT_EQ(opened.size(), before);
            ASSERT_EQ(messages.shown.size(), shownBefore + 1);
            EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.refusal));
        } else {
            EXPECT_EQ(opened.size(), before + 1);
            EXPECT_EQ(messages.shown.size(), shownBefore);
        }
    }

    // The window is already open when the role changes, so this also shows that rights are read at
    // the click and not when the window is built.
    grant({13});
    hub.button(u"备份/恢复数据")->click();
    EXPECT_EQ(opened.back(), QStringLiteral("shell::TF_Backup"));

    // The gift items ask for the gift right of the daily-management group.
    grant({12}, "rcgl");
    hub.button(u"赠品管理")->click();
    EXPECT_EQ(opened.back(), QStringLiteral("members::TF_Zpgl2"));
}
