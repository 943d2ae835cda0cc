/*
 * Covers suppliers, the lists of supplier types and regions, and warehouses: saving, renaming,
 * deleting and searching, checked through SQL on a fixture database. The supplier tests save
 * through add() and modify(), which build the save request and answer its questions. An opening
 * payable is kept both as a voucher in jxc_ysyfk_dj and as a ledger row in jxc_ysyfk, and further
 * rows in these tables decide whether it can still be corrected and whether the supplier can be
 * deleted. The list and warehouse saves and the deletion checks return a refusal text, empty when
 * there is no objection.
 */
#include "masterdata/named_lists.h"
#include "masterdata/parties.h"
#include "masterdata/party_texts.h"
#include "masterdata/pictures.h"
#include "masterdata/suppliers.h"
#include "masterdata/warehouses.h"
#include "tests/masterdata/goods_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using masterdata_test::GoodsFixture;
namespace md = masterdata;
namespace texts = masterdata::texts;

namespace {

// The message constants are UTF-16 arrays and must become a QString before they can be compared
// with a returned text.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Agrees to whatever is asked, for tests in which the question itself is not the subject.
const auto kYes = [](const QString&) { return true; };

// GoogleTest builds a new object of this class for each test, so each one starts with its own
// fixture and sees no rows of another.
class Suppliers : public ::testing::Test {
protected:
    GoodsFixture f;

    // Saves a new supplier, recognisable by the id left unset, and returns the code the save
    // assigned. A refusal is recorded as a test failure but does not stop the test, so the code
    // returned may then be useless.
    QString add(const QString& name, double opening = 0, std::vector<std::pair<QString, db::Value>> columns = {},
                bool isDefault = false, const QString& zone = {})
    {
        md::SupplierSave s;
        s.name = name;
        s.opening = opening;
        s.columns = std::move(columns);
        s.isDefault = isDefault;
        s.zone = zone;
        const md::PartySaved r = md::saveSupplier(f.dm(), f.state, s, kYes);
        EXPECT_TRUE(r.saved) << r.refusal.toStdString();
        return r.code;
    }
    // Tests know a supplier by its code, while a save identifies an existing one by its row id.
    qint64 idOf(const QString& code)
    {
        return f.value(QStringLiteral("select id from jxc_ghsxx where ghs_sn=?"), {code}).toLongLong();
    }
    // Saves an existing supplier. Just the name and the opening amount are passed; the remaining
    // members keep their defaults.
    md::PartySaved modify(const QString& code, const QString& name, double opening,
                             const md::Confirm& confirm = kYes)
    {
        md::SupplierSave s;
        s.id = idOf(code);
        s.name = name;
        s.opening = opening;
        // Worked out right before the save, so it reflects the ledger rows present at that moment.
        // A changed amount is passed even when the answer is no, which lets a test show that it is
        // ignored.
        s.openingEditable = md::openingBalanceEditable(f.dm(), md::supplierKind(), code);
        return md::saveSupplier(f.dm(), f.state, s, confirm);
    }
    // The column name is inserted into the text because it cannot be bound as a parameter; the
    // code is bound.
    QString col(const QString& code, const char* column)
    {
        return f.value(QStringLiteral("select %1 from jxc_ghsxx where ghs_sn=?").arg(QString::fromLatin1(column)), {code});
    }
    // "yfje/ljje" of the one row the condition finds.
    QString amounts(const QString& table, const QString& where, const db::Params& params = {})
    {
        // Replaces %1 by itself, so that a slot for the column name survives the first step and is
        // filled twice in the next line. The percent sign in a condition such as like 'YF%' is
        // untouched, as no digit follows it.
        const QString sql = QStringLiteral("select %1 from %2 where %3").arg(QStringLiteral("%1"), table, where);
        return f.value(sql.arg(QStringLiteral("k_yfje")), params) + u'/' + f.value(sql.arg(QStringLiteral("k_ljje")), params);
    }
    // The table decides what the row means: in jxc_ysyfk_dj it is a pending voucher, in jxc_ysyfk
    // a posted ledger row. The amount goes into both k_yfje and k_ljje, with nothing paid in
    // k_sfje. The default type ghs marks the row as a supplier's.
    void ledgerRow(const char* table, const QString& party, const QString& number, const QString& text, double amount,
                   const QString& type = QStringLiteral("ghs"))
    {
        f.dm().execSql(QStringLiteral("insert into %1 (gl_djh,k_type,k_ghskh,k_djtxt,k_yfje,k_sfje,k_ljje,k_rq) "
                                      "values (?,?,?,?,?,0,?,'2022-08-28')")
                           .arg(QString::fromLatin1(table)),
                       {number, type, party, text, amount, amount});
    }
};

}  // namespace

