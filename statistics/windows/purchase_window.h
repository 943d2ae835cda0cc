#pragma once
// "商品采购统计": approved receipts and returns per line, goods and class, as a chart and as
// the suppliers' lowest prices; "业务员采购统计": what each purchaser bought, documents with
// their lines, ledger lines and totals. Both are tabs of the statistics pattern.

#include "statistics/purchase_statistics.h"
#include "ui/statistics/statistics_view.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace statistics {

class TF_Spcgtj : public QDialog {
    Q_OBJECT
public:
    TF_Spcgtj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    StatisticsContext ctx;
    ClassPanel* classPanel;
    StatisticsTab* tab;
    ClassEdit* tsplb;
    ui::SearchEdit* tName;
    QRadioButton* rbBar;
    QRadioButton* rbPie;
    StatChart* chart;
    QPushButton* btnPrin;
    QPushButton* btnSearch1;   // "高级查找"

    // The choices of "查找", for the one search they start.
    QString filterSupplierNo, filterSupplierText, filterHandlerName, filterDocKind, filterWarehouseCode;

    void FormActivate();
    void btnSearch1Click();     // "统计(F2)"
    void btn_Search1Click();    // "高级查找"
    PurchaseFilter filter() const;
    PurchasePage page() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void drawChart();
    void clearDialogChoices();
};

class TF_Ywycgtj : public QDialog {
    Q_OBJECT
public:
    TF_Ywycgtj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    StatisticsContext ctx;
    StatisticsTab* tab;
    QComboBox* comUser;
    QLabel* documentLabel;
    ui::DataGrid* documentGrid;
    QPushButton* btnPrin;

    void FormActivate();
    void btnSearch1Click();     // "统计(F2)"
    void btn_Search1Click();    // "查找"
    void setYwyDetailList();
    PurchaseFilter filter() const;
    // The staff member the salesman window opens the window on, taken at the next showing.
    void handStaff(const QString& name) { handedStaff_ = name; }

    // The supplier picked in "查找"; a page of its own forgets it.
    QString filterSupplierNo;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    const Statistic& pageStatistic() const;
    void viewDocument();

    int searchedPage_ = 0;
    QString handedStaff_;
};

}  // namespace statistics
