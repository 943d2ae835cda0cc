// The daily mail and the test mail against a fake mail server on 127.0.0.1: who sends to whom
// with which login, the message as a mail program reads it, the workbooks it carries, when it
// is not sent, and every way a send fails.

#include "members/daily_mail.h"
#include "tests/members/fake_peer.h"
#include "tests/support/sheet_cells.h"
#include "tests/support/test_db.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "db/installation.h"
#include "shell/system_settings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The path is joined at compile time, so CORVANE_MEMBERS_TEST_DIR must be defined by the build as
// a quoted string.
QString script()
{
    return QStringLiteral(CORVANE_MEMBERS_TEST_DIR "/fake_smtp.py");
}

QString at(int port)
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// The two numbers are time-outs in milliseconds, kept short so that the case with a server that
// never answers ends within seconds. An empty caFile names no extra certificate to trust.
members::MailSettings quick(const QString& caFile = {})
{
    return {caFile, 2000, 5000};
}

// A missing key or a value that is no array gives an empty list, because toArray() then returns an
// empty array.
QStringList texts(const QJsonValue& array)
{
    QStringList out;
    for (const QJsonValue& v : array.toArray())
        out << v.toString();
    return out;
}

// The test framework builds a new fixture for each TEST_F, so the database, the run state and the
// installation settings start fresh and no test sees another's e_date. The constructor fixes the
// clock at 1 March 2024, which makes 29 February the day reported.
class DailyMail : public ::testing::Test {
protected:
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    common::RunState state;
    db::Installation installation;

    DailyMail()
    {
        t.clock().set(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        state.mailDueToday = true;
        // XS1 carries a time of day and CJ1 only a date, so the choice of yesterday's rows has to
        // accept both forms. XS0, one day earlier, has a quantity of 9 so that it would show if it
        // were counted.
        exec("insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name) values ('G1', '医用纱布', 'YYSB', '1000', '包')");
        // Yesterday (2024 is a leap year) a sale and a receipt; the day before a sale that stays out.
        exec("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_je, gl_zje, gl_zcb, gl_lr, "
             "ghs_sn, ghs_name, ck_sn, ck_name, u_name) values "
             "('xs', 'XS1', '2024-02-29 10:00:00', 'G1', '医用纱布', 2, 40, 40, 24, 16, '100001', '零售客户', '100001', '默认仓库', ''), "
             "('xs', 'XS0', '2024-02-28', 'G1', '医用纱布', 9, 90, 90, 54, 36, '100001', '零售客户', '100001', '默认仓库', ''), "
             "('cj', 'CJ1', '2024-02-29', 'G1', '医用纱布', 10, 60, 60, 60, 0, '100001', '默认供货商', '100001', '默认仓库', '')");
    }

    // The statements hold Chinese text, so the literal is read as UTF-8 before it reaches the
    // database.
    void exec(const char* sql, const db::Params& params = {}) { t.dm().execSql(QString::fromUtf8(sql), params); }
    // The column name is put into the text because a name cannot be a bound parameter. There is no
    // where clause here or in the updates: the tests treat jxc_email as one row of settings.
    QString email(const char* column)
    {
        return t.dm().getSqlValue(QStringLiteral("select %1 from jxc_email").arg(QLatin1String(column)));
    }
    // Sending set up for one's own mailbox on that server, with the workbooks ticked.
    void ownMailbox(const QString& server, bool all = true)
    {
        // Blanking e_date makes the day count as unsent again, which lets a test call this
        // repeatedly, as the loop over the failures does.
        exec("update jxc_email set e_lx=1, e_email='boss@a.cn', e_smtp=?, e_sqpwd='secret-code', e_send=1, e_date=''",
             {server});
        // The fourth tick stays on whatever the argument says, so even with all set to false one
        // tick remains.
        exec("update jxc_email set e_fj1=?, e_fj2=?, e_fj3=?, e_fj4=1", {int(all), int(all), int(all)});
    }
    members::DailyMailRun send(const members::MailSettings& settings = quick())
    {
        return members::sendDailyMail(t.dm(), state, installation, settings);
    }
};

}  // namespace

