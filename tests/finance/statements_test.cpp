// The financial statements over one fixture: a sale with a time of day on the period's last
// day, a customer return, receivable and payable vouchers, expenses and incomes of two types,
// an asset increase and decrease, two accounts and rows before, in and after March 2024.

#include "finance/statements.h"
#include "finance/windows/statements_window.h"
#include "report/engine/output.h"
#include "tests/common/print_fixture.h"
#include "tests/finance/fixture.h"
#include "tests/report/pdf_text.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/statistics/statistics_view.h"

#include <QBarSeries>
#include <QBarSet>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace finance_tests;
using testing_support::insertRow;

namespace {

// The period bounds are whole days and both belong to the period. Rows dated on 2024-03-01 and on
// 2024-03-31 count in the March figures below.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

// Every expected number in the statement tests is a sum over these rows, so a changed or added row
// moves several expectations at once. Each test builds its own Books and may change rows without
// touching the others.
struct Books : Db {
    Books()
    {
        // The cash journal is emptied first so that the balance sheet sees just the accounts
        // entered through cash() below.
        dm().execSql(QStringLiteral("delete from jxc_xjyh"));
        insertRow(dm(), "jxc_ckxx", {{"ck_sn", "200001"}, {"ck_name", "器械仓"}});
        insertRow(dm(), "jxc_khxx", {{"kh_sn", "K2"}, {"kh_name", "预付客户"}, {"kh_forbid", 0}});
        insertRow(dm(), "jxc_khxx", {{"kh_sn", "K3"}, {"kh_name", "停用客户"}, {"kh_forbid", 1}});
        // The customer's due less paid, in date order, is 40, 999, -30, -60, 150 and 5. That makes
        // 1099 up to the end of March and 1104 with the April row.
        ledger("kh", kParty, "YS24020110001", "2024-02-01", "YS", 40, 0);
        ledger("kh", kParty, "WX24030310001", "2024-03-03", "XS", 999, 0);
        ledger("kh", kParty, "XT24031010001", "2024-03-10", "XT", -30, 0);
        ledger("kh", kParty, "SK24032010001", "2024-03-20", "SK", 0, 60);
        // The time of 15:00 is deliberate: compared with a bare 2024-03-31, which means midnight,
        // this sale would fall out of the period and out of the balance sheet of that day.
        ledger("kh", kParty, "XS24033110001", "2024-03-31 15:00:00", "XS", 200, 50);
        ledger("kh", kParty, "YS24040110001", "2024-04-01", "YS", 5, 0);
        ledger("kh", QStringLiteral("K2"), "SK24030110001", "2024-03-01", "SK", 0, 100);
        ledger("ghs", kParty, "YF24031510001", "2024-03-15", "YF", 100, 30);
        goods("xs", "XS24033110001", "2024-03-31 15:00:00", 200, 120, 80, "200001");
        goods("xt", "XT24031010001", "2024-03-10", -30, -18, -12, "200001");
        // Warehouse GONE has no row in jxc_ckxx. The cost of 10 still enters the cumulative cost
        // of the operating statement, while the profit of 5 is missing from the monthly profit
        // chart.
        goods("xs", "XS24011510001", "2024-01-15", 15, 10, 5, "GONE");
        // Expenses are stored negative and incomes positive. The statement, the pie and the
        // monthly chart show expenses with the sign turned, the detail rows show them as stored.
        money("费用", "房租", "2024-03-02", -100);
        money("费用", "水电", "2024-02-10", -20);
        money("收入", "利息", "2024-03-12", 8);
        money("收入", "租金", "2024-05-01", 50);
        insertRow(dm(), "jxc_lsxsd", {{"gl_djh", "XS24033110001"}, {"ls_yfje", 200}, {"ls_status", 1}});
        insertRow(dm(), "jxc_lsxsd", {{"gl_djh", "XS24033110002"}, {"ls_yfje", 100}, {"ls_status", 0}});
        insertRow(dm(), "jxc_xsthd", {{"gl_djh", "XT24031010001"}, {"th_yfje", -30}, {"th_status", 1}});
        insertRow(dm(), "jxc_kcsp", {{"g_sn", "P001"}, {"ck_sn", "200001"}, {"kc_sl", 10}, {"kc_cbj", 5}});
        // Fixed assets are a list of dated changes: A1 is worth 1000 - 200 = 800 at the end of
        // March, and A2 only joins in April.
        insertRow(dm(), "jxc_gdzc", {{"zc_bh", "A1"}, {"zc_rq", "2024-01-05"}, {"zc_je", 1000}});
        insertRow(dm(), "jxc_gdzc", {{"zc_bh", "A1"}, {"zc_rq", "2024-03-20"}, {"zc_je", -200}});
        insertRow(dm(), "jxc_gdzc", {{"zc_bh", "A2"}, {"zc_rq", "2024-04-10"}, {"zc_je", 500}});
        // The rows for each account probe one rule: a later approved row replaces 300 by 350, the
        // April row lies after the day, the unapproved 5000 is passed over, and the last account
        // has nothing yet by the end of March.
        cash("现金", "2024-03-01", "1", 300);
        cash("现金", "2024-03-31", "1", 350);
        cash("现金", "2024-04-02", "1", 999);
        cash("工商银行", "2024-02-01", "1", 1200);
        cash("工商银行", "2024-03-05", "0", 5000);
        cash("农业银行", "2024-04-05", "1", 70);
    }
    // The running total goes in as 0 and is left to the recalculation, as is the party's balance.
    // A customer and a supplier may share one party number, so kind decides which of the two the
    // row belongs to.
    void ledger(const char* kind, const QString& party, const char* number, const char* date, const char* type, double due,
                double paid)
    {
        dm().execSql(QStringLiteral(R"(
            insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, k_type, k_djlx, k_djtxt, k_ghskh, u_sn)
            values (?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?))"),
                     {QString::fromLatin1(number), QString::fromLatin1(date), due, paid, QString::fromLatin1(kind),
                      QString::fromLatin1(type), QString::fromLatin1(type), party, kStaff});
        // The start date lies before all fixture rows, so each call works through the party's
        // whole ledger and a row may be added with any later date.
        posting::recalcPartyBalances(dm(), party, QString::fromLatin1(kind), QStringLiteral("2000-01-01"));
    }
    // Total, cost and profit are stored as given and nothing here checks them, so the caller must
    // keep profit = total - cost, as in 200 - 120 = 80. A return passes all three negative.
    void goods(const char* flag, const char* number, const char* date, double total, double cost, double profit,
               const char* warehouse)
    {
        insertRow(dm(), "jxc_goodslist", {{"gl_flag", flag}, {"gl_djh", number}, {"gl_kdrq", date}, {"g_name", "血压计"},
                                          {"gl_zje", total}, {"gl_zcb", cost}, {"gl_lr", profit}, {"ck_sn", warehouse}});
    }
    // All these rows carry the number FY1, which is why the detail checks can tell them apart by
    // amount only.
    void money(const char* kind, const char* type, const char* date, double amount)
    {
        insertRow(dm(), "jxc_yyfy", {{"fy_sc", kind}, {"fy_lx", type}, {"fy_rq", date}, {"fy_je", amount},
                                     {"u_sn", kStaff}, {"gl_djh", "FY1"}});
    }
    // The balance is written straight into the journal row and no recalculation follows, so it
    // need not agree with the account's other rows.
    void cash(const char* account, const char* date, const char* approved, double balance)
    {
        insertRow(dm(), "jxc_xjyh", {{"xj_kmmc", account}, {"xj_rq", date}, {"xj_chk", approved}, {"xj_ljje", balance}});
    }
};

