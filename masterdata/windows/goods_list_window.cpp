/*
 * Drives a product list over datasets that belong to the data module. Each show runs FormActivate,
 * which resets the search, copy and preview state, opens the class tree, builds the grid and lists
 * the products; done() closes the datasets again. Depending on state_.searchOnEnter, a search or a
 * class click either opens a new statement or filters the rows already read. Editing actions take
 * the focused or selected rows, write through a helper or a dialog supplied by the caller, and
 * then read the list again. The footer follows when the rows are in, from storedSearch_ and the
 * tree's current class.
 */
#include "masterdata/windows/goods_list_window.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/search.h"
#include "masterdata/goods.h"
#include "masterdata/goods_classes.h"
#include "masterdata/goods_print.h"
#include "report/windows/printer_output.h"
#include "masterdata/pictures.h"
#include "masterdata/texts.h"
#include "masterdata/windows/class_tree.h"
#include "masterdata/windows/new_goods_dialog.h"
#include "masterdata/windows/picture_viewer.h"
#include "ui/dataset_tree.h"
#include "ui/documents/goods_picker.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/grid_layout.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// Decides how buildGrid sets up a column: Amount and Qty take their format and decimals from the
// run state, Commission has a fixed four decimals, Check draws a check box, Hidden keeps the field
// in the grid without showing it. A new value needs its own case in that switch.
enum class Kind { Text, Amount, Qty, Check, Commission, Hidden };

// The field name must match a field of the product statement, since the grid reads its values by
// that name. applyColumnRules and fillFooter address columns by the same names, so renaming one
// here means renaming it there too.
struct GridField {
    const char16_t* field;
    const char16_t* caption;
    Kind kind;
};

// The grid's columns in their order; the hidden ones follow.
const GridField kColumns[] = {
    {u"g_sn", u"商品编号", Kind::Text},          {u"g_name", u"商品名称", Kind::Text},
    {u"gc_name", u"商品类别", Kind::Text},       {u"dw_name", u"单位", Kind::Text},
    {u"gg_name", u"产品规格", Kind::Text},       {u"color_name", u"注册证号", Kind::Text},
    {u"g_zczhyxq", u"注册证号有效期", Kind::Text}, {u"gg_jm", u"生产许可证号", Kind::Text},
    {u"color_jm", u"储藏条件", Kind::Text},      {u"g_yjlx", u"器械类型", Kind::Text},
    {u"g_tym", u"通用名", Kind::Text},           {u"g_bzq", u"有效期(月)", Kind::Text},
    {u"g_zdkc", u"最低库存", Kind::Text},        {u"g_kc", u"当前库存", Kind::Qty},
    {u"dw_name2", u"单位2", Kind::Text},         {u"fzkc", u"单位2库存", Kind::Qty},
    {u"g_zhxs", u"转换系数", Kind::Text},        {u"g_jy", u"禁用", Kind::Check},
    {u"g_iszp", u"赠品", Kind::Check},           {u"g_tjsp", u"特价商品", Kind::Check},
    {u"g_jj", u"预设进价", Kind::Amount},        {u"g_sj", u"预设售价", Kind::Amount},
    {u"g_lsj", u"零售价", Kind::Amount},         {u"g_sj1", u"一级价格", Kind::Amount},
    {u"g_sj2", u"二级价格", Kind::Amount},       {u"g_sj3", u"三级价格", Kind::Amount},
    {u"g_sj4", u"四级价格", Kind::Amount},       {u"g_sj5", u"五级价格", Kind::Amount},
    {u"g_gdcbj", u"销售成本价", Kind::Check},    {u"g_tc", u"提成", Kind::Commission},
    {u"hj_name", u"所在库位", Kind::Text},       {u"g_jm", u"名称简码", Kind::Text},
    {u"g_sptm", u"商品条码", Kind::Text},        {u"g_clxs", u"拆零系数", Kind::Text},
    {u"g_dzll", u"打折率", Kind::Text},          {u"g_sccs", u"生产厂商", Kind::Text},
    {u"g_bz", u"备注", Kind::Text},
    {u"id", u"id", Kind::Hidden},                {u"g_scjj", u"g_scjj", Kind::Hidden},
    {u"g_cbj", u"g_cbj", Kind::Hidden},          {u"g_pjjj", u"g_pjjj", Kind::Hidden},
    {u"gc_cid", u"gc_cid", Kind::Hidden},        {u"gc_sn", u"gc_sn", Kind::Hidden},
    {u"ghs_sn", u"ghs_sn", Kind::Hidden},        {u"g_zbq", u"g_zbq", Kind::Hidden},
    {u"g_tj", u"g_tj", Kind::Hidden},            {u"g_tjqx", u"g_tjqx", Kind::Hidden},
    {u"g_ks", u"g_ks", Kind::Hidden},            {u"g_updatepos", u"g_updatepos", Kind::Hidden},
    {u"g_zpjf", u"g_zpjf", Kind::Hidden},        {u"g_zczh1", u"注册证号2", Kind::Hidden},
    {u"g_zczh2", u"注册证号3", Kind::Hidden},    {u"g_zczh3", u"注册证号4", Kind::Hidden},
    {u"g_zczh4", u"注册证号5", Kind::Hidden},
};

}  // namespace

