/*
 * Stores typed rows, shows them in a grid, writes the grid through GridSheet to an .xlsx and an
 * .xls file, and compares what readSheetCells gets back with one expected table for both formats.
 * Each cell comes back as text with its type in front, so a real date and the same characters kept
 * as text compare as different. When the reader reports something missing, the test is skipped and
 * proves nothing about the export.
 */
#include "ui/data_grid.h"
#include "ui/grid_export.h"
#include "tests/support/sheet_cells.h"
#include "tests/support/test_db.h"

#include <QHeaderView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

// A grid with a date, a date-time, a long remark, a check box and an amount, one row with
// each filled in, one with each NULL and one with only some: written in both formats, another
// program reads the types, the whole remark, the grid's widths and bold captions back.
TEST(GridExport, BothFormatsKeepTypesNullsWidthsAndBoldCaptions)
{
    TestDatabase t;
    auto& dm = t.dm();
    dm.execSql(testing_support::createTableSql(
        "jxc_exp", "e_date varchar(10), e_time varchar(19), e_bz varchar(500), e_sh bit, e_je numeric(28,8), e_no varchar(20)"));
    QString remark;
    // Each piece carries the length reached so far, so the text differs along its whole length and
    // a cut or repeated stretch shows in the comparison. The loop may overshoot; left() then trims
    // it to exactly 380, within the column's varchar(500).
    while (remark.size() < 380)
        remark += QStringLiteral("备注 remark %1；").arg(remark.size());
    remark = remark.left(380);
    // In the first row e_date and e_no are both varchar with the same characters, yet one must
    // come back as a date and the other as text: neither the column type nor the content alone
    // settles the cell type.
    dm.execSql(QStringLiteral("insert into jxc_exp (e_date, e_time, e_bz, e_sh, e_je, e_no) values "
                              "('2022-08-28', '2022-08-28 13:45:10', ?, 1, 12.5, '2022-08-28'), "
                              "(NULL, NULL, NULL, NULL, NULL, NULL), ('2022-09-01', NULL, '', 0, 0, 'CJ2208')"),
               {remark});
    db::Dataset& q = dm.query(u"QueryTmp");
    dm.openQuery(q, QStringLiteral("select * from jxc_exp order by id"));
    ui::GridColumn sh{QStringLiteral("e_sh"), QStringLiteral("审核")};
    sh.check = true;
    ui::GridColumn je{QStringLiteral("e_je"), QStringLiteral("金额")};
    je.decimals = 2;
    ui::DataGrid grid;
    grid.setDataset(q, {{QStringLiteral("e_date"), QStringLiteral("日期")}, {QStringLiteral("e_time"), QStringLiteral("时间")},
                        {QStringLiteral("e_bz"), QStringLiteral("备注")}, sh, je, {QStringLiteral("e_no"), QStringLiteral("单号")}});
    const QList<int> pixels{70, 140, 350, 56, 84, 105};
    for (int c = 0; c < pixels.size(); ++c)
        grid.view()->horizontalHeader()->resizeSection(c, pixels[c]);

    // The caption row comes first. The empty remark in the last row must come back as an empty
    // cell, just as NULL does, while a bit of 0 and an amount of 0 must stay False and 0.0.
    const QList<QStringList> expected{
        {QStringLiteral("text:日期"), QStringLiteral("text:时间"), QStringLiteral("text:备注"), QStringLiteral("text:审核"),
         QStringLiteral("text:金额"), QStringLiteral("text:单号")},
        {QStringLiteral("date:2022-08-28"), QStringLiteral("datetime:2022-08-28 13:45:10"), QStringLiteral("text:") + remark,
         QStringLiteral("bool:True"), QStringLiteral("number:12.5"), QStringLiteral("text:2022-08-28")},
        QStringList(6, QStringLiteral("empty")),
        {QStringLiteral("date:2022-09-01"), QStringLiteral("empty"), QStringLiteral("empty"), QStringLiteral("bool:False"),
         QStringLiteral("number:0.0"), QStringLiteral("text:CJ2208")},
    };
    QTemporaryDir dir;
    for (const char* name : {"list.xlsx", "list.xls"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        common::writeSheetFile(path, ui::GridSheet(grid));
        const auto cells = testing_support::readSheetCells(path);
        // The skip leaves the whole test, so the second format is not tried either.
        if (!cells.missing.isEmpty())
            GTEST_SKIP() << cells.missing.toStdString() << " is not installed";
        ASSERT_TRUE(cells.error.isEmpty()) << cells.error.toStdString();
        EXPECT_EQ(cells.rows, expected);
        EXPECT_EQ(cells.boldCaptions, QList<bool>(6, true));
        // Equal sizes are required before the loop indexes both lists. Seven pixels count as one
        // unit of column width, so 350 pixels should read back as about 50 and 105 as about 15.
        ASSERT_EQ(cells.widths.size(), pixels.size());
        for (int c = 0; c < pixels.size(); ++c)
            EXPECT_NEAR(cells.widths[c], pixels[c] / 7.0, 1.0) << "column " << c;
    }
}
