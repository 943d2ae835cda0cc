#pragma once
// The rules of the settings window "系统设置": what it reads, the checks of a save in their
// order, the forms in which the company row, the system parameters, the till and the mail
// settings are stored, the restoring of the defaults and the test mail.
//
// The window holds the values of its controls by column; the columns come from the window's
// own tables, never from input. A save changes the rows in place, so columns the window has
// no control for keep what they hold.

#include "db/value.h"

#include <QString>
#include <array>
#include <functional>
#include <map>

namespace db {
class TF_DataModule;
}

namespace shell {

// The stamp that makes the next back-office login run the whole database upgrade.
inline constexpr char16_t kUpgradeEverything[] = u"1900-01-01";

// A row's values by column.
using ColumnMap = std::map<QString, db::Value>;

struct CompanyForm {
    QString name;
    QString shortName;
    QString tele;
    QString contact;
    QString address;
};

enum MailType { kMailNone = 0, kMailOwnCode = 1, kMailShared = 2 };

struct MailForm {
    int type = kMailNone;
    QString server;
    QString authCode;
    QString address;
    std::array<bool, 4> attach{};   // e_fj1 to e_fj4
};

// What the window shows and saves.
struct SettingsForm {
    CompanyForm company;
    ColumnMap xtcs;   // the jxc_xtcs columns of the window's controls
    ColumnMap pos;    // the jxc_poscs columns
    MailForm mail;
    // As the goods receipt and goods issue boxes were when the window opened.
    bool receiptAtOpening = false;
    bool issueAtOpening = false;
};

// The first rows of jxc_company, jxc_xtcs, jxc_poscs and jxc_email, every column; the boxes
// at opening follow the stored settings.
SettingsForm readSettings(db::TF_DataModule& dm);

// What is written: the trimmed, sanitised company texts cut to their lengths, and the system
// parameters with their rules (decimals into 0 to 8, the minimum discount only with discounts
// and never negative, the tax rate only with tax, the fixed print rows and the totals decimals
// only with their boxes, ...).
CompanyForm storedCompany(const CompanyForm& typed);
ColumnMap storedParameters(const ColumnMap& typed);
// The mail row: e_fj1 to e_fj4, e_fj9, e_smtp, e_sqpwd, e_email, e_lx, e_date and e_send.
ColumnMap storedMail(const MailForm& typed);

// The refusal of the mail settings, "" when they are complete (no mail counts as complete).
QString mailRefusal(const MailForm& mail);

// The questions of a save; the window asks them in message boxes, tests answer from a script.
class SettingsQuestions {
public:
    virtual ~SettingsQuestions() = default;
    virtual bool confirm(const QString& text) = 0;   // "信息提醒", Yes and No
};

struct SaveOutcome {
    bool saved = false;
    QString refusal;              // the message of the check that stopped the save
    bool untickReceipt = false;   // the operator did not want goods receipt after all
    bool untickIssue = false;
};

// The checks in their order, then in one transaction: the lines of a receipt or issue box
// that was already off marked as done, the company row, the system parameters, the till row
// and the mail row, each changed in place.
SaveOutcome saveSettings(db::TF_DataModule& dm, const SettingsForm& form, SettingsQuestions& ask);

// The refusal to restore the defaults while a receipt line is not fully received or a sale
// line not fully issued; "" otherwise.
QString restoreDefaultsRefusal(db::TF_DataModule& dm);
// The system parameters, the till and the mail rows from their seeds, in one transaction,
// stamped so that the next login upgrades everything; the company row stays.
void restoreDefaults(db::TF_DataModule& dm);

// What the test mail sends with: the typed settings, trimmed.
struct TestMailSettings {
    int type = kMailNone;
    QString address;
    QString server;
    QString authCode;
};
// What the sender of a test mail answered: sent, or why not (never a password).
struct TestMailResult {
    bool sent = false;
    QString reason;
};
// The notice after a test mail ("" when the type is none and nothing is sent): a refusal of
// the settings, or what `send` answered, with a failed send's reason as its detail.
struct TestMailNotice {
    QString text;
    QString detail;
};
TestMailNotice testMail(const MailForm& mail, const std::function<TestMailResult(const TestMailSettings&)>& send);

}  // namespace shell
