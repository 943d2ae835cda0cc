/*
 * Mails yesterday's reports as workbooks, unless today is already marked as sent, and sends test
 * mails. sendDailyMail reads the first jxc_email row, chooses a mailbox with mailAccountFor, has
 * writeDailyAttachments fill a temporary folder, loads the files into the message and sends it.
 * e_date records success, so a failed attempt leaves it unchanged and a later call may try again.
 * sendTestMail shares the choice of mailbox but works from typed settings and touches no database.
 */
#include "members/daily_mail.h"

#include "common/run_state.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "db/installation.h"
#include "members/texts.h"
#include "sales/sales_query.h"
#include "shell/system_settings.h"
#include "statistics/commission.h"
#include "statistics/daily_reports.h"
#include "statistics/sales_statistics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace members {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

}  // namespace

std::optional<MailAccount> mailAccountFor(int type, const QString& address, const QString& server, const QString& authCode,
                                          const db::Installation& installation)
{
    // Sender and recipient are the same mailbox here, because both callers pass in the address
    // they also send to.
    if (type == shell::kMailOwnCode)
        return MailAccount{server.trimmed(), address.trimmed(), authCode.trimmed(), address.trimmed()};
    // All three values must be present in the installation. If one is empty the result is nullopt,
    // as for any other type, and the callers report kNoMailbox.
    if (type == shell::kMailShared && !installation.sharedMailAccount.isEmpty() && !installation.sharedMailServer.isEmpty() &&
        !installation.sharedMailAuthCode.isEmpty())
        return MailAccount{installation.sharedMailServer, installation.sharedMailAccount, installation.sharedMailAuthCode,
                           installation.sharedMailAccount};
    return std::nullopt;
}

QStringList writeDailyAttachments(db::TF_DataModule& dm, const common::RunState& state, const QDate& day,
                                  const DailyAttachments& which, const QString& folder)
{
    const QDir dir(folder);
    QStringList paths;
    // Records the path before the file is written and hands it to the writer. The lambda returns a
    // copy, so later additions to paths cannot invalidate it. The order of the calls is the order
    // of the attachments.
    const auto add = [&](const char16_t* name) {
        paths << dir.filePath(t(name));
        return paths.back();
    };
    // Every row of the day: no party, key, class or warehouse of whoever is logged in.
    statistics::SalesFilter sales;
    sales.from = day;
    sales.to = day;
    if (which.goods) {
        const auto page = statistics::GoodsPage::PerGoods;
        statistics::writeStatisticXls(dm, statistics::goodsStatistic(page), statistics::goodsQuery(page, sales),
                                      add(u"商品销售汇总表.xls"));
    }
    if (which.classes) {
        const auto page = statistics::GoodsPage::PerClass;
        statistics::writeStatisticXls(dm, statistics::goodsStatistic(page), statistics::goodsQuery(page, sales),
                                      add(u"商品销售分类统计表.xls"));
    }
    // This switch gives two workbooks, so all four switches together make five files.
    if (which.salesmen) {
        statistics::CommissionRequest request;
        request.from = day;
        request.to = day;
        request.operatorName = state.curOperatorName;
        // Must run before the dataset named by commissionSummary() is read, since the rows to
        // write come from this build.
        statistics::buildCommissionSummary(dm, request);
        db::Dataset& commission = dm.query(statistics::commissionSummary().dataset);
        statistics::writeStatisticXls(commission, statistics::commissionSummary(), add(u"业务员业绩统计.xls"));
        commission.close();
        sales::exportDayDocuments(dm, state, day, add(u"销售退货单据表.xls"));
    }
    if (which.receipts) {
        statistics::DailyReportFilter receipts;
        receipts.from = day;
        receipts.to = day;
        const auto side = statistics::ReportSide::Receipts;
        const auto daily = statistics::ReportPeriod::Daily;
        statistics::writeStatisticXls(dm, statistics::reportSums(side, daily),
                                      statistics::reportSumsQuery(side, daily, receipts), add(u"入库日报.xls"));
    }
    return paths;
}

DailyMailRun sendDailyMail(db::TF_DataModule& dm, common::RunState& state, const db::Installation& installation,
                           const MailSettings& settings)
{
    DailyMailRun run;
    // One attempt per run, whatever comes of it.
    state.mailDueToday = false;
    db::Dataset mail(QStringLiteral("jxc_email"), dm.ADOConn);
    mail.setSql(QStringLiteral("select * from jxc_email order by id"));
    mail.open();
    const QString today = dm.clock().todayText();
    if (mail.isEmpty() || mail.fieldByName(u"e_date").asString() == today)
        return run;
    // Set ahead of the work so that each early return below counts as a failure; only a completed
    // send changes it.
    run.outcome = DailyMailOutcome::Failed;
    const QString to = mail.fieldByName(u"e_email").asString().trimmed();
    const std::optional<MailAccount> account =
        mailAccountFor(mail.fieldByName(u"e_lx").asInteger(), to, mail.fieldByName(u"e_smtp").asString(),
                       mail.fieldByName(u"e_sqpwd").asString(), installation);
    if (!account) {
        run.error = t(texts::kNoMailbox);
        return run;
    }
    // Filled by position, so the order of the columns must match the field order of
    // DailyAttachments. With all four off the mail still goes out, without attachments.
    const DailyAttachments which{mail.fieldByName(u"e_fj1").asBoolean(), mail.fieldByName(u"e_fj2").asBoolean(),
                                 mail.fieldByName(u"e_fj3").asBoolean(), mail.fieldByName(u"e_fj4").asBoolean()};
    // A run on Tuesday reports Monday, while e_date receives Tuesday.
    const QDate yesterday = dm.clock().today().addDays(-1);
    // The workbooks live in a folder of this run only, gone after the attempt.
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        run.error = folder.errorString();
        return run;
    }
    MailMessage message;
    message.from = account->from;
    message.to = to;
    message.subject = yesterday.toString(QStringLiteral("yyyy-MM-dd")) + t(u" 日数据报表");
    message.body = message.subject + t(u"，详见附件。");
    // Files are read whole into the message, which then no longer depends on the folder. One
    // unreadable file stops the mail; attached may by then name the files before it.
    for (const QString& path : writeDailyAttachments(dm, state, yesterday, which, folder.path())) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            run.error = file.errorString();
            return run;
        }
        const QString name = QFileInfo(path).fileName();
        message.attachments.push_back({name, file.readAll()});
        run.attached << name;
    }
    const MailResult sent = sendMail(*account, message, settings, dm.clock().now());
    if (!sent.sent) {
        run.error = sent.error;
        return run;
    }
    // Reached only after a successful send. today was read at the start, so a send that passes
    // midnight still marks the day it began on. Without a where clause every row gets the date,
    // though only the first is read.
    dm.execSql(QStringLiteral("update jxc_email set e_date=?"), {today});
    run.outcome = DailyMailOutcome::Sent;
    return run;
}

MailResult sendTestMail(const shell::TestMailSettings& typed, const db::Installation& installation,
                        const MailSettings& settings, const QDateTime& now)
{
    const std::optional<MailAccount> account =
        mailAccountFor(typed.type, typed.address, typed.server, typed.authCode, installation);
    if (!account)
        return {false, t(texts::kNoMailbox)};
    MailMessage message;
    message.from = account->from;
    // The test goes to the typed address even with the shared mailbox, where the sender is the
    // shared account.
    message.to = typed.address.trimmed();
    message.subject = t(u"测试邮件");
    message.body = t(u"测试邮件，没有其他信息了。");
    return sendMail(*account, message, settings, now);
}

}  // namespace members
