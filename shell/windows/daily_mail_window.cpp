/*
 * Passes the daily and the test mail on to the members functions, with the installation data and
 * the mail settings. The settings are loaded from the program folder at each sending, so a change
 * counts from the next mail on.
 */
#include "shell/windows/daily_mail_window.h"

#include "db/clock.h"
#include "db/data_module.h"
#include "shell/system_settings.h"

namespace shell {

TF_SendMail::TF_SendMail(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state)
{
    setObjectName(QStringLiteral("TF_SendMail"));
    setWindowTitle(QStringLiteral("发送邮件"));
}

void TF_SendMail::sendmail()
{
    // A failure shows nothing: the mail goes again at the next login.
    lastRun = members::sendDailyMail(dm_, state_, dm_.installation(), members::MailSettings::load(dm_.programFolder()));
}

TestMailResult TF_SendMail::testmail(const TestMailSettings& settings)
{
    // The test mail gets the time from the data module's clock and leaves lastRun alone.
    const members::MailResult sent = members::sendTestMail(settings, dm_.installation(),
                                                           members::MailSettings::load(dm_.programFolder()),
                                                           dm_.clock().now());
    return {sent.sent, sent.error};
}

}  // namespace shell
