#pragma once
// Yesterday's figures mailed once a day: the workbooks the mail settings tick (goods sales
// summary, sales per class, salesman commission with the day's sales and returns, daily
// receipts) written off screen into a private folder, mailed from the own or the shared
// mailbox, and the folder removed whatever the outcome. And the settings window's test mail.

#include "members/mail.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace db {
class TF_DataModule;
struct Installation;
}
namespace common {
struct RunState;
}
namespace shell {
struct TestMailSettings;
}

namespace members {

// The mailbox a mail type sends from: 1 the own one (its address, server and code), 2 the
// installation's shared one to the address. None for type 0, or for type 2 without a shared
// mailbox configured.
std::optional<MailAccount> mailAccountFor(int type, const QString& address, const QString& server, const QString& authCode,
                                          const db::Installation& installation);

// Which workbooks the mail carries (e_fj1 .. e_fj4).
struct DailyAttachments {
    bool goods = false;        // 商品销售汇总表.xls
    bool classes = false;      // 商品销售分类统计表.xls
    bool salesmen = false;     // 业务员业绩统计.xls and 销售退货单据表.xls
    bool receipts = false;     // 入库日报.xls
};

// The workbooks of a day, in the mail's order, written into the folder under their names;
// their paths.
QStringList writeDailyAttachments(db::TF_DataModule& dm, const common::RunState& state, const QDate& day,
                                  const DailyAttachments& which, const QString& folder);

enum class DailyMailOutcome { NotDue, Sent, Failed };

struct DailyMailRun {
    DailyMailOutcome outcome = DailyMailOutcome::NotDue;
    QStringList attached;      // the file names, in their order
    QString error;             // why it failed (never a password)
};

// Sends yesterday's mail unless today's went already: a sent mail marks today in jxc_email;
// whatever the outcome the mail is no longer due in this run.
DailyMailRun sendDailyMail(db::TF_DataModule& dm, common::RunState& state, const db::Installation& installation,
                           const MailSettings& settings);

// "测试邮件" with the settings as typed, no attachment.
MailResult sendTestMail(const shell::TestMailSettings& typed, const db::Installation& installation,
                        const MailSettings& settings, const QDateTime& now);

}  // namespace members
