#include "apps/corvane/module_windows.h"

#include "ui/printing/document_print_window.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "finance/windows/cash_journal_window.h"
#include "finance/windows/dealings_window.h"
#include "finance/windows/account_card_window.h"
#include "finance/windows/assets_window.h"
#include "finance/windows/expenses_window.h"
#include "finance/windows/invoice_window.h"
#include "finance/windows/ledger_window.h"
#include "finance/windows/settle_dialog.h"
#include "finance/windows/statements_window.h"
#include "finance/windows/voucher_list_window.h"
#include "masterdata/windows/courier_windows.h"
#include "masterdata/windows/customer_windows.h"
#include "masterdata/windows/department_windows.h"
#include "masterdata/barcode_labels.h"
#include "masterdata/windows/goods_dialog_set.h"
#include "masterdata/windows/goods_list_window.h"
#include "masterdata/windows/label_window.h"
#include "masterdata/windows/new_goods_dialog.h"
#include "masterdata/windows/price_dialogs.h"
#include "masterdata/windows/salesman_window.h"
#include "masterdata/windows/supplier_dialogs.h"
#include "masterdata/windows/supplier_list_window.h"
#include "masterdata/windows/warehouse_window.h"
#include "members/windows/card_settings_window.h"
#include "members/windows/gift_items_window.h"
#include "members/windows/gift_records_window.h"
#include "members/windows/member_window.h"
#include "members/windows/mobile_pay_windows.h"
#include "members/windows/price_table_window.h"
#include "pos/windows/print_settings_dialog.h"
#include "pos/windows/till_reports_window.h"
#include "posting/gift_instalments.h"
#include "purchasing/photos.h"
#include "purchasing/windows/photo_dialog.h"
#include "purchasing/windows/purchase_query_window.h"
#include "purchasing/windows/order_window.h"
#include "purchasing/windows/acceptance_window.h"
#include "purchasing/windows/receipt_window.h"
#include "purchasing/windows/return_window.h"
#include "report/windows/printer_output.h"
#include "report/windows/template_list_window.h"
#include "sales/windows/contract_windows.h"
#include "sales/windows/sale_window.h"
#include "sales/windows/return_window.h"
#include "sales/windows/sales_query_window.h"
#include "sales/windows/order_window.h"
#include "sales/windows/issue_window.h"
#include "sales/windows/lending_window.h"
#include "sales/windows/quotation_window.h"
#include "sales/windows/service_entry.h"
#include "sales/windows/service_query.h"
#include "sales/texts.h"
#include "ui/camera_source.h"
#include "ui/documents/line_dialog.h"
#include "ui/messages.h"
#include "shell/login.h"
#include "statistics/windows/goods_sales_window.h"
#include "statistics/windows/purchase_window.h"
#include "statistics/windows/business_analysis_window.h"
#include "statistics/windows/daily_report_window.h"
#include "statistics/windows/ranking_window.h"
#include "statistics/windows/salesman_window.h"
#include "statistics/windows/document_query_window.h"
#include "statistics/windows/stock_flow_window.h"
#include "stock/windows/batch_watch_windows.h"
#include "stock/windows/count_window.h"
#include "stock/windows/loss_window.h"
#include "stock/windows/maintainer_windows.h"
#include "stock/windows/maintenance_query.h"
#include "stock/windows/maintenance_window.h"
#include "stock/windows/opening_window.h"
#include "stock/windows/average_cost_window.h"
#include "stock/windows/split_bundle_window.h"
#include "stock/windows/stock_alarm_window.h"
#include "stock/windows/stock_cost_window.h"
#include "stock/windows/stock_query_window.h"
#include "stock/windows/transfer_window.h"
#include "shell/windows/admin_windows.h"
#include "shell/windows/backup_window.h"
#include "shell/windows/branch_windows.h"
#include "shell/windows/cleanup_window.h"
#include "shell/windows/daily_mail_window.h"
#include "shell/windows/maintenance_hub.h"
#include "shell/windows/gsp_window.h"
#include "shell/windows/grid_hint_window.h"
#include "shell/windows/guide_window.h"
#include "shell/windows/help_window.h"
#include "shell/windows/lock_window.h"
#include "shell/windows/login_window.h"
#include "shell/windows/notepad_window.h"
#include "shell/windows/operator_windows.h"
#include "shell/windows/password_window.h"
#include "shell/windows/reminder_windows.h"
#include "shell/windows/remark_windows.h"
#include "shell/windows/staff_windows.h"
#include "shell/windows/role_window.h"
#include "shell/windows/settings_window.h"
#include "shell/windows/skin_window.h"
#include "shell/windows/tip_window.h"
#include "shell/windows/today_reminders_window.h"

#include "db/data_module.h"

