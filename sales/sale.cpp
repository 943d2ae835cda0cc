/*
 * Turns scanned barcodes into sale lines, supplies the sale's part of the shared document
 * handling, and builds the queries and print values around it. A scan finds goods held by the
 * warehouse, then the barcode's unit, price and batch, goes through its refusals and questions,
 * and only then opens a transaction to renumber and write the line. SaleRules is mostly a thin
 * layer that reads settings from the RunState passed in and forwards saving and approval to free
 * functions. The descriptor, the trade and the rules are shared constants, while the lines live in
 * jxc_lsxssp.
 */
#include "sales/sale.h"

#include "common/capital_amount.h"
#include "common/documents/goods_trade.h"
#include "common/number_format.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/header_change.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/balances.h"
#include "posting/batch_stock.h"
#include "posting/moving_average.h"
#include "posting/settlement.h"
#include "sales/sale_approval.h"
#include "sales/texts.h"

namespace sales {

using namespace common::documents;

namespace {

// Starts from customerKind and adds what a sale has of its own. Both line queries join the goods
// row with the smallest id for the code, so a code present on several goods rows does not double a
// line. The entry query binds the document number and then the operator; the document query binds
// the number alone.
DocKind makeSaleKind()
{
    DocKind k = customerKind(kXS);
    k.caption = QStringLiteral("商品销售");
    k.pendingCaption = QStringLiteral("待审核销售单");
    // The name of a line carries the label of the extra barcode scanned and the gift mark.
    k.entryLinesSql = QStringLiteral(
        "select a.*,ifnull(b.g_name,'')||ifnull(a.g_tmbz,'')||ifnull(a.t_zp,'') as g_name,b.g_jm,b.g_jj,b.gg_name,"
        "b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_bzq,b.g_yjlx,a.ls_dj*a.ls_dzl as sj "
        "from jxc_lsxssp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
        "where a.gl_djh=? and a.a_name=? order by a.id");
    // Each part of the name goes through ifnull because one null operand makes the whole || result
    // null, which would blank the name of a line without a label or mark.
    k.documentLinesSql = QStringLiteral(
        "select a.*,ifnull(b.g_name,'')||ifnull(a.g_tmbz,'')||ifnull(a.t_zp,'') as g_name,b.gg_name,b.color_name,"
        "b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,a.ls_dj*a.ls_dzl as sj "
        "from jxc_lsxssp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
        "where a.gl_djh=? order by a.id");
    k.settleSide = QStringLiteral("xs");
    k.entryRight = {QStringLiteral("xsgl"), 1};
    k.saveQuestionApprove = QString::fromUtf16(kSaveApproveQuestion).arg(QStringLiteral("销售退货查询"));
    k.saveQuestionPending = QString::fromUtf16(kSaleSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核销售单");
    k.deletedLogText = QStringLiteral("删除商品销售单：");
    k.lastLineDeletedLogText = QStringLiteral("因删除单据的所有商品而删除商品销售单：");
    return k;
}

// An empty result means totals stay unrounded, which is different from 0, rounding to whole units.
std::optional<int> totalsRounding(const common::RunState& s)
{
    return s.roundTotals ? std::optional<int>(s.totalDecimals) : std::nullopt;
}

}  // namespace

QString minDiscountText(double minimum, bool resetToNone)
{
    QString t = QString::fromUtf16(kMinDiscountRefusal).arg(db::realText(minimum));
    if (resetToNone)
        t += QString::fromUtf16(kDiscountResetNote);
    return t;
}

QString batchShortText(const QString& goods, bool negativeAllowed)
{
    return QString::fromUtf16(negativeAllowed ? kBatchShortQuestion : kBatchShortRefusal).arg(goods);
}

QString noStockRowText(const QString& goodsName, bool negativeAllowed)
{
    if (!negativeAllowed)
        return batchShortText(goodsName, false);
    return QString::fromUtf16(kNoStockRowQuestion).arg(goodsName);
}

QString lowPrepaymentText(const QString& prepayment)
{
    return QString::fromUtf16(kLowPrepaymentQuestion).arg(prepayment);
}

// The kind keeps a pointer to the storage, not a copy, so the storage must outlive it.
DocKind customerKind(const DocStorage& storage)
{
    DocKind k;
    k.storage = &storage;
    k.partyMissingText = QString::fromUtf16(kCustomerMissing);
    k.staffFlag = QStringLiteral("u_xs");
    k.handlersAreCustomerSalesmen = true;
    k.priceScope = PriceScope::Sale;
    k.partyEditRight = {QStringLiteral("qtcz"), 3};
    return k;
}

const DocKind& saleKind()
{
    static const DocKind kind = makeSaleKind();
    return kind;
}

bool saleGoodsMoveAtApproval(const common::RunState& s)
{
    return !s.goodsIssueEnabled;
}

// ---- saving --------------------------------------------------------------------------------

const GoodsTrade kSaleTrade{.kind = &kXS,
                            .orders = &kXD,
                            .originalNo = "gl_djh2",
                            .ordersOn = &common::RunState::salesOrderEnabled,
                            .movesLater = &common::RunState::goodsIssueEnabled,
                            .paidDefault = &common::RunState::salePaidDefault,
                            .printsOnSave = &common::RunState::printSalesOnSave,
                            .settleDifference = posting::settleSalesDifference};

ColumnValues saleHeaderValues(const DocHeader& d, const common::RunState& s)
{
    ColumnValues v = goodsTradeHeaderValues(s, kSaleTrade, d);
    // The pending list shows the sales whose ls_dhbz is 0: a saved sale starts there.
    v.push_back({QStringLiteral("ls_dhbz"), 0});
    return v;
}

void afterSaleHeader(db::TF_DataModule& dm, const common::RunState& s, const QString& number, const DocHeader& d)
{
    afterGoodsTradeHeader(dm, s, number, d, kSaleTrade);
}

// ---- the rules -------------------------------------------------------------------------------

ColumnValues SaleRules::headerValues(const common::RunState& state, const DocHeader& header) const
{
    return saleHeaderValues(header, state);
}

bool SaleRules::datedToTheSecond(const common::RunState& s) const
{
    return s.saleTimeToSecond;
}

ScanOutcome SaleRules::scan(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& request,
                            Questions& ask) const
{
    return scanSaleBarcode(dm, state, request, ask);
}

bool SaleRules::cellEditable(const common::RunState& s, CellField field) const
{
    // Prices are the customer's unless the settings let the operator change them.
    if (field == CellField::Price || field == CellField::TaxPrice)
        return s.allowEditSalePrice;
    return true;
}

bool SaleRules::lineCellEditable(const common::RunState& s, CellField field,
                                 const std::function<QString(const QString& column)>& stored) const
{
    // A gift line refuses every field but the quantity, whatever allowEditSalePrice says; the rest
    // falls through to the general rule.
    if (field != CellField::Qty && stored(QStringLiteral("t_zp")) == QStringView(kGiftMark))
        return false;
    return cellEditable(s, field);
}

CellEditRules SaleRules::cellRules(const common::RunState& state) const
{
    CellEditRules r = DocumentRules::cellRules(state);
    r.minDiscount = state.minDiscount;
    return r;
}

void SaleRules::afterCellEdit(db::TF_DataModule& dm, const common::RunState& state, std::int64_t lineId,
                              CellField field) const
{
    if (field != CellField::Qty)
        return;
    // The line's cost follows its quantity.
    const LineRepository lines(dm, kXS);
    const double cost = lines.text(lineId, QStringLiteral("ls_cbj")).toDouble();
    const double qty = lines.text(lineId, QStringLiteral("ls_sl")).toDouble();
    dm.execSql(QStringLiteral("update jxc_lsxssp set ls_zcb=? where id=?"),
               {storedFigure(db::roundTo(cost * qty, lineDecimals(state).amount)), db::Value(qint64(lineId))});
}

QString SaleRules::belowMinDiscountText(const common::RunState& state) const
{
    return minDiscountText(state.minDiscount, true);
}

bool SaleRules::confirmSave(db::TF_DataModule& dm, const common::RunState& state, const DocHeader& header,
                            Questions& ask) const
{
    return confirmSaleSave(dm, state, header, ask);
}

bool SaleRules::askBeforeApproval(db::TF_DataModule& dm, const common::RunState& state, const DocRef& doc,
                                  const ApprovalValues* values, Questions& ask) const
{
    return askBeforeSaleApproval(dm, state, doc, values, ask);
}

QString SaleRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    return approveSale(dm, state, doc.number, doc.headerId).refusal;
}

ApprovalOutcome SaleRules::approveWith(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc,
                                       const ApprovalValues& values) const
{
    return saveCheckedValueTab2(dm, state, doc, values);
}

QString SaleRules::pendingFilter() const
{
    // A null ls_dhbz counts as pending, like the 0 that saleHeaderValues writes. The query this
    // fragment goes into must name the header table a.
    return QStringLiteral("ifnull(a.ls_dhbz,0)=0");
}

const SaleLineKind& SaleRules::saleLine() const
{
    static const SaleLineKind kind{saleHistorySql, false};
    return kind;
}

const SaleRules& saleRules()
{
    static const SaleRules rules;
    return rules;
}

// ---- the barcode box -----------------------------------------------------------------------

QString goodsOfBarcodeInStock(db::TF_DataModule& dm, const common::RunState& s, const QString& barcode,
                              const QString& warehouse)
{
    // Collects the goods codes the barcode can stand for, then keeps those with a stock row. The
    // stock test runs before min, so if codes 00000001 and 00000002 share a barcode and only the
    // second is held here, the second is returned. Values are pushed in the order of the question
    // marks: the barcode once, or three times with units on, then the warehouse.
    QString sql = QStringLiteral("select min(c.g_sn) from (select g_sn from jxc_goods where g_sptm=?");
    db::Params params{barcode};
    if (s.multiUnitEnabled) {
        sql += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=?"
                              " union select g_sn from jxc_goodstm where g_sptm=?");
        params.push_back(barcode);
        params.push_back(barcode);
    }
    sql += QStringLiteral(") c where exists (select 1 from jxc_kcsp k where k.g_sn=c.g_sn and k.ck_sn=?");
    params.push_back(warehouse);
    if (!s.allowNegativeStock)
        sql += QStringLiteral(" and k.kc_sl>0");
    sql += u')';
    return dm.getSqlValue(sql, params);
}

