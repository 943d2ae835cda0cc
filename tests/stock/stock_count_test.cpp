// Stock counts: the save refusals, the approval with its ledger rows, stock, batches, month
// totals and value difference, the round trip through the cancellation, the batch picker, the
// line rules, the workbook import and the cancellation of everything after the last count.

#include "common/documents/date_change.h"
#include "common/documents/save_pipeline.h"
#include "posting/uncheck.h"
#include "common/text.h"
#include "stock/opening_stock.h"
#include "stock/stock_count.h"
#include "tests/posting/ledger_fixture.h"
#include "tests/stock/fixture.h"
#include "tests/stock/stock_oracle.h"
#include "tests/support/line_drafts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;
using Result = common::documents::ApprovalOutcome::Result;

namespace {

// The number of the count most tests save. The lines are written under it first and the header
// follows on saving, so both must use the same value.
const QString kNumber = QStringLiteral("PD24031510001");

// Starts with 15 of G1 at 2.5 and 4 of G2 at 0.5 in the main warehouse, 19 pieces in all. The
// expected stock, values and totals in the tests are worked out from these.
struct CountFixture : stock_tests::Fixture {
    CountFixture()
    {
        // G1 in two batches (A 10, B 5) and G2 (one batch of 4) in the main warehouse.
        for (const auto& [goods, qty, price, batch] :
             {std::tuple{"G1", 10.0, 2.5, "A"}, std::tuple{"G1", 5.0, 2.5, "B"}, std::tuple{"G2", 4.0, 0.5, "C"}}) {
            OpeningBatch e;
            e.product = QString::fromUtf8(goods);
            e.warehouse = kMain;
            e.quantity = qty;
            e.price = price;
            e.batch = QString::fromUtf8(batch);
            e.expiry = QStringLiteral("2026-01");
            // A non-fatal check, because GoogleTest's fatal assertions return from the function
            // and cannot be used in a constructor.
            EXPECT_EQ(addOpeningBatch(dm, state, e), QString());
        }
    }
    // A line counted against its batch, under the number, as the picker writes it.
    void line(const char* goods, const char* batch, double counted, const QString& number = kNumber)
    {
        // The book quantity is read from the batch at the moment the line is written, so a line
        // has to be added before anything else changes that stock.
        const double book = value("select t_sl from jxc_tkc where g_sn=? and t_ph=? and ck_sn=?",
                                  {QString::fromUtf8(goods), QString::fromUtf8(batch), kMain})
                                .toDouble();
        // The cost comes from the warehouse's stock row of the product, not from the batch, so all
        // batches of a product are valued alike.
        const double price =
            value("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {QString::fromUtf8(goods), kMain}).toDouble();
        dm.execSql(QStringLiteral(R"(
            insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, a_name, t_ph, t_yxq, t_scrq, t_mjph)
            values (?, ?, ?, ?, ?, ?, ?, 'admin', ?, '2026-01', '', ''))"),
                   {number, QString::fromUtf8(goods), counted, book, book, price, countValueDifference(state, price, counted, book),
                    QString::fromUtf8(batch)});
    }
    // The entry page's save of the lines under the number.
    QString save(const QString& date = QStringLiteral("2024-03-15"), const QString& number = kNumber)
    {
        // Lines must already exist under the number, since the header's line count is taken from
        // them. The result is either the refusal text or the number saved, so a caller can check
        // both with one comparison.
        common::documents::DocHeader h;
        h.number = number;
        h.date = date;
        h.warehouse = kMain;
        h.operatorName = state.curOperatorName;
        h.lineCount = value("select count(*) from jxc_kcpdsp where gl_djh=?", {number}).toInt();
        h.trade.handler = QStringLiteral("100001");
        // Refusals are asked for before the save, and a refused count writes no header.
        const QString refusal = countRules().refuseSave(dm, state, h);
        if (!refusal.isEmpty())
            return refusal;
        return common::documents::saveDocument(dm, state, countKind(), countRules(), h).number;
    }
};

}  // namespace

