/*
 * Asks for operator and password, then carries a checked login through completeLogin and
 * setAdminSkin before the dialog closes. FormActivate prepares the dialog when it is shown: font,
 * size, operator list and an emptied loginConfirmed. btnOKClick and btnCancelClick set that string
 * to "1" where the program may go on, and done() reads it to decide whether endProgram runs.
 * runLogin wraps the dialog for a program's start, takes over the ending and adds the till's right
 * check.
 */
#include "shell/windows/login_window.h"

#include "common/operator_log.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/installation.h"
#include "shell/texts.h"
#include "shell/windows/pictures.h"
#include "shell/windows/skin_window.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

// The hint text given to lMsg here is provisional: comAdminPropertiesChange rewrites it for the
// chosen operator when the dialog is shown.
TF_Login::TF_Login(db::TF_DataModule& dm, common::RunState& state, LoginMode mode, LoginSteps steps, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      comAdmin(new QComboBox(this)),
      tpwd(new QLineEdit(this)),
      lMsg(new QLabel(QStringLiteral("初始密码为空"), this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("取消(Esc)"), this)),
      endProgram([] { QCoreApplication::exit(0); }),
      dm_(dm),
      state_(state),
      mode_(mode),
      steps_(std::move(steps))
{
    auto* banner = new QLabel(this);
    banner->setPixmap(brandPicture(QSize(400, 110), QString::fromUtf16(db::vendorShortBrand) + QStringLiteral("corvane版")));
    auto* side = new QLabel(this);
    side->setPixmap(keyPicture(QSize(72, 72)));

    ui::makePasswordField(tpwd);
    comAdmin->setEditable(false);
    lMsg->setStyleSheet(QStringLiteral("color: #c00000"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户名称："), comAdmin);
    fields->addRow(QStringLiteral("用户密码："), tpwd);
    fields->addRow(QString(), lMsg);
    auto* middle = new QHBoxLayout;
    middle->addWidget(side, 0, Qt::AlignTop);
    middle->addLayout(fields, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(banner);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addLayout(middle);
    body->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    layout->addLayout(body);

    connect(btnOK, &QPushButton::clicked, this, &TF_Login::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Login::btnCancelClick);
    connect(comAdmin, &QComboBox::currentIndexChanged, this, &TF_Login::comAdminPropertiesChange);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TF_Login::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Login::FormActivate()
{
    try {
        // The font comes first because sizeHint() below depends on it. An exception is shown, and
        // the dialog goes on with the font it has.
        ui::applyFormFontSize(this, setFormFontSize(dm_, state_));
    } catch (const std::exception& e) {
        ui::ApplicationEvents1Exception(e);
    }
    setFixedSize(sizeHint());
    setWindowTitle(QString::fromUtf16(db::vendorShortBrand) + QStringLiteral("corvane版 ---- 操作员登录"));
    // With a parent, QDialog places itself over it; without one the dialog is centred here, once
    // its size is fixed.
    if (!parentWidget())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    btnOK->setEnabled(true);
    fillOperators();
    tpwd->clear();
    tpwd->setFocus();
    // A dialog shown a second time must not carry the answer of the previous login.
    loginConfirmed.clear();
}

void TF_Login::fillOperators()
{
    {
        // clear() and the first addItem() can change the current index, and the connected handler
        // would query the password each time. With signals blocked, the one call after this block
        // asks for the final choice, or just clears the hint when the list is empty.
        const QSignalBlocker quiet(comAdmin);
        comAdmin->clear();
        try {
            for (const OperatorChoice& op : loginOperators(dm_))
                comAdmin->addItem(op.name, op.code);
        } catch (const std::exception& e) {
            ui::ApplicationEvents1Exception(e);
        }
        if (comAdmin->count() > 0)
            comAdmin->setCurrentIndex(0);
    }
    comAdminPropertiesChange();
}

void TF_Login::comAdminPropertiesChange()
{
    // Cleared before the question, so an operator with a password, an empty list or an exception
    // leaves no stale hint.
    lMsg->clear();
    if (comAdmin->currentIndex() < 0)
        return;
    try {
        if (!operatorHasPassword(dm_, comAdmin->currentText()))
            lMsg->setText(QStringLiteral("初始密码为空"));
    } catch (const std::exception& e) {
        ui::ApplicationEvents1Exception(e);
    }
}

bool TF_Login::FormKeyDown(QKeyEvent& key)
{
    if (ui::isEnterKey(key) || key.key() == Qt::Key_F5) {
        // Also while the button is disabled after a failed step: Enter and F5 try again.
        btnOKClick();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        btnCancelClick();
        return true;
    }
    return false;
}

void TF_Login::btnOKClick()
{
    try {
        const std::optional<OperatorRow> op = checkLogin(dm_, comAdmin->currentText(), tpwd->text());
        if (!op) {
            ui::notice(QString::fromUtf16(kWrongPassword), this);
            tpwd->clear();
            tpwd->setFocus();
            return;
        }
        btnOK->setEnabled(false);
        completeLogin(dm_, state_, *op, mode_, steps_);
        // Set once completeLogin has returned: an exception there skips this line, and closing the
        // dialog afterwards still counts as unconfirmed.
        loginConfirmed = QStringLiteral("1");
        setAdminSkin(dm_, state_);
    } catch (const std::exception& e) {
        // The dialog stays open with its button disabled; Enter and F5 still try again.
        ui::ApplicationEvents1Exception(e);
        return;
    }
    accept();
}

// The title bar's close button goes through reject() without passing here, so even in
// ChangeOperator mode it does not confirm the login.
void TF_Login::btnCancelClick()
{
    if (mode_ == LoginMode::ChangeOperator)
        loginConfirmed = QStringLiteral("1");   // the previous operator stays logged in
    reject();
}

void TF_Login::done(int result)
{
    // The base call hides the dialog and stores its result first. An empty endProgram is skipped,
    // because calling an empty std::function throws.
    QDialog::done(result);
    if (loginConfirmed != QStringLiteral("1") && endProgram)
        endProgram();
}

bool runLogin(QWidget* parent, db::TF_DataModule& dm, common::RunState& state, LoginMode mode, const LoginSteps& steps)
{
    TF_Login login(dm, state, mode, steps, parent);
    login.endProgram = {};   // the caller ends the program on a false answer
    login.exec();
    if (login.loginConfirmed != QStringLiteral("1"))
        return false;
    if (mode == LoginMode::Till) {
        // Written before the right is checked, so a refused login is logged too: the right
        // password without the till right gives the log line, then the notice, then false.
        common::writeLog(dm, state, QStringLiteral("登录POS系统"));
        if (!mayUseTill(dm, state, steps)) {
            ui::notice(QString::fromUtf16(kNoTillRight), parent);
            return false;
        }
    }
    return true;
}

}  // namespace shell
