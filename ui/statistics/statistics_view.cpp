/*
 * Builds the parts that statistics windows are put together from: grids bound to a Statistic
 * description, charts, month and party choices, and a tab that stacks a button row, a filter row
 * and a body. The tab's filter controls lead to runSearch, which passes the tab's search function
 * to StatisticsContext::run; that function is expected to call show(), which runs the statement
 * and redoes the footer of the matching grid. While activate() sets a window up, run() ignores
 * searches, so filling filters does not query. Statistics are remembered by address, so each must
 * stay in place as long as the grids made for it.
 */
#include "ui/statistics/statistics_view.h"

#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/search.h"
#include "report/engine/list_layout.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace statistics {

namespace {

// Hues step by 67 degrees: rows 0, 1 and 2 get 0, 67 and 134, and row 6 wraps from 402 to 42. 67
// and 360 share no factor, so a hue repeats only after 360 rows.
QColor pointColour(int i)
{
    // Well apart on the colour wheel, so neighbouring slices and bars differ.
    return QColor::fromHsv((i * 67) % 360, 170, 220);
}

// Balances, prices, percentages and rates get no total in the footer, although a balance is
// formatted like a quantity.
bool summed(ColumnKind kind)
{
    return kind == ColumnKind::Quantity || kind == ColumnKind::Amount;
}

}  // namespace

// Both functions are defaults that can be replaced, so printing and modal dialogs can be
// redirected without touching the tabs.
StatisticsContext::StatisticsContext(db::TF_DataModule& d, common::RunState& s) : dm(d), state(s)
{
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    runDialog = [](QDialog& dialog) { return dialog.exec(); };
}

// Work is dropped, not postponed, while a set-up is running, and an empty function is allowed.
// Exceptions end here as a message, so they do not travel on into Qt's event handling.
void StatisticsContext::run(QWidget* parent, const std::function<void()>& work) const
{
    if (activating || !work)
        return;
    try {
        work();
    } catch (const std::exception& e) {
        ui::showError(e, parent);
    }
}

// Runs the set-up with searches held back and returns false when it failed; the first search is
// left to the caller.
bool StatisticsContext::activate(QWidget* parent, const std::function<void()>& setUp)
{
    activating = true;
    try {
        setUp();
    } catch (const std::exception& e) {
        // Cleared before the message opens, because an error must not leave searches switched off.
        activating = false;
        ui::showError(e, parent);
        return false;
    }
    activating = false;
    return true;
}

// The columns must be set before the bands and the visibility, since both refer to them by field
// name.
void bindStatistic(ui::DataGrid& grid, const StatisticsContext& ctx, const Statistic& statistic)
{
    const common::RunState& s = ctx.state;
    const QString amountFormat = common::amountEditFormat(s.amountDecimals, s.currencySymbol);
    const QString qtyFormat = common::qtyColumnFormat(s.quantityDecimals);
    QList<ui::GridColumn> columns;
    for (const Column& c : statistic.columns) {
        ui::GridColumn g{c.field, c.caption};
        switch (c.kind) {
        case ColumnKind::Text: break;
        case ColumnKind::Quantity:
        case ColumnKind::Balance:
            g.format = qtyFormat;
            g.decimals = s.quantityDecimals;
            break;
        case ColumnKind::Amount:
        case ColumnKind::Price:
            g.format = amountFormat;
            g.decimals = s.amountDecimals;
            break;
        // A percentage has its decimals set but no format string, unlike the other number kinds.
        case ColumnKind::Percent: g.decimals = 2; break;
        case ColumnKind::Rate:
            g.format = QStringLiteral("0.0000;-0.0000");
            g.decimals = 4;
            break;
        }
        g.hidden = c.hidden;
        columns << g;
    }
    grid.setDataset(ctx.dm.query(statistic.dataset), columns);
    QList<ui::GridBand> bands;
    for (const Band& b : statistic.bands)
        bands.append({b.caption, b.fields});
    grid.setBands(bands);
    // Columns the operator has no right to see are hidden, not left out, so applyRights can show
    // them again later.
    const ColumnRights rights = columnRights(s);
    for (const Column& c : statistic.columns)
        grid.setColumnVisible(c.field, isShown(c, rights));
}

