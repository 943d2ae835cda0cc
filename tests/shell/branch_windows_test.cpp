/*
 * Opens the branch windows from the maintenance hub's menu and works in them with keys and
 * buttons. The hub starts a window through `windows`, whose modal runner shows it and hands it to
 * the test's `drive` function, so the expectations about fields and messages run while the window
 * is open. After `openFromHub` returns the window is finished, and the tests look at the table and
 * the exported file. `drive` must therefore be set before the menu item is triggered.
 */
#include "apps/corvane/module_windows.h"
#include "common/run_state.h"
#include "db/workbook.h"
#include "shell/texts.h"
#include "shell/windows/branch_windows.h"
#include "shell/windows/maintenance_hub.h"
#include "tests/support/test_db.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

// The hub's "分店管理" as an administrator uses it; each window it opens is driven by `drive`.
class BranchWindowsTest : public ::testing::Test {
protected:
    BranchWindowsTest() : t(TestDatabase::Tables::All), windows(t.dm(), state, corvane::windowClasses())
    {
        // Replaces the blocking modal loop, which would wait for a user. The window is shown first
        // because the tests check its visibility and send it keys.
        windows.setModalRunner([this](QDialog& w) {
            w.show();
            // Calling an empty std::function would throw, so a window opened without a driver is
            // only shown and then returned from.
            if (drive)
                drive(w);
            return w.result();
        });
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
    }

    // The text must match the menu item exactly, including the & of its shortcut. trigger()
    // returns once the window has been dealt with, so the hub may be a local object. An unknown
    // item is reported as a failure and the test goes on.
    void openFromHub(const QString& item)
    {
        shell::TF_Xtwh hub({t.dm(), state, windows});
        for (QAction* a : hub.btnFd->menu()->actions())
            if (a->text() == item)
                return a->trigger();
        ADD_FAILURE() << "no item " << item.toStdString();
    }
    QString value(const QString& sql)
    {
        db::Statement s(t.dm().ADOConn, sql);
        return s.step() ? s.value(0).toText() : QString();
    }

    TestDatabase t;
    common::RunState state;
    shell::ModuleWindows windows;
    std::function<void(QDialog&)> drive;
    ui::ScriptedMessages messages;
};

TEST_F(BranchWindowsTest, TheBranchNameIsTypedAndSaved)
{
    // If the window never opened, the expectations inside the lambda would not run and could not
    // fail; the flag makes that case visible.
    bool driven = false;
    drive = [&](QDialog& w) {
        auto* d = dynamic_cast<shell::TF_Fdsz*>(&w);
        // Leaves only the lambda, not the test. The flag is set after it, so a window of the wrong
        // class also counts as not driven.
        ASSERT_NE(d, nullptr);
        driven = true;
        EXPECT_EQ(d->windowTitle(), u"分店名设置");
        EXPECT_EQ(d->tsn->text(), u"100001");
        d->tsn->clear();
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kBranchCodeRequired));
        // Typed key by key because setText() would go past the filter on input: of 0'7! only 0 and
        // 7 arrive.
        QTest::keyClicks(d->tsn, QStringLiteral("0'7!"));
        EXPECT_EQ(d->tsn->text(), u"07") << "the refused characters are not typed";
        d->tname->setText(QStringLiteral("城东店"));   // typed through the input method
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kSaved));
        // A successful save closes the window, while the refusal above left it open for a second
        // try.
        EXPECT_FALSE(w.isVisible());
    };
    openFromHub(QStringLiteral("分店名设置(&Y)"));
    EXPECT_TRUE(driven);
    EXPECT_EQ(value(QStringLiteral("select fd_sn || '/' || fd_name from jxc_fd")), u"07/城东店");
}

TEST_F(BranchWindowsTest, TheExportWritesTheWorkbookIntoTheChosenFolder)
{
    const QString folder = t.folder() + QStringLiteral("out");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Gives the label in the window a known date, which the export then replaces with today's.
    t.dm().execSql(QStringLiteral("update jxc_fd set fd_dcrq='2022-08-01'"));
    drive = [&](QDialog& w) {
        auto* d = dynamic_cast<shell::TF_FdExport*>(&w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->windowTitle().startsWith(QStringLiteral("数据导出(分店编号:100001分店名称:")));
        EXPECT_EQ(d->lastExport->text(), QStringLiteral("最后一次导出时间为：2022-08-01"));
        EXPECT_EQ(d->tdate1->date(), QDate(2022, 8, 28));
        EXPECT_EQ(d->tdate2->date(), QDate(2022, 8, 28));
        EXPECT_EQ(QDir::fromNativeSeparators(d->tpath->text()), t.folder());

        d->tpath->setText(QStringLiteral("  "));
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kExportPathRequired));
        // Queues the folder that the file dialog will return, so it must be set before the click
        // on Browse.
        messages.files = {folder};
        d->btnBrowse->click();
        EXPECT_EQ(messages.requests.back().caption, u"选择导出路径");
        d->btnOK->click();
        EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kBackupDone));
        // The window has closed itself by now, but the object exists until the runner returns, so
        // its fields can still be read.
        EXPECT_EQ(d->progress->value(), 100);
        EXPECT_FALSE(w.isVisible());
    };
    openFromHub(QStringLiteral("本店数据导出(&Z)"));
    const QString file = folder + QStringLiteral("/系统数据库22_08_28_10_30_00.xls");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(db::readWorkbook(file).size(), 5u);
    EXPECT_EQ(value(QStringLiteral("select fd_dcrq from jxc_fd")), u"2022-08-28");
}

TEST_F(BranchWindowsTest, WithoutABranchThereIsNothingToExport)
{
    t.dm().execSql(QStringLiteral("delete from jxc_fd"));
    // Constructed directly, without hub or runner. The message about the missing branch comes up
    // when the window is shown.
    shell::TF_FdExport w({t.dm(), state, windows});
    w.show();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kBranchMissing));
    EXPECT_FALSE(w.btnOK->isEnabled());
    EXPECT_FALSE(w.btnBrowse->isEnabled());
    // Removes the message from opening, so that whatever F5 produces would be the only entry.
    messages.shown.clear();
    // The key doesn't go through the disabled button, so it has to be checked separately that it
    // starts no export either.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(QDir(t.folder()).entryList({QStringLiteral("*.xls")}).isEmpty());
}
