/*
 * Takes a purchase return through its life: the checks on saving, storage with negated amounts,
 * approval and its cancellation, the link to a returned receipt, the goods picker and finally the
 * window. Returns owns a test database with one stocked item; line() writes the lines, header()
 * counts them and save() runs the checks and then stores, so a test has to call them in that
 * order. Questions go to ScriptedQuestions, which answers from a list and records the texts.
 * Stored results are read back by SQL, so the tests check what the tables hold.
 */
#include "common/documents/goods_picker.h"
#include "common/documents/save_pipeline.h"
#include "posting/uncheck.h"
#include "purchasing/purchase_return.h"
#include "purchasing/return_picker.h"
#include "purchasing/windows/purchase_dialogs.h"
#include "purchasing/windows/return_window.h"
#include "tests/purchasing/fixture.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/documents/trade_panel.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace common::documents;
using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;

namespace {

const QString kReturn = QStringLiteral("CT22082810001");
const QString kReceipt = QStringLiteral("CJ22080110001");
const QString kToday = QStringLiteral("2022-08-28");
const QString kWarehouse = QStringLiteral("100001");
const QString kSupplier = QStringLiteral("100001");

// Answers are taken from the front, one per confirm(). Once the list is empty the answer is yes,
// so a test that scripts nothing agrees to whatever is asked. Notices land in the same list as
// questions, so shown holds both in the order they came, and a refusal is checked in the same way
// as a question.
struct ScriptedQuestions : Questions {
    QList<bool> answers;
    QStringList shown;
    bool confirm(const QString& text) override
    {
        shown << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    void notice(const QString& text) override { shown << text; }
};

// Agrees to whatever the cancellation of an approval asks and drops its notices.
struct YesPrompts : posting::OperatorPrompts {
    void notice(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

// 10 syringes in stock in batch B1, 2024-05; masks without any stock row.
struct Returns {
    // Members are built in the order of their declaration and dm is taken from t, so t has to stay
    // first.
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState s;

    Returns()
    {
        addGoods(dm);
        s = adminState(dm);
        // Refusal is the starting point; a test that wants the question in its place switches this
        // to true.
        s.allowNegativeStock = false;
        stock(kSyringe, 10, QStringLiteral("B1"), QStringLiteral("2024-05"));
    }
    // Keeps three figures in step: the warehouse row in jxc_kcsp, created on first use, the goods
    // total g_kc, and a batch row in jxc_tkc. A second call for the same goods adds to the first
    // two but inserts a further batch row: 10 in B1 and then 5 in B0 make 15 in the warehouse,
    // held in two batches.
    void stock(const QString& goods, double qty, const QString& batch, const QString& expiry)
    {
        if (dm.getSqlValue(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=?"), {goods, kWarehouse}).isEmpty())
            dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values (?,?,0,0,0.5)"),
                       {goods, kWarehouse});
        dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+? where g_sn=? and ck_sn=?"),
                   {qty, qty, goods, kWarehouse});
        dm.execSql(QStringLiteral("update jxc_goods set g_kc=g_kc+? where g_sn=?"), {qty, goods});
        dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl,t_jhrq) "
                                  "values (?,?,?,?,'2022-01-01','M1',?,'2022-01-05')"),
                   {goods, kWarehouse, batch, expiry, qty});
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
    // Amounts are positive here, quantity times price, with a factor of 1 in th_dzl and no tax, so
    // th_sl equals th_zsl. No header is needed yet: the lines exist under the number before the
    // document is saved.
    void line(const QString& goods, double qty, double price, const QString& number = kReturn,
              const QString& batch = QStringLiteral("B1"), const QString& expiry = QStringLiteral("2024-05"))
    {
        dm.execSql(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zsl,th_je,th_taxdj,th_zje,th_dzl,"
                                  "th_tax,th_taxje,dw_name,t_ph,t_yxq,t_scrq,t_mjph) "
                                  "values (?,?,'admin',?,?,?,?,?,?,1,0,0,'支',?,?,'2022-01-01','M1')"),
                   {number, goods, price, qty, qty, qty * price, price, qty * price, batch, expiry});
    }
    // lineCount is read from the table, so the lines must be written before this is called. Due
    // and paid are given as positive amounts, and the sign is turned when they are stored. Due is
    // not worked out from the lines, so a caller may pass a figure that differs from their sum.
    DocHeader header(double due, double paid, double invoice = 0, const QString& number = kReturn) const
    {
        DocHeader h;
        h.number = number;
        h.date = kToday;
        h.warehouse = kWarehouse;
        h.party = kSupplier;
        h.operatorName = s.curOperatorName;
        h.lineCount = dm.getSqlValue(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {number}).toInt();
        h.trade.handler = QStringLiteral("100001");
        h.trade.due = due;
        h.trade.paid = paid;
        h.trade.invoiceAmount = invoice;
        h.trade.accountName = QStringLiteral("现金");
        return h;
    }
    // The save as the window runs it: the kind's checks, then the save.
    bool save(const DocHeader& h, ScriptedQuestions& ask)
    {
        // A false covers both a refusal and an operator's no. saveDocument is not reached then, so
        // no header is stored.
        if (!purchaseReturnRules().confirmSave(dm, s, h, ask))
            return false;
        saveDocument(dm, s, purchaseReturnKind(), purchaseReturnRules(), h, &ask);
        return true;
    }
    // An approved receipt of 4 syringes at 0.5, 2 in total, from the batch B1 that is in stock, so
    // that a return copied from it finds its batch. It adds no stock of its own: the 10 from the
    // constructor stand.
    void receivedBefore()
    {
        dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_status,j_th) values (?,?,?,'2022-08-01',1,0)"),
                   {kReceipt, kSupplier, kWarehouse});
        dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_dzl,jh_tax,jh_taxdj,jh_je,jh_taxje,"
                                  "jh_zje,dw_name,t_ph,t_yxq,t_scrq,t_mjph) "
                                  "values (?,?,'admin',0.5,4,4,1,0,0.5,2,0,2,'支','B1','2024-05','2022-01-01','M1')"),
                   {kReceipt, kSyringe});
    }
};

}  // namespace

