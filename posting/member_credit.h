#pragma once
// The member side of a till sale or return: stored value spent, lifetime spend, visits,
// points with their special rules, cash back into the stored value, the automatic class
// upgrade, and the top-up gift instalments that a purchase releases. Cancelling a till sale or
// return in the back office takes what it recorded back.
//
// Points are whole numbers; every intermediate point figure is cut toward zero.

#include <QString>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace posting {

enum class MemberSaleMode {
    Sale,           // "XS": a paid till sale
    Return,         // "XT": a return taken at the till
    CancelSale,     // "unXS": the back office cancels the till sale's approval
    CancelReturn,   // "unXT": the back office cancels the till return's approval
};

// Updates the member from the till document `saleNo` (jxc_posxsd and its lines). A number
// without a till header reads as all zeros. Joins the caller's transaction.
void postPosMemberSale(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo,
                       const QString& member, MemberSaleMode mode);

// With the remainder carried over and points earned by spend: the member's spend that has not
// yet earned a point, hy_ye := trunc(hy_zje) mod amountPerPoint.
void updateMemberSpendRemainder(db::TF_DataModule& dm, const common::RunState& state, const QString& member);

// The class whose points range (both ends included) holds the total; "100001" when none does.
QString lookupMemberClass(db::TF_DataModule& dm, double points);

}  // namespace posting