TEST(SupplierDates, NewPapersRunFromToday)
{
    // The licence date lies twenty years ahead and the other papers five.
    struct Case {
        QDate today, licence, papers;
    } cases[] = {
        {{2024, 3, 15}, {2044, 3, 15}, {2029, 3, 15}},
        {{2024, 2, 29}, {2044, 2, 29}, {2029, 2, 28}},   // no 29th in 2029
    };
    for (const Case& c : cases) {
        const auto dates = md::newSupplierDates(c.today);
        // Without this check an empty list would pass, because the loop below would compare
        // nothing.
        ASSERT_EQ(dates.size(), 13u);
        for (const auto& [column, date] : dates) {
            // Two columns are exceptions: ghs_yyrq takes the long term and ghs_wtrrq1 stays at
            // today. From 29 February 2024 the long term lands on 29 February 2044, a leap year,
            // while the five-year dates fall back to 28 February 2029.
            const QDate expected = column == u"ghs_yyrq" ? c.licence : column == u"ghs_wtrrq1" ? c.today : c.papers;
            EXPECT_EQ(date, expected) << column.toStdString() << " from " << c.today.toString().toStdString();
        }
    }
}

TEST_F(Suppliers, AddBooksTheOpeningPayableAsAnApprovedVoucher)
{
    // The blanks around the name and the ASCII quote in the note are there to be changed on the
    // way in: the name is trimmed and the quote stored as ‘.
    const QString code = add(QStringLiteral(" 华康医疗 "), 1234.5, {{QStringLiteral("ghs_note"), QStringLiteral("it's")}},
                             true, QStringLiteral("华北区"));
    EXPECT_EQ(code, QStringLiteral("100002"));
    EXPECT_EQ(col(code, "ghs_name"), QStringLiteral("华康医疗"));
    EXPECT_EQ(col(code, "ghs_jm"), QStringLiteral("HKYL"));
    EXPECT_EQ(col(code, "ghs_note"), QStringLiteral("it‘s"));
    EXPECT_EQ(col(code, "ghs_lwje"), QStringLiteral("1234.5"));
    // Making the new supplier the default takes the flag from the previous one, so a single row
    // keeps it.
    EXPECT_EQ(f.count(QStringLiteral("jxc_ghsxx"), QStringLiteral("where ghs_default<>0")), 1);
    EXPECT_EQ(col(code, "ghs_default"), QStringLiteral("True"));

    db::Dataset& v = f.dm().openSelectQuery(QStringLiteral("select * from jxc_ysyfk_dj where k_ghskh=?"), {code});
    ASSERT_EQ(v.recordCount(), 1);
    // The number holds the voucher date: 220828 after the prefix YF stands for 2022-08-28, the
    // date in k_rq.
    EXPECT_EQ(v.fieldByName(u"gl_djh").asString(), QStringLiteral("YF22082810001"));
    EXPECT_EQ(v.fieldByName(u"k_fkfs").asString(), t(texts::kSupplierOpeningText));
    EXPECT_EQ(v.fieldByName(u"k_djtxt").asString(), t(texts::kSupplierOpeningText));
    EXPECT_EQ(v.fieldByName(u"k_note").asString(), t(texts::kSupplierOpeningNote));
    EXPECT_EQ(v.fieldByName(u"k_yfje").asFloat(), 1234.5);
    EXPECT_EQ(v.fieldByName(u"k_ljje").asFloat(), 1234.5);
    // The voucher is approved as soon as it is written, which fits the ledger row with the same
    // number checked below.
    EXPECT_TRUE(v.fieldByName(u"k_check").asBoolean());
    EXPECT_EQ(v.fieldByName(u"k_rq").asString(), QStringLiteral("2022-08-28"));
    v.close();
    EXPECT_EQ(f.count(QStringLiteral("jxc_ysyfk"), QStringLiteral("where gl_djh='YF22082810001' and k_type='ghs' "
                                                                   "and k_yfje=1234.5 and k_ljje=1234.5")),
              1);

    // The region gets its own code and a short code, HBQ for 华北区.
    EXPECT_EQ(f.value(QStringLiteral("select z_sn||' '||z_jm from jxc_zone where z_name=?"), {QStringLiteral("华北区")}),
              QStringLiteral("100004 HBQ"))
        << "a region typed in the dialog joins the list at save";
    // An opening amount of 0 still creates the supplier, but no voucher for it.
    EXPECT_TRUE(add(QStringLiteral("零欠款")) == QStringLiteral("100003"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("where k_ghskh='100003'")), 0);
}

