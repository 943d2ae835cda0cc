#pragma once
// What the trading kinds' windows (receipt, purchase return and order, sale, customer return and
// sales order) lay out alike: the columns their pending lists open with, from the kind's record,
// and the trade panel's labels by the way the money goes.

#include "common/documents/storage.h"
#include "ui/documents/document_layout.h"
#include "ui/documents/line_grid.h"

namespace ui {

// The number, the date, the party and the warehouse, then the due and paid amounts (summed,
// shown with the right to see prices); a kind follows them with its own columns.
inline QList<LineGridColumn> tradingPendingHead(const common::documents::DocStorage& kind, const char* dueCaption,
                                                const char* paidCaption)
{
    const bool supplier = kind.partyKind == common::documents::PartyKind::Supplier;
    return {textColumn(kind.number, "单据号"),
            textColumn(kind.date, "开单日期"),
            supplier ? textColumn("ghs_name", "供货商") : textColumn("kh_name", "客户名称"),
            textColumn("ck_name", "仓库名称"),
            costColumn(kind.due, dueCaption, true),
            costColumn(kind.paid, paidCaption, true)};
}

// Whether the document's money is received from the party (a sale, a purchase return) or paid
// to it (a receipt, a customer return).
enum class MoneyWay { Received, Paid };

// The trade panel's due, paid and account labels for the way the money goes; the kind sets the
// rest of the panel.
inline TradeLayout tradeLayout(MoneyWay way)
{
    TradeLayout t;
    const bool received = way == MoneyWay::Received;
    t.dueLabel = received ? QStringLiteral("应收金额：") : QStringLiteral("应付金额：");
    t.paidLabel = received ? QStringLiteral("实收金额：") : QStringLiteral("实付金额：");
    t.accountLabel = received ? QStringLiteral("同时选择收款账户：") : QStringLiteral("同时选择付款账户：");
    return t;
}

}  // namespace ui
