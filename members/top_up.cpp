/*
 * Books stored-value top-ups, one card at a time or for the ticked cards together. A booking works
 * out the gift from the member's discount method, then writes the movement row, the cash row and
 * the card's new balance in that order. Refusals are decided before the first write, and a return
 * ahead of the commit ends the booking. The batch wraps one such booking per card in an outer
 * transaction and sends its messages once that has closed.
 */
#include "members/top_up.h"

#include "members/sms.h"
#include "members/texts.h"

#include "common/doc_numbers.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/value.h"
#include "posting/balances.h"

#include <cmath>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }
// Rounding to 8 places makes the exact comparisons below usable: 0.1 + 0.2 and 0.3 differ as
// doubles but are equal after it.
double money(double v) { return db::roundTo(v, 8); }

// The defaults serve a member without a discount method: kind 0 with factor 1 gives a bonus of
// amount × (1 − 1) = 0.
struct Method {
    int kind = 0;
    double factor = 1;
};

Method memberMethod(db::TF_DataModule& dm, const QString& memberCode)
{
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select b.hh_zl,b.hh_yh1 from jxc_hyxx a "
                                                       "inner join jxc_hyyh b on a.hh_sn=b.hh_sn where a.hy_sn=?"),
                                        {memberCode});
    Method m;
    if (!q.isEmpty()) {
        m.kind = int(q.fieldByName(u"hh_zl").asInteger());
        const db::Field factor = q.fieldByName(u"hh_yh1");
        // Null must become 1, not 0: a factor of 0 would make the bonus minus the whole amount.
        m.factor = factor.isNull() ? 1 : factor.asFloat();
    }
    q.close();
    return m;
}

// One gift as worked out for a booking. Mode 0 credits the bonus at once; another mode leaves it
// to instalments. The date is filled only when a rule matched.
struct Gift {
    double bonus = 0;
    int mode = 0;
    double instalment = 0;
    QString note;
    QString date;
};

// The top-up gift rule of exactly this amount, compared after rounding to 8 places.
std::optional<Gift> giftRuleFor(db::TF_DataModule& dm, double amount)
{
    // The order decides between duplicates: of two rules with the same amount, the one with the
    // lower id wins.
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select hs_czje,hs_zsje,hs_zsfs,hs_myje,hs_note from jxc_hyczzs order by id"));
    std::optional<Gift> found;
    for (q.first(); !q.eof(); q.next()) {
        if (money(q.fieldByName(u"hs_czje").asFloat()) != money(amount))
            continue;
        found = Gift{q.fieldByName(u"hs_zsje").asFloat(), int(q.fieldByName(u"hs_zsfs").asInteger()),
                     q.fieldByName(u"hs_myje").asFloat(), q.fieldByName(u"hs_note").asString(), {}};
        break;
    }
    q.close();
    return found;
}

}  // namespace

int topUpPoints(const common::RunState& state, double amount)
{
    if (state.pointsRule != 0 || state.amountPerPoint <= 0)
        return 0;
    // The small addition lifts quotients that land just under a whole number: 0.3 / 0.1 is
    // 2.9999999999999996 and would give 2 points instead of 3. A negative amount rounds down, so
    // −15 at 10 per point gives −2.
    return int(std::floor(amount / state.amountPerPoint + 1e-9));
}

// Negative while too little has been handed over: 50 in cash on 80 due gives −30. The change
// already held in the tenders is not read.
double changeFor(const Tenders& t, double due) { return money(t.card + t.cash + t.alipay + t.wechat - due); }

