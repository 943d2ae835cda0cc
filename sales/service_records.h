#pragma once
// After-sales service records (jxc_fwjl): the service given to a customer on goods of his
// approved sales, one record per batch staged on the operator's selection, by the maintainer's
// name. Records touch neither stock nor money; they are listed per record or summed, changed
// and deleted.

#include "common/printing/document_print.h"
#include "stock/maintenance.h"

#include <QString>
#include <cstdint>

namespace sales {

// The batches of the approved sales to the customer (doc.partyCode): each combination of
// batch, expiry, production date, sterilisation batch, goods and line quantity once, by goods;
// the line quantity, in base units, stands as kc_sl. A row's id is one of its sale lines.
class ServicePickerVariant : public stock::BatchSelectionVariant {
public:
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    stock::PickedBatch batchOf(db::TF_DataModule& dm, std::int64_t rowId) const override;
};
const ServicePickerVariant& servicePickerVariant();

// What the entry window holds, as typed.
struct ServiceEntry {
    QString date = {};        // "yyyy-MM-dd"
    QString customer = {};    // kh_sn
    QString maintainer = {};  // az_name
    QString content = {};
    QString result = {};
};

// The refusal of a save in the order the window checks: nothing staged, no content, no result.
QString serviceSaveRefusal(db::TF_DataModule& dm, const QString& operatorName, const ServiceEntry& entry);
// One record per staged line by goods code, the staging emptied, in one transaction; the
// number written. Content and result are stored trimmed through safeText.
int saveServiceRecords(db::TF_DataModule& dm, const common::RunState& state, const ServiceEntry& entry);

struct ServiceSearch {
    QString from = {};
    QString to = {};            // the whole day is in
    QString customer = {};      // the customer taken from the panel; "" none
    QString customerText = {};  // else a typed text: customers whose name, short code or code hold it
    QString maintainer = {};    // "" every maintainer
    QString key = {};           // goods short code, name or code, content or result holding it
};

// The records with the customer's name and the goods' name, unit, size and registration
// number, newest first.
common::documents::Query serviceDetailQuery(const ServiceSearch& search);
// fwsl, the quantity summed per goods, maintainer and customer across batches, by goods.
common::documents::Query serviceSummaryQuery(const ServiceSearch& search);

struct ServiceChange {
    QString date = {};
    double quantity = 0;
    QString maintainer = {};   // "" keeps the stored name
    QString content = {};
    QString result = {};
};
// "" when changed, else the refusal (a negative quantity, no content, no result).
QString modifyServiceRecord(db::TF_DataModule& dm, std::int64_t id, const ServiceChange& change);
void deleteServiceRecord(db::TF_DataModule& dm, std::int64_t id);

// The detail list through fwjl.fr3, the summary in the window's own layout; both with the
// period as date1 and date2.
common::PrintResult printServiceDetail(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                       const QString& to, report::ReportOutput& output);
common::PrintResult printServiceSummary(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                        const QString& to, report::ReportOutput& output);

}  // namespace sales
