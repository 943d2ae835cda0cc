/*
 * Books a member's till sale or return, or its cancellation, into the member row jxc_hyxx and the
 * till header jxc_posxsd. postPosMemberSale opens the transaction, reads the header and branches:
 * a sale or return works out points and cash back from the document's lines and the member's
 * settings, while a cancellation subtracts the figures an earlier run stored on the header. Sales
 * may also release gift instalments kept in jxc_hyxf, and cancelling a sale can withdraw them. The
 * header must therefore exist before the call, and the spend remainder is refreshed last, once the
 * total spend is final.
 */
#include "posting/member_credit.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/decimals.h"

#include <cmath>

namespace posting {

namespace {

using detail::stored;

// Point figures are whole numbers, cut toward zero; the figure is first brought to the stored
// eight decimals so that 0.3 / 0.1 counts as 3.
double whole(double x)
{
    // Truncation treats both signs alike: 2.7 gives 2 and -2.7 gives -2, where floor would give
    // -3.
    return std::trunc(db::roundTo(x, 8));
}

// points and cashBack matter to takeBack alone; creditSaleOrReturn works both out anew and writes
// them to the header. They are stored signed, so they are negative after a return.
struct TillDocument {
    double storedValue = 0;   // pos_czk, paid from the stored value
    double due = 0;           // pos_yfje, negative for a return
    QString date;             // pos_xsrq
    double cashBack = 0;      // pos_jfye
    double points = 0;        // pos_bcjf
};

// Takes the header with the lowest id when several carry the number. Without one, the zero
// defaults and an empty date come back and no error is raised.
TillDocument readTillDocument(db::TF_DataModule& dm, const QString& number)
{
    TillDocument d;
    db::Statement q(dm.ADOConn, QStringLiteral(
        "select pos_czk, pos_yfje, pos_xsrq, pos_jfye, pos_bcjf from jxc_posxsd where gl_djh=? order by id limit 1"));
    q.bind({number});
    if (q.step()) {
        d.storedValue = stored(q.value(0).toDouble());
        d.due = stored(q.value(1).toDouble());
        d.date = q.value(2).toText();
        d.cashBack = stored(q.value(3).toDouble());
        d.points = whole(q.value(4).toDouble());
    }
    return d;
}

// A snapshot that later updates do not refresh, which is why takeBack reads it again after
// changing the points.
struct Member {
    double points = 0;          // hy_jf
    double lifetimePoints = 0;  // hy_zjf
    double remainder = 0;       // hy_ye
    bool autoUpgrade = false;   // hy_sj
    QString memberClass;        // hl_sn
    QString birthday;           // hy_sr
    QString discountMethod;     // hh_sn
};

// An unknown member yields zeros, an empty class and autoUpgrade off; the updates by hy_sn then
// match no row.
Member readMember(db::TF_DataModule& dm, const QString& member)
{
    Member m;
    db::Statement q(dm.ADOConn, QStringLiteral(
        "select hy_jf, hy_zjf, hy_ye, hy_sj, hl_sn, hy_sr, hh_sn from jxc_hyxx where hy_sn=? order by id limit 1"));
    q.bind({member});
    if (q.step()) {
        m.points = whole(q.value(0).toDouble());
        m.lifetimePoints = whole(q.value(1).toDouble());
        m.remainder = stored(q.value(2).toDouble());
        m.autoUpgrade = common::isOn(q.value(3).toText());
        m.memberClass = q.value(4).toText();
        m.birthday = q.value(5).toText();
        m.discountMethod = q.value(6).toText();
    }
    return m;
}

// The class whose points range holds the total, "" when none does.
QString classHolding(db::TF_DataModule& dm, double points)
{
    // Both bounds are inclusive, and where ranges overlap the row with the lowest id wins.
    return dm.getSqlValue(QStringLiteral(
        "select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id limit 1"), {points, points});
}

// A top-up gift paid out in instalments that a purchase releases: one instalment per month
// or per day in which the member buys.
struct ConsumptionGift {
    int mode;             // hs_zsfs of the top-up
    int payoutMode;       // hs_zsfs of the payout rows
    // Also picks the step back in withdrawGifts: 7 means one month, any other value one day.
    int periodLength;     // characters of a date that name the period: 7 a month, 10 a day
    // Part of the stored xf_note and of the match in withdrawGifts. Changing this text would leave
    // payouts already written unable to find their top-up again.
    const char16_t* noteSuffix;
    const char16_t* statusSuffix;
};

// Payout rows carry the negated mode, so the searches for top-ups by mode 2 or 4 do not pick them
// up, and the login run, which credits modes -1 and -3, does not credit them a second time.
constexpr ConsumptionGift kMonthlyGift{2, -2, 7, u"该单据充值按月消费赠送，本次消费赠送：1个月", u"本月消费到账"};
constexpr ConsumptionGift kDailyGift{4, -4, 10, u"该单据充值按天消费赠送，本次消费赠送：1天", u"今天消费到账"};

// Pays the instalment of every top-up of the member whose schedule has not been served in the
// current period, and credits all of them to the stored value.
void releaseGifts(db::TF_DataModule& dm, const common::RunState& state, const QString& sale, const QString& member,
                  const ConsumptionGift& gift)
{
    const QString today = dm.clock().todayText();
    struct Due {
        std::int64_t id;
        QString topUp;
        double instalment;
    };
    // Collected before any write, because the loop below inserts into and updates the table this
    // query reads.
    std::vector<Due> due;
    {
        // Dates in year-month-day form compare correctly as text. With a last payout of 2024-04-28
        // and today 2024-05-02, '2024-04' is less than '2024-05', so a monthly instalment is due;
        // an empty date sorts first and is due too. What remains of the gift must cover a full
        // instalment.
        db::Statement q(dm.ADOConn, QStringLiteral(R"(
            select id, gl_djh, hs_myje from jxc_hyxf
            where hy_sn=? and hs_zsfs=? and hs_myje>0 and round(ifnull(hs_zsje,0)-hs_myje, 8)>=0
              and substr(ifnull(xf_zsrq,''), 1, ?)<? order by id)"));
        q.bind({member, gift.mode, gift.periodLength, today.left(gift.periodLength)});
        while (q.step())
            due.push_back({q.value(0).toInteger(), q.value(1).toText(), stored(q.value(2).toDouble())});
    }
    double credited = 0;
    for (const Due& d : due) {
        dm.execSql(QStringLiteral(R"(
            insert into jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_djq, xf_czk, xf_xj, xf_xyk, xf_wxje,
                                  xf_zfbje, xf_zlje, a_name, xf_note, xf_zt, xf_zsrq, hs_zsfs, hs_myje, hs_zsje)
            values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, ?, 0, 0))"),
                   {sale, member, today, d.instalment, state.curOperatorName,
                    d.topUp + QString::fromUtf16(gift.noteSuffix), sale + QString::fromUtf16(gift.statusSuffix),
                    today, gift.payoutMode});
        // Moving the payout date to today stops a second sale in the same period from releasing
        // the instalment again. Periods skipped are not made up: one instalment is paid, however
        // old the previous date was.
        dm.execSql(QStringLiteral(
                       "update jxc_hyxf set xf_zsrq=?, hs_zsje=round(ifnull(hs_zsje,0)-hs_myje, 8) where id=?"),
                   {today, static_cast<long long>(d.id)});
        credited += d.instalment;
    }
    if (due.empty())
        return;
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=round(ifnull(hy_zhje,0)+?, 8) where hy_sn=?"),
               {stored(credited), member});
    dm.execSql(QStringLiteral("update jxc_posxsd set pos_zftype='1' where gl_djh=?"), {sale});
}

