#include "common/documents/doc_numbering.h"
#include "common/documents/goods_picker.h"
#include "common/documents/save_pipeline.h"
#include "posting/documents.h"
#include "posting/uncheck.h"
#include "purchasing/acceptance.h"
#include "purchasing/receipt.h"
#include "tests/purchasing/acceptance_books.h"

#include <gtest/gtest.h>

using namespace common::documents;
using namespace purchasing;
using namespace purchasing_tests;

namespace {

const QString kOverAccepted = QStringLiteral("】\r\n\r\n已经完成入库或入库数量大于采购数量或已经取消入库，\r\n\r\n不能重复入库，请检查！");

}  // namespace

// Approving 2 boxes of 10 brings 20 into physical stock, the product and the batch, counts 2
// as accepted, and leaves the book quantity and the stock ledger as the receipt left them; the
// receipt closes once no line is open, and the cancellation takes all of it back, below zero
// where the goods went meanwhile.
TEST(Acceptance, ApprovalMovesPhysicalStockAndItsCancellationTakesItBack)
{
    AcceptanceBooks b;
    b.receive(kReceipt, {{kSyringe, u"箱", 2, 20, 5, kBoxBarcode, "P2"}});
    const QString ledger = b.ledger();
    EXPECT_EQ(b.stock(), "0 20 0");

    const QString number = b.accept({{b.key(kReceipt, u"箱"), 2}});
    EXPECT_EQ(b.v("select rk_zsl from jxc_rkd where gl_djh=?", {number}), "2");
    EXPECT_EQ(approveAcceptance(b.dm, b.state, number).result, AcceptanceApproval::Result::Approved);
    EXPECT_EQ(b.stock(), "20 20 20");
    EXPECT_EQ(b.batches(), "P2:20");
    EXPECT_EQ(b.receiptLines(kReceipt), "2/0");
    EXPECT_EQ(b.v("select j_crk from jxc_jhd where j_sn=?", {kReceipt}), "True");
    EXPECT_EQ(b.ledger(), ledger);
    EXPECT_EQ(b.lastLog(), QStringLiteral("审核入库单") + number + QStringLiteral("，共1种商品"));
    EXPECT_EQ(b.v("select rk_status||rk_checker||rk_chkrq from jxc_rkd where gl_djh=?", {number}),
              QStringLiteral("1admin2022-08-28"));

    // A second approval posts nothing more.
    EXPECT_EQ(approveAcceptance(b.dm, b.state, number).result, AcceptanceApproval::Result::AlreadyApproved);
    EXPECT_EQ(b.stock(), "20 20 20");

    b.dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=5 where g_sn=?"), {kSyringe});
    EXPECT_EQ(acceptanceCancelRefusal(b.dm, b.state, number), "");
    ASSERT_TRUE(cancelAcceptance(b.dm, b.state, number));
    EXPECT_EQ(b.stock(), "-15 20 0");
    EXPECT_EQ(b.batches(), "P2:0");
    EXPECT_EQ(b.receiptLines(kReceipt), "0/0");
    EXPECT_EQ(b.v("select j_crk from jxc_jhd where j_sn=?", {kReceipt}), "False");
    EXPECT_EQ(b.v("select rk_status||ifnull(rk_checker,'')||ifnull(rk_chkrq,'') from jxc_rkd where gl_djh=?", {number}), "0");
    EXPECT_EQ(b.lastLog(), QStringLiteral("取消审核商品入库单：") + number);
    EXPECT_FALSE(cancelAcceptance(b.dm, b.state, number));
}

