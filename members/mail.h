#pragma once
// One mail through an SMTP server with libcurl: the message composed as MIME (a plain text in
// gb2312 and base64 attachments), the login through libcurl's own options, STARTTLS whenever
// the server offers it with its certificate and name verified. Sent means the server took the
// message after DATA; everything else is a failure with its reason, which never holds the
// password.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace members {

// How the mail reaches its server: time-outs and the certificates trusted ("" for the
// system's); [mail] of corvane.ini may set them.
struct MailSettings {
    QString caFile;
    int connectTimeoutMs = 15000;
    int timeoutMs = 60000;

    static MailSettings load(const QString& programFolder);
};

// Who sends: the server as "smtp.example.com" (port 25), "smtp.example.com:587", or
// "smtp.example.com:465" for TLS from the start; the login and the sender's address.
struct MailAccount {
    QString server;
    QString user;
    QString password;
    QString from;
};

struct MailAttachment {
    QString name;
    QByteArray data;
};

struct MailMessage {
    QString from;
    QString to;
    QString subject;
    QString body;
    QList<MailAttachment> attachments;
};

// The message as the server gets it: headers in gb2312 encoded words, high priority, the text
// alone or followed by the attachments in a multipart.
QByteArray composeMail(const MailMessage& message, const QDateTime& date);

struct MailResult {
    bool sent = false;
    QString error;
};

MailResult sendMail(const MailAccount& account, const MailMessage& message, const MailSettings& settings,
                    const QDateTime& date);

}  // namespace members
