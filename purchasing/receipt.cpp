/*
 * Defines purchase receipts for the shared document code and holds the purchase helpers that other
 * supplier documents use as well: the base descriptor, the barcode box, the default price and the
 * line history. A scan resolves the barcode to a goods code, picks unit and price, then adds to a
 * line or inserts one, and its result is turned into what the window shows. Run state settings
 * steer most choices, among them the price column, auxiliary units, merging and rounding. Approval
 * and the steps around the header are handed on to other modules, with kReceiptTrade describing
 * the receipt to the shared trade code.
 */
#include "purchasing/receipt.h"

#include "common/documents/goods_trade.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/header_change.h"
#include "common/documents/goods_picker.h"
#include "common/documents/line_repository.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/settlement.h"
#include "purchasing/photos.h"
#include "purchasing/receipt_approval.h"

namespace purchasing {

using namespace common::documents;

namespace {

DocKind makeReceiptKind()
{
    DocKind k = supplierKind(kCJ);
    k.caption = QStringLiteral("采购进货");
    k.pendingCaption = QStringLiteral("待审核采购单");
    // The entry list is filtered by operator as well as number, so lines that two operators enter
    // under one number stay apart; documentLinesSql below takes the number alone. In both, dj is
    // computed as jh_dj times jh_dzl.
    k.entryLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.g_jm,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_bzq,b.g_yjlx,"
        "a.jh_dj*a.jh_dzl as dj from jxc_jhsp a left join jxc_goods b on a.g_sn=b.g_sn "
        "where a.j_sn=? and a.a_name=? order by a.id");
    k.documentLinesSql = QStringLiteral(
        "select a.*, b.g_name, b.gg_name, b.color_name, b.g_sccs, b.g_kc, b.g_bz, b.g_yjlx, a.jh_dj*a.jh_dzl as dj "
        "from jxc_jhsp a left join jxc_goods b on b.g_sn=a.g_sn where a.j_sn=? order by a.id");
    k.settleSide = QStringLiteral("cg");
    k.entryRight = {QStringLiteral("cggl"), 1};
    k.newGoodsRight = {QStringLiteral("cggl"), 18};
    k.saveQuestionApprove = QString::fromUtf16(kSaveApproveQuestion).arg(QStringLiteral("进退货查询"));
    k.saveQuestionPending = QString::fromUtf16(kReceiptSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核进货单");
    k.deletedLogText = QStringLiteral("删除采购进货单：");
    k.lastLineDeletedLogText = QStringLiteral("因删除单据的所有商品而删除采购进货单：");
    return k;
}

}  // namespace

DocKind supplierKind(const DocStorage& storage)
{
    DocKind k;
    // Only the address is kept, so the storage passed in must outlive every descriptor made from
    // it; a temporary would leave the pointer dangling.
    k.storage = &storage;
    k.partyMissingText = QString::fromUtf16(kSupplierMissing);
    k.staffFlag = QStringLiteral("u_cg");
    k.priceScope = PriceScope::Cost;
    k.partyEditRight = {QStringLiteral("qtcz"), 2};
    return k;
}

const DocKind& receiptKind()
{
    // Built on the first call and shared from then on, so callers may keep the reference.
    static const DocKind kind = makeReceiptKind();
    return kind;
}

bool receiptGoodsMoveAtApproval(const common::RunState& s)
{
    // This is the inverse of the setting that kReceiptTrade names as movesLater. Both must go on
    // reading the same one, or scanned lines and the steps after the header would disagree on when
    // goods move.
    return !s.goodsReceiptEnabled;
}

// The settings are given as pointers to members and the settlement as a function, so the shared
// trade code reads the current run state on each use. A changed setting takes effect without
// rebuilding this constant.
const GoodsTrade kReceiptTrade{.kind = &kCJ,
                               .orders = &kCD,
                               .originalNo = "j_sn2",
                               .ordersOn = &common::RunState::purchaseOrderEnabled,
                               .movesLater = &common::RunState::goodsReceiptEnabled,
                               .paidDefault = &common::RunState::purchasePaidDefault,
                               .printsOnSave = &common::RunState::printPurchaseOnSave,
                               .settleDifference = posting::settlePurchaseDifference};

ColumnValues receiptHeaderValues(const DocHeader& d, const common::RunState& s)
{
    return goodsTradeHeaderValues(s, kReceiptTrade, d);
}

void afterReceiptHeader(db::TF_DataModule& dm, const common::RunState& s, const QString& number, const DocHeader& d)
{
    afterGoodsTradeHeader(dm, s, number, d, kReceiptTrade);
}

// ---- the rules -------------------------------------------------------------------------------

ScanOutcome ReceiptRules::scan(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& request,
                               common::documents::Questions&) const
{
    // The scan asks the user nothing, hence the unnamed Questions parameter; any refusal travels
    // back as text in the outcome.
    return purchaseScanOutcome(scanReceiptBarcode(dm, state, request));
}

ScanOutcome purchaseScanOutcome(const ScanResult& result)
{
    ScanOutcome out;
    // Number and line id are copied for every status, because the document may have moved to
    // another number during the scan and the window has to follow it.
    out.number = result.number;
    out.lineId = result.lineId;
    switch (result.status) {
    case ScanResult::Status::NotFound:
        out.refusal = QString::fromUtf16(kBarcodeNotFound);
        break;
    case ScanResult::Status::AlreadyAdded:
        out.refusal = QString::fromUtf16(kAlreadyAdded);
        // Of the three outcomes only a repeated product asks for the box to be cleared here; an
        // unknown barcode leaves clearBox at its default.
        out.clearBox = true;
        break;
    case ScanResult::Status::Added:
        break;
    }
    return out;
}

QString ReceiptRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    // Only the refusal text is passed on; anything else in the result of approveReceipt is dropped
    // here.
    return approveReceipt(dm, state, doc.number, doc.headerId).refusal;
}

