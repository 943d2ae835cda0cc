/*
 * Runs the batch operations on products, the moves within the class tree, the price adjustment and
 * the lookup of sale prices against a database. A test builds its own fixture, adds classes and
 * products through it or by plain SQL, calls one masterdata function and reads the tables back as
 * text, several rows being joined with a bar. Class keys follow the order of insertion, so the
 * numbers expected in the tree tests depend on the order of the addClass calls. Refusals come back
 * as message text, with an empty string for success, while an unusable index or a failed move
 * throws.
 */
#include "masterdata/goods_batch.h"
#include "masterdata/goods_classes.h"
#include "masterdata/prices.h"
#include "db/errors.h"
#include "tests/masterdata/goods_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using masterdata_test::GoodsFixture;

namespace {

// Adds short readers to the goods fixture. They return database values as strings, so an
// expectation also fixes how a number is stored, such as 9.999 without rounding to cents.
struct Batch : GoodsFixture {
    // Builds the reference a batch call takes by reading id and name back from the table, so the
    // product has to be added before this is called.
    masterdata::GoodsRef ref(const QString& code)
    {
        return {value(QStringLiteral("select id from jxc_goods where g_sn=?"), {code}).toLongLong(), code,
                value(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {code})};
    }
    // The column name is put into the SQL text, because an identifier cannot be bound as a
    // parameter; the product code is bound.
    QString price(const char* column, const QString& code)
    {
        return value(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(QString::fromLatin1(column)), {code});
    }
    // The classes by key as "key:parent:code", in key order.
    QString tree() { return column(QStringLiteral("select gc_key||':'||gc_pid||':'||gc_sn from jxc_goodsclass order by gc_key")); }
    // Products carry the class code and not the class key, so recoding a class must reach them
    // too. This reads that code back.
    QString classOf(const QString& goods) { return value(QStringLiteral("select gc_sn from jxc_goods where g_sn=?"), {goods}); }
};

}  // namespace

