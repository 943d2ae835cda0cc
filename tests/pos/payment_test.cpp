/*
 * Checks the money side of the till below its windows: the arithmetic of the tenders, the rows a
 * paid sale leaves behind, the receipt's variables, the bytes for display and drawer, and the
 * message to a member. The database tests ring goods up into open lines, hand a SalePayment to
 * paySale and read the tables back as text joined with "|". Ringing has to come first, because
 * paySale turns the open lines stored under the sale number into the paid sale. The expected
 * amounts rest on the fixture's goods, 12 for a syringe and 110 for a box, and on its fixed day,
 * 2022-08-28.
 */
#include "db/errors.h"
#include "pos/devices.h"
#include "pos/open_sale.h"
#include "pos/payment.h"
#include "pos/receipt.h"
#include "pos/sale_payment.h"
#include "pos/texts.h"
#include "tests/pos/fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pos;
using namespace pos_tests;

// The second argument is the number of decimals kept. Only 12.39 tells cutting from rounding here:
// rounded to one decimal it would be 12.4, cut it is 12.3.
TEST(TillPayment, TheAmountDueIsCutNotRounded)
{
    EXPECT_DOUBLE_EQ(amountDue(QStringLiteral("12.34"), 1), 12.3);
    EXPECT_DOUBLE_EQ(amountDue(QStringLiteral("12.39"), 1), 12.3);
    EXPECT_DOUBLE_EQ(amountDue(QStringLiteral("12.34"), 0), 12);
    EXPECT_DOUBLE_EQ(amountDue(QStringLiteral("12.34"), 2), 12.34);
    EXPECT_DOUBLE_EQ(amountDue(QStringLiteral("12"), 2), 12);
}

// prepare takes the amount due, the member's balance as text and the highest rounding-off allowed,
// and proposes tenders from them. The type calls then replay what the cashier enters, and refusal
// gives the message that bars the payment, or an empty string when it may go ahead.
TEST(TillPayment, TendersOneAtATimeOrCombinedRoundingOffAndChange)
{
    PaymentState p;
    // A member with 50 on the card and 80 due: 50 from the card, 30 in cash.
    p.prepare(80, QStringLiteral("50"), 1);
    EXPECT_DOUBLE_EQ(p.tender(Tender::StoredValue), 50);
    EXPECT_DOUBLE_EQ(p.tender(Tender::Cash), 30);
    EXPECT_TRUE(p.storedValueEnabled());
    EXPECT_TRUE(p.asksBalance(true));
    EXPECT_EQ(p.changeText(), QStringLiteral("0.00"));
    // Entering the bank card moves everything there; typing stored value is cut to the balance.
    p.enterTender(Tender::BankCard);
    EXPECT_DOUBLE_EQ(p.tender(Tender::BankCard), 80);
    EXPECT_DOUBLE_EQ(p.tenderSum(), 80);
    // The 70 typed is cut to the balance of 50. Tenders are not combined yet, so the bank card
    // falls to 0 and only 50 of the 80 is covered, which gives the refusal.
    p.typeTender(Tender::StoredValue, 70);
    EXPECT_DOUBLE_EQ(p.tender(Tender::StoredValue), 50);
    EXPECT_DOUBLE_EQ(p.tender(Tender::BankCard), 0);
    EXPECT_EQ(p.refusal(), QString::fromUtf16(kTenderShort));
    // Once combined, typing one tender leaves the others standing: the 50 of stored value stays
    // beside the 30 in cash, and together they cover the 80.
    p.setCombined(true);
    p.typeTender(Tender::Cash, 30);
    EXPECT_DOUBLE_EQ(p.tenderSum(), 80);
    EXPECT_EQ(p.refusal(), QString());

    // Without member, or a balance "0", stored value is off; rounding-off within the limit.
    p.prepare(12.3, {}, 0.5);
    EXPECT_FALSE(p.storedValueEnabled());
    EXPECT_FALSE(p.asksBalance(false));
    // The proposed cash follows the rounding-off: 12.3 less 0.3 is 12.0, and the change stays at
    // 0.00 because the customer owes less.
    p.typeRounding(0.3);
    EXPECT_DOUBLE_EQ(p.tender(Tender::Cash), 12.0);
    EXPECT_EQ(p.changeText(), QStringLiteral("0.00"));
    // 0.8 is above the limit of 0.5 given to prepare, so it is cut to 0.5 and the cash becomes
    // 12.3 - 0.5 = 11.8.
    p.typeRounding(0.8);
    EXPECT_DOUBLE_EQ(p.rounding(), 0.5);
    EXPECT_DOUBLE_EQ(p.tender(Tender::Cash), 11.8);

    // The change is worked out even for an amount that is refused: -1 against 10 due gives -11.00,
    // and 100000 gives 99990.00. The last row shows that a large amount such as 50000 still
    // passes, with no refusal.
    const struct {
        double cash;
        QString refusal;
        const char* change;
    } cash[] = {{-1, QString::fromUtf16(kNegativeTender), "-11.00"},
                {100000, QString::fromUtf16(kTenderTooHigh), "99990.00"},
                {50000, {}, "49990.00"}};
    for (const auto& c : cash) {
        p.prepare(10, {}, 0);
        p.typeTender(Tender::Cash, c.cash);
        EXPECT_EQ(p.refusal(), c.refusal) << c.cash;
        EXPECT_EQ(p.changeText(), QString::fromLatin1(c.change)) << c.cash;
    }
}

