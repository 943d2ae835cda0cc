/*
 * Keeps the message account and templates in jxc_smscs and runs manual batches from composing to
 * resending. A batch starts as unsent rows in jxc_smshy, with empty date and text, tied together
 * by number and operator. sendSmsBatch checks it, adds its head row to jxc_sms, then sends and
 * stamps row by row. Later functions list, delete or resend those rows. Sending reads the account
 * from the run state and not from the table, so saving the settings also reloads that state.
 */
#include "members/sms_batch.h"

#include "members/sms.h"
#include "members/texts.h"

#include "common/doc_numbers.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"

#include <algorithm>

namespace members {

namespace {

// The constants carry no length, so the conversion reads up to the terminating zero.
QString msg(const char16_t* text) { return QString::fromUtf16(text); }
long long idValue(qint64 id) { return static_cast<long long>(id); }

}  // namespace

SmsSettingsRow loadSmsSettingsRow(db::TF_DataModule& dm, const common::RunState& state)
{
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select sms_sign,sms_user,sms_pwd,sms_cznote,sms_xfnote from jxc_smscs"));
    SmsSettingsRow row;
    if (!q.isEmpty()) {
        row.signature = q.fieldByName(u"sms_sign").asString();
        row.user = q.fieldByName(u"sms_user").asString();
        row.password = q.fieldByName(u"sms_pwd").asString();
        row.topUpTemplate = q.fieldByName(u"sms_cznote").asString();
        row.saleTemplate = q.fieldByName(u"sms_xfnote").asString();
    }
    q.close();
    // Signature and templates fall back one by one, so a stored template survives beside an empty
    // signature. User and password have no fallback and stay empty until someone enters them.
    if (row.signature.isEmpty())
        row.signature = state.companyShortName;
    if (row.topUpTemplate.isEmpty())
        row.topUpTemplate = msg(texts::kDefaultTopUpTemplate);
    if (row.saleTemplate.isEmpty())
        row.saleTemplate = msg(texts::kDefaultSaleTemplate);
    return row;
}

// An empty return value means saved. A refusal comes back before the table or the run state is
// touched.
QString saveSmsSettingsRow(db::TF_DataModule& dm, common::RunState& state, const SmsSettingsRow& row)
{
    if (row.user.trimmed().isEmpty())
        return msg(texts::kSmsUserRequired);
    if (row.password.isEmpty())
        return msg(texts::kSmsPasswordRequired);
    {
        // Deleting and inserting in one transaction keeps the table at a single row, and other
        // connections do not see it without settings in between.
        db::Transaction tx(dm.ADOConn);
        dm.execSql(QStringLiteral("delete from jxc_smscs"));
        dm.execSql(QStringLiteral("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_cznote,sms_xfnote) values (?,?,?,?,?)"),
                   {row.signature.trimmed(), row.user.trimmed(), row.password.trimmed(), row.topUpTemplate.trimmed(),
                    row.saleTemplate.trimmed()});
        tx.commit();
    }
    // This has to follow the commit: sendSms and sendSmsBatch take account and signature from the
    // run state, which would otherwise keep the old values.
    common::loadSmsSettings(dm, state);
    return {};
}

// coalesce makes a NULL user or password count as empty, so both must really hold text.
bool smsAccountDefined(db::TF_DataModule& dm)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from jxc_smscs where coalesce(sms_user,'')<>'' and coalesce(sms_pwd,'')<>''"))
                .isEmpty();
}

Statement smsPickerStatement()
{
    return {QStringLiteral("select hy_sn,hy_bh,hy_name,hy_mobile,hy_sr,hy_address,hy_jm from jxc_hyxx "
                           "where hy_status<>0 and hy_sn<>? and coalesce(hy_mobile,'')<>'' order by hy_sn"),
            {QString::fromUtf16(kBuiltInMember)}};
}

// The mobile comes from the batch row (a.*), while name, card, balance and points come from the
// member as it is now. The inner join drops rows whose member no longer exists, and the operator's
// name keeps other operators' rows out.
Statement smsBatchStatement(const QString& docNo, const QString& operatorName)
{
    return {QStringLiteral("select a.*,b.hy_bh,b.hy_name,b.hy_sr,b.hy_address,b.hy_zhje,b.hy_jf from jxc_smshy a "
                           "inner join jxc_hyxx b on a.hy_sn=b.hy_sn where a.gl_djh=? and a.a_name=? order by a.id"),
            {docNo, operatorName}};
}

