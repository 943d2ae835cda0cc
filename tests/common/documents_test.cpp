/*
 * Drives document entry from the provisional number, through the lines written under it, to the
 * saved header with its log entry or approval. The shared code works on a kind built here and on a
 * Rules object whose hooks the tests set. Lines belong to a number and an operator together, so
 * two operators may stand under one number for a while. Adding a line, changing the date or saving
 * can return a different number, which the caller must use from then on. Further tests take the
 * line repository, the line writer and the recomputed totals on their own.
 */
#include "common/documents/doc_numbering.h"
#include "common/documents/line_repository.h"
#include "common/documents/line_writer.h"
#include "common/documents/save_pipeline.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <tuple>

using namespace common::documents;
using testing_support::TestDatabase;

namespace {

// A kind over the purchase receipt tables, as the shared code sees it.
DocKind receiptLikeKind()
{
    DocKind k;
    // The kind keeps a pointer to its storage, not a copy, so the storage must outlive it. Tests
    // reach it through kind.stored().
    k.storage = &kCJ;
    k.partyMissingText = QStringLiteral("请选择供货商！");
    // The two questions differ only so that a test can see which one saveQuestion picked.
    k.saveQuestionApprove = QStringLiteral("approve?");
    k.saveQuestionPending = QStringLiteral("pending?");
    // The log entry begins with this text; the save appends the number and the line count.
    k.pendingLogText = QStringLiteral("增加未审核进货单");
    return k;
}

const QString kA = QStringLiteral("甲");
const QString kB = QStringLiteral("乙");
const QString kToday = QStringLiteral("2022-08-28");
const QString kFirst = QStringLiteral("CJ22082810001");
// The next serial after kFirst, which is what an operator gets when he has to move on from kFirst.
const QString kSecond = QStringLiteral("CJ22082810002");

// Inserts directly, without asking whether the number is free, so a test can put two operators
// under one number. Unless given, the total is 10 and the goods G1.
void addLine(db::TF_DataModule& dm, const QString& number, const QString& op, double total = 10,
             const QString& goods = QStringLiteral("G1"))
{
    dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,a_name,g_sn,jh_zje) values (?,?,?,?)"), {number, op, goods, total});
}

// The sql argument starts at "from". The count comes back as text, so callers compare it with a
// string or convert it.
QString count(db::TF_DataModule& dm, const QString& sql, const db::Params& params = {})
{
    return dm.getSqlValue(QStringLiteral("select count(*) ") + sql, params);
}

// Sets the name only. Approval on save stays off, which the pending question and the Off outcome
// below rely on.
common::RunState operatorState(const QString& name)
{
    common::RunState s;
    s.curOperatorName = name;
    return s;
}

using ApproveFn = QString (*)(db::TF_DataModule&, common::RunState&, const QString& number);

// The rules of the kind: a header of three columns, a step after it and an approval, as each
// test sets them.
struct Rules : DocumentRules {
    // The number is not among these columns: the save settles it and writes j_sn itself. Status 0
    // marks the header as pending.
    ColumnValues headerValues(const common::RunState&, const DocHeader& h) const override
    {
        return {{QStringLiteral("a_name"), h.operatorName}, {QStringLiteral("j_status"), 0},
                {QStringLiteral("j_jhrq"), h.date}};
    }
    // Called after the header is written and with the settled number, but still inside the save,
    // so an exception thrown by the hook undoes the whole save.
    void afterHeader(db::TF_DataModule&, const common::RunState&, const QString& number, const DocHeader&) const override
    {
        // Calling an empty std::function would throw, and most tests set no hook.
        if (after)
            after(number);
    }
    // Without a function the kind reports that it cannot approve, and a save that wants approval
    // ends as NotInstalled.
    bool approves() const override { return approveFn != nullptr; }
    // An empty result means approved, any other text is the refusal shown to the operator. The
    // pointer is not checked here, so approves() must be asked first.
    QString approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const override
    {
        return approveFn(dm, state, doc.number);
    }
    std::function<void(const QString&)> after;
    ApproveFn approveFn = nullptr;
};

