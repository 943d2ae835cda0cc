// Approving collection and payment vouchers, with and without a round-off, and taking them
// back out.

#include "posting/balances.h"
#include "posting/collections.h"
#include "tests/posting/ledger_fixture.h"

#include <gtest/gtest.h>

using namespace posting_tests;

namespace {

const QString kParty = QStringLiteral("100001");

// One voucher kind with the rows it is expected to leave, each written as the blank-separated
// values of a query in the test.
struct VoucherCase {
    const char* name;
    // Also tells the two kinds apart: voucher() compares it with postCollection to choose the
    // document type.
    bool (*post)(db::TF_DataModule&, const common::RunState&, const QString&);
    const char* number;
    const char* partyKind;
    const char* balance;   // where the party's cached balance is kept
    // The voucher's party row and its round-off entry, whose number is the next free one of
    // the voucher's date, not of today.
    const char* partyRows[2];
    const char* ledgerRow;   // the round-off in the stock ledger, with its profit
    const char* cashRow;
    const char* log;
};

// The party owes 1000, pays 998 and is let off 2. The round-off is booked as -2 owed, which takes
// the balance from 2 to 0. In the stock ledger it sits on the pseudo product with quantity 0, and
// lowers the profit by 2 for a collection but leaves it at 0 for a payment. Cash rises by 998 or
// falls by 998.
const VoucherCase kVouchers[] = {
    {"collection", posting::postCollection, "SK22082010001", "kh", "select kh_lwje from jxc_khxx where kh_sn=?",
     {"SK22082010001 SK 收款 0 998 2  月结",
      "YS22082010001 YS 增加应收款(抹零) -2 0 0 SK22082010001 收款单抹零登记：SK22082010001"},
     "xs YS22082010001 00000000 优惠商品 0 -2 -2 -2 100001 SK22082010001", "收款单 998 998 1",
     "审核收款，客户：普通客户，金额：998"},
    {"payment", posting::postPayment, "FK22082010001", "ghs", "select ghs_lwje from jxc_ghsxx where ghs_sn=?",
     {"FK22082010001 FK 付款 0 998 2  月结",
      "YF22082010001 YF 增加应付款(抹零) -2 0 0 FK22082010001 付款单抹零登记：FK22082010001"},
     "cj YF22082010001 00000000 优惠商品 0 -2 -2 0 100001 FK22082010001", "付款单 -998 -998 1",
     "审核付款，供货商：普通供货商，金额：998"},
};

// What the party owes before the voucher: 1000 from the first of the month.
void owe(Store& s, const char* kind)
{
    // The debt goes in with a running balance of 0, so without the recompute below the voucher
    // would not start from 1000.
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, k_type, k_ghskh)
        values ('YS22080110001', '2022-08-01', 1000, 0, 0, 0, ?, ?))"),
                   {kind, kParty});
    posting::recalcPartyBalances(s.dm(), kParty, QString::fromLatin1(kind), QStringLiteral("2022-08-01"));
}

// Writes the voucher as saved but pending, with k_check 0. Amount and round-off are kept in
// separate columns; posting turns them into separate party rows.
void voucher(Store& s, const VoucherCase& c, double amount, double roundOff)
{
    const bool collection = c.post == posting::postCollection;
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_mlje, k_flag, k_type,
                                  k_djlx, k_djtxt, gl_djh2, k_note, k_check, u_sn, a_name, k_ghskh)
        values (?, ?, '现金', 0, ?, 0, 0, 0, ?, -1, ?, ?, ?, '', '月结', 0, '100001', 'admin', ?))"),
                   {c.number, kDocDate, amount, roundOff, c.partyKind, collection ? "SK" : "FK",
                    collection ? "收款" : "付款", kParty});
}

}  // namespace

