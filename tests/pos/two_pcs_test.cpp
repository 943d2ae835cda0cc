// Two PCs on one database: this test program starts itself again as the PCs, each a process
// of its own with its own connection, running the programs' logic as the windows call it. The
// parent makes the database, starts them, and checks afterwards what they left there.
//
// Run as a PC: two_pc_tests --pc FOLDER NAME ROLE ROUNDS SEED; ROLE "office" (the back office),
// "till" (the back office with a till beside it) or "approver" (the rounds without the races).
// What a PC did goes to its standard output, one line a step; an error that would have
// reached its operator goes to its standard error and fails it.

#include "common/doc_numbers.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/save_pipeline.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "pos/open_sale.h"
#include "pos/sale_payment.h"
#include "pos/session.h"
#include "posting/uncheck.h"
#include "sales/sale.h"
#include "sales/sale_approval.h"
#include "shell/backup.h"
#include "tests/support/test_db.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const QString kWarehouse = QStringLiteral("100001");
const QString kCustomer = QStringLiteral("100001");
const QString kGoods = QStringLiteral("10000001");
const QString kBarcode = QStringLiteral("6901234567890");
constexpr double kPlenty = 1000000;
constexpr int kRoundsADay = 5;
// The goods of the last-unit races: one batch of one unit each.
constexpr int kRaces = 12;
QString lastUnitGoods(int race) { return QStringLiteral("2000%1").arg(race, 4, 10, QLatin1Char('0')); }
QString lastUnitBarcode(int race) { return QStringLiteral("69100000%1").arg(race, 5, 10, QLatin1Char('0')); }

// ---- one PC ----------------------------------------------------------------------------

struct Yes : common::documents::Questions, posting::OperatorPrompts {
    bool confirm(const QString&) override { return true; }
    void notice(const QString& text) override { shown << text; }
    QStringList shown;
};

class Pc {
public:
    Pc(const QString& folder, const QString& name, quint64 seed) : dm_(folder), name_(name), random_(seed)
    {
        auto clock = std::make_unique<db::FixedClock>(testing_support::kNow);
        clock_ = clock.get();
        dm_.setClock(std::move(clock));
        dm_.DataModuleCreate();
        s_.curOperatorCode = QStringLiteral("100001");
        s_.curOperatorName = name;
        s_.curRoleCode = QStringLiteral("100001");
        common::loadSystemSettings(dm_, s_);
        s_.approveOnSave = false;
        s_.mergeSameBarcode = false;
        s_.multiUnitEnabled = false;
        s_.allowNegativeStock = false;
        s_.forbidExpiredSale = false;
        s_.goodsIssueEnabled = false;
        s_.roundTotals = false;
        s_.saleTimeToSecond = false;
        s_.minDiscount = 0;
        s_.salePaidDefault = 0;
        s_.salePriceDefault = 0;
        s_.isMemberDay = false;
    }

    int errors = 0;

    // The office's days go by as the rounds do: each day's balances are carried over the
    // sales of that day, never of the whole run.
    void setDay(int day) { clock_->set(testing_support::kNow.addDays(day)); }

