// Customer and supplier dealings: open and settled amounts of approved documents, their order,
// the in-grid filters and the statement variables.

#include "finance/dealings.h"
#include "tests/common/print_fixture.h"
#include "tests/finance/fixture.h"

#include <gtest/gtest.h>

using namespace finance_tests;
using testing_support::insertRow;

namespace {

// Runs the dealings queries on a small set of documents and compares the result rows as plain
// strings. Each test builds its own instance, whose constructor fills the tables on top of what Db
// prepared; list() then opens a query, applies an optional in-grid filter and turns the remaining
// rows into text. Customer and supplier sides go through the same query functions and differ in
// the side object passed in. The expected figures follow from the constructor's amounts, so a
// change to one row there shifts the results of several tests.
struct Dealings : Db {
    Dealings()
    {
        insertRow(dm(), "jxc_ckxx", {{"ck_sn", "200001"}, {"ck_name", "器械仓"}});
        // The one sale with something still open: 100 due - 60 paid - 10 discount - 20 settled
        // later leaves 10. It is also the one document here with a fee, ls_yf 5, which the fee
        // summary test depends on.
        insertRow(dm(), "jxc_lsxsd", {{"gl_djh", "XS24031010001"}, {"kh_sn", "100001"}, {"ck_sn", "200001"},
                                      {"ls_xsrq", "2024-03-10"}, {"ls_yfje", 100}, {"ls_sfje", 60}, {"ls_yhje", 10},
                                      {"ls_hkje", 20}, {"u_sn", "100001"}, {"ls_status", 1}, {"ls_yf", 5}});
        // A return carries negative amounts. Due -30 less paid -30 leaves 0 open, and it shares
        // its date with the first sale so that the order within one day can be checked.
        insertRow(dm(), "jxc_xsthd", {{"gl_djh", "XT24031010001"}, {"kh_sn", "100001"}, {"ck_sn", "200001"},
                                      {"th_xsrq", "2024-03-10"}, {"th_yfje", -30}, {"th_sfje", -30}, {"th_hkje", 0},
                                      {"u_sn", "100001"}, {"th_status", 1}});
        insertRow(dm(), "jxc_lsxsd", {{"gl_djh", "XS24031110001"}, {"kh_sn", "100001"}, {"ck_sn", "200001"},
                                      {"ls_xsrq", "2024-03-11"}, {"ls_yfje", 50}, {"ls_sfje", 50}, {"ls_yhje", 0},
                                      {"ls_hkje", 0}, {"u_sn", "100001"}, {"ls_status", 1}});
        // Status 0 marks this sale as pending. Its 70 due falls inside the March range, so the
        // status alone has to keep it out of the lists.
        insertRow(dm(), "jxc_lsxsd", {{"gl_djh", "XS24031210001"}, {"kh_sn", "100001"}, {"ck_sn", "200001"},
                                      {"ls_xsrq", "2024-03-12"}, {"ls_yfje", 70}, {"u_sn", "100001"}, {"ls_status", 0}});
        // The supplier counterpart: 500 - 300 - 50 - 100 leaves 50 open.
        insertRow(dm(), "jxc_jhd", {{"j_sn", "CJ24031010001"}, {"ghs_sn", "100001"}, {"ck_sn", "200001"},
                                    {"j_jhrq", "2024-03-10"}, {"j_yfje", 500}, {"j_sfje", 300}, {"j_yhje", 50},
                                    {"j_hkje", 100}, {"u_sn", "100001"}, {"j_status", 1}});
    }
    QStringList list(const common::documents::Query& q, const QStringList& fields, const db::Dataset::Filter& f = {})
    {
        QStringList out;
        db::Dataset& ds = dm().openSelectQuery(q.first, q.second);
        // The filter is set on the opened dataset, not in the SQL, and recordCount() then counts
        // the rows that pass it. Setting it on each call, even when empty, keeps a filter from an
        // earlier call out of this result.
        ds.setFilter(f);
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList cols;
            for (const QString& field : fields)
                cols << ds.text(r, ds.fieldIndex(field));
            out << cols.join(u' ');
        }
        // The dataset is held by reference and belongs to the data module, so it is closed here,
        // after the texts have been copied into out.
        ds.close();
        return out;
    }
    finance::DealingsSearch march() const
    {
        finance::DealingsSearch s;
        s.from = QDate(2024, 3, 1);
        s.to = QDate(2024, 3, 31);
        return s;
    }
};

