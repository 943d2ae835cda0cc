// Receivable and payable entries, collections and payments: saving, the refusals, approval
// into the party ledger and the cash journal, cancelling, and two operators at once.

#include "finance/texts.h"
#include "finance/voucher_print.h"
#include "finance/vouchers.h"
#include "tests/finance/fixture.h"

#include <gtest/gtest.h>

using namespace finance_tests;
using finance::VoucherType;

namespace {

const finance::VoucherKind& kindOf(VoucherType t)
{
    return finance::voucherKind(t);
}

// The note has a space on both sides on purpose: SavedColumnsAndLog expects it stored without
// them. The account is filled in for entries too, although only collections and payments require
// one. Designated initializers must follow the order of the members in VoucherInput.
finance::VoucherInput input(double amount, const QString& date, double writeOff = 0)
{
    return {.party = kParty, .date = date, .handler = kStaff, .account = kCash, .note = QStringLiteral(" 月结 "),
            .amount = amount, .writeOff = writeOff};
}

// Saves a voucher and leaves it unapproved, which holds only while approveOnSave is off in the
// state. A refusal is reported by EXPECT, since the ASSERT macros return without a value and
// cannot stand in a function that returns a number.
QString addPending(Db& d, VoucherType t, double amount, const QString& date, double writeOff = 0)
{
    const auto out = finance::addVoucher(d.dm(), d.state, kindOf(t), input(amount, date, writeOff));
    EXPECT_TRUE(out.refusal.isEmpty()) << out.refusal.toStdString();
    return out.number;
}

// Changing and deleting address a voucher by its row id, approving and cancelling by its number.
// Tests hold the number and look the id up here.
std::int64_t idOf(Db& d, const QString& number)
{
    return d.value(QStringLiteral("select id from jxc_ysyfk_dj where gl_djh=?"), {number}).toLongLong();
}

}  // namespace

// The entry's ledger row takes the balance at its date plus its amount; every later row and
// the party's cached balance follow; cancelling gives the old figures back.
TEST(EntryVouchers, RunningBalanceAroundExistingRows)
{
    // One row of the table is one full round of save, approve and cancel. The ledger string lists
    // the running balances by date, separated by spaces, and cached is the balance kept with the
    // customer or supplier.
    struct Case {
        const char* name;
        VoucherType type;
        const char* date;
        double amount;
        bool existingRows;
        const char* ledger;      // k_ljje of the party's rows by date, after approval
        const char* cached;
    };
    // The existing rows are 100 on March 1 and 50 on March 20, so 100 and 150 as running balances.
    // An entry of 30 between them gives 100, 130, 180; dated before both it starts at 30 and lifts
    // both rows; after both it ends at 180 and changes neither. With -30 in between the result is
    // 100, 70, 120.
    const Case cases[] = {
        {"between", VoucherType::Receivable, "2024-03-10", 30, true, "100 130 180", "180"},
        {"before", VoucherType::Receivable, "2024-02-20", 30, true, "30 130 180", "180"},
        {"after", VoucherType::Receivable, "2024-03-25", 30, true, "100 150 180", "180"},
        {"negative", VoucherType::Receivable, "2024-03-10", -30, true, "100 70 120", "120"},
        {"no rows", VoucherType::Receivable, "2024-03-10", 30, false, "30", "30"},
        {"payable", VoucherType::Payable, "2024-03-10", 30, true, "100 130 180", "180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database per case keeps the number sequence at its start and the ledger free of
        // the previous case's rows.
        Db d;
        const auto& kind = kindOf(c.type);
        const QString partyKind = QString::fromLatin1(kind.partyTable().kind);
        // The cached balance lives in the customer table or the supplier table, so the side of the
        // voucher kind picks the query. The ledger itself is one table for both and is told apart
        // by k_type.
        const QString cachedSql = kind.customerSide() ? QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?")
                                                      : QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn=?");
        if (c.existingRows) {
            d.owe(partyKind, QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), 100);
            d.owe(partyKind, QStringLiteral("CJ24032010001"), QStringLiteral("2024-03-20"), 50);
        }
        const QString number = addPending(d, c.type, c.amount, QString::fromLatin1(c.date));
        // A number is the prefix, the voucher date as yyMMdd and a sequence that starts at 10001:
        // YS with 2024-03-10 gives YS24031010001.
        EXPECT_EQ(number, kind.prefix() + QString::fromLatin1(c.date).remove(u'-').mid(2) + QStringLiteral("10001"));
        ASSERT_TRUE(finance::approveVoucher(d.dm(), d.state, kind, number).approved());
        const QString ledgerSql = QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? "
                                                 "order by k_rq, id");
        // Rows of the same day are ordered by id, so the list has one fixed order.
        EXPECT_EQ(d.rows(ledgerSql, {kParty, partyKind}).join(u' '), QString::fromLatin1(c.ledger));
        EXPECT_EQ(d.value(cachedSql, {kParty}), QString::fromLatin1(c.cached));
        // The query needs no condition because the case has saved a single voucher. The approval
        // day is stored separately and differs from the voucher's own date.
        EXPECT_EQ(d.rows(QStringLiteral("select k_check, k_checker, k_chkrq from jxc_ysyfk_dj")),
                  QStringList{QStringLiteral("True admin 2022-08-28")});
        // Approving again posts nothing.
        EXPECT_FALSE(finance::approveVoucher(d.dm(), d.state, kind, number).approved());

        // Cancelling must remove the posted row and also bring the cached balance back, to 100 +
        // 50 = 150 or to 0 where there were no other rows.
        ASSERT_TRUE(finance::unapproveVoucher(d.dm(), d.state, kind, number));
        EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=?"), {number}), u"0");
        EXPECT_EQ(d.value(cachedSql, {kParty}), c.existingRows ? u"150" : u"0");
        // Checker and approval date are emptied again, which leaves "False" followed by the two
        // separating spaces.
        EXPECT_EQ(d.rows(QStringLiteral("select k_check, k_checker, k_chkrq from jxc_ysyfk_dj")),
                  QStringList{QStringLiteral("False  ")});
        // A voucher that is no longer approved cannot be cancelled a second time, so the ledger is
        // not recomputed for nothing.
        EXPECT_FALSE(finance::unapproveVoucher(d.dm(), d.state, kind, number));
    }
}

