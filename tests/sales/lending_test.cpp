// Goods lent to customers: the save's refusals and batch check, the approval's posting, the
// give-back with its days, rent, returned deposit and income, the conversion into a sale in both
// settlement modes, the round trip back through the cancellations, and two operators giving
// back one open quantity.

#include "common/documents/date_change.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/save_pipeline.h"
#include "common/printing/document_print.h"
#include "posting/uncheck.h"
#include "report/engine/output.h"
#include "sales/lending.h"
#include "sales/texts.h"
#include "tests/report/pdf_text.h"
#include "tests/sales/fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace sales;
using namespace sales_tests;
using namespace common::documents;
using testing_support::TestDatabase;

namespace {

// Every value of every row, columns joined by "/" and rows by ",".
QString rows(db::TF_DataModule& dm, const QString& statement, const db::Params& params = {})
{
    // `QuerySelect` is a dataset shared by name, so a caller must not hold it open across this
    // call: it is reopened here and closed before the return. A statement without rows gives an
    // empty string.
    db::Dataset& ds = dm.query(u"QuerySelect");
    dm.openQuery(ds, statement, params);
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList values;
        for (int c = 0; c < ds.fieldCount(); ++c)
            values << ds.text(r, c);
        out << values.join(u'/');
    }
    ds.close();
    return out.join(u',');
}

// Stands in for the operator during cancellations: notices are kept for the test to read, and each
// confirmation is answered yes.
struct Prompts : posting::OperatorPrompts {
    QStringList shown;
    void notice(const QString& text) override { shown << text; }
    bool confirm(const QString&) override { return true; }
};

// One line to lend. Rent is per unit and day, so 3 units at 2 for one day cost 6, while the
// deposit is one amount for the line. The tests fill it by position, so the order of the fields
// matters, and fields left out keep the batch B1.
struct Lent {
    QString goods = kSyringe;
    double qty = 5;
    double rent = 2;
    double deposit = 10;
    QString batch = QStringLiteral("B1");
    QString expiry = QStringLiteral("2024-05");
};

