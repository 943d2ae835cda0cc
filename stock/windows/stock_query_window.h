#pragma once
// "当前库存查询" / "库存商品变动查询" (TF_Kccx): the stock of every product per warehouse or over
// all of them, its batches, and the stock of a warehouse at the end of a day; from it the
// reconciliation and the two hand corrections.

#include "common/fwd.h"
#include "db/fwd.h"
#include "stock/stock_query.h"
#include "ui/form_dialog.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

#include <functional>
#include <memory>

namespace report {
class ReportOutput;
}

namespace stock {

class TF_Kccx : public ui::FormDialog {
    Q_OBJECT
public:
    TF_Kccx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ~TF_Kccx() override;

    QTabWidget* cxPage;
    ui::ListPage* stockPage;   // "库存变动情况"
    ui::ListPage* batchPage;   // "库存商品明细"
    ui::ListPage* datePage;    // "历史库存查询"
    QComboBox* comCk1;
    QComboBox* comCk2;
    QComboBox* comCk3;
    QLineEdit* tClass1;
    QLineEdit* tClass2;
    QLineEdit* tClass3;
    QCheckBox* chkZero;        // "不显示库存为零的商品"
    QCheckBox* chkDisabled;    // "显示禁用商品"
    QDateEdit* dateEnd;        // "截止时间："
    QPushButton* btnKchd;      // "库存核对"
    QPushButton* btnXgjj;      // "修改均价"
    QPushButton* btnDphd;      // "单品核对"
    QPushButton* btnCkmx;      // "查看明细"
    QPushButton* btnPrin;      // "打印" of the stock page
    QAction* layoutItem;       // "定义列表布局(&B)"

    // Opens the purchase-sale-stock statistics with that caption for the product of that code;
    // the window made for it is freed afterwards.
    std::function<void(const QString& caption, const QString& goods)> openStockDetail;
    // The hint before the grid's layout is changed by hand.
    std::function<void(QWidget*)> showLayoutHint;
    // Where prints go; the preview unless a test says otherwise.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    void FormActivate() override;
    void btnCx1Click();
    void btnSearch1Click();
    void btnSearch3Click();
    void btn_AllClick();
    void btn_KcpcClick();
    void btnKchdClick();
    void btn_XgjjClick();
    void btnDele0Click();
    void btnDphdClick();
    void btn_CzClick();
    void btn_CkmxClick();
    void btn_PrinClick();
    void btnPrin1Click();

    db::Dataset& stockList() const { return stock_; }
    db::Dataset& batchList() const { return batches_; }
    db::Dataset& dateList() const { return dated_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void hideWithheldColumns();   // after a stored layout
    StockListFilter currentFilter() const;
    void runStockQuery(const StockListFilter& filter);
    // Opens `rows` with the statement `query` makes and sums `sums` in the page's footer; a
    // failure shown.
    void openPage(ui::ListPage* page, db::Dataset& rows, const std::function<common::documents::Query()>& query,
                  const QStringList& sums);
    void pickClass(QLineEdit* field);
    QString classCode(const QLineEdit* field) const;
    void exportList(ui::ListPage* page, const QString& filter);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& stock_;
    db::Dataset& batches_;
    db::Dataset& dated_;
    db::Dataset& classes_;
    bool filling_ = false;   // the window sets its own filters: no query on their changes
    ui::GridLayoutBinding* layout_ = nullptr;   // the stock grid's
};

}  // namespace stock
