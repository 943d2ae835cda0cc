// Hand-entered movements of the cash and bank journal, the money accounts, and the digit
// cells of their vouchers.

#include "common/capital_amount.h"
#include "finance/accounts.h"
#include "finance/cash_journal.h"
#include "finance/texts.h"
#include "tests/finance/fixture.h"

#include <gtest/gtest.h>

using namespace finance_tests;
using finance::CashKind;

namespace {

// Exercises the cash and bank journal below its window: vouchers' digit cells, movements,
// transfers, the account summary and the accounts themselves. A movement is added as pending, gets
// a document number, and counts in the running balance only once it is approved by that number.
// Approving or unapproving changes the stored balances of later rows too, so several tests compare
// the newest balance before and after. The helpers build an input, save it and read that balance;
// one recomputes everything from the start and expects no difference.
const QString kBank = QStringLiteral("工行帐号");

// Builds an input that is valid apart from what the caller passes in. Without a target it
// describes a pay-in or pay-out; a transfer needs the receiving account as well. The blanks around
// the note are there to be trimmed, as the stored row in the pay-out test shows.
finance::CashInput move(const QString& account, double amount, const QString& date, const QString& target = {})
{
    return {.account = account, .target = target, .amount = amount, .handler = QStringLiteral("默认员工"),
            .date = date, .note = QStringLiteral(" 备用金 ")};
}

// Saves a movement that is expected to be accepted and returns its document number, the handle for
// approving, unapproving and deleting it. It uses EXPECT because GoogleTest's ASSERT macros cannot
// be used in a function that returns a value.
QString add(Db& d, CashKind kind, const finance::CashInput& in)
{
    const auto out = finance::addCashMovement(d.dm(), d.state, kind, in);
    EXPECT_EQ(out.refusal, QString());
    return out.number;
}

// Every approved balance as a fresh walk from 2000-01-01 gives it.
void expectBalancesRecomputable(Db& d)
{
    // The ids are read along with the balances, so a mismatch shows which row differs. Pending
    // rows are left out, since they take no part in the running balance.
    const QStringList before = d.rows(QStringLiteral("select id, xj_ljje from jxc_xjyh where xj_chk='1' order by id"));
    finance::recomputeAccounts(d.dm(), {}, QStringLiteral("2000-01-01"));
    EXPECT_EQ(d.rows(QStringLiteral("select id, xj_ljje from jxc_xjyh where xj_chk='1' order by id")), before);
}

// Returns the balance on the newest approved row of an account. Date comes before id because a
// movement may be entered later but dated earlier; the id only settles rows of the same day.
QString balanceOf(Db& d, const QString& account)
{
    return d.value(QStringLiteral("select xj_ljje from jxc_xjyh where xj_kmmc=? and xj_chk='1' order by xj_rq desc, id desc "
                                  "limit 1"),
                   {account});
}

}  // namespace

TEST(AmountDigitCells, Table)
{
    struct Case {
        double amount;
        const char* cells;   // fen .. shiyi, "_" for an empty cell
    };
    // There are twelve cells, lowest digit first. For 1234.56 they read 6 5 4 3 2 1, then the
    // currency sign. A minus sits between the top digit and the currency sign, and 0.5 has no
    // whole digit and gets no sign. The last amount fills all the cells, so its two leading digits
    // and the sign do not appear.
    const Case cases[] = {
        {1234.56, "6 5 4 3 2 1 ￥ _ _ _ _ _"},
        {0.5, "0 5 _ _ _ _ _ _ _ _ _ _"},
        {-100, "0 0 0 0 1 - ￥ _ _ _ _ _"},
        {7, "0 0 7 ￥ _ _ _ _ _ _ _ _"},
        {123456789012.34, "4 3 2 1 0 9 8 7 6 5 4 3"},
    };
    for (const Case& c : cases) {
        QStringList got;
        // Empty cells become underscores so that the joined text keeps one mark for each position.
        for (const auto& [name, text] : common::setAmountDigitCells(c.amount, QStringLiteral("￥")))
            got << (text.isEmpty() ? QStringLiteral("_") : text);
        EXPECT_EQ(got.join(u' '), QString::fromUtf8(c.cells)) << c.amount;
    }
    EXPECT_EQ(common::setAmountDigitCells(1, {}).front().first, u"fen");
    EXPECT_EQ(common::setAmountDigitCells(1, {}).back().first, u"shiyi");
}

