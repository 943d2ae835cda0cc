// The purchase statistics driven through their widgets: the goods purchase statistics with its
// class panel, pages, chart, search dialog, export and print, and the purchases by salesman
// moving through the documents.

#include "report/engine/output.h"
#include "statistics/windows/filter_dialogs.h"
#include "statistics/windows/purchase_window.h"
#include "tests/report/pdf_text.h"
#include "tests/statistics/purchase_fixture.h"
#include "tests/support/xlsx_check.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/save_type.h"

#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::child;
using statistics_tests::Db;

// Takes one window from page to page in a fixed order. Choices carry over between the steps, so a
// step moved or left out changes what the later ones find.
TEST(PurchaseStatisticsWindow, PagesChartSearchDialogExportAndPrint)
{
    Db d;
    statistics_tests::purchases(d);
    ui::ScriptedFileTypes messages;
    TF_Spcgtj w(d.dm(), d.state);
    const QString pdf = d.t.folder() + QStringLiteral("purchases.pdf");
    // Printing goes into a PDF file, so that its text can be read back at the end.
    w.ctx.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    // Takes the place of a user at the dialog: picks the kind, confirms with F5 and hands back the
    // result. The cast to a reference throws if some other dialog is opened, which fails the test.
    w.ctx.runDialog = [](QDialog& dialog) {
        auto& f = dynamic_cast<TF_DocFilter&>(dialog);
        f.show();
        EXPECT_EQ(f.objectName(), u"TF_Spcgtj_Cx");
        EXPECT_EQ(f.comUser->itemText(0), u"所有业务员");
        f.comDj->setCurrentText(QStringLiteral("退货单"));
        QTest::keyClick(&f, Qt::Key_F5);
        return f.result();
    };
    w.show();
    // The window's own dates already cover 1 to 10 March, so merely showing it lists the same six
    // documents as the unfiltered detail query.
    EXPECT_EQ(d.column("Q_GList10", "gl_djh"), (QStringList{"CJ3", "CJ6", "CJ4", "CT1", "CJ2", "CJ1"}));
    ui::DataGrid* detail = w.tab->gridOf(purchaseStatistic(PurchasePage::Detail));
    EXPECT_EQ(detail->footerText(u"gl_djh"), u"合计数：");
    // The footer's caption stands under gl_djh and its count under gl_kdrq.
    EXPECT_EQ(detail->footerText(u"gl_kdrq"), u"6");

    // The search dialog's "退货单" holds for the one search it starts; F2 lists both again.
    child<QPushButton>(*w.tab, "btn_Search1")->click();
    EXPECT_EQ(d.column("Q_GList10", "gl_djh"), QStringList{"CT1"});
    // The kind is already forgotten while the list still shows its result; only the next search
    // brings the receipts back.
    EXPECT_TRUE(w.filterDocKind.isEmpty());
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(d.dm().query(u"Q_GList10").recordCount(), 6);

    // The class panel: 敷料 takes its sub-class 纱布 along.
    QTest::mouseClick(w.tsplb, Qt::LeftButton);
    // Ends the test if the class is not in the tree, as the following lists depend on this pick.
    ASSERT_TRUE(w.classPanel->tree()->selectKey(11));
    child<QPushButton>(*w.classPanel, "btnClassOk")->click();
    // CJ3 with goods of 器械 and CJ4 with the pseudo goods drop out.
    EXPECT_EQ(d.column("Q_GList10", "gl_djh"), (QStringList{"CJ6", "CT1", "CJ2", "CJ1"}));

    w.tab->pages()->setCurrentIndex(1);
    // The class picked on the detail page still holds here, so G4 and the pseudo goods are
    // missing; G1 counts 10 + 5 - 2 = 13.
    EXPECT_EQ(d.rows(QStringLiteral("Q_GHZ"), {QStringLiteral("g_sn"), QStringLiteral("sl")}),
              (QStringList{"G1 13", "G2 3"}));
    ui::DataGrid* perGoods = w.tab->gridOf(purchaseStatistic(PurchasePage::PerGoods));
    EXPECT_EQ(perGoods->footerText(u"g_sn"), u"品种合计：");
    EXPECT_EQ(perGoods->footerText(u"gname"), u"2");
    const QString xlsx = d.t.folder() + QStringLiteral("goods.xlsx");
    // The answers for the file name and type have to be in place before the click that asks for
    // them.
    messages.files = {xlsx};
    messages.types = {QStringLiteral("(*.xlsx)")};
    child<QPushButton>(*w.tab, "btn_Export")->click();
    const testing_support::XlsxContent content = testing_support::readXlsx(xlsx);
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    EXPECT_EQ(content.rows.value(0).value(0), u"商品编号");
    EXPECT_EQ(content.rows.value(1).value(0), u"G1");
    // Row 0 holds the captions, so row 2 is the second goods, G2, with its quantity of 3.
    EXPECT_EQ(content.rows.value(2).value(5), u"3");

    // The classes and the chart take no search dialog.
    w.tsplb->reset();
    w.tab->pages()->setCurrentIndex(3);
    EXPECT_FALSE(w.btnSearch1->isEnabled());
    auto* bars = qobject_cast<QBarSeries*>(w.chart->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    QStringList labels;
    // Each class is a bar set of its own, so the sum of a set is the amount of that class.
    for (QBarSet* set : bars->barSets())
        labels << set->label() + u' ' + QString::number(set->sum());
    EXPECT_EQ(labels, (QStringList{"所有类别 5", "敷料 159", "纱布 30", "器械 10"}));
    EXPECT_EQ(w.chart->chart()->title(), u"分类采购额(2024-03-01至2024-03-10)");
    w.rbPie->click();
    // The click puts a pie in the place of the bars, so the series is fetched anew and the earlier
    // pointer is not used again.
    auto* pie = qobject_cast<QPieSeries*>(w.chart->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    // The whole is 5 + 159 + 30 + 10 = 204, and 30 / 204 rounds to 14.71%. The slices keep the
    // order of the bars.
    EXPECT_EQ(pie->slices().value(2)->label(), u"纱布 14.71%");

    w.tab->pages()->setCurrentIndex(4);
    EXPECT_EQ(d.rows(QStringLiteral("Q_Cwbb5"), {QStringLiteral("g_sn"), QStringLiteral("ghsname"), QStringLiteral("dj")}),
              (QStringList{"G1 众和医药 11.8", "G1 华康供应 12.5", "G2 众和医药 10"}));
    EXPECT_EQ(w.tab->gridOf(purchaseStatistic(PurchasePage::PriceComparison))->footerText(u"g_sn"), u"记录数：3");

    // The detail prints the layout the window keeps.
    w.tab->pages()->setCurrentIndex(0);
    child<QPushButton>(*w.tab, "btn_Prin")->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(u"商品采购统计"));
    EXPECT_TRUE(pages[0].contains(u"采购日期：2024-03-01至2024-03-10"));
    EXPECT_TRUE(pages[0].contains(u"CJ6"));
    EXPECT_TRUE(pages[0].contains(u"记录数：6"));
    // The return is subtracted: 125 + 59 - 25 + 5 + 30 + 10 = 204.
    EXPECT_TRUE(pages[0].contains(u"金额合计：204.00")) << pages[0].toStdString();
}

// The fixture's purchases are not loaded here, so the per goods page has no rows and still prints
// its title and a count of 0.
TEST(PurchaseStatisticsWindow, AnEmptyPagePrintsItsCaptionsAndRightsHideCostsAndPrinting)
{
    Db d;
    ui::ScriptedMessages messages;
    TF_Spcgtj w(d.dm(), d.state);
    const QString pdf = d.t.folder() + QStringLiteral("empty.pdf");
    w.ctx.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    w.tab->pages()->setCurrentIndex(1);
    child<QPushButton>(*w.tab, "btn_Prin")->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(u"商品采购汇总表"));
    EXPECT_TRUE(pages[0].contains(u"共0条记录"));
    // Closed before the rights change, so that the second show has to apply them to a window that
    // already exists.
    w.reject();

    // With tax on, a hidden gl_taxje cannot be put down to tax being switched off.
    d.state.taxEnabled = true;
    d.state.canSeeCostPrice = false;
    w.show();
    ui::DataGrid* detail = w.tab->gridOf(purchaseStatistic(PurchasePage::Detail));
    EXPECT_FALSE(detail->isColumnVisible(u"gl_dj"));
    EXPECT_FALSE(detail->isColumnVisible(u"gl_zje"));
    EXPECT_FALSE(detail->isColumnVisible(u"gl_taxje"));
    // Quantities are no cost and stay visible.
    EXPECT_TRUE(detail->isColumnVisible(u"gl_sl"));
    EXPECT_FALSE(w.btnPrin->isEnabled());
}