// One send is followed from the stored settings to the server's log, then into the attached files,
// and last to the marks it leaves behind. The second attempt at the end depends on the first
// having stored its date.
TEST_F(DailyMail, YesterdaysWorkbooksFromTheOwnMailboxToItself)
{
    members_test::FakePeer server(script(), {QStringLiteral("accept")});
    ownMailbox(at(server.port()));
    const members::DailyMailRun run = send();
    EXPECT_EQ(run.outcome, members::DailyMailOutcome::Sent) << run.error.toStdString();
    // Four ticks give five workbooks: e_fj3 alone brings both 业务员业绩统计.xls and 销售退货单据表.xls, as the
    // shared mailbox test shows. The order matters, since the attachments are fetched by position
    // further down.
    const QStringList names = {"商品销售汇总表.xls", "商品销售分类统计表.xls", "业务员业绩统计.xls", "销售退货单据表.xls", "入库日报.xls"};
    EXPECT_EQ(run.attached, names);

    const std::vector<QJsonObject> log = server.requests();
    // A complete send leaves two records, first the login and then the message. The assertion must
    // stop the test here, because the lines below index both.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].value("user").toString() + u'|' + log[0].value("password").toString() + u'|' +
                  log[0].value("auth").toString(),
              QStringLiteral("boss@a.cn|secret-code|LOGIN"));
    const QJsonObject mail = log[1];
    EXPECT_EQ(mail.value("mail").toString() + u'>' + texts(mail.value("rcpt")).join(u','), QStringLiteral("boss@a.cn>boss@a.cn"));
    EXPECT_EQ(mail.value("subject").toString(), QStringLiteral("2024-02-29 日数据报表"));
    EXPECT_EQ(mail.value("text").toString(), QStringLiteral("2024-02-29 日数据报表，详见附件。"));
    EXPECT_EQ(mail.value("charset").toString(), QStringLiteral("gb2312"));
    EXPECT_EQ(mail.value("priority").toString(), QStringLiteral("1"));
    EXPECT_EQ(texts(mail.value("attachments")), names);

    // The workbooks hold yesterday's rows only.
    QFile::rename(server.filePath(QStringLiteral("attachment1")), server.filePath(QStringLiteral("goods.xls")));
    const testing_support::SheetCells goods = testing_support::readSheetCells(server.filePath(QStringLiteral("goods.xls")));
    ASSERT_TRUE(goods.error.isEmpty()) << goods.error.toStdString();
    // One heading row and one row for G1. Had XS0 come in as well, G1 would show 2 + 9 = 11 or
    // take a third row.
    ASSERT_EQ(goods.rows.size(), 2);
    EXPECT_TRUE(goods.rows[1].contains(QStringLiteral("text:G1")));
    EXPECT_TRUE(goods.rows[1].contains(QStringLiteral("number:2.0"))) << goods.rows[1].join(u'|').toStdString();
    // The files are numbered from 1 in the order of the names above, so the fifth is the receipts
    // workbook.
    QFile::rename(server.filePath(QStringLiteral("attachment5")), server.filePath(QStringLiteral("receipts.xls")));
    const testing_support::SheetCells receipts = testing_support::readSheetCells(server.filePath(QStringLiteral("receipts.xls")));
    ASSERT_EQ(receipts.rows.size(), 2);
    EXPECT_EQ(receipts.rows[0].value(0), QStringLiteral("text:供货商名称"));
    EXPECT_TRUE(receipts.rows[1].contains(QStringLiteral("number:10.0"))) << receipts.rows[1].join(u'|').toStdString();

    // The date stored is the day of sending, 1 March, not the day reported in the subject, 29
    // February.
    EXPECT_EQ(email("e_date"), QStringLiteral("2024-03-01"));
    EXPECT_FALSE(state.mailDueToday);
    EXPECT_TRUE(QDir(t.folder()).entryList({QStringLiteral("*.xls")}, QDir::Files).isEmpty()) << "nothing left behind";

    // Sent today: another attempt sends nothing.
    state.mailDueToday = true;
    EXPECT_EQ(send().outcome, members::DailyMailOutcome::NotDue);
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(state.mailDueToday);
}

// With e_lx=2 the login comes from the installation's shared account and e_email is only the
// recipient. With e_lx=1 the same address is login, sender and recipient at once.
TEST_F(DailyMail, TheSharedMailboxSendsToTheAddressAndOnlyTheTickedWorkbooksGo)
{
    members_test::FakePeer server(script(), {QStringLiteral("accept")});
    exec("update jxc_email set e_lx=2, e_email='boss@a.cn', e_smtp='', e_sqpwd='', e_send=1, e_fj1=0, e_fj2=0, e_fj3=1, "
         "e_fj4=0");
    // Without a shared mailbox nothing connects.
    EXPECT_EQ(send().outcome, members::DailyMailOutcome::Failed);
    EXPECT_TRUE(server.requests().empty());

    installation.sharedMailAccount = QStringLiteral("shared@mail.cn");
    installation.sharedMailServer = at(server.port());
    installation.sharedMailAuthCode = QStringLiteral("shared-code");
    // Nothing but the installation has changed since the failure, so a failed attempt does not bar
    // a later call on the same day.
    const members::DailyMailRun run = send();
    EXPECT_EQ(run.outcome, members::DailyMailOutcome::Sent) << run.error.toStdString();
    const std::vector<QJsonObject> log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].value("user").toString() + u'|' + log[0].value("password").toString(),
              QStringLiteral("shared@mail.cn|shared-code"));
    EXPECT_EQ(log[1].value("mail").toString() + u'>' + texts(log[1].value("rcpt")).join(u','),
              QStringLiteral("shared@mail.cn>boss@a.cn"));
    EXPECT_EQ(texts(log[1].value("attachments")), (QStringList{"业务员业绩统计.xls", "销售退货单据表.xls"}));
}

