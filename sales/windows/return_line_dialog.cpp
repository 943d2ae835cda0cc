/*
 * Fills, prices and writes one line of a customer return. Activation loads the document's context
 * first, because its customer and warehouse feed the queries that follow. A new line then starts
 * from the first batch row, an existing one from its stored values, and both go through the shared
 * form, which showForm puts on screen. Picks from the batch, history and quote tabs change that
 * same form. On OK the money is taken out of the form, lineValues turns it into columns and
 * writeLine stores them; done closes the batch dataset however the dialog ends.
 */
#include "sales/windows/return_line_dialog.h"

#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/moving_average.h"
#include "sales/sale.h"
#include "sales/texts.h"
#include "sales/windows/sale_line_dialog.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace sales {

using namespace common::documents;

namespace {

ui::LineDialogLayout returnLineLayout()
{
    ui::LineDialogLayout l = saleLineLayout();
    l.caption = QStringLiteral("商品信息(销售退货)");
    l.inputsTitle = QStringLiteral("退货信息");
    l.priceLabel = QStringLiteral("退货单价");
    return l;
}

// Separates scratch rows from lines of a document. The answer chooses between column names such as
// ts_lsj and th_lsj, so a further scratch target would have to be added here too.
bool scratch(LineTarget t)
{
    return t == LineTarget::ScratchNew || t == LineTarget::ScratchRow;
}

// The batch rows of the goods in the warehouse, any quantity, earliest expiry first.
constexpr char16_t kBatchRows[] =
    u"select a.*,b.g_name,b.g_lsj from jxc_tkc a left join jxc_goods b on b.id=(select min(id) from jxc_goods "
    u"where g_sn=a.g_sn) where a.g_sn=? and a.ck_sn=? order by a.t_yxq,a.id desc";

}  // namespace

// The host is kept by reference and must outlive the dialog. batches_ is bound to the data
// module's own dataset Q_Tkcpc. No query runs yet, since the document's context is read only in
// FormActivate.
TF_Xsth_Sele::TF_Xsth_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host, LineTarget target,
                           QString goods, std::int64_t lineId, QWidget* parent)
    : ui::LineDialog(dm, state, returnLineLayout(), PriceScope::Sale, parent),
      host_(host),
      target_(target),
      goods_(std::move(goods)),
      lineId_(lineId),
      batches_(dm.query(u"Q_Tkcpc"))
{
    setObjectName(QStringLiteral("TF_Xsth_Sele"));
    tlsj = new ui::NumberEdit(this);
    tlsj->setObjectName(QStringLiteral("tlsj"));
    tlsj->setEnabled(false);
    addInput(QStringLiteral("零售价"), tlsj);
    tph->setMaxLength(32);
    tmjph->setMaxLength(32);
    tbz->setMaxLength(60);
    gridBatches = addBatchTab(*tabs, batches_);
    connect(gridBatches, &QTableView::clicked, this, [this](const QModelIndex& i) { takeBatch(i.row()); });
}

// The order matters: doc_ comes before the queries that bind its customer and warehouse, and
// batches_ is opened before takeBatch(0) reads its first row. The form is settled and shown after
// either way of filling it.
void TF_Xsth_Sele::FormActivate()
{
    ui::applyFontSize(this, state_.formFontSize);
    doc_ = host_.context(target_ == LineTarget::PendingLine ? DocTarget::Pending : DocTarget::Entry);
    const SaleGoods g = showSaleGoods(*this, dm_, state_, goods_, doc_.partyCode);
    lKc->setText(g.totalStock);
    baseRetail_ = g.retail;
    tlsj->setValue(baseRetail_);

    dm_.openQuery(*history_, saleHistorySql(state_), saleHistoryParams(state_, goods_, doc_.partyCode));
    dm_.openQuery(*quotes_, customerQuotesSql(), {goods_, doc_.partyCode});
    tabs->setTabVisible(tabs->indexOf(tabQuotes), !quotes_->isEmpty());
    dm_.openQuery(batches_, QString::fromUtf16(kBatchRows), {goods_, doc_.warehouseCode});
    tabs->setCurrentWidget(gridBatches->parentWidget());
    chkYxq->setChecked(false);
    dateYxq->setDisplayFormat(state_.expiryToDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));

    if (writesNewLine(target_)) {
        form.taxRate = state_.defaultTaxRate;
        tbz->clear();
        takeBatch(0);
        // This lookup is needed besides the one in takeBatch, which sets no price when the
        // warehouse has no batch row. An empty answer leaves the form's price alone, where
        // converting it would have set 0.
        const QString customerPrice = common::getCustomerPrice(dm_, state_, doc_.partyCode, goods_);
        if (!customerPrice.isEmpty())
            form.setPrice(customerPrice.toDouble());
    } else {
        fillFromLine();
    }
    form.settle();
    showForm();
    applyFormats();
    tlsj->setDisplayFormat(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol));
    applyVisibility();
    lScjj->hide();
    setFieldShown(tlsj, state_.retailPriceEnabled);
    // The price is locked in one case only: the operator sees sale prices and the setting forbids
    // editing them. Whoever does not see them keeps the field enabled.
    tdj->setEnabled(!seesPrices(state_, PriceScope::Sale) || state_.allowEditSalePrice);
    tsl->setFocus();
}

