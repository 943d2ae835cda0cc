#pragma once
// "商品报损/报溢" (TF_Bsby): losses and overflows in one document window whose type combo
// switches between the two kinds, with the pending page of both; the goods picker
// "增加商品(商品报损)" (TF_Bsby_Add) and the line dialog "商品信息(商品报损)" (TF_Bsby_Sele) are
// the kinds' layouts over their rules.

#include "stock/losses.h"
#include "stock/windows/stock_document_window.h"

namespace stock {

ui::EntryLayout lossLayout();

class LossQueryPage;

class TF_Bsby : public StockDocumentWindow {
    Q_OBJECT
public:
    TF_Bsby(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    LossQueryPage* query;   // "报损/报溢查询"
};

}  // namespace stock
