#pragma once
// Small pieces the stock windows share: the line grid's column shorthands, the cancellation
// routines' questions through the window's message boxes, and the code a filter combo chose.

#include "ui/documents/line_grid.h"
#include "ui/operator_prompts.h"

class QComboBox;

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}

namespace stock {

using ui::costColumn;
using ui::qtyColumn;
using ui::textColumn;

using ui::MessagePrompts;

// The code of the combo's choice; "" for none and for the "all" item.
QString codeOrAll(const QComboBox* combo);

// "所有仓库" and every warehouse by id, or only the warehouses a bound operator is bound
// to (role "100001" is never bound); the first item chosen.
void fillOperatorWarehouses(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state);

}  // namespace stock