TEST_F(Suppliers, NameIsRequiredAndADuplicateNeedsAYes)
{
    md::SupplierSave s;
    // Blanks alone count as no name.
    s.name = QStringLiteral("   ");
    EXPECT_EQ(md::saveSupplier(f.dm(), f.state, s, kYes).refusal, t(texts::kSupplierNameRequired));

    s.name = QStringLiteral("普通供货商");
    s.isDefault = false;
    // A nonzero amount, so that a save carried on despite the no would leave a voucher as well as
    // a supplier.
    s.opening = 50;
    s.duplicateQuestion = t(texts::kSupplierDuplicateAdd);
    QStringList asked;
    const md::PartySaved no = md::saveSupplier(f.dm(), f.state, s, [&](const QString& q) {
        asked << q;
        return false;
    });
    // A declined question is not a refusal: saved is false and the refusal text is empty. A caller
    // has to look at saved to know whether anything was written.
    EXPECT_FALSE(no.saved);
    EXPECT_TRUE(no.refusal.isEmpty());
    EXPECT_EQ(asked, QStringList{t(texts::kSupplierDuplicateAdd)});
    EXPECT_EQ(f.count(QStringLiteral("jxc_ghsxx")), 1);
    EXPECT_EQ(f.count(QStringLiteral("jxc_ysyfk_dj")), 0);

    // Its own name is no duplicate of itself when modifying.
    asked.clear();
    // The callback would answer no, so the save can succeed just because nothing is asked.
    EXPECT_TRUE(modify(QStringLiteral("100001"), QStringLiteral("普通供货商"), 0, [&](const QString& q) {
                    asked << q;
                    return false;
                }).saved);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(Suppliers, OpeningPayableIsCorrectedAloneUntilBusinessIsPosted)
{
    const QString code = add(QStringLiteral("甲"), 500);
    // A pending payment voucher of the supplier is no ledger row yet and keeps its amounts.
    ledgerRow("jxc_ysyfk_dj", code, QStringLiteral("FK22082810001"), QStringLiteral("付款"), 999);
    ASSERT_TRUE(md::openingBalanceEditable(f.dm(), md::supplierKind(), code));

    ASSERT_TRUE(modify(code, QStringLiteral("甲"), 800).saved);
    // Correcting 500 to 800 rewrites both amounts in the ledger row, in the opening voucher and in
    // the supplier's own ghs_lwje.
    EXPECT_EQ(amounts(QStringLiteral("jxc_ysyfk"), QStringLiteral("k_ghskh=?"), {code}), QStringLiteral("800/800"));
    // The number prefix separates the two vouchers of this supplier: YF is the opening payable, FK
    // the pending payment.
    EXPECT_EQ(amounts(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh like 'YF%'")), QStringLiteral("800/800"));
    EXPECT_EQ(amounts(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh like 'FK%'")), QStringLiteral("999/999"));
    EXPECT_EQ(col(code, "ghs_lwje"), QStringLiteral("800"));

    // A posted payment: the opening payable is history now.
    ledgerRow("jxc_ysyfk", code, QStringLiteral("FK22082810001"), QStringLiteral("付款"), 0);
    EXPECT_FALSE(md::openingBalanceEditable(f.dm(), md::supplierKind(), code));
    // The save itself still succeeds; the 100 is passed over and the ledger keeps 800.
    ASSERT_TRUE(modify(code, QStringLiteral("甲"), 100).saved);
    EXPECT_EQ(f.value(QStringLiteral("select k_yfje from jxc_ysyfk where gl_djh like 'YF%'")), QStringLiteral("800"));
}

TEST_F(Suppliers, RenameReachesOnlyTheSuppliersOwnRows)
{
    const QString code = add(QStringLiteral("旧名"));
    f.dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name) values ('100002','旧名')"));
    for (const char* table : {"jxc_goodslist", "jxc_xjyh"}) {
        // Both parties carry the same old name in each table, so an update that matched by name
        // instead of code would also change 100009.
        for (const QString& party : {code, QStringLiteral("100009")})
            f.dm().execSql(QStringLiteral("insert into %1 (ghs_sn,ghs_name) values (?,'旧名')").arg(QString::fromLatin1(table)),
                           {party});
    }
    ASSERT_TRUE(modify(code, QStringLiteral("新名"), 0).saved);
    for (const char* table : {"jxc_goodslist", "jxc_xjyh"}) {
        const QString sql = QStringLiteral("select ghs_name from %1 where ghs_sn=?").arg(QString::fromLatin1(table));
        EXPECT_EQ(f.value(sql, {code}), QStringLiteral("新名")) << table;
        EXPECT_EQ(f.value(sql, {QStringLiteral("100009")}), QStringLiteral("旧名")) << table;
    }
    // The short code is rebuilt from the new name.
    EXPECT_EQ(col(code, "ghs_jm"), QStringLiteral("XM"));
}

TEST_F(Suppliers, DeleteIsRefusedWhileAnythingButTheOpeningPayableNamesIt)
{
    // One statement for each table that can name a supplier. Each takes the supplier code as its
    // single parameter.
    struct Case {
        const char* what;
        QString sql;
    } cases[] = {
        {"receipt", QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn) values ('JH1',?)")},
        {"order", QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn) values ('CG1',?)")},
        {"acceptance", QStringLiteral("insert into jxc_rkd (gl_djh,ghs_sn) values ('RK1',?)")},
        {"return", QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn) values ('TH1',?)")},
        {"ledger row", QStringLiteral("insert into jxc_ysyfk (gl_djh,k_type,k_ghskh,k_djtxt) values ('FK1','ghs',?,'付款')")},
        {"pending voucher",
         QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_type,k_ghskh,k_djtxt) values ('FK1','ghs',?,'付款')")},
        {"invoice", QStringLiteral("insert into jxc_fpdjb (gl_djh,fp_type,fp_ghskh) values ('FP1','ghs',?)")},
    };
    for (const Case& c : cases) {
        // A separate database for each case, otherwise the row of an earlier case would already
        // cause the refusal.
        GoodsFixture g;
        md::SupplierSave save;
        save.name = QStringLiteral("乙");
        save.opening = 10;
        const QString code = md::saveSupplier(g.dm(), g.state, save, kYes).code;
        // Checked before the extra row goes in, so the refusal that follows can be put down to
        // that row.
        EXPECT_EQ(md::partyDeleteRefusal(g.dm(), md::supplierKind(), code), QString()) << "opening payable only";
        g.dm().execSql(c.sql, {code});
        EXPECT_EQ(md::partyDeleteRefusal(g.dm(), md::supplierKind(), code), t(texts::kSupplierInUse)) << c.what;
    }
    EXPECT_EQ(md::partyDeleteRefusal(f.dm(), md::supplierKind(), QStringLiteral("100001")), t(texts::kSupplierBuiltIn));
    // A customer's rows under the same code are not the supplier's.
    f.dm().execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_type,k_ghskh,k_djtxt) values ('SK1','kh','100002','收款')"));
    EXPECT_EQ(md::partyDeleteRefusal(f.dm(), md::supplierKind(), QStringLiteral("100002")), QString());
}

TEST_F(Suppliers, DeleteTakesTheFinancialRowsAndPhotosAlong)
{
    const QString code = add(QStringLiteral("丙"), 300);
    // Two cash rows of the same supplier that differ in their prefix. Deleting takes the FK row
    // and leaves the SK row.
    f.dm().execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,ghs_sn) values ('FK22082810002',?),('SK22082810001',?)"),
                   {code, code});
    // Opening a file for writing does not create missing folders, so the picture folder has to
    // exist first.
    QDir().mkpath(md::pictureFolder(f.dm().programFolder()));
    const QStringList photos = md::partyPhotoPaths(f.dm().programFolder(), md::supplierKind(), code);
    ASSERT_EQ(photos.size(), 3);
    // The middle photo is left out, so the deletion has to get past a missing file to reach the
    // third. The files are closed when each pass ends, before deleteParty runs.
    for (const QString& p : {photos[0], photos[2]}) {
        QFile file(p);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    md::deleteParty(f.dm(), md::supplierKind(), code);
    EXPECT_EQ(f.count(QStringLiteral("jxc_ghsxx"), QStringLiteral("where ghs_sn=?"), {code}), 0);
    // These counts cover the whole tables: the opening payable of 300 was the only thing in them.
    EXPECT_EQ(f.count(QStringLiteral("jxc_ysyfk")) + f.count(QStringLiteral("jxc_ysyfk_dj")), 0);
    EXPECT_EQ(f.value(QStringLiteral("select group_concat(gl_djh) from jxc_xjyh where ghs_sn=?"), {code}),
              QStringLiteral("SK22082810001"));
    for (const QString& p : photos)
        EXPECT_FALSE(QFile::exists(p));
    // A code that contains a path gives no photo paths, so such a code cannot lead out of the
    // picture folder.
    EXPECT_TRUE(md::partyPhotoPaths(f.dm().programFolder(), md::supplierKind(), QStringLiteral("../x")).isEmpty());
}

TEST_F(Suppliers, CopyOfACustomerRefusesAnExistingName)
{
    f.dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_lxr,kt_name,ck_sn,ck_name) "
                                  "values ('100002','康泰','王','一级','-1','所有仓库')"));
    EXPECT_EQ(md::copyCustomerToSupplier(f.dm(), QStringLiteral("100002")), QString());
    // The columns are joined without separators. The expected text reads as 100002, KT, 王, 一级,
    // 2025-08-28 and a final 0 for the opening amount.
    EXPECT_EQ(f.value(QStringLiteral("select ghs_sn||ghs_jm||ghs_lxr||gt_name||ghs_xkrq||cast(ghs_lwje as integer) from jxc_ghsxx "
                                     "where ghs_name='康泰'")),
              QStringLiteral("100002KT王一级2025-08-280"));
    // The first copy now owns the name, so the second attempt is refused and the count stays at
    // two, the built-in supplier and the copy.
    EXPECT_EQ(md::copyCustomerToSupplier(f.dm(), QStringLiteral("100002")), t(texts::kSupplierExists));
    EXPECT_EQ(f.count(QStringLiteral("jxc_ghsxx")), 2);
}

