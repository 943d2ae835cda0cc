/*
 * Operates the two backup windows through their fields, keys and OK handler, and follows one click
 * to all its effects: the row in `jxc_backup`, the flags in the run state, the timer call to the
 * main window, the message shown and the file written. The fixture holds these parties, and each
 * test gets a new one, so rows and files don't carry over. The settings window stores its values
 * before it copies the database, and several expectations depend on that order.
 */
#include "common/run_state.h"
#include "db/connection.h"
#include "shell/backup.h"
#include "shell/windows/backup_window.h"
#include "tests/support/test_db.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

struct TimerCall {
    bool enabled;
    int hours;
};

// Takes the place of the main window and keeps the timer calls in order instead of starting a
// timer, so a test can see how often it was called and with what.
class RecordingMain : public shell::MainWindowServices {
public:
    void setBackupTimer(bool enabled, int hours) override { calls.push_back({enabled, hours}); }
    std::vector<TimerCall> calls;
};

class BackupWindowTest : public ::testing::Test {
protected:
    // The list of window classes stays empty because the tests construct the windows themselves.
    BackupWindowTest() : windows(t.dm(), state, {})
    {
        // Becomes the beginning of the backup file names, as in corvane22_08_28_10_30_00.DAT.
        state.curAccountSetName = QStringLiteral("corvane");
    }

    shell::WindowContext context() { return {t.dm(), state, windows, &main, nullptr}; }
    // Gives the row as "auto,hours,days,path,exit". Each column has its own coalesce because one
    // null would make the whole joined text null, which would look like a table without a row; an
    // empty result therefore means that nothing was stored.
    QString backupRow()
    {
        // Integer columns joined as texts: both engines write cast integers the same way.
        return t.dm().getSqlValue(QStringLiteral(
            "select coalesce(cast(back_auto as text),'null') || ',' || coalesce(cast(back_sj as text),'null') || ','"
            " || coalesce(cast(back_days as text),'null') || ',' || coalesce(back_path,'null') || ','"
            " || coalesce(cast(back_exit as text),'null') from jxc_backup"));
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }

    // Members are built in the order of declaration: `windows` is constructed from the database
    // and the state, so both must stand before it.
    TestDatabase t{TestDatabase::Tables::All};
    common::RunState state;
    shell::ModuleWindows windows;
    RecordingMain main;
    ui::ScriptedMessages messages;
    QTemporaryDir folder;
};

TEST_F(BackupWindowTest, OpeningShowsTheStoredSettings)
{
    {
        // With no row stored the window falls back to its own defaults. The block destroys it
        // before the row is written, so the next window has to read the settings afresh.
        shell::TF_Backup w(context());
        w.FormActivate();
        EXPECT_EQ(w.tPath->text(), QString());
        EXPECT_EQ(w.comDays->currentText(), QStringLiteral("7"));
        EXPECT_FALSE(w.tsj->isEnabled());
    }
    // The values are, in order, automatic backup, hours between backups, days to keep, folder and
    // backup on exit.
    shell::writeBackupSettings(t.dm(), {true, 6, 3, QStringLiteral("/somewhere"), true});
    shell::TF_Backup w(context());
    w.FormActivate();
    EXPECT_EQ(w.tPath->text(), QStringLiteral("/somewhere"));
    EXPECT_TRUE(w.chkAuto->isChecked());
    EXPECT_TRUE(w.chkExit->isChecked());
    EXPECT_EQ(w.tsj->value(), 6);
    EXPECT_TRUE(w.tsj->isEnabled());
    EXPECT_EQ(w.comDays->currentText(), QStringLiteral("7"));   // 3 is no choice of the list
    // The hours field follows the check box at once, without saving.
    w.chkAuto->setChecked(false);
    EXPECT_FALSE(w.tsj->isEnabled());
}

TEST_F(BackupWindowTest, BackupPageSavesTheSettingsArmsTheTimerAndBacksUp)
{
    SKIP_ON_SERVER("a backup file made by copying the database file");
    shell::TF_Backup w(context());
    w.FormActivate();
    // F5 does the same as OK. The empty path is refused before the settings are stored, so there
    // is still no row.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), QStringLiteral("备份路径必须填写！"));
    EXPECT_EQ(backupRow(), QString());

    // The spaces around the path must not reach the row or the file name.
    w.tPath->setText(QStringLiteral("  ") + folder.path() + QStringLiteral("  "));
    w.chkAuto->setChecked(true);
    w.tsj->setValue(3);
    w.comDays->setCurrentIndex(w.comDays->findText(QStringLiteral("15")));
    w.chkExit->setChecked(true);
    w.btnOKClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("备份完成！"));
    EXPECT_EQ(backupRow(), QStringLiteral("1,3,15,") + folder.path() + QStringLiteral(",1"));
    EXPECT_TRUE(state.autoBackupEnabled);
    EXPECT_TRUE(state.backupOnExit);
    // One call in all: the refused attempt with F5 above didn't get as far as the timer.
    ASSERT_EQ(main.calls.size(), 1u);
    EXPECT_TRUE(main.calls[0].enabled);
    EXPECT_EQ(main.calls[0].hours, 3);
    EXPECT_EQ(files(), QStringList{QStringLiteral("corvane22_08_28_10_30_00.DAT")});

    // Switching automatic backup off stops the running timer at once.
    w.chkAuto->setChecked(false);
    // OK stores and applies the settings again, so the main window gets a further call, now with
    // the timer off.
    w.btnOKClick();
    EXPECT_FALSE(state.autoBackupEnabled);
    EXPECT_FALSE(main.calls.back().enabled);
}

