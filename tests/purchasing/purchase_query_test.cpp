/*
 * Runs the purchase browse queries, the return and payment checks and the bulk cancellation
 * against a test database and compares the results with literal values. Browsed fills in three
 * posted documents and their ledger rows by raw inserts, so the queries are tested apart from the
 * posting code; its rows() runs the SQL and parameters a query function returns and hands back one
 * column in result order. august() supplies the filter that the tests then change field by field.
 * The cancellation test works from plain Books instead and approves real receipts first, since it
 * needs something posted to undo.
 */
#include "posting/documents.h"
#include "posting/uncheck.h"
#include "purchasing/purchase_query.h"
#include "tests/purchasing/books.h"

#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using Kind = BrowseFilter::Kind;

namespace {

const QString kCj1 = QStringLiteral("CJ22080110001");
const QString kCj2 = QStringLiteral("CJ22081010001");
const QString kCt1 = QStringLiteral("CT22080310001");

// Two approved receipts and one approved return of August, with a ledger row each.
struct Browsed : Books {
    // Document date and approval date differ for kCj1 (1st, approved on the 5th) and kCt1 (3rd,
    // approved on the 12th), which lets a test tell the two date kinds apart. The open amounts are
    // 100 - 100 = 0, 50 - 20 = 30 and -100 + 30 = -70. A changed figure here moves expected values
    // in several tests.
    Browsed()
    {
        header("jxc_jhd", "j_sn,ghs_sn,ck_sn,u_sn,j_jhrq,j_chkrq,j_yfje,j_sfje,j_yhje,j_hkje,j_status,j_th,j_note",
               {kCj1, QStringLiteral("2022-08-01"), QStringLiteral("2022-08-05"), 100, 100, 0, 0});
        header("jxc_jhd", "j_sn,ghs_sn,ck_sn,u_sn,j_jhrq,j_chkrq,j_yfje,j_sfje,j_yhje,j_hkje,j_status,j_th,j_note",
               {kCj2, QStringLiteral("2022-08-10"), QStringLiteral("2022-08-10"), 50, 20, 0, 0});
        header("jxc_thd", "gl_djh,ghs_sn,ck_sn,u_sn,th_thrq,th_chkrq,th_yfje,th_sfje,th_hkje,th_status,th_qk,th_jsfs,th_note",
               {kCt1, QStringLiteral("2022-08-03"), QStringLiteral("2022-08-12"), -100, -30, 0});
        ledger(kCj1, "cj", "2022-08-01", "2022-08-05", kSyringe, 10, 100);
        ledger(kCj2, "cj", "2022-08-10", "2022-08-10", kMask, 5, 50);
        ledger(kCt1, "ct", "2022-08-03", "2022-08-12", kSyringe, -4, -40);
    }
    void header(const char* table, const char* columns, const db::Params& v)
    {
        // number, dates and amounts vary; supplier, warehouse and handler are the built-in ones.
        db::Params p{v[0], QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("100001"), v[1], v[2],
                     v[3], v[4], v[5]};
        // Nine placeholders cover the values both tables share, and the branch below adds the tail
        // that brings the list to thirteen columns. A receipt takes v[6] as a tenth value; a
        // return is passed just six values, so v[6] must not be read for it. Table and column
        // names are spliced in because placeholders stand for values only.
        QString sql = QStringLiteral("insert into %1 (%2) values (?,?,?,?,?,?,?,?,?,")
                          .arg(QLatin1StringView(table), QLatin1StringView(columns));
        if (QLatin1StringView(table) == QLatin1StringView("jxc_jhd")) {
            p.emplace_back(v[6]);
            sql += QStringLiteral("?,1,0,'')");
        } else {
            sql += QStringLiteral("1,0,1,'')");
        }
        dm.execSql(sql, p);
    }
    // Quantity and total arrive signed: the return passes -4 and -40, so a sum over the ledger
    // nets it against the receipts. The total goes into both gl_zje and gl_je, with a tax amount
    // of 0.
    void ledger(const QString& number, const char* flag, const char* date, const char* checked, const QString& goods,
                double qty, double total)
    {
        dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_djh,gl_flag,gl_kdrq,gl_chkrq,g_sn,gl_sl,gl_zje,gl_je,gl_taxje,"
                                  "ck_sn,ghs_sn,ghs_name,a_name) values (?,?,?,?,?,?,?,?,0,'100001','100001','普通供货商','admin')"),
                   {number, QString::fromLatin1(flag), QString::fromLatin1(date), QString::fromLatin1(checked), goods, qty,
                    total, total});
    }
    // Row order is kept, so comparing with a QStringList checks the sorting as well as the
    // selection. A query without rows gives an empty list.
    QStringList rows(const BrowseQuery& q, const char16_t* field)
    {
        db::Dataset ds(QStringLiteral("browse"), dm.ADOConn);
        ds.setSql(q.first, q.second);
        ds.open();
        QStringList out;
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.text(row, ds.fieldIndex(field));
        return out;
    }
};