namespace {

void fillFooter(ui::DataGrid& grid, const StatisticsContext& ctx, const Statistic& statistic)
{
    const db::Dataset* rows = grid.dataset();
    if (!rows || !rows->active())
        return;
    const QString count = QString::number(rows->recordCount());
    // Without a label field, label and count share one cell, and with no count field either the
    // count is left out. With a label field they stand in two cells.
    if (statistic.countLabelField.isEmpty()) {
        if (!statistic.countField.isEmpty())
            grid.setFooterText(statistic.countField, statistic.countLabel + count);
    } else {
        grid.setFooterText(statistic.countLabelField, statistic.countLabel);
        grid.setFooterText(statistic.countField, count);
    }
    const QString amountFormat = common::amountSummaryFormat(ctx.state.totalDecimals);
    const QString qtyFormat = common::qtySummaryFormat(ctx.state.quantityDecimals);
    for (const Column& c : statistic.columns) {
        // A column that the current result does not contain is skipped, so one description can
        // serve statements returning different fields.
        if (!summed(c.kind) || !rows->hasField(c.field))
            continue;
        // Adding doubles leaves tiny remainders, such as 0.30000000000000004 for 0.1 + 0.2;
        // rounding to 8 places removes them before the total is shown.
        const double total = db::roundTo(rows->sum(c.field), 8);
        const QString format = c.kind == ColumnKind::Amount ? amountFormat : qtyFormat;
        // An empty summary format means the total is shown as plain value text.
        grid.setFooterText(c.field, format.isEmpty() ? db::Value(total).toText() : common::formatNumber(total, format));
    }
}

}  // namespace

// The old footer goes first, so earlier totals never stand under new rows. The callback may run
// later and holds references, so grid, context and statistic must still exist when the reading
// ends.
void updateFooter(ui::DataGrid& grid, const StatisticsContext& ctx, const Statistic& statistic)
{
    grid.clearFooter();
    // The count and the sums need every row: while a large statistic is still being read the
    // grid says how far it is, and the footer comes when the reading ends.
    grid.afterReading([&grid, &ctx, &statistic] { fillFooter(grid, ctx, statistic); });
}

bool hasRows(db::TF_DataModule& dm, const Statistic& statistic)
{
    const db::Dataset& rows = dm.query(statistic.dataset);
    return rows.active() && !rows.isEmpty();
}

// An empty text can mean a closed or empty dataset, a field that is not there, or a field that is
// blank; callers cannot tell these apart.
QString currentValue(db::TF_DataModule& dm, const QString& dataset, QStringView field)
{
    db::Dataset& rows = dm.query(dataset);
    if (!rows.active() || rows.isEmpty() || !rows.hasField(field))
        return {};
    return rows.fieldByName(field).asString();
}

// Gives the period to print templates as date1 and date2, for example 2024-03-01. The tab needs
// its date bar from addDates first.
std::vector<std::pair<QString, QString>> periodVariables(StatisticsTab* tab)
{
    return {{QStringLiteral("date1"), tab->dates()->from().toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("date2"), tab->dates()->to().toString(QStringLiteral("yyyy-MM-dd"))}};
}

QString exportFileTypes()
{
    return QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls");
}

// Installs the shortcuts on the window. The tab is asked for when the key is pressed, so F2
// searches the one showing at that moment; the pickers are kept as plain pointers and must live as
// long as the window.
void searchAndCloseKeys(QDialog* window, std::function<StatisticsTab*()> showing, std::vector<PartyPicker*> pickers)
{
    new ui::KeyPreview(window, [window, showing = std::move(showing), pickers = std::move(pickers)](QKeyEvent& key) {
        // An open picker gets F5 and Escape before the window does, so the first Escape hides the
        // picker and only the next one closes the window. With no picker open, F5 is passed on
        // unhandled.
        for (PartyPicker* picker : pickers)
            if (picker->isVisible() && (key.key() == Qt::Key_F5 || key.key() == Qt::Key_Escape)) {
                if (key.key() == Qt::Key_F5)
                    Q_EMIT picker->picked();
                else
                    picker->hide();
                return true;
            }
        if (key.key() == Qt::Key_F2) {
            showing()->runSearch();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            window->reject();
            return true;
        }
        return false;
    });
}

