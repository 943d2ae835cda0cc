/*
 * Checks how loadSystemSettings turns the settings tables into a RunState, and how the default
 * customer and warehouse are chosen. Most tests follow one path: change a column with SQL, load
 * again through loaded, and compare the fields of the state that comes back. Loading overwrites a
 * state that already has values, so what the caller passes in shows through wherever a column
 * could not be read. The operator's role counts as well, because rights decide some fields and
 * templates. Member day and mail depend on the test clock, which has to be set before the load.
 */
#include "common/run_state.h"
#include "common/settings.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

common::RunState adminState()
{
    common::RunState s;
    s.curOperatorCode = QStringLiteral("100001");
    s.curOperatorName = QStringLiteral("admin");
    s.curRoleCode = QStringLiteral("100001");
    return s;
}

// The state is taken by value, so the caller's copy stays as it was and can be loaded again.
// Without a second argument the built-in operator and role are used.
common::RunState loaded(db::TF_DataModule& dm, common::RunState s = adminState())
{
    common::loadSystemSettings(dm, s);
    return s;
}

// A role without some rights for the operator of the state.
void useRoleWith(db::TF_DataModule& dm, common::RunState& s, const QString& qtcz)
{
    // Seven columns hold every right and only qtcz varies, so a difference in the loaded state
    // comes from that text alone.
    const QString all(60, u'1');
    dm.execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,whgl,qtcz) "
                              "values ('100002','店员',?,?,?,?,?,?,?,?)"),
               {all, all, all, all, all, all, all, qtcz});
    s.curRoleCode = QStringLiteral("100002");
}

}  // namespace

TEST(Settings, ANewDatabase)
{
    TestDatabase t(TestDatabase::Tables::All);
    const common::RunState s = loaded(t.dm());
    EXPECT_EQ(s.curAccountSetName, QStringLiteral("corvane"));
    EXPECT_EQ(s.companyName, QStringLiteral("tessaro软件有限公司"));
    EXPECT_EQ(s.companyShortName, QStringLiteral("tessaro软件"));
    EXPECT_EQ(s.companyContact, QString());
    EXPECT_EQ(s.amountDecimals, 2);
    EXPECT_EQ(s.quantityDecimals, 2);
    EXPECT_FALSE(s.roundTotals);
    EXPECT_EQ(s.totalDecimals, 2);
    EXPECT_EQ(s.customerDisplayBaud, 2400);
    EXPECT_EQ(s.formFontSize, 8);
    EXPECT_EQ(s.currencySymbol, QStringLiteral("￥"));
    EXPECT_EQ(s.posPayDecimals, 2);
    EXPECT_EQ(s.settleDiffMode, 1);
    EXPECT_EQ(s.defaultSettleMode, 1);
    EXPECT_EQ(s.salePriceDefault, 0);
    EXPECT_EQ(s.docDateDefault, 0);
    // Flags on in a new database, and a few that are off.
    for (bool on : {s.allowEditSalePrice, s.allowNegativeStock, s.autoGoodsCode, s.gradeWholesalePrices,
                    s.posHoldTodayOnly, s.expiryToDay, s.showCustomerHistory, s.showSupplierHistory})
        EXPECT_TRUE(on);
    for (bool off : {s.approveOnSave, s.operatorWarehouseBinding, s.partyWarehouseBinding, s.multiUnitEnabled,
                     s.mergeBatchesOnPrint, s.retailPriceEnabled, s.mobilePayEnabled})
        EXPECT_FALSE(off);
    EXPECT_TRUE(s.canSeeCostPrice && s.canSeeSalePrice && s.canChangeDocDate && s.canEditSaleCost);
    // Compared as one list, so that a failure prints all five template names together.
    EXPECT_EQ(QStringList({s.saleTemplate, s.saleReturnTemplate, s.transferTemplate, s.purchaseReceiptTemplate,
                           s.purchaseReturnTemplate}),
              QStringList({"spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"}));
    EXPECT_EQ(s.backupIntervalHours, 0);
    EXPECT_FALSE(s.autoBackupEnabled || s.backupOnExit);
    EXPECT_EQ(s.pointsRule, 1);
    EXPECT_FALSE(s.isMemberDay);
    EXPECT_FALSE(s.mailDueToday);
    EXPECT_EQ(s.smsUser, QString()) << "no text-message row yet";
}

