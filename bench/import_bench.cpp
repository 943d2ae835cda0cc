// Figures of the mapping import on sheets of 10,000 rows: the products read and staged, the
// products imported, the suppliers with their opening balances and the members imported, and
// beside them the reference lines: the workbook read alone, the same rows written by batched
// inserts in one transaction, one password hashed.

#include "bench/bench_database.h"
#include "common/mapping_import.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "common/sheet_writer.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "db/workbook.h"
#include "masterdata/goods_import.h"
#include "masterdata/party_import.h"
#include "members/cards.h"
#include "members/member_import.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// Each generated sheet has this many rows, importAll expects exactly this many imported, and both
// batched insert loops run to it. The voucher numbers built from 10001 + i keep five digits only
// while the count stays below 90,000.
constexpr int kRows = 10000;

// A sheet of generated rows: the captions, and each cell from its row and column.
class GeneratedSheet : public common::SheetSource {
public:
    using Cell = std::function<common::SheetCell(int row, int column)>;
    // The function must answer for each column from 0 to the number of captions less one. In the
    // sheets below the last column is the one that falls to the switch's default case.
    GeneratedSheet(std::initializer_list<const char*> captions, Cell cell) : cell_(std::move(cell))
    {
        for (const char* caption : captions)
            columns_ << common::SheetColumn{QString::fromUtf8(caption)};
    }
    QList<common::SheetColumn> columns() const override { return columns_; }
    int rowCount() const override { return kRows; }
    // Cells are computed on request and depend on row and column alone, so the batched insert
    // benchmarks can ask for the same values that were written to the workbooks.
    common::SheetCell cell(int row, int column) const override { return cell_(row, column); }

private:
    QList<common::SheetColumn> columns_;
    Cell cell_;
};

common::SheetCell text(const QString& t)
{
    return common::SheetCell::ofText(t);
}

double priceOf(int row)
{
    // Prices run from 1 at row 0 to 185.63 at row 499 (1 + 499 * 0.37), then start again at row
    // 500.
    return 1 + (row % 500) * 0.37;
}

// Products as a shop fills them in: codes, names, units, prices, barcodes, a date.
const GeneratedSheet kGoodsSheet(
    {"商品编号", "商品名称", "单位", "产品规格", "注册证号", "预设进价", "预设售价", "商品条码", "生产厂商", "有效期(月)",
     "注册证号有效期", "最低库存"},
    [](int row, int column) {
        const double price = priceOf(row);
        switch (column) {
        // Row 42 gives B000042. The leading B is what dropImported matches, so a change of prefix
        // here has to be made there too.
        case 0: return text(QStringLiteral("B%1").arg(row, 6, 10, QChar(u'0')));
        // The row number makes each name distinct, as the padded row number does for the barcodes
        // in column 7. BM_ImportGoods ticks kNameUnique and kBarcodeUnique and still expects every
        // row to be imported.
        case 1: return text(QStringLiteral("一次性使用无菌注射器%1").arg(row));
        case 2: return text(row % 3 ? QStringLiteral("盒") : QStringLiteral("支"));
        case 3: return text(QStringLiteral("%1ml").arg(row % 50));
        case 4: return text(QStringLiteral("苏械注准2019%1").arg(row, 7, 10, QChar(u'0')));
        case 5: return common::SheetCell::ofNumber(price);
        case 6: return common::SheetCell::ofNumber(price * 1.3);
        case 7: return text(QStringLiteral("69%1").arg(row, 11, 10, QChar(u'0')));
        case 8: return text(QStringLiteral("江苏医疗器械有限公司"));
        case 9: return common::SheetCell::ofNumber(24);
        // Days stop at 28 so that the date exists in every month: row 30 gives 3 July 2027.
        case 10: return common::SheetCell::ofDate(QDate(2027, 1 + row % 12, 1 + row % 28));
        default: return common::SheetCell::ofNumber(row % 10);
        }
    });

