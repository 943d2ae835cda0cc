#pragma once
// A document window's list printed as it shows it: its columns, one framed row per record and
// the page numbers, in the preview, under a title and the print date.

#include "ui/documents/line_grid.h"

#include <functional>
#include <utility>
#include <vector>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"

namespace printing {

// The line under the title: its left part with [variables] of the list, such as a date range.
struct ListHeading {
    QString left;
    std::vector<std::pair<QString, QString>> variables;
};

// False, after a notice, when nothing was printed.
bool previewLineList(db::TF_DataModule& dm, const common::RunState& state, const QString& title,
                     const QList<ui::LineGridColumn>& columns, const db::Dataset& rows, QWidget* parent,
                     const ListHeading& heading = {});

// The "打印列表" of a document window's pending page: the listed documents under `title`
// ("待审核调拨单"), in the columns the list shows, previewed over the window.
std::function<void(const db::Dataset& rows)> pendingListPrint(db::TF_DataModule& dm, const common::RunState& state,
                                                              ui::DocumentWindow& window, QString title);

}  // namespace printing
