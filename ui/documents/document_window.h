#pragma once
// The document-entry window every business document of the system is entered in: an entry
// page (party, warehouse, number, date, the lines grid with its barcode box, the money and
// remark fields, save and exit) and further pages a kind adds (the pending documents, queries).
//
// Lines are written straight into the kind's line table under the provisional number and the
// operator's name; the grid is read back from the table after every change. Saving settles
// the number and writes the header in one transaction (common/documents/save_pipeline.h).
//
// A kind's window derives from this class and supplies a descriptor (common::documents::
// DocKind), a layout (EntryLayout: texts, which parts of the page it has, the grid's columns,
// the party panel) and a few hooks: the header it saves, its barcode rule and its line dialog.
//
// The window is created on first use and kept for the run. It sets itself up each time it is
// shown (FormActivate), not on the toolkit's activation events: those also arrive when the
// window's own dialogs close, which must change nothing.

#include "common/documents/document_host.h"
#include "common/documents/save_pipeline.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/party_panel.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class Dataset;
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace ui {

class BarcodePanel;
class NumberEdit;

struct EntryTexts {
    QString partyLabel;       // "供货商："
    QString partyHint;        // the hint of the party box
    QString warehouseLabel;   // "进货仓库："
    QString numberLabel;      // "单号："
    QString dateLabel;        // "进货日期："
    QString dueLabel;         // "应付金额："
    QString paidLabel;        // "实付金额："
    QString accountLabel;     // "同时选择付款账户："
    QString directLabel;      // "本单商品直接入库"
    QString addButton;        // "老商品添加(F2)"
    QString newGoodsButton;   // "新商品添加(F9)"
    QString importItem;       // "从Excel导入采购进货单(&E)"
    QString exportItem;       // "导出采购进货单到Excel(&X)"
};

// The parts of the entry page a kind has.
struct EntryFeatures {
    bool money = true;          // due and paid
    bool settleMode = true;
    bool account = true;
    bool invoice = true;
    bool freight = true;
    bool directMove = true;     // goods move at once, without their acceptance or issue document
    bool originalNo = true;
    bool contract = true;
    bool orderImport = true;
    bool photos = true;
    bool importExport = true;
    bool newGoods = true;
    bool barcode = true;
    bool cellEditing = true;
};

using StateFlag = bool (*)(const common::RunState&);

struct EntryLayout {
    QString entryFormKey;               // "cgjh": the slot value of dialogs that still read it
    EntryTexts texts;
    EntryFeatures features;
    QList<LineGridColumn> columns;
    PartyPanelSpec party;
    QString linesDataset;               // "Q_Jhsp"
    QStringList closedDatasets;         // closed with the window besides the two above
    StateFlag directMoveShown = nullptr;    // goodsReceiptEnabled
    StateFlag paidFollowsDue = nullptr;     // purchasePaidDefault 0
    StateFlag orderImportShown = nullptr;   // purchaseOrderEnabled
    StateFlag photosShown = nullptr;        // purchasePhotoEnabled
};

enum class PrintMode { Print, Preview, Direct };

// The dialogs of other parts of the system that the window opens. A button whose dialog is
// not set stays hidden; the opener of the window fills in what exists.
struct DocumentDialogs {
    std::function<void()> pickGoods;                 // the goods picker; lines come back in the table
    std::function<QString()> newGoods;               // the new product's code, "" when cancelled
    std::function<bool()> addParty;                  // true when a party was saved
    std::function<void()> modifyParty;               // the current row of the party list
    std::function<void()> pickStaff;                 // refills and selects the handler combo
    std::function<void()> pickRemark;                // writes a phrase into the remark
    std::function<void()> contract;                  // leaves the contract number in handoffValue
    std::function<void(const QString& number)> photos;
    std::function<void()> importOrders;
    std::function<void()> importExcel;
    std::function<void()> exportExcel;
    std::function<void(const QString& number, PrintMode mode)> print;   // the entry page's document
    std::function<void(const QString& number)> printSaved;              // straight to the printer after a save
};

// What a kind's barcode rule did.
struct ScanOutcome {
    QString refusal;            // shown; nothing was written
    bool clearBox = false;      // with a refusal: the box is emptied
    QString number;             // the document's number afterwards
};

// A further page of a document window (pending documents, queries). F2 on it runs its search.
class DocumentPage {
public:
    virtual ~DocumentPage() = default;
    virtual void searchKey() = 0;
};

class DocumentWindow : public QDialog, public common::documents::DocumentHost {
    Q_OBJECT
public:
    DocumentWindow(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                   EntryLayout layout, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    const common::documents::DocKind& kind() const { return kind_; }
    const EntryLayout& layout() const { return layout_; }
    db::Dataset& lines() const { return lines_; }
    DocumentDialogs dialogs;

    // Adds a page after the entry page; a page that is a DocumentPage gets F2.
    int addPage(QWidget* page, const QString& caption);

    // ---- controls (named as the forms name them) -------------------------------------------
    QTabWidget* cxTab;
    QWidget* cxTab1;                 // the entry page
    QLineEdit* tghs;                 // party box
    QPushButton* btnSeleGhs;
    QComboBox* comCk;
    QLabel* jsn;                     // the number
    QDateEdit* dateCg;
    QWidget* buttonGroup;
    QPushButton* btnAdd;             // "老商品添加(F2)"
    QPushButton* btnNewGoods;        // "新商品添加(F9)"
    QPushButton* btnImportExport;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnPrint;
    QPushButton* btnContract;
    QLabel* lHtMsg;
    QPushButton* btnImportOrder;
    QPushButton* btnPhoto;
    LineGrid* grid;
    BarcodePanel* barcodePanel;
    QMenu* gridMenu;
    QAction* actAddLine;
    QAction* actModiLine;
    QAction* actDelLine;
    QAction* actPrintLine;
    QMenu* printMenu;
    QAction* actBarcodePanel;
    NumberEdit* tyfje;               // due
    NumberEdit* tsfje;               // paid
    QComboBox* comJsfs;
    QComboBox* comUser;
    QToolButton* btnUser;
    QLineEdit* tsn2;
    QLineEdit* tnote;
    QToolButton* btnDjbz;
    NumberEdit* tyf;
    NumberEdit* tbzf;
    QCheckBox* chkYf;
    QLineEdit* tfpno;
    NumberEdit* tfpje;
    QCheckBox* chkZj;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QFrame* accountPanel;
    QComboBox* comYhzh;
    PartyPanel* partyPanel;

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
    // F2 on the entry page: the goods picker.
    virtual void show_Add_Form();
    // The keys of the window; true when the key was the window's.
    bool FormKeyDown(int key);

    QString number() const { return number_; }
    QString documentDate() const;
    QString partyCode() const { return partyCode_; }
    int lineCount() const;
    bool entryAllowed() const { return entryAllowed_; }

    // ---- DocumentHost ---------------------------------------------------------------------
    common::documents::DocContext context(common::documents::DocTarget target) const override;
    void setNumber(const QString& number) override;
    void reloadEntryLines(const QString& number) override;
    void recomputeEntryTotals() override;
    void reloadPendingLines() override {}
    void recomputePendingHeader() override {}

    void reject() override;

protected:
    // The save's header and the kind's steps after it.
    virtual common::documents::SaveRequest saveRequest() = 0;
    virtual ScanOutcome scanBarcode(const QString& barcode) = 0;
    virtual void openLineDialog(common::documents::LineTarget target, const QString& goods, std::int64_t lineId) = 0;
    // After a save, before the next document starts.
    virtual void documentSaved(const QString& number);
    // The window closes; what the kind holds for the unsaved document is let go.
    virtual void windowClosed() {}

    // Values of the header controls.
    QString warehouseCode() const;
    QString handlerCode() const;
    double paidForSave() const;
    void setParty(const QString& code, const QString& name);
    void showLineButtons(bool hasLines);
    // Shows the message of an error that reached a handler.
    void showError(const std::exception& e);
    // While the pending page prints every listed document, showing the window changes nothing.
    void setContinuousPrint(bool on) { continuousPrint_ = on; }

    db::TF_DataModule& dm_;
    common::RunState& state_;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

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
    void setDateQuietly(const QDate& date);
    void takeParty(const QString& code, const QString& name);
    void addParty();
    void modifyParty();
    void cellEdited(int row, common::documents::CellField field, const QString& text);
    void printCurrent(PrintMode mode);
    bool closeQuery();
    void FormClose();
    void updateBarcodeMenuText(bool shown);
    bool previewKey(QKeyEvent& key);

    const common::documents::DocKind& kind_;
    EntryLayout layout_;
    db::Dataset& lines_;
    QString number_;
    QString partyCode_;
    bool entryAllowed_ = false;
    bool keep_ = false;              // the next set-up or new document only clears it
    bool continuousPrint_ = false;   // set while the pending page prints every listed document
    bool saving_ = false;
    bool settingDate_ = false;
};

}  // namespace ui
