/*
 * Checks the rules for a product's additional units and extra barcodes in four modes: adding or
 * changing an operator's scratch rows, and adding or changing rows of a stored product. A shared
 * fixture fills the real and scratch tables with known values and builds the context that goes
 * with an entry. Tables of cases compare the refusal text for one entry at a time, an empty text
 * meaning that it may be written. The write tests then save or delete and read the tables back
 * with SQL; their steps build on each other, so their order matters.
 */
#include "masterdata/goods_units.h"
#include "masterdata/new_goods.h"
#include "masterdata/texts.h"
#include "tests/masterdata/goods_fixture.h"

#include <gtest/gtest.h>

using masterdata::UnitMode;
using masterdata_test::GoodsFixture;

namespace {

// Product P (盒, barcode 6900) with the unit 箱/6901 and the extra barcode 6902; product Q
// (barcode 6910) with the unit 件/6911 and the extra barcode 6912; scratch rows of the operator
// admin (箱/7001, 包/7002, barcode 7005) and of li (箱/7003, barcode 7004).
struct Units : GoodsFixture {
    // Ids of the rows the Modify modes edit: the unit 箱/6901 and the barcode 6902 of P, the unit
    // 箱/7001 and the barcode 7005 of admin. A modify check needs the id so that an entry does not
    // clash with its own row.
    qint64 pUnit, pBarcode, scratchUnit, scratchBarcode;

