/*
 * Checks, creates and changes member cards. Both save functions apply commonRefusal and take the
 * shared columns from masterColumns, while each handles class, password and duplicate test in its
 * own way. A new card goes in as one row, followed in the same transaction by any opening top-up,
 * the points it earns and a log row; photo and message come after the commit. The password helpers
 * also serve the tools that change a single card.
 */
#include "members/cards.h"

#include "members/sms.h"
#include "members/texts.h"

#include "common/codes.h"
#include "common/lookups.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/value.h"
#include "masterdata/pictures.h"
#include "shell/passwords.h"

#include <cmath>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }
QString stored(const QString& text) { return common::safeTextKeepSigns(text.trimmed()); }

// Only the first failing check is reported, so the order here decides which message appears. None
// of them needs the database, which lets saveCardChange run this before opening its transaction.
QString commonRefusal(const MemberCard& card)
{
    if (card.cardNo.trimmed().isEmpty())
        return msg(texts::kCardNoRequired);
    if (card.password.trimmed() != card.passwordAgain.trimmed())
        return msg(texts::kPasswordsDiffer);
    if (card.name.trimmed().isEmpty())
        return msg(texts::kNameRequired);
    if (card.storedValue < 0)
        return msg(texts::kStoredValueNegative);
    return {};
}

// The card number is compared as stored: trimmed and normalised like every stored name.
bool cardNoTaken(db::TF_DataModule& dm, const QString& cardNo, const QString& exceptMember)
{
    return !dm.getSqlValue(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=? and hy_sn<>? limit 1"),
                           {stored(cardNo), exceptMember})
                .isEmpty();
}

// The master columns both dialogs write, as column and value.
std::vector<std::pair<QString, db::Value>> masterColumns(const MemberCard& c)
{
    // Column names are fixed text joined into the SQL, while the values are bound. hy_jm is
    // derived from the name and has to be written with it. A card without expiry gets a null
    // hy_dqrq, so an old date does not stay behind. Card number, class and password are left out
    // because the two callers treat them differently.
    return {
        {QStringLiteral("hy_name"), stored(c.name)},
        {QStringLiteral("hy_jm"), common::getPinyinInitials(c.name.trimmed())},
        {QStringLiteral("hh_sn"), c.methodCode},
        {QStringLiteral("hy_status"), c.usable ? 1 : 0},
        {QStringLiteral("hy_sj"), c.autoUpgrade ? 1 : 0},
        {QStringLiteral("hy_qx"), c.hasExpiry ? 1 : 0},
        {QStringLiteral("hy_dqrq"), c.hasExpiry ? db::Value(db::dateText(c.expiry)) : db::Value()},
        {QStringLiteral("hy_sr"), db::dateText(c.birthday)},
        {QStringLiteral("hy_jrrq"), db::dateText(c.joined)},
        {QStringLiteral("hy_sex"), c.sex},
        {QStringLiteral("hy_tele"), stored(c.tele)},
        {QStringLiteral("hy_mobile"), stored(c.mobile)},
        {QStringLiteral("hy_email"), stored(c.email)},
        {QStringLiteral("hy_zjlx"), stored(c.idType)},
        {QStringLiteral("hy_zjhm"), stored(c.idNo)},
        {QStringLiteral("hy_dwzy"), stored(c.employer)},
        {QStringLiteral("hy_address"), stored(c.address)},
        {QStringLiteral("hy_qtxx"), stored(c.other)},
        {QStringLiteral("hy_note"), stored(c.note)},
    };
}

void storePhoto(db::TF_DataModule& dm, const QString& photoFile, const QString& memberCode)
{
    // Named after the member code, not the card number: code 12 gives HY12.jpg, and a new card
    // number leaves the photo attached.
    if (!photoFile.isEmpty())
        masterdata::savePic(dm.programFolder(), photoFile, QStringLiteral("HY") + memberCode + QStringLiteral(".jpg"));
}

}  // namespace

QString memberPasswordHash(const QString& typed) { return shell::hashPassword(shell::typedPassword(typed)); }

// verifyPassword takes its two texts in the opposite order; both are QString, so a swap would
// still compile.
bool checkMemberPassword(const QString& kept, const QString& typed) { return shell::verifyPassword(typed, kept); }

QString classForPoints(db::TF_DataModule& dm, double points)
{
    // Both bounds are inclusive. With ranges 0 to 100 and 100 to 200, 100 points match both and
    // the lower id comes first.
    return dm.getSqlValue(QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id"),
                          {points, points});
}

QString savedClass(db::TF_DataModule& dm, const MemberCard& card, double points)
{
    if (!card.autoUpgrade)
        return card.classCode;
    // Points can fall into a gap: with ranges 0 to 100 and 200 to 500, 150 points match none and
    // the card takes the class starting at 0.
    if (const QString found = classForPoints(dm, points); !found.isEmpty())
        return found;
    const QString lowest = dm.getSqlValue(QStringLiteral("select hl_sn from jxc_hyfl order by hl_jfxx, id"));
    return lowest.isEmpty() ? QStringLiteral("0") : lowest;
}

QString newCardRefusal(db::TF_DataModule& dm, const MemberCard& card)
{
    if (QString refusal = commonRefusal(card); !refusal.isEmpty())
        return refusal;
    if (cardNoTaken(dm, card.cardNo, QString()))
        return msg(texts::kCardNoTaken);
    return {};
}

