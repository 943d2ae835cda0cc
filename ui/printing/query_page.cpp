/*
 * Builds a query page from a spec and runs its searches, prints, exports and approval cancels.
 * Three radio buttons choose between documents, an optional goods summary and details; the choice
 * decides which dataset search fills and which grid is printed or exported. In the first two views
 * a change of the upper grid's current record makes showLower load the lower grid. enter must run
 * when the page is opened: it sets dates, warehouses, rights and formats, then searches once.
 */
#include "ui/printing/query_page.h"

#include "common/combo_sql.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/grid_export.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

// True when there is a current record to read fields from; the dataset must be open, hold rows and
// stand on one of them.
bool hasRows(const db::Dataset& ds)
{
    return ds.active() && !ds.isEmpty() && ds.recNo() >= 0;
}

// The caption for a button whose spec gives none of its own.
QString buttonCaption(QueryButton role)
{
    switch (role) {
    case QueryButton::Advanced: return QStringLiteral("高级查询");
    case QueryButton::View: return QStringLiteral("查看单据");
    case QueryButton::Print: return QStringLiteral("打印");
    case QueryButton::Export: return QStringLiteral("导出");
    case QueryButton::Cancel: return QStringLiteral("取消审核");
    case QueryButton::CancelAll: return QStringLiteral("全部取消");
    case QueryButton::Record: return QStringLiteral("验收记录");
    case QueryButton::Exit: return QStringLiteral("退出");
    }
    return {};
}

QSplitter* split(QWidget* parent, QWidget* upper, QWidget* lower)
{
    auto* s = new QSplitter(Qt::Vertical, parent);
    s->addWidget(upper);
    s->addWidget(lower);
    return s;
}

}  // namespace

// Leaves the form layout empty for the caller to add the filter fields to. The OK button accepts
// the dialog, which is what chooseFilters tests for.
QueryFilterDialog::QueryFilterDialog(const QString& objectName, const QString& title, QWidget* parent)
    : QDialog(parent), form(new QFormLayout)
{
    setObjectName(objectName);
    setWindowTitle(title);
    QPushButton* ok = namedButton(this, "btnOk", QStringLiteral("确定(F5)"));
    QPushButton* exit = namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(mainExitRow(this, ok, exit, [this] { accept(); }));
}

