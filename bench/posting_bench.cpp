// Figures of the posting engine on a large ledger: 1,000,000 stock-ledger rows over 1,000
// products, one of which has 11,000 rows in its warehouse. A purchase back-dated before
// 10,000 of them re-runs the moving average over all later rows; a plain update pass over the
// same rows is the reference for what the engine itself costs. The approval of a sale of 20
// lines is the everyday case at the counter and in the sales window.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "posting/documents.h"
#include "posting/moving_average.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLedgerRows = 1000000;
constexpr int kProducts = 1000;
constexpr int kHotRows = 11000;      // rows of the product the back-dated purchase is for
constexpr int kRowsBefore = 1000;    // of those, the rows before the back date
const QString kWarehouse = QStringLiteral("100001");

QString productCode(int i)
{
    return QString::number(10000000 + i);
}

QString dateOfRow(int row)
{
    return db::dateText(QDate(2019, 1, 1).addDays(row / 1000));
}

struct Fixture {
    Fixture()
    {
        fill();
        // The back-dated purchase: dated on the day of the hot product's row kRowsBefore.
        dm->execSql(QStringLiteral(R"(
            insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj, gl_pjjj)
            values ('cj', 'CJ19010110001', ?, ?, ?, 50, 400, 8, 0))"),
                    {backDate, productCode(0), kWarehouse});
        backRow = dm->ADOConn.lastInsertId();
        walkedRows = dm->getSqlValue(QStringLiteral("select count(*) from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=?"),
                                     {productCode(0), kWarehouse, backDate})
                         .toLongLong();
    }

    // Rows in date order, as approvals append them; every 90th row (up to kHotRows) is the hot
    // product's, the others spread over the rest. Purchases and sales alternate by row.
    void fill()
    {
        db::Transaction tx(dm->ADOConn);
        db::Statement goods(dm->ADOConn, QStringLiteral(
            "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_jj) values (?, ?, 'YYSP', '个', 5, 5)"));
        db::Statement stock(dm->ADOConn, QStringLiteral(
            "insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj) values (?, ?, 0, 0, 0, 5)"));
        for (int p = 0; p < kProducts; ++p) {
            goods.bind({productCode(p), QStringLiteral("医用商品%1").arg(p)});
            goods.step();
            goods.reset();
            stock.bind({productCode(p), kWarehouse});
            stock.step();
            stock.reset();
        }
        // Many rows per statement: on the server a row per statement pays a round trip each.
        db::RowInserts row(dm->ADOConn, QStringLiteral("jxc_goodslist"),
            QStringLiteral("gl_flag gl_djh gl_kdrq g_sn g_name g_jm dw_name gl_dj gl_sl gl_je gl_zje gl_checker gl_chkrq "
                           "u_name a_name ck_sn ck_name ghs_sn ghs_name gl_note t_ph t_yxq gl_sqsl gl_sqje gl_pjjj "
                           "gl_kc gl_kczje").split(u' '),
            QStringLiteral("(?, ?, ?, ?, ?, 'YYSP', '个', ?, ?, ?, ?, 'admin', ?, '默认员工', 'admin', ?, '主仓库', "
                           "'100001', '默认供货商', '', 'P2019', '2025-12-31', 0, 0, 0, 0, 0)"));
        int hot = 0;
        for (int i = 0; i < kLedgerRows; ++i) {
            int product;
            if (i % 90 == 0 && hot < kHotRows) {
                product = 0;
                if (hot == kRowsBefore)
                    backDate = dateOfRow(i);
                ++hot;
            } else {
                product = 1 + i % (kProducts - 1);
            }
            const bool purchase = i % 3 == 0;
            const double price = purchase ? 4.0 + (i % 17) * 0.25 : 9.5;
            const double quantity = purchase ? 12 : 4;
            const QString date = dateOfRow(i);
            row.add({purchase ? "cj" : "xs", (purchase ? QStringLiteral("CJ") : QStringLiteral("XS")) + QString::number(i),
                     date, productCode(product), QStringLiteral("医用商品%1").arg(product), price, quantity,
                     price * quantity, price * quantity, date, kWarehouse});
        }
        row.flush();
        tx.commit();
    }

    bench::BenchDatabase database;
    db::TF_DataModule* dm = &database.dm();
    QString backDate;
    std::int64_t backRow = 0;
    int backQuantity = 50;   // grows with every run, across repetitions too
    std::int64_t walkedRows = 0;
};