TEST(BatchTools, DeleteKeepsTheBuiltInAndProductsWithBusinessAndTakesTheRestWithTheirRows)
{
    Batch f;
    // One row for each product in the selection: optionally a row in some other table that names
    // it, and the refusal expected for it. The order matters, because the refusals are compared as
    // a list in this order.
    const struct {
        const char* code;
        const char* table;   // a row naming the product, "" for none
        const char* columns;
        const char* values;
        const char* refusal;   // "" when deleted
    } cases[] = {
        {"00000000", "", "", "", "商品编号：00000000 商品名称：优惠商品  为系统内置商品，不能删除！"},
        // a receipt line of a document not approved yet
        {"20000001", "jxc_jhsp", "j_sn", "'CJ22082810001'", "商品编号：20000001 商品名称：p1  已发生过业务，单据号：CJ22082810001 不能删除！"},
        {"20000002", "jxc_dbsp", "gl_djh", "'DB22082810001'", "商品编号：20000002 商品名称：p2  已发生过业务，单据号：DB22082810001 不能删除！"},
        {"20000003", "jxc_goodslist", "gl_flag,gl_djh", "'xs','XS22082810001'",
         "商品编号：20000003 商品名称：p3  已发生过业务，单据号：XS22082810001 不能删除！"},
        {"20000004", "jxc_cfsp", "gl_djh", "'CF22082810002'", "商品编号：20000004 商品名称：p4  已发生过业务，单据号：CF22082810002 不能删除！"},
        // opening stock only: it goes with its ledger, stock and batch rows
        {"20000005", "jxc_goodslist", "gl_flag,gl_djh", "'qc',''", ""},
        {"20000006", "", "", "", ""},
    };
    std::vector<masterdata::GoodsRef> selection;
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        // The built-in product is already in the fixture's database and must not be added again.
        // The others are named after their last digit, so 20000003 becomes p3, as the refusal
        // texts expect.
        if (code != u"00000000")
            f.addGoods(code, QStringLiteral("p") + code.right(1));
        // The values come quoted from the table above and are inserted as SQL text, with one or
        // two columns per case. An empty table name leaves the product without such a row.
        if (*c.table)
            f.dm().execSql(QStringLiteral("insert into %1 (g_sn,%2) values (?,%3)")
                               .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.columns), QString::fromLatin1(c.values)),
                           {code});
        selection.push_back(f.ref(code));
    }
    // The two products expected to go get rows in the stock, batch, unit and barcode tables, so
    // that anything left behind shows up in the counts below.
    for (const char* code : {"20000005", "20000006"}) {
        f.dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,'100001',3)"), {QString::fromLatin1(code)});
        f.dm().execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_sl) values (?,'100001',3)"), {QString::fromLatin1(code)});
        f.dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name) values (?,'箱')"), {QString::fromLatin1(code)});
        f.dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values (?,'69')"), {QString::fromLatin1(code)});
    }
    QDir(f.t.folder()).mkpath(QStringLiteral("picture"));
    // The picture is found by the product code. 20000005 has none, so the deletion also has to
    // cope with a missing picture.
    const QString picture = f.t.folder() + QStringLiteral("picture/20000006.jpg");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    // Closed before the deletion, since Windows does not remove a file that is still open.
    file.close();

    std::vector<std::pair<int, int>> progress;
    const masterdata::BatchDeleteOutcome out =
        masterdata::deleteGoodsBatch(f.dm(), selection, [&progress](int done, int total) { progress.emplace_back(done, total); });

    QStringList refusals;
    for (const auto& c : cases)
        if (*c.refusal)
            refusals << QString::fromUtf8(c.refusal);
    // Refused products do not stop the run: the built-in one comes first in the selection, and the
    // two at the end are still deleted.
    EXPECT_EQ(out.refusals, refusals);
    EXPECT_EQ(out.deleted, 2);
    // Seven selected are split into five kept and two deleted. The kept ones stay in selection
    // order, so the last of them is 20000004.
    ASSERT_EQ(out.kept.size(), 5u);
    EXPECT_EQ(out.kept.back().code, QStringLiteral("20000004"));
    // Progress counts the products handled, refused ones included, and so ends at 7 of 7 although
    // two were deleted.
    EXPECT_EQ(progress.back(), std::make_pair(7, 7));
    for (const char* table : {"jxc_goods", "jxc_goodslist", "jxc_kcsp", "jxc_tkc", "jxc_goodsdw", "jxc_goodstm"})
        EXPECT_EQ(f.count(QString::fromLatin1(table), QStringLiteral("where g_sn in ('20000005','20000006')")), 0) << table;
    // A refusal leaves the product itself in place: the built-in one and the four with business
    // are still there.
    EXPECT_EQ(f.count(QStringLiteral("jxc_goods"), QStringLiteral("where g_sn in ('00000000','20000001','20000002','20000003','20000004')")), 5);
    EXPECT_FALSE(QFile::exists(picture));
}

TEST(BatchTools, MinimumStockOfTheSelectionInWholeNumbers)
{
    Batch f;
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("a"));
    f.addGoods(QStringLiteral("20000002"), QStringLiteral("b"));
    f.addGoods(QStringLiteral("20000003"), QStringLiteral("c"), {{"g_zdkc", 7}});
    // 12.5 is stored as 13, so a half goes up and not to the even 12. The third product is outside
    // the selection and keeps its 7.
    masterdata::setMinimumStock(f.dm(), {f.ref(QStringLiteral("20000001")), f.ref(QStringLiteral("20000002"))}, 12.5);
    EXPECT_EQ(f.column(QStringLiteral("select g_zdkc from jxc_goods where g_sn like '2%' order by g_sn")), QStringLiteral("13|13|7"));
}

