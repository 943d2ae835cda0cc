/*
 * Runs the window in which one stocked product is split into several, or several are bundled into
 * one, from entry to saved document. A wizard gathers the product, quantity and lines, writes a
 * preview, and saves from the preview page; both directions share the code and differ by document
 * kind. Its labels double as storage: number, stock, unit cost and total are read back from their
 * text. The lines are kept in the database under number and operator, so the number must be set
 * before they are read or cleared. Showing a tab starts its wizard or enters its list.
 */
#include "stock/windows/split_bundle_window.h"

#include "common/documents/date_change.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/line_calc.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/value.h"
#include "posting/moving_average.h"
#include "report/windows/printer_output.h"
#include "stock/opening_stock.h"
#include "stock/texts.h"
#include "stock/windows/grid_columns.h"
#include "stock/windows/split_bundle_dialogs.h"
#include "stock/windows/split_bundle_lists.h"
#include "stock/windows/stock_query_dialogs.h"
#include "stock/windows/window_parts.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace stock {

using namespace common::documents;

namespace {

// What the two wizards say differently.
struct WizardTexts {
    // Both tables below fill these fields by position, so a new field needs its value at the same
    // place in each. The captions are UTF-8: build() converts them with utf8(), except
    // lineWarehouse and afterColumn, which go to the column helpers as they are.
    const char* objectName;
    const char* explanation;
    const char* dateLabel;
    const char* warehouseLabel;
    const char* goodsButton;
    const char* quantityLabel;
    const char* totalLabel;
    const char* lineWarehouse;
    const char* previewTitle;
    const char* afterColumn;
    // Both wizards exist side by side in one window, so each has its own datasets for lines and
    // preview. With a shared name, opening the rows of one wizard would replace those under the
    // other's grid.
    const char16_t* linesDataset;
    const char16_t* previewDataset;
};

constexpr WizardTexts kSplitTexts{"cxTab1",
                                  "商品拆分是把库存中已有的某种商品拆分成其他几种商品!",
                                  "拆分日期：",
                                  "出库仓库：",
                                  "被拆商品编号",
                                  "拆分数量：",
                                  "拆分总额：",
                                  "入库仓库",
                                  "拆分结果",
                                  "拆分后库存数量",
                                  u"Q_Cfsp",
                                  u"Q_CfspTmp"};
constexpr WizardTexts kBundleTexts{"cxTab2",
                                   "商品捆绑是把库存中已有的几种商品捆绑成其他某种商品!",
                                   "捆绑日期：",
                                   "入库仓库：",
                                   "捆绑成的商品",
                                   "捆绑数量：",
                                   "捆绑总额：",
                                   "出库仓库",
                                   "捆绑结果",
                                   "捆绑后库存数量",
                                   u"Q_Kbsp",
                                   u"Q_CfspTmp1"};

const WizardTexts& textsOf(const DocKind& kind)
{
    return isBundle(kind.stored()) ? kBundleTexts : kSplitTexts;
}

QString utf8(const char* t)
{
    return QString::fromUtf8(t);
}

QString shown(double v)
{
    return db::realText(v);
}

double labelValue(const QLabel* l)
{
    return l->text().toDouble();
}

ui::PartyPanelShape goodsPanelShape()
{
    // Both wizards use this one shape, so the fields named here have to exist in the rows of
    // either query that openGoodsRows can run.
    ui::PartyPanelShape s;
    s.searchLabel = QStringLiteral("查找商品：");
    s.datasetName = QStringLiteral("Q_Goods3");
    s.columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},    {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                 {QStringLiteral("dw_name"), QStringLiteral("单位")},     {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                 {QStringLiteral("color_name"), QStringLiteral("注册证号")}, {QStringLiteral("t_sl"), QStringLiteral("库存数量")},
                 {QStringLiteral("t_ph"), QStringLiteral("生产批号")},     {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
                 {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},    {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")},
                 {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")}};
    s.filterFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    s.codeField = QStringLiteral("g_sn");
    s.nameField = QStringLiteral("g_name");
    s.ordersByHeader = true;
    return s;
}

}  // namespace

// ---- the wizard ------------------------------------------------------------------------------

ConversionWizard::ConversionWizard(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      state_(state),
      kind_(kind),
      lines_(dm.query(textsOf(kind).linesDataset)),
      previewRows_(dm.query(textsOf(kind).previewDataset)),
      goodsRows_(dm.query(u"Q_Goods3"))
{
    // The dataset references are bound before this point because build() hands lines_ and
    // previewRows_ to the grids. The wizard has no document number or lines until init() runs.
    setObjectName(utf8(textsOf(kind).objectName));
    build();
}

bool ConversionWizard::isBundleWizard() const
{
    return isBundle(kind_.stored());
}

void ConversionWizard::build()
{
    // Every widget is made and set up before the signals are connected at the end, so none of the
    // values set here runs a handler.
    const WizardTexts& t = textsOf(kind_);
    const bool bundle = isBundleWizard();
    gldjh = new QLabel(this);
    gldjh->setObjectName(bundle ? QStringLiteral("gldjhkb") : QStringLiteral("gldjh"));
    dateCf = new QDateEdit(this);
    dateCf->setCalendarPopup(true);
    dateCf->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    btnGoods = ui::namedButton(this, "btnGoods", utf8(t.goodsButton));
    tGoods = new QLineEdit(this);
    tGoods->setReadOnly(true);
    for (QLabel** l : {&lGname, &lGgxh, &lDw, &lSccs, &lKc, &lCbj, &lZje})
        *l = new QLabel(this);
    tsl = new ui::NumberEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    tPh = new QLineEdit(this);
    tMjph = new QLineEdit(this);
    tScrq = new QLineEdit(this);
    tYxqText = new QLineEdit(this);
    dateYxq = new QDateEdit(this);
    dateYxq->setCalendarPopup(true);
    chkYxq = new QCheckBox(QStringLiteral("空"), this);
    // A split takes its batch data from the chosen stock, so the fields are locked; a bundle
    // creates stock, so the operator types them. The expiry therefore has two editors: the plain
    // text for a split, the date with its "空" box for a bundle.
    for (QLineEdit* e : {tPh, tMjph, tScrq, tYxqText})
        e->setReadOnly(!bundle);
    tPh->setMaxLength(64);
    tMjph->setMaxLength(64);
    tScrq->setMaxLength(10);
    tYxqText->setVisible(!bundle);
    dateYxq->setVisible(bundle);
    chkYxq->setVisible(bundle);

    auto* head = new QGridLayout;
    int row = 0;
    // Puts a caption and its widget into neighbouring cells: column 0 takes cells 0 and 1, column
    // 2 takes cells 4 and 5. The row is captured by reference, so the ++row between the groups
    // moves the later pairs down.
    const auto pair = [&](int column, const QString& caption, QWidget* w) {
        head->addWidget(new QLabel(caption, this), row, column * 2);
        head->addWidget(w, row, column * 2 + 1);
    };
    pair(0, QStringLiteral("单号："), gldjh);
    pair(1, utf8(t.dateLabel), dateCf);
    pair(2, utf8(t.warehouseLabel), comCk);
    ++row;
    head->addWidget(btnGoods, row, 0);
    head->addWidget(tGoods, row, 1);
    pair(1, QStringLiteral("商品名称："), lGname);
    pair(2, QStringLiteral("规格型号："), lGgxh);
    ++row;
    pair(0, QStringLiteral("单位："), lDw);
    pair(1, QStringLiteral("生产厂商："), lSccs);
    pair(2, QStringLiteral("当前库存："), lKc);
    ++row;
    pair(0, utf8(t.quantityLabel), tsl);
    pair(1, QStringLiteral("成本价："), lCbj);
    pair(2, utf8(t.totalLabel), lZje);
    ++row;
    pair(0, QStringLiteral("生产批号："), tPh);
    pair(1, QStringLiteral("灭菌批号："), tMjph);
    pair(2, QStringLiteral("生产日期："), tScrq);
    ++row;
    auto* expiry = new QHBoxLayout;
    expiry->addWidget(tYxqText, 1);
    expiry->addWidget(dateYxq, 1);
    expiry->addWidget(chkYxq);
    head->addWidget(new QLabel(QStringLiteral("有效期至："), this), row, 0);
    head->addLayout(expiry, row, 1);

    lines = new ui::LineGrid(lines_,
                             {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
                              textColumn("gg_name", "规格型号"), costColumn("dj", "单价"), qtyColumn("sl", "数量"),
                              costColumn("zje", "总金额", true), textColumn("ck_name", t.lineWarehouse),
                              textColumn("t_ph", "生产批号"), textColumn("t_scrq", "生产日期"),
                              textColumn("t_yxq", "有效期至"), textColumn("t_mjph", "灭菌批号"),
                              textColumn("color_name", "注册证号"), textColumn("g_sccs", "生产厂商")},
                             this);
    // No editing in the cells: a change has to go through changeLines(), which reads the lines
    // again and recalculates the bundle cost.
    lines->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btnAdd = ui::namedButton(this, "btnAdd", QStringLiteral("新增商品(F2)"));
    btnModi = ui::namedButton(this, "btnModi", QStringLiteral("修改"));
    btnDel = ui::namedButton(this, "btnDel", QStringLiteral("删除"));
    btnPrint = ui::namedButton(this, "btnPrint", QStringLiteral("预览单据(&Z)"));
    comUser = new QComboBox(this);
    comUser->setObjectName(QStringLiteral("comUser"));
    tnote = new ui::SearchEdit(this);
    tnote->setMaxLength(100);
    btnNext = ui::namedButton(this, "btnNext", QStringLiteral("下一步(&N)"));
    auto* linePage = new QWidget(this);
    auto* lineButtons = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnModi, btnDel, btnPrint})
        lineButtons->addWidget(b);
    lineButtons->addStretch(1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("经办人："), linePage));
    foot->addWidget(comUser);
    foot->addWidget(new QLabel(QStringLiteral("备注："), linePage));
    foot->addWidget(tnote, 1);
    foot->addWidget(btnNext);
    auto* lv = new QVBoxLayout(linePage);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addLayout(lineButtons);
    lv->addWidget(lines, 1);
    lv->addLayout(foot);

    preview = new ui::LineGrid(previewRows_,
                               {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), qtyColumn("tmp_cksl", "出库数量"),
                                costColumn("tmp_ckje", "出库金额", true), qtyColumn("tmp_rksl", "入库数量"),
                                costColumn("tmp_rkje", "入库金额", true), qtyColumn("tmp_currkc", "当前库存数量"),
                                qtyColumn("tmp_kc", t.afterColumn)},
                               this);
    preview->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btnBack = ui::namedButton(this, "btnBack", QStringLiteral("上一步(&P)"));
    btnOk = ui::namedButton(this, "btnOk", QStringLiteral("确定(F5)"));
    auto* previewPage = new QWidget(this);
    auto* pv = new QVBoxLayout(previewPage);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(new QLabel(utf8(t.previewTitle), previewPage));
    pv->addWidget(preview, 1);
    pv->addLayout(ui::dialogButtonRow({btnBack, btnOk}));

    // The order of the pages matters: setChoosing() and reviewing() take index 0 for the lines and
    // index 1 for the preview.
    steps = new QStackedWidget(this);
    steps->addWidget(linePage);
    steps->addWidget(previewPage);

    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(utf8(t.explanation), this));
    v->addLayout(head);
    v->addWidget(steps, 1);

