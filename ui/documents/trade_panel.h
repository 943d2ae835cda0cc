#pragma once
// The trade panel of the trading kinds' entry pages (purchases, sales, their returns and
// orders): due and paid amounts with the payment account, settlement, handler, original
// number, freight and packing, invoice, and the buttons of contract, order import and photos.
// It fills one TradeHeader for the save; kinds without money (transfers, counts) have none.

#include "common/documents/document_rules.h"
#include "ui/documents/document_layout.h"

#include <QFrame>

#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

class TradePanel : public QFrame {
    Q_OBJECT
public:
    TradePanel(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocKind& kind,
               const common::documents::DocumentRules& rules, const TradeLayout& layout,
               const DocumentDialogs& dialogs, QWidget* parent);
    ~TradePanel() override;

    // The buttons it adds to the entry page's button row.
    QList<QWidget*> buttons() const;
    // The payment account's panel, which floats over the entry page above the paid amount.
    QFrame* accountPanel() const { return accountPanel_; }

    common::documents::TradeHeader value() const;
    // A document's values taken over (an order into a sale): handler (unchosen when not listed),
    // due and paid amounts, invoice, settlement, and the account by its name (the first
    // without one).
    void setValue(const common::documents::TradeHeader& header);
    bool hasHandler() const;
    QString handlerName() const;
    // The combos filled from the settings and lists; the document's values back to a new one.
    void fill();
    void reset();
    // The document's party changed: the handlers follow it where the layout says so.
    void partyChanged(const QString& party);
    // After the staff picker: the handler list anew by the kind, the picked person selected
    // where the list holds him.
    void refillHandlers(const QString& picked);
    // Rights and settings of the operator.
    void apply(bool canSeePrices);
    void setFormats(const QString& amountFormat);
    // The lines changed: the due amount follows, and the paid one where the rules say so.
    void setDue(double due);
    // A document taken over from another (a whole return of a sale): its money, invoice and
    // handler (by code, left unselected when not listed); the account stays the first one.
    void takeOver(const common::documents::TradeHeader& values);
    // An order's header taken over (DocumentHost::takeHeader): settle mode, handler and account,
    // and with a whole order the original number, invoice, freight and packing.
    void takeHeader(const common::documents::TakenHeader& header);
    // The paid amount as written at save (rounded when totals are).
    void roundPaid();
    // An amount collected elsewhere becomes the paid amount.
    void setPaid(double paid);
    void showLineButtons(bool hasLines);
    void placeAccountPanel(QWidget* page);
    // After a save, and when the window closes with an unsaved document.
    void saved();
    void discard();
    void hidePanels();
    // The first field after the lines, where the picker leaves the operator.
    QWidget* firstField() const;

Q_SIGNALS:
    // Contract, order import or photos changed the document's lines.
    void linesChanged();

public:
    // The entry document's number, for the photos.
    std::function<QString()> number;

private:
    void build();
    void focusMoved(QWidget* now);
    void fillSalesmen();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const common::documents::DocKind& kind_;
    const common::documents::DocumentRules& rules_;
    TradeLayout layout_;
    const DocumentDialogs& dialogs_;
    QString contract_;
    QString party_;   // the document's party, whose salesmen come first

    NumberEdit* tyfje_;
    NumberEdit* tsfje_;
    QComboBox* comJsfs_;
    QComboBox* comUser_;
    QToolButton* btnUser_;
    QLineEdit* tsn2_;
    NumberEdit* tyf_;
    NumberEdit* tbzf_;
    QCheckBox* chkYf_;
    QLineEdit* tfpno_;
    NumberEdit* tfpje_;
    QCheckBox* chkZj_;
    QFrame* accountPanel_;
    QComboBox* comYhzh_;
    QPushButton* btnContract_;
    QLabel* lHtMsg_;
    QPushButton* btnImportOrder_;
    QPushButton* btnPhoto_;
};

}  // namespace ui
