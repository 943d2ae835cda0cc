/*
 * Enters or changes one purchase receipt line for the goods code and target the caller gives.
 * FormActivate has to run before OK, because it fetches the document into doc_, which the write
 * needs; it also loads the goods, units, history and quotes, then either starts a new line or
 * reads the stored one. Taking a history or quote row replaces part of the form. OK turns the form
 * into column values and writes them with the same doc_, target_ and lineId_. PurchaseLineShape
 * supplies the storage, layout, history SQL and received-quantity rule, so the same flow serves
 * more than one kind of line.
 */
#include "purchasing/windows/receipt_line_dialog.h"

#include "common/documents/doc_numbering.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "purchasing/receipt.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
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
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

// The history query has to return more than these fields: historyRowTaken also reads dw_name,
// t_mjph and t_scrq, which have no column here.
QList<LineGridColumn> historyColumns()
{
    return {
        {QStringLiteral("j_jhrq"), QStringLiteral("供货日期")},
        {QStringLiteral("j_sn"), QStringLiteral("单据号")},
        {QStringLiteral("jh_dj"), QStringLiteral("单价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("jh_sl"), QStringLiteral("数量"), ColumnFormat::Qty},
        {QStringLiteral("jh_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("t_ph"), QStringLiteral("批号")},
        {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
    };
}

// Of these fields only gb_bj goes beyond the grid, through quoteRowTaken. There is no unit among
// them, which is why a taken quote goes with the first unit of the combo.
QList<LineGridColumn> quoteColumns()
{
    return {
        {QStringLiteral("gb_bjrq"), QStringLiteral("报价日期")},
        {QStringLiteral("gb_bj"), QStringLiteral("报价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("g_jj"), QStringLiteral("预设进价"), ColumnFormat::Amount, ColumnShow::Price},
        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ColumnFormat::Amount, ColumnShow::SalePrice},
        {QStringLiteral("u_name"), QStringLiteral("报价人")},
        {QStringLiteral("gb_note"), QStringLiteral("备注")},
    };
}

}  // namespace

// Hands back the record it displayed, so that FormActivate takes the last price, shelf life and
// unit from the same read instead of loading the goods twice.
ReceiptGoods showPurchaseGoods(ui::LineDialog& d, db::TF_DataModule& dm, const QString& goods)
{
    const ReceiptGoods g = loadReceiptGoods(dm, goods);
    d.lGsn->setText(g.code);
    d.lGname->setText(g.name);
    d.lGgxh->setText(g.model);
    d.lDw->setText(g.unit);
    d.lZczh->setText(g.registration);
    d.lSccs->setText(g.maker);
    d.lGbz->setText(g.remark);
    return g;
}

ui::LineDialogLayout receiptLineLayout()
{
    ui::LineDialogLayout l;
    l.caption = QStringLiteral("商品信息(采购进货)");
    l.inputsTitle = QStringLiteral("进货信息");
    l.priceLabel = QStringLiteral("参考进价");
    l.historyTab = QStringLiteral("该商品进货记录");
    l.quotesTab = QStringLiteral("报价记录");
    l.historyColumns = historyColumns();
    l.quotesColumns = quoteColumns();
    l.historyDataset = QStringLiteral("Q_JhLs");
    l.quotesDataset = QStringLiteral("Q_Zjbj");
    return l;
}

// Names only the layout, so the other shape members keep their defaults: storage kCJ,
// receiptHistorySql, receiptGoodsMoveAtApproval and no placeholder date.
TF_Cgjh_Sele::TF_Cgjh_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host,
                           LineTarget target, QString goods, std::int64_t lineId, QWidget* parent)
    : TF_Cgjh_Sele(dm, state, host, target, std::move(goods), lineId, PurchaseLineShape{.layout = receiptLineLayout()},
                   parent)
{
}

// The base is built before the members, so shape.layout is read before shape is moved into shape_.
// The host is kept by reference and has to outlive the dialog.
TF_Cgjh_Sele::TF_Cgjh_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host,
                           LineTarget target, QString goods, std::int64_t lineId, PurchaseLineShape shape,
                           QWidget* parent)
    : ui::LineDialog(dm, state, shape.layout, receiptKind().priceScope, parent),
      shape_(std::move(shape)),
      host_(host),
      target_(target),
      goods_(std::move(goods)),
      lineId_(lineId)
{
    setObjectName(QStringLiteral("TF_Cgjh_Sele"));
}

void TF_Cgjh_Sele::FormActivate()
{
    ui::applyFontSize(this, state_.formFontSize);
    // Only PendingLine asks the host for the pending document; every other target, ScratchNew
    // included, asks for the entry one.
    doc_ = host_.context(target_ == LineTarget::PendingLine ? DocTarget::Pending : DocTarget::Entry);

    ui::fillUnitCombo(comDw, dm_, state_, goods_);
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);

    const ReceiptGoods g = showPurchaseGoods(*this, dm_, goods_);
    lKc->setText(common::getStockQty(dm_, doc_.warehouseCode, goods_));
    // As every amount shows: the currency symbol and the decimals of the settings.
    lScjj->setText(QStringLiteral("上次进价：")
                   + common::formatNumber(g.lastPrice.toDouble(),
                                          common::amountEditFormat(state_.amountDecimals, state_.currencySymbol)));
    shelfLifeMonths_ = g.shelfLifeMonths;
    // The starting price of a new line. For a stored line, fillFromLine replaces it with the price
    // saved there.
    form.setPrice(purchasePrice(dm_, state_, goods_, g.unit, true));

    dm_.openQuery(*history_, shape_.historySql(state_), receiptHistoryParams(state_, goods_, doc_.partyCode));
    dm_.openQuery(*quotes_, supplierQuotesSql(), {goods_, doc_.partyCode});
    // Tab 1 exists for the user only if this supplier has quoted these goods, and then it opens
    // first; with no quotes it is hidden and the history in tab 0 is shown.
    const bool quotes = !quotes_->isEmpty();
    tabs->setTabVisible(1, quotes);
    tabs->setCurrentIndex(quotes ? 1 : 0);

    chkYxq->setChecked(false);
    if (writesNewLine(target_))
        fillNew();
    else
        fillFromLine();
    // Comes after either fill, so that it works on the complete set of price, discount, quantity
    // and tax before showForm displays them.
    form.settle();
    showForm();
    applyFormats();
    applyVisibility();
    tsl->setFocus();
}

// Leaves the price alone, since FormActivate has already set it.
void TF_Cgjh_Sele::fillNew()
{
    form.discount = 1;
    form.taxRate = state_.defaultTaxRate;
    tbz->clear();
    tph->clear();
    tmjph->clear();
    tdate1->setText(dm_.clock().todayText());
    // Setting the text from code does not make the field lose focus, so its exit handling is
    // called by hand.
    tdate1Exit();
}

void TF_Cgjh_Sele::fillFromLine()
{
    const DocStorage& table = linesOf(*shape_.storage, target_);
    const LineRepository repo(dm_, table);
    const LineMoney m = repo.money(lineId_);
    form.setPrice(m.price);
    form.discount = m.discount;
    form.qty = m.qty;
    form.taxRate = m.taxRate;
    form.taxPrice = m.taxPrice;
    tph->setText(repo.text(lineId_, QStringLiteral("t_ph")));
    tmjph->setText(repo.text(lineId_, QStringLiteral("t_mjph")));
    tbz->setText(repo.text(lineId_, name(table.line.remark)));
    const QString expiry = repo.text(lineId_, QStringLiteral("t_yxq"));
    setExpiry(expiry);
    // Has to follow setExpiry, as it overrides what that made of the placeholder.
    if (shape_.placeholderShowsToday && expiry == u"0000-00") {
        dateYxq->setDate(dm_.clock().today());
        chkYxq->setChecked(false);
    }
    tdate1->setText(repo.text(lineId_, QStringLiteral("t_scrq")));
    const QString unit = repo.text(lineId_, QStringLiteral("dw_name"));
    const int i = comDw->findText(unit);
    // findText gives -1 for a unit missing from the list; the combo then stays where FormActivate
    // put it, while lDw still shows the stored unit.
    if (i >= 0)
        comDw->setCurrentIndex(i);
    lDw->setText(unit);
}

// Index 0 is priced with the same flag that FormActivate passes for the goods' own unit; other
// indexes pass false.
double TF_Cgjh_Sele::unitPrice(int index)
{
    return purchasePrice(dm_, state_, goods_, comDw->itemText(index), index == 0);
}

void TF_Cgjh_Sele::historyRowTaken(int row)
{
    // With three records, rows 0 to 2 pass; -1, the row of an invalid Qt index, and 3 are ignored.
    if (row < 0 || row >= history_->recordCount())
        return;
    history_->moveTo(row);
    const int i = comDw->findText(history_->fieldByName(u"dw_name").asString());
    if (i >= 0)
        comDw->setCurrentIndex(i);
    tph->setText(history_->fieldByName(u"t_ph").asString());
    tmjph->setText(history_->fieldByName(u"t_mjph").asString());
    setExpiry(history_->fieldByName(u"t_yxq").asString());
    tdate1->setText(history_->fieldByName(u"t_scrq").asString());
    tdate1Exit();
    // Kept last, so the row's price and quantity stand whatever the unit change and the date
    // handling did to the form before.
    form.takeHistory(history_->fieldByName(u"jh_dj").asFloat(), history_->fieldByName(u"jh_sl").asFloat());
}

void TF_Cgjh_Sele::quoteRowTaken(int row)
{
    if (row < 0 || row >= quotes_->recordCount())
        return;
    quotes_->moveTo(row);
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);
    form.takeQuote(quotes_->fieldByName(u"gb_bj").asFloat());
}

// The remark column's name comes from the storage because it differs between line tables, while
// the other names here are fixed and must exist in each table used.
ColumnValues TF_Cgjh_Sele::lineValues(const LineMoney& money) const
{
    const DocStorage& table = linesOf(*shape_.storage, target_);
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

void TF_Cgjh_Sele::btnOKClick()
{
    flushTypedFields();
    // A refused form stops here with a notice, before any question is asked or anything is
    // written.
    if (const std::optional<QString> refusal = form.refusal()) {
        ui::notice(*refusal, this);
        return;
    }
    try {
        if (!confirmWrite(common::safeText(tph->text().trimmed()), expiryForWriting()))
            return;
        const QString unit = comDw->currentText();
        // Without multiple units the factor is 1 and no lookup is made.
        const double factor = state_.multiUnitEnabled ? common::getUnitFactor(dm_, goods_, unit) : 1;
        const LineMoney money = form.written(target_ == LineTarget::ScratchNew, factor, shape_.movedFollowsQty(state_));
        showForm();
        written_ = writeLine(dm_, *shape_.storage, target_, doc_, lineId_, lineValues(money));
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    // Reached only after writeLine has returned, so a failed write leaves the dialog open with the
    // user's input.
    accept();
}

void TF_Cgjh_Sele::FormClose()
{
    closeHistory();
}

// Qt sends accept, reject and closing the dialog through done, so FormClose runs whichever way the
// dialog ends.
void TF_Cgjh_Sele::done(int result)
{
    FormClose();
    ui::LineDialog::done(result);
}

}  // namespace purchasing
