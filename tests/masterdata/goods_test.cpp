/*
 * Checks the product list, deletion, bulk actions, label statements and picture files directly at
 * the functions, without any window. Searching and stock totals exist twice, as SQL run in the
 * database and as work on rows already loaded, and the tests hold both to the same results.
 * Expected values rest on the few products a test adds, plus the pseudo product 00000000, which is
 * in the database from the start and is itself disabled. The picture tests that write files do so
 * in temporary folders.
 */
#include "masterdata/goods.h"
#include "masterdata/pictures.h"
#include "db/search.h"
#include "tests/masterdata/goods_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using masterdata_test::GoodsFixture;

namespace {

// Lets the database do the selecting and returns the codes in the order delivered, so comparing
// the lists checks the sorting as well. filteredCodes is the counterpart that works in memory.
QStringList listedCodes(GoodsFixture& f, const masterdata::GoodsListOptions& o)
{
    const masterdata::Statement s = masterdata::goodsListStatement(o);
    db::Dataset& q = f.dm().openSelectQuery(s.sql, s.params);
    QStringList codes;
    for (; !q.eof(); q.next())
        codes << q.fieldByName(u"g_sn").asString();
    q.close();
    return codes;
}

// Loads the list without a search text and lets the dataset's filter pick the rows, the way a grid
// narrows what it already shows.
QStringList filteredCodes(GoodsFixture& f, const QString& key)
{
    db::Dataset& q = f.dm().query(u"Q_Goods");
    const masterdata::Statement s = masterdata::goodsListStatement({});
    f.dm().openQuery(q, s.sql, s.params);
    q.setFilter(masterdata::goodsSearchFilter(q, key));
    QStringList codes;
    // With a filter set, recordCount and the row numbers refer to the rows that pass it.
    for (int r = 0; r < q.recordCount(); ++r)
        codes << q.text(r, q.fieldIndex(u"g_sn"));
    // Q_Goods is handed out again by name, and a filter survives a reread of the rows. It is
    // removed so that later users do not start with a narrowed list.
    q.setFilter({});
    q.close();
    return codes;
}

}  // namespace

TEST(GoodsList, HidesDisabledAndPseudoProductAndProductsWithoutClass)
{
    GoodsFixture f;
    // Added out of code order, so the result shows that the list sorts.
    f.addGoods(QStringLiteral("20000002"), QStringLiteral("纱布"));
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("注射器"));
    f.addGoods(QStringLiteral("20000003"), QStringLiteral("停用的"), {{"g_jy", 1}});
    f.addGoods(QStringLiteral("20000004"), QStringLiteral("孤儿"), {{"gc_sn", QStringLiteral("9999")}});

    EXPECT_EQ(listedCodes(f, {}), (QStringList{QStringLiteral("20000001"), QStringLiteral("20000002")}))
        << "ordered by code; a product whose class is gone is never listed";
    masterdata::GoodsListOptions all;
    // Brings back 20000003 and also 00000000, which carries the disabled flag too. 20000004 stays
    // out, as class 9999 does not exist.
    all.showDisabled = true;
    EXPECT_EQ(listedCodes(f, all), (QStringList{QStringLiteral("00000000"), QStringLiteral("20000001"),
                                                QStringLiteral("20000002"), QStringLiteral("20000003")}));
}

