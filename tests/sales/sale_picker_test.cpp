/*
 * Tests how goods are picked for sales and sales orders: which goods the picker lists, when a pick
 * is refused or questioned, what is staged in the scratch table jxc_tempspxf2, and how staged rows
 * become document lines. One fixture fills a database with goods that differ in stock, sales
 * history and disabled flag, so a filter that goes wrong shows up as an extra or absent code.
 * Picks go through a picker variant, one for sales and one for orders, and transferScratch then
 * moves the staged rows onto the document named in the context.
 */
#include "common/documents/goods_picker.h"
#include "common/documents/line_writer.h"
#include "sales/sale.h"
#include "sales/order_picker.h"
#include "sales/sale_picker.h"
#include "sales/sales_order.h"
#include "sales/texts.h"
#include "tests/sales/fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace common::documents;
using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;

namespace {

// Goods sold only from here show whether a filter looks at the current warehouse or at all of
// them.
const QString kOther = QStringLiteral("100002");   // a second warehouse

// Goods by how often they sell: 20000001 with stock 5 in the main warehouse and sold to the
// customer from there, 20000002 with a stock row of 0 and sold from the second warehouse,
// 20000003 without a stock row and sold from the second warehouse, 20000004 never sold (a
// pending sale does not count), a disabled one with stock, and the pseudo goods with stock.
struct Picking {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;

    Picking()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        exec("insert into jxc_ckxx (ck_sn,ck_name) values ('100002','二号仓库')");
        // The parameters are code, name, g_xspl and g_jy; the sales price g_sj is 2 for all of
        // them. The empty g_jm keeps these goods without a search code.
        const char* goods = "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_xspl,g_jy,g_sj) values (?,?,'','个','1000',?,?,2)";
        struct G {
            const char* code;
            const char* name;
            int sold;
            int disabled;
        };
        // The lists come out by g_xspl from high to low, hence 20000004 first. The disabled
        // product has 99, so it would head a list that let it in.
        for (const G& g : {G{"20000001", "纱布块", 1, 0}, G{"20000002", "棉签", 2, 0}, G{"20000003", "胶带", 3, 0},
                           G{"20000004", "酒精", 4, 0}, G{"20000009", "停用商品", 99, 1}})
            dm.execSql(QString::fromUtf8(goods), {g.code, QString::fromUtf8(g.name), g.sold, g.disabled});
        // Takes the two products of the shared fixture out of the lists. The syringe can still be
        // staged by code, as the later tests do.
        exec("update jxc_goods set g_jy=1 where g_sn in ('10000001','10000002')");
        // The pseudo goods are enabled and given 50 sold and a stock row, so neither flag nor
        // stock keeps them out of the lists; their code has to.
        exec("update jxc_goods set g_jy=0, g_xspl=50 where g_sn='00000000'");
        // 20000003 and 20000004 get no row at all, which the filters treat differently from the
        // row of 0 for 20000002.
        exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('20000001','100001',5),('20000002','100001',0),"
             "('20000009','100001',5),('00000000','100001',5)");
        // Status 1 counts as sold to the customer and status 0 is still pending, so 20000004 must
        // not appear among the customer's goods.
        sale("XS22080110001", kWarehouse, 1, {"20000001"});
        sale("XS22080210001", kOther, 1, {"20000002", "20000003"});
        sale("XS22080310001", kWarehouse, 0, {"20000004"});
        state = adminState(dm);
    }
    void exec(const char* sql, const db::Params& params = {}) { dm.execSql(QString::fromUtf8(sql), params); }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
    // Writes the header and one line of quantity 1 per product straight into the tables. Stock is
    // not touched, so the quantities set above stay valid.
    void sale(const QString& number, const QString& warehouse, int status, std::initializer_list<const char*> goods)
    {
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_status) values (?,?,?,?)"),
                   {number, kCustomer, warehouse, status});
        for (const char* g : goods)
            dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl) values (?,?,'admin',1)"), {number, g});
    }
    // The context of a sale being entered in the main warehouse for the walk-in customer. The
    // order test copies it and changes kind, number and target.
    DocContext entry() const
    {
        DocContext c;
        c.kind = &saleKind();
        c.target = DocTarget::Entry;
        c.number = kFirst;
        c.date = kToday;
        c.warehouseCode = kWarehouse;
        c.partyCode = kCustomer;
        c.operatorName = state.curOperatorName;
        return c;
    }
    PickContext pick() const { return {entry(), kToday}; }
    // Loads the query and returns code:stock for each row in list order, so one comparison covers
    // selection, order and quantity. Goods without a stock row read as 0.
    QStringList listed(const GoodsQuery& q)
    {
        GoodsList list(salePickerVariant().listColumns());
        q.load(list, dm.ADOConn);
        QStringList out;
        for (int r = 0; r < list.count(); ++r)
            out << list.text(r, u"g_sn") + u':' + list.text(r, u"kc_sl");
        return out;
    }
    // Reads the columns one by one and joins them with a bar. A column name cannot be bound as a
    // parameter, so it is put into the SQL text and only the id is bound.
    QString scratchRow(std::int64_t id, const char* columns)
    {
        QStringList values;
        for (const QString& c : QString::fromLatin1(columns).split(u','))
            values << dm.getSqlValue(QStringLiteral("select %1 from jxc_tempspxf2 where id=?").arg(c), {db::Value(qint64(id))});
        return values.join(u'|');
    }
    // On an empty table there is no maximum and toLongLong gives 0, so comparing the value before
    // and after a pick works from the first pick on.
    std::int64_t lastScratch() { return value("select max(id) from jxc_tempspxf2").toLongLong(); }
};

}  // namespace