void closeDatasets(db::TF_DataModule& dm, std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names)
        dm.query(QString::fromUtf16(name)).close();
}

// Both an empty choice and the code -1 give an empty code, so callers have one value to test for
// no particular warehouse.
QString comboWarehouseCode(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return {};
    const QString code = ui::getComboCode(combo, combo->currentIndex());
    return code == u"-1" ? QString() : code;
}

void fillStatWarehouseCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state)
{
    // The restriction applies when the binding setting is on and the operator's role is not
    // 100001.
    const QString bound = state.operatorWarehouseBinding && state.curRoleCode != u"100001" ? state.curOperatorCode
                                                                                           : QString();
    // Unrestricted operators get an entry for all warehouses at the top. Restricted ones get only
    // the warehouses their code is attached to, passed as a statement parameter, and no such
    // entry.
    if (bound.isEmpty())
        ui::fillWarehouseCombo(combo, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), QString(), QStringLiteral("所有仓库"));
    else
        ui::fillWarehouseCombo(combo, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), QString(),
                               {bound});
    // Choosing the first entry can fire the combo's change signal and so a search; fill it inside
    // activate() to prevent that.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

// ---- charts ------------------------------------------------------------------------------

StatChart::StatChart(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
}

// Draws one bar per row in the order of the dataset, including rows with zero or negative values.
void StatChart::drawBars(const db::Dataset& rows, const QString& labelField, const QString& valueField,
                         const QString& title, const QString& axisTitle)
{
    auto* c = new QChart;
    c->setTitle(title);
    c->legend()->hide();
    auto* series = new QBarSeries;
    QStringList labels;
    const int label = rows.fieldIndex(labelField);
    const int value = rows.fieldIndex(valueField);
    for (int r = 0; r < rows.recordCount(); ++r) {
        // One set per point, each with one value, so every bar has its own colour.
        auto* set = new QBarSet(rows.text(r, label));
        // Each set needs a value for every category, so the row's own value sits at its position
        // among zeros: with three rows, row 1 gives 0, v, 0.
        QList<qreal> values(rows.recordCount(), 0);
        values[r] = rows.value(r, value).toDouble();
        set->append(values);
        set->setColor(pointColour(r));
        series->append(set);
        labels << rows.text(r, label);
    }
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setBarWidth(0.9);
    // The series and the axis must both belong to the chart before attachAxis can join them, which
    // fixes the order of the steps below.
    c->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setTitleText(axisTitle);
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    setChart(c);
}

// Draws the share of each row with a positive value. For values 30, 0 and 10 there are two slices,
// labelled 75.00% and 25.00%, and sliceNames_ holds the two row names in the same order for the
// legend.
void StatChart::drawPie(const db::Dataset& rows, const QString& labelField, const QString& valueField,
                        const QString& title, bool withLabels, bool legend)
{
    auto* c = new QChart;
    c->setTitle(title);
    c->legend()->setVisible(legend);
    auto* series = new QPieSeries;
    const int label = rows.fieldIndex(labelField);
    const int value = rows.fieldIndex(valueField);
    sliceNames_.clear();
    for (int r = 0; r < rows.recordCount(); ++r) {
        // A slice of nothing or less cannot be drawn; the bars show such rows.
        const double v = rows.value(r, value).toDouble();
        if (v <= 0)
            continue;
        // The colour follows the row number, not the slice number, so a row has the same colour
        // here as in the bars even when earlier rows were skipped.
        series->append(rows.text(r, label), v)->setColor(pointColour(r));
        sliceNames_ << rows.text(r, label);
    }
    // Shares depend on the total, so the labels wait until every slice is in. Until this loop a
    // slice's label is still its row name, which is why it can be put before the percentage.
    for (QPieSlice* slice : series->slices()) {
        const QString percent = QString::number(slice->percentage() * 100, 'f', 2) + u'%';
        slice->setLabel(withLabels ? slice->label() + u' ' + percent : percent);
        slice->setLabelVisible(true);
    }
    c->addSeries(series);
    // nameLegend works on the chart of the view, so the new chart must be set before it is called.
    setChart(c);
    if (legend)
        nameLegend();
}

