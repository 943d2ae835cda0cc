/*
 * Checks the sales query over a small fixed set of documents: lists, totals, margins and charts
 * first, then cancelling approvals, returning a sale whole, the daily export and the window.
 * Browse saves two sales and a return through the ordinary save, so their ledger rows come from
 * approval. A SalesQuerySearch describes what is wanted, the query functions turn it into a
 * statement with parameters, and column() runs that and joins one field for comparison. Expected
 * values rest on the amounts of Browse, so changing its data changes most of the tests.
 */
#include "common/documents/save_pipeline.h"
#include "db/workbook.h"
#include "sales/customer_return.h"
#include "sales/sale.h"
#include "sales/sales_query.h"
#include "sales/texts.h"
#include "sales/windows/return_window.h"
#include "sales/windows/sales_query_window.h"
#include "ui/statistics/statistics_view.h"
#include "ui/advanced_search.h"
#include "ui/documents/trade_panel.h"
#include "ui/messages.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"
#include "ui/list_page.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace common::documents;
using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;

namespace {

// Agrees to every question and records questions and notices alike, so a test can check which
// refusals were shown.
struct Prompts : posting::OperatorPrompts {
    QStringList shown;
    void notice(const QString& text) override { shown << text; }
    bool confirm(const QString& text) override
    {
        shown << text;
        return true;
    }
};

// Two approved sales and one approved return of August 2022, with their ledger rows:
//   A  2022-08-10  10 syringes at 10 and a gift line, paid in full, approved 2022-07-31 (moved)
//   B  2022-08-20  5 syringes at 10 to "城东诊所", 20 paid, the rest on account (arrears 30)
//   R  2022-08-25  2 syringes at 10 back from the default customer, refunded 20
struct Browse {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState s;
    QString a, b, r;