// Starts with 10 syringes at a cost of 6 and wraps the steps of a lending, so that a test can
// begin at the state it needs: saved, approved or partly given back.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState s;
    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 10);
        // The opening ledger row has to match the stock: 10 at 6 make 60. The cancellation test
        // later compares the average price held in this row.
        dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,"
                                  "gl_kc,gl_kczje,gl_pjjj,gl_sqsl,gl_sqje) values ('qc','QC1','2022-08-01',?,?,10,6,60,"
                                  "60,10,60,6,0,0)"),
                   {kSyringe, kWarehouse});
        // The goods record carries its own total next to the warehouse and batch rows, and
        // `stockFigures` reads all three, so it is brought to 10 as well.
        dm.execSql(QStringLiteral("update jxc_goods set g_kc=10 where g_sn=?"), {kSyringe});
        s = adminState(dm);
    }

    QString value(const QString& sql, const db::Params& params = {}) { return dm.getSqlValue(sql, params); }

    // A pending lending of the lines, entered through the picker's rows and saved.
    QString save(const QString& date, const std::vector<Lent>& lines)
    {
        // The number is only a proposal. The transfer may settle on another one, so the header
        // takes `moved.number` and callers use the number the save returns.
        const QString proposed = provisionalNumber(dm, lendingKind(), date);
        DocContext doc{&lendingKind(), DocTarget::Entry, proposed, date, kWarehouse, kCustomer, s.curOperatorName};
        for (const Lent& l : lines) {
            // Each line takes the picker's path: a draft is opened on a new scratch row, filled
            // and written. The rows gather there until `transferScratch` moves them into the
            // document.
            LineDraft line =
                openDraft(dm, s, lendingRules(), doc, {.target = LineTarget::ScratchNew, .goods = l.goods});
            line.form.qty = l.qty;
            line.extras[QStringLiteral("rent")] = l.rent;
            line.extras[QStringLiteral("deposit")] = l.deposit;
            line.extras[QStringLiteral("account")] = QStringLiteral("现金");
            // A line without a batch gets no production date and no M1 either, so its batch fields
            // are blank together, provided the caller passes an empty expiry too.
            line.batch = {l.batch, l.expiry, l.batch.isEmpty() ? QString() : QStringLiteral("2022-01-01"),
                          l.batch.isEmpty() ? QString() : QStringLiteral("M1")};
            EXPECT_NE(writeDraft(dm, s, lendingRules(), line).id, 0);
        }
        const TransferOutcome moved = transferScratch(dm, s, lendingPickerVariant().transfer(s), doc);
        DocHeader h;
        h.number = moved.number;
        h.date = date;
        h.warehouse = kWarehouse;
        h.party = kCustomer;
        h.operatorName = s.curOperatorName;
        h.trade.handler = QStringLiteral("100001");
        h.lineCount = int(lines.size());
        return saveDocument(dm, s, lendingKind(), lendingRules(), h).number;
    }

    // Saves and approves in one step. The approval is checked with EXPECT, so the number comes
    // back even when it failed.
    QString lend(const QString& date, const std::vector<Lent>& lines)
    {
        const QString n = save(date, lines);
        EXPECT_EQ(approveLending(dm, s, n).result, ApprovalOutcome::Result::Approved);
        return n;
    }

    // `index` counts from 0 in the order of the ids, which is the order in which the lines were
    // saved.
    std::int64_t lineId(const QString& number, int index = 0)
    {
        return value(QStringLiteral("select id from jxc_khjhsp where gl_djh=? order by id limit 1 offset %1").arg(index),
                     {number})
            .toLongLong();
    }

    // Scratch rows belong to an operator by name, so this finds the lowest row of the fixture's
    // operator and passes over rows another operator has opened.
    std::int64_t firstScratch()
    {
        return value(QStringLiteral("select min(id) from jxc_khjhsptmp where a_name=?"), {s.curOperatorName}).toLongLong();
    }

    // Gives back `qty` of the line with its proposed rent, or without rent.
    QString giveBack(std::int64_t line, double qty, bool rent = true)
    {
        // The lending's number is looked up from the line, and opening with a line id limits the
        // scratch to that line, so the first scratch row is the one wanted.
        const QString lendingNo = value(QStringLiteral("select gl_djh from jxc_khjhsp where id=?"), {qint64(line)});
        EXPECT_TRUE(openGiveBack(dm, s, lendingNo, line, dm.clock().now()));
        const std::int64_t id = firstScratch();
        GiveBackRow row = giveBackRow(dm, id);
        // The rent must be cleared before `quantityChanged`, which works out the rent charge and
        // the returned deposit from the values in the row.
        if (!rent)
            row.rent = 0;
        quantityChanged(row, qty);
        // The row was changed only in memory so far; the save works from the stored scratch row
        // and would otherwise give back the proposed quantity.
        changeGiveBackRow(dm, id, row);
        return saveGiveBack(dm, s, {kToday, kWarehouse, kCustomer, QStringLiteral("100001"), {}}).number;
    }

    // Puts the three places that hold stock into one string: goods total, warehouse row and
    // batches. After 4 of 10 are lent it reads 6|6/6/6|B1/6, so a single comparison shows when one
    // of them was missed.
    QString stockFigures()
    {
        return rows(dm, QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {kSyringe}) + u'|'
               + rows(dm, QStringLiteral("select kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn=?"), {kSyringe}) + u'|'
               + rows(dm, QStringLiteral("select t_ph, t_sl from jxc_tkc where g_sn=? order by id"), {kSyringe});
    }
};

// Covers the plain refusals first, then the batch check, which runs both when a save is confirmed
// and when a lending is approved.
TEST(Lending, SaveRefusesWhatIsMissingAndChecksBatches)
{
    // Each of the first three cases fails one check and the last fails none, so the table does not
    // say which refusal wins when several apply.
    struct Case {
        SaveChecks checks;
        const char16_t* refusal;
    } cases[] = {
        {{0, QStringLiteral("x"), true, true}, kLendingNoLines},
        {{1, QStringLiteral("x"), false, true}, kNoHandlerRefusal},
        {{1, QStringLiteral("x"), true, false}, kNoWarehouseRefusal},
        {{1, QStringLiteral("x"), true, true}, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveRefusal(lendingKind(), c.checks), QString::fromUtf16(c.refusal));

    Fixture f;
    // Two lines of one batch take 12 of its 10; a batch without a row is not looked at.
    const QString over = f.save(kToday, {{kSyringe, 6}, {kSyringe, 6}});
    const QString unknown = f.save(kToday, {{kSyringe, 20, 0, 0, QStringLiteral("NONE")}});
    ScriptedQuestions ask;
    DocHeader h;
    h.number = over;
    h.warehouse = kWarehouse;
    // Either line of 6 would fit into the batch of 10, so the refusal shows that lines of one
    // batch are added up. Negative stock is not allowed here, and the text is shown without a way
    // to go on.
    EXPECT_FALSE(lendingRules().confirmSave(f.dm, f.s, h, ask));
    ASSERT_EQ(ask.shown.size(), 1);
    EXPECT_EQ(lendingRules().approveWith(f.dm, f.s, {over, kToday, 0}, {}).result, ApprovalOutcome::Result::Refused);
    // With negative stock allowed the shortage becomes a question, and answering no still stops
    // the save.
    f.s.allowNegativeStock = true;
    ask.answers = {false};
    EXPECT_FALSE(lendingRules().confirmSave(f.dm, f.s, h, ask));
    // Negative stock is switched off again so that a shortage would be refused outright; the 20 of
    // batch NONE pass because no stock row carries that batch.
    f.s.allowNegativeStock = false;
    h.number = unknown;
    EXPECT_TRUE(lendingRules().confirmSave(f.dm, f.s, h, ask));
    // One log row for each of the two saves above; confirming and the refused approval add none of
    // this text.
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_log where log_note like '增加未审核借货单%'")),
              QStringLiteral("2"));
}

