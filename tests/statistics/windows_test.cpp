// The goods sales statistics driven through its widgets: open, pick a class, switch pages,
// draw the chart, filter through the dialog, export both formats, print, and the other tabs.

#include "db/workbook.h"
#include "report/engine/output.h"
#include "statistics/windows/filter_dialogs.h"
#include "statistics/windows/goods_sales_window.h"
#include "statistics/windows/salesman_window.h"
#include "statistics/windows/document_query_window.h"
#include "statistics/windows/stock_flow_window.h"
#include "statistics/windows/cost_resync_window.h"
#include "tests/report/pdf_text.h"
#include "tests/statistics/fixture.h"
#include "tests/support/xlsx_check.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/save_type.h"

#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::child;
using statistics_tests::Db;
using statistics_tests::shipTemplate;

namespace {

// Seeds the small March ledger that the goods sales tests share, and their expected figures all
// come from these five rows. G1 is sold for 40 and partly returned for 20, leaving quantity 1 and
// amount 20; G2 sells for 20, G3 for 50. The trailing fields a row leaves out take the helper's
// defaults, which the results show to be customer K1 and warehouse C1. A changed quantity, date,
// customer or warehouse here shifts row orders, footers, chart values and percentages in several
// tests at once.
void march(Db& d)
{
    d.ledger({"xs", "XS1", "2024-03-02", "G1", 2, 40, 30});
    d.ledger({"xt", "XT1", "2024-03-03", "G1", -1, -20, -15});
    // XS2 differs from the other sales in customer, warehouse and salesman, so a filter on the
    // customer or the warehouse has a row to leave out.
    d.ledger({"xs", "XS2", "2024-03-04", "G2", 1, 20, 10, "K2", "C2", "李四"});
    d.ledger({"xs", "XS3", "2024-03-05", "G3", 1, 50, 30, "K2"});
    // A purchase dated in the same month. The sales lists must leave it out, while the supplier
    // tab counts it as the 10 that S1 delivered.
    d.ledger({"cj", "CJ1", "2024-03-01", "G1", 10, 100, 0, "S1"});
}

}  // namespace

