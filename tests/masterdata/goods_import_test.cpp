/*
 * Runs product imports from start to end and compares the resulting tables with the expected rows.
 * For workbooks, a MappingImport opens the file and maps its columns, stage() writes the rows to a
 * staging list, and run() checks and imports the ticked ones; GoodsImport supplies what is
 * particular to products. The steps have to come in this order, and what they keep between them is
 * stored per operator. The fixed templates take a shorter way: a check function writes marked rows
 * to a scratch table, and an import function then works from those marks.
 */
#include "common/mapping_import.h"
#include "masterdata/goods_import.h"
#include "masterdata/goods_template_imports.h"
#include "tests/masterdata/goods_fixture.h"
#include "tests/support/import_checks.h"
#include "tests/support/test_workbooks.h"

#include <gtest/gtest.h>

using common::ImportOptions;
using common::MappingImport;
using masterdata::GoodsImport;
using masterdata_test::GoodsFixture;
using testing_support::BookRow;
using testing_support::writeBook;

namespace {

// Turns a UTF-8 literal into a QString; short because nearly every value in the tables below needs
// it.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Starts with one extra class and one product whose code, name and barcode are the ones later rows
// collide with.
struct ImportFixture : GoodsFixture {
    ImportFixture()
    {
        addClass(s("敷料"), s("1001"), 1);   // key and class id 3, codes "300xxxxx"
        // Code 20000001, name 纱布 and barcode 6900 are thereby taken; it also makes 20000002 the
        // next automatic code of class 1000.
        addGoods(s("20000001"), s("纱布"), {{"dw_name", s("盒")}, {"g_sptm", s("6900")}, {"gc_cid", 2}});
    }
    // A test that works with two books gives the second a name of its own, so the first file is
    // left alone.
    QString book(const std::vector<BookRow>& rows, const char* name = "goods.xlsx")
    {
        const QString path = t.folder() + s(name);
        writeBook(path, rows);
        return path;
    }
    // What a column of the staging list holds, row after row.
    QStringList staged(MappingImport& m, const char* field) { return testing_support::stagedColumn(dm(), m, field); }
    // The product's columns (names separated by ","), joined by "/" as their texts read.
    QString goods(const char* columns, const QString& code)
    {
        // The column names become part of the statement, while the code is bound as a parameter.
        return rows(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(s(columns)), {code});
    }
    // Columns are joined by "/" and rows by "|", as in "盒/12/42/24/48|桶/6/21/12/24".
    QString rows(const QString& sql, const db::Params& params = {}) { return testing_support::rowsOf(dm(), sql, params); }
};

}  // namespace

