#pragma once
// "销售退货查询": the approved sales and customer returns of a period as documents (with their
// ledger rows below), as a goods summary (with the rows of the current goods below), as
// details with profit and margin, and as a daily chart. From here approvals are cancelled one
// by one or all at once, a whole sale is returned through the return window, documents are
// viewed and printed, lists printed and grids exported.
//
// The main window keeps one instance for the run. The return window's "整单退货(F7)" opens an
// instance of its own on that return window: the whole return then fills it and the query
// closes itself. The statements are sales/sales_query.h.

#include "sales/sales_query.h"
#include "ui/documents/ledger_query.h"

#include <functional>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QButtonGroup;

namespace statistics {
class StatChart;
}

namespace sales {

class TF_Xsth;

class TF_Xsdjcx : public ui::LedgerQueryWindow {
    Q_OBJECT
public:
    enum class View { Documents, Summary, Details, Chart };

    // `returnWindow` set: opened from that return window to pick the sale it returns whole.
    TF_Xsdjcx(db::TF_DataModule& dm, common::RunState& state, TF_Xsth* returnWindow = nullptr,
              QWidget* parent = nullptr);

    // The return window a whole return from the main window's instance fills and shows; a
    // missing one keeps "整单退货" hidden.
    std::function<TF_Xsth*()> openReturnWindow;
    // Finance's collection of one document; true when something was collected. "销售收款"
    // stays hidden while it is not set or single-document collection is off.
    std::function<bool(const QString& number)> collectDocument;
    // The customer modify dialog of the advanced search's picker.
    std::function<void()> modifyCustomer;
    // "查看合同(&Z)" on a sale's contract: the shared contract viewer (tests put their own).
    std::function<void(const QString& contract)> viewContract;
    // "打快递单": the waybill of the sale of that number. The button shows with courier printing
    // on and this set.
    std::function<void(const QString& number)> printWaybill;

    void FormActivate();
    void btnSearch2Click() override;
    void showView(View view);
    View view() const { return View(int(ledgerView())); }
    void setKindFilter(QueryKind kind);
    void btnChaKanClick();
    void btnUnChkClick();
    void btnUnChkAllClick();
    void btnWholeReturnClick();
    void btnContinuousPrintClick();
    void btnPrintClick();
    void btnExportClick();
    void btnCollectClick();
    void btnWaybillClick();   // "打快递单"
    void btnAdvancedClick();   // "高级查询"
    void btnContractClick();   // "查看合同(&Z)"
    void drawChart();
    // The chart of one goods of the chart's goods list (its current row).
    void takeChartGoods();

    SalesQuerySearch search() const;
    void done(int result) override;

    QRadioButton* rDesc;
    QRadioButton* rAsc;
    QRadioButton* rKdrq;
    QRadioButton* rChkrq;
    QPushButton* btnWholeReturn;
    QPushButton* btnPrint;
    QPushButton* btnExport;
    QPushButton* btnContinuous;
    QPushButton* btnCollect;   // "销售收款"
    QPushButton* btnWaybill;   // "打快递单"
    QPushButton* btnAdvanced;  // "高级查询"
    QMenu* kindMenu;
    ui::LineGrid* cxGrid2;   // documents
    ui::LineGrid* cxGrid3;   // ledger rows of the current document
    ui::LineGrid* cxGrid4;   // goods summary
    ui::LineGrid* cxGrid1;   // ledger rows of the current goods
    ui::LineGrid* cxGrid5;   // details
    ui::LineGrid* cxGrid6;   // the chart's goods list
    QComboBox* comContent;
    QRadioButton* rLine;
    QRadioButton* rBar;
    QLineEdit* tGoods;
    statistics::StatChart* chart;

    db::Dataset& details() const { return details_; }
    db::Dataset& chartRows() const { return chartRows_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildGrids();
    void applyRights();
    Query documentRowsQuery(const QString& number) const override;
    Query goodsRowsQuery(const QString& goods) const override;
    void viewDocument(const QString& number, bool preview);

    TF_Xsth* returnWindow_;
    db::Dataset& chartRows_;
    db::Dataset& chartGoods_;
    QStackedWidget* views_;
    QWidget* chartGoodsPanel_;
    QueryKind kind_ = QueryKind::All;   // kept while the program runs
    // The advanced search's warehouse, operator and class; emptied at each opening.
    QString advWarehouseCode_, advOperatorName_, advClassPrefix_;
    bool cancelRight_ = false;
    bool continuousPrinting_ = false;
};

bool salesQueryAllowed(db::TF_DataModule& dm, const common::RunState& state);

}  // namespace sales
