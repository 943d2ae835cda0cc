/*
 * Maintains courier companies and waybills, and builds the SQL of their lists and searches. The
 * refusal functions write nothing and answer a text, so a caller asks them before adding, renaming
 * or saving; deleteCourier asks its own. The table kFields drives both the check for required
 * texts and the columns that saveWaybill writes. Stored rows come back through waybillOfRow, which
 * fills the members by column name and puts the remaining columns into the text map. The query
 * functions open nothing: they return SQL together with its parameters in placeholder order.
 */
#include "masterdata/couriers.h"

#include "common/codes.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "db/value.h"
#include "masterdata/party_texts.h"

#include <stdexcept>

namespace masterdata {

using common::documents::Query;

namespace {

// The name check and both writes use this same form, so the name compared is the name stored.
QString courierName(const QString& typed)
{
    return common::safeText(common::trimBlanks(typed));
}

// The order of the rows is the order in which waybillRefusal reports empty texts. A column added
// here is also written by saveWaybill, so it must exist in jxc_kdd.
const WaybillField kFields[] = {
    {"kd_dh", 32, nullptr},
    {"kd_jjr", 32, texts::kSenderRequired},
    {"kd_src", 32, nullptr},
    {"kd_dwmc", 64, nullptr},
    {"kd_address", 200, texts::kSenderAddressRequired},
    {"kd_tele", 32, texts::kSenderPhoneRequired},
    {"kd_mobile", 32, nullptr},
    {"kd_zip", 6, nullptr},
    {"kd_sjr", 32, texts::kReceiverRequired},
    {"kd_dest", 32, nullptr},
    {"kd_dwmc2", 64, nullptr},
    {"kd_address2", 200, texts::kReceiverAddressRequired},
    {"kd_tele2", 32, texts::kReceiverPhoneRequired},
    {"kd_mobile2", 32, nullptr},
    {"kd_zip2", 6, nullptr},
    {"kd_note", 200, nullptr},
};

// The search of both views: the period as "yyyy-MM-dd" texts, the key in any of the fields,
// the company.
QString searchCondition(const WaybillSearch& s, const QString& prefix, db::Params& params)
{
    // Parameters are appended in the order their placeholders enter the text: the two dates, the
    // key, the company. The dates compare as year-first texts, which sort like dates, and both
    // ends of the period are included. The prefix is "a." for the joined list and empty inside the
    // summary's subquery.
    QString sql = QStringLiteral("%1kd_rq>=? and %1kd_rq<=?").arg(prefix);
    params.emplace_back(db::dateText(s.from));
    params.emplace_back(db::dateText(s.to));
    // A key that is empty after trimming adds no condition, so the search then covers every text.
    if (const QString key = db::searchKey(common::safeText(common::trimBlanks(s.key))); !key.isEmpty()) {
        QStringList fields;
        for (const char* f : {"kd_dh", "kd_sjr", "kd_jjr", "kd_tele", "kd_tele2", "kd_address", "kd_address2"})
            fields << prefix + QLatin1String(f);
        sql += QStringLiteral(" and ") + db::anyFieldContains(fields, key, params);
    }
    if (!s.courier.isEmpty()) {
        sql += QStringLiteral(" and %1kg_sn=?").arg(prefix);
        params.emplace_back(s.courier);
    }
    return sql;
}

QString firstCourier(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral("select kg_sn from jxc_kdgs order by id limit 1"));
}

// The waybill of the stored row the statement stands on (a.* of jxc_kdd).
Waybill waybillOfRow(const db::Statement& q)
{
    Waybill w;
    // Columns are told apart by name, so their order in the table does not matter. Those without a
    // branch of their own land in `texts`, a_name among them. For the date only the first ten
    // characters count, which drops a time stored after it.
    for (int c = 0; c < q.columnCount(); ++c) {
        const QString name = q.columnName(c);
        const db::Value v = q.value(c);
        if (name == u"id")
            w.id = v.toInteger();
        else if (name == u"gl_djh")
            w.sale = v.toText();
        else if (name == u"kg_sn")
            w.courier = v.toText();
        else if (name == u"kd_rq")
            w.date = QDate::fromString(v.toText().left(10), u"yyyy-MM-dd");
        else if (name == u"kd_zl")
            w.weight = v.toDouble();
        else if (name == u"kd_je")
            w.charge = v.toDouble();
        else
            w.texts[name] = v.toText();
    }
    return w;
}

// The condition becomes part of the SQL text, so callers pass fixed text with placeholders and
// give the values in `params`. When several rows match, the one with the lowest id is taken.
std::optional<Waybill> firstWaybill(db::TF_DataModule& dm, const QString& condition, const db::Params& params)
{
    db::Statement q(dm.ADOConn, QStringLiteral("select * from jxc_kdd where ") + condition + QStringLiteral(" order by id"));
    q.bind(params);
    if (!q.step())
        return std::nullopt;
    return waybillOfRow(q);
}

}  // namespace

