/*
 * Takes the data cleanup window through its two pages and checks what is left in the tables
 * afterwards. The first page chooses between the wizard and the cleanup, the second how much to
 * delete; then come two questions, whether to back up and whether to clear. The answers are queued
 * in `messages` before the step that asks, and the texts shown are kept there for comparison. The
 * fixture supplies one product with stock, one sale and a second operator, so each kind of data
 * has something to lose.
 */
#include "apps/corvane/module_windows.h"
#include "common/run_state.h"
#include "shell/texts.h"
#include "shell/windows/cleanup_window.h"
#include "shell/windows/maintenance_hub.h"
#include "tests/support/test_db.h"
#include "ui/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

// The data cleanup as an administrator opens it: a product with stock, one sale, and the
// windows it opens recorded.
class CleanupTest : public ::testing::Test {
protected:
    CleanupTest() : t(TestDatabase::Tables::All), windows(t.dm(), state, corvane::windowClasses())
    {
        // Notes the class of every window opened through `windows` and reports it as accepted,
        // whatever its own result. Without a driver the window isn't even shown, which is enough
        // for the wizard.
        windows.setModalRunner([this](QDialog& w) {
            opened.push_back(w.metaObject()->className());
            if (drive)
                drive(w);
            return int(QDialog::Accepted);
        });
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        state.curAccountSetName = QStringLiteral("corvane");
        db::TF_DataModule& dm = t.dm();
        dm.execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_kc) values ('0001', '血压计', 5)"));
        dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values ('0001', '001', 5, 80)"));
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status) values ('LS001', '2022-08-28', 1)"));
        dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl) values ('LS001', '0001', 120, 1)"));
        // A second operator besides admin, so that it shows when the full cleanup removes the
        // others.
        dm.execSql(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn) values ('100002', 'clerk', '100002')"));
    }

    QString value(const QString& sql)
    {
        db::Statement s(t.dm().ADOConn, sql);
        return s.step() ? s.value(0).toText() : QString();
    }
    bool goodsKept() { return value(QStringLiteral("select count(*) from jxc_goods where g_sn='0001'")) == u"1"; }
    bool salesKept() { return value(QStringLiteral("select count(*) from jxc_lsxsd")) == u"1"; }
    // Account set name and the fixed clock give the name, so the path is known before the backup
    // runs.
    QString backupFile() const { return t.folder() + QStringLiteral("corvane22_08_28_10_30_00.DAT"); }

    TestDatabase t;
    common::RunState state;
    shell::ModuleWindows windows;
    std::vector<QString> opened;
    std::function<void(QDialog&)> drive;
    ui::ScriptedMessages messages;
};

TEST_F(CleanupTest, TheHubsCleanupKeepsTheMasterDataAndEmptiesTheStock)
{
    // The runner calls this for each window opened, so any class other than the cleanup window is
    // passed over.
    drive = [this](QDialog& w) {
        auto* cleanup = dynamic_cast<shell::TF_Sjql*>(&w);
        if (!cleanup)
            return;
        w.show();
        // The first page starts on the wizard, so the cleanup has to be chosen. The second page
        // starts on the choice that keeps the master data.
        EXPECT_TRUE(cleanup->rSele12->isChecked());
        cleanup->rSele11->click();
        cleanup->btnOK1->click();
        ASSERT_EQ(cleanup->pages->currentIndex(), 1);
        EXPECT_TRUE(cleanup->rSele21->isChecked());
        // Used up in order: the first answer is for the backup, the second for the clearing.
        messages.answers = {ui::Button::Yes, ui::Button::Yes};
        cleanup->btnOK2->click();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    };
    shell::TF_Xtwh hub({t.dm(), state, windows});
    hub.button(QStringLiteral("软件数据清理"))->click();
    ASSERT_EQ(opened.back(), QStringLiteral("shell::TF_Sjql"));

    // Makes sure that the entries read below exist; an index past the end would be undefined.
    ASSERT_GE(messages.shown.size(), 4u);
    EXPECT_EQ(messages.shown[0].text, QString::fromUtf16(shell::kCleanupBackupQuestion));
    EXPECT_EQ(messages.shown[1].text,
              QString::fromUtf16(shell::kCleanupBackupDone) + QDir::toNativeSeparators(backupFile()));
    EXPECT_EQ(messages.shown[2].text, QString::fromUtf16(shell::kCleanupQuestion));
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kCleanupDone));
    EXPECT_TRUE(QFileInfo::exists(backupFile()));
    EXPECT_TRUE(goodsKept());
    EXPECT_FALSE(salesKept());
    // The stock is held twice, in its own table and as a total at the product. The row goes, the
    // product stays, and its 5 becomes 0.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_kcsp")), u"0");
    EXPECT_EQ(value(QStringLiteral("select g_kc from jxc_goods where g_sn='0001'")).toDouble(), 0);
}

