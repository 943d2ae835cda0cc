#pragma once
// TF_Hygl_Add ("增加会员信息") and TF_Hygl_Modi ("修改会员信息") in one: the card's fields,
// the class by points, the photo, and for a new card the opening stored value paid in the
// payment window before anything is written.

#include "members/windows/top_up_windows.h"

#include <QDialog>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace members {

struct MemberCard;

class TF_Hygl_Add : public QDialog {
    Q_OBJECT
public:
    // No member code: a new card; else the card of that member is changed.
    TF_Hygl_Add(db::TF_DataModule& dm, const common::RunState& state, const QString& memberCode = {},
                QWidget* parent = nullptr);

    QLineEdit* hy_bh;
    QLineEdit* hy_name;
    QSpinBox* hy_jf;
    QDoubleSpinBox* hy_zhje;
    QLineEdit* hy_mm;
    QLineEdit* hy_mm1;
    QComboBox* comHyfl;
    QComboBox* comHyyh;
    QCheckBox* chkStatus;
    QCheckBox* chkSj;
    QCheckBox* chkQx;
    QDateEdit* hy_dqrq;
    QComboBox* comSex;
    QDateEdit* hy_sr;
    QLineEdit* hy_mobile;
    QLineEdit* hy_tele;
    QLineEdit* hy_zjlx;
    QLineEdit* hy_zjhm;
    QLineEdit* hy_email;
    QLineEdit* hy_address;
    QLineEdit* hy_dwzy;
    QLineEdit* hy_qtxx;
    QLineEdit* hy_note;
    QDateEdit* hy_jrrq;
    QLineEdit* tpic;
    QLabel* picture;

    RunDialog runDialog;
    ReceiptOutput receiptOutput;
    std::unique_ptr<SmsGateway> gateway;

    bool saved() const { return saved_; }
    const QString& memberCode() const { return memberCode_; }
    void btnSaveClick();
    void browsePhoto();
    void clearPhoto();
    // With automatic upgrade: the class holding the points, or the refusal when none does.
    void pointsChanged();

private:
    MemberCard card() const;
    void loadCard();
    void showPhoto(const QString& file);
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    QString memberCode_;
    double lifetimePoints_ = 0;
    bool filling_ = false;
    bool saved_ = false;
};

}  // namespace members
