/*
 * Turns the columns a document kind's line shape names into grid columns, and shows a dataset of
 * lines through them. One table in fieldColumn decides a field's format, right, editable cell and
 * footer sum; LineShapeColumns looks up the dataset's column name and hands out the finished
 * LineGridColumn. LineGridModel formats numbers only for display and passes an edit to its
 * callback without touching the dataset. LineGrid joins view, model and dataset: the current row
 * is carried both ways, a dataset reset refits the columns, and the footer is rebuilt after a
 * change of rights, a change of formats or a finished read.
 */
#include "ui/documents/line_grid.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/dataset.h"
#include "ui/grid_reading.h"

#include <QHeaderView>
#include <algorithm>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

using common::documents::CellField;
using common::documents::PriceScope;

// A new ColumnShow needs its own case here, because a value without one drops through to the final
// return and the column shows whatever the rights are.
bool ColumnRights::shows(ColumnShow show) const
{
    switch (show) {
    case ColumnShow::Always: return true;
    case ColumnShow::Price: return price;
    case ColumnShow::Tax: return tax;
    case ColumnShow::Discount: return discount;
    case ColumnShow::SalePrice: return salePrice;
    case ColumnShow::Retail: return retail;
    case ColumnShow::Cost: return cost;
    }
    return true;
}

ColumnRights documentColumnRights(const common::RunState& state, PriceScope scope)
{
    using common::documents::onWithPriceRight;
    // Designated initialisers have to keep the order in which ColumnRights declares its fields.
    // Only the first three depend on the scope; sale price, retail and cost come straight from the
    // run state.
    return {.price = common::documents::seesPrices(state, scope),
            .tax = onWithPriceRight(state, state.taxEnabled, scope),
            .discount = onWithPriceRight(state, state.discountEnabled, scope),
            .salePrice = state.canSeeSalePrice,
            .retail = state.retailPriceEnabled,
            .cost = state.canSeeCostPrice};
}

namespace {

// How a field of the line shows: its shape column, format, rule, sum and the cell it is.
struct FieldColumn {
    // A pointer to member, so the table below is independent of any one shape; LineShapeColumns
    // applies it to the shape it holds.
    const char* common::documents::LineColumns::*column;
    ColumnFormat format;
    ColumnShow show;
    // Empty for a field the operator cannot type into, even in a grid built with Cells::Edited.
    std::optional<CellField> cell;
    bool summed;
};

// The single place that ties a line field to its look and behaviour. Amount and TaxAmount follow
// the tax right while Total follows the price right, so with taxes off a line still shows its
// total. Prices and rates are not summed, since adding them up over lines means nothing.
FieldColumn fieldColumn(LineField field)
{
    using C = common::documents::LineColumns;
    using F = ColumnFormat;
    using S = ColumnShow;
    switch (field) {
    case LineField::Unit: return {&C::unit, F::Text, S::Always, std::nullopt, false};
    case LineField::Price: return {&C::price, F::Amount, S::Price, CellField::Price, false};
    case LineField::Qty: return {&C::qty, F::Qty, S::Always, CellField::Qty, true};
    case LineField::BaseQty: return {&C::baseQty, F::Qty, S::Always, std::nullopt, true};
    case LineField::TaxRate: return {&C::taxRate, F::Text, S::Tax, CellField::TaxRate, false};
    case LineField::TaxPrice: return {&C::taxPrice, F::Amount, S::Tax, CellField::TaxPrice, false};
    case LineField::Discount: return {&C::discount, F::Text, S::Discount, CellField::Discount, false};
    case LineField::Amount: return {&C::amount, F::Amount, S::Tax, std::nullopt, true};
    case LineField::TaxAmount: return {&C::taxAmount, F::Amount, S::Tax, std::nullopt, true};
    case LineField::Total: return {&C::total, F::Amount, S::Price, std::nullopt, true};
    case LineField::MovedQty: return {&C::movedQty, F::Qty, S::Always, std::nullopt, true};
    case LineField::CancelledQty: return {&C::cancelledQty, F::Qty, S::Always, std::nullopt, true};
    case LineField::Remark: return {&C::remark, F::Text, S::Always, std::nullopt, false};
    case LineField::BookQty: return {&C::bookQty, F::Qty, S::Always, std::nullopt, true};
    case LineField::BatchNo: return {&C::batchNo, F::Text, S::Always, std::nullopt, false};
    case LineField::Expiry: return {&C::expiry, F::Text, S::Always, std::nullopt, false};
    case LineField::Produced: return {&C::produced, F::Text, S::Always, std::nullopt, false};
    case LineField::SterileNo: return {&C::sterileNo, F::Text, S::Always, std::nullopt, false};
    }
    return {&C::remark, F::Text, S::Always, std::nullopt, false};
}

}  // namespace

