#include "members/mobile_collect.h"
#include "tests/members/fake_peer.h"
#include "tests/members/member_fixture.h"

#include "common/run_state.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using members_test::FakePeer;

namespace {

QString script() { return QStringLiteral(CORVANE_MEMBERS_TEST_DIR "/fake_aggregator.py"); }

struct Fixture : members_test::MemberFixture {
    explicit Fixture(const QString& modes) : peer(script(), {modes})
    {
        state.mobilePayMerchantId = QStringLiteral("7551000001");
        state.mobilePayMerchantKey = QStringLiteral("test-merchant-key");
        state.companyShortName = QStringLiteral("康宁医疗");
        state.localIpAddress = QStringLiteral("192.168.1.5");
        state.queryPending.clear();
    }
    // The port is a parameter so that a test can aim at a closed port while the certificate file
    // still comes from the running peer.
    members::AggregatorSettings settings(int port) const
    {
        members::AggregatorSettings s;
        s.baseUrl = QStringLiteral("https://127.0.0.1:%1").arg(port);
        s.caFile = peer.filePath(QStringLiteral("cert.pem"));
        s.connectTimeoutMs = 2000;
        s.timeoutMs = 2000;
        return s;
    }
    members::CollectInput input(double amount = 12.34) const
    {
        // The code is padded with blanks, and the paid test expects the peer to receive it without
        // them.
        return {QStringLiteral(" 134567890123456789 "), QStringLiteral("XS22082810001"), amount, QStringLiteral("spxs")};
    }
    FakePeer peer;
};

QString nonce() { return QStringLiteral("N0nce"); }

}  // namespace

TEST(MobileCollect, PaidAtOnceIsRecordedOnceAndHandsTheAmountBack)
{
    Fixture f(QStringLiteral("paid"));
    ASSERT_GT(f.peer.port(), 0);
    members::CurlPaymentAggregator aggregator(f.settings(f.peer.port()));
    members::MobileCollection c(f.dm(), f.state, aggregator, nonce);
    // Until a payment succeeds, handBack returns its second argument, here "20"; after the payment
    // below the same call gives "12.34".
    EXPECT_EQ(c.handBack(12.34, QStringLiteral("20")), QStringLiteral("20")) << "nothing sent yet";

    const members::CollectResult r = c.pay(f.input());
    EXPECT_EQ(r.message, QStringLiteral("支付成功"));
    EXPECT_FALSE(r.showQuery);
    const auto requests = f.peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    const QJsonObject q = requests[0];
    EXPECT_EQ(q[u"path"].toString(), QStringLiteral("/pay/gateway"));
    EXPECT_EQ(q[u"type"].toString(), QStringLiteral("text/xml; charset=UTF-8"));
    EXPECT_TRUE(q[u"bom"].toBool());
    EXPECT_TRUE(q[u"signed"].toBool());
    // The order is read from a separate array because a QJsonObject sorts its keys and would lose
    // the sequence in which the elements were sent.
    QStringList order;
    for (const auto& name : q[u"order"].toArray())
        order << name.toString();
    EXPECT_EQ(order.join(u','), QStringLiteral("auth_code,mch_id,nonce_str,body,out_trade_no,total_fee,service,mch_create_ip,sign"));
    EXPECT_EQ(q[u"fields"][u"auth_code"].toString(), QStringLiteral("134567890123456789"));
    EXPECT_EQ(q[u"fields"][u"total_fee"].toString(), QStringLiteral("1234"));
    EXPECT_FALSE(q[u"fields"].toObject().contains(u"key"));

    EXPECT_EQ(f.count(QStringLiteral("jxc_wxfk")), 1);
    EXPECT_EQ(f.value(QStringLiteral("select transaction_id from jxc_wxfk")), QStringLiteral("T1001"));
    EXPECT_EQ(f.value(QStringLiteral("select trade_type from jxc_wxfk")), QStringLiteral("pay.weixin.micropay"));
    EXPECT_EQ(f.value(QStringLiteral("select total_fee from jxc_wxfk")), QStringLiteral("1234"));
    EXPECT_EQ(f.value(QStringLiteral("select wx_flag from jxc_wxfk")), QStringLiteral("spxs"));
    // The row's time is compared as exact text, so the fixture's clock must give the same reading
    // here as it did during pay.
    EXPECT_EQ(f.value(QStringLiteral("select wx_time from jxc_wxfk")), f.dm().clock().nowText());
    EXPECT_EQ(c.handBack(12.34, QStringLiteral("20")), QStringLiteral("12.34"));
}