TEST_F(BackupWindowTest, AMissingFolderFailsAfterTheSettingsAreSaved)
{
    shell::TF_Backup w(context());
    w.FormActivate();
    w.tPath->setText(folder.path() + QStringLiteral("/missing"));
    w.btnOKClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("备份失败，文件夹不存在！"));
    // The fields left alone are stored as shown: automatic backup off, 1 hour, 7 days, no backup
    // on exit. The bad path is in the row too, because saving comes before copying.
    EXPECT_EQ(backupRow(), QStringLiteral("0,1,7,") + folder.path() + QStringLiteral("/missing,0"));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(BackupWindowTest, ALongFolderIsUsedOnceButNotStored)
{
    SKIP_ON_SERVER("a backup file made by copying the database file");
    QString deep = folder.path();
    // Each round adds 6 characters, so the path ends at most 6 beyond the limit. Many short
    // folders are used because file systems also limit the length of a single name.
    while (deep.size() <= shell::kStoredBackupPathMax)
        deep += QStringLiteral("/level");
    ASSERT_TRUE(QDir().mkpath(deep));
    shell::TF_Backup w(context());
    w.FormActivate();
    w.tPath->setText(deep);
    w.btnOKClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("备份完成！"));
    EXPECT_EQ(QDir(deep).entryList(QDir::Files).size(), 1);
    // The manual backup took the path from the field; the row got an empty one instead of a cut
    // one, which could name a different folder. The automatic backup then finds no folder and
    // skips.
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select back_path from jxc_backup")), QString());
    EXPECT_EQ(shell::backupDatabase(t.dm(), state.curAccountSetName).outcome, shell::BackupOutcome::Skipped);
}

TEST_F(BackupWindowTest, RestorePageRestoresOnlyAGoodFile)
{
    SKIP_ON_SERVER("a backup file made by copying the database file");
    const QString copy = folder.path() + QStringLiteral("/copy.DAT");
    ASSERT_TRUE(shell::copyDatabase(t.dm().ADOConn, copy).ok);
    // Changed after the copy was made, so this value tells the present data from the restored
    // data.
    t.dm().execSql(QStringLiteral("update jxc_company set c_jc='after the backup'"));

    shell::TF_Backup w(context());
    w.FormActivate();
    // OK and F5 act on the page in front, so the same button now restores instead of backing up.
    w.pages->setCurrentWidget(w.cxTab2);
    w.btnOKClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("恢复路径必须填写！"));

    w.tPath1->setText(folder.path() + QStringLiteral("/nothing.DAT"));
    w.btnOKClick();
    // Only the beginning is compared; the reason for the failure follows it.
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("恢复失败，")));
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("after the backup"));

    w.tPath1->setText(copy);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), QStringLiteral("恢复完成！"));
    EXPECT_NE(t.dm().getSqlValue(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("after the backup"));

    // Back on the restore page, the field starts empty.
    w.pages->setCurrentWidget(w.cxTab1);
    w.pages->setCurrentWidget(w.cxTab2);
    EXPECT_EQ(w.tPath1->text(), QString());
}

TEST_F(BackupWindowTest, TheWizardsBackupStoresAutomaticBackupOff)
{
    SKIP_ON_SERVER("a backup file made by copying the database file");
    // Automatic backup is on in the row and, by the next line, in the running program. The two
    // must be set separately, since writing the row is not given the state.
    shell::writeBackupSettings(t.dm(), {true, 6, 7, QStringLiteral("/before"), false});
    state.autoBackupEnabled = true;
    shell::TF_Backup2 w(context());
    w.FormActivate();
    EXPECT_EQ(w.tPath->text(), QStringLiteral("/before"));
    w.tPath->setText(folder.path());
    w.chkExit->setChecked(true);
    w.btnOKClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("备份完成！"));
    // Unlike the settings window, the wizard's window has no fields for hours and days here: it
    // overwrites 1,6,7 with 0,null,0 and takes only the folder and the exit choice from the user.
    EXPECT_EQ(backupRow(), QStringLiteral("0,null,0,") + folder.path() + QStringLiteral(",1"));
    EXPECT_TRUE(state.autoBackupEnabled);   // the running program keeps its flags
    EXPECT_TRUE(main.calls.empty());
    EXPECT_EQ(files().size(), 1);
}

}  // namespace
