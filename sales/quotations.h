#pragma once
// Quotations: our prices to customers (jxc_khbj) and suppliers' prices to us (jxc_ghsbj), one
// row per goods, party and date. Rows are staged per operator (jxc_tempspxf) with their prices
// and written for one party in one go; the row added last for a goods and customer leads the
// sale price (common::getCustomerPrice). A quotation has no state: it is re-priced or deleted.

#include "common/documents/goods_picker.h"
#include "common/printing/document_print.h"

#include <QString>
#include <cstdint>

#include "common/fwd.h"

namespace sales {

enum class QuoteSide { Customer, Supplier };

// Where each side keeps its quotations and its parties.
struct QuoteStorage {
    const char* table;          // "jxc_khbj"
    const char* price;          // "kb_bj"
    const char* date;           // "kb_bjrq"
    const char* note;           // "kb_note"
    const char* party;          // "kh_sn"
    const char* partyTable;     // "jxc_khxx"
    const char* partyName;      // "kh_name"
    const char* partyShortCode; // "kh_jm"
};
inline constexpr QuoteStorage kCustomerQuotes{.table = "jxc_khbj", .price = "kb_bj", .date = "kb_bjrq",
                                              .note = "kb_note", .party = "kh_sn", .partyTable = "jxc_khxx",
                                              .partyName = "kh_name", .partyShortCode = "kh_jm"};
inline constexpr QuoteStorage kSupplierQuotes{.table = "jxc_ghsbj", .price = "gb_bj", .date = "gb_bjrq",
                                              .note = "gb_note", .party = "ghs_sn", .partyTable = "jxc_ghsxx",
                                              .partyName = "ghs_name", .partyShortCode = "ghs_jm"};
const QuoteStorage& quoteStorage(QuoteSide side);

struct QuotationSearch {
    QString from = {};    // "yyyy-MM-dd", both days in
    QString to = {};
    QString goods = {};   // goods code, short code, name or size holding it
    QString party = {};   // party code, short code or name holding it; "全部客户" / "全部供货商" is none
    QString staff = {};   // the quoting staff member's code; "" any (customer quotations only)
};

// The page's rows: every column of the quotation with the party's name, the goods' name, unit,
// size, registration number and preset prices g_jj and g_sj, and the staff member's name
// u_name (empty when he is gone: the row still leads a sale price), by id.
common::documents::Query quotationQuery(QuoteSide side, const QuotationSearch& search);

// A new price for a quotation; only the price changes.
void setQuotationPrice(db::TF_DataModule& dm, QuoteSide side, std::int64_t id, double price);
void deleteQuotation(db::TF_DataModule& dm, QuoteSide side, std::int64_t id);

// ---- adding ----------------------------------------------------------------------------------

// One staged line of the goods at the price: the same goods picked twice gives two lines.
void stageQuotation(db::TF_DataModule& dm, const QString& operatorName, const QString& goods, double price);
void setStagedPrice(db::TF_DataModule& dm, std::int64_t stagedId, double price);

// All goods in use but the pseudo product, by code, without stock.
class QuotationPickerVariant : public common::documents::PickerVariant {
public:
    common::documents::GoodsQuery goodsQuery(const common::RunState& state, const common::documents::DocContext& doc,
                                             const common::documents::PickerFilter& filter) const override;
    common::documents::GoodsList::Columns listColumns() const override;
    common::documents::DoubleClickRule doubleClickRule() const override
    {
        return common::documents::DoubleClickRule::LineDialog;
    }
    common::documents::EnterRule enterRule() const override { return common::documents::EnterRule::FilterOnly; }
    bool searchesAsTyped() const override { return true; }
    bool alreadyAdded(db::TF_DataModule&, const common::documents::PickContext&, const QString&) const override
    {
        return false;
    }
    // Every pick goes through the price dialog.
    bool quickAdd(db::TF_DataModule&, const common::RunState&, const common::documents::PickContext&,
                  const common::documents::PickedGoods&, common::documents::PickerQuestions&) const override
    {
        return false;
    }
    // The staged lines become quotations, never document lines.
    common::documents::TransferTarget transfer(const common::RunState&) const override { return {}; }
    const common::documents::DocStorage& scratch() const override { return common::documents::kBatchScratch; }
    // The staged lines with the goods' name, unit, size and registration number, in the order picked.
    QString scratchListSql() const override;
};
const QuotationPickerVariant& quotationPickerVariant();

// The header of the adding dialog, as it stands.
struct QuotationHeader {
    QString partyText = {};   // the party box
    QString partyCode = {};   // the party taken from the panel; "" when none was
    QString staffCode = {};   // the chosen quoting staff member (customer quotations)
    QString note = {};
};

// Writes one quotation per staged line of the operator in the order staged, dated today, and
// empties the staging, in one transaction; "" when done (also with nothing staged), else the
// refusal: no party, a party typed but not taken, no quoting staff member for a customer.
QString addQuotations(db::TF_DataModule& dm, const common::RunState& state, QuoteSide side,
                      const QuotationHeader& header);

// The page's rows on paper: the party, goods and price, with the title "(<party>)报价表", the
// period and the count of goods.
common::PrintResult printQuotations(db::TF_DataModule& dm, QuoteSide side, const db::Dataset& rows,
                                    const QString& partyText, const QString& from, const QString& to,
                                    report::ReportOutput& output);

}  // namespace sales
