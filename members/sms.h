#pragma once
// Text messages to members: the gateway's form post behind an interface (libcurl here, a
// fake peer in tests), the placeholders of the templates and the log of what was sent.
//
// The gateway password travels only in the request body: never into a log, a message or a
// list. The request body itself is never logged.

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace members {

// Where the gateway is and how long a message may take ([sms] of corvane.ini), so that a
// gateway that does not answer never holds the till up for long.
struct SmsGatewaySettings {
    QString baseUrl = QStringLiteral("http://sms.tessaro.cn:8500");
    int connectTimeoutMs = 3000;
    int timeoutMs = 5000;
    static SmsGatewaySettings load(const QString& programFolder);
};

class SmsGateway {
public:
    virtual ~SmsGateway() = default;
    // Posts the form body; true when the gateway answered with a success status.
    virtual bool post(const QByteArray& formBody) = 0;
};

class CurlSmsGateway : public SmsGateway {
public:
    explicit CurlSmsGateway(SmsGatewaySettings settings) : settings_(std::move(settings)) {}
    bool post(const QByteArray& formBody) override;

private:
    SmsGatewaySettings settings_;
};

// The gateway of this installation, from corvane.ini.
std::unique_ptr<SmsGateway> installationGateway(db::TF_DataModule& dm);

// A name or value of the form: UTF-8 bytes, percent-encoded, a blank as "+".
QByteArray formEncode(const QString& text);
// username, passwd, phone, msg, needstatus "true", port and sendtime empty, in that order.
QByteArray smsFormBody(const QString& user, const QString& password, const QString& phone, const QString& text);

// Every placeholder ("{hyname}", in any letter case) replaced by its value.
using SmsValues = std::vector<std::pair<QString, QString>>;
QString fillSmsPlaceholders(QString text, const SmsValues& values);
// The text followed by "【" + signature + "】".
QString finishedSms(const QString& text, const QString& signature);

enum class SmsOutcome { NotSent, Accepted, Failed };
// Sends only with a mobile number, an account, a password and messages switched on.
SmsOutcome sendSms(const common::RunState& state, SmsGateway& gateway, const QString& text, const QString& mobile);

// A new "SM" number for a message or a batch.
QString newSmsNumber(db::TF_DataModule& dm);
// The log row of one sent message, stamped now.
void logSms(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo, const QString& memberCode,
            const QString& mobile, const QString& finishedText);

// The values of the top-up template.
struct TopUpSmsValues {
    QString memberCode;
    QString mobile;
    QString name;
    QString cardNo;
    QString birthday;
    double amount = 0;        // {czje}
    double balance = 0;       // {czkje}
    double points = 0;        // {bcjf}
    double totalPoints = 0;   // {zjf}
};
// The card as it stands after a top-up of `amount` that earned `points`.
TopUpSmsValues memberTopUpValues(db::TF_DataModule& dm, const QString& memberCode, double amount, double points);
// The top-up template filled and signed.
QString topUpSmsText(const common::RunState& state, const TopUpSmsValues& values);
// Sends the top-up message and logs it under the number (a new one when it is empty);
// nothing when messages are off or the member has no mobile.
void sendTopUpSms(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway, const TopUpSmsValues& values,
                  QString docNo = {});

}  // namespace members