    // Goods, stock and the second customer have to exist before the documents that use them, and
    // approveOnSave has to be on before the first save, or no ledger rows are written.
    Browse()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 100);
        dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_tele) values ('100002','城东诊所','CDZS','0571-8888')"));
        s = adminState(dm);
        s.approveOnSave = true;
        a = sell(QStringLiteral("2022-08-10"), kCustomer, 10, 100, 0, QStringLiteral("首批"), true);
        b = sell(QStringLiteral("2022-08-20"), QStringLiteral("100002"), 5, 20, 1, QStringLiteral("赊销50%_余款"));
        r = giveBack(QStringLiteral("2022-08-25"), 2);
        // Moved in the header and in the ledger alike, so that documents and goods rows agree on
        // the approval date. A is thus dated August but approved in July.
        dm.execSql(QStringLiteral("update jxc_lsxsd set ls_chkrq='2022-07-31' where gl_djh=?"), {a});
        dm.execSql(QStringLiteral("update jxc_goodslist set gl_chkrq='2022-07-31' where gl_djh=?"), {a});
    }
    // Adds a sale line without tax or discount. 10 at price 10 and cost 6 give an amount of 100
    // and a cost of 60; a gift at price 0 keeps its cost of 6 and shows as a loss.
    void saleLine(const QString& number, const QString& goods, double qty, double price, double cost = 6)
    {
        dm.execSql(QStringLiteral(
                       "insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_taxje,ls_dzl,"
                       "ls_tax,g_zhxs,ls_cbj,ls_cbj2,ls_zcb,ls_cksl,t_ph,t_yxq,t_scrq,t_mjph,dw_name,t_zp,g_tmbz,ls_lsj,ls_bz) "
                       "values (?,?,'admin',?,?,?,?,?,?,0,1,0,1,?,?,?,0,'B1','2024-05','2022-01-01','M1','支','','',12,'行备注')"),
                   {number, goods, price, qty, qty, qty * price, price, qty * price, cost, cost, qty * cost});
    }
    // Builds the number from the date, 2022-08-10 becoming XS22081010001, so two sales on one date
    // would share a number. A gift adds a line but nothing to the amount due.
    QString sell(const QString& date, const QString& customer, double qty, double paid, int mode, const QString& note,
                 bool gift = false)
    {
        const QString number = QStringLiteral("XS") + date.mid(2, 2) + date.mid(5, 2) + date.mid(8, 2) + QStringLiteral("10001");
        saleLine(number, kSyringe, qty, 10);
        if (gift)
            saleLine(number, kSyringe, 1, 0);
        DocHeader h;
        h.number = number;
        h.date = date;
        h.warehouse = kWarehouse;
        h.party = customer;
        h.note = note;
        h.operatorName = s.curOperatorName;
        h.lineCount = gift ? 2 : 1;
        h.trade.handler = QStringLiteral("100001");
        h.trade.due = qty * 10;
        h.trade.paid = paid;
        h.trade.settleMode = mode;
        h.trade.accountName = QStringLiteral("现金");
        return saveDocument(dm, s, saleKind(), saleRules(), h).number;
    }
    // Takes syringes back at price 10 and refunds them in full. Quantities and amounts go in
    // positive; the queries turn them negative.
    QString giveBack(const QString& date, double qty)
    {
        const QString number = QStringLiteral("XT") + date.mid(2, 2) + date.mid(5, 2) + date.mid(8, 2) + QStringLiteral("10001");
        dm.execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zsl,th_je,th_taxdj,th_zje,th_dzl,"
                                  "th_tax,th_taxje,g_zhxs,dw_name,t_ph,t_yxq,th_cbj,th_zcb) "
                                  "values (?,?,'admin',10,?,?,?,10,?,1,0,0,1,'支','B1','2024-05',6,?)"),
                   {number, kSyringe, qty, qty, qty * 10, qty * 10, qty * 6});
        DocHeader h;
        h.number = number;
        h.date = date;
        h.warehouse = kWarehouse;
        h.party = kCustomer;
        h.operatorName = s.curOperatorName;
        h.lineCount = 1;
        h.trade.handler = QStringLiteral("100001");
        h.trade.due = qty * 10;
        h.trade.paid = qty * 10;
        h.trade.accountName = QStringLiteral("现金");
        return saveDocument(dm, s, customerReturnKind(), customerReturnRules(), h).number;
    }
    // The starting point of the searches: tests take this range and change single fields.
    SalesQuerySearch august() const
    {
        SalesQuerySearch q;
        q.from = QDate(2022, 8, 1);
        q.to = QDate(2022, 8, 31);
        return q;
    }
    // The field of every row of a statement, joined by ",".
    QString column(const common::documents::Query& query, const char* field)
    {
        db::Dataset ds(QStringLiteral("rows"), dm.ADOConn);
        ds.setSql(query.first, query.second);
        ds.open();
        QStringList out;
        // No rows give an empty string, which is why tests compare with QString() when nothing
        // should be found.
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.text(row, ds.fieldIndex(QString::fromLatin1(field)));
        return out.join(u',');
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
};

}  // namespace