// Walks one window through its goods pages in order, each step building on the state the last one
// left. The class chosen for the detail page still narrows the per-goods page and has to be reset
// before the chart. Data is checked in the named datasets, and captions and footers in the
// widgets.
TEST(GoodsSalesWindow, OpensOnTheMonthPicksAClassSwitchesPagesAndDrawsTheChart)
{
    Db d;
    march(d);
    ui::ScriptedMessages messages;
    TF_Spxstj w(d.dm(), d.state);
    w.show();
    // Newest document first. The return XT1 is listed among the sales and counted in the footer's
    // 4; the purchase CJ1 is not.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj1"), {QStringLiteral("gl_djh")}),
              (QStringList{QStringLiteral("XS3"), QStringLiteral("XS2"), QStringLiteral("XT1"), QStringLiteral("XS1")}));
    EXPECT_EQ(w.comCk->itemText(0), u"所有仓库");
    ui::DataGrid* detail = w.goodsTab->gridOf(goodsStatistic(GoodsPage::Detail));
    EXPECT_EQ(detail->footerText(u"gl_djh"), u"合计：4");

    // The class panel: 纱布 is a sub-class of 敷料; choosing 敷料 takes both.
    QTest::mouseClick(w.tsplb1, Qt::LeftButton);
    EXPECT_TRUE(w.classPanel->isVisible());
    // Choosing the parent class has to bring in G2, which belongs to the sub-class 纱布, as well as
    // G1. G3 is in 器械 and drops out, so three of the four rows remain.
    ASSERT_TRUE(w.classPanel->tree()->selectKey(11));
    child<QPushButton>(*w.classPanel, "btnClassOk")->click();
    EXPECT_EQ(w.tsplb1->text(), u"敷料");
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj1"), {QStringLiteral("g_sn")}),
              (QStringList{QStringLiteral("G2"), QStringLiteral("G1"), QStringLiteral("G1")}));

    // The page change itself runs the query, with the class still set. G1 comes to 2 sold less 1
    // returned, which is 1, and the two goods left give the footer its 2.
    w.goodsTab->pages()->setCurrentIndex(1);
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj2"), {QStringLiteral("g_sn"), QStringLiteral("sl")}),
              (QStringList{QStringLiteral("G1 1"), QStringLiteral("G2 1")}));
    EXPECT_EQ(w.goodsTab->gridOf(goodsStatistic(GoodsPage::PerGoods))->footerText(u"g_sn"), u"品种合计：2");

    // Drops the class choice before the chart page opens; the bars expected below include 器械,
    // which lies outside 敷料.
    w.tsplb1->reset();
    w.goodsTab->pages()->setCurrentIndex(3);
    // The cast gives null for another kind of series, so the assertion proves that the chart opens
    // as bars and also guards the loop below.
    auto* bars = qobject_cast<QBarSeries*>(w.chart1->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    QStringList labels;
    for (QBarSet* set : bars->barSets())
        labels << set->label() + u' ' + QString::number(set->sum());
    // Each class has a bar of its own, and a parent does not add in its sub-class: 敷料 shows only
    // G1's 40 - 20 = 20, though choosing 敷料 in the panel takes 纱布 too.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("敷料 20"), QStringLiteral("纱布 20"), QStringLiteral("器械 50")}));
    EXPECT_TRUE(w.chart1->chart()->title().startsWith(u"分类销售额(2024-03-01至2024-03-10) 统计仓库：所有仓库"));
    w.rbPie->click();
    // The series is fetched afresh after the click, since the chart now has to hold a pie where it
    // held bars.
    auto* pie = qobject_cast<QPieSeries*>(w.chart1->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    // The third slice is 器械: 50 of 20 + 20 + 50 = 90 is 55.56 percent.
    EXPECT_EQ(pie->slices().value(2)->label(), u"器械 55.56%");

    // Exporting a chart page writes nothing.
    child<QPushButton>(*w.goodsTab, "btn_Export")->click();
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// Replaces the window's two outside steps with hooks in its context: runDialog drives the filter
// dialog from code, and printOutput sends the print to a PDF the test can read back. The filter is
// accepted once and cancelled once, and the later export and print work on what the cancelled
// round left, so the order of the steps matters.
TEST(GoodsSalesWindow, FilterDialogExportAndPrint)
{
    Db d;
    march(d);
    shipTemplate(d, "spxstjmxb.fr3");
    ui::ScriptedFileTypes messages;
    TF_Spxstj w(d.dm(), d.state);
    const QString pdf = d.t.folder() + QStringLiteral("detail.pdf");
    w.ctx.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    int dialogs = 0;
    w.ctx.runDialog = [&](QDialog& dialog) {
        // The cast to a reference throws if the window runs some other dialog through this hook,
        // so a wrong dialog cannot pass unnoticed.
        auto& f = dynamic_cast<TF_DocFilter&>(dialog);
        f.show();
        // The first call fills in the dialog and accepts it with F5; the second changes the kind
        // and leaves with Esc. The counter is what tells the two calls apart.
        if (++dialogs == 1) {
            EXPECT_EQ(f.comUser->itemText(0), u"所有员工");
            f.comDj->setCurrentText(QStringLiteral("销售单"));
            f.comCk->setCurrentText(QStringLiteral("一号库"));
            // Pick a customer, then type on: the pick stays.
            f.tParty->setText(QStringLiteral("仁和"));
            // QLineEdit emits textEdited for the user's typing but not for setText, so the signal
            // is sent by hand to make the dialog react as it would to typing.
            Q_EMIT f.tParty->textEdited(f.tParty->text());
            f.picker->grid()->dataset()->first();
            Q_EMIT f.picker->picked();
            EXPECT_EQ(f.tParty->text(), u"仁和诊所");
            QTest::keyClicks(f.tParty, QStringLiteral("x"));
            QTest::keyClick(&f, Qt::Key_F5);
        } else {
            // A value that must not survive Esc: the window is checked afterwards to still hold
            // 销售单.
            f.comDj->setCurrentText(QStringLiteral("退货单"));
            QTest::keyClick(&f, Qt::Key_Escape);
        }
        // The window learns from this result whether the dialog was accepted, so it has to be read
        // after the key press has closed the dialog.
        return f.result();
    };
    w.show();
    child<QPushButton>(*w.goodsTab, "btn_Search1")->click();
    EXPECT_EQ(w.filterDocKind, u"销售单");
    EXPECT_EQ(w.filterWarehouseName, u"一号库");
    EXPECT_EQ(w.comCk->currentText(), u"一号库");
    EXPECT_EQ(w.filterCustomerNo, u"K1");
    // Each condition removes a different row: the kind drops the return XT1, the warehouse drops
    // XS2 and the customer drops XS3.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj1"), {QStringLiteral("gl_djh")}), QStringList{QStringLiteral("XS1")});

    // Esc keeps the kind and warehouse but the picked customer is gone.
    child<QPushButton>(*w.goodsTab, "btn_Search1")->click();
    EXPECT_EQ(w.filterDocKind, u"销售单");
    EXPECT_TRUE(w.filterCustomerNo.isEmpty());
    // With the customer gone XS3 comes back, while XT1 and XS2 stay out because the kind and the
    // warehouse still apply.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj1"), {QStringLiteral("gl_djh")}),
              (QStringList{QStringLiteral("XS3"), QStringLiteral("XS1")}));

    // The first type writes .xlsx, the second .xls whatever extension was typed.
    const QString xlsx = d.t.folder() + QStringLiteral("a.xlsx");
    const QString typed = d.t.folder() + QStringLiteral("b.xlsx");
    // The two answers are used up in order, one for each click on export, so the names and the
    // types must line up by position.
    messages.files = {xlsx, typed};
    messages.types = {QStringLiteral("(*.xlsx)"), QStringLiteral("(*.xls)")};
    child<QPushButton>(*w.goodsTab, "btn_Export")->click();
    child<QPushButton>(*w.goodsTab, "btn_Export")->click();
    const testing_support::XlsxContent content = testing_support::readXlsx(xlsx);
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    // The first row of the sheet holds the column captions, and the data starts at the second with
    // the newest document.
    EXPECT_EQ(content.rows.value(0).value(0), u"单据号");
    EXPECT_EQ(content.rows.value(1).value(0), u"XS3");
    EXPECT_FALSE(QFile::exists(typed));
    const std::vector<db::Sheet> xls = db::readWorkbook(d.t.folder() + QStringLiteral("b.xls"));
    ASSERT_FALSE(xls.empty());
    EXPECT_EQ(xls[0].rows.at(1).at(0), u"XS3");

    child<QPushButton>(*w.goodsTab, "btn_Prin")->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(u"商品销售明细表"));
    EXPECT_TRUE(pages[0].contains(u"XS1"));
    EXPECT_TRUE(pages[0].contains(u"一号库"));
}

