/*
 * Takes a sale through the questions before saving, the save, edits while it is pending and the
 * approval, by calling the sales functions on a test database without a window. Lines are written
 * first by addLine; saveDocument then stores the header and ties the operator's lines to the
 * number it returns, and approval posts stock, cash and goods movements. Each case starts from a
 * fresh Fixture with 100 syringes in stock, so stock and totals can be expected as fixed values.
 * Questions go to ScriptedQuestions, which records the texts shown and gives prepared answers.
 */
#include "common/documents/line_writer.h"
#include "common/documents/save_pipeline.h"
#include "sales/sale.h"
#include "sales/sale_approval.h"
#include "sales/texts.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace sales;
using namespace sales_tests;
using namespace common::documents;
using testing_support::TestDatabase;

namespace {

// Inserts one line under a number and an operator without any header, the state from which a save
// starts. The row has no discount or tax and costs 6 a piece: 10 at price 10 give a total of 100
// and a cost of 60. The batch is fixed at B1, so several syringe lines draw on one batch. Returns
// the row's id for later edits and deletes.
std::int64_t addLine(db::TF_DataModule& dm, const QString& number, const QString& goods, double qty, double price,
                     const QString& op = QStringLiteral("admin"))
{
    dm.execSql(QStringLiteral(
                   "insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_taxje,ls_dzl,"
                   "ls_tax,g_zhxs,ls_cbj,ls_cbj2,ls_zcb,ls_cksl,t_ph,t_yxq,t_scrq,t_mjph,dw_name,t_zp,g_tmbz) "
                   "values (?,?,?,?,?,?,?,?,?,0,1,0,1,6,6,?,0,'B1','2024-05','2022-01-01','M1','支','','')"),
               {number, goods, op, price, qty, qty, qty * price, price, qty * price, qty * 6});
    return dm.ADOConn.lastInsertId();
}

// Due and paid come from the caller and are not derived from the lines, so a case that depends on
// both has to match them itself. Mode 0 settles the sale by the payment, mode 1 leaves the rest on
// the customer's account.
DocHeader header(double due, double paid, int mode, int lines = 1)
{
    DocHeader h;
    h.number = kFirst;
    h.date = kToday;
    h.warehouse = kWarehouse;
    h.party = kCustomer;
    h.operatorName = QStringLiteral("admin");
    h.lineCount = lines;
    h.trade.handler = QStringLiteral("100001");
    h.trade.due = due;
    h.trade.paid = paid;
    h.trade.settleMode = mode;
    return h;
}

QString sql(db::TF_DataModule& dm, const char* statement, const db::Params& params = {})
{
    return dm.getSqlValue(QString::fromUtf8(statement), params);
}

// Gives the customer a running balance dated before the sale. A negative balance is money paid in
// advance: -50 is a prepayment of 50.
void setBalance(db::TF_DataModule& dm, double balance)
{
    dm.execSql(QStringLiteral("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_ljje,gl_djh) values (?,'kh','2022-08-01',?,'QC')"),
               {kCustomer, balance});
}

struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState s;
    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 100);
        s = adminState(dm);
    }
};

}  // namespace