    // One round of the back office: a sale scanned and saved, a pending sale of either PC
    // approved, now and then an approved sale of either PC cancelled.
    void officeRound(int round)
    {
        QString number = common::documents::provisionalNumber(dm_, sales::saleKind(), today());
        // Mostly one line; every fourth sale a second one under the number the first may have moved to.
        const int lines = random_.bounded(4) == 0 ? 2 : 1;
        for (int i = 0; i < lines; ++i) {
            const auto scanned = sales::scanSaleBarcode(
                dm_, s_, {number, today(), kBarcode, name_, false, kWarehouse, kCustomer}, ask_);
            if (!scanned.refusal.isEmpty() || scanned.lineId == 0)
                return fail(round, QStringLiteral("scan: ") + scanned.refusal);
            number = scanned.number;
        }
        common::documents::DocHeader h;
        h.number = number;
        h.date = today();
        h.warehouse = kWarehouse;
        h.party = kCustomer;
        h.operatorName = name_;
        h.lineCount = lines;
        h.trade.handler = QStringLiteral("100001");
        h.trade.due = h.trade.paid = lines * 10.0;
        const auto saved = common::documents::saveDocument(dm_, s_, sales::saleKind(), sales::saleRules(), h);
        if (saved.number.isEmpty())
            return fail(round, QStringLiteral("save: ") + saved.refusal);
        say(QStringLiteral("saved %1 %2").arg(saved.number).arg(lines));

        // Its own sale, or as often a pending one of either PC, which the other may be approving too.
        const QString pending = random_.bounded(2) == 0 ? saved.number : anyOf(0);
        if (!pending.isEmpty()) {
            if (const QString refusal = sales::checkDj(dm_, s_, pending); !refusal.isEmpty())
                return fail(round, QStringLiteral("approve ") + pending + QStringLiteral(": ") + refusal);
        }
        if (random_.bounded(5) == 0) {
            if (const QString approved = anyOf(1); !approved.isEmpty()) {
                const posting::UnpostResult r = posting::unCheckSale(dm_, s_, ask_, approved);
                // The other PC may have cancelled it a moment before: then nothing is done.
                if (r != posting::UnpostResult::Ok && r != posting::UnpostResult::NotApproved)
                    return fail(round, QStringLiteral("cancel ") + approved + QStringLiteral(": ") + ask_.shown.join(u' '));
            }
        }
    }

