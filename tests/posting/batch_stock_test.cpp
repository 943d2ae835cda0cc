// Batch stock moved by postings, and the check that the batches a document takes out suffice.

#include "common/run_state.h"
#include "posting/batch_stock.h"
#include "tests/posting/settings.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using posting::Batch;
using testing_support::TestDatabase;

namespace {

const QString kWarehouse = QStringLiteral("100001");

// Puts the batch table into one string, in order of creation. A NULL in one of the joined columns
// would make the whole row NULL, and group_concat would drop it silently. Production date and the
// fourth batch value are not shown, so they need a check of their own.
QString batchRows(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral(R"(
        select group_concat(row, ' | ') from (
            select g_sn || ' ' || t_ph || ' ' || t_yxq || ' ' || t_sl || ' ' || t_jhrq as row
            from jxc_tkc order by id) s)"));
}

}  // namespace

TEST(BatchStock, AddAndSubtractCreateTheBatchRowOnFirstUse)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // These values together with product and warehouse pick the batch row. The second call below
    // repeats them all and adds to the same row: 10 + 5 = 15.
    const Batch batch{.ph = "P1", .yxq = "2024-01-31", .scrq = "2022-01-01", .mjph = "M1"};
    posting::addBatchStock(dm, "A", kWarehouse, 10, batch);
    posting::addBatchStock(dm, "A", kWarehouse, 5, batch);
    Batch laterExpiry = batch;
    // Only the expiry date differs, which is enough for a separate row.
    laterExpiry.yxq = "2024-06-30";
    posting::addBatchStock(dm, "A", kWarehouse, 2, laterExpiry);
    EXPECT_EQ(batchRows(dm), QStringLiteral("A P1 2024-01-31 15.0 2022-08-28 | A P1 2024-06-30 2.0 2022-08-28"));

    // 15 - 17 leaves -2: the function itself neither refuses a shortage nor removes the row.
    posting::subBatchStock(dm, "A", kWarehouse, 17, batch);
    posting::subBatchStock(dm, "B", kWarehouse, 4, {.ph = "P2"});   // no row yet
    posting::addBatchStock(dm, "C", kWarehouse, 0, batch);            // nothing at all
    // Product B got a row on its first subtraction, starting from zero; the two blanks after P2
    // enclose its empty expiry date. Product C has no row, because a quantity of 0 creates none.
    EXPECT_EQ(batchRows(dm), QStringLiteral("A P1 2024-01-31 -2.0 2022-08-28 | A P1 2024-06-30 2.0 2022-08-28 | "
                                            "B P2  -4.0 2022-08-28"));
    // With a NULL in either column the joined value would be NULL instead of a lone slash.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select t_scrq || '/' || t_mjph from jxc_tkc where g_sn='B'")),
              QStringLiteral("/")) << "absent batch values are stored as empty texts";
}

namespace {

struct SaleLine {
    const char* product;
    const char* ph;
    double quantity;
};

// The default warehouse is the one the check is asked about, so a case names a warehouse only to
// place its stock elsewhere.
struct BatchRow {
    const char* product;
    const char* ph;
    double quantity;
    const char* warehouse = "100001";
};

struct SufficiencyCase {
    const char* name;
    std::vector<SaleLine> lines;
    std::vector<BatchRow> stock;
    const char* shortProduct;   // "" when every batch suffices
};

// A batch counts as short only when its row holds more than zero but less than the document takes
// out in total. Missing, empty and negative batches are passed over. Lines are summed first: 3 + 3
// = 6 against 5 is short, though each line alone would fit. In doubles 0.1 + 0.2 comes out
// slightly above 0.3, so the comparison must not see that residue.
const SufficiencyCase kSufficiencyCases[] = {
    {"a batch holding less", {{"A", "P1", 8}}, {{"A", "P1", 5}}, "A"},
    {"enough stock", {{"A", "P1", 5}}, {{"A", "P1", 5}}, ""},
    {"a batch without a row", {{"A", "P1", 8}}, {}, ""},
    {"a batch holding nothing", {{"A", "P1", 8}}, {{"A", "P1", 0}}, ""},
    {"a batch below zero", {{"A", "P1", 8}}, {{"A", "P1", -1}}, ""},
    {"two lines of one batch are summed", {{"A", "P1", 3}, {"A", "P1", 3}}, {{"A", "P1", 5}}, "A"},
    {"summed fractions leave no residue", {{"A", "P1", 0.1}, {"A", "P1", 0.2}}, {{"A", "P1", 0.3}}, ""},
    {"another batch of the product", {{"A", "P1", 8}}, {{"A", "P2", 5}}, ""},
    {"the batch in another warehouse", {{"A", "P1", 8}}, {{"A", "P1", 5, "100002"}}, ""},
    {"the first product by code", {{"C", "P1", 8}, {"B", "P1", 8}}, {{"C", "P1", 5}, {"B", "P1", 5}}, "B"},
    {"the pseudo product is never short", {{"00000000", "", 8}}, {{"00000000", "", 5}}, ""},
};

}  // namespace

