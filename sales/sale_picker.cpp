/*
 * Builds the goods picker of a sale, from the SQL of its lists to the scratch rows and the columns
 * they fill on the sale. A quick add runs in a fixed order: stock and expiry are settled with the
 * operator first, then goods, batch and cost are read, and only then are the money columns added
 * and the row written. Functions that take their differing rules as arguments stand outside the
 * class, so that another picker can call them. The state of the run is passed into each call, and
 * the picker object keeps nothing between calls.
 */
#include "sales/sale_picker.h"

#include "common/documents/picker_queries.h"

#include "common/lookups.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/batch_stock.h"
#include "posting/moving_average.h"
#include "sales/texts.h"

namespace sales {

using namespace common::documents;

namespace {

// The columns every goods list of the sale shows or searches; %1 is the stock.
constexpr char16_t kListColumns[] =
    u"a.g_sn,a.g_name,a.dw_name,a.gg_name,a.g_sj,%1 as kc_sl,a.g_sccs,a.color_name,a.g_jm,a.g_sptm,a.g_tym";

}  // namespace

std::vector<FilterBox> CustomerGoodsVariant::filterBoxes(const common::RunState& s) const
{
    FilterBox customer{QStringLiteral("chkKh"), QStringLiteral("只显示当前客户的商品信息"), false, true, true};
    FilterBox warehouse{QStringLiteral("chkCk"), QStringLiteral("显示当前仓库的商品"), warehouseTicked_, true,
                        s.allowNegativeStock};
    // The order must match the Box enum, because the queries read the ticks by position.
    return {customer, warehouse};
}

GoodsQuery SalePickerVariant::goodsQuery(const common::RunState& s, const DocContext& doc, const PickerFilter& f) const
{
    // A filter that carries fewer boxes counts the missing one as unticked instead of being read
    // out of range.
    const bool warehouseBox = f.boxes.size() > Warehouse && f.boxes[Warehouse];
    // Without negative stock the list is held to goods in stock in this warehouse, whatever the
    // box says, and customer purchases count from this warehouse only. With it, the box alone
    // decides about the warehouse, and purchases from any warehouse count.
    return customerGoodsQuery(doc, f, !s.allowNegativeStock || warehouseBox, !s.allowNegativeStock, s.allowNegativeStock);
}

GoodsQuery customerGoodsQuery(const DocContext& doc, const PickerFilter& f, bool warehouseOnly, bool inStockOnly,
                              bool customerFromAnyWarehouse)
{
    const bool byCustomer = f.boxes.size() > SalePickerVariant::Customer && f.boxes[SalePickerVariant::Customer];
    GoodsQuery q;
    WarehouseGoods g = warehouseGoods(q, doc.warehouseCode, warehouseOnly, inStockOnly);
    if (byCustomer) {
        // The bracket of this subquery stays open here; both branches of the next statement close
        // it, one of them after adding the warehouse condition.
        g.where += QStringLiteral(" and a.g_sn in (select c.g_sn from jxc_lsxssp c join jxc_lsxsd d on d.gl_djh=c.gl_djh "
                                  "where d.ls_status=1 and d.kh_sn=%1")
                       .arg(bindNumbered(q, doc.partyCode));
        g.where += customerFromAnyWarehouse ? QStringLiteral(")") : QStringLiteral(" and d.ck_sn=%1)").arg(g.warehouse);
    }
    // The class narrows the list on its own tab only; on another tab a class code left in the
    // filter has no effect.
    if (f.tab == PickerTab::ClassGoods)
        g.where += QStringLiteral(" and a.gc_sn=%1").arg(bindNumbered(q, f.classCode));
    // The inner arg puts the stock column into kListColumns before the outer one places the
    // finished list and the source. A null g_jy counts as 0, so such goods stay listed.
    q.select = g.with
               + QStringLiteral("select %1 from %2 where coalesce(a.g_jy,0)=0 and a.g_sn<>'00000000'")
                     .arg(QString::fromUtf16(kListColumns).arg(q.stockColumn), g.from)
               + g.where;
    // The id settles ties, so goods with an equal g_xspl keep a fixed order.
    q.defaultOrder = QStringLiteral("a.g_xspl desc, a.id desc");
    return q;
}

GoodsList::Columns SalePickerVariant::listColumns() const
{
    GoodsList::Columns c = PickerVariant::listColumns();
    // The typed text is upper-cased and compared as it is: codes, short codes and barcodes are
    // written in upper case.
    c.caseSensitive = true;
    return c;
}

QString SalePickerVariant::lineDialogRefusal(const common::RunState& s, const PickedGoods& goods) const
{
    // The limit is 0 here but 1 in quickAddBatch: a listed stock of 0.5 opens the dialog, while a
    // quick add, which takes a whole unit, refuses it or asks.
    if (goods.listedStock <= 0 && !s.allowNegativeStock)
        return QString::fromUtf16(kNoStockRefused);
    return {};
}

// Stock is settled before the batch is looked up, so a refusal there reads nothing from the
// database. With negative stock allowed and 0.4 listed, a yes leads on to the expiry test, and the
// operator may get a second question.
std::optional<posting::Batch> quickAddBatch(db::TF_DataModule& dm, const common::RunState& s, const PickContext& c,
                                            const PickedGoods& goods, PickerQuestions& ask,
                                            const char16_t* stockRefusal, bool expiredMayBeRefused)
{
    if (goods.listedStock < 1) {
        if (!s.allowNegativeStock) {
            ask.notice(QString::fromUtf16(stockRefusal));
            return std::nullopt;
        }
        if (!ask.confirm(QString::fromUtf16(kStockBelowQuestion)))
            return std::nullopt;
    }
    // Goods without a batch in stock go on with an empty one. The caller then gets a batch with
    // blank fields, not nullopt, which would mean that the add was stopped.
    const posting::Batch batch =
        posting::earliestBatchInStock(dm, goods.code, c.doc.warehouseCode).value_or(posting::Batch{});
    if (batchExpired(batch.ph, batch.yxq, dm.clock().today())) {
        if (expiredMayBeRefused && s.forbidExpiredSale) {
            ask.notice(QString::fromUtf16(kExpiredRefused));
            return std::nullopt;
        }
        if (!ask.confirm(QString::fromUtf16(kExpiredQuestion)))
            return std::nullopt;
    }
    return batch;
}

bool SalePickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& s, const PickContext& c,
                                 const PickedGoods& goods, PickerQuestions& ask) const
{
    const std::optional<posting::Batch> taken = quickAddBatch(dm, s, c, goods, ask, kQuickStockBelowRefused, true);
    if (!taken)
        return false;
    QuickRow row = quickRow(dm, s, c, goods.code, *taken);
    const double price = common::getCustomerPrice(dm, s, c.doc.partyCode, goods.code).toDouble();
    const double rate = s.defaultTaxRate;
    // The rate is a percentage: a price of 100 at rate 13 gives t = 0.13, a taxed price of 113 and
    // a tax of 13.
    const double t = rate / 100;
    const double cost = row.cost;
    // Line totals are rounded only with roundTotals on: with totalDecimals 1, 12.34 becomes 12.3,
    // otherwise it stays 12.34.
    const auto total = [&s](double v) { return s.roundTotals ? db::roundTo(v, s.totalDecimals) : v; };
    // The quantity is 1, so each line total starts from its unit figure. Each figure is rounded by
    // itself from the unrounded price, so one rounding does not feed the next.
    row.values.insert(row.values.end(), {
                             {QStringLiteral("ts_dj"), storedFigure(db::roundTo(price, s.amountDecimals))},
                             {QStringLiteral("ts_sl"), 1},
                             {QStringLiteral("ts_zsl"), 1},
                             {QStringLiteral("ts_dzl"), 1},
                             {QStringLiteral("ts_zhdj"), 1},
                             {QStringLiteral("ts_tax"), storedFigure(rate)},
                             {QStringLiteral("ts_taxdj"), storedFigure(db::roundTo(price * (1 + t), s.amountDecimals))},
                             {QStringLiteral("ts_je"), storedFigure(total(price))},
                             {QStringLiteral("ts_zje"), storedFigure(total(price * (1 + t)))},
                             {QStringLiteral("ts_taxje"), storedFigure(total(price * t))},
                             {QStringLiteral("ts_cbj"), storedFigure(cost)},
                             {QStringLiteral("ts_cbj2"), storedFigure(cost)},
                             {QStringLiteral("ts_zcb"), storedFigure(total(cost))},
                             {QStringLiteral("ts_lsj"), storedFigure(row.retail)},
                             {QStringLiteral("t_zp"), QString()},
                             {QStringLiteral("ts_note"), QString()},
                         });
    appendScratchRow(dm, row.values);
    return true;
}

