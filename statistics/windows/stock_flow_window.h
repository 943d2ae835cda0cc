#pragma once
// "进销存统计": the ledger rows of a period with their in, out and balance (the detail), the
// opening-stock rows, or per goods the opening, in, out and closing stock (the summary);
// from a detail row its document is previewed or its approval cancelled.

#include "statistics/stock_flow.h"
#include "ui/statistics/statistics_view.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace statistics {

class TF_Jxctj : public QDialog {
    Q_OBJECT
public:
    TF_Jxctj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    StatisticsContext ctx;
    ClassPanel* classPanel;
    StatisticsTab* tab;
    ClassEdit* tsplb;
    ui::SearchEdit* tkey;
    QComboBox* comCk;
    QRadioButton* rHzb;   // "汇总表"
    QRadioButton* rMxb;   // "明细表"
    QCheckBox* chkCost;   // "按成本价统计"
    QCheckBox* chkBq;     // "统计本期"
    QCheckBox* chkExact;  // "精确查询"
    QCheckBox* chkQc;     // "查看期初建账信息"
    QCheckBox* chkZero;   // "数量为0不显示"
    QStackedWidget* grids;
    QPushButton* btnView;
    QPushButton* btnPrin;

    void FormActivate();
    void btnSearch1Click();
    void btnChakan2Click();
    void btn_UnChkClick();
    void btn_JgtbClick();
    StockFlowFilter filter() const;
    // The product the stock query opens the window on (exactly that code), taken at the next
    // showing.
    void handGoods(const QString& code) { handedGoods_ = code; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool summaryMode() const;
    QString currentNumber() const;
    void print();

    QString handedGoods_;
};

}  // namespace statistics