// Works on the rights alone and seeds no ledger rows. The operator state has to be set before the
// window is built, as the window's columns, buttons and warehouse list are checked right after it
// is shown.
TEST(GoodsSalesWindow, RightsHideColumnsAndPrintingAndBindingLimitsWarehouses)
{
    Db d;
    // Tax is switched on so that the missing gl_taxje column cannot be put down to tax being off;
    // it has to come from the right to see sale prices.
    d.state.taxEnabled = true;
    d.state.canSeeSalePrice = false;
    d.state.operatorWarehouseBinding = true;
    d.state.curRoleCode = QStringLiteral("100002");
    d.state.curOperatorCode = QStringLiteral("100003");
    ui::ScriptedMessages messages;
    TF_Spxstj w(d.dm(), d.state);
    w.show();
    ui::DataGrid* detail = w.goodsTab->gridOf(goodsStatistic(GoodsPage::Detail));
    EXPECT_FALSE(detail->isColumnVisible(u"gl_taxje"));
    EXPECT_FALSE(detail->isColumnVisible(u"gl_zje"));
    // The cost price stays visible: losing the sale prices does not take the cost column away.
    EXPECT_TRUE(detail->isColumnVisible(u"gl_cbj"));
    EXPECT_FALSE(w.btnPrin1->isEnabled());
    EXPECT_FALSE(w.btnPrin3->isEnabled());
    // A bound operator gets no 所有仓库 entry, so the first item is already a real warehouse. The
    // count is asserted first because the next line relies on there being an item.
    ASSERT_EQ(w.comCk->count(), 1);
    EXPECT_EQ(w.comCk->itemText(0), u"二号库");
}