TEST(Settings, DecimalsAndTheBaudRate)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // The first three values go into cs_xsws, cs_zjews and cs_jews, and the last two are the
    // decimals expected for amounts and for totals.
    struct Case {
        db::Value xsws, zjews, jews;
        int amount, total;
    };
    // With cs_zjews at 1 the totals use cs_jews if it is in range: 2, 1, 4 gives 2 and 4. With 12
    // or null there, the totals end at 2. A first value of 9 or -1 is refused and the amounts fall
    // back to 2.
    const Case cases[] = {
        {nullptr, 0, 0, 0, 0},   // a NULL integer reads 0, which is in range
        {9, 0, 0, 2, 2},
        {2, 1, 4, 2, 4},
        {2, 1, 12, 2, 2},
        {2, 1, nullptr, 2, 2},
        {3, 0, 5, 3, 3},         // totals follow the amounts unless rounded apart
        {-1, 1, -3, 2, 2},
    };
    for (const Case& c : cases) {
        dm.execSql(QStringLiteral("update jxc_xtcs set cs_xsws=?,cs_zjews=?,cs_jews=?"), {c.xsws, c.zjews, c.jews});
        const common::RunState s = loaded(dm);
        EXPECT_EQ(s.amountDecimals, c.amount) << c.xsws.toText().toStdString();
        EXPECT_EQ(s.totalDecimals, c.total) << c.xsws.toText().toStdString() << " " << c.jews.toText().toStdString();
    }
    // Only a stored 0 selects 2400; null and 1 both end at 9600.
    const std::pair<db::Value, int> bauds[] = {{nullptr, 9600}, {0, 2400}, {1, 9600}};
    for (const auto& [column, baud] : bauds) {
        dm.execSql(QStringLiteral("update jxc_xtcs set cs_cs004=?"), {column});
        EXPECT_EQ(loaded(dm).customerDisplayBaud, baud);
    }
    // Null has no common fallback: docDateDefault ends at 0, while salePriceDefault becomes
    // kNoChoice, which no real choice equals.
    dm.execSql(QStringLiteral("update jxc_xtcs set cs_cbjs=12,cs_cs031=2,cs_djrq=null,cs_xsdj=null,cs_cgyh=2"));
    const common::RunState s = loaded(dm);
    EXPECT_EQ(s.quantityDecimals, 2);
    EXPECT_EQ(s.formFontSize, 10);
    EXPECT_EQ(s.docDateDefault, 0);
    EXPECT_EQ(s.salePriceDefault, common::kNoChoice) << "an empty choice matches none";
    EXPECT_FALSE(s.operatorWarehouseBinding) << "on only for exactly 1";
}

TEST(Settings, TemplatesBySettingsAndRights)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dm.execSql(QStringLiteral("update jxc_xtcs set cs_lsj=1"));
    common::RunState s = loaded(dm);
    EXPECT_EQ(s.saleTemplate, QStringLiteral("spxs2.fr3"));
    EXPECT_EQ(s.saleReturnTemplate, QStringLiteral("xsth2.fr3"));
    // The updates add up, so cs_lsj is still 1 here. The sale template moves from spxs2 to spxs3
    // although the earlier setting has not been taken back.
    dm.execSql(QStringLiteral("update jxc_xtcs set cs_employts=1,cs_dbdj=1"));
    s = loaded(dm);
    EXPECT_EQ(s.saleTemplate, QStringLiteral("spxs3.fr3"));
    EXPECT_EQ(s.transferTemplate, QStringLiteral("kcdbd2.fr3"));

    // No right to see sale prices (qtcz 9) nor cost prices (qtcz 7).
    common::RunState clerk = adminState();
    // Counted from 1, the zeros stand at positions 7 and 9. Position 8 between them stays on,
    // which is why the document date can still be changed.
    useRoleWith(dm, clerk, QStringLiteral("111111010111"));
    s = loaded(dm, clerk);
    EXPECT_FALSE(s.canSeeSalePrice);
    EXPECT_FALSE(s.canSeeCostPrice);
    EXPECT_TRUE(s.canChangeDocDate);
    // The columns that chose spxs3 are still set, so the missing right to see sale prices outranks
    // them.
    EXPECT_EQ(s.saleTemplate, QStringLiteral("spxs4.fr3"));
    EXPECT_EQ(s.saleReturnTemplate, QStringLiteral("xsth4.fr3"));
    EXPECT_EQ(s.purchaseReceiptTemplate, QStringLiteral("cgjh2.fr3"));
    EXPECT_EQ(s.purchaseReturnTemplate, QStringLiteral("cgth2.fr3"));
}

