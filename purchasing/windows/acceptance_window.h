#pragma once
// "验收入库" (TF_Cgrk): the acceptance of received goods on the document-entry window, with its
// pending page, the query of accepted goods "入库查询" and the receipts awaiting acceptance
// "待入库单据查询"; its line dialog with the acceptance record "商品信息(验收入库)"
// (TF_Cgrk_Sele) and its picker of open receipt lines "增加商品(验收入库)" (TF_Cgrk_Add) are the
// line dialog and the goods picker over its layouts.

#include "purchasing/acceptance.h"
#include "ui/documents/document_window.h"

namespace purchasing {

class AcceptanceQueryPage;
class AwaitingReceiptsPage;

ui::EntryLayout acceptanceLayout();

class TF_Cgrk : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Cgrk(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    AcceptanceQueryPage* query;        // "入库查询"
    AwaitingReceiptsPage* awaiting;    // "待入库单据查询"

    // "整单入库": the open lines of the receipt become the entry document's lines, with the
    // receipt's supplier, warehouse, handler and note.
    void takeWholeReceipt(const QString& receipt);
    QString handlerName() const;
};

// The rights that open the window: acceptance lines (cggl 8), approval (cggl 9) or the
// cancelling of approvals (cggl 12).
bool acceptanceAllowed(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace purchasing
