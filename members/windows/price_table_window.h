#pragma once
// TF_Sptj ("商品调价"): for the product chosen under a class, the price each kind of customer
// pays at the till, the price adjustment of the product, and the history of price changes.

#include <QDialog>
#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {
class ClassTree;
}

namespace members {

class TF_Sptj : public QDialog {
    Q_OBJECT
public:
    TF_Sptj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // The price adjustment of the product with that code (the product master's dialog).
    std::function<void(QWidget* parent, const QString& code)> adjustPrice;

    QTabWidget* pages;
    ui::ClassTree* classTree;
    QLineEdit* tname;
    ui::SearchEdit* tkey;
    ui::DataGrid* goodsGrid;
    ui::DataGrid* priceGrid;
    QMenu* popup;
    QAction* miHistory;       // "该商品调价记录(&X)"
    QAction* miSpecialOnly;   // "只显示特价商品(&Y)"
    QAction* miDisabledOnly;  // "只显示禁用商品(&Z)"
    ui::ListPage* history;    // its search field is tgkey

    void FormActivate();
    void btnTjClick();        // "商品调价(F2)"
    void historyClick();
    void buildPriceTable();
    void btnSearchClick();    // the history
    void btnPrinClick();
    void btnExportClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void loadGoods();
    void applyFilter();
    void classClicked();
    void findClass(const QString& text);
    void pageShown(int index);
    void showFooter();
    QString currentCode() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& classes_;
    db::Dataset& goods_;
    db::Dataset& prices_;
    db::Dataset& changes_;
    QString classCode_;
    bool keepHistoryKey_ = false;
    bool closing_ = false;
};

}  // namespace members