// The dialogs are moved into dialogs_, so the body has to use the member and not the emptied
// parameter. The order of construction matters: the page and its grid must exist before
// buildPopup, which binds the layout item to the grid. No data is read here; that waits for the
// first show.
TF_Spxxgl::TF_Spxxgl(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs dialogs, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), dialogs_(std::move(dialogs)), goods_(dm.query(u"Q_Goods")),
      classes_(dm.query(u"ADOQueryGoodsClass"))
{
    setObjectName(QStringLiteral("F_Spxxgl"));
    setWindowTitle(QStringLiteral("商品信息管理"));
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent, which
    // moves imagePic_, runs after that label has been created further down.
    resize(1000, 640);

    // Left: the class tree with its look-up by name.
    auto* classBox = new QGroupBox(QStringLiteral("商品类别"), this);
    auto* classLayout = new QVBoxLayout(classBox);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("类别名称："), classBox));
    tname_ = new QLineEdit(classBox);
    tname_->setObjectName(QStringLiteral("tname"));
    findRow->addWidget(tname_, 1);
    auto* btnSearch = new QPushButton(QStringLiteral("查找"), classBox);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    // Push buttons in a QDialog are auto-default, so without this Enter in a text field could
    // press the button.
    btnSearch->setAutoDefault(false);
    findRow->addWidget(btnSearch);
    classLayout->addLayout(findRow);
    classTree_ = new GoodsClassTree(dm_, classes_, GoodsClassTree::Variant::List, classBox);
    classLayout->addWidget(classTree_, 1);

    // Right: the products.
    auto* goodsBox = new QGroupBox(QStringLiteral("商品列表"), this);
    auto* goodsLayout = new QVBoxLayout(goodsBox);
    page_ = new ui::ListPage(goodsBox);
    goodsLayout->addWidget(page_);
    connect(page_->addButton(QStringLiteral("btnAdd2"), QStringLiteral("增加")), &QPushButton::clicked, this,
            &TF_Spxxgl::btnAdd2Click);
    connect(page_->addButton(QStringLiteral("btnModi2"), QStringLiteral("修改")), &QPushButton::clicked, this,
            &TF_Spxxgl::btnModi2Click);
    connect(page_->addButton(QStringLiteral("btnDele2"), QStringLiteral("删除")), &QPushButton::clicked, this,
            &TF_Spxxgl::btnDele2Click);
    connect(page_->addButton(QStringLiteral("btnExport2"), QStringLiteral("导出")), &QPushButton::clicked, this,
            &TF_Spxxgl::btnExport2Click);
    QPushButton* btnImport = page_->addButton(QStringLiteral("btnImport2"), QStringLiteral("导入"));
    // The click handler below calls importGoods without testing it. Disabling the button when no
    // dialog was supplied is what keeps an empty std::function from being called, which would
    // throw.
    btnImport->setEnabled(bool(dialogs_.importGoods));
    connect(btnImport, &QPushButton::clicked, this, [this] { dialogs_.importGoods(this); reopenGoods(); });
    QPushButton* btnFzdw = page_->addButton(QStringLiteral("btn_Fzdw"), QStringLiteral("其他导入操作"));
    importMenu_ = new QMenu(btnFzdw);
    btnFzdw->setMenu(importMenu_);
    // Each menu action keeps its own copy of the dialog function, because the action runs long
    // after this helper has returned. An action without a dialog is greyed out, and with an empty
    // product list it does nothing.
    auto importItem = [this](const QString& name, const QString& caption, const GoodsDialogs::Dialog& dialog) {
        QAction* a = importMenu_->addAction(caption, this, [this, dialog] {
            if (goods_.isEmpty() || !dialog)
                return;
            dialog(this);
            reopenGoods();
        });
        a->setObjectName(name);
        a->setEnabled(bool(dialog));
    };
    importItem(QStringLiteral("importFzdw"), QStringLiteral("导入辅助单位(&X)"), dialogs_.importUnits);
    importItem(QStringLiteral("importDj"), QStringLiteral("导入商品单价(&Y)"), dialogs_.importPrices);
    importItem(QStringLiteral("importKw"), QStringLiteral("导入商品库位(&Z)"), dialogs_.importShelves);
    connect(page_->addButton(QStringLiteral("btn_Prin"), QStringLiteral("打印")), &QPushButton::clicked, this,
            &TF_Spxxgl::btnPrinClick);
    connect(page_->addButton(QStringLiteral("btnExit2"), QStringLiteral("退出")), &QPushButton::clicked, this,
            &QDialog::reject);

    ui::SearchEdit* tkey = page_->searchEdit();
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setToolTip(QString::fromUtf16(ui::kGoodsSearchHint));
    page_->searchButton()->setObjectName(QStringLiteral("btnSearch2"));
    page_->searchButton()->setAutoDefault(false);
    chkDisp_ = new QCheckBox(QStringLiteral("显示禁用商品"), goodsBox);
    chkDisp_->setObjectName(QStringLiteral("chkDisp"));
    chkPic_ = new QCheckBox(QStringLiteral("单击显示图片"), goodsBox);
    chkPic_->setObjectName(QStringLiteral("chkPic"));
    page_->searchRow()->addWidget(chkDisp_);
    page_->searchRow()->addWidget(chkPic_);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(classBox);
    splitter->addWidget(goodsBox);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 780});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // The preview is a child of the dialog but in no layout, so it floats over the splitter.
    // placePreview must therefore position it by hand, also after each resize.
    imagePic_ = new QLabel(this);
    imagePic_->setObjectName(QStringLiteral("Image_Pic"));
    imagePic_->setFixedSize(200, 160);
    imagePic_->setFrameShape(QFrame::Box);
    imagePic_->setAlignment(Qt::AlignCenter);
    imagePic_->setStyleSheet(QStringLiteral("background: white"));
    // A QLabel has no clicked signal, so the dialog watches its events to hide the preview on a
    // mouse press.
    imagePic_->installEventFilter(this);
    imagePic_->hide();

    buildPopup();

    // The setting is read at the moment of typing, so a changed searchOnEnter takes effect without
    // reconnecting. With it off, each change of the text filters at once; with it on, the text
    // waits for Enter or the search button.
    connect(tkey, &QLineEdit::textChanged, this, [this] {
        if (!state_.searchOnEnter)
            hcjSx();
    });
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Spxxgl::hcjSx);
    connect(page_->searchButton(), &QPushButton::clicked, this, &TF_Spxxgl::hcjSx);
    // toggled also fires when code changes the box, and disableClick and batchDisableClick rely on
    // that to list again. The picture box uses clicked instead, which answers the user alone;
    // FormActivate hides the preview itself when it unchecks that box.
    connect(chkDisp_, &QCheckBox::toggled, this, &TF_Spxxgl::selectGoods);
    connect(chkPic_, &QCheckBox::clicked, this, &TF_Spxxgl::hidePreview);
    // textEdited reports typing but not setText. While a name is being typed, a text without a
    // match leaves the tree's selection where it is; the search button goes to the root instead.
    connect(tname_, &QLineEdit::textEdited, this, [this](const QString& t) { findClass(t, false); });
    connect(btnSearch, &QPushButton::clicked, this, &TF_Spxxgl::btnSearchClick);
    connect(classTree_, &GoodsClassTree::classClicked, this, &TF_Spxxgl::classClicked);
    // The product rows carry the class name in gc_name, so a rename in the tree has to be read
    // into the list as well.
    connect(classTree_, &GoodsClassTree::classRenamed, this, &TF_Spxxgl::reopenGoods);
    // The hook is set only when a dialog was supplied. After a move the tree is opened again
    // before its root is selected, since the selection has to be made in the newly read tree, and
    // the products follow last.
    if (dialogs_.moveClass)
        classTree_->onMove = [this] {
            dialogs_.moveClass(this, classTree_->currentKey());
            classTree_->open();
            classTree_->selectRoot();
            reopenGoods();
        };

    ui::DataGrid* g = page_->grid();
    connect(g, &ui::DataGrid::rowClicked, this, &TF_Spxxgl::cxGridViewCellClick);
    connect(g, &ui::DataGrid::rowDoubleClicked, this, [this] { btnModi2Click(); });
    // The popup's items are brought up to date before the menu opens, because their enabled and
    // checked states depend on the row focused at that moment.
    connect(g, &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& pos) {
        preparePopup();
        popup_->popup(pos);
    });
    g->setSortHandler([this](const QString& field, Qt::SortOrder order) { sortChanged(field, order); });
}

