#pragma once
// Small pieces the stock windows share: the line grid's column shorthands, the cancellation
// routines' questions through the window's message boxes, the code a filter combo chose and
// the export of a list page.

#include "ui/documents/document_layout.h"
#include "ui/documents/line_grid.h"
#include "ui/operator_prompts.h"

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace stock {

using ui::costColumn;
using ui::qtyColumn;
using ui::textColumn;

using ui::MessagePrompts;

// The batch rows of a warehouse as the batch pickers list them (the count's, the maintenance
// records').
QList<ui::LineGridColumn> warehouseBatchColumns();

// The lines of a loss or overflow as its pending page and its query list them, under the names
// the statement gives both kinds' columns.
QList<ui::LineGridColumn> lossDocumentLines();

// The goods of a warehouse as the loss's and the transfer's pickers list them, with their stock;
// the transfer puts its price before the maker.
QList<ui::LineGridColumn> warehouseGoodsColumns();

// What the pending pages of the stock kinds share: the stock question before approving one
// document, the kind's rights of "kcgl" to approve and to add lines (deleting takes the one
// that adds), and the approval's date chosen on the page. The kind sets the explanation and
// its lists.
ui::PendingLayout stockPendingLayout(int approveRight, int addLinesRight);

// What the entry pages of the loss and the transfer share: the number, "添加商品(F2)" and the grid
// menu's "增加商品(&W)", the notice when no warehouse is chosen, and the handler. The kind gives
// its window's name and the labels of its warehouse and date.
ui::EntryLayout stockEntryLayout(QString objectName, QString warehouseLabel, QString dateLabel);

// The code of the combo's choice; "" for none and for the "all" item.
QString codeOrAll(const QComboBox* combo);

// Every warehouse by id with `all` first, or for an operator bound to warehouses his own with
// `all` after them; no such item when `all` is empty.
void fillOperatorWarehouses(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state,
                            const QString& all = {});
// The default warehouse when the list has it, else the first item.
void selectDefaultWarehouse(QComboBox* combo, db::TF_DataModule& dm);
// The page's rows to a workbook the operator names (`filter` of the file dialog); nothing when
// the page has no rows, a failure shown over `parent`.
void exportListRows(ui::ListPage* page, const QString& filter, QWidget* parent);

}  // namespace stock
