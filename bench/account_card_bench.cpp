// Figures of the customer account card: a customer with 10,000 approved documents (8,000 sales
// and 2,000 returns) among 250,000 documents of 1,000 customers, 1,000,000 ledger lines and
// 250,000 party-ledger rows. What the card does when a customer is taken: the documents read
// into their dataset, the due and paid sums, the newest balance and the lines of the first
// document; beside it the reference, the engine stepping the same document statement to its
// end. The target is 300 ms. CORVANE_BENCH_DB=postgresql takes the figures on the server.

#include "bench/bench_database.h"
#include "common/run_state.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "finance/account_cards.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSales = 200000;
constexpr int kReturns = 50000;
constexpr int kLinesPerSale = 5;
const QString kCustomer = QStringLiteral("200999");

QString n(int value)
{
    return QString::number(value);
}

// Every 25th document is the big customer's, the others spread over 999 customers.
QString customerOf(const QString& i)
{
    return u"case when "_s + i + u"%25=0 then '200999' else ''||(200000+"_s + i + u"%999) end"_s;
}

// "2023-01-10" ... "2024-12-10" by the document's number, as both engines write it.
QString dateOf(const QString& i)
{
    const QString m = u"("_s + i + u"%24)"_s;
    return u"(2023+"_s + m + u"/12)||'-'||case when "_s + m + u"%12<9 then '0' else '' end||(1+"_s + m +
           u"%12)||'-10'"_s;
}

struct Database {
    Database()
    {
        dm = &base.dm();
        const auto series = [&](int count, const QString& sql) {
            dm->execSql(u"with recursive n(i) as (select 0 union all select i+1 from n where i<"_s + n(count - 1) + u") "_s + sql);
        };
        series(1000, QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid, kt_sn) "
                                    "select 200000+i, '客户'||i, 'KH'||i, 0, '1001' from n"));
        dm->execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values ('200001', '器械仓')"));
        series(kSales, u"insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, ls_status, ls_yfje, ls_sfje, ls_yhje, "
                       u"ls_hkje) select 'XS'||(1000000+i), "_s + customerOf(QStringLiteral("i")) + u", '200001', "_s +
                           dateOf(QStringLiteral("i")) + u", '100001', 1, 100, 60, 0, 0 from n"_s);
        series(kReturns, u"insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, u_sn, th_status, th_yfje, th_sfje, th_hkje) "
                         u"select 'XT'||(1000000+i), "_s + customerOf(QStringLiteral("i")) + u", '200001', "_s +
                             dateOf(QStringLiteral("i")) + u", '100001', 1, -20, -20, 0 from n"_s);
        series(kSales * kLinesPerSale,
               u"insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_dj, gl_je, gl_zje, ck_sn) "
               u"select 'xs', 'XS'||(1000000+i/"_s + n(kLinesPerSale) + u"), "_s + dateOf(u"i/"_s + n(kLinesPerSale)) +
                   u", 10000000+i%5000, '医用商品', 1, 20, 20, 20, '200001' from n"_s);
        series(kSales + kReturns, u"insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, k_type, k_ghskh) "
                                  u"select 'XS'||(1000000+i), "_s + dateOf(QStringLiteral("i")) + u", 100, 60, 0, i%1000, "
                                  u"'kh', "_s + customerOf(QStringLiteral("i")) + u" from n"_s);
        dm->execSql(QStringLiteral("analyze"));
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
    }
    bench::BenchDatabase base;
    db::TF_DataModule* dm;
    common::RunState state;
};

Database& database()
{
    static Database d;
    return d;
}

// Taking the customer on the card, without the widgets.
void BM_CardOfACustomerWithTenThousandDocuments(benchmark::State& b)
{
    Database& d = database();
    const finance::DealingsSide& side = finance::customerDealings();
    db::Dataset& documents = d.dm->query(u"Q_Khzh1");
    db::Dataset& lines = d.dm->query(u"Q_Khzh2");
    QString due;
    for (auto _ : b) {
        const auto [sql, params] = finance::cardDocumentQuery(side, d.state, kCustomer);
        d.dm->openQuery(documents, sql, params);
        due = finance::cardAmountText(documents.sum(u"yfje"));
        benchmark::DoNotOptimize(finance::cardAmountText(documents.sum(u"sfje")));
        benchmark::DoNotOptimize(finance::cardBalanceText(*d.dm, side, kCustomer));
        documents.first();
        const auto [lineSql, lineParams] = finance::cardLinesQuery(side, documents.fieldByName(u"djh").asString());
        d.dm->openQuery(lines, lineSql, lineParams);
    }
    b.counters["documents"] = documents.recordCount();
    b.SetLabel(("due " + due).toStdString());
    documents.close();
    lines.close();
}
BENCHMARK(BM_CardOfACustomerWithTenThousandDocuments)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CardDocumentsReference(benchmark::State& b)
{
    Database& d = database();
    const auto [sql, params] = finance::cardDocumentQuery(finance::customerDealings(), d.state, kCustomer);
    int rows = 0;
    for (auto _ : b) {
        db::Statement st(d.dm->ADOConn, sql);
        st.bind(params);
        rows = 0;
        while (st.step())
            ++rows;
    }
    b.counters["documents"] = rows;
}
BENCHMARK(BM_CardDocumentsReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
