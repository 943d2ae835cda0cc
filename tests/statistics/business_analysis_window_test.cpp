// The business analysis driven through its widgets: today's overview on every opening, a period
// and a warehouse, the links, the print read from the PDF; the day and month pages with their
// charts, the rebuild of the snapshots, the export read back and the month print.

#include "report/engine/output.h"
#include "statistics/windows/business_analysis_window.h"
#include "tests/report/pdf_text.h"
#include "tests/statistics/business_analysis_fixture.h"
#include "tests/statistics/chart_text.h"
#include "tests/support/xlsx_check.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/save_type.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::bars;
using statistics_tests::child;
using statistics_tests::Db;

namespace {

QString text(TF_Yyfx& w, const char* name)
{
    QLabel* label = w.figure(QLatin1String(name));
    return label ? label->text() : QStringLiteral("(none)");
}

}  // namespace

TEST(BusinessAnalysisWindow, OverviewLinksDaysMonthsChartsPrintAndExport)
{
    Db d;
    statistics_tests::businessAnalysis(d);
    statistics_tests::shipTemplate(d, "yyfx.fr3");
    statistics_tests::shipTemplate(d, "yyfxyb.fr3");
    ui::ScriptedFileTypes messages;
    TF_Yyfx w(d.dm(), d.state);
    QString pdf;
    w.ctx.printOutput = [&pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    QStringList opened;
    w.openWindow = [&](const QString& name, const QString& caption, bool pending) {
        opened << name + u'|' + caption + u'|' + (pending ? QStringLiteral("yyfx") : QString());
    };
    w.show();

    // Today, 2024-03-10: nothing happened; the stock is now's.
    EXPECT_EQ(text(w, "cgds") + u' ' + text(w, "cgje") + u' ' + text(w, "xsmll") + u' ' + text(w, "kczl"),
              QStringLiteral("0 0元 0% 11"));
    EXPECT_EQ(w.comCk->itemText(0), u"所有仓库");

    // This month from the quick ranges, then one warehouse; F3 goes back to today.
    for (QAction* a : w.tabs[TF_Yyfx::OverviewPage]->dates()->menu()->actions())
        if (a->text().startsWith(QStringLiteral("本月")))
            a->trigger();
    EXPECT_EQ(text(w, "date1") + u' ' + text(w, "cgds") + u' ' + text(w, "cgje") + u' ' + text(w, "xsmll"),
              QStringLiteral("2024-03-01 2 150元 40%"));
    w.comCk->setCurrentIndex(w.comCk->findText(QStringLiteral("二号库")));
    EXPECT_EQ(text(w, "cgds") + u' ' + text(w, "kczl") + u' ' + text(w, "ghsds"), QStringLiteral("1 3 1"));
    w.comCk->setCurrentIndex(0);
    pdf = d.t.folder() + QStringLiteral("overview.pdf");
    child<QPushButton>(*w.tabs[TF_Yyfx::OverviewPage], "btn_Prin1")->click();
    const QString page = testing_support::pdfPages(pdf).value(0);
    for (const char16_t* t : {u"营业分析", u"2024-03-01", u"150元", u"96.5元", u"40%", u"admin"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(t))) << QString::fromUtf16(t).toStdString();
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(text(w, "date1") + u' ' + text(w, "cgds"), QStringLiteral("2024-03-10 0"));

    // Each section title opens its window for one use; transfers and losses on their pending page.
    for (const char* link : {"TF_Kcdb", "TF_Kccx", "TF_Spxsph"})
        Q_EMIT child<QLabel>(w, (QByteArray("link_") + link).constData())->linkActivated(QLatin1String(link));
    EXPECT_EQ(opened, (QStringList{"TF_Kcdb||yyfx", "TF_Kccx|库存商品变动查询|", "TF_Spxsph||"}));

    // The day page opens on this month, as a table; the chart plots the total with tax.
    w.cxPage->setCurrentIndex(TF_Yyfx::DayPage);
    EXPECT_EQ(w.tabs[TF_Yyfx::DayPage]->dates()->from(), QDate(2024, 3, 1));
    EXPECT_EQ(d.column("Q_Yyfx1", "gl_kdrq"), (QStringList{"2024-03-02", "2024-03-04", "2024-03-05", "2024-03-06"}));
    EXPECT_EQ(w.dayPages->grid->footerText(u"gl_kdrq"), u"记录数：4");
    w.dayPages->setCurrentIndex(1);
    EXPECT_EQ(bars(w.dayPages->chart), (QStringList{"2024-03-02 0", "2024-03-04 0", "2024-03-05 60", "2024-03-06 0"}));
    w.dayPages->content->setCurrentIndex(1);
    EXPECT_EQ(bars(w.dayPages->chart), (QStringList{"2024-03-02 0", "2024-03-04 0", "2024-03-05 3", "2024-03-06 0"}));
    const QString xlsx = d.t.folder() + QStringLiteral("days.xlsx");
    messages.files = {xlsx};
    messages.types = {QStringLiteral("(*.xlsx)")};
    child<QPushButton>(*w.tabs[TF_Yyfx::DayPage], "btn_Export2")->click();
    const testing_support::XlsxContent days = testing_support::readXlsx(xlsx);
    ASSERT_TRUE(days.ok) << days.error.toStdString();
    EXPECT_EQ(days.rows.value(0).value(0), u"日期");
    EXPECT_EQ(days.rows.value(3).value(0), u"2024-03-05");

    // The month page: this year's months, only those with a snapshot; a rebuild shows the new one.
    w.cxPage->setCurrentIndex(TF_Yyfx::MonthPage);
    EXPECT_EQ(w.months->fromMonth->text() + w.months->toMonth->text(), u"0112");
    EXPECT_EQ(d.column("Q_Yyfx2", "js_rq"), (QStringList{"2024-03", "2024-01"}));
    QString asked;
    w.rebuildMonths = [&](const QString& first, const QString& last) {
        asked = first + u'|' + last;
        d.exec("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) values ('2024-02', 'C1', 13, 130)");
        return true;
    };
    w.btnCxjs->click();
    EXPECT_EQ(asked, u"2024-01|2024-12");
    EXPECT_EQ(d.column("Q_Yyfx2", "js_rq"), (QStringList{"2024-03", "2024-02", "2024-01"}));
    w.monthPages->setCurrentIndex(1);
    EXPECT_EQ(bars(w.monthPages->chart), (QStringList{"2024-03 60", "2024-02 0", "2024-01 0"}));
    pdf = d.t.folder() + QStringLiteral("months.pdf");
    child<QPushButton>(*w.tabs[TF_Yyfx::MonthPage], "btn_Prin3")->click();
    const QString monthPage = testing_support::pdfPages(pdf).value(0);
    for (const char16_t* t : {u"营业分析月报表", u"2024年 01月", u"2024年 12月", u"96.50"})
        EXPECT_TRUE(monthPage.contains(QString::fromUtf16(t))) << QString::fromUtf16(t).toStdString();

    // Every opening shows today's overview; without the cost right no cost, profit or margin.
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_FALSE(w.isVisible());
    d.state.canSeeCostPrice = false;
    w.show();
    EXPECT_EQ(w.cxPage->currentIndex(), int(TF_Yyfx::OverviewPage));
    EXPECT_TRUE(w.figure(QStringLiteral("xscb"))->isHidden());
    EXPECT_FALSE(w.figure(QStringLiteral("cgje"))->isHidden());
    EXPECT_TRUE(text(w, "xsmll").isEmpty());
    EXPECT_FALSE(w.dayPages->grid->isColumnVisible(u"xslr"));
    EXPECT_FALSE(w.monthPages->grid->isColumnVisible(u"zje"));
    EXPECT_TRUE(w.monthPages->grid->isColumnVisible(u"xsje"));
    // What the grid hides the print leaves empty: the stock amount, cost, profit and margin.
    w.cxPage->setCurrentIndex(TF_Yyfx::MonthPage);
    pdf = d.t.folder() + QStringLiteral("months-without-cost.pdf");
    child<QPushButton>(*w.tabs[TF_Yyfx::MonthPage], "btn_Prin3")->click();
    const QString withoutCost = testing_support::pdfPages(pdf).value(0);
    EXPECT_TRUE(withoutCost.contains(QStringLiteral("营业分析月报表"))) << withoutCost.toStdString();
    EXPECT_FALSE(withoutCost.contains(QStringLiteral("96.50"))) << withoutCost.toStdString();
}