ApprovalOutcome ReceiptRules::approveWith(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc,
                                          const ApprovalValues& values) const
{
    return saveCheckedValueTab2(dm, state, doc.number, doc.date, values, doc.headerId);
}

const PurchaseLineKind& ReceiptRules::purchaseLine() const
{
    // The history query is handed over as a function and not as finished text, so it is built from
    // the run state in force when it is called.
    static const PurchaseLineKind kind{receiptHistorySql, false};
    return kind;
}

const ReceiptRules& receiptRules()
{
    static const ReceiptRules rules;
    return rules;
}

// ---- the barcode box -----------------------------------------------------------------------

QString goodsOfBarcode(db::TF_DataModule& dm, const common::RunState& s, const QString& barcode)
{
    // The src column ranks where a barcode was found: 1 for the goods itself, 2 for a unit, 3 for
    // an extra barcode. The lowest rank wins, then the lowest id, so a barcode that is on one
    // product's own record and on another's unit row gives the first product.
    QString sql = QStringLiteral("select g_sn from (select g_sn,1 as src,id from jxc_goods where g_sptm=?");
    db::Params params{barcode};
    if (s.multiUnitEnabled) {
        sql += QStringLiteral(" union all select g_sn,2,id from jxc_goodsdw where g_sptm=?"
                              " union all select g_sn,3,id from jxc_goodstm where g_sptm=?");
        // Each added select brings one more placeholder, so the barcode is bound once for each;
        // the number of values must stay equal to the number of question marks.
        params.push_back(barcode);
        params.push_back(barcode);
    }
    sql += QStringLiteral(") b order by src,id limit 1");
    return dm.getSqlValue(sql, params);
}

QString purchasePriceColumn(const common::RunState& s)
{
    // Any value other than 1 or 2 falls through to g_pjjj. The result is placed into SQL text as a
    // column name, which cannot be bound as a parameter, so it must remain one of these fixed
    // names.
    if (s.purchasePriceDefault == 1)
        return QStringLiteral("g_scjj");
    if (s.purchasePriceDefault == 2)
        return QStringLiteral("g_jj");
    return QStringLiteral("g_pjjj");
}

double purchasePrice(db::TF_DataModule& dm, const common::RunState& s, const QString& goods, const QString& unit,
                     bool baseUnit)
{
    const QString col = purchasePriceColumn(s);
    // The unit is ignored for the base unit. When no row matches, the empty text converts to 0, so
    // a missing unit row shows up as a price of 0 and not as an error.
    if (baseUnit)
        return dm.getSqlValue(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(col), {goods}).toDouble();
    return dm.getSqlValue(QStringLiteral("select %1 from jxc_goodsdw where g_sn=? and dw_name=?").arg(col), {goods, unit})
        .toDouble();
}

ScanResult scanReceiptBarcode(db::TF_DataModule& dm, const common::RunState& s, const ScanRequest& r)
{
    // Receipts allow a repeated barcode to add to its line, subject to mergeSameBarcode.
    return scanPurchaseBarcode(dm, s, r, common::documents::kCJ, true, receiptGoodsMoveAtApproval(s));
}