// The save refuses or asks about goods the warehouse has no row of and batches short of the
// lines, by the negative-stock setting; a save that goes through stores the amounts negated.
TEST(PurchaseReturn, SaveChecksStockAndStoresTheAmountsNegated)
{
    const QString noRowQuestion = QStringLiteral("当前仓库中商品‘医用外科口罩’不存在，\r\n\r\n退货将会出现负库存，是否继续？");
    const QString noRowRefusal = QStringLiteral("当前仓库中商品‘医用外科口罩’库存不足，\r\n\r\n不能退货。");
    struct Case {
        const char* what;
        bool maskLine;        // a line of goods without a stock row
        double syringes;      // against 10 in batch B1
        bool negative;
        QList<bool> answers;
        bool saved;
        QString firstShown;
    };
    // Compared as a prefix: the goods code follows the fixed text, and the rest of the message is
    // left open.
    const QString batchShort = QStringLiteral("该单据对应的批号、有效期、生产日期中至少一种商品库存不足，\r\n\r\n“") + kSyringe;
    // Six syringes are covered by the 10 in B1, twelve are 2 short. The mask has no warehouse row
    // at all, and that is what gets reported first. With negative stock allowed the same finding
    // turns into a question, and a no then has the effect of a refusal. The agreed case scripts
    // two answers, as the mask has no batch row either and a second question may follow.
    const Case cases[] = {
        {"in stock", false, 6, false, {}, true, {}},
        {"no stock row, refused", true, 6, false, {}, false, noRowRefusal},
        {"no stock row, asked, no", true, 6, true, {false}, false, noRowQuestion},
        {"no stock row, asked, yes", true, 6, true, {true, true}, true, noRowQuestion},
        {"batch short, refused", false, 12, false, {}, false, batchShort},
        {"batch short, asked, no", false, 12, true, {false}, false, batchShort},
    };
    for (const Case& c : cases) {
        Returns r;
        r.s.allowNegativeStock = c.negative;
        r.line(kSyringe, c.syringes, 10);
        if (c.maskLine)
            r.line(kMask, 40, 1);
        ScriptedQuestions ask;
        ask.answers = c.answers;
        // The header says 100 in both saved cases, although six syringes at 10 come to 60 when
        // there is no mask line. The stored -100 therefore comes from the header and not from the
        // lines.
        EXPECT_EQ(r.save(r.header(100, 30, 50), ask), c.saved) << c.what;
        if (!c.firstShown.isEmpty()) {
            ASSERT_FALSE(ask.shown.isEmpty()) << c.what;
            EXPECT_TRUE(ask.shown.first().startsWith(c.firstShown)) << c.what << ": " << ask.shown.first().toStdString();
        }
        // After a refusal or a no, not even a header row may be left behind.
        if (!c.saved) {
            EXPECT_EQ(r.value("select count(*) from jxc_thd"), QStringLiteral("0")) << c.what;
            continue;
        }
        // Joined with ||, a real number is written with its decimal, hence -100.0, while a
        // quantity selected alone reads as 6 in the approval test. Expected strings have to follow
        // the form of the query.
        EXPECT_EQ(r.value("select th_yfje||'|'||th_sfje||'|'||th_fpje||'|'||th_jsfs||'|'||th_hkje||'|'||th_status||'|'||th_kmmc "
                          "from jxc_thd"),
                  QStringLiteral("-100.0|-30.0|-50.0|1|0.0|0|现金"))
            << c.what;
        // The log gives the number of lines and not of pieces: 2 for six syringes and 40 masks.
        EXPECT_EQ(r.value("select count(*) from jxc_log where log_note=?",
                          {QStringLiteral("增加未审核采购退货单") + kReturn + QStringLiteral("，共%1种商品").arg(c.maskLine ? 2 : 1)}),
                  QStringLiteral("1"))
            << c.what;
    }
}