QuickRow quickRow(db::TF_DataModule& dm, const common::RunState& s, const PickContext& c, const QString& goods,
                  const posting::Batch& batch)
{
    db::Dataset g(QStringLiteral("goods"), dm.ADOConn);
    // When several goods rows share the code, the one with the lowest id supplies the values.
    g.setSql(QStringLiteral("select g_lsj,dw_name,g_sptm from jxc_goods where g_sn=? order by id limit 1"), {goods});
    g.open();
    const auto goodsText = [&g](const char16_t* field) { return g.isEmpty() ? QString() : g.fieldByName(field).asString(); };
    QuickRow row;
    row.values = {
        {QStringLiteral("g_sn"), goods},
        {QStringLiteral("dw_name"), goodsText(u"dw_name")},
        {QStringLiteral("g_sptm"), goodsText(u"g_sptm")},
        {QStringLiteral("t_ph"), batch.ph},
        {QStringLiteral("t_mjph"), batch.mjph},
        {QStringLiteral("t_scrq"), batch.scrq},
        {QStringLiteral("t_yxq"), batch.yxq},
        {QStringLiteral("a_name"), c.doc.operatorName},
    };
    row.retail = g.isEmpty() ? 0 : g.fieldByName(u"g_lsj").asFloat();
    // Ten characters are the length of a yyyy-MM-dd day, so a time behind it does not reach the
    // cost lookup.
    row.cost = posting::getCostPriceAt(dm, s, goods, c.doc.warehouseCode, c.doc.date.left(10));
    return row;
}