TEST(StockCount, SaveRefusals)
{
    CountFixture f;
    f.line("G1", "A", 9);
    // A count of the same day does not block; one of a later day does.
    f.dm.execSql(QStringLiteral("insert into jxc_kcpd (gl_djh, pd_rq, ck_sn, pd_status) values ('PD0', '2024-03-15', ?, 1)"),
                 {kMain});
    EXPECT_EQ(f.save(), kNumber);
    // The second count is dated the 14th while counts of the 15th exist, so it comes too late and
    // the refusal names its own date.
    f.line("G1", "A", 9, QStringLiteral("PD24031410001"));
    EXPECT_EQ(f.save(QStringLiteral("2024-03-14"), QStringLiteral("PD24031410001")),
              QStringLiteral("在【2024-03-14】日期之后已有盘点单，不能再次盘点！"));

    struct Later {
        const char* goods;
        const char* date;
        bool blocks;
    };
    // The count under test is dated 2024-03-20. On the 21st a sale of G2 passes because G2 is not
    // on the count, while a sale of G1 blocks it.
    for (const Later& c : {Later{"G1", "2024-03-20", false}, Later{"G2", "2024-03-21", false},
                           Later{"G1", "2024-03-21", true}}) {
        SCOPED_TRACE(c.date);
        f.dm.execSql(QStringLiteral("delete from jxc_kcpd where pd_rq>'2024-03-19'"));
        // Removes the sale of the previous case, so each case is judged by its own ledger row.
        f.dm.execSql(QStringLiteral("delete from jxc_goodslist where gl_flag='xs'"));
        f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, g_sn, ck_sn, gl_kdrq) values "
                                    "('xs', 'XS1', ?, ?, ?)"),
                     {QString::fromUtf8(c.goods), kMain, QString::fromUtf8(c.date)});
        EXPECT_EQ(countSaveRefusal(f.dm, QStringLiteral("PD24032010001"), QStringLiteral("2024-03-20"), kMain),
                  c.blocks ? QStringLiteral("在【2024-03-20】日期之后盘点的商品已发生业务，不能盘点！") : QString())
            << "lines of G1 are on the count";
        f.dm.execSql(QStringLiteral("update jxc_kcpdsp set gl_djh='PD24032010001' where gl_djh=?"), {kNumber});
    }
}