// Moves from the supplier tab to the customer tab and back to the goods tab in one window,
// checking that each runs its own query when opened and that a choice made on one does not narrow
// another. Opening the analysis is replaced by a recorder, so a double click can be checked
// without a second window.
TEST(GoodsSalesWindow, SupplierAndCustomerTabs)
{
    Db d;
    march(d);
    ui::ScriptedMessages messages;
    TF_Spxstj w(d.dm(), d.state);
    QStringList analysed;
    w.openAnalysis = [&](const QString& goods, const QString& name) { analysed << goods + u' ' + name; };
    w.show();

    w.cxPage1->setCurrentIndex(1);
    EXPECT_EQ(w.tghs->text(), u"全部供货商");
    // S1 delivered 10 and sold 2 - 1 = 1, a rate of 10 percent. S2 sold 2 without a delivery in
    // the month, and its rate is 0 rather than a division by zero. Supplier 100001 is listed
    // although nothing moved.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj5"), {QStringLiteral("ghs_sn"), QStringLiteral("jhsl"), QStringLiteral("xssl"),
                                                 QStringLiteral("xswcl")}),
              (QStringList{QStringLiteral("100001 0 0 0"), QStringLiteral("S1 10 1 10"), QStringLiteral("S2 0 2 0")}));
    // Typing narrows the picker in memory; picking searches with that supplier.
    w.tghs->clear();
    QTest::keyClicks(w.tghs, QStringLiteral("zh"));
    EXPECT_TRUE(w.supplierPicker->isVisible());
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ghsxx"), {QStringLiteral("ghs_sn")}), QStringList{QStringLiteral("S2")});
    // F5 goes to the window, not the picker, and while the picker is open it takes the picker's
    // current row. That is S2, the one supplier the typed letters left.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_FALSE(w.supplierPicker->isVisible());
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj5"), {QStringLiteral("ghs_sn")}), QStringList{QStringLiteral("S2")});
    EXPECT_EQ(w.supplierName->text(), u"众和医药");
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj6"), {QStringLiteral("gl_djh")}), (QStringList{QStringLiteral("XS3"), QStringLiteral("XS2")}));
    // Row 0 is XS3, the newest line of the chosen supplier, so the recorder must receive G3 and
    // its name.
    Q_EMIT w.supplierDetailGrid->rowDoubleClicked(0);
    EXPECT_EQ(analysed, QStringList{QStringLiteral("G3 血压计")});

    w.cxPage1->setCurrentIndex(2);
    // The return is taken off: 仁和诊所 has 40 - 20 = 20 and 同济药房 has 20 + 50 = 70. The first customer
    // is current at once, so its name and lines show without a click.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj4"), {QStringLiteral("khname"), QStringLiteral("xsje")}),
              (QStringList{QStringLiteral("仁和诊所 20"), QStringLiteral("同济药房 70")}));
    EXPECT_EQ(w.customerName->text(), u"仁和诊所");
    EXPECT_EQ(d.rows(QStringLiteral("Q_Sptj7"), {QStringLiteral("gl_djh")}), (QStringList{QStringLiteral("XT1"), QStringLiteral("XS1")}));
    d.dm().query(u"Q_Sptj4").moveTo(1);
    w.rbChart->click();
    w.comShow->setCurrentIndex(1);
    auto* pie = qobject_cast<QPieSeries*>(w.chart3->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    // The first slice can be 1 only as a quantity, for the amounts seeded are tens and hundreds.
    EXPECT_DOUBLE_EQ(pie->slices()[0]->value(), 1);   // quantities, not amounts
    EXPECT_TRUE(w.chart3->chart()->legend()->isVisible());

    // The goods tab keeps its own customer: nothing picked there narrows it.
    w.cxPage1->setCurrentIndex(0);
    child<QPushButton>(*w.goodsTab, "btnSearch1")->click();
    // Four rows again: neither the supplier picked nor the customer made current on the other tabs
    // reaches this search.
    EXPECT_EQ(d.dm().query(u"Q_Sptj1").recordCount(), 4);

    w.cxPage1->setCurrentIndex(2);
    w.rbPerClass->click();
    // One row for each customer and class bought. 同济药房 bought in two classes and so appears twice.
    EXPECT_EQ(d.rows(QStringLiteral("Q_GoodsPrice"), {QStringLiteral("khname"), QStringLiteral("gcname")}),
              (QStringList{QStringLiteral("仁和诊所 敷料"), QStringLiteral("同济药房 纱布"), QStringLiteral("同济药房 器械")}));
}