TEST(SalesQuery, TheDocumentListFollowsKindDateKindOrderAndKey)
{
    Browse q;
    ASSERT_FALSE(q.a.isEmpty());
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything and work
        // only on the search passed in.
        void (*change)(SalesQuerySearch&);
        const char* expected;   // A, B, R in the list's order
    };
    const Case cases[] = {
        {"every document, newest first", [](SalesQuerySearch&) {}, "R,B,A"},
        {"oldest first", [](SalesQuerySearch& s) { s.descending = false; }, "A,B,R"},
        {"sales only", [](SalesQuerySearch& s) { s.kind = QueryKind::Sales; }, "B,A"},
        {"returns only", [](SalesQuerySearch& s) { s.kind = QueryKind::Returns; }, "R"},
        {"documents with arrears", [](SalesQuerySearch& s) { s.kind = QueryKind::Arrears; }, "B"},
        {"by approval date A falls out", [](SalesQuerySearch& s) { s.byApprovalDate = true; }, "R,B"},
        {"by approval date in July only A",
         [](SalesQuerySearch& s) {
             // Both changes are needed: the range moves to July and is compared with the approval
             // date, which only A has there.
             s.byApprovalDate = true;
             s.from = QDate(2022, 7, 1);
             s.to = QDate(2022, 7, 31);
         },
         "A"},
        {"the end date counts to its last second", [](SalesQuerySearch& s) { s.to = QDate(2022, 8, 20); }, "B,A"},
        {"key on the customer's short code", [](SalesQuerySearch& s) { s.key = QStringLiteral("cdzs"); }, "B"},
        {"key on the phone", [](SalesQuerySearch& s) { s.key = QStringLiteral("8888"); }, "B"},
        {"key on the note, % and _ taken literally", [](SalesQuerySearch& s) { s.key = QStringLiteral("50%_"); }, "B"},
        {"a % alone finds only notes holding one", [](SalesQuerySearch& s) { s.key = QStringLiteral("%"); }, "B"},
        {"key on the number", [](SalesQuerySearch& s) { s.key = QStringLiteral("XT2208"); }, "R"},
        {"the advanced warehouse", [](SalesQuerySearch& s) { s.warehouse = QStringLiteral("999999"); }, ""},
        {"the advanced operator", [](SalesQuerySearch& s) { s.operatorName = QStringLiteral("admin"); }, "R,B,A"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh search, so no change carries over to the next.
        SalesQuerySearch s = q.august();
        c.change(s);
        QString got = q.column(documentListQuery(q.s, s), "gl_djh");
        // Real numbers are swapped for letters so that the expected order stays readable in the
        // table.
        got.replace(q.a, QStringLiteral("A")).replace(q.b, QStringLiteral("B")).replace(q.r, QStringLiteral("R"));
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.name;
    }

    // The row shape: returns negative, arrears of a sale net of paid, discount and collected.
    SalesQuerySearch s = q.august();
    // Newest first: R is -20, B 50 and A 100. With 20 paid on B, 30 stays open, as the third
    // column below shows.
    EXPECT_EQ(q.column(documentListQuery(q.s, s), "yfje"), QStringLiteral("-20,50,100"));
    EXPECT_EQ(q.column(documentListQuery(q.s, s), "sfje"), QStringLiteral("-20,20,100"));
    EXPECT_EQ(q.column(documentListQuery(q.s, s), "wfje"), QStringLiteral("0,30,0"));
    EXPECT_EQ(q.column(documentListQuery(q.s, s), "gtype"), QStringLiteral("顾客退货,商品销售,商品销售"));
    EXPECT_EQ(q.column(documentListQuery(q.s, s), "kh_name"), QStringLiteral("普通客户,城东诊所,普通客户"));
}

// The warehouse carries its operators in ck_asn as codes that each end in a comma. The operator
// sees the documents only if his own code is in that list.
TEST(SalesQuery, OperatorsBoundToWarehousesSeeOnlyTheirs)
{
    Browse q;
    q.s.operatorWarehouseBinding = true;
    q.s.curRoleCode = QStringLiteral("100002");
    q.s.curOperatorCode = QStringLiteral("100009");
    // Begins with the operator's code but is a longer one: 100009 must not be found within
    // 1000091.
    q.dm.execSql(QStringLiteral("update jxc_ckxx set ck_asn='1000091,' where ck_sn=?"), {kWarehouse});
    EXPECT_EQ(q.column(documentListQuery(q.s, q.august()), "gl_djh"), QString());
    EXPECT_EQ(q.column(detailQuery(q.s, q.august()), "gl_djh"), QString());
    q.dm.execSql(QStringLiteral("update jxc_ckxx set ck_asn='100009,' where ck_sn=?"), {kWarehouse});
    // Two commas mean three numbers, so all three documents are visible again.
    EXPECT_EQ(q.column(documentListQuery(q.s, q.august()), "gl_djh").count(u','), 2);
}

