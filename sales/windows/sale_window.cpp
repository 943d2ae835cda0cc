/*
 * Puts the sales window together from shared parts. saleLayout describes the entry page, the
 * pending page and the approval dialog as data, and DocumentWindow runs them under the sale's kind
 * and rules. The TF_Spxs constructor then attaches what a layout cannot hold: printing, order
 * import, contract, header change, gifts, and import and export of lines. These are callbacks that
 * read the window when they are called, so they work on the document as it is at that moment.
 */
#include "sales/windows/sale_window.h"

#include "common/combo_sql.h"
#include "common/documents/window_rights.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "sales/sale.h"
#include "sales/windows/header_dialogs.h"
#include "sales/sale_import.h"
#include "sales/windows/order_takeover_dialog.h"
#include "sales/windows/sale_dialogs.h"
#include "ui/documents/trading_layouts.h"
#include "sales/windows/sales_family.h"

#include "common/printing/document_list.h"
#include "common/printing/document_print.h"
#include "ui/printing/document_print_window.h"
#include "ui/documents/contract_dialog.h"
#include "ui/documents/line_import_wizard.h"
#include "ui/documents/trade_panel.h"
#include "ui/messages.h"

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;

namespace {

// The shared customer settings are put in first, and the sale's own texts and columns are set
// after them, so a value set here is the one that stays.
ui::PendingLayout pendingLayout()
{
    ui::PendingLayout l;
    setCustomerPending(l);
    l.explanation = {QStringLiteral("说明："), QStringLiteral("“待审核”的销售单不会使库存减少，"),
                     QStringLiteral("不影响帐务，且允许修改。“已审核”的单据会影响"),
                     QStringLiteral("帐务，且不允许修改。")};
    // The shared head comes first and the sale's own columns are appended, so the order of the
    // list depends on both statements.
    l.listColumns = ui::tradingPendingHead(kXS, "应收金额", "实收金额");
    l.listColumns += {
        ui::costColumn("ls_yhje", "优惠金额", true),
        ui::costColumn("wfje", "欠款金额", true),
        // The column of the settlement shows the account received on.
        {QStringLiteral("ls_kmmc"), QStringLiteral("结算方式")},
        {QStringLiteral("ls_yf"), QStringLiteral("运费"), ColumnFormat::Amount, ColumnShow::Always, std::nullopt, true},
        {QStringLiteral("ls_bzf"), QStringLiteral("包装费"), ColumnFormat::Amount, ColumnShow::Always, std::nullopt, true},
        {QStringLiteral("ls_yffs"), QStringLiteral("付费方式")},
        {QStringLiteral("ht_sn"), QStringLiteral("合同编号")},
        {QStringLiteral("u_name"), QStringLiteral("经办人")},
        {QStringLiteral("a_name"), QStringLiteral("操作员")},
        {QStringLiteral("gl_djh2"), QStringLiteral("原始单号")},
        {QStringLiteral("ls_note"), QStringLiteral("备注")},
    };
    using enum ui::LineField;
    // A pending sale's price, quantity, tax and discount are typed in its lines, as on the entry page.
    const ui::LineShapeColumns c(kXS.line, ui::LineShapeColumns::Cells::Edited);
    // Cost columns appear here under ColumnShow::Cost, while the entry page has none. The field
    // names come from kXS.line through the shape, so the grid follows the sale's storage.
    l.lineColumns = {
        ui::textColumn("g_sn", "商品编号"),
        ui::textColumn("g_name", "商品名称"),
        c(Unit, "单位"),
        ui::textColumn("gg_name", "规格型号"),
        ui::textColumn("g_yjlx", "器械类型"),
        c.extra("unitCost", "成本价", ColumnFormat::Amount, ColumnShow::Cost),
        c.extra("retail", "零售价", ColumnFormat::Amount, ColumnShow::Retail),
        c(Price, "单价"),
        c(Qty, "数量"),
        c(TaxRate, "税率"),
        c(TaxPrice, "含税单价"),
        c(Discount, "打折率"),
        c.extra("totalCost", "总成本", ColumnFormat::Amount, ColumnShow::Cost),
        c(Amount, "金额"),
        c(TaxAmount, "税额"),
        c(Total, "总金额"),
        c(BatchNo, "生产批号"),
        c(Produced, "生产日期"),
        c(Expiry, "有效期至"),
        c(SterileNo, "灭菌批号"),
        ui::textColumn("a_name", "操作员"),
        c(Remark, "备注"),
    };
    // Approving, adding lines and deleting are three separate rights in the xsgl group. Right 7 is
    // also one of those that open the window, see saleWindowAllowed.
    l.approveRight = {QStringLiteral("xsgl"), 7};
    l.addLinesRight = {QStringLiteral("xsgl"), 18};
    l.deleteRight = {QStringLiteral("xsgl"), 19};
    return l;
}

}  // namespace

