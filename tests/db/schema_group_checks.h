#pragma once
// Checks shared by the tests of the table groups.

#include "db/data_module.h"
#include "db/dataset.h"
#include "db/table.h"
#include "tests/support/test_db.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <span>

namespace schema_checks {

// Every row of a query, each as its cells' texts (as the callers see them) joined by '|'.
inline QStringList rowsOf(db::TF_DataModule& dm, const QString& sql, const db::Params& params = {})
{
    QStringList rows;
    db::Dataset& q = dm.openSelectQuery(sql, params);
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c)
            cells << q.text(q.recNo(), c);
        rows << cells.join(u'|');
    }
    q.close();
    return rows;
}

// How the cells of a row are shown.
enum class Cells {
    Plain,    // as the callers see them
    Quoted,   // as the engine quotes them: texts keep their quotes (and so their trailing blanks),
              // NULL stays NULL
};

// The rows of a table by id, of the columns given as "a,b,c".
inline QStringList rowsById(db::TF_DataModule& dm, const QString& table, const QString& columns,
                            Cells cells = Cells::Plain)
{
    QString list = columns;
    if (cells == Cells::Quoted) {
        QStringList quoted;
        for (const QString& c : columns.split(u','))
            quoted << QStringLiteral("quote(%1)").arg(c.trimmed());
        list = quoted.join(u',');
    }
    return rowsOf(dm, QStringLiteral("select %1 from %2 order by id").arg(list, table));
}

struct SeedCase {
    void (*routine)(db::TF_DataModule&);
    const char* table;
    const char* columns;   // nullptr: the rows are checked by a test of their own
    QStringList rows;
    int count = -1;        // the number of rows when `columns` is nullptr
};

// Each routine re-initialises its own table: a stray row is gone, only the built-in rows are
// there, numbered from 1, however often it runs.
inline void expectBuiltInRows(db::TF_DataModule& dm, std::span<const SeedCase> cases, Cells cells = Cells::Plain)
{
    for (const SeedCase& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        SCOPED_TRACE(c.table);
        c.routine(dm);
        dm.execSql(QStringLiteral("insert into %1 default values").arg(table));
        c.routine(dm);
        c.routine(dm);
        const int count = c.columns ? int(c.rows.size()) : c.count;
        if (c.columns) {
            EXPECT_EQ(rowsById(dm, table, QString::fromUtf8(c.columns), cells), c.rows);
        }
        EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from %1").arg(table)), QString::number(count));
        EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from %1 where id between 1 and ?").arg(table), {count}),
                  QString::number(count));
    }
}

// Each index made on the table, as its column list in key order: "g_sn, ck_sn".
inline QStringList indexesOn(db::TF_DataModule& dm, const QString& table)
{
    db::Dataset& q = dm.openSelectQuery(testing_support::onServer() ? QStringLiteral(R"(
        select string_agg(a.attname, ', ' order by k.n) as cols
          from pg_index i cross join unnest(i.indkey) with ordinality k(attnum, n)
          join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.attnum
         where i.indrelid = to_regclass(lower(?)) and not i.indisprimary
         group by i.indexrelid)") : QStringLiteral(R"(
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
    std::optional<int> builtInRows = {};   // the rows it leaves; unset when another test counts them
};

// Each named routine must make its own table, not a neighbour's, with its built-in rows.
inline void expectRoutinesMakeTheirTables(db::TF_DataModule& dm, std::span<const RoutineCase> cases)
{
    for (const RoutineCase& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        dm.dropTableIfExists(table);
        ASSERT_FALSE(dm.ADOConn.tableExists(table)) << c.table;
        c.routine(dm);
        const bool made = dm.ADOConn.tableExists(table);
        EXPECT_TRUE(made) << c.table << " not made by its routine";
        if (made && c.builtInRows) {
            EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from %1").arg(table)).toInt(), *c.builtInRows)
                << c.table;
        }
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