// Draws the pie with percentages first and then replaces them with the values to two decimals. The
// cast holds because drawPie adds exactly one series, a pie.
void StatChart::drawValuePie(const db::Dataset& rows, const QString& labelField, const QString& valueField,
                             const QString& title)
{
    drawPie(rows, labelField, valueField, title, false, true);
    auto* series = static_cast<QPieSeries*>(chart()->series().constFirst());
    for (QPieSlice* slice : series->slices())
        slice->setLabel(QString::number(slice->value(), 'f', 2));
    // Changing the slice labels changed the legend as well, so the names have to be put back a
    // second time.
    nameLegend();
}

void StatChart::nameLegend()
{
    // The legend names the slices, whatever their marks say (it follows a slice's label).
    const QList<QAbstractSeries*> all = chart()->series();
    if (all.isEmpty())
        return;
    const QList<QLegendMarker*> markers = chart()->legend()->markers(all.constFirst());
    // Markers and names are paired by position, which works because sliceNames_ was filled in the
    // order the slices were added.
    for (int i = 0; i < int(markers.size()) && i < int(sliceNames_.size()); ++i)
        markers.at(i)->setLabel(sliceNames_.at(i));
}

void StatChart::clear()
{
    setChart(new QChart);
}

// Plots each row at its row number on the x axis, so points are evenly spaced whatever the labels
// say.
void StatChart::drawLine(const db::Dataset& rows, const QString& labelField, const QString& valueField,
                         const QString& title)
{
    auto* c = new QChart;
    c->setTitle(title);
    c->legend()->hide();
    auto* series = new QLineSeries;
    QPen pen = series->pen();
    pen.setWidth(2);
    series->setPen(pen);
    series->setPointsVisible(true);
    series->setPointLabelsVisible(true);
    series->setPointLabelsFormat(QStringLiteral("@yPoint"));
    const int label = rows.fieldIndex(labelField);
    const int value = rows.fieldIndex(valueField);
    auto* x = new QCategoryAxis;
    // Puts each label right under its point; by default a category label is centred between its
    // limits.
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int r = 0; r < rows.recordCount(); ++r) {
        series->append(r, rows.value(r, value).toDouble());
        x->append(rows.text(r, label), r);
    }
    c->addSeries(series);
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    setChart(c);
}

// ---- party picker ------------------------------------------------------------------------

PartyPicker::PartyPicker(db::Dataset& list, const QList<Column>& columns, const QString& allCaption, QString codeField,
                         QString nameField, QStringList searchFields, QWidget* parent)
    : ui::PartyPicker(list, [&columns] {
          // The list is built by a lambda called on the spot, because the base class needs it
          // before this constructor's body runs. Only field and caption are carried over; kind and
          // hidden flag have no effect in a picker.
          QList<ui::GridColumn> cols;
          for (const Column& c : columns)
              cols << ui::GridColumn{c.field, c.caption};
          return cols;
      }(), allCaption, std::move(codeField), std::move(nameField), std::move(searchFields), parent)
{
}

// ---- months --------------------------------------------------------------------------------

namespace {

// Shows months with two digits, 3 as 03; value() still gives the plain number.
class MonthBox : public QSpinBox {
public:
    explicit MonthBox(QWidget* parent) : QSpinBox(parent) { setRange(1, 12); }

protected:
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

QSpinBox* yearBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1900, 2100);
    return box;
}

