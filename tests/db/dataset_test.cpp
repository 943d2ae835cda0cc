#include "db/connection.h"
#include "db/dataset.h"
#include "db/errors.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>
#include <vector>

using testing_support::TestDatabase;

namespace {

class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm().execSql(testing_support::createTableSql("jxc_unit", "dw_sn varchar(8), dw_name nvarchar(64), dw_jy bit, "
                                                                 "dw_xs numeric(28,8)"));
        for (const char* row : {"('100001','个',0,1)", "('100002','盒',0,10)", "('100003','袋',1,2.5)"})
            dm().execSql(QStringLiteral("insert into jxc_unit (dw_sn,dw_name,dw_jy,dw_xs) values ") + QString::fromUtf8(row));
    }
    db::TF_DataModule& dm() { return t.dm(); }
    TestDatabase t;
};

}  // namespace

TEST_F(DatasetTest, RoundTrip)
{
    db::Dataset& q = dm().query(u"Q_Dw");
    dm().openQuery(q, QStringLiteral("select * from jxc_unit order by id"));
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName(u"DW_NAME").asString(), QStringLiteral("个")) << "names ignore letter case";

    // Navigation: eof once next() runs past the last row.
    int seen = 0;
    for (q.first(); !q.eof(); q.next())
        ++seen;
    EXPECT_EQ(seen, 3);

    ASSERT_TRUE(q.locate(u"dw_sn", QStringLiteral("100003")));
    EXPECT_EQ(q.fieldByName(u"dw_jy").asString(), QStringLiteral("True"));
    EXPECT_EQ(q.fieldByName(u"dw_xs").asString(), QStringLiteral("2.5"));
    EXPECT_FALSE(q.locate(u"dw_sn", QStringLiteral("999999")));
    EXPECT_EQ(q.recNo(), 2) << "a failed locate does not move";
    EXPECT_TRUE(q.locate(u"dw_name", QStringLiteral("盒")));

    q.edit();
    q.fieldByName(u"dw_xs") = 12.0;
    q.post();
    EXPECT_EQ(dm().getSqlValue(QStringLiteral("select dw_xs from jxc_unit where dw_sn='100002'")), QStringLiteral("12"));

    // Append on an empty select keeps the table's fields and writes a new row.
    db::Dataset& add = dm().openSelectQuery(QStringLiteral("select * from jxc_unit where 1>2"));
    EXPECT_EQ(add.fieldCount(), 5);
    add.append();
    add.fieldByName(u"dw_sn") = QStringLiteral("100004");
    add.fieldByName(u"dw_name") = QStringLiteral("瓶");
    add.post();
    EXPECT_EQ(add.fieldByName(u"id").asInteger(), 4);
    EXPECT_EQ(add.fieldByName(u"dw_jy").asString(), QStringLiteral("False")) << "defaults come back from the table";
    add.close();

    q.requery();
    EXPECT_EQ(q.recordCount(), 4);
    ASSERT_TRUE(q.locate(u"dw_sn", QStringLiteral("100001")));
    q.remove();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(dm().getSqlValue(QStringLiteral("select count(*) from jxc_unit where dw_sn='100001'")), QStringLiteral("0"));
}

TEST_F(DatasetTest, ASecondUserOfTheNameSeesTheCurrentRow)
{
    db::Dataset& q = dm().query(u"Q_Dw");
    dm().openQuery(q, QStringLiteral("select * from jxc_unit order by id"));
    q.locate(u"dw_sn", QStringLiteral("100002"));

    db::Dataset& again = dm().query(u"Q_Dw");   // a dialog handing back its choice
    EXPECT_EQ(&again, &q);
    EXPECT_EQ(again.fieldByName(u"dw_name").asString(), QStringLiteral("盒"));
    EXPECT_EQ(again.sql(), QStringLiteral("select * from jxc_unit order by id"));
}

