/*
 * Runs the proposing, claiming and repairing of document numbers against a test database. A
 * proposal only reads the highest number in use and reserves nothing, so two operators can hold
 * the same one until they save. The claim inside the save's transaction settles the matter and
 * moves the losing operator's lines to a new number. The tests drive this by hand in fixed step
 * orders, on two threads at once, and over duplicate headers planted directly in the tables.
 */
#include "common/doc_numbers.h"
#include "db/errors.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

#include <thread>

using testing_support::TestDatabase;

namespace {

// claimDocNo and fixDuplicateDocNo take the whole kind, while getNextDocNo and isDocNoTaken take
// table, column and prefix singly, so the tests need this reference as well as kSales.
const common::documents::DocStorage& kSalesKind = common::documents::kXS;
// Its tables and number column as the statements of the tests name them.
const struct {
    QString header = QStringLiteral("jxc_lsxsd");
    // Numbers are searched for in line tables, so one counts as used as soon as a line stands
    // under it, before a header exists.
    QString lines = QStringLiteral("jxc_lsxssp");
    QString column = QStringLiteral("gl_djh");
    QString prefix = QStringLiteral("XS");
} kSales;

// Works for line tables whose number column is gl_djh. The table name is put into the text because
// SQL cannot bind a table name; number and operator are bound.
void addLine(db::TF_DataModule& dm, const QString& table, const QString& number, const QString& op = QStringLiteral("A"))
{
    dm.execSql(QStringLiteral("insert into %1 (gl_djh, a_name) values (?, ?)").arg(table), {number, op});
}

// One operator's whole entry: propose, write two lines, save the header in one transaction.
QString enterSale(db::TF_DataModule& dm, const QString& op)
{
    // Nothing is locked between this read and the first addLine, so another connection can be
    // given the same number in that gap.
    const QString proposed = common::getNextDocNo(dm, kSales.lines, kSales.column, kSales.prefix);
    addLine(dm, kSales.lines, proposed, op);
    addLine(dm, kSales.lines, proposed, op);
    // The transaction must be open before the claim, which throws without one, and must also cover
    // the header insert so that renumbered lines and header appear together.
    db::Transaction tx(dm.ADOConn);
    // The header has to carry the returned number. The claim may have moved the lines, and a
    // header under the proposed number would then stand without them.
    const QString number = common::claimDocNo(dm, kSalesKind, proposed, dm.clock().todayText(), op);
    dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, a_name, ls_status, ls_xsrq) values (?, ?, 0, ?)"),
               {number, op, dm.clock().todayText()});
    tx.commit();
    return number;
}

// Every header's lines belong to its creator, two of them, and no number is saved twice.
void expectConsistent(db::TF_DataModule& dm, int headers)
{
    // The distinct count and the plain count are needed together: 80 headers with one number used
    // twice would give 79 here and 80 below.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(distinct gl_djh) from jxc_lsxsd")), QString::number(headers));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_lsxsd")), QString::number(headers));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_lsxssp")), QString::number(2 * headers));
    // Totals alone would accept three lines under one header and one under another. This counts
    // headers that lack exactly two lines of their creator or that share their number with someone
    // else's line.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral(
                  "select count(*) from jxc_lsxsd h where (select count(*) from jxc_lsxssp l where l.gl_djh=h.gl_djh "
                  "and l.a_name=h.a_name)<>2 or exists (select 1 from jxc_lsxssp l where l.gl_djh=h.gl_djh and "
                  "l.a_name<>h.a_name)")),
              QStringLiteral("0"));
}

}  // namespace

