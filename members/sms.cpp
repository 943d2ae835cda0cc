/*
 * Fills, sends and logs text messages to members. A template gets its placeholders replaced and
 * the signature appended, then sendSms encodes the result as a form and hands it to the gateway.
 * sendTopUpSms runs the whole path for a top-up: text, send, number, log row in jxc_smshy. The
 * account, the on/off switch, the template and the signature come from the run state, while the
 * gateway's address and time limits come from the ini file.
 */
#include "members/sms.h"

#include "members/http_post.h"

#include "common/doc_numbers.h"
#include "common/run_state.h"
#include "db/clock.h"
#include "db/data_module.h"

#include <QSettings>

namespace members {

// The folder must end with a path separator, because the file name is joined straight onto it. The
// struct's own defaults serve as fallbacks, so a missing file or key leaves 3000 and 5000 ms in
// force.
SmsGatewaySettings SmsGatewaySettings::load(const QString& programFolder)
{
    SmsGatewaySettings s;
    const QSettings ini(programFolder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    s.baseUrl = ini.value(QStringLiteral("sms/gatewayUrl"), s.baseUrl).toString();
    s.connectTimeoutMs = ini.value(QStringLiteral("sms/connectTimeoutMs"), s.connectTimeoutMs).toInt();
    s.timeoutMs = ini.value(QStringLiteral("sms/timeoutMs"), s.timeoutMs).toInt();
    return s;
}

std::unique_ptr<SmsGateway> installationGateway(db::TF_DataModule& dm)
{
    return std::make_unique<CurlSmsGateway>(SmsGatewaySettings::load(dm.programFolder()));
}

bool CurlSmsGateway::post(const QByteArray& formBody)
{
    // Trailing slashes are cut so that the path joined below brings the only one: a base ending in
    // "//" loses both.
    QString base = settings_.baseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    return httpPost({base + QStringLiteral("/shortMessage?"), "application/x-www-form-urlencoded", formBody,
                     settings_.connectTimeoutMs, settings_.timeoutMs, {}, false})
        .delivered;
}

// The blank is kept out of the percent-encoding so that it can become "+" afterwards. A plus sign
// in the text is already %2B by then, so the two stay apart: "a b+c" gives "a+b%2Bc".
QByteArray formEncode(const QString& text)
{
    QByteArray out = text.toUtf8().toPercentEncoding(QByteArray(" "));
    out.replace(' ', '+');
    return out;
}

QByteArray smsFormBody(const QString& user, const QString& password, const QString& phone, const QString& text)
{
    const std::pair<const char*, QString> fields[] = {
        {"username", user}, {"passwd", password}, {"phone", phone}, {"msg", text},
        {"needstatus", QStringLiteral("true")}, {"port", QString()}, {"sendtime", QString()},
    };
    // A field with an empty value still yields its name and an equals sign, so the body ends in
    // "&port=&sendtime=".
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += formEncode(QString::fromLatin1(name)) + '=' + formEncode(value);
    }
    return body;
}

QString fillSmsPlaceholders(QString text, const SmsValues& values)
{
    for (const auto& [placeholder, value] : values)
        text.replace(placeholder, value, Qt::CaseInsensitive);
    return text;
}

QString finishedSms(const QString& text, const QString& signature)
{
    return text + QStringLiteral("【") + signature + QStringLiteral("】");
}

// NotSent means the gateway was not contacted at all; Failed means it was, but did not report
// success.
SmsOutcome sendSms(const common::RunState& state, SmsGateway& gateway, const QString& text, const QString& mobile)
{
    if (mobile.isEmpty() || state.smsUser.isEmpty() || state.smsPassword.isEmpty() || !state.smsEnabled)
        return SmsOutcome::NotSent;
    return gateway.post(smsFormBody(state.smsUser, state.smsPassword, mobile, text)) ? SmsOutcome::Accepted
                                                                                      : SmsOutcome::Failed;
}

QString newSmsNumber(db::TF_DataModule& dm)
{
    return common::getNextDocNo(dm, QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM"));
}

void logSms(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo, const QString& memberCode,
            const QString& mobile, const QString& finishedText)
{
    dm.execSql(QStringLiteral("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,sms_rq,sms_note,a_name) values (?,?,?,?,?,?)"),
               {docNo, memberCode, mobile, dm.clock().nowText(), finishedText, state.curOperatorName});
}

TopUpSmsValues memberTopUpValues(db::TF_DataModule& dm, const QString& memberCode, double amount, double points)
{
    // Balance and points are read as stored, so the top-up must be in the table before this call.
    // An unknown code leaves the mobile empty, and sendTopUpSms then does nothing.
    db::Dataset& q = dm.openSelectQuery(
        QStringLiteral("select hy_mobile,hy_name,hy_bh,hy_sr,hy_zhje,hy_jf from jxc_hyxx where hy_sn=?"), {memberCode});
    TopUpSmsValues v;
    v.memberCode = memberCode;
    if (!q.isEmpty()) {
        v.mobile = q.fieldByName(u"hy_mobile").asString().trimmed();
        v.name = q.fieldByName(u"hy_name").asString();
        v.cardNo = q.fieldByName(u"hy_bh").asString();
        v.birthday = q.fieldByName(u"hy_sr").asString();
        v.balance = q.fieldByName(u"hy_zhje").asFloat();
        v.totalPoints = q.fieldByName(u"hy_jf").asFloat();
    }
    q.close();
    v.amount = amount;
    v.points = points;
    return v;
}

// Seven placeholders are filled here; another one, such as {xfje}, stays in the text as typed.
QString topUpSmsText(const common::RunState& state, const TopUpSmsValues& v)
{
    const auto number = [](double x) { return db::Value(x).toText(); };
    return finishedSms(fillSmsPlaceholders(state.smsTopUpTemplate, {{QStringLiteral("{hyname}"), v.name},
                                                                    {QStringLiteral("{hybh}"), v.cardNo},
                                                                    {QStringLiteral("{hysr}"), v.birthday},
                                                                    {QStringLiteral("{czje}"), number(v.amount)},
                                                                    {QStringLiteral("{czkje}"), number(v.balance)},
                                                                    {QStringLiteral("{bcjf}"), number(v.points)},
                                                                    {QStringLiteral("{zjf}"), number(v.totalPoints)}}),
                       state.smsSignature);
}

void sendTopUpSms(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway, const TopUpSmsValues& v,
                  QString docNo)
{
    if (!state.smsEnabled || v.mobile.isEmpty())
        return;
    const QString text = topUpSmsText(state, v);
    // The outcome is not looked at: the log row below is written whether or not the gateway
    // accepted the message.
    sendSms(state, gateway, text, v.mobile);
    if (docNo.isEmpty())
        docNo = newSmsNumber(dm);
    logSms(dm, state, docNo, v.memberCode, v.mobile, text);
}

}  // namespace members
