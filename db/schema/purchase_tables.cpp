#include "db/schema/purchase_tables.h"

namespace db::schema {

namespace {

// Purchase documents: receipts (jhd/jhsp, numbered by j_sn), orders (cgd/cgsp), acceptance
// of received goods (rkd/rksp) and returns (thd/thsp). Lines are written while a document is
// being entered, under its provisional number and the operator, so the line tables are read
// by number and operator far more than any other way; receipt and return lines are also
// read one product at a time (a product's movements), receipt and return headers one supplier
// at a time (the account card, dealings). The goods-received register (shdj/shsp)
// is kept for older files; nothing reads it, so it gets no index.
const TableDef kTables[] = {
    {"jxc_jhd",
     "j_sn varchar(16), ghs_sn varchar(8), ck_sn varchar(8), j_jhrq varchar(32), j_yfje numeric(28,8), "
     "j_sfje numeric(28,8), u_sn varchar(8), j_note nvarchar(200), a_name nvarchar(32), j_sn2 nvarchar(16), "
     "j_yhje numeric(28,8), j_hkje numeric(28,8), j_th int, j_crk bit, j_qk bit, j_fpno varchar(32), "
     "j_fpje numeric(28,8), j_yf numeric(28,8), j_bzf numeric(28,8), j_yffs varchar(16), j_dhdid varchar(16), "
     "j_status int, j_checker nvarchar(32), j_chkrq varchar(16), j_jsfs int, j_kmmc nvarchar(32), "
     "ht_sn varchar(8), j_dhbz int",
     {}, nullptr, "j_sn; ghs_sn"},
    {"jxc_jhsp",
     "j_sn varchar(16), jh_dj numeric(28,8), jh_sl numeric(28,8), jh_je numeric(28,8), jh_tax numeric(28,8), "
     "jh_taxdj numeric(28,8), jh_taxje numeric(28,8), jh_zje numeric(28,8), jh_rksl numeric(28,8), "
     "jh_qxsl numeric(28,8), jh_zsl numeric(28,8), jh_dzl numeric(28,8), gl_djh2 nvarchar(16), jh_bz nvarchar(64), "
     "id2 int, id3 int, g_tmbz nvarchar(32), dw_name nvarchar(64), g_sptm varchar(64), g_sn varchar(32), "
     "a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16)",
     {}, nullptr, "j_sn, a_name; g_sn"},
    {"jxc_cgd",
     "gl_djh varchar(16), ghs_sn varchar(8), ck_sn varchar(8), j_jhrq varchar(16), j_yfje numeric(28,8), "
     "j_sfje numeric(28,8), u_sn varchar(8), j_note nvarchar(200), a_name nvarchar(32), gl_djh2 nvarchar(16), "
     "j_yhje numeric(28,8), j_hkje numeric(28,8), j_th int, j_crk bit, j_qk bit, j_status int, "
     "j_checker nvarchar(32), j_chkrq varchar(16), j_jsfs int, j_kmmc nvarchar(32), ht_sn varchar(8), j_dhbz int",
     {}, nullptr, "gl_djh"},
    {"jxc_cgsp",
     "gl_djh varchar(16), jh_dj numeric(28,8), jh_sl numeric(28,8), jh_je numeric(28,8), jh_tax numeric(28,8), "
     "jh_taxdj numeric(28,8), jh_taxje numeric(28,8), jh_zje numeric(28,8), jh_rksl numeric(28,8), "
     "jh_qxsl numeric(28,8), jh_zsl numeric(28,8), jh_dzl numeric(28,8), gl_djh2 nvarchar(16), jh_bz nvarchar(64), "
     "id2 int, id3 int, g_tmbz nvarchar(32), dw_name nvarchar(64), g_sptm varchar(64), g_sn varchar(32), "
     "a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16)",
     {}, nullptr, "gl_djh, a_name"},
    {"jxc_rkd",
     "gl_djh varchar(16), rk_rq varchar(32), rk_zsl numeric(28,8), ck_sn varchar(8), ghs_sn varchar(8), "
     "u_sn varchar(8), rk_note nvarchar(200), a_name nvarchar(32), rk_status int, rk_checker nvarchar(32), "
     "rk_chkrq varchar(16)",
     {}, nullptr, "gl_djh"},
    // Acceptance lines are also looked up by the receipt line they accept.
    {"jxc_rksp",
     "gl_djh varchar(16), rk_sl numeric(28,8), g_sn varchar(32), a_name nvarchar(32), j_sn varchar(16), id2 int, "
     "t_jhrq varchar(32), rk_zsl numeric(28,8), dw_name nvarchar(64), g_sptm varchar(64), gl_djh2 nvarchar(16), "
     "t_ccbg nvarchar(32), t_zlzk nvarchar(64), t_ysjl nvarchar(32), t_ysr nvarchar(32), t_ysrq varchar(16), "
     "t_bz nvarchar(64), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16), g_xlh text",
     {}, nullptr, "gl_djh, a_name; j_sn, id2"},
    {"jxc_thd",
     "gl_djh varchar(16), ghs_sn varchar(8), ck_sn varchar(8), th_thrq varchar(32), th_yfje numeric(28,8), "
     "th_sfje numeric(28,8), th_hkje numeric(28,8), u_sn varchar(8), th_note nvarchar(200), th_status int, "
     "th_checker nvarchar(32), th_chkrq varchar(16), th_jsfs int, th_kmmc nvarchar(32), th_fpno varchar(32), "
     "th_fpje numeric(28,8), a_name nvarchar(32), th_qk bit",
     {}, nullptr, "gl_djh; ghs_sn"},
    {"jxc_thsp",
     "gl_djh varchar(16), g_sn varchar(32), th_dj numeric(28,8), th_sl numeric(28,8), th_dzl numeric(28,8), "
     "th_bz nvarchar(64), id2 int, th_je numeric(28,8), th_tax numeric(28,8), th_taxdj numeric(28,8), "
     "th_taxje numeric(28,8), th_zje numeric(28,8), th_zsl numeric(28,8), dw_name nvarchar(64), "
     "g_sptm varchar(64), a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
     "t_yxq varchar(16)",
     {}, nullptr, "gl_djh, a_name; g_sn"},
    {"jxc_shdj",
     "gl_djh varchar(16), ghs_sn varchar(8), ck_sn varchar(8), sh_rq varchar(32), sh_yfje numeric(28,8), "
     "sh_sfje numeric(28,8), sh_yhje numeric(28,8), u_sn varchar(8), sh_note nvarchar(200), a_name nvarchar(32), "
     "gl_djh2 nvarchar(16), sh_th int, sh_flag varchar(8), sh_djzt int, sh_kmmc nvarchar(32)"},
    {"jxc_shsp",
     "gl_djh varchar(16), g_sn varchar(32), sh_dj numeric(28,8), sh_sl numeric(28,8), sh_zje numeric(28,8), "
     "sh_dzl numeric(28,8), sh_zhje numeric(28,8), a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), "
     "t_scrq varchar(16), t_yxq varchar(16)"},
};

}  // namespace

std::span<const TableDef> purchaseTables()
{
    return kTables;
}

CORVANE_DEFINE_TABLE(Jhd, kTables[0])
CORVANE_DEFINE_TABLE(Jhsp, kTables[1])
CORVANE_DEFINE_TABLE(Cgd, kTables[2])
CORVANE_DEFINE_TABLE(Cgsp, kTables[3])
CORVANE_DEFINE_TABLE(Rkd, kTables[4])
CORVANE_DEFINE_TABLE(Rksp, kTables[5])
CORVANE_DEFINE_TABLE(Thd, kTables[6])
CORVANE_DEFINE_TABLE(Thsp, kTables[7])
CORVANE_DEFINE_TABLE(Shdj, kTables[8])
CORVANE_DEFINE_TABLE(Shsp, kTables[9])

}  // namespace db::schema
