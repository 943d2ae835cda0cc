// The dealings' further pages over a few customers, suppliers and products: net sums of sales
// and returns, the monthly sales, the type and region analyses, churn by days, the product
// filter, margins, and the supplier's deliveries and product sales.

#include "finance/dealings_pages.h"
#include "finance/windows/dealings_pages_window.h"
#include "finance/windows/dealings_window.h"
#include "report/engine/output.h"
#include "tests/common/print_fixture.h"
#include "tests/finance/fixture.h"
#include "tests/report/pdf_text.h"
#include "ui/documents/party_panel.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace finance_tests;
using testing_support::insertRow;

namespace {

// Tests the dealings queries and their window pages on one small, fixed set of customers,
// suppliers, products and ledger lines. The fixture writes that set when it is constructed, and
// each test builds a fresh one, so the expected figures can be worked out from the lines in its
// constructor. Returns are stored with negative quantities and amounts, which is why net figures
// are plain sums. The query tests read chosen columns of the generated SQL, while the window tests
// go through the same data by tabs, buttons and typed names.
struct Pages : Db {
    Pages()
    {
        insertRow(dm(), "jxc_ckxx", {{"ck_sn", "200001"}, {"ck_name", "器械仓"}});
        insertRow(dm(), "jxc_khtype", {{"kt_sn", "T9"}, {"kt_name", "批发客户"}});
        customer("C1", "甲医院", "JYY", "T9", "省会地区");
        customer("C2", "乙诊所", "YZS", "T9", "");
        customer("C3", "丙药店", "BYD", "NONE", "");
        // A null region, unlike the empty one of C2: the region analysis counts the empty one
        // under a heading of its own and leaves the null one out.
        dm().execSql(QStringLiteral("update jxc_khxx set z_name=null where kh_sn='C3'"));
        insertRow(dm(), "jxc_ghsxx", {{"ghs_sn", "200010"}, {"ghs_name", "华康器械"}, {"ghs_jm", "HKQX"}});
        insertRow(dm(), "jxc_ghsxx", {{"ghs_sn", "300020"}, {"ghs_name", "十方医疗"}, {"ghs_jm", "SF10"}});
        goods("A100", "血压计", "200010", 0);
        goods("B200", "体温计", "300020", 0);
        goods("D300", "停用品", "200010", 1);
        // The four numbers are quantity, total, net amount and profit. This sale and the return
        // below it leave 7 pieces, 91 in total and a profit of 21.
        line("xs", "XS1", "2022-08-05", "A100", "C1", 10, 130, 120, 30);
        line("xt", "XT1", "2022-08-10", "A100", "C1", -3, -39, -36, -9);
        line("xs", "XS2", "2022-08-06", "B200", "C1", 0, 0, 0, 0);
        line("xs", "XS3", "2022-06-29", "B200", "C2", 1, 20, 20, 5);
        line("xt", "XT3", "2022-06-28", "B200", "C3", -1, -20, -20, 0);
        line("cj", "CJ1", "2022-08-02", "A100", "200010", 100, 500, 500, 0);
        line("ct", "CT1", "2022-08-15", "A100", "200010", -20, -100, -100, 0);
        // A product code without a row in the product table. It shows up in the delivery flow but
        // not in the summary.
        line("cj", "CJ2", "2022-08-03", "00000000", "200010", 1, 0, 0, 0);
        line("cj", "CJ3", "2022-08-04", "D300", "200010", 5, 50, 50, 0);
        // The ledger keeps the party's name beside its code.
        dm().execSql(QStringLiteral("update jxc_goodslist set ghs_name=(select kh_name from jxc_khxx where kh_sn=ghs_sn) "
                                    "where gl_flag in ('xs', 'xt')"));
    }
    void customer(const char* code, const char* name, const char* initials, const char* type, const char* region)
    {
        insertRow(dm(), "jxc_khxx", {{"kh_sn", code}, {"kh_name", name}, {"kh_jm", initials}, {"kt_sn", type},
                                     {"z_name", region}, {"kh_forbid", 0}});
    }
    void goods(const char* code, const char* name, const char* supplier, int disabled)
    {
        insertRow(dm(), "jxc_goods", {{"g_sn", code}, {"g_name", name}, {"g_jm", "JM"}, {"ghs_sn", supplier},
                                      {"g_jy", disabled}, {"g_kc", 0}});
    }
    // Writes one ledger line. The party goes into the same column whether it is a customer or a
    // supplier, and the product code doubles as its name.
    void line(const char* flag, const char* number, const char* date, const char* product, const char* party, double qty,
              double total, double net, double profit)
    {
        insertRow(dm(), "jxc_goodslist", {{"gl_flag", flag}, {"gl_djh", number}, {"gl_kdrq", date}, {"g_sn", product},
                                          {"g_name", product}, {"ghs_sn", party}, {"ck_sn", "200001"}, {"gl_sl", qty},
                                          {"gl_zje", total}, {"gl_je", net}, {"gl_lr", profit}});
    }
    // Wraps a query in an outer select, so a test names the columns it wants and does not depend
    // on their position. The outer select adds no order, so expected lists follow the order of the
    // inner query.
    QStringList list(const common::documents::Query& q, const char* columns)
    {
        return rows(QStringLiteral("select ") + QLatin1String(columns) + QStringLiteral(" from (") + q.first
                        + QStringLiteral(") z"),
                    q.second);
    }
    finance::PageSearch august(const char* party = nullptr) const
    {
        finance::PageSearch s;
        s.from = QDate(2022, 8, 1);
        s.to = QDate(2022, 8, 31);
        // Without an argument the party keeps its default, because a null pointer means that no
        // party was given.
        if (party)
            s.party = QString::fromLatin1(party);
        return s;
    }
};

// For results whose order is not part of what a test promises.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

}  // namespace

