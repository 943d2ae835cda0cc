/*
 * Exercises sales orders on a test database: lines are inserted straight into the tables, the
 * order and sale functions run on them, and the result is read back as one joined string. Order
 * headers lie in jxc_xsd and order lines in jxc_xssp; sale lines lie in jxc_lsxssp and point to
 * their order through gl_djh2 and id3. ls_cksl and ls_dhbz on the order line tell how much was
 * delivered and whether the line is finished. Lines have to be inserted before saveDocument is
 * called for their header. Orders holds the common setup, and TakeOver adds two approved orders
 * and a sale in entry.
 */
#include "common/documents/save_pipeline.h"
#include "posting/moving_average.h"
#include "posting/uncheck.h"
#include "sales/sale.h"
#include "sales/order_takeover.h"
#include "sales/sales_order.h"
#include "sales/texts.h"
#include "tests/sales/fixture.h"

#include <gtest/gtest.h>

using namespace common::documents;
using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;

namespace {

const QString kOrder = QStringLiteral("XD22082810001");

// Confirms every question and drops notices, so unCheckSale runs to its end without an operator.
struct Prompts : posting::OperatorPrompts {
    void notice(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

struct Orders {
    TestDatabase t{TestDatabase::Tables::All};
    // Refers into t, so t has to stay declared above it: members are initialised in declaration
    // order.
    db::TF_DataModule& dm = t.dm();
    common::RunState s;

    Orders()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 100);
        // Replaces the whole of s, so the switches below must be set after it.
        s = adminState(dm);
        s.salesOrderEnabled = true;
        // With this on, saveDocument approves in the same call. Tests that need a pending document
        // switch it off before they save.
        s.approveOnSave = true;
    }
    // Reads one value as text. Tests join several columns with || to compare them at once; a
    // single null would make the whole joined string null, hence the coalesce around columns that
    // may be empty.
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
    // Paid equals due, so nothing stays on account. lineCount is 1 whatever was inserted; a caller
    // with another count has to set it.
    DocHeader header(const QString& number, double due) const
    {
        DocHeader h;
        h.number = number;
        h.date = kToday;
        h.warehouse = kWarehouse;
        h.party = kCustomer;
        h.operatorName = s.curOperatorName;
        h.lineCount = 1;
        h.trade.handler = QStringLiteral("100001");
        h.trade.due = due;
        h.trade.paid = due;
        h.trade.accountName = QStringLiteral("现金");
        return h;
    }
    // Adds a line of syringes at price 10 and cost 6 without discount or tax: a quantity of 4
    // gives an amount of 40 and a total cost of 24. The table name can't be bound as a parameter
    // and is put in by arg(); order lines and sale lines share these columns. Without the last two
    // arguments the line has no link to an order.
    void line(const char* table, const QString& number, double qty, const QString& order = {}, qint64 orderLine = 0)
    {
        dm.execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_taxje,"
                                  "ls_dzl,ls_tax,g_zhxs,ls_cbj,ls_cbj2,ls_zcb,ls_cksl,t_ph,t_yxq,dw_name,t_zp,g_tmbz,"
                                  "gl_djh2,id3) values (?,?,'admin',10,?,?,?,10,?,0,1,0,1,6,6,?,0,'B1','2024-05','支','','',?,?)")
                       .arg(QString::fromLatin1(table)),
                   {number, kSyringe, qty, qty, qty * 10, qty * 10, qty * 6, order, orderLine});
    }
    // Inserts a sale line linked to the order line and saves its sale, which is approved at once
    // while approveOnSave is on. Returns the number the save reports, which later steps should
    // use.
    QString sell(const QString& number, double qty, qint64 orderLine)
    {
        line("jxc_lsxssp", number, qty, kOrder, orderLine);
        return saveDocument(dm, s, saleKind(), saleRules(), header(number, qty * 10)).number;
    }
    // Delivered quantity and finished flag of kOrder: "4.0|0" means 4 delivered and more to come.
    // Meant for an order of one line, since only one value is read.
    QString delivery() { return value("select ls_cksl||'|'||ls_dhbz from jxc_xssp where gl_djh=?", {kOrder}); }
};

}  // namespace

