/*
 * Checks the log search, the right needed to empty the log, and the emptying itself.
 * clearLogRefusal only answers whether it is allowed, and clearOperatorLog is given no role, so a
 * caller has to ask first.
 */
#include "shell/operator_log.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "shell/texts.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TestDatabase;

TEST(OperatorLog, TheKeyFindsTextOrOperatorWithinTheDaysAndOnlyTheRightEmptiesIt)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    const char* rows[][3] = {
        {"2024-03-01 08:00:00", "张三", "登录系统"},
        {"2024-03-02 09:00:00", "admin", "删除张伟的资料"},
        {"2024-03-31 23:59:59", "admin", "修改商品"},
        {"2024-04-01 00:00:00", "张三", "登录系统"},
    };
    for (const auto& r : rows)
        dm.execSql(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values (?, ?, ?)"),
                   {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
    // Runs the search and returns the dates of the hits, newest first, in one string.
    auto found = [&](const QString& key) {
        const shell::LogQuery q = shell::operatorLogQuery(QDate(2024, 3, 1), QDate(2024, 3, 31), key);
        db::Statement st(dm.ADOConn, q.sql);
        st.bind(q.params);
        QStringList out;
        while (st.step())
            out << st.value(0).toText().left(10);
        return out.join(u',');
    };
    // One hit by the text and one by the operator's name. The row of 1 April also has that
    // operator but lies outside the days.
    EXPECT_EQ(found(QStringLiteral("张")), u"2024-03-02,2024-03-01");
    // The last day counts up to 23:59:59, while midnight of the next day is out.
    EXPECT_EQ(found(QString()), u"2024-03-31,2024-03-02,2024-03-01");
    // A percent sign is looked for as a character, not as a wildcard.
    EXPECT_EQ(found(QStringLiteral("%")), u"");

    common::RunState clerk;
    clerk.curRoleCode = QStringLiteral("100002");
    // Every position but one is granted, so the refusal hangs on that one alone.
    dm.execSql(QStringLiteral("insert into jxc_role (r_sn, r_name, qtcz) values ('100002', '收银', '11111111111111011111')"));
    EXPECT_EQ(shell::clearLogRefusal(dm, clerk), u"您没有权限进行清除日志！");
    clerk.curRoleCode = QStringLiteral("100001");
    EXPECT_EQ(shell::clearLogRefusal(dm, clerk), u"");
    shell::clearOperatorLog(dm);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_log")), u"0");
}

}  // namespace
