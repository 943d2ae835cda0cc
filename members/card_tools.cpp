/*
 * Applies changes to stored member cards; the card number, password and transfer functions answer
 * with a refusal text that is empty on success. Each writing function works inside a
 * db::Transaction and commits as its last database step there, so an early return leaves nothing
 * committed. Cards are read through readSummary into a MemberSummary, a copy of that moment which
 * later updates do not refresh. A transfer checks, moves the balances, writes two movement rows,
 * commits and only then sends messages. Adjusting and clearing write their log row together with
 * the update.
 */
#include "members/card_tools.h"

#include "members/cards.h"
#include "members/sms.h"
#include "members/texts.h"

#include "common/doc_numbers.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/value.h"
#include "posting/member_credit.h"

#include <algorithm>
#include <cmath>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }
double money(double v) { return db::roundTo(v, 8); }
// Card numbers are compared as they are stored: trimmed and normalised like every stored name.
QString storedCardNo(const QString& typed) { return common::safeTextKeepSigns(typed.trimmed()); }
QString builtIn() { return QString::fromUtf16(kBuiltInMember); }

constexpr char kSummarySql[] =
    "select a.id,a.hy_sn,a.hy_bh,a.hy_name,a.hy_mobile,a.hy_jf,a.hy_zje,a.hy_zhje,b.hl_name,c.hh_name "
    "from jxc_hyxx a left join jxc_hyfl b on a.hl_sn=b.hl_sn left join jxc_hyyh c on a.hh_sn=c.hh_sn ";

// The where text is appended after the joins, so it uses the aliases a, b and c and may carry an
// order by. Only the first row is read, so with several matches the ordering decides which card is
// returned; no row gives nullopt.
std::optional<MemberSummary> readSummary(db::TF_DataModule& dm, const QString& where, const db::Params& params)
{
    db::Dataset& q = dm.openSelectQuery(QString::fromLatin1(kSummarySql) + where, params);
    std::optional<MemberSummary> m;
    if (!q.isEmpty()) {
        m.emplace();
        m->id = q.fieldByName(u"id").asInteger();
        m->code = q.fieldByName(u"hy_sn").asString();
        m->cardNo = q.fieldByName(u"hy_bh").asString();
        m->name = q.fieldByName(u"hy_name").asString();
        m->mobile = q.fieldByName(u"hy_mobile").asString().trimmed();
        m->className = q.fieldByName(u"hl_name").asString();
        m->methodName = q.fieldByName(u"hh_name").asString();
        m->points = q.fieldByName(u"hy_jf").asFloat();
        m->spend = q.fieldByName(u"hy_zje").asFloat();
        m->balance = q.fieldByName(u"hy_zhje").asFloat();
    }
    q.close();
    return m;
}

QString keptPassword(db::TF_DataModule& dm, qint64 id)
{
    return dm.getSqlValue(QStringLiteral("select hy_mm from jxc_hyxx where id=?"), {static_cast<long long>(id)});
}

// A new password as the dialogs take it: "" when both edits are empty.
QString passwordRefusal(const QString& password, const QString& again)
{
    return password.trimmed() == again.trimmed() ? QString() : msg(texts::kPasswordsDiffer);
}

void writePassword(db::TF_DataModule& dm, qint64 id, const QString& password)
{
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_mm=? where id=?"),
               {memberPasswordHash(password), static_cast<long long>(id)});
}

// The sign of amount tells the direction: a transfer of 50 writes -50 for the giver and 50 for the
// receiver, so the two rows under one docNo sum to zero. The amount goes into both xf_je and
// xf_xj, while the other amount columns stay 0.
void insertMovement(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo, const QString& memberCode,
                    const QString& time, double amount, const QString& note)
{
    dm.execSql(QStringLiteral(R"(
        insert into jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_czk, xf_xj, xf_xyk, xf_djq, a_name, xf_note, xf_zt)
        values (?, ?, ?, ?, 0, 0, ?, 0, 0, ?, ?, ?))"),
               {docNo, memberCode, time, amount, amount, state.curOperatorName, note, msg(texts::kTransferKind)});
}

// One message, logged under the shared number (drawn with the first message sent).
void sendTransferSms(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway, QString& number,
                     const MemberSummary& member, const char16_t* pattern, const QString& amount)
{
    // Leaves before a number is drawn, so a giver without a mobile lets the receiver's message
    // draw it.
    if (member.mobile.isEmpty())
        return;
    // The three values go through one arg call, which fills the places in a single pass; chained
    // calls would also replace a %2 that happens to stand in a member's name.
    const QString text =
        finishedSms(msg(pattern).arg(member.name, member.cardNo, amount), state.smsSignature);
    sendSms(state, gateway, text, member.mobile);
    if (number.isEmpty())
        number = newSmsNumber(dm);
    logSms(dm, state, number, member.code, member.mobile, text);
}