TEST(GoodsList, SearchFindsTheTextInAnyOfItsFields)
{
    GoodsFixture f;
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("一次性注射器"), {{"g_jm", QStringLiteral("YCXZSQ")}});
    f.addGoods(QStringLiteral("20000002"), QStringLiteral("纱布"),
               {{"g_tym", QStringLiteral("医用纱布")}, {"g_sptm", QStringLiteral("6901234")},
                {"gg_name", QStringLiteral("10cm×10cm")}, {"color_name", QStringLiteral("国械注准2019")}});
    f.addGoods(QStringLiteral("30000001"), QStringLiteral("棉签_50%"));

    // "0000" is part of 00000000 as well, but the default options hide that product, so three
    // codes are expected and not four.
    const std::pair<const char*, QStringList> cases[] = {
        {"ZSQ", {QStringLiteral("20000001")}},                       // short code
        {"注射", {QStringLiteral("20000001")}},                       // name
        {"0000", {QStringLiteral("20000001"), QStringLiteral("20000002"), QStringLiteral("30000001")}},   // code
        {"医用", {QStringLiteral("20000002")}},                       // generic name
        {"690123", {QStringLiteral("20000002")}},                     // barcode
        {"10CM", {QStringLiteral("20000002")}},                       // model, any case
        {"国械", {QStringLiteral("20000002")}},                       // certificate
        {"_50%", {QStringLiteral("30000001")}},                       // wildcards are plain characters
        {"'", {}},                                                    // a pasted quote breaks nothing
    };
    for (const auto& [typed, expected] : cases) {
        // The text is given a blank on either side and still has to match, so surrounding blanks
        // must not count.
        const QString key = db::searchKey(QStringLiteral(" %1 ").arg(QString::fromUtf8(typed)));
        masterdata::GoodsListOptions o;
        o.search = key;
        EXPECT_EQ(listedCodes(f, o), expected) << "query: " << typed;
        EXPECT_EQ(filteredCodes(f, key), expected) << "filter: " << typed;
    }
    EXPECT_EQ(filteredCodes(f, {}).size(), 3) << "an empty text removes the filter";
}

TEST(GoodsList, ClassesListTheirWholeSubtreeAndFooterSumsStock)
{
    GoodsFixture f;
    const qint64 tools = f.addClass(QStringLiteral("器械"), QStringLiteral("1001"), 1);
    f.addClass(QStringLiteral("注射"), QStringLiteral("1001100"), tools);
    // The stocks are chosen so that a wrong selection shows in the sum: 5 and 2.5 below class
    // 1001, 10 outside it, and 100 on a disabled product.
    f.addGoods(QStringLiteral("30000001"), QStringLiteral("针头"), {{"gc_sn", QStringLiteral("1001100")}, {"g_kc", 5.0}});
    f.addGoods(QStringLiteral("30000002"), QStringLiteral("镊子"), {{"gc_sn", QStringLiteral("1001")}, {"g_kc", 2.5}});
    f.addGoods(QStringLiteral("20000001"), QStringLiteral("纱布"), {{"g_kc", 10.0}});
    f.addGoods(QStringLiteral("20000009"), QStringLiteral("停用纱布"), {{"g_kc", 100.0}, {"g_jy", 1}});

    masterdata::GoodsListOptions o;
    o.classCode = QStringLiteral("1001");
    // 30000001 sits in the child class 1001100 and is listed under 1001 all the same.
    EXPECT_EQ(listedCodes(f, o), (QStringList{QStringLiteral("30000001"), QStringLiteral("30000002")}));
    o.classCode = QString();
    EXPECT_EQ(listedCodes(f, o).size(), 3) << "the root lists everything";

    // 5 + 2.5 + 10 = 17.5; with the disabled product it would be 117.5.
    EXPECT_DOUBLE_EQ(masterdata::goodsStockTotal(f.dm(), {}, {}), 17.5) << "disabled stock is not counted";
    EXPECT_DOUBLE_EQ(masterdata::goodsStockTotal(f.dm(), {}, QStringLiteral("1001")), 7.5);
    // The text also occurs in 停用纱布 with its stock of 100, so the disabled product has to be left
    // out of a search as well.
    EXPECT_DOUBLE_EQ(masterdata::goodsStockTotal(f.dm(), QStringLiteral("纱布"), {}), 10);
    // No matching row has to give 0, although an SQL sum over no rows is null.
    EXPECT_DOUBLE_EQ(masterdata::goodsStockTotal(f.dm(), QStringLiteral("无此商品"), {}), 0);

    // The footer counted over the rows in memory gives what the statement gives, with the
    // grid's filter of the same text just applied or not.
    db::Dataset& q = f.dm().query(u"Q_Goods");
    masterdata::GoodsListOptions shown;
    // Loads the disabled rows too, so the index has to leave them out of the total by itself.
    shown.showDisabled = true;
    const masterdata::Statement s = masterdata::goodsListStatement(shown);
    f.dm().openQuery(q, s.sql, s.params);
    // One index serves the whole loop and the reread below, so anything it keeps between calls has
    // to stay in step with the rows.
    masterdata::GoodsSearchIndex index;
    const std::pair<const char*, const char*> cases[] = {{"", ""}, {"", "1001"}, {"纱布", ""}, {"针", "1001"}, {"SB", ""}, {"停用", ""}};
    for (const auto& [key, code] : cases) {
        const QString k = QString::fromUtf8(key), c = QString::fromLatin1(code);
        // From the second case on, the filter of the case before is still set here. When "针" is
        // summed the rows are narrowed to 纱布, so a total over the visible rows would give 0
        // instead of 5.
        EXPECT_DOUBLE_EQ(index.stockTotal(q, k, c), masterdata::goodsStockTotal(f.dm(), k, c)) << key << "/" << code;
        q.setFilter(index.filter(q, k));
        EXPECT_DOUBLE_EQ(index.stockTotal(q, k, c), masterdata::goodsStockTotal(f.dm(), k, c)) << key << "/" << code;
    }
    // The loop ends with the filter "停用" in place. This takes the text out of the only name that
    // has it, so the reread must leave no row.
    f.dm().execSql(QStringLiteral("update jxc_goods set g_name='纱布卷' where g_sn='20000009'"));
    q.requery();
    EXPECT_EQ(q.recordCount(), 0) << "the filter of \"停用\" over the rows read again";
    q.setFilter(index.filter(q, QStringLiteral("纱布")));
    EXPECT_EQ(q.recordCount(), 2) << "the texts follow the rows read again";
    q.setFilter({});
    q.close();
}

