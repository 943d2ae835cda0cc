#pragma once
// The finance tests' database: the built-in customer, supplier, staff member and accounts,
// the administrator logged in, and helpers to write ledger rows and documents to settle.

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "posting/balances.h"
#include "tests/support/test_db.h"

#include <QStringList>

namespace finance_tests {

inline const QString kParty = QStringLiteral("100001");     // 普通客户 / 普通供货商
inline const QString kStaff = QStringLiteral("100001");     // 默认员工
inline const QString kCash = QStringLiteral("现金");

inline common::RunState adminState(db::TF_DataModule& dm)
{
    common::RunState s;
    s.curOperatorCode = QStringLiteral("100001");
    s.curOperatorName = QStringLiteral("admin");
    s.curRoleCode = QStringLiteral("100001");
    common::loadSystemSettings(dm, s);
    s.approveOnSave = false;
    s.companyName = QStringLiteral("康宁医疗器械公司");
    return s;
}

struct Db {
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    common::RunState state = adminState(t.dm());
    db::TF_DataModule& dm() { return t.dm(); }
    QString value(const QString& sql, const db::Params& params = {}) { return dm().getSqlValue(sql, params); }

    // One text per row, the columns joined by blanks.
    QStringList rows(const QString& sql, const db::Params& params = {})
    {
        QStringList out;
        db::Dataset& ds = dm().openSelectQuery(sql, params);
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList cols;
            for (int c = 0; c < ds.fieldCount(); ++c)
                cols << ds.text(r, c);
            out << cols.join(u' ');
        }
        ds.close();
        return out;
    }

    // A ledger row of the party, its balances recomputed.
    void owe(const QString& kind, const QString& number, const QString& date, double amount)
    {
        dm().execSql(QStringLiteral(R"(
            insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, k_type, k_ghskh)
            values (?, ?, ?, 0, 0, 0, ?, ?))"),
                     {number, date, amount, kind, kParty});
        posting::recalcPartyBalances(dm(), kParty, kind, QStringLiteral("2000-01-01"));
    }

    int logRows() { return value(QStringLiteral("select count(*) from jxc_log")).toInt(); }
};

}  // namespace finance_tests