ui::DataGrid* TF_Spxxgl::grid() const
{
    return page_->grid();
}

// The object name is the key by which action() finds the item later, so it must be unique in the
// popup. popup_ has to exist before the first call.
QAction* TF_Spxxgl::addItem(const QString& objectName, const QString& caption, void (TF_Spxxgl::*handler)())
{
    QAction* a = popup_->addAction(caption, this, handler);
    a->setObjectName(objectName);
    return a;
}

// Searches the popup's own actions and returns null for an unknown name, which callers have to
// test. Separators are in the list too, but they carry no name here and so match none of the names
// asked for.
QAction* TF_Spxxgl::action(const QString& objectName) const
{
    for (QAction* a : popup_->actions())
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

void TF_Spxxgl::buildPopup()
{
    popup_ = new QMenu(this);
    addItem(QStringLiteral("miAdd"), QStringLiteral("增加(&L)"), &TF_Spxxgl::btnAdd2Click);
    addItem(QStringLiteral("miModi"), QStringLiteral("修改(&M)"), &TF_Spxxgl::btnModi2Click);
    addItem(QStringLiteral("miDele"), QStringLiteral("删除(&N)"), &TF_Spxxgl::btnDele2Click);
    popup_->addSeparator();
    addItem(QStringLiteral("miCopy"), QStringLiteral("复制(&O)"), &TF_Spxxgl::copyClick);
    addItem(QStringLiteral("miPaste"), QStringLiteral("粘贴(&P)"), &TF_Spxxgl::pasteClick);
    addItem(QStringLiteral("miClass"), QStringLiteral("修改类别(&Q)"), &TF_Spxxgl::changeClassClick);
    popup_->addSeparator();
    // A tool over the listed products: with rows listed and its dialog set, the dialog, then the
    // list again.
    auto tool = [this](const QString& name, const QString& caption, std::function<void()> open) {
        // The opener is copied into the action. An empty one makes the click do nothing, so an
        // item may be added even when its dialog was not supplied; preparePopup greys such items
        // out.
        QAction* a = popup_->addAction(caption, this, [this, open] {
            if (!goods_.active() || goods_.isEmpty() || !open)
                return;
            open();
            reopenGoods();
        });
        a->setObjectName(name);
    };
    // Wraps a selection dialog for the tool helper, and passes emptiness on as an empty function.
    // selection() is called inside the returned function, so the rows are collected at the click
    // and not while the menu is being built.
    auto withSelection = [this](const GoodsDialogs::SelectionDialog& dialog) -> std::function<void()> {
        if (!dialog)
            return {};
        return [this, dialog] { dialog(this, selection()); };
    };
    tool(QStringLiteral("miBatchDele"), QStringLiteral("批量删除(&R)"), withSelection(dialogs_.batchDelete));
    tool(QStringLiteral("miZdkc"), QStringLiteral("修改最低库存(&I)"), withSelection(dialogs_.editMinStock));
    tool(QStringLiteral("miPfj"), QStringLiteral("批量定义批发价(&W)"), withSelection(dialogs_.editWholesale));
    popup_->addSeparator();
    // Being checkable, the item is toggled by Qt before its handler runs, so disableClick reads
    // the wanted new state from it and not the old one.
    addItem(QStringLiteral("miDisable"), QStringLiteral("禁用(&S)"), &TF_Spxxgl::disableClick)->setCheckable(true);
    addItem(QStringLiteral("miBatchDisable"), QStringLiteral("批量禁用(&T)"), &TF_Spxxgl::batchDisableClick);
    // The lambda is wrapped in std::function explicitly because a lambda and nullptr have no
    // common type for the conditional operator.
    tool(QStringLiteral("miJm"), QStringLiteral("修改简码(&U)"),
         dialogs_.editShortCode ? std::function<void()>([this] { dialogs_.editShortCode(this); }) : nullptr);
    addItem(QStringLiteral("miShowClass"), QStringLiteral("显示该类别商品(&V)"), &TF_Spxxgl::showClassClick);
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("预设进价作为销售成本价(&G)"), this, [this] { presetCostClick(true); })
        ->setObjectName(QStringLiteral("miGdcbj"));
    popup_->addAction(QStringLiteral("取消预设进价作为销售成本价(&H)"), this, [this] { presetCostClick(false); })
        ->setObjectName(QStringLiteral("miNoGdcbj"));
    popup_->addSeparator();
    addItem(QStringLiteral("miLabel"), QStringLiteral("打印被选择商品的标价签(&X)"), &TF_Spxxgl::printLabelClick);
    addItem(QStringLiteral("miLabels"), QStringLiteral("打印所有商品的标价签(&Y)"), &TF_Spxxgl::printLabelsClick);
    addItem(QStringLiteral("miPicture"), QStringLiteral("查看图片(&D)"), &TF_Spxxgl::showPictureClick);
    layout_ = new ui::GridLayoutBinding(dm_, state_, QStringLiteral("spxxgl"), *grid(), showLayoutHint, this);
    layout_->addTo(popup_)->setObjectName(QStringLiteral("miLayout"));
    addItem(QStringLiteral("miPrint"), QStringLiteral("打印商品信息(&Z)"), &TF_Spxxgl::btnPrinClick);
}