// Cancelling the member's only till sale of a period takes back the instalments that sale
// released; in the current period the top-ups get those instalments back to claim again.
void withdrawGifts(db::TF_DataModule& dm, const QString& sale, const QString& member, const QString& saleDate,
                   const ConsumptionGift& gift)
{
    // Taken from the sale's date and not from today, so a sale cancelled in a later period still
    // finds the payouts it released.
    const QString period = saleDate.left(gift.periodLength);
    struct Payout {
        std::int64_t id;
        QString note;
        double amount;
    };
    std::vector<Payout> payouts;
    {
        db::Statement q(dm.ADOConn, QStringLiteral(R"(
            select id, xf_note, xf_je from jxc_hyxf
            where hy_sn=? and hs_zsfs=? and gl_djh=? and substr(ifnull(xf_zsrq,''), 1, ?)=? order by id)"));
        q.bind({member, gift.payoutMode, sale, gift.periodLength, period});
        while (q.step())
            payouts.push_back({q.value(0).toInteger(), q.value(1).toText(), stored(q.value(2).toDouble())});
    }
    if (payouts.empty())
        return;
    const QString salesInPeriod = dm.getSqlValue(QStringLiteral(R"(
        select count(*) from jxc_posxsd
        where hy_sn=? and substr(gl_djh,1,2)='XS' and ifnull(pos_note,'')<>'gd' and substr(pos_xsrq, 1, ?)=?)"),
                                                 {member, gift.periodLength, period});
    // The sale being cancelled counts itself while its header is still there, so 1 means no other
    // sale. With a second sale in the period the instalments stay paid.
    if (salesInPeriod != u"1")
        return;

    const QDate today = dm.clock().today();
    const bool currentPeriod = period == db::dateText(today).left(gift.periodLength);
    // Puts the last payout into the previous period, so releaseGifts sees the top-up as due again
    // while the login run's lapse measures a distance of 0 and takes nothing. addMonths clamps to
    // the month's end: 2024-03-31 becomes 2024-02-29, still the month before.
    const QString restored = db::dateText(gift.periodLength == 7 ? today.addMonths(-1) : today.addDays(-1));
    double withdrawn = 0;
    for (const Payout& p : payouts) {
        dm.execSql(QStringLiteral("delete from jxc_hyxf where id=?"), {static_cast<long long>(p.id)});
        withdrawn += p.amount;
        // The payout's note names its top-up exactly as the release wrote it.
        if (currentPeriod) {
            // Adding hs_myje undoes the deduction made at release. For a past period this step is
            // skipped: the money is withdrawn but the top-up does not regain the instalment.
            dm.execSql(QStringLiteral(R"(
                update jxc_hyxf set xf_zsrq=?, hs_zsje=round(ifnull(hs_zsje,0)+ifnull(hs_myje,0), 8)
                where hy_sn=? and hs_zsfs=? and gl_djh||?=?)"),
                       {restored, member, gift.mode, QString::fromUtf16(gift.noteSuffix), p.note});
        }
    }
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=round(ifnull(hy_zhje,0)-?, 8) where hy_sn=?"),
               {stored(withdrawn), member});
}

