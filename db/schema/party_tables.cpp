/*
 * Defines the tables for warehouses, suppliers, customers, staff and the prices quoted per party,
 * together with the rows a new database starts with. Most starting rows are fixed text, but the
 * default supplier is written by a function, since its dates depend on the day it runs.
 * partyTables() returns the whole array, and the lines at the end bind names to its entries by
 * position. The rows refer to each other by code or by copied name without a foreign key, so
 * changing one means looking for its copies. In the supplier, customer and staff rows, warehouse
 * code '-1' with the name '所有仓库' stands for all warehouses and matches no row of jxc_ckxx.
 */
#include "db/schema/party_tables.h"

#include "db/clock.h"

namespace db::schema {

namespace {

// The default warehouse, also the till's store, open to the administrator (login name and
// code, each followed by a comma, as the warehouse bindings are tested with like).
const SeedRow kCkxxRows[] = {
    {"ck_sn,ck_name,ck_jm,ck_fzr,ck_aname,ck_asn,ck_default,ck_pos,ck_note",
     "'100001','主仓库','ZCK','小安','admin,','100001,',1,1,'各种商品'"},
};

// The default supplier. Its papers must not look expired on the day the database is made,
// so their dates are counted from that day.
void seedGhsxx(SeedWriter& w)
{
    // Read once and reused, so that the dates below count from the same day.
    const QDate today = w.today();
    // 120 months are ten years. QDate keeps the day of the month where it exists and otherwise
    // takes the last day of that month: 29 February 2024 gives 28 February 2034.
    const QString in10Years = dateText(today.addMonths(120));
    // Values are paired with column names, so their order need not follow the column list of
    // jxc_ghsxx. Two dates differ from the ten-year rule: ghs_yyrq lies 240 months, or twenty
    // years, ahead, and ghs_wtrrq1 is the day itself, which puts it before ghs_wtrrq2. Names and
    // codes are passed as strings, flags and amounts as numbers, to suit the column types.
    w.insert({
        {"ghs_sn", "100001"},
        {"ghs_jm", "PTGHS"},
        {"ghs_name", "普通供货商"},
        {"ghs_note", "普通供货商为一些零碎的，不固定的商品供货商"},
        {"ghs_lwje", 0},
        {"ghs_default", 1},
        {"ghs_forbid", 0},
        {"ghs_pl", 0},
        {"ck_sn", "-1"},
        {"ck_name", "所有仓库"},
        {"gt_name", "经营企业"},
        {"ghs_jy", 0},
        {"ghs_qyxz", "1"},
        {"ghs_xkrq", in10Years},
        {"ghs_gsprq", in10Years},
        {"ghs_gmprq", in10Years},
        {"ghs_wtrq", in10Years},
        {"ghs_zlrq", in10Years},
        {"ghs_zlrzrq", in10Years},
        {"ghs_ypjyxkzrq", in10Years},
        {"ghs_spjyxkzrq", in10Years},
        {"ghs_ylqxxkzrq", in10Years},
        {"ghs_elbapzrq", in10Years},
        {"ghs_wtrrq2", in10Years},
        {"ghs_yyrq", dateText(today.addMonths(240))},
        {"ghs_wtrrq1", dateText(today)},
        // Every other paper field is empty text, except the drug licence number, which stays NULL.
        {"ghs_tele", ""},
        {"ghs_lxr", ""},
        {"ghs_address", ""},
        {"z_name", ""},
        {"ghs_zczh", ""},
        {"ghs_shr", ""},
        {"ghs_jyfw", ""},
        {"ghs_fr", ""},
        {"ghs_frno", ""},
        {"ghs_http", ""},
        {"ghs_khh", ""},
        {"ghs_yhzh", ""},
        {"ghs_yyzzh", ""},
        {"ghs_xkzh", ""},
        {"ghs_gsp", ""},
        {"ghs_gmp", ""},
        {"ghs_wtsh", ""},
        {"ghs_zlbzxy", ""},
        {"ghs_zczj", ""},
        {"ghs_zlrzqk", ""},
        {"ghs_spjyxkz", ""},
        {"ghs_ylqxxkz", ""},
        {"ghs_elbapz", ""},
        {"ghs_wtr", ""},
        {"ghs_wtrno", ""},
    });
}

// A supplier row stores the type by name in gt_name and has no column for gt_sn. Renaming a type
// here or later therefore leaves suppliers with the old text until they are updated too.
const SeedRow kGhstypeRows[] = {
    {"gt_sn,gt_name,gt_default", "'100001','A级供货商',0"},
    {"gt_sn,gt_name,gt_default", "'100002','B级供货商',0"},
    {"gt_sn,gt_name,gt_default", "'100003','C级供货商',0"},
};

// Suppliers and customers likewise keep only z_name, not the code. The default supplier and the
// default customer leave it empty, so they belong to none of these three. z_jm holds the pinyin
// initials of the name, typed in by hand: 其他区域 gives QTDQ.
const SeedRow kZoneRows[] = {
    {"z_sn,z_name,z_jm,z_default", "'100001','省会地区','SHDQ',0"},
    {"z_sn,z_name,z_jm,z_default", "'100002','地市区域','DSDQ',0"},
    {"z_sn,z_name,z_jm,z_default", "'100003','其他区域','QTDQ',0"},
};

// The default customer, served by the default staff member, at retail prices.
const SeedRow kKhxxRows[] = {
    {"kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_note,kh_lwje,kh_default,kh_pl,"
     "kh_forbid,kt_name,z_name,kh_uname,kh_usn,kt_sn,kh_zczh,kh_xkzh,ck_sn,ck_name",
     "'100001','普通客户','PTKH','','','','',0,1,0,"
     "0,'零售客户','','默认员工,','100001,','1000','','','-1','所有仓库'"},
};

// The customer types are the price levels: the fourth character of the code picks the
// goods price column, so the six codes are fixed.
const SeedRow kKhtypeRows[] = {
    {"kt_sn,kt_name,kt_default", "'1000','零售客户',0"},
    {"kt_sn,kt_name,kt_default", "'1001','一级',0"},
    {"kt_sn,kt_name,kt_default", "'1002','二级',0"},
    {"kt_sn,kt_name,kt_default", "'1003','三级',0"},
    {"kt_sn,kt_name,kt_default", "'1004','四级',0"},
    {"kt_sn,kt_name,kt_default", "'1005','五级',0"},
};

// The default customer repeats this code and name in kh_usn and kh_uname, each with a comma after
// it, so a change here has to be made there as well. Columns missing from the list, u_note and
// u_fdmc, have no default and start as NULL.
const SeedRow kUserRows[] = {
    {"u_sn,u_name,u_jm,u_duty,u_tele,u_address,u_tc,u_cgpl,u_xspl,u_cg,u_xs,u_kc,ck_sn,ck_name,"
     "u_jy,u_tcfs,u_zdlr,u_tctxt",
     "'100001','默认员工','MRYG','','','',0,0,0,1,1,1,'-1','所有仓库',"
     "0,0,0,'按销售额提成'"},
};

// No other table in this group stores a department code or name, so this row can be changed
// without touching the rest of the seeds here.
const SeedRow kDeptRows[] = {
    {"de_sn,de_name", "'100001','默认部门'"},
};

// Code '100001' is also used by the default warehouse, supplier, customer, staff member and
// department. A code is thus unique within its own table at best and means nothing without knowing
// which table it belongs to.
const SeedRow kAzgRows[] = {
    {"az_sn,az_name,az_jm,az_duty,az_tele,az_address", "'100001','默认维护员','MRYG','','',''"},
};

// Order matters, as the bindings below count positions. jxc_ghsxx is the one entry with a seeding
// function, so its row list is empty. The columns for lists of codes limit how many fit: a
// six-digit code and its comma take 7 characters, so varchar(200) in ck_asn or kh_usn holds 28 of
// them, 196 characters. The two price tables are indexed by product first, which helps a search by
// product, or by product and party, but not by party alone.
const TableDef kTables[] = {
    {"jxc_ckxx",
     "ck_sn varchar(8), ck_name nvarchar(64), ck_jm varchar(32), ck_fzr varchar(32), ck_aname nvarchar(200), "
     "ck_asn varchar(200), ck_tele varchar(32), ck_address nvarchar(64), ck_note nvarchar(200), "
     "ck_default bit, ck_pos bit",
     kCkxxRows},
    {"jxc_ghsxx",
     "ghs_sn varchar(8), ghs_name nvarchar(128), ghs_jm varchar(128), ghs_lxr nvarchar(32), "
     "ghs_tele varchar(64), ghs_address nvarchar(128), ghs_zczh varchar(64), ghs_xkzh varchar(64), "
     "ghs_xkrq varchar(16), ghs_jy bit, ghs_note nvarchar(200), ghs_shr nvarchar(32), "
     "ghs_jyfw nvarchar(200), ghs_lwje numeric(28,8), ghs_default bit, ghs_pl int, ck_sn varchar(8), "
     "ck_name nvarchar(64), ghs_forbid bit, gt_name nvarchar(32), z_name nvarchar(32), ghs_fr nvarchar(32), "
     "ghs_frno varchar(32), ghs_http varchar(64), ghs_khh nvarchar(32), ghs_yhzh varchar(32), "
     "ghs_yyzzh varchar(32), ghs_gsp varchar(32), ghs_gmp varchar(32), ghs_wtsh varchar(32), "
     "ghs_zlbzxy varchar(32), ghs_yyrq varchar(16), ghs_gsprq varchar(16), ghs_gmprq varchar(16), "
     "ghs_wtrq varchar(16), ghs_zlrq varchar(16), ghs_qyxz varchar(1), ghs_zczj varchar(16), "
     "ghs_zlrzqk varchar(32), ghs_zlrzrq varchar(16), ghs_ypjyxkz nvarchar(64), ghs_ypjyxkzrq varchar(16), "
     "ghs_spjyxkz nvarchar(64), ghs_spjyxkzrq varchar(16), ghs_ylqxxkz nvarchar(64), "
     "ghs_ylqxxkzrq varchar(16), ghs_elbapz nvarchar(64), ghs_elbapzrq varchar(16), ghs_wtr nvarchar(16), "
     "ghs_wtrno nvarchar(32), ghs_wtrrq1 varchar(16), ghs_wtrrq2 varchar(16)",
     {}, seedGhsxx, "ghs_sn"},
    {"jxc_ghstype", "gt_sn varchar(8), gt_name nvarchar(32), gt_default bit", kGhstypeRows},
    {"jxc_zone", "z_sn varchar(8), z_name nvarchar(32), z_jm varchar(32), z_default bit", kZoneRows},
    {"jxc_khxx",
     "kh_sn varchar(8), kh_name nvarchar(128), kh_jm varchar(128), kh_lxr nvarchar(32), kh_tele varchar(64), "
     "kh_address nvarchar(128), kh_zczh varchar(64), kh_xkzh varchar(64), kh_note nvarchar(200), "
     "kh_lwje numeric(28,8), kh_default bit, kh_pl int, ck_sn varchar(8), ck_name nvarchar(64), "
     "kh_forbid bit, kh_uname nvarchar(200), kh_usn varchar(200), kt_sn varchar(8), kt_name nvarchar(32), "
     "z_name nvarchar(32)",
     kKhxxRows, nullptr, "kh_sn"},
    {"jxc_khtype", "kt_sn varchar(8), kt_name nvarchar(32), kt_default bit", kKhtypeRows},
    {"jxc_user",
     "u_sn varchar(8), u_name nvarchar(32), u_jm varchar(32), u_duty nvarchar(32), u_tele varchar(32), "
     "u_address nvarchar(128), u_note nvarchar(200), u_tc numeric(28,8), u_cgpl int, u_xspl int, u_cg bit, "
     "u_xs bit, u_kc bit, u_jy bit, u_tcfs int, u_zdlr numeric(28,8), u_tctxt nvarchar(8), ck_sn varchar(8), "
     "ck_name nvarchar(64), u_fdmc varchar(64)",
     kUserRows},
    {"jxc_dept", "de_sn varchar(8), de_name nvarchar(64)", kDeptRows},
    {"jxc_azg",
     "az_sn varchar(8), az_name nvarchar(32), az_jm varchar(32), az_duty varchar(32), az_tele varchar(32), "
     "az_address varchar(128)",
     kAzgRows},
    {"jxc_ghsbj",
     "g_sn varchar(32), gb_bj numeric(28,8), ghs_sn varchar(8), gb_bjrq varchar(32), u_sn varchar(8), "
     "a_name nvarchar(32), gb_note nvarchar(200)",
     {}, nullptr, "g_sn, ghs_sn"},
    {"jxc_khbj",
     "g_sn varchar(32), kb_bj numeric(28,8), kh_sn varchar(8), kb_bjrq varchar(32), u_sn varchar(8), "
     "a_name nvarchar(32), kb_note nvarchar(200)",
     {}, nullptr, "g_sn, kh_sn"},
};

}  // namespace

// Returns a view of static data: nothing is copied, and the caller may keep the span as long as
// the program runs.
std::span<const TableDef> partyTables()
{
    // The length, 11 here, comes from the array itself.
    return kTables;
}

// Each name must match the entry at its number, counted from 0: jxc_khtype is the sixth entry,
// hence Khtype at 5. The compiler cannot notice a mismatch, because the entries share one type.
// After moving, removing or inserting an entry, go through the numbers that follow it.
CORVANE_DEFINE_TABLE(Ckxx, kTables[0])
CORVANE_DEFINE_TABLE(Ghsxx, kTables[1])
CORVANE_DEFINE_TABLE(Ghstype, kTables[2])
CORVANE_DEFINE_TABLE(Zone, kTables[3])
CORVANE_DEFINE_TABLE(Khxx, kTables[4])
CORVANE_DEFINE_TABLE(Khtype, kTables[5])
CORVANE_DEFINE_TABLE(User, kTables[6])
CORVANE_DEFINE_TABLE(Dept, kTables[7])
CORVANE_DEFINE_TABLE(Azg, kTables[8])
CORVANE_DEFINE_TABLE(Ghsbj, kTables[9])
CORVANE_DEFINE_TABLE(Khbj, kTables[10])

}  // namespace db::schema
