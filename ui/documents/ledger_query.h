#pragma once
// The query window of the approved trading documents of a period, in the views "单据表" (the
// documents, with the ledger rows of the current one below), "汇总表" (the goods summed, with
// the rows of the current goods below) and "明细表" (the ledger rows). From it approvals are
// cancelled one by one or all at once and the listed documents printed one after the other.
// The purchase query and the sales query are such windows: each names its datasets and
// fields in a LedgerQueryShape, builds its own grids, buttons and statements, and fills in the
// hooks; what they do alike is here.

#include "common/documents/document_rules.h"
#include "posting/uncheck.h"

#include <QDialog>
#include <QPushButton>
#include <functional>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

// The views in the order of the windows' stacks; a window without a chart has none.
enum class LedgerView { Documents, Summary, Details, Chart };

struct LedgerQueryShape {
    // The datasets of the views: the documents and the rows of the current one, the goods
    // summary and the rows of the current goods, the details.
    const char16_t* documents;
    const char16_t* documentRows;
    const char16_t* summary;
    const char16_t* goodsRows;
    const char16_t* details;
    const char16_t* numberField;  // the number in the documents' view ("djh")
    const char16_t* partyField;   // named beside it over the rows below ("ghs_name")
};

class LedgerQueryWindow : public QDialog {
    Q_OBJECT
public:
    ~LedgerQueryWindow() override;

    // Runs the shown view's statement again with the search row's conditions.
    virtual void btnSearch2Click() = 0;

    ListPage* page;
    QPushButton* btnUnChk = nullptr;     // the window's "取消审核" and "全部取消"
    QPushButton* btnUnChkAll = nullptr;
    QLabel* lDocument;                    // over the current document's rows
    QLabel* lGoods;                       // over the current goods' rows

    db::Dataset& documents() const { return documents_; }
    db::Dataset& summary() const { return summary_; }

protected:
    LedgerQueryWindow(db::TF_DataModule& dm, common::RunState& state, const LedgerQueryShape& shape,
                      QWidget* parent);

    // The ledger rows of a document, and those of a goods under the search row's conditions.
    virtual common::documents::Query documentRowsQuery(const QString& number) const = 0;
    virtual common::documents::Query goodsRowsQuery(const QString& goods) const = 0;

    // A button of the page's button row whose click runs `handler` of the window.
    template <class Window>
    QPushButton* button(const char* name, const char* caption, void (Window::*handler)())
    {
        QPushButton* b = pageButton(name, caption);
        connect(b, &QPushButton::clicked, static_cast<Window*>(this), handler);
        return b;
    }
    QPushButton* pageButton(const char* name, const char* caption);

    LedgerView ledgerView() const { return shown_; }
    void setLedgerView(LedgerView view) { shown_ = view; }
    void open(db::Dataset& ds, const common::documents::Query& query);
    // The number of the current row of the shown view; "" without one (and in the chart).
    QString currentNumber() const;
    // The rows below the current document and the current goods, with their captions.
    void followDocument();
    void followGoods();
    // Whether the documents' view is shown; in another one `refusal` is said.
    bool inDocuments(const char16_t* refusal);
    // The numbers of the listed documents once the operator has said yes to `question`; none
    // with an empty list or a "no".
    QStringList confirmedNumbers(const char16_t* question);
    // "连续打印": the listed documents, in the documents' view and once the operator agrees.
    QStringList numbersToPrint();
    // "取消审核" of the current document through `cancel`; the view is searched again when it
    // was cancelled.
    void cancelCurrent(const std::function<posting::UnpostResult(posting::OperatorPrompts&, const QString&)>& cancel);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& documents_;
    db::Dataset& documentRows_;
    db::Dataset& summary_;
    db::Dataset& goodsRows_;
    db::Dataset& details_;

private:
    LedgerQueryShape shape_;
    LedgerView shown_ = LedgerView::Documents;
};

}  // namespace ui
