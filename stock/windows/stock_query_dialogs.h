#pragma once
// The stock query's small dialogs: the find dialog "查找" (TF_Kccx_Cx), whose warehouse,
// supplier and stock condition filter the stock list, and the batch stock of one product
// "商品批次信息" (TF_Kccx_Pc), which the stock alarm opens too.

#include "common/fwd.h"
#include "db/fwd.h"
#include "stock/stock_query.h"
#include "ui/form_dialog.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace statistics {
class PartyPicker;
}

namespace stock {

class TF_Kccx_Cx : public ui::FormDialog {
    Q_OBJECT
public:
    TF_Kccx_Cx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ~TF_Kccx_Cx() override;

    QComboBox* comCk;           // "仓库名称："
    QLineEdit* tGhs;            // "供货商："
    QPushButton* btnGhs;
    statistics::PartyPicker* picker;
    QComboBox* comOp;           // "", "=", ">=", ...
    ui::NumberEdit* tNum;
    QPushButton* btnOk;         // "确定(F5)"
    QPushButton* btnExit;       // "退出(Esc)"

    void FormActivate() override;
    void btnOkClick();
    void btnOk2Click();         // the supplier list's choice
    void tGhsKeyUp();

    // The chosen warehouse's code ("-1" for all) and the filters on the stock list.
    QString warehouse() const;
    void applyTo(StockListFilter& filter) const;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString supplierCode_;   // the supplier taken from the list
};

class TF_Kccx_Pc : public ui::FormDialog {
    Q_OBJECT
public:
    // `warehouse` the code of the caller's warehouse ("-1" every one) and `warehouseName` the
    // text its combo shows.
    TF_Kccx_Pc(db::TF_DataModule& dm, common::RunState& state, const QString& product, const QString& warehouse,
               const QString& warehouseName, QWidget* parent = nullptr);
    ~TF_Kccx_Pc() override;

    QLabel* lSn;
    QLabel* lName;
    QLabel* lUnit;
    QLabel* lSpec;
    QLabel* lWarehouse;
    ui::DataGrid* grid;

    void FormActivate() override;
    db::Dataset& batches() const { return batches_; }

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString product_;
    QString warehouse_;
    db::Dataset& batches_;
};

}  // namespace stock