    goodsPanel = new ui::PartyPanel(dm_, state_, goodsPanelShape(), this);
    goodsPanel->setObjectName(QStringLiteral("RzPanel_Goods"));
    goodsPanel->comSx->hide();
    goodsPanel->btnAdd->hide();
    goodsPanel->btnModi->hide();
    goodsPanel->btnOK->setText(QStringLiteral("确定(F5)"));
    goodsPanel->btnExit->setText(QStringLiteral("退出(Esc)"));

    connect(btnGoods, &QPushButton::clicked, this, &ConversionWizard::btnGoodsClick);
    connect(goodsPanel, &ui::PartyPanel::taken, this, [this](const QString&, const QString&) { goodsTaken(); });
    connect(goodsPanel, &ui::PartyPanel::orderRequested, this, &ConversionWizard::goodsOrderChanged);
    connect(tsl, &ui::NumberEdit::valueEdited, this, [this](double) { quantityChanged(); });
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int) { warehouseChanged(); });
    // A date edit is heard twice. dateChanged comes with every new value, also while typing, and
    // asks about a later date; editingFinished comes when the operator is done and moves the
    // document to a number for that date.
    connect(dateCf, &QDateEdit::dateChanged, this, [this](const QDate&) { dateChanged(); });
    connect(dateCf, &QDateEdit::editingFinished, this, &ConversionWizard::dateExit);
    connect(btnAdd, &QPushButton::clicked, this, &ConversionWizard::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &ConversionWizard::btnModiClick);
    connect(lines->view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { btnModiClick(); });
    connect(btnDel, &QPushButton::clicked, this, &ConversionWizard::btnDelClick);
    connect(btnPrint, &QPushButton::clicked, this, &ConversionWizard::btnPrintClick);
    connect(btnNext, &QPushButton::clicked, this, &ConversionWizard::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &ConversionWizard::btnBackClick);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(tScrq, &QLineEdit::editingFinished, this, &ConversionWizard::tScrqExit);
    // Ticking the box locks the date but leaves its value, so printing and saving must look at the
    // box first and pass an empty expiry while it is ticked.
    connect(chkYxq, &QCheckBox::toggled, dateYxq, &QWidget::setDisabled);
}

