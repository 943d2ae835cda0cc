#pragma once
// "出款", "进款" and "转账": one dialog for the three hand-entered movements of the cash and
// bank journal. A pay-out or pay-in can be changed while pending; a transfer is only added.

#include "finance/cash_journal.h"

#include "finance/windows/entry_dialog.h"
#include <functional>
#include <memory>

#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace finance {

class CashMovementDialog : public EntryDialog {
    Q_OBJECT
public:
    // `rowId` 0 adds a movement; otherwise the pending pay-out or pay-in row to change.
    CashMovementDialog(db::TF_DataModule& dm, common::RunState& state, CashKind kind, std::int64_t rowId = 0,
                       QWidget* parent = nullptr);

    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    QComboBox* comYhzh;
    QComboBox* comYhzh1;   // transfers only
    QLineEdit* tfyje;
    QComboBox* comUser;
    QDateEdit* dateCg;
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnPrint; // not on transfers
    QPushButton* btnCancel;

    bool btnOKClick();
    // The voucher of what the dialog shows, saved or not.
    void btnPrintClick();
    QString savedNumber() const { return saved_; }

protected:
    bool save() override { return btnOKClick(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormActivate();
    CashInput input() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    CashKind kind_;
    std::int64_t rowId_;
    QString saved_;
};

}  // namespace finance
