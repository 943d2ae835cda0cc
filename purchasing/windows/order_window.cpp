/*
 * Builds the purchase order window out of the receipt's parts. purchaseOrderLayout copies the
 * receipt layout and overrides what differs for orders, with orderPendingLayout supplying the page
 * where pending orders are approved, changed or deleted. The constructor hands that layout to the
 * base window together with the order kind and rules, and then attaches what needs an existing
 * window: printing, the header edit, line import and export, and the query page.
 */
#include "purchasing/windows/order_window.h"

#include "common/documents/window_rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/purchase_import.h"
#include "purchasing/purchase_order.h"
#include "purchasing/receipt.h"
#include "purchasing/receipt_picker.h"
#include "purchasing/texts.h"
#include "purchasing/windows/header_dialog.h"
#include "purchasing/windows/order_lists.h"
#include "purchasing/windows/purchase_dialogs.h"
#include "purchasing/windows/receipt_window.h"
#include "report/windows/printer_output.h"
#include "ui/documents/trading_layouts.h"
#include "ui/documents/trade_panel.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"

#include <QLabel>
#include <QTabWidget>

namespace purchasing {

using namespace common::documents;

namespace {

ui::PendingLayout orderPendingLayout()
{
    ui::PendingLayout l;
    setSupplierPending(l);
    l.explanation = {QStringLiteral("说明："), QStringLiteral("“待审核”的采购订单只有变成“已审核”状态后，"),
                     QStringLiteral("才能导入采购进货单。“已审核”状态的单据不允许"),
                     QStringLiteral("再修改，“待审核”的允许修改。")};
    // This assignment replaces the whole column list, so the order's own columns have to be
    // appended after it.
    l.listColumns = ui::tradingPendingHead(kCD, "应付金额", "实付金额");
    l.listColumns += {
        {QStringLiteral("j_kmmc"), QStringLiteral("结算方式")},
        {QStringLiteral("a_name"), QStringLiteral("操作员")},
        {QStringLiteral("u_name"), QStringLiteral("经办人")},
        {QStringLiteral("gl_djh2"), QStringLiteral("原始单号")},
        {QStringLiteral("j_note"), QStringLiteral("备注")},
    };
    l.lineColumns = purchasePendingLines(kCD, false);
    l.approveOneQuestion = QString::fromUtf16(kOrderApproveQuestion);
    // Approving takes right 14 while changing lines and deleting take 13, so a user can hold
    // either one without the other.
    l.approveRight = {QStringLiteral("cggl"), 14};
    // Changing a pending order's lines and deleting it is entering orders.
    l.addLinesRight = {QStringLiteral("cggl"), 13};
    l.deleteRight = {QStringLiteral("cggl"), 13};
    return l;
}

}  // namespace

ui::EntryLayout purchaseOrderLayout()
{
    // Whatever is not overridden below stays as the receipt has it, so a change to receiptLayout
    // reaches the order window too.
    ui::EntryLayout l = receiptLayout();
    l.objectName = QStringLiteral("TF_Cgd");
    l.texts.dateLabel = QStringLiteral("订货日期：");
    l.texts.warehouseLabel = QStringLiteral("收货仓库：");
    // Lines change only through the line dialog, the picker and the barcode box.
    l.columns = purchaseEntryColumns(kCD.line, ui::LineShapeColumns::Cells::Shown);
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Shdj"), QStringLiteral("Q_Shsp"),
                        QStringLiteral("Q_Cgd"),       QStringLiteral("Q_Cgsp"), QStringLiteral("Q_Cgsp2")};
    // Relies on receiptLayout having filled `trade`; the reference edits the layout's own copy in
    // place.
    ui::TradeLayout& t = *l.trade;
    t.directMoveShown = nullptr;
    t.orderImportShown = nullptr;
    t.photosShown = nullptr;
    t.freight = false;
    l.pending = orderPendingLayout();
    // Drops the approval part that came with the receipt layout; orders are approved from the
    // pending page, by the question set there.
    l.approval.reset();
    l.dialogs = orderDialogs();
    return l;
}

// ---- the window ----------------------------------------------------------------------------

TF_Cgd::TF_Cgd(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, purchaseOrderKind(), purchaseOrderRules(), purchaseOrderLayout(), parent)
{
    // Saved orders print on save and from the pending page; the page has no list print and no
    // continuous print.
    printing::setSavedDocumentPrints(*this, dm_, state_, {});
    // Has to follow setSavedDocumentPrints, so that no handler set by that call remains.
    dialogs.printEach = nullptr;
    dialogs.changeHeader = [this](const DocRef&) { return changePurchaseHeader(*this, dm_, state_); };
    ui::offerLineImport(*this, dm_, state_, orderLineImport(), purchaseImportTexts(true));
    ui::offerLineExport(*this);
    setPurchaseEntryPrint(*this, dm_, state_);
    query = new OrderQueryPage(dm, state, pages());
    pages()->addTab(query, QStringLiteral("采购订单查询"));
    connect(pages(), &QTabWidget::currentChanged, this, [this](int) {
        // enter() resets the filters to their opening values before it searches, so leaving the
        // tab and coming back shows current orders but loses the user's search.
        if (pages()->currentWidget() == query)
            query->enter();
    });
}

bool purchaseOrderAllowed(db::TF_DataModule& dm, const common::RunState& state)
{
    // One of the three rights is enough to open the window.
    return anyRight(dm, state, u"cggl", {13, 14, 15});
}

}  // namespace purchasing
