/*
 * Feeds small generated workbooks through the supplier and customer imports and compares the
 * outcome with the status of each staged row and with the rows left in the database. The first
 * three tests work on MappingImport directly, with the rules PartyImport supplies: the workbook is
 * opened, its rows are staged, then the run writes parties, opening vouchers and ledger rows. The
 * last two press the buttons of the real import dialogs and also check that the list behind them
 * is refreshed. Every test builds its own fixture, and exact codes such as 100002 rely on the one
 * supplier and one customer already present there.
 */
#include "common/mapping_import.h"
#include "masterdata/party_import.h"
#include "masterdata/windows/customer_windows.h"
#include "masterdata/windows/party_import_dialogs.h"
#include "masterdata/windows/supplier_list_window.h"
#include "tests/masterdata/goods_fixture.h"
#include "tests/masterdata/window_helpers.h"
#include "tests/support/import_checks.h"
#include "tests/support/test_workbooks.h"
#include "ui/data_grid.h"
#include "ui/messages.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using common::MappingImport;
using masterdata::PartyImport;
using masterdata_test::child;
using masterdata_test::whenModal;
using testing_support::BookRow;
using testing_support::writeBook;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

struct PartyFixture : masterdata_test::GoodsFixture {
    QString book(const std::vector<BookRow>& rows)
    {
        // The name is fixed, so a second call in the same test targets the same path as the first.
        const QString path = t.folder() + s("parties.xlsx");
        writeBook(path, rows);
        return path;
    }
    // Joins the columns of a row with "/" and rows with "|", so one string comparison also proves
    // the number of rows and their order.
    QString rows(const QString& sql, const db::Params& params = {}) { return testing_support::rowsOf(dm(), sql, params); }
    QStringList statuses(MappingImport& m) { return testing_support::stagedColumn(dm(), m, "id_status"); }
    // Stages every row of the sheet and imports them.
    std::optional<MappingImport::Outcome> import(MappingImport& m, const std::vector<BookRow>& sheet)
    {
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value. A workbook that fails to open is therefore recorded while
        // the steps below still run.
        EXPECT_TRUE(m.openWorkbook(book(sheet)));
        m.stage({}, true);
        return m.run({});
    }
    ui::ScriptedMessages messages;
};

}  // namespace

