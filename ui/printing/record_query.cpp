/*
 * Runs a dialog that lists records in a detail view or a summary view, each backed by its own
 * dataset. The derived window supplies the statements through query() and the shape supplies
 * datasets, columns, texts and the delete and print functions. The search button, the quick
 * ranges, the maintainer choice, the view buttons and F2 all lead to btnSearch2Click, which opens
 * the dataset of the view shown; the datasets' reset signals then bring the footers up to date.
 * Showing the window runs FormActivate, which sets the filters while settingUp_ holds searches
 * back and then searches once. Finishing the dialog closes both datasets.
 */
#include "ui/printing/record_query.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ui {

// The field name is read as Latin-1 and the caption as UTF-8, so captions may hold Chinese text
// while field names stay plain ASCII.
GridColumn recordColumn(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

// The decimals are copied from the state when the column is built, so a column already made does
// not follow a later change of the setting.
GridColumn recordQuantity(const char* field, const char* caption, const common::RunState& state)
{
    GridColumn c = recordColumn(field, caption);
    c.format = common::qtyColumnFormat(state.quantityDecimals);
    c.decimals = state.quantityDecimals;
    return c;
}

namespace {

// The caption of the first maintainer entry; maintainer() recognises it by its position, not by
// this text.
const QString kAllMaintainers = QStringLiteral("所有养护员");

bool hasRows(const db::Dataset& rows)
{
    return rows.active() && !rows.isEmpty();
}

}  // namespace

// shape_ is declared before detail_ and summary_, so it is already filled when they look up their
// datasets by its names; the declarations must keep that order. The datasets are held by
// reference, so the data module has to outlive the window.
RecordQueryWindow::RecordQueryWindow(db::TF_DataModule& dm, common::RunState& state, RecordQueryShape shape,
                                     QWidget* parent)
    : QDialog(parent),
      page(new ListPage(this)),
      comAzg(new QComboBox(this)),
      rMxb(new QRadioButton(QStringLiteral("明细表"), this)),
      rHzb(new QRadioButton(QStringLiteral("汇总表"), this)),
      detailGrid(new DataGrid(this)),
      summaryGrid(new DataGrid(this)),
      dm_(dm),
      state_(state),
      shape_(std::move(shape)),
      detail_(dm.query(shape_.detailDataset)),
      summary_(dm.query(shape_.summaryDataset)),
      views_(new QStackedWidget(this))
{
    setObjectName(shape_.objectName);
    setWindowTitle(shape_.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Printing goes to a preview unless whoever opens the window puts another function here before
    // btn_Prin2Click runs.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    comAzg->setObjectName(QStringLiteral("comAzg"));
    comAzg->setMinimumWidth(110);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rHzb->setObjectName(QStringLiteral("rHzb"));

    btnModi = page->addButton(QStringLiteral("btn_Modi"), QStringLiteral("修改数量"));
    btnDele = page->addButton(QStringLiteral("btn_Dele"), QStringLiteral("删除"));
    QPushButton* exportButton = page->addButton(QStringLiteral("btn_Export2"), QStringLiteral("导出"));
    QPushButton* print = page->addButton(QStringLiteral("btn_Prin2"), QStringLiteral("打印"));
    QPushButton* exit = page->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"));

    QHBoxLayout* row = page->searchRow();
    // removeWidget takes the range bar out of the layout without deleting it, so it can be put
    // back at position 1, behind its label.
    row->removeWidget(page->dateRange());
    page->dateRange()->show();
    row->insertWidget(0, new QLabel(QStringLiteral("查询日期："), page));
    row->insertWidget(1, page->dateRange());
    // Positions 0 and 1 now hold the date label and the range bar, so the window's own filters
    // start at 2.
    filterAt_ = 2;
    // The position of the search label is asked for again on each insert because the first one
    // moves it: with the label at 2, the caption takes 2, the label moves to 3 and the combo box
    // takes 3.
    row->insertWidget(row->indexOf(page->searchLabel()), new QLabel(QStringLiteral("养护员："), page));
    row->insertWidget(row->indexOf(page->searchLabel()), comAzg);
    page->searchLabel()->setText(QStringLiteral("相关信息："));
    page->searchEdit()->setObjectName(QStringLiteral("tkey"));
    page->searchButton()->setObjectName(QStringLiteral("btnSearch2"));
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    row->addWidget(rMxb);
    row->addWidget(rHzb);

    detailGrid->setObjectName(QStringLiteral("cxGrid1"));
    summaryGrid->setObjectName(QStringLiteral("cxGrid2"));
    detailGrid->setDataset(detail_, shape_.detailColumns);
    summaryGrid->setDataset(summary_, shape_.summaryColumns);
    // showView relies on this order: page 0 is the detail grid and page 1 the summary grid.
    views_->addWidget(detailGrid);
    views_->addWidget(summaryGrid);
    page->setBody(views_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    resize(1240, 640);

    connect(page->searchButton(), &QPushButton::clicked, this, &RecordQueryWindow::btnSearch2Click);
    connect(page->dateRange(), &DateRangeBar::rangeChosen, this, &RecordQueryWindow::btnSearch2Click);
    // Filling the list and choosing its first entry in FormActivate change the index too, and
    // those changes must not search.
    connect(comAzg, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!settingUp_)
            btnSearch2Click();
    });
    // clicked comes from the user only, so the setChecked in FormActivate does not start a search
    // through these handlers.
    connect(rMxb, &QRadioButton::clicked, this, &RecordQueryWindow::rMxbClick);
    connect(rHzb, &QRadioButton::clicked, this, &RecordQueryWindow::rHzbClick);
    connect(btnModi, &QPushButton::clicked, this, &RecordQueryWindow::btn_ModiClick);
    connect(detailGrid, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ModiClick(); });
    connect(btnDele, &QPushButton::clicked, this, &RecordQueryWindow::btn_DeleClick);
    connect(exportButton, &QPushButton::clicked, this, &RecordQueryWindow::btn_Export2Click);
    connect(print, &QPushButton::clicked, this, &RecordQueryWindow::btn_Prin2Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(&detail_, &db::Dataset::reset, this, &RecordQueryWindow::updateFooters);
    connect(&summary_, &db::Dataset::reset, this, &RecordQueryWindow::updateFooters);
    new KeyPreview(this, [this](QKeyEvent& key) {
        return mainKeyOrEscape(*this, key, [this] { btnSearch2Click(); }, Qt::Key_F2);
    });
}

// Each call takes two places, so filters appear in the order of the calls: the first label and
// control go to 2 and 3, the next to 4 and 5.
void RecordQueryWindow::addFilter(const QString& label, QWidget* control)
{
    page->searchRow()->insertWidget(filterAt_++, new QLabel(label, page));
    page->searchRow()->insertWidget(filterAt_++, control);
}

// A spontaneous show comes from the window system, for instance when a minimised window is
// restored; the filters the user has set must survive it.
void RecordQueryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void RecordQueryWindow::FormActivate()
{
    applyFormFont(this, state_.formFontSize);
    // From here to the reset below, filter changes search nothing. An error is shown and the flag
    // is still cleared, so the window stays usable with the filters set so far.
    settingUp_ = true;
    try {
        page->dateRange()->openOn(dm_.clock().today());
        page->searchEdit()->clear();
        rMxb->setChecked(true);
        fillCxComboFromTable(comAzg, dm_, QStringLiteral("jxc_azg"), QStringLiteral("az_name"), QStringLiteral("id"),
                             {}, kAllMaintainers);
        comAzg->setCurrentIndex(0);
        // The derived window's hook comes last, so it can override the defaults set above.
        reset();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    // This has to come before the search, which returns at once while the flag is set.
    settingUp_ = false;
    showView();
    btnSearch2Click();
}

bool RecordQueryWindow::summaryShown() const
{
    return rHzb->isChecked();
}

// Index 0 is the entry for all maintainers and -1 means nothing is chosen; both give an empty
// name, which stands for no restriction.
QString RecordQueryWindow::maintainer() const
{
    return comAzg->currentIndex() <= 0 ? QString() : comAzg->currentText();
}

QString RecordQueryWindow::fromText() const
{
    return db::dateText(page->dateRange()->from());
}

QString RecordQueryWindow::toText() const
{
    return db::dateText(page->dateRange()->to());
}

// Only the dataset of the view shown is opened. The other keeps its older rows until its view is
// chosen, and that choice searches again.
void RecordQueryWindow::btnSearch2Click()
{
    if (settingUp_)
        return;
    const bool summed = summaryShown();
    try {
        const auto [sql, params] = query(summed);
        dm_.openQuery(summed ? summary_ : detail_, sql, params);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Changing and deleting work on single records, so both buttons are off in the summary.
void RecordQueryWindow::showView()
{
    const bool summed = summaryShown();
    views_->setCurrentIndex(summed ? 1 : 0);
    btnModi->setEnabled(!summed);
    btnDele->setEnabled(!summed);
}

void RecordQueryWindow::rMxbClick()
{
    showView();
    btnSearch2Click();
}

void RecordQueryWindow::rHzbClick()
{
    showView();
    btnSearch2Click();
}

// Redoes the footers of both grids whichever dataset was reset. The count goes under the first
// column, and a closed dataset counts as 0; the sum is left out when there are no rows.
void RecordQueryWindow::updateFooters()
{
    const QString sumFormat = common::qtySummaryFormat(state_.quantityDecimals);
    const auto footer = [&sumFormat](DataGrid* grid, const db::Dataset& rows, const QString& quantity) {
        grid->clearFooter();
        const QList<GridColumn>& columns = grid->model()->columns();
        if (columns.isEmpty())
            return;
        const int count = rows.active() ? rows.recordCount() : 0;
        grid->setFooterText(columns.front().field, QStringLiteral("记录数：") + QString::number(count));
        if (count > 0)
            grid->setFooterText(quantity, common::formatNumber(rows.sum(quantity), sumFormat));
    };
    footer(detailGrid, detail_, shape_.detailQuantity);
    footer(summaryGrid, summary_, shape_.summaryQuantity);
}

bool RecordQueryWindow::hasDetailRow() const
{
    return !summaryShown() && hasRows(detail_) && detail_.recNo() >= 0;
}

void RecordQueryWindow::btn_ModiClick()
{
    if (!hasDetailRow())
        return;
    try {
        if (modifyRecord(detail_.fieldByName(u"id").asInteger()))
            detail_.requery();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void RecordQueryWindow::btn_DeleClick()
{
    if (!hasDetailRow())
        return;
    // The id is read before the question, so the record deleted is the one that was selected when
    // the question was asked.
    const std::int64_t id = detail_.fieldByName(u"id").asInteger();
    if (!confirm(shape_.deleteQuestion, this))
        return;
    try {
        shape_.deleteRecord(dm_, id);
        btnSearch2Click();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void RecordQueryWindow::btn_Export2Click()
{
    // With no rows in the view shown, no save dialog appears.
    if (!hasRows(summaryShown() ? summary_ : detail_))
        return;
    exportGrid(summaryShown() ? *summaryGrid : *detailGrid, this, shape_.exportFilter);
}

void RecordQueryWindow::btn_Prin2Click()
{
    const bool summed = summaryShown();
    const db::Dataset& rows = summed ? summary_ : detail_;
    if (!hasRows(rows))
        return;
    try {
        const std::unique_ptr<report::ReportOutput> out = printOutput(this);
        // The view picks the print function and the rows together. A print that fails by its
        // result is told as a notice, one that throws is shown as an error.
        const common::PrintResult result = (summed ? shape_.printSummary : shape_.printDetail)(dm_, rows, fromText(),
                                                                                              toText(), *out);
        if (!result.ok())
            notice(result.message, this);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Accepting and rejecting both end here. The datasets belong to the data module, not the window,
// so they would stay open if they were not closed now.
void RecordQueryWindow::done(int result)
{
    detail_.close();
    summary_.close();
    QDialog::done(result);
}

}  // namespace ui
