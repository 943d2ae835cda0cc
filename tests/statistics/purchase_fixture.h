#pragma once
// The purchase statistics' fixture on the statistics database: one goods bought from two
// suppliers at two prices and partly returned, goods of a sub-class and of another class, a
// disabled goods, a pseudo-goods row, two purchasers, a pending receipt, last month's receipt
// and a sale that must stay out.

#include "statistics/purchase_statistics.h"
#include "tests/statistics/fixture.h"

namespace statistics_tests {

inline void purchases(Db& d)
{
    d.exec("insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, ghs_sn, dw_name, gg_name, g_jy) values "
           "('G4', '旧款夹板', 'JKJB', '1002', 'S1', '块', '', 1)");
    // The pseudo goods is left in use here, so that only its number keeps it off the prices.
    d.exec("update jxc_goods set g_jy=0 where g_sn='00000000'");
    d.exec("insert into jxc_user (u_sn, u_name, u_cg) values ('U1', '张三', 1), ('U2', '李四', 1)");
    d.ledger({"cj", "CJ1", "2024-03-01", "G1", 10, 125, 0, "S1"});
    d.ledger({"cj", "CJ2", "2024-03-05", "G1", 5, 59, 0, "S2", "C2", "李四"});
    d.ledger({"ct", "CT1", "2024-03-06", "G1", -2, -25, 0, "S1"});
    d.ledger({"cj", "CJ4", "2024-03-07", "00000000", 1, 5, 0, "S2", "C1", "李四"});
    d.ledger({"cj", "CJ6", "2024-03-08", "G2", 3, 30, 0, "S2", "C2", "李四"});
    d.ledger({"cj", "CJ3", "2024-03-10", "G4", 1, 10, 0, "S1"});
    d.ledger({"cj", "CJ5", "2024-02-20", "G3", 1, 80, 0, "S2"});
    d.ledger({"xs", "XS1", "2024-03-02", "G1", 1, 20, 12});
    d.exec("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, a_name, j_status, j_note) values "
           "('CJ1', 'S1', 'C1', '2024-03-01', 1000, 800, 'U1', 'admin', 1, ''), "
           "('CJ2', 'S2', 'C2', '2024-03-05', 59, 59, 'U2', 'admin', 1, ''), "
           "('CJ9', 'S1', 'C1', '2024-03-08', 70, 0, 'U1', 'admin', 0, '')");
    d.exec("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, a_name, th_status, th_note) values "
           "('CT1', 'S1', 'C1', '2024-03-06', 300, 300, 'U1', 'admin', 1, '')");
    d.exec("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_dj, jh_je, jh_zje, a_name) values "
           "('CJ1', 'G1', 10, 12.5, 125, 125, 'admin')");
    d.exec("insert into jxc_thsp (gl_djh, g_sn, th_sl, th_dj, th_je, th_zje, a_name) values "
           "('CT1', 'G1', 2, 12.5, 25, 25, 'admin')");
}

inline statistics::PurchaseFilter purchaseMonth()
{
    statistics::PurchaseFilter f;
    f.from = QDate(2024, 3, 1);
    f.to = QDate(2024, 3, 10);
    return f;
}

}  // namespace statistics_tests
