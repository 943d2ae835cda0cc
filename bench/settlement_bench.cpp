// Figures of the data settlement over 1,000,000 stock-ledger rows (10,000 products in five
// warehouses) and 200,000 party-ledger rows (10,000 parties), two years of them, with the
// documents behind them (100,000 sales of three lines, 20,000 receipts of three lines), a cash
// journal of three accounts and the operator log, settled at the end of the first year: the
// backup the window takes first, and the settlement itself, one transaction.

#include "bench/bench_database.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "shell/backup.h"
#include "shell/settlement.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProducts = 10000;
constexpr int kWarehouses = 5;
constexpr int kLedgerRows = 1000000;
constexpr int kPartyRows = 200000;
constexpr int kParties = 10000;
constexpr int kSales = 100000;
constexpr int kReceipts = 20000;
constexpr int kCashRows = 100000;
constexpr int kLogRows = 50000;

// A day of the two years 2023 and 2024 from a running number: both years alike.
QString dayOfRow()
{
    return QStringLiteral("case when i%2=0 then '2023' else '2024' end||'-'||") + bench::twoDigits(QStringLiteral("1+(i/2)%12")) +
           QStringLiteral("||'-'||") + bench::twoDigits(QStringLiteral("1+(i/24)%28"));
}

struct Database {
    Database() : dm(&db.dm())
    {
        const auto series = [&](const QString& sql, const db::Params& params) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") + sql,
                        params);
        };
        const QString day = dayOfRow();
        series(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) select 200000+i, '仓库'||i, '' from n"),
               {kWarehouses - 1});
        series(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name) "
                              "select 10000000+i, '医用商品'||i, 'YYSP'||i, '1', '个' from n"),
               {kProducts - 1});
        series(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid) select 300000+i, '客户'||i, 'KH'||i, 0 "
                              "from n"),
               {kParties - 1});
        // The stock ledger with its running figures: each product and warehouse has 20 rows.
        series(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, gl_je, "
                              "gl_zje, gl_cbj, gl_zcb, gl_pjjj, gl_kc, gl_kczje, ghs_sn, ghs_name) "
                              "select case when i%4=0 then 'cj' else 'xs' end, case when i%4=0 then 'CJ' else 'XS' end||i, ") +
                   day +
                   QStringLiteral(", 10000000+i%?, '医用商品', 200000+(i/?)%?, 10, case when i%4=0 then 30 else 1 end, 10, 10, "
                                  "10, 10, 10, 100+i%7, 1000+i%70, 300000+i%?, '客户' from n"),
               {kLedgerRows - 1, kProducts, kProducts, kWarehouses, kParties});
        series(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, k_type, k_djlx, k_djtxt, "
                              "k_ghskh, k_note) select case when i%5=0 then 'SK' else 'XS' end||i, ") +
                   day +
                   QStringLiteral(", 100, 20, 0, i%1000, 'kh', case when i%5=0 then 'SK' else 'XS' end, '', 300000+i%?, '' "
                                  "from n"),
               {kPartyRows - 1, kParties});
        series(QStringLiteral("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_status, ls_yfje, ls_sfje) "
                              "select 'XS'||i, 300000+i%?, '200000', ") +
                   day + QStringLiteral(", 1, 100, 60 from n"),
               {kSales - 1, kParties});
        dm->execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_dj, ls_zje) "
                                   "select 'XS'||(s.id-1), 10000000+(s.id*3+k.j)%?, 1, 10, 10 from jxc_lsxsd s, "
                                   "(select 0 as j union all select 1 union all select 2) k"),
                    {kProducts});
        series(QStringLiteral("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_status, j_yfje, j_sfje) "
                              "select 'CJ'||i, '100001', '200000', ") +
                   day + QStringLiteral(", 1, 300, 300 from n"),
               {kReceipts - 1});
        dm->execSql(QStringLiteral("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_dj, jh_zje) "
                                   "select j.j_sn, 10000000+(j.id*3+k.j)%?, 10, 10, 100 from jxc_jhd j, "
                                   "(select 0 as j union all select 1 union all select 2) k"),
                    {kProducts});
        series(QStringLiteral("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk, xj_kmmc) "
                              "select ") +
                   day +
                   QStringLiteral(", 'XS'||i, '商品销售', 60, i, case when i%10=0 then '0' else '1' end, "
                                  "case i%3 when 0 then '现金' when 1 then '工商银行' else '建设银行' end from n"),
               {kCashRows - 1});
        series(QStringLiteral("insert into jxc_log (log_time, log_note, a_name) select ") + day +
                   QStringLiteral("||' 10:00:00', '登录系统', 'admin' from n"),
               {kLogRows - 1});
        dm->execSql(QStringLiteral("analyze"));
    }
    bench::BenchDatabase db;
    db::TF_DataModule* dm;
};

Database& database()
{
    static Database d;
    return d;
}

// The backup the settlement window writes before it changes anything.
void BM_SettlementBackup(benchmark::State& state)
{
    Database& d = database();
    if (d.db.onServer()) {
        state.SkipWithError("a database on the server is backed up on the server");
        return;
    }
    const QString target = d.db.folder() + QStringLiteral("backup.DAT");
    for (auto _ : state) {
        const shell::CopyResult copy = shell::copyDatabase(d.dm->ADOConn, target);
        if (!copy.ok)
            state.SkipWithError(copy.error.toStdString().c_str());
    }
    QFile::remove(target);
}
BENCHMARK(BM_SettlementBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The settlement at 2023-12-31: about half of every ledger folds. On the file each run settles
// a fresh copy, its durable commit included; on the server (where the backup is the server's)
// each run settles inside a transaction rolled back afterwards, its commit left out.
void BM_Settlement(benchmark::State& state)
{
    Database& d = database();
    const QString copyFile = d.db.folder() + QStringLiteral("settle.mdb");
    const auto left = [](db::Connection& conn) {
        return double(db::sqlValueText(conn, QStringLiteral("select count(*) from jxc_goodslist"), {}).toLongLong());
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (d.db.onServer()) {
            {
                db::Transaction outer(d.dm->ADOConn);
                state.ResumeTiming();
                shell::settle(d.dm->ADOConn, QDate(2023, 12, 31), QDate(2025, 1, 5));
                state.PauseTiming();
                state.counters["ledger rows left"] = left(d.dm->ADOConn);
            }   // rolled back, outside the timing
            state.ResumeTiming();
            continue;
        }
        QFile::remove(copyFile);
        const shell::CopyResult copy = shell::copyDatabase(d.dm->ADOConn, copyFile);
        if (!copy.ok) {
            state.SkipWithError(copy.error.toStdString().c_str());
            break;
        }
        db::Connection conn;
        conn.open(copyFile);
        state.ResumeTiming();
        shell::settle(conn, QDate(2023, 12, 31), QDate(2025, 1, 5));
        state.PauseTiming();
        state.counters["ledger rows left"] = left(conn);
        conn.close();
        QFile::remove(copyFile);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Settlement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
