/*
 * Describes nine tables as data: each entry of kTables gives a name and the column text, and where
 * needed the built-in rows, a seeding routine (none here) and the columns that rows are looked up
 * by. The entries leave this code in two ways, as one span over the whole array and through a
 * named definition for each table. The routines in all_tables.cpp ask for definitions by name, so
 * a name changed here has to change in their lists too. All nine stand in the list of business
 * tables, so a clear re-creates them, the courier list included.
 */
#include "db/schema/contract_tables.h"

namespace db::schema {

namespace {

// The courier companies a waybill can name; their codes also pick the waybill's print form.
const SeedRow kKdgsRows[] = {
    {"kg_sn,kg_name", "'1001','EMS'"},
    {"kg_sn,kg_name", "'1002','顺丰快递'"},
    {"kg_sn,kg_name", "'1003','中通快递'"},
    {"kg_sn,kg_name", "'1004','申通快递'"},
    {"kg_sn,kg_name", "'1005','天天快递'"},
    {"kg_sn,kg_name", "'1006','星晨急便'"},
    {"kg_sn,kg_name", "'1007','圆通速递'"},
    {"kg_sn,kg_name", "'1008','韵达快运'"},
    {"kg_sn,kg_name", "'1009','宅急送'"},
    {"kg_sn,kg_name", "'1010','中铁快运'"},
    {"kg_sn,kg_name", "'1011','汇通快运'"},
    {"kg_sn,kg_name", "'1012','信丰物流'"},
    {"kg_sn,kg_name", "'1013','快捷快递'"},
    {"kg_sn,kg_name", "'1014','德邦快递'"},
    {"kg_sn,kg_name", "'1015','百世快运'"},
    {"kg_sn,kg_name", "'1016','优速快递'"},
    {"kg_sn,kg_name", "'1017','速腾快递'"},
    {"kg_sn,kg_name", "'1018','远成快运'"},
    {"kg_sn,kg_name", "'1019','韵达速递'"},
    {"kg_sn,kg_name", "'1020','百世快递'"},
    {"kg_sn,kg_name", "'1021','全速通国际快递'"},
    {"kg_sn,kg_name", "'1022','汇升快递'"},
    {"kg_sn,kg_name", "'1023','联合快递'"},
};

// Records around trade that are never posted. Contracts are linked to documents, opened
// and deleted by their code.
const TableDef kTables[] = {
    {"jxc_htgl",
     "gl_djh varchar(16), ht_sn varchar(8), ht_rq varchar(32), ht_name nvarchar(64), ht_jm varchar(32), "
     "ht_note text, ht_path nvarchar(128), ht_fujian varchar(32), ht_fjname nvarchar(64), ht_type varchar(4), "
     "a_name nvarchar(32), u_sn varchar(8), ghs_sn varchar(8)",
     {}, nullptr, "ht_sn"},
    {"jxc_ghslx", "lx_rq varchar(32), lx_note text, u_sn varchar(8), ghs_sn varchar(8)"},
    {"jxc_khlx", "lx_rq varchar(32), lx_note text, u_sn varchar(8), kh_sn varchar(8)"},
    {"jxc_ywyrz", "rz_rq varchar(32), rz_note text, u_sn varchar(8)"},
    {"jxc_fwjl",
     "fw_rq varchar(16), fw_sl numeric(28,8), fw_nr nvarchar(200), fw_cljg nvarchar(200), g_sn varchar(32), "
     "kh_sn varchar(8), a_name nvarchar(32), az_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), "
     "t_scrq varchar(16), t_yxq varchar(16)"},
    {"jxc_yhjl",
     "yh_rq varchar(16), yh_sl numeric(28,8), yh_wgzl nvarchar(64), yh_wd varchar(32), yh_sd varchar(32), "
     "yh_csjg nvarchar(200), g_sn varchar(32), ck_sn varchar(8), a_name nvarchar(32), az_name nvarchar(32), "
     "t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16)"},
    {"jxc_kdd",
     "kd_dh varchar(32), kg_sn varchar(8), kd_rq varchar(32), kd_zl numeric(28,8), kd_je numeric(28,8), "
     "kd_jjr nvarchar(32), kd_src nvarchar(32), kd_dwmc nvarchar(64), kd_address nvarchar(200), "
     "kd_tele varchar(32), kd_mobile varchar(32), kd_zip varchar(8), kd_sjr nvarchar(32), kd_dest nvarchar(32), "
     "kd_dwmc2 nvarchar(64), kd_address2 nvarchar(200), kd_tele2 varchar(32), kd_mobile2 varchar(32), "
     "kd_zip2 varchar(8), kd_note nvarchar(200), gl_djh varchar(16), a_name nvarchar(32)",
     {}, nullptr, "gl_djh; kg_sn"},   // a sale's waybill; the waybills of a company
    {"jxc_kdgs", "kg_sn varchar(8), kg_name nvarchar(64)", kKdgsRows},
    // Kept for older files; customer contracts live in jxc_htgl.
    {"jxc_khhtgl",
     "ht_sn varchar(8), ht_rq varchar(32), ht_name nvarchar(64), ht_path nvarchar(128), ht_jm varchar(32), "
     "u_sn varchar(8), kh_sn varchar(8)"},
};

}  // namespace

// The span only views kTables, which lives as long as the program, so pointers to its entries stay
// valid. An entry added to the array joins the span by itself, but gets no named definition until
// a line is added below and in the header.
std::span<const TableDef> contractTables()
{
    return kTables;
}

// These lines pick entries by position, so their numbers must follow the order of kTables: 0 is
// jxc_htgl, 6 is jxc_kdd, 8 is jxc_khhtgl. An entry put in before jxc_kdd would still compile, yet
// Kdd would then stand for the new table and Kdgs for the waybills. Add new entries at the end, or
// renumber every line after the insertion.
CORVANE_DEFINE_TABLE(Htgl, kTables[0])
CORVANE_DEFINE_TABLE(Ghslx, kTables[1])
CORVANE_DEFINE_TABLE(Khlx, kTables[2])
CORVANE_DEFINE_TABLE(Ywyrz, kTables[3])
CORVANE_DEFINE_TABLE(Fwjl, kTables[4])
CORVANE_DEFINE_TABLE(Yhjl, kTables[5])
CORVANE_DEFINE_TABLE(Kdd, kTables[6])
CORVANE_DEFINE_TABLE(Kdgs, kTables[7])
CORVANE_DEFINE_TABLE(Khhtgl, kTables[8])

}  // namespace db::schema