// Opens the analysis of one product, given by its number, with a sale in the current month and one
// in January. The two dates tell the ranges apart: the table and the daily chart take March, and
// the monthly chart reaches back.
TEST(SingleGoodsWindow, TableAndCharts)
{
    Db d;
    d.ledger({"xs", "XS1", "2024-03-02", "G1", 5, 50, 30});
    d.ledger({"xs", "XS2", "2024-01-20", "G1", 4, 40, 24});
    d.exec("insert into jxc_lsxsd (gl_djh, ls_xsrq) values ('XS1', '2024-03-02')");
    d.exec("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) values ('XS1', 'G1', 5, 50)");
    ui::ScriptedMessages messages;
    TF_Spxstj_Fx w(d.dm(), d.state, QStringLiteral("G1"));
    w.show();
    // Only March's 5 are counted; with January's sale the figure would be 9.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Tjfx"), {QStringLiteral("ts_note"), QStringLiteral("ts_sl")}).value(0),
              QStringLiteral("销售数量 5"));
    w.pages->setCurrentIndex(1);
    auto* line = qobject_cast<QLineSeries*>(w.chart->chart()->series().value(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(w.chart->chart()->title(), u"按日分析");
    // One day with sales gives one point, and by month there are two, for January and March.
    EXPECT_EQ(line->count(), 1);
    EXPECT_EQ(line->pen().width(), 2);
    w.rbMonth->click();
    // The chart is redrawn on the switch, so the series is looked up again instead of using the
    // earlier pointer.
    line = qobject_cast<QLineSeries*>(w.chart->chart()->series().value(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->count(), 2);
    EXPECT_EQ(w.chart->chart()->title(), u"按月分析");
    w.reject();
    // Closing the window has to clear the operator's rows from the working table, so the count is
    // taken after reject.
    EXPECT_EQ(d.dm().getSqlValue(QStringLiteral("select count(*) from jxc_tempspxf where a_name='admin'")), u"0");
}

// Takes one settled sale of 40 through the sales tab and the commission tab. The same sale is
// seeded as a document, a payment record and a ledger row, because the pages checked show its
// document, its payment type and its goods.
TEST(SalesmanWindow, OpensForANamedSalesmanAndRunsBothPages)
{
    Db d;
    d.exec("insert into jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs) values ('U1', '张三', 0, 5, 0, 1)");
    // XS9 differs from XS1 in having status 0 and must not appear in the list, so its amount of 99
    // would show up a query that forgot the status.
    d.exec("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, ls_status, ls_yfje, ls_sfje, ls_yhje, ls_hkje) "
           "values ('XS1', 'K1', 'C1', '2024-03-02 10:00:00', 'U1', 1, 40, 40, 0, 0), "
           "('XS9', 'K1', 'C1', '2024-03-02', 'U1', 0, 99, 0, 0, 0)");
    d.exec("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, u_sn, k_ghskh) "
           "values ('XS1', '2024-03-02', 40, 40, 'kh', 'XS', 'U1', 'K1')");
    d.ledger({"xs", "XS1", "2024-03-02 10:00:00", "G1", 2, 40, 30});
    shipTemplate(d, "ywyxstc.fr3");
    ui::ScriptedFileTypes messages;
    statistics::TF_Ywyxstj w(d.dm(), d.state);
    // The salesman is handed over before the window is shown, so that its first search already
    // runs for him.
    w.handStaff(QStringLiteral("张三"));
    const QString pdf = d.t.folder() + QStringLiteral("commission.pdf");
    w.ctx.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    EXPECT_EQ(w.comUser->currentText(), u"张三");
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xstj"), {QStringLiteral("djh"), QStringLiteral("fktype")}),
              QStringList{QStringLiteral("XS1 销售付款")});
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xstj1"), {QStringLiteral("g_sn"), QStringLiteral("sl")}), QStringList{QStringLiteral("G1 2")});
    w.salesTab->pages()->setCurrentIndex(1);
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xstj2"), {QStringLiteral("g_sn"), QStringLiteral("u_name"), QStringLiteral("zje")}),
              QStringList{QStringLiteral("G1 张三 40")});
    w.salesTab->pages()->setCurrentIndex(2);
    // The search box belongs to this page and has to appear with the switch.
    EXPECT_TRUE(w.tkey->isVisible());
    EXPECT_EQ(d.dm().query(u"Q_Xstj4").recordCount(), 1);

    w.cxPage->setCurrentIndex(1);
    // Commission on the sales amount: 5 percent of 40 is 2. On the profit of 10 it would be 0.5.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xstj5"), {QStringLiteral("g_sn"), QStringLiteral("hz_flag"), QStringLiteral("hz_ckzje")}),
              QStringList{QStringLiteral("U1 1001 2")});
    const QString xlsx = d.t.folder() + QStringLiteral("commission.xlsx");
    messages.files = {xlsx};
    messages.types = {QStringLiteral("(*.xlsx)")};
    child<QPushButton>(*w.commissionTab, "btn_Export2")->click();
    const testing_support::XlsxContent content = testing_support::readXlsx(xlsx);
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    EXPECT_EQ(content.rows.value(1).value(1), u"张三");
    child<QPushButton>(*w.commissionTab, "btn_Prin2")->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(u"业务员按销售额提成"));
    w.rbDetail->click();
    // The detail ends with a row that has no document number and a commission of 0, and the list
    // is expected to keep it.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Ckjth1"), {QStringLiteral("gl_djh"), QStringLiteral("tcje")}),
              (QStringList{QStringLiteral("XS1 2"), QStringLiteral(" 0")}));
}

