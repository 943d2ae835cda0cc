#include "common/documents/save_pipeline.h"
#include "posting/uncheck.h"
#include "sales/sale.h"
#include "sales/sales_order.h"
#include "tests/sales/fixture.h"

#include <gtest/gtest.h>

using namespace common::documents;
using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;

namespace {

const QString kOrder = QStringLiteral("XD22082810001");

struct Prompts : posting::OperatorPrompts {
    void notice(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

struct Orders {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState s;

    Orders()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 100);
        s = adminState(dm);
        s.salesOrderEnabled = true;
        s.approveOnSave = true;
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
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
    void line(const char* table, const QString& number, double qty, const QString& order = {}, qint64 orderLine = 0)
    {
        dm.execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_taxje,"
                                  "ls_dzl,ls_tax,g_zhxs,ls_cbj,ls_cbj2,ls_zcb,ls_cksl,t_ph,t_yxq,dw_name,t_zp,g_tmbz,"
                                  "gl_djh2,id3) values (?,?,'admin',10,?,?,?,10,?,0,1,0,1,6,6,?,0,'B1','2024-05','支','','',?,?)")
                       .arg(QString::fromLatin1(table)),
                   {number, kSyringe, qty, qty, qty * 10, qty * 10, qty * 6, order, orderLine});
    }
    QString sell(const QString& number, double qty, qint64 orderLine)
    {
        line("jxc_lsxssp", number, qty, kOrder, orderLine);
        return saveDocument(dm, s, saleKind(), saleRules(), header(number, qty * 10)).number;
    }
    QString delivery() { return value("select ls_cksl||'|'||ls_dhbz from jxc_xssp where gl_djh=?", {kOrder}); }
};

}  // namespace

TEST(SalesOrder, ApprovalOnlyMarksAndDeliveriesFollowTheSalesThatTakeLinesOver)
{
    Orders o;
    o.line("jxc_xssp", kOrder, 10);
    o.dm.execSql(QStringLiteral("update jxc_xssp set ls_cksl=3,ls_dhbz=1"));   // left over from entering
    const SaveOutcome saved = saveDocument(o.dm, o.s, salesOrderKind(), salesOrderRules(), o.header(kOrder, 100));
    ASSERT_EQ(saved.number, kOrder);
    EXPECT_EQ(o.value("select ls_status||'|'||ls_checker||'|'||ls_chkrq from jxc_xsd"), QStringLiteral("1|admin|2022-08-28"));
    EXPECT_EQ(o.delivery(), QStringLiteral("0.0|0"));
    EXPECT_EQ(o.value("select count(*) from jxc_xssp where id2=id"), QStringLiteral("1"));
    EXPECT_EQ(o.value("select (select count(*) from jxc_goodslist)+(select count(*) from jxc_ysyfk)"), QStringLiteral("0"));
    EXPECT_EQ(o.value("select count(*) from jxc_log"), QStringLiteral("0"));
    const qint64 orderLine = o.value("select id2 from jxc_xssp").toLongLong();

    o.sell(QStringLiteral("XS22082810001"), 4, orderLine);
    EXPECT_EQ(o.delivery(), QStringLiteral("4.0|0"));
    db::Dataset lines(QStringLiteral("lines"), o.dm.ADOConn);
    const Query q = salesOrderLinesQuery(kOrder);
    lines.setSql(q.first, q.second);
    lines.open();
    EXPECT_EQ(lines.fieldByName(u"dsl").asString(), QStringLiteral("6"));
    const QString second = o.sell(QStringLiteral("XS22082810002"), 6, orderLine);
    EXPECT_EQ(o.delivery(), QStringLiteral("10.0|1"));

    Prompts prompts;
    ASSERT_EQ(posting::unCheckSale(o.dm, o.s, prompts, second), posting::UnpostResult::Ok);
    EXPECT_EQ(o.delivery(), QStringLiteral("4.0|0"));

    // Cancelled and approved again, the order keeps what the approved sale delivered.
    EXPECT_TRUE(cancelSalesOrderApproval(o.dm, kOrder));
    EXPECT_FALSE(cancelSalesOrderApproval(o.dm, kOrder));
    EXPECT_EQ(o.value("select ls_status||'|'||coalesce(ls_checker,'') from jxc_xsd"), QStringLiteral("0|"));
    EXPECT_TRUE(approveSalesOrder(o.dm, o.s, kOrder));
    EXPECT_FALSE(approveSalesOrder(o.dm, o.s, kOrder));
    EXPECT_EQ(o.delivery(), QStringLiteral("4.0|0"));
    EXPECT_EQ(o.value("select id2 from jxc_xssp").toLongLong(), orderLine);
}

TEST(SalesOrder, TheQueryListsApprovedOrdersToTheLastSecondOfTheRangeWithWhatIsOutstanding)
{
    Orders o;
    o.s.approveOnSave = false;
    o.line("jxc_xssp", kOrder, 10);
    DocHeader h = o.header(kOrder, 100);
    h.date = QStringLiteral("2023-06-30");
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
    EXPECT_EQ(o.value("select count(*) from jxc_log where log_note like '增加未审核销售订单%'"), QStringLiteral("1"));
    approveSalesOrder(o.dm, o.s, kOrder);
    EXPECT_EQ(count(s), 1);
    s.key = QStringLiteral("急_");
    EXPECT_EQ(count(s), 1);
    s.key = QStringLiteral("_x");
    EXPECT_EQ(count(s), 0);
    s.key.clear();
    s.lines = true;
    s.warehouse = QStringLiteral("-1");
    EXPECT_EQ(count(s), 1);
    s.warehouse = QStringLiteral("999999");
    EXPECT_EQ(count(s), 0);
}
