/*
 * Checks the import of members from a spreadsheet without its wizard. Each test writes a workbook,
 * gives a MemberImport its class and discount method, hands it to a MappingImport, then opens,
 * stages and runs, in that order. Results are read twice: from the staging rows, which keep a
 * status and an image number for each sheet row, and from the member table. Expected default dates
 * rest on 2022-08-28 as the current day.
 */
#include "common/mapping_import.h"
#include "members/cards.h"
#include "members/member_import.h"
#include "tests/members/member_fixture.h"
#include "tests/support/import_checks.h"
#include "tests/support/test_workbooks.h"

#include <gtest/gtest.h>

using common::ImportOptions;
using common::MappingImport;
using members::MemberImport;
using testing_support::BookRow;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Adds workbook, staging and member lookups to the member fixture. The workbook path is the same
// on each call, so a test works with one workbook at a time.
struct ImportFixture : members_test::MemberFixture {
    QString book(const std::vector<BookRow>& rows)
    {
        const QString path = t.folder() + s("members.xlsx");
        testing_support::writeBook(path, rows);
        return path;
    }
    QStringList staged(MappingImport& m, const char* field) { return testing_support::stagedColumn(dm(), m, field); }
    // The columns of a member (names separated by ","), joined by "/".
    QString member(const char* columns, const QString& card)
    {
        // The column list is pasted into the SQL text and must be made of real column names; only
        // the card number is bound as a parameter.
        return testing_support::rowsOf(dm(), QStringLiteral("select %1 from jxc_hyxx where hy_bh=?").arg(s(columns)), {card});
    }
};

}  // namespace

// Member rows to statuses, defaults and warnings, card numbers from the sheet: an empty card,
// one of an earlier row and one stored, a name of blanks, points that are letters, dates with
// slashes and one that is no date, every sex.
TEST(MemberImport, RowsDefaultsAndWarnings)
{
    ImportFixture f;
    MemberImport target(f.dm());
    target.setClassAndMethod(s("100002"), s("100001"));
    MappingImport m(f.dm(), f.state.curOperatorName, target);
    // Rows shorter than the heading leave their last columns without a value, which is how the
    // missing dates and sexes arise. 8001 appears twice, and 0000 belongs to a card already
    // stored.
    ASSERT_TRUE(m.openWorkbook(f.book(
        {{s("会员卡号"), s("会员姓名"), s("会员密码"), s("性别"), s("出生日期"), s("会员积分"), s("卡内金额"), s("累计消费"),
          s("加入日期"), s("移动电话")},
         {s("8001"), s("张三"), s(" secret "), s("男"), QDate(1990, 5, 6), 120, 50.5, 300, s("2021/3/4"), s("13900000000")},
         {s("8002"), s("李四"), QVariant(), s("女"), s("1985-01-02"), s("abc")},
         {QVariant(), s("王五")},
         {s("8001"), s("赵六")},
         {s("0000"), s("钱七")},
         {s("8003"), s("   ")},
         {s("8004"), s("孙八"), QVariant(), s("未知"), s("生日"), QVariant(), QVariant(), QVariant(), s("2020-02-02")},
         {s("8005"), s("周九")}})));
    const ImportOptions none;
    ASSERT_EQ(m.stage(none, true), 8);
    EXPECT_EQ(f.staged(m, "id_exceldata")[0], s("[8001]张三")) << "the password is never shown";
    const auto outcome = m.run(none);
    ASSERT_TRUE(outcome.has_value());
    // The four imported are 8001, 8002, 8004 and 8005. The others fail for an empty card, a
    // repeated one, a stored one and a blank name.
    EXPECT_EQ(outcome->summary(), s("导入完毕\r\n\r\n共8条记录\r\n\r\n成功导入4条\r\n\r\n失败4条\r\n\r\n取消导入0条"));
    // An imported row shows a single warning in place of the success text, even when several
    // defaults applied: 8005 lacks sex, birthday and joining date but reports the sex alone.
    EXPECT_EQ(f.staged(m, "id_status"),
              (QStringList{s("导入成功"), s("加入日期为空，将使用默认日期!"), s("导入失败,会员卡号不能为空!"),
                           s("导入失败,会员卡号不能重复!"), s("导入失败,会员卡号不能重复!"),
                           s("导入失败,会员名称不能为空!"), s("生日为空，将使用默认日期!"),
                           s("性别为空，将使用默认性别!")}));
    // The image is 2 for an import without remarks, 1 for one with a warning and 3 for a failure.
    EXPECT_EQ(f.staged(m, "id_image"), (QStringList{s("2"), s("1"), s("3"), s("3"), s("3"), s("3"), s("1"), s("1")}));

    // The 120 points of the sheet go to both hy_jf and hy_zjf.
    EXPECT_EQ(f.member("hy_sn,hy_name,hy_jm,hy_sex,hy_sr,hy_jf,hy_zjf,hy_zhje,hy_zje,hy_jrrq,hy_mobile,hl_sn,hh_sn", s("8001")),
              s("100002/张三/ZS/男/1990-05-06/120/120/50.5/300/2021-03-04/13900000000/100002/100001"));
    // Points that are no number become 0, and the missing password stays empty.
    EXPECT_EQ(f.member("hy_sex,hy_sr,hy_jf,hy_jrrq,hy_mm", s("8002")), s("女/1985-01-02/0/2022-08-28/"));
    // A sex that is filled in but unknown is stored as 女, whereas the empty one of 8005 becomes 男.
    EXPECT_EQ(f.member("hy_sex,hy_sr,hy_jrrq", s("8004")), s("女/1992-08-28/2020-02-02"))
        << "no date: today less 30 years";
    // Failed rows use up no member number: the four imported run from 100002, so the last gets
    // 100005.
    EXPECT_EQ(f.member("hy_sn,hy_sex,hy_sr,hy_jrrq", s("8005")), s("100005/男/1992-08-28/2022-08-28"));
    EXPECT_EQ(f.member("hy_status,hy_sj,hy_qx,hy_dqrq,hy_ye,hy_cs,hy_note", s("8005")),
              s("True/True/False/2100-12-31/0/0/"));

    const QString kept = f.member("hy_mm", s("8001"));
    EXPECT_FALSE(kept.contains(s("secret")));
    EXPECT_TRUE(members::checkMemberPassword(kept, s("secret"))) << "hashed from the trimmed text";
    // Four imported members and the card the fixture starts with.
    EXPECT_EQ(f.count(QStringLiteral("jxc_hyxx")), 5);
}

