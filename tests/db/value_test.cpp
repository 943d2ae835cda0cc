/*
 * Checks the text that a single-value query gives back, and the rounding that C++ calls and SQL
 * statements must agree on. Each test builds its own TestDatabase, so no rows carry over from one
 * to another. Results are compared as strings: NULL and a missing row both come back as an empty
 * text.
 */
#include "db/value.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

TEST(SqlValueText, FollowsTheTextRules)
{
    TestDatabase t;
    auto& dm = t.dm();
    dm.execSql(testing_support::createTableSql("t", "flag bit, amount numeric(28,8), name varchar(32)"));
    // The insert order fixes the ids that the cases below rely on: this row is id 1 and the next
    // is id 2, which is also why sum(id) is 3.
    dm.execSql(QStringLiteral("insert into t (flag, amount, name) values (1, 0.8, null)"));
    dm.execSql(QStringLiteral("insert into t (flag, amount, name) values (0, 1e20, 'Ab')"));

    struct Case {
        const char* sql;
        const char* text;
    } cases[] = {
        {"select name from t where id=1", ""},             // NULL
        {"select name from t where id=99", ""},            // no row
        {"select flag from t where id=1", "True"},
        {"select flag from t where id=2", "False"},
        {"select count(*) from t", "2"},
        {"select amount from t where id=1", "0.8"},
        {"select amount from t where id=2", "100000000000000000000"},
        {"select 0.1+0.2", "0.3"},
        {"select 10.0", "10"},
        {"select 10/4.0", "2.5"},
        {"select -0.0000000001", "0"},
        {"select name from t where name='ab'", "Ab"},    // texts compare without case
        {"select 1 = 1", "1"},                          // a comparison is a number, not a flag
        {"select sum(id) from t", "3"},                 // sums of integers stay integers
        {"select total(amount) from t where id=99", "0"},
        {"select round(2.675, 2)", "2.68"},             // the system's rounding in statements
        {"select round(-2.346, 2)", "-2.35"},
        {"select round(amount, 0) from t where id=1", "1"},
        {"select ifnull(name, '-') from t where id=1", "-"},
        {"select len('小王ab')", "4"},
        {"select instr('abc', 'c')", "3"},
        {"select iif(1 > 0, 'a', 'b')", "a"},
    };
    // The literals hold UTF-8, so fromUtf8 is needed for len('小王ab') to count 4 characters and not
    // 8 bytes.
    for (const Case& c : cases)
        EXPECT_EQ(dm.getSqlValue(QString::fromUtf8(c.sql)), QString::fromUtf8(c.text)) << c.sql;
}

TEST(SqlValueText, BindsValuesAsParameters)
{
    TestDatabase t;
    auto& dm = t.dm();
    dm.execSql(testing_support::createTableSql("t", "name varchar(64)"));
    // Spliced into the statement, the quote would end the literal early. Bound, the whole text
    // goes in and still matches itself in the where clause.
    const QString hostile = QStringLiteral("x'); drop table t; --");
    dm.execSql(QStringLiteral("insert into t (name) values (?)"), {hostile});
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select name from t where name=?"), {hostile}), hostile);
}

TEST(Rounding, AddsTheSmallAmountThenRoundsHalfAwayFromZero)
{
    // 1.005 and 2.675 lie just below the half in binary, so plain rounding would give 1.00 and
    // 2.67. 0.125 and 2.5 are exact halves and rule out rounding to even.
    struct Case {
        double in;
        int decimals;
        double out;
    } cases[] = {
        {1.005, 2, 1.01}, {2.675, 2, 2.68}, {0.125, 2, 0.13}, {1.5, 0, 2}, {2.5, 0, 3},
        {-2.346, 2, -2.35}, {123.456789, 4, 123.4568}, {0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(db::roundTo(c.in, c.decimals), c.out) << c.in << " to " << c.decimals;

    TestDatabase t;
    // The same rule has to hold inside statements; without a second argument round takes zero
    // decimals.
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select round(1.005, 2)")), QStringLiteral("1.01"));
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select round(2.5)")), QStringLiteral("3"));
}

TEST(SqlFunctions, IsNumericAndLen)
{
    TestDatabase t;
    auto& dm = t.dm();
    // Blanks around a number are accepted. For null, isnumeric answers 0 while len stays null and
    // reads as an empty text.
    struct Case {
        const char* sql;
        const char* text;
    } cases[] = {
        {"select isnumeric('12.5')", "1"}, {"select isnumeric(' -3 ')", "1"}, {"select isnumeric('1e3')", "1"},
        {"select isnumeric('12a')", "0"},  {"select isnumeric('')", "0"},     {"select isnumeric(null)", "0"},
        {"select isnumeric(7)", "1"},      {"select isnumeric('inf')", "0"},
        {"select len('默认类别')", "4"},   {"select len('')", "0"},          {"select len(null)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm.getSqlValue(QString::fromUtf8(c.sql)), QString::fromUtf8(c.text)) << c.sql;
}
