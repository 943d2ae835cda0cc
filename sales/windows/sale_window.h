#pragma once
// "商品销售": the sales window, the document-entry window over the sale kind.
//
// The main window keeps one instance for the run and shows it modally when the operator holds
// one of the rights saleWindowAllowed() asks for; each showing sets it up for a new document.
// Its own line dialog comes with it; the dialogs of other parts it opens (customer dialogs,
// staff and remark pickers, contract, gifts, imports, print) are set in its `dialogs` by
// whoever has them; a missing one keeps its button hidden.

#include "ui/documents/document_window.h"

#include <memory>

#include "common/fwd.h"

namespace sales {

class TF_Spxs : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Spxs(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
};

// The sale's windows as data: the entry page with its customer panel and trade panel, and its
// own line dialog.
ui::EntryLayout saleLayout();

// "打印" of the pending page: the pending sales as "销售审核单据清单".
common::DocumentList pendingSalesList();

std::unique_ptr<TF_Spxs> createSaleWindow(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

// The rights that open the window: sales (xsgl 1), their approval (xsgl 7) or the cancelling
// of approvals (xsgl 11).
bool saleWindowAllowed(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace sales