TEST(CashJournal, PayOutIsStoredNegativeAndApprovalRecomputesLaterRows)
{
    Db d;
    d.state.companyShortName = QStringLiteral("康宁");
    const QString in = add(d, CashKind::PayIn, move(kCash, 500, QStringLiteral("2024-03-01")));
    ASSERT_TRUE(finance::approveCash(d.dm(), in).approved());
    // This row is dated after the pay-out that follows, so approving the pay-out has to change a
    // balance that is already stored.
    const QString later = add(d, CashKind::PayIn, move(kCash, 50, QStringLiteral("2024-03-20")));
    ASSERT_TRUE(finance::approveCash(d.dm(), later).approved());

    const QString out = add(d, CashKind::PayOut, move(kCash, 100, QStringLiteral("2024-03-05")));
    // The number holds the movement's own date, 240305 for 2024-03-05, followed by 10001.
    EXPECT_EQ(out, QStringLiteral("XC24030510001"));
    EXPECT_EQ(d.rows(QStringLiteral("select xj_dlx, xj_je, xj_chk, xj_note, u_name, a_name from jxc_xjyh where gl_djh=?"),
                     {out}),
              QStringList{QStringLiteral("现金银行付款 -100 0 备用金 默认员工 admin")});
    EXPECT_EQ(finance::shownCashAmount(out, -100), 100);
    // Still 500 + 50, because the pay-out is only pending.
    EXPECT_EQ(balanceOf(d, kCash), u"550");
    ASSERT_TRUE(finance::approveCash(d.dm(), out).approved());
    // Approving the same number a second time is not reported as approved, and the balance checked
    // next shows the amount was taken off once.
    EXPECT_FALSE(finance::approveCash(d.dm(), out).approved());
    // The newest row is the pay-in of 03-20. Its balance went from 550 to 450 though only the row
    // of 03-05 was approved.
    EXPECT_EQ(balanceOf(d, kCash), u"450");
    expectBalancesRecomputable(d);

    // The voucher prints a pay-out as a positive amount.
    const auto vars = finance::cashVoucherVariables(
        d.dm(), d.state, d.value(QStringLiteral("select id from jxc_xjyh where gl_djh=?"), {out}).toLongLong());
    EXPECT_EQ(vars[0].second, u"康宁付款单");
    // The amount in words for 100; the stored -100 has lost its sign.
    EXPECT_EQ(vars[1].second, u"壹佰元整");

    // Success is an empty text, and the flag reports separately that a row was really changed.
    bool changed = false;
    EXPECT_EQ(finance::unapproveCash(d.dm(), out, &changed), QString());
    EXPECT_TRUE(changed);
    EXPECT_EQ(balanceOf(d, kCash), u"550");
    EXPECT_EQ(finance::unapproveCash(d.dm(), QStringLiteral("SK24030110001")),
              QString::fromUtf16(finance::texts::kUncheckOnlyCash));
}

