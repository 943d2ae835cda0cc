/*
 * Takes purchase orders through entry, approval, receipt, cancelling and header changes against a
 * test database, and checks the stored rows after the steps. Order lines are written first and the
 * header is saved over them; after approval the lines can be taken over into a receipt. The
 * receipt line keeps the order's number and the id of the order line, which is how posting a
 * receipt counts its quantity back into the order and undoing it takes the quantity off again.
 * Lines and headers are told apart by number and operator together, since two operators can hold
 * the same number.
 */
#include "common/documents/date_change.h"
#include "common/documents/orders.h"
#include "common/documents/save_pipeline.h"
#include "posting/uncheck.h"
#include "purchasing/header_change.h"
#include "purchasing/purchase_order.h"
#include "purchasing/receipt.h"
#include "tests/purchasing/books.h"

#include <gtest/gtest.h>

using namespace common::documents;
using namespace purchasing;
using namespace purchasing_tests;

namespace {

// The digits after CD begin with the day, 220828. A change of date therefore means another number,
// as the header test shows with CD22082010001.
const QString kOrder = QStringLiteral("CD22082810001");

// Asks for all outstanding lines of the order, to go into the receipt with the given number. Taken
// this way, they replace the lines the operator already has under that number.
OrderTakeOver wholeOrder(const QString& number)
{
    OrderTakeOver t;
    t.number = number;
    t.date = kToday;
    t.operatorName = QStringLiteral("admin");
    t.order = kOrder;
    return t;
}

// Asks for single order lines by id, which are added to the receipt instead of replacing what is
// there. The order number is cleared, because the request names either an order or lines. With
// moved false the received quantity starts at 0, for goods that an acceptance will count later.
OrderTakeOver orderLines(const QString& number, std::vector<std::int64_t> ids, bool orderedQty = false, bool moved = true)
{
    OrderTakeOver t = wholeOrder(number);
    t.order.clear();
    t.lineIds = std::move(ids);
    t.orderedQty = orderedQty;
    t.movedFollowsQty = moved;
    return t;
}

// Agrees to every question, so undoing a receipt runs through without an operator.
struct Prompts : posting::OperatorPrompts {
    void notice(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

struct Orders : Books {
    Orders() { state.purchaseOrderEnabled = true; }

    // A line of boxes (50 each) at 10 without tax, 11.3 with 13 per cent, discount 0.9.
    std::int64_t orderLine(const QString& number, double qty, const QString& who = QStringLiteral("admin"))
    {
        // Amounts follow from the quantity: 10 * 0.9 = 9 net a box, 13 per cent of it is 1.17 tax,
        // together 10.17. Five boxes give 45, 5.85 and 50.85, and 250 pieces in jh_zsl. Received
        // quantity and done flag start at 0.
        dm.execSql(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn,a_name,dw_name,g_sptm,jh_dj,jh_sl,jh_zsl,jh_dzl,jh_tax,"
                                  "jh_taxdj,jh_je,jh_taxje,jh_zje,jh_rksl,jh_qxsl,t_ph,t_mjph,t_scrq,t_yxq,jh_bz) "
                                  "values (?,?,?,'盒',?,10,?,?,0.9,13,11.3,?,?,?,0,0,'B1','M1','2022-08','2024-08','急')"),
                   {number, kMask, who, kMaskBoxBarcode, qty, qty * 50, qty * 9, qty * 1.17, qty * 10.17});
        // The row just inserted has the highest id, as nothing else writes to this test's database
        // meanwhile.
        return dm.getSqlValue(QStringLiteral("select max(id) from jxc_cgsp")).toLongLong();
    }
    DocHeader header(const QString& number, double due) const
    {
        // Describes a document of one line, paid in full. It serves orders and receipts alike; a
        // test that wants a part payment changes the paid amount afterwards.
        DocHeader h;
        h.number = number;
        h.date = kToday;
        h.party = QStringLiteral("100001");
        h.warehouse = QStringLiteral("100001");
        h.operatorName = QStringLiteral("admin");
        h.lineCount = 1;
        h.note = QStringLiteral("按订单进货");
        h.trade.handler = QStringLiteral("100001");
        h.trade.due = due;
        h.trade.paid = due;
        h.trade.accountName = QStringLiteral("现金");
        return h;
    }
    SaveOutcome saveOrder(const QString& number, double due)
    {
        // The lines have to be there already under the same number and operator. Whether the order
        // is also approved depends on approveOnSave.
        return saveDocument(dm, state, purchaseOrderKind(), purchaseOrderRules(), header(number, due));
    }
    // A receipt of `qty` of the order's outstanding lines, saved and approved at once.
    QString receive(const QString& number, double qty)
    {
        // The receipt may get another number than the one asked for, so everything after this uses
        // taken.number.
        const TakenOrder taken = takeOrderLines(dm, kPurchaseOrders, wholeOrder(number));
        // Replaces the outstanding quantity that was taken over by the one to be received, 50
        // pieces a box: 3 boxes become 150 pieces. The amounts of the line are left as they were,
        // since these tests look only at quantities.
        dm.execSql(QStringLiteral("update jxc_jhsp set jh_sl=?,jh_zsl=?*50 where j_sn=?"), {qty, qty, taken.number});
        const bool approving = state.approveOnSave;
        // Approval at save is switched on for this receipt only and put back afterwards, so the
        // caller's setting for orders holds.
        state.approveOnSave = true;
        const SaveOutcome saved = saveDocument(dm, state, receiptKind(), receiptRules(), header(taken.number, qty * 10));
        state.approveOnSave = approving;
        // An EXPECT, because an ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(saved.approval, SaveOutcome::Approval::Approved) << saved.refusal.toStdString();
        return saved.number;
    }
    // received|done flag
    QString received() { return value("select jh_rksl||'|'||jh_qxsl from jxc_cgsp where gl_djh=?", kOrder); }
};

}  // namespace

TEST(PurchaseOrder, ApprovalOnlyMarksAndReceiptsCountTheirQuantitiesBack)
{
    Orders o;
    const std::int64_t line = o.orderLine(kOrder, 5);
    // Stale figures that approval has to clear. No receipt is posted yet, so received and done
    // must both read 0 afterwards, not 3 and 1.
    o.dm.execSql(QStringLiteral("update jxc_cgsp set jh_rksl=3,jh_qxsl=1"));   // left over from entering
    o.state.approveOnSave = true;   // approved at save without the approval right
    ASSERT_EQ(o.saveOrder(kOrder, 50.85).approval, SaveOutcome::Approval::Approved);
    EXPECT_EQ(o.value("select j_status||'|'||j_checker||'|'||j_chkrq from jxc_cgd where gl_djh=?", kOrder),
              QStringLiteral("1|admin|2022-08-28"));
    EXPECT_EQ(o.received(), QStringLiteral("0.0|0.0"));
    // Approval writes the line's own id into id2.
    EXPECT_EQ(o.value("select id2 from jxc_cgsp where gl_djh=?", kOrder).toLongLong(), line);
    // The three counts are added up, so a single 0 proves all of them empty. Approving an order
    // moves no goods and no money; that is left to the receipts.
    EXPECT_EQ(o.value("select (select count(*) from jxc_log where log_note like '%'||?||'%')"
                      "+(select count(*) from jxc_goodslist)+(select count(*) from jxc_ysyfk)",
                      kOrder),
              QStringLiteral("0"))
        << "no log, no ledger and no party rows";

    // Three of five boxes leave the line open: received 3, done flag still 0. The order's j_qk is
    // already True after this first part.
    o.receive(QStringLiteral("CJ22082810001"), 3);
    EXPECT_EQ(o.received(), QStringLiteral("3.0|0.0"));
    EXPECT_EQ(o.value("select j_qk from jxc_cgd where gl_djh=?", kOrder), QStringLiteral("True"));
    // The second receipt takes what is left, 5 - 3 = 2. Received then equals ordered, which sets
    // the done flag.
    const QString second = o.receive(QStringLiteral("CJ22082810002"), 2);
    EXPECT_EQ(o.received(), QStringLiteral("5.0|1.0"));
    db::Dataset lines(QStringLiteral("lines"), o.dm.ADOConn);
    const Query q = orderLinesQuery(kPurchaseOrders, kOrder);
    lines.setSql(q.first, q.second);
    lines.open();
    // dsl is what is still to come: 5 ordered less 5 received.
    EXPECT_EQ(lines.fieldByName(u"dsl").asString(), QStringLiteral("0"));

    // Cancelled and approved again, the order keeps what the posted receipts received.
    EXPECT_TRUE(cancelPurchaseOrderApproval(o.dm, kOrder));
    // A second cancelling finds nothing approved and says so by returning false. Approving twice
    // is refused in the same way below.
    EXPECT_FALSE(cancelPurchaseOrderApproval(o.dm, kOrder));
    EXPECT_EQ(o.value("select j_status||'|'||j_checker||'|'||j_chkrq from jxc_cgd where gl_djh=?", kOrder),
              QStringLiteral("0||"));
    EXPECT_TRUE(approvePurchaseOrder(o.dm, o.state, kOrder).approved());
    EXPECT_FALSE(approvePurchaseOrder(o.dm, o.state, kOrder).approved());
    // The counterpart to the stale figures at the start: approval sets the received quantity to
    // what posted receipts account for, which was 0 then and is 5 now.
    EXPECT_EQ(o.received(), QStringLiteral("5.0|1.0"));
    EXPECT_EQ(o.value("select id2 from jxc_cgsp where gl_djh=?", kOrder).toLongLong(), line);

    Prompts prompts;
    // Takes the 2 boxes of the second receipt off again. The line falls back to 3 of 5, so the
    // done flag has to go as well.
    ASSERT_EQ(posting::unCheckPurchaseReceipt(o.dm, o.state, prompts, second), posting::UnpostResult::Ok);
    EXPECT_EQ(o.received(), QStringLiteral("3.0|0.0"));
}

TEST(PurchaseOrder, ApprovalPartsHeadersThatShareTheNumber)
{
    Orders o;
    o.orderLine(kOrder, 5);
    o.saveOrder(kOrder, 50.85);
    // Another operator saved an order of his own under the same number meanwhile.
    o.orderLine(kOrder, 2, QStringLiteral("li"));
    // Written straight into the table, because the test needs two headers under one number.
    o.dm.execSql(QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,u_sn,a_name,j_status) "
                                "values (?,'100001','100001',?,'100001','li',0)"),
                 {kOrder, kToday});
    // Approval settles the clash: the order being approved keeps its number, and the other
    // operator's is moved to the next one.
    ASSERT_TRUE(approvePurchaseOrder(o.dm, o.state, kOrder).approved());
    // Only the 5 boxes of admin remain under the number; the 2 of the other operator have left
    // with his header.
    EXPECT_EQ(o.value("select group_concat(jh_sl) from jxc_cgsp where gl_djh=?", kOrder), QStringLiteral("5.0"));
    // The moved order is still at status 0: it must not be approved along with the one it shared
    // the number with.
    EXPECT_EQ(o.value("select gl_djh||'|'||j_status from jxc_cgd where a_name=?", QStringLiteral("li")),
              QStringLiteral("CD22082810002|0"));
    EXPECT_EQ(o.value("select group_concat(jh_sl) from jxc_cgsp where a_name=?", QStringLiteral("li")),
              QStringLiteral("2.0"));
}

