#pragma once
// "每日一贴": one usage tip at a time, paged with wrap-around, and the switch that shows it
// when the program starts.

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

struct Tip;

class TF_Mryt : public QDialog {
    Q_OBJECT
public:
    TF_Mryt(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* lblTip;
    QCheckBox* chkShow;
    QPushButton* btnPrior;
    QPushButton* btnNext;
    QPushButton* btnExit;

    // The id of the tip on screen; 0 while there is none.
    qint64 currentTipId() const { return currentTipId_; }

    void FormActivate();
    void btnPriorClick();
    void btnNextClick();
    void btnExitClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showTip(const Tip& tip);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    qint64 currentTipId_ = 0;
};

}  // namespace shell
