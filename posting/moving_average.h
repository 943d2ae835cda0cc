#pragma once
// The running figures of the stock ledger: stock quantity, stock value and moving-average cost
// after every row of one product in one warehouse, and what a product cost at a date.

#include "db/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace posting {

// Whether the given ledger row takes part in the re-run. Cancelling an approval re-runs
// without the rows it is about to delete.
enum class LedgerRow { Include, Exclude };

// Re-runs quantity, value and average of the row's product and warehouse from the row's date
// to the end of the ledger, then writes the final average into jxc_kcsp.kc_cbj when the row's
// kind sets the cost and the fixed cost price is off. A row id that is not there changes
// nothing. Joins the caller's transaction.
void recalcMovingAvgCost(db::TF_DataModule& dm, const common::RunState& state, std::int64_t rowId,
                         LedgerRow row = LedgerRow::Include);

// What the re-run reads of its row first, for a caller that has read it already (a posting
// that has just written the row): the same re-run without asking for it again.
struct LedgerRowFacts {
    QString product;     // g_sn
    QString warehouse;   // ck_sn
    QString date;        // gl_kdrq
    db::Value flag;      // gl_flag
};
void recalcMovingAvgCost(db::TF_DataModule& dm, const common::RunState& state, std::int64_t rowId,
                         const LedgerRowFacts& facts, LedgerRow row = LedgerRow::Include);

// The re-runs of the ledger rows a posting has just written, one after the other in the order
// given, each as recalcMovingAvgCost(rowId, facts) runs it: the starting points and the rows the
// walks cross are read for all of them at once, one statement each, where every re-run would
// ask for its own (on the server a round trip each), and a later re-run sees what an earlier
// one wrote. Between the re-runs nothing else writes the ledger's running figures; when the
// products' own averages are rewritten between them (`productAveragesMove`), a later row of a
// product already re-run asks for its starting point itself.
class LedgerReruns {
public:
    struct Row {
        std::int64_t id;
        LedgerRowFacts facts;
    };
    LedgerReruns(db::TF_DataModule& dm, const common::RunState& state, std::vector<Row> rows,
                 bool productAveragesMove);
    ~LedgerReruns();
    LedgerReruns(const LedgerReruns&) = delete;
    LedgerReruns& operator=(const LedgerReruns&) = delete;
    void rerun(std::size_t i);

private:
    struct Read;
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    std::vector<Row> rows_;
    bool productAveragesMove_;
    std::unique_ptr<Read> read_;
};

// The running figures of one product in one warehouse as a walk across its rows in date and id
// order moves them, as recalcMovingAvgCost works them out: for a pass that reads many pairs at
// once and writes what changed.
class RunningFigures {
public:
    // From the figures after the last row before the walk; with no such row, nothing in stock
    // at the product's own average.
    RunningFigures(const common::RunState& state, double quantity, double value, double average);
    // Crosses a row of kind `flag` with its gl_sl, gl_je and gl_dj: the figures the row holds
    // afterwards, gl_sqsl, gl_sqje, gl_pjjj, gl_kc and gl_kczje.
    std::array<double, 5> cross(const db::Value& flag, double quantity, double amount, double price);
    double average() const;   // as stored

private:
    double quantity_, value_, average_;
    int qtyDecimals_, amountDecimals_, valueDecimals_;
};

// Whether a re-run started at a row of kind `flag` writes the stock row's cost (the fixed cost
// price aside).
bool setsStockCost(const db::Value& flag);

// The cost per base unit of the product in the warehouse at the date, for document entry:
// the preset purchase price for a product of fixed cost, else the ledger's average at the
// date (or the first one after it), the current stock cost, the product's average.
double getCostPriceAt(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                      const QString& warehouse, const QString& date);
// The same for many products at once, a statement for every 500 of them, by the products'
// codes as jxc_goods stores them; a code no product has is left out.
QHash<QString, double> getCostPricesAt(db::TF_DataModule& dm, const common::RunState& state, const QStringList& products,
                                       const QString& warehouse, const QString& date);

// The cost per base unit just before one ledger position (the row `rowId` of `date`), for the
// stock-flow summary. Opening-stock rows count only when nothing else came before.
double getLedgerCostPriceAt(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                            const QString& warehouse, const QString& date, std::int64_t rowId);

}  // namespace posting
