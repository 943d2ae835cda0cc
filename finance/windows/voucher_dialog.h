#pragma once
// The dialog that adds or changes one voucher ("增加应收款", "修改收款" ...): the entry layout
// (amount, staff, remark) and the collection layout (amount, account, write-off, staff,
// remark). It reads its controls and hands them to the finance routines; refusals stay in
// the dialog.

#include "finance/vouchers.h"

#include "finance/windows/entry_dialog.h"

#include "ui/qt_widgets_fwd.h"

namespace finance {

class VoucherDialog : public EntryDialog {
    Q_OBJECT
public:
    struct Target {
        QString party;        // code
        QString partyName;
        std::int64_t id = 0;  // the voucher to change; 0 adds one
    };
    VoucherDialog(db::TF_DataModule& dm, common::RunState& state, const VoucherKind& kind, Target target,
                  QWidget* parent = nullptr);

    QLabel* lPartyName;
    QLabel* balance;     // kh_ye / yfye
    QLabel* gldjh;
    QDateEdit* dateCg;
    QLineEdit* tgsj;
    QComboBox* comYhzh;  // collection layout only
    QLineEdit* tmlje;    // collection layout only
    QComboBox* comUser;
    QLineEdit* tnote;
    QCheckBox* chkDy;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Saves; true when the voucher was written (the dialog then closes).
    bool btnOKClick();
    // The number of the voucher written or changed; "" until then.
    QString savedNumber() const { return saved_; }
    bool printAfterSave() const;

protected:
    bool save() override { return btnOKClick(); }

private:
    void FormActivate();
    void dateChanged();
    VoucherInput input(bool& amountsOk) const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const VoucherKind& kind_;
    Target target_;
    QString saved_;
};

// An amount as typed; false when it is no number.
bool parseAmount(const QString& text, double& value);

}  // namespace finance
