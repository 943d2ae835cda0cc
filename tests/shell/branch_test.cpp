/*
 * Covers the branch's code and name in `jxc_fd` and the export of a period's sales and returns to
 * a workbook. Saving is checked through the function's answer, where an empty text means success,
 * and through the table itself. The export is read back with `db::readWorkbook` and compared sheet
 * by sheet. It also records its own day in `fd_dcrq`, which must change when the file was written
 * and stay as it was when the export failed.
 */
#include "shell/branch.h"

#include "db/data_module.h"
#include "db/errors.h"
#include "db/workbook.h"
#include "shell/texts.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

class BranchTest : public ::testing::Test {
protected:
    // Reads through the same connection as the code under test. A query without a row gives an
    // empty text.
    QString value(const QString& sql)
    {
        db::Statement s(dm.ADOConn, sql);
        return s.step() ? s.value(0).toText() : QString();
    }

    TestDatabase t{TestDatabase::Tables::All};
    // Bound to the database above, which must therefore be declared first.
    db::TF_DataModule& dm = t.dm();
};

// The pointer leads into the given vector and is valid only as long as that lives. A missing sheet
// gives null, so callers check before they dereference.
const db::Sheet* sheetNamed(const std::vector<db::Sheet>& sheets, const char* name)
{
    for (const db::Sheet& s : sheets)
        if (s.name == QLatin1String(name))
            return &s;
    return nullptr;
}

}  // namespace

TEST_F(BranchTest, TheNameGoesIntoEveryRowOrIntoANewOne)
{
    // Spaces alone count as nothing typed, for the code as for the name.
    EXPECT_EQ(shell::saveBranch(dm, QStringLiteral("  "), QStringLiteral("城东店")),
              QString::fromUtf16(shell::kBranchCodeRequired));
    EXPECT_EQ(shell::saveBranch(dm, QStringLiteral("07"), QStringLiteral(" ")),
              QString::fromUtf16(shell::kBranchNameRequired));
    EXPECT_EQ(value(QStringLiteral("select fd_sn from jxc_fd")), u"100001") << "a refusal writes nothing";

    // The first row is the one of the lowest id; an update reaches every row.
    dm.execSql(QStringLiteral("insert into jxc_fd (fd_sn, fd_name, fd_dcrq) values ('200001', '二店', '2022-01-01')"));
    // Code and name are trimmed, and the straight quote is replaced by a typographic one instead
    // of being refused.
    ASSERT_EQ(shell::saveBranch(dm, QStringLiteral(" 07 "), QStringLiteral("城东'店")), QString());
    const std::optional<shell::Branch> b = shell::readBranch(dm);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->code, u"07");
    EXPECT_EQ(b->name, u"城东‘店") << "sanitised as the settings are";
    // Both the row that came with the database and the one added above carry the new code.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_fd where fd_sn='07'")), u"2");

    dm.execSql(QStringLiteral("delete from jxc_fd"));
    EXPECT_FALSE(shell::readBranch(dm));
    // With the table empty there is nothing to update, so saving inserts a row. It has no export
    // date yet.
    ASSERT_EQ(shell::saveBranch(dm, QStringLiteral("08"), QStringLiteral("城西店")), QString());
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_fd")), u"1");
    EXPECT_EQ(value(QStringLiteral("select fd_dcrq from jxc_fd")), QString());
}

