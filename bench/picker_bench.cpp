// Figures of the goods picker on 100,000 products: reading a goods list (all goods; the goods
// of a warehouse with their stock there), narrowing it by one keystroke of the search, and the
// picker dialog itself: opening it (class tree, list, scratch list, grids) and a keystroke in
// its search box, for the purchase receipt, the sale and its gifts. The targets are 200 ms to open and
// 50 ms a keystroke.

#include "common/documents/goods_list.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"
#include "purchasing/receipt.h"
#include "purchasing/receipt_picker.h"
#include "purchasing/windows/purchase_dialogs.h"
#include "sales/gift_line.h"
#include "sales/sale_picker.h"
#include "sales/windows/sale_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace common::documents;

// Fills one temporary database on first use and runs all the picker measurements against it. The
// list benchmarks turn a PickerVariant, the run state and document() into a GoodsQuery and load a
// GoodsList from it; the dialog benchmarks build a real ui::GoodsPicker on the same data, with
// Window standing in for the document window. The fixture's run state is shared: openList and
// BM_OpenPickerDialog set operatorWarehouseBinding and leave it set, while the two keystroke
// benchmarks take whatever value they find. A benchmark that depends on the binding must therefore
// set it itself before building its query or dialog.
constexpr int kGoods = 100000;
// Used for both the stock rows and the document's warehouse; if the two differed, the lists of
// goods in stock would find none of the rows filled in here.
const QString kWarehouse = QStringLiteral("100001");

struct Fixture {
    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        {
            // A connection of its own creates the database file. The block destroys it before the
            // data module is built on the same folder.
            db::Connection create;
            create.open(dir.path() + QStringLiteral("/data/jxc.mdb"), db::OpenMode::ReadWriteCreate);
        }
        dm = std::make_unique<db::TF_DataModule>(dir.path() + u'/');
        dm->DataModuleCreate();
        db::schema::createAllTables(*dm);
        // All the rows go in under one transaction, so that no insert has to be committed on its
        // own.
        db::Transaction tx(dm->ADOConn);
        // Class codes run from 2000 to 2049 and the products below use 2000 + i % 50, so each
        // class holds 2,000 products. Changing one of the two 50s means changing the other.
        for (int c = 0; c < 50; ++c)
            dm->execSql(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_pid,gc_sn,gc_key) values (?,1,?,?)"),
                        {QStringLiteral("类别%1").arg(c), QString::number(2000 + c), c + 3});
        db::Statement goods(dm->ADOConn, QStringLiteral(
            "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_jj,g_kc,g_sccs,color_name,g_sptm,g_tym,g_cgpl,"
            "gc_sn,g_jy,g_iszp) values (?,?,?,'支','5ml',?,?,'康华医疗器械有限公司',?,?,'注射器',?,?,0,1)"));
        db::Statement stock(dm->ADOConn,
                            QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl) values (?,?,?,?)"));
        // Every second product gets a stock row, 50,000 in all. The quantity i % 97 is zero for
        // some of them, such as products 0 and 194, so a stock row does not always mean stock.
        for (int i = 0; i < kGoods; ++i) {
            const QString code = QString::number(10000000 + i);
            // Values are bound by position and must follow the column list above, leaving out the
            // columns written as literals. The barcode needs the LL suffix, since 6900000000000
            // does not fit in 32 bits.
            goods.bind({code, QStringLiteral("一次性使用无菌注射器%1").arg(i), QStringLiteral("YCXSYWJZSQ%1").arg(i),
                        0.37 + i % 50, double(i % 97), QStringLiteral("国械注准2015315%1").arg(i, 5, 10, QChar(u'0')),
                        QString::number(6900000000000LL + i), i % 500, QString::number(2000 + i % 50)});
            goods.step();
            // The same prepared statement serves every product; reset makes it ready for the next
            // bind.
            goods.reset();
            if (i % 2 == 0) {
                stock.bind({code, kWarehouse, double(i % 97), double(i % 97)});
                stock.step();
                stock.reset();
            }
        }
        tx.commit();
        // The run state is set by hand here and not read from the tables, so anything not listed
        // keeps the default of RunState.
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        state.amountDecimals = 2;
        state.quantityDecimals = 2;
        state.canSeeCostPrice = true;
    }
    // Declared before dm, so destroyed after it: the data module is gone before the folder with
    // its database is removed.
    QTemporaryDir dir;
    std::unique_ptr<db::TF_DataModule> dm;
    common::RunState state;
};

// Built at the first call, which each benchmark makes ahead of its timed loop, so the filling is
// in no figure. The object outlives the QApplication in main and so must hold no widgets.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// One receipt context serves the sale and gift pickers too; what differs between them comes from
// their variant and layout.
DocContext document()
{
    DocContext c;
    c.kind = &purchasing::receiptKind();
    c.target = DocTarget::Entry;
    c.number = QStringLiteral("CJ22082810001");
    c.date = QStringLiteral("2022-08-28");
    c.warehouseCode = kWarehouse;
    c.partyCode = QStringLiteral("100001");
    c.operatorName = QStringLiteral("admin");
    return c;
}

// Builds the query once ahead of the loop, so only loading it into the list is timed. The same
// list is loaded again at each pass, and the "rows" counter shows its total after the last one.
void openList(benchmark::State& bench, std::vector<bool> boxes, bool binding,
              const PickerVariant& variant = purchasing::receiptPickerVariant())
{
    Fixture& f = fixture();
    f.state.operatorWarehouseBinding = binding;
    const GoodsQuery q = variant.goodsQuery(f.state, document(), {PickerTab::AllGoods, {}, std::move(boxes)});
    GoodsList list(variant.listColumns());
    for (auto _ : bench) {
        q.load(list, f.dm->ADOConn);
        benchmark::DoNotOptimize(list.count());
    }
    bench.counters["rows"] = list.totalCount();
}

