/*
 * Turns the card settings into SQL on the jxc_ tables and reads the points rules back. A save
 * first brings its input into stored form, then writes it; a refusal comes back as text, and
 * leaving before commit() leaves the transaction uncommitted. Deleting a class or method takes two
 * steps: the caller asks the refusal function for a reason to show, and the delete asks it again
 * inside its own transaction. Only the points rules are also held in the run state, so only their
 * save reloads it.
 */
#include "members/card_settings.h"

#include "members/members.h"
#include "members/texts.h"

#include "common/codes.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"

#include <stdexcept>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }

// Only the exact form yyyy-MM-dd is parsed. Anything else becomes an invalid date, which
// dateOrEmpty writes back as empty text.
QDate storedDate(const db::Value& v)
{
    return QDate::fromString(v.toText(), QStringLiteral("yyyy-MM-dd"));
}

QString dateOrEmpty(const QDate& d) { return d.isValid() ? db::dateText(d) : QString(); }

long long idValue(qint64 id) { return static_cast<long long>(id); }

// Indexed by MethodKind, so the order must follow the enum. A new kind also needs the upper bound
// in methodKindText raised.
const char16_t* const kMethodKinds[] = {u"存款优惠", u"消费金额转现金", u"充值赠送"};
// Indexed by GiftRule::mode. saveGiftRule copies the text into hs_txt, so rewording an entry
// leaves stored rules with the old text until they are saved again.
const char16_t* const kGiftModes[] = {
    u"充值后立即全额赠送",
    u"充值后按月赠送",
    u"充值后按月消费赠送(当月不消费即作废)",
    u"充值后按天赠送",
    u"充值后按天消费赠送(当天不消费即作废)",
};

}  // namespace

// ---- Points rules -------------------------------------------------------------------------

PointsRules loadPointsRules(db::TF_DataModule& dm)
{
    // The values are read by position below, so a column added in the middle of this list shifts
    // the indexes after it.
    db::Statement st(dm.ADOConn,
                     QStringLiteral("select jf_jfgz,jf_mfje,jf_dbjf,jf_dbrq1,jf_dbrq2,jf_srjflx,jf_srjfbs,jf_srjfts,"
                                    "jf_yelj,jf_hyr,jf_hyrmy1,jf_hyrmy2,jf_hyr1,jf_hyr2,jf_hyrzk,jf_icktype "
                                    "from jxc_jfsz order by id limit 1"));
    PointsRules r;
    // An empty table is no error: the caller gets the struct defaults, such as points at sale and
    // no member day.
    if (!st.step())
        return r;
    r.rule = static_cast<int>(st.value(0).toInteger());
    r.amountPerPoint = st.value(1).toDouble();
    r.multiFactor = static_cast<int>(st.value(2).toInteger());
    r.multiFrom = storedDate(st.value(3));
    r.multiTo = storedDate(st.value(4));
    r.birthdayMode = static_cast<int>(st.value(5).toInteger());
    r.birthdayFactor = static_cast<int>(st.value(6).toInteger());
    r.birthdayDays = static_cast<int>(st.value(7).toInteger());
    r.carryRemainder = st.value(8).toBool();
    r.memberDay = static_cast<int>(st.value(9).toInteger());
    r.monthlyFrom = st.value(10).toText();
    r.monthlyTo = st.value(11).toText();
    r.singleFrom = storedDate(st.value(12));
    r.singleTo = storedDate(st.value(13));
    r.memberDayRate = st.value(14).toDouble();
    r.exchangeFrequency = static_cast<int>(st.value(15).toInteger());
    return r;
}

QString pointsRulesRefusal(const PointsRules& r)
{
    // Both ends pass here: 0 and 1 are valid input, but savePointsRules then stores them as no
    // member day.
    if (r.memberDayRate < 0 || r.memberDayRate > 1)
        return msg(texts::kRateOutOfRange);
    // This is a text comparison, which gives day order only because the days have two digits: "05"
    // sorts before "12", while "5" would sort after it. Equal days pass.
    if (r.memberDay == 1 && r.monthlyFrom > r.monthlyTo)
        return msg(texts::kMonthlyDayOrder);
    // An unset date becomes empty text, which sorts first. A missing start therefore passes, while
    // a start without an end is refused.
    if (r.memberDay == 2 && dateOrEmpty(r.singleFrom) > dateOrEmpty(r.singleTo))
        return msg(texts::kSingleDayOrder);
    return {};
}

