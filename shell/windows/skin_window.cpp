/*
 * Applies a skin to the whole application and lets an operator pick one in a small dialog.
 * Choosing an entry loads and shows that skin at once through ChangeSkin; the OK button stores the
 * name for the operator, and setAdminSkin looks it up again later.
 */
#include "shell/windows/skin_window.h"

#include "common/run_state.h"
#include "shell/skins.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace shell {

void ChangeSkin(db::TF_DataModule& dm, const QString& name)
{
    // Loaded before anything is changed: if this throws, the present look stays.
    const LoadedSkin skin = loadSkin(dm, name);
    // The style sheets are drawn on the same base style on every machine.
    if (qApp->style()->name() != QStringLiteral("fusion"))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    qApp->setStyleSheet(skin.styleSheet);
}

// Applies the current operator's stored skin. Errors are not caught here and reach the caller.
void setAdminSkin(db::TF_DataModule& dm, const common::RunState& state)
{
    ChangeSkin(dm, operatorSkin(dm, state.curOperatorName));
}

TF_Skin::TF_Skin(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent), comSkin(new QComboBox(this)), btnOK(new QPushButton(QStringLiteral("确定更换"), this)),
      dm_(dm), state_(state)
{
    setWindowTitle(QStringLiteral("更换皮肤"));
    // Filled before the signal is connected, so opening the dialog does not switch the skin.
    comSkin->addItems(skinNames());
    comSkin->setMaxVisibleItems(20);
    btnOK->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请选择皮肤："), this));
    row->addWidget(comSkin, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    resize(320, sizeHint().height());

    connect(comSkin, &QComboBox::currentIndexChanged, this, &TF_Skin::comSkinPropertiesChange);
    connect(btnOK, &QPushButton::clicked, this, &TF_Skin::btnOKClick);
}

void TF_Skin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Skin::FormActivate()
{
    ui::applyFormFontSize(this, state_.formFontSize);
    try {
        // Without the blocker, selecting the stored skin would call comSkinPropertiesChange and
        // load it again.
        const QSignalBlocker quiet(comSkin);
        // The index fits because the box was filled from the same skinNames(). An unknown name
        // gives -1, no selection.
        comSkin->setCurrentIndex(int(skinNames().indexOf(operatorSkin(dm_, state_.curOperatorName))));
    } catch (const std::exception& e) {
        ui::ApplicationEvents1Exception(e);
    }
}

void TF_Skin::comSkinPropertiesChange()
{
    // Nothing is selected, so there is no name to load.
    if (comSkin->currentIndex() < 0)
        return;
    try {
        ChangeSkin(dm_, comSkin->currentText());
    } catch (const std::exception& e) {
        ui::ApplicationEvents1Exception(e);
    }
}

void TF_Skin::btnOKClick()
{
    if (comSkin->currentIndex() >= 0) {
        try {
            storeOperatorSkin(dm_, state_.curOperatorName, comSkin->currentText());
        } catch (const std::exception& e) {
            ui::ApplicationEvents1Exception(e);
            // A failed store leaves the dialog open. With no selection, nothing is stored and the
            // dialog just closes.
            return;
        }
    }
    accept();
}

}  // namespace shell
