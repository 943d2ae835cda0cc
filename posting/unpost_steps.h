#pragma once
// Steps that every cancellation of an approval shares. Internal to the posting engine.

#include "posting/batch_stock.h"
#include "posting/uncheck.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace posting::detail {

// One stock-ledger row of the document being cancelled.
struct PostedRow {
    std::int64_t id = 0;
    QString product;     // g_sn
    QString warehouse;   // ck_sn
    QString date;        // gl_kdrq
    double quantity = 0; // gl_sl, signed as the posting wrote it
    double amount = 0;   // gl_zje
    double price = 0;    // gl_dj
    Batch batch;
    std::int64_t link = 0;   // id2, 0 when empty
    QString kind;        // gl_fdmc
    double extra = 0;    // the quantity the reversal moves physically, where a line decides it
    double rentTotal = 0;   // gl_sysl
};

// The columns a PostedRow is read from, qualified by `alias` ("a." or ""); a query may add one
// more column, read into `extra`.
QString ledgerRowColumns(const QString& alias = {});
std::vector<PostedRow> readLedgerRows(db::TF_DataModule& dm, const QString& sql, const QString& number);

// Deletes every stock-ledger row of the number, then re-runs the moving average once for each
// product and warehouse of `walked` from the earliest of their dates, so that the later rows
// are costed as if the document had never been posted. Re-running per deleted row instead
// would leave the document's other rows of the same product and warehouse in each walk.
void deleteLedgerRowsAndRerun(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                              const std::vector<PostedRow>& walked);

// The product's average cost over its warehouses (rounded to the amount decimals), or
// `fallback` when its book stock sums to 0; never below 0.
void refreshProductAverage(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                           double fallback);

// Signed changes of current stock, the product record and the month's totals.
void moveStock(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double physical,
               double book, double sold = 0);
void moveProduct(db::TF_DataModule& dm, const QString& product, double stock, int purchases = 0, int sales = 0);
void moveMonthTotal(db::TF_DataModule& dm, const QString& date, const QString& warehouse, double quantity,
                    double amount);

// Cash-journal rows about to be deleted, by account: the earliest date from which the
// account's running balance must be recomputed.
using AccountDates = QMap<QString, QString>;
AccountDates deleteCashRows(db::TF_DataModule& dm, const QString& number);
void recalcAccounts(db::TF_DataModule& dm, const AccountDates& accounts);

// The collection or payment vouchers tied to the document: approved ones are taken back out
// of the ledgers, then every tied voucher is deleted.
void removeTiedVouchers(db::TF_DataModule& dm, const QString& number);

// The confirmation every cancellation asks, unless a caller cancelling many documents handed in
// BatchCancelPrompts.
bool confirmed(OperatorPrompts& prompts, const QString& text);
QString cancelQuestion(const QString& number);

// The batch check before a cancellation takes stock out again: Ok to go on, Refused when the
// shortage is shown as a refusal, Declined when the operator answered No to it.
UnpostResult checkBatchesBeforeCancel(db::TF_DataModule& dm, const common::RunState& state,
                                      OperatorPrompts& prompts, const QString& number, const QString& warehouse,
                                      const QString& kind);

}  // namespace posting::detail