// The month is padded to two digits, so March 2024 with "-" between gives 2024-03 and such texts
// sort in time order.
QString monthText(const QSpinBox* year, const QSpinBox* month, const QString& between, const QString& after)
{
    return QString::number(year->value()) + between + QStringLiteral("%1").arg(month->value(), 2, 10, QLatin1Char('0')) + after;
}

}  // namespace

MonthRangeBar::MonthRangeBar(QWidget* parent)
    : QWidget(parent), fromYear(yearBox(this)), fromMonth(new MonthBox(this)), toYear(yearBox(this)),
      toMonth(new MonthBox(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fromYear);
    row->addWidget(new QLabel(QStringLiteral("年"), this));
    row->addWidget(fromMonth);
    row->addWidget(new QLabel(QStringLiteral("月"), this));
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(toYear);
    row->addWidget(new QLabel(QStringLiteral("年"), this));
    row->addWidget(toMonth);
    row->addWidget(new QLabel(QStringLiteral("月"), this));
}

// The spin boxes limit what they are given: years to 1900 to 2100 and months to 1 to 12.
void MonthRangeBar::setRange(int firstYear, int firstMonth, int lastYear, int lastMonth)
{
    fromYear->setValue(firstYear);
    fromMonth->setValue(firstMonth);
    toYear->setValue(lastYear);
    toMonth->setValue(lastMonth);
}

// The form for statements and comparisons, such as 2024-03; firstCaption gives the same month for
// reading, as 2024年 03月.
QString MonthRangeBar::first() const
{
    return monthText(fromYear, fromMonth, QStringLiteral("-"), {});
}

QString MonthRangeBar::last() const
{
    return monthText(toYear, toMonth, QStringLiteral("-"), {});
}

QString MonthRangeBar::firstCaption() const
{
    return monthText(fromYear, fromMonth, QStringLiteral("年 "), QStringLiteral("月"));
}

QString MonthRangeBar::lastCaption() const
{
    return monthText(toYear, toMonth, QStringLiteral("年 "), QStringLiteral("月"));
}

// ---- table and chart ---------------------------------------------------------------------

TableChartPages::TableChartPages(StatisticsTab& tab, const Statistic& statistic, const QString& tableCaption,
                                 const QString& chartCaption, QList<Content> contents, bool kinds)
    : QTabWidget(&tab), grid(tab.makeGrid(statistic, this)), content(new QComboBox), contents_(std::move(contents))
{
    // The grid already came from tab.makeGrid, so the tab knows it and keeps its footer and column
    // rights up to date. Below it remain the chart page and its controls.
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("显示内容："), page));
    content->setParent(page);
    // Entry i of the combo box stands for contents_[i]; valueField depends on the two staying in
    // step.
    for (const Content& c : contents_)
        content->addItem(c.caption);
    row->addWidget(content);
    // Without the choice of kinds, both radio buttons stay null and the chart counts as bars.
    if (kinds) {
        bars = new QRadioButton(QStringLiteral("柱状显示"), page);
        pie = new QRadioButton(QStringLiteral("饼状显示"), page);
        bars->setChecked(true);
        row->addWidget(bars);
        row->addWidget(pie);
        connect(bars, &QRadioButton::clicked, this, &TableChartPages::drawAsked);
        connect(pie, &QRadioButton::clicked, this, &TableChartPages::drawAsked);
    }
    row->addStretch();
    layout->addLayout(row);
    chart = new StatChart(page);
    layout->addWidget(chart, 1);
    addTab(grid, tableCaption);
    addTab(page, chartCaption);
    // Connected after the entries were added, since adding the first one changes the index and
    // would ask for a drawing too early.
    connect(content, &QComboBox::currentIndexChanged, this, [this](int) { Q_EMIT drawAsked(); });
}

// An index of -1 is treated as the first entry, and with no contents at all the result is an empty
// field name.
QString TableChartPages::valueField() const
{
    return contents_.value(std::max(0, content->currentIndex())).field;
}

bool TableChartPages::piesChosen() const
{
    return pie && pie->isChecked();
}