// Runs inside the transaction of transferStoredValue. receiver is filled before the amount is
// checked, so it can hold a member although a refusal is returned; go by the refusal.
QString transferRefusal(db::TF_DataModule& dm, const TransferRequest& r, const MemberSummary& giver,
                        std::optional<MemberSummary>& receiver)
{
    if (!r.receiverPicked)
        return msg(texts::kPickReceiver);
    const QString cardNo = storedCardNo(r.cardNo);
    // Compared ahead of the lookup, since the query leaves the giver out and would otherwise
    // report an unknown card.
    if (cardNo == giver.cardNo)
        return msg(texts::kReceiverIsGiver);
    // The built-in card stands for customers without one: it holds no stored value.
    receiver = readSummary(dm, QStringLiteral("where a.hy_bh=? and a.id<>? and a.hy_sn<>? order by a.id"),
                           {cardNo, static_cast<long long>(giver.id), builtIn()});
    if (!receiver)
        return msg(texts::kReceiverUnknown);
    if (money(r.amount) <= 0)
        return msg(texts::kTransferNotPositive);
    // Moving the whole balance is allowed: 100 from 100 leaves 0, while 100.01 leaves -0.01 and is
    // refused. Rounding keeps a tiny binary remainder below zero from refusing an exact amount.
    if (money(giver.balance - r.amount) < 0)
        return msg(texts::kTransferBeyondBalance);
    return {};
}

}  // namespace

std::optional<MemberSummary> readMemberSummary(db::TF_DataModule& dm, qint64 id)
{
    return readSummary(dm, QStringLiteral("where a.id=?"), {static_cast<long long>(id)});
}

bool memberPasswordMatches(db::TF_DataModule& dm, qint64 id, const QString& typed)
{
    return checkMemberPassword(keptPassword(dm, id), typed);
}

QString changeMemberCard(db::TF_DataModule& dm, qint64 id, const CardChange& c)
{
    if (c.cardNo.trimmed().isEmpty())
        return msg(texts::kCardNoRequired);
    if (QString refusal = passwordRefusal(c.password, c.passwordAgain); !refusal.isEmpty())
        return refusal;
    db::Transaction tx(dm.ADOConn);
    if (!checkMemberPassword(keptPassword(dm, id), c.oldPassword))
        return msg(texts::kOldPasswordWrong);
    const QString cardNo = storedCardNo(c.cardNo);
    // The card itself is left out of the search, so its current number may be entered again, for
    // instance to change just the password.
    if (!dm.getSqlValue(QStringLiteral("select id from jxc_hyxx where hy_bh=? and id<>? limit 1"),
                        {cardNo, static_cast<long long>(id)})
             .isEmpty())
        return msg(texts::kCardNoTaken);
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_bh=? where id=?"), {cardNo, static_cast<long long>(id)});
    writePassword(dm, id, c.password);
    tx.commit();
    return {};
}

QString setMemberPassword(db::TF_DataModule& dm, qint64 id, const QString& password, const QString& again)
{
    if (QString refusal = passwordRefusal(password, again); !refusal.isEmpty())
        return refusal;
    db::Transaction tx(dm.ADOConn);
    writePassword(dm, id, password);
    tx.commit();
    return {};
}

// giverCardNo is compared with hy_bh as passed, so it must be in the stored form. transferRefusal
// makes the same two exclusions again, because it works from the card number in the request.
Statement transferPickerStatement(const QString& giverCardNo)
{
    return {QStringLiteral("select a.id,a.hy_sn,a.hy_bh,a.hy_name,a.hy_jf,a.hy_zje,a.hy_zhje,a.hy_chk,b.hl_name,c.hh_name,"
                           "a.hy_mobile from jxc_hyxx a left join jxc_hyfl b on a.hl_sn=b.hl_sn "
                           "left join jxc_hyyh c on a.hh_sn=c.hh_sn where a.hy_sn<>? and a.hy_bh<>? order by a.id desc"),
            {builtIn(), giverCardNo}};
}

TransferResult transferStoredValue(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway,
                                   const TransferRequest& r)
{
    TransferResult result;
    // Rounded once, so the balance updates, the movement rows and the messages carry the same
    // figure.
    const double amount = money(r.amount);
    std::optional<MemberSummary> giver;
    {
        db::Transaction tx(dm.ADOConn);
        giver = readMemberSummary(dm, r.giverId);
        if (!giver) {
            result.refusal = msg(texts::kMemberNotFound);
            return result;
        }
        if (result.refusal = transferRefusal(dm, r, *giver, result.receiver); !result.refusal.isEmpty())
            return result;
        // Relative to the stored balance, and only while it still covers the amount: a till
        // sale on the card since it was read is not undone.
        dm.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)-?,8) "
                                  "where id=? and round(coalesce(hy_zhje,0)-?,8)>=0"),
                   {amount, static_cast<long long>(giver->id), amount});
        // changes() reports on the last statement, so it has to be read directly after the giver's
        // update. Example: 100 was read, 80 is to move and a sale has since left 70; 70-80 is
        // below 0, no row matches and the transfer is refused before anything is written. receiver
        // is cleared because nobody was credited.
        if (dm.ADOConn.changes() == 0) {
            result.refusal = msg(texts::kTransferBeyondBalance);
            result.receiver.reset();
            return result;
        }
        // Runs only once the giver has been debited; a null balance counts as 0. result.receiver
        // is not read again, so its balance stays the one before this credit.
        dm.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,8) where id=?"),
                   {amount, static_cast<long long>(result.receiver->id)});
        const QString time = dm.clock().nowText();
        const QString shown = shortNumber(amount);
        result.docNo = common::getNextDocNoForDate(dm, QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"),
                                                   QStringLiteral("XF"), dm.clock().todayText());
        insertMovement(dm, state, result.docNo, giver->code, time, -amount,
                       time + msg(texts::kTransferOutNote).arg(result.receiver->cardNo, shown));
        insertMovement(dm, state, result.docNo, result.receiver->code, time, amount,
                       time + msg(texts::kTransferInNote).arg(giver->cardNo, shown));
        tx.commit();
    }
    // Sent after the commit, because a message cannot be recalled if the transfer does not go
    // through. number starts empty and is shared by both calls.
    if (state.smsEnabled) {
        QString number;
        const QString shown = shortNumber(amount);
        sendTransferSms(dm, state, gateway, number, *giver, texts::kTransferOutSms, shown);
        sendTransferSms(dm, state, gateway, number, *result.receiver, texts::kTransferInSms, shown);
    }
    return result;
}

