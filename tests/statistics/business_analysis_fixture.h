#pragma once
// The business analysis's fixture, March 2024: two receipts of two warehouses, a pending one and
// one of February; a purchase return; two sales and a customer return (the return on the day of
// the second sale, netting that day's sales to zero); a transfer out of the first warehouse; a
// loss and an overflow; stock of two goods with a disabled goods' stock beside; a payment to a
// supplier and to a disabled one, a collection from a customer; the ledger rows of the
// purchases and sales; stock snapshots of January and March, none of February.

#include "tests/statistics/fixture.h"

namespace statistics_tests {

inline void businessAnalysis(Db& d)
{
    d.exec("insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_jy) values ('G4', '停用纱布', 'TYSB', '1001', '包', 1)");
    d.exec("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_forbid) values ('S3', '停用供应', 1)");
    d.exec("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_status) values ('CJ1', 'S1', 'C1', '2024-03-02', 1), "
           "('CJ2', 'S2', 'C2', '2024-03-05', 1), ('CJ3', 'S1', 'C1', '2024-03-03', 0), ('CJ0', 'S1', 'C1', '2024-02-20', 1)");
    d.exec("insert into jxc_jhsp (j_sn, jh_sl, jh_zje) values ('CJ1', 10, 100), ('CJ2', 5, 50), ('CJ3', 7, 70), ('CJ0', 5, 50)");
    d.exec("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_status) values ('CT1', 'S1', 'C1', '2024-03-04', 1)");
    d.exec("insert into jxc_thsp (gl_djh, g_sn, th_sl, th_zje) values ('CT1', 'G1', 2, 20)");
    d.exec("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_status) values ('XS1', 'K1', 'C1', '2024-03-05 10:00:00', 1), "
           "('XS2', 'K2', 'C2', '2024-03-06', 1)");
    d.exec("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) values ('XS1', 'G1', 3, 60), ('XS2', 'G2', 1, 20)");
    d.exec("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_status) values ('XT1', 'K1', 'C1', '2024-03-06', 1)");
    d.exec("insert into jxc_xsthsp (gl_djh, g_sn, th_sl, th_zje) values ('XT1', 'G1', 1, 20)");
    d.exec("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status) values ('DB1', 'C1', 'C2', '2024-03-07', 1)");
    d.exec("insert into jxc_dbsp (gl_djh, g_sn, db_sl) values ('DB1', 'G1', 4)");
    d.exec("insert into jxc_bsd (gl_djh, ck_sn, bs_bsrq, bs_status) values ('BS1', 'C2', '2024-03-08', 1)");
    d.exec("insert into jxc_bssp (gl_djh, g_sn, bs_sl, bs_zje) values ('BS1', 'G2', 1, 8)");
    d.exec("insert into jxc_byd (gl_djh, ck_sn, by_byrq, by_status) values ('BY1', 'C1', '2024-03-08', 1)");
    d.exec("insert into jxc_bysp (gl_djh, g_sn, by_sl, by_zje) values ('BY1', 'G1', 2, 16)");
    d.exec("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values ('G1', 'C1', 8, 10), ('G2', 'C2', 3, 5.5), "
           "('G4', 'C1', 100, 1), ('00000000', 'C1', 5, 1)");
    d.exec("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, k_ghskh) values "
           "('FK1', '2024-03-03', 100, 80, 'ghs', 'FK', 'S1'), ('FK2', '2024-03-03', 40, 40, 'ghs', 'FK', 'S3'), "
           "('SK1', '2024-03-05', 60, 50, 'kh', 'SK', 'K1')");
    d.ledger({"cj", "CJ1", "2024-03-02", "G1", 10, 100, 0, "S1", "C1"});
    d.ledger({"cj", "CJ2", "2024-03-05", "G2", 5, 50, 0, "S2", "C2"});
    d.ledger({"ct", "CT1", "2024-03-04", "G1", -2, -20, 0, "S1", "C1"});
    d.ledger({"cj", "CJ0", "2024-02-20", "G1", 5, 50, 0, "S1", "C1"});
    d.ledger({"xs", "XS1", "2024-03-05 10:00:00", "G1", 3, 60, 36, "K1", "C1"});
    d.ledger({"xs", "XS2", "2024-03-06", "G2", 1, 20, 12, "K2", "C2"});
    d.ledger({"xt", "XT1", "2024-03-06", "G1", -1, -20, -12, "K1", "C1"});
    d.exec("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) values ('2024-03', 'C1', 8, 80), ('2024-03', 'C2', 3, 16.5), "
           "('2024-01', 'C1', 5, 50)");
}

}  // namespace statistics_tests