TEST(DealingsPages, CustomerConsumptionNetOfReturnsAndTheProductFilter)
{
    Pages d;
    finance::PageSearch s = d.august("C1");
    // A100: 10 - 3 = 7 pieces and 130 - 39 = 91. B200 was sold with zero quantity and still gets a
    // row.
    EXPECT_EQ(d.list(finance::consumptionSummaryQuery(d.state, s), "g_sn, sl, zje"),
              (QStringList{"A100 7 91", "B200 0 0"}));
    EXPECT_EQ(d.list(finance::consumptionMonthsQuery(d.state, s), "yf, xssl"), QStringList{"2022-08 10"})
        << "returns are left out of the months";
    // The margin is profit over the net amount: 30 / 120 is 25 percent, and the return gives the
    // same from -9 / -36.
    EXPECT_EQ(d.list(finance::consumptionFlowQuery(d.state, s), "gl_djh, lr, lrl"),
              (QStringList{"XS1 30 25", "XS2 0 0", "XT1 -9 25"}))
        << "a zero tax-exclusive amount has margin 0";
    // Stays set for the rest of the test, so the filtered flow below is newest first too. The
    // product lines at the end still come oldest first.
    s.descending = true;
    EXPECT_EQ(d.list(finance::consumptionFlowQuery(d.state, s), "gl_djh").front(), u"XT1");

    // The product text narrows the summary, the lines and the flow.
    s.product = QStringLiteral("A1");
    EXPECT_EQ(d.list(finance::consumptionSummaryQuery(d.state, s), "g_sn"), QStringList{"A100"});
    EXPECT_EQ(d.list(finance::consumptionFlowQuery(d.state, s), "gl_djh"), (QStringList{"XT1", "XS1"}));
    // The filter and the product asked for exclude each other, so nothing is left.
    EXPECT_EQ(d.list(finance::consumptionLinesQuery(d.state, s, QStringLiteral("B200")), "gl_djh"), QStringList{});
    s.product.clear();
    s.partyText = QStringLiteral("JYY");
    EXPECT_EQ(d.list(finance::consumptionLinesQuery(d.state, s, QStringLiteral("A100")), "gl_djh, kh_name"),
              (QStringList{"XS1 甲医院", "XT1 甲医院"}))
        << "the lines match the name box against number, name and initials";
}

