#pragma once
// The line dialog of the kinds written on sale lines, sales and sales orders: the goods at the
// customer's price, a batch of the warehouse's stock taken (the batch fields only show it), the
// retail price and the cost beside the price, the customer's history and quotes.
//
// Its checks before it writes a line: discount, quantity, the discount floor, the stock of the
// chosen batch, whether the batch exists, what the document (or the picker's list) already
// takes from it, expiry, and prices below the purchase price or the cost. Each refusal is shown
// and each question asked through Questions, in that order; the first refusal or "No" stops,
// and then nothing is written.

#include "common/documents/document_rules.h"
#include "posting/batch_stock.h"

#include <QDate>
#include <cstdint>

namespace sales {

struct SaleLineInput {
    QString goods;
    double discount = 1;
    double qty = 0;            // in the line's unit
    double unitFactor = 1;     // base units per unit of the line
    double price = 0;          // per unit, before tax and discount
    double stock = 0;          // what the chosen batch holds (0 without batch stock)
    bool batchExists = false;  // a batch row with exactly these four values
    double booked = 0;         // base quantity the other lines already take from the batch
    QString batchNo;
    QString expiry;
    double presetPurchasePrice = 0;   // g_jj, per base unit
    double baseCost = 0;              // per base unit
    // An order reserves nothing: no stock steps, an expired batch only asks, and the price
    // checks compare at 2 decimals.
    bool checksStock = true;
    bool expiredMayBeRefused = true;
    int priceCheckDecimals = -1;      // -1: amountDecimals
};

// True when the line may be written.
bool checkSaleLine(const common::RunState& state, const SaleLineInput& line, const QDate& today,
                   common::documents::Questions& ask);

// The base quantity already taken from the batch by the other lines: the lines of the sale
// `number` (lineTable kXS), or the operator's scratch rows (a table without a number column);
// `except` is the line being changed (0 for a new one).
double bookedOnBatch(db::TF_DataModule& dm, const common::documents::DocStorage& table, const QString& number,
                     const QString& operatorName, const QString& goods, const posting::Batch& batch,
                     std::int64_t except);

// ---- the line dialog ------------------------------------------------------------------------

using common::documents::LineDraft;

// What the sale line dialogs differ in.
struct SaleLineKind {
    // The history of the goods; binds as saleHistoryParams.
    QString (*historySql)(const common::RunState& state) = nullptr;
    // An order reserves nothing: it checks no stock, only asks about an expired batch, compares
    // prices at 2 decimals, takes a unit's preset or level price and derives the tax price from
    // a changed tax rate unrounded.
    bool order = false;
};

// The goods' price for the customer's price level: g_sj, or the level's own price where it has one.
double goodsLevelPrice(db::TF_DataModule& dm, const common::RunState& state, const QString& goods,
                       const QString& customer);

namespace sale_line {

// The extras the dialog shows beside the shape's: the batch's expiry, production date and stock.
inline constexpr char kBatchExpiry[] = "batchExpiry";
inline constexpr char kBatchProduced[] = "batchProduced";
inline constexpr char kBatchStock[] = "batchStock";
// Whether the operator may change the cost (tcbj); a hidden cost is the cost at the document's date.
bool costShown(const common::RunState& state);
// The batch taken and its stock, as the dialog shows them.
void showBatch(LineDraft& d, const common::documents::LineBatch& batch, double stock);

void open(db::TF_DataModule& dm, const common::RunState& state, LineDraft& draft, const SaleLineKind& kind);
common::documents::Query history(const common::RunState& state, const LineDraft& draft, const SaleLineKind& kind);
common::documents::Query quotes(const LineDraft& draft);
common::documents::Query batches(const LineDraft& draft);
void takeBatch(db::TF_DataModule& dm, const common::RunState& state, LineDraft& draft, db::Dataset& row,
               const SaleLineKind& kind);
void takeUnit(db::TF_DataModule& dm, const common::RunState& state, LineDraft& draft, const SaleLineKind& kind);
void takeHistory(LineDraft& draft, db::Dataset& row);
void takeQuote(db::TF_DataModule& dm, LineDraft& draft, db::Dataset& row);
common::documents::LineCheck check(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& draft,
                                   common::documents::Questions& ask, const SaleLineKind& kind);
common::documents::LineValues values(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& draft);

}  // namespace sale_line

// The kind's rules with the sale line dialog; the kind says which by saleLine().
template <class Rules>
class SaleLineRules : public Rules {
public:
    using Rules::Rules;
    void openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const override
    {
        sale_line::open(dm, state, d, saleLine());
    }
    common::documents::Query lineBatches(const common::RunState&, const LineDraft& d) const override
    {
        return sale_line::batches(d);
    }
    void takeBatch(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d, db::Dataset& row) const override
    {
        sale_line::takeBatch(dm, state, d, row, saleLine());
    }
    void takeUnit(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const override
    {
        sale_line::takeUnit(dm, state, d, saleLine());
    }
    common::documents::Query lineHistory(const common::RunState& state, const LineDraft& d) const override
    {
        return sale_line::history(state, d, saleLine());
    }
    common::documents::Query lineQuotes(const common::RunState&, const LineDraft& d) const override
    {
        return sale_line::quotes(d);
    }
    void takeHistory(db::TF_DataModule&, const common::RunState&, LineDraft& d, db::Dataset& row) const override
    {
        sale_line::takeHistory(d, row);
    }
    void takeQuote(db::TF_DataModule& dm, const common::RunState&, LineDraft& d, db::Dataset& row) const override
    {
        sale_line::takeQuote(dm, d, row);
    }
    common::documents::LineCheck checkLine(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d,
                                           common::documents::Questions& ask) const override
    {
        return sale_line::check(dm, state, d, ask, saleLine());
    }
    common::documents::LineValues lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                             const LineDraft& d) const override
    {
        return sale_line::values(dm, state, d);
    }

protected:
    virtual const SaleLineKind& saleLine() const = 0;
};

}  // namespace sales
