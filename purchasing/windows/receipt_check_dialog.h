#pragma once
// "单据审核确认": approves the pending receipt selected on the pending page, after the approver
// has looked at it and, where needed, changed the paid amount, the settlement, the payment
// account and the remark.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Dataset;
class TF_DataModule;
}
namespace common {
struct RunState;
}
namespace ui {
class NumberEdit;
}

namespace purchasing {

class TF_Cgjh_Check : public QDialog {
    Q_OBJECT
public:
    // `pending` is the list of pending receipts; its current row is the receipt approved.
    TF_Cgjh_Check(db::TF_DataModule& dm, common::RunState& state, db::Dataset& pending, QWidget* parent = nullptr);

    QGroupBox* groupInfo;     // "待审核单据信息"
    QLabel* lSn;
    QLabel* lJhrq;
    QLabel* lUser;
    QLabel* lYfjeCaption;
    QLabel* lYfje;
    QLabel* lGhs;
    QLabel* lCk;
    QLabel* lCzy;
    QLabel* lSn2;
    QLabel* lSfjeCaption;
    ui::NumberEdit* tsfje;
    QLabel* lYuan;
    QComboBox* comJsfs;
    QLabel* lYhzh;
    QComboBox* comYhzh;
    QLineEdit* tnote;
    QPushButton* btnOK;       // "审核通过(F5)"
    QPushButton* btnCancel;   // "取消(Esc)"

    void FormActivate();
    // "审核通过(F5)": approves and closes, whatever came of it.
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    bool previewKey(QKeyEvent& key);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& pending_;
    QString number_;
    QString date_;
    bool activated_ = false;
};

}  // namespace purchasing