namespace {

// A till ready to take money, with the settings that shape the written rows pinned to known
// values. A test that needs another value changes the state after construction and before it rings
// or pays, as the merging test does.
struct Paying : TillFixture {
    ScriptedPrompts prompts;

    Paying()
    {
        state.saleTimeToSecond = false;
        state.goodsIssueEnabled = false;
        state.mergeSameBarcode = false;
        // The sales here take more than the earliest batch's 5 pieces from it, as the cashier
        // may where negative stock is allowed.
        state.allowNegativeStock = true;
    }
    // Adds one open line the way the window does: the search fills the Q_PosGoods query, and
    // selectGoods takes the row read from it, so the two calls must stay in this order. The ASSERT
    // macros need a void function and leave only this one, not the test that called it.
    void ring(const QString& barcode)
    {
        const SearchOutcome found = setFilterGoods(dm, state, barcode, kStore);
        ASSERT_TRUE(found.addAtOnce);
        ASSERT_EQ(selectGoods(dm, state, session, kStore, goodsRowAt(dm.query(u"Q_PosGoods")), prompts), AddOutcome::Added);
    }
    // Describes a payment made wholly in cash, with tenders[0] holding the cash. The change is
    // what was given less what is due, so 140 against 134 gives "6.00". A test that adds another
    // tender or a rounding-off must set changeText again: 30 in cash against 80 due would leave
    // "-50.00" here. The sale number is copied from the session at the time of the call.
    SalePayment cash(double due, double given)
    {
        SalePayment p;
        p.saleNo = session.saleNo;
        p.store = kStore;
        p.staff = QStringLiteral("100001");
        p.due = due;
        p.tenders[0] = given;
        p.changeText = QString::number(given - due, 'f', 2);
        return p;
    }
};

}  // namespace

