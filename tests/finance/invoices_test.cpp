// The invoice registers: the chain of a party over document rows and manual invoices (same-date
// rows, pending rows, returns, an approval dated before others, exclusion and approval again,
// registration twice, a future invoice date), checked against a recompute from 2000-01-01, and
// the refusals.

#include "finance/invoices.h"
#include "tests/common/print_fixture.h"
#include "tests/finance/fixture.h"

#include <gtest/gtest.h>

using namespace finance_tests;
using testing_support::insertRow;

namespace {

const finance::InvoiceSide& xs = finance::salesInvoices();

// A register with two customers whose approved rows form separate chains, each balance being the
// one before plus the amount due less the amount invoiced. 100001 runs 100, 80, 110 and K00002 has
// 70. The tests start from these figures.
struct Register : Db {
    Register()
    {
        insertRow(dm(), "jxc_khxx", {{"kh_sn", "K00002"}, {"kh_name", "乙客户"}, {"kh_forbid", 0}, {"ck_sn", "-1"}});
        posted("XS22080110001", kParty, "2022-08-01", 100, 0);
        posted("XT22080510001", kParty, "2022-08-05", -20, 0);
        posted("XS22080510002", kParty, "2022-08-05", 30, 0);
        posted("XS22080310001", QStringLiteral("K00002"), "2022-08-03", 70, 0);
    }
    // Adds an approved row and rebuilds the party's whole chain, so rows can be added in any date
    // order. Returns the new row's id.
    std::int64_t posted(const char* number, const QString& party, const char* date, double due, double invoiced)
    {
        // Both balance columns start at 0 as placeholders. The recompute below puts the running
        // balance into fp_ljje.
        insertRow(dm(), "jxc_fpdjb", {{"gl_djh", number}, {"fp_rq", date}, {"fp_yfje", due}, {"fp_kpje", invoiced},
                                      {"fp_qcje", 0}, {"fp_ljje", 0}, {"fp_type", "kh"}, {"fp_djlx", "XS"},
                                      {"fp_ghskh", party}, {"fp_check", 1}, {"u_sn", "100001"}, {"fp_flag", 1}});
        const std::int64_t id = dm().getSqlValue(QStringLiteral("select max(id) from jxc_fpdjb")).toLongLong();
        // The start lies before every row used here, so no stale balance is carried in from an
        // earlier one.
        posting::recalcInvoiceBalances(dm(), party, QStringLiteral("kh"), QStringLiteral("2000-01-01"));
        return id;
    }
    // Every approved row's balance, then the same after a recompute from the start: equal when
    // the action kept the chain.
    QStringList chain(const QString& party)
    {
        // Rows of one date are ordered by id: the return of -20 on 2022-08-05 was added before the
        // sale of 30, so the chain reads 100, 80, 110 and not 100, 130, 110.
        return rows(QStringLiteral("select gl_djh, fp_ljje from jxc_fpdjb where fp_ghskh=? and fp_check<>0 "
                                   "order by fp_rq, id"),
                    {party});
    }
    // The balances are read first as the action left them, since the recompute overwrites them. It
    // also means the next step of a test starts from a recomputed chain.
    void expectChainKept(const QString& party, const char* what)
    {
        const QStringList before = chain(party);
        posting::recalcInvoiceBalances(dm(), party, QStringLiteral("kh"), QStringLiteral("2000-01-01"));
        EXPECT_EQ(before, chain(party)) << what;
    }
    // A valid input that each test varies in one field. The default date differs from the tests'
    // today, 2022-08-28, so a number or row dated by the wrong one shows.
    finance::InvoiceInput invoice(double amount, const char* date = "2022-08-20")
    {
        return {.party = kParty, .partyName = QStringLiteral("普通客户"), .amount = amount, .handler = kStaff,
                .date = QString::fromLatin1(date), .number = QStringLiteral("No.1"), .note = {}};
    }
    std::int64_t idOf(const QString& number)
    {
        return value(QStringLiteral("select id from jxc_fpdjb where gl_djh=?"), {number}).toLongLong();
    }
};

}  // namespace

