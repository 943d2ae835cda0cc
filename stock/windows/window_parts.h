#pragma once
// Small pieces the stock windows share: the line grid's column shorthands, the cancellation
// routines' questions through the window's message boxes, and the code a filter combo chose.

#include "posting/uncheck.h"
#include "ui/documents/line_grid.h"

class QComboBox;

namespace stock {

using ui::costColumn;
using ui::qtyColumn;
using ui::textColumn;

class MessagePrompts : public posting::OperatorPrompts {
public:
    explicit MessagePrompts(QWidget* parent) : parent_(parent) {}
    void notice(const QString& text) override;
    bool confirm(const QString& text) override;

private:
    QWidget* parent_;
};

// The code of the combo's choice; "" for none and for the "all" item.
QString codeOrAll(const QComboBox* combo);

}  // namespace stock
