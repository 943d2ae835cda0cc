/*
 * Supplies the starting point shared by the purchase tests: product rows written by SQL and a run
 * state for a logged-in administrator. The goods should be added once per database, before a test
 * scans or refers to them by the constants here. The run state is returned by value, so a test can
 * change its own settings without touching the stored ones.
 */
#pragma once
// The purchase tests' database: the built-in rows, two products (one with an auxiliary unit)
// and the administrator logged in with the settings a new database has.

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"

namespace purchasing_tests {

inline const QString kSyringe = QStringLiteral("10000001");
inline const QString kSyringeBarcode = QStringLiteral("6901234567890");
inline const QString kMask = QStringLiteral("10000002");
inline const QString kMaskBarcode = QStringLiteral("6909876543210");
inline const QString kMaskBoxBarcode = QStringLiteral("6909876543227");   // a box of 50

inline void addGoods(db::TF_DataModule& dm)
{
    // The thirteen bound values follow the column order; the remaining columns are fixed, with
    // g_kc starting at 0.
    const char* sql =
        "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_sccs,g_sptm,g_pjjj,g_scjj,g_jj,g_bzq,"
        "g_yjlx,gc_sn,g_jy,g_kc,g_bz) values (?,?,?,?,?,?,?,?,?,?,?,?,?,'1000',0,0,'')";
    // The three prices differ, 0.456, 0.5 and 0.55, so a test can tell from the number which one
    // was taken.
    dm.execSql(QString::fromUtf8(sql), {kSyringe, QStringLiteral("一次性使用无菌注射器"), QStringLiteral("YCXSYWJZSQ"),
                                        QStringLiteral("支"), QStringLiteral("5ml"), QStringLiteral("国械注准20153150001"),
                                        QStringLiteral("康华医疗器械有限公司"), kSyringeBarcode, 0.456, 0.5, 0.55, 24,
                                        QStringLiteral("Ⅲ类")});
    dm.execSql(QString::fromUtf8(sql), {kMask, QStringLiteral("医用外科口罩"), QStringLiteral("YYWKKZ"),
                                        QStringLiteral("只"), QStringLiteral("17.5cm×9.5cm"),
                                        QStringLiteral("国械注准20192140123"), QStringLiteral("华瑞卫材股份有限公司"),
                                        kMaskBarcode, 0.8, 0.85, 0.9, 36, QStringLiteral("Ⅱ类")});
    // A box counts as 50 pieces and has its own prices: 38.5 is less than 50 × 0.8 = 40, so a box
    // price cannot be derived from the piece price.
    dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_pjjj,g_scjj,g_jj) "
                              "values (?,'盒',?,50,38.5,40,42)"),
               {kMask, kMaskBoxBarcode});
}

inline common::RunState adminState(db::TF_DataModule& dm)
{
    common::RunState s;
    s.curOperatorCode = QStringLiteral("100001");
    s.curOperatorName = QStringLiteral("admin");
    s.curRoleCode = QStringLiteral("100001");
    common::loadSystemSettings(dm, s);
    // Set after loadSystemSettings so that these switches hold regardless of the stored settings;
    // moved above the call, they could be overwritten.
    s.approveOnSave = false;
    s.mergeSameBarcode = true;
    s.multiUnitEnabled = true;
    s.purchasePriceDefault = 0;
    s.purchasePaidDefault = 0;
    return s;
}

}  // namespace purchasing_tests