// Sets the items' states from three sources: whether rows are listed, which dialogs were supplied,
// and whether a copied product waits to be pasted. Modify and change class look at their dialog
// alone here; their handlers test for an empty list themselves.
void TF_Spxxgl::preparePopup()
{
    const bool rows = goods_.active() && !goods_.isEmpty();
    auto enable = [this](const char16_t* name, bool on) {
        if (QAction* a = action(QString::fromUtf16(name)))
            a->setEnabled(on);
    };
    enable(u"miPaste", copyWaiting_);
    enable(u"miBatchDele", rows && bool(dialogs_.batchDelete));
    enable(u"miZdkc", rows && bool(dialogs_.editMinStock));
    enable(u"miPfj", rows && bool(dialogs_.editWholesale));
    enable(u"miJm", rows && bool(dialogs_.editShortCode));
    enable(u"miModi", bool(dialogs_.modifyGoods));
    enable(u"miClass", bool(dialogs_.pickClass));
    // The check mark mirrors the focused product's g_jy. setChecked does not emit triggered, so
    // this does not run disableClick.
    if (QAction* d = action(QStringLiteral("miDisable")))
        d->setChecked(rows && goods_.fieldByName(u"g_jy").asBoolean());
}

// ---- opening and closing ---------------------------------------------------------------

void TF_Spxxgl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Puts the window back to its starting state, so a dialog object shown a second time begins
// without an old search, copy or filter. The grid's columns must be built before the layout is
// restored onto them, and the visibility rules come after both.
void TF_Spxxgl::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    copiedId_ = -1;
    copyWaiting_ = false;
    storedSearch_.clear();
    {
        // Without the blocker, clearing the text would emit textChanged and start a search through
        // hcjSx before the products have been listed.
        const QSignalBlocker block(page_->searchEdit());
        page_->searchEdit()->clear();
    }
    imagePic_->hide();
    chkPic_->setChecked(false);

    page_->searchLabel()->setText(state_.searchOnEnter ? QStringLiteral("输入商品相关信息,回车查询(F6)：")
                                                       : QStringLiteral("输入商品相关信息查询商品(F6)："));
    for (QAction* a : importMenu_->actions()) {
        if (a->objectName() == u"importFzdw")
            a->setVisible(state_.multiUnitEnabled);
        if (a->objectName() == u"importKw")
            a->setVisible(state_.shelfLocationEnabled);
    }

    // The dataset outlives the window, so a filter may still be set on it; dropping it first lets
    // the new listing show all the rows it reads.
    goods_.setFilter({});
    classTree_->open();
    classTree_->selectRoot();

    buildGrid();
    layout_->restore();   // before the settings' columns, which the settings decide
    selectGoods();
    applyColumnRules();
    placePreview();
}

