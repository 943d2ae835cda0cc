/*
 * Runs the two list tabs of split and bundle documents, one for pending and one for approved
 * documents. A common base holds the grids, the buttons and the two datasets: search fills the
 * header list, showLines then loads the lines of the current header, and moving to another header
 * loads them again. Actions work on the number of the current header and afterwards reload from
 * the database instead of patching the grid. A subclass constructor has to add its own buttons,
 * then call addGrids, then setBody, and enter must run before the tab is used, since it sets
 * rights, formats and the first list.
 */
#include "stock/windows/split_bundle_lists.h"

#include "common/documents/goods_picker.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "report/windows/printer_output.h"
#include "stock/texts.h"
#include "stock/windows/grid_columns.h"
#include "stock/windows/split_bundle_dialogs.h"
#include "stock/windows/split_bundle_window.h"
#include "stock/windows/window_parts.h"
#include "ui/dialog_parts.h"
#include "ui/documents/date_dialog.h"
#include "ui/documents/document_layout.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/rows_below.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"
#include "ui/operator_prompts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {

using namespace common::documents;

namespace {

// The header is the product being split or the bundle being made, so its warehouse is the one
// goods leave for a split and enter for a bundle. Approved lists add who approved and when, plus
// further product columns.
QList<LineGridColumn> headerColumns(const DocKind& kind, bool approved)
{
    const bool bundle = isBundle(kind.stored());
    QList<LineGridColumn> c = {
        textColumn("gl_djh", approved ? (bundle ? "捆绑单号" : "拆分单号") : "单据号"),
        textColumn("rq", bundle ? "捆绑日期" : "拆分日期"),
        textColumn("ck_name", bundle ? "入库仓库" : "出库仓库"),
        textColumn("g_sn", "商品编号"),
        textColumn("g_name", "商品名称"),
        costColumn("cbj", "成本价"),
        qtyColumn("sl", "数量"),
        costColumn("zje", "总金额", true),
        textColumn("u_name", "经办人"),
        textColumn("a_name", "操作员"),
        textColumn("dnote", "备注")};
    if (approved)
        c << textColumn("checker", "审核人") << textColumn("chkrq", "审核日期") << textColumn("dw_name", "单位")
          << textColumn("gg_name", "规格型号") << textColumn("color_name", "注册证号");
    return c;
}

// The warehouse caption is the reverse of the header's: components leave stock for a bundle,
// targets enter it for a split. The batch columns t_ph to t_mjph are shown for pending lines only.
QList<LineGridColumn> lineColumns(const DocKind& kind, bool pending)
{
    QList<LineGridColumn> c = {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), costColumn("dj", "单价"),
                               qtyColumn("sl", "数量"), costColumn("zje", "总金额", true), textColumn("dw_name", "单位"),
                               textColumn("gg_name", "规格型号"), textColumn("color_name", "注册证号"),
                               textColumn("ck_name", isBundle(kind.stored()) ? "出库仓库" : "入库仓库")};
    if (pending)
        c << textColumn("t_ph", "生产批号") << textColumn("t_scrq", "生产日期") << textColumn("t_yxq", "有效期至")
          << textColumn("t_mjph", "灭菌批号");
    return c;
}

// Called from enter and not from the constructors, so changed rights or decimal settings take
// effect the next time a tab is entered.
void formatGrids(const common::RunState& state, std::initializer_list<ui::LineGrid*> grids)
{
    for (ui::LineGrid* g : grids) {
        // With in-place editing off, a double click is free to open the document or the line
        // dialog, and values change only through the dialogs.
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->applyVisibility({.price = state.canSeeCostPrice, .salePrice = state.canSeeSalePrice});
        g->setFormats(common::amountEditFormat(state.amountDecimals, state.currencySymbol),
                      common::qtyColumnFormat(state.quantityDecimals), common::amountSummaryFormat(state.totalDecimals),
                      common::qtySummaryFormat(state.quantityDecimals));
    }
}

// True only when the dataset is open, has rows and stands on one of them, so that reading a field
// afterwards has a row to read. Being open is tested first because the other two tests need it.
bool hasRows(const db::Dataset& ds)
{
    return ds.active() && !ds.isEmpty() && ds.recNo() >= 0;
}

