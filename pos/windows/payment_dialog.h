#pragma once
// "付款": the payment of the open sale. The amount due, six tenders one at a time or combined,
// the rounding-off within the cashier's limit and the change; F5 writes and posts the sale.

#include "pos/payment.h"

#include <QDialog>
#include <array>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace pos {

struct TillSession;

class TF_Posxs_Fk : public QDialog {
    Q_OBJECT
public:
    // `total` is the main window's total text; store and staff are the main window's choice.
    TF_Posxs_Fk(db::TF_DataModule& dm, const common::RunState& state, const TillSession& session, QString total,
                QString store, QString staff, QWidget* parent = nullptr);

    QLabel* yfje;
    std::array<QLineEdit*, kTenderCount> tenders{};   // tfkje, tczk, tyhk, tdjq, twxje, tzfbje
    QLineEdit* tmlje;
    QLabel* zhje;
    QLabel* zlje;
    QLineEdit* tnote;
    QCheckBox* chkXp;
    QLineEdit* txp;
    QCheckBox* chkLh;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    // Set by the pay key: the dialog may save once.
    bool handoffValue = false;
    void btnSaveClick();

    const PaymentState& payment() const { return state_; }
    // After a successful save: the number the sale was written under.
    const QString& paidNumber() const { return paid_; }
    bool printReceipt() const;
    int copies() const;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    bool FormKeyDown(QKeyEvent& key);
    void showTenders(int except = -1);
    void setJeChg();

    db::TF_DataModule& dm_;
    const common::RunState& rs_;
    const TillSession& session_;
    QString total_;
    QString store_;
    QString staff_;
    PaymentState state_;
    bool busy_ = false;
    bool showing_ = false;   // the dialog's own showing, which hands the focus to the cash field
    bool activated_ = false;
    QString paid_;
    QString doubtfulSale_;   // a payment whose commit lost its answer, until its fate is known
};

}  // namespace pos
