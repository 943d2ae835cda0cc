#pragma once
// A document kind's windows as data: the texts, columns and parts of its entry page, its trade
// panel, its pending page, its approval dialog and its line dialog, and the factories of the
// few dialogs that are the kind's own. See ui/documents/document_window.h for how they fit.

#include "common/documents/document_host.h"
#include "common/documents/goods_picker.h"
#include "common/documents/line_draft.h"
#include "common/documents/line_writer.h"
#include "posting/texts.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/texts.h"

#include <QStringList>
#include <functional>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

using StateFlag = bool (*)(const common::RunState&);

using posting::kApproveAllListQuestion;
using posting::kPrintAllQuestion;

// Money, settlement, handler, original number, freight, invoice, contract and photos: the
// part of the entry page that the trading kinds add.
struct TradeLayout {
    QString dueLabel;         // "应付金额："
    QString paidLabel;        // "实付金额："
    QString accountLabel;     // "同时选择付款账户："
    QString directLabel;      // "本单商品直接入库"
    StateFlag directMoveShown = nullptr;    // goodsReceiptEnabled
    StateFlag orderImportShown = nullptr;   // purchaseOrderEnabled
    StateFlag photosShown = nullptr;        // purchasePhotoEnabled
    bool freight = true;                    // freight and packing fee (with courierPrintEnabled)
    bool originalNo = true;                 // "原始单号：" (with useOriginalDocNo)
    bool invoice = true;                    // invoice number and amount (with invoiceEnabled)
};