TEST(SalePicker, GoodsListsFollowTheCustomerBoxNegativeStockAndTheWarehouseBox)
{
    Picking p;
    struct Case {
        const char* name;
        bool customer, negative, warehouse;
        QStringList expected;
    };
    // Without negative stock only goods with stock above 0 in this warehouse are listed. With it
    // the stock condition falls away, and the warehouse box brings back the need for a stock row,
    // whatever its quantity. That is why 20000002, sold from the second warehouse but with a row
    // of 0 here, appears in the last case while 20000003 does not.
    const Case cases[] = {
        {"the warehouse's goods in stock", false, false, false, {"20000001:5"}},
        {"every product, stock where there is some", false, true, false,
         {"20000004:0", "20000003:0", "20000002:0", "20000001:5"}},
        {"goods with a stock row, any quantity", false, true, true, {"20000002:0", "20000001:5"}},
        {"the customer's from this warehouse, in stock", true, false, false, {"20000001:5"}},
        {"the customer's from any warehouse", true, true, false, {"20000003:0", "20000002:0", "20000001:5"}},
        {"the customer's with a stock row here", true, true, true, {"20000002:0", "20000001:5"}},
    };
    for (const Case& c : cases) {
        p.state.allowNegativeStock = c.negative;
        // The two flags stand in the order of filterBoxes, customer first and warehouse second;
        // the checks below index the boxes the same way.
        const GoodsQuery q = salePickerVariant().goodsQuery(p.state, p.entry(), {PickerTab::AllGoods, {}, {c.customer, c.warehouse}});
        EXPECT_EQ(p.listed(q), c.expected) << c.name;
    }
    // The warehouse box is there only when negative stock is allowed.
    p.state.allowNegativeStock = false;
    EXPECT_FALSE(salePickerVariant().filterBoxes(p.state)[1].visible);
    p.state.allowNegativeStock = true;
    EXPECT_TRUE(salePickerVariant().filterBoxes(p.state)[1].visible);
    EXPECT_EQ(salePickerVariant().filterBoxes(p.state)[0].caption, QStringLiteral("只显示当前客户的商品信息"));

    // The search compares the upper-cased text as it is.
    GoodsList list(salePickerVariant().listColumns());
    salePickerVariant().goodsQuery(p.state, p.entry(), {PickerTab::AllGoods, {}, {false, false}}).load(list, p.dm.ADOConn);
    p.exec("update jxc_goods set g_jm='sb' where g_sn='20000001'");
    list.setSearch(QStringLiteral("mq"));
    EXPECT_EQ(list.count(), 0);
}