TEST(Vouchers, SavedColumnsAndLog)
{
    Db d;
    // The receivable and the collection have the same date and both end in 10001, since their
    // prefixes differ.
    const QString ys = addPending(d, VoucherType::Receivable, 30, QStringLiteral("2024-03-10"));
    const QString sk = addPending(d, VoucherType::Collection, 90, QStringLiteral("2024-03-10"), 10);
    // Both draw from one sequence per prefix; a second of the day moves on.
    EXPECT_EQ(addPending(d, VoucherType::Receivable, 5, QStringLiteral("2024-03-10")), QStringLiteral("YS24031010002"));
    // An entry puts its amount in k_yfje with flag 1, a collection in k_sfje with flag -1 and the
    // write-off in k_mlje. The entry stores its own type name in k_fkfs and ignores the account
    // passed by input(), the collection stores the account.
    EXPECT_EQ(d.rows(QStringLiteral("select gl_djh, k_fkfs, k_yfje, k_sfje, k_mlje, k_flag, k_type, k_djlx, k_djtxt, "
                                    "k_note, k_check, u_sn, a_name, k_ghskh from jxc_ysyfk_dj where gl_djh in (?, ?) "
                                    "order by id"),
                     {ys, sk}),
              (QStringList{QStringLiteral("YS24031010001 应收款 30 0 0 1 kh YS 增加应收款 月结 False 100001 admin 100001"),
                           QStringLiteral("SK24031010001 现金 0 90 10 -1 kh SK 收款 月结 False 100001 admin 100001")}));
    // One log row is written per saved voucher, in order. The collection is logged with the 90
    // received, the 10 written off does not appear.
    EXPECT_EQ(d.rows(QStringLiteral("select log_note from jxc_log order by id")),
              (QStringList{QStringLiteral("增加应收款，客户：普通客户，金额：30"),
                           QStringLiteral("增加收款，客户：普通客户，金额：90"),
                           QStringLiteral("增加应收款，客户：普通客户，金额：5")}));
}

