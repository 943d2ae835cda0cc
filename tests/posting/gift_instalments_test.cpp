// Top-up gift instalments credited at login.

#include "db/data_module.h"
#include "posting/gift_instalments.h"
#include "tests/posting/ledger_fixture.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using namespace posting_tests;

namespace {

// The code fills both hy_sn and hy_bh, and stored value starts at 0, so hy_zhje read after a run
// is exactly what that run credited.
void addMember(Store& s, const char* code)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_zhje) values (?, ?, '会员', '100001', '100001', 0))"),
                   {code, code});
}

// Every top-up gets the same number, which the payout notes quote. A positive hs_zsfs marks a
// top-up and a negative one a payout, which is how the queries below separate them. The bound
// values follow the column order, not the parameter order.
void topUp(Store& s, const char* member, int mode, double instalment, double remaining, const char* lastPayout)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_zsrq, hs_zsfs, hs_myje, hs_zsje)
        values ('XF22010110001', ?, '2022-01-01', 1000, ?, ?, ?, ?))"),
                   {member, lastPayout, mode, instalment, remaining});
}

void setToday(Store& s, const QDate& day)
{
    s.t.clock().set(QDateTime(day, QTime(9, 0)));
}

// Returns payout rows in insertion order, cells joined by spaces, ready to compare with the payout
// text in the case table.
QStringList payouts(Store& s)
{
    return rows(s, QStringLiteral("select gl_djh, hy_sn, xf_je, hs_zsfs, xf_zt, xf_note, a_name from jxc_hyxf "
                                  "where hs_zsfs<0 order by id"));
}

// The top-up's remaining gift and last payout date.
QString schedule(Store& s)
{
    // Reads only the top-up with the lowest id. The amount is turned into text inside SQL, so it
    // shows as "150.0", whereas a plain column read gives "150".
    return s.value(QStringLiteral("select hs_zsje || ' ' || xf_zsrq from jxc_hyxf where hs_zsfs>0 order by id limit 1"));
}

struct InstalmentCase {
    const char* name;
    QDate today;
    int mode;
    double instalment, remaining;
    const char* lastPayout;
    const char* payout;     // "" when nothing is paid
    const char* schedule;   // afterwards
    const char* storedValue;
};

// Three months from May to August pay 3 x 50 = 150 and leave 150; with 100 left the payout stops
// at 2 x 50. In mode 2 two lapsed months take 300 down to 240. In mode 4 the seven days from 21 to
// 27 August would take 14, so the remaining 10 ends at 0, not below.
const InstalmentCase kCases[] = {
    {"monthly, three months due", QDate(2022, 8, 12), 1, 50, 300, "2022-05-12",
     "XF22081210001 M1 150 -1 按月到账 XF22010110001该单据充值按月赠送，本次赠送：3个月 admin", "150.0 2022-08-12", "150"},
    {"monthly, before the 10th", QDate(2022, 8, 5), 1, 50, 300, "2022-05-12", "", "300.0 2022-05-12", "0"},
    {"monthly, less left than due", QDate(2022, 8, 12), 1, 50, 100, "2022-05-12",
     "XF22081210001 M1 100 -1 按月到账 XF22010110001该单据充值按月赠送，本次赠送：2个月 admin", "0.0 2022-08-12", "100"},
    {"daily, paid yesterday", QDate(2022, 8, 28), 3, 2, 10, "2022-08-27",
     "XF22082810001 M1 2 -3 按天到账 XF22010110001该单据充值按天赠送，本次赠送：1天 admin", "8.0 2022-08-28", "2"},
    // February and March passed without a purchase; April's instalment stays claimable.
    {"monthly on consumption lapses", QDate(2022, 4, 12), 2, 30, 300, "2022-01-20", "", "240.0 2022-03-12", "0"},
    {"daily on consumption lapses", QDate(2022, 8, 28), 4, 2, 10, "2022-08-20", "", "0.0 2022-08-27", "0"},
};

}  // namespace

