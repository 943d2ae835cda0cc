#pragma once
// Loading the settings into the run-time state, and the default customer and warehouse that
// new documents start from.

#include <QString>

namespace db {
class TF_DataModule;
}

namespace common {

struct RunState;

// Reads the company row, the system parameters, the backup, points, text-message and mail
// settings into the state and works out the derived values (decimals, the pole display's
// baud rate, the price and date rights, the template names, the member day, whether the daily
// mail is due).
//
// The company and backup reads are not guarded: their errors reach the caller. In the guarded
// reads of the parameters, the points rules and the mail row, the first error (most often a
// column an older file lacks) silently ends that read: what was read before it is set, what
// comes after keeps its previous value. The derived values are worked out in any case.
void loadSystemSettings(db::TF_DataModule& dm, RunState& state);

// The text-message settings from the first row of jxc_smscs (empty when there is none).
void loadSmsSettings(db::TF_DataModule& dm, RunState& state);

// The first customer by id that is the default and not forbidden, else the first one not
// forbidden; "" when there is none.
QString getDefaultCustomerCode(db::TF_DataModule& dm);
QString getDefaultCustomerName(db::TF_DataModule& dm);
// The first warehouse by id that is the default, else the first warehouse.
QString getDefaultWarehouseCode(db::TF_DataModule& dm);
QString getDefaultWarehouseName(db::TF_DataModule& dm);

}  // namespace common
