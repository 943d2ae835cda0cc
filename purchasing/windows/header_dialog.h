#pragma once
// "修改开单日期" (TF_ModiDateJh) of a pending purchase receipt, return or order: the header
// change dialog with the supplier, the receiving warehouse and the purchasing staff.

#include "ui/documents/header_dialog.h"

#include "ui/fwd.h"

namespace purchasing {

class TF_ModiDateJh : public ui::HeaderChangeDialog {
    Q_OBJECT
public:
    // `row` is the pending list's current row, of a document of the window's kind.
    TF_ModiDateJh(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                  db::Dataset& row, QWidget* parent = nullptr);
};

// The header-edit slot of the receipt's, the return's and the order's pending pages: true when
// the document changed.
bool changePurchaseHeader(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state);

}  // namespace purchasing
