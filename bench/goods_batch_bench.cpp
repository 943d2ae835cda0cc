// Figures of two product tools on large data: the average cost list "商品均价修改" over 100,000
// products in three warehouses (a search, the whole list), and the batch delete of 1,000 selected
// products with its progress bar over a ledger of 1,000,000 rows, each beside the engine's own
// time for the same work.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/goods.h"
#include "masterdata/windows/goods_batch_dialogs.h"
#include "stock/stock_repair.h"
#include "stock/windows/average_cost_window.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 100000;
constexpr int kLedgerRows = 1000000;
constexpr int kLedgerGoods = 10000;   // the ledger's rows are spread over the first products
constexpr int kDeleted = 1000;        // selected for the delete; every tenth has a sale and stays
constexpr int kDeletedCodeBase = 40000000;

struct Fixture {
    Fixture()
    {
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        state.amountDecimals = 2;
        state.quantityDecimals = 2;
        const auto series = [&](const QString& sql, const db::Params& params) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") + sql,
                        params);
        };
        dm->execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values "
                                   "('100001','主仓库'), ('100002','分仓库'), ('100003','门店仓库')"));
        series(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, gg_name, dw_name, gc_sn, g_jj, g_pjjj, g_jy, g_kc) "
                              "select 30000000+i, case i%6 when 0 then '一次性使用无菌注射器' when 1 then '医用纱布块' "
                              "when 2 then '医用外科口罩' when 3 then '输液器' when 4 then '棉签' else '导尿管' end||i, "
                              "'YCX'||i, (i%50)||'ml', '盒', '1000', 2.5, 2.5, 0, 0 from n"),
               {kGoods - 1});
        // Three stock rows a product, every seventh cost still zero.
        series(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj) "
                              "select 30000000+i/3, 100001+i%3, 10+i%40, 10+i%40, 0, "
                              "case when i%7=0 then 0 else 1+(i%500)*0.37 end from n"),
               {3 * kGoods - 1});
        series(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj, "
                              "gl_pjjj, gl_kc, gl_kczje) "
                              "select case when i%3=0 then 'cj' else 'xs' end, 'XS'||(i/10), "
                              "'20'||(19+i/250000)||'-0'||(1+i%9)||'-1'||(i%9), 30000000+i%?, '100001', "
                              "case when i%3=0 then 12 else 4 end, case when i%3=0 then 48 else 38 end, 4, 4, 0, 0 from n"),
               {kLedgerRows - 1, kLedgerGoods});
        if (!database.onServer())
            dm->execSql(QStringLiteral("analyze"));
    }

    // The products of the delete afresh: each with its opening row, stock and batch, every tenth
    // with a sale as well.
    void addDeletedGoods()
    {
        const auto series = [&](const QString& sql) {
            dm->execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") + sql,
                        {kDeleted - 1});
        };
        db::Transaction tx(dm->ADOConn);
        for (const char* table : {"jxc_goods", "jxc_goodslist", "jxc_kcsp", "jxc_tkc"})
            dm->execSql(QStringLiteral("delete from %1 where g_sn>='%2'").arg(QLatin1StringView(table)).arg(kDeletedCodeBase));
        series(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_jj, g_jy, g_kc) "
                              "select %1+i, '待删商品'||i, 'DSC', '个', '1000', 3, 0, 0 from n").arg(kDeletedCodeBase));
        series(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj) "
                              "select 'qc', 'QC'||i, '2019-01-01', %1+i, '100001', 5, 15, 3 from n").arg(kDeletedCodeBase));
        series(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj) "
                              "select 'xs', 'XSD'||i, '2020-01-01', %1+i, '100001', 1, 3, 3 from n where i%10=0")
                   .arg(kDeletedCodeBase));
        series(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj) "
                              "select %1+i, '100001', 5, 5, 0, 3 from n").arg(kDeletedCodeBase));
        series(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph, t_sl, t_dj) "
                              "select %1+i, '100001', 'A', '2026-12', '', '', 5, 3 from n").arg(kDeletedCodeBase));
        tx.commit();
    }

    masterdata::GoodsSelection deletedSelection()
    {
        masterdata::GoodsSelection s;
        db::Statement rows(dm->ADOConn, QStringLiteral("select id, g_sn, g_name from jxc_goods where g_sn>=? order by id"));
        rows.bind({QString::number(kDeletedCodeBase)});
        while (rows.step())
            s.goods.push_back({rows.value(0).toInteger(), rows.value(1).toText(), rows.value(2).toText()});
        return s;
    }

    bench::BenchDatabase database;
    db::TF_DataModule* dm = &database.dm();
    common::RunState state;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The keys of the searches: a product's name or short code (tens of rows), and a kind of product