// ---- companies -------------------------------------------------------------------------------

QString courierNameRefusal(db::TF_DataModule& dm, const QString& typed, std::optional<qint64> id)
{
    const QString name = courierName(typed);
    if (name.isEmpty())
        return QString::fromUtf16(texts::kCourierNameRequired);
    if (!id) {
        // The query selects the name itself: an empty name was refused above, so a non-empty
        // answer means that a company holds it.
        if (!dm.getSqlValue(QStringLiteral("select kg_name from jxc_kdgs where kg_name=?"), {name}).isEmpty())
            return QString::fromUtf16(texts::kCourierNameExists);
        return {};
    }
    if (!dm.getSqlValue(QStringLiteral("select kg_name from jxc_kdgs where kg_name=? and id<>?"), {name, *id}).isEmpty())
        return QString::fromUtf16(texts::kCourierNameRepeated);
    return {};
}

// The name is not checked here; courierNameRefusal has to be asked beforehand.
QString addCourier(db::TF_DataModule& dm, const QString& typed)
{
    const QString code = common::getNextCode(dm, QStringLiteral("jxc_kdgs"), QStringLiteral("kg_sn"));
    dm.execSql(QStringLiteral("insert into jxc_kdgs (kg_sn,kg_name) values (?,?)"), {code, courierName(typed)});
    return code;
}

void renameCourier(db::TF_DataModule& dm, qint64 id, const QString& typed)
{
    // Waybills hold only the company's code and the lists join the name in, so older waybills show
    // the new name without being changed.
    dm.execSql(QStringLiteral("update jxc_kdgs set kg_name=? where id=?"), {courierName(typed), id});
}

QString courierDeleteRefusal(db::TF_DataModule& dm, const QString& code)
{
    if (dm.getSqlValue(QStringLiteral("select id from jxc_kdd where kg_sn=? limit 1"), {code}).isEmpty())
        return {};
    return QString::fromUtf16(texts::kCourierInUse);
}

void deleteCourier(db::TF_DataModule& dm, const QString& code)
{
    // A company in use is left alone without any message, so a caller that wants to show the
    // reason asks courierDeleteRefusal first.
    if (courierDeleteRefusal(dm, code).isEmpty())
        dm.execSql(QStringLiteral("delete from jxc_kdgs where kg_sn=?"), {code});
}

QString waybillTemplate(const QString& code)
{
    if (code.isEmpty())
        return {};
    // The code becomes part of a file name, so only the digits 0 to 9 pass: "003" gives
    // "kd003.fr3", while "3a" gives "".
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return {};
    return QStringLiteral("kd") + code + QStringLiteral(".fr3");
}

// ---- the waybill list ------------------------------------------------------------------------

Query waybillListQuery(const WaybillSearch& s)
{
    db::Params params;
    const QString where = searchCondition(s, QStringLiteral("a."), params);
    return {QStringLiteral("select a.*, b.kg_name from jxc_kdd a join jxc_kdgs b on b.kg_sn=a.kg_sn where ") + where +
                QStringLiteral(" order by a.id desc"),
            params};
}

Query waybillSummaryQuery(const WaybillSearch& s)
{
    // The conditions belong to the inner select, which reads jxc_kdd alone and so needs no prefix.
    // Grouping there first gives one row for each pair of company and recipient company: three
    // waybills charged 10, 12 and 8 for the same pair give djsl 3 and yfje 30.
    db::Params params;
    const QString where = searchCondition(s, QString(), params);
    return {QStringLiteral("select a.kg_name, b.* from jxc_kdgs a join (select kg_sn, kd_dwmc2, count(*) as djsl, "
                           "sum(kd_je) as yfje from jxc_kdd where ") +
                where + QStringLiteral(" group by kg_sn, kd_dwmc2) b on b.kg_sn=a.kg_sn order by a.kg_sn, b.kd_dwmc2"),
            params};
}