// Approves one lending twice and compares the figures afterwards, so a second posting would show
// as doubled quantities.
TEST(Lending, ApprovalTakesTheGoodsOutOnce)
{
    Fixture f;
    // The month's closing row must exist beforehand so that the test can see the approval reduce
    // it.
    f.dm.execSql(QStringLiteral("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) values ('2022-08', ?, 10, 60)"),
                 {kWarehouse});
    // Counts the tables a lending approval must leave alone. It is called after the save, whose
    // own log row is therefore already in the first count.
    const auto counts = [&f] {
        QStringList c;
        for (const char* table : {"jxc_xjyh", "jxc_ysyfk", "jxc_yyfy", "jxc_log"})
            c << f.value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
        return c.join(u'/');
    };
    const QString n = f.save(kToday, {{kSyringe, 4}, {kMask, 2, 1, 0, QString(), QString()}});
    const QString before = counts();
    EXPECT_EQ(approveLending(f.dm, f.s, n).result, ApprovalOutcome::Result::Approved);
    // The second call has to report the earlier approval and post nothing; the ledger and stock
    // checks below would catch it if it did.
    EXPECT_EQ(approveLending(f.dm, f.s, n).result, ApprovalOutcome::Result::AlreadyApproved);

    EXPECT_EQ(f.value(QStringLiteral("select jh_status||'/'||jh_checker||'/'||jh_chkrq from jxc_khjh where gl_djh=?"), {n}),
              QStringLiteral("1/admin/2022-08-28"));
    // A lending line points to itself through `id2`. Give-back lines carry the lending line's id
    // there, which ties both kinds to one origin.
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_khjhsp where gl_djh=? and id2=id"), {n}), QStringLiteral("2"));
    // The ledger values each line at cost: 4 at 6 make 24 and 2 at 0.5 make 1.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select gl_flag, gl_fdmc, g_sn, gl_sl, gl_dj, gl_zje, ghs_sn, u_name from jxc_goodslist "
                                        "where gl_djh=? order by id"),
                   {n}),
              QStringLiteral("jh/jh/10000001/4/6/24/100001/") + f.value(QStringLiteral("select u_name from jxc_user where u_sn='100001'"))
                  + QStringLiteral(",jh/jh/10000002/2/0.5/1/100001/")
                  + f.value(QStringLiteral("select u_name from jxc_user where u_sn='100001'")));
    EXPECT_EQ(f.stockFigures(), QStringLiteral("6|6/6/6|B1/6"));
    // A goods without a stock row gets one below zero at its lending cost.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select kc_sl, kc_cbj from jxc_kcsp where g_sn=?"), {kMask}), QStringLiteral("-2/0.5"));
    // Both lines come off the month: 10 less 4 and 2 leave 4, and 60 less 24 and 1 leave 35.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select js_sl, js_zje from jxc_kcjs where js_rq='2022-08'")), QStringLiteral("4/35"));
    // No cash, party, expense or log rows.
    EXPECT_EQ(counts(), before);
}