ScanResult scanPurchaseBarcode(db::TF_DataModule& dm, const common::RunState& s, const ScanRequest& r,
                               const common::documents::DocStorage& kind, bool merges, bool follows)
{
    LineRepository lines(dm, kind);
    ScanResult out;
    out.number = r.number;
    const QString goods = goodsOfBarcode(dm, s, r.barcode);
    // Leaves with the initial status NotFound, before a number is taken or anything is written.
    if (goods.isEmpty())
        return out;
    // The test is on the product and not on the barcode: with noRepeat on, a box's barcode is
    // refused when the same product is already there by its single-piece barcode.
    if (r.noRepeat && lines.hasGoods(r.number, goods)) {
        out.status = ScanResult::Status::AlreadyAdded;
        return out;
    }

    // Starts from the base unit with factor 1; these three values stand unless the barcode turns
    // out to belong to an auxiliary unit.
    QString unit = dm.getSqlValue(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {goods});
    double factor = 1;
    double price = purchasePrice(dm, s, goods, unit, true);
    if (s.multiUnitEnabled) {
        db::Dataset ds(QStringLiteral("unit"), dm.ADOConn);
        ds.setSql(QStringLiteral("select dw_name,g_zhxs,%1 as price from jxc_goodsdw where g_sn=? and g_sptm=? "
                                 "order by id limit 1")
                      .arg(purchasePriceColumn(s)),
                  {goods, r.barcode});
        ds.open();
        // Unit, factor and price are replaced together, since the price belongs to that unit.
        // Scanning a unit row with g_zhxs 12, for example, gives factor 12 and that row's own
        // price. The product's own barcode normally matches no row here and keeps the base unit.
        if (!ds.isEmpty()) {
            unit = ds.fieldByName(u"dw_name").asString();
            factor = ds.fieldByName(u"g_zhxs").asFloat();
            price = ds.fieldByName(u"price").asFloat();
        }
    }
    price = db::roundTo(price, s.amountDecimals);
    // An empty optional tells the line calculation that no rounding of totals is set, which
    // differs from rounding to 0 decimals.
    const std::optional<int> totals = s.roundTotals ? std::optional<int>(s.totalDecimals) : std::nullopt;

    db::Transaction tx(dm.ADOConn);
    // The number may change here, so everything after this point uses out.number; going back to
    // r.number could put the line under another document. Settling the number and writing the line
    // share one transaction.
    out.number = ensureFreeBeforeAdd(dm, kind, r.number, r.date, r.operatorName);
    // The match needs the same operator, product and barcode. One product scanned by its piece
    // barcode and then by its box barcode therefore gives two lines, each with its own unit.
    const std::optional<std::int64_t> same =
        merges && s.mergeSameBarcode ? lines.operatorLine(out.number, r.operatorName, goods, r.barcode) : std::nullopt;
    if (same) {
        // The stored amounts of the line are read, raised by one unit and written back. The price
        // looked up above is not used, so a price already on the line is not replaced by the
        // default.
        lines.writeMoney(*same, addOneUnit(lines.money(*same), factor, totals, follows));
        out.lineId = *same;
    } else {
        ColumnValues values{
            {common::documents::name(kind.number), out.number},
            {QStringLiteral("g_sn"), goods},
            {QStringLiteral("a_name"), r.operatorName},
            {QStringLiteral("dw_name"), unit},
            {QStringLiteral("g_sptm"), r.barcode},
            {QStringLiteral("t_scrq"), r.date},
            {QStringLiteral("t_ph"), QString()},
            {QStringLiteral("t_mjph"), QString()},
            {QStringLiteral("t_yxq"), QStringLiteral("0000-00")},
        };
        // The amount columns take their names from the storage of the kind, as the number column
        // does, which lets the same code serve documents with other column names.
        for (auto& v : lines.moneyValues(scannedLine(price, 0, factor, s.amountDecimals, totals, follows)))
            values.push_back(std::move(v));
        out.lineId = lines.insert(values);
    }
    tx.commit();
    out.status = ScanResult::Status::Added;
    return out;
}

// ---- prices and history of the line dialog -------------------------------------------------

ReceiptGoods loadReceiptGoods(db::TF_DataModule& dm, const QString& goods)
{
    db::Dataset ds(QStringLiteral("goods"), dm.ADOConn);
    ds.setSql(QStringLiteral("select g_sn,g_name,gg_name,dw_name,color_name,g_sccs,g_bz,g_scjj,g_bzq "
                             "from jxc_goods where g_sn=?"),
              {goods});
    ds.open();
    ReceiptGoods g;
    // The code is set before the lookup result is tested, so an unknown product comes back with
    // its code and otherwise empty fields.
    g.code = goods;
    if (ds.isEmpty())
        return g;
    g.name = ds.fieldByName(u"g_name").asString();
    g.model = ds.fieldByName(u"gg_name").asString();
    g.unit = ds.fieldByName(u"dw_name").asString();
    g.registration = ds.fieldByName(u"color_name").asString();
    g.maker = ds.fieldByName(u"g_sccs").asString();
    g.remark = ds.fieldByName(u"g_bz").asString();
    g.lastPrice = ds.fieldByName(u"g_scjj").asString();
    // The conversion cuts off any fraction: 18.5 becomes 18.
    g.shelfLifeMonths = int(ds.fieldByName(u"g_bzq").asFloat());
    return g;
}