// Suppliers, each with an opening payable, of five types in ten regions.
const GeneratedSheet kSupplierSheet(
    {"供货商名称", "联系人", "联系电话", "期初应付", "供货商类型", "所属地区", "联系地址", "开户行", "银行账号"},
    [](int row, int column) {
        switch (column) {
        case 0: return text(QStringLiteral("苏州医疗器械经营部%1").arg(row));
        case 1: return text(QStringLiteral("王经理%1").arg(row % 100));
        case 2: return text(QStringLiteral("0512%1").arg(row, 7, 10, QChar(u'0')));
        // Balances run from 100 to 11337.5 (100 + 899 * 12.5). None is zero, so there is an amount
        // to open for each supplier.
        case 3: return common::SheetCell::ofNumber(100 + (row % 900) * 12.5);
        // The letter goes from A to E by the remainder of five: row 7 gives C.
        case 4: return text(QStringLiteral("%1级供货商").arg(QChar(u'A' + row % 5)));
        case 5: return text(QStringLiteral("地区%1").arg(row % 10));
        case 6: return text(QStringLiteral("苏州市工业园区星湖街%1号").arg(row % 999));
        case 7: return text(QStringLiteral("工商银行苏州分行"));
        default: return text(QStringLiteral("6222%1").arg(row, 12, 10, QChar(u'0')));
        }
    });

// Members carried over: names, sex, birthdays, phones, points, stored value, joining dates;
// the card numbers "自动编号" gives. The second sheet has a password on every card.
common::SheetCell memberCell(int row, int column)
{
    const char16_t* names[] = {u"张伟", u"王芳", u"李娜", u"刘洋", u"陈静", u"杨磊"};
    switch (column) {
    case 0: return text(QString::fromUtf16(names[row % 6]) + QString::number(row));
    case 1: return text(row % 2 ? QStringLiteral("男") : QStringLiteral("女"));
    case 2: return common::SheetCell::ofDate(QDate(1960 + row % 40, 1 + row % 12, 1 + row % 28));
    case 3: return text(QStringLiteral("139%1").arg(row, 8, 10, QChar(u'0')));
    case 4: return common::SheetCell::ofNumber(row % 900);
    // Amounts run from 0 to 3139.5 (299 * 10.5), and every 300th row, starting with row 0, carries
    // zero.
    case 5: return common::SheetCell::ofNumber((row % 300) * 10.5);
    case 6: return common::SheetCell::ofDate(QDate(2020, 1 + row % 12, 1 + row % 28));
    // Column 7, the password, is reached only through kMemberPasswordSheet, since kMemberSheet
    // stops at column 6. The remainder keeps the text at six digits: row 42 gives 000042.
    default: return text(QStringLiteral("%1").arg(row % 1000000, 6, 10, QChar(u'0')));
    }
}
const GeneratedSheet kMemberSheet({"会员姓名", "性别", "出生日期", "移动电话", "会员积分", "卡内金额", "加入日期"},
                                  memberCell);
// Both member sheets share memberCell and differ only in this eighth caption, so the two member
// imports can be compared for what the passwords cost.
const GeneratedSheet kMemberPasswordSheet({"会员姓名", "性别", "出生日期", "移动电话", "会员积分", "卡内金额", "加入日期",
                                           "会员密码"},
                                          memberCell);

