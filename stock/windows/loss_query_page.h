#pragma once
// "报损/报溢查询": the approved losses or overflows of a date range as documents (with the lines
// of the selected one), per goods (with the goods' lines) or as lines; the advanced filter
// "库存报损查询" (TF_Bsby_Cx), the document's preview, the cancellation of one approval, the
// print and export of the view.

#include "stock/losses.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace common {
struct RunState;
}
namespace db {
class Dataset;
class TF_DataModule;
}
namespace ui {
class DateRangeBar;
class LineGrid;
class SearchEdit;
}

namespace stock {

class TF_Bsby_Cx : public QDialog {
    Q_OBJECT
public:
    TF_Bsby_Cx(db::TF_DataModule& dm, common::RunState& state, bool overflow, QWidget* parent = nullptr);
    QComboBox* comCk;
    QComboBox* comUser;
    QCheckBox* chkPd;
    // The codes chosen, "" for all.
    QString warehouse() const;
    QString staff() const;
};

class LossQueryPage : public QWidget {
    Q_OBJECT
public:
    LossQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comType;        // "商品报损" / "商品报溢"
    ui::DateRangeBar* dates;
    ui::SearchEdit* tkey;
    QLabel* keyLabel;
    QRadioButton* rDjb;        // "单据表"
    QRadioButton* rHzb;        // "汇总表"
    QRadioButton* rMxb;        // "明细表"
    QPushButton* btnUnChk;     // "取消审核"
    ui::LineGrid* documentsGrid;
    ui::LineGrid* documentLinesGrid;
    ui::LineGrid* summaryGrid;
    ui::LineGrid* goodsLinesGrid;
    ui::LineGrid* detailsGrid;

    // Entering the page: this month, losses, the document view, no advanced filters.
    void enter();
    void search();
    void advancedSearch();
    void viewDocument();
    void cancelApproval();
    void printView();
    void exportView();
    db::Dataset& rows() const;   // the rows of the view shown

private:
    LossSearch currentSearch() const;
    void showLower();
    ui::LineGrid& shownGrid() const;
    QString selectedNumber() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& documents_;
    db::Dataset& documentLines_;
    db::Dataset& summary_;
    db::Dataset& goodsLines_;
    db::Dataset& details_;
    QString warehouse_;
    QString staff_;
    bool countOnly_ = false;
    bool entering_ = false;
};

}  // namespace stock
