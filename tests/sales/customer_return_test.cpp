/*
 * Exercises a customer return from its line rows to stock posting, against a test database. Line
 * rows go straight into jxc_xsthsp, then a header naming the same document number is passed to
 * saveDocument with the return's kind and rules. From there the tests approve the return, cancel
 * the approval, recompute its totals or delete it while pending, and read the tables back with
 * SQL. The last test starts one step earlier, at the picker that lists goods and stages scratch
 * rows before they become return lines.
 */
#include "common/documents/goods_picker.h"
#include "common/documents/save_pipeline.h"
#include "posting/uncheck.h"
#include "sales/customer_return.h"
#include "sales/return_picker.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace common::documents;
using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;

namespace {

const QString kReturn = QStringLiteral("XT22082810001");
const QString kSold = QStringLiteral("XS22080110001");

// Holds the database, run state and row builders the tests share. Each test, and each case of a
// looped test, builds its own, so the syringe starts at 10 in stock, in batch B1 alone, and the
// mask has no stock row.
struct Returns {
    TestDatabase t{TestDatabase::Tables::All};
    // Bound to t, so t has to stay declared above it: members are initialised in declaration
    // order.
    db::TF_DataModule& dm = t.dm();
    common::RunState s;

    Returns()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 10);
        s = adminState(dm);
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
    // Writes one line of kReturn in base units, without tax or discount and at a fixed cost of 6
    // per unit. A call with qty 6 and price 10 stores an amount of 60 and a total cost of 36.
    void line(const QString& goods, double qty, double price, const QString& batch = QStringLiteral("B1"),
              const QString& expiry = QStringLiteral("2024-05"))
    {
        dm.execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zsl,th_je,th_taxdj,th_zje,th_dzl,"
                                  "th_tax,th_taxje,g_zhxs,dw_name,t_ph,t_yxq,th_cbj,th_zcb) "
                                  "values (?,?,'admin',?,?,?,?,?,?,1,0,0,1,'支',?,?,6,?)"),
                   {kReturn, goods, price, qty, qty, qty * price, price, qty * price, batch, expiry, qty * 6});
    }
    // The line count is read from the database at the moment of the call, so the lines must be
    // inserted first. Due and paid are not derived from those lines; the caller passes them as
    // positive amounts.
    DocHeader header(double due, double paid, double invoice = 0) const
    {
        DocHeader h;
        h.number = kReturn;
        h.date = kToday;
        h.warehouse = kWarehouse;
        h.party = kCustomer;
        h.operatorName = s.curOperatorName;
        h.lineCount = int(dm.getSqlValue(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {kReturn}).toInt());
        h.trade.handler = QStringLiteral("100001");
        h.trade.due = due;
        h.trade.paid = paid;
        h.trade.invoiceAmount = invoice;
        h.trade.accountName = QStringLiteral("现金");
        return h;
    }
    // Inserts only the header of a sale with status 1 that is not yet marked as returned
    // (ls_th=0). A test that needs sold goods adds the jxc_lsxssp rows itself.
    void soldBefore()
    {
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_status,ls_th) values (?,?,?,1,0)"),
                   {kSold, kCustomer, kWarehouse});
    }
};

// Agrees to whatever is asked, so a cancellation is not stopped by a question.
struct YesPrompts : posting::OperatorPrompts {
    QStringList shown;
    void notice(const QString& text) override { shown << text; }
    bool confirm(const QString& text) override
    {
        shown << text;
        return true;
    }
};

}  // namespace

