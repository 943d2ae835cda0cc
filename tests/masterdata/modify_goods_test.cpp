/*
 * Drives the editing of an existing product against a fixture database and checks the outcome in
 * the tables with SQL. A test builds a Modify, takes an editable copy of its first product through
 * goods(), changes that copy and hands it with the row id to the refusal check or to
 * saveModifiedGoods. Saves within one test build on each other, because they write to the same
 * database. Ledger rows are added by a separate call, since their presence decides whether a save
 * still adjusts the cost columns.
 */
#include "masterdata/modify_goods.h"
#include "masterdata/new_goods.h"
#include "masterdata/texts.h"
#include "tests/masterdata/goods_fixture.h"

#include <functional>
#include <gtest/gtest.h>

using masterdata_test::GoodsFixture;

namespace {

// One product with two ledger rows: one that still carries its fields, one of an earlier
// name, unit and certificate.
struct Modify : GoodsFixture {
    // Row id of product 20000001. Tests address the row by it because the product code itself can
    // change in a save.
    qint64 id;

    // The price and cost columns get different values (2.0, 3.0, 1.5, 1.7, 1.6), so a value
    // written to the wrong column shows up. The second product exists to own a code, a name and a
    // barcode that the first can clash with.
    Modify()
    {
        rights(true);
        id = addGoods(QStringLiteral("20000001"), QStringLiteral("纱布"),
                      {{"dw_name", QStringLiteral("盒")}, {"gg_name", QStringLiteral("10cm")}, {"color_name", QStringLiteral("C1")},
                       {"g_sptm", QStringLiteral("6900")}, {"g_jj", 2.0}, {"g_sj", 3.0}, {"g_scjj", 1.5}, {"g_pjjj", 1.7},
                       {"g_cbj", 1.6}, {"g_kc", 8.0}});
        addGoods(QStringLiteral("20000002"), QStringLiteral("针头"), {{"g_sptm", QStringLiteral("6910")}});
    }
    // Fills the whole rights string of role 100001 with sixty equal flags, so rights go on or off
    // together and a test cannot switch a single one.
    void rights(bool all)
    {
        dm().execSql(QStringLiteral("update jxc_role set qtcz=? where r_sn='100001'"), {QString(60, all ? u'1' : u'0')});
    }
    // Both rows carry code 20000001. An update keyed on the code alone therefore reaches both,
    // while one that also compares the old value reaches just the first.
    void ledgerRows()
    {
        // The insertion order matters: ledger() sorts by id, and the expected strings name the row
        // with the current fields first.
        for (const char* values : {"'20000001','纱布','盒','10cm','C1'", "'20000001','旧纱布','箱','8cm','C0'"})
            dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,g_sn,g_name,dw_name,gg_name,color_name) values ('cj',%1)")
                             .arg(QString::fromUtf8(values)));
    }
    // Reads the row afresh on each call, so edits to one copy do not leak into the next. The
    // result is dereferenced unchecked, so the row must exist.
    masterdata::NewGoods goods() { return *masterdata::readGoods(dm(), id); }
    // The column name is spliced into the SQL because a bound parameter can stand for a value but
    // not for a column. The two values come back joined by a bar, as in "包|箱".
    QString ledger(const char* field)
    {
        return column(QStringLiteral("select %1 from jxc_goodslist order by id").arg(QString::fromLatin1(field)));
    }
};

}  // namespace

TEST(ModifyGoods, RefusalsAndQuestions)
{
    Modify f;
    using Edit = std::function<void(masterdata::NewGoods&)>;
    // Each edit spoils one field, so the refusal can be traced to it. The list entry for adding a
    // unit counts as no unit chosen.
    const std::pair<Edit, const char16_t*> cases[] = {
        {[](masterdata::NewGoods& g) { g.className.clear(); }, masterdata::kClassRequired},
        {[](masterdata::NewGoods& g) { g.code.clear(); }, masterdata::kCodeRequired},
        {[](masterdata::NewGoods& g) { g.name.clear(); }, masterdata::kNameRequired},
        {[](masterdata::NewGoods& g) { g.unit = QString::fromUtf16(masterdata::kAddUnitItem); }, masterdata::kUnitRequired},
        {[](masterdata::NewGoods& g) { g.code = QStringLiteral("20000002"); }, masterdata::kCodeTaken},
        {[](masterdata::NewGoods&) {}, u""},   // its own code is no clash
    };
    for (const auto& [edit, refusal] : cases) {
        masterdata::NewGoods g = f.goods();
        edit(g);
        EXPECT_EQ(masterdata::modifyGoodsRefusal(f.dm(), f.id, g), QString::fromUtf16(refusal));
    }
    // These checks answer yes or no instead of giving a refusal text. The id is passed so that the
    // product's own row is left out of the search.
    EXPECT_FALSE(masterdata::barcodeTakenByOther(f.dm(), f.id, QStringLiteral("6900"))) << "its own barcode";
    EXPECT_TRUE(masterdata::barcodeTakenByOther(f.dm(), f.id, QStringLiteral("6910")));
    EXPECT_FALSE(masterdata::nameTakenByOther(f.dm(), f.id, QStringLiteral("纱布")));
    EXPECT_TRUE(masterdata::nameTakenByOther(f.dm(), f.id, QStringLiteral("针头")));
}