// The column map: captions of the catalogue are ticked and mapped, the others not; unticking
// unmaps; of two columns on one field the later feeds it; without a column on the name there
// is nothing to stage or import.
TEST(GoodsImport, ColumnMap)
{
    ImportFixture f;
    GoodsImport goods(f.dm());
    // Code and id of one class for the whole run. With an empty code and id "1", as in other
    // tests, each row names its class itself.
    goods.setClass(s("1000"), s("2"));
    MappingImport m(f.dm(), f.state.curOperatorName, goods);
    // A file that is not there gives false, not an exception.
    EXPECT_FALSE(m.openWorkbook(f.t.folder() + s("missing.xlsx")));
    // The headings mix the cases: 进价 and 名称 are no captions of the catalogue, and 预设售价 has blanks
    // around it that must not prevent its match.
    const QString path = f.book({{s("商品名称"), s("单位"), s("进价"), s("商品编号"), s("名称"), s(" 预设售价 ")},
                                 {s("口罩"), s("盒"), 1, s("K1"), s("医用口罩"), 2.5}});
    ASSERT_TRUE(m.openWorkbook(path));
    EXPECT_EQ(m.columnCount(), 6);
    // The statement and its parameters stay the same while the map changes, so they are fetched
    // once and run again for each look.
    const auto [sql, params] = m.columnMapQuery();
    // Writes a map row as heading:field:tick:caption, so "单位:dw_name:1:单位" is ticked and mapped,
    // and "进价::0:" is neither.
    const auto map = [&] {
        db::Dataset& q = f.dm().openSelectQuery(sql, params);
        QStringList rows;
        for (int r = 0; r < q.recordCount(); ++r)
            rows << q.text(r, q.fieldIndex(u"i_excelfield")) + u':' + q.text(r, q.fieldIndex(u"i_fieldid")) + u':'
                        + (q.value(r, q.fieldIndex(u"i_sele")).toBool() ? u'1' : u'0') + u':'
                        + q.text(r, q.fieldIndex(u"i_fieldname"));
        q.close();
        return rows;
    };
    EXPECT_EQ(map(), (QStringList{s("商品名称:g_name:1:商品名称"), s("单位:dw_name:1:单位"), s("进价::0:"),
                                  s("商品编号:g_sn:1:商品编号"), s("名称::0:"), s("预设售价:g_sj:1:预设售价")}));
    // Finds the id of a map row by its position in the sheet, counted from 0: id(1) is 单位 and
    // id(4) is 名称. The operator's name keeps other operators' maps out.
    const auto id = [&](int row) {
        return f.value(QStringLiteral("select id from jxc_importchk where a_name=? order by id limit 1 offset %1").arg(row),
                       {f.state.curOperatorName})
            .toLongLong();
    };
    m.setColumnField(id(4), s("g_name"));   // unticked: stays unmapped
    m.setColumnTicked(id(4), true);
    m.setColumnField(id(4), s("ghs_name"));   // no field of products
    // Ticked but without a field: the assignment made before the tick was not remembered, and the
    // unknown field was refused.
    EXPECT_EQ(map()[4], s("名称::1:"));
    // Columns 0 and 4 now both feed g_name, which sets up the staging check below.
    m.setColumnField(id(4), s("g_name"));
    m.setColumnTicked(id(1), false);
    // Unticking clears the field as well as the tick.
    EXPECT_EQ(map()[1], s("单位::0:"));
    m.setColumnTicked(id(1), true);
    EXPECT_EQ(map()[1], s("单位::1:")) << "ticked again, the column waits for its field";

    // Staging succeeds although the unit column has no field at this point; a missing unit is
    // reported by run(), not here.
    EXPECT_EQ(m.stage(testing_support::tickedOptions({GoodsImport::kAutoCode}), true), 1);
    EXPECT_EQ(f.staged(m, "id_exceldata"), QStringList{s("[20000002]医用口罩")}) << "the later column feeds the name";

    m.setColumnTicked(id(0), false);
    m.setColumnTicked(id(4), false);
    // With both name columns unticked, stage() answers 0 and run() gives an empty optional instead
    // of an outcome with zero rows.
    EXPECT_EQ(m.stage({}, true), 0);
    EXPECT_FALSE(m.run({}).has_value()) << "模板中没有数据";
}

