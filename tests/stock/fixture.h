/*
 * Gives each stock test its own database with known master data and a fixed clock, so numbers,
 * dates and amounts can be compared with literals. The constructor sets the clock, replaces the
 * warehouses, adds the products and then fills the run state. No stock is entered here; tests add
 * it as opening batches.
 */
#pragma once
// The stock tests' database: two warehouses, three products in two classes, the stock staff
// member and the administrator logged in; "today" is 2024-03-15.

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"

namespace stock_tests {

inline const QString kMain = QStringLiteral("100001");
inline const QString kBranch = QStringLiteral("100002");

struct Fixture {
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    // Bound to the database held in `t`, which must therefore be declared first: members are
    // initialised in the order of declaration.
    db::TF_DataModule& dm = t.dm();
    common::RunState state;

    Fixture()
    {
        t.clock().set(QDateTime(QDate(2024, 3, 15), QTime(9, 0, 0)));
        dm.execSql(QStringLiteral("delete from jxc_ckxx"));
        dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100001','主仓库',1),"
                                  "('100002','分仓库',0)"));
        // The name also fills g_jm, and the one price fills both g_jj and g_pjjj.
        const char* goods = "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_jj,g_pjjj,g_bzq,"
                            "gc_sn,g_jy,g_kc,g_bz,g_cgpl,g_xspl) values (?,?,?,'支','5ml','国械注准1',?,?,24,?,0,0,'',0,0)";
        for (const auto& [code, name, price, cls] :
             {std::tuple{"G1", "注射器", 2.0, "1001"}, std::tuple{"G2", "口罩", 0.5, "1001"},
              std::tuple{"G3", "纱布", 1.25, "1002"}})
            dm.execSql(QString::fromUtf8(goods), {QString::fromUtf8(code), QString::fromUtf8(name),
                                                  QString::fromUtf8(name), price, price, QString::fromUtf8(cls)});
        state.curOperatorCode = QStringLiteral("100001");
        state.curOperatorName = QStringLiteral("admin");
        state.curRoleCode = QStringLiteral("100001");
        common::loadSystemSettings(dm, state);
        // Set after loadSystemSettings so that these values win over the loaded ones.
        state.amountDecimals = 2;
        state.totalDecimals = 2;
        state.quantityDecimals = 2;
        state.roundTotals = false;
        state.approveOnSave = false;
        state.fixedCostPrice = false;
        state.expiryToDay = false;
    }
    QString value(const QString& sql, const db::Params& params = {}) { return dm.getSqlValue(sql, params); }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
};

}  // namespace stock_tests