TEST(MobileCollect, RepliesThatRecordNothing)
{
    struct Case {
        const char* mode;
        const char* message;
    };
    const Case cases[] = {
        {"badsign", "支付失败"},
        {"status1", "支付失败"},
        {"refused", "授权码已过期"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the row count and the peer's replies from carrying
        // over.
        Fixture f(QString::fromLatin1(c.mode));
        members::CurlPaymentAggregator aggregator(f.settings(f.peer.port()));
        members::MobileCollection m(f.dm(), f.state, aggregator, nonce);
        EXPECT_EQ(m.pay(f.input()).message, QString::fromUtf8(c.message)) << c.mode;
        EXPECT_EQ(f.count(QStringLiteral("jxc_wxfk")), 0) << c.mode;
        EXPECT_EQ(m.handBack(12.34, QStringLiteral("20")), QStringLiteral("20")) << c.mode;
    }
}

TEST(MobileCollect, NeedQueryThenUserPayingThenSuccess)
{
    // The peer uses up one mode per request, left to right: pay gets needquery, the two queries
    // get userpaying and then success.
    Fixture f(QStringLiteral("needquery,userpaying,success"));
    members::CurlPaymentAggregator aggregator(f.settings(f.peer.port()));
    members::MobileCollection c(f.dm(), f.state, aggregator, nonce);
    const members::CollectResult first = c.pay(f.input());
    EXPECT_EQ(first.message, QStringLiteral("需要用户输入支付密码"));
    EXPECT_TRUE(first.showQuery);
    EXPECT_EQ(f.state.queryPending, QStringLiteral("1"));
    // The row is written while the payment is still open, with 需要查询 in err_msg and not the message
    // shown to the user.
    EXPECT_EQ(f.value(QStringLiteral("select err_msg from jxc_wxfk")), QStringLiteral("需要查询"));
    EXPECT_EQ(f.value(QStringLiteral("select gl_djh from jxc_wxfk")), QStringLiteral("XS22082810001"));
    EXPECT_EQ(c.handBack(12.34, QStringLiteral("20")), QStringLiteral("20"));

    EXPECT_EQ(c.query(f.input()).message, QStringLiteral("USERPAYING—用户支付中 付款金额：1234 分"));
    EXPECT_EQ(f.state.queryPending, QStringLiteral("1"));
    EXPECT_EQ(c.query(f.input()).message, QStringLiteral("SUCCESS—支付成功 付款金额：1234 分"));
    EXPECT_EQ(f.state.queryPending, QString());
    EXPECT_EQ(f.count(QStringLiteral("jxc_wxfk")), 1) << "a query writes no second row";
    EXPECT_EQ(c.handBack(12.34, QStringLiteral("20")), QStringLiteral("12.34"));

    const auto requests = f.peer.requests();
    ASSERT_EQ(requests.size(), 3u);
    QStringList order;
    for (const auto& name : requests[1][u"order"].toArray())
        order << name.toString();
    // A query identifies the payment by merchant and out_trade_no; the code, body, amount and
    // address are left out.
    EXPECT_EQ(order.join(u','), QStringLiteral("mch_id,nonce_str,out_trade_no,service,sign"));
    EXPECT_TRUE(requests[1][u"signed"].toBool());
}

TEST(MobileCollect, RefusalsAndTransportFailuresSendOrRecordNothing)
{
    Fixture f(QStringLiteral("slow"));
    members::CurlPaymentAggregator aggregator(f.settings(f.peer.port()));
    members::MobileCollection c(f.dm(), f.state, aggregator, nonce);
    // The three inputs fail in turn on a blank code, a zero amount and a third decimal place. The
    // empty request list afterwards shows that these checks come before sending.
    EXPECT_EQ(c.pay({QStringLiteral("  "), QStringLiteral("XS1"), 5, QStringLiteral("spxs")}).message,
              QStringLiteral("授权码不能为空！"));
    EXPECT_EQ(c.pay(f.input(0)).message, QStringLiteral("付款金额必须大于0！"));
    EXPECT_EQ(c.pay(f.input(1.005)).message, QStringLiteral("付款金额最多只能有两位小数！"));
    EXPECT_TRUE(f.peer.requests().empty());

    // Pending is set by hand, as no payment in this test got far enough to set it.
    f.state.queryPending = QStringLiteral("1");
    const members::CollectResult slow = c.query(f.input());
    EXPECT_TRUE(slow.transportError);
    EXPECT_TRUE(slow.message.startsWith(QStringLiteral("错误提示: "))) << slow.message.toStdString();
    EXPECT_EQ(f.state.queryPending, QStringLiteral("1")) << "a failed query leaves the payment pending";

    members::CurlPaymentAggregator closed(f.settings(FakePeer::closedPort()));
    members::MobileCollection none(f.dm(), f.state, closed, nonce);
    EXPECT_TRUE(none.pay(f.input()).transportError);
    // The address stays that of the running peer; what changes is that the settings no longer name
    // its certificate file.
    members::AggregatorSettings untrusted = f.settings(f.peer.port());
    untrusted.caFile.clear();
    members::CurlPaymentAggregator strange(untrusted);
    EXPECT_TRUE(members::MobileCollection(f.dm(), f.state, strange, nonce).pay(f.input()).transportError)
        << "a certificate nobody trusts is refused";
    EXPECT_EQ(f.count(QStringLiteral("jxc_wxfk")), 0);
}