// Follows one order line of 10 through its life: 0 delivered after approval, 4 after the first
// sale, 10 and finished after the second of 6, and 4 again once that second sale is unposted.
TEST(SalesOrder, ApprovalOnlyMarksAndDeliveriesFollowTheSalesThatTakeLinesOver)
{
    Orders o;
    o.line("jxc_xssp", kOrder, 10);
    // Approval has to clear both values, or the sales below would count on from 3. No where clause
    // is needed while this is the only order line.
    o.dm.execSql(QStringLiteral("update jxc_xssp set ls_cksl=3,ls_dhbz=1"));   // left over from entering
    const SaveOutcome saved = saveDocument(o.dm, o.s, salesOrderKind(), salesOrderRules(), o.header(kOrder, 100));
    ASSERT_EQ(saved.number, kOrder);
    EXPECT_EQ(o.value("select ls_status||'|'||ls_checker||'|'||ls_chkrq from jxc_xsd"), QStringLiteral("1|admin|2022-08-28"));
    EXPECT_EQ(o.delivery(), QStringLiteral("0.0|0"));
    // Once saved, the line carries its own id in id2. The sales below pass this value as their
    // id3.
    EXPECT_EQ(o.value("select count(*) from jxc_xssp where id2=id"), QStringLiteral("1"));
    // An approved order writes neither goods movements nor money rows. Counts can't be negative,
    // so a sum of 0 proves both tables empty.
    EXPECT_EQ(o.value("select (select count(*) from jxc_goodslist)+(select count(*) from jxc_ysyfk)"), QStringLiteral("0"));
    EXPECT_EQ(o.value("select count(*) from jxc_log"), QStringLiteral("0"));
    const qint64 orderLine = o.value("select id2 from jxc_xssp").toLongLong();

    o.sell(QStringLiteral("XS22082810001"), 4, orderLine);
    EXPECT_EQ(o.delivery(), QStringLiteral("4.0|0"));
    // Ordered 10 less 4 delivered leaves dsl at 6.
    db::Dataset lines(QStringLiteral("lines"), o.dm.ADOConn);
    const Query q = salesOrderLinesQuery(kOrder);
    lines.setSql(q.first, q.second);
    lines.open();
    EXPECT_EQ(lines.fieldByName(u"dsl").asString(), QStringLiteral("6"));
    const QString second = o.sell(QStringLiteral("XS22082810002"), 6, orderLine);
    EXPECT_EQ(o.delivery(), QStringLiteral("10.0|1"));

    Prompts prompts;
    // Takes the 6 of the second sale back off: 10 - 6 = 4, and the finished flag falls with it.
    ASSERT_EQ(posting::unCheckSale(o.dm, o.s, prompts, second), posting::UnpostResult::Ok);
    EXPECT_EQ(o.delivery(), QStringLiteral("4.0|0"));

    // Cancelled and approved again, the order keeps what the approved sale delivered.
    EXPECT_TRUE(cancelSalesOrderApproval(o.dm, kOrder));
    // A second cancellation reports false because the order is no longer approved; approving twice
    // below behaves the same way.
    EXPECT_FALSE(cancelSalesOrderApproval(o.dm, kOrder));
    EXPECT_EQ(o.value("select ls_status||'|'||coalesce(ls_checker,'') from jxc_xsd"), QStringLiteral("0|"));
    EXPECT_TRUE(approveSalesOrder(o.dm, o.s, kOrder).approved());
    EXPECT_FALSE(approveSalesOrder(o.dm, o.s, kOrder).approved());
    // The stray 3 was thrown away by the first approval, but this 4 stays because an approved sale
    // stands behind it.
    EXPECT_EQ(o.delivery(), QStringLiteral("4.0|0"));
    // The id must survive the second approval, or the id3 of the existing sale would point to no
    // order line.
    EXPECT_EQ(o.value("select id2 from jxc_xssp").toLongLong(), orderLine);
}