// The line count is handed in and not read from the table, so a test passes the number of lines it
// has written.
DocHeader request(const QString& proposed, const QString& op, int lines)
{
    DocHeader h;
    h.number = proposed;
    h.date = kToday;
    h.operatorName = op;
    h.lineCount = lines;
    return h;
}

}  // namespace

// Follows two connections through the gap between checking a number and writing the first line,
// and shows that the next check repairs the collision.
TEST(DocNumbering, AnOperatorMovesOnWithHisOwnLinesWhenAnotherHoldsTheNumber)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto other = t.secondUser();
    const DocKind kind = receiptLikeKind();
    // Asking for a provisional number stores nothing, so the second connection is offered the same
    // one.
    EXPECT_EQ(provisionalNumber(t.dm(), kind, kToday), kFirst);
    EXPECT_EQ(provisionalNumber(*other, kind, kToday), kFirst);

    // Both checked the number before either wrote, so both have a line under it.
    EXPECT_EQ(ensureFreeBeforeAdd(t.dm(), kind.stored(), kFirst, kToday, kA), kFirst);
    EXPECT_EQ(ensureFreeBeforeAdd(*other, kind.stored(), kFirst, kToday, kB), kFirst);
    // Both lines are written after both checks. Had A's line come before B's check, B would have
    // been moved on at once and no collision would arise.
    addLine(t.dm(), kFirst, kA);
    addLine(*other, kFirst, kB);

    // A's next line finds B there and moves on, taking his first line along.
    EXPECT_EQ(ensureFreeBeforeAdd(t.dm(), kind.stored(), kFirst, kToday, kA), kSecond);
    // The three counts show that A's line moved, B's stayed, and no copy of A's was left behind.
    EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhsp where j_sn=? and a_name=?"), {kSecond, kA}), QStringLiteral("1"));
    EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhsp where j_sn=? and a_name=?"), {kFirst, kB}), QStringLiteral("1"));
    EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhsp where j_sn=? and a_name=?"), {kFirst, kA}), QStringLiteral("0"));
    // B is alone under the first number now and stays.
    EXPECT_EQ(ensureFreeBeforeAdd(*other, kind.stored(), kFirst, kToday, kB), kFirst);
}

// Moves A's lines to another day and back while B's line stays where it is.
TEST(DocNumbering, ADateChangeRenumbersOnlyTheOperatorsLines)
{
    TestDatabase t(TestDatabase::Tables::All);
    const DocKind kind = receiptLikeKind();
    addLine(t.dm(), kFirst, kA);
    addLine(t.dm(), kFirst, kA);
    addLine(t.dm(), kFirst, kB);
    const QString later = renumberForDate(t.dm(), kind.stored(), kFirst, QStringLiteral("2022-08-30"), kA);
    // No line exists for the 30th, so its serial starts at 10001.
    EXPECT_EQ(later, QStringLiteral("CJ22083010001"));
    // Counted without an operator: only A's two lines arrived, not B's.
    EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhsp where j_sn=?"), {later}), QStringLiteral("2"));
    EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhsp where j_sn=? and a_name=?"), {kFirst, kB}), QStringLiteral("1"));

    // Back on today B holds the first number, so A gets one beyond B's lines.
    EXPECT_EQ(renumberForDate(t.dm(), kind.stored(), later, kToday, kA), kSecond);
    // A text that is no date throws instead of giving a number. A's lines stand under kSecond
    // after the step above, so that is the number passed.
    EXPECT_THROW(renumberForDate(t.dm(), kind.stored(), kSecond, QStringLiteral("not a date"), kA), std::exception);
}

