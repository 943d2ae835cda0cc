/*
 * Collects extra conditions for the stock list in one dialog and shows the batches of one product
 * in the other. The find dialog runs no stock query itself: its caller executes it and, once it is
 * accepted, reads warehouse() and applyTo(). The supplier code comes from a pick in the supplier
 * list, never from the typed text. The batch dialog takes its product and warehouse in the
 * constructor and loads them in FormActivate. Both work on datasets of the data module, so their
 * destructors close them again.
 */
#include "stock/windows/stock_query_dialogs.h"

#include "common/combo_sql.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"
#include "ui/statistics/statistics_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace stock {

// ---- the find dialog -------------------------------------------------------------------------

TF_Kccx_Cx::TF_Kccx_Cx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : FormDialog(parent),
      comCk(new QComboBox(this)),
      tGhs(new QLineEdit(this)),
      btnGhs(ui::namedButton(this, "btnGhs", QStringLiteral("…"))),
      comOp(new QComboBox(this)),
      tNum(new ui::NumberEdit(this)),
      btnOk(ui::namedButton(this, "btnOk", QStringLiteral("确定(F5)"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"))),
      dm_(dm),
      state_(state)
{
    setObjectName(QStringLiteral("TF_Kccx_Cx"));
    setWindowTitle(QStringLiteral("查找"));
    // applyTo passes this text on unchanged, so the empty first entry arrives in the filter as an
    // empty operator.
    comOp->addItem(QString());
    comOp->addItems(stockOperators());
    tNum->setDisplayFormat(QStringLiteral("0"));
    tNum->setValue(0);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), comCk);
    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(tGhs);
    supplierRow->addWidget(btnGhs);
    form->addRow(QStringLiteral("供货商："), supplierRow);
    form->addRow(QString(), new QLabel(QStringLiteral("查询此供货商所供商品的供货情况"), this));
    auto* stockRow = new QHBoxLayout;
    stockRow->addWidget(comOp);
    stockRow->addWidget(tNum, 1);
    form->addRow(QStringLiteral("库存量："), stockRow);
    // Built on the data module's supplier dataset, which has no rows of this dialog's yet;
    // FormActivate opens the list later.
    picker = new statistics::PartyPicker(dm.query(u"Q_Ghsxx"),
                                         {statistics::Column{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                                          statistics::Column{QStringLiteral("ghs_name"), QStringLiteral("供货商名称")}},
                                         QString(), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"),
                                         {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")},
                                         this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(picker);
    layout->addLayout(ui::dialogButtonRow({btnOk, btnExit}));
    resize(460, 260);

    // textEdited fires for typing but not for setText, so writing the picked name in btnOk2Click
    // does not open the list again.
    connect(tGhs, &QLineEdit::textEdited, this, &TF_Kccx_Cx::tGhsKeyUp);
    connect(btnGhs, &QPushButton::clicked, picker, &QWidget::show);
    connect(picker, &statistics::PartyPicker::picked, this, &TF_Kccx_Cx::btnOk2Click);
    connect(btnOk, &QPushButton::clicked, this, &TF_Kccx_Cx::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return ui::mainKeyOrEscape(*this, key, [this] { btnOkClick(); }); });
}

TF_Kccx_Cx::~TF_Kccx_Cx()
{
    // The supplier list is the data module's: its filter must not outlive the dialog.
    db::Dataset& list = dm_.query(u"Q_Ghsxx");
    list.setFilter({});
    list.close();
}

void TF_Kccx_Cx::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // The code is cleared together with the text, so a supplier picked in an earlier showing
    // cannot stay behind an empty input.
    supplierCode_.clear();
    tGhs->clear();
    picker->hide();
    // A failure is shown but does not close the dialog; if the warehouses cannot be read, the
    // supplier list is not opened either.
    try {
        ui::fillStockWarehouses(comCk, dm_, state_, true, false);
        common::openSupplierList(dm_, state_, QStringLiteral("0"));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    tGhs->setFocus();
}

// Filters the list on each edit and brings it up if it was hidden. Outer spaces are dropped first,
// so ' ab ' looks for 'ab'.
void TF_Kccx_Cx::tGhsKeyUp()
{
    picker->filterBy(tGhs->text().trimmed());
    picker->show();
}

// Takes the list's current supplier: the name goes into the input for the operator and the code is
// kept aside, because applyTo filters by code. With no current code nothing changes and the list
// stays open.
void TF_Kccx_Cx::btnOk2Click()
{
    if (picker->currentCode().isEmpty())
        return;
    tGhs->setText(picker->currentName());
    supplierCode_ = picker->currentCode();
    picker->hide();
}

void TF_Kccx_Cx::btnOkClick() { accept(); }

// A combo with no selection counts as all warehouses, the same '-1' that the entry for all of them
// carries.
QString TF_Kccx_Cx::warehouse() const
{
    return comCk->currentIndex() < 0 ? QStringLiteral("-1") : ui::getComboCode(comCk, comCk->currentIndex());
}

// Writes only the dialog's own conditions into the filter, so the class, search text and check box
// settings the caller put there stay. '-1' becomes an empty warehouse, while a single code is
// passed as it is. A blank supplier input leaves the filter's supplier alone.
void TF_Kccx_Cx::applyTo(StockListFilter& filter) const
{
    const QString code = warehouse();
    filter.warehouse = code == u"-1" ? QString() : code;
    // A supplier typed but not taken from the list has no code, so it matches no product.
    if (!tGhs->text().trimmed().isEmpty())
        filter.supplier = supplierCode_;
    filter.stockOperator = comOp->currentText();
    filter.stockValue = tNum->value();
}

// ---- the batch stock of one product ---------------------------------------------------------

TF_Kccx_Pc::TF_Kccx_Pc(db::TF_DataModule& dm, common::RunState& state, const QString& product, const QString& warehouse,
                       const QString& warehouseName, QWidget* parent)
    : FormDialog(parent),
      lSn(new QLabel(this)),
      lName(new QLabel(this)),
      lUnit(new QLabel(this)),
      lSpec(new QLabel(this)),
      lWarehouse(new QLabel(warehouseName, this)),
      grid(new ui::DataGrid(this)),
      dm_(dm),
      state_(state),
      product_(product),
      warehouse_(warehouse),
      batches_(dm.query(u"Q_Tkcpc"))
{
    setObjectName(QStringLiteral("TF_Kccx_Pc"));
    setWindowTitle(QStringLiteral("商品批次信息"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), lSn);
    form->addRow(QStringLiteral("商品名称："), lName);
    form->addRow(QStringLiteral("单        位："), lUnit);
    form->addRow(QStringLiteral("商品规格："), lSpec);
    form->addRow(QStringLiteral("所在仓库："), lWarehouse);
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid, 1);
    layout->addLayout(ui::dialogButtonRow({exit}));
    const QString qty = common::qtyColumnFormat(state.quantityDecimals);
    ui::GridColumn quantity{QStringLiteral("t_sl"), QStringLiteral("库存数量")};
    quantity.format = qty;
    quantity.decimals = state.quantityDecimals;
    ui::GridColumn received{QStringLiteral("t_jhrq"), QStringLiteral("进货日期")};
    received.hidden = true;
    // Bound before a query has run. FormActivate opens the same dataset object, so the columns are
    // set up once and need no second binding.
    grid->setDataset(batches_, {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                {QStringLiteral("t_ph"), QStringLiteral("生产批号")},
                                {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
                                {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
                                {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")}, quantity, received});
    resize(760, 420);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// batches_ refers to a dataset of the data module, so the dialog closes its rows but does not own
// the object.
TF_Kccx_Pc::~TF_Kccx_Pc()
{
    batches_.close();
}

void TF_Kccx_Pc::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // The steps share one try, so an error while reading the product also skips the batches and
    // the footer.
    try {
        // If several rows carry the same g_sn, the one with the lowest id is taken. If there is
        // none, step() returns false, the labels stay as they were and the batches are still
        // loaded.
        db::Statement goods(dm_.ADOConn,
                            QStringLiteral("select g_sn, g_name, dw_name, gg_name from jxc_goods where g_sn=? order by id limit 1"));
        goods.bind({product_});
        if (goods.step()) {
            lSn->setText(goods.value(0).toText());
            lName->setText(goods.value(1).toText());
            lUnit->setText(goods.value(2).toText());
            lSpec->setText(goods.value(3).toText());
        }
        const auto [sql, params] = productBatchesQuery(product_, warehouse_);
        dm_.openQuery(batches_, sql, params);
        // The footer is written after the query because both the record count and the sum come
        // from the rows just opened; texts from an earlier activation are removed first.
        grid->clearFooter();
        grid->setFooterText(u"g_sn", QStringLiteral("记录数：") + QString::number(batches_.recordCount()));
        // The column is looked up by field name, so the sum still finds it when columns are moved
        // or added.
        const int c = grid->model()->columnOf(QStringLiteral("t_sl"));
        grid->setFooterText(u"t_sl", common::formatNumber(grid->model()->footerSum(c), common::qtyColumnFormat(state_.quantityDecimals)));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace stock
