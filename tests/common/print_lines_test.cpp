/*
 * Checks the query that delivers the lines of a printed document. getPrintLinesSql takes the
 * document number and a prefix for its kind and returns SQL with parameters; the tests open it on
 * the dataset Q_GoodsPrin and compare one field, row by row. The call also does work of its own:
 * it prepares the filled pages and writes a log row. Most tests store a document, change the run
 * state and read the lines again, so the settings in force at the call decide the outcome.
 */
#include "common/printing/print_lines.h"
#include "tests/common/print_fixture.h"

#include <gtest/gtest.h>

using namespace common;
using testing_support::insertRow;
using testing_support::PrintFixture;

namespace {

// The rows of the print lines, one field of each.
QStringList printRows(PrintFixture& f, const QString& no, const QString& prefix, const char* field = "g_sn")
{
    // Each call builds the query anew, so a change to f.state takes effect at the next call. It
    // also adds a row to the log.
    const PrintLinesQuery q = getPrintLinesSql(f.dm(), f.state, no, prefix);
    db::Dataset& ds = f.dm().query(u"Q_GoodsPrin");
    f.dm().openQuery(ds, q.sql, q.params);
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(QString::fromLatin1(field)).asString();
    ds.close();
    return out;
}

// Gives the codes that saleWithLines stores. Counting starts at 1, so the list begins with the odd
// code although that is the last argument.
QStringList codes(int count, const char* even, const char* odd)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString::fromLatin1(i % 2 ? odd : even);
    return out;
}

}  // namespace

// Covers page filling: the row count is raised to the next multiple of the fixed rows. With 10
// rows to a page, 23 lines become 30 rows, 20 lines stay at 20, and a sale without lines gets no
// page at all.
TEST(PrintLines, FillsSalesToWholePages)
{
    PrintFixture f;
    f.saleWithLines(QStringLiteral("XS22082810001"), 23);
    f.saleWithLines(QStringLiteral("XS22082810002"), 20);
    f.sale(QStringLiteral("XS22082810003"), {});
    f.state.saleFixedPrintRows = 10;

    // 23 lines leave 7 places on the third page, and these come back as rows with an empty code.
    QStringList expected = codes(23, "P002", "P001");
    for (int i = 0; i < 7; ++i)
        expected << QString();
    EXPECT_EQ(printRows(f, QStringLiteral("XS22082810001"), QStringLiteral("XS")), expected);
    EXPECT_EQ(printRows(f, QStringLiteral("XS22082810001"), QStringLiteral("XS"), "ls_sl").first(), QStringLiteral("1"));
    EXPECT_EQ(printRows(f, QStringLiteral("XS22082810002"), QStringLiteral("XS")).size(), 20);
    EXPECT_TRUE(printRows(f, QStringLiteral("XS22082810003"), QStringLiteral("XS")).isEmpty());

    // A line with a discount factor of 0 does not print; filled, its place stays empty.
    f.saleLine(QStringLiteral("XS22082810003"), "P003", 1, 1, QStringLiteral("B1"), 0);
    f.saleLine(QStringLiteral("XS22082810003"), "P002", 1, 1, QStringLiteral("B2"));
    // P003 was stored first and holds the first place, but its factor of 0 blanks it. P002 follows
    // in second place, and from the third on the rows are filler.
    EXPECT_EQ(printRows(f, QStringLiteral("XS22082810003"), QStringLiteral("XS")).mid(0, 3),
              (QStringList{QString(), QStringLiteral("P002"), QString()}));
    // Without page filling there is no place to keep, so the line with factor 0 drops out
    // altogether.
    f.state.saleFixedPrintRows = 0;
    EXPECT_EQ(printRows(f, QStringLiteral("XS22082810003"), QStringLiteral("XS")), QStringList{QStringLiteral("P002")});

    // Purchase receipts fill by their own setting.
    insertRow(f.dm(), "jxc_jhsp", {{"j_sn", "CJ22082810001"}, {"g_sn", "P001"}, {"jh_sl", 1}});
    // The sale setting is 0 at this point, so the four rows from a single line can only come from
    // the purchase setting.
    f.state.purchaseFixedPrintRows = 4;
    EXPECT_EQ(printRows(f, QStringLiteral("CJ22082810001"), QStringLiteral("CJ")).size(), 4);
}

// Both calls fill pages for the same document, one operator with 5 rows and the other with 8. The
// second call comes after the first query was built but before it is opened, which is where shared
// filler rows would change its result.
TEST(PrintLines, OperatorsFillPagesWithoutDisturbingEachOther)
{
    PrintFixture f;
    f.saleWithLines(QStringLiteral("XS22082810001"), 3);
    f.state.saleFixedPrintRows = 5;
    const PrintLinesQuery mine = getPrintLinesSql(f.dm(), f.state, QStringLiteral("XS22082810001"), QStringLiteral("XS"));
    RunState other = f.state;
    other.curOperatorName = QStringLiteral("cashier");
    other.saleFixedPrintRows = 8;
    getPrintLinesSql(f.dm(), other, QStringLiteral("XS22082810001"), QStringLiteral("XS"));
    db::Dataset& ds = f.dm().query(u"Q_GoodsPrin");
    f.dm().openQuery(ds, mine.sql, mine.params);
    // Three lines filled to five; 8 would mean that the other operator's rows had been read.
    EXPECT_EQ(ds.recordCount(), 5);
    ds.close();
}