// The steps build on each other in one database, so their order matters. A number is the prefix,
// the date as yymmdd and a five-digit serial from 10001: XS, 221214, 10001.
TEST(DocNumbers, SerialsAndSharedSequences)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // getNextDocNo is given no date and uses the module's clock, so the clock is fixed before the
    // first call.
    t.clock().set(QDateTime(QDate(2022, 12, 14), QTime(9, 0)));
    EXPECT_EQ(common::getNextDocNo(dm, kSales.lines, kSales.column, kSales.prefix), QStringLiteral("XS22121410001"));

    // Shop and till sales share one sequence: the higher of 10005 and 10012 counts, giving 10013.
    // The unused serials below it are not filled.
    addLine(dm, QStringLiteral("jxc_lsxssp"), QStringLiteral("XS22121410005"));
    addLine(dm, QStringLiteral("jxc_posxssp"), QStringLiteral("XS22121410012"));
    EXPECT_EQ(common::getNextDocNo(dm, kSales.lines, kSales.column, kSales.prefix), QStringLiteral("XS22121410013"));
    // Rows of the temp table count as well, so 10020 there leads to 10021.
    addLine(dm, QStringLiteral("jxc_lsxssptemp"), QStringLiteral("XS22121410020"));
    EXPECT_EQ(common::getNextDocNo(dm, kSales.lines, kSales.column, kSales.prefix), QStringLiteral("XS22121410021"));
    // The serial belongs to the day: the 31st has no lines and starts at 10001 although the 14th
    // has reached 10020.
    EXPECT_EQ(common::getNextDocNoForDate(dm, kSales.lines, kSales.column, kSales.prefix, QStringLiteral("2022-12-31")),
              QStringLiteral("XS22123110001"));

    // Sales returns are numbered together with till returns, so a row in jxc_posthsp raises the
    // number proposed for jxc_xsthsp.
    addLine(dm, QStringLiteral("jxc_posthsp"), QStringLiteral("XT22121410003"));
    EXPECT_EQ(common::getNextDocNo(dm, QStringLiteral("jxc_xsthsp"), kSales.column, QStringLiteral("XT")),
              QStringLiteral("XT22121410004"));

    // For jxc_ysyfk the rows of jxc_ysyfk_dj are searched too; serial 10007 there gives 10008.
    dm.execSql(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh) values ('YS22121410007')"));
    EXPECT_EQ(common::getNextDocNo(dm, QStringLiteral("jxc_ysyfk"), kSales.column, QStringLiteral("YS")),
              QStringLiteral("YS22121410008"));

    // Adding one to the highest serial would give 00013, but a proposal does not start below
    // 10001.
    addLine(dm, QStringLiteral("jxc_thsp"), QStringLiteral("CT22121400012"));   // serial below 10000
    EXPECT_EQ(common::getNextDocNo(dm, QStringLiteral("jxc_thsp"), kSales.column, QStringLiteral("CT")),
              QStringLiteral("CT22121410001"));

    // 99999 is the last serial that fits five digits.
    addLine(dm, QStringLiteral("jxc_thsp"), QStringLiteral("CT22121499999"));
    EXPECT_THROW(common::getNextDocNo(dm, QStringLiteral("jxc_thsp"), kSales.column, QStringLiteral("CT")), db::DbError)
        << "past 99999 a number would repeat";
    EXPECT_THROW(common::getNextDocNoForDate(dm, kSales.lines, kSales.column, kSales.prefix, QStringLiteral("2022-13-01")),
                 db::DbError);
}

// A number is taken when a line of someone other than the asking operator stands under it; the
// operator's own lines do not block him.
TEST(DocNumbers, WhoseNumberItIs)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    const QString n = QStringLiteral("XS22082810001");
    auto taken = [&](const QString& number) { return common::isDocNoTaken(dm, kSales.lines, kSales.column, number, QStringLiteral("A")); };
    EXPECT_FALSE(taken(n)) << "no line";
    addLine(dm, kSales.lines, n, QStringLiteral("A"));
    EXPECT_FALSE(taken(n)) << "own lines only";
    addLine(dm, kSales.lines, n, QStringLiteral("B"));
    EXPECT_TRUE(taken(n)) << "another operator's line";
    const QString m = QStringLiteral("XS22082810002");
    // Number m has no row in jxc_lsxssp, so this answer can only come from the till table.
    addLine(dm, QStringLiteral("jxc_posxssp"), m, QStringLiteral("cashier"));
    EXPECT_TRUE(taken(m)) << "a till sale";
    const QString r = QStringLiteral("XT22082810002");
    addLine(dm, QStringLiteral("jxc_posthsp"), r, QStringLiteral("cashier"));
    EXPECT_TRUE(common::isDocNoTaken(dm, QStringLiteral("jxc_xsthsp"), kSales.column, r, QStringLiteral("A")));
    EXPECT_FALSE(common::isDocNoTaken(dm, QStringLiteral("jxc_thsp"), kSales.column, QStringLiteral("CT22082810002"),
                                      QStringLiteral("A")));

    // Number n now holds lines of both A and B, and 10002 is used by the till, so A's claim has to
    // go on to 10003.
    db::Transaction tx(dm.ADOConn);
    const QString saved = common::claimDocNo(dm, kSalesKind, n, QStringLiteral("2022-08-28"), QStringLiteral("A"));
    tx.commit();
    EXPECT_EQ(saved, QStringLiteral("XS22082810003"));
    // Ordering by id still lists A's line first, so it is the old row under a new number and B's
    // row is untouched.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select group_concat(line) from (select a_name || ':' || gl_djh as line from jxc_lsxssp "
                                              "where a_name in ('A','B') order by id) s")),
              QStringLiteral("A:XS22082810003,B:XS22082810001")) << "only the operator's own lines move";
    // tx is still in scope but already committed, so no transaction is open for this call.
    EXPECT_THROW(common::claimDocNo(dm, kSalesKind, n, QStringLiteral("2022-08-28"), QStringLiteral("A")), db::DbError)
        << "a number is settled only inside the save's transaction";
}

