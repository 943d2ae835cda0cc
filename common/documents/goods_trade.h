#pragma once
// What the trading documents that move goods at a price (purchase receipts and sales) write and
// do alike when saved, over their records: the header columns beside the common ones, and the
// steps after the header inside the save's transaction.

#include "common/contracts.h"
#include "common/documents/document_rules.h"
#include "common/documents/header_change.h"
#include "common/documents/line_writer.h"
#include "db/data_module.h"

namespace common::documents {

// The header columns of the document (all but the number): the common ones with the time of
// day and the note trimmed; the original number under `originalNo`; invoice, freight and
// packing with who pays them; settle mode and account; goods moved at once unless
// `movesLater` (they wait for acceptance or issue documents) and the direct move ticked;
// the contract; discount, repayment and return marks at 0. Settled by the payment with the
// difference spread over the lines, the document is worth what was paid (settledDue).
inline ColumnValues goodsTradeHeaderValues(const RunState& s, const DocStorage& kind, const DocHeader& d,
                                           const char* originalNo, bool movesLater)
{
    const TradeHeader& h = d.trade;
    const bool direct = h.directMoveShown && h.directMoveTicked;
    const auto column = [&kind](const char* suffix) { return headerColumn(kind, suffix); };
    ColumnValues v = commonHeaderValues(s, kind, d, {.timeOfDay = true, .note = HeaderNote::Trimmed});
    v.insert(v.end(), {
                          {name(originalNo), h.originalNo.trimmed()},
                          {column("yhje"), 0},
                          {column("th"), 0},
                          {column("hkje"), 0},
                          {column("fpno"), h.invoiceNo.trimmed()},
                          {column("fpje"), storedFigure(h.invoiceAmount)},
                          {column("yf"), storedFigure(h.freight)},
                          {column("bzf"), storedFigure(h.packing)},
                          {column("yffs"), freightPayer(h.freight, h.packing, h.wePayFreight)},
                          {column("jsfs"), h.settleMode},
                          {column("kmmc"), h.accountName},
                          {column("crk"), !movesLater || direct},
                          {column("qk"), direct},
                          {QStringLiteral("ht_sn"), h.contract},
                      });
    return v;
}

// After the header, inside the save's transaction: the orders (`orders`) whose lines were taken
// over marked, while orders are on; moved quantities set to the quantities for a direct move,
// and moved with nothing cancelled unless goods move later; the contract bound; a paid amount
// that differs from the due amount settled by `settleDifference`.
using SettleDifference = void (*)(db::TF_DataModule& dm, const RunState& state, const QString& number, double paid,
                                  double due);
inline void afterGoodsTradeHeader(db::TF_DataModule& dm, const QString& number, const DocHeader& d,
                                  const DocStorage& kind, const DocStorage& orders, bool ordersOn, bool movesLater,
                                  const RunState& s, SettleDifference settleDifference)
{
    const TradeHeader& h = d.trade;
    const LineColumns& l = kind.line;
    if (ordersOn)
        dm.execSql(QStringLiteral("update %1 set %2=1 where %3 in "
                                  "(select gl_djh2 from %4 where %5=? and coalesce(gl_djh2,'')<>'')")
                       .arg(name(orders.headerTable), headerColumn(orders, "qk"), name(orders.number),
                            name(kind.lineTable), name(kind.number)),
                   {number});
    if (h.directMoveShown && h.directMoveTicked)
        dm.execSql(QStringLiteral("update %1 set %2=%3 where %4=?")
                       .arg(name(kind.lineTable), name(l.movedQty), name(l.qty), name(kind.number)),
                   {number});
    if (!movesLater)
        dm.execSql(QStringLiteral("update %1 set %2=%3,%4=0 where %5=?")
                       .arg(name(kind.lineTable), name(l.movedQty), name(l.qty), name(l.cancelledQty), name(kind.number)),
                   {number});
    if (!h.contract.isEmpty())
        linkContract(dm, h.contract, d.party, number);
    if (h.settleMode == 0 && db::roundTo(h.paid - h.due, 6) != 0)
        settleDifference(dm, s, number, h.paid, h.due);
}

}  // namespace common::documents
