/*
 * Defines the columns and indexes of the tables for sales, sales orders, goods issue, customer
 * returns and lending. Layouts that must stay alike are written once as macros and pasted into
 * each table that shares them, and the index lists are shared constants chosen by how a table is
 * searched. All definitions sit in one constant array: salesTables() hands out the whole array for
 * building the schema, while the macros at the end tie each table name to its single entry. The
 * tables start without built-in rows.
 */
#include "db/schema/sales_tables.h"

namespace db::schema {

namespace {

// The goods columns that sales lines and sales-order lines share. A sales order is taken
// over line by line into a sale, so both line tables keep the same layout.
#define CORVANE_SALES_LINE_COLUMNS                                                                   \
    "gl_djh varchar(16), g_sn varchar(32), ls_dj numeric(28,8), ls_sl numeric(28,8), "                \
    "ls_je numeric(28,8), ls_cbj numeric(28,8), ls_zcb numeric(28,8), ls_cbj2 numeric(28,8), "        \
    "ls_tax numeric(28,8), ls_taxdj numeric(28,8), ls_taxje numeric(28,8), ls_lsj numeric(28,8), "    \
    "ls_zje numeric(28,8), ls_cksl numeric(28,8), ls_qxsl numeric(28,8), a_name nvarchar(32), "       \
    "ls_dzl numeric(28,8), ls_bz nvarchar(64), id2 int, id3 int, ls_zhje numeric(28,8), "             \
    "ls_dhdj numeric(28,8), ls_zsl numeric(28,8), g_tmbz nvarchar(32), dw_name nvarchar(64), "        \
    "g_sptm varchar(64), g_zhxs numeric(28,8), ls_dhbz int, "

// Lending lines and the scratch copy a give-back is entered in share one layout: saving
// copies the operator's scratch rows into the line table column for column.
#define CORVANE_LENDING_LINE_COLUMNS                                                                 \
    "gl_djh varchar(16), g_sn varchar(32), jh_dj numeric(28,8), jh_zje numeric(28,8), "               \
    "jh_sl numeric(28,8), jh_hhsl numeric(28,8), jh_xssl numeric(28,8), jh_sl2 numeric(28,8), "       \
    "jh_yj numeric(28,8), jh_yj2 numeric(28,8), jh_zj numeric(28,8), jh_ts numeric(28,8), "           \
    "jh_zzj numeric(28,8), jh_thyj numeric(28,8), gl_djh2 nvarchar(16), jh_flag varchar(4), "         \
    "jh_kmmc nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "                \
    "t_yxq varchar(16), g_xlh text, id2 int, a_name nvarchar(32)"

// Lines are read by document number and, while a document is entered, by its operator;
// approving a sale finds its order lines and returns find their sales lines by `id2`.
constexpr const char* kLineIndexes = "gl_djh, a_name";
// Semicolons separate indexes and commas separate the columns of one index, so this text asks for
// two: one on gl_djh with a_name, one on id2. The second is needed because a search by id2 alone
// cannot use an index that leads with gl_djh. Order lines in jxc_xssp take this list; sales lines
// in jxc_lsxssp need the same two plus g_sn and take the next one.
constexpr const char* kTakenOverLineIndexes = "gl_djh, a_name; id2";
// Till sales and sales returns are also read one product at a time (a product's movements).
constexpr const char* kTillLineIndexes = "gl_djh, a_name; id2; g_sn";
// There is no id2 index here although return lines have that column: a return uses the value to
// search the sales lines, so the index that serves this step is the one on jxc_lsxssp.
constexpr const char* kReturnLineIndexes = "gl_djh, a_name; g_sn";
// Orders, goods issues and lending headers use this list. They carry kh_sn too, but only the
// document number is indexed, so a search by customer alone gets no help from it.
constexpr const char* kHeaderIndexes = "gl_djh";
// Sales and customer returns are also read one customer at a time (the account card, dealings).
constexpr const char* kCustomerHeaderIndexes = "gl_djh; kh_sn";

// Each entry gives the table name, the column list, built-in rows, a seeding function and the
// indexes; {} and nullptr mean neither rows nor function. The sales line macro ends in a comma and
// must be followed by more columns: "ls_dhbz int, " joined to "t_zp nvarchar(16)" makes one list.
// The lending macro has no trailing comma and is complete by itself. A column added to the sales
// macro reaches three tables; one added after it for jxc_xssp must also go after it for jxc_lsxssp
// to keep those two layouts the same.
constexpr TableDef kTables[] = {
    {"jxc_lsxsd",
     "gl_djh varchar(16), kh_sn varchar(8), ck_sn varchar(8), ls_xsrq varchar(32), ls_yfje numeric(28,8), "
     "ls_sfje numeric(28,8), u_sn varchar(8), ls_note nvarchar(200), a_name nvarchar(32), gl_djh2 nvarchar(16), "
     "ls_yhje numeric(28,8), ls_hkje numeric(28,8), ls_th int, ls_crk bit, ls_qk bit, ls_fpno varchar(32), "
     "ls_fpje numeric(28,8), ls_yf numeric(28,8), ls_bzf numeric(28,8), ls_yffs varchar(16), ls_fdmc varchar(50), "
     "ls_hy varchar(50), ls_ckrq varchar(16), ls_status int, ls_checker nvarchar(32), ls_chkrq varchar(16), "
     "ls_zftype varchar(32), ls_transactionid varchar(64), ls_jsfs int, ls_kmmc nvarchar(32), ht_sn varchar(8), "
     "ls_dhbz int, ls_lr numeric(28,8), hy_sn varchar(8), pos_zffs int, pos_xj numeric(28,8), "
     "pos_czk numeric(28,8), pos_yhk numeric(28,8), pos_djq numeric(28,8), pos_rjid varchar(50)",
     {}, nullptr, kCustomerHeaderIndexes},
    {"jxc_lsxssp",
     CORVANE_SALES_LINE_COLUMNS
     "t_zp nvarchar(16), ghs_sn varchar(8), gl_djh2 nvarchar(16), t_ph varchar(64), t_mjph varchar(64), "
     "t_scrq varchar(16), t_yxq varchar(16)",
     {}, nullptr, kTillLineIndexes},
    {"jxc_xsd",
     "gl_djh varchar(16), kh_sn varchar(8), ck_sn varchar(8), ls_xsrq varchar(32), ls_yfje numeric(28,8), "
     "ls_sfje numeric(28,8), u_sn varchar(8), ls_note nvarchar(200), a_name nvarchar(32), gl_djh2 nvarchar(16), "
     "ls_yhje numeric(28,8), ls_hkje numeric(28,8), ls_th int, ls_crk bit, ls_qk bit, ls_fdmc varchar(50), "
     "ls_hy varchar(50), hy_sn varchar(8), ls_ckrq varchar(16), ls_status int, ls_checker nvarchar(32), "
     "ls_chkrq varchar(16), ls_jsfs int, ls_kmmc nvarchar(32), ht_sn varchar(8), ls_dhbz int",
     {}, nullptr, kHeaderIndexes},
    {"jxc_xssp",
     CORVANE_SALES_LINE_COLUMNS
     "t_zp nvarchar(16), ghs_sn varchar(8), gl_djh2 nvarchar(16), t_ph varchar(64), t_mjph varchar(64), "
     "t_scrq varchar(16), t_yxq varchar(16)",
     {}, nullptr, kTakenOverLineIndexes},
    {"jxc_ckd",
     "gl_djh varchar(16), ck_rq varchar(32), ck_zsl numeric(28,8), ck_sn varchar(8), kh_sn varchar(8), "
     "u_sn varchar(8), ck_note nvarchar(200), a_name nvarchar(32), ck_status int, ck_checker nvarchar(32), "
     "ck_chkrq varchar(16)",
     {}, nullptr, kHeaderIndexes},
    {"jxc_cksp",
     "gl_djh varchar(16), ck_sl numeric(28,8), g_sn varchar(32), a_name nvarchar(32), gl_djh2 nvarchar(16), "
     "id2 int, t_jhrq varchar(32), ck_zsl numeric(28,8), dw_name nvarchar(64), g_sptm varchar(64), "
     "t_ccbg nvarchar(32), t_zlzk nvarchar(64), t_ysjl varchar(32), t_ysr varchar(32), t_ysrq varchar(16), "
     "t_bz nvarchar(64), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16), "
     "g_xlh text",
     {}, nullptr, kLineIndexes},
    {"jxc_xsthd",
     "gl_djh varchar(16), kh_sn varchar(8), ck_sn varchar(8), th_xsrq varchar(32), th_yfje numeric(28,8), "
     "th_sfje numeric(28,8), th_hkje numeric(28,8), u_sn varchar(8), th_note nvarchar(200), a_name nvarchar(32), "
     "th_qk bit, th_status int, th_checker nvarchar(32), th_chkrq varchar(16), th_jsfs int, th_kmmc nvarchar(32), "
     "th_fpno varchar(32), th_fpje numeric(28,8), th_fdmc varchar(50), th_lr numeric(28,8), hy_sn varchar(8), "
     "pos_zffs int, pos_xj numeric(28,8), pos_czk numeric(28,8), pos_yhk numeric(28,8), pos_djq numeric(28,8), "
     "pos_yhje numeric(28,8), pos_rjid varchar(50)",
     {}, nullptr, kCustomerHeaderIndexes},
    {"jxc_xsthsp",
     "gl_djh varchar(16), g_sn varchar(32), th_dj numeric(28,8), th_cbj numeric(28,8), th_zcb numeric(28,8), "
     "th_sl numeric(28,8), id2 int, th_je numeric(28,8), th_tax numeric(28,8), th_taxdj numeric(28,8), "
     "th_taxje numeric(28,8), th_zje numeric(28,8), th_lsj numeric(28,8), th_zsl numeric(28,8), "
     "dw_name nvarchar(64), g_sptm varchar(64), g_zhxs numeric(28,8), a_name nvarchar(32), th_dzl numeric(28,8), "
     "th_bz nvarchar(64), th_zhje numeric(28,8), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
     "t_yxq varchar(16)",
     {}, nullptr, kReturnLineIndexes},
    {"jxc_khjh",
     "kh_sn varchar(8), jh_rq varchar(32), gl_djh varchar(16), ck_sn varchar(8), u_sn varchar(8), "
     "jh_status int, jh_flag varchar(2), jh_checker nvarchar(32), jh_chkrq varchar(16), a_name nvarchar(32), "
     "jh_note nvarchar(200)",
     {}, nullptr, kHeaderIndexes},
    {"jxc_khjhsp", CORVANE_LENDING_LINE_COLUMNS, {}, nullptr, kLineIndexes},
    {"jxc_khjhsptmp", CORVANE_LENDING_LINE_COLUMNS, {}, nullptr, kLineIndexes},
    // Nothing writes it, but sales numbering looks at its numbers.
    {"jxc_lsxssptemp",
     CORVANE_SALES_LINE_COLUMNS
     "ls_flag varchar(8), ghs_sn varchar(8), gl_djh2 nvarchar(16), ls_xsrq varchar(32), t_ph varchar(64), "
     "t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16)",
     {}, nullptr, kLineIndexes},
    // The older one-table form of lending; only data settlement still deletes from it.
    {"jxc_jhgl",
     "kh_sn varchar(8), jh_rq varchar(32), gl_djh varchar(16), g_sn varchar(32), jh_dj numeric(28,8), "
     "jh_sl numeric(28,8), ck_sn varchar(8), u_sn varchar(8), a_name nvarchar(32), jh_note nvarchar(200), "
     "jh_flag varchar(2), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16)"},
};

#undef CORVANE_SALES_LINE_COLUMNS
#undef CORVANE_LENDING_LINE_COLUMNS

}  // namespace

// The array has static storage, so the span stays valid for the whole run. The schema list relies
// on this, as it keeps the addresses of the entries and not copies.
std::span<const TableDef> salesTables()
{
    return kTables;
}

// Entries are picked by name rather than by position, so the array above can be reordered without
// binding a table to the wrong definition. The text must match the first field of its entry, so
// renaming a table means changing both. A new table needs an entry in the array, a line here and a
// declaration in the header.
CORVANE_DEFINE_TABLE(Lsxsd, definitionNamed(kTables, "jxc_lsxsd"))
CORVANE_DEFINE_TABLE(Lsxssp, definitionNamed(kTables, "jxc_lsxssp"))
CORVANE_DEFINE_TABLE(Xsd, definitionNamed(kTables, "jxc_xsd"))
CORVANE_DEFINE_TABLE(Xssp, definitionNamed(kTables, "jxc_xssp"))
CORVANE_DEFINE_TABLE(Ckd, definitionNamed(kTables, "jxc_ckd"))
CORVANE_DEFINE_TABLE(Cksp, definitionNamed(kTables, "jxc_cksp"))
CORVANE_DEFINE_TABLE(Xsthd, definitionNamed(kTables, "jxc_xsthd"))
CORVANE_DEFINE_TABLE(Xsthsp, definitionNamed(kTables, "jxc_xsthsp"))
CORVANE_DEFINE_TABLE(Khjh, definitionNamed(kTables, "jxc_khjh"))
CORVANE_DEFINE_TABLE(Khjhsp, definitionNamed(kTables, "jxc_khjhsp"))
CORVANE_DEFINE_TABLE(Khjhsptmp, definitionNamed(kTables, "jxc_khjhsptmp"))
CORVANE_DEFINE_TABLE(Lsxssptemp, definitionNamed(kTables, "jxc_lsxssptemp"))
CORVANE_DEFINE_TABLE(Jhgl, definitionNamed(kTables, "jxc_jhgl"))

}  // namespace db::schema