// QDialog sends accept, reject and the title bar's close button through done, so this one override
// releases the datasets on each of these ways out.
void TF_Spxxgl::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TF_Spxxgl::FormClose()
{
    classes_.close();
    dm_.query(u"ADOQueryGoodsClass2").close();
    // goods_ is a reference to the data module's query and not a copy. The filter is removed
    // before closing so that it is not left on the shared dataset.
    goods_.setFilter({});
    goods_.close();
}

// Builds the columns afresh from kColumns, taking formats and decimals from the run state as it is
// now, so changed settings apply at the next show. Setting the columns anew also calls for
// restoring the layout and applying the column rules again, as FormActivate does.
void TF_Spxxgl::buildGrid()
{
    const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    QList<ui::GridColumn> columns;
    for (const GridField& c : kColumns) {
        ui::GridColumn col{QString::fromUtf16(c.field), QString::fromUtf16(c.caption)};
        switch (c.kind) {
        case Kind::Text: break;
        case Kind::Amount: col.format = amount; col.decimals = state_.amountDecimals; break;
        case Kind::Qty: col.format = qty; col.decimals = state_.quantityDecimals; break;
        case Kind::Check: col.check = true; break;
        case Kind::Commission: col.format = QStringLiteral("0.0000;-0.0000"); col.decimals = 4; break;
        case Kind::Hidden: col.hidden = true; break;
        }
        columns << col;
    }
    grid()->setDataset(goods_, columns);
    grid()->clearSortIndicator();
}

// Shows or hides the columns that depend on settings; columns not named here keep what buildGrid
// and the restored layout gave them. The stock column g_kc is hidden when warehouse binding is on
// and the role code is not 100001: role 100002 loses it with binding on and keeps it with binding
// off.
void TF_Spxxgl::applyColumnRules()
{
    ui::DataGrid* g = grid();
    g->setColumnVisible(u"g_kc", !(state_.operatorWarehouseBinding && state_.curRoleCode != u"100001"));
    g->setColumnVisible(u"g_jj", state_.canSeeCostPrice);
    g->setColumnVisible(u"g_lsj", state_.retailPriceEnabled);
    for (const char16_t* f : {u"g_sj1", u"g_sj2", u"g_sj3", u"g_sj4", u"g_sj5"})
        g->setColumnVisible(f, state_.gradeWholesalePrices);
    g->setColumnVisible(u"hj_name", state_.shelfLocationEnabled);
    for (const char16_t* f : {u"dw_name2", u"fzkc", u"g_zhxs"})
        g->setColumnVisible(f, state_.showFirstUnitQty);
}

// ---- listing, search and class filter --------------------------------------------------

void TF_Spxxgl::selectGoods()
{
    // Lists from the database with the disabled box and the search text as they stand; the class
    // selected in the tree is not part of this statement. The search text goes in under both
    // search settings, so ticking the box during a search lists the matches only.
    GoodsListOptions o;
    o.showDisabled = chkDisp_->isChecked();
    o.search = db::searchKey(page_->searchEdit()->text());
    o.quantityDecimals = state_.quantityDecimals;
    const Statement s = goodsListStatement(o);
    dm_.openQuery(goods_, s.sql, s.params);
    // These two lines keep the footer's decision in step with the rows: the first notes whether a
    // search narrowed this listing, the second forgets the earlier answer about products outside
    // the tree, to be asked again when needed.
    listedWithoutSearch_ = o.search.isEmpty();
    noProductOutsideTree_.reset();
    grid()->clearSortIndicator();
    // The count, the stock total and the search texts need every product: they wait for the
    // reading's end, while the grid shows the first screen at once.
    grid()->afterReading([this] {
        fillFooter();
        if (!state_.searchOnEnter)   // the search texts are ready before the first key
            QTimer::singleShot(0, this, [this] {
                // The timer fires after control has returned to the event loop. By then the
                // dataset may have been closed or a new reading started, so both are tested before
                // the search texts are built from its rows.
                if (goods_.active() && !goods_.reading())
                    searchIndex_.prepare(goods_);
            });
    });
}

// Searches in one of two ways. With searchOnEnter the filter is dropped and a new statement is
// opened, and storedSearch_ stays empty. Otherwise the rows already read are filtered in memory,
// so typing two letters filters twice without listing again. storedSearch_ must be set before
// updateFooter, because the footer's total is worked out from it.
void TF_Spxxgl::hcjSx()
{
    storedSearch_.clear();
    const QString key = db::searchKey(page_->searchEdit()->text());
    if (state_.searchOnEnter) {
        goods_.setFilter({});
        selectGoods();
        return;
    }
    storedSearch_ = key;
    goods_.setFilter(searchIndex_.filter(goods_, key));
    updateFooter();
}

// Limits the list to a class, by a new statement when searchOnEnter is set and by a filter over
// the loaded rows otherwise. The statement carries no search text, which fits its caller
// classClicked, where the search has just been cleared.
void TF_Spxxgl::filterGoods(const QString& classCode)
{
    if (state_.searchOnEnter) {
        GoodsListOptions o;
        o.showDisabled = chkDisp_->isChecked();
        o.classCode = classCode;
        o.quantityDecimals = state_.quantityDecimals;
        const Statement s = goodsListStatement(o);
        dm_.openQuery(goods_, s.sql, s.params);
        grid()->clearSortIndicator();
    } else {
        goods_.setFilter(classCodeFilter(goods_, classCode));
    }
    updateFooter();
}