TEST(StockCount, ApprovalPostsTheDifferencesOnce)
{
    CountFixture f;
    f.line("G1", "A", 12);   // +2 @ 2.5
    f.line("G1", "B", 0);    // -5
    f.line("G2", "C", 4);    // no difference
    ASSERT_EQ(f.save(), kNumber);
    // The header sums its lines: 12 + 0 + 4 = 16 counted against 10 + 5 + 4 = 19 on the books.
    EXPECT_EQ(f.value("select pd_sl||'|'||kc_sl from jxc_kcpd"), QStringLiteral("16.0|19.0"));
    EXPECT_EQ(approveCount(f.dm, f.state, kNumber).result, Result::Approved);
    EXPECT_EQ(approveCount(f.dm, f.state, kNumber).result, Result::AlreadyApproved) << "a second approval posts nothing";

    EXPECT_EQ(f.value("select pd_status||'|'||pd_checker||'|'||pd_chkrq from jxc_kcpd"),
              QStringLiteral("1|admin|2024-03-15"));
    // Two ledger rows for three lines, as G2 has no difference. Quantity and value carry the sign:
    // +2 x 2.5 = 5 and -5 x 2.5 = -12.5. The inner query fixes the order in which group_concat
    // joins the rows.
    EXPECT_EQ(f.value("select group_concat(t_ph||':'||gl_sl||':'||gl_zje||':'||ghs_name, ' ') from "
                      "(select * from jxc_goodslist where gl_flag='pd' order by id) s"),
              QStringLiteral("A:2.0:5.0:库存盘点 B:-5.0:-12.5:库存盘点"));
    // 15 + 2 - 5 = 12. The warehouse row and the product's overall figure must agree, since G1 is
    // stocked in this warehouse alone.
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 12);
    EXPECT_EQ(f.value("select kc_zsl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}).toDouble(), 12);
    EXPECT_EQ(f.value("select g_kc from jxc_goods where g_sn='G1'").toDouble(), 12);
    EXPECT_EQ(f.value("select t_sl from jxc_tkc where t_ph='B'").toDouble(), 0) << "a batch counted 0 stays at 0";
    EXPECT_EQ(f.value("select count(*) from jxc_tkc where t_ph='B'"), QStringLiteral("1"));
    // The whole count books one net amount: 5 - 12.5 = -7.5, a loss and therefore an expense.
    // Equal lines add nothing to it.
    EXPECT_EQ(f.value("select fy_je||'|'||fy_lx||'|'||fy_sc||'|'||fy_flag||'|'||fy_note from jxc_yyfy"),
              QStringLiteral("-7.5|费用|费用|1|商品盘点单PD24031510001成本差额"));
    EXPECT_EQ(f.value("select count(*) from jxc_xjyh where gl_djh=?", {kNumber}), QStringLiteral("0"));
    // The month's figure covers the warehouse, not one product: 12 of G1 and 4 of G2 make 16.
    EXPECT_EQ(f.value("select js_sl from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {kMain}).toDouble(), 16);
}

TEST(StockCount, TheValueDifferenceIsOneExpenseOrIncome)
{
    struct Case {
        double counted;   // of batch A (10 @ 2.5)
        const char* row;  // "" for none
    };
    // Against the 10 on the books: 5 gives -5 x 2.5 = -12.5, an expense; 15 gives +12.5, an
    // income; 10 books nothing, and the query for the missing row yields an empty string.
    for (const Case& c : {Case{5, "-12.5|费用|1"}, Case{15, "12.5|收入|2"}, Case{10, ""}}) {
        SCOPED_TRACE(c.counted);
        // A new fixture for each case, because approving changes the stock the next case would be
        // counted against.
        CountFixture f;
        f.line("G1", "A", c.counted);
        ASSERT_EQ(f.save(), kNumber);
        ASSERT_EQ(approveCount(f.dm, f.state, kNumber).result, Result::Approved);
        EXPECT_EQ(f.value("select fy_je||'|'||fy_sc||'|'||fy_flag from jxc_yyfy"), QString::fromUtf8(c.row));
        // The ledger follows the same rule as the expense table: a line without a difference
        // leaves no row.
        EXPECT_EQ(f.value("select count(*) from jxc_goodslist where gl_flag='pd'"),
                  c.counted == 10 ? QStringLiteral("0") : QStringLiteral("1"));
    }
}

TEST(StockCount, ApproveOnSaveAndACountWhereTheWarehouseHadNoStockRow)
{
    CountFixture f;
    // With this setting saveDocument goes on to approve the count itself, so approveCount is not
    // called here.
    f.state.approveOnSave = true;
    // Stock that only the batch table knows of in the branch.
    f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph, t_sl) "
                                "values ('G3', ?, 'X', '', '', '', 0)"),
                 {kBranch});
    // Written by hand because line() works on the main warehouse. The figures must agree: 2
    // counted over 0 on the books at 1.25 make 2.5.
    f.dm.execSql(QStringLiteral("insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, pd_dj, pd_zje, a_name, t_ph, t_yxq, "
                                "t_scrq, t_mjph) values (?, 'G3', 2, 0, 1.25, 2.5, 'admin', 'X', '', '', '')"),
                 {kNumber});
    // The header is also built by hand, since save() fixes the warehouse to the main one.
    common::documents::DocHeader h;
    h.number = kNumber;
    h.date = QStringLiteral("2024-03-15");
    h.warehouse = kBranch;
    h.operatorName = QStringLiteral("admin");
    h.lineCount = 1;
    const common::documents::SaveOutcome out = common::documents::saveDocument(f.dm, f.state, countKind(), countRules(), h);
    EXPECT_EQ(out.approval, common::documents::SaveOutcome::Approval::Approved);
    EXPECT_EQ(f.value("select count(*) from jxc_kcpd where pd_status=0"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G3' and ck_sn=?", {kBranch}).toDouble(), 2)
        << "the stock row is made, so ledger and stock agree";
    // A surplus over an empty book is a gain, so it is booked as income.
    EXPECT_EQ(f.value("select fy_sc from jxc_yyfy"), QStringLiteral("收入"));
}

TEST(StockCount, ApproveThenCancelLeavesEveryFigureAsItWas)
{
    CountFixture f;
    // Every line differs, +2, -4 and -1, so the approval and its cancellation touch each of the
    // three batches.
    f.line("G1", "A", 12);
    f.line("G1", "B", 1);
    f.line("G2", "C", 3);
    ASSERT_EQ(f.save(), kNumber);
    // Taken after the save and before the approval, so the comparison covers what approving and
    // cancelling did and not the save itself.
    const posting_tests::Snapshot before = posting_tests::ledgerSnapshot(f.dm);
    ASSERT_EQ(approveCount(f.dm, f.state, kNumber).result, Result::Approved);
    posting_tests::ScriptedPrompts prompts;
    EXPECT_EQ(posting::unCheckStockCount(f.dm, f.state, prompts, kNumber), posting::UnpostResult::Ok);
    posting_tests::Snapshot after = posting_tests::ledgerSnapshot(f.dm);
    EXPECT_EQ(after, before);
    EXPECT_EQ(f.value("select pd_status from jxc_kcpd"), QStringLiteral("0"));
    // Approved again, it posts as the first time.
    EXPECT_EQ(countRules().approve(f.dm, f.state, {kNumber, QStringLiteral("2024-03-15"), 0}), QString());
    // Three rows, not six: the cancellation removed the first set, and approving again posts one
    // row per differing line.
    EXPECT_EQ(f.value("select count(*) from jxc_goodslist where gl_flag='pd'"), QStringLiteral("3"));
    stock_tests::expectStockConsistent(f.dm, f.state);
}

TEST(StockCount, PickingBatches)
{
    CountFixture f;
    const QString op = QStringLiteral("admin");
    // Two batches of one product. Duplicates are judged by batch while picking, so A twice is
    // refused but A and B together are accepted.
    const PickedBatch a{QStringLiteral("G1"), QStringLiteral("A"), QStringLiteral("2026-01"), {}, {}};
    const PickedBatch b{QStringLiteral("G1"), QStringLiteral("B"), QStringLiteral("2026-01"), {}, {}};
    EXPECT_EQ(quickAddBatch(f.dm, op, kMain, a), QString());
    EXPECT_EQ(quickAddBatch(f.dm, op, kMain, a), QStringLiteral("该商品已加入，不能重复加入！"));
    EXPECT_EQ(quickAddBatch(f.dm, op, kMain, b), QString());
    // The staged row is filled from the stock: ts_dj and ts_sl both hold the batch's 10, ts_dzl
    // the cost of 2.5.
    EXPECT_EQ(f.value("select ts_dj||'|'||ts_sl||'|'||ts_dzl from jxc_tempspxf where t_ph='A'"),
              QStringLiteral("10.0|10.0|2.5"));

    common::documents::DocContext doc;
    doc.kind = &countKind();
    doc.number = kNumber;
    doc.date = QStringLiteral("2024-03-15");
    doc.warehouseCode = kMain;
    doc.operatorName = op;
    // The check for products already on the count must not see the lines of the same transfer, or
    // batch B would be dropped once A was over. Afterwards the staging table is empty.
    EXPECT_EQ(transferPickedBatches(f.dm, f.state, doc).lines, 2) << "two batches of one product in one picking";
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("0"));

    // A later picking of the product adds nothing; another product goes over.
    EXPECT_EQ(quickAddBatch(f.dm, op, kMain, a), QString());
    EXPECT_EQ(quickAddBatch(f.dm, op, kMain, {QStringLiteral("G2"), QStringLiteral("C"), QStringLiteral("2026-01"), {}, {}}),
              QString());
    // Two batches are staged but one line is made: G1 is on the count from the first transfer, so
    // its batch is skipped without a refusal.
    EXPECT_EQ(transferPickedBatches(f.dm, f.state, doc).lines, 1);
    EXPECT_EQ(f.value("select group_concat(g_sn||t_ph, ' ') from (select * from jxc_kcpdsp order by id) s"),
              QStringLiteral("G1A G1B G2C"));

    // The list offers batches holding something, of active goods.
    f.dm.execSql(QStringLiteral("update jxc_goods set g_jy=1 where g_sn='G2'"));
    // The picker's own query is run here directly, with its parameters bound, to check which
    // batches it offers without opening a window.
    const common::documents::GoodsQuery q = countPickerVariant().goodsQuery(f.state, doc, {});
    db::Statement st(f.dm.ADOConn, q.statement());
    st.bind(q.params);
    QStringList listed;
    // Columns are read by position, 6 for the product code and 2 for the batch, so a change to the
    // order of the select list has to be followed here.
    while (st.step())
        listed << st.value(6).toText() + st.value(2).toText();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("G1A"), QStringLiteral("G1B")}));
}

