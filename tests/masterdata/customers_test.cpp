/*
 * Checks the rules behind customers, customer types, departments, contact notes and salesmen,
 * straight on the functions and without windows. A save or delete is called on the fixture's
 * database, and the tables are then read back with plain selects, including the ledger and the
 * copies of names held in other tables. Documents are planted with SQL where a rule depends on
 * their existence. Refusals come back as texts, with an empty one meaning that the action may go
 * ahead.
 */
#include "masterdata/customers.h"
#include "masterdata/departments.h"
#include "masterdata/parties.h"
#include "masterdata/party_texts.h"
#include "masterdata/salesmen.h"
#include "tests/masterdata/goods_fixture.h"

#include <gtest/gtest.h>

using masterdata_test::GoodsFixture;
namespace md = masterdata;
namespace texts = masterdata::texts;

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Answers yes to whatever a save asks, so a duplicate name does not stop it.
const auto kYes = [](const QString&) { return true; };

// A new object is built for each test, so each one starts with its own database and the two added
// employees.
class Customers : public ::testing::Test {
protected:
    GoodsFixture f;

    Customers()
    {
        // 张三 is inserted first but has the higher code, so an order by id can be told from an
        // order by code.
        f.dm().execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jy) values ('200002','张三',0),('200001','李四',0)"));
    }
    md::PartySaved save(md::CustomerSave s) { return md::saveCustomer(f.dm(), f.state, s, kYes); }
    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the
    // customer code is bound.
    QString col(const QString& code, const char* column)
    {
        return f.value(QStringLiteral("select %1 from jxc_khxx where kh_sn=?").arg(QString::fromLatin1(column)), {code});
    }
    qint64 idOf(const QString& code) { return col(code, "id").toLongLong(); }
};

}  // namespace

TEST_F(Customers, AddBooksTheOpeningReceivableAndStoresTypeAndSalesmen)
{
    md::CustomerSave s;
    s.name = QStringLiteral("仁和诊所");
    s.typeCode = QStringLiteral("1002");
    s.salesmen = {QStringLiteral("张三"), QStringLiteral("李四")};
    s.opening = 800;
    // The note is longer than what is kept: 250 characters go in and 200 are stored.
    s.note = QString(250, u'注');
    s.warehouseCode = QStringLiteral("-1");
    s.warehouseName = t(texts::kAllWarehouses);
    const md::PartySaved r = save(s);
    ASSERT_TRUE(r.saved);
    // The built-in customer has 100001, so the first one added gets 100002.
    EXPECT_EQ(r.code, QStringLiteral("100002"));
    // Only the type's code was given; its name 二级 is looked up on saving.
    EXPECT_EQ(col(r.code, "kh_jm") + u'|' + col(r.code, "kt_sn") + u'|' + col(r.code, "kt_name"),
              QStringLiteral("RHZS|1002|二级"));
    // Names and codes are stored as two parallel lists in the order chosen, each entry followed by
    // a comma: 张三 matches 200002 and 李四 matches 200001.
    EXPECT_EQ(col(r.code, "kh_uname") + u'|' + col(r.code, "kh_usn"), QStringLiteral("张三,李四,|200002,200001,"));
    EXPECT_EQ(col(r.code, "kh_note").size(), 200);
    EXPECT_EQ(col(r.code, "kh_lwje"), QStringLiteral("800"));
    // The document number is YS, the date 220828 and 10001, and it agrees with the date stored in
    // k_rq.
    EXPECT_EQ(f.value(QStringLiteral("select gl_djh||'|'||k_djlx||'|'||k_djtxt||'|'||k_note||'|'||k_rq from jxc_ysyfk "
                                     "where k_type='kh' and k_ghskh=?"),
                      {r.code}),
              QStringLiteral("YS22082810001|YS|期初应收款|客户的期初应收款|2022-08-28"));
    // The detail row counts as checked from the start, with the full 800 to pay.
    EXPECT_EQ(f.value(QStringLiteral("select k_yfje from jxc_ysyfk_dj where k_ghskh=? and k_check<>0"), {r.code}),
              QStringLiteral("800"));

    s.name = QStringLiteral("零欠");
    // Without an opening amount, no ledger row is written at all.
    s.opening = 0;
    const md::PartySaved none = save(s);
    EXPECT_EQ(f.count(QStringLiteral("jxc_ysyfk"), QStringLiteral("where k_ghskh=?"), {none.code}), 0);

    // Corrected until a collection is posted.
    md::CustomerSave m = s;
    // The id turns the save into an edit of that customer. The name must be set again, since the
    // copy still holds 零欠.
    m.id = idOf(r.code);
    m.name = QStringLiteral("仁和诊所");
    m.opening = 900;
    // Whether the amount may change is asked beforehand and passed along with the form.
    m.openingEditable = md::openingBalanceEditable(f.dm(), md::customerKind(), r.code);
    ASSERT_TRUE(m.openingEditable);
    ASSERT_TRUE(save(m).saved);
    // The existing ledger row is corrected to 900 together with the balance on the customer.
    EXPECT_EQ(f.value(QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh=?"), {r.code}), QStringLiteral("900"));
    EXPECT_EQ(col(r.code, "kh_lwje"), QStringLiteral("900"));
    // A ledger row other than the opening one closes the opening amount to further changes.
    f.dm().execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_type,k_ghskh,k_djtxt) values ('SK1','kh',?,'收款')"),
                   {r.code});
    EXPECT_FALSE(md::openingBalanceEditable(f.dm(), md::customerKind(), r.code));
}

