#pragma once
// The receipt and issue reports' fixture: a receipt and a return of the same goods from the same
// supplier on one day, a day with only a return, another supplier's receipt, last month's
// receipt; two sales of one goods to one customer on one day at different times, a customer's
// return; two warehouses, the second the bound operator's.

#include "tests/statistics/fixture.h"

namespace statistics_tests {

inline void dailyReports(Db& d)
{
    d.ledger({"cj", "CJ1", "2024-03-01", "G1", 10, 100, 0, "S1", "C1"});
    d.ledger({"ct", "CT1", "2024-03-01", "G1", -2, -20, 0, "S1", "C1"});
    d.ledger({"ct", "CT2", "2024-03-02", "G2", -1, -10, 0, "S2", "C2"});
    d.ledger({"cj", "CJ3", "2024-03-03", "G3", 1, 50, 0, "S2", "C1"});
    d.ledger({"cj", "CJ0", "2024-02-20", "G1", 5, 50, 0, "S1", "C1"});
    d.ledger({"xs", "XS1", "2024-03-05 10:15:30", "G1", 2, 40, 24, "K1", "C1"});
    d.ledger({"xs", "XS2", "2024-03-05 16:00:00", "G1", 1, 20, 12, "K1", "C1"});
    d.ledger({"xt", "XT1", "2024-03-06", "G2", -1, -10, -6, "K2", "C2"});
}

}  // namespace statistics_tests