// The summary is optional: without its dataset name summary_ is null and the page has two views. A
// spec that names a summary dataset must name a goods lines dataset too, since both are used
// together from here on.
QueryPage::QueryPage(db::TF_DataModule& dm, common::RunState& state, QueryPageSpec spec, QWidget* parent)
    : ListPage(parent),
      dm_(dm),
      state_(state),
      spec_(std::move(spec)),
      documents_(dm.query(spec_.documents.dataset)),
      documentLines_(dm.query(spec_.documentLines.dataset)),
      summary_(spec_.summary.dataset ? &dm.query(spec_.summary.dataset) : nullptr),
      goodsLines_(spec_.goodsLines.dataset ? &dm.query(spec_.goodsLines.dataset) : nullptr),
      details_(dm.query(spec_.details.dataset))
{
    setObjectName(QStringLiteral("cxTab3"));
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    // Checked before the toggled signals are connected, so building the page starts no search.
    rDjb->setChecked(true);
    dateLabel = new QLabel(spec_.dateLabel, this);
    searchButton()->setObjectName(QStringLiteral("btnSearch3"));
    searchButton()->setText(QStringLiteral("查询(F2)"));

    // The filter row: dates, warehouse, search text, goods text, the search and the views.
    QHBoxLayout* row = searchRow();
    // The base page has already placed these widgets in the row. They are taken out, which does
    // not delete them, and added again in this page's order.
    for (QWidget* w : {static_cast<QWidget*>(searchLabel()), static_cast<QWidget*>(searchEdit()),
                       static_cast<QWidget*>(searchButton()), static_cast<QWidget*>(dateRange())})
        row->removeWidget(w);
    row->addWidget(dateLabel);
    row->addWidget(dateRange());
    dateRange()->show();
    // Without a label there is no warehouse box, and warehouse() then gives an empty code.
    if (!spec_.warehouseLabel.isEmpty()) {
        comCk = new QComboBox(this);
        comCk->setObjectName(QStringLiteral("comCk3"));
        row->addWidget(new QLabel(spec_.warehouseLabel, this));
        row->addWidget(comCk);
    }
    row->addWidget(searchLabel());
    row->addWidget(searchEdit(), 1);
    searchLabel()->setText(spec_.keyLabel);
    searchLabel()->setVisible(!spec_.keyLabel.isEmpty());
    searchEdit()->setVisible(!spec_.keyLabel.isEmpty());
    if (spec_.goodsKey) {
        goodsLabel = new QLabel(QStringLiteral("商品名称/编号/简码："), this);
        goodsEdit = new SearchEdit(this);
        row->addWidget(goodsLabel);
        row->addWidget(goodsEdit, 1);
    }
    row->addWidget(searchButton());
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        row->addWidget(r);

    for (const QueryButtonSpec& b : spec_.buttons) {
        QPushButton* button =
            addButton(QString::fromLatin1(b.objectName), b.caption.isEmpty() ? buttonCaption(b.role) : b.caption);
        // Some buttons are also kept in members because later code needs them: the cancel buttons
        // are enabled by right, and the record button shows in the detail view only.
        switch (b.role) {
        case QueryButton::Advanced: connect(button, &QPushButton::clicked, this, &QueryPage::advancedSearch); break;
        case QueryButton::View: connect(button, &QPushButton::clicked, this, &QueryPage::viewDocument); break;
        case QueryButton::Print:
            btnPrint = button;
            connect(button, &QPushButton::clicked, this, &QueryPage::printView);
            break;
        case QueryButton::Export: connect(button, &QPushButton::clicked, this, &QueryPage::exportView); break;
        case QueryButton::Cancel:
            btnUnChk = button;
            connect(button, &QPushButton::clicked, this, &QueryPage::cancelApproval);
            break;
        case QueryButton::CancelAll:
            btnUnChkAll = button;
            connect(button, &QPushButton::clicked, this, &QueryPage::cancelAll);
            break;
        case QueryButton::Record:
            btnRecord = button;
            connect(button, &QPushButton::clicked, this, &QueryPage::printRecord);
            break;
        case QueryButton::Exit: connect(button, &QPushButton::clicked, this, &QueryPage::exitPage); break;
        }
    }

    documentsGrid = new LineGrid(documents_, spec_.documents.columns, this);
    documentLinesGrid = new LineGrid(documentLines_, spec_.documentLines.columns, this);
    if (summary_) {
        summaryGrid = new LineGrid(*summary_, spec_.summary.columns, this);
        goodsLinesGrid = new LineGrid(*goodsLines_, spec_.goodsLines.columns, this);
    }
    // Hiding the button keeps the user from choosing a view whose datasets and grids do not exist.
    rHzb->setVisible(summary_ != nullptr);
    detailsGrid = new LineGrid(details_, spec_.details.columns, this);
    // The grids only show results, so a double-click opens a document instead of an editor.
    for (LineGrid* g : grids())
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The order of the pages matters: documents first, the summary second if there is one, details
    // last. applyView computes its index from it.
    views_ = new QStackedWidget(this);
    views_->setObjectName(QStringLiteral("views"));
    views_->addWidget(split(views_, documentsGrid, documentLinesGrid));
    if (summary_)
        views_->addWidget(split(views_, summaryGrid, goodsLinesGrid));
    views_->addWidget(detailsGrid);
    if (spec_.lowerCaption) {
        auto* body = new QWidget(this);
        auto* v = new QVBoxLayout(body);
        v->setContentsMargins(0, 0, 0, 0);
        lowerLabel = new QLabel(body);
        v->addWidget(lowerLabel);
        v->addWidget(views_, 1);
        setBody(body);
    } else {
        setBody(views_);
    }

    connect(searchButton(), &QPushButton::clicked, this, &QueryPage::search);
    connect(dateRange(), &DateRangeBar::rangeChosen, this, &QueryPage::search);
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A change of view toggles two buttons, one off and one on. Only the one switched on
            // acts, so each change searches once.
            if (!on)
                return;
            applyView();
            viewChanged();
            // While enter runs, the search is left to its last step, when filters and formats are
            // ready.
            if (!entering_)
                search();
        });
    // Moving through the upper rows reloads the lower grid.
    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    if (summary_)
        connect(summary_, &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    // The grids whose rows carry a document number, as selectedNumber reads them; the goods lines
    // grid is null without a summary.
    for (LineGrid* g : {documentsGrid, goodsLinesGrid, detailsGrid})
        if (g)
            connect(g->view, &QTableView::doubleClicked, this, [this] { viewDocument(); });
    applyView();
}

