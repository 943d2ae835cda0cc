/*
 * Keeps the operator at a modal, frameless window until the password of state_.curOperatorName
 * passes checkLogin. Showing it sets unlocked_ to false; btnOKClick, reached from the button or
 * F5, sets it to true just before accept(). Both done() and closeEvent() consult that flag, so a
 * request to close without the right password leaves the window standing.
 */
#include "shell/windows/lock_window.h"

#include "common/run_state.h"
#include "shell/texts.h"
#include "ui/error_rule.h"
#include "shell/login.h"
#include "shell/windows/pictures.h"
#include "ui/dialog_parts.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

TF_Xtsd::TF_Xtsd(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      lAdmin(new QLabel(this)),
      tpwd(new QLineEdit(this)),
      btnOK(new QPushButton(QStringLiteral("解    锁(F5)"), this)),
      dm_(dm),
      state_(state)
{
    setModal(true);
    const QSize size(460, 300);
    setFixedSize(size);
    // The picture fills the window; the controls sit on it.
    auto* picture = new QLabel(this);
    picture->setPixmap(lockPicture(size));
    picture->setGeometry(rect());
    // The picture is created after the controls and would be painted over them; lower() puts it
    // beneath its siblings.
    picture->lower();

    ui::makePasswordField(tpwd);
    tpwd->setFixedWidth(200);
    lAdmin->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
    btnOK->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(lAdmin);
    row->addWidget(tpwd);
    row->addWidget(btnOK);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(3);
    layout->addLayout(row);
    layout->addStretch(1);

    connect(btnOK, &QPushButton::clicked, this, &TF_Xtsd::btnOKClick);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TF_Xtsd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Xtsd::FormActivate()
{
    // rect().center() of the 460 x 300 window is (229, 149); on a free area of 1920 x 1080 at the
    // origin, with its centre at (959, 539), the window goes to (730, 390).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    unlocked_ = false;
    lAdmin->setText(state_.curOperatorName);
    tpwd->clear();
    tpwd->setFocus();
}

bool TF_Xtsd::FormKeyDown(QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_F4:       // Alt+F4 must not close the frameless window
    case Qt::Key_Escape:   // nor Esc, as it would close a dialog
        return true;
    case Qt::Key_F5:
        btnOKClick();
        return true;
    default:
        return false;
    }
}

void TF_Xtsd::btnOKClick()
{
    try {
        if (checkLogin(dm_, state_.curOperatorName, tpwd->text())) {
            // Must come before accept(), which ends in done(): with the flag still false that call
            // would do nothing.
            unlocked_ = true;
            accept();
            return;
        }
    } catch (const std::exception& e) {
        // An exception from the check leaves the window locked and the typed password in place for
        // another try.
        ui::ApplicationEvents1Exception(e);
        return;
    }
    ui::notice(QString::fromUtf16(kLockWrongPassword), this);
    tpwd->clear();
    tpwd->setFocus();
}

// QDialog's accept() and reject() both arrive here, so returning without the base call keeps the
// modal loop running.
void TF_Xtsd::done(int result)
{
    if (unlocked_)
        QDialog::done(result);
}

void TF_Xtsd::closeEvent(QCloseEvent* event)
{
    if (!unlocked_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

}  // namespace shell
