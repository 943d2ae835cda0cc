/*
 * Defines the columns and indexes of the stock tables in one constant array, which is handed out
 * whole through stockTables() and entry by entry through the macro lines at the end. Those lines
 * pick an entry by its position, so the order of the array is part of the contract. In an index
 * string a semicolon separates indexes and a comma separates columns: "g_sn, ck_sn; ck_sn" on
 * jxc_kcsp asks for two. Document heads and their lines, such as jxc_kcdbd and jxc_dbsp, share the
 * number gl_djh. The batch columns t_ph, t_mjph, t_scrq and t_yxq recur in jxc_tkc, the ledger and
 * the line tables.
 */
#include "db/schema/stock_tables.h"

namespace db::schema {

namespace {

// Current stock, batch stock, the stock ledger, monthly totals and the stock documents.
// Posting finds a stock row by goods item and warehouse (and batch), and re-runs the moving
// average over the ledger rows of one goods item and warehouse in date and id order, and the
// monthly totals sum the stock of one warehouse, so those are the indexes that matter; the
// document tables are read by number, their lines by number and operator while a document
// is being entered.
const TableDef kTables[] = {
    {"jxc_kcsp",
     "kc_sl numeric(28,8), kc_cbj numeric(28,8), kc_zsl numeric(28,8), kc_xssl numeric(28,8), g_sn varchar(32), "
     "ck_sn varchar(8)",
     {}, nullptr, "g_sn, ck_sn; ck_sn"},
    {"jxc_tkc",
     "g_sn varchar(32), t_jhrq varchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
     "t_yxq varchar(16), t_sl numeric(28,8), t_dj numeric(28,8), ck_sn varchar(8)",
     {}, nullptr, "g_sn, ck_sn, t_ph"},
    {"jxc_goodslist",
     "gl_flag varchar(8), gl_djh varchar(16), gl_kdrq varchar(32), g_sn varchar(32), g_name nvarchar(128), "
     "g_jm varchar(32), dw_name nvarchar(64), gl_dj numeric(28,8), gl_cbj numeric(28,8), gl_zcb numeric(28,8), "
     "gl_sl numeric(28,8), gl_dzl numeric(28,8), gl_zje numeric(28,8), gl_je numeric(28,8), gl_tax numeric(28,8), "
     "gl_taxdj numeric(28,8), gl_taxje numeric(28,8), gl_lsj numeric(28,8), gl_lr numeric(28,8), "
     "gl_qxsl numeric(28,8), gl_checker nvarchar(32), gl_chkrq varchar(16), gl_sqsl numeric(28,8), "
     "gl_sqje numeric(28,8), gl_pjjj numeric(28,8), gl_kc numeric(28,8), gl_kczje numeric(28,8), "
     "gl_note nvarchar(200), gl_bz nvarchar(64), u_name nvarchar(32), a_name nvarchar(32), ck_sn varchar(8), "
     "ck_name nvarchar(64), ghs_sn varchar(8), ghs_name nvarchar(128), gg_name nvarchar(64), "
     "color_name nvarchar(64), gl_sysl numeric(28,8), id2 int, gl_djh2 nvarchar(16), gl_fdmc varchar(64), "
     "gl_dqkc numeric(28,8), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16)",
     {}, nullptr, "g_sn, ck_sn, gl_kdrq, id; gl_djh; u_name, gl_kdrq; ghs_sn, gl_flag, gl_kdrq"},
    {"jxc_kcjs",
     "js_rq varchar(16), js_sl numeric(28,8), js_zje numeric(28,8), js_xssl numeric(28,8), js_xsje numeric(28,8), "
     "js_cgsl numeric(28,8), js_cgje numeric(28,8), js_xslr numeric(28,8), js_xscb numeric(28,8), ck_sn varchar(8)",
     {}, nullptr, "js_rq, ck_sn"},
    {"jxc_kcdbd",
     "gl_djh varchar(16), ck_out varchar(8), ck_in varchar(8), db_dbrq varchar(32), db_status int, "
     "db_checker nvarchar(32), db_chkrq varchar(16), u_sn varchar(8), db_note nvarchar(200), a_name nvarchar(32)",
     {}, nullptr, "gl_djh"},
    {"jxc_dbsp",
     "gl_djh varchar(16), g_sn varchar(32), db_sl numeric(28,8), db_dj numeric(28,8), db_sj numeric(28,8), "
     "db_zje numeric(28,8), db_zsl numeric(28,8), g_tmbz nvarchar(32), dw_name nvarchar(64), g_sptm varchar(64), "
     "a_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), t_mjph varchar(64), t_yxq varchar(16)",
     {}, nullptr, "gl_djh, a_name"},
    {"jxc_kcpd",
     "gl_djh varchar(16), pd_sl numeric(28,8), kc_sl numeric(28,8), pd_rq varchar(32), pd_note nvarchar(200), "
     "pd_status int, pd_checker nvarchar(32), pd_chkrq varchar(16), ck_sn varchar(8), u_sn varchar(8), "
     "a_name nvarchar(32)",
     {}, nullptr, "gl_djh"},
    {"jxc_kcpdsp",
     "gl_djh varchar(16), g_sn varchar(32), pd_sl numeric(28,8), pd_dj numeric(28,8), pd_zje numeric(28,8), "
     "id2 int, kc_sl numeric(28,8), kc_zsl numeric(28,8), a_name nvarchar(32), t_ph varchar(64), "
     "t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16)",
     {}, nullptr, "gl_djh, a_name"},
    {"jxc_bsd",
     "gl_djh varchar(16), ck_sn varchar(8), bs_bsrq varchar(32), bs_status int, bs_checker nvarchar(32), "
     "bs_chkrq varchar(16), u_sn varchar(8), bs_note nvarchar(200), a_name nvarchar(32)",
     {}, nullptr, "gl_djh"},
    {"jxc_bssp",
     "gl_djh varchar(16), g_sn varchar(32), bs_sl numeric(28,8), bs_dj numeric(28,8), bs_zje numeric(28,8), "
     "bs_note nvarchar(200), a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
     "t_yxq varchar(16)",
     {}, nullptr, "gl_djh, a_name"},
    {"jxc_byd",
     "gl_djh varchar(16), ck_sn varchar(8), by_byrq varchar(32), by_status int, by_checker nvarchar(32), "
     "by_chkrq varchar(16), u_sn varchar(8), by_note nvarchar(200), a_name nvarchar(32)",
     {}, nullptr, "gl_djh"},
    {"jxc_bysp",
     "gl_djh varchar(16), g_sn varchar(32), by_sl numeric(28,8), by_dj numeric(28,8), by_zje numeric(28,8), "
     "by_note nvarchar(200), a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
     "t_yxq varchar(16)",
     {}, nullptr, "gl_djh, a_name"},
    {"jxc_cfd",
     "gl_djh varchar(16), ck_sn varchar(8), cf_cfrq varchar(32), g_sn varchar(32), cf_cbj numeric(28,8), "
     "cf_sl numeric(28,8), cf_status int, cf_checker nvarchar(32), cf_chkrq varchar(16), u_sn varchar(8), "
     "a_name nvarchar(32), cf_note nvarchar(200), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
     "t_yxq varchar(16)",
     {}, nullptr, "gl_djh"},
    {"jxc_cfsp",
     "gl_djh varchar(16), g_sn varchar(32), cf_dj numeric(28,8), cf_sl numeric(28,8), cf_zje numeric(28,8), "
     "ck_sn varchar(8), a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
     "t_yxq varchar(16)",
     {}, nullptr, "gl_djh, a_name"},
    {"jxc_kbd",
     "gl_djh varchar(16), ck_sn varchar(8), kb_kbrq varchar(32), g_sn varchar(32), kb_cbj numeric(28,8), "
     "kb_sl numeric(28,8), kb_status int, kb_checker nvarchar(32), kb_chkrq varchar(16), u_sn varchar(8), "
     "a_name nvarchar(32), kb_note nvarchar(200), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
     "t_yxq varchar(16)",
     {}, nullptr, "gl_djh"},
    {"jxc_kbsp",
     "gl_djh varchar(16), g_sn varchar(32), kb_dj numeric(28,8), kb_sl numeric(28,8), kb_zje numeric(28,8), "
     "ck_sn varchar(8), a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
     "t_yxq varchar(16)",
     {}, nullptr, "gl_djh, a_name"},
    // The split and bundle preview belongs to the operator who builds it.
    {"jxc_cfsptmp",
     "g_sn varchar(32), g_name nvarchar(128), tmp_cksl numeric(28,8), tmp_ckje numeric(28,8), "
     "tmp_rksl numeric(28,8), tmp_rkje numeric(28,8), tmp_currkc numeric(28,8), tmp_kc numeric(28,8), "
     "a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16)",
     {}, nullptr, "a_name"},
    // Kept for older files; nothing reads these two.
    {"jxc_kcpdtemp",
     "gl_djh varchar(16), pd_sl numeric(28,8), sp_sl numeric(28,8), ck_name varchar(32), pd_rq varchar(32), "
     "pd_status bit, a_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_yxq varchar(16)"},
    {"jxc_ckjth",
     "g_sn varchar(32), jt_sl numeric(28,8), ghs_name nvarchar(128), jt_flag varchar(1), jt_rq varchar(32)"},
};

}  // namespace

// The caller gets a view of the array and owns nothing: the entries live as long as the program,
// so the span may be kept, but it cannot be used to change them. Entries come in array order, from
// jxc_kcsp to jxc_ckjth. The last two stop after their column list, so their remaining members
// keep the defaults and no index is named for them. The ledger index also names id, which its
// column list does not spell out.
std::span<const TableDef> stockTables()
{
    // The span takes its length from the array type, so a new entry is included here without a
    // count to maintain. The column lists are adjacent literals that the compiler joins with
    // nothing between them; each piece but the last therefore has to end in a comma and a blank.
    // Without them "g_sn varchar(32)" and "ck_sn varchar(8)" would run together into one broken
    // column definition.
    return kTables;
}

// Each line ties a name to a position, and nothing checks that the two belong together: Kcsp is
// entry 0, jxc_kcsp, and Ckjth is entry 18, jxc_ckjth. An entry inserted in the middle moves all
// later ones, so with a new one at position 5 Dbsp would silently describe that table instead of
// jxc_dbsp. Append new tables at the end, where the next free position is 19, or renumber every
// line after the change. Removing an entry needs the same care, since the last line would then
// point past the end of the array.
CORVANE_DEFINE_TABLE(Kcsp, kTables[0])
CORVANE_DEFINE_TABLE(Tkc, kTables[1])
CORVANE_DEFINE_TABLE(Goodslist, kTables[2])
CORVANE_DEFINE_TABLE(Kcjs, kTables[3])
CORVANE_DEFINE_TABLE(Kcdbd, kTables[4])
CORVANE_DEFINE_TABLE(Dbsp, kTables[5])
CORVANE_DEFINE_TABLE(Kcpd, kTables[6])
CORVANE_DEFINE_TABLE(Kcpdsp, kTables[7])
CORVANE_DEFINE_TABLE(Bsd, kTables[8])
CORVANE_DEFINE_TABLE(Bssp, kTables[9])
CORVANE_DEFINE_TABLE(Byd, kTables[10])
CORVANE_DEFINE_TABLE(Bysp, kTables[11])
CORVANE_DEFINE_TABLE(Cfd, kTables[12])
CORVANE_DEFINE_TABLE(Cfsp, kTables[13])
CORVANE_DEFINE_TABLE(Kbd, kTables[14])
CORVANE_DEFINE_TABLE(Kbsp, kTables[15])
CORVANE_DEFINE_TABLE(Cfsptmp, kTables[16])
CORVANE_DEFINE_TABLE(Kcpdtemp, kTables[17])
CORVANE_DEFINE_TABLE(Ckjth, kTables[18])

}  // namespace db::schema
