#pragma once
// A small set of books for the posting tests: two products, the built-in warehouse, supplier,
// customer and staff member, and documents of the four trading kinds written as their windows
// save them (pending; returns with negative header amounts and positive lines).

#include "common/run_state.h"
#include "db/data_module.h"
#include "tests/posting/settings.h"
#include "tests/support/test_db.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace posting_tests {

inline const QString kProductA = QStringLiteral("10000001");
inline const QString kProductB = QStringLiteral("10000002");
inline const QString kPseudo = QStringLiteral("00000000");
inline const QString kBuiltIn = QStringLiteral("100001");   // warehouse, supplier, customer, staff

enum class Kind { Receipt, Sale, CustomerReturn, PurchaseReturn };

struct Line {
    QString product = kProductA;
    double qty = 0;        // in the line's unit
    double price = 0;      // per line unit, tax-exclusive (no tax in these books)
    QString batch = QStringLiteral("P1");
    double factor = 1;     // base units per line unit
    double cost = 0;       // sales and customer returns: cost per line unit
    QString gift = {};     // "赠品" on a sale's gift line
    std::optional<double> amount = {};   // qty x price unless given (a pseudo-product line)
};

struct Doc {
    Kind kind;
    QString number;
    QString date;
    std::vector<Line> lines;
    double paid = 0;       // as the operator typed it (positive also for returns)
    int mode = 1;          // settlement: 0 by the payment, 1 the rest to the party's account
    QString party = kBuiltIn;
    QString warehouse = kBuiltIn;
    QString handler = kBuiltIn;
};

class Books {
public:
    Books();

    db::TF_DataModule& dm() { return t.dm(); }
    void write(const Doc& d);                      // saved, pending
    bool approve(const Doc& d);                    // written and approved
    bool approve(Kind kind, const QString& number, db::TF_DataModule* on = nullptr);

    // Rows of a statement, each as its values separated by blanks.
    QStringList rows(const QString& sql, const db::Params& params = {});
    QString value(const QString& sql, const db::Params& params = {}) { return dm().getSqlValue(sql, params); }

    // The document's stock-ledger rows: flag, quantity, price, amount, then the running
    // quantity, average and value after the row.
    QStringList ledger(const QString& number);
    // kc_sl kc_zsl kc_xssl kc_cbj of the product in the warehouse.
    QString stock(const QString& product, const QString& warehouse = kBuiltIn);
    // Batch rows of the product: batch number and quantity.
    QStringList batches(const QString& product);
    // g_kc g_pjjj g_scjj g_cgpl g_xspl ghs_sn.
    QString goods(const QString& product);
    // The party ledger of a kind: document kind, owed, paid, running balance.
    QStringList party(const QString& kind);
    // The cash journal rows of documents: kind, amount, running balance.
    QStringList cash();

    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    common::RunState state = newDatabaseSettings();
};

}  // namespace posting_tests
