// Two PCs on one database: this test program starts itself again as the PCs, each a process
// of its own with its own connection, running the programs' logic as the windows call it. The
// parent makes the database, starts them, and checks afterwards what they left there.
//
// Run as a PC: two_pc_tests --pc FOLDER NAME ROLE ROUNDS SEED [SECONDS]; ROLE "office" (the
// back office), "till" (the back office with a till beside it) or "approver" (the rounds
// without the races); SECONDS ends the rounds after that time, without the races (the soak).
// What a PC did goes to its standard output, one line a step; an error that would have
// reached its operator goes to its standard error and fails it. A round that the server going
// away ended is no error: the PC goes on as its operator would, with the next one.

#include "common/doc_numbers.h"
#include "db/errors.h"
#include "db/texts.h"
#include "pos/open_sale.h"
#include "pos/sale_payment.h"
#include "pos/session.h"
#include "shell/backup.h"
#include "tests/pos/two_pc_fixture.h"
#include "tests/support/server_faults.h"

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

using namespace two_pc;

constexpr int kRoundsADay = 5;

// ---- one PC ----------------------------------------------------------------------------

class Pc {
public:
    Pc(const QString& folder, const QString& name, quint64 seed) : dm_(folder), name_(name), random_(seed)
    {
        auto clock = std::make_unique<db::FixedClock>(testing_support::kNow);
        clock_ = clock.get();
        dm_.setClock(std::move(clock));
        dm_.DataModuleCreate();
        s_ = officeState(dm_, name);
    }

    int errors = 0;

    // The office's days go by as the rounds do: each day's balances are carried over the
    // sales of that day, never of the whole run.
    void setDay(int day) { clock_->set(testing_support::kNow.addDays(day)); }

