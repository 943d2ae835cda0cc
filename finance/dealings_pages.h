#pragma once
// The further pages of the dealings windows, all read from the goods ledger (sales 'xs' and
// customer returns 'xt', receipts 'cj' and purchase returns 'ct', the returns negative, so
// sums over a pair are net): what a customer bought (per product, its lines, the flow with
// gross profit, per month), the analyses by customer type and region and the customers who
// stopped buying; what a supplier delivered (per product and as a flow) and how the products
// whose default supplier it is sold. Every statement keeps to the operator's warehouses when
// he is bound to some, and binds every value.

#include "common/documents/document_rules.h"

#include <QDate>
#include <optional>

namespace common {
struct RunState;
}

namespace finance {

struct PageSearch {
    QDate from;
    QDate to;
    std::optional<QString> party;   // the customer or supplier code; none for all
    QString partyText;              // the name box as typed ("" for all) where rows match by text
    QString product;                // the advanced query's product text ("" for none)
    bool descending = false;        // "倒序"
};

// Customers: per product (sl, je, taxje, zje and the product's columns, by the product's id),
// the lines of one product, the flow (with lr and lrl), and per month of sales only (yf,
// xssl, xsje, xslr, newest first).
common::documents::Query consumptionSummaryQuery(const common::RunState& state, const PageSearch& search);
common::documents::Query consumptionLinesQuery(const common::RunState& state, const PageSearch& search,
                                               const QString& product);
common::documents::Query consumptionFlowQuery(const common::RunState& state, const PageSearch& search);
common::documents::Query consumptionMonthsQuery(const common::RunState& state, const PageSearch& search);

// "按客户类型统计" / "按所属地区统计": per type or region (fl, xssl, xsje, xslr, je, taxje) where
// its name contains the choice ("" for all), and per customer of one type or region (kh_name
// and the same sums). Customers with an empty region count under "无地区"; those without
// any region value are left out.
enum class CustomerGroup { Type, Region };
common::documents::Query groupAnalysisQuery(const common::RunState& state, CustomerGroup group, const QDate& from,
                                            const QDate& to, const QString& choice);
common::documents::Query groupCustomersQuery(const common::RunState& state, CustomerGroup group, const QDate& from,
                                             const QDate& to, const QString& name);

// "客户流失分析": the customers whose latest sale or return (any warehouse) is more than `days`
// days before today, kept as the operator's scratch rows in one transaction; then listed with
// their history's sums (in the operator's warehouses), and one customer's history.
void findChurnedCustomers(db::TF_DataModule& dm, const QString& operatorName, int days, const QDate& today);
common::documents::Query churnedCustomersQuery(const common::RunState& state, const QString& operatorName);
common::documents::Query customerHistoryQuery(const common::RunState& state, const QString& customer);

// Suppliers: what was delivered per product (rq the latest date, sl, je, taxje, zje, the
// product's columns; no pseudo or disabled products) and as a flow.
common::documents::Query supplySummaryQuery(const common::RunState& state, const PageSearch& search);
common::documents::Query supplyFlowQuery(const common::RunState& state, const PageSearch& search);
// How the products whose default supplier matches the text sold: per product (xssl, xsje,
// xslr, lrl in percent of the tax-exclusive amount, ...) with the supplier's code, name or
// initials containing the text, and as a flow (name or initials only), newest first.
common::documents::Query supplierSalesSummaryQuery(const common::RunState& state, const PageSearch& search);
common::documents::Query supplierSalesFlowQuery(const common::RunState& state, const PageSearch& search);

}  // namespace finance