TEST(Collections, RoundOffSettlesTheRestAndEveryRowComesBackOut)
{
    for (const VoucherCase& c : kVouchers) {
        SCOPED_TRACE(c.name);
        Store s;
        owe(s, c.partyKind);
        voucher(s, c, 998, 2);
        // Taken after the voucher was saved and before it is approved, so taking it out again has
        // to lead back to a pending voucher and not to a deleted one.
        const Snapshot before = ledgerSnapshot(s.dm());
        const QString n = QString::fromLatin1(c.number);

        ASSERT_TRUE(c.post(s.dm(), s.state, n));
        // Leaves out the debt written by owe(), so just the voucher's row and its round-off
        // remain, in the order they were booked.
        EXPECT_EQ(rows(s, QStringLiteral("select gl_djh, k_djlx, k_djtxt, k_yfje, k_sfje, k_ljje, gl_djh2, k_note "
                                         "from jxc_ysyfk where gl_djh<>'YS22080110001' order by id")),
                  (QStringList{QString::fromUtf8(c.partyRows[0]), QString::fromUtf8(c.partyRows[1])}));
        // 1000 - 998 - 2 = 0: the cache has to include the round-off row as well.
        EXPECT_EQ(s.value(QString::fromLatin1(c.balance), {kParty}), QStringLiteral("0"));
        EXPECT_EQ(rows(s, QStringLiteral("select gl_flag, gl_djh, g_sn, g_name, gl_sl, gl_je, gl_zje, gl_lr, ck_sn, "
                                         "gl_djh2 from jxc_goodslist")),
                  QStringList{QString::fromUtf8(c.ledgerRow)});
        // The filter keeps to journal rows that carry a document number.
        EXPECT_EQ(rows(s, QStringLiteral("select xj_dlx, xj_je, xj_ljje, xj_chk from jxc_xjyh where gl_djh<>''")),
                  QStringList{QString::fromUtf8(c.cashRow)});
        // The approval is dated with the day of approving, not with the voucher's date.
        EXPECT_EQ(s.value(QStringLiteral("select k_check || ' ' || k_checker || ' ' || k_chkrq from jxc_ysyfk_dj")),
                  QStringLiteral("1 admin 2022-08-28"));
        EXPECT_EQ(s.value(QStringLiteral("select log_note from jxc_log order by id desc limit 1")), QString::fromUtf8(c.log));

        // Approved already: nothing more is booked.
        const Snapshot approved = ledgerSnapshot(s.dm());
        // A second approval reports false instead of throwing, and the snapshots show that it
        // leaves no trace.
        EXPECT_FALSE(c.post(s.dm(), s.state, n));
        EXPECT_EQ(ledgerSnapshot(s.dm()), approved);

        // Only the voucher's number is given. The round-off has a number of its own in the party
        // and stock ledgers, so its rows must be found and removed along with the voucher's.
        ASSERT_TRUE(posting::unpostVoucher(s.dm(), n));
        EXPECT_EQ(ledgerSnapshot(s.dm()), before);
        // Nothing is left to take out, which is reported as false.
        EXPECT_FALSE(posting::unpostVoucher(s.dm(), n));
    }
}

TEST(Collections, WithoutRoundOffOnePartyRowAndOneCashRow)
{
    Store s;
    owe(s, "kh");
    voucher(s, kVouchers[0], 300, 0);
    ASSERT_TRUE(posting::postCollection(s.dm(), s.state, QStringLiteral("SK22082010001")));
    // The debt from owe() and the voucher itself. A round-off of 0 must not add a third row.
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_ysyfk")), QStringLiteral("2"));
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_xjyh where gl_djh<>''")), QStringLiteral("1"));
    // A voucher reaches the stock ledger only through its round-off.
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_goodslist")), QStringLiteral("0"));
    // 1000 - 300 = 700 stays owed.
    EXPECT_EQ(s.value(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {kParty}), QStringLiteral("700"));
    EXPECT_EQ(posting::getAccountLatestBalance(s.dm(), QStringLiteral("现金")), 300);
}