TEST(GiftInstalments, DueInstalmentsArePaidAndUnclaimedOnesLapse)
{
    for (const InstalmentCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own store: M1 is added every time, and the expected payout numbers
        // all end in 10001, as on a day without earlier payouts.
        Store s;
        setToday(s, c.today);
        addMember(s, "M1");
        topUp(s, "M1", c.mode, c.instalment, c.remaining, c.lastPayout);

        // Success is expected even when nothing is due or instalments merely lapse.
        EXPECT_TRUE(posting::creditGiftInstalments(s.dm(), s.state));
        EXPECT_EQ(payouts(s).join(u'\n'), QString::fromUtf8(c.payout));
        EXPECT_EQ(schedule(s), QString::fromUtf8(c.schedule));
        EXPECT_EQ(s.value(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn='M1'")),
                  QString::fromUtf8(c.storedValue));
    }
}

TEST(GiftInstalments, OneRunPaysUnderOneNumberAndASecondLoginPaysNothing)
{
    Store s;
    setToday(s, QDate(2022, 8, 12));
    addMember(s, "M1");
    addMember(s, "M2");
    topUp(s, "M1", 1, 50, 300, "2022-07-12");
    // Two days at 2 each make the 4 expected for M2, next to one month of 50 for M1.
    topUp(s, "M2", 3, 2, 20, "2022-08-10");
    ASSERT_TRUE(posting::creditGiftInstalments(s.dm(), s.state));
    EXPECT_EQ(rows(s, QStringLiteral("select gl_djh, hy_sn, xf_je from jxc_hyxf where hs_zsfs<0 order by id")),
              (QStringList{"XF22081210001 M1 50", "XF22081210001 M2 4"}));
    const Snapshot once = ledgerSnapshot(s.dm());

    // The clock has not moved, so the second run must leave every figure in the snapshot
    // unchanged.
    ASSERT_TRUE(posting::creditGiftInstalments(s.dm(), s.state));
    EXPECT_EQ(ledgerSnapshot(s.dm()), once);
}

// One payout row per top-up is expected: three months at 50 plus ten days at 2 give 170. A
// repeated credit would show up in the row count or the stored value.
TEST(GiftInstalments, TwoLoginsAtOnceCreditOnce)
{
    Store s;
    setToday(s, QDate(2022, 8, 12));
    addMember(s, "M1");
    topUp(s, "M1", 1, 50, 300, "2022-05-12");
    topUp(s, "M1", 3, 2, 20, "2022-08-02");
    auto till = s.t.secondUser();

    // Both threads wait here until the other arrives, so the two runs start as close together as
    // possible. Each flag is written by one thread and read only after the joins, so it needs no
    // lock.
    std::latch start(2);
    bool backOffice = false, atTheTill = false;
    std::thread a([&] {
        start.arrive_and_wait();
        backOffice = posting::creditGiftInstalments(s.dm(), s.state);
    });
    std::thread b([&] {
        start.arrive_and_wait();
        atTheTill = posting::creditGiftInstalments(*till, s.state);
    });
    a.join();
    b.join();
    EXPECT_TRUE(backOffice);
    EXPECT_TRUE(atTheTill);
    EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_hyxf where hs_zsfs<0")), QStringLiteral("2"));
    EXPECT_EQ(s.value(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn='M1'")), QStringLiteral("170"));
}

TEST(GiftInstalments, AFailedRunPaysNothingAndIsLogged)
{
    Store s;
    setToday(s, QDate(2022, 8, 12));
    addMember(s, "M1");
    topUp(s, "M1", 1, 50, 300, "2022-05-12");
    // Every payout number of the day is taken.
    s.dm().execSql(QStringLiteral("insert into jxc_hyxf (gl_djh, hy_sn, hs_zsfs) values ('XF22081299999', 'M2', -1)"));
    // Taken after the blocking row is inserted, so that row belongs to the baseline. The snapshot
    // does not cover jxc_log, so the failure entry cannot upset the comparison.
    const Snapshot before = ledgerSnapshot(s.dm());

    EXPECT_FALSE(posting::creditGiftInstalments(s.dm(), s.state));
    EXPECT_EQ(ledgerSnapshot(s.dm()), before);
    EXPECT_TRUE(s.value(QStringLiteral("select log_note from jxc_log order by id desc limit 1"))
                    .startsWith(QStringLiteral("会员充值赠送到账失败：")));
}
