/*
 * Runs the dialog in which goods are chosen for a document: goods lists on the left, the
 * operator's scratch rows on the right. A pick passes the variant's checks, is written as a
 * scratch row by the line dialog or a quick add, and the scratch list is then read back from its
 * table. OK hands the scratch rows to the window's document, and closing with rows left asks
 * first. FormActivate sets up the state shared by the queries and picks, chiefly doc_, each time
 * the program shows the dialog; FormClose drops the lists at the end. kindDialogs wraps the dialog
 * and the line dialog into functions a document window can call.
 */
#include "ui/documents/goods_picker.h"

#include "common/lookups.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/settings.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/dataset_tree.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/open_sources_page.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace ui {

using namespace common::documents;

// ---- the goods list model ------------------------------------------------------------------

GoodsListModel::GoodsListModel(const GoodsList& list, QList<LineGridColumn> columns, int bufferRows, QObject* parent)
    : QAbstractTableModel(parent), list_(list), columns_(std::move(columns)), buffer_(std::max(1, bufferRows))
{
    // Columns stay unresolved at -1, and so draw as empty cells, until listChanged looks their
    // fields up in a loaded list.
    fields_.assign(size_t(columns_.size()), -1);
}

// Has to follow a load, search or clear of the list, because the model learns of a change in no
// other way. Field positions are looked up again, since another statement may return its fields in
// another order, and the view starts over with the first buffer of rows.
void GoodsListModel::listChanged()
{
    beginResetModel();
    for (int i = 0; i < columns_.size(); ++i)
        fields_[size_t(i)] = list_.fieldIndex(columns_[i].field);
    fetched_ = std::min(buffer_, list_.count());
    endResetModel();
}

// A reset makes the views draw their numbers again in the new formats. It also takes away their
// current row, which highlighted() allows for.
void GoodsListModel::setFormats(QString amountFormat, QString qtyFormat)
{
    beginResetModel();
    amountFormat_ = std::move(amountFormat);
    qtyFormat_ = std::move(qtyFormat);
    endResetModel();
}

int GoodsListModel::columnOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            return i;
    return -1;
}

// The list can shrink under the model between setSearch and listChanged, so the smaller of the two
// counts is used. With 100 rows fetched and 3 left by a search, the answer is 3 at once.
int GoodsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::min(fetched_, list_.count());
}

int GoodsListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant GoodsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const LineGridColumn& c = columns_[index.column()];
    if (role == Qt::TextAlignmentRole && c.format != ColumnFormat::Text)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const int field = fields_[size_t(index.column())];
    // A field the statement does not return, or a null value, leaves the cell empty instead of
    // showing a 0.
    if (field < 0 || list_.isNull(index.row(), field))
        return QString();
    // Only amounts and quantities have a format here. A column of another numeric format is still
    // aligned right but shows the list's own text, as do all columns before setFormats has run.
    const QString& format = c.format == ColumnFormat::Amount ? amountFormat_
                            : c.format == ColumnFormat::Qty  ? qtyFormat_
                                                             : QString();
    if (c.format == ColumnFormat::Text || format.isEmpty())
        return list_.text(index.row(), field);
    return common::formatNumber(list_.number(index.row(), field), format);
}

QVariant GoodsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return columns_[section].caption;
}

bool GoodsListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && fetched_ < list_.count();
}

void GoodsListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    // Rows are revealed buffer by buffer from a list already in memory. With a buffer of 50 and
    // 120 rows the view has 50, then 100, then 120; the last step adds min(50, 120 - 100) = 20.
    const int more = std::min(buffer_, list_.count() - fetched_);
    if (more <= 0)
        return;
    beginInsertRows({}, fetched_, fetched_ + more - 1);
    fetched_ += more;
    endInsertRows();
}

// ---- the picker ----------------------------------------------------------------------------

class GoodsPicker::Questions : public PickerQuestions {
public:
    // Shows the questions and notices of a variant's quick add as message boxes over the picker,
    // so that the variant itself needs no widgets. AutoSelect makes one for the length of a single
    // call.
    explicit Questions(QWidget* parent) : parent_(parent) {}
    bool confirm(const QString& text) override { return ui::confirm(text, parent_); }
    void notice(const QString& text) override { ui::notice(text, parent_); }

private:
    QWidget* parent_;
};

namespace {

QTableView* goodsGrid(const QString& name, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    g->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView* h = g->horizontalHeader();
    h->setHighlightSections(false);
    // The grids do not sort what they hold: a click on a header reads the list again in that
    // order (sortChanged), and a third click leaves it as it came.
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(true);
    h->setSortIndicatorClearable(true);
    h->setSortIndicator(-1, Qt::AscendingOrder);
    h->setStretchLastSection(true);
    return g;
}

// A goods list over `model` filling `pane`, with its footer label under it.
QTableView* listWithFooter(const QString& name, QAbstractItemModel* model, QLabel*& footer, QWidget* pane, int margin)
{
    QTableView* grid = goodsGrid(name, pane);
    grid->setModel(model);
    // The label goes back to the caller through the reference, which is how lFooter1 and lFooter2
    // get set; updateFooters writes their text.
    footer = new QLabel(pane);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(grid, 1);
    column->addWidget(footer);
    return grid;
}

}  // namespace

