#pragma once
// Maintenance records of stocked medical devices: the operator collects batches of one
// warehouse on his selection (jxc_tempspxf, by his name), enters the inspection once and saves
// one jxc_yhjl row per batch. The records are listed per row or summed, changed and deleted.
// Records touch no stock and write no log row.

#include "common/documents/batch_selection.h"
#include "common/documents/goods_picker.h"
#include "common/lookups.h"
#include "common/printing/document_print.h"
#include "report/engine/list_layout.h"
#include "stock/stock_count.h"

#include <QString>
#include <cstdint>
#include <optional>

#include "common/fwd.h"

namespace stock {

// The batch selection and the statement helpers live below, where the after-sales service
// records and the windows of both reach them.
using common::firstOfCode;
using common::productInUse;
using common::documents::BatchSelectionVariant;
using common::documents::ProductFacts;
using common::documents::SelectedBatch;
using common::documents::batchSelected;
using common::documents::readProductFacts;
using common::documents::selectBatch;
using common::documents::selectedBatch;
using common::documents::setSelectedQuantity;

// ---- statements ------------------------------------------------------------------------------

// The conditions of a record list a (goods b) after "where 1=1" besides its own: the date
// column from `from` to the whole day `to`, the maintainer by name ("" any), and the key in the
// goods' short code, name or code or in the record's `texts`, compared in safeText's form.
QString recordListFilter(const char* dateColumn, const QString& from, const QString& to, const QString& maintainer,
                         const QString& key, const QStringList& texts, db::Params& params);

// The batch rows of the chosen warehouse (zero and negative ones too) of the products in use,
// by product.
class MaintenancePickerVariant : public BatchSelectionVariant {
public:
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    PickedBatch batchOf(db::TF_DataModule& dm, std::int64_t rowId) const override;
};
const MaintenancePickerVariant& maintenancePickerVariant();

// ---- saving ----------------------------------------------------------------------------------

// The saving of a record kind's selection (maintenance, after-sales service): whether the
// operator has selected nothing, and the save: one record per selected batch through `insert`,
// which reads the operator's selection rows, and the selection emptied, in one transaction;
// the number of records written.
bool selectionEmpty(db::TF_DataModule& dm, const QString& operatorName);
int saveSelection(db::TF_DataModule& dm, const QString& operatorName, const QString& insert, const db::Params& params);

// What the records panel holds, as typed.
struct MaintenanceEntry {
    QString date = {};          // "yyyy-MM-dd"
    QString warehouse = {};     // ck_sn
    QString maintainer = {};    // az_name
    QString temperature = {};
    QString humidity = {};
    QString appearance = {};
    QString result = {};
};

// The refusal of a save, in the order the window checks: nothing selected, no appearance, no
// result; "" when the records may be saved.
QString maintenanceSaveRefusal(db::TF_DataModule& dm, const QString& operatorName, const MaintenanceEntry& entry);
// One record per selected batch in product order and the selection emptied, in one
// transaction; the number of records written. The texts are stored trimmed through safeText.
int saveMaintenanceRecords(db::TF_DataModule& dm, const common::RunState& state, const MaintenanceEntry& entry);

// ---- the query -------------------------------------------------------------------------------

struct MaintenanceSearch {
    QString from = {};          // "yyyy-MM-dd"
    QString to = {};            // "yyyy-MM-dd": the whole day is in
    QString warehouse = {};     // "" every warehouse (a bound operator's own ones)
    QString maintainer = {};    // "" every maintainer, also ones since deleted
    QString key = {};           // product short code, name or code, appearance or result holding it
};

// Every column of the record with g_name, dw_name, gg_name, color_name, g_yjlx and ck_name,
// newest first.
common::documents::Query maintenanceDetailQuery(const common::RunState& state, const MaintenanceSearch& search);
// The quantity yhsl summed per product, maintainer and warehouse, with the same names, by product.
common::documents::Query maintenanceSummaryQuery(const common::RunState& state, const MaintenanceSearch& search);

// A correction of a saved record; product, batch, warehouse and operator stay.
struct MaintenanceChange {
    QString date = {};
    double quantity = 0;
    QString maintainer = {};    // "" keeps the stored name (a maintainer since deleted is not listed)
    QString temperature = {};
    QString humidity = {};
    QString appearance = {};
    QString result = {};
};
// "" when changed, else the refusal (a negative quantity, no appearance, no result).
QString modifyMaintenanceRecord(db::TF_DataModule& dm, std::int64_t id, const MaintenanceChange& change);
void deleteMaintenanceRecord(db::TF_DataModule& dm, std::int64_t id);

// The prints of a record kind's lists (maintenance, after-sales service), with the period as
// date1 and date2: the detail list through the kind's template file, the summary in the
// window's own layout under `title`, the statistics date and the print time.
common::PrintResult printRecordDetail(db::TF_DataModule& dm, const QString& templateFile, const db::Dataset& rows,
                                      const QString& from, const QString& to, report::ReportOutput& output);
common::PrintResult printRecordSummary(db::TF_DataModule& dm, const QString& title,
                                       std::vector<report::ListColumn> columns, const db::Dataset& rows,
                                       const QString& from, const QString& to, report::ReportOutput& output);

// The detail list through yhjl.fr3, the summary in the window's own layout.
common::PrintResult printMaintenanceDetail(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                           const QString& to, report::ReportOutput& output);
common::PrintResult printMaintenanceSummary(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                            const QString& to, report::ReportOutput& output);

}  // namespace stock
