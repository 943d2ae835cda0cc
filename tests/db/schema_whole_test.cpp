// Creating every table at once and clearing business data.

#include "db/errors.h"
#include "db/schema/all_tables.h"
#include "db/schema/scratch_tables.h"
#include "db/schema/schema.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

#include <QMap>
#include <span>

using schema_checks::rowsOf;
using testing_support::TestDatabase;

namespace {

// Master and configuration data: a clear of the business data leaves these as they are.
const char* const kKeptTables[] = {
    "jxc_skin", "jxc_goodsclass", "jxc_goods", "jxc_color", "jxc_dw", "jxc_ggxh", "jxc_ckxx", "jxc_kcsp",
    "jxc_ghsxx", "jxc_import", "jxc_ghstype", "jxc_zone", "jxc_khxx", "jxc_khtype", "jxc_user", "jxc_admin",
    "jxc_company", "jxc_hyfl", "jxc_hyxx", "jxc_hyjbxx", "jxc_posprint", "jxc_gnb", "jxc_posfont", "jxc_backup",
    "jxc_role", "jxc_mryt", "jxc_xtcs"
};

// Lists the tables from the database catalogue and not from the definitions, so a table without a
// definition is noticed as well. An underscore matches any character in a like pattern and is
// therefore escaped. Views are left out, and the names come back sorted.
QStringList tableNames(db::TF_DataModule& dm)
{
    QStringList names;
    db::Dataset& q = dm.openSelectQuery(
        testing_support::onServer()
            ? QStringLiteral("select tablename as name from pg_tables where schemaname=current_schema() "
                             "and tablename like 'jxc\\_%' escape '\\' order by tablename")
            : QStringLiteral("select name from sqlite_master where type='table' and name like 'jxc\\_%' escape '\\' order by name"));
    for (q.first(); !q.eof(); q.next())
        names << q.fieldByName(u"name").asString();
    q.close();
    return names;
}

// Every row of every table, to tell whether anything at all changed.
QStringList snapshot(db::TF_DataModule& dm)
{
    QStringList all;
    // The names are collected and their dataset closed before the first table is read.
    for (const QString& table : tableNames(dm))
        for (const QString& row : rowsOf(dm, QStringLiteral("select * from %1 order by id").arg(table)))
            all << table + u':' + row;
    return all;
}

// Some business and some master data: a product with stock, members with balances, an
// operator's password, a stored-value movement and a till sale.
void fillSomeData(db::TF_DataModule& dm)
{
    // Stock 5 and supplier 100002 both differ from what a clear leaves behind, 0 and 100001, so
    // the reset can be seen.
    dm.execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_kc,ghs_sn) values ('G001','一次性注射器',5,'100002')"));
    dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values ('G001','100001',5,5,2.5)"));
    // This changes the built-in walk-in customer, so the member table must already hold its row
    // when this function is called.
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=12.5,hy_jf=3 where hy_sn='100001'"));
    dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn,hy_zhje,hy_jf,hy_zjf) "
                              "values ('100002','8001','张三','100002','100001',300,120,150)"));
    // The value is an arbitrary text that just has to come back unchanged after a clear.
    dm.execSql(QStringLiteral("update jxc_admin set a_pwd=? where a_name='admin'"), {QStringLiteral("digest-of-admin")});
    dm.execSql(QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_je,xf_zt) values ('XF22082810001','100002',300,'储值卡续费')"));
    dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,pos_yfje,a_name) values ('XS22082810001',20,'admin')"));
}

}  // namespace

TEST(WholeDatabase, CreatesEveryTableOnAnEmptyFileAndTwiceEqualsOnce)
{
    // This database starts without tables; the call below makes them all.
    TestDatabase t;
    auto& dm = t.dm();
    db::schema::createAllTables(dm);
    const QStringList names = tableNames(dm);
    EXPECT_EQ(names.size(), 158);
    // The catalogue and the definitions must both count 158, and the loop below finds each defined
    // name in the catalogue, so together they show that the two sets are the same.
    EXPECT_EQ(db::schema::allTableDefs().size(), 158u) << "every table has a definition and a place in the order";
    for (const db::TableDef* def : db::schema::allTableDefs())
        EXPECT_TRUE(names.contains(QString::fromUtf8(def->name))) << def->name;
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select font_size from jxc_posfont")), QStringList{QStringLiteral("14")});

    const QStringList once = snapshot(dm);
    // The second run meets tables that are already filled, and must end with the same rows and the
    // same ids.
    db::schema::createAllTables(dm);
    EXPECT_EQ(snapshot(dm), once);
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select font_size from jxc_posfont")), QStringList{QStringLiteral("14")});
}