BrowseFilter august()
{
    BrowseFilter f;
    f.from = QDate(2022, 8, 1);
    f.to = QDate(2022, 8, 31);
    return f;
}

}  // namespace

// The document view by kind, date kind and order.
TEST(PurchaseQuery, DocumentsByKindDateAndOrder)
{
    Browsed b;
    struct Case {
        const char* what;
        Kind kind;
        bool byApproval;
        bool descending;
        QDate from, to;
        QStringList expected;
    };
    const QDate first(2022, 8, 1), last(2022, 8, 31);
    // By approval date from the 4th to the 11th, kCj1 (5th) and kCj2 (10th) match and kCt1 (12th)
    // does not. By document date the same range would hold kCj2 alone, so the case fails if the
    // wrong date is used.
    const Case cases[] = {
        {"all, newest first", Kind::All, false, true, first, last, {kCj2, kCt1, kCj1}},
        {"oldest first", Kind::All, false, false, first, last, {kCj1, kCt1, kCj2}},
        {"receipts", Kind::Receipts, false, true, first, last, {kCj2, kCj1}},
        {"returns", Kind::Returns, false, true, first, last, {kCt1}},
        {"owed: a return of -70 is not", Kind::Owed, false, true, first, last, {kCj2}},
        {"by approval date", Kind::All, true, false, QDate(2022, 8, 4), QDate(2022, 8, 11), {kCj1, kCj2}},
        {"all time", Kind::All, false, true, QDate(2000, 1, 1), QDate(9999, 12, 31), {kCj2, kCt1, kCj1}},
    };
    for (const Case& c : cases) {
        BrowseFilter f = august();
        f.kind = c.kind;
        f.byApprovalDate = c.byApproval;
        f.descending = c.descending;
        f.from = c.from;
        f.to = c.to;
        EXPECT_EQ(b.rows(browseDocuments(b.state, f), u"djh"), c.expected) << c.what;
    }
    // august() sets no order, so this also pins the default, newest first: 50 - 20, then -100 +
    // 30, then 100 - 100.
    EXPECT_EQ(b.rows(browseDocuments(b.state, august()), u"wfje"), (QStringList{QStringLiteral("30"), QStringLiteral("-70"),
                                                                                QStringLiteral("0")}));

    BrowseFilter f = august();
    // These digits occur in CJ22081010001 alone, after its first four characters, so the key has
    // to match inside the number and not just at its start.
    f.key = QStringLiteral("0810");
    EXPECT_EQ(b.rows(browseDocuments(b.state, f), u"djh"), QStringList{kCj2});
    f.key = QStringLiteral("%");
    EXPECT_TRUE(b.rows(browseDocuments(b.state, f), u"djh").isEmpty()) << "a % is a plain character";
}