TEST(ModifyGoods, ChangesReachTheLedgerCopies)
{
    struct Case {
        const char* what;
        std::function<void(masterdata::NewGoods&)> edit;
        const char* column;
        const char* expected;   // the column over both ledger rows
    };
    // Name, unit and certificate replace just the old value, but the model also overwrites the
    // differing 8cm. Ledger copies get full-width characters: the ASCII quotes in the name become
    // ‘ and the hyphen in 12cm-x becomes －.
    const Case cases[] = {
        {"name: only rows of the old name", [](auto& g) { g.name = QStringLiteral("医用纱布'A'"); }, "g_name", "医用纱布‘A‘|旧纱布"},
        {"unit: only rows of the old unit", [](auto& g) { g.unit = QStringLiteral("包"); }, "dw_name", "包|箱"},
        {"model: every row", [](auto& g) { g.model = QStringLiteral("12cm-x"); }, "gg_name", "12cm－x|12cm－x"},
        {"certificate: only rows of the old one", [](auto& g) { g.certificate = QStringLiteral("C2"); }, "color_name", "C2|C0"},
        {"nothing changed", [](auto&) {}, "g_name", "纱布|旧纱布"},
    };
    for (const Case& c : cases) {
        // A fresh database for each case, because a save changes the old values that the next case
        // would be compared with.
        Modify f;
        f.ledgerRows();
        masterdata::NewGoods g = f.goods();
        c.edit(g);
        masterdata::saveModifiedGoods(f.dm(), f.state, f.id, g);
        EXPECT_EQ(f.ledger(c.column), QString::fromUtf8(c.expected)) << c.what;
    }
    Modify f;
    f.ledgerRows();
    masterdata::NewGoods g = f.goods();
    g.model = QStringLiteral("12cm-x");
    masterdata::saveModifiedGoods(f.dm(), f.state, f.id, g);
    EXPECT_EQ(f.value(QStringLiteral("select gg_name from jxc_goods where id=?"), {static_cast<long long>(f.id)}),
              QStringLiteral("12cm-x")) << "the product keeps its own sanitising";
    // The newest log row is the one with the highest id. Its text gives code, name and model
    // before and after the change.
    EXPECT_EQ(f.value(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("修改商品，原商品信息，编号：20000001，名称：纱布，规格型号：10cm。新商品信息，编号：20000001，名称：纱布，规格型号：12cm-x。"));
}

TEST(ModifyGoods, CostsFollowThePresetPriceOnlyBeforeTheFirstPosting)
{
    Modify f;
    masterdata::NewGoods g = f.goods();
    g.purchasePrice = 4;
    g.salePrice = 6;
    masterdata::saveModifiedGoods(f.dm(), f.state, f.id, g);
    // Joins six columns into one string. A NULL in any of them would turn the whole result into
    // NULL, so the constructor fills them all.
    const QString costs = QStringLiteral("select g_jj||'/'||g_sj||'/'||g_scjj||'/'||g_pjjj||'/'||g_cbj||'/'||g_kc from jxc_goods where id=?");
    const db::Params id{static_cast<long long>(f.id)};
    // The new purchase price 4 also replaces 1.5 in g_scjj and 1.7 in g_pjjj, while g_cbj keeps
    // 1.6.
    EXPECT_EQ(f.value(costs, id), QStringLiteral("4.0/6.0/4.0/4.0/1.6/8.0")) << "no ledger row yet";

    f.ledgerRows();
    g.purchasePrice = 5;
    masterdata::saveModifiedGoods(f.dm(), f.state, f.id, g);
    // With ledger rows present, the 5 reaches g_jj alone; both 4.0 values are left from the
    // previous save.
    EXPECT_EQ(f.value(costs, id), QStringLiteral("5.0/6.0/4.0/4.0/1.6/8.0")) << "posted costs stay";

    // Without the right the save still goes through: both typed prices of 9 are dropped, but the
    // new name is stored.
    f.rights(false);
    g.purchasePrice = 9;
    g.salePrice = 9;
    g.name = QStringLiteral("纱布2");
    masterdata::saveModifiedGoods(f.dm(), f.state, f.id, g);
    EXPECT_EQ(f.value(costs, id), QStringLiteral("5.0/6.0/4.0/4.0/1.6/8.0")) << "without the price right the prices stay";
    EXPECT_EQ(f.value(QStringLiteral("select g_name from jxc_goods where id=?"), id), QStringLiteral("纱布2"));
}

TEST(ModifyGoods, CodeChangeMovesUnitsAndBarcodesUnlessTheCodeIsLocked)
{
    Modify f;
    f.dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('20000001','箱',10)"));
    f.dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('20000001','6901')"));
    masterdata::NewGoods g = f.goods();
    g.code = QStringLiteral("A-1");
    g.classCode = QStringLiteral("1001");
    g.className = QStringLiteral("器械");
    const masterdata::ModifyResult r = masterdata::saveModifiedGoods(f.dm(), f.state, f.id, g);
    EXPECT_EQ(r.oldCode, QStringLiteral("20000001"));
    EXPECT_EQ(r.newCode, QStringLiteral("A-1"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_goodsdw"), QStringLiteral("where g_sn='A-1'")), 1);
    EXPECT_EQ(f.count(QStringLiteral("jxc_goodstm"), QStringLiteral("where g_sn='A-1'")), 1);
    // The second unit and its factor match the unit row inserted above, 箱 with 10.
    EXPECT_EQ(f.value(QStringLiteral("select gc_sn||'/'||dw_name2||'/'||g_zhxs from jxc_goods where g_sn='A-1'")),
              QStringLiteral("1001/箱/10.0"));
    // The product's own unit and barcode rows carry the code too, yet they do not lock it.
    EXPECT_FALSE(masterdata::goodsCodeLocked(f.dm(), QStringLiteral("A-1")));

    // Any table that names the product keeps the code; an opening-stock ledger row does too.
    for (const char* insert : {"insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('A-1','100001',1)",
                               "insert into jxc_goodslist (g_sn,gl_flag) values ('A-1','qc')",
                               "insert into jxc_xssp (g_sn,gl_djh) values ('A-1','XD1')"}) {
        Modify l;
        // Sets the code directly by SQL, so the lock check is tested without a preceding save.
        l.dm().execSql(QStringLiteral("update jxc_goods set g_sn='A-1' where id=?"), {static_cast<long long>(l.id)});
        l.dm().execSql(QString::fromUtf8(insert));
        EXPECT_TRUE(masterdata::goodsCodeLocked(l.dm(), QStringLiteral("A-1"))) << insert;
        masterdata::NewGoods locked = l.goods();
        locked.code = QStringLiteral("B-1");
        // A locked code does not make the save fail. B-1 is ignored and the result reports A-1 as
        // the code in force.
        EXPECT_EQ(masterdata::saveModifiedGoods(l.dm(), l.state, l.id, locked).newCode, QStringLiteral("A-1")) << insert;
    }
}

TEST(ModifyGoods, SameCommissionForExactlyTheClass)
{
    // Mode 2 passes the amount on unchanged; mode 0 shows that the amount is cleared along with
    // it.
    for (const int mode : {2, 0}) {
        Modify f;
        // Both other products start at 1/3.0, so a product the update missed can be told from one
        // it reached.
        f.addGoods(QStringLiteral("20000003"), QStringLiteral("胶带"), {{"g_tclb", 1}, {"g_tc", 3.0}});
        f.addGoods(QStringLiteral("20000004"), QStringLiteral("棉签"), {{"gc_sn", QStringLiteral("1000100")}, {"g_tclb", 1}, {"g_tc", 3.0}});
        masterdata::NewGoods g = f.goods();
        g.commissionMode = mode;
        g.commission = 7;
        masterdata::saveModifiedGoods(f.dm(), f.state, f.id, g, {.sameCommissionForClass = true});
        // In mode 0 the typed 7 is stored as 0.0 for the other product of the class.
        const QString expected = mode ? QStringLiteral("2/7.0") : QStringLiteral("0/0.0");
        EXPECT_EQ(f.value(QStringLiteral("select g_tclb||'/'||g_tc from jxc_goods where g_sn='20000003'")), expected) << mode;
        EXPECT_EQ(f.value(QStringLiteral("select g_tclb||'/'||g_tc from jxc_goods where g_sn='20000004'")), QStringLiteral("1/3.0"))
            << "a class below keeps its own";
    }
}
