#pragma once
// "发送邮件": the daily report mail's sender, a window that is never shown. The main window's
// mail timer makes it and runs its sending; the settings window sends its test mail through it.

#include "members/daily_mail.h"
#include "shell/windows/module_windows.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"

namespace shell {

class TF_SendMail : public QDialog, public DailyMailSender {
    Q_OBJECT
public:
    TF_SendMail(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    void sendmail() override;
    TestMailResult testmail(const TestMailSettings& settings) override;

    members::DailyMailRun lastRun;   // what the last daily mail came to

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
};

}  // namespace shell
