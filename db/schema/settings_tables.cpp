/*
 * Defines the tables for program settings, rights, operators, reminders, imports, label layout and
 * similar data, together with the rows a new database starts with. Starting rows come in two
 * forms: fixed SQL text in SeedRow arrays, or a function that writes through a SeedWriter and can
 * compute its values. Each definition in kTables points to one of these or to neither, so the
 * seeds must be declared before the array. The import field catalogue is a single macro list
 * expanded twice, once into table rows and once into the array returned by importCatalogue(),
 * which keeps the two identical.
 */
#include "db/schema/settings_tables.h"

#include "db/installation.h"

namespace db::schema {

namespace {

// The settings row with the defaults a new installation starts from (also what restoring the
// defaults in the settings window comes back to). Yes/no settings are 1/0; choices are the
// index of the choice in the settings window's list.
void seedXtcs(SeedWriter& w)
{
    // Every column of jxc_xtcs gets a value here, in the order of the table definition, so no
    // setting starts out unset. A new setting needs both a column there and a pair here. The value
    // has to suit the column type: bit columns take 0 or 1, whereas an int such as cs_cbjs can
    // hold a choice like 2.
    w.insert({
        {"cs_cgdj", 0}, {"cs_xsdj", 0}, {"cs_xgdj", 1}, {"cs_kc", 1}, {"cs_ysdh", 0},
        {"cs_spbh", 1}, {"cs_ct", 0}, {"cs_xt", 0}, {"cs_cgyh", 0}, {"cs_xsyh", 0},
        {"cs_shdj", 0}, {"cs_shtc", 0}, {"cs_xjyh", 0}, {"cs_cbjs", 2}, {"cs_xsws", 2},
        {"cs_zjews", 0}, {"cs_jews", 0}, {"cs_ts", ""}, {"cs_hbfh", "￥"}, {"cs_posdj", 0},
        {"cs_tjcyjf", 0}, {"cs_posfkws", 2}, {"cs_posblur", 1}, {"cs_poshooktoday", 1}, {"cs_barcode", 0},
        {"cs_barunique", 0}, {"cs_zerocost", 0}, {"cs_possk", 0}, {"cs_xsjgts", 1}, {"cs_djsh", 0},
        {"cs_employ", 1}, {"cs_employts", 0},
        // The schema version stamp: empty sorts before every upgrade step's date.
        {"cs_employdate", ""},
        {"cs_wxzf", 0}, {"cs_mchid", ""}, {"cs_key", ""}, {"cs_kp", 0}, {"cs_hs", 0},
        {"cs_tax", 0}, {"cs_sms", 0}, {"cs_hcj", 0}, {"cs_sprk", 0}, {"cs_spck", 0},
        {"cs_lsj", 0}, {"cs_scjh", 0}, {"cs_scrk", 0}, {"cs_spcz", 0}, {"cs_dbdj", 0},
        {"cs_jhzk", 0}, {"cs_zdzk", 0}, {"cs_ht", 0}, {"cs_kddy", 0}, {"cs_fzdw", 0},
        {"cs_cgje", 0}, {"cs_xsje", 0}, {"cs_activate", 1}, {"cs_activatets", 1}, {"cs_djrq", 0},
        {"cs_dysx", 0}, {"cs_cs001", 0}, {"cs_cs002", 0}, {"cs_cs003", 0}, {"cs_cs004", 0},
        {"cs_cs005", 0}, {"cs_cs006", 0}, {"cs_cs007", 0}, {"cs_cs008", 0}, {"cs_cs009", 0},
        {"cs_cs010", 0}, {"cs_cs011", 0}, {"cs_cs012", 0}, {"cs_cs013", 1}, {"cs_cs014", 0},
        {"cs_cs015", 0}, {"cs_cs016", 0}, {"cs_cs017", 0}, {"cs_cs018", 0}, {"cs_cs019", 0},
        {"cs_cs020", 0}, {"cs_cs021", 0}, {"cs_cs022", 0}, {"cs_cs023", 0}, {"cs_cs024", 0},
        {"cs_cs025", 0}, {"cs_cs026", 0}, {"cs_cs027", 0}, {"cs_cs028", 0}, {"cs_cs029", 0},
        {"cs_cs030", 0}, {"cs_cs031", 0}, {"cs_cs032", 0}, {"cs_cs033", 0}, {"cs_bcqdy", 0},
        {"cs_djzddy", 0}, {"cs_djzddysl", 0}, {"cs_tmzdsc", 0}, {"cs_tmscff", 0}, {"cs_posrq", 1},
    });
}

// The own company starts as the seller's identity until the setup wizard names the real one.
void seedCompany(SeedWriter& w)
{
    // The names are constants, but the telephone number comes from the installation the writer
    // carries, which is why this row is written by a function and not as fixed text. The contact
    // c_lxr and the address c_address are left out, so they hold no value until someone enters
    // them.
    w.insert({{"c_sn", "100001"},
              {"c_name", vendorCompanyName},
              {"c_jc", vendorBrandName},
              {"c_tele", w.installation().vendorPhone}});
}

// The administrator's role: sixty "1" in every group, more positions than any group has
// rights, so that every right tests true.
void seedRole(SeedWriter& w)
{
    // One string serves all eight rights columns. Its sixty characters fit the varchar(64)
    // columns, which leaves room for four more positions before the columns would have to grow. A
    // new rights group needs a column in jxc_role and a line here, or the administrator would have
    // no "1" in it. The number 100001 is the one the built-in operator below refers to in r_sn, so
    // the two must change together.
    const QString all(60, u'1');
    w.insert({{"r_sn", "100001"},
              {"r_name", "系统管理员"},
              {"cggl", all},
              {"xsgl", all},
              {"kcgl", all},
              {"wlzk", all},
              {"tjgl", all},
              {"rcgl", all},
              {"whgl", all},
              {"qtcz", all}});
}

// The administrator starts without a password: an empty stored value means none.
const SeedRow kAdminRows[] = {
    {"a_sn,a_name,r_sn,a_pwd,a_zreoje,a_pos,a_jy,a_jyt", "'100001','admin','100001','',0,1,0,0"},
};

// Values are matched to the columns named in the first string, not to the order in the table
// definition: e_date comes fifth here but last in the table. Both strings must therefore keep the
// same count, here fifteen: three empty texts, 0, an empty date and ten zeros for e_fj1 to e_fj9
// and e_send.
const SeedRow kEmailRows[] = {
    {"e_smtp,e_sqpwd,e_email,e_lx,e_date,e_fj1,e_fj2,e_fj3,e_fj4,e_fj5,e_fj6,e_fj7,e_fj8,e_fj9,e_send",
     "'','','',0,'',0,0,0,0,0,0,0,0,0,0"},
};

// The skin is stored per operator name, so this row belongs to the built-in operator and must use
// the same a_name as kAdminRows.
const SeedRow kSkinRows[] = {
    {"skin_name,a_name", "'iMaginary','admin'"},
};

// The digits are quoted because both columns are varchar(1), not bit.
const SeedRow kTxdispRows[] = {
    {"t_mryt,t_sjtx", "'1','0'"},
};

// Some tips end in a blank; they are kept as they are.
#define CORVANE_TIP(text) {"mr_ts,mr_state,mr_rq", "'" text "','0','2011-1-1'"}
// Each tip is pasted into a single-quoted SQL value, so an apostrophe inside a tip would end the
// value early and has to be doubled. The escaped double quotes matter only to the C++ compiler and
// reach the table as plain quotes. A tip should also fit the 200 characters of mr_ts. All tips
// start with mr_state '0' and the same date.
const SeedRow kMrytRows[] = {
    CORVANE_TIP("同一个操作员不可以同时在不同的机器上登录，因为系统要记录正在操作的操作员。保存单据时会保存呢操作员的信息，如果同时登录可能会造成单据信息的重复。"),
    CORVANE_TIP("商品的自动编号规则：例如商品编号28000010，其中28是该商品的类别号，000010是该类商品的序号，由000001开始向后排。"),
    CORVANE_TIP("把某个常用的仓库、供货商、客户设置为默认的，可以提高工作效率。如：打开商品销售窗口，客户名称显示的将是默认客户，仓库显示的也将是默认仓库。"),
    CORVANE_TIP("普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。"),
    CORVANE_TIP("普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。"),
    CORVANE_TIP("经办人和业务员指的是同一类型的员工，都是在员工设置中增加，如果增加了一个员工，在开单窗口的经办人后将会列出该员工。"),
    CORVANE_TIP("在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“系统维护”按钮，在出现的窗口中选择期初建帐功能。"),
    CORVANE_TIP("在系统设置中点击“系统维护”按钮，在打开的窗口中点击“修改密码”即可修改当前操作员的密码。"),
    CORVANE_TIP("系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。"),
    CORVANE_TIP("供货商或客户的期初应付或期初应收金额，可以在往来帐款模块的应付登记和应收登记中输入。"),
    CORVANE_TIP("系统对商品成本价，采用加权平均算法! "),
    CORVANE_TIP("各功能中的制单和审核的操作权限是分离的，有审核权限的用户才可以审核单据!"),
    CORVANE_TIP("在往来帐款中逐笔记录与供货商或客户之间的往来帐款，可以直观的看出供货商与客户的应付应收款发生情况! "),
    CORVANE_TIP("在\"进销存统计\"功能中，可以查询不同商品的在不同的仓库的发生变化的明细信息，可以准确看出该商品在各个仓库的变化及库存情况! "),
    CORVANE_TIP("单据在未审核状态可以删除，审核过的单据不能删除。单据只有在审核通过之后才会使库存、往来帐款等信息发生变化。已审核的单据可以取消审核!"),
    CORVANE_TIP("系统中的商品进价可以屏蔽，使有些用户不能看到进价，确保某些信息的保密与安全。 "),
};
#undef CORVANE_TIP

// Creates the first branch under the number 100001. Its name is put together at run time from the
// brand and a fixed ending, which a SeedRow, being fixed text, could not do. The date fd_dcrq
// starts empty. The similar table jxc_lsfdxx gets no such row.
void seedFd(SeedWriter& w)
{
    w.insert({{"fd_sn", "100001"},
              {"fd_name", QString::fromUtf16(vendorShortBrand) + QStringLiteral("旗舰店")},
              {"fd_dcrq", ""}});
}

// The fields the Excel import wizards can fill: goods, suppliers, customers, members and
// transfer lines, in the order the wizards list them.
#define CORVANE_IMPORT_CATALOGUE(X) \
    X("g_sn", "商品编号", "jxc_goods") \
    X("g_name", "商品名称", "jxc_goods") \
    X("g_sptm", "商品条码", "jxc_goods") \
    X("dw_name", "单位", "jxc_goods") \
    X("gg_name", "产品规格", "jxc_goods") \
    X("color_name", "注册证号", "jxc_goods") \
    X("color_jm", "储藏条件", "jxc_goods") \
    X("gg_jm", "生产许可证号", "jxc_goods") \
    X("g_yjlx", "器械类型", "jxc_goods") \
    X("g_jj", "预设进价", "jxc_goods") \
    X("g_sj", "预设售价", "jxc_goods") \
    X("g_sj1", "一级价格", "jxc_goods") \
    X("g_sj2", "二级价格", "jxc_goods") \
    X("g_sj3", "三级价格", "jxc_goods") \
    X("g_sj4", "四级价格", "jxc_goods") \
    X("g_sj5", "五级价格", "jxc_goods") \
    X("g_lsj", "零售价", "jxc_goods") \
    X("g_zdkc", "最低库存", "jxc_goods") \
    X("g_sccs", "生产厂商", "jxc_goods") \
    X("g_zczhyxq", "注册证号有效期", "jxc_goods") \
    X("gc_name", "商品类别", "jxc_goods") \
    X("g_bz", "备注", "jxc_goods") \
    X("g_bzq", "有效期(月)", "jxc_goods") \
    X("hj_name", "所在库位", "jxc_goods") \
    X("g_tym", "通用名", "jxc_goods") \
    X("ghs_name", "供货商名称", "jxc_ghsxx") \
    X("ghs_lxr", "联系人", "jxc_ghsxx") \
    X("ghs_tele", "联系电话", "jxc_ghsxx") \
    X("ghs_lwje", "期初应付", "jxc_ghsxx") \
    X("gt_name", "供货商类型", "jxc_ghsxx") \
    X("z_name", "所属地区", "jxc_ghsxx") \
    X("ghs_address", "联系地址", "jxc_ghsxx") \
    X("ghs_note", "备注", "jxc_ghsxx") \
    X("ghs_fr", "法人", "jxc_ghsxx") \
    X("ghs_http", "企业网址", "jxc_ghsxx") \
    X("ghs_zczj", "注册资金", "jxc_ghsxx") \
    X("ghs_khh", "开户行", "jxc_ghsxx") \
    X("ghs_yhzh", "银行账号", "jxc_ghsxx") \
    X("ghs_yyzzh", "统一社会信用代码", "jxc_ghsxx") \
    X("ghs_zczh", "注册证号", "jxc_ghsxx") \
    X("ghs_xkzh", "许可证号", "jxc_ghsxx") \
    X("ghs_gsp", "GSP证号", "jxc_ghsxx") \
    X("ghs_gmp", "GMP证号", "jxc_ghsxx") \
    X("ghs_wtsh", "委托书号", "jxc_ghsxx") \
    X("ghs_zlbzxy", "质量保证协议号", "jxc_ghsxx") \
    X("ghs_zlrzqk", "质量认证情况", "jxc_ghsxx") \
    X("ghs_frno", "法人身份证", "jxc_ghsxx") \
    X("ghs_ypjyxkz", "药品经营许可证", "jxc_ghsxx") \
    X("ghs_spjyxkz", "食品经营许可证", "jxc_ghsxx") \
    X("ghs_ylqxxkz", "医疗器械许可证", "jxc_ghsxx") \
    X("ghs_elbapz", "二类备案凭证", "jxc_ghsxx") \
    X("ghs_wtr", "委托人姓名", "jxc_ghsxx") \
    X("ghs_wtrno", "委托人身份证号", "jxc_ghsxx") \
    X("kh_name", "客户名称", "jxc_khxx") \
    X("kh_lxr", "联系人", "jxc_khxx") \
    X("kh_tele", "联系电话", "jxc_khxx") \
    X("kh_lwje", "期初应收", "jxc_khxx") \
    X("kt_name", "客户类型", "jxc_khxx") \
    X("z_name", "所属地区", "jxc_khxx") \
    X("kh_address", "联系地址", "jxc_khxx") \
    X("kh_note", "备注", "jxc_khxx") \
    X("kh_zczh", "注册证号", "jxc_khxx") \
    X("kh_xkzh", "经营许可证号", "jxc_khxx") \
    X("hy_bh", "会员卡号", "jxc_hyxx") \
    X("hy_name", "会员姓名", "jxc_hyxx") \
    X("hy_mm", "会员密码", "jxc_hyxx") \
    X("hy_sex", "性别", "jxc_hyxx") \
    X("hy_sr", "出生日期", "jxc_hyxx") \
    X("hy_jf", "会员积分", "jxc_hyxx") \
    X("hy_zhje", "卡内金额", "jxc_hyxx") \
    X("hy_zje", "累计消费", "jxc_hyxx") \
    X("hy_jrrq", "加入日期", "jxc_hyxx") \
    X("hy_dwzy", "单位职业", "jxc_hyxx") \
    X("hy_mobile", "移动电话", "jxc_hyxx") \
    X("hy_tele", "固定电话", "jxc_hyxx") \
    X("hy_email", "电子邮件", "jxc_hyxx") \
    X("hy_zjlx", "证件类型", "jxc_hyxx") \
    X("hy_zjhm", "证件号码", "jxc_hyxx") \
    X("hy_address", "联系地址", "jxc_hyxx") \
    X("g_sn", "商品编号", "jxc_dbsp") \
    X("g_name", "名称", "jxc_dbsp") \
    X("dw_name", "单位", "jxc_dbsp") \
    X("gg_name", "规格型号", "jxc_dbsp") \
    X("color_name", "颜色", "jxc_dbsp") \
    X("db_sl", "数量", "jxc_dbsp")

// Neighbouring string literals join at compile time, so the first catalogue line becomes the value
// text 'g_sn','商品编号','jxc_goods'. This works only while all three arguments are plain literals,
// and a caption containing an apostrophe would break the SQL.
#define CORVANE_IMPORT_ROW(field, caption, table) \
    {"i_fieldid,i_fieldname,i_tablename", "'" field "','" caption "','" table "'"},
// A field name alone does not identify a row: color_name stands for 注册证号 under jxc_goods but for
// 颜色 under jxc_dbsp, and z_name appears for both suppliers and customers. Look rows up by
// i_fieldid together with i_tablename.
const SeedRow kImportRows[] = {CORVANE_IMPORT_CATALOGUE(CORVANE_IMPORT_ROW)};
#undef CORVANE_IMPORT_ROW

// Gives the label layout a complete starting row, with a value for each of the 22 columns, so a
// label can be laid out before anyone has edited the settings. The positions build on one another:
// the code begins at 50 and is 50 high, which puts its end at 100, exactly where tm_foottop places
// the footer. Changing tm_codetop or tm_codeheight alone would make them overlap or leave a gap.
void seedTmdy(SeedWriter& w)
{
    // The brand is a UTF-16 constant and is converted once, then used for both the title and the
    // footer text.
    const QString brand = QString::fromUtf16(vendorShortBrand);
    w.insert({{"tm_width", 100}, {"tm_height", 30}, {"tm_num", 1}, {"tm_padding", 150},
              {"tm_titledisp", 1}, {"tm_title", brand + QStringLiteral("软件标题")},
              {"tm_titleleft", 2}, {"tm_titletop", 2}, {"tm_titlepadding", 2}, {"tm_titlealign", 0},
              {"tm_code", "1234567890"},
              {"tm_codeleft", 2}, {"tm_codetop", 50}, {"tm_codeheight", 50}, {"tm_codetype", 14},
              {"tm_codedisp", 1}, {"tm_footdisp", 1}, {"tm_foot", brand + QStringLiteral("软件脚注")},
              {"tm_footleft", 2}, {"tm_foottop", 100}, {"tm_footpadding", 2}, {"tm_footalign", 0}});
}

// The order of the entries matters, because the table names at the end of the file are bound by
// position. Within an entry the fields are name, columns, built-in rows, seeding function and
// indexes, and trailing ones may be dropped. An entry with a function passes {} for the rows, as
// jxc_fd does, and one with only an index passes {} and nullptr first, as jxc_log does. Entries
// with neither rows nor function, such as jxc_backup, define a table without starting data, so
// readers must cope with finding no row.
const TableDef kTables[] = {
    {"jxc_xtcs",
     "cs_cgdj int, cs_xsdj int, cs_xgdj bit, cs_kc bit, cs_ysdh bit, cs_spbh bit, cs_ct bit, "
     "cs_xt bit, cs_cgyh int, cs_xsyh int, cs_shdj bit, cs_shtc bit, cs_xjyh bit, cs_cbjs int, "
     "cs_xsws int, cs_zjews bit, cs_jews int, cs_ts varchar(64), cs_hbfh nvarchar(4), cs_posdj bit, "
     "cs_tjcyjf bit, cs_posfkws int, cs_posblur bit, cs_poshooktoday bit, cs_barcode bit, "
     "cs_barunique bit, cs_zerocost bit, cs_possk bit, cs_xsjgts int, cs_djsh int, cs_employ bit, "
     "cs_employts int, cs_employdate varchar(20), cs_wxzf bit, cs_mchid varchar(64), "
     "cs_key varchar(64), cs_kp bit, cs_hs bit, cs_tax numeric(28,8), cs_sms bit, cs_hcj bit, "
     "cs_sprk bit, cs_spck bit, cs_lsj bit, cs_scjh bit, cs_scrk bit, cs_spcz bit, cs_dbdj int, "
     "cs_jhzk bit, cs_zdzk numeric(28,8), cs_ht bit, cs_kddy bit, cs_fzdw bit, cs_cgje int, "
     "cs_xsje int, cs_activate bit, cs_activatets int, cs_djrq int, cs_dysx int, cs_cs001 bit, "
     "cs_cs002 bit, cs_cs003 bit, cs_cs004 int, cs_cs005 int, cs_cs006 int, cs_cs007 bit, "
     "cs_cs008 bit, cs_cs009 bit, cs_cs010 bit, cs_cs011 bit, cs_cs012 bit, cs_cs013 bit, "
     "cs_cs014 bit, cs_cs015 bit, cs_cs016 bit, cs_cs017 bit, cs_cs018 bit, cs_cs019 bit, "
     "cs_cs020 bit, cs_cs021 bit, cs_cs022 bit, cs_cs023 bit, cs_cs024 bit, cs_cs025 bit, "
     "cs_cs026 bit, cs_cs027 bit, cs_cs028 bit, cs_cs029 bit, cs_cs030 bit, cs_cs031 int, "
     "cs_cs032 int, cs_cs033 int, cs_bcqdy bit, cs_djzddy bit, cs_djzddysl int, cs_tmzdsc bit, "
     "cs_tmscff int, cs_posrq bit",
     {}, seedXtcs},
    {"jxc_company",
     "c_sn varchar(8), c_name nvarchar(64), c_jc nvarchar(32), c_lxr nvarchar(32), c_tele nvarchar(32), "
     "c_address nvarchar(128)",
     {}, seedCompany},
    {"jxc_role",
     "r_sn varchar(8), r_name nvarchar(32), cggl varchar(64), xsgl varchar(64), kcgl varchar(64), "
     "wlzk varchar(64), tjgl varchar(64), rcgl varchar(64), whgl varchar(64), qtcz varchar(64)",
     {}, seedRole},
    // a_pwd holds a salted one-way hash text ("pbkdf2-sha256$iterations$salt$hash"), which
    // needs more room than a password itself would.
    {"jxc_admin",
     "a_sn varchar(8), a_name nvarchar(32), r_sn varchar(8), a_zreoje numeric(28,8), a_pos bit, "
     "a_pwd varchar(128), a_jy bit, a_jyt int, a_dbsn varchar(8), a_ip varchar(32), a_time varchar(64), "
     "a_fdmc varchar(64)",
     kAdminRows},
    {"jxc_log", "log_time varchar(32), a_name nvarchar(32), log_note nvarchar(200)", {}, nullptr, "log_time"},
    {"jxc_backup",
     "back_auto bit, back_sj int, back_days int, back_path nvarchar(200), back_exit bit"},
    {"jxc_email",
     "e_smtp nvarchar(64), e_sqpwd nvarchar(64), e_email nvarchar(64), e_lx int, e_fj1 bit, e_fj2 bit, "
     "e_fj3 bit, e_fj4 bit, e_fj5 bit, e_fj6 bit, e_fj7 bit, e_fj8 bit, e_fj9 bit, e_send bit, "
     "e_date varchar(16)",
     kEmailRows},
    {"jxc_skin", "skin_name varchar(64), a_name nvarchar(32)", kSkinRows},
    {"jxc_txdisp", "t_mryt varchar(1), t_sjtx varchar(1)", kTxdispRows},
    {"jxc_mryt", "mr_ts nvarchar(200), mr_state varchar(1), mr_rq varchar(32)", kMrytRows},
    {"jxc_tx",
     "tx_dx varchar(32), tx_fs int, tx_fstxt varchar(16), tx_sj varchar(64), tx_note nvarchar(200), "
     "tx_tjsj varchar(32), a_name nvarchar(32), tx_lb int, tx_flag varchar(1), tx_ts varchar(4), "
     "tx_zt varchar(1), g_sn varchar(32)"},
    {"jxc_djbz", "dj_sn varchar(8), dj_name nvarchar(32), dj_pl integer"},
    {"jxc_txm", "tm_code varchar(64)"},
    {"jxc_tm", "g_sn varchar(32), tm_sl numeric(28,8)"},
    {"jxc_fd", "fd_sn varchar(8), fd_name varchar(64), fd_dcrq varchar(32)", {}, seedFd},
    {"jxc_nj",
     "nj_jsrq varchar(16), nj_year varchar(16), nj_xm nvarchar(32), nj_ds int, nj_sl numeric(28,8), "
     "nj_je numeric(28,8)"},
    {"jxc_bqjl", "bq_txt text, bq_flag varchar(8)"},
    {"jxc_ftpcs",
     "ftp_ip varchar(32), ftp_user varchar(32), ftp_pwd varchar(32), ftp_port varchar(8), ftp_folder nvarchar(32)"},
    {"jxc_numeric", "nu_zd nvarchar(64), nu_biao nvarchar(64)"},
    {"jxc_import", "i_fieldid varchar(32), i_fieldname varchar(32), i_tablename varchar(32)", kImportRows},
    {"jxc_importchk",
     "i_fieldid varchar(32), i_excelfield varchar(64), i_sele bit, i_image int, a_name nvarchar(32)",
     {}, nullptr, "a_name"},
    {"jxc_importdata",
     "id_exceldata nvarchar(128), id_status nvarchar(64), id_sele bit, id_image int, a_name nvarchar(32)",
     {}, nullptr, "a_name"},
    {"jxc_tmdy",
     "tm_width int, tm_height int, tm_num int, tm_padding int, tm_titledisp bit, tm_title varchar(64), "
     "tm_titleleft int, tm_titletop int, tm_titlepadding int, tm_titlealign int, tm_code varchar(64), "
     "tm_codeleft int, tm_codetop int, tm_codeheight int, tm_codetype int, tm_codedisp bit, tm_footdisp bit, "
     "tm_foot varchar(64), tm_footleft int, tm_foottop int, tm_footpadding int, tm_footalign int",
     {}, seedTmdy},
    {"jxc_bbgl", "b_sn varchar(8), b_lx int, b_lxmc nvarchar(8), b_name nvarchar(32), b_file varchar(32)"},
    {"jxc_lsfdxx",
     "fd_sn varchar(8), fd_name varchar(64), fd_lxr varchar(32), fd_tele varchar(32), fd_address varchar(128), "
     "fd_note nvarchar(200)"},
};

}  // namespace

// Gives code the same fields, captions and order as the rows seeded into jxc_import, without
// reading the database. Both come from one macro list, so a field added there appears in both; a
// database that was seeded earlier keeps its old rows, however, and can then differ from this
// array.
std::span<const ImportField> importCatalogue()
{
// The empty u"" in front of the caption turns the joined literal into UTF-16, since a prefixed
// literal next to an unprefixed one gives its prefix to the whole. The field and table names stay
// narrow strings.
#define CORVANE_IMPORT_FIELD(field, caption, table) {field, u"" caption, table},
    // Static, because the returned span only points at the array; a plain local would be gone once
    // the function returned.
    static const ImportField fields[] = {CORVANE_IMPORT_CATALOGUE(CORVANE_IMPORT_FIELD)};
#undef CORVANE_IMPORT_FIELD
    return fields;
}

// The span covers every entry, including the tables without starting rows, so the schema list
// picks up a new entry with no further change.
std::span<const TableDef> settingsTables()
{
    return kTables;
}

// The numbers are positions in kTables, from 0 for jxc_xtcs to 24 for jxc_lsfdxx. An entry
// inserted in the middle shifts all that follow: one placed before jxc_txdisp would take position
// 8, and Txdisp would then be bound to the new table without any compile error. Add new entries at
// the end, or renumber every line after the insertion.
CORVANE_DEFINE_TABLE(Xtcs, kTables[0])
CORVANE_DEFINE_TABLE(Company, kTables[1])
CORVANE_DEFINE_TABLE(Role, kTables[2])
CORVANE_DEFINE_TABLE(Admin, kTables[3])
CORVANE_DEFINE_TABLE(Log, kTables[4])
CORVANE_DEFINE_TABLE(Backup, kTables[5])
CORVANE_DEFINE_TABLE(Email, kTables[6])
CORVANE_DEFINE_TABLE(Skin, kTables[7])
CORVANE_DEFINE_TABLE(Txdisp, kTables[8])
CORVANE_DEFINE_TABLE(Mryt, kTables[9])
CORVANE_DEFINE_TABLE(Tx, kTables[10])
CORVANE_DEFINE_TABLE(Djbz, kTables[11])
CORVANE_DEFINE_TABLE(Txm, kTables[12])
CORVANE_DEFINE_TABLE(Tm, kTables[13])
CORVANE_DEFINE_TABLE(Fd, kTables[14])
CORVANE_DEFINE_TABLE(Nj, kTables[15])
CORVANE_DEFINE_TABLE(Bqjl, kTables[16])
CORVANE_DEFINE_TABLE(Ftpcs, kTables[17])
CORVANE_DEFINE_TABLE(Numeric, kTables[18])
CORVANE_DEFINE_TABLE(Import, kTables[19])
CORVANE_DEFINE_TABLE(Importchk, kTables[20])
CORVANE_DEFINE_TABLE(Importdata, kTables[21])
CORVANE_DEFINE_TABLE(Tmdy, kTables[22])
CORVANE_DEFINE_TABLE(Bbgl, kTables[23])
CORVANE_DEFINE_TABLE(Lsfdxx, kTables[24])

}  // namespace db::schema
