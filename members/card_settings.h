#pragma once
// What a member card is worth: the points rules (the one row of jxc_jfsz), the special-points
// goods, the member classes, the discount methods and the top-up gift rules. Every save runs
// in one transaction with its checks inside it and returns the refusal text, "" when it saved.

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace members {

// ---- Points rules -------------------------------------------------------------------------

struct PointsRules {
    int rule = 1;                   // jf_jfgz: 0 at top-up, 1 at sale
    double amountPerPoint = 0;      // jf_mfje
    int multiFactor = 0;            // jf_dbjf
    QDate multiFrom, multiTo;       // jf_dbrq1, jf_dbrq2; invalid when stored empty or unreadable
    int birthdayMode = 0;           // jf_srjflx: 0 the day itself, 1 days before and after
    int birthdayFactor = 0;         // jf_srjfbs
    int birthdayDays = 0;           // jf_srjfts
    bool carryRemainder = false;    // jf_yelj
    int memberDay = 0;              // jf_hyr: 0 none, 1 monthly, 2 single range
    QString monthlyFrom, monthlyTo; // jf_hyrmy1, jf_hyrmy2 ("01" to "31")
    QDate singleFrom, singleTo;     // jf_hyr1, jf_hyr2
    double memberDayRate = 0;       // jf_hyrzk
    int exchangeFrequency = 0;      // jf_icktype
};

PointsRules loadPointsRules(db::TF_DataModule& dm);
// The first check that fails, "" when the rules may be saved.
QString pointsRulesRefusal(const PointsRules& rules);
// Stores the rules in their stored forms (period dates only with a factor, a member day only
// with a discount between 0 and 1) and reloads them into the run-time state.
QString savePointsRules(db::TF_DataModule& dm, common::RunState& state, const PointsRules& rules);

// ---- Special-points goods -----------------------------------------------------------------

// Enabled real products that are (or are not) special-points goods, by code.
QString specialGoodsSql(bool special);
// Marks the product, or with `wholeClass` every product of exactly its class code (disabled
// ones too), as earning `points` per item. kNegativePoints for negative points.
QString setSpecialPoints(db::TF_DataModule& dm, const QString& goodsCode, int points, bool wholeClass);
void clearSpecialPoints(db::TF_DataModule& dm, const QString& goodsCode);

// ---- Member classes -----------------------------------------------------------------------

inline constexpr char16_t kBuiltInCode[] = u"100001";   // the built-in class and method

struct MemberClass {
    QString name;
    QString rateText;   // as typed; empty is refused
    double pointsFrom = 1;
    double pointsTo = 1;
};
// Adds a class (no id) or changes the one with that id; its code stays. A rate that is no
// number is the conversion error, and nothing is stored.
QString saveMemberClass(db::TF_DataModule& dm, std::optional<qint64> id, const MemberClass& memberClass);
QString memberClassChangeRefusal(const QString& classCode);
QString memberClassDeleteRefusal(db::TF_DataModule& dm, const QString& classCode);
void deleteMemberClass(db::TF_DataModule& dm, const QString& classCode);

// ---- Discount methods ---------------------------------------------------------------------

enum MethodKind { DepositBonus = 0, SpendToCash = 1, TopUpGift = 2 };

struct DiscountMethod {
    QString name;
    int kind = DepositBonus;
    double factor = 1;   // kind 0
    double spend = 0;    // kind 1
    double cash = 0;     // kind 1
};
QString methodKindText(int kind);
QString methodNote(const DiscountMethod& method);
bool topUpGiftMethodExists(db::TF_DataModule& dm);
// Adds a method (no id) or changes the one with that id; a change keeps its kind.
QString saveDiscountMethod(db::TF_DataModule& dm, std::optional<qint64> id, const DiscountMethod& method);
QString discountMethodChangeRefusal(const QString& methodCode);
QString discountMethodDeleteRefusal(db::TF_DataModule& dm, const QString& methodCode);
void deleteDiscountMethod(db::TF_DataModule& dm, const QString& methodCode);

// ---- Top-up gift rules --------------------------------------------------------------------

struct GiftRule {
    double topUp = 0;
    double gift = 0;
    int mode = 0;          // 0 at once, 1 monthly, 2 monthly at a purchase, 3 daily, 4 daily at a purchase
    double instalment = 0;
};
QString giftModeText(int mode);
QString giftNote(const GiftRule& rule);
// Adds a rule (no id) or changes the one with that id; top-up amounts are unique after
// rounding to 8 places.
QString saveGiftRule(db::TF_DataModule& dm, std::optional<qint64> id, const GiftRule& rule);
void deleteGiftRule(db::TF_DataModule& dm, qint64 id);

}  // namespace members
