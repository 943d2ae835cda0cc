#pragma once
// The lists of approved purchase orders, as the order window's "采购订单查询" page and the
// receipt's "导入采购订单" show them: a warehouse, a search text and an order-date range with
// its quick ranges; the view "单据表" (orders, and the lines of the selected one with ordered,
// received and outstanding quantities) or "明细表" (order lines, several chosen at once).

#include "common/documents/orders.h"

#include <QDialog>
#include <QWidget>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace purchasing {

// The datasets of one use of the lists.
struct OrderListDatasets {
    const char16_t* orders;       // Q_Cgd
    const char16_t* orderLines;   // Q_Cgsp
    const char16_t* lines;        // Q_Cgsp2
};

class OrderLists : public QWidget {
    Q_OBJECT
public:
    OrderLists(db::TF_DataModule& dm, common::RunState& state, OrderListDatasets datasets, QWidget* parent = nullptr);

    QComboBox* comCk;
    ui::SearchEdit* tKey;
    QLabel* keyLabel;
    ui::DateRangeBar* dates;
    QPushButton* btnSearch;      // "查询(F2)"
    QRadioButton* rDjb;          // "单据表"
    QRadioButton* rMxb;          // "明细表"
    QHBoxLayout* options;        // room for the user's own check boxes and buttons
    QLabel* detailLabel;         // the selected order's number and warehouse
    ui::LineGrid* ordersGrid;
    ui::LineGrid* orderLinesGrid;
    ui::LineGrid* linesGrid;

    // Orders with nothing outstanding are left out.
    bool outstandingOnly = false;

    // Opening: the warehouses, this month, the order view, an empty key; then the search.
    void enter();
    void search();
    bool linesView() const;
    // The order chosen: the selected order, or in the line view the order of the selected line.
    QString selectedOrder() const;
    // The selected lines of the line view (their ids), in list order.
    std::vector<std::int64_t> selectedLineIds() const;
    db::Dataset& shownRows() const;
    ui::LineGrid& shownGrid() const;
    bool exportShown(const QString& windowsFilter);

Q_SIGNALS:
    void viewRequested();   // a double click on an order or a line

private:
    void showOrderLines();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& orders_;
    db::Dataset& orderLines_;
    db::Dataset& lines_;
    bool entering_ = false;
};

// "采购订单查询", the third page of the order window: the lists, "查看单据", "取消审核" (cggl 15,
// only in "单据表") and "导出".
class OrderQueryPage : public QWidget {
    Q_OBJECT
public:
    OrderQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    OrderLists* lists;
    QPushButton* btnView;
    QPushButton* btnUnChk;
    QPushButton* btnExport;

    void enter();
    void viewDocument();
    void cancelApproval();

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
};

// "导入采购订单": approved orders taken into the receipt being entered, as a whole order (its
// outstanding lines replace the operator's lines and the receipt takes its header) or as chosen
// lines (added, the header from the first line's order).
class TF_Cgjh_ImportDD : public QDialog {
    Q_OBJECT
public:
    TF_Cgjh_ImportDD(db::TF_DataModule& dm, common::RunState& state, ui::DocumentWindow& receipt,
                     QWidget* parent = nullptr);
    OrderLists* lists;
    QCheckBox* chkDr;    // "显示已完成单据"
    QCheckBox* chkYs;    // "导入单据的原始数量"
    QPushButton* btnOK;
    QPushButton* btnExport;
    QPushButton* btnExit;

    void FormActivate();
    // "确定" and "添加选中商品(&Z)": false when nothing was there to take.
    bool take();

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    ui::DocumentWindow& receipt_;
};

}  // namespace purchasing