QString ConversionWizard::number() const
{
    // The label is where the wizard keeps its number; writing another text into it makes the next
    // query, print or save use that number.
    return gldjh->text();
}

QString ConversionWizard::warehouseCode() const
{
    // With no warehouse selected the code is empty, and getComboCode is not asked for index -1.
    return comCk->currentIndex() < 0 ? QString() : ui::getComboCode(comCk, comCk->currentIndex());
}

bool ConversionWizard::reviewing() const
{
    return steps->currentIndex() == 1;
}

DocContext ConversionWizard::context(DocTarget) const
{
    // The requested target is ignored, because a wizard stands for the document being entered. The
    // values are read from the widgets at the time of the call, so a dialog gets the current
    // number, date and warehouse.
    DocContext c;
    c.kind = &kind_;
    c.target = DocTarget::Entry;
    c.number = number();
    c.date = db::dateText(dateCf->date());
    c.warehouseCode = warehouseCode();
    c.operatorName = state_.curOperatorName;
    return c;
}

void ConversionWizard::clearProduct()
{
    // An empty chosenGoodsCode_ is the mark for "no product chosen" that the add, next and
    // quantity steps test. The coefficient and batch stock go with it, so that figures of the
    // former product do not enter a later calculation or check.
    chosenGoodsCode_.clear();
    tGoods->clear();
    for (QLabel* l : {lGname, lGgxh, lDw, lSccs, lKc, lCbj, lZje})
        l->clear();
    for (QLineEdit* e : {tPh, tMjph, tScrq, tYxqText})
        e->clear();
    clxs_ = 0;
    sourceBatchStock_ = 0;
}

