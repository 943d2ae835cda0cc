#pragma once
// The line dialogs and goods pickers of the sales windows as layouts: sales and sales orders
// share the sale line dialog ("商品信息(商品销售)" / "(销售订单)"), which takes a batch of the
// warehouse's stock; the customer return's ("商品信息(销售退货)") takes a batch of any stock.
// Each picker opens its kind's line dialog for its scratch rows and quick-adds without it.

#include "ui/documents/goods_picker.h"
#include "ui/documents/line_dialog.h"

namespace sales {

ui::LineDialogLayout saleLineLayout();
ui::LineDialogLayout orderLineLayout();
ui::LineDialogLayout returnLineLayout();

// "增加商品(商品销售)"; "增加商品(销售订单)", whose staged rows change only through the line dialog;
// "增加商品(销售退货)".
ui::PickerLayout salePickerLayout();
ui::PickerLayout orderPickerLayout();
ui::PickerLayout returnPickerLayout();

// The line dialog and picker of each sales kind.
ui::KindDialogs saleDialogs();
ui::KindDialogs orderDialogs();
ui::KindDialogs returnDialogs();

}  // namespace sales
