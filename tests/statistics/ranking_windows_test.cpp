// The rankings driven through their widgets: the sales ranking's five tabs with the goods
// picker, the class tree and the charts, and the till's ranking with its cashier, its class
// panel and its charts; exports read back, prints read from the PDF.

#include "report/engine/output.h"
#include "statistics/windows/ranking_window.h"
#include "tests/report/pdf_text.h"
#include "tests/statistics/chart_text.h"
#include "tests/statistics/rankings_fixture.h"
#include "tests/support/xlsx_check.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/save_type.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::bars;
using statistics_tests::child;
using statistics_tests::Db;
using statistics_tests::legend;
using statistics_tests::slices;

namespace {

// Prints through a tab's button into a PDF whose first page must hold every text.
void expectPrinted(Db& d, QString& pdf, QWidget& tab, const char* button, const char* file,
                   std::initializer_list<const char16_t*> texts)
{
    pdf = d.t.folder() + QLatin1String(file);
    child<QPushButton>(tab, button)->click();
    const QString page = testing_support::pdfPages(pdf).value(0);
    ASSERT_FALSE(page.isEmpty()) << file;
    for (const char16_t* text : texts)
        EXPECT_TRUE(page.contains(QString::fromUtf16(text))) << file << ' ' << QString::fromUtf16(text).toStdString();
}

}  // namespace

TEST(SalesRankingWindow, TabsPickerClassTreeChartsExportAndPrint)
{
    Db d;
    statistics_tests::rankings(d);
    ui::ScriptedFileTypes messages;
    TF_Spxsph w(d.dm(), d.state);
    QString pdf;
    w.ctx.printOutput = [&pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();

    // The goods ranked by net quantity, this month; a warehouse narrows them.
    EXPECT_EQ(d.column("Q_Xsph1", "g_sn"), (QStringList{"G1", "G3", "G2"}));
    ui::DataGrid* goods = w.cxPage1->grid;
    EXPECT_EQ(goods->footerText(u"g_sn"), u"品种合计：3");
    w.comCk->setCurrentIndex(w.comCk->findText(QStringLiteral("二号库")));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xsph1"), {QStringLiteral("g_sn"), QStringLiteral("xssl")}), QStringList{"G1 5"});
    w.comCk->setCurrentIndex(0);

    // The chart: bars of the amount first, then of the profit, and a pie of what is above zero.
    w.cxPage1->setCurrentIndex(1);
    EXPECT_EQ(bars(w.cxPage1->chart), (QStringList{"医用纱布 260", "血压计 0", "无菌纱布 -20"}));
    w.cxPage1->content->setCurrentIndex(2);
    EXPECT_EQ(bars(w.cxPage1->chart), (QStringList{"医用纱布 104", "血压计 -20", "无菌纱布 -8"}));
    w.cxPage1->content->setCurrentIndex(1);
    w.cxPage1->pie->click();
    EXPECT_EQ(slices(w.cxPage1->chart), (QStringList{"76.47%", "23.53%"}));
    EXPECT_EQ(legend(w.cxPage1->chart), (QStringList{"医用纱布", "血压计"}));
    expectPrinted(d, pdf, *w.tabs[0], "btn_Prin", "goods.pdf",
                  {u"商品销售排行统计", u"统计仓库：所有仓库", u"统计日期：2024-03-01至2024-03-10"});

    // The class tree: a class takes its sub-classes.
    w.cxPage->setCurrentIndex(TF_Spxsph::ClassTab);
    EXPECT_EQ(d.column("Q_Xsph2", "g_sn"), (QStringList{"G1", "G3", "G2"}));
    ASSERT_TRUE(w.classTree->selectKey(11));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xsph2"), {QStringLiteral("g_sn"), QStringLiteral("gc_name")}),
              (QStringList{"G1 敷料", "G2 纱布"}));
    EXPECT_EQ(w.tabs[1]->gridOf(ranking(Ranking::ClassGoods))->footerText(u"g_name"), u"2");

    // One goods: entering the tab takes the picker's goods; a typed short code picks another.
    w.cxPage->setCurrentIndex(TF_Spxsph::OneGoodsTab);
    EXPECT_EQ(w.goodsSn->text(), u"G1");
    EXPECT_EQ(w.goodsSpec->text(), u"5ml/支");
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xsph3"), {QStringLiteral("kt_name"), QStringLiteral("xssl")}),
              (QStringList{"诊所 8", "药房 5"}));
    w.tName[2]->clear();
    QTest::keyClicks(w.tName[2], QStringLiteral("wjsb"));
    EXPECT_TRUE(w.goodsPicker->isVisible());
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_FALSE(w.goodsPicker->isVisible());
    EXPECT_EQ(w.tName[2]->text(), u"无菌纱布");
    EXPECT_EQ(w.goodsSn->text(), u"G2");
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xsph3"), {QStringLiteral("kt_name"), QStringLiteral("xssl")}), QStringList{"药房 -2"});
    expectPrinted(d, pdf, *w.tabs[2], "btn_Prin3", "types.pdf", {u"按客户类型统计", u"客户类型", u"商品编号：G2"});
    w.tabs[2]->pages()->setCurrentIndex(2);
    EXPECT_EQ(d.column("Q_Xsph5", "khname"), QStringList{"同济药房"});
    // A partial name finds nothing; an empty text clears the goods.
    w.tName[2]->setText(QStringLiteral("无菌"));
    w.goodsPicker->hide();
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(d.dm().query(u"Q_Xsph5").recordCount(), 0);
    w.tName[2]->clear();
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(w.goodsName->text().isEmpty());

    // Goods and customers, their pie always; an empty page prints its captions and zero sums.
    w.cxPage->setCurrentIndex(TF_Spxsph::CustomersTab);
    EXPECT_EQ(d.column("Q_Xsph6", "gsn"), (QStringList{"G1", "G1", "G3", "00000000", "G4", "G2"}));
    w.cxPage4->setCurrentIndex(1);
    EXPECT_EQ(slices(w.cxPage4->chart), (QStringList{"59.26%", "37.04%", "3.70%"}));
    EXPECT_EQ(legend(w.cxPage4->chart), (QStringList{"医用纱布", "医用纱布", "旧款夹板"}));
    w.tName[3]->setText(QStringLiteral("没有的"));
    w.goodsPicker->hide();
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(slices(w.cxPage4->chart).isEmpty());
    expectPrinted(d, pdf, *w.tabs[3], "btn_Prin4", "pairs.pdf", {u"商品销售客户排行统计", u"0.00"});

    // The slow movers, exported and printed with their own warehouse.
    w.cxPage->setCurrentIndex(TF_Spxsph::SlowTab);
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xsph7"), {QStringLiteral("g_sn"), QStringLiteral("zzbl")}),
              (QStringList{"G2 0", "G1 23.21", "G3 66.67"}));
    const QString xlsx = d.t.folder() + QStringLiteral("slow.xlsx");
    messages.files = {xlsx};
    messages.types = {QStringLiteral("(*.xlsx)")};
    child<QPushButton>(*w.tabs[4], "btn_Export5")->click();
    const testing_support::XlsxContent content = testing_support::readXlsx(xlsx);
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    EXPECT_EQ(content.rows.value(0).value(5), u"周转比率");
    EXPECT_EQ(content.rows.value(2).value(0), u"G1");
    EXPECT_EQ(content.rows.value(2).value(5), u"23.21");
    w.comCk5->setCurrentIndex(w.comCk5->findText(QStringLiteral("一号库")));
    expectPrinted(d, pdf, *w.tabs[4], "btn_Prin5", "slow.pdf", {u"统计仓库：一号库", u"66.67"});
    w.reject();

    // Without the cost right: no profit, no printing but of the slow movers.
    d.state.canSeeCostPrice = false;
    d.state.taxEnabled = false;
    w.show();
    EXPECT_FALSE(w.cxPage1->grid->isColumnVisible(u"xslr"));
    EXPECT_FALSE(w.cxPage1->grid->isColumnVisible(u"je"));
    EXPECT_TRUE(w.cxPage1->grid->isColumnVisible(u"xsje"));
    EXPECT_FALSE(w.btnPrin[0]->isEnabled());
    EXPECT_TRUE(w.btnPrin[4]->isEnabled());
}

