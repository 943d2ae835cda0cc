#pragma once
// "销售订单": what customers ordered, on the document-entry window over the order kind: the
// entry page (the sale's, without freight, invoice or direct issue, lines changed only through
// the line dialog), "待审核销售订单" (approved without a dialog, after a question), and
// "销售订单查询", the approved orders or their lines with what was delivered and what is still
// outstanding, where an approval is cancelled.
//
// The main window keeps one instance for the run and shows it to operators with the right to
// enter (xsgl 15), approve (xsgl 16) or cancel (xsgl 17) orders.

#include "ui/documents/document_window.h"

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace sales {

class OrderQueryPage;

class TF_Spdd : public ui::DocumentWindow {
    Q_OBJECT
public:
    TF_Spdd(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    OrderQueryPage* queryPage() const { return query_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    OrderQueryPage* query_;
};

// "销售订单查询" of the order window.
class OrderQueryPage : public QWidget {
    Q_OBJECT
public:
    OrderQueryPage(db::TF_DataModule& dm, common::RunState& state, ui::DocumentWindow& window);

    ui::ListPage* page;
    QComboBox* comCk3;         // "收货仓库："
    QRadioButton* rDjb;        // "单据表"
    QRadioButton* rMxb;        // "明细表"
    QLabel* LMsg;              // the customer of the current order
    ui::LineGrid* cxGrid31;    // the orders
    ui::LineGrid* cxGrid32;    // the lines of the current one
    ui::LineGrid* cxGrid33;    // the lines of every order listed
    QPushButton* btnView;
    QPushButton* btnExport;
    QPushButton* btnUnCheck;

    // The page as the window's showing sets it up: this month, no key, the documents view.
    void setUp();
    void btnSearch3Click();
    void btnUnCheckClick();
    void btnViewClick();
    void btnExportClick();

private:
    void showLines();
    void applyRights();
    bool documentsView() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    ui::DocumentWindow& window_;
    db::Dataset& orders_;
    db::Dataset& lines_;
    db::Dataset& allLines_;
    QStackedWidget* views_;
};

// The order's windows as data.
ui::EntryLayout salesOrderLayout();

// The lines of the current one of the listed sales `orders` opened into `lines`, and `grid`'s
// footer; `lines` closed while no order is listed. The order's number, "" without one.
QString showSalesOrderLines(db::TF_DataModule& dm, db::Dataset& orders, db::Dataset& lines, ui::LineGrid& grid);

}  // namespace sales
