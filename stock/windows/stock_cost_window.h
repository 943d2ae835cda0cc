#pragma once
// "库存成本统计" (TF_Kccb): per month and warehouse the stock quantity and value of the monthly
// snapshot beside the month's purchases and sales, as a table or a bar chart; and the rebuild
// of the snapshot "库存数量金额统计" (TF_Kccb_Tj), which its caller hands the months and what
// to read again afterwards.

#include "stock/stock_cost.h"
#include "ui/statistics/statistics_view.h"

#include "ui/form_dialog.h"
#include <functional>

#include "ui/qt_widgets_fwd.h"

namespace stock {

// The table's columns, its dataset Q_Kcjs and its print with kccb.fr3.
const statistics::Statistic& stockCostStatistic();

class TF_Kccb_Tj : public QDialog {
    Q_OBJECT
public:
    // `first` and `last` months "yyyy-MM"; `reopen` reads the caller's figures again after
    // the rebuild.
    TF_Kccb_Tj(db::TF_DataModule& dm, common::RunState& state, const QString& first, const QString& last,
               std::function<void()> reopen, QWidget* parent = nullptr);

    QLabel* lrq1;
    QLabel* lrq2;
    QProgressBar* progressBar;

    // Rebuilds the months, reopens the caller's rows and reports texts::kStockTotalsDone; false
    // when the rebuild failed (nothing changed then).
    bool btnSaveClick();

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    std::function<void()> reopen_;
};

class TF_Kccb : public ui::FormDialog {
    Q_OBJECT
public:
    TF_Kccb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    statistics::StatisticsContext ctx;
    statistics::StatisticsTab* tab;
    QSpinBox* nian1;
    QComboBox* yue1;
    QSpinBox* nian2;
    QComboBox* yue2;
    QComboBox* comCk;
    QPushButton* btnPrin1;
    ui::DataGrid* grid;             // "表格显示"
    statistics::StatChart* chart;   // "图形显示"

    void FormActivate() override;
    void btnSearch1Click();
    void btn_CxjsClick();
    void btnPrin1Click();
    void btnExport1Click();
    void setChartValue();
    StockCostFilter filter() const;
    bool chartShown() const;

protected:
    void done(int result) override;
};

}  // namespace stock