TopUpResult postMemberTopUp(db::TF_DataModule& dm, const common::RunState& state, const TopUp& in)
{
    TopUpResult result;
    const double amount = money(in.amount);
    if (amount == 0) {
        result.refusal = msg(texts::kTopUpZero);
        return result;
    }
    db::Transaction tx(dm.ADOConn);
    // A negative top-up corrects a card, but never below nothing.
    if (amount < 0) {
        const double balance = dm.getSqlValue(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"), {in.memberCode}).toDouble();
        // With 30 on the card, −30 passes and leaves 0, while −50 would leave −20 and is refused.
        if (money(balance + amount) < 0) {
            result.refusal = msg(texts::kCorrectionBeyondBalance);
            return result;
        }
    }
    const Method method = memberMethod(dm, in.memberCode);
    const QString today = dm.clock().todayText();
    Gift gift;
    if (method.kind == 0) {
        // The typed credit counts for a single top-up only: 100 paid and 110 credited give a bonus
        // of 10. Otherwise the factor decides, and 1.1 on 100 gives the same 10.
        gift.bonus = in.mode == TopUpMode::Single && in.credited ? *in.credited - amount : amount * (method.factor - 1);
    } else if (method.kind == 2) {
        // An amount without a rule keeps the empty gift, as does a method of kind 1: the top-up is
        // booked without a bonus.
        if (const auto rule = giftRuleFor(dm, amount)) {
            gift = *rule;
            gift.date = today;
        }
    }
    gift.bonus = money(gift.bonus);

    Tenders tenders = in.tenders;
    if (in.mode == TopUpMode::Batch)
        tenders = Tenders{amount, 0, 0, 0, 0};
    QString note = in.mode == TopUpMode::Opening ? msg(texts::kOpeningTopUp) : in.note.trimmed();
    double bonusNow = gift.bonus;
    if (gift.mode != 0) {
        // The gift comes in instalments: none of it is credited now.
        note = gift.note;
        bonusNow = 0;
    }
    result.docNo = common::getNextDocNoForDate(dm, QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"), QStringLiteral("XF"),
                                               dm.clock().todayText());
    // The row keeps both figures: xf_yhje is the bonus credited now, hs_zsje the whole gift. A
    // gift of 100 in instalments is stored as 0 and 100.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_djq, xf_czk, xf_xj, xf_xyk, xf_wxje, xf_zfbje,
                              xf_zlje, a_name, xf_note, xf_zt, xf_zsrq, hs_zsfs, hs_myje, hs_zsje)
        values (?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
               {result.docNo, in.memberCode, dm.clock().nowText(), amount, bonusNow, money(tenders.cash),
                money(tenders.card), money(tenders.wechat), money(tenders.alipay), money(tenders.change),
                state.curOperatorName, note, msg(texts::kTopUpKind), gift.date, gift.mode, money(gift.instalment),
                gift.bonus});
    dm.execSql(QStringLiteral(R"(
        insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, a_name, xj_note,
                              xj_kmmc, xj_chk, xj_ljje)
        values (?, ?, ?, ?, '', ?, ?, '', ?, ?, '现金', '1', 0))"),
               {today, result.docNo, in.mode == TopUpMode::Opening ? msg(texts::kOpeningTopUp) : msg(texts::kTopUpKind),
                amount, in.memberName, in.memberCode, state.curOperatorName,
                in.mode == TopUpMode::Opening ? QString() : in.note.trimmed()});
    // The cash row went in with xj_ljje 0, so this has to follow the insert. The row holds the
    // amount paid, without the bonus.
    posting::recalcAccountBalances(dm, QStringLiteral("现金"), today);

    const double credit = money(amount + bonusNow);
    if (in.mode == TopUpMode::Opening) {
        // An opening top-up sets the balance instead of adding to it and leaves the points at 0.
        dm.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=? where hy_sn=?"), {credit, in.memberCode});
    } else {
        result.points = topUpPoints(state, amount);
        const QString memberClass =
            state.pointsRule == 0 ? common::getMemberClassForPoints(dm, in.memberCode, result.points) : QString();
        // Coalesce is needed because null plus a number stays null in SQL. An empty class code
        // keeps the class the card has; the code is bound twice because the placeholders go by
        // position.
        dm.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=coalesce(hy_zhje,0)+?,hy_jf=coalesce(hy_jf,0)+?,"
                                  "hy_zjf=coalesce(hy_zjf,0)+?,hl_sn=case when ?='' then hl_sn else ? end where hy_sn=?"),
                   {credit, result.points, result.points, memberClass, memberClass, in.memberCode});
    }
    tx.commit();
    return result;
}

// Marks each row of the table, including member 100001, which the batch query leaves out.
void tickAllMembers(db::TF_DataModule& dm, bool ticked)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_chk=?"), {ticked ? 1 : 0});
    tx.commit();
}

void tickMember(db::TF_DataModule& dm, qint64 id, bool ticked)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_chk=? where id=?"), {ticked ? 1 : 0, static_cast<long long>(id)});
    tx.commit();
}

BatchResult postBatchTopUp(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway, double amount,
                           const QString& note)
{
    BatchResult result;
    if (money(amount) <= 0) {
        result.refusal = msg(texts::kTopUpNotPositive);
        return result;
    }
    std::vector<std::pair<QString, int>> done;   // member and points, for the messages
    {
        db::Transaction tx(dm.ADOConn);
        db::Dataset& q = dm.openSelectQuery(
            QStringLiteral("select hy_sn,hy_name from jxc_hyxx where hy_sn<>'100001' and hy_chk<>0 order by id desc"));
        // The members are copied out and the query closed before booking, because postMemberTopUp
        // queries and updates the same table.
        std::vector<std::pair<QString, QString>> ticked;
        for (q.first(); !q.eof(); q.next())
            ticked.emplace_back(q.fieldByName(u"hy_sn").asString(), q.fieldByName(u"hy_name").asString());
        q.close();
        for (const auto& [code, name] : ticked) {
            TopUp t;
            t.mode = TopUpMode::Batch;
            t.memberCode = code;
            t.memberName = name;
            t.amount = amount;
            t.note = note;
            const TopUpResult r = postMemberTopUp(dm, state, t);
            if (!r.ok()) {
                // One refused card ends the batch: the outer commit and the messages are skipped,
                // and the count stays 0.
                result.refusal = r.refusal;
                return result;
            }
            done.emplace_back(code, r.points);
        }
        tx.commit();
    }
    result.count = int(done.size());
    if (state.smsEnabled && !done.empty()) {
        const QString number = newSmsNumber(dm);
        for (const auto& [code, points] : done)
            sendTopUpSms(dm, state, gateway, memberTopUpValues(dm, code, money(amount), points), number);
    }
    return result;
}

}  // namespace members
