#pragma once
// "交班小票": the cashier's takings since the shift began, the amount handed over, the
// handover record and its receipt; a second page lists earlier handovers.

#include "pos/shift.h"

#include <QDialog>
#include <QMap>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QDateTimeEdit;

namespace pos {

class TF_Posxs_Hb : public QDialog {
    Q_OBJECT
public:
    // `shiftStart` "yyyy-MM-dd HH:mm:ss" presets the start of the window.
    TF_Posxs_Hb(db::TF_DataModule& dm, const common::RunState& state, const QString& shiftStart, QWidget* parent = nullptr);
    ~TF_Posxs_Hb() override;

    QTabWidget* pages;
    QDateTimeEdit* tsdate;   // start, to the second
    QDateTimeEdit* tedate;   // end
    QMap<QString, QLabel*> figures;   // by the handover column's receipt variable: "xj", "thje", ...
    QLabel* yjje;
    QLineEdit* tsjje;
    QLineEdit* tnote;
    QCheckBox* chkPrin;
    QPushButton* btnJbtj;
    QPushButton* btnOK;
    QPushButton* btnExit;
    ui::DateRangeBar* dates;
    QComboBox* comAdmin;
    QPushButton* btnSearch;
    ui::DataGrid* cxGrid;
    QPushButton* btnView;
    QPushButton* btnExport;

    // Where receipts go; the preview or the printer unless a test says otherwise.
    ReceiptOutput receiptOutput;

    void btnJbtjClick();
    // True after a confirmed handover: the shift is over.
    bool btnOKClick();
    bool handedOver() const { return handedOver_; }
    void btnSearchClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    void print(std::int64_t id);
    QString start() const;
    QString end() const;

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    Takings takings_;
    bool activated_ = false;
    bool handedOver_ = false;
};

}  // namespace pos
