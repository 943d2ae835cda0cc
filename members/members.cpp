/*
 * Builds the queries of the member lists as SQL text with bound parameters, and changes or deletes
 * single cards. A Statement grows piece by piece: the helpers append a condition and, in the same
 * step, its parameters, so the question marks and the values stay in the same order. The statement
 * functions only build; running them is up to the caller. memberDeleteRefusal, deleteMember and
 * flipMemberStatus work on the database directly, the last two in a transaction of their own.
 */
#include "members/members.h"

#include "members/texts.h"

#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"

#include <QFile>

namespace members {

namespace {

// Every column of the card but hy_mm, so that no grid, print or export ever holds a password.
constexpr char kMemberColumns[] =
    "a.id,a.hy_sn,a.hy_fsn,a.hy_bh,a.hy_name,a.hy_jm,a.hy_status,a.hl_sn,a.hh_sn,a.hy_jf,a.hy_zjf,a.hy_zhje,"
    "a.hy_ye,a.hy_zje,a.hy_jrrq,a.hy_dqrq,a.hy_sj,a.hy_qx,a.hy_cs,a.hy_syje,a.hy_xjsyje,a.hy_note,a.hy_fd,"
    "a.hy_fdzt,a.hy_hyidkh,a.hy_glnl,a.hy_sex,a.hy_sr,a.hy_tele,a.hy_mobile,a.hy_email,a.hy_zjlx,a.hy_zjhm,"
    "a.hy_dwzy,a.hy_address,a.hy_qtxx,a.hy_cg,a.hy_chk";

// Documents that name a member; any of them keeps the card.
constexpr const char16_t* kMemberUses[] = {
    u"jxc_lsxsd",   // sales
    u"jxc_xsd",     // sales orders
    u"jxc_xsthd",   // customer returns
    u"jxc_posxsd",  // till sales, held ones too
    u"jxc_posthd",  // till returns
    u"jxc_dhd",     // gift exchanges
};

// The key, when there is one, anywhere in one of the fields.
void addKeyCondition(Statement& st, const QStringList& fields, const QString& typed)
{
    const QString k = memberKey(typed);
    // A key that comes out empty adds no condition, so a blank search field does not narrow the
    // list.
    if (!k.isEmpty())
        st.sql += QStringLiteral(" and ") + db::anyFieldContains(fields, k, st.params);
}

// For columns that hold a time after the date. Compared as text, a bare date sorts before the same
// date with a time, so without this ending the sales of the last day would be left out.
QString dayEnd(const QDate& day) { return db::dateText(day) + QStringLiteral(" 23:59:59"); }

// A filter other than Usable or Blocked adds nothing.
void addStatusCondition(Statement& st, StatusFilter status)
{
    if (status == StatusFilter::Usable)
        st.sql += QStringLiteral(" and a.hy_status<>0");
    else if (status == StatusFilter::Blocked)
        st.sql += QStringLiteral(" and a.hy_status=0");
}

// The operator comes from this list, the number is bound.
void addNumberCondition(Statement& st, const char* column, const std::optional<NumberCondition>& c)
{
    if (!c)
        return;
    static constexpr const char* kOperators[] = {"=", ">", "<"};
    // op is the index into kOperators, so its enumerators have to keep the order equal, greater,
    // less. Index 1 with 100 on a.hy_jf adds " and a.hy_jf>?" and binds 100.
    st.sql += QStringLiteral(" and %1%2?").arg(QLatin1String(column), QLatin1String(kOperators[int(c->op)]));
    st.params.push_back(c->value);
}

// Dates are kept as "yyyy-MM-dd" and compare as text, both ends included.
void addDateCondition(Statement& st, const char* column, const std::optional<DateRange>& r)
{
    if (!r)
        return;
    st.sql += QStringLiteral(" and %1>=? and %1<=?").arg(QLatin1String(column));
    st.params.push_back(db::dateText(r->from));
    st.params.push_back(db::dateText(r->to));
}

// A criterion that is not set adds nothing; those set are joined with "and". The method code is
// compared exactly, while the id number and the address match on a part of the text.
void addAdvancedCriteria(Statement& st, const AdvancedCriteria& c)
{
    if (c.methodCode) {
        st.sql += QStringLiteral(" and a.hh_sn=?");
        st.params.push_back(*c.methodCode);
    }
    addNumberCondition(st, "a.hy_jf", c.points);
    addNumberCondition(st, "a.hy_zje", c.spend);
    addNumberCondition(st, "a.hy_zhje", c.balance);
    addDateCondition(st, "a.hy_sr", c.birthday);
    addDateCondition(st, "a.hy_jrrq", c.joined);
    addDateCondition(st, "a.hy_dqrq", c.expiry);
    if (c.idNo)
        addKeyCondition(st, {QStringLiteral("a.hy_zjhm")}, *c.idNo);
    if (c.address)
        addKeyCondition(st, {QStringLiteral("a.hy_address")}, *c.address);
    addStatusCondition(st, c.status);
}

}  // namespace

bool isBuiltInMember(const QString& memberCode) { return memberCode == QString::fromUtf16(kBuiltInMember); }

// addKeyCondition sends each typed text through here, so the search fields follow the same rules.
QString memberKey(const QString& typed) { return db::searchKey(common::safeTextKeepSigns(typed.trimmed())); }

// The inner joins leave out a card whose class or method does not exist. The filter in status and
// the one in extra both apply: Usable in one and Blocked in the other finds nothing. Newest cards
// come first.
Statement memberListStatement(const QString& key, const QString& classCode, StatusFilter status,
                              const AdvancedCriteria& extra)
{
    Statement st;
    st.sql = QStringLiteral("select ") + QString::fromLatin1(kMemberColumns) +
             QStringLiteral(",case when a.hy_status=0 then '不可用' else '可用' end as status,"
                            "case when a.hy_qx=0 then '无期限' else '有期限' end as qx,"
                            "case when a.hy_sj=0 then '否' else '是' end as jfsj,"
                            "b.hl_zk,b.hl_name,c.hh_name from jxc_hyxx a "
                            "inner join jxc_hyfl b on a.hl_sn=b.hl_sn inner join jxc_hyyh c on a.hh_sn=c.hh_sn "
                            "where a.hy_sn<>?");
    // Has to be the first parameter, since its question mark stands first in the text.
    st.params.push_back(QString::fromUtf16(kBuiltInMember));
    // Finds class codes that contain classCode, not only the equal one.
    if (!classCode.isEmpty())
        st.sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("a.hl_sn")}, classCode, st.params);
    addKeyCondition(st,
                    {QStringLiteral("a.hy_bh"), QStringLiteral("a.hy_jm"), QStringLiteral("a.hy_name"),
                     QStringLiteral("a.hy_tele"), QStringLiteral("a.hy_mobile")},
                    key);
    addStatusCondition(st, status);
    addAdvancedCriteria(st, extra);
    st.sql += QStringLiteral(" order by a.id desc");
    return st;
}