TEST(TillPayment, APaidSaleIsATillDocumentAnApprovedSaleAndPostedLedgerRows)
{
    // Two syringes at 12 and one box at 110 make the 134 due, and 140 is handed over.
    Paying s;
    s.ring(kSyringeBarcode);
    s.ring(kSyringeBarcode);
    s.ring(kBoxBarcode);
    SalePayment p = s.cash(134, 140);
    p.remark = QStringLiteral(" 谢谢 ");
    const QString number = paySale(s.dm, s.state, s.session, p);
    EXPECT_EQ(number, kFirstSale);
    // The amount received, pos_sfje, stays at the 134 due, while pos_xj keeps the 140 in cash and
    // pos_zlje the 6 given back. The remark comes out without the blanks around it.
    EXPECT_EQ(s.row(QStringLiteral("select pos_xsrq,pos_yfje,pos_sfje,pos_zffs,pos_xj,pos_zlje,pos_yhzkje,pos_note,kh_sn,u_sn "
                                   "from jxc_posxsd where gl_djh=?"),
                      {number}),
              QStringLiteral("2022-08-28 10:30:00|134|134|5|140|6|0|谢谢|100001|100001"));
    // Merging is off, so the two syringes stay two rows, three with the box.
    EXPECT_EQ(s.row(QStringLiteral("select count(*),sum(pos_sl),sum(pos_zje) from jxc_posxssp where gl_djh=?"), {number}),
              QStringLiteral("3|3|134"));
    EXPECT_EQ(s.row(QStringLiteral("select ls_status,ls_dhbz,ls_kmmc,ls_yfje,ls_sfje,ls_xsrq,ls_checker from jxc_lsxsd "
                                   "where gl_djh=?"),
                      {number}),
              QStringLiteral("1|1|现金|134|134|2022-08-28|admin"));
    // The ledger gets one row for each line of the sale, under the same number.
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc='99' and gl_flag='xs'"), {number}),
              QStringLiteral("3"));
    // The batch held 5 pieces. The two syringes take 2 and the box counts for 12 of the same
    // goods, so 5 - 14 leaves -9, which only the setting for negative stock allows.
    EXPECT_EQ(s.value(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and t_ph='B0'"), {kSyringe}), QStringLiteral("-9"));
    EXPECT_EQ(s.value(QStringLiteral("select u_xspl from jxc_user where u_sn='100001'")), QStringLiteral("1"));
}

TEST(TillPayment, MergingGroupsLinesAndARoundingOffIsSpread)
{
    Paying s;
    s.state.mergeSameBarcode = true;
    s.state.settleDiffMode = 0;
    s.ring(kSyringeBarcode);
    s.ring(kSyringeBarcode);
    // Marks the newest open line, the second syringe, and so has to run before the box is rung up.
    // The marked line costs nothing, which makes the amount due 12 + 0 + 110 = 122.
    setZp(s.dm, s.value(QStringLiteral("select max(id) from jxc_lsxssp")).toLongLong());
    s.ring(kBoxBarcode);
    // The customer pays 121.7 and 0.3 is rounded off. The helper would have worked out a change of
    // "-0.30", so the text is set again below.
    SalePayment p = s.cash(122, 121.7);
    p.rounding = 0.3;
    p.changeText = QStringLiteral("0.00");
    const QString number = paySale(s.dm, s.state, s.session, p);
    // The till document groups both syringes into one row of quantity 2, although one of them is
    // free. Its lines still add up to the full 122; the rounding-off appears only in the head read
    // next.
    EXPECT_EQ(s.row(QStringLiteral("select count(*), sum(pos_sl), sum(pos_zje), max(pos_sl) from jxc_posxssp where gl_djh=?"),
                    {number}),
              QStringLiteral("2|3|122|2"));
    EXPECT_EQ(s.row(QStringLiteral("select pos_yfje,pos_sfje,pos_mlje,pos_yhje from jxc_posxsd where gl_djh=?"), {number}),
              QStringLiteral("121.7|121.7|0.3|0.3"));
    EXPECT_EQ(s.row(QStringLiteral("select ls_yfje,ls_sfje from jxc_lsxsd where gl_djh=?"), {number}),
              QStringLiteral("121.7|121.7"));
    // Unlike the till document's lines, those of the approved sale carry the rounding-off, 122 -
    // 0.3 = 121.7. The SQL round keeps small remainders of the shares out of the comparison. The
    // free line takes no share and stays at 0.
    EXPECT_EQ(s.value(QStringLiteral("select round(sum(ls_zje),2) from jxc_lsxssp where gl_djh=?"), {number}), QStringLiteral("121.7"));
    EXPECT_EQ(s.value(QStringLiteral("select ls_zje from jxc_lsxssp where gl_djh=? and t_zp<>''"), {number}), QStringLiteral("0"));
}

TEST(TillPayment, AFailureLeavesNothingAndTheOpenLinesStay)
{
    Paying s;
    s.ring(kSyringeBarcode);
    // The ledger refuses the sale's rows, as a full disk would.
    if (testing_support::onServer()) {
        // PostgreSQL wants a separate function behind a trigger, while SQLite takes the statement
        // in the trigger's own body, hence the two branches.
        s.dm.execSql(QStringLiteral("create function refuse() returns trigger language plpgsql as "
                                    "$$ begin raise exception 'full'; end $$"));
        s.dm.execSql(QStringLiteral("create trigger refuse before insert on jxc_goodslist "
                                    "for each row execute function refuse()"));
    } else {
        s.dm.execSql(QStringLiteral("create trigger refuse before insert on jxc_goodslist begin select raise(abort, 'full'); end"));
    }
    // What matters is that the error gets out and that nothing written before the refused insert
    // remains, so the type of the exception is left open.
    EXPECT_ANY_THROW(paySale(s.dm, s.state, s.session, s.cash(12, 12)));
    for (const char* table : {"jxc_posxsd", "jxc_posxssp", "jxc_lsxsd", "jxc_goodslist"})
        EXPECT_EQ(s.value(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table))), QStringLiteral("0")) << table;
    // The open line keeps its quantity, which lets the cashier press pay again.
    EXPECT_EQ(s.lines("ls_sl,ls_cksl"), QStringLiteral("1|1"));
}