// Each row's status, in the order the checks run, under the class of step one or each row's
// own, with and without the staging page's checks; a blank line and a name of blanks are
// passed over and not counted, an unticked row is cancelled.
TEST(GoodsImport, RowStatuses)
{
    // Each row is built to fail one check, or to sit on the edge of one: 1234 months pass with
    // four digits where 12345 fail, and the second A1 clashes with a product imported earlier in
    // the same run. QVariant() is an empty cell that keeps later cells in their columns; cells
    // left off at the end are empty too.
    const std::vector<BookRow> rows = {
        {s("商品编号"), s("商品名称"), s("单位"), s("商品类别"), s("商品条码"), s("预设进价"), s("最低库存"),
         s("有效期(月)")},
        {s("A1"), s("口罩"), s("盒"), s("默认类别")},
        {s("A2"), s("无单位"), QVariant(), s("默认类别")},
        {s("A3"), s("无类别"), s("个"), QVariant()},
        {s("A4"), s("怪类别"), s("个"), s("没有的类别")},
        {s("20000001"), s("重码"), s("个"), s("默认类别")},
        {s("A5"), s("重条码"), s("个"), s("默认类别"), s("6900")},
        {s("A6"), s("纱布"), s("个"), s("默认类别")},
        {s("A7"), s("价格字"), s("个"), s("默认类别"), QVariant(), s("abc")},
        {},
        {s("A8"), s("长效期"), s("个"), s("默认类别"), QVariant(), QVariant(), QVariant(), s("12345")},
        {s("A9"), s("分数库存"), s("个"), s("默认类别"), QVariant(), QVariant(), 2.5},
        {s("A10"), s("   "), s("个"), s("默认类别")},
        {s("A11"), s("效期1234"), s("个"), s("敷料"), s("6900"), QVariant(), QVariant(), s("1234")},
        {s("A1"), s("又一个A1"), s("个"), s("默认类别")},
        {s("A12"), s("不导入"), s("个"), s("默认类别")},
    };
    const QString ok = s("导入成功");
    const QString unit = s("导入失败,单位不能为空!");
    const QString noClass = s("导入失败,商品类别不能为空!");
    const QString badClass = s("导入失败,商品类别不存在!");
    const QString codeTaken = s("导入失败,商品编号已经存在!");
    const QString barcodeTaken = s("导入失败,商品条码已经存在!");
    const QString nameTaken = s("导入失败,商品名称已经存在!");
    const QString price = s("导入失败,预设进价必须为数字!");
    const QString months = s("导入失败,有效期(月)必须为不超过4位的整数!");
    const QString whole = s("导入失败,最低库存必须为整数!");
    // One way to run the same rows: where the class comes from, which checks are ticked, and what
    // is expected of it.
    struct Case {
        const char* what;
        bool rootClass;
        ImportOptions options;
        QStringList statuses;   // per staged row; the last is left unticked
        const char* summary;
    };
    // The cases differ where they should. Missing and unknown classes fail only if rows name their
    // own class, and taken names and barcodes only if those checks are ticked, while a taken code
    // fails in both. The first gives 1 imported + 11 failed + 1 cancelled = 13, the second 6 + 6 +
    // 1 = 13.
    const Case cases[] = {
        {"each row's class, both checks",
         true,
         testing_support::tickedOptions({GoodsImport::kNameUnique, GoodsImport::kBarcodeUnique}),
         {ok, unit, noClass, badClass, codeTaken, barcodeTaken, nameTaken, price, months, whole, {}, barcodeTaken,
          codeTaken, {}},
         "共13条记录\r\n\r\n成功导入1条\r\n\r\n失败11条\r\n\r\n取消导入1条"},
        {"the class of step one, no checks",
         false,
         {},
         {ok, unit, ok, ok, codeTaken, ok, ok, price, months, whole, {}, ok, codeTaken, {}},
         "共13条记录\r\n\r\n成功导入6条\r\n\r\n失败6条\r\n\r\n取消导入1条"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case; otherwise the products imported by the first would count
        // as taken in the second.
        ImportFixture f;
        GoodsImport goods(f.dm());
        // An empty code with id "1" makes the class column count; a class given here takes its
        // place for every row, so even the unknown class of A4 is imported.
        if (c.rootClass)
            goods.setClass({}, s("1"));
        else
            goods.setClass(s("1000"), s("2"));
        MappingImport m(f.dm(), f.state.curOperatorName, goods);
        ASSERT_TRUE(m.openWorkbook(f.book(rows)));
        // Fifteen lines follow the headings and the blank one is dropped. The row whose name is
        // blanks is staged, so 14 here becomes 13 in the summary.
        ASSERT_EQ(m.stage(c.options, true), 14) << "the blank line is no row";
        EXPECT_EQ(f.staged(m, "id_exceldata")[0], s("[A1]口罩"));
        // Ids rise in staging order, so the largest is A12, the row to be unticked.
        const qint64 last = f.value(QStringLiteral("select max(id) from jxc_importdata")).toLongLong();
        m.setRowTicked(last, false);
        const auto outcome = m.run(c.options);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->summary(), s("导入完毕\r\n\r\n") + s(c.summary));
        EXPECT_EQ(f.staged(m, "id_status"), c.statuses);
        QStringList pictures;
        // The expected picture follows from the status: 1 for a row without one, 2 for an imported
        // row and 3 for a failed row.
        for (const QString& status : c.statuses)
            pictures << (status.isEmpty() ? s("1") : status == ok ? s("2") : s("3"));
        EXPECT_EQ(f.staged(m, "id_image"), pictures);
    }
}

