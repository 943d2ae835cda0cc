#pragma once
// Collecting a mobile-wallet payment: the fee in whole fen, the request fields of a pay and of
// a query, their signature (MD5 over the sorted fields and the merchant key), the request
// bytes, the reply read from memory and what it means for the dialog and the record.
//
// The merchant key only signs: it is never part of a request, a record or a message.

#include "common/payment_request.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace members {

// The yuan amount as whole fen, rounded once; nullopt for an amount with more than two
// decimals, which would otherwise be cut somewhere on its way.
std::optional<long long> feeInFen(double yuan);

struct PayRequest {
    QString authCode;
    QString merchantId;
    QString nonce;
    QString body;          // the company's short name
    QString outTradeNo;
    long long fee = 0;
    QString clientIp;
};
// In the order they are sent; empty values are left out.
common::NameValueList payFields(const PayRequest& r);
common::NameValueList queryFields(const QString& merchantId, const QString& nonce, const QString& outTradeNo);

// The text that is signed: the fields sorted by name, then key=<merchant key>.
QString signatureText(common::NameValueList fields, const QString& merchantKey);
// MD5 of that text's UTF-8 bytes in upper-case hex.
QString signFields(const common::NameValueList& fields, const QString& merchantKey);
// EF BB BF and the UTF-8 XML of the fields with `sign` last.
QByteArray requestBytes(common::NameValueList fields, const QString& merchantKey);

// The children of the reply's root element by name; nothing when it is no XML.
QHash<QString, QString> parseReply(const QByteArray& reply);

struct ReplyOutcome {
    QString text;               // what the dialog shows
    bool recordPaid = false;    // a paid row
    bool recordQuery = false;   // a row of a payment that needs a query
    bool success = false;       // paid in this run: the amount on screen is handed back
    bool setsPending = false;
    bool clearsPending = false;
};
// The decision table of a pay reply (query false) or a query reply (query true).
ReplyOutcome decideReply(const QHash<QString, QString>& reply, const QString& merchantKey, bool query);

}  // namespace members
