#pragma once
// "商品均价修改" (TF_Spjjxg): the stock of each product per warehouse with its average cost,
// searched by product and warehouse, and the correction of one row's cost (TF_Spjjxg_Modi),
// printed and exported as listed.

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace stock {

class TF_Spjjxg : public QDialog {
    Q_OBJECT
public:
    TF_Spjjxg(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ui::ListPage* page;   // its search field is tName
    QComboBox* comCk;
    QCheckBox* chkZero;
    db::Dataset& list() const { return list_; }

    void FormActivate();
    void btnSearch1Click();
    void btn_ModiClick();
    void btn_ExportClick();
    void btn_PrinClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& list_;
    bool activating_ = false;
};

}  // namespace stock