// Flattens each line to code|text|period|amount, or without the period part for the balance sheet
// and the pies, so that one list comparison covers order, indentation and figures together.
QStringList texts(const finance::StatementLines& lines, bool withPeriod)
{
    QStringList out;
    for (const finance::StatementLine& l : lines)
        out << l.code + u'|' + l.text + u'|' + (withPeriod ? QString::number(l.period) + u'|' : QString())
                   + QString::number(l.amount);
    return out;
}

}  // namespace

TEST(Statements, OperatingStatementPeriodAndCumulative)
{
    // In each expected line the period figure comes first and the cumulative one second.
    // Cumulative has no end date: the income of 50 from May makes 8 + 50 = 58. Cost is 120 - 18 =
    // 102 for March and 112 with January's 10. Group 200 adds 102 + 100 + 70 = 272, and the profit
    // is 178 - 272 = -94.
    Books d;
    const QStringList expected{
        "100|[收入类]|178|273",     "101|  销售收入|170|215", "102|  其他收入|8|58",    "102101|    利息|8|8",
        "102102|    租金|0|50",     "200|[支出类]|272|302",   "201|  销售成本|102|112", "202|  其他费用|100|120",
        "202101|    房租|100|100",  "202102|    水电|0|20",   "204|  应付款项|70|70",   "300|[总利润]|-94|-29",
    };
    EXPECT_EQ(texts(finance::operatingStatement(d.dm(), kFrom, kTo), true), expected);

    // The lines behind a line: the sale on the last day with its time counts, "WX" rows do not.
    const auto detail = [&](const char* code, const char* text) {
        // The query is optional: a line without rows behind it, such as a group heading, gives no
        // query and is reported as "none". The text is passed with its leading spaces, just as the
        // statement carries it.
        const auto q = finance::statementDetailQuery(QString::fromLatin1(code), QString::fromUtf8(text), kFrom, kTo);
        return q ? d.rows(QStringLiteral("select gl_djh, je from (") + q->first + QStringLiteral(") z"), q->second)
                 : QStringList{QStringLiteral("none")};
    };
    EXPECT_EQ(detail("101", "  销售收入"), (QStringList{"XS24033110001 200", "XT24031010001 -30"}));
    EXPECT_EQ(detail("201", "  销售成本"), (QStringList{"XT24031010001 -18", "XS24033110001 120"}));
    EXPECT_EQ(detail("202", "  其他费用"), QStringList{"FY1 -100"}) << "expenses as stored";
    EXPECT_EQ(detail("102101", "    利息"), QStringList{"FY1 8"});
    EXPECT_EQ(detail("204", "  应付款项"), QStringList{"YF24031510001 70"});
    EXPECT_EQ(detail("100", "[收入类]"), QStringList{"none"});
}

