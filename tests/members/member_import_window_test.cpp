/*
 * Follows the member import as a user would, from the button of the member window through the
 * pages of the wizard to the refreshed list. The actions inside the wizard are registered before
 * the click that opens it, because that click returns only after the modal dialog has closed.
 * Afterwards the stored rows, the hashed password and the list of the window are checked.
 */
#include "members/cards.h"
#include "members/member_import.h"
#include "members/windows/member_import_dialog.h"
#include "members/windows/member_window.h"
#include "tests/masterdata/window_helpers.h"
#include "tests/members/member_fixture.h"
#include "tests/support/test_workbooks.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using masterdata_test::whenModal;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Answers the display text from the model of the view. An index the model does not accept gives an
// empty string, so a wrong position shows up as a failed comparison.
QString cell(ui::DataGrid* grid, int row, int column)
{
    return grid->view()->model()->index(row, column).data().toString();
}

}  // namespace

// "导入会员" of the member window: class and discount method, the column page with
// "自动编号" unticked, the staging page, the import; the wizard closes and the list shows the
// cards.
TEST(MemberImportWindow, WalksItsPages)
{
    members_test::MemberFixture f;
    ui::ScriptedMessages messages;
    const QString path = f.t.folder() + s("members.xlsx");
    testing_support::writeBook(path, {{s("会员卡号"), s("会员姓名"), s("会员密码"), s("出生日期")},
                                      {s("8001"), s("张三"), s("秘密123"), QDate(1990, 5, 6)},
                                      {s("8002"), s("李四"), QVariant(), QVariant()}});
    members::TF_Hygl w(f.dm(), f.state);
    w.show();
    // This reference is kept across the import, so the last check sees the window's own dataset
    // after it was read again.
    db::Dataset& listed = *w.members->grid()->dataset();
    ASSERT_EQ(listed.recordCount(), 0);
    // The expectations in the callback prove nothing if it never runs; the flag is asserted after
    // the click for that reason.
    bool driven = false;
    whenModal<members::TF_Hygl_Import>([&](members::TF_Hygl_Import& d) {
        driven = true;
        EXPECT_EQ(d.windowTitle(), s("导入会员信息"));
        ASSERT_EQ(d.comHyfl->count(), 2);
        EXPECT_EQ(d.comHyfl->currentText(), s("普通会员"));
        // This choice is stored as class 100002, and the method left at 不优惠 as 100001; both show
        // in the rows checked at the end.
        d.comHyfl->setCurrentIndex(d.comHyfl->findText(s("初级会员")));
        EXPECT_EQ(d.comHyyh->currentText(), s("不优惠"));
        d.btnNext2->click();
        EXPECT_EQ(d.columnPage->title(), s("请选择要导入的字段"));
        QCheckBox* autoCard = d.option(QString::fromUtf16(members::MemberImport::kAutoCardNo));
        ASSERT_TRUE(autoCard);
        EXPECT_TRUE(autoCard->isChecked());
        // Automatic numbering is ticked at first and would replace the cards of the sheet, so it
        // is unticked to keep 8001 and 8002.
        autoCard->click();
        // The file must be scripted before the click, which asks for it at once.
        messages.files = {path};
        d.btnOpen->click();
        EXPECT_EQ(d.columnPage->title(), s("请选择要导入的字段（共4个字段）"));
        d.btnNext3->click();
        EXPECT_EQ(d.stagingPage->title(), s("选择要导入的 会员资料（共2条记录）"));
        EXPECT_EQ(cell(d.stagingGrid, 0, 2), s("[8001]张三"));
        EXPECT_TRUE(d.chkAll->isChecked());
        d.btnImport->click();
        EXPECT_EQ(messages.lastText(), s("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入2条\r\n\r\n失败0条\r\n\r\n取消导入0条"));
        EXPECT_FALSE(d.isVisible()) << "the member wizard closes";
    });
    w.members->findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
    ASSERT_TRUE(driven);
    // The condition leaves out the built-in card. 8002 has no birthday in the sheet and gets the
    // current day less 30 years.
    EXPECT_EQ(f.column(QStringLiteral("select hy_bh||':'||hl_sn||':'||hh_sn||':'||hy_sr from jxc_hyxx where hy_sn<>'100001' "
                                      "order by id")),
              s("8001:100002:100001:1990-05-06|8002:100002:100001:1992-08-28"));
    const QString kept = f.value(QStringLiteral("select hy_mm from jxc_hyxx where hy_bh='8001'"));
    EXPECT_FALSE(kept.contains(s("秘密123")));
    EXPECT_TRUE(members::checkMemberPassword(kept, s("秘密123")));
    EXPECT_EQ(listed.recordCount(), 2) << "the list is read again";
}
