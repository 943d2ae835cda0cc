#pragma once
// "业务员销售统计": what each salesman sold (documents with their lines, goods with their
// ledger rows, ledger lines) and, on the second page, the commission of every salesman as a
// summary or a detail. "POS销售提成" is the till's commission summary on the same pattern.

#include "statistics/commission.h"
#include "statistics/salesman_sales.h"
#include "ui/statistics/statistics_view.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace statistics {

class TF_Ywyxstj : public QDialog {
    Q_OBJECT
public:
    TF_Ywyxstj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    StatisticsContext ctx;
    QTabWidget* cxPage;
    // first page
    StatisticsTab* salesTab;
    QComboBox* comUser;
    ui::SearchEdit* tkey;
    QLabel* keyLabel;
    QLabel* documentLabel;
    QLabel* goodsLabel;
    QPushButton* btnPrin;
    // second page
    StatisticsTab* commissionTab;
    QComboBox* comUser1;
    QComboBox* comTcfs;
    QRadioButton* rbSummary;
    QRadioButton* rbDetail;
    QCheckBox* chkZp;
    QStackedWidget* commissionGrids;

    // The window-state filters of "查询", kept for the run.
    QString filterWarehouseName, filterDocKind;
    // The customer picked in "查询"; leaving the dialog forgets it.
    QString filterCustomerNo;

    void FormActivate();
    void btnSearch1Click();
    void btnSearch2Click();
    void btn_Search1Click();
    void setYwyDetailList();
    void setYwyDetailList2();
    SalesmanFilter salesFilter() const;
    CommissionRequest commissionRequest() const;
    // The staff member the salesman window opens the window on, taken at the next showing.
    void handStaff(const QString& name) { handedStaff_ = name; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildSalesPage();
    void buildCommissionPage();
    void enterCommissionPage();
    void viewDocument();
    void print();
    bool FormKeyDown(QKeyEvent& key);

    QString handedStaff_;
};

class TF_Posxs_Tc : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Tc(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    StatisticsContext ctx;
    StatisticsTab* tab;
    QComboBox* comUser1;
    QComboBox* comTcfs;

    void FormActivate();
    void btnSearch2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

// The till's summary columns: the profit columns carried but hidden, no right hides the rest.
const Statistic& tillCommissionSummary();

// Fills a salesman combo with "所有员工" first where the operator may see all.
void fillSalesmanStaffCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state);

}  // namespace statistics