// Another PC sold the batch after the checks before the payment dialog: the payment refuses
// it and writes nothing.
TEST(TillPayment, ABatchEmptiedMeanwhileIsRefusedAndNothingIsWritten)
{
    Paying s;
    // Overrides the fixture's setting; with negative stock allowed the empty batch would simply go
    // below zero.
    s.state.allowNegativeStock = false;
    s.ring(kSyringeBarcode);
    EXPECT_TRUE(payChecks(s.dm, s.state, s.session.saleNo, kStore).batchShortage.isEmpty());
    // Comes after payChecks has found nothing short, so only a check made by paySale itself can
    // still catch the change.
    s.dm.execSql(QStringLiteral("update jxc_tkc set t_sl=0 where t_ph='B0'"));
    EXPECT_THROW(paySale(s.dm, s.state, s.session, s.cash(12, 12)), db::DbError);
    for (const char* table : {"jxc_posxsd", "jxc_lsxsd", "jxc_goodslist"})
        EXPECT_EQ(s.value(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table))), QStringLiteral("0")) << table;
    EXPECT_EQ(s.lines("ls_sl,t_ph"), QStringLiteral("1|B0"));
}

// Two cashiers hold open lines under one sale number, each on a connection of their own. The one
// who pays first moves to the next number, since the other's open line still stands under the
// shared one, and the second then keeps it.
TEST(TillPayment, TwoTillsPayingOneNumberGetTwoNumbers)
{
    Paying s;
    s.ring(kSyringeBarcode);
    // Another cashier rang up and paid under the same number first.
    auto other = s.t.secondUser();
    common::RunState li = s.state;
    // The operator name has to match a_name in the line inserted below, since the cashier's name
    // is what sets the two groups of open lines apart.
    li.curOperatorName = QStringLiteral("李四");
    TillSession theirs;
    theirs.saleNo = kFirstSale;
    // Inserted directly because ring works on the fixture's first connection and session.
    other->execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,a_name,g_sn,ls_dj,ls_dzl,ls_sl,ls_zje,ls_cbj,g_zhxs,t_ph,t_yxq) "
                                  "values (?,'李四',?,12,1,1,12,6,1,'B1','2024-05')"),
                   {kFirstSale, kSyringe});
    SalePayment theirPay = s.cash(12, 12);
    theirPay.saleNo = kFirstSale;
    EXPECT_EQ(paySale(*other, li, theirs, theirPay), QStringLiteral("XS22082810002"));
    EXPECT_EQ(paySale(s.dm, s.state, s.session, s.cash(12, 12)), kFirstSale);
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_posxsd")), QStringLiteral("2"));
    // Exactly one line went along to the new number, so the first cashier's line was not paid with
    // it.
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_posxssp where gl_djh='XS22082810002'")), QStringLiteral("1"));
}

