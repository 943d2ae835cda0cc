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

inline constexpr char16_t kCompanyRequired[] = u"公司信息必须填写！";
inline constexpr char16_t kPosDecimalsTooMany[] =
    u"POS金额小数位数、POS单价小数位数、\r\n\r\nPOS重量小数位数，不能超过3位";
inline constexpr char16_t kSamePrefixes[] = u"计重前缀和计数前缀不能相同！";
inline constexpr char16_t kEnableReceiptQuestion[] =
    u"正常情况不需要【启用商品入库功能】，只有在仓库独立管理时才可以考虑启用本功能。\r\n\r\n"
    u"启用商品入库功能后，采购进货不会改变库存数量，必须经过【商品入库】操作才会改变库存数量。\r\n\r\n"
    u"不了解本功能工作过程的用户【不要启用商品入库功能】，以免增加您的工作量。\r\n\r\n"
    u"确认启用商品入库功能吗？";
inline constexpr char16_t kEnableIssueQuestion[] =
    u"正常情况不需要【启用商品出库功能】，只有在仓库独立管理时才可以考虑启用本功能。\r\n\r\n"
    u"启用商品出库功能后，商品销售不会改变库存数量，必须经过【商品出库】操作才会改变库存数量。\r\n\r\n"
    u"不了解本功能工作过程的用户【不要启用商品出库功能】，以免增加您的工作量。\r\n\r\n"
    u"确认启用商品出库功能吗？";
inline constexpr char16_t kReceiptOpen[] = u"至少有一种商品没有完成入库，\r\n\r\n";
inline constexpr char16_t kReceiptKept[] = u"不能取消商品入库功能！";
inline constexpr char16_t kIssueOpen[] = u"至少有一种商品没有完成出库，\r\n\r\n";
inline constexpr char16_t kIssueKept[] = u"不能取消商品出库功能！";
inline constexpr char16_t kMailAddressRequired[] = u"邮箱地址必须输入！";
inline constexpr char16_t kMailAddressWrong[] = u"邮箱地址不对，请重新输入！";
inline constexpr char16_t kMailServerRequired[] = u"SMTP邮件服务器和邮箱授权密码必须输入！";
inline constexpr char16_t kMailServerWrong[] = u"SMTP邮件服务器不正确，请重新输入！";
inline constexpr char16_t kRestoreDefaultsQuestion[] = u"您的操作要恢复系统默认设置，确认吗？";
inline constexpr char16_t kDefaultsRestored[] = u"默认系统设置已恢复！";
inline constexpr char16_t kMailSent[] = u"邮件发送成功！";
inline constexpr char16_t kMailFailed[] = u"邮件发送失败！";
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