TEST(BatchTools, WholesalePricesFromEverySourceOverAClassOrAll)
{
    Batch f;
    // The first product is put into class 1001 and the second is not, which shows later whether a
    // run limited to 1001 leaves other classes alone.
    f.addClass(QStringLiteral("敷料"), QStringLiteral("1001"), 1);
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("a"),
               {{"gc_sn", QStringLiteral("1001")}, {"g_sj", 11.11}, {"g_lsj", 20.0}, {"g_jj", 4.0}, {"g_scjj", 5.0}, {"g_pjjj", 6.0},
                {"g_sj3", 8.0}});
    f.addGoods(QStringLiteral("20000002"), QStringLiteral("b"), {{"g_sj", 50.0}, {"g_sj1", 1.0}});

    const auto targets = masterdata::wholesaleTargets();
    const auto sources = masterdata::wholesaleSources();
    // Finds an entry by its caption, so the cases do not depend on the order of the lists. An
    // unknown caption is reported as a failure, and 0 is returned just so that the test can go on.
    auto index = [](auto list, const char* caption) {
        for (size_t i = 0; i < list.size(); ++i)
            if (QString::fromUtf16(list[i].caption) == QString::fromUtf8(caption))
                return int(i);
        ADD_FAILURE() << caption;
        return 0;
    };
    // The cases run one after another on the same product and build on each other. The third sets
    // the retail price to 6 * 2 = 12, and the last copies that 12 into the sale price, not the 20
    // the product began with. The others read prices not yet touched: 11.11 * 0.9 = 9.999, 8 * 1.5
    // = 12, 4 * 1.25 = 5 and 5 * 0.3333 = 1.6665.
    const struct {
        const char* target;
        const char* column;
        const char* source;
        double factor;
        const char* expected;   // of 20000001
    } cases[] = {
        {"一级批发价", "g_sj1", "预设售价", 0.9, "9.999"},   {"五级批发价", "g_sj5", "三级批发价", 1.5, "12"},
        {"零售价", "g_lsj", "成本均价", 2, "12"},            {"二级批发价", "g_sj2", "预设进价", 1.25, "5"},
        {"四级批发价", "g_sj4", "上次进价", 0.3333, "1.6665"}, {"预设售价", "g_sj", "零售价", 1, "12"},
    };
    for (const auto& c : cases) {
        masterdata::defineWholesalePrices(f.dm(), index(targets, c.target), index(sources, c.source), c.factor,
                                          QStringLiteral("1001"));
        EXPECT_EQ(f.price(c.column, QStringLiteral("20000001")), QString::fromLatin1(c.expected)) << c.target << c.source;
    }
    EXPECT_EQ(f.price("g_sj1", QStringLiteral("20000002")), QStringLiteral("1")) << "another class stays";

    // Without a class the run covers all products, so the second one is now repriced as well: 50 *
    // 0.5 = 25.
    masterdata::defineWholesalePrices(f.dm(), index(targets, "一级批发价"), index(sources, "预设售价"), 0.5, std::nullopt);
    EXPECT_EQ(f.price("g_sj1", QStringLiteral("20000002")), QStringLiteral("25")) << "全部商品";
    // The size of the list is the first index past its end, the smallest one that must be
    // rejected.
    EXPECT_THROW(masterdata::defineWholesalePrices(f.dm(), int(targets.size()), 0, 1, std::nullopt), std::invalid_argument);
}