// Goods totals take returns off sales, and each detail row shows its profit and margin.
TEST(SalesQuery, SummaryNetsReturnsAndDetailsGiveTheMargin)
{
    Browse q;
    SalesQuerySearch s = q.august();
    // 10 + 1 gift + 5 sold, 2 back.
    EXPECT_EQ(q.column(goodsSummaryQuery(q.s, s), "gl_sl"), QStringLiteral("14"));
    // 100 for A, 0 for the gift and 50 for B, less 20 returned, make 130.
    EXPECT_EQ(q.column(goodsSummaryQuery(q.s, s), "gl_zje"), QStringLiteral("130"));
    s.kind = QueryKind::Returns;
    EXPECT_EQ(q.column(goodsSummaryQuery(q.s, s), "gl_sl"), QStringLiteral("-2"));
    // Under arrears: the rows of the documents with arrears, of both kinds.
    s.kind = QueryKind::Arrears;
    EXPECT_EQ(q.column(goodsSummaryQuery(q.s, s), "gl_sl"), QStringLiteral("5"));
    EXPECT_EQ(q.column(detailQuery(q.s, s), "gl_djh"), q.b);
    s.kind = QueryKind::All;
    // No goods in these documents match prefix 2, while prefix 10 below leaves the syringes.
    s.classPrefix = QStringLiteral("2");
    EXPECT_EQ(q.column(goodsSummaryQuery(q.s, s), "g_sn"), QString());
    s.classPrefix = QStringLiteral("10");
    EXPECT_EQ(q.column(goodsSummaryQuery(q.s, s), "g_sn"), kSyringe);

    // Margin: profit × 100 / amount; the gift line's amount is 0 and so is its margin. Oldest
    // first the rows run A's two lines, B, R.
    s = q.august();
    s.descending = false;
    // A earns 100 - 60 = 40 and its gift loses 6; B earns 50 - 30 = 20. R gives back 20 - 12 = 8,
    // hence the minus.
    EXPECT_EQ(q.column(detailQuery(q.s, s), "lr"), QStringLiteral("40,-6,20,-8"));
    // 40 of 100, 20 of 50 and -8 of -20 all come to 40. For the gift, the division by its amount
    // of 0 has to be avoided.
    EXPECT_EQ(q.column(detailQuery(q.s, s), "lrl"), QStringLiteral("40,0,40,40"));
    // The third argument narrows the details to one kind of goods, and no masks were sold.
    EXPECT_EQ(q.column(detailQuery(q.s, s, kMask), "gl_djh"), QString());
}

// The daily chart uses only the dates of the search; the goods chart covers sales alone, approved
// or not.
TEST(SalesQuery, TheChartSumsPerDayWhateverTheKindAndTheGoodsChartTakesEverySale)
{
    Browse q;
    SalesQuerySearch s = q.august();
    // Each of these three settings would drop rows from the document list. All three documents
    // still appear, so the chart ignores them.
    s.kind = QueryKind::Returns;
    s.byApprovalDate = true;
    s.operatorName = QStringLiteral("nobody");
    const auto chart = chartQuery(q.s, s);
    EXPECT_EQ(q.column(chart, "rq"), QStringLiteral("2022-08-10,2022-08-20,2022-08-25"));
    // The gift counts as a piece: 10 + 1 = 11.
    EXPECT_EQ(q.column(chart, "xssl"), QStringLiteral("11,5,-2"));
    EXPECT_EQ(q.column(chart, "xsje"), QStringLiteral("100,50,-20"));
    // On A's day the profit of 40 is reduced by the gift's cost of 6.
    EXPECT_EQ(q.column(chart, "xslr"), QStringLiteral("34,20,-8"));

    // A pending sale counts too; profit against the purchase price 9.5.
    q.saleLine(QStringLiteral("XS22082610001"), kSyringe, 2, 10);
    q.dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status) values "
                                "('XS22082610001',?,?,'2022-08-26',0)"),
                 {kCustomer, kWarehouse});
    const auto goods = goodsChartQuery(kSyringe, QDate(2022, 8, 1), QDate(2022, 8, 31));
    // The 25th is missing because returns aren't counted here, and the 26th is there although its
    // sale is pending.
    EXPECT_EQ(q.column(goods, "rq"), QStringLiteral("2022-08-10,2022-08-20,2022-08-26"));
    // Against 9.5 a piece: 100 - 11 × 9.5 = -4.5, 50 - 5 × 9.5 = 2.5 and 20 - 2 × 9.5 = 1.
    EXPECT_EQ(q.column(goods, "xslr"), QStringLiteral("-4.5,2.5,1"));
    // The goods to choose from, in the order of a caption; anything else orders by id.
    EXPECT_EQ(q.column(chartGoodsQuery(QStringLiteral("g_name"), true), "g_name"), QStringLiteral("注射器,口罩"));
    // Starts with a known column but isn't exactly one, so the list comes in the default order.
    EXPECT_EQ(q.column(chartGoodsQuery(QStringLiteral("g_name desc; drop table x"), true), "g_sn"),
              q.column(chartGoodsQuery(), "g_sn"));
}