// Lines of the same product in different batches are added up when merging is on. P002 with 2 and
// 1 at 30 becomes 3 pieces for 90, and P001 stays at 3 pieces for 7.5.
TEST(PrintLines, MergesBatchesOfASaleUnlessPagesAreFilled)
{
    PrintFixture f;
    const QString no = QStringLiteral("XS22082810001");
    f.sale(no, {{"P002", 2, 30}, {"P001", 3, 2.5}, {"P002", 1, 30}});
    f.state.mergeBatchesOnPrint = true;
    f.state.printLineOrder = 2;   // merged lines go by code whatever the order
    // Order 2 sorts by name and would put 体温计 (P002) first. P001 in front shows that merging
    // ignores the setting.
    EXPECT_EQ(printRows(f, no, QStringLiteral("XS")), (QStringList{QStringLiteral("P001"), QStringLiteral("P002")}));
    EXPECT_EQ(printRows(f, no, QStringLiteral("XS"), "ls_sl"), (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_EQ(printRows(f, no, QStringLiteral("XS"), "ls_zje"), (QStringList{QStringLiteral("7.5"), QStringLiteral("90")}));
    EXPECT_EQ(printRows(f, no, QStringLiteral("XS"), "g_name"), (QStringList{QStringLiteral("医用口罩"), QStringLiteral("体温计")}));

    // mergeBatchesOnPrint is still on here. Filling pages takes precedence, so the three lines
    // print one by one in the order they were entered.
    f.state.saleFixedPrintRows = 10;
    f.state.printLineOrder = 0;
    EXPECT_EQ(printRows(f, no, QStringLiteral("XS")).mid(0, 3),
              (QStringList{QStringLiteral("P002"), QStringLiteral("P001"), QStringLiteral("P002")}));
}

// A purchase receipt follows printLineOrder: 0 keeps the order of entry, 1 sorts by code and 2 by
// name. A sale return is read beside it to show a kind that ignores the setting.
TEST(PrintLines, OrdersLinesByTheSettingWhereTheKindAllowsIt)
{
    PrintFixture f;
    // The codes go in unsorted, so the three orders give three different lists.
    for (const char* code : {"P003", "P001", "P002"}) {
        insertRow(f.dm(), "jxc_jhsp", {{"j_sn", "CJ22082810001"}, {"g_sn", code}, {"jh_sl", 1}});
        insertRow(f.dm(), "jxc_xsthsp", {{"gl_djh", "XT22082810001"}, {"g_sn", code}, {"th_sl", 1}});
    }
    // The expected lists hold three codes, so a line without a product code must not print, even
    // where the order of entry is kept.
    insertRow(f.dm(), "jxc_jhsp", {{"j_sn", "CJ22082810001"}, {"g_sn", ""}, {"jh_sl", 1}});   // an empty line

    const struct {
        int order;
        QStringList codes;
    } cases[] = {
        {0, {"P003", "P001", "P002"}},
        {1, {"P001", "P002", "P003"}},
        {2, {"P002", "P003", "P001"}},   // 体温计, 创可贴, 医用口罩: names compare by code point
    };
    for (const auto& c : cases) {
        f.state.printLineOrder = c.order;
        EXPECT_EQ(printRows(f, QStringLiteral("CJ22082810001"), QStringLiteral("CJ")), c.codes) << c.order;
        EXPECT_EQ(printRows(f, QStringLiteral("XT22082810001"), QStringLiteral("XT")),
                  (QStringList{QStringLiteral("P003"), QStringLiteral("P001"), QStringLiteral("P002")}));
    }
}

// The line entered last prints first. The difference is the counted quantity less the one on
// record: 5 - 4 gives 1 for P002 and 8 - 10 gives -2 for P001.
TEST(PrintLines, StockCountsPrintNewestFirstWithTheDifference)
{
    PrintFixture f;
    insertRow(f.dm(), "jxc_kcpdsp", {{"gl_djh", "PD22082810001"}, {"g_sn", "P001"}, {"pd_sl", 8}, {"kc_sl", 10}});
    insertRow(f.dm(), "jxc_kcpdsp", {{"gl_djh", "PD22082810001"}, {"g_sn", "P002"}, {"pd_sl", 5}, {"kc_sl", 4}});
    EXPECT_EQ(printRows(f, QStringLiteral("PD22082810001"), QStringLiteral("PD")), (QStringList{QStringLiteral("P002"), QStringLiteral("P001")}));
    EXPECT_EQ(printRows(f, QStringLiteral("PD22082810001"), QStringLiteral("PD"), "cysl"), (QStringList{QStringLiteral("1"), QStringLiteral("-2")}));
}

// The names of product, supplier, class and warehouse come from other tables. The lines have to
// print even if those rows were deleted, so a join that demands a match would lose them.
TEST(PrintLines, LinesPrintWhenTheirProductSupplierClassOrWarehouseIsGone)
{
    PrintFixture f;
    const QString no = QStringLiteral("XS22082810001");
    f.sale(no, {{"P001", 1, 2.5}, {"P002", 1, 30}, {"P003", 1, 1.2}});
    // The three products share this supplier and this class, so each line loses both; P003 loses
    // its product row as well.
    f.dm().execSql(QStringLiteral("delete from jxc_ghsxx where ghs_sn = '200001'"));
    f.dm().execSql(QStringLiteral("delete from jxc_goodsclass where gc_sn = '900001'"));
    f.dm().execSql(QStringLiteral("delete from jxc_goods where g_sn = 'P003'"));
    EXPECT_EQ(printRows(f, no, QStringLiteral("XS")), (QStringList{QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("P003")}));

    // No warehouse has the code 999999. The split line has to print all the same.
    insertRow(f.dm(), "jxc_cfsp", {{"gl_djh", "CF22082810001"}, {"g_sn", "P001"}, {"ck_sn", "999999"}, {"cf_sl", 2}});
    EXPECT_EQ(printRows(f, QStringLiteral("CF22082810001"), QStringLiteral("CF")), QStringList{QStringLiteral("P001")});
}

// Runs through the kinds with one line each and gathers the expected log texts on the way. They
// are compared once at the end, which checks both the texts and that each call logs exactly one
// row.
TEST(PrintLines, EveryKindHasItsQueryAndItsLogRow)
{
    PrintFixture f;
    const struct {
        const char* prefix;
        const char* table;
        const char* number;
        const char* log;
    } kinds[] = {
        {"XS", "jxc_lsxssp", "gl_djh", "打印商品销售单"}, {"XT", "jxc_xsthsp", "gl_djh", "打印顾客退货单"},
        {"CJ", "jxc_jhsp", "j_sn", "打印采购进货单"},     {"CT", "jxc_thsp", "gl_djh", "打印采购退货单"},
        {"CD", "jxc_cgsp", "gl_djh", "打印采购订单"},     {"XD", "jxc_xssp", "gl_djh", "打印销售订单"},
        {"DB", "jxc_dbsp", "gl_djh", "打印库存调拨单"},   {"BS", "jxc_bssp", "gl_djh", "打印商品报损单"},
        {"BY", "jxc_bysp", "gl_djh", "打印商品报溢单"},   {"CF", "jxc_cfsp", "gl_djh", "打印商品拆分单"},
        {"KB", "jxc_kbsp", "gl_djh", "打印商品捆绑单"},   {"PD", "jxc_kcpdsp", "gl_djh", "打印库存盘点单"},
        {"khjh", "jxc_khjhsp", "gl_djh", "打印客户借货单"},
    };
    QStringList logs;
    for (const auto& k : kinds) {
        // Only khjh is changed by the upper case. The number then starts with KHJH, while the
        // prefix passed to the query stays in lower case.
        const QString no = QString::fromLatin1(k.prefix).toUpper() + QStringLiteral("22082810001");
        // Just the number and the product are filled, so the query has to cope with the other
        // columns as the table leaves them. Table and column names cannot be bound and are
        // therefore put into the text.
        f.dm().execSql(QStringLiteral("insert into %1 (%2, g_sn) values (?, 'P002')").arg(QLatin1String(k.table), QLatin1String(k.number)), {no});
        // A sale line with factor 0 does not print, so these two tables get a factor of 1.
        if (QLatin1String(k.table) == QLatin1String("jxc_lsxssp") || QLatin1String(k.table) == QLatin1String("jxc_xssp"))
            f.dm().execSql(QStringLiteral("update %1 set ls_dzl = 1").arg(QLatin1String(k.table)));
        EXPECT_EQ(printRows(f, no, QString::fromLatin1(k.prefix), "g_name"), QStringList{QStringLiteral("体温计")}) << k.prefix;
        logs << QString::fromUtf8(k.log);
    }
    // A kind that has a log text but no lines, and one that has neither.
    EXPECT_TRUE(getPrintLinesSql(f.dm(), f.state, QStringLiteral("XH22082810001"), QStringLiteral("XH")).isEmpty());
    EXPECT_TRUE(getPrintLinesSql(f.dm(), f.state, QStringLiteral("ZZ22082810001"), QStringLiteral("ZZ")).isEmpty());
    // A log row is written even when there are no lines to print: the known kind XH logs its text,
    // the unknown ZZ an empty one.
    logs << QStringLiteral("打印商品换货单") << QString();
    EXPECT_EQ(f.logTexts(), logs);
}
