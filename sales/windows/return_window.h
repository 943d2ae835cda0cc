#pragma once
// "顾客退货": the customer return window, the document-entry window over the return kind.
// It is the small member of the sales family: lines come through the return picker and the
// return line dialog only (no barcode box, no cell editing, no gifts, freight, contract or
// import), the header keeps no settlement choice, and saving checks no stock.
//
// The main window keeps one instance for the run and shows it when the operator holds one of
// the rights returnWindowAllowed() asks for.

#include "ui/documents/document_window.h"

#include <functional>
#include <memory>

#include "common/fwd.h"

namespace sales {

class TF_Xsth : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Xsth(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // "整单退货(F7)": refused without a warehouse, with lines already entered and without a
    // customer; otherwise the sale to return is picked through `pickWholeSale`, which copies its
    // lines under this window's number and sets the source number.
    void wholeReturnClick();
    // The sales query opened to pick the sale; the command stays hidden until it is set.
    void setWholeSalePicker(std::function<void()> pick);

private:
    std::function<void()> pickWholeSale_;
};

ui::EntryLayout returnLayout();
// "打印" of the pending page: the pending returns as "销售退货待审核单据清单".
common::DocumentList pendingReturnsList();

// The rights that open the window: returns (xsgl 2), their approval (xsgl 8) or the
// cancelling of approvals (xsgl 12).
bool returnWindowAllowed(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace sales
