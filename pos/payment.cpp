/*
 * Holds the figures of one payment and keeps the tenders in step with the amount due. prepare
 * resets them and must run first; typed tenders and rounding then change the state, while change
 * and refusal are worked out from it at each call.
 */
#include "pos/payment.h"

#include "db/value.h"
#include "pos/texts.h"

namespace pos {

double amountDue(const QString& totalText, int decimals)
{
    // The cut is made on the text, so no binary fraction can shift a digit: "12.58" with 1 decimal
    // becomes "12.5".
    const QString text = totalText.trimmed();
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return db::Value(text).toDouble();
    if (decimals <= 0)
        return db::Value(text.left(point)).toDouble();
    return db::Value(text.left(point + 1 + decimals)).toDouble();
}

void PaymentState::prepare(double due, const QString& balanceText, double roundingLimit)
{
    due_ = due;
    balanceText_ = balanceText.isEmpty() ? QStringLiteral("0") : balanceText;
    balance_ = db::Value(balanceText_).toDouble();
    rounding_ = 0;
    limit_ = roundingLimit;
    combined_ = false;
    tenders_ = {};
    tenders_[size_t(Tender::Cash)] = due;
    storedValueEnabled_ = balanceText_ != u"0";
    // A balance of 30 against 100 due proposes 30 stored value and 70 cash, even though combined_
    // is off.
    if (balance_ >= due) {
        tenders_[size_t(Tender::Cash)] = 0;
        tenders_[size_t(Tender::StoredValue)] = due;
    } else if (balance_ > 0) {
        tenders_[size_t(Tender::StoredValue)] = balance_;
        tenders_[size_t(Tender::Cash)] = db::roundTo(due - balance_, 8);
    }
}

double PaymentState::tenderSum() const
{
    double sum = 0;
    for (double t : tenders_)
        sum += t;
    return sum;
}

void PaymentState::enterTender(Tender t)
{
    if (combined_)
        return;
    tenders_ = {};
    tenders_[size_t(t)] = due_;
}

void PaymentState::typeTender(Tender t, double value)
{
    if (t == Tender::StoredValue && value > balance_)
        value = balance_;
    tenders_[size_t(t)] = value;
    if (!combined_ && value > 0) {
        for (size_t i = 0; i < tenders_.size(); ++i)
            if (i != size_t(t))
                tenders_[i] = 0;
    }
}

void PaymentState::typeRounding(double value)
{
    rounding_ = value > limit_ ? limit_ : value;
    for (size_t i = 0; i < tenders_.size(); ++i) {
        if (tenders_[i] > 0) {
            // Worked out from due_ and not from the tender's old value, so retyping replaces the
            // earlier rounding: with 100 due, 60 cash and 40 by card, a rounding of 5 makes cash
            // 55.
            const double others = tenderSum() - tenders_[i];
            tenders_[i] = db::roundTo(due_ - rounding_ - others, 8);
            break;
        }
    }
}

double PaymentState::change() const
{
    // Rounding keeps a tiny binary remainder below zero from being refused as a short tender.
    return db::roundTo(rounding_ + tenderSum() - due_, 2);
}

QString PaymentState::changeText() const
{
    return QString::number(change(), 'f', 2);
}

QString PaymentState::refusal() const
{
    for (double t : tenders_)
        if (t < 0)
            return QString::fromUtf16(kNegativeTender);
    if (change() < 0)
        return QString::fromUtf16(kTenderShort);
    if (rounding_ > limit_)
        return roundingLimitText(db::realText(limit_));
    // Cash above 99999 passes as long as it does not exceed the amount due.
    const double cash = tenders_[size_t(Tender::Cash)];
    if (cash > due_ && cash > 99999)
        return QString::fromUtf16(kTenderTooHigh);
    return {};
}

bool PaymentState::asksBalance(bool hasMember) const
{
    return storedValueEnabled_ && hasMember && due_ > balance_;
}

}  // namespace pos