TEST_F(Customers, NameRequiredDuplicateNoWritesNothingAndTheBuiltInKeepsItsTypeAndWarehouses)
{
    md::CustomerSave s;
    s.name = QStringLiteral(" ");
    EXPECT_EQ(save(s).refusal, t(texts::kCustomerNameRequired));
    s.name = QStringLiteral("普通客户");
    // Adding a default customer would touch the default flags, which is how the test can see
    // whether anything was written before the question.
    s.isDefault = true;
    QString asked;
    // This callback keeps the question and answers no, so the save must stop.
    EXPECT_FALSE(md::saveCustomer(f.dm(), f.state, s, [&](const QString& q) {
                     asked = q;
                     return false;
                 }).saved);
    EXPECT_EQ(asked, t(texts::kCustomerDuplicateAdd));
    EXPECT_EQ(f.count(QStringLiteral("jxc_khxx"), QStringLiteral("where kh_default<>0")), 1) << "default flags untouched";

    md::CustomerSave b;
    b.id = idOf(QStringLiteral("100001"));
    b.name = QStringLiteral("散客");
    b.typeCode = QStringLiteral("1003");
    b.warehouseCode = QStringLiteral("100001");
    b.warehouseName = QStringLiteral("主仓库");
    ASSERT_TRUE(save(b).saved);
    // Two columns are joined here: type 1000 and warehouse -1. The 1003 and 100001 from the form
    // were not taken over, while the new name was.
    EXPECT_EQ(col(QStringLiteral("100001"), "kt_sn") + col(QStringLiteral("100001"), "ck_sn"), QStringLiteral("1000-1"));
    EXPECT_EQ(col(QStringLiteral("100001"), "kh_name"), QStringLiteral("散客"));
}

TEST_F(Customers, DeleteIsRefusedWhileAnyDocumentOrLedgerRowNamesIt)
{
    // Each entry plants one row that names the customer, in a table of its own, so a failure shows
    // which table is not looked at.
    const char* cases[][2] = {
        {"sale", "insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS1',?)"},
        {"sales order", "insert into jxc_xsd (gl_djh,kh_sn) values ('XD1',?)"},
        {"goods issue", "insert into jxc_ckd (gl_djh,kh_sn) values ('CK1',?)"},
        {"return", "insert into jxc_xsthd (gl_djh,kh_sn) values ('XT1',?)"},
        {"lending", "insert into jxc_khjh (gl_djh,kh_sn) values ('JH1',?)"},
        {"till sale", "insert into jxc_posxsd (gl_djh,kh_sn) values ('PS1',?)"},
        {"collection", "insert into jxc_ysyfk (gl_djh,k_type,k_ghskh,k_djtxt) values ('SK1','kh',?,'收款')"},
    };
    for (const auto& [what, sql] : cases) {
        // Every case gets a fresh database, so a row from an earlier case cannot cause the
        // refusal.
        GoodsFixture g;
        md::CustomerSave s;
        s.name = QStringLiteral("客");
        // The opening amount writes a ledger row of its own, and that one must not block the
        // deletion: the refusal is empty until the case's row is added.
        s.opening = 5;
        const QString code = md::saveCustomer(g.dm(), g.state, s, kYes).code;
        EXPECT_EQ(md::partyDeleteRefusal(g.dm(), md::customerKind(), code), QString());
        g.dm().execSql(QString::fromLatin1(sql), {code});
        EXPECT_EQ(md::partyDeleteRefusal(g.dm(), md::customerKind(), code), t(texts::kCustomerInUse)) << what;
    }
    EXPECT_EQ(md::partyDeleteRefusal(f.dm(), md::customerKind(), QStringLiteral("100001")), t(texts::kCustomerBuiltIn));

    md::CustomerSave s;
    s.name = QStringLiteral("去");
    s.opening = 7;
    const QString code = save(s).code;
    // Two cash rows for the same customer, differing only in the prefix of their numbers.
    f.dm().execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,ghs_sn) values ('SK22082810001',?),('FK22082810001',?)"),
                   {code, code});
    md::deleteParty(f.dm(), md::customerKind(), code);
    EXPECT_EQ(f.count(QStringLiteral("jxc_khxx"), QStringLiteral("where kh_sn=?"), {code}), 0);
    // No other customer has ledger rows here, so both tables must be empty after the deletion.
    EXPECT_EQ(f.count(QStringLiteral("jxc_ysyfk")) + f.count(QStringLiteral("jxc_ysyfk_dj")), 0);
    // Of the two cash rows only the SK one goes with the customer; the FK one stays.
    EXPECT_EQ(f.value(QStringLiteral("select group_concat(gl_djh) from jxc_xjyh where ghs_sn=?"), {code}),
              QStringLiteral("FK22082810001"));
}