TEST_F(Suppliers, ListAndSearches)
{
    // Each added supplier is tied to one warehouse, which the binding below has to tell apart.
    add(QStringLiteral("仓甲供货"), 0, {{QStringLiteral("ck_sn"), QStringLiteral("100002")}});
    add(QStringLiteral("仓乙供货"), 0, {{QStringLiteral("ck_sn"), QStringLiteral("100003")},
                                     {QStringLiteral("ghs_tele"), QStringLiteral("o'neil")}});
    // The list of warehouse 乙 holds 1000011, which begins with 100001. Comparing without the
    // closing comma would wrongly match it.
    f.dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','甲','100001,'),"
                                  "('100003','乙','1000011,')"));
    f.state.partyWarehouseBinding = true;
    f.state.curRoleCode = QStringLiteral("100002");
    const md::PartyListStatement s = md::partyListStatement(md::supplierKind(), f.state);
    db::Dataset& q = f.dm().query(u"Q_Ghsxx");
    f.dm().openQuery(q, s.sql, s.params);
    EXPECT_EQ(q.recordCount(), 2) << "all warehouses and his own; operator 1000011 is somebody else";

    // Role 100001 sees all suppliers although the binding is still switched on.
    f.state.curRoleCode = QStringLiteral("100001");
    const md::PartyListStatement all = md::partyListStatement(md::supplierKind(), f.state);
    f.dm().openQuery(q, all.sql, all.params);
    ASSERT_EQ(q.recordCount(), 3);
    const QStringList quick{QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
                            QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    // The blanks are trimmed, and cjgh matches the short code of 仓甲供货 regardless of case.
    q.setFilter(md::partyQuickFilter(q, quick, QStringLiteral(" cjgh ")));
    EXPECT_EQ(q.recordCount(), 1) << "short code, any case";
    // The telephone entry was stored with ‘ in place of the ASCII quote, so the search text needs
    // the same replacement to match.
    q.setFilter(md::partyQuickFilter(q, quick, QStringLiteral("o'ne")));
    EXPECT_EQ(q.recordCount(), 1) << "an ASCII quote finds the stored full-width one";
    q.setFilter(md::partyFieldsFilter(q, {{QStringLiteral("ghs_name"), QStringLiteral("供货")},
                                          {QStringLiteral("ghs_tele"), QString()}}));
    EXPECT_EQ(q.recordCount(), 3) << "an empty field does not narrow";
    // Filled fields must all match: 供货 alone finds three suppliers, and the o in the telephone
    // number narrows them to one.
    q.setFilter(md::partyFieldsFilter(q, {{QStringLiteral("ghs_name"), QStringLiteral("供货")},
                                          {QStringLiteral("ghs_tele"), QStringLiteral("o")}}));
    EXPECT_EQ(q.recordCount(), 1);
    // The dataset is a named one of the data module and outlives this test block, so filter and
    // open state are reset.
    q.setFilter({});
    q.close();
}