// Both operators have written lines under kFirst and no header exists yet, so the two saves have
// to separate them.
TEST(SavePipeline, TwoOperatorsOnOneFileSaveUnderTheirOwnNumbers)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto other = t.secondUser();
    const DocKind kind = receiptLikeKind();
    common::RunState a = operatorState(kA);
    common::RunState b = operatorState(kB);
    // Both wrote lines under the number they were both offered.
    addLine(t.dm(), kFirst, kA);
    addLine(t.dm(), kFirst, kA, 5);
    addLine(*other, kFirst, kB);

    // B saves first, on his own connection: A holds the number, so B's document moves on.
    const Rules rules;
    // Lines alone are enough to hold a number: A has not saved yet, and B still has to give way.
    EXPECT_EQ(saveDocument(*other, b, kind, rules, request(kFirst, kB, 1)).number, kSecond);
    // B's line has left kFirst by now, so A keeps the number although he saves second.
    const SaveOutcome saved = saveDocument(t.dm(), a, kind, rules, request(kFirst, kA, 2));
    EXPECT_EQ(saved.number, kFirst);
    EXPECT_EQ(saved.approval, SaveOutcome::Approval::Off);

    // Every header stands over its own operator's lines only.
    for (const auto& [number, op, lines] : {std::tuple{kFirst, kA, "2"}, std::tuple{kSecond, kB, "1"}}) {
        EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhd where j_sn=? and j_status=0"), {number}), QStringLiteral("1"));
        EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select a_name from jxc_jhd where j_sn=?"), {number}), op);
        EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhsp where j_sn=?"), {number}), QString::fromLatin1(lines));
        EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhsp where j_sn=? and a_name<>?"), {number, op}), QStringLiteral("0"));
    }
    // Both of A's lines are goods G1 and the text still says 2, so it is lines that are counted,
    // not different goods. Each operator saved once, so his name finds a single entry.
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select log_note from jxc_log where a_name=?"), {kA}),
              QStringLiteral("增加未审核进货单CJ22082810001，共2种商品"));
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select log_note from jxc_log where a_name=?"), {kB}),
              QStringLiteral("增加未审核进货单CJ22082810002，共1种商品"));
    // A's totals 10 and 5. B's 10 went along to kSecond and no longer counts here.
    EXPECT_EQ(LineRepository(t.dm(), kind.stored()).dueTotal(kFirst), 15);
}

// Lets a save fail after it has renumbered the lines and written the header, then checks that both
// steps are undone.
TEST(SavePipeline, AFailedStepLeavesNothingOfTheSave)
{
    TestDatabase t(TestDatabase::Tables::All);
    const DocKind kind = receiptLikeKind();
    common::RunState a = operatorState(kA);
    addLine(t.dm(), kFirst, kA);
    // B's header under kFirst forces A's save to renumber; otherwise the rollback would have no
    // moved lines to bring back. It also shows that a header without lines holds a number.
    t.dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn,a_name,j_status) values (?,?,0)"), {kFirst, kB});
    QString numberSeen;
    Rules rules;
    // The number is recorded before the throw, because the failed save returns nothing to look at.
    rules.after = [&](const QString& number) {
        numberSeen = number;
        throw std::runtime_error("disk full");
    };
    // The hook's exception must reach the caller with its own type.
    EXPECT_THROW(saveDocument(t.dm(), a, kind, rules, request(kFirst, kA, 1)), std::runtime_error);
    // Proves that A had already been moved to kSecond when the step failed, so the counts below do
    // test an undone renumbering.
    EXPECT_EQ(numberSeen, kSecond);
    // Neither the header nor the renumbering stayed: the lines wait under their number.
    EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhd where a_name=?"), {kA}), QStringLiteral("0"));
    // The line is back under kFirst, where the operator can save it again.
    EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhsp where j_sn=? and a_name=?"), {kFirst, kA}), QStringLiteral("1"));
    EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_log")), QStringLiteral("0"));
}

