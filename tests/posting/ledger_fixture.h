#pragma once
// A small trading company for the posting tests: two warehouses, a few products with opening
// stock in both, a later sale, the operator "admin" logged in; a snapshot of every figure the
// postings keep; prompts answered from a script.

#include "common/run_state.h"
#include "posting/uncheck.h"
#include "tests/posting/settings.h"
#include "tests/support/test_db.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace posting_tests {

// Every running figure, stock quantity, balance and member total, table by table, one text
// per row. Batch rows that hold nothing count as absent: batch rows are never deleted.
using Snapshot = std::map<std::string, std::vector<std::string>>;
Snapshot ledgerSnapshot(db::TF_DataModule& dm);

struct ScriptedPrompts : posting::OperatorPrompts {
    void notice(const QString& text) override { notices.push_back(text); }
    bool confirm(const QString& text) override
    {
        questions.push_back(text);
        if (answers.empty())
            return true;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::deque<bool> answers;   // unscripted questions get Yes
    std::vector<QString> notices;
    std::vector<QString> questions;
};

inline const QString kMain = QStringLiteral("100001");     // 主仓库
inline const QString kBranch = QStringLiteral("100002");   // 分仓库

// One row of the stock ledger and what posting it moves.
struct StockMove {
    const char* flag;
    QString number;
    QString date;
    QString product;
    QString warehouse;
    double quantity;        // gl_sl as the document writes it
    double price;           // gl_dj
    QString batch = {};     // t_ph
    double stockSign = 1;   // +1: the quantity enters stock, -1: it leaves
    bool productStock = true;
    bool monthTotals = true;
    long long link = 0;     // id2
    QString kind = {};      // gl_fdmc
    double rentTotal = 0;   // gl_sysl
};

class Store {
public:
    Store();

    db::TF_DataModule& dm() { return t.dm(); }
    QString value(const QString& sql, const db::Params& params = {}) { return t.dm().getSqlValue(sql, params); }

    void addProduct(const QString& code, double average);
    // Writes the ledger row and moves current stock, the product, the batch and the month's
    // totals the way the stock windows do, then re-runs the moving average; the row's id.
    std::int64_t post(const StockMove& m);
    // Opening stock at the start of the month.
    void opening(const QString& product, const QString& warehouse, double quantity, double price,
                 const QString& batch);
    // The product average over all warehouses, as a purchase posting leaves it.
    void settleAverage(const QString& product);

    // P1 and P2 in both warehouses (P1 in two batches in the main warehouse), P3 empty, and
    // a sale of P1 and P2 on the 25th, after the documents the tests post on the 20th.
    void stockUp();

    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    common::RunState state = newDatabaseSettings();
    ScriptedPrompts prompts;
};

// The rows of a statement, each as its values separated by blanks.
QStringList rows(Store& s, const QString& sql);

inline const QString kDocDate = QStringLiteral("2022-08-20");

}  // namespace posting_tests