TEST(PurchaseOrder, TakenLinesCarryTheOutstandingOrOrderedQuantityInTheOrderLinesProportion)
{
    struct Case {
        const char* name;
        double received;        // of 4 ordered
        bool orderedQty;
        bool goodsReceipt;
        const char* line;       // jh_sl|jh_zsl|jh_rksl|jh_zje|jh_je|jh_taxje, "" for none
    };
    // Amounts are scaled from the order line, not worked out anew from the price. With 3 of 4
    // outstanding, the total is 40.68 * 3 / 4 = 30.51, net 36 * 3 / 4 = 27 and tax 4.68 * 3 / 4 =
    // 3.51. Asked for the ordered quantity, what was received before doesn't matter, even when
    // nothing is outstanding.
    const Case cases[] = {
        {"what is outstanding", 1, false, false, "3.0|150.0|3.0|30.51|27.0|3.51"},
        {"the ordered quantity", 1, true, false, "4.0|200.0|4.0|40.68|36.0|4.68"},
        {"received later by an acceptance", 1, false, true, "3.0|150.0|0.0|30.51|27.0|3.51"},
        {"nothing outstanding", 4, false, false, ""},
        {"nothing outstanding, the ordered quantity", 4, true, false, "4.0|200.0|4.0|40.68|36.0|4.68"},
    };
    for (const Case& c : cases) {
        Orders o;
        const std::int64_t line = o.orderLine(kOrder, 4);
        o.saveOrder(kOrder, 40.68);
        approvePurchaseOrder(o.dm, o.state, kOrder);
        // Sets the received quantity directly, which saves posting a receipt for each case.
        o.dm.execSql(QStringLiteral("update jxc_cgsp set jh_rksl=?"), {c.received});
        const TakenOrder taken =
            takeOrderLines(o.dm, kPurchaseOrders, orderLines(kNumber, {line}, c.orderedQty, !c.goodsReceipt));
        // The order is found from the line id, as the request names none. It is reported even when
        // no line is taken.
        EXPECT_EQ(taken.order, kOrder) << c.name;
        // group_concat over no rows gives null, which compares equal to the empty text of the case
        // without lines.
        EXPECT_EQ(o.value("select group_concat(round(jh_sl,2)||'|'||round(jh_zsl,2)||'|'||round(jh_rksl,2)||'|'||"
                          "round(jh_zje,2)||'|'||round(jh_je,2)||'|'||round(jh_taxje,2)) from jxc_jhsp where j_sn=?"),
                  QString::fromLatin1(c.line))
            << c.name;
        if (*c.line) {
            // gl_djh2 and id3 tie the receipt line to its order and order line. Joining with ||
            // turns the whole text null if one part is null, so the empty remark between the last
            // bars also proves that g_tmbz is stored as empty text.
            EXPECT_EQ(o.dm.getSqlValue(QStringLiteral("select gl_djh2||'|'||id3||'|'||dw_name||'|'||t_ph||'|'||t_mjph||'|'||"
                                                      "jh_bz||'|'||g_tmbz||'|'||a_name from jxc_jhsp where j_sn=?"),
                                       {kNumber}),
                      QStringLiteral("CD22082810001|%1|盒|B1|M1|急||admin").arg(line))
                << c.name;
        }
    }
}