TEST_F(BranchTest, TheExportHoldsTheRangesSalesAndReturnsInFiveSheets)
{
    dm.execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jy) values ('0001', '血压计', 0)"));
    dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values ('0001', '100001', 5, 80)"));
    // The times lie on both sides of the day's limits. LS001 is a second too early and LS003 falls
    // on the midnight that already belongs to the next day. LS002 must be included although its
    // text sorts after a plain '2023-05-01', and although its status is 0.
    const struct {
        const char* number;
        const char* at;
        int status;
    } sales[] = {
        {"LS001", "2023-04-30 23:59:59", 1},
        {"LS002", "2023-05-01 10:00:00", 0},   // pending, timed on the last day
        {"LS003", "2023-05-02 00:00:00", 1},
    };
    for (const auto& s : sales) {
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status) values (?, ?, ?)"),
                   {QString::fromLatin1(s.number), QString::fromLatin1(s.at), s.status});
        // The sales differ only in number and time, so the number alone tells which of them
        // reached the sheet.
        dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, a_name, ls_zhje) "
                                  "values (?, '0001', 120, 1, 'admin', 120)"),
                   {QString::fromLatin1(s.number)});
    }
    dm.execSql(QStringLiteral("insert into jxc_xsthd (gl_djh, th_xsrq, th_status) values ('XT001', '2023-05-01 16:20:00', 1)"));
    dm.execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, a_name, th_zhje) "
                              "values ('XT001', '0001', 120, 1, 'admin', 120)"));

    const QString folder = t.folder() + QStringLiteral("head office");
    ASSERT_TRUE(QDir().mkpath(folder));
    std::vector<int> progress;
    const QDate day(2023, 5, 1);
    // First and last day are the same, which means that whole day. The file name and the stored
    // export date follow the clock in 2022, not the range in 2023.
    const QString file = shell::exportBranch(dm, folder, day, day, [&](int p) { progress.push_back(p); });
    EXPECT_EQ(file, folder + QStringLiteral("/系统数据库22_08_28_10_30_00.xls"));
    EXPECT_EQ(progress, (std::vector<int>{20, 35, 70, 95, 100}));
    EXPECT_EQ(value(QStringLiteral("select fd_dcrq from jxc_fd")), u"2022-08-28");

    const std::vector<db::Sheet> sheets = db::readWorkbook(file);
    // Stops the test if a sheet is missing, since the pointers are dereferenced without a check
    // below.
    for (const char* name : {"1", "2", "3", "4", "5"})
        ASSERT_NE(sheetNamed(sheets, name), nullptr) << name;
    const db::Sheet& goods = *sheetNamed(sheets, "1");
    // The column is looked up in the header row, so the test doesn't depend on its position among
    // the product's columns.
    const auto name = std::find(goods.rows[0].begin(), goods.rows[0].end(), QStringLiteral("g_name"));
    ASSERT_NE(name, goods.rows[0].end()) << "the products' own columns";
    EXPECT_EQ(goods.rows.back()[size_t(name - goods.rows[0].begin())], u"血压计");
    const db::Sheet& stock = *sheetNamed(sheets, "2");
    // The first row is the header and is compared as a whole, so an added column such as `ck_sn`
    // would fail here.
    EXPECT_EQ(stock.rows[0], (std::vector<QString>{QStringLiteral("g_sn"), QStringLiteral("kc_sl"), QStringLiteral("kc_cbj")}));
    ASSERT_EQ(stock.rows.size(), 2u);
    EXPECT_EQ(stock.rows[1][0], u"0001");
    // Compared as a number because a cell may hold the quantity as "5" or "5.0".
    EXPECT_EQ(stock.rows[1][1].toDouble(), 5);

    const db::Sheet& sold = *sheetNamed(sheets, "3");
    // The last column comes from the sale's head in `jxc_lsxsd`, the others from its line in
    // `jxc_lsxssp`.
    EXPECT_EQ(sold.rows[0], (std::vector<QString>{QStringLiteral("gl_djh"), QStringLiteral("ls_dj"), QStringLiteral("ls_sl"),
                                                  QStringLiteral("a_name"), QStringLiteral("ls_zhje"),
                                                  QStringLiteral("ls_xsrq")}));
    ASSERT_EQ(sold.rows.size(), 2u) << "only the day's sale";
    EXPECT_EQ(sold.rows[1][0], u"LS002");
    EXPECT_EQ(sold.rows[1][1].toDouble(), 120);
    EXPECT_EQ(sold.rows[1][5], u"2023-05-01 10:00:00");
    const db::Sheet& returned = *sheetNamed(sheets, "4");
    ASSERT_EQ(returned.rows.size(), 2u);
    EXPECT_EQ(returned.rows[0][1], u"th_dj");
    EXPECT_EQ(returned.rows[1][0], u"XT001");
    const db::Sheet& branch = *sheetNamed(sheets, "5");
    ASSERT_EQ(branch.rows.size(), 2u);
    EXPECT_EQ(branch.rows[1][0], u"100001");
}

TEST_F(BranchTest, AFolderThatIsNotThereLeavesNoFileAndTheOldDate)
{
    // A known old date makes it visible if the failed export touched the row.
    dm.execSql(QStringLiteral("update jxc_fd set fd_dcrq='2022-01-01'"));
    const QString folder = t.folder() + QStringLiteral("missing");
    const QDate day(2022, 8, 28);
    // Called without a progress function, which is optional. The export must throw rather than
    // create the folder.
    EXPECT_ANY_THROW(shell::exportBranch(dm, folder, day, day));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QDir(t.folder()).entryList({QStringLiteral("*.xls")}).isEmpty());
    EXPECT_EQ(value(QStringLiteral("select fd_dcrq from jxc_fd")), u"2022-01-01");
}
