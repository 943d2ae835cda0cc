#pragma once
// What the document windows of the stock kinds (the loss and overflow, the transfer, the count)
// add to the document window: the business analysis opening them on their pending page, their
// own query page as a tab that enters itself when chosen, and the entry page's print of the
// document as it stands on screen, in the preview.

#include "common/printing/document_print.h"
#include "ui/documents/document_window.h"

#include <functional>

namespace stock {

class StockDocumentWindow : public ui::DocumentWindow {
    Q_OBJECT
public:
    using ui::DocumentWindow::DocumentWindow;

    // The business analysis opens the window on its documents awaiting approval: the next
    // showing starts on the pending page.
    void openOnPending() { openOnPending_ = true; }

protected:
    void showEvent(QShowEvent* event) override;
    // After the document window's own showing, before the pending page is brought forward;
    // `opening` when the program shows the window (not the window manager).
    virtual void shown(bool /*opening*/) {}
    // A tab of the window after its pages; `enter` runs as it is chosen.
    void addQueryTab(QWidget* page, const QString& caption, std::function<void()> enter);
    // "打印" of the entry page: the document under its number, saved or not, with the header
    // variables `variables` makes, always in the preview.
    void setEntryPreview(std::function<common::PrintVariables(const QString& number)> variables);

private:
    bool openOnPending_ = false;
};

}  // namespace stock
