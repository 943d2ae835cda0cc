/*
 * Fills combos and party lists from a seeded database and compares captions and codes in their
 * exact order. Each test adds rows that should be kept beside rows that should drop out, then
 * fills the same combo again under other conditions, so a fill must also clear what the last one
 * left. operatorState supplies the operator, the role and the warehouse restriction that decide
 * what is listed.
 */
#include "common/combo_sql.h"
#include "common/run_state.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_db.h"
#include "ui/combo_fill.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::TestDatabase;

namespace {

QStringList texts(const QComboBox& c)
{
    QStringList list;
    for (int i = 0; i < c.count(); ++i)
        list << c.itemText(i);
    return list;
}

QStringList codes(const QComboBox& c)
{
    QStringList list;
    for (int i = 0; i < c.count(); ++i)
        list << ui::getComboCode(&c, i);
    return list;
}

// Codes are plain digits, so Latin-1 is enough. The rest of the state keeps its defaults, and a
// test sets further switches itself.
common::RunState operatorState(const char* code, const char* role, bool restricted = false)
{
    common::RunState s;
    s.curOperatorCode = QString::fromLatin1(code);
    s.curRoleCode = QString::fromLatin1(role);
    s.partyWarehouseBinding = restricted;
    return s;
}

}  // namespace

TEST(ComboFill, OperatorsAndStaff)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // The operator named gone has a_jyt=1 and must be missing from all three lists below.
    dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_jyt) values "
                              "('100002','clerk','100002',0),('100003','gone','100002',1)"));
    QComboBox combo;
    const QString all = QStringLiteral("所有操作员");
    ui::fillOperatorCombo(&combo, dm, operatorState("100001", "100001"), all);
    EXPECT_EQ(texts(combo), QStringList({"所有操作员", "admin", "clerk"}));
    // The extra item carries the code -1, which stands for no particular operator.
    EXPECT_EQ(codes(combo), QStringList({"-1", "100001", "100002"}));
    ui::fillOperatorCombo(&combo, dm, operatorState("100002", "100002"), all);
    EXPECT_EQ(texts(combo), QStringList({"admin", "clerk"})) << "the extra item only for the built-in role";
    ui::fillOperatorCombo(&combo, dm, operatorState("100002", "100002", true), all);
    EXPECT_EQ(texts(combo), QStringList({"clerk"})) << "restricted: only the operator himself";

    // Staff: one for all warehouses, one of the clerk's warehouse, one of another.
    dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','100002,'),"
                              "('100003','三号库','1000021,')"));
    dm.execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jy,u_xs,u_kc,ck_sn) values "
                              "('100002','甲',0,1,0,'100002'),('100003','乙',0,1,1,'100003'),('100004','丙',1,1,1,'-1')"));
    const QString handlers = QStringLiteral("所有经办人");
    // The restriction leaves role 100001 alone: staff of both added warehouses are listed. 丙 has
    // u_jy=1 and drops out although its '-1' covers all warehouses.
    ui::fillStaffCombo(&combo, dm, operatorState("100001", "100001", true), QString(), handlers);
    EXPECT_EQ(texts(combo), QStringList({"所有经办人", "默认员工", "甲", "乙"}));
    // Warehouse 100003 lists '1000021,', which contains 100002 without being the clerk's code. A
    // plain substring search would let 乙 in; whole entries must match.
    ui::fillStaffCombo(&combo, dm, operatorState("100002", "100002", true), QStringLiteral("u_xs"), handlers);
    EXPECT_EQ(texts(combo), QStringList({"默认员工", "甲"})) << "bound to '-1' or to a warehouse of his";
    // Without the restriction the extra item is there for role 100002 too, unlike in the operator
    // combo. 甲 has u_kc=0 and drops out, while 乙 of the other warehouse comes in.
    ui::fillStaffCombo(&combo, dm, operatorState("100002", "100002"), QStringLiteral("u_kc"), handlers);
    EXPECT_EQ(texts(combo), QStringList({"所有经办人", "默认员工", "乙"}));
    // The extra item takes index 0, so 乙 is at 2.
    EXPECT_EQ(ui::getComboCode(&combo, 2), QStringLiteral("100003"));
    EXPECT_THROW(ui::getComboCode(&combo, -1), std::out_of_range) << "nothing chosen";
    // With three items, 3 is the first index past the end.
    EXPECT_THROW(ui::getComboCode(&combo, 3), std::out_of_range);
}

