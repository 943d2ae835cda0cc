/*
 * Assembles the purchase receipt window from layouts, column lists and callbacks, most of which
 * are functions that take the document kind or texts as parameters so they can serve other
 * purchase windows. The constructor gives the base window the kind, rules and layout, then fills
 * the dialogs slots with what printing, photos, header changes, contracts, order import and line
 * import should do. Those callbacks run later and read the window's state at that time. They hold
 * the data module and run state by reference, so both have to outlive the window.
 */
#include "purchasing/windows/receipt_window.h"

#include "ui/printing/document_print_window.h"
#include "common/printing/document_list.h"

#include "common/combo_sql.h"
#include "common/lookups.h"
#include "common/documents/window_rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/purchase_import.h"
#include "purchasing/receipt.h"
#include "purchasing/windows/header_dialog.h"
#include "purchasing/windows/order_lists.h"
#include "purchasing/windows/photo_dialog.h"
#include "ui/camera_source.h"
#include "purchasing/windows/purchase_dialogs.h"
#include "report/windows/printer_output.h"
#include "ui/documents/contract_dialog.h"
#include "ui/documents/trading_layouts.h"
#include "ui/documents/trade_panel.h"

namespace purchasing {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::textColumn;

namespace {

// Internal to this file, which keeps it apart from the function of the same name in
// receipt_pending_page.cpp. The window's pending page gets this one, through receiptLayout.
ui::PendingLayout receiptPendingLayout()
{
    ui::PendingLayout l;
    setSupplierPending(l);
    l.explanation = ui::pendingExplanation(QStringLiteral("采购单"));
    l.listColumns = ui::tradingPendingHead(kCJ, "应付金额", "实付金额");
    // Appended to the shared head, so these columns always follow the ones tradingPendingHead
    // returns.
    l.listColumns += {
        ui::costColumn("wfje", "欠款金额", true),
        ui::costColumn("j_yhje", "优惠金额", true),
        // The column of the settlement shows the account paid from.
        {QStringLiteral("j_kmmc"), QStringLiteral("结算方式")},
        ui::costColumn("j_yf", "运费", true),
        ui::costColumn("j_bzf", "包装费", true),
        {QStringLiteral("j_yffs"), QStringLiteral("付费方式")},
        {QStringLiteral("ht_sn"), QStringLiteral("合同编号")},
        {QStringLiteral("a_name"), QStringLiteral("操作员")},
        {QStringLiteral("u_name"), QStringLiteral("经办人")},
        {QStringLiteral("j_sn2"), QStringLiteral("原始单号")},
        {QStringLiteral("j_note"), QStringLiteral("备注")},
    };
    l.lineColumns = purchasePendingLines(kCJ, true);
    l.approveRight = {QStringLiteral("cggl"), 6};
    l.addLinesRight = {QStringLiteral("cggl"), 16};
    l.deleteRight = {QStringLiteral("cggl"), 17};
    return l;
}

}  // namespace

// Sets the object name and the three supplier texts and leaves the other fields as they are, so a
// caller can fill in the rest before or after.
void setSupplierPending(ui::PendingLayout& l)
{
    l.objectName = QStringLiteral("cxTab2");
    l.partyLabel = QStringLiteral("供货商：");
    l.allPartiesText = QStringLiteral("全部供货商");
    l.currentPartyText = QStringLiteral("当前供货商");
}

// Columns made through c take their field from the kind's LineColumns, so they follow its table.
// The textColumn ones and dj are fixed names that the lines query of any kind using this must
// return.
QList<ui::LineGridColumn> purchaseEntryColumns(const LineColumns& shape, ui::LineShapeColumns::Cells cells)
{
    using enum ui::LineField;
    const ui::LineShapeColumns c(shape, cells);
    return {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), c(Unit, "单位"),
            textColumn("gg_name", "产品规格"), textColumn("g_yjlx", "器械类型"), c(Price, "单价"), c(Qty, "数量"),
            c(TaxRate, "税率"), c(TaxPrice, "含税单价"), c(Discount, "折扣"),
            {QStringLiteral("dj"), QStringLiteral("折后价"), ColumnFormat::Amount, ColumnShow::Discount},
            c(Amount, "金额"), c(TaxAmount, "税额"), c(Total, "总金额"), textColumn("color_name", "注册证号"),
            c(BatchNo, "产品批号"), c(Produced, "生产日期"), c(Expiry, "有效期至"), c(SterileNo, "灭菌批号"),
            textColumn("g_sccs", "生产厂商"), c(Remark, "备注")};
}

