// The till's keys and what they do to the open sale: the function keys as the cashier has set
// them, the quantity and price panel, and the keys that open the member, held-sales, lock and
// supervisor windows.

#include "pos/windows/till_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "pos/members_at_till.h"
#include "pos/open_sale.h"
#include "pos/texts.h"
#include "pos/windows/held_sales_window.h"
#include "pos/windows/member_dialog.h"
#include "pos/windows/supervisor_dialog.h"
#include "pos/windows/till_member_panel.h"
#include "pos/windows/till_price_panel.h"
#include "ui/data_grid.h"
#include "ui/error_rule.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>

namespace pos {

bool TF_PosMainForm::FormKeyDown(QKeyEvent& key)
{
    // Everything below may use dm_, so no key is handled until it is set.
    if (!dm_)
        return false;
    // The open quantity and price panel takes over the keyboard: Escape does not close the till
    // and no function key changes the sale behind it.
    if (RzPanel_Spsl->isVisible())
        return RzPanel_Spsl->keyDown(key);
    if (key.key() == Qt::Key_F1) {
        // The legend counts as the bottom's part while the bottom is hidden too.
        if (RzPanel_Bottom->RzPanel_Bottom2->isHidden())
            return true;
        if (RzPanel_Bottom->isHidden())
            btnHelp2Click();
        else
            btnHelp1Click();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // One key may be assigned to several functions, which then run one after another in the order
    // returned. A key with no function gives an empty list and the answer false, so it counts as
    // not handled.
    const std::vector<TillFunction> called = functionsForKey(session_.keys, virtualKeyCode(key.key(), key.modifiers()));
    for (TillFunction f : called)
        runFunction(f);
    return !called.empty();
}

void TF_PosMainForm::runFunction(TillFunction f)
{
    // Taken once before the switch. Functions that need a line skip their work on an empty sale,
    // though some of them still clear tbh.
    const bool lines = hasLines();
    switch (f) {
    case TillFunction::DeleteCurrent:
        if (lines) {
            tbh->clear();
            delCurrRec();
            updateBottomHjje();
        }
        break;
    case TillFunction::DeleteAll:
        if (lines) {
            tbh->clear();
            delAllRec();
            updateBottomHjje();
        }
        break;
    case TillFunction::Hold:
        tbh->clear();
        if (lines)
            posGD();
        break;
    case TillFunction::Resume:
        tbh->clear();
        posJG();
        break;
    case TillFunction::SelectMember:
        posHy();
        tbh->clear();
        break;
    case TillFunction::OpenDrawer:
        tbh->clear();
        openDrawer();
        break;
    case TillFunction::ChangeQuantity:
        if (lines) {
            tbh->clear();
            posYxsp(false);
            ui::catchErrors([this] { hjje->setText(totalWithoutPseudo(*dm_, session_.saleNo)); });
        }
        break;
    case TillFunction::ChangeDiscount:
        if (lines) {
            // Without the cashier's own right to edit prices, a supervisor has to authorise each
            // use of this key. A refusal leaves before tbh is cleared, so what was typed stays.
            if (!state_->posAllowPriceEdit) {
                if (!authorise(QString::fromUtf16(kPriceChangeAuthorisation)))
                    break;
            }
            tbh->clear();
            posYxsp(true);
            ui::catchErrors([this] { hjje->setText(totalWithoutPseudo(*dm_, session_.saleNo)); });
        }
        break;
    case TillFunction::Pay:
        // paying_ guards against a second payment: a Pay key arriving while posFk is still running
        // only clears tbh. posFk is a hook and may be unset, in which case nothing is paid.
        if (lines && !paying_) {
            paying_ = true;
            if (posFk)
                posFk();
            paying_ = false;
        }
        tbh->clear();
        break;
    case TillFunction::LockScreen:
        tbh->clear();
        suoJi();
        break;
    case TillFunction::ShowPicture:
        tbh->clear();
        if (lines)
            dispPic();
        break;
    case TillFunction::MarkGift:
        tbh->clear();
        if (lines)
            setZp();
        break;
    }
}

void TF_PosMainForm::delCurrRec()
{
    if (!hasLines())
        return;
    // Delete, reload, then move, in this order: the grid shows the deleted line until it is
    // reloaded, and the move needs the new rows. Afterwards the last line is current, whichever
    // line was deleted. If the delete throws, the reload and the move are skipped.
    ui::catchErrors([this] {
        deleteLine(*dm_, currentLineId());
        openGridViewData(session_.saleNo);
        cxGrid->dataset()->last();
    });
    tbh->setFocus();
}

void TF_PosMainForm::delAllRec()
{
    if (!hasLines())
        return;
    // Answering no changes nothing in the sale and only gives the focus back to tbh.
    if (ui::confirm(QString::fromUtf16(kDeleteAllQuestion), this)) {
        ui::catchErrors([this] {
            deleteAllLines(*dm_, session_.saleNo, state_->curOperatorName);
            openGridViewData(session_.saleNo);
        });
    }
    tbh->setFocus();
}

void TF_PosMainForm::posYxsp(bool price)
{
    db::Dataset* lines = cxGrid->dataset();
    // The panel edits the current line, so it needs a current row as well as a sale with lines.
    if (!hasLines() || lines->recNo() < 0)
        return;
    const int rowHeight = cxGrid->view()->verticalHeader()->defaultSectionSize();
    // The lower left corner of comCk in the central widget's coordinates, the same system the
    // panel's move takes.
    const QPoint below = comCk->mapTo(centralWidget(), QPoint(0, comCk->height()));
    // Keeps the panel inside the right edge. With a width of 1000, a panel of 400 and below.x() at
    // 700, it goes to 600; a panel wider than the window starts at 0. Downwards, below.y() of 120
    // with rows of 30 gives 210, and 600 is the lowest position.
    RzPanel_Spsl->move(std::max(0, std::min(below.x(), centralWidget()->width() - RzPanel_Spsl->width())),
                       std::min(below.y() + rowHeight + 60, 600));
    RzPanel_Spsl->open(*lines, price);
}

void TF_PosMainForm::btnPanelSaveClick()
{
    const PanelSave save = RzPanel_Spsl->value();
    // Checked before anything is stored. A refusal leaves the panel open with its values, so the
    // cashier can correct them.
    const QString refusal = panelRefusal(save.values, state_->minDiscount);
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    ui::catchErrors([&] {
        // The row is remembered because the reload rebuilds the list. It is then limited to the
        // last row: row 4 in a list that comes back with four lines becomes row 3.
        const int row = cxGrid->dataset()->recNo();
        savePanel(*dm_, currentLineId(), session_.saleNo, state_->curOperatorName, save);
        openGridViewData(session_.saleNo);
        cxGrid->dataset()->moveTo(std::min(row, cxGrid->dataset()->recordCount() - 1));
        updateBottomHjje();
    });
    closePanel();
}

void TF_PosMainForm::closePanel()
{
    RzPanel_Spsl->setVisible(false);
    tbh->setFocus();
}

void TF_PosMainForm::setZp()
{
    if (!hasLines())
        return;
    ui::catchErrors([this] {
        const int row = cxGrid->dataset()->recNo();
        // The pos:: prefix is needed: inside this class plain setZp means the method itself, which
        // takes no arguments.
        pos::setZp(*dm_, currentLineId());
        updateBottomHjje();
        openGridViewData(session_.saleNo);
        cxGrid->dataset()->moveTo(row);
    });
    tbh->setFocus();
}

void TF_PosMainForm::dispPic()
{
    // The same key shows and hides the picture.
    if (Image_Pic->isVisible()) {
        Image_Pic->setVisible(false);
        return;
    }
    // Without a current row the goods number is empty, and the picture area is shown blank, as it
    // is when the file does not exist.
    const QString goods = cxGrid->dataset() && cxGrid->dataset()->recNo() >= 0
                              ? cxGrid->dataset()->fieldByName(u"g_sn").asString()
                              : QString();
    // The folder is joined without a separator, so programFolder() has to end in one. Goods 1001
    // gives picture/1001.jpg below it.
    const QString file = dm_->programFolder() + QStringLiteral("picture/") + goods + QStringLiteral(".jpg");
    if (!goods.isEmpty() && QFile::exists(file))
        Image_Pic->setPixmap(QPixmap(file));
    else
        Image_Pic->clear();
    Image_Pic->setVisible(true);
    Image_Pic->raise();
}

void TF_PosMainForm::suoJi()
{
    // The lock window comes in as a hook; if none is set, the key only clears tbh.
    if (windows_.lock)
        windows_.lock(*dm_, *state_, this, runModal);
}

void TF_PosMainForm::posHy()
{
    TF_Posxs_SeleHy select(*dm_, *state_, session_, this);
    // The dialog's result is not looked at. Member, lines and total are refreshed from the session
    // and database after a cancel too.
    modal(select);
    showMember();
    ui::catchErrors([this] { openGridViewData(session_.saleNo); });
    updateBottomHjje();
}

void TF_PosMainForm::posGD()
{
    // Set as the last step inside the guarded block, so an error in holding or reloading leaves it
    // false and the sale stays on the screen.
    bool held = false;
    ui::catchErrors([this, &held] {
        holdSale(*dm_, *state_, session_, currentStore(), currentStaff(), hjje->text());
        openGridViewData(session_.saleNo);
        held = true;
    });
    if (!held)
        return;
    ui::notice(QString::fromUtf16(kHeld), this);
    // Comes after the hold has succeeded, since it resets the screen for the next sale.
    setInitValue({});
}

void TF_PosMainForm::posJG()
{
    // A held sale can be resumed only into an empty screen; otherwise its lines would meet those
    // of the sale in progress.
    if (hasLines()) {
        ui::notice(QString::fromUtf16(kResumeWhileSelling), this);
        return;
    }
    // Emptied before the dialog runs, so a balance found afterwards comes from the resumed sale
    // and not from an earlier member.
    session_.memberBalance.clear();
    TF_Posxs_Jg resume(*dm_, *state_, session_, this);
    if (modal(resume) == QDialog::Accepted) {
        // The new screen of the resumed number keeps the member the held sale brought back.
        const QString balance = session_.memberBalance;
        setInitValue(session_.saleNo);
        session_.memberBalance = balance;
    }
    showMember();
    ui::catchErrors([this] { openGridViewData(session_.saleNo); });
    updateBottomHjje();
}

bool TF_PosMainForm::authorise(const QString& caption)
{
    // Made on the first request and reused. Although the window is also its Qt parent, it is
    // deleted only once: supervisor_ is destroyed before the QWidget base deletes its children,
    // and the dialog then leaves the parent's list.
    if (!supervisor_)
        supervisor_ = std::make_unique<TF_Posxs_Login>(*dm_, *state_, session_, this);
    return authoriseBySupervisor(*supervisor_, session_, caption, runModal);
}

}  // namespace pos
