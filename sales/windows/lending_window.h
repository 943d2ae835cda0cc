#pragma once
// "客户借货管理" (TF_Khjhgl): goods lent to customers on the document window, with its pending
// page "待审核借货单" and the query page "借货查询"/"还货查询" (LendingQueryPage); the goods picker
// "增加借货商品" (TF_Khjhgl_Add) and the line dialog "商品信息(商品借货)" (TF_Khjhgl_Sele) with rent,
// deposit and account in place of prices, layouts over the kind's rules.

#include "sales/lending.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"

namespace sales {

class LendingQueryPage;

ui::EntryLayout lendingLayout();
ui::PickerLayout lendingPickerLayout();

class TF_Khjhgl : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Khjhgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    LendingQueryPage* query;   // "借货查询"
};

}  // namespace sales