// The range runs on to the given day and doesn't stop at the end of the previous month.
TEST(SalesQuery, QuickLastMonthStartsOnTheFirstOfThePreviousMonth)
{
    const auto [from, to] = ui::quickDateRange(ui::QuickRange::LastMonth, QDate(2023, 3, 15));
    EXPECT_EQ(from, QDate(2023, 2, 1));
    EXPECT_EQ(to, QDate(2023, 3, 15));
}

TEST(SalesQuery, CollectionIsNeededOnlyWhileSomethingIsOpen)
{
    struct Case {
        bool isReturn;
        double due, paid, discount, collected;
        bool needed;
    };
    // What counts is due less paid, discount and collected. 100 - 50 - 0 - 20 leaves 30, so
    // collection is needed. For a return the values are negative: -20 + 5 leaves -15 open, and -15
    // collected settles it.
    const Case cases[] = {
        {false, 100, 100, 0, 0, false}, {false, 100, 70, 30, 0, false}, {false, 100, 50, 0, 20, true},
        {false, 100, 50, 0, 50, false}, {true, -20, -20, 0, 0, false},  {true, -20, -5, 0, 0, true},
        {true, -20, -5, 0, -15, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needsCollection(c.isReturn, c.due, c.paid, c.discount, c.collected), c.needed)
            << c.isReturn << ' ' << c.due << ' ' << c.paid << ' ' << c.collected;
}

TEST(SalesQuery, CancellingAllCountsWhatWasCancelledAndShowsEachRefusal)
{
    Browse q;
    // Goods were issued for B: its approval stays.
    q.dm.execSql(QStringLiteral("insert into jxc_cksp (gl_djh,gl_djh2,g_sn,a_name) values ('CK22082810001',?,?,'admin')"),
                 {q.b, kSyringe});
    Prompts prompts;
    // B stands in the middle on purpose: its refusal must not stop A after it from being
    // cancelled.
    const CancelAllOutcome out = cancelApprovals(q.dm, q.s, prompts, {q.r, q.b, q.a});
    EXPECT_EQ(out.listed, 3);
    EXPECT_EQ(out.cancelled, 2);
    EXPECT_EQ(out.summary(), QStringLiteral("取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，\r\n\r\n"
                                            "如果有未取消审核的单据，\r\n\r\n请单独取消审核！"));
    // Only B's refusal was shown; the two successful cancellations added no message.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown.first().startsWith(QStringLiteral("该单据") + q.b + QStringLiteral("已有出库信息")));
    EXPECT_EQ(q.value("select ls_status from jxc_lsxsd where gl_djh=?", {q.a}), QStringLiteral("0"));
    EXPECT_EQ(q.value("select th_status from jxc_xsthd where gl_djh=?", {q.r}), QStringLiteral("0"));
    // Cancelled documents drop out of the list, so B alone is left.
    EXPECT_EQ(q.column(documentListQuery(q.s, q.august()), "gl_djh"), q.b);

    // Only sales and returns are cancelled here.
    EXPECT_EQ(cancelApproval(q.dm, q.s, prompts, QStringLiteral("CJ22082810001")), posting::UnpostResult::UnknownKind);
}

TEST(SalesQuery, AWholeReturnCopiesEveryLineOnceAndIsRefusedForReturnsAndReturnedSales)
{
    Browse q;
    const QString target = QStringLiteral("XT22082810009");
    struct Case {
        QString number;
        QString refusal;
    };
    // Marks B as returned already, which is the second reason for a refusal. A passes, shown by
    // the empty text.
    q.dm.execSql(QStringLiteral("update jxc_lsxsd set ls_th=1 where gl_djh=?"), {q.b});
    for (const Case& c : {Case{q.r, notReturnableText(q.r)}, Case{q.b, QString::fromUtf16(kReturnedBefore)}, Case{q.a, {}}})
        EXPECT_EQ(wholeReturnRefusal(q.dm, c.number), c.refusal) << c.number.toStdString();
    // The copy checks for itself and writes nothing when refused, so it holds even if the caller
    // didn't ask wholeReturnRefusal first.
    EXPECT_FALSE(copyWholeSale(q.dm, q.s, q.b, target));
    EXPECT_EQ(q.value("select count(*) from jxc_xsthsp where gl_djh=?", {target}), QStringLiteral("0"));

    // A carries a gift line and, after settlement, its pseudo goods line; a stray line of the
    // operator under the return's number gives way.
    q.saleLine(q.a, QString::fromLatin1(kPseudoGoods), 1, -3, 0);
    q.dm.execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl) values (?,?,'admin',7)"), {target, kMask});
    const std::optional<SaleForReturn> sale = copyWholeSale(q.dm, q.s, q.a, target);
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->customerName, QStringLiteral("普通客户"));
    EXPECT_EQ(sale->due, 100);
    EXPECT_EQ(sale->note, QStringLiteral("首批"));
    // A's three lines and not four: the stray masks were removed before copying.
    EXPECT_EQ(q.value("select count(*) from jxc_xsthsp where gl_djh=?", {target}), QStringLiteral("3"));
    // Each copied line holds the id of its source in id2. A value that differs, or is null on
    // either side, drops the row from the count, so 3 means that every line agrees in every field
    // compared.
    const char* compare = R"(
        select count(*) from jxc_xsthsp t join jxc_lsxssp s on s.id=t.id2
        where t.gl_djh=? and s.gl_djh=? and t.g_sn=s.g_sn and t.th_dj=s.ls_dj and t.th_sl=s.ls_sl and t.th_zje=s.ls_zje
          and t.th_zcb=s.ls_zcb and t.th_lsj=s.ls_lsj and t.t_ph=s.t_ph and t.t_mjph=s.t_mjph and t.th_bz=s.ls_bz
          and t.a_name='admin')";
    EXPECT_EQ(q.value(compare, {target, q.a}), QStringLiteral("3"));
    // Copying leaves the sale unmarked. ls_th changes only when the return is saved, as the window
    // test further down shows.
    EXPECT_EQ(q.value("select ls_th from jxc_lsxsd where gl_djh=?", {q.a}), QStringLiteral("0"));
}