// The order of these fields fixes the order in the expected strings: number, open, settled,
// discount. "XS24031010001 10 20 10" therefore reads as 10 open, 20 settled and 10 discount.
const QStringList kFields{QStringLiteral("djh"), QStringLiteral("wfje"), QStringLiteral("hkje"), QStringLiteral("yhje")};

}  // namespace

TEST(Dealings, OpenAndSettledAmountsOfApprovedDocuments)
{
    Dealings d;
    const auto& kh = finance::customerDealings();
    finance::DealingsSearch s = d.march();
    EXPECT_EQ(d.list(finance::dealingsDocumentQuery(kh, d.state, s), kFields),
              (QStringList{"XS24031010001 10 20 10", "XT24031010001 0 0 0", "XS24031110001 0 0 0"}))
        << "pending documents never list; on one date sales come before returns";
    s.descending = true;
    EXPECT_EQ(d.list(finance::dealingsDocumentQuery(kh, d.state, s), kFields).front(), u"XS24031110001 0 0 0");

    // Each filter has to pick exactly one of the three approved documents: the sale with 10 open,
    // the return, and the sale with a discount of 10. The fully paid sale of 11 March matches none
    // of them.
    struct Case {
        finance::DealingsFilter filter;
        QStringList numbers;
    } cases[] = {{finance::DealingsFilter::Open, {"XS24031010001"}},
                 {finance::DealingsFilter::Back, {"XT24031010001"}},
                 {finance::DealingsFilter::Discounted, {"XS24031010001"}}};
    s.descending = false;
    for (const Case& c : cases)
        EXPECT_EQ(d.list(finance::dealingsDocumentQuery(kh, d.state, s), {QStringLiteral("djh")},
                         finance::dealingsFilter(kh, c.filter)),
                  c.numbers);

    s.party = QStringLiteral("K9");
    EXPECT_TRUE(d.list(finance::dealingsDocumentQuery(kh, d.state, s), kFields).isEmpty());

    EXPECT_EQ(d.list(finance::dealingsDocumentQuery(finance::supplierDealings(), d.state, d.march()),
                     {QStringLiteral("djh"), QStringLiteral("wfje"), QStringLiteral("zflx")}),
              QStringList{"CJ24031010001 50 进货支付"});
}

TEST(Dealings, FeeSummaryOnlyDocumentsWithFees)
{
    Dealings d;
    // The quantity in the fee summary comes from goods lines, which the constructor does not
    // create. This line of 3 pieces yields the last figure of "100001 100 5 3"; the 100 and the 5
    // come from the sale itself. The 50 of the sale without a fee is not added to the 100.
    insertRow(d.dm(), "jxc_lsxssp", {{"gl_djh", "XS24031010001"}, {"g_sn", "P001"}, {"ls_sl", 3}});
    EXPECT_EQ(d.list(finance::dealingsFeeQuery(finance::customerDealings(), d.state, d.march()),
                     {QStringLiteral("kh_sn"), QStringLiteral("yfje"), QStringLiteral("yf"), QStringLiteral("sl")}),
              QStringList{"100001 100 5 3"});
}

TEST(Dealings, StatementVariables)
{
    Dealings d;
    d.owe(QStringLiteral("kh"), QStringLiteral("YS24030510001"), QStringLiteral("2024-03-05"), 80);
    const auto& kh = finance::customerDealings();
    // The name is passed with blanks around it to show that they are trimmed before it goes into
    // the title. The 80 is the debt booked by owe(), not the 10 still open on the fixture's sale.
    auto vars = finance::statementVariables(d.dm(), kh, QStringLiteral(" 普通客户 "), kParty, QDate(2024, 3, 1),
                                            QDate(2024, 3, 31));
    EXPECT_EQ(vars[0].second, u"普通客户客户对账单");
    EXPECT_EQ(vars[1].second, u"80");
    // Without a name the title falls back to 所有. January ends before the debt of 5 March, so the
    // amount is 0.
    vars = finance::statementVariables(d.dm(), kh, {}, std::nullopt, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(vars[0].second, u"所有客户对账单");
    EXPECT_EQ(vars[1].second, u"0");
}
