#pragma once
// "现金银行": the pending movements of the cash and bank journal on one page (entered,
// changed, approved, deleted, printed) and the approved ones on the other, in detail or summed
// per account (cancelled, recomputed, printed).

#include "finance/cash_journal.h"
#include "finance/windows/two_page_window.h"

#include "ui/qt_widgets_fwd.h"

namespace finance {

class TF_Xjyh : public TwoPageListWindow {
    Q_OBJECT
public:
    TF_Xjyh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // Opens the account set-up (TF_Yhzh); the button stays hidden without it.
    std::function<void(QWidget*)> openAccounts;

    QComboBox* comYhzh;
    QComboBox* comYhzh2;
    QPushButton* btnCheck;
    QPushButton* btnUnCheck;
    QPushButton* btnAccounts;

    void addMovement(CashKind kind);
    void btnModiClick();
    void btnDelClick();
    void btnCheckClick();
    void btnUnCheckClick();
    void btnRecalcClick();
    void btnViewClick();
    void approve(const QString& number);
    void setPrinPara(std::int64_t rowId);

protected:
    void fillFilters() override;
    void activated() override;
    common::documents::Query pendingQuery() const override;
    common::documents::Query statsQuery(bool summed) const override;
    common::PrintResult printRows(ListPrint list, db::Dataset& rows, const QDate& from, const QDate& to,
                                  report::ReportOutput& output) override;

private:
    void buildEntry();
    void buildStats();
    bool currentPending(QString& number, std::int64_t& id) const;
};

}  // namespace finance