TEST(SalePicker, TooLittleStockIsRefusedOrAskedBeforeAnythingIsStaged)
{
    Picking p;
    const SalePickerVariant& v = salePickerVariant();
    struct Case {
        double stock;
        bool negative;
        QList<bool> answers;
        bool added;
        const char* shown;
    };
    // A quick add takes one unit, so 0.5 is too little and exactly 1 is enough. Without negative
    // stock it is refused outright, with it the answer decides.
    const Case cases[] = {
        {0.5, false, {}, false, "库存数量小于销售数量，不能销售！"},
        {0.5, true, {false}, false, "库存数量小于销售数量，销售后将产生负库存，继续销售吗?"},
        {0.5, true, {true}, true, "库存数量小于销售数量，销售后将产生负库存，继续销售吗?"},
        {1, false, {}, true, ""},
    };
    for (const Case& c : cases) {
        p.state.allowNegativeStock = c.negative;
        ScriptedQuestions ask;
        ask.answers = c.answers;
        const std::int64_t before = p.lastScratch();
        // The stock is the figure handed over with the pick, not the database's: the syringe has
        // 40 there, yet 0.5 is refused.
        EXPECT_EQ(v.quickAdd(p.dm, p.state, p.pick(), {kSyringe, 0, c.stock, true}, ask), c.added) << c.stock;
        // The highest id moves only if a row was staged, so this proves that a refusal or a No
        // leaves the scratch table as it was.
        EXPECT_EQ(p.lastScratch() != before, c.added);
        EXPECT_EQ(ask.shown.value(0), QString::fromUtf8(c.shown));
    }
    // Through the line dialog stock below one unit may be picked, none at all may not.
    p.state.allowNegativeStock = false;
    EXPECT_EQ(v.lineDialogRefusal(p.state, {kSyringe, 0, 0.5, true}), QString());
    EXPECT_EQ(v.lineDialogRefusal(p.state, {kSyringe, 0, 0, true}), QStringLiteral("库存为零不能销售！"));
    // Allowing negative stock lifts the refusal of goods with no stock as well.
    p.state.allowNegativeStock = true;
    EXPECT_EQ(v.lineDialogRefusal(p.state, {kSyringe, 0, 0, true}), QString());
}

TEST(SalePicker, QuickAddStagesOneUnitOfTheEarliestBatchAtTheCustomersPrice)
{
    Picking p;
    // B0 expires before the batch added by the fixture, so its 3 units have to go first although
    // the other batch holds more.
    addStock(p.dm, kSyringe, 3, QStringLiteral("B0"), QStringLiteral("2024-01"));
    // B9 expires earlier still but holds 0, so it must be passed over.
    p.exec("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_sl) values ('10000001','100001','B9','2023-01',0)");
    p.state.defaultTaxRate = 13;
    ScriptedQuestions ask;
    ASSERT_TRUE(salePickerVariant().quickAdd(p.dm, p.state, p.pick(), {kSyringe, 0, 43, true}, ask));
    // One unit at 10 with 13 percent tax gives a tax price of 10 * 1.13 = 11.3 and the same total.
    // The price is 10 although ts_lsj holds 12, and the cost stays at 6.
    EXPECT_EQ(p.scratchRow(p.lastScratch(), "ts_sl,ts_zsl,ts_zhdj,ts_dj,ts_tax,ts_taxdj,ts_je,ts_zje,ts_cbj,ts_zcb,t_ph,t_yxq,dw_name,g_sptm,ts_lsj,a_name"),
              QStringLiteral("1|1|1|10|13|11.3|10|11.3|6|6|B0|2024-01|支|") + kSyringeBarcode + QStringLiteral("|12|admin"));

    // Goods without a batch in stock are staged with empty batch fields and their own unit.
    ASSERT_TRUE(salePickerVariant().quickAdd(p.dm, p.state, p.pick(), {QStringLiteral("20000001"), 0, 5, true}, ask));
    // The price of 2 is the g_sj set by the fixture.
    EXPECT_EQ(p.scratchRow(p.lastScratch(), "t_ph,t_yxq,dw_name,ts_dj"), QStringLiteral("||个|2"));
}

