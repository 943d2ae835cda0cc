/*
 * Describes the thirteen money tables as data, together with the rows some of them start with.
 * Fixed rows are written as SeedRow arrays of SQL text; the journal needs the current date, so its
 * rows come from a routine, seedXjyh, that its entry in kTables points to. The definitions go out
 * as one span and as one named definition per table. All thirteen are on the list of business
 * tables in all_tables.cpp, so a clear re-creates them and the built-in accounts, types and
 * opening rows start afresh.
 */
#include "db/schema/finance_tables.h"

#include "db/clock.h"

namespace db::schema {

namespace {

// Each built-in account opens the journal with a zero opening row, dated the day the journal
// is laid down.
void seedXjyh(SeedWriter& w)
{
    struct Opening {
        const char* account;
        const char* note;
    };
    // The account texts go to xj_kmmc and are the same as yh_name in kYhzhRows below, character
    // for character. A built-in account that is added or renamed must change in both places, or
    // the journal opens an account that the account table does not list.
    static constexpr Opening kOpenings[] = {
        {"现金", "现金期初数"},
        {"工行帐号", "工行期初数"},
        {"建行帐号", "建行期初数"},
    };
    // Taken once before the loop, so the three rows share one date. xj_rq is a varchar, so
    // ordering by it compares text, and rows of equal date fall back on id.
    const QString today = dateText(w.today());
    // Values are paired with column names, so their order here need not follow the table's: gl_djh
    // comes first although the table begins with xj_rq. Both amounts are 0, matching the 0 in
    // yh_zje that kYhzhRows gives each account.
    for (const Opening& o : kOpenings)
        w.insert({{"gl_djh", ""}, {"xj_rq", today}, {"xj_dlx", "期初金额"}, {"u_name", ""}, {"ghs_sn", ""},
                  {"ghs_name", ""}, {"ck_name", ""}, {"xj_je", 0}, {"xj_kmmc", o.account}, {"xj_note", o.note},
                  {"a_name", "admin"}, {"xj_ljje", 0}, {"xj_chk", "1"}});
}

// The account types end in a blank; readers compare them as stored.
constexpr SeedRow kYhzhRows[] = {
    {"yh_sn,yh_type,yh_name,yh_zje,yh_note", "'100001','现金 ','现金',0,''"},
    {"yh_sn,yh_type,yh_name,yh_zje,yh_note", "'100002','工行合计 ','工行帐号',0,''"},
    {"yh_sn,yh_type,yh_name,yh_zje,yh_note", "'100003','建行合计 ','建行帐号',0,''"},
};

// Each row pairs a column list with SQL literals in the same order, text in quotes and numbers
// bare. fy_fx is 0 on the four types whose notes speak of spending and 1 on the income type, so a
// new type has to choose one of the two.
constexpr SeedRow kFylxRows[] = {
    {"fy_lx,fy_fx,fy_note", "'费用',0,'费用支出'"},
    {"fy_lx,fy_fx,fy_note", "'运费',0,'运费支出'"},
    {"fy_lx,fy_fx,fy_note", "'包装费',0,'包装费支出'"},
    {"fy_lx,fy_fx,fy_note", "'应付工资',0,'人员工资支出'"},
    {"fy_lx,fy_fx,fy_note", "'收入',1,'收入类型'"},
};

// These codes are separate from the account codes in kYhzhRows, though they look alike: 100002 is
// a bank transfer here and one particular bank account there.
constexpr SeedRow kFkfsRows[] = {
    {"fk_sn,fk_name", "'100001','现金'"},
    {"fk_sn,fk_name", "'100002','银行转帐'"},
};

// The running balances are walked per account or party in (date, id) order; cancelling an
// approval deletes a document's rows by its number.
constexpr TableDef kTables[] = {
    {"jxc_xjyh",
     "xj_rq varchar(32), gl_djh varchar(16), xj_dlx nvarchar(32), xj_je numeric(28,8), xj_ljje numeric(28,8), "
     "xj_chk varchar(1), u_name nvarchar(32), ghs_name nvarchar(128), ghs_sn varchar(8), ck_name nvarchar(64), "
     "xj_kmmc nvarchar(32), xj_note nvarchar(200), a_name nvarchar(32)",
     {}, seedXjyh, "xj_kmmc, xj_rq, id; gl_djh"},
    {"jxc_yhzh",
     "yh_sn varchar(8), yh_type varchar(32), yh_name nvarchar(32), yh_zje numeric(28,8), yh_note nvarchar(200)",
     kYhzhRows},
    {"jxc_ysyfk",
     "gl_djh varchar(16), k_rq varchar(32), k_fkfs varchar(32), k_yfje numeric(28,8), k_sfje numeric(28,8), "
     "k_qcje numeric(28,8), k_yhje numeric(28,8), k_ljje numeric(28,8), k_flag int, k_type varchar(4), "
     "k_djlx varchar(4), k_djtxt nvarchar(16), gl_djh2 nvarchar(16), k_note nvarchar(200), u_sn varchar(8), "
     "a_name nvarchar(32), k_ghskh varchar(8)",
     {}, nullptr, "k_ghskh, k_type, k_rq, id; gl_djh; k_type, k_rq"},
    {"jxc_ysyfk_dj",
     "gl_djh varchar(16), k_rq varchar(32), k_fkfs varchar(32), k_yfje numeric(28,8), k_sfje numeric(28,8), "
     "k_qcje numeric(28,8), k_yhje numeric(28,8), k_ljje numeric(28,8), k_mlje numeric(28,8), k_flag int, "
     "k_type varchar(4), k_djlx varchar(4), k_djtxt nvarchar(16), gl_djh2 nvarchar(16), k_note nvarchar(200), "
     "k_check bit, k_checker nvarchar(32), k_chkrq varchar(16), u_sn varchar(8), a_name nvarchar(32), "
     "k_ghskh varchar(8)",
     {}, nullptr, "gl_djh"},
    {"jxc_fpdjb",
     "gl_djh varchar(16), fp_rq varchar(32), fp_no varchar(32), fp_yfje numeric(28,8), fp_sfje numeric(28,8), "
     "fp_kpje numeric(28,8), fp_qcje numeric(28,8), fp_ljje numeric(28,8), fp_flag int, fp_type varchar(4), "
     "fp_djlx varchar(4), fp_djtxt nvarchar(16), fp_note nvarchar(200), fp_ghskh varchar(8), fp_check bit, "
     "fp_checker nvarchar(32), fp_chkrq varchar(16), fp_kprq varchar(32), u_sn varchar(8), a_name nvarchar(32)",
     {}, nullptr, "fp_ghskh, fp_type, fp_rq, id; gl_djh"},
    {"jxc_yyfy",
     "fy_rq varchar(32), gl_djh varchar(16), fy_lx nvarchar(64), fy_je numeric(28,8), fy_flag varchar(1), "
     "u_sn varchar(8), de_sn varchar(8), fy_kmmc nvarchar(32), fy_chk varchar(1), fy_note nvarchar(200), "
     "a_name nvarchar(32), fy_sc nvarchar(16)",
     {}, nullptr, "gl_djh"},
    {"jxc_fylx", "fy_lx nvarchar(64), fy_fx int, fy_note nvarchar(200)", kFylxRows},
    {"jxc_gdzc",
     "zc_bh varchar(16), zc_mc nvarchar(32), zc_rq varchar(32), zc_lx nvarchar(32), zc_dw nvarchar(32), "
     "zc_je numeric(28,8), zc_bm nvarchar(32), zc_zjys varchar(4), zc_ghs nvarchar(32), zc_nbfl nvarchar(32), "
     "zc_ggxh nvarchar(32), zc_note nvarchar(200), u_name nvarchar(32), a_name nvarchar(32)"},
    {"jxc_zcmx",
     "zc_rq varchar(32), zc_je numeric(28,8), zc_lx nvarchar(32), zc_note nvarchar(200), u_name nvarchar(32), "
     "a_name nvarchar(32)"},
    // The next four are laid down with every database but nothing reads or writes them.
    {"jxc_ghsfk",
     "gf_sn varchar(16), gf_fkrq varchar(32), gf_fkfs varchar(32), gf_fkje numeric(28,8), gf_note nvarchar(200), "
     "gl_djh varchar(16), gf_je numeric(28,8), u_sn varchar(8), a_name nvarchar(32), ghs_sn varchar(8)"},
    {"jxc_khfk",
     "kf_sn varchar(16), kf_fkrq varchar(32), kf_fkfs varchar(32), kf_fkje numeric(28,8), kf_note nvarchar(200), "
     "gl_djh varchar(16), kf_je numeric(28,8), kf_fdmc varchar(32), u_sn varchar(8), a_name nvarchar(32), "
     "kh_sn varchar(8)"},
    {"jxc_fkmx", "fk_sn varchar(16), gl_djh varchar(16), fk_je numeric(28,8), fk_lx bit"},
    {"jxc_fkfs", "fk_sn varchar(8), fk_name nvarchar(32)", kFkfsRows},
};

}  // namespace

// Covers every entry of kTables, the four unused tables at its end included, since a new database
// creates those as well.
std::span<const TableDef> financeTables()
{
    return kTables;
}

// Entries are found by name here, so kTables can be reordered freely, but each string must match a
// name in it exactly. A new table needs its entry, a line here, a declaration in the header and
// its name in kAllTables; it also goes into kBusinessTables if a clear is to empty it.
CORVANE_DEFINE_TABLE(Xjyh, definitionNamed(kTables, "jxc_xjyh"))
CORVANE_DEFINE_TABLE(Yhzh, definitionNamed(kTables, "jxc_yhzh"))
CORVANE_DEFINE_TABLE(Ysyfk, definitionNamed(kTables, "jxc_ysyfk"))
CORVANE_DEFINE_TABLE(Ysyfk_dj, definitionNamed(kTables, "jxc_ysyfk_dj"))
CORVANE_DEFINE_TABLE(Fpdjb, definitionNamed(kTables, "jxc_fpdjb"))
CORVANE_DEFINE_TABLE(Yyfy, definitionNamed(kTables, "jxc_yyfy"))
CORVANE_DEFINE_TABLE(Fylx, definitionNamed(kTables, "jxc_fylx"))
CORVANE_DEFINE_TABLE(Gdzc, definitionNamed(kTables, "jxc_gdzc"))
CORVANE_DEFINE_TABLE(Zcmx, definitionNamed(kTables, "jxc_zcmx"))
CORVANE_DEFINE_TABLE(Ghsfk, definitionNamed(kTables, "jxc_ghsfk"))
CORVANE_DEFINE_TABLE(Khfk, definitionNamed(kTables, "jxc_khfk"))
CORVANE_DEFINE_TABLE(Fkmx, definitionNamed(kTables, "jxc_fkmx"))
CORVANE_DEFINE_TABLE(Fkfs, definitionNamed(kTables, "jxc_fkfs"))

}  // namespace db::schema