// The new product's columns as the table of the import gives them, with the first unit name
// new to the list added once; a date cell comes in as its date.
TEST(GoodsImport, StoredProduct)
{
    ImportFixture f;
    // The second class added, so its key is 4; the product's gc_cid is compared with that below.
    f.addClass(s("针"), s("1002"), 1);
    GoodsImport goods(f.dm());
    goods.setClass({}, s("1"));
    MappingImport m(f.dm(), f.state.curOperatorName, goods);
    ASSERT_TRUE(m.openWorkbook(f.book(
        {{s("商品编号"), s("商品名称"), s("单位"), s("商品类别"), s("预设进价"), s("预设售价"), s("三级价格"),
          s("最低库存"), s("注册证号有效期"), s("产品规格"), s("所在库位"), s("有效期(月)"), s("生产厂商")},
         {s("O'1"), s("医用'口罩"), s("支"), s("针"), 2.5, 3, 2.8, 10, QDate(2027, 5, 1), QString(70, u'规'),
          s(" 三号架 "), s("36"), s(" 厂 ")},
         {s("O2"), s("棉签"), s("支"), s("针")}})));
    ASSERT_EQ(m.stage({}, true), 2);
    ASSERT_EQ(m.run({})->imported, 2);
    // The straight quote of the sheet is stored as ‘, so the product has to be looked up under the
    // changed code. Name and short code show the same replacement.
    const QString code = s("O‘1");
    EXPECT_EQ(f.goods("g_name", code), s("医用‘口罩"));
    // The first letters of the four syllables in capitals, with the quote kept in its place.
    EXPECT_EQ(f.goods("g_jm", code), s("YY‘KZ"));
    // The one purchase price of the sheet, 2.5, fills four columns.
    for (const char* price : {"g_jj", "g_scjj", "g_cbj", "g_pjjj"})
        EXPECT_EQ(f.goods(price, code), s("2.5")) << price;
    EXPECT_EQ(f.goods("g_sj", code), s("3"));
    EXPECT_EQ(f.goods("g_sj3", code), s("2.8"));
    EXPECT_EQ(f.goods("g_zdkc", code), s("10"));
    // The sheet has one unit, so it serves as both unit names, with both factors at 1.
    EXPECT_EQ(f.goods("dw_name,dw_name2,g_zhxs,g_dzll", code), s("支/支/1/1"));
    // The class was given by name and is stored as code and id.
    EXPECT_EQ(f.goods("gc_sn,gc_cid", code), s("1002/4"));
    // No column of the book supplies this value.
    EXPECT_EQ(f.goods("ghs_sn", code), s("100001"));
    EXPECT_EQ(f.goods("g_zczhyxq", code), s("2027-05-01"));
    // The expected day corresponds to a today of 2022-08-28. It applies because the cell for this
    // date is empty on the second row.
    EXPECT_EQ(f.goods("g_zczhyxq", s("O2")), s("2024-08-28")) << "today plus 24 months";
    EXPECT_EQ(f.goods("g_yjlx", s("O2")), s("无"));
    // Seventy characters are in the cell and 64 are kept; the rest is cut off without failing the
    // row.
    EXPECT_EQ(f.goods("gg_name", code), QString(64, u'规'));
    EXPECT_EQ(f.goods("hj_name", code), s(" 三号架 ")) << "as read";
    // Blanks around the manufacturer are removed, unlike those around the shelf just above.
    EXPECT_EQ(f.goods("g_sccs", code), s("厂"));
    EXPECT_EQ(f.goods("g_bzq", code), s("36"));
    EXPECT_EQ(f.goods("g_bzq", s("O2")), s("0"));
    EXPECT_EQ(f.goods("g_kc,g_jy,g_iszp,g_tclb", code), s("0/False/False/0"));
    // Both rows bring the unit 支, yet it is listed once.
    EXPECT_EQ(f.count(QStringLiteral("jxc_dw"), QStringLiteral("where dw_name='支'")), 1);
}