TEST(WholeDatabase, ClearingBusinessDataReCreatesExactlyTheBusinessTables)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    fillSomeData(dm);

    // A marker row in every table, with an id above the built-in rows: a table that is
    // re-created loses it.
    QMap<QString, qint64> markers;
    for (const QString& table : tableNames(dm)) {
        // Default values fill the row without knowing the table's columns. The new id has to be
        // read straight after the insert, before the next one replaces it; in jxc_gnb, for
        // example, the marker comes after the 12 keys.
        dm.execSql(QStringLiteral("insert into %1 default values").arg(table));
        markers.insert(table, dm.ADOConn.lastInsertId());
    }

    // The date is set before the clear so that the opening rows checked below can be told to come
    // from it.
    t.clock().set(QDateTime(QDate(2022, 9, 15), QTime(16, 0)));
    db::schema::clearBusinessData(dm);

    QStringList kept;
    int recreated = 0;
    for (auto it = markers.cbegin(); it != markers.cend(); ++it) {
        // Asking for the marker's id, and not for a row count, also works for tables that get
        // built-in rows again, since those rows have lower ids.
        const bool stays =
            dm.getSqlValue(QStringLiteral("select count(*) from %1 where id=?").arg(it.key()), {it.value()}) == u"1";
        if (stays)
            kept << it.key();
        else
            ++recreated;
    }
    QStringList expectedKept;
    for (const char* name : kKeptTables)
        expectedKept << QString::fromUtf8(name);
    // QMap hands out its keys in sorted order, so kept is already sorted and the expected names
    // have to be sorted to match.
    expectedKept.sort();
    EXPECT_EQ(kept, expectedKept);
    // Together with the 27 kept tables this makes up all 158, so a new table has to be counted on
    // one side or the other.
    EXPECT_EQ(recreated, 131);

    // The product's stock is gone and its supplier is the built-in one; its warehouse stock stays.
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select g_kc,ghs_sn from jxc_goods where g_sn='G001'")),
              QStringList{QStringLiteral("0|100001")});
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select kc_sl,kc_zsl,kc_cbj from jxc_kcsp where g_sn='G001'")),
              QStringList{QStringLiteral("5|5|2.5")});
    // Members keep balances and points, while their stored-value history is gone.
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select hy_sn,hy_name,hy_zhje,hy_jf,hy_zjf from jxc_hyxx where hy_sn is not null "
                                        "order by hy_sn")),
              (QStringList{QStringLiteral("100001|无卡客户|12.5|3|0"), QStringLiteral("100002|张三|300|120|150")}));
    // The table has no built-in rows, so the filled row and the marker are both gone.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_hyxf")), QStringLiteral("0"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select a_pwd from jxc_admin where a_name='admin'")),
              QStringLiteral("digest-of-admin"));
    // Only the opening rows of the three accounts, dated the day of the clear.
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select count(*),min(xj_rq),max(xj_rq) from jxc_xjyh")),
              QStringList{QStringLiteral("3|2022-09-15|2022-09-15")});
    // Re-created tables with built-in rows start from them again; kept ones keep theirs.
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select hh_sn,hh_name from jxc_hyyh")), QStringList{QStringLiteral("100001|不优惠")});
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_gnb")), QStringLiteral("13")) << "12 keys and the marker";
}

TEST(WholeDatabase, ClearingWithStockEmptiesTheWarehouseStock)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    fillSomeData(dm);
    // Unlike clearBusinessData, this one also empties jxc_kcsp; the product itself and the member
    // balances must survive in the same way.
    db::schema::clearBusinessDataAndStock(dm);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_kcsp")), QStringLiteral("0"));
    EXPECT_EQ(rowsOf(dm, QStringLiteral("select g_kc,ghs_sn from jxc_goods where g_sn='G001'")),
              QStringList{QStringLiteral("0|100001")});
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn='100002'")), QStringLiteral("300"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_posxsd")), QStringLiteral("0"));
}

