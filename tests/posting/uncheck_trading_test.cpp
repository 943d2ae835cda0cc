// Cancelling the approval of purchase receipts, purchase returns, sales and customer returns:
// approve then cancel leaves every figure as it was; the refusals on the way.

#include "posting/balances.h"
#include "posting/collections.h"
#include "posting/member_credit.h"
#include "posting/uncheck.h"
#include "tests/posting/documents.h"
#include "tests/posting/ledger_fixture.h"

#include <gtest/gtest.h>

using namespace posting_tests;
using posting::UnpostResult;

namespace {

const QString kDay = QStringLiteral("2022-08-20");

// Books with stock of both products from an opening receipt, a sale after the 20th, a cash
// row whose note names the documents of the tests, an order line of each side and a member.
void openBooks(Books& b)
{
    b.state.curRoleCode = QStringLiteral("100001");
    b.state.invoiceEnabled = true;
    b.state.purchaseOrderEnabled = true;
    b.state.salesOrderEnabled = true;
    // The lines without a product use the default one. For it, 10 pieces at 10 and 6 at 12 make
    // 172 for 16 pieces, an average of 10.75, which is the cost the sales and customer returns in
    // kCases carry.
    ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22080110001", .date = "2022-08-01",
                           .lines = {{.qty = 10, .price = 10, .batch = "P1"},
                                     {.qty = 6, .price = 12, .batch = "P2"},
                                     {.product = kProductB, .qty = 20, .price = 6, .batch = "P1"}},
                           .paid = 100, .mode = 1}));
    // Dated after the 20th on purpose: the documents in kCases are posted and cancelled behind it,
    // so anything that runs on in date order has a later row to keep right.
    ASSERT_TRUE(b.approve({.kind = Kind::Sale, .number = "XS22082510001", .date = "2022-08-25",
                           .lines = {{.qty = 4, .price = 15, .batch = "P1", .cost = 10.75}}, .paid = 0, .mode = 1}));
    // The row has a number of its own and mentions the tested documents only in its note. A
    // cancellation that searched notes for the number would hit it by mistake.
    b.dm().execSql(QStringLiteral(R"(
        insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_note, xj_chk, xj_ljje)
        values ('2022-08-22', 'XJ22082210001', '现金收入', 50, '现金',
                '补收CJ22082010001、CT22082010001、XS22082010001、XT22082010001的差价', '1', 0))"));
    // The row goes in with a zero in xj_ljje, so the balances of 现金 are recalculated from its date
    // before any test takes its snapshot.
    posting::recalcAccountBalances(b.dm(), QStringLiteral("现金"), QStringLiteral("2022-08-22"));
    // Five pieces ordered and none received yet. This order line and the sales one below stay the
    // only rows in their tables, which fromOrderWithFreight relies on.
    b.dm().execSql(QStringLiteral(
        "insert into jxc_cgsp (gl_djh, g_sn, jh_sl, jh_rksl, jh_qxsl) values ('CD22081510001', '10000001', 5, 0, 0)"));
    b.dm().execSql(QStringLiteral(
        "insert into jxc_xssp (gl_djh, g_sn, ls_sl, ls_cksl, ls_dhbz) values ('XD22081510001', '10000001', 3, 0, 0)"));
    // Trading lines refer to an order line through its id2, so it has to be filled before a
    // document can be linked.
    b.dm().execSql(QStringLiteral("update jxc_cgsp set id2=id"));
    b.dm().execSql(QStringLiteral("update jxc_xssp set id2=id"));
    // The member starts with no points and 100 in hy_zhje, the figures that creditTheMember
    // measures its result against.
    b.dm().execSql(QStringLiteral(R"(
        insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, hy_zhje, hy_ye, hy_zje, hy_cs, hy_sj)
        values ('M1', '0001', '会员', '100001', '100001', 0, 0, 100, 0, 0, 0, 1))"));
}

