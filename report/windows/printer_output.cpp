#include "report/windows/printer_output.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

bool printOnPrinter(QPrinter& printer, const Report& report)
{
    printer.setFullPage(true);
    return report.print(printer);
}

std::unique_ptr<QPrintPreviewDialog> makePreviewDialog(const Report& report, QPrinter& printer, QWidget* parent)
{
    printer.setFullPage(true);
    applyPageLayout(printer, report.prepare());
    auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
    dialog->setWindowTitle(report.layout().name.isEmpty() ? QStringLiteral("打印预览") : report.layout().name);
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [&report](QPrinter* p) { printOnPrinter(*p, report); });
    return dialog;
}

bool PreviewOutput::deliver(const Report& report, QString*)
{
    QPrinter printer(QPrinter::HighResolution);
    auto dialog = makePreviewDialog(report, printer, parent_);
    dialog->exec();
    return true;
}

bool PrinterOutput::deliver(const Report& report, QString* error)
{
    const QPrinterInfo info = printerName_.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName_);
    if (info.isNull()) {
        if (error)
            *error = printerName_.isEmpty() ? QStringLiteral("系统中没有安装打印机！")
                                            : QStringLiteral("找不到打印机：") + printerName_;
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setCopyCount(std::max(1, copies_));
    if (!printOnPrinter(printer, report)) {
        if (error)
            *error = QStringLiteral("打印失败：") + info.printerName();
        return false;
    }
    return true;
}

bool PrintDialogOutput::deliver(const Report& report, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return true;
    if (!printOnPrinter(printer, report)) {
        if (error)
            *error = QStringLiteral("打印失败：") + printer.printerName();
        return false;
    }
    return true;
}

}  // namespace report