TEST(Vouchers, Refusals)
{
    // Each case spoils one field of an otherwise valid input, so the refusal can only come from
    // that field. The lambdas capture nothing and therefore convert to the plain function pointer.
    struct Case {
        VoucherType type;
        void (*change)(finance::VoucherInput&);
        const char16_t* text;
    };
    const auto noParty = [](finance::VoucherInput& in) { in.party.clear(); };
    // An amount this small is not exactly 0 but has to be refused like 0; a plain comparison with
    // 0 would let it through.
    const auto zero = [](finance::VoucherInput& in) { in.amount = 0.000000001; };
    const auto noHandler = [](finance::VoucherInput& in) { in.handler.clear(); };
    // A blank account is refused like an empty one.
    const auto noAccount = [](finance::VoucherInput& in) { in.account = QStringLiteral(" "); };
    const Case cases[] = {
        {VoucherType::Receivable, noParty, u"请选择客户！"},
        {VoucherType::Payment, noParty, u"请选择供货商！"},
        {VoucherType::Receivable, zero, u"应收款不能为0！"},
        {VoucherType::Payable, zero, u"应付款不能为0！"},
        {VoucherType::Collection, zero, u"收款不能为0！"},
        {VoucherType::Payment, zero, u"付款不能为0！"},
        {VoucherType::Collection, noHandler, u"经办人不能为空！"},
        {VoucherType::Collection, noAccount, finance::texts::kCollectionNoAccount},
        {VoucherType::Payment, noAccount, finance::texts::kPaymentNoAccount},
    };
    // One database serves all cases, because a refused voucher writes neither a row nor a log
    // entry. The counts after the loop check exactly that.
    Db d;
    for (const Case& c : cases) {
        finance::VoucherInput in = input(10, QStringLiteral("2024-03-10"));
        c.change(in);
        const auto out = finance::addVoucher(d.dm(), d.state, kindOf(c.type), in);
        EXPECT_EQ(out.refusal, QString::fromUtf16(c.text));
    }
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk_dj")), u"0");
    EXPECT_EQ(d.logRows(), 0);
    // An entry needs no account.
    finance::VoucherInput entry = input(10, QStringLiteral("2024-03-10"));
    // Only the check is called here and nothing is saved, so the counts above are not affected.
    entry.account.clear();
    EXPECT_TRUE(finance::voucherRefusal(kindOf(VoucherType::Payable), entry).isEmpty());
}

// The approval state is read from the database: a voucher approved meanwhile cannot be changed
// or deleted; deleting a pending one writes no log row.
TEST(Vouchers, ModifyAndDeleteFollowTheStoredState)
{
    Db d;
    const auto& kind = kindOf(VoucherType::Receivable);
    const QString a = addPending(d, VoucherType::Receivable, 30, QStringLiteral("2024-03-10"));
    const QString b = addPending(d, VoucherType::Receivable, 40, QStringLiteral("2024-03-11"));
    ASSERT_TRUE(finance::approveVoucher(d.dm(), d.state, kind, a).approved());
    // The refusal comes back as text, and an empty string means the change was made. The same
    // holds for deleteVoucher.
    EXPECT_EQ(finance::modifyVoucher(d.dm(), d.state, kind, idOf(d, a), input(35, QStringLiteral("2024-03-10"))),
              QString::fromUtf16(finance::texts::kApprovedNoModify));
    EXPECT_EQ(finance::deleteVoucher(d.dm(), kind, idOf(d, a)), QString::fromUtf16(finance::texts::kApprovedNoDelete));

    finance::VoucherInput changed = input(45, QStringLiteral("2024-03-12"));
    changed.note = QStringLiteral("改");
    // The date moves to March 12 but the number keeps the 240311 it was given on saving: a number
    // is never rebuilt when the date changes.
    EXPECT_EQ(finance::modifyVoucher(d.dm(), d.state, kind, idOf(d, b), changed), QString());
    EXPECT_EQ(d.rows(QStringLiteral("select gl_djh, k_rq, k_yfje, k_note from jxc_ysyfk_dj where id=?"), {idOf(d, b)}),
              QStringList{QStringLiteral("YS24031110001 2024-03-12 45 改")});
    // The log is counted after the change above, so whatever that wrote does not matter and the
    // comparison covers the deletion alone.
    const int logs = d.logRows();
    EXPECT_EQ(finance::deleteVoucher(d.dm(), kind, idOf(d, b)), QString());
    EXPECT_EQ(d.logRows(), logs);
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk_dj where gl_djh=?"), {b}), u"0");
}