    // One round of the till: a sale rung up and paid.
    void tillRound(int round)
    {
        pos::TillSession session;
        session.saleNo = common::getNextDocNo(dm_, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        const int lines = 1 + int(random_.bounded(2));
        for (int i = 0; i < lines; ++i)
            if (!ring(session, kBarcode))
                return fail(round, QStringLiteral("ring: ") + ask_.shown.join(u' '));
        const QString paid = pay(session, lines * 12.0);
        if (paid.isEmpty())
            return fail(round, QStringLiteral("pay: ") + lastError_);
        say(QStringLiteral("paid %1 %2").arg(paid).arg(lines));
    }

    // Sells the last unit of the race's batch, at the till or in the back office, once both
    // PCs have passed the checks their windows make before the sale goes through.
    void race(int race, bool till, const QString& barrier)
    {
        const QString barcode = lastUnitBarcode(race);
        if (till) {
            pos::TillSession session;
            session.saleNo = common::getNextDocNo(dm_, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
            const bool rung = ring(session, barcode);
            const QString shortage = rung ? pos::payChecks(dm_, s_, session.saleNo, kWarehouse).batchShortage : QString();
            // The other PC goes on whatever happened here.
            meet(barrier, race);
            if (!rung || !shortage.isEmpty())
                return fail(race, QStringLiteral("race ring: ") + ask_.shown.join(u' ') + shortage);
            const QString paid = pay(session, 12);
            say(QStringLiteral("race %1 %2").arg(race).arg(paid.isEmpty() ? QStringLiteral("refused") : QStringLiteral("sold ") + paid));
            return;
        }
        const QString number = common::documents::provisionalNumber(dm_, sales::saleKind(), today());
        const auto scanned =
            sales::scanSaleBarcode(dm_, s_, {number, today(), barcode, name_, false, kWarehouse, kCustomer}, ask_);
        common::documents::DocHeader h;
        h.number = scanned.number;
        h.date = today();
        h.warehouse = kWarehouse;
        h.party = kCustomer;
        h.operatorName = name_;
        h.lineCount = 1;
        h.trade.handler = QStringLiteral("100001");
        h.trade.due = h.trade.paid = 10;
        const bool checked = scanned.refusal.isEmpty() && sales::confirmSaleSave(dm_, s_, h, ask_);
        const auto saved = checked ? common::documents::saveDocument(dm_, s_, sales::saleKind(), sales::saleRules(), h)
                                   : common::documents::SaveOutcome{};
        meet(barrier, race);
        if (!checked || saved.number.isEmpty())
            return fail(race, QStringLiteral("race scan: ") + scanned.refusal + ask_.shown.join(u' '));
        const QString refusal = sales::checkDj(dm_, s_, saved.number);
        say(QStringLiteral("race %1 %2").arg(race).arg(refusal.isEmpty() ? QStringLiteral("sold ") + saved.number
                                                                          : QStringLiteral("refused")));
    }

private:
    QString today() const { return dm_.clock().todayText(); }
    void say(const QString& line) { std::printf("%s\n", qPrintable(line)); }
    void fail(int round, const QString& why)
    {
        ++errors;
        std::fprintf(stderr, "%s round %d: %s\n", qPrintable(name_), round, qPrintable(why));
    }

    // A random sale of today and the status, of either PC, that the till did not make.
    QString anyOf(int status)
    {
        return dm_.getSqlValue(QStringLiteral("select gl_djh from jxc_lsxsd where ls_status=? and ls_xsrq=? "
                                              "and coalesce(ls_dhbz,0)=0 order by random() limit 1"),
                               {status, today()});
    }

    bool ring(pos::TillSession& session, const QString& barcode)
    {
        const pos::SearchOutcome found = pos::setFilterGoods(dm_, s_, barcode, kWarehouse);
        return found.addAtOnce
               && pos::selectGoods(dm_, s_, session, kWarehouse, pos::goodsRowAt(dm_.query(u"Q_PosGoods")), ask_)
                      == pos::AddOutcome::Added;
    }

    // The payment as its dialog makes it; "" and the reason kept when it was refused.
    QString pay(const pos::TillSession& session, double due)
    {
        pos::SalePayment p;
        p.saleNo = session.saleNo;
        p.store = kWarehouse;
        p.staff = QStringLiteral("100001");
        p.due = due;
        p.tenders[0] = due;
        p.changeText = QStringLiteral("0.00");
        try {
            return pos::paySale(dm_, s_, session, p);
        } catch (const db::DbError& e) {
            lastError_ = e.message();
            pos::deleteAllLines(dm_, session.saleNo, name_);
            return {};
        }
    }

public:
    // Waits until the other PC has reached the same point (a race, or -1: the end of the rounds).
    void meet(const QString& barrier, int point)
    {
        QFile mine(barrier + QStringLiteral("/%1_%2").arg(point).arg(name_));
        mine.open(QIODevice::WriteOnly);
        mine.close();
        QElapsedTimer waited;
        waited.start();
        while (QDir(barrier).entryList({QStringLiteral("%1_*").arg(point)}, QDir::Files).size() < 2
               && waited.elapsed() < 300000)
            QThread::msleep(1);
    }

private:

    db::TF_DataModule dm_;
    db::FixedClock* clock_ = nullptr;
    QString name_;
    QRandomGenerator random_;
    common::RunState s_;
    Yes ask_;
    QString lastError_;
};

int runPc(const QStringList& args)
{
    // FOLDER NAME ROLE ROUNDS SEED
    if (args.size() != 5)
        return 2;
    const QString folder = args[0], name = args[1], role = args[2];
    const int rounds = args[3].toInt();
    try {
        Pc pc(folder, name, args[4].toULongLong());
        const bool till = role == u"till";
        for (int round = 0; round < rounds; ++round) {
            pc.setDay(round / kRoundsADay);
            pc.officeRound(round);
            // The till PC rings up a sale of its own every fifth round.
            if (till && round % 5 == 0)
                pc.tillRound(round);
        }
        if (role != u"approver") {
            // A sale of a race is never the one a round approves: the races wait for both PCs.
            pc.meet(folder + QStringLiteral("barrier"), -1);
            for (int race = 0; race < kRaces; ++race)
                pc.race(race, till, folder + QStringLiteral("barrier"));
        }
        return pc.errors == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return 1;
    }
}

// ---- the parent ------------------------------------------------------------------------

void addGoods(db::TF_DataModule& dm, const QString& goods, const QString& barcode, double qty)
{
    dm.execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_sptm,g_pjjj,g_jj,g_sj,g_lsj,g_dzll,gc_sn,g_jy,g_kc) "
                              "values (?,'注射器','ZSQ','支',?,6,6,10,12,1,'1000',0,0)"),
               {goods, barcode});
    dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values (?,?,?,?,6)"),
               {goods, kWarehouse, qty, qty});
    dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) "
                              "values (?,?,'B1','2030-01','2022-01-01','M1',?)"),
               {goods, kWarehouse, qty});
}