TEST(SalePicker, AStagedRowInABoxOfTwelveKeepsItsBaseQuantityAndAllRowsGoOverInOrder)
{
    Picking p;
    ScriptedQuestions ask;
    ASSERT_TRUE(salePickerVariant().quickAdd(p.dm, p.state, p.pick(), {kSyringe, 0, 40, true}, ask));
    const std::int64_t box = p.lastScratch();
    // Turns the staged row into a box of 12 by hand, with the cost scaled to match: 12 * 6 = 72.
    p.exec("update jxc_tempspxf2 set dw_name='盒',ts_zhdj=12,ts_cbj=72 where id=?", {db::Value(qint64(box))});
    // The edit must work out the dependent columns again: 2 boxes are 2 * 12 = 24 base units and
    // cost 2 * 72 = 144.
    editScratchCell(p.dm, p.state, salePickerVariant(), box, CellField::Qty, QStringLiteral("2"));
    EXPECT_EQ(p.scratchRow(box, "ts_sl,ts_zsl,ts_zcb"), QStringLiteral("2|24|144"));
    // A discount under the floor falls back to none.
    p.state.minDiscount = 0.8;
    // 0.5 is below 0.8, so the cell becomes 1 rather than 0.8 or the old text.
    EXPECT_TRUE(editScratchCell(p.dm, p.state, salePickerVariant(), box, CellField::Discount, QStringLiteral("0.5")));
    EXPECT_EQ(p.scratchRow(box, "ts_dzl"), QStringLiteral("1"));

    ASSERT_TRUE(salePickerVariant().quickAdd(p.dm, p.state, p.pick(), {QStringLiteral("20000001"), 0, 5, true}, ask));
    // Moves both staged rows in one go onto the sale of the context. Box and single unit travel
    // together to show that each keeps its own factor.
    const TransferOutcome out = transferScratch(p.dm, p.state, salePickerVariant().transfer(p.state), p.entry());
    EXPECT_EQ(out.number, kFirst);
    EXPECT_EQ(out.lines, 2);
    // The inner select sorts by id so that the lines are joined in the order they were written.
    // Quantity and ls_cksl stay in boxes, 2, while ls_zsl carries the 24 base units.
    EXPECT_EQ(p.value("select group_concat(g_sn||':'||ls_sl||':'||ls_zsl||':'||g_zhxs||':'||ls_cksl||':'||dw_name, ',') "
                      "from (select * from jxc_lsxssp where gl_djh=? order by id) l",
                      {kFirst}),
              QStringLiteral("10000001:2.0:24.0:12.0:2.0:盒,20000001:1.0:1.0:1.0:1.0:个"));
    // The transfer has to empty the scratch table, or the next one would add the same goods again.
    EXPECT_EQ(p.value("select count(*) from jxc_tempspxf2"), QStringLiteral("0"));
}

