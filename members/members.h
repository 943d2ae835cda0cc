#pragma once
// Member cards in the back office: the statements of the member window's four lists, the
// delete with its business check, the status flip and the birthday window.

#include "db/value.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}

namespace members {

// The card that stands for a customer without one: never listed, never changed.
inline constexpr char16_t kBuiltInMember[] = u"100001";
bool isBuiltInMember(const QString& memberCode);

struct Statement {
    QString sql;
    db::Params params;
};

enum class StatusFilter { All, Usable, Blocked };

// The key as the lists look for it: trimmed, normalised like stored names, searched literally.
QString memberKey(const QString& typed);

enum class Comparison { Equal, Greater, Less };
struct NumberCondition {
    Comparison op = Comparison::Equal;
    double value = 0;
};
struct DateRange {
    QDate from;
    QDate to;   // included
};
// The advanced query's criteria: each one set adds its condition to the member list.
struct AdvancedCriteria {
    std::optional<QString> methodCode;
    std::optional<NumberCondition> points;    // hy_jf
    std::optional<NumberCondition> spend;     // hy_zje
    std::optional<NumberCondition> balance;   // hy_zhje
    std::optional<DateRange> birthday;
    std::optional<DateRange> joined;
    std::optional<DateRange> expiry;
    std::optional<QString> idNo;      // contained in hy_zjhm
    std::optional<QString> address;   // contained in hy_address
    StatusFilter status = StatusFilter::All;
};

// Page 1: every card but the built-in one, the key in card number, short code, name,
// fixed-line or mobile number, with the advanced criteria when given; newest first. The
// password column is never selected.
Statement memberListStatement(const QString& key, const QString& classCode, StatusFilter status,
                              const AdvancedCriteria& extra = {});
// Page 2: the till purchases of members between the two days (the whole last day), the key in
// card number, name or short code.
Statement purchaseStatement(const QDate& from, const QDate& to, const QString& key);
// Page 3: the stored-value movements with "实际存入" (sjje) = amount + bonus.
Statement movementStatement(const QDate& from, const QDate& to, const QString& key);
// Page 4: the members whose birthday lies within `days` days from today (0 or less means 10),
// today included; the window runs on into January past 31 December.
Statement birthdayStatement(const QDate& today, int days);
int birthdayDays(int typed);

// kMemberHasBusiness when a sales, return, till or gift-exchange document names
// the member, else "".
QString memberDeleteRefusal(db::TF_DataModule& dm, const QString& memberCode);
// Deletes the card and its movements and takes the referral points back from the referrer,
// all in one transaction; the photo beside the program goes after the commit.
void deleteMember(db::TF_DataModule& dm, const QString& memberCode, int referralPoints);
// The photo file of a member: "picture/HY<code>.jpg"; "" when the code cannot name a file.
QString memberPhotoPath(const QString& programFolder, const QString& memberCode);

// Blocks a usable card and releases a blocked one; the built-in card stays as it is.
void flipMemberStatus(db::TF_DataModule& dm, qint64 id);

// Shortest general form of a number in notes: 1.1, 100, 0.5.
QString shortNumber(double value);

}  // namespace members
