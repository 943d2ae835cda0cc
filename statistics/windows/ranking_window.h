#pragma once
// "商品销售排行": the goods ranked by what they sold, of a class, one goods by customer type,
// region and customer, goods and customer pairs and the slow movers, each tab with its own
// period; "POS 销售排行": what the till sold by goods, cashier and class. Both are tabs of the
// statistics pattern, their tables beside charts.

#include "statistics/rankings.h"
#include "ui/statistics/statistics_view.h"

#include <QDialog>
#include <array>

#include "ui/qt_widgets_fwd.h"

namespace statistics {

class TF_Spxsph : public QDialog {
    Q_OBJECT
public:
    TF_Spxsph(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    enum Tab { GoodsTab, ClassTab, OneGoodsTab, CustomersTab, SlowTab };

    StatisticsContext ctx;
    QTabWidget* cxPage;
    std::array<StatisticsTab*, 5> tabs{};
    std::array<ui::SearchEdit*, 5> tName{};     // tName1 .. tName5
    std::array<QPushButton*, 5> btnPrin{};
    QComboBox* comCk = nullptr;
    QComboBox* comCk2 = nullptr;
    QComboBox* comCk5 = nullptr;
    TableChartPages* cxPage1 = nullptr;          // page 1's table and chart
    TableChartPages* cxPage4 = nullptr;          // page 4's, always a pie
    ui::DatasetTree* classTree = nullptr;        // page 2, over Q_GClass5
    QLabel* goodsSn = nullptr;                   // page 3's goods
    QLabel* goodsName = nullptr;
    QLabel* goodsUnit = nullptr;
    QLabel* goodsSpec = nullptr;
    PartyPicker* goodsPicker = nullptr;          // over Q_Goods6

    void FormActivate();
    void btnSearchClick(int tab);                // "查询(F2)" of a tab
    void btnOkClick();                           // the picker's "确定(F5)"
    void setTab1Chart();
    void setTab4Chart();
    RankingFilter filter(int tab) const;
    Ranking rankingOf(int tab) const;            // page 3 by its sub-page

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // A tab's buttons and filter bar; its warehouse combo when it has one.
    QComboBox* buildTab(int tab, const QString& caption, const QString& goodsLabel, const char* warehouseName);
    QComboBox* warehouseOf(int tab) const;   // none on pages 3 and 4
    void enterTab(int tab);
    void print(int tab);
};

class TF_Posxs_Ph : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Ph(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    StatisticsContext ctx;
    QTabWidget* cxPage;
    ClassPanel* classPanel;
    std::array<StatisticsTab*, 3> tabs{};
    std::array<TableChartPages*, 3> pages{};
    std::array<QPushButton*, 3> btnPrin{};
    ui::SearchEdit* tKey = nullptr;
    QComboBox* comAdmin = nullptr;
    ClassEdit* tsplb = nullptr;

    void FormActivate();
    void btnSearchClick(int tab);
    void setChartValue(int tab);
    RankingFilter filter(int tab) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

}  // namespace statistics