TEST(StockCount, TheLineDialogsRules)
{
    CountFixture f;
    f.line("G1", "A", 10);
    const qint64 id = f.value("select id from jxc_kcpdsp").toLongLong();
    common::documents::DocContext doc{&countKind(), common::documents::DocTarget::Entry, kNumber,
                                      QStringLiteral("2024-03-15"), kMain, QString(), f.state.curOperatorName};
    // The draft is opened from the saved line, as the dialog does, so that the write below changes
    // that line and adds none.
    common::documents::LineDraft d = common::documents::openDraft(
        f.dm, f.state, countRules(), doc, {.target = common::documents::LineTarget::EntryLine, .lineId = id});
    // The quote in the batch checks that the text is stored in the form safeText gives it, which
    // is what the last query compares with.
    d.batch.ph = QStringLiteral("A'1");
    d.form.qty = -1;
    EXPECT_EQ(testing_support::writeAsDialog(f.dm, f.state, countRules(), d).notice, QStringLiteral("数量不能为负数！"));
    // Zero is a valid count, meaning that nothing was found, while -1 is refused. The book stays
    // 10, so the value becomes (0 - 10) x 2.5 = -25.
    d.form.qty = 0;
    EXPECT_EQ(testing_support::writeAsDialog(f.dm, f.state, countRules(), d).notice, QString());
    EXPECT_EQ(f.value("select pd_sl||'|'||kc_sl||'|'||pd_zje from jxc_kcpdsp"), QStringLiteral("0.0|10.0|-25.0"));
    EXPECT_EQ(f.value("select t_ph from jxc_kcpdsp"), common::safeText(QStringLiteral("A'1")));

    f.state.roundTotals = true;
    f.state.totalDecimals = 2;
    // 1.005 x (2 - 1) rounds up to 1.01 at two decimals. As a double 1.005 lies slightly below its
    // decimal value, so plain rounding of the binary number could give 1.00.
    EXPECT_EQ(countValueDifference(f.state, 1.005, 2, 1), 1.01);
    f.state.roundTotals = false;
    EXPECT_EQ(countValueDifference(f.state, 1.005, 2, 1), 1.005);
}