TEST(TillPayment, BeforeTheDialogShortBatchesAndLinesBelowCostAreFound)
{
    Paying s;
    s.ring(kSyringeBarcode);
    EXPECT_TRUE(payChecks(s.dm, s.state, s.session.saleNo, kStore).belowCost.isEmpty());
    // Six pieces are more than the batch's 5, and a factor of 0.4 brings the price of 12 down to
    // 4.8, below cost. One update thus sets off both checks. The shortage is reported although
    // this fixture allows negative stock.
    s.dm.execSql(QStringLiteral("update jxc_lsxssp set ls_sl=6, ls_zsl=6, ls_dzl=0.4"));
    const PayChecks checks = payChecks(s.dm, s.state, s.session.saleNo, kStore);
    EXPECT_EQ(checks.belowCost, belowCostText(kSyringe, QStringLiteral("注射器")));
    EXPECT_TRUE(checks.batchShortage.contains(kSyringe));
}

TEST(TillReceipt, VariablesTemplateAndSettings)
{
    Paying s;
    s.ring(kSyringeBarcode);
    // Gives the line an amount with a decimal, so the change of 7.5 shows how the receipt writes
    // such figures.
    s.dm.execSql(QStringLiteral("update jxc_lsxssp set ls_zje=42.5, ls_dj=42.5"));
    const QString number = paySale(s.dm, s.state, s.session, s.cash(42.5, 50));
    ReceiptSettings settings = receiptSettings(s.dm);
    EXPECT_EQ(receiptTemplate(settings), QStringLiteral("posxp.fr3"));
    auto vars = receiptVariables(s.dm, number, settings);
    const auto var = [&vars](const char* name) {
        for (const auto& [n, v] : vars)
            if (n == QString::fromLatin1(name))
                return v;
        return QStringLiteral("<none>");
    };
    // On a sale this variable shows the 50 handed over, not the 42.5 that was due.
    EXPECT_EQ(var("sfje"), QStringLiteral("50"));
    EXPECT_EQ(var("zlje"), QStringLiteral("7.5"));
    EXPECT_EQ(var("zffs"), QStringLiteral("现金结账"));
    EXPECT_EQ(var("fkje"), QStringLiteral("50"));
    EXPECT_EQ(var("zjf"), QString());
    EXPECT_EQ(var("hybh"), QString());
    EXPECT_EQ(var("bt2"), QStringLiteral("欢迎惠顾"));
    // Turns the stored sale into a return with an XT number and a negative amount. Here sfje shows
    // the stored -42.5 and no longer the sum of the tenders, and two tenders in use change the
    // wording for the way of paying.
    s.dm.execSql(QStringLiteral("update jxc_posxsd set pos_czk=10, pos_xj=40, gl_djh='XT22082810001', pos_sfje=-42.5"));
    vars = receiptVariables(s.dm, QStringLiteral("XT22082810001"), settings);
    EXPECT_EQ(var("sfje"), QStringLiteral("-42.5"));
    EXPECT_EQ(var("zffs"), QStringLiteral("联合结账"));

    // Width "0" selects the 58 mm template. The emptied number of blank lines is read back as "5",
    // so an empty value never reaches the receipt.
    settings.paperWidth = QStringLiteral("0");
    settings.blankLines.clear();
    saveReceiptSettings(s.dm, settings);
    const ReceiptSettings saved = receiptSettings(s.dm);
    EXPECT_EQ(receiptTemplate(saved), QStringLiteral("posxp58.fr3"));
    EXPECT_EQ(saved.blankLines, QStringLiteral("5"));
    EXPECT_EQ(saved.preview, QStringLiteral("True"));
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_posprint")), QStringLiteral("1"));
    // With no settings row at all the reader still answers, with the standard template.
    s.dm.execSql(QStringLiteral("delete from jxc_posprint"));
    EXPECT_EQ(receiptTemplate(receiptSettings(s.dm)), QStringLiteral("posxp.fr3"));
}

namespace {

// A serial line that notes what it is asked to do. TillDevices takes ownership of the line, so the
// records live in the test's own vectors and are reached through pointers. These have no initial
// value: both must be set before the line is used, and the vectors must outlive it.
struct RecordedLine : SerialLine {
    std::vector<std::pair<QString, int>>* configured;
    std::vector<QByteArray>* written;
    bool opens = true;
    bool configure(const QString& device, int baud) override
    {
        // The attempt is noted even when the answer is that the port did not open.
        configured->emplace_back(device, baud);
        return opens;
    }
    bool write(const QString&, const QByteArray& bytes) override
    {
        written->push_back(bytes);
        return true;
    }
};

}  // namespace

