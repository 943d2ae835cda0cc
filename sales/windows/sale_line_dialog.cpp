/*
 * Takes one line of a sale or sales order from a goods code to a written row. FormActivate loads
 * the goods, its price, history, quotes and the warehouse's batches, then starts a new line from
 * the first batch or refills the fields from the stored line. Taking a batch, history row or quote
 * changes the shared form, which holds the figures that are later written. btnOKClick checks them
 * against the chosen batch and its stock before writing. The variant decides where sales and
 * orders part: storage, history query, stock checks and the source of prices.
 */
#include "sales/windows/sale_line_dialog.h"

#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/moving_average.h"
#include "sales/sale.h"
#include "sales/sale_line.h"
#include "ui/combo_fill.h"
#include "ui/documents/box_questions.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

// The field names have to match columns of the query in the variant's historySql. historyRowTaken
// also reads ls_lsj, which is not listed here, so the query must deliver it as well.
QList<LineGridColumn> historyColumns()
{
    return {
        {QStringLiteral("ls_xsrq"), QStringLiteral("销售日期")},
        {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
        {QStringLiteral("ls_dj"), QStringLiteral("销售单价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("ls_sl"), QStringLiteral("数量"), ColumnFormat::Qty},
        {QStringLiteral("ls_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::SalePrice},
    };
}

// Of these fields quoteRowTaken reads kb_bj alone; the preset price g_sj stands beside it for
// comparison.
QList<LineGridColumn> quoteColumns()
{
    return {
        {QStringLiteral("kb_bjrq"), QStringLiteral("报价日期")},
        {QStringLiteral("kb_bj"), QStringLiteral("报价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("u_name"), QStringLiteral("报价人")},
        {QStringLiteral("kb_note"), QStringLiteral("备注")},
    };
}

// Both scratch targets store retail and cost in ts_ columns where document lines use ls_ columns,
// so reading and writing a line ask this first.
bool scratch(LineTarget t)
{
    return t == LineTarget::ScratchNew || t == LineTarget::ScratchRow;
}

}  // namespace

// Resets the form to quantity 1 and no discount, so it has to run before a stored line is filled
// in. The return value carries the goods' figures that the form does not hold.
SaleGoods showSaleGoods(ui::LineDialog& d, db::TF_DataModule& dm, const common::RunState& s, const QString& goods,
                        const QString& customer)
{
    ui::fillUnitCombo(d.comDw, dm, s, goods);
    // Index 0 stands for the base unit: unitPrice treats it so, and the prices set below are for
    // that unit.
    if (d.comDw->count() > 0)
        d.comDw->setCurrentIndex(0);
    db::Dataset g(QStringLiteral("goods"), dm.ADOConn);
    g.setSql(QStringLiteral("select * from jxc_goods where g_sn=? order by id limit 1"), {goods});
    g.open();
    d.lGsn->setText(goods);
    d.lGname->setText(g.fieldByName(u"g_name").asString());
    d.lGgxh->setText(g.fieldByName(u"gg_name").asString());
    d.lDw->setText(g.fieldByName(u"dw_name").asString());
    d.lZczh->setText(g.fieldByName(u"color_name").asString());
    d.lSccs->setText(g.fieldByName(u"g_sccs").asString());
    d.lGbz->setText(g.fieldByName(u"g_bz").asString());
    SaleGoods out;
    out.presetPurchase = g.fieldByName(u"g_jj").asFloat();
    out.retail = g.fieldByName(u"g_lsj").asFloat();
    out.totalStock = g.fieldByName(u"g_kc").asString();
    const QString level = common::getCustomerPriceType(dm, s, customer);
    double price = g.fieldByName(u"g_sj").asFloat();
    // Level 1000 keeps g_sj. Another level takes its own price column, unless that column is 0,
    // which counts as no price set. With g_sj 100, a level price of 85 gives 85 and a level price
    // of 0 gives 100.
    if (level != u"1000") {
        const double levelPrice = g.fieldByName(common::priceLevelColumn(level)).asFloat();
        if (levelPrice != 0)
            price = levelPrice;
    }
    d.form.setPrice(price);
    d.form.discount = 1;
    d.form.qty = 1;
    return out;
}

ui::LineDialogLayout saleLineLayout()
{
    ui::LineDialogLayout l;
    l.caption = QStringLiteral("商品信息(商品销售)");
    l.inputsTitle = QStringLiteral("销售信息");
    l.priceLabel = QStringLiteral("参考售价");
    l.historyTab = QStringLiteral("客户消费该商品记录");
    l.quotesTab = QStringLiteral("报价记录");
    l.historyColumns = historyColumns();
    l.quotesColumns = quoteColumns();
    l.historyDataset = QStringLiteral("Q_XsLs");
    l.quotesDataset = QStringLiteral("Q_Khbj");
    l.priceButton = true;
    return l;
}

// Sets just the layout and the history query. The struct's defaults supply the rest: the kXS
// storage, the object name and the stock check.
SaleLineVariant saleLineVariant()
{
    SaleLineVariant v;
    v.layout = saleLineLayout();
    v.historySql = saleHistorySql;
    return v;
}

TF_Spxs_Sele::TF_Spxs_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host,
                           LineTarget target, QString goods, std::int64_t lineId, QWidget* parent)
    : TF_Spxs_Sele(dm, state, host, target, std::move(goods), lineId, saleLineVariant(), parent)
{
}

// The base class reads variant.layout before variant_ takes the variant over by move; base classes
// are constructed before members, so the layout is still whole at that point. The host is kept as
// a reference and must outlive the dialog, as FormActivate calls it. The batch query belongs to
// the data module and is shared by name.
TF_Spxs_Sele::TF_Spxs_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host,
                           LineTarget target, QString goods, std::int64_t lineId, SaleLineVariant variant,
                           QWidget* parent)
    : ui::LineDialog(dm, state, variant.layout, saleKind().priceScope, parent),
      variant_(std::move(variant)),
      host_(host),
      target_(target),
      goods_(std::move(goods)),
      lineId_(lineId),
      batches_(dm.query(u"Q_Tkcpc"))
{
    setObjectName(variant_.objectName);
    // The option is set by replacing the whole form, which drops the values it held. That is why
    // it happens here, before FormActivate puts any figures into it.
    if (!variant_.reservesStock) {
        LineFormOptions o = form.options();
        o.unroundedTaxPriceOnRate = true;
        form = LineForm(o);
    }
    tlsj = new ui::NumberEdit(this);
    tlsj->setObjectName(QStringLiteral("tlsj"));
    // The retail price follows the goods, the unit or the row taken and is not typed, yet
    // lineValues reads it back from this field when the line is written.
    tlsj->setEnabled(false);
    tcbj = new ui::NumberEdit(this);
    tcbj->setObjectName(QStringLiteral("tcbj"));
    lzhj = new QLabel(this);
    lzhj->setObjectName(QStringLiteral("lzhj"));
    tyxq = new QLabel(this);
    tyxq->setObjectName(QStringLiteral("tyxq"));
    tscrq = new QLabel(this);
    tscrq->setObjectName(QStringLiteral("tscrq"));
    gkc1 = new QLabel(this);
    gkc1->setObjectName(QStringLiteral("gkc1"));
    addInput(QStringLiteral("零售价"), tlsj);
    addInput(QStringLiteral("折后价"), lzhj);
    addInput(QStringLiteral("有效期至"), tyxq);
    addInput(QStringLiteral("生产日期"), tscrq);
    addInput(QStringLiteral("当前库存"), gkc1);
    addInput(QStringLiteral("基本单位成本价"), tcbj);

    // A sale takes its batch from the warehouse's stock: the batch fields only show it.
    tph->setReadOnly(true);
    tmjph->setReadOnly(true);
    setFieldShown(tdate1, false);
    setFieldShown(dateYxq, false);
    chkYxq->hide();

    gridBatches = addBatchTab(*tabs, batches_);
    tabBatches = gridBatches->parentWidget();
    // takeBatch does not refresh the discounted price itself, so showDerived has to follow it.
    connect(gridBatches, &QTableView::clicked, this, [this](const QModelIndex& i) {
        takeBatch(i.row());
        showDerived();
    });
    // The net price and the cost field follow the inputs.
    for (ui::NumberEdit* e : {tsl, tdj, tdzl, ttax, ttaxdj, tzje})
        connect(e, &QLineEdit::editingFinished, this, &TF_Spxs_Sele::showDerived);
    // Price and discount are the two factors of the discounted price, so it also moves while they
    // are being typed, not just when the field is left.
    for (ui::NumberEdit* e : {tdj, tdzl})
        connect(e, &ui::NumberEdit::valueEdited, this, [this](double) { showDerived(); });
}

// The order of steps matters. The document context comes first, because customer, warehouse and
// date steer the queries; goods and batches are loaded before the line is filled, because fillNew
// takes the first batch; visibility is settled last, over whatever the shared base has set.
void TF_Spxs_Sele::FormActivate()
{
    ui::applyFontSize(this, state_.formFontSize);
    doc_ = host_.context(target_ == LineTarget::PendingLine ? DocTarget::Pending : DocTarget::Entry);
    // Both settings must hold before the cost field is shown. When either is off, the cost is
    // still calculated and written with the line.
    const bool costShown = state_.allowEditSaleCost && state_.canEditSaleCost;

    const SaleGoods g = showSaleGoods(*this, dm_, state_, goods_, doc_.partyCode);
    presetPurchase_ = g.presetPurchase;
    baseRetail_ = g.retail;
    tlsj->setValue(baseRetail_);

    dm_.openQuery(*history_, variant_.historySql(state_), saleHistoryParams(state_, goods_, doc_.partyCode));
    dm_.openQuery(*quotes_, customerQuotesSql(), {goods_, doc_.partyCode});
    // Without quotes for this customer and goods the tab is left out. The loop further down hides
    // it as well for operators who may not see sale prices.
    tabs->setTabVisible(tabs->indexOf(tabQuotes), !quotes_->isEmpty());
    dm_.openQuery(batches_, stockBatchesSql(), {goods_, doc_.warehouseCode});
    tabs->setCurrentWidget(tabBatches);

    // A cost to start from, for one base unit in the document's warehouse. fillNew leaves it
    // alone, while fillFromLine replaces it with the cost stored in the line.
    tcbj->setValue(posting::getCostPriceAt(dm_, state_, goods_, doc_.warehouseCode, doc_.date.left(10)));
    if (writesNewLine(target_))
        fillNew();
    else
        fillFromLine();
    // This has to come after fillFromLine, which has just put the line's stored cost into the
    // field.
    if (!costShown)   // a hidden cost is always the cost at the document's date
        tcbj->setValue(posting::getCostPriceAt(dm_, state_, goods_, doc_.warehouseCode, doc_.date.left(10)));
    form.settle();
    showForm();
    showDerived();
    applyFormats();
    tlsj->setDisplayFormat(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol));
    tcbj->setDisplayFormat(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol));
    applyVisibility();
    lScjj->hide();
    // The batch tab shows no price: it stays for operators who do not see them.
    tabs->setVisible(true);
    for (int i : {tabs->indexOf(tabHistory), tabs->indexOf(tabQuotes)})
        if (!seesPrices(state_, PriceScope::Sale))
            tabs->setTabVisible(i, false);
    // These fields were added by this dialog, so their visibility is set here, after
    // applyVisibility.
    setFieldShown(tlsj, state_.retailPriceEnabled);
    setFieldShown(lzhj, onWithPriceRight(state_, state_.discountEnabled, PriceScope::Sale));
    setFieldShown(tcbj, costShown);
    // A sale needs both the right to see prices and the setting to edit them before its total is
    // shown. Without the edit setting, price and tax price are locked too.
    if (variant_.reservesStock) {
        setFieldShown(tzje, seesPrices(state_, PriceScope::Sale) && state_.allowEditSalePrice);
        tdj->setEnabled(state_.allowEditSalePrice);
        ttaxdj->setEnabled(state_.allowEditSalePrice);
    } else {
        // An order's total can always be typed; its price only where the settings allow.
        setFieldShown(tzje, seesPrices(state_, PriceScope::Sale));
        tdj->setEnabled(!seesPrices(state_, PriceScope::Sale) || state_.allowEditSalePrice);
        ttaxdj->setEnabled(true);
    }
    tsl->setFocus();
}

// A new line starts from the first batch the query returns. The customer price set here lasts only
// when the warehouse has no batch of the goods; otherwise takeBatch(0) replaces it with
// unitPrice(0). In that case the batch stays blank with a stock of 0.
void TF_Spxs_Sele::fillNew()
{
    form.taxRate = state_.defaultTaxRate;
    form.setPrice(common::getCustomerPrice(dm_, state_, doc_.partyCode, goods_).toDouble());
    tbz->clear();
    showBatch({}, 0);
    if (!batches_.isEmpty())
        takeBatch(0);
}

// Reads the stored line back into form and fields, from the table that belongs to the target.
// Quantity, price and tax figures come from the line, not from the current price of the goods, so
// opening a line does not reprice it.
void TF_Spxs_Sele::fillFromLine()
{
    const DocStorage& table = linesOf(*variant_.storage, target_);
    const LineRepository repo(dm_, table);
    const LineMoney m = repo.money(lineId_);
    form.setPrice(m.price);
    form.discount = m.discount;
    form.qty = m.qty;
    form.taxRate = m.taxRate;
    form.taxPrice = m.taxPrice;
    const posting::Batch b{repo.text(lineId_, QStringLiteral("t_ph")), repo.text(lineId_, QStringLiteral("t_yxq")),
                           repo.text(lineId_, QStringLiteral("t_scrq")), repo.text(lineId_, QStringLiteral("t_mjph"))};
    // The stock is looked up again as it stands now. A batch the warehouse no longer has shows 0
    // here; btnOKClick tells it apart from a batch with no stock through has_value().
    showBatch(b, posting::batchStockOf(dm_, goods_, doc_.warehouseCode, b).value_or(0));
    tlsj->setValue(repo.text(lineId_, scratch(target_) ? QStringLiteral("ts_lsj") : QStringLiteral("ls_lsj")).toDouble());
    tbz->setText(repo.text(lineId_, name(table.line.remark)));
    const QString unit = repo.text(lineId_, QStringLiteral("dw_name"));
    const int i = comDw->findText(unit);
    // findText gives -1 for a unit the goods no longer has, and the combo then keeps its
    // selection.
    if (i >= 0)
        comDw->setCurrentIndex(i);
    lDw->setText(unit);
    tcbj->setValue(repo.text(lineId_, scratch(target_) ? QStringLiteral("ts_cbj2") : QStringLiteral("ls_cbj2")).toDouble());
}

// The one place where batch and stock change, so that the fields shown agree with batch_ and
// stock_, which btnOKClick checks and lineValues writes. An empty batch with 0 clears the choice.
void TF_Spxs_Sele::showBatch(const posting::Batch& b, double stock)
{
    batch_ = b;
    stock_ = stock;
    tph->setText(b.ph);
    tmjph->setText(b.mjph);
    tyxq->setText(b.yxq);
    tscrq->setText(b.scrq);
    const QString shown = db::realText(stock);
    gkc1->setText(shown);
    lKc->setText(shown);
}

// The price after discount is for display and is not stored: a price of 80 at discount 0.9 shows
// 72.
void TF_Spxs_Sele::showDerived()
{
    lzhj->setText(common::formatNumber(form.price * form.discount,
                                       common::amountEditFormat(state_.amountDecimals, state_.currencySymbol)));
}

// The old batch is cleared first, so a row outside the list leaves no batch and a stock of 0
// instead of the previous choice. On a valid row quantity and unit start over, also when a stored
// line is being changed, and a price or quantity typed before is lost.
void TF_Spxs_Sele::takeBatch(int row)
{
    showBatch({}, 0);
    if (row < 0 || row >= batches_.recordCount())
        return;
    // fieldByName reads the dataset's current row, so the move has to come before the batch is
    // read.
    batches_.moveTo(row);
    showBatch({batches_.fieldByName(u"t_ph").asString(), batches_.fieldByName(u"t_yxq").asString(),
               batches_.fieldByName(u"t_scrq").asString(), batches_.fieldByName(u"t_mjph").asString()},
              batches_.fieldByName(u"t_sl").asFloat());
    form.qtyChanged(1);
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);
    // The combo is back on the base unit by now, and unitPrice(0) gives that unit's price and also
    // resets the retail price.
    form.unitPicked(unitPrice(0));
    showForm();
}

// Returns the price for the unit at this combo index and, as a side effect, puts that unit's
// retail price into tlsj. Index 0 or below is the base unit. A sale asks for the customer's price;
// a kind that reserves no stock takes levelUnitPrice, where an empty unit stands for the base
// unit.
double TF_Spxs_Sele::unitPrice(int index)
{
    if (index <= 0) {
        tlsj->setValue(baseRetail_);
        if (!variant_.reservesStock)
            return levelUnitPrice(dm_, state_, doc_.partyCode, goods_, {});
        return common::getCustomerPrice(dm_, state_, doc_.partyCode, goods_).toDouble();
    }
    const QString unit = comDw->itemText(index);
    tlsj->setValue(dm_.getSqlValue(QStringLiteral("select g_lsj from jxc_goodsdw where g_sn=? and dw_name=?"), {goods_, unit})
                       .toDouble());
    if (!variant_.reservesStock)
        return levelUnitPrice(dm_, state_, doc_.partyCode, goods_, unit);
    return common::getCustomerUnitPrice(dm_, state_, doc_.partyCode, goods_, unit).toDouble();
}

// A price taken from the history or a quote is for the base unit and stays as taken.
void TF_Spxs_Sele::historyRowTaken(int row)
{
    if (row < 0 || row >= history_->recordCount())
        return;
    history_->moveTo(row);
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);
    // The quantity is set before priceChanged, so that what the form works out from the new price
    // starts from this row's quantity.
    form.qty = history_->fieldByName(u"ls_sl").asFloat();
    form.priceChanged(history_->fieldByName(u"ls_dj").asFloat());
    tlsj->setValue(history_->fieldByName(u"ls_lsj").asFloat());
    showDerived();
}