PickerLayout goodsPickerLayout(GoodsPickerBasics basics)
{
    PickerLayout l;
    l.objectName = std::move(basics.objectName);
    l.caption = std::move(basics.caption);
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    // Columns and footer serve both lists, so the first use copies them and the second moves them
    // away. Swapping the two would leave the all-goods list without columns.
    l.allColumns = basics.goods;
    l.classColumns = std::move(basics.goods);
    l.allFooter = basics.footer;
    l.classFooter = std::move(basics.footer);
    l.classDataset = std::move(basics.classDataset);
    const int narrow = basics.narrowScratchWidth;
    // Up to 1300 wide the scratch side takes the given narrow width; above that it takes half less
    // 100, so 1600 gives 700. The narrow width is captured by value because basics is gone by the
    // time this is called.
    l.scratchWidth = [narrow](int width) { return width <= 1300 ? narrow : width / 2 - 100; };
    return l;
}

GoodsPicker::GoodsPicker(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window, DocTarget target,
                         const PickerVariant& variant, PickerLayout layout, QWidget* parent, LineDialogOpener lineDialog)
    : GoodsPicker(dm, state, &window, target, variant, std::move(layout), parent, std::move(lineDialog))
{
}

// A picker without a document window: windowContext makes up a context of its own, openLineDialog
// has no opener to call, and handOver as written here stops.
GoodsPicker::GoodsPicker(db::TF_DataModule& dm, common::RunState& state, const PickerVariant& variant,
                         PickerLayout layout, QWidget* parent)
    : GoodsPicker(dm, state, nullptr, DocTarget::Entry, variant, std::move(layout), parent, {})
{
}

GoodsPicker::GoodsPicker(db::TF_DataModule& dm, common::RunState& state, const DocumentHost* window, DocTarget target,
                         const PickerVariant& variant, PickerLayout layout, QWidget* parent, LineDialogOpener lineDialog)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      window_(window),
      lineDialog_(std::move(lineDialog)),
      target_(target),
      variant_(variant),
      layout_(std::move(layout)),
      all_(variant.listColumns()),
      class_(variant.listColumns()),
      allModel_(new GoodsListModel(all_, layout_.allColumns, layout_.bufferRows, this)),
      classModel_(new GoodsListModel(class_, layout_.classColumns, layout_.bufferRows, this)),
      scratch_(dm.query(u"Q_Tempspxf")),
      classes_(dm.query(layout_.classDataset))
{
    if (!layout_.objectName.isEmpty())
        setObjectName(layout_.objectName);
    const common::documents::DocKind* kind = windowContext(target).kind;
    // The kind's caption fills the %1 of a layout shared by several kinds. A caption without %1,
    // or a picker without a kind, uses the text unchanged.
    setWindowTitle(kind && layout_.caption.contains(u"%1") ? layout_.caption.arg(kind->caption) : layout_.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The widgets must exist before connectControls, which uses them without asking, except for
    // the optional warehouse box.
    build();
    connectControls();
    // The button only notes the chosen source in wholeSource_. Taking the source over is left to
    // the caller, which looks at it once the dialog has ended.
    if (!layout_.wholeCaption.isEmpty() && kind)
        btnWhole = addWholeSourceButton(*this, dm, state, kind->stored(), target, "btnZdrk", layout_.wholeCaption,
                                        layout_.wholeField, [this](const QString& source) { wholeSource_ = source; });
    new KeyPreview(this, [this](QKeyEvent& key) { return previewKey(key); });
    resize(1180, 640);
}

GoodsPicker::~GoodsPicker()
{
    // The lists the goods grids show go before the grids do.
    cxGrid1->setModel(nullptr);
    cxGrid2->setModel(nullptr);
}

void GoodsPicker::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    aboveLists_ = new QVBoxLayout;
    aboveLists_->setContentsMargins(0, 0, 0, 0);
    // Stays empty, and takes no room, until addPanel puts a panel above the lists.
    outer->addLayout(aboveLists_);
    auto* sides = new QHBoxLayout;
    sides->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(sides, 1);
    sides->addWidget(buildGoodsSide(), 1);
    sides->addWidget(buildScratchSide());

    goodsMenu = new QMenu(this);
    connect(goodsMenu->addAction(QStringLiteral("加入选中商品(&Z)")), &QAction::triggered, this,
            &GoodsPicker::btnSeleClick);
    scratchMenu = new QMenu(this);
    actModi = scratchMenu->addAction(QStringLiteral("修改(&X)"));
    actDel = scratchMenu->addAction(QStringLiteral("删除(&Y)"));
    actDelAll = scratchMenu->addAction(QStringLiteral("删除全部(&Z)"));
}

