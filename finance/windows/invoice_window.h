#pragma once
// "销售发票管理" (TF_Fpxs) and "进货发票管理" (TF_Fpcg): the pending rows of the invoice register
// on one page (manual invoices added, changed, deleted, rows approved) and the approved rows
// with their balances on the other (invoice data registered, rows sent back to pending, the
// chains recomputed), each in detail or summed per party. One window over the side's descriptor.

#include "db/dataset.h"
#include "finance/invoices.h"
#include "finance/windows/entry_dialog.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace finance {

// The manual invoice (TF_Fpxs_Sele / TF_Fpcg_Sele) and the registration on a document row
// (TF_Fpxs_Sele2 / TF_Fpcg_Sele2).
class InvoiceDialog : public EntryDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify, Register };
    InvoiceDialog(db::TF_DataModule& dm, common::RunState& state, const InvoiceSide& side, Mode mode,
                  const QString& party, const QString& partyName, std::int64_t rowId, QWidget* parent = nullptr);
    QDateEdit* dateKp;
    QLineEdit* tje;
    QComboBox* comUser;
    QLineEdit* tnote;
    QLineEdit* tfpno;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    bool btnOKClick();

protected:
    bool save() override { return btnOKClick(); }

private:
    InvoiceInput input() const;
    db::TF_DataModule& dm_;
    common::RunState& state_;
    const InvoiceSide& side_;
    Mode mode_;
    QString party_;
    QString partyName_;
    std::int64_t rowId_;
};

class InvoiceWindow : public QDialog {
    Q_OBJECT
public:
    InvoiceWindow(db::TF_DataModule& dm, common::RunState& state, const InvoiceSide& side, QWidget* parent = nullptr);

    std::function<int(QDialog&)> runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    QTabWidget* pages;
    ui::ListPage* page1;
    ui::ListPage* page2;
    ui::DataGrid* summary1;
    ui::DataGrid* summary2;
    QLineEdit* party1;
    QLineEdit* party2;
    QRadioButton* rbDetail1;
    QRadioButton* rbSummary1;
    QRadioButton* rbDetail2;
    QRadioButton* rbSummary2;
    QPushButton* btnCheckAll;
    ui::PartyPanel* partyPanel;

    db::Dataset& pending() const { return pending_; }
    db::Dataset& pendingSummary() const { return pendingSummary_; }
    db::Dataset& statistics() const { return statistics_; }
    db::Dataset& statisticsSummary() const { return statisticsSummary_; }

    void FormActivate();
    void search1();
    void search2();
    void addInvoice();
    void modifyInvoice();
    void deleteInvoice();
    void approveCurrent();
    void approveAll();
    void registerInvoice();
    void excludeRow();
    void recompute();
    void viewDocument();
    void print();
    bool FormKeyDown(QKeyEvent& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPage1();
    void buildPage2();
    void setUpFilters(ui::ListPage* p, QLineEdit* party, QRadioButton* detail, QRadioButton* summary, bool first);
    InvoiceSearch searchOf(ui::ListPage* p, QLineEdit* party) const;
    bool mayApprove() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const InvoiceSide& side_;
    db::Dataset& pending_;
    db::Dataset& pendingSummary_;
    db::Dataset& statistics_;
    db::Dataset& statisticsSummary_;
    QString pickedName_;
    QString pickedCode_;   // the party picked by pickedName_
};

std::unique_ptr<QDialog> makeInvoiceWindow(db::TF_DataModule& dm, common::RunState& state, bool sales, QWidget* parent);

}  // namespace finance