// The printed list of pending sales. Its field names have to exist in the pending page's dataset,
// since the constructor hands this list to the printing of saved documents.
common::DocumentList pendingSalesList()
{
    return {QStringLiteral("销售审核单据清单"),
            {
                {QStringLiteral("单据号"), QStringLiteral("gl_djh"), 26},
                {QStringLiteral("开单日期"), QStringLiteral("ls_xsrq"), 20},
                {QStringLiteral("客户名称"), QStringLiteral("kh_name"), 30},
                {QStringLiteral("仓库"), QStringLiteral("ck_name"), 18},
                {QStringLiteral("应收金额"), QStringLiteral("ls_yfje"), 18, true},
                {QStringLiteral("实收金额"), QStringLiteral("ls_sfje"), 18, true},
                {QStringLiteral("经办人"), QStringLiteral("u_name"), 14},
                {QStringLiteral("操作员"), QStringLiteral("a_name"), 14},
                {QStringLiteral("原始单号"), QStringLiteral("gl_djh2"), 22},
            }};
}

// Builds the whole window layout as a value, without touching the database. setCustomerEntry runs
// before the sale's texts, so that the texts assigned here replace shared ones.
ui::EntryLayout saleLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Spxs");
    setCustomerEntry(l);
    l.texts.warehouseLabel = QStringLiteral("出货仓库：");
    l.texts.dateLabel = QStringLiteral("出货日期：");
    l.texts.addButton = QStringLiteral("商品添加(F2)");
    l.texts.importItem = QStringLiteral("从Excel导入商品销售单(&E)");
    l.texts.exportItem = QStringLiteral("导出商品销售单到Excel(&X)");
    l.texts.addLineItem = QStringLiteral("增加商品(&V)");
    l.texts.giftsButton = QStringLiteral("添加赠品");
    l.texts.collectButton = QStringLiteral("微信收款(F6)");
    using enum ui::LineField;
    const ui::LineShapeColumns c(kXS.line, ui::LineShapeColumns::Cells::Edited);
    // The discounted price sj is a plain display column, as it is worked out and not entered.
    // Amount and tax are wrapped in unsummed, while the total is not, so the footer does not add
    // up parts beside their total.
    l.columns = {
        ui::textColumn("g_sn", "商品编号"),
        ui::textColumn("g_name", "商品名称"),
        c(Unit, "单位"),
        ui::textColumn("gg_name", "产品规格"),
        ui::textColumn("g_yjlx", "器械类型"),
        c.extra("retail", "零售价", ColumnFormat::Amount, ColumnShow::Retail),
        c(Price, "单价"),
        c(Qty, "数量"),
        c(TaxRate, "税率"),
        c(TaxPrice, "含税单价"),
        c(Discount, "折扣"),
        {QStringLiteral("sj"), QStringLiteral("折后价"), ColumnFormat::Amount, ColumnShow::Discount},
        unsummed(c(Amount, "金额")),
        unsummed(c(TaxAmount, "税额")),
        c(Total, "总金额"),
        ui::textColumn("color_name", "注册证号"),
        c(Produced, "生产日期"),
        c(BatchNo, "生产批号"),
        c(Expiry, "有效期至"),
        c(SterileNo, "灭菌批号"),
        ui::textColumn("g_sccs", "生产厂商"),
        c(Remark, "备注"),
    };
    l.linesDataset = QStringLiteral("Q_Lsxssp");

    // emplace returns a reference to the trade layout inside l, so the lines below change the
    // layout itself and not a copy.
    ui::TradeLayout& t = l.trade.emplace(ui::tradeLayout(ui::MoneyWay::Received));
    t.directLabel = QStringLiteral("本单商品直接出库");
    // The two conditions are functions of the run state, so the window can ask them with its
    // current settings instead of fixing them while the layout is built.
    t.directMoveShown = [](const common::RunState& s) { return s.goodsIssueEnabled; };
    t.orderImportShown = [](const common::RunState& s) { return s.salesOrderEnabled; };

    l.pending = pendingLayout();
    // The fields are filled by position, so the order of these strings has to follow
    // ApprovalLayout.
    l.approval = ui::ApprovalLayout{QStringLiteral("TF_Spxs_Check"), QStringLiteral("客户名称："),
                                    QStringLiteral("应收金额："), QStringLiteral("实收金额："),
                                    QStringLiteral("收款账户："), QStringLiteral("gl_djh2")};

    l.dialogs = saleDialogs();
    return l;
}

