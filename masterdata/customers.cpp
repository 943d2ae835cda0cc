/*
 * Prepares customer data for the party save shared through saveParty, and maintains the names that
 * customer rows hold as copies. saveCustomer looks up the salesmen's codes and the type's name,
 * fills a PartyRecord and passes it on with the confirmation callback. The salesmen go out as
 * comma lists built by salesmanLists and are matched back against the names of salesmanTreeNames
 * by salesmenToTick. Renaming a type rewrites its copies in the customer rows as well.
 */
#include "masterdata/customers.h"

#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/party_texts.h"

namespace masterdata {

namespace {

// The note editor takes more than the column holds; the note is kept up to the column's length.
constexpr int kNoteLength = 200;

QString safe(const QString& typed)
{
    return common::safeTextKeepSigns(common::trimBlanks(typed));
}

}  // namespace

QStringList salesmanTreeNames(db::TF_DataModule& dm)
{
    QStringList names;
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select u_name from jxc_user order by id"));
    for (q.first(); !q.eof(); q.next())
        names << q.field(0).asString();
    q.close();
    return names;
}

std::pair<QString, QString> salesmanLists(db::TF_DataModule& dm, const QStringList& names)
{
    QString nameList;
    QString codeList;
    // Each entry ends with a comma, giving for example "A,B," and "01,02,". A name without a user
    // still adds its comma to the codes, so both lists keep the same positions. Where users share
    // a name, the one with the lowest id supplies the code.
    for (const QString& n : names) {
        nameList += n + u',';
        codeList += dm.getSqlValue(QStringLiteral("select u_sn from jxc_user where u_name=? order by id limit 1"), {n})
                    + u',';
    }
    return {nameList, codeList};
}

QStringList salesmenToTick(const QStringList& treeNames, const QString& storedNames)
{
    // Skipping empty parts drops the piece after the closing comma that salesmanLists writes.
    const QStringList stored = storedNames.split(u',', Qt::SkipEmptyParts);
    QStringList ticked;
    // One pass over the tree, where `next` moves on only after a match, so the stored names must
    // stand in tree order. With the tree A, B, C and "A,C," stored, A and C are ticked.
    qsizetype next = 0;
    for (const QString& n : treeNames) {
        if (next >= stored.size())
            break;
        if (n == stored[next]) {
            ticked << n;
            ++next;
        }
    }
    return ticked;
}

PartySaved saveCustomer(db::TF_DataModule& dm, const common::RunState& state, const CustomerSave& save,
                        const Confirm& confirm)
{
    const auto [salesmanNames, salesmanCodes] = salesmanLists(dm, save.salesmen);
    PartyRecord record;
    record.id = save.id;
    record.name = save.name;
    record.zone = save.zone;
    record.isDefault = save.isDefault;
    record.opening = save.opening;
    record.openingEditable = save.openingEditable;
    record.shortCodeLimit = 128;
    record.duplicateQuestion =
        QString::fromUtf16(save.id ? texts::kCustomerDuplicateModify : texts::kCustomerDuplicateAdd);
    record.nameRequired = texts::kCustomerNameRequired;
    record.builtInKeeps = {QStringLiteral("kt_sn"), QStringLiteral("kt_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("ck_name")};
    // The name is looked up from the code and stored beside it, the copy that renameCustomerType
    // later keeps in step.
    const QString typeName =
        dm.getSqlValue(QStringLiteral("select kt_name from jxc_khtype where kt_sn=?"), {save.typeCode});
    // The texts are not all treated alike: licence and certificate are only trimmed, the others
    // are also cleaned. The note is cut after cleaning, so its limit applies to the text that is
    // stored.
    record.columns = {
        {QStringLiteral("kh_lxr"), safe(save.contact)},
        {QStringLiteral("kh_tele"), safe(save.phone)},
        {QStringLiteral("kh_address"), common::safeText(common::trimBlanks(save.address))},
        {QStringLiteral("kh_xkzh"), common::trimBlanks(save.licence)},
        {QStringLiteral("kh_zczh"), common::trimBlanks(save.certificate)},
        {QStringLiteral("kh_note"), common::leftChars(safe(save.note), kNoteLength)},
        {QStringLiteral("kh_forbid"), save.disabled},
        {QStringLiteral("kt_sn"), save.typeCode},
        {QStringLiteral("kt_name"), typeName},
        {QStringLiteral("z_name"), safe(save.zone)},
        {QStringLiteral("kh_uname"), salesmanNames},
        {QStringLiteral("kh_usn"), salesmanCodes},
        {QStringLiteral("ck_sn"), save.warehouseCode},
        {QStringLiteral("ck_name"), save.warehouseName},
    };
    return saveParty(dm, state, customerKind(), record, confirm);
}

QString renameCustomerType(db::TF_DataModule& dm, qint64 id, const QString& typed)
{
    const QString trimmed = common::trimBlanks(typed);
    if (trimmed.isEmpty())
        return QString::fromUtf16(texts::kCustomerLevelNameRequired);
    const QString newName = common::safeText(trimmed);
    const db::Value key(static_cast<long long>(id));
    // Customers refer to the type by code, so the code is read from the id first. Both updates are
    // committed together, so that the type and its customers do not end up with different names.
    db::Transaction tx(dm.ADOConn);
    const QString code = dm.getSqlValue(QStringLiteral("select kt_sn from jxc_khtype where id=?"), {key});
    dm.execSql(QStringLiteral("update jxc_khtype set kt_name=? where id=?"), {newName, key});
    dm.execSql(QStringLiteral("update jxc_khxx set kt_name=? where kt_sn=?"), {newName, code});
    tx.commit();
    return {};
}

}  // namespace masterdata
