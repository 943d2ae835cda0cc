#pragma once
// "业务员管理": a salesman's approved documents with their lines, his totals, his note and his
// dated work log ("业务员日志").

#include "masterdata/windows/party_list_window.h"

#include <QDialog>
#include <functional>
#include <optional>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class SalesmanLogDialog : public QDialog {
    Q_OBJECT
public:
    QDateEdit* tdate;
    QPlainTextEdit* tnote;
    QPushButton* btnOk;
    QPushButton* btnExit;
    void btnOkClick();

protected:
    SalesmanLogDialog(db::TF_DataModule& dm, const QString& salesman, std::optional<qint64> id, QWidget* parent);

private:
    db::TF_DataModule& dm_;
    QString salesman_;
    std::optional<qint64> id_;
};

class TF_Ywyrz_Add : public SalesmanLogDialog {
    Q_OBJECT
public:
    TF_Ywyrz_Add(db::TF_DataModule& dm, const QString& salesman, QWidget* parent = nullptr);
};

class TF_Ywyrz_Modi : public SalesmanLogDialog {
    Q_OBJECT
public:
    TF_Ywyrz_Modi(db::TF_DataModule& dm, const QString& salesman, qint64 id, QWidget* parent = nullptr);
};

class TF_Ywygl : public QDialog {
    Q_OBJECT
public:
    TF_Ywygl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ModalRunner runDialog;
    // Opens another window of the program by its class ("TF_User", "TF_Ywycgtj", "TF_Ywyxstj");
    // the statistics open on the staff member named (the one shown), the staff list on none.
    std::function<void(const QString& windowClass, const QString& staff)> openWindow;
    // Previews a listed document by its number and print kind ("cgjh", "cgth", "spxs", "xsth").
    std::function<void(const QString& number, const QString& kind)> viewDocument;

    QLineEdit* tkey;
    ui::PartyPanel* picker;
    QLabel* lName;
    QLabel* lDuty;
    QLabel* lTele;
    QLabel* lAddress;
    QLabel* lCgje;
    QLabel* lXsje;
    QTabWidget* cxPage;
    ui::DataGrid* documents;
    ui::DataGrid* lines;
    QPlainTextEdit* tNote;
    ui::DataGrid* log;
    QMenu* documentMenu;

    void FormActivate();
    void chooseSalesman(const QString& code);
    void searchYwy();
    void setYwyDetail();
    void btnChaKanClick();
    void btnSaveClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void loadNoteAndLog();
    // The log list again, after an entry was added, changed or deleted; the note as typed stays.
    void loadLog();
    // The code of the staff member shown.
    const QString& salesman() const { return salesman_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void openStatistics(const QString& windowClass);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& staff_;
    db::Dataset& documents_;
    db::Dataset& lines_;
    db::Dataset& log_;
    QString salesman_;
};

}  // namespace masterdata
