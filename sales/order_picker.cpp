/*
 * Shapes the shared goods picker for sales orders by borrowing the sale variant's columns and
 * transfer mapping and altering what differs, so changes to the sale's variant reach orders too.
 * Duplicate checks look at the operator's scratch lines first, then at lines stored under the
 * document number.
 */
#include "sales/order_picker.h"

#include "common/documents/line_repository.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "sales/sale_picker.h"

namespace sales {

using namespace common::documents;

GoodsQuery OrderPickerVariant::goodsQuery(const common::RunState& s, const DocContext& doc, const PickerFilter& f) const
{
    // An order reserves nothing: goods without stock are listed too.
    const bool warehouseBox = f.boxes.size() <= Warehouse || f.boxes[Warehouse];
    // The third argument turns false only with negative stock allowed and the box present and
    // unticked; a list too short to hold the box counts as ticked.
    return customerGoodsQuery(doc, f, !s.allowNegativeStock || warehouseBox, false, true);
}

GoodsList::Columns OrderPickerVariant::listColumns() const
{
    return salePickerVariant().listColumns();
}

bool OrderPickerVariant::alreadyAdded(db::TF_DataModule& dm, const PickContext& c, const QString& goods) const
{
    if (scratchHasGoods(dm, c.doc.operatorName, goods))
        return true;
    if (c.doc.number.isEmpty())
        return false;
    // A pending order is matched by number and goods alone, whoever entered the line.
    if (c.doc.target == DocTarget::Pending)
        return LineRepository(dm, kXD).hasGoods(c.doc.number, goods);
    return dm.getSqlValue(QStringLiteral("select 1 from jxc_xssp where gl_djh=? and a_name=? and g_sn=? limit 1"),
                          {c.doc.number, c.doc.operatorName, goods})
           == u"1";
}

TransferTarget OrderPickerVariant::transfer(const common::RunState& s) const
{
    // The sale's lines, into the order's table; nothing is issued from an order and no label goes.
    TransferTarget t = salePickerVariant().transfer(s);
    // The copy is retargeted here, leaving the sale's own mapping untouched.
    t.kind = &kXD;
    std::erase_if(t.columns, [](const LineMapping& m) { return m.lineColumn == u"g_tmbz"; });
    for (LineMapping& m : t.columns)
        if (m.lineColumn == u"ls_cksl")
            m.scratchExpression = QStringLiteral("ts_sl");
    return t;
}

const OrderPickerVariant& orderPickerVariant()
{
    static const OrderPickerVariant variant;
    return variant;
}

}  // namespace sales