TEST(TillDevicesTest, TheDisplayAndTheDrawerGetTheirBytes)
{
    TillFixture f;
    f.dm.execSql(QStringLiteral("update jxc_poscs set pos_qxjk=2, pos_kxjk=3, pos_jkzl=3, pos_dkqx=1"));
    // The speed comes from the run state and not from the table, so it is set before setPoscs
    // combines the two.
    f.state.customerDisplayBaud = 9600;
    const DeviceSettings settings = setPoscs(f.dm, f.state);
    EXPECT_EQ(settings.drawerMode, 2);
    EXPECT_EQ(settings.displayPort, 3);
    EXPECT_TRUE(settings.openDrawerAtCheckout);

    QTemporaryDir dir;
    DevicePaths paths = DevicePaths::load(dir.path() + u'/');
    // Ports are counted from 1 in the settings and from 0 in this list, so display port 3 is entry
    // 2. The directory holds no settings file, which makes this the default device.
    EXPECT_EQ(paths.displayPorts[2], QStringLiteral("/dev/ttyS2"));
    // Points the drawer at a file in the temporary directory that does not exist yet.
    paths.parallelPort = dir.path() + QStringLiteral("/lp0");
    std::vector<std::pair<QString, int>> configured;
    std::vector<QByteArray> written;
    auto line = std::make_unique<RecordedLine>();
    line->configured = &configured;
    line->written = &written;
    TillDevices devices(settings, paths, std::move(line));
    EXPECT_TRUE(devices.ComKxInit().isEmpty());
    devices.setMoneyValue(QStringLiteral("12.5"));
    devices.setMoneyValue({});
    // Two amounts were written but the port was set up once, by ComKxInit.
    EXPECT_EQ(configured, (std::vector<std::pair<QString, int>>{{QStringLiteral("/dev/ttyS2"), 9600}}));
    // The amount is a separate literal because a hex escape takes in all the hex digits that
    // follow it: joined up, \x41 would swallow the 12. An empty amount is sent as 0.00.
    EXPECT_EQ(written, (std::vector<QByteArray>{QByteArray("\x0c\x1b\x73\x32\x1b\x51\x41" "12.5\r"),
                                               QByteArray("\x0c\x1b\x73\x32\x1b\x51\x41" "0.00\r")}));
    // A missing device is told, device and key, and never made; an existing one gets the five
    // bytes whatever the command.
    EXPECT_EQ(devices.openQx(), devicePortFailedText(paths.parallelPort, QStringLiteral("parallelPort"), false));
    EXPECT_FALSE(QFile::exists(paths.parallelPort));
    QFile lp(paths.parallelPort);
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    lp.close();
    EXPECT_TRUE(devices.openQx().isEmpty());
    ASSERT_TRUE(lp.open(QIODevice::ReadOnly));
    // The length is given because the third byte is zero, where a plain C string would end.
    EXPECT_EQ(lp.readAll(), QByteArray("\x1b\x70\x00\x80\x80", 5));

    // A display port that does not open is told with the key that names its device.
    auto wrong = std::make_unique<RecordedLine>();
    wrong->configured = &configured;
    wrong->written = &written;
    wrong->opens = false;
    TillDevices elsewhere(settings, paths, std::move(wrong));
    EXPECT_EQ(elsewhere.ComKxInit(), devicePortFailedText(QStringLiteral("/dev/ttyS2"), QStringLiteral("display3"), true));
}