    // One round of the back office: a sale scanned and saved, a pending sale of either PC
    // approved, now and then an approved sale of either PC cancelled.
    void officeRound(int round)
    {
        // Mostly one line; every fourth sale a second one under the number the first may have moved to.
        const int lines = random_.bounded(4) == 0 ? 2 : 1;
        const SavedSale saved = saveSale(dm_, s_, ask_, lines);
        if (saved.number.isEmpty())
            return fail(round, saved.refusal);
        say(QStringLiteral("saved %1 %2").arg(saved.number).arg(lines));

        // Its own sale, or as often a pending one of either PC, which the other may be approving too.
        const QString pending = random_.bounded(2) == 0 ? saved.number : anyOf(0);
        if (!pending.isEmpty()) {
            if (const QString refusal = sales::approveSale(dm_, s_, pending).refusal; !refusal.isEmpty())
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
        SavedSale saved;
        const bool checked = confirmedSale(barcode, saved);
        meet(barrier, race);
        if (!checked || saved.number.isEmpty())
            return fail(race, QStringLiteral("race ") + saved.refusal + ask_.shown.join(u' '));
        const QString refusal = sales::approveSale(dm_, s_, saved.number).refusal;
        say(QStringLiteral("race %1 %2").arg(race).arg(refusal.isEmpty() ? QStringLiteral("sold ") + saved.number
                                                                          : QStringLiteral("refused")));
    }

    // A round that the server going away ended: what the operator had entered but not saved
    // is dropped, as closing the window drops it, and the next round reconnects. A commit
    // whose fate nobody could learn is an error.
    void lost(int round, const db::ConnectionLost& e)
    {
        if (e.outcome() == db::CommitOutcome::Unknown)
            return fail(round, e.message());
        dropUnsaved(round);
    }

private:
    void dropUnsaved(int round)
    {
        say(QStringLiteral("lost %1").arg(round));
        try {
            dm_.execSql(QStringLiteral("delete from jxc_lsxssp where a_name=? and not exists "
                                       "(select 1 from jxc_lsxsd d where d.gl_djh=jxc_lsxssp.gl_djh)"),
                        {name_});
        } catch (const db::ConnectionLost&) {
            // Still away: the next round tries again.
        }
    }

    QString today() const { return dm_.clock().todayText(); }
    void say(const QString& line) { std::printf("%s\n", qPrintable(line)); }
    void fail(int round, const QString& why)
    {
        // A step the server going away ended, whose refusal tells the operator so.
        if (why.contains(QString::fromUtf16(db::kConnectionLost))
            || why.contains(QString::fromUtf16(db::kReconnectFailed).section(u' ', 0, 0)))
            return dropUnsaved(round);
        ++errors;
        std::fprintf(stderr, "%s round %d: %s\n", qPrintable(name_), round, qPrintable(why));
    }

    // The sale of the race's last unit saved once the window's check before saving passed.
    bool confirmedSale(const QString& barcode, SavedSale& saved)
    {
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
        if (!scanned.refusal.isEmpty() || !sales::confirmSaleSave(dm_, s_, h, ask_)) {
            saved.refusal = scanned.refusal;
            return false;
        }
        const auto outcome = common::documents::saveDocument(dm_, s_, sales::saleKind(), sales::saleRules(), h);
        saved = {outcome.number, outcome.refusal};
        return true;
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
        } catch (const db::ConnectionLost&) {
            throw;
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
    // FOLDER NAME ROLE ROUNDS SEED [SECONDS]
    if (args.size() != 5 && args.size() != 6)
        return 2;
    const QString folder = args[0], name = args[1], role = args[2];
    const int rounds = args[3].toInt();
    const qint64 seconds = args.value(5).toLongLong();
    try {
        Pc pc(folder, name, args[4].toULongLong());
        const bool till = role == u"till";
        QElapsedTimer running;
        running.start();
        for (int round = 0; round < rounds && (seconds == 0 || running.elapsed() < seconds * 1000); ++round) {
            pc.setDay(round / kRoundsADay);
            try {
                pc.officeRound(round);
                // The till PC rings up a sale of its own every fifth round.
                if (till && round % 5 == 0)
                    pc.tillRound(round);
            } catch (const db::ConnectionLost& e) {
                pc.lost(round, e);
            }
        }
        if (role != u"approver" && seconds == 0) {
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

struct PcRun {
    QStringList out;
    QString errors;
    int exitCode = -1;
};

std::unique_ptr<QProcess> startPc(testing_support::TestDatabase& t, const char* name, const char* role, int rounds,
                                  int seconds = 0)
{
    auto p = std::make_unique<QProcess>();
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--pc"), t.folder(), QString::fromUtf8(name), QString::fromLatin1(role), QString::number(rounds),
              QString::number(QRandomGenerator::global()->generate()), QString::number(seconds)});
    p->waitForStarted();
    return p;
}

PcRun finish(QProcess& p, const QElapsedTimer& started)
{
    // A PC that finished while the caller waited on it between its own steps is over already.
    EXPECT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(30 * 60 * 1000));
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

// No number twice, every line a PC saved or paid under its number and no other line left, every
// posting whole. Answers how many sales the PCs saved or paid.
int expectRunsWhole(db::TF_DataModule& dm, const std::vector<PcRun>& runs)
{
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
    EXPECT_EQ(value(dm, "select count(*) from jxc_lsxssp where g_sn=?", {kGoods}), QString::number(expectedLines));
    expectWholePostings(dm, "after the run");
    return saved;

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

    EXPECT_GE(expectRunsWhole(dm, runs), rounds * 2);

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

// The server's session ended while the approval waits in the middle of its posting (a server
// that shuts down): the approval reports it and leaves nothing, the next one connects again by
// itself and goes through.
TEST(TwoPcs, AnApprovalWhoseConnectionIsLostHalfWayLeavesNothingAndTheNextOneReconnects)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "about the connection to the server";
    testing_support::TestDatabase t(testing_support::TestDatabase::Tables::All);
    db::TF_DataModule& dm = t.dm();
    prepare(t);
    common::RunState s = officeState(dm, QStringLiteral("甲"));
    Yes ask;
    const SavedSale sale = saveSale(dm, s, ask, 2);
    ASSERT_EQ(sale.refusal, u"");
    QString refusal;
    {
        // The stock row is the last the posting changes: by then the status, cash, party and
        // ledger rows are written.
        testing_support::CutWhenWaiting cut(dm.installation().serverAddress(), value(dm, "select pg_backend_pid()").toInt(),
                                            QStringLiteral("Lock"), QStringLiteral("select * from jxc_kcsp where g_sn=?"),
                                            {kGoods});
        common::RunState approver = s;
        refusal = sales::approveSale(dm, approver, sale.number).refusal;
        EXPECT_TRUE(cut.cut());
    }
    EXPECT_EQ(refusal, QString::fromUtf16(db::kConnectionLost));
    EXPECT_EQ(value(dm, "select ls_status from jxc_lsxsd where gl_djh=?", {sale.number}), u"0");
    EXPECT_EQ(value(dm, "select count(*) from jxc_goodslist where gl_djh=?", {sale.number}), u"0");
    EXPECT_EQ(value(dm, "select count(*) from jxc_xjyh where gl_djh=?", {sale.number}), u"0");
    expectWholePostings(dm, "after the lost approval");

    common::RunState again = s;
    EXPECT_EQ(sales::approveSale(dm, again, sale.number).refusal, u"");
    EXPECT_EQ(value(dm, "select ls_status from jxc_lsxsd where gl_djh=?", {sale.number}), u"1");
    expectWholePostings(dm, "after the approval went through");
}

// The soak, run by scripts/soak on a cluster of its own that it restarts under the two PCs
// (skipped in the suite): the rounds go on for CORVANE_SOAK_SECONDS, neither PC is started
// again, and afterwards every number, line, posting and stock figure checks out.
TEST(TwoPcs, SoakTheServerRestartsUnderBothPcs)
{
    const int seconds = qEnvironmentVariableIntValue("CORVANE_SOAK_SECONDS");
    if (!testing_support::onServer() || seconds <= 0)
        GTEST_SKIP() << "run by scripts/soak, which restarts the server under the PCs";
    testing_support::TestDatabase t(testing_support::TestDatabase::Tables::All);
    db::TF_DataModule& dm = t.dm();
    prepare(t);
    // Bounded by the rounds as well as by the time.
    constexpr int kMostRounds = 200000;
    QElapsedTimer started;
    started.start();
    auto office = startPc(t, "甲", "office", kMostRounds, seconds);
    auto till = startPc(t, "乙", "till", kMostRounds, seconds);
    const std::vector<PcRun> runs = {finish(*office, started), finish(*till, started)};
    int lost = 0;
    for (const PcRun& r : runs)
        lost += int(r.out.filter(QStringLiteral("lost ")).size());
    std::printf("rounds the restarts ended: %d\n", lost);
    EXPECT_GT(expectRunsWhole(dm, runs), 0);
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
