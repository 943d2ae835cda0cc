#pragma once
// The message settings (TF_Sms_Cs) and the manual batches of TF_Sms: members added to a batch
// under its SM number, the batch sent, sent messages listed, deleted and sent again.

#include "members/members.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace members {

class SmsGateway;

inline constexpr char16_t kBatchStartText[] = u"尊敬的{hyname}您好：";

struct SmsSettingsRow {
    QString signature;
    QString user;
    QString password;
    QString topUpTemplate;
    QString saleTemplate;
};
// The stored row, with the company's short name and the two default templates where it is
// empty (stored only when saved).
SmsSettingsRow loadSmsSettingsRow(db::TF_DataModule& dm, const common::RunState& state);
// kSmsUserRequired or kSmsPasswordRequired; otherwise replaces the row and reloads the settings.
QString saveSmsSettingsRow(db::TF_DataModule& dm, common::RunState& state, const SmsSettingsRow& row);
bool smsAccountDefined(db::TF_DataModule& dm);

// Members that can be written to: usable cards with a mobile, not the built-in one.
Statement smsPickerStatement();
// The batch being composed by this operator, joined with the members.
Statement smsBatchStatement(const QString& docNo, const QString& operatorName);
// Sent messages between the days, the key in number, text or the member's code, short code,
// name or card number.
Statement sentSmsStatement(const QDate& from, const QDate& to, const QString& key);

void addBatchMembers(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo, QStringList memberCodes);
void removeBatchRow(db::TF_DataModule& dm, qint64 id);
// Another send date gives the batch a number of that date.
QString renumberBatch(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo, const QDate& date);
void discardBatch(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo);

struct SmsBatchResult {
    QString refusal;
    int count = 0;      // rows of the batch
    int accepted = 0;   // messages the gateway took
};
// Checks, writes the batch row and the log, then sends each row and stamps it.
SmsBatchResult sendSmsBatch(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway,
                            const QString& docNo, const QDate& sendDate, const QString& typed);

// Deletes a sent row, and its batch row with the batch's last message.
void deleteSentSms(db::TF_DataModule& dm, qint64 id);
void deleteAllSms(db::TF_DataModule& dm);
// Sends the stored text again and logs a copy under a new number; true when the gateway took it.
bool resendSms(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway, qint64 id);

}  // namespace members