// Links a saved document to the order line of its side and adds freight paid by us. It runs
// between saving and approval, so that the approval already sees both. Anything other than a
// receipt is treated as a sale.
void fromOrderWithFreight(Books& b, const Doc& d)
{
    if (d.kind == Kind::Receipt) {
        // Only the line of batch P1 gets the link, so a document from an order and a line without
        // one are covered together. The subquery has no filter and works because there is exactly
        // one order line.
        b.dm().execSql(QStringLiteral("update jxc_jhsp set id3=(select id2 from jxc_cgsp) where j_sn=? and t_ph='P1'"),
                       {d.number});
        b.dm().execSql(QStringLiteral("update jxc_jhd set j_yf=30, j_bzf=4, j_yffs='我方付运费' where j_sn=?"), {d.number});
    } else {
        b.dm().execSql(QStringLiteral(
                           "update jxc_lsxssp set id3=(select id2 from jxc_xssp) where gl_djh=? and t_ph='P1'"),
                       {d.number});
        b.dm().execSql(QStringLiteral("update jxc_lsxsd set ls_yf=10, ls_yffs='我方付运费' where gl_djh=?"), {d.number});
    }
}

// Collected against the sale in the single-document dialog, with a round-off, and approved.
void collectAgainstTheSale(Books& b, const Doc& d)
{
    // The sale comes to 5*15 = 75 with 30 paid at once, which leaves 45. The collection settles it
    // exactly: 40 received plus 5 rounded off. It refers to the sale through gl_djh2 and is
    // written unapproved, because postCollection does the posting.
    b.dm().execSql(QStringLiteral(R"(
        insert into jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_mlje, k_flag, k_type,
                                  k_djlx, k_djtxt, gl_djh2, k_note, k_check, u_sn, a_name, k_ghskh)
        values ('SK22082210001', '2022-08-22', '现金', 0, 40, 0, 0, 0, 5, -1, 'kh', 'SK', '单据收款', ?, ?, 0,
                '100001', 'admin', '100001'))"),
                   {d.number, QStringLiteral("单据【") + d.number + QStringLiteral("】收款 ")});
    ASSERT_TRUE(posting::postCollection(b.dm(), b.state, QStringLiteral("SK22082210001")));
}

// Sold at the till to a member: the till's own rows, the sale marked as a till sale, and the
// member credited.
void tillSale(Books& b, const Doc& d)
{
    // One point for each full 10 spent; creditTheMember counts on this value.
    b.state.amountPerPoint = 10;
    // Done before approval, so the sale is already marked as a till sale of member M1 when it is
    // posted.
    b.dm().execSql(QStringLiteral("update jxc_lsxsd set ls_dhbz=1, hy_sn='M1' where gl_djh=?"), {d.number});
    // Of the 45 due, 20 come from the member's stored value. Both till rows carry the number of
    // the sale, and cancelling the sale has to remove them with it.
    b.dm().execSql(QStringLiteral(R"(
        insert into jxc_posxsd (gl_djh, hy_sn, pos_xsrq, pos_yfje, pos_sfje, pos_czk) values (?, 'M1', ?, 45, 45, 20))"),
                   {d.number, d.date + QStringLiteral(" 10:00:00")});
    b.dm().execSql(QStringLiteral(
                       "insert into jxc_posxssp (gl_djh, g_sn, pos_sl, pos_zje) values (?, '10000001', 3, 45)"),
                   {d.number});
}

