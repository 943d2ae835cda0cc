#pragma once
// Two lists of the till: the cashier's own sales by goods with a printed list, and the till
// documents from which a receipt is printed again.

#include "pos/receipt.h"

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

namespace pos {

class TF_Posxs_Syymx : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Syymx(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    QDateEdit* sdate;
    QDateEdit* eDate;
    ui::DataGrid* cxGrid;
    QPushButton* btnSearch;
    QPushButton* btnPrint;
    QPushButton* btnExport;
    QPushButton* btnExit;
    // The list always goes to the preview unless a test says otherwise.
    std::function<std::unique_ptr<report::ReportOutput>()> listOutput;
    void btnSearchClick();
    void btnPrintClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    db::TF_DataModule& dm_;
    const common::RunState& state_;
};

class TF_Posxs_Dyxp : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Dyxp(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    ui::DataGrid* cxGrid;
    QLabel* lDetail;
    ui::DataGrid* cxGrid2;
    QPushButton* btnSearch;
    QPushButton* btnPrint;
    QPushButton* btnExit;
    ReceiptOutput receiptOutput;
    void btnSearchClick();
    void btnPrintClick();

private:
    void showLines();
    bool FormKeyDown(QKeyEvent& key);
    db::TF_DataModule& dm_;
};

}  // namespace pos