// Each case prepares a new fixture, then the save is checked with No as the prepared answer. A
// refusal and a question therefore both end in false and are told apart by their text, while a
// case without text must end in true.
TEST(SaleSave, RefusalsAndQuestionsInOrder)
{
    struct Case {
        const char* name;
        void (*setUp)(Fixture&, DocHeader&);
        QString first;   // "" when the save goes on to its confirmation
    };
    const Case cases[] = {
        {"a line of goods without a stock row is refused",
         [](Fixture& f, DocHeader&) { addLine(f.dm, kFirst, kMask, 1, 1); }, noStockRowText(QStringLiteral("口罩"), false)},
        {"or asked about with negative stock",
         [](Fixture& f, DocHeader&) {
             f.s.allowNegativeStock = true;
             addLine(f.dm, kFirst, kMask, 1, 1);
         },
         noStockRowText(QStringLiteral("口罩"), true)},
        {"two lines of one batch take more than it holds",
         [](Fixture& f, DocHeader&) {
             // Each line alone fits the 100 in stock; together they ask for 110, so the check has
             // to add up the lines of a batch.
             addLine(f.dm, kFirst, kSyringe, 60, 1);
             addLine(f.dm, kFirst, kSyringe, 50, 1);
         },
         batchShortText(kSyringe, false)},
        {"a batch without a row is not compared",
         [](Fixture& f, DocHeader&) {
             // 500 is far above the stock of 100, yet it passes: the renamed batch has no row to
             // compare with, while the goods themselves still have a stock row.
             addLine(f.dm, kFirst, kSyringe, 500, 1);
             f.dm.execSql(QStringLiteral("update jxc_lsxssp set t_ph='NONE'"));
         },
         {}},
        {"a prepayment of 50 against 70 owed",
         [](Fixture& f, DocHeader& h) {
             // 100 due less 30 paid leaves 70 for the account, and the prepayment of 50 falls 20
             // short.
             f.s.warnLowPrepayment = true;
             setBalance(f.dm, -50);
             h = header(100, 30, 1);
             addLine(f.dm, kFirst, kSyringe, 10, 10);
         },
         lowPrepaymentText(QStringLiteral("50"))},
        {"a prepayment of 80 covers it",
         [](Fixture& f, DocHeader& h) {
             f.s.warnLowPrepayment = true;
             setBalance(f.dm, -80);
             h = header(100, 30, 1);
             addLine(f.dm, kFirst, kSyringe, 10, 10);
         },
         {}},
        {"no warning when settled by the payment",
         [](Fixture& f, DocHeader& h) {
             f.s.warnLowPrepayment = true;
             setBalance(f.dm, -50);
             h = header(100, 30, 0);
             addLine(f.dm, kFirst, kSyringe, 10, 10);
         },
         {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        DocHeader h = header(100, 100, 1);
        c.setUp(f, h);
        ScriptedQuestions ask;
        ask.answers = {false};
        EXPECT_EQ(confirmSaleSave(f.dm, f.s, h, ask), c.first.isEmpty()) << c.name;
        // value(0) gives an empty string when nothing was shown, which matches a case without text
        // and does not run past the list.
        EXPECT_EQ(ask.shown.value(0), c.first) << c.name;
    }

    // The missing values come first, in the window's order.
    SaveChecks checks{0, QStringLiteral("普通客户"), true, true};
    EXPECT_EQ(saveRefusal(saleKind(), checks), QString::fromUtf16(kNoLinesRefusal));
    // Blanks count as no customer. With customer, handler and warehouse all missing the customer
    // is reported first, and filling in one value at a time brings up the next refusal.
    checks = {1, QStringLiteral("  "), false, false};
    EXPECT_EQ(saveRefusal(saleKind(), checks), QStringLiteral("请选择客户！"));
    checks.partyText = QStringLiteral("普通客户");
    EXPECT_EQ(saveRefusal(saleKind(), checks), QString::fromUtf16(kNoHandlerRefusal));
    checks.hasHandler = true;
    EXPECT_EQ(saveRefusal(saleKind(), checks), QString::fromUtf16(kNoWarehouseRefusal));
}

// Lines of 60 and 40 are saved with 95 paid of 100, and the missing 5 goes three ways. With mode 0
// and difference mode 1 a line of -5 is added, and approval records a discount of 5. With
// difference mode 0 both lines drop by 2.5, an equal share and not one in proportion to their
// totals, and the amount due becomes 95. With mode 1 the lines and the amount due stay, and there
// is no discount.
TEST(SaleSave, SettlementModesAndTheirApproval)
{
    struct Case {
        const char* name;
        int mode, diffMode;
        const char* header;      // ls_yfje|ls_sfje after the save
        const char* lines;       // ls_zje of the lines in order
        const char* discount;    // ls_yhje after approval
    } const cases[] = {
        {"rest balanced by a pseudo line", 0, 1, "100|95", "60,40,-5", "5"},
        {"rest spread over the lines", 0, 0, "95|95", "57.5,37.5", "0"},
        {"rest to the customer's account", 1, 1, "100|95", "60,40", "0"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.s.settleDiffMode = c.diffMode;
        addLine(f.dm, kFirst, kSyringe, 6, 10);
        addLine(f.dm, kFirst, kSyringe, 4, 10);
        const SaveOutcome out = saveDocument(f.dm, f.s, saleKind(), saleRules(), header(100, 95, c.mode, 2));
        ASSERT_EQ(out.number, kFirst) << c.name;
        // SQLite turns real columns joined by || into text with a decimal, so the case's 100|95 is
        // compared as 100.0|95.0.
        EXPECT_EQ(sql(f.dm, "select ls_yfje||'|'||ls_sfje from jxc_lsxsd"),
                  QString::fromUtf8(c.header).replace(u'|', QStringLiteral(".0|")) + QStringLiteral(".0"))
            << c.name;
        QStringList totals;
        db::Dataset ds(QStringLiteral("t"), f.dm.ADOConn);
        ds.setSql(QStringLiteral("select ls_zje from jxc_lsxssp order by id"));
        ds.open();
        for (int i = 0; i < ds.recordCount(); ++i) {
            ds.moveTo(i);
            totals << ds.fieldByName(u"ls_zje").asString();
        }
        EXPECT_EQ(totals.join(u','), QString::fromUtf8(c.lines)) << c.name;
        EXPECT_EQ(approveSale(f.dm, f.s, out.number).refusal, QString()) << c.name;
        EXPECT_EQ(sql(f.dm, "select ls_status||'|'||ls_yhje from jxc_lsxsd"), QStringLiteral("1|") + QString::fromUtf8(c.discount)
                                                                                 + QStringLiteral(".0"))
            << c.name;
    }
}

// The number is settled when the sale is saved: if another operator's save has taken it, the next
// one is given and the operator's own lines move to it. Lines under the shared number are told
// apart by operator name, which is why b needs a name of his own.
TEST(SaleSave, TwoOperatorsSavingOneNumberGetTwoNumbers)
{
    Fixture f;
    auto other = f.t.secondUser();
    common::RunState b = adminState(*other);
    b.curOperatorName = QStringLiteral("小王");
    // Both were shown the same provisional number; the second writes his line after the first saved.
    addLine(f.dm, kFirst, kSyringe, 1, 10);
    EXPECT_EQ(saveDocument(f.dm, f.s, saleKind(), saleRules(), header(10, 10, 0)).number, kFirst);
    addLine(f.dm, kFirst, kSyringe, 2, 10, b.curOperatorName);
    DocHeader hb = header(20, 20, 0);
    hb.operatorName = b.curOperatorName;
    const SaveOutcome second = saveDocument(*other, b, saleKind(), saleRules(), hb);
    EXPECT_EQ(second.number, QStringLiteral("XS22082810002"));
    // A single name in the result means that one line moved and that the first operator's line did
    // not come along.
    EXPECT_EQ(sql(f.dm, "select group_concat(a_name) from jxc_lsxssp where gl_djh=?", {second.number}), b.curOperatorName);
    EXPECT_EQ(sql(f.dm, "select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加未审核销售单XS22082810002，共1种商品"));
}

// With approveOnSave the save approves the sale itself. Nothing is paid, yet a cash row of 0 is
// posted, and three syringes leave the stock, 100 to 97.
TEST(SaleApproval, ApprovesOncePostsTheCashRowOfNothingAndIgnoresTheRight)
{
    Fixture f;
    f.s.approveOnSave = true;
    // The operator holds no right of the sales group at all.
    f.s.curRoleCode = QStringLiteral("100002");
    addLine(f.dm, kFirst, kSyringe, 3, 10);
    const SaveOutcome out = saveDocument(f.dm, f.s, saleKind(), saleRules(), header(30, 0, 1));
    EXPECT_EQ(out.approval, SaveOutcome::Approval::Approved);
    EXPECT_EQ(sql(f.dm, "select ls_status from jxc_lsxsd"), QStringLiteral("1"));
    EXPECT_EQ(sql(f.dm, "select count(*)||'|'||total(xj_je) from jxc_xjyh where gl_djh=?", {kFirst}), QStringLiteral("1|0.0"));
    EXPECT_EQ(sql(f.dm, "select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("97"));
    // Approving the number again posts nothing.
    EXPECT_EQ(approveSale(f.dm, f.s, kFirst).refusal, QString());
    // A repeated approval gives no refusal but has no effect: one movement row and 97 in stock,
    // where a second posting would leave 94.
    EXPECT_EQ(sql(f.dm, "select count(*) from jxc_goodslist where gl_djh=?", {kFirst}), QStringLiteral("1"));
    EXPECT_EQ(sql(f.dm, "select kc_sl from jxc_kcsp where g_sn=?", {kSyringe}), QStringLiteral("97"));
}

TEST(SaleApproval, DialogValuesAndAFailedPostingLeaveTheSalePending)
{
    Fixture f;
    addLine(f.dm, kFirst, kSyringe, 10, 10);
    saveDocument(f.dm, f.s, saleKind(), saleRules(), header(100, 100, 1));
    const DocRef doc{kFirst, kToday, 0};
    ApprovalValues v;
    v.settleMode = 0;
    v.paid = 95;
    v.note = QString(250, u'注');
    v.account = QStringLiteral("现金");

    // The batch fell short meanwhile: the approval fails and the dialog's values go with it.
    f.dm.execSql(QStringLiteral("update jxc_tkc set t_sl=5"));
    ScriptedQuestions ask;
    ask.answers = {false};
    EXPECT_FALSE(askBeforeSaleApproval(f.dm, f.s, doc, &v, ask));
    EXPECT_TRUE(ask.shown.value(0).endsWith(QStringLiteral("”：不能销售！"))) << ask.shown.value(0).toStdString();
    EXPECT_EQ(saveCheckedValueTab2(f.dm, f.s, doc, v).result, ApprovalOutcome::Result::Refused);
    // Paid amount, settlement mode and account still read 100, 1 and empty as saved, so the
    // refused approval kept none of the dialog's values.
    EXPECT_EQ(sql(f.dm, "select ls_status||'|'||ls_sfje||'|'||ls_jsfs||'|'||ifnull(ls_kmmc,'') from jxc_lsxsd"),
              QStringLiteral("0|100.0|1|"));
    EXPECT_EQ(sql(f.dm, "select count(*) from jxc_lsxssp"), QStringLiteral("1")) << "no pseudo line stays";

    f.dm.execSql(QStringLiteral("update jxc_tkc set t_sl=100"));
    // Makes the difference of 5 a pseudo line, so that it is not spread over the goods line.
    f.s.settleDiffMode = 1;
    EXPECT_EQ(saveCheckedValueTab2(f.dm, f.s, doc, v).result, ApprovalOutcome::Result::Approved);
    // 95 paid of 100 in mode 0 gives the discount of 5, and the note of 250 characters is cut to
    // 200.
    EXPECT_EQ(sql(f.dm, "select ls_status||'|'||ls_yfje||'|'||ls_sfje||'|'||ls_yhje||'|'||ls_jsfs||'|'||ls_kmmc||'|'||length(ls_note) "
                        "from jxc_lsxsd"),
              QStringLiteral("1|100.0|95.0|5.0|0|现金|200"));
    EXPECT_EQ(sql(f.dm, "select ls_zje from jxc_lsxssp where g_sn='00000000'"), QStringLiteral("-5"));
}

// Another PC sold the batch's last units after this sale was checked: the check before the
// approval does not look at a batch holding nothing, the approval itself refuses it.
TEST(SaleApproval, ABatchEmptiedMeanwhileIsRefusedInsideTheApproval)
{
    Fixture f;
    addLine(f.dm, kFirst, kSyringe, 1, 10);
    saveDocument(f.dm, f.s, saleKind(), saleRules(), header(10, 10, 0));
    f.dm.execSql(QStringLiteral("update jxc_tkc set t_sl=0"));
    ScriptedQuestions ask;
    EXPECT_TRUE(askBeforeSaleApproval(f.dm, f.s, {kFirst, kToday, 0}, nullptr, ask));
    EXPECT_TRUE(approveSale(f.dm, f.s, kFirst).refusal.endsWith(QStringLiteral("”：不能销售！")));
    EXPECT_EQ(sql(f.dm, "select ls_status from jxc_lsxsd"), QStringLiteral("0"));
    // The pending status alone would not rule out a half-done posting, so the movement table is
    // checked as well.
    EXPECT_EQ(sql(f.dm, "select count(*) from jxc_goodslist"), QStringLiteral("0"));
    // Where negative stock is allowed the sale goes through.
    f.s.allowNegativeStock = true;
    EXPECT_EQ(approveSale(f.dm, f.s, kFirst).refusal, QString());
    EXPECT_EQ(sql(f.dm, "select t_sl from jxc_tkc"), QStringLiteral("-1"));
}

// The line grows from 10 to 12 at price 10, so the amount due becomes 120. In mode 1 the setting
// decides about the paid amount: 0 lets it follow to 120, 1 keeps it at 30. In mode 0 it follows
// even with the setting at 1. A pseudo line of -5 is left out of the amount due but lowers the
// amount paid: 120 - 5 = 115.
TEST(SalePending, TotalsFollowTheLines)
{
    struct Case {
        const char* name;
        int mode, paidDefault;
        double paid;
        bool pseudo;
        const char* after;   // ls_yfje|ls_sfje after the line became 12 x 10
    } const cases[] = {
        {"rest to the account, received follows", 1, 0, 30, false, "120.0|120.0"},
        {"rest to the account, received stays", 1, 1, 30, false, "120.0|30.0"},
        {"settled by payment, received follows", 0, 1, 100, false, "120.0|120.0"},
        {"a pseudo line of -5", 1, 0, 95, true, "120.0|115.0"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.s.salePaidDefault = c.paidDefault;
        const std::int64_t id = addLine(f.dm, kFirst, kSyringe, 10, 10);
        if (c.pseudo)
            addLine(f.dm, kFirst, QString::fromLatin1(kPseudoGoods), 0, 0);
        // In the cases without a pseudo line this matches no row.
        f.dm.execSql(QStringLiteral("update jxc_lsxssp set ls_zje=-5 where g_sn='00000000'"));
        saveDocument(f.dm, f.s, saleKind(), saleRules(), header(100, c.paid, c.mode));
        editLineCell(f.dm, f.s, saleKind(), saleRules(), id, CellField::Qty, QStringLiteral("12"));
        saleRules().recomputePendingTotals(f.dm, f.s, saleKind(), kFirst);
        EXPECT_EQ(sql(f.dm, "select ls_yfje||'|'||ls_sfje from jxc_lsxsd"), QString::fromUtf8(c.after)) << c.name;
    }
}

// deletePendingLine returns true when the last line goes and takes the sale's header with it.
// While a line remains it returns false and the amount due is brought down, here from 30 to 20.
TEST(SalePending, DeletingTheLastLineOrTheDocumentLogsIt)
{
    Fixture f;
    const std::int64_t a = addLine(f.dm, kFirst, kSyringe, 1, 10);
    const std::int64_t b = addLine(f.dm, kFirst, kSyringe, 2, 10);
    saveDocument(f.dm, f.s, saleKind(), saleRules(), header(30, 30, 0, 2));
    EXPECT_FALSE(saleRules().deletePendingLine(f.dm, f.s, saleKind(), a));
    EXPECT_EQ(sql(f.dm, "select ls_yfje from jxc_lsxsd"), QStringLiteral("20"));
    EXPECT_TRUE(saleRules().deletePendingLine(f.dm, f.s, saleKind(), b));
    EXPECT_EQ(sql(f.dm, "select count(*) from jxc_lsxsd"), QStringLiteral("0"));
    EXPECT_EQ(sql(f.dm, "select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("因删除单据的所有商品而删除商品销售单：") + kFirst);

    const QString second = QStringLiteral("XS22082810002");
    addLine(f.dm, second, kSyringe, 1, 10);
    DocHeader h = header(10, 10, 0);
    h.number = second;
    // Links the contract row to the sale; deleting the pending sale removes that row along with
    // the header and the line.
    h.trade.contract = QStringLiteral("HT0001");
    f.dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_path,ht_fujian) values ('HT0001','','')"));
    saveDocument(f.dm, f.s, saleKind(), saleRules(), h);
    EXPECT_TRUE(saleRules().deletePending(f.dm, f.s, saleKind(), second));
    EXPECT_EQ(sql(f.dm, "select count(*) from jxc_lsxsd")+sql(f.dm, "select count(*) from jxc_lsxssp")
                  + sql(f.dm, "select count(*) from jxc_htgl"),
              QStringLiteral("000"));
    EXPECT_EQ(sql(f.dm, "select log_note from jxc_log order by id desc limit 1"), QStringLiteral("删除商品销售单：") + second);
}