// Runs one order through the query, first pending and then approved, and narrows the search step
// by step by key and warehouse.
TEST(SalesOrder, TheQueryListsApprovedOrdersToTheLastSecondOfTheRangeWithWhatIsOutstanding)
{
    Orders o;
    o.s.approveOnSave = false;
    o.line("jxc_xssp", kOrder, 10);
    DocHeader h = o.header(kOrder, 100);
    // The order falls on the last day of the range searched below, so the counts also prove that
    // the end date is included.
    h.date = QStringLiteral("2023-06-30");
    // In LIKE an underscore matches any character. The note holds a real one so that the keys
    // below can show it is taken literally.
    h.note = QStringLiteral("加急_单");
    saveDocument(o.dm, o.s, salesOrderKind(), salesOrderRules(), h);
    SalesOrderSearch s;
    s.from = QDate(2023, 6, 1);
    s.to = QDate(2023, 6, 30);
    const auto count = [&](const SalesOrderSearch& search) {
        const Query q = salesOrderQuery(o.s, search);
        db::Dataset ds(QStringLiteral("rows"), o.dm.ADOConn);
        ds.setSql(q.first, q.second);
        ds.open();
        return ds.recordCount();
    };
    EXPECT_EQ(count(s), 0) << "pending orders are not listed";
    // Saving without approval leaves one log entry, while the order approved on saving in the test
    // above left none.
    EXPECT_EQ(o.value("select count(*) from jxc_log where log_note like '增加未审核销售订单%'"), QStringLiteral("1"));
    approveSalesOrder(o.dm, o.s, kOrder);
    EXPECT_EQ(count(s), 1);
    s.key = QStringLiteral("急_");
    EXPECT_EQ(count(s), 1);
    // The note has an underscore, but none followed by x.
    s.key = QStringLiteral("_x");
    EXPECT_EQ(count(s), 0);
    s.key.clear();
    s.lines = true;
    // The code -1 doesn't restrict the warehouse: the order's single line is still found, whereas
    // the unknown code below finds nothing.
    s.warehouse = QStringLiteral("-1");
    EXPECT_EQ(count(s), 1);
    s.warehouse = QStringLiteral("999999");
    EXPECT_EQ(count(s), 0);
}

namespace {

// An approved order of 10 syringes (4 delivered) and 5 masks (all delivered), a second one
// of another customer for 3 syringes, and the operator's own line on the sale being entered.
struct TakeOver : Orders {
    const QString second = QStringLiteral("XD22082810002");
    const QString sale = QStringLiteral("XS22082810001");
    qint64 syringeLine = 0;
    qint64 otherLine = 0;

    // Both orders are approved by their saves, as approveOnSave is still on. The steps depend on
    // their order: line details go in before the save, delivered quantities after it.
    TakeOver()
    {
        dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name) values ('100002','二号客户')"));
        line("jxc_xssp", kOrder, 10);
        // Has to run before the second line is inserted, because it changes every line of the
        // order; discount and tax are meant for the syringes alone.
        dm.execSql(QStringLiteral("update jxc_xssp set ls_dzl=0.9,ls_tax=13,ls_taxdj=11.3,ls_bz='急' where gl_djh=?"), {kOrder});
        line("jxc_xssp", kOrder, 5);
        // line() inserts only syringes, so the newest row is turned into masks afterwards.
        dm.execSql(QStringLiteral("update jxc_xssp set g_sn=? where id=(select max(id) from jxc_xssp)"), {kMask});
        DocHeader h = header(kOrder, 100);
        h.note = QStringLiteral("订单备注");
        h.trade.settleMode = 1;
        saveDocument(dm, s, salesOrderKind(), salesOrderRules(), h);
        // Written after the save because approval resets ls_cksl. It leaves 10 - 4 = 6 syringes
        // and 5 - 5 = 0 masks to deliver.
        dm.execSql(QStringLiteral("update jxc_xssp set ls_cksl=case when g_sn=? then 4 else 5 end where gl_djh=?"),
                   {kSyringe, kOrder});
        syringeLine = value("select id from jxc_xssp where gl_djh=? and g_sn=?", {kOrder, kSyringe}).toLongLong();
        line("jxc_xssp", second, 3);
        DocHeader h2 = header(second, 30);
        h2.party = QStringLiteral("100002");
        saveDocument(dm, s, salesOrderKind(), salesOrderRules(), h2);
        otherLine = value("select id from jxc_xssp where gl_djh=?", {second}).toLongLong();
        // The operator's own line: quantity 1 and no order link, which is how the tests tell it
        // from lines taken over.
        line("jxc_lsxssp", sale, 1);
    }
    TakeOverSale target() const { return {sale, kToday, s.curOperatorName}; }
    // Joins an SQL expression over admin's sale lines with ";". The inner select sorts by id so
    // that lines appear in the order they were added; lines of other operators are left out.
    QString saleLines(const char* columns)
    {
        // constData() points into the temporary that toUtf8() returns. It lives until the end of
        // the full expression, so value() may use it here but it must not be stored.
        return value(QStringLiteral("select group_concat(%1,';') from (select * from jxc_lsxssp where a_name='admin' "
                                    "order by id) x")
                         .arg(QString::fromLatin1(columns))
                         .toUtf8()
                         .constData());
    }
    // Collects one field of every row in the order of the query, so comparisons check the sorting
    // too.
    QStringList listed(const Query& q, const char* field)
    {
        db::Dataset ds(QStringLiteral("rows"), dm.ADOConn);
        ds.setSql(q.first, q.second);
        ds.open();
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldByName(QString::fromLatin1(field)).asString();
        return out;
    }
};

}  // namespace