TEST(NamedLists, TypesAndRegions)
{
    GoodsFixture f;
    // An empty id means a new entry; further down an existing id is passed to change one.
    EXPECT_EQ(md::saveNamedEntry(f.dm(), md::supplierTypeList(), {}, QStringLiteral(" "), false),
              t(texts::kTypeNameRequired));
    EXPECT_EQ(md::saveNamedEntry(f.dm(), md::supplierTypeList(), {}, QStringLiteral("D级供货商"), true), QString());
    EXPECT_EQ(f.value(QStringLiteral("select gt_sn from jxc_ghstype where gt_name='D级供货商' and gt_default<>0")),
              QStringLiteral("100004"));
    const qint64 first = f.value(QStringLiteral("select id from jxc_ghstype where gt_sn='100001'")).toLongLong();
    // Making this type the default takes the flag from D级供货商, so the query below finds a single
    // name.
    EXPECT_EQ(md::saveNamedEntry(f.dm(), md::supplierTypeList(), first, QStringLiteral("甲类"), true), QString());
    EXPECT_EQ(f.value(QStringLiteral("select group_concat(gt_name) from jxc_ghstype where gt_default<>0")),
              QStringLiteral("甲类"));

    // The supplier refers to the type by name, and it counts as a use even with ghs_forbid set.
    f.dm().execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,gt_name,ghs_forbid) values ('100002','x','甲类',1)"));
    EXPECT_EQ(md::namedEntryDeleteRefusal(f.dm(), md::supplierTypeList(), QStringLiteral("甲类")), t(texts::kTypeInUse));
    EXPECT_EQ(md::namedEntryDeleteRefusal(f.dm(), md::supplierTypeList(), QStringLiteral("D级供货商")), QString());

    // Regions are shared by customers and suppliers, so the check has to search the customers too.
    f.dm().execSql(QStringLiteral("update jxc_khxx set z_name='地市区域'"));
    EXPECT_EQ(md::namedEntryDeleteRefusal(f.dm(), md::zoneList(), QStringLiteral("地市区域")), t(texts::kZoneInUse))
        << "a region only a customer uses";
    EXPECT_EQ(md::saveNamedEntry(f.dm(), md::zoneList(), {}, QString(), false), t(texts::kZoneNameRequired));

    db::Dataset& z = f.dm().query(u"Q_Zone");
    z.open();
    // Lower-case input finds 省会地区 through its short code.
    z.setFilter(md::zoneFilter(z, QStringLiteral("shdq")));
    ASSERT_EQ(z.recordCount(), 1);
    EXPECT_EQ(z.fieldByName(u"z_name").asString(), QStringLiteral("省会地区"));
    z.setFilter({});
    z.close();
}

