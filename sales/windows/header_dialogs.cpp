/*
 * Builds the two header change dialogs of the sales windows. Both take their rules from the stored
 * value of the document kind and share one customer layout; they differ in the object name passed
 * to it.
 */
#include "sales/windows/header_dialogs.h"

#include "sales/header_change.h"

namespace sales {

namespace {

// The name is converted as Latin-1, so it must stay a plain ASCII class name.
ui::HeaderDialogLayout customerHeaderLayout(const char* objectName)
{
    return {QString::fromLatin1(objectName), QStringLiteral("客户名称："), QStringLiteral("comKh"),
            QStringLiteral("出货仓库："), true};
}

}  // namespace

TF_ModiDateXs::TF_ModiDateXs(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                             db::Dataset& row, QWidget* parent)
    : ui::HeaderChangeDialog(dm, state, kind, salesHeaderChange(kind.stored()), customerHeaderLayout("TF_ModiDateXs"),
                             row, parent)
{
}

TF_Spdd_Modi::TF_Spdd_Modi(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                           db::Dataset& row, QWidget* parent)
    : ui::HeaderChangeDialog(dm, state, kind, salesHeaderChange(kind.stored()), customerHeaderLayout("TF_Spdd_Modi"),
                             row, parent)
{
}

}  // namespace sales
