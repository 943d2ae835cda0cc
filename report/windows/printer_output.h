#pragma once
// The report on screen and on paper: Qt's print preview, printing to a named printer without a
// dialog, and printing after the printer dialog.

#include "report/engine/output.h"

#include <QString>
#include <memory>

#include "ui/qt_widgets_fwd.h"

class QPrinter;
class QPrintPreviewDialog;

namespace report {

// Paints the report onto the printer at the report's paper size, from the paper's corner.
bool printOnPrinter(QPrinter& printer, const Report& report);

// The preview dialog of the report on that printer, not shown yet.
std::unique_ptr<QPrintPreviewDialog> makePreviewDialog(const Report& report, QPrinter& printer,
                                                       QWidget* parent = nullptr);

// Shows the modal preview; printing from it goes to the printer picked there.
class PreviewOutput : public ReportOutput {
public:
    explicit PreviewOutput(QWidget* parent = nullptr) : parent_(parent) {}
    bool deliver(const Report& report, QString* error) override;

private:
    QWidget* parent_;
};

// Prints the copies on the named printer, the default one when the name is empty; no dialog.
class PrinterOutput : public ReportOutput {
public:
    explicit PrinterOutput(QString printerName = {}, int copies = 1)
        : printerName_(std::move(printerName)), copies_(copies) {}
    bool deliver(const Report& report, QString* error) override;

private:
    QString printerName_;
    int copies_;
};

// The printer dialog first, then the copies on the printer chosen there; cancelling the dialog
// prints nothing (and is no failure).
class PrintDialogOutput : public ReportOutput {
public:
    explicit PrintDialogOutput(QWidget* parent = nullptr) : parent_(parent) {}
    bool deliver(const Report& report, QString* error) override;

private:
    QWidget* parent_;
};

}  // namespace report
