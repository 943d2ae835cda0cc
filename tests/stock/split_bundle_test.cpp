// Splits and bundles: the wizard's rules, the save, the approval's ledger rows, stock, batches,
// averages and value difference, the round trip through the cancellation, the pickers' quick
// adds and the pending lines.

#include "common/documents/goods_picker.h"
#include "posting/uncheck.h"
#include "stock/opening_stock.h"
#include "stock/split_bundle.h"
#include "tests/posting/ledger_fixture.h"
#include "tests/stock/fixture.h"
#include "tests/stock/stock_oracle.h"

#include <gtest/gtest.h>

using namespace stock;
using common::documents::kCF;
using common::documents::kKB;
using common::documents::LineTarget;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

const QString kSplitNo = QStringLiteral("CF24031510001");
const QString kBundleNo = QStringLiteral("KB24031510001");

// Stands in for the user during quick adds: it agrees to whatever is asked and keeps the notices
// in order, so a test can check both their text and how many there were.
class NoteTaker : public common::documents::PickerQuestions {
public:
    bool confirm(const QString&) override { return true; }
    void notice(const QString& text) override { notices << text; }
    QStringList notices;
};

// Opening stock plus the steps of one document. The stock is entered through addOpeningBatch(), so
// batches, warehouse stock and product totals agree before a test starts. A document is then built
// in a fixed order: line() for its lines, save() for the header that counts them, then the
// approval in the test.
struct ConversionFixture : stock_tests::Fixture {
    ConversionFixture()
    {
        // G1 splits into 4 each: batch A 10 at 10 in the main warehouse; G2 4 at 0.5 there.
        dm.execSql(QStringLiteral("update jxc_goods set g_clxs=4 where g_sn='G1'"));
        opening("G1", kMain, 10, 10, "A");
        opening("G2", kMain, 4, 0.5, "C");
    }
    // ASSERT_EQ leaves just this function. A refused batch is reported as a failure, but the
    // constructor or test that called it runs on with the stock missing.
    void opening(const char* goods, const QString& warehouse, double qty, double price, const char* batch)
    {
        OpeningBatch e;
        e.product = QString::fromUtf8(goods);
        e.warehouse = warehouse;
        e.quantity = qty;
        e.price = price;
        e.batch = QString::fromUtf8(batch);
        e.expiry = QStringLiteral("2026-01");
        ASSERT_EQ(addOpeningBatch(dm, state, e), QString());
    }
    // Writes a pending line straight into the table, past the pickers and the line rules, so a
    // test can also store what those would not offer, such as a goods code that does not exist.
    // The line belongs to the current operator, and its amount is price * qty without rounding.
    // The returned id addresses the line in later calls.
    std::int64_t line(const DocStorage& kind, const QString& number, const char* goods, double qty, double price,
                      const QString& warehouse, const char* batch = "N")
    {
        const QString p = QString::fromLatin1(kind.columnPrefix);
        // The table name and the column prefix come from the kind, so one statement serves splits
        // and bundles. Names cannot be bound as parameters and are therefore put into the text,
        // while the values are bound.
        dm.execSql(QStringLiteral("insert into %1 (gl_djh, g_sn, %2dj, %2sl, %2zje, ck_sn, a_name, t_ph, t_yxq) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, '2026-01')")
                       .arg(QString::fromLatin1(kind.lineTable), p),
                   {number, QString::fromUtf8(goods), price, qty, price * qty, warehouse, state.curOperatorName,
                    QString::fromUtf8(batch)});
        // Has to follow the insert directly, as the connection remembers just the id of its latest
        // insert.
        return dm.ADOConn.lastInsertId();
    }
    // Saves the header over lines already written, so line() has to be called first. A test passes
    // the source of a split or the product of a bundle as the product; the warehouse is the main
    // one unless named.
    common::documents::SaveOutcome save(const DocKind& kind, const QString& number, const WizardProduct& product,
                                        const QString& warehouse = kMain)
    {
        common::documents::DocHeader h;
        h.number = number;
        h.date = QStringLiteral("2024-03-15");
        h.warehouse = warehouse;
        h.operatorName = state.curOperatorName;
        // The blanks around the note are there to be trimmed: the split test expects the stored
        // note without them.
        h.note = QStringLiteral(" 分装 ");
        h.trade.handler = QStringLiteral("100001");
        // Counts the lines under the number whoever owns them, reading the table that belongs to
        // the kind.
        h.lineCount = value(QStringLiteral("select count(*) from %1 where gl_djh=?")
                                .arg(QString::fromLatin1(kind.stored().lineTable)),
                            {number})
                          .toInt();
        return saveConversion(dm, state, kind, h, product);
    }
    // By default 2 pieces of G1 from batch A at a cost of 10, so the source of a split is worth 20
    // in the tests below.
    WizardProduct source(double qty = 2) const
    {
        return {QStringLiteral("G1"), 10, qty, {QStringLiteral("A"), QStringLiteral("2026-01"), QString(), QString()}};
    }
    double figure(const char* sql, const db::Params& params = {}) { return value(sql, params).toDouble(); }
    // Flattens a whole result into one string, with @ between fields and ; between rows, so that
    // several rows compare in one step. No rows give an empty string, and the order is that of the
    // query.
    QString rows(const char* sql)
    {
        db::Statement st(dm.ADOConn, QString::fromUtf8(sql));
        QStringList out;
        while (st.step()) {
            QStringList fields;
            for (int i = 0; i < st.columnCount(); ++i)
                fields << st.value(i).toText();
            out << fields.join(u'@');
        }
        return out.join(u';');
    }
};

}  // namespace

