/*
 * Checks how a new product is validated, written, copied from another one and filled from a code
 * or scanned text. Most tests start from typed(), a complete and valid product, and change what
 * they need. insertNewGoods writes the product row and also takes over unit and barcode rows that
 * the current operator collected beforehand under the placeholder code -1, so those must exist
 * before the call. Removing them is a separate step, clearGoodsScratchRows. The run state supplies
 * the operator, the role and the switches that some of the functions depend on.
 */
#include "masterdata/new_goods.h"
#include "tests/masterdata/goods_fixture.h"

#include <gtest/gtest.h>

using masterdata_test::GoodsFixture;

namespace {

// A product that passes the refusal check as it stands, so a refusal in a test comes from that
// test's edit. The name holds ASCII quotes on purpose, to show what storing does to them.
masterdata::NewGoods typed()
{
    masterdata::NewGoods g;
    g.classCode = QStringLiteral("1000");
    g.classId = QStringLiteral("2");
    g.className = QStringLiteral("默认类别");
    g.code = QStringLiteral("20000001");
    g.name = QStringLiteral("一次性注射器'5ml'");
    g.unit = QStringLiteral("盒");
    g.barcode = QStringLiteral("6901");
    return g;
}

}  // namespace

TEST(NewGoods, RefusalsInTheirOrder)
{
    GoodsFixture f;
    // Supplies the code, name and barcode that count as taken below.
    f.addGoods(QStringLiteral("20000009"), QStringLiteral("已有"), {{"g_sptm", QStringLiteral("6909")}});
    using Edit = void (*)(masterdata::NewGoods&);
    // The first three cases each spoil two fields at once. The message returned shows which check
    // comes first: class before code, code before name, name before unit.
    const std::pair<Edit, const char*> cases[] = {
        {[](masterdata::NewGoods& g) { g.className.clear(); g.code.clear(); }, "类别名称必须填写！"},
        {[](masterdata::NewGoods& g) { g.code.clear(); g.name.clear(); }, "商品编号必须填写！"},
        {[](masterdata::NewGoods& g) { g.name.clear(); g.unit.clear(); }, "商品名称必须填写！"},
        {[](masterdata::NewGoods& g) { g.unit.clear(); }, "商品单位必须填写！"},
        {[](masterdata::NewGoods& g) { g.unit = QString::fromUtf16(masterdata::kAddUnitItem); }, "商品单位必须填写！"},
        {[](masterdata::NewGoods& g) { g.code = QStringLiteral("20000009"); }, "商品编号已经存在，请重新输入！"},
        {[](masterdata::NewGoods&) {}, ""},
    };
    for (const auto& [edit, message] : cases) {
        masterdata::NewGoods g = typed();
        edit(g);
        EXPECT_EQ(masterdata::newGoodsRefusal(f.dm(), g), QString::fromUtf8(message)) << message;
    }
    // A taken barcode or name is asked about through functions of its own that return yes or no.
    EXPECT_TRUE(masterdata::barcodeTaken(f.dm(), QStringLiteral("6909")));
    EXPECT_FALSE(masterdata::barcodeTaken(f.dm(), QString())) << "an empty barcode asks nothing";
    EXPECT_TRUE(masterdata::nameTaken(f.dm(), QStringLiteral(" 已有 ").trimmed()));
    // The stored name has full-width brackets and the question uses ASCII ones, so a plain text
    // comparison would miss the match.
    f.addGoods(QStringLiteral("20000010"), QStringLiteral("注射器（5ml）"));
    EXPECT_TRUE(masterdata::nameTaken(f.dm(), QStringLiteral("注射器(5ml)"))) << "compared as it would be stored";
}

