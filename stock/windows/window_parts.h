#pragma once
// Small pieces the stock windows share: the grid columns of their lines and lists, the
// cancellation routines' questions through the window's message boxes, and the code a filter
// combo chose.

#include "posting/uncheck.h"
#include "ui/documents/line_grid.h"

class QComboBox;

namespace stock {

inline ui::LineGridColumn textColumn(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

// A quantity, summed in the footer.
inline ui::LineGridColumn qtyColumn(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ui::ColumnFormat::Qty, ui::ColumnShow::Always,
            std::nullopt, true};
}

// A price or amount, shown with the right to see cost prices.
inline ui::LineGridColumn costColumn(const char* field, const char* caption, bool summed = false)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ui::ColumnFormat::Amount, ui::ColumnShow::Price,
            std::nullopt, summed};
}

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