TEST(PurchaseOrder, AWholeOrderReplacesOnlyTheOperatorsLinesAndALineTakenTwiceCountsTwice)
{
    Orders o;
    const std::int64_t line = o.orderLine(kOrder, 5);
    o.saveOrder(kOrder, 50.85);
    approvePurchaseOrder(o.dm, o.state, kOrder);
    // Both operators now have lines under the receipt number, so the takeover has to replace the
    // one set and leave the other alone.
    o.lines(kNumber);                            // the operator's own lines
    o.lines(kNumber, QStringLiteral("li"));      // and another operator's under the same number

    const TakenOrder whole = takeOrderLines(o.dm, kPurchaseOrders, wholeOrder(kNumber));
    // The number is held by the other operator too, so the receipt moves on to the next one.
    EXPECT_EQ(whole.number, QStringLiteral("CJ22082810002"));
    EXPECT_EQ(whole.lines, 1);
    EXPECT_EQ(o.value("select group_concat(a_name||':'||jh_sl) from jxc_jhsp where j_sn=?"), QStringLiteral("li:100.0,li:50.0"));
    EXPECT_EQ(o.value("select group_concat(g_sn||':'||jh_sl) from jxc_jhsp where j_sn=?", whole.number),
              kMask + QStringLiteral(":5.0"));

    // The same id twice gives two lines of 5, next to the one from the whole order. Lines of a
    // receipt that is not posted don't lessen what is outstanding, so the full 5 is there each
    // time.
    const TakenOrder twice = takeOrderLines(o.dm, kPurchaseOrders, orderLines(whole.number, {line, line}));
    EXPECT_EQ(twice.lines, 2);
    EXPECT_EQ(o.value("select group_concat(jh_sl) from jxc_jhsp where j_sn=?", whole.number),
              QStringLiteral("5.0,5.0,5.0"));

    // What a receipt can take from the order's header: supplier, warehouse, handler, note, account
    // and way of settling, with the supplier's name for display.
    const OrderHeader h = readOrderHeader(o.dm, kPurchaseOrders, kOrder);
    EXPECT_EQ(h.header.party + u'|' + h.header.warehouse + u'|' + h.header.trade.handler + u'|' + h.header.note + u'|'
                  + h.header.trade.accountName + u'|' + QString::number(h.header.trade.settleMode),
              QStringLiteral("100001|100001|100001|按订单进货|现金|0"));
    EXPECT_FALSE(h.partyName.isEmpty());
}