TEST(GoodsList, SortsInTheDatabaseByGridFieldsOnly)
{
    EXPECT_EQ(masterdata::sortExpression(QStringLiteral("g_name")), QStringLiteral("a.g_name"));
    EXPECT_EQ(masterdata::sortExpression(QStringLiteral("gc_name")), QStringLiteral("b.gc_name"));
    // fzkc is no column of its own but a quotient of two, so sorting by it needs the formula.
    EXPECT_EQ(masterdata::sortExpression(QStringLiteral("fzkc")), QStringLiteral("a.g_kc/a.g_zhxs"));
    // Text that is not a known grid field gives an empty expression, so it never gets into an
    // order by clause.
    EXPECT_EQ(masterdata::sortExpression(QStringLiteral("g_name;drop table jxc_goods")), QString());
    // The condition on 00000000 stands right before the ordering, so the replacement has to cut
    // exactly between them.
    const QString sorted = masterdata::replaceOrderBy(masterdata::goodsListStatement({}).sql, QStringLiteral("order by a.g_name desc"));
    EXPECT_TRUE(sorted.endsWith(u" order by a.g_name desc")) << sorted.toStdString();
    // The former ordering has to be gone, not merely followed by the new one.
    EXPECT_FALSE(sorted.contains(u"a.g_sn<>'00000000'  order by a.g_sn")) << sorted.toStdString();
    EXPECT_TRUE(sorted.contains(u"a.g_sn<>'00000000'")) << "the condition before the ordering stays";
}

