/*
 * Joins the table definitions of all groups into one list and finds or creates tables through it.
 * A creation by name goes to findTable, whose map is filled from allTableDefs, which asks each
 * group for its span. The account-set list lives in a database file of its own, so its definition
 * stays here and is used directly.
 */
#include "db/schema/schema.h"

#include "db/connection.h"
#include "db/errors.h"
#include "db/schema/goods_tables.h"
#include "db/schema/purchase_tables.h"
#include "db/schema/stock_tables.h"
#include "db/schema/contract_tables.h"
#include "db/schema/party_tables.h"
#include "db/schema/sales_tables.h"
#include "db/schema/finance_tables.h"
#include "db/schema/member_tables.h"
#include "db/schema/pos_tables.h"
#include "db/schema/settings_tables.h"
#include "db/schema/scratch_tables.h"

#include <QFile>
#include <QHash>

namespace db::schema {

const std::vector<const TableDef*>& allTableDefs()
{
    // Built once, on the first call. It holds pointers into the groups' own arrays, so those must
    // outlive it.
    static const std::vector<const TableDef*> defs = [] {
        std::vector<const TableDef*> all;
        for (std::span<const TableDef> group : {
        goodsTables(),
        purchaseTables(),
        stockTables(),
        contractTables(),
        partyTables(),
        salesTables(),
        financeTables(),
        memberTables(),
        posTables(),
        settingsTables(),
        scratchTables()})
            for (const TableDef& def : group)
                all.push_back(&def);
        return all;
    }();
    return defs;
}

const TableDef* findTable(QStringView name)
{
    static const QHash<QString, const TableDef*> byName = [] {
        QHash<QString, const TableDef*> map;
        // Keys are lower case, as is the name looked up. Inserting an existing key replaces its
        // value, so of two equal names the later group would win.
        for (const TableDef* def : allTableDefs())
            map.insert(QString::fromUtf8(def->name).toLower(), def);
        return map;
    }();
    return byName.value(name.toString().toLower());
}

void createTableNamed(TF_DataModule& dm, QStringView name)
{
    const TableDef* def = findTable(name);
    if (!def)
        throw DbError(QStringLiteral("未知的数据表：") + name.toString());
    createTable(dm, *def);
}

namespace {

// The account-set list: one row per account set, the built-in set "100001" being the
// working database itself.
const SeedRow kAccountSetRows[] = {
    {"zt_sn,zt_name,zt_note,zt_default,zt_forbid,zt_dbname,zt_dbpwd", "'100001','默认帐套','',1,0,'jxc.mdb',''"},
};

const TableDef kAccountSets{
    "jxc_xtzt",
    "zt_sn varchar(8), zt_name nvarchar(32), zt_note nvarchar(32), zt_default bit, zt_forbid bit, "
    "zt_dbname varchar(64), zt_dbpwd varchar(16)",
    kAccountSetRows};

}  // namespace

void createAccountSetList(const QString& path, const QDate& today, const Installation& installation)
{
    // Starts from an empty file, so the table and its built-in row are not created on top of an
    // earlier list.
    QFile::remove(path);
    Connection conn;
    conn.open(path, OpenMode::ReadWriteCreate);
    createTable(conn, kAccountSets, today, installation);
}

}  // namespace db::schema