TEST(PurchaseOrder, ScannedLinesAreNeverMergedAndTakeTheDefaultPurchasePrice)
{
    struct Case {
        const char* name;
        QString typed;
        // Selects the price a new line starts with: 0 the average cost, 1 the last purchase price,
        // 2 the preset price.
        int priceDefault;
        bool noRepeat;
        const char* refusal;
        const char* line;   // dw_name|jh_dj|jh_sl|jh_zsl|t_yxq|t_scrq of the last line
    };
    // The price is for the unit scanned: a box of 50 comes at 38.5, which is 0.77 a piece. A typed
    // text is cut at the full-width comma, so only the barcode before it is looked up. Lines
    // without an expiry date get 0000-00.
    const Case cases[] = {
        {"average cost", kSyringeBarcode, 0, false, "", "支|0.46|1.0|1.0|0000-00|2022-08-28"},
        {"last purchase price", kSyringeBarcode, 1, false, "", "支|0.5|1.0|1.0|0000-00|2022-08-28"},
        {"preset price", kSyringeBarcode, 2, false, "", "支|0.55|1.0|1.0|0000-00|2022-08-28"},
        {"a box", kMaskBoxBarcode, 0, false, "", "盒|38.5|1.0|50.0|0000-00|2022-08-28"},
        {"cut before the comma", kSyringeBarcode + QStringLiteral("，批号"), 0, false, "",
         "支|0.46|1.0|1.0|0000-00|2022-08-28"},
        {"unknown", QStringLiteral("123"), 0, false, "没有找到与该条码匹配的商品，请检查！", ""},
        {"not twice", kSyringeBarcode, 0, true, "该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！", ""},
    };
    for (const Case& c : cases) {
        Orders o;
        o.state.purchasePriceDefault = c.priceDefault;
        // Switched on to show that orders pay no heed to it: the same barcode scanned twice still
        // makes two lines.
        o.state.mergeSameBarcode = true;   // not for orders
        // Answers No to everything, so no line here can owe its existence to a confirmed question.
        struct NoQuestions : Questions {
            bool confirm(const QString&) override { return false; }
            void notice(const QString&) override {}
        } ask;
        ScanRequest r{kOrder, kToday, c.typed, QStringLiteral("admin"), c.noRepeat, QStringLiteral("100001"),
                      QStringLiteral("100001")};
        // A first scan of the syringe in every case, with repeats allowed. It gives the second
        // scan something to merge with or to be refused for.
        ScanRequest first = r;
        first.barcode = kSyringeBarcode;
        first.noRepeat = false;
        purchaseOrderRules().scan(o.dm, o.state, first, ask);
        const ScanOutcome out = purchaseOrderRules().scan(o.dm, o.state, r, ask);
        EXPECT_EQ(out.refusal, QString::fromUtf8(c.refusal)) << c.name;
        const QString last = o.value("select dw_name||'|'||jh_dj||'|'||jh_sl||'|'||jh_zsl||'|'||t_yxq||'|'||t_scrq "
                                     "from jxc_cgsp where gl_djh=? order by id desc limit 1",
                                     kOrder);
        if (*c.line) {
            EXPECT_EQ(last, QString::fromUtf8(c.line)) << c.name;
            // The first scan and the second, each with a line of its own.
            EXPECT_EQ(o.value("select count(*) from jxc_cgsp where gl_djh=?", kOrder), QStringLiteral("2")) << c.name;
        }
    }
}