namespace {
// ApproveFn is a plain function pointer and cannot capture, so the approval leaves the number it
// saw in this variable.
QString approvedNumber;
// Approves by setting status 1 on a header that is still pending, which requires the save to have
// written the header first. The empty result reports success.
QString approveRecording(db::TF_DataModule& dm, common::RunState&, const QString& number)
{
    approvedNumber = number;
    dm.execSql(QStringLiteral("update jxc_jhd set j_status=1 where j_sn=? and j_status=0"), {number});
    return {};
}
// Returns a reason and changes nothing.
QString approveRefusing(db::TF_DataModule&, common::RunState&, const QString&)
{
    return QStringLiteral("库存不足");
}
}  // namespace

// Runs three saves with approval on save switched on: one approved, one refused, and one by a kind
// that has no approval.
TEST(SavePipeline, ApprovalOnSaveGoesThroughTheKindsApproval)
{
    TestDatabase t(TestDatabase::Tables::All);
    common::RunState a = operatorState(kA);
    a.approveOnSave = true;
    struct Case {
        const char* name;
        ApproveFn approve;
        SaveOutcome::Approval want;
        const char* refusal;
        // Whether the save itself writes the pending log entry. It does so only when no approval
        // was available; an approved or a refused document gets none from it.
        bool pendingLog;
    };
    const Case cases[] = {
        {"approved", approveRecording, SaveOutcome::Approval::Approved, "", false},
        {"refused", approveRefusing, SaveOutcome::Approval::Refused, "库存不足", false},
        {"no approval installed", nullptr, SaveOutcome::Approval::NotInstalled, "", true},
    };
    for (const Case& c : cases) {
        const DocKind kind = receiptLikeKind();
        Rules rules;
        rules.approveFn = c.approve;
        // The cases share one database, so each save takes the next number: 10001, then 10002,
        // then 10003.
        const QString number = provisionalNumber(t.dm(), kind, kToday);
        addLine(t.dm(), number, kA);
        // Entries of earlier cases remain in the log, so only the difference counts.
        const QString logsBefore = count(t.dm(), QStringLiteral("from jxc_log"));
        const SaveOutcome out = saveDocument(t.dm(), a, kind, rules, request(number, kA, 1));
        // A refusal still returns the number: the document is saved, only its approval failed.
        EXPECT_EQ(out.number, number) << c.name;
        EXPECT_EQ(out.approval, c.want) << c.name;
        EXPECT_EQ(out.refusal, QString::fromUtf8(c.refusal)) << c.name;
        EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_log")).toInt() - logsBefore.toInt(), c.pendingLog ? 1 : 0) << c.name;
    }
    // Only the first case runs approveRecording, so the variable still holds that case's number.
    EXPECT_EQ(approvedNumber, kFirst);
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select j_status from jxc_jhd where j_sn=?"), {kFirst}), QStringLiteral("1"));
    // The question follows approveOnSave: a has it on, a fresh operatorState has it off.
    EXPECT_EQ(saveQuestion(receiptLikeKind(), a), QStringLiteral("approve?"));
    EXPECT_EQ(saveQuestion(receiptLikeKind(), operatorState(kA)), QStringLiteral("pending?"));
}

