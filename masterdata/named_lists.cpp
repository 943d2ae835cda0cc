/*
 * Keeps the region and supplier type lists through one set of functions. Each list is described by
 * a NamedList of table, columns, texts and using tables, from which the SQL is put together.
 * Saving cleans the entry and writes it in one transaction. Deleting is two separate calls, the
 * refusal by name and then the removal by id.
 */
#include "masterdata/named_lists.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/parties.h"
#include "masterdata/party_texts.h"

namespace masterdata {

namespace {

QString name(const char* ascii)
{
    return db::identifier(QString::fromLatin1(ascii));
}

}  // namespace

const NamedList& zoneList()
{
    static const NamedList list{"jxc_zone", "z_sn", "z_name", "z_jm", "z_default", texts::kZoneNameRequired,
                                texts::kZoneInUse, {{"jxc_ghsxx", "z_name"}, {"jxc_khxx", "z_name"}}};
    return list;
}

// This list has no short code column; the nullptr makes saveNamedEntry leave that column out.
const NamedList& supplierTypeList()
{
    static const NamedList list{"jxc_ghstype", "gt_sn", "gt_name", nullptr, "gt_default", texts::kTypeNameRequired,
                                texts::kTypeInUse, {{"jxc_ghsxx", "gt_name"}}};
    return list;
}

QString saveNamedEntry(db::TF_DataModule& dm, const NamedList& list, std::optional<qint64> id, const QString& typed,
                       bool isDefault)
{
    const QString trimmed = common::trimBlanks(typed);
    if (trimmed.isEmpty())
        return QString::fromUtf16(list.nameRequired);
    const QString entry = common::safeTextKeepSigns(trimmed);
    const QString table = name(list.table);

    db::Transaction tx(dm.ADOConn);
    // The flag is cleared on the whole table before the entry is written. In the opposite order
    // the clearing would also wipe the flag just stored. Saving an entry that is not the default
    // leaves the other rows alone.
    if (isDefault)
        dm.execSql(QStringLiteral("update %1 set %2=0").arg(table, name(list.defaultColumn)));
    // Columns and values must grow in step, since the placeholders are matched by position.
    QStringList columns{name(list.nameColumn), name(list.defaultColumn)};
    db::Params values{entry, isDefault};
    if (list.shortColumn) {
        columns << name(list.shortColumn);
        values.push_back(common::getPinyinInitials(entry));
    }
    if (!id) {
        columns << name(list.codeColumn);
        // The code is drawn only for a new entry; a renamed one keeps its code.
        values.push_back(common::getNextCode(dm, table, name(list.codeColumn)));
        dm.execSql(QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(table, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                   values);
    } else {
        values.push_back(db::Value(static_cast<long long>(*id)));
        // Joining with "=?," leaves the last column without its placeholder, which the "=?" in the
        // statement supplies: columns a and b give "set a=?,b=? where id=?".
        dm.execSql(QStringLiteral("update %1 set %2=? where id=?").arg(table, columns.join(QStringLiteral("=?,"))),
                   values);
    }
    tx.commit();
    return {};
}

QString namedEntryDeleteRefusal(db::TF_DataModule& dm, const NamedList& list, const QString& entry)
{
    // Parties hold the entry's name rather than its id, so each using table is searched by name.
    // One match is enough to refuse.
    for (const auto& [table, column] : list.users)
        if (!dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(name(table), name(column)), {entry})
                 .isEmpty())
            return QString::fromUtf16(list.inUse);
    return {};
}

void deleteNamedEntry(db::TF_DataModule& dm, const NamedList& list, qint64 id)
{
    // Removes the row without looking at the parties; namedEntryDeleteRefusal has to be asked
    // beforehand.
    dm.execSql(QStringLiteral("delete from %1 where id=?").arg(name(list.table)), {db::Value(static_cast<long long>(id))});
}

db::Dataset::Filter zoneFilter(const db::Dataset& zones, const QString& typed)
{
    return partyQuickFilter(zones, {QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_jm")},
                            typed.toUpper());
}

}  // namespace masterdata