// Built in pieces because the optional columns sit in the middle and the order of the list is the
// order given here. With numberAndAmounts there are 20 columns; without it the number, amount and
// tax amount drop out and 17 remain.
QList<ui::LineGridColumn> purchasePendingLines(const DocStorage& kind, bool numberAndAmounts)
{
    using enum ui::LineField;
    const ui::LineShapeColumns c(kind.line);
    QList<ui::LineGridColumn> columns;
    if (numberAndAmounts)
        columns.push_back({name(kind.number), QStringLiteral("单据号")});
    columns += {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("gg_name", "规格型号"),
                c(Unit, "单位"), c(Price, "单价"), c(Qty, "数量"), c(TaxRate, "税率"), c(TaxPrice, "含税单价"),
                c(Discount, "折扣"), {QStringLiteral("dj"), QStringLiteral("折后价"), ColumnFormat::Amount, ColumnShow::Discount}};
    if (numberAndAmounts)
        columns += {c(Amount, "金额"), c(TaxAmount, "税额")};
    columns += {c(Total, "总金额"), c(BatchNo, "生产批号"), c(Produced, "生产日期"), c(Expiry, "有效期"),
                c(SterileNo, "灭菌批号"), textColumn("a_name", "操作员"), c(Remark, "备注")};
    return columns;
}

