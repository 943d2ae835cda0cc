/*
 * Provides a dialog with two list tabs: rows that can be approved on the first, and statistics on
 * the second, shown as detail or summary. The shape supplies dataset names, captions and sum
 * fields, while pendingQuery(), statsQuery() and printRows() supply the content. Entering a tab,
 * F2, the search buttons and a chosen date range lead to searchPending() or searchStats().
 * rbSummary is the switch that search, export and printing read to pick summary_ or detail_.
 * setApproval() belongs before the first show, as FormActivate() restores the layouts and enables
 * the buttons it registers.
 */
#include "finance/windows/two_page_window.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/windows/list_parts.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/grid_layout.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace finance {

using namespace list_parts;

TwoPageListWindow::TwoPageListWindow(db::TF_DataModule& dm, common::RunState& state, const TwoPageShape& shape,
                                     QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      entryPage(new ui::ListPage(this)),
      statsPage(new ui::ListPage(this)),
      summaryGrid(new ui::DataGrid(this)),
      rbDetail(new QRadioButton(QStringLiteral("明细表"), this)),
      rbSummary(new QRadioButton(QStringLiteral("汇总表"), this)),
      dm_(dm),
      state_(state),
      pending_(dm.query(shape.pendingDataset)),
      detail_(dm.query(shape.detailDataset)),
      summary_(dm.query(shape.summaryDataset)),
      shape_(shape)
{
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(QString::fromUtf16(shape.caption));
    // Held as replaceable functions: dialogs run modally and prints go to a preview until
    // something else is assigned.
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    pages->addTab(entryPage, QString::fromUtf16(shape.entryTab));
    pages->addTab(statsPage, QString::fromUtf16(shape.statsTab));
    // The summary grid shares the page with that page's own grid; showSummary() shows one and
    // hides the other.
    if (auto* layout = qobject_cast<QVBoxLayout*>(statsPage->layout()))
        layout->addWidget(summaryGrid, 1);
    summaryGrid->hide();
    // clicked comes from the user's action and not from setChecked(), so the reset in
    // FormActivate() starts no extra search through these connections.
    connect(rbDetail, &QRadioButton::clicked, this, [this] { showSummary(false); });
    connect(rbSummary, &QRadioButton::clicked, this, [this] { showSummary(true); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1100, 640);
    // Connected after the tabs are added, because the first addTab() emits currentChanged and
    // would start a query during construction.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { page == 0 ? searchPending() : searchStats(); });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// The search is chosen by comparing p with entryPage, so one function wires either page.
void TwoPageListWindow::setUpPage(ui::ListPage* p, const char* fromName, const char* toName)
{
    p->dateRange()->show();
    p->dateRange()->fromEdit()->setObjectName(QLatin1String(fromName));
    p->dateRange()->toEdit()->setObjectName(QLatin1String(toName));
    p->searchButton()->setText(QStringLiteral("查询(F2)"));
    const auto search = [this, p] { p == entryPage ? searchPending() : searchStats(); };
    connect(p->searchButton(), &QPushButton::clicked, this, search);
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, search);
}

// Remembers the buttons, whose state FormActivate() sets by right, and gives each page's grid a
// context menu. Approving works on pending_ and cancelling on detail_; the summary grid gets no
// menu here. A null layout name leaves out the layout item.
void TwoPageListWindow::setApproval(QPushButton* approve, QPushButton* cancel, const std::function<void()>& approveOne,
                                    const std::function<void()>& cancelOne)
{
    approve_ = approve;
    cancel_ = cancel;
    const auto menuOn = [this](ui::ListPage* page, db::Dataset& rows, QPushButton* button, const QString& caption,
                               const std::function<void()>& slot, const char16_t* layout) {
        auto* menu = new QMenu(this);
        menu->addAction(caption, this, slot);
        if (layout) {
            layouts_.push_back(new ui::GridLayoutBinding(dm_, state_, QString::fromUtf16(layout), *page->grid(),
                                                         showLayoutHint, this));
            layouts_.back()->addTo(menu);
        }
        // Over an empty list the menu offers only the layout item, when there is one.
        connect(page->grid(), &ui::DataGrid::contextMenuRequested, this,
                [menu, &rows, button, withLayout = layout != nullptr](const QPoint& at) {
                    if (rows.isEmpty() && !withLayout)
                        return;
                    // The first action is the approval item, added before any layout item. It
                    // takes over the button's state each time the menu opens, so a user without
                    // the right finds it disabled here too.
                    menu->actions().front()->setEnabled(button->isEnabled() && !rows.isEmpty());
                    menu->popup(at);
                });
    };
    menuOn(entryPage, pending_, approve, QStringLiteral("审核(&Z)"), approveOne, shape_.pendingLayout);
    menuOn(statsPage, detail_, cancel, QStringLiteral("取消审核(&Z)"), cancelOne, shape_.detailLayout);
}

void TwoPageListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Puts the filters back, restores the grid layouts and opens on the statistics tab in detail view.
// The first tab is loaded when it is entered, through currentChanged.
void TwoPageListWindow::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    const QDate today = dm_.clock().today();
    for (ui::ListPage* p : {entryPage, statsPage}) {
        p->dateRange()->openOn(today);
        p->searchEdit()->clear();
    }
    fillFilters();
    activated();
    for (ui::GridLayoutBinding* l : layouts_)
        l->restore();
    {
        // Without the blocker, a window last left on tab 0 would run searchStats() from
        // currentChanged and again from showSummary() below.
        const QSignalBlocker quiet(pages);
        pages->setCurrentIndex(1);
    }
    // Has to come before showSummary(), because searchStats() reads the radio button and not the
    // argument. The other way round, a window left on 汇总表 would query summary_ while showing the
    // detail grid.
    rbDetail->setChecked(true);
    showSummary(false);
    const bool may = common::hasRight(dm_, state_, u"rcgl", shape_.approveRight);
    for (QPushButton* b : {approve_, cancel_})
        if (b)
            b->setEnabled(may);
}

void TwoPageListWindow::showSummary(bool on)
{
    statsPage->grid()->setVisible(!on);
    summaryGrid->setVisible(on);
    searchStats();
}

// After an error the message is shown and the footer is still worked out, from whatever pending_
// then holds.
void TwoPageListWindow::searchPending()
{
    try {
        const auto [sql, params] = pendingQuery();
        dm_.openQuery(pending_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footer(entryPage->grid(), pending_, shape_.pendingSums, QString::fromLatin1(shape_.pendingCount));
}

// The choice is read once, so the query, the dataset and the footer belong to the same view.
void TwoPageListWindow::searchStats()
{
    const bool summed = rbSummary->isChecked();
    try {
        const auto [sql, params] = statsQuery(summed);
        dm_.openQuery(summed ? summary_ : detail_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    if (summed)
        footer(summaryGrid, summary_, shape_.summarySums, QString::fromLatin1(shape_.summaryCount));
    else
        footer(statsPage->grid(), detail_, shape_.detailSums, QString::fromLatin1(shape_.detailCount));
}

void TwoPageListWindow::exportPending()
{
    if (!pending_.isEmpty())
        entryPage->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
}

// The summary grid is not the page's own grid, so it is exported directly; both ways use the same
// file filter.
void TwoPageListWindow::exportStats()
{
    const bool summed = rbSummary->isChecked();
    if ((summed ? summary_ : detail_).isEmpty())
        return;
    if (summed)
        ui::exportGrid(*summaryGrid, this, QString::fromUtf16(shape_.statsExportFilter));
    else
        statsPage->exportToExcel(QString::fromUtf16(shape_.statsExportFilter));
}

void TwoPageListWindow::report(const common::PrintResult& result)
{
    if (!result.ok())
        ui::notice(result.message, this);
}

// Gives the field of the current row, or an empty string when no row is current. A caller cannot
// tell that from a field that is itself empty.
QString TwoPageListWindow::pendingText(QStringView field) const
{
    return pending_.isEmpty() || pending_.recNo() < 0 ? QString()
                                                      : pending_.text(pending_.recNo(), pending_.fieldIndex(field));
}

// Reads detail_ whichever grid is visible; while the summary is shown, the row comes from the last
// detail query.
QString TwoPageListWindow::detailText(QStringView field) const
{
    return detail_.isEmpty() || detail_.recNo() < 0 ? QString() : detail_.text(detail_.recNo(), detail_.fieldIndex(field));
}

void TwoPageListWindow::printPending()
{
    if (pending_.isEmpty())
        return;
    const auto output = printOutput(this);
    report(printRows(ListPrint::Pending, pending_, entryPage->dateRange()->from(), entryPage->dateRange()->to(), *output));
}

// The rows and the ListPrint kind come from the same flag, so the printout matches the grid on
// display.
void TwoPageListWindow::printStats()
{
    const bool summed = rbSummary->isChecked();
    db::Dataset& rows = summed ? summary_ : detail_;
    if (rows.isEmpty())
        return;
    const auto output = printOutput(this);
    report(printRows(summed ? ListPrint::Summary : ListPrint::Detail, rows, statsPage->dateRange()->from(),
                     statsPage->dateRange()->to(), *output));
}

// Returns true for a key that was dealt with here. F2 repeats the current tab's search with the
// filters as they stand.
bool TwoPageListWindow::FormKeyDown(QKeyEvent& key)
{
    if (key.key() == Qt::Key_F2) {
        pages->currentIndex() == 0 ? searchPending() : searchStats();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

}  // namespace finance