// In each case the operator's own line of 1 must be gone. What is left gives 6 syringes and no
// masks (5 - 5 = 0); as ordered gives 10 and 5 in full.
TEST(SalesOrderTakeOver, AWholeOrderReplacesTheOperatorsLinesWithWhatIsStillToDeliverOrAsOrdered)
{
    struct Case {
        const char* name;
        bool asOrdered;
        bool goodsIssue;
        const char* lines;   // g_sn:ls_sl:ls_cksl
    };
    const Case cases[] = {
        {"what is left", false, false, "10000001:6.0:6.0"},
        {"as ordered", true, false, "10000001:10.0:10.0;10000002:5.0:5.0"},
        {"issued later", false, true, "10000001:6.0:0.0"},
    };
    // Each case needs a new database, because taking over rewrites the sale lines.
    for (const Case& c : cases) {
        TakeOver o;
        // When goods are issued separately, the line comes over with ls_cksl 0, as nothing has
        // left the warehouse yet; otherwise it equals the quantity.
        o.s.goodsIssueEnabled = c.goodsIssue;
        const sales::TakenOrder t = takeOverOrder(o.dm, o.s, o.target(), kOrder, c.asOrdered);
        EXPECT_EQ(t.number, o.sale) << c.name;
        EXPECT_EQ(o.saleLines("g_sn||':'||ls_sl||':'||ls_cksl"), QString::fromLatin1(c.lines)) << c.name;
    }

    TakeOver o;
    const sales::TakenOrder t = takeOverOrder(o.dm, o.s, o.target(), kOrder, false);
    // Price, discount and tax kept; the amounts are those of 6, unrounded; the link kept.
    EXPECT_EQ(o.saleLines("ls_dj||'|'||ls_dzl||'|'||ls_tax||'|'||ls_je||'|'||ls_taxje||'|'||ls_zje||'|'||ls_bz||'|'||"
                          "gl_djh2||'|'||(id3=" + QByteArray::number(o.syringeLine) + ")"),
              QStringLiteral("10.0|0.9|13.0|54.0|7.02|61.02|急|XD22082810001|1"));
    EXPECT_EQ(t.header.party, kCustomer);
    EXPECT_EQ(t.header.note, QStringLiteral("订单备注"));
    EXPECT_EQ(t.header.trade.settleMode, 1);
    EXPECT_EQ(t.header.trade.accountName, QStringLiteral("现金"));
    EXPECT_EQ(t.header.trade.handler, QStringLiteral("100001"));

    // Saving the sale marks the order as taken over.
    DocHeader h = o.header(o.sale, 61.02);
    h.lineCount = 1;
    // The sale stays pending, which shows that saving alone sets ls_qk on the order, without
    // approval.
    o.s.approveOnSave = false;
    saveDocument(o.dm, o.s, saleKind(), saleRules(), h);
    EXPECT_EQ(o.value("select ls_qk from jxc_xsd where gl_djh=?", {kOrder}), QStringLiteral("True"));
    EXPECT_EQ(o.value("select ls_qk from jxc_xsd where gl_djh=?", {o.second}), QStringLiteral("False"));
}

