#pragma once
// "库存报警查询" (TF_Kcbj): the products below their minimum stock, over all warehouses or in
// one, with the selected product's receipts and issues of a period below; the minimum is
// changed in "修改商品库存下限" (TF_Kcbj_Modi) and the product's batches shown in the stock
// query's batch dialog.

#include "common/fwd.h"
#include "db/fwd.h"
#include "stock/stock_watch.h"
#include "ui/form_dialog.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

#include <functional>
#include <memory>

class QSplitter;

namespace report {
class ReportOutput;
}

namespace stock {

class TF_Kcbj_Modi : public QDialog {
    Q_OBJECT
public:
    TF_Kcbj_Modi(db::TF_DataModule& dm, common::RunState& state, const QString& product, QWidget* parent = nullptr);

    QLineEdit* tNum;   // "新库存下限："
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    QString product_;
};

class TF_Kcbj : public ui::FormDialog {
    Q_OBJECT
public:
    TF_Kcbj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comCk;
    ui::ListPage* alarmPage;
    QSplitter* splitter;
    QWidget* lowerPanel;
    QLabel* lName;             // "进货销售明细：" and the product's name
    ui::DateRangeBar* dates;
    ui::DataGrid* movementGrid;

    // Where prints go and how its dialogs run; the preview and exec unless a test says otherwise.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;
    std::function<int(QDialog&)> runDialog;

    void FormActivate() override;
    void btnCxClick();
    void btnSearch1Click();
    void btnModi1Click();
    void btn_KcpcClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void FormResize();
    db::Dataset& alarms() const { return alarms_; }
    db::Dataset& movements() const { return movements_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    bool allWarehouses() const;
    QString currentProduct() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& alarms_;
    db::Dataset& movements_;
    bool filling_ = false;   // the window sets its own warehouse: no query on that change
};

}  // namespace stock
