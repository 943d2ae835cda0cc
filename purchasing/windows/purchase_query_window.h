#pragma once
// "进退货查询" (TF_Jthcx): the approved purchase receipts and returns of a period in three views
// (documents with their ledger rows, a product summary with a product's rows, the ledger rows),
// where approvals are cancelled one by one or all, a receipt is returned whole, documents are
// viewed and printed, lists printed and exported and a receipt's photos shown. The statements
// are purchasing/purchase_query.h.

#include "purchasing/purchase_query.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace common {
struct RunState;
}
namespace db {
class Dataset;
class TF_DataModule;
}
namespace ui {
struct AdvancedSearch;
class DataGrid;
class ListPage;
}

namespace purchasing {

class TF_Jthcx : public QDialog {
    Q_OBJECT
public:
    TF_Jthcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ~TF_Jthcx() override;

    // The return window's whole return of an approved receipt; "整单退货" stays hidden while
    // it is not set.
    std::function<void(const QString& receipt)> returnWhole;
    // Finance's payment of one document; true when something was paid. "采购付款" stays hidden
    // while it is not set or single-document payment is off.
    std::function<bool(const QString& number)> payDocument;
    // The supplier modify dialog of the advanced query's picker.
    std::function<void()> modifySupplier;
    // "查看合同(&Z)" on a receipt's contract: the shared contract viewer (tests put their own).
    std::function<void(const QString& contract)> viewContract;

    enum class View { Documents, Summary, Detail };
    void setView(View view);
    View view() const { return view_; }
    BrowseFilter& filter() { return filter_; }

    void FormActivate();
    void btnSearch2Click();
    void setKind(BrowseFilter::Kind kind);
    void btn_ChaKanClick();      // "查看单据"
    void btn_LxdyClick();        // "连续打印"
    void btn_PrinClick();        // "打印"
    void btn_ExportClick();      // "导出"
    void btn_UnChkClick();       // "取消审核"
    void btn_UnChkAllClick();    // "全部取消"
    void btn_ZdthClick();        // "整单退货"
    void btnRPzClick();          // "查看照片(&P)"
    void btn_ChaZhaoClick();     // "高级查询"
    void btn_FukuanClick();      // "采购付款"
    void btnRHtClick();          // "查看合同(&Z)"

    ui::ListPage* page;
    QComboBox* comRq;
    QComboBox* comSort;
    QRadioButton* rDjb;
    QRadioButton* rHzb;
    QRadioButton* rMxb;
    ui::DataGrid* gridDocuments;
    ui::DataGrid* gridDocumentRows;
    ui::DataGrid* gridSummary;
    ui::DataGrid* gridGoodsRows;
    ui::DataGrid* gridDetail;
    QLabel* lDocument;
    QLabel* lGoods;
    QPushButton* btnUnChk;
    QPushButton* btnUnChkAll;
    QPushButton* btnZdth;
    QPushButton* btnPrin;
    QPushButton* btnFukuan;
    QMenu* documentMenu;

    db::Dataset& documents() const { return documents_; }
    db::Dataset& summary() const { return summary_; }
    db::Dataset& detail() const { return detail_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void build();
    void applyAdvancedSearch(const ui::AdvancedSearch& search);
    void readFilter();
    void documentChanged();
    void goodsChanged();
    // The number the commands act on: the document's, or the ledger row's in the other views;
    // "" when the grid in question is empty.
    QString currentNumber() const;
    bool hasRight(int position) const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& documents_;
    db::Dataset& documentRows_;
    db::Dataset& summary_;
    db::Dataset& goodsRows_;
    db::Dataset& detail_;        // the summary's product rows and the detail view share Q_GoodsList
    QStackedWidget* views_;
    BrowseFilter filter_;
    View view_ = View::Documents;
};

}  // namespace purchasing