bool adjustMember(db::TF_DataModule& dm, const common::RunState& state, qint64 id, Adjustment kind, double difference)
{
    if (difference == 0)
        return false;
    db::Transaction tx(dm.ADOConn);
    const std::optional<MemberSummary> m = readMemberSummary(dm, id);
    if (!m)
        return false;
    const long long key = id;
    if (kind == Adjustment::Points) {
        // The class is looked up from the total after the change, so lifetime must be read before
        // the update. Only the whole part of the difference counts here: 480 with 20.7 looks up
        // 500, while the columns grow by 20.7.
        const double lifetime = dm.getSqlValue(QStringLiteral("select hy_zjf from jxc_hyxx where id=?"), {key}).toDouble();
        // The class follows the lifetime points whether or not the card upgrades by itself.
        const QString memberClass = posting::lookupMemberClass(dm, lifetime + std::trunc(difference));
        dm.execSql(QStringLiteral("update jxc_hyxx set hy_zjf=coalesce(hy_zjf,0)+?,hy_jf=coalesce(hy_jf,0)+?,hl_sn=? "
                                  "where id=?"),
                   {difference, difference, memberClass, key});
        common::writeLog(dm, state,
                         msg(texts::kPointsAdjustedLog)
                             .arg(m->cardNo, m->name, shortNumber(m->points), shortNumber(difference)));
    } else {
        dm.execSql(QStringLiteral("update jxc_hyxx set hy_zje=round(coalesce(hy_zje,0)+?,8) where id=?"), {difference, key});
        common::writeLog(dm, state,
                         msg(texts::kSpendAdjustedLog)
                             .arg(m->cardNo, m->name, shortNumber(m->spend), shortNumber(difference)));
    }
    tx.commit();
    return true;
}

QString clearingQuestion(Adjustment kind, int count)
{
    return msg(kind == Adjustment::Points ? texts::kConfirmClearPoints : texts::kConfirmClearSpend).arg(count);
}

void clearMembers(db::TF_DataModule& dm, const common::RunState& state, Adjustment kind, const std::vector<qint64>& ids,
                  const ListConditions& list)
{
    // Without this exit an empty list would still get a log row, although the loop below makes no
    // pass.
    if (ids.empty())
        return;
    const QString set = kind == Adjustment::Points ? QStringLiteral("hy_zjf=0,hy_jf=0,hl_sn=?")
                                                   : QStringLiteral("hy_zje=0,hy_ye=0");
    // A few hundred ids a statement, well inside what either engine binds.
    constexpr size_t kChunk = 500;
    db::Transaction tx(dm.ADOConn);
    // 1200 ids make three statements, for the positions 0 to 499, 500 to 999 and 1000 to 1199.
    // They share one transaction, so a failing later statement does not leave the list half
    // cleared.
    for (size_t from = 0; from < ids.size(); from += kChunk) {
        const size_t to = std::min(ids.size(), from + kChunk);
        db::Params params;
        // Parameters bind by position. Clearing points has one more mark, hl_sn=? in the set part,
        // which stands ahead of the hy_sn exclusion; so builtIn() is pushed twice there, first as
        // the class and then as the card to skip.
        if (kind == Adjustment::Points)
            params.push_back(builtIn());
        params.push_back(builtIn());
        QStringList marks;
        for (size_t i = from; i < to; ++i) {
            marks << QStringLiteral("?");
            params.push_back(static_cast<long long>(ids[i]));
        }
        dm.execSql(QStringLiteral("update jxc_hyxx set %1 where hy_sn<>? and id in (%2)").arg(set, marks.join(u',')),
                   params);
    }
    common::writeLog(dm, state,
                     msg(kind == Adjustment::Points ? texts::kPointsClearedLog : texts::kSpendClearedLog)
                         .arg(QString::number(ids.size()), list.statusText, list.classText,
                              common::safeText(list.key.trimmed())));
    tx.commit();
}

}  // namespace members
