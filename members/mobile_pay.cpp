/*
 * Turns a payment or a query into signed request bytes and a reply into a decision, without any
 * network or database access. Requests go from payFields() or queryFields() through
 * requestBytes(), which signs them; replies go through parseReply() to decideReply(), which checks
 * the signature with the same signFields() before it believes any field. The outcome is a set of
 * flags that the caller has to carry out.
 */
#include "members/mobile_pay.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <openssl/evp.h>

namespace members {

std::optional<long long> feeInFen(double yuan)
{
    // Binary fractions make the product slightly off: 19.99 * 100 can come out just below 1999.
    // The tolerance accepts that as 1999, while 12.345 gives 1234.5, is half a fen away from a
    // whole number and yields nullopt. Zero and negative amounts pass, so the caller has to reject
    // them.
    const double fen = yuan * 100;
    const long long whole = std::llround(fen);
    if (std::abs(fen - double(whole)) > 1e-6)
        return std::nullopt;
    return whole;
}

namespace {

// Empty fields are not sent, which matches signatureText(), where they are not signed either.
void addIfSet(common::NameValueList& list, const char* name, const QString& value)
{
    if (!value.isEmpty())
        list.emplace_back(QString::fromLatin1(name), value);
}

QString md5Upper(const QByteArray& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &size, EVP_md5(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex().toUpper());
}

}  // namespace

common::NameValueList payFields(const PayRequest& r)
{
    common::NameValueList f;
    addIfSet(f, "auth_code", r.authCode);
    addIfSet(f, "mch_id", r.merchantId);
    addIfSet(f, "nonce_str", r.nonce);
    addIfSet(f, "body", r.body);
    addIfSet(f, "out_trade_no", r.outTradeNo);
    addIfSet(f, "total_fee", QString::number(r.fee));
    addIfSet(f, "service", QStringLiteral("unified.trade.micropay"));
    addIfSet(f, "mch_create_ip", r.clientIp);
    return f;
}

common::NameValueList queryFields(const QString& merchantId, const QString& nonce, const QString& outTradeNo)
{
    common::NameValueList f;
    addIfSet(f, "mch_id", merchantId);
    addIfSet(f, "nonce_str", nonce);
    addIfSet(f, "out_trade_no", outTradeNo);
    addIfSet(f, "service", QStringLiteral("unified.trade.query"));
    return f;
}

QString signatureText(common::NameValueList fields, const QString& merchantKey)
{
    // A parsed reply can contain empty elements, and these must not take part in the signature.
    // The key pair is appended after sorting, so it stays last whatever the other names are.
    std::erase_if(fields, [](const auto& f) { return f.second.isEmpty(); });
    std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    fields.emplace_back(QStringLiteral("key"), merchantKey);
    return common::buildQueryString(fields);
}

QString signFields(const common::NameValueList& fields, const QString& merchantKey)
{
    return md5Upper(signatureText(fields, merchantKey).toUtf8());
}

QByteArray requestBytes(common::NameValueList fields, const QString& merchantKey)
{
    // The signature is computed before `sign` joins the list, so it does not cover itself. The
    // byte order mark is put in front of the finished XML and is not signed either.
    const QString sign = signFields(fields, merchantKey);
    fields.emplace_back(QStringLiteral("sign"), sign);
    return QByteArray("\xEF\xBB\xBF") + common::buildXmlBody(fields).toUtf8();
}

QHash<QString, QString> parseReply(const QByteArray& reply)
{
    QHash<QString, QString> out;
    QXmlStreamReader xml(reply);
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Depth 1 is the root and depth 2 its children. readElementText() also consumes the
            // child's end tag, so the loop never sees that tag and depth has to be lowered by
            // hand; otherwise the next sibling would count as depth 3 and be skipped. If a name
            // occurs twice, the last value wins.
            if (depth == 2) {
                const QString name = xml.name().toString();
                out.insert(name, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // Children read before an XML error are kept; decideReply() then judges them by status and
    // signature.
    return xml.hasError() && out.isEmpty() ? QHash<QString, QString>{} : out;
}

namespace {

bool signatureMatches(const QHash<QString, QString>& reply, const QString& merchantKey)
{
    const QString sign = reply.value(QStringLiteral("sign"));
    // A reply without `sign` never matches. The other fields are signed again with our key, and
    // the hex digits are compared regardless of case.
    if (sign.isEmpty())
        return false;
    common::NameValueList fields;
    for (auto it = reply.begin(); it != reply.end(); ++it)
        if (it.key() != u"sign")
            fields.emplace_back(it.key(), it.value());
    return signFields(fields, merchantKey).compare(sign, Qt::CaseInsensitive) == 0;
}

QString tradeStateText(const QString& state)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("SUCCESS"), QStringLiteral("SUCCESS—支付成功")},
        {QStringLiteral("REFUND"), QStringLiteral("REFUND—转入退款")},
        {QStringLiteral("NOTPAY"), QStringLiteral("NOTPAY—未支付")},
        {QStringLiteral("CLOSED"), QStringLiteral("CLOSED—已关闭")},
        {QStringLiteral("REVOKED"), QStringLiteral("REVOKED—已冲正")},
        {QStringLiteral("USERPAYING"), QStringLiteral("USERPAYING—用户支付中")},
        {QStringLiteral("PAYERROR"), QStringLiteral("PAYERROR—支付失败(其他原因，如银行返回失败)")},
    };
    // An unknown state gives an empty text, so the message then shows just the amount part.
    return texts.value(state);
}

}  // namespace

ReplyOutcome decideReply(const QHash<QString, QString>& reply, const QString& merchantKey, bool query)
{
    ReplyOutcome o;
    const auto value = [&reply](const char* name) { return reply.value(QString::fromLatin1(name)); };
    // This comes first because no other field counts until the status is 0 and the signature fits.
    // Otherwise all flags stay false: nothing is recorded and a pending mark is left alone.
    if (value("status") != u"0" || !signatureMatches(reply, merchantKey)) {
        o.text = query ? QStringLiteral("查询失败") : QStringLiteral("支付失败");
        return o;
    }
    if (value("result_code") == u"0") {
        // A trade_state reports on an existing order, so no row is requested. SUCCESS sets success
        // and clears the pending mark; USERPAYING, for example, only produces text, and the mark
        // stays for another query.
        if (const QString state = value("trade_state"); !state.isEmpty()) {
            o.text = tradeStateText(state) + QStringLiteral(" 付款金额：") + value("total_fee") + QStringLiteral(" 分");
            o.clearsPending = o.success = state == u"SUCCESS";
            return o;
        }
        o.text = QStringLiteral("支付成功");
        // result_code 0 without a trade_state means paid at once, and a paid row is requested.
        o.recordPaid = o.success = true;
        return o;
    }
    o.text = value("err_msg");
    // The outcome is still open here: the payment is recorded as awaiting a query and marked
    // pending, but success stays false, so this reply does not release the amount on screen.
    if (value("need_query") == u"Y")
        o.recordQuery = o.setsPending = true;
    return o;
}

}  // namespace members