QWidget* GoodsPicker::buildGoodsSide()
{
    auto* group = new QGroupBox(QStringLiteral("查询商品列表"), this);
    lSearch = new QLabel(layout_.searchLabel, group);
    tkey = new QLineEdit(group);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(layout_.searchHint);
    tkey->setToolTip(layout_.searchHint);
    refuseSpecialCharacters(tkey);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(lSearch);
    searchRow->addWidget(tkey, 1);

    auto* boxRow = new QHBoxLayout;
    // The boxes are kept in the variant's order and are matched by position alone, both when
    // FormActivate sets their states and when filter() reports them. A variant has to return them
    // in the same order each time.
    for (const FilterBox& b : variant_.filterBoxes(state_)) {
        auto* box = new QCheckBox(b.caption, group);
        box->setObjectName(b.objectName);
        boxes.push_back(box);
        boxRow->addWidget(box);
    }
    // comCk exists only for variants that let the operator choose the warehouse; elsewhere it is
    // tested for null before use.
    if (variant_.choosesWarehouse()) {
        comCk = new QComboBox(group);
        comCk->setObjectName(QStringLiteral("comCk"));
        boxRow->addWidget(new QLabel(QStringLiteral("出库仓库："), group));
        boxRow->addWidget(comCk);
    }
    boxRow->addStretch(1);

    cxPage = new QTabWidget(group);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    auto* page1 = new QWidget(cxPage);
    cxGrid1 = listWithFooter(QStringLiteral("cxGrid1"), allModel_, lFooter1, page1, 2);

    auto* page2 = new QWidget(cxPage);
    auto* split = new QSplitter(Qt::Horizontal, page2);
    tvClass = new DatasetTree(split);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->bind(classes_, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    auto* right = new QWidget(split);
    cxGrid2 = listWithFooter(QStringLiteral("cxGrid2"), classModel_, lFooter2, right, 0);
    split->addWidget(tvClass);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 520});
    auto* p2 = new QVBoxLayout(page2);
    p2->setContentsMargins(2, 2, 2, 2);
    p2->addWidget(split);
    cxPage->addTab(page1, QStringLiteral("商品清单"));
    cxPage->addTab(page2, QStringLiteral("商品列表"));

    btnSele = namedButton(group, "btnSele", QStringLiteral("加入所选商品"));
    btnAdd = namedButton(group, "btnAdd", QStringLiteral("添加新商品"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSele);
    buttons->addWidget(btnAdd);
    buttons->addStretch(1);

    auto* v = new QVBoxLayout(group);
    if (!layout_.listHint.isEmpty())
        v->addWidget(new QLabel(layout_.listHint, group));
    v->addLayout(searchRow);
    v->addLayout(boxRow);
    v->addWidget(cxPage, 1);
    v->addLayout(buttons);

    for (QTableView* g : {cxGrid1, cxGrid2}) {
        // Needed for the release of the Enter key, which eventFilter handles; previewKey deals
        // with the press.
        g->installEventFilter(this);
        // Widths fixed once: measuring the contents would read the rows for nothing.
        const auto* model = static_cast<const GoodsListModel*>(g->model());
        const QFontMetrics fm(g->horizontalHeader()->font());
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString& field = model->column(c).field;
            // The caption sets a lower limit, with 24 pixels to spare. A plain column whose
            // caption measures 60 gets max(70, 84) = 84, while a g_name column with that caption
            // keeps its 200.
            const int wanted = field == u"g_name" ? 200 : field == u"g_sccs" ? 160 : field == u"gg_name" ? 110 : 70;
            g->setColumnWidth(c, std::max(wanted, fm.horizontalAdvance(model->column(c).caption) + 24));
        }
    }
    return group;
}

QWidget* GoodsPicker::buildScratchSide()
{
    groupSelected = new QGroupBox(QStringLiteral("所选商品"), this);
    groupSelected->setObjectName(QStringLiteral("RzGroupBox_Selected"));
    cxGrid3 = new LineGrid(scratch_, layout_.scratchColumns, groupSelected);
    cxGrid3->view->setObjectName(QStringLiteral("cxGrid3"));
    cxGrid3->view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The variant decides by field alone, so a column is editable in all rows or in none.
    cxGrid3->model->setEditableFields([this](int, CellField f) { return variant_.cellEditable(state_, f); });
    cxGrid3->model->onCellEdited = [this](int row, CellField field, const QString& text) {
        if (row < 0 || row >= scratch_.recordCount())
            return;
        scratch_.moveTo(row);
        // The id is passed on, not the row: the change is written later from the event queue, when
        // the list may have been read again and the row number may mean another line.
        const std::int64_t id = scratch_.fieldByName(u"id").asInteger();
        // The list is read back once the editor has let go of the cell.
        QMetaObject::invokeMethod(this, [this, text, field, id] { setChange(text, field, id); }, Qt::QueuedConnection);
    };
    btnModi = namedButton(groupSelected, "btnModi", QStringLiteral("修改(F9)"));
    btnDel = namedButton(groupSelected, "btnDel", QStringLiteral("删除(Del)"));
    btnOK = namedButton(groupSelected, "btnOK", layout_.okCaption);
    btnCancel = namedButton(groupSelected, "btnCancel", layout_.cancelCaption);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnModi);
    buttons->addWidget(btnDel);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    selectionLayout_ = new QVBoxLayout(groupSelected);
    selectionLayout_->addWidget(cxGrid3, 1);
    selectionLayout_->addLayout(buttons);
    // The width is provisional, as the dialog has not got its size yet; resizeEvent works it out
    // again. A layout without a width function stays at 521.
    groupSelected->setFixedWidth(layout_.scratchWidth ? layout_.scratchWidth(width()) : 521);
    return groupSelected;
}

