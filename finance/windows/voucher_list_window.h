#pragma once
// The voucher lists "应收款登记", "应付款登记", "收款登记" and "付款登记": one window over the
// kind's descriptor, with the date range and its quick ranges, the party panel that filters as
// the operator types, the grid with its right-click menu, export and list print. Adding and
// changing go through the voucher dialog; approval through the finance routines.

#include "finance/voucher_print.h"
#include "finance/vouchers.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace finance {

class VoucherListWindow : public QDialog {
    Q_OBJECT
public:
    VoucherListWindow(db::TF_DataModule& dm, common::RunState& state, const VoucherKind& kind,
                      QWidget* parent = nullptr);
    ~VoucherListWindow() override;

    // Shows dialogs; tests answer them without a real event loop.
    std::function<int(QDialog&)> runDialog;
    // Where prints go: the preview unless a test says otherwise.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    const VoucherKind& kind() const { return kind_; }
    ui::ListPage* page() const { return page_; }
    ui::PartyPanel* partyPanel() const { return partyPanel_; }
    QLineEdit* partyEdit() const { return tKhName1_; }
    QMenu* gridMenu() const { return menu_; }
    QAction* checkAction() const { return actCheck_; }
    db::Dataset& rows() const { return rows_; }
    QString partyCode() const;

    void FormActivate();
    void btnSearch1Click();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_CheckClick();
    // Approves a pending row or cancels an approved one, as the menu item reads.
    void btnRCheckClick();
    void btn_ChaKanClick();
    void btn_ExportClick();
    void btn_PrinClick();
    void checkDJ(const QString& number);
    void unCheck();
    void prinDj(const QString& number);
    // Prepares the right-click menu for the current row.
    void prepareMenu();
    bool FormKeyDown(QKeyEvent& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFilters();
    void buildButtons();
    void partyTyped(const QString& text);
    void partyTaken(const QString& code, const QString& name);
    void setParty(const QString& code);
    bool currentRow(QString& number, std::int64_t& id) const;
    // The current row when it is pending; otherwise says so and answers false.
    bool pendingRow(QString& number, std::int64_t& id, const char16_t* approvedText);
    bool canApprove() const;
    void updateFooter();
    void report(const common::PrintResult& result);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const VoucherKind& kind_;
    db::Dataset& rows_;
    ui::ListPage* page_;
    QLineEdit* tKhName1_;
    QPushButton* btnParty_;
    ui::PartyPanel* partyPanel_;
    QPushButton* btnCheck_;
    QMenu* menu_;
    QAction* actModi_;
    QAction* actDele_;
    QAction* actCheck_;
    QString partyCode_;   // the party picked in the panel, "" for none
};

// The four windows by their class names.
std::unique_ptr<QDialog> makeVoucherWindow(db::TF_DataModule& dm, common::RunState& state, VoucherType type,
                                           QWidget* parent);

}  // namespace finance
