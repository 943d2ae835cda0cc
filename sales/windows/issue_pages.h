#pragma once
// The further pages of "复核出库": "出库查询", the approved issues as documents (with the lines of
// the selected one), per product (with its lines) or as lines, with the preview, the print of
// the view and of the outbound check record, the export and the cancellation of one or every
// approval; and "待出库单据查询", the approved sales with open lines, issued whole or their rest
// cancelled.

#include "sales/goods_issue.h"
#include "ui/documents/line_grid.h"

#include <QWidget>
#include <functional>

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
class SearchEdit;
}

namespace sales {

// The columns of an issue's lines, on the entry page and wherever a document's lines show.
QList<ui::LineGridColumn> issueLineColumns();

class IssueQueryPage : public QWidget {
    Q_OBJECT
public:
    IssueQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ui::DateRangeBar* dates;
    QComboBox* comCk3;
    ui::SearchEdit* tKey;
    ui::SearchEdit* tKey3;     // the goods key of the summary and the details
    QLabel* goodsLabel;
    QRadioButton* rDjb;
    QRadioButton* rHzb;
    QRadioButton* rMxb;
    QPushButton* btnUnChk;
    QPushButton* btnUnChkAll;
    QPushButton* btnYsjl;      // "验收记录", details only
    QLabel* lowerLabel;
    ui::LineGrid* documentsGrid;
    ui::LineGrid* documentLinesGrid;
    ui::LineGrid* summaryGrid;
    ui::LineGrid* goodsLinesGrid;
    ui::LineGrid* detailsGrid;

    // Entering the page: the document view searched.
    void enter();
    void search();
    void viewDocument();
    void cancelApproval();
    void cancelAll();
    void printView();
    void printCheckRecord();
    void exportView();
    db::Dataset& rows() const;

private:
    IssueSearch currentSearch() const;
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
    bool entering_ = false;
};

class OpenSalesPage : public QWidget {
    Q_OBJECT
public:
    OpenSalesPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ui::DateRangeBar* dates;
    ui::SearchEdit* tKey4;
    QPushButton* btnZdrk4;     // "整单出库"
    QPushButton* btnQxck;      // "取消出库"
    QLabel* ghsname4;
    ui::LineGrid* salesGrid;
    ui::LineGrid* linesGrid;
    // The window's whole-sale issue; true when the sale went onto the entry page.
    std::function<bool(const QString& saleNo)> wholeIssue;

    void enter();
    void search();
    void issueWhole();
    void cancelRest();
    void exportList();
    QString selectedSale() const;

private:
    void showLines();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& sales_;
    db::Dataset& lines_;
};

}  // namespace sales
