#pragma once
// The monthly stock snapshot (jxc_kcjs) and the stock cost table over it: the rebuild of a
// range of months from the stock ledger's running figures, and per month the snapshot's stock
// quantity and value beside the month's purchases and sales summed from the ledger.

#include "common/documents/document_rules.h"
#include "stock/stock_repair.h"

#include <QString>
#include <QStringList>

#include "db/fwd.h"

namespace stock {

// The months "yyyy-MM" from `first` to `last`, both included; none when `first` is later.
// A text that is no month is refused (std::invalid_argument) before anything is done.
QStringList monthsBetween(const QString& first, const QString& last);

// Rebuilds the snapshot of every month from `first` to `last`: the month's rows of every
// warehouse go, then each existing warehouse gets one row with the sums of gl_kc and gl_kczje
// of each of its products' last ledger rows up to the month's last day (latest date, then
// greatest id; the pseudo product left out), and 0 in the sales and purchase columns. All
// months in one transaction, so a failure leaves every month as it was and no posting falls
// between a month's delete and its insert. The ledger is read once for all the months;
// `progress` hears how many of the steps are done, every ledger row read and then every month
// written. Answers the number of months rebuilt.
int rebuildMonthStock(db::TF_DataModule& dm, const QString& first, const QString& last, const Progress& progress = {});

struct StockCostFilter {
    QString from;            // "yyyy-MM"
    QString to;              // "yyyy-MM"
    QString warehouse;       // "" every warehouse
    QString warehouseName;   // what the rows show as ckname ("所有仓库" for all)
};
// One row per snapshot month in the range, newest first: js_rq, ckname, sl, zje and the
// month's purchases (cgsl, cgje, cgje3, cgtaxje3) and sales (xssl, xsje, xslr, xscb, xsje3,
// xstaxje3) of existing warehouses; a month without movements has them empty, a month
// without a snapshot row is not listed.
common::documents::Query stockCostQuery(const StockCostFilter& filter);

}  // namespace stock
