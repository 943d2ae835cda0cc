/*
 * Shows source documents in an upper grid and the lines of the selected one in a lower grid, and
 * passes the selected number to hooks that a derived class supplies. A search reopens the
 * documents dataset and then the lines; moving to another document reopens only the lines. Both
 * datasets belong to the data module and are shared, so the page reacts to row changes only while
 * it is visible, and enter() must run when the page is opened to set dates, column visibility and
 * formats. A separate helper adds a button to the goods picker that hands over a whole document.
 */
#include "ui/documents/open_sources_page.h"

#include "common/documents/line_repository.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/dialog_parts.h"
#include "ui/documents/goods_picker.h"
#include "ui/grid_export.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

// The record number is tested as well, because the callers go on to read fields of the current
// row, which needs a row to stand on.
bool hasRows(const db::Dataset& ds)
{
    return ds.active() && !ds.isEmpty() && ds.recNo() >= 0;
}

}  // namespace

QPushButton* addWholeSourceButton(GoodsPicker& picker, db::TF_DataModule& dm, const common::RunState& state,
                                  const common::documents::DocStorage& kind, common::documents::DocTarget target,
                                  const char* objectName, const QString& caption, const QString& numberField,
                                  std::function<void(const QString&)> chosen)
{
    QPushButton* button = namedButton(&picker, objectName, caption);
    // The button joins the layout that holds btnSele; where that parent has no layout, it stays a
    // plain child of the picker.
    if (auto* row = picker.btnSele->parentWidget() ? picker.btnSele->parentWidget()->layout() : nullptr)
        row->addWidget(button);
    const bool forEntry = target == common::documents::DocTarget::Entry;
    // Counted once, when the button is made. The visibility test below reuses this number, so
    // lines added to the document later do not change it; only the scratch count is read anew.
    const int documentLines = common::documents::LineRepository(dm, kind).operatorLineCount(
        picker.context(target).number, state.curOperatorName);
    const auto show = [&picker, button, forEntry, documentLines] {
        button->setVisible(forEntry && documentLines == 0 && picker.scratchCount() == 0);
    };
    // Sets the initial state, since the connection below acts only on a later reset of the scratch
    // dataset.
    show();
    QObject::connect(&picker.scratch(), &db::Dataset::reset, button, show);
    QObject::connect(button, &QPushButton::clicked, button, [&picker, numberField, chosen = std::move(chosen)] {
        const QTableView* grid = picker.activeGrid();
        const int row = grid ? grid->currentIndex().row() : -1;
        // Covers both no current row (-1) and an index beyond the list: with 3 rows, 0 to 2 pass
        // and 3 is refused.
        if (row < 0 || row >= picker.activeList().count())
            return;
        // The number is read and handed over before the picker closes, while its list still stands
        // on the highlighted row.
        chosen(picker.activeList().text(row, numberField));
        picker.reject();
    });
    return button;
}