// With "自动编号" the products of a class get consecutive codes whatever the code column holds;
// a row that fails uses none; a code typed on a row before counts as taken.
TEST(GoodsImport, AutomaticCodes)
{
    ImportFixture f;
    // The highest code of class 1001, so automatic numbering goes on with 30000006.
    f.addGoods(s("30000005"), s("旧敷料"), {{"gc_sn", s("1001")}, {"gc_cid", 3}});
    GoodsImport goods(f.dm());
    goods.setClass(s("1001"), s("3"));
    MappingImport m(f.dm(), f.state.curOperatorName, goods);
    ASSERT_TRUE(m.openWorkbook(f.book({{s("商品编号"), s("商品名称"), s("单位")},
                                       {s("X"), s("一"), s("盒")},
                                       {s("X"), s("二"), QVariant()},
                                       {s("X"), s("三"), s("盒")},
                                       {s("X"), s("四"), s("盒")}})));
    const ImportOptions autoCode = testing_support::tickedOptions({GoodsImport::kAutoCode});
    ASSERT_EQ(m.stage(autoCode, true), 4);
    // Staging numbers the rows ahead of the checks, so the row without a unit still shows 30000007
    // here.
    EXPECT_EQ(f.staged(m, "id_exceldata"),
              (QStringList{s("[30000006]一"), s("[30000007]二"), s("[30000008]三"), s("[30000009]四")}));
    // On the run the second row fails and uses up no code, so 三 is stored as 30000007 although it
    // was staged as 30000008.
    ASSERT_EQ(m.run(autoCode)->imported, 3);
    EXPECT_EQ(f.column(QStringLiteral("select g_sn||g_name from jxc_goods where gc_sn='1001' order by id")),
              s("30000005旧敷料|30000006一|30000007三|30000008四"));

    // Without it, an empty code cell draws the class's next code; a code used by an earlier row fails.
    ASSERT_TRUE(m.openWorkbook(f.book({{s("商品编号"), s("商品名称"), s("单位")},
                                       {QVariant(), s("五"), s("盒")},
                                       {s("30000010"), s("六"), s("盒")},
                                       {QVariant(), s("七"), s("盒")},
                                       {s("30000010"), s("八"), s("盒")}},
                                      "more.xlsx")));
    // The same import object takes a second book; four rows, not eight, so the first book's
    // staging rows are gone.
    ASSERT_EQ(m.stage({}, true), 4);
    // Without automatic numbering an empty code is shown as dashes, and the code is drawn during
    // the run.
    EXPECT_EQ(f.staged(m, "id_exceldata")[0], s("[------]五"));
    ASSERT_EQ(m.run({})->imported, 3);
    // 五 draws 30000009, 六 brings its own 30000010, and 七 therefore skips to 30000011. The id of
    // the last product of the first book limits the query to the second one.
    EXPECT_EQ(f.column(QStringLiteral("select g_sn||g_name from jxc_goods where gc_sn='1001' and id>? order by id"),
                       {f.goods("id", s("30000008"))}),
              s("30000009五|30000010六|30000011七"));
    EXPECT_EQ(f.staged(m, "id_status").last(), s("导入失败,商品编号已经存在!"));
}