// The summary nets returns against receipts; the class filter takes sub-classes in the
// summary and the detail and leaves the documents alone; an unknown class lists nothing.
TEST(PurchaseQuery, SummaryAndDetailWithTheAdvancedFilters)
{
    Browsed b;
    // Syringes come to 10 - 4 = 6, masks to 5.
    EXPECT_EQ(b.rows(browseSummary(b.state, august()), u"sl"), (QStringList{QStringLiteral("6"), QStringLiteral("5")}));
    EXPECT_EQ(b.rows(goodsLedgerRows(b.state, august(), kSyringe), u"gl_djh"), (QStringList{kCt1, kCj1}));
    EXPECT_EQ(b.rows(browseDetail(b.state, august()), u"gl_djh"), (QStringList{kCj2, kCt1, kCj1}));

    BrowseFilter f = august();
    // The three ledger rows cover both goods, so class 10 has to take in the classes of both.
    f.classCode = QStringLiteral("10");
    EXPECT_EQ(b.rows(browseDetail(b.state, f), u"gl_djh").size(), 3);
    f.classCode = QStringLiteral("2");
    EXPECT_TRUE(b.rows(browseSummary(b.state, f), u"g_sn").isEmpty());
    EXPECT_TRUE(b.rows(browseDetail(b.state, f), u"g_sn").isEmpty());
    EXPECT_EQ(b.rows(browseDocuments(b.state, f), u"djh").size(), 3);

    f = august();
    f.kind = Kind::Owed;
    EXPECT_EQ(b.rows(browseDetail(b.state, f), u"gl_djh"), QStringList{kCj2}) << "the rows of documents still owed";
    f = august();
    // The ledger rows carry admin as a_name; a name without rows must give an empty list, not a
    // filter that is ignored.
    f.operatorName = QStringLiteral("nobody");
    EXPECT_TRUE(b.rows(browseDetail(b.state, f), u"gl_djh").isEmpty());
}

TEST(PurchaseQuery, WholeReturnAndPaymentTests)
{
    Browsed b;
    EXPECT_EQ(wholeReturnRefusal(b.dm, kCt1), QStringLiteral("单据") + kCt1 + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));
    EXPECT_EQ(wholeReturnRefusal(b.dm, kCj1), QString());
    // header() stored j_th as 0. With 1 the receipt counts as returned in whole, and the number
    // that passed just above is refused.
    b.dm.execSql(QStringLiteral("update jxc_jhd set j_th=1 where j_sn=?"), {kCj1});
    EXPECT_EQ(wholeReturnRefusal(b.dm, kCj1), QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));

    struct Case {
        const char* number;
        double due, paid, discount, byDocument;
        bool needs;
    };
    // In these cases a payment is needed when due - paid - discount - byDocument is not zero: 100
    // - 60 - 10 - 30 = 0 needs none, while 20 by document leaves 10. Returns use the same sum with
    // negative amounts: -100 + 30 + 70 = 0 is settled, and with 0 by document -70 stays open.
    const Case cases[] = {
        {"CJ1", 100, 60, 10, 30, false}, {"CJ1", 100, 60, 10, 20, true},
        {"CT1", -100, -30, 0, -70, false}, {"CT1", -100, -30, 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needsPayment(QString::fromLatin1(c.number), c.due, c.paid, c.discount, c.byDocument), c.needs)
            << c.number << " " << c.byDocument;
}

// "全部取消" cancels what it can without asking, counts it, and clears its slot afterwards.
TEST(PurchaseQuery, CancelAllCountsWhatWasCancelled)
{
    Books b;
    b.pending(kNumber, 100, 100, 0);
    const QString second = QStringLiteral("CJ22082810002");
    b.pending(second, 100, 100, 0);
    ASSERT_TRUE(posting::approvePurchaseReceipt(b.dm, b.state, kNumber));
    ASSERT_TRUE(posting::approvePurchaseReceipt(b.dm, b.state, second));
    struct Prompts : posting::OperatorPrompts {
        int asked = 0;
        void notice(const QString&) override {}
        bool confirm(const QString&) override
        {
            ++asked;
            return true;
        }
    } prompts;
    // The number in the middle has no receipt. It counts towards the total of 3 but not towards
    // the 2 cancelled, and it does not stop the run, as the receipt after it is cancelled too.
    // confirm() would answer yes, so it takes the zero in asked to show that no question was put.
    const CancelAllResult r =
        cancelAllApprovals(b.dm, b.state, prompts, {kNumber, QStringLiteral("CJ22082899999"), second});
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.cancelled, 2);
    EXPECT_EQ(prompts.asked, 0);
    EXPECT_EQ(b.dm.getSqlValue(QStringLiteral("select count(*) from jxc_jhd where j_status=1")), QStringLiteral("0"));
    EXPECT_EQ(r.summary(), QStringLiteral("取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，\r\n\r\n如果有未取消审核的单据，"
                                          "\r\n\r\n请单独取消审核！"));
}
