#include "pos/shift.h"
#include "pos/till_reports.h"
#include "tests/pos/fixture.h"

#include <gtest/gtest.h>

using namespace pos;
using namespace pos_tests;

namespace {

// Till documents of two cashiers whose names contain one another: sales, a return, a held
// sale, a sale without handler and one a second past the end of the day.
struct Reports : TillFixture {
    Reports()
    {
        dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos) values ('100002','张','100002','',1)"));
        dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos) values ('100003','张三','100002','',1)"));
        const struct {
            const char* number;
            const char* when;
            const char* cashier;
            const char* staff;
            double due;
            const char* note;
        } docs[] = {
            {"XS22082810001", "2022-08-28 09:00:00", "张", "100001", 30, ""},
            {"XS22082810002", "2022-08-28 23:59:59", "张", "", 12, ""},
            {"XT22082810001", "2022-08-28 10:00:00", "张", "100001", -12, ""},
            {"XS22082810003", "2022-08-28", "张", "100001", 50, "gd"},
            {"XS22082810004", "2022-08-28 11:00:00", "张三", "100001", 7, ""},
            {"XS22082910001", "2022-08-29 00:00:00", "张", "100001", 99, ""},
        };
        for (const auto& d : docs) {
            dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,pos_xsrq,a_name,u_sn,ck_sn,kh_sn,pos_yfje,pos_sfje,pos_xj,"
                                      "pos_note) values (?,?,?,?,?,'100001',?,?,?,?)"),
                       {QString::fromLatin1(d.number), QString::fromLatin1(d.when), QString::fromUtf8(d.cashier), QString::fromLatin1(d.staff),
                        kStore, d.due, d.due, d.due, QString::fromLatin1(d.note)});
            dm.execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_zcb,a_name,dw_name,t_zp) "
                                      "values (?,?,12,?,?,?,?,'支','')"),
                       {QString::fromLatin1(d.number), kSyringe, d.due / 12, d.due, d.due / 2, QString::fromUtf8(d.cashier)});
        }
    }
    TillReportFilter day() const
    {
        TillReportFilter f;
        f.from = f.to = QDate(2022, 8, 28);
        f.start = QStringLiteral("2022-08-28 00:00:00");
        f.end = QStringLiteral("2022-08-28 23:59:59");
        return f;
    }
    // A column of every row, "," between them.
    QString column(const statistics::Statistic& s, const statistics::Query& q, const char* field)
    {
        statistics::runStatistic(dm, s, q);
        db::Dataset& rows = dm.query(s.dataset);
        QStringList out;
        for (int r = 0; r < rows.recordCount(); ++r)
            out << rows.text(r, rows.fieldIndex(QString::fromLatin1(field)));
        return out.join(u',');
    }
};

}  // namespace

TEST(TillReports, TheJournalListsReturnsNetLeavesHeldSalesOutAndMatchesTheCashierExactly)
{
    Reports r;
    TillReportFilter f = r.day();
    EXPECT_EQ(r.column(tillJournalDocuments(), tillJournalDocumentsQuery(f), "gl_djh"),
              QStringLiteral("XS22082810002,XS22082810004,XT22082810001,XS22082810001"));
    EXPECT_EQ(r.column(tillJournalDocuments(), tillJournalDocumentsQuery(f), "pos_sfje"), QStringLiteral("12,7,-12,30"));
    f.cashier = QStringLiteral("张");
    EXPECT_EQ(r.column(tillJournalDocuments(), tillJournalDocumentsQuery(f), "gl_djh"),
              QStringLiteral("XS22082810002,XT22082810001,XS22082810001"));
    // The handler chosen: the sale without one is no longer among them.
    f.staffCode = QStringLiteral("100001");
    EXPECT_EQ(r.column(tillJournalDocuments(), tillJournalDocumentsQuery(f), "gl_djh"),
              QStringLiteral("XT22082810001,XS22082810001"));

    TillReportFilter lines = r.day();
    EXPECT_EQ(r.column(tillJournalLines(), tillJournalLinesQuery(lines), "pos_zje"), QStringLiteral("12,7,-12,30"));
    lines.key = QStringLiteral("XT2208");
    EXPECT_EQ(r.column(tillJournalLines(), tillJournalLinesQuery(lines), "gl_djh"), QStringLiteral("XT22082810001"));
    lines.key = QStringLiteral("注射");
    EXPECT_EQ(r.column(tillJournalLines(), tillJournalLinesQuery(lines), "g_name"),
              QStringLiteral("注射器,注射器,注射器,注射器"));

    // A bound operator sees only the tills of his warehouses.
    f = r.day();
    f.boundOperator = QStringLiteral("100009");
    EXPECT_EQ(r.column(tillJournalDocuments(), tillJournalDocumentsQuery(f), "gl_djh"), QString());
    r.dm.execSql(QStringLiteral("update jxc_ckxx set ck_asn='100009' where ck_sn=?"), {kStore});
    EXPECT_EQ(r.column(tillJournalLines(), tillJournalLinesQuery(f), "gl_djh").count(u','), 3);
    f.boundOperator = QStringLiteral("10000");
    EXPECT_EQ(r.column(tillJournalDocuments(), tillJournalDocumentsQuery(f), "gl_djh"), QString());
}