TEST(SalesOrderTakeOver, DeliveredOrdersAreListedOnlyWhenAskedForAndChosenLinesJoinOneSaleForTheFirstCustomer)
{
    TakeOver o;
    OrderTakeOverSearch search{QDate(2022, 8, 1), QDate(2022, 8, 28), {}, false};
    // The higher number comes first. kOrder is listed although its masks are finished, because 6
    // syringes are outstanding.
    EXPECT_EQ(o.listed(takeOverOrdersQuery(search), "gl_djh"), (QStringList{o.second, kOrder}));
    o.dm.execSql(QStringLiteral("update jxc_xssp set ls_cksl=ls_sl,ls_dhbz=1 where gl_djh=?"), {kOrder});
    EXPECT_EQ(o.listed(takeOverOrdersQuery(search), "gl_djh"), QStringList{o.second});
    EXPECT_EQ(o.listed(takeOverLinesQuery(search), "gl_djh"), QStringList{o.second});
    // This adds the delivered orders to the list; it doesn't hide the open ones.
    search.finished = true;
    EXPECT_EQ(o.listed(takeOverOrdersQuery(search), "gl_djh"), (QStringList{o.second, kOrder}));
    search.key = QStringLiteral("二号");
    EXPECT_EQ(o.listed(takeOverOrdersQuery(search), "gl_djh"), QStringList{o.second});

    // A fully delivered line comes over only as ordered; the header is the first line's order.
    sales::TakenOrder t = takeOverOrderLines(o.dm, o.s, o.target(), {o.otherLine, o.syringeLine}, false);
    EXPECT_EQ(t.header.party, QStringLiteral("100002"));
    EXPECT_EQ(t.partyName, QStringLiteral("二号客户"));
    // ":1.0" is the operator's line without an order. The syringe line adds nothing, as 10 ordered
    // less 10 delivered leaves 0.
    EXPECT_EQ(o.saleLines("coalesce(gl_djh2,'')||':'||ls_sl"), QStringLiteral(":1.0;XD22082810002:3.0"))
        << "the operator's line stays, the delivered line adds nothing";
    // As ordered, the line brings its full 10 and is appended; unlike a whole order, chosen lines
    // don't replace what is there.
    takeOverOrderLines(o.dm, o.s, o.target(), {o.syringeLine}, true);
    EXPECT_EQ(o.saleLines("coalesce(gl_djh2,'')||':'||ls_sl"), QStringLiteral(":1.0;XD22082810002:3.0;XD22082810001:10.0"));

    // Another operator has lines under the sale's number: the operator's move on, the other's stay.
    o.dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl) values (?,?,'other',2)"), {o.sale, kSyringe});
    t = takeOverOrder(o.dm, o.s, o.target(), o.second, false);
    EXPECT_NE(t.number, o.sale);
    EXPECT_EQ(o.value("select group_concat(a_name,';') from jxc_lsxssp where gl_djh=?", {o.sale}), QStringLiteral("other"));
    // Only the 3 of the newly taken order stand under the new number; the operator's three earlier
    // lines were replaced rather than moved along.
    EXPECT_EQ(o.value("select group_concat(ls_sl,';') from jxc_lsxssp where gl_djh=?", {t.number}), QStringLiteral("3.0"));
}

TEST(SalesOrderTakeOver, ALineCountsItsBaseUnitsByTheFactorAndAWholeOrderCostsWhatTheGoodsCostNow)
{
    // Picks the sale line by the order it came from. The empty place between two bars in the
    // expected strings is t_zp.
    const char* taken = "select ls_zsl||'|'||ls_lsj||'|'||g_zhxs||'|'||t_zp||'|'||ls_cbj2||'|'||ls_cbj||'|'||ls_zcb "
                        "from jxc_lsxssp where gl_djh2=?";
    // A failed ASSERT leaves only this lambda, not the test that calls it.
    const auto prepare = [](TakeOver& o) {
        o.dm.execSql(QStringLiteral("update jxc_xssp set g_zhxs=12,ls_lsj=15 where id=?"), {o.syringeLine});
        o.dm.execSql(QStringLiteral("update jxc_kcsp set kc_cbj=7.5 where g_sn=?"), {kSyringe});
        // Makes sure that the current cost really reads 7.5 before the expected values below rely
        // on it.
        ASSERT_EQ(posting::getCostPriceAt(o.dm, o.s, kSyringe, kWarehouse, kToday), 7.5);
    };
    // 6 boxes of 12 left: 72 in the base unit; a whole order costs 7.5 a piece, chosen lines keep the order's 6.
    TakeOver whole;
    prepare(whole);
    takeOverOrder(whole.dm, whole.s, whole.target(), kOrder, false);
    // 6 × 12 = 72 pieces; a box costs 7.5 × 12 = 90, and six of them 540.
    EXPECT_EQ(whole.value(taken, {kOrder}), QStringLiteral("72.0|15.0|12.0||7.5|90.0|540.0"));
    TakeOver chosen;
    prepare(chosen);
    takeOverOrderLines(chosen.dm, chosen.s, chosen.target(), {chosen.syringeLine}, false);
    // Chosen lines keep the order's cost of 6 as it stands, without the factor: 6 × 6 = 36.
    EXPECT_EQ(chosen.value(taken, {kOrder}), QStringLiteral("72.0|15.0|12.0||6.0|6.0|36.0"));
}

