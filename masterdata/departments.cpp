/*
 * Saves and deletes departments and writes the contact records of customers and suppliers. The
 * save functions answer with a refusal text, empty once the row is written, and check the typed
 * fields before they touch the database. A contact save is steered by a ContactTable, so one
 * routine serves both party kinds. Deleting a department takes two calls, the question whether it
 * may go and then the delete itself.
 */
#include "masterdata/departments.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/parties.h"
#include "masterdata/party_texts.h"

namespace masterdata {

QString saveDepartment(db::TF_DataModule& dm, std::optional<qint64> id, const QString& typed, QString* code)
{
    const QString trimmed = common::trimBlanks(typed);
    if (trimmed.isEmpty())
        return QString::fromUtf16(texts::kDepartmentNameRequired);
    const QString newName = common::safeText(trimmed);
    db::Transaction tx(dm.ADOConn);
    QString deptCode;
    // The code is drawn inside the transaction opened above, so drawing it and inserting the row
    // belong to one unit of work.
    if (!id) {
        deptCode = common::getNextCode(dm, QStringLiteral("jxc_dept"), QStringLiteral("de_sn"));
        dm.execSql(QStringLiteral("insert into jxc_dept (de_sn,de_name) values (?,?)"), {deptCode, newName});
    } else {
        const db::Value key(static_cast<long long>(*id));
        db::Dataset& row = dm.openSelectQuery(QStringLiteral("select de_sn,de_name from jxc_dept where id=?"), {key});
        deptCode = row.field(0).asString();
        const QString oldName = row.field(1).asString();
        row.close();
        dm.execSql(QStringLiteral("update jxc_dept set de_name=? where id=?"), {newName, key});
        // Both code and old name must match: a ledger row with the same ghs_sn under a different
        // name keeps that name. An unchanged name skips the ledger altogether.
        if (oldName != newName)
            dm.execSql(QStringLiteral("update jxc_goodslist set ghs_name=? where ghs_sn=? and ghs_name=?"),
                       {newName, deptCode, oldName});
    }
    tx.commit();
    if (code)
        *code = deptCode;
    return {};
}

QString departmentDeleteRefusal(db::TF_DataModule& dm, const QString& code)
{
    if (code == QStringView(kBuiltInParty))
        return QString::fromUtf16(texts::kDepartmentBuiltIn);
    if (!dm.getSqlValue(QStringLiteral("select de_sn from jxc_yyfy where de_sn=? limit 1"), {code}).isEmpty())
        return QString::fromUtf16(texts::kDepartmentInUse);
    return {};
}

void deleteDepartment(db::TF_DataModule& dm, qint64 id)
{
    // Runs no check of its own, so departmentDeleteRefusal() has to be asked first.
    dm.execSql(QStringLiteral("delete from jxc_dept where id=?"), {db::Value(static_cast<long long>(id))});
}

const ContactTable& customerContacts()
{
    static const ContactTable t{"jxc_khlx", "kh_sn"};
    return t;
}

const ContactTable& supplierContacts()
{
    static const ContactTable t{"jxc_ghslx", "ghs_sn"};
    return t;
}

// The party is written on insert only; a change leaves the record with the party it was made for.
QString saveContact(db::TF_DataModule& dm, const ContactTable& kind, std::optional<qint64> id, const QString& party,
                    const ContactForm& form)
{
    const QString note = common::trimBlanks(form.note);
    if (note.isEmpty())
        return QString::fromUtf16(texts::kContactNoteRequired);
    if (form.staffCode.isEmpty())
        return QString::fromUtf16(texts::kContactStaffRequired);
    // Table and column names cannot be bound as parameters, so they pass through db::identifier()
    // into the text while the values stay bound.
    const QString table = db::identifier(QString::fromLatin1(kind.table));
    if (!id)
        dm.execSql(QStringLiteral("insert into %1 (lx_rq,lx_note,u_sn,%2) values (?,?,?,?)")
                       .arg(table, db::identifier(QString::fromLatin1(kind.partyColumn))),
                   {form.date, common::safeTextKeepSigns(note), form.staffCode, party});
    else
        dm.execSql(QStringLiteral("update %1 set lx_rq=?,lx_note=?,u_sn=? where id=?").arg(table),
                   {form.date, common::safeTextKeepSigns(note), form.staffCode, db::Value(static_cast<long long>(*id))});
    return {};
}

}  // namespace masterdata
