// Figures of the till on 100,000 goods, 1,000,000 ledger rows and 100,000 member cards: a
// barcode rung up onto a sale of 30 lines with its total, a fuzzy search, a member confirmed
// with the password, a 30-line sale loaded into a return, and paying a 20-line member sale
// until the next sale stands open.

#include "bench/bench_database.h"
#include "common/doc_numbers.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/value.h"
#include "members/cards.h"
#include "pos/members_at_till.h"
#include "pos/open_sale.h"
#include "pos/sale_payment.h"
#include "pos/session.h"
#include "pos/till_return.h"
#include "posting/uncheck.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <stdexcept>

namespace {

// Fills one database with goods, stock, ledger and members, then calls the till's functions in the
// order a cashier's work would, without windows. All benchmarks share one Fixture, whose session
// holds the number of the current sale. Its constructor leaves behind a paid sale, which the
// return benchmark loads, and an open one of 30 lines, to which the barcode benchmarks add.
// BM_PayMemberSale moves the session on to new sale numbers and so has to stay registered after
// the barcode benchmarks.
constexpr int kGoods = 100000;
// Ten rows for each of the 100,000 goods make the 1,000,000 ledger rows.
constexpr int kLedgerRowsPerGoods = 10;
constexpr int kMembers = 100000;
const QString kStore = QStringLiteral("100001");

// The numbers are padded to a fixed width: goodsNo(42) is 10000042 and barcode(42) is
// 6900000000042. Piece, box and extra barcodes start with 69, 68 and 67, so a scanned code belongs
// to one kind only. The benchmarks rebuild their keys with these functions, so filling and
// searching stay in step.
QString goodsNo(int i) { return QStringLiteral("1%1").arg(i, 7, 10, QChar(u'0')); }
QString barcode(int i) { return QStringLiteral("69%1").arg(i, 11, 10, QChar(u'0')); }
QString boxBarcode(int i) { return QStringLiteral("68%1").arg(i, 11, 10, QChar(u'0')); }
QString cardNo(int i) { return QStringLiteral("8%1").arg(i, 9, 10, QChar(u'0')); }

// Answers yes to each question and drops notices, so that ringing up never waits for an operator.
struct Prompts : posting::OperatorPrompts {
    void notice(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

struct Fixture {
    bench::BenchDatabase db;
    // Refers into db, which therefore has to be declared first.
    db::TF_DataModule& dm = db.dm();
    common::RunState state;
    pos::TillSession session;
    Prompts prompts;
    QString paidSale;   // a paid sale of 30 lines, for the return

    Fixture()
    {
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        common::loadSystemSettings(dm, state);
        // Fixed values come after loadSystemSettings, which would otherwise overwrite them; they
        // keep the figures independent of the settings stored in the database.
        state.allowNegativeStock = false;
        state.forbidExpiredSale = false;
        state.isMemberDay = false;
        state.saleTimeToSecond = true;
        state.goodsIssueEnabled = false;
        state.mergeSameBarcode = false;
        state.multiUnitEnabled = true;   // box barcodes are looked up among the units
        fillGoods();
        fillMembers();
        // The number has to be in the session before the first ring, since selectGoods and pay
        // work on the session's sale.
        session.saleNo = nextSaleNo();
        for (int i = 0; i < 30; ++i)
            ring(barcode(i * 97));
        // Pays 30 more than the total, so this sale carries change. The returned number is kept
        // for loading it into a return.
        paidSale = pay(30);
        // A second sale, with goods 5, 94 and so on up to 2586, stays unpaid; it is the 30-line
        // sale the barcode benchmarks ring onto.
        session.saleNo = nextSaleNo();
        for (int i = 0; i < 30; ++i)
            ring(barcode(i * 89 + 5));
    }

    // Writes the goods with their units, extra barcodes, stock, batches and ledger in one
    // transaction. Each prepared statement is reused through bind, step and reset, with values in
    // the order of its question marks.
    void fillGoods()
    {
        db::Transaction tx(dm.ADOConn);
        db::Statement goods(dm.ADOConn, QStringLiteral(
            "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_sccs,g_sptm,g_pjjj,g_jj,g_sj,g_lsj,g_dzll,"
            "gc_sn,g_jy,g_kc,g_tjsp,g_hyj,g_tj) values (?,?,?,'支','5ml/支','国械注准1','康华',?,6,6,12,13,1,'1000',0,0,0,0,0)"));
        db::Statement unit(dm.ADOConn, QStringLiteral(
            "insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values (?,'盒',?,12,110,130)"));
        db::Statement extra(dm.ADOConn, QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,?,'(促销装)')"));
        // The 2,000,000 in stock equals the two batches of 1,000,000 below. It is large because
        // negative stock is forbidden and the benchmarks sell from it again and again.
        db::Statement stock(dm.ADOConn, QStringLiteral(
            "insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values (?,?,2000000,2000000,6)"));
        db::Statement batch(dm.ADOConn, QStringLiteral(
            "insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,?,?,'2022-01-01','M1',1000000)"));
        db::Statement ledger(dm.ADOConn, QStringLiteral(
            "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_cbj,gl_zcb,gl_sl,gl_zje,gl_kc,"
            "ck_sn,a_name,u_name,t_ph,t_yxq) values (?,?,?,?,?,'支',?,6,?,?,?,?,?,'admin','员工',?,?)"));
        for (int i = 0; i < kGoods; ++i) {
            const QString g = goodsNo(i);
            goods.bind({g, QStringLiteral("注射器%1").arg(i), QStringLiteral("ZSQ%1").arg(i), barcode(i)});
            goods.step();
            goods.reset();
            // Only goods with a number divisible by ten have a box and an extra barcode; a box
            // barcode of any other number would find nothing.
            if (i % 10 == 0) {
                unit.bind({g, boxBarcode(i)});
                unit.step();
                unit.reset();
                extra.bind({g, QStringLiteral("67%1").arg(i, 11, 10, QChar(u'0'))});
                extra.step();
                extra.reset();
            }
            stock.bind({g, kStore});
            stock.step();
            stock.reset();
            // Two batches per goods, the one that expires later written first, so the order of
            // entry is not the order of expiry.
            for (const auto& [no, expiry] : {std::pair{"B1", "2030-05"}, std::pair{"B0", "2029-12"}}) {
                batch.bind({g, kStore, QString::fromLatin1(no), QString::fromLatin1(expiry)});
                batch.step();
                batch.reset();
            }
            for (int r = 0; r < kLedgerRowsPerGoods; ++r) {
                // Even rows are receipts of 100 at 6, odd rows sales of 10 at 12 with negative
                // quantity and amounts: row 1 has quantity -10, cost -60 and amount -120.
                const bool in = r % 2 == 0;
                const double qty = in ? 100 : -10;
                ledger.bind({QString::fromLatin1(in ? "jh" : "xs"), QStringLiteral("%1%2").arg(in ? u"CJ" : u"XS").arg(i * 10 + r),
                             QStringLiteral("2022-%1-%2 10:00:00").arg(1 + r % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')),
                             g, QStringLiteral("注射器%1").arg(i), in ? 6.0 : 12.0, 6 * qty, qty, (in ? 6 : 12) * qty,
                             450.0 * (r + 1), kStore, QStringLiteral("B1"), QStringLiteral("2030-05")});
                ledger.step();
                ledger.reset();
            }
        }
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        dm.execSql(QStringLiteral("update jxc_ckxx set ck_pos=1 where ck_sn=?"), {kStore});
        tx.commit();
    }

    void fillMembers()
    {
        // One stored form for every card: the check per candidate costs the same either way.
        const QString password = members::memberPasswordHash(QStringLiteral("123456"));
        db::Transaction tx(dm.ADOConn);
        db::Statement st(dm.ADOConn, QStringLiteral(
            "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_mm,hy_status,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,hy_ye,hy_zje,"
            "hy_cs,hy_tele,hy_mobile) values (?,?,?,?,?,1,'100001','100001',0,0,100000,0,0,0,?,?)"));
        for (int i = 0; i < kMembers; ++i) {
            // Card number, short code and mobile all derive from i; BM_MemberConfirm builds its
            // search keys by the same patterns, so a change here must be made there too.
            st.bind({QString::number(100002 + i), cardNo(i), QStringLiteral("会员%1").arg(i), QStringLiteral("HY%1").arg(i),
                     password, QStringLiteral("0512%1").arg(i, 7, 10, QChar(u'0')),
                     QStringLiteral("139%1").arg(i, 8, 10, QChar(u'0'))});
            st.step();
            st.reset();
        }
        tx.commit();
    }

    // Asks for the next number with the prefix XS in the retail sale table. The XS numbers in the
    // ledger rows are in another table.
    QString nextSaleNo()
    {
        return common::getNextDocNo(dm, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    }

    // Does what a scan does: the search leaves its hits in the Q_PosGoods dataset, and the row it
    // stands on becomes a line of the session's sale. Nothing may reopen that dataset between the
    // two steps. A code without a hit throws, so that no benchmark times an empty search.
    void ring(const QString& key)
    {
        if (pos::setFilterGoods(dm, state, key, kStore).rows == 0)
            throw std::runtime_error("nothing found for " + key.toStdString());
        pos::selectGoods(dm, state, session, kStore, pos::goodsRowAt(dm.query(u"Q_PosGoods")), prompts);
    }

    // Pays the session's sale and returns its number. The parameter is the amount given beyond the
    // total, not the total itself, which is worked out afresh from the lines: with a total of 100,
    // pay(30) tenders 130 and writes 30.00 as change, while pay(0) pays exactly.
    QString pay(double due)
    {
        pos::SalePayment p;
        p.saleNo = session.saleNo;
        p.store = kStore;
        p.staff = QStringLiteral("100001");
        p.due = db::Value(pos::updateBottomHjje(dm, state, session.saleNo, state.curOperatorName)).toDouble();
        p.tenders[0] = p.due + due;
        p.changeText = QString::number(due, 'f', 2);
        return pos::paySale(dm, state, session, p);
    }
};

// Each benchmark calls this ahead of its loop, so the long filling at the first call is not timed.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Enter on a code: the search, the new line, the lines shown again and the total; the line
// is taken off again outside the timing, so that the sale keeps its 30 lines.
void ringOntoTheSale(benchmark::State& st, const std::function<QString(int)>& code)
{
    Fixture& f = fixture();
    int i = 0;
    for (auto _ : st) {
        // The codes repeat after 1,000 passes, so code must give an existing barcode for each i
        // from 0 to 999; otherwise ring throws.
        f.ring(code(i++ % 1000));
        db::Dataset& lines = pos::openGridViewData(f.dm, f.session.saleNo, f.state.curOperatorName);
        benchmark::DoNotOptimize(pos::updateBottomHjje(f.dm, f.state, f.session.saleNo, f.state.curOperatorName));
        st.PauseTiming();
        // Takes the last row as the one just rung up, which relies on the lines being listed in
        // order of entry. Removing another line would change the mix of the sale.
        lines.last();
        pos::deleteLine(f.dm, lines.fieldByName(u"id").asInteger());
        st.ResumeTiming();
    }
}

void BM_BarcodeToLine(benchmark::State& st)
{
    // Goods 50000 to 66983, none of them among the 30 lines already on the sale.
    ringOntoTheSale(st, [](int i) { return barcode(50000 + i * 17); });
}
BENCHMARK(BM_BarcodeToLine)->Unit(benchmark::kMillisecond);

// A box barcode: the unit barcodes are looked up first.
void BM_UnitBarcodeToLine(benchmark::State& st)
{
    // The step of 30 keeps to numbers divisible by ten, the only ones with a box barcode; the
    // highest is 29970.
    ringOntoTheSale(st, [](int i) { return boxBarcode(i * 30); });
}
BENCHMARK(BM_UnitBarcodeToLine)->Unit(benchmark::kMillisecond);

// Part of a name: every goods whose code, name, short code or barcode holds it.
void BM_FuzzySearch(benchmark::State& st)
{
    Fixture& f = fixture();
    // The text is in 11 names: 注射器4321 and 注射器43210 to 注射器43219.
    for (auto _ : st)
        benchmark::DoNotOptimize(pos::setFilterGoods(f.dm, f.state, QStringLiteral("器4321"), kStore).rows);
}
BENCHMARK(BM_FuzzySearch)->Unit(benchmark::kMillisecond);

// F5 in the member dialog: by card number, by mobile, by short code.
void BM_MemberConfirm(benchmark::State& st)
{
    Fixture& f = fixture();
    // Three different cards, one for each way of searching, used in turn, so the figure is a mean
    // of the three. HY33333 is the whole short code of one card and part of no other, as the
    // numbers end at 99999.
    const QString keys[] = {cardNo(77777), QStringLiteral("139%1").arg(55555, 8, 10, QChar(u'0')), QStringLiteral("HY33333")};
    int i = 0;
    for (auto _ : st) {
        const auto found = pos::findMember(f.dm, keys[i++ % 3], QStringLiteral("123456"));
        if (!found)
            st.SkipWithError("member not found");
        benchmark::DoNotOptimize(pos::readMember(f.dm, *found));
    }
}
BENCHMARK(BM_MemberConfirm)->Unit(benchmark::kMillisecond);

// A 30-line sale loaded into the return by its number.
void BM_LoadSaleIntoReturn(benchmark::State& st)
{
    Fixture& f = fixture();
    // Taken once, so every pass loads the sale into the same return number.
    QString returnNo = pos::provisionalReturnNo(f.dm, f.state.curOperatorName);
    for (auto _ : st) {
        pos::ReturnSource source;
        if (pos::loadSale(f.dm, f.state, returnNo, f.paidSale, &source) != pos::LoadResult::Loaded)
            st.SkipWithError("sale not loaded");
        pos::openReturnLines(f.dm, returnNo, f.state.curOperatorName);
    }
}
BENCHMARK(BM_LoadSaleIntoReturn)->Unit(benchmark::kMillisecond);

// F5 in the payment of a 20-line member sale: written, posted, and the next sale open.
void BM_PayMemberSale(benchmark::State& st)
{
    Fixture& f = fixture();
    const auto member = pos::readMember(f.dm, *pos::findMember(f.dm, cardNo(4242), QStringLiteral("123456")));
    int i = 0;
    for (auto _ : st) {
        // Starting a new sale, setting the member and ringing up the 20 lines is preparation and
        // not timed. The member goes into the session before the lines, as selectGoods is handed
        // the session.
        st.PauseTiming();
        f.session.saleNo = f.nextSaleNo();
        f.session.member = *member;
        f.session.memberBalance = member->balance;
        for (int l = 0; l < 20; ++l)
            f.ring(barcode(20000 + (i * 20 + l) * 3 % 60000));
        ++i;
        st.ResumeTiming();
        // Timed from here: the total, the payment and its posting, then the next number and the
        // still empty lines of the next sale.
        benchmark::DoNotOptimize(f.pay(0));
        f.session.saleNo = f.nextSaleNo();
        benchmark::DoNotOptimize(pos::openGridViewData(f.dm, f.session.saleNo, f.state.curOperatorName).recordCount());
    }
    // Takes the member out of the shared session, so that later sales are not rung up for this
    // card. The sale number stays at the new one.
    f.session.member = {};
    f.session.memberBalance.clear();
}
// The pass count is fixed because each pass adds a paid sale to the database and needs 20 untimed
// rings; left to itself, the library would choose the count by the measured time.
BENCHMARK(BM_PayMemberSale)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv)
{
    // No widgets are created here, so the core application is enough and no display platform has
    // to be set.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