// The first half removes what a saved lending refers to before it is approved; the second half
// gives two operators' lendings the same number.
TEST(Lending, ApprovalRefusesWhatIsGoneAndPartsSharedNumbers)
{
    Fixture f;
    addStock(f.dm, kMask, 5);
    // The goods must still exist while the lending is saved, so the delete comes after it.
    const QString gone = f.save(kToday, {{kMask, 1, 0, 0, QString(), QString()}});
    f.dm.execSql(QStringLiteral("delete from jxc_goods where g_sn=?"), {kMask});
    const ApprovalOutcome noGoods = approveLending(f.dm, f.s, gone);
    EXPECT_EQ(noGoods.refusal, QStringLiteral("商品“10000002”已不存在，不能审核！"));
    const QString away = f.save(kToday, {{kSyringe, 1}});
    f.dm.execSql(QStringLiteral("update jxc_khjh set ck_sn='999' where gl_djh=?"), {away});
    EXPECT_EQ(approveLending(f.dm, f.s, away).refusal, QStringLiteral("仓库“999”已不存在，不能审核！"));
    // Counted over both refusals: neither lending was marked approved and no ledger row was left
    // behind.
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_khjh where jh_status=1")), QStringLiteral("0"));
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_goodslist where gl_flag='jh'")), QStringLiteral("0"));

    // Another operator saved a lending under the same number: it moves to a number of its own.
    const QString n = f.save(kToday, {{kSyringe, 2}});
    // The clerk's header and line are inserted directly because `save` enters documents under the
    // fixture's own operator.
    f.dm.execSql(QStringLiteral("insert into jxc_khjh (gl_djh, kh_sn, ck_sn, jh_rq, jh_status, jh_flag, a_name) "
                                "values (?, ?, ?, ?, 0, 'jh', 'clerk')"),
                 {n, kCustomer, kWarehouse, kToday});
    f.dm.execSql(QStringLiteral("insert into jxc_khjhsp (gl_djh, g_sn, jh_sl, jh_dj, jh_zje, jh_flag, a_name) "
                                "values (?, ?, 1, 6, 6, '借货', 'clerk')"),
                 {n, kSyringe});
    // The approval keeps the number for the operator's own lending and moves the clerk's rows
    // away. Were the lines not told apart by operator, the clerk's 1 would be posted along with
    // the 2.
    ASSERT_EQ(approveLending(f.dm, f.s, n).result, ApprovalOutcome::Result::Approved);
    const QString moved = f.value(QStringLiteral("select gl_djh from jxc_khjh where a_name='clerk'"));
    EXPECT_NE(moved, n);
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_khjhsp where gl_djh=? and a_name='clerk'"), {moved}),
              QStringLiteral("1"));
    EXPECT_EQ(rows(f.dm, QStringLiteral("select gl_sl from jxc_goodslist where gl_djh=?"), {n}), QStringLiteral("2"));
}

TEST(Lending, ARedatedPendingLendingTakesTheNextFreeNumberOfItsDayWithItsLines)
{
    Fixture f;
    const QString first = f.save(kToday, {{kSyringe, 1}});
    // The day's first number is free here, so the proposal is taken as it stands.
    ASSERT_EQ(applyDateChange(f.dm, f.s, kJH,
                              {first, QStringLiteral("JH22082010001"), QStringLiteral("2022-08-20"), QString()}),
              QStringLiteral("JH22082010001"));
    const QString pending = f.save(kToday, {{kSyringe, 2}, {kSyringe, 1}});
    // The dialog proposed the day's first number, which the other lending holds by now.
    const QString now = applyDateChange(f.dm, f.s, kJH,
                                        {pending, QStringLiteral("JH22082010001"), QStringLiteral("2022-08-20"),
                                         QStringLiteral("试用")});
    // The proposed number is checked again when the change is applied: 10001 of that day is taken,
    // so the lending gets 10002 instead of running into the other one.
    EXPECT_EQ(now, QStringLiteral("JH22082010002"));
    EXPECT_EQ(rows(f.dm, QStringLiteral("select jh_rq, jh_note from jxc_khjh where gl_djh=?"), {now}),
              QStringLiteral("2022-08-20/试用"));
    // Both lines must follow the header, and the next check makes sure none stayed behind under
    // the old number.
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_khjhsp where gl_djh=?"), {now}), QStringLiteral("2"));
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_khjhsp where gl_djh=?"), {pending}), QStringLiteral("0"));
}

// One lending is searched in several ways. The free key matches part of the number, the remark or
// the customer's name, each on its own, while the party field looks at the customer only; with
// both empty the lending is listed.
TEST(Lending, ThePendingSearchFindsByCustomerNumberOrRemarkAlone)
{
    Fixture f;
    const QString n = f.save(kToday, {{kSyringe, 1}});
    f.dm.execSql(QStringLiteral("update jxc_khjh set jh_note='试用三天' where gl_djh=?"), {n});
    const QString customer = f.value(QStringLiteral("select kh_name from jxc_khxx where kh_sn=?"), {kCustomer});
    struct Case {
        QString party;
        QString key;
        int found;
    } cases[] = {
        {{}, {}, 1},          {{}, n.right(5), 1},   {{}, QStringLiteral("三天"), 1}, {{}, customer, 1},
        {customer, {}, 1},    {QStringLiteral("华康"), {}, 0}, {{}, QStringLiteral("无此"), 0},
    };
    for (const Case& c : cases) {
        // The statement is wrapped in a count with its own parameters passed on, so the test
        // depends on how many rows are found and not on the columns.
        const Query q = lendingRules().pendingQuery(f.s, lendingKind(), {c.party, c.key, false});
        EXPECT_EQ(f.value(QStringLiteral("select count(*) from (") + q.first + QStringLiteral(") q"), q.second),
                  QString::number(c.found))
            << c.party.toStdString() << "/" << c.key.toStdString();
    }
}