// Goes back to the first content and to bars without emitting drawAsked, so the caller draws when
// it is ready. The radio button needs no blocker because setChecked does not emit clicked.
void TableChartPages::chooseFirst()
{
    const QSignalBlocker quiet(content);
    content->setCurrentIndex(0);
    if (bars)
        bars->setChecked(true);
}

void TableChartPages::reset()
{
    chooseFirst();
    // Turning back to the table page must not look like a page change made by the user.
    const QSignalBlocker quiet(this);
    setCurrentIndex(0);
}

// ---- the tab -----------------------------------------------------------------------------

StatisticsTab::StatisticsTab(StatisticsContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), buttons_(new QHBoxLayout), filters_(new QHBoxLayout), body_(new QVBoxLayout(this))
{
    body_->addLayout(buttons_);
    body_->addLayout(filters_);
    // The stretch stays last in both rows and keeps the controls to the left. The add functions
    // therefore insert at count() - 1: the first button goes to 0, the next to 1.
    buttons_->addStretch();
    filters_->addStretch();
}

QPushButton* StatisticsTab::addButton(const char* objectName, const QString& caption, std::function<void()> slot)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(objectName));
    // In a dialog, Enter would otherwise press an auto-default button, while in the key fields it
    // is meant to search.
    b->setAutoDefault(false);
    buttons_->insertWidget(buttons_->count() - 1, b);
    // The slot is called directly and not through ctx_.run, so neither the check for a running
    // set-up nor the error message applies to it. An empty slot is allowed.
    connect(b, &QPushButton::clicked, this, [slot = std::move(slot)] {
        if (slot)
            slot();
    });
    return b;
}

ui::DateRangeBar* StatisticsTab::addDates(const char* fromName, const char* toName, const QString& label)
{
    dates_ = new ui::DateRangeBar(this);
    dates_->fromEdit()->setObjectName(QLatin1String(fromName));
    dates_->toEdit()->setObjectName(QLatin1String(toName));
    const QList<QAction*> actions = dates_->menu()->actions();
    // The usual menu of eight quick ranges is split into groups of three, two and three. The list
    // was taken before the first insert, so actions[5] still means the sixth range; a menu of
    // another length is left as it is.
    if (actions.size() == 8) {
        dates_->menu()->insertSeparator(actions[3]);
        dates_->menu()->insertSeparator(actions[5]);
    }
    filters_->insertWidget(filters_->count() - 1, new QLabel(label, this));
    filters_->insertWidget(filters_->count() - 1, dates_);
    connect(dates_, &ui::DateRangeBar::rangeChosen, this, &StatisticsTab::runSearch);
    // Today comes from the data module's clock, the same source for each tab.
    dates_->setToday(ctx_.dm.clock().today());
    return dates_;
}

// Several fields can share one panel, which learns through showFor which of them it serves. The
// panel is held by reference and must outlive the field.
ClassEdit* StatisticsTab::addClassEdit(const char* objectName, ClassPanel& panel, const QString& label)
{
    auto* edit = new ClassEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    filters_->insertWidget(filters_->count() - 1, new QLabel(label, this));
    filters_->insertWidget(filters_->count() - 1, edit);
    connect(edit, &ClassEdit::clicked, this, [&panel, edit] { panel.showFor(edit); });
    connect(edit, &ClassEdit::chosen, this, &StatisticsTab::runSearch);
    return edit;
}

// The combo box starts empty, and each index change runs a search, including the changes made
// while it is being filled; activate() holds those back.
QComboBox* StatisticsTab::addWarehouseCombo(const char* objectName)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(objectName));
    filters_->insertWidget(filters_->count() - 1, new QLabel(QStringLiteral("仓库："), this));
    filters_->insertWidget(filters_->count() - 1, combo);
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int) { runSearch(); });
    return combo;
}