// The "说明：" lines of a pending page that says what the approval changes: the kind's name
// ("采购单"), and whether the accounts change with the stock.
inline QStringList pendingExplanation(const QString& kind, bool accounts = true)
{
    return {QStringLiteral("说明："), QStringLiteral("“待审核”的") + kind + QStringLiteral("只有变成“已审核”状态后，"),
            accounts ? QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态")
                     : QStringLiteral("才能使库存量等信息发生变化。“已审核”状态"),
            QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")};
}

// The page of the pending documents.
struct PendingLayout {
    QString objectName;                   // "cxTab2"
    QStringList explanation;              // the lines of the "说明：" text
    QList<LineGridColumn> listColumns;    // the pending documents (Q_Shdj)
    QList<LineGridColumn> lineColumns;    // the lines of the selected one (Q_Shsp)
    QString partyLabel;                   // "供货商："
    QString allPartiesText;               // "全部供货商": the search's no-filter word
    QString currentPartyText;             // "当前供货商": the same
    QString approveAllQuestion = QString::fromUtf16(kApproveAllListQuestion);
    // Kinds approved as they were saved, without the approval dialog: asked before the
    // selected document is approved (posting::kApproveOneQuestion).
    QString approveOneQuestion;
    common::documents::RightRef approveRight;   // cggl 6
    common::documents::RightRef addLinesRight;  // cggl 16
    // Deleting a pending document, and its lines (xsgl 19); unset: the page deletes nothing.
    common::documents::RightRef deleteRight;
    // "更改日期": the selected document's date, number and remark through TF_ModiDate, with the
    // right to change document dates.
    bool changesDate = false;
    // The caption of the button that changes the selected document's header (DocumentDialogs::changeHeader).
    QString changeHeaderButton = QStringLiteral("修改");
    // The caption before the search key.
    QString keyLabel = QStringLiteral("关键字：");
    // "审核全部" gathers the refusals of the documents it could not approve into one notice
    // instead of one box each.
    bool refusalsInOneBox = false;
};

// "单据审核确认" over the selected pending document.
struct ApprovalLayout {
    QString objectName;       // "TF_Cgjh_Check"
    QString partyLabel;       // "供货商："
    QString dueLabel;         // "应付金额："
    QString paidLabel;        // "实付金额："
    QString accountLabel;     // "付款账户："
    QString originalNoField;  // "j_sn2"
    bool settlement = true;   // "结算方式：": the approver may change the settlement
    // The header stores due and paid negated (returns to a customer): shown and typed positive.
    bool negated = false;
};

// How an input of the line dialog is used: typed, only shown, or left out.
enum class InputUse { Typed, Shown, Hidden };

// The money inputs of a line: price, tax, tax price, discount and total as the rights and the
// settings show them; the price alone; or none, for a line of quantities.
enum class LineMoneyInputs { All, PriceOnly, None };

// An input of a kind's own, below the shared ones, holding LineDraft::extras[name]: a figure,
// a text, an item of a list, a date; or only shown: the extra's text (Label), the price after
// the discount as the form has it (NetPrice).
struct LineInput {
    enum class Type { Amount, Qty, Text, Choice, Date, Label, NetPrice };
    QString name = {};        // "salePrice"
    QString caption = {};     // "售价"
    Type type = Type::Amount;
    QString objectName = {};  // "tsj"
    bool readOnly = false;
    StateFlag shown = nullptr;   // null: always
    QString toolTip = {};
    int decimals = -1;        // of an amount; -1 the settings' amount decimals
    int maxLength = 64;       // of a text; 0 as long as typed
};

// The line dialog: its captions, the inputs it has and how each is used, its own inputs, and
// its tabs (the warehouse's batches, the goods' history, the quotes), each over a dataset of the
// data module that the kind's rules fill. A kind's line dialog is this layout over its rules.
// A picker of the goods' (code and name) price in the line's unit: the price chosen, nullopt
// when none was.
using SalePricePicker = std::function<std::optional<double>(
    db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const QString& goods,
    const QString& name, const QString& unit)>;

struct LineDialogLayout {
    QString objectName;       // "TF_Cgjh_Sele"
    QString caption;          // "商品信息(采购进货)"; a "%1" stands for the document kind's caption
    QString inputsTitle;      // "进货信息"
    QString qtyLabel = QStringLiteral("数量");
    QString priceLabel;       // "参考进价"
    LineMoneyInputs money = LineMoneyInputs::All;
    // The price of PriceOnly: when it shows; null with the right to see the kind's prices.
    StateFlag priceShown = nullptr;
    bool unit = true;         // the unit list, with auxiliary units on
    // The goods' model, unit, registration, maker and remark beside code, name and stock.
    bool goodsDetails = true;
    InputUse batchNo = InputUse::Typed;
    InputUse sterileNo = InputUse::Typed;
    InputUse produced = InputUse::Typed;
    InputUse expiry = InputUse::Typed;
    InputUse remark = InputUse::Typed;
    int batchNoLength = 32;   // the longest batch and sterilisation numbers typed
    int remarkLength = 64;
    // With LineMoneyInputs::All: whether the total shows (null: with the right to see the
    // kind's prices), and whether price and tax price may be typed (null: they may).
    StateFlag totalShown = nullptr;
    StateFlag priceEditable = nullptr;
    StateFlag taxPriceEditable = nullptr;
    // The tabs, the batch tab too, show only to who sees the kind's prices.
    bool tabsWithPrices = false;
    // Leaving the production date proposes the expiry, the goods' shelf life after it: a day
    // earlier with `expiryDayBefore` where expiries are kept to the day, "空" unticked with
    // `proposalFillsExpiry`.
    bool expiryDayBefore = false;
    bool proposalFillsExpiry = false;
    QList<LineInput> inputs;
    // The tab of the goods' batches in the warehouse, first of the tabs, over the rules'
    // lineBatches; "" for none.
    QString batchTab;
    QString batchDataset;     // "Q_Tkcpc"
    bool batchReceivedDate = false;   // with "进货日期"
    QString historyTab;       // "该商品进货记录"
    QString quotesTab;        // "报价记录"
    QList<LineGridColumn> historyColumns;
    QList<LineGridColumn> quotesColumns;
    // The datasets of the two tabs, as the data module names them; "" for a kind without that
    // tab (a lending's dialog has only its batch tab).
    QString historyDataset;   // "Q_JhLs"
    QString quotesDataset;    // "Q_Zjbj"
    int width = 860;
    int height = 560;
    // The sale-price picker of the button "btnSpsj" beside the price, which writes the price
    // picked as if typed; the sale lines have it, the purchase lines not (no button).
    SalePricePicker pricePicker;
};

enum class PrintMode { Print, Preview, Direct };

// The dialogs of other parts of the system that the window opens. A button whose dialog is
// not set stays hidden; the opener of the window fills in what exists.
struct DocumentDialogs {
    // Creates a product and answers its code, "" when cancelled; the caller opens the line
    // dialog for it.
    std::function<QString()> newGoods;
    std::function<bool()> addParty;                  // true when a party was saved
    std::function<void()> modifyParty;               // the current row of the party list
    // The staff picker: the person picked, nullopt when it was left. The window refills its
    // handler list by its kind and selects him there.
    std::function<std::optional<QString>()> pickStaff;
    // The remark phrases: the remark chosen ("" for none), nullopt when the dialog was left. The
    // window writes it into its remark.
    std::function<std::optional<QString>()> pickRemark;
    // The contract of the document: a new one for the party, or the `current` one changed;
    // answers its number, "" for none.
    std::function<QString(const QString& current)> contract;
    std::function<void(const QString& number)> photos;
    std::function<void()> importOrders;
    // The gift picker of "添加赠品" for that document: what it put onto it, as KindDialogs::picker.
    std::function<std::optional<common::documents::TransferOutcome>(common::documents::DocTarget target)> gifts;
    std::function<void()> importExcel;
    // The entry page's extra command (EntryTexts::extraButton); the lines are read back afterwards.
    std::function<void()> extraCommand;
    // The collect command (EntryTexts::collectButton), shown while `collectShown` says so: given
    // the number, its line count and the paid amount, the amount now paid, or nullopt for no change.
    std::function<std::optional<double>(const QString& number, int lineCount, double paid)> collect;
    std::function<bool()> collectShown;
    std::function<void()> exportExcel;
    // "条码打印" of the lines' menu: the document's goods into the barcode label queue; the item
    // is there only where this is set.
    std::function<void(const QStringList& goods)> queueLabels;
    std::function<void(const QString& number, PrintMode mode)> print;   // the entry page's document
    std::function<void(const QString& number)> printSaved;              // straight to the printer after a save
    std::function<void(const QString& number)> view;                    // a saved document's preview
    // The pending page's "连续打印": the listed documents in list order straight to the printer,
    // asking nothing more (no style, no printer dialog).
    std::function<void(const QStringList& numbers)> printEach;
    // The pending page's "打印": the pending list, as the page lists it, in the kind's list layout.
    std::function<void(const db::Dataset& rows)> printList;
    // The pending page's "修改" and "更改日期(&Z)": the header of the selected document; true when
    // it was changed.
    std::function<bool(const common::documents::DocRef& doc)> changeHeader;
    // The pending page's "查看合同": the contract of that number.
    std::function<void(const QString& contract)> viewContract;
};

// A kind's line dialog opened over `parent` for the line `request` names of `host`'s document;
// the line written, or nullopt when the dialog was left.
using LineDialogOpener = std::function<std::optional<common::documents::LineWritten>(
    db::TF_DataModule& dm, common::RunState& state, QWidget* parent, const common::documents::DocumentHost& host,
    const common::documents::LineRequest& request)>;

// The dialogs that are a kind's own. Each writes what it writes and returns; the window
// refreshes itself afterwards. ui::kindDialogs (ui/documents/goods_picker.h) makes both from
// the kind's layouts.
struct KindDialogs {
    LineDialogOpener lineDialog;
    // The goods picker; what it put onto the document, or nullopt when nothing went over.
    std::function<std::optional<common::documents::TransferOutcome>(
        db::TF_DataModule& dm, common::RunState& state, QWidget* parent, const common::documents::DocumentHost& host,
        common::documents::DocTarget target, const DocumentDialogs& dialogs)>
        picker;
};

struct EntryTexts {
    QString partyLabel;       // "供货商："
    QString partyHint;        // the hint of the party box
    QString warehouseLabel;   // "进货仓库："
    // A second warehouse after the first, the one the goods go into ("调入仓库："; transfers): every
    // warehouse, the second one chosen when the window opens. "" for kinds with one warehouse.
    QString inWarehouseLabel;
    QString numberLabel;      // "单号："
    QString dateLabel;        // "进货日期："
    QString addButton;        // "老商品添加(F2)"
    QString newGoodsButton;   // "新商品添加(F9)"; "" for kinds that create no goods
    QString importItem;       // "从Excel导入采购进货单(&E)"
    QString exportItem;       // "导出采购进货单到Excel(&X)"
    QString addLineItem = QStringLiteral("新增商品(&V)");   // the grid menu's item of the goods picker
    QString giftsButton;      // "添加赠品"; "" for kinds without gift lines
    // The kind's one extra command of the entry page, also run by F7 ("整单退货(F7)"); "" for none.
    QString extraButton;
    // The command that collects the paid amount from elsewhere, also run by F6 ("微信收款(F6)");
    // "" for none.
    QString collectButton;
    // Refused before a picker opens when the window lists no warehouse; "" opens it anyway.
    QString noWarehouseText;
};

struct EntryLayout {
    QString objectName;                 // "TF_Cgjh"
    EntryTexts texts;
    QList<LineGridColumn> columns;
    // "经办人：" beside the remark of kinds without a trade panel (counts, transfers, losses): the
    // staff of the kind's staff flag, the first chosen. "" for none.
    QString handlerLabel;
    bool barcodeBox = true;             // the floating barcode box; kinds entered by batch have none
    PartyPanelShape party;
    QString linesDataset;               // "Q_Jhsp"
    QStringList closedDatasets;         // closed with the window besides the lines and parties
    std::optional<TradeLayout> trade;
    std::optional<PendingLayout> pending;
    std::optional<ApprovalLayout> approval;
    KindDialogs dialogs;
    // Kinds that share one window (losses and overflows): the type combo before the warehouse
    // switches the entry page between them, each with its caption and date label; the first is
    // the kind the window was made with. Empty for a window of one kind.
    struct KindChoice {
        QString text;                                   // "商品报损"
        const common::documents::DocKind* kind = nullptr;
        QString dateLabel;                              // "报损日期："
    };
    std::vector<KindChoice> kindChoices;
};

}  // namespace ui