// The shape supplies the dataset's column name and the table supplies the rest. With Cells::Shown
// the cell is dropped, so Price from the same shape is typed into in an edited grid and read-only
// in a shown one.
LineGridColumn LineShapeColumns::operator()(LineField field, const char* caption) const
{
    const FieldColumn f = fieldColumn(field);
    // A grid of a kind asks only for what its shape has; an empty field would be a blank column.
    Q_ASSERT(*(shape_.*f.column) != 0);
    return {QString::fromLatin1(shape_.*f.column), QString::fromUtf8(caption), f.format, f.show,
            cells_ == Cells::Edited ? f.cell : std::nullopt, f.summed};
}

// Looks the column up by its name in the shape instead of through fieldColumn, so the caller
// states format, right and sum. Such a column is never editable, whatever cells_ says.
LineGridColumn LineShapeColumns::extra(const char* name, const char* caption, ColumnFormat format, ColumnShow show,
                                       bool summed) const
{
    Q_ASSERT(*shape_.extra(name) != 0);
    return {QString::fromLatin1(shape_.extra(name)), QString::fromUtf8(caption), format, show, std::nullopt, summed};
}

// The shape must hold extras under all six names used here, or the assertion in extra() stops a
// debug build. All seven columns are plain text, visible under any rights and left out of the
// footer sums.
QList<LineGridColumn> checkRecordColumns(const LineShapeColumns& lines, const char* checkerCaption)
{
    return {lines.extra("delivered", "交货日期"), lines.extra("quality", "外观质量"),
            lines.extra("conclusion", "验收结论"), lines.extra("checker", checkerCaption),
            lines.extra("checked", "验收日期"),    lines.extra("report", "出厂检验报告"),
            lines(LineField::Remark, "备注")};
}

// Static because the constructor calls it for the base class, before columns_ exists. It keeps the
// order one to one, so a column index means the same column in the base model and in columns_.
QList<GridColumn> LineGridModel::plain(const QList<LineGridColumn>& columns)
{
    QList<GridColumn> out;
    for (const LineGridColumn& c : columns) {
        GridColumn g{c.field, c.caption, c.editable.has_value()};
        g.check = c.format == ColumnFormat::Check;
        out.append(g);
    }
    return out;
}

// The base is initialised before columns_, so plain() reads the list while it is still whole and
// the move comes afterwards.
LineGridModel::LineGridModel(db::Dataset& dataset, QList<LineGridColumn> columns, QObject* parent)
    : DatasetModel(dataset, plain(columns), parent), columns_(std::move(columns))
{
}

void LineGridModel::setFormats(QString amountFormat, QString qtyFormat)
{
    // A reset, because new formats change the text of every number cell at once. Both formats must
    // be stored before the loop, as formatOf reads them.
    beginResetModel();
    amountFormat_ = std::move(amountFormat);
    qtyFormat_ = std::move(qtyFormat);
    // Amounts and quantities go into a workbook as numbers with the decimals they show.
    for (int i = 0; i < columns_.size(); ++i) {
        // A format that yields no count of decimals falls back to 8.
        const QString fmt = formatOf(columns_[i]);
        if (columns_[i].format != ColumnFormat::Text)
            setDecimals(i, common::formatDecimals(fmt).value_or(8));
    }
    endResetModel();
}

// Returns the first column showing the field, or -1 when none does; column() does not check its
// index, so test the result before passing it on.
int LineGridModel::columnOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            return i;
    return -1;
}

