#pragma once
// The line dialog of the document windows: one line's quantity, unit, price, tax, discount
// and total, its batch data and remark, beside the product's data and two tabs of history
// (past lines, quotes). The inputs follow each other through common::documents::LineForm; a
// kind's dialog fills them from its tables and writes the line where its caller asked.

#include "common/documents/line_calc.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace ui {

class NumberEdit;

class LineDialog : public QDialog {
    Q_OBJECT
public:
    // `priceScope` is the kind's: "cj" cost prices, "xs" sale prices.
    LineDialog(db::TF_DataModule& dm, const common::RunState& state, const QString& caption,
               const QString& priceScope, QWidget* parent = nullptr);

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

    common::documents::LineForm form;

    // Leaving the production date: the expiry follows it and the product's shelf life.
    void tdate1Exit();
    // F5 and "确定(F5)".
    virtual void btnOKClick() = 0;

protected:
    // Puts the form's values into the inputs, all but the one being typed into.
    void showForm(QWidget* except = nullptr);
    // Applies a tax price or total typed but not yet left, before the line is written.
    void flushTypedFields();
    // Leaving a field: a typed tax price or total is taken, a typed production date checked.
    void fieldLeft();
    // Shows or hides an input with its caption.
    void setFieldShown(QWidget* field, bool shown);
    void setExpiry(const QString& stored);
    QString expiryForWriting() const;
    // The price of the unit at that index of the unit list.
    virtual double unitPrice(int index) = 0;
    virtual void historyRowTaken(int row) = 0;
    virtual void quoteRowTaken(int row) = 0;

    bool previewKey(QKeyEvent& key);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    int shelfLifeMonths_ = 0;

private:
    void build();
    void connectInputs();
    QHash<QWidget*, QWidget*> captions_;
};

}  // namespace ui