// ---- one waybill -----------------------------------------------------------------------------

std::span<const WaybillField> waybillFields()
{
    return kFields;
}

QString Waybill::text(const char* column) const
{
    // A column that was never set reads as empty, so waybillRefusal treats it like one left blank.
    const auto it = texts.find(QLatin1String(column));
    return it == texts.end() ? QString() : it->second;
}

// Nothing is stored yet: the id stays unset, which makes saveWaybill insert a row.
Waybill newWaybill(db::TF_DataModule& dm, const common::RunState& state)
{
    Waybill w;
    w.courier = firstCourier(dm);
    w.date = dm.clock().today();
    w.texts[QStringLiteral("kd_dwmc")] = state.companyName;
    w.texts[QStringLiteral("kd_address")] = state.companyAddress;
    w.texts[QStringLiteral("kd_tele")] = state.companyPhone;
    w.texts[QStringLiteral("kd_mobile")] = state.companyPhone;
    return w;
}

std::optional<Waybill> readWaybill(db::TF_DataModule& dm, qint64 id)
{
    return firstWaybill(dm, QStringLiteral("id=?"), {id});
}

Waybill waybillForSale(db::TF_DataModule& dm, const common::RunState& state, const QString& sale)
{
    // This must come before the lookup by sale. Waybills entered from the list are stored with an
    // empty gl_djh, so searching for an empty sale would open one of those.
    if (sale.isEmpty())
        return newWaybill(dm, state);
    // Its waybill when it has one: opening twice edits the same waybill.
    if (std::optional<Waybill> shipped = firstWaybill(dm, QStringLiteral("gl_djh=?"), {sale}))
        return *shipped;
    Waybill w = newWaybill(dm, state);
    // The sale is set before its customer is looked up, so the new waybill stays tied to it even
    // when the join finds no row. The recipient and the charge then keep their initial values.
    w.sale = sale;
    db::Statement q(dm.ADOConn, QStringLiteral("select a.ls_yf, b.kh_lxr, b.z_name, b.kh_name, b.kh_address, b.kh_tele "
                                               "from jxc_lsxsd a join jxc_khxx b on b.kh_sn=a.kh_sn where a.gl_djh=?"));
    q.bind({sale});
    if (q.step()) {
        // The values are read by position and must follow the order of the select list. Column 5,
        // the phone, fills two fields.
        w.charge = q.value(0).toDouble();
        w.texts[QStringLiteral("kd_sjr")] = q.value(1).toText();
        w.texts[QStringLiteral("kd_dest")] = q.value(2).toText();
        w.texts[QStringLiteral("kd_dwmc2")] = q.value(3).toText();
        w.texts[QStringLiteral("kd_address2")] = q.value(4).toText();
        w.texts[QStringLiteral("kd_tele2")] = q.value(5).toText();
        w.texts[QStringLiteral("kd_mobile2")] = q.value(5).toText();
    }
    return w;
}

QString waybillRefusal(const Waybill& w)
{
    // The first gap ends the check, and a text of blanks counts as empty. With the sender's and
    // the receiver's phone both missing, only the sender's is reported.
    for (const WaybillField& f : kFields)
        if (f.required && common::trimBlanks(w.text(f.column)).isEmpty())
            return QString::fromUtf16(f.required);
    if (w.courier.isEmpty())
        return QString::fromUtf16(texts::kWaybillCourierRequired);
    return {};
}

