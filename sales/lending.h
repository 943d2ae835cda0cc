#pragma once
// Goods lent to customers (JH, "客户借货"), given back (HH) and sold to the customer who keeps
// them, stored as common::documents::kJH: headers in jxc_khjh, lines in jxc_khjhsp. A lending
// line carries its rent per day and unit (jh_zj), its deposit (jh_yj), the deposit the rent has
// used so far (jh_yj2) and the receiving account (jh_kmmc); it is open while
// jh_sl > jh_hhsl + jh_xssl.
//
// Approving a lending takes its goods out of stock; a give-back (HH, always approved) brings
// them back and books the rent as income; a conversion writes a give-back part and a posted
// sale. Each of these is one transaction that shows nothing: refusals come back as texts.
// posting::unCheckLending and posting::unCheckGiveBack take them back.

#include "common/documents/document_rules.h"
#include "common/documents/picker_lists.h"
#include "posting/batch_stock.h"

#include <QDateTime>
#include <cstdint>
#include <optional>

namespace sales {

using common::documents::DocKind;

const DocKind& lendingKind();

class LendingRules : public common::documents::DocumentRules {
public:
    common::documents::ColumnValues headerValues(const common::RunState& state,
                                                 const common::documents::DocHeader& header) const override;
    // The batches the lending takes out: refused, or asked where negative stock is allowed.
    bool confirmSave(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocHeader& header,
                     common::documents::Questions& ask) const override;
    bool warehouseFixedByLines() const override { return true; }
    bool cellEditable(const common::RunState&, common::documents::CellField) const override { return false; }
    QString approve(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocRef& doc) const override;
    bool askBeforeApproval(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocRef& doc,
                           const common::documents::ApprovalValues* values,
                           common::documents::Questions& ask) const override;
    common::documents::ApprovalOutcome approveWith(db::TF_DataModule& dm, common::RunState& state,
                                                   const common::documents::DocRef& doc,
                                                   const common::documents::ApprovalValues& values) const override;
    // Pending lendings with customer, warehouse and handler names, newest first; the text is
    // looked for in the customer's name, short code and code, the number, the warehouse's name
    // and code and the remark.
    common::documents::Query pendingQuery(const common::RunState& state, const DocKind& kind,
                                          const common::documents::PendingSearch& search) const override;
    QString discountColumn(const DocKind&) const override { return {}; }
    void recomputePendingTotals(db::TF_DataModule&, const common::RunState&, const DocKind&,
                                const QString&) const override
    {
    }
    // The line dialog: a batch of the warehouse, any it has a row of, lent at the cost of the
    // goods there at the date, with rent, deposit and the account they are paid into (the first
    // account for a new line).
    void openLine(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::Query lineBatches(const common::RunState& state,
                                         const common::documents::LineDraft& draft) const override;
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const common::documents::LineDraft& draft) const override;
};
const LendingRules& lendingRules();

// ---- the approval ------------------------------------------------------------------------------

// Approves the pending lending in one transaction: the status from 0 to 1 only where it is
// still 0 (AlreadyApproved otherwise, nothing posted), other operators' headers under the
// number moved to numbers of their own, id2 = id on the lines, one "jh" ledger row per line at
// its lending cost, then per row the product's stock, the warehouse stock (a missing row made
// negative at the lending cost), the month's totals where their row exists, the moving average
// and the batch, all lowered. Refused with nothing written when a line's goods or the warehouse
// are gone or, without negative stock, a batch is short. No cash, party or log rows.
common::documents::ApprovalOutcome approveLending(db::TF_DataModule& dm, const common::RunState& state,
                                                  const QString& number, std::int64_t headerId = 0);

// ---- lines ---------------------------------------------------------------------------------------

// The goods with a stock row in the warehouse of any quantity, by code; picked rows wait in
// jxc_tempspxf (rent in ts_tax, deposit in ts_taxdj, account in t_zp), oldest first, and no
// goods counts as added already.
class LendingPickerVariant : public common::documents::RepeatPickVariant {
public:
    LendingPickerVariant()
        : RepeatPickVariant(common::documents::kJH,
                            common::documents::PickLists{.numbers = {QStringLiteral("kc_sl"), QStringLiteral("g_kc")},
                                                         .scratchTable = "jxc_tempspxf", .scratchColumns = "b.g_name, b.dw_name, b.gg_name, b.color_name"})
    {
    }
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    // One unit at the cost of the date, rent 0, deposit 0, the account "现金", no batch.
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const common::documents::PickContext& context,
                  const common::documents::PickedGoods& goods, common::documents::PickerQuestions& ask) const override;
    common::documents::TransferTarget transfer(const common::RunState& state) const override;
    const common::documents::DocStorage& scratch() const override;
};
const LendingPickerVariant& lendingPickerVariant();

// ---- give-back ---------------------------------------------------------------------------------

// Whole days from the lending date to `now`, plus 1: lent today counts 1 day.
int lendingDays(const QString& lendingDate, const QDateTime& now);

// What a give-back or conversion knows of its lending document.
struct LendingParty {
    QString lendingNo;
    QString lendingDate;
    QString customer;
    QString customerName;
    QString warehouse;
    QString warehouseName;
};