TEST(DealingsPages, TypeRegionAndChurn)
{
    Pages d;
    const QDate from(2022, 1, 1);
    const QDate to(2022, 12, 31);
    using G = finance::CustomerGroup;
    // 7 from C1 and 1 from C2. The type code of C3 has no row in the type table.
    EXPECT_EQ(d.list(finance::groupAnalysisQuery(d.state, G::Type, from, to, {}), "fl, xssl"), QStringList{"批发客户 8"})
        << "a customer without a type row is left out";
    EXPECT_EQ(sorted(d.list(finance::groupAnalysisQuery(d.state, G::Region, from, to, {}), "fl, xssl")),
              sorted({"无地区 1", "省会地区 7"}))
        << "an empty region is 无地区, a missing one is not counted";
    // A part of the region name is enough to find it.
    EXPECT_EQ(d.list(finance::groupAnalysisQuery(d.state, G::Region, from, to, QStringLiteral("省会")), "fl"),
              QStringList{"省会地区"});
    EXPECT_EQ(d.list(finance::groupCustomersQuery(d.state, G::Region, from, to, QStringLiteral("无地区")), "kh_name, xssl"),
              QStringList{"乙诊所 1"});
    EXPECT_EQ(sorted(d.list(finance::groupCustomersQuery(d.state, G::Type, from, to, QStringLiteral("批发客户")),
                            "kh_name, xslr")),
              sorted({"甲医院 21", "乙诊所 5"}));

    // Taken from the test database's clock, so the day counts below do not depend on the real
    // date.
    const QDate today = d.dm().clock().today();   // 2022-08-28
    struct Case {
        int days;
        QStringList churned;
    } cases[] = {
        {60, {"C3 -1"}},                     // C2 dealt exactly 60 days ago; C3's only dealing is a return
        {17, {"C1 7", "C2 1", "C3 -1"}},
        {0, {"C1 7", "C2 1", "C3 -1"}},     // no dealing today
        {18, {"C2 1", "C3 -1"}},
    };
    for (const Case& c : cases) {
        // The result is stored under the operator's name and read back by the next call. Each run
        // has to replace the one before: the case of 18 days would fail if C1 were left over from
        // the case of 0.
        finance::findChurnedCustomers(d.dm(), d.state.curOperatorName, c.days, today);
        EXPECT_EQ(d.list(finance::churnedCustomersQuery(d.state, d.state.curOperatorName), "kh_sn, xssl"), c.churned)
            << c.days;
    }
    // The expected order is the reverse of the one in which the fixture wrote these lines; it is
    // not by date.
    EXPECT_EQ(d.list(finance::customerHistoryQuery(d.state, QStringLiteral("C1")), "gl_djh"),
              (QStringList{"XS2", "XT1", "XS1"}));
}

TEST(DealingsPages, SupplierDeliveriesAndProductSales)
{
    Pages d;
    const finance::PageSearch s = d.august("200010");
    // 100 delivered less 20 returned. The date shown is the latest one, here that of the return.
    EXPECT_EQ(d.list(finance::supplySummaryQuery(d.state, s), "g_sn, sl, rq"), QStringList{"A100 80 2022-08-15"})
        << "pseudo and disabled products are left out";
    EXPECT_EQ(d.list(finance::supplyFlowQuery(d.state, s), "gl_djh"), (QStringList{"CJ1", "CJ2", "CJ3", "CT1"}));

    finance::PageSearch sales;
    sales.from = QDate(2022, 1, 1);
    sales.to = QDate(2022, 12, 31);
    sales.partyText = QStringLiteral("10");
    // The text 10 is part of the supplier code 200010 and of the initials SF10, so both products
    // appear. The sales and returns of B200 cancel out to a net amount of 0, so its margin is 0
    // despite a profit of 5.
    EXPECT_EQ(sorted(d.list(finance::supplierSalesSummaryQuery(d.state, sales), "g_sn, xssl, lrl")),
              sorted({"A100 7 25", "B200 0 0"}))
        << "the summary matches the supplier's code too";
    // All three lines are of B200, whose supplier has 10 in its initials. A100 is missing because
    // its supplier has it only in the code.
    EXPECT_EQ(d.list(finance::supplierSalesFlowQuery(d.state, sales), "gl_djh"), (QStringList{"XS2", "XS3", "XT3"}))
        << "the flow matches name and initials only";
}