TEST(SalesQuery, TheDailyMailWritesEveryDocumentOfTheDayWithEveryColumn)
{
    Browse q;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("销售退货单据表.xls"));
    // The operator sees no warehouse; the mail lists them all the same.
    q.s.operatorWarehouseBinding = true;
    q.s.curRoleCode = QStringLiteral("100002");
    // Only B is dated the 20th, so the sheet holds one row below its captions.
    exportDayDocuments(q.dm, q.s, QDate(2022, 8, 20), path);
    const std::vector<db::Sheet> sheets = db::readWorkbook(path);
    ASSERT_EQ(sheets.size(), 1u);
    const auto& rows = sheets.front().rows;
    ASSERT_EQ(rows.size(), 2u);
    QStringList captions;
    for (const QString& c : rows[0])
        captions << c;
    EXPECT_EQ(captions.join(u','), QStringLiteral("单据号,开单日期,客户名称,仓库名称,应收金额,实收金额,欠款金额,回款金额,优惠金额,"
                                                  "运费,包装费,付费方式,合同编号,单据类型,审核人,审核日期,经办人,操作员,原始单号,备注"));
    // The indexes follow the caption order above: 0 is the number, 2 the customer, 6 the arrears
    // and 19 the note.
    EXPECT_EQ(rows[1][0], q.b);
    EXPECT_EQ(rows[1][2], QStringLiteral("城东诊所"));
    EXPECT_EQ(rows[1][6].toDouble(), 30);
    EXPECT_EQ(rows[1][19], QStringLiteral("赊销50%_余款"));
}

