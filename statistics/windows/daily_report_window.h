#pragma once
// "入库日报月报" and "出库日报月报": the receipts per supplier or the issues per customer,
// summed per goods and day or month, with the ledger rows of the current sum below. One
// window of the statistics pattern over the side's descriptor.

#include "statistics/daily_reports.h"
#include "ui/statistics/statistics_view.h"

#include <QDialog>
#include <array>

#include "ui/qt_widgets_fwd.h"

namespace statistics {

class DailyReportWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { DailyPage, MonthlyPage };

    DailyReportWindow(ReportSide side, db::TF_DataModule& dm, common::RunState& state, QWidget* parent);

    const ReportSide side;
    StatisticsContext ctx;
    QTabWidget* cxPage;
    std::array<StatisticsTab*, 2> tabs{};
    std::array<ui::SearchEdit*, 2> tParty{};     // the party boxes
    std::array<QLineEdit*, 2> tKey{};            // "商品信息："
    std::array<QLabel*, 2> rowsLabel{};          // "当前供货商业务明细：" and the party
    std::array<ui::DataGrid*, 2> sumsGrid{};
    std::array<ui::DataGrid*, 2> rowsGrid{};
    std::array<QPushButton*, 2> btnPrin{};
    MonthRangeBar* months = nullptr;
    PartyPicker* picker = nullptr;

    void FormActivate();
    void btnSearchClick(int page);
    void showRows(int page);                     // the rows of the current sum line
    DailyReportFilter filter(int page) const;
    // The party picked on the current page, "" once its box is edited.
    const QString& pickedParty() const { return pickedCode_[size_t(cxPage->currentIndex())]; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void buildPage(int page, const QString& caption);
    ReportPeriod period(int page) const { return page == DailyPage ? ReportPeriod::Daily : ReportPeriod::Monthly; }
    void print(int page);

    // Each page's own pick: one page's pick must not filter the other page's box.
    std::array<QString, 2> pickedCode_;
};

class TF_Rkrbyb : public DailyReportWindow {
    Q_OBJECT
public:
    TF_Rkrbyb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr)
        : DailyReportWindow(ReportSide::Receipts, dm, state, parent)
    {
    }
};

class TF_Ckrbyb : public DailyReportWindow {
    Q_OBJECT
public:
    TF_Ckrbyb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr)
        : DailyReportWindow(ReportSide::Issues, dm, state, parent)
    {
    }
};

}  // namespace statistics
