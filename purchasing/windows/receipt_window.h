#pragma once
// "采购进货": the purchase receipt window, the document-entry window over the receipt kind.
//
// The main window keeps one instance for the run (made on first use through the module-window
// registry, or createPurchaseReceiptWindow) and shows it modally when the operator holds one of
// the rights purchaseReceiptAllowed() asks for; each showing sets it up for a new document.
// The dialogs of other parts it opens (goods picker, new product, supplier dialogs, staff and
// remark pickers, contract, photos, order and Excel imports, the entry page's print) are set in
// its `dialogs` by whoever has them; a missing one keeps its button hidden.

#include "ui/documents/document_window.h"

#include <memory>

namespace purchasing {

class TF_Cgjh : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Cgjh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // F2 on the entry page.
    void show_Add_Form() override;
    // Approves one saved receipt; "" when approved, else the reason. Its callers ask
    // canCheckDj first.
    QString checkDj(const QString& number);

protected:
    common::documents::SaveRequest saveRequest() override;
    ui::ScanOutcome scanBarcode(const QString& barcode) override;
    void openLineDialog(common::documents::LineTarget target, const QString& goods, std::int64_t lineId) override;
    void windowClosed() override;
};

// The layout of the receipt's entry page.
ui::EntryLayout receiptLayout();

std::unique_ptr<TF_Cgjh> createPurchaseReceiptWindow(db::TF_DataModule& dm, common::RunState& state,
                                                     QWidget* parent = nullptr);

// The rights that open the window: purchase receipts (cggl 1), their approval (cggl 6) or the
// cancelling of approvals (cggl 10).
bool purchaseReceiptAllowed(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace purchasing
