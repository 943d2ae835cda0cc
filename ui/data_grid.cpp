/*
 * Shows a dataset in a table view with an optional band row above and a footer below, and keeps
 * the view's current row and the dataset's record together. A row chosen in the view moves the
 * dataset; a move of the dataset comes back through followDataset(), and syncing_ stops the two
 * from answering each other. setDataset() creates the model, without which most methods do nothing
 * or return an empty result. The band row and the footer paint themselves from the horizontal
 * header's geometry, so they need a repaint whenever that changes.
 */
#include "ui/data_grid.h"

#include "db/dataset.h"
#include "ui/grid_reading.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QVBoxLayout>
#include <utility>

namespace ui {

// The footer row: each text drawn under its column, following resizes, moves and scrolling.
class GridFooter : public QWidget {
public:
    explicit GridFooter(QTableView* view, QWidget* parent) : QWidget(parent), view_(view)
    {
        setFixedHeight(fontMetrics().height() + 8);
        QHeaderView* h = view->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(h, &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }

    QHash<QString, QString> texts;   // by lower-case field
    QString progress;                // while the dataset reads: in place of the texts
    DatasetModel* model = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        // A progress text takes the whole row; the column texts stay stored and return once it is
        // empty.
        if (!progress.isEmpty()) {
            p.drawText(rect().adjusted(view_->frameWidth() + 4, 0, 0, 0), int(Qt::AlignLeft | Qt::AlignVCenter), progress);
            return;
        }
        if (!model)
            return;
        QHeaderView* h = view_->horizontalHeader();
        // Section positions are relative to the header's viewport and already include scrolling.
        // The footer spans the whole grid, so the width of a visible row header has to be added.
        const int offset = view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            const int c = model->columnOf(it.key());
            // The text of a hidden or unknown column stays in the hash and is drawn again if the
            // column appears.
            if (c < 0 || view_->isColumnHidden(c))
                continue;
            // Two pixels are left free on each side: a section at 100 with width 80 and a frame of
            // 1 gives x = 103 and width 76.
            const QRect r(offset + h->sectionViewportPosition(c) + view_->frameWidth() + 2, 0, h->sectionSize(c) - 4,
                          height());
            const Qt::Alignment align = model->column(c).numeric() ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(r, int(align | Qt::AlignVCenter), it.value());
        }
    }

private:
    QTableView* view_;
};

// The band row above the captions: each run of a band's columns drawn as one header section,
// following resizes, moves, hidden columns and scrolling like the captions below it.
class GridBandRow : public QWidget {
public:
    GridBandRow(DataGrid* grid, QTableView* view, QWidget* parent) : QWidget(parent), grid_(grid), view_(view)
    {
        QHeaderView* h = view->horizontalHeader();
        setFixedHeight(h->sizeHint().height());
        connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(h, &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(h, &QHeaderView::geometriesChanged, this, [this] { update(); });
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
        // Stays hidden until setBands() receives at least one band.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        QHeaderView* h = view_->horizontalHeader();
        const int offset =
            view_->frameWidth() + (view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0);
        // The columns of a run are neighbours on screen and hidden ones are left out, so the first
        // gives the left edge and the sum of the sizes gives the width: 60, 40 and 50 make one
        // section of 150. A run holds at least one column, which makes front() valid.
        for (const BandRun& run : grid_->bandRuns()) {
            int left = h->sectionViewportPosition(run.columns.front());
            int width = 0;
            for (int c : run.columns)
                width += h->sectionSize(c);
            QStyleOptionHeader option;
            option.initFrom(this);
            option.rect = QRect(offset + left, 0, width, height());
            option.text = run.caption;
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &option, &p, this);
        }
    }

private:
    DataGrid* grid_;
    QTableView* view_;
};

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), view_(new QTableView(this))
{
    bandRow_ = new GridBandRow(this, view_, this);
    footer_ = new GridFooter(view_, this);
    // Created after footer_, because the callback writes to it.
    reading_ = new GridReading(this, [this](const QString& text) {
        footer_->progress = text;
        footer_->update();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bandRow_);
    layout->addWidget(view_);
    layout->addWidget(footer_);

    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Large lists: every row has the same height, so the view never measures them.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    view_->verticalHeader()->setVisible(false);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setSectionsMovable(true);
    view_->horizontalHeader()->setHighlightSections(false);

    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& i) { Q_EMIT rowClicked(i.row()); });
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { Q_EMIT rowDoubleClicked(i.row()); });
    // For a scroll area such as the table the position is in viewport coordinates, hence the
    // mapping through viewport().
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Q_EMIT contextMenuRequested(view_->viewport()->mapToGlobal(p)); });
}

