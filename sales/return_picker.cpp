/*
 * Builds the goods list a return picker offers and prepares picked goods for the return.
 * goodsQuery assembles one select from the settings, the document's warehouse and party and the
 * chosen tab, with the bound values kept in the same GoodsQuery as the text. quickAdd writes a
 * one-unit scratch row straight away, and transfer pairs the columns of the return lines with
 * those of the scratch rows. returnPickerVariant hands out one shared constant instance.
 */
#include "sales/return_picker.h"

#include "common/documents/picker_queries.h"
#include "sales/sale_picker.h"

#include "common/lookups.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/batch_stock.h"
#include "posting/moving_average.h"

namespace sales {

using namespace common::documents;

namespace {

constexpr char16_t kListColumns[] = u"a.g_sn,a.g_name,a.dw_name,a.gg_name,a.g_jj,a.g_sj,%1 as kc_sl,a.g_sccs,"
                                    u"a.color_name,a.g_jm,a.g_sptm,a.g_tym";

}  // namespace

GoodsQuery ReturnPickerVariant::goodsQuery(const common::RunState& s, const DocContext& doc, const PickerFilter& f) const
{
    GoodsQuery q;
    const auto bind = [&q](const QString& v) { return bindNumbered(q, v); };
    q.qualifier = QStringLiteral("a.");
    QString from = QStringLiteral("jxc_goods a");
    QString where;
    if (s.returnOnlySoldGoods) {
        // What the customer bought from this warehouse and the warehouse keeps a stock row of.
        const QString w = bind(doc.warehouseCode);
        // With the stock row joined in, the list shows the quantity of this warehouse; the other
        // branch shows the goods' own g_kc.
        q.stockColumn = QStringLiteral("b.kc_sl");
        // The inner join drops goods without a stock row here but does not test the quantity, so
        // goods at 0 stay listed. The text in w stands in two places, so one bound warehouse
        // serves both.
        from = QStringLiteral("jxc_goods a join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=%1").arg(w);
        where = QStringLiteral(" and a.g_sn in (select c.g_sn from jxc_lsxssp c join jxc_lsxsd d on d.gl_djh=c.gl_djh "
                               "where d.ls_status=1 and d.ck_sn=%1 and d.kh_sn=%2)")
                    .arg(w, bind(doc.partyCode));
    } else {
        q.stockColumn = QStringLiteral("a.g_kc");
    }
    if (f.tab == PickerTab::ClassGoods)
        where += QStringLiteral(" and a.gc_sn=%1").arg(bind(f.classCode));
    // A null g_jy counts as 0, so such goods stay in the list. The where text is added after arg
    // has run, so nothing in it is taken for a placeholder.
    q.select = QStringLiteral("select %1 from %2 where coalesce(a.g_jy,0)=0 and a.g_sn<>'00000000'")
                   .arg(QString::fromUtf16(kListColumns).arg(q.stockColumn), from)
               + where;
    q.defaultOrder = QStringLiteral("a.g_xspl desc, a.id desc");
    return q;
}

bool ReturnPickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& s, const PickContext& c,
                                   const PickedGoods& goods, PickerQuestions&) const
{
    // Goods without a batch in stock keep their own unit and barcode; only the batch is empty.
    const posting::Batch batch =
        posting::earliestBatchInStock(dm, goods.code, c.doc.warehouseCode).value_or(posting::Batch{});
    QuickRow row = quickRow(dm, s, c, goods.code, batch);
    const double price = common::getCustomerPrice(dm, s, c.doc.partyCode, goods.code).toDouble();
    // Rounds only totals, and only when the settings ask for it: with one decimal, a price of
    // 12.34 goes to ts_dj unrounded and to ts_zje as 12.3.
    const auto total = [&s](double v) { return s.roundTotals ? db::roundTo(v, s.totalDecimals) : v; };
    row.values.insert(row.values.end(), {
                                            {QStringLiteral("ts_dj"), storedFigure(price)},
                                            {QStringLiteral("ts_sl"), 1},
                                            {QStringLiteral("ts_zje"), storedFigure(total(price))},
                                            {QStringLiteral("ts_dzl"), 1},
                                            {QStringLiteral("ts_je"), storedFigure(total(price))},
                                            {QStringLiteral("ts_tax"), 0},
                                            {QStringLiteral("ts_taxdj"), storedFigure(price)},
                                            {QStringLiteral("ts_taxje"), 0},
                                            {QStringLiteral("ts_zsl"), 1},
                                            {QStringLiteral("ts_cbj"), storedFigure(row.cost)},
                                            {QStringLiteral("ts_zcb"), storedFigure(total(row.cost))},
                                            {QStringLiteral("ts_zhdj"), 1},
                                        });
    appendScratchRow(dm, row.values);
    return true;
}

TransferTarget ReturnPickerVariant::transfer(const common::RunState& s) const
{
    // The base fills the target first, so the extra pair joins the columns it already lists.
    TransferTarget t = RepeatPickVariant::transfer(s);
    // Beside the shape, the line keeps its total a second time in th_zhje, as a sale's in ls_zhje.
    t.columns.push_back({QStringLiteral("th_zhje"), QStringLiteral("ts_zje")});
    return t;
}

const ReturnPickerVariant& returnPickerVariant()
{
    static const ReturnPickerVariant variant;
    return variant;
}

}  // namespace sales