QString LineGridModel::formatOf(const LineGridColumn& c) const
{
    switch (c.format) {
    case ColumnFormat::Amount: return amountFormat_;
    case ColumnFormat::Qty: return qtyFormat_;
    case ColumnFormat::Text:
    case ColumnFormat::Check: break;
    }
    return {};
}

QVariant LineGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const LineGridColumn& c = columns_[index.column()];
    if (role == Qt::TextAlignmentRole && (c.format == ColumnFormat::Amount || c.format == ColumnFormat::Qty))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && cellColour) {
        const QColor colour = cellColour(index.row(), c);
        if (colour.isValid())
            return colour;
    }
    // Only the display text is formatted. The edit role keeps the raw value, so an editor opens on
    // the stored number and not on its rounded form.
    const QVariant raw = DatasetModel::data(index, role);
    if (role != Qt::DisplayRole || c.format == ColumnFormat::Text || c.format == ColumnFormat::Check)
        return raw;
    const QString fmt = formatOf(c);
    if (fmt.isEmpty() || raw.toString().isEmpty())
        return raw;
    return common::formatNumber(raw.toString().toDouble(), fmt);
}

// Reports an edit as accepted once the callback has it; the model itself stores nothing, so the
// cell shows the new value only after the callback's owner has changed the data.
bool LineGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const LineGridColumn& c = columns_[index.column()];
    if (!c.editable || !onCellEdited)
        return false;
    // Leaving a cell as it was must not trigger a recalculation. The comparison is by text: over a
    // stored 12.5, typing 12.5 is ignored while 12.50 is handed on.
    if (value.toString() == DatasetModel::data(index, Qt::EditRole).toString())
        return false;
    onCellEdited(index.row(), *c.editable, value.toString());
    return true;
}

// Only ever takes the editable flag away: first for the whole grid, then for a single cell through
// editableField_. Without that function, the base flags and the grid-wide switch decide alone.
Qt::ItemFlags LineGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = DatasetModel::flags(index);
    if (!editingAllowed_)
        f &= ~Qt::ItemIsEditable;
    if (index.isValid() && editableField_ && columns_[index.column()].editable
        && !editableField_(index.row(), *columns_[index.column()].editable))
        f &= ~Qt::ItemIsEditable;
    return f;
}

LineGrid::LineGrid(db::Dataset& dataset, QList<LineGridColumn> columns, QWidget* parent)
    : QWidget(parent),
      view(new QTableView(this)),
      footer(new QLabel(this)),
      model(new LineGridModel(dataset, std::move(columns), this)),
      ds_(dataset)
{
    view->setObjectName(QStringLiteral("cxGrid1"));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // F2 belongs to the window (the product picker), so it never opens a cell.
    view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setHighlightSections(false);
    view->setAlternatingRowColors(true);
    footer->setObjectName(QStringLiteral("lFooter"));
    footer->setContentsMargins(4, 2, 4, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    layout->addWidget(footer);

    // Connected after setModel, which creates the selection model. Skipping the row that is
    // already current ends the loop with followDataset, which sets the view's row in turn; the
    // readCount test keeps the dataset from being moved to a row not yet read.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && current.row() != ds_.recNo() && current.row() < ds_.readCount())
            ds_.moveTo(current.row());
    });
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setMinimumSectionSize(40);
    connect(&ds_, &db::Dataset::reset, this, [this] {
        fitColumns();
        followDataset();
    });
    // The count and sums once every row is there; until then the footer says how far the
    // reading is.
    auto* reading = new GridReading(this, [this](const QString& text) {
        if (!text.isEmpty())
            footer->setText(text);
    });
    connect(reading, &GridReading::whole, this, &LineGrid::updateFooter);
    reading->watch(ds_);
    connect(&ds_, &db::Dataset::currentChanged, this, [this](int) { followDataset(); });
}

// The footer is rebuilt last because it leaves out hidden columns; otherwise the sum of a column
// just hidden would stay readable there.
void LineGrid::applyVisibility(const ColumnRights& rights)
{
    for (int i = 0; i < model->columnCount(); ++i)
        view->setColumnHidden(i, !rights.shows(model->column(i).show));
    updateFooter();
}

