#pragma once
// "采购退货": the window of returns to a supplier, the document-entry window over the return
// kind, with its pending page "待审核退货单" and the approval dialog "单据审核确认".
//
// The main window keeps one instance for the run and shows it when the operator holds one of
// the rights purchaseReturnAllowed() asks for. Lines come through the return picker and the
// return line dialog, which take the goods' batches from the warehouse's batch stock.

#include "common/printing/document_list.h"
#include "ui/documents/approval_dialog.h"
#include "ui/documents/document_window.h"

namespace purchasing {

class TF_Cgth : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Cgth(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // "整单退货" of the entry page: an empty document with supplier, warehouse and handler,
    // then the receipt chosen in the browser comes onto it.
    void wholeReturnClick();
    // The browser "进退货查询" over this window; the command stays hidden while it is not set.
    // `browserOpen` tells whether the main window's browser is shown already.
    std::function<void()> pickWholeReceipt;
    std::function<bool()> browserOpen;
    // The approved receipt's header values and every line onto the entry page, its number as
    // the source the save marks.
    void takeWholeReceipt(const QString& receipt);
};

// "单据审核确认" of the pending returns.
using TF_Cgth_Check = ui::ApprovalDialog;

// "打印" of the pending page: the pending returns as "采购退货待审核单据清单".
common::DocumentList pendingPurchaseReturnsList();

ui::EntryLayout purchaseReturnLayout();

// The rights that open the window: returns (cggl 2), their approval (cggl 7) or the
// cancelling of approvals (cggl 11).
bool purchaseReturnAllowed(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace purchasing
