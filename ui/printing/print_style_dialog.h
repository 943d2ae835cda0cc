#pragma once
// "选择打印单据样式": the layout of a sale or a purchase receipt, chosen before it prints. A
// click stores the choice in the run-time state at once; both buttons just close.

#include <QDialog>
#include <QString>

#include "common/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace printing {

class TF_PrinSele : public QDialog {
    Q_OBJECT
public:
    // `styleKind` "spxs" (sales) or "cgjh" (purchase receipts); any other shows the layout as
    // designed and changes nothing.
    TF_PrinSele(common::RunState& state, QString styleKind, QWidget* parent = nullptr);

    QRadioButton* rPrin1;
    QRadioButton* rPrin2;
    QRadioButton* rPrin3;
    QPushButton* btnOK;
    QPushButton* btnExit;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormActivate();
    void rPrinClick(int index);

    common::RunState& state_;
    QString kind_;
};

}  // namespace printing
