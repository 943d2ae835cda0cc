/*
 * Builds the SQL for the goods lists of purchase receipts and orders, and carries a picked product
 * from there to a document line. goodsQuery makes the list from the boxes and the class chosen;
 * quickAdd turns a pick into a scratch row; transfer says which scratch column feeds which line
 * column. The order's variant runs the same code: it passes another document storage for the
 * supplier's goods and adjusts the receipt's transfer map. The variants hold no changing state, so
 * one shared instance of each is enough.
 */
#include "purchasing/receipt_picker.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/receipt.h"

namespace purchasing {

using namespace common::documents;

namespace {

// The columns every goods list of the receipt shows or searches; %1 qualifies the goods'
// columns, %2 is the stock.
constexpr char16_t kListColumns[] =
    u"%1g_sn,%1g_name,%1dw_name,%1gg_name,%1g_jj,%2 as kc_sl,%1g_sccs,%1color_name,%1g_jm,%1g_sptm,%1g_tym";

}  // namespace

// Goods that occur on approved documents of the supplier (into the warehouse, when given).
QString ReceiptPickerVariant::suppliersGoods(const QString& supplier, const QString& warehouse) const
{
    // Table and column names come from the storage given to the constructor, so the same text
    // serves receipts and orders. `supplier` and `warehouse` are SQL fragments, here placeholders
    // such as ?1, and never the codes themselves.
    const DocStorage& d = supplierDocuments_;
    QString sql = QStringLiteral("a.g_sn in (select c.g_sn from %1 c join %2 d on d.%3=c.%3 "
                                 "where d.%4=1 and d.ghs_sn=%5")
                      .arg(name(d.lineTable), name(d.headerTable), name(d.number), name(d.status), supplier);
    if (!warehouse.isEmpty())
        sql += QStringLiteral(" and d.ck_sn=") + warehouse;
    return sql + u')';
}

std::vector<FilterBox> ReceiptPickerVariant::filterBoxes(const common::RunState& s) const
{
    // With operators bound to warehouses the list never leaves the document's warehouse.
    FilterBox warehouse{QStringLiteral("chkCk"), QStringLiteral("只显示所选仓库的商品信息"),
                        s.operatorWarehouseBinding, !s.operatorWarehouseBinding, true};
    FilterBox supplier{QStringLiteral("chkGhs"), QStringLiteral("只显示当前供货商的商品信息"), false, true, true};
    // The order must match enum Box, because goodsQuery reads the ticks by index.
    return {warehouse, supplier};
}

GoodsQuery ReceiptPickerVariant::goodsQuery(const common::RunState& s, const DocContext& doc,
                                            const PickerFilter& f) const
{
    // A box missing from the filter counts as not ticked.
    const bool byWarehouse = f.boxes.size() > Warehouse && f.boxes[Warehouse];
    const bool bySupplier = f.boxes.size() > Supplier && f.boxes[Supplier];
    GoodsQuery q;
    // Stores the value and returns its numbered placeholder: the first call gives ?1, the second
    // ?2. The returned text may be used several times in the statement without binding the value
    // again.
    auto bind = [&q](const QString& v) {
        q.params.emplace_back(v);
        return QStringLiteral("?") + QString::number(q.params.size());
    };

    QString with;
    QString from;
    QString where;
    // Without a box the goods table stands alone, with no alias and an empty qualifier. In the
    // other cases it is `a`, because the joined stock and the supplier subselect have a g_sn too.
    if (!byWarehouse && !bySupplier) {
        q.stockColumn = QStringLiteral("g_kc");
        from = QStringLiteral("jxc_goods");
    } else {
        q.qualifier = QStringLiteral("a.");
        if (byWarehouse) {
            q.stockColumn = QStringLiteral("b.kc_sl");
            // Bound first, so the warehouse is ?1 both in the stock subselect and in the supplier
            // condition; with both boxes ticked the supplier becomes ?2.
            const QString w = bind(doc.warehouseCode);
            // The warehouse's stock rows are read once and joined in memory: looking each
            // product up in the stock table costs more than the whole list.
            with = QStringLiteral("with b as materialized (select g_sn,kc_sl from jxc_kcsp where ck_sn=%1) ").arg(w);
            // Bound operators see every product, with the warehouse's stock where it has some.
            const bool allGoods = !bySupplier && s.operatorWarehouseBinding;
            // The left join keeps products without a stock row, their kc_sl being null; the plain
            // join drops them.
            from = QStringLiteral("jxc_goods a %1 b on b.g_sn=a.g_sn")
                       .arg(allGoods ? QStringLiteral("left join") : QStringLiteral("join"));
            if (bySupplier)
                where = QStringLiteral(" and ") + suppliersGoods(bind(doc.partyCode), w);
        } else {
            // With the supplier box alone the stock shown is the product's own g_kc, and approved
            // documents into any warehouse count.
            q.stockColumn = QStringLiteral("a.g_kc");
            from = QStringLiteral("jxc_goods a");
            where = QStringLiteral(" and ") + suppliersGoods(bind(doc.partyCode), {});
        }
    }
    const QString& a = q.qualifier;
    // Bound last, so its number follows those already given out: ?3 with both boxes ticked, ?1
    // with none.
    QString classCondition;
    if (f.tab == PickerTab::ClassGoods)
        classCondition = QStringLiteral(" and %1gc_sn=%2").arg(a, bind(f.classCode));
    // A null g_jy counts as 0, so such products stay in the list.
    const QString select = QStringLiteral("select %1 from %2 where coalesce(%3g_jy,0)=0 and %3g_sn<>'00000000'");
    // The conditions are appended after arg has filled the template. The `with` part has to stand
    // before the select.
    q.select = with + select.arg(QString::fromUtf16(kListColumns).arg(a, q.stockColumn), from, a) + where + classCondition;
    q.defaultOrder = a + QStringLiteral("g_cgpl desc");
    // The same case as `allGoods` above, so the quick form returns the same products as q.select.
    // It has its own parameter list with plain ? marks, because without the join there is no
    // warehouse to bind; kc_sl is null until the stock query below supplies it.
    if (byWarehouse && !bySupplier && s.operatorWarehouseBinding) {
        // Every product with the warehouse's stock where it has some: the stock is put in by
        // code in memory.
        q.quickSelect = select.arg(QString::fromUtf16(kListColumns).arg(a, QStringLiteral("null")),
                                   QStringLiteral("jxc_goods a"), a);
        if (f.tab == PickerTab::ClassGoods) {
            q.quickSelect += QStringLiteral(" and a.gc_sn=?");
            q.quickParams = {f.classCode};
        }
        q.stock = {QStringLiteral("select g_sn,kc_sl from jxc_kcsp where ck_sn=? order by id"), {doc.warehouseCode}};
    }
    return q;
}

// Shared by the receipt's and the return's quick add, which differ in the batch they pass. Goods
// not found still give a row, with price 0 and an empty unit and barcode.
void appendPurchaseScratchRow(db::TF_DataModule& dm, const common::RunState& s, const QString& goods,
                              const ScratchBatch& batch, const QString& operatorName)
{
    db::Dataset ds(QStringLiteral("goods"), dm.ADOConn);
    // The price column is put into the text because a column name cannot be bound; the goods code
    // is bound.
    ds.setSql(QStringLiteral("select %1 as price,dw_name,g_sptm from jxc_goods where g_sn=?").arg(purchasePriceColumn(s)),
              {goods});
    ds.open();
    const double price = db::roundTo(ds.isEmpty() ? 0 : ds.fieldByName(u"price").asFloat(), s.amountDecimals);
    // The quantity is 1, so the total is the price, rounded once more when totals are: 12.346 at
    // three amount decimals becomes 12.35 at two total decimals. The tax is 0, which is why the
    // taxed figures below repeat the untaxed ones.
    const double total = s.roundTotals ? db::roundTo(price, s.totalDecimals) : price;
    appendScratchRow(dm, {
                             {QStringLiteral("g_sn"), goods},
                             {QStringLiteral("ts_dj"), storedFigure(price)},
                             {QStringLiteral("ts_sl"), 1},
                             {QStringLiteral("ts_zsl"), 1},
                             {QStringLiteral("ts_dzl"), 1},
                             {QStringLiteral("ts_tax"), 0},
                             {QStringLiteral("ts_taxdj"), storedFigure(price)},
                             {QStringLiteral("ts_taxje"), 0},
                             {QStringLiteral("ts_je"), storedFigure(total)},
                             {QStringLiteral("ts_zje"), storedFigure(total)},
                             {QStringLiteral("dw_name"), ds.isEmpty() ? QString() : ds.fieldByName(u"dw_name").asString()},
                             {QStringLiteral("g_sptm"), ds.isEmpty() ? QString() : ds.fieldByName(u"g_sptm").asString()},
                             {QStringLiteral("t_ph"), batch.ph},
                             {QStringLiteral("t_mjph"), batch.mjph},
                             {QStringLiteral("t_yxq"), batch.yxq},
                             {QStringLiteral("t_scrq"), batch.scrq},
                             {QStringLiteral("ts_note"), QString()},
                             {QStringLiteral("a_name"), operatorName},
                         });
}

bool ReceiptPickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& s, const PickContext& c,
                                    const PickedGoods& goods, PickerQuestions&) const
{
    // The batch values go by position: ph, yxq, scrq, mjph. A receipt's goods have no batch yet,
    // so both batch numbers stay empty and the entry date goes into scrq.
    appendPurchaseScratchRow(dm, s, goods.code, {QString(), QStringLiteral("0000-00"), c.entryDate, QString()},
                             c.doc.operatorName);
    return true;
}