QString savePointsRules(db::TF_DataModule& dm, common::RunState& state, const PointsRules& r)
{
    if (QString refusal = pointsRulesRefusal(r); !refusal.isEmpty())
        return refusal;
    const bool multi = r.multiFactor != 0;
    // A member day without a discount gives nothing, so it is kept as none.
    const bool memberDay = r.memberDay != 0 && r.memberDayRate > 0 && r.memberDayRate < 1;
    {
        // The inner scope destroys the transaction before the settings are loaded again, so the
        // reload runs after the commit and outside it.
        db::Transaction tx(dm.ADOConn);
        // There is no where clause, as the table is meant to hold one row. Fields that do not
        // apply are blanked: member day 2 at rate 0.9 stores 2, 0.9 and the single dates with
        // empty monthly days, while the same day at rate 1 stores 0, 0.0 and four empty texts.
        dm.execSql(QStringLiteral("update jxc_jfsz set jf_yelj=?,jf_jfgz=?,jf_icktype=?,jf_mfje=?,jf_dbjf=?,"
                                  "jf_dbrq1=?,jf_dbrq2=?,jf_srjflx=?,jf_srjfbs=?,jf_srjfts=?,jf_hyr=?,jf_hyrzk=?,"
                                  "jf_hyrmy1=?,jf_hyrmy2=?,jf_hyr1=?,jf_hyr2=?"),
                   {r.carryRemainder, r.rule, r.exchangeFrequency, db::roundTo(r.amountPerPoint, 8), r.multiFactor,
                    multi ? dateOrEmpty(r.multiFrom) : QString(), multi ? dateOrEmpty(r.multiTo) : QString(),
                    r.birthdayMode, r.birthdayFactor, r.birthdayDays, memberDay ? r.memberDay : 0,
                    memberDay ? db::roundTo(r.memberDayRate, 8) : 0.0,
                    memberDay && r.memberDay == 1 ? r.monthlyFrom : QString(),
                    memberDay && r.memberDay == 1 ? r.monthlyTo : QString(),
                    memberDay && r.memberDay == 2 ? dateOrEmpty(r.singleFrom) : QString(),
                    memberDay && r.memberDay == 2 ? dateOrEmpty(r.singleTo) : QString()});
        tx.commit();
    }
    common::loadSystemSettings(dm, state);
    return {};
}

// ---- Special-points goods -----------------------------------------------------------------

QString specialGoodsSql(bool special)
{
    // Both forms leave out disabled goods and the reserved code 00000000. A null g_tssp would
    // match neither form, since SQL compares null as unknown.
    return QStringLiteral("select * from jxc_goods where g_jy=0 and g_sn<>'00000000' and ") +
           (special ? QStringLiteral("g_tssp<>0") : QStringLiteral("g_tssp=0")) + QStringLiteral(" order by g_sn");
}

QString setSpecialPoints(db::TF_DataModule& dm, const QString& goodsCode, int points, bool wholeClass)
{
    // Zero is accepted and still marks the product as special, which differs from
    // clearSpecialPoints, where the mark goes too.
    if (points < 0)
        return msg(texts::kNegativePoints);
    db::Transaction tx(dm.ADOConn);
    // The class is looked up from the product within the update itself. An unknown product code
    // makes the subquery null, which equals nothing, so no row changes.
    if (wholeClass)
        dm.execSql(QStringLiteral("update jxc_goods set g_tsjf=?,g_tssp=1 "
                                  "where gc_sn=(select gc_sn from jxc_goods where g_sn=?)"),
                   {points, goodsCode});
    else
        dm.execSql(QStringLiteral("update jxc_goods set g_tsjf=?,g_tssp=1 where g_sn=?"), {points, goodsCode});
    tx.commit();
    return {};
}

