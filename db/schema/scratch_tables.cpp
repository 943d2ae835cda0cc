#include "db/schema/scratch_tables.h"

namespace db::schema {

namespace {

// None has built-in rows. Every window finds its rows by owner first.
const TableDef kTables[] = {
    // The lines being chosen in the goods pickers before they go into a document.
    {"jxc_tempspxf2",
     "g_sn varchar(32), ts_dj numeric(28,8), ts_cbj numeric(28,8), ts_zcb numeric(28,8), ts_cbj2 numeric(28,8), "
     "ts_sl numeric(28,8), id3 int, rid int, ts_thsl numeric(28,8), ts_je numeric(28,8), ts_tax numeric(28,8), "
     "ts_taxdj numeric(28,8), ts_taxje numeric(28,8), ts_lsj numeric(28,8), ts_zje numeric(28,8), "
     "a_name nvarchar(32), ts_dzl numeric(28,8), t_jhrq varchar(32), ts_zhdj numeric(28,8), "
     "ts_note nvarchar(200), t_zp nvarchar(16), ts_zsl numeric(28,8), ts_thzsl numeric(28,8), "
     "g_tmbz nvarchar(32), dw_name nvarchar(64), g_sptm varchar(64), ghs_sn varchar(8), t_ccbg nvarchar(32), "
     "t_zlzk nvarchar(64), t_ysjl varchar(32), t_ysr varchar(32), t_ysrq varchar(16), t_ph varchar(64), "
     "t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16), gl_djh2 nvarchar(16), hy_sn varchar(8), "
     "g_xlh text",
     {}, nullptr, "a_name, g_sn"},
    // General scratch lines: line dialogs, import staging, statements and print padding.
    {"jxc_tempspxf",
     "g_sn varchar(32), ts_dj numeric(28,8), ts_cbj numeric(28,8), ts_zcb numeric(28,8), ts_cbj2 numeric(28,8), "
     "ts_sl numeric(28,8), id3 int, rid int, ts_je numeric(28,8), ts_tax numeric(28,8), ts_taxdj numeric(28,8), "
     "ts_taxje numeric(28,8), ts_lsj numeric(28,8), ts_zje numeric(28,8), a_name nvarchar(32), "
     "ts_dzl numeric(28,8), t_jhrq varchar(32), ts_note nvarchar(200), t_zp nvarchar(16), ghs_sn varchar(8), "
     "t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16)",
     {}, nullptr, "a_name, g_sn; a_name, rid"},
    // Summary rows of the stock and commission statistics.
    {"jxc_jxchz",
     "g_sn varchar(32), hz_txt1 nvarchar(32), hz_txt2 nvarchar(32), id2 int, hz_flag varchar(4), "
     "hz_kc numeric(28,8), hz_kczje numeric(28,8), hz_rksl numeric(28,8), hz_rkzje numeric(28,8), "
     "hz_cksl numeric(28,8), hz_ckzje numeric(28,8), hz_glkc numeric(28,8), hz_glkczje numeric(28,8), "
     "a_name nvarchar(32)",
     {}, nullptr, "a_name, g_sn"},
    // One goods item's price for every member class.
    {"jxc_sptjtmp",
     "hl_sn varchar(8), hl_name nvarchar(32), g_name nvarchar(128), sp_sj numeric(28,8), sp_dzll numeric(28,8), "
     "sp_zk numeric(28,8), sp_dxdz varchar(8), sp_zzzk numeric(28,8), sp_tjsp varchar(8), sp_tj numeric(28,8), "
     "sp_zzdj numeric(28,8), a_name nvarchar(32)",
     {}, nullptr, "a_name"},
    // Filled by no window; kept for older files.
    {"jxc_tempspbd",
     "t_rq varchar(32), g_sn varchar(32), g_name nvarchar(128), t_cg numeric(28,8), t_ct numeric(28,8), "
     "t_cj numeric(28,8), t_xs numeric(28,8), t_xt numeric(28,8), t_xj numeric(28,8), a_name nvarchar(32)"},
    {"jxc_tempyyfx",
     "yy_rq varchar(32), yy_cgsl numeric(28,8), yy_cgje numeric(28,8), yy_xssl numeric(28,8), "
     "yy_xsje numeric(28,8), yy_xscb numeric(28,8), yy_xslr numeric(28,8), a_name nvarchar(32)"},
};

}  // namespace

std::span<const TableDef> scratchTables()
{
    return kTables;
}

CORVANE_DEFINE_TABLE(Tempspxf2, kTables[0])
CORVANE_DEFINE_TABLE(Tempspxf, kTables[1])
CORVANE_DEFINE_TABLE(Jxchz, kTables[2])
CORVANE_DEFINE_TABLE(Sptjtmp, kTables[3])
CORVANE_DEFINE_TABLE(Tempspbd, kTables[4])
CORVANE_DEFINE_TABLE(Tempyyfx, kTables[5])

}  // namespace db::schema
