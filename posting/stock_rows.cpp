/*
 * Carries ledger rows that are already written into the figures that depend on them: the
 * warehouse's stock row, the month's totals, the moving average and the batch. A single row is
 * handled with its own lookups; a list first reads its ledger facts in bulk, then walks the rows
 * in order through one shared set of re-runs. Moving the product's own stock is a separate last
 * step, and value differences are booked independently as cash rows.
 */
#include "posting/stock_rows.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/moving_average.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace posting {

// The stock row has to exist before the re-run, which may write the final average into its kc_cbj;
// a row inserted afterwards would keep the posting price as its cost. The insert already holds the
// quantity, so only the other branch moves stock.
void postWarehouseRow(db::TF_DataModule& dm, const common::RunState& state, const detail::PostedRow& r)
{
    if (dm.getSqlValue(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=? limit 1"), {r.product, r.warehouse})
            .isEmpty())
        dm.execSql(QStringLiteral("insert into jxc_kcsp (kc_sl, kc_zsl, kc_xssl, kc_cbj, g_sn, ck_sn) values (?, ?, 0, ?, ?, ?)"),
                   {r.quantity, r.quantity, r.price, r.product, r.warehouse});
    else
        detail::moveStock(dm, r.product, r.warehouse, r.quantity, r.quantity);
    detail::moveMonthTotal(dm, r.date, r.warehouse, r.quantity, r.amount);
    recalcMovingAvgCost(dm, state, r.id);
    addBatchStock(dm, r.product, r.warehouse, r.quantity, r.batch);
}

void postWarehouseRows(db::TF_DataModule& dm, const common::RunState& state, const std::vector<detail::PostedRow>& rows)
{
    // What recalcMovingAvgCost reads of each row first, for all of them at once.
    QHash<std::int64_t, LedgerRowFacts> facts;
    // 1200 rows are read as 500, 500 and 200, which bounds the placeholders of one statement.
    constexpr std::size_t kChunk = 500;
    for (std::size_t from = 0; from < rows.size(); from += kChunk) {
        const std::size_t n = std::min(kChunk, rows.size() - from);
        db::Params ids;
        for (std::size_t i = 0; i < n; ++i)
            ids.emplace_back(static_cast<long long>(rows[from + i].id));
        db::Statement given(dm.ADOConn,
                            QStringLiteral("select id, g_sn, ck_sn, gl_kdrq, gl_flag from jxc_goodslist where id in (%1)")
                                .arg(QStringList(qsizetype(n), QStringLiteral("?")).join(u',')));
        given.bind(ids);
        while (given.step())
            facts.insert(given.value(0).toInteger(),
                         {given.value(1).toText(), given.value(2).toText(), given.value(3).toText(), given.value(4)});
    }
    // A row that is not there re-runs nothing, as recalcMovingAvgCost does.
    std::vector<LedgerReruns::Row> reruns;
    // Maps a row's position to that of its re-run; rows.size() marks a row without one, since no
    // re-run can have that index. Three rows whose second is not in the ledger give 0, 3, 1.
    std::vector<std::size_t> rerunOf(rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto f = facts.constFind(rows[i].id);
        if (f == facts.constEnd())
            continue;
        rerunOf[i] = reruns.size();
        reruns.push_back({rows[i].id, *f});
    }
    // Between the re-runs only stock rows, month totals and batches are written: the products'
    // own averages stay.
    LedgerReruns movingAverage(dm, state, std::move(reruns), false);

    // A product's first stock row in the warehouse is added where the move found none; both go
    // without waiting for an answer, the insert's own condition telling whether the row is there.
    db::Statement insertStock(dm.ADOConn, QStringLiteral(R"(
        insert into jxc_kcsp (kc_sl, kc_zsl, kc_xssl, kc_cbj, g_sn, ck_sn) select ?1, ?1, 0, ?2, ?3, ?4
        where not exists (select 1 from jxc_kcsp where g_sn=?3 and ck_sn=?4))"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const detail::PostedRow& r = rows[i];
        // The move comes before the insert: a new row made with 5 and moved afterwards would stand
        // at 10.
        detail::moveStock(dm, r.product, r.warehouse, r.quantity, r.quantity);
        insertStock.bind({r.quantity, r.price, r.product, r.warehouse});
        insertStock.execLater();
        detail::moveMonthTotal(dm, r.date, r.warehouse, r.quantity, r.amount);
        // A row without a re-run still moves stock, month total and batch.
        if (rerunOf[i] < rows.size())
            movingAverage.rerun(rerunOf[i]);
        addBatchStock(dm, r.product, r.warehouse, r.quantity, r.batch);
    }
}

void postStockRow(db::TF_DataModule& dm, const common::RunState& state, const detail::PostedRow& r)
{
    postWarehouseRow(dm, state, r);
    detail::moveProduct(dm, r.product, r.quantity);
}

void bookValueDifference(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                         const QString& date, const QString& staff, double value, bool income, const QString& note)
{
    // Rounding first lets the test compare with exactly 0: 0.000000004 becomes 0 and books
    // nothing. The kind follows from income alone, and the value keeps its sign.
    value = db::roundTo(value, 8);
    if (value == 0)
        return;
    const QString kind = income ? QStringLiteral("收入") : QStringLiteral("费用");
    dm.execSql(QStringLiteral(R"(
        insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, fy_flag, de_sn, fy_kmmc, fy_chk)
        values (?, ?, ?, ?, ?, ?, ?, ?, ?, '100001', '现金', '1'))"),
               {number, date, kind, value, staff, note, state.curOperatorName, kind,
                income ? QStringLiteral("2") : QStringLiteral("1")});
}

}  // namespace posting