TEST_F(DatasetTest, FilterCancelAndRefusals)
{
    db::Dataset& q = dm().query(u"Q_Dw");
    dm().openQuery(q, QStringLiteral("select * from jxc_unit where dw_xs>=? order by id"), {2});
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_DOUBLE_EQ(q.sum(u"dw_xs"), 12.5);

    q.setFilter([](const db::RowRef& r) { return r.text(u"dw_jy") == u"False"; });
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(u"dw_name").asString(), QStringLiteral("盒"));
    q.setFilter({});
    EXPECT_EQ(q.recordCount(), 2);

    q.edit();
    q.fieldByName(u"dw_name") = QStringLiteral("changed");
    q.cancel();
    EXPECT_EQ(q.fieldByName(u"dw_name").asString(), QStringLiteral("盒"));
    q.append();
    q.cancel();
    EXPECT_EQ(q.recordCount(), 2);

    EXPECT_THROW(q.fieldByName(u"nope"), db::DbError);
    EXPECT_THROW(q.fieldByName(u"dw_name") = QStringLiteral("x"), db::DbError) << "not in edit state";

    // A computed column is shown but cannot be written back.
    dm().openQuery(q, QStringLiteral("select id, dw_xs*2 as twice from jxc_unit"));
    q.edit();
    q.fieldByName(u"twice") = 1;
    EXPECT_THROW(q.post(), db::DbError);
    q.cancel();
    EXPECT_THROW(dm().query(u"Q_NoSuchDataset"), db::DbError);
}

TEST_F(DatasetTest, OpensManyRowsAndFinishesTheStatement)
{
    {
        db::Transaction tx(dm().ADOConn);
        for (int i = 0; i < 2000; ++i)
            dm().execSql(QStringLiteral("insert into jxc_unit (dw_sn, dw_xs) values (?, ?)"), {QString::number(i), i * 0.5});
        tx.commit();
    }
    db::Dataset& q = dm().query(u"Q_Goods");
    dm().openQuery(q, QStringLiteral("select * from jxc_unit"));
    EXPECT_EQ(q.recordCount(), 2003);
    // The rows are read: another connection may write at once.
    auto other = t.secondUser();
    db::Transaction tx(other->ADOConn);
    other->execSql(QStringLiteral("delete from jxc_unit"));
    tx.commit();
    EXPECT_EQ(q.recordCount(), 2003);
}

TEST_F(DatasetTest, ManyRowsKeepTheirValuesThroughRemovingAndAdding)
{
    // Enough rows to fill the store's small blocks and go on in a large one, with names that
    // repeat (read once and shared by their rows) beside codes that never do.
    constexpr int kRows = 20000;
    {
        db::Transaction tx(dm().ADOConn);
        db::Statement st(dm().ADOConn, QStringLiteral("insert into jxc_unit (dw_sn, dw_name, dw_xs) values (?, ?, ?)"));
        for (int i = 0; i < kRows; ++i) {
            st.bind({QStringLiteral("S%1").arg(i), QStringLiteral("名称%1").arg(i % 7), i * 0.5});
            st.step();
            st.reset();
        }
        tx.commit();
    }
    db::Dataset& q = dm().query(u"Q_Dw");
    dm().openQuery(q, QStringLiteral("select id, dw_sn, dw_name, dw_xs from jxc_unit where dw_sn like 'S%' order by id"));
    ASSERT_EQ(q.recordCount(), kRows);
    std::vector<int> expected(kRows);   // the number each shown row was made with
    for (int i = 0; i < kRows; ++i)
        expected[size_t(i)] = i;
    const auto expectRows = [&] {
        ASSERT_EQ(q.recordCount(), int(expected.size()));
        for (int row = 0; row < q.recordCount(); ++row) {
            const int n = expected[size_t(row)];
            ASSERT_EQ(q.text(row, 1), QStringLiteral("S%1").arg(n)) << "row " << row;
            ASSERT_EQ(q.text(row, 2), n == 7 ? QStringLiteral("改过") : QStringLiteral("名称%1").arg(n % 7)) << "row " << row;
            ASSERT_EQ(q.value(row, 3).toDouble(), n * 0.5) << "row " << row;
        }
    };

    // A shared name changed in one row stays as it was in the others.
    q.moveTo(7);
    q.edit();
    q.fieldByName(u"dw_name") = QStringLiteral("改过");
    q.post();
    expectRows();

    // Removing rows moves the later ones up across blocks, down to fewer blocks; a row added
    // afterwards comes after the last.
    db::Transaction tx(dm().ADOConn);
    for (const int row : {1, 2500, 16383, kRows - 5}) {
        q.moveTo(row);
        q.remove();
        expected.erase(expected.begin() + row);
    }
    for (int i = 0; i < 4000; ++i) {
        q.last();
        q.remove();
        expected.pop_back();
    }
    tx.commit();
    expectRows();
    q.append();
    q.fieldByName(u"dw_sn") = QStringLiteral("S-1");
    q.fieldByName(u"dw_name") = QStringLiteral("名称-1");
    q.fieldByName(u"dw_xs") = -0.5;
    q.post();
    expected.push_back(-1);
    expectRows();
    EXPECT_EQ(q.allRowCount(), int(expected.size()));
}

