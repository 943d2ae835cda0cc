#pragma once
// One HTTP(S) POST through libcurl with time-outs, for the neighbouring services (the text
// gateway, the payment aggregator). HTTPS always verifies the peer's certificate and name.

#include <QByteArray>
#include <QString>

namespace members {

struct HttpPost {
    QString url;
    QByteArray contentType;   // "text/xml; charset=UTF-8"
    QByteArray body;
    int connectTimeoutMs = 0;
    int timeoutMs = 0;
    QString caFile;           // certificates trusted for HTTPS; "" for the system's
    bool httpsOnly = false;   // refuse any other scheme, redirects included
};

struct HttpReply {
    bool delivered = false;   // a success status came back
    long status = 0;
    QByteArray body;
    QString error;            // why nothing was delivered
};

HttpReply httpPost(const HttpPost& request);

}  // namespace members
