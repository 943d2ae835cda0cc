#include "apps/tillora/member_windows.h"

#include "members/windows/card_dialogs.h"
#include "members/windows/gift_exchange_window.h"
#include "members/windows/top_up_windows.h"

namespace tillora {

pos::TillMemberWindows memberWindows()
{
    using Run = pos::TillMemberWindows::Run;
    pos::TillMemberWindows windows;
    windows.exchangeGifts = [](db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const Run& run) {
        members::TF_Dhzp d(dm, state, QString(), parent);
        run(d);
    };
    windows.addMember = [](db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const Run& run) {
        members::TF_Hygl_Add d(dm, state, QString(), parent);
        run(d);
        return d.saved();
    };
    windows.topUp = [](db::TF_DataModule& dm, const common::RunState& state, const QString& member, QWidget* parent,
                       const Run& run) {
        members::TF_Hyxf d(dm, state, member, parent);
        // Its payment window opens through the same runner.
        d.runDialog = run;
        run(d);
        return d.saved();
    };
    return windows;
}

}  // namespace tillora
