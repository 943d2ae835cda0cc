#pragma once
// The stock query's small dialogs: the find dialog "查找" (TF_Kccx_Cx), whose warehouse,
// supplier and stock condition filter the stock list, and the batch stock of one product
// "商品批次信息" (TF_Kccx_Pc), which the stock alarm opens too.

#include "stock/stock_query.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace statistics {
class PartyPicker;
}

namespace stock {

// The code of the combo's choice, "" for none and for the "all" item.
QString comboCodeOrAll(const QComboBox* combo);

class TF_Kccx_Cx : public QDialog {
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

    void FormActivate();
    void btnOkClick();
    void btnOk2Click();         // the supplier list's choice
    void tGhsKeyUp();

    // The chosen warehouse's code ("-1" for all) and the filters on the stock list.
    QString warehouse() const;
    void applyTo(StockListFilter& filter) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString supplierCode_;   // the supplier taken from the list
};

class TF_Kccx_Pc : public QDialog {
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

    void FormActivate();
    db::Dataset& batches() const { return batches_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString product_;
    QString warehouse_;
    db::Dataset& batches_;
};

}  // namespace stock
