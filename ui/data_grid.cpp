#include "ui/data_grid.h"

#include "db/dataset.h"

#include <algorithm>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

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
    DatasetModel* model = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        if (!model)
            return;
        QHeaderView* h = view_->horizontalHeader();
        const int offset = view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            const int c = model->columnOf(it.key());
            if (c < 0 || view_->isColumnHidden(c))
                continue;
            const QRect r(offset + h->sectionViewportPosition(c) + view_->frameWidth() + 2, 0, h->sectionSize(c) - 4,
                          height());
            const Qt::Alignment align = model->column(c).numeric() ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(r, int(align | Qt::AlignVCenter), it.value());
        }
    }

private:
    QTableView* view_;
};

// The band row above the column captions, painted like the footer from the header's sections.
class GridBandRow : public QWidget {
public:
    explicit GridBandRow(QTableView* view, QWidget* parent) : QWidget(parent), view_(view)
    {
        setFixedHeight(fontMetrics().height() + 8);
        QHeaderView* h = view->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(h, &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
        setVisible(false);
    }

    QList<GridBand> bands;
    DatasetModel* model = nullptr;

    QList<QRect> rects(int band) const
    {
        QList<QRect> out;
        if (!model || band < 0 || band >= bands.size())
            return out;
        QHeaderView* h = view_->horizontalHeader();
        QList<int> visual;
        for (const QString& field : bands[band].fields) {
            const int c = model->columnOf(field);
            if (c >= 0 && !view_->isColumnHidden(c))
                visual << h->visualIndex(c);
        }
        std::sort(visual.begin(), visual.end());
        const int offset = (view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0) + view_->frameWidth();
        // Runs of columns next to each other in the shown order, hidden columns between them
        // not counting as a gap.
        for (qsizetype i = 0; i < visual.size();) {
            qsizetype j = i;
            while (j + 1 < visual.size() && nextShown(visual[j]) == visual[j + 1])
                ++j;
            const int first = h->logicalIndex(visual[i]);
            const int last = h->logicalIndex(visual[j]);
            const int left = offset + h->sectionViewportPosition(first);
            const int right = offset + h->sectionViewportPosition(last) + h->sectionSize(last);
            out << QRect(left, 0, right - left, height());
            i = j + 1;
        }
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        p.setPen(palette().color(QPalette::Mid));
        for (int b = 0; b < bands.size(); ++b) {
            for (const QRect& r : rects(b)) {
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.save();
                p.setPen(palette().color(QPalette::ButtonText));
                p.drawText(r, int(Qt::AlignCenter), bands[b].caption);
                p.restore();
            }
        }
    }

private:
    // The shown position after `visual` that a column is shown at.
    int nextShown(int visual) const
    {
        QHeaderView* h = view_->horizontalHeader();
        for (int v = visual + 1; v < h->count(); ++v)
            if (!view_->isColumnHidden(h->logicalIndex(v)))
                return v;
        return -1;
    }

    QTableView* view_;
};

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), view_(new QTableView(this))
{
    bands_ = new GridBandRow(view_, this);
    footer_ = new GridFooter(view_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bands_);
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
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Q_EMIT contextMenuRequested(view_->viewport()->mapToGlobal(p)); });
}

void DataGrid::setDataset(db::Dataset& dataset, QList<GridColumn> columns)
{
    if (model_)
        model_->deleteLater();
    dataset_ = &dataset;
    model_ = new DatasetModel(dataset, columns, this);
    footer_->model = model_;
    bands_->model = model_;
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

    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (syncing_ || !current.isValid() || !dataset_ || current.row() >= dataset_->recordCount())
                    return;
                syncing_ = true;
                if (dataset_->recNo() != current.row())
                    dataset_->moveTo(current.row());
                syncing_ = false;
            });
    connect(&dataset, &db::Dataset::currentChanged, this, &DataGrid::followDataset, Qt::UniqueConnection);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { followDataset(dataset_->recNo()); });
}

void DataGrid::followDataset(int row)
{
    if (syncing_ || !model_)
        return;
    syncing_ = true;
    const QModelIndex current = view_->currentIndex();
    if (row < 0) {
        view_->selectionModel()->clearCurrentIndex();
    } else if (!current.isValid() || current.row() != row) {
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
    bands_->update();
}

void DataGrid::setBands(QList<GridBand> bands)
{
    bands_->bands = std::move(bands);
    bands_->setVisible(!bands_->bands.isEmpty());
    bands_->update();
}

QList<GridBand> DataGrid::bands() const
{
    return bands_->bands;
}

QList<QRect> DataGrid::bandRects(int band) const
{
    return bands_->rects(band);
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

void DataGrid::setFooterText(QStringView field, const QString& text)
{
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
    std::sort(rows.begin(), rows.end());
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
    sortField_.clear();
    view_->horizontalHeader()->setSortIndicatorShown(false);
}

void DataGrid::headerClicked(int section)
{
    if (!model_ || !sortHandler_)
        return;
    const QString field = model_->column(section).field;
    QHeaderView* h = view_->horizontalHeader();
    if (sortField_.compare(field, Qt::CaseInsensitive) != 0) {
        sortField_ = field;
        sortOrder_ = Qt::AscendingOrder;
    } else if (sortOrder_ == Qt::AscendingOrder) {
        sortOrder_ = Qt::DescendingOrder;
    } else {
        sortField_.clear();
    }
    h->setSortIndicatorShown(!sortField_.isEmpty());
    if (!sortField_.isEmpty())
        h->setSortIndicator(section, sortOrder_);
    sortHandler_(sortField_, sortOrder_);
}

}  // namespace ui
