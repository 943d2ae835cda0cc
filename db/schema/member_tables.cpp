/*
 * Describes the tables for members, points, gifts, messages and mobile payments as constant data:
 * column text, starting rows and indexes, with no logic of its own. memberTables() hands out the
 * whole array, while the CORVANE_DEFINE_TABLE lines at the end bind one name to each entry by its
 * position. The starting rows depend on one another through codes held as text: the walk-in card
 * names class '100001' and discount rule '100001', which are seeded here too. No foreign key is
 * declared, so those codes must be kept in step by hand.
 */
#include "db/schema/member_tables.h"

namespace db::schema {

namespace {

// Each row pairs a column list with a value list, matched by position: in the second row hl_zk
// gets 1, hl_jfxx 1, hl_jfsx 999999 and hl_pfsp 0. Code '100001' must stay, because the walk-in
// card below stores it in hl_sn; with another code here that card would point at a class that does
// not exist.
const SeedRow kHyflRows[] = {
    {"hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp", "'100001','普通会员',1,0,0,0"},
    {"hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp", "'100002','初级会员',1,1,999999,0"},
};

// The walk-in customer without a card: every sale without a member card is booked to it.
const SeedRow kHyxxRows[] = {
    {"hy_sn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,hy_qx,hy_cs,hy_syje,hy_xjsyje,hy_glnl,hy_cg,"
     "hy_jrrq,hy_zjf",
     "'100001','0000','无卡客户','100001','100001',0,0,0,0,0,0,0,0,0,0,0,'2010-01-01',0"},
};

// The walk-in card refers to this rule through hh_sn '100001'. The note spells out a formula, the
// actual sum being the deposit paid times 1, so 100 paid counts as 100. It is plain text beside
// the number 1 in hh_yh1: changing one does not change the other, so edit both together.
const SeedRow kHyyhRows[] = {
    {"hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3,hh_zlname,hh_note", "'100001','不优惠',0,1,0,0,'存款优惠','实际款=所付存款*1'"},
};

// Points at sales, but with no amount per point no sale earns any until the rules are set.
const SeedRow kJfszRows[] = {
    {"jf_jfgz,jf_mfje,jf_djjf,jf_jsrjf,jf_jsrjl,jf_dbjf,jf_dbrq1,jf_dbrq2,jf_srjflx,jf_srjfbs,jf_srjfts,jf_yelj,"
     "jf_hysk,jf_qchy,jf_xgxf,jf_ick,jf_icktype,jf_hyr,jf_hyr1,jf_hyr2,jf_hyrmy1,jf_hyrmy2,jf_hyrzk",
     "1,0,0,0,0,0,'','',0,0,0,0,0,0,0,0,0,0,'','','','',0"},
};

// An entry holds the table name, its columns, its starting rows, a seeding function and its
// indexes. Later parts may be left out, but a table with indexes and no function needs nullptr to
// hold the place. In the index text a semicolon separates indexes and a comma separates the
// columns of one: "hy_sn, xf_rq; gl_djh" makes two, the first serving a search by member or by
// member and date, but not by date alone. Dates are text, so they sort correctly only when written
// like '2010-01-01', year first and zero-padded.
const TableDef kTables[] = {
    {"jxc_hyfl",
     "hl_sn varchar(8), hl_name nvarchar(32), hl_zk numeric(28,8), hl_jfxx numeric(28,8), hl_jfsx numeric(28,8), "
     "hl_pfsp bit",
     kHyflRows, nullptr, "hl_sn"},
    // The card password is kept only as a salted one-way digest, hence the width of hy_mm. The
    // till finds a card by its number, either phone, short code or name, each through its index.
    {"jxc_hyxx",
     "hy_sn varchar(8), hy_fsn varchar(8), hy_bh varchar(32), hy_name nvarchar(32), hy_jm varchar(32), "
     "hy_status bit, hl_sn varchar(8), hh_sn varchar(8), hy_mm varchar(128), hy_jf numeric(28,8), "
     "hy_zjf numeric(28,8), hy_zhje numeric(28,8), hy_ye numeric(28,8), hy_zje numeric(28,8), "
     "hy_jrrq varchar(16), hy_dqrq varchar(16), hy_sj bit, hy_qx bit, hy_cs int, hy_syje numeric(28,8), "
     "hy_xjsyje numeric(28,8), hy_note nvarchar(200), hy_fd varchar(32), hy_fdzt varchar(32), "
     "hy_hyidkh varchar(32), hy_glnl int, hy_sex nvarchar(2), hy_sr varchar(16), hy_tele varchar(32), "
     "hy_mobile varchar(16), hy_email varchar(64), hy_zjlx nvarchar(64), hy_zjhm nvarchar(64), "
     "hy_dwzy nvarchar(64), hy_address nvarchar(64), hy_qtxx nvarchar(64), hy_cg bit, hy_chk bit",
     kHyxxRows, nullptr, "hy_sn; hy_bh; hy_mobile; hy_tele; hy_jm; hy_name"},
    {"jxc_hyyh",
     "hh_sn varchar(8), hh_name nvarchar(32), hh_zl int, hh_yh1 numeric(28,8), hh_yh2 numeric(28,8), "
     "hh_yh3 numeric(28,8), hh_zlname nvarchar(32), hh_note nvarchar(200)",
     kHyyhRows, nullptr, "hh_sn"},
    {"jxc_hyczzs",
     "hs_sn varchar(8), hs_zsfs int, hs_txt nvarchar(32), hs_myje numeric(28,8), hs_czje numeric(28,8), "
     "hs_zsje numeric(28,8), hs_note nvarchar(200)"},
    {"jxc_hyxf",
     "gl_djh varchar(16), hy_sn varchar(8), xf_rq varchar(32), xf_je numeric(28,8), xf_yhje numeric(28,8), "
     "xf_xj numeric(28,8), xf_czk numeric(28,8), xf_xyk numeric(28,8), xf_djq numeric(28,8), "
     "xf_wxje numeric(28,8), xf_zfbje numeric(28,8), xf_zlje numeric(28,8), xf_note nvarchar(200), "
     "xf_zt varchar(32), xf_fdzt varchar(32), xf_fd varchar(32), xf_zsrq varchar(16), hs_zsfs int, "
     "hs_myje numeric(28,8), hs_zsje numeric(28,8), xf_id varchar(32), a_name nvarchar(32)",
     {}, nullptr, "hy_sn, xf_rq; gl_djh"},
    {"jxc_jfsz",
     "jf_jfgz int, jf_mfje numeric(28,8), jf_djjf bit, jf_jsrjf int, jf_jsrjl int, jf_dbjf int, "
     "jf_dbrq1 varchar(32), jf_dbrq2 varchar(32), jf_srjflx int, jf_srjfbs int, jf_srjfts int, jf_yelj bit, "
     "jf_hysk bit, jf_qchy bit, jf_xgxf bit, jf_hyr int, jf_hyr1 varchar(32), jf_hyr2 varchar(32), "
     "jf_hyrmy1 varchar(2), jf_hyrmy2 varchar(2), jf_hyrzk numeric(28,8), jf_ick bit, jf_icktype int",
     kJfszRows},
    {"jxc_dhd",
     "gl_djh varchar(16), hy_sn varchar(8), dh_dhrq varchar(32), dh_sl numeric(28,8), dh_jf numeric(28,8), "
     "dh_note nvarchar(200), a_name nvarchar(32), ck_sn varchar(8)",
     {}, nullptr, "gl_djh; hy_sn"},
    {"jxc_dhzp",
     "gl_djh varchar(16), g_sn varchar(32), dh_zpjf numeric(28,8), dh_sl numeric(28,8), dh_jf numeric(28,8), "
     "a_name nvarchar(32)",
     {}, nullptr, "gl_djh"},
    {"jxc_zpxx",
     "zp_sn varchar(8), zp_name nvarchar(32), zp_jm varchar(32), zp_sl numeric(28,8), zp_jf numeric(28,8)",
     {}, nullptr, "zp_sn"},
    {"jxc_zpjh",
     "zp_sn varchar(8), zp_jhrq varchar(32), zp_sl numeric(28,8), zp_note nvarchar(200), a_name nvarchar(32)",
     {}, nullptr, "zp_sn"},
    {"jxc_smshy",
     "gl_djh varchar(16), hy_sn varchar(8), hy_mobile varchar(16), sms_rq varchar(32), sms_note nvarchar(250), "
     "a_name nvarchar(32)",
     {}, nullptr, "gl_djh"},
    {"jxc_sms", "gl_djh varchar(16), sms_rq varchar(16), sms_note nvarchar(250), a_name nvarchar(32)",
     {}, nullptr, "gl_djh"},
    // Empty until the message settings are saved.
    {"jxc_smscs",
     "sms_sign varchar(32), sms_user varchar(32), sms_pwd varchar(32), sms_cznote nvarchar(250), "
     "sms_xfnote nvarchar(250)"},
    // The columns bear the payment gateway's own field names.
    {"jxc_wxfk",
     "gl_djh varchar(16), auth_code varchar(32), out_trade_no varchar(32), total_fee numeric(28,8), "
     "refund_fee numeric(28,8), mch_create_ip varchar(16), service varchar(64), out_refund_no varchar(32), "
     "err_code varchar(32), err_msg nvarchar(32), refund_id varchar(64), trade_type varchar(32), "
     "transaction_id varchar(64), out_transaction_id varchar(64), mch_id varchar(32), time_end varchar(32), "
     "wx_flag varchar(4), wx_time varchar(32), a_name nvarchar(32)",
     {}, nullptr, "gl_djh; out_trade_no"},
    // Kept for older files: nothing reads or writes these five.
    {"jxc_hyjbxx",
     "hj_sn varchar(8), hj_jbid varchar(16), hj_jbmc nvarchar(32), hj_zkl numeric(28,8), hj_jfxx numeric(28,8), "
     "hj_jfsx numeric(28,8)"},
    {"jxc_hyxsd",
     "gl_djh varchar(16), hy_sn varchar(8), hy_xsrq varchar(32), hy_je numeric(28,8), a_name nvarchar(32), "
     "u_sn varchar(8), hy_note nvarchar(200), hy_zffs int, hy_xj numeric(28,8), hy_czk numeric(28,8), "
     "hy_yhk numeric(28,8), hy_djq numeric(28,8), hy_zfje numeric(28,8), hy_bcjf numeric(28,8), "
     "hy_jfye numeric(28,8), hy_zhje numeric(28,8), hy_zjf numeric(28,8)"},
    {"jxc_hyxssp",
     "gl_djh varchar(16), g_sn varchar(32), hy_dj numeric(28,8), hy_sl numeric(28,8), hy_zje numeric(28,8), "
     "a_name nvarchar(32), hy_dzl numeric(28,8), hy_zhje numeric(28,8), t_ph varchar(64), t_mjph varchar(64), "
     "t_yxq varchar(16)"},
    {"jxc_jfdh",
     "hy_sn varchar(8), jf_xfjf numeric(28,8), jf_rq varchar(32), a_name nvarchar(32), jf_note nvarchar(200)"},
    {"jxc_czxf",
     "hy_sn varchar(8), xf_je numeric(28,8), hy_rq varchar(32), a_admin nvarchar(32), hy_bz nvarchar(64)"},
};

}  // namespace

// The caller gets a view of the array and no copy. The array has static storage, so the span stays
// valid until the program ends and nobody has to free it.
std::span<const TableDef> memberTables()
{
    // The span takes its length, now 19, from the array type, so an entry added above is included
    // without a count to update.
    return kTables;
}

// The numbers are positions in kTables, counted from 0. Entries all have the same type, so a wrong
// number still compiles and silently ties a name to another table. Inserting an entry before
// jxc_hyyh, for example, would leave Hyyh, still at 2, naming the new table and would shift the
// names after it as well. Either append new tables at the end or renumber every line from the
// insertion point on.
CORVANE_DEFINE_TABLE(Hyfl, kTables[0])
CORVANE_DEFINE_TABLE(Hyxx, kTables[1])
CORVANE_DEFINE_TABLE(Hyyh, kTables[2])
CORVANE_DEFINE_TABLE(Hyczzs, kTables[3])
CORVANE_DEFINE_TABLE(Hyxf, kTables[4])
CORVANE_DEFINE_TABLE(Jfsz, kTables[5])
CORVANE_DEFINE_TABLE(Dhd, kTables[6])
CORVANE_DEFINE_TABLE(Dhzp, kTables[7])
CORVANE_DEFINE_TABLE(Zpxx, kTables[8])
CORVANE_DEFINE_TABLE(Zpjh, kTables[9])
CORVANE_DEFINE_TABLE(Smshy, kTables[10])
CORVANE_DEFINE_TABLE(Sms, kTables[11])
CORVANE_DEFINE_TABLE(Smscs, kTables[12])
CORVANE_DEFINE_TABLE(Wxfk, kTables[13])
CORVANE_DEFINE_TABLE(Hyjbxx, kTables[14])
CORVANE_DEFINE_TABLE(Hyxsd, kTables[15])
CORVANE_DEFINE_TABLE(Hyxssp, kTables[16])
CORVANE_DEFINE_TABLE(Jfdh, kTables[17])
CORVANE_DEFINE_TABLE(Czxf, kTables[18])

}  // namespace db::schema