bool ReceiptPickerVariant::cellEditable(const common::RunState&, CellField field) const
{
    return field != CellField::TaxRate;
}

TransferTarget ReceiptPickerVariant::transfer(const common::RunState& s) const
{
    // In each pair the document's line column comes first and the scratch expression that fills it
    // second. j_sn takes the parameter ?1 instead of a scratch column, so every transferred row
    // gets the same number.
    TransferTarget t;
    t.kind = &common::documents::kCJ;
    t.dropsEmptyGoods = true;
    t.renumbersEntry = true;
    auto same = [](const char* column) {
        return LineMapping{QString::fromLatin1(column), QString::fromLatin1(column)};
    };
    t.columns = {
        {QStringLiteral("j_sn"), QStringLiteral("?1")},
        {QStringLiteral("jh_dj"), QStringLiteral("ts_dj")},
        {QStringLiteral("jh_sl"), QStringLiteral("ts_sl")},
        {QStringLiteral("jh_zje"), QStringLiteral("ts_zje")},
        {QStringLiteral("jh_je"), QStringLiteral("ts_je")},
        {QStringLiteral("jh_tax"), QStringLiteral("ts_tax")},
        {QStringLiteral("jh_taxdj"), QStringLiteral("ts_taxdj")},
        {QStringLiteral("jh_taxje"), QStringLiteral("ts_taxje")},
        {QStringLiteral("jh_zsl"), QStringLiteral("ts_zsl")},
        {QStringLiteral("jh_dzl"), QStringLiteral("ts_dzl")},
        same("g_sn"),
        same("a_name"),
        same("dw_name"),
        same("g_sptm"),
        same("t_ph"),
        same("t_mjph"),
        same("t_scrq"),
        same("t_yxq"),
        {QStringLiteral("jh_bz"), QStringLiteral("ts_note")},
        // Received at approval, or later by an acceptance document.
        {QStringLiteral("jh_rksl"), s.goodsReceiptEnabled ? QStringLiteral("0") : QStringLiteral("ts_sl")},
    };
    return t;
}

const ReceiptPickerVariant& receiptPickerVariant()
{
    // Built on the first call and then shared; callers get a reference that stays valid while the
    // program runs.
    static const ReceiptPickerVariant variant;
    return variant;
}

TransferTarget OrderPickerVariant::transfer(const common::RunState& s) const
{
    // Starts from the receipt's map, so a column added there reaches the orders as well and must
    // exist in their line table.
    TransferTarget t = ReceiptPickerVariant::transfer(s);
    t.kind = &kCD;
    // Entries are found by their receipt column name. Renaming j_sn or jh_rksl in the receipt's
    // map without changing it here would leave that entry unadjusted, with no error.
    for (LineMapping& m : t.columns) {
        if (m.lineColumn == u"j_sn")
            m.lineColumn = name(kCD.number);
        else if (m.lineColumn == u"jh_rksl")
            m.scratchExpression = QStringLiteral("ts_sl");
    }
    return t;
}

const OrderPickerVariant& orderPickerVariant()
{
    static const OrderPickerVariant variant;
    return variant;
}

}  // namespace purchasing
