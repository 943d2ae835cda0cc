#pragma once
// "客户管理" (TF_Khzhgl) and "供货商管理" (TF_GhsZhgl): one party at a glance, its contact data,
// what it was billed and paid over all approved documents, its balance, the documents with
// their lines and a preview, a free note and the log of contacts. One window over the dealings
// side; the party list, the dealings window and the contact dialogs are other libraries'
// windows, reached through hooks the program sets.

#include "finance/dealings.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace finance {

class AccountCardWindow : public QDialog {
    Q_OBJECT
public:
    AccountCardWindow(db::TF_DataModule& dm, common::RunState& state, const DealingsSide& side, QWidget* parent = nullptr);

    // "客户管理" / "供货商管理": the party list window.
    std::function<void()> openPartyList;
    // "客户账务" / "供货商账务": the dealings window, opened on the card's party (its code and the
    // name the card shows).
    std::function<void(const QString& code, const QString& name)> openDealings;
    // The contact dialogs: a new contact of the party, or the record of that id changed.
    std::function<void(const QString& party)> addContact;
    std::function<void(qint64 id)> modifyContact;
    // Where document previews go; the preview unless a test says otherwise.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    QLineEdit* tKey;
    QLabel* lName;
    QLabel* lContact;
    QLabel* lPhone;
    QLabel* lAddress;
    QLabel* lDue;
    QLabel* lPaid;
    QLabel* lBalance;
    QTabWidget* pages;
    ui::DataGrid* documentGrid;
    ui::DataGrid* lineGrid;
    QPlainTextEdit* tNote;
    ui::DataGrid* contactGrid;
    ui::PartyPanel* partyPanel;

    // The party shown ("" for none).
    const QString& party() const { return party_; }
    db::Dataset& documents() const { return documents_; }
    db::Dataset& lines() const { return lines_; }
    db::Dataset& contacts() const { return contacts_; }

    void FormActivate();
    void takeParty(const QString& code);
    void loadLines();
    void viewDocument();
    void btnPartiesClick();
    void btnDealingsClick();
    void btnSaveNoteClick();
    void btnAddContactClick();
    void btnModifyContactClick();
    void btnDeleteContactClick();
    void loadContacts();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildColumns();
    void applyRights();
    void clearParty();
    void pageEntered(int index);
    bool FormKeyDown(QKeyEvent& key);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const DealingsSide& side_;
    db::Dataset& documents_;
    db::Dataset& lines_;
    db::Dataset& contacts_;
    QString party_;
};

std::unique_ptr<AccountCardWindow> makeAccountCardWindow(db::TF_DataModule& dm, common::RunState& state, bool customer,
                                                         QWidget* parent);

}  // namespace finance
