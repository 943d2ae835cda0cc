/*
 * Tests the computing part of mobile payment without a peer or a database: amount to fen, field
 * list to signature text and XML bytes, and reply to decision. The request test works out the
 * signature with its own MD5 helper and looks for that value in the bytes from requestBytes. The
 * reply test goes the other way: signedReply signs a set of fields with signFields, and
 * decideReply then judges the result with the same key.
 */
#include "members/mobile_pay.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

members::PayRequest request(const QString& body)
{
    return {QStringLiteral("134567890123456789"), QStringLiteral("7551000001"), QStringLiteral("N0nce"), body,
            QStringLiteral("XS22082810001"), 1234, QStringLiteral("192.168.1.5")};
}

// Gives upper-case hex of the UTF-8 bytes; the encoding matters because the signed text contains
// 店.
QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

// A reply signed with the key as the aggregator signs it.
QHash<QString, QString> signedReply(QHash<QString, QString> fields, const QString& key)
{
    common::NameValueList list;
    // A QHash iterates in no fixed order, so this works only because the signature does not depend
    // on the order of the list.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        list.emplace_back(it.key(), it.value());
    // The list was filled before this insert, so the signature does not cover itself.
    fields.insert(QStringLiteral("sign"), members::signFields(list, key));
    return fields;
}

}  // namespace

TEST(MobilePay, FeeInWholeFen)
{
    EXPECT_EQ(members::feeInFen(0.01), 1);
    EXPECT_EQ(members::feeInFen(100), 10000);
    EXPECT_EQ(members::feeInFen(12.34), 1234);
    // In a double 19.99 * 100 is about 1998.9999999999998, which plain truncation would turn into
    // 1998. An amount of 1.005 would be 100.5 fen, so it has no result.
    EXPECT_EQ(members::feeInFen(19.99), 1999) << "never 1998 from a floating product";
    EXPECT_EQ(members::feeInFen(1.005), std::nullopt);
}

TEST(MobilePay, SignatureStringsAndXml)
{
    const QString key = QStringLiteral("secretkey");
    const common::NameValueList pay = members::payFields(request(QStringLiteral("店")));
    // The signature text sorts the names although payFields lists mch_id before body.
    // mch_create_ip comes before mch_id because c sorts before i, and the key follows after all
    // the fields.
    EXPECT_EQ(members::signatureText(pay, key),
              QStringLiteral("auth_code=134567890123456789&body=店&mch_create_ip=192.168.1.5&mch_id=7551000001&nonce_str=N0nce"
                             "&out_trade_no=XS22082810001&service=unified.trade.micropay&total_fee=1234&key=secretkey"));
    const QString sign = md5(members::signatureText(pay, key));
    const QByteArray bytes = members::requestBytes(pay, key);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<xml> <auth_code><![CDATA[134567890123456789]]></auth_code><mch_id>"));
    // Skips the three bytes of the UTF-8 byte order mark checked just above.
    const QString xml = QString::fromUtf8(bytes.mid(3));
    QStringList order;
    // Positions are kept as text but compared as numbers, since "99" would sort after "100" as
    // text. A missing element gives -1 and moves to the front, which breaks the order for any name
    // but auth_code, and that one is already checked by startsWith.
    for (const char* name : {"auth_code", "mch_id", "nonce_str", "body", "out_trade_no", "total_fee", "service", "mch_create_ip", "sign"})
        order << QString::number(xml.indexOf(QStringLiteral("<%1>").arg(QLatin1String(name))));
    QStringList sorted = order;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(order, sorted) << "elements in the order they are listed, sign last";
    EXPECT_TRUE(xml.endsWith(QStringLiteral("<sign><![CDATA[") + sign + QStringLiteral("]]></sign></xml>")));
    EXPECT_FALSE(xml.contains(key)) << "the key only signs";

    // An empty body has to vanish from both the signature and the XML, or the two would no longer
    // describe the same fields.
    const common::NameValueList noBody = members::payFields(request(QString()));
    EXPECT_FALSE(members::signatureText(noBody, key).contains(QStringLiteral("body=")));
    EXPECT_FALSE(QString::fromUtf8(members::requestBytes(noBody, key)).contains(QStringLiteral("<body>")));

    EXPECT_EQ(members::signatureText(members::queryFields(QStringLiteral("7551000001"), QStringLiteral("N2"), QStringLiteral("XS1")), key),
              QStringLiteral("mch_id=7551000001&nonce_str=N2&out_trade_no=XS1&service=unified.trade.query&key=secretkey"));
}

TEST(MobilePay, ReplyDecisions)
{
    const QString key = QStringLiteral("k");
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    struct Case {
        const char* name;
        QHash<QString, QString> reply;
        bool query;
        bool signIt;
        QString text;
        // A successful query expects success and clears but not paid, because the row was already
        // written when the payment asked for a query. needsQuery is compared with both recordQuery
        // and setsPending, so those two must go together.
        bool paid, needsQuery, success, clears;
    };
    const Case cases[] = {
        {"status 1", {{s("status"), s("1")}}, false, true, s("支付失败"), false, false, false, false},
        {"wrong sign", {{s("status"), s("0")}, {s("result_code"), s("0")}, {s("sign"), s("BAD")}}, false, false, s("支付失败"), false, false, false, false},
        {"query failed", {{s("status"), s("2")}}, true, true, s("查询失败"), false, false, false, false},
        {"paid", {{s("status"), s("0")}, {s("result_code"), s("0")}}, false, true, s("支付成功"), true, false, true, false},
        {"needs a query", {{s("status"), s("0")}, {s("result_code"), s("1")}, {s("need_query"), s("Y")}, {s("err_msg"), s("用户输入密码")}},
         false, true, s("用户输入密码"), false, true, false, false},
        {"refused", {{s("status"), s("0")}, {s("result_code"), s("1")}, {s("err_msg"), s("余额不足")}}, false, true, s("余额不足"), false, false, false, false},
        {"user paying", {{s("status"), s("0")}, {s("result_code"), s("0")}, {s("trade_state"), s("USERPAYING")}, {s("total_fee"), s("1234")}},
         true, true, s("USERPAYING—用户支付中 付款金额：1234 分"), false, false, false, false},
        {"query success", {{s("status"), s("0")}, {s("result_code"), s("0")}, {s("trade_state"), s("SUCCESS")}, {s("total_fee"), s("1")}},
         true, true, s("SUCCESS—支付成功 付款金额：1 分"), false, false, true, true},
    };
    for (const Case& c : cases) {
        // Signing works on a copy of the reply. The "wrong sign" case skips it, so its literal BAD
        // is what decideReply has to check.
        const members::ReplyOutcome o = members::decideReply(c.signIt ? signedReply(c.reply, key) : c.reply, key, c.query);
        EXPECT_EQ(o.text, c.text) << c.name;
        EXPECT_EQ(o.recordPaid, c.paid) << c.name;
        EXPECT_EQ(o.recordQuery, c.needsQuery) << c.name;
        EXPECT_EQ(o.setsPending, c.needsQuery) << c.name;
        EXPECT_EQ(o.success, c.success) << c.name;
        EXPECT_EQ(o.clearsPending, c.clears) << c.name;
    }
    // One element is wrapped in CDATA and the other is plain text; both must give the bare value.
    const auto parsed = members::parseReply(QByteArray("<xml><status><![CDATA[0]]></status><err_msg>x</err_msg></xml>"));
    EXPECT_EQ(parsed.value(QStringLiteral("status")), QStringLiteral("0"));
    EXPECT_EQ(parsed.value(QStringLiteral("err_msg")), QStringLiteral("x"));
}