// One database and four workbooks serve all the benchmarks that touch data. Each benchmark that
// stores goods, suppliers or members therefore removes them when it ends, and the next one starts
// from the same tables.
struct Fixture {
    Fixture()
    {
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        common::loadSystemSettings(*dm, state);
        // The books are written once, here. The benchmarks fetch the fixture before their timed
        // loops, so the writing is in none of their figures.
        common::writeXlsx(goodsBook, kGoodsSheet);
        common::writeXlsx(supplierBook, kSupplierSheet);
        common::writeXlsx(memberBook, kMemberSheet);
        common::writeXlsx(memberPasswordBook, kMemberPasswordSheet);
    }
    void dropImported()
    {
        // Only codes beginning with B go, which are the ones kGoodsSheet produces; other products
        // stay.
        dm->execSql(QStringLiteral("delete from jxc_goods where g_sn like 'B%'"));
    }
    void dropParties()
    {
        // Supplier 100001 is kept, and the batched insert numbers its own from 100002. Vouchers
        // and ledger rows are emptied without a condition, so the same voucher numbers can be
        // written again in the next pass.
        dm->execSql(QStringLiteral("delete from jxc_ghsxx where ghs_sn<>'100001'"));
        dm->execSql(QStringLiteral("delete from jxc_ysyfk_dj"));
        dm->execSql(QStringLiteral("delete from jxc_ysyfk"));
    }
    void dropMembers()
    {
        dm->execSql(QStringLiteral("delete from jxc_hyxx where hy_sn<>'100001'"));
    }
    // Members are initialised in the order declared: dm points into database and the book paths
    // use its folder, so database has to stay above them.
    bench::BenchDatabase database;
    db::TF_DataModule* dm = &database.dm();
    common::RunState state;
    QString goodsBook = database.folder() + QStringLiteral("goods.xlsx");
    QString supplierBook = database.folder() + QStringLiteral("suppliers.xlsx");
    QString memberBook = database.folder() + QStringLiteral("members.xlsx");
    QString memberPasswordBook = database.folder() + QStringLiteral("members_passwords.xlsx");
};

Fixture& fixture()
{
    // Built at the first call, which comes from a running benchmark and so after main has created
    // the application object. The library may call a benchmark function several times to settle
    // its iteration count; the static keeps the costly setup from being repeated.
    static Fixture f;
    return f;
}

// Reference: the workbook read into memory and nothing more.
void BM_ReadGoodsWorkbook(benchmark::State& state)
{
    auto& f = fixture();
    // Only the first sheet of the book is looked at. The row count goes to DoNotOptimize so that
    // the read cannot be dropped as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(db::readWorkbook(f.goodsBook).front().rows.size());
}
BENCHMARK(BM_ReadGoodsWorkbook)->Unit(benchmark::kMillisecond);

// "打开文件" and "下一步": the workbook read, its columns mapped, the rows staged.
void BM_StageGoods(benchmark::State& state)
{
    auto& f = fixture();
    masterdata::GoodsImport goods(*f.dm);
    // The same class values stand as constants for gc_sn and gc_cid in the batched insert of
    // BM_InsertGoodsAtOnce.
    goods.setClass(QStringLiteral("1000"), QStringLiteral("2"));
    for (auto _ : state) {
        // A new import is made in each pass, so its construction counts in the figure along with
        // opening and staging. The workbook has to be opened before its rows can be staged.
        common::MappingImport m(*f.dm, f.state.curOperatorName, goods);
        m.openWorkbook(f.goodsBook);
        benchmark::DoNotOptimize(m.stage({}, true));
    }
}
BENCHMARK(BM_StageGoods)->Unit(benchmark::kMillisecond);

// A run of the wizard on a sheet: staged while the clock stands, then imported; every row must go.
void importAll(benchmark::State& state, common::ImportTarget& target, const QString& book,
               const common::ImportOptions& options, const std::function<void()>& drop)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // The rows of the pass before are still stored at this point. They are removed first so
        // that each pass imports into the same state.
        drop();
        common::MappingImport m(*f.dm, f.state.curOperatorName, target);
        m.openWorkbook(book);
        // Staging and running take the same options, so that the rows are run under the settings
        // they were staged with.
        m.stage(options, true);
        state.ResumeTiming();
        const auto outcome = m.run(options);
        // The outcome may be empty, so it is tested before it is read. A run that left rows out
        // would have done less work and given a flattering time, so it is reported as an error,
        // which also ends the loop.
        if (!outcome || outcome->imported != kRows)
            state.SkipWithError("not every row was imported");
    }
    // Runs after an error too, so that a failed benchmark leaves no rows for the next.
    drop();
}