TEST(StockCount, ImportChecksEveryRowAndImportsTheGoodOnes)
{
    CountFixture f;
    // One workbook row together with the note the check is expected to write for it.
    struct Row {
        const char* qty;
        const char* code;
        const char* note;
    };
    // G4 and G5 are given stock in the warehouse so that their rows get past the check for goods
    // missing there and reach the checks on the quantity.
    for (const char* code : {"G4", "G5"}) {
        f.dm.execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name) values (?, ?)"),
                     {QString::fromUtf8(code), QString::fromUtf8(code)});
        f.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) values (?, ?, 1, 1, 1)"),
                     {QString::fromUtf8(code), kMain});
    }
    // The order of the checks shows here: an unknown code with an empty quantity is reported for
    // its code. The second G2 row counts as a repeat although the first one failed, so failed rows
    // take part in the duplicate check.
    const Row rows[] = {
        {"14", "G1", "可顺利导入"},        {"5", "NOPE", "商品编号不正确"},   {"", "NOPE2", "商品编号不正确"},
        {"-1", "G2", "数量不能为负数"},    {"3", "G2", "商品不能重复盘点"},   {"2", "G3", "当前仓库中不存在该商品"},
        {"", "G4", "数量不能为空"},        {"abc", "G5", "数量不是数字"},
    };
    std::vector<ImportRow> input;
    for (const Row& r : rows)
        input.push_back({QString::fromUtf8(r.qty), QString::fromUtf8(r.code)});
    const ImportCheck check = checkImportRows(f.dm, QStringLiteral("admin"), kMain, input);
    EXPECT_EQ(check.total, 8);
    EXPECT_EQ(check.failed, 7);
    QStringList notes;
    // The check leaves a note for every row in the staging table, good or bad; reading by id gives
    // them in the order of the input.
    db::Statement st(f.dm.ADOConn, QStringLiteral("select ts_note from jxc_tempspxf order by id"));
    while (st.step())
        notes << st.value(0).toText();
    QStringList expected;
    for (const Row& r : rows)
        expected << QString::fromUtf8(r.note);
    EXPECT_EQ(notes, expected);

    EXPECT_EQ(importCountLines(f.dm, f.state, kNumber, QStringLiteral("2024-03-15")), kNumber);
    // An import names a product and no batch, so the book figure is G1's whole stock, 10 + 5 = 15,
    // the batch is empty, and the value is (14 - 15) x 2.5 = -2.5.
    EXPECT_EQ(f.value("select g_sn||'|'||pd_sl||'|'||kc_sl||'|'||pd_dj||'|'||pd_zje||'|'||t_ph from jxc_kcpdsp"),
              QStringLiteral("G1|14.0|15.0|2.5|-2.5|"));
    // The summary works out the successes from the check: 8 rows less 7 failed leave 1.
    EXPECT_EQ(importSummary(check), QStringLiteral("导入完毕\r\n\r\n共8条记录\r\n\r\n成功导入1条\r\n\r\n失败7条"));
}