// Gives back one line in two steps and checks the second from the proposed row to the posted
// figures. The first step takes no rent, so the rent and income below come from the second alone.
TEST(Lending, GiveBackChargesRentAndReturnsTheRestOfTheDeposit)
{
    Fixture f;
    // The day of lending counts as a full day: lent and returned on the 28th is 1 day, and from
    // the 25th to the 28th are 4.
    EXPECT_EQ(lendingDays(QStringLiteral("2022-08-28"), f.dm.clock().now()), 1);
    EXPECT_EQ(lendingDays(QStringLiteral("2022-08-25"), f.dm.clock().now()), 4);

    const QString n = f.lend(kToday, {{kSyringe, 5, 2, 10}});
    const std::int64_t line = f.lineId(n);
    // 2 of the 5 go back here under the day's first give-back number, which is why the next one
    // ends in 10002.
    ASSERT_FALSE(f.giveBack(line, 2, false).isEmpty());

    // 3 open, lent today: one day of rent 2 for 3 units, 4 of the deposit of 10 returned.
    ASSERT_TRUE(openGiveBack(f.dm, f.s, n, 0, f.dm.clock().now()));
    const std::int64_t id = f.firstScratch();
    GiveBackRow row = giveBackRow(f.dm, id);
    EXPECT_EQ(rows(f.dm, QStringLiteral("select jh_hhsl, jh_ts, jh_zzj, jh_yj, jh_thyj, gl_djh2 from jxc_khjhsptmp")),
              QStringLiteral("3/1/6/10/4/") + n);
    // The limits come from the database and not from the row, so an edit to the row cannot raise
    // what may be given back.
    const GiveBackLimits limits = giveBackLimits(f.dm, id);
    quantityChanged(row, 4);
    EXPECT_EQ(giveBackRowRefusal(row, limits), QStringLiteral("还货数量不能超过：3"));
    quantityChanged(row, 3);
    // The deposit is set without recalculating, so the refusal is about the 11 itself, which is
    // above the 10 that was taken.
    row.deposit = 11;
    EXPECT_EQ(giveBackRowRefusal(row, limits), QString::fromUtf16(kGiveBackDepositAbove));
    row.deposit = 2;
    // Recalculating at the same quantity brings the returned deposit up to date; it stops at 0
    // instead of becoming 2 less 6.
    quantityChanged(row, 3);
    EXPECT_EQ(row.returned, 0);   // the rent of 6 is more than the deposit of 2
    row.deposit = 10;
    quantityChanged(row, 3);
    EXPECT_EQ(giveBackRowRefusal(row, limits), QString());

    // None of the edits above were written with `changeGiveBackRow`, so the save uses the row as
    // it was opened: 3 units, rent 6, deposit returned 4.
    const GiveBackOutcome out = saveGiveBack(f.dm, f.s, {kToday, kWarehouse, kCustomer, QStringLiteral("100001"), {}});
    ASSERT_EQ(out.refusal, QString());
    EXPECT_EQ(out.number, QStringLiteral("HH22082810002"));
    // The lending line keeps running totals: 2 and 3 given back make 5, none were sold, and the
    // rent is 0 plus 6.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select jh_hhsl, jh_xssl, jh_yj2 from jxc_khjhsp where id=?"), {qint64(line)}),
              QStringLiteral("5/0/6"));
    EXPECT_EQ(rows(f.dm, QStringLiteral("select jh_flag, jh_hhsl, jh_yj2, jh_zzj, jh_thyj, id2 from jxc_khjhsp where gl_djh=?"),
                   {out.number}),
              QStringLiteral("还货/3/6/6/4/") + QString::number(line));
    // A give-back has no pending stage: it is stored as approved, with the operator and the day as
    // its approval.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select jh_status, jh_flag, jh_checker, jh_chkrq from jxc_khjh where gl_djh=?"),
                   {out.number}),
              QStringLiteral("1/hh/admin/2022-08-28"));
    EXPECT_EQ(rows(f.dm, QStringLiteral("select gl_flag, gl_sl, gl_sysl, id2 from jxc_goodslist where gl_djh=?"), {out.number}),
              QStringLiteral("hh/3/6/") + QString::number(line));
    EXPECT_EQ(f.stockFigures(), QStringLiteral("10|10/10/6|B1/10"));
    // Only the rent kept counts as income; the 4 of the deposit paid back do not enter this row.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select fy_je, fy_kmmc, fy_note, fy_flag from jxc_yyfy where gl_djh=?"), {out.number}),
              QStringLiteral("6/现金/还货单") + out.number + QStringLiteral("产生的借货收入/2"));
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_log where log_note=?"),
                      {QStringLiteral("增加还货单") + out.number + QStringLiteral("，共1种商品")}),
              QStringLiteral("1"));
    // Finished: nothing is left to open.
    ASSERT_TRUE(openGiveBack(f.dm, f.s, n, line, f.dm.clock().now()));
    EXPECT_EQ(saveGiveBack(f.dm, f.s, {kToday, kWarehouse, kCustomer, QStringLiteral("100001"), {}}).refusal,
              QString::fromUtf16(kGiveBackNoRows));
}