namespace {

// What one scan stands for. The factor says how many of the goods' own unit it holds, and stays 1
// unless a unit barcode matched.
struct ScannedUnit {
    QString unit;
    double factor = 1;
    double retail = 0;
    double price = 0;
    QString label;    // the extra barcode's label, with its leading blank
};

// Starts with the goods' own unit and the customer's price, then lets a closer match replace them.
// An extra barcode changes only the label and ends the search; a unit barcode replaces unit,
// factor, retail and price together. If neither lookup finds the barcode, the goods' own figures
// stand.
ScannedUnit unitOfBarcode(db::TF_DataModule& dm, const common::RunState& s, const ScanRequest& r, const QString& goods,
                          const SaleScanSteps& steps)
{
    ScannedUnit u;
    db::Dataset g(QStringLiteral("goods"), dm.ADOConn);
    g.setSql(QStringLiteral("select dw_name,g_lsj from jxc_goods where g_sn=? order by id limit 1"), {goods});
    g.open();
    u.unit = g.fieldByName(u"dw_name").asString();
    u.retail = g.fieldByName(u"g_lsj").asFloat();
    u.price = common::getCustomerPrice(dm, s, r.party, goods).toDouble();
    if (!s.multiUnitEnabled)
        return u;
    // An extra barcode's row always gives a label of at least its leading blank.
    if (steps.labels) {
        u.label = dm.getSqlValue(
            QStringLiteral("select ' '||ifnull(g_tmbz,'') from jxc_goodstm where g_sn=? and g_sptm=? order by id limit 1"),
            {goods, r.barcode});
        if (!u.label.isEmpty())
            return u;
    }
    db::Dataset unit(QStringLiteral("unit"), dm.ADOConn);
    unit.setSql(QStringLiteral("select dw_name,g_zhxs,g_lsj from jxc_goodsdw where g_sn=? and g_sptm=? order by id limit 1"),
                {goods, r.barcode});
    unit.open();
    if (!unit.isEmpty()) {
        u.unit = unit.fieldByName(u"dw_name").asString();
        u.factor = unit.fieldByName(u"g_zhxs").asFloat();
        u.retail = unit.fieldByName(u"g_lsj").asFloat();
        u.price = steps.unitPresetPrice ? levelUnitPrice(dm, s, r.party, goods, u.unit)
                                        : common::getCustomerUnitPrice(dm, s, r.party, goods, u.unit).toDouble();
    }
    return u;
}

}  // namespace