void clearSpecialPoints(db::TF_DataModule& dm, const QString& goodsCode)
{
    db::Transaction tx(dm.ADOConn);
    // Clears this one product even if it was marked through its class; the others of the class
    // keep their points.
    dm.execSql(QStringLiteral("update jxc_goods set g_tsjf=0,g_tssp=0 where g_sn=?"), {goodsCode});
    tx.commit();
}

// ---- Member classes -----------------------------------------------------------------------

QString saveMemberClass(db::TF_DataModule& dm, std::optional<qint64> id, const MemberClass& c)
{
    // The empty check follows the cleaning, so it judges the text that would be stored, not the
    // text as typed.
    const QString name = common::safeTextKeepSigns(c.name.trimmed());
    if (name.isEmpty())
        return msg(texts::kClassNameRequired);
    if (c.rateText.trimmed().isEmpty())
        return msg(texts::kClassRateRequired);
    bool number = false;
    const double typed = c.rateText.trimmed().toDouble(&number);
    // This failure is an exception, not a refusal text, so callers must handle both. It is thrown
    // before the transaction opens.
    if (!number)
        throw std::invalid_argument("'" + c.rateText.trimmed().toStdString() + "' is not a valid floating point value");
    const double rate = db::roundTo(typed, 8);
    db::Transaction tx(dm.ADOConn);
    if (id) {
        // The test on hl_sn protects the built-in class even when the caller skipped
        // memberClassChangeRefusal: the update then matches no row.
        dm.execSql(QStringLiteral("update jxc_hyfl set hl_name=?,hl_zk=?,hl_jfxx=?,hl_jfsx=? where id=? and hl_sn<>?"),
                   {name, rate, c.pointsFrom, c.pointsTo, idValue(*id), QString::fromUtf16(kBuiltInCode)});
    } else {
        // The code is drawn inside the same transaction as the insert that uses it.
        const QString code = common::getNextCode(dm, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_sn"));
        dm.execSql(QStringLiteral("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values (?,?,?,?,?,0)"),
                   {code, name, rate, c.pointsFrom, c.pointsTo});
    }
    tx.commit();
    return {};
}

QString memberClassChangeRefusal(const QString& classCode)
{
    return classCode == QString::fromUtf16(kBuiltInCode) ? msg(texts::kBuiltInClassNoChange) : QString();
}

QString memberClassDeleteRefusal(db::TF_DataModule& dm, const QString& classCode)
{
    if (classCode == QString::fromUtf16(kBuiltInCode))
        return msg(texts::kBuiltInClassNoDelete);
    // A class still assigned to a member in jxc_hyxx must stay, or that member's hl_sn would point
    // to nothing.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_hyxx where hl_sn=? limit 1"), {classCode}).isEmpty())
        return msg(texts::kClassInUse);
    return {};
}

void deleteMemberClass(db::TF_DataModule& dm, const QString& classCode)
{
    db::Transaction tx(dm.ADOConn);
    // Checked again here because a member may have been given the class since the caller asked.
    // The delete is then skipped silently, so the reason has to come from
    // memberClassDeleteRefusal.
    if (memberClassDeleteRefusal(dm, classCode).isEmpty())
        dm.execSql(QStringLiteral("delete from jxc_hyfl where hl_sn=?"), {classCode});
    tx.commit();
}

// ---- Discount methods ---------------------------------------------------------------------

QString methodKindText(int kind)
{
    // The range check keeps an unknown kind from reading past the array; it gives empty text
    // instead.
    return kind >= 0 && kind <= 2 ? QString::fromUtf16(kMethodKinds[kind]) : QString();
}

QString methodNote(const DiscountMethod& m)
{
    // The note is built from the numbers at each save, so it must be given the normalised method.
    // The default branch serves TopUpGift and also any unknown kind.
    switch (m.kind) {
    case DepositBonus:
        return QStringLiteral("实际款=所付存款*") + shortNumber(m.factor);
    case SpendToCash:
        return QStringLiteral("累计消费 ") + shortNumber(m.spend) + QStringLiteral(" 元，转换现金 ") + shortNumber(m.cash) +
               QStringLiteral(" 元");
    default:
        return QStringLiteral("充值赠送金额");
    }
}

bool topUpGiftMethodExists(db::TF_DataModule& dm)
{
    // The literal 2 is TopUpGift and must stay in step with the enum.
    return !dm.getSqlValue(QStringLiteral("select id from jxc_hyyh where hh_zl=2 limit 1")).isEmpty();
}

QString saveDiscountMethod(db::TF_DataModule& dm, std::optional<qint64> id, const DiscountMethod& input)
{
    DiscountMethod m = input;
    m.name = common::safeTextKeepSigns(m.name.trimmed());
    if (m.name.isEmpty())
        return msg(texts::kMethodNameRequired);
    db::Transaction tx(dm.ADOConn);
    if (id) {
        // For a change the stored kind replaces the one passed in, so the checks below judge by
        // it. If the row holds kind 1 and the input says kind 0 with factor 1.1 and spend 0, the
        // save is refused for the missing spend.
        const QString stored = dm.getSqlValue(QStringLiteral("select hh_zl from jxc_hyyh where id=?"), {idValue(*id)});
        if (stored.isEmpty())
            return {};
        m.kind = stored.toInt();
    }
    if (m.kind == DepositBonus && m.factor <= 0)
        return msg(texts::kDepositFactorPositive);
    if (m.kind == SpendToCash && (m.spend <= 0 || m.cash <= 0))
        return msg(texts::kCashBackPositive);
    // Numbers the kind does not use are reset to neutral values. Kind 0 with factor 1.2 and spend
    // 50 stores 1.2, 0, 0; kind 1 with spend 100 and cash 5 stores 1, 100, 5; kind 2 stores 1, 0,
    // 0.
    if (m.kind != DepositBonus)
        m.factor = 1;
    if (m.kind != SpendToCash)
        m.spend = m.cash = 0;
    if (id) {
        // Excluding its own id lets a method be saved under its present name.
        if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_hyyh where hh_name=? and id<>?"), {m.name, idValue(*id)})
                 .isEmpty())
            return msg(texts::kMethodNameTaken);
        // The kind and its text are not in the set list, as a change cannot alter them. The
        // built-in method matches no row.
        dm.execSql(QStringLiteral("update jxc_hyyh set hh_name=?,hh_yh1=?,hh_yh2=?,hh_yh3=?,hh_note=? "
                                  "where id=? and hh_sn<>?"),
                   {m.name, db::roundTo(m.factor, 8), db::roundTo(m.spend, 8), db::roundTo(m.cash, 8), methodNote(m),
                    idValue(*id), QString::fromUtf16(kBuiltInCode)});
    } else {
        // Needed only when adding: a change keeps its kind, so it cannot create a second top-up
        // gift method.
        if (m.kind == TopUpGift && topUpGiftMethodExists(dm))
            return msg(texts::kTopUpGiftOnce);
        const QString code = common::getNextCode(dm, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_sn"));
        // Tests the new code as well as the name, so a clash on either is refused before the
        // insert.
        if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_hyyh where hh_name=? or hh_sn=?"), {m.name, code}).isEmpty())
            return msg(texts::kMethodExists);
        dm.execSql(QStringLiteral("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3,hh_zlname,hh_note) "
                                  "values (?,?,?,?,?,?,?,?)"),
                   {code, m.name, m.kind, db::roundTo(m.factor, 8), db::roundTo(m.spend, 8), db::roundTo(m.cash, 8),
                    methodKindText(m.kind), methodNote(m)});
    }
    tx.commit();
    return {};
}

QString discountMethodChangeRefusal(const QString& methodCode)
{
    return methodCode == QString::fromUtf16(kBuiltInCode) ? msg(texts::kBuiltInMethodNoChange) : QString();
}

QString discountMethodDeleteRefusal(db::TF_DataModule& dm, const QString& methodCode)
{
    if (methodCode == QString::fromUtf16(kBuiltInCode))
        return msg(texts::kBuiltInMethodNoDelete);
    // Members refer to their method through hh_sn, so one in use cannot go.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_hyxx where hh_sn=? limit 1"), {methodCode}).isEmpty())
        return msg(texts::kMethodInUse);
    return {};
}

void deleteDiscountMethod(db::TF_DataModule& dm, const QString& methodCode)
{
    db::Transaction tx(dm.ADOConn);
    // Same repeated check as in deleteMemberClass, with the same silent skip.
    if (discountMethodDeleteRefusal(dm, methodCode).isEmpty())
        dm.execSql(QStringLiteral("delete from jxc_hyyh where hh_sn=?"), {methodCode});
    tx.commit();
}

// ---- Top-up gift rules --------------------------------------------------------------------

QString giftModeText(int mode)
{
    return mode >= 0 && mode <= 4 ? QString::fromUtf16(kGiftModes[mode]) : QString();
}

QString giftNote(const GiftRule& r)
{
    // Every mode starts with this sentence. A top-up of 500 with gift 60 in mode 0 stops here; in
    // mode 1 with instalment 5 the monthly clause with 5 follows.
    QString note = QStringLiteral("充值") + shortNumber(r.topUp) + QStringLiteral("元赠送") + shortNumber(r.gift) +
                   QStringLiteral("元");
    const QString each = shortNumber(r.mode == 0 ? 0 : r.instalment);
    switch (r.mode) {
    // The 10th is fixed wording, not a value taken from the rule.
    case 1: note += QStringLiteral("，按月赠送，每月10日自动到账：") + each + QStringLiteral("元"); break;
    case 2: note += QStringLiteral("，按月赠送，每月消费时到账：") + each + QStringLiteral("元，当月不消费即作废"); break;
    case 3: note += QStringLiteral("，按天赠送，每天自动到账：") + each + QStringLiteral("元"); break;
    case 4: note += QStringLiteral("，按天赠送，每天消费时到账：") + each + QStringLiteral("元，当天不消费即作废"); break;
    default: break;
    }
    return note;
}

QString saveGiftRule(db::TF_DataModule& dm, std::optional<qint64> id, const GiftRule& input)
{
    GiftRule r = input;
    if (r.topUp < 0 || r.gift < 0)
        return msg(texts::kGiftNegative);
    // A gift paid at once has no instalments, so a leftover figure from another mode is dropped
    // before it is stored.
    if (r.mode == 0)
        r.instalment = 0;
    // Rounding must come before the duplicate query, which compares with amounts rounded the same
    // way: 100.000000001 becomes 100 and so collides with a stored 100.
    r.topUp = db::roundTo(r.topUp, 8);
    r.gift = db::roundTo(r.gift, 8);
    r.instalment = db::roundTo(r.instalment, 8);
    db::Transaction tx(dm.ADOConn);
    // A changed rule leaves itself out by its id. A new rule passes -1, which excludes no row as
    // long as ids are not negative.
    const QString same = dm.getSqlValue(QStringLiteral("select 1 from jxc_hyczzs where round(hs_czje,8)=? and id<>? limit 1"),
                                        {r.topUp, id ? idValue(*id) : -1LL});
    if (!same.isEmpty())
        return msg(id ? texts::kGiftAmountRepeated : texts::kGiftAmountExists);
    if (id) {
        // The note and mode text are written along with the numbers they come from, so the row
        // stays consistent.
        dm.execSql(QStringLiteral("update jxc_hyczzs set hs_czje=?,hs_zsje=?,hs_note=?,hs_myje=?,hs_zsfs=?,hs_txt=? "
                                  "where id=?"),
                   {r.topUp, r.gift, giftNote(r), r.instalment, r.mode, giftModeText(r.mode), idValue(*id)});
    } else {
        const QString code = common::getNextCode(dm, QStringLiteral("jxc_hyczzs"), QStringLiteral("hs_sn"));
        dm.execSql(QStringLiteral("insert into jxc_hyczzs (hs_sn,hs_czje,hs_zsje,hs_note,hs_myje,hs_zsfs,hs_txt) "
                                  "values (?,?,?,?,?,?,?)"),
                   {code, r.topUp, r.gift, giftNote(r), r.instalment, r.mode, giftModeText(r.mode)});
    }
    tx.commit();
    return {};
}

void deleteGiftRule(db::TF_DataModule& dm, qint64 id)
{
    db::Transaction tx(dm.ADOConn);
    // Unlike classes and methods, a gift rule is deleted without a check for use; an id that is
    // not there removes nothing.
    dm.execSql(QStringLiteral("delete from jxc_hyczzs where id=?"), {idValue(id)});
    tx.commit();
}

}  // namespace members
