#pragma once
// "商品调价": what each kind of customer pays at the till for one product (the ordinary customer
// without a card and every member class, with the discounts behind the price), kept as the
// operator's own scratch rows of jxc_sptjtmp, and the history of price changes (jxc_sptjb).

#include "members/members.h"

#include <QDate>
#include <QString>

namespace db {
class TF_DataModule;
}

namespace members {

inline constexpr char16_t kOrdinaryCustomer[] = u"普通顾客";

// Every product but the pseudo product, disabled ones too (the window shows them on request),
// with its class name, by id.
Statement priceProductsStatement();

// Replaces the operator's price table with the rows of the product of that code: "普通顾客"
// first, then the member classes by id. One transaction; nothing is left for a code that names
// no product.
void buildPriceTable(db::TF_DataModule& dm, const QString& operatorName, const QString& goodsCode);
// The operator's rows, in their order.
Statement priceTableStatement(const QString& operatorName);

// The price changes from the first day to the end of the last whose product's code, name or
// short code holds the key, newest first.
Statement priceHistoryStatement(const QDate& from, const QDate& to, const QString& key);

}  // namespace members