// Supplier rows to statuses and stored values: a name of blanks, an existing name and one of
// an earlier row, opening balances 1500, "0", empty and "abc", a new type and region and
// existing ones; a blank line counts nowhere.
TEST(PartyImport, SupplierRows)
{
    PartyFixture f;
    // Declared before the import that is built on it, so it is destroyed after it.
    auto suppliers = PartyImport::suppliers(f.dm(), f.state);
    MappingImport m(f.dm(), f.state.curOperatorName, *suppliers);
    // Nine rows follow the header. The empty one is dropped, which leaves 8 records: 华东医疗, 零供货商,
    // 空供货商 and 乙类 go in, while the existing name, the blank name, the repeated name and "abc"
    // fail.
    const auto outcome = f.import(
        m, {{s("供货商名称"), s("联系人"), s("期初应付"), s("供货商类型"), s("所属地区"), s("备注"), s("注册资金")},
            {s("华东医疗"), s("王经理"), 1500, s("D级供货商"), s("华东"), s("常用"), s("1234567890")},
            {s("普通供货商")},
            {s("   "), s("无名")},
            {},
            {s("华东医疗"), s("重复")},
            {s("零供货商"), QVariant(), s("0")},
            {s("空供货商")},
            {s("字母供货商"), QVariant(), s("abc")},
            {s("乙类"), QVariant(), QVariant(), s("A级供货商"), s("省会地区")}});
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->summary(), s("导入完毕\r\n\r\n共8条记录\r\n\r\n成功导入4条\r\n\r\n失败4条\r\n\r\n取消导入0条"));
    const QString ok = s("导入成功");
    const QString exists = s("导入失败,供货商已经存在!");
    // Statuses stand in sheet order without a slot for the empty line, so the repeated 华东医疗, fifth
    // below the header, is the fourth entry here.
    EXPECT_EQ(f.statuses(m), (QStringList{ok, exists, s("导入失败,供货商名称不能为空!"), exists, ok, ok,
                                          s("导入失败,期初应付必须为数字!"), ok}));

    // Failed rows use up no code: the four imported suppliers are numbered without a gap after the
    // existing 100001.
    EXPECT_EQ(f.column(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_sn<>'100001' order by id")),
              s("100002|100003|100004|100005"));
    // The ten characters "1234567890" are stored as the first eight, "12345678". The short code
    // HDYL is made of the pinyin initials of 华东医疗, and a supplier without a warehouse column
    // belongs to all warehouses, code -1.
    EXPECT_EQ(f.rows(QStringLiteral("select ghs_name,ghs_jm,ghs_lxr,gt_name,z_name,ghs_note,ghs_zczj,ghs_lwje,ck_sn,ck_name,"
                                    "ghs_default,ghs_forbid,ghs_pl from jxc_ghsxx where ghs_sn='100002'")),
              s("华东医疗/HDYL/王经理/D级供货商/华东/常用/12345678/1500/-1/所有仓库/False/False/0"));
    // None of these dates comes from the sheet. They are counted from the run's date, 2022-08-28:
    // twenty years on for ghs_yyrq, five years on for the next four, and the day itself for
    // ghs_wtrrq1.
    EXPECT_EQ(f.rows(QStringLiteral("select ghs_yyrq,ghs_xkrq,ghs_gsprq,ghs_elbapzrq,ghs_wtrrq2,ghs_wtrrq1 from jxc_ghsxx "
                                    "where ghs_sn='100002'")),
              s("2042-08-28/2027-08-28/2027-08-28/2027-08-28/2027-08-28/2022-08-28"));
    EXPECT_EQ(f.rows(QStringLiteral("select ghs_lwje,ghs_lxr,ghs_note from jxc_ghsxx where ghs_sn='100004'")), s("0//"))
        << "unmapped and empty cells are empty";

    // The query has no condition, so a voucher booked for any other supplier would show up as a
    // second row. The number is "YF", the date as 220828, then 10001.
    EXPECT_EQ(f.rows(QStringLiteral("select k_ghskh,k_type,k_djlx,gl_djh,k_fkfs,k_djtxt,k_note,k_yfje,k_ljje,k_sfje,k_flag,"
                                    "k_rq,k_check,k_checker,k_chkrq,a_name from jxc_ysyfk_dj")),
              s("100002/ghs/YF/YF22082810001/期初应付款/期初应付款/导入时应付款/1500/1500/0/1/2022-08-28/True/admin/"
                "2022-08-28/admin"))
        << "one approved voucher: 0 and an empty cell book none";
    // The ledger row carries the number of its voucher, which is what ties the two tables
    // together.
    EXPECT_EQ(f.rows(QStringLiteral("select k_ghskh,gl_djh,k_note,k_yfje,k_ljje,k_rq from jxc_ysyfk")),
              s("100002/YF22082810001/导入时应付款/1500/1500/2022-08-28"));

    // A type created by the import takes the next free code and does not become the default.
    EXPECT_EQ(f.rows(QStringLiteral("select gt_sn,gt_default from jxc_ghstype where gt_name='D级供货商'")), s("100004/False"));
    // Three types were there before and D级供货商 is the fourth; the A级供货商 of the last row was found
    // by its name.
    EXPECT_EQ(f.count(QStringLiteral("jxc_ghstype")), 4) << "an existing type is not added again";
    EXPECT_EQ(f.rows(QStringLiteral("select z_sn,z_jm from jxc_zone where z_name='华东'")), s("100004/HD"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_zone")), 4);
}

// Customer rows: the type of the list by its first 16 characters, else the retail type; types
// are never added; "期初应收" books a "YS" voucher.
TEST(PartyImport, CustomerRows)
{
    PartyFixture f;
    // Exactly 16 characters. The sheet below adds two more for the type and one more for a
    // contact, so the type matches only after the cut and the contact is stored without its last
    // character.
    const QString longType = s("一二三四五六七八九十甲乙丙丁戊己");
    f.dm().execSql(QStringLiteral("insert into jxc_khtype (kt_sn,kt_name,kt_default) values ('1006',?,0)"), {longType});
    auto customers = PartyImport::customers(f.dm(), f.state);
    MappingImport m(f.dm(), f.state.curOperatorName, *customers);
    // The last row holds only blanks in its name cell, yet it is staged and reported as a failure,
    // unlike a row with no cells at all.
    const auto outcome =
        f.import(m, {{s("客户名称"), s("期初应收"), s("客户类型"), s("所属地区"), s("联系人")},
                     {s("城东诊所"), 200, s("一级"), s("城东"), s("一二三四五六七八九十甲乙丙丁戊己庚")},
                     {s("普通客户")},
                     {s("城西药房"), QVariant(), s("没有的类型")},
                     {s("宽类型"), QVariant(), longType + s("庚辛")},
                     {s("字母客户"), s("abc")},
                     {s("   ")}});
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(f.statuses(m), (QStringList{s("导入成功"), s("导入失败,客户已经存在!"), s("导入成功"), s("导入成功"),
                                          s("导入失败,期初应收必须为数字!"), s("导入失败,客户名称不能为空!")}));
    // 城西药房 names an unknown type and falls back to 1000, 零售客户. 宽类型 gives 18 characters and still
    // lands on 1006, with the name as the type list has it.
    EXPECT_EQ(f.rows(QStringLiteral("select kh_sn,kh_name,kh_jm,kt_sn,kt_name,z_name,kh_lxr,kh_lwje,ck_sn,ck_name,"
                                    "kh_default,kh_forbid from jxc_khxx where kh_sn<>'100001' order by id")),
              s("100002/城东诊所/CDZS/1001/一级/城东/一二三四五六七八九十甲乙丙丁戊己/200/-1/所有仓库/False/False|"
                "100003/城西药房/CXYF/1000/零售客户///0/-1/所有仓库/False/False|"
                "100004/宽类型/KLX/1006/") + longType + s("///0/-1/所有仓库/False/False"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_khtype")), 7) << "types are never added";
    // Of the three customers imported only 城东诊所 has an opening balance, so its 200 is the one
    // voucher.
    EXPECT_EQ(f.rows(QStringLiteral("select k_ghskh,k_type,gl_djh,k_fkfs,k_note,k_yfje from jxc_ysyfk_dj")),
              s("100002/kh/YS22082810001/期初应收款/导入时应收款/200"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_ysyfk")), 1);
}

// A ledger row the database refuses takes its party and every other one of the run with it.
TEST(PartyImport, ARefusedVoucherLeavesNoParty)
{
    PartyFixture f;
    // PostgreSQL needs a separate trigger function, while SQLite takes the condition and the abort
    // in the trigger itself. Both refuse ledger amounts above 1000.
    if (testing_support::onServer()) {
        f.dm().execSql(QStringLiteral(R"(create function refuse_big() returns trigger language plpgsql as $$
            begin if new.k_yfje > 1000 then raise exception '不许'; end if; return new; end $$)"));
        f.dm().execSql(
            QStringLiteral("create trigger refuse_big before insert on jxc_ysyfk for each row execute function refuse_big()"));
    } else {
        f.dm().execSql(QStringLiteral(
            "create trigger refuse_big before insert on jxc_ysyfk when new.k_yfje>1000 begin select raise(abort,'不许'); end"));
    }
    auto suppliers = PartyImport::suppliers(f.dm(), f.state);
    MappingImport m(f.dm(), f.state.curOperatorName, *suppliers);
    // 甲 with 10 stays below the limit and would be accepted alone; 乙 with 5000 trips the trigger,
    // and the error has to leave the run instead of becoming a row status.
    EXPECT_THROW(f.import(m, {{s("供货商名称"), s("期初应付")}, {s("甲"), 10}, {s("乙"), 5000}}), std::exception);
    // Only the supplier of the fixture is left, so 甲 was rolled back along with 乙.
    EXPECT_EQ(f.count(QStringLiteral("jxc_ghsxx")), 1);
    EXPECT_EQ(f.count(QStringLiteral("jxc_ysyfk_dj")), 0);
}

// "导入" of "供货商信息": the column page and the staging page with the real buttons; the list
// shows the new supplier.
TEST(PartyImportWindows, Suppliers)
{
    PartyFixture f;
    const QString path = f.book({{s("供货商名称"), s("期初应付"), s("备注")}, {s("华东医疗"), 1500, s("常用")},
                                 {s("普通供货商"), QVariant(), QVariant()}});
    masterdata::TF_Ghsgl w(f.dm(), f.state);
    w.show();
    bool driven = false;
    // Set up before the click below, because that click does not return until the modal dialog is
    // closed.
    whenModal<masterdata::TF_Ghsgl_Import>([&](masterdata::TF_Ghsgl_Import& d) {
        driven = true;
        EXPECT_EQ(d.windowTitle(), s("导入供货商信息"));
        EXPECT_EQ(d.columnPage->title(), s("请选择要导入的字段"));
        // Without a workbook there are no columns to choose, so the way to the staging page stays
        // shut.
        EXPECT_FALSE(d.btnNext3->isEnabled());
        // Answers the file question that btnOpen is about to ask, so it must be set before the
        // click.
        f.messages.files = {path};
        d.btnOpen->click();
        EXPECT_EQ(d.columnPage->title(), s("请选择要导入的字段（共3个字段）"));
        d.btnNext3->click();
        EXPECT_EQ(d.stagingPage->title(), s("选择要导入的 供货商资料（共2条记录）"));
        EXPECT_EQ(d.stagingGrid->view()->model()->index(0, 2).data().toString(), s("华东医疗"));
        d.btnImport->click();
        EXPECT_EQ(f.messages.lastText(),
                  s("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n取消导入0条"));
        // Column 2 of the staging grid shows the name and column 3 the status, which the run
        // writes back into the rows already on screen.
        EXPECT_EQ(d.stagingGrid->view()->model()->index(1, 3).data().toString(), s("导入失败,供货商已经存在!"));
        d.accept();
    });
    child<QPushButton>(w, "btn_Import")->click();
    // If the dialog never opened, none of the checks inside the lambda ran; this keeps the test
    // from passing in that case.
    ASSERT_TRUE(driven);
    EXPECT_EQ(f.rows(QStringLiteral("select ghs_name,ghs_note,ghs_lwje from jxc_ghsxx where ghs_sn='100002'")),
              s("华东医疗/常用/1500"));
    EXPECT_EQ(f.rows(QStringLiteral("select k_ghskh,k_yfje,k_check from jxc_ysyfk_dj")), s("100002/1500/True"));
    EXPECT_EQ(f.rows(QStringLiteral("select k_ghskh,k_yfje from jxc_ysyfk")), s("100002/1500"));
    EXPECT_EQ(w.list().recordCount(), 2) << "the list is read again";
}

// "导入" of "客户信息".
TEST(PartyImportWindows, Customers)
{
    PartyFixture f;
    // An amount with a fraction, to show that 88.5 reaches the customer, the voucher and the
    // window unrounded.
    const QString path = f.book({{s("客户名称"), s("客户类型"), s("期初应收")}, {s("城东诊所"), s("二级"), 88.5}});
    masterdata::TF_Khgl w(f.dm(), f.state);
    w.show();
    bool driven = false;
    whenModal<masterdata::TF_Khgl_Import>([&](masterdata::TF_Khgl_Import& d) {
        driven = true;
        EXPECT_EQ(d.windowTitle(), s("导入客户数据"));
        f.messages.files = {path};
        d.btnOpen->click();
        d.btnNext3->click();
        EXPECT_EQ(d.stagingPage->title(), s("选择要导入的 客户资料（共1条记录）"));
        d.btnImport->click();
        EXPECT_EQ(f.messages.lastText(),
                  s("导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入0条"));
    });
    child<QPushButton>(w, "btn_Import")->click();
    ASSERT_TRUE(driven);
    EXPECT_EQ(f.rows(QStringLiteral("select kh_name,kt_sn,kh_lwje from jxc_khxx where kh_sn='100002'")),
              s("城东诊所/1002/88.5"));
    EXPECT_EQ(f.rows(QStringLiteral("select k_ghskh,k_djlx,k_yfje from jxc_ysyfk_dj")), s("100002/YS/88.5"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_ysyfk")), 1);
    // The customer that was there before plus the imported one, read again after the dialog
    // closed.
    EXPECT_EQ(w.list().recordCount(), 2);
}
