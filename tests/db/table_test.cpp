/*
 * Builds one sample table definition in a test database through db::createTable and reads the
 * result back with plain SQL. The definition combines literal seed rows with a seed function, so
 * both ways of filling a table are covered. The tests check the type mapping, that a second
 * creation equals the first, and that a failed creation leaves the former table in place. rows()
 * condenses the table to one string, which makes ids, values and their order comparable in one
 * step.
 */
#include "db/errors.h"
#include "db/table.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

// The second row leaves u_jy out, so the 0 expected for 100002 has to come from the column's
// default.
const db::SeedRow kRows[] = {
    {"u_sn,u_name,u_jy", "'100001','默认',0"},
    {"u_sn,u_name,u_xs", "'100002','第二',0.5"},
};

void seedWithDate(db::SeedWriter& w)
{
    w.insert({{"u_sn", "100003"}, {"u_name", QStringLiteral("到期")},
              {"u_date", db::dateText(w.today().addMonths(120))}});
}

// The blank in "varchar (8)" and the comma inside numeric(28,8) must not split a column. In the
// last string a semicolon separates indexes and a comma separates the columns of one, which gives
// two indexes here.
const db::TableDef kSample{"jxc_sample", "u_sn varchar (8), u_name nvarchar(32), u_jy bit, u_xs numeric(28,8), "
                                         "u_n int, u_note text, u_date varchar(16)",
                           kRows, seedWithDate, "u_sn; u_name, id"};

QString rows(db::TF_DataModule& dm)
{
    // A null u_jy would make its whole piece null, and the aggregate would then skip that row.
    return dm.getSqlValue(QStringLiteral("select group_concat(id || ':' || u_sn || ':' || u_jy, ' ') from jxc_sample"));
}

}  // namespace

TEST(TableRoutine, MapsTheDeclaredTypes)
{
    const auto cols = db::columnsOf(kSample);
    // Stops the test on a wrong count, since the loop below indexes expected[] by the size of
    // cols.
    ASSERT_EQ(cols.size(), 7u);
    const std::pair<const char*, const char*> expected[] = {
        {"u_sn", "varchar (8) COLLATE NOCASE"}, {"u_name", "nvarchar(32) COLLATE NOCASE"},
        {"u_jy", "boolean DEFAULT 0"},          {"u_xs", "REAL"},
        {"u_n", "int"},                         {"u_note", "text COLLATE NOCASE"},
        {"u_date", "varchar(16) COLLATE NOCASE"},
    };
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].name, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(cols[i].sqlType, QString::fromUtf8(expected[i].second));
    }
    EXPECT_THROW(db::columnsOf(db::TableDef{"jxc_bad", "x varchar(8), y"}), db::DbError);
    EXPECT_THROW(db::columnsOf(db::TableDef{"jxc_bad", "x; drop table y varchar(8)"}), db::DbError);
}

TEST(TableRoutine, RunTwiceEqualsOnceAndLeavesOnlyItsSeedRows)
{
    TestDatabase t;
    auto& dm = t.dm();
    db::createTable(dm, kSample);
    const QString once = rows(dm);
    EXPECT_EQ(once, QStringLiteral("1:100001:0 2:100002:0 3:100003:0"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select u_date from jxc_sample where u_sn='100003'")),
              QStringLiteral("2032-08-28"));

    dm.execSql(QStringLiteral("insert into jxc_sample (u_sn) values ('extra')"));
    db::createTable(dm, kSample);
    EXPECT_EQ(rows(dm), once) << "ids start again at 1";
    // The server lists the primary key's index as well, hence the minus one there.
    EXPECT_EQ(dm.getSqlValue(testing_support::onServer()
                                 ? QStringLiteral("select count(*) - 1 from pg_indexes where tablename='jxc_sample'")
                                 : QStringLiteral("select count(*) from sqlite_master where type='index' and tbl_name='jxc_sample'")),
              QStringLiteral("2"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select 10/u_xs from jxc_sample where u_sn='100002'")), QStringLiteral("20"));
}

TEST(TableRoutine, AFailureLeavesTheOldTable)
{
    TestDatabase t;
    auto& dm = t.dm();
    db::createTable(dm, kSample);
    // The columns are valid, so the failure comes while seeding.
    const db::SeedRow broken[] = {{"u_sn,no_such_column", "'x',1"}};
    const db::TableDef bad{"jxc_sample", kSample.columns, broken};
    EXPECT_THROW(db::createTable(dm, bad), db::DbError);
    EXPECT_EQ(rows(dm), QStringLiteral("1:100001:0 2:100002:0 3:100003:0"));
}