void LineGrid::setFormats(const QString& amountFormat, const QString& qtyFormat, const QString& amountSummary,
                          const QString& qtySummary)
{
    model->setFormats(amountFormat, qtyFormat);
    amountSummary_ = amountSummary;
    qtySummary_ = qtySummary;
    updateFooter();
}

void LineGrid::updateFooter()
{
    // Sums over a partly read dataset would be wrong, so the progress text stays until GridReading
    // reports the whole set.
    if (ds_.reading())
        return;
    QStringList parts{QStringLiteral("记录数：") + QString::number(ds_.active() ? ds_.recordCount() : 0)};
    for (int i = 0; i < model->columnCount(); ++i) {
        const LineGridColumn& c = model->column(i);
        if (!c.summed || view->isColumnHidden(i))
            continue;
        const double sum = ds_.active() ? ds_.sum(c.field) : 0;
        // Summed columns other than quantities use the amount summary format; with no format set,
        // the sum is written as plain number text.
        const QString fmt = c.format == ColumnFormat::Qty ? qtySummary_ : amountSummary_;
        parts << c.caption + QStringLiteral("：") + (fmt.isEmpty() ? db::realText(sum) : common::formatNumber(sum, fmt));
    }
    footer->setText(parts.join(QStringLiteral("    ")));
}

void LineGrid::setFitColumns(bool fillWidth)
{
    fillWidth_ = fillWidth;
    view->horizontalHeader()->setStretchLastSection(fillWidth);
    fitColumns();
}

void LineGrid::fitColumns()
{
    view->resizeColumnsToContents();
    // A caption is never cut, nor a column wider than half the view.
    const QFontMetrics fm(view->horizontalHeader()->font());
    for (int i = 0; i < model->columnCount(); ++i) {
        const int caption = fm.horizontalAdvance(model->column(i).caption) + 16;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. In a view 600 wide, content of 900 is cut to 300; in a view 100 wide, a
        // caption needing 96 still gets 96, not 50.
        view->setColumnWidth(i, std::clamp(view->columnWidth(i), caption, std::max(caption, view->width() / 2)));
    }
}

void LineGrid::followDataset()
{
    if (ds_.recNo() >= model->rowCount())
        ds_.catchUp();   // a locate or a move reached a row read since the grid last heard
    // With no current record the view's selection is left alone.
    if (ds_.active() && ds_.recNo() >= 0)
        view->setCurrentIndex(model->index(ds_.recNo(), 0));
}

QList<LineGridColumn> LineGrid::shownColumns() const
{
    QList<LineGridColumn> shown;
    for (int i = 0; i < model->columnCount(); ++i)
        if (!view->isColumnHidden(i))
            shown << model->column(i);
    return shown;
}

void LineGrid::setSortHandler(SortHandler handler)
{
    sortHandler_ = std::move(handler);
    QHeaderView* h = view->horizontalHeader();
    h->setSortIndicatorShown(bool(sortHandler_));
    h->setSectionsClickable(true);
    // The unique connection lets the handler be replaced freely; a second connection would make
    // one click advance the sort by two steps.
    connect(h, &QHeaderView::sectionClicked, this, &LineGrid::headerClicked, Qt::UniqueConnection);
}

// Steps through three states per column, and clicking another column starts again at ascending. On
// the third click the handler gets an empty field while the order still says descending, so it
// must go by the empty field to restore the order as read.
void LineGrid::headerClicked(int section)
{
    if (!sortHandler_ || section < 0 || section >= model->columnCount())
        return;
    const QString field = model->column(section).field;
    if (sortField_ != field) {
        sortField_ = field;
        sortOrder_ = Qt::AscendingOrder;
    } else if (sortOrder_ == Qt::AscendingOrder) {
        sortOrder_ = Qt::DescendingOrder;
    } else {
        sortField_.clear();
    }
    QHeaderView* h = view->horizontalHeader();
    if (sortField_.isEmpty())
        h->setSortIndicator(-1, Qt::AscendingOrder);
    else
        h->setSortIndicator(section, sortOrder_);
    sortHandler_(sortField_, sortOrder_);
}

}  // namespace ui