struct PcRun {
    QStringList out;
    QString errors;
    int exitCode = -1;
};

// The database of the runs: goods in plenty, and the goods of the races with one unit each.
void prepare(testing_support::TestDatabase& t)
{
    db::TF_DataModule& dm = t.dm();
    addGoods(dm, kGoods, kBarcode, kPlenty);
    for (int race = 0; race < kRaces; ++race)
        addGoods(dm, lastUnitGoods(race), lastUnitBarcode(race), 1);
    dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
    dm.execSql(QStringLiteral("update jxc_ckxx set ck_pos=1 where ck_sn=?"), {kWarehouse});
    QDir().mkpath(t.folder() + QStringLiteral("barrier"));
}

std::unique_ptr<QProcess> startPc(testing_support::TestDatabase& t, const char* name, const char* role, int rounds)
{
    auto p = std::make_unique<QProcess>();
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--pc"), t.folder(), QString::fromUtf8(name), QString::fromLatin1(role), QString::number(rounds),
              QString::number(QRandomGenerator::global()->generate())});
    p->waitForStarted();
    return p;
}

PcRun finish(QProcess& p, const QElapsedTimer& started)
{
    EXPECT_TRUE(p.waitForFinished(10 * 60 * 1000));
    // For whoever reads the run: how long each PC took, the two should be alike.
    std::printf("%s done after %lld ms\n", qPrintable(p.arguments().value(2)), started.elapsed());
    PcRun r;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.errors = QString::fromUtf8(p.readAllStandardError());
    r.exitCode = p.exitCode();
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(r.errors, u"");
    return r;
}

QString value(db::TF_DataModule& dm, const char* sql, const db::Params& params = {})
{
    return dm.getSqlValue(QString::fromUtf8(sql), params);
}

// Every approved sale has each of its lines posted once, a pending one nothing; stock and the
// batch hold what the approved sales left of the plenty.
void expectWholePostings(db::TF_DataModule& dm, const std::string& where)
{
    EXPECT_EQ(value(dm, R"(select count(*) from jxc_lsxsd d where
                         (select count(*) from jxc_goodslist g where g.gl_djh=d.gl_djh)
                         <> case when d.ls_status=1 then (select count(*) from jxc_lsxssp l where l.gl_djh=d.gl_djh) else 0 end)"),
              u"0")
        << where;
    EXPECT_EQ(value(dm, "select count(*) from jxc_lsxsd d where ls_status=1 and not exists "
                        "(select 1 from jxc_xjyh x where x.gl_djh=d.gl_djh)"),
              u"0")
        << where;
    const double sold = value(dm, "select coalesce(sum(l.ls_sl),0) from jxc_lsxssp l join jxc_lsxsd d on d.gl_djh=l.gl_djh "
                                  "where d.ls_status=1 and l.g_sn=?",
                              {kGoods})
                            .toDouble();
    EXPECT_EQ(value(dm, "select kc_sl from jxc_kcsp where g_sn=?", {kGoods}), db::realText(kPlenty - sold)) << where;
    EXPECT_EQ(value(dm, "select t_sl from jxc_tkc where g_sn=?", {kGoods}), db::realText(kPlenty - sold)) << where;
}

