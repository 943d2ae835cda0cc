/*
 * Tests the receipt's goods picking without a window: the filtered goods lists, the one-step add,
 * the check for goods already picked, edits of picked rows and their move onto the document. Each
 * test builds its own Books, whose constructor seeds a database, then calls the receipt variant or
 * the scratch functions and reads the tables back with SQL. Picked rows wait in jxc_tempspxf2
 * under the operator's name (a_name) until transferScratch turns them into jxc_jhsp lines under a
 * document number. Cases within a test share one database and one run state, so what an earlier
 * case left behind is still there for the next.
 */
#include "common/documents/line_repository.h"
#include "purchasing/receipt.h"
#include "purchasing/receipt_picker.h"
#include "tests/purchasing/fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace common::documents;
using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;

namespace {

const QString kMain = QStringLiteral("100001");     // warehouse and supplier of a new database
const QString kSecond = QStringLiteral("100002");   // the second warehouse and supplier
// The transfer test lets another operator write a line under this number and then expects the
// picks under CJ22082810002.
const QString kNumber = QStringLiteral("CJ22082810001");

// Goods of three classes, one disabled, and the pseudo product made pickable: the lists must
// leave it out by their own condition. Stock and approved receipts of supplier 100002 make
// the warehouse and supplier variants differ.
struct Books {
    // Has to stay ahead of dm: members are initialised in the order of declaration, and dm refers
    // to what t hands out.
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;

    Books()
    {
        // Comes before the updates further down, which change the two products it adds; run the
        // other way round, they would find no rows.
        addGoods(dm);
        // 纱布 (gc_pid 3) hangs under 敷料 (gc_cid 3), which itself has the parent 1. The class case
        // relies on this tree to show that goods of class 1001 stay out of the list of class 1000.
        exec("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_key) values ('敷料',1,3,'1001',3),('纱布',3,4,'1002',4)");
        exec("insert into jxc_ckxx (ck_sn,ck_name) values ('100002','二号仓库')");
        exec("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm) values ('100002','华康医疗','HKYL')");
        const char* goods = "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,gc_sn,g_cgpl,g_kc,g_jy,g_jj) "
                            "values (?,?,'', '个','',?,?,?,?,1)";
        // The fields follow the statement's six placeholders: g_sn, g_name, gc_sn, g_cgpl, g_kc
        // and g_jy.
        struct G {
            const char* code;
            const char* name;
            const char* cls;
            int purchases;
            double stock;
            int disabled;
        };
        // The purchase counts run against the codes, so the default order can't be mistaken for
        // code order: 4, 3, 2, 1 gives 20000004, 20000002, 20000003, 20000001. The disabled
        // product has 99 and would head the list if it were let in.
        for (const G& g : {G{"20000001", "纱布块", "1002", 1, 5, 0}, G{"20000002", "棉签", "1000", 3, 7, 0},
                           G{"20000003", "胶带", "1000", 2, 0, 0}, G{"20000004", "酒精", "1001", 4, 0, 0},
                           G{"20000009", "停用商品", "1000", 99, 0, 1}})
            dm.execSql(QString::fromUtf8(goods), {g.code, QString::fromUtf8(g.name), g.cls, g.purchases, g.stock, g.disabled});
        // The two products of the shared fixture are for the quick add and the cell edits only.
        exec("update jxc_goods set g_jy=1 where g_sn in ('10000001','10000002')");
        // With 50 purchases the pseudo product would come before all the enabled goods, so a list
        // that fails to exclude it shows the difference in its first row.
        exec("update jxc_goods set g_jy=0, g_cgpl=50 where g_sn='00000000'");
        // 20000003 and 20000004 get no stock row anywhere. A variant that joins this table either
        // drops them or shows them with an empty stock, while their total in g_kc is 0.
        exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('20000001','100001',5),('20000002','100002',7)");
        // 20000003 is received into the first warehouse but has no stock row there. That separates
        // the supplier list (which shows it) from the list for supplier and warehouse together
        // (which doesn't).
        receipt("CJ22080110001", kMain, 1, {"20000001", "20000003"});
        receipt("CJ22080210001", kSecond, 1, {"20000002"});
        receipt("CJ22080310001", kMain, 0, {"20000002"});   // pending: does not count
        state = adminState(dm);
    }
    void exec(const char* sql, const db::Params& params = {}) { dm.execSql(QString::fromUtf8(sql), params); }
    // Writes a receipt head and one line of quantity 1 for each product. The supplier is fixed at
    // 100002, so supplier 100001 has no receipts, which the case with the empty list needs. Status
    // 1 stands for approved here and 0 for pending.
    void receipt(const QString& number, const QString& warehouse, int status, std::initializer_list<const char*> goods)
    {
        dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_status) values (?,'100002',?,?)"),
                   {number, warehouse, status});
        for (const char* g : goods)
            dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_sl) values (?,?,'admin',1)"), {number, g});
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }

    // An entry page's document under kNumber. Its default supplier is 100002, the one with
    // approved receipts, while its default warehouse is 100001.
    DocContext entry(const QString& warehouse = kMain, const QString& supplier = kSecond) const
    {
        DocContext c;
        c.kind = &receiptKind();
        c.target = DocTarget::Entry;
        c.number = kNumber;
        c.date = QStringLiteral("2022-08-28");
        c.warehouseCode = warehouse;
        c.partyCode = supplier;
        c.operatorName = state.curOperatorName;
        return c;
    }
    // The date given beside the document is a day earlier than the document's own (27 against 28
    // August), so the quick add test can tell which of the two lands in t_scrq.
    PickContext pick(const DocContext& doc) const { return {doc, QStringLiteral("2022-08-27")}; }

    // "code:stock" of the list's rows, in their order.
    QStringList listed(const GoodsQuery& q, const QString& field = {}, bool descending = false)
    {
        // A fresh list for each call, so no rows or order carry over from the query before. A
        // product without a stock row comes out with nothing after the colon, as in "20000004:",
        // which differs from a stock of 0.
        GoodsList list(receiptPickerVariant().listColumns());
        q.load(list, dm.ADOConn, field, descending);
        QStringList out;
        for (int r = 0; r < list.count(); ++r)
            out << list.text(r, u"g_sn") + u':' + list.text(r, u"kc_sl");
        return out;
    }
    QString scratchRow(std::int64_t id, const char* columns)
    {
        QStringList values;
        // Each column is read with a select of its own and its name is pasted into the statement,
        // so pass plain column names separated by commas, without blanks. An empty column leaves
        // nothing between its bars.
        for (const QString& c : QString::fromLatin1(columns).split(u','))
            values << dm.getSqlValue(QStringLiteral("select %1 from jxc_tempspxf2 where id=?").arg(c), {db::Value(qint64(id))});
        return values.join(u'|');
    }
};

