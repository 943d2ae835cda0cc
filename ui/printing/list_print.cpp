/*
 * Prints a grid's rows as a simple list in the preview. previewLineList builds a layout from the
 * columns it is given, turns it into a template and prints the dataset with it; pendingListPrint
 * wraps that for a document window's pending page.
 */
#include "ui/printing/list_print.h"

#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "report/engine/list_layout.h"
#include "report/windows/printer_output.h"
#include "ui/documents/document_window.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

namespace printing {

namespace {

constexpr char16_t kRows[] = u"Q_List";
constexpr double kPrintableWidth = 190;   // mm of an A4 page in portrait

}  // namespace

bool previewLineList(db::TF_DataModule& dm, const common::RunState& state, const QString& title,
                     const QList<ui::LineGridColumn>& columns, const db::Dataset& rows, QWidget* parent,
                     const ListHeading& heading)
{
    // The same name goes into the layout and to printList, which ties the rows to the template.
    const QString ds = QString::fromUtf16(kRows);
    report::ListLayout list;
    list.name = title;
    list.title = title;
    list.header = {{heading.left, QStringLiteral("打印日期：[DATE] [TIME]")}};
    list.dataset = ds;
    // Columns share the page width evenly: five columns get 38 mm each. The test for an empty list
    // avoids a division by zero.
    const double width = columns.isEmpty() ? kPrintableWidth : kPrintableWidth / double(columns.size());
    for (const ui::LineGridColumn& c : columns) {
        // Stays empty for columns that are neither quantity nor amount.
        QString format;
        if (c.format == ui::ColumnFormat::Qty)
            format = report::numberFormat(state.quantityDecimals);
        else if (c.format == ui::ColumnFormat::Amount)
            format = report::numberFormat(state.amountDecimals);
        list.columns.push_back({c.caption, c.field, width, format});
    }
    report::PreviewOutput preview(parent);
    const common::PrintResult result = common::printList(dm, report::listTemplate(list), ds, rows, heading.variables, preview);
    if (!result.ok()) {
        ui::notice(result.message, parent);
        return false;
    }
    return true;
}

std::function<void(const db::Dataset& rows)> pendingListPrint(db::TF_DataModule& dm, const common::RunState& state,
                                                              ui::DocumentWindow& window, QString title)
{
    // The columns are read when the print runs, so it follows what the grid shows then. Data
    // module, state and window are held by reference and must outlive the returned function.
    return [&dm, &state, &window, title = std::move(title)](const db::Dataset& rows) {
        previewLineList(dm, state, title, window.pendingPage()->gridList->shownColumns(), rows, &window);
    };
}

}  // namespace printing