// An empty string stands for "no current document", and the click handlers test for that before
// they act.
QString numberOf(db::Dataset& ds)
{
    return hasRows(ds) ? ds.fieldByName(u"gl_djh").asString() : QString();
}

// The lines of the current header below the list; none without a header.
void openLinesOf(db::TF_DataModule& dm, const DocKind& kind, db::Dataset& list, db::Dataset& lines, ui::LineGrid& grid)
{
    // Closing the lines matters after a search without hits: otherwise the lines of the previously
    // selected document would stay below an empty list.
    if (!hasRows(list)) {
        lines.close();
        return;
    }
    // The footer is refreshed after the query, since its totals belong to the rows just loaded.
    const auto [sql, params] = conversionLinesQuery(kind.stored(), numberOf(list));
    dm.openQuery(lines, sql, params);
    grid.updateFooter();
}

void exportHeaders(const db::Dataset& list, ui::LineGrid& grid, QWidget* parent)
{
    if (!hasRows(list))
        return;
    // The error is shown here because an exception must not leave a Qt slot, and the export runs
    // straight from a button's click.
    try {
        ui::exportGrid(*grid.view, *grid.model, parent);
    } catch (const std::exception& e) {
        ui::showError(e, parent);
    }
}

// The kind is worked out from the number itself, so the caller need not pass it, and the print
// template follows from that kind.
void preview(db::TF_DataModule& dm, common::RunState& state, const QString& number, QWidget* parent)
{
    if (number.isEmpty())
        return;
    report::PreviewOutput out(parent);
    printing::printStoredDocument(dm, state, number, name(conversionKind(number).stored().printKey), out, parent);
}

}  // namespace

// ---- pending ---------------------------------------------------------------------------------

ConversionListTab::ConversionListTab(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind, bool pending,
                                     QStringView listName, QStringView linesName, QWidget* parent)
    : QWidget(parent),
      page(new ui::ListPage(this)),
      dm_(dm),
      state_(state),
      kind_(kind),
      list_(dm.query(listName)),
      lines_(dm.query(linesName)),
      pending_(pending)
{
    // Both datasets belong to the data module and are looked up by name; the tab only refers to
    // them. A subclass therefore has to pass names that no other open tab is using for different
    // rows.
    page->searchLabel()->setText(QStringLiteral("商品："));
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    btnView = page->addButton(QStringLiteral("btnView"), QStringLiteral("查看单据"));
}