    Units()
    {
        addGoods(QStringLiteral("P"), QStringLiteral("纱布"), {{"dw_name", QStringLiteral("盒")}, {"g_sptm", QStringLiteral("6900")}});
        addGoods(QStringLiteral("Q"), QStringLiteral("针头"), {{"dw_name", QStringLiteral("盒")}, {"g_sptm", QStringLiteral("6910")}});
        pUnit = row(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('P','箱','6901',10)"));
        row(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('Q','件','6911',2)"));
        pBarcode = row(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('P','6902')"));
        row(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('Q','6912')"));
        // Scratch rows share the product code -1, so a_name is what separates admin's rows from
        // li's. Both operators hold a unit 箱 with barcodes of their own, which lets the cases tell
        // a clash with one's own rows from one with another operator's.
        scratchUnit = row(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values ('-1','箱','7001',6,'admin')"));
        row(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values ('-1','包','7002',3,'admin')"));
        row(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values ('-1','箱','7003',6,'li')"));
        row(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,a_name) values ('-1','7004','li')"));
        scratchBarcode = row(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,a_name) values ('-1','7005','admin')"));
    }
    // The id is read on the same connection straight after the insert; another insert in between
    // would make it the id of that later row.
    qint64 row(const QString& insert)
    {
        dm().execSql(insert);
        return dm().ADOConn.lastInsertId();
    }
    // What is not set keeps its default: AddScratch gets only the operator and the main unit, and
    // rowId is filled for the two Modify modes alone. These ids point into the unit tables, so a
    // test of extra barcodes has to put in its own.
    masterdata::UnitContext context(UnitMode mode) const
    {
        masterdata::UnitContext c;
        c.operatorName = QStringLiteral("admin");
        c.mainUnit = QStringLiteral("盒");
        if (mode == UnitMode::ModifyScratch)
            c.rowId = scratchUnit;
        // No row stores 6900x, P's saved barcode being 6900, so a refusal of 6900x proves that the
        // context's mainBarcode is compared as well as the tables.
        if (mode == UnitMode::AddReal || mode == UnitMode::ModifyReal) {
            c.goodsCode = QStringLiteral("P");
            c.mainBarcode = QStringLiteral("6900x");   // as typed in the modify dialog, not yet saved
        }
        if (mode == UnitMode::ModifyReal)
            c.rowId = pUnit;
        return c;
    }
};

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

}  // namespace

TEST(AuxUnits, ChecksOfTheFourModes)
{
    Units f;
    struct Case {
        UnitMode mode;
        const char* unit;
        const char* barcode;
        double factor;
        const char16_t* refusal;   // nullptr: may be written
    };
    // The same input can end differently by mode. 盒 is refused as the main unit in AddScratch, but
    // as a unit in use in AddReal. 7003 and 6910 pass in AddScratch, where neither li's unit rows
    // nor real rows count, and 7001 passes in AddReal, where scratch units do not count. In
    // ModifyScratch 箱/7001 is the edited row itself, while 7002 and 包 belong to admin's other row.
    const Case cases[] = {
        {UnitMode::AddScratch, "", "", 1, masterdata::kUnitRequired},
        {UnitMode::AddScratch, "增加新单位...", "", 1, masterdata::kUnitRequired},
        {UnitMode::AddReal, "件", "", 0, masterdata::kFactorPositive},
        {UnitMode::ModifyReal, "件", "", -1, masterdata::kFactorPositive},
        {UnitMode::AddScratch, "盒", "", 1, masterdata::kUnitIsMainUnit},
        {UnitMode::AddScratch, "件", "7002", 1, masterdata::kBarcodeInUse},
        {UnitMode::AddScratch, "件", "7003", 1, nullptr},   // another operator's scratch barcode
        {UnitMode::AddScratch, "箱", "", 1, masterdata::kUnitInUse},
        {UnitMode::AddScratch, "件", "6910", 1, nullptr},   // clashes with real rows drop at the save
        {UnitMode::ModifyScratch, "箱", "7001", 12, nullptr},  // keeps its own unit and barcode
        {UnitMode::ModifyScratch, "箱", "7002", 12, masterdata::kBarcodeInUse},
        {UnitMode::ModifyScratch, "包", "", 12, masterdata::kUnitInUse},
        {UnitMode::AddReal, "件", "6900x", 1, masterdata::kBarcodeInUse},   // the dialog's main barcode
        {UnitMode::AddReal, "件", "6910", 1, masterdata::kBarcodeInUse},    // another product's main barcode
        {UnitMode::AddReal, "件", "6911", 1, masterdata::kBarcodeInUse},    // another product's unit
        {UnitMode::AddReal, "件", "6912", 1, masterdata::kBarcodeInUse},    // an extra barcode
        {UnitMode::AddReal, "件", "7001", 1, nullptr},
        {UnitMode::AddReal, "箱", "", 1, masterdata::kUnitInUse},
        {UnitMode::AddReal, "盒", "", 1, masterdata::kUnitInUse},           // the base unit
        {UnitMode::ModifyReal, "箱", "6901", 8, nullptr},
        {UnitMode::ModifyReal, "箱", "6902", 8, masterdata::kBarcodeInUse},
        {UnitMode::ModifyReal, "盒", "", 8, masterdata::kUnitInUse},
    };
    for (const Case& c : cases) {
        masterdata::AuxUnit u;
        u.unit = QString::fromUtf8(c.unit);
        u.barcode = QString::fromUtf8(c.barcode);
        u.factor = c.factor;
        EXPECT_EQ(masterdata::auxUnitRefusal(f.dm(), c.mode, u, f.context(c.mode)), c.refusal ? text(c.refusal) : QString())
            << int(c.mode) << " " << c.unit << "/" << c.barcode;
    }
}

TEST(AuxUnits, WritesCostsAndTheSecondUnit)
{
    Units f;
    masterdata::UnitPrices base;
    base.purchase = 2;
    base.sale = 5;
    // The last level is there for the rounding: 0.3333333333 x 12 is 3.9999999996, too far from
    // the expected 4 for EXPECT_DOUBLE_EQ to accept unrounded.
    base.levels = {4.5, 4, 0, 0, 0.3333333333};
    const masterdata::UnitPrices twelve = masterdata::scaledPrices(base, 12);
    EXPECT_DOUBLE_EQ(twelve.sale, 60);
    EXPECT_DOUBLE_EQ(twelve.purchase, 24);
    EXPECT_DOUBLE_EQ(twelve.levels[0], 54);
    EXPECT_DOUBLE_EQ(twelve.levels[4], 4);

    masterdata::AuxUnit u{QStringLiteral("件"), QStringLiteral("7100"), 12, twelve};
    ASSERT_EQ(masterdata::saveAuxUnit(f.dm(), UnitMode::AddScratch, u, f.context(UnitMode::AddScratch)), QString());
    // The purchase price 2 x 12 = 24 lands in four columns, g_jj, g_scjj, g_cbj and g_pjjj; g_sj
    // gets the sale price 5 x 12 = 60.
    EXPECT_EQ(f.value(QStringLiteral("select g_sn||'/'||g_zhxs||'/'||g_jj||'/'||g_sj||'/'||g_scjj||'/'||g_cbj||'/'||g_pjjj||'/'||a_name "
                                     "from jxc_goodsdwtmp where g_sptm='7100'")),
              QStringLiteral("-1/12.0/24.0/60.0/24.0/24.0/24.0/admin"));
    // The unit 件 is taken by now as well, yet the barcode message is the one that comes back: the
    // barcode clash takes precedence over the unit clash.
    EXPECT_EQ(masterdata::saveAuxUnit(f.dm(), UnitMode::AddScratch, u, f.context(UnitMode::AddScratch)), text(masterdata::kBarcodeInUse))
        << "refused, and nothing written";
    EXPECT_EQ(f.count(QStringLiteral("jxc_goodsdwtmp"), QStringLiteral("where g_sptm='7100'")), 1);

    // The product's second unit follows every change of its real units.
    u = {QStringLiteral("件"), QString(), 0.5, base};
    // P's one real unit 箱/6901 turns into 件 with the factor 0.5, so factors below 1 are valid.
    // Prices are stored as handed in: g_scjj becomes 2, not 2 x 0.5 = 1, which leaves the scaling
    // to the caller.
    ASSERT_EQ(masterdata::saveAuxUnit(f.dm(), UnitMode::ModifyReal, u, f.context(UnitMode::ModifyReal)), QString());
    EXPECT_EQ(f.value(QStringLiteral("select dw_name2||'/'||g_zhxs from jxc_goods where g_sn='P'")), QStringLiteral("件/0.5"));
    EXPECT_EQ(f.value(QStringLiteral("select g_scjj from jxc_goodsdw where id=?"), {static_cast<long long>(f.pUnit)}), QStringLiteral("2"));
    u = {QStringLiteral("袋"), QString(), 3, base};
    ASSERT_EQ(masterdata::saveAuxUnit(f.dm(), UnitMode::AddReal, u, f.context(UnitMode::AddReal)), QString());
    // The renamed row kept its lower id, so 件 stays the second unit and 袋 queues up behind it.
    EXPECT_EQ(f.value(QStringLiteral("select dw_name2 from jxc_goods where g_sn='P'")), QStringLiteral("件")) << "the first by id";

    masterdata::deleteAuxUnit(f.dm(), f.pUnit, QStringLiteral("P"));
    EXPECT_EQ(f.value(QStringLiteral("select dw_name2||'/'||g_zhxs from jxc_goods where g_sn='P'")), QStringLiteral("袋/3.0"));
    // A single unit row of P is left here, so the select finds 袋 without needing an order.
    masterdata::deleteAuxUnit(f.dm(), f.dm().getSqlValue(QStringLiteral("select id from jxc_goodsdw where g_sn='P'")).toLongLong(),
                              QStringLiteral("P"));
    EXPECT_EQ(f.value(QStringLiteral("select dw_name2||'/'||g_zhxs from jxc_goods where g_sn='P'")), QStringLiteral("盒/1.0"))
        << "without units the base unit again";
}

TEST(ExtraBarcodes, ChecksAndWritesOfTheFourModes)
{
    Units f;
    struct Case {
        UnitMode mode;
        const char* barcode;
        bool refused;
    };
    // Unlike the unit check, the scratch check here also looks at other operators' rows: 7004 is
    // li's and is refused for admin. 6902 sets the two real modes apart, refused when added but
    // accepted when P's own row is edited.
    const Case cases[] = {
        {UnitMode::AddScratch, "7004", true},    // held by another operator's product being added
        {UnitMode::AddScratch, "6910", false},   // real clashes drop at the save
        {UnitMode::ModifyScratch, "7005", false},
        {UnitMode::ModifyScratch, "7004", true},
        {UnitMode::AddReal, "6900x", true},
        {UnitMode::AddReal, "6902", true},
        {UnitMode::AddReal, "6911", true},
        {UnitMode::AddReal, "6910", true},
        {UnitMode::AddReal, "8000", false},
        {UnitMode::ModifyReal, "6902", false},
        {UnitMode::ModifyReal, "6912", true},
    };
    for (const Case& c : cases) {
        masterdata::UnitContext ctx = f.context(c.mode);
        // Replaces the unit row's id from context() with one from the barcode tables. The Add
        // modes receive pBarcode too, and 6902 is still refused in AddReal, so adding does not
        // exempt the row that rowId names.
        ctx.rowId = c.mode == UnitMode::ModifyScratch ? f.scratchBarcode : f.pBarcode;
        EXPECT_EQ(masterdata::extraBarcodeRefusal(f.dm(), c.mode, {QString::fromUtf8(c.barcode), {}}, ctx),
                  c.refused ? text(masterdata::kBarcodeInUse) : QString())
            << int(c.mode) << " " << c.barcode;
        // Runs with each case's mode, so a blank barcode is seen to be refused in all four.
        EXPECT_EQ(masterdata::extraBarcodeRefusal(f.dm(), c.mode, {}, ctx), text(masterdata::kBarcodeRequired));
    }

    masterdata::UnitContext ctx = f.context(UnitMode::AddReal);
    ASSERT_EQ(masterdata::saveExtraBarcode(f.dm(), UnitMode::AddReal, {QStringLiteral("8000"), QStringLiteral("大包")}, ctx), QString());
    EXPECT_EQ(f.value(QStringLiteral("select g_sn||'/'||g_tmbz from jxc_goodstm where g_sptm='8000'")), QStringLiteral("P/大包"));
    ctx.rowId = f.pBarcode;
    ASSERT_EQ(masterdata::saveExtraBarcode(f.dm(), UnitMode::ModifyReal, {QStringLiteral("8001"), QString()}, ctx), QString());
    // P had 6902 and gained 8000; the modify then turned 6902 into 8001 in place, so there are
    // still two rows.
    EXPECT_EQ(f.count(QStringLiteral("jxc_goodstm"), QStringLiteral("where g_sn='P'")), 2);
    // The context still names product P, but a scratch row is stored under -1 and the operator's
    // name instead.
    ASSERT_EQ(masterdata::saveExtraBarcode(f.dm(), UnitMode::AddScratch, {QStringLiteral("8002"), QString()}, ctx), QString());
    EXPECT_EQ(f.value(QStringLiteral("select g_sn||'/'||a_name from jxc_goodstmp where g_sptm='8002'")), QStringLiteral("-1/admin"));
}