NewCardResult saveNewCard(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway,
                          const MemberCard& card, const Tenders& opening)
{
    NewCardResult result;
    const double value = db::roundTo(card.storedValue, 8);
    int earned = 0;
    {
        db::Transaction tx(dm.ADOConn);
        // Checked in the same transaction as the insert, so a card number taken since an earlier
        // call of newCardRefusal is still caught.
        if (result.refusal = newCardRefusal(dm, card); !result.refusal.isEmpty())
            return result;
        result.memberCode = common::getNextCode(dm, QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"));
        // A method without a stored factor counts as 1. With a factor of 1.2, a stored value of
        // 100 puts 120 into hy_zhje of the new row.
        const QString factorText = dm.getSqlValue(QStringLiteral("select hh_yh1 from jxc_hyyh where hh_sn=?"), {card.methodCode});
        const double factor = factorText.isEmpty() ? 1 : factorText.toDouble();
        // names and values run in parallel: the two fixed lists must keep the same length and
        // order, and the loop below appends to both together.
        QStringList names{QStringLiteral("hy_sn"), QStringLiteral("hy_bh"), QStringLiteral("hl_sn"), QStringLiteral("hy_mm"),
                          QStringLiteral("hy_jf"), QStringLiteral("hy_zjf"), QStringLiteral("hy_zhje"), QStringLiteral("hy_fsn"),
                          QStringLiteral("hy_ye"), QStringLiteral("hy_zje"), QStringLiteral("hy_cs"), QStringLiteral("hy_cg"),
                          QStringLiteral("hy_syje"), QStringLiteral("hy_xjsyje"), QStringLiteral("hy_chk")};
        db::Params values{result.memberCode, stored(card.cardNo), savedClass(dm, card, card.points),
                          memberPasswordHash(card.password), card.points, card.points, db::roundTo(value * factor, 8),
                          QString(), 0, 0, 0, 0, 0, 0, 0};
        for (const auto& [name, v] : masterColumns(card)) {
            names << name;
            values.push_back(v);
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        dm.execSql(QStringLiteral("insert into jxc_hyxx (%1) values (%2)").arg(names.join(u','), marks.join(u',')), values);
        if (value > 0) {
            TopUp t;
            t.mode = TopUpMode::Opening;
            t.memberCode = result.memberCode;
            t.memberName = stored(card.name);
            t.amount = value;
            t.tenders = opening;
            const TopUpResult r = postMemberTopUp(dm, state, t);
            // Leaves without a commit, so the new card is not kept without its top-up. memberCode
            // is already set by then; ok() tells the outcome.
            if (!r.ok()) {
                result.refusal = r.refusal;
                return result;
            }
            result.docNo = r.docNo;
            // Whole points only: 95 at 10 per point earns 9. The 1e-9 offsets binary division,
            // where 0.3/0.1 comes out just under 3 and would floor to 2. Testing amountPerPoint
            // first also prevents a division by zero.
            if (state.pointsRule == 0 && state.amountPerPoint > 0)
                earned = int(std::floor(value / state.amountPerPoint + 1e-9));
            if (earned > 0) {
                // An empty class keeps hl_sn as it is. memberClass is bound twice, once for the
                // test and once for the value.
                const QString memberClass = common::getMemberClassForPoints(dm, result.memberCode, earned);
                dm.execSql(QStringLiteral("update jxc_hyxx set hy_jf=hy_jf+?,hy_zjf=hy_zjf+?,"
                                          "hl_sn=case when ?='' then hl_sn else ? end where hy_sn=?"),
                           {earned, earned, memberClass, memberClass, result.memberCode});
            }
        }
        common::writeLog(dm, state, QStringLiteral("新添加会员：") + stored(card.cardNo));
        tx.commit();
    }
    // Waits for the commit, because a saved file does not roll back with the database.
    storePhoto(dm, card.photoFile, result.memberCode);
    if (value > 0) {
        TopUpSmsValues v;
        v.memberCode = result.memberCode;
        v.mobile = stored(card.mobile);
        v.name = card.name.trimmed();
        v.cardNo = card.cardNo.trimmed();
        v.birthday = db::dateText(card.birthday);
        v.amount = value;
        v.balance = value;
        v.points = card.points;
        v.totalPoints = card.points;
        sendTopUpSms(dm, state, gateway, v);
    }
    return result;
}

QString saveCardChange(db::TF_DataModule& dm, const common::RunState& state, const QString& memberCode,
                       const MemberCard& card)
{
    if (QString refusal = commonRefusal(card); !refusal.isEmpty())
        return refusal;
    {
        db::Transaction tx(dm.ADOConn);
        if (cardNoTaken(dm, card.cardNo, memberCode))
            return msg(texts::kCardNoTakenOnChange);
        // With automatic upgrade the class follows the lifetime points in the database;
        // card.points plays no part in a change.
        const double lifetime = dm.getSqlValue(QStringLiteral("select hy_zjf from jxc_hyxx where hy_sn=?"), {memberCode}).toDouble();
        QStringList sets{QStringLiteral("hl_sn=?")};
        db::Params values{savedClass(dm, card, lifetime)};
        for (const auto& [name, v] : masterColumns(card)) {
            sets << name + QStringLiteral("=?");
            values.push_back(v);
        }
        // Empty password fields keep the card's password.
        if (!card.password.trimmed().isEmpty()) {
            sets << QStringLiteral("hy_mm=?");
            values.push_back(memberPasswordHash(card.password));
        }
        // Has to be the last value, because the where mark follows every set mark, with or without
        // the password.
        values.push_back(memberCode);
        dm.execSql(QStringLiteral("update jxc_hyxx set %1 where hy_sn=?").arg(sets.join(u',')), values);
        common::writeLog(dm, state, QStringLiteral("更新会员信息：") + stored(card.cardNo));
        tx.commit();
    }
    storePhoto(dm, card.photoFile, memberCode);
    return {};
}

}  // namespace members