void creditTheMember(Books& b, const Doc& d)
{
    // Runs after approval as a separate posting. The cancellation has to take it back as well,
    // since the snapshot it is compared with was taken before the sale.
    posting::postPosMemberSale(b.dm(), b.state, d.number, QStringLiteral("M1"), posting::MemberSaleMode::Sale);
    // 45 less the 20 paid from the stored value earn 2 points.
    EXPECT_EQ(b.value(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn='M1'")), QStringLiteral("2"));
    // The stored value drops from 100 by the 20 used. Checking both figures here makes sure that
    // there is a credit to undo.
    EXPECT_EQ(b.value(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn='M1'")), QStringLiteral("80"));
}

// One row of the approve-then-cancel test: the document, where to read its header back, and
// optional steps around the approval.
struct TradingCase {
    const char* name;
    Doc doc;
    const char* header;
    // Receipts keep their number in j_sn, the other kinds in gl_djh, so it cannot be fixed in the
    // query.
    const char* number;    // number column of the header
    const char* columns;   // prefix of its status, checker and settled columns
    // Gets the saved but still unapproved document. Both hooks may be null, and the returns use
    // neither.
    void (*prepare)(Books&, const Doc&) = nullptr;   // after saving, before approval
    void (*after)(Books&, const Doc&) = nullptr;     // after approval
};

// Each document has two lines of one product in one warehouse, from two batches.
const TradingCase kCases[] = {
    {"receipt from an order, with freight",
     {.kind = Kind::Receipt, .number = "CJ22082010001", .date = "2022-08-20",
      .lines = {{.qty = 5, .price = 11, .batch = "P1"}, {.qty = 3, .price = 13, .batch = "P3"}}, .paid = 20},
     "jxc_jhd", "j_sn", "j_", fromOrderWithFreight},
    {"sale from an order, with freight and a collection",
     {.kind = Kind::Sale, .number = "XS22082010001", .date = "2022-08-20",
      .lines = {{.qty = 3, .price = 15, .batch = "P1", .cost = 10.75}, {.qty = 2, .price = 15, .batch = "P2", .cost = 10.75}},
      .paid = 30},
     "jxc_lsxsd", "gl_djh", "ls_", fromOrderWithFreight, collectAgainstTheSale},
    {"till sale to a member",
     {.kind = Kind::Sale, .number = "XS22082010002", .date = "2022-08-20",
      .lines = {{.qty = 3, .price = 15, .batch = "P1", .cost = 10.75}}, .paid = 45, .mode = 0},
     "jxc_lsxsd", "gl_djh", "ls_", tillSale, creditTheMember},
    {"customer return",
     {.kind = Kind::CustomerReturn, .number = "XT22082010001", .date = "2022-08-20",
      .lines = {{.qty = 2, .price = 15, .batch = "P1", .cost = 10.75}, {.qty = 1, .price = 15, .batch = "P2", .cost = 10.75}},
      .paid = 20},
     "jxc_xsthd", "gl_djh", "th_"},
    {"purchase return",
     {.kind = Kind::PurchaseReturn, .number = "CT22082010001", .date = "2022-08-20",
      .lines = {{.qty = 2, .price = 10, .batch = "P1"}, {.qty = 1, .price = 12, .batch = "P2"}}, .paid = 10},
     "jxc_thd", "gl_djh", "th_"},
};

}  // namespace

// For each document: snapshot, save, prepare, approve, follow up, cancel, compare. Follow-up
// postings such as a collection or a member credit are not cancelled separately; cancelling the
// document alone has to bring the figures back.
TEST(UncheckTradingDocuments, ApproveThenCancelLeavesEveryFigureAsItWas)
{
    for (const TradingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Books b;
        openBooks(b);
        // Taken before the document is even saved. It still matches after the cancellation, when
        // the document remains as a pending one, so the snapshot does not react to pending
        // documents.
        const Snapshot before = ledgerSnapshot(b.dm());
        b.write(c.doc);
        if (c.prepare)
            c.prepare(b, c.doc);
        ASSERT_TRUE(b.approve(c.doc.kind, c.doc.number));
        if (c.after)
            c.after(b, c.doc);
        // Makes sure that the approval and its follow-up changed something; otherwise the
        // comparison after cancelling would prove nothing.
        ASSERT_NE(ledgerSnapshot(b.dm()), before);

        ScriptedPrompts prompts;
        EXPECT_EQ(posting::unCheckDocument(b.dm(), b.state, prompts, c.doc.number), UnpostResult::Ok);
        EXPECT_EQ(ledgerSnapshot(b.dm()), before);
        EXPECT_TRUE(prompts.notices.empty());
        // Exactly one question, even where a collection or a member credit is undone along the
        // way.
        EXPECT_EQ(prompts.questions, (std::vector<QString>{QStringLiteral("您的操作将取消当前选中的已审核单据：")
                                                           + c.doc.number + QStringLiteral("，确认吗？")}));
        // Reads 0///1: status 0, empty checker, empty check date, and 1 for the settled amount
        // being zero. Comparing inside the query avoids depending on whether the zero is written
        // as 0 or 0.0.
        EXPECT_EQ(b.value(QStringLiteral("select %1status || '/' || %1checker || '/' || %1chkrq || '/' || (%1hkje=0) "
                                         "from %2 where %3=?")
                              .arg(QLatin1String(c.columns), QLatin1String(c.header), QLatin1String(c.number)),
                          {c.doc.number}),
                  QStringLiteral("0///1"));
        // Nothing is left that carries the number, and the till's copy of a till sale is gone.
        for (const char* table : {"jxc_goodslist", "jxc_xjyh", "jxc_ysyfk", "jxc_ysyfk_dj", "jxc_fpdjb", "jxc_yyfy",
                                  "jxc_posxsd", "jxc_posxssp"}) {
            // The table name is printed on failure, since the same expectation runs for every
            // table in the list.
            EXPECT_EQ(b.value(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(QLatin1String(table)),
                              {c.doc.number}),
                      QStringLiteral("0"))
                << table;
        }

        // Cancelled once: a second time finds nothing approved.
        EXPECT_EQ(posting::unCheckDocument(b.dm(), b.state, prompts, c.doc.number), UnpostResult::NotApproved);
        // Approved again, it posts afresh.
        ASSERT_TRUE(b.approve(c.doc.kind, c.doc.number));
        // Only the approval is repeated, without the prepare and after steps, so the figures are
        // merely expected to differ from the empty state and not to equal the first approval.
        EXPECT_NE(ledgerSnapshot(b.dm()), before);
    }
}

// Once goods of a receipt have been accepted, or goods of a sale issued, the document cannot be
// cancelled until those entries are deleted.
TEST(UncheckTradingDocuments, LaterAcceptanceOrIssueRefuses)
{
    Books b;
    openBooks(b);
    ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22082010001", .date = "2022-08-20",
                           .lines = {{.qty = 5, .price = 11}}, .paid = 0}));
    ASSERT_TRUE(b.approve({.kind = Kind::Sale, .number = "XS22082010001", .date = "2022-08-20",
                           .lines = {{.qty = 1, .price = 15, .cost = 10}}, .paid = 0}));
    // The acceptance names the receipt in j_sn, while the issue below names the sale in gl_djh2;
    // gl_djh is the entry's own number in both.
    b.dm().execSql(QStringLiteral("insert into jxc_rksp (gl_djh, j_sn, g_sn, rk_sl) values ('RK22082110001', "
                                  "'CJ22082010001', '10000001', 5)"));
    b.dm().execSql(QStringLiteral("insert into jxc_cksp (gl_djh, gl_djh2, g_sn, ck_sl) values ('CK22082110001', "
                                  "'XS22082010001', '10000001', 1)"));
    // Taken after the acceptance and the issue are in, so it covers the state that both refusals
    // have to leave alone.
    const Snapshot approved = ledgerSnapshot(b.dm());
    const std::pair<const char*, const char*> kRefusals[] = {
        {"CJ22082010001", "该单据CJ22082010001已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，"
                          "\r\n\r\n然后再取消审核！"},
        {"XS22082010001", "该单据XS22082010001已有出库信息，不能取消审核！\r\n\r\n请在商品出库单中删除该单据的所有信息，"
                          "\r\n\r\n然后再取消审核！"},
    };
    for (const auto& [number, refusal] : kRefusals) {
        ScriptedPrompts prompts;
        EXPECT_EQ(posting::unCheckDocument(b.dm(), b.state, prompts, QString::fromLatin1(number)), UnpostResult::Refused);
        EXPECT_EQ(prompts.notices, (std::vector<QString>{QString::fromUtf8(refusal)}));
        // The refusal comes before the confirmation: the user is not asked about something that
        // cannot be done.
        EXPECT_TRUE(prompts.questions.empty());
    }
    EXPECT_EQ(ledgerSnapshot(b.dm()), approved);
}