// Says yes to any question and drops notices, so quickAdd can run without a user.
class NoQuestions : public PickerQuestions {
public:
    bool confirm(const QString&) override { return true; }
    void notice(const QString&) override {}
};

}  // namespace

TEST(ReceiptPicker, GoodsListsFollowTheBoxesAndOrderByPurchases)
{
    Books b;
    const ReceiptPickerVariant& v = receiptPickerVariant();
    struct Case {
        const char* name;
        bool warehouse, supplier, binding;
        PickerTab tab;
        const char* cls;
        QString supplierCode;
        const char* flag;
        QStringList expected;
    };
    // Expected rows are in list order, the most purchased first. The flag picks the stock column
    // checked below, and with it where the number comes from: the product's total or the stock row
    // of the warehouse.
    const Case cases[] = {
        {"all goods with their total stock", false, false, false, PickerTab::AllGoods, "", kSecond, "1",
         {"20000004:0", "20000002:7", "20000003:0", "20000001:5"}},
        {"goods with a stock row in the warehouse", true, false, false, PickerTab::AllGoods, "", kSecond, "2",
         {"20000001:5"}},
        {"bound operators: every product, stock where there is some", true, false, true, PickerTab::AllGoods, "", kSecond,
         "2", {"20000004:", "20000002:", "20000003:", "20000001:5"}},
        {"on approved receipts of the supplier, any warehouse", false, true, false, PickerTab::AllGoods, "", kSecond, "3",
         {"20000002:7", "20000003:0", "20000001:5"}},
        {"the supplier's into the warehouse, with stock rows there", true, true, false, PickerTab::AllGoods, "", kSecond,
         "2", {"20000001:5"}},
        {"a supplier without approved receipts lists nothing", true, true, false, PickerTab::AllGoods, "", kMain, "2", {}},
        {"the class's goods, not its sub-classes'", false, false, false, PickerTab::ClassGoods, "1000", kSecond, "1",
         {"20000002:7", "20000003:0"}},
        {"bound operators, one class", true, false, true, PickerTab::ClassGoods, "1002", kSecond, "2", {"20000001:5"}},
        {"the class and the supplier", false, true, false, PickerTab::ClassGoods, "1002", kSecond, "3", {"20000001:5"}},
    };
    for (const Case& c : cases) {
        // Set for each case, bound or not, because all cases share one state.
        b.state.operatorWarehouseBinding = c.binding;
        const GoodsQuery q = v.goodsQuery(b.state, b.entry(kMain, c.supplierCode),
                                          {c.tab, QString::fromLatin1(c.cls), {c.warehouse, c.supplier}});
        // The list variant ("1" all goods, "2" the warehouse's, "3" the supplier's) shows in its stock column.
        const char* stock = *c.flag == '1' ? "g_kc" : *c.flag == '2' ? "b.kc_sl" : "a.g_kc";
        EXPECT_EQ(q.stockColumn, QString::fromLatin1(stock)) << c.name;
        EXPECT_EQ(b.listed(q), c.expected) << c.name;
        if (!q.quickSelect.isEmpty()) {
            // The stock put in by code gives what the join of the statement gives.
            GoodsList joined(v.listColumns());
            // Runs the full statement directly instead of going through q.load, so the two ways of
            // filling the stock column are compared on the same data.
            joined.load(b.dm.ADOConn, q.statement(), q.params);
            QStringList rows;
            for (int r = 0; r < joined.count(); ++r)
                rows << joined.text(r, u"g_sn") + u':' + joined.text(r, u"kc_sl");
            EXPECT_EQ(rows, c.expected) << c.name;
        }
    }

    // A column header orders by that column, qualified as the variant needs it.
    b.state.operatorWarehouseBinding = true;
    // For a bound operator, goods without a stock row in the warehouse stay in the list with a
    // null stock. Descending order therefore has to put nulls last, or 20000001 with its 5 would
    // not come first.
    const GoodsQuery bound = v.goodsQuery(b.state, b.entry(), {PickerTab::AllGoods, {}, {true, false}});
    EXPECT_TRUE(bound.statement(QStringLiteral("kc_sl"), true).endsWith(u" order by b.kc_sl desc nulls last"));
    EXPECT_EQ(b.listed(bound, QStringLiteral("kc_sl"), true).first(), QStringLiteral("20000001:5"));
    // 棉 has the lowest code point of the four first characters (棉, 纱, 胶, 酒), so 20000002 leads;
    // its stock is empty because its 7 units lie in the other warehouse.
    EXPECT_EQ(b.listed(bound, QStringLiteral("g_name")).first(), QStringLiteral("20000002:")) << "棉签 sorts first";
    const GoodsQuery all = v.goodsQuery(b.state, b.entry(), {PickerTab::AllGoods, {}, {false, false}});
    // The same field name kc_sl becomes g_kc here, since this variant reads the product's total
    // and has no stock table to qualify it with.
    EXPECT_TRUE(all.statement(QStringLiteral("kc_sl")).endsWith(u" order by g_kc nulls first"));
    EXPECT_TRUE(all.statement().endsWith(u" order by g_cgpl desc"));

    // The warehouse box is ticked and fixed for operators bound to warehouses.
    const std::vector<FilterBox> boxes = v.filterBoxes(b.state);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("只显示所选仓库的商品信息"));
    EXPECT_TRUE(boxes[0].checked);
    EXPECT_FALSE(boxes[0].enabled);
    EXPECT_EQ(boxes[1].caption, QStringLiteral("只显示当前供货商的商品信息"));
    EXPECT_FALSE(boxes[1].checked);
}