TEST(CashJournal, Refusals)
{
    Db d;
    // Writes the balance straight into the existing cash rows, so that exactly 100 is available
    // for the transfer limit.
    d.dm().execSql(QStringLiteral("update jxc_xjyh set xj_je=100, xj_ljje=100 where xj_kmmc=?"), {kCash});
    add(d, CashKind::PayOut, move(kCash, 60, QStringLiteral("2022-08-20")));   // pending: does not count
    struct Case {
        CashKind kind;
        finance::CashInput in;
        const char16_t* refusal;   // nullptr: accepted
    };
    // The account, target and amount are all fine here, so the missing handler is the only
    // possible cause of the refusal.
    finance::CashInput noHandler = move(kCash, 10, QStringLiteral("2022-08-20"), kBank);
    noHandler.handler.clear();
    // The transfer limit is inclusive: 100.01 is refused and 100 accepted. If the pending pay-out
    // of 60 counted, only 40 would be left and the last transfer would fail. The demand for a
    // positive amount is for transfers; a pay-in of -5 passes.
    const Case cases[] = {
        {CashKind::PayOut, move(kCash, 0, QStringLiteral("2022-08-20")), finance::texts::kAmountMissing},
        {CashKind::Transfer, move(kCash, 10, QStringLiteral("2022-08-20"), kCash), finance::texts::kSameAccount},
        {CashKind::Transfer, move(kCash, -10, QStringLiteral("2022-08-20"), kBank), finance::texts::kAmountNotPositive},
        {CashKind::Transfer, noHandler, finance::texts::kPickHandler},
        {CashKind::Transfer, move(kCash, 100.01, QStringLiteral("2022-08-20"), kBank),
         finance::texts::kTransferAboveBalance},
        {CashKind::Transfer, move(kCash, 100, QStringLiteral("2022-08-20"), kBank), nullptr},
        {CashKind::PayIn, move(kCash, -5, QStringLiteral("2022-08-20")), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finance::cashRefusal(d.dm(), c.kind, c.in), c.refusal ? QString::fromUtf16(c.refusal) : QString());
}

TEST(CashJournal, TransferRowsTravelTogether)
{
    Db d;
    const QString in = add(d, CashKind::PayIn, move(kCash, 300, QStringLiteral("2024-03-01")));
    ASSERT_TRUE(finance::approveCash(d.dm(), in).approved());
    const QString z = add(d, CashKind::Transfer, move(kCash, 120, QStringLiteral("2024-03-02"), kBank));
    // One number covers two rows, the paying account first with the negative amount and then the
    // receiving account with the positive one.
    EXPECT_EQ(d.rows(QStringLiteral("select xj_kmmc, xj_je, xj_dlx from jxc_xjyh where gl_djh=? order by id"), {z}),
              (QStringList{QStringLiteral("现金 -120 现金银行转账"), QStringLiteral("工行帐号 120 现金银行转账")}));
    // A single approval by number moves both accounts: 300 - 120 leaves 180 in cash and puts 120
    // in the bank.
    ASSERT_TRUE(finance::approveCash(d.dm(), z).approved());
    EXPECT_EQ(balanceOf(d, kCash), u"180");
    EXPECT_EQ(balanceOf(d, kBank), u"120");
    expectBalancesRecomputable(d);
    EXPECT_EQ(finance::modifyCashMovement(d.dm(), 1, move(kCash, 1, QStringLiteral("2024-03-02"))),
              QString::fromUtf16(finance::texts::kModifyOnlyInOut));

    // The approval is withdrawn first and the transfer deleted afterwards. Both accounts return to
    // their earlier balances, and deleting by number takes both rows.
    ASSERT_EQ(finance::unapproveCash(d.dm(), z), QString());
    EXPECT_EQ(balanceOf(d, kCash), u"300");
    EXPECT_EQ(balanceOf(d, kBank), u"0");
    finance::deleteCash(d.dm(), z);
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_xjyh where gl_djh=?"), {z}), u"0");
}

// With approveOnSave on a movement is approved as it is saved.
TEST(CashJournal, ApproveOnSave)
{
    Db d;
    d.state.approveOnSave = true;
    const auto out = finance::addCashMovement(d.dm(), d.state, CashKind::PayIn, move(kBank, 80, QStringLiteral("2024-03-01")));
    EXPECT_TRUE(out.approved);
    EXPECT_EQ(balanceOf(d, kBank), u"80");
}

TEST(CashJournal, SummaryListsAccountsWithMovementsInTheRange)
{
    Db d;
    // The first element spells out the tuple type, which lets the others be plain braces. Two cash
    // rows fall in March; the third cash row and the bank row lie outside it.
    for (const auto& [account, amount, date] :
         {std::tuple{kCash, 100.0, "2024-03-01"}, {kCash, 20.0, "2024-03-15"}, {kCash, 7.0, "2024-04-02"},
          {kBank, 50.0, "2024-02-01"}}) {
        const QString n = add(d, CashKind::PayIn, move(account, amount, QString::fromLatin1(date)));
        ASSERT_TRUE(finance::approveCash(d.dm(), n).approved());
    }
    // Only one row has the amount 20, so this marks exactly that movement for the key search.
    d.dm().execSql(QStringLiteral("update jxc_xjyh set xj_note='特别' where xj_je=20"));
    const auto summary = [&](const QString& key) {
        const auto [sql, params] = finance::cashSummaryQuery({QDate(2024, 3, 1), QDate(2024, 3, 31), {}, key});
        return d.rows(sql, params);
    };
    // The sum is 100 + 20 and the balance is the one at the end of the range, so the 7 of April is
    // not in it. The bank has no movement in March and is not listed.
    EXPECT_EQ(summary({}), QStringList{QStringLiteral("现金 120 120")});
    // The key narrows the sum, not the balance.
    EXPECT_EQ(summary(QStringLiteral("特别")), QStringList{QStringLiteral("现金 20 120")});
    const auto [sql, params] = finance::approvedCashQuery({QDate(2024, 3, 1), QDate(2024, 3, 31), kCash, {}});
    EXPECT_EQ(d.rows(sql, params).size(), 2);
}

TEST(Accounts, AddModifyDeleteAndOpeningAmount)
{
    Db d;
    struct Refusal {
        finance::AccountInput in;
        const char16_t* text;
    };
    // Each input breaks one rule. The blank name counts as missing, and the existing bank name is
    // refused even with a new type.
    const Refusal refusals[] = {
        {{.type = QStringLiteral("农行"), .name = QStringLiteral(" "), .note = {}, .openingAmount = 0, .openingDate = {}},
         finance::texts::kAccountNameMissing},
        {{.type = {}, .name = QStringLiteral("农行帐号"), .note = {}, .openingAmount = 0, .openingDate = {}},
         finance::texts::kAccountTypeMissing},
        {{.type = QStringLiteral("农行"), .name = kBank, .note = {}, .openingAmount = 0, .openingDate = {}},
         finance::texts::kAccountDuplicate},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(finance::addAccount(d.dm(), d.state, r.in), QString::fromUtf16(r.text));

    ASSERT_EQ(finance::addAccount(d.dm(), d.state,
                                  {.type = QStringLiteral("农行"), .name = QStringLiteral("农行帐号"), .note = {},
                                   .openingAmount = 0, .openingDate = QStringLiteral("2024-01-01")}),
              QString());
    // An opening amount of 0 still gets its own journal row, approved from the start.
    EXPECT_EQ(d.rows(QStringLiteral("select xj_dlx, xj_je, xj_chk from jxc_xjyh where xj_kmmc='农行帐号'")),
              QStringList{QStringLiteral("期初金额 0 1")});
    // A type is as unique as a name.
    EXPECT_EQ(finance::addAccount(d.dm(), d.state,
                                  {.type = QStringLiteral(" 农行"), .name = QStringLiteral("中行帐号"), .note = {},
                                   .openingAmount = 0, .openingDate = QStringLiteral("2024-01-01")}),
              QString::fromUtf16(finance::texts::kAccountDuplicate));
    const auto idOf = [&](const QString& name) {
        return d.value(QStringLiteral("select id from jxc_yhzh where yh_name=?"), {name}).toLongLong();
    };
    EXPECT_EQ(finance::modifyAccount(d.dm(), d.state, idOf(kCash), {.type = QStringLiteral("x"), .name = QStringLiteral("y"),
                                                                     .note = {}, .openingAmount = 0, .openingDate = {}}),
              QString::fromUtf16(finance::texts::kCashNoModify));
    EXPECT_EQ(finance::deleteAccount(d.dm(), idOf(kCash)), QString::fromUtf16(finance::texts::kCashNoDelete));

    // A movement, pending or approved, and a document naming it keep an account.
    const QString pay = add(d, CashKind::PayIn, move(QStringLiteral("农行帐号"), 40, QStringLiteral("2024-02-01")));
    ASSERT_TRUE(finance::approveCash(d.dm(), pay).approved());
    add(d, CashKind::PayOut, move(QStringLiteral("农行帐号"), 5, QStringLiteral("2024-02-02")));
    // Stands for a sales document that names the account, written by SQL so that no sales code is
    // needed.
    d.dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_kmmc) values ('XS24020110001', '农行帐号')"));
    EXPECT_EQ(finance::deleteAccount(d.dm(), idOf(QStringLiteral("农行帐号"))),
              QString::fromUtf16(finance::texts::kAccountInUse));

    // A rename reaches the journal, pending rows too, and every column that names the account.
    ASSERT_EQ(finance::modifyAccount(d.dm(), d.state, idOf(QStringLiteral("农行帐号")),
                                     {.type = QStringLiteral("农行"), .name = QStringLiteral("农行基本户"), .note = {},
                                      .openingAmount = 999, .openingDate = {}}),
              QString());
    // The three rows are the opening row, the approved pay-in of 40 and the pending pay-out of 5.
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_xjyh where xj_kmmc='农行基本户'")), u"3");
    EXPECT_EQ(d.value(QStringLiteral("select ls_kmmc from jxc_lsxsd")), u"农行基本户");
    EXPECT_EQ(d.value(QStringLiteral("select yh_zje from jxc_yhzh where yh_name='农行基本户'")), u"0")
        << "with movements the opening amount is changed on its own";

    finance::setOpeningAmount(d.dm(), idOf(QStringLiteral("农行基本户")), 10);
    // 10 + 40: the new opening amount is carried into the later approved row, while the pending
    // pay-out stays out.
    EXPECT_EQ(balanceOf(d, QStringLiteral("农行基本户")), u"50");

    // An account without any use goes with its opening row.
    ASSERT_EQ(finance::addAccount(d.dm(), d.state,
                                  {.type = QStringLiteral("中行"), .name = QStringLiteral("中行帐号"), .note = {},
                                   .openingAmount = 5, .openingDate = QStringLiteral("2024-01-01")}),
              QString());
    EXPECT_EQ(finance::deleteAccount(d.dm(), idOf(QStringLiteral("中行帐号"))), QString());
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_xjyh where xj_kmmc='中行帐号'")), u"0");
}
