/*
 * Explains how grid columns are rearranged and switches the shared run state into layout mode on
 * confirmation. Showing the window clears gridLayoutEditing and only btnOKClick sets it to "1", so
 * leaving by any other way ends with the mode off.
 */
#include "shell/windows/grid_hint_window.h"

#include "common/run_state.h"
#include "ui/dialog_parts.h"
#include "ui/key_preview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

TF_GridMsg::TF_GridMsg(common::RunState& state, QWidget* parent)
    : QDialog(parent),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnExit(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      state_(state)
{
    setWindowTitle(QStringLiteral("列表信息界面布局调整操作提示"));
    auto* title = new QLabel(QStringLiteral("操作提示："), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* mouse = new QLabel(QStringLiteral("鼠标右键"), this);
    mouse->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    // One sentence split over three labels, so that the middle words can have their own colour;
    // zero spacing and the final stretch keep the parts together.
    auto* save = new QHBoxLayout;
    save->setSpacing(0);
    save->addWidget(new QLabel(QStringLiteral("调整结束后使用"), this));
    save->addWidget(mouse);
    save->addWidget(new QLabel(QStringLiteral("保存调整的结果。"), this));
    save->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("您可以用鼠标调整当前列表中的列的宽度，"), this));
    layout->addWidget(new QLabel(QStringLiteral("可以使用鼠标移动列的位置。"), this));
    layout->addLayout(save);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnExit}));

    connect(btnOK, &QPushButton::clicked, this, &TF_GridMsg::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TF_GridMsg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Cleared at each showing, so a mode left on from an earlier confirmation does not survive a
    // cancel.
    state_.gridLayoutEditing.clear();
}

bool TF_GridMsg::FormKeyDown(QKeyEvent& key)
{
    return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
}

void TF_GridMsg::btnOKClick()
{
    // Set before accept(), so the caller finds the mode on when the dialog has closed.
    state_.gridLayoutEditing = QStringLiteral("1");
    accept();
}

}  // namespace shell
