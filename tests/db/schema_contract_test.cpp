// Built-in rows and layout of the contract, contact, service and waybill tables.

#include "db/schema/contract_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;
using namespace db::schema;

// The cases leave the expected row count unset, so only the making of each table is checked here.
// Each table is dropped beforehand, so one left by an earlier routine cannot pass for its own.
TEST(ContractTables, EachRoutineMakesItsOwnTable)
{
    TestDatabase t;
    const schema_checks::RoutineCase cases[] = {
        {createHtglTable, "jxc_htgl"},   {createGhslxTable, "jxc_ghslx"}, {createKhlxTable, "jxc_khlx"},
        {createYwyrzTable, "jxc_ywyrz"}, {createFwjlTable, "jxc_fwjl"},   {createYhjlTable, "jxc_yhjl"},
        {createKddTable, "jxc_kdd"},     {createKdgsTable, "jxc_kdgs"},   {createKhhtglTable, "jxc_khhtgl"},
    };
    schema_checks::expectRoutinesMakeTheirTables(t.dm(), cases);
}

TEST(ContractTables, NewDatabaseHoldsOnlyTheCouriers)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // One entry per row as id:kg_sn:kg_name, joined by blanks in id order. The code runs along
    // with the id, so id 23 has 1023, and a missing, added or reordered courier changes the text.
    const QString couriers = QStringLiteral(
        "1:1001:EMS 2:1002:顺丰快递 3:1003:中通快递 4:1004:申通快递 5:1005:天天快递 6:1006:星晨急便 "
        "7:1007:圆通速递 8:1008:韵达快运 9:1009:宅急送 10:1010:中铁快运 11:1011:汇通快运 12:1012:信丰物流 "
        "13:1013:快捷快递 14:1014:德邦快递 15:1015:百世快运 16:1016:优速快递 17:1017:速腾快递 "
        "18:1018:远成快运 19:1019:韵达速递 20:1020:百世快递 21:1021:全速通国际快递 22:1022:汇升快递 "
        "23:1023:联合快递");
    const QStringList rows =
        schema_checks::rowsOf(dm, QStringLiteral("select id||':'||kg_sn||':'||kg_name from jxc_kdgs order by id"));
    EXPECT_EQ(rows.join(u' '), couriers);

    schema_checks::expectEmptyExcept(dm, contractTables(), u"jxc_kdgs");

    const schema_checks::IndexCase cases[] = {{"jxc_htgl", "ht_sn"}};
    // The column list must match in full, but further indexes on the table are tolerated.
    schema_checks::expectIndexes(dm, cases);
}