TEST(ReceiptPicker, QuickAddWritesOneUnitAtTheDefaultPrice)
{
    Books b;
    struct Case {
        int priceDefault;
        bool roundTotals;
        const char* expected;   // ts_dj|ts_taxdj|ts_je|ts_zje
    };
    // The syringe: average cost 0.456, last purchase price 0.5, preset purchase price 0.55.
    const Case cases[] = {
        {0, false, "0.46|0.46|0.46|0.46"},
        {1, false, "0.5|0.5|0.5|0.5"},
        {2, false, "0.55|0.55|0.55|0.55"},
        {0, true, "0.46|0.46|0.5|0.5"},
    };
    // Prices keep two decimals and rounded totals one. Average cost 0.456 becomes the price 0.46;
    // with roundTotals the total of one unit goes on to 0.5, while the price stays 0.46.
    b.state.amountDecimals = 2;
    b.state.totalDecimals = 1;
    NoQuestions ask;
    for (const Case& c : cases) {
        b.state.purchasePriceDefault = c.priceDefault;
        b.state.roundTotals = c.roundTotals;
        ASSERT_TRUE(receiptPickerVariant().quickAdd(b.dm, b.state, b.pick(b.entry()), {kSyringe, 0, true}, ask));
        // Rows of earlier cases stay in the table, so the highest id identifies the one just
        // added.
        const std::int64_t id = b.value("select max(id) from jxc_tempspxf2").toLongLong();
        EXPECT_EQ(b.scratchRow(id, "ts_dj,ts_taxdj,ts_je,ts_zje"), QString::fromLatin1(c.expected)) << c.priceDefault;
        EXPECT_EQ(b.scratchRow(id, "g_sn,ts_sl,ts_zsl,ts_dzl,ts_tax,ts_taxje,dw_name,g_sptm,t_ph,t_mjph,t_yxq,t_scrq,ts_note,a_name"),
                  QStringLiteral("10000001|1|1|1|0|0|支|6901234567890|||0000-00|2022-08-27||admin"))
            << "the base unit, no expiry, the entry page's date";
    }
}