TEST(Warehouses, FlagsOperatorsAndMonthRow)
{
    GoodsFixture f;
    // B is inserted before A and has the higher code, so the expected order B, A can come neither
    // from the names nor from the codes.
    f.dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn) values ('100003','B','100002'),"
                                  "('100002','A','100002')"));
    md::WarehouseForm w;
    w.name = QStringLiteral(" 二号库 ");
    w.isDefault = true;
    // The name is filled in here, so the missing operators are the sole reason for the refusal. It
    // must come before the old default flag is cleared, which the next check confirms.
    EXPECT_EQ(md::saveWarehouse(f.dm(), {}, w), t(texts::kWarehouseOperatorRequired));
    EXPECT_EQ(f.count(QStringLiteral("jxc_ckxx"), QStringLiteral("where ck_default<>0")), 1) << "flags untouched";
    w.operators = {QStringLiteral("A"), QStringLiteral("B")};
    w.name = QStringLiteral("");
    EXPECT_EQ(md::saveWarehouse(f.dm(), {}, w), t(texts::kWarehouseNameRequired));

    w.name = QStringLiteral(" 二号库 ");
    ASSERT_EQ(md::saveWarehouse(f.dm(), {}, w), QString());
    // ck_aname and ck_asn are parallel lists: B belongs to 100003 and A to 100002. Each entry ends
    // with a comma, including the last.
    EXPECT_EQ(f.value(QStringLiteral("select ck_sn||'|'||ck_name||'|'||ck_jm||'|'||ck_aname||'|'||ck_asn from jxc_ckxx "
                                     "where ck_default<>0")),
              QStringLiteral("100002|二号库|EHK|B,A,|100003,100002,"))
        << "tree order: by role, then as added";
    EXPECT_EQ(f.value(QStringLiteral("select ck_pos from jxc_ckxx where ck_sn='100001'")), QStringLiteral("True"));
    // A new warehouse gets a row for the month with its figures at zero. A NULL in any of the
    // eight would make the sum NULL, so the 0 also shows that all are filled.
    EXPECT_EQ(f.value(QStringLiteral("select js_rq||'/'||cast(js_sl+js_zje+js_xssl+js_xsje+js_cgsl+js_cgje+js_xslr+js_xscb as integer) "
                                     "from jxc_kcjs where ck_sn='100002'")),
              QStringLiteral("2022-08/0"));
    // The closing comma must not produce an empty third name.
    EXPECT_EQ(md::boundOperatorNames(QStringLiteral("B,A,")), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));

    // A rename reaches the older ledger and cash rows; an unchanged name touches none.
    f.dm().execSql(QStringLiteral("insert into jxc_goodslist (ck_sn,ck_name) values ('100002','二号库')"));
    // This cash row has a warehouse name but no code, so the rename can find it just by the old
    // name.
    f.dm().execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,ck_name) values ('FK1','二号库')"));
    w.name = QStringLiteral("三号库");
    w.isDefault = false;
    w.pos = true;
    w.operators = {QStringLiteral("A")};
    ASSERT_EQ(md::saveWarehouse(f.dm(), QStringLiteral("100002"), w), QString());
    EXPECT_EQ(f.value(QStringLiteral("select ck_name from jxc_goodslist")), QStringLiteral("三号库"));
    EXPECT_EQ(f.value(QStringLiteral("select ck_name from jxc_xjyh where gl_djh='FK1'")), QStringLiteral("三号库"));
    // Like the default flag, ck_pos belongs to one warehouse at a time: setting it here takes it
    // from 100001.
    EXPECT_EQ(f.value(QStringLiteral("select group_concat(ck_sn) from jxc_ckxx where ck_pos<>0")), QStringLiteral("100002"));
    EXPECT_EQ(f.value(QStringLiteral("select ck_default from jxc_ckxx where ck_sn='100002'")), QStringLiteral("False"));

    EXPECT_EQ(md::warehouseDeleteRefusal(f.dm(), QStringLiteral("100002")), t(texts::kWarehouseInUse));
    EXPECT_EQ(md::warehouseDeleteRefusal(f.dm(), QStringLiteral("100001")), t(texts::kWarehouseBuiltIn));
    // Removing the ledger row is enough to free the warehouse; its month row and the cash row with
    // its name do not hold it back.
    f.dm().execSql(QStringLiteral("delete from jxc_goodslist"));
    EXPECT_EQ(md::warehouseDeleteRefusal(f.dm(), QStringLiteral("100002")), QString());
}

