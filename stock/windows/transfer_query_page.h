#pragma once
// "库存调拨查询": the approved transfers of a date range as documents (with the lines of the
// selected one), per goods and unit (with the goods' lines) or as lines; the advanced filter
// "库存调拨高级查询" (TF_Kcdb_Cx), the document's preview, the cancellation of one approval, and
// the print and export of the view. A list page whose body holds the three views.

#include "stock/transfer.h"
#include "ui/list_page.h"

#include <QDialog>

class QComboBox;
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
class LineGrid;
}

namespace stock {

class TF_Kcdb_Cx : public QDialog {
    Q_OBJECT
public:
    TF_Kcdb_Cx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    QComboBox* comCkOut;   // "调出仓库："
    QComboBox* comCkIn;    // "调入仓库："
    QComboBox* comUser;    // "经 办 人："
    // The codes chosen, "" for all.
    QString outWarehouse() const;
    QString inWarehouse() const;
    QString staff() const;
};

class TransferQueryPage : public ui::ListPage {
    Q_OBJECT
public:
    TransferQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QRadioButton* rDjb;        // "单据表"
    QRadioButton* rHzb;        // "汇总表"
    QRadioButton* rMxb;        // "明细表"
    QPushButton* btnUnChk;     // "取消审核"
    QPushButton* btnPrint;     // "打印"
    ui::LineGrid* documentsGrid;
    ui::LineGrid* documentLinesGrid;
    ui::LineGrid* summaryGrid;
    ui::LineGrid* goodsLinesGrid;
    ui::LineGrid* detailsGrid;

    // Entering the page: this month, the document view, no advanced filters.
    void enter();
    void search();
    void advancedSearch();
    void viewDocument();
    void cancelApproval();
    void printView();
    void exportView();
    db::Dataset& rows() const;   // the rows of the view shown

private:
    TransferSearch currentSearch() const;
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
    QString out_;
    QString in_;
    QString staff_;
    bool entering_ = false;
};

}  // namespace stock