TEST(ReceiptPicker, AlreadyAddedOnTheScratchListOrTheDocument)
{
    Books b;
    const ReceiptPickerVariant& v = receiptPickerVariant();
    const PickContext c = b.pick(b.entry());
    // The checks build on each other: every insert stays, so the order matters. The first two
    // inserts each differ from the context in one respect, operator or document number, and must
    // not count.
    EXPECT_FALSE(v.alreadyAdded(b.dm, c, kSyringe));
    b.exec("insert into jxc_tempspxf2 (g_sn,a_name,ts_dzl) values (?, '小王', 1)", {kSyringe});
    EXPECT_FALSE(v.alreadyAdded(b.dm, c, kSyringe)) << "another operator's scratch list";
    b.exec("insert into jxc_jhsp (j_sn,g_sn,a_name) values ('CJ22082810002', ?, 'admin')", {kSyringe});
    EXPECT_FALSE(v.alreadyAdded(b.dm, c, kSyringe)) << "another document";
    b.exec("insert into jxc_jhsp (j_sn,g_sn,a_name) values (?, ?, '小王')", {kNumber, kSyringe});
    EXPECT_TRUE(v.alreadyAdded(b.dm, c, kSyringe)) << "on the document, whoever entered it";
    // Uses the mask because the syringe is on the document by now and would be found there,
    // whatever the scratch list holds.
    b.exec("insert into jxc_tempspxf2 (g_sn,a_name,ts_dzl) values (?, 'admin', 1)", {kMask});
    EXPECT_TRUE(v.alreadyAdded(b.dm, c, kMask)) << "on the scratch list";
}

