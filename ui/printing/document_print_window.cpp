/*
 * Runs document prints against a preview or a printer and turns a failed result into a notice and
 * a false return. setSavedDocumentPrints hands a document window its print callbacks, and those
 * that print a single document go through printStoredDocument, where the style question is asked.
 */
#include "ui/printing/document_print_window.h"

#include "common/documents/storage.h"
#include "common/printing/document_list.h"
#include "common/printing/document_print.h"
#include "ui/documents/document_window.h"
#include "ui/printing/print_style_dialog.h"
#include "common/run_state.h"
#include "report/windows/printer_output.h"
#include "ui/messages.h"

namespace printing {
namespace {

bool shown(const common::PrintResult& result, QWidget* parent)
{
    if (!result.ok())
        ui::notice(result.message, parent);
    return result.ok();
}

}  // namespace

bool printStoredDocument(db::TF_DataModule& dm, common::RunState& state, const QString& docNo, const QString& kind,
                         report::ReportOutput& output, QWidget* parent,
                         const std::vector<std::pair<QString, QString>>& overrides)
{
    // Each setting counts for its own kind only: "spxs" with askSalesPrintStyle off prints without
    // the dialog, whatever the purchase setting says.
    const bool ask = (kind == u"spxs" && state.askSalesPrintStyle) || (kind == u"cgjh" && state.askPurchasePrintStyle);
    if (ask) {
        TF_PrinSele dialog(state, kind, parent);
        // The result of exec is not looked at: a click in the dialog has already stored the style
        // in the state, and closing it by either button goes on to the print.
        dialog.exec();
    }
    return shown(common::printDocument(dm, state, docNo, kind, output, overrides), parent);
}

void setSavedDocumentPrints(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state,
                            const common::DocumentList& pendingList)
{
    const QString kind = common::documents::name(window.kind().stored().printKey);
    ui::DocumentDialogs& d = window.dialogs;
    ui::DocumentWindow* w = &window;
    // The callbacks hold the data module and the state by reference and the window by pointer, so
    // all three must outlive them; the kind is copied.
    d.printSaved = [&dm, &state, w, kind](const QString& number) {
        report::PrinterOutput printer;
        printStoredDocument(dm, state, number, kind, printer, w);
    };
    d.view = [&dm, &state, w, kind](const QString& number) {
        report::PreviewOutput preview(w);
        printStoredDocument(dm, state, number, kind, preview, w);
    };
    d.printEach = [&dm, &state, w, kind](const QStringList& numbers) {
        report::PrinterOutput printer;
        shown(common::printDocuments(dm, state, numbers, kind, printer), w);
    };
    if (pendingList.title.isEmpty())
        return;
    d.printList = [&dm, w, pendingList](const db::Dataset& rows) {
        report::PreviewOutput preview(w);
        shown(common::printDocumentList(dm, pendingList, rows, preview), w);
    };
}

bool showPosDocReport(db::TF_DataModule& dm, const QString& docNo, QWidget* parent, report::ReportOutput* output)
{
    report::PreviewOutput preview(parent);
    return shown(common::printPosDocument(dm, docNo, output ? *output : preview), parent);
}

}  // namespace printing