TEST_F(CleanupTest, TheAnswersDecideTheBackupAndTheClearing)
{
    // Goes through the four combinations of answers. The backup depends on the first answer alone,
    // the clearing on the second alone: Yes and No leaves a backup file and all the data.
    const struct {
        ui::Button backup;
        ui::Button clear;
        bool everything;   // "删除所有数据(admin密码为空)"
        bool backedUp;
        bool cleared;
    } cases[] = {
        {ui::Button::No, ui::Button::No, false, false, false},
        {ui::Button::Yes, ui::Button::No, false, true, false},   // No closes, also after a backup
        {ui::Button::No, ui::Button::Yes, true, false, true},
        {ui::Button::Yes, ui::Button::Yes, true, true, true},
    };
    for (const auto& c : cases) {
        // `c` refers into the array, so the difference of the addresses is the index of the case,
        // which is added to any failure message.
        SCOPED_TRACE(int(&c - cases));
        // The cases share one database and folder. A file left by the case before would look like
        // a backup of this one, and the product deleted by the third case must be back for the
        // fourth.
        QFile::remove(backupFile());
        if (!goodsKept())
            t.dm().execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name) values ('0001', '血压计')"));
        shell::TF_Sjql w({t.dm(), state, windows});
        w.show();
        w.rSele11->click();
        // F5 confirms the first page and turns to the second, where F6 confirms.
        QTest::keyClick(&w, Qt::Key_F5);
        ASSERT_EQ(w.pages->currentIndex(), 1);
        if (c.everything)
            w.rSele22->click();
        messages.answers = {c.backup, c.clear};
        QTest::keyClick(&w, Qt::Key_F6);
        EXPECT_EQ(w.result(), int(QDialog::Accepted)) << "the window closes";
        EXPECT_EQ(QFileInfo::exists(backupFile()), c.backedUp);
        // The product goes only if clearing was confirmed and everything was chosen.
        EXPECT_EQ(goodsKept(), !(c.cleared && c.everything));
        if (c.cleared && c.everything) {
            // Of the two operators only admin is left, with an empty password.
            EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_admin")), u"1");
            EXPECT_EQ(value(QStringLiteral("select a_pwd from jxc_admin where a_name='admin'")), QString());
        }
    }
}

TEST_F(CleanupTest, AFailedBackupClearsNothing)
{
    // Makes the folder under the backup file's own name, so the copy can't be written there.
    ASSERT_TRUE(QDir().mkpath(backupFile()));   // a folder where the copy should go
    shell::TF_Sjql w({t.dm(), state, windows});
    w.show();
    // F6 on page 1 runs page 2's OK with its default choice.
    messages.answers = {ui::Button::Yes, ui::Button::Yes};
    QTest::keyClick(&w, Qt::Key_F6);
    EXPECT_TRUE(messages.lastText().startsWith(QString::fromUtf16(shell::kBackupFailed))) << messages.lastText().toStdString();
    // The two entries are the backup question and the failure. The second Yes is never asked for,
    // so a failed backup can't lead on to the clearing.
    EXPECT_EQ(messages.shown.size(), 2u) << "no clearing question after a failed backup";
    EXPECT_TRUE(salesKept());
    // The window stays open, so the user can remove the cause and try again, as the next lines do.
    EXPECT_TRUE(w.isVisible());

    QDir(backupFile()).removeRecursively();
    messages.shown.clear();
    // Assigning replaces the queue, so the Yes left over from the first attempt doesn't shift the
    // answers.
    messages.answers = {ui::Button::Yes, ui::Button::Yes};
    QTest::keyClick(&w, Qt::Key_F6);
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kCleanupDone));
    // The second page was never visited, so its preset choice applied: sales deleted, products
    // kept.
    EXPECT_TRUE(goodsKept());
    EXPECT_FALSE(salesKept());
}

TEST_F(CleanupTest, TheWizardChoiceHandsOverToTheWizard)
{
    shell::TF_Sjql w({t.dm(), state, windows});
    w.show();
    // The wizard is the preset choice, so OK alone opens it. The cleanup window then closes
    // without a question and without deleting anything itself.
    w.btnOK1->click();
    EXPECT_EQ(opened.back(), QStringLiteral("shell::TF_Guide"));
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(salesKept());
}