TEST(TillReports, TakingsPerCashierAreNetToTheSecondAndExact)
{
    Reports r;
    TillReportFilter f = r.day();
    EXPECT_EQ(r.column(takingsPerCashier(), takingsPerCashierQuery(f), "a_name"), QStringLiteral("张,张三"));
    EXPECT_EQ(r.column(takingsPerCashier(), takingsPerCashierQuery(f), "yfje"), QStringLiteral("30,7"));
    EXPECT_EQ(r.column(takingsPerCashier(), takingsPerCashierQuery(f), "sn"), QStringLiteral("100002,100003"));
    EXPECT_EQ(r.column(cashierDocuments(), cashierDocumentsQuery(f, QStringLiteral("张")), "gl_djh"),
              QStringLiteral("XS22082810002,XT22082810001,XS22082810001"));
    // One second less at the end leaves the sale at 23:59:59 out.
    f.end = QStringLiteral("2022-08-28 23:59:58");
    EXPECT_EQ(r.column(takingsPerCashier(), takingsPerCashierQuery(f), "sfje"), QStringLiteral("18,7"));
    f = r.day();
    f.cashier = QStringLiteral("张");
    EXPECT_EQ(r.column(takingsPerCashier(), takingsPerCashierQuery(f), "a_name"), QStringLiteral("张"));
    EXPECT_EQ(r.column(takingsLines(), takingsLinesQuery(f), "gl_djh"),
              QStringLiteral("XT22082810001,XS22082810002,XS22082810001"));
    EXPECT_EQ(r.column(takingsLines(), takingsLinesQuery(f), "lr"), QStringLiteral("-6,6,15"));
}

TEST(TillReports, CashEntriesOfTillAndOfficeShareOneSequenceAndAreListedExactly)
{
    Reports r;
    r.state.curOperatorName = QStringLiteral("张三");
    EXPECT_EQ(saveCashEntry(r.dm, r.state, CashEntry::In, 100), QStringLiteral("RK22082810001"));
    EXPECT_EQ(saveOfficeCashEntry(r.dm, CashEntry::In, -5, QStringLiteral("张")), QStringLiteral("RK22082810002"));
    EXPECT_EQ(saveOfficeCashEntry(r.dm, CashEntry::Out, 20, QStringLiteral("张")), QStringLiteral("CK22082810001"));
    EXPECT_EQ(r.value(QStringLiteral("select crk_rq from jxc_crk where gl_djh='CK22082810001'")), QStringLiteral("2022-08-28"));
    TillReportFilter f = r.day();
    EXPECT_EQ(r.column(cashEntries(), cashEntriesQuery(f), "gl_djh"),
              QStringLiteral("CK22082810001,RK22082810002,RK22082810001"));
    EXPECT_EQ(r.column(cashEntries(), cashEntriesQuery(f), "rkje"), QStringLiteral("0,-5,100"));
    EXPECT_EQ(r.column(cashEntries(), cashEntriesQuery(f), "ckje"), QStringLiteral("20,0,0"));
    EXPECT_EQ(r.column(cashEntries(), cashEntriesQuery(f), "dnote"), QStringLiteral("POS 出款,POS 入款,POS 入款"));
    f.cashier = QStringLiteral("张");
    EXPECT_EQ(r.column(cashEntries(), cashEntriesQuery(f), "gl_djh"), QStringLiteral("CK22082810001,RK22082810002"));
}

