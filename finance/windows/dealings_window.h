#pragma once
// "往来账务(客户)" (TF_WlzwKh) and "往来账务(供货商)" (TF_WlzwGhs): every approved document of a
// customer or supplier with its open and settled amounts, the lines of the current one, the
// fee summary, the in-grid filters, settling one document and the statement. One window over
// the side's descriptor.

#include "finance/dealings.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace finance {

class CustomerAnalysisPage;
class DealingsFiguresPage;

class DealingsWindow : public QDialog {
    Q_OBJECT
public:
    DealingsWindow(db::TF_DataModule& dm, common::RunState& state, const DealingsSide& side, QWidget* parent = nullptr);

    std::function<int(QDialog&)> runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;
    // Settles one document (TF_Yskgl_Sk / TF_Yfkgl_Fk): the amount settled, "" when nothing was.
    std::function<QString(const QString& number)> settleDocument;
    // The party the account card opens the window on (its code and name), taken at the next
    // showing.
    void handParty(const QString& code, const QString& name);

    QTabWidget* pages;
    ui::ListPage* page;
    ui::DataGrid* feeGrid;
    ui::DataGrid* linesGrid;
    QLabel* lineLabel;
    ui::PartyPanel* partyPanel;
    QLineEdit* partyEdit;
    QRadioButton* rbDocuments;
    QRadioButton* rbFees;
    QComboBox* comOrder;
    QPushButton* btnSettle;
    QMenu* filterMenu;
    QCheckBox* chkAllCustomers;   // "查询全部客户" on the picker; customers only
    // The further pages: the customer's consumption and analyses, or the supplier's deliveries
    // and the sales of its products.
    DealingsFiguresPage* figures;
    CustomerAnalysisPage* analysis;       // customers only
    DealingsFiguresPage* productSales;    // suppliers only

    db::Dataset& documents() const { return documents_; }
    db::Dataset& fees() const { return fees_; }
    db::Dataset& lines() const { return lines_; }
    bool feeMode() const;

    void FormActivate();
    void search();
    void applyFilter(DealingsFilter filter);
    void loadLines();
    void viewDocument();
    void settle();
    void exportGrid();
    void print();
    bool FormKeyDown(QKeyEvent& key);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildButtons();
    void buildFilters();
    void partyTaken(const QString& code, const QString& name);
    void allCustomersChosen();
    void pageEntered(int index);
    void wireFigures(DealingsFiguresPage* p);
    std::optional<QString> partyFilter() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const DealingsSide& side_;
    db::Dataset& documents_;
    db::Dataset& fees_;
    db::Dataset& lines_;
    QString pickedName_;
    QString pickedCode_;   // the party picked by pickedName_
    std::optional<std::pair<QString, QString>> handed_;
    DealingsFilter filter_ = DealingsFilter::All;   // the document list's, kept with the window
};

std::unique_ptr<QDialog> makeDealingsWindow(db::TF_DataModule& dm, common::RunState& state, bool customer,
                                            QWidget* parent);

}  // namespace finance
