/*
 * Checks a goods list that reads rows through a query, narrows them to a typed search and hands
 * out cells by row and column name. The fixture fills a test database with three goods, and each
 * test loads the list from it before searching or reading. Searching takes no connection and works
 * on the rows already loaded, while reload reads the database again and keeps the search.
 * totalCount stands for the rows read and count for those that match.
 */
#include "common/documents/goods_list.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using common::documents::GoodsList;
using testing_support::TestDatabase;

namespace {

// The constructor below stores shortCode in g_jm, barcode in g_sptm, registration in color_name,
// generic in g_tym and maker in g_sccs.
struct Goods {
    const char* code;
    const char* name;
    const char* shortCode;
    const char* barcode;
    const char* registration;
    const char* generic;
    const char* maker;   // not searched
};

// The values are picked so that a search key points at known rows. 康华 occurs only as a maker, and
// 器 at the end of the first name would meet the Y of its short code if the columns were joined
// without a separator.
const Goods kGoods[] = {
    {"10000001", "一次性使用无菌注射器", "YCXSYWJZSQ", "6901234567890", "国械注准20153150001", "注射器", "康华"},
    {"10000002", "医用外科口罩", "YYWKKZ", "6909876543210", "国械注准20192140123", "口罩", "华瑞"},
    {"10000003", "Surgical gloves", "sg", "6905550001112", "", "手套", "Ansell"},
};

// The first list holds g_jj and kc_sl, which the fixture fills with numbers, and the second the
// columns a search looks in. g_sccs is in neither, though the query returns it.
GoodsList::Columns searched(bool caseSensitive)
{
    return {{QStringLiteral("g_jj"), QStringLiteral("kc_sl")},
            {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("g_sptm"),
             QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_tym")},
            caseSensitive};
}

struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    Fixture()
    {
        for (const Goods& g : kGoods)
            t.dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,color_name,g_tym,g_sccs,g_jj) "
                                          "values (?,?,?,?,?,?,?,1.5)"),
                           {g.code, g.name, g.shortCode, g.barcode, g.registration, g.generic, g.maker});
        // Only the first product gets a stock row, so the other two show what an empty kc_sl looks
        // like.
        t.dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('10000001','100001',12.5)"));
    }
    // The goods with their stock in the main warehouse; none for a product without a stock row.
    QString sql() const
    {
        // The warehouse condition belongs in the join: moved to the where clause it would drop
        // goods without stock and leave one row of three. The order by fixes the row numbers the
        // tests use, with 10000001 as row 0.
        return QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.g_sptm,a.gg_name,a.color_name,a.g_tym,a.g_sccs,a.g_jj,"
                              "b.kc_sl from jxc_goods a left join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn='100001' "
                              "where a.g_sn<>'00000000' order by a.g_sn");
    }
};

// Goes through count() and text(), so it gives the rows that pass the current search, in list
// order.
QStringList codes(const GoodsList& list)
{
    QStringList out;
    for (int r = 0; r < list.count(); ++r)
        out << list.text(r, u"g_sn");
    return out;
}

}  // namespace

TEST(GoodsList, SearchLooksAtTheSevenColumnsOnly)
{
    Fixture f;
    GoodsList list(searched(false));
    list.load(f.t.dm().ADOConn, f.sql());
    ASSERT_EQ(list.totalCount(), 3);
    struct Case {
        const char* typed;
        QStringList expected;
    };
    const Case cases[] = {
        {"", {"10000001", "10000002", "10000003"}},
        {"  注射  ", {"10000001"}},                 // the name, trimmed
        {"wkkz", {"10000002"}},                     // the short code, whatever its case
        {"SG", {"10000003"}},                       // a short code stored in lower case
        {"55500", {"10000003"}},                    // the barcode
        {"20192140", {"10000002"}},                 // the registration number
        {"手套", {"10000003"}},                     // the generic name
        {"1000000", {"10000001", "10000002", "10000003"}},   // the code
        {"康华", {}},                               // the maker is shown, not searched
        {"器Y", {}},                                // no match across two columns
    };
    for (const Case& c : cases) {
        // Each search starts from all loaded rows, not from the previous result: "SG" finds
        // 10000003 right after "wkkz" had left only 10000002.
        list.setSearch(QString::fromUtf8(c.typed));
        EXPECT_EQ(codes(list), c.expected) << c.typed;
        EXPECT_EQ(list.totalCount(), 3) << "the count of rows read stays";
    }
}

TEST(GoodsList, CaseSensitiveListFindsOnlyUpperCase)
{
    Fixture f;
    GoodsList list(searched(true));
    list.load(f.t.dm().ADOConn, f.sql());
    // The key "ycx" becomes "YCX" and is found in "YCXSYWJZSQ". The stored side is compared as it
    // stands, so "sg" becomes "SG", which neither "sg" nor "Surgical gloves" contains.
    list.setSearch(QStringLiteral("ycx"));
    EXPECT_EQ(codes(list), QStringList{"10000001"}) << "the key is upper-cased";
    list.setSearch(QStringLiteral("sg"));
    EXPECT_EQ(codes(list), QStringList{}) << "a short code in lower case is not found";
}

TEST(GoodsList, CellsNumbersAndTheKeyAcrossReloads)
{
    Fixture f;
    GoodsList list(searched(false));
    list.load(f.t.dm().ADOConn, f.sql());
    EXPECT_EQ(list.text(0, u"g_name"), QStringLiteral("一次性使用无菌注射器"));
    EXPECT_DOUBLE_EQ(list.number(0, u"kc_sl"), 12.5);
    EXPECT_EQ(list.text(0, u"kc_sl"), QStringLiteral("12.5"));
    // A null stays distinct from a stock of 0: isNull reports it and text gives an empty string.
    EXPECT_TRUE(list.isNull(1, list.fieldIndex(u"kc_sl"))) << "no stock row: the stock stays empty";
    EXPECT_EQ(list.text(1, u"kc_sl"), QString());
    EXPECT_EQ(list.text(5, u"g_name"), QString()) << "beyond the rows";

    list.setSearch(QStringLiteral("口罩"));
    // Inserted behind the list's back, with only a code and a name, so the new row can match 口罩 by
    // its name alone.
    f.t.dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('10000004','儿童口罩')"));
    // reload gets just the connection and runs the query given to load again.
    list.reload(f.t.dm().ADOConn);
    EXPECT_EQ(list.totalCount(), 4);
    EXPECT_EQ(codes(list), (QStringList{"10000002", "10000004"})) << "the search stays on the new rows";
    list.clear();
    EXPECT_FALSE(list.loaded());
    EXPECT_EQ(list.count(), 0);
}