// "导入": every staged row checked and stored in one transaction, the statuses written back.
void BM_ImportGoods(benchmark::State& state)
{
    auto& f = fixture();
    masterdata::GoodsImport goods(*f.dm);
    goods.setClass(QStringLiteral("1000"), QStringLiteral("2"));
    common::ImportOptions options;
    options.ticked = {QString::fromUtf16(masterdata::GoodsImport::kBarcodeUnique),
                      QString::fromUtf16(masterdata::GoodsImport::kNameUnique)};
    // Capturing f by reference is sound because importAll calls the function only before it
    // returns, and the fixture is static.
    importAll(state, goods, f.goodsBook, options, [&f] { f.dropImported(); });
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
        // Opened after the clock resumes, so that beginning and committing the transaction count
        // in the figure, as they do for the import it stands beside.
        db::Transaction tx(f.dm->ADOConn);
        db::RowInserts st(f.dm->ADOConn, QStringLiteral("jxc_goods"),
                          QStringLiteral("g_sn,g_name,g_jm,gc_sn,gc_cid,dw_name,dw_name2,g_zhxs,gg_name,color_name,"
                                         "g_zczhyxq,g_bzq,g_zdkc,g_jj,g_scjj,g_cbj,g_pjjj,g_sj,g_sptm,g_sccs,g_dzll,ghs_sn")
                              .split(u','),
                          QStringLiteral("(?,?,'','1000',2,?,?,1,?,?,?,24,?,?,?,?,?,?,?,?,1,'100001')"));
        const GeneratedSheet& sheet = kGoodsSheet;
        for (int i = 0; i < kRows; ++i) {
            const double price = sheet.cell(i, 5).number;
            const QString unit = sheet.cell(i, 2).text;
            // The fifteen values fill the question marks in order. The unit goes to dw_name and
            // dw_name2, and the price to g_jj, g_scjj, g_cbj and g_pjjj, before the price times
            // 1.3 goes to g_sj. A column added to the list needs its place in the template and, if
            // bound, here.
            st.add({sheet.cell(i, 0).text, sheet.cell(i, 1).text, unit, unit, sheet.cell(i, 3).text,
                    sheet.cell(i, 4).text, QStringLiteral("2027-01-01"), double(i % 10), price, price, price, price,
                    price * 1.3, sheet.cell(i, 7).text, sheet.cell(i, 8).text});
        }
        // Rows still waiting in the batch must be written before the commit, or they would fall
        // outside the transaction.
        st.flush();
        tx.commit();
    }
    f.dropImported();
}
BENCHMARK(BM_InsertGoodsAtOnce)->Unit(benchmark::kMillisecond);

// "导入" of "导入供货商信息": 10,000 suppliers, each with its opening voucher and ledger row.
void BM_ImportSuppliersWithOpeningBalances(benchmark::State& state)
{
    auto& f = fixture();
    const auto suppliers = masterdata::PartyImport::suppliers(*f.dm, f.state);
    // No option is ticked. The same target object serves every pass, while importAll makes a new
    // MappingImport each time.
    importAll(state, *suppliers, f.supplierBook, {}, [&f] { f.dropParties(); });
}
BENCHMARK(BM_ImportSuppliersWithOpeningBalances)->Unit(benchmark::kMillisecond);

