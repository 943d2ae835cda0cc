#pragma once
// The rankings' fixture on the statistics database. March: one goods sold to two customers of
// other types and regions and partly returned, one returned more than sold, a gift sold for
// nothing, a disabled goods, a discount line of the pseudo goods, purchases and stock for the
// slow movers, and last month's sale that must stay out. April: what the till sold and took
// back for cashiers "李" and "李明", and a sale keyed in the back office.

#include "tests/statistics/fixture.h"

namespace statistics_tests {

inline void tillLine(Db& d, const Line& l, const char* cashier)
{
    d.ledger(l);
    d.exec("update jxc_goodslist set gl_fdmc='99', a_name=? where gl_djh=?",
           {QString::fromUtf8(cashier), QString::fromUtf8(l.number)});
}

inline void rankings(Db& d)
{
    d.exec("update jxc_khxx set kt_name='诊所' where kh_sn='K1'");
    d.exec("update jxc_khxx set kt_name='药房' where kh_sn='K2'");
    d.exec("insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, ghs_sn, dw_name, gg_name, g_jy) values "
           "('G4', '旧款夹板', 'JKJB', '1002', 'S1', '块', '', 1), ('G5', '医用棉签', 'YYMQ', '1002', 'S1', '包', '', 0)");
    d.exec("update jxc_goods set g_kc=40 where g_sn='G1'");
    d.exec("update jxc_goods set g_kc=0 where g_sn in ('G2', 'G3')");
    d.exec("update jxc_goods set g_jy=0 where g_sn='00000000'");
    d.exec("insert into jxc_admin (a_sn, a_name, a_jyt) values ('200001', '李', 0), ('200002', '李明', 0)");

    d.ledger({"xs", "XS1", "2024-03-01", "G1", 10, 200, 120, "K1", "C1"});
    d.ledger({"xs", "XS2", "2024-03-02", "G1", 5, 100, 60, "K2", "C2"});
    d.ledger({"xt", "XT1", "2024-03-03", "G1", -2, -40, -24, "K1", "C1"});
    d.ledger({"xs", "XS3", "2024-03-04", "G2", 3, 30, 18, "K2", "C1"});
    d.ledger({"xt", "XT2", "2024-03-05", "G2", -5, -50, -30, "K2", "C1"});
    d.ledger({"xs", "XS4", "2024-03-06", "G3", 4, 0, 20, "K1", "C1"});
    d.ledger({"xs", "XS5", "2024-03-07", "G4", 1, 10, 6, "K1", "C1"});
    d.ledger({"xs", "XS6", "2024-03-08", "00000000", 1, -5, 0, "K1", "C1"});
    d.ledger({"xs", "XS0", "2024-02-20", "G1", 100, 2000, 1200, "K1", "C1"});
    d.ledger({"cj", "CJ1", "2024-03-01", "G1", 20, 240, 0, "S1", "C1"});
    d.ledger({"ct", "CT1", "2024-03-02", "G1", -4, -48, 0, "S1", "C1"});
    d.ledger({"cj", "CJ2", "2024-03-01", "G3", 6, 300, 0, "S2", "C1"});
    d.ledger({"cj", "CJ3", "2024-03-03", "G2", 2, 20, 0, "S2", "C1"});
    d.ledger({"ct", "CT2", "2024-03-04", "G2", -2, -20, 0, "S2", "C1"});
    d.ledger({"cj", "CJ4", "2024-03-05", "G5", 10, 50, 0, "S1", "C1"});

    tillLine(d, {"xs", "P1", "2024-04-01", "G1", 2, 40, 24, "K1", "C1"}, "李");
    tillLine(d, {"xs", "P2", "2024-04-01", "G3", 1, 50, 35, "K1", "C1"}, "李明");
    tillLine(d, {"xt", "P3", "2024-04-02", "G1", -1, -20, -12, "K1", "C1"}, "李");
    tillLine(d, {"xs", "P4", "2024-04-02", "G2", 1, 10, 9, "K1", "C2"}, "李明");
    // The till's name of a gift carries a suffix; the largest name is shown.
    d.exec("update jxc_goodslist set g_name='医用纱布(赠品)' where gl_djh='P3'");
    d.ledger({"xs", "XS7", "2024-04-02", "G1", 50, 1000, 600, "K1", "C1"});
}

}  // namespace statistics_tests
