/*
 * Tests the member queries, deletion and status change beneath the windows. The query tests build
 * a statement with its parameters, run it through the fixture and compare one column in order; the
 * others change the database or photo folder and read the result back. The built-in card 100001
 * exists from the start, and several tests give it matching data on purpose to show that it stays
 * out of lists and is left alone.
 */
#include "members/members.h"
#include "tests/members/member_fixture.h"

#include <QDir>
#include <QFile>

using members_test::MemberFixture;

namespace {

// Runs a statement with its own parameters and joins one column, the member code unless another is
// named, so a single comparison covers both the rows and their order.
struct Members : MemberFixture {
    QString list(const members::Statement& st, const QString& field = QStringLiteral("hy_sn"))
    {
        return listed(st.sql, st.params, field);
    }
};

}  // namespace

TEST(MemberQueries, KeyClassAndStatusOfTheMemberList)
{
    Members m;
    m.addMember(u"100002"_qs, u"A138"_qs, u"甲"_qs);
    m.addMember(u"100003"_qs, u"B1"_qs, u"乙"_qs, {{"hy_jm", u"X138"_qs}});
    m.addMember(u"100004"_qs, u"C1"_qs, u"丙138"_qs);
    m.addMember(u"100005"_qs, u"D1"_qs, u"丁"_qs, {{"hy_tele", u"0101388"_qs}, {"hl_sn", u"100002"_qs}});
    m.addMember(u"100006"_qs, u"E1"_qs, u"戊"_qs, {{"hy_mobile", u"13800000000"_qs}, {"hy_status", 0}});
    m.addMember(u"100007"_qs, u"F1"_qs, u"己"_qs, {{"hy_email", u"138@x.cn"_qs}});
    // The built-in card now matches the key 138 as well, so its absence from the expected lists
    // shows that it is excluded by its code.
    m.dm().execSql(u"update jxc_hyxx set hy_tele='138' where hy_sn='100001'"_qs);

    using members::StatusFilter;
    struct Case {
        const char* key;
        QString classCode;
        StatusFilter status;
        const char* expected;
    } const cases[] = {
        {"138", {}, StatusFilter::All, "100006|100005|100004|100003|100002"},
        {" 138 ", {}, StatusFilter::Usable, "100005|100004|100003|100002"},
        {"138", {}, StatusFilter::Blocked, "100006"},
        {"", u"100002"_qs, StatusFilter::All, "100005"},
        {"a138", {}, StatusFilter::All, "100002"},
        {"1%8", {}, StatusFilter::All, ""},
        {"", {}, StatusFilter::All, "100007|100006|100005|100004|100003|100002"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.list(members::memberListStatement(QString::fromUtf8(c.key), c.classCode, c.status)),
                  QString::fromUtf8(c.expected))
            << c.key;

    const members::Statement st = members::memberListStatement({}, {}, StatusFilter::All);
    EXPECT_FALSE(st.sql.contains(u"hy_mm"_qs)) << "the password never reaches a list";
    // The list runs newest first, so position 1 is 100006, the blocked member.
    EXPECT_EQ(m.list(st, u"status"_qs).split(u'|').at(1), u"不可用"_qs);
}

TEST(MemberQueries, PurchasesAndMovements)
{
    Members m;
    m.addMember(u"100002"_qs, u"138"_qs, u"甲"_qs);
    m.addMember(u"100003"_qs, u"9"_qs, u"乙"_qs, {{"hy_mobile", u"138"_qs}});
    auto sale = [&m](const char* no, const char* member, const char* at) {
        m.dm().execSql(u"insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje) values (?,?,?,10)"_qs,
                       {no, member, at});
    };
    // XS1 and XS2 lie on either side of midnight after the last day: 23:30 still belongs to it,
    // 00:00 does not. XS4 is within the dates but belongs to the built-in card.
    sale("XS1", "100002", "2022-08-31 23:30:00");
    sale("XS2", "100002", "2022-09-01 00:00:00");
    sale("XS3", "100003", "2022-08-01 08:00:00");
    sale("XS4", "100001", "2022-08-02 08:00:00");
    const QDate from(2022, 8, 1), to(2022, 8, 31);
    // XS3 comes first although its date is the earlier one, because the sale stored last leads the
    // list.
    EXPECT_EQ(m.list(members::purchaseStatement(from, to, {}), u"gl_djh"_qs), u"XS3|XS1"_qs)
        << "the whole last day, never the built-in card";
    EXPECT_EQ(m.list(members::purchaseStatement(from, to, u"138"_qs), u"gl_djh"_qs), u"XS1"_qs)
        << "the mobile number is not searched here";

    auto move = [&m](const char* member, const char* at, double amount, double bonus, const char* kind) {
        m.dm().execSql(u"insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_zt) values ('XF1',?,?,?,?,?)"_qs,
                       {member, at, amount, bonus, kind});
    };
    move("100002", "2022-08-31 23:30:00", 100, 10, "储值卡续费");
    move("100003", "2022-08-10 09:00:00", -50, 0, "会员转帐");
    move("100003", "2022-08-11 09:00:00", 30, 0, "计次卡续费");
    // Amount and bonus are added, 100 and 10 to 110, and a transfer keeps its sign. The 30 of a
    // 计次卡续费 counts as 0.
    EXPECT_EQ(m.list(members::movementStatement(from, to, {}), u"sjje"_qs), u"0|-50|110"_qs);
    EXPECT_EQ(m.list(members::movementStatement(from, to, u"138"_qs), u"hy_sn"_qs), u"100002"_qs);
}

TEST(MemberQueries, BirthdaysAheadWrapIntoJanuary)
{
    struct Case {
        QDate today;
        int days;
        // The range includes today and the last day: 10 days from 25 December reach 4 January,
        // listed after the December dates. A number of 0 or below is taken as 10, so 28 August
        // then reaches 7 September.
        const char* birthdays;   // of the members listed, in "MM-dd"
    } const cases[] = {
        {QDate(2022, 8, 28), 0, "08-28|08-29|09-07"},
        {QDate(2022, 8, 28), -3, "08-28|08-29|09-07"},
        {QDate(2022, 8, 28), 1, "08-28|08-29"},
        {QDate(2022, 12, 25), 10, "12-25|12-31|01-01|01-04"},
    };
    Members m;
    // The dates sit in pairs at the edges, such as 09-07 inside and 09-08 outside, so a range off
    // by one day changes a list.
    const char* const days[] = {"08-27", "08-28", "08-29", "09-07", "09-08", "12-24", "12-25", "12-31", "01-01", "01-04", "01-05"};
    int n = 2;
    for (const char* d : days) {
        // Numbering starts at 100002 because the built-in card holds 100001.
        const QString code = QString::number(100000 + n++);
        m.addMember(code, code, code, {{"hy_sr", QStringLiteral("1990-") + QString::fromLatin1(d)}});
    }
    // The built-in card gets a birthday inside the August ranges; were it listed, 08-28 would
    // appear twice.
    m.dm().execSql(u"update jxc_hyxx set hy_sr='1990-08-28' where hy_sn='100001'"_qs);
    for (const Case& c : cases) {
        QStringList found;
        // Cutting the first five characters removes the year and leaves the form MM-dd of the
        // expected lists.
        for (const QString& sr : m.list(members::birthdayStatement(c.today, c.days), u"hy_sr"_qs).split(u'|'))
            found << sr.mid(5);
        EXPECT_EQ(found.join(u'|'), QString::fromLatin1(c.birthdays)) << c.today.toString().toStdString() << " " << c.days;
    }
}

TEST(MemberDelete, RefusedWhileADocumentNamesTheMember)
{
    Members m;
    m.addMember(u"100002"_qs, u"1"_qs, u"甲"_qs);
    for (const char* table : {"jxc_lsxsd", "jxc_xsd", "jxc_xsthd", "jxc_posxsd", "jxc_posthd", "jxc_dhd"}) {
        m.dm().execSql(QStringLiteral("insert into %1 (gl_djh,hy_sn) values ('D1','100002')").arg(QString::fromLatin1(table)));
        EXPECT_EQ(members::memberDeleteRefusal(m.dm(), u"100002"_qs), u"该会员已发生过业务，不能删除！"_qs) << table;
        // The row is removed before the next table is tried, so each refusal is owed to that one
        // table, and the final check finds none left.
        m.dm().execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
    }
    EXPECT_EQ(members::memberDeleteRefusal(m.dm(), u"100002"_qs), QString());
}

TEST(MemberDelete, TakesMovementsPhotoAndReferralPoints)
{
    Members m;
    m.addMember(u"100002"_qs, u"1"_qs, u"荐"_qs, {{"hy_jf", 20.0}, {"hy_zjf", 30.0}, {"hl_sn", u"100002"_qs}});
    // hy_fsn names the member who made the referral, which is how the deletion finds whose points
    // to take back.
    m.addMember(u"100003"_qs, u"2"_qs, u"甲"_qs, {{"hy_fsn", u"100002"_qs}});
    // One movement for each of the two members, so the check can tell that only those of the
    // deleted one go.
    m.dm().execSql(u"insert into jxc_hyxf (gl_djh,hy_sn,xf_je) values ('XF1','100003',10),('XF2','100002',5)"_qs);
    QDir(m.t.folder()).mkpath(u"picture"_qs);
    const QString photo = members::memberPhotoPath(m.t.folder(), u"100003"_qs);
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // The last argument is the number of points the referrer loses, from both counts: 20 becomes
    // 15 and 30 becomes 25.
    members::deleteMember(m.dm(), u"100003"_qs, 5);
    EXPECT_EQ(m.count(u"jxc_hyxx"_qs, u"where hy_sn='100003'"_qs), 0);
    EXPECT_EQ(m.column(u"select hy_sn from jxc_hyxf"_qs), u"100002"_qs);
    EXPECT_FALSE(QFile::exists(photo));
    EXPECT_EQ(m.value(u"select hy_jf from jxc_hyxx where hy_sn='100002'"_qs).toDouble(), 15);
    EXPECT_EQ(m.value(u"select hy_zjf from jxc_hyxx where hy_sn='100002'"_qs).toDouble(), 25);
    EXPECT_EQ(m.value(u"select hl_sn from jxc_hyxx where hy_sn='100002'"_qs), u"100002"_qs)
        << "the referrer loses the points and keeps the class";

    members::deleteMember(m.dm(), u"100002"_qs, 5);   // no referrer: nothing else changes
    // Only the built-in card remains.
    EXPECT_EQ(m.count(u"jxc_hyxx"_qs), 1);
    // A code that would lead out of the photo folder gets an empty path.
    EXPECT_EQ(members::memberPhotoPath(m.t.folder(), u"../x"_qs), QString());
}

TEST(MemberStatus, FlipsAndLeavesTheBuiltInCard)
{
    Members m;
    const qint64 id = m.addMember(u"100002"_qs, u"1"_qs, u"甲"_qs);
    members::flipMemberStatus(m.dm(), id);
    EXPECT_EQ(m.value(u"select hy_status from jxc_hyxx where id=?"_qs, {static_cast<long long>(id)}), u"False"_qs);
    members::flipMemberStatus(m.dm(), id);
    EXPECT_EQ(m.value(u"select hy_status from jxc_hyxx where id=?"_qs, {static_cast<long long>(id)}), u"True"_qs);
    const qint64 builtIn = m.value(u"select id from jxc_hyxx where hy_sn='100001'"_qs).toLongLong();
    // The built-in card may have no status at all; coalesce turns that into a dash, so the
    // comparison after the flip also tells null from a value.
    const QString before = m.value(u"select coalesce(cast(hy_status as text),'-') from jxc_hyxx where id=?"_qs, {static_cast<long long>(builtIn)});
    members::flipMemberStatus(m.dm(), builtIn);
    EXPECT_EQ(m.value(u"select coalesce(cast(hy_status as text),'-') from jxc_hyxx where id=?"_qs, {static_cast<long long>(builtIn)}), before);
    EXPECT_TRUE(members::isBuiltInMember(u"100001"_qs));
}