Statement sentSmsStatement(const QDate& from, const QDate& to, const QString& key)
{
    Statement st;
    st.sql = QStringLiteral("select a.*,b.hy_name,b.hy_bh,b.hy_address,b.hy_sr from jxc_smshy a "
                            "inner join jxc_hyxx b on a.hy_sn=b.hy_sn where a.sms_rq>=? and a.sms_rq<=?");
    // Dates are compared as text, and a bare day sorts before every time on that day, so without
    // the added time the last day's messages would be missed. Rows not yet sent have an empty
    // sms_rq, which sorts below any date and keeps them off this list.
    st.params = {db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")};
    // The search adds its parameters behind the two dates, matching the order of the question
    // marks in the SQL. A key that is empty after cleaning adds no condition.
    if (const QString k = db::searchKey(common::safeText(key.trimmed())); !k.isEmpty())
        st.sql += QStringLiteral(" and ") +
                  db::anyFieldContains({QStringLiteral("a.gl_djh"), QStringLiteral("a.sms_note"), QStringLiteral("b.hy_sn"),
                                        QStringLiteral("b.hy_jm"), QStringLiteral("b.hy_name"), QStringLiteral("b.hy_bh")},
                                       k, st.params);
    st.sql += QStringLiteral(" order by a.gl_djh desc,a.hy_sn");
    return st;
}

void addBatchMembers(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo, QStringList memberCodes)
{
    // Rows are inserted in order of member code because smsBatchStatement lists them by row id.
    std::sort(memberCodes.begin(), memberCodes.end());
    db::Transaction tx(dm.ADOConn);
    // Selecting from jxc_hyxx copies the mobile as it is now, so a later change on the card does
    // not reach the batch. A code without a member inserts nothing. Date and text stay empty until
    // sendSmsBatch stamps them.
    for (const QString& code : memberCodes)
        dm.execSql(QStringLiteral("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,sms_rq,sms_note,a_name) "
                                  "select ?,hy_sn,hy_mobile,'','',? from jxc_hyxx where hy_sn=?"),
                   {docNo, state.curOperatorName, code});
    tx.commit();
}

void removeBatchRow(db::TF_DataModule& dm, qint64 id)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_smshy where id=?"), {idValue(id)});
    tx.commit();
}