TEST(BatchTools, ClassMovesUnderAndBesideRecodeTheSubtreeAndItsProducts)
{
    Batch f;
    // key 2 is "默认类别" 1000
    const qint64 k3 = f.addClass(QStringLiteral("c1000100"), QStringLiteral("1000100"), 2);
    const qint64 k4 = f.addClass(QStringLiteral("c1001"), QStringLiteral("1001"), 1);
    const qint64 k5 = f.addClass(QStringLiteral("c1001100"), QStringLiteral("1001100"), k4);
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("a"), {{"gc_sn", QStringLiteral("1001")}});
    f.addGoods(QStringLiteral("20000002"), QStringLiteral("b"), {{"gc_sn", QStringLiteral("1001100")}});
    ASSERT_EQ(k3, 3);

    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), k4, k4, masterdata::ClassMove::Child),
              QStringLiteral("移动的类别不能与目标类别相同，请选择其他类别！"));
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), k4, 1, masterdata::ClassMove::After),
              QStringLiteral("当前类别是最高级类别，不能出现同级别的类别！"));
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), k4, k5, masterdata::ClassMove::Child),
              QStringLiteral("不能移动到该类别自己的下级类别中！"));
    // Placing a class beside its own child would make it its own parent, so this is refused just
    // like moving it below that child.
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), k4, k5, masterdata::ClassMove::Before),
              QStringLiteral("不能移动到该类别自己的下级类别中！"));

    // Read before the move, to show afterwards that the class is the same row with a new code and
    // parent, not a new row.
    const QString cid = f.value(QStringLiteral("select gc_cid from jxc_goodsclass where gc_key=?"), {static_cast<long long>(k4)});
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), k4, 2, masterdata::ClassMove::Child), QString());
    // Under 1000 the code 1000100 is taken, so the moved class becomes 1000101. Its child keeps
    // its own last three digits behind the new prefix: 1001100 turns into 1000101100. A move to a
    // child position leaves the keys as they are.
    EXPECT_EQ(f.tree(), QStringLiteral("1:0:|2:1:1000|3:2:1000100|4:2:1000101|5:4:1000101100"));
    EXPECT_EQ(f.classOf(QStringLiteral("20000001")), QStringLiteral("1000101"));
    EXPECT_EQ(f.classOf(QStringLiteral("20000002")), QStringLiteral("1000101100"));
    EXPECT_EQ(f.value(QStringLiteral("select gc_cid from jxc_goodsclass where gc_key=?"), {static_cast<long long>(k4)}), cid);
    EXPECT_EQ(f.count(QStringLiteral("jxc_goods"), QStringLiteral("where g_sn in ('20000001','20000002')")), 2) << "codes stay";

    // Back to the top beside 1000, after it: a new top-level code, the keys between move down.
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), k4, 2, masterdata::ClassMove::Before), QString());
    // The moved class takes key 2, the old keys 2 and 3 become 3 and 4, and key 5 stays but now
    // names 2 as its parent. With 1000 the highest code at the top level, the new code is 1001,
    // and the child follows as 1001100.
    EXPECT_EQ(f.tree(), QStringLiteral("1:0:|2:1:1001|3:1:1000|4:3:1000100|5:2:1001100"));
    EXPECT_EQ(f.classOf(QStringLiteral("20000002")), QStringLiteral("1001100"));
}

TEST(BatchTools, ASiblingMoveUpShiftsTheKeysBetweenWithTheirChildren)
{
    Batch f;
    for (int i = 1; i <= 4; ++i)   // keys 3 .. 6: 1001 .. 1004
        f.addClass(QStringLiteral("c") + QString::number(1000 + i), QString::number(1000 + i), 1);
    // Turns the third class into a child of the second by hand. The range of keys to be shifted
    // then holds a parent with its child, and the child's parent key has to follow. It also leaves
    // 1003 unused at the top level.
    f.dm().execSql(QStringLiteral("update jxc_goodsclass set gc_pid=4 where gc_key=5"));   // 1003 under 1002 ...
    f.dm().execSql(QStringLiteral("update jxc_goodsclass set gc_sn='1002100' where gc_key=5"));
    f.addClass(QStringLiteral("c1005"), QStringLiteral("1005"), 1);       // key 7
    f.addClass(QStringLiteral("c1006"), QStringLiteral("1006"), 1);       // key 8
    f.addClass(QStringLiteral("c1007"), QStringLiteral("1007"), 1);       // key 9
    f.addClass(QStringLiteral("c1007100"), QStringLiteral("1007100"), 9); // key 10
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("a"), {{"gc_sn", QStringLiteral("1007100")}});
    // The moves below are given as bare keys, so the starting tree is checked first and the test
    // stops if it differs.
    ASSERT_EQ(f.tree(), QStringLiteral("1:0:|2:1:1000|3:1:1001|4:1:1002|5:4:1002100|6:1:1004|7:1:1005|8:1:1006|9:1:1007|10:9:1007100"));

    // Key 9 goes to 4, and the keys 4 to 8 each move down by one. Parents follow: 1002100 now
    // points to 5 and the moved class's child to 4. The new code is 1008, one above the highest at
    // the top level; the gap at 1003 is not filled.
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), 9, 4, masterdata::ClassMove::Before), QString());
    EXPECT_EQ(f.tree(), QStringLiteral("1:0:|2:1:1000|3:1:1001|4:1:1008|5:1:1002|6:5:1002100|7:1:1004|8:1:1005|9:1:1006|10:4:1008100"));
    EXPECT_EQ(f.classOf(QStringLiteral("20000001")), QStringLiteral("1008100"));

    // After a class further down: the keys between move up by one.
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), 4, 7, masterdata::ClassMove::After), QString());
    EXPECT_EQ(f.tree(), QStringLiteral("1:0:|2:1:1000|3:1:1001|4:1:1002|5:4:1002100|6:1:1004|7:1:1009|8:1:1005|9:1:1006|10:7:1009100"));
}

