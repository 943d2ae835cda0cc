#pragma once
// The line dialog of the document windows: one line's quantity, unit, price, tax, discount
// and total, its batch and remark and the kind's own inputs, beside the goods' card, over tabs
// of the goods' batches in the warehouse, its history and the quotes.
//
// A kind's line dialog is a LineDialogLayout over the kind's DocumentRules: the layout says
// which inputs and tabs the dialog has and how each is used; the rules fill the dialog's
// LineDraft, follow the operator's picks, check it and say what OK writes, which the one
// writer (common::documents::writeLine) puts where the caller asked: a new or changed line of
// the entry document, a line of a pending document, a row of a picker's scratch list. The
// caller reads its lines back afterwards. Keys: F5 writes, Esc leaves, Enter moves on.

#include "common/documents/line_draft.h"
#include "common/documents/line_writer.h"
#include "ui/documents/document_layout.h"

#include <QDialog>
#include <QMap>
#include <QMultiHash>
#include <functional>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QGridLayout;

namespace ui {

class LineGridModel;

class LineDialog : public QDialog {
    Q_OBJECT
public:
    // The line `request` names of `host`'s document, entry or pending by the target.
    LineDialog(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocumentHost& host,
               const common::documents::DocumentRules& rules, LineDialogLayout layout,
               common::documents::LineRequest request, QWidget* parent = nullptr);
    ~LineDialog() override;

    // What OK wrote; nullopt while nothing was.
    const std::optional<common::documents::LineWritten>& written() const { return written_; }

    // The goods.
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
    QWidget* tabBatches = nullptr;
    QTableView* gridBatches = nullptr;   // "商品批次信息"
    QWidget* tabHistory;
    QWidget* tabQuotes;
    QTableView* gridHistory;
    QTableView* gridQuotes;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // Beside the price with the layout's `pricePicker`; enabled and shown as the price is. Null
    // otherwise.
    QPushButton* btnSpsj = nullptr;

    // The kind's own input of that name (LineInput::name); null when the layout has none.
    QWidget* input(const QString& name) const { return inputs_.value(name); }
    NumberEdit* numberInput(const QString& name) const;

    common::documents::LineDraft draft;
    common::documents::LineForm& form;

    // Leaving the production date: the expiry follows it and the goods' shelf life.
    void tdate1Exit();
    // The price button: the picker over the dialog, its price into the price as if typed.
    void btnSpsjClick();
    // F5 and "确定(F5)": true when the line was written.
    bool btnOKClick();
    // A row of the batch tab taken.
    void takeBatch(int row);
    // An item of the kind's own list input of that name chosen.
    void choiceTaken(const QString& name);
    // The setting-up of the fields, run once, when the dialog is first shown.
    void FormActivate();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Puts the form's values into the inputs, all but the one being typed into.
    void showForm(QWidget* except = nullptr);
    // The whole draft into the inputs and labels.
    void showDraft();
    // What the operator typed into the draft, beyond the form that follows every keystroke.
    void readInputs();
    // Applies a tax price or total typed but not yet left, before the line is written.
    void flushTypedFields();
    // Leaving a field: a typed tax price or total is taken, a typed production date checked.
    void fieldLeft();
    // Shows or hides an input with its captions.
    void setFieldShown(QWidget* field, bool shown);
    // A kind's own input with its caption, below the shared ones, two to a row.
    void addInput(const QString& caption, QWidget* field);
    // The inputs and tabs as the layout, the rights and the settings have them.
    void applyVisibility();
    // The number formats of the inputs and the grids.
    void applyFormats();
    void closeHistory();
    void setExpiry(const QString& stored);
    QString expiryForWriting() const;
    // A row of the history or the quotes taken.
    void historyRowTaken(int row);
    void quoteRowTaken(int row);
    using RowTake = void (common::documents::DocumentRules::*)(db::TF_DataModule&, const common::RunState&,
                                                               common::documents::LineDraft&, db::Dataset&) const;
    void takeRow(db::Dataset* rows, int row, RowTake take);

    bool previewKey(QKeyEvent& key);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const LineDialogLayout layout_;
    const common::documents::PriceScope scope_;
    const common::documents::DocumentHost& host_;
    const common::documents::DocumentRules& rules_;
    // Null where the layout names no dataset for the tab.
    db::Dataset* history_;
    db::Dataset* quotes_;
    db::Dataset* batches_ = nullptr;
    int shelfLifeMonths_ = 0;
    std::optional<common::documents::LineWritten> written_;

private:
    void build();
    void buildInputs();
    void connectInputs();
    void openTabs();
    void hideColumns();
    bool used(InputUse use) const { return use != InputUse::Hidden; }
    QMultiHash<QWidget*, QWidget*> captions_;
    QMap<QString, QWidget*> inputs_;
    QFormLayout* goodsForm_ = nullptr;
    QGridLayout* inputsGrid_ = nullptr;
    int extraInputs_ = 0;
    double shownQty_ = 0;     // what showForm last put into the quantity and the price
    double shownPrice_ = 0;
    LineGridModel* historyModel_ = nullptr;
    LineGridModel* quotesModel_ = nullptr;
    LineGridModel* batchModel_ = nullptr;
    bool activated_ = false;
};

// The inputs of the record of a check (an acceptance of received goods, a goods issue's outbound
// check), below the quantity: delivery date, quality, factory test report, conclusion, check
// date and checker, held in the extras of common::documents::checkExtras. `textLength` limits
// the texts (0: as long as typed).
QList<LineInput> checkRecordInputs(const QString& qualityCaption, const QString& checkerCaption, int textLength);
// The line dialog of a checking kind: the source line's goods with the quantity under
// `qtyLabel` and the record of the check (checkRecordInputs); no money, unit or batch inputs.
LineDialogLayout checkLineLayout(const QString& qtyLabel, const QString& qualityCaption, const QString& checkerCaption,
                                 int textLength);

// The tab "商品批次信息" of the line dialogs that take a batch of the warehouse, first of the
// tabs, over the batch rows (jxc_tkc with g_name); `receivedDate` adds "进货日期".
QTableView* addBatchTab(QTabWidget& tabs, db::Dataset& batches, bool receivedDate = false);

}  // namespace ui