TEST(NewGoods, WritesTheRecordAsTheDialogDoes)
{
    GoodsFixture f;
    masterdata::NewGoods g = typed();
    // Quote, question mark and percent sign are expected back as ‘, ？ and ％, while the hyphen
    // stays as typed.
    g.model = QStringLiteral("5ml'?%-x");
    g.purchasePrice = 2.5;
    g.salePrice = 4;
    // Five different prices, so a shifted index would show: g_sj5 must hold the last one, 3.5.
    g.levelPrices = {3.9, 3.8, 3.7, 3.6, 3.5};
    g.retailPrice = 5;
    g.minStock = 10;
    g.shelfLifeMonths = 36;
    g.certificateExpiry = QStringLiteral("2024-08-28");
    g.deviceClass = QStringLiteral("二类");
    // With mode 0 the commission of 7 typed below must be stored as 0.
    g.commissionMode = 0;
    g.commission = 7;
    g.splitFactor = 10;
    g.manufacturer = QStringLiteral("康达(上海)");
    g.remark = QStringLiteral("无菌");
    g.shelf = QStringLiteral("默认库位");
    masterdata::insertNewGoods(f.dm(), f.state, g);

    db::Dataset& q = f.dm().openSelectQuery(QStringLiteral("select * from jxc_goods where g_sn='20000001'"));
    // The single purchase price 2.5 fills four columns: g_jj, g_scjj, g_cbj and g_pjjj. No scratch
    // units exist here, so the base unit 盒 also becomes the second unit, with factor 1. The short
    // code keeps the ASCII quotes of the typed name although the stored name does not.
    const std::pair<const char16_t*, const char*> expected[] = {
        {u"g_name", "一次性注射器‘5ml‘"}, {u"g_jm", "YCXZSQ'5ML'"}, {u"gg_name", "5ml‘？％-x"},
        {u"dw_name", "盒"}, {u"dw_name2", "盒"}, {u"g_zhxs", "1"}, {u"g_jj", "2.5"}, {u"g_scjj", "2.5"},
        {u"g_cbj", "2.5"}, {u"g_pjjj", "2.5"}, {u"g_sj", "4"}, {u"g_sj5", "3.5"}, {u"g_lsj", "5"},
        {u"g_zdkc", "10"}, {u"g_bzq", "36"}, {u"g_zczhyxq", "2024-08-28"}, {u"g_yjlx", "二类"},
        {u"g_tclb", "0"}, {u"g_tc", "0"}, {u"g_clxs", "0"}, {u"g_sccs", "康达（上海）"}, {u"g_kc", "0"},
        {u"g_jy", "False"}, {u"g_dzll", "1"}, {u"ghs_sn", "100001"}, {u"gc_sn", "1000"}, {u"gc_cid", "2"},
        {u"g_sptm", "6901"}, {u"hj_name", "默认库位"}, {u"g_zczh1", ""}, {u"g_zczh5", ""}, {u"g_tclr", ""},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(q.fieldByName(field).asString(), QString::fromUtf8(value)) << QString::fromUtf16(field).toStdString();
    // asString gives an empty text for NULL as well, so the comparison above cannot tell the two
    // apart and NULL needs its own check.
    EXPECT_TRUE(q.fieldByName(u"g_tclr").isNull()) << "columns the dialog does not write stay NULL";
    // The dataset is handed out by reference and not owned by this test, so it is closed
    // explicitly once the fields are read.
    q.close();
    EXPECT_EQ(f.count(QStringLiteral("jxc_log")), 0) << "no log entry for a new product";
}

TEST(NewGoods, TakesOverScratchUnitsAndBarcodesThatDoNotClash)
{
    GoodsFixture f;
    // The other product holds one barcode in each of three places: its main row, the extra
    // barcodes and the units. A collected barcode has to be compared with all three.
    f.addGoods(QStringLiteral("20000009"), QStringLiteral("已有"), {{"g_sptm", QStringLiteral("B-MAIN")}});
    f.dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('20000009','B-EXTRA')"));
    f.dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('20000009','箱','B-UNIT',10)"));
    // Adds a scratch unit row. It carries the placeholder code -1, and a_name tells whose it is.
    auto unit = [&f](const char* op, const char* name, const char* barcode, double factor) {
        f.dm().execSql(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values ('-1',?,?,?,?)"),
                       {QString::fromUtf8(name), QString::fromUtf8(barcode), factor, QString::fromUtf8(op)});
    };
    // Adds a scratch barcode row in the same way, in its own table.
    auto barcode = [&f](const char* op, const char* code) {
        f.dm().execSql(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1',?,'',?)"),
                       {QString::fromUtf8(code), QString::fromUtf8(op)});
    };
    unit("admin", "盒", "", 0);            // the base unit without a barcode: dropped
    unit("admin", "支", "OWN", 0);         // the product's own barcode: dropped
    unit("admin", "袋", "B-EXTRA", 2);     // another product's extra barcode: dropped
    unit("admin", "箱", "NEW-BOX", 0);     // kept; no factor, so not the second unit
    unit("admin", "包", "NEW-PACK", 5);    // kept: the first with a factor above 0
    barcode("admin", "B-MAIN");            // another product's main barcode: dropped
    barcode("admin", "B-UNIT");            // another product's unit barcode: dropped
    barcode("admin", "OTHERS");            // another operator collects it as a unit barcode: dropped
    barcode("admin", "OWN");               // the new product's own barcode: dropped
    barcode("admin", "NEW-1");             // kept
    unit("lisi", "瓶", "OTHERS", 3);
    barcode("lisi", "LISI-1");             // another operator's rows are not taken

    masterdata::NewGoods g = typed();
    // Set before the insert, because the scratch rows marked OWN clash with this value.
    g.barcode = QStringLiteral("OWN");
    masterdata::insertNewGoods(f.dm(), f.state, g);

    // The inner query sorts by id before the rows are joined, so the expected text also fixes the
    // order in which the units were taken over.
    EXPECT_EQ(f.value(QStringLiteral("select group_concat(dw_name||':'||g_sptm, ' ') from (select * from jxc_goodsdw "
                                     "where g_sn='20000001' order by id) s")),
              QStringLiteral("箱:NEW-BOX 包:NEW-PACK"));
    EXPECT_EQ(f.value(QStringLiteral("select group_concat(g_sptm) from jxc_goodstm where g_sn='20000001'")),
              QStringLiteral("NEW-1"));
    // 箱 comes first but has factor 0, so 包 with factor 5 becomes the second unit.
    EXPECT_EQ(f.value(QStringLiteral("select dw_name2 from jxc_goods where g_sn='20000001'")), QStringLiteral("包"));
    EXPECT_EQ(f.value(QStringLiteral("select g_zhxs from jxc_goods where g_sn='20000001'")), QStringLiteral("5"));
    // All five unit rows of admin are still there, including the three that were dropped from the
    // product.
    EXPECT_EQ(f.count(QStringLiteral("jxc_goodsdwtmp"), QStringLiteral("where a_name='admin'")), 5)
        << "the scratch rows stay until the dialog is reset";
    masterdata::clearGoodsScratchRows(f.dm(), QStringLiteral("admin"));
    // What remains is one unit row and one barcode row of lisi.
    EXPECT_EQ(f.count(QStringLiteral("jxc_goodsdwtmp")) + f.count(QStringLiteral("jxc_goodstmp")), 2)
        << "another operator's rows stay";
}

TEST(NewGoods, PasteBarcodeFromCodeAndScannedText)
{
    GoodsFixture f;
    // The source also has a barcode, a licence text and a retail price. Their absence from the
    // copy therefore shows that they were left out and not merely empty.
    const qint64 id = f.addGoods(QStringLiteral("20000005"), QStringLiteral("纱布"),
                                 {{"gg_name", QStringLiteral("10cm")}, {"dw_name", QStringLiteral("袋")}, {"g_zdkc", 3},
                                  {"g_jj", 1.5}, {"g_sj", 2.0}, {"g_sccs", QStringLiteral("康达")}, {"g_bz", QStringLiteral("备注")},
                                  {"color_name", QStringLiteral("国械注准")}, {"g_yjlx", QStringLiteral("三类")}, {"g_bzq", 12.0},
                                  {"g_sptm", QStringLiteral("690")}, {"g_lsj", 9.0}, {"gg_jm", QStringLiteral("许可")}});
    const auto g = masterdata::goodsForPaste(f.dm(), id);
    ASSERT_TRUE(g);
    // The source is 20000005, so the copy is offered 20000006.
    EXPECT_EQ(g->code, QStringLiteral("20000006")) << "the next code of the class, not the copied one";
    EXPECT_EQ(g->className, QStringLiteral("默认类别"));
    EXPECT_EQ(QStringList({g->name, g->model, g->unit, g->manufacturer, g->remark, g->certificate, g->deviceClass}),
              (QStringList{QStringLiteral("纱布"), QStringLiteral("10cm"), QStringLiteral("袋"), QStringLiteral("康达"),
                           QStringLiteral("备注"), QStringLiteral("国械注准"), QStringLiteral("三类")}));
    EXPECT_EQ(g->minStock, 3);
    EXPECT_DOUBLE_EQ(g->purchasePrice, 1.5);
    EXPECT_EQ(g->shelfLifeMonths, 12);
    EXPECT_TRUE(g->barcode.isEmpty() && g->licence.isEmpty() && g->retailPrice == 0) << "not copied";
    // An id without a row gives an empty result instead of a blank product.
    EXPECT_FALSE(masterdata::goodsForPaste(f.dm(), 9999));

    // A plain run state is enough here, as barcodeFromCode takes no database.
    common::RunState s;
    EXPECT_FALSE(masterdata::barcodeFromCode(s, QStringLiteral("20000001"), QStringLiteral("2"))) << "off by default";
    s.dblClickAutoSelect = true;
    EXPECT_EQ(*masterdata::barcodeFromCode(s, QStringLiteral(" 20000001 "), QStringLiteral("2")), QStringLiteral("20000001"));
    // A code of blanks is empty after trimming, and then no barcode is offered.
    EXPECT_FALSE(masterdata::barcodeFromCode(s, QStringLiteral("  "), QStringLiteral("2")));
    // With this setting the third argument goes in front of the code: 2 and 20000001 give
    // 220000001.
    s.barcodeFromCode = 1;
    EXPECT_EQ(*masterdata::barcodeFromCode(s, QStringLiteral("20000001"), QStringLiteral("2")), QStringLiteral("220000001"));

    // The text is split at the full-width commas. The second and third parts become name and
    // certificate, and the fourth and fifth are joined by a blank into the manufacturer.
    const auto scanned = masterdata::readGoodsQrText(QStringLiteral(" X，注射器，国械注准2019，康达，上海 "));
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->name, QStringLiteral("注射器"));
    EXPECT_EQ(scanned->certificate, QStringLiteral("国械注准2019"));
    EXPECT_EQ(scanned->manufacturer, QStringLiteral("康达 上海"));
    // Four parts are too few, so nothing is read at all.
    EXPECT_FALSE(masterdata::readGoodsQrText(QStringLiteral("X，注射器，国械注准2019，康达")));
}

