/*
 * Checks how a text message is put together and how it is sent. The first tests look at the
 * placeholders, the signature and the encoded form body on their own, without a connection. The
 * later ones call sendSms, first with a gateway that must not be reached and then with the real
 * HTTP gateway pointed at a script on the local machine, which keeps each request so that the test
 * can read back what arrived.
 */
#include "members/sms.h"
#include "tests/members/fake_peer.h"

#include "common/run_state.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// The mode that never answers has to run into a limit, so the limits are short: 1000 ms to connect
// and 1500 ms for the request.
members::SmsGatewaySettings at(int port)
{
    members::SmsGatewaySettings s;
    s.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    s.connectTimeoutMs = 1000;
    s.timeoutMs = 1500;
    return s;
}

// A state with which sending is possible; tests take single settings away from it. The space, &
// and = in account and password have a meaning of their own in a form body, so they arrive whole
// only if they are encoded.
common::RunState smsOn()
{
    common::RunState s;
    s.smsEnabled = true;
    s.smsUser = QStringLiteral("shop 1");
    s.smsPassword = QStringLiteral("p&w=d");
    return s;
}

QString script() { return QStringLiteral(CORVANE_MEMBERS_TEST_DIR "/fake_gateway.py"); }

}  // namespace

TEST(Sms, PlaceholdersAndTheSignature)
{
    // The names are given in small letters, while the text below uses {HYNAME} and {Zjf}. {czje}
    // has no entry here and must survive.
    const members::SmsValues values{{QStringLiteral("{hyname}"), QStringLiteral("张三")}, {QStringLiteral("{zjf}"), QStringLiteral("12")}};
    EXPECT_EQ(members::fillSmsPlaceholders(QStringLiteral("{HYNAME}好，积分{Zjf}，充值{czje}"), values),
              QStringLiteral("张三好，积分12，充值{czje}"))
        << "any letter case; a placeholder without a value stays as typed";
    EXPECT_EQ(members::finishedSms(QStringLiteral("你好"), QStringLiteral("店")), QStringLiteral("你好【店】"));
}

TEST(Sms, FormFieldsInOrderPercentEncoded)
{
    // A space becomes +, & becomes %26 and = becomes %3D, and Chinese text is encoded byte by byte
    // as UTF-8. The empty fields port and sendtime are still named at the end.
    EXPECT_EQ(members::smsFormBody(QStringLiteral("shop 1"), QStringLiteral("p&w=d"), QStringLiteral("139"), QStringLiteral("你好 a")),
              QByteArray("username=shop+1&passwd=p%26w%3Dd&phone=139&msg=%E4%BD%A0%E5%A5%BD+a&needstatus=true&port=&sendtime="));
}

TEST(Sms, SendsOnlyWithEverythingSet)
{
    // Reaching this gateway is itself the error, so a message that slips through is reported even
    // if the outcome looked right.
    struct Never : members::SmsGateway {
        bool post(const QByteArray&) override
        {
            ADD_FAILURE() << "nothing should be posted";
            return true;
        }
    } never;
    struct Case {
        const char* name;
        std::function<void(common::RunState&)> change;
        QString mobile;
    };
    // Each case spoils exactly one condition of a state that is otherwise complete, so a failure
    // points to the check for that condition.
    const Case cases[] = {
        {"no mobile", [](common::RunState&) {}, QString()},
        {"no account", [](common::RunState& s) { s.smsUser.clear(); }, QStringLiteral("139")},
        {"no password", [](common::RunState& s) { s.smsPassword.clear(); }, QStringLiteral("139")},
        {"messages off", [](common::RunState& s) { s.smsEnabled = false; }, QStringLiteral("139")},
    };
    for (const Case& c : cases) {
        common::RunState s = smsOn();
        c.change(s);
        EXPECT_EQ(members::sendSms(s, never, QStringLiteral("x"), c.mobile), members::SmsOutcome::NotSent) << c.name;
    }
}

TEST(Sms, AgainstTheFakeGatewayInEachMode)
{
    const common::RunState s = smsOn();
    {
        members_test::FakePeer peer(script(), {QStringLiteral("ok")});
        ASSERT_GT(peer.port(), 0);
        members::CurlSmsGateway gateway(at(peer.port()));
        // The text goes out exactly as given: {x} is not treated as a placeholder at this stage,
        // and no second signature is added.
        EXPECT_EQ(members::sendSms(s, gateway, QStringLiteral("您好 {x}【店】"), QStringLiteral("13900000001")),
                  members::SmsOutcome::Accepted);
        const auto requests = peer.requests();
        ASSERT_EQ(requests.size(), 1u);
        const QJsonObject& r = requests.front();
        EXPECT_EQ(r[u"method"].toString(), QStringLiteral("POST"));
        EXPECT_EQ(r[u"path"].toString(), QStringLiteral("/shortMessage?"));
        EXPECT_EQ(r[u"type"].toString(), QStringLiteral("application/x-www-form-urlencoded"));
        // Names and values are collected as lists, not as a map, so the order of the fields is
        // checked as well.
        QStringList names, values;
        for (const QJsonValue& pair : r[u"fields"].toArray()) {
            names << pair.toArray()[0].toString();
            values << pair.toArray()[1].toString();
        }
        EXPECT_EQ(names, (QStringList{QStringLiteral("username"), QStringLiteral("passwd"), QStringLiteral("phone"), QStringLiteral("msg"),
                                      QStringLiteral("needstatus"), QStringLiteral("port"), QStringLiteral("sendtime")}));
        EXPECT_EQ(values, (QStringList{QStringLiteral("shop 1"), QStringLiteral("p&w=d"), QStringLiteral("13900000001"),
                                       QStringLiteral("您好 {x}【店】"), QStringLiteral("true"), QString(), QString()}));
    }
    {
        members_test::FakePeer peer(script(), {QStringLiteral("error")});
        members::CurlSmsGateway gateway(at(peer.port()));
        EXPECT_EQ(members::sendSms(s, gateway, QStringLiteral("x"), QStringLiteral("139")), members::SmsOutcome::Failed);
        // The request did arrive, so the failure comes from the answer and not from the
        // connection.
        EXPECT_EQ(peer.requests().size(), 1u);
    }
    {
        members_test::FakePeer peer(script(), {QStringLiteral("silent")});
        members::CurlSmsGateway gateway(at(peer.port()));
        EXPECT_EQ(members::sendSms(s, gateway, QStringLiteral("x"), QStringLiteral("139")), members::SmsOutcome::Failed)
            << "a gateway that never answers ends in the time-out";
    }
    // Nothing listens on this port. The settings are complete, so the message is tried and counts
    // as Failed, not as NotSent.
    members::CurlSmsGateway closed(at(members_test::FakePeer::closedPort()));
    EXPECT_EQ(members::sendSms(s, closed, QStringLiteral("x"), QStringLiteral("139")), members::SmsOutcome::Failed);
}