QString purchaseHistorySql(const common::RunState& s, const DocStorage& kind, const QString& newestFirst)
{
    const LineColumns& l = kind.line;
    // The statement is put together from two templates, each counting its markers from %1 again.
    // Alias a is the line table and b the header table; the status condition keeps lines of
    // unapproved documents out.
    QString sql = QStringLiteral("select b.%1,a.%2,a.%3,a.%4,a.%5,a.%6,a.%7,a.%8,a.%9,")
                      .arg(name(kind.date), name(kind.number), name(l.price), name(l.qty), name(l.total),
                           name(l.batchNo), name(l.expiry), name(l.produced), name(l.sterileNo))
                  + QStringLiteral("a.%1 from %2 a,%3 b where a.%4=b.%4 and b.%5=1 and a.g_sn=?")
                        .arg(name(l.unit), name(kind.lineTable), name(kind.headerTable), name(kind.number),
                             name(kind.status));
    // This adds a second placeholder, so the values bound must follow the same setting;
    // receiptHistoryParams tests it too, and the two have to change together.
    if (s.showSupplierHistory)
        sql += QStringLiteral(" and b.%1=?").arg(name(kind.party));
    // The order text goes into the statement as it is. It must be a fixed expression using the
    // aliases a and b, never something typed by a user.
    return sql + QStringLiteral(" order by %1 limit 10").arg(newestFirst);
}

QString receiptHistorySql(const common::RunState& s)
{
    // Newest is judged by document number, then by line id, and not by the date column.
    return purchaseHistorySql(s, kCJ, QStringLiteral("a.j_sn desc,a.id desc"));
}

db::Params receiptHistoryParams(const common::RunState& s, const QString& goods, const QString& supplier)
{
    // The order of the values matters: product first, then supplier, as the placeholders stand in
    // the query.
    if (s.showSupplierHistory)
        return {goods, supplier};
    return {goods};
}

QString supplierQuotesSql()
{
    // The left joins keep a quote in the list even when its goods or supplier record is gone; the
    // columns from that record are then null.
    return QStringLiteral(
        "select a.gb_bjrq,a.gb_bj,b.g_jj,b.g_sj,c.u_name,a.gb_note from jxc_ghsbj a "
        "left join jxc_goods b on a.g_sn=b.g_sn left join jxc_user c on a.u_sn=c.u_sn "
        "where a.g_sn=? and a.ghs_sn=? order by a.id limit 10");
}

bool ReceiptRules::deletePending(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                                 const QString& number) const
{
    // Files cannot be rolled back with the database, so the photos go only after the base class
    // reports the deletion done. If it reports false, they stay.
    if (!DocumentRules::deletePending(dm, state, kind, number))
        return false;
    if (state.purchasePhotoEnabled)
        deletePhotos(dm.programFolder(), number);
    return true;
}

void ReceiptRules::afterRenumber(db::TF_DataModule& dm, const common::RunState& state, const QString& from,
                                 const QString& to) const
{
    if (state.purchasePhotoEnabled)
        movePhotos(dm.programFolder(), from, to);
}

std::vector<std::pair<QString, QString>> receiptEntryPrintVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                                    const DocHeader& header,
                                                                    const common::EntryNames& names)
{
    // The general trading variables come first and the supplier's are appended to them.
    auto variables = common::tradeEntryPrintVariables(state, header, names);
    db::Dataset supplier(QStringLiteral("supplier"), dm.ADOConn);
    // If several records share the supplier code, the one with the lowest id is used.
    supplier.setSql(QStringLiteral("select * from jxc_ghsxx where ghs_sn=? order by id limit 1"), {header.party});
    supplier.open();
    const auto column = [&supplier](const char16_t* name) { return supplier.fieldByName(name).asString(); };
    variables.insert(variables.end(), {
        {QStringLiteral("ghsName"), names.party.trimmed()},
        {QStringLiteral("ghsLxr"), column(u"ghs_lxr")},
        {QStringLiteral("ghsTele"), column(u"ghs_tele")},
        {QStringLiteral("ghsAddress"), column(u"ghs_address")},
        {QStringLiteral("xkzh"), column(u"ghs_xkzh")},
        {QStringLiteral("zczh"), column(u"ghs_zczh")},
    });
    return variables;
}

}  // namespace purchasing
