/*
 * Turns a mail into MIME bytes and hands them to libcurl for one SMTP transaction. sendMail checks
 * the server text first, then composeMail builds the whole message in memory from small helpers,
 * and readUpload feeds that buffer to libcurl piece by piece while curl_easy_perform blocks.
 * Nothing is kept between calls: the message, the read position and the error buffer are locals of
 * sendMail that must live until the transfer has ended. A wrong server text, a libcurl that does
 * not start and a failed transfer are told apart by the error text in MailResult.
 */
#include "members/mail.h"

#include "members/texts.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QStringEncoder>
#include <curl/curl.h>

namespace members {

namespace {

// The parts are base64, whose alphabet has no "_": the boundary cannot stand in them.
constexpr char kBoundary[] = "=_corvane_mail_part";

// The charset named in encodedWords and textPart has to stay the one encoded here, or the reader
// decodes the bytes with the wrong table.
QByteArray gb2312(const QString& text)
{
    QStringEncoder encoder("GB2312");
    return encoder.encode(text);
}

// Base64 in lines of 76 characters.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray all = data.toBase64();
    QByteArray out;
    // 76 characters hold 57 bytes, so 100 bytes become 136 characters in lines of 76 and 60. The
    // last line ends in CRLF too, which lets a boundary line follow directly; empty data gives no
    // line.
    for (qsizetype i = 0; i < all.size(); i += 76)
        out += all.mid(i, 76) + "\r\n";
    return out;
}

// "=?gb2312?B?...?=" words of at most 75 characters, folded onto further lines.
QByteArray encodedWords(const QString& text)
{
    QByteArray out;
    // Twelve characters of two bytes each are 24 bytes, 32 in base64, and with the 13 characters
    // of markup a word of 45. Each piece is encoded on its own, so no character is split between
    // two words.
    for (qsizetype i = 0; i < text.size(); i += 12) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?gb2312?B?" + gb2312(text.mid(i, 12)).toBase64() + "?=";
    }
    return out;
}

// The bracketed form serves twice: in the From and To headers and as the envelope addresses given
// to libcurl.
QByteArray address(const QString& mailbox)
{
    return '<' + mailbox.trimmed().toUtf8() + '>';
}

// The C locale keeps day and month names English whatever the system's language.
QByteArray rfcDate(const QDateTime& date)
{
    // Minutes east of UTC: 19800 seconds give 330, written "+0530". Sign and digits are formed
    // apart because dividing a negative offset would put a minus into both halves: -210 has to
    // become "-0330".
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? u'-' : u'+')
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

// Begins with its own header lines, so it can either continue the mail's headers or follow a
// boundary line as the first part of a multipart.
QByteArray textPart(const QString& body)
{
    return "Content-Type: text/plain; charset=\"gb2312\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           base64Lines(gb2312(body));
}

// Holds a reference, not a copy: the bytes must outlive the transfer that reads them.
struct Upload {
    const QByteArray& data;
    qsizetype at = 0;
};

// libcurl's read callback: copies at most size * count bytes and moves the position on. Once the
// position reaches the end, n is 0, which tells libcurl that the upload is complete.
size_t readUpload(char* buffer, size_t size, size_t count, void* source)
{
    auto* upload = static_cast<Upload*>(source);
    const size_t n = std::min<size_t>(size * count, size_t(upload->data.size() - upload->at));
    memcpy(buffer, upload->data.constData() + upload->at, n);
    upload->at += qsizetype(n);
    return n;
}