// 90 collected with 10 written off a balance of 100: the customer owes nothing, the cash
// account holds 90; cancelling takes all four rows out and recomputes from the voucher date.
TEST(Vouchers, CollectionWithWriteOffRoundTrip)
{
    Db d;
    // The balance runs 100 - 90 - 10 = 0. The 10 has to be posted by itself, as the cash account
    // may grow only by the 90 received.
    d.owe(QStringLiteral("kh"), QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), 100);
    const auto& kind = kindOf(VoucherType::Collection);
    const QString n = addPending(d, VoucherType::Collection, 90, QStringLiteral("2024-03-10"), 10);
    ASSERT_TRUE(finance::approveVoucher(d.dm(), d.state, kind, n).approved());
    EXPECT_EQ(d.value(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {kParty}), u"0");
    // The collection's row carries the voucher number in gl_djh, the write-off row refers to it
    // through gl_djh2. A search by gl_djh alone would miss the second row. The write-off is a
    // negative due of -10, not a payment.
    EXPECT_EQ(d.rows(QStringLiteral("select k_djtxt, k_yfje, k_sfje, k_note from jxc_ysyfk where gl_djh=? or gl_djh2=? "
                                    "order by id"),
                     {n, n}),
              (QStringList{QStringLiteral("收款 0 90 月结"),
                           QStringLiteral("增加应收款(抹零) -10 0 收款单抹零登记：") + n}));
    // The write-off also enters the goods lines as a sale of -10 under the article number
    // 00000000, again linked through gl_djh2.
    EXPECT_EQ(d.rows(QStringLiteral("select g_sn, gl_flag, gl_zje from jxc_goodslist where gl_djh2=?"), {n}),
              QStringList{QStringLiteral("00000000 xs -10")});
    // The journal row shows 90 both as amount and as running balance, so the account stood at 0
    // before.
    EXPECT_EQ(d.rows(QStringLiteral("select xj_dlx, xj_je, xj_kmmc, xj_ljje from jxc_xjyh where gl_djh=?"), {n}),
              QStringList{QStringLiteral("收款单 90 现金 90")});

    ASSERT_TRUE(finance::unapproveVoucher(d.dm(), d.state, kind, n));
    // Cancelling has to find its rows through both number columns; a write-off row left behind
    // would keep the customer's balance at 90 instead of 100.
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=? or gl_djh2=?"), {n, n}), u"0");
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_goodslist where gl_djh2=?"), {n}), u"0");
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_xjyh where gl_djh=?"), {n}), u"0");
    EXPECT_EQ(d.value(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {kParty}), u"100");
    EXPECT_EQ(d.value(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("取消审核收款，单据号：") + n + QStringLiteral("，客户：普通客户，金额：90"));
}