// After a failure e_date stays blank, so the day is not recorded as sent, while mailDueToday drops
// to false, so the attempt is over for this run.
TEST_F(DailyMail, EveryFailureKeepsTheDayAndEndsTheAttempt)
{
    struct Case {
        const char* mode;
        const char* why;
    };
    const Case cases[] = {{"refuseauth", "a refused login"}, {"refusercpt", "a refused recipient"},
                          {"drop", "a dropped connection"}, {"silent", "a server that never answers"}};
    // The mode is an argument of the script, so each case needs a server process of its own. The
    // flag is raised again each time because the previous failure cleared it.
    for (const Case& c : cases) {
        members_test::FakePeer server(script(), {QString::fromUtf8(c.mode)});
        ownMailbox(at(server.port()));
        state.mailDueToday = true;
        const members::DailyMailRun run = send();
        EXPECT_EQ(run.outcome, members::DailyMailOutcome::Failed) << c.why;
        EXPECT_FALSE(run.error.isEmpty()) << c.why;
        // The error text must not repeat the mailbox's authorisation code, even when it is the
        // login that was refused.
        EXPECT_FALSE(run.error.contains(QStringLiteral("secret-code"))) << c.why;
        EXPECT_EQ(email("e_date"), QString()) << c.why;
        EXPECT_FALSE(state.mailDueToday) << c.why;
    }
    ownMailbox(at(members_test::FakePeer::closedPort()));
    EXPECT_EQ(send().outcome, members::DailyMailOutcome::Failed) << "nothing listening";
    ownMailbox(QStringLiteral("user:secret@127.0.0.1"));
    EXPECT_EQ(send().outcome, members::DailyMailOutcome::Failed) << "a server with a login in it";
}

// The same server is tried twice, first without its certificate and then with it. Only the last
// tick is set, since the attachments do not matter here.
TEST_F(DailyMail, StartTlsWhenOfferedWithTheCertificateChecked)
{
    members_test::FakePeer server(script(), {QStringLiteral("starttls")});
    ownMailbox(at(server.port()), false);
    // Not trusted: the send fails, nothing goes in clear.
    EXPECT_EQ(send().outcome, members::DailyMailOutcome::Failed);
    // An empty log means that not even the login was sent before the certificate was rejected.
    EXPECT_TRUE(server.requests().empty());
    // The script writes cert.pem beside its log, and naming it as caFile is the only difference
    // from the failed attempt.
    const members::DailyMailRun run = send(quick(server.filePath(QStringLiteral("cert.pem"))));
    EXPECT_EQ(run.outcome, members::DailyMailOutcome::Sent) << run.error.toStdString();
    const std::vector<QJsonObject> log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[1].value("tls").toBool());
}

// The settings come from the typed values and not from jxc_email, which the test leaves untouched.
TEST_F(DailyMail, TheTestMailTakesTheTypedSettingsAndNoAttachment)
{
    members_test::FakePeer server(script(), {QStringLiteral("accept")});
    const shell::TestMailSettings typed{shell::kMailOwnCode, QStringLiteral(" me@b.cn "), at(server.port()), QStringLiteral("typed")};
    const members::MailResult sent = members::sendTestMail(typed, installation, quick(), t.dm().clock().now());
    EXPECT_TRUE(sent.sent) << sent.error.toStdString();
    const std::vector<QJsonObject> log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].value("user").toString() + u'|' + log[0].value("password").toString(), QStringLiteral("me@b.cn|typed"));
    EXPECT_EQ(log[1].value("subject").toString(), QStringLiteral("测试邮件"));
    EXPECT_EQ(log[1].value("text").toString(), QStringLiteral("测试邮件，没有其他信息了。"));
    EXPECT_TRUE(texts(log[1].value("attachments")).isEmpty());
    EXPECT_EQ(email("e_date"), QString()) << "the test mail marks no day";
}

// Zero is a number but not positive, and none is no number at all; both fall back. The comparison
// is with a default-constructed MailSettings, so the test holds when the defaults change.
TEST(MailSettings, ATimeOutThatIsNoPositiveNumberKeepsItsDefault)
{
    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("corvane.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[mail]\ncaFile=/etc/ca.pem\nconnectTimeoutMs=0\ntimeoutMs=none\n");
    // Closing writes out the buffered text, without which the load could find an empty file.
    ini.close();
    const members::MailSettings s = members::MailSettings::load(folder.path() + u'/');
    EXPECT_EQ(s.caFile, QStringLiteral("/etc/ca.pem"));
    EXPECT_EQ(s.connectTimeoutMs, members::MailSettings{}.connectTimeoutMs);
    EXPECT_EQ(s.timeoutMs, members::MailSettings{}.timeoutMs);
}