void GoodsPicker::connectControls()
{
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString&) {
        if (!searchesOnEnter())
            hcjSx();
    });
    // clicked comes only from the operator, unlike toggled. FormActivate can therefore set the
    // boxes without starting a query for each one.
    for (QCheckBox* box : boxes)
        connect(box, &QCheckBox::clicked, this, [this](bool) { cxPageChange(); });
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int) { cxPageChange(); });
    // Index -1, nothing chosen, gives an empty warehouse code. The list is read again because its
    // query is built from doc_.
    if (comCk) {
        // The rows picked from now on come from the warehouse chosen.
        connect(comCk, &QComboBox::currentIndexChanged, this, [this](int index) {
            doc_.warehouseCode = index < 0 ? QString() : getComboCode(comCk, index);
            cxPageChange();
        });
    }
    // Only a click of the operator reads the class list again. A class selected by openClassTree
    // does not, so code that changes the class has to run the query itself.
    connect(tvClass, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { cxPageChange(); });
    for (QTableView* g : {cxGrid1, cxGrid2}) {
        connect(g, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
            if (variant_.doubleClickRule() == DoubleClickRule::QuickAddWhenSet && state_.dblClickAutoSelect)
                AutoSelect();
            else
                btnSeleClick();
        });
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint& at) { goodsMenu->popup(g->viewport()->mapToGlobal(at)); });
        // queryList blocks this signal while it clears the indicator; otherwise clearing it would
        // come back here and read the list a second time.
        connect(g->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
                [this, g](int section, Qt::SortOrder order) { sortChanged(g, section, order); });
    }
    connect(btnSele, &QPushButton::clicked, this, &GoodsPicker::btnSeleClick);
    connect(btnAdd, &QPushButton::clicked, this, &GoodsPicker::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &GoodsPicker::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &GoodsPicker::btnDelClick);
    connect(btnOK, &QPushButton::clicked, this, &GoodsPicker::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &GoodsPicker::reject);
    connect(actModi, &QAction::triggered, this, &GoodsPicker::btnModiClick);
    connect(actDel, &QAction::triggered, this, &GoodsPicker::btnDelClick);
    connect(actDelAll, &QAction::triggered, this, &GoodsPicker::deleteAllClick);
    connect(cxGrid3->view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { btnModiClick(); });
    connect(cxGrid3->view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        scratchMenu->popup(cxGrid3->view->viewport()->mapToGlobal(at));
    });
}

// ---- opening -------------------------------------------------------------------------------

void GoodsPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Setting up then would clear the scratch rows picked so far.
    if (!event->spontaneous())
        FormActivate();
}

