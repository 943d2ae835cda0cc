#pragma once
// Checks shared by the tests of the table groups.

#include "db/data_module.h"
#include "db/dataset.h"
#include "db/table.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <span>

namespace schema_checks {

// Each index made on the table, as its column list in key order: "g_sn, ck_sn".
inline QStringList indexesOn(db::TF_DataModule& dm, const QString& table)
{
    db::Dataset& q = dm.openSelectQuery(QStringLiteral(R"(
        select (select group_concat(name, ', ')
                  from (select name from pragma_index_info(il.name) order by seqno)) as cols
          from pragma_index_list(?) il
         where il.origin = 'c')"),
                                        {table});
    QStringList found;
    for (q.first(); !q.eof(); q.next())
        found << q.fieldByName(u"cols").asString();
    q.close();
    return found;
}

struct IndexCase {
    const char* table;
    const char* columns;   // "g_sn, ck_sn, gl_kdrq, id"
};

inline void expectIndexes(db::TF_DataModule& dm, std::span<const IndexCase> cases)
{
    for (const IndexCase& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        EXPECT_TRUE(indexesOn(dm, table).contains(QString::fromUtf8(c.columns)))
            << c.table << " lacks an index on " << c.columns << "; it has: "
            << indexesOn(dm, table).join(QStringLiteral(" / ")).toStdString();
    }
}

struct RoutineCase {
    void (*routine)(db::TF_DataModule&);
    const char* table;
};

// Each named routine must make its own table, not a neighbour's.
inline void expectRoutinesMakeTheirTables(db::TF_DataModule& dm, std::span<const RoutineCase> cases)
{
    for (const RoutineCase& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        dm.dropTableIfExists(table);
        ASSERT_FALSE(dm.ADOConn.tableExists(table)) << c.table;
        c.routine(dm);
        EXPECT_TRUE(dm.ADOConn.tableExists(table)) << c.table << " not made by its routine";
    }
}

// A new database holds no rows in these tables, apart from the one named (if any).
inline void expectEmptyExcept(db::TF_DataModule& dm, std::span<const db::TableDef> tables, QStringView except = {})
{
    for (const db::TableDef& def : tables) {
        const QString table = QString::fromUtf8(def.name);
        if (table == except)
            continue;
        EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from %1").arg(table)), QStringLiteral("0")) << def.name;
    }
}

}  // namespace schema_checks
