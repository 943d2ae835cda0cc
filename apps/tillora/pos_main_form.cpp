#include "apps/tillora/pos_main_form.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "db/installation.h"
#include "shell/error_rule.h"
#include "shell/skins.h"
#include "shell/windows/login_window.h"
#include "shell/windows/skin_window.h"

#include <QCoreApplication>
#include <QStatusBar>
#include <QTimer>

TF_PosMainForm::TF_PosMainForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("POS终端"));
    resize(1024, 720);
    // The steps of other parts of the system that a login runs, as they become available.
}

void TF_PosMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // After the message loop has started, so that ending the program from the login ends it.
    QTimer::singleShot(0, this, &TF_PosMainForm::FormShow);
}

void TF_PosMainForm::FormShow()
{
    db::TF_DataModule& dm = *db::F_DataModule;
    common::RunState& state = common::runState();
    statusBar()->showMessage(QString::fromUtf16(db::vendorShortBrand) + QStringLiteral("软件"));
    try {
        shell::ChangeSkin(dm, shell::firstSkinName(dm));
    } catch (const std::exception& e) {
        shell::ApplicationEvents1Exception(e);
    }
    bool goOn = false;
    try {
        goOn = shell::runLogin(this, dm, state, shell::LoginMode::Till, loginSteps_);
    } catch (const std::exception& e) {
        // The till does not run with a login it could not finish (the right is unchecked).
        shell::ApplicationEvents1Exception(e);
    }
    if (!goOn)
        QCoreApplication::exit(0);
}