// Each case mends the first fault of the one before and leaves the later ones, so the text
// returned shows which check comes first.
TEST(SavePipeline, SaveRefusalsInTheirOrder)
{
    const DocKind kind = receiptLikeKind();
    struct Case {
        SaveChecks checks;
        const char16_t* want;
    };
    // The order is lines, supplier, handler, warehouse, and an empty text means the save may go
    // on. A supplier name of blanks counts as missing.
    const Case cases[] = {
        {{0, QString(), false, false}, u"单据中没有业务发生，不能保存！"},
        {{1, QStringLiteral("  "), false, false}, u"请选择供货商！"},
        {{1, QStringLiteral("默认供货商"), false, false}, u"请选择经办人！"},
        {{1, QStringLiteral("默认供货商"), true, false}, u"请选择仓库！"},
        {{1, QStringLiteral("默认供货商"), true, true}, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveRefusal(kind, c.checks), QString::fromUtf16(c.want));
    // A copy, so that changing the party kind leaves the shared kCJ alone. noParty only points to
    // it, so it has to stay alive until the last check.
    DocStorage partyless = kCJ;
    partyless.partyKind = PartyKind::None;
    DocKind noParty = kind;
    noParty.storage = &partyless;
    // For a kind without a party the empty name is no reason to refuse.
    EXPECT_EQ(saveRefusal(noParty, {1, QString(), true, true}), QString());
}

// Separates what is read for the whole document from what is read or removed for one operator.
TEST(LineRepository, LinesOfADocumentAndOfAnOperator)
{
    TestDatabase t(TestDatabase::Tables::All);
    const DocKind kind = receiptLikeKind();
    LineRepository lines(t.dm(), kind.stored());
    addLine(t.dm(), kFirst, kA, 10);
    addLine(t.dm(), kFirst, kB, 7);
    // With this line the due total would be 10 + 7 - 2 = 15; leaving it out gives 17.
    addLine(t.dm(), kFirst, kA, -2, QStringLiteral("00000000"));
    // Every operator's lines count into the due amount, the balancing pseudo line does not.
    EXPECT_EQ(lines.dueTotal(kFirst), 17);
    EXPECT_TRUE(lines.hasGoods(kFirst, QStringLiteral("G1")));
    EXPECT_FALSE(lines.hasGoods(kSecond, QStringLiteral("G1")));
    // Here the balancing line does count: A has one line of G1 and one of 00000000.
    EXPECT_EQ(lines.operatorLineCount(kFirst, kA), 2);

    LineMoney m;
    // Nine decimal places, one more than is kept, so 1.123456789 has to come back as 1.12345679.
    m.price = 1.123456789;
    m.qty = 2;
    m.total = 2.24691358;
    // The row is inserted without amounts, and writeMoney fills them in through the returned id.
    const std::int64_t id = lines.insert({{QStringLiteral("j_sn"), kSecond}, {QStringLiteral("a_name"), kA},
                                          {QStringLiteral("g_sn"), QStringLiteral("G2")}, {QStringLiteral("g_sptm"), QStringLiteral("690")}});
    lines.writeMoney(id, m);
    EXPECT_EQ(lines.money(id).price, 1.12345679) << "kept to eight places";
    // The line is found by number, operator, goods and g_sptm together. With B's name the same
    // search finds nothing and gives nullopt, not an id of 0.
    EXPECT_EQ(lines.operatorLine(kSecond, kA, QStringLiteral("G2"), QStringLiteral("690")), id);
    EXPECT_EQ(lines.operatorLine(kSecond, kB, QStringLiteral("G2"), QStringLiteral("690")), std::nullopt);

    // Discarding a document takes the operator's lines only.
    lines.removeOperatorLines(kFirst, kA);
    // Of the three lines A's two are gone, the balancing one included, and B's is left.
    EXPECT_EQ(count(t.dm(), QStringLiteral("from jxc_jhsp where j_sn=?"), {kFirst}), QStringLiteral("1"));
    lines.remove(id);
    // Reading the money of a removed line gives zeros and does not throw.
    EXPECT_EQ(lines.money(id).qty, 0);
}

// Writes through the different targets and checks the table, the operator and the number each one
// reports.
TEST(LineWriter, EachTargetWritesWhereItSays)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto other = t.secondUser();
    const DocKind kind = receiptLikeKind();
    DocContext doc;
    doc.number = kFirst;
    doc.date = kToday;
    doc.operatorName = kA;
    // Another operator holds the number: the new entry line moves on, with the operator's own line.
    addLine(t.dm(), kFirst, kA);
    addLine(*other, kFirst, kB);
    // A's line was inserted first and has the lowest id. Renumbering keeps ids, so it still names
    // that line after the first case has moved it.
    const std::int64_t mine = t.dm().getSqlValue(QStringLiteral("select min(id) from jxc_jhsp")).toLongLong();
    struct Case {
        LineTarget target;
        // Id of the row to change, or 0 when the target creates a row.
        std::int64_t id;
        const char* number;
        const char* where;   // table and operator of the row afterwards
    };
    // The order matters: EntryNew must run while B's line shares kFirst with A's. EntryLine and
    // ScratchNew do not look for a free number and report the one in doc.
    const Case cases[] = {
        {LineTarget::EntryNew, 0, "CJ22082810002", "jxc_jhsp|甲"},
        {LineTarget::EntryLine, mine, "CJ22082810001", "jxc_jhsp|甲"},
        {LineTarget::ScratchNew, 0, "CJ22082810001", "jxc_tempspxf2|甲"},
    };
    for (const Case& c : cases) {
        // doc keeps kFirst throughout; the number returned by the first case is deliberately not
        // carried over.
        const LineWritten w = writeLine(t.dm(), kind.stored(), c.target, doc, c.id, {{QStringLiteral("g_sn"), QStringLiteral("G9")}});
        EXPECT_EQ(w.number, QString::fromLatin1(c.number));
        const QString table = name(linesOf(kind.stored(), c.target).lineTable);
        // The filter on G9 makes the result empty if the row was not written, so the comparison
        // fails in that case too.
        EXPECT_EQ(table + u'|' + t.dm().getSqlValue(QStringLiteral("select a_name from %1 where id=? and g_sn='G9'").arg(table),
                                                    {qint64(w.id)}),
                  QString::fromUtf8(c.where));
    }
    // A pending line changed by another operator becomes his.
    const std::int64_t theirs = t.dm().getSqlValue(QStringLiteral("select id from jxc_jhsp where a_name=?"), {kB}).toLongLong();
    // doc names 甲 while the line was written by 乙, so the query below must give 甲 followed by the
    // new remark.
    writeLine(t.dm(), kind.stored(), LineTarget::PendingLine, doc, theirs, {{QStringLiteral("jh_bz"), QStringLiteral("改")}});
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select a_name||jh_bz from jxc_jhsp where id=?"), {qint64(theirs)}),
              kA + QStringLiteral("改"));
}