// With "自动编号" the cards count up from the next free number, in staging and at import,
// whether the sheet has a card column or not; a failed row uses none. "会员名称不允许重复"
// checks stored names and earlier rows.
TEST(MemberImport, AutomaticCardsAndUniqueNames)
{
    ImportFixture f;
    // This member serves both options: card 100005 makes the count start at 100006, and the name 丙
    // refuses the third row.
    f.addMember(s("100002"), s("100005"), s("丙"));
    MemberImport target(f.dm());
    target.setClassAndMethod(s("100001"), s("100001"));
    MappingImport m(f.dm(), f.state.curOperatorName, target);
    ASSERT_TRUE(m.openWorkbook(f.book({{s("会员姓名")}, {s("甲")}, {s("甲")}, {s("丙")}, {s("乙")}})));
    const ImportOptions both = testing_support::tickedOptions({MemberImport::kAutoCardNo, MemberImport::kNameUnique});
    ASSERT_EQ(m.stage(both, true), 4);
    // Staging numbers all four rows, including the two that will fail.
    EXPECT_EQ(f.staged(m, "id_exceldata"), (QStringList{s("[100006]甲"), s("[100007]甲"), s("[100008]丙"), s("[100009]乙")}));
    ASSERT_TRUE(m.run(both).has_value());
    const QString taken = s("导入失败,会员名称已经存在!");
    EXPECT_EQ(f.staged(m, "id_status"),
              (QStringList{s("性别为空，将使用默认性别!"), taken, taken, s("性别为空，将使用默认性别!")}));
    // The import counts afresh and skips failed rows, so 乙 is stored with 100007 although staging
    // showed 100009.
    EXPECT_EQ(f.column(QStringLiteral("select hy_sn||':'||hy_bh||':'||hy_name from jxc_hyxx where hy_sn>'100002' order by id")),
              s("100003:100006:甲|100004:100007:乙"));
}
