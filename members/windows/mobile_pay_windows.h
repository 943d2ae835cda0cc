#pragma once
// TF_Wxfk ("微信支付宝付款"): the cashier scans the customer's payment code and collects the
// amount from the aggregator, querying the order while its outcome is not yet known.
// TF_Wxcx ("微信支付宝业务查询"): the recorded payments, with delete, export and print.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace members {

class MobileCollection;
class PaymentAggregator;
struct CollectResult;

class TF_Wxfk : public QDialog {
    Q_OBJECT
public:
    // The document to collect for, the amount handed in and the caller's kind ("spxs").
    TF_Wxfk(db::TF_DataModule& dm, common::RunState& state, const QString& docNo, const QString& handedIn,
            const QString& documentKind, QWidget* parent = nullptr);
    ~TF_Wxfk() override;

    // What the dialog hands back: set by "退出(Esc)", the amount handed in until then.
    const QString& handedBack() const { return handedBack_; }

    QLineEdit* tsqm;
    QLineEdit* tddh;
    ui::NumberEdit* tzje;
    QPlainTextEdit* rfk;
    QPushButton* btnFk;
    QPushButton* btnFkcx;

    void btnFkClick();     // F5
    void btnFkcxClick();   // F6, while the query button shows
    void btnCancelClick(); // Esc

private:
    bool FormKeyDown(QKeyEvent& key);
    void showResult(const CollectResult& result);
    QString handedIn_;
    QString handedBack_;
    QString documentKind_;
    std::unique_ptr<PaymentAggregator> aggregator_;
    std::unique_ptr<MobileCollection> collection_;
};

// The calling convention of the document windows: the amount to collect in, the amount handed
// back out (the amount handed in unless the payment went through).
QString collectMobilePayment(db::TF_DataModule& dm, common::RunState& state, const QString& docNo, const QString& amount,
                             const QString& flag, QWidget* parent);

// The document windows' collect command: refuses an empty document ("单据中没有业务发生，不能
// 收款！"), else collects `paid` and answers the amount now received.
std::optional<double> collectForDocument(db::TF_DataModule& dm, common::RunState& state, const QString& docNo, int lineCount,
                                         double paid, const QString& flag, QWidget* parent);

class TF_Wxcx : public QDialog {
    Q_OBJECT
public:
    TF_Wxcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ui::ListPage* list;
    QComboBox* comZffs;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    void btnSearch1Click();   // F2
    void btnDeleClick();
    void btnPrinClick();

protected:
    void done(int result) override;

private:
    db::TF_DataModule& dm_;
    db::Dataset& rows_;
};

}  // namespace members
