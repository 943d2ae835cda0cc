#include "db/schema/goods_tables.h"

namespace db::schema {

namespace {

// The root of the class tree and the default class that new goods fall into.
const SeedRow kGoodsclassRows[] = {
    {"gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key", "'所有类别',0,1,'','SYLB',1"},
    {"gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key", "'默认类别',1,2,'1000','MRLB',2"},
};

// The pseudo product "00000000": its lines of quantity 0 carry the difference between a
// document's goods total and the amount agreed. It is disabled so that no picker offers it.
const SeedRow kGoodsRows[] = {
    {"g_sn,g_name,g_jm,g_zhxs,g_jj,g_sj,g_zdkc,g_tjsp,g_sccs,g_bz,"
     "g_kc,g_scjj,g_cbj,g_cgpl,g_xspl,g_jy,g_sptm,g_pjjj,ghs_sn,gc_cid,"
     "gc_sn,dw_name,gg_name,color_name,g_dzll,g_hyj,g_tj,g_tjqx,g_dxdz,g_iszp,"
     "g_zpjf,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,g_tclb,g_tc,g_zczhyxq",
     "'00000000','优惠商品','YHSP',1,0,0,0,0,'','在销售或进货有优惠时,平衡商品总额!',"
     "0,0,0,0,0,1,'',0,'100001',2,"
     "'','','','',1,0,0,0,0,0,"
     "0,0,0,0,0,0,0,0,0,'2100-12-31'"},
};

// There is no unit "100001": the list starts at "100002".
const SeedRow kDwRows[] = {
    {"dw_sn,dw_name", "'100002','盒'"},
    {"dw_sn,dw_name", "'100003','袋'"},
};

const SeedRow kHjxxRows[] = {
    {"hj_sn,hj_name,hj_wz,hj_flag", "'1001','默认库位','默认位置','1'"},
};

const SeedRow kColorRows[] = {
    {"color_sn,color_name,color_jm,color_date,color_click", "'100001','红色','FXG','2012-01-01',0"},
    {"color_sn,color_name,color_jm,color_date,color_click", "'100002','蓝色','MKE B','2012-01-01',0"},
};

const SeedRow kGgxhRows[] = {
    {"gg_sn,gg_name", "'100001','500ml'"},
    {"gg_sn,gg_name", "'100002','100ml'"},
};

// The auxiliary unit with its barcode, factor and prices, shared by the unit table and its
// scratch copy.
#define CORVANE_GOODSDW_COLUMNS                                                                   \
    "g_sn varchar(32), dw_name nvarchar(64), g_sptm varchar(64), g_zhxs numeric(28,8), "          \
    "g_jj numeric(28,8), g_sj numeric(28,8), g_sj1 numeric(28,8), g_sj2 numeric(28,8), "          \
    "g_sj3 numeric(28,8), g_sj4 numeric(28,8), g_sj5 numeric(28,8), g_lsj numeric(28,8), "        \
    "g_scjj numeric(28,8), g_cbj numeric(28,8), g_pjjj numeric(28,8)"

// Goods are looked up by code and by barcode (main, auxiliary unit or extra), scratch rows
// by their owner; the goods pickers list them most purchased or most sold first. The index by
// code also holds what the statistics read of the goods of every ledger row (class, supplier,
// commission class and rate, manufacturer), so that they find it without reading the row.
const TableDef kTables[] = {
    {"jxc_goodsclass",
     "gc_sn varchar(32), gc_name nvarchar(64), gc_jm varchar(32), gc_key int, gc_pid int, gc_cid int",
     kGoodsclassRows, nullptr, "gc_sn; gc_key"},
    {"jxc_goods",
     "g_sn varchar(32), g_name nvarchar(128), g_jm varchar(32), g_jj numeric(28,8), g_sj numeric(28,8), "
     "g_sj1 numeric(28,8), g_sj2 numeric(28,8), g_sj3 numeric(28,8), g_sj4 numeric(28,8), "
     "g_sj5 numeric(28,8), g_lsj numeric(28,8), g_zdkc int, g_tjsp bit, g_sccs nvarchar(200), "
     "g_bz nvarchar(200), g_kc numeric(28,8), g_zhxs numeric(28,8), g_gdcbj bit, dw_name2 nvarchar(64), "
     "g_scjj numeric(28,8), g_cbj numeric(28,8), g_cgpl int, g_xspl int, g_jy bit, bl int, g_tclb int, "
     "g_tclr numeric(28,8), g_tc numeric(28,8), g_sptm nvarchar(64), g_sptm2 nvarchar(64), "
     "g_pjjj numeric(28,8), g_zbq varchar(64), g_dzll numeric(28,8), g_hyj numeric(28,8), "
     "g_tj numeric(28,8), g_tjqx bit, g_ks varchar(32), g_js varchar(32), g_dxdz bit, "
     "g_updatepos varchar(64), g_iszp bit, g_zpjf numeric(28,8), g_clxs numeric(28,8), "
     "g_yjlx nvarchar(64), g_tym nvarchar(64), hj_name nvarchar(64), g_sy bit, g_tcje numeric(28,8), "
     "g_bzq numeric(28,8), g_tssp bit, g_tsjf numeric(28,8), gc_cid int, gc_sn varchar(32), "
     "dw_name nvarchar(64), gg_name nvarchar(64), color_name nvarchar(64), g_zczhyxq varchar(16), "
     "g_zczh1 nvarchar(64), g_zczh2 nvarchar(64), g_zczh3 nvarchar(64), g_zczh4 nvarchar(64), "
     "g_zczh5 nvarchar(64), gg_jm nvarchar(64), color_jm nvarchar(64), ghs_sn varchar(8)",
     kGoodsRows, nullptr, "g_sn, gc_sn, ghs_sn, g_tclb, g_tc, g_sccs; g_sptm; gc_sn; gc_cid; g_cgpl; g_xspl"},
    {"jxc_goodsdw", CORVANE_GOODSDW_COLUMNS, {}, nullptr, "g_sn; g_sptm"},
    {"jxc_goodstm", "g_sn varchar(32), g_tmbz nvarchar(32), g_sptm varchar(64)", {}, nullptr, "g_sn; g_sptm"},
    {"jxc_goodstmp", "g_sn varchar(32), g_tmbz nvarchar(32), g_sptm varchar(64), a_name nvarchar(32)",
     {}, nullptr, "a_name, g_sn"},
    {"jxc_goodsdwtmp", CORVANE_GOODSDW_COLUMNS ", a_name nvarchar(32)", {}, nullptr, "a_name, g_sn"},
    {"jxc_dw", "dw_sn varchar(8), dw_name nvarchar(64)", kDwRows},
    {"jxc_hjxx", "hj_sn varchar(8), hj_name nvarchar(64), hj_wz nvarchar(32), hj_flag varchar(1)", kHjxxRows},
    {"jxc_dxdz", "g_sn varchar(32), hl_sn varchar(8), hl_dxzk numeric(28,8)", {}, nullptr, "g_sn, hl_sn"},
    {"jxc_sptjb", "g_sn varchar(32), tj_rq varchar(32), tj_nr varchar(255), a_name nvarchar(32)",
     {}, nullptr, "g_sn"},
    {"jxc_goodsprice", "gp_name varchar(32), gp_price numeric(28,8), g_sn varchar(32)"},
    {"jxc_color",
     "color_sn varchar(8), color_name nvarchar(64), color_jm varchar(64), color_date varchar(32), color_click int",
     kColorRows},
    {"jxc_ggxh", "gg_sn varchar(8), gg_name nvarchar(64)", kGgxhRows},
    {"jxc_goodsremind",
     "gr_mode varchar(1), gr_date varchar(64), gr_note text, gr_time varchar(32), gr_obj varchar(8), "
     "a_name nvarchar(32), g_sn varchar(32)"},
    {"jxc_yjlx", "g_yjlx nvarchar(64), lx_sn varchar(8)"},
    {"jxc_tym", "g_tym nvarchar(64), tym_sn varchar(8)"},
};

#undef CORVANE_GOODSDW_COLUMNS

}  // namespace

std::span<const TableDef> goodsTables()
{
    return kTables;
}

CORVANE_DEFINE_TABLE(Goodsclass, kTables[0])
CORVANE_DEFINE_TABLE(Goods, kTables[1])
CORVANE_DEFINE_TABLE(Goodsdw, kTables[2])
CORVANE_DEFINE_TABLE(Goodstm, kTables[3])
CORVANE_DEFINE_TABLE(Goodstmp, kTables[4])
CORVANE_DEFINE_TABLE(Goodsdwtmp, kTables[5])
CORVANE_DEFINE_TABLE(Dw, kTables[6])
CORVANE_DEFINE_TABLE(Hjxx, kTables[7])
CORVANE_DEFINE_TABLE(Dxdz, kTables[8])
CORVANE_DEFINE_TABLE(Sptjb, kTables[9])
CORVANE_DEFINE_TABLE(Goodsprice, kTables[10])
CORVANE_DEFINE_TABLE(Color, kTables[11])
CORVANE_DEFINE_TABLE(Ggxh, kTables[12])
CORVANE_DEFINE_TABLE(Goodsremind, kTables[13])
CORVANE_DEFINE_TABLE(Yjlx, kTables[14])
CORVANE_DEFINE_TABLE(Tym, kTables[15])

}  // namespace db::schema