TEST(Settings, BackupPointsMemberDayAndMail)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dm.execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_exit) values (1,4,0)"));
    // The points table already has its row in a new database, so it is updated; the text-message
    // table is still empty and needs an insert.
    dm.execSql(QStringLiteral("update jxc_jfsz set jf_mfje=10,jf_jsrjl=5,jf_dbrq1='2022-08-01',jf_yelj=1,"
                              "jf_icktype=2,jf_hyrzk=0.8"));
    dm.execSql(QStringLiteral("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_cznote,sms_xfnote) "
                              "values ('【店】','shop','secret','充值','消费')"));
    common::RunState s = loaded(dm);
    EXPECT_EQ(s.backupIntervalHours, 4);
    EXPECT_TRUE(s.autoBackupEnabled);
    EXPECT_FALSE(s.backupOnExit);
    EXPECT_EQ(s.amountPerPoint, 10);
    EXPECT_EQ(s.referralPoints, 5);
    EXPECT_EQ(s.multiPointsFrom, QStringLiteral("2022-08-01"));
    EXPECT_TRUE(s.carryPointRemainder);
    EXPECT_EQ(s.giftExchangeFrequency, 2);
    EXPECT_DOUBLE_EQ(s.memberDayDiscount, 0.8);
    EXPECT_EQ(s.smsSignature, QStringLiteral("【店】"));
    EXPECT_EQ(s.smsPassword, QStringLiteral("secret"));
    EXPECT_EQ(s.smsSaleTemplate, QStringLiteral("消费"));

    // The texts from and to are whole dates for mode 2, while dayFrom and dayTo are days of the
    // month for mode 1.
    struct Day {
        const char* today;
        const char *mode, *from, *to, *dayFrom, *dayTo;
        bool memberDay;
    };
    // Mode 1 compares the day as two-digit text with both ends included: from 05 to 10, the 7th
    // and the 10th count and the 11th does not. Mode 2 compares whole dates. Mode 0 switches the
    // member day off, even with the 7th inside the days given.
    const Day days[] = {
        {"2022-08-07", "1", "", "", "05", "10", true},
        {"2022-08-07", "1", "", "", "5", "10", false},   // "07" sorts before "5"
        {"2022-08-10", "1", "", "", "05", "10", true},
        {"2022-08-11", "1", "", "", "05", "10", false},
        {"2022-08-28", "2", "2022-08-28", "2022-08-30", "", "", true},
        {"2022-08-31", "2", "2022-08-28", "2022-08-30", "", "", false},
        {"2022-08-07", "0", "", "", "05", "10", false},
    };
    for (const Day& d : days) {
        // The clock comes before the load, because isMemberDay is worked out while loading and not
        // when it is read.
        t.clock().set(QDateTime(QDate::fromString(QString::fromLatin1(d.today), Qt::ISODate), QTime(9, 0)));
        dm.execSql(QStringLiteral("update jxc_jfsz set jf_hyr=?,jf_hyr1=?,jf_hyr2=?,jf_hyrmy1=?,jf_hyrmy2=?"),
                   {d.mode, d.from, d.to, d.dayFrom, d.dayTo});
        EXPECT_EQ(loaded(dm).isMemberDay, d.memberDay) << d.today << " " << d.mode << " " << d.dayFrom;
    }

    // The loop above leaves the clock on its last day, and the mail cases need the usual test date
    // again.
    t.clock().set(testing_support::kNow);
    // Mail is due while e_date is empty or 2022-08-27, and no longer due once it is 2022-08-28.
    // With e_send at 0 it is not due, even with an empty date.
    const std::tuple<int, const char*, bool> mails[] = {
        {1, "", true}, {1, "2022-08-27", true}, {1, "2022-08-28", false}, {0, "", false},
    };
    for (const auto& [send, date, due] : mails) {
        dm.execSql(QStringLiteral("update jxc_email set e_send=?,e_date=?"), {send, date});
        EXPECT_EQ(loaded(dm).mailDueToday, due) << send << " " << date;
    }
}

