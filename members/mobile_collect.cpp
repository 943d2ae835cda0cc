/*
 * Takes one order's wallet payment to the aggregator and keeps its record in jxc_wxfk. pay()
 * checks the input and query() does not; both end in send(), which posts the signed request, has
 * decideReply() judge the reply, and then applies that outcome to the table, to
 * state_.queryPending and to paid_. handBack() later reads those two marks to choose the amount
 * for the caller. The statement and the delete at the end serve the list of stored records and
 * need no MobileCollection.
 */
#include "members/mobile_collect.h"

#include "members/mobile_pay.h"
#include "members/texts.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"

#include <QSettings>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }

}  // namespace

// Each struct default is passed as the fallback, so a key missing from the file keeps it. The file
// name is appended directly, so programFolder has to end with a separator.
AggregatorSettings AggregatorSettings::load(const QString& programFolder)
{
    AggregatorSettings s;
    const QSettings ini(programFolder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    s.baseUrl = ini.value(QStringLiteral("mobilepay/gatewayUrl"), s.baseUrl).toString();
    s.caFile = ini.value(QStringLiteral("mobilepay/caFile"), s.caFile).toString();
    s.connectTimeoutMs = ini.value(QStringLiteral("mobilepay/connectTimeoutMs"), s.connectTimeoutMs).toInt();
    s.timeoutMs = ini.value(QStringLiteral("mobilepay/timeoutMs"), s.timeoutMs).toInt();
    return s;
}

HttpReply CurlPaymentAggregator::post(const QByteArray& requestBytes)
{
    // Trailing slashes are cut so that the gateway path is joined with exactly one, however many
    // the setting ends with.
    QString base = settings_.baseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    return httpPost({base + QStringLiteral("/pay/gateway"), "text/xml; charset=UTF-8", requestBytes,
                     settings_.connectTimeoutMs, settings_.timeoutMs, settings_.caFile, true});
}

MobileCollection::MobileCollection(db::TF_DataModule& dm, common::RunState& state, PaymentAggregator& aggregator,
                                   std::function<QString()> nonce)
    : dm_(dm), state_(state), aggregator_(aggregator), nonce_(std::move(nonce))
{
}

CollectResult MobileCollection::pay(const CollectInput& in)
{
    // The mark of an earlier attempt goes before any check, so it is also gone when the input is
    // refused. In this attempt only a reply that asks for a query sets it again.
    state_.queryPending.clear();
    CollectResult r;
    if (in.authCode.trimmed().isEmpty()) {
        r.message = msg(texts::kAuthCodeEmpty);
        return r;
    }
    if (in.amount <= 0) {
        r.message = msg(texts::kPayAmountNotPositive);
        return r;
    }
    // An amount such as 12.345 gives 1234.5 fen and is refused here, before anything is sent.
    const std::optional<long long> fee = feeInFen(in.amount);
    if (!fee) {
        r.message = msg(texts::kPayAmountFen);
        return r;
    }
    return send(in, false, *fee);
}

CollectResult MobileCollection::query(const CollectInput& in)
{
    // A query request carries no amount, so one that is not whole fen does not stop it. The
    // fallback 0 could only show up as total_fee of a row that record() writes.
    return send(in, true, feeInFen(in.amount).value_or(0));
}

CollectResult MobileCollection::send(const CollectInput& in, bool query, long long fee)
{
    const QString key = state_.mobilePayMerchantKey;
    const common::NameValueList fields =
        query ? queryFields(state_.mobilePayMerchantId, nonce_(), in.orderNo)
              : payFields({in.authCode.trimmed(), state_.mobilePayMerchantId, nonce_(), state_.companyShortName, in.orderNo, fee,
                           state_.localIpAddress});
    // fields does not contain the key; requestBytes() uses it for the signature alone.
    const HttpReply sent = aggregator_.post(requestBytes(fields, key));
    CollectResult r;
    // Without a reply nothing is known about the payment, so this returns before any row or mark
    // changes. After a failed query a pending mark therefore stays, and handBack() keeps returning
    // the amount handed in.
    if (!sent.delivered) {
        r.transportError = true;
        r.message = msg(texts::kTransportError) + sent.error;
        return r;
    }
    r.reply = sent.body;
    const QHash<QString, QString> reply = parseReply(sent.body);
    const ReplyOutcome o = decideReply(reply, key, query);
    // The row is written before the marks change, so an exception from record() would leave paid_
    // and queryPending as they were.
    if (o.recordPaid || o.recordQuery)
        record(in, fee, reply, o.recordPaid);
    if (o.setsPending)
        state_.queryPending = QStringLiteral("1");
    if (o.clearsPending)
        state_.queryPending.clear();
    if (o.success)
        paid_ = true;
    r.showQuery = o.recordQuery;
    r.message = o.text;
    return r;
}

void MobileCollection::record(const CollectInput& in, long long fee, const QHash<QString, QString>& reply, bool paid)
{
    const auto v = [&reply](const char* name) { return reply.value(QString::fromLatin1(name)); };
    // A paid row takes the order number the aggregator confirmed, a row awaiting a query the one
    // that was sent. The same number fills gl_djh and out_trade_no.
    const QString orderNo = paid ? v("out_trade_no") : in.orderNo;
    db::Transaction tx(dm_.ADOConn);
    // The values must stay in column order. total_fee is stored in fen, and
    // paymentRecordStatement() divides it by 100. A row awaiting a query has empty service and
    // err_code and carries the fixed kNeedsQuery text instead of the reply's err_msg.
    dm_.execSql(QStringLiteral("insert into jxc_wxfk (gl_djh,auth_code,out_trade_no,total_fee,mch_create_ip,service,err_code,"
                               "err_msg,trade_type,transaction_id,out_transaction_id,mch_id,time_end,wx_flag,wx_time,a_name) "
                               "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {orderNo, in.authCode.trimmed(), orderNo, double(fee), state_.localIpAddress, paid ? v("service") : QString(),
                 paid ? v("err_code") : QString(), paid ? v("err_msg") : msg(texts::kNeedsQuery), v("trade_type"),
                 v("transaction_id"), v("out_transaction_id"), state_.mobilePayMerchantId, v("time_end"), in.documentKind,
                 dm_.clock().nowText(), state_.curOperatorName});
    tx.commit();
}

QString MobileCollection::handBack(double onScreen, const QString& handedIn) const
{
    // Both marks count. After a reply with need_query the mark is "1" and handedIn comes back;
    // once a query reports SUCCESS, the mark is cleared, paid_ is set, and the amount on screen is
    // returned, rounded to two decimals.
    if (paid_ && state_.queryPending.isEmpty())
        return db::Value(db::roundTo(onScreen, 2)).toText();
    return handedIn;
}

Statement paymentRecordStatement(const QDate& from, const QDate& to, const QString& key, PaymentKind kind)
{
    Statement st;
    st.sql = QStringLiteral("select a.*,a.total_fee/100 as xsje,a.refund_fee/100 as thje from jxc_wxfk a "
                            "where a.wx_time>=? and a.wx_time<=?");
    // The upper bound ends at 23:59:59 so that payments made during the last day are included.
    // These two values belong to the first two placeholders; later conditions must be added to the
    // text and to st.params in the same order.
    st.params = {db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")};
    if (const QString k = common::safeText(key.trimmed()); !k.isEmpty())
        st.sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("a.gl_djh"), QStringLiteral("a.a_name")}, k, st.params);
    // Rows with an empty or null trade_type count as WeChat, such as those record() writes when
    // the reply names none. The parentheses keep the "or" from bypassing the date and key
    // conditions.
    if (kind == PaymentKind::WeChat) {
        st.sql += QStringLiteral(" and (coalesce(a.trade_type,'')='' or ") +
                  db::anyFieldContains({QStringLiteral("a.trade_type")}, QStringLiteral("weixin"), st.params) + u')';
    } else if (kind == PaymentKind::Alipay) {
        st.sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("a.trade_type")}, QStringLiteral("alipay"), st.params);
    }
    st.sql += QStringLiteral(" order by a.id desc");
    return st;
}

void deletePaymentRecord(db::TF_DataModule& dm, qint64 id)
{
    // An id that matches no row deletes nothing, and the commit still runs.
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_wxfk where id=?"), {static_cast<long long>(id)});
    tx.commit();
}

}  // namespace members