TEST(NewGoods, CommissionNeedsItsRight)
{
    GoodsFixture f;
    EXPECT_TRUE(masterdata::mayEditCommission(f.dm(), f.state)) << "the built-in role holds every right";
    // The flags differ from the string set further down in the last character alone, so that flag
    // decides about the commission.
    f.dm().execSql(QStringLiteral("insert into jxc_role (r_sn,qtcz) values ('100002','111111111111111111110')"));
    // Role and operator are switched together, which takes the test off the built-in role.
    f.state.curRoleCode = QStringLiteral("100002");
    f.state.curOperatorCode = QStringLiteral("100002");
    EXPECT_FALSE(masterdata::mayEditCommission(f.dm(), f.state));
    f.dm().execSql(QStringLiteral("update jxc_role set qtcz='111111111111111111111' where r_sn='100002'"));
    EXPECT_TRUE(masterdata::mayEditCommission(f.dm(), f.state));
    // The binding adds a second condition: the right alone no longer suffices once it is on.
    f.state.operatorWarehouseBinding = true;
    EXPECT_FALSE(masterdata::mayEditCommission(f.dm(), f.state)) << "bound to no warehouse";
    // ck_asn lists operator codes, each followed by a comma. Naming 100002 there satisfies the
    // binding.
    f.dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn='100001,100002,'"));
    EXPECT_TRUE(masterdata::mayEditCommission(f.dm(), f.state));
}