TEST(ComboFill, TablesCodesAndWarehouses)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    QComboBox combo;
    // This fill puts the blank item before the extra one; the Cx fill below puts the extra one
    // first. The descending order there turns round the table's rows and leaves those two at the
    // top.
    ui::fillComboFromTable(&combo, dm, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id"),
                           QStringLiteral("1"), QStringLiteral("全部"));
    EXPECT_EQ(texts(combo), QStringList({"", "全部", "省会地区", "地市区域", "其他区域"}));
    ui::fillCxComboFromTable(&combo, dm, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id desc"),
                             QStringLiteral("1"), QStringLiteral("全部"));
    EXPECT_EQ(texts(combo), QStringList({"全部", "", "其他区域", "地市区域", "省会地区"}));

    ui::fillCodeCombo(&combo, dm, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("z_sn"),
                      QStringLiteral("id"), QStringLiteral("所有地区"));
    EXPECT_EQ(codes(combo), QStringList({"-1", "100001", "100002", "100003"}));

    // The question mark is bound from the list given last in the call, here 100002, so that zone
    // is missing from the codes.
    const QString where = QStringLiteral("where z_sn<>?");
    ui::fillCodeComboWhere(&combo, dm, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("z_sn"),
                           QStringLiteral("id"), where, QStringLiteral("其他"), {QStringLiteral("100002")});
    EXPECT_EQ(codes(combo), QStringList({"100001", "100003", "-1"})) << "the extra item last";
    ui::fillCodeComboWhere(&combo, dm, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("z_sn"),
                           QStringLiteral("id"), QString(), QStringLiteral("其他"));
    EXPECT_EQ(codes(combo), QStringList({"100001", "100002", "100003"})) << "no condition: never the extra item";
    // Same rows and condition as above, with the extra item moved to the front.
    ui::fillCodeComboWhereFirst(&combo, dm, QStringLiteral("jxc_zone"), QStringLiteral("z_name"),
                                QStringLiteral("z_sn"), QStringLiteral("id"), where, QStringLiteral("其他"),
                                {QStringLiteral("100002")});
    EXPECT_EQ(codes(combo), QStringList({"-1", "100001", "100003"}));

    // There is one warehouse in the table. 所有仓库 gives two items and 全部仓库 one, so the caption
    // itself decides whether an extra item is added.
    for (const auto& [extra, count] : {std::pair{"所有仓库", 2}, std::pair{"全部仓库", 1}}) {
        ui::fillWarehouseCombo(&combo, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                               QStringLiteral("ck_sn"), QStringLiteral("id"), QString(), QString::fromUtf8(extra));
        EXPECT_EQ(combo.count(), count) << extra;
    }
    // The combo still holds the last fill, the one without an extra item, so index 0 is the
    // warehouse itself.
    EXPECT_EQ(ui::getComboCode(&combo, 0), QStringLiteral("100001"));

    // The modes are fixed and need no database. The argument picks the wording of the last one:
    // payable for cg, receivable for xs.
    ui::fillSettleModeCombo(&combo, QStringLiteral("cg"));
    EXPECT_EQ(texts(combo), QStringList({"按实付款结算", "余款记入应付帐"}));
    EXPECT_EQ(codes(combo), QStringList({"1", "2"}));
    ui::fillSettleModeCombo(&combo, QStringLiteral("xs"));
    EXPECT_EQ(texts(combo).last(), QStringLiteral("余款记入应收帐"));
}

TEST(ComboFill, SalesmenAndUnits)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // The customer's kh_usn below is '100003,'. It contains 10000, the code of 短, who must not be
    // taken for his salesman. 丁 has u_xs=0 and must not be listed.
    dm.execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jy,u_xs,ck_sn) values "
                              "('100002','甲',0,1,'-1'),('100003','乙',0,1,'-1'),('10000','短',0,1,'-1'),"
                              "('100004','丁',0,0,'-1')"));
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_usn) values ('K1','客户','100003,')"));
    common::RunState s = operatorState("100001", "100001");
    QComboBox combo;
    ui::fillSalesmanCombo(&combo, dm, s, QStringLiteral("K1"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                          QStringLiteral("所有业务员"));
    // 乙 (100003) leads as the customer's own; the others follow by code as text, 10000, 100001,
    // 100002, and the extra item closes the list.
    EXPECT_EQ(texts(combo), QStringList({"乙", "短", "默认员工", "甲", "所有业务员"}))
        << "the customer's salesman first, a code that is only part of an entry is not his";
    // The first item is also the chosen one, so the customer's salesman is preselected.
    EXPECT_EQ(combo.currentIndex(), 0);

    dm.execSql(QStringLiteral("insert into jxc_goods (g_sn,dw_name) values ('G1','盒')"));
    dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('G1','箱',10),('G1','包',0)"));
    // With multiUnitEnabled off, only the unit kept in jxc_goods is offered and the two in
    // jxc_goodsdw are ignored.
    ui::fillUnitCombo(&combo, dm, s, QStringLiteral("G1"));
    EXPECT_EQ(texts(combo), QStringList({"盒"}));
    // The switch is read at each fill. 包 is counted although its factor is 0, which makes three
    // units with 盒 first.
    s.multiUnitEnabled = true;
    ui::fillUnitCombo(&combo, dm, s, QStringLiteral("G1"));
    EXPECT_EQ(texts(combo).first(), QStringLiteral("盒"));
    EXPECT_EQ(combo.count(), 3);
}

TEST(ComboFill, PartyListsOfTheOperator)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','100002,')"));
    // K2 belongs to the operator's warehouse, K3 to another, and K4 is forbidden though its '-1'
    // covers all warehouses.
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kt_sn,kh_forbid,ck_sn) values "
                              "('K2','二号库客户','1000',0,'100002'),('K3','主仓库客户','1000',0,'100001'),"
                              "('K4','停用','1000',1,'-1')"));
    common::openCustomerList(dm, operatorState("100002", "100002", true), QStringLiteral("1"));
    // The dataset belongs to dm and is opened again by the next call, so this reference also shows
    // the second list.
    db::Dataset& customers = dm.query(u"Q_Khxx");
    QStringList names;
    for (customers.first(); !customers.eof(); customers.next())
        names << customers.fieldByName(u"kh_name").asString() + u'/' + customers.fieldByName(u"ktname").asString();
    EXPECT_EQ(names, QStringList({"二号库客户/零售客户", "普通客户/零售客户"}));
    common::openCustomerList(dm, operatorState("100002", "100002"), QString());
    // K2, K3 and the built-in customer; K4 stays out even without the restriction.
    EXPECT_EQ(customers.recordCount(), 3);

    common::openSupplierList(dm, operatorState("100002", "100002", true), QString());
    EXPECT_EQ(dm.query(u"Q_Ghsxx").recordCount(), 1) << "the built-in supplier serves all warehouses";
}
