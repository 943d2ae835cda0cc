#pragma once
// TF_Dhzp ("兑换赠品"): a member (by card, phone or mobile) or a walk-in customer takes gift
// products of one warehouse for points. The lines are written as they are picked; F5 confirms
// through members::confirmExchange.

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace members {

class TF_Dhzp : public QDialog {
    Q_OBJECT
public:
    // `cardNo`: the member to preload, "" for none.
    TF_Dhzp(db::TF_DataModule& dm, const common::RunState& state, const QString& cardNo = {}, QWidget* parent = nullptr);

    QLabel* docNo;
    QLineEdit* thybh;
    QCheckBox* chkGk;
    QLabel* hy_bh;
    QLabel* hy_name;
    QLabel* hl_name;
    QLabel* hy_jf;
    QLineEdit* tzpmc;
    QComboBox* comCk;
    ui::DataGrid* lines;
    QFrame* picker;
    ui::DataGrid* pickerGrid;
    QFrame* quantityPanel;
    QSpinBox* txsl;
    QLabel* quantityName;       // the line F4 changes
    QLabel* quantityOld;

    void FormActivate();
    void loadMember();
    void showPicker();
    void pickGift();            // the picker's current row
    void deleteLine();          // F3
    void showQuantity();        // F4
    void quantityOkClick();
    void btnOKClick();          // F5

protected:
    void reject() override;

private:
    void openLines();
    void walkInToggled(bool on);
    bool FormKeyDown(QKeyEvent& key);
    QString warehouse() const;
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    QString presetCard_;
    QString memberCode_;
    bool exchanged_ = false;
    db::Dataset& lines_;
    db::Dataset& gifts_;
};

}  // namespace members
