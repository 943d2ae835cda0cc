// Losses and overflows: the lines at the captured cost, the save, the approval with its ledger
// rows, stock, batches, month totals and value, without any stock check; the round trip
// through the cancellation; one list of both kinds pending.

#include "common/documents/save_pipeline.h"
#include "posting/uncheck.h"
#include "common/text.h"
#include "stock/losses.h"
#include "stock/opening_stock.h"
#include "tests/posting/ledger_fixture.h"
#include "tests/stock/fixture.h"
#include "tests/stock/stock_oracle.h"

#include <gtest/gtest.h>

using namespace stock;
using common::documents::kBS;
using common::documents::kBY;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// Tests losses and overflows below the window: lines are drafted, checked and written, saved as a
// document, approved, cancelled and queried, with the tables read after each stage. The prefix of
// the number, BS or BY, selects the kind and with it the tables, so these two numbers steer the
// helpers of the fixture. A document needs its lines first, then the save, then the approval.
const QString kLoss = QStringLiteral("BS24031510001");
const QString kOverflow = QStringLiteral("BY24031510001");

// Adds opening stock and the steps from line to saved document to the common fixture. The batches
// are chosen so that amounts are easy to follow: G1 has 10 at 2.50 and G2 has 4 at 0.50, both in
// the main warehouse, while G3 has no stock at all.
struct LossFixture : stock_tests::Fixture {
    LossFixture()
    {
        // G1: batch A 10 at 2.50 in the main warehouse; G2: batch C 4 at 0.50.
        for (const auto& [goods, qty, price, batch] : {std::tuple{"G1", 10.0, 2.5, "A"}, std::tuple{"G2", 4.0, 0.5, "C"}}) {
            OpeningBatch e;
            e.product = QString::fromUtf8(goods);
            e.warehouse = kMain;
            e.quantity = qty;
            e.price = price;
            e.batch = QString::fromUtf8(batch);
            e.expiry = QStringLiteral("2026-01");
            // EXPECT and not ASSERT, because a constructor cannot use the returning form.
            EXPECT_EQ(addOpeningBatch(dm, state, e), QString());
        }
    }
    // A line written as the line dialog writes it, once its checks let it; 0 when they do not.
    std::int64_t write(const common::documents::LineDraft& d)
    {
        // Answers No to each question and swallows notices, so a line that would need a
        // confirmation counts as refused.
        struct Quiet : common::documents::Questions {
            bool confirm(const QString&) override { return false; }
            void notice(const QString&) override {}
        } ask;
        // The check comes before the write, as writeDraft is called here just for drafts that
        // passed. A return of 0 therefore means that the rules turned the line down.
        if (lossRules().checkLine(dm, state, d, ask) != common::documents::LineCheck::Write)
            return 0;
        return common::documents::writeDraft(dm, state, lossRules(), d).id;
    }
    common::documents::LineDraft draft(const QString& number, common::documents::LineRequest request,
                                       const QString& warehouse = kMain)
    {
        common::documents::DocContext doc;
        // The kind comes from the number, so a BY number leads to the overflow tables without a
        // further argument.
        doc.kind = &lossOrOverflowKind(number);
        doc.number = number;
        doc.date = QStringLiteral("2024-03-15");
        doc.warehouseCode = warehouse;
        doc.operatorName = state.curOperatorName;
        return common::documents::openDraft(dm, state, lossRules(), doc, std::move(request));
    }
    std::int64_t line(const DocStorage&, const QString& number, const char* goods, double qty, const char* batch,
                      const QString& warehouse = kMain)
    {
        common::documents::LineDraft d =
            draft(number, {.target = common::documents::LineTarget::EntryNew, .goods = QString::fromUtf8(goods)}, warehouse);
        // Quantity and batch are set on the opened draft; the price is left as openDraft found it,
        // which lets the tests check the captured cost.
        d.form.qty = qty;
        d.batch = {QString::fromUtf8(batch), QStringLiteral("2026-01"), QString(), QString()};
        return write(d);
    }
    // The line changed to that quantity without a batch, as the line dialog changes it.
    bool change(std::int64_t id, double qty)
    {
        // Opens an existing line of the loss document by its id. The batch is emptied as well, so
        // a change through this helper also clears the batch of the line.
        common::documents::LineDraft d = draft(kLoss, {.target = common::documents::LineTarget::EntryLine, .lineId = id});
        d.form.qty = qty;
        d.batch = {};
        return write(d) != 0;
    }
    common::documents::SaveOutcome save(const QString& number, const QString& warehouse = kMain)
    {
        const DocKind& kind = lossOrOverflowKind(number);
        common::documents::DocHeader h;
        h.number = number;
        h.date = QStringLiteral("2024-03-15");
        h.warehouse = warehouse;
        h.operatorName = state.curOperatorName;
        // The blanks around the note are there to be trimmed by the save; the tests look for the
        // note without them.
        h.note = QStringLiteral(" 过期 ");
        h.trade.handler = QStringLiteral("100001");
        // Counts the lines in the table that belongs to the kind, so the header agrees with what
        // was really written.
        h.lineCount = value(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(QString::fromLatin1(kind.stored().lineTable)), {number})
                          .toInt();
        return common::documents::saveDocument(dm, state, kind, lossRules(), h);
    }
    // Reads a single value as a number; text that is no number becomes 0.
    double figure(const char* sql, const db::Params& params = {}) { return value(sql, params).toDouble(); }
};

}  // namespace