// In the first part the query window cancels A and shows its views; in the second a return window
// opens the query to fetch B as a whole return and saves it.
TEST(SalesQueryWindow, CancelsASaleAndReturnsAnotherWholeFromTheReturnWindow)
{
    Browse q;
    q.s.approveOnSave = false;
    q.s.canSeeSalePrice = true;
    q.s.canSeeCostPrice = true;
    q.s.formFontSize = 9;
    q.dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
    // Created before both windows, as they ask their questions through it.
    ui::ScriptedMessages messages;
    {
        TF_Xsdjcx query(q.dm, q.s);
        query.show();
        ASSERT_EQ(query.documents().recordCount(), 3) << "the last month runs from 1 July";
        // Makes A the current row, and that is the one the cancel button works on.
        ASSERT_TRUE(query.documents().locate(u"gl_djh", q.a));
        messages.answers = {ui::Button::Yes};
        query.btnUnChkClick();
        EXPECT_EQ(q.value("select ls_status from jxc_lsxsd where gl_djh=?", {q.a}), QStringLiteral("0"));
        EXPECT_EQ(query.documents().recordCount(), 2);
        // Cancelling also takes back the goods movements that approval had written.
        EXPECT_EQ(q.value("select count(*) from jxc_goodslist where gl_djh=?", {q.a}), QStringLiteral("0"));

        query.showView(TF_Xsdjcx::View::Summary);
        query.btnUnChkClick();
        EXPECT_EQ(messages.lastText(), QString::fromUtf16(kCancelInDocumentsOnly));

        // The chart draws its days as bars, or as a line.
        query.showView(TF_Xsdjcx::View::Chart);
        query.btnSearch2Click();
        // A is no longer approved, so only the days of B and R remain.
        EXPECT_EQ(query.chartRows().recordCount(), 2);
        ASSERT_NE(query.chart->chart(), nullptr);
        EXPECT_EQ(query.chart->chart()->series().size(), 1);
        query.rLine->setChecked(true);
        // Still one series: the line takes the place of the bars and isn't drawn over them.
        EXPECT_EQ(query.chart->chart()->series().size(), 1);

        // A goods search typed in the chart ends with the next search and with the window.
        db::Dataset& goods = q.dm.query(u"Q_GoodsCX");
        ASSERT_EQ(goods.recordCount(), 2);
        QTest::keyClicks(query.tGoods, QStringLiteral("KZ"));
        EXPECT_EQ(goods.recordCount(), 1);
        query.btnSearch2Click();
        EXPECT_TRUE(query.tGoods->text().isEmpty());
        EXPECT_EQ(goods.recordCount(), 2) << "the emptied box lists every goods again";
        QTest::keyClicks(query.tGoods, QStringLiteral("KZ"));
        // Closing with text still in the box has to remove the filter too.
        query.reject();
        EXPECT_FALSE(goods.filtered());
    }

    TF_Xsth w(q.dm, q.s);
    bool picked = false;
    // Runs when F7 is pressed in the return window. Two choices are refused first, the chart view
    // and a return, and the query stays open until B is taken.
    w.setWholeSalePicker([&] {
        TF_Xsdjcx pick(q.dm, q.s, &w, &w);
        pick.show();
        pick.showView(TF_Xsdjcx::View::Chart);
        pick.btnWholeReturnClick();
        EXPECT_EQ(messages.lastText(), QString::fromUtf16(kWholeReturnNotInChart));
        pick.showView(TF_Xsdjcx::View::Documents);
        pick.btnSearch2Click();
        ASSERT_TRUE(pick.documents().locate(u"gl_djh", q.r));
        pick.btnWholeReturnClick();
        EXPECT_EQ(messages.lastText(), notReturnableText(q.r));
        ASSERT_TRUE(pick.documents().locate(u"gl_djh", q.b));
        pick.btnWholeReturnClick();
        EXPECT_FALSE(pick.isVisible()) << "the query closes itself once the lines are copied";
        picked = true;
    });
    w.show();
    QTest::keyClick(&w, Qt::Key_F7);
    // An ASSERT that fails in the picker ends only the picker, so this check is needed to stop the
    // test.
    ASSERT_TRUE(picked);
    EXPECT_EQ(w.lines().recordCount(), 1);
    EXPECT_EQ(w.partyName(), QStringLiteral("城东诊所"));
    // Remembers the sale the lines came from. Saving uses it to mark that sale and then clears it.
    EXPECT_EQ(w.sourceNo(), q.b);
    EXPECT_EQ(w.tradePanel()->value().due, 50);
    EXPECT_EQ(w.tradePanel()->value().paid, 20);
    messages.answers = {ui::Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    // R is approved and this return was saved without approval, so status 0 finds just the new
    // one.
    const QString saved = q.value("select gl_djh from jxc_xsthd where th_status=0");
    // The panel shows 50 and 20 as positive amounts; the saved return holds them negative.
    EXPECT_EQ(q.value("select th_yfje||'|'||th_sfje||'|'||kh_sn from jxc_xsthd where gl_djh=?", {saved}),
              QStringLiteral("-50.0|-20.0|100002"));
    // Saving marks the sale as returned and writes the return's number on it.
    EXPECT_EQ(q.value("select ls_th||'|'||ls_fdmc from jxc_lsxsd where gl_djh=?", {q.b}), QStringLiteral("1|") + saved);
    EXPECT_TRUE(w.sourceNo().isEmpty());
}

// "高级查询": the customer text becomes the key and the warehouse a filter, both emptied when
// the query is opened again; "销售收款" hands a document with arrears to finance's dialog.
TEST(SalesQueryWindow, AdvancedSearchAndCollection)
{
    Browse q;
    q.s.docCollectionEnabled = true;
    // A warehouse without documents, so filtering by it must empty the list.
    q.dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号仓库','100002,')"));
    ui::ScriptedMessages messages;
    QStringList collected;
    TF_Xsdjcx query(q.dm, q.s);
    // Takes the place of the collection dialog and only notes the number it was given; true
    // reports the collection as done.
    query.collectDocument = [&collected](const QString& number) {
        collected << number;
        return true;
    };
    query.show();
    ASSERT_EQ(query.documents().recordCount(), 3);
    ASSERT_TRUE(query.btnCollect->isVisible());

    // Set up before the click, since the search dialog is modal and btnAdvancedClick returns only
    // after it closes.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<ui::TF_AdvancedSearch*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_Xsth_Search"));
        d->tParty->setText(QStringLiteral("城东"));
        d->btnOKClick();
    });
    query.btnAdvancedClick();
    ASSERT_EQ(query.documents().recordCount(), 1);
    EXPECT_EQ(query.documents().fieldByName(u"gl_djh").asString(), q.b);

    query.btnCollectClick();
    // The search left B as the only row, so it is the one handed over, with its 30 still open.
    EXPECT_EQ(collected, QStringList{q.b});

    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<ui::TF_AdvancedSearch*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->comCk->setCurrentIndex(d->comCk->findText(QStringLiteral("二号仓库")));
        d->btnOKClick();
    });
    query.btnAdvancedClick();
    EXPECT_EQ(query.documents().recordCount(), 0);
    query.reject();
    // The same window object is shown again, so its filters have to be cleared by the window
    // itself and not by building a new one.
    query.show();
    EXPECT_EQ(query.documents().recordCount(), 3) << "the advanced filters end with the window";
    query.reject();
}