TEST(DealingsPagesWindow, ConsumptionAdvancedQueryAnalysesAndSupplierPages)
{
    Pages d;
    QDir().mkpath(d.t.folder() + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/khdzmxb.fr3"), d.t.folder() + QStringLiteral("report/khdzmxb.fr3")));
    ui::ScriptedMessages messages;
    finance::DealingsWindow w(d.dm(), d.state, finance::customerDealings());
    const QString pdf = d.t.folder() + QStringLiteral("flow.pdf");
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    w.pages->setCurrentIndex(1);
    finance::DealingsFiguresPage* p = w.figures;
    EXPECT_EQ(p->summary().recordCount(), 0) << "the default customer bought nothing";
    p->partyEdit->setText(QStringLiteral("甲医院"));   // typed, never picked: that name exactly
    p->search();
    ASSERT_EQ(p->summary().recordCount(), 2);
    // The sale and the return of A100.
    EXPECT_EQ(p->lines().recordCount(), 2) << "the first product's lines";
    p->rbFlow->click();
    EXPECT_EQ(p->flow().recordCount(), 3);
    p->print();
    const QString text = testing_support::pdfPages(pdf).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("XT1"))) << text.toStdString();
    // The advanced query asks for its product text in a dialog; the runner fills the first edit
    // and accepts.
    w.runDialog = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("A1"));
        return int(QDialog::Accepted);
    };
    p->advancedQuery();
    // Only the two lines of A100 are left of the three.
    EXPECT_EQ(p->flow().recordCount(), 2);
    p->rbSummary->click();
    EXPECT_EQ(p->summary().recordCount(), 1) << "the product filter stays when the view changes";
    p->rbChart->click();
    EXPECT_EQ(p->months().recordCount(), 1);

    w.pages->setCurrentIndex(2);
    EXPECT_EQ(w.analysis->groups(finance::CustomerGroup::Type).recordCount(), 1);
    // C1 alone: the sale to C2 was in June, outside the range the page starts with.
    EXPECT_EQ(w.analysis->customers().recordCount(), 1);
    w.analysis->tabs->setCurrentIndex(2);
    EXPECT_EQ(w.analysis->days->value(), 60);
    // With the default of 60 days only C3 is listed, and the history beside it holds that
    // customer's one return.
    ASSERT_EQ(w.analysis->churned().recordCount(), 1);
    EXPECT_EQ(w.analysis->history().recordCount(), 1);
    w.reject();

    finance::DealingsWindow s(d.dm(), d.state, finance::supplierDealings());
    s.show();
    s.pages->setCurrentIndex(1);
    s.figures->partyEdit->setText(QStringLiteral("华康器械"));
    s.figures->search();
    EXPECT_EQ(s.figures->summary().recordCount(), 1);
    s.pages->setCurrentIndex(2);
    s.productSales->partyEdit->setText(QStringLiteral("10"));
    s.productSales->search();
    EXPECT_EQ(s.productSales->summary().recordCount(), 2);
    s.productSales->partyEdit->clear();
    s.productSales->search();
    // An empty supplier box is answered with a message asking for a supplier.
    EXPECT_EQ(messages.lastText(), u"请选择供货商！");
}

