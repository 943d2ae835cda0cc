#pragma once
// The document-entry window every business document of the system is entered in: an entry
// page (party, warehouse, number, date, the lines grid with its barcode box, the remark, save
// and exit), the trade panel of the trading kinds, and the pending page with its approval.
//
// Lines are written straight into the kind's line table under the provisional number and the
// operator's name; the grid is read back from the table after every change. Saving settles
// the number and writes the header in one transaction (common/documents/save_pipeline.h).
//
// How to add a document kind (the loss, prefix BS, is the example; tests/ui/document_kind_test.cpp
// holds a kind of quantities made of nothing else, about 110 lines in all):
//
// 1. Its storage record (7 lines). One DocStorage in common/documents/storage.h (`kBS`): header
//    and line tables, the number, date, status, checker and check-date columns, party and money
//    where the kind has them, the ledger flag, the print key, and the line's shape (LineColumns:
//    goods, unit, quantities, price, tax and money, the batch, remark, moved, cancelled and
//    book quantities, the kind's extras by name), with its picker's scratch shape beside it.
//    Numbering, saving, the one line writer (common::documents::writeLine), the transfer of
//    picked rows, posting, cancelling and printing read it; nobody names those columns again.
// 2. Its descriptor (about 15 lines). A DocKind (stock/losses.cpp `makeKind`): the record,
//    captions, the statements of the entry lines and of a document's lines, the numbering day,
//    the rights, the save questions and log texts. Data only.
// 3. Its rules (about 20 lines). One DocumentRules subclass without widgets: headerValues, which
//    is commonHeaderValues over the record plus the kind's own columns, and approve. The rest
//    has defaults over the record that fit most kinds: the line dialog's draft, batches, checks
//    and values (openLine, lineBatches, checkLine, lineValues), scan, cell rules, approval as
//    saved, the pending list and its totals. A kind overrides only where it differs.
// 4. Its picker variant (about 30 lines). A common::documents::PickerVariant: the goods it lists
//    (goodsQuery), a quick add (the line dialog's work without it: openDraft, writeDraft), the
//    transfer (shapedTransfer of the record) and, where it is not the goods scratch table, its
//    scratch rows.
// 5. Its layouts (about 40 lines). An EntryLayout (stock/windows/loss_window.cpp `lossLayout()`):
//    texts and grid columns of the entry page (ui::LineShapeColumns over the record's line
//    shape names a column by what it holds and gives it its format, rule, sum and cell), the
//    party panel, a TradeLayout for the trading kinds, a PendingLayout (and ApprovalLayout where
//    an approval dialog asks for values), and
//    `dialogs = ui::kindDialogs(rules, lineLayout, {variant, pickerLayout})`: the one line dialog
//    (ui::LineDialog) built from a LineDialogLayout and the one goods picker (ui::GoodsPicker)
//    built from a PickerLayout, which opens the same line dialog for its scratch rows. The
//    questions every kind asks alike are the layouts' defaults.
// 6. Its window: `ui::DocumentWindow(dm, state, kind, rules, layout)`, or a subclass that only
//    gives the window its title and what the kind prints (TF_Bsby). Dialogs of other subsystems
//    (new product, parties, staff and remark pickers, contract, photos, imports, print) are set
//    in `dialogs` by the opener; a missing one keeps its button hidden.
// Register the window in the table of module windows.
//
// The window is created on first use and kept for the run. It sets itself up each time it is
// shown (FormActivate), not on the toolkit's activation events: those also arrive when the
// window's own dialogs close, which must change nothing.

#include "common/documents/save_pipeline.h"
#include "ui/documents/document_layout.h"

#include <QDialog>

#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QDateTimeEdit;