TEST(TillPayment, AMemberPaysFromTheCardAndCashAndEarnsTheSale)
{
    Paying s;
    s.dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hh_sn,hy_zhje,hy_jf,hy_zjf,hy_zje,hy_cs) "
                                "values ('000001','0001','张三',1,'100001','100001',50,0,0,0,0)"));
    s.session.member.cardNo = QStringLiteral("0001");
    s.ring(kSyringeBarcode);
    // Raises the amount to 80, more than the balance of 50, so that two tenders are needed.
    s.dm.execSql(QStringLiteral("update jxc_lsxssp set ls_zje=80, ls_dj=80"));
    SalePayment p = s.cash(80, 30);
    // tenders[1] is the stored value: 50 from the card and 30 in cash make 80. The helper counted
    // the cash alone, so its change text is replaced.
    p.tenders[1] = 50;
    p.changeText = QStringLiteral("0.00");
    p.balanceConfirmed = true;
    p.remark = QStringLiteral("熟客");
    const QString number = paySale(s.dm, s.state, s.session, p);
    // The sale stores the member's hy_sn, although the session knew only the card number. A
    // confirmed balance puts the question's text in front of the remark.
    EXPECT_EQ(s.row(QStringLiteral("select hy_sn,pos_czk,pos_xj,pos_note from jxc_posxsd where gl_djh=?"), {number}),
              QStringLiteral("000001|50|30|") + QString::fromUtf16(kBalanceQuestion) + QStringLiteral(" 熟客"));
    // The balance falls by the 50 taken from the card, while the member's turnover grows by the
    // whole 80 and the number of purchases by one.
    EXPECT_EQ(s.row(QStringLiteral("select hy_zhje,hy_zje,hy_cs from jxc_hyxx where hy_sn='000001'")), QStringLiteral("0|80|1"));
    EXPECT_EQ(s.value(QStringLiteral("select hy_sn from jxc_lsxsd where gl_djh=?"), {number}), QStringLiteral("000001"));
}

TEST(TillPayment, AMembersSaleSendsItsMessageThroughTheMembersGatewayAndLogsIt)
{
    // Keeps each body it is given and answers as accept says, so nothing leaves the machine.
    struct Recording : members::SmsGateway {
        QList<QByteArray> bodies;
        bool accept = true;
        bool post(const QByteArray& body) override
        {
            bodies << body;
            return accept;
        }
    };
    Paying s;
    s.dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_mobile,hy_status,hl_sn,hh_sn,hy_zhje,hy_jf,"
                                "hy_zjf,hy_zje,hy_cs) values ('000001','0001','张三','13900000001',1,'100001','100001',0,0,0,0,0)"));
    s.state.smsEnabled = true;
    s.state.smsUser = QStringLiteral("u1");
    s.state.smsPassword = QStringLiteral("p w");
    s.state.smsSignature = QStringLiteral("康华");
    s.state.smsSaleTemplate = QStringLiteral("{HYNAME}消费{xfje}元");
    s.session.member.cardNo = QStringLiteral("0001");
    s.ring(kSyringeBarcode);
    const QString number = paySale(s.dm, s.state, s.session, s.cash(12, 20));

    // The amount passed is the 12 of the sale, not the 20 handed over, and it fills the template's
    // placeholder. The signature follows in its brackets.
    const ConsumptionMessage m = consumptionMessage(s.dm, s.state, number, 12);
    EXPECT_EQ(m.text, QStringLiteral("张三消费12元【康华】"));
    Recording gateway;
    EXPECT_EQ(sendConsumptionMessage(s.dm, s.state, gateway, m), members::SmsOutcome::Accepted);
    ASSERT_EQ(gateway.bodies.size(), 1);
    // The body is form-encoded, which turns the blank in the password into a plus sign.
    EXPECT_TRUE(gateway.bodies[0].startsWith("username=u1&passwd=p+w&phone=13900000001&msg=")) << gateway.bodies[0].constData();
    // A gateway that refuses still leaves the log row, as the member window's messages do.
    gateway.accept = false;
    EXPECT_EQ(sendConsumptionMessage(s.dm, s.state, gateway, m), members::SmsOutcome::Failed);
    // Counting distinct numbers shows that the accepted and the refused message each got a log
    // entry of their own.
    EXPECT_EQ(s.value(QStringLiteral("select count(distinct gl_djh) from jxc_smshy where hy_sn='000001' and sms_note=?"),
                      {m.text}),
              QStringLiteral("2"));

    // No mobile, or messages off: nothing to send and nothing logged.
    s.state.smsEnabled = false;
    EXPECT_TRUE(consumptionMessage(s.dm, s.state, number, 12).text.isEmpty());
    EXPECT_EQ(sendConsumptionMessage(s.dm, s.state, gateway, {}), members::SmsOutcome::NotSent);
    // Still the two bodies from before: the empty message never reached the gateway.
    EXPECT_EQ(gateway.bodies.size(), 2);
}
