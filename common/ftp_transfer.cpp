#include "common/ftp_transfer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>

namespace common {

namespace {

bool hasControl(const QString& text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

size_t sendFile(char* buffer, size_t size, size_t count, void* source)
{
    const qint64 read = static_cast<QFile*>(source)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

size_t keepFile(char* data, size_t size, size_t count, void* target)
{
    const qint64 wanted = qint64(size * count);
    // A short write makes libcurl stop with a write error.
    return static_cast<QSaveFile*>(target)->write(data, wanted) == wanted ? size * count : 0;
}

// The address of a file in the server's folder, or why there is none. The host is a name or
// an IPv4 address, nothing that could change what the address means; folder and name are
// percent-encoded (the folder's '/' stay separators, so that one CWD reaches it).
std::optional<QByteArray> fileUrl(const FtpServer& server, const QString& name, QString& error)
{
    static const QRegularExpression hostForm(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,251}[A-Za-z0-9])?$"));
    const QString host = server.host.trimmed();
    const std::optional<int> port = ftpPort(server.port);
    const QString folder = server.folder.trimmed();
    if (!hostForm.match(host).hasMatch())
        error = QStringLiteral("the server's address is no host name or IPv4 address");
    else if (!port)
        error = QStringLiteral("the port is no number from 1 to 65535");
    else if (hasControl(folder) || folder.contains(u'\\'))
        error = QStringLiteral("the folder holds a control character or a backslash");
    else if (!isPlainFileName(name))
        error = QStringLiteral("the file name is not a plain name");
    if (!error.isEmpty())
        return std::nullopt;
    QByteArray path = "/";
    if (!folder.isEmpty())
        path += QUrl::toPercentEncoding(folder, "/") + '/';
    path += QUrl::toPercentEncoding(name);
    return "ftp://" + host.toLatin1() + ':' + QByteArray::number(*port) + path;
}

// One transfer on a connection of its own, which libcurl ends with QUIT when the handle goes.
template <class Prepare>
FtpResult transfer(const FtpServer& server, const QString& name, const FtpTimeouts& timeouts, Prepare prepare)
{
    FtpResult result;
    const std::optional<QByteArray> url = fileUrl(server, name, result.error);
    if (!url)
        return result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("libcurl could not start");
        return result;
    }
    const QByteArray user = server.user.trimmed().toUtf8();
    const QByteArray password = server.password.toUtf8();
    const long idleSeconds = std::max(1L, long((timeouts.idleMs + 999) / 1000));
    char error[CURL_ERROR_SIZE] = {};
    // Names go as UTF-8; a server that reads another code page until told is told, before the
    // CWD. One that does not know the command goes on as it is (the '*').
    curl_slist* utf8 = curl_slist_append(nullptr, "*OPTS UTF8 ON");
    curl_easy_setopt(curl, CURLOPT_QUOTE, utf8);
    curl_easy_setopt(curl, CURLOPT_URL, url->constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    // Active mode: the server connects to the address of this end of the control connection.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPRT, 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connectMs));
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, long(timeouts.connectMs));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, idleSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, idleSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    CURLcode rc = CURLE_OK;
    if (!prepare(curl, result.error))
        rc = CURLE_ABORTED_BY_CALLBACK;
    else
        rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(utf8);
    if (rc != CURLE_OK && result.error.isEmpty())
        result.error = QString::fromUtf8(*error != 0 ? error : curl_easy_strerror(rc));
    result.done = rc == CURLE_OK;
    return result;
}

}  // namespace

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
           && !hasControl(name);
}

std::optional<int> ftpPort(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const int port = t.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

FtpTimeouts FtpTimeouts::load(const QString& programFolder)
{
    FtpTimeouts t;
    const QSettings ini(programFolder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    // A value that is no positive number keeps the default: 0 would leave libcurl's own wait.
    const auto positive = [&ini](const char* key, int fallback) {
        const int v = ini.value(QLatin1String(key), fallback).toInt();
        return v > 0 ? v : fallback;
    };
    t.connectMs = positive("ftp/connectTimeoutMs", t.connectMs);
    t.idleMs = positive("ftp/idleTimeoutMs", t.idleMs);
    return t;
}

FtpResult CurlFtpTransfer::upload(const FtpServer& server, const QString& localFile, const QString& name)
{
    QFile file(localFile);
    return transfer(server, name, timeouts_, [&](CURL* curl, QString& error) {
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("the file to send cannot be read: ") + file.errorString();
            return false;
        }
        // STOR, never APPE: a file of that name is replaced.
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_APPEND, 0L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, sendFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, &file);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        return true;
    });
}

FtpResult CurlFtpTransfer::download(const FtpServer& server, const QString& name, const QString& localFile)
{
    // Written beside the target and renamed over it once complete; no resume.
    QSaveFile file(localFile);
    FtpResult r = transfer(server, name, timeouts_, [&](CURL* curl, QString& error) {
        if (!file.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("the fetched file cannot be written: ") + file.errorString();
            return false;
        }
        curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(0));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
        return true;
    });
    if (r.done && !file.commit()) {
        r.done = false;
        r.error = QStringLiteral("the fetched file cannot be kept: ") + file.errorString();
    }
    return r;
}

}  // namespace common