// Approving posts the return once (stock and batch down, ledger rows); the dialog's paid
// amount and remark are stored; cancelling the approval puts stock back.
TEST(PurchaseReturn, ApprovalPostsOnceAndItsCancellationLeavesStockAsItWas)
{
    Returns r;
    r.line(kSyringe, 4, 10);
    ScriptedQuestions ask;
    ASSERT_TRUE(r.save(r.header(40, 40), ask));
    // The approver's values replace the saved ones: 40 paid becomes 32 and is stored as -32, the
    // account changes from 现金 to 银行, and the remark of 250 characters is cut to 200.
    ApprovalValues v;
    v.paid = 32;
    v.note = QString(250, u'退');
    v.account = QStringLiteral("银行");
    const ApprovalOutcome out = purchaseReturnRules().approveWith(r.dm, r.s, {kReturn, kToday, 0}, v);
    EXPECT_EQ(out.result, ApprovalOutcome::Result::Approved) << out.refusal.toStdString();
    EXPECT_EQ(r.value("select th_status||'|'||th_sfje||'|'||th_kmmc||'|'||length(th_note)||'|'||th_checker from jxc_thd"),
              QStringLiteral("1|-32.0|银行|200|admin"));
    // 10 - 4 = 6, in the warehouse row and in the batch alike; the two must move together.
    EXPECT_EQ(r.value("select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("6"));
    EXPECT_EQ(r.value("select t_sl from jxc_tkc where g_sn=? and t_ph='B1'", {kSyringe}), QStringLiteral("6"));
    EXPECT_EQ(r.value("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='ct'", {kReturn}), QStringLiteral("1"));
    // Approved already: nothing is posted again.
    EXPECT_EQ(purchaseReturnRules().approve(r.dm, r.s, {kReturn, kToday, 0}), QString());
    // A second deduction would show here as 2.
    EXPECT_EQ(r.value("select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("6"));

    YesPrompts prompts;
    // The reversal has to undo what was checked above: the warehouse quantity, the batch quantity
    // and the ledger row.
    EXPECT_EQ(posting::unCheckPurchaseReturn(r.dm, r.s, prompts, kReturn), posting::UnpostResult::Ok);
    EXPECT_EQ(r.value("select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("10"));
    EXPECT_EQ(r.value("select t_sl from jxc_tkc where g_sn=? and t_ph='B1'", {kSyringe}), QStringLiteral("10"));
    EXPECT_EQ(r.value("select count(*) from jxc_goodslist where gl_djh=?", {kReturn}), QStringLiteral("0"));
}

// A batch that ran short after the save is asked about (or refused) before the approval.
TEST(PurchaseReturn, ApprovalAsksAboutAShortBatchFirst)
{
    for (const bool negative : {false, true}) {
        Returns r;
        r.s.allowNegativeStock = negative;
        r.line(kSyringe, 4, 10);
        ScriptedQuestions ask;
        ASSERT_TRUE(r.save(r.header(40, 40), ask));
        // The return was saved while the batch held 10; its line of 4 is now one more than the 3
        // left. The update has no condition because the fixture holds a single batch.
        r.dm.execSql(QStringLiteral("update jxc_tkc set t_sl=3"));
        ScriptedQuestions second;
        second.answers = {false};
        // Both settings end in false: without negative stock the message is final, and with it the
        // scripted no declines. The ending of the single message tells the two apart.
        EXPECT_FALSE(purchaseReturnRules().askBeforeApproval(r.dm, r.s, {kReturn, kToday, 0}, nullptr, second));
        ASSERT_EQ(second.shown.size(), 1);
        EXPECT_TRUE(second.shown.first().endsWith(negative ? QStringLiteral("”：退货将会出现负库存，是否继续？")
                                                           : QStringLiteral("”：不能退货！")))
            << second.shown.first().toStdString();
    }
}

// The pending totals are the negated sum of every line and follow the paid setting.
TEST(PurchaseReturn, PendingTotalsFollowThePaidSetting)
{
    struct Case {
        int paidDefault;
        const char* expected;
    };
    // The lines come to 6 x 10 - 5 = 55, stored as -55. With setting 0 the paid amount follows the
    // new due; with 1 it stays at the 20 given on saving, as -20.
    for (const Case c : {Case{0, "-55.0|-55.0"}, Case{1, "-55.0|-20.0"}}) {
        Returns r;
        r.s.purchasePaidDefault = c.paidDefault;
        r.line(kSyringe, 6, 10);
        ScriptedQuestions ask;
        ASSERT_TRUE(r.save(r.header(60, 20), ask));
        // Written straight to the table after the save, so the header still holds the old -60
        // until the totals are worked out again. The pseudo goods count in the sum like the
        // syringes.
        r.line(QString::fromLatin1(kPseudoGoods), 1, -5);
        purchaseReturnRules().recomputePendingTotals(r.dm, r.s, purchaseReturnKind(), kReturn);
        EXPECT_EQ(r.value("select th_yfje||'|'||th_sfje from jxc_thd"), QString::fromLatin1(c.expected)) << c.paidDefault;
    }
}

// A whole return copies the receipt's lines and marks it once; deleting the pending return's
// last line releases it; a second whole return of it is refused.
TEST(PurchaseReturn, AWholeReturnMarksItsReceiptOnce)
{
    Returns r;
    r.receivedBefore();
    // Writes the receipt's 4 syringes at 0.5, together 2.0, under the number of the return. The
    // link back to the receipt goes through sourceNo in the header that is saved next.
    copyReceiptLines(r.dm, kReceipt, kReturn, QStringLiteral("admin"));
    EXPECT_EQ(r.value("select g_sn||'|'||th_sl||'|'||th_zje||'|'||t_ph||'|'||a_name from jxc_thsp where gl_djh=?", {kReturn}),
              kSyringe + QStringLiteral("|4.0|2.0|B1|admin"));
    DocHeader h = r.header(2, 2);
    h.sourceNo = kReceipt;
    ScriptedQuestions ask;
    ASSERT_TRUE(r.save(h, ask));
    // j_dhdid holds the number of the return that took the receipt, and j_th is the mark that a
    // second one runs into.
    EXPECT_EQ(r.value("select j_th||'|'||j_dhdid from jxc_jhd where j_sn=?", {kReceipt}), QStringLiteral("1|") + kReturn);

    const QString next = QStringLiteral("CT22082810002");
    r.line(kSyringe, 1, 0.5, next);
    DocHeader again = r.header(0.5, 0.5, 0, next);
    again.sourceNo = kReceipt;
    // This refusal is an exception and not a false from save(), so a caller has to be ready for
    // both. The header count below shows that nothing of the second return was kept.
    EXPECT_THROW(r.save(again, ask), std::exception);
    EXPECT_EQ(r.value("select count(*) from jxc_thd"), QStringLiteral("1"));

    // The return has this one line, so deleting it empties the document: the pending header goes
    // as well, and the receipt is back at j_th 0 with an empty j_dhdid.
    const std::int64_t line = r.value("select id from jxc_thsp where gl_djh=?", {kReturn}).toLongLong();
    EXPECT_TRUE(purchaseReturnRules().deletePendingLine(r.dm, r.s, purchaseReturnKind(), line));
    EXPECT_EQ(r.value("select count(*) from jxc_thd"), QStringLiteral("0"));
    EXPECT_EQ(r.value("select j_th||'|'||j_dhdid from jxc_jhd where j_sn=?", {kReceipt}), QStringLiteral("0|"));
}

// The four goods lists of the picker and its quick add of the earliest-expiry batch.
TEST(PurchaseReturn, PickerListsAndQuickAdd)
{
    struct Case {
        bool suppliersOnly;
        bool negative;
        QStringList listed;
    };
    // Without negative stock the mask drops out because it has no stock row; with it, goods
    // without stock are listed too. Limited to the supplier's goods, the syringe alone remains
    // under both settings, as receivedBefore() delivered nothing else.
    const Case cases[] = {
        {false, false, {kSyringe}},
        {false, true, {kSyringe, kMask}},
        {true, false, {kSyringe}},
        {true, true, {kSyringe}},
    };
    for (const Case& c : cases) {
        Returns r;
        r.receivedBefore();
        r.dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name) values ('100002','二号库')"));
        // In the cases with negative stock the receipt stays in warehouse 100002, so the last case
        // shows that goods count as the supplier's even when they were delivered elsewhere.
        r.dm.execSql(QStringLiteral("update jxc_jhd set ck_sn='100002'"));
        if (!c.negative)   // delivered into another warehouse: only its stock here counts
            r.dm.execSql(QStringLiteral("update jxc_jhd set ck_sn=?"), {kWarehouse});
        r.s.returnOnlySuppliersGoods = c.suppliersOnly;
        r.s.allowNegativeStock = c.negative;
        DocContext doc;
        doc.warehouseCode = kWarehouse;
        doc.partyCode = kSupplier;
        const GoodsQuery q = returnPickerVariant().goodsQuery(r.s, doc, {});
        db::Dataset ds(QStringLiteral("goods"), r.dm.ADOConn);
        ds.setSql(q.statement(QStringLiteral("g_sn")), q.params);
        ds.open();
        QStringList listed;
        for (int row = 0; row < ds.recordCount(); ++row)
            listed << ds.text(row, ds.fieldIndex(u"g_sn"));
        EXPECT_EQ(listed, c.listed) << c.suppliersOnly << c.negative;
    }

    Returns r;
    r.stock(kSyringe, 5, QStringLiteral("B0"), QStringLiteral("2023-11"));
    PickContext pick;
    pick.doc.warehouseCode = kWarehouse;
    pick.doc.operatorName = QStringLiteral("admin");
    ScriptedQuestions ask;
    // The 0.5 is the stock figure from the list, and it is held against the quantity of one that a
    // quick add takes. The 10 + 5 = 15 really in the warehouse do not rescue it.
    EXPECT_FALSE(returnPickerVariant().quickAdd(r.dm, r.s, pick, {kSyringe, 0, 0.5, true}, ask));
    EXPECT_EQ(ask.shown, QStringList{QStringLiteral("库存数量小于退货数量，不能退货！")}) << "a listed 0.5 is less than one";
    r.s.purchasePriceDefault = 1;
    // B0 expires in 2023-11 and B1 in 2024-05, so B0 is taken although it was stocked later.
    EXPECT_TRUE(returnPickerVariant().quickAdd(r.dm, r.s, pick, {kSyringe, 0, 15, true}, ask));
    EXPECT_EQ(r.value("select t_ph||'|'||t_yxq||'|'||ts_dj||'|'||ts_sl||'|'||dw_name from jxc_tempspxf2"),
              QStringLiteral("B0|2023-11|0.5|1.0|支"));
}

// On the window: the line dialog takes the newest batch with quantity 1, holds 2 boxes of 50
// against the batch's stock, and the saved return lists on the pending page.
TEST(PurchaseReturnWindow, LineFromBatchStockSavedAndPending)
{
    Returns r;
    r.stock(kMask, 60, QStringLiteral("K9"), QStringLiteral("2026-01"));
    // Locals are destroyed in reverse order, so declaring this first keeps it alive until the
    // window and its dialog are gone.
    ui::ScriptedMessages messages;
    TF_Cgth w(r.dm, r.s);
    w.show();

    {
        // The inner scope ends the dialog before the window reads its lines again.
        ui::LineDialog d(r.dm, r.s, w, purchaseReturnRules(), returnLineLayout(), {LineTarget::EntryNew, kMask}, &w);
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("商品信息(采购退货)"));
        EXPECT_EQ(d.tph->text(), QStringLiteral("K9"));
        EXPECT_EQ(d.form.qty, 1);
        EXPECT_EQ(d.lKc->text(), QStringLiteral("60"));
        const int box = d.comDw->findText(QStringLiteral("盒"));
        ASSERT_GE(box, 0);
        // A box holds 50, so the 60 in stock cover one box but not two, which would be 100. The
        // comparison is made in single pieces and not in the unit shown. The refusal leaves the
        // dialog usable, and the corrected quantity goes through.
        d.comDw->setCurrentIndex(box);
        d.form.qtyChanged(2);
        d.btnOKClick();
        EXPECT_EQ(messages.lastText(), QStringLiteral("库存数量小于退货数量，不能退货！")) << "2 boxes of 50 against 60";
        d.form.qtyChanged(1);
        d.btnOKClick();
        EXPECT_TRUE(d.written());
    }
    // Reads the line the dialog wrote into the entry list, under the number the window holds for
    // the new return.
    w.reloadEntryLines(w.number());
    ASSERT_EQ(w.lineCount(), 1);
    EXPECT_EQ(r.value("select dw_name||'|'||th_sl||'|'||th_zsl||'|'||t_ph from jxc_thsp"), QStringLiteral("盒|1.0|50.0|K9"));

    // The save asks once, and this is the yes for it. The header must then be stored with status
    // 0, or the pending page below would have nothing to list.
    messages.answers = {ui::Button::Yes};
    ASSERT_TRUE(w.btnOKClick());
    EXPECT_EQ(r.value("select count(*) from jxc_thd where th_status=0"), QStringLiteral("1"));
    w.pages()->setCurrentWidget(w.pendingPage());
    w.pendingPage()->btnSearch2Click();
    EXPECT_EQ(w.pendingPage()->list().recordCount(), 1);
    EXPECT_EQ(w.pendingPage()->lines().recordCount(), 1);
    w.reject();
}