TEST(GoodsDelete, RefusedForThePseudoProductAndForEveryDocumentThatNamesIt)
{
    GoodsFixture f;
    const QString code = QStringLiteral("20000001");
    f.addGoods(code, QStringLiteral("注射器"));
    EXPECT_EQ(masterdata::goodsDeleteRefusal(f.dm(), QStringLiteral("00000000")), QStringLiteral("该商品为系统内置商品，不能删除！"));
    // An empty text means that the product may be deleted; otherwise the text is the reason to
    // show.
    EXPECT_EQ(masterdata::goodsDeleteRefusal(f.dm(), code), QString());

    // Opening stock alone does not count as business.
    f.dm().execSql(QStringLiteral("insert into jxc_goodslist (g_sn,gl_flag,gl_djh) values (?,'qc','')"), {code});
    EXPECT_EQ(masterdata::goodsDeleteRefusal(f.dm(), code), QString());

    // Pairs a document table with the column that holds the document number: j_sn in jxc_jhsp,
    // gl_djh in the others.
    const std::pair<const char*, const char*> documents[] = {
        {"jxc_jhsp", "j_sn"},      {"jxc_lsxssp", "gl_djh"}, {"jxc_thsp", "gl_djh"},   {"jxc_cgsp", "gl_djh"},
        {"jxc_rksp", "gl_djh"},    {"jxc_xssp", "gl_djh"},   {"jxc_xsthsp", "gl_djh"}, {"jxc_posxssp", "gl_djh"},
        {"jxc_posthsp", "gl_djh"}, {"jxc_hyxssp", "gl_djh"}, {"jxc_rjsp", "gl_djh"},   {"jxc_dhzp", "gl_djh"},
        {"jxc_khjhsp", "gl_djh"},  {"jxc_jhgl", "gl_djh"},   {"jxc_cksp", "gl_djh"},   {"jxc_dbsp", "gl_djh"},
        {"jxc_kcpdsp", "gl_djh"},  {"jxc_bssp", "gl_djh"},   {"jxc_bysp", "gl_djh"},   {"jxc_cfd", "gl_djh"},
        {"jxc_cfsp", "gl_djh"},    {"jxc_kbd", "gl_djh"},    {"jxc_kbsp", "gl_djh"},   {"jxc_shsp", "gl_djh"},
    };
    for (const auto& [table, column] : documents) {
        const QString t = QString::fromLatin1(table);
        const QString number = QStringLiteral("XX22082810001");
        // Table and column names come from the list above and have to be part of the SQL text; the
        // values are bound.
        f.dm().execSql(QStringLiteral("insert into %1 (g_sn,%2) values (?,?)").arg(t, QString::fromLatin1(column)), {code, number});
        EXPECT_EQ(masterdata::goodsDeleteRefusal(f.dm(), code),
                  QStringLiteral("该商品已发生过业务，单据号：XX22082810001 不能删除！"))
            << table;
        // Clears the table again, so that in the next pass a refusal can come only from the table
        // being tested.
        f.dm().execSql(QStringLiteral("delete from %1").arg(t));
    }
    // Two documents with different numbers, 10001 and 10002 at the end, so the number in the
    // message tells which table was consulted first.
    f.dm().execSql(QStringLiteral("insert into jxc_goodslist (g_sn,gl_flag,gl_djh) values (?,'cj','CJ22082810001')"), {code});
    f.dm().execSql(QStringLiteral("insert into jxc_jhsp (g_sn,j_sn) values (?,'CJ22082810002')"), {code});
    EXPECT_EQ(masterdata::goodsDeleteRefusal(f.dm(), code), QStringLiteral("该商品已发生过业务，单据号：CJ22082810002 不能删除！"))
        << "receipt lines are looked at first";
}