// Leaves out the summary grids when they were not built, so callers need no null test.
QList<LineGrid*> QueryPage::grids() const
{
    QList<LineGrid*> all{documentsGrid, documentLinesGrid};
    if (summary_)
        all << summaryGrid << goodsLinesGrid;
    return all << detailsGrid;
}

QueryView QueryPage::view() const
{
    return rDjb->isChecked() ? QueryView::Documents : rHzb->isChecked() ? QueryView::Summary : QueryView::Details;
}

// The dataset that search fills for the chosen view, which is the upper one where a view has two
// grids.
db::Dataset& QueryPage::rows() const
{
    switch (view()) {
    case QueryView::Documents: return documents_;
    case QueryView::Summary: return *summary_;
    case QueryView::Details: break;
    }
    return details_;
}

LineGrid& QueryPage::shownGrid() const
{
    switch (view()) {
    case QueryView::Documents: return *documentsGrid;
    case QueryView::Summary: return *summaryGrid;
    case QueryView::Details: break;
    }
    return *detailsGrid;
}

QString QueryPage::fromText() const
{
    return db::dateText(dateRange()->from());
}

QString QueryPage::toText() const
{
    return db::dateText(dateRange()->to());
}

// An empty result means no limit to one warehouse: there is no box, nothing is selected, or the
// "all" entry is chosen.
QString QueryPage::warehouse() const
{
    if (!comCk || comCk->currentIndex() < 0)
        return {};
    const QString code = getComboCode(comCk, comCk->currentIndex());
    return code == QStringView(common::kAllItemCode) ? QString() : code;
}

QString QueryPage::key() const
{
    return searchEdit()->text();
}

QString QueryPage::goodsKey() const
{
    return goodsEdit ? goodsEdit->text() : QString();
}

// Fits the page to the chosen view without searching. With a summary the stack has three pages and
// details is index 2; without it there are two and details is index 1. The other views use their
// enum value directly, so Documents must stay 0 and Summary 1.
void QueryPage::applyView()
{
    // Without a summary the detail view is the second.
    views_->setCurrentIndex(view() == QueryView::Details ? views_->count() - 1 : int(view()));
    const bool documents = view() == QueryView::Documents;
    if (goodsEdit) {
        goodsLabel->setVisible(!documents);
        goodsEdit->setVisible(!documents);
    }
    if (btnRecord)
        btnRecord->setVisible(view() == QueryView::Details);
    // Only a spec with a second label changes the caption by view; otherwise the one set in the
    // constructor stays.
    if (!spec_.otherKeyLabel.isEmpty())
        searchLabel()->setText(documents ? spec_.keyLabel : spec_.otherKeyLabel);
}

void QueryPage::fillWarehouses()
{
    // With warehouse binding on, an operator who is not in the admin role gets only the warehouses
    // tied to his code. The caption "所有仓库" is passed only for the unbound list.
    const bool bound = state_.operatorWarehouseBinding && state_.curRoleCode != QStringView(common::kAdminRole);
    if (bound)
        fillCodeComboWhere(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), {},
                           {state_.curOperatorCode});
    else
        fillCodeCombo(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                      QStringLiteral("id"), QStringLiteral("所有仓库"));
    // Selects the first entry so that the search in enter has a warehouse choice to read; -1
    // stands for an empty list.
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
}