// Separate from the constructor so that a subclass can first add its own buttons between the view
// button and these three. It creates the grids, the export button and the exit button that setBody
// connects.
void ConversionListTab::addGrids()
{
    btnPrint = page->addButton(QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnExport = page->addButton(QStringLiteral("btnExport"), QStringLiteral("导出"));
    exit_ = page->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"));
    headers = new ui::LineGrid(list_, headerColumns(kind_, !pending_), this);
    lines = new ui::LineGrid(lines_, lineColumns(kind_, pending_), this);
}

// Last step of building a tab: it dereferences headers, btnExport and exit_, which are unset until
// addGrids has run.
void ConversionListTab::setBody(QWidget* body)
{
    page->setBody(body);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(page);
    // search and showLines are called when the signal arrives, by which time the subclass is
    // complete, so its own versions run.
    connect(page->searchButton(), &QPushButton::clicked, this, [this] { search(); });
    connect(page->searchEdit(), &QLineEdit::returnPressed, this, [this] { search(); });
    connect(btnView, &QPushButton::clicked, this, &ConversionListTab::viewClick);
    connect(headers->view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { viewClick(); });
    connect(btnExport, &QPushButton::clicked, this, &ConversionListTab::exportClick);
    connect(exit_, &QPushButton::clicked, this, &ConversionListTab::closeRequested);
    // The dataset can outlive the tab; passing this as the context object makes Qt drop the
    // connection when the tab is destroyed.
    connect(&list_, &db::Dataset::currentChanged, this, [this](int) { showLines(); });
}

QString ConversionListTab::currentNumber() const
{
    return numberOf(list_);
}

void ConversionListTab::viewClick()
{
    preview(dm_, state_, currentNumber(), this);
}

void ConversionListTab::exportClick()
{
    exportHeaders(list_, *headers, this);
}

void ConversionListTab::printList(const QString& title, const printing::ListHeading& heading)
{
    // The cost right is checked again here although enter already disables the print button,
    // because the list carries cost prices.
    if (!state_.canSeeCostPrice || !hasRows(list_))
        return;
    try {
        // Passes the columns currently shown, so a column hidden by formatGrids is not handed to
        // the printout.
        printing::previewLineList(dm_, state_, title, headers->shownColumns(), list_, this, heading);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// ---- pending ---------------------------------------------------------------------------------

ConversionPendingTab::ConversionPendingTab(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                                           ConversionWizard& wizard, QWidget* parent)
    : ConversionListTab(dm, state, kind, true, isBundle(kind.stored()) ? u"Q_Kbsh" : u"Q_Cfsh",
                        isBundle(kind.stored()) ? u"Q_Kbsh2" : u"Q_Cfsh2", parent),
      wizard_(wizard)
{
    const bool bundle = isBundle(kind.stored());
    setObjectName(bundle ? QStringLiteral("cxTab4") : QStringLiteral("cxTab3"));
    btnDelDoc = page->addButton(QStringLiteral("btnDelDoc"), QStringLiteral("删除单据"));
    btnCheckAll = page->addButton(QStringLiteral("btnCheckAll"), QStringLiteral("审核全部"));
    btnDate = page->addButton(QStringLiteral("btnDate"), QStringLiteral("更改日期"));
    btnAddGoods = page->addButton(QStringLiteral("btnAddGoods"), QStringLiteral("新增商品"));
    btnModiGoods = page->addButton(QStringLiteral("btnModiGoods"), QStringLiteral("修改商品"));
    btnDelGoods = page->addButton(QStringLiteral("btnDelGoods"), QStringLiteral("删除商品"));
    // Has to follow the buttons above and precede setBody below.
    addGrids();
    lNumber = new QLabel(this);
    auto* body = new QWidget(this);
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 0, 0, 0);
    const QString wording = bundle ? QStringLiteral("商品捆绑单") : QStringLiteral("商品拆分单");
    // mid(1) drops the first entry of the explanation and the rest is joined into one label.
    bv->addWidget(new QLabel(ui::pendingExplanation(wording).mid(1).join(QString()), body));
    bv->addWidget(ui::withRowsBelow(body, headers, lNumber, lines), 1);
    setBody(body);

    // The menu actions share their slots with buttons or stand alone, so their enabled state has
    // to be kept in step separately; enter does that.
    menu = new QMenu(this);
    actCheck = menu->addAction(QStringLiteral("审核单据(&Y)"));
    actDelDoc = menu->addAction(QStringLiteral("删除单据(&Z)"));
    headers->view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates, as Qt delivers it for scroll areas, so it is
    // mapped from the viewport and not from the view. Mapping from the view would shift the menu
    // by the size of the headers.
    connect(headers->view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu->popup(headers->view->viewport()->mapToGlobal(at)); });
    connect(actCheck, &QAction::triggered, this, &ConversionPendingTab::checkOneClick);
    connect(actDelDoc, &QAction::triggered, this, &ConversionPendingTab::delDocClick);
    connect(btnDelDoc, &QPushButton::clicked, this, &ConversionPendingTab::delDocClick);
    connect(btnCheckAll, &QPushButton::clicked, this, &ConversionPendingTab::checkAllClick);
    connect(btnDate, &QPushButton::clicked, this, &ConversionPendingTab::dateClick);
    connect(btnAddGoods, &QPushButton::clicked, this, &ConversionPendingTab::addGoodsClick);
    connect(btnModiGoods, &QPushButton::clicked, this, &ConversionPendingTab::modiGoodsClick);
    // A double click on a line changes it, whereas one on a header opens the preview connected in
    // setBody.
    connect(lines->view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { modiGoodsClick(); });
    connect(btnDelGoods, &QPushButton::clicked, this, &ConversionPendingTab::delGoodsClick);
    connect(btnPrint, &QPushButton::clicked, this, &ConversionPendingTab::printClick);
}

// Rights are read again on each entry. Right 11 governs approval, and the handlers later rely on
// the enabled state of the button and the menu action set here.
void ConversionPendingTab::enter()
{
    page->searchEdit()->clear();
    const bool approves = common::hasRight(dm_, state_, u"kcgl", 11);
    btnCheckAll->setEnabled(approves);
    actCheck->setEnabled(approves);
    btnDate->setVisible(state_.canChangeDocDate);
    btnPrint->setEnabled(state_.canSeeCostPrice);
    // Deleting a pending document or its lines takes the right that makes them.
    mayDelete_ = common::hasRight(dm_, state_, u"kcgl", 5);
    btnDelDoc->setEnabled(mayDelete_);
    actDelDoc->setEnabled(mayDelete_);
    formatGrids(state_, {headers, lines});
    search();
}

void ConversionPendingTab::search()
{
    try {
        const auto [sql, params] = pendingConversionsQuery(state_, kind_.stored(), page->searchEdit()->text());
        dm_.openQuery(list_, sql, params);
        headers->updateFooter();
        // Called directly instead of relying on a row change, so that an empty result also clears
        // the lines and switches off the line buttons.
        showLines();
        headers->view->setFocus();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Reloads and returns to one document; an empty number means there is none to return to. The
// active test is needed because search shows its own errors and returns normally, possibly with
// the list closed. Moving to the row loads its lines through currentChanged.
void ConversionPendingTab::reloadAt(const QString& number)
{
    search();
    if (!number.isEmpty() && list_.active())
        list_.locate(u"gl_djh", db::Value(number));
}

void ConversionPendingTab::showLines()
{
    const bool any = hasRows(list_);
    try {
        lNumber->setText(any ? QStringLiteral("单据编号：") + currentNumber() : QString());
        openLinesOf(dm_, kind_, list_, lines_, *lines);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Placed after the try block so that the buttons follow the header even when loading the lines
    // failed.
    for (QPushButton* b : {btnAddGoods, btnModiGoods})
        b->setEnabled(any);
    btnDelGoods->setEnabled(any && mayDelete_);
}

// Tells the shared dialogs which document they work on. Entry lines belong to the wizard, so it
// answers for them; for pending ones the current header is read, and without a header number, date
// and warehouse stay empty.
DocContext ConversionPendingTab::context(DocTarget target) const
{
    if (target == DocTarget::Entry)
        return wizard_.context(target);
    DocContext c;
    // The context points at the tab's kind and does not copy it, so it must not be kept longer
    // than that kind lives.
    c.kind = &kind_;
    c.target = DocTarget::Pending;
    c.operatorName = state_.curOperatorName;
    if (hasRows(list_)) {
        db::Dataset& ds = list_;
        c.number = ds.fieldByName(u"gl_djh").asString();
        // Keeps the date part only: "2024-03-05 14:20:00" becomes "2024-03-05".
        c.date = ds.fieldByName(u"rq").asString().left(10);
        c.warehouseCode = ds.fieldByName(u"ck_sn").asString();
    }
    return c;
}

void ConversionPendingTab::addGoodsClick()
{
    // The number is copied before the picker opens, because the list is reloaded afterwards and
    // its current row may change.
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    try {
        // The wizard's source is left out of the lists and gives a quick add its quantity.
        // A new target's line dialog starts from the coefficient of the selected line's product.
        const double lineCoefficient =
            isBundle(kind_.stored()) ? wizard_.coefficient()
            : hasRows(lines_)        ? splitCoefficient(dm_, lines_.fieldByName(u"g_sn").asString())
                                     : 0;
        // The picker's outcome is not used: the steps below run even when nothing was added, which
        // costs a reload but leaves no case out.
        pickConversionLines(dm_, state_, *this, DocTarget::Pending, kind_, wizard_.chosenGoodsCode(),
                            wizard_.coefficient(), lineCoefficient, this);
        // A bundle's cost depends on its components, so it is recomputed before the reload, which
        // then shows the new value. Splits skip this.
        if (isBundle(kind_.stored()))
            recomputePendingBundleCost(dm_, number);
        reloadAt(number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionPendingTab::modiGoodsClick()
{
    const QString number = currentNumber();
    if (number.isEmpty() || !hasRows(lines_))
        return;
    // Read before the dialog opens, since the lines are queried again before the id is needed.
    const std::int64_t id = lines_.fieldByName(u"id").asInteger();
    try {
        editConversionLine(dm_, state_, *this, kind_,
                           {.target = LineTarget::PendingLine, .goods = lines_.fieldByName(u"g_sn").asString(), .lineId = id},
                           this);
        if (isBundle(kind_.stored()))
            recomputePendingBundleCost(dm_, number);
        // The order counts: reloadAt first brings back the document and with it its lines, and
        // only then can the changed line be found by its id.
        reloadAt(number);
        lines_.locate(u"id", db::Value(qint64(id)));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionPendingTab::delGoodsClick()
{
    const QString number = currentNumber();
    if (number.isEmpty() || !hasRows(lines_) || !mayDelete_)
        return;
    if (!ui::confirm(QString::fromUtf16(kDeleteRowQuestion), this))
        return;
    try {
        const bool headerGone = deletePendingLine(dm_, state_, kind_.stored(), number, lines_.fieldByName(u"id").asInteger());
        // When the deletion reports that the header went too, an empty number is passed, so the
        // list reloads without looking for a document that no longer exists.
        reloadAt(headerGone ? QString() : number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionPendingTab::delDocClick()
{
    const QString number = currentNumber();
    // The question comes last in the condition, so the operator is not asked when there is no
    // document or no right to delete it.
    if (number.isEmpty() || !mayDelete_ || !ui::confirm(QString::fromUtf16(texts::kDeletePendingQuestion), this))
        return;
    try {
        deletePendingConversion(dm_, state_, kind_.stored(), number);
        search();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionPendingTab::checkOneClick()
{
    const QString number = currentNumber();
    // The action's enabled state stands for the approval right that enter looked up.
    if (number.isEmpty() || !actCheck->isEnabled())
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kApproveOneQuestion), this))
        return;
    approve({number});
}

void ConversionPendingTab::checkAllClick()
{
    // "All" means the rows now in the list, so a product typed into the search box before the last
    // search limits what is approved.
    if (!hasRows(list_) || !btnCheckAll->isEnabled())
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kApproveAllListQuestion), this))
        return;
    QStringList numbers;
    // The numbers are gathered before the first approval, and by row index, so the current row
    // stays put and no lines are loaded along the way.
    for (int row = 0; row < list_.recordCount(); ++row)
        numbers << list_.text(row, list_.fieldIndex(u"gl_djh"));
    // Keeps one entry per document: CF1, CF1, CF2 becomes CF1, CF2, and each is approved once.
    numbers.removeDuplicates();
    approve(numbers);
}

void ConversionPendingTab::approve(const QStringList& numbers)
{
    try {
        // Each approval settles its own document; one another operator approved meanwhile
        // posts nothing a second time.
        for (const QString& number : numbers) {
            // A refusal is shown and the loop goes on, while an exception ends it. With three
            // numbers, a refused second still lets the third be tried; a second that throws does
            // not.
            const ConversionPosting p = approveConversion(dm_, state_, number);
            if (!p.refusal.isEmpty())
                ui::notice(p.refusal, this);
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Outside the try block, so the list is also reloaded after an error and the documents
    // approved before it are no longer shown as they were.
    search();
}

void ConversionPendingTab::dateClick()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    try {
        // Returns the number the document has after the change, or nothing when no change was
        // made; in that case list and wizard are left alone.
        const std::optional<QString> moved =
            ui::changePendingDate(dm_, state_, kind_.stored(), number, list_.fieldByName(u"rq").asString().left(10),
                                  list_.fieldByName(u"dnote").asString(), this);
        if (!moved)
            return;
        // Looks for the returned number and not the old one, since a change of date can renumber
        // the document. The wizard is told next because it may still refer to the old number.
        reloadAt(*moved);
        wizard_.pendingRenumbered();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionPendingTab::printClick()
{
    printList(isBundle(kind_.stored()) ? QStringLiteral("待审核捆绑单") : QStringLiteral("待审核拆分单"), {});
}

// ---- approved --------------------------------------------------------------------------------

ConversionQueryTab::ConversionQueryTab(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                                       std::shared_ptr<AdvancedFilter> filter, QWidget* parent)
    : ConversionListTab(dm, state, kind, false, isBundle(kind.stored()) ? u"Q_Kbd" : u"Q_Cfd",
                        isBundle(kind.stored()) ? u"Q_Kbsp1" : u"Q_Cfsp1", parent),
      filter_(std::move(filter))
{
    setObjectName(isBundle(kind.stored()) ? QStringLiteral("cxTab6") : QStringLiteral("cxTab5"));
    page->dateRange()->show();
    page->searchEdit()->setPlaceholderText(QStringLiteral("回车键开始查询"));
    btnAdvanced = page->addButton(QStringLiteral("btnAdvanced"), QStringLiteral("高级查询"));
    btnUnCheck = page->addButton(QStringLiteral("btnUnCheck"), QStringLiteral("取消审核"));
    addGrids();
    // The lines sit below the headers under a fixed label; unlike on the pending tab, the label
    // does not repeat the number.
    setBody(ui::withRowsBelow(this, headers, new QLabel(QStringLiteral("单据详细信息："), this), lines));
    connect(page->dateRange(), &ui::DateRangeBar::rangeChosen, this, &ConversionQueryTab::search);
    connect(btnAdvanced, &QPushButton::clicked, this, &ConversionQueryTab::advancedClick);
    connect(btnUnCheck, &QPushButton::clicked, this, &ConversionQueryTab::unCheckClick);
    connect(btnPrint, &QPushButton::clicked, this, &ConversionQueryTab::printClick);
}

// Resets the dates to today's opening range and clears the product key, but leaves filter_ as it
// is, so an advanced choice still holds when the tab is entered again.
void ConversionQueryTab::enter()
{
    page->dateRange()->openOn(dm_.clock().today());
    page->searchEdit()->clear();
    btnUnCheck->setEnabled(common::hasRight(dm_, state_, u"kcgl", 15));
    btnPrint->setEnabled(state_.canSeeCostPrice);
    formatGrids(state_, {headers, lines});
    search();
}

// Gathers all criteria anew each time: dates and key from this tab, warehouse and handler from the
// shared filter, where an empty code means no restriction.
void ConversionQueryTab::search()
{
    ConversionSearch f;
    f.from = db::dateText(page->dateRange()->from());
    f.to = db::dateText(page->dateRange()->to());
    f.key = page->searchEdit()->text();
    f.warehouse = filter_->warehouse;
    f.handler = filter_->handler;
    try {
        const auto [sql, params] = approvedConversionsQuery(state_, kind_.stored(), f);
        dm_.openQuery(list_, sql, params);
        headers->updateFooter();
        showLines();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Only the lines are loaded here, as no button of this tab depends on whether a header is
// selected.
void ConversionQueryTab::showLines()
{
    try {
        openLinesOf(dm_, kind_, list_, lines_, *lines);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionQueryTab::advancedClick()
{
    // Only this tab searches again after the dialog. The other query tab sees the new filter at
    // its own next search.
    TF_Cfkb_Cx dialog(dm_, state_, isBundle(kind_.stored()), this);
    dialog.exec();
    // However it was closed, its choice holds for both query tabs.
    filter_->warehouse = dialog.warehouse();
    filter_->handler = dialog.handler();
    search();
}

void ConversionQueryTab::unCheckClick()
{
    const QString number = currentNumber();
    if (number.isEmpty() || !btnUnCheck->isEnabled())
        return;
    // The reversal may need to ask the operator something, so it is given prompts that appear over
    // this tab.
    ui::MessagePrompts prompts(this);
    try {
        const posting::UnpostResult r = isBundle(kind_.stored()) ? posting::unCheckBundle(dm_, state_, prompts, number)
                                                                  : posting::unCheckSplit(dm_, state_, prompts, number);
        // Any other result leaves the list and its current row untouched, as there is nothing new
        // to show.
        if (r == posting::UnpostResult::Ok)
            search();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionQueryTab::printClick()
{
    // The heading text names date1 and date2 in brackets, and the pairs after it supply their
    // values under the same names; both places must change together.
    printList(isBundle(kind_.stored()) ? QStringLiteral("捆绑查询") : QStringLiteral("拆分查询"),
              {QStringLiteral("查询日期：[date1]至[date2]"),
               {{QStringLiteral("date1"), db::dateText(page->dateRange()->from())},
                {QStringLiteral("date2"), db::dateText(page->dateRange()->to())}}});
}

}  // namespace stock