TEST(ReceiptPicker, EditedScratchCellsAreCorrectedAndRecomputed)
{
    Books b;
    b.state.amountDecimals = 2;
    b.state.roundTotals = false;
    b.state.multiUnitEnabled = true;
    const ReceiptPickerVariant& v = receiptPickerVariant();
    struct Case {
        CellField field;
        const char* typed;
        const char* unit;
        const char* expected;   // ts_dj|ts_taxdj|ts_sl|ts_zsl|ts_dzl|ts_je|ts_taxje|ts_zje
    };
    // Starting from price 10, 13 % tax and quantity 2, a price of 20 gives 20 × 1.13 = 22.6 with
    // tax, 40 net, 5.2 tax and 45.2 in all; typing 22.6 as the taxed price leads back to 20. A
    // negative or empty price becomes 0, while a quantity of 0 or less and a discount of 0 become
    // 1. Three boxes count as 150 base units, but the amount stays 3 × 10 = 30.
    const Case cases[] = {
        {CellField::Price, "20", "只", "20|22.6|2|2|1|40|5.2|45.2"},
        {CellField::Price, "-5", "只", "0|0|2|2|1|0|0|0"},
        {CellField::Price, "", "只", "0|0|2|2|1|0|0|0"},
        {CellField::Qty, "0", "只", "10|11.3|1|1|1|10|1.3|11.3"},
        {CellField::Qty, "-2", "只", "10|11.3|1|1|1|10|1.3|11.3"},
        {CellField::Qty, "3", "盒", "10|11.3|3|150|1|30|3.9|33.9"},
        {CellField::TaxPrice, "22.6", "只", "20|22.6|2|2|1|40|5.2|45.2"},
        {CellField::Discount, "0", "只", "10|11.3|2|2|1|20|2.6|22.6"},
        {CellField::Discount, "0.5", "只", "10|11.3|2|2|0.5|10|1.3|11.3"},
    };
    EXPECT_TRUE(v.cellEditable(b.state, CellField::Price));
    EXPECT_FALSE(v.cellEditable(b.state, CellField::TaxRate)) << "the scratch list shows no tax rate to edit";
    for (const Case& c : cases) {
        // Each case edits a row of its own, so corrections don't add up. The amounts are not
        // filled in here; the ones expected below come from the edit.
        const std::int64_t id = appendScratchRow(
            b.dm, {{QStringLiteral("g_sn"), kMask},   {QStringLiteral("dw_name"), QString::fromUtf8(c.unit)},
                   {QStringLiteral("ts_dj"), 10},     {QStringLiteral("ts_tax"), 13},
                   {QStringLiteral("ts_taxdj"), 11.3}, {QStringLiteral("ts_sl"), 2},
                   {QStringLiteral("ts_zsl"), 2},     {QStringLiteral("ts_dzl"), 1},
                   {QStringLiteral("a_name"), QStringLiteral("admin")}});
        EXPECT_FALSE(editScratchCell(b.dm, b.state, v, id, c.field, QString::fromUtf8(c.typed)));
        EXPECT_EQ(b.scratchRow(id, "ts_dj,ts_taxdj,ts_sl,ts_zsl,ts_dzl,ts_je,ts_taxje,ts_zje"),
                  QString::fromLatin1(c.expected))
            << c.typed << " " << c.unit;
    }
    // The row of the last case, whose discount was set to 0.5. Finding 0.5 again after the
    // exception shows that the row was left as it was.
    const std::int64_t last = b.value("select max(id) from jxc_tempspxf2").toLongLong();
    EXPECT_THROW(editScratchCell(b.dm, b.state, v, last, CellField::Qty, QStringLiteral("abc")), std::invalid_argument);
    EXPECT_EQ(b.scratchRow(last, "ts_dzl"), QStringLiteral("0.5")) << "a typed text that is no number changes nothing";
}