// Opens the give-back of a whole lending (`lineId` 0) or of one of its lines: the operator's
// scratch rows of jxc_khjhsptmp are replaced by one row per open line, proposing its open
// quantity with the days, rent and returned deposit of `now`. One transaction. Answers the
// lending's party, nullopt when the lending is not an approved one.
std::optional<LendingParty> openGiveBack(db::TF_DataModule& dm, const common::RunState& state,
                                         const QString& lendingNo, std::int64_t lineId, const QDateTime& now);
// The operator's give-back rows with their goods, by id.
common::documents::Query giveBackRowsQuery(const QString& operatorName);

// The give-back line dialog's figures of one scratch row.
struct GiveBackRow {
    double quantity = 0;      // jh_hhsl: to give back
    double rent = 0;          // jh_zj
    double days = 0;          // jh_ts
    double rentTotal = 0;     // jh_zzj
    double deposit = 0;       // jh_yj: the deposit available for this give-back
    double returned = 0;      // jh_thyj
    QString account;
};
struct GiveBackLimits {
    double open = 0;          // the lending line's open quantity
    double depositTaken = 0;  // its jh_yj
    double depositUsed = 0;   // its jh_yj2
};
GiveBackRow giveBackRow(db::TF_DataModule& dm, std::int64_t scratchId);
GiveBackLimits giveBackLimits(db::TF_DataModule& dm, std::int64_t scratchId);
// A new quantity: rent total = days × quantity × rent, the deposit left of it returned (not
// below 0).
void quantityChanged(GiveBackRow& row, double quantity);
// "" when the row may be written, else the refusal.
QString giveBackRowRefusal(const GiveBackRow& row, const GiveBackLimits& limits);
// Writes the dialog's figures into the scratch row, the value at the row's cost.
void changeGiveBackRow(db::TF_DataModule& dm, std::int64_t scratchId, const GiveBackRow& row);

struct GiveBackHeader {
    QString date;       // "yyyy-MM-dd"
    QString warehouse;
    QString customer;
    QString handler;    // staff code
    QString note;
};
struct GiveBackOutcome {
    QString number;     // "" when refused
    QString refusal;
};
// Saves the operator's give-back rows as one approved give-back in one transaction: numbered
// by its date, each line at the cost of that date, one "hh" ledger row per line, the goods back
// into the product's and the warehouse's stock, the month's totals where they exist, the moving
// average and the batch; the lending lines' given-back quantity and used deposit raised by the
// line's quantity and rent; one income row per account of the rents; the log; the scratch rows
// gone. Each lending line's open quantity is read again inside: taken meanwhile by another
// operator, the save is refused naming what is left open, and nothing is written.
GiveBackOutcome saveGiveBack(db::TF_DataModule& dm, const common::RunState& state, const GiveBackHeader& header);

// ---- conversion into a sale -----------------------------------------------------------------------

struct ConversionSource {
    std::int64_t lineId = 0;
    LendingParty party;
    QString product;
    QString goodsName;
    double lent = 0;           // jh_sl
    double givenBack = 0;      // jh_hhsl
    double sold = 0;           // jh_xssl
    double cost = 0;           // jh_dj
    double rent = 0;           // jh_zj
    double depositLeft = 0;    // jh_yj - jh_yj2
    double salePrice = 0;      // g_sj
    double retailPrice = 0;    // g_lsj
    posting::Batch batch;
    double open() const { return lent - givenBack - sold; }
};
std::optional<ConversionSource> conversionSource(db::TF_DataModule& dm, std::int64_t lineId);

struct Conversion {
    std::int64_t lineId = 0;
    QString date;              // "yyyy-MM-dd" of both documents
    QString handler;           // staff code
    QString note;
    double price = 0;          // sale price per unit
    double paid = 0;           // received
    int settleMode = 0;        // 0 by the payment, 1 the rest to the customer's account
    QString account;
    double rentCharged = 0;    // 0 when the rent is waived
    double retailPrice = 0;
    int days = 1;
};
struct ConversionOutcome {
    QString giveBackNo;        // "" when refused
    QString saleNo;
    QString refusal;
};
// Sells what is open of the lending line to its customer in one transaction: a give-back part
// numbered by today (line type "销售", the sale's number kept in g_xlh, the goods back into
// stock as a give-back does, the rent as income), the lending line sold out and its used
// deposit raised by the rent, then a sale of its own date for the same goods, settled in mode 0
// and posted by postSale. The open quantity is read again inside; nothing left open refuses it.
ConversionOutcome convertToSale(db::TF_DataModule& dm, const common::RunState& state, const Conversion& conversion);

// ---- the query page -------------------------------------------------------------------------------

enum class LendingMode { Lending, GiveBack };   // "借货查询", "还货查询"
enum class LendingView { Documents, Lines };    // "单据表", "明细表"
struct LendingSearch {
    LendingMode mode = LendingMode::Lending;
    LendingView view = LendingView::Documents;
    QString from;          // "yyyy-MM-dd"
    QString to;
    QString customer;      // "" every customer
    QString key;           // documents: number or remark; lines: goods code, name or short code
};
// Approved headers of the mode, or their lines with header and goods data.
common::documents::Query lendingQuery(const common::RunState& state, const LendingSearch& search);
// The lines of one document with their goods, by id.
common::documents::Query lendingDocumentLinesQuery(const QString& number);
// A lending line is finished when jh_hhsl + jh_xssl >= jh_sl.
bool lendingLineFinished(double lent, double givenBack, double sold);

}  // namespace sales