// Reads the preset price and the level's price from one row and picks between them. For a level
// other than 1000, a level price of 9.5 beside a g_sj of 10 gives 9.5, and a level price of 0
// gives 10. Level 1000 takes g_sj, and a missing row gives 0.
double levelUnitPrice(db::TF_DataModule& dm, const common::RunState& s, const QString& customer, const QString& goods,
                      const QString& unit)
{
    const QString level = common::getCustomerPriceType(dm, s, customer);
    const QString levelColumn = common::priceLevelColumn(level);
    const QString sql = unit.isEmpty()
                            ? QStringLiteral("select g_sj,%1 from jxc_goods where g_sn=? order by id limit 1")
                            : QStringLiteral("select g_sj,%1 from jxc_goodsdw where g_sn=? and dw_name=? order by id limit 1");
    db::Dataset row(QStringLiteral("unitPrice"), dm.ADOConn);
    // The column name has to be put into the text because SQL cannot bind names. The values are
    // bound, one or two of them to match the text chosen above.
    row.setSql(sql.arg(levelColumn), unit.isEmpty() ? db::Params{goods} : db::Params{goods, unit});
    row.open();
    if (row.isEmpty())
        return 0;
    const double levelPrice = row.fieldByName(levelColumn).asFloat();
    return level != u"1000" && levelPrice != 0 ? levelPrice : row.fieldByName(u"g_sj").asFloat();
}