// One set of values written through the shape of each kind, to its lines and to its picker's
// scratch rows, new and changed: each value lands in that kind's column of it, and what a shape
// has no column for (a quantity-only line's price and money) is left out.
TEST(LineWriter, EveryKindsShapeTakesTheSameValues)
{
    TestDatabase t(TestDatabase::Tables::All);
    LineMoney money;
    // 2.5 times 3 at discount 1 gives the 7.5 set below, so the values agree with each other.
    money.price = money.taxPrice = 2.5;
    money.qty = money.baseQty = 3;
    money.discount = 1;
    money.amount = money.total = 7.5;
    for (const DocStorage* kind : {&kCJ, &kCT, &kXS, &kXT, &kBS, &kBY, &kDB, &kPD, &kJH, &kCF, &kKB}) {
        for (const LineTarget target : {LineTarget::EntryNew, LineTarget::ScratchNew}) {
            SCOPED_TRACE(std::string(kind->prefix) + (target == LineTarget::EntryNew ? " line" : " scratch row"));
            DocContext doc;
            doc.number = QString::fromLatin1(kind->prefix) + QStringLiteral("22082810001");
            doc.date = kToday;
            doc.operatorName = kA;
            LineValues values;
            // Values are named by members of LineColumns, not by column names, so the same set can
            // be written to each kind's own columns.
            values.set(&LineColumns::goods, QStringLiteral("G7"))
                .setMoney(money)
                .setBatch({QStringLiteral(" P9 "), QStringLiteral("2025-01-01")});
            const LineWritten w = writeLine(t.dm(), *kind, target, doc, 0, values);
            // Stops here on failure, because the reads below look the row up by this id.
            ASSERT_GT(w.id, 0);
            // Scratch rows can have another table and other column names than the kind's own
            // lines, so both are taken from the target's storage.
            const DocStorage& table = linesOf(*kind, target);
            const LineColumns& c = table.line;
            const auto column = [&](const char* col) {
                return t.dm().getSqlValue(QStringLiteral("select %1 from %2 where id=?").arg(name(col), name(table.lineTable)),
                                          {qint64(w.id)});
            };
            EXPECT_EQ(column(c.goods), QStringLiteral("G7"));
            EXPECT_EQ(column(c.qty).toDouble(), 3);
            // An empty column name means that this shape has no such column. Querying it would
            // give broken SQL, so the check is skipped.
            if (*c.price != 0) {
                EXPECT_EQ(column(c.price).toDouble(), 2.5);
            }
            if (*c.total != 0) {
                EXPECT_EQ(column(c.total).toDouble(), 7.5);
            }
            // The batch number was given as " P9 " and is stored without the blanks.
            EXPECT_EQ(column(c.batchNo), QStringLiteral("P9"));
            EXPECT_EQ(column(c.expiry), QStringLiteral("2025-01-01"));
            EXPECT_EQ(column("a_name"), kA);
            // The same line changed through its target.
            const LineTarget change = target == LineTarget::EntryNew ? LineTarget::EntryLine : LineTarget::ScratchRow;
            // Only the quantity is set. The batch number checked afterwards shows that columns not
            // named in the values keep their content.
            writeLine(t.dm(), *kind, change, doc, w.id, LineValues().set(&LineColumns::qty, 4.0));
            EXPECT_EQ(column(c.qty).toDouble(), 4);
            EXPECT_EQ(column(c.batchNo), QStringLiteral("P9"));
        }
    }
}