// The lines come to 6*10 + 40*1 = 100, the due given to the header, and the row must hold -100,
// -30 and -50. With approveOnSave the status is 1 straight away and the log entry for a pending
// return must be absent.
TEST(CustomerReturn, SaveStoresTheAmountsNegatedAndLogsOnlyAPendingReturn)
{
    struct Case {
        bool approveOnSave;
        const char* status;
        bool logged;
    };
    for (const Case c : {Case{false, "0", true}, Case{true, "1", false}}) {
        Returns r;
        r.s.approveOnSave = c.approveOnSave;
        r.line(kSyringe, 6, 10);
        r.line(kMask, 40, 1);
        const SaveOutcome out = saveDocument(r.dm, r.s, customerReturnKind(), customerReturnRules(), r.header(100, 30, 50));
        EXPECT_EQ(out.number, kReturn);
        EXPECT_EQ(r.value("select th_yfje||'|'||th_sfje||'|'||th_fpje||'|'||th_jsfs||'|'||th_hkje||'|'||th_status||'|'||th_kmmc "
                          "from jxc_xsthd"),
                  QStringLiteral("-100.0|-30.0|-50.0|1|0.0|") + QString::fromLatin1(c.status) + QStringLiteral("|现金"));
        EXPECT_EQ(r.value("select count(*) from jxc_log where log_note=?", {QStringLiteral("增加未审核销售退货单") + kReturn
                                                                             + QStringLiteral("，共2种商品")}),
                  c.logged ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Stock goes from 10 to 10+2+1 = 13 on approval, and batch B7 gets a row of its own holding 1.
// Cancelling must bring back 10 and remove both jxc_goodslist rows.
TEST(CustomerReturn, ApprovalPostsOnceAndItsCancellationLeavesStockAsItWas)
{
    Returns r;
    r.line(kSyringe, 2, 10);
    r.line(kSyringe, 1, 10, QStringLiteral("B7"), QStringLiteral("2025-01"));   // a batch the warehouse never held
    saveDocument(r.dm, r.s, customerReturnKind(), customerReturnRules(), r.header(30, 30));
    const DocRef doc{kReturn, kToday, 0};
    EXPECT_EQ(customerReturnRules().approve(r.dm, r.s, doc), QString());
    EXPECT_EQ(r.value("select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("13"));
    EXPECT_EQ(r.value("select t_sl from jxc_tkc where g_sn=? and t_ph='B7'", {kSyringe}), QStringLiteral("1"));
    EXPECT_EQ(r.value("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='xt'", {kReturn}), QStringLiteral("2"));
    // A second approval of the number posts nothing again.
    EXPECT_EQ(customerReturnRules().approve(r.dm, r.s, doc), QString());
    // Posting twice would give 16 here.
    EXPECT_EQ(r.value("select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("13"));

    YesPrompts prompts;
    EXPECT_EQ(posting::unCheckCustomerReturn(r.dm, r.s, prompts, kReturn), posting::UnpostResult::Ok);
    EXPECT_EQ(r.value("select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("10"));
    // Summed over the batches, so the check holds whether B7's row is deleted or stays at zero.
    EXPECT_EQ(r.value("select total(t_sl) from jxc_tkc where g_sn=?", {kSyringe}), QStringLiteral("10"));
    EXPECT_EQ(r.value("select count(*) from jxc_goodslist where gl_djh=?", {kReturn}), QStringLiteral("0"));
}

// The values given at approval replace the saved ones: 20 paid in cash becomes -15 on the other
// account. The remark of 250 characters is cut to 200; SQLite's length() counts characters of
// text, not bytes.
TEST(CustomerReturn, TheApprovalDialogStoresTheRefundNegatedWithAccountAndShortenedRemark)
{
    Returns r;
    r.line(kSyringe, 2, 10);
    saveDocument(r.dm, r.s, customerReturnKind(), customerReturnRules(), r.header(20, 20));
    ApprovalValues v;
    v.paid = 15;
    v.note = QString(250, u'退');
    v.account = QStringLiteral("银行");
    const ApprovalOutcome out = customerReturnRules().approveWith(r.dm, r.s, {kReturn, kToday, 0}, v);
    EXPECT_EQ(out.result, ApprovalOutcome::Result::Approved);
    EXPECT_EQ(r.value("select th_status||'|'||th_sfje||'|'||th_kmmc||'|'||length(th_note) from jxc_xsthd"),
              QStringLiteral("1|-15.0|银行|200"));
}

// The pseudo goods line is added after the save, so only the recomputation can bring it in: 60 - 5
// = 55, stored as -55. With salePaidDefault 0 the paid amount follows the due to -55; with 1 it
// stays at the -20 that was saved.
TEST(CustomerReturn, PendingTotalsCountThePseudoGoodsAndFollowThePaidSetting)
{
    struct Case {
        int paidDefault;
        const char* expected;
    };
    for (const Case c : {Case{0, "-55.0|-55.0"}, Case{1, "-55.0|-20.0"}}) {
        Returns r;
        r.s.salePaidDefault = c.paidDefault;
        r.line(kSyringe, 6, 10);
        saveDocument(r.dm, r.s, customerReturnKind(), customerReturnRules(), r.header(60, 20));
        r.line(QString::fromLatin1(kPseudoGoods), 1, -5);
        customerReturnRules().recomputePendingTotals(r.dm, r.s, customerReturnKind(), kReturn);
        EXPECT_EQ(r.value("select th_yfje||'|'||th_sfje from jxc_xsthd"), QString::fromLatin1(c.expected)) << c.paidDefault;
    }
}

// Saving with a sourceNo sets ls_th on that sale and writes the return's number into ls_fdmc.
// Deleting the pending return must clear both, or the sale would still count as returned.
TEST(CustomerReturn, AWholeReturnMarksItsSaleOnceAndDeletingItReleasesTheSale)
{
    Returns r;
    r.soldBefore();
    r.line(kSyringe, 2, 10);
    DocHeader h = r.header(20, 20);
    h.sourceNo = kSold;
    saveDocument(r.dm, r.s, customerReturnKind(), customerReturnRules(), h);
    EXPECT_EQ(r.value("select ls_th||'|'||ls_fdmc from jxc_lsxsd where gl_djh=?", {kSold}), QStringLiteral("1|") + kReturn);

    // A second return of the same sale is refused and leaves nothing saved.
    const QString next = QStringLiteral("XT22082810002");
    // Inserted by hand because line() writes under kReturn.
    r.dm.execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl,th_zje) values (?,?,'admin',1,10)"),
                 {next, kSyringe});
    DocHeader again = r.header(10, 10);
    again.number = next;
    again.sourceNo = kSold;
    EXPECT_THROW(saveDocument(r.dm, r.s, customerReturnKind(), customerReturnRules(), again), std::exception);
    // Just the first return's header may remain after the exception.
    EXPECT_EQ(r.value("select count(*) from jxc_xsthd"), QStringLiteral("1"));

    EXPECT_TRUE(customerReturnRules().deletePending(r.dm, r.s, customerReturnKind(), kReturn));
    EXPECT_EQ(r.value("select ls_th||'|'||ls_fdmc from jxc_lsxsd where gl_djh=?", {kSold}), QStringLiteral("0|"));
    EXPECT_EQ(r.value("select count(*) from jxc_log where log_note=?", {QStringLiteral("删除顾客退货单：") + kReturn}),
              QStringLiteral("1"));
}

// Follows goods from the picker's list through jxc_tempspxf2 into the return's own lines.
TEST(CustomerReturn, ThePickerOffersOnlyWhatTheCustomerBoughtHereWhenSetAndQuickAddsOneUnit)
{
    Returns r;
    DocContext doc;
    doc.number = kReturn;
    doc.date = kToday;
    doc.warehouseCode = kWarehouse;
    doc.partyCode = kCustomer;
    doc.operatorName = r.s.curOperatorName;
    // Runs the query anew on each call and captures by reference, so it sees settings and sales
    // changed between calls.
    const auto listed = [&r, &doc] {
        GoodsList list(returnPickerVariant().listColumns());
        returnPickerVariant().goodsQuery(r.s, doc, {PickerTab::AllGoods, {}, {}}).load(list, r.dm.ADOConn);
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.text(i, u"g_sn");
        return out;
    };
    r.s.returnOnlySoldGoods = true;
    EXPECT_TRUE(listed().isEmpty()) << "the customer never bought here";
    r.soldBefore();
    for (const QString& g : {kSyringe, kMask})
        r.dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl) values (?,?,'admin',1)"), {kSold, g});
    // Both goods were sold to the customer, yet with the setting on a stock row in the warehouse
    // is needed too. With it off, the mask is listed without one.
    EXPECT_EQ(listed(), QStringList{kSyringe}) << "the mask has no stock row here";
    r.s.returnOnlySoldGoods = false;
    EXPECT_EQ(listed().size(), 2);

    ScriptedQuestions ask;
    ASSERT_TRUE(returnPickerVariant().quickAdd(r.dm, r.s, {doc, kToday}, {kMask, 0, 0, true}, ask));
    // The staged price of 1.0 equals the mask's g_sj, not its g_lsj of 1.2. The batch is wrapped
    // in ifnull because a single NULL would turn the whole joined string into NULL.
    EXPECT_EQ(r.value("select ts_sl||'|'||ts_tax||'|'||ts_dj||'|'||ifnull(t_ph,'')||'|'||dw_name||'|'||g_sptm "
                      "from jxc_tempspxf2 order by id desc limit 1"),
              QStringLiteral("1.0|0.0|1.0||只|") + kMaskBarcode);
    ASSERT_TRUE(returnPickerVariant().quickAdd(r.dm, r.s, {doc, kToday}, {kSyringe, 0, 10, true}, ask));
    // The syringe has stock, so its line carries batch B1, where the mask's batch was empty.
    EXPECT_EQ(r.value("select t_ph||'|'||ts_dj from jxc_tempspxf2 order by id desc limit 1"), QStringLiteral("B1|10.0"));
    const TransferOutcome out = transferScratch(r.dm, r.s, returnPickerVariant().transfer(r.s), doc);
    EXPECT_EQ(out.lines, 2);
    // The inner query sorts by id so that the joined codes show the order of the lines: the mask
    // was staged first and must come first.
    EXPECT_EQ(r.value("select group_concat(g_sn) from (select g_sn from jxc_xsthsp where gl_djh=? order by id) l", {kReturn}),
              kMask + u',' + kSyringe);
}