// Holding the right to cancel is not enough for a document someone else approved; the approver
// must hold it too. The built-in role 100001 is exempt from this.
TEST(UncheckTradingDocuments, AnotherApproversDocumentNeedsTheSameRight)
{
    Books b;
    openBooks(b);
    // clerk holds the right to cancel sales, seller does not; both approve sales.
    b.dm().execSql(QStringLiteral(R"(
        insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, whgl, qtcz) values
            ('100002', '开单员', '0', '11111111111', '0', '0', '0', '0', '0', '0'),
            ('100003', '营业员', '0', '11111111110', '0', '0', '0', '0', '0', '0'))"));
    b.dm().execSql(QStringLiteral(
        "insert into jxc_admin (a_sn, a_name, r_sn) values ('100002', 'clerk', '100002'), ('100003', 'seller', '100003')"));
    // Changes only the operator name and keeps the role set by openBooks. The name is what the
    // sale records as its approver, and the refusal below quotes it.
    const auto approveAs = [&b](const char* name, const char* number) {
        b.state.curOperatorName = QString::fromLatin1(name);
        ASSERT_TRUE(b.approve({.kind = Kind::Sale, .number = number, .date = "2022-08-20",
                               .lines = {{.qty = 1, .price = 15, .cost = 10}}, .paid = 0}));
    };
    approveAs("seller", "XS22082010001");
    approveAs("clerk", "XS22082010002");

    // Switches both name and role, because the right comes from the role and the comparison with
    // the approver from the name. The change stays in the shared state, so each call sets both
    // again. Prompts are new each time and hold the notices of that call only.
    const auto cancelAs = [&b](const char* name, const char* role, const char* number) {
        b.state.curOperatorName = QString::fromLatin1(name);
        b.state.curRoleCode = QString::fromLatin1(role);
        ScriptedPrompts prompts;
        const UnpostResult r = posting::unCheckSale(b.dm(), b.state, prompts, QString::fromLatin1(number));
        return std::pair(r, prompts.notices);
    };
    // clerk may cancel sales, but seller, who approved this one, may not, so the document stays.
    // It is still approved when the built-in role cancels it at the end.
    EXPECT_EQ(cancelAs("clerk", "100002", "XS22082010001"),
              std::pair(UnpostResult::Refused,
                        std::vector<QString>{QStringLiteral("单据：XS22082010001，的审核人：seller\r\n\r\n不允许其他人取消审核！")}));
    // Approved by an operator who holds the same right, or cancelled by the built-in role.
    b.dm().execSql(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn) values ('100004', 'clerk2', '100002')"));
    // clerk2 did not approve this sale but has the same role as clerk, who did, and that is
    // enough.
    EXPECT_EQ(cancelAs("clerk2", "100002", "XS22082010002").first, UnpostResult::Ok);
    EXPECT_EQ(cancelAs("admin", "100001", "XS22082010001").first, UnpostResult::Ok);
}

