#include "purchasing/return_picker.h"

#include "common/documents/picker_queries.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/batch_stock.h"
#include "purchasing/receipt_picker.h"
#include "purchasing/texts.h"

namespace purchasing {

using namespace common::documents;

GoodsQuery ReturnPickerVariant::goodsQuery(const common::RunState& s, const DocContext& doc, const PickerFilter& f) const
{
    GoodsQuery q;
    // Without negative stock only what the warehouse holds.
    WarehouseGoods g = warehouseGoods(q, doc.warehouseCode, !s.allowNegativeStock, !s.allowNegativeStock);
    if (s.returnOnlySuppliersGoods) {
        // Goods the supplier delivered on approved receipts: into this warehouse where stock
        // must be there, into any where negative stock is allowed.
        g.where += QStringLiteral(" and a.g_sn in (select c.g_sn from jxc_jhsp c join jxc_jhd d on d.j_sn=c.j_sn "
                                  "where d.j_status=1 and d.ghs_sn=%1")
                       .arg(bindNumbered(q, doc.partyCode));
        g.where += s.allowNegativeStock ? QStringLiteral(")") : QStringLiteral(" and d.ck_sn=%1)").arg(g.warehouse);
    }
    if (f.tab == PickerTab::ClassGoods)
        g.where += QStringLiteral(" and a.gc_sn=%1").arg(bindNumbered(q, f.classCode));
    q.select = g.with
               + QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.g_jj,%1 as kc_sl,a.g_sccs,a.color_name,"
                                "a.g_jm,a.g_sptm,a.g_tym from %2 where coalesce(a.g_jy,0)=0 and a.g_sn<>'00000000'")
                     .arg(q.stockColumn, g.from)
               + g.where;
    q.defaultOrder = QStringLiteral("a.g_cgpl desc, a.id desc");
    return q;
}

bool ReturnPickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& s, const PickContext& c,
                                   const PickedGoods& goods, PickerQuestions& ask) const
{
    // What the list shows decides, even a part of one unit.
    if (goods.listedStock < 1) {
        if (!s.allowNegativeStock) {
            ask.notice(QString::fromUtf16(kReturnStockBelowRefused));
            return false;
        }
        if (!ask.confirm(QString::fromUtf16(kReturnStockBelowQuestion)))
            return false;
    }
    const posting::Batch b =
        posting::earliestBatchInStock(dm, goods.code, c.doc.warehouseCode).value_or(posting::Batch{});
    appendPurchaseScratchRow(dm, s, goods.code, {b.ph, b.yxq, b.scrq, b.mjph}, c.doc.operatorName);
    return true;
}

TransferTarget ReturnPickerVariant::transfer(const common::RunState& s) const
{
    // Rows without goods are not dropped before the transfer.
    TransferTarget t = RepeatPickVariant::transfer(s);
    t.dropsEmptyGoods = false;
    return t;
}

const ReturnPickerVariant& returnPickerVariant()
{
    static const ReturnPickerVariant variant;
    return variant;
}

}  // namespace purchasing