// The refusals and questions come before the transaction, so an early return writes no line and no
// transaction of this function is open while the operator answers. A refusal comes back with its
// text, a question answered with no comes back without one, and in both cases out.number is still
// the number of the request.
ScanOutcome scanSaleBarcode(db::TF_DataModule& dm, const common::RunState& s, const ScanRequest& r, Questions& ask,
                            const SaleScanSteps& steps)
{
    ScanOutcome out;
    out.number = r.number;
    const QString goods = goodsOfBarcodeInStock(dm, s, r.barcode, r.warehouse);
    if (goods.isEmpty()) {
        out.refusal = QString::fromUtf16(kBarcodeNotInWarehouse);
        return out;
    }
    LineRepository lines(dm, *steps.storage);
    if (r.noRepeat && lines.hasGoods(r.number, goods)) {
        out.refusal = QString::fromUtf16(kAlreadyAdded);
        out.clearBox = true;
        return out;
    }
    const ScannedUnit u = unitOfBarcode(dm, s, r, goods, steps);
    const posting::Batch batch = posting::earliestBatchInStock(dm, goods, r.warehouse).value_or(posting::Batch{});

    if (batchExpired(batch.ph, batch.yxq, dm.clock().today())) {
        // Set first so that both the refusal and a no clear the box; a yes takes it back below.
        out.clearBox = true;
        if (s.forbidExpiredSale && steps.expiredMayBeRefused) {
            out.refusal = QString::fromUtf16(kExpiredRefused);
            return out;
        }
        if (!ask.confirm(QString::fromUtf16(kExpiredQuestion)))
            return out;
        out.clearBox = false;
    }
    // The need is one unit of the barcode, counted in the goods' own unit: a box of 12 against a
    // stock of 10 is too little, though goodsOfBarcodeInStock let it through because it only looks
    // for stock above 0.
    if (steps.checksStock && common::getStockQty(dm, r.warehouse, goods).toDouble() < u.factor) {
        if (!s.allowNegativeStock) {
            out.refusal = QString::fromUtf16(kStockBelowRefused);
            return out;
        }
        if (!ask.confirm(QString::fromUtf16(kStockBelowQuestion)))
            return out;
    }

    // A sale may be dated to the second, so only the first ten characters of the date go to the
    // cost lookup.
    const double cost = posting::getCostPriceAt(dm, s, goods, r.warehouse, r.date.left(10));
    const double price = db::roundTo(u.price, s.amountDecimals);
    const std::optional<int> totals = totalsRounding(s);
    const auto rounded = [&](double v) { return totals ? db::roundTo(v, *totals) : v; };
    const bool follows = saleGoodsMoveAtApproval(s);

    db::Transaction tx(dm.ADOConn);
    // The number may change here, so the steps below use out.number and not r.number; otherwise
    // the line could land under a different number.
    out.number = ensureFreeBeforeAdd(dm, *steps.storage, r.number, r.date, r.operatorName);
    // A line is merged only for the same operator, goods and barcode, so a piece and a box of the
    // same goods with their own barcodes stay separate lines.
    const std::optional<std::int64_t> same =
        s.mergeSameBarcode && steps.mergesSameBarcode ? lines.operatorLine(out.number, r.operatorName, goods, r.barcode) : std::nullopt;
    if (same) {
        const LineMoney m = addOneUnit(lines.money(*same), u.factor, totals, follows);
        ColumnValues values = lines.moneyValues(m);
        // The total uses the ls_cbj already on the line, not the cost looked up above, so it
        // agrees with the line's own cost: 2.5 for 3 units gives 7.5.
        values.emplace_back(QStringLiteral("ls_zcb"),
                            storedFigure(rounded(lines.text(*same, QStringLiteral("ls_cbj")).toDouble() * m.qty)));
        lines.update(*same, values);
        out.lineId = *same;
    } else {
        // ls_cbj is the cost of the scanned unit and ls_cbj2 that of the goods' own unit. At a
        // cost of 2 and a factor of 12 they are 24 and 2, and ls_zcb is 24 because a new line
        // starts with one scanned unit.
        ColumnValues values{
            {QStringLiteral("gl_djh"), out.number},
            {QStringLiteral("g_sn"), goods},
            {QStringLiteral("a_name"), r.operatorName},
            {QStringLiteral("ls_zhje"), storedFigure(price)},
            {QStringLiteral("ls_lsj"), storedFigure(u.retail)},
            {QStringLiteral("g_zhxs"), storedFigure(u.factor)},
            {QStringLiteral("dw_name"), u.unit},
            {QStringLiteral("g_sptm"), r.barcode},
            {QStringLiteral("ls_cbj"), storedFigure(cost * u.factor)},
            {QStringLiteral("ls_zcb"), storedFigure(rounded(cost * u.factor))},
            {QStringLiteral("ls_cbj2"), storedFigure(cost)},
            {QStringLiteral("t_ph"), batch.ph},
            {QStringLiteral("t_yxq"), batch.yxq},
            {QStringLiteral("t_scrq"), batch.scrq},
            {QStringLiteral("t_mjph"), batch.mjph},
            {QStringLiteral("gl_djh2"), QString()},
            {QStringLiteral("t_zp"), QString()},
        };
        // The line queries put the stored label behind the goods name, where its leading blank
        // keeps the two apart.
        if (steps.labels)
            values.emplace_back(QStringLiteral("g_tmbz"), u.label);
        for (auto& v : lines.moneyValues(
                 scannedLine(price, s.defaultTaxRate, u.factor, s.amountDecimals, totals, follows)))
            values.push_back(std::move(v));
        out.lineId = lines.insert(values);
    }
    // The renumbering and the line become permanent together here, so no step between them and
    // this commit should return early.
    tx.commit();
    return out;
}