// Moves the birthday into the sale's year and compares as text. In mode 1 with 3 days, a sale on
// 2024-05-20 and a birthday of 1990-05-22 give 2024-05-22, which lies between 2024-05-17 and
// 2024-05-23 and counts. Modes other than 0 and 1, and dates shorter than ten characters, do not
// count.
bool birthdayCounts(const common::RunState& state, const QString& saleDate, const QString& birthday)
{
    if (saleDate.size() < 10 || birthday.size() < 10)
        return false;
    const QString inSaleYear = saleDate.left(5) + birthday.mid(5, 5);
    if (state.birthdayPointsMode == 0)
        return inSaleYear == saleDate;
    if (state.birthdayPointsMode != 1)
        return false;
    const QDate day = QDate::fromString(saleDate, u"yyyy-MM-dd");
    if (!day.isValid())
        return false;
    return db::dateText(day.addDays(-state.birthdayPointsDays)) <= inSaleYear
           && inSaleYear <= db::dateText(day.addDays(state.birthdayPointsDays));
}

// Lines of the till document: sum of quantity x per-unit points and sum of amounts over the
// lines whose product meets the condition on jxc_goods (alias g); the count of such lines.
struct LineSums {
    double points = 0;
    double amount = 0;
    int lines = 0;
};

// The condition is spliced into the SQL text and not bound, so it must be a literal from the code.
// The inner join leaves out lines whose product has no jxc_goods row, and total() answers 0
// instead of null when no line matches.
LineSums sumLines(db::TF_DataModule& dm, const QString& number, const char* condition)
{
    db::Statement q(dm.ADOConn, QStringLiteral(R"(
        select total(l.pos_sl*ifnull(g.g_tsjf,0)), total(l.pos_zje), count(*)
        from jxc_posxssp l join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? and %1)")
                                      .arg(QLatin1String(condition)));
    q.bind({number});
    LineSums s;
    if (q.step())
        s = {q.value(0).toDouble(), stored(q.value(1).toDouble()), int(q.value(2).toInteger())};
    return s;
}

void creditSaleOrReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                        const QString& member, const TillDocument& doc, bool sale)
{
    // Return amounts are negative, so multiplying by s makes the base positive and lets both
    // directions share the same arithmetic. The sign is applied again when the results are
    // written.
    const double s = sale ? 1 : -1;
    const Member m = readMember(dm, member);
    double points = m.points;
    double lifetime = m.lifetimePoints;
    const QString date = doc.date.left(10);

    // Special-points goods earn their own points per unit and leave the spend base.
    const LineSums special = sumLines(dm, number, "ifnull(g.g_tssp,0)<>0");
    const double specialPoints = s * whole(special.points);
    // Also the base for the cash back below, which is worked out even when amountPerPoint is 0 and
    // spend earns no points.
    double base = s * doc.due - s * special.amount;

    double earned = 0;
    bool birthday = false;
    if (state.amountPerPoint != 0) {
        // Under rule 0 the part paid from stored value earns nothing: 250 due with 50 from stored
        // value leaves 200, or 20 points at 10 per point.
        if (state.pointsRule == 0)
            base -= std::abs(doc.storedValue);
        double eligible = 0;
        if (!state.specialPriceEarnsPoints) {
            const LineSums plain = sumLines(dm, number, "ifnull(g.g_tjsp,0)=0 and ifnull(g.g_tssp,0)=0");
            eligible = s * plain.amount;
            if (plain.lines == 0)
                base = 0;
        }
        const double carried = state.carryPointRemainder ? m.remainder : 0;
        // The cap comes before the remainder is added, so the carried rest is not cut off by it.
        if (eligible != 0 && base > eligible)
            base = eligible;
        base = sale ? whole(base + carried) : whole(base);
        // A base of 0 earns nothing from spend, but the visit, the spend and the stored value
        // are recorded all the same, so cancelling the sale takes back only what was recorded.
        earned = whole(base / state.amountPerPoint);
        if (state.birthdayPointsFactor != 0 && birthdayCounts(state, date, m.birthday)) {
            birthday = true;
            earned *= state.birthdayPointsFactor;
        }
    }

    double cashBack = 0;
    {
        db::Statement q(dm.ADOConn,
                        QStringLiteral("select hh_yh2, hh_yh3 from jxc_hyyh where hh_sn=? order by id limit 1"));
        q.bind({m.discountMethod});
        if (q.step()) {
            const double step = stored(q.value(0).toDouble());
            const double perStep = stored(q.value(1).toDouble());
            // Only full steps count: a base of 250 with step 100 and 5 per step gives 2 x 5 = 10.
            // The zero check also prevents a division by zero.
            if (step != 0 && perStep != 0)
                cashBack = whole(whole(base / step) * perStep);
        }
    }

    // The promotion includes both end dates and does not stack with the birthday factor.
    if (state.multiPointsFactor != 0 && !birthday && state.multiPointsFrom <= date && date <= state.multiPointsTo)
        earned *= state.multiPointsFactor;
    // Special points are added after the factors and so are not multiplied: 25 x 1.5 is cut to 37,
    // and 4 special points make 41.
    earned = whole(earned) + specialPoints;
    points += s * earned;
    lifetime += s * earned;

    QString memberClass = m.memberClass;
    if (m.autoUpgrade) {
        const QString reached = classHolding(dm, lifetime);
        // When no range holds the new total, the member keeps the present class.
        if (!reached.isEmpty())
            memberClass = reached;
    }

    // doc.due already has its sign and is added as it stands. A return takes back cash back but
    // does not touch the stored value that was paid with.
    dm.execSql(QStringLiteral(R"(
        update jxc_hyxx set hy_zjf=round(ifnull(hy_zjf,0)+?, 8), hy_jf=round(ifnull(hy_jf,0)+?, 8), hl_sn=?,
                            hy_zje=round(ifnull(hy_zje,0)+?, 8), hy_cs=ifnull(hy_cs,0)+?,
                            hy_zhje=round(ifnull(hy_zhje,0)+?, 8)
        where hy_sn=?)"),
               {s * earned, s * earned, memberClass, doc.due, sale ? 1 : -1,
                sale ? stored(cashBack - doc.storedValue) : stored(-cashBack), member});
    // These signed figures are what takeBack later subtracts, so they must match what was just
    // added to the member.
    dm.execSql(QStringLiteral("update jxc_posxsd set pos_bcjf=?, pos_zjf=?, pos_jfye=? where gl_djh=?"),
               {s * earned, points, s * cashBack, number});
}

