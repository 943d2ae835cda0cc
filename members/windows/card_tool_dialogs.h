#pragma once
// The small dialogs the member window opens on its current card: a new card number
// (TF_Hygl_Hk), a new password (TF_Hygl_Pwd), the password before a transfer (TF_Hygl_Zz), the
// transfer itself (TF_Hygl_Zz2) and the corrections of points (TF_Hygl_Jf) and spend
// (TF_Hygl_Je). They gather the input; members/card_tools.h does the work.

#include "members/card_tools.h"

#include <QDialog>
#include <QGroupBox>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace members {

class SmsGateway;

// A group of labels showing a card: the fields named, each as "caption" and value.
class MemberInfoBox : public QGroupBox {
    Q_OBJECT
public:
    enum class Shown { CardNo, Name, Balance, Spend, Method, Class, Points };
    MemberInfoBox(const QString& title, std::initializer_list<Shown> shown, QWidget* parent = nullptr);
    void showMember(const MemberSummary* member);   // empty labels without a member
    QLabel* label(Shown field) const;

private:
    std::vector<std::pair<Shown, QLabel*>> labels_;
};

class TF_Hygl_Hk : public QDialog {
    Q_OBJECT
public:
    TF_Hygl_Hk(db::TF_DataModule& dm, qint64 memberId, QWidget* parent = nullptr);
    MemberInfoBox* info;
    QLineEdit* tbh;
    QLineEdit* tmm;
    QLineEdit* tmm1;
    QLineEdit* toldmm;
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    qint64 id_;
};

class TF_Hygl_Pwd : public QDialog {
    Q_OBJECT
public:
    TF_Hygl_Pwd(db::TF_DataModule& dm, qint64 memberId, QWidget* parent = nullptr);
    MemberInfoBox* info;
    QLineEdit* hy_mm;
    QLineEdit* hy_mm1;
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    qint64 id_;
};

class TF_Hygl_Zz : public QDialog {
    Q_OBJECT
public:
    TF_Hygl_Zz(db::TF_DataModule& dm, qint64 memberId, QWidget* parent = nullptr);
    QLabel* hy_bh;
    QLabel* hy_name;
    QLineEdit* tmm;
    bool passed() const { return passed_; }
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    qint64 id_;
    bool passed_ = false;
};

class TF_Hygl_Zz2 : public QDialog {
    Q_OBJECT
public:
    TF_Hygl_Zz2(db::TF_DataModule& dm, const common::RunState& state, qint64 memberId, QWidget* parent = nullptr);
    ~TF_Hygl_Zz2() override;
    MemberInfoBox* giver;
    MemberInfoBox* receiver;
    ui::SearchEdit* tbh;
    QRadioButton* rbAll;
    QRadioButton* rbPart;
    QDoubleSpinBox* tje;
    QFrame* picker;
    ui::DataGrid* pickerGrid;
    std::unique_ptr<SmsGateway> gateway;
    bool done() const { return done_; }
    void btnSearchClick();   // "查询": the picker
    void pickCurrent();      // the picker's current row becomes the receiving member
    void btnOKClick();

private:
    void filterPicker(const QString& typed);
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& list_;
    MemberSummary giving_;
    bool done_ = false;
};

// The correction of one card's points or spend: what differs is this description.
struct AdjustmentShape {
    Adjustment kind;             // the group's last label shows the points or the spend
    const char16_t* caption;     // "增加积分："
    const char16_t* hint;
    int decimals;
    double limit;                // the largest number the edit takes, either sign
};

class AdjustmentDialog : public QDialog {
    Q_OBJECT
public:
    AdjustmentDialog(db::TF_DataModule& dm, const common::RunState& state, qint64 memberId, const AdjustmentShape& shape,
                     QWidget* parent = nullptr);
    MemberInfoBox* info;
    QDoubleSpinBox* tjf;
    bool changed() const { return changed_; }
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    qint64 id_;
    Adjustment kind_;
    bool changed_ = false;
};

class TF_Hygl_Jf : public AdjustmentDialog {
    Q_OBJECT
public:
    TF_Hygl_Jf(db::TF_DataModule& dm, const common::RunState& state, qint64 memberId, QWidget* parent = nullptr);
};

class TF_Hygl_Je : public AdjustmentDialog {
    Q_OBJECT
public:
    TF_Hygl_Je(db::TF_DataModule& dm, const common::RunState& state, qint64 memberId, QWidget* parent = nullptr);
};

}  // namespace members
