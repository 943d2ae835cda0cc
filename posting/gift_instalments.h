#pragma once
// Top-up gifts paid into a member's stored value in instalments. At every login the automatic
// instalments that have fallen due since their last payout are paid (monthly ones from the
// 10th of the month on, daily ones every day), the unclaimed instalments of the gifts bound to
// consumption lapse, and the amounts paid are credited to the members' stored value. The
// instalments bound to consumption themselves are paid at a till sale (member_credit.h).

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace posting {

// Runs as one transaction that takes the write lock at once, so two logins at the same moment
// cannot both pay what is due: the second finds it paid. An error rolls the whole run back,
// is written to the operator log and answered with false; the login goes on either way.
bool creditGiftInstalments(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace posting