TEST_F(DatasetTest, RowsReadAgainInTheMemoryOfEarlierRowsHoldNothingOfThem)
{
    // Rows let go wait for the next reading; a text cell the engine gives as NULL is never
    // written by the reading, so it must come to it empty.
    constexpr int kRows = 3000;
    {
        db::Transaction tx(dm().ADOConn);
        db::Statement st(dm().ADOConn, QStringLiteral("insert into jxc_unit (dw_sn, dw_name, dw_xs) values (?, ?, ?)"));
        for (int i = 0; i < kRows; ++i) {
            st.bind({QStringLiteral("S%1").arg(i), QStringLiteral("名称%1").arg(i), double(i)});
            st.step();
            st.reset();
        }
        tx.commit();
    }
    const QString sql = QStringLiteral("select id, dw_sn, dw_name, dw_xs from jxc_unit where dw_sn like 'S%' order by id");
    db::Dataset& first = dm().query(u"Q_Dw");
    dm().openQuery(first, sql);
    ASSERT_EQ(first.recordCount(), kRows);
    dm().execSql(QStringLiteral("update jxc_unit set dw_name=null, dw_xs=null where dw_sn like 'S%'"));

    const auto expectEmptyCells = [&](const db::Dataset& q) {
        ASSERT_EQ(q.recordCount(), kRows);
        for (int row = 0; row < kRows; ++row) {
            ASSERT_EQ(q.text(row, 1), QStringLiteral("S%1").arg(row)) << "row " << row;
            ASSERT_TRUE(q.value(row, 2).isNull()) << "row " << row;
            ASSERT_TRUE(q.value(row, 3).isNull()) << "row " << row;
        }
    };
    // Read again in its own memory, then in that of another dataset closed before.
    first.requery();
    expectEmptyCells(first);
    first.close();
    db::Dataset& second = dm().query(u"Q_Goods");
    dm().openQuery(second, sql);
    expectEmptyCells(second);
}

