/*
 * Checks the lookup functions in namespace common against real tables: prices, units, barcodes,
 * stock, defaults, price rights and member classes. The tests build their own TestDatabase, so
 * rows written by one do not reach another. The price and unit tests first load the same goods
 * item and customers through addFixture, then change rows step by step. Later expectations rest on
 * those changes, so statements inside a test cannot be reordered freely. RunState is passed by
 * hand, which lets one set of rows be priced under different settings.
 */
#include "common/lookups.h"
#include "common/run_state.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::TestDatabase;

namespace {

// A goods item sold by the box with a case of ten as its auxiliary unit, a level-3 customer
// and a retail one.
void addFixture(db::TF_DataModule& dm)
{
    // The prices are picked to show rounding: with two decimals 12.3456 becomes 12.35 and 9.875
    // becomes 9.88, and with none 12.3456 becomes 12. The six price columns all differ, so a
    // result tells which column it came from.
    dm.execSql(QStringLiteral(
        "insert into jxc_goods (g_sn,g_name,dw_name,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_sptm,g_zhxs,dw_name2) "
        "values ('G1','口罩','盒',12.3456,11,10.5,9.875,9,8,'6900001',1,'盒')"));
    // 包 goes in first with factor 0 and an empty barcode. It is the row that the second-unit
    // update has to skip and that the barcode lookup has to fall back from. The 箱 prices, 100 and
    // 90, are not ten times the box prices, so a computed price could not pass for a stored one.
    dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sj,g_sj3,g_sptm) values "
                              "('G1','包',0,5,4,''),('G1','箱',10,100,90,'6900010')"));
    // Type 1003 leads to price column g_sj3. K0 has a null type and so takes the preset price
    // g_sj.
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kt_sn,kh_forbid) values "
                              "('K3','三级客户','1003',0),('K0','无类型',null,0)"));
}

// Writes a sale header and a single line of G1. The price counts for the given unit, and status 1
// marks the sale as approved. The customer price lookup needs both the status and the unit to pick
// the right sale.
void addSale(db::TF_DataModule& dm, const char* number, const char* customer, int status, const char* date,
             const char* unit, double price)
{
    dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_status,ls_xsrq) values (?,?,?,?)"),
               {number, customer, status, date});
    dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,dw_name,ls_dj) values (?,'G1',?,?)"),
               {number, unit, price});
}

// Sets just the three fields the price lookups are tested on; the others keep the defaults of
// RunState. A salePriceDefault of 1 asks for the customer's last price, and 0 does not.
common::RunState settings(int salePriceDefault, bool levels, int decimals = 2)
{
    common::RunState s;
    s.salePriceDefault = salePriceDefault;
    s.gradeWholesalePrices = levels;
    s.amountDecimals = decimals;
    return s;
}

}  // namespace