qint64 saveWaybill(db::TF_DataModule& dm, const common::RunState& state, const Waybill& w)
{
    // Checked before anything is written, since the list and the print join the company and would
    // leave out a waybill whose code matches none. An unknown code raises an exception here, where
    // waybillRefusal only notices an empty one.
    if (dm.getSqlValue(QStringLiteral("select kg_sn from jxc_kdgs where kg_sn=?"), {w.courier}).isEmpty())
        throw std::invalid_argument("the waybill's courier does not exist");
    QStringList columns = {QStringLiteral("kg_sn"), QStringLiteral("kd_rq"), QStringLiteral("kd_zl"),
                           QStringLiteral("kd_je"), QStringLiteral("a_name")};
    // Each value stands at the same position as its column above; the loop below extends both
    // lists in step.
    db::Params values = {w.courier, db::dateText(w.date), db::roundTo(w.weight, 8), db::roundTo(w.charge, 8),
                         state.curOperatorName};
    // Only the columns of kFields are taken from the text map. Other entries that waybillOfRow put
    // there, such as a_name, are not written back; that column gets the current operator.
    for (const WaybillField& f : kFields) {
        columns << QLatin1String(f.column);
        values.emplace_back(common::safeTextKeepSigns(common::trimBlanks(w.text(f.column))));
    }
    db::Transaction tx(dm.ADOConn);
    qint64 id = 0;
    if (w.id) {
        id = *w.id;
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral("=?");
        // The id goes last because its placeholder closes the statement, after the 21 columns
        // being set.
        values.emplace_back(id);
        dm.execSql(QStringLiteral("update jxc_kdd set ") + sets.join(u',') + QStringLiteral(" where id=?"), values);
    } else {
        // The sale is written on insert only. The 5 leading columns, the 16 of kFields and this
        // one make 22, and the same number of question marks is generated from the list.
        columns << QStringLiteral("gl_djh");
        values.emplace_back(w.sale);
        dm.execSql(QStringLiteral("insert into jxc_kdd (") + columns.join(u',') + QStringLiteral(") values (") +
                       QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')',
                   values);
        // Read straight after the insert on the same connection, before another insert could
        // change it.
        id = dm.ADOConn.lastInsertId();
    }
    tx.commit();
    return id;
}

void deleteWaybill(db::TF_DataModule& dm, qint64 id)
{
    dm.execSql(QStringLiteral("delete from jxc_kdd where id=?"), {id});
}

common::PrintResult printWaybill(db::TF_DataModule& dm, qint64 id, report::ReportOutput& output)
{
    db::Dataset& rows = dm.query(u"Q_GoodsPrin");
    dm.openQuery(rows, QStringLiteral("select a.*, b.kg_name from jxc_kdd a join jxc_kdgs b on b.kg_sn=a.kg_sn where a.id=?"),
                 {id});
    // A waybill that is gone leaves the dataset empty and so the code too. waybillTemplate then
    // answers "" and the result is NoTemplate, without any printing.
    const QString code = rows.isEmpty() ? QString() : rows.fieldByName(u"kg_sn").asString();
    const QString name = waybillTemplate(code);
    common::PrintResult r;
    if (name.isEmpty())
        r = {common::PrintStatus::NoTemplate, QStringLiteral("快递单模板不存在：kd") + code + QStringLiteral(".fr3")};
    else
        r = common::printTemplateFile(dm, name, QString::fromUtf16(common::kLineDataset), rows, {}, output);
    rows.close();
    return r;
}

Query pastRecipientQuery(const QString& typed)
{
    db::Params params;
    // Rows are distinct over all seven fields, so a recipient with two addresses appears twice.
    // The order is by name, descending, so the limit of 100 keeps the names that sort last and not
    // the newest waybills.
    QString sql = QStringLiteral("select distinct kd_sjr, kd_dest, kd_dwmc2, kd_address2, kd_tele2, kd_mobile2, kd_zip2 "
                                 "from jxc_kdd");
    if (const QString key = db::searchKey(common::safeText(common::trimBlanks(typed))); !key.isEmpty())
        sql += QStringLiteral(" where ") +
               db::anyFieldContains({QStringLiteral("kd_sjr"), QStringLiteral("kd_dwmc2"), QStringLiteral("kd_tele2"),
                                     QStringLiteral("kd_mobile2"), QStringLiteral("kd_address2")},
                                    key, params);
    return {sql + QStringLiteral(" order by kd_sjr desc limit 100"), params};
}

Query recipientCustomerQuery(const QString& typed)
{
    db::Params params;
    // The where clause is always present here, so the key is added with "and", unlike in
    // pastRecipientQuery. The left join keeps customers whose type is not found.
    QString sql = QStringLiteral("select a.*, b.kt_name as ktname from jxc_khxx a left join jxc_khtype b on b.kt_sn=a.kt_sn "
                                 "where a.kh_forbid=0");
    if (const QString key = db::searchKey(common::safeText(common::trimBlanks(typed))); !key.isEmpty())
        sql += QStringLiteral(" and ") +
               db::anyFieldContains({QStringLiteral("a.kh_name"), QStringLiteral("a.kh_jm"), QStringLiteral("a.kh_sn"),
                                     QStringLiteral("a.kh_tele"), QStringLiteral("a.kh_lxr"), QStringLiteral("a.kh_address")},
                                    key, params);
    return {sql + QStringLiteral(" order by a.id"), params};
}

}  // namespace masterdata