TEST(Invoices, ChainOverDocumentsAndManualInvoices)
{
    Register d;
    EXPECT_EQ(finance::invoiceBalance(d.dm(), xs, kParty), 110) << "100 − 20 + 30";

    auto out = finance::addManualInvoice(d.dm(), d.state, xs, d.invoice(60));
    ASSERT_EQ(out.refusal, QString());
    // The number is built from the invoice date, 2022-08-20, not from the day it is entered.
    EXPECT_EQ(out.number, u"XP22082010001");
    EXPECT_FALSE(out.approved);
    EXPECT_EQ(finance::invoiceBalance(d.dm(), xs, kParty), 110) << "pending rows stay out";
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_log where log_note like '增加开票，客户：普通客户，金额：60%'")),
              u"1");

    // Approved, it is dated today (2022-08-28) and lowers the balance.
    ASSERT_TRUE(finance::approveInvoiceRow(d.dm(), d.state, d.idOf(out.number)).approved());
    // A second approval has to be refused. Counted twice, the 60 would leave -10 instead of 50.
    EXPECT_FALSE(finance::approveInvoiceRow(d.dm(), d.state, d.idOf(out.number)).approved()) << "once";
    EXPECT_EQ(finance::invoiceBalance(d.dm(), xs, kParty), 50);
    d.expectChainKept(kParty, "approval");

    // An earlier row sent back and approved again.
    const std::int64_t early = d.idOf(QStringLiteral("XS22080110001"));
    // Sending back the row of 100 takes it out of the chain: 50 - 100 = -50. Later rows have to
    // move too, which the chain check covers, and approving it again restores 50.
    ASSERT_TRUE(finance::excludeInvoiceRow(d.dm(), early));
    EXPECT_EQ(finance::invoiceBalance(d.dm(), xs, kParty), -50);
    d.expectChainKept(kParty, "exclusion");
    ASSERT_TRUE(finance::approveInvoiceRow(d.dm(), d.state, early).approved());
    EXPECT_EQ(finance::invoiceBalance(d.dm(), xs, kParty), 50);

    // Registration twice replaces the invoiced amount; 0 is allowed.
    const std::int64_t sale = d.idOf(QStringLiteral("XS22080510002"));
    // The sale starts with nothing invoiced. Registering 10 and then 30 gives 50 - 30 = 20; if the
    // amounts were added up it would be 10. Registering 0 takes the invoice off again and returns
    // to 50.
    EXPECT_EQ(finance::registerInvoice(d.dm(), d.state, xs, sale, d.invoice(10)), QString());
    EXPECT_EQ(finance::registerInvoice(d.dm(), d.state, xs, sale, d.invoice(30)), QString());
    EXPECT_EQ(finance::invoiceBalance(d.dm(), xs, kParty), 20);
    EXPECT_EQ(finance::registerInvoice(d.dm(), d.state, xs, sale, d.invoice(0)), QString());
    EXPECT_EQ(finance::invoiceBalance(d.dm(), xs, kParty), 50);
    d.expectChainKept(kParty, "registration");

    // The other party's chain never moved.
    EXPECT_EQ(finance::invoiceBalance(d.dm(), xs, QStringLiteral("K00002")), 70);
}

TEST(Invoices, ApprovedOnSaveWithAFutureInvoiceDate)
{
    Register d;
    d.state.approveOnSave = true;
    // The invoice date lies after today. The number follows it, 220915, while the balance drops at
    // once: 110 - 40 = 70.
    const auto out = finance::addManualInvoice(d.dm(), d.state, xs, d.invoice(40, "2022-09-15"));
    ASSERT_TRUE(out.approved);
    EXPECT_EQ(out.number, u"XP22091510001");
    EXPECT_EQ(finance::invoiceBalance(d.dm(), xs, kParty), 70) << "the row dated today is in the chain";
    d.expectChainKept(kParty, "future invoice date");
}