// "host", "host:port": the URL of the server, without anything a login could hide in.
QString serverUrl(const QString& server, QString& error)
{
    static const QRegularExpression form(QStringLiteral("^([A-Za-z0-9.-]+)(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = form.match(server.trimmed());
    // The error goes to the caller's text and the empty URL is the sign of failure; sendMail stops
    // on it before it creates a handle.
    if (!m.hasMatch()) {
        error = QString::fromUtf16(texts::kSmtpServerWrong);
        return {};
    }
    // "host" becomes smtp on port 25, "host:465" becomes smtps on 465, "host:587" smtp on 587.
    const int port = m.captured(2).isEmpty() ? 25 : m.captured(2).toInt();
    // 465 is TLS from the first byte; every other port starts in clear and asks for STARTTLS.
    return (port == 465 ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + m.captured(1) + u':' +
           QString::number(port);
}

}  // namespace

// The file name is appended directly, so programFolder has to end with a separator. Values missing
// from the file keep the defaults of the struct.
MailSettings MailSettings::load(const QString& programFolder)
{
    MailSettings s;
    const QSettings ini(programFolder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    s.caFile = ini.value(QStringLiteral("mail/caFile"), s.caFile).toString();
    // A time-out that is no positive number keeps its default: 0 would leave libcurl's own wait.
    const auto positive = [&ini](const char* key, int fallback) {
        // Text that is no number reads as 0 and so falls back as well.
        const int v = ini.value(QLatin1String(key), fallback).toInt();
        return v > 0 ? v : fallback;
    };
    s.connectTimeoutMs = positive("mail/connectTimeoutMs", s.connectTimeoutMs);
    s.timeoutMs = positive("mail/timeoutMs", s.timeoutMs);
    return s;
}

QByteArray composeMail(const MailMessage& m, const QDateTime& date)
{
    QByteArray out = "From: " + address(m.from) + "\r\nTo: " + address(m.to) + "\r\nSubject: " + encodedWords(m.subject) +
                     "\r\nDate: " + rfcDate(date) +
                     "\r\nMIME-Version: 1.0\r\nX-Priority: 1\r\nX-MSMail-Priority: High\r\nImportance: High\r\n";
    // Without attachments the part's headers simply complete the mail's own; only with attachments
    // does a multipart header and its boundary lines come in.
    if (m.attachments.isEmpty())
        return out + textPart(m.body);
    out += QByteArray("Content-Type: multipart/mixed; boundary=\"") + kBoundary + "\"\r\n\r\n";
    out += QByteArray("--") + kBoundary + "\r\n" + textPart(m.body);
    for (const MailAttachment& a : m.attachments) {
        const QByteArray name = encodedWords(a.name);
        out += QByteArray("--") + kBoundary + "\r\nContent-Type: application/vnd.ms-excel; name=\"" + name +
               "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + name +
               "\"\r\n\r\n" + base64Lines(a.data);
    }
    // The two hyphens after the boundary mark the end of the multipart.
    return out + "--" + kBoundary + "--\r\n";
}

MailResult sendMail(const MailAccount& account, const MailMessage& message, const MailSettings& s, const QDateTime& date)
{
    MailResult result;
    const QString url = serverUrl(account.server, result.error);
    if (url.isEmpty())
        return result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("libcurl could not start");
        return result;
    }
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray from = address(message.from);
    const QByteArray to = address(message.to);
    const QByteArray ca = s.caFile.toLocal8Bit();
    const QByteArray data = composeMail(message, date);
    // upload refers to data, so data must not change or go away before curl_easy_perform returns.
    Upload upload{data};
    char error[CURL_ERROR_SIZE] = {};
    // libcurl does not copy this list; it may be freed only after the transfer.
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The login goes through the options, never into the URL; only AUTH LOGIN is offered.
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE, long(data.size()));
    // STARTTLS whenever the server offers it; a certificate that fails the check fails the send.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(s.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(s.timeoutMs));
    // Keeps libcurl from using signals for its time-outs, which matters in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    result.sent = rc == CURLE_OK;
    // The buffer holds libcurl's detailed reason when there is one; if it stayed empty, the
    // general text of the code is used.
    if (!result.sent)
        result.error = QString::fromUtf8(*error != 0 ? error : curl_easy_strerror(rc));
    return result;
}

}  // namespace members
