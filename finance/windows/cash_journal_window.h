#pragma once
// "现金银行": the pending movements of the cash and bank journal on one page (entered,
// changed, approved, deleted, printed) and the approved ones on the other, in detail or summed
// per account (cancelled, recomputed, printed).

#include "finance/cash_journal.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace report {
class ReportOutput;
}
namespace ui {
class DataGrid;
class ListPage;
}

namespace finance {

class TF_Xjyh : public QDialog {
    Q_OBJECT
public:
    TF_Xjyh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    std::function<int(QDialog&)> runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;
    // Opens the account set-up (TF_Yhzh); the button stays hidden without it.
    std::function<void(QWidget*)> openAccounts;

    QTabWidget* pages;
    ui::ListPage* entryPage;
    ui::ListPage* statsPage;
    ui::DataGrid* summaryGrid;
    QComboBox* comYhzh;
    QComboBox* comYhzh2;
    QRadioButton* rbDetail;
    QRadioButton* rbSummary;
    QPushButton* btnCheck;
    QPushButton* btnUnCheck;
    QPushButton* btnAccounts;

    db::Dataset& pending() const { return pending_; }
    db::Dataset& detail() const { return detail_; }
    db::Dataset& summary() const { return summary_; }

    void FormActivate();
    void searchPending();
    void searchStats();
    void addMovement(CashKind kind);
    void btnModiClick();
    void btnDelClick();
    void btnCheckClick();
    void btnUnCheckClick();
    void btnRecalcClick();
    void btnViewClick();
    void printPending();
    void printStats();
    void checkDj(const QString& number);
    void setPrinPara(std::int64_t rowId);
    bool FormKeyDown(QKeyEvent& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildEntry();
    void buildStats();
    bool currentPending(QString& number, std::int64_t& id) const;
    void applyRights();
    void showSummary(bool on);
    void report(const common::PrintResult& result);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& pending_;
    db::Dataset& detail_;
    db::Dataset& summary_;
};

}  // namespace finance