// Walks down the order of price sources: a customer quote, then the last approved sale if the
// setting asks for it, then the level price, then the preset price. The sources are added and
// removed one at a time on the same rows, so each step shows which source takes over.
TEST(Lookups, ThePriceCascade)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    addFixture(dm);
    const QString g1 = QStringLiteral("G1");
    struct Case {
        const char* what;
        common::RunState s;
        const char* customer;
        const char* price;
    };
    // No quote and no sale yet.
    const Case before[] = {
        {"level price of a level customer", settings(0, true), "K3", "9.88"},
        {"levels off: the preset price", settings(0, false), "K3", "12.35"},
        {"a customer without a type", settings(0, true), "K0", "12.35"},
        {"the retail customer", settings(0, true), "100001", "12.35"},
        {"never bought: the level price", settings(1, true), "K3", "9.88"},
        {"never bought, levels off", settings(1, false), "K3", "12.35"},
        {"no decimals", settings(0, false, 0), "K3", "12"},
        {"an empty choice: the preset price", settings(common::kNoChoice, true), "K3", "12.35"},
    };
    for (const Case& c : before)
        EXPECT_EQ(common::getCustomerPrice(dm, c.s, QString::fromLatin1(c.customer), g1), QString::fromLatin1(c.price))
            << c.what;

    // The oldest of three sales has to win. XS2 is newer but in another unit, and XS3 is newer
    // still but not approved, so 11.111 remains and is rounded to 11.11.
    addSale(dm, "XS1", "K3", 1, "2022-08-01", "盒", 11.111);
    addSale(dm, "XS2", "K3", 1, "2022-08-02", "箱", 95);        // another unit
    addSale(dm, "XS3", "K3", 0, "2022-08-03", "盒", 7);         // not approved
    EXPECT_EQ(common::getCustomerPrice(dm, settings(1, true), QStringLiteral("K3"), g1), QStringLiteral("11.11"))
        << "the last approved sale in the base unit";
    EXPECT_EQ(common::getCustomerPrice(dm, settings(0, true), QStringLiteral("K3"), g1), QStringLiteral("9.88"))
        << "the last price only when the setting asks for it";

    // Both rows are for the same goods and customer, and the one inserted last counts as the
    // newest. Its 0.125 lies exactly between two cents and is rounded up to 0.13. The loop shows
    // that salePriceDefault makes no difference once a quote exists.
    dm.execSql(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_bj) values ('G1','K3',8.5),('G1','K3',0.125)"));
    for (int choice : {0, 1})
        EXPECT_EQ(common::getCustomerPrice(dm, settings(choice, true), QStringLiteral("K3"), g1), QStringLiteral("0.13"))
            << "the newest quote wins over everything";

    // K0 does not use g_sj3, so clearing that column leaves its price at 12.35.
    dm.execSql(QStringLiteral("update jxc_goods set g_sj3=null"));
    EXPECT_EQ(common::getCustomerPrice(dm, settings(0, true), QStringLiteral("K0"), g1), QStringLiteral("12.35"));
    // The quotes have to go before K3 is priced again, or 0.125 would hide the fallback from the
    // null level price to g_sj.
    dm.execSql(QStringLiteral("delete from jxc_khbj"));
    EXPECT_EQ(common::getCustomerPrice(dm, settings(0, true), QStringLiteral("K3"), g1), QStringLiteral("12.35"))
        << "an empty level price falls back to the preset price";
    // An unknown goods code gives the text 0, not an empty text and not an exception.
    EXPECT_EQ(common::getCustomerPrice(dm, settings(0, true), QStringLiteral("K3"), QStringLiteral("none")),
              QStringLiteral("0"));

    // Prices in an auxiliary unit.
    const QString box = QStringLiteral("箱");
    // The unit price follows the same order within the 箱 row. Choice 1 finds the approved sale XS2
    // at 95, choice 0 takes the level price 90, and with levels off the preset 100 is left. 托 has
    // no unit row and gives 0.
    EXPECT_EQ(common::getCustomerUnitPrice(dm, settings(1, true), QStringLiteral("K3"), g1, box), QStringLiteral("95"));
    EXPECT_EQ(common::getCustomerUnitPrice(dm, settings(0, true), QStringLiteral("K3"), g1, box), QStringLiteral("90"));
    EXPECT_EQ(common::getCustomerUnitPrice(dm, settings(0, false), QStringLiteral("K3"), g1, box), QStringLiteral("100"));
    EXPECT_EQ(common::getCustomerUnitPrice(dm, settings(0, true), QStringLiteral("K3"), g1, QStringLiteral("托")),
              QStringLiteral("0"));

    // 1000 stands for the preset price. It is returned for a customer without a type, and also for
    // K3 when level prices are off, whatever type is stored.
    EXPECT_EQ(common::getCustomerPriceType(dm, settings(0, true), QStringLiteral("K3")), QStringLiteral("1003"));
    EXPECT_EQ(common::getCustomerPriceType(dm, settings(0, true), QStringLiteral("K0")), QStringLiteral("1000"));
    EXPECT_EQ(common::getCustomerPriceType(dm, settings(0, false), QStringLiteral("K3")), QStringLiteral("1000"));
    // 1001 and 1005 lead to the numbered columns g_sj1 and g_sj5. A level without a column (1009),
    // an empty type and one that is too short (10) all come back as g_sj, so the result can be
    // used as a column name in each of these cases.
    const std::pair<const char*, const char*> columns[] = {
        {"1000", "g_sj"}, {"1001", "g_sj1"}, {"1005", "g_sj5"}, {"1009", "g_sj"}, {"", "g_sj"}, {"10", "g_sj"}};
    for (const auto& [type, column] : columns)
        EXPECT_EQ(common::priceLevelColumn(QString::fromLatin1(type)), QString::fromLatin1(column)) << type;
}

