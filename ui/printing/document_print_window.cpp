#include "ui/printing/document_print_window.h"

#include "common/printing/document_print.h"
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
    const bool ask = (kind == u"spxs" && state.askSalesPrintStyle) || (kind == u"cgjh" && state.askPurchasePrintStyle);
    if (ask) {
        TF_PrinSele dialog(state, kind, parent);
        dialog.exec();
    }
    return shown(common::printDocument(dm, state, docNo, kind, output, overrides), parent);
}

bool showPosDocReport(db::TF_DataModule& dm, const QString& docNo, QWidget* parent, report::ReportOutput* output)
{
    report::PreviewOutput preview(parent);
    return shown(common::printPosDocument(dm, docNo, output ? *output : preview), parent);
}

}  // namespace printing
