#pragma once
// "采购进货": the purchase receipt window, the document-entry window over the receipt kind.
//
// The main window keeps one instance for the run (made on first use through the module-window
// registry, or createPurchaseReceiptWindow) and shows it modally when the operator holds one of
// the rights purchaseReceiptAllowed() asks for; each showing sets it up for a new document.
// Its own goods picker (F2), line dialog and pending page with the approval come with it; the
// dialogs of other parts it opens (new product, supplier dialogs, staff and remark pickers,
// contract, photos, order and Excel imports, the entry page's print) are set in its `dialogs`
// by whoever has them; a missing one keeps its button hidden.

#include "common/printing/document_list.h"
#include "ui/documents/approval_dialog.h"
#include "ui/documents/document_window.h"
#include "ui/documents/line_import_wizard.h"

#include <memory>

namespace purchasing {

class TF_Cgjh : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Cgjh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
};

// "单据审核确认" of the pending receipts.
using TF_Cgjh_Check = ui::ApprovalDialog;

// "打印" of the pending page: the pending receipts as "采购审核单据清单".
common::DocumentList pendingReceiptsList();
// The pending list of a purchase kind as printed: number, date, supplier, warehouse, the due
// and paid amounts under the kind's captions, handler, operator and, where `originalNo` names
// its column, the original number.
common::DocumentList purchasePendingList(const QString& title, const common::documents::DocStorage& kind,
                                         const QString& due, const QString& paid, const QString& originalNo);

// "打印" of a purchase kind's entry page: the document as it stands on screen, saved or not,
// with the supplier's contact, licence and registration (receiptEntryPrintVariables).
void setPurchaseEntryPrint(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state);

// The receipt's windows as data: the entry page with its trade panel, the pending page, the
// approval dialog and its own line dialog and picker.
ui::EntryLayout receiptLayout();

// The supplier list of the purchase windows' party panels and searches: code, name, contact,
// the running balance (ghs_lwje) and the marks, searched by name, short code, code, phone and
// address. The receipt's panel adds the default supplier.
ui::PartyPanelShape supplierPanel();

// The pending page's name and supplier filter of the purchase windows.
void setSupplierPending(ui::PendingLayout& layout);

// The columns of the purchase kinds' entry grids and of their pending lines, from the kind's
// line shape: the receipt, the return and the order show their lines alike. The pending lines
// of receipts and returns stand under the kind's number and show amount and tax amount; an
// order's show neither.
QList<ui::LineGridColumn> purchaseEntryColumns(const common::documents::LineColumns& shape,
                                               ui::LineShapeColumns::Cells cells);
QList<ui::LineGridColumn> purchasePendingLines(const common::documents::DocStorage& kind, bool numberAndAmounts);

// "采购单据导入" of receipts (TF_Cgjh_Import) or of orders (TF_Cgd_Import), each with its own
// template.
ui::LineImportTexts purchaseImportTexts(bool order);

std::unique_ptr<TF_Cgjh> createPurchaseReceiptWindow(db::TF_DataModule& dm, common::RunState& state,
                                                     QWidget* parent = nullptr);

// The rights that open the window: purchase receipts (cggl 1), their approval (cggl 6) or the
// cancelling of approvals (cggl 10).
bool purchaseReceiptAllowed(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace purchasing