// Typing alone does not search, Enter does. The caption gets the object name plus "Label", so a
// window can find it and reword or hide it.
ui::SearchEdit* StatisticsTab::addKeyEdit(const QString& label, const char* objectName)
{
    auto* edit = new ui::SearchEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    edit->setPlaceholderText(QStringLiteral("回车键开始查询"));
    auto* caption = new QLabel(label, this);
    caption->setObjectName(QLatin1String(objectName) + QStringLiteral("Label"));
    filters_->insertWidget(filters_->count() - 1, caption);
    filters_->insertWidget(filters_->count() - 1, edit);
    connect(edit, &QLineEdit::returnPressed, this, &StatisticsTab::runSearch);
    return edit;
}

// Unlike the date bar, the months start no search when they change; the user has to ask for it.
MonthRangeBar* StatisticsTab::addMonths(const QString& label)
{
    auto* bar = new MonthRangeBar(this);
    filters_->insertWidget(filters_->count() - 1, new QLabel(label, this));
    filters_->insertWidget(filters_->count() - 1, bar);
    return bar;
}

QPushButton* StatisticsTab::addSearchButton(const char* objectName)
{
    auto* b = new QPushButton(QStringLiteral("查询(F2)"), this);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    filters_->insertWidget(filters_->count() - 1, b);
    connect(b, &QPushButton::clicked, this, &StatisticsTab::runSearch);
    return b;
}

// The page widget is made on the first request, so a tab with a single body has none. Turning to
// another page searches again, which fills the page now shown.
QTabWidget* StatisticsTab::pages()
{
    if (!pages_) {
        pages_ = new QTabWidget(this);
        body_->addWidget(pages_, 1);
        connect(pages_, &QTabWidget::currentChanged, this, [this](int) { runSearch(); });
    }
    return pages_;
}

ui::DataGrid* StatisticsTab::makeGrid(const Statistic& statistic, QWidget* parent)
{
    auto* grid = new ui::DataGrid(parent);
    bindStatistic(*grid, ctx_, statistic);
    // The address of the statistic is the key for show() and applyRights(), so later calls must
    // pass this same object and not a copy.
    grids_.emplace_back(&statistic, grid);
    return grid;
}

// Goes straight into the body and not into pages(), so turning between its table and chart does
// not search.
TableChartPages* StatisticsTab::addTableChart(const Statistic& statistic, const QString& tableCaption,
                                              const QString& chartCaption, QList<TableChartPages::Content> contents,
                                              bool kinds)
{
    auto* pages = new TableChartPages(*this, statistic, tableCaption, chartCaption, std::move(contents), kinds);
    body_->addWidget(pages, 1);
    return pages;
}

ui::DataGrid* StatisticsTab::addGridPage(const QString& caption, const Statistic& statistic)
{
    QTabWidget* p = pages();
    ui::DataGrid* grid = makeGrid(statistic, p);
    // The first page added becomes the current one and would start a search while the tab is still
    // being built.
    const QSignalBlocker quiet(p);
    p->addTab(grid, caption);
    return grid;
}

StatChart* StatisticsTab::addChartPage(const QString& caption, QWidget* controls)
{
    QTabWidget* p = pages();
    auto* page = new QWidget(p);
    auto* layout = new QVBoxLayout(page);
    // The controls are optional; the layout makes them children of the page.
    if (controls)
        layout->addWidget(controls);
    auto* chart = new StatChart(page);
    layout->addWidget(chart, 1);
    const QSignalBlocker quiet(p);
    p->addTab(page, caption);
    return chart;
}

// The page comes back as an empty layout for the caller to fill; adding it starts no search.
QVBoxLayout* StatisticsTab::addPage(const QString& caption)
{
    QTabWidget* p = pages();
    auto* page = new QWidget(p);
    auto* layout = new QVBoxLayout(page);
    const QSignalBlocker quiet(p);
    p->addTab(page, caption);
    return layout;
}

// The common way in for the tab's buttons, filters and F2, so the check for a running set-up and
// the error message are in one place.
void StatisticsTab::runSearch()
{
    ctx_.run(this, search);
}