// Rent is 3 at 2 plus 1 at 4 for one day, together 10; the third line is free of rent and adds
// nothing. Separate income rows would appear in the result with a comma between them.
TEST(Lending, RentsOfOneAccountMakeOneIncomeRow)
{
    Fixture f;
    addStock(f.dm, kMask, 5);
    const QString n = f.lend(kToday, {{kSyringe, 3, 2, 0}, {kMask, 1, 4, 0}, {kMask, 1, 0, 0}});
    ASSERT_TRUE(openGiveBack(f.dm, f.s, n, 0, f.dm.clock().now()));
    const GiveBackOutcome out = saveGiveBack(f.dm, f.s, {kToday, kWarehouse, kCustomer, QStringLiteral("100001"), {}});
    EXPECT_EQ(rows(f.dm, QStringLiteral("select fy_je, fy_kmmc from jxc_yyfy where gl_djh=?"), {out.number}),
              QStringLiteral("10/现金"));
}

// One settlement mode with its expected figures. An empty `income` means that no income row may
// exist at all, since `rows` gives an empty string for no rows.
struct ConversionCase {
    int mode;
    bool rentFree;
    QString header;    // ls_yfje/ls_sfje
    QString income;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `ConversionCase`; it makes a failing case readable.
void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << "settle mode " << c.mode << (c.rentFree ? ", rent waived" : ", with rent");
}

class LendingConversion : public testing::TestWithParam<ConversionCase> {};

// Sells the open rest of a partly returned lending, then cancels the conversion again. A
// conversion writes two documents, a give-back and a sale, and the test follows the link between
// them in both directions.
TEST_P(LendingConversion, SellsWhatIsOpenAndKeepsTheStock)
{
    const ConversionCase& c = GetParam();
    Fixture f;
    const QString n = f.lend(QStringLiteral("2022-08-25"), {{kSyringe, 5, 2, 10}});
    const std::int64_t line = f.lineId(n);
    ASSERT_FALSE(f.giveBack(line, 2, false).isEmpty());
    // Taken after the first give-back, so the comparison further down covers the conversion alone.
    const QString before = f.stockFigures();

    const std::optional<ConversionSource> src = conversionSource(f.dm, line);
    ASSERT_TRUE(src);
    EXPECT_EQ(src->open(), 3);
    const int days = lendingDays(src->party.lendingDate, f.dm.clock().now());
    // Fatal because the rent below is computed from the days: 3 open at 2 for 4 days make 24.
    ASSERT_EQ(days, 4);
    Conversion conv;
    conv.lineId = line;
    conv.date = QStringLiteral("2022-08-26");
    conv.handler = QStringLiteral("100001");
    conv.price = 100;
    // 3 at 100 make 300, so paying 280 leaves 20 over. Mode 0 settles the sale at 280, mode 1
    // keeps it at 300 and leaves the 20 owed.
    conv.paid = 280;
    conv.settleMode = c.mode;
    conv.account = QStringLiteral("现金");
    conv.rentCharged = c.rentFree ? 0 : src->open() * src->rent * days;
    conv.days = days;
    const ConversionOutcome out = convertToSale(f.dm, f.s, conv);
    ASSERT_EQ(out.refusal, QString());
    EXPECT_EQ(out.giveBackNo, QStringLiteral("HH22082810002"));
    // The sale is numbered by the date chosen in the conversion, the 26th, while its give-back
    // takes the number of the current day, the 28th.
    EXPECT_EQ(out.saleNo, QStringLiteral("XS22082610001"));

    // Sold units are counted apart from returned ones: 2 came back and 3 were sold, which together
    // use up the 5 lent.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select jh_hhsl, jh_xssl, jh_yj2 from jxc_khjhsp where id=?"), {qint64(line)}),
              QStringLiteral("2/3/") + (c.rentFree ? QStringLiteral("0") : QStringLiteral("24")));
    EXPECT_EQ(rows(f.dm, QStringLiteral("select ls_yfje, ls_sfje, ls_status, gl_djh2 from jxc_lsxsd where gl_djh=?"),
                   {out.saleNo}),
              c.header + QStringLiteral("/1/") + n);
    // The discount reaches the sale's lines too: in mode 0 they add up to the 280 paid, so header
    // and lines agree.
    EXPECT_EQ(f.value(QStringLiteral("select round(total(ls_zje), 2) from jxc_lsxssp where gl_djh=?"), {out.saleNo}),
              c.mode == 0 ? QStringLiteral("280") : QStringLiteral("300"));
    EXPECT_EQ(rows(f.dm, QStringLiteral("select fy_je from jxc_yyfy where gl_djh=?"), {out.giveBackNo}), c.income);
    // The give-back line stores the sale's number in `g_xlh`, and the cancellation below names
    // that sale to the operator.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select jh_flag, jh_xssl, g_xlh from jxc_khjhsp where gl_djh=?"), {out.giveBackNo}),
              QStringLiteral("销售/3/") + out.saleNo);
    // In by the give-back part, out by the sale: the stock stands, the ledger shows both.
    EXPECT_EQ(f.stockFigures(), before);
    // Only the first 11 characters are compared: the whole give-back row, and that the row after
    // it belongs to the sale.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select gl_flag, gl_fdmc, gl_sl from jxc_goodslist where gl_djh in (?, ?) order by id"),
                   {out.giveBackNo, out.saleNo})
                  .left(11),
              QStringLiteral("hh/xs/3,xs/"));
    // The same request a second time finds nothing open, so the goods cannot be sold twice.
    EXPECT_EQ(convertToSale(f.dm, f.s, conv).refusal, QString::fromUtf16(kConversionFinished));

    // The give-back part waits for its sale to be cancelled first.
    Prompts prompts;
    // The order is binding: while the sale stands, the give-back is refused and the notice names
    // the sale. Once the sale is cancelled, the same call goes through.
    EXPECT_EQ(posting::unCheckGiveBack(f.dm, f.s, prompts, out.giveBackNo), posting::UnpostResult::Refused);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains(out.saleNo));
    ASSERT_EQ(posting::unCheckSale(f.dm, f.s, prompts, out.saleNo), posting::UnpostResult::Ok);
    ASSERT_EQ(posting::unCheckGiveBack(f.dm, f.s, prompts, out.giveBackNo), posting::UnpostResult::Ok);
    // Only the 3 of the conversion are taken back; the 2 returned earlier belong to another
    // give-back and stay.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select jh_hhsl, jh_xssl from jxc_khjhsp where id=?"), {qint64(line)}),
              QStringLiteral("2/0"));
}