TEST(TwoPcs, SaveScanApproveAndCancelInterleavedLeaveEveryNumberLineAndPostingWhole)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "two PCs share a database on the server; the file belongs to one PC";
    testing_support::TestDatabase t(testing_support::TestDatabase::Tables::All);
    db::TF_DataModule& dm = t.dm();
    prepare(t);

    // 1,000 rounds in all: half on each PC.
    const int rounds = 500;
    QElapsedTimer started;
    started.start();
    auto office = startPc(t, "甲", "office", rounds);
    auto till = startPc(t, "乙", "till", rounds);
    const std::vector<PcRun> runs = {finish(*office, started), finish(*till, started)};

    // No number twice, on headers or on the till's own rows.
    EXPECT_EQ(value(dm, "select count(*) from (select gl_djh from jxc_lsxsd group by gl_djh having count(*)>1) d"), u"0");
    EXPECT_EQ(value(dm, "select count(*) from (select gl_djh from jxc_posxsd group by gl_djh having count(*)>1) d"), u"0");
    // Every line a PC saved or paid is under its number, and no other line is left.
    int saved = 0, expectedLines = 0;
    for (const PcRun& r : runs) {
        for (const QString& line : r.out) {
            const QStringList w = line.split(u' ');
            if (w[0] != u"saved" && w[0] != u"paid")
                continue;
            ++saved;
            expectedLines += w[2].toInt();
            EXPECT_EQ(value(dm, "select count(*) from jxc_lsxsd where gl_djh=?", {w[1]}), u"1") << line.toStdString();
            EXPECT_EQ(value(dm, "select count(*) from jxc_lsxssp where gl_djh=? and g_sn=?", {w[1], kGoods}), w[2])
                << line.toStdString();
        }
    }
    EXPECT_GE(saved, rounds * 2);
    EXPECT_EQ(value(dm, "select count(*) from jxc_lsxssp where g_sn=?", {kGoods}), QString::number(expectedLines));
    expectWholePostings(dm, "after the run");

    // Each last unit went exactly once: to the till or to the back office.
    for (int race = 0; race < kRaces; ++race) {
        int sales = 0;
        for (const PcRun& r : runs)
            sales += int(r.out.filter(QStringLiteral("race %1 sold").arg(race)).size());
        EXPECT_EQ(sales, 1) << "race " << race;
        EXPECT_EQ(value(dm, "select t_sl from jxc_tkc where g_sn=?", {lastUnitGoods(race)}), u"0") << "race " << race;
        EXPECT_EQ(value(dm, "select count(*) from jxc_goodslist where g_sn=?", {lastUnitGoods(race)}), u"1") << "race " << race;
    }
}

// Backups taken while the other PC saves, approves and cancels: each restores to a state that
// PC passed through, every approved sale with all its rows and none half posted.
TEST(TwoPcs, ABackupTakenWhileTheOtherPcApprovesRestoresAStateItPassedThrough)
{
    testing_support::TestDatabase t(testing_support::TestDatabase::Tables::All);
    db::TF_DataModule& dm = t.dm();
    prepare(t);
    QElapsedTimer started;
    started.start();
    auto other = startPc(t, "甲", "approver", 150);
    std::vector<QString> backups;
    while (other->state() == QProcess::Running && backups.size() < 5) {
        other->waitForFinished(100);
        const QString file = t.folder() + QStringLiteral("backup%1.DAT").arg(backups.size());
        const shell::CopyResult copy = shell::backupWorkingDatabase(dm, file);
        ASSERT_TRUE(copy.ok) << copy.error.toStdString();
        backups.push_back(file);
    }
    finish(*other, started);
    ASSERT_FALSE(backups.empty());
    for (const QString& file : backups) {
        ASSERT_EQ(shell::restoreDatabase(dm, file), u"") << file.toStdString();
        expectWholePostings(dm, file.toStdString());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args[1] == u"--pc")
        return runPc(args.mid(2));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