// Follows one goods item through its unit rows. The barcodes and unit rows are removed along the
// way to reach the fallbacks, so the order of the steps matters.
TEST(Lookups, UnitsBarcodesAndStock)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    addFixture(dm);
    const QString g1 = QStringLiteral("G1");
    EXPECT_EQ(common::getUnitFactor(dm, g1, QStringLiteral("盒")), 1.0) << "the base unit has no unit row";
    EXPECT_EQ(common::getUnitFactor(dm, g1, QStringLiteral("箱")), 10.0);

    common::RunState s;
    // While multiUnitEnabled is off, the unit asked for is ignored and the goods item's own
    // barcode comes back, although 箱 has one of its own.
    EXPECT_EQ(common::getUnitBarcode(dm, s, g1, QStringLiteral("箱")), QStringLiteral("6900001")) << "units off";
    s.multiUnitEnabled = true;
    EXPECT_EQ(common::getUnitBarcode(dm, s, g1, QStringLiteral("箱")), QStringLiteral("6900010"));
    // The unit row of 包 exists but its barcode is empty, which sends the lookup back to the
    // barcode of the goods item.
    EXPECT_EQ(common::getUnitBarcode(dm, s, g1, QStringLiteral("包")), QStringLiteral("6900001"));
    // With the main barcode emptied as well, the lookup goes on to jxc_goodstm and takes the first
    // of the two extra barcodes.
    dm.execSql(QStringLiteral("update jxc_goods set g_sptm=''"));
    dm.execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('G1','EXTRA1'),('G1','EXTRA2')"));
    EXPECT_EQ(common::getUnitBarcode(dm, s, g1, QStringLiteral("包")), QStringLiteral("EXTRA1"));

    // 包 comes first but has factor 0 and is passed over, so 箱 with factor 10 is copied into the
    // goods row.
    common::updateGoodsSecondUnit(dm, g1);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select dw_name2||'|'||g_zhxs from jxc_goods where g_sn='G1'")),
              QStringLiteral("箱|10.0")) << "the first unit with a positive factor";
    // The goods row now holds 箱 and 10 from the call before. Without unit rows the update has to
    // put back the base unit 盒 and factor 1, not leave the old values standing.
    dm.execSql(QStringLiteral("delete from jxc_goodsdw"));
    common::updateGoodsSecondUnit(dm, g1);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select dw_name2 from jxc_goods where g_sn='G1'")), QStringLiteral("盒"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select g_zhxs from jxc_goods where g_sn='G1'")), QStringLiteral("1"));

    // No stock row reads as 0, so callers get a number as text even for goods that were not
    // stocked yet.
    EXPECT_EQ(common::getStockQty(dm, QStringLiteral("100001"), g1), QStringLiteral("0"));
    dm.execSql(QStringLiteral("insert into jxc_kcsp (ck_sn,g_sn,kc_sl) values ('100001','G1',7.5)"));
    EXPECT_EQ(common::getStockQty(dm, QStringLiteral("100001"), g1), QStringLiteral("7.5"));
}