TEST(Statements, BalanceSheetAtTheEndOfTheDay)
{
    // Receivables are 1099 for customer 100001 less the 100 prepaid by K2, so 999. Stock is 10
    // pieces at 5. The assets then add up as 50 + 800 + 350 + 1200 + 999 = 3399.
    Books d;
    const QStringList expected{
        "100|[资产合计]|3399", "101|  库存商品总值|50", "102|  固定资产总值|800", "103|  现金|350",
        "104|  全部银行合计|1200", "1041|    工商银行|1200", "109|  应收款合计|999", "200|[负债合计]|70",
        "201|  应付款合计|70",
    };
    EXPECT_EQ(texts(finance::balanceSheet(d.dm(), kTo), false), expected)
        << "the prepayment of K2 lowers the receivables; an account without approved rows has no line";
    // Before the first cash row the cash line is still there with 0, unlike a bank account, which
    // gets a line only once it has an approved row.
    const QStringList early = texts(finance::balanceSheet(d.dm(), QDate(2024, 1, 1)), false);
    EXPECT_EQ(early.at(3), u"103|  现金|0");
    EXPECT_EQ(early.at(1), u"101|  库存商品总值|50") << "the present stock whatever the day";

    // Written as the operator's lines and read back in code order; another operator's stay.
    insertRow(d.dm(), "jxc_tempspxf", {{"g_sn", "999"}, {"a_name", "other"}});
    // Writing twice must leave one set of nine lines: the second call replaces the operator's
    // earlier lines instead of adding to them.
    finance::writeStatementLines(d.dm(), d.state.curOperatorName, finance::balanceSheet(d.dm(), kTo));
    finance::writeStatementLines(d.dm(), d.state.curOperatorName, finance::balanceSheet(d.dm(), kTo));
    const auto q = finance::statementLinesQuery(d.state.curOperatorName);
    const QStringList stored = d.rows(q.first, q.second);
    ASSERT_EQ(stored.size(), expected.size());
    // Codes sort as text, which puts 1041 between 104 and 109 and so at index 5. The name keeps
    // its four leading spaces, and the period column of a balance sheet line holds 0.
    EXPECT_EQ(stored.at(5), u"1041     工商银行 0 1200");
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_tempspxf where a_name='other'")), u"1");
}