TEST(BatchTools, TheDepthTestAndAFailedMoveLeaveTheTreeAsItWas)
{
    Batch f;
    // Builds a chain of four classes, each under the one before, with keys 3 to 6. A level below
    // the top adds three digits, so the codes have 4, 7, 10 and 13 digits. The refusal names the
    // deepest class, not the one being moved.
    qint64 parent = f.addClass(QStringLiteral("c1001"), QStringLiteral("1001"), 1);
    for (const char* code : {"1001100", "1001100100"})
        parent = f.addClass(QString::fromLatin1(code), QString::fromLatin1(code), parent);
    f.addClass(QStringLiteral("最深"), QStringLiteral("1001100100100"), parent);
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), 3, 2, masterdata::ClassMove::Child),
              QStringLiteral("类别‘最深’ 层数移动之后超过底层，不能移动到下级类别！")) << "13 + 4 > 15";
    // Beside a class of ten digits the deepest code would grow to nineteen.
    const qint64 ten = f.addClass(QStringLiteral("c1000100"), QStringLiteral("1000100"), 2);
    const qint64 deep = f.addClass(QStringLiteral("c1000100100"), QStringLiteral("1000100100"), ten);
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), 3, deep, masterdata::ClassMove::After),
              QStringLiteral("类别‘最深’ 层数移动之后超过底层，不能移动到下级类别！"));
    // The moved class gets 7 digits like its new neighbour, and the 9 digits below it are kept.
    EXPECT_EQ(masterdata::moveGoodsClass(f.dm(), 3, ten, masterdata::ClassMove::After), QString()) << "7 + 13 - 4 = 16 fits";

    // No code left under the target: the move fails whole.
    const qint64 full = f.addClass(QStringLiteral("满"), QStringLiteral("1000999"), 2);
    ASSERT_GT(full, 0);
    const qint64 moved = f.addClass(QStringLiteral("c1002"), QStringLiteral("1002"), 1);
    // Taken just before the failing call and compared after it, so a key or code changed halfway
    // would be noticed.
    const QString tree = f.tree();
    EXPECT_THROW(masterdata::moveGoodsClass(f.dm(), moved, 2, masterdata::ClassMove::Child), db::DbError);
    EXPECT_EQ(f.tree(), tree);
}