// The orderings of "propose, write lines, save" of two operators on two connections.
TEST(DocNumbers, TwoOperatorsInEveryOrder)
{
    // A's and B's steps alternate so that s % 2 picks the operator: LinesA is 2 and gives 0,
    // LinesB is 3 and gives 1. A new step must be added as such a pair.
    enum Step { ProposeA, ProposeB, LinesA, LinesB, SaveA, SaveB };
    // Within each order an operator still proposes, writes and saves in that sequence; only the
    // interleaving differs. In the fourth, B writes under a number that A has already saved.
    const std::vector<std::vector<Step>> orders = {
        {ProposeA, LinesA, SaveA, ProposeB, LinesB, SaveB},
        {ProposeA, ProposeB, LinesA, LinesB, SaveA, SaveB},
        {ProposeA, ProposeB, LinesB, LinesA, SaveB, SaveA},
        {ProposeA, ProposeB, LinesA, SaveA, LinesB, SaveB},
        {ProposeB, ProposeA, LinesA, LinesB, SaveB, SaveA},
        {ProposeA, LinesA, ProposeB, LinesB, SaveB, SaveA},
    };
    for (size_t o = 0; o < orders.size(); ++o) {
        SCOPED_TRACE(o);
        // A fresh database per order lets both operators start without lines, so the proposals can
        // collide again.
        TestDatabase t(TestDatabase::Tables::All);
        auto other = t.secondUser();
        struct Op {
            db::TF_DataModule* dm;
            QString name;
            QString proposed;
        } ops[] = {{&t.dm(), QStringLiteral("A"), {}}, {other.get(), QStringLiteral("B"), {}}};
        for (Step s : orders[o]) {
            Op& op = ops[s % 2];
            switch (s) {
            case ProposeA:
            case ProposeB:
                op.proposed = common::getNextDocNo(*op.dm, kSales.lines, kSales.column, kSales.prefix);
                break;
            case LinesA:
            case LinesB:
                addLine(*op.dm, kSales.lines, op.proposed, op.name);
                addLine(*op.dm, kSales.lines, op.proposed, op.name);
                break;
            case SaveA:
            case SaveB: {
                db::Transaction tx(op.dm->ADOConn);
                // op.proposed may be out of date by now, so the header below uses n.
                const QString n = common::claimDocNo(*op.dm, kSalesKind, op.proposed, QStringLiteral("2022-08-28"), op.name);
                op.dm->execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, a_name, ls_status) values (?, ?, 0)"), {n, op.name});
                tx.commit();
                break;
            }
            }
        }
        expectConsistent(t.dm(), 2);
    }
}

TEST(DocNumbers, TwoOperatorsRacing)
{
    TestDatabase t(TestDatabase::Tables::All);
    // Each thread gets a connection of its own, and t.dm() is used only after both have finished.
    auto a = t.secondUser();
    auto b = t.secondUser();
    constexpr int kEach = 40;
    auto work = [](db::TF_DataModule* dm, QString op) {
        for (int i = 0; i < kEach; ++i)
            enterSale(*dm, op);
    };
    std::thread ta(work, a.get(), QStringLiteral("A"));
    std::thread tb(work, b.get(), QStringLiteral("B"));
    ta.join();
    tb.join();
    // Two threads of 40 sales make 80 headers and 160 lines, whatever the interleaving.
    expectConsistent(t.dm(), 2 * kEach);
}

TEST(DocNumbers, DuplicatesAreClearedAtApproval)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    const QString n = QStringLiteral("XS22082810001");
    // Writes header and line under n directly, without a claim, which is how the test gets two
    // headers with one number.
    auto header = [&](const QString& op, int status, const QString& date) {
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, a_name, ls_status, ls_xsrq) values (?, ?, ?, ?)"),
                   {n, op, status, date});
        addLine(dm, kSales.lines, n, op);
    };
    header(QStringLiteral("A"), 0, QStringLiteral("2022-08-28"));
    common::fixDuplicateDocNo(dm, kSalesKind, n);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh=?"), {n}), QStringLiteral("1"))
        << "a single header stays";

    // The stored date carries a time of day; only its day goes into the new number, 220827.
    header(QStringLiteral("B"), 0, QStringLiteral("2022-08-27 15:00:00"));
    common::fixDuplicateDocNo(dm, kSalesKind, n);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select a_name from jxc_lsxsd where gl_djh=?"), {n}), QStringLiteral("A"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select gl_djh from jxc_lsxsd where a_name='B'")), QStringLiteral("XS22082710001"))
        << "B moves to a number of its own date";
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select gl_djh from jxc_lsxssp where a_name='B'")), QStringLiteral("XS22082710001"));

    // An approved copy keeps the number; its creator's pending copy goes, others move.
    const QString m = QStringLiteral("XS22082810002");
    // C has an approved and a pending header under m, D a pending one. Only D gets a line, to show
    // that lines move with their header.
    for (const auto& [op, status] : {std::pair{"C", 1}, std::pair{"C", 0}, std::pair{"D", 0}}) {
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, a_name, ls_status, ls_xsrq) values (?, ?, ?, '2022-08-28')"),
                   {m, QString::fromLatin1(op), status});
    }
    addLine(dm, kSales.lines, m, QStringLiteral("D"));
    common::fixDuplicateDocNo(dm, kSalesKind, m);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select group_concat(a_name || ls_status) from jxc_lsxsd where gl_djh=?"), {m}),
              QStringLiteral("C1"));
    // The highest serial of that day is 10002, so D moves to 10003.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select gl_djh from jxc_lsxsd where a_name='D'")), QStringLiteral("XS22082810003"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select gl_djh from jxc_lsxssp where a_name='D'")), QStringLiteral("XS22082810003"));
}
