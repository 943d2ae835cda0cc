/*
 * Implements a pop-up panel for finding a trading party by typing and handing its code and name to
 * the owner through a signal. A shape supplies the dataset, columns, filter fields and the
 * function that opens the list, so the same panel can serve different kinds of party. Reloading
 * runs that function and then applies the typed key again, while typing only filters the opened
 * rows in memory. The grid's current row is pushed into the dataset, and taking a party reads the
 * dataset's current record, so the two must stay in step.
 */
#include "ui/documents/party_panel.h"

#include "common/combo_sql.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "ui/dataset_model.h"
#include "ui/documents/inputs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

// Order and number of columns are kept, which lets the constructor use a header section as an
// index into the shape's own columns.
QList<GridColumn> gridColumns(const QList<PartyColumn>& columns)
{
    QList<GridColumn> out;
    for (const PartyColumn& c : columns)
        out.append({c.field, c.caption, false});
    return out;
}

}  // namespace

PartyPanelShape supplierPanelShape()
{
    PartyPanelShape shape;
    shape.searchLabel = QStringLiteral("查找供货商：");
    shape.datasetName = QStringLiteral("Q_Ghsxx");
    shape.columns = {{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                     {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                     {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
                     {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
                     {QStringLiteral("ghs_address"), QStringLiteral("联系地址")}};
    // ghs_jm is searched although it is not among the displayed columns, so a row can match a key
    // that is nowhere visible in the grid.
    shape.filterFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")};
    shape.codeField = QStringLiteral("ghs_sn");
    shape.nameField = QStringLiteral("ghs_name");
    shape.open = common::openSupplierList;
    return shape;
}

PartyPanel::PartyPanel(db::TF_DataModule& dm, const common::RunState& state, PartyPanelShape shape, QWidget* parent)
    : QFrame(parent),
      tkey(new QLineEdit(this)),
      comSx(new QComboBox(this)),
      grid(new QTableView(this)),
      lCount(new QLabel(this)),
      btnAdd(new QPushButton(QStringLiteral("添加(F8)"), this)),
      btnModi(new QPushButton(QStringLiteral("修改(F9)"), this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnExit(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state),
      shape_(std::move(shape)),
      ds_(dm.query(shape_.datasetName)),
      model_(new DatasetModel(ds_, gridColumns(shape_.columns), this))
{
    setObjectName(QStringLiteral("RzPanelGhs"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    tkey->setObjectName(QStringLiteral("tkey"));
    comSx->setObjectName(QStringLiteral("comSx"));
    refuseSpecialCharacters(tkey);
    comSx->addItems({QStringLiteral("编号顺序"), QStringLiteral("编号倒序")});
    // The model has to be set before the selection model is connected further down, because
    // setting a model gives the view a new selection model.
    grid->setModel(model_);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Without auto-default, Enter in a surrounding dialog does not press one of these buttons, and
    // without a focus policy a click leaves the keyboard focus where it was, for instance in the
    // search field.
    for (QPushButton* b : {btnAdd, btnModi, btnOK, btnExit}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto* top = new QHBoxLayout;
    searchLabel_ = new QLabel(shape_.searchLabel, this);
    top->addWidget(searchLabel_);
    top->addWidget(tkey, 1);
    top->addWidget(comSx);
    auto* buttons = new QHBoxLayout;
    buttonRow_ = buttons;
    buttons->addWidget(lCount);
    buttons->addStretch(1);
    for (QPushButton* b : {btnAdd, btnModi, btnOK, btnExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);

    connect(tkey, &QLineEdit::textChanged, this, [this](const QString& key) { filter(key); });
    // Connected after the two items were added, so filling the combo box does not start a load.
    connect(comSx, &QComboBox::currentIndexChanged, this, [this](int) { reload(); });
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex&) { take(); });
    // Carries the grid's current row into the dataset, from which take() reads. The comparison
    // skips the move when the dataset already stands on that row.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && current.row() != ds_.recNo())
            ds_.moveTo(current.row());
    });
    connect(btnAdd, &QPushButton::clicked, this, &PartyPanel::addRequested);
    connect(btnModi, &QPushButton::clicked, this, [this] {
        if (ds_.active() && !ds_.isEmpty())
            Q_EMIT modifyRequested();
    });
    connect(btnOK, &QPushButton::clicked, this, &PartyPanel::take);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
    connect(&ds_, &db::Dataset::reset, this, &PartyPanel::updateCount);
    if (shape_.ordersByHeader) {
        QHeaderView* h = grid->horizontalHeader();
        h->setSectionsClickable(true);
        h->setSortIndicatorShown(true);
        h->setSortIndicatorClearable(true);
        // Section -1 means no sorted column. It is set before the connection below, so the initial
        // state sends no order request.
        h->setSortIndicator(-1, Qt::AscendingOrder);
        connect(h, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
            // Clearing the indicator reports section -1, which goes out as an empty field name.
            // With the supplier columns, section 1 in descending order would go out as "ghs_name"
            // and true.
            const bool column = section >= 0 && section < shape_.columns.size();
            Q_EMIT orderRequested(column ? shape_.columns[section].field : QString(), order == Qt::DescendingOrder);
        });
    }
    hide();
}

// Resets the arrow only: the header's signals are blocked, so no orderRequested follows and the
// owner's current order is not touched.
void PartyPanel::clearHeaderOrder()
{
    const QSignalBlocker quiet(grid->horizontalHeader());
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

// The second combo entry is passed to the opener as "1" and anything else as "0". The text still
// standing in the search field is then applied again, so a change of order keeps the user's
// filter.
void PartyPanel::reload()
{
    if (!shape_.open)
        return;
    shape_.open(dm_, state_, comSx->currentIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    filter(tkey->text());
}

// A row stays when at least one of the filter fields contains the key, and an empty key lifts the
// filter. Nothing happens while the dataset is closed.
void PartyPanel::filter(const QString& key)
{
    if (!ds_.active())
        return;
    // The key is matched in memory; it passes the sanitiser so it meets names stored through it.
    const QString k = db::searchKey(common::safeText(key));
    if (k.isEmpty()) {
        ds_.setFilter({});
    } else {
        // The key and the fields are copied into the predicate, because the dataset keeps using it
        // after this call has returned.
        const QStringList fields = shape_.filterFields;
        ds_.setFilter([k, fields](const db::RowRef& row) {
            for (const QString& f : fields)
                if (db::containsKey(row.text(f), k))
                    return true;
            return false;
        });
    }
    // Puts the selection on the first remaining row, so the user can confirm the top match without
    // clicking it.
    if (!ds_.isEmpty())
        grid->setCurrentIndex(model_->index(0, 0));
    updateCount();
}

// The field's signals are blocked while the text is set, so the key is not filtered twice. The
// explicit filter call is needed in any case, as setting an unchanged text emits nothing.
void PartyPanel::showFiltered(const QString& key)
{
    {
        const QSignalBlocker block(tkey);
        tkey->setText(key.trimmed());
    }
    filter(key);
    show();
    raise();
}

void PartyPanel::take()
{
    if (!ds_.active() || ds_.isEmpty() || ds_.recNo() < 0)
        return;
    // Both values are read into locals before the signal goes out, so a receiver that moves or
    // reopens the dataset cannot alter what it is given.
    const QString code = ds_.fieldByName(shape_.codeField).asString();
    const QString name = ds_.fieldByName(shape_.nameField).asString();
    hide();
    Q_EMIT taken(code, name);
}

void PartyPanel::showNewestFirst()
{
    // Choosing entry 1 triggers reload() through the combo's signal, but only if the index
    // changes. When it is already 1, the reload has to be called directly.
    if (comSx->currentIndex() == 1)
        reload();
    else
        comSx->setCurrentIndex(1);
}

void PartyPanel::hideSearchRow()
{
    // The casts give the list one common element type, without which the loop's initializer list
    // could not be deduced from three different pointer types.
    for (QWidget* w : {static_cast<QWidget*>(searchLabel_), static_cast<QWidget*>(tkey), static_cast<QWidget*>(comSx)})
        w->hide();
}

// Places the control just before the add button, whose position is looked up each time. The count
// label and the stretch hold 0 and 1, so a first control lands at 2 and a second at 3, which keeps
// them in the order of the calls.
void PartyPanel::addControl(QWidget* control)
{
    buttonRow_->insertWidget(buttonRow_->indexOf(btnAdd), control);
}

// A closed dataset is shown as 0. Besides the dataset's reset signal, filter() calls this itself
// so that the number follows the typed key.
void PartyPanel::updateCount()
{
    lCount->setText(QStringLiteral("记录数：") + QString::number(ds_.active() ? ds_.recordCount() : 0));
}

}  // namespace ui