void DataGrid::setDataset(db::Dataset& dataset, QList<GridColumn> columns)
{
    // Deletion is deferred because the view still uses the old model until setModel() below.
    if (model_)
        model_->deleteLater();
    // Otherwise moves of the previous dataset would still select rows here, and setting the same
    // dataset twice would connect it twice.
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = &dataset;
    reading_->watch(dataset);
    model_ = new DatasetModel(dataset, columns, this);
    footer_->model = model_;
    // setModel() installs a new selection model but does not delete the old one, so the old one is
    // kept here and released afterwards.
    QItemSelectionModel* oldSelection = view_->selectionModel();
    view_->setModel(model_);
    if (oldSelection)
        oldSelection->deleteLater();
    // Grids that edit in place (a column says so) start editing as data-aware grids did.
    const bool editing = std::any_of(columns.begin(), columns.end(), [](const GridColumn& c) { return c.editable; });
    view_->setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < columns.size(); ++c)
        view_->setColumnHidden(c, columns[c].hidden);
    bandRow_->update();

    // The selection model is new after each setModel(), so this connection has to be made again
    // and must come after it.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Changes made by followDataset() are skipped, as are rows the dataset has not
                // read yet.
                if (syncing_ || !current.isValid() || !dataset_ || current.row() >= dataset_->readCount())
                    return;
                // moveTo() can report back through currentChanged; the flag makes followDataset()
                // ignore that.
                syncing_ = true;
                if (dataset_->recNo() != current.row())
                    dataset_->moveTo(current.row());
                syncing_ = false;
            });
    connect(&dataset, &db::Dataset::currentChanged, this, &DataGrid::followDataset);
    // A reset drops the view's current index, so the dataset's record is selected again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { followDataset(dataset_->recNo()); });
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::widenDefaultColumns);
    widenDefaultColumns();
}

void DataGrid::widenDefaultColumns()
{
    // A column left at the header's default width (neither the window nor a saved layout gave it
    // one) widens to its caption and its first rows, up to a limit: dates, document numbers and
    // names showed cut in it.
    constexpr int kRowsMeasured = 50;
    constexpr int kWidest = 320;
    constexpr int kPadding = 12;
    QHeaderView* header = view_->horizontalHeader();
    const QFontMetrics fm(view_->font());
    // Measuring a limited number of rows keeps the cost independent of the list's length.
    const int rows = std::min(model_->rowCount(), kRowsMeasured);
    for (int c = 0; c < model_->columnCount(); ++c) {
        // Any other width counts as chosen, including one set by an earlier pass, so a reset does
        // not widen the same column again.
        if (view_->isColumnHidden(c) || header->sectionSize(c) != header->defaultSectionSize())
            continue;
        int wanted = header->sectionSizeHint(c);
        for (int r = 0; r < rows; ++r)
            wanted = std::max(wanted, fm.horizontalAdvance(model_->index(r, c).data().toString()) + kPadding);
        // With a default width of 100, a text of 140 gives 140 + 12 = 152, while one of 400 is cut
        // to 320. Columns are not narrowed here.
        if (wanted > header->defaultSectionSize())
            view_->setColumnWidth(c, std::min(wanted, kWidest));
    }
}

db::Dataset* DataGrid::dataset() const
{
    return dataset_;
}

void DataGrid::afterReading(std::function<void()> fill)
{
    reading_->afterReading(std::move(fill));
}

QString DataGrid::progressText() const
{
    return reading_->progressText();
}