// The goods list under the picker is the data module's: a name typed and not picked must not
// go on filtering it once the window is closed; opened again, "..." listed only the goods
// matching the old key under an empty box.
TEST(SalesRankingWindow, TheGoodsKeyEndsWithTheWindow)
{
    Db d;
    statistics_tests::rankings(d);
    {
        TF_Spxsph w(d.dm(), d.state);
        w.show();
        QTest::keyClicks(w.tName[0], QStringLiteral("wjsb"));
        ASSERT_TRUE(w.goodsPicker->isVisible());
        ASSERT_EQ(d.column("Q_Goods6", "g_sn"), QStringList{"G2"});
        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    TF_Spxsph w(d.dm(), d.state);
    w.show();
    child<QPushButton>(*w.tabs[0], "btnGoodsSele1")->click();
    EXPECT_TRUE(w.goodsPicker->isVisible());
    EXPECT_TRUE(w.tName[0]->text().isEmpty());
    EXPECT_TRUE(d.column("Q_Goods6", "g_sn").contains(QStringLiteral("G1")));
    w.close();
}

TEST(TillRankingWindow, GoodsCashiersClassesChartsExportAndPrint)
{
    Db d;
    statistics_tests::rankings(d);
    d.t.clock().set(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    ui::ScriptedFileTypes messages;
    TF_Posxs_Ph w(d.dm(), d.state);
    QString pdf;
    w.ctx.printOutput = [&pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    EXPECT_EQ(child<QLabel>(w, "noteLabel")->text(), u"说明：查询显示的总金额不包括优惠金额");

    // The goods by code; bars of each content, a pie with values and names.
    EXPECT_EQ(d.column("Q_Posxsph1", "gname"), (QStringList{"医用纱布(赠品)", "无菌纱布", "血压计"}));
    TableChartPages* goods = w.pages[0];
    goods->setCurrentIndex(1);
    EXPECT_EQ(bars(goods->chart), (QStringList{"医用纱布(赠品) 20", "无菌纱布 10", "血压计 50"}));
    const QStringList expected[] = {{"医用纱布(赠品) 20", "无菌纱布 10", "血压计 50"},
                                    {"医用纱布(赠品) 1", "无菌纱布 1", "血压计 1"},
                                    {"医用纱布(赠品) 8", "无菌纱布 1", "血压计 15"},
                                    {"医用纱布(赠品) 40", "无菌纱布 10", "血压计 30"}};
    for (int c = 0; c < 4; ++c) {
        goods->content->setCurrentIndex(c);
        EXPECT_EQ(bars(goods->chart), expected[c]) << c;
    }
    goods->pie->click();
    EXPECT_EQ(slices(goods->chart), (QStringList{"40.00", "10.00", "30.00"}));
    EXPECT_EQ(legend(goods->chart), (QStringList{"医用纱布(赠品)", "无菌纱布", "血压计"}));

    // "最近一月" ends yesterday.
    w.tabs[0]->dates()->menu()->actions().value(5)->trigger();
    EXPECT_EQ(w.tabs[0]->dates()->from(), QDate(2024, 3, 1));
    EXPECT_EQ(w.tabs[0]->dates()->to(), QDate(2024, 4, 9));

    // Nothing found: no chart, no print, no export.
    w.tKey->setText(QStringLiteral("没有的"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(w.pages[0]->chart->chart()->series().isEmpty());
    pdf = d.t.folder() + QStringLiteral("nothing.pdf");
    child<QPushButton>(*w.tabs[0], "btn_Prin")->click();
    child<QPushButton>(*w.tabs[0], "btn_Export")->click();
    EXPECT_FALSE(QFile::exists(pdf));

    // The cashiers: all of them for the built-in role, one chosen exactly.
    w.cxPage->setCurrentIndex(1);
    EXPECT_EQ(w.pages[1]->currentIndex(), 0);
    EXPECT_EQ(w.comAdmin->itemText(0), u"所有收银员");
    EXPECT_EQ(d.column("Q_Posxsph2", "a_name"), (QStringList{"李", "李明"}));
    w.comAdmin->setCurrentIndex(w.comAdmin->findText(QStringLiteral("李")));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(d.column("Q_Posxsph2", "a_name"), QStringList{"李"});
    expectPrinted(d, pdf, *w.tabs[1], "btn_Prin2", "cashiers.pdf",
                  {u"POS收银员销售排行统计", u"查询日期：2024-04-01至2024-04-10", u"记录数：1"});

    // The classes of a subtree from the class panel, each its own row, exported.
    w.cxPage->setCurrentIndex(2);
    EXPECT_EQ(d.column("Q_Posxsph3", "gc_sn"), (QStringList{"1001", "1002", "1001001"}));
    QTest::mouseClick(w.tsplb, Qt::LeftButton);
    ASSERT_TRUE(w.classPanel->tree()->selectKey(11));
    child<QPushButton>(*w.classPanel, "btnClassOk")->click();
    EXPECT_EQ(w.tsplb->text(), u"敷料");
    EXPECT_EQ(d.column("Q_Posxsph3", "gcname"), (QStringList{"敷料", "纱布"}));
    const QString xlsx = d.t.folder() + QStringLiteral("classes.xlsx");
    messages.files = {xlsx};
    messages.types = {QStringLiteral("(*.xlsx)")};
    child<QPushButton>(*w.tabs[2], "btn_Export3")->click();
    const testing_support::XlsxContent content = testing_support::readXlsx(xlsx);
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    EXPECT_EQ(content.rows.value(0).value(1), u"类别名称");
    EXPECT_EQ(content.rows.value(2).value(1), u"纱布");
    w.reject();

    // Another role gets no "all cashiers"; without the cost right no margin and no printing.
    d.state.curRoleCode = QStringLiteral("200");
    d.state.canSeeCostPrice = false;
    w.show();
    EXPECT_NE(w.comAdmin->itemText(0), u"所有收银员");
    EXPECT_FALSE(w.pages[0]->grid->isColumnVisible(u"lrl"));
    EXPECT_TRUE(w.pages[0]->grid->isColumnVisible(u"zje"));
    EXPECT_FALSE(w.btnPrin[0]->isEnabled());
}
