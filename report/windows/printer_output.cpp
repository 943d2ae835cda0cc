/*
 * Carries a report to a Qt printer by three routes: a modal preview, a named or default printer
 * without a dialog, and a printer picked in the print dialog. The painting goes through
 * printOnPrinter in all three, the preview reaching it from the dialog's paintRequested signal.
 * Each deliver builds its own high-resolution QPrinter on the stack, so nothing of it outlives the
 * call.
 */
#include "report/windows/printer_output.h"

#include "report/texts.h"

#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace report {

namespace {

// A preview opens with its whole tool bar in sight, most of the screen of its parent for the
// page, and the page fitted in; the dialog's own size would cut the bar and show a sliver.
void fitToScreen(QPrintPreviewDialog& dialog, QWidget* parent)
{
    // Without a parent the primary screen counts, and without a screen a 1024 by 768 area, so the
    // sums below have sizes to work on.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    int bar = 0;
    for (const QToolBar* tools : dialog.findChildren<QToolBar*>())
        bar = std::max(bar, tools->sizeHint().width());
    // Room is left for the frame, which the window system adds.
    const int width = std::min(room.width() - 16, std::max(bar + 40, room.width() * 4 / 5));
    // On the 1024 by 768 area with a bar 600 wide, the width is the larger of 640 and 819, capped
    // at 1008, so 819; the height is 691 - 16 = 675.
    dialog.resize(width, room.height() * 9 / 10 - 16);
    // The action is found by an object name inside Qt's dialog, which is no public interface; if
    // it is absent the zoom stays as it is.
    if (auto* fitPage = dialog.findChild<QAction*>(QStringLiteral("fitPageAction")))
        fitPage->trigger();
}

}  // namespace

bool printOnPrinter(QPrinter& printer, const Report& report)
{
    printer.setFullPage(true);
    return report.print(printer);
}

std::unique_ptr<QPrintPreviewDialog> makePreviewDialog(const Report& report, QPrinter& printer, QWidget* parent)
{
    printer.setFullPage(true);
    // Gives the dialog the report's paper before its first paint request.
    applyPageLayout(printer, report.prepare());
    auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
    dialog->setWindowTitle(report.layout().name.isEmpty() ? QStringLiteral("打印预览") : report.layout().name);
    // The report is held by reference and the printer by pointer, so both must outlive the
    // returned dialog.
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [&report](QPrinter* p) { printOnPrinter(*p, report); });
    fitToScreen(*dialog, parent);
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
    // Null means no default printer, or none with that name.
    if (info.isNull()) {
        if (error)
            *error = printerName_.isEmpty() ? QString::fromUtf16(kNoPrinterInstalled)
                                            : QString::fromUtf16(kPrinterNotFound) + printerName_;
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // A count of 0 or less still prints one copy.
    printer.setCopyCount(std::max(1, copies_));
    if (!printOnPrinter(printer, report)) {
        if (error)
            *error = QString::fromUtf16(kPrintFailed) + info.printerName();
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
            *error = QString::fromUtf16(kPrintFailed) + printer.printerName();
        return false;
    }
    return true;
}

}  // namespace report
