// Built-in rows and layout of the settings tables.

#include "db/schema/schema.h"
#include "db/schema/settings_tables.h"
#include "tests/db/schema_group_checks.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

#include <algorithm>

using schema_checks::rowsById;
using schema_checks::SeedCase;
using testing_support::TestDatabase;

// Checks the settings tables at three depths: the exact built-in rows of each table, every default
// in the single settings row, and the text and order of the larger catalogues. The first test runs
// all routines through the shared helper, where tables too wide or too long to spell out are
// checked by row count alone. The later tests then cover those: jxc_xtcs column by column against
// its definition, the tips by selected texts, and the import catalogue against the columns of the
// tables it names.
TEST(SchemaSettings, EachRoutineLeavesExactlyItsBuiltInRows)
{
    using namespace db::schema;
    // A rights field is a string of 60 characters, one per right, and the built-in role has each
    // of them set to 1.
    const QString allRights(60, u'1');
    // The string is repeated eight times, once for each of the columns cggl to qtcz in the
    // jxc_role case, and joined with the same bar that separates cells.
    const QString role = QStringLiteral("100001|系统管理员|") + QStringList(8, allRights).join(u'|');
    // A case with a null column list gives the expected number of rows as its last value instead
    // of their contents: 1, 16 and 85 for jxc_xtcs, jxc_mryt and jxc_import.
    const SeedCase cases[] = {
        {createXtcsTable, "jxc_xtcs", nullptr, {}, 1},
        {createCompanyTable, "jxc_company", "c_sn,c_name,c_jc,c_lxr,c_tele,c_address",
         {"100001|tessaro软件有限公司|tessaro软件||0571-12345678|"}},
        {createRoleTable, "jxc_role", "r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,whgl,qtcz", {role}},
        {createAdminTable, "jxc_admin", "a_sn,a_name,r_sn,a_pwd,a_zreoje,a_pos,a_jy,a_jyt,a_dbsn,a_ip,a_time,a_fdmc",
         {"100001|admin|100001||0|True|False|0||||"}},
        {createLogTable, "jxc_log", "log_time", {}},
        {createBackupTable, "jxc_backup", "back_path", {}},
        {createEmailTable, "jxc_email",
         "e_smtp,e_sqpwd,e_email,e_lx,e_fj1,e_fj2,e_fj3,e_fj4,e_fj5,e_fj6,e_fj7,e_fj8,e_fj9,e_send,e_date",
         {"|||0|False|False|False|False|False|False|False|False|False|False|"}},
        {createSkinTable, "jxc_skin", "skin_name,a_name", {"iMaginary|admin"}},
        {createTxdispTable, "jxc_txdisp", "t_mryt,t_sjtx", {"1|0"}},
        {createMrytTable, "jxc_mryt", nullptr, {}, 16},
        {createTxTable, "jxc_tx", "tx_dx", {}},
        {createDjbzTable, "jxc_djbz", "dj_sn", {}},
        {createTxmTable, "jxc_txm", "tm_code", {}},
        {createTmTable, "jxc_tm", "g_sn", {}},
        {createFdTable, "jxc_fd", "fd_sn,fd_name,fd_dcrq", {"100001|tessaro旗舰店|"}},
        {createNjTable, "jxc_nj", "nj_jsrq", {}},
        {createBqjlTable, "jxc_bqjl", "bq_txt", {}},
        {createFtpcsTable, "jxc_ftpcs", "ftp_ip", {}},
        {createNumericTable, "jxc_numeric", "nu_zd", {}},
        {createImportTable, "jxc_import", nullptr, {}, 85},
        {createImportchkTable, "jxc_importchk", "i_fieldid", {}},
        {createImportdataTable, "jxc_importdata", "id_exceldata", {}},
        {createTmdyTable, "jxc_tmdy",
         "tm_width,tm_height,tm_num,tm_padding,tm_titledisp,tm_title,tm_titleleft,tm_titletop,tm_titlepadding,"
         "tm_titlealign,tm_code,tm_codeleft,tm_codetop,tm_codeheight,tm_codetype,tm_codedisp,tm_footdisp,"
         "tm_foot,tm_footleft,tm_foottop,tm_footpadding,tm_footalign",
         {"100|30|1|150|True|tessaro软件标题|2|2|2|0|1234567890|2|50|50|14|True|True|tessaro软件脚注|2|100|2|0"}},
        {createBbglTable, "jxc_bbgl", "b_sn", {}},
        {createLsfdxxTable, "jxc_lsfdxx", "fd_sn", {}},
    };
    // A routine added to the group fails here until it gets a case above.
    ASSERT_EQ(std::size(cases), settingsTables().size());

    TestDatabase t;
    auto& dm = t.dm();
    // The company's telephone is the installation's.
    db::Installation installation = dm.installation();
    // Changing a copy of the current installation keeps its other fields as they were. The new
    // number has to be set before the routines run, because createCompanyTable writes it into the
    // row expected above.
    installation.vendorPhone = QStringLiteral("0571-12345678");
    dm.setInstallation(installation);
    schema_checks::expectBuiltInRows(dm, cases);
}