TEST(GoodsDelete, TakesItsRowsAndPictureWithIt)
{
    GoodsFixture f;
    const QString code = QStringLiteral("20000001");
    f.addGoods(code, QStringLiteral("注射器"));
    // A second product shows that the deletion is limited to the code given.
    f.addGoods(QStringLiteral("20000002"), QStringLiteral("留下"));
    for (const char* table : {"jxc_goodstm", "jxc_goodsdw", "jxc_goodslist", "jxc_kcsp", "jxc_tkc"})
        f.dm().execSql(QStringLiteral("insert into %1 (g_sn) values (?)").arg(QString::fromLatin1(table)), {code});
    QDir().mkpath(masterdata::pictureFolder(f.t.folder()));
    // The file can stay empty, as only its existence is checked. The name has to be the code plus
    // .jpg for the deletion to find it.
    QFile pic(masterdata::pictureFolder(f.t.folder()) + code + QStringLiteral(".jpg"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    // Closed before the deletion, because Windows does not remove a file that is still open.
    pic.close();

    masterdata::deleteGoods(f.dm(), code);
    for (const char* table : {"jxc_goods", "jxc_goodstm", "jxc_goodsdw", "jxc_goodslist", "jxc_kcsp", "jxc_tkc"})
        EXPECT_EQ(f.count(QString::fromLatin1(table), QStringLiteral("where g_sn=?"), {code}), 0) << table;
    EXPECT_FALSE(pic.exists());
    EXPECT_EQ(f.count(QStringLiteral("jxc_goods"), QStringLiteral("where g_sn='20000002'")), 1);
}

TEST(GoodsActions, DisableEnableCostFlagClassAndLabels)
{
    GoodsFixture f;
    // The model text 5ml is what the label search further down looks for.
    const qint64 a = f.addGoods(QStringLiteral("20000001"), QStringLiteral("注射器"), {{"gg_name", QStringLiteral("5ml")}});
    const qint64 b = f.addGoods(QStringLiteral("20000002"), QStringLiteral("纱布"));
    const qint64 pseudo = f.value(QStringLiteral("select id from jxc_goods where g_sn='00000000'")).toLongLong();

    masterdata::setGoodsDisabled(f.dm(), a, true);
    // A flag reads back as the text True or False, not as 1 or 0.
    EXPECT_EQ(f.value(QStringLiteral("select g_jy from jxc_goods where id=?"), {static_cast<long long>(a)}), QStringLiteral("True"));
    masterdata::setGoodsDisabled(f.dm(), a, false);
    EXPECT_EQ(f.value(QStringLiteral("select g_jy from jxc_goods where id=?"), {static_cast<long long>(a)}), QStringLiteral("False"));
    masterdata::setGoodsDisabled(f.dm(), pseudo, false);
    EXPECT_EQ(f.value(QStringLiteral("select g_jy from jxc_goods where id=?"), {static_cast<long long>(pseudo)}),
              QStringLiteral("True"))
        << "the pseudo product cannot be enabled";

    masterdata::setPresetCostAsSaleCost(f.dm(), {a, b}, true);
    // Counts over the whole table, so a flag set on a product outside the list would show up.
    EXPECT_EQ(f.count(QStringLiteral("jxc_goods"), QStringLiteral("where g_gdcbj=1")), 2);

    const qint64 key = f.addClass(QStringLiteral("敷料"), QStringLiteral("1001"), 1);
    masterdata::moveGoodsToClass(f.dm(), {b}, QStringLiteral("1001"));
    // A product keeps its class twice, as the code gc_sn and as the id gc_cid, and a move has to
    // change both together.
    EXPECT_EQ(f.value(QStringLiteral("select gc_sn||'/'||gc_cid||'/'||g_sn from jxc_goods where id=?"), {static_cast<long long>(b)}),
              QStringLiteral("1001/%1/20000002").arg(key))
        << "the code stays";

    // Gives code@company for a row, so one comparison shows which products get a label and that
    // the company passed in arrives with them.
    auto labelCodes = [&f](const masterdata::Statement& s) {
        db::Dataset& q = f.dm().openSelectQuery(s.sql, s.params);
        QStringList codes;
        for (; !q.eof(); q.next())
            codes << q.fieldByName(u"g_sn").asString() + u'@' + q.fieldByName(u"company").asString();
        q.close();
        return codes;
    };
    EXPECT_EQ(labelCodes(masterdata::priceLabelStatement(QStringLiteral("康达"), a)), QStringList{QStringLiteral("20000001@康达")});
    // Matches the model 5ml although the text is in capitals and has blanks around it.
    EXPECT_EQ(labelCodes(masterdata::priceLabelsStatement(QStringLiteral("康达"), QStringLiteral(" 5ML "), {}, false)),
              QStringList{QStringLiteral("20000001@康达")});
    // 20000002 was moved to 1001 above, so 20000001 is what remains in class 1000. Without a
    // company nothing follows the @.
    EXPECT_EQ(labelCodes(masterdata::priceLabelsStatement({}, {}, QStringLiteral("1000"), false)),
              QStringList{QStringLiteral("20000001@")})
        << "the class itself only";
    masterdata::setGoodsDisabled(f.dm(), a, true);
    EXPECT_EQ(labelCodes(masterdata::priceLabelsStatement({}, {}, {}, false)), QStringList{QStringLiteral("20000002@")});
    // The last argument adds disabled products. The pseudo product is disabled as well, so a count
    // of 3 would mean that it slipped in.
    EXPECT_EQ(labelCodes(masterdata::priceLabelsStatement({}, {}, {}, true)).size(), 2) << "never the pseudo product";
}

TEST(GoodsPictures, CodesNameOnlyPlainFiles)
{
    // A code becomes part of a file name. A separator, a colon or ".." could lead out of the
    // picture folder, and an empty or blank stem names no file.
    const std::pair<const char*, bool> stems[] = {
        {"20000001", true}, {"AB-12_x", true}, {"../jxc", false}, {"a/b", false}, {"a\\b", false},
        {"c:x", false},     {"..", false},     {"", false},       {" ", false},
    };
    for (const auto& [stem, plain] : stems) {
        EXPECT_EQ(masterdata::isPlainFileStem(QString::fromLatin1(stem)), plain) << stem;
        // The path is optional and stays empty for a stem that is refused, so a caller has to test
        // it before using it.
        EXPECT_EQ(masterdata::goodsPicturePath(QStringLiteral("/p/"), QString::fromLatin1(stem)).has_value(), plain) << stem;
    }
    EXPECT_EQ(*masterdata::goodsPicturePath(QStringLiteral("/p/"), QStringLiteral("20000001")), QStringLiteral("/p/picture/20000001.jpg"));
}

TEST(GoodsPictures, SavePicStoresJpegsOfTheKindsItTakes)
{
    QTemporaryDir dir;
    // The slash is needed because the folder and the file names are joined without adding one.
    const QString folder = dir.path() + u'/';
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // With nullptr Qt picks the format from the suffix. The JPEG names state it, so that jpe does
    // not depend on Qt knowing that suffix.
    for (const char* ext : {"png", "bmp", "jpg", "jpeg", "jpe"})
        ASSERT_TRUE(image.save(folder + QStringLiteral("src.") + QString::fromLatin1(ext), ext[0] == 'j' ? "JPG" : nullptr));
    // Qt writes no GIF; a 1x1 one by hand.
    QFile gif(folder + QStringLiteral("src.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    gif.close();
    // The same bytes as the PNG, which is accepted, so the refusal of this copy goes by the file
    // name.
    QFile::copy(folder + QStringLiteral("src.png"), folder + QStringLiteral("src.tif"));

    const std::pair<const char*, bool> sources[] = {{"src.png", true},  {"src.bmp", true}, {"src.gif", true}, {"src.jpg", true},
                                                    {"src.jpeg", true}, {"src.jpe", true}, {"src.tif", false}};
    for (const auto& [source, stored] : sources) {
        // Removes what the pass before stored; otherwise the existence check could find that file
        // for a source that was refused. On the first pass there is nothing to remove, which does
        // no harm.
        QFile::remove(folder + QStringLiteral("picture/p.jpg"));
        // The test does not create the picture folder, so the first save has to do it.
        EXPECT_EQ(masterdata::savePic(folder, folder + QString::fromLatin1(source), QStringLiteral("p.jpg")), stored) << source;
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("picture/p.jpg")), stored) << source;
        if (stored) {
            // The reader checks the content, so a PNG merely stored under a .jpg name would not be
            // reported as jpeg.
            EXPECT_EQ(QImageReader(folder + QStringLiteral("picture/p.jpg")).format(), QByteArray("jpeg")) << source;
        }
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("picture/jxc.bmp"))) << source;
    }
    // The source is one that was accepted above, so the refusal can only come from the target
    // name.
    EXPECT_FALSE(masterdata::savePic(folder, folder + QStringLiteral("src.png"), QStringLiteral("../p.jpg")));

    // A second save under the same stem replaces the first.
    QImage blue(4, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(folder + QStringLiteral("blue.png")));
    ASSERT_TRUE(masterdata::savePic(folder, folder + QStringLiteral("blue.png"), QStringLiteral("p.jpg")));
    // The size tells the pictures apart: those saved before are 8x8, the blue one is 4x6.
    EXPECT_EQ(QImage(folder + QStringLiteral("picture/p.jpg")).size(), QSize(4, 6));

    // A new code takes its picture along.
    masterdata::renameGoodsPicture(folder, QStringLiteral("p"), QStringLiteral("q"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("picture/p.jpg")));
    // The size shows that the file under the new name is the picture that was there before.
    EXPECT_EQ(QImage(folder + QStringLiteral("picture/q.jpg")).size(), QSize(4, 6));
}
