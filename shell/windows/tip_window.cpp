/*
 * Shows one usage tip at a time in a dialog, with buttons to page through the tips and a check box
 * for showing it at program start. A show event resets the window and picks the opening tip for
 * today's date; that tip and the paged ones go through showTip, which records the tip through the
 * data module and puts its text on screen. currentTipId_ ties the steps together: it names the tip
 * that paging starts from, and 0 turns paging off. The exit button and Esc also store the check
 * box.
 */
#include "shell/windows/tip_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "shell/tip_of_the_day.h"
#include "shell/windows/pictures.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

TF_Mryt::TF_Mryt(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      Image1(new QLabel(this)),
      lblTip(new QLabel(this)),
      chkShow(new QCheckBox(QStringLiteral("启动时显示"), this)),
      btnPrior(new QPushButton(QStringLiteral("上一贴"), this)),
      btnNext(new QPushButton(QStringLiteral("下一贴"), this)),
      btnExit(new QPushButton(QStringLiteral("退出"), this)),
      dm_(dm),
      state_(state)
{
    setWindowTitle(QStringLiteral("每日一贴"));
    Image1->setPixmap(brandPicture(QSize(120, 200), QStringLiteral("每日一贴")));
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setWordWrap(true);
    lblTip->setFixedWidth(290);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTip->setMinimumHeight(140);

    auto* box = new QGroupBox(QStringLiteral("操作提示"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(lblTip, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(Image1);
    body->addWidget(box, 1);
    auto* foot = ui::dialogButtonRow({btnPrior, btnNext, btnExit});
    foot->insertWidget(0, chkShow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(foot);

    connect(btnPrior, &QPushButton::clicked, this, &TF_Mryt::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TF_Mryt::btnNextClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Mryt::btnExitClick);
    // Esc leaves as "退出" does, keeping the switch; closing by the frame keeps nothing.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Escape)
            return false;
        btnExitClick();
        return true;
    });
}

void TF_Mryt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Mryt::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    lblTip->clear();
    // If openingTip finds nothing, the id stays 0 and both paging buttons do nothing.
    currentTipId_ = 0;
    // Must come before showTip, which hands the state of this box to recordTipShown; set later, a
    // stale state would be recorded with the opening tip.
    chkShow->setChecked(showTipAtStart(dm_));
    if (const auto tip = openingTip(dm_, dm_.clock().today()))
        showTip(*tip);
}

void TF_Mryt::showTip(const Tip& tip)
{
    currentTipId_ = tip.id;
    recordTipShown(dm_, tip.id, chkShow->isChecked(), dm_.clock().today());
    lblTip->setText(tip.text);
}

void TF_Mryt::btnNextClick()
{
    if (currentTipId_ == 0)
        return;   // no tip to page from
    // When no tip comes back, the one on screen stays and nothing is recorded.
    if (const auto tip = nextTip(dm_, currentTipId_))
        showTip(*tip);
}

void TF_Mryt::btnPriorClick()
{
    if (currentTipId_ == 0)
        return;
    if (const auto tip = previousTip(dm_, currentTipId_))
        showTip(*tip);
}

void TF_Mryt::btnExitClick()
{
    setShowTipAtStart(dm_, chkShow->isChecked());
    accept();
}

}  // namespace shell