// Sales of the built-in member are left out. The start is a bare date, which sorts before every
// time of that day, and the end is dayEnd, so both days count in full.
Statement purchaseStatement(const QDate& from, const QDate& to, const QString& key)
{
    Statement st;
    st.sql = QStringLiteral(
        "select a.hy_sn,a.pos_xsrq as xsrq,a.gl_djh,a.pos_yfje as yfje,a.pos_sfje as sfje,a.pos_xj,a.pos_czk,"
        "a.pos_yhk,a.pos_djq,a.pos_wxje,a.pos_zfbje,a.pos_zlje,a.pos_mlje,b.hy_bh,b.hy_name,b.hy_jm,a.a_name "
        "from jxc_posxsd a inner join jxc_hyxx b on a.hy_sn=b.hy_sn where a.hy_sn<>? and a.pos_xsrq>=? and a.pos_xsrq<=?");
    st.params = {QString::fromUtf16(kBuiltInMember), db::dateText(from), dayEnd(to)};
    addKeyCondition(st, {QStringLiteral("b.hy_bh"), QStringLiteral("b.hy_name"), QStringLiteral("b.hy_jm")}, key);
    st.sql += QStringLiteral(" order by a.gl_djh desc");
    return st;
}

// sjje adds xf_je and xf_yhje, with null as 0, since a null in a sum would make the whole sum
// null: 100 and 20 give 120, 100 and null give 100. Rows marked 计次卡续费 show 0.
Statement movementStatement(const QDate& from, const QDate& to, const QString& key)
{
    Statement st;
    st.sql = QStringLiteral(
        "select a.*,b.hy_bh,b.hy_name,b.hy_jm,"
        "case when a.xf_zt='计次卡续费' then 0 else coalesce(a.xf_je,0)+coalesce(a.xf_yhje,0) end as sjje "
        "from jxc_hyxf a inner join jxc_hyxx b on a.hy_sn=b.hy_sn where a.xf_rq>=? and a.xf_rq<=?");
    st.params = {db::dateText(from), dayEnd(to)};
    addKeyCondition(st, {QStringLiteral("b.hy_bh"), QStringLiteral("b.hy_jm"), QStringLiteral("b.hy_name")}, key);
    st.sql += QStringLiteral(" order by a.id desc");
    return st;
}

// 0 and negative numbers mean the default of 10 days.
int birthdayDays(int typed) { return typed <= 0 ? 10 : typed; }