// A column an older file lacks stops only the block that reads it.
TEST(Settings, AMissingColumnStopsOnlyItsBlock)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // The stored values differ from those the state starts with, so each expectation can tell a
    // column that was read from one that was not.
    dm.execSql(QStringLiteral("update jxc_xtcs set cs_cs002=1,cs_wxzf=1,cs_xsws=9"));
    dm.execSql(QStringLiteral("alter table jxc_xtcs drop column cs_hbfh"));
    dm.execSql(QStringLiteral("alter table jxc_jfsz drop column jf_hyrzk"));
    dm.execSql(QStringLiteral("update jxc_email set e_send=1"));
    common::RunState before = adminState();
    before.currencySymbol = QStringLiteral("$");
    before.mobilePayEnabled = false;
    // Neither this 12 nor the stored 9 is in range, so a result of 2 proves that the range rule
    // ran after the failed read.
    before.amountDecimals = 12;
    before.memberDayDiscount = 0.5;
    before.smsUser = QStringLiteral("earlier");
    // Starts as true, so the false expected below must come from the load itself.
    before.isMemberDay = true;
    before.customerDisplayBaud = 2400;
    const common::RunState s = loaded(dm, before);
    EXPECT_TRUE(s.allowEditSaleCost) << "read before the missing column";
    EXPECT_EQ(s.currencySymbol, QStringLiteral("$")) << "the missing one keeps its value";
    EXPECT_FALSE(s.mobilePayEnabled) << "and so does every one after it";
    EXPECT_EQ(s.amountDecimals, 2) << "the derived rules still run";
    EXPECT_EQ(s.totalDecimals, 2);
    EXPECT_EQ(s.customerDisplayBaud, 9600) << "a baud column not reached reads as not \"0\"";
    EXPECT_DOUBLE_EQ(s.memberDayDiscount, 0.5);
    EXPECT_EQ(s.pointsRule, 1) << "read before jf_hyrzk";
    EXPECT_FALSE(s.isMemberDay) << "cleared before the points block";
    EXPECT_EQ(s.smsUser, QStringLiteral("earlier")) << "the text messages come after the points";
    EXPECT_TRUE(s.mailDueToday) << "the mail block runs on";

    // The company read is not guarded.
    dm.execSql(QStringLiteral("alter table jxc_company drop column c_jc"));
    common::RunState again = adminState();
    EXPECT_THROW(common::loadSystemSettings(dm, again), std::exception);
}

TEST(Settings, DefaultCustomerAndWarehouse)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    EXPECT_EQ(common::getDefaultCustomerCode(dm), QStringLiteral("100001"));
    EXPECT_EQ(common::getDefaultCustomerName(dm), QStringLiteral("普通客户"));
    EXPECT_EQ(common::getDefaultWarehouseCode(dm), QStringLiteral("100001"));
    EXPECT_EQ(common::getDefaultWarehouseName(dm), QStringLiteral("主仓库"));

    // Two customers are marked as default, so the expected 100002 also shows which of them wins
    // over 100003.
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_default,kh_forbid) values "
                              "('100002','甲',1,0),('100003','乙',1,0)"));
    // The built-in customer becomes a default that is forbidden, so it would be picked if the
    // lookup forgot to check kh_forbid.
    dm.execSql(QStringLiteral("update jxc_khxx set kh_default=1,kh_forbid=1 where kh_sn='100001'"));
    EXPECT_EQ(common::getDefaultCustomerCode(dm), QStringLiteral("100002")) << "a forbidden default is passed over";
    // With no default left, the search falls back to customers that are not forbidden. 100001
    // still is, so 甲 comes first.
    dm.execSql(QStringLiteral("update jxc_khxx set kh_default=0"));
    EXPECT_EQ(common::getDefaultCustomerName(dm), QStringLiteral("甲")) << "the first not forbidden";
    // With every customer forbidden there is nothing to fall back to, and the code comes back
    // empty.
    dm.execSql(QStringLiteral("update jxc_khxx set kh_forbid=1"));
    EXPECT_EQ(common::getDefaultCustomerCode(dm), QString());

    dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号库',0)"));
    // First no warehouse is the default and the lower code is taken; then 100002 is marked and
    // wins although it is second.
    dm.execSql(QStringLiteral("update jxc_ckxx set ck_default=0"));
    EXPECT_EQ(common::getDefaultWarehouseCode(dm), QStringLiteral("100001")) << "no default: the first";
    dm.execSql(QStringLiteral("update jxc_ckxx set ck_default=1 where ck_sn='100002'"));
    EXPECT_EQ(common::getDefaultWarehouseName(dm), QStringLiteral("二号库"));
}