// Each approval counts what approvals before it accepted: with 10 received and 6 accepted, 5
// more is refused naming receipt and product and writes nothing, 4 passes and closes the line.
// Two pending documents may each hold the whole open quantity; the second approval is refused.
TEST(Acceptance, OverAcceptanceIsRefusedInsideTheApproval)
{
    struct Case {
        const char* what;
        double first;
        double second;
        bool secondPasses;
    };
    const Case cases[] = {
        {"5 after 6 of 10", 6, 5, false},
        {"4 after 6 of 10", 6, 4, true},
        {"two documents of the whole quantity", 10, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AcceptanceBooks b;
        b.receive(kReceipt, {{kSyringe, u"支", 10, 10, 0.6, kSyringeBarcode, "P1"}});
        const std::int64_t key = b.key(kReceipt, u"支");
        const QString first = b.accept({{key, c.first}});
        const QString second = b.accept({{key, c.second}});
        ASSERT_EQ(approveAcceptance(b.dm, b.state, first).result, AcceptanceApproval::Result::Approved);
        const QString before = b.stock() + b.receiptLines(kReceipt) + b.batches();
        const AcceptanceApproval out = approveAcceptance(b.dm, b.state, second);
        if (c.secondPasses) {
            EXPECT_EQ(out.result, AcceptanceApproval::Result::Approved);
            EXPECT_EQ(b.receiptLines(kReceipt), "10/0");
            EXPECT_EQ(b.v("select j_crk from jxc_jhd where j_sn=?", {kReceipt}), "True");
        } else {
            EXPECT_EQ(out.result, AcceptanceApproval::Result::Refused);
            EXPECT_EQ(out.refusal,
                      QStringLiteral("采购进货单【") + kReceipt + QStringLiteral("】的商品【") + kSyringe + kOverAccepted);
            EXPECT_EQ(b.stock() + b.receiptLines(kReceipt) + b.batches(), before);
            EXPECT_EQ(b.v("select rk_status from jxc_rkd where gl_djh=?", {second}), "0");
        }
    }
}

// "取消入库" of a line of 10 received and 6 accepted writes the 4 off as an approved return at
// the receipt's prices, which moves only the book quantity; a second write-off of the receipt
// (after an acceptance of another line was cancelled) returns only what was newly open, and
// cancelling a return reopens its line.
TEST(Acceptance, WritingOffTheRestIsAnApprovedReturnOfWhatWasNewlyOpen)
{
    AcceptanceBooks b;
    b.receive(kReceipt, {{kSyringe, u"支", 10, 10, 0.6, kSyringeBarcode, "P1"},
                         {kMask, u"只", 5, 5, 0.8, kMaskBarcode, "M1"}});
    const std::int64_t syringes = b.key(kReceipt, u"支");
    const std::int64_t masks = b.key(kReceipt, u"只");
    const QString first = b.accept({{syringes, 6}});
    const QString masksOnly = b.accept({{masks, 5}});
    for (const QString& n : {first, masksOnly})
        ASSERT_EQ(approveAcceptance(b.dm, b.state, n).result, AcceptanceApproval::Result::Approved);

    const QString ret = cancelReceiptRest(b.dm, b.state, kReceipt);
    ASSERT_EQ(ret, QStringLiteral("CT22082810001"));
    EXPECT_EQ(b.receiptLines(kReceipt), "6/4,5/0");
    EXPECT_EQ(b.v("select j_crk from jxc_jhd where j_sn=?", {kReceipt}), "True");
    EXPECT_EQ(b.v("select group_concat(g_sn||':'||th_sl||'@'||th_dj||'x'||th_dzl||'='||th_zje||'/'||th_zsl) from jxc_thsp "
                  "where gl_djh=?",
                  {ret}),
              kSyringe + QStringLiteral(":4@0.6x1=2.4/4"));
    EXPECT_EQ(b.v("select th_status||'|'||th_yfje||'|'||th_sfje||'|'||th_jsfs||'|'||th_kmmc||'|'||th_note from jxc_thd "
                  "where gl_djh=?",
                  {ret}),
              QStringLiteral("1|-2.4|0|1|现金|单据") + kReceipt + QStringLiteral("取消出库"));
    EXPECT_EQ(b.v("select k_yfje||'|'||k_djlx from jxc_ysyfk where gl_djh=?", {ret}), "-2.4|CT");
    EXPECT_EQ(b.v("select xj_je||'|'||xj_kmmc from jxc_xjyh where gl_djh=?", {ret}), QStringLiteral("0|现金"));
    EXPECT_EQ(b.v("select gl_flag||'|'||gl_sl||'|'||id2 from jxc_goodslist where gl_djh=?", {ret}),
              QStringLiteral("ct|-4|") + QString::number(syringes));
    EXPECT_EQ(b.stock(), "6 6 6");
    EXPECT_EQ(b.lastLog(), QStringLiteral("增加采购退货单") + ret + QStringLiteral("，共1种商品"));

    // The document accepted a line the return covers: it cannot be cancelled until the return is.
    EXPECT_EQ(acceptanceCancelRefusal(b.dm, b.state, first),
              QStringLiteral("入库单：") + first + QStringLiteral("，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单：") + ret
                  + QStringLiteral("，\r\n\r\n然后才能取消审核该入库单！"));

    // The masks, accepted in a document of their own, reopen when it is cancelled.
    ASSERT_EQ(acceptanceCancelRefusal(b.dm, b.state, masksOnly), "");
    ASSERT_TRUE(cancelAcceptance(b.dm, b.state, masksOnly));
    const QString again = cancelReceiptRest(b.dm, b.state, kReceipt);
    EXPECT_EQ(b.receiptLines(kReceipt), "6/4,0/5");
    EXPECT_EQ(b.v("select group_concat(g_sn||':'||th_sl) from jxc_thsp where gl_djh=?", {again}), kMask + QStringLiteral(":5"));
    EXPECT_EQ(cancelReceiptRest(b.dm, b.state, kReceipt), "");

    YesPrompts yes;
    ASSERT_EQ(posting::unCheckPurchaseReturn(b.dm, b.state, yes, ret), posting::UnpostResult::Ok);
    EXPECT_EQ(b.receiptLines(kReceipt), "6/0,0/5");
    EXPECT_EQ(b.stock(), "6 10 6");
    EXPECT_EQ(acceptanceCancelRefusal(b.dm, b.state, first), "");
}

// Only the administrator's role or the approver himself, or an approver holding the right to
// cancel, lets another operator cancel an approval.
TEST(Acceptance, AnotherApproverWithoutTheRightKeepsHisApproval)
{
    struct Case {
        const char* what;
        const char* role;
        const char* approverRights;   // cggl of the approver's role
        bool refused;
    };
    const Case cases[] = {
        {"administrator", "100001", "000000000000", false},
        {"approver without the right", "100002", "000000000000", true},
        {"approver with the right", "100002", "000000000001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AcceptanceBooks b;
        b.receive(kReceipt, {{kSyringe, u"支", 10, 10, 0.6, kSyringeBarcode, "P1"}});
        const QString number = b.accept({{b.key(kReceipt, u"支"), 3}});
        b.dm.execSql(QStringLiteral("insert into jxc_role (r_sn, r_name, cggl) values ('100009', '验收', ?)"),
                     {QString::fromLatin1(c.approverRights)});
        b.dm.execSql(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn) values ('100009', 'wang', '100009')"));
        ASSERT_EQ(approveAcceptance(b.dm, b.state, number).result, AcceptanceApproval::Result::Approved);
        b.dm.execSql(QStringLiteral("update jxc_rkd set rk_checker='wang' where gl_djh=?"), {number});
        b.state.curRoleCode = QString::fromLatin1(c.role);
        const QString refusal = acceptanceCancelRefusal(b.dm, b.state, number);
        EXPECT_EQ(refusal, c.refused ? QStringLiteral("单据：") + number
                                           + QStringLiteral("，的审核人：wang\r\n\r\n不允许其他人取消审核！")
                                     : QString());
    }
}

// Receipt, acceptance and the cancellation of both leave stock, book stock, batches, product
// totals and the receipt's counters as they were.
TEST(Acceptance, RoundTripLeavesEverythingAsItWas)
{
    AcceptanceBooks b;
    const QString before = b.stock() + b.batches(true) + b.v("select g_kc from jxc_goods where g_sn=?", {kSyringe});
    b.receive(kReceipt, {{kSyringe, u"箱", 2, 20, 5, kBoxBarcode, "P2"}});
    const QString number = b.accept({{b.key(kReceipt, u"箱"), 2}});
    ASSERT_EQ(approveAcceptance(b.dm, b.state, number).result, AcceptanceApproval::Result::Approved);
    ASSERT_TRUE(cancelAcceptance(b.dm, b.state, number));
    YesPrompts yes;
    ASSERT_EQ(posting::unCheckPurchaseReceipt(b.dm, b.state, yes, kReceipt), posting::UnpostResult::Refused)
        << "the acceptance lines still name the receipt";
    b.dm.execSql(QStringLiteral("delete from jxc_rksp where gl_djh=?"), {number});
    ASSERT_EQ(posting::unCheckPurchaseReceipt(b.dm, b.state, yes, kReceipt), posting::UnpostResult::Ok);
    EXPECT_EQ(b.stock() + b.batches(true) + b.v("select g_kc from jxc_goods where g_sn=?", {kSyringe}), before);
}

// The barcode finds the first open line of an approved receipt into the warehouse, adds it
// once with the receipt line's batch and the fresh acceptance record; whole-receipt acceptance
// replaces the operator's lines by the open rest of every line.
TEST(Acceptance, BarcodeAndWholeReceiptAddLinesOfOpenReceiptLines)
{
    AcceptanceBooks b;
    b.receive(kReceipt, {{kSyringe, u"箱", 2, 20, 5, kBoxBarcode, "P2"}, {kMask, u"只", 5, 5, 0.8, kMaskBarcode, "M1"}});
    const QString number = provisionalNumber(b.dm, acceptanceKind(), kToday);
    ScanRequest r;
    r.number = number;
    r.date = kToday;
    r.operatorName = QStringLiteral("admin");
    r.handlerName = QStringLiteral("张三");
    NoQuestions ask;
    struct Case {
        const char* what;
        QString barcode;
        QString warehouse;
        QString refusal;
    };
    const Case cases[] = {
        {"a box", kBoxBarcode + QStringLiteral("，两箱"), kWarehouse, {}},
        {"the same line again", kBoxBarcode, kWarehouse, QString::fromUtf16(kAlreadyAdded)},
        {"another warehouse", kMaskBarcode, QStringLiteral("100002"), QString::fromUtf16(kAcceptanceBarcodeNotFound)},
        {"a barcode no open line carries", kSyringeBarcode, kWarehouse, QString::fromUtf16(kAcceptanceBarcodeNotFound)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.barcode = c.barcode;
        r.warehouse = c.warehouse;
        const ScanOutcome out = acceptanceRules().scan(b.dm, b.state, r, ask);
        EXPECT_EQ(out.refusal, c.refusal);
    }
    EXPECT_EQ(b.v("select j_sn||'|'||rk_sl||'|'||rk_zsl||'|'||dw_name||'|'||t_ph||'|'||t_mjph||'|'||t_jhrq||'|'||t_zlzk||'|'||"
                  "t_ccbg||'|'||t_ysjl||'|'||t_ysrq||'|'||t_ysr from jxc_rksp where gl_djh=?",
                  {number}),
              kReceipt + QStringLiteral("|1|10|箱|P2|MP2|2022-08-28|良好|有出厂报告|验收合格|2022-08-28|张三"));

    // Another operator's line under the number sends the whole receipt to a number of its own.
    b.dm.execSql(QStringLiteral("insert into jxc_rksp (gl_djh, a_name, g_sn, rk_sl) values (?, 'li', ?, 1)"), {number, kMask});
    const QString whole = takeWholeReceipt(b.dm, number, kToday, QStringLiteral("admin"), kReceipt, QStringLiteral("张三"));
    EXPECT_NE(whole, number);
    EXPECT_EQ(b.v("select group_concat(g_sn||':'||rk_sl||'/'||rk_zsl||':'||t_ysr) from jxc_rksp where gl_djh=? and a_name='admin'",
                  {whole}),
              kSyringe + QStringLiteral(":2/20:张三,") + kMask + QStringLiteral(":5/5:张三"));
    EXPECT_EQ(b.v("select group_concat(a_name) from jxc_rksp where gl_djh=?", {number}), "li");
}

// The line dialog's rules: more than received after approved acceptances, or nothing, is
// refused; a change of boxes keeps the line's factor.
TEST(Acceptance, LineQuantityRulesAndBoxes)
{
    AcceptanceBooks b;
    b.receive(kReceipt, {{kSyringe, u"支", 10, 10, 0.6, kSyringeBarcode, "P1"}, {kSyringe, u"箱", 2, 20, 5, kBoxBarcode, "P2"}});
    const std::int64_t key = b.key(kReceipt, u"支");
    ASSERT_EQ(approveAcceptance(b.dm, b.state, b.accept({{key, 6}})).result, AcceptanceApproval::Result::Approved);
    const std::optional<ReceiptLine> line = loadReceiptLine(b.dm, key);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->received - line->accepted, 4);
    struct Case {
        double qty;
        const char16_t* refusal;
    };
    for (const Case& c : {Case{5, kAcceptanceTooMuch}, Case{0, kAcceptanceZero}, Case{4, u""}})
        EXPECT_EQ(acceptanceQtyRefusal(line, c.qty), QString::fromUtf16(c.refusal)) << c.qty;
    EXPECT_EQ(acceptanceQtyRefusal(std::nullopt, 1), QString::fromUtf16(kAcceptanceTooMuch));

    const QString number = b.accept({{b.key(kReceipt, u"箱"), 2}});
    const std::int64_t id = b.v("select id from jxc_rksp where gl_djh=?", {number}).toLongLong();
    common::documents::DocContext doc{&acceptanceKind(), common::documents::DocTarget::Entry, number,
                                      QStringLiteral("2022-08-28"), QString(), QString(), b.state.curOperatorName};
    common::documents::LineDraft d = common::documents::openDraft(
        b.dm, b.state, acceptanceRules(), doc, {.target = common::documents::LineTarget::EntryLine, .lineId = id});
    d.form.qty = 3;
    common::documents::putLineCheck(d, common::documents::newLineCheck(QStringLiteral("2022-08-27"), QStringLiteral("张三")));
    common::documents::writeDraft(b.dm, b.state, acceptanceRules(), d);
    EXPECT_EQ(b.v("select rk_sl||'/'||rk_zsl||'|'||t_jhrq from jxc_rksp where id=?", {qint64(id)}), "3/30|2022-08-27");
}

// The picker lists open lines of approved receipts of the supplier into the warehouse, refuses
// a line twice by its key, and puts lines of two receipts onto one document with their keys.
TEST(Acceptance, PickerListsOpenReceiptLinesByTheirKeys)
{
    AcceptanceBooks b;
    b.receive(kReceipt, {{kSyringe, u"支", 10, 10, 0.6, kSyringeBarcode, "P1"}});
    b.receive(kReceipt2, {{kSyringe, u"支", 3, 3, 0.6, kSyringeBarcode, "P3"}});
    b.receive(kOtherSupplierReceipt, {{kMask, u"只", 5, 5, 0.8, kMaskBarcode, "M1"}}, QStringLiteral("100002"));
    b.dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_status) values ('CJ22082810009', ?, ?, 0)"),
                 {kSupplier, kWarehouse});
    b.dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_zsl, id2) values ('CJ22082810009', ?, 9, 9, 0)"),
                 {kMask});

    const AcceptancePickerVariant& variant = acceptancePickerVariant();
    b.dm.execSql(QStringLiteral("insert into jxc_user (u_sn, u_name) values ('100009', '张三')"));
    PickContext context;
    context.entryHandler = QStringLiteral("100009");
    context.doc = {.kind = &acceptanceKind(), .number = provisionalNumber(b.dm, acceptanceKind(), kToday), .date = kToday,
                   .warehouseCode = kWarehouse, .partyCode = kSupplier, .operatorName = QStringLiteral("admin")};
    const GoodsQuery q = variant.goodsQuery(b.state, context.doc, {});
    EXPECT_EQ(b.rows({q.statement(), q.params}, "j_sn||':'||kc_sl"),
              kReceipt + QStringLiteral(":10,") + kReceipt2 + QStringLiteral(":3"));

    NoQuestions ask;
    const PickedGoods first{.code = kSyringe, .rowId = b.key(kReceipt, u"支")};
    const PickedGoods second{.code = kSyringe, .rowId = b.key(kReceipt2, u"支")};
    EXPECT_EQ(variant.pickRefusal(b.dm, context, first), "");
    ASSERT_TRUE(variant.quickAdd(b.dm, b.state, context, first, ask));
    EXPECT_EQ(variant.pickRefusal(b.dm, context, first), QString::fromUtf16(kAlreadyAdded));
    ASSERT_TRUE(variant.quickAdd(b.dm, b.state, context, second, ask));
    const TransferOutcome out = transferScratch(b.dm, b.state, variant.transfer(b.state), context.doc);
    EXPECT_EQ(b.v("select group_concat(j_sn||':'||id2||':'||rk_sl||':'||t_ph||':'||t_ysr) from jxc_rksp where gl_djh=?",
                  {out.number}),
              kReceipt + u':' + QString::number(first.rowId) + QStringLiteral(":10:P1:张三,") + kReceipt2 + u':'
                  + QString::number(second.rowId) + QStringLiteral(":3:P3:张三"));
    context.doc.number = out.number;
    EXPECT_EQ(variant.pickRefusal(b.dm, context, second), QString::fromUtf16(kAlreadyAdded));
}