void DataGrid::followDataset(int row)
{
    // The change came from the view itself, or there is no model to select in.
    if (syncing_ || !model_)
        return;
    syncing_ = true;
    // Without catching up, the model would have no valid index for this row and nothing would be
    // selected.
    if (row >= model_->rowCount())
        dataset_->catchUp();   // a locate or a move reached a row read since the grid last heard
    const QModelIndex current = view_->currentIndex();
    if (row < 0) {
        view_->selectionModel()->clearCurrentIndex();
    } else if (!current.isValid() || current.row() != row) {
        // The current column is kept, or the next visible one to its right is taken; std::min()
        // below holds the result inside the model when there is none.
        int col = current.isValid() ? current.column() : 0;
        while (col < model_->columnCount() && view_->isColumnHidden(col))
            ++col;
        view_->selectionModel()->setCurrentIndex(model_->index(row, std::min(col, model_->columnCount() - 1)),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    syncing_ = false;
    footer_->update();
}

void DataGrid::setColumnVisible(QStringView field, bool visible)
{
    const int c = model_ ? model_->columnOf(field) : -1;
    if (c >= 0)
        view_->setColumnHidden(c, !visible);
    footer_->update();
    bandRow_->update();
}

bool DataGrid::isColumnVisible(QStringView field) const
{
    const int c = model_ ? model_->columnOf(field) : -1;
    return c >= 0 && !view_->isColumnHidden(c);
}

QList<int> shownColumns(const QTableView& view)
{
    QList<int> out;
    const QHeaderView* h = view.horizontalHeader();
    // Walks the columns in screen order but returns logical indexes: with column 2 dragged to the
    // front and column 1 hidden, the result is 2, 0.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (!view.isColumnHidden(logical))
            out << logical;
    }
    return out;
}

QList<int> DataGrid::visibleColumns() const
{
    return model_ ? shownColumns(*view_) : QList<int>{};
}

void DataGrid::setBands(QList<GridBand> bands)
{
    bands_ = std::move(bands);
    bandRow_->setVisible(!bands_.isEmpty());
    bandRow_->update();
}

QList<BandRun> DataGrid::bandRuns() const
{
    QList<BandRun> runs;
    if (!model_ || bands_.isEmpty())
        return runs;
    // -1 means a column without a band, so the start value has to differ from that and from any
    // band index.
    int previous = -2;
    for (int c : visibleColumns()) {
        const QString& field = model_->column(c).field;
        int band = -1;
        // The first band that lists the field wins.
        for (int b = 0; b < bands_.size() && band < 0; ++b)
            if (bands_[b].fields.contains(field, Qt::CaseInsensitive))
                band = b;
        // A band is split when another column stands between its own: columns a, b, x, c with a,
        // b, c in one band give the runs a b, x (empty caption) and c, so the caption appears
        // twice.
        if (band != previous || runs.isEmpty())
            runs.append({band >= 0 ? bands_[band].caption : QString(), {}});
        runs.last().columns << c;
        previous = band;
    }
    return runs;
}

void DataGrid::setFooterText(QStringView field, const QString& text)
{
    // Lower-cased here and in footerText(), so field names that differ only in case share one
    // entry.
    footer_->texts.insert(field.toString().toLower(), text);
    footer_->update();
}

QString DataGrid::footerText(QStringView field) const
{
    return footer_->texts.value(field.toString().toLower());
}

void DataGrid::clearFooter()
{
    footer_->texts.clear();
    footer_->update();
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    if (!model_)
        return rows;
    for (const QModelIndex& i : view_->selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows() follows the order of the selection, not that of the rows.
    std::sort(rows.begin(), rows.end());
    // With nothing selected the dataset's current record stands in, so the result is empty only
    // when there is no current record either.
    if (rows.isEmpty() && currentRow() >= 0)
        rows << currentRow();
    return rows;
}

int DataGrid::currentRow() const
{
    return dataset_ && dataset_->active() ? dataset_->recNo() : -1;
}

void DataGrid::clearSortIndicator()
{
    // The sort handler is not called; the next click on any caption starts again with ascending
    // order.
    sortField_.clear();
    view_->horizontalHeader()->setSortIndicatorShown(false);
}

void DataGrid::headerClicked(int section)
{
    if (!model_ || !sortHandler_)
        return;
    const QString field = model_->column(section).field;
    QHeaderView* h = view_->horizontalHeader();
    // Repeated clicks on one caption go ascending, descending, unsorted and round again; a click
    // on another caption starts it ascending.
    if (sortField_.compare(field, Qt::CaseInsensitive) != 0) {
        sortField_ = field;
        sortOrder_ = Qt::AscendingOrder;
    } else if (sortOrder_ == Qt::AscendingOrder) {
        sortOrder_ = Qt::DescendingOrder;
    } else {
        // sortOrder_ stays descending here, so the handler must take the empty field, not the
        // order, as the sign for no sorting.
        sortField_.clear();
    }
    h->setSortIndicatorShown(!sortField_.isEmpty());
    if (!sortField_.isEmpty())
        h->setSortIndicator(section, sortOrder_);
    // The grid keeps only the sort state and the arrow; ordering the rows is left to the handler.
    sortHandler_(sortField_, sortOrder_);
}

}  // namespace ui
