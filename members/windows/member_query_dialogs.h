#pragma once
// The member window's advanced query (TF_Hygl_Gjcx), which gathers the criteria of one run
// of the member list, and the export of mobile numbers (TF_Hygl_Mobile).

#include "members/members.h"
#include "members/mobile_export.h"

#include <QDialog>

#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace members {

class TF_Hygl_Gjcx : public QDialog {
    Q_OBJECT
public:
    TF_Hygl_Gjcx(db::TF_DataModule& dm, QWidget* parent = nullptr);

    // A ticked number criterion: its operator and value.
    struct NumberInput {
        QCheckBox* on;
        QComboBox* op;
        QDoubleSpinBox* value;
    };
    struct DateInput {
        QCheckBox* on;
        QDateEdit* from;
        QDateEdit* to;
    };
    QCheckBox* chkMethod;
    QComboBox* comMethod;
    NumberInput points;
    NumberInput spend;
    NumberInput balance;
    DateInput birthday;
    DateInput joined;
    DateInput expiry;
    QCheckBox* chkIdNo;
    ui::SearchEdit* tIdNo;
    QCheckBox* chkAddress;
    ui::SearchEdit* tAddress;
    QRadioButton* rbAll;
    QRadioButton* rbUsable;
    QRadioButton* rbBlocked;

    // What is ticked, read before the dialog goes.
    AdvancedCriteria criteria() const;
};

class TF_Hygl_Mobile : public QDialog {
    Q_OBJECT
public:
    TF_Hygl_Mobile(db::TF_DataModule& dm, QWidget* parent = nullptr);
    QRadioButton* rbAll;
    QRadioButton* rbPoints;
    QRadioButton* rbNoPoints;
    QRadioButton* rbBirthday;
    QSpinBox* tjf;
    void btnOKClick();

private:
    MobileGroup group() const;
    db::TF_DataModule& dm_;
};

}  // namespace members
