#pragma once
// Collecting a mobile-wallet payment from the aggregator: the pay and the query of one order,
// the record of a payment that succeeded at once or needs a query (jxc_wxfk), the amount the
// dialog hands back, and the list of the records.
//
// The request and the reply live in memory only; the merchant key signs and goes nowhere else.

#include "members/http_post.h"
#include "members/members.h"

#include <QDate>
#include <functional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace members {

// Where the aggregator is and how long it may take ([mobilepay] of corvane.ini): the base
// address (the gateway is its "/pay/gateway"), the certificates trusted for it ("" for the
// system's) and the connect and read time-outs.
struct AggregatorSettings {
    QString baseUrl = QStringLiteral("https://pay.tessaro.cn");
    QString caFile;
    int connectTimeoutMs = 90000;
    int timeoutMs = 90000;
    static AggregatorSettings load(const QString& programFolder);
};

class PaymentAggregator {
public:
    virtual ~PaymentAggregator() = default;
    // Posts the request bytes; the reply, or why there is none.
    virtual HttpReply post(const QByteArray& requestBytes) = 0;
};

class CurlPaymentAggregator : public PaymentAggregator {
public:
    explicit CurlPaymentAggregator(AggregatorSettings settings) : settings_(std::move(settings)) {}
    HttpReply post(const QByteArray& requestBytes) override;

private:
    AggregatorSettings settings_;
};

struct CollectInput {
    QString authCode;       // as scanned
    QString orderNo;
    double amount = 0;      // yuan, as on screen
    QString documentKind;   // the caller's kind ("spxs"), recorded with the payment
};

struct CollectResult {
    QString message;            // for a "系统提示" box
    bool transportError = false;
    QByteArray reply;           // the reply as received, for the reply pane
    bool showQuery = false;     // the payment needs a query
};

class MobileCollection {
public:
    MobileCollection(db::TF_DataModule& dm, common::RunState& state, PaymentAggregator& aggregator,
                     std::function<QString()> nonce);

    CollectResult pay(const CollectInput& in);
    CollectResult query(const CollectInput& in);

    // What closing hands back: the amount on screen once this run was paid and nothing waits
    // for a query; otherwise the amount handed in, so a failed payment never becomes money.
    QString handBack(double onScreen, const QString& handedIn) const;

private:
    CollectResult send(const CollectInput& in, bool query, long long fee);
    void record(const CollectInput& in, long long fee, const QHash<QString, QString>& reply, bool paid);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    PaymentAggregator& aggregator_;
    std::function<QString()> nonce_;
    bool paid_ = false;
};

// The payment kinds of the record list: all, WeChat (rows without a kind too), Alipay.
enum class PaymentKind { All, WeChat, Alipay };
Statement paymentRecordStatement(const QDate& from, const QDate& to, const QString& key, PaymentKind kind);
void deletePaymentRecord(db::TF_DataModule& dm, qint64 id);

}  // namespace members