TEST(Vouchers, ApproveAllWalksEachListedNumberOnce)
{
    Db d;
    const auto& kind = kindOf(VoucherType::Payable);
    const QString a = addPending(d, VoucherType::Payable, 10, QStringLiteral("2024-03-10"));
    const QString b = addPending(d, VoucherType::Payable, 20, QStringLiteral("2024-03-10"));
    const QString c = addPending(d, VoucherType::Payable, 30, QStringLiteral("2024-03-10"));
    // One of the three is approved beforehand, so the batch meets a voucher with nothing left to
    // post.
    ASSERT_TRUE(finance::approveVoucher(d.dm(), d.state, kind, b).approved());
    // The numbers are passed in reverse order and include the approved b. The report counts all
    // three as handled and two as approved. The ledger still has one row per voucher, and the
    // supplier is owed 10 + 20 + 30 = 60, where posting b twice would give 80.
    const auto r = finance::approveAll(d.dm(), d.state, kind, {c, b, a});
    EXPECT_EQ(finance::approveAllReport(r), QStringLiteral("审核完成，共 3 个单据，\r\n\r\n审核成功 2 个单据。"));
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk")), u"3");
    EXPECT_EQ(d.value(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn=?"), {kParty}), u"60");
}

// Two operators approve the same voucher from their own lists: it is posted once.
TEST(Vouchers, TwoOperatorsApproveOnce)
{
    // Both an entry and a collection are tried, as the collection is also posted to the cash
    // journal.
    for (VoucherType t : {VoucherType::Receivable, VoucherType::Collection}) {
        Db d;
        const auto& kind = kindOf(t);
        const QString n = addPending(d, t, 30, QStringLiteral("2024-03-10"));
        // The second operator works on a separate connection and state. The other name is set so
        // that the stored checker shows whose approval went through.
        auto other = d.t.secondUser();
        common::RunState second = adminState(*other);
        second.curOperatorName = QStringLiteral("王会计");
        EXPECT_TRUE(finance::approveVoucher(*other, second, kind, n).approved());
        EXPECT_FALSE(finance::approveVoucher(d.dm(), d.state, kind, n).approved());
        EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=?"), {n}), u"1");
        // The refused approval must leave the first checker in place and not write its own name
        // over it.
        EXPECT_EQ(d.value(QStringLiteral("select k_checker from jxc_ysyfk_dj where gl_djh=?"), {n}), u"王会计");
    }
}

// With approveOnSave on, the voucher is approved by its number whatever list shows it.
TEST(Vouchers, ApproveOnSavePostsAtOnce)
{
    // The voucher is dated 2001, far from the dates used elsewhere, and has to be posted all the
    // same. Its ledger balance of 30 exists only if the approval ran within addVoucher.
    Db d;
    d.state.approveOnSave = true;
    const auto out = finance::addVoucher(d.dm(), d.state, kindOf(VoucherType::Receivable),
                                         input(30, QStringLiteral("2001-01-05")));
    EXPECT_TRUE(out.approved);
    EXPECT_EQ(d.value(QStringLiteral("select k_ljje from jxc_ysyfk where gl_djh=?"), {out.number}), u"30");
}

TEST(Vouchers, ListSearchByDatesPartyAndKey)
{
    Db d;
    addPending(d, VoucherType::Receivable, 10, QStringLiteral("2024-03-01"));
    const QString last = addPending(d, VoucherType::Receivable, 20, QStringLiteral("2024-03-31"));
    addPending(d, VoucherType::Collection, 30, QStringLiteral("2024-03-15"));
    // The note holds _ and %, which are wildcards in an SQL LIKE, and the last search below uses
    // the same signs in its key.
    d.dm().execSql(QStringLiteral("update jxc_ysyfk_dj set k_note='年_终%' where gl_djh=?"), {last});
    const auto list = [&](finance::VoucherSearch s) {
        // The list query brings its parameters along in the order of its placeholders, so the two
        // must be passed on together. The outer select reduces the rows to their numbers.
        const auto [sql, params] = finance::voucherListQuery(d.state, kindOf(VoucherType::Receivable), s);
        return d.rows(QStringLiteral("select gl_djh from (") + sql + QStringLiteral(") x"), params);
    };
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    // Both end dates are included and the newest voucher comes first. The collection of March 15
    // lies in the range but is of another kind. Ending the range on March 30 drops the voucher of
    // the 31st.
    EXPECT_EQ(list({from, to, {}, {}}), (QStringList{last, QStringLiteral("YS24030110001")}));
    EXPECT_EQ(list({from, QDate(2024, 3, 30), {}, {}}), QStringList{QStringLiteral("YS24030110001")});
    EXPECT_EQ(list({from, to, QStringLiteral("100002"), {}}), QStringList{});
    EXPECT_EQ(list({from, to, {}, QStringLiteral("_终%")}), QStringList{last});
}

TEST(VoucherPrint, BalanceAndCapitals)
{
    Db d;
    d.owe(QStringLiteral("kh"), QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), 100);
    const QString ys = addPending(d, VoucherType::Receivable, 30, QStringLiteral("2024-03-10"));
    const QString sk = addPending(d, VoucherType::Collection, 1234.5, QStringLiteral("2024-03-10"));
    using Vars = std::vector<std::pair<QString, QString>>;
    // The variables are read from the database at each call, so the same voucher can be checked
    // before and after its approval. They come in a fixed order, and the checks below rely on
    // index 1 for the balance and 2 for the amount in capitals.
    const auto vars = [&](VoucherType t, const QString& n) {
        return finance::voucherPrintVariables(d.dm(), d.state, kindOf(t), n);
    };
    // A pending entry shows the balance once it is approved, an approved one the balance as it is.
    EXPECT_EQ(vars(VoucherType::Receivable, ys),
              (Vars{{QStringLiteral("comName"), QStringLiteral("康宁医疗器械公司")},
                    {QStringLiteral("ysyfje"), QStringLiteral("130")},
                    {QStringLiteral("yf"), QStringLiteral("叁拾元整")}}));
    ASSERT_TRUE(finance::approveVoucher(d.dm(), d.state, kindOf(VoucherType::Receivable), ys).approved());
    // The pending entry was shown with 100 + 30 = 130. Once approved, the 30 is part of the stored
    // balance and must not be added again, which would give 160.
    EXPECT_EQ(vars(VoucherType::Receivable, ys)[1].second, QStringLiteral("130"));
    // A collection shows the balance as stored, pending or not.
    EXPECT_EQ(vars(VoucherType::Collection, sk)[1].second, QStringLiteral("130"));
    // The closing 整 stands after a whole yuan amount such as 30 and is left off when jiao follow,
    // as in 1234.5.
    EXPECT_EQ(vars(VoucherType::Collection, sk)[2].second, QStringLiteral("壹仟贰佰叁拾肆元伍角"));
}
