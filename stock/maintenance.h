#pragma once
// Maintenance records of stocked medical devices: the operator collects batches of one
// warehouse on his selection (jxc_tempspxf, by his name), enters the inspection once and saves
// one jxc_yhjl row per batch. The records are listed per row or summed, changed and deleted.
// Records touch no stock and write no log row.

#include "common/documents/goods_picker.h"
#include "common/printing/document_print.h"
#include "stock/stock_count.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace common {
struct RunState;
}

namespace stock {

// ---- statements ------------------------------------------------------------------------------

// A join condition to the first row (lowest id) of `table` under alias `alias` whose
// `codeColumn` is `codeOf`: the codes compared and every earlier row of the code excluded, so
// that both engines join by the code whatever they know of the tables.
QString firstOfCode(const char* table, const char* alias, const char* codeColumn, const QString& codeOf);
// The product of alias `alias` in use, its flag tested so that the server estimates how many are.
QString productInUse(const char* alias);
// The conditions of a record list a (goods b) after "where 1=1" besides its own: the date
// column from `from` to the whole day `to`, the maintainer by name ("" any), and the key in the
// goods' short code, name or code or in the record's `texts`, compared in safeText's form.
QString recordListFilter(const char* dateColumn, const QString& from, const QString& to, const QString& maintainer,
                         const QString& key, const QStringList& texts, db::Params& params);

// ---- the selection ---------------------------------------------------------------------------

// The operator's selection of batches (jxc_tempspxf, by his name) that the maintenance records
// and the after-sales service records are saved from: each batch once, whatever its
// sterilisation batch, with a quantity of 0 or more that is never compared with the stock.

// Whether the selection holds the batch: the same product, batch number and expiry.
bool batchSelected(db::TF_DataModule& dm, const QString& operatorName, const PickedBatch& batch);
// Puts the batch on the selection with the quantity; "" when done, else the refusal (a batch
// selected already, a negative quantity).
QString selectBatch(db::TF_DataModule& dm, const QString& operatorName, const PickedBatch& batch, double quantity);
// A new quantity for a row of the selection; "" when done, else the refusal.
QString setSelectedQuantity(db::TF_DataModule& dm, std::int64_t selectionId, double quantity);
// A row of the selection: its batch and quantity; nullopt when it is gone.
struct SelectedBatch {
    PickedBatch batch;
    double quantity = 0;
};
std::optional<SelectedBatch> selectedBatch(db::TF_DataModule& dm, std::int64_t selectionId);

// A product as the quantity dialogs of the selection show it.
struct ProductFacts {
    QString code;
    QString name;
    QString model;          // gg_name
    QString unit;
    QString registration;   // color_name
    QString note;
    QString maker;
};
ProductFacts readProductFacts(db::TF_DataModule& dm, const QString& product);

// A picker that collects batches on that selection: a batch selected already is refused, a
// quick add takes quantity 1, the search looks at name, short code, code and size and follows
// every change of its box. A kind gives its lists and the batch of one of their rows.
class BatchSelectionVariant : public common::documents::PickerVariant {
public:
    virtual PickedBatch batchOf(db::TF_DataModule& dm, std::int64_t rowId) const = 0;

    common::documents::GoodsList::Columns listColumns() const override;
    bool searchesAsTyped() const override { return true; }
    QString pickRefusal(db::TF_DataModule& dm, const common::documents::PickContext& context,
                        const common::documents::PickedGoods& goods) const override;
    bool alreadyAdded(db::TF_DataModule&, const common::documents::PickContext&, const QString&) const override
    {
        return false;
    }
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods,
                  common::documents::PickerQuestions& ask) const override;
    // The selection goes into records, never onto a document.
    common::documents::TransferTarget transfer(const common::RunState&) const override { return {}; }
    const common::documents::DocStorage& scratch() const override { return common::documents::kBatchScratch; }
    // The selection with the products' names, newest first.
    QString scratchListSql() const override;
};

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

// The detail list through yhjl.fr3, the summary in the window's own layout; both with the
// period as date1 and date2.
common::PrintResult printMaintenanceDetail(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                           const QString& to, report::ReportOutput& output);
common::PrintResult printMaintenanceSummary(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                            const QString& to, report::ReportOutput& output);

}  // namespace stock
