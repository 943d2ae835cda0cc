/*
 * Fills, checks and writes one line of a purchase return. FormActivate loads doc_ first, because
 * the batch list, the stock lookups and the write depend on it; it then proposes a batch for a new
 * line or reads the stored one back. The stock of the chosen batch lives in the label lKc, and
 * btnOKClick reads it from there to judge the quantity. The batch dataset belongs to the data
 * module and is reopened on each activation and closed in done.
 */
#include "purchasing/windows/return_line_dialog.h"

#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "purchasing/purchase_return.h"
#include "purchasing/receipt.h"
#include "purchasing/texts.h"
#include "purchasing/windows/receipt_line_dialog.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace purchasing {

using namespace common::documents;

namespace {

// Built on the receipt's line layout, so a change made there reaches the return dialog too, apart
// from the three texts replaced here.
ui::LineDialogLayout returnLineLayout()
{
    ui::LineDialogLayout l = receiptLineLayout();
    l.caption = QStringLiteral("商品信息(采购退货)");
    l.inputsTitle = QStringLiteral("退货信息");
    l.priceLabel = QStringLiteral("退货单价");
    return l;
}

// The batches of the goods with stock in the warehouse, newest row first.
constexpr char16_t kBatchRows[] =
    u"select a.*,b.g_name from jxc_tkc a left join jxc_goods b on b.id=(select min(id) from jxc_goods "
    u"where g_sn=a.g_sn) where a.t_sl>0 and a.g_sn=? and a.ck_sn=? order by a.id desc";

}  // namespace

// host_ and batches_ are references: the host and the data module must outlive the dialog.
TF_Cgth_Sele::TF_Cgth_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host, LineTarget target,
                           QString goods, std::int64_t lineId, QWidget* parent)
    : ui::LineDialog(dm, state, returnLineLayout(), PriceScope::Cost, parent),
      host_(host),
      target_(target),
      goods_(std::move(goods)),
      lineId_(lineId),
      batches_(dm.query(u"Q_Tkcpc"))
{
    setObjectName(QStringLiteral("TF_Cgth_Sele"));
    // Qt applies these lengths to texts set by code as well as to typed ones, so a longer stored
    // value is cut when it is loaded.
    tph->setMaxLength(32);
    tmjph->setMaxLength(32);
    tbz->setMaxLength(60);
    gridBatches = ui::addBatchTab(*tabs, batches_, true);
    connect(gridBatches, &QTableView::clicked, this, [this](const QModelIndex& i) { takeBatch(i.row()); });
}

// Runs on each showing. The document context and the unit list must be in place before any price
// or batch is taken, since unitPrice reads the combo and the batch query needs the warehouse.
void TF_Cgth_Sele::FormActivate()
{
    ui::applyFontSize(this, state_.formFontSize);
    doc_ = host_.context(target_ == LineTarget::PendingLine ? DocTarget::Pending : DocTarget::Entry);
    ui::fillUnitCombo(comDw, dm_, state_, goods_);
    // Index 0 matters beyond the display: unitPrice passes on whether the first unit is the one
    // priced.
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);
    showPurchaseGoods(*this, dm_, goods_);
    form.setPrice(unitPrice(0));

    // Quotes are asked for these goods from the document's supplier, and their tab shows only when
    // there are some. The history tab stays hidden, matching the empty historyRowTaken.
    dm_.openQuery(*quotes_, supplierQuotesSql(), {goods_, doc_.partyCode});
    tabs->setTabVisible(tabs->indexOf(tabHistory), false);
    tabs->setTabVisible(tabs->indexOf(tabQuotes), !quotes_->isEmpty());
    dm_.openQuery(batches_, QString::fromUtf16(kBatchRows), {goods_, doc_.warehouseCode});
    tabs->setCurrentWidget(gridBatches->parentWidget());
    chkYxq->setChecked(false);
    dateYxq->setDisplayFormat(state_.expiryToDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));

    // A new line starts at discount 1, the full price, and takes batch row 0, which is the newest
    // because the query sorts by id descending. With no batch in stock takeBatch(0) leaves an
    // empty batch and quantity 0.
    if (writesNewLine(target_)) {
        form.discount = 1;
        form.taxRate = state_.defaultTaxRate;
        tbz->clear();
        takeBatch(0);
    } else {
        fillFromLine();
    }
    form.settle();
    showForm();
    applyFormats();
    applyVisibility();
    // The return has no total of its own: the amounts follow price, quantity and discount.
    setFieldShown(tzje, false);
    lScjj->hide();
    // Without the right to see cost prices the whole tab area goes, the batch list included; the
    // batch fields were filled before this and keep their values.
    const bool prices = seesPrices(state_, PriceScope::Cost);
    tabs->setVisible(prices);
    tsl->setFocus();
}

void TF_Cgth_Sele::fillFromLine()
{
    // The target decides which table holds the line, so the money and the remark column are read
    // through that table's shape instead of fixed names.
    const DocStorage& table = linesOf(kCT, target_);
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
    tbz->setText(repo.text(lineId_, name(table.line.remark)));
    const QString unit = repo.text(lineId_, QStringLiteral("dw_name"));
    if (const int i = comDw->findText(unit); i >= 0)
        comDw->setCurrentIndex(i);
    lDw->setText(unit);
    // The stock is looked up afresh by batch and expiry, as the line does not supply it here and
    // btnOKClick will compare against this label.
    lKc->setText(db::realText(batchStock(tph->text(), expiryForWriting())));
}

// ifnull lets an empty batch or expiry match rows where the column is null. Of several matching
// rows the one with the lowest id counts.
double TF_Cgth_Sele::batchStock(const QString& batch, const QString& expiry) const
{
    return dm_.getSqlValue(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=? and "
                                          "ifnull(t_yxq,'')=? order by id limit 1"),
                           {goods_, doc_.warehouseCode, batch, expiry})
        .toDouble();
}