// Every setting has its default; those that are not off, zero or empty are listed here, and
// no setting is left NULL.
TEST(SchemaSettings, TheSettingsRowHoldsEveryDefault)
{
    // Values are given as the text that asString() returns, so a bit that is on reads "True" and a
    // number reads "2".
    const std::pair<const char*, const char*> notZero[] = {
        {"cs_xgdj", "True"},     {"cs_kc", "True"},        {"cs_spbh", "True"},         {"cs_cbjs", "2"},
        {"cs_xsws", "2"},        {"cs_hbfh", "￥"},         {"cs_posfkws", "2"},         {"cs_posblur", "True"},
        {"cs_poshooktoday", "True"}, {"cs_xsjgts", "1"},   {"cs_employ", "True"},       {"cs_activate", "True"},
        {"cs_activatets", "1"},  {"cs_cs013", "True"},     {"cs_posrq", "True"},
    };
    TestDatabase t;
    auto& dm = t.dm();
    db::schema::createXtcsTable(dm);
    const db::TableDef* def = db::schema::findTable(u"jxc_xtcs");
    // The definition is dereferenced in the loop below, so the test cannot go on without it.
    ASSERT_NE(def, nullptr);

    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select * from jxc_xtcs"));
    ASSERT_EQ(q.recordCount(), 1);
    // The loop follows the definition and not a list kept here, so a new setting is checked at
    // once: it must default to off, zero or empty, or be added to notZero.
    for (const db::ColumnDef& col : db::columnsOf(*def)) {
        SCOPED_TRACE(col.name.toStdString());
        const auto named = std::find_if(std::begin(notZero), std::end(notZero),
                                        [&](const auto& p) { return col.name == QString::fromUtf8(p.first); });
        // The string stays empty for text columns that are not listed. Listed names are looked up
        // first, so cs_xgdj expects "True" although the rule for bit columns would give "False".
        QString expected;
        if (named != std::end(notZero))
            expected = QString::fromUtf8(named->second);
        else if (col.declared == u"bit")
            expected = QStringLiteral("False");
        else if (col.declared == u"int" || col.declared.startsWith(u"numeric"))
            expected = QStringLiteral("0");
        // NULL is tested separately because a NULL text column could also read as empty and pass
        // the comparison below.
        EXPECT_FALSE(q.fieldByName(col.name).isNull());
        EXPECT_EQ(q.fieldByName(col.name).asString(), expected);
    }
    q.close();
}

