/*
 * Walks the setup guide dialog from its first panel to its last against a test database. The
 * fixture's modal runner notes the class name of each window the guide opens, and scripted
 * messages answer its questions, so no click waits for a user. Each test sets a choice, clicks
 * btnNext and then compares the panel index, the stored rows and the opened windows. The steps
 * build on each other: a choice made on one panel still counts when the test comes back to it.
 */
#include "apps/corvane/module_windows.h"
#include "common/run_state.h"
#include "shell/texts.h"
#include "shell/windows/guide_window.h"
#include "tests/support/test_db.h"
#include "ui/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

class GuideTest : public ::testing::Test {
protected:
    GuideTest() : t(TestDatabase::Tables::All), windows(t.dm(), state, corvane::windowClasses())
    {
        // Stands in for showing a modal window: the class name is recorded and the window counts
        // as accepted.
        windows.setModalRunner([this](QDialog& w) {
            opened.push_back(w.metaObject()->className());
            return int(QDialog::Accepted);
        });
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        state.curAccountSetName = QStringLiteral("corvane");
    }

    QString companyName()
    {
        db::Statement s(t.dm().ADOConn, QStringLiteral("select c_name from jxc_company order by id limit 1"));
        return s.step() ? s.value(0).toText() : QString();
    }
    // Counts only the article 0001 that a test inserts itself, so 1 means the data was kept and 0
    // that it was cleared.
    int goodsCount()
    {
        db::Statement s(t.dm().ADOConn, QStringLiteral("select count(*) from jxc_goods where g_sn='0001'"));
        s.step();
        return int(s.value(0).toInteger());
    }

    // The name holds the account set from the constructor and a fixed time, so it matches only
    // while the test clock gives 2022-08-28 10:30:00.
    QString backupFile() const { return t.folder() + QStringLiteral("corvane22_08_28_10_30_00.DAT"); }

    // Members are built in this order. windows takes t.dm() and state, so both must stand above
    // it.
    TestDatabase t;
    common::RunState state;
    shell::ModuleWindows windows;
    std::vector<QString> opened;
    ui::ScriptedMessages messages;
};

}  // namespace

TEST_F(GuideTest, TheFormalPathLeadsThroughEveryStepIntoTheOpeningStock)
{
    t.dm().execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name) values ('0001', '血压计')"));
    shell::TF_Guide g({t.dm(), state, windows});
    EXPECT_EQ(g.btnNext->text(), QStringLiteral("确定"));
    EXPECT_FALSE(g.btnBack->isEnabled());
    g.rUse->setChecked(true);
    EXPECT_EQ(g.btnNext->text(), QStringLiteral("下一步"));
    g.btnNext->click();
    ASSERT_EQ(g.panels->currentIndex(), 1);
    EXPECT_EQ(g.tname->text(), companyName()) << "the company step shows the stored row";

    // An empty full name stays on the step without a message and writes nothing.
    const QString before = companyName();
    g.tname->setText(QStringLiteral("   "));
    g.btnNext->click();
    EXPECT_EQ(g.panels->currentIndex(), 1);
    EXPECT_EQ(companyName(), before);
    EXPECT_TRUE(messages.shown.empty());
    g.tname->setText(QStringLiteral("  康宁医疗器械有限公司 "));
    g.btnNext->click();
    ASSERT_EQ(g.panels->currentIndex(), 2);
    EXPECT_EQ(companyName(), QStringLiteral("康宁医疗器械有限公司"));

    // Skipping the clearing asks first; No stays, Yes goes on and clears nothing.
    g.rClear4->setChecked(true);
    // Only one answer is scripted. The second click below gets the default answer, which lets the
    // guide go on.
    messages.answers = {ui::Button::No};
    g.btnNext->click();
    EXPECT_EQ(g.panels->currentIndex(), 2);
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kGuideSkipClearQuestion));
    g.btnNext->click();
    ASSERT_EQ(g.panels->currentIndex(), 3);
    EXPECT_EQ(goodsCount(), 1);

    // The master-data windows open per use: the main window makes its kept ones anew.
    g.setupButtons.at(5)->click();
    EXPECT_EQ(opened.back(), QStringLiteral("masterdata::TF_Spxxgl"));
    EXPECT_EQ(windows.instance(u"TF_Spxxgl"), nullptr);

    // Back never undoes a step; forward again to the last one.
    g.btnBack->click();
    EXPECT_EQ(g.panels->currentIndex(), 2);
    // The first click passes panel 2 again with rClear4 still chosen, the second leaves panel 3.
    g.btnNext->click();
    g.btnNext->click();
    ASSERT_EQ(g.panels->currentIndex(), 4);
    EXPECT_EQ(g.btnNext->text(), QStringLiteral("完成"));
    // rSele52 is the preset ending, so the way into TF_Qcjz has to be picked by hand.
    EXPECT_TRUE(g.rSele52->isChecked());
    g.rSele51->setChecked(true);
    g.btnNext->click();
    EXPECT_EQ(opened.back(), QStringLiteral("stock::TF_Qcjz"));
    EXPECT_EQ(windows.instance(u"TF_Qcjz"), nullptr);
    EXPECT_EQ(g.result(), int(QDialog::Accepted));
}

TEST_F(GuideTest, TheDefaultClearingLeavesOnlyTheBuiltInRowsAndAPurchaseFinishesIntoAReceipt)
{
    t.dm().execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name) values ('0001', '血压计')"));
    shell::TF_Guide g({t.dm(), state, windows});
    g.rUse->setChecked(true);
    g.btnNext->click();
    g.tname->setText(QStringLiteral("康宁"));
    g.btnNext->click();
    ASSERT_TRUE(g.rClear1->isChecked());
    messages.answers = {ui::Button::No};
    g.btnNext->click();
    EXPECT_EQ(goodsCount(), 1) << "No keeps the data";
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kGuideClearQuestion));
    // A failed backup keeps the step and its data.
    ASSERT_TRUE(QDir().mkpath(backupFile()));
    g.btnNext->click();
    EXPECT_TRUE(messages.lastText().startsWith(QString::fromUtf16(shell::kBackupFailed)));
    EXPECT_EQ(goodsCount(), 1);
    EXPECT_EQ(g.panels->currentIndex(), 2);
    QDir(backupFile()).removeRecursively();
    g.btnNext->click();
    EXPECT_TRUE(QFileInfo::exists(backupFile())) << "the checked copy comes before the clearing";
    EXPECT_EQ(goodsCount(), 0);
    EXPECT_EQ(g.panels->currentIndex(), 3);
    // From panel 3 to 4, then finishing with the preset choice, which opens TF_Cgjh.
    g.btnNext->click();
    g.btnNext->click();
    EXPECT_EQ(opened.back(), QStringLiteral("purchasing::TF_Cgjh"));
}

TEST_F(GuideTest, LearningWithTheBuiltInDataClosesAtOnce)
{
    // No radio button is touched, so the preset path applies and a single click accepts the
    // dialog.
    shell::TF_Guide g({t.dm(), state, windows});
    g.btnNext->click();
    EXPECT_EQ(g.result(), int(QDialog::Accepted));
    EXPECT_TRUE(opened.empty());
}