TEST(SalesOrder, ABarcodeAddsOneLineWithoutStockCheckOrMergingAndAnExpiredBatchOnlyAsks)
{
    Orders o;
    // Switched on to show that order lines aren't merged even so.
    o.s.mergeSameBarcode = true;
    o.s.forbidExpiredSale = true;
    o.dm.execSql(QStringLiteral("update jxc_tkc set t_yxq='2022-07'"));
    // Less than the 12 pieces of one box, so a stock check would have to stop the scan.
    o.dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=0.5"));
    ScanRequest r{kOrder, kToday, kBoxBarcode, o.s.curOperatorName, false, kWarehouse, kCustomer};
    ScriptedQuestions ask;
    // The first scan is answered with no and adds no line. The two scans after it go through, and
    // each asks again.
    ask.answers = {false};
    ScanOutcome out = salesOrderRules().scan(o.dm, o.s, r, ask);
    EXPECT_EQ(ask.shown, QStringList{QString::fromUtf16(kExpiredQuestion)});
    EXPECT_EQ(out.lineId, 0);
    ask.shown.clear();
    for (int i = 0; i < 2; ++i)
        out = salesOrderRules().scan(o.dm, o.s, r, ask);
    EXPECT_EQ(ask.shown, (QStringList{QString::fromUtf16(kExpiredQuestion), QString::fromUtf16(kExpiredQuestion)}));
    // Two separate lines of one box each, with factor 12 and price 110. The "-" stands for a null
    // g_tmbz, which would otherwise drop the line from group_concat.
    EXPECT_EQ(o.value("select group_concat(dw_name||':'||ls_sl||':'||g_zhxs||':'||ls_dj||':'||coalesce(g_tmbz,'-'),';') "
                      "from jxc_xssp"),
              QStringLiteral("盒:1.0:12.0:110.0:-;盒:1.0:12.0:110.0:-"));
    EXPECT_EQ(o.value("select count(*) from jxc_lsxssp"), QStringLiteral("0"));
    r.noRepeat = true;
    ask.shown.clear();
    out = salesOrderRules().scan(o.dm, o.s, r, ask);
    EXPECT_EQ(out.refusal, QString::fromUtf16(kAlreadyAdded));

    // The unit's level price for a customer of level 1002, its preset price for level 1000.
    o.s.gradeWholesalePrices = true;
    // Two different prices show which column is read: level 1002 gets g_sj2 (55), level 1000 gets
    // g_sj (60).
    o.dm.execSql(QStringLiteral("update jxc_goodsdw set g_sj=60,g_sj2=55"));
    o.dm.execSql(QStringLiteral("update jxc_khxx set kt_sn='1002' where kh_sn=?"), {kCustomer});
    EXPECT_EQ(levelUnitPrice(o.dm, o.s, kCustomer, kSyringe, QStringLiteral("盒")), 55);
    o.dm.execSql(QStringLiteral("update jxc_khxx set kt_sn='1000' where kh_sn=?"), {kCustomer});
    EXPECT_EQ(levelUnitPrice(o.dm, o.s, kCustomer, kSyringe, QStringLiteral("盒")), 60);
}

// The approved order keeps the number; the other operator's header and line have to move together,
// still pending.
TEST(SalesOrder, ApprovalMovesAnotherOperatorsOrderUnderTheSameNumberToANumberOfItsOwn)
{
    Orders o;
    o.s.approveOnSave = false;
    o.line("jxc_xssp", kOrder, 10);
    saveDocument(o.dm, o.s, salesOrderKind(), salesOrderRules(), o.header(kOrder, 100));
    // Another operator saved an order of 3 under the same number meanwhile.
    o.dm.execSql(QStringLiteral("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,a_name,ls_status) values (?,?,?,?,'other',0)"),
                 {kOrder, kCustomer, kWarehouse, kToday});
    o.dm.execSql(QStringLiteral("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_sl) values (?,?,'other',3)"), {kOrder, kSyringe});
    ASSERT_TRUE(approveSalesOrder(o.dm, o.s, kOrder).approved());
    EXPECT_EQ(o.value("select a_name||'|'||ls_status||'|'||(select group_concat(ls_sl,';') from jxc_xssp l "
                      "where l.gl_djh=h.gl_djh) from jxc_xsd h where gl_djh=?",
                      {kOrder}),
              QStringLiteral("admin|1|10.0"));
    // The new number isn't known here, so the other order is found as the one whose number
    // differs. Its 3.0 shows that the line followed its header.
    EXPECT_EQ(o.value("select a_name||'|'||ls_status||'|'||(select group_concat(ls_sl,';') from jxc_xssp l "
                      "where l.gl_djh=h.gl_djh) from jxc_xsd h where gl_djh<>?",
                      {kOrder}),
              QStringLiteral("other|0|3.0"));
}