// A class click ends the current search. The field is cleared with its signals blocked, since
// textChanged would otherwise run hcjSx and filter or total the list once more for nothing. The
// old filter is dropped before the class is applied, so that it cannot hide rows of the new
// statement.
void TF_Spxxgl::classClicked()
{
    {
        const QSignalBlocker block(page_->searchEdit());
        page_->searchEdit()->clear();
    }
    goods_.setFilter({});
    storedSearch_.clear();
    filterGoods(classTree_->currentCode());
}

// Works in two steps: the database turns the typed text into a class name, then the tree is
// searched for the item with that name. Empty text skips both steps and counts as not found.
// selectRootWhenNone tells whether a miss moves the selection to the root or leaves it alone.
void TF_Spxxgl::findClass(const QString& text, bool selectRootWhenNone)
{
    const QString name = text.isEmpty() ? QString() : findClassName(dm_, text);
    ui::DatasetTree* tree = classTree_->tree();
    if (QTreeWidgetItem* item = name.isEmpty() ? nullptr : tree->findText(name)) {
        tree->selectKey(tree->keyOf(item));
        item->setExpanded(true);
    } else if (selectRootWhenNone) {
        classTree_->selectRoot();
    }
}

void TF_Spxxgl::btnSearchClick()
{
    findClass(tname_->text(), true);
}

// Puts the footer off until the rows have been read; fillFooter itself does not wait, so code that
// has just opened or filtered the list should call this one.
void TF_Spxxgl::updateFooter()
{
    grid()->afterReading([this] { fillFooter(); });
}

void TF_Spxxgl::fillFooter()
{
    ui::DataGrid* g = grid();
    if (!goods_.active()) {
        g->clearFooter();
        return;
    }
    g->setFooterText(u"g_sn", QStringLiteral("商品合计:"));
    g->setFooterText(u"g_name", QString::number(goods_.recordCount()));
    const QString classCode = classTree_->currentCode();
    // The total comes from the loaded rows or from the database, with the same search text and
    // class code given to both, so the two ways have to agree on what they count.
    const double total = footerInMemory() ? searchIndex_.stockTotal(goods_, storedSearch_, classCode)
                                          : goodsStockTotal(dm_, storedSearch_, classCode);
    g->setFooterText(u"g_kc", common::formatNumber(total, common::qtySummaryFormat(state_.quantityDecimals)));
}

// Tells whether the stock total may be taken from the loaded rows. The cheap tests come first, and
// the query runs at most once until selectGoods or reopenGoods resets the answer.
bool TF_Spxxgl::footerInMemory()
{
    // Without a search text the statement is quick; with one, at every key, it would not be.
    if (state_.searchOnEnter || storedSearch_.isEmpty() || !listedWithoutSearch_)
        return false;
    // One row is enough to decide. If a product's gc_sn has no match in jxc_goodsclass, its id
    // comes back, the result is not empty, and the total is left to the database.
    if (!noProductOutsideTree_)
        noProductOutsideTree_ = dm_.getSqlValue(QStringLiteral("select a.id from jxc_goods a where not exists (select 1 "
                                                               "from jxc_goodsclass b where b.gc_sn=a.gc_sn) limit 1"))
                                    .isEmpty();
    return *noProductOutsideTree_;
}

// Sorts by rewriting the order by of the statement in use and opening it again, so the class or
// search conditions in it stay. The parameters are passed on unchanged, because no condition is
// touched. A field without a sort expression falls back to a.g_sn, and the direction is then
// ignored: descending on such a field still gives plain order by a.g_sn.
void TF_Spxxgl::sortChanged(const QString& field, Qt::SortOrder order)
{
    // Statement and parameters are held in local values, since openQuery replaces those of the
    // same dataset.
    const db::Params params = goods_.params();
    QString sql = goods_.sql();
    const QString expr = sortExpression(field);
    if (field.isEmpty() || expr.isEmpty())
        sql = replaceOrderBy(sql, QStringLiteral("order by a.g_sn"));
    else
        sql = replaceOrderBy(sql, QStringLiteral("order by ") + expr
                                      + (order == Qt::DescendingOrder ? QStringLiteral(" desc") : QString()));
    dm_.openQuery(goods_, sql, params);
    updateFooter();
}

// Reads the rows again after a change. An active dataset repeats its own statement, which keeps
// the sort order and any class condition in it; a closed one gets a full listing. The answer about
// products outside the tree is dropped first, since the change may have moved or added products.
void TF_Spxxgl::reopenGoods()
{
    noProductOutsideTree_.reset();
    if (goods_.active())
        goods_.requery();
    else
        selectGoods();
    updateFooter();
}

// ---- the focused and selected products -------------------------------------------------

QString TF_Spxxgl::focusedCode() const
{
    return goods_.active() && !goods_.isEmpty() ? goods_.fieldByName(u"g_sn").asString() : QString();
}

// Returns -1 when no product is focused, the same value copiedId_ starts with.
qint64 TF_Spxxgl::focusedId() const
{
    return goods_.active() && !goods_.isEmpty() ? goods_.fieldByName(u"id").asInteger() : -1;
}

