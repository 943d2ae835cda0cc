/*
 * Checks the rules behind a purchase receipt without a window: the column values built for its
 * header, the lines a barcode scan creates or merges, and the updates that follow the header. The
 * tests that need data open their own database and read the outcome back with SQL, mostly from the
 * line table jxc_jhsp. Within a test all steps share that database, so numbers, leftover lines and
 * changed settings carry over from one block to the next.
 */
#include "purchasing/receipt.h"
#include "tests/purchasing/fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;

namespace {

// Returns the first value stored under the name. A missing column is recorded as a failure, but
// the empty value returned lets the test go on to the remaining columns.
db::Value column(const ColumnValues& values, const char* name)
{
    for (const auto& [col, v] : values)
        if (col == QLatin1String(name))
            return v;
    ADD_FAILURE() << "no column " << name;
    return {};
}

const QString kToday = QStringLiteral("2022-08-28");
const QString kFirst = QStringLiteral("CJ22082810001");

ScanResult scan(db::TF_DataModule& dm, const common::RunState& s, const QString& barcode, const QString& number = kFirst,
                bool noRepeat = false)
{
    // The fields are set by position: number, date, barcode, operator, no-repeat flag, then two
    // left empty. The operator comes from the run state, so another state means another operator.
    return scanReceiptBarcode(dm, s, {number, kToday, barcode, s.curOperatorName, noRepeat, {}, {}});
}

// Columns of a line as the callers read them, joined by "|".
QString line(db::TF_DataModule& dm, const char* columns, std::int64_t id)
{
    QStringList values;
    // The column name goes into the statement text, since a placeholder can stand for a value but
    // not for a column.
    for (const QString& c : QString::fromLatin1(columns).split(u','))
        values << dm.getSqlValue(QStringLiteral("select %1 from jxc_jhsp where id=?").arg(c), {db::Value(qint64(id))});
    return values.join(u'|');
}

// Reads the rows with ids 1 and 2, so it fits only a fresh database in which the test's two lines
// were inserted first.
QString received(db::TF_DataModule& dm)
{
    QStringList values;
    for (const QString& id : {QStringLiteral("1"), QStringLiteral("2")})
        values << dm.getSqlValue(QStringLiteral("select jh_rksl from jxc_jhsp where id=?"), {id});
    return values.join(u',');
}

}  // namespace

TEST(Receipt, HeaderColumnsFollowTheSettings)
{
    common::RunState s;
    struct Case {
        const char* name;
        int settleMode, settleDiffMode;
        double freight, packing;
        bool wePay, goodsReceipt, directShown, directTicked;
        double due;
        const char16_t* freightPayer;
        bool allReceived;
    };
    // Each case has 100 due and 90 paid. Only settle mode 0 with difference mode 0 lowers the
    // stored due to 90. A payer text is expected only where freight or packing is above zero, and
    // the received flag is false only where acceptance is on and the direct box is not ticked.
    const Case cases[] = {
        {"paid in full, difference spread: worth what was paid", 0, 0, 0, 0, false, false, false, false, 90, u"", true},
        {"paid in full, balancing line", 0, 1, 0, 0, false, false, false, false, 100, u"", true},
        {"rest to the account", 1, 0, 0, 0, false, false, false, false, 100, u"", true},
        {"freight paid by the supplier", 1, 1, 5, 0, false, false, false, false, 100, u"对方付运费", true},
        {"packing paid by us", 1, 1, 0, 3, true, false, false, false, 100, u"我方付运费", true},
        {"goods wait for acceptance", 1, 1, 0, 0, false, true, true, false, 100, u"", false},
        {"goods received at once", 1, 1, 0, 0, false, true, true, true, 100, u"", true},
    };
    for (const Case& c : cases) {
        // The run state outlives the loop pass, so both settings are written again for each case,
        // while the header starts fresh.
        s.settleDiffMode = c.settleDiffMode;
        s.goodsReceiptEnabled = c.goodsReceipt;
        DocHeader h;
        h.trade.settleMode = c.settleMode;
        h.trade.due = 100;
        h.trade.paid = 90;
        h.trade.freight = c.freight;
        h.trade.packing = c.packing;
        h.trade.wePayFreight = c.wePay;
        h.trade.directMoveShown = c.directShown;
        h.trade.directMoveTicked = c.directTicked;
        h.note = QStringLiteral("  加急  ");
        const ColumnValues v = receiptHeaderValues(h, s);
        EXPECT_EQ(column(v, "j_yfje"), db::Value(c.due)) << c.name;
        EXPECT_EQ(column(v, "j_sfje"), db::Value(90.0)) << c.name;
        EXPECT_EQ(column(v, "j_yffs"), db::Value(QString::fromUtf16(c.freightPayer))) << c.name;
        EXPECT_EQ(column(v, "j_crk"), db::Value(c.allReceived)) << c.name;
        EXPECT_EQ(column(v, "j_qk"), db::Value(c.directShown && c.directTicked)) << c.name;
        EXPECT_EQ(column(v, "j_status"), db::Value(0)) << c.name;
        EXPECT_EQ(column(v, "j_jsfs"), db::Value(c.settleMode)) << c.name;
        EXPECT_EQ(column(v, "j_note"), db::Value(QStringLiteral("加急"))) << c.name;
    }
}