TEST(ReceiptPicker, TransferRenumbersDropsEmptyRowsAndKeepsTheOrder)
{
    Books b;
    // Runs with and without separate goods receipt, as this decides jh_rksl: without it the full
    // quantity 3 is entered at once, with it the column starts at 0.
    for (bool goodsReceipt : {false, true}) {
        // Clears the lines both rounds write, so the second one arrives at CJ22082810002 again.
        // The receipts seeded for early August don't match the pattern and remain.
        b.exec("delete from jxc_jhsp where j_sn like 'CJ220828%'");
        b.exec("delete from jxc_tempspxf2");
        b.state.goodsReceiptEnabled = goodsReceipt;
        // Another operator took the number meanwhile; this operator has a line under it already.
        b.exec("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_sl) values (?, '20000004', '小王', 1)", {kNumber});
        b.exec("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_sl) values (?, '20000003', 'admin', 1)", {kNumber});
        const char* row = "insert into jxc_tempspxf2 (g_sn,a_name,ts_dj,ts_sl,ts_zsl,ts_dzl,ts_tax,ts_taxdj,ts_je,ts_taxje,"
                          "ts_zje,dw_name,g_sptm,t_ph,t_mjph,t_scrq,t_yxq,ts_note) "
                          "values (?,?,2,3,30,0.5,13,2.26,3,0.39,3.39,'盒','690','P1','M1','2022-08','2024-08','急用')";
        b.exec(row, {kMask, QStringLiteral("admin")});
        // A row without a goods code must not become a line: three rows of this operator go in,
        // two lines come out, and the row still disappears from the scratch table.
        b.exec(row, {QString(), QStringLiteral("admin")});
        b.exec(row, {kSyringe, QStringLiteral("admin")});
        b.exec(row, {kSyringe, QStringLiteral("小王")});

        const TransferOutcome out =
            transferScratch(b.dm, b.state, receiptPickerVariant().transfer(b.state), b.entry());
        EXPECT_EQ(out.number, QStringLiteral("CJ22082810002"));
        EXPECT_EQ(out.lines, 2);
        // The inner select fixes the order by id before the rows are joined into one text.
        EXPECT_EQ(b.value("select group_concat(g_sn||'/'||a_name) from (select * from jxc_jhsp where j_sn=? order by id) s",
                          {out.number}),
                  QStringLiteral("20000003/admin,10000002/admin,10000001/admin"))
            << "the operator's own line went along; the new lines follow in the order they were picked";
        EXPECT_EQ(b.value("select group_concat(a_name) from jxc_jhsp where j_sn=?", {kNumber}), QStringLiteral("小王"));
        // The numbers are joined inside the statement and come out as "2.0", whereas scratchRow
        // reads single values such as "10".
        EXPECT_EQ(b.value("select jh_dj||'|'||jh_sl||'|'||jh_zsl||'|'||jh_dzl||'|'||jh_tax||'|'||jh_taxdj||'|'||jh_je||'|'||"
                          "jh_taxje||'|'||jh_zje||'|'||dw_name||'|'||g_sptm||'|'||t_ph||'|'||t_mjph||'|'||t_scrq||'|'||"
                          "t_yxq||'|'||jh_bz||'|'||jh_rksl from jxc_jhsp where j_sn=? and g_sn=?",
                          {out.number, kMask}),
                  QStringLiteral("2.0|3.0|30.0|0.5|13.0|2.26|3.0|0.39|3.39|盒|690|P1|M1|2022-08|2024-08|急用|")
                      + (goodsReceipt ? QStringLiteral("0.0") : QStringLiteral("3.0")));
        EXPECT_EQ(b.value("select group_concat(a_name) from jxc_tempspxf2"), QStringLiteral("小王"))
            << "the operator's scratch rows are gone, another operator's stay";
    }

    // A pending document keeps its number, whoever else has lines under it.
    b.exec("insert into jxc_tempspxf2 (g_sn,a_name,ts_dzl) values (?, 'admin', 1)", {kSyringe});
    DocContext pending = b.entry();
    pending.target = DocTarget::Pending;
    pending.number = QStringLiteral("CJ22080310001");
    b.exec("insert into jxc_jhsp (j_sn,g_sn,a_name) values ('CJ22080310001', '20000004', '小王')");
    const TransferOutcome out = transferScratch(b.dm, b.state, receiptPickerVariant().transfer(b.state), pending);
    EXPECT_EQ(out.number, QStringLiteral("CJ22080310001"));
    // Three lines: the one seeded with the receipt, the other operator's and the one just
    // transferred.
    EXPECT_EQ(b.value("select count(*) from jxc_jhsp where j_sn='CJ22080310001'"), QStringLiteral("3"));

    // Nothing picked: nothing written.
    EXPECT_EQ(transferScratch(b.dm, b.state, receiptPickerVariant().transfer(b.state), pending).lines, 0);
}