void GoodsPicker::FormActivate()
{
    applyFontSize(this, state_.formFontSize);
    try {
        // Clearing the box would otherwise fire textChanged and run a search on lists that are not
        // set up yet.
        const QSignalBlocker quiet(tkey);
        tkey->clear();
        all_.setSearch({});
        class_.setSearch({});
        lSearch->setText(searchesOnEnter() ? layout_.searchLabelOnEnter : layout_.searchLabel);
        // The window's document is copied here, and later steps build on the copy: fillWarehouses
        // may replace its warehouse, and the list query reads it. Moving this below either of them
        // would lose the choice or query with old values.
        doc_ = windowContext(target_);
        closing_ = false;
        outcome_.reset();
        fillWarehouses();
        prepareLists(doc_);

        {
            const QSignalBlocker quietTabs(cxPage);
            cxPage->setCurrentIndex(0);
        }
        openClassTree();
        // The states are set before the list is read, since filter() takes them from the boxes.
        // They are asked for again here because the settings behind them may differ from those at
        // construction.
        const std::vector<FilterBox> starts = variant_.filterBoxes(state_);
        for (size_t i = 0; i < boxes.size() && i < starts.size(); ++i) {
            boxes[i]->setChecked(starts[i].checked);
            boxes[i]->setEnabled(starts[i].enabled);
            boxes[i]->setVisible(starts[i].visible);
        }
        // Only the first tab is read on opening. The class list is read when its tab is turned to,
        // through cxPageChange.
        queryList(PickerTab::AllGoods);
        // Rows this operator left from an earlier session are dropped, so that OK transfers only
        // what was picked in this one.
        clearScratch(dm_, state_.curOperatorName);
        openScratch();
        // Both are set by the opener between construction and exec, so the button can only be
        // decided when the dialog is shown. btnAddClick relies on this visibility as well.
        btnAdd->setVisible(newGoods && newGoodsAllowed);
        applyFormats();
        applyVisibility();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    tkey->setFocus();
}

void GoodsPicker::fillWarehouses()
{
    if (!comCk)
        return;
    // Filling the box would otherwise fire currentIndexChanged and query the list too early. For
    // that reason the code of the chosen warehouse is put into doc_ by hand at the end.
    const QSignalBlocker quiet(comCk);
    const QString table = QStringLiteral("jxc_ckxx");
    // With warehouses bound to operators, everyone outside the administrator role sees only the
    // warehouses that list them.
    if (state_.operatorWarehouseBinding && state_.curRoleCode != QStringView(common::kAdminRole))
        fillCodeComboWhere(comCk, dm_, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                           QStringLiteral("where ") + common::warehouseHasOperatorSql(), {}, {state_.curOperatorCode});
    else
        fillCodeCombo(comCk, dm_, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"), {});
    // The default warehouse is chosen if it is listed, otherwise the first one, otherwise nothing.
    // If findText gives -1 and there are three warehouses, index 0 is chosen; with an empty box
    // the index stays -1 and the code is empty.
    const int preferred = comCk->findText(common::getDefaultWarehouseName(dm_));
    comCk->setCurrentIndex(preferred >= 0 ? preferred : comCk->count() > 0 ? 0 : -1);
    doc_.warehouseCode = comCk->currentIndex() < 0 ? QString() : getComboCode(comCk, comCk->currentIndex());
}

void GoodsPicker::openClassTree()
{
    dm_.openQuery(classes_, QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by gc_key"));
    // The tree is built from the rows just opened, so the query has to come first.
    tvClass->reload();
    tvClass->expandAll();
    // The first class without sub-classes, in tree order.
    for (QTreeWidgetItemIterator it(tvClass); *it; ++it) {
        if ((*it)->childCount() == 0) {
            tvClass->selectKey(tvClass->keyOf(*it));
            break;
        }
    }
}

// Gives the code of the class selected in the tree, or an empty string when the dataset is closed
// or no node is current. The variant's query has to cope with the empty code.
QString GoodsPicker::currentClass() const
{
    // The tree keeps the class dataset on the current node's row.
    if (!classes_.active() || classes_.recNo() < 0 || tvClass->currentKey() < 0)
        return {};
    return classes_.fieldByName(u"gc_sn").asString();
}

void GoodsPicker::applyFormats()
{
    const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    allModel_->setFormats(amount, qty);
    classModel_->setFormats(amount, qty);
    // The scratch grid also gets formats for its sums, with decimals of their own for amounts; the
    // goods lists show no sums.
    cxGrid3->setFormats(amount, qty, common::amountSummaryFormat(state_.totalDecimals),
                        common::qtySummaryFormat(state_.quantityDecimals));
}

void GoodsPicker::applyVisibility()
{
    // Without a document window there is no kind, and the columns then follow the rights for cost
    // prices.
    const PriceScope scope = doc_.kind ? doc_.kind->priceScope : PriceScope::Cost;
    cxGrid3->applyVisibility(documentColumnRights(state_, scope));
    // The goods lists show their purchase prices with the right to see cost prices and hide
    // nothing else but sale prices.
    const ColumnRights goods{.price = state_.canSeeCostPrice, .tax = true, .discount = true,
                             .salePrice = state_.canSeeSalePrice, .retail = true, .cost = true};
    for (auto [grid, model] : {std::pair{cxGrid1, allModel_}, std::pair{cxGrid2, classModel_}})
        for (int c = 0; c < model->columnCount(); ++c)
            grid->setColumnHidden(c, !goods.shows(model->column(c).show));
}

// ---- the goods lists -----------------------------------------------------------------------

PickerFilter GoodsPicker::filter(PickerTab tab) const
{
    PickerFilter f;
    f.tab = tab;
    // For the all-goods tab the class code stays empty, even while a class is selected in the
    // tree.
    if (tab == PickerTab::ClassGoods)
        f.classCode = currentClass();
    for (QCheckBox* box : boxes)
        f.boxes.push_back(box->isChecked());
    return f;
}

// An empty field builds a new statement from the current filter and takes the sort mark away. With
// a field, the statement kept in lastQuery_ is loaded again in that order, so sorting does not
// pick up a changed filter. Errors are passed on to the caller after the model has been told.
void GoodsPicker::queryList(PickerTab tab, const QString& field, bool descending)
{
    const int i = tab == PickerTab::AllGoods ? 0 : 1;
    GoodsList& list = i == 0 ? all_ : class_;
    GoodsListModel* model = i == 0 ? allModel_ : classModel_;
    QTableView* grid = i == 0 ? cxGrid1 : cxGrid2;
    if (field.isEmpty()) {
        lastQuery_[i] = variant_.goodsQuery(state_, doc_, filter(tab));
        const QSignalBlocker quiet(grid->horizontalHeader());
        grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    try {
        lastQuery_[i].load(list, dm_.ADOConn, field, descending);
    } catch (...) {
        // After a failed load the model must still follow whatever the list now holds, or the view
        // would go on asking for rows that are gone.
        model->listChanged();
        updateFooters();
        throw;
    }
    // Has to come before the row is chosen: until the reset the model still answers with the old
    // count and fields.
    model->listChanged();
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, 0));
    updateFooters();
}

void GoodsPicker::cxPageChange()
{
    try {
        queryList(cxPage->currentIndex() == 0 ? PickerTab::AllGoods : PickerTab::ClassGoods);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void GoodsPicker::sortChanged(QTableView* grid, int section, Qt::SortOrder order)
{
    const PickerTab tab = grid == cxGrid1 ? PickerTab::AllGoods : PickerTab::ClassGoods;
    GoodsListModel* model = grid == cxGrid1 ? allModel_ : classModel_;
    try {
        // The third click on a header reports section -1.
        if (section < 0 || section >= model->columnCount()) {
            // No column sorted any more: the same statement once more.
            GoodsList& list = grid == cxGrid1 ? all_ : class_;
            list.reload(dm_.ADOConn);
            model->listChanged();
            updateFooters();
            return;
        }
        queryList(tab, model->column(section).field, order == Qt::DescendingOrder);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// The operator's setting for searching on Enter gives way to a variant that insists on searching
// as typed.
bool GoodsPicker::searchesOnEnter() const
{
    return state_.searchOnEnter && !variant_.searchesAsTyped();
}

// Narrows the rows already read for the tab in front, without a query. The first remaining row
// becomes current, so a pick right after typing takes the top match.
void GoodsPicker::hcjSx()
{
    GoodsList& list = cxPage->currentIndex() == 0 ? all_ : class_;
    GoodsListModel* model = cxPage->currentIndex() == 0 ? allModel_ : classModel_;
    list.setSearch(tkey->text());
    model->listChanged();
    if (model->rowCount() > 0)
        activeGrid()->setCurrentIndex(model->index(0, 0));
}

void GoodsPicker::updateFooters()
{
    // The count is that of the rows read, whatever the search leaves of them.
    lFooter1->setText(layout_.allFooter + QStringLiteral("  ") + QString::number(all_.totalCount()));
    lFooter2->setText(layout_.classFooter + QStringLiteral("  ") + QString::number(class_.totalCount()));
}

const GoodsList& GoodsPicker::activeList() const
{
    return cxPage->currentIndex() == 0 ? all_ : class_;
}

QTableView* GoodsPicker::activeGrid() const
{
    return cxPage->currentIndex() == 0 ? cxGrid1 : cxGrid2;
}

// Describes the goods row a pick would take, from the list in front; nothing when that list is
// empty, for instance after a search without a match.
std::optional<PickedGoods> GoodsPicker::highlighted() const
{
    const GoodsList& list = activeList();
    if (list.count() == 0)
        return std::nullopt;
    const QModelIndex current = activeGrid()->currentIndex();
    // The first row stands in when the grid has no current one, as on opening, where applyFormats
    // resets the models after queryList chose a row.
    const int row = current.isValid() ? current.row() : 0;
    PickedGoods g;
    g.code = list.text(row, u"g_sn");
    if (list.fieldIndex(u"id") >= 0)
        g.rowId = list.text(row, u"id").toLongLong();
    const int stock = list.fieldIndex(u"kc_sl");
    // Tells a stock of 0 that was really listed from one that is null or not in the list at all.
    // The figure beside it counts only when this is true.
    g.stockListed = stock >= 0 && !list.isNull(row, stock);
    g.listedStock = stock >= 0 ? list.number(row, stock) : 0;
    return g;
}

// ---- picking -------------------------------------------------------------------------------

DocContext GoodsPicker::context(DocTarget) const
{
    // Number and date as the window has them now; warehouse and party as they were when the
    // picker opened, or the warehouse its box chose.
    DocContext c = windowContext(target_);
    c.warehouseCode = doc_.warehouseCode;
    c.partyCode = doc_.partyCode;
    return c;
}

PickContext GoodsPicker::pickContext() const
{
    PickContext c;
    c.doc = context(target_);
    // Date and handler are those of the entry page even when the rows go to a pending document.
    const DocContext entry = windowContext(DocTarget::Entry);
    c.entryDate = entry.date;
    c.entryHandler = entry.handler;
    return c;
}

// A refusal by the variant is final, so it is checked first. Goods already among the added ones
// only bring a question, and the operator may add them again.
bool GoodsPicker::mayAdd(const PickedGoods& goods)
{
    const QString refusal = variant_.pickRefusal(dm_, pickContext(), goods);
    if (!refusal.isEmpty()) {
        notice(refusal, this);
        return false;
    }
    if (!variant_.alreadyAdded(dm_, pickContext(), goods.code))
        return true;
    return confirm(QString::fromUtf16(kDuplicateQuestion), this);
}

// Runs the checks, then the given way of adding, then reads the scratch rows back. False means
// nothing was highlighted, or the pick was refused or declined. An error that was shown still
// counts as true, so btnSeleClick puts the focus back into the search box after it.
bool GoodsPicker::addHighlighted(const std::function<bool(const PickedGoods&)>& add)
{
    const std::optional<PickedGoods> goods = highlighted();
    if (!goods)
        return false;
    try {
        if (!mayAdd(*goods) || !add(*goods))
            return false;
        openScratch();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    return true;
}

void GoodsPicker::btnSeleClick()
{
    const bool tried = addHighlighted([this](const PickedGoods& goods) {
        // This refusal concerns the line dialog only; a quick add by AutoSelect does not ask for
        // it.
        const QString refusal = variant_.lineDialogRefusal(state_, goods);
        if (!refusal.isEmpty()) {
            notice(refusal, this);
            return false;
        }
        openLineDialog(LineTarget::ScratchNew, goods, 0);
        return true;
    });
    if (tried)
        tkey->setFocus();
}

// Adds without the line dialog. The focus is not moved, so the operator can go on double-clicking
// in the list.
void GoodsPicker::AutoSelect()
{
    addHighlighted([this](const PickedGoods& goods) {
        Questions ask(this);
        variant_.quickAdd(dm_, state_, pickContext(), goods, ask);
        return true;
    });
}

void GoodsPicker::btnAddClick()
{
    if (!newGoods || !btnAdd->isVisible())
        return;
    const QString code = newGoods();
    try {
        // An empty code means no new product to add; the lists are read again all the same.
        if (!code.isEmpty()) {
            PickedGoods g;
            g.code = code;
            openLineDialog(LineTarget::ScratchNew, g, 0);
            openScratch();
        }
        // The new product shows in both lists and, with its class, in the tree.
        openClassTree();
        // The tree has to be filled before the class list is read, since that query takes its
        // class from the tree's selection.
        queryList(PickerTab::AllGoods);
        queryList(PickerTab::ClassGoods);
    } catch (const std::exception& e) {
        showError(e, this);
    }
    tkey->setFocus();
}

// The picker passes itself as the host, so the dialog works with the picker's warehouse and party,
// not with those the window has by now. A scratchId of 0 goes with a new row. Without an opener
// nothing happens.
void GoodsPicker::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    if (lineDialog_)
        lineDialog_(dm_, state_, this, *this,
                    LineRequest{.target = target, .goods = goods.code, .lineId = scratchId, .sourceRow = goods.rowId});
}

// A closed dataset counts as no rows, which keeps the commands on scratch rows harmless before
// opening and after closing.
int GoodsPicker::scratchCount() const
{
    return scratch_.active() ? scratch_.recordCount() : 0;
}

// Reads the operator's rows back from the table after a change. A keepId other than 0 puts the
// cursor on that row again; scratchChanged runs last, when rows and position are settled.
void GoodsPicker::openScratch(std::int64_t keepId)
{
    dm_.openQuery(scratch_, variant_.scratchListSql(), {state_.curOperatorName});
    if (keepId != 0)
        scratch_.locate(u"id", db::Value(qint64(keepId)));
    scratchChanged();
}

void GoodsPicker::btnModiClick()
{
    if (scratchCount() == 0 || scratch_.recNo() < 0)
        return;
    // Taken before the dialog opens, so that the reread afterwards can return to the same row.
    const std::int64_t id = scratch_.fieldByName(u"id").asInteger();
    PickedGoods g;
    g.code = scratch_.fieldByName(u"g_sn").asString();
    try {
        openLineDialog(LineTarget::ScratchRow, g, id);
        openScratch(id);
    } catch (const std::exception& e) {
        showError(e, this);
    }
    tkey->setFocus();
}

void GoodsPicker::btnDelClick()
{
    if (scratchCount() == 0 || scratch_.recNo() < 0)
        return;
    if (!confirm(QString::fromUtf16(kDeleteRowQuestion), this))
        return;
    try {
        removeScratchRow(dm_, scratch_.fieldByName(u"id").asInteger(), variant_.scratch());
        openScratch();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void GoodsPicker::deleteAllClick()
{
    if (scratchCount() == 0)
        return;
    if (!confirm(QString::fromUtf16(kDeleteAllQuestion), this))
        return;
    try {
        clearScratch(dm_, state_.curOperatorName);
        openScratch();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Writes one edited cell and reads the row back, so the grid shows what was stored and not what
// was typed. A true result from editScratchCell brings the notice about the minimum discount; the
// list is read again in either case.
void GoodsPicker::setChange(const QString& value, CellField field, std::int64_t scratchId)
{
    try {
        if (editScratchCell(dm_, state_, variant_, scratchId, field, value))
            notice(variant_.belowMinDiscountText(state_), this);
        openScratch(scratchId);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// ---- transfer and closing ------------------------------------------------------------------

DocContext GoodsPicker::windowContext(DocTarget target) const
{
    if (window_)
        return window_->context(target);
    // Without a window only the target, today's date and the operator are filled in. Kind stays
    // null, which is why the constructor and applyVisibility test it.
    DocContext c;
    c.target = target;
    c.date = dm_.clock().todayText();
    c.operatorName = state_.curOperatorName;
    return c;
}

// Position 1 of the selection side is right below the grid and above the buttons. Two panels added
// as A, then B, end up as grid, B, A, buttons.
void GoodsPicker::addPanel(QWidget* panel, PanelPlace place)
{
    if (place == PanelPlace::AboveLists)
        aboveLists_->addWidget(panel);
    else
        selectionLayout_->insertWidget(1, panel);
}

// Gives the lists another warehouse and party while the picker is open. Later picks use them
// through context(). FormActivate copies the window's values over them, so calling this before the
// dialog is shown has no lasting effect.
void GoodsPicker::setListContext(const QString& warehouseCode, const QString& partyCode)
{
    doc_.warehouseCode = warehouseCode;
    doc_.partyCode = partyCode;
    cxPageChange();
}

GoodsPicker::HandOver GoodsPicker::handOver()
{
    if (!window_)
        return HandOver::Stopped;
    // The number and the rest of the document are asked from the window at this moment. The
    // outcome is kept because the opener reads it after the dialog has ended.
    outcome_ = transferScratch(dm_, state_, variant_.transfer(state_), window_->context(target_));
    return HandOver::Closes;
}

// Shared by OK and by a close answered with yes. When the hand-over stops or fails, the picker
// stays open with its rows. `closing` closes the picker after a hand-over that would otherwise
// have left it open.
bool GoodsPicker::runHandOver(bool closing)
{
    if (closing_)
        return false;
    HandOver done = HandOver::Stopped;
    try {
        done = handOver();
    } catch (const std::exception& e) {
        showError(e, this);
        return false;
    }
    if (done == HandOver::Stopped)
        return false;
    // The rows are already handed over here, so a failed reread is only reported and must not be
    // treated as a failed transfer.
    try {
        openScratch();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    if (done == HandOver::Closes || closing) {
        // Set before accept, so that a second OK or a close arriving meanwhile is ignored.
        closing_ = true;
        accept();
    }
    return true;
}

void GoodsPicker::btnOKClick()
{
    runHandOver(false);
}

void GoodsPicker::reject()
{
    if (closing_)
        return;
    if (scratchCount() > 0) {
        switch (askSaveQuestion(layout_.closeQuestion, this)) {
        case Button::Yes:
            // The rows handed over close the picker; when they stay, so does the picker.
            runHandOver(true);
            return;
        // No discards the scratch rows and closes. If they cannot be removed the picker stays
        // open; any other answer than yes or no also keeps it open, with its rows.
        case Button::No:
            try {
                clearScratch(dm_, state_.curOperatorName);
            } catch (const std::exception& e) {
                showError(e, this);
                return;
            }
            break;
        default:
            return;
        }
    }
    closing_ = true;
    QDialog::reject();
}

// Both accept and reject of the dialog end here, so the datasets are released whichever way it
// closes.
void GoodsPicker::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Releases the datasets and lists but leaves outcome_ and wholeSource_ alone, since the opener
// reads them after exec. The models are told after the lists are cleared, so the grids do not keep
// rows that no longer exist.
void GoodsPicker::FormClose()
{
    scratch_.close();
    classes_.close();
    for (const QString& name : layout_.closedDatasets)
        if (dm_.hasQuery(name))
            dm_.query(name).close();
    all_.clear();
    class_.clear();
    allModel_->listChanged();
    classModel_->listChanged();
}

// ---- keys and layout -----------------------------------------------------------------------

bool GoodsPicker::cellEditorOpen() const
{
    // An open editor is a child of the grid's viewport, so focus inside the viewport but not on it
    // means a cell is being edited.
    QWidget* focus = QApplication::focusWidget();
    QWidget* viewport = cxGrid3->view->viewport();
    return focus && focus != viewport && viewport->isAncestorOf(focus);
}

// Returns true for keys the picker uses up; with false they go on to the focused widget. That is
// how Delete and Escape still reach an open cell editor.
bool GoodsPicker::previewKey(QKeyEvent& key)
{
    // The keypad flag is let through so that the Enter of the number pad works like the main one.
    // Combinations such as Ctrl+F5 are left alone.
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier)
        return false;
    QWidget* focus = QApplication::focusWidget();
    switch (key.key()) {
    case Qt::Key_F5: btnOKClick(); return true;
    case Qt::Key_F8: btnSeleClick(); return true;
    case Qt::Key_F9: btnModiClick(); return true;
    case Qt::Key_Delete:
        if (cellEditorOpen())
            return false;
        btnDelClick();
        return true;
    case Qt::Key_Escape:
        if (cellEditorOpen())
            return false;
        reject();
        return true;
    default: break;
    }
    if (!isEnterKey(key))
        return false;
    if (focus == tkey) {
        // When searching as typed the list is already narrowed, so Enter filters only if the
        // variant wants just that or the search waits for Enter.
        if (variant_.enterRule() == EnterRule::FilterOnly || searchesOnEnter())
            hcjSx();
        if (variant_.enterRule() == EnterRule::MoveToList) {
            activeGrid()->setFocus();
            // This Enter is let go in the list; that must not pick the goods.
            swallowEnterRelease_ = true;
        }
        return true;
    }
    // In a goods list the Enter picks when it is let go (eventFilter).
    return focus == cxGrid1 || focus == cxGrid2;
}

bool GoodsPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && (watched == cxGrid1 || watched == cxGrid2)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key held down sends repeated releases; only the real one picks, so one Enter cannot
        // add the goods several times.
        if (isEnterKey(*key) && !key->isAutoRepeat()) {
            // With MoveToList, the press in the search box moves the focus and its release lands
            // here: it only clears the flag. The next Enter in the list finds the flag clear and
            // picks. Under other rules the release is used up without a pick.
            if (swallowEnterRelease_)
                swallowEnterRelease_ = false;
            else if (variant_.enterRule() == EnterRule::MoveToList)
                btnSeleClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GoodsPicker::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (layout_.scratchWidth)
        groupSelected->setFixedWidth(layout_.scratchWidth(width()));
}

// Builds the two functions a document window calls for its dialogs. The rules are held by
// reference and must outlive the functions returned; the layout and the picker's description are
// copied into them.
KindDialogs kindDialogs(const DocumentRules& rules, LineDialogLayout line, PickerSpec picker)
{
    KindDialogs d;
    d.lineDialog = [&rules, line](db::TF_DataModule& dm, common::RunState& state, QWidget* parent,
                                  const DocumentHost& host, const LineRequest& request) {
        LineDialog dialog(dm, state, host, rules, line, request, parent);
        dialog.exec();
        return dialog.written();
    };
    // Takes its own copy of the line dialog function, so the picker opens the same dialog for its
    // scratch rows as the window does for its lines.
    d.picker = [opener = d.lineDialog, picker](db::TF_DataModule& dm, common::RunState& state, QWidget* parent,
                                                const DocumentHost& host, DocTarget target, const DocumentDialogs& dialogs) {
        GoodsPicker p(dm, state, host, target, picker.variant(host.context(target)), picker.layout(state), parent, opener);
        // Without a right named for new goods, newGoods stays unset and the button is hidden. This
        // has to be done before exec, which runs FormActivate.
        if (picker.newGoodsRight.isSet()) {
            p.newGoods = dialogs.newGoods;
            p.newGoodsAllowed = common::hasRight(dm, state, picker.newGoodsRight.group, picker.newGoodsRight.position);
        }
        p.exec();
        // A whole source chosen in the picker goes before transferred rows: takeWhole handles it,
        // and the caller gets an empty outcome, as if no rows had been handed over.
        if (!p.wholeSource().isEmpty() && picker.takeWhole) {
            picker.takeWhole(parent, p.wholeSource());
            return std::optional<TransferOutcome>();
        }
        return p.outcome();
    };
    return d;
}

}  // namespace ui