TEST(PurchasesBySalesmanWindow, StartsOnTheHandedStaffMovesThroughDocumentsAndKeepsItsSearch)
{
    Db d;
    statistics_tests::purchases(d);
    ui::ScriptedMessages messages;
    int dialogs = 0;
    // Holds the counter by reference, so dialogs has to outlive each window that keeps this
    // answer.
    const auto answer = [&](QDialog& dialog) {
        auto& f = dynamic_cast<TF_DocFilter&>(dialog);
        f.show();
        ++dialogs;
        EXPECT_EQ(f.objectName(), u"TF_Ywycgtj_Cx");
        f.comDj->setCurrentText(QStringLiteral("退货单"));
        f.comUser->setCurrentText(QStringLiteral("张三"));
        QTest::keyClick(&f, Qt::Key_F5);
        return f.result();
    };
    statistics_tests::shipTemplate(d, "ywycgdjb.fr3");
    const QString pdf = d.t.folder() + QStringLiteral("documents.pdf");
    {
        // Lives in a block of its own and is destroyed at its end, so what the second window still
        // knows must be kept outside the window object.
        TF_Ywycgtj w(d.dm(), d.state);
        w.ctx.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
        // Handed over before show, so the very first list is already limited to 张三.
        w.handStaff(QStringLiteral("张三"));
        w.show();
        EXPECT_EQ(w.comUser->currentText(), u"张三");
        EXPECT_EQ(d.column("Q_Ywytj", "djh"), (QStringList{"CT1", "CJ1"}));
        ui::DataGrid* documents = w.tab->gridOf(purchaserDocuments());
        EXPECT_EQ(documents->footerText(u"rq"), u"记录数：");
        EXPECT_EQ(documents->footerText(u"u_name"), u"2");
        // The thousands separator is stripped so that only the figure counts: 300 + 1000.
        EXPECT_EQ(documents->footerText(u"yfje").remove(u','), u"1300.00");
        EXPECT_EQ(w.documentLabel->text(), u"CT1  张三  华康供应");
        // The first document is current after loading, and its lines are loaded along with it.
        EXPECT_EQ(d.rows(QStringLiteral("Q_Ywytj1"), {QStringLiteral("g_sn"), QStringLiteral("sl")}),
                  QStringList{"G1 2"});
        child<QPushButton>(*w.tab, "btn_Prin")->click();
        const QStringList pages = testing_support::pdfPages(pdf);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_TRUE(pages[0].contains(u"业务员采购单据表"));
        EXPECT_TRUE(pages[0].contains(u"2024-03-01至2024-03-10"));
        EXPECT_TRUE(pages[0].contains(u"采购退货"));
        // Down moves to the receipt and shows its lines.
        documents->view()->setFocus();
        QTest::keyClick(documents->view(), Qt::Key_Down);
        EXPECT_EQ(w.documentLabel->text(), u"CJ1  张三  华康供应");
        EXPECT_EQ(d.rows(QStringLiteral("Q_Ywytj1"), {QStringLiteral("g_sn"), QStringLiteral("sl")}),
                  QStringList{"G1 10"});

        w.tab->pages()->setCurrentIndex(1);
        EXPECT_EQ(d.column("Q_Ywytj2", "gl_djh"), (QStringList{"CJ1", "CT1", "CJ3"}));
        EXPECT_EQ(w.tab->gridOf(purchaserLines())->footerText(u"gl_djh"), u"记录数:3");
        w.tab->pages()->setCurrentIndex(2);
        // G1 nets to 10 - 2 = 8; the 5 bought by 李四 stay out.
        EXPECT_EQ(d.rows(QStringLiteral("Q_GHZ"), {QStringLiteral("g_sn"), QStringLiteral("u_name"), QStringLiteral("sl")}),
                  (QStringList{"G1 张三 8", "G4 张三 1"}));

        // "查找" with "退货单": only returns, on every page, until it is confirmed again.
        w.comUser->setCurrentIndex(0);
        w.ctx.runDialog = answer;
        child<QPushButton>(*w.tab, "btn_Search1")->click();
        EXPECT_EQ(w.comUser->currentText(), u"张三");
        // The totals page is still current and is searched again at once; with the receipts gone
        // only the return's -2 is left.
        EXPECT_EQ(d.rows(QStringLiteral("Q_GHZ"), {QStringLiteral("g_sn"), QStringLiteral("sl")}), QStringList{"G1 -2"});
        w.tab->pages()->setCurrentIndex(0);
        // Unlike in the goods purchase window, the kind outlasts the search that set it.
        EXPECT_EQ(d.column("Q_Ywytj", "djh"), QStringList{"CT1"});
        w.reject();
    }
    // Freed and made anew, as from the salesman window: the choice still holds.
    TF_Ywycgtj again(d.dm(), d.state);
    again.show();
    // Only the one click on btn_Search1 has asked; showing the new window does not run this dialog
    // again.
    EXPECT_EQ(dialogs, 1);
    // The purchaser is not carried over, only the kind.
    EXPECT_EQ(again.comUser->currentText(), u"所有业务员");
    EXPECT_EQ(d.column("Q_Ywytj", "djh"), QStringList{"CT1"});
}
