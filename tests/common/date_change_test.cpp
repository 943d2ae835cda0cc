// Changing the date of a pending document: the number the dialog proposes as dates are
// picked, and applying the result to the header and lines.

#include "common/documents/date_change.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

#include <deque>

using namespace common::documents;
using testing_support::TestDatabase;

namespace {

const QString kToday = QStringLiteral("2022-08-28");
const QString kOld = QStringLiteral("BS22082810001");

// The loss document as the date change sees it.
constexpr DocStorage kLoss{.prefix = "BS", .headerTable = "jxc_bsd", .lineTable = "jxc_bssp", .number = "gl_djh",
                           .columnPrefix = "bs_", .date = "bs_bsrq", .status = "bs_status", .line = {}};

struct ScriptedQuestions : Questions {
    std::deque<bool> answers;
    QStringList asked;
    bool confirm(const QString& text) override
    {
        asked << text;
        const bool yes = answers.empty() || answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
    void notice(const QString& text) override { asked << text; }
};

struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    common::RunState state;
    Fixture()
    {
        state.curOperatorName = QStringLiteral("甲");
        // A pending loss of today with two lines, and an approved one of the 25th.
        exec("insert into jxc_bsd (gl_djh, bs_bsrq, bs_status, bs_note, a_name) values ('BS22082810001', '2022-08-28', 0, '旧', '甲')");
        exec("insert into jxc_bssp (gl_djh, g_sn, a_name) values ('BS22082810001', 'G1', '甲'), ('BS22082810001', 'G2', '甲')");
        exec("insert into jxc_bsd (gl_djh, bs_bsrq, bs_status, a_name) values ('BS22082510001', '2022-08-25', 1, '甲')");
        exec("insert into jxc_bssp (gl_djh, g_sn, a_name) values ('BS22082510001', 'G1', '甲')");
    }
    void exec(const char* sql) { t.dm().execSql(QString::fromUtf8(sql)); }
    QString value(const char* sql) { return t.dm().getSqlValue(QString::fromUtf8(sql)); }
};

}  // namespace

TEST(DateChange, ProposalFollowsTheDateAndComesBack)
{
    Fixture f;
    const DateChangeProposal proposal(kOld, kToday);
    ScriptedQuestions ask;
    const auto to = [&](const char* date, const QString& shown) {
        return proposal.dateChanged(f.t.dm(), QString::fromLatin1(date), shown, ask);
    };
    // The 25th already has a loss: the next number of that day.
    EXPECT_EQ(to("2022-08-25", kOld).number, QStringLiteral("BS22082510002"));
    EXPECT_EQ(to("2022-08-01", QStringLiteral("BS22082510002")).number, QStringLiteral("BS22080110001"));
    EXPECT_EQ(to("2022-08-28", QStringLiteral("BS22080110001")).number, kOld);
    EXPECT_TRUE(ask.asked.isEmpty());

    // A number whose prefix does not follow dates is left as shown.
    const DateChangeProposal other(QStringLiteral("ZZ22082810001"), kToday);
    EXPECT_EQ(other.dateChanged(f.t.dm(), QStringLiteral("2022-08-01"), QStringLiteral("ZZ22082810001"), ask).number,
              QStringLiteral("ZZ22082810001"));
}

TEST(DateChange, LaterDateAsksAndNoBringsBackTheOpeningDateAndNumber)
{
    Fixture f;
    const DateChangeProposal proposal(kOld, kToday);
    ScriptedQuestions ask;
    ask.answers = {false, true};
    // Asked after another day was picked: No goes back to the opening date and its number.
    const auto refused = proposal.dateChanged(f.t.dm(), QStringLiteral("2022-08-29"), QStringLiteral("BS22082010001"), ask);
    EXPECT_TRUE(refused.dateRefused);
    EXPECT_EQ(refused.number, kOld);
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_EQ(ask.asked[0], QStringLiteral("您选择的日期：2022-08-29，\r\n\r\n大于计算机的当前日期：2022-08-28，\r\n\r\n确认继续吗？"));

    const auto accepted = proposal.dateChanged(f.t.dm(), QStringLiteral("2022-08-29"), kOld, ask);
    EXPECT_FALSE(accepted.dateRefused);
    EXPECT_EQ(accepted.number, QStringLiteral("BS22082910001"));
}

TEST(DateChange, AppliesToHeaderAndLinesAndReplacesATakenNumber)
{
    Fixture f;
    // Another operator took the proposed number after the dialog showed it.
    f.exec("insert into jxc_bssp (gl_djh, g_sn, a_name) values ('BS22082010001', 'G9', '乙')");
    const QString got = applyDateChange(f.t.dm(), f.state, kLoss,
                                        {kOld, QStringLiteral("BS22082010001"), QStringLiteral("2022-08-20"),
                                         QStringLiteral("  盘亏'补记  ")});
    EXPECT_EQ(got, QStringLiteral("BS22082010002"));
    EXPECT_EQ(f.value("select gl_djh||'|'||bs_bsrq||'|'||bs_note from jxc_bsd where bs_status=0"),
              QStringLiteral("BS22082010002|2022-08-20|盘亏‘补记"));
    EXPECT_EQ(f.value("select count(*) from jxc_bssp where gl_djh='BS22082010002'"), QStringLiteral("2"));
    EXPECT_EQ(f.value("select count(*) from jxc_bssp where gl_djh='BS22082810001'"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select count(*) from jxc_bssp where gl_djh='BS22082010001'"), QStringLiteral("1"));

    // The remark is cut to 200 characters; the number kept when only the remark changed.
    const QString longNote(250, u'长');
    EXPECT_EQ(applyDateChange(f.t.dm(), f.state, kLoss, {got, got, QStringLiteral("2022-08-20"), longNote}), got);
    EXPECT_EQ(f.value("select length(bs_note) from jxc_bsd where gl_djh='BS22082010002'"), QStringLiteral("200"));
}

TEST(DateChange, ApprovedDocumentIsLeftAlone)
{
    Fixture f;
    const QString approved = QStringLiteral("BS22082510001");
    EXPECT_EQ(applyDateChange(f.t.dm(), f.state, kLoss,
                              {approved, QStringLiteral("BS22080110001"), QStringLiteral("2022-08-01"), {}}),
              approved);
    EXPECT_EQ(f.value("select count(*) from jxc_bssp where gl_djh='BS22082510001'"), QStringLiteral("1"));
    EXPECT_EQ(f.value("select bs_bsrq from jxc_bsd where gl_djh='BS22082510001'"), QStringLiteral("2022-08-25"));
}