// Unlike a history row, a quote leaves the quantity as entered. With the unit back on base, the
// retail price has to be the goods' own again.
void TF_Spxs_Sele::quoteRowTaken(int row)
{
    if (row < 0 || row >= quotes_->recordCount())
        return;
    quotes_->moveTo(row);
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);
    form.priceChanged(quotes_->fieldByName(u"kb_bj").asFloat());
    tlsj->setValue(baseRetail_);
    showDerived();
}

// Builds the columns of the row to write. The cost field holds the cost of one base unit: at cost
// 2.5, factor 10 and quantity 3, the unit cost is 25 and the total cost 75. Text goes through
// safeText, and retail, cost and factor are rounded to 8 decimals.
ColumnValues TF_Spxs_Sele::lineValues(const LineMoney& money, double factor) const
{
    const DocStorage& table = linesOf(*variant_.storage, target_);
    const bool rows = scratch(target_);
    const QString unit = comDw->currentText();
    const auto col = [rows](const char* line, const char* scratchRow) {
        return QString::fromLatin1(rows ? scratchRow : line);
    };
    const double cost = tcbj->value();
    const double unitCost = cost * factor;
    double totalCost = money.qty * unitCost;
    // Rounding applies to the line's total, not to the unit cost: 3 at 3.3333 makes 9.9999, stored
    // as 10 with 2 total decimals.
    if (state_.roundTotals)
        totalCost = db::roundTo(totalCost, state_.totalDecimals);
    const auto stored = [](double v) { return db::Value(db::roundTo(v, 8)); };
    ColumnValues v{
        {QStringLiteral("g_sn"), goods_},
        {QStringLiteral("dw_name"), unit},
        {QStringLiteral("g_sptm"), common::getUnitBarcode(dm_, state_, goods_, unit)},
        {QStringLiteral("t_ph"), common::safeText(batch_.ph.trimmed())},
        {QStringLiteral("t_mjph"), common::safeText(batch_.mjph.trimmed())},
        {QStringLiteral("t_scrq"), batch_.scrq},
        {QStringLiteral("t_yxq"), batch_.yxq},
        {name(table.line.remark), common::safeText(tbz->text().trimmed())},
        {col("ls_lsj", "ts_lsj"), stored(tlsj->value())},
        {col("ls_cbj2", "ts_cbj2"), stored(cost)},
        {col("ls_cbj", "ts_cbj"), stored(unitCost)},
        {col("ls_zcb", "ts_zcb"), stored(totalCost)},
        {col("g_zhxs", "ts_zhdj"), stored(factor)},
    };
    // Passed for a new scratch row alone; the values for a changed row leave t_zp out.
    if (target_ == LineTarget::ScratchNew)
        v.emplace_back(QStringLiteral("t_zp"), QString());
    // The names of the money columns differ by table, so the repository supplies them for the same
    // table the line is written to.
    for (auto& m : LineRepository(dm_, table).moneyValues(money))
        v.push_back(std::move(m));
    return v;
}