// `spec_` is declared before the two datasets in the class, so it is already filled when their
// names are read from it. Reordering those members would break this.
OpenSourcesPage::OpenSourcesPage(db::TF_DataModule& dm, common::RunState& state, OpenSourcesSpec spec, QWidget* parent)
    : ListPage(parent),
      dm_(dm),
      state_(state),
      spec_(std::move(spec)),
      documents_(dm.query(spec_.documentsDataset)),
      lines_(dm.query(spec_.linesDataset))
{
    setObjectName(QStringLiteral("cxTab4"));
    btnWhole = addButton(QString::fromLatin1(spec_.wholeName), spec_.wholeCaption);
    btnCancel = addButton(QString::fromLatin1(spec_.cancelName), spec_.cancelCaption);
    QPushButton* exportButton = addButton(QString::fromLatin1(spec_.exportName), QStringLiteral("导出"));
    QPushButton* exit = addButton(QString::fromLatin1(spec_.exitName), QStringLiteral("退出"));
    searchButton()->setObjectName(QStringLiteral("btnSearch4"));
    searchButton()->setText(QStringLiteral("查询(F2)"));

    // The filter row: the order dates, then the search text and its button.
    QHBoxLayout* row = searchRow();
    // The range is taken out and put back so that its caption can stand at position 0 with the
    // range right after it at position 1.
    row->removeWidget(dateRange());
    row->insertWidget(0, new QLabel(QStringLiteral("开单日期："), this));
    row->insertWidget(1, dateRange());
    dateRange()->show();
    searchLabel()->setText(spec_.keyLabel);

    documentsGrid = new LineGrid(documents_, spec_.documentColumns, this);
    linesGrid = new LineGrid(lines_, spec_.lineColumns, this);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(documentsGrid);
    // Only this branch creates `linesLabel`; otherwise it stays null, which showLines checks
    // before using it.
    if (spec_.linesCaption) {
        auto* lower = new QWidget(split);
        auto* lowerLayout = new QVBoxLayout(lower);
        lowerLayout->setContentsMargins(0, 0, 0, 0);
        auto* caption = new QHBoxLayout;
        caption->addWidget(new QLabel(QStringLiteral("单据的详细信息："), lower));
        linesLabel = new QLabel(lower);
        caption->addWidget(linesLabel, 1);
        lowerLayout->addLayout(caption);
        lowerLayout->addWidget(linesGrid, 1);
        split->addWidget(lower);
    } else {
        split->addWidget(linesGrid);
    }
    setBody(split);

    connect(searchButton(), &QPushButton::clicked, this, &OpenSourcesPage::search);
    connect(dateRange(), &DateRangeBar::rangeChosen, this, &OpenSourcesPage::search);
    // The documents' dataset is the data module's, which other windows kept for the run open on
    // their own rows: only the page that is shown follows it.
    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) {
        if (isVisible())
            showLines();
    });
    connect(btnWhole, &QPushButton::clicked, this, &OpenSourcesPage::takeWhole);
    connect(btnCancel, &QPushButton::clicked, this, &OpenSourcesPage::cancelRest);
    connect(exportButton, &QPushButton::clicked, this, &OpenSourcesPage::exportList);
    connect(exit, &QPushButton::clicked, this, &OpenSourcesPage::exitPage);
}

// Rights and decimals are applied on each entry, so changes in the run state since the last visit
// take effect. The search comes last because it reads the date range set first.
void OpenSourcesPage::enter()
{
    dateRange()->openOn(dm_.clock().today());
    for (LineGrid* g : {documentsGrid, linesGrid}) {
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->applyVisibility({.price = state_.canSeeCostPrice, .salePrice = state_.canSeeSalePrice});
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    }
    search();
}

void OpenSourcesPage::search()
{
    try {
        const auto [sql, params] =
            query(db::dateText(dateRange()->from()), db::dateText(dateRange()->to()), searchEdit()->text());
        dm_.openQuery(documents_, sql, params);
        // Called directly, because the row-change handler does nothing while the page is hidden
        // and the lines must match the new list in that case too.
        showLines();
        if (spec_.focusGridAfterSearch)
            documentsGrid->view->setFocus();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Brings the lower list in line with the current document. Errors are caught here, as this also
// runs from a dataset signal, where no caller would handle them.
void OpenSourcesPage::showLines()
{
    try {
        const QString number = selectedNumber();
        if (linesLabel)
            linesLabel->setText(number.isEmpty() ? QString() : linesCaptionText(documents_));
        if (number.isEmpty()) {
            // Without a selected document the lines are closed, so those of the previous one do
            // not stay on display.
            lines_.close();
            return;
        }
        const auto [sql, params] = linesQuery(number);
        dm_.openQuery(lines_, sql, params);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// The default caption is empty; a kind that turns on `linesCaption` overrides this to word one
// from the current row.
QString OpenSourcesPage::linesCaptionText(db::Dataset&) const
{
    return {};
}

QString OpenSourcesPage::selectedNumber() const
{
    return hasRows(documents_) ? documents_.fieldByName(spec_.numberField).asString() : QString();
}

void OpenSourcesPage::takeWhole()
{
    const QString number = selectedNumber();
    if (!number.isEmpty())
        takeWholeDocument(number);
}

// Asks first, and only when a document is selected. The hook's result decides the refresh: false
// leaves the list and its current row untouched.
void OpenSourcesPage::cancelRest()
{
    const QString number = selectedNumber();
    if (number.isEmpty() || !confirm(spec_.cancelRestQuestion, this))
        return;
    try {
        if (cancelDocumentRest(number))
            search();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void OpenSourcesPage::exportList()
{
    if (!documents_.active() || documents_.isEmpty())
        return;
    try {
        exportGrid(*documentsGrid->view, *documentsGrid->model, this);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Closes the whole top-level window that holds the page, not just the page; a derived class can
// override this.
void OpenSourcesPage::exitPage()
{
    window()->close();
}

}  // namespace ui
