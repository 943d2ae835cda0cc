/*
 * Supplies the purchase side of the shared header-change dialog: the widget names and captions,
 * and the change rules selected by the stored kind of the document.
 */
#include "purchasing/windows/header_dialog.h"

#include "purchasing/header_change.h"
#include "ui/documents/document_window.h"

namespace purchasing {

namespace {

ui::HeaderDialogLayout purchaseHeaderLayout()
{
    return {QStringLiteral("TF_ModiDateJh"), QStringLiteral("供货商名称："), QStringLiteral("comGhs"),
            QStringLiteral("进货仓库：")};
}

}  // namespace

TF_ModiDateJh::TF_ModiDateJh(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                             db::Dataset& row, QWidget* parent)
    : ui::HeaderChangeDialog(dm, state, kind, purchaseHeaderChange(kind.stored()), purchaseHeaderLayout(), row, parent)
{
}

bool changePurchaseHeader(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state)
{
    // The dialog is built only when the shared routine calls back with a row. Its kind comes from
    // the window, which lets one function serve receipts, returns and orders.
    return ui::changePendingHeader(window, dm, [&](db::Dataset& row, QWidget* parent) {
        return std::make_unique<TF_ModiDateJh>(dm, state, window.kind(), row, parent);
    });
}

}  // namespace purchasing