// Covers the salesman paid on profit, through the till's own window. The sale brings 90 at a cost
// of 70, a profit of 20, and 20 percent of that is 4; a share of the sales amount would give 18.
TEST(SalesmanWindow, TheTillCommissionWindowComputesItsVariant)
{
    Db d;
    d.exec("insert into jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs) values ('U2', '赵六', 1, 20, 10, 1)");
    d.exec("update jxc_goods set g_tclb=0");
    d.exec("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, u_name, ck_sn, gl_dj, gl_dzl, gl_cbj, gl_sl, "
           "gl_zje, gl_je, gl_zcb, gl_lr) values ('xs', 'XS1', '2024-03-05', 'G1', '医用纱布', '赵六', 'C1', 100, 0.9, 70, 1, "
           "90, 90, 70, 20)");
    ui::ScriptedMessages messages;
    statistics::TF_Posxs_Tc w(d.dm(), d.state);
    w.show();
    EXPECT_EQ(d.rows(QStringLiteral("Q_Xstj5"), {QStringLiteral("hz_flag"), QStringLiteral("hz_rkzje"), QStringLiteral("hz_ckzje")}),
              QStringList{QStringLiteral("2001 20 4")});
    ui::DataGrid* grid = w.tab->gridOf(statistics::tillCommissionSummary());
    // The column is computed, as the dataset check above shows, but hidden in this window's grid.
    EXPECT_FALSE(grid->isColumnVisible(u"hz_rkzje"));
    EXPECT_TRUE(grid->isColumnVisible(u"hz_ckzje"));
    const ui::DatasetModel& model = *grid->model();
    // Read through the grid's model and not the dataset, so the check covers the displayed form
    // with its four decimals.
    EXPECT_EQ(model.data(model.index(0, model.columnOf(u"hz_glkczje"))).toString(), QStringLiteral("20.0000"));
}

