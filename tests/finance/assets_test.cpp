// The fixed-asset register: the refusals in their order, the look-up of a known number and the
// search by kind and key.

#include "finance/assets.h"
#include "finance/windows/assets_window.h"
#include "tests/finance/fixture.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace finance_tests;

namespace {

// Checks the fixed-asset register at two levels: the finance functions run against a test
// database, and the register window driven through its own dialog. The tests build their input
// with a helper whose entry is complete and acceptable, so a case only has to spoil the fields it
// is about. Saved entries are then read back by plain SQL, by number look-up, by the search query
// and from the window's rows. The window test replaces the dialog runner, so adding and changing
// run without anyone at the keyboard.
finance::AssetEntry entry(double amount, const char* date = "2022-08-10")
{
    finance::AssetEntry e;
    // The blanks around the number are deliberate: the look-up test expects the stored value to be
    // ZC001 without them.
    e.number = QStringLiteral(" ZC001 ");
    e.name = QStringLiteral("检测仪");
    e.kind = QStringLiteral("设备");
    e.department = QStringLiteral("质检部");
    e.supplier = QStringLiteral("华康");
    e.model = QStringLiteral("JC-9");
    e.date = QString::fromLatin1(date);
    e.amount = amount;
    e.handler = QStringLiteral("默认员工");
    e.note = QStringLiteral("年检");
    return e;
}

}  // namespace

TEST(Assets, RefusalsInOrder)
{
    // The first three cases spoil the field under test and also one that is checked later. The
    // expected text therefore proves the order as well as the check: with amount 0 and no number,
    // the amount is what gets reported.
    struct Case {
        const char* name;
        void (*change)(finance::AssetEntry&);
        QString refusal;
    } cases[] = {
        {"amount first", [](finance::AssetEntry& e) { e.amount = 0; e.number.clear(); }, QStringLiteral("金额不能为0！")},
        {"number", [](finance::AssetEntry& e) { e.number = QStringLiteral("  "); e.name.clear(); }, QStringLiteral("资产编号不能为空！")},
        {"name", [](finance::AssetEntry& e) { e.name.clear(); e.handler.clear(); }, QStringLiteral("资产名称不能为空！")},
        {"handler", [](finance::AssetEntry& e) { e.handler.clear(); }, QStringLiteral("请选择经办人！")},
        {"accepted", [](finance::AssetEntry&) {}, QString()},
    };
    for (const Case& c : cases) {
        finance::AssetEntry e = entry(100);
        c.change(e);
        EXPECT_EQ(finance::assetRefusal(e), c.refusal) << c.name;
    }
}

TEST(Assets, LookUpAndSearch)
{
    Db d;
    ASSERT_EQ(finance::saveAsset(d.dm(), d.state, 0, entry(500)), QString());
    // A second entry under the same number is accepted, and a negative amount records a decrease.
    ASSERT_EQ(finance::saveAsset(d.dm(), d.state, 0, entry(-120, "2022-08-20")), QString());
    EXPECT_EQ(d.rows(QStringLiteral("select zc_bh, zc_je, a_name from jxc_gdzc order by id")),
              (QStringList{"ZC001 500 admin", "ZC001 -120 admin"}));

    finance::AssetEntry found;
    ASSERT_TRUE(finance::lookUpAsset(d.dm(), QStringLiteral("ZC001"), found));
    EXPECT_EQ(found.name, u"检测仪");
    EXPECT_EQ(found.handler, u"默认员工");
    // The look-up fills in the descriptive fields but leaves the amount at 0, although the stored
    // entries hold 500 and -120.
    EXPECT_EQ(found.amount, 0);
    EXPECT_FALSE(finance::lookUpAsset(d.dm(), QStringLiteral("ZC999"), found));

    // Both entries share all their texts, so a key finds two rows or none. The model JC-9 is
    // searched; department and supplier are not.
    struct Case {
        finance::AssetFilter filter;
        const char* key;
        int rows;
    } cases[] = {{finance::AssetFilter::All, "", 2},       {finance::AssetFilter::Decrease, "", 1},
                 {finance::AssetFilter::Increase, "", 1},  {finance::AssetFilter::All, "JC-9", 2},
                 {finance::AssetFilter::All, "质检部", 0},   {finance::AssetFilter::All, "华康", 0}};
    for (const Case& c : cases) {
        finance::AssetSearch s;
        s.from = QDate(2022, 8, 1);
        s.to = QDate(2022, 8, 31);
        s.key = QString::fromUtf8(c.key);
        s.filter = c.filter;
        const auto [sql, params] = finance::assetQuery(s);
        EXPECT_EQ(d.rows(sql, params).size(), c.rows) << c.key;
    }
}

TEST(AssetsWindow, AnEntryAddedOrChangedStaysListedUntilTheNextSearch)
{
    Db d;
    ui::ScriptedMessages messages;
    ASSERT_EQ(finance::saveAsset(d.dm(), d.state, 0, entry(500, "2022-08-10")), QString());
    ASSERT_EQ(finance::saveAsset(d.dm(), d.state, 0, entry(-100, "2022-08-12")), QString());
    finance::TF_Gdzc w(d.dm(), d.state);
    QString date = QStringLiteral("2022-07-15");
    // An empty number box means a new entry. On a change the box is already filled, so only the
    // date is replaced. The date is captured by reference, which lets the test alter it between
    // the two calls.
    w.runDialog = [&](QDialog& dialog) {
        auto& z = dynamic_cast<finance::TF_Gdzc_Zj&>(dialog);
        if (z.tbh->text().isEmpty()) {
            z.tbh->setText(QStringLiteral("ZC002"));
            z.tmc->setText(QStringLiteral("冷藏柜"));
            z.tje->setText(QStringLiteral("3000"));
        }
        z.dateRq->setDate(QDate::fromString(date, u"yyyy-MM-dd"));
        QTest::keyClick(&z, Qt::Key_F5);
        return z.result();
    };
    w.show();
    ASSERT_EQ(w.rows().recordCount(), 2) << "this month's entries";

    // Dated last month, the new entry is still shown, at the end and current.
    w.add();
    ASSERT_EQ(w.rows().recordCount(), 3);
    EXPECT_EQ(w.rows().recNo(), 2);
    EXPECT_EQ(w.rows().fieldByName(u"zc_mc").asString(), u"冷藏柜");
    // 500 - 100 + 3000: the total includes the added entry although its date lies outside the
    // listed month.
    EXPECT_EQ(w.page->grid()->footerText(u"zc_je"), u"3400.00");

    // The first entry moved to last month stays in its place and current.
    w.rows().first();
    date = QStringLiteral("2022-07-01");
    w.modify();
    ASSERT_EQ(w.rows().recordCount(), 3);
    EXPECT_EQ(w.rows().recNo(), 0);
    EXPECT_EQ(w.rows().fieldByName(u"zc_rq").asString(), u"2022-07-01");

    // The next search lists by its conditions alone.
    QTest::keyClick(&w, Qt::Key_F2);
    // Two of the three entries are now dated in July, which leaves one for August.
    EXPECT_EQ(w.rows().recordCount(), 1);
}
