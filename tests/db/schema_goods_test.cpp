// Built-in rows and layout of the goods tables.

#include "db/schema/goods_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using schema_checks::SeedCase;
using testing_support::TestDatabase;

// Cells are compared as callers see them, so bit columns read True or False. Rows come in id
// order, and ids are checked apart from the codes: units 100002 and 100003 must still sit at ids 1
// and 2.
TEST(SchemaGoods, EachRoutineLeavesExactlyItsBuiltInRows)
{
    using namespace db::schema;
    // The long goods row is split like its column list, ten cells to a line, so a cell can be
    // found by position. Its gc_cid of 2 is the gc_cid of the second class row above, so the two
    // cases have to change together.
    const SeedCase cases[] = {
        {createGoodsclassTable, "jxc_goodsclass", "gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key",
         {"所有类别|0|1||SYLB|1", "默认类别|1|2|1000|MRLB|2"}},
        {createGoodsTable, "jxc_goods",
         "g_sn,g_name,g_jm,g_zhxs,g_jj,g_sj,g_zdkc,g_tjsp,g_sccs,g_bz,"
         "g_kc,g_scjj,g_cbj,g_cgpl,g_xspl,g_jy,g_sptm,g_pjjj,ghs_sn,gc_cid,"
         "gc_sn,dw_name,gg_name,color_name,g_dzll,g_hyj,g_tj,g_tjqx,g_dxdz,g_iszp,"
         "g_zpjf,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,g_tclb,g_tc,g_zczhyxq",
         {"00000000|优惠商品|YHSP|1|0|0|0|False||在销售或进货有优惠时,平衡商品总额!|"
          "0|0|0|0|0|True||0|100001|2|"
          "||||1|0|0|False|False|False|"
          "0|0|0|0|0|0|0|0|0|2100-12-31"}},
        {createGoodsdwTable, "jxc_goodsdw", "g_sn", {}},
        {createGoodstmTable, "jxc_goodstm", "g_sn", {}},
        {createGoodstmpTable, "jxc_goodstmp", "g_sn", {}},
        {createGoodsdwtmpTable, "jxc_goodsdwtmp", "g_sn", {}},
        {createDwTable, "jxc_dw", "dw_sn,dw_name", {"100002|盒", "100003|袋"}},
        {createHjxxTable, "jxc_hjxx", "hj_sn,hj_name,hj_wz,hj_flag", {"1001|默认库位|默认位置|1"}},
        {createDxdzTable, "jxc_dxdz", "g_sn", {}},
        {createSptjbTable, "jxc_sptjb", "g_sn", {}},
        {createGoodspriceTable, "jxc_goodsprice", "g_sn", {}},
        {createColorTable, "jxc_color", "color_sn,color_name,color_jm,color_date,color_click",
         {"100001|红色|FXG|2012-01-01|0", "100002|蓝色|MKE B|2012-01-01|0"}},
        {createGgxhTable, "jxc_ggxh", "gg_sn,gg_name", {"100001|500ml", "100002|100ml"}},
        {createGoodsremindTable, "jxc_goodsremind", "g_sn", {}},
        {createYjlxTable, "jxc_yjlx", "g_yjlx", {}},
        {createTymTable, "jxc_tym", "g_tym", {}},
    };
    // A table added to the group without a case here stops the test before a database is made.
    // Only the counts are compared, not the names.
    ASSERT_EQ(std::size(cases), goodsTables().size());

    TestDatabase t;
    schema_checks::expectBuiltInRows(t.dm(), cases);
}