// Opens on a product handed over beforehand, prints the detail, then switches to the summary. The
// two refusals must come after the switch, since they are checked as answers given outside the
// detail. The buttons stay clickable there and reply with a message.
TEST(StockFlowWindow, SwitchesModesRefusesOutsideTheDetailAndPrints)
{
    Db d;
    d.exec("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, gl_je, gl_zje, gl_kc, "
           "gl_kczje) values ('cj', 'CJ1', '2024-03-02', 'G1', '医用纱布', 'C1', 10, 5, 50, 50, 5, 50), "
           "('xs', 'XS1', '2024-03-03', 'G1', '医用纱布', 'C1', 12, 2, 24, 24, 3, 30)");
    shipTemplate(d, "jxcmxb.fr3");
    ui::ScriptedMessages messages;
    statistics::TF_Jxctj w(d.dm(), d.state);
    w.handGoods(QStringLiteral("G1"));
    const QString pdf = d.t.folder() + QStringLiteral("flow.pdf");
    w.ctx.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    EXPECT_TRUE(w.chkExact->isChecked());
    EXPECT_EQ(d.rows(QStringLiteral("Q_Jxcmx"), {QStringLiteral("dnote"), QStringLiteral("rksl"), QStringLiteral("cksl")}),
              (QStringList{QStringLiteral("采购入库单 5 0"), QStringLiteral("商品销售单 0 2")}));
    child<QPushButton>(*w.tab, "btn_Prin")->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(u"进销存明细表"));
    EXPECT_TRUE(pages[0].contains(u"CJ1"));

    w.rHzb->click();
    // The two detail lines fold into one: 5 in, 2 out, 3 left.
    EXPECT_EQ(d.rows(QStringLiteral("Q_Jxchz"), {QStringLiteral("g_sn"), QStringLiteral("rksl"), QStringLiteral("cksl"),
                                                 QStringLiteral("glkc")}),
              QStringList{QStringLiteral("G1 5 2 3")});
    child<QPushButton>(*w.tab, "btn_UnChk")->click();
    EXPECT_EQ(messages.lastText(), u"取消审核操作只能在“明细表”进行。");
    child<QPushButton>(*w.tab, "btn_Jgtb")->click();
    EXPECT_EQ(messages.lastText(), u"价格同步作只能在“明细表”进行。");
}

