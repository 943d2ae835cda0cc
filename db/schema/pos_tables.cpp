/*
 * Defines the till's tables: sales and returns with their lines, cash movements, shift totals,
 * gifts and the settings of the sales screen, drawer and receipt. Sale and return headers are
 * built from one shared column text, while their line tables are written out separately. Settings
 * start from fixed rows, except for the receipt texts, which a function composes because they
 * contain the brand from db/installation.h. posTables() exposes the array as a whole, and the
 * lines at the end bind a name to each entry by position.
 */
#include "db/schema/pos_tables.h"

#include "db/installation.h"

namespace db::schema {

namespace {

// A till sale header; the return header has the same columns.
constexpr char kPosHeaderColumns[] =
    "gl_djh varchar(16), hy_sn varchar(8), pos_xsrq varchar(32), kh_sn varchar(8), ck_sn varchar(8), "
    "pos_yfje numeric(28,8), pos_sfje numeric(28,8), pos_mlje numeric(28,8), a_name nvarchar(32), "
    "u_sn varchar(8), pos_note nvarchar(200), pos_zffs int, pos_xj numeric(28,8), pos_czk numeric(28,8), "
    "pos_yhk numeric(28,8), pos_djq numeric(28,8), pos_yhje numeric(28,8), pos_yhzkje numeric(28,8), "
    "pos_wxje numeric(28,8), pos_zfbje numeric(28,8), pos_zftype varchar(32), pos_transactionid varchar(64), "
    "pos_rjid varchar(50), pos_bcjf numeric(28,8), pos_jfye numeric(28,8), pos_zlje numeric(28,8), "
    "pos_zjf numeric(28,8)";

// The Windows virtual-key code that calls each function of the sales screen.
const SeedRow kGnbRows[] = {
    {"gn_name,gn_jz", "'付款结账',187"},   // the plus-and-equals key
    {"gn_name,gn_jz", "'修改折扣',118"},   // F7
    {"gn_name,gn_jz", "'修改数量',115"},   // F4
    {"gn_name,gn_jz", "'删除当前',46"},    // Delete
    {"gn_name,gn_jz", "'删除全部',34"},    // Page Down
    {"gn_name,gn_jz", "'选择会员',113"},   // F2
    {"gn_name,gn_jz", "'打开钱箱',117"},   // F6
    {"gn_name,gn_jz", "'挂单',119"},       // F8
    {"gn_name,gn_jz", "'解挂',120"},       // F9
    {"gn_name,gn_jz", "'锁定屏幕',121"},   // F10
    {"gn_name,gn_jz", "'浏览图片',122"},   // F11
    {"gn_name,gn_jz", "'设为赠品',123"},   // F12
};

// The size is stored as text, as the column is varchar, so it has to be converted before any
// arithmetic or comparison: as text, '9' sorts after '14'. The table has no key column, so nothing
// would tell a second row from this one.
const SeedRow kPosfontRows[] = {
    {"font_size", "'14'"},
};

// No drawer connection and no command, yet the drawer opens at checkout once one is chosen;
// scale barcodes off, with the usual prefixes for weighed and counted goods.
const SeedRow kPoscsRows[] = {
    {"pos_qxjk,pos_jkzl,pos_dkqx,pos_tmlx,pos_jzqz,pos_jsqz,pos_jews,pos_djws,pos_zlws,pos_kxjk",
     "0,0,1,0,'24','25',2,2,2,0"},
};

// The receipt texts carry the brand, joined in when the table is made; the paper width is
// left unset.
void seedPosprint(SeedWriter& w)
{
    // Without a length argument, fromUtf16 reads up to the terminating zero, so the brand constant
    // must end with one. The result is an independent QString that can be joined to the texts
    // below.
    const QString brand = QString::fromUtf16(vendorShortBrand);
    // The brand has to leave room for the words around it, since these columns are nvarchar(64).
    // pp_bt1 adds 3 characters and would allow a brand of 61, but pp_jz1 adds 4 before it and 3
    // after, so 57 is the real limit. pp_khs and pp_fs are passed as strings because their columns
    // are varchar, although they hold digits. pp_kd is not named here and has no default, so it
    // starts as NULL and a reader must be ready for that.
    w.insert({{"pp_zjdy", 0},
              {"pp_dkqx", 0},
              {"pp_zdqz", 0},
              {"pp_dyfs", 0},
              {"pp_dyj", 0},
              {"pp_bt1", brand + QStringLiteral("旗舰店")},
              {"pp_bt2", QStringLiteral("欢迎惠顾")},
              {"pp_jz1", QStringLiteral("欢迎使用") + brand + QStringLiteral("进销存")},
              {"pp_jz2", QStringLiteral("品质保证，服务至上")},
              {"pp_khs", "2"},
              {"pp_fs", "1"},
              {"pp_xfjf", 0},
              {"pp_fkfs", 0},
              {"pp_jedx", 0},
              {"pp_bzxx", 1}});
}

// A column added to kPosHeaderColumns reaches both jxc_posxsd and jxc_posthd, but the line tables
// must be edited one by one; they already differ, with t_zp only in sales and pos_xssl only in
// returns. Headers and lines meet through gl_djh, which is why each of the four is indexed by it.
// Sales have two indexes with the date: the one starting with a_name suits one user's period, and
// the one on pos_xsrq alone serves a period across users. Seed rows name their own columns, so
// jxc_poscs may list pos_kxjk third while its seed gives it last.
const TableDef kTables[] = {
    {"jxc_posxsd", kPosHeaderColumns, {}, nullptr, "gl_djh; pos_xsrq; a_name, pos_xsrq"},
    {"jxc_posxssp",
     "gl_djh varchar(16), g_sn varchar(32), pos_dj numeric(28,8), pos_sl numeric(28,8), pos_zje numeric(28,8), "
     "t_zp nvarchar(16), a_name nvarchar(32), pos_dzl numeric(28,8), pos_cbj numeric(28,8), pos_zcb numeric(28,8), "
     "pos_lsj numeric(28,8), pos_zsl numeric(28,8), g_tmbz nvarchar(32), dw_name nvarchar(64), g_sptm varchar(64), "
     "g_zhxs numeric(28,8), pos_zhje numeric(28,8), t_scrq varchar(16), t_ph varchar(64), t_mjph varchar(64), "
     "t_yxq varchar(16)",
     {}, nullptr, "gl_djh; g_sn"},
    {"jxc_posthd", kPosHeaderColumns, {}, nullptr, "gl_djh"},
    {"jxc_posthsp",
     "gl_djh varchar(16), g_sn varchar(32), pos_dj numeric(28,8), pos_xssl numeric(28,8), pos_sl numeric(28,8), "
     "pos_zje numeric(28,8), a_name nvarchar(32), pos_dzl numeric(28,8), pos_cbj numeric(28,8), "
     "pos_zcb numeric(28,8), pos_lsj numeric(28,8), pos_zsl numeric(28,8), g_tmbz nvarchar(32), "
     "dw_name nvarchar(64), g_sptm varchar(64), g_zhxs numeric(28,8), pos_zhje numeric(28,8), "
     "t_scrq varchar(16), t_ph varchar(64), t_mjph varchar(64), t_yxq varchar(16)",
     {}, nullptr, "gl_djh"},
    {"jxc_crk",
     "gl_djh varchar(16), crk_rq varchar(32), crk_flag varchar(1), crk_je numeric(28,8), crk_note nvarchar(200), "
     "a_name nvarchar(32), a_name2 nvarchar(32)",
     {}, nullptr, "a_name, crk_rq; gl_djh"},
    {"jxc_poshb",
     "jb_begintime varchar(32), jb_endtime varchar(32), a_name nvarchar(32), jb_xjje numeric(28,8), "
     "jb_czkje numeric(28,8), jb_yhkje numeric(28,8), jb_djqje numeric(28,8), jb_wxje numeric(28,8), "
     "jb_zfbje numeric(28,8), jb_zlje numeric(28,8), jb_mlje numeric(28,8), jb_thje numeric(28,8), "
     "jb_rkje numeric(28,8), jb_ckje numeric(28,8), jb_xsje numeric(28,8), jb_xjje2 numeric(28,8), "
     "jb_yhkje2 numeric(28,8), jb_wxje2 numeric(28,8), jb_zfbje2 numeric(28,8), jb_zlje2 numeric(28,8), "
     "jb_xfje numeric(28,8), jb_yjje numeric(28,8), jb_sjje numeric(28,8), jb_note nvarchar(64)",
     {}, nullptr, "a_name, jb_endtime"},
    {"jxc_zsd",
     "gl_djh varchar(16), gl_xsdjh varchar(16), zp_zsrq varchar(32), zp_sl numeric(28,8), zp_zl numeric(28,8), "
     "zp_note nvarchar(200), a_name nvarchar(32)",
     {}, nullptr, "gl_djh"},
    {"jxc_zszp", "gl_djh varchar(16), zp_sn varchar(8), zp_sl numeric(28,8), a_name nvarchar(32)",
     {}, nullptr, "gl_djh"},
    {"jxc_gnb", "gn_name nvarchar(32), gn_jz int", kGnbRows},
    {"jxc_posfont", "font_size varchar(32)", kPosfontRows},
    // Starts empty: no display port chosen yet.
    {"jxc_poskx", "pos_com varchar(8)"},
    {"jxc_poscs",
     "pos_qxjk int, pos_jkzl int, pos_kxjk int, pos_dkqx bit, pos_tmlx int, pos_jzqz varchar(4), "
     "pos_jsqz varchar(4), pos_jews int, pos_djws int, pos_zlws int",
     kPoscsRows},
    {"jxc_posprint",
     "pp_zjdy bit, pp_dkqx bit, pp_zdqz bit, pp_dyfs int, pp_dyj int, pp_kd int, pp_bt1 nvarchar(64), "
     "pp_bt2 nvarchar(64), pp_jz1 nvarchar(64), pp_jz2 nvarchar(64), pp_khs varchar(2), pp_fs varchar(4), "
     "pp_xfjf bit, pp_fkfs bit, pp_jedx bit, pp_bzxx bit",
     {}, seedPosprint},
    // Kept for older files: nothing reads or writes these four.
    {"jxc_postable", "posnumber varchar(16), posname nvarchar(32), posunique varchar(32)"},
    {"jxc_jbgl",
     "jb_time varchar(32), jb_curruser nvarchar(32), jb_nextuser nvarchar(32), jb_jjzje numeric(28,8), "
     "jb_bbskzje numeric(28,8), jb_sjyyk numeric(28,8), jb_xfyyk numeric(28,8), jb_note nvarchar(200)"},
    {"jxc_rjd", "gl_djh varchar(16), rj_rq varchar(32), rj_sl numeric(28,8), rj_je numeric(28,8), a_name nvarchar(32)"},
    {"jxc_rjsp",
     "gl_djh varchar(16), rj_xsrq varchar(32), g_sn varchar(32), rj_sl numeric(28,8), rj_je numeric(28,8), "
     "a_name nvarchar(32)"},
};

}  // namespace

// Gives callers read-only access to the definitions; the array is constant and lives as long as
// the program, so the returned span needs no owner.
std::span<const TableDef> posTables()
{
    // An entry added to the array is covered at once, as the span's length, now 17, is deduced
    // from it.
    return kTables;
}

// Positions run from 0 to 16 in the order of kTables. The settings tables sit in the middle, from
// Gnb at 8 to Posprint at 12, so a new one placed beside them moves Postable, Jbgl, Rjd and Rjsp
// up by one. Their numbers must then be raised too, or Postable would name the newcomer or a
// neighbour without any compile error.
CORVANE_DEFINE_TABLE(Posxsd, kTables[0])
CORVANE_DEFINE_TABLE(Posxssp, kTables[1])
CORVANE_DEFINE_TABLE(Posthd, kTables[2])
CORVANE_DEFINE_TABLE(Posthsp, kTables[3])
CORVANE_DEFINE_TABLE(Crk, kTables[4])
CORVANE_DEFINE_TABLE(Poshb, kTables[5])
CORVANE_DEFINE_TABLE(Zsd, kTables[6])
CORVANE_DEFINE_TABLE(Zszp, kTables[7])
CORVANE_DEFINE_TABLE(Gnb, kTables[8])
CORVANE_DEFINE_TABLE(Posfont, kTables[9])
CORVANE_DEFINE_TABLE(Poskx, kTables[10])
CORVANE_DEFINE_TABLE(Poscs, kTables[11])
CORVANE_DEFINE_TABLE(Posprint, kTables[12])
CORVANE_DEFINE_TABLE(Postable, kTables[13])
CORVANE_DEFINE_TABLE(Jbgl, kTables[14])
CORVANE_DEFINE_TABLE(Rjd, kTables[15])
CORVANE_DEFINE_TABLE(Rjsp, kTables[16])

}  // namespace db::schema
