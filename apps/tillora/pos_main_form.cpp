#include "apps/tillora/pos_main_form.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "db/installation.h"
#include "posting/gift_instalments.h"
#include "shell/windows/error_rule.h"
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
    loginSteps_.hasRight = [](db::TF_DataModule& dm, const common::RunState& state, const QString& group, int position) {
        return common::hasRight(dm, state, group, position);
    };
    loginSteps_.creditGiftInstalments = [](db::TF_DataModule& dm, const common::RunState& state) {
        posting::creditGiftInstalments(dm, state);
    };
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
        // A login that could not finish has not checked the till's right: the till ends.
        shell::ApplicationEvents1Exception(e);
    }
    if (!goOn) {
        QCoreApplication::exit(0);
        return;
    }
    try {
        common::loadSystemSettings(dm, state);
    } catch (const std::exception& e) {
        shell::ApplicationEvents1Exception(e);
    }
}