// Runs the statement and then redoes the footer if the statistic has a grid here; one that only
// feeds a chart just loads its rows.
void StatisticsTab::show(const Statistic& statistic, const Query& query)
{
    try {
        runStatistic(ctx_.dm, statistic, query);
    } catch (...) {
        // After a failed statement the earlier totals may no longer match the rows, so the footer
        // is redone before the exception goes on to the one who reports it.
        if (ui::DataGrid* grid = gridOf(statistic))
            updateFooter(*grid, ctx_, statistic);
        throw;
    }
    if (ui::DataGrid* grid = gridOf(statistic))
        updateFooter(*grid, ctx_, statistic);
}

ui::DataGrid* StatisticsTab::gridOf(const Statistic& statistic) const
{
    for (const auto& [s, grid] : grids_)
        if (s == &statistic)
            return grid;
    return nullptr;
}

// Applies the operator's current rights to the grids already built, which took theirs when they
// were bound.
void StatisticsTab::applyRights()
{
    const ColumnRights rights = columnRights(ctx_.state);
    for (const auto& [s, grid] : grids_)
        for (const Column& c : s->columns)
            grid->setColumnVisible(c.field, isShown(c, rights));
}

void StatisticsTab::print(const Statistic& statistic, const std::vector<std::pair<QString, QString>>& variables,
                          EmptyPrint empty)
{
    db::Dataset& rows = ctx_.dm.query(statistic.dataset);
    // A statistic with neither a template file nor a layout has no print, and the call does
    // nothing.
    if (statistic.templateName.isEmpty() && !statistic.layout)
        return;
    // Other values of EmptyPrint let the print go ahead without rows, as a form with its headings.
    if (empty == EmptyPrint::Nothing && (!rows.active() || rows.isEmpty()))
        return;
    // What the grid hides for want of a price right prints empty as well.
    const ColumnRights rights = columnRights(ctx_.state);
    // Comparing the real rights with a copy that has both price rights finds the columns hidden
    // for that reason alone: a cost column without the cost right is blanked, while one that stays
    // hidden even with both rights is not listed.
    ColumnRights allPrices = rights;
    allPrices.cost = allPrices.sale = true;
    QStringList blanked;
    for (const Column& c : statistic.columns)
        if (!isShown(c, rights) && isShown(c, allPrices))
            blanked << c.field;
    const auto output = ctx_.printOutput(this);
    // A layout takes precedence: its template is built in memory. Otherwise the named template
    // file is used with the statistic's print dataset.
    const common::PrintResult result =
        statistic.layout ? common::printList(ctx_.dm, report::listTemplate(*statistic.layout), statistic.layout->dataset,
                                             rows, variables, *output, blanked)
                         : common::printTemplateFile(ctx_.dm, statistic.templateName, statistic.printDataset, rows,
                                                     variables, *output, blanked);
    // A print that fails without a message ends silently.
    if (!result.ok() && !result.message.isEmpty())
        ui::notice(result.message, this);
}

// A null grid is accepted and exports nothing, so callers need not check whether a page has one.
void StatisticsTab::exportGrid(ui::DataGrid* grid, const QString& filter)
{
    if (grid)
        ui::exportGrid(*grid, this, filter);
}

// The menu is a child of the grid and goes away with it, and the connection ends at the same time.
void StatisticsTab::addExportMenu(ui::DataGrid* grid)
{
    auto* menu = new QMenu(grid);
    menu->addAction(QStringLiteral("导出为Excel(&E)"), this, [this, grid] { exportGrid(grid, exportFileTypes()); });
    connect(grid, &ui::DataGrid::contextMenuRequested, menu, [menu](const QPoint& at) { menu->popup(at); });
}

// The kind of document is worked out from its number and the prefixes given. Numbers that match no
// kind are ignored, so activating a row that is not a document does nothing.
void StatisticsTab::viewDocument(const QString& number, const QStringList& prefixes)
{
    const QString kind = documentPrintKind(number, prefixes);
    if (kind.isEmpty())
        return;
    const auto output = ctx_.printOutput(this);
    printing::printStoredDocument(ctx_.dm, ctx_.state, number, kind, *output, this);
}

}  // namespace statistics
