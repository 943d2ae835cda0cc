// Figures of the workbook imports of document lines on sheets of 5,000 lines over 100,000
// products, each line a product of its own: a purchase receipt's and a sale's rows read and
// checked onto the scratch rows ("打开文件(F2)"), and imported as lines ("导入(F5)"), the sale's
// costed at its date, both with a progress bar painted as the wizard paints it; a sales order's
// sheet of 10,000 lines, whose goods are looked for in the order's warehouse, the same way.
// Beside them the reference lines: the workbook read alone, the same scratch rows and the same
// lines written by batched inserts in one transaction.

#include "bench/bench_database.h"
#include "common/documents/line_import.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "common/sheet_writer.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "db/workbook.h"
#include "purchasing/purchase_import.h"
#include "sales/sale_import.h"

#include <QApplication>
#include <QProgressBar>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <span>

namespace {

using namespace common::documents;

constexpr int kGoods = 100000;
constexpr int kLines = 5000;
constexpr int kOrderLines = 10000;
const QString kWarehouse = QStringLiteral("100001");

QString code(int i)
{
    return QStringLiteral("L%1").arg(i, 7, 10, QChar(u'0'));
}
QString goodsName(int i)
{
    return QStringLiteral("一次性使用无菌注射器%1").arg(i);
}
// The lines take every 20th product, so that none repeats.
int goodsOfLine(int line)
{
    return line * (kGoods / kLines);
}
double priceOf(int line)
{
    return 1 + (line % 500) * 0.37;
}

class LineSheet : public common::SheetSource {
public:
    explicit LineSheet(bool sale) : sale_(sale) {}
    QList<common::SheetColumn> columns() const override
    {
        static const char* const receipt[] = {"商品编号", "商品名称", "单位", "产品规格", "生产日期", "单价", "数量"};
        static const char* const sale[] = {"商品编号", "商品名称", "单位", "规格型号", "生产厂商", "单价", "折扣", "数量"};
        QList<common::SheetColumn> c;
        for (const char* caption : sale_ ? std::span<const char* const>(sale) : std::span<const char* const>(receipt))
            c << common::SheetColumn{QString::fromUtf8(caption)};
        return c;
    }
    int rowCount() const override { return kLines; }
    common::SheetCell cell(int row, int column) const override
    {
        const int g = goodsOfLine(row);
        switch (column) {
        case 0: return common::SheetCell::ofText(code(g));
        // Every tenth name differs from the product's: a warning, imported all the same.
        case 1: return common::SheetCell::ofText(row % 10 ? goodsName(g) : QStringLiteral("注射器"));
        case 2: return common::SheetCell::ofText(QStringLiteral("支"));
        case 3: return common::SheetCell::ofText(QStringLiteral("5ml"));
        case 4:
            return sale_ ? common::SheetCell::ofText(QStringLiteral("康华医疗器械有限公司"))
                         : common::SheetCell::ofDate(QDate(2022, 1 + row % 12, 1 + row % 28));
        case 5: return common::SheetCell::ofNumber(priceOf(row));
        case 6: return sale_ ? common::SheetCell::ofNumber(1) : common::SheetCell::ofNumber(1 + row % 20);
        default: return common::SheetCell::ofNumber(1 + row % 20);
        }
    }

private:
    bool sale_;
};

// A sales order's six columns; its lines take every 10th product, each with a stock row.
int goodsOfOrderLine(int line)
{
    return line * (kGoods / kOrderLines);
}
class OrderSheet : public common::SheetSource {
public:
    QList<common::SheetColumn> columns() const override
    {
        QList<common::SheetColumn> c;
        for (const char* caption : {"商品编号", "商品名称", "单价", "折扣", "数量", "备注"})
            c << common::SheetColumn{QString::fromUtf8(caption)};
        return c;
    }
    int rowCount() const override { return kOrderLines; }
    common::SheetCell cell(int row, int column) const override
    {
        const int g = goodsOfOrderLine(row);
        switch (column) {
        case 0: return common::SheetCell::ofText(code(g));
        case 1: return common::SheetCell::ofText(row % 10 ? goodsName(g) : QStringLiteral("注射器"));
        case 2: return common::SheetCell::ofNumber(priceOf(row));
        case 3: return common::SheetCell::ofNumber(row % 4 ? 1 : 0.9);
        case 4: return common::SheetCell::ofNumber(1 + row % 20);
        default: return common::SheetCell::ofText(row % 3 ? QString() : QStringLiteral("月底前送到"));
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
        db::Transaction tx(dm->ADOConn);
        db::RowInserts goods(dm->ADOConn, QStringLiteral("jxc_goods"),
                             QStringLiteral("g_sn,g_name,g_jm,gc_sn,dw_name,gg_name,g_sptm,g_pjjj,g_jj,g_sj,g_lsj,g_kc")
                                 .split(u','),
                             QStringLiteral("(?,?,'','1000','支','5ml',?,?,?,?,?,0)"));
        // Each product bought twice before the sale's day and once after it.
        db::RowInserts ledger(dm->ADOConn, QStringLiteral("jxc_goodslist"),
                              QStringLiteral("gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_pjjj").split(u','),
                              QStringLiteral("('cj','CJ1',?,?,'100001',10,?)"));
        db::RowInserts stock(dm->ADOConn, QStringLiteral("jxc_kcsp"), QStringLiteral("g_sn,ck_sn,kc_sl,kc_cbj").split(u','),
                             QStringLiteral("(?,'100001',30,?)"));
        for (int i = 0; i < kGoods; ++i) {
            const double price = 1 + (i % 500) * 0.37;
            goods.add({code(i), goodsName(i), QStringLiteral("69%1").arg(i, 11, 10, QChar(u'0')), price, price, price * 1.3,
                       price * 1.5});
            if (i % (kGoods / kLines) == 0)
                for (const char* day : {"2022-06-01", "2022-07-01", "2022-09-01"})
                    ledger.add({QString::fromLatin1(day), code(i), price});
            if (i % (kGoods / kOrderLines) == 0)
                stock.add({code(i), price});
        }
        goods.flush();
        ledger.flush();
        stock.flush();
        tx.commit();
        common::writeXlsx(receiptBook, LineSheet(false));
        common::writeXlsx(saleBook, LineSheet(true));
        common::writeXlsx(orderBook, OrderSheet());
        bar.resize(400, 24);
        bar.show();
    }
    DocContext entry(const char* number)
    {
        DocContext c;
        c.number = QString::fromLatin1(number);
        c.date = QStringLiteral("2022-08-28");
        c.warehouseCode = kWarehouse;
        c.operatorName = state.curOperatorName;
        return c;
    }
    void dropLines()
    {
        dm->execSql(QStringLiteral("delete from jxc_jhsp"));
        dm->execSql(QStringLiteral("delete from jxc_lsxssp"));
        dm->execSql(QStringLiteral("delete from jxc_xssp"));
    }
    // As the wizard shows a step's progress.
    ImportProgress progress()
    {
        return [this](int done, int total) {
            bar.setRange(0, std::max(total, 1));
            bar.setValue(done);
            bar.repaint();
        };
    }
    bench::BenchDatabase database;
    db::TF_DataModule* dm = &database.dm();
    common::RunState state;
    QString receiptBook = database.folder() + QStringLiteral("receipt.xlsx");
    QString saleBook = database.folder() + QStringLiteral("sale.xlsx");
    QString orderBook = database.folder() + QStringLiteral("order.xlsx");
    QProgressBar bar;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Reference: the workbook read into memory and nothing more.
void BM_ReadReceiptWorkbook(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(db::readWorkbook(f.receiptBook).front().rows.size());
}
BENCHMARK(BM_ReadReceiptWorkbook)->Unit(benchmark::kMillisecond);

// "打开文件(F2)": the workbook read, every row checked and staged, one transaction.
void readAndCheck(benchmark::State& state, const QString& book, const LineImportShape& shape, int lines = kLines)
{
    auto& f = fixture();
    for (auto _ : state) {
        const auto rows = readImportRows(book, shape.positions);
        const StagedRows staged = stageImportRows(*f.dm, f.state, shape, kWarehouse, *rows, f.progress());
        if (staged.total != lines || staged.failed != 0)
            state.SkipWithError("not every row may go");
    }
}
void BM_ReadAndCheckReceipt(benchmark::State& state)
{
    readAndCheck(state, fixture().receiptBook, purchasing::receiptLineImport());
}
BENCHMARK(BM_ReadAndCheckReceipt)->Unit(benchmark::kMillisecond);
void BM_ReadAndCheckSale(benchmark::State& state)
{
    readAndCheck(state, fixture().saleBook, sales::saleLineImport());
}
BENCHMARK(BM_ReadAndCheckSale)->Unit(benchmark::kMillisecond);
void BM_ReadAndCheckSalesOrder(benchmark::State& state)
{
    readAndCheck(state, fixture().orderBook, sales::salesOrderLineImport(), kOrderLines);
}
BENCHMARK(BM_ReadAndCheckSalesOrder)->Unit(benchmark::kMillisecond);

// Reference: the same scratch rows written by batched inserts in one transaction.
void BM_InsertScratchRowsAtOnce(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        db::Transaction tx(f.dm->ADOConn);
        f.dm->execSql(QStringLiteral("delete from jxc_tempspxf2 where a_name='admin'"));
        db::RowInserts rows(f.dm->ADOConn, QStringLiteral("jxc_tempspxf2"),
                            QStringLiteral("g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ghs_sn,ts_note,dw_name,g_sptm,ts_lsj,t_scrq,t_ph,a_name")
                                .split(u','),
                            QStringLiteral("(?,?,?,?,1,'0','可顺利导入','支',?,?,'2022-08-01','','admin')"));
        for (int i = 0; i < kLines; ++i) {
            const double qty = 1 + i % 20;
            rows.add({code(goodsOfLine(i)), priceOf(i), qty, qty * priceOf(i), QStringLiteral("69%1").arg(i), 1.5});
        }
        rows.flush();
        tx.commit();
    }
}
BENCHMARK(BM_InsertScratchRowsAtOnce)->Unit(benchmark::kMillisecond);

// "导入(F5)": the rows staged while the clock stands, then the number checked, the lines
// written by one INSERT ... SELECT (the sale's costed first) and the scratch rows emptied.
void importAll(benchmark::State& state, const QString& book, const LineImportShape& shape, const char* number,
               int lines = kLines)
{
    auto& f = fixture();
    const auto rows = readImportRows(book, shape.positions);
    for (auto _ : state) {
        state.PauseTiming();
        f.dropLines();
        stageImportRows(*f.dm, f.state, shape, kWarehouse, *rows);
        state.ResumeTiming();
        const LineImportOutcome out = importStagedLines(*f.dm, f.state, shape, f.entry(number), f.progress());
        if (out.lines != lines)
            state.SkipWithError("not every row became a line");
    }
    f.dropLines();
}
void BM_ImportReceiptLines(benchmark::State& state)
{
    importAll(state, fixture().receiptBook, purchasing::receiptLineImport(), "CJ22082810001");
}
BENCHMARK(BM_ImportReceiptLines)->Unit(benchmark::kMillisecond);
void BM_ImportSaleLines(benchmark::State& state)
{
    importAll(state, fixture().saleBook, sales::saleLineImport(), "XS22082810001");
}
BENCHMARK(BM_ImportSaleLines)->Unit(benchmark::kMillisecond);
void BM_ImportSalesOrderLines(benchmark::State& state)
{
    importAll(state, fixture().orderBook, sales::salesOrderLineImport(), "XD22082810001", kOrderLines);
}
BENCHMARK(BM_ImportSalesOrderLines)->Unit(benchmark::kMillisecond);

// Reference: the same receipt lines written by batched inserts in one transaction.
void BM_InsertReceiptLinesAtOnce(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.dropLines();
        state.ResumeTiming();
        db::Transaction tx(f.dm->ADOConn);
        db::RowInserts lines(f.dm->ADOConn, QStringLiteral("jxc_jhsp"),
                             QStringLiteral("j_sn,g_sn,a_name,dw_name,g_sptm,jh_dj,jh_sl,jh_zsl,jh_tax,jh_taxdj,jh_dzl,jh_je,"
                                            "jh_taxje,jh_zje,jh_rksl,t_scrq")
                                 .split(u','),
                             QStringLiteral("('CJ22082810001',?,'admin','支',?,?,?,?,0,?,1,?,0,?,?,'2022-08-01')"));
        for (int i = 0; i < kLines; ++i) {
            const double qty = 1 + i % 20;
            const double amount = qty * priceOf(i);
            lines.add({code(goodsOfLine(i)), QStringLiteral("69%1").arg(i), priceOf(i), qty, qty, priceOf(i), amount,
                       amount, qty});
        }
        lines.flush();
        tx.commit();
    }
    f.dropLines();
}
BENCHMARK(BM_InsertReceiptLinesAtOnce)->Unit(benchmark::kMillisecond);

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