// Reverses a document from its stored figures without recalculating, so rates changed since then
// do not matter. A sale that used 50 of stored value and gave 10 cash back had moved hy_zhje by
// -40; here 50 - 10 adds the 40 back.
void takeBack(db::TF_DataModule& dm, const QString& number, const QString& member, const TillDocument& doc,
              bool sale)
{
    dm.execSql(QStringLiteral(R"(
        update jxc_hyxx set hy_zjf=round(ifnull(hy_zjf,0)-?, 8), hy_jf=round(ifnull(hy_jf,0)-?, 8),
                            hy_zje=round(ifnull(hy_zje,0)-?, 8), hy_cs=ifnull(hy_cs,0)+?,
                            hy_zhje=round(ifnull(hy_zhje,0)+?, 8)
        where hy_sn=?)"),
               {doc.points, doc.points, doc.due, sale ? -1 : 1, stored(doc.storedValue - doc.cashBack), member});
    if (sale) {
        withdrawGifts(dm, number, member, doc.date, kMonthlyGift);
        withdrawGifts(dm, number, member, doc.date, kDailyGift);
    }
    // The class follows the points back only where it followed them forth.
    const Member m = readMember(dm, member);
    if (m.autoUpgrade) {
        const QString reached = classHolding(dm, m.lifetimePoints);
        if (!reached.isEmpty())
            dm.execSql(QStringLiteral("update jxc_hyxx set hl_sn=? where hy_sn=?"), {reached, member});
    }
}

}  // namespace

// One transaction covers the gifts, the points and the remainder, so a failure part way leaves
// none of them behind.
void postPosMemberSale(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo,
                       const QString& member, MemberSaleMode mode)
{
    db::Transaction tx(dm.ADOConn);
    const TillDocument doc = readTillDocument(dm, saleNo);
    switch (mode) {
    case MemberSaleMode::Sale:
        if (saleNo.startsWith(u"XS")) {
            releaseGifts(dm, state, saleNo, member, kMonthlyGift);
            releaseGifts(dm, state, saleNo, member, kDailyGift);
        }
        creditSaleOrReturn(dm, state, saleNo, member, doc, true);
        break;
    case MemberSaleMode::Return:
        creditSaleOrReturn(dm, state, saleNo, member, doc, false);
        break;
    case MemberSaleMode::CancelSale:
        takeBack(dm, saleNo, member, doc, true);
        break;
    case MemberSaleMode::CancelReturn:
        takeBack(dm, saleNo, member, doc, false);
        break;
    }
    // Must follow the branches above, since it derives the remainder from the hy_zje they have
    // just changed.
    updateMemberSpendRemainder(dm, state, member);
    tx.commit();
}

// Derives the rest from the member's total spend, not from the points base. With the carry
// switched off hy_ye keeps its old value, which creditSaleOrReturn then ignores.
void updateMemberSpendRemainder(db::TF_DataModule& dm, const common::RunState& state, const QString& member)
{
    if (!state.carryPointRemainder || state.amountPerPoint == 0)
        return;
    const double spend = whole(dm.getSqlValue(QStringLiteral("select hy_zje from jxc_hyxx where hy_sn=?"), {member})
                                   .toDouble());
    // A fractional amount per point keeps the exact rest below one point.
    const double rest = std::fmod(spend, state.amountPerPoint);
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_ye=? where hy_sn=?"), {stored(rest), member});
}

// Falls back to class 100001 when no range holds the points, unlike the automatic upgrade, which
// leaves the class unchanged.
QString lookupMemberClass(db::TF_DataModule& dm, double points)
{
    const QString c = classHolding(dm, points);
    return c.isEmpty() ? QStringLiteral("100001") : c;
}

}  // namespace posting