TEST(TillReports, GoodsSalesNetTheirReturnsAndTheDetailTakesTheCashierExactly)
{
    Reports r;
    // A mask sold three times and returned once.
    for (const char* number : {"XS22082810001", "XS22082810002", "XS22082810004", "XT22082810001"}) {
        const bool back = number[1] == 'T';
        r.dm.execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,a_name,dw_name,t_zp) "
                                    "values (?,?,1,?,?,'张','只','')"),
                     {QString::fromLatin1(number), kMask, back ? -1.0 : 2.0, back ? -1.0 : 2.0});
    }
    TillReportFilter f = r.day();
    EXPECT_EQ(r.column(tillGoodsSales(), tillGoodsSalesQuery(f), "g_sn"), kSyringe + u',' + kMask);
    EXPECT_EQ(r.column(tillGoodsSales(), tillGoodsSalesQuery(f), "zje"), QStringLiteral("37,5"));
    f.key = QStringLiteral("KZ");
    EXPECT_EQ(r.column(tillGoodsSales(), tillGoodsSalesQuery(f), "gname"), QStringLiteral("口罩"));
    EXPECT_EQ(r.column(tillGoodsSales(), tillGoodsSalesQuery(f), "sl"), QStringLiteral("5"));

    f = r.day();
    EXPECT_EQ(r.column(tillGoodsLines(), tillGoodsLinesQuery(f, kSyringe), "gl_djh"),
              QStringLiteral("XS22082810002,XS22082810004,XT22082810001,XS22082810001"));
    f.cashier = QStringLiteral("张");
    EXPECT_EQ(r.column(tillGoodsLines(), tillGoodsLinesQuery(f, kSyringe), "gl_djh"),
              QStringLiteral("XS22082810002,XT22082810001,XS22082810001"));
}

TEST(TillReports, MemberSalesListOnlyMembersByKindClassAndKeyWithTheirLedgerMargins)
{
    Reports r;
    r.dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_mobile,hy_status,hl_sn) "
                                "values ('000001','0001','王五','WW','13900000001',1,'100002')"));
    r.dm.execSql(QStringLiteral("update jxc_posxsd set hy_sn='000001' where gl_djh in ('XS22082810001','XT22082810001','XS22082810003')"));
    const struct {
        const char* number;
        const char* flag;
        double total;
        double profit;
    } ledger[] = {{"XS22082810001", "xs", 30, 15}, {"XT22082810001", "xt", -12, -6}, {"XS22082810002", "xs", 12, 6},
                  {"XS22082810001", "xs", 0, -1}};
    for (const auto& l : ledger)
        r.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_zje,gl_lr,ck_sn) "
                                    "values (?,?,'2022-08-28 10:00:00',?,'注射器',?,?,?)"),
                     {QString::fromLatin1(l.flag), QString::fromLatin1(l.number), kSyringe, l.total, l.profit, kStore});
    MemberSalesFilter f;
    static_cast<TillReportFilter&>(f) = r.day();
    // The held sale of the member and the sales without one stay out.
    EXPECT_EQ(r.column(memberDocuments(), memberDocumentsQuery(f), "gl_djh"), QStringLiteral("XT22082810001,XS22082810001"));
    EXPECT_EQ(r.column(memberDocuments(), memberDocumentsQuery(f), "dlx"), QStringLiteral("销售退货单,商品销售单"));
    f.kind = QStringLiteral("XT");
    EXPECT_EQ(r.column(memberDocuments(), memberDocumentsQuery(f), "pos_yfje"), QStringLiteral("-12"));
    EXPECT_EQ(r.column(memberLedgerLines(), memberLedgerLinesQuery(f), "gl_djh"), QStringLiteral("XT22082810001"));
    f.kind.clear();
    EXPECT_EQ(r.column(memberLedgerLines(), memberLedgerLinesQuery(f), "lrl"), QStringLiteral("0,50,50"));
    f.key = QStringLiteral("1390000");
    EXPECT_EQ(r.column(memberDocuments(), memberDocumentsQuery(f), "hy_name"), QStringLiteral("王五,王五"));
    f.classCode = QStringLiteral("100001");
    EXPECT_EQ(r.column(memberDocuments(), memberDocumentsQuery(f), "gl_djh"), QString());
    EXPECT_EQ(r.column(memberDocumentLines(), memberDocumentLinesQuery(QStringLiteral("XS22082810001")), "g_name"),
              QStringLiteral("注射器"));
}
