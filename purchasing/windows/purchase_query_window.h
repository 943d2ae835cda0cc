#pragma once
// "进退货查询" (TF_Jthcx): the approved purchase receipts and returns of a period in three views
// (documents with their ledger rows, a product summary with a product's rows, the ledger rows),
// where approvals are cancelled one by one or all, a receipt is returned whole, documents are
// viewed and printed, lists printed and exported and a receipt's photos shown. The statements
// are purchasing/purchase_query.h.

#include "purchasing/purchase_query.h"
#include "ui/documents/ledger_query.h"

#include <functional>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {
struct AdvancedSearch;
}

namespace purchasing {

class TF_Jthcx : public ui::LedgerQueryWindow {
    Q_OBJECT
public:
    TF_Jthcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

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
    View view() const { return View(int(ledgerView())); }
    BrowseFilter& filter() { return filter_; }

    void FormActivate();
    void btnSearch2Click() override;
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
    QPushButton* btnZdth;
    QPushButton* btnPrin;
    QPushButton* btnFukuan;
    QMenu* documentMenu;

    db::Dataset& detail() const { return details_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void build();
    void applyAdvancedSearch(const ui::AdvancedSearch& search);
    void readFilter();
    common::documents::Query documentRowsQuery(const QString& number) const override;
    common::documents::Query goodsRowsQuery(const QString& goods) const override;
    bool hasRight(int position) const;

    // The summary's product rows and the detail view share Q_GoodsList.
    QStackedWidget* views_;
    BrowseFilter filter_;
};

}  // namespace purchasing