bool SalePickerVariant::cellEditable(const common::RunState& s, CellField field) const
{
    switch (field) {
    case CellField::Qty:
    case CellField::Discount:
        return true;
    // Both prices hang on one setting, so a locked price cannot be changed through its taxed
    // counterpart.
    case CellField::Price:
    case CellField::TaxPrice:
        return s.allowEditSalePrice;
    default:
        return false;
    }
}

CellEditRules SalePickerVariant::cellRules(const common::RunState& s) const
{
    CellEditRules r = PickerVariant::cellRules(s);
    r.minDiscount = s.minDiscount;
    return r;
}

void SalePickerVariant::afterCellEdit(db::TF_DataModule& dm, const common::RunState& s, std::int64_t id,
                                      CellField field) const
{
    // The cost is unit cost times quantity, so a price or discount edit leaves it alone. The
    // product is read back from the table, so the new quantity must already be stored.
    if (field != CellField::Qty)
        return;
    // The row's cost follows its quantity.
    const QString cost = dm.getSqlValue(QStringLiteral("select ts_cbj*ts_sl from jxc_tempspxf2 where id=?"),
                                        {db::Value(qint64(id))});
    dm.execSql(QStringLiteral("update jxc_tempspxf2 set ts_zcb=? where id=?"),
               {storedFigure(db::roundTo(cost.toDouble(), lineDecimals(s).amount)), db::Value(qint64(id))});
}

QString SalePickerVariant::belowMinDiscountText(const common::RunState& s) const
{
    return minDiscountText(s.minDiscount, true);
}

TransferTarget SalePickerVariant::transfer(const common::RunState& s) const
{
    TransferTarget t = shapedTransfer(kXS);
    // The right-hand sides are SQL expressions on the scratch row, which is why constants appear
    // as '0' and as a quoted empty text. A line of 5 starts with 0 issued when goods issue is
    // enabled, otherwise with 5.
    t.columns.insert(t.columns.end(), {
                                          {QStringLiteral("ls_zhje"), QStringLiteral("ts_zje")},
                                          // Issued at approval, or later by a goods-issue document.
                                          {QStringLiteral("ls_cksl"), s.goodsIssueEnabled ? QStringLiteral("0")
                                                                                          : QStringLiteral("ts_sl")},
                                          // A picked line carries no extra barcode's label.
                                          {QStringLiteral("g_tmbz"), QStringLiteral("''")},
                                      });
    return t;
}

const SalePickerVariant& salePickerVariant()
{
    static const SalePickerVariant variant;
    return variant;
}

}  // namespace sales
