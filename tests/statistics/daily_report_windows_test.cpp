// The receipt and issue reports driven through their widgets: a party picked and typed, the
// rows of the current sum, the monthly page, its print read from the PDF and its export read
// back, and the rights.

#include "report/engine/output.h"
#include "statistics/windows/daily_report_window.h"
#include "statistics/windows/filter_dialogs.h"
#include "tests/report/pdf_text.h"
#include "tests/statistics/daily_reports_fixture.h"
#include "tests/support/xlsx_check.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/save_type.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::child;
using statistics_tests::Db;

TEST(IssueReportWindow, PartyRowsMonthsPrintAndExport)
{
    Db d;
    statistics_tests::dailyReports(d);
    d.state.taxEnabled = true;
    ui::ScriptedFileTypes messages;
    TF_Ckrbyb w(d.dm(), d.state);
    const QString pdf = d.t.folder() + QStringLiteral("months.pdf");
    w.ctx.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();

    // This month's sums, newest day first; below, the rows of the current sum.
    EXPECT_EQ(d.rows(QStringLiteral("Q_KhDj"), {QStringLiteral("gl_kdrq"), QStringLiteral("ghs_name"), QStringLiteral("lr")}),
              (QStringList{"2024-03-06 同济药房 -4", "2024-03-05 仁和诊所 24"}));
    EXPECT_EQ(w.sumsGrid[0]->footerText(u"ghs_name"), u"记录数：2");
    EXPECT_EQ(w.rowsLabel[0]->text(), u"当前客户业务明细：同济药房");
    EXPECT_EQ(d.column("Q_KhDjFk", "gl_djh"), QStringList{"XT1"});
    QTest::keyClick(w.sumsGrid[0]->view(), Qt::Key_Down);
    EXPECT_EQ(w.rowsLabel[0]->text(), u"当前客户业务明细：仁和诊所");
    EXPECT_EQ(d.column("Q_KhDjFk", "gl_djh"), (QStringList{"XS2", "XS1"}));

    // Typing shows the picker; F5 keeps the customer and runs the page.
    QTest::keyClicks(w.tParty[0], QStringLiteral("tjyf"));
    ASSERT_TRUE(w.picker->isVisible());
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_FALSE(w.picker->isVisible());
    EXPECT_EQ(w.tParty[0]->text(), u"同济药房");
    EXPECT_EQ(w.pickedParty(), u"K2");
    EXPECT_EQ(d.column("Q_KhDj", "g_sn"), QStringList{"G2"});
    // Editing the box drops the pick; Esc hides the picker only; the typed name still finds.
    QTest::keyClick(w.tParty[0], Qt::Key_Backspace);
    EXPECT_TRUE(w.pickedParty().isEmpty());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.picker->isVisible());
    ASSERT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(d.column("Q_KhDj", "g_sn"), QStringList{"G2"});

    // The picker button: a customer kept for the daily page leaves the monthly page's empty box alone.
    child<QPushButton>(*w.tabs[0], "btnPick")->click();
    ASSERT_TRUE(w.picker->isVisible());
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_FALSE(w.pickedParty().isEmpty());
    w.cxPage->setCurrentIndex(DailyReportWindow::MonthlyPage);
    EXPECT_EQ(d.rows(QStringLiteral("Q_GXsHZ3"), {QStringLiteral("tjrq"), QStringLiteral("g_sn"), QStringLiteral("sl")}),
              (QStringList{"2024-03 G1 3", "2024-03 G2 -1"}));
    EXPECT_EQ(d.column("Q_KhQk", "gl_djh"), (QStringList{"XS2", "XS1"}));
    w.months->fromMonth->setValue(2);
    EXPECT_EQ(w.months->fromMonth->text(), u"02");
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(w.months->first(), u"2024-02");

    child<QPushButton>(*w.tabs[1], "btn_Prin2")->click();
    const QString page = testing_support::pdfPages(pdf).value(0);
    for (const char16_t* text : {u"出库商品月报表", u"2024年 02月", u"2024年 03月", u"仁和诊所", u"销售成本", u"36.00"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();

    const QString xlsx = d.t.folder() + QStringLiteral("months.xlsx");
    messages.files = {xlsx};
    messages.types = {QStringLiteral("(*.xlsx)")};
    child<QPushButton>(*w.tabs[1], "btn_Export2")->click();
    const testing_support::XlsxContent content = testing_support::readXlsx(xlsx);
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    EXPECT_EQ(content.rows.value(0).mid(0, 3), (QStringList{"客户名称", "月份", "商品编号"}));
    EXPECT_EQ(content.rows.value(1).mid(0, 3), (QStringList{"仁和诊所", "2024-03", "G1"}));

    // Nothing found: no rows below, no print, no export.
    w.tKey[1]->setText(QStringLiteral("没有的"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(w.rowsLabel[1]->text().isEmpty());
    EXPECT_FALSE(d.dm().query(u"Q_KhQk").active());
    QFile::remove(pdf);
    child<QPushButton>(*w.tabs[1], "btn_Prin2")->click();
    EXPECT_FALSE(QFile::exists(pdf));
    messages.files = {d.t.folder() + QStringLiteral("none.xlsx")};
    child<QPushButton>(*w.tabs[1], "btn_Export2")->click();
    EXPECT_FALSE(QFile::exists(d.t.folder() + QStringLiteral("none.xlsx")));

    // Opening again resets the boxes and the daily page.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    d.state.canSeeCostPrice = false;
    w.show();
    EXPECT_EQ(w.cxPage->currentIndex(), int(DailyReportWindow::DailyPage));
    EXPECT_TRUE(w.tKey[1]->text().isEmpty());
    EXPECT_EQ(w.months->first(), u"2024-03");
    EXPECT_FALSE(w.sumsGrid[0]->isColumnVisible(u"zcb"));
    EXPECT_FALSE(w.rowsGrid[0]->isColumnVisible(u"gl_lr"));
    EXPECT_TRUE(w.sumsGrid[0]->isColumnVisible(u"zje"));
    EXPECT_FALSE(w.btnPrin[0]->isEnabled());
    w.reject();
    d.state.canSeeCostPrice = true;
    d.state.canSeeSalePrice = false;
    d.state.taxEnabled = false;
    w.show();
    EXPECT_FALSE(w.sumsGrid[1]->isColumnVisible(u"zje"));
    EXPECT_FALSE(w.rowsGrid[1]->isColumnVisible(u"gl_tax"));
    EXPECT_TRUE(w.sumsGrid[1]->isColumnVisible(u"lr"));
    EXPECT_FALSE(w.btnPrin[1]->isEnabled());
}

TEST(ReceiptReportWindow, SuppliersAndTheLowerGridsHeight)
{
    Db d;
    statistics_tests::dailyReports(d);
    TF_Rkrbyb w(d.dm(), d.state);
    w.show();
    EXPECT_EQ(d.rows(QStringLiteral("Q_GhsDJ"), {QStringLiteral("gl_kdrq"), QStringLiteral("ghs_name"), QStringLiteral("sl")}),
              (QStringList{"2024-03-03 众和医药 1", "2024-03-02 众和医药 -1", "2024-03-01 华康供应 8"}));
    EXPECT_EQ(w.rowsLabel[0]->text(), u"当前供货商业务明细：众和医药");
    EXPECT_EQ(child<QLabel>(*w.tabs[0], "tGhsLabel")->text(), u"供货商名称：");
    w.resize(1000, 600);
    EXPECT_EQ(w.rowsGrid[0]->height(), 245 - 36);
    w.resize(1000, 800);
    EXPECT_EQ(w.rowsGrid[1]->height(), 270 - 36);
}

TEST(IssueReportWindow, EachPageKeepsItsOwnPick)
{
    // A customer picked on the monthly page must not filter the daily page, whose box still shows
    // the customer picked there.
    Db d;
    statistics_tests::dailyReports(d);
    TF_Ckrbyb w(d.dm(), d.state);
    w.show();
    QTest::keyClicks(w.tParty[0], QStringLiteral("tjyf"));
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(w.tParty[0]->text(), u"同济药房");
    w.cxPage->setCurrentIndex(DailyReportWindow::MonthlyPage);
    QTest::keyClicks(w.tParty[1], QStringLiteral("rhzs"));
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(w.tParty[1]->text(), u"仁和诊所");
    EXPECT_EQ(d.column("Q_GXsHZ3", "g_sn"), QStringList{"G1"});
    w.cxPage->setCurrentIndex(DailyReportWindow::DailyPage);
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(d.column("Q_KhDj", "g_sn"), QStringList{"G2"});
    EXPECT_EQ(w.rowsLabel[0]->text(), u"当前客户业务明细：同济药房");
}

// The customer list is the data module's: a name typed in the party box and left unpicked
// must not go on filtering it once the window is closed; the sales statistics' filter dialog
// showed only the customers matching it under its empty box.
TEST(IssueReportWindow, ThePartyKeyEndsWithTheWindow)
{
    Db d;
    statistics_tests::dailyReports(d);
    {
        TF_Ckrbyb w(d.dm(), d.state);
        w.show();
        QTest::keyClicks(w.tParty[0], QStringLiteral("tjyf"));
        ASSERT_TRUE(w.picker->isVisible());
        ASSERT_EQ(d.column("Q_Khxx", "kh_name"), QStringList{"同济药房"});
        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    TF_DocFilter f(d.dm(), d.state, salesDocFilter());
    f.show();
    f.btnParty->click();
    EXPECT_TRUE(f.tParty->text().isEmpty());
    EXPECT_TRUE(d.column("Q_Khxx", "kh_name").contains(QStringLiteral("仁和诊所")));
    f.close();
}
