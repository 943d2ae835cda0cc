#pragma once
// "商品均价修改" (TF_Spjjxg): the stock of each product per warehouse with its average cost,
// searched by product and warehouse, and the correction of one row's cost (TF_Spjjxg_Modi),
// printed and exported as listed.

#include "ui/list_window.h"
#include "ui/qt_widgets_fwd.h"

namespace stock {

// The page's search field is tName.
class TF_Spjjxg : public ui::ListWindow {
    Q_OBJECT
public:
    TF_Spjjxg(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comCk;
    QCheckBox* chkZero;
    db::Dataset& list() const { return rows_; }

    void FormActivate() override;
    void btnSearch1Click();
    void btn_ModiClick();
    void btn_ExportClick();
    void btn_PrinClick();

private:
    bool activating_ = false;
};

}  // namespace stock