void QueryPage::enter()
{
    // Set before the view is reset below: checking the documents button can fire toggled, which
    // would otherwise search with half-prepared filters.
    entering_ = true;
    if (!spec_.datesKeptOnEnter)
        dateRange()->openOn(dm_.clock().today());
    if (comCk)
        fillWarehouses();
    rDjb->setChecked(true);
    // Needed as well as the toggle, because setChecked fires nothing when the documents view was
    // already chosen.
    applyView();
    // Rights, price visibility and number formats are applied again on each entry, so a change in
    // the state since the last one takes effect.
    const bool cancels = common::hasRight(dm_, state_, spec_.cancelModule, spec_.cancelRight);
    for (QPushButton* b : {btnUnChk, btnUnChkAll})
        if (b)
            b->setEnabled(cancels);
    for (LineGrid* g : grids()) {
        g->applyVisibility({.price = state_.canSeeCostPrice, .salePrice = state_.canSeeSalePrice});
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    }
    reset();
    entering_ = false;
    // The one search of an entry, run after the flag is cleared and the page is fully set up.
    search();
}

void QueryPage::search()
{
    // Errors are shown here because an exception must not leave a slot and reach Qt's event loop.
    try {
        // query() must give the statement for the view now chosen, as its result is opened into
        // rows().
        const auto [sql, params] = query();
        dm_.openQuery(rows(), sql, params);
        // Called directly so that the lower grid and its label also follow an empty result.
        showLower();
        if (spec_.focusGridAfterSearch)
            shownGrid().view->setFocus();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Loads the lines that belong to the current upper record: those of a document by its gl_djh, or
// those of a product by its g_sn. It runs after each search and on each change of the current
// record.
void QueryPage::showLower()
{
    const QueryView shown = view();
    // The detail view has a single grid, so only the label needs clearing.
    if (shown == QueryView::Details) {
        if (lowerLabel)
            lowerLabel->clear();
        return;
    }
    db::Dataset& upper = shown == QueryView::Documents ? documents_ : *summary_;
    db::Dataset& lower = shown == QueryView::Documents ? documentLines_ : *goodsLines_;
    try {
        const bool selected = hasRows(upper);
        if (lowerLabel)
            lowerLabel->setText(selected ? lowerCaptionText(shown, upper) : QString());
        // Closing the lower dataset keeps the lines of an earlier selection from standing under an
        // empty upper grid.
        if (!selected) {
            lower.close();
            return;
        }
        const auto [sql, params] = shown == QueryView::Documents
                                       ? documentLinesQuery(upper.fieldByName(u"gl_djh").asString())
                                       : goodsLinesQuery(upper.fieldByName(u"g_sn").asString());
        dm_.openQuery(lower, sql, params);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// A page with a summary has to supply its own query here; this default holds no statement.
common::documents::Query QueryPage::goodsLinesQuery(const QString&) const
{
    return {};
}

QString QueryPage::lowerCaptionText(QueryView, db::Dataset&) const
{
    return {};
}

// In the summary view the upper rows are products, so the number comes from the goods line
// selected below. Empty when no record is current, which callers take as nothing to do.
QString QueryPage::selectedNumber() const
{
    db::Dataset& ds = view() == QueryView::Documents ? documents_ : view() == QueryView::Summary ? *goodsLines_ : details_;
    return hasRows(ds) ? ds.fieldByName(u"gl_djh").asString() : QString();
}

void QueryPage::viewDocument()
{
    const QString number = selectedNumber();
    if (!number.isEmpty())
        openDocument(number);
}

// The same key for all documents by default; the number is passed so that a page can choose the
// key by document.
QString QueryPage::storedPrintKey(const QString&) const
{
    return spec_.printKey;
}

// Opens the document as a print preview, so a sale or purchase may first ask for its style.
void QueryPage::openDocument(const QString& number)
{
    report::PreviewOutput preview(this);
    printing::printStoredDocument(dm_, state_, number, storedPrintKey(number), preview, this);
}

void QueryPage::cancelApproval()
{
    // Also covers calls that do not come from a click, since a missing or disabled button means
    // the operator may not cancel.
    if (!btnUnChk || !btnUnChk->isEnabled())
        return;
    if (view() != QueryView::Documents) {
        notice(spec_.cancelOnlyInDocuments, this);
        return;
    }
    const QString number = selectedNumber();
    if (number.isEmpty())
        return;
    try {
        // The list is read again only when cancelDocument reports that it did something.
        if (cancelDocument(number))
            search();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

QString QueryPage::cancelDocuments(const QStringList&)
{
    return {};
}

// Cancels every document in the list, not just the selected one, after one question.
void QueryPage::cancelAll()
{
    if (!btnUnChkAll || !btnUnChkAll->isEnabled())
        return;
    if (view() != QueryView::Documents) {
        notice(spec_.cancelOnlyInDocuments, this);
        return;
    }
    // The rows are tested first, so an empty list brings up no question.
    if (!hasRows(documents_) || !confirm(spec_.cancelAllQuestion, this))
        return;
    // The numbers are copied out before anything is cancelled, because the search afterwards
    // replaces the rows they come from.
    QStringList numbers;
    const int number = documents_.fieldIndex(u"gl_djh");
    for (int row = 0; row < documents_.recordCount(); ++row)
        numbers << documents_.text(row, number);
    try {
        const QString told = cancelDocuments(numbers);
        // Searching before the notice lets the operator see the new list behind the message. If
        // the cancel throws, both are skipped and the error is shown instead.
        search();
        notice(told, this);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// A view without a title in the spec gives an empty one.
QString QueryPage::printTitle() const
{
    return spec_.printTitles.value(int(view()));
}

void QueryPage::printView()
{
    db::Dataset& shown = rows();
    // Returns without a message when the spec ties printing to the cost price right and the
    // operator lacks it, or when there are no rows.
    if ((spec_.printNeedsCostRight && !state_.canSeeCostPrice) || !shown.active() || shown.isEmpty())
        return;
    const QString title = printTitle();
    // The bracketed names are filled from the pairs beside them, so both must be spelled alike.
    printing::ListHeading heading{QStringLiteral("查询日期：[date1]至[date2]"),
                                  {{QStringLiteral("date1"), fromText()}, {QStringLiteral("date2"), toText()}}};
    if (spec_.printTitleVariable)
        heading.variables.emplace_back(QStringLiteral("bTitle"), title);
    try {
        printing::previewLineList(dm_, state_, title, shownGrid().shownColumns(), shown, this, heading);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void QueryPage::printRecord()
{
    // The record is printed from the detail rows with a template file of its own, so the other
    // views have nothing to give it.
    if (view() != QueryView::Details || !hasRows(details_))
        return;
    std::vector<std::pair<QString, QString>> variables{{QStringLiteral("date1"), fromText()},
                                                       {QStringLiteral("date2"), toText()}};
    if (spec_.recordNamesCompany)
        variables.emplace_back(QStringLiteral("comName"), state_.companyName);
    try {
        report::PreviewOutput preview(this);
        const common::PrintResult result =
            common::printTemplateFile(dm_, spec_.recordTemplate, spec_.recordName, details_, variables, preview);
        if (!result.ok())
            notice(result.message, this);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void QueryPage::exportView()
{
    db::Dataset& shown = rows();
    // Unlike hasRows this asks for no current record, as the export covers the grid and not a
    // selection.
    if (!shown.active() || shown.isEmpty())
        return;
    try {
        exportGrid(*shownGrid().view, *shownGrid().model, this);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

bool QueryPage::chooseFilters(QueryFilterDialog& dialog)
{
    // False for any way of closing other than accepting, so the caller can leave its filters as
    // they were.
    return dialog.exec() == QDialog::Accepted;
}

void QueryPage::exitPage()
{
    // Closes the whole window the page sits in, not just the page.
    window()->close();
}

}  // namespace ui