// (a sixth of them, some 50,000 rows); none lists every row.
QStringList searchKeys(int kind)
{
    if (kind == 0)
        return {QStringLiteral("纱布块123"), QStringLiteral("YCX777")};
    if (kind == 1)
        return {QStringLiteral("口罩"), QStringLiteral("注射器")};
    return {QString()};
}

// The list searched in every warehouse: the statement, the rows read, the footer and the grid
// painted.
void BM_AverageCostSearch(benchmark::State& state)
{
    auto& f = fixture();
    stock::TF_Spjjxg w(*f.dm, f.state);
    w.show();
    QApplication::processEvents();
    const QStringList keys = searchKeys(int(state.range(0)));
    // The whole list the window opens with is let go before the figures are taken.
    w.page->searchEdit()->setText(keys.back());
    w.btnSearch1Click();
    int i = 0;
    for (auto _ : state) {
        w.page->searchEdit()->setText(keys[i++ % keys.size()]);
        w.btnSearch1Click();
        w.repaint();
        benchmark::DoNotOptimize(w.list().recordCount());
    }
    w.hide();
}
BENCHMARK(BM_AverageCostSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the same statements stepped through without keeping their rows.
void BM_AverageCostStatementsOnly(benchmark::State& state)
{
    auto& f = fixture();
    const QStringList keys = searchKeys(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        stock::AverageCostFilter filter;
        filter.key = keys[i++ % keys.size()];
        const auto query = stock::averageCostQuery(filter);
        db::Statement st(f.dm->ADOConn, query.first);
        st.bind(query.second);
        int n = 0;
        while (st.step())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_AverageCostStatementsOnly)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// "确认删除(F5)" on 1,000 selected products: the business check, then one transaction per
// product that may go, the progress bar painted at each.
void BM_BatchDelete1000(benchmark::State& state)
{
    auto& f = fixture();
    ui::ScriptedMessages messages;   // yes to the question, the notice at the end
    for (auto _ : state) {
        state.PauseTiming();
        f.addDeletedGoods();
        masterdata::TF_Spxxgl_Dele d(*f.dm, f.state, f.deletedSelection());
        d.show();
        QApplication::processEvents();
        state.ResumeTiming();
        d.btnDeleClick();
        state.PauseTiming();
        if (d.tnote->toPlainText().count(u'\n') + 1 != kDeleted / 10)
            state.SkipWithError("not every product with a sale was kept");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BatchDelete1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The business check alone over the 1,000 codes.
void BM_BusinessCheck1000(benchmark::State& state)
{
    auto& f = fixture();
    f.addDeletedGoods();
    QStringList codes;
    for (const masterdata::GoodsRef& g : f.deletedSelection().goods)
        codes << g.code;
    for (auto _ : state)
        benchmark::DoNotOptimize(masterdata::goodsBusinessDocuments(*f.dm, codes).size());
}
BENCHMARK(BM_BusinessCheck1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the same rows of the 900 products deleted by one statement a table, in one
// transaction.
void BM_PlainDelete900(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.addDeletedGoods();
        state.ResumeTiming();
        db::Transaction tx(f.dm->ADOConn);
        const QString kept = QStringLiteral(" and g_sn not in (select g_sn from jxc_goodslist where g_sn>='%1' and gl_flag='xs')")
                                 .arg(kDeletedCodeBase);
        for (const char* table : {"jxc_goods", "jxc_goodstm", "jxc_goodsdw", "jxc_goodslist", "jxc_kcsp", "jxc_tkc"})
            f.dm->execSql(QStringLiteral("delete from %1 where g_sn>='%2'").arg(QLatin1StringView(table)).arg(kDeletedCodeBase) +
                          kept);
        tx.commit();
    }
}
BENCHMARK(BM_PlainDelete900)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
