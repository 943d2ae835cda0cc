#pragma once
// The two query pages of the acceptance window: "入库查询", approved acceptance documents as
// documents, per product or as lines, with their prints, the acceptance record and the
// cancelling of approvals; and "待入库单据查询", the approved receipts that still await
// acceptance, taken whole into the entry page or written off.

#include "purchasing/acceptance.h"

#include <QWidget>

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

namespace ui {
struct LineGridColumn;
}

namespace purchasing {

class TF_Cgrk;

// The lines of an acceptance document as the entry grid, the pending page and the query show them.
QList<ui::LineGridColumn> acceptanceLineColumns();

inline constexpr char16_t kCancelOneQuestion[] = u"您的操作将取消当前已审核的单据，确认吗？";
inline constexpr char16_t kCancelAllQuestion[] =
    u"您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），\r\n\r\n"
    u"如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！";
inline constexpr char16_t kCancelRestQuestion[] =
    u"您的操作将取消当前单据所有未入库的商品，\r\n\r\n未入库的商品数量将不再入库，\r\n\r\n将会自动生成一个新的采购退货单据"
    u"\r\n\r\n冲平本单据未入库商品的数量，确认吗？";

class AcceptanceQueryPage : public QWidget {
    Q_OBJECT
public:
    AcceptanceQueryPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgrk& window, QWidget* parent = nullptr);

    ui::DateRangeBar* dates;
    QComboBox* comCk;
    ui::SearchEdit* tkey;
    ui::SearchEdit* tgoods;     // "商品名称/编号/简码"
    QLabel* goodsLabel;
    QRadioButton* rDjb;
    QRadioButton* rHzb;
    QRadioButton* rMxb;
    QPushButton* btnUnChk;      // "取消审核"
    QPushButton* btnUnChkAll;   // "全部取消"
    QPushButton* btnRecord;     // "验收记录"
    ui::LineGrid* documentsGrid;
    ui::LineGrid* documentLinesGrid;
    ui::LineGrid* summaryGrid;
    ui::LineGrid* goodsLinesGrid;
    ui::LineGrid* detailsGrid;

    // Entering the page: this month, the document view.
    void enter();
    void search();
    void viewDocument();
    void cancelOne();
    void cancelAll();
    void printView();
    void exportView();
    void printRecord();
    db::Dataset& rows() const;

private:
    AcceptanceSearch currentSearch() const;
    void showLower();
    void showView();
    ui::LineGrid& shownGrid() const;
    QString selectedNumber() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    TF_Cgrk& window_;
    db::Dataset& documents_;
    db::Dataset& documentLines_;
    db::Dataset& summary_;
    db::Dataset& goodsLines_;
    db::Dataset& details_;
    bool entering_ = false;
};

class AwaitingReceiptsPage : public QWidget {
    Q_OBJECT
public:
    AwaitingReceiptsPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgrk& window, QWidget* parent = nullptr);

    ui::DateRangeBar* dates;
    ui::SearchEdit* tkey;
    QPushButton* btnWhole;    // "整单入库"
    QPushButton* btnCancel;   // "取消入库"
    ui::LineGrid* receiptsGrid;
    ui::LineGrid* linesGrid;

    void enter();
    void search();
    void takeWhole();
    void cancelRest();
    void exportList();

private:
    void showLines();
    QString selectedReceipt() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    TF_Cgrk& window_;
    db::Dataset& receipts_;
    db::Dataset& lines_;
};

}  // namespace purchasing
