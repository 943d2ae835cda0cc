#pragma once
// The goods picker of a kind whose list is the same for every document and whose layout does
// not follow the settings: one variant and one layout, each from a function without arguments.

#include "ui/documents/goods_picker.h"

#include <utility>

namespace ui {

// `variant` returns the kind's picker variant, `layout` its picker layout; `newGoodsRight` as
// PickerSpec has it.
template <class Variant, class Layout>
PickerSpec fixedPicker(Variant variant, Layout layout, common::documents::RightRef newGoodsRight = {})
{
    return {.variant = [variant](const common::documents::DocContext&) -> const common::documents::PickerVariant& {
                return variant();
            },
            .layout = [layout](const common::RunState&) { return layout(); },
            .newGoodsRight = std::move(newGoodsRight)};
}

}  // namespace ui
