#pragma once
// The line dialog of the document windows: one line's quantity, unit, price, tax, discount
// and total, its batch data and remark, beside the product's data and two tabs of history
// (past lines, quotes). The inputs follow each other through common::documents::LineForm; the
// captions and history tabs come from the kind's LineDialogLayout. A kind's dialog fills the
// inputs from its tables and writes the line where its caller asked
// (common::documents::writeLine); the caller reads the lines back afterwards.

#include "common/documents/line_calc.h"
#include "common/documents/line_writer.h"
#include "ui/documents/document_layout.h"

#include <QDialog>
#include <QMultiHash>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace db {
class Dataset;
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace ui {

class LineGridModel;
class NumberEdit;

// The sale-price picker that the price button of a layout with `priceButton` opens: the price
// chosen for the goods (code and name) in the line's unit, nullopt when none was. The program
// sets it once, as the picker is another subsystem's dialog; without it the button is left out.
using SalePricePicker = std::function<std::optional<double>(
    db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const QString& goods,
    const QString& name, const QString& unit)>;
void setSalePricePicker(SalePricePicker picker);

class LineDialog : public QDialog {
    Q_OBJECT
public:
    LineDialog(db::TF_DataModule& dm, const common::RunState& state, LineDialogLayout layout,
               common::documents::PriceScope scope, QWidget* parent = nullptr);

    // What OK wrote; nullopt while nothing was.
    const std::optional<common::documents::LineWritten>& written() const { return written_; }

    // The product.
    QLabel* lGsn;
    QLabel* lGname;
    QLabel* lGgxh;
    QLabel* lDw;
    QLabel* lZczh;
    QLabel* lSccs;
    QLabel* lGbz;
    QLabel* lKc;
    QLabel* lScjj;
    // The inputs.
    NumberEdit* tsl;
    QComboBox* comDw;
    NumberEdit* tdj;
    NumberEdit* ttax;
    NumberEdit* ttaxdj;
    NumberEdit* tdzl;
    NumberEdit* tzje;
    QLineEdit* tph;
    QLineEdit* tmjph;
    QLineEdit* tdate1;
    QDateEdit* dateYxq;
    QCheckBox* chkYxq;
    QLineEdit* tbz;
    QTabWidget* tabs;
    QWidget* tabHistory;
    QWidget* tabQuotes;
    QTableView* gridHistory;
    QTableView* gridQuotes;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // Beside the price with the layout's `priceButton` and a picker set; enabled and shown as
    // the price is. Null otherwise.
    QPushButton* btnSpsj = nullptr;

    common::documents::LineForm form;

    // Leaving the production date: the expiry follows it and the product's shelf life.
    void tdate1Exit();
    // The price button: the picker over the dialog, its price into the price as if typed.
    void btnSpsjClick();
    // F5 and "确定(F5)".
    virtual void btnOKClick() = 0;
    // The kind's own setting-up of the fields, run once, when the dialog is first shown.
    virtual void FormActivate() {}

protected:
    void showEvent(QShowEvent* event) override;
    // Puts the form's values into the inputs, all but the one being typed into.
    void showForm(QWidget* except = nullptr);
    // Applies a tax price or total typed but not yet left, before the line is written.
    void flushTypedFields();
    // Leaving a field: a typed tax price or total is taken, a typed production date checked.
    void fieldLeft();
    // Shows or hides an input with its captions.
    void setFieldShown(QWidget* field, bool shown);
    // A kind's own input with its caption, below the shared ones, two to a row.
    void addInput(const QString& caption, QWidget* field);
    // The price, tax and discount fields and the history tabs as the rights and settings allow.
    void applyVisibility();
    // The number formats of the inputs and the history grids.
    void applyFormats();
    void closeHistory();
    void setExpiry(const QString& stored);
    QString expiryForWriting() const;
    // The price of the unit at that index of the unit list.
    virtual double unitPrice(int index) = 0;
    virtual void historyRowTaken(int row) = 0;
    virtual void quoteRowTaken(int row) = 0;

    bool previewKey(QKeyEvent& key);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const LineDialogLayout layout_;
    const common::documents::PriceScope scope_;
    // Null where the layout names no dataset for the tab.
    db::Dataset* history_;
    db::Dataset* quotes_;
    int shelfLifeMonths_ = 0;
    std::optional<common::documents::LineWritten> written_;

private:
    void build();
    void connectInputs();
    QMultiHash<QWidget*, QWidget*> captions_;
    QGridLayout* inputsGrid_ = nullptr;
    int extraInputs_ = 0;
    LineGridModel* historyModel_ = nullptr;
    LineGridModel* quotesModel_ = nullptr;
    bool activated_ = false;
};

// The tab "商品批次信息" of the line dialogs that take a batch of the warehouse, first of the
// tabs, over the batch rows (jxc_tkc with g_name); `receivedDate` adds "进货日期".
QTableView* addBatchTab(QTabWidget& tabs, db::Dataset& batches, bool receivedDate = false);

}  // namespace ui
