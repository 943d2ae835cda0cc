#pragma once
// Transfers between warehouses (DB, "库存调拨"): goods move batch by batch from the header's out
// warehouse (ck_out) to its in warehouse (ck_in), stored as common::documents::kDB. No party
// and no money: the approval writes an in row and an out row per line into the ledger, moves
// both warehouses' stock, batches, month totals and moving averages, and leaves the product's
// total stock and average purchase price alone. posting::unCheckTransfer takes it back.
//
// Lines are priced by transferPriceMode: "0" the out warehouse's cost at the document date,
// "1" the same cost with the amount at the preset sale price, "2" the preset purchase price of
// the line's unit.

#include "common/documents/document_rules.h"
#include "common/documents/picker_lists.h"
#include "posting/batch_stock.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stock {

using common::documents::DocKind;
using common::documents::DocStorage;

const DocKind& transferKind();

class TransferRules : public common::documents::DocumentRules {
public:
    common::documents::ColumnValues headerValues(const common::RunState& state,
                                                 const common::documents::DocHeader& header) const override;
    // The handler, the in warehouse, the two warehouses differing, and every line with its
    // base quantity (an imported line has none until the line dialog completes it).
    QString refuseSave(db::TF_DataModule& dm, const common::RunState& state,
                       const common::documents::DocHeader& header) const override;
    // The out warehouse's batches: refused, or asked where negative stock is allowed.
    bool confirmSave(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocHeader& header,
                     common::documents::Questions& ask) const override;
    bool warehouseFixedByLines() const override { return true; }
    common::documents::ScanOutcome scan(db::TF_DataModule& dm, const common::RunState& state,
                                        const common::documents::ScanRequest& request,
                                        common::documents::Questions& ask) const override;
    QString approve(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocRef& doc) const override;
    bool askBeforeApproval(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocRef& doc,
                           const common::documents::ApprovalValues* values,
                           common::documents::Questions& ask) const override;
    common::documents::ApprovalOutcome approveWith(db::TF_DataModule& dm, common::RunState& state,
                                                   const common::documents::DocRef& doc,
                                                   const common::documents::ApprovalValues& values) const override;
    // Pending transfers with both warehouses' names (drck, dcck) and the handler's, by number;
    // ck_sn is the out warehouse, which the pending page's dialogs take goods from.
    common::documents::Query pendingQuery(const common::RunState& state, const DocKind& kind,
                                          const common::documents::PendingSearch& search) const override;
    // A transfer has no money to recompute.
    void recomputePendingTotals(db::TF_DataModule&, const common::RunState&, const DocKind&,
                                const QString&) const override
    {
    }
    // The line dialog: a batch of the out warehouse taken in the base unit at its price by the
    // mode and the unit's sale price; the quantity held to the batch's stock.
    void openLine(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    void takeBatch(db::TF_DataModule& dm, const common::RunState& state, common::documents::LineDraft& draft,
                   db::Dataset& row) const override;
    void takeUnit(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state,
                                           const common::documents::LineDraft& draft,
                                           common::documents::Questions& ask) const override;
    // Price and sale price rounded to the amount decimals, the amount by the mode, the base
    // quantity by the unit's factor, the barcode by the unit.
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const common::documents::LineDraft& draft) const override;
};
const TransferRules& transferRules();

// ---- units and prices ------------------------------------------------------------------------

// A unit of a product: the base unit (factor 1, the goods' prices) or an auxiliary unit of
// jxc_goodsdw with its own factor and preset prices.
struct TransferUnit {
    QString name;
    double factor = 1;
    double salePrice = 0;       // g_sj of the unit
    double purchasePrice = 0;   // g_jj of the unit
};
// The unit by name; the base unit when the name is empty, is the base unit's, or auxiliary
// units are off.
TransferUnit transferUnit(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                          const QString& unit = {});
// The unit price of a line in that unit: the unit's preset purchase price in mode "2", else
// the out warehouse's cost at the date times the factor.
double transferUnitPrice(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                         const QString& warehouse, const QString& date, const TransferUnit& unit);
// A line's amount: the price (the sale price in mode "1") times the quantity, rounded to the
// totals' decimals when roundTotals is on.
double transferAmount(const common::RunState& state, double price, double salePrice, double quantity);

// ---- the approval ----------------------------------------------------------------------------

struct TransferApproval {
    enum class Result { Approved, AlreadyApproved, Refused };
    Result result = Result::Refused;
    QString refusal;
};

