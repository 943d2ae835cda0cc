// Figures of the product list on 100,000 products: opening the window, the search per
// keystroke (grid filter and footer total), the search as a query, and the footer total alone.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "masterdata/goods.h"
#include "masterdata/windows/goods_list_window.h"
#include "ui/list_page.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 100000;

struct Fixture {
    Fixture()
    {
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        common::loadSystemSettings(*dm, state);

        // Ten classes under the default one, products spread over them, with the fields a
        // medical-device list carries.
        db::Transaction tx(dm->ADOConn);
        for (int c = 0; c < 10; ++c)
            dm->execSql(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_sn,gc_jm,gc_key,gc_pid,gc_cid) values (?,?,'',?,2,?)"),
                        {QStringLiteral("类别%1").arg(c), QStringLiteral("1000%1").arg(100 + c), 3 + c, 3 + c});
        const char16_t* names[] = {u"一次性使用无菌注射器", u"医用纱布块", u"医用外科口罩", u"输液器", u"棉签", u"导尿管"};
        // Many rows per statement: on the server a row per statement pays a round trip each.
        db::RowInserts st(dm->ADOConn, QStringLiteral("jxc_goods"),
            QStringLiteral("g_sn,g_name,g_jm,gc_sn,gc_cid,dw_name,dw_name2,g_zhxs,gg_name,color_name,g_zczhyxq,"
                           "gg_jm,color_jm,g_yjlx,g_tym,g_bzq,g_zdkc,g_kc,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,g_sptm,"
                           "g_sccs,g_bz,g_jy,g_iszp,g_tjsp,g_gdcbj,g_tc,g_dzll,g_scjj,g_cbj,g_pjjj,ghs_sn").split(u','),
            QStringLiteral("(?,?,?,?,?,'盒','盒',1,?,?,'2026-08-28','苏食药监械生产许20010020号','常温','二类',?,24,10,?,?,?,?,?,?,?,?,?,?,"
                           "'江苏医疗器械有限公司','',0,0,0,0,0,1,?,?,?,'100001')"));
        for (int i = 0; i < kGoods; ++i) {
            const int c = i % 10;
            const QString name = QString::fromUtf16(names[i % 6]) + QString::number(i);
            const double price = 1 + (i % 500) * 0.37;
            st.add({QString::number(30000000 + i), name, QStringLiteral("YCX%1").arg(i), QStringLiteral("1000%1").arg(100 + c),
                     3 + c, QStringLiteral("%1ml").arg(i % 50), QStringLiteral("苏械注准2019%1").arg(i, 7, 10, QChar(u'0')),
                     QString::fromUtf16(names[i % 6]), double(i % 97), price, price * 1.3, price * 1.25, price * 1.2,
                     price * 1.15, price * 1.1, price * 1.05, price * 1.5, QStringLiteral("69%1").arg(i, 11, 10, QChar(u'0')),
                     price, price, price});
        }
        st.flush();
        tx.commit();
        window = std::make_unique<masterdata::TF_Spxxgl>(*dm, state);
    }
    bench::BenchDatabase database;
    db::TF_DataModule* dm = &database.dm();
    common::RunState state;
    std::unique_ptr<masterdata::TF_Spxxgl> window;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Each showing lists the products afresh: the class tree, the statement and the grid with
// its first screen of products, painted; the rest is read in the background.
void BM_OpenGoodsList(benchmark::State& state)
{
    auto& f = fixture();
    db::Dataset& goods = f.dm->query(u"Q_Goods");
    for (auto _ : state) {
        f.window->show();
        f.window->repaint();
        state.PauseTiming();
        state.counters["rows shown"] = goods.readCount();
        goods.finishReading();
        QApplication::processEvents();   // the footer and the search texts, measured below
        f.window->hide();
        f.window->FormClose();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGoodsList)->Unit(benchmark::kMillisecond);

// The same opening to the reading's end: every product read, the footer's count and stock
// total painted.
void BM_OpenGoodsListWhole(benchmark::State& state)
{
    auto& f = fixture();
    db::Dataset& goods = f.dm->query(u"Q_Goods");
    for (auto _ : state) {
        f.window->show();
        f.window->repaint();
        goods.finishReading();
        f.window->repaint();
        state.PauseTiming();
        QApplication::processEvents();   // the search texts, measured below
        f.window->hide();
        f.window->FormClose();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGoodsListWhole)->Unit(benchmark::kMillisecond);

// Right after the list is shown the search texts are built, before the first key.
void BM_PrepareSearchTexts(benchmark::State& state)
{
    auto& f = fixture();
    db::Dataset& goods = f.dm->query(u"Q_Goods");
    for (auto _ : state) {
        state.PauseTiming();
        f.window->show();
        f.window->repaint();
        goods.finishReading();
        state.ResumeTiming();
        QApplication::processEvents();   // the reading's end: the footer, then the texts
        QApplication::processEvents();
        state.PauseTiming();
        f.window->hide();
        f.window->FormClose();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrepareSearchTexts)->Unit(benchmark::kMillisecond);

// Typing into the search field filters the grid at every key and recounts the footer.
void BM_SearchPerKeystroke(benchmark::State& state)
{
    auto& f = fixture();
    f.state.searchOnEnter = false;
    f.window->show();
    ui::SearchEdit* tkey = f.window->page()->searchEdit();
    const QStringList typed = {QStringLiteral("医"), QStringLiteral("医用"), QStringLiteral("医用纱"),
                               QStringLiteral("医用纱布"), QStringLiteral("医用纱布块1")};
    int i = 0;
    for (auto _ : state) {
        tkey->setText(typed[i++ % typed.size()]);   // each change runs the search
        QApplication::processEvents();
        benchmark::DoNotOptimize(f.dm->query(u"Q_Goods").recordCount());
    }
    f.window->hide();
    f.window->FormClose();
}
BENCHMARK(BM_SearchPerKeystroke)->Unit(benchmark::kMillisecond);

// Emptying the search field: the whole list again, its footer from the database.
void BM_ClearSearch(benchmark::State& state)
{
    auto& f = fixture();
    f.state.searchOnEnter = false;
    f.window->show();
    ui::SearchEdit* tkey = f.window->page()->searchEdit();
    for (auto _ : state) {
        state.PauseTiming();
        tkey->setText(QStringLiteral("纱布"));
        QApplication::processEvents();
        state.ResumeTiming();
        tkey->clear();
        QApplication::processEvents();
        benchmark::DoNotOptimize(f.dm->query(u"Q_Goods").recordCount());
    }
    f.window->hide();
    f.window->FormClose();
}
BENCHMARK(BM_ClearSearch)->Unit(benchmark::kMillisecond);

// The footer's stock total with a search text, as every keystroke asks it.
void BM_FooterStockTotal(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(masterdata::goodsStockTotal(*f.dm, QStringLiteral("纱布"), {}));
}
BENCHMARK(BM_FooterStockTotal)->Unit(benchmark::kMillisecond);

// The search as a query (searchOnEnter): the statement with its condition, rows read.
void BM_SearchAsQuery(benchmark::State& state)
{
    auto& f = fixture();
    masterdata::GoodsListOptions o;
    o.search = QStringLiteral("纱布");
    const masterdata::Statement s = masterdata::goodsListStatement(o);
    db::Dataset& q = f.dm->query(u"QuerySelect");
    for (auto _ : state) {
        f.dm->openQuery(q, s.sql, s.params);
        benchmark::DoNotOptimize(q.recordCount());
    }
    q.close();
}
BENCHMARK(BM_SearchAsQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fixture().window.reset();
    return 0;
}