// Follows the price and amount of a line from the first write to a later change. The price is
// captured from the warehouse when the line is written, and the amount is worked out from that
// stored price from then on.
TEST(Losses, LinesTakeTheWarehouseCostAndRefuseNoQuantity)
{
    LossFixture f;
    f.state.totalDecimals = 2;
    // Zero and negative quantities are both stopped by the check, so no row is written and the id
    // is 0.
    EXPECT_EQ(f.line(kBS, kLoss, "G1", 0, "A"), 0);
    EXPECT_EQ(f.line(kBS, kLoss, "G1", -1, "A"), 0);
    const std::int64_t id = f.line(kBS, kLoss, "G1", 3, "A-1");
    ASSERT_GT(id, 0);
    // The opening price of batch A, taken over by the line: 3 × 2.5 gives the amount of 7.5.
    EXPECT_EQ(f.figure("select bs_dj from jxc_bssp where id=?", {qint64(id)}), 2.5);
    EXPECT_EQ(f.figure("select bs_zje from jxc_bssp where id=?", {qint64(id)}), 7.5);
    // Compared through safeText because the batch is stored in the form that function gives it.
    EXPECT_EQ(f.value("select t_ph from jxc_bssp where id=?", {qint64(id)}), common::safeText(QStringLiteral("A-1")));
    // A product without a stock row in the warehouse is valued at 0.
    EXPECT_EQ(f.figure("select by_dj from jxc_bysp where id=?", {qint64(f.line(kBY, kOverflow, "G3", 2, "", kBranch))}), 0);

    // The amount follows the quantity at the captured price, rounded to the totals' decimals.
    f.dm.execSql(QStringLiteral("update jxc_bssp set bs_dj=1.005 where id=?"), {qint64(id)});
    // A refused change must leave the line as it is; the next call changes the same line to 1.
    EXPECT_FALSE(f.change(id, 0));
    ASSERT_TRUE(f.change(id, 1));
    EXPECT_EQ(f.value("select bs_zje from jxc_bssp where id=?", {qint64(id)}).toDouble(), 1.01);
    EXPECT_EQ(lossLineAmount(f.state, 1.005, 1), 1.01);
}

// Checks the refusals before a save, then what the save writes for each kind, and last that a
// single query returns the pending documents of both.
TEST(Losses, SaveRefusesWithoutGoodsAndListsBothKindsPending)
{
    LossFixture f;
    // With a count of 0 the missing goods are reported. The next call has one line, and its third
    // value, false, brings up the missing handler.
    EXPECT_EQ(common::documents::saveRefusal(lossKind(), {0, {}, true, true}), QStringLiteral("请选择商品！"));
    EXPECT_EQ(common::documents::saveRefusal(overflowKind(), {1, {}, false, true}), QStringLiteral("请选择经办人！"));
    f.line(kBS, kLoss, "G1", 1, "A");
    f.line(kBY, kOverflow, "G2", 1, "C");
    EXPECT_EQ(f.save(kLoss).number, kLoss);
    EXPECT_EQ(f.save(kOverflow).number, kOverflow);
    EXPECT_EQ(f.value("select bs_note from jxc_bsd"), QStringLiteral("过期"));
    EXPECT_EQ(f.value("select by_status from jxc_byd"), QStringLiteral("0"));
    // The log text holds the kind, the number and how many products the document has, here one.
    EXPECT_EQ(f.value("select count(*) from jxc_log where log_note=?",
                      {QStringLiteral("增加未审核商品报损单") + kLoss + QStringLiteral("，共1种商品")}),
              QStringLiteral("1"));

    // Asked with the loss kind, the query still returns the overflow too. The last column carries
    // the type, which is how the rows are told apart, with the loss first.
    const auto [sql, params] = lossRules().pendingQuery(f.state, lossKind(), {});
    db::Statement st(f.dm.ADOConn, sql);
    st.bind(params);
    QStringList listed;
    while (st.step())
        listed << st.value(st.columnCount() - 1).toText();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("商品报损"), QStringLiteral("商品报溢")}));
}