TEST(Warehouses, ListSearches)
{
    GoodsFixture f;
    f.dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_fzr,ck_tele) values "
                                  "('100002','东库','DK','王','5551'),('100003','西库','XK','李','5552')"));
    // Runs a statement and collects the codes in result order, so a comparison also checks the
    // sorting. The dataset is closed before the next statement is opened.
    auto codes = [&](const md::WarehouseStatement& s) {
        db::Dataset& q = f.dm().openSelectQuery(s.sql, s.params);
        QStringList c;
        for (; !q.eof(); q.next())
            c << q.fieldByName(u"ck_sn").asString();
        q.close();
        return c;
    };
    EXPECT_EQ(codes(md::warehouseListStatement(QStringLiteral(" dk "))), QStringList{QStringLiteral("100002")});
    // An empty search text does not narrow the list: the fixture's own warehouse and the two added
    // ones appear.
    EXPECT_EQ(codes(md::warehouseListStatement({})).size(), 3);
    // 555 is part of both telephone numbers, and the higher code comes first.
    EXPECT_EQ(codes(md::warehouseSearchStatement({}, {}, QStringLiteral("555"), {})),
              (QStringList{QStringLiteral("100003"), QStringLiteral("100002")}));
    // Both conditions must hold for the same warehouse. XK is the short code of 100003 but 王
    // belongs to 100002, so nothing is found.
    EXPECT_EQ(codes(md::warehouseSearchStatement(QStringLiteral("xk"), QStringLiteral("王"), {}, {})), QStringList{});
}
