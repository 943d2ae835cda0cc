#pragma once
// "采购订单": the purchase order window, the document-entry window over the order kind, with its
// pending page ("待审核采购订单", approved by a question, the header edit) and a third page,
// "采购订单查询" (OrderQueryPage). Its line dialog and picker are the purchase ones
// (purchase_dialogs.h); the new-product and supplier dialogs are set by the opener.

#include "ui/documents/document_window.h"

#include <memory>

namespace purchasing {

class OrderQueryPage;

class TF_Cgd : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Cgd(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    OrderQueryPage* query;
};

ui::EntryLayout purchaseOrderLayout();

// The rights that open the window: orders (cggl 13), their approval (14) or its cancelling (15).
bool purchaseOrderAllowed(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace purchasing