ui::PartyPanelShape supplierPanel()
{
    ui::PartyPanelShape p;
    p.searchLabel = QStringLiteral("查找供货商(F2)：");
    p.datasetName = QStringLiteral("Q_Ghsxx");
    // The list shows the running balance the posting keeps in ghs_lwje.
    p.columns = {
        {QStringLiteral("ghs_sn"), QStringLiteral("编号")},
        {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
        {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
        {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
        {QStringLiteral("ghs_address"), QStringLiteral("联系地址")},
        {QStringLiteral("gt_name"), QStringLiteral("供货商类型")},
        {QStringLiteral("z_name"), QStringLiteral("所属地区")},
        {QStringLiteral("ghs_lwje"), QStringLiteral("我方应付金额")},
        {QStringLiteral("ghs_default"), QStringLiteral("默认供货商")},
        {QStringLiteral("ghs_forbid"), QStringLiteral("禁用")},
        {QStringLiteral("ghs_note"), QStringLiteral("备注")},
    };
    // ghs_jm is searched although no column shows it, so the supplier query has to return it all
    // the same.
    p.filterFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                      QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    p.codeField = QStringLiteral("ghs_sn");
    p.nameField = QStringLiteral("ghs_name");
    p.open = common::openSupplierList;
    return p;
}

ui::EntryLayout receiptLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Cgjh");
    l.texts.partyLabel = QStringLiteral("供货商：");
    l.texts.partyHint = QString::fromUtf16(ui::kPartySearchHint);
    l.texts.warehouseLabel = QStringLiteral("进货仓库：");
    l.texts.numberLabel = QStringLiteral("单号：");
    l.texts.dateLabel = QStringLiteral("进货日期：");
    l.texts.addButton = QStringLiteral("老商品添加(F2)");
    l.texts.newGoodsButton = QStringLiteral("新商品添加(F9)");
    l.texts.importItem = QStringLiteral("从Excel导入采购进货单(&E)");
    l.texts.exportItem = QStringLiteral("导出采购进货单到Excel(&X)");
    l.columns = purchaseEntryColumns(kCJ.line, ui::LineShapeColumns::Cells::Edited);
    // Assigned before the default supplier functions are set; done afterwards, it would overwrite
    // them, as supplierPanel leaves both unset.
    l.party = supplierPanel();
    l.party.defaultCode = common::getDefaultSupplierCode;
    l.party.defaultName = common::getDefaultSupplierName;
    l.linesDataset = QStringLiteral("Q_Jhsp");
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Shdj"), QStringLiteral("Q_Shsp")};

    // emplace returns a reference to the value inside l.trade, so the settings below land in the
    // layout itself. Emplacing or resetting l.trade again would invalidate t.
    ui::TradeLayout& t = l.trade.emplace(ui::tradeLayout(ui::MoneyWay::Paid));
    t.directLabel = QStringLiteral("本单商品直接入库");
    // These take the run state as an argument instead of capturing it, so they answer from the
    // settings passed at each call and the layout holds no reference to it.
    t.directMoveShown = [](const common::RunState& s) { return s.goodsReceiptEnabled; };
    t.orderImportShown = [](const common::RunState& s) { return s.purchaseOrderEnabled; };
    t.photosShown = [](const common::RunState& s) { return s.purchasePhotoEnabled; };

    l.pending = receiptPendingLayout();
    l.approval = ui::ApprovalLayout{QStringLiteral("TF_Cgjh_Check"), QStringLiteral("供货商："),
                                    QStringLiteral("应付金额："), QStringLiteral("实付金额："),
                                    QStringLiteral("付款账户："), QStringLiteral("j_sn2")};

    l.dialogs = receiptDialogs();
    return l;
}

// The flag picks the object name, the template and the model caption. A receipt passes false and
// gets TF_Cgjh_Import, kReceiptImportTemplate and 产品规格; the other two texts are the same for both.
ui::LineImportTexts purchaseImportTexts(bool order)
{
    return {order ? QStringLiteral("TF_Cgd_Import") : QStringLiteral("TF_Cgjh_Import"), QStringLiteral("采购单据导入"),
            QString::fromUtf16(order ? kOrderImportTemplate : kReceiptImportTemplate), QStringLiteral("选择要导入的 商品"),
            order ? QStringLiteral("规格型号") : QStringLiteral("产品规格")};
}

// The number, date, due and paid fields come from the kind's storage, while the supplier,
// warehouse and user names are fixed fields the list must contain.
common::DocumentList purchasePendingList(const QString& title, const DocStorage& kind, const QString& due,
                                         const QString& paid, const QString& originalNo)
{
    common::DocumentList list{title,
                              {
                                  {QStringLiteral("单据号"), name(kind.number), 26},
                                  {QStringLiteral("开单日期"), name(kind.date), 20},
                                  {QStringLiteral("供货商"), QStringLiteral("ghs_name"), 30},
                                  {QStringLiteral("仓库"), QStringLiteral("ck_name"), 18},
                                  {due, name(kind.due), 18, true},
                                  {paid, name(kind.paid), 18, true},
                                  {QStringLiteral("经办人"), QStringLiteral("u_name"), 14},
                                  {QStringLiteral("操作员"), QStringLiteral("a_name"), 14},
                              }};
    // An empty field name means the kind has no original number; the list then stays at eight
    // columns instead of nine.
    if (!originalNo.isEmpty())
        list.columns.push_back({QStringLiteral("原始单号"), originalNo, 22});
    return list;
}

common::DocumentList pendingReceiptsList()
{
    return purchasePendingList(QStringLiteral("采购审核单据清单"), kCJ, QStringLiteral("应付金额"),
                               QStringLiteral("实付金额"), QStringLiteral("j_sn2"));
}

// Replaces whatever dialogs.print held before. The window needs a trade panel, because the
// callback uses tradePanel() without checking it for null.
void setPurchaseEntryPrint(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state)
{
    // The callback outlives this call, so it keeps a copy of the pointer. dm and state are
    // captured by reference and refer to the caller's objects, not to anything local.
    ui::DocumentWindow* w = &window;
    window.dialogs.print = [w, &dm, &state](const QString& number, ui::PrintMode mode) {
        // Collected when printing is asked for, so the header, names and handler are those in the
        // window at that moment.
        const auto variables = receiptEntryPrintVariables(
            dm, state, w->header(), {w->partyName(), w->warehouseName(), w->tradePanel()->handlerName()});
        // Held through the base type so that one print call serves both outputs; the object lives
        // until printStoredDocument has returned.
        std::unique_ptr<report::ReportOutput> out;
        if (mode == ui::PrintMode::Preview)
            out = std::make_unique<report::PreviewOutput>(w);
        else
            out = std::make_unique<report::PrinterOutput>();
        printing::printStoredDocument(dm, state, number, name(w->kind().stored().printKey), *out, w, variables);
    };
}

TF_Cgjh::TF_Cgjh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, receiptKind(), receiptRules(), receiptLayout(), parent)
{
    // Saved receipts print on save and from the pending page without preview or printer dialog.
    printing::setSavedDocumentPrints(*this, dm_, state_, pendingReceiptsList());
    // The document reference passed in is ignored; the change works on this window.
    dialogs.changeHeader = [this](const DocRef&) { return changePurchaseHeader(*this, dm_, state_); };
    // "单据拍照": the photos under the number shown, saved or not; they follow it when the save
    // renumbers the receipt.
    dialogs.photos = [this](const QString& number) {
        TF_Cgjh_Pic photos(dm_, state_, number, ui::systemCamera(), this);
        photos.exec();
    };
    // "添加合同": the supplier contract of the receipt being entered.
    ui::offerContract(*this, dm_, state_);
    // "导入订单": approved orders' lines into the receipt being entered.
    dialogs.importOrders = [this] {
        TF_Cgjh_ImportDD dialog(dm_, state_, *this, this);
        // Called explicitly before exec, so the dialog is prepared by the time it is shown. The
        // first *this is the window it works for, the second its Qt parent.
        dialog.FormActivate();
        dialog.exec();
    };
    ui::offerLineImport(*this, dm_, state_, receiptLineImport(), purchaseImportTexts(false));
    ui::offerLineExport(*this);
    setPurchaseEntryPrint(*this, dm_, state_);
}

// The caller owns the window. A Qt parent also deletes its children, so if one is given the
// pointer has to be released or destroyed before the parent goes.
std::unique_ptr<TF_Cgjh> createPurchaseReceiptWindow(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
{
    return std::make_unique<TF_Cgjh>(dm, state, parent);
}

// Right 6 is the one the pending layout asks for when approving, so it is listed here beside 1 and
// 10; the rights for adding lines (16) and deleting (17) are not.
bool purchaseReceiptAllowed(db::TF_DataModule& dm, const common::RunState& state)
{
    return anyRight(dm, state, u"cggl", {1, 6, 10});
}

}  // namespace purchasing