// Everything is reset first, so a row outside the list leaves a complete empty state: no batch,
// today's dates, stock 0 and quantity 0. Only then are the values of a valid row laid over it.
void TF_Cgth_Sele::takeBatch(int row)
{
    tph->clear();
    tmjph->clear();
    setExpiry(dm_.clock().todayText());
    tdate1->setText(dm_.clock().todayText());
    form.qtyChanged(0);
    lKc->setText(QStringLiteral("0"));
    if (row >= 0 && row < batches_.recordCount()) {
        batches_.moveTo(row);
        tph->setText(batches_.fieldByName(u"t_ph").asString());
        tmjph->setText(batches_.fieldByName(u"t_mjph").asString());
        tdate1->setText(batches_.fieldByName(u"t_scrq").asString());
        setExpiry(batches_.fieldByName(u"t_yxq").asString());
        lKc->setText(batches_.fieldByName(u"t_sl").asString());
        form.qtyChanged(1);
        // The unit returns to the first one before its price is taken, so that unit and price
        // belong together even if another unit had been chosen.
        if (comDw->count() > 0)
            comDw->setCurrentIndex(0);
        form.unitPicked(unitPrice(0));
    }
    showForm();
}

// A combo without a selection gives index -1 and so price 0, without asking for a purchase price.
double TF_Cgth_Sele::unitPrice(int index)
{
    if (index < 0)
        return 0;
    return purchasePrice(dm_, state_, goods_, comDw->itemText(index), index == 0);
}

// The quoted price is taken for the first unit, so the combo is set back to it before the price
// changes.
void TF_Cgth_Sele::quoteRowTaken(int row)
{
    if (row < 0 || row >= quotes_->recordCount())
        return;
    quotes_->moveTo(row);
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);
    form.takeQuote(quotes_->fieldByName(u"gb_bj").asFloat());
    showForm();
}

// Collects the columns for writeLine. The barcode is the one of the chosen unit, not just of the
// goods, and the money columns come from the repository because they depend on the target's table.
ColumnValues TF_Cgth_Sele::lineValues(const LineMoney& money) const
{
    const DocStorage& table = linesOf(kCT, target_);
    const QString unit = comDw->currentText();
    ColumnValues v{
        {QStringLiteral("g_sn"), goods_},
        {QStringLiteral("dw_name"), unit},
        {QStringLiteral("g_sptm"), common::getUnitBarcode(dm_, state_, goods_, unit)},
        {QStringLiteral("t_ph"), common::safeText(tph->text().trimmed())},
        {QStringLiteral("t_mjph"), common::safeText(tmjph->text().trimmed())},
        {QStringLiteral("t_scrq"), tdate1->text().trimmed()},
        {QStringLiteral("t_yxq"), expiryForWriting()},
        {name(table.line.remark), common::safeText(tbz->text().trimmed())},
    };
    for (auto& m : LineRepository(dm_, table).moneyValues(money))
        v.push_back(std::move(m));
    return v;
}

// Returning false keeps the dialog open with its entries; the line is written only after the
// quantity, stock and batch checks have passed or been confirmed.
bool TF_Cgth_Sele::btnOKClick()
{
    flushTypedFields();
    if (form.qty <= 0) {
        ui::notice(QString::fromUtf16(kReturnQtyRefusal), this);
        return false;
    }
    try {
        const QString unit = comDw->currentText();
        // The factor brings the quantity to the unit the stock is counted in: 2 units of factor 12
        // are 24, which exceeds a stock of 20 by 4. Rounding to 8 places keeps floating-point
        // noise, as in 3 * 0.1 - 0.3, from counting as a shortage.
        const double factor = state_.multiUnitEnabled ? common::getUnitFactor(dm_, goods_, unit) : 1;
        // Held against the stock of the batch taken, never the goods' total.
        if (db::roundTo(form.qty * factor - lKc->text().toDouble(), 8) > 0) {
            if (!state_.allowNegativeStock) {
                ui::notice(QString::fromUtf16(kReturnStockBelowRefused), this);
                return false;
            }
            if (!ui::confirm(QString::fromUtf16(kReturnStockBelowQuestion), this))
                return false;
        }
        // This match is stricter than batchStock: t_mjph and t_scrq must agree too, so a batch
        // number with stock still raises the question when one of them was changed.
        const bool known = !dm_.getSqlValue(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and "
                                                           "ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? and "
                                                           "ifnull(t_mjph,'')=? and ifnull(t_scrq,'')=? limit 1"),
                                            {goods_, doc_.warehouseCode, common::safeText(tph->text().trimmed()),
                                             expiryForWriting(), common::safeText(tmjph->text().trimmed()),
                                             tdate1->text().trimmed()})
                                .isEmpty();
        if (!known && !ui::confirm(QString::fromUtf16(kReturnBatchUnknownQuestion), this))
            return false;
        const LineMoney money = form.written(false, factor, false);
        showForm();
        written_ = writeLine(dm_, kCT, target_, doc_, lineId_, lineValues(money));
    } catch (const std::exception& e) {
        // A failed lookup or write ends here with the dialog still open, so the operator can try
        // again; accept is reached only after writeLine has returned.
        ui::showError(e, this);
        return false;
    }
    accept();
    return true;
}

// QDialog comes through here for accept and reject alike, so the batch dataset is closed whichever
// way the dialog ends.
void TF_Cgth_Sele::done(int result)
{
    closeHistory();
    batches_.close();
    ui::LineDialog::done(result);
}

}  // namespace purchasing