// Collects the ids of the selected rows by row number. Row numbers hold for the current reading
// only, so callers take the ids before they read the list again.
QList<qint64> TF_Spxxgl::selectedIds() const
{
    QList<qint64> ids;
    const int id = goods_.fieldIndex(u"id");
    for (int row : grid()->selectedRows())
        ids << goods_.value(row, id).toInteger();
    return ids;
}

GoodsSelection TF_Spxxgl::selection() const
{
    GoodsSelection s;
    const int id = goods_.fieldIndex(u"id");
    const int code = goods_.fieldIndex(u"g_sn");
    const int name = goods_.fieldIndex(u"g_name");
    for (int row : grid()->selectedRows())
        s.goods.push_back({goods_.value(row, id).toInteger(), goods_.text(row, code), goods_.text(row, name)});
    // The class is that of the focused product, even when the selected ones differ: with rows of
    // classes A and B selected and the focus on B, the dialog receives B.
    s.classCode = goods_.fieldByName(u"gc_sn").asString();
    s.className = goods_.fieldByName(u"gc_name").asString();
    return s;
}

bool TF_Spxxgl::warehouseExists()
{
    return !dm_.getSqlValue(QStringLiteral("select ck_sn from jxc_ckxx limit 1")).isEmpty();
}

// ---- buttons and menu items ------------------------------------------------------------

void TF_Spxxgl::btnAdd2Click()
{
    addGoods(std::nullopt);
}

void TF_Spxxgl::addGoods(std::optional<qint64> pasteId)
{
    if (!warehouseExists()) {
        ui::notice(QString::fromUtf16(kAddWarehouseBeforeGoods), this);
        return;
    }
    {
        // The inner scope destroys the dialog before the tree and the list are read again. The
        // result of exec is not looked at, so both are refreshed after a cancel too.
        TF_Spxxgl_Add dialog(dm_, state_, dialogs_, this, AfterSave::NextProduct, pasteId);
        dialog.exec();
    }
    classTree_->reload();
    reopenGoods();
}

void TF_Spxxgl::btnModi2Click()
{
    if (goods_.isEmpty() || !dialogs_.modifyGoods)
        return;
    // The code is noted before the dialog, because reading the list again can move the focus.
    // locate then looks for the product by the code it had before the change.
    const QString code = focusedCode();
    dialogs_.modifyGoods(this);
    reopenGoods();
    goods_.locate(u"g_sn", code);
}

