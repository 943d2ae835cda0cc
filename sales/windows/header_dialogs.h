#pragma once
// "修改开单日期" of the sales windows' pending pages: TF_ModiDateXs for a sale or a customer
// return, TF_Spdd_Modi for a sales order. Both are the header change dialog with the customer,
// the issuing warehouse and the salesmen.

#include "ui/documents/document_window.h"
#include "ui/documents/header_dialog.h"

namespace sales {

class TF_ModiDateXs : public ui::HeaderChangeDialog {
    Q_OBJECT
public:
    // `row` is the pending list's current row, of a sale (kXS) or a return (kXT).
    TF_ModiDateXs(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                  db::Dataset& row, QWidget* parent = nullptr);
};

class TF_Spdd_Modi : public ui::HeaderChangeDialog {
    Q_OBJECT
public:
    TF_Spdd_Modi(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                 db::Dataset& row, QWidget* parent = nullptr);
};

// The pending page's "修改" (or "更改") and "更改日期(&Z)" of the window with the dialog of its kind.
template <class Dialog>
void offerHeaderChange(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state)
{
    window.dialogs.changeHeader = [&window, &dm, &state](const common::documents::DocRef&) {
        return ui::changePendingHeader(window, dm, [&](db::Dataset& row, QWidget* parent) {
            return std::make_unique<Dialog>(dm, state, window.kind(), row, parent);
        });
    };
}

}  // namespace sales
