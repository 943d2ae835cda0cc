// The dated upgrade. Files of older layouts are made from a new one by taking away what the
// later steps add (columns, tables, rows) and setting the stamp back.

#include "db/column_change.h"
#include "db/errors.h"
#include "db/schema/schema.h"
#include "db/upgrade.h"
#include "tests/support/test_db.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

using testing_support::TestDatabase;

namespace {

// The stamp is the date up to which a file has been upgraded. It lives in the settings table
// jxc_xtcs, so a test can move a file back in time with a plain update.
QString stampOf(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral("select cs_employdate from jxc_xtcs"));
}

void setStamp(db::TF_DataModule& dm, const char* stamp)
{
    // There is no where clause because the settings are read as a single value. The tests call
    // this after their other preparations and directly before the upgrade, or before the lock that
    // the upgrade is to meet.
    dm.execSql(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {stamp});
}

QStringList words(const char* text)
{
    // Adjacent string literals are joined without a separator, so the long lists below end each
    // piece with a blank. Skipping empty parts means that a doubled or trailing blank yields no
    // empty table or column name.
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// The query has to name its result column v. All values are copied into the list and the dataset
// is closed before returning, so a caller can walk the list while it runs further statements on
// the same connection, as dropColumns does when it drops each index found.
QStringList column(db::TF_DataModule& dm, const QString& sql, const db::Params& params = {})
{
    QStringList values;
    db::Dataset& q = dm.openSelectQuery(sql, params);
    for (q.first(); !q.eof(); q.next())
        values << q.fieldByName(u"v").asString();
    q.close();
    return values;
}

// What the engine makes of a declared type; declared lengths mean nothing to it.
QString affinity(const QString& declared)
{
    // The order of the tests matters and follows SQLite's own: INT is looked for before CHAR, and
    // both before REAL. So varchar(32) and nvarchar(64) both give text and compare as equal, while
    // numeric(28,6) matches none of the words and falls through to numeric, which differs from
    // real.
    const QString t = declared.toUpper();
    if (t.contains(u"INT"))
        return QStringLiteral("integer");
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT"))
        return QStringLiteral("text");
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB"))
        return QStringLiteral("real");
    return t.isEmpty() ? QStringLiteral("blob") : QStringLiteral("numeric");
}

// Every table with its columns (affinity, default, collation) and its indexes, as the engine
// sees them. Columns are sorted: an added column stands at the end of its table.
// The same on the server, from its catalogue: type, default and indexes of every column.
QMap<QString, QStringList> serverLayoutOf(db::TF_DataModule& dm)
{
    // Columns and indexes come from one union, so both land in the list of their table. The
    // regular expression cuts an index definition down to what follows "USING btree ", so the
    // index name is not compared. The coalesce around the default is needed because a null operand
    // would turn the whole entry into null.
    QMap<QString, QStringList> layout;
    db::Dataset& q = dm.openSelectQuery(QStringLiteral(
        "select table_name as t, column_name || ' ' || coalesce(domain_name, data_type) || ' ' || coalesce(column_default, '') as v "
        "from information_schema.columns where table_schema=current_schema() and table_name like 'jxc%' "
        "union all select tablename, 'index ' || regexp_replace(indexdef, '^.* USING btree ', '') from pg_indexes "
        "where schemaname=current_schema() and tablename like 'jxc%' and indexname not like '%_pkey'"));
    for (q.first(); !q.eof(); q.next())
        layout[q.fieldByName(u"t").asString()] << q.fieldByName(u"v").asString();
    q.close();
    for (QStringList& cols : layout)
        cols.sort();
    return layout;
}

QMap<QString, QStringList> layoutOf(db::TF_DataModule& dm)
{
    if (testing_support::onServer())
        return serverLayoutOf(dm);
    QMap<QString, QStringList> layout;
    for (const QString& table : column(dm, QStringLiteral("select name as v from sqlite_master where type='table' and name like 'jxc%'"))) {
        QStringList cols;
        db::Dataset& q = dm.openSelectQuery(QStringLiteral("select name, type, dflt_value from pragma_table_info(?)"), {table});
        for (q.first(); !q.eof(); q.next()) {
            // The bytes are held in a variable because the call below takes a pointer into them.
            // The collation comes back as a pointer that belongs to SQLite, so it is copied into a
            // QString straight away and not freed here.
            const QByteArray name = q.fieldByName(u"name").asString().toUtf8();
            const char* collation = nullptr;
            sqlite3_table_column_metadata(dm.ADOConn.handle(), "main", table.toUtf8().constData(), name.constData(), nullptr,
                                          &collation, nullptr, nullptr, nullptr);
            cols << QStringLiteral("%1 %2 %3 %4").arg(QString::fromUtf8(name), affinity(q.fieldByName(u"type").asString()),
                                                      q.fieldByName(u"dflt_value").asString(), QString::fromUtf8(collation));
        }
        q.close();
        // Origin 'c' keeps the indexes made by a create index statement and leaves out those
        // SQLite makes for unique or primary key constraints. The entry holds the index name and
        // its columns in order, so an index recreated under another name counts as a difference
        // here, unlike on the server.
        for (const QString& index :
             column(dm, QStringLiteral("select name || ' on ' || (select group_concat(name) from pragma_index_info(il.name)) as v "
                                       "from pragma_index_list(?) il where origin='c'"),
                    {table}))
            cols << QStringLiteral("index ") + index;
        cols.sort();
        layout.insert(table.toLower(), cols);
    }
    return layout;
}

QStringList schemaText(db::TF_DataModule& dm)
{
    // The server keeps no create statement for a table, so its layout stands in for the text. The
    // map is ordered by table name and its lists are sorted, which makes two calls comparable.
    if (testing_support::onServer()) {
        QStringList text;
        const auto layout = serverLayoutOf(dm);
        for (auto it = layout.cbegin(); it != layout.cend(); ++it)
            text << it.key() + QStringLiteral(": ") + it.value().join(u',');
        return text;
    }
    // This is stricter than layoutOf: it compares the stored create statements themselves, so a
    // change in declared length or column order shows too. Names beginning with sqlite are
    // SQLite's internal objects and are left out.
    return column(dm, QStringLiteral("select type || ' ' || name || ': ' || sql as v from sqlite_master "
                                     "where name not like 'sqlite%' order by name"));
}

// Takes columns away as an older release never had them; their indexes go first, since the
// engine refuses to drop an indexed column.
void dropColumns(db::TF_DataModule& dm, const char* table, const char* columns)
{
    const QString t = QString::fromUtf8(table);
    for (const QString& c : words(columns)) {
        if (testing_support::onServer()) {   // the server drops the column's indexes with it
            dm.execSql(QStringLiteral("alter table %1 drop column %2").arg(t, c));
            continue;
        }
        // An index over several columns goes as a whole as soon as one of them is dropped, so the
        // upgrade has to bring back the complete index and not just the column. The names are
        // compared without regard to case because SQLite keeps the spelling of the declaration.
        for (const QString& index :
             column(dm, QStringLiteral("select il.name as v from pragma_index_list(?) il "
                                       "where exists (select 1 from pragma_index_info(il.name) ii where ii.name=? collate nocase)"),
                    {t, c}))
            dm.execSql(QStringLiteral("drop index %1").arg(index));
        dm.execSql(QStringLiteral("alter table %1 drop column %2").arg(t, c));
    }
}

// One table and the columns to take from it. A column listed here must exist at that moment, since
// dropping a missing one is an error.
struct Drop {
    const char* table;
    const char* columns;   // blank-separated
};

// Both sides are compared as text, so the expected value has to be written the way the database
// prints it, for example 12.5 or 2022-08-28/null. Several columns are joined with || to check them
// in one go.
struct Check {
    const char* sql;       // one value
    const char* expected;
};

void expectValues(db::TF_DataModule& dm, std::initializer_list<Check> checks)
{
    // EXPECT is used and not ASSERT, so one wrong value does not hide the others, and the
    // statement is printed with the failure.
    for (const Check& c : checks)
        EXPECT_EQ(dm.getSqlValue(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

void expectLayout(db::TF_DataModule& dm, const QMap<QString, QStringList>& expected)
{
    const QMap<QString, QStringList> actual = layoutOf(dm);
    // Comparing the names first catches a table that is in the file but not expected, which the
    // loop over the expected tables would pass by. A missing table yields an empty list in the
    // loop and is reported there too.
    EXPECT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
}

}  // namespace

// A new file (empty stamp) or one whose settings were reset to their defaults runs every step:
// the probes find the current layout, only the steps without a probe do work, no table with
// rows is dropped and the users' rows stay.
TEST(Upgrade, NewFileRunsEveryStepAndKeepsLayoutAndRows)
{
    // Both values lie before the first step, which is dated 2014-02-08, so no step is skipped
    // because of its date.
    for (const char* stamp : {"", "1900-01-01"}) {
        SCOPED_TRACE(stamp);
        TestDatabase t(TestDatabase::Tables::All);
        auto& dm = t.dm();
        // These rows give the steps something to do, or to leave alone, in an otherwise current
        // file: a built-in courier is missing while a user's own is present, a role has short and
        // null rights, amounts are null, and the two scratch tables each hold a row.
        for (const char* sql : {
                 "insert into jxc_htgl (ht_sn, ht_name) values ('100001', '年度采购合同')",
                 "delete from jxc_kdgs where kg_sn='1018'",
                 "insert into jxc_kdgs (kg_sn, kg_name) values ('1099', '本地配送')",
                 "insert into jxc_role (r_sn, cggl, xsgl) values ('100002', '10', null)",
                 "update jxc_goods set g_tssp=null, g_tsjf=null",
                 "insert into jxc_yyfy (fy_sc, fy_flag) values ('收入', null)",
                 "insert into jxc_tempspxf (a_name) values ('admin')",
                 "insert into jxc_cfsptmp (a_name) values ('admin')",
             })
            dm.execSql(QString::fromUtf8(sql));
        // Taken before the run because the built-in role 100001 must keep its rights, while role
        // 100002 has its rights extended: '10' becomes '101' and null becomes '1'.
        const QString builtInRights = dm.getSqlValue(QStringLiteral("select cggl || '/' || xsgl from jxc_role where r_sn='100001'"));
        // Read after the rows are in and before the run, so that a difference found afterwards can
        // come only from the upgrade.
        const QStringList schema = schemaText(dm);
        setStamp(dm, stamp);

        db::upgradeDatabase(dm);

        EXPECT_EQ(schemaText(dm), schema) << "nothing is added or rebuilt in a current file";
        EXPECT_EQ(stampOf(dm), db::latestUpgradeStamp());
        EXPECT_EQ(db::latestUpgradeStamp(), QStringLiteral("2022-08-29"));
        // The 24 couriers are the 23 built-in ones, with 1018 put back, plus the user's 1099. The
        // count of 1 for 应付工资 shows that a step which adds the row does not add it a second time.
        expectValues(dm, {
            {"select ht_name from jxc_htgl", "年度采购合同"},
            {"select count(*) from jxc_kdgs where kg_sn in ('1018', '1099')", "2"},
            {"select count(*) from jxc_kdgs", "24"},
            {"select cggl || '/' || xsgl from jxc_role where r_sn='100002'", "101/1"},
            {"select count(*) from jxc_goods where g_tssp=0 and g_tsjf=0", "1"},
            {"select fy_flag from jxc_yyfy where fy_sc='收入'", "2"},
            {"select count(*) from jxc_tempspxf", "1"},   // its steps have probes, which find it current
            {"select count(*) from jxc_cfsptmp", "0"},    // made anew by a step without a probe
            {"select count(*) from jxc_fylx where fy_lx='应付工资'", "1"},
        });
        EXPECT_EQ(dm.getSqlValue(QStringLiteral("select cggl || '/' || xsgl from jxc_role where r_sn='100001'")), builtInRights);
    }
}

// At the latest stamp or after it, nothing runs: not even a transaction is begun, so another
// operator's write lock does not stand in the way, and what a step would add stays missing.
TEST(Upgrade, FileAtTheLatestStampIsLeftAlone)
{
    // The second stamp lies beyond the last step. It has to come out unchanged, so the upgrade
    // must not set a later stamp back to its own latest one.
    for (const char* stamp : {"2022-08-29", "2099-01-01"}) {
        SCOPED_TRACE(stamp);
        TestDatabase t(TestDatabase::Tables::All);
        auto& dm = t.dm();
        // A missing table and a missing column are gaps the steps would fill. If either is back
        // after the run, a step has been carried out in spite of the stamp.
        dm.execSql(QStringLiteral("drop table jxc_import"));
        dropColumns(dm, "jxc_backup", "back_days");
        setStamp(dm, stamp);
        // Should the upgrade try to write after all, it gives up after 50 milliseconds and fails
        // the test without a long wait.
        dm.ADOConn.setLockWaitLimit(std::chrono::milliseconds(50));
        auto other = t.secondUser();
        // Declared after the second connection, so it is destroyed first and the lock is released
        // while that connection is still open.
        db::Transaction lock(other->ADOConn);

        EXPECT_NO_THROW(db::upgradeDatabase(dm));

        EXPECT_FALSE(dm.ADOConn.tableExists(QStringLiteral("jxc_import")));
        EXPECT_FALSE(dm.ADOConn.columnExists(QStringLiteral("jxc_backup"), QStringLiteral("back_days")));
        EXPECT_EQ(stampOf(dm), QString::fromUtf8(stamp));
    }
}

// The oldest layout the steps know: the tables that steps create are missing, and so is every
// column that a step adds. After the upgrade the file has the current layout: the same tables,
// columns with the same types, collations and defaults, and the same indexes; the rows stay.
TEST(Upgrade, OldestLayoutBecomesTheCurrentOne)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // The expectation is read from a newly made file and not written down here, so it follows the
    // table definitions when they change. It must be taken before anything is dropped.
    const auto current = layoutOf(dm);
    const QString goods = dm.getSqlValue(QStringLiteral("select count(*) from jxc_goods"));

    // These tables are removed whole, so none of them may appear in the column list below, where
    // altering a missing table would fail. jxc_numeric is among them, so its presence does not
    // hold back the widening of money columns.
    for (const QString& table : words(
             "jxc_dept jxc_kdgs jxc_htgl jxc_ftpcs jxc_sms jxc_smshy jxc_smscs jxc_khjh jxc_khjhsp jxc_poshb "
             "jxc_tempspxf jxc_tempspxf2 jxc_wxfk jxc_gdzc jxc_import jxc_gnb jxc_bbgl jxc_hyczzs jxc_khjhsptmp "
             "jxc_jxchz jxc_nj jxc_cgsp jxc_cgd jxc_xssp jxc_xsd jxc_tempspbd jxc_cfsptmp jxc_sptjtmp "
             "jxc_importchk jxc_importdata jxc_email jxc_hjxx jxc_numeric"))
        dm.execSql(QStringLiteral("drop table ") + table);
    // When a step is added that brings a new column, the column belongs in this list as well.
    // Without it the test would still pass, but the column would already be there and the step
    // would have nothing to prove.
    const Drop drops[] = {
        {"jxc_backup", "back_days"},
        {"jxc_poscs", "pos_kxjk"},
        {"jxc_yyfy", "gl_djh fy_flag de_sn fy_kmmc fy_chk"},
        {"jxc_lsxsd", "ls_yffs ht_sn ls_zftype ls_transactionid ls_crk"},
        {"jxc_jhd", "j_yf j_bzf j_yffs ht_sn j_crk"},
        {"jxc_xjyh", "xj_ljje xj_chk"},
        {"jxc_xtcs", "cs_ht cs_sms cs_tax cs_zdzk cs_djrq cs_hcj cs_zjews cs_wxzf cs_mchid cs_key cs_jews cs_bcqdy "
                     "cs_cs001 cs_cs002 cs_cs003 cs_dysx cs_cs004 cs_cs005 cs_cs006 cs_cs007 cs_cs008 cs_cs009 "
                     "cs_cs010 cs_cs011 cs_cs012 cs_cs013 cs_cs014 cs_cs015 cs_cs016 cs_cs017 cs_cs018 cs_cs019 "
                     "cs_cs020 cs_hbfh cs_cs021 cs_cs022 cs_cs023 cs_cs024 cs_cs025 cs_cs026 cs_cs027 cs_cs028 "
                     "cs_cs029 cs_cs030 cs_cs031 cs_cs032 cs_cs033"},
        {"jxc_lsxssp", "ls_qxsl ls_bz ls_cbj2 id3 g_tmbz"},
        {"jxc_jhsp", "jh_qxsl jh_bz gl_djh2 id3 g_tmbz"},
        {"jxc_goodslist", "gl_qxsl gl_bz"},
        {"jxc_posprint", "pp_kd"},
        {"jxc_thsp", "id2 th_bz"},
        {"jxc_xsthsp", "id2 th_bz"},
        {"jxc_ghsxx", "ck_sn ck_name ghs_xkrq ghs_jy ghs_shr ghs_jyfw ghs_fr ghs_frno ghs_http ghs_khh ghs_yhzh "
                      "ghs_yyzzh ghs_gsp ghs_gmp ghs_wtsh ghs_zlbzxy ghs_yyrq ghs_gsprq ghs_gmprq ghs_wtrq ghs_zlrq "
                      "ghs_qyxz ghs_zczj ghs_zlrzqk ghs_zlrzrq ghs_ypjyxkz ghs_ypjyxkzrq ghs_spjyxkz ghs_spjyxkzrq "
                      "ghs_ylqxxkz ghs_ylqxxkzrq ghs_elbapz ghs_elbapzrq ghs_wtr ghs_wtrno ghs_wtrrq1 ghs_wtrrq2"},
        {"jxc_khxx", "ck_sn ck_name"},
        {"jxc_rksp", "t_jhrq gl_djh2 t_ccbg t_zlzk t_ysjl t_ysr t_ysrq t_bz"},
        {"jxc_cksp", "t_jhrq t_ccbg t_zlzk t_ysjl t_ysr t_ysrq t_bz"},
        {"jxc_posxsd", "pos_wxje pos_zftype pos_transactionid pos_zfbje"},
        {"jxc_hyxf", "gl_djh xf_wxje xf_zfbje xf_zlje xf_zsrq hs_zsfs hs_myje hs_zsje"},
        {"jxc_posxssp", "t_zp g_tmbz"},
        {"jxc_hyxx", "hy_zjf"},
        {"jxc_user", "ck_sn ck_name u_jy u_tcfs u_zdlr u_tctxt"},
        {"jxc_fpdjb", "fp_kprq"},
        {"jxc_goods", "g_zczh1 g_zczh2 g_zczh3 g_zczh4 g_zczh5 g_zczhyxq g_zhxs dw_name2 g_sptm2 g_tssp g_tsjf "
                      "g_gdcbj g_tclr hj_name"},
        {"jxc_goodsclass", "gc_key"},
        {"jxc_jfsz", "jf_hyr jf_hyr1 jf_hyr2 jf_hyrmy1 jf_hyrmy2 jf_hyrzk"},
        {"jxc_ysyfk_dj", "k_mlje"},
        {"jxc_tkc", "t_dj"},
        {"jxc_company", "c_lxr"},
        {"jxc_dbsp", "g_tmbz"},
        {"jxc_goodstm", "g_tmbz"},
        {"jxc_goodstmp", "g_tmbz"},
        {"jxc_admin", "a_pos a_jy a_jyt a_dbsn a_ip a_time"},
    };
    for (const Drop& d : drops)
        dropColumns(dm, d.table, d.columns);
    setStamp(dm, "");

    db::upgradeDatabase(dm);

    expectLayout(dm, current);
    EXPECT_EQ(stampOf(dm), QStringLiteral("2022-08-29"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_goods")), goods);
    // These values show that added columns are filled in rows that already existed, and that the
    // dropped courier table comes back with its 23 rows. The empty string between the two settings
    // gives the server's || operator the text operand it needs.
    expectValues(dm, {
        {"select ck_sn || '/' || ck_name from jxc_ghsxx where ghs_sn='100001'", "-1/所有仓库"},
        {"select a_pos || '/' || a_jy from jxc_admin where a_sn='100001'", "1/0"},
        {"select cs_cs013 || '' || cs_cs014 || cs_hbfh from jxc_xtcs", "10￥"},
        {"select count(*) from jxc_kdgs", "23"},
    });
}

// Files stamped at some date between the steps: the steps after the stamp run in their order,
// each added column holds the value its step gives it, and rows are kept.
TEST(Upgrade, StepsAfterTheStampSetWhatTheyAdd)
{
    // Each case starts from a current file. The drops come first, then the setup statements, then
    // the stamp, and after the upgrade both the values and the whole layout are checked.
    struct Case {
        const char* name;
        // The date decides which steps are due. With 2014-02-13, for example, the step dated
        // 2014-02-14 is the first to run.
        const char* stamp;
        std::vector<Drop> drops;
        // Runs after the drops, so these statements must not name a dropped column. That is also
        // what makes the rows old ones, whose new columns the step has to fill. The line of CK9
        // has no header on purpose: its date must stay null and prints as '-', while CK1 takes
        // 2015-01-03 from its header.
        std::vector<const char*> setup;
        // In the case about documents, CJ1 has 5 in jh_sl but 2 in jh_rksl and 1 in jh_qxsl, which
        // leaves 2 open, so j_crk is 0. CJ2 has 5 of 5 and gets 1. In the same way XS1 with 4 of 4
        // gets 1 and XS2 with 1 of 4 gets 0.
        std::vector<Check> checks;
        std::vector<Drop> leftOut;   // columns that no step after the stamp brings back
    };
    // The fixed dates rest on the test database taking 2022-08-28 as today: two years on gives
    // 2024-08-28 and twenty years on gives 2042-08-28. The supplier's ghs_xkrq is not dropped but
    // set to 2199-12-31 beforehand, which shows that the step overwrites that column too. In the
    // first case the running balance of a single 12.5 entry is 12.5, and both departments remain
    // because the existing table is not made anew.
    const Case cases[] = {
        {"running balance and expense defaults", "2014-02-13",
         {{"jxc_xjyh", "xj_ljje xj_chk"}, {"jxc_yyfy", "de_sn fy_kmmc fy_chk"}},
         {"insert into jxc_xjyh (xj_je) values (12.5)", "insert into jxc_yyfy (fy_sc) values ('费用')",
          "insert into jxc_dept (de_sn, de_name) values ('100002', '销售部')"},
         {{"select xj_ljje || '/' || xj_chk from jxc_xjyh where xj_je=12.5", "12.5/1"},
          {"select de_sn || '/' || fy_kmmc || '/' || fy_chk || '/' || fy_flag from jxc_yyfy", "100001/现金/1/1"},
          {"select count(*) from jxc_dept", "2"}},
         {}},
        {"line dates from their headers", "2015-03-06",
         {{"jxc_rksp", "t_jhrq"}, {"jxc_cksp", "t_jhrq"}},
         {"insert into jxc_rkd (gl_djh, rk_rq) values ('RK1', '2015-01-02')", "insert into jxc_rksp (gl_djh) values ('RK1')",
          "insert into jxc_ckd (gl_djh, ck_rq) values ('CK1', '2015-01-03')", "insert into jxc_cksp (gl_djh) values ('CK1')",
          "insert into jxc_cksp (gl_djh) values ('CK9')"},
         {{"select t_jhrq from jxc_rksp", "2015-01-02"},
          {"select group_concat(gl_djh || ':' || ifnull(t_jhrq, '-')) from (select * from jxc_cksp order by id) s", "CK1:2015-01-03,CK9:-"}},
         {}},
        // Step 44 compares with a later date than step 45: a file stamped between them runs 44 only.
        {"the later compare date first", "2016-08-20",
         {{"jxc_lsxssp", "ls_cbj2"}, {"jxc_goods", "g_zczh1 g_zczh2 g_zczh3 g_zczh4 g_zczh5"}},
         {"insert into jxc_lsxssp (gl_djh, ls_cbj) values ('XS1', 3.25)"},
         {{"select ls_cbj2 from jxc_lsxssp", "3.25"}},
         {{"jxc_goods", "g_zczh1 g_zczh2 g_zczh3 g_zczh4 g_zczh5"}}},
        {"dates from today", "2016-09-17",
         {{"jxc_goods", "g_zczhyxq"},
          {"jxc_ghsxx", "ghs_shr ghs_jyfw ghs_fr ghs_frno ghs_http ghs_khh ghs_yhzh ghs_yyzzh ghs_gsp ghs_gmp ghs_wtsh "
                        "ghs_zlbzxy ghs_yyrq ghs_gsprq ghs_gmprq ghs_wtrq ghs_zlrq ghs_qyxz ghs_zczj ghs_zlrzqk ghs_zlrzrq "
                        "ghs_ypjyxkz ghs_ypjyxkzrq ghs_spjyxkz ghs_spjyxkzrq ghs_ylqxxkz ghs_ylqxxkzrq ghs_elbapz "
                        "ghs_elbapzrq ghs_wtr ghs_wtrno ghs_wtrrq1 ghs_wtrrq2"}},
         {"update jxc_ghsxx set ghs_xkrq='2199-12-31'"},
         {{"select group_concat(distinct g_zczhyxq) from jxc_goods", "2024-08-28"},
          {"select ghs_yyrq || ' ' || ghs_xkrq || ' ' || ghs_elbapzrq || ' ' || ghs_wtrrq2 from jxc_ghsxx",
           "2042-08-28 2042-08-28 2042-08-28 2042-08-28"},
          {"select ghs_wtrrq1 || '/' || ifnull(ghs_fr, 'null') from jxc_ghsxx", "2022-08-28/null"}},
         {}},
        {"whether documents have all gone in or out", "2021-01-17",
         {{"jxc_jhd", "j_crk"}, {"jxc_lsxsd", "ls_crk"}},
         {"insert into jxc_jhd (j_sn) values ('CJ1')", "insert into jxc_jhd (j_sn) values ('CJ2')",
          "insert into jxc_jhsp (j_sn, jh_sl, jh_rksl, jh_qxsl) values ('CJ1', 5, 2, 1)",
          "insert into jxc_jhsp (j_sn, jh_sl, jh_rksl, jh_qxsl) values ('CJ2', 5, 5, 0)",
          "insert into jxc_lsxsd (gl_djh) values ('XS1')", "insert into jxc_lsxsd (gl_djh) values ('XS2')",
          "insert into jxc_lsxssp (gl_djh, ls_sl, ls_cksl, ls_qxsl) values ('XS1', 4, 4, 0)",
          "insert into jxc_lsxssp (gl_djh, ls_sl, ls_cksl, ls_qxsl) values ('XS2', 4, 1, 0)"},
         {{"select group_concat(j_sn || ':' || j_crk) from (select * from jxc_jhd order by id) s", "CJ1:0,CJ2:1"},
          {"select group_concat(gl_djh || ':' || ls_crk) from (select * from jxc_lsxsd order by id) s", "XS1:1,XS2:0"}},
         {}},
        {"operators, gift rules and the wage expense type", "2020-08-15",
         {{"jxc_admin", "a_pos"}, {"jxc_hyxf", "xf_zsrq hs_zsfs hs_myje hs_zsje"}},
         {"insert into jxc_admin (a_sn, a_name) values ('100002', 'clerk')", "drop table jxc_hyczzs",
          "delete from jxc_fylx where fy_lx='应付工资'", "insert into jxc_hyxf (hy_sn) values ('100001')"},
         {{"select group_concat(a_sn || ':' || a_pos) from (select * from jxc_admin order by id) s", "100001:1,100002:0"},
          {"select xf_zsrq || '/' || hs_zsfs from jxc_hyxf", "/0"},
          {"select hs_myje + hs_zsje from jxc_hyxf", "0"},
          {"select fy_fx || '/' || fy_note from jxc_fylx where fy_lx='应付工资'", "0/人员工资支出"}},
         {}},
        {"members, lending lines and the import catalogue", "2015-03-22",
         {{"jxc_hyxx", "hy_zjf"}, {"jxc_khjhsp", "jh_zje jh_sl2"}},
         {"insert into jxc_hyxx (hy_sn, hy_jf) values ('100002', 120)", "insert into jxc_khjhsp (jh_sl) values (7)",
          "update jxc_goods set gg_jm='X', color_jm='Y'", "delete from jxc_import where i_fieldid='color_jm'"},
         {{"select hy_zjf from jxc_hyxx where hy_sn='100002'", "120"},
          {"select jh_zje from jxc_khjhsp", "0"},
          {"select jh_sl2 from jxc_khjhsp", "7"},
          {"select group_concat(distinct gg_jm || color_jm) from jxc_goods", ""},
          {"select count(*) from jxc_import where i_fieldid='color_jm'", "1"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t(TestDatabase::Tables::All);
        auto& dm = t.dm();
        // Taken before the drops, so it describes the current layout. The columns in leftOut are
        // then removed from it.
        auto expected = layoutOf(dm);
        for (const Drop& d : c.drops)
            dropColumns(dm, d.table, d.columns);
        for (const char* sql : c.setup)
            dm.execSql(QString::fromUtf8(sql));
        // The table names must match the lower-case keys of the layout. A misspelt one would add
        // an empty entry to the map, and the comparison of table names would then fail.
        for (const Drop& d : c.leftOut)
            for (const QString& col : words(d.columns))
                expected[QString::fromUtf8(d.table)].removeIf([&](const QString& entry) {
                    // The blank after the name makes it a match of the whole column name, so that
                    // g_zczh1 would not also take out a longer name beginning the same way. An
                    // index entry goes when it mentions the column anywhere, because dropColumns
                    // removed that index as well.
                    return entry.startsWith(col + u' ') || (entry.startsWith(u"index ") && entry.contains(col));
                });
        setStamp(dm, c.stamp);

        db::upgradeDatabase(dm);

        EXPECT_EQ(stampOf(dm), QStringLiteral("2022-08-29"));
        for (const Check& check : c.checks)
            EXPECT_EQ(dm.getSqlValue(QString::fromUtf8(check.sql)), QString::fromUtf8(check.expected)) << check.sql;
        expectLayout(dm, expected);
    }
}

// What a change of declared type means here: money columns that a file declares with numeric
// affinity become REAL (values, ids and the id counter kept), a text column compared with
// letter case gets the collation of the current layout, and with the marker table present
// nothing is widened again.
TEST(Upgrade, TypeChangesRebuildOnlyWhereTheEngineTreatsValuesDifferently)
{
    SKIP_ON_SERVER("column affinities and the id counter of the file");
    struct Case {
        const char* name;
        const char* stamp;
        const char* table;
        const char* oldColumns;       // the table as the older file declares it, after `id`
        std::vector<const char*> rows;
        // True removes jxc_numeric before the run. False keeps it, and the money column then has
        // to stay as the old file declared it.
        bool dropMarker;
        std::vector<Check> checks;
        // The id that the first insert after the upgrade must receive, which shows whether the
        // rebuilt table took over the counter of the old one.
        const char* nextId;           // ids are never used twice
    };
    // With numeric affinity SQLite stores 10 as an integer, so 10 / 4 gives 2. Once the column is
    // REAL the same expression gives 2.5, and this is how the first two cases tell widened from
    // untouched. In the first case row 9 is inserted and deleted again, which leaves the counter
    // at 9 although 5 is the highest id present. In the third, 'abc' is found as 'ABC' only with a
    // collation that ignores letter case.
    const Case cases[] = {
        {"narrow money column widened", "2021-12-28", "jxc_xjyh",
         "xj_rq varchar(32) COLLATE NOCASE, xj_je numeric(28,6), xj_note nvarchar(200) COLLATE NOCASE",
         {"insert into jxc_xjyh (id, xj_je, xj_note) values (5, 10, 'abc')",
          "insert into jxc_xjyh (id, xj_je) values (9, 1)", "delete from jxc_xjyh where id=9"},
         true,
         {{"select type from pragma_table_info('jxc_xjyh') where name='xj_je'", "REAL"},
          {"select xj_je / 4 from jxc_xjyh where id=5", "2.5"},
          {"select count(*) from jxc_xjyh where xj_note='ABC'", "1"},
          {"select seq from sqlite_sequence where name='jxc_xjyh'", "9"}},
         "10"},
        {"marker present", "2021-12-28", "jxc_xjyh", "xj_rq varchar(32) COLLATE NOCASE, xj_je numeric(28,6)",
         {"insert into jxc_xjyh (id, xj_je) values (5, 10)"},
         false,
         {{"select type from pragma_table_info('jxc_xjyh') where name='xj_je'", "numeric(28,6)"},
          {"select xj_je / 4 from jxc_xjyh where id=5", "2"}},
         "6"},
        {"text compared with letter case", "2020-05-20", "jxc_dept", "de_sn varchar(8), de_name varchar(32)",
         {"insert into jxc_dept (id, de_sn, de_name) values (3, '100003', 'abc')"},
         false,
         {{"select count(*) from jxc_dept where de_name='ABC' and id=3", "1"},
          {"select type from pragma_table_info('jxc_dept') where name='de_name'", "nvarchar(64)"},
          {"select count(*) from jxc_dept where de_sn='100003'", "1"}},
         "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t(TestDatabase::Tables::All);
        auto& dm = t.dm();
        // The current table is replaced by one with the older declaration before the rows go in.
        // Dropping it also clears its entry in sqlite_sequence, so the counter reflects just the
        // rows of the case.
        dm.execSql(QStringLiteral("drop table %1").arg(QString::fromUtf8(c.table)));
        dm.execSql(QStringLiteral("create table %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, %2)")
                       .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.oldColumns)));
        for (const char* sql : c.rows)
            dm.execSql(QString::fromUtf8(sql));
        if (c.dropMarker)
            dm.execSql(QStringLiteral("drop table jxc_numeric"));
        // jxc_goods is not altered by this test. Its create statement is kept so that the run can
        // be shown to leave a table alone that needs no change.
        const QString goods = dm.getSqlValue(QStringLiteral("select sql from sqlite_master where name='jxc_goods'"));
        setStamp(dm, c.stamp);

        db::upgradeDatabase(dm);

        for (const Check& check : c.checks)
            EXPECT_EQ(dm.getSqlValue(QString::fromUtf8(check.sql)), QString::fromUtf8(check.expected)) << check.sql;
        EXPECT_EQ(dm.getSqlValue(QStringLiteral("select sql from sqlite_master where name='jxc_goods'")), goods)
            << "a table whose columns are already right is not rebuilt";
        EXPECT_TRUE(dm.ADOConn.tableExists(QStringLiteral("jxc_numeric")));
        // A null id makes AUTOINCREMENT choose the number, one above the highest ever used. In the
        // first case that is 10; had the rebuild lost the counter, it would be 6, following the
        // remaining row 5.
        dm.execSql(QStringLiteral("insert into %1 (id) values (null)").arg(QString::fromUtf8(c.table)));
        EXPECT_EQ(dm.getSqlValue(QStringLiteral("select max(id) from %1").arg(QString::fromUtf8(c.table))),
                  QString::fromUtf8(c.nextId));
    }
}

// A step that fails leaves the file as it was before it - stamp and work - and the error
// names the step. Once the cause is gone, the next run does the step. Steps 44 and 45 run in
// one transaction: the stamp of 44 would otherwise tell the next run that 45 had run too.
TEST(Upgrade, FailedStepChangesNothingAndRunsAgain)
{
    // The dropped column is work that the run should do and then lose again, and the broken table
    // is where the run fails. Both have to belong to steps of the same transaction, otherwise the
    // column would be kept.
    struct Case {
        const char* stamp;
        Drop drop;
        const char* row;           // a row the step gives the dropped column a value in
        const char* brokenTable;   // replaced by a view, which no column can be added to
        const char* step;          // how the message names the failed step
        Check afterRepair;
    };
    // Each stamp is the day before the date of the failing step. In the second case step 44 is due
    // as well, since it compares with a later date, and the column it adds must vanish when step
    // 45 fails.
    const Case cases[] = {
        {"2014-02-13", {"jxc_xjyh", "xj_ljje"}, "insert into jxc_xjyh (xj_je) values (8)", "jxc_yyfy", "第5步（2014-02-14）",
         {"select xj_ljje from jxc_xjyh where xj_je=8", "8"}},
        {"2016-08-11", {"jxc_lsxssp", "ls_cbj2"}, "insert into jxc_lsxssp (ls_cbj) values (8)", "jxc_goods", "第45步（2016-08-12）",
         {"select ls_cbj2 from jxc_lsxssp where ls_cbj=8", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TestDatabase t(TestDatabase::Tables::All);
        auto& dm = t.dm();
        dropColumns(dm, c.drop.table, c.drop.columns);
        dm.execSql(QString::fromUtf8(c.row));
        const QString broken = QString::fromUtf8(c.brokenTable);
        dm.execSql(QStringLiteral("drop table ") + broken);
        // The view offers a column named id and nothing else. The columns the step looks for are
        // therefore missing, and the attempt to add one is refused.
        dm.execSql(QStringLiteral("create view %1 as select 1 as id").arg(broken));
        setStamp(dm, c.stamp);

        // A run that does not throw is recorded as a failure, and the checks below are still made.
        // An exception of another type is not caught and fails the test by itself.
        try {
            db::upgradeDatabase(dm);
            ADD_FAILURE() << "the upgrade went through a view";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.step))) << e.message().toStdString();
            // The text tells the user that the upgrade will be tried again at the next login,
            // which holds because the stamp has not moved.
            EXPECT_TRUE(e.message().contains(QStringLiteral("下次登录时将重新进行"))) << e.message().toStdString();
        }
        EXPECT_EQ(stampOf(dm), QString::fromUtf8(c.stamp));
        EXPECT_FALSE(dm.ADOConn.columnExists(QString::fromUtf8(c.drop.table), QString::fromUtf8(c.drop.columns)))
            << "the work of the failed run is undone";

        // The cause is removed by putting a real table in the place of the view, with the current
        // layout. The second run uses the same connection, so the failed run must not have left a
        // transaction open on it.
        dm.execSql(QStringLiteral("drop view ") + broken);
        db::schema::createTableNamed(dm, broken);
        db::upgradeDatabase(dm);

        EXPECT_EQ(stampOf(dm), QStringLiteral("2022-08-29"));
        // The row inserted before the failure is still there and now has its value: the 8 in xj_je
        // gives a running balance of 8, and the 8 in ls_cbj is copied to ls_cbj2.
        EXPECT_EQ(dm.getSqlValue(QString::fromUtf8(c.afterRepair.sql)), QString::fromUtf8(c.afterRepair.expected));
    }
}

// Another operator holding the write lock: the first step due cannot begin; the run stops
// there with the busy message and goes through once the lock is gone.
TEST(Upgrade, WriteLockOfAnotherOperatorStopsTheRunUntilReleased)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dropColumns(dm, "jxc_backup", "back_days");
    // The row is inserted while back_days is missing, so the 0 checked at the end is a value given
    // to an existing row.
    dm.execSql(QStringLiteral("insert into jxc_backup (back_auto) values (1)"));
    setStamp(dm, "");
    // Keeps the wait for the lock short, as the test expects the wait to run out.
    dm.ADOConn.setLockWaitLimit(std::chrono::milliseconds(50));
    {
        // The enclosing block limits the lock: at its end the transaction goes first and the
        // second connection after it, which frees the file for the run below.
        auto other = t.secondUser();
        db::Transaction lock(other->ADOConn);
        try {
            db::upgradeDatabase(dm);
            ADD_FAILURE() << "the upgrade wrote past another operator's lock";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据库升级第1步（2014-02-08）未能完成"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("其他用户"))) << e.message().toStdString();
        }
        // An empty stamp shows that neither the first step nor a later one was recorded. The run
        // must stop at the step that cannot begin and not go on to the next.
        EXPECT_EQ(stampOf(dm), QString());
    }
    // The same connection tries again without being reopened, so the refused attempt must leave it
    // usable.
    db::upgradeDatabase(dm);
    EXPECT_EQ(stampOf(dm), QStringLiteral("2022-08-29"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select back_days from jxc_backup")), QStringLiteral("0"));
}
