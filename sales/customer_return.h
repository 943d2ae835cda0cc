#pragma once
// Customer returns (XT): goods a customer brings back into one warehouse, stored as
// common::documents::kXT. The header keeps due, paid and invoice amounts negated and is always
// settled to the customer's account; approval posts the return (goods back into stock, the
// receivable lowered, the refund paid out) and checks no stock, since the goods come back.
// A return made of a whole sale marks that sale as returned when it is saved and frees it
// again when the pending return is deleted.

#include "common/documents/document_rules.h"
#include "common/documents/whole_return.h"

#include <utility>
#include <vector>

namespace sales {

using common::documents::ColumnValues;
using common::documents::DocHeader;
using common::documents::DocKind;

const DocKind& customerReturnKind();

// The return's facts: made whole of a sale, paid as sales are.
extern const common::documents::TradeReturn kCustomerReturn;

class CustomerReturnRules : public common::documents::TradeReturnRules<common::documents::ReturnRules> {
public:
    CustomerReturnRules() : TradeReturnRules(common::documents::kXT) {}

    // The line dialog: the goods at the customer's price, the warehouse's batches of any stock,
    // earliest expiry first, the first taken with a quantity of 1 (without one, a quantity of 0
    // and the batch typed); the retail price shown; the customer's history and quotes. OK asks
    // about a batch the warehouse does not hold; the line keeps the cost at the document's date.
    void openLine(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::Query lineBatches(const common::RunState& state,
                                         const common::documents::LineDraft& draft) const override;
    void takeUnit(db::TF_DataModule& dm, const common::RunState& state,
                  common::documents::LineDraft& draft) const override;
    common::documents::Query lineHistory(const common::RunState& state,
                                         const common::documents::LineDraft& draft) const override;
    common::documents::Query lineQuotes(const common::RunState& state,
                                        const common::documents::LineDraft& draft) const override;
    void takeHistory(db::TF_DataModule& dm, const common::RunState& state, common::documents::LineDraft& draft,
                     db::Dataset& row) const override;
    void takeQuote(db::TF_DataModule& dm, const common::RunState& state, common::documents::LineDraft& draft,
                   db::Dataset& row) const override;
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state,
                                           const common::documents::LineDraft& draft,
                                           common::documents::Questions& ask) const override;
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const common::documents::LineDraft& draft) const override;

protected:
    const common::documents::TradeReturn& tradeReturn() const override { return kCustomerReturn; }
    bool post(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocRef& doc,
              const std::function<void(const QString& number)>& beforePosting) const override;
};

const CustomerReturnRules& customerReturnRules();

// The header variables of a return printed from the entry page before it is saved: those of a
// sale on screen, with the balance after the refund (balance − due + paid).
std::vector<std::pair<QString, QString>> returnEntryPrintVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                                   const DocHeader& header, const QString& customer,
                                                                   const QString& warehouse, const QString& handler);

}  // namespace sales