void TF_Spxxgl::btnDele2Click()
{
    if (!goods_.active() || goods_.isEmpty())
        return;
    const QString code = focusedCode();
    // The refusal is looked up before the question, so the user is not asked to confirm a deletion
    // that cannot be done. The code is read once, and the check and the deletion both use it.
    if (const QString refusal = goodsDeleteRefusal(dm_, code); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    if (!ui::confirm(QString::fromUtf16(kDeleteGoodsQuestion), this))
        return;
    deleteGoods(dm_, code);
    reopenGoods();
}

void TF_Spxxgl::btnExport2Click()
{
    if (!goods_.active() || goods_.isEmpty())
        return;
    page_->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
}

void TF_Spxxgl::btnPrinClick()
{
    if (!goods_.active() || goods_.isEmpty())
        return;
    const auto output = printOutput();
    if (const common::PrintResult r = printGoodsList(dm_, goods_, classTree_->currentName(), *output); !r.ok())
        ui::notice(r.message, this);
}

// The caller owns the output and must keep it until printing has ended. A factory in dialogs_
// takes precedence; without one the labels and lists go to a preview.
std::unique_ptr<report::ReportOutput> TF_Spxxgl::printOutput()
{
    if (dialogs_.printOutput)
        return dialogs_.printOutput(this);
    return std::make_unique<report::PreviewOutput>(this);
}

void TF_Spxxgl::printLabels(const Statement& s)
{
    // The labels use a query of their own, so the product list keeps its rows and its focus. It is
    // closed before the result is tested, and therefore after a failed print as well.
    db::Dataset& labels = dm_.query(u"Q_GoodsPrin");
    dm_.openQuery(labels, s.sql, s.params);
    const auto output = printOutput();
    const common::PrintResult r = printPriceLabels(dm_, labels, *output);
    labels.close();
    if (!r.ok())
        ui::notice(r.message, this);
}

void TF_Spxxgl::copyClick()
{
    if (goods_.isEmpty())
        return;
    // The id alone is remembered, not the product's fields. copyWaiting_ allows one paste:
    // pasteClick clears it once addGoods returns, whether or not a product was saved.
    copiedId_ = focusedId();
    copyWaiting_ = true;
}

void TF_Spxxgl::pasteClick()
{
    if (!copyWaiting_)
        return;
    addGoods(copiedId_);
    copyWaiting_ = false;
}

void TF_Spxxgl::disableClick()
{
    QAction* item = action(QStringLiteral("miDisable"));
    if (goods_.isEmpty() || !item)
        return;
    // For an enabled product preparePopup clears the check mark, the click sets it, and so true is
    // written here; for a disabled one it runs the other way round.
    setGoodsDisabled(dm_, focusedId(), item->isChecked());
    // setChecked on a box that is already ticked emits nothing, so the list has to be read again
    // directly in that case.
    if (chkDisp_->isChecked())
        reopenGoods();
    else
        chkDisp_->setChecked(true);   // re-lists with the disabled products shown
}

void TF_Spxxgl::batchDisableClick()
{
    if (goods_.isEmpty())
        return;
    if (!ui::confirm(QString::fromUtf16(kToggleDisabledQuestion), this))
        return;
    const int id = goods_.fieldIndex(u"id");
    const int jy = goods_.fieldIndex(u"g_jy");
    // Each row is turned over by itself, not set to one common state: g_jy values of 0, 1, 0
    // become 1, 0, 1. The old values come from the loaded rows, so reading the list again has to
    // wait until the loop is done.
    for (int row : grid()->selectedRows())
        setGoodsDisabled(dm_, goods_.value(row, id).toInteger(), !goods_.value(row, jy).toBool());
    if (chkDisp_->isChecked())
        reopenGoods();
    else
        chkDisp_->setChecked(true);
}

void TF_Spxxgl::changeClassClick()
{
    if (goods_.isEmpty() || !dialogs_.pickClass)
        return;
    // The ids are taken before the dialog opens, and their number is handed to it. The returned
    // code must exist in jxc_goodsclass; an empty or unknown one finds no row there and moves
    // nothing.
    const QList<qint64> ids = selectedIds();
    const QString code = dialogs_.pickClass(this, int(ids.size()));
    if (!dm_.getSqlValue(QStringLiteral("select gc_sn from jxc_goodsclass where gc_sn=?"), {code}).isEmpty())
        moveGoodsToClass(dm_, ids, code);
    reopenGoods();
}

void TF_Spxxgl::presetCostClick(bool on)
{
    if (goods_.isEmpty())
        return;
    const QString question = QString::fromUtf16(on ? kPresetCostOnQuestion : kPresetCostOffQuestion);
    if (!ui::confirm(question, this))
        return;
    // The ids are kept in a list because the closing message still needs their number after the
    // rows have been read again.
    const QList<qint64> ids = selectedIds();
    setPresetCostAsSaleCost(dm_, ids, on);
    reopenGoods();
    ui::notice(QString::fromUtf16(on ? kPresetCostOnDone : kPresetCostOffDone).arg(ids.size()), this);
}

void TF_Spxxgl::showClassClick()
{
    if (goods_.isEmpty())
        return;
    // This filters the loaded rows under both search settings. The class is taken from the focused
    // product and not from the tree, whose selection stays as it is.
    goods_.setFilter(classCodeFilter(goods_, goods_.fieldByName(u"gc_sn").asString(), true));
    updateFooter();
}

void TF_Spxxgl::printLabelClick()
{
    if (goods_.isEmpty())
        return;
    printLabels(priceLabelStatement(state_.companyShortName, focusedId()));
}

void TF_Spxxgl::printLabelsClick()
{
    if (goods_.isEmpty())
        return;
    // The statement is built from the search text, the tree's class and the disabled box, not from
    // the rows in the grid, so a class filter set by showClassClick does not carry over to the
    // labels.
    printLabels(priceLabelsStatement(state_.companyShortName, page_->searchEdit()->text(), classTree_->currentCode(),
                                     chkDisp_->isChecked()));
}

void TF_Spxxgl::showPictureClick()
{
    if (goods_.isEmpty())
        return;
    TF_Spxxgl_Pic2 viewer(dm_.programFolder(), focusedCode() + QStringLiteral(".jpg"), this);
    if (viewer.hasPicture())
        viewer.exec();
    else
        viewer.FormActivate();   // tells that there is no picture
}

// ---- picture preview, keys and layout ---------------------------------------------------

void TF_Spxxgl::cxGridViewCellClick(int)
{
    if (!chkPic_->isChecked())
        return;
    // No path or no file at that path hides the preview, so the picture of the product clicked
    // before does not stay on screen beside the new one.
    const auto path = goodsPicturePath(dm_.programFolder(), focusedCode());
    if (!path || !QFileInfo::exists(*path)) {
        imagePic_->hide();
        return;
    }
    // Scaling keeps the proportions within the label's 200 by 160: a picture of 800 by 400 becomes
    // 200 by 100, and the label's alignment centres it.
    imagePic_->setPixmap(QPixmap(*path).scaled(imagePic_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    placePreview();
    imagePic_->show();
    // The label and the splitter are siblings in the dialog, so it is raised to lie on top of the
    // list.
    imagePic_->raise();
}

void TF_Spxxgl::hidePreview()
{
    imagePic_->hide();
}

// Above a height of 650 the preview is placed relative to the right and bottom edges: at 1000 by
// 700 its corner is at 397, 410. At 650 or less, as at the starting height of 640, it sits at the
// fixed point 382, 309.
void TF_Spxxgl::placePreview()
{
    if (height() > 650)
        imagePic_->move(width() - 603, height() - 290);
    else
        imagePic_->move(382, 309);
}

void TF_Spxxgl::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placePreview();
}

bool TF_Spxxgl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imagePic_ && event->type() == QEvent::MouseButtonPress) {
        imagePic_->hide();
        // Returning true ends the handling here, so the press is not passed on to the label or the
        // dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Spxxgl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F6) {
        page_->searchEdit()->setFocus();
        page_->searchEdit()->selectAll();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;   // Enter runs the search in the search field, and presses no button
    // Other keys keep QDialog's handling; Escape, for one, rejects the dialog and so reaches
    // FormClose through done.
    QDialog::keyPressEvent(event);
}

}  // namespace masterdata
