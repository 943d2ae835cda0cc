#pragma once
// "复核出库" (TF_Spck): goods issues against approved sales on the document window, with its
// pending page, the query of approved issues ("出库查询") and the open sales ("待出库单据查询");
// the picker of a customer's open sales lines and the line dialog with the outbound check, the
// goods picker and the line dialog over the kind's layouts.

#include "sales/goods_issue.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"

namespace sales {

class IssueQueryPage;
class OpenSalesPage;

ui::EntryLayout issueLayout();

class TF_Spck : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Spck(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    IssueQueryPage* query;      // "出库查询"
    OpenSalesPage* openSales;   // "待出库单据查询"

    // "整单出库" of the open sales page: the sale's open lines onto the entry page with its
    // header; false when the stock check stopped it.
    bool issueWholeSale(const QString& saleNo);
};

// The picker of a customer's open sales lines "商品添加(复核出库)" (TF_Spck_Add) with its
// "整单出库", and the line dialog with the outbound check "商品信息(复核出库)" (TF_Spck_Sele).
ui::PickerLayout issuePickerLayout();
ui::LineDialogLayout issueLineLayout();

}  // namespace sales