Statement birthdayStatement(const QDate& today, int days)
{
    days = birthdayDays(days);
    Statement st;
    st.sql = QStringLiteral("select ") + QString::fromLatin1(kMemberColumns) +
             QStringLiteral(" from jxc_hyxx a where a.hy_sn<>?");
    st.params.push_back(QString::fromUtf16(kBuiltInMember));
    const QString from = today.toString(QStringLiteral("MM-dd"));
    const QString to = today.addDays(days).toString(QStringLiteral("MM-dd"));
    // Characters 6 to 10 of "yyyy-MM-dd" are the month and day, which compare correctly as text
    // within one year.
    const QString md = QStringLiteral("substr(a.hy_sr,6,5)");
    // A whole year ahead ends on the same month and day in an ordinary year, and the range below
    // would shrink to that one day. So each card with a birthday is taken, and no date is bound.
    if (days >= 365) {
        // A null birthday is left out as well, because its comparison is not true.
        st.sql += QStringLiteral(" and ") + md + QStringLiteral("<>''");
    } else if (from <= to) {
        // Both ends count: 10 days from "03-01" run to "03-11", eleven dates.
        st.sql += QStringLiteral(" and ") + md + QStringLiteral(">=? and ") + md + QStringLiteral("<=?");
        st.params.push_back(from);
        st.params.push_back(to);
    } else {
        // Past 31 December: the rest of this year and the start of the next.
        st.sql += QStringLiteral(" and (") + md + QStringLiteral(">=? or ") + md + QStringLiteral("<=?)");
        st.params.push_back(from);
        st.params.push_back(to);
    }
    st.sql += QStringLiteral(" order by a.id");
    return st;
}

// Stops at the first table of kMemberUses with a row for the member; an empty text means that none
// was found. deleteMember does not ask this itself, so the caller has to do so first.
QString memberDeleteRefusal(db::TF_DataModule& dm, const QString& memberCode)
{
    for (const char16_t* table : kMemberUses) {
        const QString found = dm.getSqlValue(
            QStringLiteral("select 1 from %1 where hy_sn=? limit 1").arg(QString::fromUtf16(table)), {memberCode});
        if (!found.isEmpty())
            return QString::fromUtf16(texts::kMemberHasBusiness);
    }
    return {};
}

QString memberPhotoPath(const QString& programFolder, const QString& memberCode)
{
    const QString stem = QStringLiteral("HY") + memberCode;
    // Only letters and digits are accepted, so a code with a slash or dots cannot lead out of the
    // picture folder. "0012" gives "picture/HY0012.jpg" below programFolder, which must end with a
    // separator.
    for (QChar c : memberCode)
        if (!c.isLetterOrNumber())
            return {};
    if (memberCode.isEmpty())
        return {};
    return programFolder + QStringLiteral("picture/") + stem + QStringLiteral(".jpg");
}

// Takes the referral points back from the referrer, then removes the movements and the card in one
// transaction.
void deleteMember(db::TF_DataModule& dm, const QString& memberCode, int referralPoints)
{
    {
        db::Transaction tx(dm.ADOConn);
        // Read before the card is deleted, as the referrer's code stands only in that row.
        const QString referrer = dm.getSqlValue(QStringLiteral("select hy_fsn from jxc_hyxx where hy_sn=?"), {memberCode});
        // With 50 points both hy_zjf and hy_jf of the referrer fall by 50, below zero if fewer are
        // left.
        if (!referrer.isEmpty() && referralPoints != 0)
            dm.execSql(QStringLiteral("update jxc_hyxx set hy_zjf=coalesce(hy_zjf,0)-?,hy_jf=coalesce(hy_jf,0)-? "
                                      "where hy_sn=?"),
                       {referralPoints, referralPoints, referrer});
        dm.execSql(QStringLiteral("delete from jxc_hyxf where hy_sn=?"), {memberCode});
        dm.execSql(QStringLiteral("delete from jxc_hyxx where hy_sn=?"), {memberCode});
        tx.commit();
    }
    // After the commit, because a removed file cannot be rolled back; an exception above leaves
    // the photo in place.
    if (const QString path = memberPhotoPath(dm.programFolder(), memberCode); !path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

// 1 becomes 0, and 0, null or another value becomes 1. The condition in the update keeps the
// built-in member unchanged, and an unknown id changes nothing.
void flipMemberStatus(db::TF_DataModule& dm, qint64 id)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_status=case when hy_status=1 then 0 else 1 end "
                              "where id=? and hy_sn<>?"),
               {static_cast<long long>(id), QString::fromUtf16(kBuiltInMember)});
    tx.commit();
}

// Fifteen significant digits hide binary rounding and trailing zeros: 0.1 + 0.2 shows as "0.3",
// 12.50 as "12.5". From 1e15 on the exponent form appears.
QString shortNumber(double value) { return QString::number(value, 'g', 15); }

}  // namespace members
