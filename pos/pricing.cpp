/*
 * Decides a new line's price and rate, whether a special applies or a batch has expired, and the
 * panel's figures and refusals. It reads neither database nor clock: callers pass in the figures
 * and the time. The result of specialInForce goes into PriceInputs before priceLine is called.
 */
#include "pos/pricing.h"

#include "db/value.h"
#include "pos/texts.h"

namespace pos {

LinePrice priceLine(const PriceInputs& in)
{
    LinePrice out{in.basePrice, 1};
    if (in.memberDay) {
        out.discount = in.hasMember ? in.memberDayDiscount : 1;
    } else {
        if (in.hasMember)
            out.discount = in.memberClassDiscount;
        if (in.goodsDiscount != 1 && out.discount == 1)
            out.discount = in.goodsDiscount;
        if (in.classDiscount)
            out.discount = *in.classDiscount;
        // Price and rate are replaced together, so the member's rate is not taken off again: base
        // 10 at 0.9 with a member price of 8 gives 8 at rate 1.
        if (in.special && !in.classDiscount) {
            if (in.hasMember && in.memberPrice != 0)
                out = {in.memberPrice, 1};
            else if (!in.hasMember && in.specialPrice != 0)
                out = {in.specialPrice, 1};
        }
    }
    if (out.discount <= 0)
        out.discount = 1;
    return out;
}

bool specialInForce(bool onSpecial, bool hasPeriod, const QString& from, const QString& to, const QDateTime& now)
{
    if (!onSpecial)
        return false;
    if (!hasPeriod)
        return true;
    const auto moment = [](const QString& text) {
        QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid())
            t = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        return t;
    };
    const QDateTime a = moment(from);
    const QDateTime b = moment(to);
    // Milliseconds are dropped so that a special ending at 18:00:00 still holds at 18:00:00.500.
    const QDateTime n(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return a.isValid() && b.isValid() && a <= n && n <= b;
}

bool isBatchExpired(const QString& batchNo, const QString& expiry, const QDate& today)
{
    if (batchNo.isEmpty() || expiry.isEmpty() || expiry == u"0000-00")
        return false;
    // Compared as text: an expiry of "2024-06" or "2024-06-30" is not below "2024-06", but is
    // below "2024-07".
    return today.toString(QStringLiteral("yyyy-MM")) > expiry;
}

double panelPrice(double rate, double originalPrice)
{
    return db::roundTo(rate * originalPrice, 2);
}

double panelRate(double price, double originalPrice)
{
    if (originalPrice <= 0)
        return 1;
    return db::roundTo(price / originalPrice, 4);
}

QString panelRefusal(const PanelValues& v, double minDiscount)
{
    if (v.price < 0)
        return QString::fromUtf16(kNegativePrice);
    if (v.quantity <= 0)
        return QString::fromUtf16(kQuantityNotPositive);
    if (v.rate < minDiscount)
        return minDiscountText(numberText(minDiscount));
    return {};
}

QString numberText(double v)
{
    return db::realText(v);
}

}  // namespace pos