// Reference: the same suppliers, vouchers and ledger rows by batched inserts in one transaction.
void BM_InsertSuppliersAtOnce(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.dropParties();
        state.ResumeTiming();
        db::Transaction tx(f.dm->ADOConn);
        db::RowInserts parties(f.dm->ADOConn, QStringLiteral("jxc_ghsxx"),
                               QStringLiteral("ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_lwje,gt_name,z_name,ghs_address,"
                                              "ghs_khh,ghs_yhzh,ck_sn,ck_name,ghs_default,ghs_forbid,ghs_pl")
                                   .split(u','),
                               QStringLiteral("(?,?,'',?,?,?,?,?,?,?,?,'-1','所有仓库',0,0,0)"));
        // Vouchers and ledger share these eleven columns, and the voucher adds k_check, set to 1.
        // The two value templates must therefore keep the same order up to gl_djh.
        const QString columns = QStringLiteral("k_ghskh,a_name,u_sn,k_fkfs,k_ljje,k_yfje,k_type,k_djlx,k_note,k_rq,gl_djh");
        db::RowInserts vouchers(f.dm->ADOConn, QStringLiteral("jxc_ysyfk_dj"),
                                (columns + QStringLiteral(",k_check")).split(u','),
                                QStringLiteral("(?,'admin','100001','期初应付款',?,?,'ghs','YF','导入时应付款','2026-12-17',?,1)"));
        db::RowInserts ledger(f.dm->ADOConn, QStringLiteral("jxc_ysyfk"), columns.split(u','),
                              QStringLiteral("(?,'admin','100001','期初应付款',?,?,'ghs','YF','导入时应付款','2026-12-17',?)"));
        for (int i = 0; i < kRows; ++i) {
            const auto cell = [i](int c) { return kSupplierSheet.cell(i, c); };
            // Starts one above supplier 100001, which dropParties leaves in place.
            const QString code = QString::number(100002 + i);
            const double amount = cell(3).number;
            parties.add({code, cell(0).text, cell(1).text, cell(2).text, amount, cell(4).text, cell(5).text,
                         cell(6).text, cell(7).text, cell(8).text});
            // Numbers run from YF26121710001 to YF26121720000. Voucher and ledger row of a
            // supplier carry the same one.
            const QString number = QStringLiteral("YF261217%1").arg(10001 + i);
            // The amount is bound twice, for k_ljje and k_yfje; the supplier's own row holds it as
            // well, in ghs_lwje.
            vouchers.add({code, amount, amount, number});
            ledger.add({code, amount, amount, number});
        }
        parties.flush();
        vouchers.flush();
        ledger.flush();
        tx.commit();
    }
    f.dropParties();
}
BENCHMARK(BM_InsertSuppliersAtOnce)->Unit(benchmark::kMillisecond);

common::ImportOptions autoCards()
{
    common::ImportOptions o;
    // Neither member sheet has a column for card numbers, so both member imports depend on this
    // option to supply them.
    o.ticked.insert(QString::fromUtf16(members::MemberImport::kAutoCardNo));
    return o;
}

// "导入" of "导入会员信息": 10,000 cards numbered by "自动编号", no passwords.
void BM_ImportMembers(benchmark::State& state)
{
    auto& f = fixture();
    members::MemberImport cards(*f.dm);
    cards.setClassAndMethod(QStringLiteral("100001"), QStringLiteral("100001"));
    importAll(state, cards, f.memberBook, autoCards(), [&f] { f.dropMembers(); });
}
BENCHMARK(BM_ImportMembers)->Unit(benchmark::kMillisecond);

// The same cards, each with a password, hashed on every processor.
void BM_ImportMembersWithPasswords(benchmark::State& state)
{
    auto& f = fixture();
    members::MemberImport cards(*f.dm);
    cards.setClassAndMethod(QStringLiteral("100001"), QStringLiteral("100001"));
    importAll(state, cards, f.memberPasswordBook, autoCards(), [&f] { f.dropMembers(); });
}
// Wall time is measured because work done on other threads does not show in the main thread's
// processor time, which the library reports otherwise. A single pass is enough for a run this
// long.
BENCHMARK(BM_ImportMembersWithPasswords)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Reference: one password hashed, as a card's password is stored.
void BM_MemberPasswordHash(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(members::memberPasswordHash(QStringLiteral("123456")));
}
BENCHMARK(BM_MemberPasswordHash)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argc and argv before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