// The further pages' columns follow the price rights, the retail price and the tax setting
// (its right: the sale price for customers, the cost price for suppliers).
TEST(DealingsPagesWindow, ColumnsFollowTheRightsAndSettings)
{
    Pages d;
    ui::ScriptedMessages messages;
    struct Case {
        bool cost, sale, tax, retail;
        const char* customerFlow;   // gl_cbj lr gl_dj gl_lsj gl_tax, then the type table's xsje xslr taxje
        // Each digit is one column in the order named, 1 for visible. Profit needs both price
        // rights, and the customers' retail price needs the sale right as well as its setting. In
        // the third case, without the sale right, the product sales still show the tax column
        // because that follows the cost right.
        const char* supplyFlow;     // gl_dj gl_tax, then the product sales' gl_dj gl_lr gl_tax
    } cases[] = {
        {true, true, true, true, "11111 111", "11 111"},
        {false, true, true, false, "00101 101", "00 100"},
        {true, false, true, true, "10000 000", "11 001"},
        {true, true, false, true, "11110 110", "10 110"},
    };
    // Turns the visibility of the named columns into a string of digits, so a failure shows at
    // once which column differs.
    const auto shown = [](ui::DataGrid& grid, std::initializer_list<const char16_t*> fields) {
        QString s;
        for (const char16_t* f : fields)
            s += grid.isColumnVisible(f) ? u'1' : u'0';
        return s;
    };
    for (const Case& c : cases) {
        // The rights and settings are in place before the windows are created, and each case
        // creates new ones.
        d.state.canSeeCostPrice = c.cost;
        d.state.canSeeSalePrice = c.sale;
        d.state.taxEnabled = c.tax;
        d.state.retailPriceEnabled = c.retail;
        finance::DealingsWindow w(d.dm(), d.state, finance::customerDealings());
        w.show();
        const QString customer = shown(*w.figures->flowGrid, {u"gl_cbj", u"lr", u"gl_dj", u"gl_lsj", u"gl_tax"}) + u' '
                                 + shown(*w.analysis->type.page->grid(), {u"xsje", u"xslr", u"taxje"});
        EXPECT_EQ(customer, QString::fromLatin1(c.customerFlow)) << c.cost << c.sale << c.tax << c.retail;
        w.reject();
        finance::DealingsWindow s(d.dm(), d.state, finance::supplierDealings());
        s.show();
        const QString supplier = shown(*s.figures->flowGrid, {u"gl_dj", u"gl_tax"}) + u' '
                                 + shown(*s.productSales->flowGrid, {u"gl_dj", u"gl_lr", u"gl_tax"});
        EXPECT_EQ(supplier, QString::fromLatin1(c.supplyFlow)) << c.cost << c.sale << c.tax << c.retail;
        s.reject();
    }
}

// The consumption page's date menu has the two longer ranges; "查询全部客户" on the picker
// queries every customer on the page shown.
TEST(DealingsPagesWindow, LongerDateMenuAndAllCustomers)
{
    Pages d;
    ui::ScriptedMessages messages;
    finance::DealingsWindow w(d.dm(), d.state, finance::customerDealings());
    w.show();
    w.pages->setCurrentIndex(1);
    finance::DealingsFiguresPage* p = w.figures;
    const QList<QAction*> items = p->page->dateRange()->menu()->actions();
    QStringList texts;
    for (const QAction* a : items)
        texts << a->text();
    // The six-month range must be the last item but one, which leaves the twelve-month range as
    // the last, triggered next.
    ASSERT_EQ(texts.indexOf(u"最近6个月(&6)"), texts.size() - 2) << texts.join(u' ').toStdString();
    items.back()->trigger();
    // Twelve months back from 2022-08-28, moved to the first of the month.
    EXPECT_EQ(p->page->dateRange()->from(), QDate(2021, 8, 1));
    // Opens the party picker, which holds the check box for all customers.
    p->pickButton->click();
    ASSERT_NE(w.chkAllCustomers, nullptr);
    w.chkAllCustomers->click();
    EXPECT_EQ(p->partyEdit->text(), u"全部客户");
    // Ticking the box is a complete choice: it closes the picker and runs the query without a
    // further click.
    EXPECT_FALSE(w.partyPanel->isVisible());
    EXPECT_EQ(p->summary().recordCount(), 2) << "both products of every customer in the twelve months";
    p->pickButton->click();
    // Opening the picker again clears the tick, so the next click sets it instead of taking it
    // away.
    EXPECT_FALSE(w.chkAllCustomers->isChecked());

    // The same check box now serves the first page and fills that page's own name box.
    w.pages->setCurrentIndex(0);
    w.chkAllCustomers->click();
    EXPECT_EQ(w.partyEdit->text(), u"全部客户");
    w.reject();
}