// The settings of a new database: two decimals everywhere.
common::RunState newDatabaseSettings()
{
    common::RunState s;
    s.amountDecimals = 2;
    s.quantityDecimals = 2;
    s.totalDecimals = 2;
    return s;
}

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_RecalcBackDatedPurchase(benchmark::State& state)
{
    auto& f = fixture();
    const common::RunState settings = newDatabaseSettings();
    for (auto _ : state) {
        // Another quantity each time, so every later row really changes, as it does when a
        // back-dated purchase is approved (the engine does not rewrite an unchanged page).
        state.PauseTiming();
        f.dm->execSql(QStringLiteral("update jxc_goodslist set gl_sl=? where id=?"),
                      {++f.backQuantity, static_cast<long long>(f.backRow)});
        state.ResumeTiming();
        posting::recalcMovingAvgCost(*f.dm, settings, f.backRow);
    }
    state.SetItemsProcessed(state.iterations() * f.walkedRows);
    state.counters["rows"] = double(f.walkedRows);
}
BENCHMARK(BM_RecalcBackDatedPurchase)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the same rows rewritten by one set-based statement in one transaction.
void BM_PlainUpdatePassSameRows(benchmark::State& state)
{
    auto& f = fixture();
    double v = 0;
    for (auto _ : state) {
        db::Transaction tx(f.dm->ADOConn);
        f.dm->execSql(QStringLiteral(R"(
            update jxc_goodslist set gl_sqsl=?, gl_sqje=?, gl_pjjj=?, gl_kc=?, gl_kczje=?
            where g_sn=? and ck_sn=? and gl_kdrq>=?)"),
                      {v, v, v, v, v, productCode(0), kWarehouse, f.backDate});
        tx.commit();
        v += 1;
    }
    state.SetItemsProcessed(state.iterations() * f.walkedRows);
    // Leave the figures as the engine computes them for the other benchmarks.
    posting::recalcMovingAvgCost(*f.dm, newDatabaseSettings(), f.backRow);
}
BENCHMARK(BM_PlainUpdatePassSameRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the same rows rewritten one by one through a prepared update by id, the least a
// walk that writes each row costs.
void BM_PlainRowByRowUpdateSameRows(benchmark::State& state)
{
    auto& f = fixture();
    std::vector<long long> ids;
    {
        db::Statement st(f.dm->ADOConn, QStringLiteral(
            "select id from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=? order by gl_kdrq, id"));
        st.bind({productCode(0), kWarehouse, f.backDate});
        while (st.step())
            ids.push_back(st.value(0).toInteger());
    }
    double v = 0;
    for (auto _ : state) {
        db::Transaction tx(f.dm->ADOConn);
        db::Statement write(f.dm->ADOConn, QStringLiteral(
            "update jxc_goodslist set gl_sqsl=?, gl_sqje=?, gl_pjjj=?, gl_kc=?, gl_kczje=? where id=?"));
        for (long long id : ids) {
            write.bind({v, v, v, v, v, id});
            write.step();
            write.reset();
        }
        tx.commit();
        v += 1;
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(ids.size()));
    posting::recalcMovingAvgCost(*f.dm, newDatabaseSettings(), f.backRow);
}
BENCHMARK(BM_PlainRowByRowUpdateSameRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same re-run when the figures are already right (a repair run over a correct ledger):
// the engine leaves unchanged pages alone, so this is the walk's own cost without the durable
// write of some 10,000 scattered pages.
void BM_RecalcNothingChanges(benchmark::State& state)
{
    auto& f = fixture();
    const common::RunState settings = newDatabaseSettings();
    for (auto _ : state)
        posting::recalcMovingAvgCost(*f.dm, settings, f.backRow);
    state.SetItemsProcessed(state.iterations() * f.walkedRows);
}
BENCHMARK(BM_RecalcNothingChanges)->Unit(benchmark::kMillisecond)->UseRealTime();

// The common case: a posting re-runs from a row at the end of the ledger (one row walked);
// the row's figures stay as they are, so this is the routine's own cost per call, without the
// commit's disk write.
void BM_RecalcLatestRow(benchmark::State& state)
{
    auto& f = fixture();
    const std::int64_t latest = f.dm->getSqlValue(
        QStringLiteral("select id from jxc_goodslist where g_sn=? order by gl_kdrq desc, id desc limit 1"),
        {productCode(500)}).toLongLong();
    const common::RunState settings = newDatabaseSettings();
    for (auto _ : state)
        posting::recalcMovingAvgCost(*f.dm, settings, latest);
}
BENCHMARK(BM_RecalcLatestRow)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A pending sale of 20 lines of different products, dated after everything before it, as the
// sale window saves it.
QString writePendingSale(Fixture& f, int sale)
{
    const QString number = QStringLiteral("XS%1").arg(900000 + sale);
    const QString date = db::dateText(QDate(2022, 1, 1).addDays(sale));
    db::Transaction tx(f.dm->ADOConn);
    db::Statement line(f.dm->ADOConn, QStringLiteral(R"(
        insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zsl, ls_dj, ls_je, ls_zje, ls_taxdj, ls_tax, ls_taxje,
                                ls_dzl, ls_cbj, ls_zcb, ls_lsj, g_zhxs, t_zp, g_tmbz, t_ph, t_yxq, t_scrq, t_mjph,
                                dw_name, a_name)
        values (?, ?, 2, 2, 9.5, 19, 19, 9.5, 0, 0, 1, 5, 10, 9.5, 1, '', '', 'P2019', '2025-12-31', '', '',
                '个', 'admin'))"));
    for (int l = 0; l < 20; ++l) {
        line.bind({number, productCode(1 + (sale * 20 + l) % (kProducts - 1))});
        line.step();
        line.reset();
    }
    f.dm->execSql(QStringLiteral(R"(
        insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, ls_status,
                               ls_jsfs, ls_kmmc, ls_yf, ls_bzf, ls_yffs, ls_fpje, ls_fpno)
        values (?, '100001', ?, ?, 380, 380, '100001', '', 'admin', 0, 0, '现金', 0, 0, '', 0, ''))"),
                  {number, kWarehouse, date});
    tx.commit();
    return number;
}

// Approving it: the status change, cash row, receivable, 20 ledger rows with their
// moving-average re-runs, stock, products, batches, the log and the monthly totals, in one
// durable transaction.
void BM_ApproveSale20Lines(benchmark::State& state)
{
    auto& f = fixture();
    common::RunState settings = newDatabaseSettings();
    settings.curOperatorName = QStringLiteral("admin");
    static int sale = 0;   // numbers and dates stay new across repetitions
    for (auto _ : state) {
        state.PauseTiming();
        const QString number = writePendingSale(f, sale++);
        state.ResumeTiming();
        if (!posting::approveSale(*f.dm, settings, number))
            state.SkipWithError("the sale was not approved");
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_ApproveSale20Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