// The two cases differ in mode and in rent at once, so a failure in one of them may come from
// either setting.
INSTANTIATE_TEST_SUITE_P(Modes, LendingConversion,
                         testing::Values(ConversionCase{0, false, QStringLiteral("280/280"), QStringLiteral("24")},
                                         ConversionCase{1, true, QStringLiteral("300/280"), QString()}),
                         [](const testing::TestParamInfo<ConversionCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so they are put together from words instead of reusing the
                             // text of `PrintTo`.
                             return std::string(p.param.mode == 0 ? "SettledByPayment" : "RestOnAccount")
                                    + (p.param.rentFree ? "RentFree" : "WithRent");
                         });

// Lends 5, takes 2 back with rent, then cancels both in reverse order and compares stock, average
// prices and income with the start.
TEST(Lending, CancellingGiveBackAndLendingLeavesEverythingAsItWas)
{
    Fixture f;
    // Lists the average of the goods and of each ledger row. A ledger row left over from the
    // cancelled documents would lengthen the list, so it shows as well.
    const auto averages = [&f] {
        return rows(f.dm, QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {kSyringe}) + u'|'
               + rows(f.dm, QStringLiteral("select gl_pjjj from jxc_goodslist where g_sn=? order by id"), {kSyringe});
    };
    const QString stock = f.stockFigures();
    const QString average = averages();
    const QString n = f.lend(kToday, {{kSyringe, 5, 2, 10}});
    const std::int64_t line = f.lineId(n);
    // This give-back charges 2 at 2 for one day, so there is an income row of 4 that the
    // cancellation has to remove.
    const QString hh = f.giveBack(line, 2);
    Prompts prompts;
    // Goods given back hold the lending.
    EXPECT_EQ(posting::unCheckLending(f.dm, f.s, prompts, n), posting::UnpostResult::Refused);
    ASSERT_EQ(posting::unCheckGiveBack(f.dm, f.s, prompts, hh), posting::UnpostResult::Ok);
    // Units and rent both return to 0 on the lending line, which is what lets the lending itself
    // be cancelled next.
    EXPECT_EQ(rows(f.dm, QStringLiteral("select jh_hhsl, jh_yj2 from jxc_khjhsp where id=?"), {qint64(line)}),
              QStringLiteral("0/0"));
    ASSERT_EQ(posting::unCheckLending(f.dm, f.s, prompts, n), posting::UnpostResult::Ok);
    EXPECT_EQ(f.stockFigures(), stock);
    EXPECT_EQ(averages(), average);
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_yyfy")), QStringLiteral("0"));
}