TEST(Receipt, BarcodeBoxAddsOrMergesLines)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    addGoods(dm);
    common::RunState s = adminState(dm);
    s.goodsReceiptEnabled = false;

    EXPECT_EQ(scan(dm, s, QStringLiteral("000")).status, ScanResult::Status::NotFound);

    // The same barcode twice: one line of two, priced at the average cost rounded to cents.
    const ScanResult first = scan(dm, s, kSyringeBarcode);
    ASSERT_EQ(first.status, ScanResult::Status::Added);
    EXPECT_EQ(first.number, kFirst);
    EXPECT_EQ(scan(dm, s, kSyringeBarcode).lineId, first.lineId);
    // Two pieces at 0.46 give 0.92 in both amount columns. The received quantity is already 2
    // because acceptance is switched off above.
    EXPECT_EQ(line(dm, "jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_rksl,jh_dzl", first.lineId),
              QStringLiteral("2|2|0.46|0.92|0.92|2|1"));
    EXPECT_EQ(line(dm, "dw_name,g_sptm,t_scrq,t_yxq,a_name", first.lineId),
              QStringLiteral("支|6901234567890|2022-08-28|0000-00|admin"));

    // A box: its own unit, factor and price; the price column follows the setting.
    struct Price {
        int setting;
        const char* price;
    };
    for (const Price p : {Price{0, "38.5"}, Price{1, "40"}, Price{2, "42"}}) {
        s.purchasePriceDefault = p.setting;
        const ScanResult box = scan(dm, s, kMaskBoxBarcode, QStringLiteral("CJ22082810009"));
        // One box counts as 50 pieces, so jh_sl is 1 while jh_zsl is 50.
        EXPECT_EQ(line(dm, "dw_name,jh_sl,jh_zsl,jh_dj", box.lineId),
                  QStringLiteral("盒|1|50|") + QString::fromLatin1(p.price));
        // Merging is still on, so the line is removed before the next price setting; a line left
        // here could take up the next scan and no longer show a quantity of 1.
        dm.execSql(QStringLiteral("delete from jxc_jhsp where id=?"), {db::Value(qint64(box.lineId))});
    }

    // Without merging each scan is a line of its own, and goods awaiting acceptance are not received.
    s.mergeSameBarcode = false;
    s.goodsReceiptEnabled = true;
    const ScanResult a = scan(dm, s, kMaskBarcode, QStringLiteral("CJ22082810003"));
    const ScanResult b = scan(dm, s, kMaskBarcode, QStringLiteral("CJ22082810003"));
    EXPECT_NE(a.lineId, b.lineId);
    EXPECT_EQ(line(dm, "jh_rksl", b.lineId), QStringLiteral("0"));

    // The no-repeat option refuses a product already on the document, whoever entered it.
    EXPECT_EQ(scan(dm, s, kMaskBarcode, QStringLiteral("CJ22082810003"), true).status,
              ScanResult::Status::AlreadyAdded);

    // Another operator scanning under this number continues under a number of his own.
    auto other = t.secondUser();
    common::RunState b2 = adminState(*other);
    b2.curOperatorName = QStringLiteral("小王");
    const ScanResult theirs = scan(*other, b2, kSyringeBarcode);
    // Numbers ending in 0001 and 0003 still have lines and those of 0009 were deleted, so the
    // expected number is one past the highest in use and not the gap at 0002.
    EXPECT_EQ(theirs.number, QStringLiteral("CJ22082810004"));
    EXPECT_EQ(line(dm, "a_name", theirs.lineId), QStringLiteral("小王"));
}

TEST(Receipt, StepsAfterTheHeader)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    addGoods(dm);
    common::RunState s = adminState(dm);
    s.purchaseOrderEnabled = true;
    dm.execSql(QStringLiteral("insert into jxc_cgd (gl_djh,j_qk) values ('CD22082710001',0),('CD22082710002',0)"));
    // The first line names an order and carries 2 in jh_qxsl; the second names none. They get ids
    // 1 and 2, which received() relies on.
    dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_sl,jh_rksl,jh_qxsl,gl_djh2) values "
                              "(?,?,'admin',3,0,2,'CD22082710001'),(?,?,'admin',4,0,0,'')"),
               {kFirst, kSyringe, kFirst, kMask});
    dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_name) values ('100001','年度采购合同')"));

    struct Case {
        const char* name;
        bool goodsReceipt, directTicked;
        const char* received;   // jh_rksl of both lines afterwards
    };
    for (const Case c : {Case{"acceptance later", true, false, "0,0"}, Case{"acceptance, received at once", true, true, "3,4"},
                         Case{"no acceptance", false, false, "3,4"}}) {
        // Clears what the previous case received, so that the result comes from this case's
        // settings.
        dm.execSql(QStringLiteral("update jxc_jhsp set jh_rksl=0"));
        s.goodsReceiptEnabled = c.goodsReceipt;
        DocHeader h;
        h.party = QStringLiteral("100001");
        h.trade.contract = QStringLiteral("100001");
        h.trade.settleMode = 1;
        h.trade.directMoveShown = c.goodsReceipt;
        h.trade.directMoveTicked = c.directTicked;
        afterReceiptHeader(dm, s, kFirst, h);
        EXPECT_EQ(received(dm), QString::fromLatin1(c.received))
            << c.name;
    }
    // Only the order named by a line is marked. These checks run after all three cases and so show
    // their combined result, not that of one setting.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select j_qk from jxc_cgd where gl_djh='CD22082710001'")), QStringLiteral("True"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select j_qk from jxc_cgd where gl_djh='CD22082710002'")), QStringLiteral("False"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select jh_qxsl from jxc_jhsp where g_sn=?"), {kSyringe}), QStringLiteral("0"));
    // The contract row ends up with the receipt's number and the supplier code given in the
    // header.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select gl_djh||'|'||ghs_sn from jxc_htgl")), QStringLiteral("CJ22082810001|100001"));
}
