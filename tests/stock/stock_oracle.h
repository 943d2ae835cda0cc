#pragma once
// The stock consistency check every stock test series ends with: a full recompute from the
// first day changes no stored figure (ledger running figures, stock rows, product stock), the
// reconciliation list is empty and every pair's batches add up to its current stock.

#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/stock_repair.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace stock_tests {

// Every figure the recompute derives, as stored, one line per row.
inline QStringList storedStockFigures(db::TF_DataModule& dm)
{
    QStringList out;
    const auto rows = [&](const char* sql) {
        db::Statement st(dm.ADOConn, QString::fromUtf8(sql));
        while (st.step()) {
            QStringList fields;
            for (int i = 0; i < st.columnCount(); ++i)
                fields << st.value(i).toText();
            out << fields.join(u'|');
        }
    };
    rows("select 'l', id, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist order by id");
    rows("select 'k', id, g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj from jxc_kcsp order by id");
    rows("select 'g', g_sn, g_kc from jxc_goods order by id");
    return out;
}

inline void expectStockConsistent(db::TF_DataModule& dm, const common::RunState& state)
{
    const QStringList before = storedStockFigures(dm);
    stock::recomputeStock(dm, state, QStringLiteral("1900-01-01"), {});
    const QStringList after = storedStockFigures(dm);
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "the recompute changed a stored figure";
    for (const stock::ReconcileRow& r : stock::reconciliationRows(dm, state, {}))
        ADD_FAILURE() << "stock and ledger disagree for " << r.product.toStdString() << " in "
                      << r.warehouse.toStdString() << ": " << r.currentStock << " against " << r.ledgerStock;
    EXPECT_EQ(dm.getSqlValue(QStringLiteral(R"(
                  select count(*) from jxc_kcsp k
                  where exists (select 1 from jxc_tkc t where t.g_sn=k.g_sn and t.ck_sn=k.ck_sn)
                    and abs(ifnull(k.kc_sl,0)-(select total(t.t_sl) from jxc_tkc t
                                              where t.g_sn=k.g_sn and t.ck_sn=k.ck_sn))>0.000000005)")),
              QStringLiteral("0"))
        << "a pair's batches do not add up to its stock";
}

}  // namespace stock_tests
