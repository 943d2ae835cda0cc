#pragma once
// The stored-value windows: the payment window (TF_Hygl_Sf), the top-up of one member
// (TF_Hyxf) and the batch over the ticked members (TF_Hyxf_pl). They gather the input; the
// booking is members::postMemberTopUp.

#include "members/sms.h"
#include "members/top_up.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace members {

// Shows a dialog modally; tests replace it to drive the dialog instead.
using RunDialog = std::function<int(QDialog&)>;
// Where receipts go: the default printer without a dialog; tests write PDF files.
using ReceiptOutput = std::function<std::unique_ptr<report::ReportOutput>(int copies)>;

// The receipt on the default printer, without a dialog (0 copies print one).
std::unique_ptr<report::ReportOutput> receiptPrinter(int copies);

// Prints the receipt of a movement in that many copies; a notice when it could not.
void printReceipt(db::TF_DataModule& dm, const ReceiptOutput& output, const QString& docNo, int copies, QWidget* parent);

// The payment window: the amount due, the four tenders and the change. Confirming only
// checks that enough was paid; the caller books with tenders().
class TF_Hygl_Sf : public QDialog {
    Q_OBJECT
public:
    TF_Hygl_Sf(double due, QWidget* parent = nullptr);
    QLabel* yfje;
    QDoubleSpinBox* tfkje;   // cash
    QDoubleSpinBox* tyhk;    // bank card
    QDoubleSpinBox* twx;
    QDoubleSpinBox* tzfb;
    QLineEdit* tnote;
    QLabel* zlje;
    QCheckBox* chkXp;
    QSpinBox* txp;
    QLabel* copiesLabel;
    void setPrintBoxVisible(bool visible);
    Tenders tenders() const;
    int copies() const;   // 0 prints one copy
    void btnOKClick();

private:
    void updateChange();
    double due_;
};

class TF_Hyxf : public QDialog {
    Q_OBJECT
public:
    TF_Hyxf(db::TF_DataModule& dm, const common::RunState& state, const QString& memberCode, QWidget* parent = nullptr);
    QLabel* hy_bh;
    QLabel* hy_name;
    QLabel* hy_ye;
    QLabel* hh_name;
    QDoubleSpinBox* tje;
    QDoubleSpinBox* tsjje;
    QLineEdit* tnote;
    QCheckBox* chkXp;
    RunDialog runDialog;
    ReceiptOutput receiptOutput;
    std::unique_ptr<SmsGateway> gateway;
    bool saved() const { return saved_; }
    void btnSaveClick();

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    QString memberCode_;
    double factor_ = 1;
    bool saved_ = false;
};

class TF_Hyxf_pl : public QDialog {
    Q_OBJECT
public:
    TF_Hyxf_pl(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    ui::DataGrid* grid;
    QCheckBox* chkAll;
    QDoubleSpinBox* tje;
    QDoubleSpinBox* tsjje;
    QLineEdit* tnote;
    std::unique_ptr<SmsGateway> gateway;
    void openList();
    void btnOKClick();
    // A click on a member's tick ticks or unticks that member.
    void cellClicked(int row, int column);

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& list_;
};

}  // namespace members