TEST(PriceAdjustment, RefusalsAndTheLogOfEachChange)
{
    Batch f;
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("a"), {{"g_sj", 10.0}, {"g_dzll", 1.0}, {"g_jj", 4.0}});
    const masterdata::PriceRecord stored = *masterdata::readPriceRecord(f.dm(), QStringLiteral("20000001"));
    // An unknown code gives an empty result and does not throw. The line above may dereference
    // directly because the product was just added.
    EXPECT_FALSE(masterdata::readPriceRecord(f.dm(), QStringLiteral("nothing")));

    masterdata::PriceRecord bad = stored;
    bad.discount = 0;
    EXPECT_EQ(masterdata::priceAdjustmentRefusal(bad), QStringLiteral("商品折扣必须大于0！"));
    bad = stored;
    bad.special = true;
    // The special price is still 0 from the stored record and the member price is negative, so
    // neither of the two is usable and the record is refused.
    bad.memberPrice = -1;
    EXPECT_EQ(masterdata::priceAdjustmentRefusal(bad), QStringLiteral("商品特价不能为0或负数！"));
    bad.specialPrice = 3;
    EXPECT_EQ(masterdata::priceAdjustmentRefusal(bad), QString()) << "one of the two prices is enough";

    const QDateTime may1(QDate(2023, 5, 1), QTime(0, 0));
    const QDateTime may31(QDate(2023, 5, 31), QTime(23, 59));
    // Each case changes a fresh copy of the stored record, and the text must name just what
    // differs, as old value to new value. In the case with a period the member price stays 0 and
    // is therefore not mentioned.
    const struct {
        const char* what;
        // A std::function, because the lambdas have different types and one of them captures the
        // two dates.
        std::function<void(masterdata::PriceRecord&)> change;
        const char* text;
    } cases[] = {
        {"sale price", [](auto& r) { r.salePrice = 12; }, R"("预设售价"由"10"调为"12";)"},
        {"discount and use", [](auto& r) { r.discount = 0.85; r.disabled = true; }, R"("折扣率"由"1"调为"0.85";由"使用"调为"停止使用";)"},
        {"made special at its price",
         [](auto& r) { r.special = true; r.specialPrice = 10; r.memberPrice = 10; },
         R"(调为"特价商品";"商品特价"由"0"调为"10";"会员价"由"0"调为"10";)"},
        {"with a period",
         [&](auto& r) { r.special = true; r.specialPrice = 9; r.period = true; r.from = may1; r.to = may31; },
         R"(调为"特价商品";"商品特价"由"0"调为"9";调为"有特价期限";期限从"2023-05-01 00:00"至"2023-05-31 23:59".)"},
        {"nothing", [](auto&) {}, ""},
    };
    for (const auto& c : cases) {
        masterdata::PriceRecord r = stored;
        c.change(r);
        EXPECT_EQ(masterdata::priceChangeText(stored, r), QString::fromUtf8(c.text)) << c.what;
    }

    // Special already: new prices and a moved period are logged too; made ordinary again.
    masterdata::PriceRecord special = stored;
    special.special = true;
    special.specialPrice = 8;
    special.memberPrice = 7;
    special.period = true;
    special.from = may1;
    special.to = may31;
    // The special price stays 8 and is left out. Only the end of the period moves, yet the text
    // gives both ends. That the product is special and has a period is not repeated, since neither
    // is new.
    masterdata::PriceRecord changed = special;
    changed.memberPrice = 6.5;
    changed.to = QDateTime(QDate(2023, 6, 30), QTime(23, 59));
    EXPECT_EQ(masterdata::priceChangeText(special, changed),
              QString::fromUtf8(R"("会员价"由"7"调为"6.5";期限从"2023-05-01 00:00"至"2023-06-30 23:59".)"));
    // Clears the two flags and leaves prices and dates in the record; the text then names the two
    // flags and nothing else.
    masterdata::PriceRecord ordinary = special;
    ordinary.special = false;
    ordinary.period = false;
    EXPECT_EQ(masterdata::priceChangeText(special, ordinary), QString::fromUtf8(R"(调为"非特价商品";调为"无特价期限";)"));
}