// Recomputes a pending header from its lines. The due amount is rewritten in each case, the paid
// amount only under some conditions.
TEST(PendingTotals, DueAndPaidFollowTheLines)
{
    struct Case {
        const char* name;
        bool paidFollows;
        int settleMode;
        const char* header;   // due|paid
    };
    // Due is 10 + 7 = 17 without the balancing line; paid, where it follows, is 17 - 2 = 15. The
    // second case keeps the stored 3. The third follows the lines through settle mode 0 although
    // its rule says no.
    const Case cases[] = {
        {"paid follows the lines", true, 1, "17.0|15.0"},
        {"on account with paid amounts of their own", false, 1, "17.0|3.0"},
        {"settled by payment", false, 0, "17.0|15.0"},
    };
    for (const Case& c : cases) {
        // A new database per case leaves one header in the table, which the query without a
        // condition below depends on.
        TestDatabase t(TestDatabase::Tables::All);
        addLine(t.dm(), kFirst, kA, 10);
        addLine(t.dm(), kFirst, kB, 7);
        addLine(t.dm(), kFirst, kA, -2, QStringLiteral("00000000"));
        // The stored 1 and 3 match no computed amount, so the result shows which of the two was
        // rewritten.
        t.dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn,j_status,j_jsfs,j_yfje,j_sfje) values (?,0,?,1,3)"),
                       {kFirst, c.settleMode});
        // Adds the one rule this test varies to the shared Rules.
        struct Paid : Rules {
            bool follows = true;
            bool paidFollowsDue(const common::RunState&) const override { return follows; }
        } rules;
        rules.follows = c.paidFollows;
        rules.recomputePendingTotals(t.dm(), operatorState(kA), receiptLikeKind(), kFirst);
        EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select j_yfje||'|'||j_sfje from jxc_jhd")), QString::fromLatin1(c.header))
            << c.name;
    }
}
