// Checks every table of the schema against the rules all tables share.

#include "db/schema/all_tables.h"
#include "db/schema/schema.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

// Compares the tables in the database with their definitions and checks that creating them is
// repeatable. The first test walks through all definitions, reads each table's columns from the
// catalogue of the backend in use and steps through both lists side by side. The second takes a
// text snapshot of all rows, creates all tables again and expects the same text.
TEST(Schema, EveryTableFollowsTheColumnRules)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    for (const db::TableDef* def : db::schema::allTableDefs()) {
        const QString table = QString::fromUtf8(def->name);
        SCOPED_TRACE(table.toStdString());
        ASSERT_TRUE(dm.ADOConn.tableExists(table));
        const bool server = testing_support::onServer();
        // Both queries return name, type and pk in column order, so the checks below work for
        // either backend. On the server the domain name is preferred to the underlying type, which
        // is how boolbit can be seen, and pk is derived from the column name.
        db::Dataset& info = dm.openSelectQuery(
            server ? QStringLiteral("select column_name as name, coalesce(domain_name, data_type) as type, "
                                    "case when column_name = 'id' then 1 else 0 end as pk from information_schema.columns "
                                    "where table_schema = current_schema() and table_name = ? order by ordinal_position")
                   : QStringLiteral("select name, type, pk from pragma_table_info(?)"),
            {table});
        ASSERT_GE(info.recordCount(), 2);
        EXPECT_EQ(info.fieldByName(u"name").asString(), QStringLiteral("id"));
        EXPECT_EQ(info.fieldByName(u"pk").asString(), QStringLiteral("1"));
        const auto cols = db::columnsOf(*def);
        // The definition does not list id, so the dataset, which stands on id at first, moves on
        // one row before each comparison.
        for (size_t i = 0; i < cols.size(); ++i) {
            info.next();
            EXPECT_EQ(info.fieldByName(u"name").asString(), cols[i].name);
            const QString type = info.fieldByName(u"type").asString().toLower();
            EXPECT_FALSE(type.startsWith(u"numeric")) << "money and quantities are REAL";
            // A column declared numeric is stored as floating point, so the declared and the
            // actual type differ on purpose.
            if (cols[i].declared.startsWith(u"numeric")) {
                EXPECT_EQ(type, server ? QStringLiteral("double precision") : QStringLiteral("real"));
            }
            if (cols[i].declared == u"bit") {
                EXPECT_EQ(type, server ? QStringLiteral("boolbit") : QStringLiteral("boolean"));
            }
        }
        info.close();
        // The same pointer is expected, not just an equal definition, so two definitions under one
        // name would fail.
        EXPECT_EQ(db::schema::findTable(table), def);
    }
}

TEST(Schema, CreatingAllTablesTwiceEqualsOnce)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    auto snapshot = [&] {
        QStringList rows;
        for (const db::TableDef* def : db::schema::allTableDefs()) {
            // Sorting by id keeps the snapshot independent of the order in which the database
            // returns rows.
            db::Dataset& q = dm.openSelectQuery(QStringLiteral("select * from %1 order by id").arg(QString::fromUtf8(def->name)));
            for (q.first(); !q.eof(); q.next()) {
                QStringList cells;
                for (int c = 0; c < q.fieldCount(); ++c)
                    cells << q.text(q.recNo(), c);
                rows << QString::fromUtf8(def->name) + u':' + cells.join(u'|');
            }
            q.close();
        }
        return rows;
    };
    const QStringList once = snapshot();
    // The tables already hold their built-in rows, so a routine that added rows without replacing
    // the old ones would double them.
    db::schema::createAllTables(dm);
    EXPECT_EQ(snapshot(), once);
}