TEST(PriceAdjustment, SavesTheProductAndItsLogRowTogether)
{
    Batch f;
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("a"), {{"g_sj", 25.0}, {"g_dzll", 1.0}, {"g_jj", 4.0}});
    f.addGoods(QStringLiteral("20000002"), QStringLiteral("b"), {{"g_sj", 10.0}, {"g_dzll", 1.0}, {"g_jj", 3.0}, {"g_scjj", 2.0}});
    // The ledger row is what separates the two products: the second has one and keeps its own
    // costs, the first has none.
    f.dm().execSql(QStringLiteral("insert into jxc_goodslist (g_sn,gl_flag) values ('20000002','cj')"));

    masterdata::PriceRecord r = *masterdata::readPriceRecord(f.dm(), QStringLiteral("20000001"));
    r.special = true;
    r.specialPrice = 25;
    r.memberPrice = 25;
    r.period = true;
    r.from = QDateTime(QDate(2023, 5, 1), QTime(0, 0));
    r.to = QDateTime(QDate(2023, 5, 31), QTime(23, 59));
    // Changed in the record but not to be saved: g_jj is still 4 below.
    r.purchasePrice = 99;   // shown only
    masterdata::savePriceAdjustment(f.dm(), f.state, r);
    QStringList fields;
    for (const char* c : {"g_tjsp", "g_tj", "g_hyj", "g_tjqx", "g_ks", "g_js", "g_jj", "g_scjj", "g_pjjj"})
        fields << f.price(c, QStringLiteral("20000001"));
    EXPECT_EQ(fields.join(u'|'), QStringLiteral("True|25|25|True|2023-05-01 00:00:00|2023-05-31 23:59:00|4|4|4"))
        << "the costs follow the purchase price while no ledger row names the product";
    // One log row holds product, day, user and the whole change text, so several changes in one
    // save share a row.
    EXPECT_EQ(f.column(QStringLiteral("select g_sn||'|'||tj_rq||'|'||a_name||'|'||tj_nr from jxc_sptjb")),
              QString::fromUtf8(R"(20000001|2022-08-28|admin|调为"特价商品";"商品特价"由"0"调为"25";"会员价"由"0"调为"25";)"
                                R"(调为"有特价期限";期限从"2023-05-01 00:00"至"2023-05-31 23:59".)"));

    // Saved once without a change. The count stays at the one row of the first product, and the
    // last cost stays 2 and does not take on the purchase price of 3.
    masterdata::PriceRecord b = *masterdata::readPriceRecord(f.dm(), QStringLiteral("20000002"));
    masterdata::savePriceAdjustment(f.dm(), f.state, b);
    EXPECT_EQ(f.count(QStringLiteral("jxc_sptjb")), 1) << "nothing changed, nothing logged";
    EXPECT_EQ(f.price("g_scjj", QStringLiteral("20000002")), QStringLiteral("2")) << "the ledger has a cost of its own";
    b.salePrice = 12;
    masterdata::savePriceAdjustment(f.dm(), f.state, b);
    EXPECT_EQ(f.value(QStringLiteral("select tj_nr from jxc_sptjb where g_sn='20000002'")), QString::fromUtf8(R"("预设售价"由"10"调为"12";)"));
    EXPECT_EQ(f.price("g_ks", QStringLiteral("20000002")), QString()) << "no period, no dates";
}

TEST(SalePrices, TheLineUnitsOwnPricesOrTheProducts)
{
    Batch f;
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("a"),
               {{"dw_name", QStringLiteral("盒")}, {"g_sj", 10.0}, {"g_sj1", 9.0}, {"g_sj2", 8.0}, {"g_sj3", 7.0}, {"g_sj4", 6.0}, {"g_sj5", 5.0}});
    f.dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5) "
                                  "values ('20000001','箱',12,100,90,80,70,60,50)"));
    using P = masterdata::SalePrices;
    // The record lists the sale price first and then the levels 1 to 5. The extra parentheses are
    // needed because the macro would otherwise split its argument at the commas inside the braces.
    EXPECT_EQ(masterdata::salePricesOf(f.dm(), QStringLiteral("20000001"), QStringLiteral("盒")), (P{10, 9, 8, 7, 6, 5}));
    EXPECT_EQ(masterdata::salePricesOf(f.dm(), QStringLiteral("20000001"), QString()), (P{10, 9, 8, 7, 6, 5}));
    // The box has prices of its own, and these are returned as stored. Multiplying the product's
    // price by the factor 12 would give 120 and not 100.
    EXPECT_EQ(masterdata::salePricesOf(f.dm(), QStringLiteral("20000001"), QStringLiteral("箱")), (P{100, 90, 80, 70, 60, 50}));
    // An unknown unit is no error: like the empty unit above, it gets the product's own prices.
    EXPECT_EQ(masterdata::salePricesOf(f.dm(), QStringLiteral("20000001"), QStringLiteral("件")), (P{10, 9, 8, 7, 6, 5}))
        << "a unit the product does not have";
}
