#pragma once
// The five lists of today's reminders: the reminders due, products below their minimum stock,
// batches about to expire, customers who owe money and suppliers whose licences run out. Each
// is a statement; the window shows them on its tabs.

#include "shell/reminders.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace shell {

// The reminders for everybody and for each operator, with their product where they name one:
// one-time reminders of the dates (and the text, when one is given), daily ones always, weekly
// ones of today's weekday and monthly ones of today's day. A range of more than 6 days takes
// every weekly reminder in, of more than 30 days every monthly one. By the day they were added.
ListStatement eventListStatement(const QString& key, const QDate& from, const QDate& to, const QDate& today);

// Products below their minimum stock: over all warehouses (warehouse code "-1") by the
// product's own stock, else by the stock in that warehouse; lowest stock first.
ListStatement stockAlarmStatement(const QString& key, const QString& warehouseCode);

// The month up to which batches count as expiring: today plus `days`, as "yyyy-MM". Expiry
// dates are compared with it as texts, so a batch kept by its month ("2024-06") is in and a
// full date of that month ("2024-06-15") sorts after it and is out.
QString expiryCutOff(const QDate& today, int days);
// Batches in stock that carry a batch number and an expiry date up to the cut-off, of one
// warehouse or of all ("-1"), in the order they were stocked.
ListStatement expiryStatement(const QString& key, const QString& warehouseCode, const QString& cutOff);
// The days ahead the expiry tab opens with: those of the newest expiry reminder not yet
// reminded (else of the newest one); 1 when there is none.
int defaultExpiryDays(db::TF_DataModule& dm);

// For every customer not forbidden, the last row of his ledger when its balance is not 0:
// one customer (his code) or all (none); restricted to the operator's warehouses where that
// applies. By customer, date and row.
ListStatement receivablesStatement(const common::RunState& state, const std::optional<QString>& customerCode);

// The day up to which licences count as running out: today plus `days`, "yyyy-MM-dd".
QString licenceCutOff(const QDate& today, int days);
// Suppliers not forbidden with a licence number whose expiry date is empty or not after the
// cut-off; restricted to the operator's warehouses where that applies. By code.
ListStatement licenceStatement(const common::RunState& state, const QString& key, const QString& cutOff);

// The tabs in their order.
enum class ReminderTab { Events, StockAlarm, Expiry, Receivables, Licences };
// The tab the window opens on: expiring batches first, then the reminders due, then the stock
// alarm; the reminders' tab when all three are empty.
ReminderTab openingTab(int eventRows, int stockRows, int expiryRows);

}  // namespace shell