// Runs one receipt through the three outcomes of a batch shortage: refused, declined and carried
// out. The first two must leave it approved, or the next call would have nothing to cancel.
TEST(UncheckTradingDocuments, BatchShortageRefusesOrAsksBeforeAnythingIsWritten)
{
    Books b;
    openBooks(b);
    // 5 of batch P3 came in, 3 of them are sold since: cancelling the receipt takes out 5.
    ASSERT_TRUE(b.approve({.kind = Kind::Receipt, .number = "CJ22082010001", .date = "2022-08-20",
                           .lines = {{.qty = 5, .price = 11, .batch = "P3"}}, .paid = 0}));
    ASSERT_TRUE(b.approve({.kind = Kind::Sale, .number = "XS22082610001", .date = "2022-08-26",
                           .lines = {{.qty = 3, .price = 15, .batch = "P3", .cost = 10}}, .paid = 0}));
    const Snapshot approved = ledgerSnapshot(b.dm());
    // The log is counted separately from the ledger snapshot, so that an entry written too early,
    // before the last question, is noticed.
    const QString logRows = b.value(QStringLiteral("select count(*) from jxc_log"));
    const QString shortage = QStringLiteral("该单据对应的批号、有效期、生产日期中至少一种商品库存不足，\r\n\r\n“10000001”");

    ScriptedPrompts prompts;
    // Only 2 of the 5 pieces are left, so the shortage is certain; this setting decides between a
    // refusal and a question.
    b.state.allowNegativeStock = false;
    EXPECT_EQ(posting::unCheckPurchaseReceipt(b.dm(), b.state, prompts, QStringLiteral("CJ22082010001")),
              UnpostResult::Refused);
    EXPECT_EQ(prompts.notices, (std::vector<QString>{shortage + QStringLiteral("：不能出库！")}));

    b.state.allowNegativeStock = true;
    // Yes to the cancellation, no to negative stock. The shortage has to be the last question,
    // since the comparison reads the back of the list.
    prompts.answers = {true, false};
    EXPECT_EQ(posting::unCheckPurchaseReceipt(b.dm(), b.state, prompts, QStringLiteral("CJ22082010001")),
              UnpostResult::Declined);
    EXPECT_EQ(prompts.questions.back(), shortage + QStringLiteral("：出库将会出现负库存，是否继续？"));
    // Refused or declined, nothing was written, not even the log row.
    EXPECT_EQ(ledgerSnapshot(b.dm()), approved);
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from jxc_log")), logRows);

    EXPECT_EQ(posting::unCheckPurchaseReceipt(b.dm(), b.state, prompts, QStringLiteral("CJ22082010001")),
              UnpostResult::Ok);
    // Accepted this time: the 2 pieces left less the 5 of the receipt leave batch P3 at -3.
    EXPECT_EQ(b.batches(kProductA).last(), QStringLiteral("P3 -3"));
}