TEST(PurchaseOrder, ABatchOfAnotherExpiryIsAskedAbout)
{
    Orders o;
    // The earlier batch B1 that new lines are held against, with its expiry given to the month.
    o.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_sl) values (?,'100001','B1','2025-06',3)"),
                 {kSyringe});
    struct Case {
        const char* batch;
        const char* expiry;
        bool asks;
    };
    // The expiry is compared as text, so 2025-06-30 is asked about although it lies in the stored
    // month. Without a batch, or with one not in stock such as B9, there is nothing to compare and
    // no question.
    const Case cases[] = {{"B1", "2025-06-30", true}, {"B1", "2025-06", false}, {"", "2025-07", false}, {"B9", "2025-07", false}};
    for (const Case& c : cases) {
        const QString q = batchExpiryQuestion(o.dm, kSyringe, QStringLiteral("注射器"), QString::fromLatin1(c.batch),
                                              QString::fromLatin1(c.expiry));
        EXPECT_EQ(!q.isEmpty(), c.asks) << c.batch << ' ' << c.expiry;
    }
    // An empty answer means no question; otherwise it is the full text to show. The name in it is
    // the one passed in, not the longer one stored with the goods.
    EXPECT_EQ(batchExpiryQuestion(o.dm, kSyringe, QStringLiteral("注射器"), QStringLiteral("B1"), QStringLiteral("2025-06-30")),
              QStringLiteral("该批号商品的有效期不同于以往批次，请检查！\r\n\r\n商品编号：10000001\r\n\r\n商品名称：注射器\r\n\r\n"
                             "原有效期：2025-06\r\n\r\n现有效期：2025-06-30\r\n\r\n确认保存吗？"));
}