// Reads the line back from the table that target_ selects, so document lines and scratch rows
// share this code. The literal column names must stay the ones lineValues writes.
void TF_Xsth_Sele::fillFromLine()
{
    const DocStorage& table = linesOf(kXT, target_);
    const LineRepository repo(dm_, table);
    const LineMoney m = repo.money(lineId_);
    form.setPrice(m.price);
    form.discount = m.discount;
    form.qty = m.qty;
    form.taxRate = m.taxRate;
    form.taxPrice = m.taxPrice;
    tph->setText(repo.text(lineId_, QStringLiteral("t_ph")));
    tmjph->setText(repo.text(lineId_, QStringLiteral("t_mjph")));
    setExpiry(repo.text(lineId_, QStringLiteral("t_yxq")));
    tdate1->setText(repo.text(lineId_, QStringLiteral("t_scrq")));
    tlsj->setValue(repo.text(lineId_, scratch(target_) ? QStringLiteral("ts_lsj") : QStringLiteral("th_lsj")).toDouble());
    tbz->setText(repo.text(lineId_, name(table.line.remark)));
    const QString unit = repo.text(lineId_, QStringLiteral("dw_name"));
    if (const int i = comDw->findText(unit); i >= 0)
        comDw->setCurrentIndex(i);
    lDw->setText(unit);
    // Batch number and expiry are already filled in above, so this finds the stock of the stored
    // batch. The ifnull lets a stock row without an expiry match an empty one.
    lKc->setText(dm_.getSqlValue(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and t_ph=? and "
                                                "ifnull(t_yxq,'')=? order by id limit 1"),
                                 {goods_, doc_.warehouseCode, tph->text(), expiryForWriting()}));
}

// Serves a click on the batch tab and the first proposal for a new line. With no batch rows even
// row 0 is out of range, since 0 >= 0, and is handled like a negative row.
void TF_Xsth_Sele::takeBatch(int row)
{
    if (row < 0 || row >= batches_.recordCount()) {
        // Without a batch row the goods come back as typed: nothing is proposed.
        tph->clear();
        tmjph->clear();
        // Both dates start from today, and quantity 0 keeps btnOKClick from accepting the line
        // until a quantity is entered.
        setExpiry(dm_.clock().todayText());
        tdate1->setText(dm_.clock().todayText());
        form.qtyChanged(0);
        lKc->setText(QStringLiteral("0"));
        showForm();
        return;
    }
    batches_.moveTo(row);
    tph->setText(batches_.fieldByName(u"t_ph").asString());
    tmjph->setText(batches_.fieldByName(u"t_mjph").asString());
    tdate1->setText(batches_.fieldByName(u"t_scrq").asString());
    setExpiry(batches_.fieldByName(u"t_yxq").asString());
    lKc->setText(batches_.fieldByName(u"t_sl").asString());
    form.qtyChanged(1);
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);
    form.unitPicked(unitPrice(0));
    showForm();
}

// Index 0 is the base unit, and -1, which Qt reports for no selection, is treated alike. Higher
// indexes look the price up by the unit's name. An empty answer converts to 0.
double TF_Xsth_Sele::unitPrice(int index)
{
    if (index <= 0)
        return common::getCustomerPrice(dm_, state_, doc_.partyCode, goods_).toDouble();
    return common::getCustomerUnitPrice(dm_, state_, doc_.partyCode, goods_, comDw->itemText(index)).toDouble();
}