// Approves one document per case and compares ledger, stock, batch and value with figures worked
// out by hand. Stock may go below zero, since a loss is never held back for lack of it.
TEST(Losses, ApprovalPostsEachKindWithoutAStockCheck)
{
    // Each result starts from the opening stock. The first case takes 4 from 10 and leaves 6, at a
    // value of −4 × 2.5 = −10. The second takes 6 from 4 and leaves −2, at −6 × 0.5 = −3. In the
    // third the product falls to 9, while batch Z, which had no row, starts at −1.
    const struct {
        const char* name;
        bool overflow;
        const char* goods;
        double qty;
        const char* batch;
        const char* warehouse;
        double stock;      // kc_sl and kc_zsl after
        double batchQty;   // the batch after
        double value;      // the jxc_yyfy amount, 0 for none
    } cases[] = {
        {"loss within the stock", false, "G1", 4, "A", "100001", 6, 6, -10},
        {"loss beyond the stock goes negative", false, "G2", 6, "C", "100001", -2, -2, -3},
        {"loss of a batch that has no row", false, "G1", 1, "Z", "100001", 9, -1, -2.5},
        {"overflow", true, "G1", 2, "A", "100001", 12, 12, 5},
        {"overflow where there is no stock row, at no value", true, "G3", 2, "N", "100002", 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that every one starts from the same opening stock and
        // the same first number.
        LossFixture f;
        const DocStorage& kind = c.overflow ? kBY : kBS;
        const QString number = c.overflow ? kOverflow : kLoss;
        const QString house = QString::fromLatin1(c.warehouse);
        f.line(kind, number, c.goods, c.qty, c.batch, house);
        ASSERT_EQ(f.save(number, house).number, number);
        ASSERT_TRUE(approveLoss(f.dm, f.state, kind, number).approved());
        // Tried again before the figures are read, so anything posted twice would show in the
        // checks below.
        EXPECT_FALSE(approveLoss(f.dm, f.state, kind, number).approved()) << "a second approval posts nothing";

        // The ledger holds a loss as a negative quantity and an overflow as a positive one.
        const double sign = c.overflow ? 1 : -1;
        const db::Params goods{QString::fromUtf8(c.goods), house};
        EXPECT_EQ(f.figure("select count(*) from jxc_goodslist where gl_djh=?", {number}), 1);
        EXPECT_EQ(f.figure("select gl_sl from jxc_goodslist where gl_djh=?", {number}), sign * c.qty);
        EXPECT_EQ(f.value("select ghs_name from jxc_goodslist where gl_djh=?", {number}),
                  c.overflow ? QStringLiteral("商品报溢") : QStringLiteral("商品报损"));
        EXPECT_EQ(f.value("select gl_note from jxc_goodslist where gl_djh=?", {number}), QStringLiteral("过期"));
        EXPECT_EQ(f.figure("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", goods), c.stock);
        EXPECT_EQ(f.figure("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", goods), c.stock);
        EXPECT_EQ(f.figure("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and t_ph=?",
                           {QString::fromUtf8(c.goods), house, QString::fromUtf8(c.batch)}),
                  c.batchQty);
        // A document worth nothing gets no row at all, as with G3, which has no cost in the branch
        // warehouse.
        EXPECT_EQ(f.figure("select count(*) from jxc_yyfy where gl_djh=?", {number}), c.value == 0 ? 0 : 1);
        if (c.value != 0) {
            EXPECT_EQ(f.figure("select fy_je from jxc_yyfy where gl_djh=?", {number}), c.value);
            // The flag is 1 for a loss and 2 for an overflow, and the amount carries the matching
            // sign.
            EXPECT_EQ(f.value("select fy_flag from jxc_yyfy where gl_djh=?", {number}),
                      c.overflow ? QStringLiteral("2") : QStringLiteral("1"));
        }
        EXPECT_EQ(f.figure("select count(*) from jxc_xjyh where gl_djh=?", {number}), 0) << "never a cash row";
        EXPECT_EQ(f.value("select count(*) from jxc_log where log_note=?",
                          {(c.overflow ? QStringLiteral("增加已审核商品报溢单") : QStringLiteral("增加已审核商品报损单"))
                           + number + QStringLiteral("，共1种商品")}),
                  QStringLiteral("1"));
        stock_tests::expectStockConsistent(f.dm, f.state);
    }
}

// Compares the whole ledger before the approvals with the ledger after the cancellations. Loss and
// overflow share G1 and batch A, so each approval works on figures the other one has already
// moved.
TEST(Losses, ApproveThenCancelLeavesEveryFigureAsItWas)
{
    LossFixture f;
    f.line(kBS, kLoss, "G1", 3, "A");
    f.line(kBS, kLoss, "G2", 1, "C");
    f.line(kBY, kOverflow, "G1", 3, "A");
    ASSERT_EQ(f.save(kLoss).number, kLoss);
    ASSERT_EQ(f.save(kOverflow).number, kOverflow);
    // Taken after the saves, as the cancellation leads back to saved pending documents and not to
    // an empty database.
    const posting_tests::Snapshot before = posting_tests::ledgerSnapshot(f.dm);
    // An empty text means that the approval went through.
    EXPECT_EQ(lossRules().approve(f.dm, f.state, {kLoss, {}, 0}), QString());
    EXPECT_EQ(lossRules().approve(f.dm, f.state, {kOverflow, {}, 0}), QString());
    // The same quantity at the same price cancels out in stock, but both values are booked.
    EXPECT_EQ(f.figure("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}), 10);
    // Three lines but two rows: the value is booked once per document.
    EXPECT_EQ(f.figure("select count(*) from jxc_yyfy"), 2);
    stock_tests::expectStockConsistent(f.dm, f.state);

    posting_tests::ScriptedPrompts prompts;
    // Cancelled in the opposite order to the approvals, the overflow first.
    EXPECT_EQ(posting::unCheckOverflow(f.dm, f.state, prompts, kOverflow), posting::UnpostResult::Ok);
    EXPECT_EQ(posting::unCheckLoss(f.dm, f.state, prompts, kLoss), posting::UnpostResult::Ok);
    EXPECT_EQ(posting_tests::ledgerSnapshot(f.dm), before);
    EXPECT_EQ(f.value("select bs_status from jxc_bsd"), QStringLiteral("0"));
    EXPECT_EQ(f.figure("select count(*) from jxc_yyfy"), 0);
    stock_tests::expectStockConsistent(f.dm, f.state);
}

// Runs the loss query in its three views. The losses have 1, 2 and 4 pieces, so a total shows
// which documents went into it: the pending loss would add 4.
TEST(Losses, QueryViewsAndTheCountNoteRule)
{
    LossFixture f;
    // Two approved losses of G1, one noted as a count's loss; one pending loss.
    const QString counted = QStringLiteral("BS24031510002");
    const QString pending = QStringLiteral("BS24031510003");
    f.line(kBS, kLoss, "G1", 1, "A");
    f.line(kBS, counted, "G1", 2, "A");
    f.line(kBS, pending, "G1", 4, "A");
    for (const QString& n : {kLoss, counted, pending})
        ASSERT_EQ(f.save(n).number, n);
    // The note is replaced by SQL after the save because the save helper writes the same note on
    // each document. It has to be in place before the query, which tells count losses by it.
    f.dm.execSql(QStringLiteral("update jxc_bsd set bs_note='盘点库存报损' where gl_djh=?"), {counted});
    ASSERT_TRUE(approveLoss(f.dm, f.state, kBS, kLoss).approved());
    ASSERT_TRUE(approveLoss(f.dm, f.state, kBS, counted).approved());

    // Returns the values of one named column from the rows of a query, in their order. Quantities
    // pass through a double first, so that the text is the same however the database writes the
    // number.
    const auto rows = [&](const LossSearch& s, const char* field) {
        const auto [sql, params] = lossQuery(f.state, s);
        db::Statement st(f.dm.ADOConn, sql);
        st.bind(params);
        QStringList out;
        while (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                if (st.columnName(i) == QLatin1String(field))
                    out << (QLatin1String(field) == "sl" ? QString::number(st.value(i).toDouble()) : st.value(i).toText());
        return out;
    };
    // The same search is changed from step to step, so the view and the flag set earlier still
    // hold in the later ones.
    LossSearch s;
    s.from = QStringLiteral("2024-03-01");
    s.to = QStringLiteral("2024-03-15");
    // The later number comes first, and the pending loss is missing. Documents of the 15th are
    // found, so the end date counts as part of the range.
    EXPECT_EQ(rows(s, "gl_djh"), (QStringList{counted, kLoss}));
    s.view = LossView::Summary;
    EXPECT_EQ(rows(s, "sl"), QStringList{QStringLiteral("1")}) << "the count's loss is left out";
    // The flag turns the selection round: now the 2 pieces of the count's loss are summed and the
    // other loss is left out.
    s.countLossesOnly = true;
    EXPECT_EQ(rows(s, "sl"), QStringList{QStringLiteral("2")});
    s.view = LossView::Details;
    // Part of a number is enough as the key; 10002 finds BS24031510002.
    s.key = QStringLiteral("10002");
    EXPECT_EQ(rows(s, "gl_djh"), QStringList{counted});
    s.key.clear();
    // One day earlier as the end date, and the documents of the 15th drop out.
    s.to = QStringLiteral("2024-03-14");
    EXPECT_TRUE(rows(s, "gl_djh").isEmpty());
}