TEST_F(Customers, SalesmenAreTickedByNameAfterTheStaffOrderChanged)
{
    md::CustomerSave s;
    s.name = QStringLiteral("甲");
    s.salesmen = {QStringLiteral("张三"), QStringLiteral("李四")};
    const QString code = save(s).code;
    // The tree lists the staff by id: the seed, 张三, 李四. Another order still ticks both.
    EXPECT_EQ(md::salesmanTreeNames(f.dm()),
              (QStringList{QStringLiteral("默认员工"), QStringLiteral("张三"), QStringLiteral("李四")}));
    // The stored list ends with a comma, which must not yield an empty name to tick.
    EXPECT_EQ(md::salesmenToTick(md::salesmanTreeNames(f.dm()), col(code, "kh_uname")),
              (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
    // The result follows the stored names and not the tree, and the second 李四 in the tree is not
    // ticked again.
    EXPECT_EQ(md::salesmenToTick({QStringLiteral("李四"), QStringLiteral("张三"), QStringLiteral("李四")},
                                 QStringLiteral("张三,李四,")),
              (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}))
        << "one pass: each stored name is matched once, in its order";
}

TEST(CustomerTypes, RenameKeepsCodesAndReachesTheStoredNames)
{
    GoodsFixture f;
    // The customer keeps a copy of its type's name next to the code, and the rename has to reach
    // that copy.
    f.dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kt_sn,kt_name) values ('100002','甲','1001','一级')"));
    const qint64 id = f.value(QStringLiteral("select id from jxc_khtype where kt_sn='1001'")).toLongLong();
    EXPECT_EQ(md::renameCustomerType(f.dm(), id, QStringLiteral("  ")), t(texts::kCustomerLevelNameRequired));
    EXPECT_EQ(md::renameCustomerType(f.dm(), id, QStringLiteral("批发一级")), QString());
    EXPECT_EQ(f.value(QStringLiteral("select kt_sn||kt_name from jxc_khxx where kh_sn='100002'")),
              QStringLiteral("1001批发一级"));
    // The built-in customer has another type, so its type name must not change.
    EXPECT_EQ(f.value(QStringLiteral("select kt_name from jxc_khxx where kh_sn='100001'")), QStringLiteral("零售客户"));
}

TEST(Departments, RenameScopeAndRefusals)
{
    GoodsFixture f;
    QString code;
    // An empty id adds a department, and the new code is handed back through the pointer.
    ASSERT_EQ(md::saveDepartment(f.dm(), {}, QStringLiteral("销售部"), &code), QString());
    EXPECT_EQ(code, QStringLiteral("100002"));
    EXPECT_EQ(md::saveDepartment(f.dm(), {}, QStringLiteral(" "), nullptr), t(texts::kDepartmentNameRequired));
    // Only A has both the code and the old name. B has another code and C another name, so the
    // rename must leave them alone.
    f.dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_djh,ghs_sn,ghs_name) values ('A','100002','销售部'),"
                                  "('B','100003','销售部'),('C','100002','别名')"));
    const qint64 id = f.value(QStringLiteral("select id from jxc_dept where de_sn='100002'")).toLongLong();
    ASSERT_EQ(md::saveDepartment(f.dm(), id, QStringLiteral("市场部")), QString());
    // The inner select sorts by id so that the joined text has a fixed order.
    EXPECT_EQ(f.value(QStringLiteral("select group_concat(gl_djh||ghs_name) from (select * from jxc_goodslist order by id) s")),
              QStringLiteral("A市场部,B销售部,C别名"));

    EXPECT_EQ(md::departmentDeleteRefusal(f.dm(), QStringLiteral("100001")), t(texts::kDepartmentBuiltIn));
    EXPECT_EQ(md::departmentDeleteRefusal(f.dm(), code), QString());
    // One expense row with the department's code is enough to refuse the deletion.
    f.dm().execSql(QStringLiteral("insert into jxc_yyfy (gl_djh,de_sn) values ('FY1','100002')"));
    EXPECT_EQ(md::departmentDeleteRefusal(f.dm(), code), t(texts::kDepartmentInUse));
}