TEST(Statements, PiesMonthlyChartsAndPartyTable)
{
    Books d;
    // Pies take no period. The sales slice is 200 + 100 - 30 = 270 from the headers, and the rent
    // from May is in as well.
    EXPECT_EQ(texts(finance::incomePie(d.dm()), false), (QStringList{"101|销售收入|270", "1021|利息|8", "1022|租金|50"}))
        << "every sale and return header, approved or not";
    EXPECT_EQ(texts(finance::expensePie(d.dm()), false), (QStringList{"201|销售成本|112", "2021|房租|100", "2022|水电|20"}));

    // One-digit months are padded, because the chart queries compare months as text and "2024-3"
    // would sort after "2024-12".
    EXPECT_EQ(finance::monthText(2024, QStringLiteral("3")), u"2024-03");
    EXPECT_EQ(finance::monthText(2024, QStringLiteral("12")), u"2024-12");
    const auto monthly = [&](finance::MonthlyChart chart, const char* first, const char* last) {
        const auto q = finance::monthlyChartQuery(chart, QString::fromLatin1(first), QString::fromLatin1(last));
        return d.rows(q.first, q.second);
    };
    // March profit is 80 - 12 = 68, the sale less the profit taken back by the return.
    EXPECT_EQ(monthly(finance::MonthlyChart::Profit, "2024-01", "2024-12"), QStringList{"2024-03 68"})
        << "a row of a warehouse that is gone does not count";
    EXPECT_EQ(monthly(finance::MonthlyChart::Expense, "2024-01", "2024-12"), (QStringList{"2024-02 20", "2024-03 100"}));
    EXPECT_TRUE(monthly(finance::MonthlyChart::Expense, "2024-12", "2024-01").isEmpty());

    // K3 gets a balance so that its forbidden flag is the only reason left to drop it; with 0 it
    // would be missing anyway.
    d.dm().execSql(QStringLiteral("update jxc_khxx set kh_lwje=50 where kh_sn='K3'"));
    const auto parties = [&](const char* key) {
        const auto q = finance::partyBalancesQuery(QString::fromUtf8(key));
        return d.rows(QStringLiteral("select dwlx, dwsn, ysje, yfje from (") + q.first + QStringLiteral(") z"), q.second);
    };
    EXPECT_EQ(parties(""), (QStringList{"供货商 100001 0 70", "客户 100001 1104 0", "客户 K2 -100 0"}))
        << "zero balances and forbidden parties are left out";
    EXPECT_EQ(parties("预付"), QStringList{"客户 K2 -100 0"});

    // The open amount is due less paid, 200 - 50 = 150 for the sale, and the newest row comes
    // first. February, April and K2 rows stay out.
    const auto ledger = [&](finance::PartyDocuments which) {
        const auto q = finance::partyLedgerQuery(QStringLiteral("客户"), kParty, kFrom, kTo, which);
        return d.rows(QStringLiteral("select djh, wfje from (") + q.first + QStringLiteral(") z"), q.second);
    };
    EXPECT_EQ(ledger(finance::PartyDocuments::All),
              (QStringList{"XS24033110001 150", "SK24032010001 -60", "XT24031010001 -30", "WX24030310001 999"}));
    // Anything other than 0 is open, so the rows with -60 and -30 count along with the positive
    // ones.
    EXPECT_EQ(ledger(finance::PartyDocuments::Owing).size(), 4);
    insertRow(d.dm(), "jxc_ysyfk", {{"gl_djh", "YS24031110001"}, {"k_rq", "2024-03-11"}, {"k_yfje", 5}, {"k_sfje", 5},
                                    {"k_type", "kh"}, {"k_ghskh", "100001"}});
    EXPECT_EQ(ledger(finance::PartyDocuments::Settled), QStringList{"YS24031110001 0"});
}

namespace {

// The labels and values of a chart's first series, "label value" each.
QStringList seriesOf(statistics::StatChart* chart)
{
    // With no series, value(0) yields a null pointer, all three casts fail and the list stays
    // empty, so an empty chart needs no special case.
    QStringList out;
    QAbstractSeries* series = chart->chart()->series().value(0);
    if (auto* pie = qobject_cast<QPieSeries*>(series)) {
        // A pie has one legend marker per slice in the same order. The name is read from the
        // marker and the amount from the slice label, which holds it already formatted, as in
        // 270.00.
        const QList<QLegendMarker*> markers = chart->chart()->legend()->markers(pie);
        for (int i = 0; i < int(pie->slices().size()); ++i)
            out << markers.at(i)->label() + u' ' + pie->slices().at(i)->label();
    } else if (auto* bars = qobject_cast<QBarSeries*>(series)) {
        // Zero bars are skipped, so the result names only months with a figure. A line series has
        // no month in its points and gives bare values.
        for (QBarSet* set : bars->barSets())
            for (int i = 0; i < set->count(); ++i)
                if (set->at(i) != 0)
                    out << set->label() + u' ' + QString::number(set->at(i));
    } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
        for (const QPointF& p : line->points())
            out << QString::number(p.y());
    }
    return out;
}

void shot(statistics::StatChart* chart, const char* name)
{
    QDir().mkpath(QStringLiteral(CORVANE_SCREENSHOT_DIR));
    // The fixed size keeps the pictures comparable between runs, whatever size the layout gave the
    // chart before.
    chart->resize(800, 500);
    EXPECT_TRUE(chart->grab().save(QStringLiteral(CORVANE_SCREENSHOT_DIR "/") + QLatin1String(name)));
}

}  // namespace