// A database error on a row rolls the whole run back: no product, no unit name, the statuses
// as they were; the error names the sheet's line.
TEST(GoodsImport, FailureHalfWayLeavesNothing)
{
    ImportFixture f;
    // The error has to come from the database itself, after the import's own checks have passed,
    // so a trigger refuses one product name. PostgreSQL needs a function for the trigger to call.
    if (testing_support::onServer()) {
        f.dm().execSql(QStringLiteral(R"(create function refuse_bad() returns trigger language plpgsql as $$
            begin if new.g_name = '坏' then raise exception '不许'; end if; return new; end $$)"));
        f.dm().execSql(
            QStringLiteral("create trigger refuse_bad before insert on jxc_goods for each row execute function refuse_bad()"));
    } else {
        // SQLite lets the trigger raise the error in its own body, so one statement is enough.
        f.dm().execSql(QStringLiteral(
            "create trigger refuse_bad before insert on jxc_goods when new.g_name='坏' begin select raise(abort,'不许'); end"));
    }
    GoodsImport goods(f.dm());
    goods.setClass(s("1000"), s("2"));
    MappingImport m(f.dm(), f.state.curOperatorName, goods);
    ASSERT_TRUE(m.openWorkbook(f.book({{s("商品名称"), s("单位")},
                                       {s("好一"), s("罐")},
                                       {s("好二"), s("罐")},
                                       {s("坏"), s("罐")},
                                       {s("好三"), s("罐")}})));
    ASSERT_EQ(m.stage({}, true), 4);
    // Taken before the run, as the table already holds the fixture's product.
    const int before = f.count(QStringLiteral("jxc_goods"));
    try {
        m.run({});
        // Reached only if run() throws nothing, which would otherwise pass unnoticed.
        ADD_FAILURE() << "imported";
    } catch (const common::ImportRowError& e) {
        EXPECT_EQ(e.line(), 4);
        EXPECT_TRUE(e.message().contains(s("第4行"))) << e.what();
        // The database's own text is passed on within the message.
        EXPECT_TRUE(e.message().contains(s("不许"))) << e.what();
    }
    // 好一 and 好二 come before the refused row, so an equal count shows that they were taken back as
    // well.
    EXPECT_EQ(f.count(QStringLiteral("jxc_goods")), before);
    EXPECT_EQ(f.count(QStringLiteral("jxc_dw"), QStringLiteral("where dw_name='罐'")), 0);
    // No row keeps the picture 2 of an imported one; after the rollback each reads as it did when
    // staged.
    EXPECT_EQ(f.staged(m, "id_image"), (QStringList{s("1"), s("1"), s("1"), s("1")}));
}

// The committed workbook of the old format, with a date cell.
TEST(GoodsImport, OldFormatWorkbook)
{
    ImportFixture f;
    GoodsImport goods(f.dm());
    goods.setClass(s("1000"), s("2"));
    MappingImport m(f.dm(), f.state.curOperatorName, goods);
    // The macro expands to a string literal, which the compiler joins with the rest of the path.
    ASSERT_TRUE(m.openWorkbook(s(CORVANE_MASTERDATA_TEST_DIR "/workbooks/goods.xls")));
    ASSERT_EQ(m.stage({}, true), 2);
    ASSERT_EQ(m.run({})->imported, 2);
    // The date cell of the old format arrives as a plain date, just as from the newer one.
    EXPECT_EQ(f.goods("g_name,dw_name,g_zczhyxq,g_sj", s("X100")), s("血压计/台/2027-05-01/199.5"));
    EXPECT_EQ(f.goods("g_name", s("X101")), s("体温计"));
}

// Two operators' runs keep their own column maps and staging rows.
TEST(GoodsImport, OperatorsDoNotMix)
{
    ImportFixture f;
    GoodsImport goods(f.dm());
    goods.setClass(s("1000"), s("2"));
    // Both imports share the database and the same GoodsImport; the operator's name is all that
    // separates their rows.
    MappingImport mine(f.dm(), f.state.curOperatorName, goods);
    MappingImport theirs(f.dm(), s("另一位"), goods);
    ASSERT_TRUE(mine.openWorkbook(f.book({{s("商品名称"), s("单位")}, {s("甲"), s("盒")}})));
    ASSERT_TRUE(theirs.openWorkbook(f.book({{s("商品名称"), s("备注"), s("单位")}, {s("乙"), QVariant(), s("盒")},
                                            {s("丙"), QVariant(), s("盒")}},
                                           "theirs.xlsx")));
    // Staged only after both books are open, so a shared column map would show up as wrong rows
    // here.
    EXPECT_EQ(mine.stage({}, true), 1);
    EXPECT_EQ(theirs.stage({}, true), 2);
    EXPECT_EQ(f.staged(mine, "id_exceldata"), QStringList{s("[------]甲")});
    // Two columns in this operator's book; the three of the other book must not be counted.
    EXPECT_EQ(f.count(QStringLiteral("jxc_importchk"), QStringLiteral("where a_name=?"), {f.state.curOperatorName}), 2);
    ASSERT_EQ(mine.run({})->imported, 1);
    // One operator's run has finished and the other's rows still wait with picture 1.
    EXPECT_EQ(f.staged(theirs, "id_image"), (QStringList{s("1"), s("1")}));
}

// ---- the fixed templates -----------------------------------------------------------------------

namespace {

// Adds two products that the template rows refer to, with prices chosen so that multiplied values
// are easy to recognise.
struct TemplateFixture : ImportFixture {
    TemplateFixture()
    {
        addGoods(s("G2"), s("针筒"), {{"dw_name", s("支")}, {"g_sj", 3.5}, {"g_jj", 2.0}, {"g_lsj", 4.0}});
        addGoods(s("G3"), s("棉球"), {{"dw_name", s("包")}, {"g_sj", 1.0}});
        // G3 already has 箱 with factor 20 and barcode 777. It is the unit to be replaced, and its
        // barcode is the one another product may not take.
        insertRow(QStringLiteral("jxc_goodsdw"), {QStringLiteral("g_sn"), QStringLiteral("dw_name"), QStringLiteral("g_zhxs"),
                                                  QStringLiteral("g_sptm")},
                  {s("G3"), s("箱"), 20.0, s("777")}, {});
    }
    // Reads the operator's scratch rows by id, that is in the order of the template, so they can
    // be compared line by line.
    QString scratch(const char* table, const char* columns)
    {
        return rows(QStringLiteral("select %1 from %2 where a_name=? order by id").arg(s(columns), s(table)),
                    {state.curOperatorName});
    }
};

// Fixes the element type, so the tests can write their rows as nested braces.
std::vector<QStringList> rowsOf(std::initializer_list<QStringList> rows)
{
    return rows;
}

}  // namespace

// Every check runs, the last failing one standing; rows marked "0" become units priced at
// the product's prices times the factor, replacing a unit of the same name.
TEST(GoodsTemplateImports, AuxiliaryUnits)
{
    TemplateFixture f;
    // The cells are code, name, unit, factor and barcode.
    const std::vector<QStringList> rows = rowsOf({
        {s("G2"), s("针筒"), s("盒"), s("12"), QString()},
        {s("G3"), s("棉球"), s("箱"), s("10"), QString()},
        {s("NOPE"), QString(), s("盒"), s("5"), QString()},
        {s("NOPE"), s("什么"), s("盒"), s("5"), QString()},
        {s("G2"), s("别名"), s("盒"), s("5"), QString()},
        {s("G2"), s("针筒"), s("盒"), s("1"), QString()},
        {s("G2"), s("针筒"), s("盒"), QString(), QString()},
        {s("G2"), s("针筒"), s("盒"), s("-2"), QString()},
        {s("G2"), s("针筒"), s("盒"), s("0"), QString()},
        {s("G2"), s("针筒"), s("盒"), s("abc"), QString()},
        {s("G2"), s("针筒"), s("盒"), s("6"), s("777")},
        {s("G2"), s("针筒"), s("支"), s("6"), QString()},
        {s("G2"), s("针筒"), s("桶"), s("6"), QString()},
    });
    // Rows marked 1 or 2 count as failed; the three marked 0 are left to import.
    const masterdata::TemplateCheck check = masterdata::checkUnitRows(f.dm(), f.state.curOperatorName, rows);
    EXPECT_EQ(check.total, 13);
    EXPECT_EQ(check.failed, 10);
    // Here ghs_sn holds the mark and ts_note the reason. The later check wins: an unknown code
    // with a name ends as a name that does not match, and factor 0 breaks the rule on 0 or 1 first
    // but ends with the one on zero or negative values.
    EXPECT_EQ(f.scratch("jxc_tempspxf2", "ghs_sn,ts_note").split(u'|'),
              (QStringList{s("0/可顺利导入"), s("0/可顺利导入"), s("2/商品不存在"), s("1/商品名称和编号不一致"),
                           s("1/商品名称和编号不一致"), s("2/转换系数不能为0或1"), s("2/转换系数不能为0或1"),
                           s("2/转换系数不能为零或负数"), s("2/转换系数不能为零或负数"), s("2/转换系数必须为数字"),
                           s("2/商品条码已存在"), s("2/单位不能重复"), s("0/可顺利导入")}));
    // 支 stands only on a row that failed, and still it has been added.
    EXPECT_EQ(f.count(QStringLiteral("jxc_dw"), QStringLiteral("where dw_name in ('桶','箱','支')")), 3)
        << "new unit names join the list whatever the mark";

    // Takes no rows: it works from what checkUnitRows left in the scratch table for this operator,
    // so the check has to come first.
    masterdata::importUnitRows(f.dm(), f.state.curOperatorName);
    // G2 is priced 3.5, 2 and 4; times 12 that is 42, 24 and 48, and times 6 it is 21, 12 and 24.
    EXPECT_EQ(f.rows(QStringLiteral("select dw_name,g_zhxs,g_sj,g_jj,g_lsj from jxc_goodsdw where g_sn='G2' order by id")),
              s("盒/12/42/24/48|桶/6/21/12/24"));
    // The factor went from 20 to 10, and barcode 777 is gone because the new row has none.
    EXPECT_EQ(f.rows(QStringLiteral("select dw_name,g_zhxs,g_sptm from jxc_goodsdw where g_sn='G3'")), s("箱/10/"))
        << "replaced";
    // Two units were added to G2; the product itself carries the first, 盒 with 12.
    EXPECT_EQ(f.goods("dw_name2,g_zhxs", s("G2")), s("盒/12"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_tempspxf2"), QStringLiteral("where a_name=?"), {f.state.curOperatorName}), 0);
}

// The first failing check stands; the chosen column of every product marked "0" is set.
TEST(GoodsTemplateImports, PricesAndShelves)
{
    TemplateFixture f;
    // The cells are code, name and price. A price of 0 is accepted, while an empty, non-numeric or
    // negative one is not.
    const masterdata::TemplateCheck prices = masterdata::checkPriceRows(
        f.dm(), f.state.curOperatorName,
        rowsOf({{s("NOPE"), s("无"), s("1")},
                {s("G2"), s("针筒"), QString()},
                {s("G2"), s("针筒"), s("abc")},
                {s("G2"), s("针筒"), s("-1")},
                {s("G2"), s("针筒"), s("5.25")},
                {s("G3"), s("棉球"), s("0")}}));
    EXPECT_EQ(prices.total, 6);
    EXPECT_EQ(prices.failed, 4);
    // The reason is in t_zp and the price in ts_dj. A text that is no number leaves the price
    // empty, whereas -1 is kept beside its reason.
    EXPECT_EQ(f.scratch("jxc_tempspxf", "ghs_sn,t_zp,ts_dj").split(u'|'),
              (QStringList{s("2/商品不存在/1"), s("2/单价不能为空/"), s("2/单价必须为数字/"), s("2/单价不能为负数/-1"),
                           s("0/可顺利导入/5.25"), s("0/可顺利导入/0")}));
    // Set before priceColumns is asked, since the list of columns is built from the state.
    f.state.gradeWholesalePrices = true;
    const QList<masterdata::PriceColumn> columns = masterdata::priceColumns(f.state);
    ASSERT_EQ(columns.size(), 7) << "no retail price";
    EXPECT_EQ(columns[0].caption, s("预设售价"));
    EXPECT_EQ(columns[3].caption + columns[3].column, s("二级批发价g_sj2"));
    // Answers how many products were set. Only the chosen column changes, so g_sj of G2 stays at
    // 3.5 while g_sj2 becomes 5.25.
    EXPECT_EQ(masterdata::importPriceRows(f.dm(), f.state.curOperatorName, columns[3]), 2);
    EXPECT_EQ(f.goods("g_sj2,g_sj", s("G2")), s("5.25/3.5"));
    EXPECT_EQ(f.goods("g_sj2", s("G3")), s("0"));

    // The name cells are empty and G3 still passes, so the shelf check goes by the code.
    const masterdata::TemplateCheck shelves = masterdata::checkShelfRows(
        f.dm(), f.state.curOperatorName,
        rowsOf({{s("NOPE"), QString(), s("A架")}, {s("G2"), QString(), QString()}, {s("G3"), QString(), s("B架")}}));
    EXPECT_EQ(shelves.failed, 2);
    // The price rows used this same table, and none of them is left among the three shelf rows.
    EXPECT_EQ(f.scratch("jxc_tempspxf", "t_zp"), s("商品不存在|库位不能为空|可顺利导入"));
    EXPECT_EQ(masterdata::importShelfRows(f.dm(), f.state.curOperatorName), 1);
    EXPECT_EQ(f.goods("hj_name", s("G3")), s("B架"));
}
