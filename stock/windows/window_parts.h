#pragma once
// Small pieces the stock windows share: the line grid's column shorthands, the cancellation
// routines' questions through the window's message boxes, the pickers', pending and entry pages'
// common layouts, the warehouse and handler choices of their filters and the code a filter
// combo chose, the print and the export of a list, and the workbook import into the entry
// page's document.

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/documents/document_layout.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/line_grid.h"
#include "ui/fwd.h"
#include "ui/import_wizard.h"
#include "ui/operator_prompts.h"
#include "ui/printing/query_page.h"
#include "ui/qt_widgets_fwd.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace report {
class ReportOutput;
}

namespace report {
struct ListLayout;
}

namespace stock {

using ui::costColumn;
using ui::LineGridColumn;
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

// The picker of the loss and the transfer over `goods` of the warehouse, with its narrow
// scratch list and the goods lists it closes; the kind sets its scratch columns.
ui::PickerLayout warehouseGoodsPicker(QString objectName, QString caption, QList<ui::LineGridColumn> goods);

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
// The warehouses a stock list filters by: "所有仓库" first unless the operator is bound to
// warehouses, then those he may see; a failure shown over `parent`.
void fillWarehouseFilter(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, QWidget* parent);
// The handlers of stock documents, "所有经办人" first and chosen: the "经办人" of the stock
// queries' advanced filters.
void fillStockHandlers(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state);
// The default warehouse when the list has it, else the first item.
void selectDefaultWarehouse(QComboBox* combo, db::TF_DataModule& dm);
// "打印" of a stock list: `rows` in the list `list` lays out, titled with its name and knowing
// the rows by their dataset's name, filled with `variables`, to the output `output` makes over
// `parent`; a failure's notice over `parent`.
void printRows(db::TF_DataModule& dm, report::ListLayout list, const db::Dataset& rows,
               const std::vector<std::pair<QString, QString>>& variables,
               const std::function<std::unique_ptr<report::ReportOutput>(QWidget*)>& output, QWidget* parent);
// The page's rows to a workbook the operator names (`filter` of the file dialog); nothing when
// the page has no rows, a failure shown over `parent`.
void exportListRows(ui::ListPage* page, const QString& filter, QWidget* parent);

// The workbook import into the document on a stock window's entry page: its number, its date
// and its warehouse, which the kind's steps read and write under.
class EntryImportWizard : public ui::ImportWizard {
    Q_OBJECT
public:
    EntryImportWizard(db::TF_DataModule& dm, common::RunState& state, ui::ImportWizardShape shape, QString number,
                      QString date, QString warehouse, QWidget* parent)
        : ImportWizard(dm, state, std::move(shape), parent),
          number_(std::move(number)),
          date_(std::move(date)),
          warehouse_(std::move(warehouse))
    {
    }

protected:
    QString number_;
    QString date_;
    QString warehouse_;
};

}  // namespace stock
