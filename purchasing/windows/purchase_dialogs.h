#pragma once
// The line dialogs and goods pickers of the purchase windows as layouts: receipts and orders
// share the purchase line dialog ("商品信息(采购进货)" / "(采购订单)") over their rules; the
// return's ("商品信息(采购退货)") takes the warehouse's batches. Each picker opens its kind's
// line dialog for its scratch rows and quick-adds without it.

#include "ui/documents/goods_picker.h"
#include "ui/documents/line_dialog.h"

namespace purchasing {

ui::LineDialogLayout receiptLineLayout();
ui::LineDialogLayout orderLineLayout();
ui::LineDialogLayout returnLineLayout();

// "增加商品(采购进货)" and "增加商品(采购订单)", whose staged rows change only through the line dialog.
ui::PickerLayout receiptPickerLayout();
ui::PickerLayout orderPickerLayout();
// "增加商品(采购退货)".
ui::PickerLayout returnPickerLayout();

// The line dialog and picker of each purchase kind; the pickers of receipts and orders create
// goods for who may (qtcz 1).
ui::KindDialogs receiptDialogs();
ui::KindDialogs orderDialogs();
ui::KindDialogs returnDialogs();

}  // namespace purchasing
