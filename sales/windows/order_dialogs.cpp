/*
 * Derives the sales order's line dialog and goods picker from those of the sale, by changing the
 * sale's layouts and variant instead of building new ones. TF_Spdd_Add opens TF_Spdd_Sele for a
 * pick, and both constructors mostly pass adjusted settings to their bases.
 */
#include "sales/windows/order_dialogs.h"

#include "common/run_state.h"
#include "sales/order_picker.h"
#include "sales/windows/sale_picker_dialog.h"

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;

namespace {

SaleLineVariant orderLineVariant()
{
    SaleLineVariant v;
    // Held as a pointer, so kXD has to outlive each dialog built from this variant.
    v.storage = &kXD;
    v.objectName = QStringLiteral("TF_Spdd_Sele");
    v.layout = saleLineLayout();
    v.layout.caption = QStringLiteral("商品信息(销售订单)");
    v.historySql = orderHistorySql;
    v.reservesStock = false;
    return v;
}

}  // namespace

QString orderHistorySql(const common::RunState& s)
{
    QString sql = QStringLiteral(
        "select b.ls_xsrq,a.gl_djh,a.ls_dj,a.ls_sl,a.ls_zje,a.ls_lsj,a.dw_name from jxc_xssp a,jxc_xsd b "
        "where a.gl_djh=b.gl_djh and a.g_sn=?");
    // The second placeholder exists only with this flag on. Callers must bind two values then and
    // one otherwise, or the parameters no longer match.
    if (s.showCustomerHistory)
        sql += QStringLiteral(" and b.kh_sn=?");
    return sql + QStringLiteral(" order by a.id desc limit 10");
}

TF_Spdd_Sele::TF_Spdd_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host, LineTarget target,
                           QString goods, std::int64_t lineId, QWidget* parent)
    : TF_Spxs_Sele(dm, state, host, target, std::move(goods), lineId, orderLineVariant(), parent)
{
}

ui::PickerLayout orderPickerLayout()
{
    ui::PickerLayout l = salePickerLayout();
    l.caption = QStringLiteral("增加商品(销售订单)");
    // The staged rows change only through the line dialog; the discounted price beside the price.
    for (ui::LineGridColumn& c : l.scratchColumns)
        c.editable = std::nullopt;
    // Index 3 puts the column fourth, so salePickerLayout() must supply at least three columns.
    l.scratchColumns.insert(3, {QStringLiteral("g_sj"), QStringLiteral("单价"), ColumnFormat::Amount, ColumnShow::Discount});
    return l;
}

TF_Spdd_Add::TF_Spdd_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window, DocTarget target,
                         QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, orderPickerVariant(), orderPickerLayout(), parent)
{
    setObjectName(QStringLiteral("TF_Spdd_Add"));
}

void TF_Spdd_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    // The picker passes itself as the dialog's host, and exec() blocks until that dialog closes.
    TF_Spdd_Sele dialog(dm_, state_, *this, target, goods.code, scratchId, this);
    dialog.exec();
}

}  // namespace sales
