/*
 * Checks the variables that setPrintVariables puts into a report before a document is printed.
 * Header rows are stored through the fixture, the function is called with a document number and a
 * kind, and the report is then asked for its variables. A variable named own, which the template
 * brings along, shows whether a kind clears the template's variables or keeps them. Amounts appear
 * both as figures and in Chinese capitals, and the customer balances depend on the ledger and the
 * state of the document.
 */
#include "common/printing/print_variables.h"
#include "report/engine/report.h"
#include "tests/common/print_fixture.h"

#include <gtest/gtest.h>

using namespace common;
using testing_support::insertRow;
using testing_support::PrintFixture;

namespace {

// The layout carries one variable of its own. After a call it is either gone or still there, which
// tells how the kind treats the template's variables.
report::Report withOwnVariable()
{
    report::Template t;
    t.variables = {{QStringLiteral("own"), QStringLiteral("模板自带")}};
    report::Report r;
    r.setLayout(t);
    return r;
}

QString var(const report::Report& r, const char* name)
{
    return r.variable(QString::fromLatin1(name));
}

}  // namespace

// Takes one sale through three states. 100 is due and 30 paid, so it adds 70 to the balance. While
// it is not approved the ledger stands at 50, so khqk is 50 and ljqkje 50 + 70 = 120. Once it is
// approved the ledger already holds 120, and khqk is worked back as 120 - 70 = 50.
TEST(PrintVariables, SaleOnAccountShowsTheBalanceBeforeAndWithTheDocument)
{
    PrintFixture f;
    // The status 0 means not approved and the settlement 1 on account. The lines are worth 35, not
    // the 100 in the header, so yf and yf2 below must come from different sources.
    f.sale(QStringLiteral("XS22082810001"), {{"P001", 2, 2.5}, {"P002", 1, 30}}, "0", "1", 100, 30);
    f.ledgerBalance("200001", 50);
    report::Report r = withOwnVariable();
    setPrintVariables(f.dm(), f.state, r, QStringLiteral("XS22082810001"), QStringLiteral("spxs"));
    EXPECT_EQ(var(r, "khqk"), QStringLiteral("50"));
    EXPECT_EQ(var(r, "ljqkje"), QStringLiteral("120"));
    EXPECT_FALSE(r.hasVariable(QStringLiteral("own")));   // a sale clears the template's variables

    // Approved, the ledger holds the document: the same two balances.
    f.dm().execSql(QStringLiteral("update jxc_lsxsd set ls_status = '1'"));
    // This row has the same date as the balance of 50, so the later insert has to count as the
    // latest.
    f.ledgerBalance("200001", 120);
    setPrintVariables(f.dm(), f.state, r, QStringLiteral("XS22082810001"), QStringLiteral("spxs"));
    EXPECT_EQ(var(r, "khqk"), QStringLiteral("50"));
    EXPECT_EQ(var(r, "ljqkje"), QStringLiteral("120"));

    // Settled in full: both are the ledger's balance.
    f.dm().execSql(QStringLiteral("update jxc_lsxsd set ls_jsfs = '0'"));
    // The report is used again. The balances from the call before must be overwritten, as khqk
    // goes from 50 to 120.
    setPrintVariables(f.dm(), f.state, r, QStringLiteral("XS22082810001"), QStringLiteral("spxs"));
    EXPECT_EQ(var(r, "khqk"), QStringLiteral("120"));
    EXPECT_EQ(var(r, "ljqkje"), QStringLiteral("120"));

    // yf and sf spell out the header amounts 100 and 30, while yf2 spells out the sum of the
    // lines, 2 x 2.5 + 30 = 35.
    const std::pair<const char*, const char*> expected[] = {
        {"comName", "康宁医疗器械有限公司"}, {"comTele", "0571-1234567"}, {"comLxr", "张三"}, {"comAddress", "杭州市西湖区"},
        {"ckName", "器械仓"}, {"uName", "王经手"}, {"jhDate", "2022-08-28"}, {"Note", "加急"}, {"aName", "admin"},
        {"khName", "O'Neil 康复诊所"}, {"khLxr", "李医生"}, {"khNote", "月结"}, {"xkzh", "XK-1"}, {"zczh", "ZC-1"},
        {"xxyf", "100"}, {"xxsf", "30"}, {"yf", "壹佰元整"}, {"sf", "叁拾元整"}, {"yf2", "叁拾伍元整"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(var(r, name), QString::fromUtf8(value)) << name;
    // A sale has a customer and no supplier, so the supplier variable is not even set to empty.
    EXPECT_FALSE(r.hasVariable(QStringLiteral("ghsName")));
}

// Stores one header for each kind, with a different date in each. The date columns have different
// names from table to table, so a wrong column or row would show at once in jhDate.
TEST(PrintVariables, EveryKindReadsItsHeader)
{
    PrintFixture f;
    auto& dm = f.dm();
    // 12.34 is written out down to the last decimal, while the whole amount 10 ends in 整.
    insertRow(dm, "jxc_jhd", {{"j_sn", "CJ1"}, {"ghs_sn", "200001"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"j_jhrq", "2022-08-01"},
                              {"j_yfje", 12.34}, {"j_sfje", 10}, {"j_sn2", "GYS-7"}, {"j_yf", 5}});
    insertRow(dm, "jxc_thd", {{"gl_djh", "CT1"}, {"ghs_sn", "200001"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"th_thrq", "2022-08-02"},
                              {"th_yfje", 5}, {"th_sfje", 5}});
    // 1005 has two zeros in the middle but is written with a single 零.
    insertRow(dm, "jxc_cgd", {{"gl_djh", "CD1"}, {"ghs_sn", "200001"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"j_jhrq", "2022-08-03"},
                              {"j_yfje", 1005}});
    // Amounts of a return are stored as negative numbers, and the capitals leave out the sign: -80
    // becomes 捌拾元整 and -80.5 becomes 捌拾元伍角. No ledger row exists, so both balances read 0.
    insertRow(dm, "jxc_xsthd", {{"gl_djh", "XT1"}, {"kh_sn", "200001"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"th_xsrq", "2022-08-04"},
                                {"th_yfje", -80}, {"th_sfje", -80.5}, {"th_status", "1"}, {"th_jsfs", "0"}});
    insertRow(dm, "jxc_xsd", {{"gl_djh", "XD1"}, {"kh_sn", "200001"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"ls_xsrq", "2022-08-05"}});
    // The header has two warehouses and no amount. The value of the transfer comes from its lines
    // at the sale price of the products: 4 x 2.5 + 1 x 30 = 40.
    insertRow(dm, "jxc_kcdbd", {{"gl_djh", "DB1"}, {"ck_out", "200001"}, {"ck_in", "200002"}, {"u_sn", "200001"}, {"db_dbrq", "2022-08-06"},
                                {"db_note", "补货"}});
    insertRow(dm, "jxc_dbsp", {{"gl_djh", "DB1"}, {"g_sn", "P001"}, {"db_sl", 4}});    // 4 x 2.5
    insertRow(dm, "jxc_dbsp", {{"gl_djh", "DB1"}, {"g_sn", "P002"}, {"db_sl", 1}});    // 1 x 30
    // The total is cost times quantity, 20 x 3 = 60. The header of a bundle has its own kb_
    // columns but fills the same variables, so cfZje is 1.5 x 2 = 3 there.
    insertRow(dm, "jxc_cfd", {{"gl_djh", "CF1"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"cf_cfrq", "2022-08-07"}, {"g_sn", "P002"},
                              {"cf_cbj", 20}, {"cf_sl", 3}, {"t_ph", "PH1"}, {"a_name", "admin"}});
    insertRow(dm, "jxc_kbd", {{"gl_djh", "KB1"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"kb_kbrq", "2022-08-08"}, {"g_sn", "P001"},
                              {"kb_cbj", 1.5}, {"kb_sl", 2}, {"kb_note", "组合"}});
    insertRow(dm, "jxc_bsd", {{"gl_djh", "BS1"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"bs_bsrq", "2022-08-09"}, {"bs_note", "破损"}});
    insertRow(dm, "jxc_byd", {{"gl_djh", "BY1"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"by_byrq", "2022-08-10"}});
    insertRow(dm, "jxc_kcpd", {{"gl_djh", "PD1"}, {"pd_rq", "2022-08-11"}, {"pd_note", "月末盘点"}});
    // These two rows are of the same kind and differ only in number and date. The number decides
    // whether djName says 还货 or 借货.
    insertRow(dm, "jxc_khjh", {{"gl_djh", "HH1"}, {"kh_sn", "200001"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"jh_rq", "2022-08-12"}});
    insertRow(dm, "jxc_khjh", {{"gl_djh", "JH1"}, {"kh_sn", "200001"}, {"ck_sn", "200001"}, {"u_sn", "200001"}, {"jh_rq", "2022-08-13"}});

    // Only the telling variables of each kind are listed. The entries for own state that transfers
    // and loss reports keep the template's variables, unlike a sale.
    const struct {
        const char* kind;
        const char* no;
        std::vector<std::pair<const char*, const char*>> values;
    } cases[] = {
        {"cgjh", "CJ1", {{"jhDate", "2022-08-01"}, {"ghsName", "华东医疗器械公司"}, {"xkzh", "GXK-9"}, {"gldjh2", "GYS-7"},
                         {"yunfei", "5"}, {"yf", "壹拾贰元叁角肆分"}, {"sf", "壹拾元整"}}},
        {"cgth", "CT1", {{"jhDate", "2022-08-02"}, {"ghsLxr", "赵经理"}, {"yf", "伍元整"}, {"uName", "王经手"}}},
        {"cgd", "CD1", {{"jhDate", "2022-08-03"}, {"yf", "壹仟零伍元整"}, {"ckName", "器械仓"}}},
        {"xsth", "XT1", {{"jhDate", "2022-08-04"}, {"yf", "捌拾元整"}, {"sf", "捌拾元伍角"}, {"khName", "O'Neil 康复诊所"},
                         {"khqk", "0"}, {"ljqkje", "0"}}},
        {"spdd", "XD1", {{"jhDate", "2022-08-05"}, {"khqk", "0"}, {"ljqkje", "0"}, {"khNote", "月结"}}},
        {"kcdb", "DB1", {{"jhDate", "2022-08-06"}, {"ckOut", "器械仓"}, {"ckIn", "门店仓"}, {"Note", "补货"}, {"yf", "肆拾元整"},
                         {"own", "模板自带"}, {"comName", "康宁医疗器械有限公司"}}},
        {"spcf", "CF1", {{"jhDate", "2022-08-07"}, {"gName", "体温计"}, {"gSn", "P002"}, {"dwName", "盒"}, {"tPh", "PH1"},
                         {"cfCbj", "20"}, {"cfSl", "3"}, {"cfZje", "60"}, {"tSccs", "某厂"}, {"aName", "admin"}}},
        {"spkb", "KB1", {{"jhDate", "2022-08-08"}, {"gName", "医用口罩"}, {"cfZje", "3"}, {"cfNote", "组合"}}},
        {"spbs", "BS1", {{"title", "商品报损单"}, {"jhDate", "2022-08-09"}, {"dNote", "破损"}, {"ckName", "器械仓"}, {"own", "模板自带"}}},
        {"spby", "BY1", {{"title", "商品报溢单"}, {"jhDate", "2022-08-10"}}},
        {"kcpd", "PD1", {{"jhDate", "2022-08-11"}, {"Note", "月末盘点"}, {"comTele", "0571-1234567"}}},
        {"khjh", "HH1", {{"djName", "还货"}, {"jhDate", "2022-08-12"}, {"khName", "O'Neil 康复诊所"}, {"ckName", "器械仓"}}},
        {"khjh", "JH1", {{"djName", "借货"}, {"khTele", "0571-8888"}}},
    };
    for (const auto& c : cases) {
        // A new report for each case, so that a variable left by one kind cannot satisfy the next.
        report::Report r = withOwnVariable();
        setPrintVariables(dm, f.state, r, QString::fromLatin1(c.no), QString::fromLatin1(c.kind));
        for (const auto& [name, value] : c.values)
            EXPECT_EQ(var(r, name), QString::fromUtf8(value)) << c.kind << " " << name;
    }
}

// Three ways in which data can be absent: an unknown kind, a document that does not exist, and a
// document whose master rows were deleted.
TEST(PrintVariables, UnknownKindsAndMissingRows)
{
    PrintFixture f;
    report::Report r = withOwnVariable();
    setPrintVariables(f.dm(), f.state, r, QStringLiteral("XS1"), QStringLiteral("SPXS"));
    // Kinds are compared with regard to case, so SPXS is unknown. Nothing is added or cleared, and
    // the one variable of the template remains.
    EXPECT_EQ(r.variables().size(), 1u);

    // No such document: every variable empty, the capitals those of no amount.
    setPrintVariables(f.dm(), f.state, r, QStringLiteral("XS404"), QStringLiteral("spxs"));
    EXPECT_EQ(var(r, "khName"), QString());
    // Empty here, where a customer without ledger rows would give 0: without a document there is
    // no customer to look up.
    EXPECT_EQ(var(r, "khqk"), QString());
    EXPECT_EQ(var(r, "yf"), QStringLiteral("零元整"));
    // The variable is set although it is empty, so a template that uses the name still finds it.
    EXPECT_TRUE(r.hasVariable(QStringLiteral("ckName")));

    // A document whose warehouse, staff and customer were deleted still prints what is left.
    f.sale(QStringLiteral("XS1"), {{"P001", 1, 2.5}}, "1", "0", 2.5, 2.5);
    // The tables are emptied, not just the rows in use. Date and amounts come from the sale itself
    // and have to stay.
    for (const char* table : {"jxc_ckxx", "jxc_user", "jxc_khxx"})
        f.dm().execSql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    setPrintVariables(f.dm(), f.state, r, QStringLiteral("XS1"), QStringLiteral("spxs"));
    EXPECT_EQ(var(r, "ckName"), QString());
    EXPECT_EQ(var(r, "khName"), QString());
    EXPECT_EQ(var(r, "jhDate"), QStringLiteral("2022-08-28"));
    // 2.5 ends in 角 and carries no 整, unlike the whole amounts.
    EXPECT_EQ(var(r, "yf"), QStringLiteral("贰元伍角"));
}

// The balance is looked up by code and type together, and the text follows totalDecimals.
TEST(PrintVariables, PartyBalanceIsRoundedToTheTotalsDecimals)
{
    PrintFixture f;
    // Without a ledger row the balance is 0, not an empty text.
    EXPECT_EQ(partyLatestBalance(f.dm(), f.state, QStringLiteral("200001"), QStringLiteral("kh")), QStringLiteral("0"));
    // 10.125 lies exactly between two cents and is rounded up to 10.13.
    f.ledgerBalance("200001", 10.125);
    // The supplier has the same code as the customer and a later date. A lookup that left out the
    // type would return 7 for both.
    insertRow(f.dm(), "jxc_ysyfk", {{"k_ghskh", "200001"}, {"k_type", "ghs"}, {"k_rq", "2022-09-01"}, {"k_ljje", 7}});
    EXPECT_EQ(partyLatestBalance(f.dm(), f.state, QStringLiteral("200001"), QStringLiteral("kh")), QStringLiteral("10.13"));
    f.state.totalDecimals = 0;
    EXPECT_EQ(partyLatestBalance(f.dm(), f.state, QStringLiteral("200001"), QStringLiteral("kh")), QStringLiteral("10"));
    EXPECT_EQ(partyLatestBalance(f.dm(), f.state, QStringLiteral("200001"), QStringLiteral("ghs")), QStringLiteral("7"));
}