// Approves the pending transfer: in one transaction the status goes from 0 to 1 only where it
// is still 0 (AlreadyApproved otherwise, nothing posted), other operators' headers under the
// number move to numbers of their own, then the in rows of every line and the out rows into the
// ledger at db_dj per base unit, both warehouses' stock (a missing in row created at that
// price), month totals, moving average and batches, and the log. Refused, with nothing written,
// when a line lacks its goods, base quantity or a warehouse, or, without negative stock, when
// a batch of the out warehouse is short. Questions are asked before (askBeforeApproval).
// `headerId` chooses among several pending headers under the number (0: the earliest).
TransferApproval approveTransfer(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                                 std::int64_t headerId = 0);

// ---- lines -----------------------------------------------------------------------------------

// What the line dialog's quantity asks before writing: "" to write, else the refusal or, with
// `ask` true, the question (negative stock allowed).
struct QuantityCheck {
    QString text;
    bool ask = false;
};
QuantityCheck checkTransferQuantity(const common::RunState& state, double quantity, double factor, double batchStock);

// ---- the picker ------------------------------------------------------------------------------

// The goods with a stock row in the out warehouse, disabled goods and the pseudo goods left
// out; the scratch rows in jxc_tempspxf2 carry the sale price in ts_dzl.
class TransferPickerVariant : public common::documents::RepeatPickVariant {
public:
    TransferPickerVariant()
        : RepeatPickVariant(common::documents::kDB,
                            common::documents::PickLists{
                                .numbers = {QStringLiteral("kc_sl"), QStringLiteral("kc_cbj"), QStringLiteral("g_sj"),
                                            QStringLiteral("g_jj")},
                                .searchedToo = {QStringLiteral("g_sptm"), QStringLiteral("g_tym")}})
    {
    }
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    // One base unit of the batch with stock that expires first, at the cost price whatever
    // the mode, without a stock test.
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
};
const TransferPickerVariant& transferPickerVariant();

// ---- the workbook import ---------------------------------------------------------------------

// One row of the sheet, its cells trimmed: code, name, unit, size, quantity.
struct TransferImportRow {
    QString code;
    QString name;
    QString unit;
    QString size;
    QString quantity;
};
struct ImportVerdict {
    int status = 0;   // 0 correct, 1 doubtful but importable, 2 not importable
    QString note;
};
// The row's checks in order, the last that fails giving the note; nullopt for a row without
// code or name, which is skipped.
std::optional<ImportVerdict> checkTransferImportRow(db::TF_DataModule& dm, const TransferImportRow& row);
// Replaces the operator's import rows (jxc_tempspxf) by the checked rows of the sheet, in one
// transaction; answers how many failed.
int stageTransferImport(db::TF_DataModule& dm, const QString& operatorName, const std::vector<TransferImportRow>& rows);
struct ImportOutcome {
    QString number;   // the entry document's number afterwards
    int imported = 0;
};
// The operator's importable rows become lines of the entry document, completed as the line
// dialog would write them in the base unit (price by mode at the date, sale price, amount, base
// quantity, barcode; no batch), and the import rows are emptied; one transaction. A number
// another operator holds moves on first.
ImportOutcome importTransferRows(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                                 const QString& date, const QString& warehouse, const QString& operatorName);
// The rows of a workbook's first sheet after its caption row, by column position: 1 code,
// 2 name, 3 unit, 4 size, 6 quantity (5 is not read); nullopt when the file cannot be
// read as a workbook.
std::optional<std::vector<TransferImportRow>> readTransferWorkbook(const QString& path);
// The workbook the import's link opens, below the program folder, and its writer: the captions
// of the columns the import reads.
inline constexpr char16_t kTransferTemplate[] = u"模板文件/库存调拨单模板.xlsx";
void writeTransferTemplate(const QString& path);
// "导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入7条\r\n\r\n失败3条"
QString importSummary(int total, int imported, int failed);

// ---- the query page ----------------------------------------------------------------------------

enum class TransferView {
    Documents,   // "单据表"
    Summary,     // "汇总表": per goods and line unit
    Details,     // "明细表"
};

struct TransferSearch {
    TransferView view = TransferView::Documents;
    QString from;   // "yyyy-MM-dd"
    QString to;     // the end day; " 23:59:59" is added
    QString outWarehouse;   // "" every warehouse
    QString inWarehouse;
    QString staff;
};
common::documents::Query transferQuery(const common::RunState& state, const TransferSearch& search);
// Every approved line of the goods under the search's filters, newest document first.
common::documents::Query transferGoodsLinesQuery(const common::RunState& state, const TransferSearch& search,
                                                 const QString& product);

}  // namespace stock