void ConversionWizard::init()
{
    // While this is set, warehouseChanged() and dateChanged() return at once. Filling the
    // warehouse box changes its index, and the handler would otherwise look up stock for a product
    // that is about to be cleared.
    initialising_ = true;
    try {
        dateAnswer_ = DateAnswer::Neutral;
        goodsPanel->hide();
        goodsPanel->filter({});
        const QDate today = dm_.clock().today();
        {
            const QSignalBlocker quiet(dateCf);
            dateCf->setDate(today);
        }
        // The number comes first, after the date it depends on: both the removal of leftover lines
        // and reopenLines() below work on number().
        gldjh->setText(provisionalNumber(dm_, kind_, db::dateText(today)));
        ui::fillStaffCombo(comUser, dm_, state_, QStringLiteral("u_kc"), QString());
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
        tnote->clear();
        ui::fillStockWarehouses(comCk, dm_, state_, false, false);
        clearProduct();
        shelfLife_ = 0;
        tsl->setDisplayFormat(common::qtyEditFormat(state_.quantityDecimals));
        tsl->setValue(1);
        dateYxq->setDisplayFormat(state_.expiryToDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
        chkYxq->setChecked(false);
        if (isBundleWizard()) {
            tScrq->setText(db::dateText(today));
            // The shelf life was set to 0 above, so the expiry starts at the first of the current
            // month: on 17 May it shows 1 May. Taking a product or entering a production date
            // replaces it.
            dateYxq->setDate(QDate(today.year(), today.month(), 1).addMonths(shelfLife_));
        }
        // Lines left from an unsaved document under this number go.
        LineRepository(dm_, kind_.stored()).removeOperatorLines(number(), state_.curOperatorName);
        reopenLines();
        setChoosing(true);
        for (ui::LineGrid* g : {lines, preview})
            g->applyVisibility({.price = state_.canSeeCostPrice, .salePrice = state_.canSeeSalePrice});
        for (ui::LineGrid* g : {lines, preview})
            g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                          common::qtyColumnFormat(state_.quantityDecimals),
                          common::amountSummaryFormat(state_.totalDecimals),
                          common::qtySummaryFormat(state_.quantityDecimals));
        for (QLabel* l : {lCbj, lZje})
            l->setVisible(state_.canSeeCostPrice);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Stands after the catch so that a failed start also lifts the guard; otherwise the date and
    // warehouse handlers would stay silent.
    initialising_ = false;
}

void ConversionWizard::reopenLines(std::int64_t keepId)
{
    // Reads the lines of this number and operator again, which loses the current row. A positive
    // keepId puts the cursor back on that line; without one it stays where the opening leaves it.
    dm_.openQuery(lines_, kind_.entryLinesSql, {number(), state_.curOperatorName});
    if (keepId > 0)
        lines_.locate(u"id", db::Value(qint64(keepId)));
    lines->updateFooter();
    setButtons();
}

void ConversionWizard::setButtons()
{
    // Follows from the lines just read, so it must run after each reopening. Without lines there
    // is nothing to change, delete, print or preview, and printing is further withheld when the
    // settings forbid it before saving.
    const bool any = lines_.active() && !lines_.isEmpty();
    btnModi->setVisible(any);
    btnDel->setVisible(any);
    btnPrint->setVisible(any && !state_.noPrintBeforeSave);
    btnNext->setEnabled(any);
}

void ConversionWizard::setChoosing(bool on)
{
    // The preview is calculated from the product, quantity and warehouse as they stood at "下一步".
    // Locking these inputs on the preview page keeps what is saved in step with what was shown;
    // going back unlocks them.
    steps->setCurrentIndex(on ? 0 : 1);
    for (QWidget* w : {static_cast<QWidget*>(comCk), static_cast<QWidget*>(tsl), static_cast<QWidget*>(dateCf),
                       static_cast<QWidget*>(btnGoods)})
        w->setEnabled(on);
}

// ---- the product -----------------------------------------------------------------------------

void ConversionWizard::btnGoodsClick()
{
    if (comCk->count() == 0) {
        ui::notice(QString::fromUtf16(texts::kNoWarehouseToAdd), this);
        return;
    }
    try {
        // The rows are opened without an order, so the panel must first drop the header order of
        // its last use. They also have to be open before showFiltered() displays them.
        goodsPanel->clearHeaderOrder();
        openGoodsRows({});
        goodsPanel->showFiltered({});
        // The panel hangs below the product field and reaches to the right edge, but is at most
        // 1000 wide: in a wizard 1270 wide with the field at 100, 1170 is cut to 1000; with the
        // field at 400 it is 870.
        goodsPanel->setGeometry(tGoods->x(), tGoods->y() + tGoods->height(), std::min(width() - tGoods->x(), 1000), 320);
        goodsPanel->raise();
        goodsPanel->tkey->setFocus();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionWizard::openGoodsRows(const PanelOrder& order)
{
    // A split offers sources from the selected warehouse, while the bundle query takes no
    // warehouse. Both wizards open the same dataset, so goodsTaken() copies what it needs instead
    // of reading the rows later.
    const auto [sql, params] =
        isBundleWizard() ? bundleProductsQuery(number(), order) : splitSourcesQuery(warehouseCode(), number(), order);
    dm_.openQuery(goodsRows_, sql, params);
}

void ConversionWizard::goodsOrderChanged(const QString& field, bool descending)
{
    try {
        // Sorting runs the query again, so the search text has to be applied once more to the new
        // rows.
        openGoodsRows({field, descending});
        goodsPanel->filter(goodsPanel->tkey->text());
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionWizard::goodsTaken()
{
    // A confirmation can arrive with no row to take, when the search matched nothing or no row is
    // current. The product chosen before then stays as it is.
    if (!goodsRows_.active() || goodsRows_.isEmpty() || goodsRows_.recNo() < 0)
        return;
    const auto field = [this](const char16_t* name) { return goodsRows_.fieldByName(name).asString(); };
    try {
        const QString code = field(u"g_sn");
        tGoods->setText(code);
        lGname->setText(field(u"g_name"));
        lGgxh->setText(field(u"gg_name"));
        lDw->setText(field(u"dw_name"));
        lSccs->setText(field(u"g_sccs"));
        tPh->setText(field(u"t_ph"));
        tMjph->setText(field(u"t_mjph"));
        tScrq->setText(field(u"t_scrq"));
        chosenGoodsCode_ = code;
        if (isBundleWizard()) {
            // The shelf life is kept for tScrqExit(), which needs it to work out the expiry from a
            // production date.
            shelfLife_ = int(goodsRows_.fieldByName(u"g_bzq").asFloat());
            const QString expiry = field(u"t_yxq");
            chkYxq->setChecked(expiry.isEmpty() || expiry == u"0000-00");
            if (!chkYxq->isChecked()) {
                // An expiry may be stored to the month or to the day. A short one gets the first
                // day: "2026-08" becomes "2026-08-01", while "2026-08-15" is parsed as it is. A
                // text that still gives no date falls back to today.
                const QDate d =
                    QDate::fromString(expiry.size() < 10 ? expiry + QStringLiteral("-01") : expiry, u"yyyy-MM-dd");
                dateYxq->setDate(d.isValid() ? d : dm_.clock().today());
            }
            showStockRow();
        } else {
            tYxqText->setText(field(u"t_yxq"));
            // The unit cost is asked for the warehouse and the document date, while the stock
            // shown is that of the chosen row. That batch stock is kept for the check in
            // btnNextClick().
            const double unit = posting::getCostPriceAt(dm_, state_, code, warehouseCode(), db::dateText(dateCf->date()));
            sourceBatchStock_ = goodsRows_.fieldByName(u"t_sl").asFloat();
            lKc->setText(shown(sourceBatchStock_));
            lCbj->setText(shown(unit));
            clxs_ = goodsRows_.fieldByName(u"g_clxs").asFloat();
            lZje->setText(shown(unit * tsl->value()));
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// The bundle product's stock row in the bundle warehouse: stock, cost and total; 0 without one.
void ConversionWizard::showStockRow()
{
    // If several rows exist for the product and warehouse, the one with the lowest id counts. Null
    // quantities and costs are read as 0.
    db::Statement st(dm_.ADOConn, QStringLiteral("select ifnull(kc_sl,0), ifnull(kc_cbj,0) from jxc_kcsp "
                                                 "where g_sn=? and ck_sn=? order by id limit 1"));
    st.bind({chosenGoodsCode_, warehouseCode()});
    double stock = 0, unit = 0;
    const bool found = st.step();
    if (found) {
        stock = st.value(0).toDouble();
        unit = st.value(1).toDouble();
    }
    st.reset();
    lKc->setText(shown(stock));
    lCbj->setText(shown(unit));
    lZje->setText(shown(unit * tsl->value()));
}

void ConversionWizard::quantityChanged()
{
    // The two kinds keep a different figure fixed. A bundle's total comes from its lines, so a new
    // quantity changes the unit cost; a split's unit cost comes from stock, so the quantity
    // changes the total and the target lines.
    const double q = tsl->value();
    try {
        if (isBundleWizard()) {
            // With a total of 120, a quantity of 4 gives a unit cost of 30. A quantity of 0 or
            // less leaves the old cost standing, which avoids the division by zero. Empty labels
            // mean that no figures have been shown yet.
            if (!lCbj->text().isEmpty() && !lKc->text().isEmpty() && q > 0)
                lCbj->setText(shown(labelValue(lZje) / q));
            return;
        }
        if (!lCbj->text().isEmpty() && !lKc->text().isEmpty())
            lZje->setText(shown(labelValue(lCbj) * q));
        // The target quantities are rewritten in the database from the coefficient and the new
        // quantity, so the grid has to read the lines again. Without a chosen product there is no
        // coefficient to use.
        if (!chosenGoodsCode_.isEmpty()) {
            resetSplitLineQuantities(dm_, number(), state_.curOperatorName, clxs_, q);
            reopenLines();
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionWizard::warehouseChanged()
{
    // The handler also runs while init() fills the box, and without a product there is no stock to
    // look up.
    if (initialising_ || tGoods->text().isEmpty())
        return;
    try {
        if (isBundleWizard()) {
            const bool found = !dm_.getSqlValue(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=? limit 1"),
                                                {chosenGoodsCode_, warehouseCode()})
                                    .isEmpty();
            if (found) {
                showStockRow();
                return;
            }
            // Without a stock row there the product stays chosen, at no stock and no cost.
            tGoods->clear();
            for (QLabel* l : {lGname, lGgxh, lDw, lSccs})
                l->clear();
            for (QLabel* l : {lKc, lCbj, lZje})
                l->setText(QStringLiteral("0"));
            // The expiry is derived again from today's date and the shelf life, as if the operator
            // had typed the production date.
            tScrq->setText(dm_.clock().todayText());
            tScrqExit();
            return;
        }
        // For a split, a stock row in the new warehouse just replaces the stock, cost and total;
        // the product and its lines stay.
        const QString code = common::safeTextKeepSigns(tGoods->text().trimmed());
        db::Statement st(dm_.ADOConn, QStringLiteral("select ifnull(kc_sl,0), ifnull(kc_cbj,0) from jxc_kcsp "
                                                     "where g_sn=? and ck_sn=? order by id limit 1"));
        st.bind({code, warehouseCode()});
        if (st.step()) {
            lKc->setText(shown(st.value(0).toDouble()));
            lCbj->setText(shown(st.value(1).toDouble()));
            lZje->setText(shown(tsl->value() * st.value(1).toDouble()));
            return;
        }
        st.reset();
        tGoods->clear();
        for (QLabel* l : {lGname, lDw, lGgxh, lKc, lCbj, lZje})
            l->clear();
        for (QLineEdit* e : {tPh, tYxqText, tScrq})
            e->clear();
        // The quantity handler must run before the product code is cleared: it skips the lines
        // when no code is set, and they would keep quantities for the old split quantity. The cost
        // and stock labels are already empty here, so it writes no new total.
        tsl->setValue(1);
        quantityChanged();
        chosenGoodsCode_.clear();
        sourceBatchStock_ = 0;
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionWizard::dateChanged()
{
    if (initialising_)
        return;
    // The dates are compared as texts, which gives the right order only as long as both come year
    // first and with the same padding.
    const QString picked = db::dateText(dateCf->date());
    const QString today = dm_.clock().todayText();
    // The question is put once per edit. After an answer, further changes pass without asking
    // until dateExit() sets the answer back to neutral.
    if (picked <= today || dateAnswer_ != DateAnswer::Neutral)
        return;
    if (ui::confirm(laterDateQuestion(picked, today), this)) {
        dateAnswer_ = DateAnswer::Accepted;
        return;
    }
    dateAnswer_ = DateAnswer::Declined;
    // Setting the date back would raise dateChanged again, so the signal is blocked.
    const QSignalBlocker quiet(dateCf);
    dateCf->setDate(dm_.clock().today());
}

void ConversionWizard::dateExit()
{
    // After a refusal the operator may go on typing, and dateChanged() no longer reacts. The date
    // is therefore set to today once more before the document is renumbered by it.
    if (dateAnswer_ == DateAnswer::Declined) {
        const QSignalBlocker quiet(dateCf);
        dateCf->setDate(dm_.clock().today());
    }
    dateAnswer_ = DateAnswer::Neutral;
    try {
        // The number depends on the date, so the document is renumbered first and the lines are
        // then read under whatever number came back.
        gldjh->setText(
            renumberForDate(dm_, kind_.stored(), number(), db::dateText(dateCf->date()), state_.curOperatorName));
        reopenLines();
    } catch (const std::exception&) {
        // The wizard keeps its number; the save settles it anyway.
    }
}

void ConversionWizard::pendingRenumbered()
{
    // The lines as the wizard last read them: the document may have just brought lines of the
    // same operator under the number.
    if (!lines_.active() || lines_.isEmpty())
        gldjh->setText(provisionalNumber(dm_, kind_, db::dateText(dateCf->date())));
    reopenLines();
}

void ConversionWizard::tScrqExit()
{
    if (!isBundleWizard())
        return;
    // Works out the expiry from the typed production date and the product's shelf life. No result
    // means the text cannot be used: the operator is told, and the expiry shown stays unchanged.
    const std::optional<QDate> expiry = common::documents::expiryFromProduction(tScrq->text().trimmed(), shelfLife_, dm_.clock().today());
    if (!expiry) {
        ui::notice(QString::fromUtf16(texts::kProductionDateMessage), this);
        return;
    }
    chkYxq->setChecked(false);
    dateYxq->setDate(*expiry);
}

// ---- the lines -------------------------------------------------------------------------------

void ConversionWizard::setBundleCost()
{
    // A split takes its cost from the source's stock, so changed target lines do not affect it. A
    // bundle costs what its lines cost, and without lines both figures are 0.
    if (!isBundleWizard())
        return;
    if (!lines_.active() || lines_.isEmpty()) {
        lZje->setText(QStringLiteral("0"));
        lCbj->setText(QStringLiteral("0"));
        return;
    }
    const BundleCost c = bundleCost(dm_, number(), tsl->value());
    lZje->setText(shown(c.total));
    // Seventeen significant digits let the double survive the way through the label, from which
    // the preview and the save read the unit cost back. A rounded text would shift the amount, the
    // more so with a large quantity.
    lCbj->setText(QString::number(c.unit, 'g', 17));
}

void ConversionWizard::btnAddClick()
{
    // The rule returns the text to show, or an empty one when lines may be added. It looks at
    // whether a product is chosen and at the quantity.
    const QString refusal = addLinesRefusal(kind_.stored(), !chosenGoodsCode_.isEmpty(), tsl->value());
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    changeLines([this] {
        // A new target comes as often as the source's coefficient times the split quantity, as
        // the quantity rule sets every target of the wizard.
        const double coefficient = clxs_ * tsl->value();
        // With a coefficient of 10 and a split quantity of 3, a new target starts at 30. In the
        // bundle wizard clxs_ is never filled and stays 0, so 0 is passed there.
        const std::optional<common::documents::TransferOutcome> moved = pickConversionLines(
            dm_, state_, *this, DocTarget::Entry, kind_, chosenGoodsCode_, coefficient, coefficient, this);
        // The lines may end up under another number than the one shown. The label has to take it
        // before changeLines() reopens the lines, which are looked up by that label.
        if (moved)
            gldjh->setText(moved->number);
    });
}

void ConversionWizard::btnModiClick()
{
    if (!lines_.active() || lines_.isEmpty() || lines_.recNo() < 0)
        return;
    // The id is taken before the dialog, both to name the line to edit and to find it again after
    // the lines have been reopened.
    const std::int64_t id = lines_.fieldByName(u"id").asString().toLongLong();
    changeLines(
        [this, id] {
            editConversionLine(
                dm_, state_, *this, kind_,
                {.target = LineTarget::EntryLine, .goods = lines_.fieldByName(u"g_sn").asString(), .lineId = id}, this);
        },
        id);
}

void ConversionWizard::btnDelClick()
{
    if (!lines_.active() || lines_.isEmpty() || lines_.recNo() < 0)
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kDeleteConversionLine), this))
        return;
    changeLines([this] { LineRepository(dm_, kind_.stored()).remove(lines_.fieldByName(u"id").asString().toLongLong()); });
}

void ConversionWizard::changeLines(const std::function<void()>& change, std::int64_t keepId)
{
    // The order counts: the change first, then the lines read again, then the cost, since
    // setBundleCost() tests the reopened lines for being empty. If the change throws, the error is
    // shown and neither of the later steps runs.
    try {
        change();
        reopenLines(keepId);
        setBundleCost();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionWizard::btnPrintClick()
{
    // The variables are taken from the widgets, because the document is not saved yet. A split's
    // total is worked out again as unit cost times quantity, so 12.5 at a quantity of 4 prints 50;
    // a bundle prints its total label.
    const bool bundle = isBundleWizard();
    const QString expiry = bundle ? (chkYxq->isChecked() ? QString() : dateYxq->date().toString(u"yyyy-MM"))
                                  : tYxqText->text();
    const common::PrintVariables variables = {
        {QStringLiteral("comName"), state_.companyName},
        {QStringLiteral("comTele"), state_.companyPhone},
        {QStringLiteral("comAddress"), state_.companyAddress},
        {QStringLiteral("jhDate"), db::dateText(dateCf->date())},
        {QStringLiteral("aName"), state_.curOperatorName},
        {QStringLiteral("ckName"), comCk->currentText()},
        {QStringLiteral("uName"), comUser->currentText()},
        {QStringLiteral("gName"), lGname->text()},
        {QStringLiteral("gSn"), tGoods->text()},
        {QStringLiteral("dwName"), lDw->text()},
        {QStringLiteral("ggName"), lGgxh->text()},
        {QStringLiteral("colorName"), QString()},
        {QStringLiteral("cfCbj"), lCbj->text()},
        {QStringLiteral("cfSl"), shown(tsl->value())},
        {QStringLiteral("cfZje"), bundle ? lZje->text() : shown(labelValue(lCbj) * tsl->value())},
        {QStringLiteral("cfNote"), tnote->text().trimmed()},
        {QStringLiteral("tYxq"), expiry},
        {QStringLiteral("tPh"), bundle ? common::safeText(tPh->text().trimmed()) : tPh->text()},
        {QStringLiteral("tSccs"), lSccs->text()},
    };
    try {
        report::PreviewOutput out(this);
        const common::PrintResult result =
            common::printDocument(dm_, state_, number(), name(kind_.stored().printKey), out, variables);
        if (!result.ok())
            ui::notice(result.message, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// ---- preview and save ------------------------------------------------------------------------

void ConversionWizard::btnNextClick()
{
    try {
        // The rules get plain values and return a refusal text, empty when the wizard may go on.
        // The batch stock is the figure from when the product was taken, while the warehouse stock
        // is looked up now.
        NextChecks c;
        c.hasWarehouses = comCk->count() > 0;
        c.productChosen = !chosenGoodsCode_.isEmpty();
        c.quantity = tsl->value();
        c.batchStock = sourceBatchStock_;
        c.stock = c.productChosen ? common::getStockQty(dm_, warehouseCode(), chosenGoodsCode_).toDouble() : 0;
        const QString refusal = isBundleWizard() ? bundleNextRefusal(c) : splitNextRefusal(c);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        PreviewProduct p;
        p.code = chosenGoodsCode_;
        p.name = lGname->text();
        p.quantity = c.quantity;
        // A bundle's amount is its unit cost times the quantity, a split's is the total already
        // shown.
        p.amount = isBundleWizard() ? labelValue(lCbj) * c.quantity : labelValue(lZje);
        p.stock = labelValue(lKc);
        // The preview rows are written first and then read back by operator, so the query must
        // follow the write. The page turns last: if either step fails, the operator stays on the
        // lines.
        writePreview(dm_, kind_.stored(), number(), state_.curOperatorName, p);
        dm_.openQuery(previewRows_, previewSql(), {state_.curOperatorName});
        preview->updateFooter();
        setChoosing(false);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void ConversionWizard::btnBackClick()
{
    setChoosing(true);
}

bool ConversionWizard::btnOkClick()
{
    // Saving is possible from the preview page alone, so the checks of btnNextClick() have been
    // passed before. The result tells the caller whether the document was saved.
    if (!reviewing())
        return false;
    if (comUser->currentIndex() < 0) {
        ui::notice(QString::fromUtf16(kNoHandlerRefusal), this);
        return false;
    }
    if (comCk->currentIndex() < 0) {
        ui::notice(QString::fromUtf16(kNoWarehouseRefusal), this);
        return false;
    }
    const bool bundle = isBundleWizard();
    // A production date that is no date is refused before anything is saved.
    if (bundle && common::checkDateText(tScrq->text().trimmed()) == u"Error") {
        ui::notice(QString::fromUtf16(texts::kProductionDateMessage), this);
        return false;
    }
    if (!ui::confirm(saveQuestion(kind_, state_), this))
        return false;
    // The header and product are collected from the widgets after the operator has agreed, and
    // before init() below clears them.
    DocHeader h;
    h.number = number();
    h.date = db::dateText(dateCf->date());
    h.warehouse = warehouseCode();
    h.note = tnote->text();
    h.operatorName = state_.curOperatorName;
    h.trade.handler = ui::getComboCode(comUser, comUser->currentIndex());
    h.lineCount = lines_.active() ? lines_.recordCount() : 0;
    WizardProduct product;
    product.code = chosenGoodsCode_;
    product.cost = lCbj->text().toDouble();
    product.quantity = tsl->value();
    // The bundle's expiry is written from the date editor, to the day or the month as the settings
    // say, or left empty when the box is ticked. A split passes on the text of its source batch
    // unchanged.
    product.batch = bundle ? posting::Batch{tPh->text(),
                                            chkYxq->isChecked() ? QString() : expiryText(dateYxq->date(), state_.expiryToDay),
                                            tScrq->text(), tMjph->text()}
                           : posting::Batch{tPh->text(), tYxqText->text(), tScrq->text(), tMjph->text()};
    try {
        // A refused approval is reported but does not count as a failed save: the wizard still
        // starts over and returns true. An exception instead leaves all entries in place, so the
        // operator can try again.
        const SaveOutcome out = saveConversion(dm_, state_, kind_, h, product);
        if (out.approval == SaveOutcome::Approval::Refused && !out.refusal.isEmpty())
            ui::notice(out.refusal, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    init();
    return true;
}

bool ConversionWizard::keyPressed(int key)
{
    // An open product panel comes first: F5 takes the row there instead of saving, and Escape
    // closes the panel instead of the window. Other keys are reported as not handled, so typing
    // still reaches the search field.
    if (goodsPanel->isVisible()) {
        if (key == Qt::Key_F5)
            goodsPanel->take();
        else if (key == Qt::Key_Escape)
            goodsPanel->hide();
        return key == Qt::Key_F5 || key == Qt::Key_Escape;
    }
    if (key == Qt::Key_F5 && reviewing()) {
        btnOkClick();
        return true;
    }
    if (key == Qt::Key_F2 && !reviewing() && !isBundleWizard()) {
        btnAddClick();
        return true;
    }
    return false;
}

// ---- the window ------------------------------------------------------------------------------

TF_Cfkb::TF_Cfkb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : FormDialog(parent), dm_(dm), state_(state)
{
    setObjectName(QStringLiteral("TF_Cfkb"));
    setWindowTitle(QStringLiteral("商品拆分捆绑"));
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    splitWizard = new ConversionWizard(dm, state, splitKind(), cxPage);
    bundleWizard = new ConversionWizard(dm, state, bundleKind(), cxPage);
    // Both query tabs hold this one object, so a warehouse and handler chosen in one also narrow
    // the other. The shared pointer keeps it alive as long as either tab exists.
    auto filter = std::make_shared<AdvancedFilter>();
    splitPending = new ConversionPendingTab(dm, state, splitKind(), *splitWizard, cxPage);
    bundlePending = new ConversionPendingTab(dm, state, bundleKind(), *bundleWizard, cxPage);
    splitQuery = new ConversionQueryTab(dm, state, splitKind(), filter, cxPage);
    bundleQuery = new ConversionQueryTab(dm, state, bundleKind(), filter, cxPage);
    cxPage->addTab(splitWizard, QStringLiteral("商品拆分"));
    cxPage->addTab(bundleWizard, QStringLiteral("商品捆绑"));
    cxPage->addTab(splitPending, QStringLiteral("待审核拆分单"));
    cxPage->addTab(bundlePending, QStringLiteral("待审核捆绑单"));
    cxPage->addTab(splitQuery, QStringLiteral("拆分查询"));
    cxPage->addTab(bundleQuery, QStringLiteral("捆绑查询"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(cxPage);
    resize(1280, 700);
    // Connected after the tabs are added, because QTabWidget already reports a change when its
    // first tab goes in, and that would start the split wizard during construction.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int) { cxPageChange(); });
    for (ConversionPendingTab* p : {splitPending, bundlePending})
        connect(p, &ConversionPendingTab::closeRequested, this, &QDialog::reject);
    for (ConversionQueryTab* q : {splitQuery, bundleQuery})
        connect(q, &ConversionQueryTab::closeRequested, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return previewKey(key); });
}

TF_Cfkb::~TF_Cfkb()
{
    // Covers a window destroyed without passing through done(). After a normal close this is the
    // second run, so closing a closed dataset has to be harmless.
    closeDatasets();
}

// Closing neither asks about nor deletes unsaved wizard lines: the next start of the tab
// under the same number does.
void TF_Cfkb::done(int result)
{
    closeDatasets();
    QDialog::done(result);
}

void TF_Cfkb::closeDatasets()
{
    // The datasets belong to the data module and outlive the window, so they are closed by name. A
    // dataset added to one of the tabs has to be added here too, or its rows stay open.
    for (const char16_t* name : {u"Q_Goods3", u"Q_CfspTmp", u"Q_Cfsp", u"Q_Kbsp", u"Q_CfspTmp1", u"Q_Cfd", u"Q_Cfsp1",
                                 u"Q_Kbd", u"Q_Kbsp1", u"Q_Cfsh", u"Q_Cfsh2", u"Q_Kbsh", u"Q_Kbsh2"})
        dm_.query(name).close();
}

void TF_Cfkb::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    {
        // The signal is blocked because init() is called directly below: a real tab change would
        // start the wizard twice, while with the first tab already current no signal would come at
        // all.
        const QSignalBlocker quiet(cxPage);
        cxPage->setCurrentIndex(0);
    }
    splitWizard->init();
}

void TF_Cfkb::cxPageChange()
{
    // Coming back to a wizard starts it afresh, so entries that were not saved are lost when the
    // operator changes tabs. The comparison with the known tabs is what makes each cast valid.
    QWidget* shownTab = cxPage->currentWidget();
    if (shownTab == splitWizard || shownTab == bundleWizard)
        static_cast<ConversionWizard*>(shownTab)->init();
    else if (shownTab == splitPending || shownTab == bundlePending)
        static_cast<ConversionPendingTab*>(shownTab)->enter();
    else if (shownTab == splitQuery || shownTab == bundleQuery)
        static_cast<ConversionQueryTab*>(shownTab)->enter();
}

bool TF_Cfkb::previewKey(QKeyEvent& key)
{
    if (key.type() != QEvent::KeyPress)
        return false;
    // A wizard decides about its keys itself. On the list tabs F2 alone is used, to search again;
    // other keys return false and take their normal way.
    QWidget* shownTab = cxPage->currentWidget();
    if (shownTab == splitWizard || shownTab == bundleWizard)
        return static_cast<ConversionWizard*>(shownTab)->keyPressed(key.key());
    if (key.key() != Qt::Key_F2)
        return false;
    if (shownTab == splitPending || shownTab == bundlePending)
        static_cast<ConversionPendingTab*>(shownTab)->search();
    else
        static_cast<ConversionQueryTab*>(shownTab)->search();
    return true;
}

}  // namespace stock
