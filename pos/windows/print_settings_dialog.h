#pragma once
// "打印设置": the receipt printer's settings, one row of jxc_posprint replaced whole on saving.
// The settings this dialog does not show are written back as they were read.

#include "pos/receipt.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace pos {

class TF_PosPrinSet : public QDialog {
    Q_OBJECT
public:
    // `callerKey` "posxs" (the till) makes "结账后打印销售单" available.
    TF_PosPrinSet(db::TF_DataModule& dm, const common::RunState& state, QString callerKey, QWidget* parent = nullptr);

    QComboBox* comKd;
    QCheckBox* pp_zjdy;
    QCheckBox* pp_bzxx;
    QLineEdit* pp_bt1;
    QLineEdit* pp_bt2;
    QLineEdit* pp_jz1;
    QLineEdit* pp_jz2;
    QLineEdit* pp_fs;

    void btnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    QString callerKey_;
    ReceiptSettings read_;
};

}  // namespace pos