// Seeds a sale whose cost was left behind by the average. 10 at 10 and 10 at 20 make 20 worth 300,
// an average of 15, but the sale of 4 carries cost 10. The stock value fell by 60 while the sale
// shows 40, which is the difference of 20. The test clears it from the summary, spoils the cost
// again and repairs it from the detail.
TEST(StockFlowWindow, PriceChecksRepriceTheDetailAndTheSummaryDifferences)
{
    Db d;
    d.exec("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, gl_je, gl_zje, gl_cbj, "
           "gl_zcb, gl_pjjj, gl_kc, gl_kczje) values ('qc', 'QC1', '2024-02-01', 'G1', '医用纱布', 'C1', 10, 10, 100, 100, "
           "0, 0, 10, 10, 100), ('cj', 'CJ1', '2024-03-01', 'G1', '医用纱布', 'C1', 20, 10, 200, 200, 0, 0, 15, 20, 300), "
           "('xs', 'XS1', '2024-03-02', 'G1', '医用纱布', 'C1', 30, 4, 120, 120, 10, 40, 15, 16, 240)");
    d.state.showSummaryDifference = true;
    ui::ScriptedMessages messages;
    statistics::TF_Jxctj w(d.dm(), d.state);
    QStringList dialogs;
    w.ctx.runDialog = [&](QDialog& dialog) {
        dialogs << dialog.objectName();
        dialog.show();
        // The same button opens a different dialog in each mode. The pointer cast gives null for
        // the detail's dialog, so the difference and the range are handled for the summary's
        // alone, while F5 accepts either.
        if (auto* check = dynamic_cast<statistics::TF_Jxctj_Cehd*>(&dialog)) {
            EXPECT_EQ(check->tCurrent->text(), u"当前商品：G1  医用纱布，差额：20");
            check->comRange->setCurrentIndex(1);
        }
        QTest::keyClick(&dialog, Qt::Key_F5);
        return dialog.result();
    };
    w.show();
    // The summary by cost shows the difference the stale sale cost leaves; its check clears it.
    w.rHzb->click();
    w.chkCost->click();
    child<QPushButton>(*w.tab, "btn_Jgtb")->click();
    EXPECT_EQ(messages.lastText(), u"单价同步完成！");
    EXPECT_EQ(d.rows(QStringLiteral("Q_Jxchz"), {QStringLiteral("g_sn"), QStringLiteral("ceje")}),
              QStringList{QStringLiteral("G1 0")});

    // Makes the cost wrong once more, as the first run has already put it right; otherwise the
    // detail's repair would have nothing to show.
    d.exec("update jxc_goodslist set gl_cbj=11 where gl_djh='XS1'");
    w.rMxb->click();
    child<QPushButton>(*w.tab, "btn_Jgtb")->click();
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("TF_Jxctj_Cehd"), QStringLiteral("TF_Jxctj_Tb")}));
    EXPECT_EQ(messages.lastText(), u"单价同步完成！");
    EXPECT_EQ(d.dm().getSqlValue(QStringLiteral("select gl_cbj from jxc_goodslist where gl_djh='XS1'")), u"15");
    EXPECT_FALSE(QDir(d.dm().programFolder()).entryList({QStringLiteral("*.DAT")}).isEmpty());
}

// Needs only a document and its line, with no ledger rows. The first document is current as soon
// as the window shows, so its label and lines are checked without a click. The list gives the
// customer's name although the document stores the number K1.
TEST(DocumentQueryWindow, ListsTheMonthAndShowsTheCurrentLines)
{
    Db d;
    d.exec("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_status) values ('XS1', 'K1', 'C1', '2024-03-02', 1)");
    d.exec("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, dw_name) values ('XS1', 'G1', 4, '盒')");
    ui::ScriptedMessages messages;
    statistics::TF_Djcx w(d.dm(), d.state);
    w.show();
    EXPECT_EQ(d.rows(QStringLiteral("Q_Djcx1"), {QStringLiteral("djh"), QStringLiteral("ghskh")}),
              QStringList{QStringLiteral("XS1 仁和诊所")});
    EXPECT_EQ(w.linesLabel->text(), u"单据XS1的详细内容：");
    EXPECT_EQ(d.rows(QStringLiteral("Q_Djcx2"), {QStringLiteral("g_sn"), QStringLiteral("dw_name"), QStringLiteral("sl")}),
              QStringList{QStringLiteral("G1 盒 4")});
}
