/*
 * Sends one blocking POST through libcurl and reports the outcome in a reply. A transport error
 * and a status outside 200 to 299 both end up in the error text, and delivered is true only when
 * that text is empty. The body is kept even when the status is an error.
 */
#include "members/http_post.h"

#include <curl/curl.h>

namespace members {

namespace {

size_t keepReply(char* data, size_t size, size_t count, void* target)
{
    // libcurl may deliver the reply in several pieces, so each is appended; returning fewer bytes
    // than were given would abort the transfer.
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

}  // namespace

HttpReply httpPost(const HttpPost& r)
{
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = QStringLiteral("libcurl could not start");
        return reply;
    }
    const QByteArray url = r.url.toUtf8();
    const QByteArray type = "Content-Type: " + r.contentType;
    const QByteArray ca = r.caFile.toLocal8Bit();
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, type.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy the body, so it must stay unchanged until the transfer ends. The
    // explicit size lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(r.timeoutMs));
    // Keeps libcurl from using signals for timeouts, which is needed in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    if (r.httpsOnly) {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK)
        reply.error = QString::fromUtf8(*error != 0 ? error : curl_easy_strerror(rc));
    else if (reply.status < 200 || reply.status >= 300)
        reply.error = QStringLiteral("HTTP ") + QString::number(reply.status);
    reply.delivered = reply.error.isEmpty();
    return reply;
}

}  // namespace members