// The tips are shown as they stand, trailing blanks and ASCII quotes included.
TEST(SchemaSettings, TheTipsKeepTheirExactText)
{
    TestDatabase t;
    auto& dm = t.dm();
    db::schema::createMrytTable(dm);
    // One distinct line over all rows means that every tip has state 0 and the same date. A NULL
    // in either column would make the joined value NULL and so add a second line.
    EXPECT_EQ(schema_checks::rowsOf(dm, QStringLiteral("select distinct mr_state||'/'||mr_rq from jxc_mryt")),
              QStringList{QStringLiteral("0/2011-1-1")});
    // The where clause is passed along with the table name. The pattern matches texts that end in
    // a blank, so a tip trimmed by an editor drops out of this list.
    EXPECT_EQ(rowsById(dm, QStringLiteral("jxc_mryt where mr_ts like '% '"), QStringLiteral("id")),
              (QStringList{"11", "13", "14", "16"}));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select mr_ts from jxc_mryt where id=1")),
              QStringLiteral("同一个操作员不可以同时在不同的机器上登录，因为系统要记录正在操作的操作员。"
                             "保存单据时会保存呢操作员的信息，如果同时登录可能会造成单据信息的重复。"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select mr_ts from jxc_mryt where id=11")),
              QStringLiteral("系统对商品成本价，采用加权平均算法! "));
    // This tip has both ASCII quotes inside the text and a blank at the end.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select mr_ts from jxc_mryt where id=14")),
              QStringLiteral("在\"进销存统计\"功能中，可以查询不同商品的在不同的仓库的发生变化的明细信息，"
                             "可以准确看出该商品在各个仓库的变化及库存情况! "));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select mr_ts from jxc_mryt where id=16")),
              QStringLiteral("系统中的商品进价可以屏蔽，使有些用户不能看到进价，确保某些信息的保密与安全。 "));
}

// The import catalogue lists goods, supplier, customer, member and transfer-line fields in
// that order; every goods, supplier and customer field names a column of its table, but the
// class name, which the goods import turns into a class code.
TEST(SchemaSettings, TheImportCatalogueNamesRealColumns)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    const QStringList rows = rowsById(dm, QStringLiteral("jxc_import"), QStringLiteral("i_tablename,i_fieldid,i_fieldname"));
    // The size is asserted before first() and last(), which need a list that is not empty.
    ASSERT_EQ(rows.size(), 85);
    EXPECT_EQ(rows.first(), QStringLiteral("jxc_goods|g_sn|商品编号"));
    EXPECT_EQ(rows.last(), QStringLiteral("jxc_dbsp|db_sl|数量"));

    QStringList runs;   // "table:number of rows" for each run of one table
    for (const QString& row : rows) {
        const QStringList cells = row.split(u'|');
        const QString table = cells[0];
        // The colon belongs to the comparison: without it, "jxc_goods" would also match a last run
        // such as "jxc_goodsclass:1" and the two tables would be counted as one.
        if (runs.isEmpty() || !runs.last().startsWith(table + u':'))
            runs << table + QStringLiteral(":0");
        QString& run = runs.last();
        // The number after the colon is read, raised by one and written back, so a new run goes
        // from "jxc_goods:0" to "jxc_goods:1" on its first row.
        run = table + u':' + QString::number(run.section(u':', 1).toInt() + 1);

        // Rows of the member and transfer-line tables are counted but not looked up in their
        // definitions.
        if ((table == u"jxc_goods" || table == u"jxc_ghsxx" || table == u"jxc_khxx") && cells[1] != u"gc_name") {
            const auto cols = db::columnsOf(*db::schema::findTable(table));
            EXPECT_TRUE(std::any_of(cols.begin(), cols.end(), [&](const db::ColumnDef& c) { return c.name == cells[1]; }))
                << row.toStdString();
        }
    }
    // The runs add up to the 85 rows: 25 + 28 + 10 + 16 + 6. Because runs are counted and not
    // totals, a table whose fields were split by another one would appear twice here and fail.
    EXPECT_EQ(runs, (QStringList{"jxc_goods:25", "jxc_ghsxx:28", "jxc_khxx:10", "jxc_hyxx:16", "jxc_dbsp:6"}));
}