// The base class builds the window from the layout first; the extras below need its pages and
// dialogs to exist. The callbacks capture this and are kept by the window, so they must not be
// called once it is gone.
TF_Spxs::TF_Spxs(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, saleKind(), saleRules(), saleLayout(), parent)
{
    const QString kind = name(saleKind().stored().printKey);
    // Saved sales print on save and from the pending page without preview or printer dialog.
    printing::setSavedDocumentPrints(*this, dm_, state_, pendingSalesList());
    // The entry page prints the sale as it stands on screen, saved or not.
    setEntryPrint(*this, dm_, state_, kind, [this] {
        // Header, names and handler are read when printing starts, so changes not yet saved are on
        // the paper too.
        return saleEntryPrintVariables(dm_, state_, header(), {partyName(), warehouseName(), tradePanel()->handlerName()});
    }, [this] { return state_.askSalesPrintStyle; });
    // "导入订单": approved orders into the sale being entered.
    dialogs.importOrders = [this] {
        // The window passes itself as the document host, which is how the imported orders find the
        // sale being entered.
        TF_Spxs_ImportDD dialog(dm_, state_, *this, this);
        dialog.exec();
    };
    // "添加合同": the customer contract of the sale being entered.
    ui::offerContract(*this, dm_, state_);
    offerHeaderChange<TF_ModiDateXs>(*this, dm_, state_);
    // "添加赠品" of both pages: gift lines through the gift picker.
    dialogs.gifts = [this, gifts = giftDialogs()](DocTarget target) {
        // The target tells the entry page from the pending page, so one callback serves both. The
        // gift dialogs are captured by value and live as long as the callback; the window's own
        // dialogs are passed as they stand at the time of the call.
        return gifts.picker(dm_, state_, this, *this, target, dialogs);
    };
    ui::offerLineImport(*this, dm_, state_, saleLineImport(),
                        {QStringLiteral("TF_Spxs_Import"), QStringLiteral("销售单数据导入"),
                         QString::fromUtf16(kSaleImportTemplate), QStringLiteral("选择要导入的商品"),
                         QStringLiteral("规格型号")});
    ui::offerLineExport(*this);
}

// The caller owns the window. If a parent is given, the window has to be released before the
// parent is destroyed, because Qt deletes the children of a destroyed parent.
std::unique_ptr<TF_Spxs> createSaleWindow(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
{
    return std::make_unique<TF_Spxs>(dm, state, parent);
}

// Any one of the three rights is enough. Right 7 is the approval right of the pending page, so an
// operator who may approve sales but has neither of the other two can still open the window.
bool saleWindowAllowed(db::TF_DataModule& dm, const common::RunState& state)
{
    return anyRight(dm, state, u"xsgl", {1, 7, 11});
}

}  // namespace sales