TEST(WholeDatabase, ClearingScratchRowsTouchesOnlyTheOperatorsOwn)
{
    TestDatabase t;
    auto& dm = t.dm();
    db::schema::createTempspxfTable(dm);
    db::schema::createTempspxf2Table(dm);
    // jxc_jxchz has an a_name column too but is not cleared by the routine, so it serves as the
    // counterexample.
    db::schema::createJxchzTable(dm);
    const QString a = QStringLiteral("O'Neil");   // a quote in a name must not break or widen the delete
    const QString b = QStringLiteral("李四");
    for (const QString& table : {QStringLiteral("jxc_tempspxf"), QStringLiteral("jxc_tempspxf2"), QStringLiteral("jxc_jxchz")})
        for (const QString& owner : {a, b, a})
            dm.execSql(QStringLiteral("insert into %1 (g_sn,a_name) values ('G001',?)").arg(table), {owner});

    db::schema::clearOperatorTempRows(dm, a);
    // The inner select sorts by id, so the names are joined in the order of insertion. Each table
    // starts as a, b, a, with the operator's rows on both sides of the other's; after the delete
    // only b is left.
    const QString owners = QStringLiteral("select group_concat(a_name,',') from (select a_name from %1 order by id) s");
    EXPECT_EQ(dm.getSqlValue(owners.arg(u"jxc_tempspxf")), b);
    EXPECT_EQ(dm.getSqlValue(owners.arg(u"jxc_tempspxf2")), b);
    EXPECT_EQ(dm.getSqlValue(owners.arg(u"jxc_jxchz")), QStringLiteral("%1,%2,%1").arg(a, b)) << "other scratch tables stay";

    // A name that owns no rows must delete nothing and raise no error.
    db::schema::clearOperatorTempRows(dm, QStringLiteral("nobody"));
    EXPECT_EQ(dm.getSqlValue(owners.arg(u"jxc_tempspxf")), b);
}

namespace {

// Pairs a routine with the start of the message it must fail with. The plain function pointer also
// takes a lambda without captures, which is how the operator name is supplied for the last entry.
struct Routine {
    const char* failure;   // how its error begins
    void (*run)(db::TF_DataModule&);
};

// The order matters: the half-way test runs just the first three entries, so a routine that
// creates or clears whole tables belongs before the one that deletes scratch rows.
const Routine kRoutines[] = {
    {"创建数据表失败：", db::schema::createAllTables},
    {"清除业务数据失败：", db::schema::clearBusinessData},
    {"清除业务数据和库存失败：", db::schema::clearBusinessDataAndStock},
    {"清除临时数据失败：", [](db::TF_DataModule& dm) { db::schema::clearOperatorTempRows(dm, QStringLiteral("admin")); }},
};

}  // namespace

TEST(WholeDatabase, AFailureHalfWayLeavesEverythingAsItWas)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    fillSomeData(dm);
    // A table late in every order that cannot be dropped as a table: its routine fails after
    // most tables were already re-created.
    dm.execSql(QStringLiteral("drop table jxc_smscs"));
    // The view takes over the name of the dropped table. snapshot() reads tables only, so the view
    // does not appear in it.
    dm.execSql(QStringLiteral("create view jxc_smscs as select 1 as id"));
    // The snapshot is taken after the swap, as the state to return to is the one just before the
    // routines run.
    const QStringList before = snapshot(dm);

    // The fourth routine is left out because it deletes scratch rows and never gets to jxc_smscs,
    // so it would not fail here.
    for (const Routine& r : std::span(kRoutines).first(3)) {
        SCOPED_TRACE(r.failure);
        try {
            r.run(dm);
            ADD_FAILURE() << "no error";
        } catch (const db::BusyError&) {
            // BusyError is caught ahead of DbError so that a lock problem is not mistaken for the
            // failure provoked here.
            ADD_FAILURE() << "not a busy database";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(r.failure))) << e.what();
            // The message must name the table that failed, not just the routine.
            EXPECT_TRUE(e.message().contains(u"jxc_smscs")) << e.what();
        }
        EXPECT_EQ(snapshot(dm), before);
        // A transaction left open would also affect the next routine in the loop, which uses the
        // same connection.
        EXPECT_EQ(dm.ADOConn.transactionDepth(), 0);
    }
}

TEST(WholeDatabase, AnotherWriterMakesEveryRoutineFailWithoutChanges)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    fillSomeData(dm);
    // This gives the last routine a row of admin's to delete; without it, an unchanged snapshot
    // would say nothing about that routine.
    dm.execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,a_name) values ('G001','admin')"));
    const QStringList before = snapshot(dm);
    dm.ADOConn.setLockWaitLimit(std::chrono::milliseconds(50));   // no need to wait the full timeout here

    auto other = t.secondUser();
    {
        // The transaction is never committed. It holds the write lock while all four routines run,
        // and the end of the block rolls it back.
        db::Transaction writing(other->ADOConn);
        other->execSql(QStringLiteral("update jxc_goods set g_name='改名' where g_sn='G001'"));
        for (const Routine& r : kRoutines) {
            SCOPED_TRACE(r.failure);
            try {
                r.run(dm);
                ADD_FAILURE() << "no error";
            } catch (const db::BusyError& e) {
                // Even when the database is busy, the message must begin with the routine's own
                // text, so the user learns which action failed.
                EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(r.failure))) << e.what();
            }
            EXPECT_EQ(dm.ADOConn.transactionDepth(), 0);
        }
    }   // the other writer gives up its change
    // Compared only after the other writer is gone; G001 must have its old name, so this covers
    // the rollback of that change as well.
    EXPECT_EQ(snapshot(dm), before);
}