// Both operators open the same 5 units before either saves, so both scratch rows look valid. The
// quantity has to be checked again at the moment of saving.
TEST(Lending, TwoOperatorsGiveBackOneOpenQuantityAndOneWins)
{
    Fixture f;
    const QString n = f.lend(kToday, {{kSyringe, 5, 0, 0}});
    // A second data module on the same database plays the other operator. It is declared after the
    // fixture and so is destroyed before it.
    const std::unique_ptr<db::TF_DataModule> other = f.t.secondUser();
    common::RunState s2 = f.s;
    // The name is what separates the scratch rows; under the same one, the two openings would
    // share their rows.
    s2.curOperatorName = QStringLiteral("clerk");
    ASSERT_TRUE(openGiveBack(f.dm, f.s, n, 0, f.dm.clock().now()));
    ASSERT_TRUE(openGiveBack(*other, s2, n, 0, other->clock().now()));
    const GiveBackHeader h{kToday, kWarehouse, kCustomer, QStringLiteral("100001"), {}};
    EXPECT_EQ(saveGiveBack(f.dm, f.s, h).refusal, QString());
    const GiveBackOutcome late = saveGiveBack(*other, s2, h);
    // The limit in the text is the quantity open now, 0 after the first save, and not the 5 that
    // were open when this operator began.
    EXPECT_EQ(late.refusal, QStringLiteral("还货数量不能超过：0"));
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_khjh where jh_flag='hh'")), QStringLiteral("1"));
    // 5 and not 10: the refused save added nothing to the lending line, and the stock below is
    // back at 10 just once.
    EXPECT_EQ(f.value(QStringLiteral("select jh_hhsl from jxc_khjhsp where gl_djh=?"), {n}), QStringLiteral("5"));
    EXPECT_EQ(f.stockFigures(), QStringLiteral("10|10/10/6|B1/10"));
}

// Prints through the real templates into PDF files and looks for expected texts in what can be
// read back from them.
TEST(Lending, PrintsTheGiveBackAndTheQueryLists)
{
    Fixture f;
    const QString n = f.lend(kToday, {{kSyringe, 5, 2, 10}});
    const QString hh = f.giveBack(f.lineId(n), 2);
    const QString to = f.t.folder() + QStringLiteral("report/");
    QDir().mkpath(to);
    // The templates are copied into the test's own folder under `report/`, and a missing one ends
    // the test here instead of showing up later as a failed print.
    for (const char* name : {"khjh.fr3", "khjhdjb.fr3", "khjhmxb.fr3"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QLatin1String(name), to + QLatin1String(name)));
    const auto pdf = [&f](const QString& file) { return testing_support::pdfPages(f.t.folder() + file).join(u'\n'); };
    {
        // The output lives in a block of its own so that it is destroyed before the PDF is opened
        // for reading.
        report::PdfOutput out(f.t.folder() + QStringLiteral("hh.pdf"));
        ASSERT_TRUE(common::printDocument(f.dm, f.s, hh, QStringLiteral("khjh"), out).ok());
    }
    const QString document = pdf(QStringLiteral("hh.pdf"));
    // The whole page text goes into the failure message, because a missing word alone does not
    // tell whether the page was empty or only different.
    for (const QString& expected : {QStringLiteral("还货"), hh, QStringLiteral("注射器")})
        EXPECT_TRUE(document.contains(expected)) << expected.toStdString() << "\n" << document.toStdString();

    struct List {
        LendingView view;
        const char* file;
        QString title;
        QString expected;
    };
    for (const List& l : {List{LendingView::Documents, "khjhdjb.fr3", QStringLiteral("借货单据表"), n},
                          List{LendingView::Lines, "khjhmxb.fr3", QStringLiteral("借货明细表"), QStringLiteral("注射器")}}) {
        // This is the same shared dataset that `rows` uses. It has to stay open while the template
        // prints from it, so `rows` must not be called inside this loop.
        db::Dataset& rowsShown = f.dm.query(u"QuerySelect");
        const Query q = lendingQuery(f.s, {LendingMode::Lending, l.view, QStringLiteral("2022-08-01"), kToday, {}, {}});
        f.dm.openQuery(rowsShown, q.first, q.second);
        // Each list prints into a file named after its template, so the second does not overwrite
        // the first.
        const QString file = QString::fromLatin1(l.file) + QStringLiteral(".pdf");
        {
            report::PdfOutput out(f.t.folder() + file);
            // The title and the two dates are handed over as variables, as the dataset holds only
            // the lines; the start date is then looked for in the printed text.
            ASSERT_TRUE(common::printTemplateFile(f.dm, QString::fromLatin1(l.file), QString::fromUtf16(common::kLineDataset),
                                                  rowsShown,
                                                  {{QStringLiteral("bbName"), QStringLiteral("借货")},
                                                   {QStringLiteral("date1"), QStringLiteral("2022-08-01")},
                                                   {QStringLiteral("date2"), kToday}},
                                                  out)
                            .ok());
        }
        const QString text = pdf(file);
        // The third text differs by list: the documents list must show the lending's number, the
        // lines list the name of the goods.
        for (const QString& expected : {l.title, QStringLiteral("2022-08-01"), l.expected})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
}

}  // namespace
