#pragma once
// "应收款管理" (TF_Yskgl) and "应付款管理" (TF_Yfkgl): the party ledger of a period per customer
// or supplier in three views (document list, summary, detail), with settling one document,
// the recompute, prints and export. One window over the side's descriptor.

#include "db/dataset.h"
#include "finance/party_ledger.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace finance {

class LedgerRecomputeDialog;

class LedgerWindow : public QDialog {
    Q_OBJECT
public:
    LedgerWindow(db::TF_DataModule& dm, common::RunState& state, const LedgerSide& side, QWidget* parent = nullptr);

    std::function<int(QDialog&)> runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;
    // Settles one document (TF_Yskgl_Sk / TF_Yfkgl_Fk): the amount settled, "" when nothing was.
    std::function<QString(const QString& number)> settleDocument;
    // The hint before the document list's layout is changed by hand.
    std::function<void(QWidget*)> showLayoutHint;

    enum class View { Documents, Summary, Detail };

    ui::ListPage* page;
    ui::DataGrid* summaryGrid;
    ui::DataGrid* detailGrid;
    ui::PartyPanel* partyPanel;
    QLineEdit* partyEdit;
    QComboBox* comUser;
    QCheckBox* chkAll;
    QCheckBox* chkZero;
    QRadioButton* rDjb;
    QRadioButton* rHzb;
    QRadioButton* rMxb;
    QPushButton* btnSettle;

    db::Dataset& documents() const { return documents_; }
    db::Dataset& summary() const { return summary_; }
    db::Dataset& detail() const { return detail_; }
    View view() const;

    void FormActivate();
    void btnSearch1Click();
    void showView(View v);
    void btn_ChaKanClick();
    void btn_FukuanClick();
    void btn_CxjsClick();
    void btn_PrinClick();
    void btn_ExportClick();
    bool FormKeyDown(QKeyEvent& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildButtons();
    void buildFilters();
    void partyTaken(const QString& code, const QString& name);
    LedgerSearch search() const;
    void footers();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const LedgerSide& side_;
    db::Dataset& documents_;
    db::Dataset& summary_;
    db::Dataset& detail_;
    QString pickedName_;
    QString pickedCode_;   // the party picked by pickedName_
    ui::GridLayoutBinding* layout_ = nullptr;
};

// "重新计算应收款" / "重新计算应付款": the party shown and the start date, then the recompute.
class LedgerRecomputeDialog : public QDialog {
    Q_OBJECT
public:
    LedgerRecomputeDialog(db::TF_DataModule& dm, const LedgerSide& side, const QString& partyName,
                          const QString& partyCode, const QString& fromDate, QWidget* parent = nullptr);
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QProgressBar* progressBar;   // shown while the recompute runs
    void btnOKClick();
    bool recomputed() const { return done_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    db::TF_DataModule& dm_;
    const LedgerSide& side_;
    QString party_;
    QString from_;
    bool done_ = false;
};

std::unique_ptr<LedgerWindow> makeLedgerWindow(db::TF_DataModule& dm, common::RunState& state, bool customer,
                                               QWidget* parent);

}  // namespace finance