// Checks and writes the line. A refused check or an exception returns before accept(), so the
// dialog stays open with its inputs.
void TF_Spxs_Sele::btnOKClick()
{
    // A value still being typed has not reached the form yet, and the checks below read the form,
    // not the fields.
    flushTypedFields();
    try {
        const QString unit = comDw->currentText();
        // With multiple units switched off each quantity counts as base units, so the factor is 1.
        const double factor = state_.multiUnitEnabled ? common::getUnitFactor(dm_, goods_, unit) : 1;
        SaleLineInput in;
        in.goods = goods_;
        in.discount = form.discount;
        in.qty = form.qty;
        in.unitFactor = factor;
        in.price = form.price;
        in.stock = stock_;
        in.batchExists = posting::batchStockOf(dm_, goods_, doc_.warehouseCode, batch_).has_value();
        // When a line is changed its own id is passed along, so that it can be told from the other
        // lines booked on the batch; a new line passes 0.
        in.booked = bookedOnBatch(dm_, linesOf(*variant_.storage, target_), doc_.number, doc_.operatorName, goods_,
                                  batch_, writesNewLine(target_) ? 0 : lineId_);
        in.checksStock = variant_.reservesStock;
        in.expiredMayBeRefused = variant_.reservesStock;
        if (!variant_.reservesStock)
            in.priceCheckDecimals = 2;
        in.batchNo = batch_.ph;
        in.expiry = batch_.yxq;
        in.presetPurchasePrice = presetPurchase_;
        in.baseCost = tcbj->value();
        ui::BoxQuestions ask(this);
        if (!checkSaleLine(state_, in, dm_.clock().today(), ask))
            return;
        // The form gives the money its final shape only after the checks have passed, and showForm
        // then displays the figures that are about to be written.
        const LineMoney money = form.written(false, factor, saleGoodsMoveAtApproval(state_));
        showForm();
        written_ = writeLine(dm_, *variant_.storage, target_, doc_, lineId_, lineValues(money, factor));
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    accept();
}

void TF_Spxs_Sele::FormClose()
{
    closeHistory();
    batches_.close();
}

// Qt's accept() and reject() both end in done(), so the datasets are closed after OK and after
// cancelling alike.
void TF_Spxs_Sele::done(int result)
{
    FormClose();
    ui::LineDialog::done(result);
}

}  // namespace sales