TEST(OrderPicker, ZeroStockGoodsAreListedAndTheWarehouseBoxStaysTickedWithoutNegativeStock)
{
    Picking p;
    struct Case {
        const char* name;
        bool customer, negative, warehouse;
        QStringList expected;
    };
    // Unlike the sale picker, a stock row of 0 is enough even without negative stock, so 20000002
    // is listed in the first case. The customer's goods are not tied to the warehouse they were
    // sold from: 20000002 came from the second one and stays, while 20000003 drops out for want of
    // a stock row here.
    const Case cases[] = {
        {"a stock row here, whatever its quantity", false, false, false, {"20000002:0", "20000001:5"}},
        {"every product", false, true, false, {"20000004:0", "20000003:0", "20000002:0", "20000001:5"}},
        {"a stock row here, with negative stock allowed", false, true, true, {"20000002:0", "20000001:5"}},
        {"the customer's from any warehouse with a stock row here", true, false, false, {"20000002:0", "20000001:5"}},
        {"the customer's from any warehouse", true, true, false, {"20000003:0", "20000002:0", "20000001:5"}},
    };
    // In the cases without negative stock the warehouse flag is passed as false, yet a stock row
    // is still required.
    for (const Case& c : cases) {
        p.state.allowNegativeStock = c.negative;
        const GoodsQuery q =
            orderPickerVariant().goodsQuery(p.state, p.entry(), {PickerTab::AllGoods, {}, {c.customer, c.warehouse}});
        EXPECT_EQ(p.listed(q), c.expected) << c.name;
    }
    p.state.allowNegativeStock = false;
    const std::vector<FilterBox> boxes = orderPickerVariant().filterBoxes(p.state);
    // Ticked but hidden: the box reports the condition that applies, and the user cannot take it
    // off.
    EXPECT_TRUE(boxes[1].checked);
    EXPECT_FALSE(boxes[1].visible);
    EXPECT_EQ(orderPickerVariant().doubleClickRule(), DoubleClickRule::LineDialog);
}

TEST(OrderPicker, TheDuplicateQuestionLooksAtTheOrdersOwnLinesAndTheLinesGoOntoTheOrder)
{
    Picking p;
    const QString order = QStringLiteral("XD22082810001");
    // A line by another operator under the order's number; only the target decides below whether
    // it counts as a duplicate.
    p.exec("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_sl) values (?,'20000001','other',1)", {order});
    DocContext entry = p.entry();
    entry.kind = &salesOrderKind();
    entry.number = order;
    PickContext pick{entry, kToday};
    // While a document is being entered, only the operator's own lines count.
    EXPECT_FALSE(orderPickerVariant().alreadyAdded(p.dm, pick, QStringLiteral("20000001")))
        << "another operator's line of the number being entered";
    // For a pending order the lines under its number count, whoever entered them.
    pick.doc.target = DocTarget::Pending;
    EXPECT_TRUE(orderPickerVariant().alreadyAdded(p.dm, pick, QStringLiteral("20000001")));
    EXPECT_FALSE(orderPickerVariant().alreadyAdded(p.dm, pick, QStringLiteral("20000002")))
        << "a sale's line is not the order's";

    // Staged directly, without the picker: 3 units at 2 with discount 1 make 6. No ls_cksl is
    // given, so the 3 expected in it below must come from the transfer.
    appendScratchRow(p.dm, {{QStringLiteral("g_sn"), QStringLiteral("20000002")}, {QStringLiteral("ts_sl"), 3},
                            {QStringLiteral("ts_dzl"), 1}, {QStringLiteral("ts_dj"), 2}, {QStringLiteral("ts_zje"), 6},
                            {QStringLiteral("a_name"), QStringLiteral("admin")}});
    pick.doc.target = DocTarget::Pending;
    const TransferOutcome out = transferScratch(p.dm, p.state, orderPickerVariant().transfer(p.state), pick.doc);
    // The lines join the existing order, so the number comes back unchanged instead of a new one
    // being drawn.
    EXPECT_EQ(out.number, order);
    // The goods code alone finds the row, because the only other line in this table is for
    // 20000001.
    EXPECT_EQ(p.value("select ls_sl||'|'||ls_cksl||'|'||ls_zje||'|'||ls_zhje from jxc_xssp where g_sn='20000002'"),
              QStringLiteral("3.0|3.0|6.0|6.0"));
}