// ---- the line dialog's tabs ----------------------------------------------------------------

QString saleHistorySql(const common::RunState& s)
{
    // saleHistoryParams must be called with the same showCustomerHistory, since the customer's
    // question mark is in the text only when it is on.
    QString sql = QStringLiteral(
        "select b.ls_xsrq,a.gl_djh,a.ls_dj,a.ls_sl,a.ls_zje,a.ls_lsj,a.dw_name from jxc_lsxssp a,jxc_lsxsd b "
        "where a.gl_djh=b.gl_djh and b.ls_status=1 and a.g_sn=?");
    if (s.showCustomerHistory)
        sql += QStringLiteral(" and b.kh_sn=?");
    return sql + QStringLiteral(" order by a.gl_djh desc,a.id desc limit 20");
}

db::Params saleHistoryParams(const common::RunState& s, const QString& goods, const QString& customer)
{
    if (s.showCustomerHistory)
        return {goods, customer};
    return {goods};
}

QString customerQuotesSql(bool oldestFirst)
{
    // Left joins keep a quote whose goods or user row is gone, and the min(id) match keeps each
    // quote to one row.
    return QStringLiteral(
               "select a.kb_bjrq,a.kb_bj,b.g_jj,b.g_sj,c.u_name,a.kb_note from jxc_khbj a "
               "left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
               "left join jxc_user c on c.id=(select min(id) from jxc_user where u_sn=a.u_sn) "
               "where a.g_sn=? and a.kh_sn=? order by ")
           + (oldestFirst ? QStringLiteral("a.id limit 10") : QStringLiteral("a.id desc limit 10"));
}

