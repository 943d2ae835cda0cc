#pragma once
// "系统设置": the company data, the system parameters, the till, mobile-payment and mail
// settings, the defaults and the test mail. The rules are in shell/system_settings.h; the
// controls are made from the tables in the .cpp, one row per control and column.

#include "shell/system_settings.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_Xtcs : public QDialog {
    Q_OBJECT
public:
    TF_Xtcs(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ~TF_Xtcs() override;

    // Sends the test mail through the mail sender; none set answers failure.
    std::function<TestMailResult(const TestMailSettings&)> testmail;

    QTabWidget* pages;
    QLineEdit* tname;
    QLineEdit* tjc;
    QLineEdit* ttele;
    QLineEdit* tlxr;
    QLineEdit* taddress;
    QPushButton* btnDbSize;
    QLabel* lDbSize;
    QGroupBox* mobilePayGroup;
    QGroupBox* mailGroup;
    QComboBox* comLx;
    QLineEdit* tsmtp;
    QLineEdit* tsqpwd;
    QLineEdit* temail;
    QToolButton* btnMenu;
    QMenu* presetMenu;
    QCheckBox* chkFj[4];
    QPushButton* btnEmail;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnDefault;

    // The controls of the parameters by object name ("chkSprk", "comCgdj", "tzdzk", "tjzqz").
    QCheckBox* check(const QString& name) const { return checks_.value(name); }
    QComboBox* combo(const QString& name) const { return combos_.value(name); }
    ui::NumberEdit* numberEdit(const QString& name) const { return numbers_.value(name); }
    QLineEdit* textEdit(const QString& name) const { return texts_.value(name); }

    void FormActivate();
    void btnOKClick();
    // True when it saved (and closed the window).
    bool saveValue();
    void btnDefaultClick();
    void btnEmailClick();
    void lyxsqmmClick();
    void lSqbClick();

    // The form as the controls show it.
    SettingsForm form() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCompanyTab();
    QWidget* buildParametersTab();
    QWidget* buildPosTab();
    void comLxChanged();
    void openProgramFile(const QString& relative);

    struct Controls;
    db::TF_DataModule& dm_;
    common::RunState& state_;
    std::unique_ptr<Controls> c_;
    QHash<QString, QCheckBox*> checks_;
    QHash<QString, QComboBox*> combos_;
    QHash<QString, ui::NumberEdit*> numbers_;
    QHash<QString, QLineEdit*> texts_;
    bool loading_ = false;
    bool receiptAtOpening_ = false;
    bool issueAtOpening_ = false;
};

}  // namespace shell