TEST(Invoices, Refusals)
{
    Register d;
    // Each bad input is a valid one with a single field emptied, so the refusal can come from that
    // field alone.
    finance::InvoiceInput noParty = d.invoice(10);
    noParty.party.clear();
    finance::InvoiceInput noHandler = d.invoice(10);
    noHandler.handler.clear();
    EXPECT_EQ(finance::addManualInvoice(d.dm(), d.state, xs, noParty).refusal, u"请选择客户！");
    // The same missing party is worded by side: customer for sales, supplier for purchases.
    EXPECT_EQ(finance::addManualInvoice(d.dm(), d.state, finance::purchaseInvoices(), noParty).refusal, u"请选择供货商！");
    EXPECT_EQ(finance::addManualInvoice(d.dm(), d.state, xs, d.invoice(0)).refusal, u"开票金额不能为0！");
    EXPECT_EQ(finance::addManualInvoice(d.dm(), d.state, xs, noHandler).refusal, u"经办人不能为空！");
    const std::int64_t sale = d.idOf(QStringLiteral("XS22080510002"));
    // A negative amount is refused here while 0 is accepted, unlike a manual invoice, where 0 is
    // refused.
    EXPECT_EQ(finance::registerInvoice(d.dm(), d.state, xs, sale, d.invoice(-1)), u"开票金额不能为负数！");
    // The decision rests on the number's prefix, so no such row has to exist. On the sales side XT
    // is refused and WX passes with an empty text.
    EXPECT_EQ(finance::registerRefusal(xs, QStringLiteral("XT22080510001")), u"只能登记销售单的发票信息！");
    EXPECT_EQ(finance::registerRefusal(xs, QStringLiteral("WX22080510001")), QString());
    EXPECT_EQ(finance::registerRefusal(finance::purchaseInvoices(), QStringLiteral("XS1")), u"只能登记采购单的发票信息！");
    // The id is that of a sale, an approved row that is not a manual invoice, so deleting it fails
    // and changing it is refused.
    EXPECT_FALSE(finance::deleteManualInvoice(d.dm(), xs, sale)) << "only manual invoices";
    EXPECT_EQ(finance::modifyManualInvoice(d.dm(), d.state, xs, sale, d.invoice(5)), u"该单据已审核，不能修改！");
}

TEST(Invoices, StatisticsOpeningRowsAndSummary)
{
    Register d;
    finance::InvoiceSearch s;
    // The first day belongs to the period: the rows of 5 August are listed below as movements, not
    // folded into the opening balance.
    s.from = QDate(2022, 8, 5);
    s.to = QDate(2022, 8, 31);
    const auto [sql, params] = finance::invoiceStatisticsQuery(xs, s);
    QStringList got;
    db::Dataset& ds = d.dm().openSelectQuery(sql, params);
    // The document rows have no text in fp_djtxt, so two blanks stand between the party and the
    // balance. The opening rows carry their label there.
    for (int r = 0; r < ds.recordCount(); ++r)
        got << ds.text(r, ds.fieldIndex(u"fp_ghskh")) + u' ' + ds.text(r, ds.fieldIndex(u"fp_djtxt")) + u' '
                   + ds.text(r, ds.fieldIndex(u"fp_ljje"));
    ds.close();
    // 100001 opens with the 100 of 1 August and then runs through 80 and 110. K00002 has just its
    // row of 3 August, so it shows an opening of 70 and nothing else.
    EXPECT_EQ(got, (QStringList{"100001 期初应开 100", "100001  80", "100001  110", "K00002 期初应开 70"}));
    const auto [sql2, params2] = finance::invoiceSummaryQuery(xs, s);
    // Opening 100, due in the period -20 + 30 = 10, invoiced 0, closing 110.
    EXPECT_EQ(d.rows(sql2, params2), QStringList{"100001 普通客户 100 10 0 110"}) << "a party without rows in the range is not listed";
}