namespace corvane {

using namespace shell;

namespace {

// Windows made from the context itself.
template <class W>
WindowFactory make()
{
    return [](const WindowContext& c) -> std::unique_ptr<QDialog> { return std::make_unique<W>(c); };
}

// Windows that take the data module and the run-time state.
template <class W>
WindowFactory withState()
{
    return [](const WindowContext& c) -> std::unique_ptr<QDialog> {
        return std::make_unique<W>(c.dm, c.state, c.parent);
    };
}

// The login dialog of a change of operator; the start's login is shown by the main window.
std::unique_ptr<QDialog> makeOperatorChange(const WindowContext& c)
{
    return std::make_unique<TF_Login>(c.dm, c.state, LoginMode::ChangeOperator, backOfficeLoginSteps(), c.parent);
}

// The help window's buttons open the tip of the day and today's reminders per use.
std::unique_ptr<QDialog> makeHelp(const WindowContext& c)
{
    auto help = std::make_unique<TF_Rjbz>(c.dm, c.state, c.parent);
    ModuleWindows* windows = &c.windows;
    help->showTipOfTheDay = [windows](QWidget*) { windows->open(u"TF_Mryt"); };
    help->showReminders = [windows](QWidget*) { windows->open(u"TF_Sjtx"); };
    return help;
}

// Today's reminders open the reminder management, as the expiry query does.
std::unique_ptr<QDialog> makeTodayReminders(const WindowContext& c)
{
    auto w = std::make_unique<TF_Sjtx>(c.dm, c.state, c.parent);
    ModuleWindows* windows = &c.windows;
    w->openManagement = [windows](QWidget*) { windows->open(u"TF_Sjtxgl2"); };
    return w;
}

// The hint shown before a grid's layout is changed by hand.
std::function<void(QWidget*)> gridLayoutHint(const WindowContext& c)
{
    return [s = &c.state, windows = &c.windows](QWidget* parent) {
        shell::TF_GridMsg hint(*s, parent);
        windows->runModal(hint);
    };
}

// Windows that take the data module and the run-time state and show the layout hint before
// their grids are rearranged.
template <class W>
WindowFactory withLayoutHint()
{
    return [](const WindowContext& c) -> std::unique_ptr<QDialog> {
        auto w = std::make_unique<W>(c.dm, c.state, c.parent);
        w->showLayoutHint = gridLayoutHint(c);
        return w;
    };
}

// The member window opens the card settings by name and the layout hint before its grids
// are rearranged.
std::unique_ptr<QDialog> memberWindow(const WindowContext& c)
{
    auto w = std::make_unique<members::TF_Hygl>(c.dm, c.state, c.parent);
    ModuleWindows* windows = &c.windows;
    w->openCardSettings = [windows](QWidget*) { windows->open(u"TF_Hyksz"); };
    w->showLayoutHint = gridLayoutHint(c);
    return w;
}

// The product list with the master-data dialogs that exist and the layout hint.
std::unique_ptr<QDialog> goodsList(const WindowContext& c)
{
    auto w = std::make_unique<masterdata::TF_Spxxgl>(c.dm, c.state, masterdata::withGoodsDialogs(c.dm, c.state),
                                                     c.parent);
    w->showLayoutHint = gridLayoutHint(c);
    return w;
}

// The prices per member class adjust a product's prices in the product master's dialog.
std::unique_ptr<QDialog> pricesPerClass(const WindowContext& c)
{
    auto w = std::make_unique<members::TF_Sptj>(c.dm, c.state, c.parent);
    w->adjustPrice = [&dm = c.dm, &state = c.state](QWidget* parent, const QString& code) {
        masterdata::TF_Spxxgl_Tj dialog(dm, state, code, parent);
        dialog.exec();
    };
    return w;
}

// The handler and remark buttons of a document window.
void setStaffAndRemarkDialogs(const WindowContext& c, ui::DocumentWindow& w)
{
    w.dialogs.pickStaff = [&dm = c.dm, &state = c.state, window = &w] { return pickStaff(dm, state, window); };
    w.dialogs.pickRemark = [&dm = c.dm, &state = c.state, window = &w] { return pickRemark(dm, state, window); };
}

// Opening stock; without a warehouse it leads to the warehouse list.
std::unique_ptr<QDialog> openingStock(const WindowContext& c)
{
    auto w = std::make_unique<stock::TF_Qcjz>(c.dm, c.state, c.parent);
    ModuleWindows* windows = &c.windows;
    w->openWarehouses = [windows] { windows->open(u"TF_Ckgl"); };
    return w;
}

// The stock query opens the purchase-sale-stock statistics of one product per use and shows
// the layout hint before its grid is rearranged.
std::unique_ptr<QDialog> stockQuery(const WindowContext& c)
{
    auto w = std::make_unique<stock::TF_Kccx>(c.dm, c.state, c.parent);
    ModuleWindows* windows = &c.windows;
    w->openStockDetail = [windows](const QString& caption, const QString& goods) {
        const auto onGoods = [&goods](QDialog& d) {
            if (auto* flow = dynamic_cast<statistics::TF_Jxctj*>(&d))
                flow->handGoods(goods);
        };
        windows->open(u"TF_Jxctj", {.caption = caption, .lifetime = Lifetime::PerUse}, onGoods);
    };
    w->showLayoutHint = gridLayoutHint(c);
    return w;
}

// The expiry query opens the reminder management per use.
std::unique_ptr<QDialog> expiryQuery(const WindowContext& c)
{
    auto w = std::make_unique<stock::TF_Bzqcx>(c.dm, c.state, c.parent);
    ModuleWindows* windows = &c.windows;
    w->openReminders = [windows](QWidget*) { windows->open(u"TF_Sjtxgl2"); };
    return w;
}

// The stock count with its staff and remark pickers.
std::unique_ptr<QDialog> stockCount(const WindowContext& c)
{
    auto w = std::make_unique<stock::TF_Kcpd>(c.dm, c.state, c.parent);
    setStaffAndRemarkDialogs(c, *w);
    return w;
}

// Transfers between warehouses with their staff and remark pickers.
std::unique_ptr<QDialog> transfers(const WindowContext& c)
{
    auto w = std::make_unique<stock::TF_Kcdb>(c.dm, c.state, c.parent);
    setStaffAndRemarkDialogs(c, *w);
    return w;
}

// Losses and overflows with their staff and remark pickers.
std::unique_ptr<QDialog> lossesAndOverflows(const WindowContext& c)
{
    auto w = std::make_unique<stock::TF_Bsby>(c.dm, c.state, c.parent);
    setStaffAndRemarkDialogs(c, *w);
    return w;
}

// Goods issues against approved sales with their staff and remark pickers.
std::unique_ptr<QDialog> goodsIssue(const WindowContext& c)
{
    auto w = std::make_unique<sales::TF_Spck>(c.dm, c.state, c.parent);
    setStaffAndRemarkDialogs(c, *w);
    return w;
}

// Goods lent to customers with their staff and remark pickers.
std::unique_ptr<QDialog> lending(const WindowContext& c)
{
    auto w = std::make_unique<sales::TF_Khjhgl>(c.dm, c.state, c.parent);
    setStaffAndRemarkDialogs(c, *w);
    return w;
}

// "条码打印" in the lines' menu of the purchase and sales windows queues the document's goods.
void offerLabelQueue(const WindowContext& c, ui::DocumentWindow& w)
{
    w.dialogs.queueLabels = [&dm = c.dm](const QStringList& goods) { masterdata::queueDocumentLabels(dm, goods); };
}

// F9 of the purchase windows creates a product and opens the line dialog for it; the supplier
// panel adds and changes suppliers.
void setPurchaseEntryDialogs(const WindowContext& c, ui::DocumentWindow& w)
{
    w.dialogs.newGoods = [&dm = c.dm, &state = c.state, window = &w] {
        return masterdata::addGoodsForPurchase(dm, state, masterdata::withGoodsDialogs(dm, state), window);
    };
    w.dialogs.addParty = [&dm = c.dm, &state = c.state, window = &w] {
        return masterdata::addSupplierFromPanel(dm, state, window);
    };
    w.dialogs.modifyParty = [&dm = c.dm, &state = c.state, window = &w] {
        masterdata::modifySupplierFromPanel(dm, state, window);
    };
    setStaffAndRemarkDialogs(c, w);
    offerLabelQueue(c, w);
}

// The purchase receipt.
std::unique_ptr<QDialog> purchaseReceipt(const WindowContext& c)
{
    auto w = std::make_unique<purchasing::TF_Cgjh>(c.dm, c.state, c.parent);
    setPurchaseEntryDialogs(c, *w);
    return w;
}

// The purchase order, which offers no remark phrases.
std::unique_ptr<QDialog> purchaseOrder(const WindowContext& c)
{
    auto w = std::make_unique<purchasing::TF_Cgd>(c.dm, c.state, c.parent);
    setPurchaseEntryDialogs(c, *w);
    w->dialogs.pickRemark = nullptr;
    return w;
}

// The purchase return, with the staff and remark pickers and the supplier panel's modify dialog.
std::unique_ptr<QDialog> purchaseReturn(const WindowContext& c)
{
    auto w = std::make_unique<purchasing::TF_Cgth>(c.dm, c.state, c.parent);
    w->dialogs.modifyParty = [&dm = c.dm, &state = c.state, window = w.get()] {
        masterdata::modifySupplierFromPanel(dm, state, window);
    };
    // The whole return: a browser of its own over this window, which takes the receipt and closes.
    w->pickWholeReceipt = [&dm = c.dm, &state = c.state, window = w.get()] {
        purchasing::TF_Jthcx browser(dm, state, window);
        browser.returnWhole = [window, &browser](const QString& receipt) {
            window->takeWholeReceipt(receipt);
            browser.accept();
        };
        browser.exec();
    };
    w->browserOpen = [windows = &c.windows] {
        const QDialog* browser = windows->instance(u"TF_Jthcx");
        return browser && browser->isVisible();
    };
    setStaffAndRemarkDialogs(c, *w);
    offerLabelQueue(c, *w);
    return w;
}

// The acceptance of received goods, with the staff and remark pickers.
std::unique_ptr<QDialog> goodsAcceptance(const WindowContext& c)
{
    auto w = std::make_unique<purchasing::TF_Cgrk>(c.dm, c.state, c.parent);
    setStaffAndRemarkDialogs(c, *w);
    offerLabelQueue(c, *w);
    return w;
}

// The purchase browser; its whole return fills the return window and shows it.
std::unique_ptr<QDialog> purchaseBrowser(const WindowContext& c)
{
    auto w = std::make_unique<purchasing::TF_Jthcx>(c.dm, c.state, c.parent);
    w->payDocument = [&dm = c.dm, &state = c.state, window = w.get()](const QString& number) {
        return !finance::TF_Yfkgl_Fk(dm, state, number, window, {}).isEmpty();
    };
    w->modifySupplier = [&dm = c.dm, &state = c.state, window = w.get()] {
        masterdata::modifySupplierFromPanel(dm, state, window);
    };
    w->returnWhole = [windows = &c.windows](const QString& receipt) {
        auto& window = static_cast<purchasing::TF_Cgth&>(windows->ensure(u"TF_Cgth"));
        window.FormActivate();
        window.takeWholeReceipt(receipt);
        window.keepOnNextShow();
        window.exec();
    };
    return w;
}

// The expense and income dialogs open the master data's departments and take the one chosen.
std::unique_ptr<QDialog> expenses(const WindowContext& c)
{
    auto w = std::make_unique<finance::TF_Fyjsr>(c.dm, c.state, c.parent);
    w->chooseDepartments = [](db::TF_DataModule& dm, const common::RunState& state, QWidget* parent,
                              const std::function<int(QDialog&)>& run) {
        masterdata::TF_Dept departments(dm, state, parent);
        departments.runDialog = run;
        run(departments);
        return departments.chosen();
    };
    return w;
}

// The supplier list takes and shows the suppliers' photos with purchasing's photo dialogs, over
// "ghs" + the supplier's code, taking with the system's camera.
std::unique_ptr<QDialog> supplierList(const WindowContext& c)
{
    auto w = std::make_unique<masterdata::TF_Ghsgl>(c.dm, c.state, c.parent);
    db::TF_DataModule& dm = c.dm;
    common::RunState& state = c.state;
    w->photos.take = [&dm, &state](QWidget* parent, const QString& code) {
        purchasing::TF_Cgjh_Pic photos(dm, state, purchasing::supplierPhotoKey(code), ui::systemCamera(), parent);
        photos.exec();
    };
    w->photos.view = [&dm, &state](QWidget* parent, const QString& code) {
        purchasing::TF_Cgjh_PicView photos(dm, state, purchasing::supplierPhotoKey(code), parent);
        photos.exec();
    };
    return w;
}

// The business analysis opens the windows of its sections per use; "库存统计" is the monthly
// stock rebuild of the stock windows over the analysis's months, and answers whether it ran.
std::unique_ptr<QDialog> businessAnalysis(const WindowContext& c)
{
    auto w = std::make_unique<statistics::TF_Yyfx>(c.dm, c.state, c.parent);
    ModuleWindows* windows = &c.windows;
    w->openWindow = [windows](const QString& name, const QString& caption, bool pending) {
        const auto onPending = [pending](QDialog& d) {
            if (!pending)
                return;
            if (auto* transfers = dynamic_cast<stock::TF_Kcdb*>(&d))
                transfers->openOnPending();
            else if (auto* losses = dynamic_cast<stock::TF_Bsby*>(&d))
                losses->openOnPending();
        };
        windows->open(name, {.caption = caption, .lifetime = Lifetime::PerUse}, onPending);
    };
    w->rebuildMonths = [analysis = w.get()](const QString& first, const QString& last) {
        stock::TF_Kccb_Tj rebuild(analysis->ctx.dm, analysis->ctx.state, first, last, {}, analysis);
        return analysis->ctx.exec(rebuild) == QDialog::Accepted;
    };
    return w;
}

// The settings window sends its test mail through the mail sender, made for the mail and freed
// again as the mail timer does.
std::unique_ptr<QDialog> systemSettings(const WindowContext& c)
{
    auto w = std::make_unique<TF_Xtcs>(c.dm, c.state, c.parent);
    ModuleWindows* windows = &c.windows;
    w->testmail = [windows](const TestMailSettings& settings) {
        auto* sender = dynamic_cast<DailyMailSender*>(&windows->ensure(u"TF_SendMail"));
        TestMailResult sent;
        try {
            if (sender)
                sent = sender->testmail(settings);
        } catch (...) {
            windows->release(u"TF_SendMail");
            throw;
        }
        windows->release(u"TF_SendMail");
        return sent;
    };
    return w;
}

// The sale; its customer panel adds and changes customers.
std::unique_ptr<QDialog> sale(const WindowContext& c)
{
    auto w = std::make_unique<sales::TF_Spxs>(c.dm, c.state, c.parent);
    setStaffAndRemarkDialogs(c, *w);
    offerLabelQueue(c, *w);
    w->dialogs.addParty = [&dm = c.dm, &state = c.state, window = w.get()] {
        return !masterdata::addCustomerFromPanel(dm, state, window).isEmpty();
    };
    w->dialogs.modifyParty = [&dm = c.dm, &state = c.state, window = w.get()] {
        masterdata::modifyCustomerFromPanel(dm, state, window);
    };
    // "微信收款(F6)": the amount received is collected from the customer's wallet.
    w->dialogs.collectShown = [&state = c.state] {
        return state.mobilePayEnabled && !state.mobilePayMerchantId.isEmpty() && !state.mobilePayMerchantKey.isEmpty();
    };
    w->dialogs.collect = [&dm = c.dm, &state = c.state, window = w.get()](const QString& number, int lines,
                                                                          double paid) -> std::optional<double> {
        return members::collectForDocument(dm, state, number, lines, paid, QStringLiteral("spxs"), window);
    };
    return w;
}

// The sales order; its customer panel adds and changes customers, its handler comes from the
// staff picker.
std::unique_ptr<QDialog> salesOrder(const WindowContext& c)
{
    auto w = std::make_unique<sales::TF_Spdd>(c.dm, c.state, c.parent);
    offerLabelQueue(c, *w);
    w->dialogs.pickStaff = [&dm = c.dm, &state = c.state, window = w.get()] { return pickStaff(dm, state, window); };
    w->dialogs.addParty = [&dm = c.dm, &state = c.state, window = w.get()] {
        return !masterdata::addCustomerFromPanel(dm, state, window).isEmpty();
    };
    w->dialogs.modifyParty = [&dm = c.dm, &state = c.state, window = w.get()] {
        masterdata::modifyCustomerFromPanel(dm, state, window);
    };
    return w;
}

// The customer return; its customer panel changes customers, its handler comes from the staff picker.
std::unique_ptr<QDialog> customerReturn(const WindowContext& c)
{
    auto w = std::make_unique<sales::TF_Xsth>(c.dm, c.state, c.parent);
    offerLabelQueue(c, *w);
    w->dialogs.pickStaff = [&dm = c.dm, &state = c.state, window = w.get()] { return pickStaff(dm, state, window); };
    w->dialogs.modifyParty = [&dm = c.dm, &state = c.state, window = w.get()] {
        masterdata::modifyCustomerFromPanel(dm, state, window);
    };
    // "整单退货(F7)" picks the sale in a query of its own; the main window's query may be the
    // one this return was opened from.
    ModuleWindows* windows = &c.windows;
    w->setWholeSalePicker([&dm = c.dm, &state = c.state, windows, window = w.get()] {
        const QDialog* shown = windows->instance(u"TF_Xsdjcx");
        if (shown && shown->isVisible()) {
            ui::notice(QString::fromUtf16(sales::kQueryAlreadyOpen), window);
            return;
        }
        sales::TF_Xsdjcx query(dm, state, window, window);
        query.exec();
    });
    return w;
}

// The sales and returns query returns a whole sale through the return window.
std::unique_ptr<QDialog> salesQuery(const WindowContext& c)
{
    auto w = std::make_unique<sales::TF_Xsdjcx>(c.dm, c.state, nullptr, c.parent);
    w->collectDocument = [&dm = c.dm, &state = c.state, window = w.get()](const QString& number) {
        return !finance::TF_Yskgl_Sk(dm, state, number, window, {}).isEmpty();
    };
    w->modifyCustomer = [&dm = c.dm, &state = c.state, window = w.get()] {
        masterdata::modifyCustomerFromPanel(dm, state, window);
    };
    ModuleWindows* windows = &c.windows;
    w->openReturnWindow = [windows] { return dynamic_cast<sales::TF_Xsth*>(&windows->ensure(u"TF_Xsth")); };
    w->printWaybill = [&dm = c.dm, &state = c.state, window = w.get()](const QString& number) {
        masterdata::TF_Kdddy_Sele waybill(dm, state, number, std::nullopt, window);
        waybill.exec();
    };
    return w;
}

// The salesman window opens the staff list and the statistics by their class and previews the
// documents it lists.
std::unique_ptr<QDialog> salesmen(const WindowContext& c)
{
    auto w = std::make_unique<masterdata::TF_Ywygl>(c.dm, c.state, c.parent);
    ModuleWindows* windows = &c.windows;
    w->openWindow = [windows](const QString& windowClass, const QString& staff) {
        const auto onStaff = [&staff](QDialog& d) {
            if (auto* purchases = dynamic_cast<statistics::TF_Ywycgtj*>(&d))
                purchases->handStaff(staff);
            else if (auto* sales = dynamic_cast<statistics::TF_Ywyxstj*>(&d))
                sales->handStaff(staff);
        };
        // The purchases of one staff member are made for him and freed again.
        if (windowClass == u"TF_Ywycgtj")
            windows->open(windowClass, {.caption = {}, .lifetime = Lifetime::PerUse}, onStaff);
        else
            windows->open(windowClass, {}, onStaff);
    };
    w->viewDocument = [&dm = c.dm, &state = c.state, window = w.get()](const QString& number, const QString& kind) {
        report::PreviewOutput preview(window);
        printing::printStoredDocument(dm, state, number, kind, preview, window);
    };
    return w;
}

// The four voucher lists are one window over the kind's descriptor.
template <finance::VoucherType type>
std::unique_ptr<QDialog> voucherList(const WindowContext& c)
{
    return finance::makeVoucherWindow(c.dm, c.state, type, c.parent);
}

// The receivables and payables management are one window over the side's descriptor, with the
// layout hint.
template <bool customer>
std::unique_ptr<QDialog> ledger(const WindowContext& c)
{
    auto w = finance::makeLedgerWindow(c.dm, c.state, customer, c.parent);
    w->showLayoutHint = gridLayoutHint(c);
    return w;
}

// The customer and supplier dealings are one window over the side's descriptor.
template <bool customer>
std::unique_ptr<QDialog> dealings(const WindowContext& c)
{
    return finance::makeDealingsWindow(c.dm, c.state, customer, c.parent);
}

// The customer and supplier account cards are one window over the side's descriptor; the party
// list and the dealings window open for one use, the contact dialogs are master data's.
template <bool customer>
std::unique_ptr<QDialog> accountCard(const WindowContext& c)
{
    auto w = finance::makeAccountCardWindow(c.dm, c.state, customer, c.parent);
    ModuleWindows* windows = &c.windows;
    const ModuleWindows::Options once{.caption = {}, .lifetime = Lifetime::PerUse};
    w->openPartyList = [windows, once] { windows->open(customer ? u"TF_Khgl" : u"TF_Ghsgl", once); };
    w->openDealings = [windows, once](const QString& code, const QString& name) {
        const auto onParty = [&code, &name](QDialog& d) {
            if (auto* dealings = dynamic_cast<finance::DealingsWindow*>(&d))
                dealings->handParty(code, name);
        };
        windows->open(customer ? u"TF_WlzwKh" : u"TF_WlzwGhs", once, onParty);
    };
    w->addContact = [&dm = c.dm, &state = c.state, window = w.get()](const QString& party) {
        std::unique_ptr<QDialog> d;
        if (customer)
            d = std::make_unique<masterdata::TF_Khlx_Add>(dm, state, party, window);
        else
            d = std::make_unique<masterdata::TF_Ghslx_Add>(dm, state, party, window);
        d->exec();
    };
    w->modifyContact = [&dm = c.dm, &state = c.state, window = w.get()](qint64 id) {
        std::unique_ptr<QDialog> d;
        if (customer)
            d = std::make_unique<masterdata::TF_Khlx_Modi>(dm, state, id, window);
        else
            d = std::make_unique<masterdata::TF_Ghslx_Modi>(dm, state, id, window);
        d->exec();
    };
    return w;
}

// The sales and purchase invoice registers are one window over the side's descriptor.
template <bool sales>
std::unique_ptr<QDialog> invoices(const WindowContext& c)
{
    return finance::makeInvoiceWindow(c.dm, c.state, sales, c.parent);
}

constexpr Lifetime K = Lifetime::Kept;
constexpr Lifetime U = Lifetime::PerUse;

// The captions are the windows' own; the main window sets another caption on a few kept
// windows before it shows them (the stock query, the two account windows).
const WindowClass kClasses[] = {
    // master data
    {u"TF_Spxxgl", u"商品信息管理", K, goodsList},
    {u"TF_Ghsgl", u"供货商信息", K, supplierList},
    {u"TF_Khgl", u"客户信息", K, withState<masterdata::TF_Khgl>()},
    {u"TF_Ckgl", u"仓库管理", U, withState<masterdata::TF_Ckgl>()},
    {u"TF_Ywygl", u"业务员管理", K, salesmen},
    {u"TF_Kdddy", u"快递单打印", K, withState<masterdata::TF_Kdddy>()},
    {u"TF_Spjjxg", u"商品均价修改", K, withState<stock::TF_Spjjxg>()},
    // purchasing
    {u"TF_Cgjh", u"采购进货", K, purchaseReceipt},
    {u"TF_Cgth", u"采购退货", K, purchaseReturn},
    {u"TF_Cgd", u"采购订单", K, purchaseOrder},
    {u"TF_Cgrk", u"验收入库", K, goodsAcceptance},
    {u"TF_Jthcx", u"进退货查询", K, purchaseBrowser},
    // sales
    {u"TF_Spxs", u"商品销售", K, sale},
    {u"TF_Xsth", u"顾客退货", K, customerReturn},
    {u"TF_Spdd", u"销售订单", K, salesOrder},
    {u"TF_Xsdjcx", u"销售退货查询", K, salesQuery},
    {u"TF_Khjhgl", u"客户借货管理", K, lending},
    {u"TF_Bjgl", u"报价管理", K, withState<sales::TF_Bjgl>()},
    {u"TF_Htgl", u"合同管理", K, withState<sales::TF_Htgl>()},
    {u"TF_Fwjl", u"售后服务管理", K, withState<sales::TF_Fwjl>()},
    {u"TF_Fwcx", u"售后服务记录查询", K, withState<sales::TF_Fwcx>()},
    // stock
    {u"TF_Kcdb", u"库存调拨", K, transfers},
    {u"TF_Kcpd", u"库存盘点", K, stockCount},
    {u"TF_Bsby", u"商品报损/报溢", K, lossesAndOverflows},
    {u"TF_Cfkb", u"商品拆分捆绑", K, withState<stock::TF_Cfkb>()},
    {u"TF_Spck", u"复核出库", K, goodsIssue},
    {u"TF_Kccx", u"当前库存查询", K, stockQuery},
    {u"TF_Kcbj", u"库存报警查询", U, withState<stock::TF_Kcbj>()},
    {u"TF_Bzqcx", u"药品过期查询", K, expiryQuery},
    {u"TF_Kccb", u"库存成本统计", K, withState<stock::TF_Kccb>()},
    {u"TF_Spcx", u"商品批号查询", K, withState<stock::TF_Spcx>()},
    {u"TF_Yhjl", u"医疗器械养护记录", K, withState<stock::TF_Yhjl>()},
    {u"TF_Yhcx", u"医疗器械养护记录查询", K, withState<stock::TF_Yhcx>()},
    {u"TF_Azg", u"维护员信息", U, withState<stock::TF_Azg>()},
    // finance
    {u"TF_Yskdj", u"应收款登记", K, voucherList<finance::VoucherType::Receivable>},
    {u"TF_Ysksk", u"收款登记", K, voucherList<finance::VoucherType::Collection>},
    {u"TF_Yskgl", u"应收款管理", K, ledger<true>},
    {u"TF_Yfkdj", u"应付款登记", K, voucherList<finance::VoucherType::Payable>},
    {u"TF_Yfkfk", u"付款登记", K, voucherList<finance::VoucherType::Payment>},
    {u"TF_Yfkgl", u"应付款管理", K, ledger<false>},
    {u"TF_WlzwKh", u"往来账务(客户)", K, dealings<true>},
    {u"TF_WlzwGhs", u"往来账务(供货商)", K, dealings<false>},
    {u"TF_Khzhgl", u"客户管理", K, accountCard<true>},
    {u"TF_GhsZhgl", u"供货商管理", K, accountCard<false>},
    {u"TF_Xjyh", u"现金银行", K, withLayoutHint<finance::TF_Xjyh>()},
    {u"TF_Fyjsr", u"费用及收入", K, expenses},
    {u"TF_Gdzc", u"固定资产台帐", K, withLayoutHint<finance::TF_Gdzc>()},
    {u"TF_Fpcg", u"进货发票管理", K, invoices<false>},
    {u"TF_Fpxs", u"销售发票管理", K, invoices<true>},
    {u"TF_Cwbb", u"财务报表管理", K, withState<finance::TF_Cwbb>()},
    // members and loyalty
    {u"TF_Hygl", u"会员管理", K, memberWindow},
    {u"TF_Hyksz", u"会员卡设置", U, withState<members::TF_Hyksz>()},
    {u"TF_Sptj", u"商品调价", K, pricesPerClass},
    {u"TF_Wxcx", u"微信支付宝业务查询", U, withState<members::TF_Wxcx>()},
    {u"TF_Zpgl", u"赠品管理", U, withState<members::TF_Zpgl>()},
    {u"TF_SendMail", u"发送邮件", U, withState<TF_SendMail>()},   // never shown: the mail timer runs its sending
    // reports and statistics
    {u"TF_Rkrbyb", u"入库日报月报", K, withState<statistics::TF_Rkrbyb>()},
    {u"TF_Ckrbyb", u"出库日报月报", K, withState<statistics::TF_Ckrbyb>()},
    {u"TF_Spcgtj", u"商品采购统计", K, withState<statistics::TF_Spcgtj>()},
    {u"TF_Spxstj", u"商品销售统计", K, withState<statistics::TF_Spxstj>()},
    {u"TF_Ywycgtj", u"业务员采购统计", K, withState<statistics::TF_Ywycgtj>()},
    {u"TF_Ywyxstj", u"业务员销售统计", K, withState<statistics::TF_Ywyxstj>()},
    {u"TF_Spxsph", u"商品销售排行", K, withState<statistics::TF_Spxsph>()},
    {u"TF_Yyfx", u"营业分析", K, businessAnalysis},
    {u"TF_Jxctj", u"进销存统计", K, withState<statistics::TF_Jxctj>()},
    {u"TF_Djcx", u"单据查询", K, withState<statistics::TF_Djcx>()},
    {u"TF_Posxs_Lsz", u"POS销售流水账", K, withState<pos::TF_Posxs_Lsz>()},
    {u"TF_Posxs_Tj", u"POS 商品销售统计", K, withState<pos::TF_Posxs_Tj>()},
    {u"TF_Posxs_Ph", u"POS 销售排行", K, withState<statistics::TF_Posxs_Ph>()},
    {u"TF_Posxs_Hy", u"会员消费统计", K, withState<pos::TF_Posxs_Hy>()},
    {u"TF_Posxs_Sytj", u"收银员收银统计", K, withState<pos::TF_Posxs_Sytj>()},
    {u"TF_Posxs_Crk", u"POS 出入款管理", K, withState<pos::TF_Posxs_Crk>()},
    {u"TF_Posxs_Tc", u"POS销售提成", K, withState<statistics::TF_Posxs_Tc>()},
    // the receipt settings the tills print with, kept here as well as at the till
    {u"TF_PosPrinSet", u"打印设置", U,
     [](const WindowContext& c) -> std::unique_ptr<QDialog> {
         return std::make_unique<pos::TF_PosPrinSet>(c.dm, c.state, QString(), c.parent);
     }},
    // shell and administration
    {u"TF_Login", u"操作员登录", K, makeOperatorChange},   // kept for later changes of operator
    {u"TF_Xtsd", u"", U, withState<TF_Xtsd>()},          // the lock screen has no frame
    {u"TF_Skin", u"更换皮肤", K, withState<TF_Skin>()},
    {u"TF_Admin", u"操作员设置", U,
     [](const WindowContext& c) -> std::unique_ptr<QDialog> { return std::make_unique<TF_Admin>(c.dm, c.parent); }},
    {u"TF_PwdModi", u"修改密码", U, withState<TF_PwdModi>()},
    {u"TF_Xtcs", u"系统设置", U, systemSettings},
    {u"TF_User", u"员工信息", U, withState<TF_User>()},
    {u"TF_Xtwh", u"系统维护", U, make<TF_Xtwh>()},
    {u"TF_Bqjl", u"便签记录", K, withState<TF_Bqjl>()},
    {u"TF_Rjbz", u"软件帮助", U, makeHelp},
    {u"TF_Gspwd", u"GSP管理文档", K,
     [](const WindowContext& c) -> std::unique_ptr<QDialog> {
         return std::make_unique<TF_Gspwd>(c.dm.programFolder(), c.parent);
     }},
    {u"TF_Mryt", u"每日一贴", U, withState<TF_Mryt>()},
    {u"TF_Sjtx", u"今日事件提醒", U, makeTodayReminders},
    {u"TF_Sjtxgl2", u"事件提醒管理", U, withState<TF_Sjtxgl2>()},
    {u"TF_Backup", u"备份/恢复数据库", U, make<TF_Backup>()},
    {u"TF_Backup2", u"备份当前数据库", U, make<TF_Backup2>()},
    {u"TF_Role", u"角色管理", U, withState<TF_Role>()},
    // the maintenance hub's windows, each per use
    {u"TF_Sjql", u"软件数据清理(系统初始化)", U, make<TF_Sjql>()},
    {u"TF_Guide", u"使用向导", U, make<TF_Guide>()},
    {u"TF_Bbsj", u"报表设计", U,
     [](const WindowContext& c) -> std::unique_ptr<QDialog> {
         return std::make_unique<report::TF_Bbsj>(c.dm.programFolder() + QStringLiteral("report/"), c.parent);
     }},
    {u"TF_ViewLog", u"查看日志", U, make<TF_ViewLog>()},
    {u"TF_Nzjs", u"数据结算", U, make<TF_Nzjs>()},
    {u"TF_Qcjz", u"库存商品期初建帐", U, openingStock},
    {u"TF_Ztgl", u"帐套管理", U, make<TF_Ztgl>()},
    {u"TF_Tmdy", u"条码打印", U, withState<masterdata::TF_Tmdy>()},
    {u"TF_Fdsz", u"分店名设置", U, make<TF_Fdsz>()},
    {u"TF_FdExport", u"数据导出", U, make<TF_FdExport>()},
    {u"TF_Zpgl2", u"赠品管理", U, withState<members::TF_Zpgl2>()},
};

}  // namespace

LoginSteps backOfficeLoginSteps()
{
    LoginSteps steps;
    steps.loadSystemSettings = common::loadSystemSettings;
    steps.upgradeDatabase = upgradeAtLogin;
    steps.creditGiftInstalments = [](db::TF_DataModule& dm, const common::RunState& state) {
        posting::creditGiftInstalments(dm, state);
    };
    return steps;
}

std::span<const WindowClass> windowClasses()
{
    return kClasses;
}

const WindowClass* findWindowClass(QStringView name)
{
    return shell::findWindowClass(kClasses, name);
}

}  // namespace corvane
