#pragma once
// What the trading documents that move goods at a price (purchase receipts and sales) write and
// do alike when saved, over their records and settings as data: the header columns beside the
// common ones, the steps after the header inside the save's transaction, and the rules that
// follow from the settings.

#include "common/contracts.h"
#include "common/documents/document_rules.h"
#include "common/documents/header_change.h"
#include "common/documents/line_writer.h"
#include "common/run_state.h"
#include "db/data_module.h"

namespace common::documents {

using SettleDifference = void (*)(db::TF_DataModule& dm, const RunState& state, const QString& number, double paid,
                                  double due);

// A kind of goods trade.
struct GoodsTrade {
    const DocStorage* kind = nullptr;            // kCJ, kXS
    const DocStorage* orders = nullptr;          // the orders its lines are taken over from
    const char* originalNo = "";                 // the header's original number column
    bool RunState::*ordersOn = nullptr;          // orders are in use
    bool RunState::*movesLater = nullptr;        // goods move by acceptance or goods-issue documents
    int RunState::*paidDefault = nullptr;        // 0: the paid amount starts as the due amount
    bool RunState::*printsOnSave = nullptr;      // a saved document goes to the printer
    SettleDifference settleDifference = nullptr; // a paid amount other than the due amount, settled
};

// The header columns of the document (all but the number): the common ones with the time of
// day and the note trimmed; the original number under `originalNo`; invoice, freight and
// packing with who pays them; settle mode and account; goods moved at once unless they move
// later, and the direct move ticked;
// the contract; discount, repayment and return marks at 0. Settled by the payment with the
// difference spread over the lines, the document is worth what was paid (settledDue).
inline ColumnValues goodsTradeHeaderValues(const RunState& s, const GoodsTrade& t, const DocHeader& d)
{
    const DocStorage& kind = *t.kind;
    const bool movesLater = s.*t.movesLater;
    const TradeHeader& h = d.trade;
    const bool direct = h.directMoveShown && h.directMoveTicked;
    const auto column = [&kind](const char* suffix) { return headerColumn(kind, suffix); };
    ColumnValues v = commonHeaderValues(s, kind, d, {.timeOfDay = true, .note = HeaderNote::Trimmed});
    v.insert(v.end(), {
                          {name(t.originalNo), h.originalNo.trimmed()},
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

// After the header, inside the save's transaction: the orders whose lines were taken over
// marked, while orders are on; moved quantities set to the quantities for a direct move, and
// moved with nothing cancelled unless goods move later; the contract bound; a paid amount that
// differs from the due amount settled.
inline void afterGoodsTradeHeader(db::TF_DataModule& dm, const RunState& s, const QString& number, const DocHeader& d,
                                  const GoodsTrade& t)
{
    const DocStorage& kind = *t.kind;
    const DocStorage& orders = *t.orders;
    const TradeHeader& h = d.trade;
    const LineColumns& l = kind.line;
    if (s.*t.ordersOn)
        dm.execSql(QStringLiteral("update %1 set %2=1 where %3 in "
                                  "(select gl_djh2 from %4 where %5=? and coalesce(gl_djh2,'')<>'')")
                       .arg(name(orders.headerTable), headerColumn(orders, "qk"), name(orders.number),
                            name(kind.lineTable), name(kind.number)),
                   {number});
    if (h.directMoveShown && h.directMoveTicked)
        dm.execSql(QStringLiteral("update %1 set %2=%3 where %4=?")
                       .arg(name(kind.lineTable), name(l.movedQty), name(l.qty), name(kind.number)),
                   {number});
    if (!(s.*t.movesLater))
        dm.execSql(QStringLiteral("update %1 set %2=%3,%4=0 where %5=?")
                       .arg(name(kind.lineTable), name(l.movedQty), name(l.qty), name(l.cancelledQty), name(kind.number)),
                   {number});
    if (!h.contract.isEmpty())
        linkContract(dm, h.contract, d.party, number);
    if (h.settleMode == 0 && db::roundTo(h.paid - h.due, 6) != 0)
        t.settleDifference(dm, s, number, h.paid, h.due);
}

// The rules a goods trade answers from its facts; the kind says which by trade().
template <class Rules>
class GoodsTradeRules : public Rules {
public:
    using Rules::Rules;
    ColumnValues headerValues(const RunState& state, const DocHeader& header) const override
    {
        return goodsTradeHeaderValues(state, trade(), header);
    }
    void afterHeader(db::TF_DataModule& dm, const RunState& state, const QString& number,
                     const DocHeader& header) const override
    {
        afterGoodsTradeHeader(dm, state, number, header, trade());
    }
    bool paidFollowsDue(const RunState& state) const override { return state.*trade().paidDefault == 0; }
    bool movedQtyFollowsQty(const RunState& state) const override { return !(state.*trade().movesLater); }
    bool printsOnSave(const RunState& state) const override { return state.*trade().printsOnSave; }

protected:
    virtual const GoodsTrade& trade() const = 0;
};

}  // namespace common::documents
