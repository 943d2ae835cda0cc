#pragma once
// Watching stock: the batches that expire within a number of days, the trace of a batch
// through the stock ledger, and the products below their minimum stock with their receipts and
// issues.

#include "common/documents/document_rules.h"

#include <QDate>
#include <QString>

#include "common/fwd.h"
#include "db/fwd.h"

namespace stock {

// ---- expiring batches ----------------------------------------------------------------------

// The days as typed: a whole number, negative allowed; an empty field (or a lone sign) is 1.
int expiryDays(const QString& typed);
// The last month counted: today plus the days, as "yyyy-MM".
QString expiryCutoffMonth(const QDate& today, int days);

struct ExpiryFilter {
    QString key;         // goods code, name or short code
    QString warehouse;   // "" every warehouse (the operator's own when he is bound to some)
    QString cutoffMonth; // "yyyy-MM"
};
// The batch rows in stock whose expiry month is not after the cut-off, expired ones too, with
// the goods' name, unit, model and maker and the warehouse name, by the batch row's id; a batch
// without number or expiry (or "0000-00") is never listed.
common::documents::Query expiryQuery(const common::RunState& state, const ExpiryFilter& filter);

// ---- batch trace ---------------------------------------------------------------------------

// Every ledger row whose number, batch, expiry or sterilisation batch contains the text, as
// typed or in the form stored batch numbers take, newest first; "" for an empty text (nothing
// to run).
common::documents::Query batchTraceQuery(const QString& typed);

// ---- stock alarm ---------------------------------------------------------------------------

struct AlarmFilter {
    QString warehouse;   // "" every warehouse: products in use below their minimum over all
    QString key;         // code, name or short code
};
// g_sn, g_name, dw_name, gg_name, color_name, g_zdkc, kc, g_sccs, g_scjj, g_jj, lowest stock
// first. A product without minimum is never listed.
common::documents::Query alarmQuery(const AlarmFilter& filter);

struct MovementFilter {
    QString product;
    QString warehouse;   // "" every warehouse
    QDate from;
    QDate to;            // the whole day counts
};
// The approved receipts, purchase returns, sales and customer returns of the product, one row
// per document line (rq, djh, dnote, ghskh, rksl, cksl, ck_sn, ck_name, u_name, a_name, g_sn,
// xh), by kind, then date and number.
common::documents::Query movementQuery(const MovementFilter& filter);

// The product's minimum stock; no log row.
void setMinimumStock(db::TF_DataModule& dm, const QString& product, int minimum);

}  // namespace stock