namespace ui {

class BarcodePanel;
class PendingPage;
class TradePanel;

class DocumentWindow : public QDialog, public common::documents::DocumentHost {
    Q_OBJECT
public:
    DocumentWindow(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                   const common::documents::DocumentRules& rules, EntryLayout layout, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    const common::documents::DocKind& kind() const { return kind_; }
    const common::documents::DocumentRules& rules() const { return rules_; }
    const EntryLayout& layout() const { return layout_; }
    db::Dataset& lines() const { return lines_; }
    DocumentDialogs dialogs;

    // The pages and panels of the window; null where the kind has none.
    QTabWidget* pages() const { return cxTab_; }
    PendingPage* pendingPage() const { return pending_; }
    TradePanel* tradePanel() const { return trade_; }
    LineGrid* grid() const { return grid_; }
    QComboBox* kindCombo() const { return comDjlx_; }
    BarcodePanel* barcodePanel() const { return barcodePanel_; }
    PartyPanel* partyPanel() const { return partyPanel_; }
    QComboBox* inWarehouseCombo() const { return comCk2_; }

    // ---- the window's operations -------------------------------------------------------------
    void FormActivate();
    void initTab();
    void openGridViewData(const QString& number);
    void updateBottomJe();
    void setChange(const QString& value, common::documents::CellField field, std::int64_t lineId);
    void tSptmKeyDown();
    void dateCgChange();
    // Save (F5); true when the document was saved.
    bool btnOKClick();
    void btnModiClick();
    void btnDelClick();
    void btnSeleGhsClick();
    void newGoodsClick();
    void ghsFilter(const QString& key);
    // The staff picker beside the handler of kinds without a trade panel.
    void btnUserClick();
    // F2 on the entry page: the goods picker.
    void show_Add_Form();
    // The kind's extra command of the entry page (F7).
    void extraCommandClick();
    void collectClick();
    bool collectAvailable() const;
    // The kind's goods picker, or the gift picker (DocumentDialogs::gifts), for the document
    // being entered or the selected pending one.
    enum class PickerChoice { Goods, Gifts };
    void openPicker(common::documents::DocTarget target, PickerChoice choice = PickerChoice::Goods);
    // The keys of the window; true when the key was the window's.
    bool FormKeyDown(int key);

    QString number() const { return number_; }
    QString documentDate() const;
    QString partyCode() const { return partyCode_; }
    QString warehouseCode() const;
    QString warehouseName() const;
    // The second warehouse of kinds that have one; "" otherwise.
    QString inWarehouseCode() const;
    QString inWarehouseName() const;
    QString partyName() const;
    int lineCount() const;
    // The entry document's header as the page holds it.
    common::documents::DocHeader header() const;
    bool entryAllowed() const { return entryAllowed_; }

    // ---- DocumentHost ---------------------------------------------------------------------
    common::documents::DocContext context(common::documents::DocTarget target) const override;

    void setNumber(const QString& number);
    void reloadEntryLines(const QString& number);
    // The sale a whole return copied: saving the return marks it. Cleared by a new document
    // and when the window closes.
    void setSourceNo(const QString& number) { sourceNo_ = number; }
    QString sourceNo() const { return sourceNo_; }
    // A document made of another one elsewhere (a whole return of a sale): its lines are under
    // the window's number already; the header takes these values, and party and warehouse stay
    // fixed until the next new document. Saving marks `sourceNo`.
    struct TakenOver {
        QString partyCode;
        QString partyName;
        QString warehouseName;
        QString note;
        QString sourceNo;
        common::documents::TradeHeader trade;
    };
    void takeOver(const TakenOver& doc);
    // The set-up of a new document now, as showing the window does it; the next showing keeps it.
    void prepareNewDocument();
    // While the pending page prints every listed document, showing the window changes nothing.
    void setContinuousPrint(bool on) { continuousPrint_ = on; }
    // A document another window prepared (a whole return): the next showing keeps it as it is.
    void keepOnNextShow() { keep_ = true; }
    // The header of a document taken over from another (a whole return): party, warehouse,
    // remark and the trade values. A warehouse or handler not listed is left unchosen.
    void applyHeader(const common::documents::DocHeader& header, const QString& partyName);
    // An order's header taken over with its lines (the lines are reloaded by the caller).
    void takeHeader(const common::documents::TakenHeader& header) override;

    // A page of the kind's own after the pending page (an order's query): F2 and showing it run
    // its search.
    void addPage(QWidget* page, const QString& caption, std::function<void()> search);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    void buildEntryPage();
    QWidget* buildHeaderRow();
    QWidget* buildButtonRow();
    QWidget* buildBottomPanel();
    void connectControls();
    void fillCombos();
    void applyRightsAndSettings();
    void applyFormats();
    void placeFloatingPanels();
    void focusMoved(QWidget* now);
    void setDateQuietly(const QDateTime& date);
    // Shows the kind of the type combo's choice with a new number of its own.
    void switchKind(int choice);
    void setParty(const QString& code, const QString& name);
    void addParty();
    void modifyParty();
    void cellEdited(int row, common::documents::CellField field, const QString& text);
    void openLineDialog(common::documents::LineTarget target, const QString& goods, std::int64_t lineId);
    void linesChanged();
    void showLineButtons(bool hasLines);
    // Whether a warehouse is there to take lines from; says so when not.
    bool warehouseListed();
    void printCurrent(PrintMode mode);
    void queueLabels();
    bool closeQuery();
    void FormClose();
    void updateBarcodeMenuText(bool shown);
    bool previewKey(QKeyEvent& key);

    // The kind shown: the one the window was made with, or the one its type combo chose.
    common::documents::DocKind shownKind_;
    const common::documents::DocKind& kind_;
    const common::documents::DocumentRules& rules_;
    EntryLayout layout_;
    db::Dataset& lines_;

    QTabWidget* cxTab_;
    QWidget* cxTab1_;
    QLineEdit* tghs_;
    QPushButton* btnSeleGhs_;
    QComboBox* comCk_;
    QComboBox* comCk2_ = nullptr;    // the second warehouse (EntryTexts::inWarehouseLabel)
    QComboBox* comDjlx_ = nullptr;   // the type of windows of several kinds
    QLabel* dateLabel_ = nullptr;
    QLabel* jsn_;
    QDateTimeEdit* dateCg_;
    QWidget* buttonGroup_;
    QPushButton* btnAdd_;
    QPushButton* btnNewGoods_;
    QPushButton* btnImportExport_;
    QPushButton* btnModi_;
    QPushButton* btnDel_;
    QPushButton* btnPrint_;
    QPushButton* btnGifts_;
    QPushButton* btnExtra_;
    QPushButton* btnCollect_;
    QMenu* printMenu_;
    LineGrid* grid_;
    BarcodePanel* barcodePanel_;
    QMenu* gridMenu_;
    QAction* actAddLine_;
    QAction* actModiLine_;
    QAction* actDelLine_;
    QAction* actPrintLine_;
    QAction* actLabels_;
    QAction* actBarcodePanel_;
    QLineEdit* tnote_;
    QComboBox* comUser_ = nullptr;   // the handler of kinds without a trade panel
    QToolButton* btnUser_ = nullptr;
    QToolButton* btnDjbz_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    PartyPanel* partyPanel_;
    TradePanel* trade_ = nullptr;
    PendingPage* pending_ = nullptr;

    QString number_;
    QString partyCode_;
    QString sourceNo_;
    bool entryAllowed_ = false;
    bool keep_ = false;              // the next set-up or new document only clears it
    bool partyFixed_ = false;        // a taken-over document keeps its party and warehouse
    int takenOver_ = 0;              // documents taken over so far
    bool continuousPrint_ = false;   // set while the pending page prints every listed document
    bool saving_ = false;
    bool settingDate_ = false;
    std::vector<std::pair<QWidget*, std::function<void()>>> ownPages_;
};

}  // namespace ui