TEST(Contacts, NoteAndStaffAreRequired)
{
    GoodsFixture f;
    // The note holds only blanks, which counts as empty.
    md::ContactForm c{QStringLiteral("2022-08-28"), QStringLiteral("100001"), QStringLiteral("  ")};
    EXPECT_EQ(md::saveContact(f.dm(), md::customerContacts(), {}, QStringLiteral("100001"), c),
              t(texts::kContactNoteRequired));
    c.note = QStringLiteral("谈了 O'Brien 的订单");
    c.staffCode.clear();
    EXPECT_EQ(md::saveContact(f.dm(), md::customerContacts(), {}, QStringLiteral("100001"), c),
              t(texts::kContactStaffRequired));
    c.staffCode = QStringLiteral("100001");
    // The same form goes to the supplier table here, with the party's code in ghs_sn. The straight
    // apostrophe in the note is stored as ‘.
    ASSERT_EQ(md::saveContact(f.dm(), md::supplierContacts(), {}, QStringLiteral("100001"), c), QString());
    EXPECT_EQ(f.value(QStringLiteral("select lx_note||'|'||ghs_sn||'|'||lx_rq from jxc_ghslx")),
              QStringLiteral("谈了 O‘Brien 的订单|100001|2022-08-28"));
}

TEST(Salesmen, DocumentsTotalsAndWarehouseBinding)
{
    GoodsFixture f;
    // The list in ck_asn names only 100009, which matters once the warehouse binding is switched
    // on below.
    f.dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','乙库','100009,')"));
    // XS1 is finished, XS2 is pending with status 0, and XS3 belongs to another employee.
    f.dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,u_sn,ck_sn,ls_yfje,ls_sfje,ls_status) values "
                                  "('XS1','100001','100001',1200,1000,1),('XS2','100001','100001',300,0,0),"
                                  "('XS3','100002','100001',50,0,1)"));
    f.dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn,u_sn,ck_sn,j_yfje,j_status) values ('CJ1','100001','100002',500,1)"));
    f.dm().execSql(QStringLiteral("insert into jxc_thd (gl_djh,u_sn,ck_sn,th_yfje,th_status) values ('CT1','100001','100001',-100,1)"));
    // Builds the statement anew on each call, so a change to `f.state` between two calls takes
    // effect.
    auto numbers = [&] {
        const md::SalesmanStatement s = md::salesmanDocumentsStatement(f.state, QStringLiteral("100001"));
        db::Dataset& q = f.dm().openSelectQuery(s.sql, s.params);
        QStringList n;
        for (; !q.eof(); q.next())
            n << q.fieldByName(u"djh").asString() + u':' + q.fieldByName(u"zflx").asString() + u':'
                     + q.fieldByName(u"ck_name").asString();
        q.close();
        return n;
    };
    // The list leaves out the pending XS2 and the other employee's XS3.
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("CJ1:采购进货:乙库"), QStringLiteral("CT1:采购退货:主仓库"),
                                      QStringLiteral("XS1:商品销售:主仓库")}));
    const md::SalesmanTotals totals = md::salesmanTotals(f.dm(), QStringLiteral("100001"));
    // Sales are 1200 + 300 = 1500. Purchases are 500 and a return of -100, so 400.
    EXPECT_EQ(md::salesmanAmountText(totals.sales), QStringLiteral("1500")) << "pending documents count too";
    EXPECT_EQ(md::salesmanAmountText(totals.purchases), QStringLiteral("400")) << "a return is stored negative";

    f.state.operatorWarehouseBinding = true;
    // With the binding on, role 100002 loses CJ1, because its warehouse 乙库 lists only 100009. The
    // documents of 主仓库 stay visible.
    f.state.curRoleCode = QStringLiteral("100002");
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("CT1:采购退货:主仓库"), QStringLiteral("XS1:商品销售:主仓库")}));

    EXPECT_EQ(md::saveSalesmanLog(f.dm(), {}, QStringLiteral("100001"), QStringLiteral("2022-08-28"), QStringLiteral(" ")),
              t(texts::kLogNoteRequired));
    ASSERT_EQ(md::saveSalesmanLog(f.dm(), {}, QStringLiteral("100001"), QStringLiteral("2022-08-28"), QStringLiteral("拜访")),
              QString());
    EXPECT_EQ(f.value(QStringLiteral("select rz_rq||rz_note||u_sn from jxc_ywyrz")), QStringLiteral("2022-08-28拜访100001"));
}
