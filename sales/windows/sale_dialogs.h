#pragma once
// The line dialogs and goods pickers of the sales windows as layouts: sales and sales orders
// share the sale line dialog ("商品信息(商品销售)" / "(销售订单)"), which takes a batch of the
// warehouse's stock; the customer return's ("商品信息(销售退货)") takes a batch of any stock.
// Each picker opens its kind's line dialog for its scratch rows and quick-adds without it.

#include "ui/documents/goods_picker.h"
#include "ui/documents/line_dialog.h"

namespace sales {

ui::LineDialogLayout saleLineLayout();
// "商品信息(商品销售)" of a gift line, TF_Spxs_Sele2: batch and quantity, no money.
ui::LineDialogLayout giftLineLayout();
ui::LineDialogLayout orderLineLayout();
ui::LineDialogLayout returnLineLayout();

// "增加商品(商品销售)"; "增加商品(销售订单)", whose staged rows change only through the line dialog;
// "增加商品(销售退货)".
ui::PickerLayout salePickerLayout();
// "增加商品(商品赠送)", TF_Spxs_Add2: the gift goods of the warehouse, a read-only staged list.
ui::PickerLayout giftPickerLayout();
ui::PickerLayout orderPickerLayout();
ui::PickerLayout returnPickerLayout();

// The line dialog and picker of each sales kind.
// A sale's: its gift lines open in the gift line dialog.
ui::KindDialogs saleDialogs();
// The gift picker of "添加赠品" with the gift line dialog.
ui::KindDialogs giftDialogs();
ui::KindDialogs orderDialogs();
ui::KindDialogs returnDialogs();

}  // namespace sales