// The first expectations rest on rows that a new TestDatabase already holds: a staff member and a
// supplier, both with code 100001.
TEST(Lookups, DefaultsAndSmallLookups)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    EXPECT_EQ(common::getDefaultStaffCode(dm), QStringLiteral("100001"));
    EXPECT_EQ(common::getDefaultStaffName(dm), QStringLiteral("默认员工"));
    EXPECT_EQ(common::getDefaultSupplierCode(dm), QStringLiteral("100001"));
    EXPECT_EQ(common::getDefaultSupplierName(dm), QStringLiteral("普通供货商"));
    // 100003 is marked as default and 100002 is not. Once 100001 is forbidden, the marked supplier
    // 100003 is chosen. Once no supplier is marked, the choice falls to 甲, the earlier of the two
    // still allowed.
    dm.execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_default,ghs_forbid) values "
                              "('100002','甲',0,0),('100003','乙',1,0)"));
    dm.execSql(QStringLiteral("update jxc_ghsxx set ghs_forbid=1 where ghs_sn='100001'"));
    EXPECT_EQ(common::getDefaultSupplierCode(dm), QStringLiteral("100003"));
    dm.execSql(QStringLiteral("update jxc_ghsxx set ghs_default=0"));
    EXPECT_EQ(common::getDefaultSupplierName(dm), QStringLiteral("甲"));

    EXPECT_TRUE(common::recordExists(dm, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"),
                                     QStringLiteral("where ghs_name=?"), {QStringLiteral("乙")}));
    // The row of 100002 exists, but its ghs_tele was not filled. The result depends on the value
    // of the named column, not just on a row being found.
    EXPECT_FALSE(common::recordExists(dm, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_tele"),
                                      QStringLiteral("where ghs_sn='100002'")))
        << "a NULL value counts as absent";
    // 甲 was inserted after the one supplier already there, so its id is 2.
    EXPECT_EQ(common::getFirstId(dm, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"), QStringLiteral("甲")),
              QStringLiteral("2"));
    // A lone quote mark has to be looked up as plain data: it matches no name and gives an empty
    // text, not an SQL error.
    EXPECT_EQ(common::getFirstId(dm, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"), QStringLiteral("'")),
              QString());
    // The caption of an import column is turned into a field name for the given table. A caption
    // that is not known gives an empty text.
    EXPECT_EQ(common::getImportFieldId(dm, QStringLiteral("商品编号"), QStringLiteral("jxc_goods")), QStringLiteral("g_sn"));
    EXPECT_EQ(common::getImportFieldId(dm, QStringLiteral("商品编号"), QStringLiteral("jxc_dbsp")), QStringLiteral("g_sn"));
    EXPECT_EQ(common::getImportFieldId(dm, QStringLiteral("颜色"), QStringLiteral("jxc_goods")), QString());

    // The second call finds the name already there and the third has no name, so just one zone is
    // added to the three already stored. It gets the next code, 100004, and the initials HDDQ as
    // its short form.
    common::addZoneIfMissing(dm, QStringLiteral("华东地区"));
    common::addZoneIfMissing(dm, QStringLiteral("华东地区"));
    common::addZoneIfMissing(dm, QString());
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from jxc_zone")), QStringLiteral("4"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select z_sn||'|'||z_jm||'|'||z_default from jxc_zone where z_name='华东地区'")),
              QStringLiteral("100004|HDDQ|0"));
}

// Two independent parts: the switch lookup needs no database, and the member class lookup runs on
// rows set up after it.
TEST(Lookups, PriceRightsAndMemberClasses)
{
    common::RunState s;
    s.canSeeSalePrice = true;
    // With the sale price right alone, a value of True counts for the scope xs and for the empty
    // scope, but not for cj or all. The values 0 and False are off whatever the scope.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"True", "cj", false}, {"True", "xs", true}, {"True", "all", false}, {"True", "", true},
        {"", "xs", true},   // the empty text counts as on here
        {"0", "xs", false}, {"False", "other", false},
    };
    for (const auto& [value, scope, on] : cases)
        EXPECT_EQ(common::isOnWithPriceRight(s, QString::fromLatin1(value), QString::fromLatin1(scope)), on)
            << value << " " << scope;

    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // The new class takes totals from 1000 to 5000. With 100002 deleted, a total of 1100 can lead
    // to 100003, while 950 falls into a gap between the classes.
    dm.execSql(QStringLiteral("insert into jxc_hyfl (hl_sn,hl_name,hl_jfxx,hl_jfsx) values ('100003','金卡',1000,5000)"));
    dm.execSql(QStringLiteral("delete from jxc_hyfl where hl_sn='100002'"));
    // Both members have 900 points and differ only in hy_sj, which decides whether the class may
    // change. M1 keeps its class 100001; M2 with 200 more points reaches 1100 and moves to 100003.
    dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hl_sn,hy_sj,hy_zjf) values ('M1','100001',0,900),"
                              "('M2','100001',1,900)"));
    EXPECT_EQ(common::getMemberClassForPoints(dm, QStringLiteral("M1"), 200), QStringLiteral("100001")) << "no upgrade";
    EXPECT_EQ(common::getMemberClassForPoints(dm, QStringLiteral("M2"), 200), QStringLiteral("100003"));
    EXPECT_EQ(common::getMemberClassForPoints(dm, QStringLiteral("M2"), 50), QString()) << "no class holds 950";
}

// A quote that cannot be read as a number has to raise an exception, not be priced as 0. No goods
// row is added here, so the text abc is the only price on record.
TEST(Lookups, APriceThatIsNoNumber)
{
    SKIP_ON_SERVER("a number column that holds a text");
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dm.execSql(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_bj) values ('G1','K3','abc')"));
    EXPECT_THROW(common::getCustomerPrice(dm, settings(0, true), QStringLiteral("K3"), QStringLiteral("G1")),
                 std::invalid_argument);
}
