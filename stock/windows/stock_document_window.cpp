/*
 * Lets a stock document window start once on its pending page, gain a query tab and preview the
 * document being entered. A flag set beforehand is used up by the next showing; derived windows
 * install the tab and the print hook.
 */
#include "stock/windows/stock_document_window.h"

#include "common/printing/document_print.h"
#include "report/windows/printer_output.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QShowEvent>
#include <QTabWidget>

namespace stock {

void StockDocumentWindow::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, such as restoring a minimised window; they
    // neither change the page nor use up the flag.
    const bool fromAnalysis = !event->spontaneous() && openOnPending_;
    ui::DocumentWindow::showEvent(event);
    shown(!event->spontaneous());
    if (fromAnalysis)
        pages()->setCurrentWidget(pendingPage());
    if (!event->spontaneous())
        openOnPending_ = false;
}

void StockDocumentWindow::addQueryTab(QWidget* page, const QString& caption, std::function<void()> enter)
{
    pages()->addTab(page, caption);
    // currentChanged fires for all tabs, so the comparison lets only this page's choice through.
    connect(pages(), &QTabWidget::currentChanged, this, [this, page, enter = std::move(enter)](int) {
        if (pages()->currentWidget() == page)
            enter();
    });
}

void StockDocumentWindow::setEntryPreview(std::function<common::PrintVariables(const QString& number)> variables)
{
    dialogs.print = [this, variables = std::move(variables)](const QString& number, ui::PrintMode) {
        report::PreviewOutput preview(this);
        const common::PrintResult result = common::printDocument(
            dm_, state_, number, common::documents::name(kind().stored().printKey), preview, variables(number));
        if (!result.ok())
            ui::notice(result.message, this);
    };
}

}  // namespace stock