// The save refuses a document without lines, handler or warehouse (never for the supplier),
// and logs the pending document with its line count.
TEST(Acceptance, SaveChecksAndLog)
{
    struct Case {
        const char* what;
        SaveChecks checks;
        const char16_t* refusal;
    };
    const Case cases[] = {
        {"no lines", {0, {}, true, true}, kNoLinesRefusal},
        {"no supplier", {1, {}, true, true}, u""},
        {"no handler", {1, QStringLiteral("供货商"), false, true}, kNoHandlerRefusal},
        {"no warehouse", {1, QStringLiteral("供货商"), true, false}, kNoWarehouseRefusal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveRefusal(acceptanceKind(), c.checks), QString::fromUtf16(c.refusal)) << c.what;

    AcceptanceBooks b;
    b.receive(kReceipt, {{kSyringe, u"支", 10, 10, 0.6, kSyringeBarcode, "P1"}});
    const QString number = b.accept({{b.key(kReceipt, u"支"), 2}});
    EXPECT_EQ(b.lastLog(), QStringLiteral("增加未审核入库单") + number + QStringLiteral("，共1种商品"));
}

// The summary counts a receipt line's received quantity once however many documents accepted
// it; a receipt whose rest was written off leaves the receipts awaiting acceptance.
TEST(Acceptance, QueriesCountReceivedOnceAndDropClosedReceipts)
{
    AcceptanceBooks b;
    b.receive(kReceipt, {{kSyringe, u"支", 10, 10, 0.6, kSyringeBarcode, "P1"}});
    b.receive(kReceipt2, {{kMask, u"只", 5, 5, 0.8, kMaskBarcode, "M1"}});
    const std::int64_t key = b.key(kReceipt, u"支");
    for (double qty : {3.0, 4.0})
        ASSERT_EQ(approveAcceptance(b.dm, b.state, b.accept({{key, qty}})).result, AcceptanceApproval::Result::Approved);
    AcceptanceSearch s{.view = AcceptanceView::Summary, .from = kToday, .to = kToday};
    EXPECT_EQ(b.rows(acceptanceQuery(b.state, s), "g_sn||':'||jh_sl||'/'||rk_sl"), kSyringe + QStringLiteral(":10/7"));
    s.view = AcceptanceView::Details;
    EXPECT_EQ(b.rows(acceptanceQuery(b.state, s), "rk_sl||'/'||jh_sl"), "3/10,4/10");
    s.view = AcceptanceView::Documents;
    s.key = QStringLiteral("nobody");
    EXPECT_EQ(b.rows(acceptanceQuery(b.state, s), "gl_djh"), "");

    const AwaitingSearch awaiting{.from = kToday, .to = kToday};
    EXPECT_EQ(b.rows(awaitingReceiptsQuery(b.state, awaiting), "j_sn"), kReceipt2 + u',' + kReceipt);
    EXPECT_EQ(b.rows(openReceiptLinesQuery(kReceipt), "dsl"), "3");
    cancelReceiptRest(b.dm, b.state, kReceipt);
    EXPECT_EQ(b.rows(awaitingReceiptsQuery(b.state, awaiting), "j_sn"), kReceipt2);
}

// A pending document's total follows its lines in their own units; without lines it goes.
TEST(Acceptance, PendingLinesKeepTheHeaderTotal)
{
    AcceptanceBooks b;
    b.receive(kReceipt, {{kSyringe, u"箱", 2, 20, 5, kBoxBarcode, "P2"}, {kMask, u"只", 5, 5, 0.8, kMaskBarcode, "M1"}});
    const QString number = b.accept({{b.key(kReceipt, u"箱"), 2}, {b.key(kReceipt, u"只"), 3}});
    EXPECT_EQ(b.v("select rk_zsl from jxc_rkd where gl_djh=?", {number}), "5");
    const auto lineOf = [&](const QString& goods) {
        return b.v("select id from jxc_rksp where gl_djh=? and g_sn=?", {number, goods}).toLongLong();
    };
    EXPECT_FALSE(acceptanceRules().deletePendingLine(b.dm, b.state, acceptanceKind(), lineOf(kMask)));
    EXPECT_EQ(b.v("select rk_zsl from jxc_rkd where gl_djh=?", {number}), "2");
    EXPECT_TRUE(acceptanceRules().deletePendingLine(b.dm, b.state, acceptanceKind(), lineOf(kSyringe)));
    EXPECT_EQ(b.v("select gl_djh from jxc_rkd where gl_djh=?", {number}), "");
}
