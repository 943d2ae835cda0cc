// The lending window driven offscreen: goods picked, the lending saved with its approval, found
// on the query page and given back whole.

#include "sales/windows/lending_pages.h"
#include "sales/texts.h"
#include "sales/windows/lending_window.h"
#include "tests/sales/fixture.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;
using ui::Button;

TEST(LendingWindow, GoodsAreLentApprovedOnSaveAndGivenBack)
{
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    ui::ScriptedMessages messages;
    addGoods(dm);
    addStock(dm, kSyringe, 40);
    dm.execSql(QStringLiteral("update jxc_goods set g_kc=40 where g_sn=?"), {kSyringe});
    dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
    common::RunState state = adminState(dm);
    state.formFontSize = 9;
    state.approveOnSave = true;
    state.dblClickAutoSelect = true;

    TF_Khjhgl w(dm, state);
    w.show();
    {
        TF_Khjhgl_Add picker(dm, state, w, common::documents::DocTarget::Entry, &w);
        picker.show();
        ASSERT_EQ(picker.allGoods().count(), 1);   // only the goods with a stock row here
        picker.AutoSelect();
        picker.AutoSelect();
        ASSERT_EQ(picker.scratchCount(), 2);
        picker.btnOKClick();
        ASSERT_TRUE(picker.outcome());
        w.reloadEntryLines(picker.outcome()->number);
    }
    ASSERT_EQ(w.lineCount(), 2);
    EXPECT_EQ(w.lines().fieldByName(u"jh_kmmc").asString(), QStringLiteral("现金"));

    messages.answers = {Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    EXPECT_EQ(messages.shown.front().text, lendingKind().saveQuestionApprove);
    const QString number = dm.getSqlValue(QStringLiteral("select gl_djh from jxc_khjh where jh_status=1"));
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=?"), {kSyringe}), QStringLiteral("38"));
    EXPECT_EQ(w.lineCount(), 0);

    w.pages()->setCurrentWidget(w.query);
    ASSERT_EQ(w.query->rows().recordCount(), 1);
    EXPECT_EQ(w.query->rows().fieldByName(u"gl_djh").asString(), number);
    EXPECT_EQ(w.query->lendingLines->model->dataset().recordCount(), 2);
    // The page's own customer panel: another customer lists nothing, "查询全部客户" everything.
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kh_forbid) select '100002', '华康医院', 'HKYY', kt_sn, 0 from jxc_khxx where kh_sn='100001'"));
    QTest::keyClicks(w.query->tKhName1, QStringLiteral("HKYY"));
    ASSERT_TRUE(w.query->customers->isVisible());
    w.query->customers->take();
    EXPECT_EQ(w.query->tKhName1->text(), QStringLiteral("华康医院"));
    EXPECT_EQ(w.query->rows().recordCount(), 0);
    QTest::keyClicks(w.query->tKhName1, QStringLiteral("x"));
    QTest::keyClick(w.query->tKhName1, Qt::Key_Escape);   // hides the panel, leaves the window open
    EXPECT_FALSE(w.query->customers->isVisible());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClicks(w.query->tKhName1, QStringLiteral("x"));
    w.query->chkKhAll->click();
    EXPECT_EQ(w.query->tKhName1->text(), QStringLiteral("全部客户"));
    EXPECT_EQ(w.query->rows().recordCount(), 1);
    // Converting is done line by line, cancelling document by document.
    messages.shown.clear();
    w.query->conversionClick();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(kConversionOnlyLines));

    {
        TF_Khjhgl_Hh giveBack(dm, state, number, 0, &w);
        giveBack.show();
        ASSERT_EQ(giveBack.grid->model->dataset().recordCount(), 2);
        messages.answers = {Button::Yes};
        ASSERT_TRUE(giveBack.btnOKClick());
    }
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=?"), {kSyringe}), QStringLiteral("40"));
    w.query->search();
    w.query->rMxb->setChecked(true);
    ASSERT_EQ(w.query->rows().recordCount(), 2);
    messages.shown.clear();
    w.query->giveBackClick();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(kGiveBackFinished));
    w.query->comDjlx->setCurrentIndex(1);
    w.query->rDjb->setChecked(true);
    w.query->search();
    EXPECT_EQ(w.query->rows().recordCount(), 1);
    EXPECT_TRUE(w.query->rows().fieldByName(u"gl_djh").asString().startsWith(u"HH"));
    w.reject();
}