TEST(FirstRowsStatement, OnlyAStatementOrderedAtItsOwnLevelWithoutALimit)
{
    const struct {
        const char* sql;
        bool ordered;
    } cases[] = {
        {"select * from t order by a desc, id", true},
        {"SELECT a FROM t\n ORDER\tBY a", true},
        {"with x as (select * from t order by a limit 3) select * from x order by b", true},
        {"select * from (select * from t order by a) s order by s.b", true},
        {"select a from t union all select a from u order by 1", true},
        {"select * from t where a='order by' -- order by\n order by id", true},
        {"select * from t order by a -- last words", true},
        {"select * from t", false},
        {"select * from (select * from t order by a) s", false},
        {"select * from t where a='x order by y'", false},
        {"select * from t /* order by a */", false},
        {"select * from t order by a limit 10", false},
        {"select * from t order by a offset 5", false},
        {"select \"order by\" from t", false},
        {"pragma table_info(t)", false},
        {"select * from t order by a; select 1", false},
        {"select max(a) from t group by b order by b", true},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        const QString top = db::Dataset::firstRowsStatement(sql, 500);
        if (c.ordered)
            EXPECT_EQ(top, sql + QStringLiteral("\nlimit 500")) << c.sql;
        else
            EXPECT_TRUE(top.isEmpty()) << c.sql;
    }
}

namespace {

// Every row of the view with every field, and the count and a sum: what a window shows.
QStringList shownRows(db::Dataset& q)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c)
            cells << q.text(r, c);
        out << cells.join(u'|');
    }
    out << QString::number(q.recordCount()) << QString::number(q.sum(u"dw_xs"));
    return out;
}

}  // namespace

// A dataset read in the background gives the rows, in the order, that one read at once gives,
// whatever the order leaves open between equal rows: the first screen's own statement keeps
// only the top rows and may rank equal rows otherwise than the whole statement does.
TEST_F(DatasetTest, AReadingInTheBackgroundGivesTheRowsInTheOrderOfOneReadAtOnce)
{
    constexpr int kRows = 2 * db::Dataset::kFirstRows + 311;
    {
        db::Transaction tx(dm().ADOConn);
        db::Statement st(dm().ADOConn, QStringLiteral("insert into jxc_unit (dw_sn, dw_name, dw_xs) values (?, ?, ?)"));
        for (int i = 0; i < kRows; ++i) {
            st.bind({QStringLiteral("S%1").arg(i), QStringLiteral("名称%1").arg(i % 3), double(i % 5)});
            st.step();
            st.reset();
        }
        tx.commit();
    }
    const struct {
        const char* name;
        const char* sql;
        bool filtered = false;
    } cases[] = {
        {"an order of its own, every row apart", "select * from jxc_unit order by dw_xs desc, id desc"},
        {"equal rows in one order", "select * from jxc_unit order by dw_xs"},
        {"equal rows, two keys", "select * from jxc_unit order by dw_name desc, dw_xs"},
        {"equal rows, a filter set while reading", "select * from jxc_unit order by dw_xs", true},
        {"fewer rows than a screen, equal rows", "select * from jxc_unit where dw_xs=2 and dw_name='名称1' order by dw_xs"},
        {"no row", "select * from jxc_unit where dw_xs=9 order by dw_xs"},
        {"totals ordered", "select dw_name, sum(dw_xs) as dw_xs from jxc_unit group by dw_name order by dw_xs"},
        {"no order", "select * from jxc_unit"},
    };
    for (const auto& c : cases) {
        QStringList results[2];
        for (const bool streamed : {false, true}) {
            db::Dataset q(QStringLiteral("Q_Rows"), dm().ADOConn);
            q.setStreamed(streamed);
            q.setSql(QString::fromUtf8(c.sql));
            q.open();
            if (c.filtered)
                q.setFilter([](const db::RowRef& row) { return row.text(u"dw_name") != u"名称2"; });
            // The grid's first screen, and the current row, before the rest has come.
            if (streamed) {
                EXPECT_LE(q.readCount(), db::Dataset::kFirstRows) << c.name;
            }
            q.finishReading();
            results[streamed] = shownRows(q);
            results[streamed] << QString::number(q.recNo());
        }
        ASSERT_EQ(results[1].size(), results[0].size()) << c.name;
        for (qsizetype i = 0; i < results[0].size(); ++i)
            ASSERT_EQ(results[1][i], results[0][i]) << c.name << ", row " << i;
    }
}
