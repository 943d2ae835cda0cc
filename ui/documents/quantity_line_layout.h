#pragma once
// The line dialog of a kind whose lines carry a quantity and no money (a loss or overflow, a
// stock count, a lending): no price or amount inputs and no unit list, the quantity being in
// the goods' base unit. The kind's layout goes on from here with its batch inputs and tabs.

#include "ui/documents/document_layout.h"

#include <utility>

namespace ui {

inline LineDialogLayout quantityLineLayout(QString objectName, QString caption, QString inputsTitle = {})
{
    LineDialogLayout l;
    l.objectName = std::move(objectName);
    l.caption = std::move(caption);
    l.inputsTitle = std::move(inputsTitle);
    l.money = LineMoneyInputs::None;
    l.unit = false;
    return l;
}

}  // namespace ui