TEST(StockCount, CancellingEverythingAfterTheLastCount)
{
    CountFixture f;
    f.line("G1", "A", 11);
    ASSERT_EQ(f.save(), kNumber);
    ASSERT_EQ(approveCount(f.dm, f.state, kNumber).result, Result::Approved);
    // An approved loss of the count day with a time, a transfer of the count day without one,
    // and a row of a kind nobody cancels.
    f.dm.execSql(QStringLiteral("insert into jxc_bsd (gl_djh, ck_sn, bs_bsrq, bs_status, bs_checker) "
                                "values ('BS24031510001', ?, '2024-03-15 10:00:00', 1, 'admin')"),
                 {kMain});
    // The numbered parameter ?1 stands in three places and is bound once, so all three ledger rows
    // get the main warehouse.
    f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, g_sn, ck_sn, gl_kdrq, gl_sl, gl_zje) values "
                                "('bs', 'BS24031510001', 'G2', ?1, '2024-03-15 10:00:00', -1, -0.5),"
                                "('db', 'DB24031510001', 'G2', ?1, '2024-03-15', 1, 0.5),"
                                "('zz', 'ZZ24031610001', 'G2', ?1, '2024-03-16', 1, 0.5)"),
                 {kMain});
    // The count found here is passed on to the cancellation, so the document named in the question
    // is the one the work is measured from.
    const CancelAfterCount last = lastApprovedCount(f.dm);
    EXPECT_EQ(last.number, kNumber);
    EXPECT_EQ(last.question(), QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：PD24031510001，开单日期："
                                              "2024-03-15，\r\n\r\n之后的所有其他业务单据，确认吗？"));
    posting_tests::ScriptedPrompts prompts;
    const CancelAllResult r = cancelAfterLastCount(f.dm, f.state, prompts, last);
    // The total counts the documents found and `cancelled` those that really went back, so the two
    // may differ. The loss is the one cancelled, as its status shows below.
    EXPECT_EQ(r.total, 2);
    EXPECT_EQ(r.cancelled, 1);
    EXPECT_TRUE(prompts.questions.empty()) << "no confirmation per document";
    EXPECT_EQ(r.summary(), QStringLiteral("取消审核完成，共2个单据，\r\n\r\n取消审核 1 个单据。"));
    EXPECT_EQ(f.value("select bs_status from jxc_bsd"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select pd_status from jxc_kcpd"), QStringLiteral("1")) << "the count stays approved";
}

TEST(StockCount, DeletingPendingCountsAndTheirLines)
{
    CountFixture f;
    f.line("G1", "A", 9);
    f.line("G1", "B", 5);
    ASSERT_EQ(f.save(), kNumber);
    // A line of a product with two batches goes alone on the pending page, the totals follow;
    // the last line takes the document with it.
    const qint64 first = f.value("select min(id) from jxc_kcpdsp").toLongLong();
    // Removes batch A's line alone, and the header is brought up to date: 9 + 5 counted becomes 5.
    countRules().deletePendingLine(f.dm, f.state, countKind(), first);
    EXPECT_EQ(f.value("select pd_sl from jxc_kcpd").toDouble(), 5);
    countRules().deletePendingLine(f.dm, f.state, countKind(), f.value("select min(id) from jxc_kcpdsp").toLongLong());
    EXPECT_EQ(f.value("select count(*) from jxc_kcpd"), QStringLiteral("0"));

    // "删除单据" takes only a pending count.
    f.line("G1", "A", 9);
    // The earlier document went with its last line, so its number is free and can be saved again.
    ASSERT_EQ(f.save(), kNumber);
    ASSERT_EQ(approveCount(f.dm, f.state, kNumber).result, Result::Approved);
    // An approved count is refused with false, and its line stays. After the approval is cancelled
    // the same call succeeds and takes the lines along with the header.
    EXPECT_FALSE(countRules().deletePending(f.dm, f.state, countKind(), kNumber));
    EXPECT_EQ(f.value("select count(*) from jxc_kcpdsp"), QStringLiteral("1"));
    posting_tests::ScriptedPrompts prompts;
    ASSERT_EQ(posting::unCheckStockCount(f.dm, f.state, prompts, kNumber), posting::UnpostResult::Ok);
    EXPECT_TRUE(countRules().deletePending(f.dm, f.state, countKind(), kNumber));
    EXPECT_EQ(f.value("select count(*) from jxc_kcpdsp"), QStringLiteral("0"));
    // One log entry in all: the refused attempt leaves none behind.
    EXPECT_EQ(f.value("select count(*) from jxc_log where log_note like '删除库存盘点单：%'"), QStringLiteral("1"));

    // The entry page's delete takes every batch line of the product.
    f.line("G1", "A", 9);
    f.line("G1", "B", 5);
    f.line("G2", "C", 4);
    // Given the id of batch A's line, this also removes batch B of G1 and leaves G2. On the
    // pending page deletePendingLine took the single line.
    countRules().removeLine(f.dm, countKind(), kNumber, f.value("select min(id) from jxc_kcpdsp").toLongLong());
    EXPECT_EQ(f.value("select group_concat(g_sn) from jxc_kcpdsp"), QStringLiteral("G2"));
}

TEST(StockCount, ChangingAPendingCountsDate)
{
    CountFixture f;
    f.line("G1", "A", 9);
    ASSERT_EQ(f.save(), kNumber);
    // Another operator has lines under the number the date change proposes.
    f.dm.execSql(QStringLiteral("insert into jxc_kcpdsp (gl_djh, g_sn, a_name) values ('PD24031010001', 'G2', 'other')"));
    // The proposed number has no header but does have a line of another operator, so it counts as
    // taken and the next one, ending in 2, is used. The caller must go by the returned number, not
    // the one it passed.
    EXPECT_EQ(common::documents::applyDateChange(f.dm, f.state, common::documents::kPD,
                                                 {kNumber, QStringLiteral("PD24031010001"), QStringLiteral("2024-03-10"),
                                                  QStringLiteral(" 月末(复盘) ")}),
              QStringLiteral("PD24031010002"));
    // Number, date and note change together, and the note loses the spaces around it.
    EXPECT_EQ(f.value("select gl_djh||'|'||pd_rq||'|'||pd_note from jxc_kcpd"),
              QStringLiteral("PD24031010002|2024-03-10|月末(复盘)"));
    // The lines have to move with the header, or the count would be left without any under its new
    // number.
    EXPECT_EQ(f.value("select count(*) from jxc_kcpdsp where gl_djh='PD24031010002'"), QStringLiteral("1"));
}

namespace {

// Runs a script with the system's Python and hands it `path` as sys.argv[1]. The workbook tests
// need openpyxl and xlwt installed there.
void runPython(const QString& script, const QString& path)
{
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // False both when the interpreter cannot be started and when it takes longer than 30 seconds.
    // A script that ends with an error is caught by the exit code, with its stderr in the message.
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
}

}  // namespace

TEST(StockCount, WorkbooksOfBothFormatsKeepTheirCodes)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("盘点.xlsx"));
    const QString xls = dir.filePath(QStringLiteral("盘点.xls"));
    // The code is written as text and the quantity as a number, the two cell types the reader has
    // to tell apart. The second data row has no quantity.
    runPython(QStringLiteral("import sys, openpyxl\n"
                             "wb = openpyxl.Workbook(); ws = wb.active\n"
                             "ws.append(['盘点数量', '商品编号']); ws.append([14, '000123']); ws.append([None, 'G2'])\n"
                             "wb.save(sys.argv[1])\n"),
              xlsx);
    // The same content in the older format. The missing quantity is a cell never written, where
    // the other script appends an empty value.
    runPython(QStringLiteral("import sys, xlwt\n"
                             "wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('Sheet1')\n"
                             "ws.write(0, 0, '盘点数量'); ws.write(0, 1, '商品编号')\n"
                             "ws.write(1, 0, 14); ws.write(1, 1, '000123'); ws.write(2, 1, 'G2')\n"
                             "wb.save(sys.argv[1])\n"),
              xls);
    for (const QString& file : {xlsx, xls}) {
        SCOPED_TRACE(file.toStdString());
        const std::optional<std::vector<ImportRow>> rows = readImportWorkbook(file);
        ASSERT_TRUE(rows);
        // Three rows were written and two come back, as the heading row is not data.
        ASSERT_EQ(rows->size(), 2u);
        // A number cell must read as "14", without a decimal part, and the text code must keep its
        // leading zeros, or it would name another product.
        EXPECT_EQ((*rows)[0].quantity, QStringLiteral("14"));
        EXPECT_EQ((*rows)[0].code, QStringLiteral("000123"));
        // An empty cell gives an empty string and the row is kept, so the import check can report
        // the missing quantity.
        EXPECT_EQ((*rows)[1].quantity, QString());
        EXPECT_EQ((*rows)[1].code, QStringLiteral("G2"));
    }
    // A file with the right extension but plain text inside: the reader must return no rows object
    // at all, which differs from a workbook that is merely empty.
    QFile text(dir.filePath(QStringLiteral("note.xlsx")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a workbook");
    // Closing writes the buffered text to disk before the reader opens the file by name.
    text.close();
    EXPECT_FALSE(readImportWorkbook(text.fileName()));
}
