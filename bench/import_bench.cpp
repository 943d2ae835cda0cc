// Figures of the mapping import on a sheet of 10,000 rows: the products read and staged, the
// products imported, and beside them the reference lines, the workbook read alone and the same
// rows written by one batched insert in one transaction.

#include "bench/bench_database.h"
#include "common/mapping_import.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "common/sheet_writer.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "db/workbook.h"
#include "masterdata/goods_import.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

// A sheet of products as a shop fills one in: codes, names, units, prices, a date.
class GoodsSheet : public common::SheetSource {
public:
    QList<common::SheetColumn> columns() const override
    {
        QList<common::SheetColumn> out;
        for (const char* caption : {"商品编号", "商品名称", "单位", "产品规格", "注册证号", "预设进价", "预设售价",
                                    "商品条码", "生产厂商", "有效期(月)", "注册证号有效期", "最低库存"})
            out << common::SheetColumn{QString::fromUtf8(caption)};
        return out;
    }
    int rowCount() const override { return kRows; }
    common::SheetCell cell(int row, int column) const override
    {
        const double price = 1 + (row % 500) * 0.37;
        switch (column) {
        case 0: return common::SheetCell::ofText(QStringLiteral("B%1").arg(row, 6, 10, QChar(u'0')));
        case 1: return common::SheetCell::ofText(QStringLiteral("一次性使用无菌注射器%1").arg(row));
        case 2: return common::SheetCell::ofText(row % 3 ? QStringLiteral("盒") : QStringLiteral("支"));
        case 3: return common::SheetCell::ofText(QStringLiteral("%1ml").arg(row % 50));
        case 4: return common::SheetCell::ofText(QStringLiteral("苏械注准2019%1").arg(row, 7, 10, QChar(u'0')));
        case 5: return common::SheetCell::ofNumber(price);
        case 6: return common::SheetCell::ofNumber(price * 1.3);
        case 7: return common::SheetCell::ofText(QStringLiteral("69%1").arg(row, 11, 10, QChar(u'0')));
        case 8: return common::SheetCell::ofText(QStringLiteral("江苏医疗器械有限公司"));
        case 9: return common::SheetCell::ofNumber(24);
        case 10: return common::SheetCell::ofDate(QDate(2027, 1 + row % 12, 1 + row % 28));
        default: return common::SheetCell::ofNumber(row % 10);
        }
    }
};

struct Fixture {
    Fixture()
    {
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        common::loadSystemSettings(*dm, state);
        common::writeXlsx(goodsBook, GoodsSheet());
    }
    void dropImported()
    {
        dm->execSql(QStringLiteral("delete from jxc_goods where g_sn like 'B%'"));
    }
    bench::BenchDatabase database;
    db::TF_DataModule* dm = &database.dm();
    common::RunState state;
    QString goodsBook = database.folder() + QStringLiteral("goods.xlsx");
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Reference: the workbook read into memory and nothing more.
void BM_ReadGoodsWorkbook(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(db::readWorkbook(f.goodsBook).front().rows.size());
}
BENCHMARK(BM_ReadGoodsWorkbook)->Unit(benchmark::kMillisecond);

// "打开文件" and "下一步": the workbook read, its columns mapped, the rows staged.
void BM_StageGoods(benchmark::State& state)
{
    auto& f = fixture();
    masterdata::GoodsImport goods(*f.dm);
    goods.setClass(QStringLiteral("1000"), QStringLiteral("2"));
    for (auto _ : state) {
        common::MappingImport m(*f.dm, f.state.curOperatorName, goods);
        m.openWorkbook(f.goodsBook);
        benchmark::DoNotOptimize(m.stage({}, true));
    }
}
BENCHMARK(BM_StageGoods)->Unit(benchmark::kMillisecond);

// "导入": every staged row checked and stored in one transaction, the statuses written back.
void BM_ImportGoods(benchmark::State& state)
{
    auto& f = fixture();
    masterdata::GoodsImport goods(*f.dm);
    goods.setClass(QStringLiteral("1000"), QStringLiteral("2"));
    common::ImportOptions options;
    options.ticked = {QString::fromUtf16(masterdata::GoodsImport::kBarcodeUnique),
                      QString::fromUtf16(masterdata::GoodsImport::kNameUnique)};
    for (auto _ : state) {
        state.PauseTiming();
        f.dropImported();
        common::MappingImport m(*f.dm, f.state.curOperatorName, goods);
        m.openWorkbook(f.goodsBook);
        m.stage(options, true);
        state.ResumeTiming();
        const auto outcome = m.run(options);
        if (!outcome || outcome->imported != kRows)
            state.SkipWithError("not every row was imported");
    }
    f.dropImported();
}
BENCHMARK(BM_ImportGoods)->Unit(benchmark::kMillisecond);

// Reference: the same 10,000 products written by one batched insert in one transaction.
void BM_InsertGoodsAtOnce(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.dropImported();
        state.ResumeTiming();
        db::Transaction tx(f.dm->ADOConn);
        db::RowInserts st(f.dm->ADOConn, QStringLiteral("jxc_goods"),
                          QStringLiteral("g_sn,g_name,g_jm,gc_sn,gc_cid,dw_name,dw_name2,g_zhxs,gg_name,color_name,"
                                         "g_zczhyxq,g_bzq,g_zdkc,g_jj,g_scjj,g_cbj,g_pjjj,g_sj,g_sptm,g_sccs,g_dzll,ghs_sn")
                              .split(u','),
                          QStringLiteral("(?,?,'','1000',2,?,?,1,?,?,?,24,?,?,?,?,?,?,?,?,1,'100001')"));
        GoodsSheet sheet;
        for (int i = 0; i < kRows; ++i) {
            const double price = sheet.cell(i, 5).number;
            const QString unit = sheet.cell(i, 2).text;
            st.add({sheet.cell(i, 0).text, sheet.cell(i, 1).text, unit, unit, sheet.cell(i, 3).text,
                    sheet.cell(i, 4).text, QStringLiteral("2027-01-01"), double(i % 10), price, price, price, price,
                    price * 1.3, sheet.cell(i, 7).text, sheet.cell(i, 8).text});
        }
        st.flush();
        tx.commit();
    }
    f.dropImported();
}
BENCHMARK(BM_InsertGoodsAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
