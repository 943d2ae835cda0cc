#pragma once
// "商品销售统计": approved sales and returns per line, goods, class and as a chart on the goods
// tab; per supplier of the goods with the sell-through; per customer with one customer's
// lines, goods or pie, or per customer and class. Three tabs of the statistics pattern.

#include "statistics/sales_statistics.h"
#include "ui/statistics/statistics_view.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

class QButtonGroup;

namespace statistics {

class TF_Spxstj : public QDialog {
    Q_OBJECT
public:
    TF_Spxstj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    StatisticsContext ctx;
    QTabWidget* cxPage1;    // goods, supplier, customer
    ClassPanel* classPanel;

    // goods tab
    StatisticsTab* goodsTab;
    ClassEdit* tsplb1;
    QComboBox* comCk;
    ui::SearchEdit* tName;
    QRadioButton* rbBar;
    QRadioButton* rbPie;
    StatChart* chart1;
    QPushButton* btnPrin1;

    // supplier tab
    StatisticsTab* supplierTab;
    ui::SearchEdit* tghs;
    ClassEdit* tsplb2;
    PartyPicker* supplierPicker;
    ui::DataGrid* supplierDetailGrid;
    QLabel* supplierName;
    QPushButton* btnPrin2;

    // customer tab
    StatisticsTab* customerTab;
    ui::SearchEdit* tkh;
    ClassEdit* tsplb3;
    PartyPicker* customerPicker;
    QRadioButton* rbPerClass;     // "按商品分类统计"
    QRadioButton* rbPerCustomer;  // "按客户统计"
    QRadioButton* rbDetail;       // "明细表"
    QRadioButton* rbSummary;      // "汇总表"
    QRadioButton* rbChart;        // "图表"
    QComboBox* comShow;           // "显示内容："
    QStackedWidget* customerMode; // totals with the lower part, or per class
    QStackedWidget* customerLower;
    StatChart* chart3;
    QLabel* customerName;
    QPushButton* btnPrin3;

    // The goods tab's filter-dialog state, kept while the window lives.
    QString filterWarehouseName, filterDocKind, filterHandlerName;
    // The customer picked in "过滤"; leaving the dialog forgets it.
    QString filterCustomerNo;
    // The advanced filters of the supplier and customer tabs.
    QString filterZoneName, filterPartyType;

    // Opens the single-goods analysis for a goods; set by whoever shows the window (tests
    // record the call).
    std::function<void(const QString& goodsNo, const QString& goodsName)> openAnalysis;

    void FormActivate();
    void btnSearch1Click();
    void btnSearch2Click();
    void btnSearch3Click();
    void btn_Search1Click();    // "过滤"
    void btn_FxClick();         // "单品分析" of the goods tab
    void btnGjcxClick();        // "高级查询" of the supplier tab
    void btnGjcx3Click();
    void setDjList();           // the current supplier's rows
    void setSubList();          // the current customer's lower part

    SalesFilter goodsFilter() const;
    SalesFilter supplierFilter() const;
    SalesFilter customerFilter() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildGoodsTab();
    void buildSupplierTab();
    void buildCustomerTab();
    bool FormKeyDown(QKeyEvent& key);
    GoodsPage goodsPage() const;
    void drawGoodsChart();
    void drawCustomerChart();
    void enterSupplierTab();
    void enterCustomerTab();
    void analyse(const QString& goodsNo, const QString& goodsName);
    void printVariables(StatisticsTab* tab, const Statistic& s, bool withWarehouse);
    void applyRights();
};

// The single-goods analysis "单品分析" of one goods.
class TF_Spxstj_Fx : public QDialog {
    Q_OBJECT
public:
    TF_Spxstj_Fx(db::TF_DataModule& dm, common::RunState& state, const QString& goodsNo, QWidget* parent = nullptr);

    QLabel* spmc;
    QTabWidget* pages;      // "表格显示", "图表显示"
    ui::DataGrid* grid;
    QRadioButton* rbMonth;  // "按月分析"
    QRadioButton* rbDay;    // "按日分析"
    ui::DateRangeBar* days;
    QSpinBox* year1;
    QSpinBox* month1;
    QSpinBox* year2;
    QSpinBox* month2;
    QPushButton* btnDayQuery;
    QPushButton* btnMonthQuery;
    StatChart* chart;

    void FormActivate();
    void dayQuery();
    void monthQuery();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void showDays();
    void showMonths();
    StatisticsContext ctx_;
    const QString goodsNo_;
    QWidget* dayPanel_;
    QWidget* monthPanel_;
};

}  // namespace statistics
