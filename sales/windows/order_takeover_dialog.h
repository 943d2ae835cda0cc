#pragma once
// "导入销售订单": approved orders taken over into the sale being entered. "单据表" takes the
// current order whole (its lines replace the operator's lines of the sale, its header fills
// the sale's); "明细表" adds the chosen lines of any orders. Opened by the sales window's
// "导入订单" while orders are switched on; the window reads its lines back afterwards.

#include "sales/order_takeover.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace sales {

class TF_Spxs_ImportDD : public QDialog {
    Q_OBJECT
public:
    TF_Spxs_ImportDD(db::TF_DataModule& dm, common::RunState& state, ui::DocumentWindow& sale, QWidget* parent = nullptr);
    ~TF_Spxs_ImportDD() override;

    ui::SearchEdit* tkey;          // "客户/单据号："
    ui::DateRangeBar* dates;       // "查询时间：" … "至"
    QPushButton* btnSearch;        // "查询(F2)"
    QCheckBox* chkFinished;        // "显示已完成单据"
    QRadioButton* rDjb;            // "单据表"
    QRadioButton* rMxb;            // "明细表"
    QCheckBox* chkOriginal;        // "导入单据的原始数量"
    QPushButton* btnOK;            // "确定"
    QPushButton* btnExport;        // "导出"
    ui::LineGrid* gridOrders;      // the orders
    ui::LineGrid* gridOrderLines;  // the lines of the current one
    ui::LineGrid* gridLines;       // the lines of every order listed
    QLabel* lOrder;                // the current order's number and customer

    void btnSearchClick();
    void btnOKClick();
    // "添加选中商品(&Z)": the chosen lines of the detail list.
    void addChosenLines();
    void btnExportClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showOrderLines();
    void takeOverWhole();
    void afterTakeOver(const TakenOrder& taken);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    ui::DocumentWindow& sale_;
    db::Dataset& orders_;
    db::Dataset& orderLines_;
    db::Dataset& lines_;
    QStackedWidget* views_;
};

}  // namespace sales
