// The till's settings menu "系统功能" and the windows it opens: the grid's font, the keys, the
// print settings and the password; the cashier's sales and the receipt reprint; the held
// sales; the members' windows the program hands in; and cash in and out, customer returns and
// the handover, which ask a supervisor first.

#include "pos/windows/till_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "members/texts.h"
#include "pos/members_at_till.h"
#include "pos/texts.h"
#include "pos/till_start.h"
#include "pos/windows/cash_dialogs.h"
#include "pos/windows/handover_window.h"
#include "pos/windows/key_dialog.h"
#include "pos/windows/print_settings_dialog.h"
#include "pos/windows/return_windows.h"
#include "pos/windows/till_lists.h"
#include "pos/windows/till_member_panel.h"
#include "ui/data_grid.h"
#include "ui/error_rule.h"
#include "ui/messages.h"

#include <QFontDialog>
#include <QMenu>
#include <QTableView>

namespace pos {

// Captions and handlers sit side by side in one table, so a menu item is added or moved by editing
// a single row. An empty std::function marks an item that has nothing to open.
void TF_PosMainForm::buildMenu()
{
    PopupMenu_Set = new QMenu(this);
    // A members' window the program did not hand in leaves its item disabled.
    const auto given = [](const auto& window, std::function<void()> handler) {
        // A missing window swaps its handler for an empty function, which the loop below tests as
        // false: the item is then shown greyed and is never connected.
        return window ? handler : std::function<void()>();
    };
    const std::pair<const char*, std::function<void()>> items[] = {
        {"商品列表字体设置(&L)", [this] { fontSettingsClick(); }},
        {"打印当前收银员明细(&M)", [this] {
             TF_Posxs_Syymx detail(*dm_, *state_, this);
             modal(detail);
         }},
        {"快捷键设置(&N)", [this] { keySettingsClick(); }},
        {"打印设置(&O)", [this] { printSettingsClick(); }},
        {"修改密码(&P)", given(windows_.changePassword, [this] { passwordClick(); })},
        {"补打小票(&Q)", [this] {
             // The window lives on the stack for the length of the modal call. receiptOutput has
             // to be set before that call, because nothing after it can reach the window in time.
             TF_Posxs_Dyxp reprint(*dm_, *state_, this);
             reprint.receiptOutput = receiptOutput;
             modal(reprint);
         }},
        {"挂账查询(&R)", [this] { posJG(); }},
        {"兑换赠品(&S)", given(windows_.exchangeGifts, [this] { giftExchangeClick(); })},
        {"增加会员(&T)", given(windows_.addMember, [this] { newMemberClick(); })},
        {"会员充值(&U)", given(windows_.topUp, [this] { topUpClick(); })},
        {"入款(&V)", [this] { cashEntryClick(true); }},
        {"出款(&W)", [this] { cashEntryClick(false); }},
        {"顾客退货(&X)", [this] { returnClick(); }},
        {"换班(&Y)", [this] { btnHuanbanClick(); }},
        {"退出(&Z)", [this] { close(); }},
    };
    for (const auto& [text, handler] : items) {
        QAction* action = PopupMenu_Set->addAction(QString::fromUtf8(text));
        action->setEnabled(bool(handler));
        if (handler)
            connect(action, &QAction::triggered, this, handler);
    }
}

void TF_PosMainForm::fillLegend()
{
    ui::catchErrors([this] { RzPanel_Bottom->fillLegend(*dm_); });
}

void TF_PosMainForm::keySettingsClick()
{
    // Only an accepted dialog redraws the legend, but the session's keys are loaded again
    // whichever way it was closed.
    TF_PosKey keys(*dm_, *state_, this);
    if (modal(keys) == QDialog::Accepted)
        fillLegend();
    ui::catchErrors([this] { session_.keys = loadKey(*dm_); });
}

void TF_PosMainForm::fontSettingsClick()
{
    QFontDialog dialog(cxGrid->view()->font(), this);
    if (modal(dialog) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    // The size is stored first, so if storing throws, the grid keeps its old font. Only the point
    // size is taken over: choosing another family in 14 pt bold makes the grid 14 pt and leaves
    // its family and weight alone.
    ui::catchErrors([&] {
        saveGridFontSize(*dm_, chosen.pointSize());
        QFont f = cxGrid->view()->font();
        f.setPointSize(chosen.pointSize());
        cxGrid->view()->setFont(f);
    });
}

void TF_PosMainForm::passwordClick()
{
    windows_.changePassword(*dm_, *state_, this, runModal);
}

void TF_PosMainForm::printSettingsClick()
{
    TF_PosPrinSet settings(*dm_, *state_, QStringLiteral("posxs"), this);
    modal(settings);
}

void TF_PosMainForm::giftExchangeClick()
{
    windows_.exchangeGifts(*dm_, *state_, this, runModal);
}

void TF_PosMainForm::newMemberClick()
{
    if (windows_.addMember(*dm_, *state_, this, runModal))
        ui::notice(QString::fromUtf16(members::texts::kMemberAdded), this);
}

void TF_PosMainForm::topUpClick()
{
    // The top-up goes to the member of the open sale, so without one there is no code to pass on.
    if (!session_.member.present()) {
        ui::notice(QString::fromUtf16(kTopUpWithoutMember), this);
        return;
    }
    if (!windows_.topUp(*dm_, *state_, session_.member.code, this, runModal))
        return;
    // The new balance is read back from storage, not added up here. If the member is no longer
    // found the balance becomes empty; if the read throws, both session copies keep their old
    // value. The two copies must stay equal, so they are set together.
    ui::catchErrors([this] {
        const std::optional<TillMember> stored = readMember(*dm_, session_.member.code);
        session_.memberBalance = stored ? stored->balance : QString();
        session_.member.balance = session_.memberBalance;
    });
    showMember();
    ui::notice(QString::fromUtf16(kTopUpDone), this);
}

void TF_PosMainForm::returnClick()
{
    // Permission comes before the window exists, so a refusal leaves nothing to undo.
    if (!authorise(QString::fromUtf16(kReturnAuthorisation)))
        return;
    TF_Posxs_Th ret(*dm_, *state_, this);
    ret.runModal = runModal;
    ret.printReceipt = [this](const QString& number) { printReceipt(number, 1); };
    // The return keeps its refund to itself: the open sale, its member and balance stay.
    modal(ret);
}

void TF_PosMainForm::cashEntryClick(bool in)
{
    // The direction picks both the wording put to the supervisor and the window opened afterwards.
    if (!authorise(QString::fromUtf16(in ? kCashInAuthorisation : kCashOutAuthorisation)))
        return;
    if (in) {
        TF_Posxs_Rk entry(*dm_, *state_, this);
        modal(entry);
    } else {
        TF_Posxs_Ck entry(*dm_, *state_, this);
        modal(entry);
    }
}

void TF_PosMainForm::btnHuanbanClick()
{
    // A handover ends in closing the till, so it is refused while the sale still has lines.
    if (hasLines()) {
        ui::notice(QString::fromUtf16(kHandoverWhileSelling), this);
        return;
    }
    TF_Posxs_Hb handover(*dm_, *state_, session_.shiftStartTime, this);
    handover.receiptOutput = receiptOutput;
    modal(handover);
    // Leaving the window without handing over keeps the shift's start time and the till open. Only
    // a completed handover moves the start to now, and that happens before close().
    if (!handover.handedOver())
        return;
    session_.shiftStartTime = dm_->clock().nowText();
    close();
}

}  // namespace pos