void BM_ReadAllGoods(benchmark::State& bench)
{
    openList(bench, {false, false}, false);
}
BENCHMARK(BM_ReadAllGoods)->Unit(benchmark::kMillisecond);

// Same boxes as BM_ReadGoodsInStockThere below; only the warehouse binding differs, so the two
// figures can be compared directly.
void BM_ReadGoodsOfTheWarehouse(benchmark::State& bench)
{
    openList(bench, {true, false}, true);
}
BENCHMARK(BM_ReadGoodsOfTheWarehouse)->Unit(benchmark::kMillisecond);

// Without operators bound to warehouses: only the goods with a stock row there.
void BM_ReadGoodsInStockThere(benchmark::State& bench)
{
    openList(bench, {true, false}, false);
}
BENCHMARK(BM_ReadGoodsInStockThere)->Unit(benchmark::kMillisecond);

// The sale's list: the goods the warehouse holds stock of.
void BM_ReadSaleGoodsInStock(benchmark::State& bench)
{
    // Both boxes are off: the limit to goods in stock comes from the sale's variant.
    openList(bench, {false, false}, false, sales::salePickerVariant());
}
BENCHMARK(BM_ReadSaleGoodsInStock)->Unit(benchmark::kMillisecond);

// One keystroke each: the key grows as it is typed, then goes back to empty.
void BM_SearchKeystroke(benchmark::State& bench)
{
    Fixture& f = fixture();
    const auto& variant = purchasing::receiptPickerVariant();
    const GoodsQuery q = variant.goodsQuery(f.state, document(), {PickerTab::AllGoods, {}, {false, false}});
    GoodsList list(variant.listColumns());
    // Loaded once, outside the loop, so that the figure holds only setSearch and the count.
    list.load(f.dm->ADOConn, q.statement(), q.params);
    // The keys differ widely in what they hit: "注射器1234" is in 11 names (1234 and 12340 to 12349),
    // "69000000" starts every barcode, and "ycxs9999" is in no short code as one piece, since that
    // reads YCXSYWJZSQ9999. The figure is a mean over this mix, so changing the keys makes it
    // incomparable with earlier ones.
    const QStringList keys{QStringLiteral("y"), QStringLiteral("yc"), QStringLiteral("ycx"), QStringLiteral("ycxs9999"),
                           QStringLiteral("注"), QStringLiteral("注射器1234"), QStringLiteral("69000000"), QString()};
    size_t i = 0;
    for (auto _ : bench) {
        list.setSearch(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// The window the picker works for, reduced to what the picker asks of it.
class Window : public DocumentHost {
public:
    DocContext context(DocTarget) const override { return document(); }
};

// The pickers of the purchase receipt and the sale.
struct ReceiptPicker {
    // These structs are the template arguments of the dialog benchmarks. A further picker needs
    // the same two static functions and a BENCHMARK_TEMPLATE line for each benchmark.
    static const PickerVariant& variant() { return purchasing::receiptPickerVariant(); }
    static ui::PickerLayout layout() { return purchasing::receiptPickerLayout(); }
};
struct SalePicker {
    static const PickerVariant& variant() { return sales::salePickerVariant(); }
    static ui::PickerLayout layout() { return sales::salePickerLayout(); }
};
// Every product is a gift here: the gift picker lists the warehouse's goods in stock.
struct GiftPicker {
    static const PickerVariant& variant() { return sales::giftPickerVariant(); }
    static ui::PickerLayout layout() { return sales::giftPickerLayout(); }
};

// Times building the dialog, showing it and handling the events this raises. Hiding is left out,
// but the picker is destroyed at the end of the pass, after timing has resumed, so its destruction
// counts.
template <class Picker>
void BM_OpenPickerDialog(benchmark::State& bench)
{
    Fixture& f = fixture();
    f.state.operatorWarehouseBinding = false;
    Window window;
    for (auto _ : bench) {
        ui::GoodsPicker picker(*f.dm, f.state, window, DocTarget::Entry, Picker::variant(), Picker::layout());
        picker.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(picker.allGoods().count());
        bench.PauseTiming();
        picker.hide();
        bench.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_OpenPickerDialog, ReceiptPicker)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenPickerDialog, SalePicker)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenPickerDialog, GiftPicker)->Unit(benchmark::kMillisecond);

// Keeps one dialog open for the whole loop, so opening it is not timed. Each pass sets a text and
// handles the events that follow.
template <class Picker>
void BM_PickerKeystroke(benchmark::State& bench)
{
    Fixture& f = fixture();
    Window window;
    ui::GoodsPicker picker(*f.dm, f.state, window, DocTarget::Entry, Picker::variant(), Picker::layout());
    picker.show();
    QApplication::processEvents();
    const QStringList keys{QStringLiteral("y"), QStringLiteral("yc"), QStringLiteral("ycx"), QStringLiteral("ycxs9999"),
                           QStringLiteral("注"), QStringLiteral("注射器1234"), QString()};
    size_t i = 0;
    for (auto _ : bench) {
        // A line edit reports a change only when the text differs. Neighbouring keys differ, also
        // from the empty last one back to "y", so each pass is a real change.
        picker.tkey->setText(keys[i++ % keys.size()]);
        QApplication::processEvents();
        benchmark::DoNotOptimize(picker.allGoods().count());
    }
}
BENCHMARK_TEMPLATE(BM_PickerKeystroke, ReceiptPicker)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PickerKeystroke, SalePicker)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PickerKeystroke, GiftPicker)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform when constructed. The value
    // replaces one set from outside, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
