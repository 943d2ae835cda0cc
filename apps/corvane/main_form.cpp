#include "apps/corvane/main_form.h"

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "db/installation.h"
#include "shell/error_rule.h"
#include "shell/skins.h"
#include "shell/windows/login_window.h"
#include "shell/windows/skin_window.h"

#include <QCoreApplication>
#include <QTimer>

TF_MainForm::TF_MainForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf16(db::vendorShortBrand) + QStringLiteral("corvane ")
                   + QString::fromUtf16(db::productVersion));
    resize(1024, 720);
    loginSteps_.loadSystemSettings = common::loadSystemSettings;
    loginSteps_.upgradeDatabase = shell::upgradeAtLogin;
    // The gift instalments join loginSteps_.creditGiftInstalments when the posting of member
    // credits is there.
}

void TF_MainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // After the message loop has started, so that ending the program from the login ends it.
    QTimer::singleShot(0, this, &TF_MainForm::FormShow);
}

void TF_MainForm::FormShow()
{
    db::TF_DataModule& dm = *db::F_DataModule;
    common::RunState& state = common::runState();
    skin_ = new shell::TF_Skin(dm, state, this);
    try {
        shell::ChangeSkin(dm, shell::firstSkinName(dm));
    } catch (const std::exception& e) {
        shell::ApplicationEvents1Exception(e);
    }
    if (!shell::runLogin(this, dm, state, shell::LoginMode::Start, loginSteps_)) {
        QCoreApplication::exit(0);
        return;
    }
}
