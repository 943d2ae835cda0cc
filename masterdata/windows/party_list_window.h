#pragma once
// The list window of a party kind ("供货商信息", "客户信息"): quick search in memory, the
// advanced search, add, modify, delete with its business check, disable, the short code,
// print and export. A kind gives its columns and texts and opens its own dialogs.

#include "common/printing/document_print.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace masterdata {

struct PartyKind;

// Pieces of the small dialogs of the party windows: a button that Enter does not press, a
// field that refuses the search characters, and F5 / Esc.
QPushButton* dialogButton(const QString& objectName, const QString& caption, QWidget* parent);
QLineEdit* namedEdit(const QString& objectName, QWidget* parent, int maxLength = 32767);
void mainKeys(QDialog* dialog, QPushButton* main);
// A date picker showing and giving "yyyy-MM-dd", with its calendar.
QDateEdit* dateEdit(const QString& objectName, QWidget* parent);

// Shows a dialog modally and answers its result; tests answer without a real event loop.
using ModalRunner = std::function<int(QDialog&)>;
using ListPrintOutput = std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)>;

// "修改简码", shared by the party lists.
class TF_Ghsgl_Jm : public QDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Jm(const QString& name, const QString& shortCode, QWidget* parent = nullptr);
    QLabel* lName;
    QLineEdit* tjm;
    QPushButton* btnSave;
    QPushButton* btnExit;
};

// The advanced search of a party list: name, contact, phone, address, type and region.
class PartySearchDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* tname;
    QLineEdit* tlxr;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QComboBox* comType;
    QComboBox* comZone;
    QPushButton* btnOK;
    QPushButton* btnExit;
    // The field and value of each search box, in the list's order.
    std::vector<std::pair<QString, QString>> values() const;

protected:
    struct Setup {
        QString caption;
        QString nameLabel;
        QString typeLabel;
        QStringList fields;   // name, contact, phone, address, type, region columns of the list
        const char* typeTable;
        const char* typeColumn;
        QString cancelCaption;
    };
    PartySearchDialog(db::TF_DataModule& dm, Setup setup, QWidget* parent);

private:
    QStringList fields_;
};

class PartyListWindow : public QDialog {
    Q_OBJECT
public:
    ModalRunner runDialog;
    ListPrintOutput printOutput;
    // The Excel import of the kind; the button stays hidden while it is not set.
    std::function<void(QWidget*)> importParties;

    ui::ListPage* page() const { return page_; }
    QMenu* popup() const { return popup_; }
    QAction* action(const QString& objectName) const;
    db::Dataset& list() const { return list_; }

    void FormActivate();
    void searchKeys();
    void btnRAllClick();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnRForbidClick();
    void btnRJmClick();
    void btn_SearchClick();
    void btnPrinClick();
    void btnExportClick();
    // Before the popup shows: the tick of "禁用(&V)" from the current row.
    void preparePopup();

protected:
    struct Column {
        const char* field;
        const char16_t* caption;
    };
    struct Setup {
        const PartyKind* kind;
        QString objectName;
        QString caption;
        QString hint;                  // beside the search field
        std::vector<Column> columns;
        QString balanceField;          // shown as money
        QStringList quickFields;
        const char16_t* deleteQuestion;
    };
    PartyListWindow(db::TF_DataModule& dm, common::RunState& state, Setup setup, QWidget* parent);

    // The kind's dialogs: true when something was saved.
    virtual bool runAddDialog() = 0;
    virtual bool runModifyDialog(qint64 id) = 0;
    virtual std::optional<std::vector<std::pair<QString, QString>>> runSearchDialog() = 0;
    virtual common::PrintResult print(report::ReportOutput& output) = 0;

    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    // Reads the list again, keeping the quick search.
    void reopen();
    QPushButton* addListButton(const char* name, const QString& caption, const std::function<void()>& handler);

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    bool hasRows() const;
    void updateFooter();

    Setup setup_;
    db::Dataset& list_;
    ui::ListPage* page_;
    QMenu* popup_;
    QPushButton* btnImport_;
};

}  // namespace masterdata