TEST(StatementsWindow, ChartsDrawnStatementLinesListedBalanceSheetPrinted)
{
    Books d;
    ui::ScriptedMessages messages;
    finance::TF_Cwbb w(d.dm(), d.state);
    const QString pdf = d.t.folder() + QStringLiteral("sheet.pdf");
    // Printing is sent to a PDF file in the test's own folder, so that no printer or dialog is
    // needed and the text can be read back further down.
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    // The three parties are supplier 100001, customer 100001 and K2. The supplier is listed first,
    // and the label shows that its ledger is open without a click.
    ASSERT_EQ(w.parties().recordCount(), 3);
    EXPECT_EQ(w.ledgerLabel->text(), u"应收应付明细：普通供货商");

    // The statement of March and the rows behind "  销售收入".
    w.pages->setCurrentIndex(1);
    w.statementPage->dateRange()->setRange(kFrom, kTo);
    w.searchStatement();
    ASSERT_EQ(w.statement().recordCount(), 12);
    // Moving the cursor to a line is enough to load the rows behind it; no separate call follows.
    // The two rows are the sale and the return of March.
    ASSERT_TRUE(w.statement().locate(u"g_sn", db::Value(QStringLiteral("101"))));
    EXPECT_EQ(w.details().recordCount(), 2);
    ASSERT_TRUE(w.statement().locate(u"g_sn", db::Value(QStringLiteral("100"))));
    EXPECT_EQ(w.details().recordCount(), 2) << "a group line leaves the rows as they were";

    // Opening the page draws the income pie by itself, the other charts are asked for by
    // drawChart.
    w.pages->setCurrentIndex(3);
    EXPECT_EQ(seriesOf(w.pieChart), (QStringList{"销售收入 270.00", "利息 8.00", "租金 50.00"}));
    shot(w.pieChart, "cwbb_income_pie.png");
    w.drawChart(finance::TF_Cwbb::Chart::Expense);
    EXPECT_EQ(seriesOf(w.pieChart), (QStringList{"销售成本 112.00", "房租 100.00", "水电 20.00"}));
    shot(w.pieChart, "cwbb_expense_pie.png");
    w.drawChart(finance::TF_Cwbb::Chart::MonthlyExpense);
    EXPECT_TRUE(seriesOf(w.monthChart).isEmpty()) << "this year has no expenses";
    // Both years are set before drawMonthly, which reads the range from them. A range that ends
    // before it starts would draw nothing.
    w.year1->setValue(2024);
    w.year2->setValue(2024);
    w.drawMonthly();
    EXPECT_EQ(seriesOf(w.monthChart), (QStringList{"2024-02 20", "2024-03 100"}));
    shot(w.monthChart, "cwbb_monthly_expense_bars.png");
    // The click alone redraws the chart as a line, with no further drawMonthly.
    w.rbLine->click();
    EXPECT_EQ(seriesOf(w.monthChart), (QStringList{"20", "100"})) << "the same data as a line";
    shot(w.monthChart, "cwbb_monthly_expense_line.png");
    w.drawChart(finance::TF_Cwbb::Chart::Profit);
    // Choosing another chart goes back to bars although the line was chosen last, which lets
    // seriesOf see the month label again below.
    EXPECT_TRUE(w.rbBars->isChecked());
    w.year1->setValue(2024);
    w.year2->setValue(2024);
    w.drawMonthly();
    EXPECT_EQ(seriesOf(w.monthChart), QStringList{"2024-03 68"});
    shot(w.monthChart, "cwbb_monthly_profit_bars.png");

    w.pages->setCurrentIndex(2);
    w.dateDay->setDate(kTo);
    w.searchSheet();
    // The day is taken up to its last second, so the sale at 15:00 is part of the sheet.
    EXPECT_EQ(w.dayLabel->text(), u"2024-03-31 23:59:59");
    ASSERT_EQ(w.sheet().recordCount(), 9);
    w.printPage();
    const QString text = testing_support::pdfPages(pdf).join(QString());
    // The sought 999.00 is not contained in 3399.00, so the receivables line has to be printed in
    // its own right.
    for (const char* part : {"资产负债表", "2024-03-31", "工商银行", "3399.00", "999.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();

    // Rows are counted for this operator only, the way the scratch table is shared between
    // operators.
    w.reject();
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_tempspxf where a_name=?"), {d.state.curOperatorName}), u"0")
        << "the scratch lines go with the window";
}