TEST(PurchaseOrder, TheHeaderEditKeepsTheNumberUnlessTheDateChanges)
{
    Orders o;
    o.orderLine(kOrder, 5);
    o.saveOrder(kOrder, 50.85);
    o.dm.execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name) values ('100002','华瑞')"));
    HeaderChange c;
    // Old number, new number, date and note. The same number twice means the document stays where
    // it is. The note has 250 characters, of which 200 are kept.
    c.dated = {kOrder, kOrder, kToday, QString(250, u'注')};
    c.party = QStringLiteral("100002");
    c.warehouse = QStringLiteral("100001");
    c.handler = QStringLiteral("100001");
    EXPECT_EQ(applyHeaderChange(o.dm, o.state, purchaseHeaderChange(kCD), c), kOrder);
    EXPECT_EQ(o.value("select ghs_sn||'|'||length(j_note) from jxc_cgd where gl_djh=?", kOrder), QStringLiteral("100002|200"));

    struct Yes : Questions {
        bool confirm(const QString&) override { return true; }
        void notice(const QString&) override {}
    } yes;
    // Remembers the number and date the edit began with, which is what makes the way back
    // possible.
    const DateChangeProposal proposal(kOrder, kToday);
    const QString moved = proposal.dateChanged(o.dm, QStringLiteral("2022-08-20"), kOrder, yes).number;
    EXPECT_EQ(moved, QStringLiteral("CD22082010001"));
    // Returning to the first date gives the first number back instead of drawing a new one.
    EXPECT_EQ(proposal.dateChanged(o.dm, kToday, moved, yes).number, kOrder);
    c.dated = {kOrder, moved, QStringLiteral("2022-08-20"), QStringLiteral("改期")};
    // Up to here the new number was only a proposal; this call stores it.
    EXPECT_EQ(applyHeaderChange(o.dm, o.state, purchaseHeaderChange(kCD), c), moved);
    // ?1 stands in both places for the one bound value. The count of 1 shows that the line has
    // followed its header to the new number.
    EXPECT_EQ(o.value("select j_jhrq||'|'||j_note||'|'||(select count(*) from jxc_cgsp where gl_djh=?1) from jxc_cgd "
                      "where gl_djh=?1",
                      moved),
              QStringLiteral("2022-08-20|改期|1"));
}

TEST(PurchaseOrder, SettledByThePaymentWithTheDifferenceSpreadTheOrderIsWorthWhatWasPaid)
{
    struct Case {
        int settleMode;
        int settleDiffMode;
        const char* stored;   // j_yfje|j_sfje|j_jsfs|gl_djh2
    };
    // Due 100 and paid 90. Only when both modes are 0 does the order take on the paid amount, 90,
    // as its worth; in the other two cases the 100 stays and the difference remains visible.
    const Case cases[] = {{0, 0, "90.0|90.0|0|P-7"}, {0, 1, "100.0|90.0|0|P-7"}, {1, 0, "100.0|90.0|1|P-7"}};
    for (const Case& c : cases) {
        Orders o;
        o.state.settleDiffMode = c.settleDiffMode;
        o.orderLine(kOrder, 5);
        // The header says 100 although the line comes to 50.85, so the stored figures can be seen
        // to follow the header.
        DocHeader h = o.header(kOrder, 100);
        h.trade.paid = 90;
        h.trade.settleMode = c.settleMode;
        // The blanks around the number are trimmed when it is stored.
        h.trade.originalNo = QStringLiteral(" P-7 ");
        saveDocument(o.dm, o.state, purchaseOrderKind(), purchaseOrderRules(), h);
        EXPECT_EQ(o.value("select j_yfje||'|'||j_sfje||'|'||j_jsfs||'|'||gl_djh2 from jxc_cgd where gl_djh=?", kOrder),
                  QString::fromLatin1(c.stored))
            << c.settleMode << ' ' << c.settleDiffMode;
    }
}
