#pragma once
// Small pieces the stock windows share: the line grid's column shorthands, the cancellation
// routines' questions through the window's message boxes, and the code a filter combo chose.

#include "ui/documents/line_grid.h"
#include "ui/operator_prompts.h"

class QComboBox;

namespace stock {

using ui::costColumn;
using ui::qtyColumn;
using ui::textColumn;

using ui::MessagePrompts;

// The code of the combo's choice; "" for none and for the "all" item.
QString codeOrAll(const QComboBox* combo);

}  // namespace stock
