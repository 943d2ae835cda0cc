#pragma once
// The payment dialog's rules without the dialog: the amount due, the six tenders one at a time
// or combined, the rounding-off within the cashier's limit, the change and the checks before
// the sale is written.

#include <QString>
#include <array>

namespace pos {

enum class Tender { Cash, StoredValue, BankCard, InsuranceCard, WeChat, Alipay };
inline constexpr int kTenderCount = 6;

// The total as the main window shows it, cut (not rounded) after `decimals` places; with 0
// decimals its whole-number part.
double amountDue(const QString& totalText, int decimals);

class PaymentState {
public:
    // Y, the member's stored-value balance as the sale holds it ("" without member) and the
    // cashier's rounding-off limit. Proposes cash, or stored value as far as the balance goes.
    void prepare(double due, const QString& balanceText, double roundingLimit);

    double due() const { return due_; }
    double rounding() const { return rounding_; }
    double roundingLimit() const { return limit_; }
    double balance() const { return balance_; }
    QString balanceText() const { return balanceText_; }
    bool storedValueEnabled() const { return storedValueEnabled_; }
    bool combined() const { return combined_; }
    void setCombined(bool on) { combined_ = on; }
    double tender(Tender t) const { return tenders_[size_t(t)]; }
    const std::array<double, kTenderCount>& tenders() const { return tenders_; }
    double tenderSum() const;

    // Entering a tender's edit: without combined payment the whole amount due moves there.
    void enterTender(Tender t);
    // A value typed into a tender's edit: stored value no more than the balance; without
    // combined payment a tender above 0 clears the others.
    void typeTender(Tender t, double value);
    // A rounding-off typed: cut back to the limit, then taken off the first tender above 0.
    void typeRounding(double value);

    // M + the tenders − Y, as the dialog shows it ("0.00").
    double change() const;
    QString changeText() const;

    // The first refusal of the values, "" when they may be saved.
    QString refusal() const;
    // Whether the insufficient-balance question is asked: stored value usable, a member on the
    // sale and the amount due above the balance.
    bool asksBalance(bool hasMember) const;

private:
    double due_ = 0;
    double rounding_ = 0;
    double limit_ = 0;
    double balance_ = 0;
    QString balanceText_;
    bool storedValueEnabled_ = true;
    bool combined_ = false;
    std::array<double, kTenderCount> tenders_{};
};

}  // namespace pos
