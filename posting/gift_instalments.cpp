#include "posting/gift_instalments.h"

#include "common/doc_numbers.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/decimals.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace posting {

namespace {

using detail::stored;

// Calendar distances, as a date difference in months or days counts them: the number of
// month (day) boundaries between the two dates.
int monthDistance(const QDate& from, const QDate& to)
{
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

int dayDistance(const QDate& from, const QDate& to)
{
    return int(from.daysTo(to));
}

using Distance = int (*)(const QDate&, const QDate&);

struct Schedule {
    std::int64_t id;
    QString member;
    QString topUp;
    double instalment;
    double remaining;
    QDate lastPayout;
};

// The top-ups of a gift mode that still cover at least one instalment; rows without a valid
// last-payout date cannot be scheduled and are left alone.
std::vector<Schedule> schedules(db::TF_DataModule& dm, int mode)
{
    std::vector<Schedule> rows;
    db::Statement q(dm.ADOConn, QStringLiteral(R"(
        select id, hy_sn, gl_djh, ifnull(hs_myje,0), ifnull(hs_zsje,0), ifnull(xf_zsrq,'') from jxc_hyxf
        where hs_zsfs=? and round(ifnull(hs_zsje,0)-ifnull(hs_myje,0), 8)>=0 order by id)"));
    q.bind({mode});
    while (q.step()) {
        const QDate last = QDate::fromString(q.value(5).toText().left(10), u"yyyy-MM-dd");
        if (last.isValid())
            rows.push_back({q.value(0).toInteger(), q.value(1).toText(), q.value(2).toText(),
                            stored(q.value(3).toDouble()), stored(q.value(4).toDouble()), last});
    }
    return rows;
}

// An automatic gift: every instalment due since the last payout that the remaining gift still
// covers is paid in one payout row per top-up, the largest counts first.
struct AutomaticGift {
    int mode;
    int payoutMode;
    Distance distance;
    const char16_t* note;     // between the top-up's number and the count
    const char16_t* unit;     // after the count
    const char16_t* status;   // xf_zt
};

void payAutomatic(db::TF_DataModule& dm, const common::RunState& state, const AutomaticGift& gift,
                  const std::function<QString()>& payoutNo)
{
    const QDate today = dm.clock().today();
    struct Payment {
        int count;
        const Schedule* row;
    };
    const std::vector<Schedule> rows = schedules(dm, gift.mode);
    std::vector<Payment> payments;
    for (const Schedule& s : rows) {
        if (s.instalment <= 0)
            continue;
        const int due = gift.distance(s.lastPayout, today);
        const int covered = int(std::floor(db::roundTo(s.remaining / s.instalment, 8)));
        const int count = std::min(due, covered);
        if (count >= 1)
            payments.push_back({count, &s});
    }
    std::stable_sort(payments.begin(), payments.end(),
                     [](const Payment& a, const Payment& b) { return a.count > b.count; });

    const QString todayText = db::dateText(today);
    for (const Payment& p : payments) {
        const double amount = stored(p.count * p.row->instalment);
        dm.execSql(QStringLiteral(R"(
            insert into jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_djq, xf_czk, xf_xj, xf_xyk, xf_wxje,
                                  xf_zfbje, xf_zlje, a_name, xf_note, xf_zt, xf_zsrq, hs_zsfs, hs_myje, hs_zsje)
            values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, ?, 0, 0))"),
                   {payoutNo(), p.row->member, todayText, amount, state.curOperatorName,
                    p.row->topUp + QString::fromUtf16(gift.note) + QString::number(p.count)
                        + QString::fromUtf16(gift.unit),
                    QString::fromUtf16(gift.status), todayText, gift.payoutMode});
        dm.execSql(QStringLiteral("update jxc_hyxf set xf_zsrq=?, hs_zsje=round(ifnull(hs_zsje,0)-?, 8) where id=?"),
                   {todayText, amount, static_cast<long long>(p.row->id)});
    }
}

// A gift bound to consumption loses the instalments of the periods before `reference` in
// which the member bought nothing; the instalment of the current period stays claimable.
void lapse(db::TF_DataModule& dm, int mode, Distance distance, const QDate& reference)
{
    const QString referenceText = db::dateText(reference);
    for (const Schedule& s : schedules(dm, mode)) {
        const int missed = distance(s.lastPayout, reference);
        if (missed < 1)
            continue;
        dm.execSql(QStringLiteral("update jxc_hyxf set hs_zsje=round(ifnull(hs_zsje,0)-?, 8), xf_zsrq=? where id=?"),
                   {stored(s.instalment * missed), referenceText, static_cast<long long>(s.id)});
    }
    dm.execSql(QStringLiteral("update jxc_hyxf set hs_zsje=0 where hs_zsfs=? and hs_zsje<0"), {mode});
}

constexpr AutomaticGift kMonthly{1, -1, monthDistance, u"该单据充值按月赠送，本次赠送：", u"个月", u"按月到账"};
constexpr AutomaticGift kDaily{3, -3, dayDistance, u"该单据充值按天赠送，本次赠送：", u"天", u"按天到账"};

// Monthly automatic gifts are paid from this day of the month on.
constexpr int kMonthlyPayDay = 10;

void creditDue(db::TF_DataModule& dm, const common::RunState& state)
{
    const QDate today = dm.clock().today();
    QString number;
    const auto payoutNo = [&] {
        if (number.isEmpty()) {
            number = common::getNextDocNoForDate(dm, QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"),
                                                 QStringLiteral("XF"), db::dateText(today));
        }
        return number;
    };

    if (today.day() >= kMonthlyPayDay)
        payAutomatic(dm, state, kMonthly, payoutNo);
    lapse(dm, 2, monthDistance, today.addMonths(-1));
    payAutomatic(dm, state, kDaily, payoutNo);
    // Daily gifts bound to consumption lapse at every login, as the monthly ones do, whether
    // or not an automatic daily gift happened to be due as well.
    lapse(dm, 4, dayDistance, today.addDays(-1));

    if (number.isEmpty())
        return;
    dm.execSql(QStringLiteral(R"(
        update jxc_hyxx set hy_zhje=round(ifnull(hy_zhje,0)+(select total(p.xf_je) from jxc_hyxf p
            where p.gl_djh=? and p.hs_zsfs in (-1,-3) and p.hy_sn=jxc_hyxx.hy_sn), 8)
        where hy_sn in (select hy_sn from jxc_hyxf where gl_djh=? and hs_zsfs in (-1,-3)))"),
               {number, number});
}

}  // namespace

bool creditGiftInstalments(db::TF_DataModule& dm, const common::RunState& state)
{
    try {
        db::Transaction tx(dm.ADOConn);
        creditDue(dm, state);
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        // The run is gone as a whole; the next login pays what is due. The log may fail for
        // the same reason (a locked file), which must not stop the login either.
        try {
            common::writeLog(dm, state, QStringLiteral("会员充值赠送到账失败：") + QString::fromUtf8(e.what()));
        } catch (const std::exception&) {
        }
        return false;
    }
}

}  // namespace posting