TEST(BatchStock, SufficiencyOfTheBatchesASaleTakesOut)
{
    // These settings allow negative stock, hence the wording below that asks whether to go on.
    common::RunState state = posting_tests::newDatabaseSettings();
    for (const SufficiencyCase& c : kSufficiencyCases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, as rows left by an earlier one would change the sums.
        TestDatabase t(TestDatabase::Tables::All);
        for (const SaleLine& l : c.lines)
            t.dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, t_ph, ls_zsl) values ('XS1', ?, ?, ?)"),
                           {l.product, l.ph, l.quantity});
        // Another document taking 99 of the same batch. If it were counted, the case with enough
        // stock would be reported as short.
        t.dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, t_ph, ls_zsl) values ('XS2', 'A', 'P1', 99)"));
        // The sale lines name no expiry date, production date or fourth value, so these empty
        // texts have to match them for a shortage to be found at all.
        for (const BatchRow& b : c.stock)
            t.dm().execSql(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph, t_sl) "
                                          "values (?, ?, ?, '', '', '', ?)"),
                           {b.product, b.warehouse, b.ph, b.quantity});

        const QString message = posting::checkBatchStock(t.dm(), state, "XS1", kWarehouse, "XS");
        const QString product = QString::fromUtf8(c.shortProduct);
        if (product.isEmpty())
            EXPECT_EQ(message, QString());
        else
            EXPECT_EQ(message, QStringLiteral("该单据对应的批号、有效期、生产日期中至少一种商品库存不足，\r\n\r\n“")
                                   + product + QStringLiteral("”：销售将会出现负库存，是否继续？"));
    }
}

TEST(BatchStock, EachKindReadsItsOwnLinesAndWordsItsMessage)
{
    // Kinds differ in line table, number column and quantity column: CJ finds its lines by j_sn,
    // and JH reads jh_sl where the others read a column ending in zsl.
    struct Case {
        const char* kind;
        const char* table;
        const char* number;
        const char* quantity;
        const char* allowed;   // ending with negative stock allowed
        const char* refused;   // ending without
    } const cases[] = {
        {"CJ", "jxc_jhsp", "j_sn", "jh_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
        {"CT", "jxc_thsp", "gl_djh", "th_zsl", "”：退货将会出现负库存，是否继续？", "”：不能退货！"},
        {"XS", "jxc_lsxssp", "gl_djh", "ls_zsl", "”：销售将会出现负库存，是否继续？", "”：不能销售！"},
        {"XT", "jxc_xsthsp", "gl_djh", "th_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
        {"DB", "jxc_dbsp", "gl_djh", "db_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
        {"JH", "jxc_khjhsp", "gl_djh", "jh_sl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    };
    TestDatabase t(TestDatabase::Tables::All);
    // One batch of 5 serves every case, and each document takes out 8. The check only reads, so
    // the stock stays the same throughout.
    posting::addBatchStock(t.dm(), "A", kWarehouse, 5, {.ph = "P1"});
    common::RunState state = posting_tests::newDatabaseSettings();
    const QString start = QStringLiteral("该单据对应的批号、有效期、生产日期中至少一种商品库存不足，\r\n\r\n“A");
    for (const Case& c : cases) {
        // All documents share the number D1, and a table gets its line only when its turn comes. A
        // kind reading the table of a later case would find nothing and return no message.
        t.dm().execSql(QStringLiteral("insert into %1 (%2, g_sn, t_ph, %3) values ('D1', 'A', 'P1', 8)")
                           .arg(c.table, c.number, c.quantity));
        state.allowNegativeStock = true;
        EXPECT_EQ(posting::checkBatchStock(t.dm(), state, "D1", kWarehouse, c.kind), start + c.allowed) << c.kind;
        state.allowNegativeStock = false;
        EXPECT_EQ(posting::checkBatchStock(t.dm(), state, "D1", kWarehouse, c.kind), start + c.refused) << c.kind;
    }
    // Lines numbered D1 are in all six tables by now, yet a kind that is not among them is not
    // checked and gives no message.
    EXPECT_EQ(posting::checkBatchStock(t.dm(), state, "D1", kWarehouse, "PD"), QString());
}