void TF_Xsth_Sele::historyRowTaken(int row)
{
    if (row < 0 || row >= history_->recordCount())
        return;
    history_->moveTo(row);
    form.takeHistory(history_->fieldByName(u"ls_dj").asFloat(), history_->fieldByName(u"ls_sl").asFloat());
    showForm();
}

void TF_Xsth_Sele::quoteRowTaken(int row)
{
    if (row < 0 || row >= quotes_->recordCount())
        return;
    quotes_->moveTo(row);
    form.takeQuote(quotes_->fieldByName(u"kb_bj").asFloat());
    showForm();
}

ColumnValues TF_Xsth_Sele::lineValues(const LineMoney& money, double factor) const
{
    const DocStorage& table = linesOf(kXT, target_);
    const bool rows = scratch(target_);
    const QString unit = comDw->currentText();
    // The two tables differ in more than a prefix: the unit factor is g_zhxs on a return line and
    // ts_zhdj on a scratch row.
    const auto col = [rows](const char* line, const char* scratchRow) {
        return QString::fromLatin1(rows ? scratchRow : line);
    };
    // The cost is taken as of the document's day, the first ten characters of its date, and scaled
    // to the chosen unit. A cost of 2 with factor 12 gives 24, and quantity 3 then makes the total
    // 72.
    const double unitCost = posting::getCostPriceAt(dm_, state_, goods_, doc_.warehouseCode, doc_.date.left(10)) * factor;
    double totalCost = money.qty * unitCost;
    if (state_.roundTotals)
        totalCost = db::roundTo(totalCost, state_.totalDecimals);
    const auto stored = [](double v) { return db::Value(db::roundTo(v, 8)); };
    ColumnValues v{
        {QStringLiteral("g_sn"), goods_},
        {QStringLiteral("dw_name"), unit},
        {QStringLiteral("g_sptm"), common::getUnitBarcode(dm_, state_, goods_, unit)},
        {QStringLiteral("t_ph"), common::safeText(tph->text().trimmed())},
        {QStringLiteral("t_mjph"), common::safeText(tmjph->text().trimmed())},
        {QStringLiteral("t_scrq"), tdate1->text().trimmed()},
        {QStringLiteral("t_yxq"), expiryForWriting()},
        {name(table.line.remark), common::safeText(tbz->text().trimmed())},
        {col("th_lsj", "ts_lsj"), stored(tlsj->value())},
        {col("th_cbj", "ts_cbj"), stored(unitCost)},
        {col("th_zcb", "ts_zcb"), stored(totalCost)},
        {col("g_zhxs", "ts_zhdj"), stored(factor)},
    };
    for (auto& m : LineRepository(dm_, table).moneyValues(money))
        v.push_back(std::move(m));
    return v;
}

// Closes the dialog only once the line is written. A refused quantity, a declined question or an
// exception returns false and leaves it open.
bool TF_Xsth_Sele::btnOKClick()
{
    flushTypedFields();
    if (form.qty <= 0) {
        ui::notice(QString::fromUtf16(kQtyRefusal), this);
        return false;
    }
    try {
        const QString batch = common::safeText(tph->text().trimmed());
        // One stock row with this batch and expiry is enough, whatever its quantity. Null and
        // empty count as equal, so goods stocked without a batch number raise no question. The
        // batch is trimmed and cleaned exactly as lineValues does it, so the one checked is the
        // one written.
        const bool known = !dm_.getSqlValue(QStringLiteral("select 1 from jxc_tkc where g_sn=? and ck_sn=? and "
                                                           "ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? limit 1"),
                                            {goods_, doc_.warehouseCode, batch, expiryForWriting()})
                                .isEmpty();
        if (!known && !ui::confirm(QString::fromUtf16(kReturnBatchUnknownQuestion), this))
            return false;
        const QString unit = comDw->currentText();
        const double factor = state_.multiUnitEnabled ? common::getUnitFactor(dm_, goods_, unit) : 1;
        const LineMoney money = form.written(false, factor, false);
        showForm();
        written_ = writeLine(dm_, kXT, target_, doc_, lineId_, lineValues(money, factor));
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    accept();
    return true;
}

// QDialog sends both accept and reject through done, so the datasets are closed on either way out.
// batches_ belongs to the data module and would not be closed by destroying the dialog.
void TF_Xsth_Sele::done(int result)
{
    closeHistory();
    batches_.close();
    ui::LineDialog::done(result);
}

}  // namespace sales