QString stockBatchesSql(bool newestFirst)
{
    // Equal expiry dates fall back to the newest row first. SQLite puts null first in an ascending
    // order, so a batch with a null t_yxq leads the list.
    return QStringLiteral(
               "select a.g_sn,(select g_name from jxc_goods where g_sn=a.g_sn order by id limit 1) as g_name,a.t_sl,"
               "a.t_ph,a.t_yxq,a.t_scrq,a.t_mjph from jxc_tkc a where a.g_sn=? and a.ck_sn=? and a.t_sl>0 order by ")
           + (newestFirst ? QStringLiteral("a.id desc") : QStringLiteral("a.t_yxq,a.id desc"));
}

// ---- printing the sale on screen -----------------------------------------------------------

std::vector<std::pair<QString, QString>> saleEntryPrintVariables(db::TF_DataModule& dm, const common::RunState& s,
                                                                 const DocHeader& h, const EntryNames& names)
{
    const TradeHeader& t = h.trade;
    db::Dataset c(QStringLiteral("customer"), dm.ADOConn);
    c.setSql(QStringLiteral("select * from jxc_khxx where kh_sn=? order by id limit 1"), {h.party});
    c.open();
    const auto customer = [&c](const char16_t* column) { return c.fieldByName(column).asString(); };
    const double balance = posting::getPartyLatestBalance(dm, s, h.party, posting::kCustomerKind);
    // The sum comes from the stored lines, while the header values come from the screen. SQLite's
    // total gives 0.0 for no lines, where sum would give null.
    const double beforeTax =
        dm.getSqlValue(QStringLiteral("select total(ls_je) from jxc_lsxssp where gl_djh=?"), {h.number}).toDouble();
    auto variables = common::tradeEntryPrintVariables(s, h, names);
    // ljqkje is the balance as it would stand with this sale: a balance of 500, 120 due and 100
    // received give 520. For yf2 the sum before tax is first written with two decimals and then
    // turned into a capital amount.
    variables.insert(variables.end(), {
        {QStringLiteral("khName"), names.party},
        {QStringLiteral("khLxr"), customer(u"kh_lxr")},
        {QStringLiteral("khTele"), customer(u"kh_tele")},
        {QStringLiteral("khAddress"), customer(u"kh_address")},
        {QStringLiteral("khNote"), customer(u"kh_note")},
        {QStringLiteral("xkzh"), customer(u"kh_xkzh")},
        {QStringLiteral("zczh"), customer(u"kh_zczh")},
        {QStringLiteral("khqk"), db::realText(balance)},
        {QStringLiteral("ljqkje"), db::realText(balance + t.due - t.paid)},
        {QStringLiteral("yf2"), common::getCapitalAmount(common::formatNumber(beforeTax, QStringLiteral("#.00")))},
    });
    return variables;
}

}  // namespace sales
