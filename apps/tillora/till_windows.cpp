/*
 * Builds the set of functions through which the till's main window opens windows of the shell and
 * member modules. The entries that take a runner construct their dialog on the stack, hand it to
 * that runner and destroy it on return, so the caller decides how a dialog is shown or answered.
 * Adding a member and topping up also report whether the dialog saved.
 */
#include "apps/tillora/till_windows.h"

#include "members/windows/card_dialogs.h"
#include "members/windows/gift_exchange_window.h"
#include "members/windows/top_up_windows.h"
#include "shell/skins.h"
#include "shell/windows/lock_window.h"
#include "shell/windows/login_window.h"
#include "shell/windows/password_window.h"
#include "shell/windows/skin_window.h"

namespace tillora {

pos::TillWindows tillWindows()
{
    using Run = pos::TillWindows::Run;
    pos::TillWindows windows;
    // The login takes no Run, so a caller that answers dialogs through its own runner does not
    // reach this one.
    windows.login = [](QWidget* parent, db::TF_DataModule& dm, common::RunState& state, const shell::LoginSteps& steps) {
        return shell::runLogin(parent, dm, state, shell::LoginMode::Till, steps);
    };
    windows.applySkin = [](db::TF_DataModule& dm) { shell::ChangeSkin(dm, shell::firstSkinName(dm)); };
    windows.lock = [](db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const Run& run) {
        shell::TF_Xtsd d(dm, state, parent);
        run(d);
    };
    windows.changePassword = [](db::TF_DataModule& dm, const common::RunState& state, QWidget* parent,
                                const Run& run) {
        shell::TF_PwdModi d(dm, state, parent);
        run(d);
    };
    windows.exchangeGifts = [](db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const Run& run) {
        members::TF_Dhzp d(dm, state, QString(), parent);
        run(d);
    };
    windows.addMember = [](db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const Run& run) {
        members::TF_Hygl_Add d(dm, state, QString(), parent);
        run(d);
        // Asked after the run and before d is destroyed; the runner's own result plays no part in
        // the answer.
        return d.saved();
    };
    windows.topUp = [](db::TF_DataModule& dm, const common::RunState& state, const QString& member, QWidget* parent,
                       const Run& run) {
        members::TF_Hyxf d(dm, state, member, parent);
        // Its payment window opens through the same runner.
        d.runDialog = run;
        // runDialog must be set by now, because the payment window opens from inside this call.
        run(d);
        return d.saved();
    };
    return windows;
}

}  // namespace tillora
