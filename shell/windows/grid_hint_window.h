#pragma once
// The hint shown before the columns of a grid can be rearranged; confirming it puts the grids
// into layout mode.

#include <QDialog>

#include "common/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_GridMsg : public QDialog {
    Q_OBJECT
public:
    explicit TF_GridMsg(common::RunState& state, QWidget* parent = nullptr);

    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    common::RunState& state_;
};

}  // namespace shell