TEST(Splits, ApprovalBooksTheValueDifferenceAsAnExpense)
{
    const struct {
        const char* name;
        // The source is worth 2 * 10 = 20. Eight targets at 3 make 24 and an expense of 4; at
        // 2.125 they make 17 and an expense of -3; at 2.5 they make 20 and no expense row. The
        // booked figure is thus target value minus source value.
        double price;      // of 8 targets G2
        double expense;    // 0 for no expense row
    } cases[] = {
        {"targets worth more than the source", 3, 4},
        {"targets worth less", 2.125, -3},
        {"equal values book nothing", 2.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionFixture f;
        f.line(kCF, kSplitNo, "G2", 8, c.price, kMain);
        ASSERT_EQ(f.save(splitKind(), kSplitNo, f.source()).number, kSplitNo);
        EXPECT_EQ(f.value("select cf_note from jxc_cfd"), QStringLiteral("分装"));
        // The save counts the document's lines alone, here one. The approval's entry further down
        // counts the source as well and so names two products.
        EXPECT_EQ(f.value("select log_note from jxc_log order by id desc limit 1"),
                  QStringLiteral("增加未审核拆分单") + kSplitNo + QStringLiteral("，共1种商品"));

        ASSERT_TRUE(approveSplit(f.dm, f.state, kSplitNo).posted);
        EXPECT_FALSE(approveSplit(f.dm, f.state, kSplitNo).posted) << "a second approval posts nothing";
        // The source leaves the ledger with negative figures: -2 pieces at 10 make -20. The
        // targets come in with positive ones.
        EXPECT_EQ(f.figure("select gl_zje from jxc_goodslist where gl_djh=? and g_sn='G1'", {kSplitNo}), -20);
        EXPECT_EQ(f.figure("select gl_sl from jxc_goodslist where gl_djh=? and g_sn='G1'", {kSplitNo}), -2);
        EXPECT_EQ(f.value("select ghs_name from jxc_goodslist where gl_djh=? and g_sn='G2'", {kSplitNo}),
                  QStringLiteral("拆分入库"));
        // Warehouse stock, batch and product total have to move together: G1 goes from 10 to 8 in
        // the warehouse and in batch A, and G2 from 4 to 12 in the warehouse and on the product.
        EXPECT_EQ(f.figure("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}), 8);
        EXPECT_EQ(f.figure("select t_sl from jxc_tkc where g_sn='G1' and t_ph='A'"), 8);
        EXPECT_EQ(f.figure("select kc_sl from jxc_kcsp where g_sn='G2' and ck_sn=?", {kMain}), 12);
        EXPECT_EQ(f.figure("select g_kc from jxc_goods where g_sn='G2'"), 12);
        EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("1"));
        // A missing row reads as an empty text, which tells "no expense booked" apart from an
        // expense of 0.
        const QString expense = f.value("select fy_je from jxc_yyfy where gl_djh=?", {kSplitNo});
        if (c.expense == 0) {
            EXPECT_TRUE(expense.isEmpty());
        } else {
            EXPECT_EQ(expense.toDouble(), c.expense);
            EXPECT_EQ(f.value("select fy_note from jxc_yyfy where gl_djh=?", {kSplitNo}),
                      QStringLiteral("拆分单") + kSplitNo + QStringLiteral("成本差额"));
        }
        EXPECT_EQ(f.value("select log_note from jxc_log order by id desc limit 1"),
                  QStringLiteral("增加已审核商品拆分单") + kSplitNo + QStringLiteral("，共2种商品"));
        stock_tests::expectStockConsistent(f.dm, f.state);
    }
}

TEST(Splits, TargetsTakeTheirAverageOverEveryWarehouseAndTheSourceKeepsItsOwn)
{
    ConversionFixture f;
    // Read before the approval and compared as text afterwards: taking stock out of G1 must leave
    // the average on the product as it was.
    const QString sourceAverage = f.value("select g_pjjj from jxc_goods where g_sn='G1'");
    // G2: 4 at 0.5 in the main warehouse, 8 at 3 arriving in the branch: (2 + 24) / 12.
    f.line(kCF, kSplitNo, "G2", 8, 3, kBranch);
    // G3 has no stock anywhere: its line cost.
    f.line(kCF, kSplitNo, "G3", 2, 1.5, kBranch);
    f.save(splitKind(), kSplitNo, f.source());
    ASSERT_TRUE(approveSplit(f.dm, f.state, kSplitNo).posted);
    // 26 / 12 = 2.1666..., kept to two decimals. An average over the branch alone would be 3, as
    // its own stock row shows below.
    EXPECT_EQ(f.figure("select g_pjjj from jxc_goods where g_sn='G2'"), 2.17);
    EXPECT_EQ(f.figure("select g_pjjj from jxc_goods where g_sn='G3'"), 1.5);
    EXPECT_EQ(f.value("select g_pjjj from jxc_goods where g_sn='G1'"), sourceAverage);
    EXPECT_EQ(f.figure("select kc_cbj from jxc_kcsp where g_sn='G2' and ck_sn=?", {kBranch}), 3)
        << "a new stock row starts at the line's cost";
}

TEST(Splits, BundlesApproveCancelApproveRoundTrips)
{
    // The kinds are told apart by address, which works because splitKind() and bundleKind() hand
    // out references to the same objects on each call.
    for (const DocKind* kind : {&splitKind(), &bundleKind()}) {
        const bool bundle = kind == &bundleKind();
        SCOPED_TRACE(bundle ? "bundle" : "split");
        ConversionFixture f;
        const QString number = bundle ? kBundleNo : kSplitNo;
        WizardProduct product = f.source();
        if (bundle) {
            // The components are worth 3 * 10 + 2 * 0.5 = 31, which makes 15.5 for each of the two
            // bundles. bundleCost() reads the stored lines, so they have to be written before it
            // is asked.
            f.line(kKB, number, "G1", 3, 10, kMain, "A");
            f.line(kKB, number, "G2", 2, 0.5, kMain, "C");
            product = {QStringLiteral("G3"), bundleCost(f.dm, number, 2).unit, 2, {QStringLiteral("K1"), {}, {}, {}}};
        } else {
            f.line(kCF, number, "G2", 8, 3, kBranch);
        }
        // The header's warehouse differs in meaning. For a bundle it is where the product arrives,
        // here the branch; for a split it is where the source is taken from, and the target line
        // names the branch itself.
        f.save(*kind, number, product, bundle ? kBranch : kMain);
        // Stock rows the approval created stay behind, empty, as the cancellation leaves them.
        const auto figures = [&f] {
            // Five parts joined by #: warehouse stock, product totals, batches, month figures and
            // the ids of ledger rows of splits and bundles. Rows whose figures are zero are left
            // out, so a row emptied by the cancellation compares equal to one that was never
            // there.
            return f.rows("select g_sn, ck_sn, kc_sl, kc_zsl from jxc_kcsp where kc_sl<>0 or kc_zsl<>0 order by g_sn, ck_sn")
                   + u'#' + f.rows("select g_sn, g_kc from jxc_goods order by g_sn") + u'#'
                   + f.rows("select g_sn, ck_sn, t_ph, t_sl from jxc_tkc where t_sl<>0 order by id") + u'#'
                   + f.rows("select js_rq, ck_sn, js_sl, js_zje from jxc_kcjs where js_sl<>0 or js_zje<>0 order by id")
                   + u'#' + f.rows("select id from jxc_goodslist where gl_djh like 'CF%' or gl_djh like 'KB%'");
        };
        const QString before = figures();
        ASSERT_TRUE(approveConversion(f.dm, f.state, number).posted);
        posting_tests::ScriptedPrompts prompts;
        // Each kind has its own cancel function with the same signature, while approveConversion()
        // serves both and is given nothing but the number.
        const auto cancel = bundle ? posting::unCheckBundle : posting::unCheckSplit;
        ASSERT_EQ(cancel(f.dm, f.state, prompts, number), posting::UnpostResult::Ok);
        EXPECT_EQ(figures(), before);
        // For the split this checks a real removal, since its approval booked 8 * 3 - 20 = 4. For
        // the bundle 2 * 15.5 equals the components' 31, so there was no difference to book.
        EXPECT_TRUE(f.value("select id from jxc_yyfy where gl_djh=?", {number}).isEmpty());
        ASSERT_TRUE(approveConversion(f.dm, f.state, number).posted) << "approving again posts anew";
        // The second approval has to start from clean figures. Had the cancellation left the first
        // arrival in the branch, the stock would be 4 bundles or 16 split pieces.
        EXPECT_EQ(f.figure(bundle ? "select kc_sl from jxc_kcsp where g_sn='G3' and ck_sn='100002'"
                                  : "select kc_sl from jxc_kcsp where g_sn='G2' and ck_sn='100002'"),
                  bundle ? 2 : 8);
        stock_tests::expectStockConsistent(f.dm, f.state);
    }
}

TEST(Bundles, TheDivisionsRemainderIsBookedAndTheCostSavedUnrounded)
{
    ConversionFixture f;
    // Components worth 100 for 3 bundles.
    f.line(kKB, kBundleNo, "G1", 5, 10, kMain, "A");
    // 5 * 10 + 4 * 12.5 = 100. The line price of 12.5 differs from G2's stock cost of 0.5 on
    // purpose: the ledger row checked below leaves at -50, so the line's price decides.
    f.line(kKB, kBundleNo, "G2", 4, 12.5, kMain, "C");
    const BundleCost cost = bundleCost(f.dm, kBundleNo, 3);
    EXPECT_EQ(cost.total, 100);
    EXPECT_DOUBLE_EQ(cost.unit, 100.0 / 3);
    f.save(bundleKind(), kBundleNo, {QStringLiteral("G3"), cost.unit, 3, {}});
    // The unit cost of 100 / 3 is stored with eight decimals and not cut to a money amount. The
    // small rest this leaves is what the next figures depend on.
    EXPECT_EQ(f.value("select kb_cbj from jxc_kbd"), QStringLiteral("33.33333333"));
    ASSERT_TRUE(approveBundle(f.dm, f.state, kBundleNo).posted);
    // 3 * 33.33333333 = 99.99999999, which is 0.00000001 less than the components' 100. The
    // expense row further down takes that difference with a minus sign, so the ledger rows and the
    // expense add up.
    EXPECT_EQ(f.figure("select gl_zje from jxc_goodslist where gl_djh=? and g_sn='G3'", {kBundleNo}), 99.99999999);
    EXPECT_EQ(f.figure("select gl_zje from jxc_goodslist where gl_djh=? and g_sn='G2'", {kBundleNo}), -50);
    EXPECT_EQ(f.value("select ghs_name from jxc_goodslist where gl_djh=? and g_sn='G1'", {kBundleNo}),
              QStringLiteral("被捆绑出库"));
    EXPECT_EQ(f.figure("select fy_je from jxc_yyfy where gl_djh=?", {kBundleNo}), -0.00000001);
    EXPECT_EQ(f.value("select fy_note from jxc_yyfy where gl_djh=?", {kBundleNo}),
              QStringLiteral("捆绑单") + kBundleNo + QStringLiteral("成本差额"));
    // The bundle uses G2's whole stock of 4, so a component may be taken down to exactly zero.
    EXPECT_EQ(f.figure("select kc_sl from jxc_kcsp where g_sn='G2' and ck_sn=?", {kMain}), 0);
    // Two components and the bundle product make three.
    EXPECT_EQ(f.value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加已审核商品捆绑单") + kBundleNo + QStringLiteral("，共3种商品"));
    stock_tests::expectStockConsistent(f.dm, f.state);
}

TEST(Conversions, ApprovalRefusesAMissingGoodsOrWarehouseAndSettlesSharedNumbers)
{
    ConversionFixture f;
    // G9 is not among the goods. The save still accepts the line; the check comes with the
    // approval, which refuses and leaves the document pending with status 0.
    f.line(kCF, kSplitNo, "G9", 8, 3, kMain);
    f.save(splitKind(), kSplitNo, f.source());
    ConversionPosting p = approveSplit(f.dm, f.state, kSplitNo);
    EXPECT_FALSE(p.posted);
    EXPECT_EQ(p.refusal, QStringLiteral("单据中的商品“G9”不存在，不能审核！"));
    EXPECT_EQ(f.value("select cf_status from jxc_cfd"), QStringLiteral("0"));
    // Repairs the goods and breaks the warehouse instead, so the second refusal can come from the
    // warehouse alone. There is one line so far, so the update needs no condition.
    f.dm.execSql(QStringLiteral("update jxc_cfsp set g_sn='G2', ck_sn='999999'"));
    EXPECT_EQ(approveSplit(f.dm, f.state, kSplitNo).refusal, QStringLiteral("单据中的仓库“999999”不存在，不能审核！"));

    // Another operator's pending header under the same number moves on with its lines.
    f.dm.execSql(QStringLiteral("update jxc_cfsp set ck_sn=?"), {kMain});
    // The number alone no longer identifies a document from here on: header and lines belong
    // together by number and a_name. The new line of G3 has to follow the other header and not the
    // document being approved.
    f.dm.execSql(QStringLiteral("insert into jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, cf_status, a_name, u_sn) "
                                "values (?, ?, '2024-03-15', 'G1', 10, 1, 0, 'other', '100001')"),
                 {kSplitNo, kMain});
    f.dm.execSql(QStringLiteral("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name) "
                                "values (?, 'G3', 1, 4, 4, ?, 'other')"),
                 {kSplitNo, kMain});
    ASSERT_TRUE(approveSplit(f.dm, f.state, kSplitNo).posted);
    // The approved document keeps its number, and the other operator's header and line both get
    // the next one, 10002 after 10001 at the end, still pending.
    EXPECT_EQ(f.value("select gl_djh from jxc_cfd where a_name='other'"), QStringLiteral("CF24031510002"));
    EXPECT_EQ(f.value("select cf_status from jxc_cfd where a_name='other'"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select gl_djh from jxc_cfsp where a_name='other'"), QStringLiteral("CF24031510002"));
    // G3 occurs just on the other operator's line, so the absence of a ledger row shows that this
    // line was not posted along.
    EXPECT_TRUE(f.value("select id from jxc_goodslist where g_sn='G3'").isEmpty());
}

TEST(Conversions, WizardAndLineRefusals)
{
    const struct {
        const char* name;
        bool bundle;
        // In order: a warehouse is there, the product is there, the quantity, the batch's stock
        // and the warehouse's stock. A split has to fit both stocks: 5 passes with 5 and 9, while
        // 6 with 5 and 9 or 5 with 9 and 4 is refused. For a bundle the two stocks are ignored.
        NextChecks checks;
        const char* refusal;
    } next[] = {
        {"no warehouse", false, {false, true, 1, 5, 5}, "请添加仓库信息！"},
        {"no source", false, {true, false, 1, 5, 5}, "被拆分商品不存在，请选择被拆分商品！"},
        {"no quantity", false, {true, true, 0, 5, 5}, "拆分数量必须大于0！"},
        {"the whole batch", false, {true, true, 5, 5, 9}, ""},
        {"one more than the batch", false, {true, true, 6, 5, 9}, "拆分数量不允许大于库存数量！"},
        {"more than the warehouse", false, {true, true, 5, 9, 4}, "拆分数量不允许大于库存数量！"},
        {"no bundle product", true, {true, false, 1, 0, 0}, "捆绑成的商品不存在，请选择捆绑成的商品！"},
        {"no bundle quantity", true, {true, true, 0, 0, 0}, "捆绑数量必须大于0！"},
        {"bundles check no stock", true, {true, true, 50, 0, 0}, ""},
    };
    for (const auto& c : next) {
        SCOPED_TRACE(c.name);
        // An empty text means that the wizard may go on.
        EXPECT_EQ(c.bundle ? bundleNextRefusal(c.checks) : splitNextRefusal(c.checks), QString::fromUtf8(c.refusal));
    }
    // The second argument says whether the product has been chosen and the third is its quantity.
    // Both are needed before lines can be added, and the text depends on the kind.
    EXPECT_EQ(addLinesRefusal(kCF, false, 1), QStringLiteral("请选择被拆分商品！"));
    EXPECT_EQ(addLinesRefusal(kCF, true, 0), QStringLiteral("被拆分商品数量必须大于0！"));
    EXPECT_EQ(addLinesRefusal(kKB, true, 0), QStringLiteral("捆绑成的商品数量必须大于0！"));
    EXPECT_EQ(addLinesRefusal(kKB, true, 1), QString());

    // The stock is an inclusive limit, and fractions are allowed: 0.5 out of 0.5 passes and 0.6
    // does not. A split's target brings goods in, so its check below takes no stock at all.
    const struct {
        double quantity, stock;
        const char* refusal;
    } component[] = {
        {0, 5, "数量不能为0或负数，重新输入！"},
        {0.5, 0.5, ""},
        {0.6, 0.5, "被捆绑商品的数量不能大于库存数量！"},
    };
    for (const auto& c : component)
        EXPECT_EQ(componentLineRefusal(c.quantity, c.stock), QString::fromUtf8(c.refusal));
    EXPECT_EQ(targetLineRefusal(-1), QStringLiteral("数量不能为0或负数，重新输入！"));

    stock_tests::Fixture f;
    // 3.333 * 3 = 9.999 becomes 10.00 with two decimals, and 1.25 * 3 = 3.75 becomes 4 with none.
    // With roundTotals off the number of decimals is ignored and 3.75 stays.
    f.state.roundTotals = true;
    f.state.totalDecimals = 2;
    EXPECT_EQ(conversionAmount(f.state, 3.333, 3), 10.00);
    f.state.totalDecimals = 0;
    EXPECT_EQ(conversionAmount(f.state, 1.25, 3), 4);
    f.state.roundTotals = false;
    EXPECT_DOUBLE_EQ(conversionAmount(f.state, 1.25, 3), 3.75);

}

TEST(Splits, SourcesAndQuantitiesFollowTheCoefficient)
{
    ConversionFixture f;
    f.opening("G2", kBranch, 3, 1, "D");
    // Inserted directly because the batch has to be empty from the start: a row with quantity 0
    // must not be offered as a source.
    f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_sl, t_ph) values ('G1', ?, 0, 'EMPTY')"), {kMain});
    // Runs the query as a picker would, with its own parameters, and reduces a row to goods and
    // batch, such as G1/A.
    const auto listed = [&](const QString& warehouse) {
        const auto [sql, params] = splitSourcesQuery(warehouse, kSplitNo);
        db::Statement st(f.dm.ADOConn, sql);
        st.bind(params);
        QStringList rows;
        while (st.step())
            rows << st.value(1).toText() + u'/' + st.value(4).toText();
        return rows;
    };
    // G2 has no coefficient; G1's empty batch stays out.
    EXPECT_EQ(listed(kMain), QStringList{QStringLiteral("G1/A")});
    EXPECT_EQ(listed(kBranch), QStringList());
    // Makes G1 a target of the same number. A product cannot be split into itself, so its batch
    // drops out of the list although it still has stock.
    f.line(kCF, kSplitNo, "G1", 1, 1, kMain);
    EXPECT_EQ(listed(kMain), QStringList()) << "a target of the number is no source";

    f.dm.execSql(QStringLiteral("delete from jxc_cfsp"));
    // The price of 2.5 lets the amount show whether it was worked out again: the new quantity is 4
    // * 3 = 12 and the amount 12 * 2.5 = 30.
    const std::int64_t a = f.line(kCF, kSplitNo, "G2", 1, 2.5, kMain);
    f.line(kCF, kSplitNo, "G3", 7, 1, kBranch);
    // Gives the second line to another operator under the same number. The reset goes by number
    // and operator, so this line keeps its 7.
    f.dm.execSql(QStringLiteral("update jxc_cfsp set a_name='other' where g_sn='G3'"));
    resetSplitLineQuantities(f.dm, kSplitNo, f.state.curOperatorName, 4, 3);
    EXPECT_EQ(f.figure("select cf_sl from jxc_cfsp where id=?", {qint64(a)}), 12);
    EXPECT_EQ(f.figure("select cf_zje from jxc_cfsp where id=?", {qint64(a)}), 30);
    EXPECT_EQ(f.figure("select cf_sl from jxc_cfsp where g_sn='G3'"), 7) << "another operator's line stays";
}

TEST(Conversions, TheGoodsPanelOrdersByTheColumnAsked)
{
    ConversionFixture f;
    f.opening("G3", kBranch, 7, 1.25, "B");
    // Reduces the list to its goods codes in the order returned, which is the one thing this test
    // looks at.
    const auto listed = [&](const PanelOrder& order) {
        const auto [sql, params] = bundleProductsQuery(kBundleNo, order);
        db::Statement st(f.dm.ADOConn, sql);
        st.bind(params);
        QStringList rows;
        while (st.step())
            rows << st.value(1).toText();
        return rows.join(u',');
    };
    // G1 10 of batch A at 10, G2 4 of C at 0.5, G3 7 of B at 1.25; 口罩 G2 < 注射器 G1 < 纱布 G3.
    const struct {
        // A name that is not one of the known columns gives the same order as an empty one, by
        // goods code. A column to sort by cannot be bound as a value, so the choice has to be made
        // from known names before the text is built.
        const char* field;
        // Descending is tried on columns whose reversed order differs from the default one:
        // quantities 10, 7, 4 give G1, G3, G2. Names sort by character code and not by
        // pronunciation.
        bool descending;
        const char* expected;
    } cases[] = {
        {"", false, "G1,G2,G3"},         {"t_sl", true, "G1,G3,G2"},     {"kc_sl", false, "G2,G3,G1"},
        {"t_ph", false, "G1,G3,G2"},     {"kc_cbj", true, "G1,G3,G2"},   {"g_name", false, "G2,G1,G3"},
        {"g_sn", true, "G3,G2,G1"},      {"g_sn desc; --", false, "G1,G2,G3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed({QString::fromUtf8(c.field), c.descending}), QString::fromUtf8(c.expected)) << c.field;
    // A split source list has no stock row to order by.
    const auto [sql, params] = splitSourcesQuery(kMain, kSplitNo, {QStringLiteral("kc_cbj"), true});
    // The same request on the split list still runs and returns its row. Ordering by a column the
    // query does not have would make it fail.
    EXPECT_EQ(f.value(sql, params), QStringLiteral("1"));
}

TEST(Conversions, PickersQuickAddAndTransferWithTheirWarehouses)
{
    ConversionFixture f;
    f.opening("G2", kBranch, 0.5, 1, "H");
    NoteTaker ask;
    common::documents::PickContext context;
    context.doc.kind = &splitKind();
    context.doc.number = kSplitNo;
    context.doc.date = QStringLiteral("2024-03-15");
    context.doc.warehouseCode = kMain;
    context.doc.operatorName = f.state.curOperatorName;

    // Without a coefficient a target comes once, at its cost in the warehouse.
    const SplitTargetVariant none(QStringLiteral("G1"), 0);
    ASSERT_TRUE(none.quickAdd(f.dm, f.state, context, {QStringLiteral("G2"), 0, 0, false}, ask));
    EXPECT_EQ(f.figure("select ts_sl from jxc_tempspxf"), 1);
    // 0.5 is G2's cost in the main warehouse, the one named in the context. In the branch it would
    // be 1.
    EXPECT_EQ(f.figure("select ts_dj from jxc_tempspxf"), 0.5);
    // The scratch row carries the warehouse code in ghs_sn, and the target is given the expiry
    // text 0000-00.
    EXPECT_EQ(f.value("select ghs_sn || '/' || t_yxq from jxc_tempspxf"), kMain + QStringLiteral("/0000-00"));
    const SplitTargetVariant four(QStringLiteral("G1"), 4);
    ASSERT_TRUE(four.quickAdd(f.dm, f.state, context, {QStringLiteral("G2"), 0, 0, false}, ask));
    EXPECT_EQ(f.figure("select ts_sl from jxc_tempspxf order by id desc limit 1"), 4);
    // The transfer moves what the scratch table holds for the document, including the row added
    // through the other variant. The two rows of G2 stay separate lines of 1 and 4 and are not
    // added up.
    const common::documents::TransferOutcome moved =
        common::documents::transferScratch(f.dm, f.state, four.transfer(f.state), context.doc);
    EXPECT_EQ(moved.number, kSplitNo);
    EXPECT_EQ(f.rows("select cf_sl, ck_sn from jxc_cfsp order by id"),
              QStringLiteral("1@100001;4@100001"));

    // One goods from two warehouses makes two components; a batch of 0.5 is too little.
    context.doc.kind = &bundleKind();
    context.doc.number = kBundleNo;
    const BundleComponentVariant component(QStringLiteral("G3"));
    ASSERT_TRUE(component.quickAdd(f.dm, f.state, context, {QStringLiteral("G2"), 0, 4, true}, ask));
    context.doc.warehouseCode = kBranch;
    // Batch H holds 0.5 in the branch. The call with 3 is refused too, and passes once the stored
    // row is raised to 3, so the check rests on the stored stock and not just on the figure handed
    // in.
    EXPECT_FALSE(component.quickAdd(f.dm, f.state, context, {QStringLiteral("G2"), 0, 0.5, true}, ask));
    EXPECT_FALSE(component.quickAdd(f.dm, f.state, context, {QStringLiteral("G2"), 0, 3, true}, ask));
    // One notice for each refused add, both with the same text.
    EXPECT_EQ(ask.notices, QStringList(2, QStringLiteral("被捆绑商品的数量不不足，不能添加！")));
    f.dm.execSql(QStringLiteral("update jxc_tkc set t_sl=3 where t_ph='H'"));
    ASSERT_TRUE(component.quickAdd(f.dm, f.state, context, {QStringLiteral("G2"), 0, 3, true}, ask));
    common::documents::transferScratch(f.dm, f.state, component.transfer(f.state), context.doc);
    // The picks name no batch: C and H were found through the warehouse that was current at each
    // add. The first line keeps 100001 although the context had moved to the branch before the
    // transfer.
    EXPECT_EQ(f.rows("select ck_sn, t_ph from jxc_kbsp order by id"), QStringLiteral("100001@C;100002@H"));

    // The bundle's own product is never listed.
    const common::documents::GoodsQuery q = component.goodsQuery(f.state, context.doc, {});
    // The condition is appended to the text, so the select has to end inside its where clause,
    // without an order of its own.
    EXPECT_EQ(f.value(QString(q.select + QStringLiteral(" and a.g_sn='G3'")), q.params), QString());
}

TEST(Conversions, PendingLinesTakeTheHeaderAlongAndKeepTheBundleCost)
{
    ConversionFixture f;
    const std::int64_t a = f.line(kKB, kBundleNo, "G1", 2, 10, kMain);
    const std::int64_t b = f.line(kKB, kBundleNo, "G2", 2, 0.5, kMain);
    // The lines make 2 * 10 + 2 * 0.5 = 21, which is 10.5 for each of the two bundles, the cost
    // saved here.
    f.save(bundleKind(), kBundleNo, {QStringLiteral("G3"), 10.5, 2, {}});

    common::documents::DocContext doc{&bundleKind(), common::documents::DocTarget::Pending, kBundleNo,
                                      QStringLiteral("2024-03-15"), kMain, QString(), f.state.curOperatorName};
    // Opens the stored line for editing by its id. The draft is a copy in memory: the new quantity
    // reaches the table with writeDraft() and not before.
    common::documents::LineDraft changed = common::documents::openDraft(
        f.dm, f.state, conversionLineRules(), doc, {.target = LineTarget::PendingLine, .lineId = a});
    EXPECT_EQ(changed.goods.code, QStringLiteral("G1"));
    changed.form.qtyChanged(4);
    common::documents::writeDraft(f.dm, f.state, conversionLineRules(), changed);
    // Has to come after the draft is written, because it sums the stored lines: (4 * 10 + 2 * 0.5)
    // / 2 = 20.5.
    recomputePendingBundleCost(f.dm, kBundleNo);
    EXPECT_EQ(f.figure("select kb_cbj from jxc_kbd"), 20.5);

    // Deleting brings the bundle cost up to date by itself: 2 * 0.5 = 1 is left for two bundles,
    // so 0.5 each. The result is false as long as a line remains.
    EXPECT_FALSE(deletePendingLine(f.dm, f.state, kKB, kBundleNo, a));
    EXPECT_EQ(f.figure("select kb_cbj from jxc_kbd"), 0.5);
    // With the last line the header goes too, which the result true reports and the log records. A
    // caller must not use the document after that.
    EXPECT_TRUE(deletePendingLine(f.dm, f.state, kKB, kBundleNo, b));
    EXPECT_TRUE(f.value("select id from jxc_kbd").isEmpty());
    EXPECT_EQ(f.value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("删除商品捆绑单：") + kBundleNo);
}
