#pragma once
// The message windows of the back office: the gateway settings (TF_Sms_Cs) and the manual
// batches with the list of sent messages (TF_Sms).

#include "members/sms.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace members {

class TF_Sms_Cs : public QDialog {
    Q_OBJECT
public:
    TF_Sms_Cs(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    QLineEdit* tsign;
    QLineEdit* tuser;
    QLineEdit* tpwd;   // masked: the gateway needs it in clear, nobody else sees it
    QPlainTextEdit* tcznote;
    QPlainTextEdit* txfnote;
    void btnOkClick();

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
};

class TF_Sms : public QDialog {
    Q_OBJECT
public:
    TF_Sms(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QTabWidget* pages;
    QPlainTextEdit* tnote;
    QDateEdit* dateCg;
    QLineEdit* jsn;
    ui::DataGrid* batch;
    QFrame* picker;
    QLineEdit* pickerKey;
    ui::DataGrid* pickerGrid;
    ui::ListPage* sent;
    std::function<int(QDialog&)> runDialog;
    std::unique_ptr<SmsGateway> gateway;

    void FormActivate();
    void showPicker();
    void pickerOkClick();
    void removeRow();
    void btnOKClick();     // sends the batch
    void searchSent();
    void deleteSent();
    void deleteAll();
    void resend();
    void openSettings();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void openBatch();
    bool FormKeyDown(QKeyEvent& key);
    bool closing();
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& members_;
    db::Dataset& batchRows_;
    db::Dataset& sentRows_;
};

}  // namespace members