// Rows and head row move to the new number together, since that number is all that links them. The
// caller must go on with the returned number; the old one no longer finds this operator's batch.
QString renumberBatch(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo, const QDate& date)
{
    db::Transaction tx(dm.ADOConn);
    const QString number =
        common::getNextDocNoForDate(dm, QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM"), db::dateText(date));
    for (const char* table : {"jxc_smshy", "jxc_sms"})
        dm.execSql(QStringLiteral("update %1 set gl_djh=? where gl_djh=? and a_name=?").arg(QLatin1String(table)),
                   {number, docNo, state.curOperatorName});
    tx.commit();
    return number;
}

void discardBatch(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo)
{
    db::Transaction tx(dm.ADOConn);
    for (const char* table : {"jxc_smshy", "jxc_sms"})
        dm.execSql(QStringLiteral("delete from %1 where gl_djh=? and a_name=?").arg(QLatin1String(table)),
                   {docNo, state.curOperatorName});
    tx.commit();
}

// A non-empty refusal means that nothing was written or sent. The checks run in a fixed order: no
// rows, no text, no account.
SmsBatchResult sendSmsBatch(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway,
                            const QString& docNo, const QDate& sendDate, const QString& typed)
{
    SmsBatchResult result;
    const QString text = typed.trimmed();
    struct Row {
        qint64 id;
        QString mobile;
        QString finished;
    };
    std::vector<Row> rows;
    {
        // All rows are filled and copied into memory, and the query is closed, before the first
        // message goes out or a row is updated.
        const Statement batch = smsBatchStatement(docNo, state.curOperatorName);
        db::Dataset& q = dm.openSelectQuery(batch.sql, batch.params);
        for (q.first(); !q.eof(); q.next()) {
            const auto number = [&q](const char16_t* f) { return db::Value(q.fieldByName(QStringView(f)).asFloat()).toText(); };
            // A batch has no top-up or sale behind it, so only member data is filled in; {czje},
            // {xfje} and {bcjf} would stay as typed.
            const QString filled = fillSmsPlaceholders(text, {{QStringLiteral("{hyname}"), q.fieldByName(u"hy_name").asString()},
                                                              {QStringLiteral("{hybh}"), q.fieldByName(u"hy_bh").asString()},
                                                              {QStringLiteral("{hysr}"), q.fieldByName(u"hy_sr").asString()},
                                                              {QStringLiteral("{czkje}"), number(u"hy_zhje")},
                                                              {QStringLiteral("{zjf}"), number(u"hy_jf")}});
            rows.push_back({q.fieldByName(u"id").asInteger(), q.fieldByName(u"hy_mobile").asString(),
                            finishedSms(filled, state.smsSignature)});
        }
        q.close();
    }
    if (rows.empty()) {
        result.refusal = msg(texts::kBatchNoMembers);
        return result;
    }
    // The opening phrase left as it was counts as no text, so a bare greeting is not sent.
    if (text.isEmpty() || text == QString::fromUtf16(kBatchStartText)) {
        result.refusal = msg(texts::kSmsTextRequired);
        return result;
    }
    if (state.smsUser.isEmpty() || state.smsPassword.isEmpty()) {
        result.refusal = msg(texts::kSmsNotDefinedOnSend);
        return result;
    }
    result.count = int(rows.size());
    {
        // The head row stores the text with its placeholders still open, while each member's row
        // later gets the finished wording.
        db::Transaction tx(dm.ADOConn);
        dm.execSql(QStringLiteral("insert into jxc_sms (gl_djh,sms_rq,sms_note,a_name) values (?,?,?,?)"),
                   {docNo, db::dateText(sendDate), text, state.curOperatorName});
        common::writeLog(dm, state, QStringLiteral("增加短信单") + docNo + QStringLiteral("，共") + QString::number(result.count) +
                                        QStringLiteral("个会员"));
        tx.commit();
    }
    // Each message is sent outside any transaction: a slow gateway never holds the database.
    for (const Row& r : rows) {
        // Only accepted messages are counted, but the row is stamped either way: with 10 rows and
        // 8 accepted, count is 10, accepted is 8 and all 10 carry date and text. Stamping one by
        // one leaves the remaining rows unstamped if the loop is cut short.
        if (sendSms(state, gateway, r.finished, r.mobile) == SmsOutcome::Accepted)
            ++result.accepted;
        dm.execSql(QStringLiteral("update jxc_smshy set sms_rq=?,sms_note=? where id=?"),
                   {dm.clock().nowText(), r.finished, idValue(r.id)});
    }
    return result;
}

void deleteSentSms(db::TF_DataModule& dm, qint64 id)
{
    db::Transaction tx(dm.ADOConn);
    // The number must be read before the row goes, because it is needed to find the batch's other
    // rows. Of three messages, deleting the first two leaves the head row in jxc_sms, and deleting
    // the third removes it too.
    const QString number = dm.getSqlValue(QStringLiteral("select gl_djh from jxc_smshy where id=?"), {idValue(id)});
    dm.execSql(QStringLiteral("delete from jxc_smshy where id=?"), {idValue(id)});
    if (dm.getSqlValue(QStringLiteral("select 1 from jxc_smshy where gl_djh=? limit 1"), {number}).isEmpty())
        dm.execSql(QStringLiteral("delete from jxc_sms where gl_djh=?"), {number});
    tx.commit();
}

// There is no filter by operator or state: batches still being composed and logged top-up messages
// go as well.
void deleteAllSms(db::TF_DataModule& dm)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_smshy"));
    dm.execSql(QStringLiteral("delete from jxc_sms"));
    tx.commit();
}

// The stored text is already filled and signed, so it is sent unchanged. The old row stays as it
// is, and the new log row is written even when the gateway did not accept the message. An unknown
// id returns false without sending.
bool resendSms(db::TF_DataModule& dm, const common::RunState& state, SmsGateway& gateway, qint64 id)
{
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select hy_sn,hy_mobile,sms_note from jxc_smshy where id=?"), {idValue(id)});
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    const QString member = q.fieldByName(u"hy_sn").asString();
    const QString mobile = q.fieldByName(u"hy_mobile").asString();
    const QString note = q.fieldByName(u"sms_note").asString();
    q.close();
    const bool accepted = sendSms(state, gateway, note, mobile) == SmsOutcome::Accepted;
    logSms(dm, state, newSmsNumber(dm), member, mobile, note);
    return accepted;
}

}  // namespace members
