/*
 * Turns the typed fields of a supplier dialog into a PartyRecord for the shared party saving, and
 * copies a customer row into the supplier table. saveSupplier checks each column name against one
 * fixed set, cleans its value through storedValue and hands the record to saveParty together with
 * the run state and the confirm callback. copyCustomerToSupplier does not take that path: it reads
 * jxc_khxx and inserts into jxc_ghsxx itself, inside its own transaction. The dates
 * newSupplierDates proposes all belong to columns of that fixed set, so saveSupplier accepts them.
 */
#include "masterdata/suppliers.h"

#include "common/codes.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/parties.h"
#include "masterdata/party_texts.h"

#include <QSet>
#include <stdexcept>

namespace masterdata {

namespace {

// Every column of jxc_ghsxx that a dialog writes besides the code, the name, the short code,
// the default flag, the balance and the usage counter.
const QSet<QString>& supplierColumns()
{
    // Built once on the first call and then shared, so the returned reference stays valid for
    // later calls.
    static const QSet<QString> columns = [] {
        QSet<QString> s;
        for (const char* c :
             {"ghs_lxr", "ghs_tele", "ghs_address", "ghs_note", "gt_name", "z_name", "ck_sn", "ck_name",
              "ghs_forbid", "ghs_jy", "ghs_fr", "ghs_frno", "ghs_khh", "ghs_yhzh", "ghs_yyzzh", "ghs_yyrq", "ghs_zczj",
              "ghs_http", "ghs_zczh", "ghs_shr", "ghs_jyfw", "ghs_xkzh", "ghs_xkrq", "ghs_gsp", "ghs_gsprq", "ghs_gmp",
              "ghs_gmprq", "ghs_wtsh", "ghs_wtrq", "ghs_zlbzxy", "ghs_zlrq", "ghs_zlrzqk", "ghs_zlrzrq", "ghs_ypjyxkz",
              "ghs_ypjyxkzrq", "ghs_spjyxkz", "ghs_spjyxkzrq", "ghs_ylqxxkz", "ghs_ylqxxkzrq", "ghs_elbapz",
              "ghs_elbapzrq", "ghs_wtr", "ghs_wtrno", "ghs_wtrrq1", "ghs_wtrrq2"})
            s.insert(QString::fromLatin1(c));
        return s;
    }();
    return columns;
}

// The note editors take more than the column holds; the note is kept up to the column's length.
constexpr int kNoteLength = 200;

db::Value storedValue(const QString& column, const db::Value& v)
{
    // Flags, numbers and other values that are not text pass through unchanged.
    if (!v.isText())
        return v;
    // Cleaning comes before the cut, so blanks at the start do not use up the note's length: three
    // blanks before a 199-character note are gone before the 200 are counted.
    const QString t = supplierText(v.text());
    return column == u"ghs_note" ? common::leftChars(t, kNoteLength) : t;
}

}  // namespace

std::vector<std::pair<QString, QDate>> newSupplierDates(const QDate& today)
{
    // QDate::addMonths falls back to the last day of a shorter month: from 2024-02-29, 60 months
    // on is 2029-02-28, while 240 months on is 2044-02-29.
    const QDate in60 = today.addMonths(60);
    std::vector<std::pair<QString, QDate>> dates{{QStringLiteral("ghs_yyrq"), today.addMonths(240)}};
    for (const char* c : {"ghs_zlrzrq", "ghs_zlrq", "ghs_xkrq", "ghs_gsprq", "ghs_gmprq", "ghs_wtrq", "ghs_ypjyxkzrq",
                          "ghs_spjyxkzrq", "ghs_ylqxxkzrq", "ghs_elbapzrq"})
        dates.emplace_back(QString::fromLatin1(c), in60);
    dates.emplace_back(QStringLiteral("ghs_wtrrq1"), today);
    dates.emplace_back(QStringLiteral("ghs_wtrrq2"), in60);
    return dates;
}

bool isSupplierColumn(const QString& column)
{
    return supplierColumns().contains(column);
}

QString supplierText(const QString& typed)
{
    return common::safeTextKeepSigns(common::trimBlanks(typed));
}

PartySaved saveSupplier(db::TF_DataModule& dm, const common::RunState& state, const SupplierSave& save,
                        const Confirm& confirm)
{
    PartyRecord record;
    record.id = save.id;
    record.name = save.name;
    record.zone = save.zone;
    record.isDefault = save.isDefault;
    record.opening = save.opening;
    record.openingEditable = save.openingEditable;
    record.shortCodeLimit = save.shortCodeLimit;
    record.duplicateQuestion = save.duplicateQuestion;
    record.nameRequired = texts::kSupplierNameRequired;
    // The built-in supplier serves every warehouse.
    record.builtInKeeps = {QStringLiteral("ck_sn"), QStringLiteral("ck_name")};
    for (const auto& [column, value] : save.columns) {
        // The check runs before saveParty is called, so an unknown column throws with nothing
        // written. A field added to a dialog needs its column in supplierColumns() as well.
        if (!isSupplierColumn(column))
            throw std::invalid_argument("not a supplier column: " + column.toStdString());
        record.columns.emplace_back(column, storedValue(column, value));
    }
    return saveParty(dm, state, supplierKind(), record, confirm);
}

QString copyCustomerToSupplier(db::TF_DataModule& dm, const QString& customerCode)
{
    db::Transaction tx(dm.ADOConn);
    db::Dataset& c = dm.openSelectQuery(QStringLiteral("select * from jxc_khxx where kh_sn=?"), {customerCode});
    if (c.isEmpty()) {
        c.close();
        return {};
    }
    const QString name = c.fieldByName(u"kh_name").asString();
    // The order must match the insert below: 14 values for its 14 question marks, ghs_sn to
    // ghs_xkrq. The last one is today plus 36 months, so 2024-05-10 gives "2027-05-10".
    db::Params values{
        common::getNextCode(dm, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn")), name,
        common::getPinyinInitials(name), c.fieldByName(u"kh_lxr").asString(), c.fieldByName(u"kh_tele").asString(),
        c.fieldByName(u"kh_address").asString(), c.fieldByName(u"kh_xkzh").asString(),
        c.fieldByName(u"kh_zczh").asString(), c.fieldByName(u"kh_note").asString(), c.fieldByName(u"kt_name").asString(),
        c.fieldByName(u"z_name").asString(), c.fieldByName(u"ck_sn").asString(), c.fieldByName(u"ck_name").asString(),
        dm.clock().today().addMonths(36).toString(u"yyyy-MM-dd")};
    // The row's fields are copied into name and values by now; nothing reads the dataset after
    // this.
    c.close();
    // A supplier of the same name ends the copy before the insert, and the transaction is left
    // without a commit.
    if (!dm.getSqlValue(QStringLiteral("select id from jxc_ghsxx where ghs_name=? limit 1"), {name}).isEmpty())
        return QString::fromUtf16(texts::kSupplierExists);
    dm.execSql(QStringLiteral(R"(
        insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_xkzh,ghs_zczh,ghs_note,gt_name,
            z_name,ck_sn,ck_name,ghs_xkrq,ghs_default,ghs_forbid,ghs_lwje,ghs_pl,ghs_jy)
        values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0))"),
               values);
    tx.commit();
    return {};
}

}  // namespace masterdata
