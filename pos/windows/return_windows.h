#pragma once
// The till's return: the return window "退货", its sale finder "POS销售信息" and the refund
// dialog "退货金额".

#include "pos/till_return.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace pos {

// "退货金额": splits the refund over the tenders; stored value only for a member's sale.
class TF_Posxs_Thje : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Thje(double total, bool member, QWidget* parent = nullptr);

    QLabel* posyfje;
    std::array<QLineEdit*, kTenderCount> tenders{};   // tfkje, tczk, tyhk, tdjq, twxje, tzfbje
    QLineEdit* tnote;
    QLabel* zlje;
    QCheckBox* chkXp;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void btnSaveClick();
    const Refund& refund() const { return refund_; }
    bool printReceipt() const;

private:
    void setJeChg(int edited);
    bool FormKeyDown(QKeyEvent& key);
    Refund refund_;
    bool activated_ = false;
};

// "POS销售信息": finds a till document to return.
class TF_Posxs_ThImport : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_ThImport(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    ~TF_Posxs_ThImport() override;

    ui::DateRangeBar* dates;
    ui::SearchEdit* tkey;
    QPushButton* btnSearch;
    ui::DataGrid* cxGrid;
    QLabel* lDetail;
    ui::DataGrid* cxGrid2;
    QPushButton* btnOk;
    QPushButton* btnExport;
    QPushButton* btnExit;

    void btnSearchClick();
    void btnOkClick();
    // The number chosen, after Accepted.
    const QString& chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showLines();
    bool FormKeyDown(QKeyEvent& key);
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    QString chosen_;
    bool activated_ = false;
};

// "退货": the lines of the sale being returned, trimmed and confirmed.
class TF_Posxs_Th : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Th(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    ~TF_Posxs_Th() override;

    QLabel* gldjh;
    QLineEdit* txsdh;
    QLabel* pos_xsrq;
    QLabel* hy_bh;
    QPushButton* btnImport;
    QLineEdit* tspbh;
    QPushButton* btnDel;
    QPushButton* btnSl;
    QPushButton* btnOk;
    QPushButton* btnExit;
    ui::DataGrid* cxGrid;
    QFrame* RzPanel_Sl;
    QLabel* lName;
    QLabel* lQty;
    QLineEdit* txsl;
    QPushButton* btnOk2;
    QPushButton* btnExit2;

    // Shows a modal window; tests answer without a real dialog.
    std::function<int(QDialog&)> runModal;
    // Prints the receipt of a confirmed return.
    std::function<void(const QString& number)> printReceipt;

    void setPosxsd();
    void btnImportClick();
    void btnDelClick();
    void btnSlClick();
    void btnOk2Click();
    // True when the return was written.
    bool btnOkClick();
    const QString& returnNo() const { return returnNo_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormActivate();
    void openGridViewData();
    bool hasLines() const;
    std::int64_t currentLineId() const;
    bool FormKeyDown(QKeyEvent& key);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    QString returnNo_;
    ReturnSource source_;
};

}  // namespace pos
